/*
 * Maps a data format's number to the extension of its recordings, dot included and in lower case;
 * it keeps no state, and a number without a case gives an empty text.
 */
#include "shell/dataextensions.h"

#include "shell/names.h"

namespace QVorna {

QString dataFileExtension(int format) {
  switch (format) {
  case EGI:
    return QStringLiteral(".raw");
  case ACQ:
    return QStringLiteral(".acq");
  case VIV:
    return QStringLiteral(".viv");
  case BDF:
    return QStringLiteral(".bdf");
  case CNT:
    return QStringLiteral(".cnt");
  case TXT:
    return QStringLiteral(".txt");
  case VPD:
    return QStringLiteral(".vpd");
  case GTEC:
    return QStringLiteral(".hdf5");
  default:
    return {};
  }
}

} // namespace QVorna
