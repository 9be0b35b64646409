#pragma once
// Raw EGI files: the big-endian header (36 bytes and four per event code) and time windows of
// the sample frames that follow it (per frame: one value per channel, then one per event
// code). The sample type follows the header version (see vornaRawEgisHeader); every offset is
// 64-bit.

#include "core/vornastring.h"
#include "data/eegdataset.h"
#include "formats/rawegisheader.h"
#include "formats/signallist.h"
#include "vorna_export.h"

#include <armadillo>

namespace vornaFileTypes {

// Reads the header of the raw or TAW file at `path`. *error is cleared on entry; on failure
// (file not openable, file shorter than its header, a segmented file or an unknown sample
// type, negative counts, no channels, a sampling rate not above zero, an impossible start date)
// it is set and the reason is appended to *message. After the last three the rest of the header
// is still read; an impossible start date leaves startDateTime at its default value. The
// conversion bits and amplifier range are kept as stored.
VORNA_EXPORT vornaRawEgisHeader ReadRawEgisHeader(bool* error, vornaIo::vornaString* message,
                                                  vornaIo::vornaString path);

// Creates the file at `path` holding the header fields exactly as given, then the first four
// characters of each event code. Returns the header with filePath, directory, isTaw and
// headerBytes updated. Failures go to the debug output; headerBytes then stays as it was.
// Whether the header's file holds every sample frame the header declares (channels and events
// times samples at the version's width after the header). A header read from a file still being
// written need not pass; an opening refuses a file that does not. False sets `message` to the
// reason, with the file named.
VORNA_EXPORT bool RawEgisSamplesInFile(const vornaRawEgisHeader& header,
                                       vornaIo::vornaString* message);

VORNA_EXPORT vornaRawEgisHeader WriteRawEgisHeader(vornaIo::vornaString path,
                                                   vornaRawEgisHeader header);

// All channels from `from` to `to` seconds (sample positions truncated toward zero), channels
// x samples. *error is cleared on entry; a file that cannot be opened, a window outside the
// file or a short read set it, append the reason to *message and return an empty matrix.
VORNA_EXPORT arma::Mat<double> ReadRawEgisData(bool* error, vornaIo::vornaString* message,
                                               vornaRawEgisHeader& header, double from, double to);
// One channel (0-based; the event values follow the channels in each frame and are
// addressed as channels N onward) of the window, with the same failure reporting.
VORNA_EXPORT arma::Col<double> ReadRawEgisData(bool* error, vornaIo::vornaString* message,
                                               vornaRawEgisHeader& header, int channel, double from,
                                               double to);

// "Signal 1" ... "Signal N" at samplingRate with sampleCount samples each.
VORNA_EXPORT vornaSignalList GetHeaderSignalList(vornaRawEgisHeader header);

// Entry point kept for the program's callers: returns an empty data set.
VORNA_EXPORT vornaData::vornaEegDataSet ReadRawEgisFile(vornaIo::vornaString path);

} // namespace vornaFileTypes
