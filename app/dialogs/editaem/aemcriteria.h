#pragma once
// The five criteria of the artefact editing dialog as plain functions: for one criterion the
// scores of every channel at 100 candidate levels, the channel values and their threshold, the
// channel-in-trial thresholds, and the integer slider that carries a threshold. The dialog reads
// its spin boxes and check boxes and hands the values in; nothing here touches a widget.

#include <QtCore/QString>

#include <armadillo>

#include <functional>
#include <optional>
#include <vector>

namespace QVornaDialogs::EditAem {

// In the order the dialog handles them everywhere.
enum class Criterion { Absolute, MaxStd, MinStd, Gradient, Flat };
inline constexpr Criterion kCriteria[] = {Criterion::Absolute, Criterion::MaxStd, Criterion::MinStd,
                                          Criterion::Gradient, Criterion::Flat};

// "Absolute", "Maximum Std", "Minimum Std", "Gradient", "Flat".
QString criterionKey(Criterion criterion);
std::optional<Criterion> criterionFromKey(const QString& key);
// The block of the parameter matrix a criterion reads: 0 maximum absolute value, 1 standard
// deviation (both std criteria), 2 maximum absolute gradient, 3 flat parameter.
int parameterBlock(Criterion criterion);
// "Minimum Std" alone judges by a lower bound.
bool usesLowerBound(Criterion criterion);

inline constexpr int kLevelCount = 100;
inline constexpr double kLevelRangeFactor = 4.0;

// The median of plain values (the mean of the two middle ones for an even count; NaN when
// empty) and their standard deviation normalised by count - 1 (NaN for fewer than two).
double valueMedian(std::vector<double> values);
double valueDeviation(const std::vector<double>& values);

// The low end of the levels: the smallest parameter rounded half up to two decimals
// (0.125 -> 0.13, 0.0449 -> 0.04, -0.125 -> -0.12).
double levelLowEnd(double smallest);

// The power of ten that puts scale x median between 100 and 1000 (1 inside that band; repeated
// multiplication by 10 or 0.1 as the threshold sliders have always used). A median that is not
// positive and finite, or one that no double scale brings into the band, gives 1: the loop
// never runs away.
double sliderScale(double median);

// An integer slider carrying values: position = trunc(value x scale).
struct SliderSetting {
  int minimum = 0;
  int maximum = 0;
  int singleStep = 0;
  int pageStep = 0;
  int value = 0;
};
// trunc(value x scale), saturated to the int range; NaN gives 0.
int sliderPosition(double value, double scale);
// Range trunc(scale x low) ... trunc(scale x high), single step a hundredth and page step a
// tenth of the scaled range, value trunc(scale x value) held inside the range (as the slider
// holds it). A range without finite ends, or with low above high (no value to show), is 0 ... 0.
SliderSetting sliderSetting(double scale, double low, double high, double value);

struct CriterionOptions {
  double stdExponent = 0.25; // e of the level score sqrt(k) / s^e
  double stdFactor = 3.0;    // f of the channel threshold median + f x deviation
  // The sensor spline matrix (n x n) when spline weighting is on; null: every channel weighs 1.
  const arma::Mat<double>* splineWeights = nullptr;
  double levelRangeFactor = kLevelRangeFactor;
  // Called after every channel's scores and after the threshold and the trial thresholds
  // (n + 2 calls): the dialog advances its progress bar and lets events run there.
  std::function<void()> tick;
};

struct CriterionResult {
  QString error;                     // empty on success; otherwise nothing else is filled
  arma::Col<double> trialThresholds; // per channel in file order; 0 for bad or unscored ones
  arma::Col<double> channelValues;   // per channel in file order; 0 for unscored ones
  // Per channel in file order: the threshold of its best level whatever the channel threshold
  // (0 for unscored ones), from which the trial thresholds follow a moved channel threshold.
  arma::Col<double> levelThresholds;
  std::vector<bool> unscored;         // per channel in file order: no level scored above 0
  double lowEnd = 0.0, highEnd = 0.0; // the level range
  int scoredCount = 0;
  // Over the scored channels' values: median (the label's reference), deviation (n - 1),
  // threshold = median + f x deviation. NaN without scored channels.
  double median = 0.0, deviation = 0.0, threshold = 0.0;
  // The label's value range: the smallest value at or below the threshold and the upper end
  // (largest finite double and lowest finite double when no channel is at or below it).
  double minPen = 0.0, maxPen = 0.0;
  double sliderScale = 1.0;
  SliderSetting slider;
};

// One criterion over block parameterBlock(criterion) of parameterMatrix (4 x channelCount rows,
// one column per trial). Refuses a matrix of another height, non-finite parameters (naming the
// channel and trial) and a spline matrix that is not channelCount x channelCount.
CriterionResult computeCriterion(Criterion criterion, const arma::Mat<double>& parameterMatrix,
                                 int channelCount, const CriterionOptions& options);

// Whether a criterion takes a channel that the level scoring leaves unscored for bad overall.
// The four criteria judged against their levels do: such a channel lies beyond every level (or
// has no spread to score), and its trial threshold of 0 already rejects it in every trial.
// "Flat" judges each cell by its flag alone; its level scores decide nothing.
bool rejectsUnscored(Criterion criterion);

// The channels (file order) a criterion judges bad overall at a channel threshold: a channel
// value above it (NaN never is), or unscored where the criterion rejects unscored channels.
// Such a channel is rejected in every trial: counted, its row painted, its weights 0. Channels
// past the end of `unscored` count as scored.
std::vector<bool> channelsBadOverall(Criterion criterion, const arma::Col<double>& channelValues,
                                     const std::vector<bool>& unscored, double channelThreshold);

// The channel-in-trial thresholds at a channel threshold: each channel's level threshold, 0 for
// a channel whose value lies above the channel threshold.
arma::Col<double> trialThresholdsAt(const arma::Col<double>& levelThresholds,
                                    const arma::Col<double>& channelValues,
                                    double channelThreshold);

// The three debug lines of a recompute ("PenVec = ", "MinPen = ", "MaxPen = ").
void debugCriterion(const CriterionResult& result);

// Which controls start a full recompute of the checked criteria, and what they store.
enum class CriterionControl {
  StdExponentFinished, // stdExponentSpin editing finished
  StdFactorFinished,   // stdFactorSpin editing finished
  ApplyButton,         // applyStdExponentButton
  SplineWeighting      // splineWeightingCheck toggled
};
struct FullRunDecision {
  bool run = false;
  bool storeExponent = false;
  bool storeFactor = false;
  bool updateBadChannels = false; // after the images (spline weighting only)
};
// Spin values are compared exactly with the stored ones: an unchanged value recomputes nothing.
FullRunDecision fullRunDecision(CriterionControl control, double exponentSpin, double factorSpin,
                                double storedExponent, double storedFactor);

} // namespace QVornaDialogs::EditAem
