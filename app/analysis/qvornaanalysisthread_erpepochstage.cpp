// ERP/ERF stages 2 and 3: epoch extraction and ocular correction (stand-ins until they are built).
#include "analysis/qvornaanalysisthread.h"

namespace QVornaDataProcessing {

QString QVornaAnalysisThread::runErpStage2(bool&, int) {
  // Claiming success would let the user resume into stages whose files were never written.
  return tr("stage %1 of the ERP/ERF analysis is not available in this version - nothing was "
            "computed!")
      .arg(3);
}

QString QVornaAnalysisThread::runErpStage3(bool&, int) {
  return tr("stage %1 of the ERP/ERF analysis is not available in this version - nothing was "
            "computed!")
      .arg(4);
}

} // namespace QVornaDataProcessing
