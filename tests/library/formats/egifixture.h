#pragma once
// Big-endian byte images for the EGI format tests, built independently of the library's
// writers, and the generated fixture files (egi_fixtures.inc, made by make_egi_fixtures.py).

#include "vornatest.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace egiFixture {

#include "egi_fixtures.inc"

template <std::size_t n> std::string bytes(const unsigned char (&data)[n]) {
  return std::string(reinterpret_cast<const char*>(data), n);
}

// Writes `content` to a scratch file and returns its path as text.
inline std::string place(const std::string& name, const std::string& content) {
  const std::filesystem::path p = vornaTest::scratchFile("egi", name);
  vornaTest::writeBytes(p, content);
  return p.string();
}

inline std::string be16(int v) {
  const auto u = static_cast<uint16_t>(static_cast<int16_t>(v));
  return {static_cast<char>(u >> 8), static_cast<char>(u & 0xFF)};
}

inline std::string be32(int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  return {static_cast<char>(u >> 24), static_cast<char>((u >> 16) & 0xFF),
          static_cast<char>((u >> 8) & 0xFF), static_cast<char>(u & 0xFF)};
}

inline std::string beFloat(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  return be32(static_cast<int32_t>(u));
}

inline std::string beDouble(double d) {
  uint64_t u;
  std::memcpy(&u, &d, 8);
  return be32(static_cast<int32_t>(static_cast<uint32_t>(u >> 32))) +
         be32(static_cast<int32_t>(static_cast<uint32_t>(u & 0xFFFFFFFFu)));
}

// One sample as stored: 'h' int16, 'f' float32, 'd' float64.
inline std::string sample(char type, double v) {
  switch (type) {
  case 'h':
    return be16(static_cast<int>(v));
  case 'f':
    return beFloat(static_cast<float>(v));
  default:
    return beDouble(v);
  }
}

// The 36-byte raw header and four bytes per event code.
inline std::string rawHeader(int32_t version, int rate, int channels, int bits, int range,
                             int32_t samples, const std::string& codes = "") {
  return be32(version) + be16(2026) + be16(12) + be16(17) + be16(10) + be16(20) + be16(30) +
         be32(250) + be16(rate) + be16(channels) + be16(1) + be16(bits) + be16(range) +
         be32(samples) + be16(static_cast<int>(codes.size() / 4)) + codes;
}

} // namespace egiFixture
