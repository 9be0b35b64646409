// The EGI session header record's own operation: re-reading it from its file.

#include "formats/egisheader.h"

#include "formats/egissessionfile.h"

namespace vornaFileTypes {

void vornaEgisHeader::read(vornaIo::vornaString path) {
  bool error = false;
  vornaIo::vornaString message;
  *this = ReadEgisHeader(&error, &message, path);
}

} // namespace vornaFileTypes
