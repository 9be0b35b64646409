#pragma once
// A 64 ch x 2048 Hz BDF recording of random samples for the benchmarks: the library's header
// writer (no records), then one-second records appended.

#include "formats/biosemiheader.h"
#include "formats/biosemiheaderfile.h"

#include <armadillo>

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

inline vornaFileTypes::vornaBiosemiHeader makeHeader(const std::string& path, int records) {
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
  h.signalCount = kSignals;
  for (int c = 0; c < kSignals; ++c) {
    std::string label = std::to_string(c + 1);
    label.insert(0, 1, 'E');
    h.labels.emplace_back(label);
    h.transducerTypes.emplace_back("Active Electrode");
    h.physicalDimensions.emplace_back("uV");
    h.prefilterings.emplace_back("HP: DC; LP: 417 Hz");
    h.signalReserved.emplace_back("");
    h.samplesPerRecord.push_back(kRate);
  }
  h.physicalMinimum = arma::Col<double>(kSignals, arma::fill::value(-262144.0));
  h.physicalMaximum = arma::Col<double>(kSignals, arma::fill::value(262143.0));
  h.digitalMinimum = arma::Col<double>(kSignals, arma::fill::value(-8388608.0));
  h.digitalMaximum = arma::Col<double>(kSignals, arma::fill::value(8388607.0));
  return h;
}

// Header from the library's writer (no records), then the records appended as random bytes.
inline void writeRecording(const std::string& path) {
  vornaFileTypes::WriteBiosemiHeader(vornaIo::vornaString(path), makeHeader(path, 0));
  const int fd = ::open(path.c_str(), O_RDWR);
  char count[9];
  std::snprintf(count, sizeof count, "%-8d", kSeconds);
  ::pwrite(fd, count, 8, 236);
  std::mt19937 gen(11);
  std::vector<unsigned char> record(static_cast<std::size_t>(kSignals) * kRate * 3);
  const off_t start = static_cast<off_t>(256) * (kSignals + 1);
  for (int k = 0; k < kSeconds; ++k) {
    for (auto& b : record)
      b = static_cast<unsigned char>(gen());
    ::pwrite(fd, record.data(), record.size(),
             start + static_cast<off_t>(k) * static_cast<off_t>(record.size()));
  }
  ::close(fd);
}

} // namespace benchBdf
