#pragma once
// Condition files (the recording's name with ".ses.CON" / ".SES.CON" in place of ".taw" /
// ".TAW"): the event code of every epoch and one number per epoch. Text, four lines:
//   N \t 1 \n   name \t name \t ... \n   M \t 1 \n   (value + 1) \t (value + 1) \t ...
// with no line feed at the end. Names must be integer numerals.

#include "core/vornastring.h"
#include "core/vornastringlist.h"
#include "formats/triggerbit.h"
#include "vorna_export.h"

#include <cstdint>
#include <vector>

namespace vornaFileTypes {

// *success is true only when the whole file was written; a file that cannot be opened or
// written is reported on the debug output. Throws "trying to open a textfile without valid
// path!" for an empty path.
VORNA_EXPORT void WriteConditionFile(bool* success, vornaIo::vornaString path,
                                     std::vector<vornaTriggerBit> bits,
                                     std::vector<int32_t> values);

// Fills the trigger bits (default date-times, names the decimal text of each code read), the
// values as stored (not reduced by 1), the distinct names and their number. The first count is
// taken for both blocks. False, with every output untouched, when the file cannot be opened or
// does not hold the counts and items it announces. Throws as the writer for an empty narrow
// path.
VORNA_EXPORT bool ReadConditionFile(std::vector<vornaTriggerBit>* bits,
                                    std::vector<int32_t>* values, int32_t* distinctCount,
                                    vornaIo::vornaStringList* names, vornaIo::vornaString path);

} // namespace vornaFileTypes
