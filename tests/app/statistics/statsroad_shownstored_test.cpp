// The calculate dialog on the road's averages: what a control shows is what the study file keeps,
// what the next opening shows after the program's settings were read back and a workspace was
// reopened, and what the run takes; the ANOVA's Cancel puts back every control as the opening
// showed it.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/workspacefiles.h"
#include "statsroad.h"
#include "statsroadwindow.h"
#include "study/qvornadef.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QScopeGuard>
#include <QtCore/QSettings>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include <functional>

// Named: the unity build joins this file with the other tests of the folder.
namespace statsroadshownstoredtest {

using namespace vornaTest::statsroad;
using QVornaDialogs::QVornaCalculateDialog;

// Every control of the dialog by object name with the value it shows.
QMap<QString, QVariant> shownControls(QVornaCalculateDialog& dialog) {
  QMap<QString, QVariant> shown;
  for (QWidget* widget : dialog.findChildren<QWidget*>()) {
    if (widget->objectName().isEmpty())
      continue;
    QVariant value;
    if (auto* box = qobject_cast<QGroupBox*>(widget); box && box->isCheckable())
      value = box->isChecked();
    else if (auto* button = qobject_cast<QAbstractButton*>(widget); button && button->isCheckable())
      value = button->isChecked();
    else if (auto* spin = qobject_cast<QSpinBox*>(widget))
      value = spin->value();
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
      value = combo->currentText();
    else if (auto* edit = qobject_cast<QLineEdit*>(widget);
             edit && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
      value = edit->text();
    if (value.isValid())
      shown.insert(widget->objectName(), value);
  }
  return shown;
}

QStringList differences(const QMap<QString, QVariant>& was, const QMap<QString, QVariant>& is) {
  QStringList moved;
  for (auto it = was.cbegin(); it != was.cend(); ++it)
    if (is.value(it.key()) != it.value())
      moved << it.key() + QStringLiteral(": ") + it.value().toString() + QStringLiteral(" -> ") +
                   is.value(it.key()).toString();
  return moved;
}

class StatsRoadShownStored : public AveragesWindow {
protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(openTheRoad());
    window->doc->studyDefinition.CALCULATE_BaselineStartPoint = 1;
    window->doc->studyDefinition.CALCULATE_BaselineEndPoint = kTriggerPoint;
    ASSERT_TRUE(study->save());
  }
  QVornaCalculateDialog& dialog() { return *window->calculateDialog; }
  QVornaData::QVornaDef& def() { return window->doc->studyDefinition; }
  QVariant fileValue(const char* key) const {
    const QSettings file(study->definitionPath(), QSettings::IniFormat);
    return file.value(QStringLiteral("CALCULATE/") + QLatin1String(key));
  }
  // The program started again on the study: the definition read back from its file.
  void readTheStudyBack() {
    const QString path = study->definitionPath();
    def() = QVornaData::QVornaDef();
    def().filePath = path;
    bool failed = false;
    def().loadFields(&failed, path, false);
    ASSERT_FALSE(failed);
  }
  // The entry of calculation type `type` shown and closed with the window's close (a store).
  void showAndClose(int type, const std::function<void(QVornaCalculateDialog&)>& edit = {}) {
    dialog().setCalculationType(type);
    dialog().updateTabs();
    dialog().showModeless();
    ASSERT_TRUE(dialog().isVisible());
    if (edit)
      edit(dialog());
    ASSERT_TRUE(dialog().close());
  }
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
};

// Tools > ANOVA: the design's subjects, a custom factor and "Selected sensors and timepoints"
// changed, then the ANOVA's Cancel; the next ANOVA shows every control as the first one opened.
TEST_F(StatsRoadShownStored, AnovasCancelPutsBackEveryControl) {
  window->OnANOVA();
  ASSERT_TRUE(dialog().isVisible());
  const QMap<QString, QVariant> opened = shownControls(dialog());
  QRadioButton* other = dialog().SelectedSensorsAndTimePointsRadio->isChecked()
                            ? dialog().AllSensorsAndTimePointRadio
                            : dialog().SelectedSensorsAndTimePointsRadio;
  other->click();
  // The measures' switches run their slots as the user's clicks do.
  for (QGroupBox* box : {dialog().intervalGroup, dialog().sensorgroupGroup}) {
    box->setChecked(!box->isChecked());
    Q_EMIT box->clicked(box->isChecked()); // as the user's click on the box's title
  }
  dialog().NSubjectsSpin->setValue(dialog().NSubjectsSpin->value() + 2);
  dialog().FirstCustomWithinCheck->click();
  QTest::keyClicks(dialog().FirstCustomWithinNameEdit, QStringLiteral("condition"));
  dialog().baselineGroup->setChecked(!dialog().baselineGroup->isChecked());
  ASSERT_FALSE(differences(opened, shownControls(dialog())).isEmpty());
  QTest::mouseClick(dialog().cancelAnovaButton, Qt::LeftButton);
  ASSERT_FALSE(dialog().isVisible());

  window->OnANOVA();
  ASSERT_TRUE(dialog().isVisible());
  EXPECT_EQ(differences(opened, shownControls(dialog())).join('\n').toStdString(), "");
  dialog().close();
}

// Each control whose value a run takes: set on its page and stored, the study read back and the
// control put to what a new dialog shows, then opened again; a workspace written and read back;
// shown and stored agree at every stage.
TEST_F(StatsRoadShownStored, EveryCountAndChoiceSurvivesARestartAndAWorkspace) {
  const struct {
    const char* name;
    int type; // the entry's calculation type
    std::function<void(QVornaCalculateDialog&)> set;
    std::function<void(QVornaCalculateDialog&)> fresh; // as a new dialog's form starts
    std::function<bool(QVornaCalculateDialog&)> shown; // true: the value set shows
  } rows[] = {
      {"block size", 4,
       [](QVornaCalculateDialog& d) {
         d.averagesGroup->setChecked(true);
         d.calcAveragesByBlock->click();
         d.calcAveragesByBlockBlocksizeSpin->setValue(3);
       },
       [](QVornaCalculateDialog& d) { d.calcAveragesByBlockBlocksizeSpin->setValue(0); },
       [](QVornaCalculateDialog& d) { return d.calcAveragesByBlockBlocksizeSpin->value() == 3; }},
      {"difference reference", 4,
       [](QVornaCalculateDialog& d) {
         d.calcDifferenceReferenceCombo->setCurrentIndex(2);
         Q_EMIT d.calcDifferenceReferenceCombo->activated(2);
       },
       [](QVornaCalculateDialog& d) { d.calcDifferenceReferenceCombo->setCurrentIndex(0); },
       [](QVornaCalculateDialog& d) {
         return d.calcDifferenceReferenceCombo->currentText() == averageName(2, 0);
       }},
      {"calculate baseline unticked", 1,
       [](QVornaCalculateDialog& d) { d.baselineGroup->setChecked(false); },
       [](QVornaCalculateDialog& d) { d.baselineGroup->setChecked(true); },
       [](QVornaCalculateDialog& d) { return !d.baselineGroup->isChecked(); }},
  };
  def().CALCULATE_CalcBaseline = true;
  ASSERT_TRUE(study->save());
  const QString workspace = studyFile("road.qvws");
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_NO_FATAL_FAILURE(showAndClose(row.type, row.set));
    ASSERT_NO_FATAL_FAILURE(readTheStudyBack());
    row.fresh(dialog());
    ASSERT_NO_FATAL_FAILURE(showAndClose(row.type, [&](QVornaCalculateDialog& d) {
      EXPECT_TRUE(row.shown(d)) << "after the restart";
    }));
    ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, workspace));
    row.fresh(dialog());
    ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, workspace));
    ASSERT_NO_FATAL_FAILURE(readTheStudyBack());
    row.fresh(dialog());
    ASSERT_NO_FATAL_FAILURE(showAndClose(row.type, [&](QVornaCalculateDialog& d) {
      EXPECT_TRUE(row.shown(d)) << "after the workspace";
    }));
  }
  EXPECT_FALSE(fileValue("CALCULATE_CalcBaseline").toBool());
  EXPECT_TRUE(fileValue("CALCULATE_AverageBlockSize").toBool());
  EXPECT_EQ(QFileInfo(fileValue("CALCULATE_DifferenceReference").toString()).fileName(),
            averageName(2, 0));
}

// A workspace's calculator set-up is the one the next opening shows and the study keeps: the
// slope it holds shows on the calibration page although the study said otherwise before.
TEST_F(StatsRoadShownStored, TheWorkspacesCalculatorSetUpIsShownAndStored) {
  const QString workspace = studyFile("slope.qvws");
  ASSERT_NO_FATAL_FAILURE(showAndClose(0, [](QVornaCalculateDialog& d) {
    d.calibrateGroup->setChecked(true);
    d.calibrateSlopeEdit->setText(QStringLiteral("2.5"));
  }));
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, workspace));
  ASSERT_NO_FATAL_FAILURE(showAndClose(0, [](QVornaCalculateDialog& d) {
    d.calibrateGroup->setChecked(false);
    d.calibrateSlopeEdit->setText(QStringLiteral("1"));
  }));
  EXPECT_EQ(fileValue("CALCULATE_CalibrateSlope").toDouble(), 1.0);
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, workspace));
  ASSERT_NO_FATAL_FAILURE(showAndClose(0, [](QVornaCalculateDialog& d) {
    EXPECT_TRUE(d.calibrateGroup->isChecked());
    EXPECT_EQ(d.calibrateSlopeEdit->text().toStdString(), "2.5");
  }));
  EXPECT_EQ(def().CALCULATE_CalibrateSlope, 2.5);
  EXPECT_EQ(fileValue("CALCULATE_CalibrateSlope").toDouble(), 2.5);
  EXPECT_TRUE(fileValue("CALCULATE_CalcCalibration").toBool());
}

// The baseline tick, unticked or ticked, after the study was read back and a workspace reopened:
// the ANOVA's log says what its export did, and its values are the averages' own where the tick
// is off (the baseline would take off the pre-event level, 100 above them).
TEST_F(StatsRoadShownStored, TheBaselineTickShownIsTheOneTheRunUsesAndTheLogTells) {
  const QString workspace = studyFile("baseline.qvws");
  // Opened from their files: the workspace opens them again.
  ASSERT_NO_FATAL_FAILURE(openThroughFileOpen(files, boxes.texts));
  exportForTheDesign();
  for (const bool tick : {false, true}) {
    SCOPED_TRACE(tick ? "ticked" : "unticked");
    window->OnANOVA();
    ASSERT_TRUE(dialog().isVisible());
    dialog().baselineGroup->setChecked(tick);
    ASSERT_TRUE(dialog().close());
    EXPECT_EQ(fileValue("CALCULATE_CalcBaseline").toBool(), tick);
    ASSERT_NO_FATAL_FAILURE(readTheStudyBack());
    ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, workspace));
    ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, workspace));
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
    // The docks' group and interval were set past their forms, which the workspace keeps.
    setTheDocksGroupAndInterval();
    window->OnANOVA();
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().baselineGroup->isChecked(), tick);
    enterTheGroupAndIntervalDesign(dialog(), kSubjects);
    // The log keeps the earlier runs: only the lines this run adds count.
    const QString applied = QStringLiteral("calculating baseline (point #1 to point #%1)")
                                .arg(dialog().baselineEndSpin->value());
    const QString none = QStringLiteral("no baseline is applied");
    const qsizetype appliedBefore = log().count(applied);
    const qsizetype noneBefore = log().count(none);
    const StatisticsEnd end = runTheStatistics(dialog(), *dialog().runAnovaButton, 120000, true);
    EXPECT_TRUE(end.ended) << boxes.texts.join('\n').toStdString();
    const QString text = log();
    EXPECT_EQ(text.count(applied) > appliedBefore, tick) << text.toStdString();
    EXPECT_EQ(text.count(none) > noneBefore, !tick) << text.toStdString();
    EXPECT_EQ(fileValue("CALCULATE_CalcBaseline").toBool(), tick);
    // Points 1 to 4 lie 100 above the interval: the baseline leaves -100 of every mean.
    const QStringList lines = dataLines(studyFile("RExport.txt"));
    ASSERT_EQ(lines.size(), 1 + kSubjects * kConditions);
    for (qsizetype i = 1; i < lines.size(); ++i) {
      const QStringList f = lines[i].split(QLatin1Char('\t'));
      ASSERT_EQ(f.size(), 6) << lines[i].toStdString();
      const double mean = knownMean(f[1].toInt() - 1, f[4].toInt() - 1);
      EXPECT_DOUBLE_EQ(f[5].toDouble(), tick ? -100.0 : mean) << lines[i].toStdString();
    }
    dialog().close();
  }
}

// The road's group mean over the interval of each average in the batch's order, with the
// baseline of points `start` to `end` taken off every sensor first.
QList<double> correctedMeans(int start, int end) {
  QList<double> means;
  for (int c = 0; c < kConditions; ++c)
    for (int s = 0; s < kSubjects; ++s) {
      const arma::Mat<double> data = averageData(s, c);
      const arma::Mat<double> group = data.rows(0, 1);
      const arma::Col<double> baseline =
          arma::mean(group.cols(arma::uword(start - 1), arma::uword(end - 1)), 1);
      const arma::Mat<double> interval =
          group.cols(arma::uword(kIntervalBegin - 1), arma::uword(kIntervalEnd - 1));
      means << arma::mean(arma::vectorise(interval.each_col() - baseline));
    }
  return means;
}

// The values column of a value export's text file.
QList<double> exportedValues(const QString& path) {
  QStringList lines = dataLines(path);
  QList<double> values;
  if (!lines.isEmpty())
    lines.removeFirst();
  for (const QString& line : lines)
    values << line.split(QLatin1Char('\t')).value(3).toDouble();
  return values;
}

// A study restored to its defaults holds no baseline window: the page shows the navigator's. The
// baseline ticked, its start typed and its end left as shown, Calculate; the program started
// again (whose navigator holds another window), Calculate again: both runs take the window the
// page showed, their values are the same, and the study file holds the window.
TEST_F(StatsRoadShownStored, AWindowShownFromTheNavigatorIsTheRunsAndIsKeptOverARestart) {
  // A chooser the pages open for a name not yet typed is given none.
  QVornaUi::setFileResponder(
      [](const QString&, const QString&, const QString&) { return QString(); });
  QVornaUi::setSaveFileResponder(
      [](const QString&, const QString&, const QString&, QString*) { return QString(); });
  const auto noChoosers = qScopeGuard([] {
    QVornaUi::setFileResponder({});
    QVornaUi::setSaveFileResponder({});
  });
  window->actionConfigureStudy->trigger();
  QCoreApplication::processEvents();
  QVornaDialogs::QVornaConfigureStudyDialog* configure = window->configureStudyDialog;
  ASSERT_TRUE(configure && configure->isVisible());
  QTest::mouseClick(configure->buttonRestoreDefaultValues, Qt::LeftButton);
  QTest::mouseClick(configure->buttonOk, Qt::LeftButton);
  ASSERT_FALSE(configure->isVisible());
  ASSERT_EQ(fileValue("CALCULATE_BaselineStartPoint").toInt(), 0);
  ASSERT_EQ(fileValue("CALCULATE_BaselineEndPoint").toInt(), 0);
  boxes.texts.clear();

  const int start = 2, end = kTriggerPoint; // typed, and as the navigator shows it
  window->navigator->MinBaseline = 1;
  window->navigator->MaxBaseline = end;
  const QString first = studyFile("export1.txt");
  ASSERT_NO_FATAL_FAILURE(runTheValueExport([&](QWidget& modal) {
    auto& d = static_cast<QVornaCalculateDialog&>(modal);
    EXPECT_EQ(d.baselineStartSpin->value(), 1);
    EXPECT_EQ(d.baselineEndSpin->value(), end);
    // The road's calculation as a user sets it on the pages: evoked data of the batch, the
    // group's average over the dock's interval, into a text file not opened in an editor.
    d.erperfDataGroup->click();
    d.DATAIN_datasetsInBatchRadio->click();
    for (QGroupBox* step : {d.baselineGroup, d.sensorgroupGroup, d.intervalGroup}) {
      step->setChecked(true);
      Q_EMIT step->clicked(true); // as the click on its title
    }
    d.sensorgroupAverageRadio->click();
    d.intervalsDockWidgetRadio->click();
    if (!d.intervalValueAverageRadio->isChecked())
      d.intervalValueAverageRadio->click();
    d.DATAOUT_SelectedValueExportTextFileEdit->clear();
    QTest::keyClicks(d.DATAOUT_SelectedValueExportTextFileEdit, first);
    d.DATAOUT_SelectedValueExportSaveToTextRadio->click();
    if (d.DATAOUT_SelectedValueExportOpenFileInEditorCheck->isChecked())
      d.DATAOUT_SelectedValueExportOpenFileInEditorCheck->click();
    d.baselineStartSpin->selectAll();
    QTest::keyClicks(d.baselineStartSpin, QString::number(start));
    EXPECT_EQ(d.baselineStartSpin->value(), start);
  }));
  const QString window1 = QStringLiteral("calculating baseline (point #%1 to point #%2)");
  EXPECT_TRUE(log().contains(window1.arg(start).arg(end))) << log().toStdString();
  const QList<double> expected = correctedMeans(start, end);
  EXPECT_EQ(exportedValues(first), expected) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(fileValue("CALCULATE_BaselineStartPoint").toInt(), start);
  EXPECT_EQ(fileValue("CALCULATE_BaselineEndPoint").toInt(), end);

  ASSERT_NO_FATAL_FAILURE(restartTheProgram());
  window->navigator->MinBaseline = 3;
  window->navigator->MaxBaseline = kPoints;
  const QString second = studyFile("export2.txt");
  const qsizetype before = log().count(window1.arg(start).arg(end));
  ASSERT_NO_FATAL_FAILURE(runTheValueExport([&](QWidget& modal) {
    auto& d = static_cast<QVornaCalculateDialog&>(modal);
    EXPECT_TRUE(d.baselineGroup->isChecked());
    EXPECT_EQ(d.baselineStartSpin->value(), start);
    EXPECT_EQ(d.baselineEndSpin->value(), end);
    d.DATAOUT_SelectedValueExportTextFileEdit->clear();
    QTest::keyClicks(d.DATAOUT_SelectedValueExportTextFileEdit, second);
    // The destination line names the file the run writes.
    EXPECT_TRUE(d.destinationLabel->text().contains(second))
        << d.destinationLabel->text().toStdString();
  }));
  EXPECT_EQ(log().count(window1.arg(start).arg(end)), before + 1) << log().toStdString();
  EXPECT_EQ(exportedValues(second), expected) << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(fileValue("CALCULATE_BaselineStartPoint").toInt(), start);
  EXPECT_EQ(fileValue("CALCULATE_BaselineEndPoint").toInt(), end);
}

} // namespace statsroadshownstoredtest
