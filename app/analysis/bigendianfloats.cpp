/*
 * Narrows doubles to 32-bit floats or widens them back, reversing each sample's four bytes on the
 * way. The swap is unconditional, so the stored order is big-endian on a little-endian host.
 */
#include "analysis/bigendianfloats.h"

#include <cstdint>
#include <cstring>

namespace QVornaDataProcessing {

// Cloned for AVX2, where the byte reversal runs several samples at a time.
__attribute__((target_clones("avx2", "default"))) void
doublesToBigEndianFloats(const double* src, std::size_t n, void* dst) {
  auto* out = static_cast<unsigned char*>(dst);
  for (std::size_t i = 0; i < n; ++i) {
    const auto f = static_cast<float>(src[i]);
    uint32_t u;
    std::memcpy(&u, &f, 4);
    // 1.0f is 0x3f800000; swapped to 0x0000803f, it lies in little-endian memory as 3f 80 00 00.
    u = __builtin_bswap32(u);
    std::memcpy(out + 4 * i, &u, 4);
  }
}

__attribute__((target_clones("avx2", "default"))) void
bigEndianFloatsToDoubles(const void* src, std::size_t n, double* dst) {
  const auto* in = static_cast<const unsigned char*>(src);
  for (std::size_t i = 0; i < n; ++i) {
    uint32_t u;
    // memcpy lets src have any alignment.
    std::memcpy(&u, in + 4 * i, 4);
    u = __builtin_bswap32(u);
    float f;
    std::memcpy(&f, &u, 4);
    dst[i] = static_cast<double>(f);
  }
}

} // namespace QVornaDataProcessing
