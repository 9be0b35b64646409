// Sensor configuration of the artefact editing dialog: the series parameters and cache names,
// the cosine and spline matrices, the shared coefficient caches (read only when whole, rebuilt
// otherwise, written whole) and the configuration check with its failure texts.
#include "dialogs/editaem/aemsplines.h"

#include "shell/userdialogs.h"
#include "study/qvornadef.h"
#include "viewer3d/scalpmapping.h"

#include "htmlnesting.h"
#include "scalpseries.h"
#include "sensorhemisphere.h"
#include "vornaapptest.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <filesystem>

namespace aemSplinesTest {

using namespace QVornaDialogs::EditAem;
namespace fs = std::filesystem;

// Goes through std::string, so the tests can build paths with fs::path and hand the same places to
// the QString interfaces under test.
QString qpath(const fs::path& p) { return QString::fromStdString(p.string()); }

// Fresh coefficient folders (inverse, Legendre) and a sensor folder under the scratch folder.
struct Folders {
  // root holds the other three folders and also plays the folder of the AEM file, where an
  // individual configuration would lie.
  fs::path root, inv, leg, cfg;
  // The name becomes the folder's name, so tests and cases that share one would wipe each other's
  // files. Leftovers of an earlier run go first, because a cache still lying there would be read
  // where the test expects a computed matrix. The folders must then exist: the loader warns about
  // a missing cache folder and does not create it.
  explicit Folders(const std::string& name) {
    root = vornaTest::scratchFile("aemsplines", name);
    fs::remove_all(root);
    inv = root / "vorna3dInvCoeff";
    leg = root / "vorna3dLegCoeff";
    cfg = root / "SensorCfg";
    for (const fs::path& p : {inv, leg, cfg})
      fs::create_directories(p);
  }
  // Puts the series table under the name the loader looks for, such as ScalpLeg_9_0_5001 for 9
  // terms. A failed ASSERT_TRUE leaves only this helper, so the calling test would go on without
  // the table.
  void writeTable(int terms) const {
    ASSERT_TRUE(scalpSeries::writeTable(leg / ("ScalpLeg_" + std::to_string(terms) + "_0_5001"),
                                        scalpSeries::scalpTable(terms)));
  }
};

// The counts sit on both sides of the steps: 60 and 61, 99 to 101, 200 and 201. Exactly 100 is a
// case of its own, with 9 terms between the 12 of 99 and the 15 of 101. The term count is part of
// the spline cache's name, so a changed step also changes which cache files are looked for.
TEST(AemSplines, SeriesTermsFollowTheChannelCount) {
  const int cases[][2] = {{60, 9}, {61, 12}, {99, 12}, {100, 9}, {101, 15}, {200, 15}, {201, 18}};
  for (const auto& c : cases)
    EXPECT_EQ(legendreTermCount(c[0]), c[1]) << c[0] << " channels";
}

// The folder part has to go before the suffix is searched: in "/d.qvcfg/cap32" the first ".qvcfg"
// belongs to the folder, and cutting there would lose the file name. A name without the suffix
// stays whole.
TEST(AemSplines, BaseNameEndsBeforeTheFirstQvcfgAsTheViewerNamesIt) {
  const char* cases[][2] = {{"/r/SensorCfg/EGI_GSN_129.qvcfg", "EGI_GSN_129"},
                            {"cap64.qvcfg.bak", "cap64"},
                            {"/d.qvcfg/cap32", "cap32"},
                            {"cap32", "cap32"}};
  for (const auto& c : cases)
    EXPECT_EQ(sensorConfigBaseName(QString::fromLatin1(c[0])), QString::fromLatin1(c[1])) << c[0];
  // The 3D viewer's name of the same files: both sides meet at one cache.
  for (const char* name : {"EGI_GSN_129.qvcfg", "cap64.qvcfg.bak"})
    EXPECT_EQ(sensorConfigBaseName(QString::fromLatin1(name)),
              QVorna3dHelpers::ScalpMapping::sensorSetName(QString::fromLatin1(name)));
  // The name joins the base name, the vertex count 16002 and the term count; 129 channels lie
  // between 101 and 200 and so give 15. Files for different term counts therefore never share a
  // name.
  EXPECT_EQ(splineCache::matrixCacheName(QStringLiteral("EGI_GSN_129"), kHeadVertexCount,
                                         legendreTermCount(129)),
            QStringLiteral("Inv_EGI_GSN_129_16002_15"));
}

TEST(AemSplines, CosineMatrixIsTheCosineOfTheSensorDirections) {
  const vornaTest::SensorHemisphere h = vornaTest::sensorHemisphere(40);
  // Positions at different radii: only the directions count.
  arma::Mat<double> positions = h.cartesian;
  // Moves one sensor outwards along its own direction. Without normalising, its row and column of
  // the matrix would come out 2.5 times too large and miss the reference cosines.
  positions.row(3) *= 2.5;
  const arma::Mat<double> c = splineCache::sensorCosineMatrix(positions, 40);
  EXPECT_TRUE(vornaTest::allClose(c, h.cosines, vornaTest::absTol(1e-12)));
  // The diagonal is compared exactly, not within the tolerance above: a sensor's cosine with
  // itself has to be 1.0 to the last bit, although normalising and multiplying can round to a
  // neighbour of 1.
  EXPECT_TRUE(vornaTest::allIdentical(c.diag(), arma::Col<double>(40, arma::fill::ones)));
  EXPECT_TRUE(c.is_symmetric());
  // Fewer sensors than positions is allowed and sets the matrix size. More sensors than positions,
  // or positions with only two coordinate columns, throw.
  EXPECT_EQ(splineCache::sensorCosineMatrix(positions, 12).n_rows, 12u);
  EXPECT_THROW(splineCache::sensorCosineMatrix(positions, 41), std::invalid_argument);
  EXPECT_THROW(splineCache::sensorCosineMatrix(positions.cols(0, 1), 4), std::invalid_argument);
}

// The table's 5001 samples cover the cosines from -1 to 1 in steps of 2 / 5000 = 0.0004, so a
// cosine x belongs to index (x + 1) / 0.0004: -1 gives 0, 0 gives 2500, 0.0004 gives 2501 and 1
// gives 5000.
TEST(AemSplines, SplineMatrixTakesTheTableAtTheCosines) {
  const arma::Col<double> table = scalpSeries::scalpTable(15);
  // On samples the table value itself; rounding just outside [-1, 1] stays on the end samples.
  const arma::Mat<double> cosines = {{1.0, -1.0, 0.0}, {1.0 + 1e-13, -1.0 - 1e-13, 0.0004}};
  const arma::Mat<double> g = splineCache::legendreSeriesMatrix(cosines, 2, 3, table);
  EXPECT_EQ(g(0, 0), table(5000));
  EXPECT_EQ(g(0, 1), table(0));
  EXPECT_EQ(g(0, 2), table(2500));
  EXPECT_EQ(g(1, 0), table(5000));
  EXPECT_EQ(g(1, 1), table(0));
  // Compared with a tolerance because 0.0004 has no exact binary form, so the position may fall a
  // hair beside sample 2501 and mix in a trace of its neighbour.
  EXPECT_TRUE(vornaTest::close(g(1, 2), table(2501), 1e-12));
  // The cosines are 2 by 3. Asking for 3 by 2 throws although the number of elements is the same,
  // so the shape is checked and not just the size.
  EXPECT_THROW(splineCache::legendreSeriesMatrix(cosines, 3, 2, table), std::invalid_argument);
}

TEST(AemSplines, MissingCachesAreComputedAndWrittenWhole) {
  const Folders f("fresh");
  // The terms written here must equal those passed to the loader below, as the table is found by
  // its term count.
  f.writeTable(12);
  const int n = 70;
  const vornaTest::SensorHemisphere h = vornaTest::sensorHemisphere(n);
  const SplineMatrices m =
      loadSplineMatrices(h.cartesian, n, QStringLiteral("cap70"), 12, qpath(f.inv), qpath(f.leg));
  ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
  EXPECT_TRUE(m.warnings.isEmpty());
  const arma::Mat<double> cosines = splineCache::sensorCosineMatrix(h.cartesian, n);
  EXPECT_TRUE(vornaTest::allIdentical(m.cosineMatrix, cosines));
  EXPECT_TRUE(vornaTest::allIdentical(
      m.splineMatrix, splineCache::tableLookup(cosines, scalpSeries::scalpTable(12))));
  // The cosines as raw doubles, the spline matrix with the looked-up layout's mark: the 3D
  // viewer and the averaging read both.
  EXPECT_EQ(fs::file_size(f.inv / "InvCosPhi_cap70"), std::uintmax_t(8 * n * n));
  // With 70 sensors the values take 8 * 70 * 70 = 39200 bytes; the mark adds 8, giving 39208. The
  // exact size shows that nothing was cut off or appended.
  EXPECT_EQ(fs::file_size(f.inv / "Inv_cap70_16002_12"), std::uintmax_t(8 + 8 * n * n));
  EXPECT_TRUE(vornaTest::allIdentical(splineCache::readMatrix(qpath(f.inv / "Inv_cap70_16002_12"),
                                                              n, n, splineCache::Layout::LookedUp),
                                      m.splineMatrix));
}

TEST(AemSplines, AWholeCacheIsReadAndASpoiledOneRebuilt) {
  const int n = 20;
  const vornaTest::SensorHemisphere h = vornaTest::sensorHemisphere(n);
  const arma::Mat<double> cosines = splineCache::sensorCosineMatrix(h.cartesian, n);
  // The reference for the rebuilt cases, made from the real cosines. In both of those cases the
  // cosine cache is unusable or absent too, so the loader starts from the same cosines.
  const arma::Mat<double> computed = splineCache::tableLookup(cosines, scalpSeries::scalpTable(9));
  // One state of the cache folder before loading. The row counts size the square matrices written
  // as caches, so a count other than n makes a file that does not fit.
  struct Case {
    const char* name;
    int cosineRows;             // 0: no cosine cache
    int splineRows;             // 0: no spline cache
    splineCache::Layout layout; // of the spline cache
    bool table;                 // the series table present
    bool cachedSpline;          // the result is the cache's content
  };
  using L = splineCache::Layout;
  // For n = 20 a whole cosine file has 3200 bytes and a whole spline file 3208. "other count"
  // writes 19 rows (2888 bytes) and 21 rows (3536 bytes), one too short and one too long.
  // "unmarked" has the right number of values but lacks the 8 bytes of the mark.
  const Case cases[] = {
      // As the 3D viewer writes them: taken; the table is never needed.
      {"viewer caches", n, n, L::LookedUp, false, true},
      // Written for another sensor count under the same name, or of the earlier layout
      // without its mark: rebuilt from the table.
      {"other count", n - 1, n + 1, L::LookedUp, true, false},
      {"unmarked", 0, n, L::Raw, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Folders f(c.name);
    if (c.table)
      f.writeTable(9);
    if (c.cosineRows) {
      // The constant 0.25 cannot be mistaken for a computed result, whose diagonal is 1. Finding
      // it in the loaded matrix proves that the file was read; the 0.5 of the spline cache below
      // serves the same end.
      ASSERT_TRUE(splineCache::writeMatrix(
          qpath(f.inv / "InvCosPhi_cap"),
          arma::Mat<double>(c.cosineRows, c.cosineRows, arma::fill::value(0.25))));
    }
    if (c.splineRows) {
      ASSERT_TRUE(splineCache::writeMatrix(
          qpath(f.inv / "Inv_cap_16002_9"),
          arma::Mat<double>(c.splineRows, c.splineRows, arma::fill::value(0.5)), c.layout));
    }
    const SplineMatrices m =
        loadSplineMatrices(h.cartesian, n, QStringLiteral("cap"), 9, qpath(f.inv), qpath(f.leg));
    ASSERT_TRUE(m.error.isEmpty()) << m.error.toStdString();
    if (c.cosineRows == n)
      EXPECT_TRUE(vornaTest::allIdentical(m.cosineMatrix, arma::Mat<double>(n, n).fill(0.25)));
    else
      EXPECT_TRUE(vornaTest::allIdentical(m.cosineMatrix, cosines));
    if (c.cachedSpline) {
      EXPECT_TRUE(vornaTest::allIdentical(m.splineMatrix, arma::Mat<double>(n, n).fill(0.5)));
    } else {
      EXPECT_TRUE(vornaTest::allIdentical(m.splineMatrix, computed));
      EXPECT_EQ(fs::file_size(f.inv / "Inv_cap_16002_9"), std::uintmax_t(8 + 8 * n * n));
    }
    // Holds in every case: a whole file keeps its 3200 bytes, while a missing or misfitting one
    // has been replaced by the computed matrix.
    EXPECT_EQ(fs::file_size(f.inv / "InvCosPhi_cap"), std::uintmax_t(8 * n * n));
  }
}

TEST(AemSplines, NoSplineMatrixWithoutCacheOrTableIsAnError) {
  const Folders f("notable");
  const vornaTest::SensorHemisphere h = vornaTest::sensorHemisphere(10);
  // The inverse folder is still empty here and no table was written, so the spline matrix has no
  // source. The cosines need only the positions, which is why they are returned even beside the
  // error.
  const SplineMatrices m =
      loadSplineMatrices(h.cartesian, 10, QStringLiteral("cap"), 9, qpath(f.inv), qpath(f.leg));
  const QString table = qpath(f.leg / "ScalpLeg_9_0_5001");
  EXPECT_EQ(m.error, QStringLiteral("<span style=\"color:#ff0000\">## Failed to read the file: ") +
                         table + QStringLiteral(" Check permissions!</span>\n"));
  EXPECT_TRUE(m.splineMatrix.is_empty());
  EXPECT_EQ(m.cosineMatrix.n_rows, 10u);
}

TEST(AemSplines, UnwritableCachesWarnAndKeepTheComputedMatrices) {
  const Folders f("unwritable");
  f.writeTable(9);
  // This path is never created, so both writes fail while the table can still be read. The results
  // stay usable, hence warnings and an empty error.
  const fs::path missing = f.root / "no" / "such" / "folder";
  const vornaTest::SensorHemisphere h = vornaTest::sensorHemisphere(10);
  const SplineMatrices m =
      loadSplineMatrices(h.cartesian, 10, QStringLiteral("cap"), 9, qpath(missing), qpath(f.leg));
  EXPECT_TRUE(m.error.isEmpty());
  EXPECT_EQ(m.splineMatrix.n_rows, 10u);
  const QString folder = qpath(missing);
  // The order is part of the check: the cosine file is reported before the spline file, and the
  // two have different wordings.
  EXPECT_EQ(
      m.warnings,
      QStringList({QStringLiteral("Failed to create the file: \n") + folder +
                       QStringLiteral("/InvCosPhi_cap \nCheck storage space and permissions!"),
                   QStringLiteral("Failed to open the file: \n") + folder +
                       QStringLiteral("/Inv_cap_16002_9 \nfor writing! Check permissions!")}));
}

// The configuration check on a scratch study: a listed configuration in the sensor folder, an
// individual one beside the AEM file, and the failure texts.
class AemConfigurationCheck : public ::testing::Test {
protected:
  // The configuration lookup can raise a message box, as the not-found test shows, and Qt needs an
  // application object for that.
  void SetUp() override { vornaTest::application(); }
  // The request keeps only a pointer to the fixture's definition, so a test must fill in the
  // listed file names before it runs the check.
  ConfigurationRequest request(const Folders& f, const QString& aem, int n) const {
    ConfigurationRequest r;
    r.definition = &definition;
    r.aemFilePath = aem;
    r.channelCount = n;
    r.sensorConfigFolder = qpath(f.cfg);
    r.inverseFolder = qpath(f.inv);
    r.legendreFolder = qpath(f.leg);
    return r;
  }
  // GoogleTest builds a new fixture object for each test, so names listed by one test do not reach
  // the next.
  QVornaData::QVornaDef definition;
};

TEST_F(AemConfigurationCheck, ListedConfigurationLoadsBothMatricesUnderItsBaseName) {
  const Folders f("listed");
  f.writeTable(15);
  scalpSeries::writeConfig(f.cfg / "EGI_GSN_129.qvcfg", scalpSeries::capAngles(129));
  definition.SENSORCONFIGURATIONS_ConfigurationFileNames = {QStringLiteral("EGI_GSN_129.qvcfg")};
  // The AEM file itself is never written; its path only tells where an individual configuration
  // would lie. There is none beside s01, so the listed one is taken.
  const ConfigurationCheck c =
      checkChannelConfiguration(request(f, qpath(f.root / "s01.aem.ar"), 129));
  ASSERT_TRUE(c.error.isEmpty()) << c.error.toStdString();
  EXPECT_EQ(c.legendreTermCount, 15);
  EXPECT_EQ(c.sensorConfigPath, QDir::cleanPath(qpath(f.cfg / "EGI_GSN_129.qvcfg")));
  EXPECT_EQ(c.sensorConfigBaseName, QStringLiteral("EGI_GSN_129"));
  EXPECT_TRUE(c.configurationRead && c.matricesLoaded);
  EXPECT_EQ(c.sensorConfig.SensorNames.size(), 129u);
  EXPECT_EQ(c.splineMatrix.n_rows, 129u);
  EXPECT_EQ(c.cosineMatrix.n_cols, 129u);
  EXPECT_TRUE(c.splineMatrix.is_symmetric());
  EXPECT_TRUE(fs::exists(f.inv / "InvCosPhi_EGI_GSN_129"));
  EXPECT_TRUE(fs::exists(f.inv / "Inv_EGI_GSN_129_16002_15"));
}

TEST_F(AemConfigurationCheck, ConfigurationsThatCannotServeTheChannelsGetTheMismatchText) {
  const Folders f("mismatch");
  f.writeTable(9);
  // An individual configuration of 10 sensors beside a 12-channel file; a listed one of 10 for
  // 12 channels (a listed one may hold more sensors, never fewer); an individual one with every
  // sensor at the centre.
  scalpSeries::writeConfig(f.root / "s02.qvcfg", scalpSeries::capAngles(10));
  // The name says 12 but the file holds 10 sensors. The lookup still picks it for 12 channels, and
  // the shortfall shows only once the content has been read.
  scalpSeries::writeConfig(f.cfg / "cap_12.qvcfg", scalpSeries::capAngles(10));
  const QString individual = qpath(f.root / "s02.qvcfg");
  const QString listed = QDir::cleanPath(qpath(f.cfg / "cap_12.qvcfg"));
  definition.SENSORCONFIGURATIONS_ConfigurationFileNames = {QStringLiteral("cap_12.qvcfg")};
  // The expected text for a sensor count, a path and a channel count. It speaks of an individual
  // configuration file even when the path is that of a listed one.
  const auto mismatch = [](int sensors, const QString& path, int n) {
    return QStringLiteral(
               "<span style=\"color:#ff0000\">## The number of sensors (%1) in the individual "
               "sensor configuration file</span>\n<span style=\"color:#ff0000\">## %2</span>\n"
               "<span style=\"color:#ff0000\">## does not match the number of sensors (%3) in "
               "the AEM file!</span>\n<span style=\"color:#ff0000\">## Did you select to "
               "calculate parameters using an average reference without</span>\n <span "
               "style=\"color:#ff0000\">## adding the reference sensor as \"not in raw file\" to "
               "the configuration file?</span>")
        .arg(sensors)
        .arg(path)
        .arg(n);
  };
  ConfigurationCheck c = checkChannelConfiguration(request(f, qpath(f.root / "s02.aem"), 12));
  EXPECT_EQ(c.error, mismatch(10, individual, 12));
  // The file was read and its base name set before the counts were compared, so these fields are
  // filled despite the error; the matrices are not.
  EXPECT_TRUE(c.configurationRead);
  EXPECT_EQ(c.sensorConfigBaseName, QStringLiteral("s02"));
  EXPECT_FALSE(c.matricesLoaded);
  EXPECT_TRUE(c.splineMatrix.is_empty());

  // No s03.qvcfg lies beside this path, so the check falls back to the listed cap_12.qvcfg.
  c = checkChannelConfiguration(request(f, qpath(f.root / "s03.aem"), 12));
  EXPECT_EQ(c.error, mismatch(10, listed, 12));
  EXPECT_FALSE(c.matricesLoaded);

  // Rho, the last column, is 0 in all 12 rows. The count matches the 12 channels, so this file
  // passes that comparison and fails only when directions are needed for the cosines.
  std::string centred = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
  for (int k = 0; k < 12; ++k)
    centred += "EEG\tE" + std::to_string(k + 1) + "\tYes\t0\t0\t1\t" + std::to_string(k) + "\t0\n";
  vornaTest::writeBytes(f.root / "s04.qvcfg", centred);
  c = checkChannelConfiguration(request(f, qpath(f.root / "s04.aem"), 12));
  // The same text opens the error, here with 12 against 12, and the actual reason follows it.
  // Hence startsWith, and a separate search for the reason, which counts sensors from 1.
  EXPECT_TRUE(c.error.startsWith(mismatch(12, qpath(f.root / "s04.qvcfg"), 12)))
      << c.error.toStdString();
  EXPECT_TRUE(c.error.contains(QStringLiteral("Sensor 1 has no direction")));
  EXPECT_FALSE(c.matricesLoaded);
}

TEST_F(AemConfigurationCheck, NoConfigurationGivesTheNotFoundText) {
  const Folders f("notfound");
  definition.SENSORCONFIGURATIONS_ConfigurationFileNames = {QStringLiteral("cap_10.qvcfg")};
  int boxes = 0;
  // Answers the message box in place of a user, who would otherwise have to close it, and counts
  // the calls. The lambda refers to the local counter, so the previous responder must be back
  // before this test ends.
  const auto previous = QVornaUi::setResponder(
      [&](QMessageBox::Icon, const QString&, const QString&, QMessageBox::StandardButtons) {
        ++boxes;
        return QMessageBox::Ok;
      });
  const ConfigurationCheck c = checkChannelConfiguration(request(f, qpath(f.root / "s.aem"), 33));
  QVornaUi::setResponder(previous);
  EXPECT_EQ(boxes, 1); // the lookup's own warning
  EXPECT_EQ(c.error,
            QStringLiteral(
                "<span style=\"color:#ff0000\">## Failed to find an appropriate channel "
                "configuration</span>\n<span style=\"color:#ff0000\">file for the given 33 "
                "channels!</span>\n<span "
                "style=\"color:#ff0000\">## Make sure, a corresponding *.qvcfg-file exists "
                "in</span>\n <span style=\"color:#ff0000\">## your resource folder and is listed "
                "in the study definition, or </span>\n<span style=\"color:#ff0000\">## resides "
                "next to your datafile and is named equally exept for the suffix!</span>"));
  // The log dock makes an entry of each line: each closes its colour.
  for (const QString& line : c.error.split(QLatin1Char('\n')))
    EXPECT_EQ(vornaTest::htmlNestingFault(line), QString()) << line.toStdString();
  // The term count depends on the channel count alone and is set even when no configuration is
  // found.
  EXPECT_EQ(c.legendreTermCount, 9);
  EXPECT_TRUE(c.sensorConfigPath.isEmpty());
  EXPECT_FALSE(c.configurationRead);
}

} // namespace aemSplinesTest
