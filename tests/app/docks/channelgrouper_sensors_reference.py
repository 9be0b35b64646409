#!/usr/bin/env python3
"""Reference figures for channelgrouper_maths_test.cpp: the sensor hemisphere of
tests/support/sensorhemisphere.h (64 Fibonacci points on the upper half of the 0.092 m sphere).

Prints the median of every sensor's k-th smallest angular distance (own entry 2 pi) for k = 5, the
angle 2 asin(d / 2 / 0.092) in degrees between sensor 0 and its nearest sensor, and that
sensor's number (counted from 0). Plain numpy.
"""
import numpy as np

R = 0.092
N = 64
i = np.arange(N)
z = 1.0 - (i + 0.5) / N
r = np.sqrt(1.0 - z * z)
a = i * np.pi * (3.0 - np.sqrt(5.0))
xyz = R * np.stack([r * np.cos(a), r * np.sin(a), z], axis=1)

unit = xyz / R
cos = np.clip(unit @ unit.T, -1.0, 1.0)
np.fill_diagonal(cos, 1.0)
phi = np.arccos(cos) + 2 * np.pi * np.eye(N)

k = 5
kth = np.sort(phi, axis=1)[:, k - 1]
print("median of the 5th-smallest distances: %.17g" % np.median(kth))

d = np.linalg.norm(xyz - xyz[0], axis=1)
d[0] = np.inf
nearest = int(np.argmin(d))
print("nearest to sensor 0: %d, chord %.17g m, angle %.17g deg"
      % (nearest, d[nearest], np.degrees(2 * np.arcsin(d[nearest] / 2 / R))))
