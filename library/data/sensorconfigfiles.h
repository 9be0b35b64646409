#pragma once
// Sensor configuration files: the tab-separated ".qvcfg" text format (header line, then one row
// per sensor: Type Name InRawFile RefWeight Occular Theta Phi Rho) and the dispatch by file
// extension. The record's own save and read live beside these readers.

#include "core/vornastring.h"
#include "data/sensorconfig.h"
#include "formats/fileformat.h"
#include "vorna_export.h"

namespace vornaFileTypes {

// *error false on success; on failure true with *message, and the returned record holds only
// the path members and format 1. A file without any in-raw-file sensor, or with a row that is
// not eight fields of the right kinds, is a failure. channelCount equal to the number of sensor
// rows moves the not-in-raw-file sensors to the end of the in-raw-file lists (-1: never).
// fileFormat is not used. skipStatusLines ignores every line containing "Status".
VORNA_EXPORT vornaData::vornaSensorConfig ReadQVConfig(bool* error, vornaIo::vornaString* message,
                                                       vornaIo::vornaString path, int channelCount,
                                                       vornaFileTypes::vornaFileFormat fileFormat,
                                                       bool skipStatusLines);

// ".vcfg" anywhere in the path: electrode file; else ".qvcfg": text file; else a failure.
VORNA_EXPORT vornaData::vornaSensorConfig
ReadSensorConfiguration(bool* error, vornaIo::vornaString* message, vornaIo::vornaString path);

// config.save(&message, path, 2). The record's own format decides; a failure's message goes to
// the debug output, as this form has no way to return it.
VORNA_EXPORT bool SaveQVConfig(vornaData::vornaSensorConfig& config, vornaIo::vornaString path);

} // namespace vornaFileTypes
