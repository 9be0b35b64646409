#pragma once
// One entry of the signal-editing graphics view's zoom list: five numbers and a flag. The
// library attaches no meaning to them; the view does.

#include "vorna_export.h"

#include <cstdint>

namespace vornaData {

class VORNA_EXPORT vornaZoom {
public:
  double x1 = 0.0;
  double x2 = 0.0;
  int32_t index = 0;
  double y1 = 0.0;
  double y2 = 0.0;
  bool flag = false;

  vornaZoom() = default;
  vornaZoom(double x1, double x2, int index, double y1, double y2, bool flag);
  ~vornaZoom() = default;
};

} // namespace vornaData
