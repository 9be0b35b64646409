#pragma once
// Every message box of the program goes through these functions, so that tests answer them
// without a modal loop: with a responder installed, it gives the answer instead of the box.

#include <QtWidgets/QMessageBox>

#include <functional>

class QWidget;

namespace QVornaUi {

// The answer a test gives for a box of this icon, title and text among these buttons.
using Responder = std::function<QMessageBox::StandardButton(
    QMessageBox::Icon icon, const QString& title, const QString& text,
    QMessageBox::StandardButtons buttons)>;

// Installs (or, with an empty function, removes) the responder; returns the previous one.
Responder setResponder(Responder responder);

// Shows a box (or asks the responder) and returns the button the user chose.
QMessageBox::StandardButton showMessage(QWidget* parent, QMessageBox::Icon icon,
                                        const QString& title, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

} // namespace QVornaUi
