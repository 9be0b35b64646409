/*
 * Has Qt's XPM writer fill a buffer in memory, whose bytes become the returned string without a
 * file on disk.
 */
#include "widgets/pixmaptoxpm.h"

#include <QtCore/QBuffer>
#include <QtCore/QByteArray>
#include <QtGui/QPixmap>

namespace QVornaWidgets {

QString pixmapToXpmString(const QPixmap& pixmap) {
  if (pixmap.isNull())
    return {};
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  pixmap.save(&buffer, "XPM");
  return QString::fromLatin1(bytes);
}

} // namespace QVornaWidgets
