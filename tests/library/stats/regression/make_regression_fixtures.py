#!/usr/bin/python3
"""Writes regression_fixtures.inc: ordinary least-squares statistics from statsmodels (params,
bse, tvalues, pvalues), backward elimination driven by statsmodels fits, and covariance and
correlation matrices from numpy, for the regression tests. Run with Debian's python3; the output
lands beside this script. Re-run only when adding cases: the file is committed.
"""

import os
import sys

import numpy as np
import statsmodels
import statsmodels.api as sm

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../support"))
from fixturewriter import column_major as values

HERE = os.path.dirname(os.path.abspath(__file__))
rng = np.random.default_rng(7105)


def design(X):
    X = np.asarray(X, dtype=float)
    if X.shape[1] > 0 and np.all(X[:, 0] == 1.0):
        return X
    return np.column_stack([np.ones(X.shape[0]), X])


def ols_stats(X, y):
    res = sm.OLS(y, design(X)).fit()
    return np.column_stack([res.params, res.bse, res.tvalues, res.pvalues,
                            np.ones(len(res.params))])


def hierarchical(X, y, alpha):
    """Backward elimination: refit on the predictors with p <= alpha, at most four times, until
    all or none are kept or the refit would repeat the latest fit. Rows are identified by X's
    columns; every refit has a constant term, which is row 0."""
    own = np.all(X[:, 0] == 1.0)
    stats = ols_stats(X, y)
    latest = stats.copy()
    preds = list(range(X.shape[1])) if own else [-1] + list(range(X.shape[1]))
    for _ in range(4):
        sig = [r for r in range(latest.shape[0]) if latest[r, 3] <= alpha]
        if len(sig) == 0 or len(sig) == latest.shape[0]:
            break
        kept = sorted(preds[r] for r in sig if preds[r] >= 0)
        if kept == [c for c in preds if c >= 0]:
            break  # the refit would repeat the latest fit
        xs = X[:, kept]
        refit = ols_stats(xs, y)
        rp = kept if (len(kept) > 0 and np.all(xs[:, 0] == 1.0)) else [-1] + kept
        for r, pr in enumerate(rp):
            row = 0 if pr < 0 else pr + (0 if own else 1)
            stats[row, 0:4] = refit[r, 0:4]
            stats[row, 4] += 1
        latest, preds = refit, rp
    return stats


def fit_case(name, X, Y, stats_list):
    rows = []
    for s in stats_list:
        rows.append("{%s}" % values(s))
    return '    {"%s", %d, %d, {%s}, %d, {%s}, {%s}},\n' % (
        name, X.shape[0], X.shape[1], values(X), Y.shape[1], values(Y), ", ".join(rows))


fits = []
hier = []

# Predictors without a constant column: one is put in front.
n = 30
X = rng.standard_normal((n, 3))
y = 1.0 + 2.0 * X[:, 0] - 0.5 * X[:, 1] + 0.0 * X[:, 2] + 0.3 * rng.standard_normal(n)
Y = y.reshape(-1, 1)
fits.append(fit_case("constant added", X, Y, [ols_stats(X, y)]))

# The caller's own constant column and two responses solved together.
n = 25
X = np.column_stack([np.ones(n), rng.standard_normal((n, 2)) * [1.0, 40.0]])
Y = np.column_stack([
    3.0 + 0.8 * X[:, 1] + 0.01 * X[:, 2] + 0.5 * rng.standard_normal(n),
    -1.0 + 0.05 * X[:, 2] + 2.0 * rng.standard_normal(n)])
fits.append(fit_case("own constant, two responses", X, Y, [ols_stats(X, Y[:, j])
                                                           for j in range(2)]))

# Few degrees of freedom: p values far from 0 and 1.
n = 6
X = rng.standard_normal((n, 2))
y = 0.5 * X[:, 0] + rng.standard_normal(n)
fits.append(fit_case("four degrees of freedom", X, y.reshape(-1, 1), [ols_stats(X, y)]))

# Backward elimination at 0.05: EOG-like design with a constant column; the first response
# depends on two of four predictors, the second on none (the constant also drops out), the
# third on all, the fourth on one predictor and not on the constant.
n = 40
X = np.column_stack([np.ones(n), rng.standard_normal((n, 4))])
Y = np.column_stack([
    2.0 + 1.5 * X[:, 1] - 0.7 * X[:, 3] + 0.4 * rng.standard_normal(n),
    0.02 + 0.01 * X[:, 2] + rng.standard_normal(n),
    5.0 + X[:, 1] + X[:, 2] - X[:, 3] + 2.0 * X[:, 4] + 0.1 * rng.standard_normal(n),
    1.0 * X[:, 2] + 0.3 * rng.standard_normal(n)])
hier.append(fit_case("own constant", X, Y, [hierarchical(X, Y[:, j], 0.05) for j in range(4)]))

# Two refits: the first sample of weak effects whose elimination takes a second step.
search = np.random.default_rng(71051)
for _ in range(500):
    y = 0.35 * X[:, 1] + 0.3 * X[:, 3] + search.standard_normal(n)
    if hierarchical(X, y, 0.05)[:, 4].max() >= 3:
        break
Y = y.reshape(-1, 1)
hier.append(fit_case("own constant, two refits", X, Y, [hierarchical(X, y, 0.05)]))

# Without a constant column: the added constant is row 0 of every refit.
n = 35
X = rng.standard_normal((n, 3))
Y = np.column_stack([0.1 + 1.2 * X[:, 2] + 0.5 * rng.standard_normal(n),
                     4.0 + 0.9 * X[:, 0] + 0.5 * rng.standard_normal(n)])
hier.append(fit_case("constant added", X, Y, [hierarchical(X, Y[:, j], 0.05) for j in range(2)]))

# Covariance and correlation of the columns.
cov = []
for name, A in [("3 variables", rng.standard_normal((12, 3)) * [1.0, 10.0, 0.01] + [5, -3, 0]),
                ("correlated pair", np.column_stack([np.arange(8.0), np.arange(8.0) ** 1.5])),
                ("wide", rng.standard_normal((4, 6)))]:
    cov.append('    {"%s", %d, %d, {%s}, {%s}, {%s}},\n' % (
        name, A.shape[0], A.shape[1], values(A), values(np.cov(A, rowvar=False)),
        values(np.corrcoef(A, rowvar=False))))

with open(os.path.join(HERE, "regression_fixtures.inc"), "w") as f:
    f.write("// Generated by make_regression_fixtures.py (statsmodels %s, numpy %s); do not edit.\n"
            % (statsmodels.__version__, np.__version__))
    f.write("// {name, rows, cols, X column-major, responses, Y column-major,\n"
            "//  one statistics matrix (p x 5, column-major) per response}\n")
    f.write("const FitCase kFitCases[] = {\n%s};\n" % "".join(fits))
    f.write("// The same, after backward elimination at alpha = 0.05.\n")
    f.write("const FitCase kHierarchicalCases[] = {\n%s};\n" % "".join(hier))
    f.write("// {name, rows, cols, X column-major, covariance, correlation}\n")
    f.write("const CovCase kCovCases[] = {\n%s};\n" % "".join(cov))
