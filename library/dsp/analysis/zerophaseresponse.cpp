// Zero-phase response of a digital filter: signed amplitude, continuous phase, phase delay.
#include "dsp/analysis/zerophaseresponse.h"

#include "dsp/analysis/coefficients.h"
#include "dsp/analysis/frequencyresponse.h"
#include "dsp/filtering/convolution.h"

#include <cmath>
#include <stdexcept>

namespace vornaMath {

namespace {

// Splits a filter's frequency response into a signed real amplitude and a phase without sign
// jumps. The general path refines the requested frequencies to a dense grid, takes phase and
// response there, derives a sign for each point from the phase jumps, and thins the results back
// to the request. Sign, phase and response are combined element by element, so they must come from
// the same grid. A separate closed form serves linear-phase FIR filters, and the phase delay is
// built on the general path.
constexpr double kZerophaseresponsePi = 3.141592653589793;
// A step larger than 170 degrees between neighbouring phase values is a jump.
constexpr double kJump = 2.9670597283903604;
// Values within 0.4 pi of a multiple of pi count as near it.
constexpr double kNearMultiple = 1.2566370614359172;

// Position of the first element from start on that is not NaN; none is armadillo's index error.
arma::uword firstNumber(const Vector_d& phi, arma::uword start) {
  for (arma::uword i = start; i < phi.n_elem; ++i)
    if (!std::isnan(phi(i)))
      return i;
  throw std::out_of_range("Mat::operator(): index out of bounds");
}

bool startsSymmetric(const Vector_d& phi, arma::uword start) {
  const arma::uword j = firstNumber(phi, start);
  // The remainder is the signed distance to the nearest multiple of pi, at most pi / 2 in size. A
  // phase of 3.0 gives about -0.14 and counts as near; pi / 2 gives 1.57 and does not.
  const double r = std::remainder(phi(j), kZerophaseresponsePi);
  return j == start + 1 || std::isnan(r) || std::fabs(r) <= kNearMultiple;
}

// The dense point count of a one-element point request.
int pointCount(const Vector_d& g) { return static_cast<int>(g(0)); }

void dropFirst(Vector_d& v) {
  // Removing a row from an empty vector would throw, so an empty one is left as it is.
  if (!v.is_empty())
    v.shed_row(0);
}

void dropLast(Vector_d& v) {
  if (!v.is_empty())
    v.shed_row(v.n_elem - 1);
}

} // namespace

Vector_d ZeroPhaseComputePhase(Vector_d b, Vector_d a, Vector_d g) {
  if (g.n_elem == 1)
    return FilterPhaseResponse(b, a, pointCount(g), -1, Vector_d(), "undef");
  return FilterPhaseResponse(b, a, -1, -1, g, "undef");
}

Vector_c ZeroPhaseComputeFResp(Vector_d* wOut, Vector_d*, Vector_d b, Vector_d a, Vector_d g) {
  if (g.n_elem == 1)
    return FilterFrequencyResponse(wOut, b, a, pointCount(g), -1, Vector_d(), "onesided");
  return FilterFrequencyResponse(wOut, b, a, -1, -1, g, "onesided");
}

Vector_d ZeroPhaseGaps(Vector_d phi) {
  // The closing bound equals the length, so neighbouring bounds always delimit a run. [0, -1, 2.1,
  // 1.1] steps by 3.1 before index 2 and gives [0, 2, 4]. A difference with NaN compares false, so
  // NaN runs are left to ZeroPhaseFindNans.
  std::vector<double> bounds{0.0};
  for (arma::uword k = 0; k + 1 < phi.n_elem; ++k)
    if (std::fabs(phi(k + 1) - phi(k)) > kJump)
      bounds.push_back(static_cast<double>(k + 1));
  bounds.push_back(static_cast<double>(phi.n_elem));
  return Vector_d(bounds);
}

Vector_d ZeroPhaseFindNans(Vector_d phi) {
  std::vector<double> starts;
  // Only the first index of each NaN run is kept: [NaN, NaN, 1, NaN] gives 0 and 3.
  for (arma::uword k = 0; k < phi.n_elem; ++k)
    if (std::isnan(phi(k)) && (k == 0 || !std::isnan(phi(k - 1))))
      starts.push_back(static_cast<double>(k));
  return Vector_d(starts);
}

Vector_d ZeroPhaseFindPhaseJumps(Vector_d phi) {
  // The sign estimate flips once per pair of bounds, so a repeated bound would add a run of length
  // 0 and invert all later signs. A NaN at index 0 would cause this, as 0 is already a bound;
  // unique removes the repeat and also sorts.
  return arma::unique(Vector_d(arma::join_cols(ZeroPhaseGaps(phi), ZeroPhaseFindNans(phi))));
}

bool ZeroPhaseIsSymmetric(Vector_d phi, int start) {
  return startsSymmetric(phi, static_cast<arma::uword>(start));
}

bool ZeroPhaseFindSym(bool* centreSym, int* type, bool* sym, Vector_d phi, Vector_d g) {
  const bool startSym = startsSymmetric(phi, 0);
  // A frequency list has no point count; its centre is the middle of the phase column.
  const arma::uword centre =
      g.n_elem == 1 ? static_cast<arma::uword>(static_cast<int>(g(0) / 2)) : phi.n_elem / 2;
  *centreSym = startsSymmetric(phi, centre);
  *sym = false;
  *type = 2;
  return startSym;
}

Vector_d ZeroPhaseEstimateHSign(bool* pos, int* type, bool* sym, Vector_d b, Vector_d a,
                                Vector_d phi, bool whole, Vector_d g) {
  if (phi.is_empty())
    throw std::out_of_range("Mat::operator(): index out of bounds");
  const arma::uword m = whole ? phi.n_elem / 2 : phi.n_elem;
  // NaN differs from itself, so phi == phi holds nowhere only when every value is NaN. No sign can
  // be derived then, and the result is NaN throughout.
  if (phi.has_nan() && !arma::any(phi == phi)) {
    *pos = true;
    *sym = false;
    *type = 0;
    return Vector_d(phi.n_elem, arma::fill::value(arma::datum::nan));
  }
  const Vector_d bounds = ZeroPhaseFindPhaseJumps(Vector_d(phi.head(m)));
  // When phi starts with a number, pos follows the gain at frequency 0, where z = 1 turns both
  // polynomials into coefficient sums: b = [1, 1] and a = [1, -0.5] give 2 / 0.5 = 4, so positive.
  // After leading NaNs the sign of the first usable phase decides instead.
  const arma::uword j = firstNumber(phi, 0);
  *pos = j > 0 ? phi(j) > 0 : arma::accu(b) / arma::accu(a) > 0;
  Vector_d s(m);
  double sign = *pos ? 1.0 : -1.0;
  arma::uword at = 0;
  // Bounds [0, 2, 4] with a positive start fill s with [1, 1, -1, -1].
  for (arma::uword i = 0; i + 1 < bounds.n_elem; ++i) {
    const arma::uword run = static_cast<arma::uword>(bounds(i + 1) - bounds(i));
    for (arma::uword r = 0; r < run && at < m; ++r)
      s(at++) = sign;
    sign = -sign;
  }
  *sym = false;
  if (whole) {
    bool centreSym = false;
    ZeroPhaseFindSym(&centreSym, type, sym, phi, g);
    // A first half of [1, -1] becomes [1, -1, -1, 1] when the centre is symmetric, and [1, -1, 1,
    // -1] otherwise.
    const Vector_d mirrored = arma::flipud(s);
    s = arma::join_cols(s, centreSym ? mirrored : Vector_d(-mirrored));
  }
  return s;
}

Vector_d ZeroPhaseComputeContinuousPhase(Vector_d s, Vector_d phi, bool pos) {
  // Maps +1 to 0 and -1 to -1, so a sign change differs by exactly 1 in size and the running sum
  // below counts the changes so far.
  const Vector_d t = (s - 1) / 2;
  Vector_d d(t.n_elem, arma::fill::zeros);
  for (arma::uword i = 1; i < t.n_elem; ++i)
    d(i) = t(i) - t(i - 1);
  // Each sign change is paid for with one pi, which cancels the upward jump in phi: phi = [0, -1,
  // 2.1] with s = [1, 1, -1] becomes [0, -1, -1.04].
  Vector_d phic = phi - kZerophaseresponsePi * arma::cumsum(arma::abs(d));
  // A negative first sign is a factor of exp(i pi), so the phase must move by pi for the product
  // to stay H. The direction depends on the sign of the first phase value: pi goes to 0, and -pi
  // also goes to 0.
  if (!pos)
    phic += !phic.is_empty() && phic(0) >= 0 ? -kZerophaseresponsePi : kZerophaseresponsePi;
  return phic;
}

Vector_d ZeroPhaseComputeFreqV(Vector_d f, double fs) {
  return fs != -1 ? Vector_d(2 * kZerophaseresponsePi * f / fs) : f;
}

int ZeroPhaseDetermineType(int order, bool symmetric) {
  const bool odd = order % 2 != 0;
  return symmetric ? (odd ? 2 : 1) : (odd ? 4 : 3);
}

Vector_d ZeroPhaseExtractNorW(Vector_d w) { return w.is_empty() ? Vector_d{512.0} : w; }

Vector_d ZeroPhaseExactZeroPhase(Vector_d* wOut, Vector_d* phiOut, Vector_d*, vornaIo::vornaString*,
                                 Vector_d b, int n, double fs, Vector_d w) {
  const arma::uvec nonZero = arma::find(b != 0.0);
  arma::uword first = 0;
  if (!nonZero.is_empty()) {
    // Trailing zeros are cut because they would raise the order and so the delay. Leading zeros
    // stay in b, since they do delay the signal.
    b = Vector_d(b.head(nonZero(nonZero.n_elem - 1) + 1));
    first = nonZero(0);
  }
  const int order = static_cast<int>(b.n_elem) - 1;
  int type = 1;
  if (b.n_elem != 1)
    type =
        ZeroPhaseDetermineType(order, SignalUtilsSymmetryTest(b, true, -1).narrow == "symmetric");
  const Vector_c H = FilterFrequencyResponse(wOut, b, Vector_d{1.0}, n, fs, w, "onesided");
  const Vector_d omega = ZeroPhaseComputeFreqV(*wOut, fs);
  // The centre of the nonzero span: [0, 1, 2, 1, 0] is cut to order 3 with first = 1, so the delay
  // is 2, the position of the middle coefficient.
  const double delay = (static_cast<double>(first) + order) / 2;
  // Antisymmetric coefficients add a quarter turn: [1, -1] has the response 2 sin(w / 2) exp(i (pi
  // / 2 - w / 2)).
  const double offset = type >= 3 ? kZerophaseresponsePi / 2 : 0.0;
  *phiOut = offset - delay * omega;
  Vector_d Hr(H.n_elem);
  // Turning H back by the linear phase leaves the signed amplitude in the real part.
  for (arma::uword i = 0; i < H.n_elem; ++i)
    Hr(i) = (H(i) * std::exp(std::complex<double>(0.0, -(*phiOut)(i)))).real();
  return Hr;
}

Vector_d ZeroPhase(Vector_d* wOut, Vector_d* phiOut, Vector_d b, Vector_d a, int n, double,
                   Vector_d w) {
  Vector_d r = !w.is_empty() ? w : Vector_d{n == -1 ? 512.0 : static_cast<double>(n)};
  int added = 0;
  if (r.n_elem >= 2) {
    // The sign is anchored at frequency 0, so a list lying wholly on one side of it is extended to
    // reach it: [0.5, 1] becomes [0, 0.5, 1]. The value of added records which end must be dropped
    // again.
    if (!arma::any(r >= 0.0)) {
      r = arma::join_cols(r, Vector_d{0.0});
      added = 1;
    } else if (!arma::any(r <= 0.0)) {
      r = arma::join_cols(Vector_d{0.0}, r);
      added = -1;
    }
  }
  int p = 1;
  bool whole = false;
  const Vector_d g = GetInterpFrequencies(&p, &whole, r, "undef");
  const Vector_d phi = ZeroPhaseComputePhase(b, a, g);
  bool pos = true, sym = false;
  int type = 0;
  Vector_d s = ZeroPhaseEstimateHSign(&pos, &type, &sym, b, a, phi, false, g);
  Vector_d aux;
  const Vector_c H = ZeroPhaseComputeFResp(wOut, &aux, b, a, g);
  if (r.n_elem >= 2) {
    // The sign at frequency 0 follows the sign of the gain there, as on the grid, where the
    // first run starts at 0. An appended 0 is the last knot of the dense grid.
    arma::uword ref = 0;
    if (added == 1) {
      // With [-1, -0.5] extended to three entries, this is index 2p of the dense grid.
      ref = (r.n_elem - 1) * static_cast<arma::uword>(p);
    } else if (added == 0) {
      const arma::uvec nonNegative = arma::find(g >= 0.0, 1);
      ref = nonNegative.is_empty() ? 0 : nonNegative(0);
    }
    // Phase jumps fix only the relative signs of the runs, so one flip of the whole vector
    // corrects the anchor and keeps the alternation.
    if (s(ref) != (pos ? 1.0 : -1.0))
      s = -s;
  }
  Vector_d Hr = s % arma::abs(H);
  // The continuous phase must carry the offset of pi whenever the first sign is negative, so
  // that Hr exp(i phi_c) stays H after a flip above.
  const bool startsPositive = s.is_empty() || std::isnan(s(0)) ? pos : s(0) > 0;
  Vector_d phic = ZeroPhaseComputeContinuousPhase(s, phi, startsPositive);
  // All three vectors are thinned by the same p so that equal indices still mean the same
  // frequency. The added 0 is dropped only afterwards, when it is a single entry at the end.
  Hr = Decimate(Hr, p, "step");
  phic = Decimate(phic, p, "step");
  Vector_d f = Decimate(*wOut, p, "step");
  if (added == 1) {
    dropLast(Hr);
    dropLast(phic);
    dropLast(f);
  } else if (added == -1) {
    dropFirst(Hr);
    dropFirst(phic);
    dropFirst(f);
  }
  *wOut = f;
  *phiOut = phic;
  return Hr;
}

Vector_d ZeroPhase(Vector_d b, Vector_d a, int n, double fs) {
  Vector_d w, phi;
  return ZeroPhase(&w, &phi, b, a, n, fs, Vector_d());
}

Vector_d FilterPhaseDelay(Vector_d b, Vector_d a, int n, double fs, Vector_d w) {
  Vector_d freq, phic;
  ZeroPhase(&freq, &phic, b, a, n, fs, w);
  // Divides element by element on the frequencies ZeroPhase returned. A pure one-sample delay, b =
  // [0, 1] and a = [1], has the phase -w and gives 1 at every w other than 0.
  return -phic / freq;
}

} // namespace vornaMath
