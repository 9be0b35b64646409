#pragma once
// What the artefact-matrix, bad-channel and stage 4/5 tests share: EGI session files of several
// cells written through the library's header writer with their samples appended byte by byte,
// the synthetic trials of make_erpaem_reference.py, and readers of the big-endian 16-bit and
// float files the steps write.

#include "bytebuilder.h"
#include "erpfixture.h"
#include "erpfixtures.h"
#include "vornatest.h"

#include "core/vornastring.h"
#include "formats/egisheader.h"
#include "formats/egissessionfile.h"

#include <armadillo>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace aemTest {

// Trials (channels x samples) of the cells, in file order.
struct Session {
  std::vector<int> cells; // trials per cell
  std::vector<arma::Mat<double>> trials;
};

// A session file of the trials: float32 samples, or 16-bit samples (the stored values are the
// trials' values as integers; the header's gains give each channel its calibration factor).
inline void writeSession(const std::filesystem::path& path, const Session& s, bool floats = true,
                         const std::vector<int16_t>& gains = {}) {
  const int N = s.trials.empty() ? 0 : static_cast<int>(s.trials.front().n_rows);
  const int P = s.trials.empty() ? 0 : static_cast<int>(s.trials.front().n_cols);
  vornaFileTypes::vornaEgisHeader h;
  h.filePath = vornaIo::vornaString(path.string());
  h.version = floats ? -1 : 1;
  h.headerText = vornaIo::vornaString("test session");
  const int16_t fields[13] = {
      0, 0, 0, 0, 0, 1, 0, static_cast<int16_t>(s.cells.size()), static_cast<int16_t>(N),
      0, 1, 1, 1};
  std::memcpy(h.sessionFields, fields, sizeof fields);
  h.channelZeros.assign(static_cast<std::size_t>(N), 0);
  h.channelGains = gains.empty() ? std::vector<int16_t>(static_cast<std::size_t>(N), 1) : gains;
  for (int k : s.cells) {
    h.categoryLengths.push_back(static_cast<int16_t>(k * 4 + 90));
    h.categoryCodes.push_back(static_cast<int16_t>(h.categoryCodes.size() + 1));
    h.categoryNames.push_back(vornaIo::vornaString("cell"));
    h.categoryTrialCounts.push_back(static_cast<int16_t>(k));
    h.categoryPointCounts.push_back(static_cast<int16_t>(P));
    h.categorySamplingRates.push_back(250);
    h.categorySpecLengths.push_back(4);
  }
  h = vornaFileTypes::WriteEgisHeader(vornaIo::vornaString(path.string()), h);
  vornaTest::BigEndianBytes b;
  for (const arma::Mat<double>& t : s.trials)
    for (arma::uword k = 0; k < t.n_cols; ++k)
      for (arma::uword c = 0; c < t.n_rows; ++c) {
        if (floats)
          b.f32(static_cast<float>(t(c, k)));
        else
          b.i16(static_cast<int16_t>(t(c, k)));
      }
  std::string bytes = vornaTest::readBytes(path);
  bytes.resize(static_cast<std::size_t>(h.headerBytes));
  vornaTest::writeBytes(path, bytes + b.bytes);
}

// The fixture of make_erpaem_reference.py: 10 channels, 40 samples, cells of 40 and 35 trials.
constexpr int kChannels = 10;
constexpr int kSamples = 40;
inline Session referenceSession() {
  const double amplitude[kChannels] = {10, 10, 10, 60, 10, 10, 10, 10, 10, 25};
  Session s{{40, 35}, {}};
  erpFixture::Lcg rng(4711);
  for (int g = 0; g < 75; ++g) {
    arma::Mat<double> x(kChannels, kSamples);
    for (int k = 0; k < kSamples; ++k)
      for (int c = 0; c < kChannels; ++c)
        x(c, k) = amplitude[c] * (2.0 * rng.next() - 1.0) + (c * 5.0 - 20.0) + 0.3 * k;
    if (g % 7 == 3)
      x((3 * g) % kChannels, 12) += 80.0;
    s.trials.push_back(arma::conv_to<arma::Mat<double>>::from(arma::conv_to<arma::fmat>::from(x)));
  }
  return s;
}
// Its analysed window: samples 5..14 and 20..34.
inline arma::Col<double> referenceWindow() {
  arma::Col<double> w(kSamples, arma::fill::zeros);
  w.subvec(5, 14).ones();
  w.subvec(20, 34).ones();
  return w;
}
// The azimuth of the reference sensors: 2 pi ((3 i) mod 10) / 10.
inline double referenceAzimuth(int i) { return 2.0 * 3.141592653589793 * ((3 * i) % 10) / 10.0; }

// Big-endian values of a file from byte `offset` on.
inline std::vector<int> i16s(const std::string& bytes, std::size_t offset = 0) {
  std::vector<int> out;
  for (std::size_t i = offset; i + 1 < bytes.size(); i += 2)
    out.push_back(static_cast<int16_t>((static_cast<unsigned char>(bytes[i]) << 8) |
                                       static_cast<unsigned char>(bytes[i + 1])));
  return out;
}

// The five matrices of an editing-matrix file, values as doubles (rows channels).
inline std::vector<arma::Mat<double>> readAem(const std::filesystem::path& path) {
  const std::string bytes = vornaTest::readBytes(path);
  std::vector<arma::Mat<double>> out;
  std::size_t at = 0;
  for (int m = 0; m < 5 && at + 4 <= bytes.size(); ++m) {
    const std::vector<int> counts = i16s(bytes.substr(at, 4));
    at += 4;
    const auto rows = static_cast<arma::uword>(counts[0]);
    const auto cols = static_cast<arma::uword>(counts[1]);
    const std::vector<float> values = erpTest::floatsAt(bytes, at, rows * cols);
    arma::Mat<double> mat(rows, cols);
    for (arma::uword i = 0; i < mat.n_elem; ++i)
      mat[i] = values[i];
    out.push_back(mat);
    at += 4 * rows * cols;
  }
  return out;
}

// An editing-matrix file of the given first three matrices (4 and 5 all 1.0).
inline void writeAem(const std::filesystem::path& path, const std::vector<arma::Mat<double>>& m) {
  vornaTest::BigEndianBytes b;
  for (int k = 0; k < 5; ++k) {
    const arma::Mat<double> mat =
        k < 3 ? m[static_cast<std::size_t>(k)]
              : arma::Mat<double>(m[0].n_rows, m[0].n_cols, arma::fill::ones);
    b.i16(static_cast<int16_t>(mat.n_rows)).i16(static_cast<int16_t>(mat.n_cols));
    for (arma::uword i = 0; i < mat.n_elem; ++i)
      b.f32(static_cast<float>(mat[i]));
  }
  vornaTest::writeBytes(path, b.bytes);
}

// A file of big-endian 16-bit values.
inline void writeI16s(const std::filesystem::path& path, const std::vector<int>& values) {
  vornaTest::BigEndianBytes b;
  for (int v : values)
    b.i16(static_cast<int16_t>(v));
  vornaTest::writeBytes(path, b.bytes);
}

} // namespace aemTest
