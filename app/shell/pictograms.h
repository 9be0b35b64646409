#pragma once
// The program's pictures. Every bundled image ":/Resource/<file>" has a vector drawing
// ":/Vector/<file without its extension>.svg" made from the same source (resources/make_icons.py):
// icons come from the drawing, so they stay sharp at every size, and from the desktop's icon theme
// where that has a standard icon for the same meaning, so the program fits the user's desktop.

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QIcon>
#include <QtGui/QPixmap>

namespace QVornaIcons {

// The icon of a bundled image, named ":/Resource/<file>" or "<file>" (any other path is loaded as
// it is). With a themeName (a freedesktop standard name such as "document-open") the theme's icon
// where the theme has one.
QIcon icon(const QString& image, const QString& themeName = QString());

// The drawing of a bundled image centred in a transparent pixmap of size (in device-independent
// pixels); an empty size means the bundled image's own size.
QPixmap pixmap(const QString& image, QSize size = QSize());

} // namespace QVornaIcons
