#pragma once
// The P/Q/S/T-wave detection dialog's answer, which the ECG analysis applies to every beat; in
// predefined mode the analysis fills it from the study definition's keys of the same names.

struct PQSTWaveDetectionReply {
  bool cancelled = false;              // the user rejected the dialog; the rest is not read
  bool useQFixed = false;              // Q onset at a fixed offset instead of detected
  bool qFixedReferenceR = false;       // the fixed Q offset counts from the R peak
  bool qFixedReferenceQMin = false;    // ... or from the Q trough
  double qFixedOffset = 0.0;           // ms
  bool baselineReferencePQ = false;    // baseline level from the P-Q segment
  bool baselineReferenceTP = false;    // ... or from the T-P segment
  double baselineShift = 0.0;          // ms
  bool usePFixed = false;              // P onset at a fixed offset from the P peak
  double pFixedOffset = 0.0;           // ms
  bool tWaveOffsetTypeTangent = false; // T offset where the tangent meets the baseline
  bool tWaveOffsetTypeSignal = false;  // ... or where the signal does
};
