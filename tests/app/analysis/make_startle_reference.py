#!/usr/bin/python3
"""Reference values for the startle engine's tests, from scipy and numpy.

Writes startle_reference.inc beside this script:
- the designed filters the tests store in the study (Butterworth designs by scipy.signal.butter
  at 1000 Hz: high-pass order 3 at 28 Hz, band-stop order 2 over 49.5 to 51 Hz, low-pass order 1
  at 15.9 Hz; a low-pass of order 4 at 520 Hz for a 2000 Hz recording), and the first-order
  100 Hz low-pass of the rectified EMG at 1000 Hz;
- a new study's notch as the study dialog designs it at 1000 Hz, with its damping around 50 Hz;
- normalised amplitudes of a set of scored trials (response peak, baseline, zero verdict,
  condition): amplitude = peak - baseline (0 for a zero trial), mean and sample standard deviation
  (ddof 1) of the reference values that are numbers, z = (amplitude - mean) / sd and 10 z + 50.
"""
import os

import numpy as np
import scipy
from scipy import signal


def num(v):
    v = float(v)
    return "kNaN" if np.isnan(v) else repr(v)


def vec(values):
    return "{" + ", ".join(num(v) for v in values) + "}"


lines = ["// Made by make_startle_reference.py (numpy " + np.__version__ + ", scipy "
         + scipy.__version__ + "); do not edit."]

designs = {
    "kHighPass28": signal.butter(3, 28.0 / 500.0, "highpass"),
    "kStopBand50": signal.butter(2, [49.5 / 500.0, 51.0 / 500.0], "bandstop"),
    "kLowPass15": signal.butter(1, 15.9 / 500.0, "lowpass"),
    "kLowPass520At2000": signal.butter(4, 520.0 / 1000.0, "lowpass"),
    "kLowPass100": signal.butter(1, 100.0 / 500.0, "lowpass"),
}
lines.append("// Designed filters: numerator b and denominator a.")
for name, (b, a) in designs.items():
    lines.append("const std::vector<double> " + name + "B = " + vec(b) + ";")
    lines.append("const std::vector<double> " + name + "A = " + vec(a) + ";")

# peak, baseline, zero verdict, condition; an invalid trial has no peak (NaN).
trials = [
    (2.5, 0.5, False, 1),
    (1.25, 0.25, False, 3),
    (4.0, 1.0, False, 3),
    (9.0, 1.0, True, 3),       # zero verdict: amplitude 0, left out of the all-trials reference
    (np.nan, 0.75, False, 1),  # invalid: NaN amplitude, skipped by mean and sd
    (3.5, 0.5, False, 2),
    (0.5, 0.5, False, 1),      # amplitude exactly 0: left out of the all-trials reference
]
lines.append("// Trials: peak, baseline, zero verdict, condition.")
lines.append("struct NormTrial { double peak; double baseline; bool zero; int condition; };")
lines.append("const std::vector<NormTrial> kNormTrials = {")
for p, b, z, c in trials:
    lines.append("    {" + num(p) + ", " + num(b) + ", " + ("true" if z else "false") + ", "
                 + str(c) + "},")
lines.append("};")

amp = np.array([0.0 if z else p - b for p, b, z, c in trials])
cond = np.array([c for p, b, z, c in trials])
zero = np.array([z for p, b, z, c in trials])


def normalised(ref):
    ref = ref[~np.isnan(ref)]
    m = np.mean(ref) if ref.size else np.nan
    sd = np.std(ref, ddof=1) if ref.size > 1 else np.nan
    return (amp - m) / sd


with np.errstate(invalid="ignore"):
    z_all = normalised(amp[(~zero) & (amp != 0.0)])
    z_specific = normalised(amp[cond == 3])
lines.append("// Amplitudes, then z against all non-zero trials, T = 10 z + 50, z against condition 3.")
lines.append("const std::vector<double> kNormAmplitudes = " + vec(amp) + ";")
lines.append("const std::vector<double> kNormZAll = " + vec(z_all) + ";")
lines.append("const std::vector<double> kNormTAll = " + vec(10.0 * z_all + 50.0) + ";")
lines.append("const std::vector<double> kNormZCondition3 = " + vec(z_specific) + ";")

# A new study's notch as the filter design dialog makes it at the page's 1000 Hz: order 2, each
# cut-off between a pass edge and its stop edge, weighted by the pass ripple (3 dB) and the stop
# attenuation (25 dB) as given; pass edges 49 and 51 Hz, stop edges 49.5 and 50.5 Hz. Its damping
# at 50 Hz and at the stop edges, in dB.
def natural(fpass, fstop, apass=3.0, astop=25.0):
    return (apass * fstop + astop * fpass) / (apass + astop)


notch_wn = np.array([natural(49.0, 49.5), natural(51.0, 50.5)]) / 500.0
notch_b, notch_a = signal.butter(2, notch_wn, "bandstop")
_, notch_h = signal.freqz(notch_b, notch_a, worN=[49.5, 50.0, 50.5], fs=1000.0)
lines.append("// The default notch: cut-offs, b, a, damping at 49.5, 50 and 50.5 Hz [dB].")
lines.append("const std::vector<double> kDefaultNotchWn = " + vec(notch_wn) + ";")
lines.append("const std::vector<double> kDefaultNotchB = " + vec(notch_b) + ";")
lines.append("const std::vector<double> kDefaultNotchA = " + vec(notch_a) + ";")
lines.append("const std::vector<double> kDefaultNotchDampingDb = "
             + vec(-20.0 * np.log10(np.abs(notch_h))) + ";")

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "startle_reference.inc")
with open(out, "w") as f:
    f.write("\n".join(lines) + "\n")
