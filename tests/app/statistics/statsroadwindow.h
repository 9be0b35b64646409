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
#include "statsroad.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFileInfo>
#include <QtCore/QThread>
#include <QtGui/QAction>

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
    auto* loaded = new vornaData::vornaDataSet();
    const arma::Mat<double> first = averageData(0, 0);
    for (int c = 0; c < kChannels; ++c) {
      auto* trace = new vornaData::vornaDataTrace();
      trace->Data = first.row(static_cast<arma::uword>(c)).t();
      loaded->dataTraces.push_back(trace);
    }
    window->doc->dataSets.append(loaded);
  }
  // The files read from the opened data sets instead of the batch (emptied), opened in their
  // order: file k holds the average of subject made[k].first, condition made[k].second.
  void openAsDataSets(const std::vector<std::pair<int, int>>& made) {
    QVornaData::QVornaDef& d = window->doc->studyDefinition;
    d.CALCULATE_DataInERPERFOpenedDataSets = true;
    d.CALCULATE_DataInERPERFDatasetsInBatch = false;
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
    window->QVornaBatchMan->batchList.clear();
  }
  void TearDown() override {
    if (window && window->calculateDialog.ifBuilt()) {
      QVornaDialogs::QVornaCalculateDialog* dialog = window->calculateDialog;
      dialog->calculatorThread.wait();
      dialog->rThread.exit(0);
      dialog->rThread.wait();
    }
    if (window && window->applicationSettings == &settingsRecord)
      window->applicationSettings = nullptr;
    window.reset();
    study.reset();
  }

  // The window's settings record, the test's own (the window starts without one).
  ApplicationSettings* useOwnSettings() {
    window->applicationSettings = &settingsRecord;
    return &settingsRecord;
  }
  QString studyFile(const char* name) const { return QDir(folder).filePath(QLatin1String(name)); }
  void waitForTheRun(int ms = 60000) { statsroad::waitForTheRun(*window, ms); }

  ApplicationSettings settingsRecord;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  QString folder;
  QStringList files;
};

} // namespace vornaTest::statsroad
