#!/usr/bin/python3
"""Writes iir_reference.inc: reference IIR designs and conversions for iir tests.

Run with Debian's /usr/bin/python3 (numpy, scipy 1.10): /usr/bin/python3 make_iir_reference.py
Butterworth designs, tf2zpk/zpk2tf and state-space zeros come from scipy.signal. scipy's buttord
places the natural frequency on the pass-band edge and searches band-stop edges, whereas our
estimate puts it on the stop-band edge; the script therefore records scipy's order for the three
band types where both agree, and computes the natural frequencies (and the band-stop order)
from the closed-form estimate with numpy. When GNU Octave with the signal package is installed,
its butter() must agree with scipy's designs to 1e-12 (relative to each column's largest
coefficient) before anything is written.
"""
import os
import sys
import subprocess
import warnings

import numpy as np
from scipy import signal

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../support"))
from fixturewriter import ccol as cvec
from fixturewriter import col as vec
from fixturewriter import num as fmt

warnings.simplefilter("ignore", signal.BadCoefficients)

DESIGN_TYPE = {1: "lowpass", 2: "bandpass", 3: "highpass", 4: "bandstop"}


OCTAVE_TYPE = {1: "low", 2: "bandpass", 3: "high", 4: "stop"}


def check_against_octave(designs):
    if not os.path.exists("/usr/bin/octave"):
        return
    script = "pkg load signal;\n"
    for n, t, wn, _, _ in designs:
        w = "[%s]" % " ".join(repr(x) for x in wn)
        script += "[b,a]=butter(%d,%s,'%s'); disp(num2str([b a],17));\n" % (n, w, OCTAVE_TYPE[t])
    lines = subprocess.run(["/usr/bin/octave", "--no-gui", "--quiet", "--eval", script],
                           capture_output=True, text=True, check=False).stdout.strip().splitlines()
    assert len(lines) == len(designs), "octave produced %d designs" % len(lines)
    for (n, t, wn, b, a), line in zip(designs, lines):
        v = np.array([float(x) for x in line.split()])
        m = len(v) // 2
        for mine, theirs in ((v[:m], b), (v[m:], a)):
            err = np.max(np.abs(mine - theirs)) / np.max(np.abs(theirs))
            assert err < 1e-12, (n, t, wn, err)


def butter_cases():
    cases = []
    for n in range(1, 13):
        for t in (1, 2, 3, 4):
            cases.append((n, t, [0.3] if t in (1, 3) else [0.2, 0.45]))
    for n in (3, 8):
        cases += [(n, 1, [0.05]), (n, 3, [0.85]), (n, 2, [0.1, 0.15]), (n, 4, [0.6, 0.9])]
    designs = []
    for n, t, wn in cases:
        b, a = signal.butter(n, wn if len(wn) == 2 else wn[0], btype=DESIGN_TYPE[t])
        designs.append((n, t, wn, b, a))
    check_against_octave(designs)
    return ["{%d, %d, %s, %s, %s}" % (n, t, vec(wn), vec(b), vec(a)) for n, t, wn, b, a in designs]


def closed_form_order(wp, ws, rp, rs):
    wp = np.atleast_1d(np.asarray(wp, float))
    ws = np.atleast_1d(np.asarray(ws, float))
    WP = np.tan(np.pi * wp / 2)
    WS = np.tan(np.pi * ws / 2)
    cls = 2 * len(wp) - 1 + (0 if wp[0] < ws[0] else 1)
    if cls == 1:
        WA = WS / WP
    elif cls == 2:
        WA = WP / WS
    elif cls == 3:
        WA = WS * (WP[0] - WP[1]) / (WS**2 - WP[0] * WP[1])
    else:
        WA = (WS**2 - WP[0] * WP[1]) / (WS * (WP[0] - WP[1]))
    R = np.min(np.abs(WA))
    gs = 10 ** (0.1 * abs(rs)) - 1
    gp = 10 ** (0.1 * abs(rp)) - 1
    order = int(np.ceil(np.log10(gs / gp) / (2 * np.log10(R))))
    W0 = R / gs ** (1 / (2 * abs(order)))
    if cls == 1:
        WN = np.array([W0 * WP[0]])
    elif cls == 2:
        WN = np.array([WP[0] / W0])
    elif cls == 3:
        d = WP[1] - WP[0]
        s = np.sqrt(d**2 + 4 * W0**2 * WP[0] * WP[1])
        WN = np.sort(np.abs([(d + s) / (2 * W0), (d - s) / (2 * W0)]))
    else:
        d = WP[1] - WP[0]
        s = np.sqrt(W0**2 / 4 * d**2 + WP[0] * WP[1])
        WN = np.sort(np.abs([W0 * d / 2 + s, -W0 * d / 2 + s]))
    return cls, order, 2 * np.arctan(WN) / np.pi


def buttord_cases():
    specs = [
        ([0.2], [0.3], 3, 40), ([0.3], [0.2], 3, 40), ([0.1], [0.15], 1, 60),
        ([0.6], [0.4], 0.5, 30), ([0.05], [0.5], 2, 20), ([0.9], [0.85], 1, 50),
        ([0.2, 0.4], [0.1, 0.5], 3, 40), ([0.3, 0.35], [0.25, 0.45], 1, 45),
        ([0.1, 0.5], [0.2, 0.4], 3, 40), ([0.1, 0.8], [0.3, 0.5], 0.5, 60),
    ]
    out = []
    for wp, ws, rp, rs in specs:
        cls, order, wn = closed_form_order(wp, ws, rp, rs)
        if cls != 3:
            n_scipy, _ = signal.buttord(wp if len(wp) == 2 else wp[0],
                                        ws if len(ws) == 2 else ws[0], rp, rs)
            assert n_scipy == order, (wp, ws, n_scipy, order)
        out.append("{%s, %s, %s, %s, %d, %d, %s}" % (vec(wp), vec(ws), fmt(rp), fmt(rs), cls,
                                                     order, vec(wn)))
    return out


def state_space_cases(rng):
    out = []
    for n in range(1, 7):
        for _ in range(2):
            A = rng.standard_normal((n, n))
            A -= (np.max(np.linalg.eigvals(A).real) + 0.5) * np.eye(n)
            B = rng.standard_normal(n)
            C = rng.standard_normal(n)
            D = rng.choice([-1, 1]) * rng.uniform(0.3, 2.0)
            z, _, k = signal.ss2zpk(A, B[:, None], C[None, :], np.array([[D]]))
            out.append("{%d, %s, %s, %s, %s, %s, %s}" % (
                n, vec(A.flatten(order="F")), vec(B), vec(C), fmt(D), cvec(z), fmt(k)))
    return out


def tf2zpk_cases(rng):
    out = []
    for nb, na in [(3, 3), (4, 4), (5, 5), (2, 4), (6, 6)]:
        b = rng.standard_normal(nb)
        a = rng.standard_normal(na)
        a[0] = rng.uniform(0.5, 2.0)
        for lead_zeros in (0, 1, 2):
            bz = np.concatenate([np.zeros(lead_zeros), b])
            if len(bz) > len(a) and lead_zeros == 0:
                continue
            z, p, k = signal.tf2zpk(bz, a)
            out.append("{%s, %s, %s, %s, %s}" % (vec(bz), vec(a), cvec(z), cvec(p), fmt(k)))
    return out


def zpk2tf_cases(rng):
    out = []
    for nz, npair, nreal in [(0, 1, 1), (1, 1, 0), (2, 2, 1), (3, 2, 2), (4, 3, 0)]:
        zr = rng.uniform(-1.5, 1.5, nz)
        pc = 0.9 * rng.uniform(0.1, 1, npair) * np.exp(1j * rng.uniform(0.1, 3.0, npair))
        p = np.concatenate([np.ravel(np.column_stack([pc, np.conj(pc)])),
                            rng.uniform(-0.9, 0.9, nreal)])
        k = rng.uniform(0.1, 3.0)
        b, a = signal.zpk2tf(zr, p, k)
        b = np.concatenate([np.zeros(len(a) - len(b)), b])
        out.append("{%s, %s, %s, %s, %s}" % (cvec(zr), cvec(p), fmt(k), vec(b), vec(a)))
    return out


def main():
    rng = np.random.default_rng(20261216)
    parts = [
        ("kButterDesigns", "ButterDesign", butter_cases()),
        ("kButterOrders", "ButterOrderCase", buttord_cases()),
        ("kStateSpaceZeros", "StateSpaceZeros", state_space_cases(rng)),
        ("kTfToZpk", "TfToZpk", tf2zpk_cases(rng)),
        ("kZpkToTf", "ZpkToTf", zpk2tf_cases(rng)),
    ]
    with open("iir_reference.inc", "w") as f:
        f.write("// Generated by make_iir_reference.py (scipy %s); do not edit.\n" % (
            __import__("scipy").__version__))
        for name, type_name, rows in parts:
            f.write("const %s %s[] = {\n" % (type_name, name))
            for r in rows:
                f.write("    %s,\n" % r)
            f.write("};\n")


if __name__ == "__main__":
    main()
