#pragma once
// For the program's tests of the main window: a fresh window on the offscreen screen with an empty
// settings store, a recorder of critical log lines, and a responder that answers message boxes.

#include "analysis/analysisjobdispatcher.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/vornaresources.h"
#include "shell/applicationsettings.h"
#include "shell/userdialogs.h"
#include "vornaapptest.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtCore/QMutexLocker>
#include <QtCore/QSettings>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>
#include <QtCore/QThread>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtGui/QActionGroup>
#include <QtWidgets/QMenu>

#include <functional>
#include <memory>

namespace vornaTest {

// Empties the native settings store (the test process points it at a scratch folder), which
// stores again after a reset retired the stores.
inline void clearSettingsStore() {
  retireSettingsStores(false);
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  store.clear();
  store.sync();
  presetResourceRoot();
}

// A main window built as the program builds it, without a splash screen.
inline std::unique_ptr<QVornaMainWindow::QVornaMain> mainWindow(bool clearStore = true) {
  application();
  initVornaResources();
  if (clearStore)
    clearSettingsStore();
  return std::make_unique<QVornaMainWindow::QVornaMain>(nullptr, Qt::WindowFlags(), nullptr);
}

// How many connections a signal of sender has; signal is a SIGNAL(...) string. Reaches the
// protected QObject::receivers through a member pointer named by a subclass.
inline int receiverCount(const QObject* sender, const char* signal) {
  struct Peek : QObject {
    static int count(const QObject* object, const char* name) {
      return (object->*(&Peek::receivers))(name);
    }
  };
  return Peek::count(sender, signal);
}

// The connections of an action's triggered(bool) that the program made: menus, tool buttons and
// exclusive groups connect to it themselves, one connection each.
inline int programTriggeredConnections(const QAction* action) {
  int framework = action->actionGroup() ? 1 : 0;
  for (const QObject* owner : action->associatedObjects())
    if (owner->inherits("QMenu") || owner->inherits("QToolButton"))
      ++framework;
  return receiverCount(action, SIGNAL(triggered(bool))) - framework;
}

// Collects critical and fatal log lines while it lives.
class CriticalLog {
public:
  CriticalLog() {
    lines().clear();
    previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
          if (type == QtCriticalMsg || type == QtFatalMsg)
            lines().append(text);
        });
  }
  ~CriticalLog() { qInstallMessageHandler(previous); }
  CriticalLog(const CriticalLog&) = delete;
  CriticalLog& operator=(const CriticalLog&) = delete;
  static QStringList& lines() {
    static QStringList collected;
    return collected;
  }

private:
  QtMessageHandler previous = nullptr;
};

// Answers every message box with answer (or what `choose` picks for its text, when set) and
// records the texts and titles asked, while it lives.
class BoxAnswers {
public:
  explicit BoxAnswers(QMessageBox::StandardButton answer) {
    previous =
        QVornaUi::setResponder([this, answer](QMessageBox::Icon, const QString& title,
                                              const QString& text, QMessageBox::StandardButtons) {
          texts.append(text);
          titles.append(title);
          return choose ? choose(text) : answer;
        });
  }
  ~BoxAnswers() { QVornaUi::setResponder(previous); }
  BoxAnswers(const BoxAnswers&) = delete;
  BoxAnswers& operator=(const BoxAnswers&) = delete;
  QStringList texts;
  QStringList titles;
  std::function<QMessageBox::StandardButton(const QString& text)> choose;

private:
  QVornaUi::Responder previous;
};

// Every entry of View > Windows not yet on, turned on (each question answered OK); true once
// the window has laid them out.
inline bool openEveryWindowEntry(QVornaMainWindow::QVornaMain& window) {
  BoxAnswers boxes(QMessageBox::Ok);
  Q_EMIT window.menuWindows->aboutToShow();
  for (QAction* entry : window.menuWindows->actions())
    if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled() && entry->isCheckable() &&
        !entry->isChecked())
      entry->trigger();
  return waitUntilLaidOut(window);
}

// Every file and folder choice answered with none (as a user cancelling the chooser), while it
// lives.
class NoFileChosen {
public:
  NoFileChosen() {
    QVornaUi::setFileResponder(
        [](const QString&, const QString&, const QString&) { return QString(); });
    QVornaUi::setSaveFileResponder(
        [](const QString&, const QString&, const QString&, QString*) { return QString(); });
  }
  ~NoFileChosen() {
    QVornaUi::setFileResponder({});
    QVornaUi::setSaveFileResponder({});
  }
  NoFileChosen(const NoFileChosen&) = delete;
  NoFileChosen& operator=(const NoFileChosen&) = delete;
};

// A study folder in a temporary folder, the window's study folder while it lives. Study actions
// and openings read its definition strictly and load it into the document: `save` writes the
// document's definition (as a test has set it) there, complete.
class TemporaryStudy {
public:
  explicit TemporaryStudy(QVornaMainWindow::QVornaMain& studyWindow) : window(&studyWindow) {
    studyWindow.studyFolder = folder.path();
    save();
  }
  TemporaryStudy(const TemporaryStudy&) = delete;
  TemporaryStudy& operator=(const TemporaryStudy&) = delete;
  QString path() const { return folder.path(); }
  QString definitionPath() const { return folder.filePath(QStringLiteral("qvornadef.ini")); }
  // Writes the document's definition into the study's file; false when it cannot.
  bool save() {
    bool failed = false;
    window->doc->studyDefinition.saveAll(&failed, definitionPath());
    return !failed;
  }

private:
  QVornaMainWindow::QVornaMain* window;
  QTemporaryDir folder;
};

// Processes events until the window's analysis thread has ended and no postponed job waits;
// false when that has not happened within ms milliseconds.
inline bool waitUntilIdle(QVornaMainWindow::QVornaMain& window, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    const auto idle = [&window] {
      return !window.analysisThread.isRunning() &&
             !window.jobDispatcher->postponedAnalysisTimer().isActive();
    };
    if (idle()) {
      // A worker that has just ended has posted its last signals (the view it fills, the tab
      // it brings in front); deliver them before calling it idle, or a loaded machine sees the
      // window between the worker's end and its outcome.
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      QCoreApplication::sendPostedEvents();
      if (idle())
        return true;
    }
    QThread::msleep(2);
  }
  return false;
}

// Waits, without delivering events (the window would answer the task), until a worker has posted
// the task `name` to the window's channel and waits for the answer: the worker names the task
// under the channel's mutex and gives the mutex up only by waiting. False when that has not
// happened within ms milliseconds.
inline bool waitUntilTaskPosted(QVornaMainWindow::QVornaMain& window, const QString& name,
                                int ms = 30000) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    {
      QMutexLocker lock(&window.guiTasks.taskMutex);
      if (window.guiTasks.taskName == name && !window.guiTasks.taskDone)
        return true;
    }
    QThread::msleep(2);
  }
  return false;
}

// Posts one GUI task from a worker thread of its own to the window's dispatcher, as a run does,
// and processes events until the worker was released; `read` runs on the worker under the task
// mutex after the answer. The number of times the worker was released, -1 when it was not within
// ms milliseconds.
inline int postTaskFromWorker(
    QVornaMainWindow::QVornaMain& window, const QString& name,
    const std::function<void()>& read = [] {}, int ms = 10000) {
  auto& t = window.analysisThread;
  if (!t.taskMutex)
    t.setJob(*window.jobDispatcher->newJob());
  int released = 0;
  std::unique_ptr<QThread> worker(QThread::create([&] {
    t.postGuiTask(
        name, [] {},
        [&] {
          ++released;
          read();
        });
  }));
  worker->start();
  QElapsedTimer clock;
  clock.start();
  while (!worker->isFinished() && clock.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  if (worker->wait(1000))
    return released;
  t.wakeGuiTaskWaiter(); // a failed test must not leave the worker waiting for ever
  worker->wait();
  return -1;
}

} // namespace vornaTest
