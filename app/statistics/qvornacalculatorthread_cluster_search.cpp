// Cluster-level analysis: the sensor neighbourhood, the cluster search over runs of significant
// points, and the names and numbers the steps share.
#include "statistics/permutationruns.h"
#include "statistics/qvornacalculatorthread_cluster.h"
#include "statistics/qvornarthreaddriver.h"

#include "docks/qvornanavigator.h"
#include "matrix/concatenation.h"
#include "matrix/elementfunctions.h"
#include "matrix/matrixreductions.h"
#include "matrix/products.h"
#include "matrix/reductions.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

namespace QVornaDataProcessing {

// Fills the n x n matrix one column at a time: column i holds the straight-line distance of every
// sensor to sensor i, so the result is symmetric with a zero diagonal. No rows give a 0 x 0
// matrix.
arma::mat QVornaCalculatorThread::sensorDistances(const arma::mat& positions) {
  const arma::uword n = positions.n_rows;
  arma::mat distances(n, n, arma::fill::zeros);
  const int rows = static_cast<int>(n);
  for (arma::uword i = 0; i < n; ++i) {
    // Copying the row into a 1 x 3 matrix is where positions of another width fail.
    arma::mat row(1, 3);
    row = positions.row(i);
    // The row is repeated n times so the subtraction works element by element; the squares are
    // then summed along each row. For sensors at (0,0,0) and (3,4,0), column 0 becomes 0 and 5.
    const arma::mat differences = positions - vornaMatrix::repmat(row, rows, 1);
    distances.col(i) =
        vornaMatrix::sqrt_d(vornaMatrix::sum_d(vornaMatrix::pow_d(differences, 2.0), 2));
  }
  return distances;
}

// Turns positions into the neighbourhood the cluster search follows: a sparse matrix with a 1
// where two sensors lie closer than maxDistance. The same relation is left in dense form in
// neighbours, and the distances behind it in distances. With a positive limit the diagonal is set
// too, so each sensor is its own neighbour; findClusters skips those entries.
arma::sp_mat QVornaCalculatorThread::computeSensorNeighbourhood(int* count, arma::mat& neighbours,
                                                                arma::mat& distances,
                                                                const arma::mat& positions,
                                                                double maxDistance) {
  const arma::uword n = positions.n_rows;
  distances.zeros(n, n);
  // Zero rows pass whatever the width, because the row copy in sensorDistances then never runs.
  // With rows present, a width other than 3 stops here before any distance is computed.
  if (n > 0 && positions.n_cols != 3)
    arma::arma_stop_bounds_error("copy into submatrix");
  distances = sensorDistances(positions);
  qDebug() << "LeadLocDist: " << distances.n_rows << "x" << distances.n_cols;
  // The comparison is strict, so two sensors exactly maxDistance apart are not neighbours.
  neighbours = arma::conv_to<arma::mat>::from(distances < maxDistance);
  arma::sp_mat sparse(neighbours);
  // The count is the number of sensors, not of neighbour pairs; callers that do not need it may
  // pass null.
  if (count)
    *count = static_cast<int>(sparse.n_rows);
  qDebug() << "SparseNeighbors: " << static_cast<qulonglong>(sparse.n_nonzero) << "entries";
  return sparse;
}

namespace {

// Finds the representative of run i and shortens the path on the way by pointing each visited run
// at its grandparent. The callers hang the higher root under the lower one, so links lead only
// downwards and the walk ends. With links 4 to 3 to 2 to 1, a call for 4 leaves 4 pointing at 2
// and returns 1.
int findRoot(std::vector<int>& parent, int i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

} // namespace

// Works in three steps: collect the runs of at least nLag set points on each sensor, unite runs
// that touch across neighbouring sensors, then gather each union into a record. The records come
// back with the most points first. labels holds the number of the cluster's seed run at each
// clustered point and 0 elsewhere, so a label is not an index into the returned vector.
std::vector<QVornaCalculatorThread::ClusterRecord>
QVornaCalculatorThread::findClusters(arma::mat& labels, const arma::Mat<arma::u64>& mask,
                                     const arma::sp_mat& zeroTemplate,
                                     const arma::sp_mat& neighbours, int nLag) {
  (void)zeroTemplate; // the union of runs needs no per-run matrix
  const int nSel = static_cast<int>(mask.n_rows);
  const int nPts = static_cast<int>(mask.n_cols);
  labels.zeros(mask.n_rows, mask.n_cols);
  // Runs, sensor by sensor and within a sensor in time order; only the kept ones are recorded.
  struct Run {
    int row, first, end;
  };
  // Runs are numbered from 1, so run k is kept[k - 1]; 0 is free to mean "no run" in keptAt.
  std::vector<Run> kept;
  std::vector<int> keptAt(static_cast<size_t>(nSel) * static_cast<size_t>(nPts), 0);
  const arma::u64* m = mask.memptr();
  for (int r = 0; r < nSel; ++r) {
    int c = 0;
    while (c < nPts) {
      // The mask is stored column by column, so sensor r at point c sits at r + c * nSel; the cast
      // makes the product size_t, where int could overflow.
      if (!m[r + static_cast<size_t>(c) * nSel]) {
        ++c;
        continue;
      }
      const int first = c;
      while (c < nPts && m[r + static_cast<size_t>(c) * nSel])
        ++c;
      // c is already one past the last set point, so the difference is the run's length. With nLag
      // 3, points 4 to 6 give 7 - 4 = 3 and stay, while points 4 to 5 are dropped. A dropped run
      // leaves 0 in keptAt and so cannot bridge two clusters either.
      if (c - first >= nLag) {
        kept.push_back({r, first, c});
        const int k = static_cast<int>(kept.size());
        for (int t = first; t < c; ++t)
          keptAt[r + static_cast<size_t>(t) * nSel] = k;
      }
    }
  }
  const int nKept = static_cast<int>(kept.size());
  // Runs join where a point of one lies on a neighbour sensor of another's point at the same
  // time: entry (s, k) of the neighbourhood makes sensor k's points touch sensor s.
  std::vector<int> parent(static_cast<size_t>(nKept) + 1);
  std::iota(parent.begin(), parent.end(), 0);
  for (int k = 1; k <= nKept; ++k) {
    const Run& run = kept[static_cast<size_t>(k - 1)];
    // The neighbourhood needs a row and a column for each row of the mask, in the same sensor
    // order: the column is chosen by the run's sensor and the row found there indexes keptAt
    // without a check.
    for (auto it = neighbours.begin_col(static_cast<arma::uword>(run.row));
         it != neighbours.end_col(static_cast<arma::uword>(run.row)); ++it) {
      const int s = static_cast<int>(it.row());
      if (s == run.row || *it <= 0.0)
        continue;
      // Each point is looked at because one long run can meet several runs on the same neighbour.
      // A run over points 0 to 9 joins both a run at 1 to 3 and one at 6 to 8.
      for (int t = run.first; t < run.end; ++t) {
        const int other = keptAt[s + static_cast<size_t>(t) * nSel];
        if (!other)
          continue;
        // Both roots are looked up anew for each point, since a join made at an earlier point may
        // have moved them.
        const int a = findRoot(parent, k);
        const int b = findRoot(parent, other);
        // The lower run number is the root, so every root is its cluster's seed run.
        if (a < b)
          parent[static_cast<size_t>(b)] = a;
        else if (b < a)
          parent[static_cast<size_t>(a)] = b;
      }
    }
  }
  std::vector<ClusterRecord> clusters;
  std::vector<int> clusterOf(static_cast<size_t>(nKept) + 1, -1);
  for (int k = 1; k <= nKept; ++k) {
    const int root = findRoot(parent, k);
    // A root has the lowest number in its cluster, so the loop reaches it before the other members
    // and the record is opened by the seed run itself.
    if (clusterOf[static_cast<size_t>(root)] < 0) {
      clusterOf[static_cast<size_t>(root)] = static_cast<int>(clusters.size());
      ClusterRecord record;
      // These two fields keep the span of the seed run, with the end exclusive. Other runs of the
      // cluster may begin earlier or end later, so they do not give the extent of the whole
      // cluster.
      record.firstPoint = kept[static_cast<size_t>(root - 1)].first;
      record.endPoint = kept[static_cast<size_t>(root - 1)].end;
      clusters.push_back(std::move(record));
    }
    ClusterRecord& record = clusters[static_cast<size_t>(clusterOf[static_cast<size_t>(root)])];
    const Run& run = kept[static_cast<size_t>(k - 1)];
    for (int t = run.first; t < run.end; ++t) {
      // The index is column by column within the searched map: with 4 sensors, sensor 2 at point 3
      // gives 2 + 3 * 4 = 14. Whoever reads pointIndices needs a matrix of the same shape.
      const int index = run.row + t * nSel;
      record.pointIndices.push_back(index);
      labels(static_cast<arma::uword>(index)) = root;
    }
  }
  for (ClusterRecord& record : clusters)
    record.pointCount = static_cast<int>(record.pointIndices.size());
  // Clusters were created in seed-run order, so a stable sort keeps the lower seed first.
  std::stable_sort(
      clusters.begin(), clusters.end(),
      [](const ClusterRecord& a, const ClusterRecord& b) { return a.pointCount > b.pointCount; });
  return clusters;
}

namespace clusterLevel {

QString clusterFolderName(const QVornaCalculatorThread::ClusterPass& pass) {
  return QStringLiteral("Cm-") + pass.statsName + QStringLiteral("-PS") +
         g6(100.0 * (1.0 - pass.sigCrit1p)) + QStringLiteral("-PC") +
         g6(100.0 * (1.0 - pass.sigCrit2p)) + QStringLiteral("-T") + g6(pass.minPointMs) +
         QStringLiteral("-") + g6(pass.maxPointMs);
}

QString settingsSuffix(const QVornaCalculatorThread::ClusterPass& pass, const QString& lr) {
  return QStringLiteral("-Np") + QString::number(pass.nPerm) + QStringLiteral("Nl") +
         QString::number(pass.nLag) + QStringLiteral("Nn") + QString::number(pass.nNeighbors) +
         QStringLiteral("Md") + g6(pass.maxDistNeighbor) + QStringLiteral("Mp") +
         g6(pass.maxPolarAngle) + lr + QString::number(pass.leftRightCode) + QStringLiteral("Fb") +
         QString::number(pass.frontBackCode) + QStringLiteral("LRs0FBs0Nc") +
         QString::number(pass.nChan);
}

// Removes the first ".at.ar" and then the first ".at". The longer piece has to go first: the other
// way round, "x.at.ar.t" would keep its ".ar" instead of becoming "x.t".
QString clusterBaseName(const QString& statsName) {
  QString base = statsName;
  const auto dropFirst = [&base](const QString& piece) {
    const qsizetype at = base.indexOf(piece);
    if (at >= 0)
      base.remove(at, piece.size());
  };
  dropFirst(QStringLiteral(".at.ar"));
  dropFirst(QStringLiteral(".at"));
  return base;
}

// Derives the name of the p file that goes with a statistics file. The tests are not exclusive and
// each starts again from n, so the last one that matches decides: "a.t" gives "a.pt", but
// "Corr1.t" gives "Corr1.t.p". "x-F.y" gives "x-p(F).y", and a name that matches nothing gives a
// null string.
QString companionName(const QString& n) {
  QString name;
  if (n.endsWith(QLatin1String(".ptt")))
    name = n + QStringLiteral(".p");
  if (n.endsWith(QLatin1String(".t")))
    name = n.left(n.size() - 1) + QStringLiteral("pt");
  if (n.endsWith(QLatin1String(".R")))
    name = n.left(n.size() - 2) + QStringLiteral(".pR");
  if (n.startsWith(QLatin1String("Corr")))
    name = n + QStringLiteral(".p");
  const qsizetype f = n.indexOf(QLatin1String("-F."));
  if (f >= 0)
    name = n.left(f) + QStringLiteral("-p(F)") + n.mid(f + 2);
  return name;
}

// Counts the digits behind the decimal point of the printed value: "0.05" has 4 characters with
// the point at index 1, so 4 - 1 - 1 = 2.
int pDecimals(double sigCrit1p) {
  const QString text = g6(sigCrit1p);
  return static_cast<int>(text.size()) - 1 - static_cast<int>(text.indexOf(QLatin1Char('.')));
}

// Points count from 0 here and from 1 in the navigator, hence the added 1; customIntervalPoints
// takes it off again on the way back.
double pointMs(int point, int triggerPoint, double rate) {
  return QVornaDockWidgets::QVornaNavigator::latencyMs(point + 1.0, triggerPoint, rate);
}

// Gives the 0-based points that lie inside the interval, both ends included. The start is rounded
// up and the end down, so positions 10.3 and 20.7 give 11 to 20. An interval that falls between
// two points, such as 10.3 to 10.7, gives 11 to 10; prepareClusterPass refuses such a reversed
// range.
PointRange customIntervalPoints(double startMs, double endMs, double rate, int triggerPoint) {
  const auto at = [rate, triggerPoint](double ms, bool first) {
    const double x = QVornaDockWidgets::QVornaNavigator::latencyPoint(ms, triggerPoint, rate) - 1.0;
    const double nearest = std::round(x);
    // A time meant to hit a point can land a rounding error beside it. Without the tolerance an
    // end at 24.9999999 would be floored to 24 and lose point 25.
    if (std::abs(x - nearest) < 1e-6)
      return static_cast<int>(nearest);
    return static_cast<int>(first ? std::ceil(x) : std::floor(x));
  };
  return {at(startMs, true), at(endMs, false)};
}

// Looks for the STATS- folders beside the folder that holds the statistics file, so the root is
// two levels above the file. If there are none, count keeps its initial value.
PermutationFolders permutationFolders(const QString& statsPath) {
  PermutationFolders out;
  const QFileInfo info(statsPath);
  const QString cleaned = QDir::cleanPath(info.absolutePath());
  const qsizetype slash = cleaned.lastIndexOf(QLatin1Char('/'));
  // A slash at position 0 is kept, because cutting it off would leave an empty root instead of
  // "/".
  out.root = slash >= 0 ? cleaned.left(slash == 0 ? 1 : slash) : cleaned;
  const QStringList folders =
      QDir(out.root).entryList({QStringLiteral("STATS-*")}, QDir::Dirs, QDir::Name);
  if (folders.isEmpty())
    return out;
  // The count is the number in the last folder name, not the number of folders: STATS-0001 and
  // STATS-0003 give 3. prepareClusterPass then looks for a file in each folder from 1 up to it,
  // which is where a gap shows.
  out.count = folders.last().mid(6).toInt();
  const QString own = cleaned.mid(slash + 1);
  bool number = false;
  const int k = own.startsWith(QLatin1String("STATS-")) ? own.mid(6).toInt(&number) : 0;
  // The name is rebuilt with four digits and compared, because only that spelling is read later. A
  // folder called STATS-3 has a valid number but is not the folder read as permutation 3.
  out.holdsTheFile = number && k >= 1 && k <= out.count &&
                     own == QStringLiteral("STATS-%1").arg(k, 4, 10, QChar('0'));
  return out;
}

// The p value is the share of null maxima that reach the mass, ties included: 12 of 1000 give
// 0.012. An empty null gives 1, so no cluster passes without permutations.
double permutationP(const arma::vec& nullMaxima, double mass) {
  if (nullMaxima.is_empty())
    return 1.0;
  const arma::uword reached = arma::accu(nullMaxima >= mass);
  return static_cast<double>(reached) / static_cast<double>(nullMaxima.n_elem);
}

// Finds the mass a cluster has to exceed for its permutationP to fall below alpha. With 100 maxima
// and alpha 0.05, allowed stops at 4 because 5/100 is not below 0.05, and the fifth largest
// maximum is returned. A mass equal to it is reached by at least 5 maxima and does not survive, so
// the comparison has to be strict.
double criticalMass(const arma::vec& nullMaxima, double alpha) {
  if (nullMaxima.is_empty())
    return 0.0;
  const arma::vec descending = arma::sort(nullMaxima, "descend");
  const arma::uword n = descending.n_elem;
  // The most null maxima a surviving mass may leave at or above it, by the comparison the
  // survivors' p take.
  arma::uword allowed = 0;
  // Stopping at n - 1 keeps the index inside the vector even for an alpha above 1.
  while (allowed + 1 < n && static_cast<double>(allowed + 1) / static_cast<double>(n) < alpha)
    ++allowed;
  return descending(allowed);
}

// Gives the smallest number of permutations whose null allows a p strictly below alpha. For 0.05,
// 1/20 is not below it and 1/21 is, so 21 runs are needed: 21 permutations if the observed run is
// one of them, otherwise 20.
int permutationsNeeded(double alpha, bool observedAmongPermutations) {
  // The smallest p is 1 / (the null's size); the null holds the observed run once.
  const int extra = observedAmongPermutations ? 0 : 1;
  // Written as a negation so that NaN is turned away together with zero and negative values.
  if (!(alpha > 0.0))
    return -1;
  // The search starts one below the estimate, so a rounding error in 1 / alpha cannot skip the
  // smallest fitting n.
  int n = std::max(1, static_cast<int>(std::floor(1.0 / alpha)) - 1);
  while (1.0 / static_cast<double>(n) >= alpha)
    ++n;
  return std::max(1, n - extra);
}

// Size of the null: 20 permutations that do not include the observed run make 21 runs.
// permutationsNeeded takes the same 1 off again.
int runCount(int count, bool observedAmongPermutations) {
  return count + (observedAmongPermutations ? 0 : 1);
}

QString runsText(int runs) { return permutationRunsText(runs); }

SeriesDesign seriesDesignOf(const FactorialDesign& design) {
  SeriesDesign series;
  series.withinSubjects = design.PermuteOnlyConditionsStatus;
  series.subjects = design.NSubjects;
  const std::pair<bool, int> factors[] = {
      {design.SensorGroupsStatus, design.NSensorGroups},
      {design.IntervalsStatus, design.NIntervals},
      {design.FirstCustomWithinStatus, design.FirstCustomWithinNCells},
      {design.SecondCustomWithinStatus, design.SecondCustomWithinNCells},
      {design.ThirdCustomWithinStatus, design.ThirdCustomWithinNCells},
      {design.FourthCustomWithinStatus, design.FourthCustomWithinNCells}};
  // A factor that is switched off or has a single level offers nothing to exchange within a
  // subject, so it is left out of the levels.
  for (const auto& [on, levels] : factors)
    if (on && levels > 1)
      series.withinLevels.push_back(levels);
  return series;
}

namespace {

// What the exchanges within subjects of a series give: their count (the cap + 1 beyond it) and
// how many of them give one map.
struct Exchanges {
  // Both defaults stand for a series without exchanges within subjects, where only the observed
  // run is sure to reach its own mass.
  std::int64_t count = 1;
  std::int64_t alike = 1;
};

// The product of the levels gives the cells per subject; the product of their factorials gives the
// renamings that leave the map unchanged. Factors with 2 and 3 levels make 6 cells and 2! * 3! =
// 12 exchanges alike.
Exchanges withinSubjectExchanges(const SeriesDesign& series, int subjects, std::int64_t cap) {
  Exchanges e;
  int cells = 1;
  for (int levels : series.withinLevels) {
    cells *= levels;
    for (int k = 2; k <= levels; ++k)
      e.alike *= k;
  }
  e.count = QVornaRThreadDriver::withinSubjectExchangeCount(subjects, cells, cap);
  return e;
}

} // namespace

// Returns an empty string if the runs can give a p below alpha; otherwise it returns the whole
// explanation with the number of runs or subjects needed. Callers therefore test the result for
// emptiness.
QString tooFewPermutationsText(int count, bool observedAmongPermutations, double alpha,
                               const SeriesDesign& series) {
  const int runs = runCount(count, observedAmongPermutations);
  // The cap also keeps a count, at most 2^30 + 1, within the range of int, which the cast to
  // neededRuns below relies on.
  constexpr std::int64_t kCap = 1 << 30;
  const bool within = series.withinSubjects && series.subjects > 0 && !series.withinLevels.empty();
  const Exchanges exchanges =
      within ? withinSubjectExchanges(series, series.subjects, kCap) : Exchanges{};
  // A series that ran every exchange repeats each map `alike` times; otherwise the observed
  // run alone may reach its mass.
  const bool everyExchange = within && runs >= exchanges.count;
  // If 16 runs are all the exchanges there are and 2 at a time give the same map, the observed
  // mass is reached twice and the smallest p is 2/16 = 0.125, not 1/16.
  const std::int64_t reached = everyExchange ? exchanges.alike : 1;
  if (runs > 0 && static_cast<double>(reached) / static_cast<double>(runs) < alpha)
    return QString();
  const QString a = QString::number(alpha, 'g', 6);
  const auto context = [](const char* text) {
    return QCoreApplication::translate("QVornaCalculatorThread", text);
  };
  QString text = context("Sorry,\nwith %1 (%2) no cluster can reach the cluster level alpha of "
                         "%3:\n")
                     .arg(permutationRunsWord(runs), permutationRunsMeaning(runs), a);
  if (everyExchange && reached > 1)
    text += context("they are every exchange of conditions within each of %1 subjects, and %2 "
                    "exchanges at a time give the same map (the conditions renamed alike in "
                    "every subject), so the smallest p they can give is %2/%3 = %4.\n")
                .arg(series.subjects)
                .arg(reached)
                .arg(runs)
                .arg(QString::number(static_cast<double>(reached) / runs, 'g', 6));
  else
    text += context("the smallest p they can give is 1/%1 = %2.\n")
                .arg(runs)
                .arg(QString::number(1.0 / runs, 'g', 6));
  const int needed = permutationsNeeded(alpha, observedAmongPermutations);
  if (needed <= 0)
    return text + context("Please choose a cluster level alpha above 0.\n");
  int neededRuns = runCount(needed, observedAmongPermutations);
  if (within && neededRuns >= exchanges.count) {
    // Asked for that many, the series runs every exchange once: enough where the maps alike
    // leave a p below alpha, else only more subjects give more distinct maps.
    if (static_cast<double>(exchanges.alike) / static_cast<double>(exchanges.count) < alpha) {
      // There are no more exchanges than this to run, so the number asked for comes down to the
      // full count.
      neededRuns = static_cast<int>(exchanges.count);
    } else {
      // The present number of subjects has just failed, so the search begins one above it. The
      // limit of 1000 ends the loop where alpha is too small to be met.
      int subjects = series.subjects + 1;
      while (subjects < 1000) {
        const Exchanges more = withinSubjectExchanges(series, subjects, kCap);
        if (static_cast<double>(more.alike) / static_cast<double>(more.count) < alpha)
          break;
        ++subjects;
      }
      return text + context("No count of runs can give a p below %1 with %2 subjects: their "
                            "exchanges within subjects give only %3 distinct maps. A p below %1 "
                            "needs at least %4 subjects.\n")
                        .arg(a)
                        .arg(series.subjects)
                        .arg(exchanges.count / exchanges.alike)
                        .arg(subjects);
    }
  }
  return text + context("A p below %1 needs at least %2.\n").arg(a, runsText(neededRuns));
}

// Picks the permutation indices at which progress is due, ascending and without repeats, starting
// with 0.
std::vector<int> progressPoints(int m) {
  if (m <= 0)
    return {};
  if (m <= 2) // too few for the spacing below: the first and the last permutation
    return m == 1 ? std::vector<int>{0} : std::vector<int>{0, 1};
  // From 43 permutations on there are 21 points, the last at m - 1: m = 101 gives 0, 5, 10 and so
  // on to 100. Below that about half as many points as permutations are used. For m of 3 or 4, k
  // is 1 and the spacing would divide by zero, hence the separate case in the loop.
  const int k = m < 43 ? (m - 1) / 2 : 21;
  std::vector<int> points;
  for (int i = 0; i < k; ++i) {
    const double v = k == 1 ? 0.0 : static_cast<double>(m - 1) / (k - 1) * i;
    points.push_back(static_cast<int>(std::round(v)));
  }
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  return points;
}

// Sets each cluster's mass to the sum of its values and reorders the clusters from heaviest to
// lightest, replacing the order by point count from findClusters. The values must have the shape
// of the searched map, because the stored indices are read into them directly.
void weighAndOrder(std::vector<QVornaCalculatorThread::ClusterRecord>& clusters,
                   const arma::mat& values) {
  // At least 1, so that the split of an index into sensor and point never divides by zero.
  const arma::uword nSel = std::max<arma::uword>(values.n_rows, 1);
  for (auto& c : clusters) {
    double mass = 0.0;
    for (int i : c.pointIndices)
      mass += values(static_cast<arma::uword>(i));
    c.mass = mass;
  }
  // The seed run's first point is the cluster's first point; runs count sensor by sensor.
  const auto seed = [nSel](const QVornaCalculatorThread::ClusterRecord& c) {
    const arma::uword i = static_cast<arma::uword>(c.pointIndices.front());
    // Undoes the column-by-column index: with 4 sensors, 14 is sensor 14 % 4 = 2 at point 14 / 4 =
    // 3. Comparing the sensor first gives the seed-run order, so equal masses fall in a fixed
    // order.
    return std::pair(i % nSel, i / nSel);
  };
  std::stable_sort(clusters.begin(), clusters.end(), [&](const auto& a, const auto& b) {
    if (a.mass != b.mass)
      return a.mass > b.mass;
    return seed(a) < seed(b);
  });
}

// The plain form of the search, with a full findClusters for one map; MassSearch::largest gives
// the same value without building labels and records. A value equal to the threshold belongs to a
// cluster, and a map without clusters gives 0.
double largestClusterMass(const arma::mat& values, double threshold, const arma::sp_mat& neighbours,
                          int nLag) {
  const arma::Mat<arma::u64> mask = arma::conv_to<arma::Mat<arma::u64>>::from(values >= threshold);
  arma::mat labels;
  const auto clusters =
      QVornaCalculatorThread::findClusters(labels, mask, arma::sp_mat(), neighbours, nLag);
  double best = 0.0;
  // The flag lets the first cluster set the result even if its mass is negative, which a threshold
  // below 0 makes possible; comparing with the initial 0 alone would hide it.
  bool any = false;
  for (const auto& c : clusters) {
    double mass = 0.0;
    for (int i : c.pointIndices)
      mass += values(static_cast<arma::uword>(i));
    if (!any || mass > best)
      best = mass;
    any = true;
  }
  return best;
}

// Flattens the sparse matrix once into two arrays, so that each later map walks plain integers and
// the matrix itself is not needed again.
MassSearch::MassSearch(const arma::sp_mat& neighbours, double threshold_, int nLag_)
    : threshold(threshold_), nLag(nLag_) {
  // The pairs findClusters follows: entry (s, k), s != k, positive.
  neighbourStart.assign(neighbours.n_cols + 1, 0);
  // The neighbours of sensor k lie in neighbourList from neighbourStart[k] up to, not including,
  // neighbourStart[k + 1]. If sensor 0 has neighbour 1 and sensor 1 has 0 and 2, the starts are 0,
  // 1, 3.
  for (arma::uword k = 0; k < neighbours.n_cols; ++k) {
    for (auto it = neighbours.begin_col(k); it != neighbours.end_col(k); ++it)
      if (it.row() != k && *it > 0.0)
        neighbourList.push_back(static_cast<int>(it.row()));
    neighbourStart[k + 1] = static_cast<int>(neighbourList.size());
  }
}

// Takes a map stored column by column and returns its heaviest cluster mass, or 0 if no run is
// long enough. The working arrays are members reused from call to call, so one object must not
// serve two threads at once.
double MassSearch::largest(const double* values, int nSel, int nPts) {
  // The runs and their union as in findClusters; each cluster's mass is summed in the same order
  // (run by run, each in time order), so the value is the same to the bit.
  const size_t total = static_cast<size_t>(nSel) * static_cast<size_t>(nPts);
  // Only the previous map's runs are cleared from the run map, not the whole map.
  if (keptAt.size() != total || keptRows != nSel) {
    // The row count is compared as well as the size, because a 4 x 6 and a 6 x 4 map both have 24
    // entries but place their runs differently.
    keptAt.assign(total, 0);
    keptRows = nSel;
  } else {
    for (const Run& run : kept)
      for (int t = run.first; t < run.end; ++t)
        keptAt[run.row + static_cast<size_t>(t) * nSel] = 0;
  }
  // Only now may the list go: the clearing above needs the previous map's runs to know which
  // entries to reset.
  kept.clear();
  // The map is scanned in memory order, each sensor's open run carried along; the runs are then
  // put sensor by sensor, each sensor's in time order, as findClusters numbers them.
  openAt.assign(static_cast<size_t>(nSel), -1);
  for (int c = 0; c < nPts; ++c) {
    const double* column = values + static_cast<size_t>(c) * nSel;
    for (int r = 0; r < nSel; ++r) {
      int& open = openAt[static_cast<size_t>(r)];
      // A NaN fails this comparison and ends the run, just as it stays out of the mask in
      // largestClusterMass.
      if (column[r] >= threshold) {
        if (open < 0)
          open = c;
      } else if (open >= 0) {
        if (c - open >= nLag)
          kept.push_back({r, open, c});
        open = -1;
      }
    }
  }
  // A run that lasts to the final point meets no value below the threshold to close it, so it is
  // closed here. It is its sensor's last run, so the time order holds.
  for (int r = 0; r < nSel; ++r) {
    const int open = openAt[static_cast<size_t>(r)];
    if (open >= 0 && nPts - open >= nLag)
      kept.push_back({r, open, nPts});
  }
  // Each sensor's runs close in time order, so placing them by sensor keeps that order.
  rowStart.assign(static_cast<size_t>(nSel) + 1, 0);
  for (const Run& run : kept)
    ++rowStart[static_cast<size_t>(run.row) + 1];
  // The counts become start positions: 2, 0 and 1 runs on three sensors give 0, 2, 2, 3, so sensor
  // 2's run goes to slot 2. The placing loop below advances these starts as it fills the slots.
  for (int r = 0; r < nSel; ++r)
    rowStart[static_cast<size_t>(r) + 1] += rowStart[static_cast<size_t>(r)];
  byRow.resize(kept.size());
  for (const Run& run : kept)
    byRow[static_cast<size_t>(rowStart[static_cast<size_t>(run.row)]++)] = run;
  kept.swap(byRow);
  // Run numbers are entered only after the reordering, because they must match the final positions
  // in kept.
  for (size_t k = 0; k < kept.size(); ++k)
    for (int t = kept[k].first; t < kept[k].end; ++t)
      keptAt[kept[k].row + static_cast<size_t>(t) * nSel] = static_cast<int>(k) + 1;
  const int nKept = static_cast<int>(kept.size());
  if (nKept == 0)
    return 0.0;
  parent.resize(static_cast<size_t>(nKept) + 1);
  std::iota(parent.begin(), parent.end(), 0);
  const int nSensors = static_cast<int>(neighbourStart.size()) - 1;
  for (int k = 1; k <= nKept; ++k) {
    const Run& run = kept[static_cast<size_t>(k - 1)];
    // A run on a sensor the neighbourhood does not cover stays a cluster of its own; a neighbour
    // outside the map is passed over in the same way below.
    if (run.row >= nSensors)
      continue;
    for (int j = neighbourStart[static_cast<size_t>(run.row)];
         j < neighbourStart[static_cast<size_t>(run.row) + 1]; ++j) {
      const int s = neighbourList[static_cast<size_t>(j)];
      if (s >= nSel)
        continue;
      for (int t = run.first; t < run.end; ++t) {
        const int other = keptAt[s + static_cast<size_t>(t) * nSel];
        if (!other)
          continue;
        const int a = findRoot(parent, k);
        const int b = findRoot(parent, other);
        if (a < b)
          parent[static_cast<size_t>(b)] = a;
        else if (b < a)
          parent[static_cast<size_t>(a)] = b;
      }
    }
  }
  // Masses by root; the counts pick the cluster findClusters lists first (most points, then the
  // lower seed run), whose mass largestClusterMass starts from.
  masses.assign(static_cast<size_t>(nKept) + 1, 0.0);
  counts.assign(static_cast<size_t>(nKept) + 1, 0);
  for (int k = 1; k <= nKept; ++k) {
    const int root = findRoot(parent, k);
    const Run& run = kept[static_cast<size_t>(k - 1)];
    double& mass = masses[static_cast<size_t>(root)];
    for (int t = run.first; t < run.end; ++t)
      mass += values[run.row + static_cast<size_t>(t) * nSel];
    counts[static_cast<size_t>(root)] += run.end - run.first;
  }
  int first = 0;
  // The strict comparison keeps the lower run number when two clusters have equally many points,
  // as the stable sort in findClusters does.
  for (int k = 1; k <= nKept; ++k)
    if (parent[static_cast<size_t>(k)] == k &&
        (first == 0 || counts[static_cast<size_t>(k)] > counts[static_cast<size_t>(first)]))
      first = k;
  // Starting from a real cluster instead of 0 lets a negative mass come out as it is.
  double best = masses[static_cast<size_t>(first)];
  for (int k = 1; k <= nKept; ++k)
    if (parent[static_cast<size_t>(k)] == k && masses[static_cast<size_t>(k)] > best)
      best = masses[static_cast<size_t>(k)];
  return best;
}

} // namespace clusterLevel

} // namespace QVornaDataProcessing
