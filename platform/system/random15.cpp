// The per-thread 15-bit random generator.
#include "system/random15.h"

namespace vornaSys {
namespace {

// splitmix64: full 2^64 period, passes the usual statistical batteries, one add and a few
// multiplies per draw.
struct State {
  std::uint64_t s;
};

constexpr std::uint64_t kGamma = 0x9E3779B97F4A7C15ull;

constexpr std::uint64_t mix(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Each seed starts at a scrambled point of the cycle. Seeds spaced by the increment itself
// would make seed s+1 replay seed s's sequence one draw later.
constexpr std::uint64_t seedState(std::uint32_t seed) {
  return mix(kGamma * (static_cast<std::uint64_t>(seed) + 1));
}

thread_local State state{seedState(1)};

} // namespace

void srandom15(std::uint32_t seed) { state.s = seedState(seed); }

int random15() {
  return static_cast<int>(mix(state.s += kGamma) >> 49); // top 15 bits
}

void random15Fill(int* out, std::size_t count) {
  // The state is read and written once: the draws of the loop do not depend on each other, so
  // they overlap in the processor instead of waiting on the thread-local variable.
  const std::uint64_t s = state.s;
  for (std::size_t i = 0; i < count; ++i)
    out[i] = static_cast<int>(mix(s + kGamma * (i + 1)) >> 49);
  state.s = s + kGamma * count;
}

} // namespace vornaSys
