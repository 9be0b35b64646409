#pragma once
// Inputs of the ERP/ERF epoch and ocular-correction steps written byte by byte, without the
// library's writers: float sequential (".TAW") files, timing files, and the synthetic ocular
// recording that tests/app/analysis/make_erp_references.py builds the same way (an integer LCG
// and polynomial waveforms, so both sides produce identical float32 samples).

#include "bytebuilder.h"
#include "vornatest.h"

#include <armadillo>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace erpFixture {

// Start of every fixture recording: 17 Dec 2026, 10:20:30.000.
struct Start {
  int year = 2026, month = 12, day = 17, hour = 10, minute = 20, second = 30, millisecond = 0;
};

// A float sequential file: the 36-byte EGI header without event codes, then channel after
// channel (`data` is channels x samples).
inline void writeTaw(const std::filesystem::path& path, const arma::Mat<double>& data, int rate,
                     Start s = {}) {
  vornaTest::BigEndianBytes b;
  b.i16(-1).i16(-1); // version -1 as a 32-bit field: float samples
  b.i16(static_cast<int16_t>(s.year))
      .i16(static_cast<int16_t>(s.month))
      .i16(static_cast<int16_t>(s.day))
      .i16(static_cast<int16_t>(s.hour))
      .i16(static_cast<int16_t>(s.minute))
      .i16(static_cast<int16_t>(s.second));
  b.i16(static_cast<int16_t>(s.millisecond >> 16)).i16(static_cast<int16_t>(s.millisecond));
  b.i16(static_cast<int16_t>(rate)).i16(static_cast<int16_t>(data.n_rows));
  b.i16(0).i16(0).i16(0); // gain, conversion bits, range
  const auto samples = static_cast<int32_t>(data.n_cols);
  b.i16(static_cast<int16_t>(samples >> 16)).i16(static_cast<int16_t>(samples & 0xFFFF));
  b.i16(0); // no event codes
  for (arma::uword c = 0; c < data.n_rows; ++c)
    for (arma::uword k = 0; k < data.n_cols; ++k)
      b.f32(static_cast<float>(data(c, k)));
  vornaTest::writeBytes(path, b.bytes);
}

// A timing file: one row per event, code and start in seconds from the recording start.
inline void writeTiming(const std::filesystem::path& path,
                        const std::vector<std::pair<std::string, double>>& events) {
  std::string text = "Condition\tStart\tEnd\tDuration\tSegmentNr\tConditionNr\n";
  int n = 0;
  for (const auto& [code, seconds] : events) {
    char row[160];
    std::snprintf(row, sizeof row, "%s\t%.6f\t%.6f\t0.005000\t%d\t%s\n", code.c_str(), seconds,
                  seconds + 0.005, ++n, code.c_str());
    text += row;
  }
  vornaTest::writeBytes(path, text);
}

// The generator of make_erp_references.py: uniform values in [0, 1).
class Lcg {
public:
  explicit Lcg(uint32_t seed) : state(seed) {}
  double next() {
    state = 1664525u * state + 1013904223u;
    return state / 4294967296.0;
  }

private:
  uint32_t state;
};

// The synthetic ocular recording (250 Hz, 12000 samples): brain channels Fz, Cz, Pz carry
// noise plus `propagation` times VEOG, HEOG and REOG; VT, VB (above and below the eye) and HL,
// HR (left and right) carry the EOG sources. Epoch events (code 1) mix all three sources;
// calibration events hold vertical (11) or horizontal (12) saccades alone, blinks (13) REOG
// with some VEOG.
struct OcularRecording {
  static constexpr int rate = 250;
  static constexpr int samples = 12000;
  static constexpr int pre = 25;   // samples, 100 ms
  static constexpr int post = 100; // samples, 400 ms
  static constexpr double propagation[3][3] = {
      {0.20, 0.05, 0.10}, {0.10, -0.08, 0.30}, {-0.05, 0.12, 0.20}};
  std::vector<int> trials, saccadesV, saccadesH, blinks;
  arma::Mat<double> data;  // 7 x samples, float32 values
  arma::Mat<double> noise; // 7 x samples: what is left of each channel without the eyes
  std::vector<std::string> labels{"Fz", "Cz", "Pz", "VT", "VB", "HL", "HR"};

  OcularRecording() {
    for (int k = 0; k < 24; ++k)
      trials.push_back(200 + 300 * k);
    for (int j = 0; j < 4; ++j) {
      saccadesV.push_back(7400 + 300 * j);
      saccadesH.push_back(8600 + 300 * j);
      blinks.push_back(9800 + 300 * j);
    }
    Lcg rng(2026);
    arma::Row<double> v(samples, arma::fill::zeros), h = v, r = v;
    const int window = pre + post;
    const auto add = [&](arma::Row<double>& target, int p, double amplitude, auto shape) {
      for (int i = 0; i < window; ++i)
        target(static_cast<arma::uword>(p - pre + i)) +=
            amplitude * shape(static_cast<double>(i) / window);
    };
    const auto bump = [](double u) { return 4.0 * u * (1.0 - u); };
    const auto wave = [](double u) { return 10.0 * u * (1.0 - u) * (2.0 * u - 1.0); };
    const auto sharp = [](double u) { return 16.0 * u * u * (1.0 - u) * (1.0 - u); };
    for (int p : trials) {
      add(v, p, 100.0 * rng.next() - 50.0, wave);
      add(h, p, 100.0 * rng.next() - 50.0, bump);
      add(r, p, 100.0 * rng.next() - 50.0, sharp);
    }
    for (int p : saccadesV)
      add(v, p, 80.0, wave);
    for (int p : saccadesH)
      add(h, p, 60.0, bump);
    for (int p : blinks) {
      add(r, p, 100.0, sharp);
      add(v, p, 40.0, sharp);
    }
    noise.set_size(7, samples);
    for (arma::uword c = 0; c < 7; ++c)
      for (arma::uword k = 0; k < static_cast<arma::uword>(samples); ++k)
        noise(c, k) = rng.next() * 4.0 - 2.0;
    data.set_size(7, samples);
    for (arma::uword c = 0; c < 3; ++c)
      data.row(c) =
          noise.row(c) + propagation[c][0] * v + propagation[c][1] * h + propagation[c][2] * r;
    data.row(3) = noise.row(3) + 0.5 * v + r;
    data.row(4) = noise.row(4) - 0.5 * v + r;
    data.row(5) = noise.row(5) + 0.5 * h + r;
    data.row(6) = noise.row(6) - 0.5 * h + r;
    data = arma::conv_to<arma::Mat<double>>::from(arma::conv_to<arma::Mat<float>>::from(data));
  }

  // Every event with its code and time in seconds, in time order.
  std::vector<std::pair<std::string, double>> events() const {
    std::vector<std::pair<std::string, double>> out;
    const auto put = [&](const std::vector<int>& at, const char* code) {
      for (int p : at)
        out.emplace_back(code, p / static_cast<double>(rate));
    };
    put(trials, "1");
    put(saccadesV, "11");
    put(saccadesH, "12");
    put(blinks, "13");
    return out;
  }
};

} // namespace erpFixture
