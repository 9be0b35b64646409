// Zero-phase filtering through cascaded second-order sections.
#include "dsp/filtering/sectionfilter.h"

#include "core/vornafatal.h"
#include "dsp/analysis/frequencyresponse.h"
#include "dsp/analysis/groupdelay.h"
#include "dsp/analysis/impulseresponse.h"
#include "dsp/analysis/secondordersections.h"
#include "dsp/analysis/zerophaseresponse.h"
#include "dsp/filtering/detail/lanebatches.h"
#include "dsp/filtering/detail/lanefilter.h"
#include "dsp/filtering/detail/polecheck.h"
#include "dsp/filtering/detail/steadystate.h"
#include "dsp/filtering/zerophasefilter.h"
#include "dsp/iir/zeropole.h"
#include "stats/polynomials/polynomials.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <complex>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vornaMath {

namespace {

// The sections divided by their a0, five values each (b0, b1, b2, a1, a2), the cascade's order
// and each section's state for a cascade input that has been 1 forever.
struct Cascade {
  std::vector<double> c;
  std::vector<double> zi; // 2 per section
  double gain = 1.0;      // the cascade's gain at z = 1
  int sections = 0;
  int order = 0;
};

Cascade prepared(const Matrix_d& sos) {
  if (sos.n_rows == 0 || sos.n_cols != 6)
    throw std::out_of_range("FBFilterSections: the sections must be a matrix of six columns");
  Cascade k;
  k.sections = static_cast<int>(sos.n_rows);
  k.c.resize(5 * sos.n_rows);
  for (arma::uword j = 0; j < sos.n_rows; ++j) {
    const double a0 = sos(j, 3);
    if (a0 == 0.0)
      vornaIo::throwText("First coefficient of A must be non-zero.");
    double* c = k.c.data() + 5 * j;
    c[0] = sos(j, 0) / a0;
    c[1] = sos(j, 1) / a0;
    c[2] = sos(j, 2) / a0;
    c[3] = sos(j, 4) / a0;
    c[4] = sos(j, 5) / a0;
    const double a[3] = {1.0, c[3], c[4]};
    if (!detail::polesWithinUnitCircle(a, 3))
      vornaIo::throwText(
          "Error in FBFilterM: the filter is unstable (a pole lies outside the unit circle)!");
    k.order += c[2] != 0.0 || c[4] != 0.0 ? 2 : c[1] != 0.0 || c[3] != 0.0 ? 1 : 0;
  }
  return k;
}

// The steady states: section j sees the constant its predecessors pass on for a unit input,
// the product of their gains at z = 1.
void steadyStates(Cascade& k) {
  k.zi.assign(2 * static_cast<std::size_t>(k.sections), 0.0);
  double level = 1.0;
  for (int j = 0; j < k.sections; ++j) {
    const double* c = k.c.data() + 5 * j;
    const double b[3] = {c[0], c[1], c[2]};
    const double a[3] = {1.0, c[3], c[4]};
    const std::optional<std::vector<double>> zi = detail::steadyState(b, a, 2);
    if (!zi)
      vornaIo::throwText("Error in FBFilterM: lapack call dgesv_ failed!");
    k.zi[2 * j] = (*zi)[0] * level;
    k.zi[2 * j + 1] = (*zi)[1] * level;
    level *= (b[0] + b[1] + b[2]) / (a[0] + a[1] + a[2]);
  }
  k.gain = level;
}

Cascade checked(const Matrix_d& sos, arma::uword len, bool anySignal) {
  Cascade k = prepared(sos);
  if (!anySignal)
    return k;
  if (len == 0)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  if (len <= 3 * static_cast<arma::uword>(k.order))
    vornaIo::throwText(
        "Input data too short in FBFilterM: the signal needs more than 3 x (filter order) "
        "samples!");
  steadyStates(k);
  return k;
}

// FBFilterM's passes on up to L columns side by side, in place (see zerophasefilter.cpp); a
// lane without a column of its own repeats the first column.
template <int L> class SectionGroup {
public:
  SectionGroup(const Cascade& cascade, const FilteredRows* filtered, arma::uword length)
      : k(cascade), done(filtered), len(length), nfact(3 * static_cast<arma::uword>(cascade.order)),
        edge(std::max<arma::uword>(nfact, 1) * L),
        z(2 * static_cast<std::size_t>(cascade.sections) * L) {
    for (int l = 0; l < L; ++l)
      edges[l] = edge.data() + l * nfact;
  }

  // One column filtered from source into column (L = 1): the first pass reads the source, so
  // the caller makes no copy of it first.
  void runFrom(const double* source, double* column) {
    static_assert(L == 1);
    if (nfact == 0) {
      std::copy(source, source + len, column);
      run(&column, 1);
      return;
    }
    from = source;
    run(&column, 1);
    from = nullptr;
  }

  void run(double* const* columns, int count) {
    double* cols[L];
    for (int l = 0; l < L; ++l)
      cols[l] = columns[l < count ? l : 0];
    if (nfact == 0) {
      // A cascade of constant gains: the passes multiply and nothing carries over.
      startFrom(0, false);
      pass(false, cols, len, nullptr, nullptr);
      pass(true, cols, len, nullptr, nullptr);
      finished(columns, count, 0, len);
      return;
    }
    // The passes are linear, and the reflected edges and the steady states follow a constant
    // exactly: each column runs without its first sample's level, which comes back times the
    // gain of both passes. A recording's electrode offset (hundreds of millivolts under
    // microvolt signals) would otherwise set the size of the rounding in the sections' states.
    // The kernel takes the level off as it reads and puts it back as it writes.
    double level[L], back[L];
    const auto input = [&](int l) -> const double* { return from ? from : cols[l]; };
    for (int l = 0; l < L; ++l) {
      level[l] = input(l)[0];
      back[l] = level[l] * k.gain * k.gain;
    }
    for (int l = 0; l < L; ++l) {
      const double* x = input(l);
      for (arma::uword j = 0; j < nfact; ++j)
        edges[l][j] = x[0] - x[nfact - j];
    }
    startFrom(0, true);
    pass(false, edges, nfact, nullptr, nullptr);
    for (int l = 0; l < L; ++l) {
      const double* x = input(l);
      const double last = x[len - 1] - level[l];
      for (arma::uword j = 0; j < nfact; ++j)
        edges[l][j] = 2.0 * last - (x[len - 2 - j] - level[l]);
    }
    pass(false, cols, len, level, nullptr, from);
    pass(false, edges, nfact, nullptr, nullptr);
    startFrom(nfact - 1, true);
    pass(true, edges, nfact, nullptr, nullptr);
    if (!done) {
      pass(true, cols, len, nullptr, back);
      return;
    }
    // The last pass in pieces from the end, each handed on while it is in the cache. The state
    // runs on from piece to piece, and every piece but the first rows' is whole blocks of four
    // samples counted from the end, as in one pass: the values are those of one pass.
    for (arma::uword end = len; end > 0;) {
      const arma::uword first = end > kPiece ? end - kPiece : 0;
      double* piece[L];
      for (int l = 0; l < L; ++l)
        piece[l] = cols[l] + first;
      pass(true, piece, end - first, nullptr, back);
      finished(columns, count, first, end - first);
      end = first;
    }
  }

private:
  // Samples of a piece of the last pass: four lanes of it fill a quarter of a second-level cache.
  static constexpr arma::uword kPiece = 8192;
  static_assert(kPiece % 4 == 0);

  void finished(double* const* columns, int count, arma::uword first, arma::uword n) const {
    if (done)
      for (int l = 0; l < count; ++l)
        (*done)(columns[l], first, n);
  }

  // Each section's state zi * (edge sample j) per lane, or rest.
  void startFrom(arma::uword j, bool steady) {
    if (!steady) {
      std::fill(z.begin(), z.end(), 0.0);
      return;
    }
    for (std::size_t i = 0; i < k.zi.size(); ++i)
      for (int l = 0; l < L; ++l)
        z[i * L + static_cast<std::size_t>(l)] = k.zi[i] * edges[l][j];
  }

  // source, for L = 1 only, is read in place of the lane, which receives the output.
  void pass(bool reverse, double* const* lanes, arma::uword count, const double* subtract,
            const double* add, const double* source = nullptr) {
    if constexpr (L == 1)
      detail::singleSectionFilter(k.c.data(), k.sections, reverse, z.data(),
                                  source ? source : lanes[0], lanes[0], count, subtract, add);
    else if constexpr (L == detail::kWideFilterLanes)
      detail::wideSectionLaneFilter(k.c.data(), k.sections, reverse, z.data(), lanes, count,
                                    subtract, add);
    else
      detail::sectionLaneFilter(k.c.data(), k.sections, reverse, z.data(), lanes, count, subtract,
                                add);
  }

  const Cascade& k;
  const FilteredRows* done;
  arma::uword len;
  arma::uword nfact;
  std::vector<double> edge, z;
  double* edges[L];
  const double* from = nullptr; // the column's input when it is not the column itself
};

// One column alone through the one-signal kernel: a lane group would repeat it in every lane.
void filterColumns(const Cascade& k, arma::Mat<double>& x, const FilteredRows* done = nullptr) {
  if (x.n_cols == 1) {
    double* column = x.colptr(0);
    SectionGroup<1>(k, done, x.n_rows).run(&column, 1);
    return;
  }
  detail::filterInLaneBatches<SectionGroup>(x, k, done);
}

// b / a for FBFilterM itself: no feedback terms (a FIR design), or coefficients FBFilterM
// refuses with its own texts (an empty a, a(0) = 0).
bool forDirectForm(const Vector_d& a) {
  return a.is_empty() || a(0) == 0.0 ||
         std::all_of(a.begin() + 1, a.end(), [](double v) { return v == 0.0; });
}

} // namespace

namespace {

using cplx = std::complex<double>;

// The roots of c0 + c1 x^-1 + c2 x^-2 (leading zeros dropped), approximately.
std::vector<cplx> quadraticRoots(double c0, double c1, double c2) {
  if (c0 == 0.0) {
    if (c1 == 0.0)
      return {};
    return {cplx(-c2 / c1, 0.0)};
  }
  if (c2 == 0.0)
    return c1 == 0.0 ? std::vector<cplx>{} : std::vector<cplx>{cplx(-c1 / c0, 0.0)};
  const cplx h(-0.5 * c1 / c0, 0.0);
  const cplx d = std::sqrt(cplx(h.real() * h.real() - c2 / c0, 0.0));
  return {h + d, h - d};
}

// Each approximate root replaced by the nearest unused one of `exact`.
std::vector<cplx> matched(const std::vector<cplx>& approximate, const Vector_c& exact,
                          std::vector<bool>& used) {
  std::vector<cplx> out;
  for (const cplx& r : approximate) {
    arma::uword best = exact.n_elem;
    double distance = 0.0;
    for (arma::uword i = 0; i < exact.n_elem; ++i)
      if (!used[i] && (best == exact.n_elem || std::abs(exact(i) - r) < distance)) {
        best = i;
        distance = std::abs(exact(i) - r);
      }
    if (best == exact.n_elem)
      return {};
    used[best] = true;
    out.push_back(exact(best));
  }
  return out;
}

cplx atOne(const std::vector<cplx>& roots) {
  cplx r(1.0, 0.0);
  for (const cplx& x : roots)
    r *= 1.0 - x;
  return r;
}

} // namespace

Matrix_d ZeroPoleGainToSections(const Vector_c& z, const Vector_c& p, double k) {
  double gain = 0.0;
  Matrix_d sos = ZeroPoleGainToSecondOrderSections(&gain, z, p, k);
  // Each section keeps the gain at z = 1 of its own zeros and poles. Rounded to double, a
  // denominator with poles near z = 1 (a low-pass far below the sampling rate) shifts that gain
  // by up to 1e-11, and a recording's offset of hundreds of millivolts comes out nanovolts off;
  // 1 - p of the exact poles has no such cancellation. The numerator takes the correction.
  std::vector<bool> usedZ(z.n_elem, false), usedP(p.n_elem, false);
  for (arma::uword j = 0; j < sos.n_rows; ++j) {
    const std::vector<cplx> zr = matched(quadraticRoots(sos(j, 0), sos(j, 1), sos(j, 2)), z, usedZ);
    const std::vector<cplx> pr = matched(quadraticRoots(sos(j, 3), sos(j, 4), sos(j, 5)), p, usedP);
    const double b[3] = {sos(j, 0), sos(j, 1), sos(j, 2)};
    const double a[3] = {sos(j, 3), sos(j, 4), sos(j, 5)};
    const double numerator = detail::compensatedSum(b, 3);
    const double denominator = detail::compensatedSum(a, 3);
    const double lead = b[0] != 0.0 ? b[0] : b[1] != 0.0 ? b[1] : b[2];
    const double want = lead / a[0] * (atOne(zr) / atOne(pr)).real();
    const double have = numerator / denominator;
    if (numerator != 0.0 && std::isfinite(want) && std::isfinite(have) && want != 0.0 &&
        std::abs(want / have - 1.0) < 1e-6)
      sos(j, arma::span(0, 2)) *= want / have;
  }
  sos(0, arma::span(0, 2)) *= gain;
  return sos;
}

Matrix_d TransferFcnToSections(const Vector_d& b, const Vector_d& a) {
  Vector_c poles;
  double gain = 0.0;
  TransferFcnToZeroPole(&poles, &gain, b, a);
  // The designs' zeros at z = 1 and z = -1 are multiple (n of them in a Butterworth high-pass):
  // root finding spreads such a cluster by eps^(1/n), which leaks the offset a high-pass exists
  // to remove. They are divided out first while the numerator vanishes there to 1e-9 of its
  // size; the roots of the rest are found as usual.
  std::vector<double> q;
  for (double v : b)
    if (!q.empty() || v != 0.0)
      q.push_back(v);
  std::vector<cplx> zeros;
  for (const double s : {1.0, -1.0}) {
    while (q.size() > 1) {
      std::vector<double> terms(q.size());
      double size = 0.0;
      double power = 1.0;
      for (std::size_t i = 0; i < q.size(); ++i, power *= s) {
        terms[i] = q[i] * power;
        size += std::abs(q[i]);
      }
      if (!(std::abs(detail::compensatedSum(terms.data(), terms.size())) <= 1e-9 * size))
        break;
      // q(x) = (1 - s x^-1) r(x): r0 = q0, r_i = q_i + s r_(i-1).
      std::vector<double> r(q.size() - 1);
      r[0] = q[0];
      for (std::size_t i = 1; i < r.size(); ++i)
        r[i] = q[i] + s * r[i - 1];
      q.swap(r);
      zeros.emplace_back(s, 0.0);
    }
  }
  if (q.size() > 1) {
    const Vector_c rest = PolynomialRoots(Vector_d(q));
    zeros.insert(zeros.end(), rest.begin(), rest.end());
  }
  return ZeroPoleGainToSections(Vector_c(zeros), poles, gain);
}

int SectionsOrder(const Matrix_d& sos) { return prepared(sos).order; }

arma::Col<double> FBFilterSections(const Matrix_d& sos, const arma::Col<double>& x) {
  const Cascade k = checked(sos, x.n_elem, true);
  arma::Col<double> y(x.n_elem, arma::fill::none);
  SectionGroup<1>(k, nullptr, y.n_elem).runFrom(x.memptr(), y.memptr());
  return y;
}

void FBFilterSectionsColumnsInPlace(const Matrix_d& sos, arma::Mat<double>& x) {
  const Cascade k = checked(sos, x.n_rows, x.n_cols > 0);
  filterColumns(k, x);
}

void FBFilterSectionsColumnsInPlace(const Matrix_d& sos, arma::Mat<double>& x,
                                    const FilteredRows& done) {
  const Cascade k = checked(sos, x.n_rows, x.n_cols > 0);
  filterColumns(k, x, done ? &done : nullptr);
}

arma::Col<double> FilterSections(const Matrix_d& sos, const arma::Col<double>& x) {
  const Cascade k = prepared(sos);
  arma::Col<double> y = x;
  std::vector<double> s(2 * static_cast<std::size_t>(k.sections), 0.0);
  for (double& v : y) {
    for (int j = 0; j < k.sections; ++j) {
      const double* c = k.c.data() + 5 * j;
      const double out = c[0] * v + s[2 * j];
      s[2 * j] = c[1] * v + s[2 * j + 1] - c[3] * out;
      s[2 * j + 1] = c[2] * v - c[4] * out;
      v = out;
    }
  }
  return y;
}

namespace {

Vector_d rowNumerator(const Matrix_d& sos, arma::uword j) { return sos(j, arma::span(0, 2)).t(); }
Vector_d rowDenominator(const Matrix_d& sos, arma::uword j) { return sos(j, arma::span(3, 5)).t(); }

template <class Each> Vector_d summed(const Matrix_d& sos, Each&& each) {
  Vector_d sum;
  for (arma::uword j = 0; j < sos.n_rows; ++j) {
    const Vector_d v = each(rowNumerator(sos, j), rowDenominator(sos, j));
    sum = j == 0 ? v : Vector_d(sum + v);
  }
  return sum;
}

} // namespace

Vector_c SectionsFrequencyResponse(const Matrix_d& sos, int n, double fs, const Vector_d& w) {
  Vector_c h;
  for (arma::uword j = 0; j < sos.n_rows; ++j) {
    const Vector_c hj = FilterFrequencyResponse(rowNumerator(sos, j), rowDenominator(sos, j), n, fs,
                                                w, vornaIo::vornaString("onesided"));
    h = j == 0 ? hj : Vector_c(h % hj);
  }
  return h;
}

Vector_d SectionsPhaseResponse(const Matrix_d& sos, int n, double fs) {
  return summed(sos, [&](const Vector_d& b, const Vector_d& a) {
    return FilterPhaseResponse(b, a, n, fs, Vector_d(), vornaIo::vornaString("undef"));
  });
}

Vector_d SectionsPhaseDelay(const Matrix_d& sos, int n, double fs) {
  return summed(sos, [&](const Vector_d& b, const Vector_d& a) {
    return FilterPhaseDelay(b, a, n, fs, Vector_d());
  });
}

Vector_d SectionsGroupDelay(const Matrix_d& sos, int n, double fs) {
  return summed(sos, [&](const Vector_d& b, const Vector_d& a) {
    return FilterGroupDelay(b, a, n, fs, Vector_d(), vornaIo::vornaString("default"));
  });
}

Vector_d SectionsImpulseResponse(Vector_d* t, const Matrix_d& sos) {
  const int order = SectionsOrder(sos);
  std::vector<std::complex<double>> poles;
  for (arma::uword j = 0; j < sos.n_rows; ++j) {
    const Vector_c r = PolynomialRoots(rowDenominator(sos, j));
    poles.insert(poles.end(), r.begin(), r.end());
  }
  const long long stable =
      poles.empty() ? 0 : FilterImpulseResponseLengthStable(Vector_c(poles), 5e-5, 0);
  const long long length = std::max<long long>(stable, 2LL * order + 1);
  const long long n = std::min<long long>(6 * length, INT_MAX);
  Vector_d impulse(static_cast<arma::uword>(n), arma::fill::zeros);
  impulse(0) = 1.0;
  *t = arma::regspace<Vector_d>(0.0, static_cast<double>(n - 1));
  return FilterSections(sos, impulse);
}

bool SectionsStable(const Matrix_d& sos) {
  if (sos.n_cols != 6 || !sos.is_finite())
    return false;
  for (arma::uword j = 0; j < sos.n_rows; ++j) {
    const double a0 = sos(j, 3);
    if (a0 == 0.0)
      return false;
    const double a[3] = {1.0, sos(j, 4) / a0, sos(j, 5) / a0};
    if (!detail::polesWithinUnitCircle(a, 3, 0.0))
      return false;
  }
  return true;
}

arma::Col<double> FBFilterDesign(const Vector_d& b, const Vector_d& a, const Matrix_d& sos,
                                 const arma::Col<double>& x) {
  if (!sos.is_empty())
    return FBFilterSections(sos, x);
  if (forDirectForm(a)) {
    arma::Col<double> in = x;
    return FBFilterM(b, a, in);
  }
  return FBFilterSections(TransferFcnToSections(b, a), x);
}

void FBFilterDesignColumnsInPlace(const Vector_d& b, const Vector_d& a, const Matrix_d& sos,
                                  arma::Mat<double>& x) {
  if (!sos.is_empty())
    FBFilterSectionsColumnsInPlace(sos, x);
  else if (forDirectForm(a))
    FBFilterMColumnsInPlace(b, a, x);
  else
    FBFilterSectionsColumnsInPlace(TransferFcnToSections(b, a), x);
}

void FBFilterDesignColumnsInPlace(const Vector_d& b, const Vector_d& a, const Matrix_d& sos,
                                  arma::Mat<double>& x, const FilteredRows& done) {
  if (!sos.is_empty()) {
    FBFilterSectionsColumnsInPlace(sos, x, done);
  } else if (forDirectForm(a)) {
    FBFilterMColumnsInPlace(b, a, x);
    if (done)
      for (arma::uword c = 0; c < x.n_cols; ++c)
        done(x.colptr(c), 0, x.n_rows);
  } else {
    FBFilterSectionsColumnsInPlace(TransferFcnToSections(b, a), x, done);
  }
}

} // namespace vornaMath
