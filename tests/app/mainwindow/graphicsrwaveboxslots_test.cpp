// The R-wave boxes through the main window's rubber band at the R-wave editing stage, the
// editing keys, and a whole editing session undone and redone through the Edit menu.
#include "ecgeditfixture.h"
#include "syntheticecg.h"
#include "views/qvornagraphicsaxes.h"

#include <QtGui/QAction>
#include <QtGui/QCursor>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QRubberBand>

#include <gtest/gtest.h>

namespace {

using vornaTest::EcgEditWindow;
using vornaTest::sameSeries;
using V = std::vector<double>;
const double kNoNextBeat = std::numeric_limits<double>::quiet_NaN(); // the last beat's interval

// Shown window on the given time range at the R-wave editing stage.
void prepare(EcgEditWindow& w, double start, double end) {
  w.window->show();
  QApplication::processEvents();
  w.window->currentStage = 1;
  w.window->doc->graphicsScales->tMin = start;
  w.window->doc->graphicsScales->tMax = end;
  w.view->updateVisibleRange(true);
}

// Viewport pixel of time t and amplitude v on the ECG axes.
QPoint pixelAt(EcgEditWindow& w, double t, double v) {
  const auto& s = *w.window->doc->graphicsAxesSettings[EcgEditWindow::kEcg];
  const auto& scales = *w.window->doc->graphicsScales;
  const double x = s.plotRect.x() + (t - scales.tMin) / scales.timePerUnit;
  const double y = s.plotRect.bottom() - (v - s.yMin) / s.amplitudePerUnit;
  return w.view->mapFromScene(QPointF(x, y));
}

void band(EcgEditWindow& w, double t0, double t1, double v0, double v1) {
  w.window->rubberBand->setGeometry(QRect(pixelAt(w, t0, v1), pixelAt(w, t1, v0)));
  w.window->rubberBand->show();
  w.view->rubberBandActive = true;
}

// RR values from the R list: the interval to the next R wave, NaN for the last.
V intervalsOf(const V& r) {
  V out;
  for (size_t i = 0; i < r.size(); ++i)
    out.push_back(i + 1 < r.size() ? (r[i + 1] - r[i]) * 1000.0 : kNoNextBeat);
  return out;
}

V seconds(int first, int last) {
  V out;
  for (int k = first; k <= last; ++k)
    out.push_back(double(k));
  return out;
}

TEST(GraphicsRWaveBoxSlots, DeleteBoxSpansTheGapAndComesBack) {
  EcgEditWindow w(seconds(1, 15));
  prepare(w, 0.0, 20.0);
  ASSERT_GT(w.view->width(), 300);
  const V before = w.rr();
  band(w, 5.5, 8.5, -0.5, 0.5); // R waves 5..7 (6, 7 and 8 s)
  w.window->actionDeleteBox->trigger();
  EXPECT_FALSE(w.view->rubberBandActive);
  EXPECT_FALSE(w.window->rubberBand->isVisible());
  EXPECT_TRUE(sameSeries(w.rTimes(), {1, 2, 3, 4, 5, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_NEAR(w.rr()[4], 4000.0, 1e-9);
  EXPECT_TRUE(sameSeries(w.rrTimes(), w.rTimes()));
  w.window->actionUndo->trigger();
  EXPECT_TRUE(sameSeries(w.rTimes(), seconds(1, 15)));
  EXPECT_TRUE(sameSeries(w.rr(), before));

  // A box from the first R wave on has nothing before it to correct.
  band(w, 0.2, 2.5, -0.5, 0.5);
  w.view->OnDeleteBox();
  EXPECT_EQ(w.edits().command(w.edits().count() - 1)->childCount(), 2);
  EXPECT_TRUE(sameSeries(w.rTimes(), seconds(3, 15)));

  // Outside the R-wave editing stage nothing is deleted but the selection goes.
  w.window->currentStage = 2;
  band(w, 5.5, 8.5, -0.5, 0.5);
  w.view->OnDeleteBox();
  EXPECT_TRUE(sameSeries(w.rTimes(), seconds(3, 15)));
  EXPECT_FALSE(w.view->rubberBandActive);
  // Insert box at another stage leaves the selection shown.
  band(w, 5.5, 8.5, -0.5, 0.5);
  w.view->OnInsertBox();
  EXPECT_TRUE(w.view->rubberBandActive);
}

// A synthetic ECG whose detection missed beats 4 and 9.
struct MissedBeats {
  vornaTest::SyntheticEcg ecg;
  V detected;
  MissedBeats() {
    vornaTest::SyntheticEcgOptions options;
    options.ibisMs = V(14, 800.0);
    ecg = vornaTest::makeSyntheticEcg(options);
    for (size_t k = 0; k < ecg.rPeak.size(); ++k)
      if (k != 4 && k != 9)
        detected.push_back(ecg.rPeak[k]);
  }
};

TEST(GraphicsRWaveBoxSlots, InsertBoxFindsMissedBeatsInTwoGaps) {
  const MissedBeats m;
  EcgEditWindow w(m.detected, m.ecg.samples, m.ecg.sampleRate);
  const double duration = double(m.ecg.samples.n_elem) / m.ecg.sampleRate;
  prepare(w, 0.0, duration);
  const double top = arma::max(m.ecg.samples);
  band(w, 0.01, duration - 0.01, 0.5 * top, top * 1.02);
  w.window->actionInsertBox->trigger();
  ASSERT_EQ(w.edits().count(), 2);
  const V r = w.rTimes();
  ASSERT_EQ(r.size(), m.ecg.rPeak.size());
  for (size_t k = 0; k < r.size(); ++k)
    EXPECT_NEAR(r[k], m.ecg.rPeak[k], 0.02) << k;
  EXPECT_TRUE(sameSeries(w.rr(), intervalsOf(r), 1e-6));
  EXPECT_TRUE(sameSeries(w.rrTimes(), r));
  w.window->actionUndo->trigger();
  w.window->actionUndo->trigger();
  EXPECT_TRUE(sameSeries(w.rTimes(), m.detected));
  EXPECT_TRUE(sameSeries(w.rr(), intervalsOf(m.detected), 1e-6));
}

// The R-wave stage's last R wave, set missing for want of an interval, gets one from the box's
// first beat, and keeps it when it is dragged afterwards.
TEST(GraphicsRWaveBoxSlots, InsertBoxAfterTheLastRWaveGivesItAnIntervalThatStays) {
  vornaTest::SyntheticEcgOptions options;
  options.ibisMs = V(14, 800.0);
  const vornaTest::SyntheticEcg ecg = vornaTest::makeSyntheticEcg(options);
  const V detected(ecg.rPeak.begin(), ecg.rPeak.end() - 2); // the last two missed
  EcgEditWindow w(EcgEditWindow::AfterRWaveStage{}, detected, ecg.samples, ecg.sampleRate);
  const double duration = double(ecg.samples.n_elem) / ecg.sampleRate;
  prepare(w, 0.0, duration);
  const double top = arma::max(ecg.samples);
  band(w, detected.back() + 0.2, duration - 0.01, 0.5 * top, top * 1.02);
  w.window->actionInsertBox->trigger();
  ASSERT_EQ(w.edits().count(), 1);
  ASSERT_EQ(w.rTimes().size(), ecg.rPeak.size());
  EXPECT_TRUE(sameSeries(w.rr(), intervalsOf(w.rTimes()), 1e-6));
  const size_t former = detected.size() - 1;
  const double perUnit = w.window->doc->graphicsScales->timePerUnit;
  w.view->axesList[EcgEditWindow::kEcg]->commitEventDrag(int(former), 0.05 / perUnit, 0, 0.0);
  ASSERT_EQ(w.edits().count(), 2);
  EXPECT_NEAR(w.rTimes()[former], detected.back() + 0.05, 1e-9);
  EXPECT_TRUE(sameSeries(w.rr(), intervalsOf(w.rTimes()), 1e-6));
  w.window->actionUndo->trigger();
  w.window->actionUndo->trigger();
  EXPECT_TRUE(sameSeries(w.rr(), intervalsOf(detected), 1e-6));
  EXPECT_TRUE(w.events().back().EventExcluded);
}

TEST(GraphicsRWaveBoxSlots, EveryEditIsUndoneAndRedoneThroughTheEditMenu) {
  const MissedBeats m;
  EcgEditWindow w(m.detected, m.ecg.samples, m.ecg.sampleRate);
  const double duration = double(m.ecg.samples.n_elem) / m.ecg.sampleRate;
  prepare(w, 0.0, duration);
  const V r0 = w.rTimes();
  const V rr0 = w.rr();
  const double top = arma::max(m.ecg.samples);
  const V& d = m.detected;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok); // none expected
  w.pressAt(d[1] + 0.01);
  w.window->actionInsertAt50->trigger();
  w.pressAt(w.rTimes()[5] + 0.01);
  w.window->actionInsertAt3366->trigger();
  w.pressAt(w.rTimes()[10] + 0.01);
  w.window->actionContinueToTheRight->trigger();
  w.pressAt(w.rTimes()[2] + 0.01);
  w.window->actionDelete->trigger();
  w.pressAt(w.rTimes()[3] + 0.01);
  w.window->actionSetMissingEvent->trigger();
  w.window->actionSetActiveEvent->trigger();
  w.pressAt(w.rTimes()[0] - 0.3);
  w.window->actionInsert->trigger();
  band(w, 0.01, duration - 0.01, 0.5 * top, top * 1.02);
  w.window->actionInsertBox->trigger();
  band(w, d[6] - 0.1, d[8] + 0.1, -1.0, 1.0);
  w.window->actionDeleteBox->trigger();
  const int entries = w.edits().count();
  EXPECT_TRUE(boxes.texts.isEmpty());
  ASSERT_EQ(entries, 10);
  const V r1 = w.rTimes();
  const V rr1 = w.rr();
  EXPECT_TRUE(sameSeries(w.rrTimes(), r1));
  for (int k = 0; k < entries; ++k)
    w.window->actionUndo->trigger();
  EXPECT_FALSE(w.window->actionUndo->isEnabled());
  EXPECT_TRUE(sameSeries(w.rTimes(), r0));
  EXPECT_TRUE(sameSeries(w.rr(), rr0));
  EXPECT_TRUE(sameSeries(w.rrTimes(), r0));
  for (int k = 0; k < entries; ++k)
    w.window->actionRedo->trigger();
  EXPECT_TRUE(sameSeries(w.rTimes(), r1));
  EXPECT_TRUE(sameSeries(w.rr(), rr1));
}

// Sends key to the view with the cursor over time t of the ECG axes; whether it was taken.
bool press(EcgEditWindow& w, Qt::Key key, double t) {
  QCursor::setPos(w.view->viewport()->mapToGlobal(pixelAt(w, t, 0.0)));
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(w.view, &event);
  return event.isAccepted();
}

TEST(GraphicsEditKeys, KeysReachTheirSlotsAtTheCursor) {
  EcgEditWindow w({9.0, 10.0, 11.0, 12.0});
  prepare(w, 8.0, 14.0);
  const double px =
      w.window->doc->graphicsScales->timePerUnit * w.view->sceneUnitsPerPixelX; // seconds per pixel
  press(w, Qt::Key_1, 10.2);
  EXPECT_TRUE(sameSeries(w.rTimes(), {9.0, 10.0, 10.5, 11.0, 12.0}));
  press(w, Qt::Key_I, 11.4);
  ASSERT_EQ(w.rTimes().size(), 6u);
  EXPECT_NEAR(w.rTimes()[4], 11.4, 2 * px);
  press(w, Qt::Key_D, 10.45); // nearest: 10.5
  EXPECT_TRUE(sameSeries(w.rTimes(), {9.0, 10.0, 11.0, w.rTimes()[3], 12.0}));
  press(w, Qt::Key_2, 9.1);
  EXPECT_EQ(w.rTimes().size(), 7u);
  EXPECT_NEAR(w.rTimes()[1], 9.0 + 1 / 3.0, 1e-9);
  EXPECT_FALSE(w.view->keyboardDelete);
  // Other keys keep the view's own handling (a letter is not taken).
  EXPECT_FALSE(press(w, Qt::Key_X, 10.0));
}

TEST(GraphicsEditKeys, BeforeASceneKeysAreSwallowed) {
  auto window = vornaTest::mainWindow();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_1, Qt::NoModifier);
  QApplication::sendEvent(window->graphicsView, &key);
  EXPECT_TRUE(key.isAccepted());
  QKeyEvent other(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
  QApplication::sendEvent(window->graphicsView, &other);
  EXPECT_TRUE(other.isAccepted());
  EXPECT_EQ(window->editUndoStack->count(), 0);
}

} // namespace
