// The docks' drag labels and click labels: clamping along one axis, what the dock is told at
// press, move and release, labels without a single axis, and the value-mode labels' cycles.
#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"
#include "vornaapptest.h"
#include "widgets/qvornagraphlabel.h"

#include "data/dataset.h"
#include "document/qvornadoc.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>

namespace {

// A dock that gives fixed ranges and records every report.
class RecordingDock : public QWidget, public QVornaWidgets::QVornaGraphLabelParent {
public:
  // What graphLabelRange hands to a label. The names promise no order: the vertical test sets low
  // to 40 and high to 0.
  int low = 0;
  int high = 0;
  // One list for all three kinds of report, so a comparison also checks the order in which they
  // arrive.
  QStringList reports;
  void graphLabelMoved(int offset, QString key) override {
    reports << QStringLiteral("moved %1 %2").arg(offset).arg(key);
  }
  // The bool is written as 1 or 0, hence "state k 1" at press and "state k 0" at release.
  void graphLabelDragState(QString key, bool dragging) override {
    reports << QStringLiteral("state %1 %2").arg(key).arg(dragging);
  }
  void graphLabelReleased(int offset, QString key) override {
    reports << QStringLiteral("released %1 %2").arg(offset).arg(key);
  }
  // The bool goes unused, so a label gets the same pair whatever it passes; second must not be
  // null.
  int graphLabelRange(int* second, bool) override {
    *second = high;
    return low;
  }
  QWidget* graphLabelParentWidget() override { return this; }
};

// Takes a global point and maps it afresh on each call, since the label may have moved under the
// pointer since the last event. On release the left button is the cause but no longer counts as
// held.
void mouse(QWidget* w, QEvent::Type type, QPoint global) {
  QMouseEvent event(type, QPointF(w->mapFromGlobal(global)), QPointF(global), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                    Qt::NoModifier);
  // Delivered synchronously, so the event can live on the stack and its effects can be checked
  // right after the call.
  QApplication::sendEvent(w, &event);
}

class GraphLabels : public ::testing::Test {
protected:
  void SetUp() override {
    // Must come first: a QWidget cannot be constructed without an application.
    vornaTest::application();
    dock = std::make_unique<RecordingDock>();
    dock->resize(300, 200);
  }
  std::unique_ptr<RecordingDock> dock;
};

TEST_F(GraphLabels, AHorizontalLabelStopsAtItsBoundAndReleasesTheRawOffset) {
  QVornaWidgets::QVornaGraphLabel label(dock.get(), QStringLiteral("MinTime3d"), true, false);
  label.setGeometry(50, 20, 15, 8);
  // A child on the stack: it is destroyed before the fixture's dock, so the dock never tries to
  // delete it.
  QWidget line(dock.get());
  line.setGeometry(57, 30, 1, 16);
  label.attachWidget(&line);
  dock->low = 10;
  dock->high = 120;
  const QPoint start(100, 100);
  mouse(&label, QEvent::MouseButtonPress, start);
  mouse(&label, QEvent::MouseMove, start + QPoint(200, 7));
  // The drag asks for 50 + 200 = 250 and stops at 120, which makes the reported move 120 - 50 =
  // 70.
  EXPECT_EQ(label.x(), 120);
  EXPECT_EQ(label.y(), 20);
  EXPECT_EQ(line.pos(), QPoint(127, 30)); // the same distance, not moved vertically
  // Still reported as 70, although the label stays put: offsets count from the press, not from the
  // previous move.
  mouse(&label, QEvent::MouseMove, start + QPoint(300, 0));
  mouse(&label, QEvent::MouseButtonRelease, start + QPoint(300, 0));
  EXPECT_EQ(dock->reports,
            (QStringList{"state MinTime3d 1", "moved 70 MinTime3d", "moved 70 MinTime3d",
                         "state MinTime3d 0", "released 300 MinTime3d"}));
}

TEST_F(GraphLabels, AVerticalLabelClampsItsCentre) {
  QVornaWidgets::QVornaGraphLabel label(dock.get(), QStringLiteral("MinFreq"), false, true);
  label.setGeometry(5, 10, 8, 15);
  dock->low = 40; // the largest centre y
  dock->high = 0;
  mouse(&label, QEvent::MouseButtonPress, QPoint(0, 0));
  mouse(&label, QEvent::MouseMove, QPoint(0, 100));
  // The bound applies to the centre, whereas the horizontal label's applied to its left edge.
  // Integer division gives 15 / 2 = 7.
  EXPECT_EQ(label.y(), 33); // 40 - 15 / 2
}

TEST_F(GraphLabels, AClickWithoutMovingAndLabelsWithoutASingleAxis) {
  QVornaWidgets::QVornaGraphLabel label(dock.get(), QStringLiteral("k"), true, false);
  dock->high = 100;
  mouse(&label, QEvent::MouseButtonPress, QPoint(3, 3));
  mouse(&label, QEvent::MouseButtonRelease, QPoint(3, 3));
  EXPECT_EQ(dock->reports, (QStringList{"state k 1", "state k 0", "released 0 k"}));
  // Both axes at once, then neither.
  for (const bool both : {true, false}) {
    dock->reports.clear();
    QVornaWidgets::QVornaGraphLabel odd(dock.get(), QStringLiteral("odd"), both, both);
    mouse(&odd, QEvent::MouseButtonPress, QPoint(0, 0));
    mouse(&odd, QEvent::MouseMove, QPoint(20, 20));
    mouse(&odd, QEvent::MouseButtonRelease, QPoint(20, 20));
    EXPECT_TRUE(dock->reports.isEmpty()) << both;
    EXPECT_EQ(odd.pos(), QPoint(0, 0));
  }
}

TEST_F(GraphLabels, MeanLabelsCycleTheirModes) {
  QVornaMainWindow::QVornaDoc doc;
  for (int i = 0; i < 2; ++i)
    doc.dataSets.append(new vornaData::vornaDataSet());
  QVornaDockWidgets::QVornaIntervalManager intervals;
  intervals.links.doc = &doc;
  QVornaWidgets::QVornaMeanIntervalLabel* mean = intervals.MeanIntervalLabel;
  ASSERT_NE(mean, nullptr);
  // Starting from mode 0, four presses run through all modes and wrap round.
  const int expected[] = {1, 2, 3, 0};
  for (const int mode : expected) {
    mouse(mean, QEvent::MouseButtonPress, QPoint(1, 1));
    EXPECT_EQ(mean->mode, mode);
    EXPECT_EQ(intervals.IntervalMeanStatus, mode);
  }
  QVornaDockWidgets::QVornaFrequencyManager ranges;
  QVornaWidgets::QVornaMeanRangeLabel* rangeMean = ranges.MeanRangeLabel;
  // One mode fewer than the interval label: the third press is already back at 0.
  for (const int mode : {1, 2, 0}) {
    mouse(rangeMean, QEvent::MouseButtonPress, QPoint(1, 1));
    EXPECT_EQ(rangeMean->mode, mode);
    EXPECT_EQ(ranges.RangeMeanStatus, mode);
  }
}

} // namespace
