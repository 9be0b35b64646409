// The graphics view's mouse: selections open the selection menu only when large enough, a press
// on another signal's axes selects it, a right press outside the plots disables the event actions,
// the wheel zooms around the cursor (Ctrl: vertical stretch) and margin clicks step the window.
#include "docks/qvornapropertiesview.h"
#include "ecgeditfixture.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRubberBand>

#include <gtest/gtest.h>

namespace {

using vornaTest::EcgEditWindow;

// Fixture with a shown ECG window holding 58 R waves, one on each whole second from 1 to 58 s,
// over a flat signal, with 20 to 30 s visible. Tests aim in scene coordinates, convert them to
// viewport pixels and send the mouse events to the viewport.
class GraphicsMouse : public testing::Test {
protected:
  void SetUp() override {
    std::vector<double> r;
    for (double t = 1.0; t < 59.0; t += 1.0)
      r.push_back(t);
    // 6000 samples span 60 s if sample 1025 lies at 10.25 s, as in the event state tests, so the
    // last beat at 58 s is inside the recording.
    w = std::make_unique<EcgEditWindow>(r, arma::vec(6000, arma::fill::zeros));
    w->window->show();
    // Delivers the pending show and layout events first, because the pixel positions used later
    // depend on the laid-out view.
    QApplication::processEvents();
    setWindow(20.0, 30.0);
  }
  // Runs after a failed assertion too, so a menu popped up by one test is not left open for the
  // next. The window itself goes with the fixture, after this.
  void TearDown() override {
    for (QMenu* menu : {w->window->selectionContextMenu.data(), w->window->eventContextMenu.data()})
      if (menu)
        menu->hide();
  }
  // Writes the limits straight into the shared scales, then has the view take them over; without
  // the second step the axes would still show the old range.
  void setWindow(double start, double end) {
    w->window->doc->graphicsScales->tMin = start;
    w->window->doc->graphicsScales->tMax = end;
    w->view->updateVisibleRange(true);
  }
  std::pair<double, double> range() const {
    return {w->window->doc->graphicsScales->tMin, w->window->doc->graphicsScales->tMax};
  }
  QWidget* port() const { return w->view->viewport(); }
  // Rounds to whole pixels, so a time read back from such a point can be off by a fraction of a
  // pixel; hence the wide tolerances where the cursor's position matters.
  QPoint pixel(QPointF scene) const { return w->view->mapFromScene(scene); }
  QPoint plotCentre(int signal) const {
    return pixel(w->window->doc->graphicsAxesSettings[signal]->plotRect.center());
  }
  // The delta is in eighths of a degree, so 120 is one notch of a common wheel. The event is sent
  // synchronously, so the result can be checked right after the call.
  void wheel(QPoint at, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWheelEvent event(at, port()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(port(), &event);
  }
  std::unique_ptr<EcgEditWindow> w;
};

TEST_F(GraphicsMouse, OnlyALargeEnoughSelectionOpensTheMenu) {
  // At 25.6 s, between the beats' markers: a press on an R-wave marker drags it instead.
  const auto* ecg = w->window->doc->graphicsAxesSettings[0];
  // 5.6 s into the 10 s window is 56 % of the way across the plot. The plot's centre would not do:
  // it is 25 s, where a beat lies.
  const QPoint start = pixel(
      QPointF(ecg->plotRect.left() + (25.6 - 20.0) / w->window->doc->graphicsScales->timePerUnit,
              ecg->plotRect.center().y()));
  QTest::mousePress(port(), Qt::LeftButton, {}, start);
  EXPECT_TRUE(w->view->rubberBandActive);
  // 10 pixels wide and 50 high is refused although its area is larger than the 11 by 11 selection
  // accepted below: a tall box does not make up for a narrow one.
  QTest::mouseRelease(port(), Qt::LeftButton, {}, start + QPoint(10, 50));
  EXPECT_FALSE(w->view->selectionMenuShown);
  EXPECT_FALSE(w->view->rubberBandActive);
  EXPECT_FALSE(w->window->rubberBand->isVisible());
  EXPECT_FALSE(w->window->actionInsertBox->isEnabled());

  QTest::mousePress(port(), Qt::LeftButton, {}, start);
  QTest::mouseRelease(port(), Qt::LeftButton, {}, start + QPoint(11, 11));
  EXPECT_TRUE(w->view->selectionMenuShown);
  EXPECT_TRUE(w->window->selectionContextMenu->isVisible());
  EXPECT_TRUE(w->window->actionInsertBox->isEnabled()); // the ECG's R list is active
  EXPECT_TRUE(w->window->rubberBand->isVisible());
  // Closing the menu ends the selection.
  w->window->selectionContextMenu->hide();
  // No events are processed after the hide, so the selection has to end within that call.
  EXPECT_FALSE(w->view->rubberBandActive);
  EXPECT_FALSE(w->window->rubberBand->isVisible());
}

TEST_F(GraphicsMouse, PressOnAnotherAxesSelectsThatSignal) {
  QComboBox* box =
      w->view->propertiesView ? w->view->propertiesView->activeSignalCombo.data() : nullptr;
  ASSERT_TRUE(box);
  // The box's entries hold their traces' places, as the properties view fills it.
  box->clear();
  // Each entry's data is its trace's number, 0 for the ECG up to 4 for the PQ interval, in the
  // order of the names.
  int place = 0;
  for (const char* name : {"ECG", "RR interval", "T-wave amp.", "QT-interval", "PQ-interval"})
    box->addItem(QString::fromLatin1(name), place++);
  QTest::mousePress(port(), Qt::LeftButton, {}, plotCentre(EcgEditWindow::kRr));
  EXPECT_EQ(w->view->currentSignalIndex, EcgEditWindow::kRr);
  EXPECT_EQ(box->currentIndex(), EcgEditWindow::kRr);
  EXPECT_FALSE(w->view->rubberBandActive);
  QTest::mouseRelease(port(), Qt::LeftButton, {}, plotCentre(EcgEditWindow::kRr));
  // A name the box holds twice selects the trace pressed on, by its place.
  box->setItemText(EcgEditWindow::kQt, QStringLiteral("PQ-interval"));
  // Entries 3 and 4 now share one text. A search by text would stop at 3; the stored place leads
  // to 4.
  QTest::mousePress(port(), Qt::LeftButton, {}, plotCentre(EcgEditWindow::kPq));
  EXPECT_EQ(w->view->currentSignalIndex, EcgEditWindow::kPq);
  EXPECT_EQ(box->currentIndex(), EcgEditWindow::kPq);
  QTest::mouseRelease(port(), Qt::LeftButton, {}, plotCentre(EcgEditWindow::kPq));
  // Makes RR the current signal again, so the last check can tell a kept signal from a changed
  // one.
  QTest::mousePress(port(), Qt::LeftButton, {}, plotCentre(EcgEditWindow::kRr));
  QTest::mouseRelease(port(), Qt::LeftButton, {}, plotCentre(EcgEditWindow::kRr));
  // A trace the box lacks keeps the current signal.
  box->removeItem(EcgEditWindow::kTwa);
  // With entry 2 gone, the QT entry has moved up to index 2. Using the trace number as an index
  // would select QT here.
  QTest::mousePress(port(), Qt::LeftButton, {}, plotCentre(EcgEditWindow::kTwa));
  EXPECT_EQ(w->view->currentSignalIndex, EcgEditWindow::kRr);
}

TEST_F(GraphicsMouse, RightPressOutsideThePlotsDisablesTheEventActions) {
  const QRectF area = w->view->axesAreaRect;
  // Five pixels inside the left edge of the axes area, in the label margin beside the plot.
  const QPoint inLabels =
      pixel(QPointF(area.left() + 5 * w->view->sceneUnitsPerPixelX,
                    w->window->doc->graphicsAxesSettings[0]->plotRect.center().y()));
  QTest::mousePress(port(), Qt::RightButton, {}, inLabels);
  // NaN and -1 stand for no time and no event under the cursor.
  EXPECT_TRUE(std::isnan(w->view->cursorTime));
  EXPECT_EQ(w->view->leftEventIndex, -1);
  for (QAction* a :
       {w->window->actionInsert, w->window->actionDelete, w->window->actionInsertAt50,
        w->window->actionInsertAt3366, w->window->actionContinueToTheRight,
        w->window->actionContinueToTheLeft, w->window->actionSetMissingEvent,
        w->window->actionSetActiveEvent, w->window->actionDeleteBox, w->window->actionInsertBox})
    EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
  // The menu still opens, with these actions greyed out.
  EXPECT_TRUE(w->window->eventContextMenu->isVisible());
}

TEST_F(GraphicsMouse, WheelZoomsAroundTheCursor) {
  using P = std::pair<double, double>;
  const QRectF plots = w->view->plotsBoundingRect;
  const QPoint middle = pixel(plots.center());
  wheel(middle, 120);
  // One notch in divides the width by 1.5: 10 s becomes 6.667 s, 3.333 s to each side of 25 s. One
  // notch out gives 15 s, 17.5 to 32.5.
  EXPECT_NEAR(range().first, 21.667, 0.05);
  EXPECT_NEAR(range().second, 28.333, 0.05);
  setWindow(20, 30);
  wheel(middle, -120);
  EXPECT_NEAR(range().first, 17.5, 0.05);
  EXPECT_NEAR(range().second, 32.5, 0.05);
  setWindow(20, 30);
  wheel(middle, 5); // under one step: nothing
  EXPECT_EQ(range(), P(20, 30));
  wheel(middle, 40); // a partial notch counts as one
  // 40 is a third of a notch yet zooms by the full 1.5. The width does not depend on the cursor's
  // pixel, so the tolerance is tighter.
  EXPECT_NEAR(range().second - range().first, 10.0 / 1.5, 0.01);
  // At the left edge of the plots the start stays.
  setWindow(20, 30);
  wheel(pixel(QPointF(plots.left(), plots.center().y())), 120);
  EXPECT_NEAR(range().first, 20.0, 0.05);
  // Ctrl stretches the view vertically without a history entry.
  const int entries = w->window->navigationUndoStack->count();
  for (int k = 0; k < 3; ++k)
    wheel(middle, 120, Qt::ControlModifier);
  // Three notches at a factor of 1.2 each: 1.2 * 1.2 * 1.2 = 1.728.
  EXPECT_NEAR(w->view->verticalZoom, 1.728, 1e-12);
  EXPECT_EQ(w->window->navigationUndoStack->count(), entries);
}

TEST_F(GraphicsMouse, MarginClicksStepTheWindow) {
  using P = std::pair<double, double>;
  const QRectF area = w->view->axesAreaRect;
  const double px = w->view->sceneUnitsPerPixelX;
  const double py = w->view->sceneUnitsPerPixelY;
  struct Click {
    QPointF scene;
    P expected;
  };
  // Above the axes the window doubles around its centre, below them it halves, and left or right
  // it moves by its whole width of 10 s.
  const Click clicks[] = {
      {{area.center().x(), area.top() - 10 * py}, {15, 35}},
      {{area.center().x(), area.bottom() + 10 * py}, {22.5, 27.5}},
      {{area.left() - 10 * px, area.center().y()}, {10, 20}},
      {{area.right() + 10 * px, area.center().y()}, {30, 40}},
      {{area.left() - 10 * px, area.top() - 10 * py}, {20, 30}}, // a corner: nothing
  };
  for (const Click& c : clicks) {
    // Starts every click from the same range, so the expected values do not build on each other.
    setWindow(20, 30);
    const QPoint at = pixel(c.scene);
    QTest::mousePress(port(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(port(), Qt::LeftButton, {}, at);
    EXPECT_NEAR(range().first, c.expected.first, 1e-9);
    EXPECT_NEAR(range().second, c.expected.second, 1e-9);
  }
}

TEST_F(GraphicsMouse, MonitorsShowTimeAndValueOverThePlots) {
  // A constant signal makes the value shown independent of which sample the cursor's pixel falls
  // on.
  w->trace(EcgEditWindow::kEcg).Data.fill(0.25);
  QTest::mouseMove(port(), plotCentre(0));
  EXPECT_NEAR(w->view->timeMonitor->text().toDouble(), 25.0, 0.05);
  EXPECT_EQ(w->view->valueMonitor->text(), QStringLiteral("0.25"));
  // Leaving the axes area must empty both monitors rather than keep the last reading.
  QTest::mouseMove(
      port(), pixel(QPointF(w->view->axesAreaRect.center().x(), w->view->axesAreaRect.top() - 10)));
  EXPECT_TRUE(w->view->timeMonitor->text().isEmpty());
  EXPECT_TRUE(w->view->valueMonitor->text().isEmpty());
}

} // namespace
