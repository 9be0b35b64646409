// Path of a recording's MAT result file inside the study folder.
#include "analysis/resultfilepath.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace QVornaDataProcessing {

QString safePathComponent(const QString& name) {
  QString out = name;
  out.replace(QLatin1Char('/'), QLatin1Char('_'));
  out.replace(QLatin1Char('\\'), QLatin1Char('_'));
  out.remove(QChar(0));
  // Runs after separators are replaced and null characters removed, so a point behind a leading
  // null counts as leading too: "../x" becomes ".._x", then "___x". Points further in stay.
  for (qsizetype i = 0; i < out.size() && out.at(i) == QLatin1Char('.'); ++i)
    out[i] = QLatin1Char('_');
  return out.isEmpty() ? QStringLiteral("_") : out;
}

QString resultMatPath(const QString& studyFolder, const QString& table, const QString& channel,
                      int subject, int session) {
  // Cleaning drops a final separator, behind which fileName() would find an empty study name.
  const QString folder = QDir::cleanPath(studyFolder);
  const QString study = QFileInfo(folder).fileName();
  // Three digits is a minimum width: subject 1234 makes the name one character longer.
  const QString name = study +
                       QStringLiteral("%1%2")
                           .arg(subject, 3, 10, QLatin1Char('0'))
                           .arg(session, 3, 10, QLatin1Char('0')) +
                       QStringLiteral("00.mat");
  return QDir::cleanPath(folder + QLatin1Char('/') + table + QLatin1Char('/') +
                         safePathComponent(channel) + QLatin1Char('/') + name);
}

} // namespace QVornaDataProcessing
