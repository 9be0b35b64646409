#!/usr/bin/python3
"""Peer timing for bench_pointwiseanova: python3-mne's f_mway_rm ('A*B', no p values, no
sphericity correction) over 64 x 300 maps of 20 subjects x 2 x 2 within cells (80 matrices), on
the data permuted as a permutation series permutes it: all 80 matrices shuffled over subjects and
cells at once. Prints ms per permutation. Run with OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 for
one-job figures.

Usage: pointwiseanova_mne_timing.py [permutations (default 20)]
"""
import sys
import time

import numpy as np
import mne
from mne.stats import f_mway_rm

SUBJECTS, CELLS, ROWS, COLS = 20, 4, 64, 300


def main():
    permutations = int(sys.argv[1]) if len(sys.argv) > 1 else 20
    rng = np.random.default_rng(2094)
    data = rng.normal(0.0, 1.0, (SUBJECTS * CELLS, ROWS * COLS))
    f_mway_rm(data.reshape(SUBJECTS, CELLS, -1), [2, 2], effects="A*B", return_pvals=False)
    start = time.perf_counter()
    for _ in range(permutations):
        order = rng.permutation(SUBJECTS * CELLS)
        f_mway_rm(data[order].reshape(SUBJECTS, CELLS, -1), [2, 2], effects="A*B",
                  correction=False, return_pvals=False)
    ms = (time.perf_counter() - start) * 1000.0 / permutations
    print("mne %s f_mway_rm, %d x %d maps, %d subjects x 2 x 2, %d permutations: %.1f ms per "
          "permutation" % (mne.__version__, ROWS, COLS, SUBJECTS, permutations, ms))


if __name__ == "__main__":
    main()
