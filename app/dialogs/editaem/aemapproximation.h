#pragma once
// The "calc Approx." stage of the artefact editing dialog as plain functions: which channels the
// thresholded criteria reject in which trials (weights and edit codes), and how well a
// spherical-spline interpolation from each trial's good channels reproduces the spline functions
// at all channels (the trial's approximation error), with the proposed trial threshold.

#include "dialogs/editaem/aemcriteria.h"

#include <QtCore/QString>

#include <armadillo>

#include <array>
#include <functional>
#include <vector>

namespace QVornaDialogs::EditAem {

inline constexpr double kSplineLambda = 0.02;        // regularisation, times the matrix's (0, 0)
inline constexpr double kExcludedError = 1.0e10;     // error of a trial that cannot be rated
inline constexpr double kTrialThresholdFactor = 3.0; // threshold = median + 3 x deviation

// Edit codes of a rejected cell: the criteria add 2, 3 and 4; flat sets 1; a bad global
// electrode status sets 33.
inline constexpr double kCodeAbsolute = 2.0;
inline constexpr double kCodeStd = 3.0;
inline constexpr double kCodeGradient = 4.0;
inline constexpr double kCodeFlat = 1.0;
inline constexpr double kCodeGlobalStatus = 33.0;

// One criterion as it stands: checked, the channel threshold of its distribution label, and its
// per-channel values and channel-in-trial thresholds of the last recompute.
struct CriterionEdit {
  bool checked = false;
  double channelThreshold = 0.0;
  arma::Col<double> channelValues;
  arma::Col<double> trialThresholds;
  std::vector<bool> unscored; // per channel; empty: every channel scored
};

struct EditRequest {
  const arma::Mat<double>* parameterMatrix = nullptr; // 4 x channelCount rows, trialCount columns
  int channelCount = 0;
  int trialCount = 0;
  std::array<CriterionEdit, 5> criteria; // indexed by Criterion
  bool useGlobalElectrodeStatus = false;
  arma::Col<double> globalElectrodeStatus; // per channel; 0 marks a bad channel
};

struct EditMatrices {
  QString error;             // empty on success
  arma::Mat<double> weights; // n x N: 1 good, 0 rejected
  arma::Mat<double> codes;   // n x N: 0 good, else the code of the rejecting criteria
};

// A channel a criterion judges bad overall (channelsBadOverall: its value above the channel
// threshold, or unscored) is rejected by that criterion in every trial, whichever its test;
// otherwise a cell is rejected by its channel's trial threshold (the flat test: a flag of 0).
// NaN values reject nothing. Refuses inputs of the wrong sizes.
EditMatrices buildEditMatrices(const EditRequest& request);

struct ApproximationResult {
  QString error;               // empty on success
  arma::Col<double> errors;    // per trial in file order: 0 all good, 1e10 excluded
  int minimumGoodChannels = 0; // floor(2n / 3)
  int acceptedCount = 0;       // trials rated (all-good ones included)
  int singularCount = 0;       // trials excluded because their system was singular
  // Over the accepted trials; NaN without any.
  double minimum = 0.0, maximum = 0.0, median = 0.0, deviation = 0.0;
  // median + 3 x deviation; 0 without accepted trials. Without a spread (one accepted trial,
  // or errors closer together than one slider position) twice the median, or 1 for a median
  // of 0.
  double threshold = 0.0;
  double sliderScale = 1.0; // from the median, or from the range when the median is 0
  // The approximation tab's value range: minimum - deviation ... maximum + deviation; without a
  // spread 0 ... twice the threshold; widened to the slider's ends.
  double rangeLow = 0.0, rangeHigh = 0.0;
  // Over the accepted errors' range at least, with two positions or more and steps of one
  // position or more.
  SliderSetting slider;
  // The threshold as the slider carries it: truncated to a position, or the first position at
  // or above the smallest error where the cut would fall under every error.
  double proposedThreshold = 0.0;
};

// Rates every trial by the good channels of `weights` (n x N) with the spline matrix (n x n).
// A trial with fewer than floor(2n/3) good channels, or whose spline system is singular, is
// excluded (error 1e10, left out of the statistics). progress(j) is called before trial j.
ApproximationResult approximationErrors(const arma::Mat<double>& weights,
                                        const arma::Mat<double>& splineMatrix,
                                        const std::function<void(int)>& progress = {});

// The statistics, the proposed threshold, the slider and the tab's range of the accepted
// trials' errors (`errors` is left empty). Ends for every input.
ApproximationResult trialThreshold(const std::vector<double>& acceptedErrors);

// trunc(threshold x scale) / scale.
double proposedThreshold(double threshold, double scale);
// The threshold as `currentThresholdText` shows it: two blanks, six significant digits, two
// blanks.
QString thresholdText(double threshold);

} // namespace QVornaDialogs::EditAem
