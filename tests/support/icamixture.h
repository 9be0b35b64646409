#pragma once
// Synthetic independent sources and their mixture for the ICA tests and benchmark, from a
// counter-based generator (splitmix64) that icamixture.py reproduces bit for bit, so the oracle
// script and the C++ side work on the same data.

#include <armadillo>

#include <cmath>
#include <cstdint>

namespace vornaTest {

// Uniform in (0, 1): draw i of stream `seed`.
inline double splitmixUniform(std::uint64_t seed, std::uint64_t i) {
  std::uint64_t z = seed + (i + 1) * 0x9E3779B97F4A7C15ULL;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return (static_cast<double>(z >> 11) + 0.5) * 0x1.0p-53;
}

// sources x frames: the first `laplacian` rows Laplacian (super-Gaussian, kurtosis 3), the rest
// uniform (sub-Gaussian, kurtosis -1.2), each of unit variance; row r is stream seed + r.
inline arma::mat icaSources(int sources, int laplacian, int frames, std::uint64_t seed) {
  arma::mat s(sources, frames);
  for (int r = 0; r < sources; ++r) {
    for (int t = 0; t < frames; ++t) {
      const double u = splitmixUniform(seed + r, t);
      if (r < laplacian) {
        const double c = u - 0.5;
        s(r, t) = (c < 0 ? 1.0 : -1.0) * std::log(1.0 - 2.0 * std::abs(c)) / std::sqrt(2.0);
      } else {
        s(r, t) = (2.0 * u - 1.0) * std::sqrt(3.0);
      }
    }
  }
  return s;
}

// A well-conditioned mixing matrix: identity plus uniform entries in [-0.5, 0.5) from stream
// seed, element (i, j) draw i * n + j.
inline arma::mat icaMixing(int n, std::uint64_t seed) {
  arma::mat a(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j)
      a(i, j) = (i == j ? 1.0 : 0.0) + splitmixUniform(seed, i * n + j) - 0.5;
  return a;
}

// Amari index of P = W A: 0 for a perfect separation (a scaled permutation), at most 1.
inline double amariIndex(const arma::mat& p) {
  const arma::mat a = arma::abs(p);
  const double n = static_cast<double>(a.n_rows);
  double rows = 0, cols = 0;
  for (arma::uword i = 0; i < a.n_rows; ++i)
    rows += arma::accu(a.row(i)) / a.row(i).max() - 1;
  for (arma::uword j = 0; j < a.n_cols; ++j)
    cols += arma::accu(a.col(j)) / a.col(j).max() - 1;
  return (rows + cols) / (2 * n * (n - 1));
}

} // namespace vornaTest
