#pragma once
// Format codes of the data a data set holds (stored as 32-bit values in workspaces).

#include <cstdint>

namespace vornaFileTypes {

enum vornaFileFormat : int32_t {
  vornaFormatBiopac = 0,
  vornaFormatEdfBdf = 2,
  vornaFormatVivologic = 3,
  vornaFormatVitaport = 4,
  vornaFormatText = 5,
  vornaFormatEgiRaw = 6,
  vornaFormatEgiTransposed = 9, // TAW
  vornaFormatEgiSession = 10,
  vornaFormatEpochs = 11, // epochs of the ERP/ERF stages and of EDF/BDF data
  vornaFormatDrimsApproximation = 12,
  vornaFormatEdfBdfTransposed = 13, // BDT
  vornaFormatNeuroscanCnt = 14,
  vornaFormatWaveletAmplitude = 15, // ".awa"
  vornaFormatWaveletPhase = 16,     // ".pwa"
  vornaFormatUnknown = 17,
  vornaFormatDrimsAverage = 18,
  vornaFormatGTecHdf5 = 19
};

} // namespace vornaFileTypes
