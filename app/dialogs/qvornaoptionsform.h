#pragma once
// The study configuration dialog's generated form `Ui::QVornaOptions` (qvornaoptions.ui): the
// header row, the section list, the page stack with its 26 pages, the dialog buttons and the
// actions, every one a member under its object name. Its icons are compiled-in resources: call
// initVornaResources() once before setupUi.

#include "ui_qvornaoptions.h"

class QDialog;

namespace QVornaForms {

// The generated set-up and text functions are very large; they are compiled once, here, for
// the program and the form's tests alike, rather than in every file that shows the form.
void setUp(Ui::QVornaOptions& form, QDialog* window);
void retranslate(Ui::QVornaOptions& form, QDialog* window);

} // namespace QVornaForms
