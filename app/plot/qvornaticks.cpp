// The 1-2-5 tick rule. Every non-finite intermediate is carried on rather than caught: a range
// that is zero, negative or NaN ends in NaN tick values, which no axes draws.
#include "plot/qvornaticks.h"

#include "fdm/fdm.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace QVornaPlot {

namespace {

// Quotients beyond 2^52 are already whole; rounding them (or infinities and NaN) changes nothing
// useful, so they pass unrounded.
double roundedQuotient(double q, bool up) {
  if (!std::isfinite(q) || std::fabs(q) >= 4503599627370496.0)
    return q;
  return up ? std::ceil(q) : std::floor(q);
}

} // namespace

QVornaTicks computeTicks(double lo, double hi) {
  QVornaTicks ticks;
  const double quarter = (hi - lo) * 0.25;
  double exponent = std::log10(quarter);
  if (std::isfinite(exponent))
    exponent = std::floor(exponent);
  const double power = fdm_pow(10.0, exponent);
  if (quarter > 5.0 * power)
    ticks.step = 5.0 * power;
  else if (quarter > 2.0 * power)
    ticks.step = 2.0 * power;
  else
    ticks.step = power;
  const double upper = roundedQuotient(hi / ticks.step, true);
  const double lower = roundedQuotient(lo / ticks.step, false);
  const double intervals = upper - lower;
  ticks.count = 4;
  if (std::isfinite(intervals) && intervals < double(INT_MAX) + 1.0 &&
      intervals > double(INT_MIN) - 1.0)
    ticks.count = std::max(4, static_cast<int>(intervals));
  ticks.first = lower * ticks.step;
  ticks.last = upper * ticks.step;
  ticks.offset = lo - ticks.first;
  ticks.span = ticks.last - ticks.first;
  return ticks;
}

} // namespace QVornaPlot
