#pragma once
// Where the samples of an EDF/BDF recording lie: each data record holds, signal after signal,
// that signal's own samples per record; samples are little-endian two's-complement integers of
// 2 (EDF) or 3 (BDF) bytes. Also the per-signal scaling from digital to physical values.
// Exported for the program's window reader, which decodes its stretches with the same code.

#include "formats/biosemiheader.h"
#include "formats/biosemirawfile.h"
#include "vorna_export.h"

#include <armadillo>

#include <cstdint>
#include <vector>

namespace vornaFileTypes {

class VORNA_EXPORT BiosemiRecordLayout {
public:
  // Sample width of the header's kind: 2 for "edf" (and "edt" when trial kinds are allowed),
  // 3 for "bdf" and "biosemi" (and "bdt"); 0 for any other kind.
  static int sampleWidth(const vornaBiosemiHeader& header, bool trialKinds = false);

  // False (with `why` set) when the header's per-signal fields are shorter than its signal
  // count or a count is negative.
  bool build(const vornaBiosemiHeader& header, int width, std::string* why);

  int width = 0;
  int64_t headerBytes = 0;
  int64_t recordSamples = 0;        // all signals' samples in one record
  std::vector<int64_t> signalStart; // per signal: first sample within a record
  std::vector<int64_t> perRecord;   // per signal: samples per record
  std::vector<int64_t> length;      // per signal: samples in the recording
  std::vector<double> gain;         // per signal: physical units per digital step
  std::vector<double> offset;       // per signal: physical value of digital 0
  std::vector<double> digitalMin;
  std::vector<double> digitalMax;

  int64_t recordBytes() const { return recordSamples * width; }

  // Samples [start, end) of signal c, counted in that signal's own samples, decoded into
  // out[0 .. end - start): physical values, or with `status` the trigger code (the low byte of
  // a 24-bit sample, the whole signed value of a 16-bit one). False when a read fails.
  bool readSignal(const BiosemiRawFile& file, int c, int64_t start, int64_t end, double* out,
                  bool status) const;
  // Positions [start, end) of the first signal, all signals: out must be sized signals x
  // (end - start) and receives one row per signal. A signal with another number of samples per
  // record contributes, at each position, its sample that covers that position's time (its
  // latest sample at or before it). Reads several records per call. False when a read fails.
  // Record ranges are decoded on `threads` threads (0: the library's worker threads for a
  // result of 8 MiB or more, one for a smaller one); the values do not depend on the count.
  bool readAllSignals(const BiosemiRawFile& file, int64_t start, int64_t end,
                      arma::Mat<double>& out, int threads = 0) const;
  // Physical values to digital ones: rounded to the nearest step and clipped to the signal's
  // digital range (and the sample width's range); NaN becomes the digital value nearest 0.
  int32_t toDigital(int c, double value) const;
  // Writes values[0 .. end - start) into samples [start, end) of signal c (own samples).
  bool writeSignal(const BiosemiRawFile& file, int c, int64_t start, int64_t end,
                   const double* values) const;
  // Byte position of sample `i` (within the record) of signal `c` in record `k`.
  int64_t bytePosition(int64_t k, int c, int64_t i) const {
    return headerBytes + width * (k * recordSamples + signalStart[static_cast<std::size_t>(c)] + i);
  }
};

// Little-endian two's-complement samples.
inline int32_t decodeSample24(const unsigned char* p) {
  const uint32_t u = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
  return static_cast<int32_t>(u << 8) >> 8;
}
inline int32_t decodeSample16(const unsigned char* p) {
  return static_cast<int16_t>(uint16_t(p[0]) | (uint16_t(p[1]) << 8));
}

} // namespace vornaFileTypes
