#pragma once
// The quiz's answers and the exhaustive search over them behind solveQuiz().
#include "quiz.h"

#include <array>
#include <cstdint>

namespace imp::quiz {

// Skill codes the quiz deals in.
enum Skill : int {
    NoSkill = 0,
    Lockpicking = 1,
    HandToHand = 2,
    Electronics = 3,
    NightOps = 4,
    Throwing = 5,
    Teaching = 6,
    AutoWeapons = 8,
    Stealthy = 9,
    Ambidextrous = 10,
    MartialArts = 12,
    Knifing = 13,
};
constexpr int PsychoDisability = 7; // the disability code of psycho

// What one answer adds to the quiz's lists.
struct Effect {
    enum Kind : std::uint8_t { Nothing, Skill, Attitude, Psycho } kind = Nothing;
    int value = 0; // the skill or attitude code
};

// How many buttons question q (0..15) has.
int answerCount(int q);
// The effect of button a (0-based) of question q; buttons 1 of questions 1
// and 12 give martial arts to a male, ambidextrous to a female.
Effect effect(int q, int a, bool male);

// The character's conditions as the skill rules see them.
struct Conditions {
    bool male = true;
    bool electronicsKept = true; // mechanical above 0
    bool lockpickingKept = true; // (mechanical × wisdom / 100) × dexterity / 100 at least 25
    bool autoWeaponsKept = true; // marksmanship above 0
    bool renamed = false;        // martial arts become hand to hand: a female or a big male

    bool removed(int skill) const
    {
        return (skill == Electronics && !electronicsKept) ||
               (skill == Lockpicking && !lockpickingKept) ||
               (skill == AutoWeapons && !autoWeaponsKept);
    }
};

// The shape of the target's two skill bytes.
enum class Kind {
    Zero,   // 0/0: no skill answer survives
    Alone,  // 3/0 or 10/0: nothing but that skill survives
    Double, // x/x
    Pair,   // x/y, x ≠ y
};

// The target as the search sees it: the skill answers that count for the
// first byte (x) and the second (y), as bit masks over skill codes.
struct Goal {
    Kind kind = Kind::Zero;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    bool xRedrawn = false; // x is 3 or 10: the second byte is drawn again while it repeats x
    int attitude = 0;
    bool psycho = false;
};

struct Found {
    bool any = false;
    std::array<int, QuizQuestions> answers{}; // 0-based button per question
    QuizChance skillChance;
    QuizChance attitudeChance;
    int tied = 0;         // attitudes tied at the top of the list
    bool removed = false; // some skill answer was taken out again by the attributes
};

// The answers that give the goal with the highest chance; among equal chances
// for 0/0 those where a removal empties the skill list, then those with the
// fewest answers that add anything.
Found search(const Goal& goal, const Conditions& conditions);

} // namespace imp::quiz
