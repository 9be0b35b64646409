#!/usr/bin/python3
"""Times, with scipy, the filtering of bench_properties: a 10th-order Butterworth low-pass at
20 Hz of 1000 Hz designed for 16 signals and each run forwards and backwards (filtfilt) over its
visible window of 120,000 samples plus 50 samples of margin on either side. Ranges and curves
are not part of it.

Run with Debian's /usr/bin/python3:  /usr/bin/python3 bench/properties_scipy_timing.py
"""
import timeit

import numpy as np
from scipy import signal

RATE = 1000.0
SIGNALS = 16
SAMPLES = 120_000 + 100
t = np.arange(SAMPLES) / RATE
data = [np.sin(2 * np.pi * (0.5 + k) * t) + 0.3 * np.sin(2 * np.pi * 60 * t) for k in range(SIGNALS)]


def run():
    for x in data:
        b, a = signal.butter(10, 20.0 / (0.5 * RATE))
        signal.filtfilt(b, a, x)


times = timeit.repeat(run, number=1, repeat=7)
print("scipy butter + filtfilt, %d signals x %d samples: median %.3f s, best %.3f s"
      % (SIGNALS, SAMPLES, sorted(times)[len(times) // 2], min(times)))
