// The statistics road over a restart, as a user walks it offscreen: the six averages of the batch
// opened through File > Open, Tools > ANOVA of the group and interval (its table in the statistics
// log), opened again and closed with R via Rserve chosen, then Tools > ANOVA with permutations
// over every sensor and point with only conditions exchanged on the program's engine, left with
// its Cancel (which puts back what its opening showed: the selected sensors and Rserve). A
// workspace saved then keeps the design the last run used; the program started again and the
// workspace reopened, Windows > Stats dialog shows the last ANOVA's table, and Tools > ANOVA with
// permutations shows the last run's design and runs it.
#include "designfilekeys.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "shell/userdialogs.h"
#include "statsroad.h"
#include "statsroadwindow.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QScopeGuard>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTextEdit>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsroadworkspacetest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

// Three subjects have 2^3 exchanges of their two conditions: the series runs each once.
constexpr int kExchanges = 8;
constexpr int kRunsAsked = 10; // the fewest the page takes

class StatsRoadWorkspace : public AveragesWindow {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openTheRoad());
    exportForTheDesign();
    // Opened from their files, so that the workspace opens them again; the batch stays the
    // source.
    ASSERT_NO_FATAL_FAILURE(openThroughFileOpen(files, boxes.texts));
    ASSERT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
    // The openings set the docks to the averages' own points.
    setTheDocksGroupAndInterval();
  }
  QVornaCalculateDialog& dialog() { return *window->calculateDialog; }
  int seriesRuns() const {
    return int(
        QDir(studyFile("stats")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name).size());
  }
  // Tools > ANOVA with permutations over every sensor and point, only conditions exchanged:
  // runs and waits for its end.
  void runThePermutationSeries(bool enter) {
    window->actionRunANOVAWithPermutations->trigger();
    ASSERT_TRUE(dialog().isVisible());
    if (enter) {
      EXPECT_TRUE(dialog().rserveBackendRadio->isChecked());
      enterThePermutationDesign(dialog(), kRunsAsked);
      dialog().permuteOnlyConditionsCheck->click();
    }
    dialog().baselineGroup->setChecked(false);
    const StatisticsEnd end = runTheStatistics(dialog(), *dialog().runAnovaButton, 120000, true);
    ASSERT_TRUE(end.ended) << boxes.texts.join('\n').toStdString();
    ASSERT_TRUE(end.threadEnded);
    ASSERT_EQ(seriesRuns(), kExchanges) << log().toStdString();
  }
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
};

TEST_F(StatsRoadWorkspace, AReopenedWorkspaceShowsTheLastRunsDesignAndResultsAndRunsIt) {
  window->OnANOVA();
  ASSERT_TRUE(dialog().isVisible());
  enterTheGroupAndIntervalDesign(dialog(), kSubjects);
  dialog().baselineGroup->setChecked(false);
  const StatisticsEnd single = runTheStatistics(dialog(), *dialog().runAnovaButton, 120000, true,
                                                [this] { return !boxes.texts.isEmpty(); });
  ASSERT_TRUE(single.finished) << log().toStdString() << boxes.texts.join('\n').toStdString();
  window->statsDialog->hide();
  // Opened again, R via Rserve chosen and the dialog closed: the study keeps that choice, and
  // the next opening shows it.
  window->OnANOVA();
  ASSERT_TRUE(dialog().isVisible());
  dialog().rserveBackendRadio->click();
  ASSERT_TRUE(dialog().close());

  ASSERT_NO_FATAL_FAILURE(runThePermutationSeries(true));
  QTest::mouseClick(dialog().cancelAnovaButton, Qt::LeftButton);
  ASSERT_FALSE(dialog().isVisible());
  // File > Save workspace as and, after the restart, File > Open workspace, the file chosen.
  const QString workspace = studyFile("road.vws");
  QVornaUi::setSaveFileResponder(
      [&](const QString&, const QString&, const QString&, QString*) { return workspace; });
  QVornaUi::setFileResponder(
      [&](const QString&, const QString&, const QString&) { return workspace; });
  const auto noChoosers = qScopeGuard([] {
    QVornaUi::setFileResponder({});
    QVornaUi::setSaveFileResponder({});
  });
  window->actionSaveVornaAs->trigger();
  ASSERT_EQ(window->currentWorkspaceFile, workspace);
  // The workspace keeps the design the last run used, not the one the Cancel put back.
  const QMap<QString, QString> kept =
      vornaTest::rawGroup(workspace, QStringLiteral("FactorialDesign"));
  const QMap<QString, QString> lastRun = {{"AllSensorsAndTimePointsStatus", "true"},
                                          {"SelectedSensorsAndTimePointsStatus", "false"},
                                          {"PermuteOnlyConditionsStatus", "true"},
                                          {"PermuteSubjectsAndConditionsStatus", "false"},
                                          {"StatisticsBackend", "VORNA"},
                                          {"NPermutations", QString::number(kRunsAsked)},
                                          {"FirstCustomWithinName", "condition"}};
  for (auto it = lastRun.cbegin(); it != lastRun.cend(); ++it)
    EXPECT_EQ(kept.value(it.key()), it.value()) << it.key().toStdString();

  ASSERT_NO_FATAL_FAILURE(restartTheProgram());
  window->actionOpenVorna->trigger();
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
  ASSERT_EQ(window->currentWorkspaceFile, workspace);
  ASSERT_EQ(window->doc->dataSets.size(), files.size());
  setTheDocksGroupAndInterval();

  // Windows > Stats dialog: the last ANOVA's table, with the factor of its design.
  window->actionShowStatsDialog->trigger();
  QVornaDialogs::QVornaStatsDialog* stats = window->statsDialog;
  ASSERT_TRUE(stats->isVisible());
  EXPECT_EQ(stats->windowTitle(), QStringLiteral("VORNA (Qt version) - ANOVA results"));
  expectTheConditionRow(stats->resultsHtml, oneWayRm(knownTable()), 1e-5);
  EXPECT_TRUE(stats->resultsEdit->toPlainText().contains(QStringLiteral("condition")));
  QStringList factors;
  for (int i = 0; i < stats->factorsList->count(); ++i)
    factors << stats->factorsList->item(i)->text();
  EXPECT_EQ(factors, QStringList{QStringLiteral("condition")});
  EXPECT_EQ(stats->dataFileEdit->text(), studyFile("RExport.txt"));
  stats->hide();

  // Tools > ANOVA with permutations: the last run's design, which runs as it shows.
  window->actionRunANOVAWithPermutations->trigger();
  ASSERT_TRUE(dialog().isVisible());
  EXPECT_TRUE(dialog().AllSensorsAndTimePointRadio->isChecked());
  EXPECT_TRUE(dialog().permuteOnlyConditionsCheck->isChecked());
  EXPECT_TRUE(dialog().vornaBackendRadio->isChecked());
  EXPECT_EQ(dialog().NSubjectsSpin->value(), kSubjects);
  EXPECT_EQ(dialog().NPermSpin->value(), kRunsAsked);
  EXPECT_EQ(dialog().FirstCustomWithinNameEdit->text(), QStringLiteral("condition"));
  EXPECT_EQ(dialog().FirstCustomWithinLabelsEdit->text(), QStringLiteral("c1 c2"));
  dialog().hide();
  const QString exchanged = QStringLiteral("permute only conditions within subjects");
  const qsizetype before = log().count(exchanged);
  boxes.texts.clear();
  ASSERT_NO_FATAL_FAILURE(runThePermutationSeries(false));
  EXPECT_EQ(log().count(exchanged), before + 1) << log().toStdString();
  const QMap<QString, QString> ran =
      vornaTest::rawGroup(studyFile("RDesign.txt"), QStringLiteral("FactorialDesign"));
  EXPECT_EQ(ran.value("AllSensorsAndTimePointsStatus"), QStringLiteral("true"));
  EXPECT_EQ(ran.value("PermuteOnlyConditionsStatus"), QStringLiteral("true"));
  EXPECT_EQ(ran.value("StatisticsBackend"), QStringLiteral("VORNA"));
}

} // namespace statsroadworkspacetest
