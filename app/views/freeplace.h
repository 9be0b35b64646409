#pragma once
// Where a box laid over a picture covers nothing drawn: the picture's taken rectangles on a grid
// of a few pixels, searched from the bottom left corner (rows from the bottom up, each from the
// left), so a box keeps the corner it had wherever that is free.

#include <QtCore/QList>
#include <QtCore/QRect>
#include <QtCore/QRectF>
#include <QtCore/QSize>

#include <optional>

namespace QVornaMainWindow {

// The top left corner for a box of `box` pixels inside `area` (pixels from 0, 0), at least
// `margin` pixels from the area's edges and from every taken rectangle; none where no place is
// free.
std::optional<QPoint> freePlace(const QSize& area, const QList<QRectF>& taken, const QSize& box,
                                int margin);

} // namespace QVornaMainWindow
