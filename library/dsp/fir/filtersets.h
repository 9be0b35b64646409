#pragma once
// Plain records that carry a designed filter from where it is chosen to where it is applied.

#include "core/vornastring.h"
#include "matrix/matrixtypes.h"
#include "vorna_export.h"

namespace vornaFileTypes {

// A temporal filter: numerator b(0), b(1), ... and denominator a(0), a(1), ..., with two texts.
class VORNA_EXPORT vornaFilterSet {
public:
  Vector_d b;
  Vector_d a;
  vornaIo::vornaString type;
  vornaIo::vornaString label;

  vornaFilterSet(Vector_d b, Vector_d a, vornaIo::vornaString type, vornaIo::vornaString label);
  vornaFilterSet(const vornaFilterSet&) = default;
  vornaFilterSet(vornaFilterSet&&) = default;
  vornaFilterSet& operator=(const vornaFilterSet&) = default;
  vornaFilterSet& operator=(vornaFilterSet&&) = default;
  ~vornaFilterSet();

  void setParam(Vector_d b, Vector_d a, vornaIo::vornaString type, vornaIo::vornaString label);
};

// A spatial filter as the preprocessing hands it to SpatFilt: the sensor-by-sensor distance
// matrix (angles in radians in the ERP/ERF use), the Gaussian width in the same unit, the kind
// ("lowpass" anywhere in the narrow text selects the low-pass filter) and a label carried along.
class VORNA_EXPORT vornaSpatFilterSet {
public:
  Matrix_d matrix;
  double width = 0.0;
  vornaIo::vornaString type;
  vornaIo::vornaString label;

  vornaSpatFilterSet(Matrix_d matrix, double width, vornaIo::vornaString type,
                     vornaIo::vornaString label);
  vornaSpatFilterSet(const vornaSpatFilterSet&) = default;
  vornaSpatFilterSet(vornaSpatFilterSet&&) = default;
  vornaSpatFilterSet& operator=(const vornaSpatFilterSet&) = default;
  vornaSpatFilterSet& operator=(vornaSpatFilterSet&&) = default;
  ~vornaSpatFilterSet();

  void setParam(Matrix_d matrix, double width, vornaIo::vornaString type,
                vornaIo::vornaString label);
};

} // namespace vornaFileTypes
