// Spherical-spline interpolation matrices: series parameters, cache names and files, the table
// lookup and the analysis thread's build of the cosine and interpolation matrices.
#include "analysis/splinecache.h"
#include "erpavgfixture.h"
#include "erpfixture.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The pairs sit on both sides of each change: 60 and 61, 99 and 100, 100 and 101, 200 and 201.
// Exactly 100 sensors gets 9 terms of order 4, the same as 60, although 99 gets 12 terms and 101
// gets 15.
TEST(SplineCache, SeriesParametersFollowTheSensorCount) {
  const struct {
    int sensors, terms, order;
  } cases[] = {{60, 9, 4},   {61, 12, 3},  {99, 12, 3}, {100, 9, 4},
               {101, 15, 2}, {200, 15, 2}, {201, 18, 1}};
  for (const auto& c : cases) {
    const splineCache::SeriesParameters p = splineCache::seriesParameters(c.sensors);
    EXPECT_EQ(p.terms, c.terms) << c.sensors;
    EXPECT_EQ(p.order, c.order) << c.sensors;
  }
}

// The names are the contract between writing and finding a cache. Folder and a .vcfg ending are
// dropped, a .qvcfg ending stays, and a dot in a folder name (a.vcfg.d) must not cut the name
// short.
TEST(SplineCache, NamesOfTheThreeFiles) {
  const QString name = splineCache::configurationName(QStringLiteral("/cfg/EGI_GSN_129.qvcfg"));
  EXPECT_EQ(name, QStringLiteral("EGI_GSN_129.qvcfg"));
  EXPECT_EQ(splineCache::configurationName(QStringLiteral("/a.vcfg.d/cap64.vcfg")),
            QStringLiteral("cap64"));
  EXPECT_EQ(splineCache::cosineCacheName(name), QStringLiteral("InvCosPhi_EGI_GSN_129.qvcfg"));
  EXPECT_EQ(splineCache::matrixCacheName(name, 16002, 15),
            QStringLiteral("Inv_EGI_GSN_129.qvcfg_16002_15"));
  EXPECT_EQ(splineCache::seriesTableName(15, 0, 5001), QStringLiteral("ScalpLeg_15_0_5001"));
  // The folder may come with or without its closing slash; either way exactly one slash joins it
  // to the name.
  EXPECT_EQ(splineCache::cachePath(QStringLiteral("/r/vorna3dInvCoeff/"), QStringLiteral("x")),
            QStringLiteral("/r/vorna3dInvCoeff/x"));
  EXPECT_EQ(splineCache::cachePath(QStringLiteral("/r/vorna3dInvCoeff"), QStringLiteral("x")),
            QStringLiteral("/r/vorna3dInvCoeff/x"));
}

// The 5001 samples span the cosines -1 to 1, so a cosine c sits at the 1-based position 2501 +
// 2500 c: 0.00012 gives 2501.3.
TEST(SplineCache, CosinesOnASampleTakeItAndTheCubicLiesBetween) {
  arma::Col<double> table(5001);
  // With s squared stored at position s, the expected value between samples is known exactly. At
  // 2501.3 it is 6256501.69, while a straight line between the neighbours gives 6256501.90, far
  // outside the tolerance of 1e-7.
  for (int k = 0; k < 5001; ++k)
    table(k) = double(k + 1) * (k + 1); // quadratic: the cubic reproduces it, a linear lookup not
  const struct {
    // Cosines a rounding error beyond 1 or -1 take the end sample instead of reading outside the
    // table. The cases 1.25 and 5000.75 lie in the first and last interval, where a cubic has no
    // neighbour on one side.
    double cosine, sample; // 1-based position
  } cases[] = {{1.0, 5001},         {-1.0, 1},         {0.0, 2501},     {0.00012, 2501.3},
               {1.0 + 1e-12, 5001}, {-1.0 - 1e-12, 1}, {-0.9999, 1.25}, {0.9999, 5000.75}};
  arma::Mat<double> cosines(1, std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i)
    cosines(0, i) = cases[i].cosine;
  const arma::Mat<double> got = splineCache::tableLookup(cosines, table);
  for (std::size_t i = 0; i < std::size(cases); ++i)
    EXPECT_NEAR(got(0, i), cases[i].sample * cases[i].sample, 1e-7) << cases[i].cosine;
  // At an end the stored sample comes back bit for bit, with no interpolation error.
  EXPECT_EQ(got(0, 0), table(5000));
  // A table one sample short is refused with an exception, since its positions would no longer
  // match the cosines.
  EXPECT_THROW(splineCache::tableLookup(cosines, arma::Col<double>(5000)), std::invalid_argument);
}

TEST(SplineCache, FixtureTableMatchesTheHeadModelSeries) {
  // The test tables: at cosine 1 every Legendre polynomial is 1, so the last sample is the sum
  // of the coefficients (numpy's value).
  EXPECT_NEAR(erpAvgTest::scalpTable(18)(5000), scalpSeries::kScalpTable18Last, 1e-12);
}

// Armadillo keeps matrices column after column, so a file written row after row needs reordering
// in both directions. A 2 x 3 matrix shows a mix-up that a symmetric one would hide.
TEST(SplineCache, MatricesAreBigEndianRowAfterRowAndMustHaveTheirSize) {
  const fs::path file = vornaTest::scratchFile("splinecache", "m");
  const QString path = QString::fromStdString(file.string());
  const arma::Mat<double> m = {{1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}};
  ASSERT_TRUE(splineCache::writeMatrix(path, m));
  const std::string bytes = vornaTest::readBytes(file);
  ASSERT_EQ(bytes.size(), 48u);
  // 1.0 first, then 2.0 (row after row): 3F F0 00 .. and 40 00 00 ..
  EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x3F);
  EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xF0);
  EXPECT_EQ(static_cast<unsigned char>(bytes[8]), 0x40);
  EXPECT_EQ(static_cast<unsigned char>(bytes[9]), 0x00);
  EXPECT_TRUE(arma::approx_equal(splineCache::readMatrix(path, 2, 3), m, "absdiff", 0.0));
  // A file of another size is no cache of this shape.
  EXPECT_TRUE(splineCache::readMatrix(path, 3, 3).is_empty());
  // The file holds 48 bytes. The 3 x 3 shape needs 72 and the 1 x 5 shape 40, so a file that is
  // too long is turned down just like one that is too short. The result is an empty matrix, as for
  // a missing file, and callers test for that.
  EXPECT_TRUE(splineCache::readMatrix(path, 1, 5).is_empty());
  EXPECT_TRUE(splineCache::readMatrix(path + "missing", 2, 3).is_empty());
}

// The thread's build of the matrices from a configuration beside the data file and a table in
// the Legendre-coefficient folder.
class SplineThread : public erpTest::ErpThread {
protected:
  void SetUp() override {
    ErpThread::SetUp();
    // Each test gets a folder named after itself, so caches written by one test cannot satisfy the
    // build of another.
    dir = folder("spline_" +
                 std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(dir / "leg");
    fs::create_directories(dir / "inv");
    // One folder is given with a closing slash and the other without, so the builds below run with
    // both forms.
    thread.appSettings.legCoeffFolder = erpTest::qpath(dir / "leg") + "/";
    thread.appSettings.invCoeffFolder = erpTest::qpath(dir / "inv");
    thread.splineCacheTags[0] = 16002;
    thread.splineCacheTags[1] = 5001;
  }
  fs::path dir;
};

// The .SES file is not created; its path just leads to the configuration of the same base name
// beside it. 64 sensors fall in the band of 12 terms and order 3, which is why the table and
// matrix names carry a 12.
TEST_F(SplineThread, BuildsCachesAndReusesTheMatrices) {
  const int n = 64; // N = 12
  erpAvgTest::writeConfig(dir / "s1.qvcfg", erpAvgTest::capAngles(n));
  erpAvgTest::writeTable(dir / "leg" / "ScalpLeg_12_0_5001", erpAvgTest::scalpTable(12));
  thread.sensorCount = n;
  ASSERT_EQ(thread.buildSplineInterpolation(erpTest::qpath(dir / "s1.SES")), QString());
  EXPECT_EQ(thread.legendreTerms, 12);
  EXPECT_EQ(thread.splineOrder, 3);
  EXPECT_EQ(thread.sensorConfigName, QStringLiteral("s1.qvcfg"));

  // Cosines of unit directions, and G their table values.
  const arma::Mat<double> a = erpAvgTest::capAngles(n);
  // Each row becomes a unit vector from the angle to the z axis (column 0) and the angle around it
  // (column 1), in radians. The product of u with its transpose then holds the cosine between
  // sensors i and j at (i, j).
  arma::Mat<double> u(n, 3);
  u.col(0) = arma::sin(a.col(0)) % arma::cos(a.col(1));
  u.col(1) = arma::sin(a.col(0)) % arma::sin(a.col(1));
  u.col(2) = arma::cos(a.col(0));
  const arma::Mat<double> cosines = u * u.t();
  EXPECT_TRUE(arma::approx_equal(thread.cosineMatrix, cosines, "absdiff", 1e-12));
  EXPECT_TRUE(thread.cosineMatrix.is_symmetric());
  // The lookup starts from the thread's own cosines, not the ones computed here, which may differ
  // in the last bits. That allows a tolerance of zero below.
  const arma::Mat<double> g =
      splineCache::tableLookup(thread.cosineMatrix, erpAvgTest::scalpTable(12));
  EXPECT_TRUE(arma::approx_equal(thread.interpolationMatrix, g, "absdiff", 0.0));
  // A sensor has cosine 1 with itself, so the diagonal takes the last sample of the table.
  EXPECT_NEAR(thread.interpolationMatrix(0, 0), erpAvgTest::scalpTable(12)(5000), 0.0);

  const fs::path cosineFile = dir / "inv" / "InvCosPhi_s1.qvcfg";
  const fs::path matrixFile = dir / "inv" / "Inv_s1.qvcfg_16002_12";
  ASSERT_EQ(fs::file_size(cosineFile), std::uintmax_t(n) * n * 8);
  ASSERT_EQ(fs::file_size(matrixFile), std::uintmax_t(n) * n * 8 + 8); // the lookup's mark first

  // With both caches present the table is not consulted.
  fs::remove(dir / "leg" / "ScalpLeg_12_0_5001");
  // Emptied first, so that the comparison below sees what the second build supplies and not a
  // leftover of the first.
  thread.interpolationMatrix.reset();
  ASSERT_EQ(thread.buildSplineInterpolation(erpTest::qpath(dir / "s1.SES")), QString());
  EXPECT_TRUE(arma::approx_equal(thread.interpolationMatrix, g, "absdiff", 0.0));
}

TEST_F(SplineThread, CacheFilesOfAnotherSizeAreRecomputedAndRewritten) {
  // The average-reference pass has one sensor more under the same configuration name.
  const int n = 65;
  // The file receives 64 angles while the thread counts 65 sensors. Both counts use 12 terms, so
  // the cache names are identical and only the file size tells the two passes apart.
  erpAvgTest::writeConfig(dir / "s1.qvcfg", erpAvgTest::capAngles(n - 1), true);
  erpAvgTest::writeTable(dir / "leg" / "ScalpLeg_12_0_5001", erpAvgTest::scalpTable(12));
  const fs::path cosineFile = dir / "inv" / "InvCosPhi_s1.qvcfg";
  const fs::path matrixFile = dir / "inv" / "Inv_s1.qvcfg_16002_12";
  // A cache for 64 sensors has 32768 bytes, one for 65 needs 33800. The filler bytes read as
  // enormous doubles, so using them would break the bound on the cosines below.
  vornaTest::writeBytes(cosineFile, std::string(64 * 64 * 8, '\x7f'));
  vornaTest::writeBytes(matrixFile, std::string(64 * 64 * 8, '\x7f'));
  thread.sensorCount = n;
  ASSERT_EQ(thread.buildSplineInterpolation(erpTest::qpath(dir / "s1.SES")), QString());
  ASSERT_EQ(thread.interpolationMatrix.n_rows, 65u);
  // Index 64 is the added sensor, which must have a proper direction of unit length like the
  // others.
  EXPECT_DOUBLE_EQ(thread.cosineMatrix(64, 64), 1.0);
  EXPECT_LE(arma::abs(thread.cosineMatrix).max(), 1.0 + 1e-12);
  EXPECT_EQ(fs::file_size(cosineFile), 65u * 65u * 8u);
  EXPECT_EQ(fs::file_size(matrixFile), 65u * 65u * 8u + 8u);
  EXPECT_TRUE(arma::approx_equal(
      splineCache::readMatrix(erpTest::qpath(matrixFile), n, n, splineCache::Layout::LookedUp),
      thread.interpolationMatrix, "absdiff", 0.0));
}

// The build reports failure as text and success as an empty string, and a failed build leaves no
// matrix behind.
TEST_F(SplineThread, FailuresNameWhatIsMissing) {
  thread.sensorCount = 64;
  // No configuration anywhere.
  EXPECT_EQ(thread.buildSplineInterpolation(erpTest::qpath(dir / "s1.SES")),
            QStringLiteral("No appropriate sensor configuration found!"));
  EXPECT_TRUE(thread.interpolationMatrix.is_empty());

  // A configuration of another sensor count.
  erpAvgTest::writeConfig(dir / "s1.qvcfg", erpAvgTest::capAngles(63));
  QString text = thread.buildSplineInterpolation(erpTest::qpath(dir / "s1.SES"));
  EXPECT_TRUE(text.contains("63 sensors")) << text.toStdString();
  EXPECT_TRUE(thread.interpolationMatrix.is_empty());

  // A table of the wrong length is no table: a fresh or damaged machine computes the missing
  // tables itself (only those) and averages on.
  erpAvgTest::writeConfig(dir / "s1.qvcfg", erpAvgTest::capAngles(64));
  // 5000 doubles are 40000 bytes, one value less than the 40008 of a full table.
  vornaTest::writeBytes(dir / "leg" / "ScalpLeg_12_0_5001", std::string(5000 * 8, '\0'));
  // Without a stored matrix the build has to go to the table. Removing a file that does not exist
  // is no error here.
  fs::remove(dir / "inv" / "Inv_s1.qvcfg_16002_12");
  ASSERT_EQ(thread.buildSplineInterpolation(erpTest::qpath(dir / "s1.SES")), QString());
  EXPECT_EQ(fs::file_size(dir / "leg" / "ScalpLeg_12_0_5001"), 40008u);
  // This table has 18 terms, which 64 sensors do not use: the build fills in missing tables beyond
  // the one it needs.
  EXPECT_TRUE(fs::exists(dir / "leg" / "CsdPLeg_18_1_5001"));
  EXPECT_NEAR(thread.interpolationMatrix(0, 0), erpAvgTest::scalpTable(12)(5000), 1e-12);
}

TEST_F(SplineThread, FreshMachineComputesTheSeriesTablesItself) {
  const int n = 64;
  erpAvgTest::writeConfig(dir / "s1.qvcfg", erpAvgTest::capAngles(n));
  thread.sensorCount = n;
  ASSERT_EQ(thread.buildSplineInterpolation(erpTest::qpath(dir / "s1.SES")), QString());
  // The table is read back from the file the build wrote, so exact equality shows that the file
  // and the matrix rest on the same values.
  const arma::Mat<double> g = splineCache::tableLookup(
      thread.cosineMatrix,
      splineCache::readMatrix(erpTest::qpath(dir / "leg" / "ScalpLeg_12_0_5001"), 5001, 1));
  EXPECT_TRUE(arma::approx_equal(thread.interpolationMatrix, g, "absdiff", 0.0));
  // The tables agree with the fixture's series (numpy's coefficients).
  const arma::Mat<double> table =
      splineCache::readMatrix(erpTest::qpath(dir / "leg" / "ScalpLeg_12_0_5001"), 5001, 1);
  EXPECT_TRUE(
      arma::approx_equal(arma::vec(table.col(0)), erpAvgTest::scalpTable(12), "absdiff", 1e-12));

  // Without a writable folder the table is computed in memory and the averaging goes on.
  thread.appSettings.legCoeffFolder = erpTest::qpath(dir / "no" / "such");
  // If the stored matrix stayed, it would answer the build and the table would not be needed.
  fs::remove(dir / "inv" / "Inv_s1.qvcfg_16002_12");
  ASSERT_EQ(thread.buildSplineInterpolation(erpTest::qpath(dir / "s1.SES")), QString());
  EXPECT_TRUE(arma::approx_equal(thread.interpolationMatrix, g, "absdiff", 0.0));
}

TEST_F(SplineThread, WithoutCoefficientFoldersNothingIsWrittenWhereTheProgramRuns) {
  const int n = 64;
  erpAvgTest::writeConfig(dir / "s1.qvcfg", erpAvgTest::capAngles(n));
  thread.sensorCount = n;
  thread.appSettings.legCoeffFolder.clear();
  thread.appSettings.invCoeffFolder.clear();
  // An empty folder setting could turn a cache name into a path relative to the working directory.
  // The build therefore runs inside an empty folder, where any stray file shows.
  const fs::path work = dir / "cwd";
  fs::create_directories(work);
  const fs::path before = fs::current_path();
  fs::current_path(work);
  const QString text = thread.buildSplineInterpolation(erpTest::qpath(dir / "s1.SES"));
  // The working directory belongs to the whole process, so it is restored before the first
  // assertion that could leave the test early.
  fs::current_path(before);
  ASSERT_EQ(text, QString());
  EXPECT_TRUE(fs::is_empty(work));
  EXPECT_TRUE(arma::approx_equal(
      thread.interpolationMatrix,
      splineCache::tableLookup(thread.cosineMatrix, erpAvgTest::scalpTable(12)), "absdiff", 1e-12));
}

TEST_F(SplineThread, MatrixFileOfTheEarlierLookupIsRebuiltNotRead) {
  const int n = 64;
  erpAvgTest::writeConfig(dir / "s1.qvcfg", erpAvgTest::capAngles(n));
  erpAvgTest::writeTable(dir / "leg" / "ScalpLeg_12_0_5001", erpAvgTest::scalpTable(12));
  thread.sensorCount = n;
  ASSERT_EQ(thread.buildSplineInterpolation(erpTest::qpath(dir / "s1.SES")), QString());
  // This must be a copy, because the thread's matrix is reset and built again below.
  const arma::Mat<double> g = thread.interpolationMatrix;
  // What the earlier rule wrote under the same name: the bare n x n doubles, no mark.
  const fs::path matrixFile = dir / "inv" / "Inv_s1.qvcfg_16002_12";
  // The bare matrix has 32768 bytes and the marked layout 32776, so the size gives the old file
  // away. Its constant 0.5 would show in the comparison if it were read.
  ASSERT_TRUE(
      splineCache::writeMatrix(erpTest::qpath(matrixFile), arma::Mat<double>(n, n).fill(0.5)));
  EXPECT_TRUE(
      splineCache::readMatrix(erpTest::qpath(matrixFile), n, n, splineCache::Layout::LookedUp)
          .is_empty());
  thread.interpolationMatrix.reset();
  ASSERT_EQ(thread.buildSplineInterpolation(erpTest::qpath(dir / "s1.SES")), QString());
  EXPECT_TRUE(arma::approx_equal(thread.interpolationMatrix, g, "absdiff", 0.0));
  EXPECT_EQ(fs::file_size(matrixFile), std::uintmax_t(n) * n * 8 + 8);
  EXPECT_TRUE(arma::approx_equal(
      splineCache::readMatrix(erpTest::qpath(matrixFile), n, n, splineCache::Layout::LookedUp), g,
      "absdiff", 0.0));
}

// The counts cover all four series lengths: 9 terms for 32 and 60, 12 for 64 and 99, 15 for 129
// and 200, 18 for 256.
TEST_F(SplineThread, InterpolationMatrixIsPositiveDefinite) {
  // The kernel of positive Legendre weights is definite while the sensors are fewer than its
  // rank; the sample-above lookup made it indefinite from about 56 sensors on.
  for (int n : {32, 60, 64, 99, 129, 200, 256}) {
    SCOPED_TRACE(n);
    const fs::path data = dir / std::to_string(n);
    // concat changes the path it is called on, hence the temporary copy. A configuration name per
    // count also gives each count its own cache files.
    erpAvgTest::writeConfig(fs::path(data).concat(".qvcfg"), erpAvgTest::capAngles(n));
    thread.sensorCount = n;
    ASSERT_EQ(thread.buildSplineInterpolation(erpTest::qpath(fs::path(data).concat(".SES"))),
              QString());
    const arma::Mat<double>& g = thread.interpolationMatrix;
    ASSERT_EQ(g.n_rows, arma::uword(n));
    // A symmetric matrix is positive definite exactly when its smallest eigenvalue is above zero.
    EXPECT_GT(arma::eig_sym(g).min(), 0.0);
  }
}

} // namespace
