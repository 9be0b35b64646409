// What a user reads in the graphics view after an ECG run, in a 1280 x 720 main window: the ECG
// panel and the four parameter series (RR, T-wave amplitude, QT and PQ interval) with their
// signal names, units and tick labels. No two drawn texts cover each other, each text stands on
// one line in the box it is given, the tick labels stay inside their panel, and the curves inside
// their plot. Measured with the fonts the labels are drawn in, so any font gives the same verdict.
// Written to screenshots/graphicsaxestexts-<platform>.png beside the test program.
#include "ecgeditfixture.h"
#include "syntheticecg.h"
#include "views/qvornagraphicsaxes.h"
#include "windowidle.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtGui/QTextDocument>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsPathItem>
#include <QtWidgets/QGraphicsTextItem>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using vornaTest::EcgEditWindow;

struct ShownText {
  std::string what; // which panel and label, for the messages
  const QGraphicsTextItem* item;
  QRect pixels;  // where its text is drawn in the viewport
  QRectF extent; // the same, unrounded
};

// The texts of one axes that are on screen, with their drawn rectangles in viewport pixels.
void collectTexts(const QVornaMainWindow::QVornaGraphicsView& view,
                  const QVornaPlot::QVornaGraphicsAxes& axes, int panel,
                  std::vector<ShownText>& out) {
  const auto add = [&](const QGraphicsTextItem* item, const char* kind) {
    if (!item || !item->isVisible())
      return;
    const QRectF scene = item->mapRectToScene(QVornaPlot::drawnTextRect(item));
    out.push_back({"panel " + std::to_string(panel) + " " + kind + " \"" +
                       item->toPlainText().toStdString() + "\"",
                   item, view.mapFromScene(scene).boundingRect(),
                   view.viewportTransform().mapRect(scene)});
  };
  for (const QGraphicsTextItem* label : axes.yTickLabels)
    add(label, "y tick");
  for (const QGraphicsTextItem* label : axes.xTickLabels)
    add(label, "x tick");
  add(axes.yLabel, "unit");
  add(axes.signalLabel, "name");
}

TEST(GraphicsAxesTextsScreenshot, EcgPanelsShowTheirTextsApartAndWhole) {
  const vornaTest::SyntheticEcg ecg = vornaTest::sixteenBeats();
  EcgEditWindow w(ecg.rPeak, ecg.samples, ecg.sampleRate);
  vornaTest::wanderIntervals(w);
  for (int k : {EcgEditWindow::kRr, EcgEditWindow::kQt, EcgEditWindow::kPq})
    w.trace(k).Unit = vornaIo::vornaString(std::string("ms"));
  w.window->resize(1280, 720);
  w.showRange(0.0, 12.0);
  vornaTest::labelPanelUnits(w);
  ASSERT_TRUE(vornaTest::waitUntilShownAndIdle(*w.window));

  const QImage picture = w.window->graphicsViewContainer->grab().toImage();
  const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
  QDir().mkpath(dir);
  picture.save(dir +
               QStringLiteral("/graphicsaxestexts-%1.png").arg(QGuiApplication::platformName()));
  ASSERT_FALSE(picture.isNull());

  ASSERT_EQ(w.view->axesList.size(), 5u);
  std::vector<ShownText> texts;
  for (size_t k = 0; k < w.view->axesList.size(); ++k) {
    const QVornaPlot::QVornaGraphicsAxes& axes = *w.view->axesList[k];
    SCOPED_TRACE("panel " + std::to_string(k));
    const std::vector<ShownText>::size_type before = texts.size();
    collectTexts(*w.view, axes, int(k), texts);
    int ticks = 0;
    for (const QGraphicsTextItem* label : axes.yTickLabels)
      ticks += label->isVisible();
    EXPECT_GE(ticks, 2) << "an amplitude scale needs two numbers";
    ASSERT_TRUE(axes.signalLabel && axes.signalLabel->isVisible());
    if (!axes.settings->yLabelText.isEmpty()) {
      EXPECT_TRUE(axes.yLabel && axes.yLabel->isVisible()) << "the unit is left out";
    }
    // Tick labels lie inside their panel; curves inside their plot.
    const QRectF panel = axes.settings->axesRect;
    for (auto t = texts.begin() + std::ptrdiff_t(before); t != texts.end(); ++t) {
      if (t->what.find("y tick") == std::string::npos)
        continue;
      const QRectF drawn = t->item->mapRectToScene(QVornaPlot::drawnTextRect(t->item));
      EXPECT_GE(drawn.top(), panel.top() - 1e-6) << t->what;
      EXPECT_LE(drawn.bottom(), panel.bottom() + 1e-6) << t->what;
    }
    const QRectF plot = axes.settings->plotRect;
    for (const QGraphicsPathItem* curve : axes.curveItems) {
      if (!curve->isVisible() || curve->path().isEmpty())
        continue;
      const QRectF reach = curve->mapRectToScene(curve->path().controlPointRect());
      // Half a pixel: the last column's point may stand on the plot's edge.
      const double slackX = 0.5 * axes.unitsPerPixelX, slackY = 0.5 * axes.unitsPerPixelY;
      EXPECT_GE(reach.left(), plot.left() - slackX);
      EXPECT_LE(reach.right(), plot.right() + slackX);
      EXPECT_GE(reach.top(), plot.top() - slackY);
      EXPECT_LE(reach.bottom(), plot.bottom() + slackY);
    }
  }

  // Each text on one line, as wide as its words in its own font, and drawn to scale: as long
  // against as high on screen as in its own font (an upright label is turned, not squeezed).
  for (const ShownText& t : texts) {
    SCOPED_TRACE(t.what);
    const QFontMetricsF metrics(t.item->font());
    const QRectF box = QVornaPlot::drawnTextRect(t.item);
    EXPECT_EQ(t.item->document()->lineCount(), 1) << "the text is broken into lines";
    EXPECT_LE(box.height(), 1.5 * metrics.height());
    EXPECT_GE(box.width() + 0.5, metrics.horizontalAdvance(t.item->toPlainText()));
    const bool upright = t.item->rotation() != 0.0;
    const double along = upright ? t.extent.height() : t.extent.width();
    const double across = upright ? t.extent.width() : t.extent.height();
    ASSERT_GT(across, 0.0);
    EXPECT_NEAR((along / across) / (box.width() / box.height()), 1.0, 0.1);
  }
  // No two drawn texts overlap, within a panel or across panels.
  for (size_t i = 0; i < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(texts[i].pixels.intersects(texts[j].pixels))
          << texts[i].what << " and " << texts[j].what;
}

} // namespace
