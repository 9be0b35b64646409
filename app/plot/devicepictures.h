#pragma once
// The pictures a view paints ahead of its paint events are made in the screen's own pixels: a
// picture of the widget's logical size is scaled up on a high-density screen and blurred.

#include <QtCore/QSize>

#include <cmath>

namespace QVornaPlot {

// The device pixels of a picture covering `logical` widget pixels at `ratio` device pixels per
// logical one (rounded to the nearest, halves away from zero, as the window system sizes its
// back store).
inline QSize pictureSize(const QSize& logical, double ratio) {
  if (!(ratio > 0.0) || !std::isfinite(ratio))
    ratio = 1.0;
  return QSize(static_cast<int>(std::lround(logical.width() * ratio)),
               static_cast<int>(std::lround(logical.height() * ratio)));
}

} // namespace QVornaPlot
