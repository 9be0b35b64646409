// The transposed direct form II on four or eight signals at once: the entries, which pick the
// kernel file for the form and lane count.
#include "dsp/filtering/detail/lanefilter.h"

#include "dsp/filtering/detail/lanekernel.h"

namespace vornaMath::detail {

void laneFilter(const double* a, const double* b, int order, bool fir, bool reverse, double* z,
                double* const* lanes, std::size_t n) {
  if (n == 0)
    return;
  if (fir)
    firLanes4(a, b, order, reverse, z, lanes, n);
  else
    iirLanes4(a, b, order, reverse, z, lanes, n);
}

void wideLaneFilter(const double* a, const double* b, int order, bool fir, bool reverse, double* z,
                    double* const* lanes, std::size_t n) {
  if (n == 0)
    return;
  if (fir)
    firLanes8(a, b, order, reverse, z, lanes, n);
  else
    iirLanes8(a, b, order, reverse, z, lanes, n);
}

void sectionLaneFilter(const double* c, int sections, bool reverse, double* z, double* const* lanes,
                       std::size_t n, const double* subtract, const double* add) {
  if (n == 0 || sections <= 0)
    return;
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

} // namespace vornaMath::detail
