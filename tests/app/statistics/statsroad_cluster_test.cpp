// The cluster-level road as a user walks it, offscreen: six averages of three subjects x two
// conditions opened through File > Open, Tools > ANOVA with permutations over all sensors and
// points with ten permutations (the series' first run is the observed one), then Tools > Cluster
// level on its F map with a custom interval in ms. The averages carry no effect that any
// arrangement would not carry as well: at Fz and Cz, points 5 to 12, one subject's first
// condition lies 1 above the other five values, so every arrangement of the six values gives the
// same F (1) and every run the same cluster. At the cluster-level alpha 0.05 ten permutations
// cannot give a p below it: the dialog refuses before the run and names the count needed; at 0.2
// the run reports that no cluster survived (p 1), and the user's sensor groups stay as they were.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornachannelgrouper.h"
#include "document/qvornadoc.h"
#include "formats/drimsaverage.h"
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

class StatsRoadCluster : public AveragesWindow {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openTheRoad());
    // The study's averages replaced by the flat ones, under the same names.
    for (int k = 0; k < files.size(); ++k) {
      const int s = k % kSubjects;
      const int c = k / kSubjects;
      const vornaIo::vornaString error = vornaFileTypes::SaveDrimsAvgFile(
          vornaIo::vornaString(files[k]), flatData(s, c), kChannels, kPoints,
          arma::Col<double>(kChannels, arma::fill::ones), arma::Mat<double>(1, kChannels), 500.0f,
          arma::Col<double>{1}, arma::Col<double>{1}, 1, 1, kTriggerPoint, 0, 0, 0, 0, {});
      ASSERT_TRUE(error.narrow.empty()) << files[k].toStdString();
    }
  }

  // File > Open of each average in turn, with the sensor configuration its averaging left.
  void openAverages() { ASSERT_NO_FATAL_FAILURE(openThroughFileOpen(files, boxes.texts)); }

  // The user's own group in the sensor-group dock: "front" of Fz and Cz, set as the dock sets it.
  void setTheUsersGroup() {
    QVornaDockWidgets::QVornaChannelGrouper* grouper = window->QVornaChanGroup;
    QTableWidget* table = grouper->ui.channelGroupTable;
    table->clearContents();
    table->setColumnCount(1);
    table->setRowCount(4);
    table->setItem(0, 0, new QTableWidgetItem(QStringLiteral("front")));
    table->setItem(2, 0, new QTableWidgetItem(QStringLiteral("1")));
    table->setItem(3, 0, new QTableWidgetItem(QStringLiteral("2")));
    grouper->OnSetSensorGroups();
    ASSERT_EQ(grouper->groupNames.toQStringList(), QStringList{QStringLiteral("front")});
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
  boxes.texts.clear();

  // Tools > Cluster level: the F map, the sensor-level alpha 0.5 (F(1, 2) above 0.667), all
  // sensors neighbours, the interval 0 to 20 ms (points 4 to 14 after the event at point 4).
  // The dialog still open for the permutations is closed for it when the user agrees.
  window->actionClusterLevelAnalysis->trigger();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
  EXPECT_TRUE(boxes.texts[0].startsWith("The calculate dialog is open for"));
  boxes.texts.clear();
  dialog->clusterFileEdit->setText(statsFile);
  dialog->maxDistNeighboursSpin->setValue(10.0);
  dialog->minLagSpin->setValue(2);
  dialog->alpha1Spin->setValue(0.5);
  dialog->IOIGroup->setChecked(true);
  dialog->ioiCustomRadio->setChecked(true);
  dialog->ioiStartSpin->setValue(0.0);
  dialog->ioiEndSpin->setValue(20.0);
  dialog->alpha2P05Button->click();
  dialog->findClustersButton->click();
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(boxes.texts[0],
            "Sorry,\nwith 10 permutation(s) no cluster can reach the cluster level alpha of "
            "0.05:\nthe observed run counts in the permutation distribution, so the smallest p "
            "they can give is 0.1.\nA p below 0.05 needs at least 21 permutations.\n");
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
  EXPECT_TRUE(text.contains("Perm: 10; p: 1.000000")) << text.toStdString();
  EXPECT_FALSE(text.contains("cluster(s) survived!"));
  QDir stats(studyFile("stats/STATS-0001"));
  for (const QString& cm : stats.entryList({"Cm-*"}, QDir::Dirs))
    EXPECT_TRUE(QDir(stats.filePath(cm)).entryList({"SigCm-*"}, QDir::Files).isEmpty());

  // The user's group as it was.
  QVornaDockWidgets::QVornaChannelGrouper* grouper = window->QVornaChanGroup;
  EXPECT_EQ(grouper->groupNames.toQStringList(), QStringList{QStringLiteral("front")});
  EXPECT_EQ(grouper->groupSensorTexts, (QList<QStringList>{{"1", "2"}}));
}

} // namespace statsroadclustertest
