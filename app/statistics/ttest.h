#pragma once
// Student's t-tests of the calculate dialog's t-test entries: one sample against 0, two
// independent samples with pooled variance, and paired (repeated) samples; the two-sided p of
// Student's t, and the two-sided permutation p by random sign flips (one sample, paired) or random
// relabellings of the pooled values (two samples). Plain functions over value vectors, one value
// per subject.

#include <QtCore/QList>
#include <QtCore/QString>

#include <armadillo>

#include <functional>
#include <vector>

namespace QVornaDataProcessing {

// The three types of the t-test page, in its order.
enum class TTestKind { OneSample, TwoSample, Paired };

// One test's values: the first sample, and the second for two samples and pairs (empty for one
// sample). Paired samples have equal lengths, entry i of both the same subject.
struct TTestSamples {
  arma::vec first;
  arma::vec second;
};

// The values of one test as the calculator collects them: one per data file, in the job's file
// order, and the name of the cell (sensor group and interval) they belong to.
struct TTestCell {
  QString name;
  arma::vec values;
};

struct TTestResult {
  double meanFirst = 0;  // mean of the first sample
  double meanSecond = 0; // of the second (0, the test value, for one sample)
  double t = 0;
  double df = 0;
  double p = 0; // two-sided, from Student's t with df degrees of freedom
};

// The smallest sample sizes a test has degrees of freedom with: n >= 2 for one sample and pairs,
// n1 >= 1, n2 >= 1 and n1 + n2 >= 3 for two samples. Throws std::invalid_argument naming the sizes
// otherwise (and for pairs of unequal length).
void checkTTestSizes(TTestKind kind, arma::uword first, arma::uword second);

// t alone, for the permutations; samples as for tTest. A sample without spread gives +-inf
// (or NaN when the mean difference is 0 too).
double tStatistic(TTestKind kind, const arma::vec& first, const arma::vec& second);
// The whole test, sizes checked as checkTTestSizes does.
TTestResult tTest(TTestKind kind, const TTestSamples& samples);

// Two-sided permutation p values of the t statistics of several tests of one layout (the same
// sample sizes), under one series of `permutations` random relabellings shared by all tests:
// (1 + the number of relabellings whose |t| reaches the observed |t|) / (1 + permutations), NaN
// for a test whose observed t is NaN. `uniform(bound)` gives a uniform integer 0 .. bound - 1.
// `step(k)` is called after relabelling k (1-based); when it returns false the series stops and
// the result is empty.
std::vector<double> permutationPValues(TTestKind kind, const QList<TTestSamples>& tests,
                                       int permutations, const std::function<int(int)>& uniform,
                                       const std::function<bool(int)>& step);

} // namespace QVornaDataProcessing
