#!/usr/bin/python3
"""Independent fit of the EDA decomposition's model, the reference of the optimisation tests.

The model: skin conductance = a tonic level + phasic responses, each a Bateman function
    r(t) = c * (exp(-x / tau2) - exp(-x / tau1)),  x = t - onset > 0 (0 before the onset),
scaled by c so that its peak equals the response's amplitude (the peak lies at
x = tau1 * tau2 * ln(tau1 / tau2) / (tau1 - tau2)).

The signal: 60 s at 16 Hz (the analysis rate of the EDA engine, so that no resampling takes
part), a constant tonic level and six responses of known onset and amplitude, without noise:
the decompositions' objectives measure how discrete and how non-negative the driver is, and
already noise of 0.001 uS moves their minimum away from the least-squares fit (see the test).
Its samples are written out, so the tests analyse the very data fitted here. This script fits
the level, tau1, tau2 and the six amplitudes (the onsets are known) by nonlinear least squares
(scipy.optimize.least_squares), once from each decomposition's own start values, within the
bounds the decompositions keep their time constants in (continuous: 0.001 .. 10 and 0.001 .. 20;
discrete: 0.001 .. 2 and 0.001 .. 100). Both fits must reach the same point.

Writes edafit_reference.inc beside this script (regenerate with
`/usr/bin/python3 tests/app/analysis/make_edafit_reference.py`): the signal's definition and
the fitted values with the fit's relative RMS error (RMS of the residual over the RMS of the
signal's deviation from its mean).
"""
import os

import numpy as np
import scipy
from scipy.optimize import least_squares

RATE = 16.0
DURATION = 60.0
LEVEL = 3.4
TAU1, TAU2 = 0.7, 3.5
ONSETS = [3.0, 11.0, 20.0, 35.0, 41.0, 52.0]
AMPLITUDES = [0.4, 0.25, 0.6, 0.3, 0.5, 0.35]


def bateman(t, onset, amplitude, tau1, tau2):
    tmax = tau1 * tau2 * np.log(tau1 / tau2) / (tau1 - tau2)
    c = amplitude / abs(np.exp(-tmax / tau2) - np.exp(-tmax / tau1))
    r = np.zeros_like(t)
    m = t > onset
    x = t[m] - onset
    r[m] = c * (np.exp(-x / tau2) - np.exp(-x / tau1))
    return r


def model(p, t):
    level, tau1, tau2 = p[:3]
    y = np.full_like(t, level)
    for onset, amplitude in zip(ONSETS, p[3:]):
        y += bateman(t, onset, amplitude, tau1, tau2)
    return y


t = np.arange(int(round(DURATION * RATE))) / RATE
signal = model(np.array([LEVEL, TAU1, TAU2] + AMPLITUDES), t)
spread = np.sqrt(np.mean((signal - signal.mean()) ** 2))

fits = []
for name, start, upper in (("continuous", (1.0, 3.75), (10.0, 20.0)),
                           ("discrete", (0.5, 30.0), (2.0, 100.0))):
    # Start: the signal's lowest value as the level, each amplitude the rise over its onset.
    p0 = [signal.min(), start[0], start[1]] + [
        max(signal[(t > o) & (t < o + 4.0)].max() - signal[t <= o][-1], 0.01) for o in ONSETS]
    lo = [0.0, 0.001, 0.001] + [0.0] * len(ONSETS)
    hi = [np.inf, upper[0], upper[1]] + [np.inf] * len(ONSETS)
    res = least_squares(lambda p: model(p, t) - signal, p0, bounds=(lo, hi), x_scale="jac",
                        xtol=1e-14, ftol=1e-14, gtol=1e-14, max_nfev=20000)
    p = res.x
    if p[1] > p[2]:  # the same response with the constants swapped
        p[1], p[2] = p[2], p[1]
    rel = np.sqrt(np.mean(res.fun ** 2)) / spread
    fits.append((name, p, rel))

a, b = fits[0][1], fits[1][1]
assert np.allclose(a, b, rtol=1e-6, atol=1e-9), "the two starts must reach the same fit"


def num(v):
    return repr(float(v))


lines = [
    "// Made by make_edafit_reference.py (numpy %s, scipy %s); do not edit." % (
        np.__version__, scipy.__version__),
    "// Regenerate: /usr/bin/python3 tests/app/analysis/make_edafit_reference.py",
    "// The signal: %g s at %g Hz, a tonic level and Bateman responses at known onsets." % (
        DURATION, RATE),
    "constexpr double kFitRate = %s;" % num(RATE),
    "constexpr double kFitDuration = %s;" % num(DURATION),
    "constexpr double kFitLevel = %s;" % num(LEVEL),
    "constexpr double kFitTau1 = %s;" % num(TAU1),
    "constexpr double kFitTau2 = %s;" % num(TAU2),
    "constexpr double kFitOnsets[] = {%s};" % ", ".join(num(v) for v in ONSETS),
    "constexpr double kFitAmplitudes[] = {%s};" % ", ".join(num(v) for v in AMPLITUDES),
    "constexpr double kFitSignal[] = {%s};" % ", ".join("%.17g" % v for v in signal),
    "// scipy.optimize.least_squares from the continuous and the discrete start values:",
    "// level, tau1, tau2, the amplitudes, and the fit's relative RMS error.",
]
for name, p, rel in fits:
    key = name.capitalize()
    lines.append("constexpr double kFitted%sLevel = %s;" % (key, num(p[0])))
    lines.append("constexpr double kFitted%sTau[] = {%s, %s};" % (key, num(p[1]), num(p[2])))
    lines.append("constexpr double kFitted%sAmplitudes[] = {%s};" % (
        key, ", ".join(num(v) for v in p[3:])))
    lines.append("constexpr double kFitted%sRelativeRms = %s;" % (key, num(rel)))
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "edafit_reference.inc")
with open(path, "w") as out:
    out.write("\n".join(lines) + "\n")
