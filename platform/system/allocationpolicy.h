#pragma once
// How the process's allocator treats recording-sized blocks. By default glibc hands every block
// above 128 KiB back to the system when it is freed, so each channel-sized working vector
// (4.8 MB for 600 s at 1 kHz) is faulted in page by page again on the next channel; that costs
// more than filtering it. The program, the benchmarks and the test runner choose the policy at
// start; the library never changes the policy of a process it is loaded into.

#include <cstddef>

#define VORNASYS_EXPORT __attribute__((visibility("default")))

namespace vornaSys {

// Keeps freed blocks of up to 32 MiB (glibc's ceiling for the mmap threshold) in the heap for
// reuse, and returns heap memory to the system only once more than 1 GiB of it is free.
// Measured on 64 channels x 600 s through FBFilterM: 0.70 s with glibc's defaults, 0.32 s with
// this policy; transparent huge pages for the heap (glibc's hugetlb tunable) added only 5 % on
// top and cannot be switched on from inside the process, so they are left to the system.
VORNASYS_EXPORT void useRecordingAllocationPolicy();

// glibc's default thresholds again, and free heap memory returned (benchmarks compare both).
VORNASYS_EXPORT void useDefaultAllocationPolicy();

// Gives the heap's free memory back to the system, every thread's heap included. A step that ran
// on many worker threads leaves each thread's freed blocks in its own heap, where the policy
// above keeps them: on 15 threads that was about 100 MB held after the step for nothing.
VORNASYS_EXPORT void returnFreeMemory();

// Asks for transparent huge pages behind the whole 2 MiB pages of a block, before its first
// touch: a block of many megabytes otherwise costs a page fault per 4 KiB, which on a freshly
// allocated result costs more than computing it. Only advice: the system may decline it.
VORNASYS_EXPORT void preferHugePages(void* memory, std::size_t bytes);

} // namespace vornaSys
