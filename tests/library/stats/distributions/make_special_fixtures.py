#!/usr/bin/python3
"""Writes specialfunctions_fixtures.inc: scipy.special reference values for the special-function
tests (ln Gamma, incomplete gamma and beta, erf/erfc/erfcx, erfcinv, log1p). Run with Debian's
python3; the output lands beside this script. Re-run only when adding cases: the file is
committed.
"""

import os
import sys
from decimal import Decimal, getcontext

import numpy as np
from scipy import special

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../support"))
from fixturewriter import array_rows as table

HERE = os.path.dirname(os.path.abspath(__file__))


# Points on both sides of every switch of the ln Gamma approximation (eps, 0.5, 0.6796875, 1.5,
# 4, 12) and far out in the asymptotic range.
gamma_x = [1e-300, 1e-20, 2.220446049250313e-16, 3e-16, 1e-8, 0.1, 0.3, 0.5, 0.55, 0.6796875,
           0.68, 0.9, 0.999, 1.0, 1.001, 1.2, 1.5, 1.6, 1.99, 1.9995, 2.0, 2.003, 2.5, 3.7, 4.0,
           4.2, 7.3, 11.9, 12.0, 12.1, 30.5, 171.6, 1e4, 1e8, 1e15, 1e300]


def gammaln_near_roots(x):
    """scipy's gammaln is only good to about 1e-12 relative next to its roots 1 and 2; there
    the Taylor series ln Gamma(1 + e) = -gamma e + sum_k (-1)^k zeta(k) e^k / k is exact."""
    getcontext().prec = 40
    xd = Decimal(x)
    e = xd - (1 if abs(x - 1) < 0.01 else 2)
    s = -EULER * e
    for k in range(2, 12):
        s += (-1) ** k * Decimal(repr(special.zeta(k))) * e ** k / k
    if abs(x - 2) < 0.01:
        s += (1 + e).ln()
    return float(s)


EULER = Decimal("0.5772156649015328606065120900824024310422")
gammaln = [(x, gammaln_near_roots(x) if min(abs(x - 1), abs(x - 2)) < 0.01 else special.gammaln(x))
           for x in gamma_x]

# (x, a): series side (x < a + 1) and continued-fraction side, tiny and large shapes, tails far
# from 1 where the complement is still representable.
gamma_inc_pairs = [(0.1, 0.5), (0.5, 0.5), (1.4, 0.5), (2.0, 0.5), (10.0, 0.5), (1e-10, 2.0),
                   (0.3, 2.0), (2.9, 2.0), (3.0, 2.0), (3.1, 2.0), (8.0, 2.0), (40.0, 2.0),
                   (4.5, 5.5), (6.5, 5.5), (6.49, 5.5), (20.0, 5.5), (80.0, 100.0),
                   (100.0, 100.0), (101.0, 100.0), (130.0, 100.0), (1e-3, 1e-3), (5.0, 1e-3),
                   (9990.0, 1e4), (10100.0, 1e4), (700.0, 650.0)]
gamma_inc = [(x, a, special.gammainc(a, x), special.gammaincc(a, x)) for x, a in gamma_inc_pairs]

beta_inc_triples = [(0.1, 2.0, 3.0), (0.5, 2.0, 3.0), (0.9, 2.0, 3.0), (0.01, 0.5, 0.5),
                    (0.5, 0.5, 0.5), (0.99, 0.5, 0.5), (0.2, 10.0, 1.0), (0.8, 1.0, 10.0),
                    (0.3, 30.0, 40.0), (0.45, 30.0, 40.0), (0.6, 30.0, 40.0), (1e-5, 3.0, 2.0),
                    (0.999, 50.0, 0.5), (0.25, 1.5, 7.5), (0.7, 200.0, 100.0),
                    (0.66, 200.0, 100.0), (0.5, 1000.0, 1000.0)]
beta_inc = [(x, a, b, special.betainc(a, b, x)) for x, a, b in beta_inc_triples]

# Both sides of 0.46875 and 4 and the far tails of erfc and erfcx.
erf_x = [-30.0, -6.0, -4.5, -4.0, -3.0, -1.0, -0.5, -0.46875, -0.3, -1e-9, 0.0, 1e-12, 0.2,
         0.46875, 0.47, 0.9, 2.5, 3.999, 4.0, 4.01, 6.5, 10.0, 26.5, 100.0, 1e5]
erf_rows = [(x, special.erf(x), special.erfc(x), special.erfcx(x)) for x in erf_x]

erfc_y = [1e-300, 1e-30, 1e-5, 0.01, 0.0484, 0.0486, 0.3, 0.9, 1.0 - 1e-12, 1.0, 1.2, 1.7,
          1.9514, 1.9516, 1.999, 2.0 - 1e-12]
erfcinv = [(y, special.erfcinv(y)) for y in erfc_y]

log1p_x = [-0.999999, -0.5, -1e-10, -1e-300, 1e-300, 1e-17, 3e-9, 0.25, 1.0, 1e10, 1e300]
log1p = [(x, np.log1p(x)) for x in log1p_x]

with open(os.path.join(HERE, "specialfunctions_fixtures.inc"), "w") as f:
    f.write("// Written by make_special_fixtures.py from scipy.special: do not edit.\n\n")
    f.write("// {x, gammaln(x)}\n" + table("kGammaLogCases", gammaln))
    f.write("// {x, a, gammainc(a, x), gammaincc(a, x)}\n" + table("kGammaIncCases", gamma_inc))
    f.write("// {x, a, b, betainc(a, b, x)}\n" + table("kBetaIncCases", beta_inc))
    f.write("// {x, erf, erfc, erfcx}\n" + table("kErfCases", erf_rows))
    f.write("// {y, erfcinv(y)}\n" + table("kErfcInvCases", erfcinv))
    f.write("// {x, log1p(x)}\n" + table("kLog1pCases", log1p))
