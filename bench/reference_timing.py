"""Timing helper shared by the Python reference scripts beside the benchmarks."""

import time


def best_of(runs, fn):
    """Shortest wall time of `runs` calls of fn, in seconds."""
    best = float("inf")
    for _ in range(runs):
        t0 = time.perf_counter()
        fn()
        best = min(best, time.perf_counter() - t0)
    return best
