// An R-wave edit undone leaves the graphics view drawing the ECG and RR axes as before the
// edit: the ECG curve with its markers and the RR series, whose samples the edit changes and
// gives back. (The flat QT and PQ series are left out: a flat window keeps the last amplitude
// range that had a span, which an edit may have changed.)
#include "ecgeditfixture.h"
#include "syntheticecg.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

using vornaTest::EcgEditWindow;

// The viewport's picture of the ECG and RR axes.
QImage ecgAndRrAxes(EcgEditWindow& w) {
  QApplication::processEvents();
  const QImage whole = w.view->viewport()->grab().toImage();
  const auto& settings = w.window->doc->graphicsAxesSettings;
  const QRectF scene =
      settings[EcgEditWindow::kEcg]->axesRect.united(settings[EcgEditWindow::kRr]->axesRect);
  return whole.copy(w.view->mapFromScene(scene).boundingRect());
}

TEST(GraphicsRWavePicture, UndoneInsertionAndDeletionRedrawTheFormerPicture) {
  vornaTest::SyntheticEcgOptions options;
  options.sampleRate = 500.0;
  for (int k = 0; k < 40; ++k)
    options.ibisMs.push_back(k % 2 ? 900.0 : 1100.0);
  options.noiseMv = 0.02;
  const vornaTest::SyntheticEcg ecg = vornaTest::makeSyntheticEcg(options);
  EcgEditWindow w(ecg.rPeak, ecg.samples, ecg.sampleRate);
  w.showRange(5.0, 15.0);
  const QImage before = ecgAndRrAxes(w);
  ASSERT_FALSE(before.isNull());
  struct Edit {
    const char* what;
    double at;
    QAction* action;
  };
  for (const Edit& e : {Edit{"insert at 50 %", 10.3, w.window->actionInsertAt50},
                        Edit{"delete", 10.1, w.window->actionDelete}}) {
    SCOPED_TRACE(e.what);
    w.pressAt(e.at);
    e.action->trigger();
    EXPECT_NE(ecgAndRrAxes(w), before) << "the edit shows";
    w.window->actionUndo->trigger();
    EXPECT_EQ(ecgAndRrAxes(w), before);
  }
}

} // namespace
