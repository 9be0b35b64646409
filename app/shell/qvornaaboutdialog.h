#pragma once
// The about dialog: one instance for the whole run, owned by the application object. Its form
// and help slots come with the help viewer.

#include <QtWidgets/QDialog>

namespace QVornaMainWindow {

class QVornaAboutDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaAboutDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};

} // namespace QVornaMainWindow
