#!/usr/bin/python3
"""Reference values for sensorconfigeditor_test.cpp: Cartesian sensor rows (x, y, z in metres)
converted to spherical rows (theta: polar angle from +z, phi: azimuth from +x towards +y in
[0, 2 pi), rho), computed independently of the program with numpy.

Run with Debian's Python: /usr/bin/python3 tests/app/docks/sensorconfigeditor_reference.py
The printed rows are pasted into the test's table.
"""
import numpy as np

rows = np.array(
    [
        [0.0, 0.085, 0.0],
        [0.0, -0.085, 0.0],
        [0.0, 0.0, 0.085],
        [0.06, 0.03, -0.05],
        [0.0, 0.0, 0.0],
    ]
)
rho = np.sqrt((rows**2).sum(axis=1))
with np.errstate(invalid="ignore"):
    theta = np.arccos(rows[:, 2] / rho)
phi = np.mod(np.arctan2(rows[:, 1], rows[:, 0]), 2 * np.pi)
for r, (t, p, q) in zip(rows, zip(theta, phi, rho)):
    print("{%r, %r, %r, %r, %r, %r}," % (r[0], r[1], r[2], t, p, q))
