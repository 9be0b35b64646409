// The trial browser's form.
#include "widgets/qvornatrialselect.h"

#include "shell/dialogfont.h"

namespace QVornaWidgets {

QVornaTrialSelect::QVornaTrialSelect(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  ui.setupUi(this);
  applyDialogFont(this, children());
}

} // namespace QVornaWidgets
