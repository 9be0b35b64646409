// Interval and frequency-range docks in the main window: windows from the 3-D range and the count,
// the table and the view matrices, spin-box conversions and the deferred repaint, rectangle
// labels and drags, the current-interval choice, interval files and the update block.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "shell/userdialogs.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornaboundspinbox.h"

#include "childrun.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include <functional>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsSceneMouseEvent>
#include <QtWidgets/QGraphicsSimpleTextItem>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolTip>

namespace {

using QVornaDockWidgets::QVornaFrequencyManager;
using QVornaDockWidgets::QVornaIntervalManager;
using QVornaDockWidgets::QVornaSpanRectItem;

// Channel c, point p (from 1) of data set d holds 1000 d + 10 c + p: window means are easy.
vornaData::vornaDataSet* rampDataSet(int d, int channels, int points) {
  auto* ds = new vornaData::vornaDataSet();
  for (int c = 0; c < channels; ++c) {
    auto* trace = new vornaData::vornaDataTrace();
    trace->SampleRate = 500;
    trace->Data = arma::regspace<arma::vec>(1, points) + 1000.0 * d + 10.0 * c;
    trace->DataCalc = trace->Data;
    ds->dataTraces.push_back(trace);
  }
  ds->globalPower = arma::vec(size_t(points), arma::fill::zeros);
  return ds;
}

QList<QPair<int, int>> rows(const QTableWidget& table) {
  QList<QPair<int, int>> out;
  for (int r = 0; r < table.rowCount(); ++r)
    out << qMakePair(table.item(r, 0) ? table.item(r, 0)->text().toInt() : -1,
                     table.item(r, 1) ? table.item(r, 1)->text().toInt() : -1);
  return out;
}

class IntervalDock : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    dock = window->QVornaIntervalMan;
    ranges = window->QVFrequencyEditor;
    nav = window->QVNavigator;
    nav->TriggerPoint = 1;
    nav->timeUnit = 0;
    nav->sampleRate = 500.0F;
    nav->MinTime = 1;
    nav->MaxTime = 125;
    QVornaUi::setResponder([this](QMessageBox::Icon, const QString&, const QString& text,
                                  QMessageBox::StandardButtons) {
      warnings << text;
      return QMessageBox::Ok;
    });
  }
  void TearDown() override {
    QVornaUi::setResponder({});
    QVornaUi::setFileResponder({});
    window.reset();
  }
  void load(int sets = 2, int channels = 3, int points = 125) {
    for (int d = 0; d < sets; ++d)
      window->doc->dataSets.append(rampDataSet(d, channels, points));
    window->dataSetCount = sets;
    dock->UpdatesBlocked = false;
  }
  // The 3-D range first ... last cut into `count` windows, as the count spin box commits it.
  void cut(int first, int last, int count) {
    dock->setMinTime3d(first, false);
    dock->setMaxTime3d(last, false);
    dock->NIntervalSpin->setValue(count);
    dock->OnNIntervalsSpinEditingFinished();
  }
  QString file(const QByteArray& content) {
    const QString path = QDir(dir.path()).filePath(QStringLiteral("i%1.txt").arg(++files));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return path;
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaIntervalManager* dock = nullptr;
  QVornaFrequencyManager* ranges = nullptr;
  QVornaDockWidgets::QVornaNavigator* nav = nullptr;
  QStringList warnings;
  QTemporaryDir dir;
  int files = 0;
};

TEST_F(IntervalDock, CountAndRangeGiveWindowsTableAndRectangles) {
  load();
  struct Case {
    int first, last, count;
    int length, windows;
    QList<QPair<int, int>> firstRows;
    int tableRows;
  } cases[] = {
      {1, 125, 10, 12, 10, {{1, 12}, {13, 24}, {109, 120}}, 10},
      // Both ends are points of the range: twelve points make four windows of three.
      {1, 12, 4, 3, 4, {{1, 3}, {4, 6}, {10, 12}}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.last);
    cut(c.first, c.last, c.count);
    EXPECT_EQ(dock->IntervalLength, c.length);
    EXPECT_EQ(dock->NViewIntervals, c.windows);
    EXPECT_EQ(dock->IntervalRectItems.size(), c.windows);
    EXPECT_EQ(dock->IntervalLabelItems.size(), c.windows);
    const auto table = rows(*dock->intervalTable);
    ASSERT_EQ(table.size(), c.tableRows);
    EXPECT_EQ(table.first(), c.firstRows.first());
    EXPECT_EQ(table[1], c.firstRows[1]);
    EXPECT_EQ(table.last(), c.firstRows.last());
    ASSERT_EQ(dock->DefIntervals.size(), size_t(c.tableRows));
    EXPECT_EQ(dock->IntervalColorVec->size(), c.tableRows);
  }
  // "all": one window per point, a rectangle and a table row for each of the 125 points.
  dock->setMinTime3d(1, false);
  dock->setMaxTime3d(125, false);
  dock->OnCreateAllIntervalButton();
  EXPECT_EQ(dock->NIntervals, 125);
  EXPECT_EQ(dock->IntervalLength, 1);
  EXPECT_EQ(dock->NViewIntervals, 125);
  EXPECT_EQ(dock->IntervalRectItems.size(), 125);
  EXPECT_EQ(dock->intervalTable->rowCount(), 125);
  EXPECT_EQ(rows(*dock->intervalTable).last(), qMakePair(125, 125));
}

// Both ends of a window are points of it: the windows that span the data take its last point
// too, in the table, the rectangles' labels and the view matrix.
TEST_F(IntervalDock, WindowsOverTheWholeDataCoverItsLastPoint) {
  enum class Make { Total, One, All, NewLength };
  struct Case {
    int points;
    Make make;
    int windows, length;
    QPair<int, int> first, last;
  } cases[] = {
      {361, Make::Total, 361, 1, {1, 1}, {361, 361}},
      {258, Make::One, 1, 258, {1, 258}, {1, 258}},
      {125, Make::All, 125, 1, {1, 1}, {125, 125}},
      {10, Make::NewLength, 10, 1, {1, 1}, {10, 10}}, // the count a short data length starts with
      {11, Make::One, 1, 11, {1, 11}, {1, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    window->doc->clearDataSets();
    load(1, 2, c.points);
    nav->NPoints = c.points;
    dock->setNumberOfPoints(c.points);
    switch (c.make) {
    case Make::Total:
      dock->OnCreateTotalIntervalButton();
      break;
    case Make::One:
      dock->OnCreate1IntervalButton();
      break;
    case Make::All:
      dock->OnCreateAllIntervalButton();
      break;
    case Make::NewLength:
      break;
    }
    EXPECT_EQ(dock->MinTime3d, 1);
    EXPECT_EQ(dock->MaxTime3d, c.points);
    EXPECT_EQ(dock->NIntervals, c.windows);
    EXPECT_EQ(dock->IntervalLength, c.length);
    EXPECT_EQ(dock->NViewIntervals, c.windows);
    const auto table = rows(*dock->intervalTable);
    ASSERT_EQ(table.size(), c.windows);
    EXPECT_EQ(table.first(), c.first);
    EXPECT_EQ(table.last(), c.last);
    ASSERT_EQ(dock->DefIntervals.size(), size_t(c.windows));
    EXPECT_EQ(dock->DefIntervals.back().end, c.points);
    ASSERT_EQ(dock->IntervalLabelItems.size(), c.windows);
    if (c.windows == 1) {
      EXPECT_EQ(dock->IntervalLabelItems.first()->text(), QStringLiteral("Pts 1-%1").arg(c.points));
    }
    // Each channel's view-matrix columns: the means of their windows, the last point included.
    const vornaData::vornaDataSet& set = *window->doc->dataSets[0];
    ASSERT_EQ(set.viewMat.n_cols, arma::uword(c.windows));
    for (arma::uword ch = 0; ch < 2; ++ch) {
      const arma::vec& data = set.dataTraces[ch]->Data;
      const arma::uword w = arma::uword(c.length);
      EXPECT_DOUBLE_EQ(set.viewMat(ch, set.viewMat.n_cols - 1),
                       arma::mean(data.subvec(data.n_elem - w, data.n_elem - 1)));
    }
  }
}

TEST_F(IntervalDock, CountAboveTheSpanAndAnEmptySpan) {
  load();
  dock->setMinTime3d(1, false);
  dock->setMaxTime3d(21, false);
  dock->NIntervals = 50;
  dock->recalcIntervals();
  EXPECT_EQ(dock->NIntervals, 21);
  EXPECT_EQ(dock->IntervalLength, 1);
  EXPECT_EQ(dock->NViewIntervals, 21);
  // First = last: a range of one point is one window of one point.
  dock->MinTime3d = dock->MaxTime3d = 30;
  dock->recalcIntervals();
  EXPECT_EQ(dock->NIntervals, 1);
  EXPECT_EQ(dock->IntervalLength, 1);
  EXPECT_EQ(dock->NViewIntervals, 1);
  // An end before the start: nothing moves.
  dock->MaxTime3d = 29;
  dock->recalcIntervals();
  EXPECT_EQ(dock->NIntervals, 0);
  EXPECT_EQ(dock->NViewIntervals, 1);
}

TEST_F(IntervalDock, EveryDataSetsViewMatrixHoldsTheWindowMeans) {
  load(3, 4, 125);
  cut(5, 125, 10); // length 12, windows from point 5
  ASSERT_EQ(dock->NViewIntervals, 10);
  for (int d = 0; d < 3; ++d) {
    const arma::mat& view = window->doc->dataSets[d]->viewMat;
    ASSERT_EQ(view.n_rows, 4u);
    ASSERT_EQ(view.n_cols, 10u);
    for (int c = 0; c < 4; ++c)
      for (int k = 0; k < 10; ++k) {
        // Points 5 + 12 k ... 16 + 12 k: their mean is the middle value.
        const double mean = 1000.0 * d + 10.0 * c + (5 + 12 * k + 16 + 12 * k) / 2.0;
        EXPECT_DOUBLE_EQ(view(c, k), mean) << d << " " << c << " " << k;
      }
  }
  // More windows than rectangles may be drawn: no items at all.
  dock->NViewIntervals = 10001;
  dock->rebuildIntervalItems();
  EXPECT_TRUE(dock->IntervalRectItems.isEmpty());
  EXPECT_TRUE(dock->IntervalLabelItems.isEmpty());
}

TEST_F(IntervalDock, SpinBoxValuesAndPointsConvertWithTheNavigatorsUnit) {
  load();
  int value = 0;
  nav->timeUnit = 1;
  nav->TriggerPoint = 26;
  nav->sampleRate = 250.0F;
  ASSERT_TRUE(dock->displayValue(1, &value));
  EXPECT_EQ(value, -100);
  ASSERT_TRUE(dock->displayValue(125, &value));
  EXPECT_EQ(value, 396);
  nav->TriggerPoint = 100;
  nav->sampleRate = 500.0F;
  dock->OnMinTime3dValueChanged(-50);
  EXPECT_EQ(dock->MinTime3d, 75);
  // An unknown unit shows nothing and takes nothing.
  nav->timeUnit = 2;
  EXPECT_FALSE(dock->displayValue(1, &value));
  dock->OnMinTime3dValueChanged(-40);
  EXPECT_EQ(dock->MinTime3d, 75);

  // "total" in points with the trigger at 1: the whole recording, one window per point.
  nav->timeUnit = 0;
  nav->TriggerPoint = 1;
  dock->OnCreateTotalIntervalButton();
  EXPECT_EQ(dock->MinTime3dSpin->value(), 0);
  EXPECT_EQ(dock->MaxTime3dSpin->value(), 124);
  EXPECT_EQ(dock->MinTime3d, 1);
  EXPECT_EQ(dock->MaxTime3d, 125);
  EXPECT_EQ(dock->NIntervals, 125);
}

TEST_F(IntervalDock, AShownTimeTypedBackKeepsItsPointAndATypedTimeGoesToItsNearestPoint) {
  // At 512 Hz a millisecond is no whole number of points: what a box shows, typed back, is the
  // point it was shown for, and a typed time takes the nearest point.
  load();
  nav->timeUnit = 1;
  nav->TriggerPoint = 52;
  nav->sampleRate = 512.0F;
  dock->OnMaxTime3dValueChanged(140);
  for (int point = 2; point <= 60; ++point) {
    int shown = 0;
    ASSERT_TRUE(dock->displayValue(point, &shown));
    EXPECT_EQ(shown, static_cast<int>(std::lround((point - 52) * 1000.0 / 512.0))) << point;
    dock->OnMinTime3dValueChanged(shown);
    EXPECT_EQ(dock->MinTime3d, point) << "shown as " << shown;
  }
  dock->OnMinTime3dValueChanged(-20); // -10.24 points
  EXPECT_EQ(dock->MinTime3d, 42);
  dock->OnMinTime3dValueChanged(-19); // -9.73 points
  EXPECT_EQ(dock->MinTime3d, 42);
  dock->OnMinTime3dValueChanged(-18); // -9.22 points
  EXPECT_EQ(dock->MinTime3d, 43);
}

// The two bound boxes typed into as a user types (digit by digit, then Return), in either order
// and across each other: the range drawn, the window the calculation reads and the boxes agree.
// The boxes count from the event at point 79 of 400 points; "max." starts at 47 (point 126).
TEST_F(IntervalDock, TheRangeTheBoundBoxesShowIsTheOneDrawnAndUsedWhateverTheTypingOrder) {
  load(1, 2, 400);
  dock->setNumberOfPoints(400);
  nav->TriggerPoint = 79;
  const auto type = [](QSpinBox* spin, int value) {
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Return);
  };
  struct Typed {
    bool min;
    int value;
  };
  const struct {
    const char* what;
    QList<Typed> typing;
    int shownMin, shownMax; // what the boxes show afterwards
  } cases[] = {
      {"min past max, then max", {{true, 154}, {false, 205}}, 154, 205},
      {"max, then min", {{false, 205}, {true, 154}}, 154, 205},
      {"min past max alone: max follows it", {{true, 154}}, 154, 154},
      {"max below min: min follows it", {{true, 10}, {false, 5}}, 5, 5},
      {"min before the data: its first point", {{true, -500}}, -78, 47},
      {"max after the data: its last point", {{false, 900}}, 0, 321},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cut(79, 79 + 47, 1);
    dock->setSpinValue(dock->MinTime3dSpin, dock->MinTime3d);
    dock->setSpinValue(dock->MaxTime3dSpin, dock->MaxTime3d);
    ASSERT_EQ(dock->MaxTime3dSpin->value(), 47);
    for (const Typed& t : c.typing)
      type(t.min ? dock->MinTime3dSpin : dock->MaxTime3dSpin, t.value);
    EXPECT_EQ(dock->MinTime3dSpin->value(), c.shownMin);
    EXPECT_EQ(dock->MaxTime3dSpin->value(), c.shownMax);
    const int first = 79 + c.shownMin;
    const int last = 79 + c.shownMax;
    EXPECT_EQ(dock->MinTime3d, first);
    EXPECT_EQ(dock->MaxTime3d, last);
    ASSERT_EQ(dock->IntervalRectItems.size(), 1);
    EXPECT_EQ(dock->IntervalRectItems.first()->rect().left(), first * dock->PointScale);
    EXPECT_EQ(dock->IntervalRectItems.first()->rect().width(),
              (last - first + 1) * dock->PointScale);
    ASSERT_EQ(dock->DefIntervals.size(), 1U);
    EXPECT_EQ(rows(*dock->intervalTable).value(0), qMakePair(first, last));
  }
}

// A bound typed past the data, key by key into the boxes whose range the navigator set to the
// data's (0 ... 409 over 410 points): no digit is cut ("500" is not left as "50"), also while the
// deferred repaint runs between the keys; the edit ends at the data's end with a word beside the
// box, and the range drawn and used is the one shown.
TEST_F(IntervalDock, ABoundTypedPastTheDataIsClampedWithAWordNeverCutToItsFirstDigits) {
  load(1, 2, 410);
  dock->setNumberOfPoints(410);
  nav->NPoints = 410;
  nav->setTriggerPoint(1);
  ASSERT_EQ(dock->MinTime3dSpin->maximum(), 409);
  const struct {
    const char* what;
    bool min;
    const char* typed;
    int shownMin, shownMax;
    const char* word; // beside the box; none when the number lies inside the data
  } cases[] = {
      {"min past the data's end", true, "500", 409, 409,
       "500 lies outside 0 ... 409: 409 is used."},
      {"max past the data's end", false, "500", 0, 409, "500 lies outside 0 ... 409: 409 is used."},
      {"min before the data", true, "-500", 0, 409, "-500 lies outside 0 ... 409: 0 is used."},
      {"max inside the data", false, "250", 0, 250, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    cut(1, 410, 1);
    dock->setSpinValue(dock->MinTime3dSpin, dock->MinTime3d);
    dock->setSpinValue(dock->MaxTime3dSpin, dock->MaxTime3d);
    QSpinBox* spin = c.min ? dock->MinTime3dSpin : dock->MaxTime3dSpin;
    auto* bound = qobject_cast<QVornaWidgets::QVornaBoundSpinBox*>(spin);
    ASSERT_NE(bound, nullptr);
    QSignalSpy words(bound, &QVornaWidgets::QVornaBoundSpinBox::clamped);
    spin->selectAll();
    for (const QChar key : QString::fromLatin1(c.typed)) {
      QTest::keyClicks(spin, QString(key));
      // A user pauses between keys: the repaint deferred by the last key runs.
      if (dock->ExpensiveUpdateTimer->isActive()) {
        ASSERT_TRUE(vornaTest::waitFor([&] { return !dock->ExpensiveUpdateTimer->isActive(); }));
      }
    }
    EXPECT_EQ(spin->text(), QString::fromLatin1(c.typed));
    QTest::keyClick(spin, Qt::Key_Return);
    EXPECT_EQ(dock->MinTime3dSpin->value(), c.shownMin);
    EXPECT_EQ(dock->MaxTime3dSpin->value(), c.shownMax);
    EXPECT_EQ(dock->MinTime3d, 1 + c.shownMin);
    EXPECT_EQ(dock->MaxTime3d, 1 + c.shownMax);
    EXPECT_EQ(rows(*dock->intervalTable).value(0), qMakePair(1 + c.shownMin, 1 + c.shownMax));
    EXPECT_EQ(words.count(), c.word ? 1 : 0);
    if (c.word) {
      EXPECT_TRUE(QToolTip::isVisible());
      EXPECT_EQ(QToolTip::text().toStdString(), c.word);
    }
  }
  // The count of windows likewise: 500 windows over 410 points are 410, said beside the box.
  cut(1, 410, 1);
  auto* count = qobject_cast<QVornaWidgets::QVornaBoundSpinBox*>(dock->NIntervalSpin);
  ASSERT_NE(count, nullptr);
  ASSERT_EQ(count->maximum(), 410);
  QSignalSpy words(count, &QVornaWidgets::QVornaBoundSpinBox::clamped);
  count->selectAll();
  QTest::keyClicks(count, QStringLiteral("500"));
  EXPECT_EQ(count->text(), QStringLiteral("500"));
  QTest::keyClick(count, Qt::Key_Return);
  EXPECT_EQ(dock->NIntervals, 410);
  EXPECT_EQ(dock->intervalTable->rowCount(), 410);
  EXPECT_EQ(words.count(), 1);
  EXPECT_EQ(QToolTip::text().toStdString(), "500 lies outside 1 ... 410: 410 is used.");
  QToolTip::hideText();
}

TEST_F(IntervalDock, AStepBurstRepaintsOnceAfterThePause) {
  load();
  cut(1, 125, 10);
  QSignalSpy timeouts(dock->ExpensiveUpdateTimer, &QTimer::timeout);
  for (int v = 1; v <= 3; ++v)
    dock->OnMinTime3dValueChanged(v); // points 2, 3, 4: recomputed at once, painted later
  EXPECT_EQ(dock->MinTime3d, 4);
  EXPECT_TRUE(dock->ExpensiveUpdateTimer->isActive());
  EXPECT_EQ(timeouts.count(), 0);
  // Single-shot: the pause ends in one repaint, however long a loaded machine takes to get there.
  ASSERT_TRUE(vornaTest::waitFor([&] { return timeouts.count() > 0; }, 30000));
  EXPECT_FALSE(dock->ExpensiveUpdateTimer->isActive());
  EXPECT_EQ(timeouts.count(), 1);
  // Finishing the edit repaints at once and stops the wait.
  dock->OnMinTime3dValueChanged(5);
  dock->OnMinTime3dSpinEditingFinished();
  EXPECT_FALSE(dock->ExpensiveUpdateTimer->isActive());
}

TEST_F(IntervalDock, TypingIntoTheFocusedCountAppliesNothingUntilEditingEnds) {
  load();
  cut(1, 125, 10);
  window->show();
  QApplication::setActiveWindow(window.get());
  (void)QTest::qWaitForWindowActive(window.get());
  dock->NIntervalSpin->show();
  dock->NIntervalSpin->setFocus();
  QApplication::processEvents();
  if (!dock->NIntervalSpin->hasFocus())
    GTEST_SKIP() << "no keyboard focus on this platform";
  dock->NIntervalSpin->setValue(5);
  EXPECT_EQ(dock->NIntervals, 10);
  dock->OnNIntervalsSpinEditingFinished();
  EXPECT_EQ(dock->NIntervals, 5);
}

TEST_F(IntervalDock, RectangleLabels) {
  load();
  EXPECT_EQ(dock->spanText(13, 24), QStringLiteral("Pts 13-24"));
  nav->timeUnit = 1;
  nav->TriggerPoint = 101;
  EXPECT_EQ(dock->spanText(1, 151), QStringLiteral("-200-100ms"));
  nav->TriggerPoint = 51;
  nav->sampleRate = 250.0F;
  EXPECT_EQ(dock->spanText(101, 200), QStringLiteral("200-596ms"));
  // Labels of rectangles narrower than 14 units are hidden.
  nav->timeUnit = 0;
  dock->PointScale = 1.0;
  cut(1, 125, 10);
  ASSERT_FALSE(dock->IntervalLabelItems.isEmpty());
  EXPECT_FALSE(dock->IntervalLabelItems.first()->isVisible());
  dock->PointScale = 4.0;
  dock->rebuildIntervalItems();
  EXPECT_TRUE(dock->IntervalLabelItems.first()->isVisible());
  EXPECT_EQ(dock->IntervalLabelItems.first()->text(), QStringLiteral("Pts 1-12"));
}

// Mouse events for one rectangle of the scene.
void sendMouse(QGraphicsScene& scene, QGraphicsItem* item, QEvent::Type type, double x) {
  QGraphicsSceneMouseEvent event(type);
  event.setScenePos(QPointF(x, 10));
  event.setButtonDownScenePos(Qt::LeftButton, QPointF(x, 10));
  event.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
  event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : Qt::LeftButton);
  scene.sendEvent(item, &event);
}

class IntervalItems : public IntervalDock {
protected:
  void SetUp() override {
    IntervalDock::SetUp();
    load();
    // A 250 pixel strip: 2 pixels per point.
    dock->intervalGraphView->setFixedSize(250, 60);
    dock->NPoints = 125;
    dock->SceneWidth = 250;
    dock->PointScale = 2.0;
    dock->SceneHeight = 60;
    dock->IntervalScene->setSceneRect(0, 0, 250, 60);
    dock->customLengthRadio->setChecked(true);
    QTableWidget& t = *dock->intervalTable;
    t.setRowCount(3);
    const int limits[3][2] = {{10, 19}, {40, 59}, {100, 101}};
    for (int r = 0; r < 3; ++r) {
      t.setItem(r, 0, new QTableWidgetItem(QString::number(limits[r][0])));
      t.setItem(r, 1, new QTableWidgetItem(QString::number(limits[r][1])));
      if (r != 1) { // row 2 has no colour cell
        auto* colour = new QTableWidgetItem(QString());
        colour->setBackground(QBrush(Qt::red));
        t.setItem(r, 2, colour);
      }
    }
    dock->rebuildIntervalItems();
    ASSERT_EQ(dock->IntervalRectItems.size(), 3);
  }
  QVornaSpanRectItem* item(int i) { return dock->IntervalRectItems[i]; }
  void drag(QVornaSpanRectItem* it, double from, double to) {
    it->setSelected(true);
    sendMouse(*dock->IntervalScene, it, QEvent::GraphicsSceneMousePress, from);
    sendMouse(*dock->IntervalScene, it, QEvent::GraphicsSceneMouseMove, to);
    sendMouse(*dock->IntervalScene, it, QEvent::GraphicsSceneMouseRelease, to);
  }
};

TEST_F(IntervalItems, AClickKeepsTheRowAndCommitDropsRowsWithoutColour) {
  QVornaSpanRectItem* first = item(0);
  EXPECT_EQ(first->rect(), QRectF(20, 0, 20, 59));
  drag(first, 30, 30);
  EXPECT_EQ(rows(*dock->intervalTable)[0], qMakePair(10, 19));
  // The commit took the table over; the row without a colour cell is not an interval.
  ASSERT_EQ(dock->DefIntervals.size(), 2u);
  EXPECT_EQ(dock->DefIntervals[0].begin, 10);
  EXPECT_EQ(dock->DefIntervals[1].begin, 100);
}

TEST_F(IntervalItems, WholeDragsStopInsideTheSceneAndTheLabelFollows) {
  QVornaSpanRectItem* first = item(0);
  const QPointF labelStart = first->label->pos();
  drag(first, 30, -500);
  EXPECT_DOUBLE_EQ(first->rect().x(), 2.0);
  EXPECT_DOUBLE_EQ(first->label->pos().x(), labelStart.x() - 18.0);
  EXPECT_EQ(rows(*dock->intervalTable)[0], qMakePair(1, 10));
  drag(first, 10, 1000);
  EXPECT_DOUBLE_EQ(first->rect().right(), 249.0);
  EXPECT_EQ(rows(*dock->intervalTable)[0].second, 124);
}

TEST_F(IntervalItems, EdgesStopBeforeTheOtherEdgeAndNarrowRectanglesTakeTheLeftEdge) {
  QVornaSpanRectItem* second = item(1); // x 80 ... 120
  second->setSelected(true);
  second->savedRect = second->rect();
  QGraphicsSceneHoverEvent hover(QEvent::GraphicsSceneHoverMove);
  hover.setScenePos(QPointF(81, 10));
  dock->IntervalScene->sendEvent(second, &hover); // no hover events without focus
  second->setFocus();
  second->setAcceptHoverEvents(true);
  dock->IntervalScene->sendEvent(second, &hover);
  ASSERT_TRUE(second->nearLeftEdge);
  drag(second, 81, 400); // the left edge far past the right one
  EXPECT_LE(second->rect().x(), 120.0 - 2.0);
  const auto row = rows(*dock->intervalTable)[1];
  EXPECT_LE(row.first, row.second);
  // A 4 pixel rectangle: near both edges, the left one wins.
  QVornaSpanRectItem* narrow = item(2); // x 200 ... 204
  narrow->setFocus();
  narrow->setAcceptHoverEvents(true);
  narrow->savedRect = narrow->rect();
  hover.setScenePos(QPointF(202, 10));
  dock->IntervalScene->sendEvent(narrow, &hover);
  EXPECT_TRUE(narrow->nearLeftEdge);
  EXPECT_FALSE(narrow->nearRightEdge);
}

TEST_F(IntervalItems, FixedRectanglesIgnoreTheMouse) {
  dock->fixedLengthRadio->setChecked(true);
  cut(1, 125, 10);
  QVornaSpanRectItem* fixed = item(0);
  EXPECT_EQ(fixed->flags(), QGraphicsItem::GraphicsItemFlags());
  const QRectF before = fixed->rect();
  sendMouse(*dock->IntervalScene, fixed, QEvent::GraphicsSceneMousePress, before.x() + 3);
  sendMouse(*dock->IntervalScene, fixed, QEvent::GraphicsSceneMouseMove, before.x() + 40);
  EXPECT_FALSE(fixed->dragging);
  EXPECT_EQ(fixed->rect(), before);
}

TEST_F(IntervalDock, CurrentViewIntervalFollowsTheModeAndStaysAColumn) {
  load();
  dock->customLengthRadio->setChecked(true);
  *dock->VisibleIntervals = {{1, 5}, {11, 15}, {21, 25}};
  const int custom[][2] = {{15, 2}, {21, 3}, {40, 3}, {0, 1}, {1, 1}};
  for (const auto& c : custom) {
    dock->setCurrentViewInterval(c[0]);
    EXPECT_EQ(dock->CurrentViewInterval, c[1]) << c[0];
  }
  dock->fixedLengthRadio->setChecked(true);
  cut(1, 125, 10);
  const int fixed[][2] = {{200, 10}, {0, 1}, {7, 7}, {-3, 1}};
  for (const auto& c : fixed) {
    dock->setCurrentViewInterval(c[0]);
    EXPECT_EQ(dock->CurrentViewInterval, c[1]) << c[0];
  }
  // A one-point range has one window, never -1.
  cut(5, 5, 1);
  dock->NViewIntervals = 1;
  dock->setCurrentViewInterval(3);
  EXPECT_EQ(dock->CurrentViewInterval, 1);
  // Before any window exists the marker stands on the first point of the range.
  dock->NViewIntervals = 0;
  dock->CurrentViewInterval = 1;
  dock->LayoutPending = false;
  dock->layoutControls();
  EXPECT_EQ(dock->CurrentViewIntervalLabel->x(), dock->MinTime3dLabel->x());
}

TEST_F(IntervalDock, IntervalFiles) {
  load();
  struct Case {
    const char* text;
    QList<QPair<int, int>> rows;
  } cases[] = {
      {"5 20 30 40", {{5, 20}, {30, 40}}},
      {"5 20\n30", {{5, 20}}},
      {"20 5", {{20, 5}}},
      {"0 5 -3 4 7 200 10 12", {{10, 12}}},
      {"010 020 0x10 0x20 0b11 +7", {{10, 20}, {16, 32}, {3, 7}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(dock->readFile(file(c.text)));
    EXPECT_EQ(rows(*dock->intervalTable), c.rows);
    ASSERT_EQ(dock->DefIntervals.size(), size_t(c.rows.size()));
    ASSERT_EQ(dock->IntervalColorVec->size(), c.rows.size());
    for (qsizetype r = 0; r < c.rows.size(); ++r) {
      EXPECT_EQ(dock->intervalTable->verticalHeaderItem(int(r))->text(), QString::number(r + 1));
      EXPECT_EQ(dock->IntervalColorVec->at(r).color(), QColor::fromRgbF(0.7F, 0.7F, 0.7F));
    }
  }
  EXPECT_TRUE(warnings.isEmpty());
  // A word: a warning that names it, the table as it was.
  ASSERT_TRUE(dock->readFile(file("5 20")));
  EXPECT_FALSE(dock->readFile(file("5 20 start 30")));
  ASSERT_EQ(warnings.size(), 1);
  EXPECT_TRUE(warnings.first().contains(QStringLiteral("\"start\"")))
      << warnings.first().toStdString();
  EXPECT_EQ(rows(*dock->intervalTable), (QList<QPair<int, int>>{{5, 20}}));
  // A file that cannot be read.
  EXPECT_FALSE(dock->readFile(QDir(dir.path()).filePath(QStringLiteral("missing.txt"))));
  ASSERT_EQ(warnings.size(), 2);
  EXPECT_TRUE(warnings.last().startsWith(QStringLiteral("Cannot open intervalfile")));

  // Set with a row whose end text is missing: rows 1 and 3 remain, the second keeps its colour.
  ASSERT_TRUE(dock->readFile(file("1 2 3 4 5 6")));
  dock->intervalTable->item(1, 1)->setText(QString());
  dock->intervalTable->item(1, 2)->setBackground(QBrush(Qt::blue));
  dock->OnSetIntervalFile();
  EXPECT_EQ(rows(*dock->intervalTable), (QList<QPair<int, int>>{{1, 2}, {5, 6}}));
  EXPECT_EQ(dock->IntervalColorVec->at(1).color(), QColor(Qt::blue));
  dock->OnClearIntervalFile();
  EXPECT_EQ(dock->intervalTable->rowCount(), 0);
  EXPECT_TRUE(dock->DefIntervals.empty());
}

// The table and its file buttons as the "more" button shows them.
bool tableShown(const QVornaIntervalManager& dock) {
  return dock.intervalTable->isVisibleTo(&dock) &&
         dock.clearIntervalFileButton->isVisibleTo(&dock) &&
         dock.openIntervalFileButton->isVisibleTo(&dock) &&
         dock.saveIntervalFileButton->isVisibleTo(&dock) &&
         dock.setIntervalFileButton->isVisibleTo(&dock);
}

// A fresh dock: the table waits behind "more", and one press shows it, one more hides it.
TEST_F(IntervalDock, OnePressOfMoreShowsTheTableOfAFreshDock) {
  window->show();
  EXPECT_FALSE(tableShown(*dock));
  EXPECT_EQ(dock->moreButton->text().toStdString(), "more");
  dock->moreButton->click();
  EXPECT_TRUE(tableShown(*dock));
  EXPECT_EQ(dock->moreButton->text().toStdString(), "less");
  dock->moreButton->click();
  EXPECT_FALSE(tableShown(*dock));
  EXPECT_EQ(dock->moreButton->text().toStdString(), "more");
}

// The custom mode's file buttons as a user presses them, docked and floating, also after the
// mapper was switched off in fixed mode (which switches the fixed mode's file entries off): the
// open button asks for an interval file and reads it into the table, the clear button empties
// it.
TEST_F(IntervalDock, TheCustomModesOpenButtonReadsAnIntervalFileIntoTheTable) {
  window->show();
  window->dockIntervals->show();
  QStringList captions;
  QString answer;
  QVornaUi::setFileResponder([&](const QString& caption, const QString&, const QString&) {
    captions << caption;
    return answer;
  });
  load(2, 3, 513);
  dock->NPoints = 513;
  window->updateDataActions(); // the dock is on with data
  ASSERT_TRUE(dock->isEnabled());
  window->toolDeactivateMapper();
  dock->customLengthRadio->click();
  dock->moreButton->click();
  const struct {
    bool floating;
    const char* content;
    QList<QPair<int, int>> rows;
  } cases[] = {
      {false, "5 20 30 40", {{5, 20}, {30, 40}}},
      {true, "7 9\n100 513 600 700", {{7, 9}, {100, 513}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.floating ? "floating" : "docked");
    window->dockIntervals->setFloating(c.floating);
    ASSERT_TRUE(tableShown(*dock));
    ASSERT_TRUE(dock->openIntervalFileButton->isEnabled());
    captions.clear();
    warnings.clear();
    answer = file(c.content);
    dock->openIntervalFileButton->click();
    EXPECT_EQ(captions, QStringList{QStringLiteral("Select intervalfile:")});
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(rows(*dock->intervalTable), c.rows);
    EXPECT_EQ(dock->DefIntervals.size(), size_t(c.rows.size()));
  }
  dock->clearIntervalFileButton->click();
  EXPECT_EQ(dock->intervalTable->rowCount(), 0);
  EXPECT_TRUE(dock->DefIntervals.empty());
  // Back in fixed mode the file entries rest: the table is the custom mode's.
  dock->fixedLengthRadio->click();
  EXPECT_FALSE(window->actionOpenIntervalFile->isEnabled());
}

// A point typed into the interval table, as the user types it into the cell's editor; returns once
// the editor has closed and `until` holds (the commit, or the words of a refusal, which may come
// through the event loop).
void typeIntoCell(QTableWidget& table, int row, int column, const QString& text,
                  const std::function<bool()>& until) {
  QTableWidgetItem* item = table.item(row, column);
  ASSERT_NE(item, nullptr);
  table.setCurrentItem(item);
  table.editItem(item);
  auto* editor = qobject_cast<QLineEdit*>(table.indexWidget(table.model()->index(row, column)));
  ASSERT_NE(editor, nullptr) << "no line editor in the cell";
  editor->selectAll();
  QTest::keyClick(editor, Qt::Key_Backspace);
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
  const QModelIndex index = table.model()->index(row, column);
  ASSERT_TRUE(vornaTest::waitFor([&] { return !table.indexWidget(index) && until(); }, 30000))
      << "the edit of cell " << row << ", " << column << " did not come through";
  QCoreApplication::processEvents(); // a box queued behind the commit shows too
}

TEST_F(IntervalDock, AnEditedCellIsCheckedAndBecomesTheIntervalTheCalculationReads) {
  load(2, 3, 500);
  dock->NPoints = 500; // as the navigator gives it the data's points
  dock->customLengthRadio->setChecked(true);
  window->show();
  dock->moreButton->setChecked(true); // the table shows
  ASSERT_TRUE(dock->readFile(file("10 20 207 308")));
  QTableWidget& table = *dock->intervalTable;
  const auto defined = [this] {
    QList<QPair<int, int>> out;
    for (const vornaData::vornaInterval& i : dock->DefIntervals)
      out << qMakePair(i.begin, i.end);
    return out;
  };

  const auto reads = [&table](int row, int column, const char* text) {
    return [&table, row, column, text] { return table.item(row, column)->text() == text; };
  };
  typeIntoCell(table, 1, 1, QStringLiteral("420"), reads(1, 1, "420"));
  EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
  EXPECT_EQ(rows(table), (QList<QPair<int, int>>{{10, 20}, {207, 420}}));
  EXPECT_EQ(defined(), (QList<QPair<int, int>>{{10, 20}, {207, 420}}));
  ASSERT_EQ(dock->IntervalRectItems.size(), 2);
  EXPECT_DOUBLE_EQ(dock->IntervalRectItems[1]->rect().width(), (420 - 207 + 1) * dock->PointScale);
  EXPECT_EQ(dock->IntervalLabelItems[1]->text().toStdString(), "Pts 207-420");
  typeIntoCell(table, 0, 0, QStringLiteral(" 15"), reads(0, 0, "15"));
  EXPECT_EQ(defined(), (QList<QPair<int, int>>{{15, 20}, {207, 420}}));
  // The calculate dialog takes its intervals from the dock (its "autoGetIntervalNames" button).
  QVornaDialogs::QVornaCalculateDialog* calculate = window->calculateDialog;
  calculate->OnAutoGetIntervals();
  EXPECT_EQ(calculate->IntevalsLabelsEdit->text().toStdString(), "Pts15-20 Pts207-420");

  // Ends the other entry paths would not take: the words of why beside the table, nothing
  // changes.
  QLabel* note = dock->intervalTableNote;
  EXPECT_FALSE(note->isVisibleTo(dock));
  const struct {
    int row, column;
    const char* text;
    const char* why;
  } refused[] = {
      {1, 1, "150", "The end 150 lies before the start 207."},
      {1, 0, "421", "The start 421 lies after the end 420."},
      {1, 1, "501", "501 lies outside the data: its points are 1 ... 500."},
      {0, 0, "0", "0 lies outside the data: its points are 1 ... 500."},
      {0, 1, "2O", "\"2O\" is not a whole number."},
      {0, 1, "", "\"\" is not a whole number."},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.text);
    note->clear();
    const QString before = table.item(r.row, r.column)->text();
    typeIntoCell(table, r.row, r.column, QString::fromLatin1(r.text),
                 [note] { return !note->text().isEmpty(); });
    EXPECT_TRUE(note->isVisibleTo(dock));
    EXPECT_EQ(note->text(), QLatin1String(r.why) + QStringLiteral("\nThe cell keeps ") + before +
                                QLatin1Char('.'));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();
    EXPECT_EQ(table.item(r.row, r.column)->text(), before);
    EXPECT_EQ(defined(), (QList<QPair<int, int>>{{15, 20}, {207, 420}}));
  }
  // A value taken puts the words away.
  typeIntoCell(table, 0, 1, QStringLiteral("25"), reads(0, 1, "25"));
  EXPECT_FALSE(note->isVisibleTo(dock));
  EXPECT_EQ(defined(), (QList<QPair<int, int>>{{15, 25}, {207, 420}}));
}

TEST_F(IntervalDock, WhileBlockedNothingChangesTheWindows) {
  load();
  cut(1, 125, 10);
  const auto defined = dock->DefIntervals.size();
  const auto table = rows(*dock->intervalTable);
  const arma::mat view = window->doc->dataSets[0]->viewMat;
  dock->UpdatesBlocked = true;
  dock->OnCreateIntervalFile(false, false);
  dock->setMinTime3d(20, false);
  dock->setMaxTime3d(60, false);
  dock->commitIntervalTable();
  dock->OnSetIntervalFile();
  dock->updateViewMatrices(-1);
  dock->updateViewMatrices(0);
  EXPECT_FALSE(dock->readFile(file("1 2 3 4")));
  dock->NIntervalSpin->setValue(3);
  dock->OnNIntervalsSpinEditingFinished();
  EXPECT_EQ(dock->DefIntervals.size(), defined);
  EXPECT_EQ(rows(*dock->intervalTable), table);
  EXPECT_EQ(dock->MinTime3d, 1);
  EXPECT_TRUE(arma::approx_equal(window->doc->dataSets[0]->viewMat, view, "absdiff", 0.0));
}

// The frequency-range dock's twin of the interval dock's count: a range that holds fewer points
// than the count the user set cuts it with the word beside the box while it lasts, and the count
// comes back with a range that holds it.
TEST_F(IntervalDock, ARangeOfFewerPointsCutsTheRangeDocksCountOnlyWhileItLasts) {
  load();
  ranges->UpdatesBlocked = false;
  ranges->setMinFreq3d(1);
  ranges->setMaxFreq3d(125);
  ranges->NRangesSpin->setValue(10);
  ranges->OnNRangesSpinEditingFinished();
  const QLabel& note = *ranges->NRangesSpinNote;
  EXPECT_TRUE(note.isHidden());
  ranges->setMaxFreq3d(3);
  EXPECT_EQ(ranges->NRanges, 3);
  EXPECT_EQ(ranges->NRangesSpin->value(), 3);
  EXPECT_FALSE(note.isHidden());
  EXPECT_EQ(note.text(), QStringLiteral("cut from 10: the range holds 3 points"));
  ranges->setMaxFreq3d(120);
  EXPECT_EQ(ranges->NRanges, 10);
  EXPECT_EQ(ranges->NRangesSpin->value(), 10);
  EXPECT_EQ(ranges->RangeTable->rowCount(), 10);
  EXPECT_TRUE(note.isHidden());
}

TEST_F(IntervalDock, RangeDockCountsFrequencyPointsAndLeavesTheViewMatricesAlone) {
  load();
  EXPECT_EQ(ranges->NRangesSpin->toolTip(), QStringLiteral("n Ranges"));
  EXPECT_EQ(ranges->NRangesSpin->statusTip(), QStringLiteral("n intervals"));
  cut(1, 125, 10);
  const arma::mat view = window->doc->dataSets[0]->viewMat;
  ranges->UpdatesBlocked = false;
  nav->timeUnit = 1;
  nav->TriggerPoint = 26;
  nav->sampleRate = 250.0F;
  int value = 0;
  ASSERT_TRUE(ranges->displayValue(1, &value));
  EXPECT_EQ(value, 1); // a frequency point, not milliseconds from the trigger
  ranges->setMinFreq3d(1);
  ranges->setMaxFreq3d(125);
  ranges->NRangesSpin->setValue(10);
  ranges->OnNRangesSpinEditingFinished();
  EXPECT_EQ(ranges->RangeLength, 12);
  EXPECT_EQ(ranges->NViewRanges, 10);
  EXPECT_EQ(rows(*ranges->RangeTable).first(), qMakePair(1, 12));
  EXPECT_EQ(rows(*ranges->RangeTable).last(), qMakePair(109, 120));
  ASSERT_FALSE(ranges->RangeLabelItems.isEmpty());
  EXPECT_EQ(ranges->RangeLabelItems.first()->text(), QStringLiteral("Pts 1-12"));
  ranges->OnMinFreq3dValueChanged(3);
  EXPECT_EQ(ranges->MinFreq3d, 3);
  EXPECT_TRUE(arma::approx_equal(window->doc->dataSets[0]->viewMat, view, "absdiff", 0.0));
}

// The dock's rectangle of a widget inside it.
QRect inDock(const QWidget* widget, const QWidget* dock) {
  return QRect(widget->mapTo(dock, QPoint(0, 0)), widget->size());
}

// A refusal's note stands under the table in room of its own: the table keeps its place below
// the markers (the cursor's triangle, the "mean" tag) and the note lies over nothing else.
TEST_F(IntervalDock, ARefusalNoteTakesRoomOfItsOwnUnderTheTable) {
  load(2, 3, 500);
  dock->NPoints = 500;
  dock->customLengthRadio->setChecked(true);
  window->resize(1280, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  dock->moreButton->setChecked(true);
  ASSERT_TRUE(dock->readFile(file("10 20 207 308")));
  QCoreApplication::processEvents();
  QTableWidget& table = *dock->intervalTable;
  QLabel* note = dock->intervalTableNote;
  const auto apart = [&](const char* state) {
    SCOPED_TRACE(state);
    QCoreApplication::processEvents();
    const QRect shownTable = inDock(&table, dock);
    for (const QWidget* marker :
         {static_cast<QWidget*>(dock->currentLabel), static_cast<QWidget*>(dock->meanLabel)}) {
      const QRect at = inDock(marker, dock);
      EXPECT_FALSE(at.intersects(shownTable))
          << marker->objectName().toStdString() << " at " << at.y() << ".." << at.bottom()
          << " over the table at " << shownTable.y() << ".." << shownTable.bottom();
    }
    if (note->isVisible()) {
      const QRect words = inDock(note, dock);
      EXPECT_FALSE(words.intersects(shownTable)) << "the note over the table";
      EXPECT_TRUE(dock->rect().contains(words)) << "the note out of the dock";
      EXPECT_GE(words.height(), note->heightForWidth(words.width()) - 1) << "the note cut";
    }
  };
  apart("the table shown");
  typeIntoCell(table, 1, 1, QStringLiteral("2000"), [note] { return !note->text().isEmpty(); });
  ASSERT_TRUE(note->isVisible());
  apart("with the note under the table");
}

// The pictures of the dock's markers and captions ("min. int", "max. int", the "mean" tag) are
// made at the screen's pixel ratio, and again where the window moved to a screen of another.
TEST_F(IntervalDock, ItsPicturesAreMadeAtTheScreensPixelRatio) {
  const char* asked = std::getenv("VORNA_TEST_PIXEL_RATIO");
  const double ratio = asked ? std::atof(asked) : 1.0;
  load(2, 3, 500);
  dock->NPoints = 500;
  window->resize(1280, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QCoreApplication::processEvents();
  ASSERT_TRUE(dock->isVisible());
  ASSERT_DOUBLE_EQ(dock->devicePixelRatioF(), ratio);
  const std::vector<QLabel*> labels = {dock->minCaption, dock->maxCaption, dock->meanLabel,
                                       dock->minLabel,   dock->maxLabel,   dock->currentLabel};
  for (QLabel* label : labels) {
    SCOPED_TRACE(label->objectName().toStdString());
    const QPixmap picture = label->pixmap();
    EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), ratio);
    EXPECT_EQ(picture.size(),
              QSize(std::lround(label->width() * ratio), std::lround(label->height() * ratio)));
  }
  // A tag clicked to its next mode keeps the ratio.
  QTest::mouseClick(dock->meanLabel, Qt::LeftButton);
  EXPECT_DOUBLE_EQ(dock->meanLabel->pixmap().devicePixelRatio(), ratio);
  // Pictures of another ratio are made again when the dock is painted next.
  for (QLabel* label : labels) {
    QPixmap other(label->size() * 3);
    other.setDevicePixelRatio(3.0 * ratio);
    label->setPixmap(other);
  }
  dock->repaint();
  for (QLabel* label : labels)
    EXPECT_DOUBLE_EQ(label->pixmap().devicePixelRatio(), ratio)
        << label->objectName().toStdString();
}

// The same on a screen of twice the density, in a test process of its own (Qt reads the scale
// when the application starts).
TEST(IntervalDockPictures, AtTwiceTheDensity) {
  if (std::getenv("VORNA_TEST_PIXEL_RATIO"))
    GTEST_SKIP() << "run at one ratio already";
  vornaTest::application();
  const vornaTest::ChildRun run = vornaTest::runTestsAsChild(
      QStringLiteral("IntervalDock.ItsPicturesAreMadeAtTheScreensPixelRatio"),
      {{QStringLiteral("VORNA_TEST_PIXEL_RATIO"), QStringLiteral("2")},
       {QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2")}});
  vornaTest::expectChildPassed(run, "[  PASSED  ] 1 test");
}

} // namespace
