// The transposed direct form II on four or eight signals at once: the entries, which pick the
// kernel file for the form and lane count.
#include "dsp/filtering/detail/lanefilter.h"

#include "dsp/filtering/detail/lanekernel.h"
#include "dsp/filtering/detail/rowkernel.h"

namespace vornaMath::detail {

// Each entry returns at once when there are no samples, then picks a kernel by form or direction
// and passes its arguments on unchanged. The kernels update both the signals and the state z in
// place, so a later call given the same z continues where the last one stopped. The entries check
// neither pointers nor sizes: z must match the lane count of the entry called.
void laneFilter(const double* a, const double* b, int order, bool fir, bool reverse, double* z,
                double* const* lanes, std::size_t n) {
  if (n == 0)
    return;
  if (fir)
    firLanes4(a, b, order, reverse, z, lanes, n);
  else
    iirLanes4(a, b, order, reverse, z, lanes, n);
}

// The state stride is eight here: at order 2, z holds 16 values and state 1 of lane 3 is z[1 * 8 +
// 3] = z[11].
void wideLaneFilter(const double* a, const double* b, int order, bool fir, bool reverse, double* z,
                    double* const* lanes, std::size_t n) {
  if (n == 0)
    return;
  if (fir)
    firLanes8(a, b, order, reverse, z, lanes, n);
  else
    iirLanes8(a, b, order, reverse, z, lanes, n);
}

void rowLaneFilter(const double* a, const double* b, int order, bool fir, bool reverse, double* z,
                   double* x, std::size_t stride, std::size_t n) {
  if (n == 0)
    return;
  if (fir)
    firRows4(a, b, order, reverse, z, x, stride, n);
  else
    iirRows4(a, b, order, reverse, z, x, stride, n);
}

// With a stride of 100, sample 2 of lane 3 is x[203].
void wideRowLaneFilter(const double* a, const double* b, int order, bool fir, bool reverse,
                       double* z, double* x, std::size_t stride, std::size_t n) {
  if (n == 0)
    return;
  if (fir)
    firRows16(a, b, order, reverse, z, x, stride, n);
  else
    iirRows16(a, b, order, reverse, z, x, stride, n);
}

void sectionLaneFilter(const double* c, int sections, bool reverse, double* z, double* const* lanes,
                       std::size_t n, const double* subtract, const double* add) {
  // Zero sections also skip subtract and add, so the signals stay exactly as they were.
  if (n == 0 || sections <= 0)
    return;
  // Direction picks the function here because each direction of the cascade has its own kernel.
  if (reverse)
    reverseSectionLanes4(c, sections, z, lanes, n, subtract, add);
  else
    sectionLanes4(c, sections, z, lanes, n, subtract, add);
}

void wideSectionLaneFilter(const double* c, int sections, bool reverse, double* z,
                           double* const* lanes, std::size_t n, const double* subtract,
                           const double* add) {
  if (n == 0 || sections <= 0)
    return;
  if (reverse)
    reverseSectionLanes8(c, sections, z, lanes, n, subtract, add);
  else
    sectionLanes8(c, sections, z, lanes, n, subtract, add);
}

void singleSectionFilter(const double* c, int sections, bool reverse, double* z, const double* x,
                         double* y, std::size_t n, const double* subtract, const double* add) {
  // On this early return y is not written, so a separate y does not receive a copy of x.
  if (n == 0 || sections <= 0)
    return;
  sectionLanes1(c, sections, reverse, z, x, y, n, subtract, add);
}

} // namespace vornaMath::detail
