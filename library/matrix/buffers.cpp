// Segmenting, folding, epoch means and block-wise peaks of double columns.
#include "matrix/buffers.h"

#include "core/vornafatal.h"
#include "matrix/elementfunctions.h"
#include "matrix/matrixreductions.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace vornaMatrix {
namespace {

[[noreturn]] void outOfBounds() { throw std::out_of_range("Mat::operator(): index out of bounds"); }

} // namespace

Matrix_d buffer(const Vector_d& x, int n) {
  if (n <= 0)
    vornaIo::throwText("Zero or negative input in datawrap!");
  const arma::uword length = x.n_elem;
  if (length == 0)
    throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
  const auto rows = static_cast<arma::uword>(n);
  const auto segments = static_cast<arma::uword>(std::ceil(static_cast<double>(length) / n));
  Matrix_d out(rows, segments, arma::fill::zeros);
  // Column-major storage makes the segments one contiguous run; the zeros stay behind the data.
  std::copy(x.begin(), x.end(), out.begin());
  return out;
}

Vector_d datawrap(const Vector_d& x, int n) { return sum_d(buffer(x, n), 2); }

Vector_d epoch(const Vector_d& times, const Vector_d& values, double rate, double divisor) {
  const arma::uword count = times.n_elem;
  if (count == 0)
    throw std::logic_error("max(): object has no elements");

  std::vector<long long> index(count);
  long long largest = std::numeric_limits<long long>::lowest();
  for (arma::uword i = 0; i < count; ++i) {
    const double sample = round_d(times[i] * rate);
    if (!std::isfinite(sample))
      index[i] = 0;
    else if (sample < std::numeric_limits<int>::min() || sample > std::numeric_limits<int>::max())
      throw std::out_of_range("epoch: sample index outside the int range");
    else
      index[i] = static_cast<long long>(sample);
    largest = std::max(largest, index[i]);
  }

  // The step signal is the largest index plus one, brought up to whole epochs.
  const double perEpoch = rate / divisor;
  const double epochs = std::ceil(static_cast<double>(largest + 1) / perEpoch);
  const double samples = std::trunc(epochs * perEpoch);
  if (std::isnan(samples) || samples > std::numeric_limits<int>::max())
    throw std::out_of_range("epoch: step signal length outside the int range");
  const long long length = samples > 0 ? static_cast<long long>(samples) : 0;
  Vector_d step(static_cast<arma::uword>(length), arma::fill::zeros);

  for (arma::uword i = 0; i + 1 < count; ++i) {
    if (i >= values.n_elem)
      outOfBounds();
    const long long first = index[i];
    const long long last = index[i + 1];
    if (last < first)
      continue;
    if (first < 0 || last >= length)
      outOfBounds();
    for (long long s = first; s <= last; ++s)
      step[static_cast<arma::uword>(s)] = values[i];
  }

  // With whole epochs present floor(perEpoch) <= length, so the row count is a sample count.
  const auto columns = epochs > 0 ? static_cast<arma::uword>(epochs) : 0;
  const auto rows =
      columns > 0 && perEpoch >= 1.0 ? static_cast<arma::uword>(std::floor(perEpoch)) : 0;
  Matrix_d cut(rows, columns);
  std::copy_n(step.begin(), cut.n_elem, cut.begin());
  return nanmean_d(cut, 1);
}

std::vector<int> FindMaxima(const Vector_d& x, int blockLength, int lag, double threshold,
                            int minDistance) {
  const long long length = static_cast<long long>(x.n_elem);
  const double lowest = std::numeric_limits<double>::lowest();

  // NaN (a dropout, a gap in the recording) never takes part in a peak: it never becomes a
  // block's best, a rise over a NaN is no rise, and a NaN neighbour never shields a peak.

  // Each block's first largest sample. A block is closed when the next one starts or when the
  // last sample is reached, before that sample is looked at. A block without a number would
  // name the previous block's peak again; it names none.
  std::vector<long long> candidates;
  long long counter = -1;
  double best = lowest;
  long long bestAt = -1;
  for (long long k = 0; k < length; ++k) {
    ++counter;
    if (counter == blockLength || k == length - 1) {
      if (candidates.empty() || candidates.back() != bestAt)
        candidates.push_back(bestAt);
      counter = 0;
      best = lowest;
    }
    if (x[static_cast<arma::uword>(k)] > best) {
      best = x[static_cast<arma::uword>(k)];
      bestAt = k;
    }
  }

  // Rise over the sample `lag` earlier; judged on all candidates before any is dropped.
  std::vector<long long> risen;
  for (const long long c : candidates) {
    const long long earlier = c - lag;
    if (earlier < 0)
      continue;
    if (earlier >= length || c < 0)
      outOfBounds();
    const double here = x[static_cast<arma::uword>(c)];
    if (here - threshold > x[static_cast<arma::uword>(earlier)])
      risen.push_back(c);
  }

  // Of two neighbours too close together the lower goes; every pair is judged on the same list.
  // A NaN is lower than every number.
  const auto higher = [&](long long a, long long b) {
    const double va = x[static_cast<arma::uword>(a)];
    const double vb = x[static_cast<arma::uword>(b)];
    return va > vb || (std::isnan(vb) && !std::isnan(va));
  };
  std::vector<bool> drop(risen.size(), false);
  for (std::size_t i = 0; i + 1 < risen.size(); ++i) {
    if (risen[i + 1] - risen[i] >= minDistance)
      continue;
    if (higher(risen[i + 1], risen[i]))
      drop[i] = true;
    else
      drop[i + 1] = true;
  }
  std::vector<int> peaks;
  for (std::size_t i = 0; i < risen.size(); ++i)
    if (!drop[i])
      peaks.push_back(static_cast<int>(risen[i]));
  return peaks;
}

Vector_b veq(Matrix_d& m, const Vector_d& v) {
  if (m.n_rows == v.n_elem) {
    Vector_b out(m.n_cols);
    for (arma::uword c = 0; c < m.n_cols; ++c) {
      bool same = true;
      for (arma::uword r = 0; r < m.n_rows && same; ++r)
        same = m(r, c) == v[r];
      out[c] = same ? 1 : 0;
    }
    return out;
  }
  Vector_b out(m.n_rows);
  if (m.n_rows > 0 && v.n_elem < m.n_cols)
    outOfBounds();
  for (arma::uword r = 0; r < m.n_rows; ++r) {
    bool same = true;
    for (arma::uword c = 0; c < m.n_cols && same; ++c)
      same = m(r, c) == v[c];
    out[r] = same ? 1 : 0;
  }
  return out;
}

} // namespace vornaMatrix
