// An R-wave edit undone leaves the graphics view drawing what it drew before the edit: the ECG
// curve, its markers and the RR series (whose samples the edit changes and gives back).
#include "ecgeditfixture.h"
#include "syntheticecg.h"

#include <QtGui/QAction>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

namespace {

using vornaTest::EcgEditWindow;

QImage picture(EcgEditWindow& w) {
  QApplication::processEvents();
  return w.view->viewport()->grab().toImage();
}

TEST(GraphicsRWavePicture, UndoneInsertionAndDeletionRedrawTheFormerPicture) {
  vornaTest::SyntheticEcgOptions options;
  options.sampleRate = 500.0;
  options.ibisMs = std::vector<double>(40, 1000.0);
  options.noiseMv = 0.02;
  const vornaTest::SyntheticEcg ecg = vornaTest::makeSyntheticEcg(options);
  EcgEditWindow w(ecg.rPeak, ecg.samples, ecg.sampleRate);
  w.showRange(5.0, 15.0);
  const QImage before = picture(w);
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
    EXPECT_NE(picture(w), before) << "the edit shows";
    w.window->actionUndo->trigger();
    EXPECT_EQ(picture(w), before);
  }
}

} // namespace
