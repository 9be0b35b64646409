#pragma once
// Decomposition data set of the EDA analysis: the skin-conductance signal, its saved
// full-rate copy, the settings of both decompositions and every result. Copies are independent
// (value members only). Times in s, rates in Hz, signal values in µS; columns run along the
// signal unless a comment says otherwise.

#include "core/vornastring.h"
#include "stats/polynomials/piecewisepolynomial.h"
#include "vorna_export.h"

#include <armadillo>

#include <cstdint>
#include <vector>

namespace EdaDecomp {

struct VORNA_EXPORT EdaDecompDataset {
  EdaDecompDataset();

  // The signal as delivered, saved by the drivers before they downsample.
  double inputSampleRate = 0.0;
  arma::Col<double> inputData;
  arma::Col<double> inputTime;

  // The signal that is analysed (possibly decimated).
  arma::Col<double> data;
  arma::Col<double> time;

  arma::Col<double> driverRaw;                  // discrete: unsmoothed driver
  arma::Col<double> correctedDeconvolvedDriver; // discrete: plain deconvolution, tonic removed
  arma::Col<double> initialDeconvolvedDriver;   // discrete: first-pass driver
  arma::Col<double> phasicDriverRaw;            // continuous: unsmoothed phasic driver
  arma::Col<double> phasicDriverCopy;           // continuous: shown as "phasic driver"
  arma::Col<double> phasicDriver;
  arma::Col<double> deconvolvedDriver; // continuous: smoothed deconvolution
  arma::Col<double> remainder;
  arma::Col<double> kernel; // normalised impulse response that was used
  arma::Col<double> phasicData;
  std::vector<arma::Col<double>> components;           // discrete: one per kept impulse
  std::vector<arma::Col<double>> cumulativeComponents; // discrete: running sums

  double dataMinimum = 0.0;
  double dataMaximum = 0.0;
  double sampleRate = 0.0;

  // Settings with their defaults.
  double minimumTau = 0.001;
  double maximumTau2 = 100.0;
  double minimumTauGap = 0.01;
  double minimumDist0 = 0.001;
  double dist0 = 0.0;
  double smoothingWidth = 0.2; // s
  double peakThreshold = 0.001;
  // Only the continuous driver sets this; the discrete path finds the same 12 s when the
  // continuous driver never ran.
  double segmentWidth = 12.0; // s
  bool updateDist0 = true;
  double tonicGridWidth = 60.0;          // s, discrete
  double continuousTonicGridWidth = 5.0; // s, continuous
  arma::Col<double> continuousStartTau;  // [tau1, tau2] in s
  bool constantTonic = false;
  bool limitTonicIncrease = false;
  vornaIo::vornaString interpolationMethod;
  double measurementError = 0.0;
  arma::Col<double> resultParameters;
  arma::Col<double> discreteTau;   // [tau1, tau2] in s
  arma::Col<double> continuousTau; // [tau1, tau2] in s

  arma::Col<double> detrendedData;
  arma::Col<double> tonicLevel;
  arma::Col<double> tonicData;
  arma::Col<double> tonicDriver;
  vornaData::vornaPiecewisePolynomial tonicPolynomial;
  vornaData::vornaPiecewisePolynomial shiftedTonicPolynomial;
  arma::Col<double> groundTimes;
  arma::Col<double> groundLevels;
  arma::Col<double> discreteGroundLevels;
  arma::Col<double> initialGroundLevels;
  arma::Col<double> interImpulseTimes;
  arma::Col<double> interImpulseData;
  vornaData::vornaPiecewisePolynomial continuousTonicPolynomial;
  vornaIo::vornaString methodName;

  // Response and impulse lists, one entry per response in time order.
  arma::Col<double> onsetTimes;
  arma::Col<double> amplitudes;
  arma::Col<double> responsePeakTimes;
  arma::Col<double> areas;
  arma::Col<double> impulseOnsetTimes;
  arma::Col<double> impulsePeakTimes;
  arma::Col<double> componentPeakTimes;
  arma::Col<double> componentPeakIndices;
  arma::Mat<double> impulseMinima; // kept impulses x 2: opening and closing minimum
  std::vector<int> impulseMaxima;
  std::vector<arma::Col<double>> impulses;
  arma::Col<double> impulseAmplitudes;
  std::vector<arma::Col<double>> overshoots;
  arma::Col<double> overshootAmplitudes;
  std::vector<int> onsetIndices;
  arma::Col<double> prefixTime;
  arma::Col<double> prefixData;
  arma::Col<double> preStartOnsetIndices;
  std::vector<arma::Col<double>> preStartImpulses;
  std::vector<arma::Col<double>> preStartOvershoots;
  std::vector<arma::Col<double>> preStartComponents;
  std::vector<arma::Col<double>> preStartCumulative;

  // Error measures of the last analysis.
  double errorMse = 0.0;
  double errorRmse = 0.0;
  double errorChi2 = 0.0;
  arma::Col<double> errorDeviation;    // 2 values
  arma::Col<double> errorDiscreteness; // 2 values
  double errorNegativity = 0.0;
  double errorCompound = 0.0;

  // Positions of the engine's result traces in the owning data set's trace list.
  int32_t phasicDriverTraceIndex = 0;
  int32_t tonicDataTraceIndex = 0;
  int32_t reconstructionTraceIndex = 0;
};

} // namespace EdaDecomp
