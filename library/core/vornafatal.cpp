#include "core/vornafatal.h"

namespace vornaIo {

vornaFatal::vornaFatal(const char* message) {
  throw message;
}

void throwText(const char* message) {
  throw message;
}

} // namespace vornaIo
