#pragma once
// The study's file naming rule: a recording's file name (the last path component) holds the
// subject number in its characters 3 to 5 and the session number in 6 and 7, counted from 0
// (ABC00712.acq: subject 7, session 12). The files made from a recording keep its name with
// further suffixes (ABC00712.at1.ar), so they name their subject the same way.

#include <QtCore/QString>

namespace QVornaNaming {

// A decimal number with blanks around it, as a C conversion takes it; a negative number is none
// of the naming ("physio-4.1.0" does not hold session -4).
inline bool namingDecimal(const QString& text, int* value) {
  bool ok = false;
  *value = text.toInt(&ok, 10);
  return ok && *value >= 0;
}

// Subject and session of a file name; false unless both are decimal numbers (then the one that
// is none reads as 0).
inline bool namingNumbers(const QString& fileName, int* subject, int* session) {
  const bool s = namingDecimal(fileName.mid(3, 3), subject);
  const bool n = namingDecimal(fileName.mid(6, 2), session);
  if (!s)
    *subject = 0;
  if (!n)
    *session = 0;
  return s && n;
}

} // namespace QVornaNaming
