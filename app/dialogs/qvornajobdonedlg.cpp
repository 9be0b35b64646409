// Tells the user that the queued jobs are done (stand-in).
#include "dialogs/qvornajobdonedlg.h"

namespace QVornaDialogs {

QVornaJobDoneDlg::QVornaJobDoneDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaJobDoneDlg"));
  setWindowTitle(tr("Jobs done"));
}

} // namespace QVornaDialogs
