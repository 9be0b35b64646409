#!/usr/bin/python3
"""Reference values for the epoch-extraction and ocular-correction tests.

erpepochs_reference.inc: a 3-channel 250 Hz recording filtered with scipy (Butterworth low-pass
30 Hz, order 4, forward-backward), stored as float32 bit patterns, its event positions and the
numpy slices data[:, p - 25 : p + 51] of the kept events (the epochs the session file must hold).

ocular_reference.inc: statsmodels OLS of every brain channel of the synthetic ocular recording
(the same generator as erpfixtures.h: integer LCG and polynomial waveforms, so both sides build
identical float32 data) on intercept, VEOG, HEOG and REOG over all epochs, each predictor
mean-free per epoch: coefficient, standard error, t and p.

Run: /usr/bin/python3 make_erp_references.py (writes both files beside this script).
"""
import os

import numpy as np
import scipy.signal as sig
import statsmodels.api as sm

HERE = os.path.dirname(os.path.abspath(__file__))


class Lcg:
    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (1664525 * self.state + 1013904223) % 2**32
        return self.state / 2**32


def bits(values):
    return np.asarray(values, dtype='>f4').astype(np.float32).view(np.uint32)


def c_array(kind, name, values, per_line=8):
    lines = [f'const {kind} {name}[] = {{']
    vals = list(values)
    for i in range(0, len(vals), per_line):
        lines.append('    ' + ', '.join(vals[i:i + per_line]) + ',')
    lines.append('};')
    return '\n'.join(lines) + '\n'


# --- epochs -------------------------------------------------------------------------------
def epochs_reference():
    rate, channels, samples = 250, 3, 1500
    rng = Lcg(12345)
    raw = np.array([[rng.next() * 200.0 - 100.0 for _ in range(samples)] for _ in range(channels)])
    b, a = sig.butter(4, 30.0 / (rate / 2.0))
    filtered = sig.filtfilt(b, a, raw, axis=1).astype(np.float32)
    pre, post = 25, 50
    # Sample positions of the events; the first is too early (t - 4 ms x 25 = 0), the last too
    # late (p + post = S), the rest are kept.
    events = [25, 26, 300, 512, 777, 1000, 1448, 1449, 1450]
    kept = [p for p in events if p * 4 - 4 * pre > 0 and p + post < samples]
    slices = np.stack([filtered[:, p - pre:p + post + 1] for p in kept])
    out = ['// Made by make_erp_references.py; do not edit.\n',
           f'constexpr int kEpochRate = {rate};\n',
           f'constexpr int kEpochChannels = {channels};\n',
           f'constexpr int kEpochSamples = {samples};\n',
           f'constexpr int kEpochPre = {pre};\n',
           f'constexpr int kEpochPost = {post};\n',
           c_array('int', 'kEpochEvents', [str(p) for p in events], 12),
           c_array('int', 'kEpochKept', [str(p) for p in kept], 12),
           c_array('uint32_t', 'kEpochFiltered', [f'0x{v:08x}u' for v in bits(filtered).ravel()]),
           c_array('uint32_t', 'kEpochSlices', [f'0x{v:08x}u' for v in bits(slices).ravel()])]
    with open(os.path.join(HERE, 'erpepochs_reference.inc'), 'w') as f:
        f.write(''.join(out))


# --- ocular -------------------------------------------------------------------------------
RATE = 250
SAMPLES = 12000
PRE, POST = 25, 100
TRIALS = [200 + 300 * k for k in range(24)]
SACCADE_V = [7400 + 300 * j for j in range(4)]
SACCADE_H = [8600 + 300 * j for j in range(4)]
BLINKS = [9800 + 300 * j for j in range(4)]
# Propagation of VEOG, HEOG and REOG into the three brain channels.
PROPAGATION = [(0.20, 0.05, 0.10), (0.10, -0.08, 0.30), (-0.05, 0.12, 0.20)]


def bump(u):
    return 4.0 * u * (1.0 - u)


def wave(u):
    return 10.0 * u * (1.0 - u) * (2.0 * u - 1.0)


def sharp(u):
    return 16.0 * u * u * (1.0 - u) * (1.0 - u)


def ocular_recording():
    """Channels Fz, Cz, Pz (brain), VT, VB (above and below the eye), HL, HR (left and right)."""
    rng = Lcg(2026)
    v = np.zeros(SAMPLES)
    h = np.zeros(SAMPLES)
    r = np.zeros(SAMPLES)
    window = PRE + POST

    def add(target, p, amplitude, shape):
        for i in range(window):
            target[p - PRE + i] += amplitude * shape(i / window)

    for p in TRIALS:
        add(v, p, 100.0 * rng.next() - 50.0, wave)
        add(h, p, 100.0 * rng.next() - 50.0, bump)
        add(r, p, 100.0 * rng.next() - 50.0, sharp)
    for p in SACCADE_V:
        add(v, p, 80.0, wave)
    for p in SACCADE_H:
        add(h, p, 60.0, bump)
    for p in BLINKS:
        add(r, p, 100.0, sharp)
        add(v, p, 40.0, sharp)
    noise = np.array([[rng.next() * 4.0 - 2.0 for _ in range(SAMPLES)] for _ in range(7)])
    data = np.zeros((7, SAMPLES))
    for c, (a, b, g) in enumerate(PROPAGATION):
        data[c] = noise[c] + a * v + b * h + g * r
    data[3] = noise[3] + 0.5 * v + r
    data[4] = noise[4] - 0.5 * v + r
    data[5] = noise[5] + 0.5 * h + r
    data[6] = noise[6] - 0.5 * h + r
    return data.astype(np.float32)


def ocular_reference():
    data = ocular_recording().astype(np.float64)
    ys, xs = [], []
    for p in TRIALS:
        e = data[:, p - PRE:p + POST + 1]
        V = e[3] - e[4]
        H = e[5] - e[6]
        R = (e[3] + e[4] + e[5] + e[6]) / 4.0
        xs.append(np.column_stack([np.ones(e.shape[1]), V - V.mean(), H - H.mean(), R - R.mean()]))
        ys.append(e)
    X = np.vstack(xs)
    Y = np.hstack(ys)
    rows = []
    for c in range(3):
        fit = sm.OLS(Y[c], X).fit()
        for k in range(4):
            rows.append((fit.params[k], fit.bse[k], fit.tvalues[k], fit.pvalues[k]))
    out = ['// Made by make_erp_references.py; do not edit.\n',
           '// Per brain channel (Fz, Cz, Pz) and component (intercept, VEOG, HEOG, REOG):\n',
           '// coefficient, standard error, t, p of statsmodels OLS on all epochs.\n',
           c_array('double', 'kOcularOls',
                   [repr(float(x)) for row in rows for x in row], 4)]
    with open(os.path.join(HERE, 'ocular_reference.inc'), 'w') as f:
        f.write(''.join(out))


if __name__ == '__main__':
    epochs_reference()
    ocular_reference()
