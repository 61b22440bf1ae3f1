#!/usr/bin/env python3
"""Picture comparison for the end-to-end test of the editor.

  picture.py find REGION.pnm SHARP.pam BLOWN.pam
      Looks inside REGION (a binary PPM cut from a screenshot) for the place
      where the picture SHARP (a PAM with alpha, as pngtopam -alphapam writes
      it), laid over the region's background colour (the colour of its
      top-left pixel), matches best. Prints the mean difference
      per channel (0..255) there, and that of BLOWN (a picture of the same
      size, say the small picture enlarged) at its own best place. Exit status
      0 when SHARP matches closely (mean difference below 6) and clearly better
      than BLOWN, else 1.
"""
import sys


def read_netpbm(path):
    """(width, height, depth, 255, bytes) of a binary PPM or PAM file, its
    samples brought to 8 bits (xwdtopnm writes 16)."""
    width, height, depth, maxval, samples = read_raw(path)
    if maxval > 255:
        wide = memoryview(samples).cast("B")
        samples = bytes((wide[i] << 8 | wide[i + 1]) * 255 // maxval
                        for i in range(0, width * height * depth * 2, 2))
    elif maxval != 255:
        samples = bytes(v * 255 // maxval for v in samples)
    return width, height, depth, 255, samples


def read_raw(path):
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"P7"):
        end = data.index(b"ENDHDR\n") + len(b"ENDHDR\n")
        fields = dict(
            line.split(b" ", 1) for line in data[3:end].splitlines() if b" " in line)
        return (int(fields[b"WIDTH"]), int(fields[b"HEIGHT"]), int(fields[b"DEPTH"]),
                int(fields[b"MAXVAL"]), data[end:])
    if not data.startswith(b"P6"):
        raise SystemExit(f"{path}: not a binary PPM or PAM file")
    tokens, pos = [], 2
    while len(tokens) < 3:  # width, height, maxval, with comments allowed
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        tokens.append(int(data[start:pos]))
    return tokens[0], tokens[1], 3, tokens[2], data[pos + 1:]


def over(picture, background):
    """The RGBA picture laid over a plain colour: a list of rows of RGB."""
    width, height, depth, _, pixels = picture
    if depth != 4:
        raise SystemExit("the picture must be a PAM with alpha")
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            r, g, b, a = pixels[(y * width + x) * 4:(y * width + x) * 4 + 4]
            row.append(tuple((c * a + bg * (255 - a) + 127) // 255
                             for c, bg in zip((r, g, b), background)))
        rows.append(row)
    return rows


def best_match(region, rows):
    rw, rh, _, _, pixels = region
    ph, pw = len(rows), len(rows[0])
    screen_rows = [[tuple(pixels[(y * rw + x) * 3:(y * rw + x) * 3 + 3]) for x in range(rw)]
                   for y in range(rh)]
    best = None
    for oy in range(rh - ph + 1):
        for ox in range(rw - pw + 1):
            total = 0
            for y in range(ph):
                line = screen_rows[oy + y]
                for x in range(pw):
                    s, p = line[ox + x], rows[y][x]
                    total += abs(s[0] - p[0]) + abs(s[1] - p[1]) + abs(s[2] - p[2])
                if best is not None and total >= best:
                    break
            if best is None or total < best:
                best = total
    return best / (pw * ph * 3)


def main(argv):
    if len(argv) != 5 or argv[1] != "find":
        print(__doc__, file=sys.stderr)
        return 2
    region = read_netpbm(argv[2])
    background = tuple(region[4][0:3])
    sharp = best_match(region, over(read_netpbm(argv[3]), background))
    blown = best_match(region, over(read_netpbm(argv[4]), background))
    print(f"mean difference {sharp:.2f} (the sharp picture), {blown:.2f} (the blown-up one)")
    return 0 if sharp < 6 and sharp * 2 < blown else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
