#pragma once
// Wavelet matrix files (".awa", ".pwa"): big-endian float32 values. The header holds nine
// values, three more from version 2, NTrials from version 3, TrigPoint from version 4 and the
// data type and both degrees of freedom from version 5, then the extents NChan, NPoints and
// NFrequ. The data follow as NFrequ blocks of NPoints x NChan values, channel fastest.

#include "core/vornastring.h"
#include "formats/waveletheader.h"
#include "vorna_export.h"

#include <armadillo>

#include <vector>

namespace vornaFileTypes {

// Sets the flag and message only on failure: empty path, unopenable file, a header shorter than
// its version says, extents that are negative, not whole numbers, or larger than the data the
// file holds, some extents 0 and others not (only a file without data has all three 0). Throws
// "unknown wavelet file format!" when NDim is not 3.
VORNA_EXPORT vornaWaveletHeader ReadWaveletHeader(bool* error, vornaIo::vornaString* message,
                                                  vornaIo::vornaString path);

// NFrequ matrices of NChan x NPoints. On failure (empty path, unopenable or too short file) the
// flag and message are set and the matrices stay zero.
VORNA_EXPORT std::vector<arma::Mat<double>>
ReadWaveletMat(bool* error, vornaIo::vornaString* message, vornaWaveletHeader& header);
VORNA_EXPORT std::vector<arma::Mat<float>>
ReadFloatWaveletMat(bool* error, vornaIo::vornaString* message, vornaWaveletHeader& header);

// The matrix of one frequency (0-based); zeros for an index outside 0 ... NFrequ - 1. Failures
// as ReadWaveletMat (an empty matrix when the file does not hold the header's data).
VORNA_EXPORT arma::Mat<double> ReadWaveletFrequency(bool* error, vornaIo::vornaString* message,
                                                    vornaWaveletHeader& header, int frequency);

// Writes a version-5 file with every value given, the data type and both degrees of freedom
// included. Every matrix must have at least the shape of the first (std::out_of_range before the
// file is touched). Returns an empty text on success, else the reason (also on the debug
// output).
VORNA_EXPORT vornaIo::vornaString
SaveWaveletMat(std::vector<arma::Mat<double>> mats, vornaIo::vornaString path, float sampRate,
               float avgRef, float startF0, float endF0, float deltaF0, float nTap, float sigmaM,
               float eegMegStatus, float nChanExtra, float ampPhaseStatus, float nTrials,
               float trigPoint, float dataTypeVal, float effectDf, float errorDf);

} // namespace vornaFileTypes
