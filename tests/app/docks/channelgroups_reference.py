#!/usr/bin/env python3
"""Reference group matrices for qvornachannelgrouper_test.cpp (GroupMatricesMatchTheReference).

Four traces of the fixture (the fourth two samples short), groups of 0-based channel indices with
invalid members (-1, 9) that are left out, and an empty group. Prints the C++ initialisers.
"""
import numpy as np

traces = [
    [1, 2, 3, 4, 5, 6, 7, 8],
    [2, -1, 0, 3, 1, 1, 2, 2],
    [0.5, 0.5, 1, 1, -2, -2, 4, 4],
    [3, 3, 3, 3, 3, 3],
]
width = len(traces[0])
groups = [[0, 2], [1, 3, -1, 9], []]


def padded(t):
    out = np.full(width, np.nan)
    out[: len(t)] = t
    return out


rows = {"mean": [], "power": [], "rms": []}
for g in groups:
    members = [padded(traces[p]) for p in g if 0 <= p < len(traces)]
    if not members:
        for k in rows:
            rows[k].append(np.full(width, np.nan))
        continue
    x = np.array(members)
    rows["mean"].append(x.mean(axis=0))
    rows["power"].append((x**2).mean(axis=0))
    rows["rms"].append(np.sqrt((x**2).mean(axis=0)))

# Fixed intervals: first point 1, 4 points each, 2 intervals; custom: points 1-2 and 3-8.
fixed = [(0, 4), (4, 8)]
custom = [(0, 2), (2, 8)]


def show(name, m):
    cells = ", ".join(
        "{" + ", ".join("kNaN" if np.isnan(v) else repr(float(v)) for v in row) + "}" for row in m
    )
    print(f"const std::vector<std::vector<double>> {name} = {{{cells}}};")


for k in rows:
    m = np.array(rows[k])
    show(f"k{k.capitalize()}", m)
    show(f"k{k.capitalize()}Fixed", np.array([[r[a:b].mean() for a, b in fixed] for r in m]))
    show(f"k{k.capitalize()}Custom", np.array([[r[a:b].mean() for a, b in custom] for r in m]))
