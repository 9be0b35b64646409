// The form's set-up, compiled on its own (see the header).
#include "dialogs/qvornaoptionsform.h"

namespace QVornaForms {

void setUp(Ui::QVornaOptions& form, QDialog* window) { form.setupUi(window); }

void retranslate(Ui::QVornaOptions& form, QDialog* window) { form.retranslateUi(window); }

} // namespace QVornaForms
