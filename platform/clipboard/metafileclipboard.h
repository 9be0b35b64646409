#pragma once
// Puts an enhanced metafile on the system clipboard, in place of the Windows helper program that
// did it there: the file's bytes under the EMF mime types, with a raster picture beside them for
// programs that take no metafiles.

#include <QtCore/QString>
#include <QtGui/QImage>

namespace vornaClipboard {

// The mime types the metafile is offered under.
inline const char* const kEmfMimeTypes[] = {"image/emf", "image/x-emf"};

// Reads the EMF file at emfPath and puts it on the clipboard under both mime types, with
// preview as its PNG picture (left out when null). True only when the clipboard holds the
// metafile afterwards; otherwise false with the reason in *error (when error is not null).
bool copyMetafileToClipboard(const QString& emfPath, const QImage& preview, QString* error);

} // namespace vornaClipboard
