// The recursive transposed direct form II on four lanes that lie side by side.
#include "dsp/filtering/detail/rowkernel.h"

namespace vornaMath::detail {

void iirRows4(const double* a, const double* b, int order, bool reverse, double* z, double* x,
              std::size_t stride, std::size_t n) {
  static const RowKernel kernel = pickRows4<false>();
  kernel(a, b, order, reverse, z, x, stride, n);
}

} // namespace vornaMath::detail
