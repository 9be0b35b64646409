// The study definition's constructors, default map and backup names.
#include "study/qvornadef.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace QVornaData {

QVariantMap defaultMarkerSegmentOperations() {
  return QVariantMap{{QStringLiteral("1"), QStringLiteral("subdivide 5")},
                     {QStringLiteral("2"), QStringLiteral("fill 0.5")},
                     {QStringLiteral("3"), QStringLiteral("fromoffset [-3 2]")},
                     {QStringLiteral("4"), QStringLiteral("drop")},
                     {QStringLiteral("5"), QStringLiteral("leave")},
                     {QStringLiteral("9"), QStringLiteral("subdivide 2")}};
}

QString defBackupPath(const QString& filePath, const QDateTime& when, int attempt) {
  const QFileInfo info(filePath);
  // ISO 8601 to the second (no milliseconds, no zone), with "-" for ":" as file names need.
  QString stamp =
      (when.timeSpec() == Qt::LocalTime ? when : when.toLocalTime()).toString(Qt::ISODate).left(19);
  stamp.replace(QLatin1Char(':'), QLatin1Char('-'));
  QString name = info.completeBaseName() + QStringLiteral("_backup_") + stamp;
  if (attempt > 1)
    name += QLatin1Char('_') + QString::number(attempt);
  return QDir(info.absolutePath()).filePath(name + QStringLiteral(".ini"));
}

QVornaDef::QVornaDef(const QString& path) : filePath(path) {}

} // namespace QVornaData
