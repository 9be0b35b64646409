// The graphics view as the main window drives it: an ECG run's finish builds its scene, the time
// toolbar's limits show the typed window, and the zoom actions walk the navigation history.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/importsignalsselection.h"
#include "document/qvornadoc.h"
#include "finishedanalysis.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "views/qvornagraphicsview.h"
#include "vornamainwindowtest.h"

#include <QtGui/QUndoStack>
#include <QtTest/QTest>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

namespace {

class GraphicsViewWiring : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->resize(1280, 800);
    window->setAnalysisType(QVorna::ECG, true);
    // A 60 s ECG as a finished run leaves it, shown by the finish handler.
    auto* ds = new vornaData::vornaDataSet();
    for (const char* name : {"ECG I", "ECG II"}) {
      auto* trace = new vornaData::vornaDataTrace();
      trace->Name = vornaIo::vornaString(std::string(name));
      trace->SampleRate = 100;
      trace->Data = arma::sin(arma::linspace(0, 300, 6000));
      ds->dataTraces.push_back(trace);
      ds->traceRoles.push_back(0);
    }
    vornaTest::finishAnalysis(*window, ds, QStringLiteral("ecg.bdf"));
    view = window->graphicsView;
  }
  void type(QDoubleSpinBox* spin, const QString& text) {
    spin->selectAll();
    QTest::keyClicks(spin, text);
    Q_EMIT spin->editingFinished();
  }
  std::pair<double, double> window_() const {
    return {window->doc->graphicsScales->tMin, window->doc->graphicsScales->tMax};
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaMainWindow::QVornaGraphicsView* view = nullptr;
};

TEST_F(GraphicsViewWiring, FinishedRunBuildsTheScene) {
  EXPECT_EQ(view->axesList.size(), 2U);
  ASSERT_TRUE(view->timeAxes);
  EXPECT_EQ(window->doc->graphicsAxesSettings.size(), 2);
  EXPECT_TRUE(window->doc->extraAxesSettings);
  EXPECT_EQ(window_(), std::make_pair(0.0, 60.0));
  EXPECT_DOUBLE_EQ(window->timeRightSpin->value(), 60.0);
}

TEST_F(GraphicsViewWiring, TypedLimitsShowThatWindowAndZoomOutReturns) {
  using P = std::pair<double, double>;
  type(window->timeLeftSpin, QStringLiteral("20"));
  type(window->timeRightSpin, QStringLiteral("30"));
  EXPECT_EQ(window_(), P(20, 30));
  EXPECT_EQ(view->timeScrollBar->value(), 250);
  EXPECT_DOUBLE_EQ(window->timeSizeSpin->value(), 10.0);
  EXPECT_TRUE(window->actionZoomOut->isEnabled());
  window->actionZoomOut->trigger();
  EXPECT_EQ(window_(), P(20, 60));
  window->actionZoomOut->trigger();
  EXPECT_EQ(window_(), P(0, 60));
  EXPECT_DOUBLE_EQ(window->timeLeftSpin->value(), 0.0);
  window->actionZoomIn->setEnabled(true);
  window->actionZoomIn->trigger();
  EXPECT_EQ(window_(), P(20, 60));
  window->actionTotalInterval->setEnabled(true);
  window->actionTotalInterval->trigger();
  EXPECT_EQ(window_(), P(0, 60));
}

TEST_F(GraphicsViewWiring, BlockedNavigationDisablesTheTimeControls) {
  view->setNavigationBlocked(true);
  EXPECT_FALSE(window->timeToolBar->isEnabled());
  EXPECT_FALSE(view->timeScrollBar->isEnabled());
  view->setNavigationBlocked(false);
  EXPECT_TRUE(view->timeScrollBar->isEnabled());
}

// Zoomed in on a 61.89 s recording, the time bar's last step (its End key, also after Home) shows
// the recording's last seconds whatever the window's size: the window ends at 61.89 s and keeps
// its size, though the bar counts in tenths of a second.
TEST(GraphicsViewScrolling, TheEndOfTheRecordingIsReachableAtEveryZoom) {
  auto window = vornaTest::mainWindow();
  window->resize(1280, 800);
  window->setAnalysisType(QVorna::ECG, true);
  auto* ds = new vornaData::vornaDataSet();
  auto* trace = new vornaData::vornaDataTrace();
  trace->Name = vornaIo::vornaString(std::string("ECG"));
  trace->SampleRate = 100;
  trace->Data = arma::sin(arma::linspace(0, 300, 6189)); // 61.89 s
  ds->dataTraces.push_back(trace);
  ds->traceRoles.push_back(0);
  vornaTest::finishAnalysis(*window, ds, QStringLiteral("ecg.bdf"));
  QVornaMainWindow::QVornaGraphicsView* view = window->graphicsView;
  QScrollBar* bar = view->timeScrollBar;
  const QVornaPlot::QVornaGraphicsScales& scales = *window->doc->graphicsScales;
  for (const double size : {1.6, 2.4, 2.45, 0.5, 10.0}) {
    SCOPED_TRACE(size);
    window->timeLeftSpin->setValue(20.0);
    Q_EMIT window->timeLeftSpin->editingFinished();
    window->timeRightSpin->setValue(20.0 + size);
    Q_EMIT window->timeRightSpin->editingFinished();
    ASSERT_NEAR(scales.tMax - scales.tMin, size, 1e-9);
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_End}) {
      QTest::keyClick(bar, key);
      EXPECT_NEAR(key == Qt::Key_End ? scales.tMax : scales.tMin, key == Qt::Key_End ? 61.89 : 0.0,
                  1e-9)
          << key;
      EXPECT_NEAR(scales.tMax - scales.tMin, size, 1e-9) << key;
    }
  }
}

} // namespace
