#pragma once
// For the tests that look at a shown window: the events delivered until the event loop has
// nothing left to do, once the window is on its screen, and a count of a widget's repaints.

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtTest/QTest>
#include <QtWidgets/QWidget>

namespace vornaTest {

// Counts the events the GUI thread's objects receive while it is installed on the application.
class EventTally : public QObject {
public:
  int seen = 0;

protected:
  bool eventFilter(QObject*, QEvent*) override {
    ++seen;
    return false;
  }
};

// Delivers the posted events (layout requests, the scenes' change notices, update requests and
// the repaints they make, zero timers) and what their handlers post in turn, until a pass of the
// event loop delivers no event at all; at most `passes` passes, against a timer that keeps
// firing.
inline void deliverUntilIdle(int passes = 200) {
  EventTally tally;
  QCoreApplication::instance()->installEventFilter(&tally);
  for (int k = 0; k < passes; ++k) {
    tally.seen = 0;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    if (tally.seen == 0)
      break;
  }
  QCoreApplication::instance()->removeEventFilter(&tally);
}

// Until `window` is exposed on its screen and what its showing, its resizing and the changes
// made since then posted is delivered: what it shows is laid out and painted.
inline bool waitUntilShownAndIdle(QWidget& window, int timeoutMs = 30000) {
  if (!QTest::qWaitForWindowExposed(&window, timeoutMs))
    return false;
  deliverUntilIdle();
  return true;
}

// The paint events a widget has received since this was made or since `count` was set back.
class PaintEvents : public QObject {
public:
  explicit PaintEvents(QWidget* widget) { widget->installEventFilter(this); }
  int count = 0;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++count;
    return false;
  }
};

} // namespace vornaTest
