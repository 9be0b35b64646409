#pragma once
// Header of the DRIMS wavelet matrix files (".awa" amplitude, ".pwa" phase locking). All
// header values are single precision as stored in the file, counts included.

namespace vornaFileTypes {

struct vornaWaveletHeader {
  float NChan = 0.0f;   // channels (matrix rows)
  float NPoints = 0.0f; // points per channel (matrix columns)
  float NFrequ = 0.0f;  // frequencies (matrices)
  float StartF0 = 0.0f; // first frequency, Hz
  float DeltaF0 = 0.0f; // frequency step, Hz
};

} // namespace vornaFileTypes
