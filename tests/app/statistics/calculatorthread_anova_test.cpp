// The calculator job of an ANOVA on evoked averages: three subjects x two conditions written by
// the test. The single ANOVA gets one value per file, sensor group and interval (and the
// program's ANOVA on them agrees with a closed-form one-way repeated-measures ANOVA), each file's
// subject and cell is logged, the pointwise ANOVA keeps every sensor and time point, and every
// job that cannot give the ANOVA its values says why and never ends "done.".
#include "anovacases.h"
#include "calculatorrun.h"
#include "formats/drimsaverage.h"
#include "shell/names.h"
#include "statistics/qvornarthreaddriver.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <functional>

// Named: the unity build joins this file with the other tests of the folder.
namespace calculatoranovatest {

using QVornaDataProcessing::QVornaRThreadDriver;
using vornaTest::CalculatorRun;

constexpr int kSubjects = 3;
constexpr int kConditions = 2;
constexpr arma::uword kSensors = 4;
constexpr arma::uword kPoints = 10;

QString freshFolder(const char* name) {
  const QString path = QString::fromStdString((vornaTest::scratchDir() / "anova" / name).string());
  QDir(path).removeRecursively();
  QDir().mkpath(path);
  return path;
}

// File i of the batch is subject i mod 3 in condition i div 3: the order the design reads. The
// files hold single precision, so the values are too.
arma::Mat<double> averageOf(int subject, int condition) {
  arma::Mat<double> m(kSensors, kPoints);
  for (arma::uword r = 0; r < kSensors; ++r)
    for (arma::uword c = 0; c < kPoints; ++c)
      m(r, c) = static_cast<float>(
          1.0 + 0.7 * subject + condition * (0.5 + 0.3 * subject * subject) +
          0.1 * static_cast<double>(r) + 0.05 * static_cast<double>(c * (r + 1)));
  return m;
}

// The value the single ANOVA needs of one average: the mean of sensors 1-2 over points 3-6.
double cellValueOf(const arma::Mat<double>& m) {
  return arma::mean(arma::vectorise(m.submat(0, 2, 1, 5)));
}

struct AnovaRun : CalculatorRun {
  explicit AnovaRun(const char* name, int files = kSubjects * kConditions) {
    folder = freshFolder(name);
    job.studyFolder = folder;
    job.calculationType = 1;
    job.analysisType = QVorna::VIEWAVERAGE;
    for (int i = 0; i < files; ++i) {
      const QString path = QDir(folder).filePath(
          QStringLiteral("vp%1_c%2.at").arg(i % kSubjects + 1).arg(i / kSubjects + 1));
      const arma::Mat<double> data = averageOf(i % kSubjects, i / kSubjects);
      const vornaIo::vornaString message = vornaFileTypes::SaveDrimsAvgFile(
          vornaIo::vornaString(path), data, static_cast<int>(kSensors), static_cast<int>(kPoints),
          arma::Col<double>(kSensors, arma::fill::ones), arma::Mat<double>(1, 2), 500.0f,
          arma::Col<double>{1}, arma::Col<double>{1}, 1, 1, 0, 0, 0, 0, 0, {});
      EXPECT_TRUE(message.narrow.empty() && message.wide.empty()) << path.toStdString();
      job.batchFiles << path;
      inputs << data;
    }
    job.sensorGroups = {{0, 1}};
    job.sensorGroupTexts = QList<QStringList>(1);
    job.intervals = {{3, 6}};
    QVornaData::QVornaDef& d = settings();
    d.CALCULATE_CalcGroups = true;
    d.CALCULATE_CalcIntervals = true;
    d.CALCULATE_IntervalsSourceDockWidget = true;
    d.CALCULATE_IntervalsSourceTimingFiles = true; // not for evoked data
    design = vornaTest::anovaDesign({kConditions}, {}, kSubjects);
    design.FirstCustomWithinName = QStringLiteral("cond");
    design.FirstCustomWithinCellLabels = {QStringLiteral("c1"), QStringLiteral("c2")};
    design.NCustomWithinCells = kConditions;
    design.NSensorGroups = 1;
    design.NIntervals = 1;
  }
  QString folder;
  QList<arma::Mat<double>> inputs;
};

TEST(CalculatorAnova, TheSingleAnovaGetsItsCellsAndAgreesWithTheClosedForm) {
  AnovaRun r("single");
  r.run();
  ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
  EXPECT_TRUE(
      r.logLines.contains(QStringLiteral("calculating sensor group  and interval average ...")));
  EXPECT_TRUE(r.logLines.contains(QStringLiteral("done.")));
  // Each file's place in the design is in the log: subject fastest, then the condition.
  EXPECT_TRUE(
      r.logLines.contains(QStringLiteral("file 1 (vp1_c1.at): subject 1, cell 1 (cond = c1)")));
  EXPECT_TRUE(
      r.logLines.contains(QStringLiteral("file 4 (vp1_c2.at): subject 1, cell 2 (cond = c2)")));
  EXPECT_TRUE(
      r.logLines.contains(QStringLiteral("file 6 (vp3_c2.at): subject 3, cell 2 (cond = c2)")));
  ASSERT_EQ(r.thread.cellValues->size(), kSubjects * kConditions);
  arma::Mat<double> y(kSubjects, kConditions); // subject x condition, from the files written
  for (int i = 0; i < kSubjects * kConditions; ++i) {
    y(i % kSubjects, i / kSubjects) = cellValueOf(r.inputs[i]);
    EXPECT_NEAR((*r.thread.cellValues)[i](0, 0), y(i % kSubjects, i / kSubjects), 1e-12) << i;
  }

  // The program's ANOVA on those cells, against the textbook one-way repeated-measures sums.
  QVornaRThreadDriver driver;
  driver.design = std::make_unique<FactorialDesign>(r.design);
  driver.cellMatrices = *r.thread.cellValues;
  QString message;
  bool canceled = false;
  ASSERT_TRUE(driver.calcRepeatedMeasuresANOVA(&message, &canceled, 0, -1))
      << message.toStdString();
  const double grand = arma::mean(arma::vectorise(y));
  const double ssCond = kSubjects * arma::accu(arma::square(arma::mean(y, 0) - grand));
  const double ssSubj = kConditions * arma::accu(arma::square(arma::mean(y, 1) - grand));
  const double ssError = arma::accu(arma::square(y - grand)) - ssCond - ssSubj;
  const double f = (ssCond / (kConditions - 1)) / (ssError / ((kConditions - 1) * (kSubjects - 1)));
  ASSERT_EQ(driver.effectStatistics.size(), 1u);
  ASSERT_EQ(driver.effectStatistics[0].size(), 1u);
  const auto& statistics = driver.effectStatistics[0][0];
  EXPECT_NEAR(statistics[QVornaDataProcessing::F](0, 0), f, 1e-9 * f);
  EXPECT_EQ(statistics[QVornaDataProcessing::Df](0, 0), kConditions - 1);
  EXPECT_EQ(statistics[QVornaDataProcessing::ErrorDf](0, 0), (kConditions - 1) * (kSubjects - 1));
}

// "files in folder": the dialog hands the folder's files over as the job's file list, and the
// job reads them as it reads the batch's.
TEST(CalculatorAnova, TheFilesOfAFolderGiveTheCellsAsTheBatchDoes) {
  AnovaRun r("folder");
  QVornaData::QVornaDef& d = r.settings();
  d.CALCULATE_DataInERPERFOpenedDataSets = false;
  d.CALCULATE_DataInERPERFDatasetsInBatch = false;
  d.CALCULATE_DataInERPERFFilesInFolder = true;
  d.CALCULATE_DataInERPERFSourceFolder = r.folder;
  r.run();
  ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
  ASSERT_EQ(r.thread.cellValues->size(), kSubjects * kConditions);
  for (int i = 0; i < kSubjects * kConditions; ++i)
    EXPECT_NEAR((*r.thread.cellValues)[i](0, 0), cellValueOf(r.inputs[i]), 1e-12) << i;
}

TEST(CalculatorAnova, AJobThatCannotGiveTheCellsSaysWhyBeforeItEnds) {
  struct Case {
    const char* what;
    std::function<void(AnovaRun&)> change;
    const char* reason; // a part of the error text
  };
  const Case cases[] = {
      {"database source",
       [](AnovaRun& r) { r.settings().CALCULATE_DataInDatabaseDataInDataBase = true; },
       "the data source of this job is the results database"},
      {"no group values", [](AnovaRun& r) { r.settings().CALCULATE_CalcGroups = false; },
       "\"calc group values\" is not ticked"},
      {"no interval values", [](AnovaRun& r) { r.settings().CALCULATE_CalcIntervals = false; },
       "\"calc interval values\" is not ticked"},
      {"no sensor groups", [](AnovaRun& r) { r.job.sensorGroups.clear(); },
       "no sensor groups are defined"},
      {"no intervals", [](AnovaRun& r) { r.job.intervals.clear(); }, "no intervals are defined"},
      {"more groups than the design's levels",
       [](AnovaRun& r) {
         r.job.sensorGroups = {{0}, {1}};
       },
       "2 sensor groups are defined, but the design's sensor group factor has 1 levels."},
      {"a file short", [](AnovaRun& r) { r.job.batchFiles.removeLast(); },
       "The design takes 6 files (3 subjects x 2 within cells), but the job read 5."},
      {"permutations over groups and intervals", [](AnovaRun& r) { r.job.calculationType = 2; },
       "choose \"All sensors and timepoints\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnovaRun r("refused");
    c.change(r);
    r.run();
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(r.errors[0].contains(QLatin1String(c.reason))) << r.errors[0].toStdString();
    EXPECT_EQ(r.logLines.last(), r.errors[0]);
    EXPECT_FALSE(r.logLines.contains(QStringLiteral("done.")));
    EXPECT_TRUE(r.thread.cellValues->isEmpty());
    // Nothing of the database is touched for an ANOVA: no sessions, no timing files.
    for (const QString& line : r.logLines)
      EXPECT_FALSE(line.contains(QLatin1String("timing file")) ||
                   line.startsWith(QLatin1String("get data")))
          << line.toStdString();
  }
}

TEST(CalculatorAnova, ThePointwiseAnovaKeepsEverySensorAndTimePoint) {
  AnovaRun r("pointwise");
  r.design.AllSensorsAndTimePointsStatus = true;
  r.settings().CALCULATE_IntervalsValueAverage = true;
  r.settings().CALCULATE_SensorGroupsAverage = true;
  r.run();
  ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
  ASSERT_EQ(r.thread.fileMatrices->size(), kSubjects * kConditions);
  for (int i = 0; i < kSubjects * kConditions; ++i)
    EXPECT_TRUE(arma::approx_equal((*r.thread.fileMatrices)[i], r.inputs[i], "absdiff", 0.0)) << i;
  EXPECT_FALSE(r.logLines.contains(QStringLiteral("calculating interval average ...")));
  EXPECT_FALSE(r.logLines.contains(QStringLiteral("calculating sensor group average ...")));
  EXPECT_TRUE(
      r.logLines.contains(QStringLiteral("file 3 (vp3_c1.at): subject 3, cell 1 (cond = c1)")));
  EXPECT_TRUE(
      r.logLines.contains(QStringLiteral("file 5 (vp2_c2.at): subject 2, cell 2 (cond = c2)")));
  EXPECT_TRUE(r.logLines.contains(QStringLiteral("done.")));
}

TEST(CalculatorAnova, TheDriverSaysWhatTheMissingCellsNeed) {
  for (const bool pointwise : {false, true}) {
    SCOPED_TRACE(pointwise);
    QVornaRThreadDriver driver;
    FactorialDesign design = vornaTest::anovaDesign({2}, {}, 3);
    design.AllSensorsAndTimePointsStatus = pointwise;
    driver.design = std::make_unique<FactorialDesign>(design);
    QString message;
    bool canceled = false;
    EXPECT_FALSE(driver.calcRepeatedMeasuresANOVA(&message, &canceled, 0, -1));
    EXPECT_TRUE(message.startsWith(QLatin1String("The ANOVA has no cell data! ")));
    EXPECT_TRUE(message.contains(QLatin1String("3 subjects x 2 within cells")));
    EXPECT_TRUE(message.contains(pointwise ? QLatin1String("one file per subject and cell")
                                           : QLatin1String("\"calc interval values\"")))
        << message.toStdString();
  }
}

TEST(CalculatorAnova, UnwritableDesignFilesEndTheJobWithoutDone) {
  AnovaRun r("unwritable");
  r.settings().CALCULATE_DataOutSelectedValuesSaveToFactorialDesign = true;
  r.design.StatisticsBackend = QStringLiteral("VORNA");
  r.job.rExportFile = QDir(r.folder).filePath(QStringLiteral("RExport.txt"));
  r.job.rExportTableFile = QDir(r.folder).filePath(QStringLiteral("no/such/RExportTable.txt"));
  r.run();
  ASSERT_EQ(r.errors.size(), 1);
  EXPECT_TRUE(r.errors[0].contains(r.job.rExportTableFile)) << r.errors[0].toStdString();
  EXPECT_TRUE(r.logLines.contains(QStringLiteral(
      "<span style=\"color:#ff0000\">## Table export file  cannot be opened for writing!</span>")));
  EXPECT_FALSE(r.logLines.contains(QStringLiteral("done.")));
  EXPECT_EQ(r.count(QStringLiteral("rTextFileWritten")), 0);
}

// The dialog's pairing reaches the job as the order of its inputs: place i of the design reads
// input order[i], the log names each place's file and says why; an order that reads one input
// twice (or leaves one out) ends the job before anything is read.
TEST(CalculatorAnova, TheDesignOrderPlacesTheInputsAndIsCheckedFirst) {
  AnovaRun r("order");
  const QList<qsizetype> order{1, 0, 2, 4, 3, 5};
  r.job.designOrder = order;
  r.job.designOrderNote = QStringLiteral("Ordered by the subject codes <of the names>.");
  r.run();
  ASSERT_TRUE(r.errors.isEmpty()) << r.errors.join('\n').toStdString();
  ASSERT_EQ(r.thread.cellValues->size(), kSubjects * kConditions);
  for (qsizetype i = 0; i < order.size(); ++i)
    EXPECT_NEAR((*r.thread.cellValues)[i](0, 0), cellValueOf(r.inputs[order[i]]), 1e-12) << i;
  EXPECT_TRUE(
      r.logLines.contains(QStringLiteral("Ordered by the subject codes &lt;of the names&gt;.")));
  EXPECT_TRUE(
      r.logLines.contains(QStringLiteral("file 1 (vp2_c1.at): subject 1, cell 1 (cond = c1)")));
  EXPECT_TRUE(
      r.logLines.contains(QStringLiteral("file 4 (vp2_c2.at): subject 1, cell 2 (cond = c2)")));

  for (const QList<qsizetype>& wrong :
       {QList<qsizetype>{0, 0, 2, 3, 4, 5}, QList<qsizetype>{0, 1, 2, 3, 4}}) {
    AnovaRun bad("badorder");
    bad.job.designOrder = wrong;
    bad.run();
    ASSERT_EQ(bad.errors.size(), 1);
    EXPECT_TRUE(bad.errors[0].contains(QLatin1String("does not fit the 6 inputs")))
        << bad.errors[0].toStdString();
    EXPECT_FALSE(bad.logLines.join('\n').contains(QLatin1String("reading file")));
    EXPECT_FALSE(bad.logLines.contains(QStringLiteral("done.")));
  }
}

TEST(CalculatorAnova, ARefusedClusterAnalysisDoesNotEndDone) {
  CalculatorRun r;
  r.job.calculationType = 3;
  r.thread.clusterLevelAnalysis = [](QVornaDataProcessing::QVornaCalculatorThread&,
                                     QString* message, bool*) {
    *message = QStringLiteral("Sorry,\nthe number of points and/or sensors in the data file\n"
                              "does not agree");
    return 0;
  };
  r.run();
  EXPECT_TRUE(r.errors.isEmpty()); // its box was shown by the analysis
  EXPECT_FALSE(r.logLines.contains(QStringLiteral("done.")));
  EXPECT_TRUE(r.logLines.last().contains(
      QLatin1String("ended without a result: Sorry, the number of points and/or sensors")))
      << r.logLines.last().toStdString();
  // A finished analysis still ends "done.".
  r.thread.clusterLevelAnalysis = [](QVornaDataProcessing::QVornaCalculatorThread&, QString*,
                                     bool*) { return 1; };
  r.logLines.clear();
  r.run();
  EXPECT_TRUE(r.logLines.contains(QStringLiteral("done.")));
}

} // namespace calculatoranovatest
