#pragma once
// DRIMS average (".at") and approximation header records; the format's readers fill in their
// fields (drimsaverage.h, drimsapproximation.h).

#include "core/vornastring.h"
#include "vorna_export.h"

#include <armadillo>

#include <cstdint>
#include <vector>

namespace vornaFileTypes {

// Header of an average file: one channels x points matrix of float32 values plus header vectors
// and, from version 7 on, extra matrices of the same shape. Big-endian on disk.
struct VORNA_EXPORT vornaDrimsHeader {
  arma::Mat<double> AvgMat;                 // shaped NChan x NPoints by the reader, values zero
  int32_t NExtraMats = 0;                   // 0 before version 7
  std::vector<arma::Mat<double>> ExtraMats; // each NChan x NPoints
  int16_t NChan = 0;
  int32_t NPoints = 0;
  arma::Col<double> HeaderVector1; // per-channel trial counts
  arma::Mat<double> HeaderMatrix;  // 1 x n, the stored block column by column
  double SampRate = 0.0;           // Hz
  int16_t Version = 0;             // 1 when the file has no "Version" mark
  arma::Col<double> HeaderVector2;
  arma::Col<double> HeaderVector3;
  int16_t HeaderCode1 = 0; // 1 before version 3
  int16_t HeaderCode2 = 0; // 0 before version 3
  int32_t TrigPoint = 0;   // sample index of the event within the epoch; 1 before v5
  // 0 average, 10 average of approximated trials, 11 F, 12 t, 13 p of F, 14 p of t; 20-24 pass
  // through unchanged.
  int16_t DataTypeVal = 0;
  vornaIo::vornaString FilePath;
  vornaIo::vornaString FileName;
  vornaIo::vornaString FileDir; // with its trailing separator
  int32_t DataOffset = 0;       // byte position of the first data value
  int32_t EffectDf = 0;         // -1 before version 9
  int32_t ErrorDf = 0;          // -1 before version 9

  // Replaces every member by what ReadDrimsHeader gives for path; its flag and message are
  // dropped.
  void read(vornaIo::vornaString path);
};

// Header of an approximation file: eleven big-endian int16 words, then one float32 matrix of
// NChan x NPoints per trial (channel-major) from DataOffset on.
struct VORNA_EXPORT vornaDrimsAppHeader {
  vornaIo::vornaString FilePath;
  vornaIo::vornaString FileName;
  vornaIo::vornaString FileDir; // with its trailing separator
  int16_t HeaderWord0 = 0;
  int16_t DataOffset = 0; // byte position of the first trial
  int16_t HeaderWord2 = 0;
  int16_t NChan = 0;
  int16_t NPoints = 0;
  int16_t NTrials = 0;
  int16_t SampRate = 0; // Hz
  int16_t HeaderWord7 = 0;
  int16_t HeaderWord8 = 0;
  int16_t HeaderWord9 = 0;
  int16_t HeaderWord10 = 0;

  // Replaces every member by what ReadDrimsAppHeader gives for path; flag and message dropped.
  void read(vornaIo::vornaString path);
};

} // namespace vornaFileTypes
