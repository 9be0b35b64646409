#!/usr/bin/python3
"""Times, with scipy, what one pass of the filter design dialog computes for the Kaiser band
pass of bench_filterdesign (order 15000 at 1000 Hz, pass band 1 to 40 Hz): firwin, freqz and
group_delay on 2048 frequencies, the impulse response and filtfilt of a test signal of
3 x order + 1 samples. No plotting.

Run with Debian's /usr/bin/python3:  /usr/bin/python3 bench/filterdesign_scipy_timing.py
"""
import timeit

import numpy as np
from scipy import signal

FS = 1000.0
ORDER = 15000
NFFT = 2048
rng = np.random.default_rng(3)
t = np.arange(3 * ORDER + 1) * 0.1
x = np.sin(t) + 0.1 * rng.random(t.size)
w = np.pi * np.arange(NFFT) / NFFT


def one_pass():
    b = signal.firwin(ORDER + 1, [1.0, 40.0], window=("kaiser", 0.5), pass_zero=False, fs=FS)
    signal.freqz(b, 1.0, worN=w)
    signal.group_delay((b, 1.0), w=w)
    impulse = np.zeros(ORDER + 1)
    impulse[0] = 1.0
    signal.lfilter(b, 1.0, impulse)
    signal.filtfilt(b, 1.0, x, padlen=3 * ORDER)


best = min(timeit.repeat(one_pass, number=1, repeat=3))
print("scipy kaiser order %d band pass, %g Hz: %8.2f ms a pass" % (ORDER, FS, best * 1e3))
