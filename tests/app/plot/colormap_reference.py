#!/usr/bin/env python3
"""Reference entries of the five formula colour maps (jet, hot, gray, bone, winter) for the
colour-map tests, written to colormap_reference.inc.

The maps are built here the way the classic numerical environments build an m-entry map, with
m = 1000: jet from a ramp-plateau-ramp profile shifted per channel, hot in three index bands of
3/8, 3/8 and 1/4 of the map, gray, winter and bone on an evenly spaced 0..1 grid. These are
different formulations from the closed formulas of the program (which sample at (i + 1) / 1000
or i / 999), so the tests compare within one step of the map between neighbouring entries.

Run: /usr/bin/python3 colormap_reference.py > colormap_reference.inc
"""

import math

M = 1000
EVERY = 7  # rows written: every 7th entry and the last one


def linspace(m):
    return [i / (m - 1) for i in range(m)]


def jet(m):
    n = math.ceil(m / 4)
    u = [k / n for k in range(1, n + 1)] + [1.0] * (n - 1) + [k / n for k in range(n, 0, -1)]
    g0 = math.ceil(n / 2) - (1 if m % 4 == 1 else 0)
    rows = [[0.0, 0.0, 0.0] for _ in range(m)]
    for k, value in enumerate(u, start=1):
        for channel, shift in ((0, n), (1, 0), (2, -n)):
            index = g0 + k + shift  # 1-based
            if 1 <= index <= m:
                rows[index - 1][channel] = value
    return rows


def hot(m):
    n = (3 * m) // 8
    r = [k / n for k in range(1, n + 1)] + [1.0] * (m - n)
    g = [0.0] * n + [k / n for k in range(1, n + 1)] + [1.0] * (m - 2 * n)
    b = [0.0] * (2 * n) + [k / (m - 2 * n) for k in range(1, m - 2 * n + 1)]
    return [[r[i], g[i], b[i]] for i in range(m)]


def gray(m):
    return [[t, t, t] for t in linspace(m)]


def winter(m):
    return [[0.0, t, 0.5 + (1 - t) / 2] for t in linspace(m)]


def bone(m):
    h = hot(m)
    return [[(7 * t + h[i][2]) / 8, (7 * t + h[i][1]) / 8, (7 * t + h[i][0]) / 8]
            for i, t in enumerate(linspace(m))]


# Map indices of the program: 0 Jet, 2 Hot, 3 Winter, 5 Gray, 6 Bone.
MAPS = (("jet", 0, jet), ("hot", 2, hot), ("winter", 3, winter), ("gray", 5, gray),
        ("bone", 6, bone))


def main():
    print("// Made by colormap_reference.py (the five formula colour maps, 1000 entries each, every")
    print(f"// {EVERY}th entry and the last). Rows: map index, entry, red, green, blue; then per map")
    print("// the largest change of a channel between neighbouring entries (one table step).")
    print("struct ColormapReferenceRow { int map; int entry; double r, g, b; };")
    print("inline constexpr ColormapReferenceRow colormapReferenceRows[] = {")
    for name, index, build in MAPS:
        rows = build(M)
        entries = list(range(0, M, EVERY))
        if entries[-1] != M - 1:
            entries.append(M - 1)
        for e in entries:
            r, g, b = rows[e]
            print(f"    {{{index}, {e}, {r:.9f}, {g:.9f}, {b:.9f}}}, // {name}")
    print("};")
    print("struct ColormapReferenceStep { int map; double step; };")
    print("inline constexpr ColormapReferenceStep colormapReferenceSteps[] = {")
    for name, index, build in MAPS:
        rows = build(M)
        step = max(abs(rows[i + 1][c] - rows[i][c]) for i in range(M - 1) for c in range(3))
        print(f"    {{{index}, {step:.9f}}}, // {name}")
    print("};")


if __name__ == "__main__":
    main()
