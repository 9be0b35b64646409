#pragma once
// The unit a recording's header gives one of its channels ("microsiemens", "Volts", "uV"), for
// the traces read from it: the graphics view labels each amplitude axis with it.

#include "core/vornastring.h"

namespace vornaData {
struct vornaDataSet;
}

namespace QVornaMainWindow {

// The unit of the channel `name` in the header of `ds` for the data format `format` (a
// QVorna::DataFormat): the Biopac, EDF/BDF and Vitaport headers keep one per channel. Where
// `place` is not negative, the channel is the one at that place of the data set's signal list,
// whatever its name: two channels may carry one name. "mV" where the format keeps none, the
// header is missing, the channel is not found or its unit is blank; none (empty) for an EDF/BDF
// status channel whose unit is blank.
vornaIo::vornaString channelUnit(const vornaData::vornaDataSet& ds, int format,
                                 const vornaIo::vornaString& name, int place = -1);

} // namespace QVornaMainWindow
