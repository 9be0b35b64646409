#pragma once
// What a rubber-band selection over one signal's plot covers: the time window, the amplitude band,
// and the samples (a sampled signal) or points (a series with its own times) inside the window.
// One rule for every edit of a selection (exclude, connect, smooth, spline), computed without the
// view from the selection in scene coordinates, the axes' records and the trace.

#include <QtCore/QRectF>

#include <armadillo>

#include <cstdint>
#include <vector>

namespace vornaData {
class vornaDataTrace;
}
namespace QVornaPlot {
class QVornaGraphicsAxesSettings;
class QVornaGraphicsScales;
} // namespace QVornaPlot

namespace QVornaMainWindow {

// How the selection is fitted to the plot area before it is read.
enum class SelectionClip {
  // Only the horizontal extent is cut to the plot; the height and size are not tested
  // (exclusion keeps a band that reaches past the plot's edges).
  Horizontal,
  // Normalised and intersected with the plot; a selection without width or height is void.
  Intersect
};

struct SelectionSpan {
  QRectF rect;          // the fitted selection, scene coordinates
  bool valid = false;   // Intersect: the fitted selection has width and height
  double tStart = 0.0;  // time window, s
  double tEnd = 0.0;    // s
  double vTop = 0.0;    // amplitude band, the trace's unit
  double vBottom = 0.0; // (vBottom <= vTop for a normalised selection)
  bool sampled = false;
  // Sampled trace: the stretch first..last of sample indices (trunc(t x rate)), inclusive;
  // empty when last < first. withinSamples: both ends exist (first >= 0, last below the sample
  // count), which every edit of samples requires. A stretch whose indices do not fit 32 bits
  // is neither within nor empty.
  // Series: the points first..last whose time lies in (tStart, tEnd]; empty when last < first.
  int first = 0;
  int last = -1;
  bool withinSamples = false;
  // Series: the index of the first point after tStart and of the first point after tEnd, -1
  // where no point follows (connecting widens the range by these neighbours).
  int afterStart = -1;
  int afterEnd = -1;

  bool empty() const { return last < first; }
  int count() const { return empty() ? 0 : last - first + 1; }
  // A value outside the band: above vTop or below vBottom; NaN never is.
  bool outOfBand(double value) const { return value > vTop || value < vBottom; }
  // The out-of-band points of first..last of `values`, ascending (indices past the column are
  // skipped).
  std::vector<int32_t> outOfBandIndices(const arma::vec& values) const;
  // first..last as indices, ascending.
  std::vector<int32_t> indices() const;
};

// The span of `sceneSelection` (the rubber band's corners mapped to the scene) over the plot of
// `settings` with the shared time window of `scales`, for `trace`.
SelectionSpan selectionSpan(const QRectF& sceneSelection,
                            const QVornaPlot::QVornaGraphicsAxesSettings& settings,
                            const QVornaPlot::QVornaGraphicsScales& scales,
                            const vornaData::vornaDataTrace& trace, SelectionClip clip);

} // namespace QVornaMainWindow
