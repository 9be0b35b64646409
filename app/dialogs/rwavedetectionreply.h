#pragma once
// The R-wave detection dialog's answer for the ECG engine: the detection signal (difference,
// negation) and the slope and refractory criteria of the candidate search.

struct RWaveDetectionReply {
  bool differentiate = false;    // detect on the first difference of the ECG
  bool invert = false;           // detect on the negated ECG, and negate the ECG itself
  double slopeWidth = 0.0;       // s: the rise must happen within this time before the peak
  double slopeHeight = 0.0;      // units of the ECG samples: the rise it must exceed
  double refractoryPeriod = 0.0; // s: block length and minimum distance of two R waves
  double reserved = 0.0;         // neither written by the dialog nor read by the engine
  bool canceled = false;
};
