#!/usr/bin/python3
"""The peer of bench/valueexport_bench.cpp: scipy.signal.filtfilt (low pass Butterworth 4 at
40 Hz, then high pass order 2 at 0.5 Hz, 500 Hz, padlen 3 (n - 1) as the program pads) on the
same 200 matrices of 128 x 1000, each filtered along its rows. Prints the filtering seconds."""
import time

import numpy as np
from scipy import signal

FILES, CHANNELS, POINTS = 200, 128, 1000


def average(index):
    # The recurrence of the bench, vectorised per column: the same values.
    state = 12345 + 1000 * index
    m = np.empty((CHANNELS, POINTS))
    for c in range(POINTS):
        col = np.empty(CHANNELS)
        for r in range(CHANNELS):
            state = (state * 1103515245 + 12345) % 2147483648
            col[r] = (state % 20001 - 10000) / 1000.0 + 0.01 * c
        m[:, c] = col
    return m


def main():
    data = [average(i) for i in range(FILES)]
    bl, al = signal.butter(4, 40.0 / 250.0, 'low')
    bh, ah = signal.butter(2, 0.5 / 250.0, 'high')
    start = time.perf_counter()
    for m in data:
        low = signal.filtfilt(bl, al, m, axis=1, padtype='odd', padlen=3 * (max(len(bl), len(al)) - 1))
        signal.filtfilt(bh, ah, low, axis=1, padtype='odd', padlen=3 * (max(len(bh), len(ah)) - 1))
    print('filtfilt: %.4f s' % (time.perf_counter() - start))


if __name__ == '__main__':
    main()
