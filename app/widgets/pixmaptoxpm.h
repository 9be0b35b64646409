#pragma once
// A pixmap as XPM text, for settings that keep small pictures (the study configuration's colour
// swatches) in an INI file.

#include <QtCore/QString>

class QPixmap;

namespace QVornaWidgets {

// The XPM image of `pixmap` as Latin-1 text; an empty text for a null pixmap.
QString pixmapToXpmString(const QPixmap& pixmap);

} // namespace QVornaWidgets
