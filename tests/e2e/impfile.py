#!/usr/bin/env python3
"""Byte-level helpers for the end-to-end test of the editor.

  impfile.py profile OUT
      Writes the prepared IMP.dat used by the test: every interpreted field set
      to a known value, every other byte filled with a fixed pseudo-random
      pattern, and leftovers after the terminating zero of the short name and
      the palette names, so that the write rules become visible.

  impfile.py expected IN OUT [--name TEXT] [--byte OFF=VAL]... [--word OFF=VAL]...
      Computes what the editor must write for the profile IN after the given
      edits: the text fields rewritten (characters, then zeros up to their
      limit), health copied into its second place, the one-handed byte cleared
      unless the body type is 1 or 2, then the edits.

  impfile.py diff EXPECTED ACTUAL
      Compares two profiles byte for byte; lists every difference with the
      field it lies in. Exit status 1 when they differ.

  impfile.py catalog OUT --count N --label TEXT
      Writes an item-description file of N records of 800 bytes whose record k
      is named "TEXT k" (Windows-1251, each character stored as its code + 1 in
      a 16-bit unit, a space as 32, ended by a zero unit).

  impfile.py ini FILE WORKDIR
      Checks the settings file written at exit: section Config with WorkDir
      equal to WORKDIR and integer FTop and FLeft. Prints the values.
"""
import random
import sys

SIZE = 724
ENC = "cp1251"

# Text fields: (name, offset, number of positions, stride).
TEXTS = [
    ("full name", 8, 29, 2),
    ("short name", 68, 10, 2),
    ("pants", 117, 12, 1),
    ("vest", 147, 13, 1),
    ("skin", 177, 11, 1),
    ("head", 207, 11, 1),
]

# Single interpreted bytes of the profile, for naming differences.
BYTES = {
    0: "voice", 4: "portrait", 268: "body type", 269: "medical", 304: "strength",
    305: "health", 336: "one-handed", 342: "health copy", 343: "dexterity",
    344: "disability", 345: "skill 1", 347: "explosives", 348: "skill 2",
    349: "leadership", 360: "experience level", 361: "marksmanship", 363: "wisdom",
    413: "agility", 419: "mechanical", 557: "attitude",
}

# The prepared profile. Item numbers and counts are consistent (a count of 0
# exactly for item 0), attributes lie within 0..100 and list positions within
# their lists, so loading it adjusts nothing.
PREPARED = {
    "voice": 52,  # male voice 2, base 0
    "portrait": 2,  # male portrait 3
    "full name": "Иван Петрович Сидоров",
    "short name": "Ваня",
    "pants": "TANPANTS",
    "vest": "GREYVEST",
    "skin": "TANSKIN",
    "head": "REDHEAD",
    "bytes": {
        268: 0,  # regular male
        269: 45, 304: 60, 305: 88, 343: 70, 347: 33, 349: 44, 361: 90, 363: 66,
        413: 57, 419: 22,
        336: 3,  # one-handed code left over: must be cleared for a regular male
        342: 11,  # a stale health copy: must become the health value
        344: 5,  # disability 5: a different name in the second list variant
        345: 3,  # skill 1: "Электронщик"
        348: 14,  # skill 2: a different name in the second list variant
        360: 4,  # experience level
        557: 2,  # attitude
    },
    # Slot -> (item number, count). Slot 3 is empty.
    "slots": {1: (1, 1), 2: (25, 2), 3: (0, 0), 4: (100, 4), 5: (350, 1), 6: (0, 0),
              7: (12, 3), 8: (0, 0), 9: (201, 1), 10: (77, 2), 11: (0, 0), 12: (300, 1),
              13: (5, 4), 14: (0, 0), 15: (150, 1), 16: (0, 0), 17: (42, 2), 18: (0, 0),
              19: (349, 1)},
}


def encode(text):
    return text.encode(ENC)


def put_chars(buf, data, offset, count, stride):
    for i in range(count):
        buf[offset + i * stride] = data[i] if i < len(data) else 0


def get_chars(buf, offset, count, stride):
    out = bytearray()
    for i in range(count):
        b = buf[offset + i * stride]
        if b == 0:
            break
        out.append(b)
    return bytes(out)


def make_profile():
    rng = random.Random(724)
    buf = bytearray(rng.randrange(1, 256) for _ in range(SIZE))
    buf[0] = PREPARED["voice"]
    buf[1:4] = b"\0\0\0"
    buf[4] = PREPARED["portrait"]
    buf[5:8] = b"\0\0\0"
    for name, offset, count, stride in TEXTS:
        data = encode(PREPARED[name])
        assert len(data) < count
        # The characters, the terminating zero, and non-zero leftovers after it.
        for i in range(count):
            if i < len(data):
                buf[offset + i * stride] = data[i]
            elif i == len(data):
                buf[offset + i * stride] = 0
            else:
                buf[offset + i * stride] = rng.randrange(0x41, 0x5B)
    for offset, value in PREPARED["bytes"].items():
        buf[offset] = value
    for slot, (item, count) in PREPARED["slots"].items():
        buf[384 + slot] = count
        buf[422 + 2 * slot] = item & 0xFF
        buf[423 + 2 * slot] = item >> 8
    return buf


def written(buf):
    """What writing the profile back without edits gives."""
    out = bytearray(buf)
    for _, offset, count, stride in TEXTS:
        put_chars(out, get_chars(buf, offset, count, stride), offset, count, stride)
    out[342] = out[305]
    if out[268] not in (1, 2):
        out[336] = 0
    return out


def field_of(offset):
    if offset in BYTES:
        return BYTES[offset]
    for name, start, count, stride in TEXTS:
        if start <= offset < start + count * stride:
            if stride == 2 and (offset - start) % 2:
                return name + " (high byte, carried through)"
            return "%s, character %d" % (name, (offset - start) // stride)
    if 385 <= offset <= 403:
        return "count of slot %d" % (offset - 384)
    if 424 <= offset <= 461:
        return "item word of slot %d" % ((offset - 422) // 2)
    return "carried-through byte"


def read(path):
    with open(path, "rb") as f:
        return bytearray(f.read())


def cmd_expected(args):
    src, dst = args[0], args[1]
    buf = read(src)
    if len(buf) != SIZE:
        sys.exit("%s: %d bytes, not %d" % (src, len(buf), SIZE))
    out = written(buf)
    rest = args[2:]
    while rest:
        opt, value = rest[0], rest[1]
        rest = rest[2:]
        if opt == "--name":
            put_chars(out, encode(value), 8, 29, 2)
        elif opt == "--byte":
            off, val = (int(x) for x in value.split("="))
            out[off] = val & 0xFF
        elif opt == "--word":
            off, val = (int(x) for x in value.split("="))
            out[off] = val & 0xFF
            out[off + 1] = (val >> 8) & 0xFF
        else:
            sys.exit("unknown option " + opt)
    with open(dst, "wb") as f:
        f.write(out)


def cmd_diff(args):
    expected, actual = read(args[0]), read(args[1])
    if len(actual) != SIZE:
        print("  %s is %d bytes long, not %d" % (args[1], len(actual), SIZE))
        return 1
    diffs = [i for i in range(SIZE) if expected[i] != actual[i]]
    for i in diffs[:40]:
        print("  offset %3d (%s): expected %3d, found %3d" %
              (i, field_of(i), expected[i], actual[i]))
    if len(diffs) > 40:
        print("  ... %d differences in all" % len(diffs))
    return 1 if diffs else 0


def cmd_catalog(args):
    out, count, label = args[0], None, None
    rest = args[1:]
    while rest:
        if rest[0] == "--count":
            count = int(rest[1])
        elif rest[0] == "--label":
            label = rest[1]
        rest = rest[2:]
    data = bytearray()
    for k in range(count):
        record = bytearray(800)
        name = encode("%s %d" % (label, k))
        for i, b in enumerate(name):
            unit = 32 if b == 32 else b + 1
            record[2 * i] = unit & 0xFF
            record[2 * i + 1] = unit >> 8
        # Bytes behind the ending unit are not part of the name.
        tail = 2 * len(name) + 2
        record[tail:] = bytes((k + j) % 251 + 1 for j in range(800 - tail))
        data += record
    with open(out, "wb") as f:
        f.write(data)


def cmd_ini(args):
    path, workdir = args[0], args[1]
    try:
        text = open(path, "rb").read().decode("utf-8", "replace")
    except OSError as e:
        print("  cannot read %s: %s" % (path, e))
        return 1
    section, values = None, {}
    for line in text.splitlines():
        line = line.strip()
        if line.startswith("[") and line.endswith("]"):
            section = line[1:-1].lower()
        elif "=" in line and section == "config":
            key, value = line.split("=", 1)
            values[key.strip().lower()] = value.strip()
    ok = True
    if values.get("workdir") != workdir:
        print("  WorkDir is %r, expected %r" % (values.get("workdir"), workdir))
        ok = False
    for key in ("ftop", "fleft"):
        try:
            int(values.get(key, ""))
        except ValueError:
            print("  %s is %r, not an integer" % (key, values.get(key)))
            ok = False
    print("  [Config] WorkDir=%s FTop=%s FLeft=%s" %
          (values.get("workdir"), values.get("ftop"), values.get("fleft")))
    return 0 if ok else 1


def main():
    cmd, args = sys.argv[1], sys.argv[2:]
    if cmd == "profile":
        with open(args[0], "wb") as f:
            f.write(make_profile())
        return 0
    if cmd == "expected":
        cmd_expected(args)
        return 0
    if cmd == "diff":
        return cmd_diff(args)
    if cmd == "catalog":
        cmd_catalog(args)
        return 0
    if cmd == "ini":
        return cmd_ini(args)
    sys.exit("unknown command " + cmd)


if __name__ == "__main__":
    sys.exit(main())
