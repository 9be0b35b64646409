// Connecting the points of a rubber-band selection: the re-division of an RR series around runs
// of out-of-band points (split and missed beats) as a column function, and through the main
// window's "Connect" the rebuilt R list, the straight line over samples (against numpy.linspace
// in selection_edit_references.inc) and the exclusion on other series, each undone and redone.
#include "ecgeditfixture.h"
#include "shell/names.h"
#include "views/qvornagraphicsselectionedits.h"
#include "windowidle.h"

#include <QtGui/QAction>
#include <QtGui/QScreen>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace {

#include "selection_edit_references.inc"

using QVornaMainWindow::connectIntervals;
using QVornaMainWindow::ConnectRefusal;
using QVornaMainWindow::IntervalConnection;
using QVornaMainWindow::SelectionSpan;
using vornaTest::EcgEditWindow;
using vornaTest::sameSeries;
using V = std::vector<double>;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

V column(const arma::vec& v) { return arma::conv_to<V>::from(v); }

// The span of a window t0..t1 s with the band vLow..vHigh ms over a series.
SelectionSpan spanOver(const V& times, double t0, double t1, double vLow, double vHigh) {
  SelectionSpan s;
  s.tStart = t0;
  s.tEnd = t1;
  s.vTop = vHigh;
  s.vBottom = vLow;
  for (size_t i = times.size(); i-- > 0;) {
    if (times[i] > t0)
      s.afterStart = int(i);
    if (times[i] > t1)
      s.afterEnd = int(i);
  }
  return s;
}

ConnectRefusal connect(const V& times, const V& values, double t0, double t1,
                       IntervalConnection& out, double vLow = 800, double vHigh = 1200) {
  return connectIntervals(arma::vec(times), arma::vec(values), spanOver(times, t0, t1, vLow, vHigh),
                          out);
}

TEST(GraphicsConnectIntervals, SplitBeatIsMerged) {
  IntervalConnection c;
  ASSERT_EQ(connect({0, 1, 1.4, 2, 3}, {1000, 400, 600, 1000, 1000}, 0.5, 2.5, c),
            ConnectRefusal::None);
  EXPECT_EQ(c.first, 0);
  EXPECT_EQ(c.last, 4);
  ASSERT_EQ(c.chains.size(), 1u);
  EXPECT_EQ(c.chains[0].start, 1);
  EXPECT_EQ(c.chains[0].end, 2);
  EXPECT_EQ(c.chains[0].oldIntervals, 3);
  EXPECT_EQ(c.chains[0].remove, 1);
  EXPECT_DOUBLE_EQ(c.chains[0].span, 2.0);
  EXPECT_EQ(c.newLast, 3);
  EXPECT_TRUE(sameSeries(column(c.newTimes), {0, 1, 2, 3}));
  EXPECT_TRUE(sameSeries(column(c.newValues), {1000, 1000, 1000, 1000}));
  EXPECT_TRUE(sameSeries(column(c.newActivity), {1, 1, 1, 1}));
  EXPECT_EQ(c.oldIndices(), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(c.newIndices(), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST(GraphicsConnectIntervals, MissedBeatIsAdded) {
  IntervalConnection c;
  ASSERT_EQ(connect({0, 1, 3, 4}, {1000, 2000, 1000, 1000}, 0.5, 3.5, c), ConnectRefusal::None);
  ASSERT_EQ(c.chains.size(), 1u);
  EXPECT_EQ(c.chains[0].start, 1);
  EXPECT_EQ(c.chains[0].end, 1);
  EXPECT_EQ(c.chains[0].remove, -1);
  EXPECT_TRUE(sameSeries(column(c.newTimes), {0, 1, 2, 3, 4}));
  EXPECT_TRUE(sameSeries(column(c.newValues), {1000, 1000, 1000, 1000, 1000}));
}

TEST(GraphicsConnectIntervals, TwoChainsInOneRange) {
  // A split beat and, later, a missed one; the range takes one point beyond each window edge.
  const V times = {0, 1, 1.5, 2, 3, 4, 6, 7, 8};
  const V values = {1000, 500, 500, 1000, 1000, 2000, 1000, 1000, 1000};
  IntervalConnection c;
  ASSERT_EQ(connect(times, values, 0.5, 6.5, c), ConnectRefusal::None);
  EXPECT_EQ(c.first, 0);
  EXPECT_EQ(c.last, 7);
  ASSERT_EQ(c.chains.size(), 2u);
  EXPECT_EQ(c.chains[0].remove, 1);
  EXPECT_EQ(c.chains[1].remove, -1);
  EXPECT_TRUE(sameSeries(column(c.newTimes), {0, 1, 2, 3, 4, 5, 6, 7}));
  EXPECT_TRUE(sameSeries(column(c.newValues), V(8, 1000.0)));
}

TEST(GraphicsConnectIntervals, Refusals) {
  IntervalConnection c;
  // Every point in band: nothing to connect, and no entry that would touch the events.
  EXPECT_EQ(connect({0, 1, 2, 3}, {1000, 1000, 1000, 1000}, 0.5, 2.5, c), ConnectRefusal::NoChain);
  // The series' last point out of band: no neighbour after the chain.
  EXPECT_EQ(connect({0, 1, 2, 2.4}, {1000, 1000, 1000, kNaN}, 0.5, 2.5, c),
            ConnectRefusal::NoChain); // NaN is never out of band
  EXPECT_EQ(connect({0, 1, 2, 2.4}, {1000, 1000, 1000, 400}, 0.5, 2.5, c),
            ConnectRefusal::ChainAtEnd);
  // Nothing after the window's start.
  EXPECT_EQ(connect({0, 1, 2}, {1000, 1000, 1000}, 2.5, 3.0, c), ConnectRefusal::EmptyRange);
  // A chain that ends on the range's last point and shrinks to one interval leaves the walk
  // nothing to write there.
  EXPECT_EQ(connect({0, 0.3, 0.6, 1, 2}, {1000, 300, 400, 1000, 1000}, 0.1, 0.5, c),
            ConnectRefusal::ShortResult);
  EXPECT_EQ(c.chains.size(), 1u);
  EXPECT_EQ(c.chains[0].remove, 2);
  // Neighbour intervals of no positive length: no division fits.
  EXPECT_EQ(connect({0, 1, 1.4, 2, 3}, {-5, 400, 600, -5, 1000}, 0.5, 2.5, c, -10, 100),
            ConnectRefusal::NotDivisible);
}

TEST(GraphicsConnectIntervals, ExcludedNeighbourStaysExcluded) {
  // The point before the chain is NaN: no bounds, so the chain keeps its three intervals,
  // spread evenly; the NaN point stays NaN (and its event missing).
  IntervalConnection c;
  ASSERT_EQ(connect({0, 1, 1.4, 2, 3, 4}, {1000, kNaN, 400, 600, 1000, 1000}, 1.2, 2.5, c),
            ConnectRefusal::None);
  EXPECT_EQ(c.first, 1);
  ASSERT_EQ(c.chains.size(), 1u);
  EXPECT_EQ(c.chains[0].start, 2);
  EXPECT_EQ(c.chains[0].end, 3);
  EXPECT_EQ(c.chains[0].remove, 0);
  const double ibi = (3.0 - 1.0) / 3.0;
  EXPECT_EQ(c.last, 4);
  EXPECT_TRUE(sameSeries(column(c.newTimes), {1, 1 + ibi, 1 + 2 * ibi, 3}));
  EXPECT_TRUE(sameSeries(column(c.newValues), {kNaN, ibi * 1000, ibi * 1000, 1000}));
  EXPECT_TRUE(sameSeries(column(c.newActivity), {0, 1, 1, 1}));
  EXPECT_TRUE(sameSeries(column(c.oldActivity), {0, 1, 1, 1}));
}

// --- Through the main window ----------------------------------------------------------------

std::vector<bool> missing(EcgEditWindow& w, int list = 0) {
  std::vector<bool> out;
  for (const vornaData::vornaEvent& e : w.events(list))
    out.push_back(e.EventExcluded);
  return out;
}

TEST(GraphicsConnect, SplitBeatRebuildsTheRList) {
  EcgEditWindow w({0, 1, 1.4, 2, 3, 4});
  // RR: 1000, 400, 600, 1000, 1000, NaN.
  w.events(0)[5].EventExcluded = true; // the last beat's NaN interval: missing
  w.showRange(0.0, 5.0);
  const V rBefore = w.rTimes();
  const V rrBefore = w.rr();
  w.selectBand(EcgEditWindow::kRr, 0.5, 2.5, 800, 1200);
  w.window->actionConnect->trigger();
  ASSERT_EQ(w.edits().count(), 1);
  EXPECT_EQ(w.edits().text(0), QStringLiteral("connect data points"));
  EXPECT_EQ(w.edits().command(0)->childCount(), 2);
  EXPECT_TRUE(sameSeries(w.rrTimes(), {0, 1, 2, 3, 4}));
  EXPECT_TRUE(sameSeries(w.rr(), {1000, 1000, 1000, 1000, kNaN}));
  EXPECT_TRUE(sameSeries(w.rTimes(), {0, 1, 2, 3, 4}));
  EXPECT_EQ(missing(w), (std::vector<bool>{false, false, false, false, true}));
  EXPECT_FALSE(w.view->rubberBandActive);

  w.window->actionUndo->trigger();
  EXPECT_TRUE(sameSeries(w.rTimes(), rBefore));
  EXPECT_TRUE(sameSeries(w.rr(), rrBefore));
  EXPECT_EQ(missing(w), (std::vector<bool>{false, false, false, false, false, true}));
  w.window->actionRedo->trigger();
  EXPECT_TRUE(sameSeries(w.rTimes(), {0, 1, 2, 3, 4}));
}

TEST(GraphicsConnect, RangeWithoutChainsMakesNoEntry) {
  EcgEditWindow w({0, 1, 2.1, 3, 4});         // RR 1000, 1100, 900, 1000, NaN
  w.trace(EcgEditWindow::kRr).Data(3) = kNaN; // an excluded interval, its beat missing
  w.events(0)[3].EventExcluded = true;
  w.showRange(0.0, 5.0);
  w.selectBand(EcgEditWindow::kRr, 0.5, 3.5, 800, 1200);
  w.window->actionConnect->trigger();
  EXPECT_EQ(w.edits().count(), 0);
  EXPECT_TRUE(w.events(0)[3].EventExcluded);
  EXPECT_FALSE(w.view->rubberBandActive);
}

TEST(GraphicsConnect, OtherEcgSeriesAreExcludedNotRebuilt) {
  EcgEditWindow w({0, 1, 2, 3, 4});
  w.trace(EcgEditWindow::kQt).Data = {400, 400, 900, 400, 400};
  w.showRange(0.0, 5.0);
  w.selectBand(EcgEditWindow::kQt, 0.5, 3.5, 300, 500);
  w.window->actionConnect->trigger();
  ASSERT_EQ(w.edits().count(), 1);
  EXPECT_EQ(w.edits().text(0), QStringLiteral("exclude data points"));
  EXPECT_TRUE(sameSeries(w.rTimes(), {0, 1, 2, 3, 4})); // the R list untouched
  EXPECT_TRUE(sameSeries(column(w.trace(EcgEditWindow::kQt).Data), {400, 400, kNaN, 400, 400}));
  EXPECT_EQ(missing(w, 6), (std::vector<bool>{false, false, true, false, false}));
  EXPECT_EQ(missing(w, 0), std::vector<bool>(5, false));
  w.window->actionUndo->trigger();
  EXPECT_EQ(missing(w, 6), std::vector<bool>(5, false));
}

TEST(GraphicsConnect, SeriesOutsideEcgIsOnlyExcluded) {
  EcgEditWindow w({0, 1, 1.4, 2, 3, 4});
  w.window->setAnalysisType(QVorna::EDA, false);
  w.showRange(0.0, 5.0);
  w.selectBand(EcgEditWindow::kRr, 0.5, 2.5, 800, 1200);
  w.window->actionConnect->trigger();
  ASSERT_EQ(w.edits().count(), 1);
  EXPECT_EQ(w.edits().text(0), QStringLiteral("exclude data points"));
  EXPECT_EQ(w.edits().command(0)->childCount(), 1);
  EXPECT_TRUE(sameSeries(w.rr(), {1000, kNaN, kNaN, 1000, 1000, kNaN}));
  EXPECT_EQ(w.rTimes().size(), 6u);
}

TEST(GraphicsConnect, SampledStretchBecomesTheStraightLine) {
  EcgEditWindow w({1.0, 2.0}, arma::vec(kRefEda), kRefRate);
  w.window->setAnalysisType(QVorna::EDA, false);
  const arma::vec eda(kRefEda);
  w.showRange(4.9, 5.4); // a pixel is about half a millisecond
  // 5.005 s to 5.305 s: samples 500 to 530.
  w.selectBand(EcgEditWindow::kEcg, 5.005, 5.305, 4.0, 7.0);
  w.window->actionConnect->trigger();
  ASSERT_EQ(w.edits().count(), 1);
  EXPECT_EQ(w.edits().text(0), QStringLiteral("connect data points"));
  const arma::vec& x = w.trace(EcgEditWindow::kEcg).Data;
  for (int i = kRefLineFirst - 3; i <= kRefLineLast + 3; ++i) {
    const double expected = i < kRefLineFirst || i > kRefLineLast
                                ? eda(arma::uword(i))
                                : kRefLine[size_t(i - kRefLineFirst)];
    EXPECT_NEAR(x(arma::uword(i)), expected, 1e-12) << i;
  }
  EXPECT_EQ(x(kRefLineFirst), eda(kRefLineFirst)); // both ends exactly kept
  EXPECT_EQ(x(kRefLineLast), eda(kRefLineLast));
  w.window->actionUndo->trigger();
  EXPECT_TRUE(arma::approx_equal(w.trace(EcgEditWindow::kEcg).Data, eda, "absdiff", 0.0));
  w.window->actionRedo->trigger();
  EXPECT_NEAR(w.trace(EcgEditWindow::kEcg).Data(515), kRefLine[15], 1e-12);
}

TEST(GraphicsConnect, SampledStretchEdges) {
  EcgEditWindow w({1.0, 2.0}, arma::vec(kRefEda), kRefRate);
  w.showRange(4.9, 5.4);
  arma::vec& x = w.trace(EcgEditWindow::kEcg).Data;
  // One sample: unchanged, and still an entry.
  w.selectBand(EcgEditWindow::kEcg, 5.002, 5.008, 4.0, 7.0);
  w.window->actionConnect->trigger();
  ASSERT_EQ(w.edits().count(), 1);
  EXPECT_EQ(w.edits().text(0), QStringLiteral("connect data points"));
  EXPECT_EQ(x(500), kRefEda[500]);
  // A NaN last sample: the first stays, the rest becomes NaN; a NaN first sample: all NaN.
  x(530) = kNaN;
  w.selectBand(EcgEditWindow::kEcg, 5.005, 5.305, 4.0, 7.0);
  w.window->actionConnect->trigger();
  EXPECT_EQ(x(500), kRefEda[500]);
  for (arma::uword i = 501; i <= 530; ++i)
    EXPECT_TRUE(std::isnan(x(i))) << i;
  w.window->actionUndo->trigger();
  x(500) = kNaN;
  x(530) = kRefEda[530];
  w.selectBand(EcgEditWindow::kEcg, 5.005, 5.305, 4.0, 7.0);
  w.window->actionConnect->trigger();
  for (arma::uword i = 500; i <= 530; ++i)
    EXPECT_TRUE(std::isnan(x(i))) << i;
}

TEST(GraphicsConnect, LineBridgeMatchesLinspace) {
  const arma::vec eda(kRefEda);
  const arma::vec line = QVornaMainWindow::lineBridge(eda.subvec(kRefLineFirst, kRefLineLast));
  ASSERT_EQ(line.n_elem, kRefLine.size());
  for (size_t k = 0; k < kRefLine.size(); ++k)
    EXPECT_NEAR(line(k), kRefLine[k], 1e-13) << k;
  EXPECT_EQ(QVornaMainWindow::lineBridge(arma::vec{3.0}).n_elem, 1u);
  EXPECT_TRUE(QVornaMainWindow::lineBridge(arma::vec()).is_empty());
}

// What the screen shows of the graphics view's viewport once it has been painted again (since
// `paints` was made or last looked at) and the events then posted are through: not a fresh
// rendering (as grab() would make) but the picture the last repaints left.
QImage viewportOnScreen(EcgEditWindow& w, vornaTest::PaintEvents& paints) {
  EXPECT_TRUE(QTest::qWaitForWindowExposed(w.window.get(), 30000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return paints.count > 0; }, 30000))
      << "the viewport was not painted again";
  vornaTest::deliverUntilIdle();
  QWidget* port = w.view->viewport();
  const QPoint at = port->mapTo(w.window.get(), QPoint(0, 0));
  const QImage shown =
      w.window->screen()
          ->grabWindow(w.window->winId(), at.x(), at.y(), port->width(), port->height())
          .toImage()
          .convertToFormat(QImage::Format_RGB32);
  paints.count = 0;
  return shown;
}

// The picture a full repaint of the viewport gives, as a zoom makes one.
QImage viewportRepainted(EcgEditWindow& w, vornaTest::PaintEvents& paints) {
  w.view->viewport()->update();
  return viewportOnScreen(w, paints);
}

TEST(GraphicsConnect, ConnectAndUndoRepaintTheViewAtOnce) {
  // On an OpenGL viewport the changed curve stayed as it was until a zoom. Run on a virtual X
  // display as well as offscreen (see CMakeLists.txt).
  arma::vec eda(120000); // a minute at 2000 Hz, dense: many samples per pixel
  for (arma::uword i = 0; i < eda.n_elem; ++i)
    eda(i) = 3.0 + 0.3 * std::sin(0.37 * double(i)) + 0.2 * std::sin(0.0013 * double(i));
  struct Case {
    const char* name;
    std::vector<double> rTimes;
    arma::vec samples;
    double rate;
    int signal;
    double t0, t1, v0, v1, shown;
  };
  const Case cases[] = {
      {"sampled stretch", {1.0, 2.0}, eda, 2000.0, EcgEditWindow::kEcg, 20, 30, 2.0, 4.0, 60},
      {"RR series",
       {0, 1, 1.4, 2, 3, 4, 4.6, 5, 6},
       {},
       100.0,
       EcgEditWindow::kRr,
       0.5,
       5.5,
       800,
       1200,
       7}};
  for (const Case& c : cases) {
    EcgEditWindow w(c.rTimes, c.samples, c.rate);
    if (c.signal == EcgEditWindow::kEcg)
      w.window->setAnalysisType(QVorna::EDA, false);
    else
      w.events(0).back().EventExcluded = true; // the last beat's NaN interval
    vornaTest::PaintEvents paints(w.view->viewport());
    w.showRange(0.0, c.shown);
    const QImage before = viewportOnScreen(w, paints);
    w.selectBand(c.signal, c.t0, c.t1, c.v0, c.v1);
    w.window->actionConnect->trigger();
    ASSERT_EQ(w.edits().count(), 1) << c.name;
    const QImage connected = viewportOnScreen(w, paints);
    EXPECT_NE(connected, before) << c.name << ": the connected curve is not on the screen";
    EXPECT_EQ(connected, viewportRepainted(w, paints)) << c.name;
    w.window->actionUndo->trigger();
    const QImage undone = viewportOnScreen(w, paints);
    EXPECT_NE(undone, connected) << c.name << ": the undone curve is not on the screen";
    EXPECT_EQ(undone, viewportRepainted(w, paints)) << c.name;
  }
}

} // namespace
