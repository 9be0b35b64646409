#!/usr/bin/python3
"""Times scipy on the tasks of zerophasefilter_bench.cpp, one thread (run with
OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 MKL_NUM_THREADS=1): filtfilt of a 4th-order Butterworth
band-pass over 64 channels x 600 s at 1000 Hz with padlen = 3 x order (the library's edge
handling), the same through its second-order sections with sosfiltfilt, fftconvolve of 10^6
by 10^4 samples, and resample_poly of one hour at 2000 Hz to 1000 Hz and 1017 Hz. Prints the
best of several runs in seconds. With the argument "resample", the resampling alone."""

import sys

import numpy as np
from scipy import signal

from reference_timing import best_of


def resampling(rng):
    hour = rng.standard_normal(3600 * 2000)
    for target in (1000, 1017):
        t = best_of(3, lambda: signal.resample_poly(hour, target, 2000))
        print(f"resample_poly 1 h at 2000 Hz -> {target} Hz: {t:.4f} s")


def main():
    rng = np.random.default_rng(20261217)
    if sys.argv[1:] == ["resample"]:
        resampling(rng)
        return
    b, a = signal.butter(4, [0.5 / 500, 40 / 500], "bandpass")
    x = rng.standard_normal((64, 600 * 1000))
    padlen = 3 * (max(len(a), len(b)) - 1)
    t = best_of(3, lambda: signal.filtfilt(b, a, x, axis=1, padlen=padlen))
    print(f"filtfilt 64 x 600000, order 8: {t:.4f} s")
    sos = signal.butter(4, [0.5 / 500, 40 / 500], "bandpass", output="sos")
    t = best_of(3, lambda: signal.sosfiltfilt(sos, x, axis=1, padlen=padlen))
    print(f"sosfiltfilt 64 x 600000, 4 sections: {t:.4f} s")

    u = rng.standard_normal(1_000_000)
    v = rng.standard_normal(10_000)
    t = best_of(5, lambda: signal.fftconvolve(u, v))
    print(f"fftconvolve 1e6 x 1e4: {t:.4f} s")

    resampling(rng)


if __name__ == "__main__":
    main()
