#!/usr/bin/python3
"""Reference values for the ECG beat-parameter tests, computed with numpy from the same beats.

Writes ecgbeatparameters_reference.inc beside this script: per beat its R time (s), IBI and QT
(ms), then HR, QTc (Bazett), the row time stamps (whole seconds after the start, seconds into the
day, milliseconds). Non-finite results are NaN, as the results must carry them.
"""
import os

import numpy as np

# R time s, IBI ms, QT ms
beats = [
    (61.25, 800.0, 400.0),        # HR 75, QTc 447.2; 10:01:01.250 of the recording day
    (62.05, 640.0, 360.0),
    (90000.5, 1000.0, 420.0),     # 25 h and half a second: the time of day wraps
    (86399.999, 900.0, 380.0),    # the last millisecond of the first day
    (120.0, 0.0, 400.0),          # an IBI of 0: no heart rate, no QTc
    (121.0, -5.0, 400.0),         # a negative RR: no QTc
    (122.0, np.nan, np.nan),      # the last beat
]

t = np.array([b[0] for b in beats])
ibi = np.array([b[1] for b in beats])
qt = np.array([b[2] for b in beats])
with np.errstate(divide="ignore", invalid="ignore"):
    hr = 60000.0 / ibi
    qtc = qt / np.sqrt(ibi / 1000.0)
hr[~np.isfinite(hr)] = np.nan
qtc[~np.isfinite(qtc)] = np.nan
whole = np.floor(t)
ms = (t - whole) * 1000.0
of_day = np.mod(whole, 86400)


def num(v):
    return "kNaN" if np.isnan(v) else repr(float(v))


lines = ["// Made by make_ecgbeatparameters_reference.py (numpy " + np.__version__ + "); do not edit.",
         "// t s, IBI ms, QT ms, HR 1/min, QTc, whole seconds, seconds of the day, millisecond"]
for i in range(len(beats)):
    lines.append("{" + ", ".join([num(t[i]), num(ibi[i]), num(qt[i]), num(hr[i]), num(qtc[i]),
                                  str(int(whole[i])), str(int(of_day[i])), num(ms[i])]) + "},")
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)),
                       "ecgbeatparameters_reference.inc"), "w") as f:
    f.write("\n".join(lines) + "\n")
