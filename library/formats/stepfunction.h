#pragma once
// Events of a step signal such as the status (trigger) channel of a recording: every plateau
// of constant level between two level changes becomes a segment of the condition "default".

#include "formats/timingset.h"
#include "vorna_export.h"

#include <armadillo>

namespace vornaFileTypes {

// What one search found: the events it reported and the one-sample plateaus it dropped as
// glitches.
struct StepFunctionCounts {
  int events = 0;
  int glitches = 0;
};

// `signal`: one value per sample (rounded to integers, halves away from zero); `samplingRate`
// in Hz. Plateaus at the idle levels 0, 254 and 255 are ignored. A plateau of one sample that
// returns to the level before it is a pulse, reported like any other; one between two different
// levels is a glitch (a code passing an intermediate value while its bits settle) and joins the
// plateau before it. The levels before the first and after the last change are not reported.
// Progress goes to the debug output, the resulting set to standard error; `counts`, when given,
// receives the number of events and of glitches.
VORNA_EXPORT vornaTimingSet FindStepFunction(arma::Col<double> signal, double samplingRate,
                                             StepFunctionCounts* counts = nullptr);

} // namespace vornaFileTypes
