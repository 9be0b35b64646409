#!/usr/bin/python3
"""Reference values for the frequency, phase and zero-phase response tests, written to
response_fixtures.inc.

Run with Debian's /usr/bin/python3 (numpy 1.24, scipy 1.10):
    /usr/bin/python3 make_response_fixtures.py
Responses come from scipy.signal.freqz; phases are numpy.unwrap of the angle on a grid about
8192 points dense, thinned to the requested points; zero-phase responses of linear-phase FIR
filters from the closed form real(H exp(i D w)) with D the centre of the coefficients, and of a
Butterworth low-pass (no zeros inside the band) from |H| and its unwrapped phase.
"""
import os
import sys

import numpy as np
from scipy import signal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../support"))
from fixturewriter import col as arr

HERE = os.path.dirname(os.path.abspath(__file__))


def freqz_cases(rng):
    out = []

    def add(name, b, a, n, opt, w, h):
        out.append('  {"%s", %s, %s, %d, "%s", %s, %s, %s},' % (
            name, arr(b), arr(a), n, opt, arr(w), arr(h.real), arr(h.imag)))

    b, a = signal.butter(4, 0.3)
    add("butterworth one-sided", b, a, 16, "onesided", [], signal.freqz(b, a, 16)[1])
    add("butterworth two-sided", b, a, 16, "twosided", [],
        signal.freqz(b, a, 16, whole=True)[1])
    bp, ap = signal.butter(3, [0.2, 0.5], btype="bandpass")
    add("butterworth band-pass", bp, ap, 64, "onesided", [], signal.freqz(bp, ap, 64)[1])
    # More coefficients than transform points: folded before the transform.
    blong = rng.standard_normal(45)
    along = np.array([1.0, -0.6, 0.2])
    add("long numerator folded", blong, along, 8, "onesided", [],
        signal.freqz(blong, along, 8)[1])
    alongden = np.concatenate(([1.0], 0.3 * rng.standard_normal(40) / 40))
    add("long denominator folded", [1.0, 0.5], alongden, 6, "twosided", [],
        signal.freqz([1.0, 0.5], alongden, 6, whole=True)[1])
    w = np.array([0.0, 0.1, 1.0, 2.5, np.pi])
    add("butterworth listed", b, a, -1, "onesided", w, signal.freqz(b, a, worN=w)[1])
    out_fir = []
    fir = rng.standard_normal(70)
    out_fir.append(("fir folded one-sided", fir, 16, "onesided", [], signal.freqz(fir, 1, 16)[1]))
    out_fir.append(("fir folded two-sided", fir, 20, "twosided", [],
                    signal.freqz(fir, 1, 20, whole=True)[1]))
    wl = np.array([-1.0, 0.0, 0.7, 3.0])
    out_fir.append(("fir listed", fir[:9], -1, "onesided", wl, signal.freqz(fir[:9], 1, worN=wl)[1]))
    for name, bb, n, opt, ww, h in out_fir:
        add(name, bb, [], n, opt, ww, h)
    return out


def dense_phase(b, a, knots):
    """Unwrapped phase on blocks of p points between knots (last block to 2 g[-1] - g[-2])."""
    L = len(knots)
    p = int(np.ceil(8192 / L))
    ext = np.append(knots, 2 * knots[-1] - knots[-2])
    g = np.concatenate([np.linspace(ext[k], ext[k + 1], p) for k in range(L)])
    h = signal.freqz(b, a, worN=g)[1]
    # Negative frequencies are unwrapped from the one nearest zero outwards, the rest upwards.
    neg = np.nonzero(g < 0)[0]
    if len(neg) == 0:
        return np.unwrap(np.angle(h))[::p]
    last = neg[-1]
    left = np.unwrap(np.angle(h[last::-1]))[::-1]
    right = np.unwrap(np.angle(h[last + 1:]))
    return np.concatenate((left, right))[::p]


def phase_cases():
    out = []
    b, a = signal.butter(4, 0.3)
    n = 64
    p = int(np.ceil(8192 / n))
    h = signal.freqz(b, a, n * p)[1]
    phi = np.unwrap(np.angle(h))[::p]
    out.append('  {"butterworth grid", %s, %s, %d, {}, %s},' % (arr(b), arr(a), n, arr(phi)))
    w = np.array([0.5, 1.0, 2.0])
    phi = dense_phase(b, a, np.concatenate(([0.0], w)))[1:]
    out.append('  {"butterworth listed", %s, %s, -1, %s, %s},' % (arr(b), arr(a), arr(w),
                                                                   arr(phi)))
    bh, ah = signal.butter(5, 0.6)
    w = np.array([-2.5, -1.0, 0.0, 1.0, 2.5])
    phi = dense_phase(bh, ah, w)
    out.append('  {"low-pass listed around zero", %s, %s, -1, %s, %s},' % (arr(bh), arr(ah),
                                                                          arr(w), arr(phi)))
    return out


def zero_phase_cases():
    out = []
    n = 64
    omega = np.pi * np.arange(n) / n

    def add(name, b, a, hr, phic):
        with np.errstate(divide="ignore", invalid="ignore"):
            delay = -phic / omega
        out.append('  {"%s", %s, %s, %d, %s, %s, %s},' % (name, arr(b), arr(a), n, arr(hr),
                                                         arr(phic), arr(delay)))

    for name, b in [("fir low-pass", signal.firwin(31, 0.3)),
                    ("fir low-pass negative gain", -signal.firwin(31, 0.3)),
                    ("fir band-pass even length", signal.firwin(24, [0.3, 0.6], pass_zero=False))]:
        D = (len(b) - 1) / 2
        h = signal.freqz(b, 1, omega)[1]
        add(name, b, [1.0], np.real(h * np.exp(1j * D * omega)), -D * omega)
    b, a = signal.butter(4, 0.3)
    h = signal.freqz(b, a, omega)[1]
    p = int(np.ceil(8192 / n))
    phi = np.unwrap(np.angle(signal.freqz(b, a, n * p)[1]))[::p]
    add("butterworth low-pass", b, a, np.abs(h), phi)
    return out


def main():
    rng = np.random.default_rng(17122026)
    lines = ["// Generated by make_response_fixtures.py; do not edit. Include inside a namespace",
             "// that defines kNaN.", "",
             "struct FreqzCase {", "  const char* name;", "  std::vector<double> b, a;",
             "  int n;", "  const char* opt;", "  std::vector<double> w, re, im;", "};",
             "struct PhaseCase {", "  const char* name;", "  std::vector<double> b, a;",
             "  int n;", "  std::vector<double> w, phase;", "};",
             "struct ZeroPhaseCase {", "  const char* name;", "  std::vector<double> b, a;",
             "  int n;", "  std::vector<double> hr, phic, delay;", "};", ""]
    lines.append("// {name, b, a, n, opt, w, re(H), im(H)}")
    lines.append("const std::vector<FreqzCase> kFreqzCases = {")
    lines += freqz_cases(rng)
    lines.append("};")
    lines.append("")
    lines.append("// {name, b, a, n, w, phase}")
    lines.append("const std::vector<PhaseCase> kPhaseCases = {")
    lines += phase_cases()
    lines.append("};")
    lines.append("")
    lines.append("// {name, b, a, n, Hr, phi_c, phase delay} at w = k pi / n")
    lines.append("const std::vector<ZeroPhaseCase> kZeroPhaseCases = {")
    lines += zero_phase_cases()
    lines.append("};")
    with open(os.path.join(HERE, "response_fixtures.inc"), "w") as fh:
        fh.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
