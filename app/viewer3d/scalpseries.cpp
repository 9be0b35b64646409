// Legendre rows and the head-model and spline series tables, cached in the Legendre folder.
#include "viewer3d/scalpseries.h"

#include "analysis/splinecache.h"

#include "fdm/fdm.h"

#include <QtCore/QFileInfo>

#include <cmath>
#include <stdexcept>
#include <string>

namespace QVorna3dHelpers {

namespace {

// Four-shell model (radii 81.5, 83.6, 87.8 and 92 mm; skull conductivity 1/80 of the scalp's),
// the stored constants used as written.
constexpr double a1 = 0.8858695652173914;
// Shell radii are held as fractions of the outermost one: 83.6 / 92 = 0.9087 here and 87.8 / 92 =
// 0.9543 for a3.
constexpr double a2 = 0.908695652173913;
constexpr double a3 = 0.9543478260869566;
constexpr double b = 0.4347826086956522;
constexpr double t = 0.8672117202268431;
constexpr double b1 = 0.49079754601226994;
constexpr double R = 0.092;
constexpr double K = 4.1887902047863905;
constexpr double S0 = 28.20562554794932;
constexpr double S1 = 2.5963190184049076;
constexpr double third = 0.3333333333333333;
constexpr double twoThirds = 0.6666666666666667;

// Intermediate values of one series term, shared by the scalp and cortical coefficients; d is the
// denominator both divide by.
struct ShellTerms {
  double p, q1, q2, q3, v, vp, w, wp, u, up, d;
};

// The caller picks the power function, so each series keeps its own rounding. Terms start at 1;
// anything lower throws.
ShellTerms shellTerms(int term, double (*power)(double, double)) {
  if (term < 1)
    throw std::invalid_argument("head-model series: term " + std::to_string(term) + " < 1");
  const double n = term;
  ShellTerms s{};
  s.p = 2.0 * n + 1.0;
  s.q1 = power(a1, s.p);
  s.q2 = power(a2, s.p);
  s.q3 = power(a3, s.p);
  // For n = 1 these give v = 2.3333, vp = 1.6667, w = 242, wp = 481, u = 2.0125 and up = 1.025.
  // The 0.0125 is the 1/80 skull ratio and 0.9875 is 1 minus it.
  s.v = third * n + n + 1.0;
  s.vp = third * n + third + n;
  s.w = 240.0 * n + n + 1.0;
  s.wp = 240.0 * n + 240.0 + n;
  s.u = n + 0.0125 * n + 1.0;
  s.up = 0.0125 * n + 0.0125 + n;
  s.d = (s.u - 0.9875 * (n + 1.0) * s.q3) * s.q3 *
            (s.w * s.v * s.q2 - twoThirds * 239.0 * n * (n + 1.0) * s.q1) +
        (s.up * s.q3 - 0.9875 * n) * (n + 1.0) * s.q2 *
            (239.0 * s.v * s.q2 - twoThirds * s.wp * s.q1);
  return s;
}

// Gives the overloaded std::pow a single signature that can be passed as a pointer.
double libPow(double x, double y) { return std::pow(x, y); }

// A failed write is only recorded in run, never thrown, so the computed table stays usable. An
// empty path means no cache file and records nothing.
void noteWrite(const QString& path, const arma::mat& values, TableRun* run) {
  if (path.isEmpty())
    return;
  const bool ok = splineCache::writeMatrix(path, values);
  if (run)
    (ok ? run->written : run->unwritable) << path;
}

// A cached table of the right size, or empty.
arma::vec readTable(const QString& path) {
  if (path.isEmpty())
    return {};
  const arma::mat m = splineCache::readMatrix(path, kTableSamples, 1);
  return m.is_empty() ? arma::vec() : arma::vec(m.col(0));
}

} // namespace

double scalpSeriesCoefficient(int n) {
  const ShellTerms s = shellTerms(n, libPow);
  return std::pow(s.p, 4.0) * S0 * std::pow(b, n - 1.0) * std::pow(t, s.p) / s.d;
}

// Unlike the plain scalp coefficient, this one carries the factor n(n + 1) and takes its powers
// from fdm_pow.
double csdScalpSeriesCoefficient(int n) {
  const ShellTerms s = shellTerms(n, fdm_pow);
  return (1.0 / (R * R * K)) * fdm_pow(s.p, 4.0) * fdm_pow(b, n - 1.0) * fdm_pow(t, s.p) * n *
         (n + 1.0) / s.d;
}

double corticalSeriesCoefficient(int term) {
  const ShellTerms s = shellTerms(term, fdm_pow);
  const double n = term;
  // The powers with exponent 4n + 2 are the squares of q2 and q3, as 4n + 2 = 2p; replacing them
  // by products may change the last bits of the tables.
  const double nc =
      (n + 1.0) * ((s.q2 * s.q3 * s.up - 0.9875 * s.q2 * n) *
                       (s.q1 * s.q2 * s.vp * s.wp -
                        twoThirds * 239.0 * fdm_pow(a2, 4.0 * n + 2.0) * n * (n + 1.0)) +
                   (239.0 * s.q1 * s.vp - twoThirds * s.q2 * s.w) *
                       (s.u * s.q3 * n - 0.9875 * fdm_pow(a3, 4.0 * n + 2.0) * n * (n + 1.0)));
  return (nc / s.d + n) * (1.0 / (R * R * K)) * S1 * fdm_pow(b1, n);
}

double csdCorticalSeriesCoefficient(int n) { return n * (n + 1.0) * corticalSeriesCoefficient(n); }

// With m = 4, n = 1 gives 3 / 16 = 0.1875 and n = 2 gives 5 / 1296 = 0.00386. With m = 0 the
// denominator is 1 and 2n + 1 remains.
double splineSeriesCoefficient(int n, int m) {
  return (2.0 * n + 1.0) / (fdm_pow(n, m) * fdm_pow(n + 1.0, m));
}

arma::vec tableGrid() {
  arma::vec x(kTableSamples);
  for (int k = 0; k < kTableSamples - 1; ++k)
    x(k) = k * 0.0004 + -1.0;
  // Set directly so that rounding in k * 0.0004 cannot move the end of the grid off 1.
  x(kTableSamples - 1) = 1.0;
  return x;
}

arma::mat legendreRows(int terms) {
  if (terms < 1)
    throw std::invalid_argument("legendreRows: " + std::to_string(terms) + " terms");
  const arma::vec x = tableGrid();
  arma::mat rows(kTableSamples, static_cast<arma::uword>(terms));
  for (int k = 0; k < kTableSamples; ++k) {
    // before starts as P_0 = 1, which is not stored, and p as P_1 = x; column l - 1 holds P_l.
    double before = 1.0, p = x(k);
    rows(k, 0) = p;
    for (int l = 2; l <= terms; ++l) {
      // Three-term Legendre recurrence. At x = 0.5 and l = 2 it gives (1.5 * 0.5 - 1) / 2 =
      // -0.125.
      const double next = (((2.0 * l - 1.0) * x(k)) * p - (l - 1.0) * before) / l;
      before = p;
      p = next;
      rows(k, l - 1) = p;
    }
  }
  return rows;
}

QString legendreRowName(int n) { return QStringLiteral("Leg_%1_0_%2").arg(n).arg(kTableSamples); }

QString seriesTableName(const QString& prefix, int terms, int order) {
  return QStringLiteral("%1%2_%3_%4").arg(prefix).arg(terms).arg(order).arg(kTableSamples);
}

arma::vec calcLegendreCoefficients(const QString& folder, const LegendreParameters& set,
                                   TableRun* run) {
  const int terms = set.terms, splineTerms = set.splineTerms, m = set.splineOrder;
  // The spline sums reuse the rows computed for the head model, so more spline terms than rows
  // would index past the last column.
  if (terms < 1 || splineTerms < 1 || splineTerms > terms)
    throw std::invalid_argument("calcLegendreCoefficients: " + std::to_string(terms) + " terms, " +
                                std::to_string(splineTerms) + " spline terms");
  // The rows cost microseconds; they are computed in memory and only their missing files are
  // written (the tables below never depend on what a file says).
  const arma::mat rows = legendreRows(terms);
  for (int n = 1; n <= terms; ++n) {
    const QString path = splineCache::optionalCachePath(folder, legendreRowName(n));
    if (readTable(path).is_empty())
      noteWrite(path, rows.col(n - 1), run);
  }

  using Coefficient = double (*)(int);
  // Weighted sum of the rows from n = 1, with no constant term. The auto parameter accepts both
  // the function pointers and the capturing lambda used below.
  const auto series = [&](int count, auto coefficient) {
    arma::vec out(kTableSamples, arma::fill::zeros);
    for (int n = 1; n <= count; ++n)
      out += coefficient(n) * rows.col(n - 1);
    return out;
  };
  // The ScalpLeg_ entry must stay first, because the loop keeps the first table it obtains as the
  // return value.
  const struct {
    const char* prefix;
    Coefficient coefficient;
  } shells[] = {{"ScalpLeg_", scalpSeriesCoefficient},
                {"CsdScalpLeg_", csdScalpSeriesCoefficient},
                {"CortLeg_", corticalSeriesCoefficient},
                {"CsdCortLeg_", csdCorticalSeriesCoefficient}};
  arma::vec scalp;
  for (const auto& shell : shells) {
    const QString path = splineCache::optionalCachePath(
        folder, seriesTableName(QLatin1String(shell.prefix), terms, 0));
    arma::vec table = readTable(path);
    if (table.is_empty()) {
      table = series(terms, shell.coefficient);
      noteWrite(path, table, run);
    }
    // Filled on the first pass only; a table has 5001 values, so the later shells never replace
    // it.
    if (scalp.is_empty())
      scalp = std::move(table);
  }
  // The CSD spline carries an extra n(n + 1), which cancels one power of the denominator. Its file
  // name still uses m: for order 4, CsdPLeg_9_4_5001 is summed with power 3.
  const struct {
    const char* prefix;
    int power;
  } splines[] = {{"PLeg_", m}, {"CsdPLeg_", m - 1}};
  for (const auto& spline : splines) {
    const QString path = splineCache::optionalCachePath(
        folder, seriesTableName(QLatin1String(spline.prefix), splineTerms, m));
    if (!readTable(path).is_empty())
      continue;
    const int power = spline.power;
    noteWrite(path,
              series(splineTerms, [power](int n) { return splineSeriesCoefficient(n, power); }),
              run);
  }
  return scalp;
}

// The 18-term set runs first, so the row files it writes also serve the three smaller sets.
void precomputeLegendreCoefficients(const QString& folder, TableRun* run) {
  for (const LegendreParameters& set : kLegendreSets)
    calcLegendreCoefficients(folder, set, run);
}

// Tries the cached file first, then builds all four sets and returns the matching one. The second
// call gets no run, since the precomputation has already recorded its writes and failures there.
arma::vec scalpTable(const QString& folder, int terms, TableRun* run) {
  arma::vec table = readTable(splineCache::optionalCachePath(
      folder, seriesTableName(QStringLiteral("ScalpLeg_"), terms, 0)));
  if (!table.is_empty())
    return table;
  precomputeLegendreCoefficients(folder, run);
  for (const LegendreParameters& set : kLegendreSets)
    if (set.terms == terms)
      return calcLegendreCoefficients(folder, set, nullptr);
  // A term count outside the four sets: its own set, same spline terms, order 1.
  return calcLegendreCoefficients(folder, {terms, 0, terms, 1}, run);
}

} // namespace QVorna3dHelpers
