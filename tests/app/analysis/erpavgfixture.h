#pragma once
// What the spline and averaging tests share: the series tables and sensor caps of
// scalpseries.h, the numpy reference values, and the averaging inputs (float epoch session file,
// condition file, editing file) written with the library's writers or byte by byte.

#include "bytebuilder.h"
#include "core/vornadatetime.h"
#include "formats/conditionfile.h"
#include "formats/egissessionfile.h"
#include "formats/triggerbit.h"
#include "scalpseries.h"
#include "vornatest.h"

#include <armadillo>

#include <QtCore/QDataStream>
#include <QtCore/QFile>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace erpAvgTest {

#include "erpavg_reference.inc"

using scalpSeries::capAngles;
using scalpSeries::scalpTable;
using scalpSeries::writeConfig;

inline void writeTable(const std::filesystem::path& path, const arma::Col<double>& t) {
  ASSERT_TRUE(scalpSeries::writeTable(path, t));
}

// A float EGI session file of equal trials (each channels x samples) at `rate` Hz.
inline void writeSession(const std::filesystem::path& path,
                         const std::vector<arma::Mat<double>>& trials, int rate) {
  const auto C = static_cast<int16_t>(trials.front().n_rows);
  const auto S = static_cast<int16_t>(trials.front().n_cols);
  vornaFileTypes::vornaEgisHeader h;
  h.version = -1;
  h.headerText = vornaIo::vornaString("epochs");
  h.fileDate[0] = 17;
  h.fileDate[1] = 12;
  h.fileDate[2] = 2026;
  h.fileTime[0] = 10;
  const int16_t fields[13] = {0, 0, 0, 0, 0, 1, 0, 1, C, 0, 0, 0, 0};
  std::copy(std::begin(fields), std::end(fields), h.sessionFields);
  const auto T = static_cast<int16_t>(trials.size());
  h.categoryLengths = {static_cast<int16_t>(T * 4 + 90)};
  h.channelZeros.assign(C, 0);
  h.channelGains.assign(C, 1);
  h.categoryCodes = {1};
  h.categoryNames.push_back(vornaIo::vornaString("trials"));
  h.categoryTrialCounts = {T};
  h.categoryPointCounts = {S};
  h.categorySamplingRates = {static_cast<int16_t>(rate)};
  h.categorySpecLengths = {4};
  vornaFileTypes::vornaEgisHeader written =
      vornaFileTypes::WriteEgisHeader(vornaIo::vornaString(path.string()), h);
  written.filePath = vornaIo::vornaString(path.string());
  for (int t = 0; t < T; ++t)
    vornaFileTypes::WriteEgisSessionTrial(written, t + 1, trials[static_cast<std::size_t>(t)]);
}

// The condition file of the trials' codes.
inline void writeConditions(const std::filesystem::path& path,
                            const std::vector<std::string>& codes) {
  std::vector<vornaFileTypes::vornaTriggerBit> bits;
  std::vector<int32_t> values;
  for (const std::string& c : codes) {
    bits.emplace_back(vornaData::vornaDateTime(), vornaIo::vornaString(c));
    values.push_back(1);
  }
  bool ok = false;
  vornaFileTypes::WriteConditionFile(&ok, vornaIo::vornaString(path.string()), bits, values);
  ASSERT_TRUE(ok);
}

// An editing file: flags[t][k] (1 good, 0 bad) and the trial states.
inline void writeEditing(const std::filesystem::path& path,
                         const std::vector<std::vector<int16_t>>& flags,
                         const std::vector<int16_t>& status) {
  vornaTest::BigEndianBytes b;
  const auto M = static_cast<int16_t>(flags.front().size());
  b.i16(M).i16(static_cast<int16_t>(flags.size()));
  for (const auto& trial : flags)
    for (int16_t f : trial)
      b.i16(f);
  for (std::size_t i = 0; i < flags.size() * M; ++i)
    b.i16(0);
  for (int16_t s : status)
    b.i16(s);
  vornaTest::writeBytes(path, b.bytes);
}

// Trial t (0-based) of a float session file written by the averaging (channels x samples).
inline arma::Mat<double> readTrial(const std::filesystem::path& path, int t) {
  bool error = false;
  vornaIo::vornaString message;
  vornaFileTypes::vornaEgisHeader h =
      vornaFileTypes::ReadEgisHeader(&error, &message, vornaIo::vornaString(path.string()));
  if (error)
    return {};
  return vornaFileTypes::ReadEgisSessionTrial(h, t + 1);
}

} // namespace erpAvgTest
