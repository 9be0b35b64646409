#!/usr/bin/python3
"""Reference values for the EDA line-search tests, computed with numpy.

Each case searches from x = (0, 0) along a direction d with step sizes h; the objective at a
point c is |t - m| ** p, where t = c[0] / s[0] is the point's factor along s = d / |d| * h. The
search tries the factors 1, 2, 4, 8, 16 while the error falls, fits a least-squares parabola
(numpy.polyfit) to the errors over the factors so far, samples it on the running-sum grid
0, 0.1, 0.2, ... up to the failing factor, and tries the lowest sample; when that is no better
than the best trial, the best trial is taken again.

Writes edaoptimize_reference.inc beside this script: per case m, p, d, h, then the grid's length
and lowest sample (kNaN when no parabola is fitted), the factor and error of the returned point,
and its whole step.
"""
import os

import numpy as np

cases = [
    # m, p, d, h
    (1.3, 1.5, (1.0, 0.0), (0.5, 1.0)),    # the decline ends at factor 2
    (3.0, 3.0, (3.0, 4.0), (0.3, 2.0)),    # ... at factor 4, by an error equal to the last
    (5.2, 1.5, (3.0, 4.0), (0.3, 2.0)),    # ... at factor 8
    (11.7, 1.2, (1.0, 0.0), (0.3, 20.0)),  # ... at factor 16
    (2.0, 0.5, (1.0, 0.0), (0.5, 1.0)),    # a sharp minimum at a trial: the trial is taken again
    (30.0, 1.0, (0.0, -2.0), (0.3, 2.0)),  # every trial lowers the error: factor 16, no parabola
]


def objective(c, s, m, p):
    t = c[0] / s[0] if s[0] != 0.0 else c[1] / s[1]
    return abs(t - m) ** p


rows = []
for m, p, d, h in cases:
    d = np.array(d)
    h = np.array(h)
    s = d / np.linalg.norm(d) * h
    factors = [0.0]
    errors = [objective(np.zeros(2), s, m, p)]
    grid_len, t_low, out_factor, out_error, out_step = 0, float("nan"), None, None, None
    for trial in range(1, 6):
        f = 2.0 ** (trial - 1)
        factors.append(f)
        e = objective(f * s, s, m, p)
        errors.append(e)
        if not e >= errors[-2]:
            continue
        assert trial > 1, "the first trial must lower the error"
        coef = np.polyfit(factors, errors, 2)
        grid = []
        g = 0.0
        while g <= f:
            grid.append(g)
            g += 0.1
        values = np.polyval(coef, grid)
        k = int(np.argmin(values))
        second = np.partition(values, 1)[1]
        assert second - values[k] > 1e-9, "the grid's minimum must be clear"
        grid_len, t_low = len(grid), grid[k]
        e_low = objective(t_low * s, s, m, p)
        assert abs(e_low - errors[-2]) > 1e-9, "the comparison must be clear"
        if e_low < errors[-2]:
            out_factor, out_error, out_step = t_low, e_low, int(t_low)
        else:
            out_factor = factors[-2]
            out_error = objective(out_factor * s, s, m, p)
            out_step = int(out_factor)
        break
    else:
        out_factor, out_error, out_step = 16.0, errors[-1], 16
    rows.append((m, p, d, h, grid_len, t_low, out_factor, out_error, out_step))


def num(v):
    return "kNaN" if np.isnan(v) else repr(float(v))


lines = ["// Made by make_edaoptimize_reference.py (numpy " + np.__version__ + "); do not edit.",
         "// m, p, {d}, {h}, grid length, lowest grid sample, returned factor, its error, step"]
for m, p, d, h, n, t, f, e, st in rows:
    lines.append("{%s, %s, {%s, %s}, {%s, %s}, %d, %s, %s, %s, %d}," % (
        num(m), num(p), num(d[0]), num(d[1]), num(h[0]), num(h[1]), n, num(t), num(f), num(e),
        st))
path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "edaoptimize_reference.inc")
with open(path, "w") as out:
    out.write("\n".join(lines) + "\n")
