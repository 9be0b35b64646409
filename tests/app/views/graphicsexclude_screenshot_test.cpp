// A picture of the selection edits on a skin-conductance signal: an excluded stretch (a gap in the
// curve), a connected one (a straight line) and a smoothed one whose selection is still shown.
// Written to screenshots/graphicsselectionedits-<platform>.png beside the test program.
#include "ecgeditfixture.h"
#include "shell/names.h"
#include "windowidle.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

#include "selection_edit_references.inc"

using vornaTest::EcgEditWindow;

TEST(GraphicsSelectionEditsScreenshot, GapLineAndSmoothedStretchAreDrawn) {
  arma::vec eda(kRefEda);
  eda += 0.08 * arma::sin(arma::linspace(0.0, 300.0, eda.n_elem)); // visible ripple
  EcgEditWindow w({1.0, 2.0}, eda, kRefRate);
  w.trace(EcgEditWindow::kEcg).Name = vornaIo::vornaString(std::string("EDA"));
  w.trace(EcgEditWindow::kEcg).Unit = vornaIo::vornaString(std::string("uS"));
  w.window->setAnalysisType(QVorna::EDA, false);
  w.window->resize(1600, 1000);
  w.showRange(8.0, 14.0);
  // Laid out at its size before the band is placed by the plot's pixels.
  ASSERT_TRUE(vornaTest::waitUntilShownAndIdle(*w.window));
  // A band just inside the signal's plot (the amplitudes only matter to the picture).
  const auto& axes = *w.window->doc->graphicsAxesSettings[EcgEditWindow::kEcg];
  const double low = axes.yMin + 0.05 * (axes.yMax - axes.yMin);
  const double high = axes.yMax - 0.05 * (axes.yMax - axes.yMin);
  w.selectBand(EcgEditWindow::kEcg, 8.6, 9.4, low, high);
  w.window->actionExclude->trigger();
  w.selectBand(EcgEditWindow::kEcg, 10.0, 10.9, low, high);
  w.window->actionConnect->trigger();
  w.selectBand(EcgEditWindow::kEcg, 11.8, 13.4, low, high);
  w.window->actionSmooth->trigger();
  ASSERT_EQ(w.edits().count(), 3);
  ASSERT_TRUE(vornaTest::waitUntilShownAndIdle(*w.window));

  const QImage picture = w.window->graphicsViewContainer->grab().toImage();
  const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
  QDir().mkpath(dir);
  picture.save(
      dir + QStringLiteral("/graphicsselectionedits-%1.png").arg(QGuiApplication::platformName()));
  ASSERT_FALSE(picture.isNull());

  // The excluded stretch leaves a gap: inside it, the columns of the signal's plot hold far fewer
  // curve-coloured pixels than the same width just before it.
  const auto& settings = *w.window->doc->graphicsAxesSettings[EcgEditWindow::kEcg];
  const QColor curve = settings.curvePen.color();
  const QPoint offset = w.view->mapTo(w.window->graphicsViewContainer, QPoint(0, 0));
  auto curvePixels = [&](double t0, double t1) {
    const int x0 = w.pixelAt(EcgEditWindow::kEcg, t0, low).x() + offset.x();
    const int x1 = w.pixelAt(EcgEditWindow::kEcg, t1, low).x() + offset.x();
    const int top = w.view->mapFromScene(settings.plotRect.topLeft()).y() + offset.y();
    const int bottom = w.view->mapFromScene(settings.plotRect.bottomLeft()).y() + offset.y();
    int count = 0;
    for (int x = x0; x < x1; ++x)
      for (int y = top; y < bottom; ++y)
        count += QColor(picture.pixel(x, y)) == curve;
    return count;
  };
  const int inGap = curvePixels(8.7, 9.3);
  const int before = curvePixels(8.0, 8.6);
  EXPECT_GT(before, 50);
  EXPECT_LT(inGap, before / 5);
}

} // namespace
