// The statistics thread's end of an ANOVA.
#include "statistics/qvornarthread.h"

#include "widgets/standins.h"

namespace QVornaDataProcessing {

QVornaRThread::QVornaRThread(QObject* parent) : QThread(parent) {}

void QVornaRThread::OnFinishANOVAThread() {
  QVornaWidgets::recordStandInCall("QVornaRThread::OnFinishANOVAThread");
  quit();
}

} // namespace QVornaDataProcessing
