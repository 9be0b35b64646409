// The min/max levels behind the graphics view's long windows: their extremes against a walk over
// the samples, when they are built again, and that an edit through the history drops the levels
// of its own trace only, so the window's range follows the edit and its undo.
#include "graphicsscene.h"
#include "plot/graphicstracelevels.h"
#include "views/eegtracepyramid.h"
#include "views/qvornagraphicsundocommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

using QVornaPlot::GraphicsTraceLevels;

constexpr double kLevelsGap = std::numeric_limits<double>::quiet_NaN();

// A random walk with NaN runs, one of them longer than several blocks.
arma::vec levelsWalk(arma::uword n, unsigned seed) {
  std::mt19937 random(seed);
  std::normal_distribution<double> noise(0.0, 1.0);
  arma::vec x(n);
  double level = 0.0;
  for (arma::uword i = 0; i < n; ++i)
    x[i] = level += noise(random);
  x.subvec(1000, 1012).fill(kLevelsGap);
  x.subvec(20000, 20999).fill(kLevelsGap);
  return x;
}

bool walkedExtremes(const arma::vec& x, long long begin, long long end, double& lo, double& hi) {
  lo = std::numeric_limits<double>::infinity();
  hi = -lo;
  for (long long i = begin; i < end; ++i) {
    lo = std::min(lo, std::isnan(x[arma::uword(i)]) ? lo : x[arma::uword(i)]);
    hi = std::max(hi, std::isnan(x[arma::uword(i)]) ? hi : x[arma::uword(i)]);
  }
  return lo <= hi;
}

TEST(GraphicsTraceLevels, ExtremesEqualAWalkOverTheSamples) {
  const arma::vec x = levelsWalk(100000, 5);
  GraphicsTraceLevels levels;
  const QVornaMainWindow::EegTracePyramid* pyramid = levels.of(x);
  ASSERT_NE(pyramid, nullptr);
  struct Span {
    long long begin;
    long long end;
    const char* what;
  };
  const Span spans[] = {{0, 100000, "the whole column"},
                        {3, 99997, "unaligned ends"},
                        {990, 1030, "a short span over a NaN run"},
                        {1000, 1013, "only NaN, short"},
                        {20000, 21000, "only NaN, whole blocks"},
                        {19990, 21010, "a NaN run with a sample either side"},
                        {777, 778, "one sample"},
                        {4096, 8192, "aligned blocks"},
                        {1600, 1760, "a bucket on block edges"},
                        {19984, 21008, "a NaN run inside blocks on their edges"},
                        {99840, 100000, "blocks up to the column's end"}};
  for (const Span& s : spans) {
    SCOPED_TRACE(s.what);
    double lo = 0.0;
    double hi = 0.0;
    double wantLo = 0.0;
    double wantHi = 0.0;
    const bool want = walkedExtremes(x, s.begin, s.end, wantLo, wantHi);
    EXPECT_EQ(GraphicsTraceLevels::extremes(pyramid, x.memptr(), s.begin, s.end, lo, hi), want);
    if (want) {
      EXPECT_EQ(lo, wantLo);
      EXPECT_EQ(hi, wantHi);
    }
  }
  // The levels leave infinities out while the walks let them win: such a column is walked.
  arma::vec infinite = x;
  infinite[50000] = std::numeric_limits<double>::infinity();
  EXPECT_EQ(levels.of(infinite), nullptr);
  double lo = 0.0;
  double hi = 0.0;
  EXPECT_TRUE(
      GraphicsTraceLevels::extremes(levels.of(infinite), infinite.memptr(), 0, 100000, lo, hi));
  EXPECT_EQ(hi, std::numeric_limits<double>::infinity());
  // Too short to need levels.
  const arma::vec shortColumn = x.head(1000);
  EXPECT_EQ(levels.of(shortColumn), nullptr);
}

TEST(GraphicsTraceLevels, BuiltOnceAndAgainOnlyForTheColumnThatChanged) {
  arma::vec a = levelsWalk(50000, 1);
  arma::vec b = levelsWalk(50000, 2);
  GraphicsTraceLevels levels;
  levels.of(a);
  levels.of(b);
  levels.of(a);
  EXPECT_EQ(levels.builds(), 2);
  levels.forget(a);
  levels.of(a);
  levels.of(b);
  EXPECT_EQ(levels.builds(), 3);
  // New memory or a new length is noticed without being told.
  a.resize(60000);
  a.tail(10000).fill(1.0);
  levels.of(a);
  b = levelsWalk(50000, 3);
  levels.of(b);
  EXPECT_EQ(levels.builds(), 5);
  double lo = 0.0;
  double hi = 0.0;
  double wantLo = 0.0;
  double wantHi = 0.0;
  walkedExtremes(b, 100, 49900, wantLo, wantHi);
  GraphicsTraceLevels::extremes(levels.of(b), b.memptr(), 100, 49900, lo, hi);
  EXPECT_EQ(lo, wantLo);
  EXPECT_EQ(hi, wantHi);
}

TEST(GraphicsTraceLevels, AnEditAndItsUndoMoveTheWindowOfItsTraceOnly) {
  constexpr double kRate = 1000.0;
  vornaTest::GraphicsSceneFixture f(QSize(1000, 600));
  f.addTrace({QStringLiteral("edited"), QString(), kRate, levelsWalk(400000, 7)});
  f.addTrace({QStringLiteral("kept"), QString(), kRate, levelsWalk(400000, 8)});
  f.view->show();
  f.view->buildScene();
  f.setWindow(10.0, 390.0); // hundreds of samples a pixel: ranges and curves read the levels
  const double top = f.settings(0).yMax;
  const double keptTop = f.settings(1).yMax;
  const double pathTop = f.axes(0).curveItems[0]->path().boundingRect().top();
  const int builds = f.scales().levels.builds();
  EXPECT_EQ(builds, 2);

  // One sample far above the rest, changed in place as the smoothing edit does.
  const int at = 200000;
  QVornaDockWidgets::QVornaUndoCommand edit;
  edit.setEditData(&f.doc, f.view.get(), nullptr, 0, 0, QVornaDockWidgets::Smooth,
                   QVornaDockWidgets::Values, 0, 0, 0, 0, 0, 0, arma::vec{1e4}, {}, {},
                   arma::vec{f.trace(0).Data[at]}, {}, {at}, false, 0, 0, 0, 0, QDateTime());
  const double original = f.trace(0).Data[at];
  edit.redo();
  ASSERT_EQ(f.trace(0).Data[at], 1e4);
  EXPECT_GT(f.settings(0).yMax, 1e4);
  f.setWindow(10.0, 390.0);
  EXPECT_GT(f.settings(0).yMax, 1e4);
  EXPECT_EQ(f.settings(1).yMax, keptTop);
  EXPECT_EQ(f.scales().levels.builds(), builds + 1); // the other trace's levels stand

  edit.undo();
  ASSERT_EQ(f.trace(0).Data[at], original);
  EXPECT_EQ(f.settings(0).yMax, top);
  EXPECT_DOUBLE_EQ(f.axes(0).curveItems[0]->path().boundingRect().top(), pathTop);
  EXPECT_EQ(f.scales().levels.builds(), builds + 2);
}

} // namespace
