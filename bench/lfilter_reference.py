#!/usr/bin/python3
"""Times scipy.signal.lfilter on the task of filter_bench.cpp: 10^7 samples of noise through an
order-8 Butterworth low-pass and a 9-tap FIR, both with a zero initial state. Prints the best of
five runs in seconds."""

import numpy as np
from scipy import signal

from reference_timing import best_of

N = 10_000_000
ORDER = 8


def main():
    x = np.random.default_rng(20240611).standard_normal(N)
    b, a = signal.butter(ORDER, 0.2)
    fir = signal.firwin(ORDER + 1, 0.2)
    zi = np.zeros(ORDER)
    iir = best_of(5, lambda: signal.lfilter(b, a, x, zi=zi))
    fir_time = best_of(5, lambda: signal.lfilter(fir, [1.0], x, zi=zi))
    # lfilter takes a slower route for a one-element denominator; zeros avoid it.
    a_zeros = np.r_[1.0, np.zeros(ORDER)]
    fir_zeros = best_of(5, lambda: signal.lfilter(fir, a_zeros, x, zi=zi))
    print(f"lfilter IIR order {ORDER}, {N} samples: {iir:.4f} s")
    print(f"lfilter FIR order {ORDER}, {N} samples: {fir_time:.4f} s")
    print(f"lfilter FIR order {ORDER} as IIR with zero a, {N} samples: {fir_zeros:.4f} s")


if __name__ == "__main__":
    main()
