// Legendre rows, head-model and spline series tables and their cache files.
#include "analysis/splinecache.h"
#include "viewer3d/scalpseries.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

#include <cmath>
#include <filesystem>

namespace fs = std::filesystem;
using namespace QVorna3dHelpers;

namespace {

#include "scalpseries_reference.inc"

QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }

// Emptied before each use, because the tests count which files a run writes and a table left by an
// earlier run would lower that count. Each test needs its own name, or it would wipe another's
// files.
fs::path freshFolder(const std::string& name) {
  const fs::path dir = vornaTest::scratchDir() / "scalpseries" / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Reads one cached table back as a column. An unreadable file gives an empty vector, since taking
// column 0 of an empty matrix would fail, so check n_elem before indexing.
arma::vec table(const fs::path& dir, const QString& name) {
  const arma::mat m = splineCache::readMatrix(qpath(dir) + "/" + name, kTableSamples, 1);
  return m.is_empty() ? arma::vec() : arma::vec(m.col(0));
}

TEST(ScalpSeries, HeadModelCoefficientsMatchTheReference) {
  const struct {
    double (*f)(int);
    int n;
    double value;
  } cases[] = {{scalpSeriesCoefficient, 1, 63.01060989963171},
               {scalpSeriesCoefficient, 2, 31.030915455779567},
               {scalpSeriesCoefficient, 3, 13.09583973047355},
               {scalpSeriesCoefficient, 18, 3.2009453507360745e-05},
               {csdScalpSeriesCoefficient, 3, 157.1500767656826},
               {corticalSeriesCoefficient, 1, 105.18186280067432},
               {corticalSeriesCoefficient, 3, 59.009627899206414},
               {csdCorticalSeriesCoefficient, 3, 708.115534790477}};
  // The tolerance is relative because the values run from about 3e-05 to 708; one absolute bound
  // could not suit both ends.
  for (const auto& c : cases)
    EXPECT_NEAR(c.f(c.n), c.value, 1e-13 * std::abs(c.value)) << c.n;
  // The CSD coefficient is the plain one times n(n + 1). For n = 3 that is 12 x 13.09583973047355
  // = 157.1500767656826, the value in the table above.
  for (int n = 1; n <= 18; ++n)
    EXPECT_NEAR(csdScalpSeriesCoefficient(n), n * (n + 1.0) * scalpSeriesCoefficient(n),
                1e-13 * csdScalpSeriesCoefficient(n))
        << n;
  EXPECT_THROW(scalpSeriesCoefficient(0), std::invalid_argument);
}

// The expected values follow (2n + 1) / (n(n + 1))^m, with m the second argument: n = 3, m = 1
// gives 7/12, and m = 0 leaves 2n + 1.
TEST(ScalpSeries, SplineCoefficients) {
  EXPECT_DOUBLE_EQ(splineSeriesCoefficient(1, 1), 1.5);
  EXPECT_DOUBLE_EQ(splineSeriesCoefficient(2, 1), 5.0 / 6.0);
  EXPECT_DOUBLE_EQ(splineSeriesCoefficient(3, 1), 7.0 / 12.0);
  for (int n : {1, 2, 3})
    EXPECT_DOUBLE_EQ(splineSeriesCoefficient(n, 0), 2.0 * n + 1.0);
}

TEST(ScalpSeries, LegendreRowsFollowTheRecurrence) {
  const arma::vec x = tableGrid();
  EXPECT_EQ(x(2500), 0.0);
  EXPECT_EQ(x(5000), 1.0);
  EXPECT_EQ(x(0), -1.0);
  const arma::mat rows = legendreRows(18);
  // Column n - 1 holds degree n. There is no column for degree 0, so the first one is x itself,
  // without rounding.
  EXPECT_TRUE(arma::approx_equal(rows.col(0), x, "absdiff", 0.0));
  for (int n = 1; n <= 18; ++n) {
    EXPECT_EQ(rows(5000, n - 1), 1.0) << n;
    EXPECT_NEAR(rows(0, n - 1), n % 2 ? -1.0 : 1.0, 1e-12) << n;
    double worst = 0.0;
    // A stride of 7 ends at sample 4998, so x = 1 is not reached here; the exact check on sample
    // 5000 above covers it.
    for (int k = 0; k < kTableSamples; k += 7)
      worst = std::max(worst, std::abs(rows(k, n - 1) - std::legendre(n, x(k))));
    EXPECT_LT(worst, 1e-13) << n;
  }
  // scipy.special.eval_legendre at a few samples (scalpseries_reference.py).
  for (const auto& r : kLegendreReference)
    EXPECT_NEAR(rows(r.sample, r.n - 1), r.value, 1e-13) << r.n << " " << r.sample;
}

TEST(ScalpSeries, FreshFolderGetsEveryRowAndTableOnceAndLaterRunsWriteNothing) {
  const fs::path dir = freshFolder("fresh");
  TableRun run;
  precomputeLegendreCoefficients(qpath(dir), &run);
  // 18 rows once, six tables for each of the four sets.
  EXPECT_EQ(run.written.size(), 18 + 24);
  EXPECT_TRUE(run.unwritable.isEmpty());
  // 40008 bytes are 5001 doubles of 8 bytes, which leaves no room for a header.
  for (const char* name : {"Leg_7_0_5001", "ScalpLeg_18_0_5001", "PLeg_12_3_5001",
                           "CsdCortLeg_9_0_5001", "CsdPLeg_15_2_5001"})
    EXPECT_EQ(fs::file_size(dir / name), 40008u) << name;

  const arma::vec scalp = table(dir, "ScalpLeg_18_0_5001");
  EXPECT_NEAR(scalp(5000), 116.1235605227222, 1e-12);
  const arma::vec rows = legendreRows(18).col(17);
  EXPECT_TRUE(arma::approx_equal(table(dir, "Leg_18_0_5001"), rows, "absdiff", 0.0));

  // 4 pi times the spline sums of the reference (MNE's _calc_g and _calc_h).
  for (const auto& r : kSplineReference) {
    const arma::vec t = table(dir, QString::fromLatin1(r.name));
    ASSERT_EQ(t.n_elem, 5001u) << r.name;
    // Relative above 1 and absolute below it, as a sum close to zero keeps few correct digits of
    // its own.
    EXPECT_NEAR(t(r.sample), r.value, 1e-12 * std::max(1.0, std::abs(r.value)))
        << r.name << " " << r.sample;
  }

  TableRun again;
  precomputeLegendreCoefficients(qpath(dir), &again);
  EXPECT_TRUE(again.written.isEmpty());

  // Each file is looked for by itself: with one missing, only that one is computed and written
  // again.
  fs::remove(dir / "CortLeg_18_0_5001");
  TableRun one;
  precomputeLegendreCoefficients(qpath(dir), &one);
  ASSERT_EQ(one.written.size(), 1);
  EXPECT_TRUE(one.written.front().endsWith("CortLeg_18_0_5001"));
}

TEST(ScalpSeries, ShortTableIsRecomputedAndUnwritableFolderStillGivesTheTable) {
  const fs::path dir = freshFolder("short");
  // The name is right but the file holds 4000 values, 32000 bytes instead of 40008. It must be
  // replaced, not read as a table.
  vornaTest::writeBytes(dir / "ScalpLeg_12_0_5001", std::string(4000 * 8, '\0'));
  TableRun run;
  const arma::vec t = scalpTable(qpath(dir), 12, &run);
  ASSERT_EQ(t.n_elem, 5001u);
  EXPECT_EQ(fs::file_size(dir / "ScalpLeg_12_0_5001"), 40008u);
  EXPECT_TRUE(arma::approx_equal(table(dir, "ScalpLeg_12_0_5001"), t, "absdiff", 0.0));

  TableRun nowhere;
  // The folder's parent does not exist either, so saving fails. The caller still gets the full
  // table, and the failure shows only in the run's record.
  const arma::vec missing = scalpTable(qpath(dir / "no" / "such"), 18, &nowhere);
  ASSERT_EQ(missing.n_elem, 5001u);
  EXPECT_NEAR(missing(5000), 116.1235605227222, 1e-12);
  EXPECT_FALSE(nowhere.unwritable.isEmpty());
  EXPECT_TRUE(nowhere.written.isEmpty());
}

TEST(ScalpSeries, CacheNamesAndDisplayNames) {
  EXPECT_EQ(seriesTableName("ScalpLeg_", 18, 0), "ScalpLeg_18_0_5001");
  EXPECT_EQ(seriesTableName("PLeg_", 12, 3), "PLeg_12_3_5001");
  EXPECT_EQ(legendreRowName(7), "Leg_7_0_5001");
  const QString n52 = QString(52, QLatin1Char('a'));
  EXPECT_EQ(splineCache::displayName(n52), n52);
  // 53 characters is the first length to be shortened: the outer 26 on each side stay and the
  // single X between them gives way to the dots.
  const QString n53 = QString(26, QLatin1Char('a')) + "X" + QString(26, QLatin1Char('b'));
  EXPECT_EQ(splineCache::displayName(n53),
            QString(26, QLatin1Char('a')) + " ... " + QString(26, QLatin1Char('b')));
}

TEST(ScalpSeries, DeletingCoefficientFilesKeepsTheInstalledOnes) {
  const fs::path dir = freshFolder("delete");
  for (const char* name : {"Contents.m", "DLoc_197_1_Cart", "DLoc_655_4_Cart.ascii",
                           "ScalpLeg_9_0_5001", "Inv_x_16002_9"})
    vornaTest::writeBytes(dir / name, "x");
  // The return value counts the deleted files, and the empty folder name adds nothing to it.
  // ScalpLeg_9_0_5001 is one of the two.
  EXPECT_EQ(splineCache::deleteCoefficientFiles({qpath(dir), QString()}), 2);
  EXPECT_TRUE(fs::exists(dir / "Contents.m"));
  EXPECT_TRUE(fs::exists(dir / "DLoc_655_4_Cart.ascii"));
  EXPECT_FALSE(fs::exists(dir / "ScalpLeg_9_0_5001"));
}

} // namespace
