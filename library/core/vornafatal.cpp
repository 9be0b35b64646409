// The unrecoverable-error path: throws the message pointer as const char*.
#include "core/vornafatal.h"

namespace vornaIo {

vornaFatal::vornaFatal(const char* message) { throw message; }

void throwText(const char* message) { throw message; }

void throwText(const std::string& message) {
  thread_local std::string kept;
  kept = message;
  throw static_cast<const char*>(kept.c_str());
}

} // namespace vornaIo
