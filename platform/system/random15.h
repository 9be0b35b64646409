#pragma once
// The small random generator behind the toolkit's random vectors and permutations: values
// 0..32767 (callers divide by kRandom15Max or rely on the 15-bit range). Each thread has its
// own state, so worker threads never disturb each other's sequences; a thread that never
// seeds starts as if seeded with 1.

#include <cstddef>
#include <cstdint>

#define VORNASYS_EXPORT __attribute__((visibility("default")))

namespace vornaSys {

inline constexpr int kRandom15Max = 32767;

// Restarts the calling thread's sequence; the same seed gives the same sequence.
VORNASYS_EXPORT void srandom15(std::uint32_t seed);

// Next value of the calling thread's sequence, 0..kRandom15Max.
VORNASYS_EXPORT int random15();

// The next `count` values of the calling thread's sequence into out[0 .. count-1]: the same values
// as `count` calls of random15(), at a fraction of the cost per value.
VORNASYS_EXPORT void random15Fill(int* out, std::size_t count);

} // namespace vornaSys
