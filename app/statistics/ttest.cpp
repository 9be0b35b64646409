// Student's t-tests and their permutation p values.
#include "statistics/ttest.h"

#include "stats/distributions/distributions.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace QVornaDataProcessing {

namespace {

// Computes t statistics for the three kinds of test and derives p values from them in two ways:
// from Student's distribution, or by counting how often random relabellings reach the observed
// |t|. Paired samples are reduced to their differences and then handled as one sample. Both public
// routes check the sample sizes before computing any statistic, because the statistic functions
// themselves do not. NaN marks a value that cannot be determined and is carried through to the p
// value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// A relabelling that reproduces the observed data (the identity, all signs flipped) gives the
// observed |t| up to rounding; it counts as reaching it.
constexpr double kTieTolerance = 1e-9;

// Mean and unbiased variance, in two passes (the values may sit far from 0).
void meanAndVariance(const arma::vec& x, double* mean, double* variance) {
  const auto n = static_cast<double>(x.n_elem);
  *mean = arma::accu(x) / n;
  double squares = 0;
  for (const double v : x)
    squares += (v - *mean) * (v - *mean);
  *variance = n > 1 ? squares / (n - 1) : kNaN;
}

// The test value is 0, so the mean itself is the numerator. The values 2, 4, 6 have mean 4 and
// variance 4, which gives t = 4 / sqrt(4 / 3), about 3.46.
double oneSampleT(const arma::vec& x) {
  double mean = 0, variance = 0;
  meanAndVariance(x, &mean, &variance);
  return mean / std::sqrt(variance / static_cast<double>(x.n_elem));
}

// For 1, 2, 3 against the single value 5, the second variance is NaN and must be left out, as 0 *
// NaN would spoil the sum. The pooled variance is then 2 / 2 = 1 and t = -3 / sqrt(4 / 3), about
// -2.60.
double twoSampleT(const arma::vec& a, const arma::vec& b) {
  double meanA = 0, varA = 0, meanB = 0, varB = 0;
  meanAndVariance(a, &meanA, &varA);
  meanAndVariance(b, &meanB, &varB);
  const auto na = static_cast<double>(a.n_elem);
  const auto nb = static_cast<double>(b.n_elem);
  // A sample of one value adds nothing to the pooled sum of squares.
  const double squares = (na > 1 ? (na - 1) * varA : 0.0) + (nb > 1 ? (nb - 1) * varB : 0.0);
  const double pooled = squares / (na + nb - 2);
  return (meanA - meanB) / std::sqrt(pooled * (1 / na + 1 / nb));
}

// An infinite t, from samples without spread, gives 0 directly. The cap at 1 catches rounding when
// t is near 0, where the doubled tail is close to 1. The int conversion loses nothing because df
// is formed from counts.
double twoSidedP(double t, double df) {
  if (std::isnan(t))
    return kNaN;
  if (std::isinf(t))
    return 0.0;
  return std::min(1.0, 2.0 * vornaMath::TUpperTail(std::abs(t), static_cast<int>(df)));
}

std::string sizeText(arma::uword n) { return std::to_string(n); }

} // namespace

void checkTTestSizes(TTestKind kind, arma::uword first, arma::uword second) {
  switch (kind) {
  case TTestKind::OneSample:
    if (first < 2)
      throw std::invalid_argument("tTest: a one-sample t-test needs at least 2 values, not " +
                                  sizeText(first));
    return;
  case TTestKind::Paired:
    if (first != second)
      throw std::invalid_argument("tTest: the paired samples hold " + sizeText(first) + " and " +
                                  sizeText(second) + " values");
    if (first < 2)
      throw std::invalid_argument("tTest: a paired t-test needs at least 2 pairs, not " +
                                  sizeText(first));
    return;
  case TTestKind::TwoSample:
    // One value in each sample would leave 1 + 1 - 2 = 0 degrees of freedom and a division by 0 in
    // the pooled variance.
    if (first < 1 || second < 1 || first + second < 3)
      throw std::invalid_argument(
          "tTest: a two-sample t-test needs a value in each sample and 3 values in all, not " +
          sizeText(first) + " and " + sizeText(second));
    return;
  }
}

double tStatistic(TTestKind kind, const arma::vec& first, const arma::vec& second) {
  switch (kind) {
  case TTestKind::OneSample:
    return oneSampleT(first);
  case TTestKind::Paired:
    return oneSampleT(first - second);
  case TTestKind::TwoSample:
    return twoSampleT(first, second);
  }
  return kNaN;
}

TTestResult tTest(TTestKind kind, const TTestSamples& samples) {
  checkTTestSizes(kind, samples.first.n_elem, samples.second.n_elem);
  TTestResult r;
  r.meanFirst = arma::mean(samples.first);
  r.meanSecond = kind == TTestKind::OneSample ? 0.0 : arma::mean(samples.second);
  r.t = tStatistic(kind, samples.first, samples.second);
  const auto n1 = static_cast<double>(samples.first.n_elem);
  const auto n2 = static_cast<double>(samples.second.n_elem);
  r.df = kind == TTestKind::TwoSample ? n1 + n2 - 2 : n1 - 1;
  r.p = twoSidedP(r.t, r.df);
  return r;
}

std::vector<double> permutationPValues(TTestKind kind, const QList<TTestSamples>& tests,
                                       int permutations, const std::function<int(int)>& uniform,
                                       const std::function<bool(int)>& step) {
  // With nothing to count, each test gets NaN, and the sample sizes are not checked.
  if (tests.isEmpty() || permutations < 1)
    return std::vector<double>(static_cast<std::size_t>(tests.size()), kNaN);
  const arma::uword n1 = tests.first().first.n_elem;
  const arma::uword n2 = tests.first().second.n_elem;
  for (const TTestSamples& s : tests) {
    if (s.first.n_elem != n1 || s.second.n_elem != n2)
      throw std::invalid_argument("permutationPValues: the tests hold samples of different sizes");
    checkTTestSizes(kind, n1, n2);
  }
  std::vector<double> observed;
  for (const TTestSamples& s : tests)
    observed.push_back(std::abs(tStatistic(kind, s.first, s.second)));
  std::vector<long long> reached(observed.size(), 0);

  // One sample and pairs: under the null hypothesis each value (difference) is as likely to have
  // the other sign. Two samples: every split of the pooled values is as likely as the observed.
  const bool signFlips = kind != TTestKind::TwoSample;
  std::vector<double> signs(n1, 1.0);
  std::vector<arma::uword> order(n1 + n2);
  for (arma::uword i = 0; i < order.size(); ++i)
    order[i] = i;
  arma::vec first(n1), second(n2), pooled;
  for (int k = 1; k <= permutations; ++k) {
    if (signFlips) {
      for (double& s : signs)
        s = uniform(2) == 0 ? -1.0 : 1.0;
    } else {
      // A Fisher-Yates shuffle; the bound i + 1 lets an entry stay in place. The order is not
      // reset between rounds, which does no harm, since a full shuffle is uniform from any
      // starting order.
      for (std::size_t i = order.size() - 1; i > 0; --i)
        std::swap(order[i], order[static_cast<std::size_t>(uniform(static_cast<int>(i + 1)))]);
    }
    for (qsizetype c = 0; c < tests.size(); ++c) {
      const TTestSamples& s = tests[c];
      double t = 0;
      if (kind == TTestKind::OneSample) {
        for (arma::uword i = 0; i < n1; ++i)
          first(i) = signs[i] * s.first(i);
        t = oneSampleT(first);
      } else if (kind == TTestKind::Paired) {
        // Flipping the sign of a difference is the same as swapping the two conditions of that
        // subject.
        for (arma::uword i = 0; i < n1; ++i)
          first(i) = signs[i] * (s.first(i) - s.second(i));
        t = oneSampleT(first);
      } else {
        pooled = arma::join_cols(s.first, s.second);
        for (arma::uword i = 0; i < n1; ++i)
          first(i) = pooled(order[i]);
        for (arma::uword i = 0; i < n2; ++i)
          second(i) = pooled(order[n1 + i]);
        t = twoSampleT(first, second);
      }
      const double o = observed[static_cast<std::size_t>(c)];
      // A NaN on either side makes the comparison false and is not counted. An observed t of 0 is
      // reached by every t that is a number.
      if (std::abs(t) >= o * (1 - kTieTolerance))
        ++reached[static_cast<std::size_t>(c)];
    }
    if (step && !step(k))
      return {};
  }
  std::vector<double> p;
  // The added 1 counts the observed labelling itself, so p is never 0. With 999 permutations, 49
  // hits give 50 / 1000 = 0.05, and no hits give 0.001.
  for (std::size_t c = 0; c < observed.size(); ++c)
    p.push_back(std::isnan(observed[c])
                    ? kNaN
                    : static_cast<double>(1 + reached[c]) / static_cast<double>(1 + permutations));
  return p;
}

} // namespace QVornaDataProcessing
