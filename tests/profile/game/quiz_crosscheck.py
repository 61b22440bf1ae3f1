#!/usr/bin/env python3
"""Every target of two characters through the editor's quiz search and the
shared model's solver: the same answers and the same chance, or both none.

  quiz_crosscheck.py QUIZ_ANSWERS SHARED_QUIZ_DIR
"""
import subprocess
import sys

answers_tool, model_dir = sys.argv[1], sys.argv[2]
sys.path.insert(0, model_dir)
import quiz  # noqa: E402

# male, portrait code, strength, wisdom, dexterity, mechanical, marksmanship
CHARACTERS = [
    (1, 0, 75, 85, 85, 85, 55),  # a big man: martial arts become hand to hand
    (0, 9, 55, 55, 55, 0, 0),    # a woman without electronics, lockpicking, auto weapons
]
bad = 0
for male, portrait, strength, wisdom, dexterity, mechanical, marksmanship in CHARACTERS:
    targets = [(a, b, t, d) for a in range(16) for b in range(16) for t in range(10) for d in (0, 7)]
    run = subprocess.run([answers_tool] + [str(v) for v in (male, portrait, strength, wisdom, dexterity,
                                                            mechanical, marksmanship)],
                         input="".join("%d %d %d %d\n" % t for t in targets), capture_output=True,
                         text=True, check=True)
    lines = run.stdout.splitlines()
    if len(lines) != len(targets):
        sys.exit("%d lines for %d targets" % (len(lines), len(targets)))
    cond = quiz.Cond(bool(male), portrait, dict(hlt=55, agi=55, dex=dexterity, str=strength, wis=wisdom,
                                                ldr=55, mrk=marksmanship, med=55, mec=mechanical, exp=55))
    solved = 0
    for target, line in zip(targets, lines):
        got = line.split()[4:]
        want = quiz.solve(*target, cond)
        if 'impossible' in want:
            expected = ['impossible']
        else:
            solved += 1
            expected = [str(a) for a in want['answers']] + [str(want['prob'])]
        if got != expected:
            bad += 1
            print("differs for %s: %s, the model %s" % (target, " ".join(got), " ".join(expected)))
    print("%s: %d targets, %d with answers" % (cond.describe(), len(targets), solved))
sys.exit(1 if bad else 0)
