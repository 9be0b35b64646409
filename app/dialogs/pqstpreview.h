#pragma once
// The P/Q/S/T-wave detection dialog's preview without widgets: one beat cut out of the ECG (or out
// of an averaged beat), its first and second differences, the P, Q, R, S and T marks, the T
// tangent and the baseline placed with the dialog's parameters, and the plot lines showing them.

#include "dialogs/pqstwavedetectionreply.h"
#include "dialogs/rwavepreview.h"

#include <armadillo>

#include <array>
#include <limits>

namespace QVornaDialogs {

// One mark: its time (NaN: undefined, nothing drawn) and its sample index in the window.
struct PqstMark {
  double time = std::numeric_limits<double>::quiet_NaN();
  int index = 0;
  bool defined() const { return time == time; }
};

struct PqstPreview {
  // The window and its differences; d2 is scaled to the range of d1.
  double w0 = 0.0; // s, time of the window's first sample
  arma::vec time, x, d1, d2, zeros;
  double xMin = 0.0, xMax = 0.0, xMean = 0.0, xRange = 0.0;
  double d1Range = 0.0, d2Range = 0.0;

  // The beat shown.
  double rTime = std::numeric_limits<double>::quiet_NaN(); // s
  int r = 0;                                               // R index in the window
  double ibi = std::numeric_limits<double>::quiet_NaN();   // ms

  // The detection. A window too short for the beat's segment runs none and keeps these.
  PqstMark pMax, pOnset, qMin, qOnset, s, tMax, tOffset;
  double tangentTime = std::numeric_limits<double>::quiet_NaN();
  double tangentIndex = std::numeric_limits<double>::quiet_NaN();
  double tangentStartTime = std::numeric_limits<double>::quiet_NaN();
  double tangentEndTime = std::numeric_limits<double>::quiet_NaN();
  double tangentStartValue = std::numeric_limits<double>::quiet_NaN();
  double tangentEndValue = std::numeric_limits<double>::quiet_NaN();
  double baseline = std::numeric_limits<double>::quiet_NaN();
  int baselineStart = 0, baselineEnd = 0;
  double baselineStartTime = std::numeric_limits<double>::quiet_NaN();
  double baselineEndTime = std::numeric_limits<double>::quiet_NaN();
  bool detectionRan = false; // whether the last call placed the beat's segment
};

// Nominal IBI (ms) of averaged beat `index` (0 to 10; larger indices mean 10).
double averagedBeatIbi(int index);

// Recomputes `p` for the window of `windowSize` s starting at w0 s of `source` (sample rate fs,
// time axis `sourceTime` of the same length), for a beat with R at rTime s and an IBI of ibiMs.
// The window is cut to the source.
void previewPqst(const arma::vec& source, const arma::vec& sourceTime, double fs, double w0,
                 double windowSize, double ibiMs, double rTime,
                 const PQSTWaveDetectionReply& params, PqstPreview* p);

// Data of the ECG axes' lines 1 to 11 (P maximum .. baseline towards the T offset); an undefined
// result or a mark outside the window gives an empty line.
std::array<PreviewLine, 11> pqstMarkLines(const PqstPreview& p,
                                          const PQSTWaveDetectionReply& params);

} // namespace QVornaDialogs
