// Where dialogs open, and their remembered window geometry.
#include "dialogs/dialoggeometry.h"

#include "shell/applicationsettings.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QSettings>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QWindow>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <algorithm>

namespace QVornaDialogs {

QString dialogGeometryOrganisation() { return QStringLiteral("VORNA"); }

QSettings dialogMemoryStore() {
  return QSettings(dialogGeometryOrganisation(), QString::fromLatin1(kSettingsApplication));
}

namespace {

QPointer<QWidget>& programWindow() {
  static QPointer<QWidget> window;
  return window;
}

// The window a dialog opens over: its parent's window when that is shown, else the program's
// main window when that is shown (dialogs the program makes without a parent belong to it).
QWidget* anchorOf(const QWidget& dialog) {
  if (QWidget* parent = dialog.parentWidget()) {
    QWidget* window = parent->window();
    if (window != &dialog && window->isVisible())
      return window;
  }
  QWidget* main = programWindow();
  return main && main != &dialog && main->isVisible() ? main : nullptr;
}

// Centres each dialog as it opens. The show event comes before the window is mapped; a message
// box fixes its size in its own show handler, so a resize until the window is shown to its parent
// centres it again.
class DialogCentring : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
    case QEvent::Show: {
      if (!watched->isWidgetType())
        break;
      auto* widget = static_cast<QWidget*>(watched);
      if (widget->isWindow() && qobject_cast<QDialog*>(widget) &&
          !widget->testAttribute(Qt::WA_Moved)) {
        opening = widget;
        place(*widget);
      }
      break;
    }
    case QEvent::Resize:
      if (opening && watched == opening.data())
        place(*opening);
      break;
    case QEvent::ShowToParent:
      if (watched == opening.data())
        opening = nullptr;
      break;
    default:
      break;
    }
    return false;
  }

private:
  static void place(QWidget& dialog) {
    // A window without a parent would be put in the screen's middle by the platform as it is
    // mapped: it belongs to the window it opens over.
    QWidget* anchor = anchorOf(dialog);
    if (!dialog.parentWidget() && anchor && dialog.windowHandle() && anchor->windowHandle())
      dialog.windowHandle()->setTransientParent(anchor->windowHandle());
    centreOnParent(dialog);
    // Not a position of its own: the next opening centres it again.
    dialog.setAttribute(Qt::WA_Moved, false);
  }
  QPointer<QWidget> opening;
};

} // namespace

void centreOnParent(QWidget& dialog) {
  const QWidget* anchor = anchorOf(dialog);
  QScreen* screen = anchor ? anchor->screen() : dialog.screen();
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  if (!screen)
    return;
  const QRect free = screen->availableGeometry();
  // A dialog never shown has no frame yet: it gets the frame its anchor window has.
  QSize frame = dialog.frameGeometry().size();
  if (frame == dialog.size() && anchor)
    frame += anchor->frameGeometry().size() - anchor->size();
  const QPoint centre = anchor ? anchor->frameGeometry().center() : free.center();
  QPoint at(centre.x() - frame.width() / 2, centre.y() - frame.height() / 2);
  at.setX(std::max(free.left(), std::min(at.x(), free.right() + 1 - frame.width())));
  at.setY(std::max(free.top(), std::min(at.y(), free.bottom() + 1 - frame.height())));
  dialog.move(at);
}

void centreDialogsAsTheyOpen(QWidget* mainWindow) {
  programWindow() = mainWindow;
  static QPointer<QObject> installed;
  QCoreApplication* app = QCoreApplication::instance();
  if (installed || !app)
    return;
  installed = new DialogCentring(app);
  app->installEventFilter(installed);
}

void restoreDialogGeometry(QWidget& dialog, const QString& key) {
  const QByteArray geometry = dialogMemoryStore().value(key).toByteArray();
  if (!geometry.isEmpty())
    dialog.restoreGeometry(geometry);
}

void saveDialogGeometry(const QWidget& dialog, const QString& key) {
  QSettings store = dialogMemoryStore();
  store.setValue(key, dialog.saveGeometry());
  store.sync();
}

int execWithStoredGeometry(QDialog& dialog, const QString& key) {
  restoreDialogGeometry(dialog, key);
  const int result = dialog.QDialog::exec();
  saveDialogGeometry(dialog, key);
  return result;
}

} // namespace QVornaDialogs
