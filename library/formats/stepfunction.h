#pragma once
// Events of a step signal such as the status (trigger) channel of a recording: every plateau
// of constant level between two level changes becomes a segment of the condition "default".

#include "formats/timingset.h"
#include "vorna_export.h"

#include <armadillo>

namespace vornaFileTypes {

// `signal`: one value per sample (rounded to integers, halves away from zero); `samplingRate`
// in Hz. Plateaus at the idle levels 0, 254 and 255 are ignored; a single-sample glitch joins
// the plateau before it; the levels before the first and after the last change are not
// reported. Progress goes to the debug output, the resulting set to standard error.
VORNA_EXPORT vornaTimingSet FindStepFunction(arma::Col<double> signal, double samplingRate);

} // namespace vornaFileTypes
