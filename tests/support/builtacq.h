#pragma once
// AcqKnowledge recordings at divided rates built on the headers of a small fixture file
// (tests/library/formats/fixtures): its graph header, its first channel header for every
// channel, its foreign data, then samples laid out as a file of either layout of the last,
// partial period holds them. Sample k of a channel is level + slope * k. In the later layout each
// base tick holds the channels that still have a sample there. In the older one, in the last,
// partial period a base-rate channel after a channel whose samples are all before that period has
// no slot at its first tick; its slots there hold the samples of the ticks after it, then one
// value past its end.

#include "vornatest.h"

#include "formats/biopacheader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

namespace vornaTest {

// `bytes` with `value` at `at`, least significant byte first.
template <class T> void putLittleEndian(std::string& bytes, std::size_t at, T value) {
  static_assert(sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
  using U = std::conditional_t<sizeof(T) == 2, uint16_t,
                               std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>>;
  U u;
  std::memcpy(&u, &value, sizeof(T));
  for (std::size_t k = 0; k < sizeof(T); ++k)
    bytes[at + k] = static_cast<char>((u >> (8 * k)) & 0xFF);
}

// One channel of a built recording: 16-bit samples are stored as the value's whole part, with
// scale 1 and offset 0.
struct BuiltChannel {
  std::string name;
  int16_t divider;
  bool isDouble;
  int32_t samples;
  double level, slope;
  double value(int64_t k) const { return level + slope * double(k); }
};

struct BuiltRecording {
  std::string bytes;
  int64_t lastPeriod = 0;
  std::vector<bool> late; // stored one tick late in the last period
};

// The recording of `channels` on the headers of the little-endian fixture file `fixture`, in the
// older (`older`) or the later layout of its last, partial period.
inline BuiltRecording buildDividedRecording(const std::string& fixture,
                                            const std::vector<BuiltChannel>& channels, bool older) {
  const auto source = sourceDir() / "tests" / "library" / "formats" / "fixtures" / fixture;
  bool error = true;
  vornaIo::vornaString message;
  const vornaFileTypes::vornaBiopacHeader original =
      vornaFileTypes::ReadBiopacHeader(&error, &message, vornaIo::vornaString(source.string()));
  EXPECT_FALSE(error) << message.narrow;
  const std::string file = readBytes(source);
  const auto graph = static_cast<std::size_t>(original.GraphInt6);
  const auto channelBytes = static_cast<std::size_t>(original.ChannelInts0.at(0));
  const std::size_t foreign =
      graph + channelBytes * static_cast<std::size_t>(original.ChannelCount);
  const std::size_t types = static_cast<std::size_t>(original.DataStart) -
                            4 * static_cast<std::size_t>(original.ChannelCount);
  EXPECT_FALSE(original.ByteSwapped);
  const bool version4 = original.FileVersion >= 68; // its divider sits elsewhere

  BuiltRecording r;
  std::string& bytes = r.bytes;
  bytes = file.substr(0, graph);
  putLittleEndian(bytes, 10, static_cast<int16_t>(channels.size()));
  for (const BuiltChannel& ch : channels) {
    std::string h = file.substr(graph, channelBytes);
    h.replace(6, 40, ch.name + std::string(40 - ch.name.size(), '\0'));
    putLittleEndian(h, 88, ch.samples);
    putLittleEndian(h, 92, 1.0);  // scale
    putLittleEndian(h, 100, 0.0); // offset
    putLittleEndian(h, version4 ? 152 : 250, ch.divider);
    bytes += h;
  }
  bytes += file.substr(foreign, types - foreign);
  for (const BuiltChannel& ch : channels) {
    std::string type(4, '\0');
    putLittleEndian(type, 0, static_cast<int16_t>(ch.isDouble ? 8 : 2));
    putLittleEndian(type, 2, static_cast<int16_t>(ch.isDouble ? 1 : 2));
    bytes += type;
  }

  int64_t period = 1, ticks = 0;
  for (const BuiltChannel& ch : channels) {
    period = std::max<int64_t>(period, ch.divider);
    ticks = std::max(ticks, int64_t{ch.samples} * ch.divider);
  }
  r.lastPeriod = ticks / period * period;
  bool completeBefore = false;
  for (const BuiltChannel& ch : channels) {
    r.late.push_back(older && completeBefore && ch.divider == 1 && ch.samples > r.lastPeriod);
    completeBefore = completeBefore || int64_t{ch.samples - 1} * ch.divider < r.lastPeriod;
  }
  for (int64_t t = 0; t <= ticks; ++t) {
    for (std::size_t c = 0; c < channels.size(); ++c) {
      const BuiltChannel& ch = channels[c];
      bool slot = t % ch.divider == 0 && t / ch.divider < ch.samples;
      if (r.late[c] && t >= r.lastPeriod)
        slot = t > r.lastPeriod && t <= ch.samples;
      if (!slot)
        continue;
      const int64_t k = t / ch.divider;
      const double v = k < ch.samples ? ch.value(k) : 30000.0; // past the end: off the signal
      std::string cell(ch.isDouble ? 8 : 2, '\0');
      if (ch.isDouble)
        putLittleEndian(cell, 0, v);
      else
        putLittleEndian(cell, 0, static_cast<int16_t>(v));
      bytes += cell;
    }
  }
  bytes += std::string(8, '\0'); // no markers
  return r;
}

} // namespace vornaTest
