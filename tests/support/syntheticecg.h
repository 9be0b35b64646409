#pragma once
// A synthetic ECG with known P, Q, R, S and T positions for the ECG engine's tests and benchmark.
// Every beat is a sum of Gaussian waves, so each mark has a closed form:
//   P onset   = P peak - 2 sigmaP (40 ms before the P peak, the engine's default fixed P offset);
//   Q onset   = Q centre - sqrt(3) sigmaQ (the steepest bend into the Q wave: minimum of x'');
//   S         = S centre (the trough after R);
//   T peak    = T centre;
//   T offset  = T centre + 2 sigmaT (where the tangent at the steepest T descent meets 0).
// The P-R spacing and the T wave scale with the beat's following IBI, so the marks stay inside the
// windows an ECG detector searches (fractions of that IBI) for IBIs of 300 to 1300 ms; marks are
// unambiguous for IBIs from about 600 ms. Units: samples in mV, times in seconds.

#include <armadillo>

#include <cstdint>
#include <vector>

namespace vornaTest {

struct SyntheticEcgOptions {
  double sampleRate = 400.0;  // Hz
  std::vector<double> ibisMs; // R-to-R intervals; ibisMs.size() + 1 beats
  double leadInS = 1.0;       // from the recording start to the first R peak
  double tailS = 1.0;         // from the last R peak to the recording end
  double noiseMv = 0.0;       // standard deviation of white Gaussian noise
  double wanderMv = 0.0;      // amplitude of a 0.25 Hz baseline wander
  double gain = 1.0;          // scales the whole beat; negative gives an inverted ECG
  std::uint64_t seed = 1;     // noise stream
};

// Times of the marks in seconds, one entry per beat, in beat order.
struct SyntheticEcg {
  double sampleRate = 400.0;
  arma::vec samples; // mV
  std::vector<double> rPeak, pPeak, pOnset, qOnset, qTrough, sTrough, tPeak, tOffset;
  // Sample nearest to each R peak.
  std::vector<int> rSamples() const;
};

SyntheticEcg makeSyntheticEcg(const SyntheticEcgOptions& options);

// `count` IBIs drawn evenly from [loMs, hiMs] with each step at most `maxStepMs` from the last.
std::vector<double> randomIbis(int count, double loMs, double hiMs, double maxStepMs,
                               std::uint64_t seed);

// IBIs drawn as randomIbis does, as many as fit into a recording of `seconds` with the options'
// lead-in and tail.
std::vector<double> randomIbisFilling(double seconds, const SyntheticEcgOptions& options,
                                      double loMs, double hiMs, double maxStepMs,
                                      std::uint64_t seed);

} // namespace vornaTest
