// A picture of the ECG event markers on a synthetic ECG: R waves as dashed full-band lines, the
// P, Q, S, T and T-offset marks as short lines on the signal, baselines as spans, one R wave and
// one T maximum set missing (grey), and one R wave held in the middle of a drag. Written to
// screenshots/graphicsmarkers-<platform>.png beside the test program.
#include "ecgeditfixture.h"
#include "syntheticecg.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicseventitem.h"
#include "windowidle.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

using vornaTest::EcgEditWindow;

TEST(GraphicsEventMarkersScreenshot, EcgMarkersAreDrawn) {
  vornaTest::SyntheticEcgOptions options;
  options.ibisMs = vornaTest::randomIbis(16, 750, 950, 60, 5);
  options.noiseMv = 0.01;
  const vornaTest::SyntheticEcg ecg = vornaTest::makeSyntheticEcg(options);
  EcgEditWindow w(ecg.rPeak, ecg.samples, ecg.sampleRate);
  w.trace(EcgEditWindow::kEcg).Unit = vornaIo::vornaString(std::string("mV"));
  // The lists as the ECG analysis leaves them after its wave detection.
  const std::vector<double>* marks[7] = {&ecg.rPeak, &ecg.pOnset, &ecg.qOnset, &ecg.sTrough,
                                         &ecg.tPeak, &ecg.pOnset, &ecg.tOffset};
  auto& lists = w.trace(EcgEditWindow::kEcg).EventLists;
  for (int l = 0; l < 7; ++l) {
    auto& list = lists[size_t(l)];
    for (size_t k = 0; k < list.Events.size(); ++k) {
      list.Events[k].EventTime = (*marks[l])[k];
      if (l == 5) {
        list.Events[k].EventValueA = ecg.qOnset[k];
        list.Events[k].EventValueB = 0.0;
      }
    }
    list.Active = true;
    if (l > 0) {
      list.ListWordA = l == 5 ? 0 : 1;
      list.ListWordB = l == 5 ? 1 : 0;
      list.DisplayFactor = 0.1;
      list.MarkerCount = 20;
    }
  }
  lists[0].Events[4].EventExcluded = true;
  lists[4].Events[5].EventExcluded = true;
  w.trace(EcgEditWindow::kRr).Data(4) = std::numeric_limits<double>::quiet_NaN();
  w.window->resize(1600, 1000);
  w.window->show();
  QApplication::processEvents();
  w.window->doc->graphicsScales->tMin = 2.0;
  w.window->doc->graphicsScales->tMax = 7.5;
  w.view->updateVisibleRange(true);
  // Laid out at its size before the marker is found by its pixel.
  ASSERT_TRUE(vornaTest::waitUntilShownAndIdle(*w.window));

  // R wave 6 pressed and pulled 25 pixels to the right, not yet dropped.
  QVornaPlot::QVornaGraphicsAxes& axes = *w.view->axesList[EcgEditWindow::kEcg];
  const auto& visible = axes.visibleEvents[0];
  const auto slot = std::find(visible.begin(), visible.end(), 6) - visible.begin();
  ASSERT_LT(size_t(slot), visible.size());
  QWidget* port = w.view->viewport();
  const QPoint at = w.view->mapFromScene(axes.eventItems[0][int(slot)]->line().center());
  QTest::mousePress(port, Qt::LeftButton, {}, at);
  QTest::mouseMove(port, at + QPoint(25, 0));
  ASSERT_TRUE(vornaTest::waitUntilShownAndIdle(*w.window));

  const QImage picture = w.window->graphicsViewContainer->grab().toImage();
  const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
  QDir().mkpath(dir);
  picture.save(dir +
               QStringLiteral("/graphicsmarkers-%1.png").arg(QGuiApplication::platformName()));
  QTest::mouseRelease(port, Qt::LeftButton, {}, at + QPoint(25, 0));
  ASSERT_FALSE(picture.isNull());

  int grey = 0;
  std::vector<int> listColour(7, 0);
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y) & 0xFFFFFF;
      grey += c == (QColor(Qt::gray).rgb() & 0xFFFFFF);
      for (int l = 0; l < 7; ++l)
        listColour[size_t(l)] +=
            c == (QVornaMainWindow::graphicsEventListColor(l).rgb() & 0xFFFFFF);
    }
  EXPECT_GT(grey, 50) << "no missing event drawn";
  for (int l = 0; l < 7; ++l)
    EXPECT_GT(listColour[size_t(l)], 10) << "no marker in list " << l << "'s colour";
  EXPECT_EQ(w.edits().count(), 1) << "the drop moved the R wave";
}

} // namespace
