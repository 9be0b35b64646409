#pragma once
// DRIMS electrode configuration files (".vcfg"): a big-endian int16 sensor count n, the float32
// radius of the head sphere, n float32 first and n float32 second spherical coordinates, then
// 6n label bytes stored by character position (byte k * n + j is character k of sensor j).
// Labels are exactly six bytes, padding included.

#include "core/vornastring.h"
#include "data/sensorconfig.h"
#include "vorna_export.h"

#include <armadillo>

#include <valarray>

namespace vornaFileTypes {

// The whole file as a configuration of "EEG" sensors (in raw file "Yes", ocular "0", reference
// weight 0) with spherical (n x 3, third column the radius) and Cartesian positions, format 0.
// *error false and *message empty on success; on failure true with the reason, and the record
// holds only the path members, format 0 and, when the count was refused, that count. Counts
// above 2000 (as unsigned 16-bit values) or beyond the bytes the file holds are refused.
VORNA_EXPORT vornaData::vornaSensorConfig
ReadDrimsSensorConfiguration(bool* error, vornaIo::vornaString* message, vornaIo::vornaString path);

// The raw contents: *radius, *positions (n x 2: first and second coordinate) and *labels (the 6n
// label bytes in file order). Returns n; 0 with every output untouched for an empty path, a file
// that does not open, a negative count or a file shorter than its count says.
VORNA_EXPORT int ReadDrimsEConfig(float* radius, arma::Mat<double>* positions,
                                  std::valarray<char>* labels, vornaIo::vornaString path);

// Writes the first `count` rows of the two columns of `positions` and the first 6 * count bytes
// of *labels (file order). A positions matrix too small raises armadillo's bounds error, a label
// array too small std::out_of_range and a count outside 0..32767 std::invalid_argument, each
// before the file is touched. A file that cannot be opened or written is reported on the debug
// output.
VORNA_EXPORT void SaveDrimsEConfig(vornaIo::vornaString path, arma::Mat<double> positions,
                                   int count, float radius, std::valarray<char>* labels);

// Not implemented: throws the text "needs to be written!".
VORNA_EXPORT void SaveDrimsEConfig(vornaData::vornaSensorConfig config);

// Not implemented: returns at once and writes nothing.
VORNA_EXPORT void SaveDrimsSensorConfiguration(vornaIo::vornaString path,
                                               vornaData::vornaSensorConfig config);

} // namespace vornaFileTypes
