#!/usr/bin/python3
"""Times numpy on the group matrices bench_channelgrouper computes: 4 data sets of 128 channels x
10,000 points, 8 groups of 16 channels; per group the mean, mean square and root mean square over
its channels, then each averaged over 100 intervals of 100 points.

Run with Debian's /usr/bin/python3:  /usr/bin/python3 bench/channelgroups_numpy_timing.py
"""
import timeit

import numpy as np

rng = np.random.default_rng(7)
sets = [rng.normal(0.0, 10.0, (128, 10000)) for _ in range(4)]
groups = [list(range(g * 16, (g + 1) * 16)) for g in range(8)]


def refresh():
    for x in sets:
        mean = np.stack([x[g].mean(axis=0) for g in groups])
        power = np.stack([(x[g] ** 2).mean(axis=0) for g in groups])
        rms = np.sqrt(power)
        for m in (mean, power, rms):
            m.reshape(len(groups), 100, 100).mean(axis=2)


runs = [timeit.timeit(refresh, number=1) for _ in range(9)]
print("numpy group matrices, 4 x 128 x 10000, 8 groups of 16: %.2f ms median of 9"
      % (sorted(runs)[4] * 1e3))
