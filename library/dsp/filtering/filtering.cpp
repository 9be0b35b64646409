// Direct-form filtering of real columns and matrices, with initial and final states.
#include "dsp/filtering/filtering.h"

#include "core/vornafatal.h"
#include "dsp/filtering/detail/directform.h"
#include "dsp/filtering/detail/polecheck.h"

#include <algorithm>
#include <stdexcept>

namespace vornaMath {

namespace {

// Gives one zero fewer than the longer column has coefficients: b of 3 and a of 1 give 2 zeros,
// two single coefficients an empty state.
arma::Col<double> filteringZeroState(const arma::Col<double>& b, const arma::Col<double>& a) {
  // Both columns empty asks armadillo for a column of "-1" elements, which it refuses.
  const long long order = static_cast<long long>(std::max(a.n_elem, b.n_elem)) - 1;
  // The difference is taken signed, so lengths of 0 and 0 stay -1 until this cast turns them into
  // a count too large to allocate.
  return arma::Col<double>(static_cast<arma::uword>(order), arma::fill::zeros);
}

// Runs ownLoop on private copies of the coefficients and the state. *zf is written last, so it may
// be the same column as zi or x, and it keeps its old value when a check throws.
arma::Col<double> ownFilter(arma::Col<double>* zf, const arma::Col<double>& bIn,
                            const arma::Col<double>& aIn, const arma::Col<double>& x,
                            const arma::Col<double>& zi, bool guard = true) {
  arma::Col<double> b = bIn;
  arma::Col<double> a = aIn;
  // Judged by the length the caller passed, not by values: a = [1] is not recursive, a = [1, 0]
  // is.
  const bool recursive = aIn.n_elem > 1;
  const directform::Prepared p = directform::prepare(b, a);
  if (guard)
    directform::requireStable(p, a, VORNA_UNSTABLE_FILTER_TEXT("Filter"));
  // The length must match exactly; a shorter state is not padded, nor an empty one read as rest.
  if (zi.n_elem != static_cast<arma::uword>(p.order))
    vornaIo::throwText("Filter: the state must hold max(length(b), length(a)) - 1 values.");
  arma::Col<double> z = zi;
  arma::Col<double> y(x.n_elem, arma::fill::zeros);
  directform::ownLoop(b, a, recursive, x, z, y);
  if (zf)
    *zf = std::move(z);
  return y;
}

// Works in place on b, a and zi, so callers hand it columns of their own. zi enters as the initial
// state and, after the pass, is moved out as the final one.
arma::Col<double> kernelFilter(bool reverse, arma::Col<double>* zf, arma::Col<double>& b,
                               arma::Col<double>& a, const arma::Col<double>& x,
                               arma::Col<double>& zi, int option, bool guard = true) {
  const directform::Prepared p = directform::prepare(b, a);
  if (guard)
    directform::requireStable(p, a,
                              reverse ? VORNA_UNSTABLE_FILTER_TEXT("FilterMR")
                                      : VORNA_UNSTABLE_FILTER_TEXT("FilterM"));
  if (zi.n_elem != static_cast<arma::uword>(p.order))
    vornaIo::throwText(reverse
                           ? "FilterMR: the state must hold max(length(b), length(a)) - 1 values."
                           : "FilterM: the state must hold max(length(b), length(a)) - 1 values.");
  // Returning here skips the write to *zf, where ownFilter would store an empty column.
  if (p.order == 0)
    return x * b(0); // a pure gain; the state (empty) is left as it is
  arma::Col<double> y(x.n_elem, arma::fill::zeros);
  directform::pass(p, reverse, x.memptr(), x.n_elem, a.memptr(), b.memptr(), zi.memptr(),
                   y.memptr(), option);
  if (zf)
    *zf = std::move(zi);
  return y;
}

// Filters from rest. *zf, when wanted, is first cleared to the zero state, so that it has the
// state's length also for a pure gain, where the kernel leaves the state alone.
arma::Col<double> filteringFilterFromRest(bool reverse, arma::Col<double>* zf, arma::Col<double>& b,
                                          arma::Col<double>& a, const arma::Col<double>& x,
                                          int option) {
  // Comes before zf is touched, so two empty coefficient columns fail with *zf unchanged. After
  // that *zf is cleared before x is read, so the two must be different columns.
  arma::Col<double> z = filteringZeroState(b, a);
  if (zf)
    zf->zeros(z.n_elem);
  return kernelFilter(reverse, zf, b, a, x, z, option);
}

} // namespace

namespace directform {

// Follows the same steps as filteringFilterFromRest run forward, but with the stability check off,
// so poles outside the unit circle give a growing output instead of an error.
arma::Col<double> unguardedFilterM(arma::Col<double>* zf, arma::Col<double> b, arma::Col<double> a,
                                   const arma::Col<double>& x) {
  arma::Col<double> z = filteringZeroState(b, a);
  if (zf)
    zf->zeros(z.n_elem);
  return kernelFilter(false, zf, b, a, x, z, -1, false);
}

arma::Col<double> unguardedFilter(const arma::Col<double>& b, const arma::Col<double>& a,
                                  const arma::Col<double>& x) {
  return ownFilter(nullptr, b, a, x, filteringZeroState(b, a), false);
}

} // namespace directform

arma::Col<double> Filter(const arma::Col<double>& b, const arma::Col<double>& a,
                         const arma::Col<double>& x, const arma::Col<double>& zi) {
  return ownFilter(nullptr, b, a, x, zi);
}

arma::Col<double> Filter(const arma::Col<double>& b, const arma::Col<double>& a,
                         const arma::Col<double>& x) {
  return ownFilter(nullptr, b, a, x, filteringZeroState(b, a));
}

// Passing *zf back as zi continues a signal cut into pieces. With b = [1, 1], a = [1] and x = [1,
// 2] from rest, the output is [1, 3] and the state 2; a next sample of 5 then gives 7.
arma::Col<double> Filter(arma::Col<double>* zf, const arma::Col<double>& b,
                         const arma::Col<double>& a, const arma::Col<double>& x,
                         const arma::Col<double>& zi) {
  return ownFilter(zf, b, a, x, zi);
}

arma::Col<double> Filter(arma::Col<double>* zf, const arma::Col<double>& b,
                         const arma::Col<double>& a, const arma::Col<double>& x) {
  return ownFilter(zf, b, a, x, filteringZeroState(b, a));
}

arma::Col<double> FilterM(arma::Col<double>* zf, arma::Col<double> b, arma::Col<double> a,
                          const arma::Col<double>& x, arma::Col<double> zi, int option) {
  return kernelFilter(false, zf, b, a, x, zi, option);
}

arma::Col<double> FilterM(arma::Col<double> b, arma::Col<double> a, const arma::Col<double>& x,
                          const arma::Col<double>& zi, int option) {
  arma::Col<double> z = zi;
  return kernelFilter(false, nullptr, b, a, x, z, option);
}

// x is only read here, although the reference is not const.
arma::Col<double> FilterM(arma::Col<double> b, arma::Col<double> a, arma::Col<double>& x,
                          int option) {
  return filteringFilterFromRest(false, nullptr, b, a, x, option);
}

arma::Col<double> FilterM(arma::Col<double>* zf, arma::Col<double> b, arma::Col<double> a,
                          const arma::Col<double>& x, int option) {
  return filteringFilterFromRest(false, zf, b, a, x, option);
}

// Runs from the last sample to the first, with the output in the order of x. zi is the state
// before the last sample and *zf the one after the first, so pieces of a signal go in last piece
// first. With b = [1, 1], a = [1] and x = [1, 2] from rest, the output is [3, 2] and the state 1.
arma::Col<double> FilterMR(arma::Col<double>* zf, arma::Col<double> b, arma::Col<double> a,
                           const arma::Col<double>& x, arma::Col<double> zi, int option) {
  return kernelFilter(true, zf, b, a, x, zi, option);
}

arma::Col<double> FilterMR(arma::Col<double> b, arma::Col<double> a, const arma::Col<double>& x,
                           const arma::Col<double>& zi, int option) {
  arma::Col<double> z = zi;
  return kernelFilter(true, nullptr, b, a, x, z, option);
}

arma::Col<double> FilterMR(arma::Col<double> b, arma::Col<double> a, const arma::Col<double>& x,
                           int option) {
  return filteringFilterFromRest(true, nullptr, b, a, x, option);
}

arma::Col<double> FilterMR(arma::Col<double>* zf, arma::Col<double> b, arma::Col<double> a,
                           const arma::Col<double>& x, int option) {
  return filteringFilterFromRest(true, zf, b, a, x, option);
}

// a need not be normalised, since the test divides by a(0). For a = [1, -1] a tolerance of 0 gives
// false and 1e-9 gives true. An empty or single-element column has no poles and gives true, as do
// non-finite coefficients, which are not judged.
bool PolesWithinUnitCircle(const arma::Col<double>& a, double tolerance) {
  return detail::polesWithinUnitCircle(a.memptr(), a.n_elem, tolerance);
}

} // namespace vornaMath
