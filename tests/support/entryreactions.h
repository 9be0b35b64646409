#pragma once
// For the tests that every enabled entry of a window does something: the entries a user can reach
// (menus, tool bars, context menus, tool buttons of docks), enumerated from the widgets, each
// triggered offscreen with every question answered "no" or "cancel", and what it did told apart:
// it changed something a user sees (the window's picture, a window shown or hidden, a file, the
// clipboard, an entry's state), it asked or told in a box or a dialog, or it did nothing.

#include "shell/browseropen.h"
#include "shell/userdialogs.h"
#include "vornaapptest.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDateTime>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QWidget>
#include <QtWidgets/QWidgetAction>

#include <memory>
#include <optional>
#include <vector>

namespace vornaTest {

// What triggering an entry did.
enum class EntryReaction { Changed, Asked, Nothing };

inline const char* reactionName(EntryReaction r) {
  return r == EntryReaction::Changed ? "changed something"
         : r == EntryReaction::Asked ? "asked or told in a box"
                                     : "did nothing";
}

// The entries a user reaches under `roots`: every action that a menu, tool bar, tool button or
// context menu of a widget inside one of the roots shows (whoever owns the action), once each, in
// a stable order. Separators, submenu entries and entries that hold a widget are left out: they
// trigger nothing themselves. Guarded: an entry may rebuild others.
inline QList<QPointer<QAction>> reachableEntries(const QList<QWidget*>& roots) {
  QList<QPointer<QAction>> entries;
  QSet<QAction*> seen;
  // The window a widget shows in: a menu's is the one of the widget it opens from, a dock's the
  // window it docks in. Dialogs of a root are windows of their own, left to their own tests.
  const auto hostWindow = [](QWidget* widget) {
    while (widget && (qobject_cast<QMenu*>(widget) || qobject_cast<QDockWidget*>(widget)) &&
           widget->parentWidget())
      widget = widget->parentWidget();
    for (QWidget* w = widget; w; w = w->parentWidget()) {
      if (w->isWindow() && !qobject_cast<QDockWidget*>(w) && !qobject_cast<QMenu*>(w))
        return w;
    }
    return widget;
  };
  for (QWidget* root : roots) {
    QList<QWidget*> widgets{root};
    widgets << root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
      if (hostWindow(widget) != root)
        continue;
      const bool shows = qobject_cast<QMenu*>(widget) || qobject_cast<QToolBar*>(widget) ||
                         qobject_cast<QToolButton*>(widget) ||
                         widget->contextMenuPolicy() == Qt::ActionsContextMenu;
      if (!shows)
        continue;
      for (QAction* action : widget->actions()) {
        if (seen.contains(action) || action->isSeparator() || action->menu() ||
            qobject_cast<QWidgetAction*>(action))
          continue;
        seen.insert(action);
        entries.append(action);
      }
    }
  }
  return entries;
}

// The menus the entry sits in, from the outermost, told that they are about to show (as opening
// them does: some set their entries' states then).
inline void openMenusOf(const QAction* action) {
  QList<QMenu*> chain;
  for (QObject* owner : action->associatedObjects())
    for (auto* menu = qobject_cast<QMenu*>(owner); menu && chain.size() < 8;) {
      chain.prepend(menu);
      QMenu* outer = nullptr;
      for (QObject* o : menu->menuAction()->associatedObjects())
        if ((outer = qobject_cast<QMenu*>(o)))
          break;
      menu = outer;
    }
  for (QMenu* menu : chain)
    Q_EMIT menu->aboutToShow();
}

// Whether a user can trigger the entry: it is enabled and shown, and so is a menu it sits in
// (up to the menu bar), once its menus were opened, or a tool button or tool bar that shows it.
inline bool userCanTrigger(const QAction* action) {
  openMenusOf(action);
  if (!action->isEnabled() || !action->isVisible())
    return false;
  bool reachable = false;
  for (QObject* owner : action->associatedObjects()) {
    auto* menu = qobject_cast<QMenu*>(owner);
    if (!menu) {
      // A tool button or tool bar in a disabled dock or tool bar cannot be clicked.
      if (const auto* widget = qobject_cast<const QWidget*>(owner))
        reachable = reachable || widget->isEnabled();
      continue;
    }
    const QAction* up = menu->menuAction();
    bool open = true;
    for (int depth = 0; up && depth < 8; ++depth) {
      if (!up->isEnabled() || !up->isVisible()) {
        open = false;
        break;
      }
      const QMenu* outer = nullptr;
      for (QObject* o : up->associatedObjects())
        if ((outer = qobject_cast<QMenu*>(o)))
          break;
      up = outer ? outer->menuAction() : nullptr;
    }
    reachable = reachable || open;
  }
  return reachable;
}

// A disabled entry says what enables it, or that this version does not do it: a tip of its own
// (not its name again).
inline bool disabledWithTip(const QAction* action) {
  const QString tip = action->toolTip();
  QString name = action->text();
  name.remove(QLatin1Char('&'));
  return !action->isEnabled() && !tip.isEmpty() && tip != name && tip != action->iconText();
}

// While it lives, every question of the program is answered as a careful user answers: Cancel
// where it is offered, else No, else OK; file, folder, text, number, colour and font choices are
// cancelled; addresses are taken as opened; real modal dialogs are rejected and popup menus
// closed. `asked` counts all of them.
class CautiousAnswers {
public:
  CautiousAnswers() {
    previousBox =
        QVornaUi::setResponder([this](QMessageBox::Icon, const QString& title, const QString& text,
                                      QMessageBox::StandardButtons buttons) {
          note(title + QStringLiteral(": ") + text);
          for (QMessageBox::StandardButton b :
               {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort, QMessageBox::Close})
            if (buttons & b)
              return b;
          return QMessageBox::Ok;
        });
    previousFile =
        QVornaUi::setFileResponder([this](const QString& caption, const QString&, const QString&) {
          note(QStringLiteral("file chooser ") + caption);
          return QString();
        });
    previousFiles =
        QVornaUi::setFilesResponder([this](const QString& caption, const QString&, const QString&) {
          note(QStringLiteral("files chooser ") + caption);
          return QStringList();
        });
    previousSave = QVornaUi::setSaveFileResponder(
        [this](const QString& caption, const QString&, const QString&, QString*) {
          note(QStringLiteral("save chooser ") + caption);
          return QString();
        });
    previousText = QVornaUi::setTextResponder([this](const QString& title, const QString&) {
      note(QStringLiteral("text input ") + title);
      return std::optional<QString>();
    });
    previousDouble =
        QVornaUi::setDoubleResponder([this](const QString& title, const QString&, double) {
          note(QStringLiteral("number input ") + title);
          return std::optional<double>();
        });
    previousColor = QVornaUi::setColorResponder([this](const QColor&, const QString& title) {
      note(QStringLiteral("colour chooser ") + title);
      return QColor();
    });
    previousFont = QVornaUi::setFontResponder([this](const QFont&, const QString& title) {
      note(QStringLiteral("font chooser ") + title);
      return std::optional<QFont>();
    });
    previousNamed = QVornaUi::setNamedButtonResponder(
        [this](QMessageBox::Icon, const QString& title, const QString& text, const QStringList&) {
          note(title + QStringLiteral(": ") + text);
          return QString();
        });
    previousUrl = QVornaUi::setUrlOpener([this](const QUrl& url) {
      note(QStringLiteral("address ") + url.toString());
      return true;
    });
    modal = std::make_unique<ModalAnswerer>([this](QWidget& window) {
      note(QStringLiteral("dialog ") + window.objectName());
      if (auto* dialog = qobject_cast<QDialog*>(&window))
        dialog->reject();
      else
        window.close();
    });
    modal->start();
    popups = new QTimer(QCoreApplication::instance());
    QObject::connect(popups, &QTimer::timeout, [this] {
      if (QWidget* popup = QApplication::activePopupWidget()) {
        note(QStringLiteral("popup ") + popup->objectName());
        popup->close();
      }
    });
    popups->start(10);
  }
  ~CautiousAnswers() {
    delete popups.data();
    modal.reset();
    QVornaUi::setResponder(previousBox);
    QVornaUi::setFileResponder(previousFile);
    QVornaUi::setFilesResponder(previousFiles);
    QVornaUi::setSaveFileResponder(previousSave);
    QVornaUi::setTextResponder(previousText);
    QVornaUi::setDoubleResponder(previousDouble);
    QVornaUi::setColorResponder(previousColor);
    QVornaUi::setFontResponder(previousFont);
    QVornaUi::setNamedButtonResponder(previousNamed);
    QVornaUi::setUrlOpener(previousUrl);
  }
  CautiousAnswers(const CautiousAnswers&) = delete;
  CautiousAnswers& operator=(const CautiousAnswers&) = delete;

  QStringList asked; // what was asked, in order

private:
  void note(const QString& what) { asked.append(what); }

  QVornaUi::Responder previousBox;
  QVornaUi::FileResponder previousFile;
  QVornaUi::FilesResponder previousFiles;
  QVornaUi::SaveFileResponder previousSave;
  QVornaUi::TextResponder previousText;
  QVornaUi::DoubleResponder previousDouble;
  QVornaUi::ColorResponder previousColor;
  QVornaUi::FontResponder previousFont;
  QVornaUi::NamedButtonResponder previousNamed;
  QVornaUi::UrlOpener previousUrl;
  std::unique_ptr<ModalAnswerer> modal;
  QPointer<QTimer> popups;
};

// What a user can see of the program and its files at one moment: which windows show and their
// pictures, the state of every entry of the watched windows, the files below `folders` and the
// clipboard.
class SeenState {
public:
  SeenState(const QList<QWidget*>& watchedWindows, QStringList watchedFolders)
      : folders(std::move(watchedFolders)) {
    for (QWidget* window : watchedWindows)
      windows.append(window);
  }

  bool watches(const QWidget* window) const {
    for (const QPointer<QWidget>& w : windows)
      if (w == window)
        return true;
    return false;
  }

  QByteArray take() const {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto add = [&hash](const QString& text) { hash.addData(text.toUtf8()); };
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && !qobject_cast<QMenu*>(top))
        add(QStringLiteral("window %1 %2 %3;")
                .arg(top->objectName(), top->windowTitle(), top->metaObject()->className()));
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() && !qobject_cast<QMenu*>(top) && !watches(top)) {
        const QImage picture = top->grab().toImage();
        hash.addData(QByteArrayView(picture.constBits(), picture.sizeInBytes()));
      }
    for (const QPointer<QWidget>& window : windows) {
      if (!window || !window->isVisible())
        continue;
      const QImage picture = window->grab().toImage();
      hash.addData(QByteArrayView(picture.constBits(), picture.sizeInBytes()));
      for (const QAction* action : window->findChildren<QAction*>())
        add(QStringLiteral("%1%2%3%4%5;")
                .arg(action->isEnabled())
                .arg(action->isChecked())
                .arg(action->isVisible())
                .arg(action->text(), action->toolTip()));
    }
    for (const QString& folder : folders) {
      QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
      while (it.hasNext()) {
        const QFileInfo file(it.next());
        add(QStringLiteral("%1 %2 %3;")
                .arg(file.filePath())
                .arg(file.size())
                .arg(file.lastModified().toMSecsSinceEpoch()));
      }
    }
    if (const QClipboard* clipboard = QGuiApplication::clipboard()) {
      add(clipboard->text());
      const QImage image = clipboard->image();
      hash.addData(QByteArrayView(image.constBits(), image.sizeInBytes()));
    }
    return hash.result();
  }

private:
  QList<QPointer<QWidget>> windows;
  QStringList folders;
};

// Triggers `action` as a click does and tells what it did, by `seen` and `answers`; the events it
// queues (a deferred repaint, a posted slot) are delivered first.
inline EntryReaction triggerAndTell(QAction& action, const SeenState& seen,
                                    CautiousAnswers& answers) {
  // Other windows a former entry showed go out of sight, so that showing one again shows.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->isVisible() && !qobject_cast<QMenu*>(top) && !seen.watches(top))
      top->hide();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  const QByteArray before = seen.take();
  const qsizetype askedBefore = answers.asked.size();
  action.trigger();
  for (int round = 0; round < 3; ++round) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
  if (answers.asked.size() > askedBefore)
    return EntryReaction::Asked;
  return seen.take() != before ? EntryReaction::Changed : EntryReaction::Nothing;
}

} // namespace vornaTest
