// ERP/ERF stage 1: filter configuration, reordering into a sequential file, filtering, and the
// reload of a stage's result (stand-ins until they are built).
#include "analysis/qvornaanalysisthread.h"

namespace QVornaDataProcessing {

QString QVornaAnalysisThread::runErpStage1(bool&, int) {
  // Claiming success would let the user resume into stages whose files were never written.
  return tr("stage %1 of the ERP/ERF analysis is not available in this version - nothing was "
            "computed!")
      .arg(2);
}

QString QVornaAnalysisThread::reloadErpErfStage(int) { return {}; }

} // namespace QVornaDataProcessing
