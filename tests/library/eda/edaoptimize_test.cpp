// Gradient descent over the decomposition's parameters: gradients, the doubling line search,
// step-width halving and the runs from fixed start points.
#include "eda/edacontinuous.h"
#include "eda/edadecompdataset.h"
#include "eda/edaoptimize.h"
#include "synthetic_eda.h"
#include "system/debugoutput.h"

#include "vornatest.h"

#include <cmath>
#include <string>

using namespace EdaDecomp;

namespace {

// Error functions with the analyses' contract: copy the point unless it is the target, return
// the error.
double constantError(arma::Col<double>* p, EdaDecompDataset*, const arma::Col<double>& x, bool) {
  if (p != &x)
    *p = x;
  return 3.0;
}

double bowl(arma::Col<double>* p, EdaDecompDataset*, const arma::Col<double>& x, bool) {
  if (p != &x)
    *p = x;
  return (x(0) - 2.7) * (x(0) - 2.7) + (x(1) - 5.0) * (x(1) - 5.0);
}

double downhill(arma::Col<double>* p, EdaDecompDataset*, const arma::Col<double>& x, bool) {
  if (p != &x)
    *p = x;
  return -x(0) - x(1);
}

double nanError(arma::Col<double>* p, EdaDecompDataset*, const arma::Col<double>& x, bool) {
  if (p != &x)
    *p = x;
  return std::nan("");
}

std::size_t count(const std::string& text, const std::string& piece) {
  std::size_t n = 0;
  for (std::size_t pos = text.find(piece); pos != std::string::npos;
       pos = text.find(piece, pos + 1))
    ++n;
  return n;
}

} // namespace

TEST(EdaCgdGetGradient, OneSidedErrorDifferences) {
  EdaDecompDataset ds;
  const arma::Col<double> h{0.5, 0.5};
  // Both forward steps improve: the (negative) error drops.
  arma::Col<double> scratch;
  const arma::Col<double> origin{0.0, 0.0};
  const double e00 = bowl(&scratch, &ds, origin, true);
  vornaTest::expectColumn(CgdGetGradient(&ds, origin, e00, bowl, h),
                          {(2.2 * 2.2 + 25.0) - e00, (2.7 * 2.7 + 4.5 * 4.5) - e00}, 1e-12,
                          "forward");
  // Past the minimum in the first parameter the backward step improves (positive), at the
  // minimum in the second neither does (0).
  const arma::Col<double> x{3.5, 5.0};
  const double e0 = bowl(&scratch, &ds, x, true);
  vornaTest::expectColumn(CgdGetGradient(&ds, x, e0, bowl, h), {e0 - 0.3 * 0.3, 0.0}, 1e-12,
                          "backward");
  EXPECT_TRUE(arma::all(CgdGetGradient(&ds, x, 3.0, constantError, h) == 0.0));
  EXPECT_TRUE(arma::all(CgdGetGradient(&ds, x, 1.0, nanError, h) == 0.0));
  EXPECT_ANY_THROW(CgdGetGradient(&ds, x, e0, bowl, arma::Col<double>{0.5}));
}

TEST(EdaCgdLineSearch, DoublingParabolaAndFallbacks) {
  EdaDecompDataset ds;
  arma::Col<double> scratch;
  double error = 0.0;
  int step = -5;
  // At the minimum the first trial fails: x itself, factor 0, the given error.
  const arma::Col<double> best{2.7, 5.0};
  arma::Col<double> y = CgdLineSearch(&error, &step, &ds, best, 0.0, {1.0, 0.0}, bowl, {0.3, 2.0});
  vornaTest::expectColumn(y, {2.7, 5.0}, 0.0, "kept");
  EXPECT_EQ(step, 0);
  EXPECT_EQ(error, 0.0);

  // Far from it all five trials improve: factor 16, 16 x 0.3 along the unit direction.
  const arma::Col<double> far{-100.0, 5.0};
  y = CgdLineSearch(&error, &step, &ds, far, bowl(&scratch, &ds, far, true), {2.0, 0.0}, bowl,
                    {0.3, 2.0});
  EXPECT_EQ(step, 16);
  vornaTest::expectColumn(y, {-100.0 + 4.8, 5.0}, 1e-12, "factor 16");
  EXPECT_NEAR(error, bowl(&scratch, &ds, y, true), 1e-12);

  // From 0 with unit steps: factors 1 and 2 improve, 4 does not; the parabola through the
  // errors is the bowl itself, whose minimum 2.7 is taken and recorded as factor 2.
  const arma::Col<double> zero{0.0, 5.0};
  y = CgdLineSearch(&error, &step, &ds, zero, bowl(&scratch, &ds, zero, true), {1.0, 0.0}, bowl,
                    {1.0, 1.0});
  EXPECT_EQ(step, 2);
  vornaTest::expectColumn(y, {2.7, 5.0}, 1e-9, "parabola minimum");
  EXPECT_NEAR(error, 0.0, 1e-12);

  EXPECT_ANY_THROW(CgdLineSearch(&error, &step, &ds, zero, 0.0, {1.0, 0.0}, bowl, {1.0}));
}

TEST(EdaCgd, ConstantErrorHalvesTheStepWidthsSixTimes) {
  EdaDecompDataset ds;
  EdaDecompDeconvOptimizeHistory history;
  vornaSys::DebugCapture capture;
  const arma::Col<double> x =
      Cgd(&history, &ds, {1.0, 2.0}, constantError, {0.3, 2.0}, 0.01, 20.0, 0.05);
  vornaTest::expectColumn(x, {1.0, 2.0}, 0.0, "unchanged");
  ASSERT_EQ(history.params.size(), 7u);
  EXPECT_EQ(history.directions.size(), 7u);
  EXPECT_EQ(history.errors.size(), 7u);
  EXPECT_EQ(history.steps, (std::vector<int>{-1, 0, 0, 0, 0, 0, 0}));
  vornaTest::expectColumn(history.stepWidths[0], {-1.0, -1.0}, 0.0, "entry 0");
  vornaTest::expectColumn(history.stepWidths[1], {0.3, 2.0}, 0.0, "first step");
  vornaTest::expectColumn(history.stepWidths[6], {0.3 / 32.0, 2.0 / 32.0}, 0.0, "sixth step");
  vornaTest::expectColumn(history.directions[3], {0.0, 0.0}, 0.0, "no direction");
  const std::string text = capture.text();
  EXPECT_EQ(count(text, "optimizing: \n"), 1u);
  EXPECT_EQ(count(text, "x: [+1.0000  +2.0000 ]    newerror: +3.0000   error_diff: +0.0000\n"), 6u);
}

TEST(EdaCgd, ImprovingRunsStopAfterTwentyOneLineSearches) {
  EdaDecompDataset ds;
  EdaDecompDeconvOptimizeHistory history;
  vornaSys::DebugCapture capture;
  Cgd(&history, &ds, {0.0, 0.0, 1.0}, downhill, {0.3, 2.0, 0.02}, 0.01, 20.0, 0.05);
  EXPECT_EQ(history.params.size(), 22u);
  EXPECT_EQ(history.steps.back(), 16);
  // Three parameters: three blanks before "newerror".
  EXPECT_EQ(count(capture.text(), " ]   newerror: "), 21u);

  // A bowl is found.
  const arma::Col<double> x = Cgd(&history, &ds, {0.0, 0.0}, bowl, {0.3, 2.0}, 0.01, 20.0, 0.05);
  EXPECT_NEAR(x(0), 2.7, 0.1);
  EXPECT_NEAR(x(1), 5.0, 0.1);
  EXPECT_EQ(history.params.front()(0), 0.0); // the history holds this run only
}

TEST(EdaDeconvOptimize, RunsFromTheFixedStartPoints) {
  const edaTest::Recording rec = edaTest::makeRecording(100.0, 4.0, 20.0, 1.0, 3.75, 0.0, 0.001, 4);
  EdaDecompDataset ds = edaTest::datasetFor(rec, 4.0);
  ds.segmentWidth = 12.0;
  EdaDecompDeconvOptimizeHistory history;
  history.steps = {42};
  vornaSys::DebugCapture capture;
  // runs = 0: the start point, nothing written, the history untouched.
  vornaTest::expectColumn(DeconvOptimize(&history, &ds, {1.0, 3.75}, 0, "sdeco"), {1.0, 3.75}, 0.0,
                          "no run");
  EXPECT_EQ(history.steps, std::vector<int>{42});
  EXPECT_TRUE(capture.text().empty());

  // More runs than start points: all eight, the last from (0.5, 8); a method text that is not
  // exactly "nndeco" selects the continuous decomposition.
  for (const char* method : {"sdeco", "NNDECO", " nndeco"}) {
    const arma::Col<double> best = DeconvOptimize(&history, &ds, {1.0, 3.75}, 100, method);
    ASSERT_EQ(best.n_elem, 2u) << method;
    vornaTest::expectColumn(history.params.front(), {0.5, 8.0}, 0.0, method);
  }
  EXPECT_NE(capture.text().find("Final optimized parameter: "), std::string::npos);

  // The discrete decomposition: nine runs, the fixed points ending in x0's last element.
  ds.dist0 = 0.0;
  const arma::Col<double> best = DeconvOptimize(&history, &ds, {0.5, 30.0, 0.2}, 100, "nndeco");
  EXPECT_EQ(best.n_elem, 3u);
  EXPECT_EQ(history.params.front()(0), 0.75);
  EXPECT_EQ(history.params.front()(1), 2.0);
  EXPECT_EQ(history.params.front()(2), 0.2);
  EXPECT_ANY_THROW(DeconvOptimize(&history, &ds, arma::Col<double>(), 1, "nndeco"));
  // No run: nothing better than the start point is known.
  vornaTest::expectColumn(DeconvOptimize(&history, &ds, {1.0, 3.75}, -1, "sdeco"), {1.0, 3.75}, 0.0,
                          "negative runs");
}
