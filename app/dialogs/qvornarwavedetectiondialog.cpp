// Parameters of the R-wave detection (stand-in).
#include "dialogs/qvornarwavedetectiondialog.h"

namespace QVornaDialogs {

QVornaRWaveDetectionDialog::QVornaRWaveDetectionDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaRWaveDetectionDialog"));
  setWindowTitle(tr("R-wave detection"));
}

} // namespace QVornaDialogs
