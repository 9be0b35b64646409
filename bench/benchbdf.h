#pragma once
// A 64 ch x 2048 Hz BDF recording of random samples for the benchmarks: the library's header
// writer (no records), then one-second records appended; optionally with a Status channel that
// carries trigger events.

#include "formats/biosemiheader.h"
#include "formats/biosemiheaderfile.h"

#include <armadillo>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace benchBdf {

constexpr int kSignals = 64;
constexpr int kRate = 2048;   // Hz, one-second records
constexpr int kSeconds = 600; // records

inline vornaFileTypes::vornaBiosemiHeader makeHeader(const std::string& path, int records,
                                                     bool status = false, int signals = kSignals) {
  vornaFileTypes::vornaBiosemiHeader h;
  h.filePath = vornaIo::vornaString(path);
  h.firstByte = static_cast<char>(0xFF);
  std::memcpy(h.identification, "BIOSEMI", 7);
  std::memset(h.subjectIdentification, ' ', 80);
  std::memset(h.recordingIdentification, ' ', 80);
  std::memset(h.reservedRaw, ' ', 44);
  h.startDateTime.setDate(2024, 1, 2);
  h.startDateTime.setTime(3, 4, 5, 0);
  h.fileKind = "bdf";
  h.recordCount = records;
  h.recordDuration = 1.0;
  const int n = signals + (status ? 1 : 0);
  h.signalCount = n;
  for (int c = 0; c < n; ++c) {
    std::string label = std::to_string(c + 1);
    label.insert(0, 1, 'E');
    const bool trigger = c == signals;
    h.labels.emplace_back(trigger ? std::string("Status") : label);
    h.transducerTypes.emplace_back(trigger ? "Triggers and Status" : "Active Electrode");
    h.physicalDimensions.emplace_back(trigger ? "Boolean" : "uV");
    h.prefilterings.emplace_back(trigger ? "No filtering" : "HP: DC; LP: 417 Hz");
    h.signalReserved.emplace_back("");
    h.samplesPerRecord.push_back(kRate);
  }
  h.physicalMinimum = arma::Col<double>(n, arma::fill::value(-262144.0));
  h.physicalMaximum = arma::Col<double>(n, arma::fill::value(262143.0));
  h.digitalMinimum = arma::Col<double>(n, arma::fill::value(-8388608.0));
  h.digitalMaximum = arma::Col<double>(n, arma::fill::value(8388607.0));
  return h;
}

// Event k of `events` starts at eventStart(k) seconds: one every two seconds from 1 s, codes 1 to
// 3 in turn (three conditions), each 100 ms long.
inline double eventStart(int k) { return 1.0 + 2.0 * k; }
inline int eventCode(int k) { return 1 + k % 3; }

// Header from the library's writer (no records), then the records appended as random bytes;
// with events > 0 a Status channel follows the `signals` channels (64 unless given).
inline void writeRecording(const std::string& path, int events = 0, int signals = kSignals) {
  const bool status = events > 0;
  const int n = signals + (status ? 1 : 0);
  vornaFileTypes::WriteBiosemiHeader(vornaIo::vornaString(path),
                                     makeHeader(path, 0, status, signals));
  const int fd = ::open(path.c_str(), O_RDWR);
  char count[9];
  std::snprintf(count, sizeof count, "%-8d", kSeconds);
  ::pwrite(fd, count, 8, 236);
  std::mt19937 gen(11);
  std::vector<unsigned char> record(static_cast<std::size_t>(n) * kRate * 3);
  const std::size_t eeg = static_cast<std::size_t>(signals) * kRate * 3;
  const off_t start = static_cast<off_t>(256) * (n + 1);
  for (int k = 0; k < kSeconds; ++k) {
    for (std::size_t i = 0; i < eeg; ++i)
      record[i] = static_cast<unsigned char>(gen());
    for (int s = 0; status && s < kRate; ++s) {
      const double t = k + static_cast<double>(s) / kRate;
      const int e = static_cast<int>(std::floor((t - eventStart(0)) / 2.0));
      const int code = e >= 0 && e < events && t < eventStart(e) + 0.1 ? eventCode(e) : 0;
      // Little-endian 24-bit samples.
      unsigned char* p = record.data() + eeg + 3 * static_cast<std::size_t>(s);
      p[0] = static_cast<unsigned char>(code);
      p[1] = 0;
      p[2] = 0;
    }
    ::pwrite(fd, record.data(), record.size(),
             start + static_cast<off_t>(k) * static_cast<off_t>(record.size()));
  }
  ::close(fd);
}

} // namespace benchBdf
