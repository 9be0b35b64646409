#pragma once
// The file extension of each data format's recordings, as the readers and the results tools
// look for them.

#include <QtCore/QString>

namespace QVorna {

// ".raw", ".acq", ".viv", ".bdf", ".cnt", ".txt", ".vpd", ".hdf5" (g.tec); empty for DRIMS and
// unknown formats.
QString dataFileExtension(int format);

} // namespace QVorna
