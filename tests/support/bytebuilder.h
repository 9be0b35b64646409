#pragma once
// Builds binary fixtures byte by byte, without the library's file layer: big-endian 16-bit
// integers and 32-bit floats, and raw text.

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

namespace vornaTest {

class BigEndianBytes {
public:
  BigEndianBytes& i16(int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    bytes += static_cast<char>(u >> 8);
    bytes += static_cast<char>(u & 0xFF);
    return *this;
  }
  BigEndianBytes& f32(float v) {
    uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int shift = 24; shift >= 0; shift -= 8)
      bytes += static_cast<char>((u >> shift) & 0xFF);
    return *this;
  }
  BigEndianBytes& f32s(std::initializer_list<float> values) {
    for (float v : values)
      f32(v);
    return *this;
  }
  BigEndianBytes& text(const std::string& s) {
    bytes += s;
    return *this;
  }
  std::size_t size() const { return bytes.size(); }

  std::string bytes;
};

} // namespace vornaTest
