#pragma once
// Builds EDF/BDF file images byte by byte, independently of the library's writer, so that the
// readers are checked against the format itself. Fields are left-aligned and space-padded.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace edfFixture {

struct Signal {
  std::string label;
  int samplesPerRecord = 1;
  std::string physicalMin = "-100";
  std::string physicalMax = "100";
  std::string digitalMin = "-8388608";
  std::string digitalMax = "8388607";
  std::vector<int32_t> digital{}; // every sample of the recording, record after record
  std::string dimension = "uV";   // the physical dimension field
};

// A 24-bit channel of `samples` (physical units, any container of numbers) over [low, high],
// `perRecord` samples in each record.
template <class Samples>
Signal scaledSignal(const std::string& label, const std::string& unit, const Samples& samples,
                    double low, double high, int perRecord) {
  Signal s;
  s.label = label;
  s.dimension = unit;
  s.samplesPerRecord = perRecord;
  s.physicalMin = std::to_string(static_cast<int>(low));
  s.physicalMax = std::to_string(static_cast<int>(high));
  const double digitalMin = -8388608.0, digitalMax = 8388607.0;
  for (const double v : samples)
    s.digital.push_back(static_cast<int32_t>(
        std::lround(digitalMin + (v - low) * (digitalMax - digitalMin) / (high - low))));
  return s;
}

struct File {
  bool bdf = true;
  std::string date = "01.02.03";
  std::string time = "04.05.06";
  std::string duration = "1";
  std::string records;          // empty: the count the samples give
  std::string headerBytesField; // empty: the true header length
  std::vector<Signal> signals;
};

inline std::string field(const std::string& text, std::size_t width) {
  std::string f = text.substr(0, std::min(text.size(), width));
  f.resize(width, ' ');
  return f;
}

inline std::string image(const File& f) {
  const std::size_t ns = f.signals.size();
  const int recordCount =
      f.signals.empty() || f.signals[0].samplesPerRecord == 0
          ? 0
          : static_cast<int>(f.signals[0].digital.size()) / f.signals[0].samplesPerRecord;
  std::string h;
  h += f.bdf ? std::string("\xFF"
                           "BIOSEMI")
             : std::string("0       ");
  h += field("subject", 80) + field("recording", 80) + field(f.date, 8) + field(f.time, 8);
  h += field(f.headerBytesField.empty() ? std::to_string(256 * (ns + 1)) : f.headerBytesField, 8);
  h += field(f.bdf ? "24BIT" : "", 44);
  h += field(f.records.empty() ? std::to_string(recordCount) : f.records, 8);
  h += field(f.duration, 8) + field(std::to_string(ns), 4);
  for (const auto& s : f.signals)
    h += field(s.label, 16);
  for (std::size_t i = 0; i < ns; ++i)
    h += field("electrode", 80);
  for (const auto& s : f.signals)
    h += field(s.dimension, 8);
  for (const auto& s : f.signals)
    h += field(s.physicalMin, 8);
  for (const auto& s : f.signals)
    h += field(s.physicalMax, 8);
  for (const auto& s : f.signals)
    h += field(s.digitalMin, 8);
  for (const auto& s : f.signals)
    h += field(s.digitalMax, 8);
  for (std::size_t i = 0; i < ns; ++i)
    h += field("HP:0.1Hz", 80);
  for (const auto& s : f.signals)
    h += field(std::to_string(s.samplesPerRecord), 8);
  for (std::size_t i = 0; i < ns; ++i)
    h += field("", 32);
  const int width = f.bdf ? 3 : 2;
  for (int k = 0; k < recordCount; ++k)
    for (const auto& s : f.signals)
      for (int i = 0; i < s.samplesPerRecord; ++i) {
        const auto v =
            static_cast<uint32_t>(s.digital[static_cast<std::size_t>(k * s.samplesPerRecord + i)]);
        for (int b = 0; b < width; ++b)
          h += static_cast<char>((v >> (8 * b)) & 0xFF);
      }
  return h;
}

// 0, 1, 2, ... scaled and shifted so that every signal differs and negative values occur.
inline std::vector<int32_t> ramp(int n, int32_t first, int32_t step) {
  std::vector<int32_t> v(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    v[static_cast<std::size_t>(i)] = first + step * i;
  return v;
}

// An EDF of three 100 Hz signals over 10 s, each its own ramp (physical value = digital /
// 327.67 uV), with the labels (and dimensions) given: the recording the tests of signals that
// share a label open.
inline File threeRampSignals(const std::vector<std::string>& labels,
                             const std::vector<std::string>& dimensions = {"uV", "uV", "uV"}) {
  File file;
  file.bdf = false;
  const int32_t firsts[] = {-3000, 2000, 7000};
  for (std::size_t c = 0; c < 3; ++c) {
    Signal signal;
    signal.label = labels.at(c);
    signal.dimension = dimensions.at(c);
    signal.samplesPerRecord = 100;
    signal.physicalMin = "-100";
    signal.physicalMax = "100";
    signal.digitalMin = "-32767";
    signal.digitalMax = "32767";
    signal.digital = ramp(1000, firsts[c], 3 + static_cast<int32_t>(c));
    file.signals.push_back(signal);
  }
  return file;
}

// The three ramps as a BDF (24-bit ranges) with an empty status channel after them: the
// smallest recording an EEG analysis on BDF opens.
inline File threeRampSignalsWithStatus(const std::vector<std::string>& labels) {
  File file = threeRampSignals(labels);
  file.bdf = true;
  for (Signal& signal : file.signals) {
    signal.digitalMin = "-8388608";
    signal.digitalMax = "8388607";
  }
  Signal status = file.signals.back();
  status.label = "Status";
  status.digital.assign(status.digital.size(), 0);
  file.signals.push_back(status);
  return file;
}

// An EDF (16 bits, 1 s records) of one signal of `samples` at `rate` Hz whose physical range is
// -range ... +range; the samples of an incomplete last record are left out.
inline File oneSignal(const std::string& label, const std::vector<double>& samples, int rate,
                      double range) {
  File file;
  file.bdf = false;
  Signal s;
  s.label = label;
  s.samplesPerRecord = rate;
  s.physicalMin = std::to_string(-range).substr(0, 8);
  s.physicalMax = std::to_string(range).substr(0, 8);
  s.digitalMin = "-32768";
  s.digitalMax = "32767";
  const std::size_t whole = samples.size() / static_cast<std::size_t>(rate) * rate;
  for (std::size_t i = 0; i < whole; ++i)
    s.digital.push_back(static_cast<int32_t>(std::lround(samples[i] / (2.0 * range) * 65535.0)));
  file.signals.push_back(s);
  return file;
}

// Eight ramp signals E1 ... E8 (the three of threeRampSignals, repeated) of `records` records.
inline File eightRampSignals(int records) {
  File file = threeRampSignals({"E1", "E2", "E3"});
  for (int c = 3; c < 8; ++c) {
    Signal signal = file.signals[std::size_t(c % 3)];
    signal.label = "E" + std::to_string(c + 1);
    file.signals.push_back(signal);
  }
  for (Signal& signal : file.signals)
    signal.digital.resize(std::size_t(records * signal.samplesPerRecord));
  return file;
}

} // namespace edfFixture
