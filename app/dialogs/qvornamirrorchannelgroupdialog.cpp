// Mirrors a sensor group to the other hemisphere (stand-in).
#include "dialogs/qvornamirrorchannelgroupdialog.h"

namespace QVornaDialogs {

QVornaMirrorChannelGroupDialog::QVornaMirrorChannelGroupDialog(QWidget* parent,
                                                               Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setObjectName(QStringLiteral("QVornaMirrorChannelGroupDialog"));
  setWindowTitle(tr("Mirror sensor group"));
}

} // namespace QVornaDialogs
