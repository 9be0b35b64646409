// The recursive transposed direct form II on four lanes.
#include "dsp/filtering/detail/lanekernel.h"

namespace vornaMath::detail {

namespace {

// Cloned for AVX2, which the loader picks where the processor has it (one register per sample
// of four lanes); the default clone runs the same operations on two SSE halves.
__attribute__((target_clones("avx2", "default"))) void
iirLanes4Cloned(const double* a, const double* b, int order, bool reverse, double* z,
                const Lanes<1>& x, std::size_t n) {
  runDirect<false, 1>(a, b, order, reverse, z, x, n);
}

} // namespace

void iirLanes4(const double* a, const double* b, int order, bool reverse, double* z,
               double* const* lanes, std::size_t n) {
  iirLanes4Cloned(a, b, order, reverse, z, lanesOf<1>(lanes), n);
}

} // namespace vornaMath::detail
