// The cluster-level road as a user walks it, offscreen: six averages of three subjects x two
// conditions opened through File > Open, Tools > ANOVA with permutations over all sensors and
// points with 10 asked (ten runs: the observed one first, then nine permutations), then Tools >
// Cluster level on its F map with a custom interval in ms. The averages carry no effect that any
// arrangement would not carry as well: at Fz and Cz, points 5 to 12, one subject's first
// condition lies 1 above the other five values, so every arrangement of the six values gives the
// same F (1) and every run the same cluster. At the cluster-level alpha 0.05 ten runs cannot
// give a p below it: the dialog refuses before the run and names the count needed; at 0.2
// the run reports that no cluster survived (p 1), and the user's sensor groups stay as they were.
// Averages with three clusters, two of them below the cluster-level alpha and one above it, show
// that every cluster is reported with its p and only those below alpha become sensor groups.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornachannelgrouper.h"
#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"
#include "statistics/qvornarthreaddriver.h"
#include "statsroad.h"
#include "statsroadwindow.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsroadclustertest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

// The averages without an effect of their own: the road's layout (4 channels, 20 points at
// 500 Hz, the event at point 4), every value the same in all six files except at Fz and Cz,
// points 5 to 12, in subject 1's first condition, 1 above the rest.
arma::Mat<double> flatData(int subject, int condition) {
  arma::Mat<double> data(kChannels, kPoints);
  for (arma::uword c = 0; c < data.n_rows; ++c)
    for (arma::uword t = 0; t < data.n_cols; ++t) {
      const int point = static_cast<int>(t) + 1;
      const bool inside = point >= kIntervalBegin && point <= kIntervalEnd;
      data(c, t) = 2.0 * static_cast<double>(c + 1);
      if (c < 2 && inside && subject == 0 && condition == 0)
        data(c, t) += 1.0;
    }
  return data;
}

// Each subject's effect in its condition: the second about 10 above the first, by amounts in
// the same order.
double conditionEffect(int subject, int condition) {
  static const double first[kSubjects] = {0.0, 0.25, 0.5};
  static const double second[kSubjects] = {10.0, 10.25, 10.75};
  return condition == 0 ? first[subject] : second[subject];
}

// Every channel flat at twice its number, `effect` added where `inCluster(channel, column)`.
template <class InCluster> arma::Mat<double> mapWithEffect(double effect, InCluster inCluster) {
  arma::Mat<double> data(kChannels, kPoints);
  for (arma::uword c = 0; c < data.n_rows; ++c)
    for (arma::uword t = 0; t < data.n_cols; ++t)
      data(c, t) = 2.0 * static_cast<double>(c + 1) + (inCluster(c, t) ? effect : 0.0);
  return data;
}

// Averages with three clusters of known p (columns counted from 0), all sensors neighbours:
// - A (Fz and Cz, columns 2-7, 12 points) and C (Pz, columns 10-15, 6 points) carry the same
//   effect, each subject's second condition about 10 above its first by amounts in the same order
//   (first 0, 0.25, 0.5; second 10, 10.25, 10.75). Only the arrangements that keep every
//   subject's pair (in any order of the subjects, both conditions swapped or not) give the
//   observed F, 14641; every other gives at most 3660.25, a quarter of it. So a permutation's
//   largest mass stays below C's (6 x 14641) unless it repeats the observed map, which A and C
//   then both reach: they share the p (1 + repeats) / runs.
// - B (Fz, columns 17-18): one file 1 above the rest, F 1 in every arrangement, so every run
//   reaches its mass: p 1.
// Between them (columns 8-9 and 16) and on Oz the files agree.
arma::Mat<double> threeClusterData(int subject, int condition) {
  arma::Mat<double> data =
      mapWithEffect(conditionEffect(subject, condition), [](arma::uword c, arma::uword t) {
        return (c < 2 && t >= 2 && t <= 7) || (c == 2 && t >= 10 && t <= 15);
      });
  if (subject == 0 && condition == 0)
    for (const arma::uword t : {17u, 18u})
      data(0, t) += 1.0;
  return data;
}

// Two clusters of the same kind as A and C above that share a sensor at different times: A on
// Fz and Cz (columns 2-7, 12 points), C' on Cz and Pz (columns 11-14, 8 points, so A is the
// larger), the files agreeing everywhere else.
arma::Mat<double> sharedSensorData(int subject, int condition) {
  return mapWithEffect(conditionEffect(subject, condition), [](arma::uword c, arma::uword t) {
    return (c < 2 && t >= 2 && t <= 7) || ((c == 1 || c == 2) && t >= 11 && t <= 14);
  });
}

class StatsRoadCluster : public AveragesWindow {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openTheRoad());
    ASSERT_NO_FATAL_FAILURE(writeTheAverages(&flatData));
  }

  // The study's averages replaced by those of `data`, under the same names.
  void writeTheAverages(arma::Mat<double> (*data)(int, int)) {
    for (int k = 0; k < files.size(); ++k) {
      const int s = k % kSubjects;
      const int c = k / kSubjects;
      const vornaIo::vornaString error = vornaFileTypes::SaveDrimsAvgFile(
          vornaIo::vornaString(files[k]), data(s, c), kChannels, kPoints,
          arma::Col<double>(kChannels, arma::fill::ones), arma::Mat<double>(1, kChannels), 500.0f,
          arma::Col<double>{1}, arma::Col<double>{1}, 1, 1, kTriggerPoint, 0, 0, 0, 0, {});
      ASSERT_TRUE(error.narrow.empty()) << files[k].toStdString();
    }
  }

  // File > Open of each average in turn, with the sensor configuration its averaging left.
  void openAverages() { ASSERT_NO_FATAL_FAILURE(openThroughFileOpen(files, boxes.texts)); }

  // The user's own group in the sensor-group dock, set as the dock sets it: "front" of Fz and Cz
  // unless told otherwise.
  void setTheUsersGroup(const QString& name = QStringLiteral("front"),
                        const QStringList& sensors = {QStringLiteral("1"), QStringLiteral("2")}) {
    QVornaDockWidgets::QVornaChannelGrouper* grouper = window->QVornaChanGroup;
    QTableWidget* table = grouper->ui.channelGroupTable;
    table->clearContents();
    table->setColumnCount(1);
    table->setRowCount(static_cast<int>(sensors.size()) + 2);
    table->setItem(0, 0, new QTableWidgetItem(name));
    for (int k = 0; k < sensors.size(); ++k)
      table->setItem(k + 2, 0, new QTableWidgetItem(sensors[k]));
    grouper->OnSetSensorGroups();
    ASSERT_EQ(grouper->groupNames.toQStringList(), QStringList{name});
  }

  // Tools > Cluster level on `statsFile` (F(1, 2) above 0.667 at the sensor-level alpha).
  QVornaCalculateDialog* openTheClusterLevel(const QString& statsFile) {
    return vornaTest::statsroad::openTheClusterLevel(*window, boxes.texts, statsFile);
  }
  // Tools > Cluster level on `statsFile` over the whole epoch at alpha 0.2, "Find clusters", to
  // its end without a box.
  void findClustersOverTheWholeEpoch(const QString& statsFile, QVornaCalculateDialog** shown) {
    QVornaCalculateDialog* dialog = openTheClusterLevel(statsFile);
    *shown = dialog;
    ASSERT_FALSE(HasFailure());
    dialog->IOIGroup->setChecked(false);
    dialog->alpha2Spin->setValue(0.2);
    dialog->findClustersButton->click();
    ASSERT_TRUE(waitFor([&] { return dialog->calculatorThread.isFinished(); }, 60000));
    ASSERT_TRUE(waitFor([&] { return window->actionRunCalculation->isEnabled(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  }
  // Tools > ANOVA with permutations over all sensors and points, `runs` permutations.
  void runPermutationsFromTheMenu(int runs) {
    window->actionRunANOVAWithPermutations->trigger();
    QVornaCalculateDialog* dialog = window->calculateDialog;
    ASSERT_TRUE(dialog->isVisible());
    enterThePermutationDesign(*dialog, runs);
    dialog->baselineGroup->setChecked(false);
    const StatisticsEnd end = runTheStatistics(*dialog, *dialog->runAnovaButton, 120000, true);
    ASSERT_TRUE(end.ended) << boxes.texts.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(end.threadEnded);
  }

  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
};

TEST_F(StatsRoadCluster, TooFewPermutationsAreRefusedAndNoClusterSurvivesWithoutAnEffect) {
  ASSERT_NO_FATAL_FAILURE(openAverages());
  ASSERT_NO_FATAL_FAILURE(setTheUsersGroup());
  ASSERT_NO_FATAL_FAILURE(runPermutationsFromTheMenu(10));
  const QString statsFile = QDir(studyFile("stats")).filePath("STATS-0001/condition-F.at.ar");
  ASSERT_TRUE(QFileInfo::exists(statsFile)) << log().toStdString();
  ASSERT_TRUE(QFileInfo::exists(QDir(studyFile("stats")).filePath("STATS-0010")));

  // Tools > Cluster level on the F map, the interval 0 to 20 ms (points 4 to 14 after the event
  // at point 4).
  QVornaCalculateDialog* dialog = openTheClusterLevel(statsFile);
  ASSERT_FALSE(HasFailure());
  dialog->IOIGroup->setChecked(true);
  dialog->ioiCustomRadio->setChecked(true);
  dialog->ioiStartSpin->setValue(0.0);
  dialog->ioiEndSpin->setValue(20.0);
  dialog->alpha2P05Button->click();
  dialog->findClustersButton->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
  // Ten asked are ten runs, the observed one among them.
  EXPECT_EQ(boxes.texts[0], "Sorry,\nwith 10 runs (the observed data and 9 permutations) no "
                            "cluster can reach the cluster level alpha of 0.05:\nthe smallest p "
                            "they can give is 1/10 = 0.1.\nA p below 0.05 needs at least 21 "
                            "runs: the observed data and 20 permutations.\n");
  EXPECT_FALSE(dialog->calculatorThread.isRunning());
  EXPECT_FALSE(log().contains("finding clusters"));

  // At 0.2 the run goes ahead: every run carries the observed cluster, p 1, none survives.
  boxes.texts.clear();
  dialog->alpha2Spin->setValue(0.2);
  dialog->findClustersButton->click();
  // The run asks the GUI to show its message: the wait keeps the events going.
  ASSERT_TRUE(waitFor([&] { return dialog->calculatorThread.isFinished(); }, 60000));
  ASSERT_TRUE(waitFor([&] { return window->actionRunCalculation->isEnabled(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(boxes.texts, QStringList{"==> No cluster survived :-("}) << log().toStdString();
  const QString text = log();
  EXPECT_TRUE(text.contains("finding clusters in the interval of interest from 0 to 20 ms."))
      << text.toStdString();
  EXPECT_TRUE(text.contains("Runs read: 10 of 10; p of the largest cluster: 1.000000"))
      << text.toStdString();
  EXPECT_FALSE(text.contains("cluster(s) survived!"));
  QDir stats(studyFile("stats/STATS-0001"));
  for (const QString& cm : stats.entryList({"Cm-*"}, QDir::Dirs))
    EXPECT_TRUE(QDir(stats.filePath(cm)).entryList({"SigCm-*"}, QDir::Files).isEmpty());

  // The user's group as it was.
  QVornaDockWidgets::QVornaChannelGrouper* grouper = window->QVornaChanGroup;
  EXPECT_EQ(grouper->groupNames.toQStringList(), QStringList{QStringLiteral("front")});
  EXPECT_EQ(grouper->groupSensorTexts, (QList<QStringList>{{"1", "2"}}));
}

// Fifty asked: STATS-0001 ... STATS-0050, the observed run and 49 permutations, as the log and
// the report say. A and C are below the cluster-level alpha 0.2 and say their p; B (p 1) is
// reported with it too but is neither called significant nor offered as a sensor group.
TEST_F(StatsRoadCluster, EveryClusterSaysItsPAndOnlyThoseBelowAlphaBecomeSensorGroups) {
  ASSERT_NO_FATAL_FAILURE(writeTheAverages(&threeClusterData));
  ASSERT_NO_FATAL_FAILURE(openAverages());
  // The user's group on Oz, which no cluster touches: it stays beside the clusters' groups.
  ASSERT_NO_FATAL_FAILURE(setTheUsersGroup(QStringLiteral("back"), {QStringLiteral("4")}));
  // A fixed seed, so that a failure can be repeated (this one repeats the observed map twice);
  // the p expected is read from the maps.
  window->calculateDialog->rThread.work = [](QVornaDataProcessing::QVornaRThreadDriver& driver) {
    driver.permutationSeed = 12;
    driver.run();
  };
  ASSERT_NO_FATAL_FAILURE(runPermutationsFromTheMenu(50));
  const QDir stats(studyFile("stats"));
  ASSERT_TRUE(stats.exists("STATS-0050")) << log().toStdString();
  EXPECT_FALSE(stats.exists("STATS-0051"));
  const QString statsFile = stats.filePath("STATS-0001/condition-F.at.ar");

  // The observed F of A and C, and the permutations that repeat it.
  arma::Mat<double> map;
  ASSERT_TRUE(readAverageFile(statsFile, &map));
  ASSERT_NEAR(map(0, 2), 14641.0, 0.01);
  const double observedF = map(0, 2);
  int repeats = 0;
  for (int k = 2; k <= 50; ++k) {
    const QString path = stats.filePath(
        QStringLiteral("STATS-%1/condition-F.at.ar").arg(k, 4, 10, QLatin1Char('0')));
    ASSERT_TRUE(readAverageFile(path, &map)) << path.toStdString();
    ASSERT_EQ(map(0, 2), map(2, 10)) << path.toStdString(); // A and C alike in every run
    if (map(0, 2) >= observedF / 2.0)
      ++repeats;
  }
  const double shared = (1.0 + repeats) / 50.0;
  ASSERT_LT(shared, 0.2) << repeats << " repeats of the observed map";
  const QString p = QString::number(shared, 'f', 6);

  QVornaCalculateDialog* dialog = nullptr;
  ASSERT_NO_FATAL_FAILURE(findClustersOverTheWholeEpoch(statsFile, &dialog));

  const QString text = log();
  EXPECT_TRUE(text.contains(
      "The largest cluster mass of each of 50 runs: the observed data and 49 permutations"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("Runs read: 50 of 50; p of the largest cluster: " + p));
  EXPECT_TRUE(text.contains("2 cluster(s) survived!"));

  // The report: each cluster with its p, the two below alpha as significant, the runs counted.
  // Its times are the averages' axis's: the event at point 4 counted from 1 (column 3) is 0 ms,
  // so the epoch's columns 0 to 19 run from -6 to 32 ms and column 2 lies at -2 ms.
  QDir first(stats.filePath("STATS-0001"));
  const QStringList folders = first.entryList({"Cm-*"}, QDir::Dirs);
  ASSERT_EQ(folders.size(), 1) << folders.join(' ').toStdString();
  EXPECT_TRUE(folders[0].endsWith("-T-6-32")) << folders[0].toStdString();
  const QDir clusterFolder(first.filePath(folders[0]));
  const QStringList logs = clusterFolder.entryList({"*.log"}, QDir::Files);
  ASSERT_EQ(logs.size(), 1);
  const QStringList report = readText(clusterFolder.filePath(logs[0])).split('\n');
  const qsizetype found = report.indexOf("Found 2 cluster level significant cluster(s):");
  ASSERT_GE(found, 0) << report.join('\n').toStdString();
  const QStringList expected = {"Found 2 cluster level significant cluster(s):",
                                "Cluster#: 1",
                                "Mass: 175692.0; p: " + p,
                                "Interval in points: 2 - 8",
                                "Interval in ms:     -2 - 10",
                                "Cluster#: 2",
                                "Mass: 87846.0; p: " + p,
                                "Interval in points: 10 - 16",
                                "Interval in ms:     14 - 26",
                                "Found 3 cluster(s) of sensor level significant points:",
                                "Mass 0: 175692.0; p: " + p,
                                "Mass 1: 87846.0; p: " + p,
                                "Mass 2: 2.0; p: 1.000000",
                                "------------------------------------------------------"};
  EXPECT_EQ(report.mid(found, expected.size()).join('\n').toStdString(),
            expected.join('\n').toStdString());
  EXPECT_TRUE(report.contains("Runs:            50 runs: the observed data and 49 permutations"))
      << report.join('\n').toStdString();
  EXPECT_EQ(clusterFolder.entryList({"SigCm-*"}, QDir::Files).size(), 2);

  // The sensor groups: the user's, then A's and C's, and none for B.
  QVornaDockWidgets::QVornaChannelGrouper* grouper = window->QVornaChanGroup;
  EXPECT_EQ(grouper->groupNames.toQStringList(), (QStringList{"back", "Cluster1", "Cluster2"}));
  EXPECT_EQ(grouper->groupSensorTexts, (QList<QStringList>{{"4"}, {"1", "2"}, {"3"}}));
}

// The two clusters survive at 0.2 and become sensor groups the program takes: Cz, in both, stays
// with the larger, and the log says so. The next pointwise ANOVA (Tools > ANOVA over every
// sensor and time point, "calc group values" ticked before) then runs without a box and writes
// its maps.
TEST_F(StatsRoadCluster, GroupsFromClustersSharingASensorAreTakenAndTheNextPointwiseAnovaRuns) {
  ASSERT_NO_FATAL_FAILURE(writeTheAverages(&sharedSensorData));
  ASSERT_NO_FATAL_FAILURE(openAverages());
  window->calculateDialog->rThread.work = [](QVornaDataProcessing::QVornaRThreadDriver& driver) {
    driver.permutationSeed = 12;
    driver.run();
  };
  ASSERT_NO_FATAL_FAILURE(runPermutationsFromTheMenu(50));
  const QDir stats(studyFile("stats"));
  const QString statsFile = stats.filePath("STATS-0001/condition-F.at.ar");
  ASSERT_TRUE(QFileInfo::exists(statsFile)) << log().toStdString();

  QVornaCalculateDialog* dialog = nullptr;
  ASSERT_NO_FATAL_FAILURE(findClustersOverTheWholeEpoch(statsFile, &dialog));
  ASSERT_TRUE(log().contains("2 cluster(s) survived!")) << log().toStdString();
  EXPECT_TRUE(log().contains("Cluster2 shares sensors with an earlier cluster: 2 (Cluster1)."))
      << log().toStdString();
  QVornaDockWidgets::QVornaChannelGrouper* grouper = window->QVornaChanGroup;
  EXPECT_EQ(grouper->groupNames.toQStringList(), (QStringList{"Cluster1", "Cluster2"}));
  EXPECT_EQ(grouper->groupSensorTexts, (QList<QStringList>{{"1", "2"}, {"3"}}));
  ASSERT_EQ(grouper->groupSensorIndices.size(), 2u);

  // Tools > ANOVA over every sensor and time point, the groups' tick on.
  boxes.texts.clear();
  window->actionRunANOVA->trigger();
  ASSERT_TRUE(dialog->isVisible());
  boxes.texts.clear(); // the question about the dialog open for the cluster level
  // "calc group values" as an earlier export left it ticked; every sensor and time point unticks
  // it on the page.
  dialog->sensorgroupGroup->setChecked(true);
  dialog->AllSensorsAndTimePointRadio->click();
  const StatisticsEnd end = runTheConditionAnova(*dialog, boxes.texts);
  ASSERT_TRUE(end.ended);
  EXPECT_TRUE(end.threadEnded);
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  const QString text = log();
  EXPECT_TRUE(text.contains("running pointwise ANOVA in VORNA")) << text.toStdString();
  EXPECT_TRUE(text.contains("pointwise ANOVA ended")) << text.toStdString();
  EXPECT_TRUE(QFileInfo::exists(stats.filePath("STATS/condition-F.at.ar"))) << text.toStdString();
}

} // namespace statsroadclustertest
