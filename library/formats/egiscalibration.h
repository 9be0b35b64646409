#pragma once
// EGI gain and zero calibration files: three header lines (the third carries the calibration
// date-time after "Gain event at ", "Zero event at " or the "element" forms), then one
// "label:value" entry per channel. Entry k of the result is the value of the entry numbered k
// (the label's number; in gain files a "reference " entry counts its position). Every number
// 1 .. N must occur, and values keep their full range. Also the conversion of EGI date-time
// texts, "YYMMDD HH:MM:SS.mmm" (any one character between date and time, milliseconds
// optional), two-digit years meaning 2000-2099.

#include "core/vornadatetime.h"
#include "core/vornastring.h"
#include "vorna_export.h"

#include <armadillo>

#include <vector>

namespace vornaFileTypes {

// Each returns its message, empty on success; on failure the output is left untouched. The
// list forms append the N values and fail for a value outside the 16-bit range; the column
// forms resize the column to N elements. ReadEgisGainList also reports exceptions in its
// message; the others pass a date-time that cannot be converted on as its exception.
VORNA_EXPORT vornaIo::vornaString ReadEgisGainList(std::vector<short>* gains,
                                                   vornaIo::vornaString path);
VORNA_EXPORT vornaIo::vornaString ReadEgisZeroList(std::vector<short>* zeros,
                                                   vornaIo::vornaString path);
VORNA_EXPORT vornaIo::vornaString ReadEgisGain(arma::Col<double>* gains, vornaIo::vornaString path);
VORNA_EXPORT vornaIo::vornaString ReadEgisZero(arma::Col<double>* zeros, vornaIo::vornaString path);

// The date-time of an EGI text; throws std::invalid_argument naming the text for a text that
// holds no valid date-time (an impossible date included).
VORNA_EXPORT vornaData::vornaDateTime EgiDateTimeStr(vornaIo::vornaString text);

} // namespace vornaFileTypes
