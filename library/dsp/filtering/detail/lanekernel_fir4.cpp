// The transposed direct form II without a terms (FIR) on four lanes.
#include "dsp/filtering/detail/lanekernel.h"

namespace vornaMath::detail {

namespace {

// Cloned for AVX2, which the loader picks where the processor has it (one register per sample
// of four lanes); the default clone runs the same operations on two SSE halves.
__attribute__((target_clones("avx2", "default"))) void
firLanes4Cloned(const double* a, const double* b, int order, bool reverse, double* z,
                const Lanes<1>& x, std::size_t n) {
  runDirect<true, 1>(a, b, order, reverse, z, x, n);
}

} // namespace

void firLanes4(const double* a, const double* b, int order, bool reverse, double* z,
               double* const* lanes, std::size_t n) {
  firLanes4Cloned(a, b, order, reverse, z, lanesOf<1>(lanes), n);
}

} // namespace vornaMath::detail
