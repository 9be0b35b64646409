#pragma once
// A question with Yes and No and a "Don't ask me again" box.

#include "ui_qvornadontaskmeagaindialog.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaDontAskMeAgainDialog : public QDialog, public Ui::QVornaDontAskMeAgainDialog {
  Q_OBJECT
public:
  explicit QVornaDontAskMeAgainDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};

} // namespace QVornaDialogs
