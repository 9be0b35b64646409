// Conversion of zeros, poles and gain into a scaled cascade of second-order sections.
#include "dsp/analysis/secondordersections.h"

#include "core/vornafatal.h"
#include "dsp/analysis/coefficients.h"
#include "dsp/analysis/stability.h"
#include "dsp/filtering/convolution.h"
#include "dsp/iir/zeropole.h"
#include "matrix/reductions.h"
#include "stats/polynomials/cplxpair.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace vornaMath {

namespace {

using cplx = std::complex<double>;

// Passed to Cplxpair when the zeros and poles are paired.
constexpr double kPairingTolerance = 2.220446049250313e-16; // 2^-52

// Unit-gain section row [b0, b1, b2, a0, a1, a2] (or the first-order coefficients) of the
// given zeros and poles.
arma::rowvec sectionRow(const Vector_c& z, const Vector_c& p) {
  Vector_d den;
  const Vector_d num = ZeroPoleToTransferFcn(&den, z, p, 1.0);
  // The rows are stacked by appendRow, which needs the same width each time: three numerator and
  // three denominator coefficients for a pair of poles.
  return arma::join_rows(num.t(), den.t());
}

// An empty matrix is replaced by the first row, so the builders can start from a default Matrix_d.
Matrix_d appendRow(const Matrix_d& sos, const arma::rowvec& row) {
  if (sos.is_empty())
    return Matrix_d(row);
  return arma::join_cols(sos, row);
}

Vector_c pair(const cplx& x, const cplx& y) { return Vector_c{x, y}; }

// First position of the smallest |candidates - target|; NaN distances are skipped.
arma::uword nearest(const std::vector<cplx>& candidates, const cplx& target) {
  Vector_d distance(candidates.size());
  for (size_t i = 0; i < candidates.size(); ++i)
    distance(i) = std::abs(candidates[i] - target);
  int pos = -1;
  vornaMatrix::min_d(&pos, distance);
  // pos starts at -1, and a negative value must not reach the cast, which would turn it into a
  // huge index.
  if (pos < 0)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  return static_cast<arma::uword>(pos);
}

std::vector<cplx> toList(const Vector_c& v) { return std::vector<cplx>(v.begin(), v.end()); }

// perm[i] is the input position of the i-th smallest key: keys [0.5, 0.1] give perm [1, 0]. There
// must be one key for each value.
Vector_c sortedByKey(const Vector_c& values, const Vector_d& keys) {
  std::vector<int> perm;
  vornaMatrix::sort_d(&perm, keys, false);
  Vector_c out(values.n_elem);
  for (size_t i = 0; i < perm.size(); ++i)
    out(i) = values(static_cast<arma::uword>(perm[i]));
  return out;
}

} // namespace

// The steps depend on their order: poles are sorted first, zeros are then arranged to follow them,
// and FormSOS pairs the two lists purely by index. The gain stays apart from the rows and is
// returned through g, which receives k unchanged under the setting "none" chosen by
// ZPGTSOS_ParseInput.
Matrix_d ZeroPoleGainToSecondOrderSections(double* g, Vector_c z, Vector_c p, double k) {
  Vector_c poles;
  double gain = 0.0;
  vornaIo::vornaString direction;
  vornaIo::vornaString scale;
  bool mirrorPairs = false;
  Vector_c zeros = ZPGTSOS_ParseInput(&poles, &gain, &direction, &scale, &mirrorPairs, z, p, k);
  int nz = 0;
  int np = 0;
  int nsecs = 0;
  zeros = ZPGTSOS_OrderZP(&poles, &nz, &np, &nsecs, zeros, poles);
  Vector_c realZeros;
  Vector_c complexPoles;
  Vector_c realPoles;
  const Vector_c complexZeros =
      ZPGTSOS_BreakConjRealZP(&realZeros, &complexPoles, &realPoles, zeros, nz, poles, np);
  Vector_c orderedComplexPoles;
  Vector_c orderedRealPoles;
  poles = ZPGTSOS_OrderP(&orderedComplexPoles, &orderedRealPoles, complexPoles, realPoles);
  zeros =
      ZPGTSOS_OrderZ(complexZeros, orderedComplexPoles, realZeros, orderedRealPoles, mirrorPairs);
  Matrix_d sos = ZPGTSOS_FormSOS(nz, np, zeros, poles, nsecs);
  // Direction "up": rows stay in pole order, nearest the unit circle first.
  sos = ZPGTSOS_Scaling(&gain, sos, gain, nsecs, scale);
  *g = gain;
  return sos;
}

// The gain is discarded, so the cascade equals b/a only up to a constant factor. For b = [2, 2]
// and a = [1, -0.5] the zero is -1, the pole 0.5 and the gain 2, but the row is [1, 1, 0, 1, -0.5,
// 0].
Matrix_d TransferFcnToSecondOrderSection(Vector_d b, Vector_d a) {
  Vector_d den;
  const Vector_d num = EqTfLength(&den, b, a);
  Vector_c poles;
  double gain = 0.0;
  const Vector_c zeros = TransferFcnToZeroPole(&poles, &gain, num, den);
  double g = 0.0;
  return ZeroPoleGainToSecondOrderSections(&g, zeros, poles, gain);
}

Vector_c ZPGTSOS_ParseInput(Vector_c* poles, double* gain, vornaIo::vornaString* direction,
                            vornaIo::vornaString* scale, bool* mirrorPairs, Vector_c z, Vector_c p,
                            double k) {
  *poles = p;
  *gain = k;
  direction->narrow = "up";
  // "none" makes ZPGTSOS_Scaling return the rows untouched, and mirrorPairs = false sends all real
  // zeros through the nearest-pole matching in ZPGTSOS_OrderZ.
  scale->narrow = "none";
  *mirrorPairs = false;
  return z;
}

Vector_c ZPGTSOS_OrderZP(Vector_c* poles, int* nz, int* np, int* nsecs, Vector_c z, Vector_c p) {
  const Vector_c zeros = Cplxpair(z, kPairingTolerance);
  *poles = Cplxpair(p, kPairingTolerance);
  *nz = static_cast<int>(zeros.n_elem);
  *np = static_cast<int>(poles->n_elem);
  *nsecs = static_cast<int>(std::ceil(*np * 0.5));
  // FormSOS reads a pole at the index of each zero, so there must be at least as many poles as
  // zeros. Sections are counted by poles: 5 poles give 3 sections, the last with a single pole.
  if (*nz > *np)
    vornaIo::throwText("Error in ZeroPolGainToSecondOrderSections: too many zeros!");
  return zeros;
}

Vector_c ZPGTSOS_BreakConjRealZP(Vector_c* realZeros, Vector_c* complexPoles, Vector_c* realPoles,
                                 Vector_c z, int nz, Vector_c p, int np) {
  // A value counts as real only if its imaginary part is exactly zero (or NaN). The input order is
  // kept within both lists, so conjugates that Cplxpair placed side by side stay neighbours.
  const auto split = [](Vector_c* real, const Vector_c& v, int n) {
    std::vector<cplx> cx;
    std::vector<cplx> re;
    for (arma::uword i = 0; i < static_cast<arma::uword>(std::max(n, 0)); ++i)
      (std::fabs(v(i).imag()) > 0.0 ? cx : re).push_back(v(i));
    *real = Vector_c(re);
    return Vector_c(cx);
  };
  *complexPoles = split(realPoles, p, np);
  return split(realZeros, z, nz);
}

Vector_c ZPGTSOS_OrderP(Vector_c* orderedComplexPoles, Vector_c* orderedRealPoles,
                        Vector_c complexPoles, Vector_c realPoles) {
  Vector_d complexKeys(complexPoles.n_elem);
  for (arma::uword i = 0; i < complexPoles.n_elem; ++i) {
    const cplx& x = complexPoles(i);
    // The key is the distance to the nearest point of the unit circle, | |x| - 1 |: a pole of
    // modulus 0.9 gets 0.1 and comes before one of modulus 0.5. Conjugates have equal keys, so a
    // stable sort leaves each pair together.
    complexKeys(i) = std::abs(x - std::polar(1.0, std::arg(x)));
  }
  Vector_d realKeys(realPoles.n_elem);
  for (arma::uword i = 0; i < realPoles.n_elem; ++i) {
    const cplx& x = realPoles(i);
    // A pole at the origin has no direction to divide by, so its distance 1 is given directly.
    realKeys(i) = std::abs(x) == 0.0 ? 1.0 : std::abs(x - x / std::abs(x));
  }
  *orderedComplexPoles = sortedByKey(complexPoles, complexKeys);
  *orderedRealPoles = sortedByKey(realPoles, realKeys);
  // Complex poles come first, so each conjugate pair starts at an even index and FormSOS never
  // splits one between two sections.
  return arma::join_cols(*orderedComplexPoles, *orderedRealPoles);
}

// Greedy matching: poles are visited in their sorted order, and each takes the closest zero still
// left. The order in which zeros enter out is the result, since FormSOS later pairs equal indices.
Vector_c ZPGTSOS_OrderZ(Vector_c complexZeros, Vector_c orderedComplexPoles, Vector_c realZeros,
                        Vector_c orderedRealPoles, bool mirrorPairs) {
  std::vector<cplx> zc = toList(complexZeros);
  std::vector<cplx> pc = toList(orderedComplexPoles);
  std::vector<cplx> zr = toList(realZeros);
  std::vector<cplx> pr = toList(orderedRealPoles);
  std::vector<cplx> out;
  const auto take = [&out](std::vector<cplx>& from, arma::uword pos) {
    out.push_back(from.at(pos));
    from.erase(from.begin() + static_cast<std::ptrdiff_t>(pos));
  };

  const size_t complexPairs = zc.size() / 2;
  for (size_t r = 0; r < complexPairs; ++r) {
    if (!pc.empty()) {
      if (pc.size() < 2)
        throw std::out_of_range("Mat::operator(): index out of bounds");
      take(zc, nearest(zc, pc[0]));
      // This search sees the list without the zero just taken, so the conjugate pole can pick up
      // the conjugate zero.
      take(zc, nearest(zc, pc[1]));
      pc.erase(pc.begin(), pc.begin() + 2);
    } else if (!pr.empty()) {
      const arma::uword h = nearest(zc, pr[0]);
      take(zc, h);
      // A real pole is equally far from both conjugates and nearest returns the first of them.
      // Erasing it moves its partner to the same position h, so the second call takes the partner.
      take(zc, h);
      pr.erase(pr.begin());
      // The pair of zeros fills a whole section, so it uses up a second real pole too if there is
      // one.
      if (!pr.empty())
        pr.erase(pr.begin());
    } else {
      out.insert(out.end(), zc.begin(), zc.end());
      zc.clear();
      break;
    }
  }

  std::vector<cplx> remaining;
  if (mirrorPairs) {
    while (!zr.empty()) {
      size_t j = 1;
      while (j < zr.size() && zr[j] != -zr[0])
        ++j;
      // Zeros z0 and -z0 are placed side by side, which gives the numerator z^2 - z0^2 without a
      // middle term. A zero at the origin is its own mirror image and is left to the nearest-pole
      // matching.
      if (j < zr.size() && zr[0] != 0.0) {
        out.push_back(zr[0]);
        out.push_back(zr[j]);
        // The later position is erased first; removing the front element before it would shift j.
        zr.erase(zr.begin() + static_cast<std::ptrdiff_t>(j));
        zr.erase(zr.begin());
      } else {
        remaining.push_back(zr[0]);
        zr.erase(zr.begin());
      }
    }
  } else {
    remaining = zr;
  }

  // The count is fixed beforehand because take shortens remaining in the loop.
  const size_t realCount = remaining.size();
  for (size_t r = 0; r < realCount; ++r) {
    // Complex poles are left over when there are fewer complex zeros. Each takes one real zero, so
    // two real zeros in a row end up in the section of one conjugate pair.
    if (!pc.empty()) {
      take(remaining, nearest(remaining, pc[0]));
      pc.erase(pc.begin());
    } else if (!pr.empty()) {
      take(remaining, nearest(remaining, pr[0]));
      pr.erase(pr.begin());
    } else {
      out.insert(out.end(), remaining.begin(), remaining.end());
      break;
    }
  }
  return Vector_c(out);
}

Matrix_d ZPGTSOS_FormSOS(int nz, int np, Vector_c zeros, Vector_c poles, int nsecs) {
  const auto pole = [&poles](int i) { return Vector_c{poles(static_cast<arma::uword>(i))}; };
  const auto zero = [&zeros](int i) { return Vector_c{zeros(static_cast<arma::uword>(i))}; };
  Matrix_d sos;
  // Without zeros and poles the cascade is a single section that passes its input through.
  if (nz == 0 && np == 0)
    return Matrix_d{{1.0, 0.0, 0.0, 1.0, 0.0, 0.0}};
  if (nz == 0) {
    if (np % 2 == 0)
      return ZPGTSOS_SOSFun(0, 2 * nsecs - 2, poles, sos);
    // With 5 poles nsecs is 3, so last = 2 and the rows use poles 0-1 and 2-3; pole 4 gets its own
    // first-order row. A single pole gives last = -2 and adds no row here.
    sos = ZPGTSOS_SOSFun(0, 2 * nsecs - 4, poles, sos);
    return ZPGTSOS_LastPole(Vector_c(), pole(np - 1), sos);
  }
  if (nz % 2 == 0) {
    sos = ZPGTSOS_SOSFun2(0, nz - 2, zeros, poles, sos);
    // With as many zeros as poles the start index lies beyond the last one, so no row is added.
    if (np % 2 == 0)
      return ZPGTSOS_SOSFun(nz, np - 1, poles, sos);
    sos = ZPGTSOS_SOSFun(nz, np - 2, poles, sos);
    return ZPGTSOS_LastPole(Vector_c(), pole(np - 1), sos);
  }
  sos = ZPGTSOS_SOSFun2(0, nz - 2, zeros, poles, sos);
  if (np == nz)
    return ZPGTSOS_LastPole(zero(nz - 1), pole(nz - 1), sos);
  // An odd number of zeros below the number of poles: the last zero shares a full section with
  // the pole matched to it and the next pole (a conjugate pair or two real poles, since complex
  // pairs start at even places), then the remaining poles follow without zeros.
  sos = appendRow(sos, sectionRow(zero(nz - 1), Vector_c{poles(static_cast<arma::uword>(nz - 1)),
                                                         poles(static_cast<arma::uword>(nz))}));
  if (np % 2 == 0)
    return ZPGTSOS_SOSFun(nz + 1, np - 1, poles, sos);
  // For nz = 3 and np = 5, zeros 0-1 share a row with poles 0-1, zero 2 with poles 2-3, this call
  // adds nothing (4 > 3), and pole 4 closes the cascade: 3 rows.
  sos = ZPGTSOS_SOSFun(nz + 1, np - 2, poles, sos);
  return ZPGTSOS_LastPole(Vector_c(), pole(np - 1), sos);
}

// last is inclusive and names the start of a pair; both lists must also hold the element after it.
Matrix_d ZPGTSOS_SOSFun2(int first, int last, Vector_c z, Vector_c p, Matrix_d sos) {
  for (int i = first; i <= last; i += 2) {
    const arma::uword u = static_cast<arma::uword>(i);
    sos = appendRow(sos, sectionRow(pair(z(u), z(u + 1)), pair(p(u), p(u + 1))));
  }
  return sos;
}

// last may be the start or the end of the final pair: for 4 poles, 2 and 3 both give the rows 0-1
// and 2-3.
Matrix_d ZPGTSOS_SOSFun(int first, int last, Vector_c p, Matrix_d sos) {
  for (int i = first; i <= last; i += 2) {
    const arma::uword u = static_cast<arma::uword>(i);
    sos = appendRow(sos, sectionRow(Vector_c(), pair(p(u), p(u + 1))));
  }
  return sos;
}

Matrix_d ZPGTSOS_LastPole(Vector_c z, Vector_c p, Matrix_d sos) {
  Vector_d den;
  const Vector_d num = ZeroPoleToTransferFcn(&den, z, p, 1.0);
  // One pole yields only two coefficients on each side, so zeros in the third places bring the row
  // to the common width of 6.
  const arma::rowvec row{num(0), num(1), 0.0, den(0), den(1), 0.0};
  return appendRow(sos, row);
}

Matrix_d ZPGTSOS_Scaling(double* g, Matrix_d sos, double k, int nsecs, vornaIo::vornaString scale) {
  if (scale.narrow == "none") {
    *g = k;
    // k was passed by value, so the caller may hand in the same variable for g and k.
    return sos;
  }
  if (sos.n_rows < 1 || sos.n_cols < 6)
    throw std::out_of_range("Mat::operator(): indices out of bounds or incorrectly used");
  const auto numerator = [&sos](int i) {
    return Vector_d(sos(static_cast<arma::uword>(i), arma::span(0, 2)).t());
  };
  const auto denominator = [&sos](int i) {
    return Vector_d(sos(static_cast<arma::uword>(i), arma::span(3, 5)).t());
  };
  const double tol = 1e-7;
  Vector_d nrm(static_cast<arma::uword>(std::max(nsecs, 1)), arma::fill::zeros);
  // nrm(i) is the norm from the input to the inner signal of section i: all numerators before it
  // over all denominators up to and including its own.
  nrm(0) = FilterNorm(Vector_d{1.0}, denominator(0), scale, tol);
  Vector_d num{1.0};
  Vector_d den{1.0};
  for (int i = 0; i + 1 < nsecs; ++i) {
    // Numerator i is read here before it is scaled below, so the norms refer to the unscaled
    // cascade.
    num = Convolute(num, numerator(i));
    den = Convolute(den, denominator(i));
    const arma::uword u = static_cast<arma::uword>(i);
    nrm(u + 1) = FilterNorm(num, Convolute(den, denominator(i + 1)), scale, tol);
    sos(u, arma::span(0, 2)) *= nrm(u) / nrm(u + 1);
  }
  // The factors cancel to k overall. With norms 4 and 2 and k = 3, the first numerator is
  // multiplied by 2, the last by 6, and g = 1/4, so the product is 3.
  sos(sos.n_rows - 1, arma::span(0, 2)) *= k * nrm(nrm.n_elem - 1);
  *g = 1.0 / nrm(0);
  return sos;
}

} // namespace vornaMath
