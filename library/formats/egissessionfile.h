#pragma once
// EGI session files: a big-endian header with category blocks, then trials of equal length,
// each sample-major (per sample time all channels), as 16-bit integers or, when the header
// version is -1, 32-bit floats. Offsets are 64-bit.

#include "core/vornastring.h"
#include "data/eegdataset.h"
#include "formats/egisheader.h"
#include "formats/signallist.h"
#include "vorna_export.h"

#include <armadillo>

namespace vornaFileTypes {

// Reads the header of the session file at `path`. *error is cleared and *message emptied on
// entry; on failure (file not openable, a file that ends inside its header or a category
// block, negative counts) *error is set and *message holds the reason. A converter-bits field
// of 0 or 12 marks float data (version -1, bits and range as stored); any other gives 16-bit
// data scaled with 10 bits and range 366. samplingRate is the first category's rate.
VORNA_EXPORT vornaEgisHeader ReadEgisHeader(bool* error, vornaIo::vornaString* message,
                                            vornaIo::vornaString path);

// Whether the header's file holds what its trial functions read: at least one category, one
// channel and one trial, every category with trials at least one sample per trial, and the
// trials of all categories (channels x samples at the version's width) between the header
// length and the end of the file. A header read from a file still being written need not pass;
// an opening refuses a file that does not. False sets `message` to the reason (one sentence; the
// caller names the file).
VORNA_EXPORT bool EgisSessionSamplesInFile(const vornaEgisHeader& header,
                                           vornaIo::vornaString* message);

// Creates the file at `path` with the header, its category blocks and the trial information
// values of `header.trialSpecs` (a trial without a list gets -1, 0; each list is cut or padded
// with zeros to the block's trial information length). headerBytes grows to the written
// header's length when it is shorter; the gap up to a longer one is zero-filled. Returns the
// header as written. Throws when the lists are shorter than the counts they announce or the
// header length does not fit its 16-bit field; an unopenable file goes to the debug output.
VORNA_EXPORT vornaEgisHeader WriteEgisHeader(vornaIo::vornaString path, vornaEgisHeader header);

// The trials of all categories together (negative counts taken as none). The trial functions
// number them 1 .. this total in file order: the categories' trials lie one after another, each
// trial of its own category's samples per trial.
VORNA_EXPORT int EgisSessionTrialCount(const vornaEgisHeader& header);

// Trial `trial` (1-based over all categories; numbers below 1 read trial 1, above the total its
// last trial) as channels x samples: floats as stored, 16-bit values times channelScales.
// Empty when the file cannot be opened or does not hold the trial.
VORNA_EXPORT arma::Mat<double> ReadEgisSessionTrial(vornaEgisHeader& header, int trial);

// Trial `trial` of category `cell` (both 1-based), the trial number clamped to the category's
// own count as above; empty for a category that is not in the header or holds no trials.
VORNA_EXPORT arma::Mat<double> ReadEgisSessionTrial(vornaEgisHeader& header, int cell, int trial);

// Writes trial `trial` (1-based over all categories) of the existing file: floats rounded to
// single precision, 16-bit values as data / channelScales rounded to the nearest integer and
// clipped. Throws for a trial number outside 1 .. the trial total; a file that cannot be opened
// or written throws std::runtime_error naming it (after a line on the debug output).
VORNA_EXPORT void WriteEgisSessionTrial(vornaEgisHeader& header, int trial, arma::Mat<double> data);

// Writes trial `trial` of category `cell` (both 1-based); throws for a category not in the
// header or a trial number outside 1 .. its own count.
VORNA_EXPORT void WriteEgisSessionTrial(vornaEgisHeader& header, int cell, int trial,
                                        arma::Mat<double> data);

// "Signal 1" ... "Signal N" at the first category's rate with its samples per trial.
VORNA_EXPORT vornaSignalList GetHeaderSignalList(vornaEgisHeader header);

// Entry point kept for the program's callers: returns an empty data set.
VORNA_EXPORT vornaData::vornaEegDataSet ReadEgisSessionFile(vornaIo::vornaString path);

} // namespace vornaFileTypes
