// The recursive transposed direct form II on eight lanes.
#include "dsp/filtering/detail/lanekernel.h"

namespace vornaMath::detail {

namespace {

// Cloned for AVX2, which the loader picks where the processor has it (one register per sample
// of four lanes); the default clone runs the same operations on two SSE halves.
__attribute__((target_clones("avx2", "default"))) void
iirLanes8Cloned(const double* a, const double* b, int order, bool reverse, double* z,
                const Lanes<2>& x, std::size_t n) {
  runDirect<false, 2>(a, b, order, reverse, z, x, n);
}

} // namespace

void iirLanes8(const double* a, const double* b, int order, bool reverse, double* z,
               double* const* lanes, std::size_t n) {
  iirLanes8Cloned(a, b, order, reverse, z, lanesOf<2>(lanes), n);
}

} // namespace vornaMath::detail
