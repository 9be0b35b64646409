#!/usr/bin/python3
"""Writes ellipticfunctions_fixtures.inc and elliptic_fixtures.inc beside this script.

Reference values from scipy.special (ellipk, ellipkm1, ellipj) and scipy.signal (ellip,
ellipord; band-stop order estimates from the band-stop mapping of the edges with scipy's K).
Jacobi functions of complex argument come from ellipj at real arguments through the addition
theorems; the selectivity of the degree equation is solved with brentq on
K'(k)/K(k) = K'(k1) / (N K(k1)). Digital designs are compared with the product form of scipy's
zeros, poles and gain.
Run with Debian's /usr/bin/python3 (numpy 1.24, scipy 1.10); the tests include the tables and
never call Python.
"""
import os
import sys

import numpy as np
from scipy import optimize, signal, special

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../support"))
import fixturewriter
from fixturewriter import cnum, col, num

HERE = os.path.dirname(os.path.abspath(__file__))


def ccol(values):
    return fixturewriter.ccol(np.atleast_1d(values))


def K(k):
    """K(k) and K'(k) for the modulus k, accurate near both ends."""
    m = k * k
    mp = (1.0 - k) * (1.0 + k)
    return special.ellipkm1(mp), special.ellipkm1(m)


def jacobi(u, k):
    """sn and cd of the complex u (in units of K) for modulus k."""
    Kk, _ = K(k)
    m = k * k
    x, y = u.real * Kk, u.imag * Kk
    s, c, d, _ = special.ellipj(x, m)
    s1, c1, d1, _ = special.ellipj(y, 1.0 - m)
    den = c1 * c1 + m * s * s * s1 * s1
    sn = (s * d1 + 1j * c * d * s1 * c1) / den
    cn = (c * c1 - 1j * s * d * s1 * d1) / den
    dn = (d * c1 * d1 - 1j * m * s * c * s1) / den
    return sn, cn / dn


def integrals(out):
    out.write("const IntegralCase kIntegralCases[] = {\n")
    for k in [1e-7, 1e-3, 0.1, 0.5, 0.9, 0.99, 0.999999, 1.0 - 1e-13]:
        Kk, Kp = K(k)
        out.write("    {%s, %s, %s},\n" % (num(k), num(Kk), num(Kp)))
    out.write("};\n\n")


def jacobis(out):
    out.write("const JacobiCase kJacobiCases[] = {\n")
    for k in [0.1, 0.5, 0.95, 0.999]:
        Kk, Kp = K(k)
        R = Kp / Kk
        for re, f in [(0.3, 0.2), (1.5, -0.4), (0.7, 0.0), (0.0, 0.5), (1.9, 0.8), (-0.6, -0.7)]:
            u = re + 1j * f * R
            sn, cd = jacobi(u, k)
            out.write("    {%s, %s, %s, %s},\n" % (num(k), cnum(u), cnum(sn), cnum(cd)))
    out.write("};\n\n")


def degrees(out):
    out.write("const DegreeCase kDegreeCases[] = {\n")
    for n, k1 in [(2, 0.01), (3, 0.05), (4, 1e-3), (5, 0.2), (7, 1e-5), (10, 0.3), (6, 5e-7)]:
        K1, K1p = K(k1)
        target = K1p / (n * K1)

        def f(lk):
            Kk, Kp = K(np.exp(lk))
            return Kp / Kk - target

        k = np.exp(optimize.brentq(f, np.log(1e-300), np.log(1.0 - 1e-15), xtol=1e-15, rtol=1e-15))
        out.write("    {%d, %s, %s},\n" % (n, num(k1), num(k)))
    out.write("};\n\n")


DESIGN_TYPES = {1: "lowpass", 2: "bandpass", 3: "highpass", 4: "bandstop"}


def parameters(out):
    out.write("const ParameterCase kParameterCases[] = {\n")
    for m in [0.0, 1e-10, 0.1, 0.5, 0.9, 0.999, 1.0 - 1e-12]:
        out.write("    {%s, %s},\n" % (num(m), num(special.ellipk(m))))
    out.write("};\n\n")


def prototypes(out):
    out.write("const PrototypeCase kPrototypeCases[] = {\n")
    for n, rp, rs in [(1, 0.5, 40.0), (2, 1.0, 40.0), (3, 0.5, 60.0), (4, 0.1, 50.0),
                      (5, 2.0, 70.0), (6, 1.0, 90.0)]:
        z, p, k = signal.ellipap(n, rp, rs)
        out.write("    {%d, %s, %s, %s, %s, %s},\n"
                  % (n, num(rp), num(rs), ccol(z), ccol(p), num(k)))
    out.write("};\n\n")
    # Without a frequency transformation the prototype itself goes through the bilinear map.
    z, p, k = signal.ellipap(4, 1.0, 50.0)
    zd, pd, kd = signal.bilinear_zpk(z, p, k, fs=2.0)
    out.write("const DesignCase kPrototypeDesign = {4, 0, 1.0, 50.0, {}, %s, %s, %s, 1e-10};\n\n"
              % (ccol(zd), ccol(pd), num(kd)))


def zpk_response(z, p, k, w):
    e = np.exp(1j * w)
    return k * np.prod(e[:, None] - z[None, :], axis=1) / np.prod(e[:, None] - p[None, :], axis=1)


def designs(out):
    # The reference response is the product form of the designed zeros, poles and gain: the
    # transfer-function coefficients of high-order band filters lose digits of their own. The
    # tolerance allows 10 times the loss of the reference's own coefficients (at least 1e-8).
    w = np.pi * np.arange(257) / 256.0
    out.write("const DesignCase kDesignCases[] = {\n")
    specs = [(0.5, 40.0), (1.0, 60.0), (0.1, 30.0), (3.0, 80.0)]
    edges = {1: [0.3], 3: [0.45], 2: [0.2, 0.4], 4: [0.25, 0.6]}
    for n in range(1, 11):
        for t in (1, 2, 3, 4):
            rp, rs = specs[(n + t) % len(specs)]
            wn = [x * (1.0 + 0.02 * n) for x in edges[t]]
            b, a = signal.ellip(n, rp, rs, wn, btype=DESIGN_TYPES[t])
            z, p, k = signal.ellip(n, rp, rs, wn, btype=DESIGN_TYPES[t], output="zpk")
            h = zpk_response(z, p, k, w)
            _, hb = signal.freqz(b, a, w)
            loss = np.max(np.abs(hb - h) / np.maximum(1.0, np.abs(h)))
            out.write("    {%d, %d, %s, %s, %s, %s, %s, %s, %s},\n"
                      % (n, t, num(rp), num(rs), col(wn), ccol(z), ccol(p), num(k),
                         num(max(1e-8, 10.0 * loss))))
    out.write("};\n\n")


def orders(out):
    out.write("const OrderCase kOrderCases[] = {\n")
    cases = [
        ([0.2], [0.3], 0.5, 40.0, "z"),
        ([0.3], [0.2], 1.0, 60.0, "z"),
        ([0.1], [0.12], 0.1, 80.0, "z"),
        ([0.7], [0.65], 0.5, 50.0, "z"),
        ([0.25, 0.45], [0.2, 0.5], 0.5, 40.0, "z"),
        ([0.3, 0.4], [0.1, 0.6], 1.0, 70.0, "z"),
        ([0.05, 0.5], [0.04, 0.52], 0.2, 45.0, "z"),
        ([1.0], [1.5], 0.5, 40.0, "s"),
        ([3.0], [2.0], 1.0, 50.0, "s"),
        ([2.0, 5.0], [1.5, 6.0], 0.5, 40.0, "s"),
    ]
    for wp, ws, rp, rs, opt in cases:
        n, _ = signal.ellipord(wp if len(wp) > 1 else wp[0], ws if len(ws) > 1 else ws[0],
                               rp, rs, analog=(opt == "s"))
        out.write('    {%s, %s, %s, %s, "%s", %d},\n'
                  % (col(wp), col(ws), num(rp), num(rs), opt, n))
    # Band-stop: scipy optimises the pass-band edges, so the reference here is the digital
    # band-stop to low-pass mapping W = sin(pi w) / (cos(pi w) - c) of the given edges, with
    # c = sin(pi (wp1 + wp2)) / (sin(pi wp1) + sin(pi wp2)), and the order from scipy's K.
    for wp, ws, rp, rs, opt in [([0.2, 0.5], [0.25, 0.45], 0.5, 40.0, "z"),
                                ([0.1, 0.6], [0.3, 0.4], 1.0, 60.0, "z"),
                                ([0.3, 0.35], [0.31, 0.34], 0.1, 30.0, "z"),
                                ([1.0, 4.0], [1.5, 3.0], 0.5, 50.0, "s")]:
        p = np.array(wp)
        q = np.array(ws)
        if opt == "s":
            p = 2.0 * np.arctan(p) / np.pi
            q = 2.0 * np.arctan(q) / np.pi
        c = np.sin(np.pi * (p[0] + p[1])) / (np.sin(np.pi * p[0]) + np.sin(np.pi * p[1]))
        stop = np.min(np.abs(np.sin(np.pi * q) / (np.cos(np.pi * q) - c)))
        pas = abs(np.sin(np.pi * p[1]) / (np.cos(np.pi * p[1]) - c))
        ratio = stop / pas if pas < stop else pas / stop
        k = 1.0 / ratio
        k1 = np.sqrt(10 ** (0.1 * rp) - 1) / np.sqrt(10 ** (0.1 * rs) - 1)
        n = int(np.ceil(special.ellipk(k * k) * special.ellipkm1(k1 * k1)
                        / (special.ellipkm1(k * k) * special.ellipk(k1 * k1))))
        out.write('    {%s, %s, %s, %s, "%s", %d},\n'
                  % (col(wp), col(ws), num(rp), num(rs), opt, n))
    out.write("};\n")


def main():
    with open(os.path.join(HERE, "ellipticfunctions_fixtures.inc"), "w") as out:
        out.write("// Generated by make_elliptic_fixtures.py; do not edit.\n")
        integrals(out)
        jacobis(out)
        degrees(out)
    with open(os.path.join(HERE, "elliptic_fixtures.inc"), "w") as out:
        out.write("// Generated by make_elliptic_fixtures.py; do not edit.\n")
        parameters(out)
        prototypes(out)
        designs(out)
        orders(out)


if __name__ == "__main__":
    main()
