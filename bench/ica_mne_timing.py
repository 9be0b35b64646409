#!/usr/bin/python3
"""Reference timing for bench_ica: python3-mne's infomax on the same 64-channel mixture (300 s at
500 Hz, 150,000 frames; icaMixing(64, 64001) times icaSources(64, 32, 150000, 6400)), sphered as
runica spheres it, with runica's options: default rate 0.00065 / ln 64, block 60, stop 1e-7,
annealing 60 deg / 0.98, extended with kurtosis on 6000 frames every block at first. Three steps.
Run with OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 for one-core figures.
"""

import math
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "../tests/support"))
import icamixture  # noqa: E402

from mne.preprocessing import infomax  # noqa: E402

CHANNELS, FRAMES, STEPS = 64, 150000, 3

x = icamixture.mixing(CHANNELS, 64001) @ icamixture.sources(CHANNELS, CHANNELS // 2, FRAMES, 6400)
xs, _ = icamixture.sphere(x)
block = math.ceil(min(0.3 * FRAMES, 5 * math.log(FRAMES)))
start = time.perf_counter()
infomax(xs.T, l_rate=0.00065 / math.log(CHANNELS), block=block, w_change=1e-7, anneal_deg=60.0,
        anneal_step=0.98, extended=True, n_subgauss=1, kurt_size=6000, ext_blocks=1,
        max_iter=STEPS, random_state=2026, verbose=False)
seconds = time.perf_counter() - start
print("mne %s infomax, %d ch x %d frames, block %d, %d steps: %.1f s, %.1f s per step"
      % (__import__("mne").__version__, CHANNELS, FRAMES, block, STEPS, seconds, seconds / STEPS))
