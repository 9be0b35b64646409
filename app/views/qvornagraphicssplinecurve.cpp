// Control points and sampling of the spline edit.
#include "views/qvornagraphicssplinecurve.h"

#include "matrix/ramps.h"
#include "stats/regression/regression.h"

#include <QtCore/QDebug>

#include <algorithm>
#include <cmath>

namespace QVornaMainWindow {

namespace {

// Bernstein weights: u = 0 yields p0 and u = 1 yields p3.
QPointF bezier(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3,
               double u) {
  const double v = 1.0 - u;
  return v * v * v * p0 + 3.0 * v * v * u * c1 + 3.0 * v * u * u * c2 + u * u * u * p3;
}

} // namespace

double stretchSlope(const arma::vec& y, double rate, int from, int count) {
  const int n = int(y.n_elem);
  const int a = std::max(from, 0);
  // A window hanging over an edge shrinks: from = -3 with count 5 leaves samples 0..1, still
  // enough for a slope.
  const int b = std::min(from + count - 1, n - 1);
  if (b - a + 1 < 2 || !(rate > 0.0))
    return 0.0;
  const double period = 1.0 / rate;
  arma::vec times = vornaMatrix::linspace(a * period, b * period, b - a + 1);
  arma::vec values = y.subvec(arma::uword(a), arma::uword(b));
  return vornaMath::LeastSqrRegression(times, values);
}

// first and last must be valid indices of y, as only the regression windows are cut to its length.
SplineControlPoints splineControlPoints(const arma::vec& y, double rate, int first, int last,
                                        double ampMin, double ampMax) {
  SplineControlPoints c;
  const int span = last - first;
  // Both are a quarter of the span, rounded down, with different floors: a span of 10 gives q = 2
  // and n = 2, a span of 3 gives q = 1 and n = 2.
  c.q = span > 3 ? span / 4 : 1;
  c.n = std::max(int(0.25 * span), 2);
  c.slopeStart = stretchSlope(y, rate, first - c.n, c.n);
  c.slopeEnd = stretchSlope(y, rate, last, c.n);
  qDebug() << "slopeStart: " << c.slopeStart << " slopeEnd: " << c.slopeEnd;
  const double period = 1.0 / rate;
  auto inRange = [&](double a) { return std::min(std::max(a, ampMin), ampMax); };
  c.first = QPointF((first + c.q + 1) * period,
                    inRange(y(arma::uword(first)) + c.slopeStart * c.q * period));
  c.second =
      QPointF((last - c.q) * period, inRange(y(arma::uword(last)) - c.slopeEnd * c.q * period));
  return c;
}

bool splineRunsForward(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3,
                       int steps) {
  double previous = p0.x();
  const double slack = 1e-9 * std::max(1.0, std::abs(p3.x() - p0.x()));
  for (int k = 1; k <= steps; ++k) {
    const double x = bezier(p0, c1, c2, p3, double(k) / steps).x();
    if (x < previous - slack)
      return false;
    // Comparing with the furthest x so far keeps backward steps smaller than the slack from adding
    // up unnoticed.
    previous = std::max(previous, x);
  }
  return true;
}

SplineSampling sampleSpline(const QPointF& p0, const QPointF& c1, const QPointF& c2,
                            const QPointF& p3, const SplineSceneMap& map, double rate, int first,
                            int last, std::vector<double>& values,
                            const std::function<bool(int)>& progress) {
  // A looping curve thus returns no values, while a cancelled run keeps those already computed.
  values.clear();
  // Finer than the stretch's samples, so no loop hides between two of them.
  if (!splineRunsForward(p0, c1, c2, p3, std::max(1000, 4 * (last - first + 1))))
    return SplineSampling::Loop;
  double u = 0.0;
  for (int i = first; i <= last; ++i) {
    if (progress && !progress(i - first))
      return SplineSampling::Cancelled;
    const double target = i / rate;
    // x(u) does not decrease, so the time is found by halving [u, 1]; each sample starts
    // where the one before it ended.
    double lo = u;
    double hi = 1.0;
    // The curve is already at or past this sample's time, as can happen at p0, so u stays put.
    if (map.time(bezier(p0, c1, c2, p3, lo).x()) >= target) {
      hi = lo;
    } else if (map.time(p3.x()) <= target) {
      // The curve ends at or before this time, so the sample takes p3's amplitude.
      lo = hi;
    } else {
      // The time at lo stays below the target and the time at hi at or beyond it; from a full
      // width of 1, 50 halvings get under 1e-15.
      for (int step = 0; step < 60 && hi - lo > 1e-15; ++step) {
        const double mid = 0.5 * (lo + hi);
        if (map.time(bezier(p0, c1, c2, p3, mid).x()) < target)
          lo = mid;
        else
          hi = mid;
      }
    }
    u = hi;
    values.push_back(map.amplitude(bezier(p0, c1, c2, p3, u).y()));
  }
  return SplineSampling::Done;
}

} // namespace QVornaMainWindow
