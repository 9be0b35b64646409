// The progress window: centring, the Cancel row and the event rounds of a run.
#include "dialogs/qvornaprogressdialog.h"

#include "dialogs/dialoggeometry.h"
#include "shell/dialogfont.h"

#include <QtCore/QCoreApplication>

namespace QVornaDialogs {

QVornaProgressDialog::QVornaProgressDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), centringWidget(parent) {
  setupUi(this);
  applyDialogFont(this, children());
  // The form's size is what it needs under its own fonts; other fonts may need more.
  growToLayout(*this);
  connect(cancelButton, &QPushButton::clicked, this, &QVornaProgressDialog::OnCancel);
}

void QVornaProgressDialog::startProgress(const QString& text, int minimum, int maximum, int value,
                                         bool isCancelable) {
  const QRect area = centringWidget ? centringWidget->geometry() : geometry();
  setEnabled(true);
  cancelable = isCancelable;
  cancelled = false;
  move(area.x() + area.width() / 2 - width() / 2, area.y() + area.height() / 2 - height() / 2);
  cancelWidget->setVisible(cancelable);
  msgLabel->setText(text);
  progressBar->setMinimum(minimum);
  progressBar->setMaximum(maximum);
  progressBar->setValue(value);
  lastValue = value;
  // The main window's menus and buttons would otherwise run inside the caller's loop, which
  // edits the document meanwhile. Modality can change only while the window is hidden.
  if (!isVisible())
    setWindowModality(Qt::ApplicationModal);
  show();
  QCoreApplication::processEvents();
  sinceEvents.start();
}

bool QVornaProgressDialog::setProgressValue(int value) {
  // The bar measures its style on every new value (microseconds each): it follows at every event
  // round, which is what the user sees, and at the end of the range.
  lastValue = value;
  if (!sinceEvents.isValid() || sinceEvents.elapsed() >= eventInterval) {
    progressBar->setValue(value);
    QCoreApplication::processEvents();
    sinceEvents.start();
  } else if (value >= progressBar->maximum()) {
    progressBar->setValue(value);
  }
  return !(cancelable && cancelled);
}

void QVornaProgressDialog::finishProgress() {
  hide();
  QCoreApplication::processEvents();
}

void QVornaProgressDialog::OnCancel() {
  setEnabled(false);
  cancelled = true;
}

} // namespace QVornaDialogs
