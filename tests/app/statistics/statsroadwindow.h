#pragma once
// The main window on the statistics road's averages, as the road's tests set it up: the window
// viewing averages, a temporary study with the six averages written into its folder, the sensors
// with the group {Fz, Cz} and the interval in the docks; the wait for a calculator's run; a
// teardown that lets the calculator and the statistics thread end before the window goes.

#include "dialogs/calculate/qvornacalculatedialog.h"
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
#include <QtCore/QThread>
#include <QtGui/QAction>

#include <functional>
#include <memory>

namespace vornaTest::statsroad {

// Processes events until `done` holds; false after ms milliseconds.
inline bool waitFor(const std::function<bool()>& done, int ms = 60000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms)
      return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

// Waits up to ms milliseconds for the calculator's run (if one started), then for its end in the
// GUI thread.
inline void waitForTheRun(QVornaMainWindow::QVornaMain& window, int ms = 60000) {
  QVornaDialogs::QVornaCalculateDialog* dialog = window.calculateDialog;
  ASSERT_TRUE(dialog->calculatorThread.wait(ms));
  ASSERT_TRUE(waitFor([&] { return window.actionRunCalculation->isEnabled(); }));
  QCoreApplication::processEvents();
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
