// The ECG event markers of the graphics axes: which events of a list get a marker in the window,
// how thick and where they are drawn, which drops are refused, the entry a drop pushes for the
// event and the beat's derived values, and markers that follow edits, undo and redo.
#include "ecgeditfixture.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicseventitem.h"
#include "views/qvornagraphicsundocommand.h"

#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

namespace {

using QVornaPlot::QVornaGraphicsEventItem;
using vornaTest::EcgEditWindow;
// Marks an interval that does not exist. NaN never equals itself, so results are checked with
// std::isnan or sameSeries, not with ==.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

QVornaPlot::QVornaGraphicsAxes& axes(EcgEditWindow& w) {
  return *w.view->axesList[EcgEditWindow::kEcg];
}
QVornaPlot::QVornaGraphicsAxesSettings& settings(EcgEditWindow& w) {
  return *w.window->doc->graphicsAxesSettings[EcgEditWindow::kEcg];
}
// The slot is a place in the list's pool of marker items, not an event index: slot k stands for
// event visibleEvents[list][k]. With a window of 2.5 to 4.5 s over beats at 1, 2, 3, 4 and 5 s,
// slot 0 is event 2.
QVornaGraphicsEventItem* marker(EcgEditWindow& w, int list, int slot) {
  return axes(w).eventItems[list][slot];
}
// Writes the limits straight into the shared scales and then has the view bind its markers to the
// new range. Slots taken before the call may stand for other events after it.
void setWindow(EcgEditWindow& w, double start, double end) {
  w.window->doc->graphicsScales->tMin = start;
  w.window->doc->graphicsScales->tMax = end;
  w.view->updateVisibleRange(true);
}
// timePerUnit is seconds per scene unit, so a time is counted from the window's start, divided by
// it and shifted by the plot's left edge.
double sceneX(EcgEditWindow& w, double t) {
  const auto* scales = w.window->doc->graphicsScales;
  return (t - scales->tMin) / scales->timePerUnit + settings(w).plotRect.left();
}
// Scene y grows downwards, so an amplitude is measured up from the bottom edge: yMin lies on the
// bottom, yMax on the top.
double sceneY(EcgEditWindow& w, double a) {
  const auto& s = settings(w);
  return s.plotRect.bottom() - (a - s.yMin) / s.amplitudePerUnit;
}
// The scene offset that moves an event by `seconds`.
double dxFor(EcgEditWindow& w, double seconds) {
  return seconds / w.window->doc->graphicsScales->timePerUnit;
}
// Reads the first `count` pool slots, including those no event is bound to, so a leftover marker
// that stays visible is noticed.
std::vector<bool> shownSlots(EcgEditWindow& w, int list, int count) {
  std::vector<bool> shown;
  for (int i = 0; i < count; ++i)
    shown.push_back(marker(w, list, i)->isVisible());
  return shown;
}

// Everything a drag may change, for comparing states before and after.
struct Snapshot {
  // One inner vector per event list in the first two, and one per derived trace in `series`. The
  // levels are the events' EventValueB; the missing flags and EventValueA are not recorded.
  std::vector<std::vector<double>> eventTimes, levels, series;
  std::vector<double> rrTimes;
  explicit Snapshot(EcgEditWindow& w) {
    for (const auto& list : w.trace(EcgEditWindow::kEcg).EventLists) {
      eventTimes.emplace_back();
      levels.emplace_back();
      for (const auto& e : list.Events) {
        eventTimes.back().push_back(e.EventTime);
        levels.back().push_back(e.EventValueB);
      }
    }
    // Takes every trace numbered from kRr to kPq, so a derived trace numbered outside that range
    // would not be compared.
    for (int k = EcgEditWindow::kRr; k <= EcgEditWindow::kPq; ++k)
      series.push_back(arma::conv_to<std::vector<double>>::from(w.trace(k).Data));
    rrTimes = w.rrTimes();
  }
  // The series go through sameSeries because they hold NaN for missing intervals, which a plain
  // vector comparison would report as different. Times and levels are compared exactly, so an undo
  // has to bring back the very same doubles.
  bool operator==(const Snapshot& o) const {
    for (size_t k = 0; k < series.size(); ++k)
      if (!vornaTest::sameSeries(series[k], o.series[k], 1e-12))
        return false;
    return eventTimes == o.eventTimes && levels == o.levels && rrTimes == o.rrTimes;
  }
};

TEST(GraphicsEventMarkers, OnlyEventsStrictlyInsideTheWindowGetMarkers) {
  EcgEditWindow w({1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
  // Beats stand exactly on both limits, 2.0 s and 5.0 s. Neither gets a marker, which leaves
  // events 2 and 3 (3.0 s and 4.0 s) in slots 0 and 1, and slot 2 hidden.
  setWindow(w, 2.0, 5.0);
  ASSERT_EQ(axes(w).eventItems.size(), 7);
  EXPECT_EQ(axes(w).eventItems[0].size(), QVornaPlot::QVornaGraphicsAxes::kEventPool);
  EXPECT_EQ(axes(w).visibleEvents[0], (std::vector<int>{2, 3}));
  EXPECT_EQ(shownSlots(w, 0, 3), (std::vector<bool>{true, true, false}));
  // A full-band marker at its event's time, the display length's share of the range high.
  const QLineF line = marker(w, 0, 1)->line();
  EXPECT_NEAR(line.x1(), sceneX(w, 4.0), 1e-9);
  EXPECT_NEAR(line.x2(), line.x1(), 1e-12);
  const auto& s = settings(w);
  // A line over 0.9 of the amplitude range leaves half of the remaining tenth free at each end:
  // for a range of 2.0 the gap is 0.1 above and 0.1 below. The line's first point is the lower
  // end.
  const double o = (s.yMax - s.yMin) * (1.0 - 0.9) * 0.5;
  EXPECT_NEAR(line.y1(), sceneY(w, s.yMin + o), 1e-9);
  EXPECT_NEAR(line.y2(), sceneY(w, s.yMax - o), 1e-9);
  EXPECT_EQ(marker(w, 0, 1)->data(1).toInt(), 3) << "the event menu reads the event index";
  // The pools are made once: moving the window re-binds them.
  QVornaGraphicsEventItem* first = marker(w, 0, 0);
  // Slot 0 held event 2 in the old window and holds event 0 in this one, yet has to be the same
  // item object.
  setWindow(w, 0.5, 3.5);
  EXPECT_EQ(marker(w, 0, 0), first);
  EXPECT_EQ(axes(w).visibleEvents[0], (std::vector<int>{0, 1, 2}));
}

// With a maximum of 4 markers the steps are: 2 visible, thick pen; 3 or 4 visible, width 0; 5
// visible, all hidden.
TEST(GraphicsEventMarkers, PensAreThickUpToHalfTheMaximumAndListsOverItShowNothing) {
  EcgEditWindow w({1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0});
  w.trace(EcgEditWindow::kEcg).EventLists[0].MarkerCount = 4;
  w.window->show(); // the thick width follows the widget's pixels
  QApplication::processEvents();
  // Two screen pixels expressed in scene units and cut to an integer. The extra 0.01 keeps a
  // product that rounding left just under a whole number from losing a full unit.
  const int thick = int(2.01 * w.view->sceneUnitsPerPixel.x());
  // At a thickness of 0 the thick and the thin rows below would expect the same width, and the
  // test could not tell them apart.
  ASSERT_GT(thick, 0);
  struct Row {
    double end; // window from 0.5 s
    int visible;
    int width;
    bool shown;
  };
  // Beats stand on whole seconds from 1.0 s, so a window from 0.5 s to 2.5 s holds two of them and
  // each further second adds one.
  for (const Row& row : {Row{2.5, 2, thick, true}, Row{3.5, 3, 0, true}, Row{4.5, 4, 0, true},
                         Row{5.5, 5, 0, false}}) {
    SCOPED_TRACE(row.visible);
    setWindow(w, 0.5, row.end);
    // The pens for missing events have to change width along with the active ones, or a grey
    // marker would differ in thickness from its neighbours.
    EXPECT_EQ(axes(w).eventPens[0]->width(), row.width);
    EXPECT_EQ(axes(w).deactivatedEventPens[0]->width(), row.width);
    EXPECT_EQ(marker(w, 0, 0)->pen().width(), row.width);
    EXPECT_EQ(marker(w, 0, 0)->isVisible(), row.shown);
    EXPECT_EQ(marker(w, 0, row.visible - 1)->isVisible(), row.shown);
  }
  EXPECT_EQ(axes(w).eventPens[0]->style(), Qt::DashLine) << "full-band markers stay dashed";
}

TEST(GraphicsEventMarkers, SpanAndCentredMarkers) {
  arma::vec ecg(2000, arma::fill::zeros);
  // At 100 samples per second these are 2.90 s to 3.10 s, around the S wave placed at 3.0 s. The
  // signal is zero elsewhere, so a marker centred on a wrong stretch would sit at 0 instead of
  // 0.5.
  ecg.subvec(290, 310).fill(0.5);
  EcgEditWindow w({3.0, 4.0}, ecg);
  w.window->show(); // a plot as wide as a shown window's
  QApplication::processEvents();
  auto& lists = w.trace(EcgEditWindow::kEcg).EventLists;
  // Baselines as spans from 2.2 s past the window's end; S waves centred on the signal.
  lists[5].ListWordB = 1;
  lists[5].Events[0].EventTime = 2.2;
  // For a span, EventTime is the start and EventValueA the end. 9.0 s lies beyond the window's 5.0
  // s, so the drawn line has to stop at the plot's right edge.
  lists[5].Events[0].EventValueA = 9.0;
  lists[3].ListWordA = 1;
  lists[3].DisplayFactor = 0.1;
  lists[3].Events[0].EventTime = 3.0;
  setWindow(w, 2.0, 5.0);
  const QLineF span = marker(w, 5, 0)->line();
  EXPECT_NEAR(span.x1(), sceneX(w, 2.2), 1e-9);
  EXPECT_NEAR(span.x2(), settings(w).plotRect.right(), 1e-9) << "clipped to the plot";
  EXPECT_NEAR(span.y1(), sceneY(w, EcgEditWindow::kBaseline), 1e-9);
  EXPECT_NEAR(span.y2(), span.y1(), 1e-12);
  EXPECT_EQ(axes(w).eventPens[5]->style(), Qt::SolidLine);

  const QLineF centred = marker(w, 3, 0)->line();
  const auto& s = settings(w);
  // Half the marker's length: the line reaches h above and h below the signal, together a tenth of
  // the range. Here the first point is the upper end, the reverse of a full-band marker.
  const double h = (s.yMax - s.yMin) * 0.5 * 0.1;
  EXPECT_NEAR(centred.x1(), sceneX(w, 3.0), 1e-9);
  EXPECT_NEAR(centred.y1(), sceneY(w, 0.5 + h), 1e-9);
  EXPECT_NEAR(centred.y2(), sceneY(w, 0.5 - h), 1e-9);
  // 3.0 s at 100 samples per second.
  EXPECT_EQ(marker(w, 3, 0)->sampleIndex, 300);
  EXPECT_EQ(axes(w).eventPens[3]->style(), Qt::SolidLine);
}

TEST(GraphicsEventMarkers, ShortMarkersStepWholeSamplesAlongTheSignal) {
  const arma::vec ramp = arma::linspace(0.0, 1.999, 2000); // 0.001 per sample
  EcgEditWindow w({3.0, 4.0}, ramp);
  w.window->show();
  QApplication::processEvents();
  auto& lists = w.trace(EcgEditWindow::kEcg).EventLists;
  lists[3].ListWordA = 1;
  lists[3].Active = true;
  lists[3].Events[0].EventTime = 3.0;
  setWindow(w, 2.0, 5.0);
  QVornaGraphicsEventItem* s = marker(w, 3, 0);
  // Offsets are measured from the press point. No mouse press takes place here, so the test has to
  // set it before it asks for an offset.
  s->pressPoint = s->line().center();
  const double n = 100.0 * w.window->doc->graphicsScales->timePerUnit; // samples per unit
  // A pull of two and a half samples sits midway between two allowed places, so either 2 or 3 is
  // accepted below. The 40 units downwards must not count, because the marker's height comes from
  // the signal.
  const QPointF d = s->dragOffset(s->pressPoint + QPointF(2.5 / n, 40.0));
  const double samples = d.x() * n;
  EXPECT_NEAR(samples, std::round(samples), 1e-6) << "whole samples";
  EXPECT_NEAR(std::round(samples), 2.5, 0.5 + 1e-9);
  // The centre follows the ramp: up by the samples' rise, within one sample.
  EXPECT_NEAR(-d.y() * settings(w).amplitudePerUnit, 0.001 * std::round(samples), 0.0011);

  // R waves move only sideways, from sample to sample (R wave 0 stands at 3.0 s); baselines
  // only up and down.
  QVornaGraphicsEventItem* r = marker(w, 0, 0);
  r->pressPoint = QPointF(100.0, 100.0);
  const double unit = w.window->doc->graphicsScales->timePerUnit;
  const QPointF rd = r->dragOffset(QPointF(103.7, 150.0));
  EXPECT_EQ(rd.y(), 0.0);
  EXPECT_NEAR(rd.x() * n, std::round(rd.x() * n), 1e-6) << "whole samples";
  // Snapping to the nearest sample can miss the pointer by at most half a sample, 0.005 s at 100
  // Hz.
  EXPECT_NEAR(rd.x() * unit, 3.7 * unit, 0.005 + 1e-9) << "the sample nearest to the pointer";
  QVornaGraphicsEventItem* b = marker(w, 5, 0);
  // The kind is numbered differently from the list: the baselines of list 5 have kind 6. Their
  // offset keeps the full 50 units of height and is not snapped, while the sideways 3.7 is
  // dropped.
  ASSERT_EQ(b->kind, 6);
  b->pressPoint = QPointF(100.0, 100.0);
  EXPECT_EQ(b->dragOffset(QPointF(103.7, 150.0)), QPointF(0.0, 50.0));
}

TEST(GraphicsEventMarkers, DropsPastANeighbourAreRefusedWhetherItIsShownOrNot) {
  // Set up before the first drop, since each refusal raises a message box; the texts and titles it
  // gathers are what the test counts.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  EcgEditWindow w({1.0, 2.0, 3.0, 4.0, 5.0});
  setWindow(w, 2.5, 4.5); // R waves 3 and 4 shown, their neighbours 2 and 5 not
  const Snapshot before(w);
  struct Row {
    int slot;
    double shift;
  };
  // Slot 0 is the beat at 3.0 s, slot 1 the one at 4.0 s. The drops aim at 1.9 s (past hidden 2.0
  // s), 4.2 s (past shown 4.0 s), 5.1 s (past hidden 5.0 s) and 3.0 s. The last lands exactly on
  // its neighbour and is refused as well.
  for (const Row& row : {Row{0, -1.1}, Row{0, +1.2}, Row{1, +1.1}, Row{1, -1.0}}) {
    SCOPED_TRACE(row.shift);
    // Argument order is slot, sideways offset, list, vertical offset. The list comes after the
    // slot here, whereas marker() takes it first.
    axes(w).commitEventDrag(row.slot, dxFor(w, row.shift), 0, 0.0);
  }
  ASSERT_EQ(boxes.texts.size(), 4);
  EXPECT_EQ(boxes.texts.front(), QStringLiteral("Dragging an R-wave marker past the previous or\n"
                                                "subsequent R-wave marker is not allowed!"));
  for (const QString& title : boxes.titles)
    EXPECT_EQ(title, QStringLiteral("Moving an event marker"));
  EXPECT_EQ(w.edits().count(), 0);
  EXPECT_TRUE(Snapshot(w) == before);
  EXPECT_NEAR(marker(w, 0, 0)->line().x1(), sceneX(w, 3.0), 1e-9) << "the marker jumps back";

  // The first and the last R wave of the list: only the intervals that exist change.
  setWindow(w, 0.5, 1.5);
  // From 1.0 s to 0.6 s. With no beat before it there is no preceding interval to correct, so the
  // entry has two children where the last beat's has three. Its own interval becomes 2.0 - 0.6 s,
  // 1400 ms.
  axes(w).commitEventDrag(0, dxFor(w, -0.4), 0, 0.0);
  ASSERT_EQ(w.edits().count(), 1);
  EXPECT_EQ(w.edits().command(0)->childCount(), 2);
  EXPECT_NEAR(w.rTimes()[0], 0.6, 1e-9);
  EXPECT_NEAR(w.rr()[0], 1400.0, 1e-6);
  setWindow(w, 4.5, 6.0);
  // The window now holds only the beat at 5.0 s, so slot 0 is event 4. Moved to 5.5 s, it
  // stretches the interval that belongs to beat 3 to 1500 ms, while its own stays NaN.
  axes(w).commitEventDrag(0, dxFor(w, 0.5), 0, 0.0);
  ASSERT_EQ(w.edits().count(), 2);
  EXPECT_EQ(w.edits().command(1)->childCount(), 3);
  EXPECT_NEAR(w.rTimes()[4], 5.5, 1e-9);
  EXPECT_NEAR(w.rrTimes()[4], 5.5, 1e-9);
  EXPECT_TRUE(std::isnan(w.rr()[4])) << "the last beat has no interval to correct";
  EXPECT_NEAR(w.rr()[3], 1500.0, 1e-6);
  EXPECT_EQ(boxes.texts.size(), 4);
}

// A dropped R wave lands on the sample nearest to where it was let go, drawn there, its
// intervals from that time: the P/Q/S/T stage, which puts each beat on its sample, leaves it
// there, and that time is what the save stores (400 Hz: 0.787679 s is 0.7875 s, sample 315).
TEST(GraphicsEventMarkers, ADroppedRWaveLandsOnItsSampleAndIsDrawnThere) {
  constexpr double fs = 400.0;
  EcgEditWindow w({0.2, 0.6, 1.2, 1.8}, arma::vec(8000, arma::fill::zeros), fs);
  setWindow(w, 0.1, 1.9);
  // In samples of 2.5 ms the targets are 315.07, 315.56 and 314.50004, which round to 315, 316 and
  // 315, that is 0.7875 s, 0.79 s and 0.7875 s. The last is only just past the midpoint.
  for (const double to : {0.787679, 0.7889, 0.7862501}) {
    SCOPED_TRACE(to);
    // The shift is taken from where the beat stands now, because each round starts from the place
    // where the previous one dropped it.
    axes(w).commitEventDrag(1, dxFor(w, to - w.rTimes()[1]), 0, 0.0);
    const double landed = std::round(to * fs) / fs;
    // Compared exactly: the stored time has to be the sample's own time, not merely close to it.
    EXPECT_EQ(w.rTimes()[1], landed);
    EXPECT_EQ(w.rrTimes()[1], landed);
    EXPECT_NEAR(w.rr()[0], (landed - 0.2) * 1000.0, 1e-9);
    EXPECT_NEAR(w.rr()[1], (1.2 - landed) * 1000.0, 1e-9);
    EXPECT_NEAR(marker(w, 0, 1)->line().x1(), sceneX(w, landed), 1e-9);
  }

  // Dragged with the mouse, the marker goes from sample to sample under the pointer.
  w.window->show();
  QApplication::processEvents();
  // Applied again after showing, so that the pixel positions used from here on belong to the plot
  // at its shown size.
  setWindow(w, 0.1, 1.9);
  QWidget* port = w.view->viewport();
  const QPoint at = w.view->mapFromScene(marker(w, 0, 2)->line().center()); // 1.2 s
  QTest::mousePress(port, Qt::LeftButton, {}, at);
  QTest::mouseMove(port, at + QPoint(7, 0));
  const auto* scales = w.window->doc->graphicsScales;
  // The inverse of sceneX: reads the time back from where the marker is drawn in the middle of the
  // drag.
  const double shown = scales->tMin + (marker(w, 0, 2)->line().x1() - settings(w).plotRect.left()) *
                                          scales->timePerUnit;
  EXPECT_NEAR(shown * fs, std::round(shown * fs), 1e-6) << "drawn on a sample";
  // Released on the pixel of the last move, so the dropped time has to agree with the one just
  // read from the screen.
  QTest::mouseRelease(port, Qt::LeftButton, {}, at + QPoint(7, 0));
  EXPECT_NEAR(w.rTimes()[2], shown, 1e-9) << "dropped where it was drawn";
  EXPECT_EQ(w.rTimes()[2], std::round(w.rTimes()[2] * fs) / fs);
}

TEST(GraphicsEventMarkers, AnRWaveAfterAMissingOneLeavesThePrecedingIntervalMissing) {
  EcgEditWindow w({1.0, 2.0, 3.0, 4.0});
  w.events()[1].EventExcluded = true;
  w.trace(EcgEditWindow::kRr).Data(1) = kNaN;
  setWindow(w, 0.5, 4.5);
  // Beat 2 goes from 3.0 s to 3.2 s. Its own interval shrinks to 800 ms, but the one before
  // belongs to the missing beat 1. Worked out from the times alone it would become 1200 ms and
  // bring a missing interval back.
  axes(w).commitEventDrag(2, dxFor(w, 0.2), 0, 0.0);
  ASSERT_EQ(w.edits().count(), 1);
  // The entry's third child corrects the preceding interval. It holds NaN as both old and new
  // value, so neither undo nor redo can turn the interval into a number.
  const auto* preceding =
      dynamic_cast<const QVornaDockWidgets::QVornaUndoCommand*>(w.edits().command(0)->child(2));
  ASSERT_NE(preceding, nullptr);
  EXPECT_TRUE(std::isnan(preceding->newValue));
  EXPECT_TRUE(std::isnan(preceding->oldValue));
  EXPECT_TRUE(std::isnan(w.rr()[1]));
  EXPECT_NEAR(w.rr()[2], 800.0, 1e-6);
}

TEST(GraphicsEventMarkers, EachKindOfDropEditsItsEventAndItsDerivedValues) {
  arma::vec ecg(2000, arma::fill::zeros);
  // Each plateau is three samples wide, so the amplitude read at its middle stays the same if the
  // time falls one sample to either side.
  ecg.subvec(1024, 1026).fill(0.4); // T maximum of beat 1 at 10.25 s
  ecg.subvec(1029, 1031).fill(0.7); // where it is dragged to
  const double baseline = EcgEditWindow::kBaseline;
  struct Row {
    int list;
    double shift; // s; for the baseline the new level
    const char* text;
    int children;
    int series; // the derived trace checked, -1 none
    double value;
  };
  // The child counts follow from what depends on each mark: a P onset changes PQ, a Q onset both
  // QT and PQ, an S wave nothing further. Moving the Q onset 10 ms earlier lengthens QT to 410 ms
  // and shortens PQ to 90 ms.
  const Row rows[] = {
      {1, 0.02, "drag P-Wave-Onset", 2, EcgEditWindow::kPq, 80.0},
      {2, -0.01, "drag Q-Wave-Onset", 3, EcgEditWindow::kQt, 410.0},
      {3, 0.01, "drag S-wave", 1, -1, 0.0},
      {4, 0.05, "drag T-Wave-Max", 2, EcgEditWindow::kTwa, 0.7 - baseline},
      {5, 0.1, "drag baseline", 2, EcgEditWindow::kTwa, 0.4 - 0.1},
      {6, 0.05, "drag T-offset", 2, EcgEditWindow::kQt, 450.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // A new window for each row, so that its edit is the only entry and starts from unchanged
    // values.
    EcgEditWindow w({9.0, 10.0, 11.0, 12.0}, ecg);
    for (auto& list : w.trace(EcgEditWindow::kEcg).EventLists)
      list.Active = true;
    // The beat at 9.0 s lies outside, so slot 0 stands for event 1 in each list the rows drag.
    setWindow(w, 9.5, 11.5);
    const Snapshot before(w);
    const bool level = row.list == 5;
    // Baselines move by level, not by time. Lowering the level means moving down the screen, which
    // is a positive offset.
    const double dy = level ? (baseline - row.shift) / settings(w).amplitudePerUnit : 0.0;
    axes(w).commitEventDrag(0, level ? 0.0 : dxFor(w, row.shift), row.list, dy);
    ASSERT_EQ(w.edits().count(), 1);
    EXPECT_EQ(w.edits().text(0), QLatin1String(row.text));
    EXPECT_EQ(w.edits().command(0)->childCount(), row.children);
    const auto& event = w.events(row.list)[1];
    if (level) {
      EXPECT_NEAR(event.EventValueB, row.shift, 1e-9);
    } else {
      EXPECT_NEAR(event.EventTime, before.eventTimes[size_t(row.list)][1] + row.shift, 1e-9);
    }
    if (row.series >= 0) {
      EXPECT_NEAR(w.trace(row.series).Data(1), row.value, 1e-6);
    }
    if (row.list == 2) {
      EXPECT_NEAR(w.trace(EcgEditWindow::kPq).Data(1), 90.0, 1e-6);
    }
    // Taken before the undo, so that redo is held to the full state the drop produced and not just
    // to the values checked above.
    const Snapshot after(w);
    w.window->actionUndo->trigger();
    EXPECT_TRUE(Snapshot(w) == before);
    w.window->actionRedo->trigger();
    EXPECT_TRUE(Snapshot(w) == after);
  }
}

TEST(GraphicsEventMarkers, MarkersFollowEditsUndoAndRedo) {
  EcgEditWindow w({1.0, 2.0, 3.0, 4.0});
  setWindow(w, 0.5, 4.5);
  // Remembered while the beat is still active, to compare with after the missing flag is undone.
  const QColor active = axes(w).eventPens[0]->color();
  axes(w).commitEventDrag(1, dxFor(w, 0.3), 0, 0.0);
  // No setWindow call comes between an edit and its check: the markers have to follow the data by
  // themselves.
  EXPECT_NEAR(marker(w, 0, 1)->line().x1(), sceneX(w, 2.3), 1e-9);
  w.window->actionUndo->trigger();
  EXPECT_NEAR(marker(w, 0, 1)->line().x1(), sceneX(w, 2.0), 1e-9);
  w.window->actionRedo->trigger();
  EXPECT_NEAR(marker(w, 0, 1)->line().x1(), sceneX(w, 2.3), 1e-9);

  // Picks by list and event index. All four beats are in the window, so event 2 is also slot 2.
  w.pickEvent(0, 2);
  w.window->actionSetMissingEvent->trigger();
  EXPECT_EQ(marker(w, 0, 2)->pen().color(), QColor(Qt::gray));
  w.window->actionUndo->trigger();
  EXPECT_EQ(marker(w, 0, 2)->pen().color(), active);
  w.window->actionRedo->trigger();
  EXPECT_EQ(marker(w, 0, 2)->pen().color(), QColor(Qt::gray));
}

TEST(GraphicsEventMarkers, OutsideEcgADropChangesNothing) {
  EcgEditWindow w({1.0, 2.0, 3.0});
  setWindow(w, 0.5, 3.5);
  w.window->setAnalysisType(QVorna::EDA, false);
  const Snapshot before(w);
  // From 2.0 s to 2.2 s passes no neighbour, so the drop would be accepted under ECG; the analysis
  // type alone makes it do nothing.
  axes(w).commitEventDrag(1, dxFor(w, 0.2), 0, 0.0);
  EXPECT_EQ(w.edits().count(), 0);
  EXPECT_TRUE(Snapshot(w) == before);
}

// Through the mouse on the shown window.
class GraphicsEventMarkerMouse : public testing::Test {
protected:
  // The window is shown before its range is set, so the markers are laid out at the size the mouse
  // positions refer to. With 1.5 to 3.5 s, slots 0 and 1 are the beats at 2.0 s and 3.0 s, events
  // 1 and 2.
  void SetUp() override {
    w = std::make_unique<EcgEditWindow>(std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
    w->window->show();
    QApplication::processEvents();
    setWindow(*w, 1.5, 3.5);
  }
  // A right click can leave a context menu open. Both are closed while the window still exists,
  // and either pointer may be null.
  void TearDown() override {
    for (QMenu* menu : {w->window->selectionContextMenu.data(), w->window->eventContextMenu.data()})
      if (menu)
        menu->hide();
  }
  QWidget* port() const { return w->view->viewport(); }
  // Valid only for the current layout and range; ask again after anything that moves the marker.
  QPoint pixelOf(int list, int slot) {
    return w->view->mapFromScene(marker(*w, list, slot)->line().center());
  }
  std::unique_ptr<EcgEditWindow> w;
};

TEST_F(GraphicsEventMarkerMouse, DraggingAnRWaveMarkerMovesTheEvent) {
  const QPoint at = pixelOf(0, 0); // R wave 2.0 s
  const double secondsPerPixel =
      w->view->sceneUnitsPerPixel.x() * w->window->doc->graphicsScales->timePerUnit;
  QTest::mousePress(port(), Qt::LeftButton, {}, at);
  EXPECT_TRUE(w->view->draggingEventMarker);
  QTest::mouseMove(port(), at + QPoint(20, 30));
  // On the sample nearest to the pointer (100 Hz).
  const double halfSample = 0.005 / w->window->doc->graphicsScales->timePerUnit;
  EXPECT_NEAR(marker(*w, 0, 0)->line().x1(), w->view->mapToScene(at + QPoint(20, 30)).x(),
              w->view->sceneUnitsPerPixel.x() + halfSample);
  // Let go 20 pixels beyond the last move. The checks below expect 40 pixels in all, so the drop
  // has to use the release position and not the last one drawn.
  QTest::mouseRelease(port(), Qt::LeftButton, {}, at + QPoint(40, 30));
  EXPECT_FALSE(w->view->draggingEventMarker);
  ASSERT_EQ(w->edits().count(), 1);
  EXPECT_EQ(w->edits().text(0), QStringLiteral("drag R-Wave"));
  // Allows one and a half pixels for rounding the pointer's position, plus half a sample for
  // snapping.
  EXPECT_NEAR(w->rTimes()[1], 2.0 + 40 * secondsPerPixel, 1.5 * secondsPerPixel + 0.005);
  EXPECT_NEAR(w->rr()[1], (3.0 - w->rTimes()[1]) * 1000.0, 1e-6);
  EXPECT_NEAR(w->rr()[0], (w->rTimes()[1] - 1.0) * 1000.0, 1e-6);
}

TEST_F(GraphicsEventMarkerMouse, MissingEventsAndInactiveListsDoNotDrag) {
  // The P onsets' list is inactive; R wave 3.0 s is missing.
  w->events()[2].EventExcluded = true;
  // The flag was set directly in the data and not through an edit, so the markers have to be told
  // to take it over.
  axes(*w).refreshEventItems();
  const std::vector<double> p = {w->events(1)[1].EventTime, w->events(1)[2].EventTime};
  // Pairs of list and slot: the P onset of the beat at 2.0 s, then the missing R wave at 3.0 s.
  for (const auto& [list, slot] : {std::pair{1, 0}, std::pair{0, 1}}) {
    SCOPED_TRACE(list);
    const QPoint at = pixelOf(list, slot);
    QTest::mousePress(port(), Qt::LeftButton, {}, at);
    QTest::mouseMove(port(), at + QPoint(30, 0));
    QTest::mouseRelease(port(), Qt::LeftButton, {}, at + QPoint(30, 0));
  }
  EXPECT_EQ(w->edits().count(), 0);
  EXPECT_EQ(w->rTimes(), (std::vector<double>{1.0, 2.0, 3.0, 4.0, 5.0, 6.0}));
  EXPECT_EQ(w->events(1)[1].EventTime, p[0]);
}

TEST_F(GraphicsEventMarkerMouse, ARightClickOnAMissingEventsMarkerReactivatesIt) {
  w->events()[1].EventExcluded = true; // R wave 2.0 s
  // Kept in step with the flag, since a missing beat has no interval. Reactivating has to fill it
  // in again, 3.0 - 2.0 s giving 1000 ms.
  w->trace(EcgEditWindow::kRr).Data(1) = kNaN;
  axes(*w).refreshEventItems();
  ASSERT_EQ(marker(*w, 0, 0)->pen().color(), QColor(Qt::gray));
  QTest::mousePress(port(), Qt::RightButton, {}, pixelOf(0, 0));
  EXPECT_EQ(w->view->leftEventListIndex, 0);
  // The press records the event's index in its list, 1, although the marker sits in slot 0. The
  // two menu actions work on this recorded event.
  EXPECT_EQ(w->view->leftEventIndex, 1);
  EXPECT_TRUE(w->window->actionSetActiveEvent->isEnabled());
  EXPECT_FALSE(w->window->actionSetMissingEvent->isEnabled());
  w->window->actionSetActiveEvent->trigger();
  EXPECT_FALSE(w->events()[1].EventExcluded);
  EXPECT_NEAR(w->rr()[1], 1000.0, 1e-9);
  EXPECT_EQ(marker(*w, 0, 0)->pen().color(), axes(*w).eventPens[0]->color());

  // On an active marker the same click offers to set it missing instead.
  w->window->eventContextMenu->hide();
  QTest::mousePress(port(), Qt::RightButton, {}, pixelOf(0, 1));
  EXPECT_EQ(w->view->leftEventIndex, 2);
  EXPECT_FALSE(w->window->actionSetActiveEvent->isEnabled());
  EXPECT_TRUE(w->window->actionSetMissingEvent->isEnabled());
}

} // namespace
