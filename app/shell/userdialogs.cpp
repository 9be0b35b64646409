// Message boxes through one entry point that tests can answer.
#include "shell/userdialogs.h"

namespace QVornaUi {

namespace {

Responder& responder() {
  static Responder r;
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

} // namespace QVornaUi
