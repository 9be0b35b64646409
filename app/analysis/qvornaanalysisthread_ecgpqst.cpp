// Stage 2 of the ECG analysis: beat averaging by IBI ranges and P/Q/S/T-wave detection (stand-in
// until the detection is built).
#include "analysis/qvornaanalysisthread.h"

namespace QVornaDataProcessing {

QString QVornaAnalysisThread::detectPqstWaves(bool*) {
  return tr("stage 3 of the ECG analysis is not available in this version - nothing was "
            "computed!");
}

} // namespace QVornaDataProcessing
