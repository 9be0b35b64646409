#pragma once
// For the tests of the study configuration form: a plain dialog under the object name of the
// program's study configuration dialog, with the generated form set up on it exactly as the
// dialog will set it up (first thing, before anything changes on the form).

#include "dialogs/qvornaoptionsform.h"
#include "mainwindow/vornaresources.h"
#include "vornaapptest.h"

#include <QtWidgets/QDialog>

#include <memory>

namespace vornaTest {

struct StudyOptionsForm {
  std::unique_ptr<QDialog> dialog;
  Ui::QVornaOptions ui;

  // The form's widget or object of that object name (null when there is none or it is of
  // another class).
  template <class T = QWidget> T* child(const char* name) const {
    return dialog->findChild<T*>(QLatin1String(name));
  }
};

inline std::unique_ptr<StudyOptionsForm> studyOptionsForm() {
  application();
  initVornaResources();
  auto form = std::make_unique<StudyOptionsForm>();
  form->dialog = std::make_unique<QDialog>();
  form->dialog->setObjectName(QStringLiteral("QVornaConfigureStudyDialog"));
  QVornaForms::setUp(form->ui, form->dialog.get());
  return form;
}

// Whether the widget itself is enabled (a disabled parent aside).
inline bool ownEnabled(const QWidget* widget) {
  return !widget->testAttribute(Qt::WA_ForceDisabled);
}

} // namespace vornaTest
