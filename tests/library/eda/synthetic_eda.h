#pragma once
// Synthetic skin-conductance recordings for the decomposition tests: a tonic drift plus
// Bateman responses of known onset and peak amplitude plus Gaussian noise, from a fixed seed.

#include "eda/edadecompdataset.h"
#include "eda/edakernels.h"

#include <armadillo>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace edaTest {

struct Response {
  double onset;     // s
  double amplitude; // µS at the response's peak
};

struct Recording {
  arma::Col<double> time;
  arma::Col<double> data;
  std::vector<Response> responses;
};

// duration s at rate Hz; responses every `spacing` s on average (at least 0.6 spacing apart),
// onsets on the sample grid; amplitudes minAmplitude .. 1.0 µS; tonic 2 + drift * t µS.
inline Recording makeRecording(double duration, double rate, double spacing, double tau1,
                               double tau2, double drift, double noise, std::uint64_t seed,
                               double minAmplitude = 0.2) {
  Recording rec;
  const arma::uword n = static_cast<arma::uword>(std::llround(duration * rate));
  rec.time = arma::regspace<arma::Col<double>>(0, static_cast<double>(n) - 1) / rate;
  rec.data = 2.0 + drift * rec.time;
  std::mt19937_64 gen(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  double t = 5.0 + spacing * unit(gen);
  while (t < duration - 2.0 * spacing) {
    const double onset = std::round(t * rate) / rate;
    const double amplitude = minAmplitude + (1.0 - minAmplitude) * unit(gen);
    rec.responses.push_back({onset, amplitude});
    rec.data += EdaDecomp::Bateman(rec.time, onset, amplitude, tau1, tau2);
    t += spacing * (0.6 + 0.8 * unit(gen));
  }
  std::normal_distribution<double> gauss(0.0, noise);
  if (noise > 0.0)
    for (double& v : rec.data)
      v += gauss(gen);
  return rec;
}

// A data set filled as the EDA engine fills it before a driver call.
inline EdaDecomp::EdaDecompDataset datasetFor(const Recording& rec, double rate) {
  EdaDecomp::EdaDecompDataset ds;
  ds.data = rec.data;
  ds.time = rec.time;
  ds.sampleRate = rate;
  ds.dataMinimum = rec.data.min();
  ds.dataMaximum = rec.data.max();
  const arma::Col<double> d = arma::diff(rec.data);
  ds.measurementError = std::sqrt(0.5 * arma::mean(arma::square(d)));
  ds.dist0 = 0.0;
  return ds;
}

// An hour at 1 kHz whose data rise slowly, 4 + 0.0001 t µS (the long inter-impulse stretches of
// the tonic fits).
inline EdaDecomp::EdaDecompDataset risingHourAtOneKilohertz() {
  EdaDecomp::EdaDecompDataset ds;
  ds.sampleRate = 1000.0;
  ds.time = arma::regspace<arma::Col<double>>(0, 3599999) / 1000.0;
  ds.data = 4.0 + 0.0001 * ds.time;
  return ds;
}

} // namespace edaTest
