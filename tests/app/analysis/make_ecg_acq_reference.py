#!/usr/bin/python3
"""R-wave times of the physio ACQ recording's "EKG - ERS100C" channel by MNE-Python's
find_ecg_events, for ecgacq_test.cpp.

Input: the channel's samples at 1000 Hz as little-endian float64, as the project's Biopac reader
gives them (its own tests check it against both saved versions of the file). Write them with
    VORNA_ECG_DUMP=/tmp/ekg.f64 build/tests/app/analysis/test_app_analysis --gtest_filter='EcgAcq.*'
then run
    /usr/bin/python3 make_ecg_acq_reference.py /tmp/ekg.f64 > ecg_acq_mne.inc
"""
import sys

import mne
import numpy as np

FS = 1000.0

samples = np.fromfile(sys.argv[1], dtype="<f8")
info = mne.create_info(["ECG"], FS, ["ecg"])
raw = mne.io.RawArray(samples[np.newaxis, :] * 1e-3, info, verbose=False)  # mV to V
events, _, pulse = mne.preprocessing.find_ecg_events(raw, ch_name="ECG", verbose=False)
times = (events[:, 0] - raw.first_samp) / FS

print("// Made by make_ecg_acq_reference.py (MNE-Python %s, find_ecg_events with its defaults):"
      % mne.__version__)
print("// %d R waves, mean pulse %.1f per minute, times in s." % (len(times), pulse))
print("constexpr double kMneRTimes[] = {")
for i in range(0, len(times), 8):
    print("    " + ", ".join("%.3f" % t for t in times[i:i + 8]) + ",")
print("};")
