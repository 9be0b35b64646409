#pragma once
// The library's unrecoverable-error path: the message pointer itself is thrown as a
// `const char*`, so callers pass string literals. Worker threads and slots catch `const char*`
// and report the text.

#include "vorna_export.h"

#include <string>

namespace vornaIo {

class VORNA_EXPORT vornaFatal {
public:
  // Throws `message`; never returns.
  explicit vornaFatal(const char* message);
};

[[noreturn]] VORNA_EXPORT void throwText(const char* message);

// The same for a text made at run time (a refusal that names a value): the pointer thrown is to
// this thread's copy, which stays until the thread's next such throw, after every catch has read
// it.
[[noreturn]] VORNA_EXPORT void throwText(const std::string& message);

} // namespace vornaIo
