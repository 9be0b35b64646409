#!/usr/bin/python3
"""Times numpy replicas of the artefact editing dialog's recompute and approximation error on the
matrices that `bench_aemdialog --write DIR` leaves (257 channels x 1000 trials; one thread).

Usage: aemcriteria_numpy_timing.py DIR

The recompute replica is vectorised as a numpy user would write it: the trials below every level
as one channels x levels x trials mask, their counts, sums and sums of squares by einsum, the
scores, best levels, channel values (spline weighting on) and thresholds. The approximation
replica rates every trial with numpy.linalg.solve on the good channels' regularised spline matrix
and the product of the interpolation, as the dialog states the computation.
"""
import os
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
import math
import sys
import time

import numpy as np

N, M, LEVELS = 257, 1000, 100


def load(folder, name, rows, cols):
    return np.fromfile(os.path.join(folder, name), dtype="<f8").reshape((cols, rows)).T


def round_half_up(x):
    f = math.floor(x)
    return f + 1 if x - f >= 0.5 else f


def recompute(p, g, block, lower, exponent=0.25, factor=3.0):
    b = p[block * N:(block + 1) * N]
    low = round_half_up(100.0 * b.min()) / 100.0
    high = 4.0 * np.median(np.median(np.where(b > 999999.0, 0.0, b), axis=0))
    levels = np.linspace(high, low, LEVELS) if lower else np.linspace(low, high, LEVELS)
    chmed = np.median(b, axis=1)
    mask = b[:, None, :] > levels[None, :, None] if lower else b[:, None, :] < levels[None, :, None]
    k = mask.sum(axis=2)
    s1 = np.einsum("clt,ct->cl", mask, b)
    s2 = np.einsum("clt,ct->cl", mask, b * b)
    with np.errstate(divide="ignore", invalid="ignore"):
        sd = np.sqrt((s2 - s1 * s1 / k) / (k - 1))
        score = np.sqrt(k) / sd ** exponent
    active = levels[None, :] < chmed[:, None] if lower else levels[None, :] > chmed[:, None]
    active = np.maximum.accumulate(active, axis=1)
    score[~np.isfinite(score) | ~active] = 0.0
    best = score.max(axis=1)
    level = score.argmax(axis=1)
    scored = np.flatnonzero(best != 0.0)
    w = g[np.ix_(scored, scored)]
    w = w - w.min()
    w = w / w.max()
    d = np.abs(best[scored][:, None] - best[scored][None, :])
    cv = np.zeros(N)
    cv[scored] = (d * w).sum(axis=0) / w.sum(axis=0)
    med = np.median(cv[scored])
    sd_cv = np.std(cv[scored], ddof=1)
    thr = med + factor * sd_cv
    tt = cv.copy()
    tt[scored] = levels[level[scored]] + (-low if lower else low)
    tt[cv > thr] = 0.0
    return cv, tt, thr


def approximation(weights, g, lam=0.02):
    n, trials = weights.shape
    f = math.floor(2 * n / 3.0)
    t = g.T
    r = g + lam * g[0, 0] * np.eye(n)
    norm_t = np.linalg.norm(t)
    e = np.zeros(trials)
    for j in range(trials):
        good = np.flatnonzero(weights[:, j] == 1.0)
        if f <= good.size < n:
            a = t[good, :]
            m = a.mean(axis=0)
            x = np.linalg.solve(r[np.ix_(good, good)], a - m)
            p = (x.T @ a).T + m
            e[j] = np.linalg.norm(p - t) / norm_t
    e[weights.sum(axis=0) < f] = 1e10
    return e


def best_of(runs, work):
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        work()
        times.append(time.perf_counter() - start)
    times.sort()
    return times[len(times) // 2]


def main():
    folder = sys.argv[1]
    p = load(folder, "parameters.f64", 4 * N, M)
    g = load(folder, "spline.f64", N, N)
    weights = load(folder, "weights.f64", N, M)
    one = best_of(5, lambda: recompute(p, g, 1, False))
    five = best_of(3, lambda: [recompute(p, g, b, lower) for b, lower in
                               ((0, False), (1, False), (1, True), (2, False), (3, False))])
    print("numpy recompute, one criterion (Maximum Std, spline weighting): %.3f ms" % (one * 1e3))
    print("numpy recompute, five criteria: %.3f ms" % (five * 1e3))
    approx = best_of(3, lambda: approximation(weights, g))
    print("numpy approximation error (numpy.linalg.solve): %.4f s" % approx)


if __name__ == "__main__":
    main()
