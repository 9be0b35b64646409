#pragma once
// The small random generator behind the toolkit's random vectors and permutations: values
// 0..32767 (callers divide by kRandom15Max or rely on the 15-bit range). Each thread has its
// own state, so worker threads never disturb each other's sequences; a thread that never
// seeds starts as if seeded with 1.

#include <cstdint>

#define VORNASYS_EXPORT __attribute__((visibility("default")))

namespace vornaSys {

inline constexpr int kRandom15Max = 32767;

// Restarts the calling thread's sequence; the same seed gives the same sequence.
VORNASYS_EXPORT void srandom15(std::uint32_t seed);

// Next value of the calling thread's sequence, 0..kRandom15Max.
VORNASYS_EXPORT int random15();

} // namespace vornaSys
