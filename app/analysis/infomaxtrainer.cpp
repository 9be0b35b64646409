// Infomax block updates: natural-gradient steps of the extended or logistic rule on preallocated
// buffers, the online bias, momentum and the kurtosis-based sign estimate.
#include "analysis/infomaxtrainer.h"

#include "system/random15.h"

#include <cmath>
#include <cstring>

namespace QVornaDataProcessing {

namespace {

constexpr double kWeightLimit = 1e8;
constexpr double kKurtosisMomentum = 0.5;
constexpr double kSignBias = 0.02;
constexpr int kSignCountLimit = 24; // a count above this doubles extblocks
constexpr double kSignCountFactor = 2;

// Uniform in [0, 1) from two 15-bit draws of the thread's generator: 30 bits, so a recording of
// a million frames still reaches every frame.
double uniform30() {
  const auto high = static_cast<std::uint32_t>(vornaSys::random15());
  const auto low = static_cast<std::uint32_t>(vornaSys::random15());
  return static_cast<double>((high << 15) | low) / 1073741824.0;
}

void gatherColumns(Matrix_d& out, const Matrix_d& in, const int* idx, int n) {
  const std::size_t bytes = in.n_rows * sizeof(double);
  for (int j = 0; j < n; ++j)
    std::memcpy(out.colptr(j), in.colptr(idx[j]), bytes);
}

} // namespace

InfomaxTrainer::InfomaxTrainer(const Matrix_d& data, const Matrix_d& startWeights, int blockSize,
                               const Rule& r)
    : X(data), startweights(startWeights), rule(r), block(blockSize), extBlocks(r.extblocks) {
  const arma::uword ncomps = startweights.n_rows;
  const arma::uword count = startweights.n_cols;
  W = startweights;
  bias.zeros(ncomps);
  initialSigns();
  oldsigns.zeros(ncomps);
  oldkk.zeros(ncomps);
  prevweights = W;
  prevwtchange.zeros(ncomps, count);
  Xb.set_size(count, block);
  U.set_size(ncomps, block);
  Z.set_size(ncomps, block);
  M.set_size(ncomps, ncomps);
  WG.set_size(ncomps, count);
  ysum.set_size(ncomps);
  if (rule.extended && rule.extblocks > 0 && static_cast<int>(X.n_cols) > rule.kurtsize) {
    Xk.set_size(count, rule.kurtsize);
    P.set_size(ncomps, rule.kurtsize);
    draws.resize(rule.kurtsize);
  }
}

void InfomaxTrainer::initialSigns() {
  signs.ones(W.n_rows);
  for (int k = 0; k < rule.nsub && k < static_cast<int>(signs.n_elem); ++k)
    signs(k) = -1;
}

void InfomaxTrainer::restart() {
  W = startweights;
  prevweights = startweights;
  prevwtchange.zeros();
  bias.zeros();
  initialSigns();
  oldsigns.zeros();
  resetBlockCount();
}

bool InfomaxTrainer::trainBlock(const int* idx, double lrate) {
  const arma::uword ncomps = W.n_rows;
  gatherColumns(Xb, X, idx, block);
  U = W * Xb;
  for (int j = 0; j < block; ++j) {
    double* u = U.colptr(j);
    for (arma::uword r = 0; r < ncomps; ++r)
      u[r] += bias(r);
  }
  // Both rules are W += lrate (BI - Z U') W with Z = S tanh(U) + U (extended) or
  // Z = 2 sigmoid(U) - 1 (logistic), so one product forms the whole gradient.
  // ysum collects the bias gradient: -2 times the row sums of tanh(U), or the row sums of
  // 1 - 2 sigmoid(U).
  ysum.zeros();
  const double* s = signs.memptr();
  double* ys = ysum.memptr();
  if (rule.extended) {
    for (int j = 0; j < block; ++j) {
      const double* u = U.colptr(j);
      double* z = Z.colptr(j);
      for (arma::uword r = 0; r < ncomps; ++r) {
        const double y = std::tanh(u[r]);
        ys[r] += y;
        z[r] = s[r] * y + u[r];
      }
    }
    ysum *= -2.0;
  } else {
    for (int j = 0; j < block; ++j) {
      const double* u = U.colptr(j);
      double* z = Z.colptr(j);
      for (arma::uword r = 0; r < ncomps; ++r) {
        z[r] = 2.0 / (1.0 + std::exp(-u[r])) - 1.0;
        ys[r] -= z[r];
      }
    }
  }
  M = Z * U.t();
  M *= -1.0;
  M.diag() += static_cast<double>(block);
  WG = M * W;
  W += lrate * WG;
  if (rule.bias)
    bias += lrate * ysum;
  if (rule.momentum > 0) {
    W += rule.momentum * prevwtchange;
    prevwtchange = W - prevweights;
    prevweights = W;
  }
  const double* w = W.memptr();
  for (arma::uword i = 0; i < W.n_elem; ++i) {
    if (!(std::abs(w[i]) <= kWeightLimit))
      return false;
  }
  if (rule.extended && extBlocks > 0 && blockNo % extBlocks == 0)
    estimateSigns();
  ++blockNo;
  return true;
}

void InfomaxTrainer::estimateSigns() {
  const int frames = static_cast<int>(X.n_cols);
  const Matrix_d* act = nullptr;
  Matrix_d whole;
  if (frames > rule.kurtsize) {
    for (int& d : draws)
      d = static_cast<int>(frames * uniform30());
    // Frame 0 is never used for the estimate: its draws are made again.
    bool again = true;
    while (again) {
      again = false;
      for (int& d : draws) {
        if (d == 0) {
          d = static_cast<int>(frames * uniform30());
          again = again || d == 0;
        }
      }
    }
    gatherColumns(Xk, X, draws.data(), rule.kurtsize);
    P = W * Xk;
    act = &P;
  } else {
    whole = W * X;
    act = &whole;
  }
  const arma::uword ncomps = W.n_rows;
  const arma::uword n = act->n_cols;
  Vector_d m2(ncomps, arma::fill::zeros), m4(ncomps, arma::fill::zeros);
  for (arma::uword j = 0; j < n; ++j) {
    const double* p = act->colptr(j);
    for (arma::uword r = 0; r < ncomps; ++r) {
      const double sq = p[r] * p[r];
      m2(r) += sq;
      m4(r) += sq * sq;
    }
  }
  bool same = true;
  for (arma::uword r = 0; r < ncomps; ++r) {
    const double mean2 = m2(r) / static_cast<double>(n);
    const double kk = m4(r) / static_cast<double>(n) / (mean2 * mean2) - 3.0;
    const double smoothed = kKurtosisMomentum * kk + (1.0 - kKurtosisMomentum) * oldkk(r);
    oldkk(r) = smoothed;
    const double v = smoothed + kSignBias;
    const double s = v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0);
    signs(r) = s;
    same = same && s == oldsigns(r);
    oldsigns(r) = s;
  }
  signCount = same ? signCount + 1 : 0;
  if (signCount > kSignCountLimit) {
    extBlocks = static_cast<int>(kSignCountFactor * extBlocks);
    signCount = 0;
  }
  ++estimates;
}

} // namespace QVornaDataProcessing
