#!/usr/bin/python3
"""Times python3-mne on the ERP/ERF pipeline bench's recording, step by step, on one core or with
the filtering on n_jobs.

Usage: OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 erppipeline_mne_timing.py <recording.bdf> [n_jobs]
n_jobs (default 1) goes to the filtering; -1 filters on every core.
The recording is the one bench_erppipeline writes (64 channels at 2048 Hz, 600 s, 300 status
events). Steps: read with preload, find the events, low-pass 30 Hz (Butterworth order 4) and
high-pass 0.1 Hz (order 2) forward-backward, 300 epochs from -0.2 to 0.8 s, and the average of
each condition.
"""
import resource
import sys
import time

import mne

mne.set_log_level("WARNING")


def timed(label, step):
    start = time.perf_counter()
    result = step()
    print(f"{label:12s} {time.perf_counter() - start:7.3f} s")
    return result


def main():
    path = sys.argv[1]
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    total = time.perf_counter()
    raw = timed("read", lambda: mne.io.read_raw_bdf(path, preload=True))
    events = timed("find_events", lambda: mne.find_events(raw, stim_channel="Status",
                                                          shortest_event=1))
    picks = mne.pick_types(raw.info, eeg=True)
    timed("low-pass", lambda: raw.filter(None, 30.0, picks=picks, method="iir",
                                         iir_params=dict(order=4, ftype="butter"),
                                         phase="zero", n_jobs=jobs))
    timed("high-pass", lambda: raw.filter(0.1, None, picks=picks, method="iir",
                                          iir_params=dict(order=2, ftype="butter"),
                                          phase="zero", n_jobs=jobs))
    epochs = timed("epochs", lambda: mne.Epochs(raw, events, tmin=-0.2, tmax=0.8, picks=picks,
                                                baseline=None, preload=True))
    averages = timed("averages", lambda: [epochs[name].average() for name in epochs.event_id])
    print(f"{'total':12s} {time.perf_counter() - total:7.3f} s")
    print(f"events {len(events)}, epochs {len(epochs)}, averages {len(averages)}")
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0
    print(f"peak memory {peak:.0f} MiB")


if __name__ == "__main__":
    main()
