#pragma once
// A timing file (see vornaTimingSet) read as a flat list of events: one trigger bit per row,
// stamped with the recording start plus the row's Start time, with the distinct codes and how
// often each occurs.

#include "core/vornadatetime.h"
#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "formats/triggerbit.h"
#include "vorna_export.h"

#include <cstdint>
#include <vector>

namespace vornaFileTypes {

// Of each row the first two whitespace-separated fields are used: the code text and the time in
// seconds from `start`. A row without a time, or with one that is no finite number, throws
// std::runtime_error naming the file, the line and the field. Codes are compared as texts
// ("01" and "1" differ). The events are the rows of the list "default" (those before any
// condition line): the header line, blank lines, condition lines ("name:") and the rows of
// named lists are not events. Events keep the time to the microsecond (in the date-time's stamp;
// its fields to the millisecond) and move to the next (or previous) day when they pass midnight.
// `codes` lists the distinct codes in order of first appearance, `codeCounts` their numbers of
// events. A file that cannot be read gives no events and is reported on the debug output. An event
// outside the years 1400..9999, or a `start` that names no date, throws std::out_of_range naming
// the file.
VORNA_EXPORT std::vector<vornaTriggerBit> ReadTimingFile(int32_t* eventCount, int32_t* codeCount,
                                                         vornaIo::vornaStringList* codes,
                                                         std::vector<int32_t>* codeCounts,
                                                         vornaIo::vornaString path,
                                                         vornaData::vornaDateTime start);

// The sample of `event` (a time ReadTimingFile gave) in a recording that starts at `start` and
// is sampled at `rate` Hz: the sample nearest to the event's time, counted from 0 at `start`.
// Timing files keep seconds to the microsecond or to ten digits, so an event found at sample k
// comes back a fraction of a microsecond from k / rate, on either side: the nearest sample is k,
// where cutting the fraction off would put every event that came back early one sample early.
VORNA_EXPORT int64_t EventSample(const vornaData::vornaDateTime& start,
                                 const vornaData::vornaDateTime& event, double rate);

// The same as ReadTimingFile; `unused` is neither read nor written.
VORNA_EXPORT std::vector<vornaTriggerBit>
ReadBdfTiming(int32_t* eventCount, int32_t* codeCount, vornaIo::vornaStringList* codes,
              std::vector<int32_t>* codeCounts, vornaData::vornaDateTime* unused,
              vornaIo::vornaString path, vornaData::vornaDateTime start);

} // namespace vornaFileTypes
