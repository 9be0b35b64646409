#pragma once
// What a data file holds, told by its content rather than by its name: the kinds whose headers
// account for every byte of the file, so that a file of one kind is not read as another whose
// header would merely fit into it.

#include "core/vornastring.h"
#include "formats/fileformat.h"
#include "vorna_export.h"

namespace vornaFileTypes {

// The kind whose layout the file at `path` fills exactly: vornaFormatEgiSession (header plus
// every category's trials), vornaFormatEgiRaw (a raw or transposed EGI recording: header plus
// every channel's and event's samples), vornaFormatEdfBdf (an EDF or BDF header the reader
// takes), vornaFormatDrimsApproximation (eleven header words, then every trial of channels x
// points). Anything else, averages and wavelet files among it (their headers are read in
// sequence and say nothing of the file's end), gives vornaFormatUnknown, as does a file that
// cannot be read.
VORNA_EXPORT vornaFileFormat ExactFileFormatOfContent(const vornaIo::vornaString& path);

} // namespace vornaFileTypes
