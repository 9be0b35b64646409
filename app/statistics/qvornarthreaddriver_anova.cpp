// The program's own repeated-measures ANOVA: factor model, effect bookkeeping, sums of squares,
// error terms, F and p, and the cell shuffle of permutation series. Every statistic is a map of
// nRows x nColumns values computed at once; the data are read in one pass per run (chunks of
// data points, all effects' cell totals accumulated per subject), which keeps a permutation of a
// sensors x time-points map in a few milliseconds.

#include "statistics/anovarunplan.h"
#include "statistics/permutationruns.h"
#include "statistics/qvornarthreaddriver.h"

#include "matrix/sets.h"
#include "stats/distributions/distributions.h"
#include "system/random15.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace QVornaDataProcessing {

namespace {

// Stands for a statistic that has no value yet or was not asked for. It fills the result slots
// before a run and the P slot whenever p values are left out.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// The mixed-radix index of a level list (levels from 1) with the given level counts: the first
// level varies slowest, so indices sort as the level lists do, whatever the counts.
double levelCode(const std::vector<int>& levels, const std::vector<int>& counts) {
  // Worked through: levels (2, 3) with counts (2, 4) give 0 * 2 + 1 = 1, then 1 * 4 + 2 = 6. Codes
  // run from 0 to the product of the counts less 1, so two different level lists never share one
  // as long as each level stays within its count.
  double code = 0.0;
  for (std::size_t i = 0; i < levels.size(); ++i)
    code = code * counts[i] + (levels[i] - 1);
  return code;
}

// "name = level" for one between factor, with the level's label when the design has one.
QString levelText(const AnovaFactor& factor, int level) {
  // Levels count from 1 and the label list from 0. QStringList::value gives an empty string for a
  // position outside the list, so a design with too few labels falls back to the level number
  // instead of failing.
  const QString label = factor.levelNames.value(level - 1);
  return factor.name + QStringLiteral(" = ") + (label.isEmpty() ? QString::number(level) : label);
}

QString separatorLine() { return QString(73, QLatin1Char('-')); }

// out = the sum of n streams of len values (n >= 1), each read once.
void sumStreams(double* __restrict out, const double* const* in, std::size_t n, std::size_t len) {
  // The __restrict pointers promise the compiler that out overlaps none of the inputs; a caller
  // must not sum a buffer into itself.
  const double* __restrict a = in[0];
  if (n == 1) {
    std::copy(a, a + len, out);
    return;
  }
  const double* __restrict b = in[1];
  // Three streams are added in a single loop, so out is written once per value. Two streams take
  // the general path below, whose extra loop then has nothing to do, and four or more add one
  // further pass per stream.
  if (n == 3) {
    const double* __restrict c = in[2];
    for (std::size_t p = 0; p < len; ++p)
      out[p] = a[p] + b[p] + c[p];
    return;
  }
  for (std::size_t p = 0; p < len; ++p)
    out[p] = a[p] + b[p];
  for (std::size_t i = 2; i < n; ++i) {
    const double* __restrict c = in[i];
    for (std::size_t p = 0; p < len; ++p)
      out[p] += c[p];
  }
}

// out = the sum of n streams of len values (n >= 1) less shift each, each read once.
void sumShiftedStreams(double* __restrict out, const double* const* in, std::size_t n,
                       std::size_t len, const double* __restrict shift) {
  const double* __restrict a = in[0];
  // The shift comes off each stream before adding, so n streams lose n shifts: cells 5 and 7 with
  // shift 5 give 0 + 2 = 2. Subtracting first keeps the added numbers small when the data sit on a
  // large offset.
  if (n == 2 || n == 3) {
    const double* __restrict b = in[1];
    const double* __restrict c = n == 3 ? in[2] : nullptr;
    for (std::size_t p = 0; p < len; ++p)
      out[p] = (a[p] - shift[p]) + (b[p] - shift[p]);
    if (c)
      for (std::size_t p = 0; p < len; ++p)
        out[p] += c[p] - shift[p];
    return;
  }
  // Reached with one stream, where the loop below does not run, or with four and more.
  for (std::size_t p = 0; p < len; ++p)
    out[p] = a[p] - shift[p];
  for (std::size_t i = 1; i < n; ++i) {
    const double* __restrict c = in[i];
    for (std::size_t p = 0; p < len; ++p)
      out[p] += c[p] - shift[p];
  }
}

} // namespace

// The observed run of a series (index 0) and a run outside a series get P in every case. For runs
// from index 1 on, a missing design counts as "not asked for".
bool QVornaRThreadDriver::wantsPValues(int withPermutations, int permutationIndex) const {
  // P costs an incomplete beta per point; permutation runs store it only when asked to.
  return !(withPermutations == 1 && permutationIndex >= 1 &&
           !(design && design->SavePermutationPFiles));
}

// Takes one of two routes. A run of a permutation series with an index other than 0 reuses the
// factor model and plan of the observed run and only reorders the data; misuse there throws. Any
// other call builds the model from the design, checks it, stores the data and computes the
// statistics; an unusable design gives false with the reason in message.
bool QVornaRThreadDriver::calcRepeatedMeasuresANOVA(QString* message, bool* canceled,
                                                    int withPermutations, int permutationIndex) {
  Q_UNUSED(canceled);
  message->clear();
  const bool withP = wantsPValues(withPermutations, permutationIndex);

  if (withPermutations == 1 && permutationIndex != 0) {
    // The plan is dropped at the start of each set-up and rebuilt near its end, so a set-up that
    // was refused on the way leaves none, and a permutation run after it stops here.
    if (!runPlan || !cellArray)
      throw std::logic_error("calcRepeatedMeasuresANOVA: a permutation run needs the factor "
                             "model of an observed run first");
    const int nCells = nSubjects * nWithinCells;
    // The index list is filled by an observed run of a series only. A single ANOVA before this
    // call can leave a plan but no list of matching length, which this check catches.
    if (static_cast<int>(permutationIndices.size()) != nCells)
      throw std::logic_error("calcRepeatedMeasuresANOVA: a permutation run needs an observed run "
                             "of a permutation series first");
    // Changes the member order in place; the copy below then puts matrix permutationIndices[i]
    // into cell i.
    shufflePermutationIndices();
    // The shuffled indices cover 0 to nCells - 1, so a shorter list of matrices would be read past
    // its end.
    if (cellMatrices.size() < nCells)
      throw std::invalid_argument("calcRepeatedMeasuresANOVA: fewer cell matrices than in the "
                                  "observed run");
    // One factor is widened before the multiplication, so the product is not formed in int.
    const arma::uword points = static_cast<arma::uword>(nRows) * nColumns;
    double* out = cellArray->data();
    // The cells are copied afresh from cellMatrices each time, because cellArray still holds the
    // order of the preceding run. Cell i belongs to subject i % nSubjects and within cell i /
    // nSubjects.
    for (int i = 0; i < nCells; ++i) {
      const arma::Mat<double>& m = cellMatrices[permutationIndices[i]];
      if (m.n_rows != static_cast<arma::uword>(nRows) ||
          m.n_cols != static_cast<arma::uword>(nColumns))
        throw std::invalid_argument("calcRepeatedMeasuresANOVA: a cell matrix changed its shape");
      std::copy(m.memptr(), m.memptr() + points, out + points * i);
    }
    std::vector<const double*> planes(nCells);
    for (int i = 0; i < nCells; ++i)
      planes[i] = out + points * i;
    // Effects, degrees of freedom and cell membership do not depend on the order of the data, so
    // the bookkeeping stays and the statistics and totals are overwritten.
    computeRun(planes, withP, false, &effectStatistics, &subjectSS, &grandTotal,
               withinCellTotals.get(), subjectTotals.get());
    // The square of the grand total over the number of values, point by point. It is taken from
    // the grand total of the unshifted data, which computeRun returns for this purpose beside its
    // shifted sums.
    correctionTerm = arma::square(grandTotal) / static_cast<double>(nCells);
    return true;
  }

  if (!design) {
    *message = QStringLiteral("The ANOVA has no design!");
    return false;
  }
  const FactorialDesign& d = *design;
  if (cellMatrices.isEmpty()) {
    // Say what was missing: the calculation before the ANOVA computed no value for any cell.
    *message =
        QStringLiteral("The ANOVA has no cell data! The calculation before it computed no values "
                       "for the design's %1 subjects x %2 within cells: the values come from "
                       "evoked data, %3.")
            .arg(d.NSubjects)
            .arg(d.NWithinCells)
            .arg(d.AllSensorsAndTimePointsStatus
                     ? QStringLiteral("one file per subject and cell")
                     : QStringLiteral("one value per file, sensor group and interval (\"calc "
                                      "group values\" and \"calc interval values\" ticked)"));
    return false;
  }
  // The first matrix sets the size of the map; the others are compared with it further down,
  // before their data are copied.
  nRows = static_cast<int>(cellMatrices.first().n_rows);
  nColumns = static_cast<int>(cellMatrices.first().n_cols);
  nWithinFactors = d.NNetWithinFactors;
  nBetweenFactors = d.NNetBetweenFactors;
  nSubjects = d.NSubjects;
  nWithinCells = d.NWithinCells;
  nFactors = nWithinFactors + nBetweenFactors;
  // Invalidates the plan before the model it was built from changes. From here until buildRunPlan
  // has finished, a permutation run is refused rather than computed with old tables.
  runPlan.reset();

  // Factor model: sensor groups, intervals, custom within factors; then the between factors.
  withinFactors.clear();
  betweenFactors.clear();
  auto within = [this](const QString& name, int levels, const QStringList& labels) {
    AnovaFactor f;
    f.name = name;
    f.nLevels = levels;
    f.levelNames = labels;
    withinFactors << f;
  };
  // Named as the design, its data table and the R engine name them: the result tables, the
  // file names and the graphs' columns of both engines then speak of one factor.
  if (d.SensorGroupsStatus)
    within(tr("sensorgroup"), d.NSensorGroups, d.SensorGroupLabels);
  if (d.IntervalsStatus)
    within(tr("interval"), d.NIntervals, d.IntervalLabels);
  const QString customNames[] = {d.FirstCustomWithinName, d.SecondCustomWithinName,
                                 d.ThirdCustomWithinName, d.FourthCustomWithinName};
  const int customCells[] = {d.FirstCustomWithinNCells, d.SecondCustomWithinNCells,
                             d.ThirdCustomWithinNCells, d.FourthCustomWithinNCells};
  const QStringList customLabels[] = {d.FirstCustomWithinCellLabels, d.SecondCustomWithinCellLabels,
                                      d.ThirdCustomWithinCellLabels,
                                      d.FourthCustomWithinCellLabels};
  // The arrays above hold four custom factors, so the loop stops there whatever the design counts.
  // The comparison of list lengths with the design's counts below then decides whether the model
  // is complete.
  for (int n = 0; n < std::min(d.NNetCustomWithinFactors, 4); ++n)
    within(customNames[n], customCells[n], customLabels[n]);
  const QString betweenNames[] = {d.FirstBetweenName, d.SecondBetweenName, d.ThirdBetweenName};
  const int betweenCells[] = {d.FirstBetweenNCells, d.SecondBetweenNCells, d.ThirdBetweenNCells};
  const QStringList betweenLabels[] = {d.FirstBetweenGroupNames, d.SecondBetweenGroupNames,
                                       d.ThirdBetweenGroupNames};
  const QList<int>* betweenGroups[] = {&d.FirstBetweenGroupIndices, &d.SecondBetweenGroupIndices,
                                       &d.ThirdBetweenGroupIndices};
  for (int n = 0; n < std::min(nBetweenFactors, 3); ++n) {
    AnovaFactor f;
    f.name = betweenNames[n];
    f.nLevels = betweenCells[n];
    f.levelNames = betweenLabels[n];
    // One group number per subject, in subject order. Numbering may start at 0 or 1 here; it is
    // brought to 1 once the subject levels are filled.
    f.subjectGroups.assign(betweenGroups[n]->begin(), betweenGroups[n]->end());
    betweenFactors << f;
  }

  // What the rest relies on: the counts agree with the factors, every factor has levels.
  if (nFactors == 0) {
    *message = QStringLiteral("The ANOVA design has no factor!");
    return false;
  }
  // The later code indexes the factor lists by these counts, so a difference would read beyond a
  // list or leave a factor out of the effects.
  if (withinFactors.size() != nWithinFactors || betweenFactors.size() != nBetweenFactors) {
    *message = QStringLiteral("The design lists %1 within and %2 between factors, but %3 and %4 "
                              "are switched on!")
                   .arg(nWithinFactors)
                   .arg(nBetweenFactors)
                   .arg(withinFactors.size())
                   .arg(betweenFactors.size());
    return false;
  }
  // Multiplied as long long, which leaves room for products beyond int before the comparison with
  // the design's count.
  long long withinProduct = 1;
  for (const QList<AnovaFactor>* list : {&withinFactors, &betweenFactors})
    for (const AnovaFactor& f : *list)
      if (f.nLevels < 1) {
        *message = QStringLiteral("Factor %1 has no levels!").arg(f.name);
        return false;
      }
  for (const AnovaFactor& f : withinFactors)
    withinProduct *= f.nLevels;
  // Without within factors there is one within cell, however the design counts it.
  if (withinProduct != (nWithinFactors == 0 && nWithinCells == 0 ? 1 : nWithinCells)) {
    *message = QStringLiteral("The within factors have %1 cells, but the design counts %2!")
                   .arg(withinProduct)
                   .arg(nWithinCells);
    return false;
  }
  // Makes the count 1 for a design without within factors that counted 0, so the loops over within
  // cells and the divisions by their number work for purely between designs too.
  nWithinCells = static_cast<int>(withinProduct);

  // Within design: one column per within cell, the last factor varying fastest.
  withinDesign.reset();
  if (!withinFactors.isEmpty()) {
    withinDesign.set_size(nWithinFactors, nWithinCells);
    // Block is the number of neighbouring cells that share a level. With factors of 2 and 3 levels
    // the last row becomes 1 2 3 1 2 3 at block 1, and the first row 1 1 1 2 2 2 at block 3.
    // buildRunPlan numbers the cells in this same order, so the two must change together.
    int block = 1;
    for (int k = nWithinFactors - 1; k >= 0; --k) {
      const int levels = withinFactors[k].nLevels;
      for (int j = 0; j < nWithinCells; ++j)
        withinDesign(k, j) = (j / block) % levels + 1;
      block *= levels;
    }
  }

  // Between design, subject levels and cell membership.
  betweenDesign.reset();
  subjectLevels.reset();
  betweenCellSubjects.clear();
  if (!betweenFactors.isEmpty()) {
    int nCells = 1;
    for (const AnovaFactor& f : betweenFactors)
      nCells *= f.nLevels;
    betweenDesign.set_size(nCells, nBetweenFactors);
    subjectLevels.set_size(nSubjects, nBetweenFactors);
    // Here block starts at the full count and shrinks, which gives the same order as the within
    // design: two factors of two groups make the columns 1 1 2 2 (block 2) and 1 2 1 2 (block 1).
    int block = nCells;
    for (int j = 0; j < nBetweenFactors; ++j) {
      const AnovaFactor& f = betweenFactors[j];
      block /= f.nLevels;
      for (int b = 0; b < nCells; ++b)
        betweenDesign(b, j) = (b / block) % f.nLevels + 1;
      // The copy below reads one group per subject, so a list of another length is refused before
      // it is indexed.
      if (static_cast<int>(f.subjectGroups.size()) != nSubjects) {
        *message = QStringLiteral("Between factor %1 gives groups for %2 subjects, but the design "
                                  "has %3!")
                       .arg(f.name)
                       .arg(f.subjectGroups.size())
                       .arg(nSubjects);
        return false;
      }
      for (int s = 0; s < nSubjects; ++s)
        subjectLevels(s, j) = f.subjectGroups[s];
    }
    // Groups numbered from 0 become numbered from 1, factor by factor: a factor numbered from 1
    // beside one numbered from 0 keeps its levels.
    for (int j = 0; j < nBetweenFactors; ++j)
      if (arma::any(subjectLevels.col(j) == 0.0))
        subjectLevels.col(j) += 1.0;
    // A group outside the factor's levels would drop its subject from every between cell.
    for (int j = 0; j < nBetweenFactors; ++j)
      for (int s = 0; s < nSubjects; ++s)
        if (subjectLevels(s, j) < 1 || subjectLevels(s, j) > betweenFactors[j].nLevels) {
          *message = QStringLiteral("Subject %1 is in group %2 of between factor %3, which has %4 "
                                    "groups!")
                         .arg(s + 1)
                         .arg(subjectLevels(s, j))
                         .arg(betweenFactors[j].name)
                         .arg(betweenFactors[j].nLevels);
          return false;
        }
    // The table lists every combination of levels and each subject's levels have just been
    // checked, so each subject lands in exactly one between cell.
    betweenCellSubjects.assign(nCells, {});
    for (int b = 0; b < nCells; ++b)
      for (int s = 0; s < nSubjects; ++s)
        if (arma::all(subjectLevels.row(s) == betweenDesign.row(b)))
          betweenCellSubjects[b].push_back(s);

    // Group sizes: unequal groups are accepted on one factor only.
    int unequalFactors = 0;
    for (int j = 0; j < nBetweenFactors; ++j) {
      const arma::Col<double> column = subjectLevels.col(j);
      // Compares the sizes of those levels that have subjects. A level nobody belongs to does not
      // show up here; it makes an empty between cell, which is refused below.
      const arma::Col<double> levels = arma::unique(column);
      bool equal = true;
      const arma::uword first = arma::accu(column == levels(0));
      for (arma::uword l = 1; l < levels.n_elem; ++l)
        equal = equal && arma::accu(column == levels(l)) == first;
      // The counter is raised only for an unequal factor, and the refusal comes at the second one,
      // so one factor with groups of 8 and 12 passes.
      if (!equal && ++unequalFactors == 2) {
        *message = QStringLiteral("Unequal group sizes on more than one factor are not supported!");
        return false;
      }
    }
    // An empty between cell has no mean: every effect with between factors would be NaN.
    for (int b = 0; b < nCells; ++b)
      if (betweenCellSubjects[b].empty()) {
        QStringList levels;
        for (int j = 0; j < nBetweenFactors; ++j)
          levels << levelText(betweenFactors[j], static_cast<int>(betweenDesign(b, j)));
        *message = QStringLiteral("No subject is in the between cell %1!").arg(levels.join(", "));
        return false;
      }
    // Sums of squares from cell totals add up to an ANOVA only when the cell sizes are
    // proportional (size x N^(factors - 1) = product of the group sizes).
    if (nBetweenFactors > 1) {
      // Example with 12 subjects, groups of 8 and 4 on one factor and 6 and 6 on the other: the
      // first cell must hold 4 subjects, as 4 * 12 = 8 * 6 = 48. A cell of 5 gives 60 and is
      // refused. Both sides are whole numbers, so the comparison needs no tolerance while they fit
      // the type exactly.
      for (int b = 0; b < nCells; ++b) {
        long double product = 1.0L;
        for (int j = 0; j < nBetweenFactors; ++j)
          product *=
              static_cast<long double>(arma::accu(subjectLevels.col(j) == betweenDesign(b, j)));
        long double size = static_cast<long double>(betweenCellSubjects[b].size());
        for (int j = 1; j < nBetweenFactors; ++j)
          size *= nSubjects;
        if (size != product) {
          *message = QStringLiteral("Between cell sizes that are not proportional to the group "
                                    "sizes are not supported!");
          return false;
        }
      }
    }
  }

  // At least one factor exists at this point, so one of the three flags is true.
  // calcEffectSumsOfSquares reads them to shape its code tables.
  withinOnlyDesign = !withinDesign.is_empty() && betweenDesign.is_empty();
  betweenOnlyDesign = withinDesign.is_empty() && !betweenDesign.is_empty();
  mixedDesign = !withinDesign.is_empty() && !betweenDesign.is_empty();

  // Cell array [nRows][nColumns][nSubjects][nWithinCells], first index fastest.
  const int nCells = nSubjects * nWithinCells;
  // More matrices than cells are accepted, and the surplus is not read. Fewer would leave cells
  // without data.
  if (cellMatrices.size() < nCells) {
    *message = QStringLiteral("The ANOVA needs %1 cell matrices (%2 subjects x %3 within cells), "
                              "but has %4!")
                   .arg(nCells)
                   .arg(nSubjects)
                   .arg(nWithinCells)
                   .arg(cellMatrices.size());
    return false;
  }
  // Each matrix is copied below as a block of the first one's size, so a smaller one would be read
  // past its end and a matrix with rows and columns exchanged would mix up the points.
  for (int i = 1; i < nCells; ++i)
    if (cellMatrices[i].n_rows != cellMatrices[0].n_rows ||
        cellMatrices[i].n_cols != cellMatrices[0].n_cols) {
      *message = QStringLiteral("Cell matrix %1 has %2 x %3 values, the first one %4 x %5!")
                     .arg(i + 1)
                     .arg(cellMatrices[i].n_rows)
                     .arg(cellMatrices[i].n_cols)
                     .arg(nRows)
                     .arg(nColumns);
      return false;
    }
  const arma::uword points = static_cast<arma::uword>(nRows) * nColumns;
  // With Fortran order, one cell's map is a contiguous block in the same column-major layout as an
  // Armadillo matrix. That is why whole matrices can be copied and why computeRun gets by with one
  // pointer per cell.
  cellArray = std::make_unique<boost::multi_array<double, 4>>(
      boost::extents[nRows][nColumns][nSubjects][nWithinCells], boost::fortran_storage_order());
  std::vector<const double*> planes(nCells);
  for (int i = 0; i < nCells; ++i) {
    double* plane = cellArray->data() + points * i;
    std::copy(cellMatrices[i].memptr(), cellMatrices[i].memptr() + points, plane);
    planes[i] = plane;
  }
  // The identity order: the observed run uses the data as they are, and the first free shuffle
  // starts from it. Without a series the list is left alone.
  if (withPermutations == 1) {
    permutationIndices.resize(nCells);
    for (int i = 0; i < nCells; ++i)
      permutationIndices[i] = i;
  }
  // computeRun writes into both arrays through their raw data, so they must have their full size
  // before it is called.
  withinCellTotals = std::make_unique<boost::multi_array<double, 3>>(
      boost::extents[nRows][nColumns][nWithinCells], boost::fortran_storage_order());
  subjectTotals = std::make_unique<boost::multi_array<double, 3>>(
      boost::extents[nRows][nColumns][nSubjects], boost::fortran_storage_order());

  // With one subject the error degrees of freedom, which contain the number of subjects less 1 or
  // less the between cells, would be 0 and no error variance could be formed.
  if (nSubjects < 2) {
    *message =
        QStringLiteral("Cannot calculate repeated measures ANOVA with less than 2 subjects!");
    return false;
  }

  // These two lists are emptied here, the remaining bookkeeping inside the call for order 1.
  // Leaving either out would append the new effects behind those of the previous model.
  effectStatistics.clear();
  effectFactorNumbers.clear();
  // Main effects first, then two-way interactions and so on. computeRun relies on this order,
  // since each effect subtracts the effects it contains after they have reached their own sums of
  // squares.
  for (int order = 1; order <= nFactors; ++order)
    calcEffectSumsOfSquares(order);
  // Needs the combinations and degrees of freedom of all orders, and must come before computeRun,
  // which reads nothing but this plan to find its way through the data.
  buildRunPlan();
  computeRun(planes, withP, false, &effectStatistics, &subjectSS, &grandTotal,
             withinCellTotals.get(), subjectTotals.get());
  correctionTerm = arma::square(grandTotal) / static_cast<double>(nCells);
  return true;
}

// Computes no sums of squares itself: it records, for every effect of this order, the factors,
// cell tables, codes and degrees of freedom, and prepares result slots for computeRun. Each call
// appends one entry per list and then addresses it as order - 1, so calls must run 1, 2, 3 ...
// without a gap, beginning with 1, which empties the lists.
void QVornaRThreadDriver::calcEffectSumsOfSquares(int order) {
  const int o = order - 1;
  if (order == 1) {
    effectCombinations.clear();
    effectWithinDesign.clear();
    effectBetweenCells.clear();
    effectSubjectLevels.clear();
    effectCellSubjects.clear();
    effectCellCodes.clear();
    effectCellCodeList.clear();
    effectIsBetween.clear();
    effectIsWithin.clear();
    effectIsMixed.clear();
    effectSubjectCount.clear();
    effectWithinCellCount.clear();
    effectWithinLevelCount.clear();
    effectBetweenLevelCount.clear();
    effectCellCount.clear();
    effectDf.clear();
    errorDf.clear();
  }
  nFactors = nWithinFactors + nBetweenFactors;
  effectStatistics.emplace_back();
  effectFactorNumbers.emplace_back();
  // Each row holds the factor numbers of one effect, counted from 1 with the within factors first.
  // With two within factors and one between factor, 1 and 2 are within and 3 is between.
  effectCombinations.push_back(
      vornaMatrix::nchoosek(arma::regspace<arma::Col<double>>(1, nFactors), order));
  effectWithinDesign.emplace_back();
  effectBetweenCells.emplace_back();
  effectSubjectLevels.emplace_back();
  effectCellSubjects.emplace_back();
  effectCellCodes.emplace_back();
  effectCellCodeList.emplace_back();
  effectIsBetween.emplace_back();
  effectIsWithin.emplace_back();
  effectIsMixed.emplace_back();
  effectSubjectCount.emplace_back();
  effectWithinCellCount.emplace_back();
  effectWithinLevelCount.emplace_back();
  effectBetweenLevelCount.emplace_back();
  effectCellCount.emplace_back();
  effectDf.emplace_back();
  errorDf.emplace_back();

  const arma::Mat<double>& combinations = effectCombinations[o];
  const int nBetweenCells = static_cast<int>(betweenCellSubjects.size());
  for (arma::uword e = 0; e < combinations.n_rows; ++e) {
    std::vector<int> withinNumbers, betweenNumbers;
    for (arma::uword c = 0; c < combinations.n_cols; ++c) {
      const int f = static_cast<int>(combinations(e, c));
      (f <= nWithinFactors ? withinNumbers : betweenNumbers).push_back(f);
    }
    // In this list slot 0 carries the effect's factor numbers and the other slots stay empty. Its
    // shape matches that of effectStatistics, so one pair of order and effect index addresses
    // both.
    effectFactorNumbers[o].emplace_back(kEffectStatisticSlots);
    effectFactorNumbers[o][e][0] = combinations.row(e).t();

    // The effect's rows of the within design and columns of the between design, factor order.
    arma::Mat<double> withinRows(withinNumbers.size(), nWithinCells);
    std::vector<int> withinCounts, betweenCounts;
    for (std::size_t i = 0; i < withinNumbers.size(); ++i) {
      withinRows.row(i) = withinDesign.row(withinNumbers[i] - 1);
      withinCounts.push_back(withinFactors[withinNumbers[i] - 1].nLevels);
    }
    arma::Mat<double> levelsOfSubjects(nSubjects, betweenNumbers.size());
    for (std::size_t i = 0; i < betweenNumbers.size(); ++i) {
      // Turns the overall factor number into a column of the between design: with two within
      // factors, factor 4 becomes column 1, the second between factor.
      const int j = betweenNumbers[i] - nWithinFactors - 1;
      levelsOfSubjects.col(i) = subjectLevels.col(j);
      betweenCounts.push_back(betweenFactors[j].nLevels);
    }
    // Every combination of the effect's between levels, in code order, with its subjects.
    int nEffectBetween = 1;
    // Stays 1 for an effect without between factors, where the two tables below remain empty.
    for (int c : betweenCounts)
      nEffectBetween *= c;
    arma::Mat<double> betweenCells;
    std::vector<std::vector<int>> cellSubjects;
    if (!betweenNumbers.empty()) {
      betweenCells.set_size(nEffectBetween, betweenNumbers.size());
      int block = nEffectBetween;
      for (std::size_t i = 0; i < betweenNumbers.size(); ++i) {
        block /= betweenCounts[i];
        for (int b = 0; b < nEffectBetween; ++b)
          betweenCells(b, i) = (b / block) % betweenCounts[i] + 1;
      }
      // Pools the subjects over the between factors the effect does not contain. For the first of
      // two group factors, a cell holds all subjects of that group, whatever their second group
      // is.
      cellSubjects.resize(nEffectBetween);
      for (int b = 0; b < nEffectBetween; ++b)
        for (int s = 0; s < nSubjects; ++s)
          if (arma::all(levelsOfSubjects.row(s) == betweenCells.row(b)))
            cellSubjects[b].push_back(s);
    }
    const bool isWithin = !withinNumbers.empty() && betweenNumbers.empty();
    const bool isBetween = withinNumbers.empty() && !betweenNumbers.empty();
    const bool isMixed = !withinNumbers.empty() && !betweenNumbers.empty();

    // Code table: rows stand for between cells, columns for within cells.
    std::vector<int> allCounts = withinCounts;
    // The within counts come first because the lambda below lists the within levels first;
    // levelCode pairs levels and counts by position.
    allCounts.insert(allCounts.end(), betweenCounts.begin(), betweenCounts.end());
    // The code of the effect cell that within cell w and between cell b fall into. For an effect
    // of a 3-level within and a 2-level between factor, levels 2 and 1 give (2 - 1) * 2 + 0 = 2.
    // Within cells that differ only in factors outside the effect get the same code.
    auto code = [&](int w, int b) {
      std::vector<int> levels;
      for (std::size_t i = 0; i < withinNumbers.size(); ++i)
        levels.push_back(static_cast<int>(withinRows(i, w)));
      for (std::size_t i = 0; i < betweenNumbers.size(); ++i)
        levels.push_back(static_cast<int>(betweenCells(b, i)));
      return levelCode(levels, allCounts);
    };
    arma::Mat<double> codes;
    // A between effect has the same code in all its columns; in a design without within factors
    // one column is enough.
    if (isBetween) {
      codes.set_size(nEffectBetween, betweenOnlyDesign ? 1 : nWithinCells);
    } else if (isMixed) {
      codes.set_size(nEffectBetween, nWithinCells);
    } else {
      // A within effect has the same codes in every row, because between cells do not enter it. A
      // purely within design has no between cells and still needs one row.
      codes.set_size(withinOnlyDesign ? 1 : nBetweenCells, nWithinCells);
    }
    for (arma::uword b = 0; b < codes.n_rows; ++b)
      for (arma::uword w = 0; w < codes.n_cols; ++w)
        codes(b, w) = code(static_cast<int>(w), isWithin ? 0 : static_cast<int>(b));
    // Counting distinct codes along one row gives the effect's number of within level
    // combinations, and down one column its between combinations. A pure within or between effect
    // gets 1 for the side it lacks.
    const double withinLevels = arma::unique(codes.row(0)).eval().n_elem;
    const double betweenLevels = arma::unique(codes.col(0)).eval().n_elem;

    // Degrees of freedom are the product of levels - 1 over the effect's factors, kept apart for
    // within (cF) and between (cE) because the error term uses the within part alone. A 3-level
    // within factor crossed with 2 groups has 2 * 1 = 2.
    double cF = 1.0, cE = 1.0;
    for (int c : withinCounts)
      cF *= c - 1;
    for (int c : betweenCounts)
      cE *= c - 1;
    const double df = cF * cE;
    // Example with 20 subjects in 2 groups and a 3-level within factor: the group effect has 20 -
    // 2 = 18, the within effect and its interaction with the group 2 * 18 = 36 each. Without
    // between factors the within effect has 2 * 19 = 38. The between cells counted are those of
    // the whole design, not of the effect.
    const double errDf = nBetweenCells == 0 ? cF * (nSubjects - 1)
                         : isBetween        ? nSubjects - nBetweenCells
                                            : cF * (nSubjects - nBetweenCells);

    effectWithinDesign[o].push_back(withinRows);
    effectBetweenCells[o].push_back(betweenCells);
    effectSubjectLevels[o].push_back(levelsOfSubjects);
    effectCellSubjects[o].push_back(cellSubjects);
    effectCellCodes[o].push_back(codes);
    effectCellCodeList[o].push_back(arma::unique(arma::vectorise(codes)));
    effectIsBetween[o].push_back(isBetween);
    effectIsWithin[o].push_back(isWithin);
    effectIsMixed[o].push_back(isMixed);
    effectSubjectCount[o].push_back(nSubjects);
    effectWithinCellCount[o].push_back(nWithinCells);
    effectWithinLevelCount[o].push_back(withinLevels);
    effectBetweenLevelCount[o].push_back(betweenLevels);
    effectCellCount[o].push_back(withinLevels * betweenLevels);
    effectDf[o].push_back(df);
    errorDf[o].push_back(errDf);

    // The statistics slots; the sums of squares come from the run's pass over the data.
    std::vector<arma::Mat<double>> slots(kEffectStatisticSlots);
    slots[Df].set_size(nRows, nColumns);
    slots[Df].fill(df);
    slots[ErrorDf].set_size(nRows, nColumns);
    slots[ErrorDf].fill(errDf);
    // NaN marks these maps as not computed until a run fills them, so an interrupted set-up cannot
    // pass for a result of 0.
    for (int s : {static_cast<int>(SS), static_cast<int>(ErrorSS), static_cast<int>(ErrorMS),
                  static_cast<int>(F), static_cast<int>(P)}) {
      slots[s].set_size(nRows, nColumns);
      slots[s].fill(kNaN);
    }
    effectStatistics[o].push_back(std::move(slots));
  }
}

// Translates the bookkeeping into index tables that computeRun can follow without looking at
// factors again. A set of factors is a bit mask: the lowest bits are the within factors, those
// above them the between factors. Everything here depends on the design alone, so one plan serves
// the observed run and all permutations of it.
void QVornaRThreadDriver::buildRunPlan() {
  auto plan = std::make_unique<RunPlan>();
  plan->nSubjects = nSubjects;
  plan->nWithinCells = nWithinCells;
  plan->nRows = nRows;
  plan->nColumns = nColumns;
  plan->nWithinFactors = nWithinFactors;
  plan->nBetweenFactors = nBetweenFactors;

  // One entry per subset of the within factors, indexed by its mask, from the empty set (all cells
  // fall together) to the full set (each cell on its own).
  plan->withinParts.resize(std::size_t{1} << nWithinFactors);
  for (unsigned m = 0; m < plan->withinParts.size(); ++m) {
    RunPlan::WithinPart& part = plan->withinParts[m];
    // cellOf maps a within cell to its cell in the subset. For factors of 2 and 3 levels, mask 1
    // gives 0 0 0 1 1 1 and mask 2 gives 0 1 2 0 1 2. With the full mask the number equals the
    // within cell itself, which lets computeRun use the data directly.
    part.cellOf.assign(nWithinCells, 0);
    for (int k = 0; k < nWithinFactors; ++k)
      if (m >> k & 1u) {
        const int levels = withinFactors[k].nLevels;
        for (int w = 0; w < nWithinCells; ++w)
          part.cellOf[w] = part.cellOf[w] * levels + static_cast<int>(withinDesign(k, w)) - 1;
        part.nCells *= levels;
      }
  }
  // The same numbering for subjects over subsets of the between factors. The size of each cell is
  // kept as well, because groups may be unequal and every squared total is divided by its own
  // number of values.
  plan->betweenParts.resize(std::size_t{1} << nBetweenFactors);
  for (unsigned m = 0; m < plan->betweenParts.size(); ++m) {
    RunPlan::BetweenPart& part = plan->betweenParts[m];
    part.cellOf.assign(nSubjects, 0);
    for (int j = 0; j < nBetweenFactors; ++j)
      if (m >> j & 1u) {
        const int levels = betweenFactors[j].nLevels;
        for (int s = 0; s < nSubjects; ++s)
          part.cellOf[s] = part.cellOf[s] * levels + static_cast<int>(subjectLevels(s, j)) - 1;
        part.nCells *= levels;
      }
    part.cellSize.assign(part.nCells, 0);
    for (int s = 0; s < nSubjects; ++s)
      ++part.cellSize[part.cellOf[s]];
  }

  // Each smaller set of within factors is summed from the set with its first missing factor.
  const unsigned withinAll = (1u << nWithinFactors) - 1;
  for (unsigned m = 0; m < withinAll; ++m) {
    RunPlan::WithinPart& part = plan->withinParts[m];
    // Adding 1 carries through the low set bits, so ~m & (m + 1) isolates the lowest bit not in m:
    // mask 001 gets parent 011, mask 010 also 011. The full set has no missing factor and is left
    // out of the loop.
    part.parent = m | (~m & (m + 1)); // lowest missing factor added
    part.parentCells.assign(part.nCells, {});
    // Several within cells can fall into the same parent cell when the parent is not the full set.
    // Each parent cell must be listed once, otherwise its total would be added several times.
    std::vector<bool> seen(plan->withinParts[part.parent].nCells, false);
    for (int w = 0; w < nWithinCells; ++w) {
      const int from = plan->withinParts[part.parent].cellOf[w];
      if (!seen[from]) {
        seen[from] = true;
        part.parentCells[part.cellOf[w]].push_back(from);
      }
    }
  }
  // Finds an effect by its factor mask. Entry 0, the empty set, stays -1 since it is no effect;
  // the orders 1 to nFactors fill all others.
  plan->effectOfMask.assign(std::size_t{1} << nFactors, -1);
  for (std::size_t o = 0; o < effectCombinations.size(); ++o)
    for (arma::uword e = 0; e < effectCombinations[o].n_rows; ++e) {
      RunPlan::Effect effect;
      effect.order = static_cast<int>(o);
      effect.index = static_cast<int>(e);
      for (double f : arma::rowvec(effectCombinations[o].row(e)))
        effect.mask |= 1u << (static_cast<int>(f) - 1);
      effect.withinMask = effect.mask & withinAll;
      effect.betweenMask = effect.mask >> nWithinFactors;
      effect.nCells = plan->withinParts[effect.withinMask].nCells *
                      plan->betweenParts[effect.betweenMask].nCells;
      // Each effect gets its own run of cell totals in one shared buffer, beginning where the
      // previous effect's ended. The offset counts cells; computeRun multiplies it by the chunk
      // length.
      effect.accumulator = plan->nCellTotals;
      plan->nCellTotals += effect.nCells;
      // An error term is accumulated for within effects only. An interaction with between factors
      // borrows the term of its within part, and pure between effects are tested against the
      // subjects within groups.
      if (effect.betweenMask == 0)
        effect.errorSlot = plan->nErrorTerms++;
      effect.effectDf = effectDf[o][e];
      effect.errorDf = errorDf[o][e];
      // Finding the contained effects by looking back works because lower orders are already in
      // the list. The pointer difference gives the index of the other effect, and the new effect
      // is appended after the loop, so the list does not move while it is being read.
      for (const RunPlan::Effect& other : plan->effects)
        if ((other.mask & effect.mask) == other.mask && other.mask != effect.mask)
          effect.properSubsets.push_back(static_cast<int>(&other - plan->effects.data()));
      plan->effectOfMask[effect.mask] = static_cast<int>(plan->effects.size());
      plan->effects.push_back(std::move(effect));
    }
  // Accumulators of one chunk stay within the caches: about 64 k doubles in all.
  int perPoint = plan->nCellTotals + plan->nErrorTerms + 2;
  for (const RunPlan::WithinPart& part : plan->withinParts)
    perPoint += part.nCells;
  // Example: at 200 accumulators per point, 65536 / 200 = 327, rounded down to a multiple of 16
  // gives 320 points. Few accumulators end at the upper bound of 512; very many end at 16, so a
  // chunk never becomes 0.
  plan->chunk = std::clamp(65536 / perPoint / 16 * 16, 16, 512);

  // Within factors of two levels only: one contrast per effect, the transform output whose bits
  // are the effect's factors (the first factor varies slowest over the within cells).
  bool twoLevels =
      useContrastPath && nBetweenFactors == 0 && nWithinFactors > 0 && nWithinFactors <= 6;
  // A single factor with another number of levels sends the whole design down the general path.
  for (const AnovaFactor& f : withinFactors)
    twoLevels = twoLevels && f.nLevels == 2;
  if (twoLevels) {
    plan->contrasts = true;
    for (const RunPlan::Effect& e : plan->effects) {
      // Turns the factor order around, as the first factor is the lowest mask bit but the highest
      // bit of the transform output. With three factors, mask 001 (the first) gives output 4, and
      // mask 110 (second and third) gives 2 + 1 = 3.
      int output = 0;
      for (int k = 0; k < nWithinFactors; ++k)
        if (e.mask >> k & 1u)
          output |= 1 << (nWithinFactors - 1 - k);
      plan->contrastOfEffect.push_back(output);
    }
    // The gathered cells of one chunk stay within the second-level cache: about 160 kB.
    const int cells = nSubjects * nWithinCells;
    // Doubles while the next size still fits. With 20 subjects and 8 cells, 160 values per point,
    // it goes 16, 32, 64, 128 and stops, since 256 * 160 exceeds 20480. Large designs stay at 16
    // even if that goes beyond the target.
    plan->contrastChunk = 16;
    while (plan->contrastChunk < 512 && plan->contrastChunk * 2 * cells <= 20480)
      plan->contrastChunk *= 2;
  }
  // Handed over last, so the member never points to a half-filled plan.
  runPlan = std::move(plan);
}

// Computes all effects of one run from one pointer per cell, ordered by subject first: planes[w *
// nSubjects + s]. Per chunk it adds up totals, subject by subject, and turns them into raw sums of
// squares; after the last chunk it separates the effects, forms the error terms, and then MS, F
// and P. The four output pointers may be null. Two-level within designs go to the contrast
// version; the general path forms all slots whatever writtenSlotsOnly says.
void QVornaRThreadDriver::computeRun(const std::vector<const double*>& planes, bool withPValues,
                                     bool writtenSlotsOnly, EffectStatisticsList* statistics,
                                     arma::Mat<double>* subjectSSOut,
                                     arma::Mat<double>* grandTotalOut,
                                     boost::multi_array<double, 3>* cellTotalsOut,
                                     boost::multi_array<double, 3>* subjectTotalsOut) const {
  const RunPlan& plan = *runPlan;
  if (plan.contrasts) {
    computeContrastRun(planes, withPValues, writtenSlotsOnly, statistics, subjectSSOut,
                       grandTotalOut, cellTotalsOut, subjectTotalsOut);
    return;
  }
  const int nSubj = plan.nSubjects;
  const int nCellsW = plan.nWithinCells;
  const int nW = plan.nWithinFactors;
  const arma::uword rows = plan.nRows, cols = plan.nColumns;
  const std::size_t points = rows * cols;
  const unsigned withinAll = (1u << nW) - 1;
  const double values = static_cast<double>(nSubj) * nCellsW;

  // Result shape as the bookkeeping: nine slots per effect.
  EffectStatisticsList& stats = *statistics;
  // Resizing sets shapes, not values. A result object that is passed in again keeps its memory
  // when the shapes match, and the code below writes every slot that it later reads.
  stats.resize(effectCombinations.size());
  for (const RunPlan::Effect& e : plan.effects) {
    stats[e.order].resize(effectCombinations[e.order].n_rows);
    stats[e.order][e.index].resize(kEffectStatisticSlots);
    for (int s = 1; s < kEffectStatisticSlots; ++s)
      stats[e.order][e.index][s].set_size(rows, cols);
  }
  arma::Mat<double> subjectSum(rows, cols), grand(rows, cols);
  std::vector<arma::Mat<double>> errorRaw(plan.nErrorTerms, arma::Mat<double>(rows, cols));
  // What rounding can leave of each sum of squares where the true value is 0: 16 x values x eps
  // of its leading term (sum T^2 / values per cell, before the correction term is taken off).
  // The mean squares' slots hold it until the mean squares are formed: for an effect its MS, for
  // an error term the error MS of the within effect it belongs to.
  const auto effectNoise = [&](std::size_t i) -> arma::Mat<double>& {
    return stats[plan.effects[i].order][plan.effects[i].index][MS];
  };
  // Pointers into the result maps, so they are taken after all slots have their size; resizing the
  // lists later would leave them dangling.
  std::vector<arma::Mat<double>*> errorNoise(plan.nErrorTerms);
  for (const RunPlan::Effect& e : plan.effects)
    if (e.errorSlot >= 0)
      errorNoise[e.errorSlot] = &stats[e.order][e.index][ErrorMS];
  // Effects of between factors alone, from the subjects' totals about subject 1's (see below).
  std::vector<int> betweenOffset(plan.effects.size(), -1);
  int betweenCells = 0;
  // Offsets of the between effects inside a separate buffer. -1 marks effects with a within factor
  // and is the test used from here on to tell the two kinds apart.
  for (std::size_t i = 0; i < plan.effects.size(); ++i)
    if (plan.effects[i].withinMask == 0) {
      betweenOffset[i] = betweenCells;
      betweenCells += plan.effects[i].nCells;
    }
  std::vector<arma::Mat<double>> betweenMarginal(plan.effects.size());
  const bool anyBetween = betweenCells > 0;
  // Left empty in a design without between factors, where no code path fills or reads them by
  // point.
  arma::Mat<double> subjectsAbout(anyBetween ? rows : 0, anyBetween ? cols : 0),
      subjectsAboutNoise(anyBetween ? rows : 0, anyBetween ? cols : 0);
  // The totals of the unshifted data cost another pass of sums per subject. Permutation runs
  // called with null pointers skip it.
  const bool outputs = subjectSSOut || grandTotalOut || cellTotalsOut || subjectTotalsOut;
  arma::Mat<double> subjectSSOfTotals(outputs ? rows : 0, outputs ? cols : 0);

  // Per-subject totals of every set of within factors but the full one (the data themselves).
  std::vector<int> subjectBufferOffset(plan.withinParts.size(), -1);
  // Lays the subject's totals of all smaller within sets one after another. With factors of 2 and
  // 3 levels the sets have 1, 2 and 3 cells, so the buffer holds 6 rows of one chunk each.
  int subjectBufferCells = 0;
  for (unsigned m = 0; m < plan.withinParts.size(); ++m)
    if (m != withinAll) {
      subjectBufferOffset[m] = subjectBufferCells;
      subjectBufferCells += plan.withinParts[m].nCells;
    }
  const std::size_t chunk = plan.chunk;
  std::vector<double> totals(plan.nCellTotals * chunk), errors(plan.nErrorTerms * chunk);
  std::vector<double> subjectBuffer(std::max(subjectBufferCells, 1) * chunk);
  std::vector<double> originalBuffer(outputs ? subjectBuffer.size() : 0);
  std::vector<double> squares(chunk), grandChunk(chunk);
  // Stands in for the shifted subject total in a design without within factors, where the empty
  // set is also the full set and has no row in the subject buffer.
  const std::vector<double> zeros(chunk, 0.0);
  std::vector<double> betweenTotals(std::max(betweenCells, 1) * chunk);
  std::vector<double> aboutTotal(chunk), aboutSquares(chunk), aboutSum(chunk);
  std::vector<double> outGrand(outputs ? chunk : 0), outSquares(outputs ? chunk : 0),
      outSum(outputs ? chunk : 0), firstTotal(outputs ? chunk : 0);
  std::vector<double> outCells(outputs ? static_cast<std::size_t>(nCellsW) * chunk : 0);
  std::vector<const double*> sources(nCellsW);
  // No set has more members per cell than there are within cells, so this size suffices for each
  // list of inputs.
  std::vector<const double*> inputs(nCellsW);
  // Largest sets first, so that every set's parent is complete before it is read.
  std::vector<unsigned> buildOrder;
  for (unsigned m = 0; m < plan.withinParts.size(); ++m)
    if (m != withinAll)
      buildOrder.push_back(m);
  // A parent has exactly one factor more than its set, hence a larger popcount and an earlier
  // place.
  std::stable_sort(buildOrder.begin(), buildOrder.end(),
                   [](unsigned a, unsigned b) { return std::popcount(a) > std::popcount(b); });
  // The subject's totals of every smaller set of within factors, each summed from the set with
  // one factor more (the cells themselves, less `shift` where it is given, for the full set): one
  // write per total.
  const auto sumSets = [&](const double* shift, std::vector<double>& buffer, std::size_t len) {
    const auto from = [&](unsigned m, int cell) -> const double* {
      return buffer.data() + (subjectBufferOffset[m] + cell) * chunk;
    };
    for (unsigned m : buildOrder) {
      const RunPlan::WithinPart& part = plan.withinParts[m];
      for (int k = 0; k < part.nCells; ++k) {
        const std::vector<int>& members = part.parentCells[k];
        const bool cells = part.parent == withinAll;
        // At the full set the member number is the within cell number, so it selects a data
        // pointer; otherwise it selects a row that an earlier turn of the loop has filled.
        for (std::size_t i = 0; i < members.size(); ++i)
          inputs[i] = cells ? sources[members[i]] : from(part.parent, members[i]);
        double* out = buffer.data() + (subjectBufferOffset[m] + k) * chunk;
        // The shift is applied once, where the cells are read. Sets built from other sets inherit
        // it through their parents: a total over 6 cells then lacks 6 shifts, as it should.
        if (cells && shift)
          sumShiftedStreams(out, inputs.data(), members.size(), len, shift);
        else
          sumStreams(out, inputs.data(), members.size(), len);
      }
    }
  };

  // Points are independent of each other, so the map is cut into chunks to keep the accumulators
  // in cache.
  for (std::size_t p0 = 0; p0 < points; p0 += chunk) {
    // The last chunk may be shorter. Rows in the buffers still lie a full chunk apart, so offsets
    // use chunk and loops use len.
    const std::size_t len = std::min(chunk, points - p0);
    std::fill(totals.begin(), totals.end(), 0.0);
    std::fill(errors.begin(), errors.end(), 0.0);
    std::fill(squares.begin(), squares.end(), 0.0);
    std::fill(grandChunk.begin(), grandChunk.end(), 0.0);
    std::fill(betweenTotals.begin(), betweenTotals.end(), 0.0);
    std::fill(aboutSquares.begin(), aboutSquares.end(), 0.0);
    std::fill(aboutSum.begin(), aboutSum.end(), 0.0);
    if (outputs) {
      std::fill(outGrand.begin(), outGrand.end(), 0.0);
      std::fill(outSquares.begin(), outSquares.end(), 0.0);
      std::fill(outSum.begin(), outSum.end(), 0.0);
      std::fill(outCells.begin(), outCells.end(), 0.0);
    }
    // Every sum of squares is formed from the subject's values less its value in the first
    // within cell: the effects of within factors and their errors do not change, and neither a
    // DC offset nor the subjects' own levels are left to cancel against the correction term
    // (raw sums lose (offset / spread)^2 of their digits that way). Constant data become
    // exact zeros. The between effects take the subjects' totals less subject 1's.
    const double* firstOfAll = planes[0] + p0;
    for (int s = 0; s < nSubj; ++s) {
      // Cell 0 of subject s is plane s, because subjects vary fastest. For w = 0 the subtraction
      // below therefore gives exactly 0.
      const double* __restrict first = planes[static_cast<std::size_t>(s)] + p0;
      for (int w = 0; w < nCellsW; ++w)
        sources[w] = planes[static_cast<std::size_t>(w) * nSubj + s] + p0;
      // Sets of the shifted values; the cells themselves are shifted where they are read.
      auto source = [&](unsigned m, int cell) -> const double* {
        return subjectBuffer.data() + (subjectBufferOffset[m] + cell) * chunk;
      };
      sumSets(first, subjectBuffer, len);
      for (const RunPlan::Effect& e : plan.effects) {
        // Totals are laid out by between cell first and effect cell second: a subject in between
        // cell b adds to rows b * withinCells up to the next between cell. The loop over marginal
        // sums further down reads them in the same layout.
        const int withinCells = plan.withinParts[e.withinMask].nCells;
        const int b = plan.betweenParts[e.betweenMask].cellOf[s];
        double* dst =
            totals.data() + (e.accumulator + static_cast<std::size_t>(b) * withinCells) * chunk;
        // For a within effect, the square of each subject's cell total is summed next to the total
        // itself. This sum is the raw material of the interaction of effect and subjects, from
        // which the error term is later cut out.
        double* __restrict err = e.errorSlot >= 0 ? errors.data() + e.errorSlot * chunk : nullptr;
        const bool cells = e.withinMask == withinAll;
        for (int k = 0; k < withinCells; ++k) {
          double* __restrict t = dst + k * chunk;
          // An effect with all within factors takes its values straight from the data, since the
          // buffer has no row for the full set; the shift is therefore done here.
          if (cells) {
            const double* __restrict y = sources[k];
            if (err) {
              for (std::size_t p = 0; p < len; ++p) {
                const double u = y[p] - first[p];
                t[p] += u;
                err[p] += u * u;
              }
            } else {
              for (std::size_t p = 0; p < len; ++p)
                t[p] += y[p] - first[p];
            }
            continue;
          }
          const double* __restrict u = source(e.withinMask, k);
          if (err) {
            for (std::size_t p = 0; p < len; ++p) {
              t[p] += u[p];
              err[p] += u[p] * u[p];
            }
          } else {
            for (std::size_t p = 0; p < len; ++p)
              t[p] += u[p];
          }
        }
      }
      // Without within factors the one cell less itself is 0.
      const double* __restrict total = withinAll == 0 ? zeros.data() : source(0, 0);
      for (std::size_t p = 0; p < len; ++p) {
        squares[p] += total[p] * total[p];
        grandChunk[p] += total[p];
      }
      // The subject's total less subject 1's: the shifted total and the shift of its values.
      if (anyBetween) {
        // Example with two cells: values 10 and 12 have the shifted total 2. If subject 1's first
        // value is 7, this gives 2 + 2 * (10 - 7) = 8, the same as 22 - 2 * 7. One constant per
        // point comes off all subjects, so their differences, which the shift by each subject's
        // own first cell removed, are back.
        for (std::size_t p = 0; p < len; ++p) {
          const double about = total[p] + nCellsW * (first[p] - firstOfAll[p]);
          aboutSquares[p] += about * about;
          aboutSum[p] += about;
          aboutTotal[p] = about;
        }
        for (std::size_t i = 0; i < plan.effects.size(); ++i)
          if (betweenOffset[i] >= 0) {
            const int b = plan.betweenParts[plan.effects[i].betweenMask].cellOf[s];
            double* __restrict t = betweenTotals.data() + (betweenOffset[i] + b) * chunk;
            for (std::size_t p = 0; p < len; ++p)
              t[p] += aboutTotal[p];
          }
      }
      // Separate from the sums above: those are shifted and cannot be handed out as totals.
      if (outputs) {
        // The totals the caller keeps, of the data as they are and summed as before.
        sumSets(nullptr, originalBuffer, len);
        const double* __restrict data =
            withinAll == 0 ? sources[0] : originalBuffer.data() + subjectBufferOffset[0] * chunk;
        if (s == 0)
          std::copy(data, data + len, firstTotal.begin());
        // The grand total takes the plain value. The subjects' sum of squares uses the distance
        // from subject 1's total instead, which leaves it unchanged mathematically and avoids
        // squaring large offsets.
        for (std::size_t p = 0; p < len; ++p) {
          outGrand[p] += data[p];
          const double d = data[p] - firstTotal[p];
          outSquares[p] += d * d;
          outSum[p] += d;
        }
        for (int w = 0; w < nCellsW; ++w) {
          double* __restrict t = outCells.data() + static_cast<std::size_t>(w) * chunk;
          const double* __restrict y = sources[w];
          for (std::size_t p = 0; p < len; ++p)
            t[p] += y[p];
        }
        if (subjectTotalsOut)
          std::copy(data, data + len, subjectTotalsOut->data() + points * s + p0);
      }
    }

    // Sums of squares of the cell totals about the grand mean: sum T^2 / (values per cell) - CT.
    for (std::size_t p = 0; p < len; ++p) {
      // Example used below, 2 subjects x 3 cells: values 1 3 2 and 2 6 4 become 0 2 1 and 0 4 2.
      // The grand total is 9, so ct = 81 / 6 = 13.5. The subject totals 3 and 6 give (9 + 36) / 3
      // - 13.5 = 1.5.
      const double ct = grandChunk[p] * grandChunk[p] / values;
      subjectSum(p0 + p) = squares[p] / nCellsW - ct;
      if (anyBetween) {
        // The tolerance is taken from the leading term alone, because that is the size of the
        // numbers whose difference is formed on the next line.
        subjectsAboutNoise(p0 + p) = 16.0 * values * kEpsilon * aboutSquares[p] / nCellsW;
        subjectsAbout(p0 + p) = aboutSquares[p] / nCellsW - aboutSum[p] * aboutSum[p] / values;
      }
      if (outputs) {
        grand(p0 + p) = outGrand[p];
        subjectSSOfTotals(p0 + p) = outSquares[p] / nCellsW - outSum[p] * outSum[p] / values;
      }
    }
    for (std::size_t i = 0; i < plan.effects.size(); ++i) {
      const RunPlan::Effect& e = plan.effects[i];
      const RunPlan::BetweenPart& between = plan.betweenParts[e.betweenMask];
      const int withinCells = plan.withinParts[e.withinMask].nCells;
      // How many values one subject contributes to one cell of the effect: with 6 within cells and
      // an effect of 3 levels it is 2. Times the number of subjects in the between cell, it gives
      // the divisor of a squared total.
      const double perSubject = static_cast<double>(nCellsW) / withinCells;
      // ss: sum T^2 / (values per cell) less the correction term; noise: what rounding leaves.
      const auto marginal = [&](const double* cellTotals, const double* sum, double* ss,
                                double* noise) {
        std::fill(ss, ss + len, 0.0);
        for (int b = 0; b < between.nCells; ++b) {
          // Taken per between cell, so unequal groups are each divided by their own size. In the
          // example the cell totals 0, 6 and 3 over 2 values each give 45 / 2 - 13.5 = 9.
          const double size = between.cellSize[b] * perSubject;
          for (int k = 0; k < withinCells; ++k) {
            const double* t = cellTotals + (b * withinCells + k) * chunk;
            for (std::size_t p = 0; p < len; ++p)
              ss[p] += t[p] * t[p] / size;
          }
        }
        for (std::size_t p = 0; p < len; ++p) {
          // Must be read before the next line takes the correction term off; afterwards ss may be
          // close to 0 and would say nothing about the rounding.
          noise[p] = 16.0 * values * kEpsilon * ss[p];
          ss[p] -= sum[p] * sum[p] / values;
        }
      };
      double* noise = effectNoise(i).memptr() + p0;
      marginal(totals.data() + e.accumulator * chunk, grandChunk.data(),
               stats[e.order][e.index][SS].memptr() + p0, noise);
      // Between effects are formed a second time from the totals about subject 1. The first
      // version stays in SS because interactions subtract it; this one is the effect's result. The
      // call also overwrites the noise, which then belongs to the version that is kept.
      if (betweenOffset[i] >= 0) {
        if (p0 == 0)
          betweenMarginal[i].set_size(rows, cols);
        marginal(betweenTotals.data() + betweenOffset[i] * chunk, aboutSum.data(),
                 betweenMarginal[i].memptr() + p0, noise);
      }
      if (e.errorSlot >= 0) {
        double* out = errorRaw[e.errorSlot].memptr() + p0;
        double* outNoise = errorNoise[e.errorSlot]->memptr() + p0;
        const double* err = errors.data() + e.errorSlot * chunk;
        for (std::size_t p = 0; p < len; ++p) {
          // In the example the squares add up to 0 + 4 + 1 + 0 + 16 + 4 = 25, and the line below
          // gives 25 / 1 - 13.5 = 11.5. That is the variation of all effect cells of all subjects,
          // with subjects and effect still in it.
          outNoise[p] = 16.0 * values * kEpsilon * err[p] / perSubject;
          out[p] = err[p] / perSubject - grandChunk[p] * grandChunk[p] / values;
        }
      }
    }
    if (cellTotalsOut)
      for (int w = 0; w < nCellsW; ++w) {
        const double* t = outCells.data() + static_cast<std::size_t>(w) * chunk;
        std::copy(t, t + len, cellTotalsOut->data() + points * w + p0);
      }
  }

  // Own sums of squares: each effect less every effect it contains (lower orders come first).
  auto slot = [&](int effect, int s) -> arma::Mat<double>& {
    const RunPlan::Effect& e = plan.effects[effect];
    return stats[e.order][e.index][s];
  };
  // Works in place and depends on the ascending order: when A x B is reached, A and B already hold
  // their own sums, so the marginal sum of the A, B cells less both leaves the interaction. In
  // another order, parts would be taken off twice or not at all.
  for (std::size_t i = 0; i < plan.effects.size(); ++i)
    for (int sub : plan.effects[i].properSubsets)
      slot(static_cast<int>(i), SS) -= slot(sub, SS);
  // The effects of between factors alone as the subjects' totals give them: the within effects
  // above have subtracted their counterparts of the shifted values, which is what those need.
  for (std::size_t i = 0; i < plan.effects.size(); ++i)
    if (betweenOffset[i] >= 0)
      for (int sub : plan.effects[i].properSubsets)
        betweenMarginal[i] -= betweenMarginal[static_cast<std::size_t>(sub)];
  // Between-subject error: the subjects' sum of squares less every between effect.
  arma::Mat<double> subjectsWithinGroups = subjectsAbout;
  // What remains is the variation of subjects inside their groups. Without between factors the map
  // is empty and the loop subtracts nothing.
  for (std::size_t i = 0; i < plan.effects.size(); ++i)
    if (betweenOffset[i] >= 0)
      subjectsWithinGroups -= betweenMarginal[i];
  const unsigned betweenAll = (1u << plan.nBetweenFactors) - 1;
  for (std::size_t i = 0; i < plan.effects.size(); ++i) {
    const RunPlan::Effect& e = plan.effects[i];
    // Three cases: between effects share the subjects within groups, an interaction with between
    // factors copies the error of its within part, and a within effect works out its own. The copy
    // finds a finished map because the within part has a lower order and was handled earlier in
    // this loop.
    arma::Mat<double>& error = slot(static_cast<int>(i), ErrorSS);
    if (e.withinMask == 0) {
      error = subjectsWithinGroups;
    } else if (e.betweenMask != 0) {
      error = slot(plan.effectOfMask[e.withinMask], ErrorSS);
    } else {
      // The (effect cell x subject) totals' sum of squares less the subjects, every effect of
      // the effect's within factors alone and with any between factors, and the errors of the
      // within effects it contains: the effect's interaction with the subjects within groups.
      error = errorRaw[e.errorSlot] - subjectSum;
      // Walks through all non-empty subsets of the mask, beginning with the mask itself: 101, 100,
      // 001, then 0 ends the loop.
      for (unsigned sub = e.withinMask; sub != 0; sub = (sub - 1) & e.withinMask) {
        error -= slot(plan.effectOfMask[sub], SS);
        // Interactions with between factors are real effects, not error, so they come out too.
        // Without between factors betweenAll is 0 and this loop is empty.
        for (unsigned b = 1; b <= betweenAll; ++b)
          error -= slot(plan.effectOfMask[sub | b << nW], SS);
        // The effect's own error is the one being built, so just the errors of smaller subsets are
        // subtracted. These are lower orders and already complete.
        if (sub != e.withinMask)
          error -= slot(plan.effectOfMask[sub], ErrorSS);
      }
    }
  }
  // A sum of squares within the rounding of the sums it is the difference of is zero, never
  // below zero: no error variance with an effect gives F +inf and p 0, and no variance at all
  // 0 / 0 (NaN), instead of rounding's chance values (F -1e15 and p 1, or p 7e-8).
  const auto zeroBelow = [](arma::Mat<double>& ss, const arma::Mat<double>& tolerance) {
    // A NaN compares false and stays NaN, so a point with missing data is not turned into a sum of
    // squares of 0.
    for (arma::uword i = 0; i < ss.n_elem; ++i)
      if (ss[i] <= tolerance[i])
        ss[i] = 0.0;
  };
  // Comes after all subtractions: clearing a sum earlier, or swapping in the other version of a
  // between effect, would change the effects and errors derived from it.
  for (std::size_t i = 0; i < plan.effects.size(); ++i) {
    const RunPlan::Effect& e = plan.effects[i];
    if (betweenOffset[i] >= 0)
      slot(static_cast<int>(i), SS) = betweenMarginal[i];
    zeroBelow(slot(static_cast<int>(i), SS), effectNoise(i));
    // An interaction with between factors copied its error from a within effect and thus uses that
    // effect's tolerance. The tolerances still sit in the slots of the mean squares, so this loop
    // has to finish for all effects before the next one overwrites them.
    zeroBelow(slot(static_cast<int>(i), ErrorSS),
              e.withinMask == 0
                  ? subjectsAboutNoise
                  : *errorNoise[plan.effects[plan.effectOfMask[e.withinMask]].errorSlot]);
  }
  // In the running example: MS = 9 / 2 = 4.5, error MS = 1 / 2 = 0.5, F = 9 with 2 and 2 degrees
  // of freedom.
  for (const RunPlan::Effect& e : plan.effects) {
    std::vector<arma::Mat<double>>& st = stats[e.order][e.index];
    // Slot 0 carries no map in the statistics; emptying it makes a reused result look like a new
    // one.
    st[0].reset();
    st[Df].fill(e.effectDf);
    st[ErrorDf].fill(e.errorDf);
    st[MS] = st[SS] / e.effectDf;
    st[ErrorMS] = st[ErrorSS] / e.errorDf;
    // Divided point by point without a check for 0; the infinite and NaN results this can give are
    // the ones described above.
    st[F] = st[MS] / st[ErrorMS];
    if (withPValues) {
      const double* f = st[F].memptr();
      double* p = st[P].memptr();
      for (std::size_t i = 0; i < points; ++i)
        p[i] = vornaMath::FUpperTail(f[i], e.effectDf, e.errorDf);
    } else {
      // Overwrites P of an earlier run in a reused result, so old p values cannot be taken for
      // those of this run.
      st[P].fill(kNaN);
    }
  }
  // The caller gets the between-subject error when there are groups, and otherwise the plain sum
  // of squares of the subject totals.
  if (subjectSSOut)
    *subjectSSOut = plan.nBetweenFactors > 0 ? subjectsWithinGroups : subjectSSOfTotals;
  if (grandTotalOut)
    *grandTotalOut = grand;
}

// One run on a given order without touching the members: order[i] names the matrix that takes the
// place of cell i. The data are not copied, as only pointers are reordered, so cells must stay
// unchanged during the call. An observed run must have set up the plan.
void QVornaRThreadDriver::computePermutationRun(const QList<arma::Mat<double>>& cells,
                                                const std::vector<int>& order, bool withPValues,
                                                EffectStatisticsList* statistics,
                                                bool writtenSlotsOnly) const {
  if (!runPlan)
    throw std::logic_error("computePermutationRun: no observed run has set up the ANOVA");
  const std::size_t nCells = static_cast<std::size_t>(nSubjects) * nWithinCells;
  if (order.size() != nCells)
    throw std::invalid_argument("computePermutationRun: the order must list every cell once");
  std::vector<const double*> planes(nCells);
  for (std::size_t i = 0; i < nCells; ++i) {
    // Length and range are checked here. That no index occurs twice is up to the caller, since a
    // repeated cell would count its data twice.
    if (order[i] < 0 || order[i] >= cells.size())
      throw std::out_of_range("computePermutationRun: cell index outside the cell matrices");
    const arma::Mat<double>& m = cells[order[i]];
    if (m.n_rows != static_cast<arma::uword>(nRows) ||
        m.n_cols != static_cast<arma::uword>(nColumns))
      throw std::invalid_argument("computePermutationRun: a cell matrix has another shape");
    planes[i] = m.memptr();
  }
  if (writtenSlotsOnly && runPlan->contrasts) {
    // The batch kernel with a batch of one: a run alone and a run of a batch are the same code.
    computePermutationRuns(cells, {&order}, withPValues, {statistics});
    return;
  }
  // No totals are asked for, so the extra pass over the unshifted data is skipped.
  computeRun(planes, withPValues, writtenSlotsOnly, statistics, nullptr, nullptr, nullptr, nullptr);
}

// Computes several runs over the same cells, statistics[r] receiving the run of orders[r]. With
// contrasts the runs go to the kernel together; otherwise they are done one by one.
void QVornaRThreadDriver::computePermutationRuns(
    const QList<arma::Mat<double>>& cells, const std::vector<const std::vector<int>*>& orders,
    bool withPValues, const std::vector<EffectStatisticsList*>& statistics) const {
  if (!runPlan)
    throw std::logic_error("computePermutationRuns: no observed run has set up the ANOVA");
  if (orders.size() != statistics.size())
    throw std::invalid_argument("computePermutationRuns: one result per order");
  const std::size_t nCells = static_cast<std::size_t>(nSubjects) * nWithinCells;
  if (!runPlan->contrasts) {
    // The two methods call each other without a loop: computePermutationRun comes back here only
    // for a contrast plan, and this branch is taken only without one.
    for (std::size_t r = 0; r < orders.size(); ++r)
      computePermutationRun(cells, *orders[r], withPValues, statistics[r], true);
    return;
  }
  if (static_cast<std::size_t>(cells.size()) < nCells)
    throw std::out_of_range("computePermutationRuns: fewer cell matrices than cells");
  // The pointers follow the cells as stored, unlike in a single run, because each run of the batch
  // brings its own order, which is passed on beside them.
  std::vector<const double*> planes(nCells);
  for (std::size_t c = 0; c < nCells; ++c) {
    const arma::Mat<double>& m = cells[static_cast<qsizetype>(c)];
    if (m.n_rows != static_cast<arma::uword>(nRows) ||
        m.n_cols != static_cast<arma::uword>(nColumns))
      throw std::invalid_argument("computePermutationRuns: a cell matrix has another shape");
    planes[c] = m.memptr();
  }
  // All orders are checked before the kernel starts, so a bad one stops the batch before any
  // result is written.
  for (const std::vector<int>* order : orders) {
    if (order->size() != nCells)
      throw std::invalid_argument("computePermutationRuns: the order must list every cell once");
    for (const int i : *order)
      if (i < 0 || static_cast<std::size_t>(i) >= nCells)
        throw std::out_of_range("computePermutationRuns: cell index outside the cells");
  }
  computeContrastRuns(planes, orders, withPValues, statistics);
}

// The counterpart of computePermutationRun for data with one matrix per cell and frequency bin,
// stored as float. The plan is the same for each bin, since it depends on the design and the map
// size alone.
void QVornaRThreadDriver::computeFrequencyPermutationRun(int bin, const std::vector<int>& order,
                                                         bool withPValues,
                                                         EffectStatisticsList* statistics,
                                                         QList<arma::Mat<double>>* scratch,
                                                         bool writtenSlotsOnly) const {
  if (!runPlan)
    throw std::logic_error("computeFrequencyPermutationRun: no observed run has set up the ANOVA");
  const auto b = static_cast<std::size_t>(bin);
  if (!runPlan->contrasts) {
    const auto n = static_cast<qsizetype>(frequencyCellData.size());
    // The general path reads double, so the bin's cells are converted first. The scratch list
    // belongs to the caller, which lets its memory serve again at the next call; calls running at
    // the same time each need their own.
    scratch->resize(n);
    for (qsizetype c = 0; c < n; ++c)
      (*scratch)[c] = arma::conv_to<arma::Mat<double>>::from(
          frequencyCellData[static_cast<std::size_t>(c)].at(b));
    computePermutationRun(*scratch, order, withPValues, statistics, writtenSlotsOnly);
    return;
  }
  const std::size_t nCells = static_cast<std::size_t>(nSubjects) * nWithinCells;
  if (order.size() != nCells)
    throw std::invalid_argument(
        "computeFrequencyPermutationRun: the order must list every cell once");
  // The contrast path takes float planes as they are, so scratch is not filled here. The pointers
  // are already in the run's order.
  std::vector<const float*> planes(nCells);
  for (std::size_t i = 0; i < nCells; ++i) {
    if (order[i] < 0 || static_cast<std::size_t>(order[i]) >= frequencyCellData.size())
      throw std::out_of_range("computeFrequencyPermutationRun: cell index outside the cells");
    const arma::Mat<float>& m = frequencyCellData[static_cast<std::size_t>(order[i])].at(b);
    if (m.n_rows != static_cast<arma::uword>(nRows) ||
        m.n_cols != static_cast<arma::uword>(nColumns))
      throw std::invalid_argument("computeFrequencyPermutationRun: a cell matrix has another "
                                  "shape");
    planes[i] = m.memptr();
  }
  if (writtenSlotsOnly) {
    computeFrequencyPermutationRuns(bin, {&order}, withPValues, {statistics}, scratch);
    return;
  }
  // Reached when all slots are wanted; the batch version is used for runs that need just the
  // written ones.
  computeContrastRun(planes, withPValues, writtenSlotsOnly, statistics, nullptr, nullptr, nullptr,
                     nullptr);
}

// The batch form for one frequency bin, with the same checks and the same two ways as
// computePermutationRuns. Scratch is used only when the design has no contrast plan.
void QVornaRThreadDriver::computeFrequencyPermutationRuns(
    int bin, const std::vector<const std::vector<int>*>& orders, bool withPValues,
    const std::vector<EffectStatisticsList*>& statistics, QList<arma::Mat<double>>* scratch) const {
  if (!runPlan)
    throw std::logic_error("computeFrequencyPermutationRuns: no observed run has set up the ANOVA");
  if (orders.size() != statistics.size())
    throw std::invalid_argument("computeFrequencyPermutationRuns: one result per order");
  const auto b = static_cast<std::size_t>(bin);
  // Each call converts the cells into scratch itself, so the runs do not depend on what a previous
  // one left there.
  if (!runPlan->contrasts) {
    for (std::size_t r = 0; r < orders.size(); ++r)
      computeFrequencyPermutationRun(bin, *orders[r], withPValues, statistics[r], scratch, true);
    return;
  }
  const std::size_t nCells = static_cast<std::size_t>(nSubjects) * nWithinCells;
  if (frequencyCellData.size() < nCells)
    throw std::out_of_range("computeFrequencyPermutationRuns: fewer cells than the design has");
  // Cells in stored order; the orders checked below tell the kernel which one each run takes.
  std::vector<const float*> planes(nCells);
  for (std::size_t c = 0; c < nCells; ++c) {
    const arma::Mat<float>& m = frequencyCellData[c].at(b);
    if (m.n_rows != static_cast<arma::uword>(nRows) ||
        m.n_cols != static_cast<arma::uword>(nColumns))
      throw std::invalid_argument("computeFrequencyPermutationRuns: a cell matrix has another "
                                  "shape");
    planes[c] = m.memptr();
  }
  for (const std::vector<int>* order : orders) {
    if (order->size() != nCells)
      throw std::invalid_argument(
          "computeFrequencyPermutationRuns: the order must list every cell once");
    for (const int i : *order)
      if (i < 0 || static_cast<std::size_t>(i) >= nCells)
        throw std::out_of_range("computeFrequencyPermutationRuns: cell index outside the cells");
  }
  computeContrastRuns(planes, orders, withPValues, statistics);
}

// Returns an index from 0 to bound - 1. A bound of 1 or less gives 0 without drawing, so it does
// not advance the random sequence.
int QVornaRThreadDriver::uniformIndex(int bound) {
  // Rejection keeps every index equally likely: a plain remainder of the 15-bit range favours
  // the low indices by up to a quarter near 8000.
  if (bound <= 1)
    return 0;
  if (bound > (1 << 30))
    throw std::out_of_range("uniformIndex: more than 2^30 positions");
  if (bound <= 32768) {
    // The largest multiple of bound within the range. For bound 10 it is 32760: the draws 32760 to
    // 32767 are repeated, and the remaining values hold each remainder 3276 times. More than half
    // of the range is kept for any bound, so repeats stay few.
    const int limit = 32768 - 32768 % bound;
    int r;
    do
      r = vornaSys::random15();
    while (r >= limit);
    return r % bound;
  }
  // Above 32768 positions one draw cannot reach them all, so two are joined into 30 bits. The same
  // rejection follows, in 64-bit arithmetic.
  constexpr std::int64_t range = std::int64_t{1} << 30;
  const std::int64_t limit = range - range % bound;
  std::int64_t r;
  do
    r = (std::int64_t{vornaSys::random15()} << 15) | vornaSys::random15();
  while (r >= limit);
  return static_cast<int>(r % bound);
}

// Makes the next random order in permutationIndices, seeding the generator at the first call.
// Depending on the design, cells are exchanged within each subject or across all subjects and
// cells.
void QVornaRThreadDriver::shufflePermutationIndices() {
  if (!permutationSeeded) {
    // A seed that was set beforehand is used as it is; otherwise the clock supplies one, with its
    // upper half folded into the lower 32 bits. Either way it is logged, so that the series can be
    // drawn again.
    if (!permutationSeed) {
      const auto now = std::chrono::system_clock::now().time_since_epoch().count();
      permutationSeed = static_cast<std::uint32_t>(now ^ (now >> 32));
    }
    // Done once per series and not per run; seeding again with the same number would restart the
    // sequence and repeat the same draws.
    vornaSys::srandom15(*permutationSeed);
    permutationSeeded = true;
    appendLog({QStringLiteral("permutation seed: %1").arg(*permutationSeed)}, true, true);
  }
  const int n = static_cast<int>(permutationIndices.size());
  if (design && design->PermuteOnlyConditionsStatus) {
    // The positions written below are computed from subjects and within cells, so a list of
    // another length would be overrun or only partly filled.
    if (n != nSubjects * nWithinCells)
      throw std::logic_error("shufflePermutationIndices: the cell order does not hold the "
                             "subjects x within cells of the set-up run");
    // Each subject's cells shuffled on their own (Fisher-Yates), from the identity: every
    // exchange within subjects is equally likely, whatever was drawn before.
    std::vector<int> cells(static_cast<std::size_t>(nWithinCells));
    for (int s = 0; s < nSubjects; ++s) {
      std::iota(cells.begin(), cells.end(), 0);
      // Position i swaps with one of the positions 0 to i, itself included. Leaving out i would
      // exclude orders in which a cell keeps its place. With one within cell nothing is drawn and
      // the order stays the identity.
      for (int i = 1; i < nWithinCells; ++i) {
        const int j = uniformIndex(i + 1);
        if (j != i)
          std::swap(cells[static_cast<std::size_t>(i)], cells[static_cast<std::size_t>(j)]);
      }
      // Position and value both use w * nSubjects + s, so a subject receives nothing but its own
      // data. With 5 subjects, if subject 2 gets cell 0 in place of cell 1, position 7 takes the
      // value 2.
      for (int w = 0; w < nWithinCells; ++w)
        permutationIndices[static_cast<std::size_t>(w * nSubjects + s)] =
            cells[static_cast<std::size_t>(w)] * nSubjects + s;
    }
    return;
  }
  // Shuffles the order left by the previous run instead of starting from the identity. The result
  // is uniform all the same, because a uniform shuffle of any fixed order is uniform.
  for (int i = 1; i < n; ++i) {
    const int j = uniformIndex(i + 1);
    if (j != i)
      std::swap(permutationIndices[i], permutationIndices[j]);
  }
}

namespace {

// n! up to cap, cap + 1 beyond it.
std::int64_t cappedFactorial(int n, std::int64_t cap) {
  // Stays 1 for n of 0 or 1. The caller keeps cap below the largest 64-bit value, as cap + 1 must
  // still fit.
  std::int64_t f = 1;
  for (int i = 2; i <= n; ++i) {
    // Tested by division before multiplying, so the product never overflows. With cap 100 and n =
    // 5, f is 24 at i = 5 and 24 > 100 / 5, so the result is 101.
    if (f > cap / i)
      return cap + 1;
    f *= i;
  }
  return f;
}

} // namespace

// The number of ways to reorder cells inside each subject, (withinCells!) to the power of
// subjects, or cap + 1 once it exceeds cap. Without subjects it is 1.
std::int64_t QVornaRThreadDriver::withinSubjectExchangeCount(int subjects, int withinCells,
                                                             std::int64_t cap) {
  // A cap of at least 1 lets the count of one exchange be reported, and the upper bound keeps cap
  // + 1 representable.
  cap = std::clamp<std::int64_t>(cap, 1, std::numeric_limits<std::int64_t>::max() - 1);
  const std::int64_t orders = cappedFactorial(std::max(withinCells, 0), cap);
  std::int64_t count = 1;
  for (int s = 0; s < subjects; ++s) {
    // Example with 3 cells, 4 subjects and cap 1000: the count goes 6, 36, 216, and at the fourth
    // subject 216 > 1000 / 6 = 166, so 1001 is returned instead of 1296.
    if (orders > cap || count > cap / orders)
      return cap + 1;
    count *= orders;
  }
  return count;
}

// Unfolds a number into one particular exchange, so that running the index from 0 upwards visits
// each exchange once. The index is read as a number with one digit per subject in base
// withinCells!, subject 0 being the lowest digit. Index 0 gives every subject its cells in order,
// which is the observed data.
std::vector<int> QVornaRThreadDriver::withinSubjectExchange(std::int64_t index, int subjects,
                                                            int withinCells) {
  if (index < 0 || subjects < 0 || withinCells < 0)
    throw std::invalid_argument("withinSubjectExchange: a negative index or count");
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max() - 1;
  // (w!) for w = 0 .. withinCells, saturated: a saturated factorial exceeds every index.
  std::vector<std::int64_t> factorials(static_cast<std::size_t>(withinCells) + 1);
  for (int w = 0; w <= withinCells; ++w)
    factorials[static_cast<std::size_t>(w)] = cappedFactorial(w, kMax);
  const std::int64_t orders = factorials.back();
  std::vector<int> order(static_cast<std::size_t>(subjects) *
                         static_cast<std::size_t>(withinCells));
  std::vector<int> left;
  for (int s = 0; s < subjects; ++s) {
    // The subject's digit, its cell order's rank among the orders in lexicographic order.
    std::int64_t rank = index % orders;
    // Passes the remaining digits to the next subject. Example with 2 subjects and 3 cells, index
    // 8: subject 0 gets 8 % 6 = 2 and subject 1 gets 1.
    index /= orders;
    left.resize(static_cast<std::size_t>(withinCells));
    std::iota(left.begin(), left.end(), 0);
    for (int w = 0; w < withinCells; ++w) {
      // The number of orders of the cells that come after this place. Rank 2 of 3 cells: 2 / 2 = 1
      // picks cell 1, the rest 0 takes 0 and 2, so the order is 1 0 2. Rank 1 gives 0 2 1 in the
      // same way.
      const std::int64_t block = factorials[static_cast<std::size_t>(withinCells - 1 - w)];
      const auto pick = static_cast<std::size_t>(rank / block);
      rank %= block;
      order[static_cast<std::size_t>(w * subjects + s)] = left[pick] * subjects + s;
      // A used cell leaves the list, which stays sorted, so a cell cannot be picked twice and the
      // ranks keep their lexicographic meaning.
      left.erase(left.begin() + static_cast<std::ptrdiff_t>(pick));
    }
  }
  // Something left after the last subject means that the index is not below the number of
  // exchanges. With 2 subjects and 3 cells, 35 is the last valid index and 36 ends here.
  if (index != 0)
    throw std::invalid_argument("withinSubjectExchange: the index lies beyond the exchanges");
  return order;
}

// Decides how many runs a series has and whether they are drawn at random or listed in full. The
// runs include the observed one, hence at least 1. Without a design the plan keeps its defaults.
QVornaRThreadDriver::PermutationSeriesPlan QVornaRThreadDriver::permutationSeriesPlan() const {
  PermutationSeriesPlan plan;
  if (!design)
    return plan;
  plan.runs = std::max(1, design->NPermutations);
  plan.withinSubjects = design->PermuteOnlyConditionsStatus;
  if (!plan.withinSubjects)
    return plan;
  // The number of runs serves as the cap, since all that matters is whether there are more
  // exchanges than runs; beyond it the count reads runs + 1 and is not the true number.
  plan.exchanges = withinSubjectExchangeCount(design->NSubjects, design->NWithinCells, plan.runs);
  // If all exchanges fit, each is run once instead of drawing with repeats. With 4 subjects and 2
  // cells there are 2^4 = 16, so 1000 asked runs become 16. The cast is exact because the count
  // does not exceed an int here.
  if (plan.exchanges <= plan.runs) {
    plan.enumerated = true;
    plan.runs = static_cast<int>(plan.exchanges);
  }
  return plan;
}

// Describes the series as text lines, using the same plan that fixes the number of runs, so the
// text agrees with it. The last line gives the runs of the plan, not the number asked for.
QStringList QVornaRThreadDriver::permutationSeriesHeader() const {
  const PermutationSeriesPlan plan = permutationSeriesPlan();
  QStringList lines;
  lines << (plan.withinSubjects
                ? QStringLiteral("permutation type: permute only conditions within subjects (each "
                                 "subject's data exchanged among its own %1 within cells, its "
                                 "between group kept)")
                      .arg(design ? design->NWithinCells : 0)
                : QStringLiteral("permutation type: permute subjects and conditions (all "
                                 "observations exchanged freely)"));
  // Enumeration is set only when a design exists, which is why the branch below reads the design
  // without testing it again.
  if (plan.enumerated) {
    const int asked = design ? design->NPermutations : 0;
    if (plan.exchanges == 1)
      lines << QStringLiteral("only 1 exchange of conditions within subjects exists (one within "
                              "cell): the observed data are the only run of the %1 asked")
                   .arg(asked);
    else
      lines << QStringLiteral("only %1 distinct exchanges of conditions within subjects exist "
                              "(%2! orders of the within cells for each of %3 subjects): all %1 "
                              "are run, the observed data first, instead of %4 drawn at random")
                   .arg(plan.exchanges)
                   .arg(design->NWithinCells)
                   .arg(design->NSubjects)
                   .arg(asked);
  }
  lines << runsText(plan.runs);
  return lines;
}

QString QVornaRThreadDriver::runsText(int runs) { return permutationRunsText(runs); }

// Runs the ANOVA once outside a series: with 0 and -1 it takes the set-up route, forms P, and
// leaves the permutation order alone.
bool QVornaRThreadDriver::runSingleANOVA(QString* message, bool* canceled) {
  const bool ok = calcRepeatedMeasuresANOVA(message, canceled, 0, -1);
  if (!ok && *canceled) {
    Q_EMIT anovaCanceled();
    return false;
  }
  // The result page is not written yet: a refusal goes to the log, so it is not lost.
  if (!ok)
    appendLog({separatorLine(), *message, separatorLine()}, false, false);
  Q_EMIT anovaFinished();
  return true;
}

} // namespace QVornaDataProcessing
