// Parameters of the P, Q, S and T wave detection (stand-in).
#include "dialogs/qvornapqstwavedetectiondialog.h"

namespace QVornaDialogs {

QVornaPQSTWaveDetectionDialog::QVornaPQSTWaveDetectionDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaPQSTWaveDetectionDialog"));
  setWindowTitle(tr("PQST-wave detection"));
}

} // namespace QVornaDialogs
