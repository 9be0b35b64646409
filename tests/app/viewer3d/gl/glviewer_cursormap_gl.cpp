// An opened average mapped at the navigator's cursor, then drawn as single plots one after the
// other, as a user clicks "Single plot" again: with a real GL context (Mesa under Xvfb).
#include "docks/qvornanavigator.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "scalpseries.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include "formats/drimsaverage.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QSpinBox>

namespace {

constexpr int kSensors = 64;
constexpr int kPoints = 100;
constexpr int kTrigger = 26;

TEST(CursorMapPictures, SinglePlotTwiceWithACursorMapOnShow) {
  auto window = vornaTest::mainWindow();
  window->resize(1200, 800);
  window->show();
  window->setDataFormat(QVorna::DRIMS, false);
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  vornaTest::TemporaryStudy study(*window);
  const arma::Mat<double> angles = scalpSeries::capAngles(kSensors);
  scalpSeries::writeConfig(vornaTest::scratchFile("cursormap", "avg.qvcfg"), angles);
  arma::Mat<double> data(kSensors, kPoints, arma::fill::zeros);
  for (int s = kTrigger; s <= kPoints; ++s)
    for (int c = 0; c < kSensors; ++c)
      data(c, s - 1) = std::cos(angles(c, 0)) * (s - kTrigger);
  const auto path = vornaTest::scratchFile("cursormap", "avg.at");
  ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), data, kSensors,
                                               kPoints, {}, {}, 250.0f, {}, {}, 1, 0, kTrigger, 0,
                                               -1, -1, 0, {})
                  .toQString()
                  .isEmpty());
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->openDataFile(QString::fromStdString(path.string()), false, false, 23);
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
  ASSERT_EQ(window->doc->dataSets.size(), 1);

  QDockWidget* dock = window->mapperDock;
  ASSERT_NE(dock, nullptr);
  dock->setFloating(true);
  dock->show();
  QVornaDockWidgets::QVornaGLViewer* viewer = window->glViewer;
  viewer->setFixedSize(400, 300);
  ASSERT_TRUE(vornaTest::waitForGLContext(*viewer));
  window->actionActivateMapper->setChecked(true);
  window->toolActivateMapper();
  ASSERT_TRUE(viewer->m_sensorsValid);

  QSpinBox* cursor = window->navigator->CursorPointSpin;
  cursor->setValue(window->navigator->timeUnit == 1 ? 100 : 25);
  Q_EMIT cursor->editingFinished();
  ASSERT_TRUE(viewer->showsSamples());
  QTest::qWait(50);

  QVornaMainWindow::QVorna3dView* view = window->viewSet3d->ui.QVorna3dViewer;
  qsizetype items = -1; // the picture and, when shown, the colour bar: the same every click
  for (int click = 0; click < 3; ++click) {
    SCOPED_TRACE(click);
    window->OnGraphTypeSingle();
    QTest::qWait(50);
    if (items < 0)
      items = view->pixmapItems.size();
    EXPECT_GE(view->pixmapItems.size(), 1);
    EXPECT_EQ(view->pixmapItems.size(), items);
    EXPECT_TRUE(viewer->showsSamples());
    EXPECT_FALSE(viewer->m_offscreenRendering);
  }
  // The live head is drawn again after the series.
  viewer->update();
  QTest::qWait(50);
}

} // namespace
