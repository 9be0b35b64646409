// Big-endian fields and sample encodings of the EGI formats.

#include "formats/egisbinary.h"

#include <cmath>
#include <cstring>

namespace vornaFileTypes {

int16_t EgisBinary::getI16(const unsigned char* p) {
  return static_cast<int16_t>(static_cast<uint16_t>((p[0] << 8) | p[1]));
}

int32_t EgisBinary::getI32(const unsigned char* p) {
  const uint32_t u = (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
                     (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
  return static_cast<int32_t>(u);
}

void EgisBinary::putI16(unsigned char* p, int16_t v) {
  const auto u = static_cast<uint16_t>(v);
  p[0] = static_cast<unsigned char>(u >> 8);
  p[1] = static_cast<unsigned char>(u & 0xFF);
}

void EgisBinary::putI32(unsigned char* p, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<unsigned char>((u >> (24 - 8 * i)) & 0xFF);
}

int EgisBinary::width(Kind kind) {
  switch (kind) {
  case Kind::Int16:
    return 2;
  case Kind::Float32:
    return 4;
  case Kind::Float64:
    return 8;
  }
  return 2;
}

bool EgisBinary::rawKind(int32_t version, Kind* kind, std::string* why) {
  if (version == -1) {
    *kind = Kind::Float32;
    return true;
  }
  // EGI's versions 2, 4 and 6 hold continuous samples; 3, 5 and 7 the same types segmented. Any
  // other is no version of the format, its bits no sample type.
  if (version < 2 || version > 7) {
    *why = "unknown EGI raw file version " + std::to_string(version) +
           ": it names no sample type (the versions read are 2, 4 and 6, and -1 for the "
           "program's own files)";
    return false;
  }
  if ((version & 1) != 0) {
    *why = "segmented EGI files (odd version " + std::to_string(version) + ") are not supported";
    return false;
  }
  switch (version) {
  case 2:
    *kind = Kind::Int16;
    return true;
  case 4:
    *kind = Kind::Float32;
    return true;
  case 6:
    *kind = Kind::Float64;
    return true;
  default:
    *why = "version " + std::to_string(version) + " names no sample type";
    return false;
  }
}

float EgisBinary::stepFactor(int conversionBits, int amplifierRange) {
  if (conversionBits == 0 || amplifierRange == 0)
    return 1.0f;
  return static_cast<float>(static_cast<double>(amplifierRange) /
                            std::pow(2.0, static_cast<double>(conversionBits)));
}

namespace {

using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Float4 = float __attribute__((vector_size(16)));
using Double4 = double __attribute__((vector_size(32)));

// Big-endian float32 samples to doubles, four at a time: the bytes of each sample reversed by
// one shuffle, the floats widened (exactly) in one conversion. Cloned for AVX2, which the loader
// picks where the processor has it; the bits are the same in every clone and as one sample at a
// time.
__attribute__((target_clones("avx2", "default"))) void
decodeFloat32(const unsigned char* src, std::size_t n, double* dst, std::size_t stride) {
#if !defined(__clang__)
  const Bytes16 swap{3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12};
#endif
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4, src += 16) {
    Bytes16 bytes;
    std::memcpy(&bytes, src, 16);
#if defined(__clang__) // the fuzzing build; GCC's shuffle builtin has another name there
    bytes =
        __builtin_shufflevector(bytes, bytes, 3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
#else
    bytes = __builtin_shuffle(bytes, swap);
#endif
    Float4 f;
    std::memcpy(&f, &bytes, 16);
    const Double4 d = __builtin_convertvector(f, Double4);
    if (stride == 1) {
      std::memcpy(dst + i, &d, 32);
    } else {
      for (int j = 0; j < 4; ++j)
        dst[(i + j) * stride] = d[j];
    }
  }
  for (; i < n; ++i, src += 4) {
    const uint32_t u = (static_cast<uint32_t>(src[0]) << 24) |
                       (static_cast<uint32_t>(src[1]) << 16) |
                       (static_cast<uint32_t>(src[2]) << 8) | static_cast<uint32_t>(src[3]);
    float f;
    std::memcpy(&f, &u, 4);
    dst[i * stride] = static_cast<double>(f);
  }
}

} // namespace

void EgisBinary::decode(const unsigned char* src, std::size_t n, Kind kind, float factor,
                        double* dst, std::size_t dstStride) {
  switch (kind) {
  case Kind::Int16:
    for (std::size_t i = 0; i < n; ++i, src += 2)
      dst[i * dstStride] = static_cast<double>(static_cast<float>(getI16(src)) * factor);
    break;
  case Kind::Float32:
    decodeFloat32(src, n, dst, dstStride);
    break;
  case Kind::Float64:
    for (std::size_t i = 0; i < n; ++i, src += 8) {
      const uint64_t u = (static_cast<uint64_t>(static_cast<uint32_t>(getI32(src))) << 32) |
                         static_cast<uint32_t>(getI32(src + 4));
      double d;
      std::memcpy(&d, &u, 8);
      dst[i * dstStride] = d;
    }
    break;
  }
}

int16_t EgisBinary::roundToInt16(double x) {
  if (std::isnan(x))
    return 0;
  const double r = std::round(x);
  if (r >= 32767.0)
    return 32767;
  if (r <= -32768.0)
    return -32768;
  return static_cast<int16_t>(r);
}

void EgisBinary::encode(const double* src, std::size_t n, std::size_t srcStride, Kind kind,
                        double factor, unsigned char* dst) {
  switch (kind) {
  case Kind::Int16:
    for (std::size_t i = 0; i < n; ++i, dst += 2)
      putI16(dst, roundToInt16(src[i * srcStride] / factor));
    break;
  case Kind::Float32:
    for (std::size_t i = 0; i < n; ++i, dst += 4) {
      const auto f = static_cast<float>(src[i * srcStride]);
      uint32_t u;
      std::memcpy(&u, &f, 4);
      putI32(dst, static_cast<int32_t>(u));
    }
    break;
  case Kind::Float64:
    for (std::size_t i = 0; i < n; ++i, dst += 8) {
      const double d = src[i * srcStride];
      uint64_t u;
      std::memcpy(&u, &d, 8);
      putI32(dst, static_cast<int32_t>(static_cast<uint32_t>(u >> 32)));
      putI32(dst + 4, static_cast<int32_t>(static_cast<uint32_t>(u & 0xFFFFFFFFu)));
    }
    break;
  }
}

} // namespace vornaFileTypes
