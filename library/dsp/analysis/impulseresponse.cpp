// Impulse response of a digital filter and the estimate of its length.
#include "dsp/analysis/impulseresponse.h"

#include "core/vornafatal.h"
#include "dsp/filtering/detail/directform.h"
#include "matrix/complexfunctions.h"
#include "matrix/find.h"
#include "matrix/reductions.h"
#include "stats/polynomials/polynomials.h"

#include "fdm/fdm.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <optional>
#include <stdexcept>

namespace vornaMath {

namespace {

using cplx = std::complex<double>;

constexpr double kUnstableMagnitude = 1.0001;
constexpr double kUnitCircleDistance = 5e-5;
constexpr double kDefaultTolerance = 5e-5;
constexpr double kGroupingTolerance = 0.001;
constexpr double kImpulseresponseTwoPi = 6.283185307179586;

// Truncation towards zero; lengths beyond the int range are clamped, NaN counts as 0.
int truncLength(double x) {
  if (std::isnan(x))
    return 0;
  if (x >= static_cast<double>(INT_MAX))
    return INT_MAX;
  if (x <= static_cast<double>(INT_MIN))
    return INT_MIN;
  return static_cast<int>(x);
}

// The response of a filter without feedback (a exactly (1)) to the unit impulse, as the
// library's own loop gives it from rest, without running the loop over the long tail of zero
// inputs. Each output there is b(k) x 1 plus signed zeros (b(i) x 0): b(k) itself when it is not
// zero; otherwise a sum of zeros, -0 only when every term is -0 (the zero start state is +0 and
// ends the sum before the last tap). Empty when a coefficient is not finite (inf x 0 is NaN):
// the loop then decides.
std::optional<Vector_d> firImpulse(const Vector_d& b, arma::uword count) {
  if (!b.is_finite())
    return std::nullopt;
  const arma::uword s = b.n_elem - 1; // the order
  bool allNegative = true;
  for (double v : b)
    allNegative = allNegative && std::signbit(v);
  Vector_d h(count);
  for (arma::uword k = 0; k < count; ++k) {
    if (k <= s && b(k) != 0.0)
      h(k) = b(k);
    else
      h(k) = (k >= s && allNegative) ? -0.0 : 0.0;
  }
  return h;
}

} // namespace

Vector_d FilterImpulseResponse(Vector_d* t, Vector_d b, Vector_d a, int n, double fs) {
  if (fs == -1.0)
    fs = 1.0;
  if (n == -1) {
    const long long len = 6LL * FilterImpulseResponseLength(b, a, kDefaultTolerance);
    if (len > INT_MAX)
      vornaIo::throwText("FilterImpulseResponse: impulse response too long!");
    n = static_cast<int>(len);
  }
  const arma::uword count = static_cast<arma::uword>(std::max(n, 0));
  Vector_d x(count, arma::fill::zeros);
  Vector_d times(count);
  for (arma::uword i = 0; i < count; ++i)
    times(i) = static_cast<double>(i);
  if (count > 0)
    x(0) = 1.0;
  if (a.n_elem == 1 && a(0) == 1.0 && !b.is_empty()) {
    if (std::optional<Vector_d> h = firImpulse(b, count)) {
      *t = times / fs;
      return std::move(*h);
    }
  }
  // An unstable design has an impulse response too, and showing it is how a user sees why.
  const Vector_d h = directform::unguardedFilter(b, a, x);
  *t = times / fs;
  return h;
}

int FilterImpulseResponseLength(Vector_d b, Vector_d a, double tol) {
  if (a.is_empty())
    throw std::out_of_range("Mat::operator(): index out of bounds");
  const int minimum = static_cast<int>(b.n_elem + a.n_elem) - 1;
  if (a(0) == 1.0 && arma::all(a.tail(a.n_elem - 1) == 0.0))
    return static_cast<int>(b.n_elem);
  const std::vector<int> first = vornaMatrix::find(b, 1, true);
  const int delay = first.empty() ? 0 : first[0] - 1;
  const Vector_c poles = PolynomialRoots(a);
  const Vector_d magnitudes = vornaMatrix::abs_c(poles);
  const int length = arma::any(magnitudes > kUnstableMagnitude)
                         ? FilterImpulseResponseLengthUnstable(poles)
                         : FilterImpulseResponseLengthStable(poles, tol, delay);
  return std::max(length, minimum);
}

int FilterImpulseResponseLengthStable(Vector_c poles, double tol, int delay) {
  // A pole at z = 1 does not decay; treated as one at -1 it contributes an oscillation of
  // period 2.
  for (cplx& p : poles)
    if (std::abs(p - 1.0) < kUnitCircleDistance)
      p = -p;
  std::vector<arma::uword> inside;
  double periods = 0.0;
  bool onCircle = false;
  for (arma::uword i = 0; i < poles.n_elem; ++i) {
    if (std::fabs(std::abs(poles(i)) - 1.0) < kUnitCircleDistance) {
      const double period =
          kImpulseresponseTwoPi / std::fabs(fdm_atan2(poles(i).imag(), poles(i).real()));
      periods = onCircle ? std::max(periods, 5.0 * period) : 5.0 * period;
      onCircle = true;
    } else {
      inside.push_back(i);
    }
  }
  if (inside.empty())
    return truncLength(periods);
  const Vector_c remaining = poles.elem(arma::uvec(inside));
  int k = -1;
  const double rho = vornaMatrix::max_d(&k, vornaMatrix::abs_c(remaining));
  const double m = Multiplicity(remaining, std::max(k, 0), kGroupingTolerance);
  const double decay = std::log10(tol) * m / std::log10(rho);
  if (!onCircle)
    return truncLength(decay + delay);
  return truncLength((std::isnan(decay) ? periods : std::max(decay, periods)) + delay);
}

int FilterImpulseResponseLengthUnstable(Vector_c poles) {
  double rho = 1.0;
  for (const cplx& p : poles)
    rho = std::max(rho, std::abs(p));
  return truncLength(6.0 / std::log10(rho));
}

double Multiplicity(Vector_c poles, int index, double tol) {
  std::vector<int> positions;
  const Vector_d mult = PolesMultiplicities(&positions, poles, tol, true);
  const arma::uword j = static_cast<arma::uword>(positions.at(static_cast<size_t>(index)));
  double c = mult(j);
  for (arma::uword i = j + 1; i < mult.n_elem && mult(i) > c; ++i)
    c += 1.0;
  return c;
}

Vector_d PolesMultiplicities(std::vector<int>* positions, Vector_c poles, double tol,
                             bool reorder) {
  const int n = static_cast<int>(poles.n_elem);
  std::vector<int> work;
  if (reorder) {
    vornaMatrix::sort_d(&work, -vornaMatrix::abs_c(poles), false);
  } else {
    for (int i = 0; i < n; ++i)
      work.push_back(i);
  }
  Vector_d mult(static_cast<arma::uword>(n), arma::fill::zeros);
  positions->assign(static_cast<size_t>(n), 0);
  std::vector<cplx> remaining;
  for (int w : work)
    remaining.push_back(poles(static_cast<arma::uword>(w)));
  arma::uword place = 0;
  while (remaining.size() > 1) {
    const cplx r = remaining[1];
    const bool noneAtOrigin = std::all_of(remaining.begin(), remaining.end(),
                                          [](const cplx& p) { return std::abs(p) != 0.0; });
    const double limit = noneAtOrigin ? tol * fdm_sqrt(std::norm(r)) : tol;
    std::vector<cplx> keep;
    std::vector<int> keepWork;
    double count = 0.0;
    for (size_t j = 0; j < remaining.size(); ++j) {
      // The reference always joins its own group, so every pass removes at least one pole.
      if (j == 1 || std::abs(r - remaining[j]) < limit) {
        count += 1.0;
        mult(place) = count;
        (*positions)[place] = work[j];
        ++place;
      } else {
        keep.push_back(remaining[j]);
        keepWork.push_back(work[j]);
      }
    }
    remaining.swap(keep);
    work.swap(keepWork);
  }
  if (remaining.size() == 1) {
    mult(place) = 1.0;
    (*positions)[place] = work[0];
  }
  return mult;
}

} // namespace vornaMath
