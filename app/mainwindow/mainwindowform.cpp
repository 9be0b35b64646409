// The form's set-up, compiled on its own (see the header).
#include "mainwindow/mainwindowform.h"

namespace QVornaForms {

void setUp(Ui::MainWindow& form, QMainWindow* window) { form.setupUi(window); }

void retranslate(Ui::MainWindow& form, QMainWindow* window) { form.retranslateUi(window); }

} // namespace QVornaForms
