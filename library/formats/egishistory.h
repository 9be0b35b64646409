#pragma once
// EGI event-history (HIST) text files: line 3 holds the recording's start date-time, and every
// later line containing "Stimulus" is an event: its first 19 characters are its date-time, its
// name the text between the first two apostrophes. Events are grouped by name; a group's index
// is its trigger channel. Simultaneous events of different channels (less than 3 ms apart)
// combine into one event whose name is the decimal code of their channels' bits: the DIN bit
// values in files whose names are all "DIN0" .. "DIN16", otherwise 2^channel.

#include "core/vornadatetime.h"
#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "formats/triggerbit.h"
#include "vorna_export.h"

#include <vector>

namespace vornaFileTypes {

// Adds the events of the file at `path` to `groups` (new names open new groups) and sets
// *start. Returns the message, empty on success. A date-time that cannot be converted throws.
VORNA_EXPORT vornaIo::vornaString ReadEgisHist(std::vector<std::vector<vornaTriggerBit>>* groups,
                                               vornaData::vornaDateTime* start,
                                               vornaIo::vornaString path);

// The combined events in time order. Out: their number, the number of distinct codes, the
// codes in order of first appearance with, at the same positions, how often each occurs, and
// the start date-time. Each combined event takes the earliest remaining event and, from each
// channel, the first event less than 3 ms after it; its code has each channel's bit once. An
// unopenable file gives an empty result with the outputs untouched.
VORNA_EXPORT std::vector<vornaTriggerBit> ReadEgisHistSorted(int* eventCount, int* codeCount,
                                                             vornaIo::vornaStringList* codes,
                                                             std::vector<int>* codeCounts,
                                                             vornaData::vornaDateTime* start,
                                                             vornaIo::vornaString path);

// 2^(k-1) for "DIN" followed by k = 1 .. 16, 0 for every other name.
VORNA_EXPORT int GetDinTriggerBitValue(vornaIo::vornaString name);

} // namespace vornaFileTypes
