#pragma once
// The signal lists of the Biopac, Vitaport, g.tec, Vivologic, Neuroscan and Ans headers and of the
// average, approximation and wavelet matrix headers: names, rates and sample counts of the
// signals, the recording's length and the file's path. None reads a file or reports a failure.
// The EDF/BDF overload is in biosemiheaderfile.h.

#include "data/sensorconfig.h"
#include "formats/ansheader.h"
#include "formats/biopacheader.h"
#include "formats/drimsheader.h"
#include "formats/gtechdf5header.h"
#include "formats/neuroscanheader.h"
#include "formats/signallist.h"
#include "formats/vitaportheader.h"
#include "formats/vivologicheader.h"
#include "formats/waveletheader.h"
#include "vorna_export.h"

namespace vornaFileTypes {

// Names trimmed; rate 1000 / (divider x SampleTime), where files without dividers (before
// version 38) run every channel at the base rate; counts the buffer lengths; the length is the
// longest channel's (samples x its interval), whichever channel comes first.
VORNA_EXPORT vornaSignalList GetHeaderSignalList(vornaBiopacHeader header);
// Names trimmed; the header's rates, sample counts and recording length.
VORNA_EXPORT vornaSignalList GetHeaderSignalList(vornaVitaportHeader header);
// Names as stored; the one rate and sample count for every channel.
VORNA_EXPORT vornaSignalList GetHeaderSignalList(vornaGTecHdf5Header header);
// Names trimmed; the channels' rates; sample counts 0 (not known from the header); the length
// is the header's milliseconds in seconds.
VORNA_EXPORT vornaSignalList GetHeaderSignalList(vornaVivologicHeader header);
// The matrix headers: every channel at the header's rate and point count; channel i is named by
// the configuration's sensor i (trimmed) where it has one, else "Signal <i + 1>".
VORNA_EXPORT vornaSignalList GetHeaderSignalList(vornaDrimsHeader header,
                                                 vornaData::vornaSensorConfig config);
VORNA_EXPORT vornaSignalList GetHeaderSignalList(vornaWaveletHeader header,
                                                 vornaData::vornaSensorConfig config);
VORNA_EXPORT vornaSignalList GetHeaderSignalList(vornaDrimsAppHeader header,
                                                 vornaData::vornaSensorConfig config);
// Empty lists: no reader fills these headers.
VORNA_EXPORT vornaSignalList GetHeaderSignalList(vornaNeuroscanHeader header);
VORNA_EXPORT vornaSignalList GetHeaderSignalList(vornaAnsHeader header);

} // namespace vornaFileTypes
