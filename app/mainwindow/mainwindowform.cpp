// The form's set-up, compiled on its own (see the header).
#include "mainwindow/mainwindowform.h"

namespace QVornaForms {

namespace {
thread_local bool imagesWanted = true;
} // namespace

bool formImagesWanted() { return imagesWanted; }

void setUp(Ui::MainWindow& form, QMainWindow* window, FormImages images) {
  imagesWanted = images == FormImages::Loaded;
  form.setupUi(window);
  imagesWanted = true;
}

void retranslate(Ui::MainWindow& form, QMainWindow* window) { form.retranslateUi(window); }

} // namespace QVornaForms
