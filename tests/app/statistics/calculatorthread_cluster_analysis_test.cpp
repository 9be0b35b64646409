// The cluster-level analysis on statistics trees made in scratch folders: the set-up's messages,
// thresholds from degrees of freedom or a p-file, the permutation distribution, the surviving
// clusters' files, groups and summed matrix, the report and its log file, pause-point stop.
#include "calculatorrun.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornachannelgrouper.h"
#include "formats/drimsaverage.h"
#include "lcg64.h"
#include "statistics/qvornacalculatorthread_cluster.h"
#include "vornamainwindowtest.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

// Named: the unity build joins this file with the other tests of the folder.
namespace clusteranalysistest {

namespace fs = std::filesystem;
using QVornaDataProcessing::QVornaCalculatorThread;

void writeMap(const fs::path& path, const arma::mat& values, int effectDf, int errorDf,
              float rate = 250.0f, int trigger = 26) {
  fs::create_directories(path.parent_path());
  const vornaIo::vornaString failure = vornaFileTypes::SaveDrimsAvgFile(
      vornaIo::vornaString(path.string()), values, static_cast<int>(values.n_rows),
      static_cast<int>(values.n_cols), arma::vec(values.n_rows, arma::fill::ones), arma::mat(),
      rate, {}, {}, 1, 0, trigger, effectDf == 0 ? 12 : 11, effectDf, errorDf, 0, {});
  ASSERT_TRUE(failure.toQString().isEmpty()) << failure.toQString().toStdString();
}

// A statistics tree: <root>/STATS/<name> and <root>/STATS-0001 ... with the same name, 100 points
// at 250 Hz with time 0 at column 25 (the trigger point 26, counted from 1 as the navigator and
// the averages' headers count it), and a document whose sensors match.
struct ClusterTree {
  explicit ClusterTree(const std::string& folder, int sensors = 16, int points = 100,
                       double rate = 250.0, int trigger = 26)
      : nSensors(sensors), nPoints(points), triggerPoint(trigger) {
    root = vornaTest::scratchDir() / "cluster" / folder;
    fs::remove_all(root);
    fs::create_directories(root / "STATS");
    arma::mat cart(nSensors, 3);
    for (int s = 0; s < nSensors; ++s) { // a 4-wide grid, 2 cm apart
      cart(s, 0) = ((s % 4) - 1.5) * 0.02;
      cart(s, 1) = ((s / 4) - 1.5) * 0.02;
      cart(s, 2) = 0.05;
    }
    setPositions(cart);
    auto* data = new vornaData::vornaDataSet();
    data->sampleRate = rate;
    data->pointCount = points;
    auto* trace = new vornaData::vornaDataTrace();
    trace->SampleRate = rate;
    trace->NumberOfSamples = points;
    data->dataTraces.push_back(trace);
    run.doc.dataSets.append(data);
    CalculationJob& j = run.job;
    j.calculationType = 3;
    j.minLag = 1;
    j.minNeighbours = 4;
    j.alpha1 = 0.05;
    j.alpha2 = 0.05;
    j.maxDistNeighbours = 0.025;
    j.roiMaxPolarAngle = 180.0;
    j.clusterFile = stats().c_str();
  }
  void setPositions(const arma::mat& cart) {
    run.doc.sensorConfig.SensorPosCart = cart;
    arma::mat spher(cart.n_rows, 3, arma::fill::zeros);
    for (arma::uword s = 0; s < cart.n_rows; ++s)
      spher(s, 0) = std::atan2(std::hypot(cart(s, 0), cart(s, 1)), cart(s, 2));
    run.doc.sensorConfig.SensorPosSpher = spher;
  }
  fs::path stats() const { return root / "STATS" / name; }
  fs::path permutation(int k) const {
    return root / QStringLiteral("STATS-%1").arg(k, 4, 10, QChar('0')).toStdString() / name;
  }
  arma::mat background() const { return arma::mat(nSensors, nPoints, arma::fill::ones); }

  // Runs the analysis on the test's thread, the GUI answered by the responder.
  int analyse() {
    run.thread.setCalculation(run.job);
    if (run.responder) { // one responder per thread: its connection stays
      CalculationJob bound = run.job;
      bindCalculationTaskChannel(bound, run.channel);
      bound.calculationStopMutex = &run.channel.stopMutex;
      run.thread.setCalculation(bound);
    } else {
      run.responder = std::make_unique<vornaTest::TaskResponder>(run.thread, run.channel);
      // The file dialog answers with fileReply (empty: cancelled).
      run.responder->on("GetOpenFileName", [this] { run.channel.taskText = fileReply; });
    }
    run.thread.clusterTriggerPoint = triggerPoint;
    run.thread.clusterWorkers = workers;
    message.clear();
    stopped = false;
    return run.thread.runClusterLevelAnalysis(&message, &stopped);
  }
  QStringList log() {
    QMutexLocker lock(&run.logMutex);
    return run.logLines;
  }

  int nSensors;
  int nPoints;
  int triggerPoint;
  fs::path root;
  std::string name = "cond-F.at.ar";
  vornaTest::CalculatorRun run;
  int workers = 2;
  QString fileReply;
  QString message;
  bool stopped = false;
};

// Two observed F clusters: A (sensors 0 and 1, points 20-29, F 10: 20 points, mass 200) and B
// (sensor 15, points 40-69, F 4.5: more points, mass 135). Twenty permutations: of twenty the
// 95 % point is the largest mass, 192, which the last sets with a 24-point cluster (points 0-23)
// beside a 40-point one of less mass (180, points 60-99). Only A exceeds it: no permutation
// reaches A, so only the observed run does (p 1 / 21); B is reached by eleven permutations and
// the observed run (p 12 / 21).
void writeTwoClusterTree(ClusterTree& t) {
  arma::mat observed = t.background();
  observed.submat(0, 20, 1, 29).fill(10.0);
  observed.submat(15, 40, 15, 69).fill(4.5);
  writeMap(t.stats(), observed, 1, 19);
  for (int k = 1; k <= 20; ++k) {
    arma::mat m = t.background();
    if (k < 20) {
      const int length = k <= 9 ? k : 20;
      m.submat(5, 10, 5, 10 + length - 1).fill(8.0);
    } else {
      m.submat(5, 0, 5, 23).fill(8.0);
      m.submat(10, 60, 10, 99).fill(4.5);
    }
    writeMap(t.permutation(k), m, 1, 19);
  }
}

const char* const kTwoClusterReport = "Report: \n"
                                      "Critical cluster mass: 192\n"
                                      "Found 1 cluster level significant cluster(s):\n"
                                      "Cluster#: 1\n"
                                      "Mass: 200.0; p: 0.047619\n"
                                      "Interval in points: 20 - 30\n"
                                      "Interval in ms:     -20 - 20\n"
                                      "Found 2 cluster(s) of sensor level significant points:\n"
                                      "Mass 0: 200.0; p: 0.047619\n"
                                      "Mass 1: 135.0; p: 0.571429\n"
                                      "------------------------------------------------------\n"
                                      "Settings:\n"
                                      "SigCrit1p:       0.050000\n"
                                      "SigCrit1F:       4.380\n"
                                      "SigCrit2p:       0.050000\n"
                                      "SigCritMass:     192.0\n"
                                      "Effect Df:       1\n"
                                      "Error  Df:       19\n"
                                      "MinPoint:        0\n"
                                      "MaxPoint:        99\n"
                                      "MinPointMs:      -100\n"
                                      "MaxPointMs:      296\n"
                                      "NLag:            1\n"
                                      "NNeighbors:      4\n"
                                      "MaxDistNeighbor: 0.025\n"
                                      "MaxPolarAngle:   180\n"
                                      "Runs:            21 runs: the observed data and 20 "
                                      "permutations\n"
                                      "No left-right sym.\n"
                                      "No back-front sym.\n"
                                      "Use front and back sensors.\n"
                                      "Use left and right sensors.\n"
                                      "Number of analyzed sensors: 16\n"
                                      "------------------------------------------------------\n";

const QString kFolder = QStringLiteral("Cm-cond-F.at.ar-PS95-PC95-T-100-296");
const QString kSuffix = QStringLiteral("Np20Nl1Nn4Md0.025Mp180");

TEST(ClusterAnalysis, SurvivorsByMassWithFilesGroupsAndReport) {
  for (int workers : {1, 8}) {
    ClusterTree t("two" + std::to_string(workers));
    t.workers = workers;
    writeTwoClusterTree(t);
    ASSERT_EQ(t.analyse(), 1) << t.message.toStdString();
    EXPECT_FALSE(t.stopped);
    const QDir folder(QString::fromStdString((t.root / "STATS").string()) + "/" + kFolder);
    const QString at0 = kFolder + "-" + kSuffix + "Lr0Fb0LRs0FBs0Nc16.at0";
    EXPECT_TRUE(folder.exists(at0));
    const QString sig = "SigCm-cond-F-PS95-PC95-T-100-296-" + kSuffix + "LR0Fb0LRs0FBs0Nc16.at";
    EXPECT_TRUE(folder.exists(sig + "0"));
    EXPECT_FALSE(folder.exists(sig + "1")); // B has more points but too little mass
    const QString logFile = folder.filePath(kFolder + "-" + kSuffix + "Lr0Fb0LRs0FBs0Nc16.log");
    EXPECT_EQ(vornaTest::readBytes(logFile.toStdString()), std::string(kTwoClusterReport));

    const QStringList log = t.log();
    EXPECT_TRUE(log.contains("==> 1 cluster(s) survived!"));
    // The observed run counts first, on top of the twenty permutation files.
    EXPECT_TRUE(log.contains(
        "The largest cluster mass of each of 21 runs: the observed data and 20 permutations"));
    QStringList progress;
    for (const QString& line : log)
      if (line.startsWith("Runs read: "))
        progress << line.section(';', 0, 0).mid(11);
    EXPECT_EQ(progress, QStringList({"2 of 21", "4 of 21", "7 of 21", "9 of 21", "12 of 21",
                                     "14 of 21", "16 of 21", "19 of 21", "21 of 21"}));
    EXPECT_TRUE(log.contains("Runs read: 21 of 21; p of the largest cluster: 0.047619"));

    // The first-level file holds both clusters at the full size.
    bool error = false;
    vornaIo::vornaString text;
    vornaFileTypes::vornaDrimsHeader h =
        vornaFileTypes::ReadDrimsHeader(&error, &text, folder.filePath(at0).toStdString());
    const arma::mat first = vornaFileTypes::ReadDrimsAvgMat(&error, &text, h);
    ASSERT_FALSE(error);
    EXPECT_DOUBLE_EQ(arma::accu(first), 335.0);
    EXPECT_EQ(h.EffectDf, 1);

    QVornaCalculatorThread& th = t.run.thread;
    ASSERT_TRUE(th.clusterResultsReady);
    EXPECT_TRUE(arma::approx_equal(th.clusterGroupMatrix, arma::mat{{1, 1}, {0, 1}}, "absdiff", 0));
    EXPECT_DOUBLE_EQ(arma::accu(th.clusterSumMatrix), 200.0);
    EXPECT_DOUBLE_EQ(th.clusterSumMatrix(1, 29), 10.0);
  }
}

// Two surviving clusters of a t map's negative values sharing sensor 7.
TEST(ClusterAnalysis, NegativeTClustersGroupTheirSensorsAndSumWithTheirSign) {
  ClusterTree t("negative", 21);
  arma::mat cart(21, 3, arma::fill::zeros);
  for (int s = 0; s < 21; ++s)
    cart(s, 0) = s * 0.1 - 1.0;
  cart(7, 0) = cart(3, 0) + 0.01;
  cart(20, 0) = cart(3, 0) + 0.02;
  t.setPositions(cart);
  t.name = "cond-t.at.ar";
  t.run.job.clusterFile = t.stats().c_str();
  t.run.job.negativeStats = true;
  // One permutation and the observed run: p 1 / 2 at best, below this alpha.
  t.run.job.alpha2 = 0.6;
  arma::mat observed(21, 100, arma::fill::zeros);
  observed.submat(3, 10, 3, 19).fill(-10.0);
  observed.submat(7, 10, 7, 19).fill(-10.0);
  observed.submat(7, 40, 7, 49).fill(-9.0);
  observed.submat(20, 40, 20, 49).fill(-9.0);
  observed(0, 0) = 25.0; // positive values are not tested
  writeMap(t.stats(), observed, 0, 19);
  writeMap(t.permutation(1), arma::mat(21, 100, arma::fill::zeros), 0, 19);
  ASSERT_EQ(t.analyse(), 1) << t.message.toStdString();
  QVornaCalculatorThread& th = t.run.thread;
  EXPECT_TRUE(arma::approx_equal(th.clusterGroupMatrix, arma::mat{{1, 1, 2, 2}, {3, 7, 7, 20}},
                                 "absdiff", 0));
  EXPECT_DOUBLE_EQ(arma::accu(th.clusterSumMatrix), -380.0);
  EXPECT_DOUBLE_EQ(th.clusterSumMatrix(0, 0), 0.0);
  const QStringList log = t.log();
  // One permutation: one progress line.
  EXPECT_TRUE(log.contains("Runs read: 2 of 2; p of the largest cluster: 0.500000"));
  EXPECT_TRUE(log.contains("Effect Df:       0"));
  EXPECT_TRUE(log.contains("SigCrit1F:       1.730")); // t(0.95; 19) = 1.7291
  // Each surviving cluster with its own p.
  EXPECT_TRUE(log.contains("Mass: 200.0; p: 0.500000"));
  EXPECT_TRUE(log.contains("Mass: 180.0; p: 0.500000"));
}

// Without degrees of freedom the p-file beside the map sets the threshold: the smallest value
// whose rounded 1 - p reaches 0.95 (0.9499996 does, 0.9449 does not).
TEST(ClusterAnalysis, ThresholdFromTheCompanionPFile) {
  ClusterTree t("pfile");
  arma::mat observed = t.background();
  arma::mat p(16, 100, arma::fill::zeros);
  observed.submat(2, 30, 2, 39).fill(3.0);
  p.submat(2, 30, 2, 39).fill(0.9499996);
  observed.submat(6, 30, 6, 34).fill(5.0);
  p.submat(6, 30, 6, 34).fill(0.99);
  observed.submat(9, 60, 9, 64).fill(2.9);
  p.submat(9, 60, 9, 64).fill(0.9449);
  writeMap(t.stats(), observed, -1, -1);
  writeMap(t.root / "STATS" / "cond-p(F).at.ar", p, -1, -1);
  writeMap(t.permutation(1), t.background(), -1, -1);
  t.run.job.alpha2 = 0.6; // one permutation: p 1 / 2 at best
  ASSERT_EQ(t.analyse(), 1) << t.message.toStdString();
  const QStringList log = t.log();
  EXPECT_TRUE(log.contains("SigCrit1F:       3.000"));
  EXPECT_FALSE(log.contains("Effect Df:       -1"));
  EXPECT_TRUE(log.contains("Mass: 55.0; p: 0.500000")); // 10 x 3 + 5 x 5, joined over 2-6
  EXPECT_TRUE(log.contains("Found 1 cluster(s) of sensor level significant points:"));
  EXPECT_EQ(t.run.responder->count("GetOpenFileName"), 0);

  // A missing p-file is asked for; cancelling ends the analysis without a message.
  fs::remove(t.root / "STATS" / "cond-p(F).at.ar");
  EXPECT_EQ(t.analyse(), 0);
  EXPECT_EQ(t.run.responder->count("GetOpenFileName"), 1);
  EXPECT_EQ(t.run.responder->count("SimpleMessage"), 0);
  EXPECT_TRUE(t.message.isEmpty());
}

TEST(ClusterAnalysis, SetUpMessagesEndTheAnalysis) {
  struct Case {
    const char* name;
    std::function<void(ClusterTree&)> change;
    const char* start; // of the message
  } cases[] = {
      {"single",
       [](ClusterTree& t) {
         t.run.job.ioiEnabled = t.run.job.ioiUseDockingIntervals = true;
         t.run.job.minLag = 5;
         t.run.job.intervals = {{12, 12}};
       },
       "Sorry,\nonly a single point defined as interval\n"},
      {"short",
       [](ClusterTree& t) {
         t.run.job.ioiEnabled = t.run.job.ioiUseDockingIntervals = true;
         t.run.job.minLag = 5;
         t.run.job.intervals = {{10, 13}};
       },
       "Sorry, \nthe interval between MinPoint and MaxPoint \n"},
      {"before",
       [](ClusterTree& t) {
         t.run.job.ioiEnabled = t.run.job.ioiCustom = true;
         t.run.job.ioiStart = -200;
         t.run.job.ioiEnd = 100;
       },
       "Sorry,\nthe interval starts before the first point of the data: \nMinPoint:-25\n"},
      {"missing", [](ClusterTree& t) { fs::remove(t.permutation(3)); }, "Sorry, \nthe file \n"},
      {"positions", [](ClusterTree& t) { t.run.doc.sensorConfig.SensorPosCart.shed_row(0); },
       "Sorry,\nthe number of sensors in the data file\nhas to agree with the number of "
       "sensor positions\nNChan: 16; NPos: 15"},
      {"size",
       [](ClusterTree& t) { writeMap(t.stats(), arma::mat(16, 90, arma::fill::ones), 1, 19); },
       "Sorry,\nthe number of points and/or sensors in the data file\ndoes not agree with the "
       "number of sensors and points\nof the currently loaded dataset.\n"},
      {"unreadable", [](ClusterTree& t) { vornaTest::writeBytes(t.stats(), "no map"); },
       "Error while trying to read the statistics file:\n\n"},
      {"distance", [](ClusterTree& t) { t.run.job.maxDistNeighbours = 0.0; },
       "Sorry,\nthe maximum distance of neighbours has to be above 0.\n"},
      {"nothing", [](ClusterTree& t) { writeMap(t.stats(), t.background(), 1, 19); },
       "Sorry,\nnone of the values in the file\ncond-F.at.ar\nreach the first level "
       "significance criterion of \np < 0.05\nF > 4.38075\nYou may choose a less "
       "conservative sig. crit.\n"},
      {"survivors",
       [](ClusterTree& t) {
         arma::mat big = t.background();
         big.submat(0, 0, 15, 99).fill(20.0);
         for (int k = 1; k <= 20; ++k)
           writeMap(t.permutation(k), big, 1, 19);
       },
       "==> No cluster survived :-("},
  };
  for (const Case& c : cases) {
    ClusterTree t(std::string("msg-") + c.name);
    writeTwoClusterTree(t);
    c.change(t);
    EXPECT_EQ(t.analyse(), 0) << c.name;
    EXPECT_TRUE(t.message.startsWith(QString::fromUtf8(c.start)))
        << c.name << ": " << t.message.toStdString();
    EXPECT_EQ(t.run.responder->count("SimpleMessage"), 1) << c.name;
  }
}

// At a rate whose samples fall between whole milliseconds (256 Hz, time 0 at column 25) the
// window's times are those of its first and last sample, in the report and the folder's name.
TEST(ClusterAnalysis, TheWindowsTimesAreThoseOfItsSamples) {
  ClusterTree t("samples");
  writeTwoClusterTree(t);
  t.run.doc.dataSets.first()->dataTraces.front()->SampleRate = 256.0;
  ASSERT_EQ(t.analyse(), 1) << t.message.toStdString();
  const QStringList log = t.log();
  EXPECT_TRUE(log.contains("MinPointMs:      -97.6563")) << log.join('\n').toStdString();
  EXPECT_TRUE(log.contains("MaxPointMs:      289.063"));
  EXPECT_TRUE(log.contains("Interval in ms:     -19.5313 - 19.5313"))
      << log.join('\n').toStdString();
  EXPECT_TRUE(fs::is_directory(t.root / "STATS" / "Cm-cond-F.at.ar-PS95-PC95-T-97.6563-289.063"));
}

// Averages of 102 pretrigger points at 512 Hz, 462 points: their header (and so the navigator)
// puts the trigger at point 103 counted from 1, and their axis runs from -199.219 ms (column 0)
// to 701.172 ms (column 461). One cluster on two sensors over columns 225 to 235, 240.234 ms on;
// twenty permutations with smaller ones (p 1 / 21). The window's and the cluster's times are
// the axis's, in the folder's and the files' names, the log and the report; a custom interval
// on the cluster's samples gives back the same columns and times.
struct EpochTree : ClusterTree {
  explicit EpochTree(const std::string& folder) : ClusterTree(folder, 16, 462, 512.0, 103) {
    arma::mat observed = background();
    observed.submat(0, 225, 1, 235).fill(10.0);
    writeMap(stats(), observed, 1, 19, 512.0f, 103);
    for (int k = 1; k <= 20; ++k) {
      arma::mat m = background();
      m.submat(5, 300, 5, 300 + k - 1).fill(8.0);
      writeMap(permutation(k), m, 1, 19, 512.0f, 103);
    }
  }
};

TEST(ClusterAnalysis, TimesAreThoseOfTheAveragesAxis) {
  const QString interval = QStringLiteral("Interval in ms:     240.234 - 261.719");
  {
    EpochTree t("epoch");
    ASSERT_EQ(t.analyse(), 1) << t.message.toStdString();
    const QStringList log = t.log();
    EXPECT_TRUE(log.contains("Interval in points: 225 - 236")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(interval));
    EXPECT_TRUE(log.contains("MinPointMs:      -199.219"));
    EXPECT_TRUE(log.contains("MaxPointMs:      701.172"));
    const QString folder = QStringLiteral("Cm-cond-F.at.ar-PS95-PC95-T-199.219-701.172");
    const QDir stats(QString::fromStdString((t.root / "STATS").string()));
    ASSERT_TRUE(stats.exists(folder)) << stats.entryList().join(' ').toStdString();
    const QDir cluster(stats.filePath(folder));
    EXPECT_EQ(cluster.entryList({"SigCm-cond-F-PS95-PC95-T-199.219-701.172-Np20*.at0"}).size(), 1)
        << cluster.entryList().join(' ').toStdString();
    EXPECT_TRUE(cluster.exists(folder + "-Np20Nl1Nn4Md0.025Mp180Lr0Fb0LRs0FBs0Nc16.log"));
  }
  {
    EpochTree t("epoch-custom");
    t.run.job.ioiEnabled = t.run.job.ioiCustom = true;
    t.run.job.ioiStart = 240.234375;
    t.run.job.ioiEnd = 261.71875;
    ASSERT_EQ(t.analyse(), 1) << t.message.toStdString();
    const QStringList log = t.log();
    EXPECT_TRUE(log.contains("MinPoint:        225")) << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("MaxPoint:        236"));
    EXPECT_TRUE(log.contains("MinPointMs:      240.234"));
    EXPECT_TRUE(log.contains("MaxPointMs:      261.719"));
    EXPECT_TRUE(log.contains("Interval in points: 225 - 236"));
    EXPECT_TRUE(log.contains(interval));
    EXPECT_TRUE(fs::is_directory(t.root / "STATS" / "Cm-cond-F.at.ar-PS95-PC95-T240.234-261.719"));
  }
}

TEST(ClusterAnalysis, WindowsPassesAndPermutationFolders) {
  {
    // Custom times count from the trigger: 0-100 ms at 250 Hz are columns 25 to 50.
    ClusterTree t("custom");
    writeTwoClusterTree(t);
    t.run.job.ioiEnabled = t.run.job.ioiCustom = true;
    t.run.job.ioiUseDockingIntervals = true; // the custom interval wins
    t.run.job.ioiStart = 0;
    t.run.job.ioiEnd = 100;
    ASSERT_EQ(t.analyse(), 1) << t.message.toStdString();
    const QStringList log = t.log();
    EXPECT_TRUE(log.contains("MinPoint:        25"));
    EXPECT_TRUE(log.contains("MaxPoint:        50"));
    EXPECT_TRUE(log.contains("MinPointMs:      0"));
    EXPECT_TRUE(log.contains("Interval in points: 25 - 30")); // the seed run inside the window
  }
  {
    // Three docking intervals: three passes, each asking for the file. The dock counts its
    // points from 1 (points 16 to 36 are columns 15 to 35, -40 to 40 ms, as the dock shows them).
    ClusterTree t("docking");
    writeTwoClusterTree(t);
    t.run.job.clusterFile.clear();
    t.run.job.ioiEnabled = t.run.job.ioiUseDockingIntervals = true;
    t.run.job.intervals = {{16, 36}, {1, 100}, {21, 5000}};
    t.fileReply = QString::fromStdString(t.stats().string());
    ASSERT_EQ(t.analyse(), 1) << t.message.toStdString();
    EXPECT_EQ(t.run.responder->count("GetOpenFileName"), 3);
    const QStringList log = t.log();
    EXPECT_TRUE(log.contains("finding clusters in the docking widget interval of interest from "
                             "-40 to 40 ms."))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains("MinPoint:        15"));
    EXPECT_TRUE(log.contains("MaxPoint:        35"));
    EXPECT_TRUE(log.contains("MinPoint:        0"));     // the whole epoch, points 1 to 100
    EXPECT_TRUE(log.contains("MaxPoint:        99"));    // 100, and 5000 clamped
    EXPECT_TRUE(log.contains("MaxPointMs:      19896")); // point 5000
  }
  {
    // A last folder that is no number: no permutation, nothing to test against.
    ClusterTree t("abc");
    writeTwoClusterTree(t);
    fs::create_directories(t.root / "STATS-abc");
    EXPECT_EQ(t.analyse(), 0);
    EXPECT_TRUE(t.message.startsWith("Sorry,\nthere is no permutation file"));
    EXPECT_TRUE(QDir(QString::fromStdString((t.root / "STATS").string()) + "/" + kFolder)
                    .exists(kFolder + "-Np0Nl1Nn4Md0.025Mp180Lr0Fb0LRs0FBs0Nc16.at0"));
  }
  {
    ClusterTree t("nofolders");
    writeMap(t.stats(), t.background(), 1, 19);
    EXPECT_THROW(t.analyse(), std::runtime_error);
  }
}

TEST(ClusterAnalysis, AHeldStopEndsTheLoopAtTheNextProgressPoint) {
  ClusterTree t("stop");
  writeTwoClusterTree(t);
  t.run.thread.setCalculation(t.run.job);
  t.run.channel.stopMutex.lock();
  EXPECT_EQ(t.analyse(), 0);
  t.run.channel.stopMutex.unlock();
  EXPECT_TRUE(t.stopped);
  QStringList progress;
  for (const QString& line : t.log())
    if (line.startsWith("Runs read: "))
      progress << line;
  EXPECT_EQ(progress, QStringList({"Runs read: 2 of 21; p of the largest cluster: 0.500000"}));
  EXPECT_FALSE(t.run.thread.clusterResultsReady);
}

TEST(ClusterAnalysis, FailuresNameTheirFiles) {
  {
    // A permutation file that cannot be read ends the run; the first-level file stays.
    ClusterTree t("badperm");
    writeTwoClusterTree(t);
    vornaTest::writeBytes(t.permutation(7), "broken");
    try {
      t.analyse();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Error while trying to read permutation file:\n\n", 0),
                0u);
      EXPECT_NE(std::string(e.what()).find("STATS-0007"), std::string::npos);
    }
  }
  {
    // A file where the cluster folder belongs: the second-level files cannot be written.
    ClusterTree t("blocked");
    writeTwoClusterTree(t);
    vornaTest::writeBytes(t.root / "STATS" / kFolder.toStdString(), "in the way");
    try {
      t.analyse();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(kFolder.toStdString()), std::string::npos) << e.what();
    }
  }
}

// The tree fixtures/make_cluster_oracle.py analyses independently: the report byte for byte and
// the files by name.
TEST(ClusterAnalysis, AgreesWithTheIndependentReference) {
  ClusterTree t("oracle");
  t.run.job.minLag = 2;
  t.run.job.maxDistNeighbours = 0.03;
  vornaTest::Lcg64 g{977ULL};
  for (int k = 0; k <= 100; ++k) {
    arma::mat m(16, 100);
    for (arma::uword r = 0; r < 16; ++r)
      for (arma::uword c = 0; c < 100; ++c) {
        const double u = g.next();
        double x = 6.0 * u * u;
        const bool first = r == 0 || r == 1 || r == 4 || r == 5;
        const bool second = r == 10 || r == 11 || r == 14 || r == 15;
        if (k == 0 && first && c >= 30 && c < 50)
          x += 8.0;
        if (k == 0 && second && c >= 60 && c < 70)
          x += 4.0;
        m(r, c) = x;
      }
    writeMap(k == 0 ? t.stats() : t.permutation(k), m, 1, 19);
  }
  ASSERT_EQ(t.analyse(), 1) << t.message.toStdString();
  const std::string fixtures = vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL).toStdString();
  QStringList names =
      QString::fromStdString(vornaTest::readBytes(fixtures + "/cluster_oracle_names.txt"))
          .split('\n', Qt::SkipEmptyParts);
  ASSERT_GE(names.size(), 3);
  const QDir folder(QString::fromStdString((t.root / "STATS").string()) + "/" + names.takeFirst());
  QStringList files = folder.entryList(QDir::Files, QDir::Name);
  names.sort();
  EXPECT_EQ(files, names);
  EXPECT_EQ(vornaTest::readBytes(folder.filePath(names.filter(".log").value(0)).toStdString()),
            vornaTest::readBytes(fixtures + "/cluster_oracle_report.txt"));
}

// Permutation counts that are not powers of ten: the critical mass is the smallest permutation
// maximum above which fewer than 5 % of the maxima lie, counted here from masses known in closed
// form (one run of L points at F v in each permutation: mass L * v). Observed clusters planted
// between neighbouring maxima have a known p (the share of the maxima and the observed run at or
// above them); exactly those with p below 0.05 survive. Fresh maps drawn like the permutations
// (null data) reach the critical mass about 5 % of the time.
TEST(ClusterAnalysis, TheCriticalMassIsTheOrderStatisticForAnyPermutationCount) {
  struct Case {
    int permutations;
    unsigned long long seed;
    std::vector<int> reaching; // per observed cluster: maxima at or above its mass
  } cases[] = {
      // p (with the observed run) 0.0030, 0.04998 survive; 0.0505, 0.077, 0.44 do not
      {2000, 2000ULL, {5, 99, 100, 153, 880}},
      // p 0.0026, 0.04999 survive; 0.0502, 0.06, 0.5 do not
      {5000, 5000ULL, {12, 249, 250, 300, 2500}},
  };
  const int observedSensors[] = {0, 2, 8, 10, 13}; // no two of them neighbours
  for (const Case& c : cases) {
    SCOPED_TRACE(c.permutations);
    ClusterTree t("order" + std::to_string(c.permutations));
    t.workers = 4;
    vornaTest::Lcg64 g{c.seed};
    // A permutation's map: one run on sensor 5 from point 10, 5 ... 40 points at F 4.5 ... 9.5
    // (the files hold single precision); everything else below the threshold 4.38.
    const auto draw = [&g](int* length, float* value) {
      *length = 5 + static_cast<int>(g.next() * 36.0);
      *value = static_cast<float>(4.5 + 5.0 * g.next());
      return *length * static_cast<double>(*value);
    };
    std::vector<double> maxima;
    for (int k = 1; k <= c.permutations; ++k) {
      int length = 0;
      float value = 0.0f;
      maxima.push_back(draw(&length, &value));
      arma::mat m = t.background();
      m.submat(5, 10, 5, 10 + length - 1).fill(value);
      writeMap(t.permutation(k), m, 1, 19);
    }
    std::vector<double> descending = maxima;
    std::sort(descending.begin(), descending.end(), std::greater<>());
    // The reference: scan the maxima upwards for the first with fewer than 5 % above it.
    std::vector<double> ascending(descending.rbegin(), descending.rend());
    double critical = ascending.back();
    for (const double v : ascending) {
      const long above =
          std::count_if(maxima.begin(), maxima.end(), [v](double x) { return x > v; });
      if (above * 20 < c.permutations) {
        critical = v;
        break;
      }
    }

    arma::mat observed = t.background();
    std::vector<double> masses, surviving;
    for (size_t i = 0; i < c.reaching.size(); ++i) {
      const int r = c.reaching[i];
      const float value = static_cast<float>((descending[r - 1] + descending[r]) / 2.0 / 20.0);
      const double mass = 20.0 * static_cast<double>(value);
      ASSERT_TRUE(descending[r] < mass && mass < descending[r - 1]) << "cluster " << i;
      ASSERT_GT(value, 4.5f);
      observed.submat(observedSensors[i], 30, observedSensors[i], 49).fill(value);
      masses.push_back(mass);
      if ((r + 1) * 20 < c.permutations + 1)
        surviving.push_back(mass);
    }
    writeMap(t.stats(), observed, 1, 19);
    ASSERT_EQ(t.analyse(), 1) << t.message.toStdString();

    const QStringList log = t.log();
    const QString criticalText = QString::number(critical, 'g', 6);
    EXPECT_TRUE(log.contains("Critical cluster mass: " + criticalText))
        << criticalText.toStdString();
    EXPECT_TRUE(log.contains("SigCritMass:     " + QString::number(critical, 'f', 1)));
    EXPECT_TRUE(log.contains(
        QStringLiteral("Found %1 cluster level significant cluster(s):").arg(surviving.size())));
    EXPECT_TRUE(log.contains(QStringLiteral("==> %1 cluster(s) survived!").arg(surviving.size())));
    // The largest observed cluster's p: its reaching count over the permutation count, the
    // observed run counted in both.
    const QString p =
        QString::number(static_cast<double>(c.reaching.front() + 1) / (c.permutations + 1), 'f', 6);
    EXPECT_TRUE(log.contains(
        QStringLiteral("Mass: %1; p: %2")
            .arg(QString::number(std::round(masses.front() * 10.0) / 10.0, 'f', 1), p)))
        << p.toStdString();
    // Every cluster with its own p, the same reaching count over the runs: in the sensor-level
    // list, and among the survivors exactly when it is below alpha.
    for (size_t i = 0; i < masses.size(); ++i) {
      const QString mass = QString::number(std::round(masses[i] * 10.0) / 10.0, 'f', 1);
      const QString own =
          QString::number(static_cast<double>(c.reaching[i] + 1) / (c.permutations + 1), 'f', 6);
      EXPECT_TRUE(log.contains(QStringLiteral("Mass %1: %2; p: %3").arg(i).arg(mass, own)))
          << i << " " << own.toStdString();
      EXPECT_EQ(log.contains(QStringLiteral("Mass: %1; p: %2").arg(mass, own)),
                i < surviving.size())
          << i;
    }
    EXPECT_EQ(t.run.thread.clusterGroupMatrix.n_cols, surviving.size());
    double summed = 0.0;
    for (const double m : surviving)
      summed += m;
    EXPECT_NEAR(arma::accu(t.run.thread.clusterSumMatrix), summed, 1e-3);

    // Null data: 400 further maps drawn as the permutations were.
    int reached = 0;
    for (int k = 0; k < 400; ++k) {
      int length = 0;
      float value = 0.0f;
      reached += draw(&length, &value) >= critical ? 1 : 0;
    }
    EXPECT_GE(reached, 8); // 20 expected; 95 % of the time between 12 and 29
    EXPECT_LE(reached, 36);
  }
}

TEST(ClusterAnalysis, ADispatchedRunHandsItsResultsOver) {
  ClusterTree t("dispatch");
  writeTwoClusterTree(t);
  t.run.thread.clusterTriggerPoint = t.triggerPoint;
  t.run.run();
  EXPECT_TRUE(t.run.errors.isEmpty()) << t.run.errors.join("|").toStdString();
  EXPECT_TRUE(t.run.thread.clusterResultsReady);
  EXPECT_TRUE(t.log().contains("==> 1 cluster(s) survived!"));
}

// The dialog takes a finished run's results on its own thread, once; then its end of the run
// turns the pending cluster groups into sensor groups.
TEST(ClusterAnalysis, TheDialogTakesTheResultsWhenTheRunHasFinished) {
  auto window = vornaTest::mainWindow();
  window->doc->dataSets.append(new vornaData::vornaDataSet());
  QVornaDialogs::QVornaCalculateDialog* dialog = window->calculateDialog;
  QVornaCalculatorThread& th = dialog->calculatorThread;
  const arma::mat groups = {{1, 1, 2, 2}, {3, 7, 7, 20}};
  th.clusterSumMatrix = arma::mat(2, 3, arma::fill::value(4.0));
  th.clusterGroupMatrix = groups;
  th.clusterResultsReady = true;
  ASSERT_TRUE(dialog->links.channelGrouper);
  dialog->takeClusterResults(); // the first step of the dialog's end of a run
  EXPECT_TRUE(dialog->clusterGroupsPending);
  EXPECT_FALSE(th.clusterResultsReady);
  EXPECT_TRUE(arma::approx_equal(window->doc->dataSets.first()->spareMat, th.clusterSumMatrix,
                                 "absdiff", 0.0));
  EXPECT_TRUE(
      arma::approx_equal(dialog->links.channelGrouper->clusterMatrix, groups, "absdiff", 0.0));
  // A later finish without new results leaves them.
  window->doc->dataSets.first()->spareMat.reset();
  dialog->takeClusterResults();
  EXPECT_TRUE(window->doc->dataSets.first()->spareMat.is_empty());
}

// A permutation series as the pointwise statistics write it: its first run (STATS-0001) is the
// observed one, so the statistics file tested is one of the permutation files. Observed: A on
// sensors 0 and 1, points 20-29 at F 10 (mass 200). Runs 2 ... `runs`: one weak cluster each
// (sensor 5, 4 points at F 8: mass 32), except the runs in `asStrong`, which repeat the observed
// map (as a mirrored arrangement gives the same F map).
void writeSeries(ClusterTree& t, int runs, std::vector<int> asStrong = {}) {
  arma::mat observed = t.background();
  observed.submat(0, 20, 1, 29).fill(10.0);
  writeMap(t.permutation(1), observed, 1, 19);
  for (int k = 2; k <= runs; ++k) {
    arma::mat m = t.background();
    m.submat(5, 10, 5, 13).fill(8.0);
    const bool strong = std::find(asStrong.begin(), asStrong.end(), k) != asStrong.end();
    writeMap(t.permutation(k), strong ? observed : m, 1, 19);
  }
  fs::remove_all(t.root / "STATS");
  t.run.job.clusterFile = QString::fromStdString(t.permutation(1).string());
}

// A cluster survives only with a p below the cluster-level alpha, the p the report gives; the
// observed run counts in the null. Ten runs at alpha 0.05 cannot give it and are refused before
// any permutation is read, with the count that would do; at alpha 0.2 a run repeating the
// observed map makes p 0.2, which does not survive (before, the critical mass let it through).
TEST(ClusterAnalysis, AClusterSurvivesOnlyWithAPermutationPBelowAlpha) {
  {
    ClusterTree t("p-ten");
    writeSeries(t, 10, {4});
    EXPECT_EQ(t.analyse(), 0);
    EXPECT_EQ(t.message, "Sorry,\nwith 10 runs (the observed data and 9 permutations) no "
                         "cluster can reach the cluster level alpha of 0.05:\nthe smallest p "
                         "they can give is 1/10 = 0.1.\nA p below 0.05 needs at least 21 runs: "
                         "the observed data and 20 permutations.\n");
    EXPECT_TRUE(t.log().filter("Runs read: ").isEmpty());
    EXPECT_FALSE(t.run.thread.clusterResultsReady);

    t.run.job.alpha2 = 0.2;
    EXPECT_EQ(t.analyse(), 0);
    EXPECT_EQ(t.message, "==> No cluster survived :-(");
    // The series' ten folders are ten runs, the observed one among them.
    EXPECT_TRUE(t.log().contains(
        "The largest cluster mass of each of 10 runs: the observed data and 9 permutations"));
    EXPECT_TRUE(t.log().contains("Runs read: 10 of 10; p of the largest cluster: 0.200000"));
    EXPECT_FALSE(t.run.thread.clusterResultsReady);
    for (const auto& entry : fs::recursive_directory_iterator(t.root))
      EXPECT_NE(entry.path().filename().string().rfind("SigCm-", 0), 0u) << entry.path();
  }
  {
    // 99 permutations and a strong effect: p 1 / 100.
    ClusterTree t("p-hundred");
    writeSeries(t, 100);
    ASSERT_EQ(t.analyse(), 1) << t.message.toStdString();
    const QStringList log = t.log();
    EXPECT_TRUE(log.contains("Mass: 200.0; p: 0.010000"));
    EXPECT_TRUE(log.contains("Runs:            100 runs: the observed data and 99 permutations"));
    EXPECT_TRUE(log.contains("Critical cluster mass: 32"));
    EXPECT_TRUE(log.contains("==> 1 cluster(s) survived!"));
    // Four more as strong make p 0.05: not below alpha.
    writeSeries(t, 100, {10, 20, 30, 40});
    EXPECT_EQ(t.analyse(), 0);
    EXPECT_EQ(t.message, "==> No cluster survived :-(");
    EXPECT_TRUE(t.log().contains("Runs read: 100 of 100; p of the largest cluster: 0.050000"));
  }
}

TEST(ClusterAnalysis, TheRefusalOfTooFewPermutationsNamesTheCountNeeded) {
  namespace cl = QVornaDataProcessing::clusterLevel;
  struct Case {
    double alpha;
    bool among; // the observed run is one of the permutations
    int needed;
    const char* runs; // the count needed as the refusal words it
  } cases[] = {
      {0.05, true, 21, "21 runs: the observed data and 20 permutations"},
      {0.05, false, 20, "21 runs: the observed data and 20 permutations"},
      {0.01, true, 101, "101 runs: the observed data and 100 permutations"},
      {0.2, true, 6, "6 runs: the observed data and 5 permutations"},
      {0.1, true, 11, "11 runs: the observed data and 10 permutations"},
      {0.001, false, 1000, "1001 runs: the observed data and 1000 permutations"},
      {1.0, true, 2, "2 runs: the observed data and 1 permutation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    EXPECT_EQ(cl::permutationsNeeded(c.alpha, c.among), c.needed);
    EXPECT_TRUE(cl::tooFewPermutationsText(c.needed, c.among, c.alpha).isEmpty());
    const QString refusal = cl::tooFewPermutationsText(c.needed - 1, c.among, c.alpha);
    EXPECT_TRUE(refusal.contains(QStringLiteral("needs at least %1.\n").arg(c.runs)))
        << refusal.toStdString();
  }
}

// Within subjects the refusal counts from the design: a series that ran every exchange repeats
// each map once per renaming of the conditions (for two conditions an exchange and its mirror),
// so its smallest p is that count over the runs; where no count of runs can reach alpha it names
// the subjects that could. Runs drawn freely keep the count of runs.
TEST(ClusterAnalysis, TheRefusalOfTooFewRunsCountsTheDistinctMapsOfTheDesign) {
  namespace cl = QVornaDataProcessing::clusterLevel;
  struct Case {
    const char* what;
    int count;
    double alpha;
    cl::SeriesDesign series;
    const char* smallest; // the smallest p as the refusal gives it; empty: no refusal
    const char* needs;    // what it says is needed
  } cases[] = {
      {"4 subjects x 2 conditions, every exchange",
       16,
       0.05,
       {true, 4, {2}},
       "2/16 = 0.125",
       "No count of runs can give a p below 0.05 with 4 subjects: their exchanges within subjects "
       "give only 8 distinct maps. A p below 0.05 needs at least 6 subjects."},
      {"the same at 0.2", 16, 0.2, {true, 4, {2}}, "", ""},
      {"the same drawn freely",
       16,
       0.05,
       {false, 4, {2}},
       "1/16 = 0.0625",
       "A p below 0.05 needs at least 21 runs: the observed data and 20 permutations."},
      {"6 subjects, 10 exchanges drawn",
       10,
       0.05,
       {true, 6, {2}},
       "1/10 = 0.1",
       "A p below 0.05 needs at least 21 runs: the observed data and 20 permutations."},
      {"3 subjects x 3 conditions, every exchange", 216, 0.05, {true, 3, {3}}, "", ""},
      {"2 subjects x 2 conditions, every exchange",
       4,
       0.2,
       {true, 2, {2}},
       "2/4 = 0.5",
       "No count of runs can give a p below 0.2 with 2 subjects: their exchanges within subjects "
       "give only 2 distinct maps. A p below 0.2 needs at least 4 subjects."},
      {"2 x 2 within factors, 2 subjects, every exchange", 576, 0.05, {true, 2, {2, 2}}, "", ""},
      {"4 subjects x 2 x 2, 30 drawn",
       30,
       0.01,
       {true, 4, {2, 2}},
       "1/30 = 0.0333333",
       "A p below 0.01 needs at least 101 runs: the observed data and 100 permutations."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString refusal = cl::tooFewPermutationsText(c.count, true, c.alpha, c.series);
    if (!*c.smallest) {
      EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
      continue;
    }
    EXPECT_TRUE(refusal.contains(
        QStringLiteral("the smallest p they can give is %1.\n").arg(QLatin1String(c.smallest))))
        << refusal.toStdString();
    EXPECT_TRUE(refusal.endsWith(QLatin1String(c.needs) + QLatin1Char('\n')))
        << refusal.toStdString();
  }
  // The series' design as the dialog holds it: the permutation type, subjects and the custom
  // within factor; the greyed sensor group and interval counts of a pointwise design are none.
  FactorialDesign design;
  design.PermuteOnlyConditionsStatus = true;
  design.NSubjects = 4;
  design.FirstCustomWithinStatus = true;
  design.FirstCustomWithinNCells = 2;
  design.NSensorGroups = 3;
  design.NIntervals = 359;
  const cl::SeriesDesign series = cl::seriesDesignOf(design);
  EXPECT_TRUE(series.withinSubjects);
  EXPECT_EQ(series.subjects, 4);
  EXPECT_EQ(series.withinLevels, std::vector<int>{2});
}

// Interval times count from the trigger; the points are those whose times lie within the
// interval, whatever the floating point gives for times on a point.
TEST(ClusterAnalysis, CustomIntervalsGiveThePointsWithinThem) {
  // The trigger point counted from 1, the columns from 0: trigger 61 puts time 0 at column 60.
  struct Case {
    double start, end, rate;
    int trigger, first, last;
  } cases[] = {
      {0, 900, 300, 61, 60, 330},
      {0, 900, 250, 54, 53, 278},
      {0, 100, 500, 1, 0, 50},
      {-100, 0, 250, 26, 0, 25},
      {10, 20, 256, 1, 3, 5},
      {-10, -1, 256, 11, 8, 9},
      {0.1, 0.7, 1000, 1, 1, 0},
      {300, 600, 1000 / 3.0, 1, 100, 200},
      // Averages of 102 pretrigger points at 512 Hz (their header's trigger point 103): column 0
      // at -199.219 ms, column 102 at 0, column 225 at 240.234 and the last, 461, at 701.172.
      {0, 1.953125, 512, 103, 102, 103},           // on the trigger and the sample after it
      {240.234375, 261.71875, 512, 103, 225, 236}, // on samples
      {240, 262, 512, 103, 225, 236},              // between samples: the samples within
      {241, 261, 512, 103, 226, 235},
      {-199.21875, 701.171875, 512, 103, 0, 461}, // the epoch's ends
      {-199.2, 701.2, 512, 103, 1, 461},          // the ends as the epoch dialog rounds them
      {-200, 702, 512, 103, 0, 461},              // beyond them: the epoch's first and last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.end));
    const auto range =
        QVornaDataProcessing::clusterLevel::customIntervalPoints(c.start, c.end, c.rate, c.trigger);
    EXPECT_EQ(range.first, c.first);
    EXPECT_EQ(range.last, c.last);
  }
}

// An average loaded as a data set leaves the data set's own rate unset: the interval is turned
// into points at the trace's rate (before, every interval became the trigger point alone). A
// refusal names the interval asked for, the data's range and what is wrong.
TEST(ClusterAnalysis, IntervalsUseTheTracesRateAndRefusalsNameTheInterval) {
  {
    ClusterTree t("rate");
    writeTwoClusterTree(t);
    t.run.doc.dataSets.first()->sampleRate = 0.0;
    t.run.job.ioiEnabled = t.run.job.ioiCustom = true;
    t.run.job.ioiStart = 0;
    t.run.job.ioiEnd = 100;
    ASSERT_EQ(t.analyse(), 1) << t.message.toStdString();
    EXPECT_TRUE(t.log().contains("MinPoint:        25"));
    EXPECT_TRUE(t.log().contains("MaxPoint:        50"));
  }
  const QString data = "The data: points 0 to 99 (-100 to 296 ms)\n";
  struct Case {
    double start, end;
    int lag;
    QString what, asked;
  } cases[] = {
      {100, 0, 1, "Sorry,\nthe interval ends before it starts: \n",
       "Interval asked for: 100 to 0 ms (points 50 to 25)\n"},
      {-200, 100, 1, "Sorry,\nthe interval starts before the first point of the data: \n",
       "Interval asked for: -200 to 100 ms (points -25 to 50)\n"},
      {400, 600, 1, "Sorry,\nthe interval starts after the last point of the data: \n",
       "Interval asked for: 400 to 600 ms (points 125 to 175)\n"},
      {0, 2, 1, "Sorry,\nonly a single point defined as interval\n",
       "Interval asked for: 0 to 2 ms (points 25 to 25)\n"},
      {0, 8, 5, "Sorry, \nthe interval between MinPoint and MaxPoint \n",
       "Interval asked for: 0 to 8 ms (points 25 to 27)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what.toStdString());
    ClusterTree t("interval");
    writeTwoClusterTree(t);
    t.run.doc.dataSets.first()->sampleRate = 0.0;
    t.run.job.ioiEnabled = t.run.job.ioiCustom = true;
    t.run.job.ioiStart = c.start;
    t.run.job.ioiEnd = c.end;
    t.run.job.minLag = c.lag;
    EXPECT_EQ(t.analyse(), 0);
    EXPECT_TRUE(t.message.startsWith(c.what)) << t.message.toStdString();
    EXPECT_TRUE(t.message.contains(c.asked + data)) << t.message.toStdString();
  }
}

} // namespace clusteranalysistest
