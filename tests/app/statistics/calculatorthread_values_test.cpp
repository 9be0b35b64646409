// The calculator's values: the input from opened data sets and average files, the sensor-group
// and interval reductions against numpy, the cell table of an ANOVA, the choice of the export and
// the results text file in both forms.
#include "calculatorrun.h"
#include "data/dataset.h"
#include "formats/drimsaverage.h"
#include "formats/waveletfile.h"
#include "htmlnesting.h"
#include "shell/conversions.h"
#include "shell/names.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QTextStream>

#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>

// Named: the unity build joins this file with the other tests of the folder.
namespace calculatorvaluestest {

using QVornaDataProcessing::QVornaCalculatorThread;
using vornaTest::CalculatorRun;

// The blocks of the committed numpy reference, by name.
std::map<QString, arma::Mat<double>> referenceBlocks() {
  // The text is a run of blocks split by white space: a name, the number of rows, the number of
  // columns, then the values row by row. The block mean0, with three groups by three intervals, is
  // its name, 3, 3 and nine numbers.
  QFile file(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/calculator_reference.txt"));
  // This check cannot be fatal, because a gtest ASSERT needs a function that returns void. If the
  // file does not open, the map comes back empty and the assertion on file1 in SetUp stops the
  // test.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QTextStream in(&file);
  std::map<QString, arma::Mat<double>> blocks;
  while (!in.atEnd()) {
    QString name;
    int rows = 0;
    int cols = 0;
    in >> name >> rows >> cols;
    // White space after the last value keeps atEnd() false for one more round. The name then reads
    // as empty, and leaving here keeps an empty block out of the map.
    if (name.isEmpty())
      break;
    arma::Mat<double> m(static_cast<arma::uword>(rows), static_cast<arma::uword>(cols));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c) {
        QString value;
        in >> value;
        m(static_cast<arma::uword>(r), static_cast<arma::uword>(c)) = value.toDouble();
      }
    blocks[name] = m;
  }
  return blocks;
}

// Groups hold zero-based sensor rows. They overlap on purpose of the reduction: sensors 1, 2 and 3
// each belong to two groups, so a group must be computed from the unreduced data. The third group
// has three members, which tells a mean from a fixed division by two.
std::vector<std::vector<int>> referenceGroups() { return {{0, 1}, {2, 3}, {1, 2, 3}}; }
// Intervals hold one-based points with both ends included, unlike the zero-based sensors above.
// {5, 12} ends exactly on the last of the 12 points of the reference data, so an end that is off
// by one shows up, and {3, 7} overlaps both others.
std::vector<vornaData::vornaInterval> referenceIntervals() { return {{1, 4}, {5, 12}, {3, 7}}; }

// A file that cannot be opened gives a marker text instead of an empty string, so a comparison can
// tell an absent file from one that was written empty.
QString readText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return QStringLiteral("<missing>");
  return QString::fromUtf8(file.readAll());
}

// Declared ahead because the test that loops over the paths stands before the definition at the
// end of the file.
void expectRedBlock(const QString& path);

QString scratchPath(const char* name) {
  return QString::fromStdString(vornaTest::scratchFile("calculator", name).string());
}

TEST(CalculatorInput, OpenedDataSetsAreCopiedInDocumentOrder) {
  CalculatorRun r;
  r.settings().CALCULATE_DataInERPERFOpenedDataSets = true;
  for (int i = 0; i < 3; ++i) {
    auto* set = new vornaData::vornaDataSet();
    // The fill value is the position plus one, so the three matrices hold 1, 2 and 3 throughout.
    // Equal shapes with different values make a swapped order fail the comparison below.
    set->avgMat = arma::Mat<double>(2, 3, arma::fill::value(i + 1.0));
    r.doc.dataSets.append(set);
  }
  r.run();
  // Fatal, because the loop below indexes the list with 0 to 2 and must not run on a shorter one.
  ASSERT_EQ(r.thread.fileMatrices->size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(
        arma::approx_equal((*r.thread.fileMatrices)[i], r.doc.dataSets[i]->avgMat, "absdiff", 0.0));
    EXPECT_TRUE(r.logLines.contains(QStringLiteral("adding loaded dataset %1 ...").arg(i + 1)));
  }
  EXPECT_EQ(r.count(QStringLiteral("progress")), 3 + 3);
}

TEST(CalculatorInput, AnUnreadableSecondAverageEndsTheJobAfterTheFirst) {
  CalculatorRun r;
  const QString first = scratchPath("first.at.ar");
  const QString second = scratchPath("second.at.ar");
  const arma::Mat<double> data = {{1.5, -2.0, 0.25}, {4.0, 8.0, -0.5}};
  ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(first), data, 2, 3,
                                               arma::Col<double>{1, 1}, arma::Mat<double>(1, 2),
                                               500.0f, arma::Col<double>{1}, arma::Col<double>{1},
                                               1, 1, 0, 0, 0, 0, 0, {})
                  .narrow.empty());
  // The second file exists but its content is not in the expected format, so the job fails while
  // reading the content and not because the path is absent.
  vornaTest::writeBytes(second.toStdString(), "not a DRIMS file");
  r.job.analysisType = QVorna::VIEWAVERAGE;
  r.job.batchFiles = {first, second};
  r.run();
  ASSERT_EQ(r.errors.size(), 1);
  EXPECT_FALSE(r.errors[0].isEmpty());
  // The same text goes to both channels: it is the one error reported and also the closing line of
  // the log, so nothing may be logged after it.
  EXPECT_EQ(r.logLines.last(), r.errors[0]);
  EXPECT_TRUE(r.logLines.contains(QStringLiteral("reading file 1: ") + first));
  EXPECT_TRUE(r.logLines.contains(QStringLiteral("reading file 2: ") + second));
  // The list has a place for both files even though the second could not be read. The first matrix
  // stays in its place and the second stays empty, so code that walks the list after a failed job
  // has to expect empty entries.
  ASSERT_EQ(r.thread.fileMatrices->size(), 2);
  EXPECT_TRUE(arma::approx_equal((*r.thread.fileMatrices)[0], data, "absdiff", 0.0));
  EXPECT_TRUE((*r.thread.fileMatrices)[1].is_empty());
  EXPECT_FALSE(r.logLines.contains(QStringLiteral("done.")));
}

TEST(CalculatorInput, WaveletPlacesTakeEachFilesOwnShape) {
  CalculatorRun r;
  const QString path = scratchPath("w.awa");
  // Two bins of 3 by 5 values. The two sizes differ from each other and from the number of bins,
  // so the checks at the end can tell rows, columns and bins apart.
  std::vector<arma::Mat<double>> bins(2, arma::Mat<double>(3, 5, arma::fill::value(0.5)));
  ASSERT_TRUE(vornaFileTypes::SaveWaveletMat(bins, vornaIo::vornaString(path), 250.0f, 0.0f, 1.0f,
                                             2.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f,
                                             0.0f, 0.0f, 0.0f)
                  .narrow.empty());
  r.job.analysisType = QVorna::VIEWWAVELET;
  r.job.batchFiles = {path};
  r.run();
  EXPECT_TRUE(r.errors.isEmpty()) << r.errors.join(QLatin1Char('\n')).toStdString();
  // One entry for the one file, and inside it the two bins. fileMatrices also gets one entry, of
  // the shape 3 by 5 of a single bin, so both lists can be indexed by the same file number and
  // sizes can be taken from fileMatrices.
  ASSERT_EQ(r.thread.waveletMatrices->size(), 1u);
  EXPECT_EQ((*r.thread.waveletMatrices)[0].size(), 2u);
  ASSERT_EQ(r.thread.fileMatrices->size(), 1);
  EXPECT_EQ((*r.thread.fileMatrices)[0].n_rows, 3u);
  EXPECT_EQ((*r.thread.fileMatrices)[0].n_cols, 5u);
}

class CalculatorReductions : public ::testing::Test {
protected:
  // gtest calls this before a test, and several tests call it again to start the next case from
  // fresh data. In such a direct call a failed ASSERT only leaves SetUp and not the test that
  // called it.
  void SetUp() override {
    blocks = referenceBlocks();
    // Operator [] on a std::map inserts an empty matrix for an unknown name. Without this check a
    // missing reference file would turn into comparisons of empty data.
    ASSERT_EQ(blocks.count(QStringLiteral("file1")), 1u);
    r.job.sensorGroups = referenceGroups();
    // One empty text list for each of the three groups, so that the list runs parallel to
    // sensorGroups. A test that changes the number of groups may have to change this as well.
    r.job.sensorGroupTexts = QList<QStringList>(3);
    r.job.intervals = referenceIntervals();
    // The job is handed over here, so a test that changes r.job afterwards calls setCalculation
    // again. The settings are different: the steps read them when they run, which is why the flags
    // set below and in the tests still count. A later setCalculation leaves the matrices filled in
    // here as they are.
    r.thread.setCalculation(r.job);
    *r.thread.fileMatrices = {blocks[QStringLiteral("file0")], blocks[QStringLiteral("file1")]};
    QVornaData::QVornaDef& d = r.settings();
    d.CALCULATE_CalcGroups = true;
    d.CALCULATE_CalcIntervals = true;
    // Each case switches on its own reduction and statistic.
    d.CALCULATE_SensorGroupsAverage = d.CALCULATE_SensorGroupsGlobalPower =
        d.CALCULATE_SensorGroupsRootMeanSquare = false;
    // Both group and interval reductions are switched on above while these statistics are off. A
    // case that forgets to choose a statistic therefore gets no reduction instead of a default
    // one.
    d.CALCULATE_IntervalsValueAverage = d.CALCULATE_IntervalsValueMedian = false;
    // Drops what earlier cases logged, so that a check for a line, or for its absence, speaks only
    // about the current case.
    r.logLines.clear();
  }
  std::map<QString, arma::Mat<double>> blocks;
  CalculatorRun r;
};

TEST_F(CalculatorReductions, GroupAndIntervalStatisticsMatchNumpy) {
  // The two pointers to members name the flags of the settings that a case switches on. Such a row
  // picks one group statistic and one interval statistic, and block names the reference without
  // its file number: "power" stands for power0 and power1.
  struct Case {
    const char* what;
    bool QVornaData::QVornaDef::*group; // null: no group reduction
    bool QVornaData::QVornaDef::*statistic;
    const char* block;
    const char* logLine;
  };
  using D = QVornaData::QVornaDef;
  const Case cases[] = {
      {"average", &D::CALCULATE_SensorGroupsAverage, &D::CALCULATE_IntervalsValueAverage, "mean",
       "calculating sensor group average ..."},
      {"global power", &D::CALCULATE_SensorGroupsGlobalPower, &D::CALCULATE_IntervalsValueAverage,
       "power", "calculating sensor group regional power ..."},
      {"root mean square", &D::CALCULATE_SensorGroupsRootMeanSquare,
       &D::CALCULATE_IntervalsValueAverage, "rms",
       "calculating sensor group regional root mean square ..."},
      {"median", nullptr, &D::CALCULATE_IntervalsValueMedian, "median",
       "calculating interval median ..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reduction replaces the matrices in place, so the next case would otherwise reduce the
    // few columns left by the one before. It also clears the group flags and the average and
    // median flags that the previous case had set.
    SetUp();
    // With a null pointer the groups are switched off altogether. The rows then stay the four
    // sensors, and only the columns shrink from points to intervals.
    if (c.group)
      r.settings().*c.group = true;
    else
      r.settings().CALCULATE_CalcGroups = false;
    r.settings().*c.statistic = true;
    r.thread.calcFileIntervalStatistics();
    EXPECT_TRUE(r.logLines.contains(QLatin1String(c.logLine)));
    // The file number is appended to the block name, so the case "mean" compares the first matrix
    // with mean0 and the second with mean1.
    for (int f = 0; f < 2; ++f)
      EXPECT_TRUE(vornaTest::allClose((*r.thread.fileMatrices)[f],
                                      blocks[QLatin1String(c.block) + QString::number(f)],
                                      vornaTest::relTol(1e-12, 1e-12)));
    EXPECT_EQ(r.thread.intervalNames, QStringList({"Pts1-4", "Pts5-12", "Pts3-7"}));
    // Group names are written only when the sensors are reduced, so the median case has none of
    // its own to compare.
    if (c.group) {
      EXPECT_EQ(r.thread.sensorGroupNames, QStringList({"Group1", "Group2", "Group3"}));
    }
  }
}

TEST_F(CalculatorReductions, TheFirstStatisticWinsAndNamesFollowTheSetting) {
  r.settings().CALCULATE_SensorGroupsAverage = true;
  // Average and maximum are both ticked here. The statistics exclude each other, and the log lines
  // together with the values of mean0 show that the average ran and the maximum was passed over.
  r.settings().CALCULATE_IntervalsValueAverage = true;
  r.settings().CALCULATE_IntervalsValueMaximum = true;
  r.thread.calcFileIntervalStatistics();
  EXPECT_TRUE(r.logLines.contains(QStringLiteral("calculating interval average ...")));
  EXPECT_FALSE(r.logLines.contains(QStringLiteral("calculating interval maximum ...")));
  EXPECT_TRUE(vornaTest::allClose((*r.thread.fileMatrices)[0], blocks[QStringLiteral("mean0")],
                                  vornaTest::relTol(1e-12, 1e-12)));
  // Without a reduction of the sensors the names stay and the sensors too.
  SetUp();
  // Seeded with a name that no reduction would produce. CALCULATE_CalcGroups is still true after
  // SetUp, but none of its statistics is chosen, so the step has to leave both this list and the
  // four sensor rows alone.
  r.thread.sensorGroupNames = {QStringLiteral("kept")};
  r.settings().CALCULATE_CalcIntervals = false;
  r.thread.calcFileIntervalStatistics();
  EXPECT_EQ(r.thread.sensorGroupNames, QStringList{QStringLiteral("kept")});
  EXPECT_EQ((*r.thread.fileMatrices)[0].n_rows, 4u);
}

TEST_F(CalculatorReductions, IntervalLabelsAndGroupNames) {
  // The label repeats the point numbers as they were entered, 101 and 200, with no conversion to
  // time or to zero-based columns. The matrix of 250 points below is wide enough to hold the
  // interval.
  r.job.intervals = {{101, 200}};
  r.job.sensorGroups = {{0, 1, 2, 3}};
  r.job.sensorGroupTexts = QList<QStringList>(1);
  r.thread.setCalculation(r.job);
  *r.thread.fileMatrices = {arma::Mat<double>(4, 250, arma::fill::ones)};
  r.settings().CALCULATE_SensorGroupsAverage = true;
  r.settings().CALCULATE_IntervalsValueAverage = true;
  r.thread.calcFileIntervalStatistics();
  EXPECT_EQ(r.thread.intervalNames, QStringList{QStringLiteral("Pts101-200")});
  EXPECT_EQ(r.thread.sensorGroupNames, QStringList{QStringLiteral("Group1")});
  // One group over all four sensors and one interval reduce the 4 by 250 matrix to a single value,
  // still kept as a 1 by 1 matrix.
  EXPECT_EQ((*r.thread.fileMatrices)[0].n_rows, 1u);
  EXPECT_EQ((*r.thread.fileMatrices)[0].n_cols, 1u);
}

// The rows carry the names the user gave the groups in the sensor-group dock; a group without
// one (none, or only blanks) is numbered.
TEST_F(CalculatorReductions, GroupsCarryTheNamesTheUserGaveThem) {
  // The list runs parallel to the groups. The number in a substitute name is the position of the
  // group and not a count of the unnamed ones: the blank third entry becomes Group3, although it
  // is only the second without a name.
  r.job.sensorGroupNames = {QStringLiteral("frontal"), QString(), QStringLiteral("  ")};
  r.thread.setCalculation(r.job);
  r.settings().CALCULATE_SensorGroupsAverage = true;
  r.settings().CALCULATE_IntervalsValueAverage = true;
  r.thread.calcFileIntervalStatistics();
  EXPECT_EQ(r.thread.sensorGroupNames, QStringList({"frontal", "Group2", "Group3"}));
}

TEST_F(CalculatorReductions, TheCellTableOfAnAnovaRunsFilesFastest) {
  r.job.calculationType = 1;
  // Two intervals in place of the three of the fixture, so that the table has 2 files * 3 groups *
  // 2 intervals = 12 entries. The files, groups and intervals then have the strides 1, 4 and 2,
  // and a mix-up of groups with intervals lands on another entry.
  r.job.intervals = {{1, 4}, {5, 12}};
  r.thread.setCalculation(r.job);
  r.settings().CALCULATE_IntervalsValueMaximum = true; // not consulted in the cell mode
  r.thread.calcFileIntervalStatistics();
  EXPECT_TRUE(
      r.logLines.contains(QStringLiteral("calculating sensor group  and interval average ...")));
  // In this mode the result goes to cellValues, with one 1 by 1 matrix for each combination of
  // file, group and interval. The size is checked fatally because the lines below index up to
  // entry 11.
  ASSERT_EQ(r.thread.cellValues->size(), 12);
  // Entry f + F * (g * V + v): file 1, group 2, interval 0 is entry 9.
  EXPECT_NEAR((*r.thread.cellValues)[9](0, 0), blocks[QStringLiteral("mean1")](2, 0), 1e-12);
  for (int f = 0; f < 2; ++f)
    for (int g = 0; g < 3; ++g)
      for (int v = 0; v < 2; ++v)
        EXPECT_NEAR((*r.thread.cellValues)[f + 2 * (g * 2 + v)](0, 0),
                    blocks[QStringLiteral("mean%1").arg(f)](g, v), 1e-12);
}

TEST_F(CalculatorReductions, IntervalsAndGroupsThatDoNotFitNameThemselvesAndTheDataSet) {
  using D = QVornaData::QVornaDef;
  // A case gives the type, groups, intervals and statistic of one job and the message it must end
  // with. Messages count from one while the groups hold zero-based rows: {2, 4} in second place is
  // reported as group 2 with sensor 5, since the data has only the rows 0 to 3.
  struct Case {
    const char* what;
    int type;
    std::vector<std::vector<int>> groups;
    std::vector<vornaData::vornaInterval> intervals;
    bool D::*statistic;
    const char* message;
  };
  // The second data set is the shorter one: 9 points.
  const Case cases[] = {
      {"count past the end",
       0,
       referenceGroups(),
       {{1, 4}, {5, 12}},
       &D::CALCULATE_IntervalsValueCount,
       "The interval Pts5-12 does not lie within the 9 points of data set 2 (s02.at.ar)."},
      {"mean past the end",
       0,
       referenceGroups(),
       {{5, 12}},
       &D::CALCULATE_IntervalsValueAverage,
       "The interval Pts5-12 does not lie within the 9 points of data set 2 (s02.at.ar)."},
      {"reversed",
       0,
       referenceGroups(),
       {{6, 3}},
       &D::CALCULATE_IntervalsValueAverage,
       "The interval Pts6-3 ends before it begins (data set 1 (s01.at.ar))."},
      {"before the first point",
       0,
       referenceGroups(),
       {{0, 3}},
       &D::CALCULATE_IntervalsValueAverage,
       "The interval Pts0-3 does not lie within the 12 points of data set 1 (s01.at.ar)."},
      {"no interval",
       0,
       referenceGroups(),
       {},
       &D::CALCULATE_IntervalsValueAverage,
       "\"calc interval values\" is ticked on the calculate dialog's \"intervals\" page, but no "
       "interval is defined: set them in the interval dock, or untick the box."},
      {"group past the sensors",
       0,
       {{0, 1}, {2, 4}},
       {{1, 4}},
       &D::CALCULATE_IntervalsValueAverage,
       "Sensor group 2 names sensor 5, but data set 1 (s01.at.ar) has 4 sensors."},
      {"empty group",
       0,
       {{0}, {}},
       {{1, 4}},
       &D::CALCULATE_IntervalsValueAverage,
       "Sensor group 2 lists no sensor."},
      {"no group",
       0,
       {},
       {{1, 4}},
       &D::CALCULATE_IntervalsValueAverage,
       "\"calc group values\" is ticked on the calculate dialog's \"sensor groups\" page, but no "
       "sensor group is defined: set them in the sensor groups dock, or untick the box."},
      {"anova cells past the sensors",
       1,
       {{7}},
       {{1, 4}},
       &D::CALCULATE_IntervalsValueAverage,
       "Sensor group 1 names sensor 8, but data set 1 (s01.at.ar) has 4 sensors."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    r.job.calculationType = c.type;
    r.job.sensorGroups = c.groups;
    r.job.intervals = c.intervals;
    // The names in the messages come from here: the position in the list gives the number of the
    // data set, and the path is cut down to its file name, so /data/s02.at.ar appears as data set
    // 2 (s02.at.ar).
    r.job.batchFiles = {QStringLiteral("/data/s01.at.ar"), QStringLiteral("/data/s02.at.ar")};
    r.thread.setCalculation(r.job);
    // cols() includes both ends, so 0 to 8 gives nine points. An interval up to 12 then fits the
    // first data set and fails only on the second, which proves that the check covers more than
    // the first one.
    const arma::Mat<double> shorter = blocks[QStringLiteral("file1")].cols(0, 8);
    (*r.thread.fileMatrices)[1] = shorter;
    r.settings().CALCULATE_SensorGroupsAverage = true;
    r.settings().*c.statistic = true;
    try {
      r.thread.calcFileIntervalStatistics();
      // Reached only if the reduction did not throw. gtest records the failure and goes on, so the
      // checks after the catch still report what was changed.
      ADD_FAILURE() << "reduced";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()),
                QString::fromUtf8(c.message) + QStringLiteral(" Nothing was exported."));
    }
    // Checked before any data set changed.
    EXPECT_TRUE(arma::approx_equal((*r.thread.fileMatrices)[0], blocks[QStringLiteral("file0")],
                                   "absdiff", 0.0));
    EXPECT_TRUE(arma::approx_equal((*r.thread.fileMatrices)[1], shorter, "absdiff", 0.0));
    EXPECT_TRUE(r.thread.cellValues->isEmpty());
    // The log line of a statistic is written when its reduction begins. None may be there, because
    // a refused job must stop before that point.
    EXPECT_TRUE(r.logLines.filter(QStringLiteral("calculating")).isEmpty());
  }
}

TEST(CalculatorExport, AnIntervalPastTheDataEndsTheJobWithoutAFile) {
  CalculatorRun r;
  const QString path = scratchPath("pastend.txt");
  // A file left over from an earlier run of the tests would make the check for its absence at the
  // end fail, or hide what this run did.
  QFile::remove(path);
  QVornaData::QVornaDef& d = r.settings();
  d.CALCULATE_DataInERPERFOpenedDataSets = true;
  // With the groups off, the job needs no sensor group, and the interval is the only thing that
  // can be refused.
  d.CALCULATE_CalcGroups = false;
  d.CALCULATE_CalcIntervals = true;
  d.CALCULATE_IntervalsValueCount = true;
  d.CALCULATE_DataOutSelectedValuesSaveToText = true;
  d.CALCULATE_DataOutSelectedValuesTextFile = path;
  auto* set = new vornaData::vornaDataSet();
  set->avgMat = arma::Mat<double>(2, 10, arma::fill::ones);
  set->fileName = vornaIo::vornaString("s01.at.ar");
  r.doc.dataSets.append(set);
  // The first interval fits the 10 points and the second starts inside them but ends outside. The
  // whole job is refused, so the valid interval is not exported on its own either.
  r.job.intervals = {{1, 5}, {8, 20}};
  r.run();
  EXPECT_EQ(r.errors, QStringList{QStringLiteral("The interval Pts8-20 does not lie within the 10 "
                                                 "points of data set 1 (s01.at.ar). Nothing was "
                                                 "exported.")});
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_FALSE(r.logLines.contains(QStringLiteral("done.")));
}

TEST(CalculatorExport, TheChooserTakesOneOutput) {
  using E = QVornaCalculatorThread::ValueExport;
  // The function in set switches on the outputs for a fresh run, and expected is the one that must
  // be chosen. Where several are ticked the order of precedence decides, with the text file before
  // the overwritten files.
  struct Case {
    const char* what;
    int type;
    std::function<void(QVornaData::QVornaDef&)> set;
    E expected;
  };
  // Ticks every kind of output at once, so a case can then clear single flags and show which
  // output comes next. With all of them on, type 0 gives the text file; with the text flag cleared
  // it gives the overwritten files.
  const auto all = [](QVornaData::QVornaDef& d) {
    d.CALCULATE_DataOutSelectedValuesSaveToText = true;
    d.CALCULATE_DataOutSingleFileOperationsOverwriteFiles = true;
    d.CALCULATE_DataOutSingleFileOperationRenamedCopies = true;
    d.CALCULATE_DataOutSingleFileOperationSaveToDifferentFolder = true;
    d.CALCULATE_DataOutSelectedValuesSaveToFactorialDesign = true;
  };
  const Case cases[] = {
      {"cluster level", 3, all, E::None},
      {"all sensors and points", 0,
       [&](QVornaData::QVornaDef& d) {
         all(d);
         d.FACTORIALDESIGN_AllSensorsAndTimePointsStatus = true;
       },
       E::None},
      {"text first", 0, all, E::TextFile},
      {"overwrite next", 0,
       [&](QVornaData::QVornaDef& d) {
         all(d);
         d.CALCULATE_DataOutSelectedValuesSaveToText = false;
       },
       E::OverwrittenFiles},
      {"design last", 4,
       [](QVornaData::QVornaDef& d) {
         d.CALCULATE_DataOutSelectedValuesSaveToFactorialDesign = true;
       },
       E::FactorialDesign},
      {"anova passes the single-file outputs by", 1,
       [&](QVornaData::QVornaDef& d) {
         all(d);
         d.CALCULATE_DataOutSelectedValuesSaveToText = false;
         d.CALCULATE_DataOutSelectedValuesSaveToFactorialDesign = false;
       },
       E::None},
      {"nothing", 0, [](QVornaData::QVornaDef&) {}, E::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalculatorRun r;
    r.job.calculationType = c.type;
    c.set(r.settings());
    r.thread.setCalculation(r.job);
    // The choice is asked for on its own first, then exportValues is called to show how the same
    // choice acts. The outputs that need no path must pass without an exception even though this
    // run holds no data.
    EXPECT_EQ(r.thread.chosenValueExport(), c.expected);
    // A text or design file without a path ends the job; the others have nothing to write.
    if (c.expected == E::TextFile || c.expected == E::FactorialDesign)
      EXPECT_THROW(r.thread.exportValues(), std::runtime_error);
    else
      r.thread.exportValues();
  }
  // An ANOVA job leaves the single-file settings as they were.
  CalculatorRun r;
  r.job.calculationType = 1;
  all(r.settings());
  // Without the text and design flags only the three single-file flags remain ticked, and type 1
  // does not use them. The export has nothing to do and must not clear them in the shared
  // settings.
  r.settings().CALCULATE_DataOutSelectedValuesSaveToText = false;
  r.settings().CALCULATE_DataOutSelectedValuesSaveToFactorialDesign = false;
  r.thread.setCalculation(r.job);
  r.thread.exportValues();
  EXPECT_TRUE(r.settings().CALCULATE_DataOutSingleFileOperationsOverwriteFiles);
  EXPECT_TRUE(r.settings().CALCULATE_DataOutSingleFileOperationRenamedCopies);
  EXPECT_TRUE(r.settings().CALCULATE_DataOutSingleFileOperationSaveToDifferentFolder);
}

// A job of the dialog carries the output its data-out page showed: that output, where the job's
// type writes it. Only a value export saves the data sets again; the study's stale design flag
// and data-out settings do not decide.
TEST(CalculatorExport, TheDialogsChoiceDecidesWhereTheTypeWritesIt) {
  using E = QVornaCalculatorThread::ValueExport;
  // An empty shown means that the job did not come with a choice from the dialog, so the settings
  // decide. A shown None is a choice as well and gives no export, which is why the two are kept
  // apart by the optional.
  struct Case {
    int type;
    std::optional<E> shown;
    E expected;
  };
  const Case cases[] = {
      {0, E::OverwrittenFiles, E::OverwrittenFiles},
      {0, E::TextFile, E::TextFile},
      {0, E::None, E::None},
      {4, E::OverwrittenFiles, E::None},
      {5, E::RenamedCopies, E::None},
      {9, E::DifferentFolder, E::None},
      {2, E::FactorialDesign, E::FactorialDesign},
      {2, E::OverwrittenFiles, E::None},
      // The t-tests keep their values in memory for the statistics thread: no file at all.
      {7, E::OverwrittenFiles, E::None},
      {8, E::TextFile, E::None},
      {3, E::TextFile, E::None},
      // Without the dialog's choice the statistics take the selected values only.
      {2, std::nullopt, E::FactorialDesign},
      {1, std::nullopt, E::FactorialDesign},
      {8, std::nullopt, E::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "type " << c.type << " shown " << (c.shown ? static_cast<int>(*c.shown) : -1));
    CalculatorRun r;
    QVornaData::QVornaDef& d = r.settings();
    // The settings disagree with most of the shown outputs: type 0 with TextFile must give the
    // text file although its flag is off here. The last three cases have no shown output and show
    // what the ticked design flag does for their types.
    d.CALCULATE_DataOutSelectedValuesSaveToText = false;
    d.CALCULATE_DataOutSingleFileOperationsOverwriteFiles = true;
    d.CALCULATE_DataOutSelectedValuesSaveToFactorialDesign = true;
    // Never written by the dialog: what the study file held.
    d.FACTORIALDESIGN_AllSensorsAndTimePointsStatus = c.shown.has_value();
    r.job.calculationType = c.type;
    r.job.output = c.shown;
    r.thread.setCalculation(r.job);
    EXPECT_EQ(r.thread.chosenValueExport(), c.expected);
  }
}

TEST(CalculatorExport, FileValuesTableRowByRow) {
  CalculatorRun r;
  const QString path = scratchPath("formb.txt");
  r.settings().CALCULATE_DataOutSelectedValuesSaveToText = true;
  r.settings().CALCULATE_DataOutSelectedValuesTextFile = path;
  // The names a group and interval reduction gave.
  r.settings().CALCULATE_CalcGroups = true;
  r.settings().CALCULATE_CalcIntervals = true;
  r.job.batchFiles = {QStringLiteral("/data/s01.at.ar")};
  r.thread.setCalculation(r.job);
  *r.thread.fileMatrices = {arma::Mat<double>{{0.1234567, 2.0, -1.5}, {1234567.0, 0.0, 1e-7}}};
  r.thread.sensorGroupNames = {QStringLiteral("Group1"), QStringLiteral("Group2")};
  r.thread.intervalNames = {QStringLiteral("Pts1-2"), QStringLiteral("Pts3-4"),
                            QStringLiteral("Pts5-6")};
  r.thread.exportValues();
  // One row for each value, with the intervals running inside the groups: 2 groups by 3 intervals
  // give 6 rows. This form keeps all seven digits of 0.1234567 and 1234567, where the database
  // form further down rounds to six.
  EXPECT_EQ(readText(path), QStringLiteral("file\tsensorgroup\tinterval\tdata\n"
                                           "s01.at.ar\tGroup1\tPts1-2\t0.1234567\n"
                                           "s01.at.ar\tGroup1\tPts3-4\t2\n"
                                           "s01.at.ar\tGroup1\tPts5-6\t-1.5\n"
                                           "s01.at.ar\tGroup2\tPts1-2\t1234567\n"
                                           "s01.at.ar\tGroup2\tPts3-4\t0\n"
                                           "s01.at.ar\tGroup2\tPts5-6\t1e-07\n"));
  EXPECT_TRUE(r.logLines.contains(QStringLiteral("saving results in textfile:")));
  EXPECT_EQ(r.milestones(),
            (QStringList{QStringLiteral("progress"), QStringLiteral("textFileWritten")}));
}

TEST(CalculatorExport, DatabaseValuesTableCountsRepeatsPerSession) {
  CalculatorRun r;
  const QString path = scratchPath("forma.txt");
  QVornaData::QVornaDef& d = r.settings();
  d.CALCULATE_DataInDatabaseDataInDataBase = true;
  d.CALCULATE_CalcIntervals = true;
  d.CALCULATE_IntervalsSourceMarkerTag.clear();
  d.CALCULATE_DataOutSelectedValuesSaveToText = true;
  d.CALCULATE_DataOutSelectedValuesTextFile = path;
  r.thread.setCalculation(r.job);
  // Subjects, sessions, session files and timing sets are parallel lists: entry 0 of all four
  // describes one session, so they must have the same length and order.
  r.thread.subjects = {QStringLiteral("1"), QStringLiteral("2")};
  r.thread.sessions = {QStringLiteral("3"), QStringLiteral("1")};
  r.thread.sessionFiles = {QStringLiteral("a"), QStringLiteral("b")};
  // Builds a segment with one value object for each number, all with the same signal, channel and
  // parameter. An empty list gives a segment that has a condition code but no rows to export.
  const auto segment = [](int condition, std::vector<double> values) {
    vornaData::vornaNamedIntervalF s;
    s.conditionCode = condition;
    for (double v : values)
      s.values.push_back(new vornaData::vornaIntervalValue("ECG_IBI", "ECG", "avg", v));
    return s;
  };
  vornaFileTypes::vornaTimingSet first;
  // The segment of condition 7 has no values and so gives no row, but it still uses up a number:
  // the segment after it is exported as SegmentNr 3. Since the tag was cleared, the set named
  // default is exported and the one named other is left out.
  first.conditions["default"] = {segment(4, {0.1234567, 1234567.0, 2.0}), segment(7, {}),
                                 segment(4, {1.0, 2.0, 3.0})};
  first.conditions["other"] = {segment(9, {5.0})};
  vornaFileTypes::vornaTimingSet second;
  second.conditions["default"] = {segment(4, {-0.5})};
  r.thread.timingSets = {first, second};
  r.thread.exportValues();
  // Each arg() fills the lowest marker still open, so the calls below go in the order subject,
  // session, segment, condition, repeat and value. The channel, parameter and signal name are
  // fixed text.
  const QString row = QStringLiteral("%1\t%2\t%3\t%4\t%5\tECG\tavg\tECG_IBI\t%6\n");
  QString expected = QStringLiteral("Subject\tSession\tSegmentNr\tCondition\tConditionRepeat\t"
                                    "SourceChannel\tParameter\tSignalName\tData\n");
  expected += row.arg(1).arg(3).arg(1).arg(4).arg(1).arg(QStringLiteral("0.123457"));
  expected += row.arg(1).arg(3).arg(1).arg(4).arg(2).arg(QStringLiteral("1.23457e+06"));
  expected += row.arg(1).arg(3).arg(1).arg(4).arg(3).arg(QStringLiteral("2"));
  // ConditionRepeat counts exported values of a condition and not segments. Condition 4 reached 3
  // in the first segment, so the third segment goes on with 4, 5 and 6. The second session starts
  // again at 1.
  expected += row.arg(1).arg(3).arg(3).arg(4).arg(4).arg(QStringLiteral("1"));
  expected += row.arg(1).arg(3).arg(3).arg(4).arg(5).arg(QStringLiteral("2"));
  expected += row.arg(1).arg(3).arg(3).arg(4).arg(6).arg(QStringLiteral("3"));
  expected += row.arg(2).arg(1).arg(1).arg(4).arg(1).arg(QStringLiteral("-0.5"));
  EXPECT_EQ(readText(path), expected);

  // Without intervals every sample goes out; with no rows at all nothing is written, and the
  // table of the run before stays as it was.
  d.CALCULATE_CalcIntervals = false;
  // Clears the events of the successful export, so that the empty list of milestones at the end
  // shows that the failed one announced no file.
  r.events.clear();
  EXPECT_THROW(r.thread.exportValues(), std::runtime_error);
  EXPECT_EQ(readText(path), expected);
  EXPECT_TRUE(r.milestones().isEmpty());
}

// Sets exactly the given measurement flags of the three modalities.
void selectMeasurements(QVornaData::QVornaDef& d,
                        std::initializer_list<bool QVornaData::QVornaDef::*> chosen) {
  using D = QVornaData::QVornaDef;
  // All listed flags are cleared before the chosen ones are set. The defaults of the settings can
  // then add no rows to an expected table, and the order matters because the chosen flags are in
  // this list too.
  for (bool D::*flag : {&D::CALCULATE_DataInValuesEcgIBI_Status,
                        &D::CALCULATE_DataInValuesEcgHR_Status,
                        &D::CALCULATE_DataInValuesEcgTWA_Status,
                        &D::CALCULATE_DataInValuesEcgPQ_Status,
                        &D::CALCULATE_DataInValuesEcgQT_Status,
                        &D::CALCULATE_DataInValuesEcgQTC_BAZETT_Status,
                        &D::CALCULATE_DataInValuesEcgRWA_Status,
                        &D::CALCULATE_DataInValuesEcgPONSETTIME_Status,
                        &D::CALCULATE_DataInValuesEcgQONSETTIME_Status,
                        &D::CALCULATE_DataInValuesEcgRMAXTIME_Status,
                        &D::CALCULATE_DataInValuesEcgSMINTIME_Status,
                        &D::CALCULATE_DataInValuesEcgTMAXTIME_Status,
                        &D::CALCULATE_DataInValuesEcgTOFFTIME_Status,
                        &D::CALCULATE_DataInValuesEcgBASELEVEL_Status,
                        &D::CALCULATE_DataInValuesEdaSCL_R_Status,
                        &D::CALCULATE_DataInValuesEdaSCL_E_Status,
                        &D::CALCULATE_DataInValuesEdaSCL_EF_Status,
                        &D::CALCULATE_DataInValuesEdaTON_Status,
                        &D::CALCULATE_DataInValuesEdaPHAS_Status,
                        &D::CALCULATE_DataInValuesStartleAMPLITUDE_Status,
                        &D::CALCULATE_DataInValuesStartleAMPLITUDE_NORM_Status,
                        &D::CALCULATE_DataInValuesStartleLATENCY_Status,
                        &D::CALCULATE_DataInValuesStartleONSETLATENCY_Status,
                        &D::CALCULATE_DataInValuesStartleBASELINEAMPLITUDE_Status,
                        &D::CALCULATE_DataInValuesStartleCONDITION_Status})
    d.*flag = false;
  for (bool D::*flag : chosen)
    d.*flag = true;
}

TEST(CalculatorExport, WithoutIntervalsEveryDatabaseSampleIsExported) {
  CalculatorRun r;
  const QString path = scratchPath("samples.txt");
  QVornaData::QVornaDef& d = r.settings();
  d.CALCULATE_DataInDatabaseDataInDataBase = true;
  d.CALCULATE_CalcIntervals = false;
  d.CALCULATE_DataInValuesEcgStatus = true;
  d.CALCULATE_DataInValuesEdaStatus = true;
  // The status of a modality is separate from the flags of its measurements. Startle is off as a
  // whole, and this test supplies no startle records.
  d.CALCULATE_DataInValuesStartleStatus = false;
  selectMeasurements(d, {&QVornaData::QVornaDef::CALCULATE_DataInValuesEcgIBI_Status,
                         &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgHR_Status,
                         &QVornaData::QVornaDef::CALCULATE_DataInValuesEdaSCL_EF_Status});
  d.CALCULATE_DataOutSelectedValuesSaveToText = true;
  d.CALCULATE_DataOutSelectedValuesTextFile = path;
  r.thread.setCalculation(r.job);
  r.thread.subjects = {QStringLiteral("7"), QStringLiteral("9")};
  r.thread.sessions = {QStringLiteral("1"), QStringLiteral("2")};
  r.thread.sessionFiles = {QStringLiteral("a.bdf"), QStringLiteral("b.bdf")};
  // The vectors of a record run parallel to time: entry 1 is the sample at 11.5 with a missing
  // interval and a rate of 73.498. The missing value is not skipped but exported as nan, so a
  // sample keeps a row for each selected signal.
  EcgSessionRecord ecg;
  ecg.sourceChannel = QStringLiteral("ECG1");
  ecg.time = {10.0, 11.5};
  ecg.ibi = {897.77, std::numeric_limits<double>::quiet_NaN()};
  ecg.hr = {66.832, 73.498};
  ecg.qt = {1.0, 2.0}; // not selected
  EdaSessionRecord eda;
  eda.sourceChannel = QStringLiteral("EDA1");
  eda.time = {10.25};
  eda.sclEF = {2.097};
  // The second session has no rows: its records are empty.
  r.thread.ecgRecords = {ecg, EcgSessionRecord()};
  r.thread.edaRecords = {eda, EdaSessionRecord()};
  r.thread.exportValues();
  // Rows go session by session, then ECG before EDA, then sample by sample with the signals
  // inside. SampleNr starts again at 1 for the EDA record. The empty second session adds nothing,
  // and it is no error as long as another session has rows.
  EXPECT_EQ(readText(path),
            QStringLiteral("Subject\tSession\tSampleNr\tTime\tSourceChannel\tSignalName\tData\n"
                           "7\t1\t1\t10.0000\tECG1\tECG_IBI\t897.77\n"
                           "7\t1\t1\t10.0000\tECG1\tECG_HR\t66.832\n"
                           "7\t1\t2\t11.5000\tECG1\tECG_IBI\tnan\n"
                           "7\t1\t2\t11.5000\tECG1\tECG_HR\t73.498\n"
                           "7\t1\t1\t10.2500\tEDA1\tEDA_SCL_EF\t2.097\n"));
  EXPECT_TRUE(r.logLines.contains(QStringLiteral("saving results in textfile:")));
  EXPECT_EQ(r.milestones(), QStringList{QStringLiteral("textFileWritten")});
}

TEST(CalculatorExport, EvokedSamplesAreNamedByTheirSensorAndPoint) {
  CalculatorRun r;
  const QString path = scratchPath("evokedsamples.txt");
  r.settings().CALCULATE_CalcGroups = false;
  r.settings().CALCULATE_CalcIntervals = false;
  r.settings().CALCULATE_DataOutSelectedValuesSaveToText = true;
  r.settings().CALCULATE_DataOutSelectedValuesTextFile = path;
  // Names belong to the matrix rows by position: row 0 is Fz and row 1 is Cz. Columns have no
  // names and are numbered from one, as Pt1 and Pt2.
  r.doc.sensorConfig.SensorNames = {vornaIo::vornaString("Fz"), vornaIo::vornaString("Cz")};
  r.job.batchFiles = {QStringLiteral("/data/s01.at.ar")};
  r.thread.setCalculation(r.job);
  // Names of an earlier job's reduction name nothing here.
  r.thread.sensorGroupNames = {QStringLiteral("Group1")};
  // These lists have fewer or just as many entries as the matrix has rows and columns, so using
  // them by mistake would give wrong names rather than none. With both reductions off they must be
  // ignored.
  r.thread.intervalNames = {QStringLiteral("Pts1-2"), QStringLiteral("Pts3-4")};
  *r.thread.fileMatrices = {arma::Mat<double>{{1.0, 2.0}, {3.0, 4.0}}};
  r.thread.exportValues();
  EXPECT_EQ(readText(path), QStringLiteral("file\tsensorgroup\tinterval\tdata\n"
                                           "s01.at.ar\tFz\tPt1\t1\n"
                                           "s01.at.ar\tFz\tPt2\t2\n"
                                           "s01.at.ar\tCz\tPt1\t3\n"
                                           "s01.at.ar\tCz\tPt2\t4\n"));
}

TEST(CalculatorExport, NothingToExportWritesNoFileAndIsNoSuccess) {
  struct Case {
    const char* what;
    std::function<void(CalculatorRun&)> set;
    const char* reason;
  };
  // Sets up one session whose ECG record exists but is empty, with one measurement selected. The
  // selection is therefore valid, and only the lack of rows can be the reason for the refusal.
  const auto database = [](CalculatorRun& r) {
    QVornaData::QVornaDef& d = r.settings();
    d.CALCULATE_DataInDatabaseDataInDataBase = true;
    d.CALCULATE_DataInValuesEcgStatus = true;
    d.CALCULATE_DataInValuesEdaStatus = false;
    d.CALCULATE_DataInValuesStartleStatus = false;
    selectMeasurements(d, {&QVornaData::QVornaDef::CALCULATE_DataInValuesEcgIBI_Status});
    r.thread.setCalculation(r.job);
    r.thread.subjects = {QStringLiteral("7")};
    r.thread.sessions = {QStringLiteral("1")};
    r.thread.sessionFiles = {QStringLiteral("a.bdf")};
    r.thread.ecgRecords = {EcgSessionRecord()};
  };
  // The reason differs by source: intervals name their tag, samples name the selected parameters,
  // and evoked data names the data sets. The first case holds a segment under the tag cond, but
  // one without values, so finding the tag alone is not enough.
  const Case cases[] = {
      {"database intervals without values",
       [database](CalculatorRun& r) {
         r.settings().CALCULATE_CalcIntervals = true;
         r.settings().CALCULATE_IntervalsSourceMarkerTag = QStringLiteral("cond");
         database(r);
         vornaFileTypes::vornaTimingSet set;
         set.conditions["cond"] = {vornaData::vornaNamedIntervalF()};
         r.thread.timingSets = {set};
       },
       "no session has intervals of the tag \"cond\" with values of the selected parameters"},
      {"database samples without rows",
       [database](CalculatorRun& r) {
         r.settings().CALCULATE_CalcIntervals = false;
         database(r);
       },
       "no session has rows of the selected parameters"},
      {"evoked data without data sets", [](CalculatorRun& r) { r.thread.setCalculation(r.job); },
       "no data set holds values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CalculatorRun r;
    const QString path = scratchPath("nothing.txt");
    QFile::remove(path);
    r.settings().CALCULATE_DataOutSelectedValuesSaveToText = true;
    r.settings().CALCULATE_DataOutSelectedValuesTextFile = path;
    c.set(r);
    try {
      r.thread.exportValues();
      ADD_FAILURE() << "exported";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(QString::fromUtf8(e.what()),
                QStringLiteral("Nothing to export: %1. The results file %2 was not written.")
                    .arg(QString::fromUtf8(c.reason), path));
    }
    // The lack of rows has to be noticed before the file is created, otherwise an empty file would
    // remain here.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(r.milestones().isEmpty());
  }
  // A whole job: the reason as its error, no "done.".
  CalculatorRun r;
  const QString path = scratchPath("nothing-run.txt");
  r.settings().CALCULATE_DataOutSelectedValuesSaveToText = true;
  r.settings().CALCULATE_DataOutSelectedValuesTextFile = path;
  r.run();
  ASSERT_EQ(r.errors.size(), 1);
  // Only the beginning is compared, since the message goes on with the path of the results file.
  EXPECT_TRUE(r.errors[0].startsWith(QStringLiteral("Nothing to export: no data set holds values")))
      << r.errors[0].toStdString();
  EXPECT_FALSE(r.logLines.contains(QStringLiteral("done.")));
  EXPECT_FALSE(QFile::exists(path));
}

TEST(CalculatorExport, AMissingFolderOrAnUnsetPathGivesTheRedBlockAndNoFile) {
  for (const QString& path :
       {scratchPath("x") + QStringLiteral("/no/such/folder/out.txt"), QStringLiteral("INVALID")}) {
    SCOPED_TRACE(path.toStdString());
    expectRedBlock(path);
  }
  // The word INVALID marks a path that was not set. If it were used as a file name, the file would
  // appear in the current folder, which is where this relative name looks.
  EXPECT_FALSE(QFile::exists(QStringLiteral("INVALID")));
}

void expectRedBlock(const QString& path) {
  CalculatorRun r;
  r.settings().CALCULATE_DataOutSelectedValuesSaveToText = true;
  r.settings().CALCULATE_DataOutSelectedValuesTextFile = path;
  // The run has no values to export either, just like the whole job of the test before, yet the
  // path is what gets reported. The path is therefore looked at before the values.
  r.run();
  const QString separator = QStringLiteral(
      "<span style=\"color:#ff0000\">################################################</span>");
  const qsizetype at = r.logLines.indexOf(separator);
  // The block is a separator, two lines of text and a separator again, and indexOf finds the
  // first. With -1 the checks below would compare the wrong lines, so the helper ends here.
  // value() gives an empty string past the end of a log that is too short.
  ASSERT_GE(at, 0);
  EXPECT_EQ(
      r.logLines.value(at + 1),
      QStringLiteral(
          "<span style=\"color:#ff0000\">## Resultfile  cannot be opened for writing!</span>"));
  EXPECT_EQ(r.logLines.value(at + 2),
            QStringLiteral(
                "<span style=\"color:#ff0000\">## Check path existence and permissions.</span>"));
  EXPECT_EQ(r.logLines.value(at + 3), separator);
  // Every line is an entry of the log file of its own: it closes what it opens.
  for (const QString& line : r.logLines)
    EXPECT_EQ(vornaTest::htmlNestingFault(line), QString()) << line.toStdString();
  EXPECT_EQ(r.count(QStringLiteral("textFileWritten")), 0);
  // Nothing written is no success: the job ends with an error that names the file or its lack.
  EXPECT_FALSE(r.logLines.contains(QStringLiteral("done.")));
  ASSERT_EQ(r.errors.size(), 1);
  // invalidToEmpty turns the marker for an unset path into an empty string. That decides which
  // message is expected: the one about a results file that is not set, or one that contains the
  // path.
  const QString set = invalidToEmpty(path);
  EXPECT_TRUE(set.isEmpty() ? r.errors[0].startsWith(QLatin1String("No results text file is set"))
                            : r.errors[0].contains(path))
      << r.errors[0].toStdString();
}

} // namespace calculatorvaluestest
