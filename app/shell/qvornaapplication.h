#pragma once
// The application object: owns the application settings record and the about dialog, and keeps
// the program running when an event handler or slot throws.

#include <QtWidgets/QApplication>

class ApplicationSettings;

namespace QVornaMainWindow {

class QVornaAboutDialog;

class QVornaApplication : public QApplication {
  Q_OBJECT
public:
  QVornaApplication(int& argc, char** argv);
  ~QVornaApplication() override;

  // QApplication::notify; an exception that escapes it is logged as an error line and shown in
  // a critical box queued behind the current event, and the event loop goes on.
  bool notify(QObject* receiver, QEvent* event) override;

  // Copies the widgets' values into the settings record and stores it.
  void writeApplicationSettings();
  // Reads the settings record again and makes sure the user-writable resource folders exist.
  void rereadApplicationSettings();

  QVornaAboutDialog* aboutDialog = nullptr; // owned
  ApplicationSettings* settings = nullptr;  // owned
};

// The application object, or null outside the program (tests of single widgets).
QVornaApplication* vornaApp();

} // namespace QVornaMainWindow
