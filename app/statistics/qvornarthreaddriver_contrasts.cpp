// The repeated-measures ANOVA of designs whose factors are all within factors of two levels (the
// usual 2 x 2 of a permutation series): every effect then has one degree of freedom and is one
// contrast of the subject's cells, the product of its factors' level signs. A Walsh-Hadamard
// transform of a subject's cells gives all contrasts at once; an effect's sums of squares follow
// from the sum and the sum of squares of its contrast over the subjects:
//   SS = (sum c)^2 / (N W),   error SS = (sum c^2 - (sum c)^2 / N) / W   (W within cells).
// Equal to the cell-total decomposition of the general path up to rounding, with fewer
// operations and no cancellation against the correction term. Each chunk of data points is
// gathered once from the cell matrices (in the run's order, so a permutation is only an order)
// into a subject-major block that stays in the caches, four data points per vector.

#include "statistics/anovarunplan.h"
#include "statistics/qvornarthreaddriver.h"

#include "stats/distributions/distributions.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace QVornaDataProcessing {

namespace {

// Four data points of one quantity: one AVX register, two SSE registers where the processor has
// no AVX. Each point is its own lane, so every point's arithmetic is the same either way.
using PointVector = double __attribute__((vector_size(32)));
constexpr int kVectorPoints = 4;
constexpr int kMostContrastCells = 64; // six within factors of two levels
constexpr double kContrastEpsilon = std::numeric_limits<double>::epsilon();

// By pointer: vectors of this size are not passed by value between functions.
inline void loadPoints(PointVector* v, const double* p) { std::memcpy(v, p, sizeof *v); }

inline void storePoints(double* p, const PointVector* v) { std::memcpy(p, v, sizeof *v); }

inline void butterfly(PointVector* y, int k, int h) {
  const PointVector a = y[k], c = y[k + h];
  y[k] = a + c;
  y[k + h] = a - c;
}

// The transform of a subject's cells in place, butterflies over the last factor first: output 0
// is the subject's total summed as the general path sums it (last factor innermost). Unrolled
// for a fixed number of cells, so the cells stay in registers.
template <int Cells, int Half = 1> inline void transformCells(PointVector* y) {
  if constexpr (Half < Cells) {
#pragma GCC unroll 16
    for (int i = 0; i < Cells; i += 2 * Half)
#pragma GCC unroll 16
      for (int k = i; k < i + Half; ++k)
        butterfly(y, k, Half);
    transformCells<Cells, 2 * Half>(y);
  }
}

inline void transformCells(PointVector* y, int cells) {
  for (int h = 1; h < cells; h *= 2)
    for (int i = 0; i < cells; i += 2 * h)
      for (int k = i; k < i + h; ++k)
        butterfly(y, k, h);
}

// Sums of the contrasts (and with Totals the cell totals and each subject's total) over the
// subjects for the vectors of one chunk. rows[s x cells + w] points at the chunk's values of
// subject s in within cell w (rows of a gathered block, in any order); sums and squares hold
// contrast j, point p at j x stride + p; totals cell w at w x stride + p, subjectTotals subject s
// at s x stride + p. Output 0 (the subject's total) is summed about the first subject's total
// (sums and squares) and as it is (grand), as the general path sums it. Cells is the number of
// within cells, or 0 for the count in `cells` (more than 16).
//
// The cells are gathered from many short pieces, too many streams for the hardware prefetcher:
// `next` lists where the next chunk's pieces begin (null when nothing is to be fetched), and
// their lines are asked for a few at a time while this chunk is summed, so that they arrive in
// the cache before they are gathered. vectorBytes: the size of four data points there.
struct NextChunk {
  const char* const* pieces = nullptr;
  std::size_t vectorBytes = 0;
  std::size_t vectorsPerLine = 1;
};

template <int Cells, bool Totals>
__attribute__((always_inline)) inline void
contrastSums(const double* const* rows, int subjects, int cells, std::size_t vectors,
             std::size_t stride, double* sums, double* squares, double* grand, double* totals,
             double* subjectTotals, const NextChunk& next) {
  const int nCells = Cells > 0 ? Cells : cells;
  for (std::size_t b = 0; b < vectors; ++b) {
    const std::size_t p = b * kVectorPoints;
    const bool fetch = next.pieces && b % next.vectorsPerLine == 0;
    const std::size_t fetchOffset = b * next.vectorBytes;
    PointVector sum[Cells > 0 ? Cells : kMostContrastCells];
    PointVector square[Cells > 0 ? Cells : kMostContrastCells];
    PointVector total[Cells > 0 ? Cells : kMostContrastCells];
    PointVector y[Cells > 0 ? Cells : kMostContrastCells];
    PointVector grandSum{}, firstTotal{};
#pragma GCC unroll 16
    for (int j = 0; j < nCells; ++j) {
      sum[j] = PointVector{};
      square[j] = PointVector{};
      if constexpr (Totals)
        total[j] = PointVector{};
    }
    const double* const* in = rows;
    for (int s = 0; s < subjects; ++s, in += nCells) {
      if (fetch)
        for (int w = 0; w < nCells; ++w)
          __builtin_prefetch(next.pieces[s * nCells + w] + fetchOffset, 0, 2);
#pragma GCC unroll 16
      for (int w = 0; w < nCells; ++w)
        loadPoints(&y[w], in[w] + p);
      if constexpr (Totals)
        for (int w = 0; w < nCells; ++w)
          total[w] += y[w];
      if constexpr (Cells > 0)
        transformCells<Cells>(y);
      else
        transformCells(y, nCells);
      if constexpr (Totals) {
        storePoints(subjectTotals + static_cast<std::size_t>(s) * stride + p, &y[0]);
        grandSum += y[0];
        if (s == 0)
          firstTotal = y[0];
        const PointVector d = y[0] - firstTotal;
        sum[0] += d;
        square[0] += d * d;
      }
#pragma GCC unroll 16
      for (int j = 1; j < nCells; ++j) {
        sum[j] += y[j];
        square[j] += y[j] * y[j];
      }
    }
    if constexpr (Totals)
      storePoints(grand + p, &grandSum);
    for (int j = Totals ? 0 : 1; j < nCells; ++j) {
      storePoints(sums + j * stride + p, &sum[j]);
      storePoints(squares + j * stride + p, &square[j]);
    }
    if constexpr (Totals)
      for (int w = 0; w < nCells; ++w)
        storePoints(totals + w * stride + p, &total[w]);
  }
}

// One copy of the sums for processors with AVX2 and one for the others, chosen at load time.
template <bool Totals>
__attribute__((always_inline)) inline void
contrastSumsOf(int cells, const double* const* rows, int subjects, std::size_t vectors,
               std::size_t stride, double* sums, double* squares, double* grand, double* totals,
               double* subjectTotals, const NextChunk& next) {
  switch (cells) {
  case 2:
    contrastSums<2, Totals>(rows, subjects, 2, vectors, stride, sums, squares, grand, totals,
                            subjectTotals, next);
    break;
  case 4:
    contrastSums<4, Totals>(rows, subjects, 4, vectors, stride, sums, squares, grand, totals,
                            subjectTotals, next);
    break;
  case 8:
    contrastSums<8, Totals>(rows, subjects, 8, vectors, stride, sums, squares, grand, totals,
                            subjectTotals, next);
    break;
  case 16:
    contrastSums<16, Totals>(rows, subjects, 16, vectors, stride, sums, squares, grand, totals,
                             subjectTotals, next);
    break;
  default:
    contrastSums<0, Totals>(rows, subjects, cells, vectors, stride, sums, squares, grand, totals,
                            subjectTotals, next);
  }
}

__attribute__((target_clones("avx2", "default"))) void
setUpContrastSums(int cells, const double* const* rows, int subjects, std::size_t vectors,
                  std::size_t stride, double* sums, double* squares, double* grand, double* totals,
                  double* subjectTotals, const NextChunk& next) {
  contrastSumsOf<true>(cells, rows, subjects, vectors, stride, sums, squares, grand, totals,
                       subjectTotals, next);
}

__attribute__((target_clones("avx2", "default"))) void
permutationContrastSums(int cells, const double* const* rows, int subjects, std::size_t vectors,
                        std::size_t stride, double* sums, double* squares, const NextChunk& next) {
  contrastSumsOf<false>(cells, rows, subjects, vectors, stride, sums, squares, nullptr, nullptr,
                        nullptr, next);
}

// The statistics of one effect for the points of one chunk from its contrast's sums over the
// subjects; F and the degrees of freedom only when `all` is false. SS and error SS are formed as
// the general path forms them; F takes the same quotient in one division, (s^2 x scale) /
// (sum c^2 - s^2 / N), its constant factors folded into scale. largest: the largest sum c^2 of
// the point's contrasts, which measures their rounding: a sum of squares within it is 0, as in
// the general path, so that no error with an effect gives F +inf and no variance at all 0 / 0
// (rounding alone made an error a few 1e-13 either side of 0, and the contrast of an additive
// pattern with the subjects' own offsets a chance F).
void contrastEffect(const double* sum, const double* square, const double* largest, std::size_t len,
                    double n, double cells, double effectDf, double errorDf, bool all, double* ss,
                    double* ms, double* errorSS, double* errorMS, double* f) {
  const double values = n * cells;
  const double scale = cells * errorDf / (values * effectDf);
  for (std::size_t p = 0; p < len; ++p) {
    const double s = sum[p], q = square[p];
    const double noise = 16.0 * values * kContrastEpsilon * largest[p];
    double between = s * s;
    double error = q - between / n;
    if (between / n <= noise)
      between = 0.0;
    if (error <= noise)
      error = 0.0;
    f[p] = between * scale / error;
    if (all) {
      ss[p] = between / values;
      errorSS[p] = error / cells;
      ms[p] = ss[p] / effectDf;
      errorMS[p] = errorSS[p] / errorDf;
    }
  }
}

// The largest sum of squares of the chunk's contrasts (1 to cells - 1) at every point.
void largestContrastSquares(const double* squares, int cells, std::size_t stride, std::size_t len,
                            double* largest) {
  std::fill(largest, largest + len, 0.0);
  for (int j = 1; j < cells; ++j)
    for (std::size_t p = 0; p < len; ++p)
      largest[p] = std::max(largest[p], squares[j * stride + p]);
}

// P of every point from its F.
void pValues(const double* f, std::size_t len, double effectDf, double errorDf, double* p) {
  for (std::size_t i = 0; i < len; ++i)
    p[i] = vornaMath::FUpperTail(f[i], effectDf, errorDf);
}

} // namespace

template <typename T>
void QVornaRThreadDriver::computeContrastRun(
    const std::vector<const T*>& planes, bool withPValues, bool writtenSlotsOnly,
    EffectStatisticsList* statistics, arma::Mat<double>* subjectSSOut,
    arma::Mat<double>* grandTotalOut, boost::multi_array<double, 3>* cellTotalsOut,
    boost::multi_array<double, 3>* subjectTotalsOut) const {
  const RunPlan& plan = *runPlan;
  const int nSubj = plan.nSubjects;
  const int nCellsW = plan.nWithinCells;
  const arma::uword rows = plan.nRows, cols = plan.nColumns;
  const std::size_t points = rows * cols;
  const double n = nSubj;
  const double values = n * nCellsW;
  const bool totals = subjectSSOut || grandTotalOut || cellTotalsOut || subjectTotalsOut;
  const bool all = !writtenSlotsOnly;

  EffectStatisticsList& stats = *statistics;
  stats.resize(effectCombinations.size());
  for (const RunPlan::Effect& e : plan.effects) {
    stats[e.order].resize(effectCombinations[e.order].n_rows);
    std::vector<arma::Mat<double>>& st = stats[e.order][e.index];
    st.resize(kEffectStatisticSlots);
    for (int s = 0; s < kEffectStatisticSlots; ++s)
      if (s == Df || s == ErrorDf || s == F || (s == P && (all || withPValues)) || (all && s != 0))
        st[s].set_size(rows, cols);
      else
        st[s].reset();
    st[Df].fill(e.effectDf);
    st[ErrorDf].fill(e.errorDf);
    if (all && !withPValues)
      st[P].fill(std::numeric_limits<double>::quiet_NaN());
  }
  arma::Mat<double> subjectSum, grand;
  if (totals) {
    subjectSum.set_size(rows, cols);
    grand.set_size(rows, cols);
  }

  // One chunk: every subject's cells, its contrast sums and (set-up runs) the totals. Each
  // thread keeps its buffers from run to run (every value is written before it is read): the
  // workers of a series then allocate nothing but their results.
  const std::size_t chunk = plan.contrastChunk;
  const std::size_t cellCount = static_cast<std::size_t>(nSubj) * nCellsW;
  thread_local std::vector<double> block, sums, squares, largest, grandRow, cellTotals,
      subjectChunk;
  thread_local std::vector<const char*> nextPieces;
  thread_local std::vector<const double*> rowTable;
  block.resize(cellCount * chunk);
  sums.resize(static_cast<std::size_t>(nCellsW) * chunk);
  squares.resize(sums.size());
  largest.resize(chunk);
  grandRow.resize(totals ? chunk : 0);
  cellTotals.resize(totals ? sums.size() : 0);
  subjectChunk.resize(totals ? static_cast<std::size_t>(nSubj) * chunk : 0);
  nextPieces.resize(cellCount);
  rowTable.resize(cellCount);
  for (std::size_t cell = 0; cell < cellCount; ++cell)
    rowTable[cell] = block.data() + cell * chunk;
  NextChunk next;
  next.vectorBytes = kVectorPoints * sizeof(T);
  next.vectorsPerLine = std::max<std::size_t>(1, 64 / next.vectorBytes);

  for (std::size_t p0 = 0; p0 < points; p0 += chunk) {
    const std::size_t len = std::min(chunk, points - p0);
    const std::size_t vectors = (len + kVectorPoints - 1) / kVectorPoints;
    for (int s = 0; s < nSubj; ++s)
      for (int w = 0; w < nCellsW; ++w) {
        const T* from = planes[static_cast<std::size_t>(w) * nSubj + s] + p0;
        const std::size_t cell = static_cast<std::size_t>(s) * nCellsW + w;
        double* to = block.data() + cell * chunk;
        std::copy(from, from + len, to); // float data become doubles exactly
        std::fill(to + len, to + vectors * kVectorPoints, 0.0);
        nextPieces[cell] = reinterpret_cast<const char*>(from + len);
      }
    // The next chunk is as long as this one unless it is the last, whose pieces are shorter:
    // lines asked for beyond a cell's end are only hints, never read.
    next.pieces = p0 + len < points ? nextPieces.data() : nullptr;
    if (totals)
      setUpContrastSums(nCellsW, rowTable.data(), nSubj, vectors, chunk, sums.data(),
                        squares.data(), grandRow.data(), cellTotals.data(), subjectChunk.data(),
                        next);
    else
      permutationContrastSums(nCellsW, rowTable.data(), nSubj, vectors, chunk, sums.data(),
                              squares.data(), next);
    largestContrastSquares(squares.data(), nCellsW, chunk, len, largest.data());

    for (std::size_t i = 0; i < plan.effects.size(); ++i) {
      const RunPlan::Effect& e = plan.effects[i];
      std::vector<arma::Mat<double>>& st = stats[e.order][e.index];
      const std::size_t j = static_cast<std::size_t>(plan.contrastOfEffect[i]);
      const auto at = [&](int slot) { return all ? st[slot].memptr() + p0 : nullptr; };
      double* f = st[F].memptr() + p0;
      contrastEffect(sums.data() + j * chunk, squares.data() + j * chunk, largest.data(), len, n,
                     nCellsW, e.effectDf, e.errorDf, all, at(SS), at(MS), at(ErrorSS), at(ErrorMS),
                     f);
      if (withPValues)
        pValues(f, len, e.effectDf, e.errorDf, st[P].memptr() + p0);
    }
    if (!totals)
      continue;
    // Output 0 of the transform is the subjects' total: the grand total and the subjects' sum
    // of squares (about the first subject's total) as the general path has them.
    for (std::size_t p = 0; p < len; ++p) {
      grand(p0 + p) = grandRow[p];
      subjectSum(p0 + p) = squares[p] / nCellsW - sums[p] * sums[p] / values;
    }
    if (cellTotalsOut)
      for (int w = 0; w < nCellsW; ++w)
        std::copy_n(cellTotals.data() + w * chunk, len, cellTotalsOut->data() + points * w + p0);
    if (subjectTotalsOut)
      for (int s = 0; s < nSubj; ++s)
        std::copy_n(subjectChunk.data() + s * chunk, len,
                    subjectTotalsOut->data() + points * s + p0);
  }
  if (subjectSSOut)
    *subjectSSOut = subjectSum;
  if (grandTotalOut)
    *grandTotalOut = grand;
}

template <typename T>
void QVornaRThreadDriver::computeContrastRuns(
    const std::vector<const T*>& cells, const std::vector<const std::vector<int>*>& orders,
    bool withPValues, const std::vector<EffectStatisticsList*>& statistics) const {
  const RunPlan& plan = *runPlan;
  const int nSubj = plan.nSubjects;
  const int nCellsW = plan.nWithinCells;
  const arma::uword rows = plan.nRows, cols = plan.nColumns;
  const std::size_t points = rows * cols;
  const double n = nSubj;
  const std::size_t runs = orders.size();

  for (EffectStatisticsList* out : statistics) {
    EffectStatisticsList& stats = *out;
    stats.resize(effectCombinations.size());
    for (const RunPlan::Effect& e : plan.effects) {
      stats[e.order].resize(effectCombinations[e.order].n_rows);
      std::vector<arma::Mat<double>>& st = stats[e.order][e.index];
      st.resize(kEffectStatisticSlots);
      for (int s = 0; s < kEffectStatisticSlots; ++s)
        if (s == F || (s == P && withPValues))
          st[s].set_size(rows, cols);
        else if (s != Df && s != ErrorDf)
          st[s].reset();
      // The writers read one value of each.
      st[Df].set_size(1, 1);
      st[Df].fill(e.effectDf);
      st[ErrorDf].set_size(1, 1);
      st[ErrorDf].fill(e.errorDf);
    }
  }

  // Each chunk of every cell is gathered once, in the cells' own order, and stays in the caches
  // while every run of the batch sums it in its order: the data are read once per batch.
  const std::size_t chunk = plan.contrastChunk;
  const std::size_t cellCount = static_cast<std::size_t>(nSubj) * nCellsW;
  thread_local std::vector<double> block, sums, squares, largest;
  thread_local std::vector<const char*> nextPieces;
  thread_local std::vector<const double*> rowTable;
  block.resize(cellCount * chunk);
  sums.resize(static_cast<std::size_t>(nCellsW) * chunk);
  squares.resize(sums.size());
  largest.resize(chunk);
  nextPieces.resize(cellCount);
  rowTable.resize(cellCount);
  NextChunk next;
  next.vectorBytes = kVectorPoints * sizeof(T);
  next.vectorsPerLine = std::max<std::size_t>(1, 64 / next.vectorBytes);

  for (std::size_t p0 = 0; p0 < points; p0 += chunk) {
    const std::size_t len = std::min(chunk, points - p0);
    const std::size_t vectors = (len + kVectorPoints - 1) / kVectorPoints;
    for (std::size_t c = 0; c < cellCount; ++c) {
      const T* from = cells[c] + p0;
      double* to = block.data() + c * chunk;
      std::copy(from, from + len, to); // float data become doubles exactly
      std::fill(to + len, to + vectors * kVectorPoints, 0.0);
      nextPieces[c] = reinterpret_cast<const char*>(from + len);
    }
    for (std::size_t r = 0; r < runs; ++r) {
      const std::vector<int>& order = *orders[r];
      for (int s = 0; s < nSubj; ++s)
        for (int w = 0; w < nCellsW; ++w)
          rowTable[static_cast<std::size_t>(s) * nCellsW + w] =
              block.data() +
              static_cast<std::size_t>(order[static_cast<std::size_t>(w) * nSubj + s]) * chunk;
      // The first run of the batch asks for the next chunk's lines (a hint beyond the cells'
      // ends in the last chunk is never read).
      next.pieces = r == 0 && p0 + len < points ? nextPieces.data() : nullptr;
      permutationContrastSums(nCellsW, rowTable.data(), nSubj, vectors, chunk, sums.data(),
                              squares.data(), next);
      largestContrastSquares(squares.data(), nCellsW, chunk, len, largest.data());
      EffectStatisticsList& stats = *statistics[r];
      for (std::size_t i = 0; i < plan.effects.size(); ++i) {
        const RunPlan::Effect& e = plan.effects[i];
        std::vector<arma::Mat<double>>& st = stats[e.order][e.index];
        const std::size_t j = static_cast<std::size_t>(plan.contrastOfEffect[i]);
        double* f = st[F].memptr() + p0;
        contrastEffect(sums.data() + j * chunk, squares.data() + j * chunk, largest.data(), len, n,
                       nCellsW, e.effectDf, e.errorDf, false, nullptr, nullptr, nullptr, nullptr,
                       f);
        if (withPValues)
          pValues(f, len, e.effectDf, e.errorDf, st[P].memptr() + p0);
      }
    }
  }
}

template void
QVornaRThreadDriver::computeContrastRuns<double>(const std::vector<const double*>&,
                                                 const std::vector<const std::vector<int>*>&, bool,
                                                 const std::vector<EffectStatisticsList*>&) const;
template void
QVornaRThreadDriver::computeContrastRuns<float>(const std::vector<const float*>&,
                                                const std::vector<const std::vector<int>*>&, bool,
                                                const std::vector<EffectStatisticsList*>&) const;
template void QVornaRThreadDriver::computeContrastRun<double>(
    const std::vector<const double*>&, bool, bool, EffectStatisticsList*, arma::Mat<double>*,
    arma::Mat<double>*, boost::multi_array<double, 3>*, boost::multi_array<double, 3>*) const;
template void QVornaRThreadDriver::computeContrastRun<float>(const std::vector<const float*>&, bool,
                                                             bool, EffectStatisticsList*,
                                                             arma::Mat<double>*, arma::Mat<double>*,
                                                             boost::multi_array<double, 3>*,
                                                             boost::multi_array<double, 3>*) const;

} // namespace QVornaDataProcessing
