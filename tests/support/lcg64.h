#pragma once
// The 64-bit linear congruential generator the Python reference scripts repeat
// (x = x * 6364136223846793005 + 1442695040888963407 mod 2^64, the top 53 bits as a uniform
// number in [0, 1)), so that a test and its script draw the same numbers.

namespace vornaTest {

struct Lcg64 {
  unsigned long long state;
  double next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<double>(state >> 11) / 9007199254740992.0;
  }
};

} // namespace vornaTest
