"""Synthetic ICA sources and mixing matrices, bit for bit those of icamixture.h (splitmix64 on a
counter, so numpy computes every draw at once). Imported by the ICA fixture and timing scripts.
"""
import numpy as np

GAMMA = np.uint64(0x9E3779B97F4A7C15)


def splitmix_uniform(seed, count):
    """Draws 0 .. count-1 of stream `seed`, uniform in (0, 1)."""
    with np.errstate(over="ignore"):
        z = np.uint64(seed) + (np.arange(count, dtype=np.uint64) + np.uint64(1)) * GAMMA
        z = (z ^ (z >> np.uint64(30))) * np.uint64(0xBF58476D1CE4E5B9)
        z = (z ^ (z >> np.uint64(27))) * np.uint64(0x94D049BB133111EB)
        z ^= z >> np.uint64(31)
    return ((z >> np.uint64(11)).astype(np.float64) + 0.5) * 2.0 ** -53


def sources(n, laplacian, frames, seed):
    """n x frames: the first `laplacian` rows Laplacian, the rest uniform, unit variance."""
    s = np.empty((n, frames))
    for r in range(n):
        u = splitmix_uniform(seed + r, frames)
        if r < laplacian:
            c = u - 0.5
            s[r] = np.where(c < 0, 1.0, -1.0) * np.log(1.0 - 2.0 * np.abs(c)) / np.sqrt(2.0)
        else:
            s[r] = (2.0 * u - 1.0) * np.sqrt(3.0)
    return s


def mixing(n, seed):
    return np.eye(n) + splitmix_uniform(seed, n * n).reshape(n, n) - 0.5


def sphere(x):
    """Centred x and the sphering matrix 2 inv(sqrtm(cov)) applied to it (channels x frames)."""
    import scipy.linalg
    xc = x - x.mean(axis=1, keepdims=True)
    c = np.cov(xc)
    w = 2.0 * np.linalg.inv(np.real(scipy.linalg.sqrtm(c)))
    return w @ xc, w
