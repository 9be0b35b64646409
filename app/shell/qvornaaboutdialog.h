#pragma once
// The about dialog: the about text and the program's picture; one instance for the whole run,
// owned by the application object. Closing only hides it.

#include "ui_qvornaaboutdialog.h"

#include <QtWidgets/QDialog>

class QUrl;

namespace QVornaMainWindow {

class QVornaAboutDialog : public QDialog, public Ui::QVornaAboutDialog {
  Q_OBJECT
public:
  explicit QVornaAboutDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaAboutDialog() override;

public Q_SLOTS:
  // Opens the URL with the desktop's handler.
  void OnLinkClicked(const QUrl& url);

protected:
  void closeEvent(QCloseEvent* event) override;
};

} // namespace QVornaMainWindow
