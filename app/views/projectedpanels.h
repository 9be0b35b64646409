#pragma once
// Panels of the projected arrangement that stand off the head: eye channels sit on the face,
// just beyond the frontal electrodes, where their panels and names would cover those of the
// scalp. Each is moved to the nearest place where its box is clear of every other panel and
// within the canvas, outward first.

#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QRectF>
#include <QtCore/QSizeF>

#include <vector>

namespace QVornaMainWindow {

// The box a panel takes in the arrangement's units (centre in -0.5 .. 0.5, panel size as a
// fraction of the canvas): its outer frame and, above it, the band of its name.
QRectF projectedPanelBox(const QPointF& centre, const QSizeF& panel);

// Moves each flagged channel (in list order) to the nearest free place, searched in rings of
// small steps, outward first (down for one at the very centre); a channel that finds none
// within a canvas width stays. The other channels stay where they are. Channels past the end
// of offHead are not flagged.
void separateOffHeadPanels(QList<QPointF>& centres, const std::vector<bool>& offHead,
                           const QSizeF& panel);

} // namespace QVornaMainWindow
