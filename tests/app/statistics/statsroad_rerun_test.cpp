// The statistics road walked twice in one calculate dialog, as a user goes from one entry of
// the Tools menu to the next on the six averages of the batch: Tools > ANOVA on the sensor group
// and two intervals, then Tools > ANOVA with permutations over all sensors and time points runs
// and writes the closed form's F map (the greyed interval count of the first design no longer
// counts); "calculate baseline" unticked, the dialog closed and opened again, stays unticked and
// the values are the averages' own; a statistics run the engine refuses says why in a box.
#include "data/dataset.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "statsroad.h"
#include "statsroadwindow.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include <cmath>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsroadreruntest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

class StatsRoadRerun : public AveragesWindow {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openTheRoad());
    exportForTheDesign();
  }
  QString boxTexts() const { return boxes.texts.join(QLatin1Char('\n')); }

  // The road's design on the factorial design tab: 3 subjects, the custom within factor
  // "condition" (c1 c2), one sensor group and `intervals` intervals, the program's engine.
  void enterDesign(QVornaCalculateDialog& dialog, int intervals) {
    dialog.SelectedSensorsAndTimePointsRadio->click();
    dialog.NSubjectsSpin->setValue(kSubjects);
    dialog.SensorGroupsNCellsSpin->setValue(1);
    dialog.SensorGroupsLabelsEdit->setText(QStringLiteral("FzCz"));
    dialog.IntevalsNCellsSpin->setValue(intervals);
    dialog.IntevalsLabelsEdit->setText(intervals == 1 ? QStringLiteral("win")
                                                      : QStringLiteral("early late"));
    enterTheConditionFactor(dialog);
    dialog.vornaBackendRadio->setChecked(true);
  }
  // "Run ANOVA" on the dialog on screen; true when the statistics finished (false: canceled).
  bool runAnova(int ms = 120000) {
    QVornaCalculateDialog* dialog = window->calculateDialog;
    const StatisticsEnd end = runTheStatistics(*dialog, *dialog->runAnovaButton, ms, true);
    EXPECT_TRUE(end.ended) << boxTexts().toStdString();
    EXPECT_TRUE(end.threadEnded);
    return end.finished;
  }
  // The F map of the pointwise ANOVA's observed run, a sensors x points average.
  arma::Mat<double> observedFMap() {
    arma::Mat<double> map;
    const QString path =
        QDir(studyFile("stats")).filePath(QStringLiteral("STATS-0001/condition-F.at.ar"));
    EXPECT_TRUE(readAverageFile(path, &map)) << path.toStdString() << "\n" << log().toStdString();
    return map;
  }

  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
};

// Tools > ANOVA on the group's two intervals (early, late), then Tools > ANOVA with
// permutations in the same dialog, "All sensors and timepoints" clicked and nothing else
// changed: the run goes through (it refused "The within factors have 40 cells, but the design
// counts 4!", in the log only) and the observed F map holds the closed form's F of the six
// averages at every point of Fz and Cz.
TEST_F(StatsRoadRerun, PermutationAnovaAfterASensorGroupAnovaGivesTheFMap) {
  window->QVornaIntervalMan->DefIntervals = {{kIntervalBegin, 8}, {9, kIntervalEnd}};
  window->OnANOVA();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  enterDesign(*dialog, 2);
  EXPECT_TRUE(runAnova()) << boxTexts().toStdString() << log().toStdString();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxTexts().toStdString();

  window->actionRunANOVAWithPermutations->trigger();
  ASSERT_TRUE(dialog->isVisible());
  dialog->AllSensorsAndTimePointRadio->click();
  // What the user left on the design tab is still there, greyed.
  EXPECT_EQ(dialog->IntevalsNCellsSpin->value(), 2);
  EXPECT_FALSE(dialog->IntevalsNCellsSpin->isEnabled());
  EXPECT_TRUE(dialog->FirstCustomWithinCheck->isChecked());
  dialog->NPermSpin->setValue(5);
  EXPECT_FALSE(runAnova()); // a pointwise run ends without a document
  // Only its end is told in a box.
  EXPECT_TRUE(boxesBesidesTheSeriesEnd(boxes.texts).isEmpty()) << boxTexts().toStdString();
  EXPECT_EQ(boxes.texts.filter(kSeriesEndBox).size(), 1) << boxTexts().toStdString();
  const QString text = log();
  EXPECT_TRUE(text.contains(QStringLiteral("running pointwise ANOVA in VORNA")))
      << text.toStdString();
  EXPECT_FALSE(text.contains(QStringLiteral("cells, but the design counts"))) << text.toStdString();

  const arma::Mat<double> f = observedFMap();
  ASSERT_EQ(f.n_rows, static_cast<arma::uword>(kChannels));
  ASSERT_EQ(f.n_cols, static_cast<arma::uword>(kPoints));
  for (arma::uword row = 0; row < 2; ++row)
    for (arma::uword column = 0; column < static_cast<arma::uword>(kPoints); ++column) {
      const double expected = oneWayRm(pointTable(row, column)).f;
      EXPECT_NEAR(f(row, column), expected, 1e-5 * expected)
          << kSensors[row] << " point " << column + 1;
    }
}

// The study's and the navigator's baseline are on (points 1 to the event); the user unticks
// "calculate baseline" on the ANOVA's page and closes the dialog. Tools > ANOVA again: the page is
// still unticked, and the run exports the averages' own interval means (a baseline correction would
// have taken off the pre-event level, 100 above them), without a baseline step in the log.
TEST_F(StatsRoadRerun, AnUntickedBaselineStaysOffAfterTheDialogIsOpenedAgain) {
  QVornaDockWidgets::QVornaNavigator* nav = window->navigator;
  ASSERT_NE(nav, nullptr);
  nav->MinBaseline = 1;
  nav->MaxBaseline = kTriggerPoint;
  nav->calcBaselineCheck->setChecked(true);
  window->doc->studyDefinition.CALCULATE_CalcBaseline = true;
  window->OnANOVA();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->baselineGroup->isChecked());
  dialog->baselineGroup->setChecked(false);
  dialog->close();
  ASSERT_FALSE(dialog->isVisible());

  window->OnANOVA();
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_FALSE(dialog->baselineGroup->isChecked());
  enterDesign(*dialog, 1);
  EXPECT_TRUE(runAnova()) << boxTexts().toStdString() << log().toStdString();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxTexts().toStdString();
  EXPECT_FALSE(window->doc->studyDefinition.CALCULATE_CalcBaseline);
  EXPECT_FALSE(log().contains(QStringLiteral("calculating baseline"))) << log().toStdString();
  const QStringList lines = dataLines(studyFile("RExport.txt"));
  ASSERT_EQ(lines.size(), 1 + kSubjects * kConditions) << lines.join('\n').toStdString();
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QStringList fields = lines[i].split(QLatin1Char('\t'));
    ASSERT_EQ(fields.size(), 6) << lines[i].toStdString();
    const int s = fields[1].toInt() - 1;
    const int c = fields[4].toInt() - 1;
    ASSERT_TRUE(s >= 0 && s < kSubjects && c >= 0 && c < kConditions) << lines[i].toStdString();
    EXPECT_DOUBLE_EQ(fields[5].toDouble(), knownMean(s, c)) << lines[i].toStdString();
  }
}

// A pointwise design without any factor (six subjects, one file each) passes the dialog's
// checks, and the engine refuses it: the user reads why in a box, not only in the log.
TEST_F(StatsRoadRerun, AStatisticsRunTheEngineRefusesSaysWhyInABox) {
  window->actionRunANOVAWithPermutations->trigger();
  QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->isVisible());
  dialog->AllSensorsAndTimePointRadio->click();
  dialog->NSubjectsSpin->setValue(kSubjects * kConditions);
  dialog->FirstCustomWithinCheck->setChecked(false);
  dialog->vornaBackendRadio->setChecked(true);
  EXPECT_FALSE(runAnova());
  const QString refusal = QStringLiteral("The ANOVA design has no factor!");
  EXPECT_TRUE(log().contains(refusal)) << log().toStdString();
  ASSERT_EQ(boxes.texts.filter(refusal).size(), 1) << boxTexts().toStdString();
  EXPECT_TRUE(boxes.texts.filter(refusal).front().startsWith(
      QStringLiteral("The statistics ran into a problem!")));
}

} // namespace statsroadreruntest
