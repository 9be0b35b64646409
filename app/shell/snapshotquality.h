#pragma once
// The quality a snapshot's image writer is given. For a lossy format (JPEG) it is the study's
// quality; PNG is lossless, and the writer reads a quality as the inverse of its compression (100
// writes the pixels uncompressed: a one-colour view of 1010 x 603 became 1.8 MB), so a PNG
// snapshot takes the writer's default compression whatever quality the study names.

#include <QtCore/QByteArray>

namespace QVornaShell {

inline int snapshotWriterQuality(const QByteArray& format, int quality) {
  return format.compare("png", Qt::CaseInsensitive) == 0 ? -1 : quality;
}

} // namespace QVornaShell
