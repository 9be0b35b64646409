#pragma once
// The library's unrecoverable-error path: the message pointer itself is thrown as a
// `const char*`, so callers pass string literals. Worker threads and slots catch `const char*`
// and report the text.

#include "vorna_export.h"

namespace vornaIo {

class VORNA_EXPORT vornaFatal {
public:
  // Throws `message`; never returns.
  explicit vornaFatal(const char* message);
};

[[noreturn]] VORNA_EXPORT void throwText(const char* message);

} // namespace vornaIo
