#pragma once
// Header of the DRIMS wavelet matrix files (".awa" amplitude, ".pwa" phase locking). All
// header values are single precision as stored in the file, counts included.

#include "core/vornastring.h"
#include "vorna_export.h"

#include <armadillo>

#include <cstdint>
#include <vector>

namespace vornaFileTypes {

struct VORNA_EXPORT vornaWaveletHeader {
  vornaIo::vornaString FilePath;
  vornaIo::vornaString FileName;
  vornaIo::vornaString FileDir; // with its trailing separator
  // Matrices that travel with the header; the file functions leave it empty.
  std::vector<arma::Mat<double>> WaveMats;
  float Version = 0.0f;
  float NChan = 0.0f;    // channels (matrix rows)
  float NPoints = 0.0f;  // points per channel (matrix columns)
  float NFrequ = 0.0f;   // frequencies (matrices)
  float SampRate = 0.0f; // Hz
  float NDim = 0.0f;     // 3 in every readable file
  float AvgRef = 0.0f;
  float StartF0 = 0.0f; // first frequency, Hz
  float EndF0 = 0.0f;   // last frequency, Hz
  float DeltaF0 = 0.0f; // frequency step, Hz
  float NTap = 0.0f;
  float SigmaM = 0.0f;
  float EegMegStatus = 0.0f;
  float AmpPhaseStatus = 0.0f;
  float NChanExtra = 0.0f;
  // The values a file of an older version does not hold.
  float NTrials = 1.0f;
  float TrigPoint = 1.0f; // sample index of the event
  float DataTypeVal = 0.0f;
  float EffectDf = -1.0f;
  float ErrorDf = -1.0f;
  int32_t DataOffset = 0;  // byte position of the first data value
  std::vector<float> Dims; // NChan, NPoints, NFrequ as stored

  // Replaces every member by what ReadWaveletHeader gives for path; flag and message dropped.
  void read(vornaIo::vornaString path);
};

} // namespace vornaFileTypes
