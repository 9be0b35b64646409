#!/usr/bin/python3
"""Writes distributions_fixtures.inc: scipy.stats reference values (pdf, cdf, ppf grids) for
the probability distribution tests, and mpmath values where scipy itself is not exact enough
(the far tails of the F quantile). Run with Debian's python3 (python3-scipy, python3-mpmath);
the output lands beside this script. Re-run only when adding cases: the file is committed.
"""

import os
import sys

import mpmath as mp
import numpy as np
from scipy import special, stats

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../support"))
from fixturewriter import array_rows as table

HERE = os.path.dirname(os.path.abspath(__file__))


probabilities = [1e-12, 1e-6, 0.001, 0.025, 0.1, 0.3, 0.5, 0.7, 0.9, 0.95, 0.975, 0.999,
                 1 - 1e-9]

norm_rows = []
for mu, sigma in [(0.0, 1.0), (-3.0, 0.25), (120.0, 15.0)]:
    for z in [-37.0, -8.0, -2.5, -0.3, 0.0, 0.7, 1.96, 5.0, 9.0]:
        x = mu + z * sigma
        norm_rows.append((x, mu, sigma, stats.norm.pdf(x, mu, sigma),
                          stats.norm.cdf(x, mu, sigma)))
norm_ppf = [(p, mu, sigma, stats.norm.ppf(p, mu, sigma))
            for mu, sigma in [(0.0, 1.0), (10.0, 3.0)] for p in probabilities]

gamma_rows = []
gamma_ppf = []
for a, b in [(0.3, 1.0), (1.0, 2.0), (2.5, 0.5), (9.0, 3.0), (140.0, 1.0)]:
    mean = a * b
    for x in [1e-3 * mean, 0.2 * mean, 0.9 * mean, mean, 1.7 * mean, 4.0 * mean]:
        gamma_rows.append((x, a, b, stats.gamma.pdf(x, a, scale=b), stats.gamma.cdf(x, a, scale=b)))
    for p in probabilities:
        gamma_ppf.append((p, a, b, stats.gamma.ppf(p, a, scale=b)))

chi2_rows = [(x, df, stats.chi2.cdf(x, df)) for df in [1.0, 4.0, 17.0, 300.0]
             for x in [0.01 * df, 0.5 * df, df, 1.5 * df, 3.0 * df]]
chi2_ppf = [(p, df, stats.chi2.ppf(p, df)) for df in [1.0, 4.0, 17.0] for p in probabilities]

beta_rows = []
beta_ppf = []
for a, b in [(0.5, 0.5), (1.0, 3.0), (2.0, 2.0), (2.0, 5.0), (30.0, 12.0), (0.8, 40.0)]:
    for x in [1e-4, 0.05, 0.3, 0.5, 0.72, 0.95, 0.9999]:
        beta_rows.append((x, a, b, stats.beta.pdf(x, a, b), stats.beta.cdf(x, a, b)))
    for p in probabilities[1:-1]:
        beta_ppf.append((p, a, b, stats.beta.ppf(p, a, b)))

f_rows = [(x, d1, d2, stats.f.cdf(x, d1, d2)) for d1, d2 in
          [(1.0, 1.0), (3.0, 10.0), (2.0, 37.0), (12.0, 5.0), (40.0, 400.0)]
          for x in [0.01, 0.4, 1.0, 2.5, 6.0, 50.0]]
# Infinite degrees of freedom: the chi-square limits.
f_rows += [(x, 4.0, np.inf, stats.chi2.cdf(4.0 * x, 4.0)) for x in [0.3, 1.0, 2.7]]
f_rows += [(x, np.inf, 6.0, stats.chi2.sf(6.0 / x, 6.0)) for x in [0.3, 1.0, 2.7]]
f_ppf = [(p, d1, d2, stats.f.ppf(p, d1, d2)) for d1, d2 in [(3.0, 10.0), (1.0, 25.0), (8.0, 3.0)]
         for p in [0.01, 0.1, 0.5, 0.9, 0.95, 0.99, 0.999]]



def beta_tail_root(prob, a, b):
    """x with I_x(a, b) = prob at 50 digits: Newton on log I against log x, kept inside a
    bisection bracket."""
    prob, a, b = mp.mpf(prob), mp.mpf(a), mp.mpf(b)
    log_beta = mp.log(mp.beta(a, b))
    lo, hi, t = mp.mpf(-2000), mp.mpf(0), mp.mpf(-1)
    for _ in range(400):
        x = mp.exp(t)
        cdf = mp.betainc(a, b, 0, x, regularized=True)
        g = mp.log(cdf) - mp.log(prob)
        if g > 0:
            hi = t
        else:
            lo = t
        density = mp.exp(a * mp.log(x) + (b - 1) * mp.log1p(-x) - log_beta)
        following = t - g * cdf / density
        if not lo < following < hi:
            following = (lo + hi) / 2
        if abs(following - t) < mp.mpf(10) ** -40:
            return mp.exp(following)
        t = following
    raise RuntimeError("no convergence for I_x(%s, %s) = %s" % (a, b, prob))


def f_tail_quantile(p, d1, d2):
    """scipy.stats.f.ppf (1.10) forms 1 - p and is off by up to 100 % in the lower tail (for
    d1 = 193, d2 = 1 at p = 1e-8 it gives 1.6e-10 instead of 0.0279). Here, with
    I_x(d1/2, d2/2) = p, F = d2 x / (d1 (1 - x)), each tail solved from its own probability
    (1 - p is exact in binary for p >= 0.5)."""
    with mp.workdps(50):
        if p < 0.5:
            x = beta_tail_root(p, d1 / 2.0, d2 / 2.0)
            return float(d2 * x / (d1 * (1 - x)))
        y = beta_tail_root(1 - mp.mpf(p), d2 / 2.0, d1 / 2.0)
        return float(d2 * (1 - y) / (d1 * y))


f_tail_ppf = [(p, d1, d2, f_tail_quantile(p, d1, d2))
              for p in [1e-12, 1e-8, 1e-4, 0.5, 1 - 1e-8]
              for d1, d2 in [(1.0, 1.0), (3.0, 40.0), (193.0, 1.0), (1.0, 193.0), (50.0, 50.0)]]
# One numerator and one denominator degree of freedom have the closed form tan(pi p / 2)^2.
for p, d1, d2, q in f_tail_ppf:
    if d1 == d2 == 1.0:
        with mp.workdps(50):
            exact = float(mp.tan(mp.pi * mp.mpf(p) / 2) ** 2)
        assert abs(q - exact) <= 1e-15 * exact, p

t_rows = [(x, df, stats.t.cdf(x, df)) for df in [2, 3, 10, 57, 1000, 100000]
          for x in [-40.0, -3.0, -0.4, 0.25, 1.5, 6.0]]
# Very many degrees of freedom: beyond the incomplete beta's reach.
t_rows += [(x, df, stats.t.cdf(x, df)) for df in [2e7, 1e9, 2147483647]
           for x in [-9.0, -3.0, -0.4, 1.0, 2.5]]


def t_quantile(p, df):
    """scipy.stats.t.ppf is good to about 1e-9 only; the inverse incomplete beta is exact to
    rounding: t^2 = df / x - df with I_x(df/2, 1/2) = 2 min(p, 1 - p)."""
    if p == 0.5:
        return 0.0
    x = special.betaincinv(df / 2.0, 0.5, 2.0 * min(p, 1.0 - p))
    t = np.sqrt(df / x - df)
    return t if p > 0.5 else -t


t_ppf = [(p, df, t_quantile(p, df)) for df in [1.0, 2.0, 3.0, 10.0, 120.0, 999.0]
         for p in [1e-6, 0.01, 0.1, 0.3, 0.5, 0.8, 0.95, 0.975, 0.999]]
# Two degrees of freedom have a closed form that checks the reference itself.
for p, df, q in t_ppf:
    if df == 2.0:
        assert abs(q - (2 * p - 1) / np.sqrt(2 * p * (1 - p))) <= 1e-13 * abs(q) + 1e-15, p

with open(os.path.join(HERE, "distributions_fixtures.inc"), "w") as f:
    f.write("// Written by make_distribution_fixtures.py from scipy.stats and mpmath: do not "
            "edit.\n\n")
    for columns, name, rows in [
            ("{x, mu, sigma, pdf, cdf}", "kNormCases", norm_rows),
            ("{p, mu, sigma, ppf}", "kNormQuantiles", norm_ppf),
            ("{x, shape, scale, pdf, cdf}", "kGammaCases", gamma_rows),
            ("{p, shape, scale, ppf}", "kGammaQuantiles", gamma_ppf),
            ("{x, df, cdf}", "kChiSquareCases", chi2_rows),
            ("{p, df, ppf}", "kChiSquareQuantiles", chi2_ppf),
            ("{x, a, b, pdf, cdf}", "kBetaCases", beta_rows),
            ("{p, a, b, ppf}", "kBetaQuantiles", beta_ppf),
            ("{x, df1, df2, cdf}", "kFCases", f_rows),
            ("{p, df1, df2, ppf}", "kFQuantiles", f_ppf),
            ("{p, df1, df2, ppf}", "kFTailQuantiles", f_tail_ppf),
            ("{x, df, cdf}", "kTCases", t_rows),
            ("{p, df, ppf}", "kTQuantiles", t_ppf),
    ]:
        f.write("// %s\n" % columns + table(name, rows))
