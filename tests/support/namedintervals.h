#pragma once
// Named interval values for the tests of timing sets and the files and printers that use them.

#include "data/namedinterval.h"

namespace vornaTest {

// A segment of condition `code` from `start` to `end` (s).
inline vornaData::vornaNamedIntervalF segment(int code, double start, double end) {
  vornaData::vornaNamedIntervalF s;
  s.conditionCode = code;
  s.setStart(start);
  s.setEnd(end);
  return s;
}

} // namespace vornaTest
