// A picture of the graphics view after an ECG run: three synthetic ECG traces shown through the
// finish handler, 10 s of them. Written to build/screenshots/graphicsview-<platform>.png; under
// Xvfb (the xcb platform) the view draws through its OpenGL viewport.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/importsignalsselection.h"
#include "document/qvornadoc.h"
#include "finishedanalysis.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "syntheticecg.h"
#include "views/qvornagraphicsview.h"
#include "views/qvornagraphicsviewcontainer.h"
#include "vornamainwindowtest.h"

#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtOpenGLWidgets/QOpenGLWidget>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QDoubleSpinBox>

#include <gtest/gtest.h>

namespace {

TEST(GraphicsViewScreenshot, EcgRunIsDrawn) {
  auto window = vornaTest::mainWindow();
  window->resize(1600, 1000);
  window->setAnalysisType(QVorna::ECG, true);
  window->show();
  auto* ds = new vornaData::vornaDataSet();
  const char* names[] = {"ECG I", "ECG II", "ECG III"};
  for (int k = 0; k < 3; ++k) {
    vornaTest::SyntheticEcgOptions options;
    options.ibisMs = vornaTest::randomIbis(70, 700, 1000, 60, 11 + k);
    options.noiseMv = 0.02;
    options.wanderMv = 0.1;
    options.gain = 1.0 - 0.3 * k;
    const vornaTest::SyntheticEcg ecg = vornaTest::makeSyntheticEcg(options);
    auto* trace = new vornaData::vornaDataTrace();
    trace->Name = vornaIo::vornaString(std::string(names[k]));
    trace->Unit = vornaIo::vornaString(std::string("mV"));
    trace->SampleRate = ecg.sampleRate;
    trace->Data = ecg.samples;
    ds->dataTraces.push_back(trace);
    ds->traceRoles.push_back(0);
  }
  vornaTest::finishAnalysis(*window, ds, QStringLiteral("ecg.bdf"));
  window->timeRightSpin->setValue(10);
  Q_EMIT window->timeRightSpin->editingFinished();
  // The window is on the screen and laid out with the new range drawn into its scene.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get(), 30000));
  ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));

  QVornaMainWindow::QVornaGraphicsView* view = window->graphicsView;
  ASSERT_EQ(view->axesList.size(), 3U);
  QWidget* container = window->graphicsViewContainer;
  QImage picture;
  if (view->openGLViewport) {
    // Read once a frame of the laid-out view has reached the display.
    QSignalSpy swapped(view->openGLViewport, &QOpenGLWidget::frameSwapped);
    view->viewport()->update();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !swapped.isEmpty(); }, 30000));
    // The OpenGL viewport draws straight to the display: read the window's pixels there.
    const QPoint at = container->mapTo(window.get(), QPoint(0, 0));
    picture =
        window->screen()
            ->grabWindow(window->winId(), at.x(), at.y(), container->width(), container->height())
            .toImage();
  } else {
    picture = container->grab().toImage();
  }
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  picture.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/graphicsview-%1.png")
                   .arg(QGuiApplication::platformName()));
  ASSERT_FALSE(picture.isNull());
  QSet<QRgb> colours;
  int grey = 0, white = 0, blue = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y) & 0xFFFFFF;
      colours.insert(c);
      grey += c == 0xE4E4E4;
      white += c == 0xFFFFFF;
      blue += c == 0x191970; // midnightblue: the first trace's curve
    }
  const int area = picture.width() * picture.height();
  EXPECT_GT(colours.size(), 10) << "one flat colour";
  EXPECT_GT(grey, area / 50) << "the scene's grey around the axes";
  EXPECT_GT(white, area / 3) << "the axes' white plot areas";
  EXPECT_GT(blue, picture.width()) << "no curve in the first trace's colour";
}

} // namespace
