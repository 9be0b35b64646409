// The process-wide allocation policy for recording-sized blocks, through glibc's mallopt.
#include "system/allocationpolicy.h"

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace vornaSys {

namespace {

// Sets glibc's malloc thresholds for the whole process, trims free heap memory and advises the
// kernel on huge pages. Both policy functions write the same two settings, so the last call wins.
constexpr int kLargestHeapBlock = 32 * 1024 * 1024; // glibc refuses a larger mmap threshold
constexpr int kTrimThreshold = 1024 * 1024 * 1024;
constexpr int kGlibcDefaultThreshold = 128 * 1024;

} // namespace

void useRecordingAllocationPolicy() {
  mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock);
  mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
}

void useDefaultAllocationPolicy() {
  mallopt(M_MMAP_THRESHOLD, kGlibcDefaultThreshold);
  mallopt(M_TRIM_THRESHOLD, kGlibcDefaultThreshold);
  malloc_trim(0);
}

void returnFreeMemory() { malloc_trim(0); }

void preferHugePages(void* memory, std::size_t bytes) {
  constexpr std::uintptr_t kHuge = std::uintptr_t(2) << 20;
  if (memory == nullptr)
    return;
  // The start rounds up and the end down, so memory outside the block is not advised: 5 MiB
  // starting at address 1 MiB gives 2 to 6 MiB.
  const auto begin = (reinterpret_cast<std::uintptr_t>(memory) + kHuge - 1) & ~(kHuge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(memory) + bytes) & ~(kHuge - 1);
  // Without a whole huge page inside the block, the unsigned difference could wrap.
  if (end > begin)
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

} // namespace vornaSys
