#!/usr/bin/python3
"""Times in numpy (one thread) what one fitting step of studydialog_bench.cpp computes: 128
sensors on a 16002-vertex head (a sphere of 160 x 100 rings and two poles, stretched like a
head), a model y offset changed.

One step as the program takes it: the cached mesh files deleted, the mesh projected onto the
sphere (rotation, offsets scaled by the vertex radius, theta scaling; the model and reference
spheres and the flat projection beside it) and written as two big-endian files, the drawn vertices
reset, the nearest vertex of every sensor found (a vertex on the other side of a plane through
the origin is passed over) and, for the sensor remap, the projection again (the files read and
compared) and the search again. Also printed: one projection and one search alone.
"""
import os
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
import shutil
import tempfile
import time
import numpy as np

R = 0.092


def head(rings=100, segments=160):
    theta = np.arange(1, rings + 1) / (rings + 1) * np.pi
    phi = np.arange(segments) / segments * 2 * np.pi
    t, p = np.meshgrid(theta, phi, indexing="ij")
    v = np.c_[np.sin(t).ravel() * np.cos(p).ravel(), np.sin(t).ravel() * np.sin(p).ravel(),
              np.cos(t).ravel()]
    v = np.r_[[[0, 0, 1]], v, [[0, 0, -1]]] * R
    return (v * [0.95, 1.1, 1.0]).astype(np.float32)


def cap(n):
    k = np.arange(n)
    theta = np.arccos(1 - (k + 0.5) / n * 0.9)
    phi = np.mod(k * 2.399963229728653, 2 * np.pi)
    return np.c_[np.sin(theta) * np.cos(phi), np.sin(theta) * np.sin(phi), np.cos(theta)] * R


def spherical(x, y, z):
    r = np.sqrt(x * x + y * y + z * z)
    rho = np.sqrt(x * x + y * y)
    theta = np.arccos(np.clip(np.divide(z, r, out=np.ones_like(r), where=r > 0), -1, 1))
    phi = np.arccos(np.clip(np.divide(x, rho, out=np.ones_like(rho), where=rho > 0), -1, 1))
    phi = np.where(y < 0, 2 * np.pi - phi, phi)
    return theta, phi


def cartesian(theta, phi):
    return np.c_[R * np.sin(theta) * np.cos(phi), R * np.sin(theta) * np.sin(phi),
                 R * np.cos(theta)]


def project(v, reference, sensors, y_offset, z_offset=0.0, x_rot=0.0, stretch=1.0, scaling=1.0,
            planar=0.0):
    a = np.radians(x_rot)
    c, s = np.cos(a), np.sin(a)
    q = np.sqrt((v.astype(np.float64) ** 2).sum(axis=1)) / R
    tx = v[:, 0] * stretch
    ty = v[:, 1] * c + v[:, 2] * s - y_offset * q
    tz = -v[:, 1] * s + v[:, 2] * c - z_offset * q
    t1, p1 = spherical(tx, ty, tz)
    t1 = t1 * scaling
    t2, p2 = spherical(v[:, 0], v[:, 1], v[:, 2])
    t3, p3 = spherical(reference[:, 0], reference[:, 1], reference[:, 2])
    flat = np.c_[t1 * np.cos(p1), t1 * np.sin(p1), np.zeros_like(t1)]
    projected = (0.05 / (planar + 0.05)) * ((1 - planar) * v + planar * flat)
    spher = np.c_[t1, p1, np.full_like(t1, R), t2, p2, np.full_like(t1, R), t3, p3,
                  np.full_like(t1, R), projected]
    cart = np.c_[cartesian(t1, p1), cartesian(t2, p2), cartesian(t3, p3)]
    placed = np.c_[sensors[:, 0] * stretch, sensors[:, 1] * c - sensors[:, 2] * s + y_offset,
                   sensors[:, 1] * s + sensors[:, 2] * c + z_offset]
    st, sp = spherical(placed[:, 0], placed[:, 1], placed[:, 2])
    return spher, cart, cartesian(st * scaling, sp)


def nearest(model_sphere, placed):
    d2 = ((model_sphere ** 2).sum(axis=1)[None, :] + (placed ** 2).sum(axis=1)[:, None]
          - 2 * placed @ model_sphere.T)
    for k in range(3):
        d2[(placed[:, k:k + 1] < 0) & (model_sphere[None, :, k] > 0)] = np.inf
    return d2.argmin(axis=1)


def write(path, m):
    m.astype(">f8").tofile(path)


def same(path, m):
    try:
        held = np.fromfile(path, dtype=">f8")
    except OSError:
        return False
    return held.size == m.size and np.allclose(held.reshape(m.shape), m, rtol=0, atol=1e-12)


def step(folder, v, sensors, y_offset):
    for name in os.listdir(folder):
        if name != "Contents.m":
            os.remove(os.path.join(folder, name))
    for remap in (False, True):
        spher, cart, placed = project(v, v, sensors, y_offset)
        for name, m in (("HMeshSpher_16002", spher), ("HMeshCart_16002", cart)):
            path = os.path.join(folder, name)
            if not same(path, m):
                write(path, m)
        if not remap:
            drawn = v.copy()  # the vertex reset
            nearest(cart[:, 3:6], placed)
        nearest(cart[:, 3:6], placed)
    return drawn


v, sensors = head(), cap(128)
folder = tempfile.mkdtemp(prefix="fittingstep-")
try:
    steps = []
    for i in range(20):
        start = time.perf_counter()
        step(folder, v, sensors, 0.001 * (i % 2))
        steps.append(time.perf_counter() - start)
    maths = []
    for i in range(20):
        start = time.perf_counter()
        spher, cart, placed = project(v, v, sensors, 0.001 * (i % 2))
        nearest(cart[:, 3:6], placed)
        maths.append(time.perf_counter() - start)
finally:
    shutil.rmtree(folder)
print("numpy fitting step, 128 sensors on 16002 vertices, median of 20: %.2f ms"
      % (1e3 * float(np.median(steps))))
print("numpy projection and nearest-vertex search alone, median of 20: %.2f ms"
      % (1e3 * float(np.median(maths))))
