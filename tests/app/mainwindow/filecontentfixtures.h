#pragma once
// Data files of the kinds the DRIMS openings meet beside their own, byte by byte as the program
// writes them: EGI session files (the averaging step's approximated epochs), DRIMS approximation
// files and raw EGI recordings.

#include "formats/egissessionfile.h"
#include "vornatest.h"

#include <QtCore/QString>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace contentFixture {

// A big-endian 16-bit word at `at`.
inline void put16(std::string& b, std::size_t at, int v) {
  b[at] = static_cast<char>((v >> 8) & 0xFF);
  b[at + 1] = static_cast<char>(v & 0xFF);
}

// An EGI session file of `channels` channels: one category of `trials` trials of ten float
// samples, its header text as the program writes it.
inline QString egiSession(const std::string& folder, const std::string& name, int channels,
                          int trials = 2) {
  vornaFileTypes::vornaEgisHeader h;
  std::memcpy(h.fileTag, "TAG0", 4);
  h.version = 1;
  h.headerText = vornaIo::vornaString("VORNA (Qt version) approximated epochs");
  h.sessionFields[7] = 1;
  h.sessionFields[8] = static_cast<int16_t>(channels);
  h.sessionFields[10] = 0; // float samples
  h.categoryLengths = {static_cast<int16_t>(90 + trials * 4)};
  h.channelZeros.assign(static_cast<std::size_t>(channels), 0);
  h.channelGains.assign(static_cast<std::size_t>(channels), 1);
  h.categoryCodes = {1};
  h.categoryNames = {vornaIo::vornaString("c1")};
  h.categoryTrialCounts = {static_cast<int16_t>(trials)};
  h.categoryPointCounts = {10};
  h.categorySamplingRates = {250};
  h.categorySpecLengths = {4};
  const std::string path = vornaTest::scratchFile(folder, name).string();
  const vornaFileTypes::vornaEgisHeader written =
      vornaFileTypes::WriteEgisHeader(vornaIo::vornaString(path), h);
  std::string bytes = vornaTest::readBytes(path);
  bytes.resize(static_cast<std::size_t>(written.headerBytes));
  bytes.append(static_cast<std::size_t>(trials * channels * 10 * 4), '\0');
  vornaTest::writeBytes(path, bytes);
  return QString::fromStdString(path);
}

// A DRIMS approximation file as the averaging step writes it: the eleven header words, data
// from byte 1000, `trials` trials of channels x points floats, then `extra` bytes.
inline QString approximation(const std::string& folder, const std::string& name, int channels,
                             int points, int trials, int rate = 250, int extra = 0) {
  std::string b(1000, '\0');
  const int words[11] = {4, 1000, 1, channels, points, trials, rate, 0, 1, 0, 2};
  for (int i = 0; i < 11; ++i)
    put16(b, 2 * static_cast<std::size_t>(i), words[i]);
  b.append(static_cast<std::size_t>(channels * points * trials * 4 + extra), '\0');
  const auto path = vornaTest::scratchFile(folder, name);
  vornaTest::writeBytes(path, b);
  return QString::fromStdString(path.string());
}

// The same file holding values: sample `point` of `channel` in trial `trial` (all from 0) is
// value(trial, channel, point), a big-endian float32; each trial's channels one after another.
inline QString approximation(const std::string& folder, const std::string& name, int channels,
                             int points, int trials,
                             const std::function<float(int, int, int)>& value) {
  const QString path = approximation(folder, name, channels, points, trials);
  std::string b = vornaTest::readBytes(path.toStdString());
  std::size_t at = 1000;
  for (int t = 0; t < trials; ++t)
    for (int c = 0; c < channels; ++c)
      for (int p = 0; p < points; ++p) {
        const float v = value(t, c, p);
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int shift = 24; shift >= 0; shift -= 8)
          b[at++] = static_cast<char>((bits >> shift) & 0xFF);
      }
  vornaTest::writeBytes(path.toStdString(), b);
  return path;
}

// A raw EGI recording of 16-bit samples: channels x samples at 250 Hz, no events.
inline QString rawEgi(const std::string& folder, const std::string& name, int channels,
                      int samples) {
  std::string b(36, '\0');
  put16(b, 2, 2); // version 2: int16 samples (big-endian int32 at 0)
  put16(b, 4, 2026);
  put16(b, 6, 1);
  put16(b, 8, 1);
  put16(b, 20, 250);
  put16(b, 22, channels);
  put16(b, 24, 1);
  put16(b, 26, 12);
  put16(b, 28, 400);
  put16(b, 32, samples); // sample count: big-endian int32 at 30
  b.append(static_cast<std::size_t>(channels * samples * 2), '\1');
  const auto path = vornaTest::scratchFile(folder, name);
  vornaTest::writeBytes(path, b);
  return QString::fromStdString(path.string());
}

// The same recording holding values: the 16-bit sample `sample` of `channel` is
// value(channel, sample), frame after frame (every channel of a sample, then the next sample).
// Its 12 bits span 400 µV: a sample reads as value * 400 / 4096 µV.
inline QString rawEgi(const std::string& folder, const std::string& name, int channels, int samples,
                      const std::function<int16_t(int, int)>& value) {
  const QString path = rawEgi(folder, name, channels, samples);
  std::string b = vornaTest::readBytes(path.toStdString());
  for (int s = 0; s < samples; ++s)
    for (int c = 0; c < channels; ++c)
      put16(b, 36 + 2 * static_cast<std::size_t>(s * channels + c), value(c, s));
  vornaTest::writeBytes(path.toStdString(), b);
  return path;
}

} // namespace contentFixture
