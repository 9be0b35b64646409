#!/usr/bin/python3
"""Reference values of the scalp-mapping tests, from an independent numpy replica.

Usage: scalpmapping_reference.py <build>/bin/vorna2dUtil/Models/QVornaHead.qmd

1. Reads the generated head model as numpy sees the file: big-endian, each table component-major
   ('>f4' vertices and normals, '>i2' faces and lines, '>i4' triangle adjacency and edge
   records), checks its size, index ranges and outward faces, and keeps sample values.
2. Places Fibonacci caps of 64, 129 and 256 sensors on the 0.092 m sphere with the head (identity
   placement) and finds each sensor's vertex: the first vertex on the sensor's side closer than
   2 mm, else the nearest (single-precision distances).
3. Replicates the maps: scalp series table (four-shell coefficients, Legendre recurrence), the
   cosines, one cubic lookup (four samples around each cosine) for G, P and Q, the regularised
   spline with its constant term solved ([G + 0.02 G[0, 0] I, 1; 1', 0] [c; c0] = [v; 0]), maps
   at sample vertices and sensors of three frames.

Writes scalpmapping_reference.inc beside this script. The trigonometry goes through the math
module (the C library's functions) so that the mesh and the sensors are the program's to the bit.
"""
import math
import os
import sys

import numpy as np

V, F, L = 16002, 32000, 48000
R = 0.092

# --- 1. the model file -----------------------------------------------------------------------
path = sys.argv[1] if len(sys.argv) > 1 else "build/bin/vorna2dUtil/Models/QVornaHead.qmd"
raw = open(path, "rb").read()
assert len(raw) == 2304048, len(raw)
layout = [("vertices", ">f4", 3, V), ("faces", ">i2", 3, F), ("normals", ">f4", 3, V),
          ("lines", ">i2", 2, L), ("adjacency", ">i4", 3, F), ("edges", ">i4", 6, L)]
tables, at = {}, 0
for name, dtype, components, count in layout:
    a = np.frombuffer(raw, dtype=dtype, count=components * count, offset=at)
    tables[name] = a.reshape(components, count).T  # component-major on disk
    at += a.nbytes
assert at == len(raw)
vertices = tables["vertices"].astype(np.float32)
faces = tables["faces"].astype(np.int64)
normals = tables["normals"].astype(np.float64)
assert faces.min() >= 0 and faces.max() < V
assert tables["lines"].min() >= 0 and tables["lines"].max() < V
assert abs(np.linalg.norm(normals, axis=1) - 1).max() < 1e-5
tri = vertices.astype(np.float64)[faces]
outward = np.einsum("ij,ij->i", np.cross(tri[:, 1] - tri[:, 0], tri[:, 2] - tri[:, 0]),
                    tri.mean(axis=1))
assert (outward > 0).all(), "faces must turn counter-clockwise seen from outside"


def spherical(x, y, z):
    r = math.sqrt(x * x + y * y + z * z)
    rho = math.sqrt(x * x + y * y)
    theta = math.acos(min(max(z / r, -1.0), 1.0)) if r > 0 else 0.0
    phi = 0.0
    if rho > 0:
        phi = math.acos(min(max(x / rho, -1.0), 1.0))
        if y < 0:
            phi = 2.0 * math.pi - phi
    return theta, phi


def cartesian(theta, phi):
    return (R * math.sin(theta) * math.cos(phi), R * math.sin(theta) * math.sin(phi),
            R * math.cos(theta))


sphere = np.array([cartesian(*spherical(float(x), float(y), float(z))) for x, y, z in vertices])


def cap(n):
    golden = math.pi * (3.0 - math.sqrt(5.0))
    return [(math.acos(1.0 - (k + 0.5) / n * 0.9), math.fmod(k * golden, 2 * math.pi))
            for k in range(n)]


# --- 2. sensor vertices ------------------------------------------------------------------------
threshold = np.float32(float(np.float32(0.002)) ** 2)


def sensor_vertex(p):
    x, y, z = p
    side = ~(((x < 0) & (sphere[:, 0] > 0)) | ((y < 0) & (sphere[:, 1] > 0)) |
             ((z < 0) & (sphere[:, 2] > 0)))
    d = (sphere - p).astype(np.float32)
    d2 = (d[:, 0] * d[:, 0] + d[:, 1] * d[:, 1]) + d[:, 2] * d[:, 2]
    candidates = np.flatnonzero(side)
    if candidates.size == 0:
        return -1
    close = candidates[d2[candidates] < threshold]
    if close.size:
        return int(close[0])
    return int(candidates[np.argmin(d2[candidates])])


# --- 3. maps -----------------------------------------------------------------------------------
a1, a2, a3 = 0.8858695652173914, 0.908695652173913, 0.9543478260869566
b, t, S0 = 0.4347826086956522, 0.8672117202268431, 28.20562554794932


def c_scalp(term):
    n = float(term)
    p = 2.0 * n + 1.0
    q1, q2, q3 = math.pow(a1, p), math.pow(a2, p), math.pow(a3, p)
    v = 0.3333333333333333 * n + n + 1.0
    w, wp = 240.0 * n + n + 1.0, 240.0 * n + 240.0 + n
    u, up = n + 0.0125 * n + 1.0, 0.0125 * n + 0.0125 + n
    d = (u - 0.9875 * (n + 1.0) * q3) * q3 * (w * v * q2 - 0.6666666666666667 * 239.0 * n *
                                              (n + 1.0) * q1) + \
        (up * q3 - 0.9875 * n) * (n + 1.0) * q2 * (239.0 * v * q2 - 0.6666666666666667 * wp * q1)
    return math.pow(p, 4.0) * S0 * math.pow(b, n - 1.0) * math.pow(t, p) / d


def scalp_table(terms):
    x = np.arange(5001) * 0.0004 + -1.0
    x[5000] = 1.0
    before, p = np.ones(5001), x.copy()
    out = np.zeros(5001) + c_scalp(1) * p
    for n in range(2, terms + 1):
        p, before = (((2.0 * n - 1.0) * x) * p - (n - 1.0) * before) / n, p
        out = out + c_scalp(n) * p
    return out


def cosines(p, q):
    p2 = (p[:, 0] * p[:, 0] + p[:, 1] * p[:, 1]) + p[:, 2] * p[:, 2]
    q2 = (q[:, 0] * q[:, 0] + q[:, 1] * q[:, 1]) + q[:, 2] * q[:, 2]
    d = p[:, None, :] - q[None, :, :]
    d2 = (d[..., 0] * d[..., 0] + d[..., 1] * d[..., 1]) + d[..., 2] * d[..., 2]
    return (p2[:, None] + q2[None, :] - d2) / (2.0 * np.sqrt(p2)[:, None] * np.sqrt(q2)[None, :])


def cubic_lookup(table, c):
    f = np.clip(c * 2500.0 + 2500.0, 0.0, 5000.0)
    below = np.floor(f)
    lo = np.clip(below - 1.0, 0.0, 4997.0)
    u = f - lo
    i = lo.astype(int)
    w = [-(u - 1) * (u - 2) * (u - 3) / 6, u * (u - 2) * (u - 3) / 2, -u * (u - 1) * (u - 3) / 2,
         u * (u - 1) * (u - 2) / 6]
    out = sum(w[k] * table[i + k] for k in range(4))
    on = f == below
    out[on] = table[below[on].astype(int)]
    return out


def view(positions):
    rows = []
    for i, (x, y, z) in enumerate(positions):
        r = math.sqrt(x * x + y * y + z * z)
        rows.append((40.0 * z / r + 25.0 * (x / r) * (y / r), 10.0 * math.sin(1.7 * i) + 0.1 * i,
                     5.0 * math.cos(0.3 * i)))
    return np.array(rows)


SAMPLE_VERTICES = list(range(0, V, 1231)) + [V - 1]
out = ["// Generated by scalpmapping_reference.py; do not edit."]
out.append("inline constexpr int kReferenceVertices[] = {%s};" %
           ", ".join(str(v) for v in SAMPLE_VERTICES))
out.append("struct ModelSample { int vertex; float x, y, z, nx, ny, nz; };")
out.append("inline constexpr ModelSample kModelReference[] = {")
for v in (0, 1, 777, 8000, 16001):
    out.append("    {%d, %r, %r, %r, %r, %r, %r}," % ((v,) + tuple(
        float(c) for c in tables["vertices"][v]) + tuple(float(c) for c in tables["normals"][v])))
out.append("};")
out.append("inline constexpr long long kModelSums[] = {%d, %d, %d, %d};" %
           tuple(int(tables[k].astype(np.int64).sum()) for k in ("faces", "lines", "adjacency",
                                                                  "edges")))
out.append("inline constexpr int kModelFace777[] = {%d, %d, %d};" % tuple(faces[777]))

out.append("struct MapReference { int sensors; const char* set; int terms; const int* vertex; "
           "const double* map; const double* sensorMap; };")
for n, terms in ((64, 12), (129, 15), (256, 18)):
    angles = cap(n)
    positions = np.array([cartesian(th, ph) for th, ph in angles])
    display = np.array([cartesian(*spherical(*p)) for p in positions])
    found = [sensor_vertex(p) for p in display]
    table = scalp_table(terms)
    G = cubic_lookup(table, cosines(positions, positions))
    np.fill_diagonal(G, table[5000])  # the cosine of a sensor with itself is 1 exactly
    P = cubic_lookup(table, cosines(positions, sphere))
    Q = cubic_lookup(table, cosines(positions, positions))
    data = view(positions)
    bordered = np.ones((n + 1, n + 1))
    bordered[:n, :n] = G + 0.02 * G[0, 0] * np.eye(n)
    bordered[n, n] = 0.0
    C = np.linalg.solve(bordered, np.vstack([data, np.zeros((1, data.shape[1]))]))
    maps = P.T @ C[:n] + C[n]
    sensor_maps = Q.T @ C[:n] + C[n]
    out.append("inline constexpr int kVertex%d[] = {%s};" % (n, ", ".join(map(str, found))))
    out.append("inline constexpr double kMap%d[] = {" % n)
    for v in SAMPLE_VERTICES:
        out.append("    %s," % ", ".join(repr(float(c)) for c in maps[v]))
    out.append("};")
    out.append("inline constexpr double kSensorMap%d[] = {" % n)
    for s in (0, n // 2, n - 1):
        out.append("    %s," % ", ".join(repr(float(c)) for c in sensor_maps[s]))
    out.append("};")
out.append("inline constexpr MapReference kMapReference[] = {")
for n, terms in ((64, 12), (129, 15), (256, 18)):
    out.append('    {%d, "cap%d", %d, kVertex%d, kMap%d, kSensorMap%d},' % (n, n, terms, n, n, n))
out.append("};")
target = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scalpmapping_reference.inc")
open(target, "w").write("\n".join(out) + "\n")
