#pragma once
// The calculate dialog's generated form `Ui::QVornaCalculateDialog` (qvornacalculatedialog.ui):
// the window with its close button, the tab widget with the value-export, factorial-design,
// permutation and cluster tabs, the calculator list and the stack of its twenty step pages,
// every one a member under its object name. Its icons are compiled-in resources: call
// initVornaResources() once before setupUi.

#include "ui_qvornacalculatedialog.h"

class QDialog;

namespace QVornaForms {

// The generated set-up and text functions are very large; they are compiled once, here, for
// the program and the form's tests alike, rather than in every file that shows the form.
void setUp(Ui::QVornaCalculateDialog& form, QDialog* window);
void retranslate(Ui::QVornaCalculateDialog& form, QDialog* window);

} // namespace QVornaForms
