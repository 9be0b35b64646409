#!/usr/bin/python3
"""Times, with scipy, what one pass of the filter design dialog computes for the Kaiser band
pass of bench_filterdesign (order 15000 at 1000 Hz, pass band 1 to 40 Hz): firwin, freqz and
group_delay on 2048 frequencies, the impulse response and the zero-phase filtering of a test
signal of 3 x order + 1 samples. No plotting.

The zero-phase filtering is scipy's filtfilt with odd padding of 3 x order samples, run step by
step: filtfilt itself finds its start state with lfilter_zi, which solves a dense system of
order x order (15000 x 15000: minutes and 1.8 GB) although for a filter without feedback the
state is the running tail sum of b (the explicit formula lfilter_zi's own source gives). The
steps below are filtfilt's: odd extension, lfilter forwards from zi * first sample, lfilter
backwards from zi * last output, the middle cut out. At startup the script checks them against
signal.filtfilt on an order small enough for its solve.

Run with Debian's /usr/bin/python3:  /usr/bin/python3 bench/filterdesign_scipy_timing.py
One core, as bench/compare.sh runs it:
  OPENBLAS_NUM_THREADS=1 taskset -c 2 /usr/bin/python3 bench/filterdesign_scipy_timing.py
"""
import sys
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


def fir_filtfilt(b, sig, padlen):
    """filtfilt(b, 1.0, sig, padlen=padlen) for an FIR b, with its start state in closed form."""
    zi = np.cumsum(b[::-1])[::-1][1:]  # lfilter_zi(b, 1.0): zi[k] = sum of b[k+1:]
    ext = np.concatenate((2 * sig[0] - sig[padlen:0:-1], sig, 2 * sig[-1] - sig[-2:-padlen - 2:-1]))
    y, _ = signal.lfilter(b, 1.0, ext, zi=zi * ext[0])
    y, _ = signal.lfilter(b, 1.0, y[::-1], zi=zi * y[-1])
    return y[::-1][padlen:-padlen]


def check_against_filtfilt():
    order = 300
    b = signal.firwin(order + 1, [1.0, 40.0], window=("kaiser", 0.5), pass_zero=False, fs=FS)
    sig = x[:3 * order + 1]
    ours = fir_filtfilt(b, sig, 3 * order)
    ref = signal.filtfilt(b, 1.0, sig, padlen=3 * order)
    err = np.max(np.abs(ours - ref)) / np.max(np.abs(ref))
    if err > 1e-12:
        sys.exit("the step-by-step filtfilt differs from signal.filtfilt: %g" % err)


def one_pass():
    b = signal.firwin(ORDER + 1, [1.0, 40.0], window=("kaiser", 0.5), pass_zero=False, fs=FS)
    signal.freqz(b, 1.0, worN=w)
    signal.group_delay((b, 1.0), w=w)
    impulse = np.zeros(ORDER + 1)
    impulse[0] = 1.0
    signal.lfilter(b, 1.0, impulse)
    fir_filtfilt(b, x, 3 * ORDER)


check_against_filtfilt()
best = min(timeit.repeat(one_pass, number=1, repeat=3))
print("scipy kaiser order %d band pass, %g Hz: %8.2f ms a pass" % (ORDER, FS, best * 1e3))
