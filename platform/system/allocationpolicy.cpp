// The process-wide allocation policy for recording-sized blocks, through glibc's mallopt.
#include "system/allocationpolicy.h"

#include <malloc.h>

namespace vornaSys {

namespace {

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

} // namespace vornaSys
