#!/usr/bin/python3
"""Writes aemcriteria_reference.inc: the criterion results of the artefact editing dialog for a
parameter matrix of 8 channels x 20 trials, computed here straight from the rules with numpy
(every level's trials selected and their deviation taken anew), for the criteria test. Run with
Debian's python3 (numpy); the output lands beside this script. The file is committed: re-run
only when changing the cases.

The four blocks (maximum absolute value, standard deviation, gradient, flat parameter) are
float32 values as the AEM file holds them; the spline matrix is a symmetric series over the
cosines of eight sensors on a cap.
"""

import math
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../support"))
from fixturewriter import col
from fixturewriter import num
from fixturewriter import wrapped_array
from fixturewriter import write

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from aemreference import slider_scale
from aemreference import spline

N, M, LEVELS = 8, 20, 100
LARGEST = sys.float_info.max
CRITERIA = ["Absolute", "MaxStd", "MinStd", "Gradient", "Flat"]
BLOCK = {"Absolute": 0, "MaxStd": 1, "MinStd": 1, "Gradient": 2, "Flat": 3}


def parameters():
    rng = np.random.default_rng(98)
    p = np.zeros((4 * N, M))
    scale = np.array([1.0, 1.2, 0.9, 1.1, 1.0, 0.8, 1.3, 1.0])
    for b in range(4):
        block = rng.lognormal(0.0, 0.35, (N, M)) * scale[:, None] * (10.0 + 5.0 * b)
        if b == 3:
            block = rng.uniform(0.0, 1.0, (N, M))
            block[4, :6] = 0.0  # flat stretches of channel 5
        # Channel 6 far above the rest: its median is beyond every level (unscored).
        block[5] *= 12.0
        # Channel 3 with a few large artefacts, channel 7 nearly constant.
        block[2, [3, 9, 15]] *= 6.0
        block[6] = block[6].mean() + 0.01 * (block[6] - block[6].mean())
        p[b * N:(b + 1) * N] = block
    return p.astype(np.float32).astype(np.float64)


def round_half_up(x):
    f = math.floor(x)
    return f + 1 if x - f >= 0.5 else f


def criterion(p, g, name, exponent, factor, weighting):
    lower = name == "MinStd"
    b = p[BLOCK[name] * N:(BLOCK[name] + 1) * N]
    low = round_half_up(100.0 * b.min()) / 100.0
    r = np.where(b > 999999.0, 0.0, b)
    high = 4.0 * np.median(np.median(r, axis=0))
    start, stop = (high, low) if lower else (low, high)
    levels = [start + (i * (stop - start)) / 99 for i in range(LEVELS)]
    scores = np.zeros((N, LEVELS))
    for c in range(N):
        med = np.median(b[c])
        first = next((i for i, v in enumerate(levels) if (v < med if lower else v > med)), None)
        if first is None:
            continue
        for i in range(first, LEVELS):
            v = levels[i]
            chosen = b[c][b[c] > v] if lower else b[c][b[c] < v]
            k = chosen.size
            sd = np.std(chosen, ddof=1) if k >= 2 else math.nan
            with np.errstate(divide="ignore", invalid="ignore"):
                s = math.sqrt(k) / sd ** exponent if k >= 2 else math.nan
            scores[c, i] = s if math.isfinite(s) else 0.0
    best = scores.max(axis=1)
    level = scores.argmax(axis=1)
    scored = [c for c in range(N) if best[c] != 0.0]
    cv = np.zeros(N)
    if weighting:
        w = g[np.ix_(scored, scored)]
        w = w - w.min()
        w = w / w.max()
    else:
        w = np.ones((N, N))
    for k, c in enumerate(scored):
        d = np.array([abs(best[c] - best[s]) for s in scored])
        cv[c] = (d * w[: len(scored), k]).sum() / w[:, k].sum()
    vals = cv[scored]
    med = np.median(vals) if len(vals) else math.nan
    sd = np.std(vals, ddof=1) if len(vals) >= 2 else math.nan
    thr = med + factor * sd
    good = [c for c in range(N) if cv[c] <= thr]
    min_pen = min((cv[c] for c in good), default=LARGEST)
    max_good = max((cv[c] for c in good), default=-LARGEST)
    if lower:
        max_pen = med + sd * (1 + factor) if min_pen > med - factor * sd else max_good
    else:
        max_pen = med + sd * (1 + factor) if thr > max_good else max_good
    tt = cv.copy()
    for c in scored:
        tt[c] = levels[level[c]] - low if lower else levels[level[c]] + low
    tt[cv > thr] = 0.0
    scale = slider_scale(med)
    a, z = scale * min_pen, scale * max_pen
    if math.isfinite(a) and math.isfinite(z) and a <= z:
        slider = [math.trunc(a), math.trunc(z), math.trunc((z - a) / 100), math.trunc((z - a) / 10),
                  min(max(math.trunc(scale * thr), math.trunc(a)), math.trunc(z))]
    else:
        slider = [0, 0, 0, 0, 0]
    return (low, high, len(scored), med, sd, thr, min_pen, max_pen, scale, slider, cv, tt)


def main():
    p = parameters()
    g = spline(N)
    rows = []
    for name in CRITERIA:
        for weighting in (False, True):
            for exponent, factor in ((0.25, 3.0), (0.5, 1.0)):
                low, high, count, med, sd, thr, mn, mx, scale, slider, cv, tt = criterion(
                    p, g, name, exponent, factor, weighting)
                rows.append(
                    "    {Criterion::%s, %s, %s, %s, %s, %s, %d, %s, %s, %s, %s, %s, %s,\n"
                    "     {%s},\n     %s,\n     %s},\n"
                    % (name, "true" if weighting else "false", num(exponent), num(factor),
                       num(low), num(high), count, num(med), num(sd), num(thr), num(mn), num(mx),
                       num(scale), ", ".join(str(v) for v in slider), col(cv), col(tt)))
    text = wrapped_array("kCriteriaParameters", p, "The parameter matrix, 4 blocks of 8 channels x 20 trials")
    text += wrapped_array("kCriteriaSpline", g, "The spline matrix")
    text += ("// {criterion, spline weighting, exponent, factor, lowEnd, highEnd, scored, median,\n"
             "//  deviation, threshold, minPen, maxPen, slider scale, {slider minimum, maximum,\n"
             "//  single step, page step, value}, channel values, trial thresholds}\n"
             "const CriteriaCase kCriteriaCases[] = {\n" + "".join(rows) + "};\n")
    write(os.path.join(os.path.dirname(os.path.abspath(__file__)), "aemcriteria_reference.inc"),
          "// Generated by make_aemcriteria_reference.py (numpy); do not edit by hand.\n", text)


if __name__ == "__main__":
    main()
