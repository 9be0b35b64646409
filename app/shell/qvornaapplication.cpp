// The application object: settings, about dialog, and exceptions turned into reports.
#include "shell/qvornaapplication.h"
#include "widgets/numberentry.h"

#include "shell/applicationsettings.h"
#include "shell/logcategory.h"
#include "shell/qvornaaboutdialog.h"
#include "shell/userdialogs.h"

#include <QtCore/QMetaObject>

#include <exception>

namespace QVornaMainWindow {

QVornaApplication::QVornaApplication(int& argc, char** argv)
    : QApplication(argc, argv), settings(new ApplicationSettings) {
  QVornaWidgets::installNumberEntry(*this);
}

QVornaApplication::~QVornaApplication() {
  // Both pointers may be null here. The dialog is a widget and has to go while the application
  // object still exists, hence in this body and not after it.
  delete settings;
  delete aboutDialog;
}

bool QVornaApplication::notify(QObject* receiver, QEvent* event) {
  QString text;
  try {
    // Without an exception the receiver's result is passed on unchanged; the handlers below only
    // fill text, copying it because the exception object ends with its catch block.
    return QApplication::notify(receiver, event);
  } catch (const char* message) {
    text = QString::fromUtf8(message);
  } catch (const std::exception& e) {
    text = QString::fromUtf8(e.what());
  } catch (...) {
    text = QStringLiteral("Unknown exception");
  }
  // Logged at once, so the failure is on record even if the event loop ends before the queued box
  // is shown.
  qCCritical(logCategory).noquote() << "Unhandled exception in an event handler:" << text;
  // The box waits for the current event to finish; a modal loop inside notify could re-enter
  // the handler that just threw.
  QMetaObject::invokeMethod(
      this,
      [text] {
        QVornaUi::showMessage(nullptr, QMessageBox::Critical, tr("Operation abandoned"),
                              tr("An operation failed and was abandoned:\n%1").arg(text));
      },
      Qt::QueuedConnection);
  // Tells the sender that the event was not handled.
  return false;
}

void QVornaApplication::writeApplicationSettings() {
  if (logCategory().isDebugEnabled())
    qCDebug(logCategory) << "void QVornaMainWindow::QVornaApplication::writeApplicationSettings()";
  // The record must take the widgets' values before it is written, or the previous values would be
  // stored.
  settings->readFromGui();
  settings->write();
}

void QVornaApplication::rereadApplicationSettings() {
  settings->read();
  settings->ensureUserResourceFolders();
}

QVornaApplication* vornaApp() {
  // Null both when no application object exists and when it is of another class, such as a plain
  // QApplication.
  return qobject_cast<QVornaApplication*>(QCoreApplication::instance());
}

} // namespace QVornaMainWindow
