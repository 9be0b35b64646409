#pragma once
// The status (trigger) signal of EDF/BDF recordings: its eight trigger bits over a time window,
// and its events as the list "default" of the recording's timing file (".t" in place of the
// extension).

#include "core/vornastring.h"
#include "formats/biosemiheader.h"
#include "formats/stepfunction.h"
#include "vorna_export.h"

#include <armadillo>

namespace vornaFileTypes {

// 8 x samples, 0/1: row k is bit k (0 = least significant) of the low status byte of each
// sample from startTime to endTime seconds (an infinite end: to the end of the recording).
// Without a "Status" signal the matrix is all zeros. Failures go to the debug output and give
// an empty matrix. The string argument is not used.
VORNA_EXPORT arma::Mat<unsigned long long> ReadBdfMarkerMat(vornaBiosemiHeader header,
                                                            vornaIo::vornaString unused,
                                                            double startTime, double endTime);

// Detects the events of the whole status signal (FindStepFunction) into `set`: the list
// "default", the set's file the timing file beside the recording; nothing is written. Throws
// "Unknown file extension!" when the file name does not end in the kind's extension (any letter
// case); other failures go to the debug output and are returned (empty: success). `counts`, when
// given, receives what the search found.
VORNA_EXPORT vornaIo::vornaString ReadBdfStatusEvents(vornaBiosemiHeader header,
                                                      vornaTimingSet* set,
                                                      StepFunctionCounts* counts = nullptr);

// ReadBdfStatusEvents, then its list "default" written into the timing file beside the
// recording: every other list of that file stays byte for byte. A file that cannot be written
// is a failure as well, returned (empty: success).
VORNA_EXPORT vornaIo::vornaString ReadBdfMarker(vornaBiosemiHeader header,
                                                StepFunctionCounts* counts = nullptr);

} // namespace vornaFileTypes
