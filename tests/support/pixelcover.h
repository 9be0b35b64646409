#pragma once
// For comparing two drawings of the same curves that may differ by a pixel here and there.

#include <QtGui/QImage>

namespace vornaTest {

// Whether every non-white pixel of a has a non-white pixel of b within one pixel.
inline bool coveredWithinOnePixel(const QImage& a, const QImage& b) {
  const QRgb white = qRgb(255, 255, 255);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      if ((a.pixel(x, y) | 0xff000000u) == white)
        continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx)
          near = b.valid(x + dx, y + dy) && (b.pixel(x + dx, y + dy) | 0xff000000u) != white;
      if (!near)
        return false;
    }
  return true;
}

} // namespace vornaTest
