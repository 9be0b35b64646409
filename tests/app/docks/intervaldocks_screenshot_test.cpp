// Pictures of the interval dock (ten fixed intervals over 125 points) and of the frequency-range
// dock (a custom table of three ranges), grabbed offscreen into the build folder's screenshots.
#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "vornaapptest.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include "screenshotlook.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QGraphicsSimpleTextItem>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

namespace {

// Grabs one picture of each dock state offscreen and checks the dock's fields and geometry before
// each save, so a picture is written only once the state it should show has been reached. The
// fixture builds a document with a single trace and a navigator that agree on 125 points at 250
// Hz. The test hands both docks plain pointers to them, then drives the docks by setting values
// and calling handlers directly, without a main window.
class DockPictures : public ::testing::Test {
protected:
  void SetUp() override {
    // The application has to exist before the first widget is constructed, here the navigator and
    // later the docks.
    vornaTest::application();
    docPtr = std::make_unique<QVornaMainWindow::QVornaDoc>();
    navPtr = std::make_unique<QVornaDockWidgets::QVornaNavigator>();
    auto* ds = new vornaData::vornaDataSet();
    auto* trace = new vornaData::vornaDataTrace();
    trace->SampleRate = 250;
    // A ramp from 1 to 125, one value per point; globalPower below has the same length.
    trace->Data = arma::regspace<arma::vec>(1, 125);
    trace->DataCalc = trace->Data;
    ds->dataTraces.push_back(trace);
    ds->globalPower = arma::vec(125, arma::fill::zeros);
    docPtr->dataSets.append(ds);
    // The interval dock's boxes count from this point: point 1 reads 1 - 26 = -25 and point 125
    // reads 125 - 26 = 99, the values checked in the test.
    navPtr->TriggerPoint = 26;
    navPtr->sampleRate = 250.0F;
    navPtr->MinTime = 1;
    navPtr->MaxTime = 125;
  }
  std::unique_ptr<QVornaMainWindow::QVornaDoc> docPtr;
  std::unique_ptr<QVornaDockWidgets::QVornaNavigator> navPtr;
};

TEST_F(DockPictures, TenFixedIntervalsAndACustomRangeTable) {
  // A local of the test, so it is destroyed before the fixture's document and navigator, whose raw
  // pointers it holds.
  QVornaDockWidgets::QVornaIntervalManager intervals;
  intervals.links.doc = docPtr.get();
  intervals.links.navigator = navPtr.get();
  intervals.resize(520, 430);
  intervals.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&intervals));
  intervals.UpdatesBlocked = false;
  intervals.setNumberOfPoints(125);
  intervals.NIntervalSpin->setValue(10);
  // setValue() does not emit editingFinished, which comes with Return or loss of focus, so the
  // handler is called by hand.
  intervals.OnNIntervalsSpinEditingFinished();
  intervals.setCurrentViewInterval(4);
  intervals.layoutControls();
  // The result is not checked here: the checks below repeat its conditions one by one, so a
  // timeout shows which one failed.
  vornaTest::waitFor(
      [&] {
        return intervals.NViewIntervals == 10 && intervals.intervalTable->rowCount() == 10 &&
               intervals.MinTime3dSpin->isVisible() &&
               intervals.MinTime3dLabel->x() < intervals.MaxTime3dLabel->x();
      },
      30000);
  ASSERT_EQ(intervals.NViewIntervals, 10);
  ASSERT_EQ(intervals.intervalTable->rowCount(), 10);
  EXPECT_TRUE(intervals.MinTime3dSpin->isVisible());
  EXPECT_EQ(intervals.MinTime3dSpin->value(), -25);
  EXPECT_EQ(intervals.MaxTime3dSpin->value(), 99);
  // The markers stand over the strip: the first at its left end, the last at its right.
  EXPECT_LT(intervals.MinTime3dLabel->x(), intervals.MaxTime3dLabel->x());
  ASSERT_TRUE(intervals.grab().toImage().save(vornaTest::screenshotPath("intervaldock.png")));

  // A last point typed that leaves six points: the ten intervals are cut to six, and the word
  // beside the count box says why, clear of the box and inside the dock.
  intervals.setMaxTime3d(6, false);
  const QLabel& note = *intervals.NIntervalSpinNote;
  // A width is awaited as well as visibility, since an empty rectangle would make the overlap
  // check below meaningless.
  ASSERT_TRUE(vornaTest::waitFor([&] { return note.isVisible() && note.width() > 0; }, 30000));
  EXPECT_EQ(intervals.NIntervals, 6);
  EXPECT_EQ(note.text(), QStringLiteral("cut from 10: the range holds 6 points"));
  // Both rectangles are mapped into the dock's coordinates, so they compare correctly whatever the
  // parents of the two widgets.
  const QRect noteBox(note.mapTo(&intervals, QPoint(0, 0)), note.size());
  const QRect countBox(intervals.NIntervalSpin->mapTo(&intervals, QPoint(0, 0)),
                       intervals.NIntervalSpin->size());
  EXPECT_FALSE(noteBox.intersects(countBox));
  EXPECT_TRUE(intervals.rect().contains(noteBox));
  ASSERT_TRUE(
      intervals.grab().toImage().save(vornaTest::screenshotPath("intervaldock-countcut.png")));

  QVornaDockWidgets::QVornaFrequencyManager ranges;
  ranges.links.doc = docPtr.get();
  ranges.links.navigator = navPtr.get();
  ranges.resize(520, 430);
  ranges.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&ranges));
  ranges.UpdatesBlocked = false;
  ranges.customSizeRadio->setChecked(true);
  ranges.RangeTable->setEnabled(true);
  QTableWidget& table = *ranges.RangeTable;
  table.setRowCount(3);
  const int limits[3][2] = {{5, 20}, {30, 60}, {80, 118}};
  const QColor colours[3] = {QColor(255, 200, 200), QColor(200, 230, 255), QColor(210, 250, 200)};
  for (int r = 0; r < 3; ++r) {
    // The table takes ownership of the items passed to setItem().
    table.setItem(r, 0, new QTableWidgetItem(QString::number(limits[r][0])));
    table.setItem(r, 1, new QTableWidgetItem(QString::number(limits[r][1])));
    auto* colour = new QTableWidgetItem(QString());
    // The third column carries its colour as the cell's background; its text stays empty.
    colour->setBackground(colours[r]);
    table.setItem(r, 2, colour);
  }
  ranges.OnSetRangeFile();
  vornaTest::waitFor([&] { return ranges.RangeRectItems.size() == 3; }, 30000);
  // Fatal on a mismatch, before first() below is called on the label list.
  ASSERT_EQ(ranges.RangeRectItems.size(), 3);
  // The limits appear as entered in the table, not counted from the trigger as in the interval
  // dock's boxes.
  EXPECT_EQ(ranges.RangeLabelItems.first()->text(), QStringLiteral("Pts 5-20"));
  ASSERT_TRUE(ranges.grab().toImage().save(vornaTest::screenshotPath("rangedock.png")));
}

} // namespace
