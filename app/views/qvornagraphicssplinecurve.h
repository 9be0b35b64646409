#pragma once
// The arithmetic of a spline edit, apart from the view: the control points that continue the
// signal's slopes into the edited stretch, and the values of the shaped cubic at the times of the
// stretch's samples. Scene y grows downwards; times are seconds from the start of the trace.

#include <QtCore/QPointF>

#include <armadillo>

#include <functional>
#include <vector>

namespace QVornaMainWindow {

struct SplineControlPoints {
  int q = 1; // control point distance from the ends (samples)
  int n = 2; // regression window length (samples)
  double slopeStart = 0.0;
  double slopeEnd = 0.0;
  QPointF first;  // (s, amplitude)
  QPointF second; // (s, amplitude)
};

// Least-squares slope (amplitude per s) of `count` samples of y from `from` (rate in Hz), the
// window cut to the samples y holds; 0 when fewer than two remain.
double stretchSlope(const arma::vec& y, double rate, int from, int count);

// Control points of the stretch first..last (samples of y at rate): slopes from up to n samples
// before the stretch and from n samples starting at its last sample, amplitudes kept inside
// [ampMin, ampMax].
SplineControlPoints splineControlPoints(const arma::vec& y, double rate, int first, int last,
                                        double ampMin, double ampMax);

// Scene coordinates to data: time(x) = (x - left) * secondsPerUnit + start;
// amp(y) = ampMin - (y - bottom) * amplitudePerUnit.
struct SplineSceneMap {
  double left = 0.0;
  double secondsPerUnit = 1.0;
  double start = 0.0;
  double bottom = 0.0;
  double ampMin = 0.0;
  double amplitudePerUnit = 1.0;
  double time(double x) const { return (x - left) * secondsPerUnit + start; }
  double amplitude(double y) const { return ampMin - (y - bottom) * amplitudePerUnit; }
};

enum class SplineSampling { Done, Loop, Cancelled };

// True when the cubic from p0 to p3 with control points c1, c2 never runs back in x.
bool splineRunsForward(const QPointF& p0, const QPointF& c1, const QPointF& c2, const QPointF& p3,
                       int steps = 1000);

// The values of the cubic at the times i / rate of the samples first..last (inclusive), solved
// on the curve to far below a sample period; progress(k) is asked before sample first + k and
// stops the run when it answers false. Loop: the curve runs back in x.
SplineSampling sampleSpline(const QPointF& p0, const QPointF& c1, const QPointF& c2,
                            const QPointF& p3, const SplineSceneMap& map, double rate, int first,
                            int last, std::vector<double>& values,
                            const std::function<bool(int)>& progress = {});

} // namespace QVornaMainWindow
