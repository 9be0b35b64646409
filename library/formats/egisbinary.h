#pragma once
// Big-endian fields and sample encodings shared by the EGI session, raw and TAW readers and
// writers, and the program's window reader.

#include "vorna_export.h"
#include <cstddef>
#include <cstdint>
#include <string>

namespace vornaFileTypes {

class VORNA_EXPORT EgisBinary {
public:
  enum class Kind { Int16, Float32, Float64 };

  static int16_t getI16(const unsigned char* p);
  static int32_t getI32(const unsigned char* p);
  static void putI16(unsigned char* p, int16_t v);
  static void putI32(unsigned char* p, int32_t v);

  // Bytes per sample of a kind.
  static int width(Kind kind);
  // Sample kind of a raw or TAW header version: -1 is float32 (the program's own files), the
  // even versions 2, 4 and 6 carry it in bits 1-2. False with the reason for a segmented version
  // (3, 5, 7) and for any other, which is unknown.
  static bool rawKind(int32_t version, Kind* kind, std::string* why);
  // Value of one 16-bit step in single precision: range / 2^bits, or 1 when either is 0.
  static float stepFactor(int conversionBits, int amplifierRange);

  // `n` samples of `kind` from big-endian bytes to doubles; int16 values are multiplied by
  // `factor` in single precision.
  static void decode(const unsigned char* src, std::size_t n, Kind kind, float factor, double* dst,
                     std::size_t dstStride = 1);
  // `n` doubles to big-endian samples of `kind`; int16 values are x / factor rounded to the
  // nearest integer and clipped to the 16-bit range, so nothing wraps.
  static void encode(const double* src, std::size_t n, std::size_t srcStride, Kind kind,
                     double factor, unsigned char* dst);
  // x rounded to the nearest 16-bit integer (halves away from zero), clipped; NaN gives 0.
  static int16_t roundToInt16(double x);
};

} // namespace vornaFileTypes
