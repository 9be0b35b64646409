#pragma once
// The main window on the statistics road's averages, as the road's tests set it up: the window
// viewing averages, a temporary study with the six averages written into its folder, the sensors
// with the group {Fz, Cz} and the interval in the docks; the wait for a calculator's run; a
// teardown that lets the calculator and the statistics thread end before the window goes; the
// road's calculation over the batch and the averages opened as data sets instead.

#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "document/qvornadoc.h"
#include "shell/applicationsettings.h"
#include "shell/userdialogs.h"
#include "statsroad.h"
#include "study/qvornadef.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vornaTest::statsroad {

using vornaTest::waitFor;

// Waits up to ms milliseconds for the calculator's run (if one started), then for its end in the
// GUI thread.
inline void waitForTheRun(QVornaMainWindow::QVornaMain& window, int ms = 60000) {
  QVornaDialogs::QVornaCalculateDialog* dialog = window.calculateDialog;
  ASSERT_TRUE(dialog->calculatorThread.wait(ms));
  ASSERT_TRUE(waitFor([&] { return window.actionRunCalculation->isEnabled(); }));
  QCoreApplication::processEvents();
}

// The subject-major order a user opens or lists the six averages in: s1c1, s1c2, s2c1, ...
inline std::vector<std::pair<int, int>> subjectMajor() {
  std::vector<std::pair<int, int>> made;
  for (int k = 0; k < kSubjects * kConditions; ++k)
    made.emplace_back(k / kConditions, k % kConditions);
  return made;
}

class AveragesWindow : public ::testing::Test {
protected:
  // The main window viewing averages in the format the averages are written in.
  void openTheWindow() {
    window = vornaTest::mainWindow();
    window->setAnalysisType(QVorna::VIEWAVERAGE, false);
    window->setDataFormat(QVorna::DRIMS, false);
  }
  // The temporary study (its definition saved as the window holds it) and the six averages in
  // its folder, in batch order.
  void writeTheStudy() {
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    folder = QDir::cleanPath(study->path());
    files = writeAverages(folder);
    ASSERT_EQ(files.size(), kSubjects * kConditions);
  }
  // The four sensors, the group {Fz, Cz} and the interval of points 5 to 12, as a user sets them.
  void setTheGroupAndTheInterval() {
    for (const char* name : kSensors)
      window->doc->sensorConfig.SensorNames.push_back(vornaIo::vornaString(name));
    setTheDocksGroupAndInterval();
  }
  // The group {Fz, Cz} and the interval of points 5 to 12 in the docks.
  void setTheDocksGroupAndInterval() {
    window->QVornaIntervalMan->DefIntervals = {{kIntervalBegin, kIntervalEnd}};
    window->QVornaChanGroup->groupSensorIndices = {{0, 1}};
    window->QVornaChanGroup->groupSensorTexts = {{QStringLiteral("Fz"), QStringLiteral("Cz")}};
  }
  // The road as the user sets it up in the open window: the calculation of the group's
  // interval average of each average of the batch, the study with the six averages in the
  // batch, the group and the interval, and the first average loaded and drawn as the user
  // opened it (one trace per channel).
  void setUpTheRoad() {
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d.CALCULATE_DataInDatabaseDataInDataBase = false;
    d.CALCULATE_DataInERPERF = true;
    d.CALCULATE_DataInERPERFOpenedDataSets = false;
    d.CALCULATE_DataInERPERFDatasetsInBatch = true;
    d.CALCULATE_CalcGroups = true;
    d.CALCULATE_SensorGroupsAverage = true;
    d.CALCULATE_CalcIntervals = true;
    d.CALCULATE_IntervalsSourceDockWidget = true;
    d.CALCULATE_IntervalsValueAverage = true;
    ASSERT_NO_FATAL_FAILURE(writeTheStudy());
    window->QVornaBatchMan->batchList = files;
    setTheGroupAndTheInterval();
    loadTheFirstAverage();
  }
  // The first average loaded and drawn as the user opened it (one trace per channel).
  void loadTheFirstAverage() {
    auto* loaded = new vornaData::vornaDataSet();
    const arma::Mat<double> first = averageData(0, 0);
    for (int c = 0; c < kChannels; ++c) {
      auto* trace = new vornaData::vornaDataTrace();
      trace->Data = first.row(static_cast<arma::uword>(c)).t();
      loaded->dataTraces.push_back(trace);
    }
    window->doc->dataSets.append(loaded);
    // As the opening does: the entries that need averages follow them.
    window->updateDataActions();
  }
  // The program closed and started again on the road's study: a new window reading the study
  // file, the batch, the docks' group and interval and the first average set up again, the
  // navigator's baseline window the new one's.
  void restartTheProgram() {
    closeTheWindow();
    openTheWindow();
    window->studyFolder = folder;
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d = QVornaData::QVornaDef();
    d.filePath = study->definitionPath();
    bool failed = false;
    d.loadFields(&failed, d.filePath, false);
    ASSERT_FALSE(failed);
    window->QVornaBatchMan->batchList = files;
    setTheGroupAndTheInterval();
    loadTheFirstAverage();
  }
  // The files read from the opened data sets instead of the batch (emptied), opened in their
  // order: file k holds the average of subject made[k].first, condition made[k].second.
  void openAsDataSets(const std::vector<std::pair<int, int>>& made) {
    readTheOpenedDataSets();
    window->doc->clearDataSets();
    for (qsizetype k = 0; k < files.size(); ++k) {
      auto* set = new vornaData::vornaDataSet();
      set->avgMat = averageData(made[k].first, made[k].second);
      for (int c = 0; c < kChannels; ++c) {
        auto* trace = new vornaData::vornaDataTrace();
        trace->Data = set->avgMat.row(static_cast<arma::uword>(c)).t();
        set->dataTraces.push_back(trace);
      }
      set->filePath = vornaIo::vornaString(files[k]);
      set->fileName = vornaIo::vornaString(QFileInfo(files[k]).fileName());
      window->doc->dataSets.append(set);
    }
    window->updateDataActions();
  }
  // The calculations read the opened data sets, the batch emptied.
  void readTheOpenedDataSets() {
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d.CALCULATE_DataInERPERFOpenedDataSets = true;
    d.CALCULATE_DataInERPERFDatasetsInBatch = false;
    window->QVornaBatchMan->batchList.clear();
  }
  void TearDown() override {
    closeTheWindow();
    study.reset();
  }
  // The window gone once the calculator and the statistics thread have ended.
  void closeTheWindow() {
    if (window && window->calculateDialog.ifBuilt()) {
      QVornaDialogs::QVornaCalculateDialog* dialog = window->calculateDialog;
      dialog->calculatorThread.wait();
      dialog->rThread.exit(0);
      dialog->rThread.wait();
    }
    if (window && window->applicationSettings == &settingsRecord)
      window->applicationSettings = nullptr;
    window.reset();
  }

  // The window's settings record, the test's own (the window starts without one).
  ApplicationSettings* useOwnSettings() {
    window->applicationSettings = &settingsRecord;
    return &settingsRecord;
  }
  QString studyFile(const char* name) const { return QDir(folder).filePath(QLatin1String(name)); }
  void waitForTheRun(int ms = 60000) { statsroad::waitForTheRun(*window, ms); }

  // --- the steps the road's tests share ---------------------------------------------------
  // The window on the road (setUpTheRoad), the values written not opened in an editor.
  void openTheRoad() {
    openTheWindow();
    window->doc->studyDefinition.CALCULATE_DataOutSelectedValuesOpenFileInEditor = false;
    ASSERT_NO_FATAL_FAILURE(setUpTheRoad());
  }
  QString log() const { return readText(studyFile("qvornalog.html")); }
  // The values go to the factorial design's data file, not to the text file.
  void exportForTheDesign() {
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d.CALCULATE_DataOutSelectedValuesSaveToText = false;
    d.CALCULATE_DataOutSelectedValuesSaveToFactorialDesign = true;
  }
  // File > Open of each average in turn, as a user opens them; beside each lies the sensor
  // configuration its averaging left. The data sets opened before give way to them; `boxTexts`
  // (the boxes shown) say why when one is not opened.
  void openThroughFileOpen(const QStringList& paths, const QStringList& boxTexts) {
    window->doc->clearDataSets();
    ASSERT_TRUE(study->save()); // the first opening reads the study definition
    for (const QString& path : paths) {
      ASSERT_TRUE(writeSensorConfigBeside(path)) << path.toStdString();
      window->openDataFile(path, false, false, 23);
      ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
    }
    ASSERT_EQ(window->doc->dataSets.size(), paths.size()) << boxTexts.join('\n').toStdString();
  }
  // Triggers `entry`, whose calculate dialog shows modally, and sets the dialog with `choose`
  // (which clicks its button); waits for the run. A box responder would answer the dialog in
  // its place: the one installed steps aside until the dialog is up, then answers the run's
  // boxes again.
  void runTheModalEntry(QAction& entry,
                        const std::function<void(QVornaDialogs::QVornaCalculateDialog&)>& choose) {
    const QVornaUi::Responder responder = QVornaUi::setResponder({});
    vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
      QVornaUi::setResponder(responder);
      auto* shown = qobject_cast<QVornaDialogs::QVornaCalculateDialog*>(&modal);
      if (!shown) {
        modal.close();
        return;
      }
      choose(*shown);
    });
    answerer.start();
    entry.trigger();
    QVornaUi::setResponder(responder);
    ASSERT_EQ(answerer.answered, 1);
    ASSERT_NO_FATAL_FAILURE(waitForTheRun());
  }
  // Tools > ERP/ERF tools > Averages, the page ticked and set by `choose`, "Export values"
  // clicked; waits for the run.
  void
  runTheAveragesEntry(const std::function<void(QVornaDialogs::QVornaCalculateDialog&)>& choose) {
    window->actionERPERFAverages->trigger();
    QVornaDialogs::QVornaCalculateDialog* dialog = window->calculateDialog;
    ASSERT_TRUE(dialog->isVisible());
    dialog->averagesGroup->setChecked(true);
    choose(*dialog);
    dialog->exportValuesButton->click();
    ASSERT_NO_FATAL_FAILURE(waitForTheRun());
  }
  // Tools > Value export, its dialog accepted once `look` (when given) has seen it; waits up to
  // `ms` for the run.
  void runTheValueExport(const std::function<void(QWidget&)>& look = {}, int ms = 60000) {
    vornaTest::ModalAnswerer answerer([&](QWidget& modal) {
      if (look)
        look(modal);
      if (auto* dialog = qobject_cast<QDialog*>(&modal))
        dialog->accept();
    });
    answerer.start();
    window->actionValueExport->trigger();
    ASSERT_EQ(answerer.answered, 1);
    ASSERT_NO_FATAL_FAILURE(waitForTheRun(ms));
  }

  ApplicationSettings settingsRecord;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  QString folder;
  QStringList files;
};

// --- the design pages and the statistics run the road's tests share -------------------------

// The design's custom within factor "condition" of the road's two conditions (c1 c2).
inline void enterTheConditionFactor(QVornaDialogs::QVornaCalculateDialog& dialog) {
  dialog.FirstCustomWithinCheck->setChecked(true);
  dialog.FirstCustomWithinNameEdit->setText(QStringLiteral("condition"));
  dialog.FirstCustomWithinNCellsSpin->setValue(kConditions);
  dialog.FirstCustomWithinLabelsEdit->setText(QStringLiteral("c1 c2"));
}

// The sensor-group ANOVA of the road: `subjects` subjects, the sensor group "FzCz" and the
// interval "win" as the standard within factors, the condition factor, the program's engine.
inline void enterTheGroupAndIntervalDesign(QVornaDialogs::QVornaCalculateDialog& dialog,
                                           int subjects) {
  dialog.SelectedSensorsAndTimePointsRadio->setChecked(true);
  dialog.SensorGroupsNCellsSpin->setValue(1);
  dialog.SensorGroupsLabelsEdit->setText(QStringLiteral("FzCz"));
  dialog.IntevalsNCellsSpin->setValue(1);
  dialog.IntevalsLabelsEdit->setText(QStringLiteral("win"));
  dialog.NSubjectsSpin->setValue(subjects);
  enterTheConditionFactor(dialog);
  dialog.vornaBackendRadio->setChecked(true);
}

// The ANOVA with permutations over "All sensors and timepoints": the road's subjects, the
// condition factor, the program's engine, `permutations` permutations.
inline void enterThePermutationDesign(QVornaDialogs::QVornaCalculateDialog& dialog,
                                      int permutations) {
  dialog.AllSensorsAndTimePointRadio->click();
  dialog.NSubjectsSpin->setValue(kSubjects);
  enterTheConditionFactor(dialog);
  dialog.vornaBackendRadio->setChecked(true);
  dialog.NPermSpin->setValue(permutations);
}

// Tools > Cluster level on `statsFile` (the dialog still open for the permutations closed for
// it when the user agrees; `boxTexts` holds the boxes answered): all sensors neighbours, runs of
// at least two points, the sensor-level alpha 0.5.
inline QVornaDialogs::QVornaCalculateDialog*
openTheClusterLevel(QVornaMainWindow::QVornaMain& window, QStringList& boxTexts,
                    const QString& statsFile) {
  boxTexts.clear();
  window.actionClusterLevelAnalysis->trigger();
  QVornaDialogs::QVornaCalculateDialog* dialog = window.calculateDialog;
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(boxTexts.size(), 1) << boxTexts.join('\n').toStdString();
  EXPECT_TRUE(boxTexts.value(0).startsWith("The calculate dialog is open for"));
  boxTexts.clear();
  dialog->clusterFileEdit->setText(statsFile);
  dialog->maxDistNeighboursSpin->setValue(10.0);
  dialog->minLagSpin->setValue(2);
  dialog->alpha1Spin->setValue(0.5);
  return dialog;
}

// How a statistics request ended (see runTheStatistics).
struct StatisticsEnd {
  bool ended = false;       // finished, canceled or stopped within the time
  bool threadEnded = false; // the statistics thread ended as well (when waited for)
  bool finished = false;    // with its result document
  bool canceled = false;    // without one
};

// Clicks `run` on the calculate dialog and waits up to `ms` for the statistics request's end
// (finished or canceled) or for `stop`; then, with `thread`, up to 30 s for the statistics
// thread's end.
inline StatisticsEnd runTheStatistics(QVornaDialogs::QVornaCalculateDialog& dialog,
                                      QAbstractButton& run, int ms, bool thread,
                                      const std::function<bool()>& stop = {}) {
  using QVornaDialogs::QVornaCalculateDialog;
  QSignalSpy finished(&dialog, &QVornaCalculateDialog::ANOVAFinished);
  QSignalSpy canceled(&dialog, &QVornaCalculateDialog::ANOVACanceled);
  run.click();
  StatisticsEnd end;
  end.ended =
      waitFor([&] { return finished.count() + canceled.count() > 0 || (stop && stop()); }, ms);
  if (thread)
    end.threadEnded = dialog.rThread.wait(30000);
  QCoreApplication::processEvents();
  end.finished = finished.count() == 1;
  end.canceled = canceled.count() == 1;
  return end;
}

// The road's subjects and condition factor on the design page, the program's engine and no
// baseline: "Run ANOVA" until its end or the first box.
inline StatisticsEnd runTheConditionAnova(QVornaDialogs::QVornaCalculateDialog& dialog,
                                          const QStringList& boxes) {
  dialog.NSubjectsSpin->setValue(kSubjects);
  enterTheConditionFactor(dialog);
  dialog.vornaBackendRadio->setChecked(true);
  dialog.baselineGroup->setChecked(false);
  return runTheStatistics(dialog, *dialog.runAnovaButton, 120000, true,
                          [&boxes] { return !boxes.isEmpty(); });
}

// The box that tells the end of a pointwise ANOVA with permutations begins so.
inline const QString kSeriesEndBox =
    QStringLiteral("The pointwise ANOVA with permutations has ended after ");

// The boxes shown but the one that tells a series' end.
inline QStringList boxesBesidesTheSeriesEnd(const QStringList& texts) {
  QStringList others;
  for (const QString& text : texts)
    if (!text.startsWith(kSeriesEndBox))
      others << text;
  return others;
}

// The text file of a value export of the road: its header, then per condition and subject the
// average's name, the group named `group`, the road's interval and the known mean.
inline void expectTheValuesTable(const QString& path, const QString& group) {
  QStringList lines = dataLines(path);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.takeFirst(), QStringLiteral("file\tsensorgroup\tinterval\tdata"));
  ASSERT_EQ(lines.size(), kSubjects * kConditions);
  for (int c = 0; c < kConditions; ++c)
    for (int s = 0; s < kSubjects; ++s) {
      const QStringList f = lines[c * kSubjects + s].split(QLatin1Char('\t'));
      ASSERT_EQ(f.size(), 4);
      EXPECT_EQ(f[0], averageName(s, c));
      EXPECT_EQ(f[1], group);
      EXPECT_EQ(f[2], QStringLiteral("Pts%1-%2").arg(kIntervalBegin).arg(kIntervalEnd));
      EXPECT_DOUBLE_EQ(f[3].toDouble(), knownMean(s, c));
    }
}

} // namespace vornaTest::statsroad
