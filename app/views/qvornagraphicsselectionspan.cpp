#include "views/qvornagraphicsselectionspan.h"

#include "data/datatrace.h"
#include "plot/qvornagraphicsaxessettings.h"

#include <cmath>
#include <optional>

namespace QVornaMainWindow {

namespace {

// trunc(x) as a 32-bit index; nothing when x is not finite or does not fit.
std::optional<int> truncatedIndex(double x) {
  if (!std::isfinite(x))
    return std::nullopt;
  const double t = std::trunc(x);
  if (t < -2147483648.0 || t > 2147483647.0)
    return std::nullopt;
  return int(t);
}

// The first point whose time is strictly after t, -1 when none is.
int firstAfter(const arma::vec& times, double t) {
  for (arma::uword i = 0; i < times.n_elem; ++i)
    if (times(i) > t)
      return int(i);
  return -1;
}

} // namespace

std::vector<int32_t> SelectionSpan::outOfBandIndices(const arma::vec& values) const {
  std::vector<int32_t> out;
  for (int i = std::max(first, 0); i <= last && arma::uword(i) < values.n_elem; ++i)
    if (outOfBand(values(arma::uword(i))))
      out.push_back(i);
  return out;
}

std::vector<int32_t> SelectionSpan::indices() const {
  std::vector<int32_t> out;
  out.reserve(size_t(count()));
  for (int i = first; i <= last; ++i)
    out.push_back(i);
  return out;
}

SelectionSpan selectionSpan(const QRectF& sceneSelection,
                            const QVornaPlot::QVornaGraphicsAxesSettings& settings,
                            const QVornaPlot::QVornaGraphicsScales& scales,
                            const vornaData::vornaDataTrace& trace, SelectionClip clip) {
  SelectionSpan s;
  const QRectF plot = settings.plotRect;
  QRectF r = sceneSelection;
  if (clip == SelectionClip::Horizontal) {
    if (r.left() < plot.x()) {
      r.setWidth(r.width() - (plot.x() - r.left()));
      r.moveLeft(plot.x());
    }
    if (r.left() + r.width() > plot.x() + plot.width())
      r.setWidth(plot.x() + plot.width() - r.left());
    s.valid = true;
  } else {
    r = r.normalized().intersected(plot);
    s.valid = r.width() > 0.0 && r.height() > 0.0;
  }
  s.rect = r;

  // Scene x to time, and scene y to amplitude from the plot's top and bottom edges (scene y
  // grows downward).
  const double perUnit = scales.timePerUnit;
  s.tStart = (r.left() - plot.x()) * perUnit + scales.tMin;
  s.tEnd = (r.left() + r.width() - plot.x()) * perUnit + scales.tMin;
  const double a = settings.amplitudePerUnit;
  s.vTop = settings.yMax - (r.top() - plot.y()) * a;
  s.vBottom = settings.yMin - (r.top() + r.height() - (plot.y() + plot.height())) * a;

  s.sampled = trace.Equidistant;
  if (s.sampled) {
    const std::optional<int> i0 = truncatedIndex(s.tStart * trace.SampleRate);
    const std::optional<int> i1 = truncatedIndex(s.tEnd * trace.SampleRate);
    if (!i0 || !i1) {
      // Neither within the samples nor empty: every sample edit refuses it.
      s.first = 0;
      s.last = 0;
      return s;
    }
    s.first = *i0;
    s.last = *i1;
    s.withinSamples = s.first >= 0 && s.last < int(trace.Data.n_elem);
    return s;
  }

  s.afterStart = firstAfter(trace.Time, s.tStart);
  s.afterEnd = firstAfter(trace.Time, s.tEnd);
  if (s.afterStart < 0)
    return s; // nothing after the window's start: empty
  s.first = s.afterStart;
  s.last = s.afterEnd >= 0 ? s.afterEnd - 1 : int(trace.Time.n_elem) - 1;
  return s;
}

} // namespace QVornaMainWindow
