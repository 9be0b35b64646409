// The mirror-sensor-group dialog.
#include "dialogs/qvornamirrorchannelgroupdialog.h"

#include "shell/dialogfont.h"

namespace QVornaDialogs {

QVornaMirrorChannelGroupDialog::QVornaMirrorChannelGroupDialog(QWidget* parent,
                                                               Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  sagittalPlaneRadio->setChecked(true);
  applyDialogFont(this, children());
}

} // namespace QVornaDialogs
