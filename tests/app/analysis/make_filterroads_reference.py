#!/usr/bin/python3
"""Writes filterroads_reference.inc: the automatic Butterworth orders of a table of filter
settings at two rates per analysis, for the test that every filter road designs them alike.

Run with Debian's /usr/bin/python3 (scipy 1.10): /usr/bin/python3 make_filterroads_reference.py
The orders are scipy's buttord (digital: prewarped edges, the ceiling of the log ratio) with the
pass ripple and stop attenuation as the settings give them.
"""
from scipy import signal

# group, kind, (pass edges), (stop edges), ripple, attenuation, rates
SETTINGS = [
    ("ERPERF", "LowPass", (40,), (50,), 3, 45, (250, 512)),
    ("ERPERF", "HighPass", (1,), (0.5,), 3, 45, (250, 512)),
    ("ERPERF", "StopBand", (49, 51), (49.5, 50.5), 3, 37, (250, 512)),
    ("ERPERF", "PassBand", (8, 30), (5, 40), 3, 25, (250, 512)),
    ("ECG", "LowPass", (40,), (50,), 3, 45, (400, 500)),
    ("ECG", "HighPass", (0.5,), (0.1,), 3, 25, (400, 500)),
    ("ECG", "StopBand", (49, 51), (49.5, 50.5), 3, 37, (400, 500)),
    ("ECG", "PassBand", (8, 30), (5, 40), 3, 25, (400, 500)),
    ("EDA", "LowPass", (1,), (2,), 3, 45, (16, 32)),
    ("STARTLE", "LowPass", (200,), (300,), 3, 45, (1000, 2000)),
    ("STARTLE", "HighPass", (20,), (10,), 3, 40, (1000, 2000)),
    ("STARTLE", "StopBand", (49, 51), (49.5, 50.5), 3, 37, (1000, 2000)),
    ("STARTLE", "LowPass2", (13,), (30,), 3, 40, (1000, 2000)),
]


def vec(v):
    return "{" + ", ".join(repr(float(x)) for x in v) + "}"


lines = ["// Written by make_filterroads_reference.py: scipy buttord orders of the filter road settings.",
         "// group, kind, rate, pass edges, stop edges, ripple, attenuation, order"]
for group, kind, wp, ws, rp, rs, rates in SETTINGS:
    for fs in rates:
        order, _ = signal.buttord(list(wp) if len(wp) > 1 else wp[0],
                                  list(ws) if len(ws) > 1 else ws[0], rp, rs, fs=fs)
        lines.append('{"%s", "%s", %r, %s, %s, %r, %r, %d},' %
                     (group, kind, float(fs), vec(wp), vec(ws), float(rp), float(rs), order))
with open("filterroads_reference.inc", "w") as out:
    out.write("\n".join(lines) + "\n")
