#pragma once
// For the screenshot tests: where a picture is written (the build's screenshot folder, which the
// including test target names in VORNA_SCREENSHOT_REL) and a rough look at what it shows.

#include <QtCore/QDir>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtGui/QImage>

#include "vornatest.h"

namespace vornaTest {

// Distinct colours and the number of dark (text) pixels of a picture.
struct PictureLook {
  qsizetype colours = 0;
  int dark = 0;
};

inline PictureLook pictureLook(const QImage& picture) {
  QSet<QRgb> colours;
  PictureLook result;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y);
      colours.insert(c & 0xFFFFFF);
      result.dark += qGray(c) < 80;
    }
  result.colours = colours.size();
  return result;
}

#ifdef VORNA_SCREENSHOT_REL
inline QString screenshotPath(const char* name) {
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  return vornaTest::buildPath(VORNA_SCREENSHOT_REL "/") + QLatin1String(name);
}
#endif

} // namespace vornaTest
