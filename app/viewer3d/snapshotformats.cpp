// Snapshot formats and names.
#include "viewer3d/snapshotformats.h"

#include <QtCore/QFileInfo>
#include <QtCore/QStringList>

namespace QVorna3dHelpers {

namespace {

// Answers questions about snapshot formats from one table and builds the file names.
// snapshotFormat always yields a format, falling back to JPEG, while snapshotFormatOfName returns
// nothing for an unknown ending, so a caller can tell the two apart. The dialog's filter and
// extension lists follow the table's order. The two path functions do not read the table; they
// take the extension from the caller.
struct FormatRow {
  const char* name;
  const char* extension;
  const char* filter;
};

// The filters after the first carry two blanks before the parenthesis, as the dialog shows them.
constexpr FormatRow kFormats[] = {
    {"BMP", ".bmp", "Windows Bitmap (*.bmp)"},
    {"JPG", ".jpg", "Joint Photographic Experts Group  (*.jpg)"},
    {"PNG", ".png", "Portable Network Graphics  (*.png)"},
    {"PBM", ".pbm", "Portable Bitmap  (*.pbm)"},
    {"PGM", ".pgm", "Portable Graymap  (*.pgm)"},
    {"PPM", ".ppm", "Portable Pixmap  (*.ppm)"},
    {"XBM", ".xbm", "X11 Bitmap  (*.xbm)"},
    {"XPM", ".xpm", "X11 Pixmap  (*.xpm)"},
};
constexpr const char* kAllFiles = "all files (*.*)";

} // namespace

SnapshotFormat snapshotFormat(const QString& comboTextOrFilter) {
  // Matches whole strings with their case, so "png" is not found and falls back.
  for (const FormatRow& row : kFormats)
    if (comboTextOrFilter == QLatin1String(row.name) ||
        comboTextOrFilter == QLatin1String(row.filter))
      return {QLatin1String(row.name), QLatin1String(row.extension), QLatin1String(row.filter),
              false};
  return {QStringLiteral("JPG"), QStringLiteral(".jpg"), QLatin1String(kAllFiles), true};
}

QString snapshotFilterList() {
  QStringList filters;
  for (const FormatRow& row : kFormats)
    filters << QLatin1String(row.filter);
  filters << QLatin1String(kAllFiles);
  return filters.join(QLatin1Char('\n'));
}

QString automaticSnapshotPath(const QString& folder, const QString& baseName, int start,
                              const QString& extension,
                              const std::function<bool(const QString&)>& exists) {
  QString prefix = folder;
  // An empty folder gets no slash, which would otherwise turn a relative name into one at the
  // root.
  if (!prefix.isEmpty() && !prefix.endsWith(QLatin1Char('/')) &&
      !prefix.endsWith(QLatin1Char('\\')))
    prefix += QLatin1Char('/');
  prefix += baseName + QLatin1Char('.');
  int n = start;
  QString path = prefix + QString::number(n) + extension;
  // With start 3, an existing head.3.jpg leads to head.4.jpg. The loop ends only when exists
  // returns false, and the file is not created here.
  while (exists(path))
    path = prefix + QString::number(++n) + extension;
  return path;
}

QString snapshotPathWithExtension(const QString& path, const QString& extension) {
  // "a.JPG" with ".jpg" becomes "a.JPG.jpg".
  return path.contains(extension, Qt::CaseSensitive) ? path : path + extension;
}

std::optional<SnapshotFormat> snapshotFormatOfName(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.isEmpty())
    return std::nullopt;
  for (const FormatRow& row : kFormats)
    if (suffix.compare(QLatin1String(row.extension + 1), Qt::CaseInsensitive) == 0)
      return SnapshotFormat{QLatin1String(row.name), QLatin1String(row.extension),
                            QLatin1String(row.filter), false};
  return std::nullopt;
}

QString snapshotExtensionList() {
  QStringList extensions;
  for (const FormatRow& row : kFormats)
    extensions << QLatin1String(row.extension);
  return extensions.join(QStringLiteral(", "));
}

} // namespace QVorna3dHelpers
