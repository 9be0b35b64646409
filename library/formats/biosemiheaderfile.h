#pragma once
// EDF/BDF header files: reading into and writing from the header record, the signal lists
// derived from it, and the family's entry points that do no work of their own.

#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "data/eegdataset.h"
#include "dsp/fir/filtersets.h"
#include "formats/biosemiheader.h"
#include "formats/signallist.h"
#include "vorna_export.h"

#include <vector>

namespace vornaFileTypes {

// Reads the header of the EDF or BDF file at `path`. *error is false and *message empty on
// success. On failure (file not openable, header shorter than it declares, no signals,
// negative counts, a signal with 0 samples per record, with equal digital minimum and maximum
// or with a range that is no number (annotation signals aside), data records missing from the file,
// an impossible start date) *error is true and *message holds the reason; the record then holds
// what could be read.
VORNA_EXPORT vornaBiosemiHeader ReadBiosemiHeader(bool* error, vornaIo::vornaString* message,
                                                  vornaIo::vornaString path);

// Creates the file at `path` with the header and a zero-filled data area (2-byte samples for
// "edf", 3-byte for "bdf", each signal with its own samples per record). Failures go to the
// debug output.
VORNA_EXPORT void WriteBiosemiHeader(vornaIo::vornaString path, vornaBiosemiHeader header);

// All signals, or the first eegSignalCount ones; annotation signals are never listed.
VORNA_EXPORT vornaSignalList GetHeaderSignalList(vornaBiosemiHeader header);
VORNA_EXPORT vornaSignalList GetHeaderSignalListERPERF(vornaBiosemiHeader header);

// Entry points kept for the program's callers: they return empty or default values.
VORNA_EXPORT vornaIo::vornaStringList GetBdfEegChannelLabels(vornaIo::vornaString path);
VORNA_EXPORT vornaIo::vornaString GetBioSemiCzLabel(vornaIo::vornaString path);
VORNA_EXPORT void FindBdfEegChannels(vornaBiosemiHeader& header, vornaIo::vornaString path);
VORNA_EXPORT vornaData::vornaEegDataSet ReadBdfFile(vornaIo::vornaString path);
VORNA_EXPORT vornaData::vornaEegDataSet ReadBdtFile(vornaIo::vornaString path);
VORNA_EXPORT vornaIo::vornaString FilterBdtFile(bool* error, vornaIo::vornaString path,
                                                std::vector<vornaFilterSet> filters);

} // namespace vornaFileTypes
