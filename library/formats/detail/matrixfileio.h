#pragma once
// Small helpers shared by the readers and writers of the DRIMS matrix files: the narrow text of
// a path for messages, the empty-path test, the file size every count is checked against, and
// debug lines written piece by piece.

#include "core/vornastring.h"
#include "system/debugoutput.h"

#include <QtCore/QFileInfo>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace vornaFileTypes::matrixfile {

// Messages are narrow texts; a path held only in the wide half is shown through w2c.
inline std::string narrowOf(const vornaIo::vornaString& s) {
  return s.narrow.empty() ? s.w2c().narrow : s.narrow;
}

inline bool emptyPath(const vornaIo::vornaString& p) { return p.narrow.empty() && p.wide.empty(); }

// Bytes of the file at path; -1 when it does not exist.
inline int64_t fileSize(const vornaIo::vornaString& path) {
  const QFileInfo info(path.toQString());
  return info.exists() ? info.size() : -1;
}

inline void debugPieces(std::initializer_list<std::string> pieces) {
  for (const std::string& p : pieces)
    vornaSys::debugOutput(p);
}

} // namespace vornaFileTypes::matrixfile
