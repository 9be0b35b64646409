#pragma once
// Tells the user that the installed resource folders were not found; OK only.

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaInstallationErrorDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaInstallationErrorDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};

} // namespace QVornaDialogs
