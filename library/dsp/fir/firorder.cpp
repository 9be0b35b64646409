// The least-squares design's order check and the Kaiser-window order estimate.
#include "dsp/fir/firorder.h"

#include "fdm/fdm.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vornaMath {

int FirChk(vornaIo::vornaString* msg, int N, double fEnd, Vector_d A, int) {
  msg->narrow.clear();
  if (N < 1) {
    msg->narrow = "Filter order must be a real, positive integer.";
    return N;
  }
  // A symmetric filter of even length (odd order) has a zero at Nyquist.
  if (A(A.n_elem - 1) == 0.0)
    return N;
  if (fEnd == 1.0 && N % 2 != 0)
    return N + 1;
  return N;
}

int FirOrder(Vector_d* beta, int* first, int* second, double fs, Vector_d e1, Vector_d e2,
             double rp, double rs, int kind, vornaIo::vornaString window) {
  if (kind != 1 || window.narrow != "kaiser")
    return 0;
  const double lower = e1(0);
  const double upper = e2(0);
  const double deltaS = fdm_pow(10.0, -rs / 20.0);
  const double ripple = fdm_pow(10.0, rp / 20.0);
  const double deltaP = (ripple - 1.0) / (ripple + 1.0);
  // Extremes skip NaN, as the toolkit's min does.
  const double dbP = 20.0 * std::log10(deltaP);
  const double dbS = 20.0 * std::log10(deltaS);
  double lowest = std::numeric_limits<double>::max();
  if (!std::isnan(dbP))
    lowest = std::min(lowest, dbP);
  if (!std::isnan(dbS))
    lowest = std::min(lowest, dbS);
  const double atten = -lowest;
  double b = 0.0;
  if (atten > 50.0)
    b = 0.1102 * (atten - 8.7);
  else if (atten >= 21.0)
    b = 0.5842 * std::pow(atten - 21.0, 0.4) + 0.07886 * (atten - 21.0);
  const double twoPi = 6.283185307179586;
  const double order = std::ceil((atten - 8.0) / (2.285 * twoPi * (upper - lower) / fs));
  *beta = Vector_d{b};
  *first = 2000;
  *second = 500;
  // A zero transition width (or one so narrow that the order leaves the int range) has no order
  // to give: 0 then, never an undefined conversion.
  if (!std::isfinite(order) || order > std::numeric_limits<int>::max() ||
      order < std::numeric_limits<int>::min())
    return 0;
  return static_cast<int>(order);
}

} // namespace vornaMath
