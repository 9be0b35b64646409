// Cascades of second-order sections on eight lanes, first sample to last.
#include "dsp/filtering/detail/lanekernel.h"

namespace vornaMath::detail {

namespace {

// Cloned for AVX2 as the direct-form kernels are.
__attribute__((target_clones("avx2", "default"))) void
sectionLanes8Cloned(const double* c, int sections, double* z, const Lanes<2>& x, std::size_t n,
                    const double* subtract, const double* add) {
  dispatchSections<false, 2>(FixedSections{}, c, sections, z, x, n, subtract, add);
}

} // namespace

void sectionLanes8(const double* c, int sections, double* z, double* const* lanes, std::size_t n,
                   const double* subtract, const double* add) {
  sectionLanes8Cloned(c, sections, z, lanesOf<2>(lanes), n, subtract, add);
}

} // namespace vornaMath::detail
