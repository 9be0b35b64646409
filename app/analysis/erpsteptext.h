#pragma once
// Pieces the ERP/ERF steps share: the red error lines of their logs and the value width of an
// EGI raw file.

#include <QtCore/QString>

#include <cstdint>

namespace QVornaDataProcessing::erpStep {

// An error line of the log, ending with a break, and the last line of a step's text.
inline QString redLine(const QString& text) {
  return QStringLiteral("<span style=\"color:#ff0000\">## ") + text + QStringLiteral("<br></span>");
}
inline QString redEnd(const QString& text) {
  return QStringLiteral("<span style=\"color:#ff0000\">## ") + text + QStringLiteral("</span>");
}

// Bytes per stored value of an EGI raw file by its header version; 0 for unknown types.
inline qint64 egiValueWidth(int32_t version) {
  if (version == -1)
    return 4;
  if ((version & 1) != 0)
    return 0;
  switch (version & 6) {
  case 2:
    return 2;
  case 4:
    return 4;
  case 6:
    return 8;
  default:
    return 0;
  }
}

} // namespace QVornaDataProcessing::erpStep
