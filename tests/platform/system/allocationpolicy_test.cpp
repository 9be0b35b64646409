// The recording allocation policy keeps channel-sized blocks in the heap instead of mapping and
// unmapping them for every allocation.
#include "system/allocationpolicy.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

// Bytes the allocator holds in separately mapped blocks while one block of `size` is alive.
std::size_t mappedWhileHolding(std::size_t size) {
  void* block = std::malloc(size);
  std::memset(block, 1, size);
  asm volatile("" : : "r"(block) : "memory"); // the pair must not be optimised away
  const std::size_t mapped = mallinfo2().hblkhd;
  std::free(block);
  return mapped;
}

TEST(AllocationPolicy, ChannelSizedBlocksComeFromTheHeapUnderTheRecordingPolicy) {
#ifdef __SANITIZE_ADDRESS__
  GTEST_SKIP() << "the address sanitizer replaces glibc's allocator, whose policy this checks";
#endif
  constexpr std::size_t kChannel = 600 * 1000 * sizeof(double); // 600 s at 1 kHz
  vornaSys::useDefaultAllocationPolicy();
  const std::size_t before = mallinfo2().hblkhd;
  EXPECT_GE(mappedWhileHolding(kChannel), before + kChannel);

  vornaSys::useRecordingAllocationPolicy();
  const std::size_t baseline = mallinfo2().hblkhd;
  EXPECT_LT(mappedWhileHolding(kChannel), baseline + kChannel);
  // Blocks beyond glibc's 32 MiB ceiling are still mapped.
  EXPECT_GE(mappedWhileHolding(std::size_t(64) << 20), baseline + (std::size_t(64) << 20));
}

} // namespace
