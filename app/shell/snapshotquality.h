#pragma once
// The quality a snapshot's image writer is given. For a lossy format (JPEG) it is the study's
// quality; PNG is lossless, and the writer reads a quality as the inverse of its compression (100
// writes the pixels uncompressed: a one-colour view of 1010 x 603 became 1.8 MB), so a PNG
// snapshot takes the writer's default compression whatever quality the study names.

#include <QtCore/QByteArray>
#include <QtGui/QImage>

namespace QVornaShell {

inline int snapshotWriterQuality(const QByteArray& format, int quality) {
  return format.compare("png", Qt::CaseInsensitive) == 0 ? -1 : quality;
}

// Whether every pixel of a picture has one colour (a null picture too): such a snapshot shows no
// scene, and is refused rather than written.
inline bool snapshotOfOneColour(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  if (rgb.isNull())
    return true;
  const QRgb first = rgb.pixel(0, 0);
  for (int y = 0; y < rgb.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      if (row[x] != first)
        return false;
  }
  return true;
}

} // namespace QVornaShell
