#pragma once
// Image formats and file names of the viewer's snapshots (no GL, no widgets).

#include <QtCore/QString>

#include <functional>
#include <optional>

namespace QVorna3dHelpers {

struct SnapshotFormat {
  QString format;        // handed to the image writer
  QString extension;     // with its dot
  QString filter;        // the save dialog's entry
  bool fallback = false; // no writer for the asked format: written as JPEG
};

// The format of a combo text ("BMP", "PNG", ...) or of a save-dialog filter entry. Names without a
// writer here ("MNG", "EPS", "PS", "XFIG", the "all files" filter) fall back to JPEG.
SnapshotFormat snapshotFormat(const QString& comboTextOrFilter);
// The save dialog's filter entries, one a line.
QString snapshotFilterList();
// folder/base.n<extension> for the first n from start whose file does not exist yet.
QString automaticSnapshotPath(const QString& folder, const QString& baseName, int start,
                              const QString& extension,
                              const std::function<bool(const QString&)>& exists);
// path with the extension appended unless it already holds it (case-sensitive, anywhere).
QString snapshotPathWithExtension(const QString& path, const QString& extension);
// The format whose extension a typed file name ends with (in any case); none for other names.
std::optional<SnapshotFormat> snapshotFormatOfName(const QString& path);
// The extensions of the formats the save dialog offers, as ".bmp, .jpg, ...".
QString snapshotExtensionList();

} // namespace QVorna3dHelpers
