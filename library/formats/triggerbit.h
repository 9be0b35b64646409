#pragma once
// One event of an event history, timing or condition file: when it happened and its code text.

#include "core/vornadatetime.h"
#include "core/vornastring.h"

namespace vornaFileTypes {

struct vornaTriggerBit {
  vornaTriggerBit(const vornaData::vornaDateTime& when, const vornaIo::vornaString& code)
      : dateTime(when), name(code) {}

  vornaData::vornaDateTime dateTime;
  vornaIo::vornaString name;
};

} // namespace vornaFileTypes
