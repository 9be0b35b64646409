// Integer and floating-point ramps, linearly spaced values and random permutations.
#include "matrix/ramps.h"

#include "core/vornafatal.h"
#include "matrix/conversions.h"
#include "system/random15.h"

#include <cmath>
#include <cstdint>
#include <utility>

namespace vornaMatrix {

namespace {

// Values are formed in 64 bits from a precomputed count, so a ramp ending at INT_MAX or
// INT_MIN stops there instead of wrapping around.
std::vector<int> steppedRamp(int a, int b, int c) {
  std::vector<int> r;
  if (c == 0 || (c > 0 && a > b) || (c < 0 && a < b))
    return r;
  const std::int64_t span = static_cast<std::int64_t>(b) - a;
  const std::int64_t count = span / c + 1;
  r.reserve(static_cast<std::size_t>(count));
  std::int64_t value = a;
  for (std::int64_t k = 0; k < count; ++k, value += c)
    r.push_back(static_cast<int>(value));
  return r;
}

arma::Col<unsigned long long> positionsOf(const std::vector<int>& list) {
  arma::Col<unsigned long long> r(list.size(), arma::fill::none);
  for (std::size_t i = 0; i < list.size(); ++i)
    r[i] = static_cast<unsigned long long>(static_cast<long long>(list[i]));
  return r;
}

std::vector<double> runningSum(double a, double b, double c) {
  std::vector<double> values;
  const bool up = c > 0;
  if (!(up || c < 0))
    return values; // c is 0 or NaN
  auto inRange = [&](double v) { return up ? v <= b : v >= b; };
  if (!inRange(a))
    return values; // also a or b NaN
  if (std::isinf(b))
    vornaIo::throwText("ramp: the end is infinite, so the ramp never ends");
  const double estimate = std::floor((b - a) / c);
  if (estimate >= 0 && estimate < 1e9)
    values.reserve(static_cast<std::size_t>(estimate) + 2);
  double v = a;
  while (inRange(v)) {
    values.push_back(v);
    const double next = v + c;
    if (next == v)
      vornaIo::throwText("ramp: the step is too small to change the value, so the ramp never ends");
    v = next;
  }
  return values;
}

// Swaps element i with a random j <= i for i = 1..n-1. Below a quarter of the generator's range
// j comes from the generator directly; longer lists use a xorshift state seeded from it, as the
// 15-bit values would reach only the first 32768 positions.
void shuffle(std::vector<int>& list) {
  const std::size_t n = list.size();
  if (n < 8191) {
    for (std::size_t i = 1; i < n; ++i) {
      const std::size_t j = static_cast<std::size_t>(vornaSys::random15()) % (i + 1);
      if (j != i)
        std::swap(list[i], list[j]);
    }
    return;
  }
  const std::uint32_t low = static_cast<std::uint32_t>(vornaSys::random15());
  const std::uint32_t high = static_cast<std::uint32_t>(vornaSys::random15());
  std::uint32_t x = low ^ (high << 15);
  for (std::size_t i = 1; i < n; ++i) {
    if (x == 0)
      x = 1;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const std::size_t j = x % (i + 1);
    std::swap(list[i], list[j]);
  }
}

} // namespace

std::vector<int> ramp(int a, int b) { return steppedRamp(a, b, 1); }

std::vector<int> ramp(int a, int b, int c) { return steppedRamp(a, b, c); }

arma::Col<unsigned long long> armaramp(int a, int b) { return positionsOf(steppedRamp(a, b, 1)); }

arma::Col<unsigned long long> armaramp(int a, int b, int c) {
  return positionsOf(steppedRamp(a, b, c));
}

Vector_d ramp(double a, double b, double c) { return fromStdDoubleVec(runningSum(a, b, c)); }

Vector_c ramp_c(double a, double b, double c) {
  const std::vector<double> values = runningSum(a, b, c);
  Vector_c r(values.size(), arma::fill::none);
  for (std::size_t i = 0; i < values.size(); ++i)
    r[i] = std::complex<double>(values[i], 0.0);
  return r;
}

Vector_d linspace(double a, double b, int n) {
  Vector_d r(static_cast<arma::uword>(static_cast<long long>(n)), arma::fill::zeros);
  r(0) = a;
  const double step = (b - a) / (n - 1);
  for (int i = 1; i < n; ++i)
    r[i] = step * i + a;
  return r;
}

std::vector<int> randperm(int n) {
  if (n < 1)
    return {};
  std::vector<int> r = ramp(1, n);
  shuffle(r);
  return r;
}

std::vector<int> randperm0(int n) {
  if (n < 1)
    return {};
  std::vector<int> r = ramp(0, n - 1);
  shuffle(r);
  return r;
}

} // namespace vornaMatrix
