#!/usr/bin/python3
"""Reference values for the artefact-editing matrix and bad-channel tests.

The fixture: an EGI session file of 10 float32 channels, 40 samples per trial and two cells of
40 and 35 trials, filled sample after sample (all channels of a sample together) by the integer
LCG of erpfixtures.h: channel c holds amplitude[c] * (2u - 1) + offset[c] + 0.3 * sample, and
every trial g with g % 7 == 3 has a spike of 80 on channel (3 g) % 10 at sample 12. The analysed
window is samples 5..14 and 20..34 (two runs, 25 samples).

numpy gives, per trial and channel over the analysed samples after removing their mean: the
largest absolute value, the standard deviation (ddof 1) and the largest step between
neighbouring analysed samples of the same run. From the float32 matrix: the channels bad over
the recording (median over trials, np.polyfit degree 2 along the azimuth, limits
(median +- std) x 1.5 of the residuals; median +- 1.5 std would also take channel 3), the
channels bad per trial (median +- 2.5 std) and the matrix after re-referencing each trial to the
mean of its good channels (1e6 for a trial with fewer than 8 good channels).

Run: /usr/bin/python3 make_erpaem_reference.py (writes erpaem_reference.inc beside this script).
"""
import math
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))

N, P, CELLS = 10, 40, (40, 35)
AMPLITUDE = [10, 10, 10, 60, 10, 10, 10, 10, 10, 25]
OFFSET = [c * 5.0 - 20.0 for c in range(N)]
WINDOW = list(range(5, 15)) + list(range(20, 35))
BAD_CHANNEL_FACTOR = 1.5
BAD_TRIAL_FACTOR = 2.5


class Lcg:
    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (1664525 * self.state + 1013904223) % 2**32
        return self.state / 2**32


def trials():
    rng = Lcg(4711)
    out = []
    for g in range(sum(CELLS)):
        x = np.zeros((N, P))
        for s in range(P):
            for c in range(N):
                x[c, s] = AMPLITUDE[c] * (2.0 * rng.next() - 1.0) + OFFSET[c] + 0.3 * s
        if g % 7 == 3:
            x[(3 * g) % N, 12] += 80.0
        out.append(x.astype(np.float32).astype(np.float64))
    return out


def azimuth():
    return np.array([2.0 * math.pi * ((3 * i) % N) / N for i in range(N)])


def parameters(x):
    """Max-abs, std and run-aware gradient of the channels (rows) of x at the window."""
    y = x[:, WINDOW]
    y = y - y.mean(axis=1, keepdims=True)
    maxabs = np.abs(y).max(axis=1)
    std = y.std(axis=1, ddof=1)
    grad = np.zeros(y.shape[0])
    for k in range(1, len(WINDOW)):
        if WINDOW[k] == WINDOW[k - 1] + 1:
            grad = np.maximum(grad, np.abs(y[:, k] - y[:, k - 1]))
    return maxabs, std, grad


def aem(data, reference=None):
    rows = N if reference is None else N + 1
    out = np.ones((3, rows, len(data)))
    for g, x in enumerate(data):
        if reference is not None:
            good = np.flatnonzero(reference[:, g] == 1)
            if len(good) == 0 or len(good) < int(0.8 * N):
                out[:, :, g] = 1e6
                continue
            ref = x[good, :].mean(axis=0)
            x = np.vstack([x - ref, ref])
        out[:, :, g] = np.stack(parameters(x))
    return out.astype(np.float32).astype(np.float64)


def bad_channels(m):
    phi = azimuth()
    order = np.argsort(phi, kind='stable')
    status = np.ones(N, dtype=int)
    margin = np.inf
    for k in range(3):
        med = np.median(m[k], axis=1)
        x, y = phi[order], med[order]
        r = y - np.polyval(np.polyfit(x, y, 2), x)
        mu, sigma = np.median(r), r.std(ddof=1)
        hi, lo = (mu + sigma) * BAD_CHANNEL_FACTOR, (mu - sigma) * BAD_CHANNEL_FACTOR
        margin = min(margin, np.min(np.abs(r - hi)), np.min(np.abs(r - lo)))
        status[order[(r > hi) | (r < lo)]] = 0
    return status, margin


def bad_trials(m):
    status = np.ones((N, m.shape[2]), dtype=int)
    margin = np.inf
    for k in range(3):
        med = np.median(m[k], axis=1, keepdims=True)
        sd = m[k].std(axis=1, ddof=1, keepdims=True)
        hi, lo = med + BAD_TRIAL_FACTOR * sd, med - BAD_TRIAL_FACTOR * sd
        margin = min(margin, np.min(np.abs(m[k] - hi)), np.min(np.abs(m[k] - lo)))
        status[(m[k] > hi) | (m[k] < lo)] = 0
    return status, margin


def c_array(kind, name, values, per_line=6):
    vals = [repr(float(v)) if kind == 'double' else str(int(v)) for v in values]
    lines = [f'const {kind} {name}[] = {{']
    for i in range(0, len(vals), per_line):
        lines.append('    ' + ', '.join(vals[i:i + per_line]) + ',')
    lines.append('};')
    return '\n'.join(lines) + '\n'


def main():
    data = trials()
    first = aem(data)
    channels, channel_margin = bad_channels(first)
    per_trial, trial_margin = bad_trials(first)
    reference = per_trial.copy()
    reference[channels != 1, :] = 0
    second = aem(data, reference)
    assert channel_margin > 1e-3 and trial_margin > 1e-3, (channel_margin, trial_margin)
    assert channels.sum() < N and per_trial.sum() < per_trial.size
    marked = int((second[0, 0, :] == 1e6).sum())
    assert 0 < marked < len(data), marked
    out = ['// Made by make_erpaem_reference.py; do not edit.\n',
           f'// {N - channels.sum()} bad channels, {per_trial.size - per_trial.sum()} bad entries, '
           f'{marked} trials without enough good channels.\n',
           # Column order: all channels of trial 1, then trial 2, ...
           c_array('double', 'kAemFirst', np.concatenate([first[k].T.ravel() for k in range(3)])),
           c_array('int', 'kAemBadChannels', channels),
           c_array('int', 'kAemBadTrials', per_trial.T.ravel(), per_line=20),
           c_array('double', 'kAemSecond',
                   np.concatenate([second[k].T.ravel() for k in range(3)]))]
    with open(os.path.join(HERE, 'erpaem_reference.inc'), 'w') as f:
        f.write(''.join(out))


if __name__ == '__main__':
    main()
