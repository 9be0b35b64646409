// Eye-channel panels of the projected arrangement moved clear of the scalp's panels.
#include "views/projectedpanels.h"

#include <cmath>

namespace QVornaMainWindow {

namespace {
constexpr double kFrame = 1.17;   // the outer frame around a panel
constexpr double kNameBand = 0.3; // the name above the frame, in panel heights
constexpr double kStep = 0.0025;  // outward step, in canvas widths
constexpr int kMaxSteps = 400;    // at most one canvas width
constexpr int kDirections = 32;
} // namespace

QRectF projectedPanelBox(const QPointF& centre, const QSizeF& panel) {
  const double w = panel.width() * kFrame;
  const double h = panel.height() * kFrame;
  // Upward is +y in these units; the name band sits on top.
  return QRectF(centre.x() - w / 2.0, centre.y() - h / 2.0, w, h + panel.height() * kNameBand);
}

void separateOffHeadPanels(QList<QPointF>& centres, const std::vector<bool>& offHead,
                           const QSizeF& panel) {
  const qsizetype n = centres.size();
  const auto flagged = [&](qsizetype i) {
    return size_t(i) < offHead.size() && offHead[size_t(i)];
  };
  // The boxes placed so far: every channel that is not flagged, then the flagged ones in turn.
  std::vector<bool> placed(size_t(n), false);
  for (qsizetype i = 0; i < n; ++i)
    placed[size_t(i)] = !flagged(i);
  const QRectF canvas(-0.5, -0.5, 1.0, 1.0);
  const auto freeAt = [&](qsizetype i, const QPointF& c) {
    const QRectF box = projectedPanelBox(c, panel);
    if (!canvas.contains(box))
      return false;
    for (qsizetype j = 0; j < n; ++j)
      if (j != i && placed[size_t(j)] && box.intersects(projectedPanelBox(centres[j], panel)))
        return false;
    return true;
  };
  for (qsizetype i = 0; i < n; ++i) {
    if (!flagged(i))
      continue;
    const QPointF start = centres[i];
    const double r = std::hypot(start.x(), start.y());
    const double outward = r > 1e-9 ? std::atan2(start.y(), start.x()) : -M_PI / 2.0;
    // The nearest free place, rings of growing distance; on each ring outward first, then
    // turning away from it to either side.
    bool found = freeAt(i, start);
    for (int ring = 1; ring <= kMaxSteps && !found; ++ring)
      for (int k = 0; k < kDirections && !found; ++k) {
        const int turn = (k + 1) / 2 * (k % 2 == 1 ? 1 : -1);
        const double a = outward + 2.0 * M_PI * turn / kDirections;
        const QPointF c = start + QPointF(std::cos(a), std::sin(a)) * (ring * kStep);
        if (freeAt(i, c)) {
          centres[i] = c;
          found = true;
        }
      }
    placed[size_t(i)] = true;
  }
}

} // namespace QVornaMainWindow
