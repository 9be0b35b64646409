// Message boxes and open-file dialogs through one entry point each that tests can answer.
#include "shell/userdialogs.h"

#include <QtWidgets/QFileDialog>
#include <QtWidgets/QPushButton>

namespace QVornaUi {

namespace {

Responder& responder() {
  static Responder r;
  return r;
}

FileResponder& fileResponder() {
  static FileResponder r;
  return r;
}

} // namespace

Responder setResponder(Responder r) {
  Responder previous = std::move(responder());
  responder() = std::move(r);
  return previous;
}

QMessageBox::StandardButton showMessage(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons) {
  if (responder())
    return responder()(icon, title, text, buttons);
  QMessageBox box(icon, title, text, buttons, parent);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton
askWithButtons(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
               const QString& informativeText,
               const QList<QPair<QMessageBox::StandardButton, QString>>& buttons,
               QMessageBox::StandardButton defaultButton) {
  if (responder()) {
    QMessageBox::StandardButtons all;
    for (const auto& button : buttons)
      all |= button.first;
    return responder()(icon, title, text + QStringLiteral("\n\n") + informativeText, all);
  }
  QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
  box.setInformativeText(informativeText);
  for (const auto& button : buttons)
    box.addButton(button.first)->setText(button.second);
  box.setDefaultButton(defaultButton);
  box.exec();
  // A box closed without a click reports no button.
  return box.clickedButton() ? box.standardButton(box.clickedButton()) : QMessageBox::NoButton;
}

FileResponder setFileResponder(FileResponder r) {
  FileResponder previous = std::move(fileResponder());
  fileResponder() = std::move(r);
  return previous;
}

QString chooseOpenFile(QWidget* parent, const QString& caption, const QString& folder,
                       const QString& filter) {
  if (fileResponder())
    return fileResponder()(caption, folder, filter);
  return QFileDialog::getOpenFileName(parent, caption, folder, filter);
}

} // namespace QVornaUi
