#pragma once
// TAW files: the raw EGI header followed by the samples channel by channel. Sample k of block c
// (channels 0 .. N-1, then one block per event code in files converted from raw files) lies at
// headerBytes + (c x sampleCount + k) x width, all in 64-bit offsets. Samples are 16-bit
// integers (scaled by amplifierRange / 2^conversionBits, 1 when either is 0) or floats, as the
// header version says. Positions are 0-based, ends exclusive. A window must lie inside the
// channel block and the file; a reader never returns partly filled data as success.

#include "core/vornastring.h"
#include "data/eegdataset.h"
#include "dsp/fir/filtersets.h"
#include "formats/rawegisheader.h"
#include "vorna_export.h"

#include <armadillo>

#include <vector>

namespace vornaFileTypes {

// All N channels from `from` to `to` seconds (positions truncated toward zero). *error is
// cleared on entry; on failure it is set, *message holds the reason and the result is empty.
VORNA_EXPORT arma::Mat<double> ReadTawEgisData(bool* error, vornaIo::vornaString* message,
                                               vornaRawEgisHeader& header, double from, double to);

// Samples `first` to `last` (exclusive; an infinite or NaN last means sampleCount) of block
// `channel` (0 .. N; N is the first event block). *message is emptied on entry and holds the
// reason of a failure, after which the result is empty.
VORNA_EXPORT arma::Col<double> ReadTawSegment(vornaIo::vornaString* message,
                                              vornaRawEgisHeader& header, int channel, double first,
                                              double last);

// Overwrites the same range with `data`, which must hold exactly that many values. *message
// is emptied on entry and holds the reason of a failure; nothing is written then.
VORNA_EXPORT void WriteTawSegment(vornaIo::vornaString* message, vornaRawEgisHeader& header,
                                  arma::Col<double>& data, int channel, double first, double last);

// Positions trigger - before to trigger + after (exclusive) of all N channels, N rows. *error
// is cleared on entry; on failure it is set, the reason appended to *message and the result
// is empty.
VORNA_EXPORT arma::Mat<double> ReadTawTrial(bool* error, vornaIo::vornaString* message,
                                            vornaRawEgisHeader& header, int trigger, int before,
                                            int after);

// Fills `data` with positions first to end (exclusive) of all N channels. On failure the
// reason is appended to *message; `data` is unchanged unless the file fails in mid-read,
// which empties it.
VORNA_EXPORT void ReadTawBlockData(vornaIo::vornaString* message, arma::Mat<double>& data,
                                   vornaRawEgisHeader& header, int first, int end);

// Overwrites positions first to end of all N channels with `data` (N x (end - first)). On
// failure the reason is appended to *message.
VORNA_EXPORT void WriteTawBlockData(vornaIo::vornaString* message, vornaRawEgisHeader& header,
                                    arma::Mat<double>& data, int first, int end);

// Entry points kept for the program's callers; they do no work of their own.
VORNA_EXPORT vornaData::vornaEegDataSet ReadTawEgisFile(vornaIo::vornaString path);
VORNA_EXPORT vornaIo::vornaString TransRawTaw(bool* error, vornaIo::vornaString path);
VORNA_EXPORT vornaIo::vornaString FilterTawEgisFile(bool* error, vornaIo::vornaString path,
                                                    std::vector<vornaFilterSet> filters);

} // namespace vornaFileTypes
