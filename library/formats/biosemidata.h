#pragma once
// EDF/BDF samples: windows of one signal, of the status signal and of all signals, trials of
// one-record (BDT/EDT) files, and writing windows back. Each call opens the header's filePath,
// does its work and closes it. Windows are half-open [start, end) of 0-based sample positions
// (an infinite or NaN end means the end of the recording); single-signal windows count in that
// signal's own samples, all-signal windows in the first signal's. Physical values are
// physicalMinimum + (digital - digitalMinimum) * gain; writers round to the nearest digital
// step and clip to the digital range. On failure a reader returns an empty result and reports
// the reason in its message, which is then never empty; block readers leave `data` unchanged
// unless the file fails in mid-read, which empties it.

#include "core/vornastring.h"
#include "formats/biosemiheader.h"
#include "vorna_export.h"

#include <armadillo>

namespace vornaFileTypes {

// Physical values of the signal whose label equals `channel` ignoring case. *message is
// cleared on entry.
VORNA_EXPORT arma::Col<double> ReadBdfSegment(vornaIo::vornaString* message,
                                              vornaBiosemiHeader& header,
                                              vornaIo::vornaString channel, double start,
                                              double end);

// Trigger codes of the signal labelled "Status" (ignoring case): the low byte of each 24-bit
// sample (0-255), the whole signed value of each 16-bit one; no scaling. *message is cleared on
// entry.
VORNA_EXPORT arma::Col<double> ReadBdfMarkerSegment(vornaIo::vornaString* message,
                                                    vornaBiosemiHeader& header, double start,
                                                    double end);

// ReadBdfMarkerSegment when `channel` is exactly "Status", else ReadBdfSegment. *error is false
// on success, true on every failure; *message is cleared on entry and holds the reason.
VORNA_EXPORT arma::Col<double> ReadBiosemiData(bool* error, vornaIo::vornaString* message,
                                               vornaBiosemiHeader& header,
                                               vornaIo::vornaString channel, double start,
                                               double end, bool unused);

// The header's index of entry `entry` of its signal list (the signals with samples in file
// order, annotation signals left out), -1 where there is no such entry.
VORNA_EXPORT int BiosemiListedSignal(const vornaBiosemiHeader& header, int entry);

// Physical values of entry `entry` of the header's signal list, a window of its own samples as
// ReadBdfSegment: by place, since two signals may carry one label. *error is false on success,
// true on every failure; *message is cleared on entry and holds the reason.
VORNA_EXPORT arma::Col<double> ReadBiosemiSignal(bool* error, vornaIo::vornaString* message,
                                                 vornaBiosemiHeader& header, int entry,
                                                 double start, double end);

// All signals from startTime to endTime seconds (first signal's rate) into `data`, signals x
// samples. True on success; failures go to the debug output.
VORNA_EXPORT bool ReadBdfBlock(vornaBiosemiHeader& header, arma::Mat<double>& data,
                               double startTime, double endTime);

// As ReadBdfBlock over sample positions; failure texts are appended to *message.
VORNA_EXPORT bool ReadBdfBlockData(vornaIo::vornaString* message, arma::Mat<double>& data,
                                   vornaBiosemiHeader& header, int start, int end);

// Positions trigger - before ... trigger + after - 1 of the EEG channels (the signals selected
// by setEegChannelLabels, else the first channelCount signals), channels x samples. Throws
// "Requested sample is beyond end of file!" when trigger + after exceeds sampleCount; other
// failures set *error and *message (cleared on entry) and return an empty matrix.
VORNA_EXPORT arma::Mat<double> ReadBdtTrial(bool* error, vornaIo::vornaString* message,
                                            vornaBiosemiHeader& header, int trigger, int before,
                                            int after);

// Writes all signals (rows of `data`, one column per position) of a window that lies within
// one data record; throws "WriteBdfBlockData not yet implemented für multiple data records!"
// for a window over several. Failure texts are appended to *message.
VORNA_EXPORT void WriteBdfBlockData(vornaIo::vornaString* message, vornaBiosemiHeader& header,
                                    arma::Mat<double>& data, int start, int end);

// Writes one signal (label equal to `channel`, case-sensitive) over any window of its own
// samples, first creating the file from the header (zero samples) when it cannot be opened.
// *message is cleared on entry and holds the reason of a failure.
VORNA_EXPORT void WriteBdfSegment(vornaIo::vornaString* message, vornaBiosemiHeader& header,
                                  arma::Col<double>& data, vornaIo::vornaString channel,
                                  double start, double end);

} // namespace vornaFileTypes
