#!/usr/bin/python3
"""Times the scalp-map maths of scalpmaps_bench.cpp in numpy (one thread) and, for scale, MNE's
spherical-spline interpolation matrix 256 -> 16002 (python3-mne 1.3).

The numpy replica: scalp series table (18 terms, four-shell coefficients), cosines between 256
cap sensors and 16002 sphere points, linear table lookup, the regularised solve and the maps of
4 data sets x 100 frames.
"""
import os
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
import time
import numpy as np

a1, a2, a3 = 0.8858695652173914, 0.908695652173913, 0.9543478260869566
b, t, S0 = 0.4347826086956522, 0.8672117202268431, 28.20562554794932


def c_scalp(n):
    p = 2 * n + 1
    q1, q2, q3 = a1 ** p, a2 ** p, a3 ** p
    v = 0.3333333333333333 * n + n + 1
    w, wp = 240 * n + n + 1, 240 * n + 240 + n
    u, up = n + 0.0125 * n + 1, 0.0125 * n + 0.0125 + n
    d = (u - 0.9875 * (n + 1) * q3) * q3 * (w * v * q2 - 0.6666666666666667 * 239 * n * (n + 1) * q1) \
        + (up * q3 - 0.9875 * n) * (n + 1) * q2 * (239 * v * q2 - 0.6666666666666667 * wp * q1)
    return p ** 4 * S0 * b ** (n - 1) * t ** p / d


def cap(n):
    k = np.arange(n)
    theta = np.arccos(1 - (k + 0.5) / n * 0.9)
    phi = np.mod(k * np.pi * (3 - np.sqrt(5)), 2 * np.pi)
    return np.c_[np.sin(theta) * np.cos(phi), np.sin(theta) * np.sin(phi), np.cos(theta)]


def sphere(m):
    k = np.arange(m)
    z = 1 - 2 * (k + 0.5) / m
    phi = k * np.pi * (3 - np.sqrt(5))
    r = np.sqrt(1 - z * z)
    return np.c_[r * np.cos(phi), r * np.sin(phi), z]


def lookup(table, c):
    g = c * 2500 + 2501
    lo = np.clip(np.floor(g), 1, 5001).astype(int)
    hi = np.clip(np.ceil(g), 1, 5001).astype(int)
    return table[lo - 1] + (table[hi - 1] - table[lo - 1]) * np.clip(g - lo, 0, 1)


def replica(sensors, vertices, views):
    x = np.arange(5001) * 0.0004 - 1
    x[-1] = 1
    table = np.polynomial.legendre.legval(x, [0] + [c_scalp(n) for n in range(1, 19)])
    G = lookup(table, sensors @ sensors.T)
    P = lookup(table, sensors @ vertices.T)
    A = G + 0.02 * G[0, 0] * np.eye(len(G))
    maps = []
    for v in views:
        mu = v.mean(axis=0)
        C = np.linalg.solve(A, v - mu)
        maps.append(P.T @ C + mu)
    return maps


rng = np.random.default_rng(7)
sensors, vertices = cap(256), sphere(16002)
views = [rng.standard_normal((256, 100)) for _ in range(4)]
start = time.perf_counter()
replica(sensors, vertices, views)
print("numpy replica, 256 sensors, 4 x 100 frames: %.3f s" % (time.perf_counter() - start))

try:
    from mne.channels.interpolation import _make_interpolation_matrix
    start = time.perf_counter()
    _make_interpolation_matrix(sensors, vertices)
    print("MNE _make_interpolation_matrix 256 -> 16002: %.3f s" % (time.perf_counter() - start))
except ImportError:
    print("MNE not installed")
