#pragma once
// DRIMS average files (".at", often with a further suffix such as ".at.ar"): one averaged epoch
// as a channels x points float32 matrix stored point-major (all channels of point 0 first),
// followed by header vectors and, from version 7 on, extra matrices of the same shape. All
// values big-endian. Counts are int16 before version 4 and float32 from version 4 on.

#include "core/vornastring.h"
#include "data/eegdataset.h"
#include "formats/drimsheader.h"
#include "vorna_export.h"

#include <armadillo>

#include <valarray>
#include <vector>

namespace vornaFileTypes {

// Header items (not the data). *error false first; on failure true with the reason in
// *message: empty path, a file that does not open, and a file shorter than its header or counts
// say (counts are checked against the file size before anything is sized). The header then
// holds what was read before the failure.
VORNA_EXPORT vornaDrimsHeader ReadDrimsHeader(bool* error, vornaIo::vornaString* message,
                                              vornaIo::vornaString path);

// The NChan x NPoints data of header.FilePath. On failure (empty path, unopenable or too short
// file) an empty matrix with *error true and *message set; flag and message are left alone on
// success.
VORNA_EXPORT arma::Mat<double> ReadDrimsAvgMat(bool* error, vornaIo::vornaString* message,
                                               vornaDrimsHeader& header);

// Points [from, to) (truncated, clamped to 0 ... NPoints) of one channel (0-based). Failures as
// ReadDrimsAvgMat, also for a channel outside 0 ... NChan - 1.
VORNA_EXPORT arma::Col<double> ReadDrimsData(bool* error, vornaIo::vornaString* message,
                                             vornaDrimsHeader& header, int channel, double from,
                                             double to);

// Writes a version-9 file; returns an empty text on success, else the reason (empty path, file
// not writable, a write that failed, counts that do not fit the file, fewer extra matrices than
// nExtraMats). `data` and every extra matrix must hold nChan x nPoints values, else
// std::out_of_range is thrown before the file is touched.
VORNA_EXPORT vornaIo::vornaString
SaveDrimsAvgFile(vornaIo::vornaString path, arma::Mat<double> data, int nChan, int nPoints,
                 arma::Col<double> vector1, arma::Mat<double> matrix, float sampRate,
                 arma::Col<double> vector2, arma::Col<double> vector3, int code1, int code2,
                 int trigPoint, int dataTypeVal, int effectDf, int errorDf, int nExtraMats,
                 std::vector<arma::Mat<double>> extraMats);

// Writes data with the header's values to header.FilePath. *error false, or true with the
// writer's message.
VORNA_EXPORT void SaveDrimsAvgMat(bool* error, vornaIo::vornaString* message,
                                  arma::Mat<double> data, vornaDrimsHeader& header);

// Not implemented: return at once and touch nothing.
VORNA_EXPORT void ReadDrimsAvgFile(std::valarray<float>*, int*, int*, std::valarray<float>*,
                                   std::valarray<float>*, float*, float*, std::valarray<float>*,
                                   std::valarray<float>*, int*, int*, int*, int*,
                                   vornaIo::vornaString);
VORNA_EXPORT void ReadDrimsAvgFile(arma::Mat<float>*, int*, int*, arma::Mat<float>*,
                                   arma::Mat<float>*, float*, float*, arma::Mat<float>*,
                                   arma::Mat<float>*, int*, int*, int*, int*, vornaIo::vornaString);
VORNA_EXPORT void ReadDrimsAvgFile(arma::Mat<double>*, int*, int*, arma::Mat<double>*,
                                   arma::Mat<double>*, float*, float*, arma::Mat<double>*,
                                   arma::Mat<double>*, int*, int*, int*, int*,
                                   vornaIo::vornaString);
// Not implemented: a default-constructed data set.
VORNA_EXPORT vornaData::vornaEegDataSet ReadDrimsAvgFile(vornaIo::vornaString path);
// Not implemented: throws "vornaFileTypes::SaveDrimsAvgFile not yet implemented!".
VORNA_EXPORT vornaIo::vornaString SaveDrimsAvgFile(vornaIo::vornaString path,
                                                   vornaData::vornaEegDataSet data);

} // namespace vornaFileTypes
