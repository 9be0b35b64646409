#pragma once
// Tells the user that a job (the new study folder) is done; one button.

#include "ui_qvornajobdonedlg.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaJobDoneDlg : public QDialog, public Ui::QVornaJobDoneDialog {
  Q_OBJECT
public:
  explicit QVornaJobDoneDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

public Q_SLOTS:
  void OnOK();
};

} // namespace QVornaDialogs
