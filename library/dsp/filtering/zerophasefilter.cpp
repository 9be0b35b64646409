// Forward-backward (zero-phase) filtering of real columns with steady-state edges.
#include "dsp/filtering/zerophasefilter.h"

#include "core/vornafatal.h"
#include "dsp/filtering/detail/directform.h"
#include "dsp/filtering/detail/lanebatches.h"
#include "dsp/filtering/detail/lanefilter.h"
#include "dsp/filtering/detail/steadystate.h"
#include "dsp/filtering/filtering.h"
#include "stats/linalg/detail/lapack.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

namespace vornaMath {

namespace {

[[noreturn]] void orderZero() {
  throw std::out_of_range("Col::subvec(): indices out of bounds or incorrectly used");
}

// The state that keeps the output at 1 for an input that has been 1 forever, for coefficients
// already divided by a(0).
std::vector<double> zerophasefilterSteadyState(const arma::Col<double>& b,
                                               const arma::Col<double>& a, int n) {
  std::optional<std::vector<double>> zi = detail::steadyState(b.memptr(), a.memptr(), n);
  if (!zi)
    vornaIo::throwText("Error in FBFilterM: lapack call dgesv_ failed!");
  return std::move(*zi);
}

// A filter without feedback holds only its last `n` inputs in its state, and the kernel's last
// state element is a fixed zero: after at least n samples the state no longer depends on where
// it started. firState writes that state after a pass over u(0) .. u(count - 1) (reverse: from
// u(count - 1) down to u(0)), count >= n, with the kernel's own operations in its own order:
// z(i) = b(i+1) v(1) + (b(i+2) v(2) + (... + (b(n) v(n-i) + 0))), v(t) the t-th sample from the
// pass's end. It costs n^2 / 2 products instead of count x n, and eight chains run side by side.
void firState(const double* b, int n, const double* u, arma::uword count, bool reverse, double* z) {
  auto run = [&](auto v) {
    constexpr int kChains = 8;
    int i0 = 0;
    for (; i0 + kChains <= n; i0 += kChains) {
      double acc[kChains];
      // Chain l begins at t = n - i0 - l; the first kChains - 1 steps start the chains one by one.
      const int top = n - i0;
      for (int l = 0; l < kChains; ++l)
        acc[l] = 0.0;
      for (int t = top; t > top - (kChains - 1); --t) {
        const double vt = v(t);
        for (int l = 0; l < kChains; ++l)
          if (t <= top - l)
            acc[l] = b[i0 + l + t] * vt + acc[l];
      }
      for (int t = top - (kChains - 1); t >= 1; --t) {
        const double vt = v(t);
        const double* bt = b + i0 + t;
        for (int l = 0; l < kChains; ++l)
          acc[l] = bt[l] * vt + acc[l];
      }
      for (int l = 0; l < kChains; ++l)
        z[i0 + l] = acc[l];
    }
    for (; i0 < n; ++i0) {
      double acc = 0.0;
      for (int t = n - i0; t >= 1; --t)
        acc = b[i0 + t] * v(t) + acc;
      z[i0] = acc;
    }
  };
  if (reverse)
    run([u](int t) { return u[t - 1]; });
  else
    run([u, count](int t) { return u[count - static_cast<arma::uword>(t)]; });
}

// The checks of FBFilterM in its order, for a signal of len samples; the prepared filter and
// its unit steady state.
struct Checked {
  directform::Prepared p;
  std::vector<double> zi;
};

Checked checkedFilter(arma::Col<double>& b, arma::Col<double>& a, arma::uword len, bool anySignal) {
  if (std::max(a.n_elem, b.n_elem) <= 1)
    orderZero();
  Checked c;
  c.p = directform::prepare(b, a);
  directform::requireStable(c.p, a, VORNA_UNSTABLE_FILTER_TEXT("FBFilterM"));
  if (!anySignal)
    return c;
  if (len == 0)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  if (len <= 3 * static_cast<arma::uword>(c.p.order))
    vornaIo::throwText(
        "Input data too short in FBFilterM: the signal needs more than 3 x (filter order) "
        "samples!");
  c.zi = zerophasefilterSteadyState(b, a, c.p.order);
  return c;
}

// FBFilterM's passes on up to L columns side by side (kFilterLanes or kWideFilterLanes), in
// place, each step repeating FBFilterM's arithmetic lane by lane. A lane without a column of its
// own repeats the first column from the start (same edges, same states), so it writes the values
// that lane writes.
template <int L> class LaneGroup {
public:
  LaneGroup(const Checked& checked, const arma::Col<double>& b, const arma::Col<double>& a,
            arma::uword length)
      : c(checked), ap(a.memptr()), bp(b.memptr()), n(checked.p.order), len(length),
        nfact(3 * static_cast<arma::uword>(checked.p.order)), edge(nfact * L),
        z(static_cast<std::size_t>(n) * L) {
    for (int l = 0; l < L; ++l)
      edges[l] = edge.data() + l * nfact;
  }

  void run(double* const* columns, int count) {
    double* cols[L];
    for (int l = 0; l < L; ++l)
      cols[l] = columns[l < count ? l : 0];
    // Forward over the start extension x(nfact) .. x(1) reflected through x(0): only its final
    // state is needed.
    for (int l = 0; l < L; ++l) {
      const double* x = cols[l];
      for (arma::uword j = 0; j < nfact; ++j)
        edges[l][j] = 2.0 * x[0] - x[nfact - j];
    }
    startFrom(0);
    pass(false, edges, nfact);
    // The end extension x(L-2) .. x(L-1-nfact) reflected through x(L-1), taken before the
    // forward pass overwrites them.
    for (int l = 0; l < L; ++l) {
      const double* x = cols[l];
      for (arma::uword j = 0; j < nfact; ++j)
        edges[l][j] = 2.0 * x[len - 1] - x[len - 2 - j];
    }
    pass(false, cols, len);
    // Forward over the end extension, then backward from its steady state over it and over the
    // signal's own output; the backward pass over the start extension would be cut off.
    pass(false, edges, nfact);
    startFrom(nfact - 1);
    pass(true, edges, nfact);
    pass(true, cols, len);
  }

private:
  // The state z = zi * (edge sample j) per lane.
  void startFrom(arma::uword j) {
    for (int i = 0; i < n; ++i)
      for (int l = 0; l < L; ++l)
        z[static_cast<std::size_t>(i) * L + l] = c.zi[i] * edges[l][j];
  }

  void pass(bool reverse, double* const* lanes, arma::uword count) {
    if constexpr (L == detail::kWideFilterLanes)
      detail::wideLaneFilter(ap, bp, n, c.p.fir, reverse, z.data(), lanes, count);
    else
      detail::laneFilter(ap, bp, n, c.p.fir, reverse, z.data(), lanes, count);
  }

  const Checked& c;
  const double* ap;
  const double* bp;
  int n;
  arma::uword len;
  arma::uword nfact;
  std::vector<double> edge, z;
  double* edges[L];
};

// FBFilterM's passes on the first `rows` rows (a multiple of kFilterLanes) of a column-major
// block whose samples lie `stride` values apart, in place: sample k of row r at x[k * stride +
// r]. The rows run as groups of kWideRowLanes, then of kFilterLanes, each a kernel
// call on lanes that lie side by side, and every pass walks the samples in chunks of about
// kChunkBytes that all groups finish before the next: the block is read nearly in its memory
// order and each chunk stays in the first-level cache while the groups share its lines. The
// edge extensions of all rows are such blocks too (stride `rows`); each row's arithmetic is
// FBFilterM's.
class RowBlock {
public:
  RowBlock(const Checked& checked, const arma::Col<double>& b, const arma::Col<double>& a,
           arma::uword rowCount, arma::uword length)
      : c(checked), ap(a.memptr()), bp(b.memptr()), n(checked.p.order), rows(rowCount), len(length),
        nfact(3 * static_cast<arma::uword>(checked.p.order)), startEdge(nfact * rows),
        endEdge(nfact * rows), z(static_cast<std::size_t>(n) * rows) {}

  void run(double* x, arma::uword stride) {
    const auto at = [&](arma::uword k) { return x + k * stride; };
    // The start extension x(nfact) .. x(1) reflected through x(0), and the end extension
    // x(L-2) .. x(L-1-nfact) reflected through x(L-1), taken before the forward pass
    // overwrites them.
    for (arma::uword j = 0; j < nfact; ++j)
      for (arma::uword r = 0; r < rows; ++r) {
        startEdge[j * rows + r] = 2.0 * at(0)[r] - at(nfact - j)[r];
        endEdge[j * rows + r] = 2.0 * at(len - 1)[r] - at(len - 2 - j)[r];
      }
    // Only the start extension's final state is needed.
    startFrom(startEdge.data());
    pass(false, startEdge.data(), rows, nfact);
    pass(false, x, stride, len);
    // Forward over the end extension, then backward from its steady state over it and over the
    // signal's own output; the backward pass over the start extension would be cut off.
    pass(false, endEdge.data(), rows, nfact);
    startFrom(endEdge.data() + (nfact - 1) * rows);
    pass(true, endEdge.data(), rows, nfact);
    pass(true, x, stride, len);
  }

private:
  static constexpr arma::uword kChunkBytes = 16 * 1024;

  // The state of every row: z = zi * level(r); the group starting at row r0 keeps its n x L
  // values at z[r0 * n ..], value i of its lane l at z[r0 * n + i * L + l].
  void startFrom(const double* level) {
    forGroups([&](arma::uword r0, arma::uword lanes) {
      for (int i = 0; i < n; ++i)
        for (arma::uword l = 0; l < lanes; ++l)
          z[r0 * n + i * lanes + l] = c.zi[i] * level[r0 + l];
    });
  }

  template <typename F> void forGroups(F&& f) const {
    constexpr auto wide = static_cast<arma::uword>(detail::kWideRowLanes);
    constexpr auto narrow = static_cast<arma::uword>(detail::kFilterLanes);
    arma::uword r0 = 0;
    for (; r0 + wide <= rows; r0 += wide)
      f(r0, wide);
    for (; r0 < rows; r0 += narrow)
      f(r0, narrow);
  }

  void pass(bool reverse, double* x, arma::uword stride, arma::uword count) {
    const arma::uword chunk =
        std::max<arma::uword>(4, kChunkBytes / (stride * sizeof(double)) / 4 * 4);
    const auto firstOf = [&](arma::uword done) {
      const arma::uword m = std::min(chunk, count - done);
      return reverse ? count - done - m : done;
    };
    for (arma::uword done = 0; done < count; done += chunk) {
      const arma::uword m = std::min(chunk, count - done);
      const arma::uword k0 = firstOf(done);
      // The next chunk is fetched while this one is filtered: the hardware does not follow
      // the groups' strided walk across pages.
      if (done + chunk < count) {
        const arma::uword n1 = std::min(chunk, count - done - chunk);
        const char* from = reinterpret_cast<const char*>(x + firstOf(done + chunk) * stride);
        const char* to = from + n1 * stride * sizeof(double);
        for (const char* q = from; q < to; q += 64)
          __builtin_prefetch(q, 1, 3);
      }
      forGroups([&](arma::uword r0, arma::uword lanes) {
        double* p = x + k0 * stride + r0;
        double* zg = z.data() + r0 * n;
        if (lanes == static_cast<arma::uword>(detail::kWideRowLanes))
          detail::wideRowLaneFilter(ap, bp, n, c.p.fir, reverse, zg, p, stride, m);
        else
          detail::rowLaneFilter(ap, bp, n, c.p.fir, reverse, zg, p, stride, m);
      });
    }
  }

  const Checked& c;
  const double* ap;
  const double* bp;
  int n;
  arma::uword rows;
  arma::uword len;
  arma::uword nfact;
  std::vector<double> startEdge, endEdge, z;
};

// The rows of x in place: the whole groups of four in x itself, the last one to three rows
// copied side by side into four lanes of a scratch block (the spare lanes repeat the first of
// them) and only those copied back.
void filterRows(const Checked& c, const arma::Col<double>& b, const arma::Col<double>& a,
                arma::Mat<double>& x) {
  constexpr auto lanes = static_cast<arma::uword>(detail::kFilterLanes);
  const arma::uword whole = x.n_rows / lanes * lanes;
  if (whole > 0)
    RowBlock(c, b, a, whole, x.n_cols).run(x.memptr(), x.n_rows);
  const arma::uword count = x.n_rows - whole;
  if (count == 0)
    return;
  std::vector<double> rest(x.n_cols * lanes);
  for (arma::uword k = 0; k < x.n_cols; ++k)
    for (arma::uword l = 0; l < lanes; ++l)
      rest[k * lanes + l] = x(whole + (l < count ? l : 0), k);
  RowBlock(c, b, a, lanes, x.n_cols).run(rest.data(), lanes);
  for (arma::uword k = 0; k < x.n_cols; ++k)
    for (arma::uword l = 0; l < count; ++l)
      x(whole + l, k) = rest[k * lanes + l];
}

void zerophasefilterFilterColumns(const Checked& c, const arma::Col<double>& b,
                                  const arma::Col<double>& a, arma::Mat<double>& x) {
  detail::filterInLaneBatches<LaneGroup>(x, c, b, a);
}

} // namespace

void FBFilterMColumnsInPlace(arma::Col<double> b, arma::Col<double> a, arma::Mat<double>& x) {
  const Checked c = checkedFilter(b, a, x.n_rows, x.n_cols > 0);
  zerophasefilterFilterColumns(c, b, a, x);
}

void FBFilterMRowsInPlace(arma::Col<double> b, arma::Col<double> a, arma::Mat<double>& x) {
  const Checked c = checkedFilter(b, a, x.n_cols, x.n_rows > 0);
  filterRows(c, b, a, x);
}

arma::Mat<double> FBFilterMColumns(arma::Col<double> b, arma::Col<double> a,
                                   const arma::Mat<double>& x) {
  // Checked before the copy, so a bad filter costs no recording-sized allocation.
  const Checked c = checkedFilter(b, a, x.n_rows, x.n_cols > 0);
  arma::Mat<double> y = x;
  zerophasefilterFilterColumns(c, b, a, y);
  return y;
}

arma::Col<double> FBFilterM(arma::Col<double> b, arma::Col<double> a, arma::Col<double>& x) {
  const Checked c = checkedFilter(b, a, x.n_elem, true);
  const directform::Prepared& p = c.p;
  const std::vector<double>& zi = c.zi;
  const int n = p.order;
  const arma::uword len = x.n_elem;
  const arma::uword nfact = 3 * static_cast<arma::uword>(n);

  const double* xp = x.memptr();
  const double* ap = a.memptr();
  const double* bp = b.memptr();
  std::vector<double> edge(nfact);
  std::vector<double> z(n);
  auto startFrom = [&](double level) {
    for (int i = 0; i < n; ++i)
      z[i] = zi[i] * level;
  };

  // Forward over the start extension x(nfact) .. x(1) reflected through x(0): only its final
  // state is needed.
  for (arma::uword j = 0; j < nfact; ++j)
    edge[j] = 2.0 * xp[0] - xp[nfact - j];
  if (p.fir) {
    firState(bp, n, edge.data(), nfact, false, z.data());
  } else {
    startFrom(edge[0]);
    directform::pass(p, false, edge.data(), nfact, ap, bp, z.data(), edge.data(), -1);
  }

  arma::Col<double> y(len, arma::fill::none);
  directform::pass(p, false, xp, len, ap, bp, z.data(), y.memptr(), -1);

  // Forward over the end extension x(L-2) .. x(L-1-nfact) reflected through x(L-1).
  for (arma::uword j = 0; j < nfact; ++j)
    edge[j] = 2.0 * xp[len - 1] - xp[len - 2 - j];
  if (p.fir) {
    // The backward pass's state after the end extension rests on that extension's first n
    // outputs only (the order's worth it passes last): a long FIR design skips two thirds of
    // the extensions' work, with the same values.
    const arma::uword used = static_cast<arma::uword>(n);
    directform::pass(p, false, edge.data(), used, ap, bp, z.data(), edge.data(), -1);
    firState(bp, n, edge.data(), used, true, z.data());
  } else {
    directform::pass(p, false, edge.data(), nfact, ap, bp, z.data(), edge.data(), -1);
    // Backward over the end extension's output; the backward pass over the start extension
    // would be cut off, so it is not run.
    startFrom(edge[nfact - 1]);
    directform::pass(p, true, edge.data(), nfact, ap, bp, z.data(), edge.data(), -1);
  }
  // Backward over the signal's own output in place.
  directform::pass(p, true, y.memptr(), len, ap, bp, z.data(), y.memptr(), -1);
  return y;
}

arma::Col<double> FBFilter(arma::Col<double>& b, arma::Col<double>& a, arma::Col<double>& x) {
  const long long nfilt = static_cast<long long>(std::max(a.n_elem, b.n_elem));
  const long long nfact = 3 * nfilt - 3;
  const long long len = static_cast<long long>(x.n_elem);
  if (len < nfact)
    vornaIo::throwText("Input data too short in FBFilter!");
  if (nfact <= 0)
    orderZero();
  const arma::uword m = static_cast<arma::uword>(nfact);
  const arma::uword l = x.n_elem;
  arma::Col<double> ext(l + 2 * m);
  for (arma::uword j = 0; j < m; ++j) {
    ext(j) = 2.0 * x(0) - x(m - 1 - j);
    ext(m + l + j) = 2.0 * x(l - 1) - x(l - 1 - j);
  }
  ext.subvec(m, m + l - 1) = x;
  // Filter forwards and backwards from rest in one working buffer (the recording-sized copies
  // of filter-flip-filter-flip cost more in page faults than in arithmetic).
  arma::Col<double> bn = b, an = a;
  const directform::Prepared p = directform::prepare(bn, an);
  directform::requireStable(p, an, VORNA_UNSTABLE_FILTER_TEXT("FBFilter"));
  const bool recursive = a.n_elem > 1;
  arma::Col<double> y = ext;
  arma::Col<double> z(static_cast<arma::uword>(p.order), arma::fill::zeros);
  directform::ownLoop(bn, an, recursive, y, z, y);
  std::reverse(y.begin(), y.end());
  z.zeros();
  directform::ownLoop(bn, an, recursive, y, z, y);
  std::reverse(y.begin(), y.end());
  // The caller's x becomes the extended signal only once filtering has succeeded.
  x = std::move(ext);
  return y.subvec(m, m + l - 1);
}

} // namespace vornaMath
