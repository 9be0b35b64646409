#!/usr/bin/python3
"""Times python3-mne's first read of a BDF with every channel into memory (read_raw_bdf with
preload), the peer of bench_biosemi's fresh-matrix read. One core:
  OPENBLAS_NUM_THREADS=1 taskset -c 2 /usr/bin/python3 bench/bdfread_mne_timing.py <file.bdf>
Warm the page cache first (bench/compare.sh does).
"""
import sys
import time

import mne

mne.set_log_level("WARNING")
start = time.perf_counter()
raw = mne.io.read_raw_bdf(sys.argv[1], preload=True)
seconds = time.perf_counter() - start
print("read_raw_bdf %.3f s (%d channels x %d samples)" % (seconds, raw.info["nchan"], raw.n_times))
