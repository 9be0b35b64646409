// The form's set-up, compiled on its own (see the header).
#include "dialogs/calculate/qvornacalculatedialogform.h"

namespace QVornaForms {

void setUp(Ui::QVornaCalculateDialog& form, QDialog* window) { form.setupUi(window); }

void retranslate(Ui::QVornaCalculateDialog& form, QDialog* window) { form.retranslateUi(window); }

} // namespace QVornaForms
