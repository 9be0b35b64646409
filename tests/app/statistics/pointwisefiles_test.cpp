// The pointwise ANOVA's result writers on a hand-made model: within factors A, B (2 levels
// each), between factor G (groups of 3 and 4), 2 x 3 maps. Maps, cell averages (against numpy),
// headers, folder names, log lines, and the failures that end a run.

#include "pointwisedriver.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cmath>
#include <functional>

// Named: the unity build joins this file with the other tests of the folder.
namespace pointwisefilestest {

using vornaTest::PointwiseDriver;
using namespace QVornaDataProcessing;

// Folder of the two text fixtures: the cell data that buildModel reads and the numpy means and
// standard errors that the averages are compared with.
const QString kFixtures = vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL);

// The level count is taken from the list of names, so the two cannot disagree within a model.
AnovaFactor factor(const QString& name, const QStringList& levels) {
  AnovaFactor f;
  f.name = name;
  f.nLevels = static_cast<int>(levels.size());
  f.levelNames = levels;
  return f;
}

// F of effect (o, e) is 10 o + e + 1 plus the point's position / 100, P 0.01 at (0, 0) and 0.5
// elsewhere; degrees of freedom 1 and 5 + o.
std::vector<arma::Mat<double>> statistics(int o, int e, int rows, int columns) {
  // Slots other than the four filled below stay empty matrices. The wavelet test still scales each
  // slot by 1, which an empty matrix allows.
  std::vector<arma::Mat<double>> s(kEffectStatisticSlots);
  s[Df] = arma::ones<arma::mat>(rows, columns);
  s[ErrorDf] = arma::mat(rows, columns).fill(5.0 + o);
  s[F] = arma::mat(rows, columns);
  // A single index runs down the columns in Armadillo, so each point gets its own value and a
  // transposed map shows. For o = 1, e = 1 the map starts 12.00 at (0, 0), then 12.01 at (1, 0)
  // and 12.02 at (0, 1), and ends 12.05 at (1, 2).
  for (int k = 0; k < rows * columns; ++k)
    s[F](static_cast<arma::uword>(k)) = 10.0 * o + e + 1 + k / 100.0;
  s[P] = arma::mat(rows, columns).fill(0.5);
  s[P](0, 0) = 0.01;
  return s;
}

// The model of the file's comment, its effects and its cell data.
void buildModel(QVornaRThreadDriver& d) {
  // Factors are numbered from 1 across both lists, within factors first: A is 1, B is 2 and G is
  // 3. The effect terms below rely on this order.
  d.withinFactors = {factor("A", {"a1", "a2"}), factor("B", {"b1", "b2"})};
  d.betweenFactors = {factor("G", {"g1", "g2"})};
  d.nWithinFactors = 2;
  d.nBetweenFactors = 1;
  d.nFactors = 3;
  d.nSubjects = 7;
  d.nWithinCells = 4;
  d.nRows = 2;
  d.nColumns = 3;
  // Levels of A, then of B, for within cells 0 to 3, counted from 1: cell 1 is a1 with b2, cell 2
  // is a2 with b1.
  d.withinDesign = {{1, 1, 2, 2}, {1, 2, 1, 2}};
  // Transposed to one row per group and one column per between factor.
  d.betweenDesign = arma::mat{1.0, 2.0}.t();
  // Subject numbers count from 0 and the groups interleave, so averaging consecutive subjects
  // instead of these lists would give other values.
  d.betweenCellSubjects = {{0, 2, 4}, {1, 3, 5, 6}};
  // The outer index o is the order of the effect less one, the inner index e its place within that
  // order. {1, 3} at o = 1, e = 1 is therefore A x G. The writers' file order and the tests'
  // lookups follow this layout.
  const std::vector<std::vector<arma::Col<double>>> terms = {
      {{1}, {2}, {3}}, {{1, 2}, {1, 3}, {2, 3}}, {{1, 2, 3}}};
  d.effectFactorNumbers.clear();
  d.effectStatistics.clear();
  for (std::size_t o = 0; o < terms.size(); ++o) {
    d.effectFactorNumbers.emplace_back();
    d.effectStatistics.emplace_back();
    for (std::size_t e = 0; e < terms[o].size(); ++e) {
      // Only slot 0 carries the factor numbers of the effect; the other slots stay empty.
      std::vector<arma::Col<double>> columns(kEffectStatisticSlots);
      columns[0] = terms[o][e];
      d.effectFactorNumbers[o].push_back(columns);
      // Pushed in step with the factor numbers, so that [o][e] means the same effect in both
      // containers.
      d.effectStatistics[o].push_back(
          statistics(static_cast<int>(o), static_cast<int>(e), d.nRows, d.nColumns));
    }
  }
  // Each line is one 2 x 3 matrix, stored row by row. Subject s in within cell w is matrix w * 7 +
  // s. The matrices are appended without clearing, so the model is built once per driver.
  for (const QStringList& line : vornaTest::fixtureLines(kFixtures + "/cellaverage_data.txt"))
    d.cellMatrices.append(vornaTest::rowMajor(line, 0, 2, 3));
}

class PointwiseFiles : public ::testing::Test {
protected:
  void SetUp() override {
    buildModel(h.driver);
    // 4 within cells times 7 subjects. A fatal failure here keeps the test body from running on
    // incomplete cell data.
    ASSERT_EQ(h.driver.cellMatrices.size(), 28);
  }

  // Every effect's F and p(F) map names in writing order, each followed by its p(F) map.
  static QStringList mapNames(const QString& ending) {
    QStringList names;
    for (const char* e : {"A", "B", "G", "A-x-B", "A-x-G", "B-x-G", "A-x-B-x-G"})
      names << QString::fromLatin1(e) + "-F" + ending << QString::fromLatin1(e) + "-p(F)" + ending;
    return names;
  }

  // GoogleTest constructs the fixture anew for each test, so changes to this driver, its log and
  // its folders do not reach the next one.
  PointwiseDriver h;
  QString message;
};

// The arguments of the writer are whether this is a permutation run, the run's index (-1 when it
// is not), whether to write cell averages, whether to write p(F) maps besides the F maps, and
// where to put the error text.
TEST_F(PointwiseFiles, WritesEveryMapThenEveryCellAverageAndLogsEachPath) {
  ASSERT_TRUE(h.driver.writePointwiseAverageResults(false, -1, true, true, &message))
      << message.toStdString();
  const QString stats = QDir(h.studyPath("stats/STATS")).absolutePath();
  const QString cavg = QDir(h.studyPath("cavg/CAVG")).absolutePath();
  QStringList expected{"saving result files: "};
  for (const QString& name : mapNames(".at.ar"))
    expected << stats + "/" + name;
  // The last factor of a cell name varies fastest. The names add up to 2 + 2 + 2 + 4 + 4 + 4 + 8 =
  // 26 files, the count checked below.
  const std::vector<std::pair<QString, QStringList>> effects = {
      {"A", {"A.a1", "A.a2"}},
      {"B", {"B.b1", "B.b2"}},
      {"G", {"G.g1", "G.g2"}},
      {"A x B", {"A.a1.B.b1", "A.a1.B.b2", "A.a2.B.b1", "A.a2.B.b2"}},
      {"A x G", {"A.a1.G.g1", "A.a1.G.g2", "A.a2.G.g1", "A.a2.G.g2"}},
      {"B x G", {"B.b1.G.g1", "B.b1.G.g2", "B.b2.G.g1", "B.b2.G.g2"}},
      {"A x B x G",
       {"A.a1.B.b1.G.g1", "A.a1.B.b1.G.g2", "A.a1.B.b2.G.g1", "A.a1.B.b2.G.g2", "A.a2.B.b1.G.g1",
        "A.a2.B.b1.G.g2", "A.a2.B.b2.G.g1", "A.a2.B.b2.G.g2"}}};
  for (const auto& [effect, cells] : effects) {
    // The log joins factor names with " x ", the map file names with "-x-".
    expected << "cell averages for effect \"" + effect + "\":";
    for (const QString& cell : cells)
      expected << cavg + "/CAVG." + cell + ".at.ar";
  }
  // Comparing whole lists also fixes the order: the heading, 14 map paths, then for each effect
  // its heading followed by its cells.
  EXPECT_EQ(h.logLines, expected);
  EXPECT_EQ(h.entries("stats/STATS").size(), 14);
  EXPECT_EQ(h.entries("cavg/CAVG").size(), 26);
  // One progress step covers the whole call, not one per file.
  EXPECT_EQ(h.progressCount, 1);
}

TEST_F(PointwiseFiles, MapsCarryFAndOneMinusPWithTheirCodesAndDegreesOfFreedom) {
  ASSERT_TRUE(h.driver.writePointwiseAverageResults(false, -1, false, true, &message));
  const vornaTest::AverageFile fMap =
      vornaTest::readAverage(h.studyPath("stats/STATS/A-x-G-F.at.ar"));
  const vornaTest::AverageFile pMap =
      vornaTest::readAverage(h.studyPath("stats/STATS/A-x-G-p(F).at.ar"));
  ASSERT_FALSE(fMap.error);
  ASSERT_FALSE(pMap.error);
  // A x G sits at o = 1, e = 1, which also gives the error degrees of freedom 5 + 1 = 6 expected
  // below.
  const std::vector<arma::Mat<double>> s = statistics(1, 1, 2, 3);
  EXPECT_TRUE(arma::approx_equal(fMap.data, s[F], "reldiff", 1e-6));
  EXPECT_NEAR(pMap.data(0, 0), 0.99, 1e-6); // p 0.01 is stored as 1 - p
  // At p = 0.5 the stored value equals p itself, so only the point (0, 0) above can tell 1 - p
  // from p.
  EXPECT_NEAR(pMap.data(1, 2), 0.5, 1e-6);
  // Pointers let one loop check both headers without copying the maps. Only the data type code
  // differs between the two files.
  for (const auto& [file, code] : {std::pair{&fMap, 11}, std::pair{&pMap, 13}}) {
    EXPECT_EQ(file->header.DataTypeVal, code);
    EXPECT_EQ(file->header.EffectDf, 1);
    EXPECT_EQ(file->header.ErrorDf, 6);
    EXPECT_EQ(file->header.TrigPoint, PointwiseDriver::kTrigger);
    EXPECT_DOUBLE_EQ(file->header.SampRate, PointwiseDriver::kRate);
  }
  // With cell averages switched off, even their parent folder is not created.
  EXPECT_FALSE(QDir(h.studyPath("cavg")).exists());
}

TEST_F(PointwiseFiles, CellAveragesAreNumpysMeanAndStandardErrorBands) {
  ASSERT_TRUE(h.driver.writePointwiseAverageResults(false, -1, true, false, &message));
  const std::vector<QStringList> reference =
      vornaTest::fixtureLines(kFixtures + "/cellaverage_numpy.txt");
  // Two lines for each of the 26 cells: the means, then the standard errors.
  ASSERT_EQ(reference.size(), 52u);
  for (std::size_t i = 0; i < reference.size(); i += 2) {
    const QString name = reference[i].at(0);
    SCOPED_TRACE(name.toStdString());
    // The values start at the third field; the first is the file name without its ending.
    const arma::mat mean = vornaTest::rowMajor(reference[i], 2, 2, 3);
    const arma::mat se = vornaTest::rowMajor(reference[i + 1], 2, 2, 3);
    const vornaTest::AverageFile file =
        vornaTest::readAverage(h.studyPath("cavg/CAVG/" + name + ".at.ar"));
    ASSERT_FALSE(file.error);
    EXPECT_EQ(file.header.DataTypeVal, 10);
    // Fatal, because the two bands are indexed below: first mean plus standard error, then mean
    // minus standard error.
    ASSERT_EQ(file.header.ExtraMats.size(), 2u);
    // Single precision on disk.
    EXPECT_TRUE(arma::approx_equal(file.data, mean, "absdiff", 1e-5));
    EXPECT_TRUE(arma::approx_equal(file.header.ExtraMats[0], mean + se, "absdiff", 1e-5));
    EXPECT_TRUE(arma::approx_equal(file.header.ExtraMats[1], mean - se, "absdiff", 1e-5));
  }
}

TEST_F(PointwiseFiles, CellAveragesReadTheCellsInTheRunsOrder) {
  // Reversed order: subject s in within cell w holds matrix 27 - (w * 7 + s).
  std::vector<int> reversed(28);
  for (int i = 0; i < 28; ++i)
    reversed[static_cast<std::size_t>(i)] = 27 - i;
  // One index list, used here by a run that is not a permutation run: the cell order applies to
  // the observed data too.
  h.driver.runPermutationIndices = {reversed};
  ASSERT_TRUE(h.driver.writePointwiseAverageResults(false, -1, true, false, &message));
  // Each subject is averaged over the two cells of a1 first, then the subjects are averaged.
  // Subject 0 uses matrices 27 and 20, subject 6 uses 21 and 14. The test thus expects matrices 14
  // to 27, where the unpermuted order would take 0 to 13.
  arma::mat expected(2, 3, arma::fill::zeros);
  for (int s = 0; s < 7; ++s) // level a1: within cells 0 and 1
    expected += (h.driver.cellMatrices[27 - s] + h.driver.cellMatrices[27 - (7 + s)]) / 2.0;
  expected /= 7.0;
  const vornaTest::AverageFile file =
      vornaTest::readAverage(h.studyPath("cavg/CAVG/CAVG.A.a1.at.ar"));
  EXPECT_TRUE(arma::approx_equal(file.data, expected, "absdiff", 1e-5));
}

TEST_F(PointwiseFiles, PermutationRunsNumberTheirFoldersAndLogNothing) {
  h.driver.design->CalculatePermutationsStatus = true;
  // Folder numbers are the run index plus one, padded to four digits and wider when needed: 0
  // gives 0001 and 10000 gives 10001.
  ASSERT_TRUE(h.driver.writePointwiseAverageResults(true, 0, false, true, &message));
  ASSERT_TRUE(h.driver.writePointwiseAverageResults(true, 1, true, false, &message));
  ASSERT_TRUE(h.driver.writePointwiseAverageResults(true, 10000, false, false, &message));
  EXPECT_TRUE(h.logLines.isEmpty());
  EXPECT_EQ(h.entries("stats"), QStringList({"STATS-0001", "STATS-0002", "STATS-10001"}));
  EXPECT_EQ(h.entries("stats/STATS-0001").size(), 14);
  EXPECT_EQ(h.entries("stats/STATS-0002").size(), 7); // F maps only
  // Only the second run asked for cell averages, so the others leave no folder.
  EXPECT_EQ(h.entries("cavg"), QStringList({"CAVG-0002"}));
  EXPECT_EQ(h.entries("cavg/CAVG-0002").size(), 26);
}

TEST_F(PointwiseFiles, ResultsGoToTheCustomLocationOnlyWhenItIsChosenAndExists) {
  QTemporaryDir custom;
  struct Case {
    const char* label;
    bool defaultLocation, customLocation, customExists;
    bool inCustom;
  };
  for (const Case& c :
       {Case{"default", true, false, true, false}, Case{"custom", false, true, true, true},
        Case{"custom missing", false, true, false, false},
        Case{"neither", false, false, true, false}}) {
    SCOPED_TRACE(c.label);
    // Both possible targets are emptied before each case; otherwise a map left by the previous
    // case would satisfy the checks below.
    QDir(h.studyPath("stats")).removeRecursively();
    QDir(QDir(custom.path()).filePath("stats")).removeRecursively();
    QVornaData::QVornaDef& def = h.driver.document->studyDefinition;
    def.CALCULATE_DataOutSelectedValuesSaveToFactorialDesignDefaultLocationStatus =
        c.defaultLocation;
    def.CALCULATE_DataOutSelectedValuesSaveToFactorialDesignCustomLocationStatus = c.customLocation;
    // A chosen folder that does not exist is no error: the call still succeeds and the maps go to
    // the study folder.
    def.CALCULATE_DataOutSelectedValuesSaveToFactorialDesignCustomLocation =
        c.customExists ? custom.path() : custom.path() + "/missing";
    ASSERT_TRUE(h.driver.writePointwiseAverageResults(false, -1, false, false, &message));
    EXPECT_EQ(QFile::exists(QDir(custom.path()).filePath("stats/STATS/A-F.at.ar")), c.inCustom);
    EXPECT_EQ(QFile::exists(h.studyPath("stats/STATS/A-F.at.ar")), !c.inCustom);
  }
}

TEST_F(PointwiseFiles, AFolderOrFileNotWrittenOrAnUnsafeNameEndsTheRunNamingIt) {
  struct Case {
    const char* label;
    std::function<void(PointwiseDriver&)> arrange;
    QString named;             // a part of the message
    bool loggedBefore = false; // cell averages log their path before writing
  };
  const std::vector<Case> cases = {
      {"stats is a file",
       [](PointwiseDriver& p) {
         QFile f(p.studyPath("stats"));
         // Opening for writing creates the file, and a plain file of that name prevents the folder
         // from being made. A failed ASSERT returns from this lambda only, so the case goes on
         // although the test is marked failed.
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
       },
       "/stats"},
      {"map path is a folder",
       [](PointwiseDriver& p) { ASSERT_TRUE(QDir().mkpath(p.studyPath("stats/STATS/B-F.at.ar"))); },
       "/stats/STATS/B-F.at.ar"},
      {"cell average path is a folder",
       [](PointwiseDriver& p) {
         ASSERT_TRUE(QDir().mkpath(p.studyPath("cavg/CAVG/CAVG.G.g2.at.ar")));
       },
       "/cavg/CAVG/CAVG.G.g2.at.ar", true},
      {"factor name with a slash",
       [](PointwiseDriver& p) { p.driver.withinFactors[1].name = "../B"; }, "../B"},
      {"level name with a parent step",
       [](PointwiseDriver& p) { p.driver.betweenFactors[0].levelNames[1] = ".."; }, "\"..\""},
      {"no data set", [](PointwiseDriver& p) { p.driver.document->clearDataSets(); },
       "sampling rate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case damages its own driver and study folder, so none can inherit a blocked path or an
    // altered name from the one before.
    PointwiseDriver fresh;
    QVornaRThreadDriver& d = fresh.driver;
    buildModel(d);
    c.arrange(fresh);
    QString text;
    EXPECT_FALSE(d.writePointwiseAverageResults(false, -1, true, true, &text));
    EXPECT_TRUE(text.contains(c.named)) << text.toStdString();
    // A map that failed is not logged as written.
    EXPECT_EQ(fresh.logLines.filter(c.named).size(), c.loggedBefore ? 1 : 0);
  }
}

TEST_F(PointwiseFiles, WaveletMapsAndCellAveragesHoldEveryFrequencyBin) {
  QVornaRThreadDriver& d = h.driver;
  const int bins = 3;
  // Bin f of cell i holds (f + 1) times the averaged data.
  d.frequencyCellData.clear();
  for (const arma::mat& m : d.cellMatrices) {
    std::vector<arma::Mat<float>> cell;
    // Averaging is linear, so the mean of bin f is (f + 1) times the numpy mean. The same fixture
    // then serves all bins, while a swapped or repeated bin shows.
    for (int f = 0; f < bins; ++f)
      cell.push_back(arma::conv_to<arma::Mat<float>>::from(m * (f + 1.0)));
    d.frequencyCellData.push_back(cell);
  }
  // Has to agree with the number of bins stored per cell and per statistic.
  d.nFrequencies = bins;
  d.frequencyEffectStatistics.clear();
  for (std::size_t o = 0; o < d.effectStatistics.size(); ++o) {
    d.frequencyEffectStatistics.emplace_back();
    for (std::size_t e = 0; e < d.effectStatistics[o].size(); ++e) {
      // Indexed by statistic slot first, then by frequency bin. Only F is scaled with the bin; P
      // and the degrees of freedom stay the same in each.
      std::vector<std::vector<arma::mat>> slots(kEffectStatisticSlots);
      for (int f = 0; f < bins; ++f)
        for (int s = 0; s < kEffectStatisticSlots; ++s)
          slots[static_cast<std::size_t>(s)].push_back(
              d.effectStatistics[o][e][static_cast<std::size_t>(s)] * (s == F ? f + 1.0 : 1.0));
      d.frequencyEffectStatistics[o].push_back(slots);
    }
  }
  ASSERT_TRUE(d.writePointwiseWaveletResults(false, -1, true, true, &message))
      << message.toStdString();
  EXPECT_EQ(h.entries("stats/STATS"), [] {
    // The folder listing is compared in name order, so the names in writing order are sorted
    // first.
    QStringList names = mapNames(".awa");
    names.sort();
    return names;
  }());

  const vornaTest::WaveletFile fMap =
      vornaTest::readWavelet(h.studyPath("stats/STATS/B-x-G-F.awa"));
  const vornaTest::WaveletFile pMap =
      vornaTest::readWavelet(h.studyPath("stats/STATS/B-x-G-p(F).awa"));
  ASSERT_FALSE(fMap.error);
  ASSERT_EQ(fMap.bins.size(), 3u);
  ASSERT_EQ(pMap.bins.size(), 3u);
  for (int f = 0; f < bins; ++f) {
    // B x G is o = 1, e = 2: its F starts at 13 in bin 0, 26 in bin 1 and 39 in bin 2.
    EXPECT_TRUE(arma::approx_equal(fMap.bins[static_cast<std::size_t>(f)],
                                   statistics(1, 2, 2, 3)[F] * (f + 1.0), "reldiff", 1e-6));
    EXPECT_NEAR(pMap.bins[static_cast<std::size_t>(f)](0, 0), 0.99, 1e-6);
  }
  EXPECT_FLOAT_EQ(fMap.header.StartF0, 4.0f);
  EXPECT_FLOAT_EQ(fMap.header.NTrials, 17.0f);
  EXPECT_FLOAT_EQ(fMap.header.TrigPoint, PointwiseDriver::kTrigger);
  EXPECT_FLOAT_EQ(fMap.header.EffectDf, 1.0f);
  EXPECT_FLOAT_EQ(fMap.header.ErrorDf, 6.0f);

  const std::vector<QStringList> reference =
      vornaTest::fixtureLines(kFixtures + "/cellaverage_numpy.txt");
  // Steps over the standard error lines, as these files are compared with the means alone.
  for (std::size_t i = 0; i < reference.size(); i += 2) {
    const QString name = reference[i].at(0);
    SCOPED_TRACE(name.toStdString());
    const vornaTest::WaveletFile file =
        vornaTest::readWavelet(h.studyPath("cavg/CAVG/" + name + ".awa"));
    ASSERT_FALSE(file.error);
    ASSERT_EQ(file.bins.size(), 3u); // one mean per frequency bin
    for (int f = 0; f < bins; ++f)
      EXPECT_TRUE(arma::approx_equal(file.bins[static_cast<std::size_t>(f)],
                                     vornaTest::rowMajor(reference[i], 2, 2, 3) * (f + 1.0),
                                     "absdiff", 1e-5));
  }
}

} // namespace pointwisefilestest
