// Segments of a condition: copying deep-copies the owned result records.

#include "data/namedinterval.h"

#include <limits>
#include <utility>

namespace vornaData {

vornaIntervalValue::vornaIntervalValue(std::string t1, std::string t2, std::string t3, double v)
    : text1(std::move(t1)), text2(std::move(t2)), text3(std::move(t3)), value(v) {}

// Clones each record, so every entry of the source's list must be non-null.
vornaNamedIntervalF::vornaNamedIntervalF(const vornaNamedIntervalF& other)
    : start(other.start), end(other.end), duration(other.duration),
      conditionCode(other.conditionCode) {
  // With the room reserved, push_back cannot fail between creating a record and storing its
  // pointer.
  values.reserve(other.values.size());
  for (const vornaIntervalValue* v : other.values)
    values.push_back(new vornaIntervalValue(*v));
}

vornaNamedIntervalF& vornaNamedIntervalF::operator=(const vornaNamedIntervalF& other) {
  if (this == &other)
    return *this;
  // Copying first means a failure leaves this segment unchanged; the move then frees the old
  // records and empties the temporary.
  vornaNamedIntervalF copy(other);
  *this = std::move(copy);
  return *this;
}

vornaNamedIntervalF::vornaNamedIntervalF(vornaNamedIntervalF&& other) noexcept
    : start(other.start), end(other.end), duration(other.duration),
      conditionCode(other.conditionCode), values(std::move(other.values)) {
  // The source must hold no pointers now, or both destructors would delete the same records.
  other.values.clear();
}

vornaNamedIntervalF& vornaNamedIntervalF::operator=(vornaNamedIntervalF&& other) noexcept {
  // Without this test a self-move would delete the very records it is about to take.
  if (this == &other)
    return *this;
  clearValues();
  start = other.start;
  end = other.end;
  duration = other.duration;
  conditionCode = other.conditionCode;
  values = std::move(other.values);
  other.values.clear();
  return *this;
}

vornaNamedIntervalF::~vornaNamedIntervalF() { clearValues(); }

void vornaNamedIntervalF::clearValues() {
  for (vornaIntervalValue* v : values)
    delete v;
  values.clear();
}

// With end 2.5, a start of 1.0 gives 1.5, while 2.5 or a NaN gives NaN. On a new segment end is
// still 0, so duration stays NaN until setEnd.
void vornaNamedIntervalF::setStart(double s) {
  start = s;
  duration = start < end ? end - start : std::numeric_limits<double>::quiet_NaN();
}

void vornaNamedIntervalF::setEnd(double e) {
  end = e;
  duration = end > start ? end - start : std::numeric_limits<double>::quiet_NaN();
}

} // namespace vornaData
