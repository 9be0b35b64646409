// Optimisation of the EDA time constants with injected objectives: the descent run on quadratics
// and on a flat objective, the gradient estimate's probes, the line search against numpy's
// parabola, the choice among runs (counts, ties, NaN errors), the log, and stop requests at every
// evaluation of a run.
#include "../../library/eda/synthetic_eda.h"
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "eda/edacontinuous.h"
#include "eda/edadecompdataset.h"
#include "eda/edadecompdeconvoptimizehistory.h"
#include "logcapture.h"
#include "taskresponder.h"

#include <gtest/gtest.h>

#include <armadillo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <stdexcept>
#include <vector>

namespace {

using QVornaDataProcessing::QVornaAnalysisThread;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct ParabolaCase {
  double m, p;
  double d[2], h[2];
  int gridLength;
  double lowestSample, factor, error;
  int step;
};
const ParabolaCase kParabolaCases[] = {
#include "edaoptimize_reference.inc"
};

class EdaOptimize : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    thread.edaOptimization.startTau1SDeco =
        QStringList{"1.0", "1.0", "1.0", "1.0", "0.5", "0.5", "0.5", "0.5"};
    thread.edaOptimization.startTau2SDeco =
        QStringList{"2.0", "4.0", "6.0", "8.0", "2.0", "4.0", "6.0", "8.0"};
    thread.edaOptimization.startTau1NNDeco =
        QStringList{"0.5", "0.5", "0.5", "0.5", "0.75", "0.75", "0.75", "0.75"};
    thread.edaOptimization.startTau2NNDeco =
        QStringList{"20.0", "40.0", "60.0", "2.0", "20.0", "40.0", "60.0", "2.0"};
  }
  // The objective f of the point as the thread sees it: every evaluated point is recorded, with
  // the number of runs started so far; the data set gets the point's values as its driver
  // negativity (first) and discreteness (second), so the final log shows whose results it holds.
  // `adjust` brings a point into range first, as the library's analyses do.
  QVornaAnalysisThread::EdaObjective objective(std::function<double(const arma::vec&)> f,
                                               std::function<arma::vec(arma::vec)> adjust = {}) {
    return [this, f, adjust](arma::vec* out, EdaDecomp::EdaDecompDataset* ds, const arma::vec& p,
                             bool flag) {
      EXPECT_TRUE(flag);
      const arma::vec q = adjust ? adjust(p) : p;
      points.push_back(q);
      runOfPoint.push_back(startedRuns());
      if (onEvaluation)
        onEvaluation();
      *out = q;
      ds->errorNegativity = q(0);
      ds->errorDiscreteness = arma::vec{q.n_elem > 1 ? q(1) : 0.0, 0.0};
      return f(q);
    };
  }
  int startedRuns() const {
    return static_cast<int>(channel.logLines.filter(QStringLiteral("optimization loop:")).size());
  }
  int logCount(const QString& line) const { return static_cast<int>(channel.logLines.count(line)); }
  QString log() const { return channel.logLines.join(QLatin1Char('\n')); }

  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  QVornaAnalysisThread thread;
  vornaTest::TaskResponder responder{thread, channel};
  EdaDecomp::EdaDecompDataset dataset;
  EdaDecomp::EdaDecompDeconvOptimizeHistory history;
  std::vector<arma::vec> points;
  std::vector<int> runOfPoint;
  std::function<void()> onEvaluation;
  bool canceled = true; // the run and the optimisation must clear it
};

bool same(const arma::vec& a, const arma::vec& b, double tol = 0.0) {
  return a.n_elem == b.n_elem && arma::all(arma::abs(a - b) <= tol);
}

// --- descent run -----------------------------------------------------------------------------

TEST_F(EdaOptimize, DescentReachesTheMinimumOfAQuadratic) {
  struct Case {
    arma::vec minimum, x0, h;
  };
  const Case cases[] = {
      {{1.7, 5.2}, {1.0, 2.0}, {0.3, 2.0}},
      {{0.4, 3.1}, {1.0, 8.0}, {0.3, 2.0}},
      {{0.8, 35.0, 0.12}, {0.5, 20.0, 0.3}, {0.3, 20.0, 0.02}},
  };
  for (const Case& c : cases) {
    points.clear();
    channel.logLines.clear();
    // Unequal curvatures, so the steepest descent has to turn.
    const arma::vec weight =
        c.minimum.n_elem == 2 ? arma::vec{4.0, 0.5} : arma::vec{4.0, 0.01, 50.0};
    const auto f = [&](const arma::vec& p) {
      return arma::accu(weight % arma::square(p - c.minimum));
    };
    arma::vec h = c.h;
    const arma::vec x = thread.runEdaOptimization(history, &dataset, c.x0, objective(f), h, 0.01,
                                                  20, 0.05, canceled);
    SCOPED_TRACE(c.x0.t());
    EXPECT_FALSE(canceled);
    EXPECT_LT(f(x), 0.02);
    EXPECT_LT(f(x), f(c.x0) / 100.0);
    // The history: the start entry, then one entry per iteration, which the log counts.
    const size_t entries = history.errors.size();
    ASSERT_GE(entries, 2u);
    EXPECT_LE(entries, 22u);
    EXPECT_EQ(history.params.size(), entries);
    EXPECT_EQ(history.directions.size(), entries);
    EXPECT_EQ(history.steps.size(), entries);
    EXPECT_EQ(history.stepWidths.size(), entries);
    EXPECT_EQ(logCount(QStringLiteral("optimizing ...")), static_cast<int>(entries) - 1);
    EXPECT_TRUE(same(history.params.front(), c.x0));
    EXPECT_EQ(history.steps.front(), -1);
    EXPECT_TRUE(arma::all(history.stepWidths.front() == -1.0));
    EXPECT_TRUE(arma::all(history.directions.front() == 0.0));
    // Every entry's error is that of its point, and the run returns its last point.
    for (size_t k = 0; k < entries; ++k)
      EXPECT_DOUBLE_EQ(history.errors[k], f(history.params[k])) << k;
    EXPECT_TRUE(same(x, history.params.back()));
    // The step sizes only ever halve, and the run ends on small steps or on the limit.
    for (size_t k = 2; k < entries; ++k) {
      const arma::vec ratio = history.stepWidths[k] / history.stepWidths[k - 1];
      EXPECT_TRUE(arma::all(ratio == 1.0) || arma::all(ratio == 0.5)) << k;
    }
    EXPECT_TRUE(arma::all(h < 0.05) || entries == 22u);
  }
}

TEST_F(EdaOptimize, FlatObjectiveHalvesTheStepsUntilTheyAreSmall) {
  struct Case {
    arma::vec x0, h;
    int iterations;
  };
  const Case cases[] = {{{1.0, 2.0}, {0.3, 2.0}, 6}, {{0.5, 20.0, 0.1}, {0.3, 20.0, 0.02}, 9}};
  for (const Case& c : cases) {
    points.clear();
    channel.logLines.clear();
    arma::vec h = c.h;
    const arma::vec x = thread.runEdaOptimization(history, &dataset, c.x0,
                                                  objective([](const arma::vec&) { return 3.0; }),
                                                  h, 0.01, 20, 0.05, canceled);
    SCOPED_TRACE(c.iterations);
    EXPECT_FALSE(canceled);
    EXPECT_TRUE(same(x, c.x0));
    EXPECT_EQ(history.errors.size(), static_cast<size_t>(c.iterations) + 1);
    EXPECT_EQ(logCount(QStringLiteral("optimizing ...")), c.iterations);
    EXPECT_TRUE(same(h, c.h / std::pow(2.0, c.iterations)));
    for (int k = 1; k <= c.iterations; ++k) {
      EXPECT_EQ(history.steps[k], 0);
      EXPECT_TRUE(arma::all(history.directions[k] == 0.0));
      EXPECT_TRUE(same(history.stepWidths[k], c.h / std::pow(2.0, k - 1)));
    }
    // No line search: the start, then two probes per parameter for every gradient.
    EXPECT_EQ(points.size(), static_cast<size_t>(1 + 2 * c.x0.n_elem * c.iterations));
  }
}

TEST_F(EdaOptimize, GainOfExactlyTheCriterionKeepsTheSteps) {
  // One parameter: error 1 below 0.5, 0.75 from there on. The first iteration gains 0.25, then
  // nothing is lower anywhere.
  const auto f = [](const arma::vec& p) { return p(0) < 0.5 ? 1.0 : 0.75; };
  struct Case {
    double errCrit;
    double hAfterFirst;
  };
  for (const Case c : {Case{0.25, 1.0}, Case{0.5, 0.5}, Case{0.125, 1.0}}) {
    arma::vec h{1.0};
    const arma::vec x = thread.runEdaOptimization(history, &dataset, arma::vec{0.0}, objective(f),
                                                  h, c.errCrit, 20, 0.05, canceled);
    SCOPED_TRACE(c.errCrit);
    ASSERT_GE(history.errors.size(), 3u);
    EXPECT_EQ(history.errors[1], 0.75);
    EXPECT_EQ(history.stepWidths[1](0), 1.0);
    EXPECT_EQ(history.stepWidths[2](0), c.hAfterFirst);
    EXPECT_EQ(f(x), 0.75);
  }
}

TEST_F(EdaOptimize, IterationLimitEndsARunThatAlwaysGains) {
  for (const int limit : {20, 3, 0}) {
    channel.logLines.clear();
    arma::vec h{0.3, 2.0};
    // Falls without end along the first parameter: every line search takes all five trials.
    thread.runEdaOptimization(history, &dataset, arma::vec{1.0, 2.0},
                              objective([](const arma::vec& p) { return -p(0); }), h, 0.01, limit,
                              0.05, canceled);
    SCOPED_TRACE(limit);
    EXPECT_EQ(history.errors.size(), static_cast<size_t>(limit) + 2);
    EXPECT_EQ(history.steps.back(), 16);
    EXPECT_TRUE(same(h, arma::vec{0.3, 2.0}));
  }
}

TEST_F(EdaOptimize, RunReturnsThePointWhoseErrorItRecords) {
  // Clamped to [0.2, 3] x [0.5, 9] before the error is taken, as the analyses do; the minimum
  // lies on the bound, so line searches overshoot into the clamp and first trials fail.
  const auto clamp = [](arma::vec p) {
    p(0) = std::clamp(p(0), 0.2, 3.0);
    p(1) = std::clamp(p(1), 0.5, 9.0);
    return p;
  };
  const auto f = [](const arma::vec& p) {
    return std::pow(p(0) - 0.2, 2) + 0.3 * std::abs(p(1) - 7.3);
  };
  const auto g = [&](const arma::vec& p) { return f(clamp(p)); };
  for (const arma::vec& x0 : {arma::vec{1.0, 2.0}, arma::vec{0.5, 8.0}, arma::vec{-4.0, 30.0}}) {
    arma::vec h{0.3, 2.0};
    const arma::vec x = thread.runEdaOptimization(history, &dataset, x0, objective(f, clamp), h,
                                                  0.01, 20, 0.05, canceled);
    SCOPED_TRACE(x0.t());
    for (size_t k = 0; k < history.errors.size(); ++k)
      EXPECT_DOUBLE_EQ(history.errors[k], g(history.params[k])) << k;
    EXPECT_TRUE(same(x, history.params.back()));
    EXPECT_LE(history.errors.back(), g(x0));
  }
}

// --- gradient estimate -----------------------------------------------------------------------

TEST_F(EdaOptimize, GradientProbesForwardThenBackward) {
  // Errors by probe: the first parameter falls forward (no backward probe), the second rises both
  // ways, the third falls backward, the fourth gives NaN forward and falls backward.
  const arma::vec x{1.0, 1.0, 1.0, 1.0};
  const arma::vec h{0.5, 0.25, 2.0, 1.0};
  const auto f = [&](const arma::vec& p) {
    const arma::vec dx = p - x;
    if (arma::all(dx == 0.0))
      return 10.0;
    if (dx(0) > 0)
      return 7.0;
    if (dx(1) != 0)
      return 12.0;
    if (dx(2) > 0)
      return 10.0; // equal is not lower
    if (dx(2) < 0)
      return 9.5;
    return dx(3) > 0 ? kNaN : 4.0;
  };
  canceled = false; // the probes only ever set it
  const arma::vec g = thread.estimateEdaGradient(&dataset, x, 10.0, objective(f), h, canceled);
  EXPECT_FALSE(canceled);
  EXPECT_TRUE(same(g, arma::vec{-3.0, 0.0, 0.5, 6.0}));
  const std::vector<arma::vec> probes{{1.5, 1, 1, 1}, {1, 1.25, 1, 1}, {1, 0.75, 1, 1},
                                      {1, 1, 3, 1},   {1, 1, -1, 1},   {1, 1, 1, 2},
                                      {1, 1, 1, 0}};
  ASSERT_EQ(points.size(), probes.size());
  for (size_t k = 0; k < probes.size(); ++k)
    EXPECT_TRUE(same(points[k], probes[k])) << k;
  // A NaN error at x makes nothing lower.
  EXPECT_TRUE(same(thread.estimateEdaGradient(&dataset, x, kNaN, objective(f), h, canceled),
                   arma::vec(4, arma::fill::zeros)));
}

TEST_F(EdaOptimize, ShortStepVectorIsAnError) {
  EXPECT_THROW(thread.estimateEdaGradient(&dataset, arma::vec{1.0, 2.0, 0.1}, 1.0,
                                          objective([](const arma::vec&) { return 1.0; }),
                                          arma::vec{0.3, 2.0}, canceled),
               std::out_of_range);
}

// --- line search -----------------------------------------------------------------------------

TEST_F(EdaOptimize, LineSearchParabolaMatchesNumpy) {
  for (const ParabolaCase& c : kParabolaCases) {
    points.clear();
    const arma::vec h{c.h[0], c.h[1]};
    const arma::vec d{c.d[0], c.d[1]};
    const arma::vec s = d / std::hypot(c.d[0], c.d[1]) % h;
    const auto factorOf = [s](const arma::vec& p) {
      return s(0) != 0.0 ? p(0) / s(0) : p(1) / s(1);
    };
    const auto f = [&](const arma::vec& p) { return std::pow(std::abs(factorOf(p) - c.m), c.p); };
    double newError = -1.0;
    int step = -1;
    canceled = false; // the search only ever sets it
    const arma::vec x = thread.findEdaStep(newError, step, &dataset, arma::vec{0.0, 0.0},
                                           f(arma::vec{0.0, 0.0}), d, objective(f), h, canceled);
    SCOPED_TRACE(c.m);
    EXPECT_FALSE(canceled);
    EXPECT_NEAR(factorOf(x), c.factor, 1e-12);
    EXPECT_NEAR(newError, c.error, 1e-12);
    EXPECT_EQ(step, c.step);
    // The trials at 1, 2, 4, ... up to the failing one, then the parabola's lowest grid sample
    // and, when that was no better, the best trial again.
    std::vector<double> expected;
    for (double t = 1.0; t <= 16.0 && (c.gridLength == 0 || t <= (c.gridLength - 1) * 0.1 + 0.1);
         t *= 2.0)
      expected.push_back(t);
    if (c.gridLength > 0) {
      expected.push_back(c.lowestSample);
      if (c.factor != c.lowestSample)
        expected.push_back(c.factor);
    }
    ASSERT_EQ(points.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k)
      EXPECT_NEAR(factorOf(points[k]), expected[k], 1e-12) << k;
  }
}

TEST_F(EdaOptimize, LineSearchKeepsThePointWhenTheFirstTrialIsNotLower) {
  // Rising along the direction, or NaN-free but equal: the start point stays, with its error.
  for (const double slope : {1.0, 0.0}) {
    points.clear();
    const auto f = [slope](const arma::vec& p) { return 2.0 + slope * p(0); };
    double newError = -1.0;
    int step = -1;
    const arma::vec x0{0.5, 3.0};
    const arma::vec x = thread.findEdaStep(newError, step, &dataset, x0, f(x0), arma::vec{1.0, 0.0},
                                           objective(f), arma::vec{0.3, 2.0}, canceled);
    EXPECT_TRUE(same(x, x0));
    EXPECT_EQ(newError, f(x0));
    EXPECT_EQ(step, 0);
    EXPECT_EQ(points.size(), 1u);
  }
}

TEST_F(EdaOptimize, LineSearchReturnsTheAdjustedTrialPoint) {
  // Falling along the first parameter, which the objective clamps at 1.2: the trials at 0.5, 1
  // and (clamped) 1.2 lower the error, the fourth equals the third; neither the parabola's point
  // (clamped or on the slope) is lower, so the third trial is taken again, as clamped.
  const auto clamp = [](arma::vec p) {
    p(0) = std::min(p(0), 1.2);
    return p;
  };
  const auto f = [](const arma::vec& p) { return -p(0) - 0.01 * p(1); };
  double newError = 0.0;
  int step = 0;
  const arma::vec x =
      thread.findEdaStep(newError, step, &dataset, arma::vec{0.0, 1.0}, -0.01, arma::vec{1.0, 0.0},
                         objective(f, clamp), arma::vec{0.5, 1.0}, canceled);
  EXPECT_TRUE(same(x, arma::vec{1.2, 1.0}));
  EXPECT_EQ(step, 4);
  EXPECT_DOUBLE_EQ(newError, -1.21);
}

// --- runs and the choice among them ----------------------------------------------------------

TEST_F(EdaOptimize, RunCountsAndStartVectors) {
  struct Case {
    int runs;
    const char* method;
    int made;
  };
  const Case cases[] = {{0, "sdeco", 0},  {-3, "sdeco", 0}, {1, "sdeco", 1},
                        {2, "sdeco", 2},  {9, "sdeco", 9},  {12, "sdeco", 9},
                        {2, "nndeco", 2}, {9, "nndeco", 9}, {3, "NNDECO", 3}};
  const auto flat = [](const arma::vec&) { return 1.0; };
  for (const Case& c : cases) {
    points.clear();
    runOfPoint.clear();
    channel.logLines.clear();
    const bool discrete = QString::fromLatin1(c.method) == QLatin1String("nndeco");
    const arma::vec x0 = discrete ? arma::vec{0.9, 30.0, 0.07} : arma::vec{0.8, 3.5};
    const arma::vec x = thread.optimizeEdaTau(
        history, &dataset, x0, c.runs, vornaIo::vornaString(c.method), canceled, objective(flat));
    SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.runs));
    EXPECT_FALSE(canceled);
    EXPECT_EQ(startedRuns(), c.made);
    EXPECT_TRUE(same(x, x0));
    if (c.made == 0) {
      EXPECT_TRUE(points.empty());
      EXPECT_TRUE(channel.logLines.isEmpty());
      continue;
    }
    // Each run starts from its start vector: x0, then the lists' pairs in order.
    const std::vector<arma::vec> starts =
        discrete ? std::vector<arma::vec>{x0,
                                          {0.5, 20, 0.07},
                                          {0.5, 40, 0.07},
                                          {0.5, 60, 0.07},
                                          {0.5, 2, 0.07},
                                          {0.75, 20, 0.07},
                                          {0.75, 40, 0.07},
                                          {0.75, 60, 0.07},
                                          {0.75, 2, 0.07}}
                 : std::vector<arma::vec>{x0,       {1.0, 2}, {1.0, 4}, {1.0, 6}, {1.0, 8},
                                          {0.5, 2}, {0.5, 4}, {0.5, 6}, {0.5, 8}};
    for (int run = 1; run <= c.made; ++run) {
      const auto first = std::find(runOfPoint.begin(), runOfPoint.end(), run);
      ASSERT_NE(first, runOfPoint.end());
      EXPECT_TRUE(same(points[static_cast<size_t>(first - runOfPoint.begin())],
                       starts[static_cast<size_t>(run - 1)]))
          << run;
      EXPECT_TRUE(
          channel.logLines.contains(QStringLiteral("starting %1. optimization loop:").arg(run)));
    }
    // The flat runs make as many iterations as their step sizes allow.
    EXPECT_EQ(logCount(QStringLiteral("optimizing ...")), c.made * (discrete ? 9 : 6));
    // The final analysis runs with the chosen vector.
    EXPECT_TRUE(same(points.back(), x0));
    EXPECT_EQ(
        channel.logLines.back(),
        QStringLiteral("driver negativity = %1  driver discreteness =%2").arg(x0(0)).arg(x0(1)));
  }
}

TEST_F(EdaOptimize, ChoosesTheLowestNumericErrorAndTheEarlierOfEqualOnes) {
  const arma::vec x0{0.8, 3.5};
  struct Case {
    const char* name;
    std::function<double(const arma::vec&)> f;
    int runs;
    arma::vec chosen;
    const char* errorText;
  };
  const Case cases[] = {
      {"ties", [](const arma::vec&) { return 1.0; }, 3, x0, "1"},
      {"NaN at x0, ties after",
       [](const arma::vec& p) { return p(0) == 0.8 ? kNaN : 1.0; },
       3,
       {1.0, 2.0},
       "1"},
      {"a later run lower",
       [](const arma::vec& p) { return p(1) == 6.0   ? 0.25
                                       : p(1) == 4.0 ? 0.5
                                                     : 1.0; },
       4,
       {1.0, 6.0},
       "0.25"},
      {"a NaN run among numeric ones",
       [](const arma::vec& p) { return p(1) == 4.0   ? kNaN
                                       : p(1) == 2.0 ? 1.8
                                                     : 2.0; },
       3,
       {1.0, 2.0},
       "1.8"},
      {"every run NaN", [](const arma::vec&) { return kNaN; }, 2, x0, "nan"},
  };
  for (const Case& c : cases) {
    points.clear();
    channel.logLines.clear();
    // Objectives that are flat around every start: each run ends where it started, except
    // where a probe lands on a lower start.
    const arma::vec x = thread.optimizeEdaTau(
        history, &dataset, x0, c.runs, vornaIo::vornaString("sdeco"), canceled, objective(c.f));
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(canceled);
    EXPECT_TRUE(same(x, c.chosen)) << x.t();
    const int n = static_cast<int>(channel.logLines.size());
    ASSERT_GE(n, 3);
    EXPECT_EQ(channel.logLines[n - 3], QStringLiteral("Final optimized parameter:"));
    EXPECT_EQ(channel.logLines[n - 2], QStringLiteral("tau=[%1,  %2]  error=%3")
                                           .arg(c.chosen(0))
                                           .arg(c.chosen(1))
                                           .arg(QLatin1String(c.errorText)));
    EXPECT_TRUE(same(points.back(), c.chosen));
  }
}

TEST_F(EdaOptimize, TwoRunLogInOrder) {
  const arma::vec x0{0.8, 3.5};
  thread.optimizeEdaTau(history, &dataset, x0, 2, vornaIo::vornaString("sdeco"), canceled,
                        objective([](const arma::vec&) { return 0.5; }));
  QStringList expected;
  expected << QStringLiteral("starting 1. optimization loop:");
  for (int k = 0; k < 6; ++k)
    expected << QStringLiteral("optimizing ...");
  expected << QStringLiteral("starting 2. optimization loop:");
  for (int k = 0; k < 6; ++k)
    expected << QStringLiteral("optimizing ...");
  expected << QStringLiteral("Final optimized parameter:")
           << QStringLiteral("tau=[0.8,  3.5]  error=0.5")
           << QStringLiteral("driver negativity = 0.8  driver discreteness =3.5");
  EXPECT_EQ(channel.logLines, expected);
  // The discrete variant shows tau1 and tau2 only.
  channel.logLines.clear();
  thread.optimizeEdaTau(history, &dataset, arma::vec{0.7, 25.0, 0.1}, 1,
                        vornaIo::vornaString("nndeco"), canceled,
                        objective([](const arma::vec&) { return 0.125; }));
  EXPECT_TRUE(channel.logLines.contains(QStringLiteral("tau=[0.7,  25]  error=0.125")));
}

// A start of 0 would be no start: a text that is no number takes the study's default start of
// its place (1.0 and 4.0 here, of the continuous lists; 0.5 and 40.0 of the discrete ones), and
// the log names the place and the text.
TEST_F(EdaOptimize, StartTextsThatAreNoNumbersTakeTheDefaultStartOfTheirPlace) {
  thread.edaOptimization.startTau1SDeco = QStringList{"abc", "0.5"};
  thread.edaOptimization.startTau2SDeco = QStringList{"4.0", "x"};
  vornaTest::LogCapture log;
  const std::vector<arma::vec> starts = QVornaAnalysisThread::edaStartVectors(
      arma::vec{1.0, 2.0}, false, thread.edaOptimization.startTau1SDeco,
      thread.edaOptimization.startTau2SDeco);
  ASSERT_EQ(starts.size(), 3u);
  EXPECT_TRUE(same(starts[1], arma::vec{1.0, 4.0}));
  EXPECT_TRUE(same(starts[2], arma::vec{0.5, 4.0}));
  EXPECT_TRUE(log.contains(QStringLiteral("EDA optimization: start 1 of tau1 \"abc\" is not a "
                                          "number: the default start 1 is used")));
  EXPECT_TRUE(log.contains(QStringLiteral("EDA optimization: start 2 of tau2 \"x\" is not a "
                                          "number: the default start 4 is used")));
  const std::vector<arma::vec> discrete = QVornaAnalysisThread::edaStartVectors(
      arma::vec{1.0, 2.0, 0.3}, true, QStringList{"0.6", "1,5"}, QStringList{"20s", "30"});
  ASSERT_EQ(discrete.size(), 3u);
  EXPECT_TRUE(same(discrete[1], arma::vec{0.6, 20.0, 0.3}));
  EXPECT_TRUE(same(discrete[2], arma::vec{0.5, 30.0, 0.3}));
  // Short lists give fewer runs than asked for.
  thread.optimizeEdaTau(history, &dataset, arma::vec{1.0, 2.0}, 9, vornaIo::vornaString("sdeco"),
                        canceled, objective([](const arma::vec&) { return 1.0; }));
  EXPECT_EQ(startedRuns(), 3);
}

// --- stop requests ---------------------------------------------------------------------------

TEST_F(EdaOptimize, StopDuringTheSecondRunEndsEverything) {
  // A quadratic that the runs descend through gradients, line searches and parabolas. The stop is
  // requested at every evaluation of the second run in turn; it is seen within three more
  // evaluations, and nothing of the final choice follows.
  const auto f = [](const arma::vec& p) {
    return 4.0 * std::pow(p(0) - 0.6, 2) + 0.5 * std::pow(p(1) - 5.2, 2);
  };
  const arma::vec x0{0.8, 3.5};
  // How many evaluations the second run makes without a stop.
  thread.optimizeEdaTau(history, &dataset, x0, 2, vornaIo::vornaString("sdeco"), canceled,
                        objective(f));
  ASSERT_FALSE(canceled);
  const auto secondRun = std::count(runOfPoint.begin(), runOfPoint.end(), 2);
  ASSERT_GT(secondRun, 10);
  // The last evaluation counted is the final analysis of the chosen vector.
  for (long at = 1; at < secondRun; ++at) {
    points.clear();
    runOfPoint.clear();
    channel.logLines.clear();
    long seen = 0;
    long afterStop = -1;
    onEvaluation = [&] {
      if (runOfPoint.back() != 2)
        return;
      if (++seen == at)
        channel.stopMutex.lock();
      if (seen >= at)
        ++afterStop;
    };
    const arma::vec x = thread.optimizeEdaTau(
        history, &dataset, x0, 2, vornaIo::vornaString("sdeco"), canceled, objective(f));
    channel.stopMutex.unlock();
    SCOPED_TRACE(at);
    EXPECT_TRUE(canceled);
    EXPECT_TRUE(x.is_empty());
    EXPECT_LE(afterStop, 2);
    EXPECT_FALSE(log().contains(QStringLiteral("Final optimized parameter:")));
    EXPECT_EQ(startedRuns(), 2);
  }
  onEvaluation = nullptr;
  // A stop seen at the check after the first run: the second run never starts. The checks signal
  // progress before they test the stop; the last of a lone run is the one after it.
  int progress = 0;
  QObject::connect(&thread, &QVornaAnalysisThread::progress, &thread, [&] { ++progress; });
  thread.optimizeEdaTau(history, &dataset, x0, 1, vornaIo::vornaString("sdeco"), canceled,
                        objective(f));
  const int checksOfOneRun = progress;
  progress = 0;
  QObject::connect(&thread, &QVornaAnalysisThread::progress, &thread, [&] {
    if (progress == checksOfOneRun)
      channel.stopMutex.lock();
  });
  channel.logLines.clear();
  const arma::vec x = thread.optimizeEdaTau(history, &dataset, x0, 2, vornaIo::vornaString("sdeco"),
                                            canceled, objective(f));
  channel.stopMutex.unlock();
  EXPECT_TRUE(canceled);
  EXPECT_TRUE(x.is_empty());
  EXPECT_EQ(startedRuns(), 1);
  EXPECT_FALSE(log().contains(QStringLiteral("Final optimized parameter:")));
}

TEST_F(EdaOptimize, StopInEachOperationReturnsItsPoint) {
  const auto f = [](const arma::vec& p) { return -p(0) - p(1); };
  // The stop is requested at the first evaluation of each call.
  bool held = false;
  onEvaluation = [&] {
    if (!held)
      channel.stopMutex.lock();
    held = true;
  };
  const auto release = [&] {
    channel.stopMutex.unlock();
    held = false;
  };
  // Gradient: stopped after its first coordinate, it returns x.
  const arma::vec x{1.0, 2.0};
  EXPECT_TRUE(same(
      thread.estimateEdaGradient(&dataset, x, 0.0, objective(f), arma::vec{0.3, 2.0}, canceled),
      x));
  EXPECT_TRUE(canceled);
  EXPECT_EQ(points.size(), 1u);
  release();
  // Line search: stopped after its first lowering trial, x unchanged.
  canceled = false;
  points.clear();
  double newError = 0.0;
  int step = 0;
  EXPECT_TRUE(same(thread.findEdaStep(newError, step, &dataset, x, f(x), arma::vec{1.0, 1.0},
                                      objective(f), arma::vec{0.3, 2.0}, canceled),
                   x));
  EXPECT_TRUE(canceled);
  EXPECT_EQ(points.size(), 1u);
  release();
  // Run: stopped in its first gradient, it returns its start without an iteration.
  canceled = false;
  points.clear();
  arma::vec h{0.3, 2.0};
  EXPECT_TRUE(same(
      thread.runEdaOptimization(history, &dataset, x, objective(f), h, 0.01, 20, 0.05, canceled),
      x));
  EXPECT_TRUE(canceled);
  EXPECT_EQ(history.errors.size(), 1u);
  EXPECT_EQ(logCount(QStringLiteral("optimizing ...")), 0);
  release();
  onEvaluation = nullptr;
}

// --- with the library's analysis ------------------------------------------------------------

TEST_F(EdaOptimize, ContinuousAnalysisImprovesOnTheStartValues) {
  // Five minutes at 16 Hz of responses with time constants 0.7 s and 5 s, searched from 1 s and
  // 3.75 s with the method's own analysis.
  const edaTest::Recording rec =
      edaTest::makeRecording(300.0, 16.0, 20.0, 0.7, 5.0, 0.002, 0.002, 3);
  dataset = edaTest::datasetFor(rec, 16.0);
  const arma::vec x0{1.0, 3.75};
  arma::vec adjusted;
  const double startError = EdaDecomp::SDeconvolutionAnalysis(&adjusted, &dataset, x0, true);
  const arma::vec x =
      thread.optimizeEdaTau(history, &dataset, x0, 2, vornaIo::vornaString("sdeco"), canceled);
  EXPECT_FALSE(canceled);
  ASSERT_EQ(x.n_elem, 2u);
  EXPECT_EQ(startedRuns(), 2);
  // The data set holds the results of the returned time constants, which are better than the
  // start values.
  const double negativity = dataset.errorNegativity;
  EXPECT_LT(EdaDecomp::SDeconvolutionAnalysis(&adjusted, &dataset, x, true), startError);
  EXPECT_DOUBLE_EQ(dataset.errorNegativity, negativity);
  EXPECT_TRUE(log().contains(QStringLiteral("driver negativity = %1  driver discreteness =%2")
                                 .arg(QString::number(dataset.errorNegativity, 'g', 6),
                                      QString::number(dataset.errorDiscreteness(0), 'g', 6))));
}

} // namespace
