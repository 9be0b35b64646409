#!/usr/bin/python3
"""Peer timing for bench_clusterlevel: python3-mne's spatio_temporal_cluster_test with f_mway_rm
(effect A) as its statistic on the bench's layout: 64 sensors on the upper half of a 0.092 m
sphere (Fibonacci points, neighbours closer than 0.035 m), 300 points, 20 subjects x 2 x 2 within
cells, A's first level raised over the first 16 sensors from point 120 to 180; threshold the F
quantile of p 0.05. Prints seconds for the given number of permutations and ms per permutation.

Usage: clusterlevel_mne_timing.py [permutations (default 1000)] [n_jobs (default 1; -1 all)]
"""
import sys
import time

import numpy as np
import mne
from mne.stats import f_mway_rm, f_threshold_mway_rm, spatio_temporal_cluster_test
from scipy.sparse import csr_matrix
from scipy.spatial.distance import cdist

SUBJECTS, CELLS, SENSORS, POINTS = 20, 4, 64, 300


def positions():
    golden = np.pi * (3.0 - np.sqrt(5.0))
    i = np.arange(SENSORS)
    z = 1.0 - (i + 0.5) / SENSORS
    r = np.sqrt(1.0 - z * z)
    return 0.092 * np.column_stack([r * np.cos(i * golden), r * np.sin(i * golden), z])


def main():
    permutations = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    rng = np.random.default_rng(2094)
    data = rng.normal(0.0, 1.0, (CELLS, SUBJECTS, POINTS, SENSORS))
    data[:2, :, 120:180, :16] += 0.8
    adjacency = csr_matrix(cdist(positions(), positions()) < 0.035)
    threshold = f_threshold_mway_rm(SUBJECTS, [2, 2], "A", 0.05)

    def stat_fun(*args):
        cells = np.swapaxes(np.asarray(args), 1, 0)  # subjects x cells x points*sensors
        return f_mway_rm(cells, [2, 2], effects="A", return_pvals=False)[0]

    mne.set_log_level("ERROR")
    start = time.perf_counter()
    f_obs, clusters, p, h0 = spatio_temporal_cluster_test(
        list(data), threshold=threshold, n_permutations=permutations, tail=1,
        stat_fun=stat_fun, adjacency=adjacency, n_jobs=jobs, seed=2094, buffer_size=None,
        out_type="mask")
    seconds = time.perf_counter() - start
    print("mne %s spatio_temporal_cluster_test (f_mway_rm A), %d sensors x %d points, %d "
          "subjects x 2 x 2, n_jobs %d, %d permutations: %.2f s, %.2f ms per permutation; "
          "smallest cluster p %.4f" % (mne.__version__, SENSORS, POINTS, SUBJECTS, jobs,
                                       permutations, seconds, seconds * 1000.0 / permutations,
                                       min(p) if len(p) else 1.0))


if __name__ == "__main__":
    main()
