// No text of the graphics view's axes drawn over another after an ECG run: the panels' tick
// labels, units, signal names and legends each stand apart from the others (on one line, a
// quarter of its height) and inside the view, in a large and a small main window, at pixel ratio
// 1 and, in a test process of its own, 2.
#include "childrun.h"
#include "ecgeditfixture.h"
#include "syntheticecg.h"
#include "textsapart.h"
#include "views/qvornagraphicsaxes.h"
#include "windowidle.h"

#include <QtWidgets/QGraphicsTextItem>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace graphicsTextsApart {

using vornaTest::EcgEditWindow;

// The texts of every panel that are on screen, in viewport pixels, each with the viewport as
// its room.
std::vector<vornaTest::TextItem> shownTexts(const QVornaMainWindow::QVornaGraphicsView& view) {
  const QRectF room(QPointF(0, 0), QSizeF(view.viewport()->size()));
  std::vector<vornaTest::TextItem> items;
  for (std::size_t k = 0; k < view.axesList.size(); ++k) {
    const QVornaPlot::QVornaGraphicsAxes& axes = *view.axesList[k];
    QList<const QGraphicsTextItem*> labels{axes.yLabel, axes.signalLabel};
    for (const auto* list : {&axes.yTickLabels, &axes.xTickLabels, &axes.legendLabels})
      for (const QGraphicsTextItem* label : *list)
        labels.append(label);
    for (const QGraphicsTextItem* label : labels) {
      if (!label || !label->isVisible() || label->toPlainText().trimmed().isEmpty())
        continue;
      const QRectF scene = label->mapRectToScene(QVornaPlot::drawnTextRect(label));
      // Turned a quarter where the text's own line runs down the screen.
      const QTransform toView = label->sceneTransform() * view.viewportTransform();
      const QPointF along = toView.map(QPointF(1, 0)) - toView.map(QPointF(0, 0));
      items.push_back({QStringLiteral("panel %1: %2").arg(k).arg(label->toPlainText()),
                       view.viewportTransform().mapRect(scene),
                       room,
                       {},
                       false,
                       {},
                       std::abs(along.y()) > std::abs(along.x())});
    }
  }
  return items;
}

TEST(GraphicsTextsApart, TheEcgPanelsInALargeAndASmallWindow) {
  const vornaTest::SyntheticEcg ecg = vornaTest::sixteenBeats();
  EcgEditWindow w(ecg.rPeak, ecg.samples, ecg.sampleRate);
  vornaTest::wanderIntervals(w);
  if (std::getenv("VORNA_TEST_GRAPHICS_SCREEN")) {
    EXPECT_DOUBLE_EQ(w.window->devicePixelRatioF(), 2.0);
  }
  for (const QSize size : {QSize(1280, 720), QSize(1043, 533)}) {
    SCOPED_TRACE(size.width());
    w.window->resize(size);
    w.showRange(0.0, 12.0);
    vornaTest::labelPanelUnits(w);
    ASSERT_TRUE(vornaTest::waitUntilShownAndIdle(*w.window));
    ASSERT_EQ(w.view->axesList.size(), 5u);
    const QStringList faults = vornaTest::textFaults(shownTexts(*w.view));
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " faults, the first:\n"
                                  << faults.mid(0, 8).join(QLatin1Char('\n')).toStdString();
  }
}

// The same at twice the density, in a test process of its own: the ratio is read when the
// application starts.
TEST(GraphicsTextsApartScreens, AtTwiceTheDensity) {
  if (std::getenv("VORNA_TEST_GRAPHICS_SCREEN"))
    GTEST_SKIP() << "run at one ratio already";
  vornaTest::application();
  const vornaTest::ChildRun run = vornaTest::runTestsAsChild(
      QStringLiteral("GraphicsTextsApart.*"), {{QStringLiteral("VORNA_TEST_GRAPHICS_SCREEN"), "2"},
                                               {QStringLiteral("QT_SCALE_FACTOR"), "2"}});
  vornaTest::expectChildPassed(run, "[  PASSED  ] 1 test", 4000);
}

} // namespace graphicsTextsApart
