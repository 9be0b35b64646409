#pragma once
// One timed segment of a condition (start and end in seconds, condition code) with the result
// records that interval statistics attach to it, and the result record itself. The timing set
// keeps lists of segments per condition name.

#include "vorna_export.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vornaData {

// A labelled statistic of one segment: three caller texts and the value.
struct VORNA_EXPORT vornaIntervalValue {
  std::string text1;
  std::string text2;
  std::string text3;
  double value = 0.0;

  vornaIntervalValue() = default;
  vornaIntervalValue(std::string t1, std::string t2, std::string t3, double v);
};

class VORNA_EXPORT vornaNamedIntervalF {
public:
  double start = 0.0;
  double end = 0.0;
  double duration = 0.0; // end - start when end > start, else NaN
  int32_t conditionCode = 0;
  // Owned: copies get their own records, destruction deletes them.
  std::vector<vornaIntervalValue*> values;

  vornaNamedIntervalF() = default;
  vornaNamedIntervalF(const vornaNamedIntervalF& other);
  vornaNamedIntervalF& operator=(const vornaNamedIntervalF& other);
  vornaNamedIntervalF(vornaNamedIntervalF&& other) noexcept;
  vornaNamedIntervalF& operator=(vornaNamedIntervalF&& other) noexcept;
  ~vornaNamedIntervalF();

  // Each also sets duration (NaN unless end > start).
  void setStart(double s);
  void setEnd(double e);

private:
  void clearValues();
};

} // namespace vornaData
