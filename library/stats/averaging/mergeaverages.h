#pragma once
// Grand average of DRIMS average files, written as a new average file.

#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "vorna_export.h"

namespace vornaMath {

// Reads every file (they must agree in channels and points with the first), optionally removes
// each channel's baseline over the samples first ... last (1-based, inclusive; -1 in either
// means the whole epoch) and normalises each file (normalisation 1 or less none, 2 mean |x|,
// 3 mean x^2, 4 mean x; the result is scaled back by the mean of the files' scales), and forms
// the mean: weighting 1 plain, 2 weighted by each file's largest trial count (a count below 1
// weighs 0), 3 weighted element by element by the reciprocal of each file's block matrix (which
// must hold channels x points values). Trial counts are summed per channel, block matrices
// averaged, the further header columns joined. Returns "Averaged file successfully written to: \n"
// + output, or the reason nothing was written (an unreadable file, a mismatch, an empty list, an
// unknown weighting or normalisation, no trial count of 1 or more under weighting 2, a file whose
// normalisation scale is 0 or not finite, the writer's message).
VORNA_EXPORT vornaIo::vornaString MergeAvgFiles(vornaIo::vornaStringList files,
                                                vornaIo::vornaString output, int weighting,
                                                bool baseline, int firstSample, int lastSample,
                                                int normalisation);

} // namespace vornaMath
