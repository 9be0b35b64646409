// The mirror-sensor-group dialog.
#include "dialogs/qvornamirrorchannelgroupdialog.h"

#include "dialogs/dialoggeometry.h"
#include "shell/dialogfont.h"

namespace QVornaDialogs {

QVornaMirrorChannelGroupDialog::QVornaMirrorChannelGroupDialog(QWidget* parent,
                                                               Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  sagittalPlaneRadio->setChecked(true);
  applyDialogFont(this, children());
  // The form's size is what it needs under its own fonts; other fonts may need more.
  growToLayout(*this);
}

} // namespace QVornaDialogs
