#pragma once
// DRIMS approximation files: the approximated single trials of one condition. Eleven big-endian
// int16 header words (vornaDrimsAppHeader), then from DataOffset on one float32 matrix of
// NChan x NPoints per trial, channel-major (all points of channel 0 first).

#include "core/vornastring.h"
#include "data/eegdataset.h"
#include "formats/drimsheader.h"
#include "vorna_export.h"

#include <armadillo>

namespace vornaFileTypes {

// *error false and *message emptied first. An unopenable file, one shorter than the eleven
// words, negative counts or offset, or trials that would run past the end of the file set the
// flag and the message. An empty path throws "trying to open a file without valid path!".
VORNA_EXPORT vornaDrimsAppHeader ReadDrimsAppHeader(bool* error, vornaIo::vornaString* message,
                                                    vornaIo::vornaString path);

// Trial `trial` (counted from 1; 0 or less gives the first, above NTrials the last) as
// NChan x NPoints. An unopenable file or a trial beyond the end of the file gives an empty
// matrix. An empty path throws as the header reader does.
VORNA_EXPORT arma::Mat<double> ReadDrimsAppTrial(vornaDrimsAppHeader& header, int trial);

// Not implemented: a default-constructed data set.
VORNA_EXPORT vornaData::vornaEegDataSet ReadDrimsAppFile(vornaIo::vornaString path);

} // namespace vornaFileTypes
