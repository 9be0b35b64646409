// Approximation and averaging of epoch trials: bad channels of every good trial replaced by
// their spherical-spline approximation from the good channels, the approximated session file and
// one average file per condition.
#include "analysis/qvornaanalysisthread.h"
#include "analysis/erpsteptext.h"

namespace QVornaDataProcessing {

QString QVornaAnalysisThread::AvgApprox(bool& canceled, bool& skipped, QString& workingFile,
                                        QString epochPath, bool averageReference) {
  Q_UNUSED(canceled);
  Q_UNUSED(skipped);
  Q_UNUSED(workingFile);
  Q_UNUSED(averageReference);
  return erpStep::redLine(tr("averaging is not available in this version:")) +
         erpStep::redLine(epochPath.toHtmlEscaped());
}

} // namespace QVornaDataProcessing
