// Cell statistics and panel arrays of the in-program graphs.
#include "statistics/statsgrouping.h"

#include "dialogs/calculate/factorialdesign.h"
#include "shell/conversions.h"
#include "statistics/qvornarthreaddriver.h"
#include "stats/distributions/distributions.h"

#include <QtCore/QDebug>
#include <QtCore/QLoggingCategory>

#include <QtCore/QObject>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

namespace QVornaDataProcessing {

namespace {

using Levels = std::vector<int>;

// Groups the rows of a data table by the whole-number levels of its factor columns and turns each
// group's "dv" values into a mean with an upper and a lower bound. The results are matrices with
// one row per vertical and one column per horizontal cell. For graphs with several panels, the
// array fillers repeat this for every layer (and stack) level, choosing the rows by selectors, and
// store each result as one plane of three parallel arrays. The first failing panel ends the loop
// and empties the arrays. A separate lookup returns a design factor's level count.
void groupingDebugPrint(const char* label, const arma::mat& m) {
  std::ostringstream text;
  m.raw_print(text);
  qDebug().noquote() << label << "\n" << QString::fromStdString(text.str());
}

// Label of one cell: each factor's level name (or number) joined by "-".
QString groupingCellLabel(const DataFrame& frame, const std::vector<qsizetype>& columns,
                          const Levels& levels) {
  // value() gives an empty list for a column without level names, and a level outside the list is
  // written as its number. Levels {2, 1} with the names "young" and "old" for the first column and
  // none for the second give "old-1".
  QString label;
  for (size_t f = 0; f < columns.size(); ++f) {
    const QStringList& names = frame.columnLevels.value(columns[f]);
    const int level = levels[f];
    const QString name = level >= 1 && level <= names.size()
                             ? names[level - 1]
                             : QString::number(double(level), 'g', 6);
    label += (f == 0 ? QString() : QStringLiteral("-")) + name;
  }
  return label;
}

// Half the length of an error bar, before scaling. Fewer than two values have no spread, so the
// result is NaN rather than a 0 that would look like an exact mean. With s = 2 and n = 4, type 0
// gives 2 / 2 = 1 and type 1 gives 2; other types use the t quantile for 3 degrees of freedom,
// about 3.182, and give 3.18.
double groupingHalfWidth(int errorBarType, double s, arma::uword n) {
  if (n < 2)
    return std::numeric_limits<double>::quiet_NaN();
  switch (errorBarType) {
  case 0:
    return s / std::sqrt(double(n));
  case 1:
    return s;
  default:
    return vornaMath::TInvCumDistFcn(0.975, double(n - 1)) * s / std::sqrt(double(n));
  }
}

} // namespace

arma::mat selectCellRows(const DataFrame& frame, const QList<CellSelector>& selectors) {
  std::vector<qsizetype> columns;
  std::vector<double> levels;
  for (const CellSelector& selector : selectors) {
    columns.push_back(frame.columnNames.indexOf(selector.factor));
    levels.push_back(double(selector.level));
  }
  std::vector<arma::uword> keep;
  for (arma::uword r = 0; r < frame.values.n_rows; ++r) {
    bool match = true;
    // A factor missing from the column names has position -1 and matches no row, so it leads to an
    // empty result and not to an error. The comparison is exact: NaN never matches, and 2.5 is not
    // level 2.
    for (size_t k = 0; k < columns.size() && match; ++k)
      match = columns[k] >= 0 && arma::uword(columns[k]) < frame.values.n_cols &&
              frame.values(r, arma::uword(columns[k])) == levels[k];
    if (match)
      keep.push_back(r);
  }
  // Whole rows are copied in table order, so the frame's column positions stay valid in the
  // result, even when it has no rows.
  return frame.values.rows(arma::uvec(keep));
}

// Checks the grouping columns, sorts row numbers into cells, forms each cell's statistics and lays
// them out as matrices. Labels are appended only after all checks have passed, so a failure leaves
// the caller's label lists as they were.
arma::mat calcGroupedMeans(const DataFrame& frame, bool& error, QString& errorText,
                           arma::mat& upper, arma::mat& lower, QStringList& vertLabels,
                           QStringList& horzLabels, const QStringList& vertFactors,
                           const QStringList& horzFactors, int errorBarType, double errorBarScale,
                           const QList<CellSelector>& selectors) {
  error = false;
  errorText.clear();
  upper.reset();
  lower.reset();
  auto fail = [&](const QString& text) {
    error = true;
    errorText = text;
    upper.reset();
    lower.reset();
    return arma::mat();
  };

  const arma::mat rows = selectors.isEmpty() ? frame.values : selectCellRows(frame, selectors);
  const QStringList factors = vertFactors + horzFactors;
  if (factors.contains(QStringLiteral("subject")))
    return fail(QStringLiteral("explicit collapsing by subject is not allowed!"));

  // Column positions of the factors, then of "subject"; a name whose position lies beyond the
  // values counts as unknown.
  auto column = [&](const QString& name) {
    const qsizetype c = frame.columnNames.indexOf(name);
    return c >= 0 && arma::uword(c) < rows.n_cols ? c : qsizetype(-1);
  };
  std::vector<qsizetype> columns;
  for (const QString& name : factors + QStringList{QStringLiteral("subject")}) {
    const qsizetype c = column(name);
    if (c < 0)
      return fail(QStringLiteral("unknown grouping variable: ") + name);
    columns.push_back(c);
  }
  // The subject column must exist, but it is taken off the list here so that it does not split the
  // cells; its values only reach the debug output.
  const qsizetype subjectColumn = columns.back();
  columns.pop_back();
  const size_t nVert = size_t(vertFactors.size());
  const std::vector<qsizetype> vertColumns(columns.begin(), columns.begin() + qsizetype(nVert));
  const std::vector<qsizetype> horzColumns(columns.begin() + qsizetype(nVert), columns.end());

  // Converting NaN to int is undefined, so missing levels are refused before any cell is formed.
  // One such row among the selected ones fails the whole call.
  for (size_t f = 0; f < columns.size(); ++f) {
    const arma::vec col = rows.col(arma::uword(columns[f]));
    if (col.has_nan())
      return fail(QStringLiteral("missing value in grouping variable: ") + factors[qsizetype(f)]);
    if (arma::any(col > 9.0))
      return fail(QStringLiteral("factors with more than 9 gradations are not supported!"));
  }
  const qsizetype dvColumn = column(QStringLiteral("dv"));
  if (dvColumn < 0)
    return fail(QStringLiteral("unknown dependent variable: dv"));

  // Cells keyed by their levels; ordered by level tuple, which for levels 1 to 9 is the order of
  // the digit codes.
  std::map<Levels, std::vector<arma::uword>> cells;
  std::map<Levels, int> vertCells, horzCells;
  for (arma::uword r = 0; r < rows.n_rows; ++r) {
    // With levels 1 and 2 in two vertical factors and 3 in a horizontal one, the row gets the key
    // {1, 2, 3}, and {1, 2} and {3} are noted as a matrix row and column.
    Levels levels;
    for (qsizetype c : columns)
      levels.push_back(int(std::trunc(rows(r, arma::uword(c)))));
    vertCells.emplace(Levels(levels.begin(), levels.begin() + qsizetype(nVert)), 0);
    // Without horizontal factors the key would be empty, and entering it would append an empty
    // label to horzLabels.
    if (!horzColumns.empty())
      horzCells.emplace(Levels(levels.begin() + qsizetype(nVert), levels.end()), 0);
    cells[levels].push_back(r);
  }

  // These matrices and codes are built for printing only; the cells do not depend on them, so the
  // work is skipped when debug output is off.
  if (QLoggingCategory::defaultCategory()->isDebugEnabled()) {
    arma::mat groupMat(rows.n_rows, columns.size());
    for (size_t f = 0; f < columns.size(); ++f)
      groupMat.col(arma::uword(f)) = arma::trunc(rows.col(arma::uword(columns[f])));
    arma::mat groupMatSubject = arma::join_rows(groupMat, rows.col(arma::uword(subjectColumn)));
    arma::vec codeVec(rows.n_rows), codeVecSubject(rows.n_rows);
    for (arma::uword r = 0; r < rows.n_rows; ++r) {
      codeVec(r) = digitsToInteger(arma::vec(groupMat.row(r).t()));
      codeVecSubject(r) = digitsToDecimal(arma::vec(groupMatSubject.row(r).t()));
    }
    groupingDebugPrint("GroupMat=", groupMat);
    groupingDebugPrint("GroupMatSubject=", groupMatSubject);
    groupingDebugPrint("codeVec=", codeVec);
    groupingDebugPrint("codeVecSubject=", codeVecSubject);
    groupingDebugPrint("uniqueValues=", arma::vec(arma::unique(codeVec)));
    groupingDebugPrint("uniqueValuesSubject=", arma::vec(arma::unique(codeVecSubject)));
  }

  // Per cell: mean and bounds over its rows with a known value.
  struct CellStats {
    double mean, upper, lower;
  };
  std::map<Levels, CellStats> stats;
  for (const auto& [levels, members] : cells) {
    // Missing values lower n as well as leaving the mean. A cell holding 2, 4, 6 and NaN has n =
    // 3, mean 4 and s = 2, so its standard error bounds at scale 1 are about 5.155 and 2.845.
    std::vector<double> known;
    for (arma::uword r : members) {
      const double v = rows(r, arma::uword(dvColumn));
      if (!std::isnan(v))
        known.push_back(v);
    }
    const arma::vec v(known);
    // A cell whose values are all missing gets NaN for mean and bounds, unlike a combination
    // without rows, which stays 0. A single known value gives a mean with NaN bounds.
    const double mean = v.is_empty() ? std::numeric_limits<double>::quiet_NaN() : arma::mean(v);
    const double s = v.n_elem < 2 ? std::numeric_limits<double>::quiet_NaN() : arma::stddev(v, 0);
    const double h = errorBarScale * groupingHalfWidth(errorBarType, s, v.n_elem);
    stats[levels] = {mean, mean + h, mean - h};
  }

  // The matrices are filled by walking the same maps in the same order, so the i-th label appended
  // here belongs to row i, and likewise for the columns.
  for (const auto& entry : vertCells)
    vertLabels.append(groupingCellLabel(frame, vertColumns, entry.first));
  for (const auto& entry : horzCells)
    horzLabels.append(groupingCellLabel(frame, horzColumns, entry.first));

  const arma::uword nRows = arma::uword(vertCells.size());
  // One column remains when there are no horizontal keys. That is also the case when no row was
  // selected, and the result is then a 0 x 1 matrix.
  const arma::uword nCols = horzCells.empty() ? 1 : arma::uword(horzCells.size());
  arma::mat means(nRows, nCols, arma::fill::zeros);
  upper.zeros(nRows, nCols);
  lower.zeros(nRows, nCols);
  arma::uword i = 0;
  for (const auto& vert : vertCells) {
    arma::uword j = 0;
    auto put = [&](const Levels& key) {
      const auto found = stats.find(key);
      if (found == stats.end())
        return;
      means(i, j) = found->second.mean;
      upper(i, j) = found->second.upper;
      lower(i, j) = found->second.lower;
    };
    if (horzCells.empty()) {
      put(vert.first);
    } else {
      for (const auto& horz : horzCells) {
        // The key must list the vertical levels before the horizontal ones, as when the cells were
        // formed; otherwise the lookup would miss them.
        Levels key = vert.first;
        key.insert(key.end(), horz.first.begin(), horz.first.end());
        put(key);
        ++j;
      }
    }
    ++i;
  }
  return means;
}

namespace {

// Writes m into the plane selected by `at`, cut to the array's first two extents.
template <typename Array, typename At>
void groupingWritePlane(Array* array, const arma::mat& m, At at) {
  // The two sizes can differ: m has only the cells that occur among the panel's rows, while the
  // array's extents come from the level lists. A panel without rows writes nothing.
  const arma::uword rows = std::min<arma::uword>(m.n_rows, array->shape()[0]);
  const arma::uword cols = std::min<arma::uword>(m.n_cols, array->shape()[1]);
  for (arma::uword r = 0; r < rows; ++r)
    for (arma::uword c = 0; c < cols; ++c)
      at(*array, r, c) = m(r, c);
}

template <typename Array> void groupingClearArrays(Array* a, Array* b, Array* c) {
  std::array<size_t, Array::dimensionality> zero{};
  a->resize(zero);
  b->resize(zero);
  c->resize(zero);
}

} // namespace

// Sizes the arrays from the four factors' level lists, then fills one plane per pair of layer and
// stack level. With 2 layer and 3 stack levels calcGroupedMeans runs 6 times.
void fillGroupingArrays4d(const DataFrame& frame, bool* error, QString* errorText,
                          boost::multi_array<double, 4>* means,
                          boost::multi_array<double, 4>* upper,
                          boost::multi_array<double, 4>* lower, QStringList* vertLabels,
                          QStringList* horzLabels, QStringList* layerLabels,
                          QStringList* stackLabels, QString vertFactor, QString horzFactor,
                          QString layerFactor, QString stackFactor, int errorBarType,
                          double errorBarScale) {
  const QStringList vertNames{vertFactor}, horzNames{horzFactor};
  const QString names[4] = {vertFactor, horzFactor, layerFactor, stackFactor};
  const char* roles[4] = {"vert", "horz", "layer", "stack"};
  size_t n[4] = {};
  QStringList levels[4];
  for (int k = 0; k < 4; ++k) {
    const qsizetype c = frame.columnNames.indexOf(names[k]);
    if (c < 0) {
      *error = true;
      *errorText = QString::fromLatin1(roles[k]) + QStringLiteral(" grouping factor not found");
      groupingClearArrays(means, upper, lower);
      return;
    }
    levels[k] = frame.columnLevels.value(c);
    n[k] = size_t(levels[k].size());
  }
  const std::array<size_t, 4> extents{n[0], n[1], n[2], n[3]};
  means->resize(extents);
  upper->resize(extents);
  lower->resize(extents);
  layerLabels->clear();
  vertLabels->clear();
  horzLabels->clear();
  QStringList workVert, workHorz;
  for (size_t l = 0; l < n[2]; ++l) {
    for (size_t s = 0; s < n[3]; ++s) {
      // Levels in the table count from 1 and planes from 0, so l = 0 selects the rows with layer
      // level 1.
      const QList<CellSelector> selectors{{layerFactor, int(l) + 1}, {stackFactor, int(s) + 1}};
      arma::mat up, low;
      const arma::mat m =
          calcGroupedMeans(frame, *error, *errorText, up, low, workVert, workHorz, vertNames,
                           horzNames, errorBarType, errorBarScale, selectors);
      if (*error) {
        groupingClearArrays(means, upper, lower);
        return;
      }
      auto at = [l, s](boost::multi_array<double, 4>& a, arma::uword r, arma::uword c) -> double& {
        return a[r][c][l][s];
      };
      groupingWritePlane(means, m, at);
      groupingWritePlane(upper, up, at);
      groupingWritePlane(lower, low, at);
      // calcGroupedMeans appends to the work lists, so they grow with every panel. Copying them
      // after the first one takes a single set of labels.
      if (l == 0 && s == 0) {
        *vertLabels = workVert;
        *horzLabels = workHorz;
      }
      if (l == 0)
        stackLabels->append(levels[3].value(qsizetype(s)));
      if (s == 0)
        layerLabels->append(levels[2].value(qsizetype(l)));
    }
  }
}

// Follows the same course as the four-factor version, with one selector per panel and planes
// indexed by the layer level alone.
void fillGroupingArrays3d(const DataFrame& frame, bool* error, QString* errorText,
                          boost::multi_array<double, 3>* means,
                          boost::multi_array<double, 3>* upper,
                          boost::multi_array<double, 3>* lower, QStringList* vertLabels,
                          QStringList* horzLabels, QStringList* layerLabels, QString vertFactor,
                          QString horzFactor, QString layerFactor, int errorBarType,
                          double errorBarScale) {
  const QStringList vertNames{vertFactor}, horzNames{horzFactor};
  const QString names[3] = {vertFactor, horzFactor, layerFactor};
  const char* roles[3] = {"vert", "horz", "layer"};
  size_t n[3] = {};
  QStringList levels[3];
  for (int k = 0; k < 3; ++k) {
    const qsizetype c = frame.columnNames.indexOf(names[k]);
    if (c < 0) {
      *error = true;
      *errorText = QString::fromLatin1(roles[k]) + QStringLiteral(" grouping factor not found");
      groupingClearArrays(means, upper, lower);
      return;
    }
    levels[k] = frame.columnLevels.value(c);
    n[k] = size_t(levels[k].size());
  }
  const std::array<size_t, 3> extents{n[0], n[1], n[2]};
  means->resize(extents);
  upper->resize(extents);
  lower->resize(extents);
  layerLabels->clear();
  vertLabels->clear();
  horzLabels->clear();
  QStringList workVert, workHorz;
  for (size_t l = 0; l < n[2]; ++l) {
    const QList<CellSelector> selectors{{layerFactor, int(l) + 1}};
    arma::mat up, low;
    const arma::mat m =
        calcGroupedMeans(frame, *error, *errorText, up, low, workVert, workHorz, vertNames,
                         horzNames, errorBarType, errorBarScale, selectors);
    if (*error) {
      groupingClearArrays(means, upper, lower);
      return;
    }
    auto at = [l](boost::multi_array<double, 3>& a, arma::uword r, arma::uword c) -> double& {
      return a[r][c][l];
    };
    groupingWritePlane(means, m, at);
    groupingWritePlane(upper, up, at);
    groupingWritePlane(lower, low, at);
    if (l == 0) {
      *vertLabels = workVert;
      *horzLabels = workHorz;
    }
    layerLabels->append(levels[2].value(qsizetype(l)));
  }
}

int indexOfAnovaFactor(const QList<AnovaFactor>& factors, const QString& name) {
  for (qsizetype k = 0; k < factors.size(); ++k)
    if (factors[k].name == name)
      return int(k);
  return -1;
}

} // namespace QVornaDataProcessing

// Level count of a design factor by name; 0 for a name the design does not hold.
int FactorialDesign::nCellsOfFactor(const QString& name) const {
  // The two built-in factors are compared by their translated names and come first, so a custom
  // factor of the same name is not reached.
  if (name == QObject::tr("interval"))
    return NIntervals;
  if (name == QObject::tr("sensorgroup"))
    return NSensorGroups;
  const std::pair<const QString*, int> named[] = {
      {&FirstCustomWithinName, FirstCustomWithinNCells},
      {&SecondCustomWithinName, SecondCustomWithinNCells},
      {&ThirdCustomWithinName, ThirdCustomWithinNCells},
      {&FourthCustomWithinName, FourthCustomWithinNCells},
      {&FirstBetweenName, FirstBetweenNCells},
      {&SecondBetweenName, SecondBetweenNCells},
      {&ThirdBetweenName, ThirdBetweenNCells}};
  for (const auto& [factorName, cells] : named)
    if (name == *factorName)
      return cells;
  return 0;
}
