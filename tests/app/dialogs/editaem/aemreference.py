"""The spline matrix and the threshold slider's scale that the artefact editing dialog's reference
scripts share (make_aemcriteria_reference.py, make_aemapproximation_reference.py)."""

import math

import numpy as np


def spline(n):
    """A symmetric spherical-spline series over the cosines of n sensors spread over a cap."""
    golden = math.pi * (3.0 - math.sqrt(5.0))
    pos = []
    for k in range(n):
        z = 1.0 - (k + 0.5) / n * 0.9
        r = math.sqrt(1.0 - z * z)
        pos.append([r * math.cos(k * golden), r * math.sin(k * golden), z])
    pos = np.array(pos)
    cos = np.clip(pos @ pos.T, -1.0, 1.0)
    np.fill_diagonal(cos, 1.0)
    g = np.zeros_like(cos)
    for n in range(1, 16):
        coefficient = (2 * n + 1) / (n * (n + 1)) ** 2 / (4 * math.pi)
        g += coefficient * np.polynomial.legendre.legval(cos, [0] * n + [1])
    return (g + g.T) / 2.0


def slider_scale(med):
    if not (med > 0) or not math.isfinite(med):
        return 1.0
    s = 1.0
    if med > 1000:
        s *= 0.1
        while s * med > 1000:
            s *= 0.1
    elif med < 100:
        s *= 10.0
        while s * med < 100:
            s *= 10.0
    return s
