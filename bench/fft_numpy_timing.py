#!/usr/bin/python3
"""Times numpy.fft.fft on the lengths bench_fft uses, for comparison with the library's FFT.

Run with Debian's /usr/bin/python3:  /usr/bin/python3 bench/fft_numpy_timing.py
"""
import timeit

import numpy as np

rng = np.random.default_rng(11)
for n in (131072, 100001, 4096):
    x = rng.standard_normal(n)
    runs = max(10, 2000000 // n)
    best = min(timeit.repeat(lambda: np.fft.fft(x), number=runs, repeat=5)) / runs
    print("numpy.fft.fft %7d points: %9.1f us" % (n, best * 1e6))
