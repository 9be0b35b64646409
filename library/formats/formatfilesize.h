#pragma once
// The size of a recording file, against which the readers check every count, length and offset
// they read from it. Internal to the library.

#include "core/vornastring.h"
#include "formats/biosemirawfile.h"

#include <cstdint>

namespace vornaFileTypes {

// Bytes in the file at `path`; -1 when it cannot be opened or measured.
inline int64_t formatFileSize(const vornaIo::vornaString& path) {
  BiosemiRawFile f;
  if (!f.openRead(path))
    return -1;
  return f.size();
}

} // namespace vornaFileTypes
