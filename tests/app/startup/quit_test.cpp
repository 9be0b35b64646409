// Exit ends the program whatever window is open: the text editor and the study log go with the
// main window, unsaved text is asked about once, and Cancel keeps everything open. Driven as a
// user does, in-process through the program's own start-up and loop.
#include "docks/qvornatexteditor.h"
#include "mainwindow/qvornamain.h"
#include "shell/logging.h"
#include "shell/startup.h"
#include "shell/userdialogs.h"
#include "vornaapptest.h"
#include "watchdog.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTextEdit>

#include <chrono>
#include <functional>

namespace {

using QVornaMainWindow::QVornaMain;

QString readText(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The program's windows a user sees.
QStringList visibleWindows() {
  QStringList shown;
  for (const QWidget* widget : QApplication::topLevelWidgets())
    if (widget->isVisible())
      shown << widget->objectName();
  return shown;
}

// A study folder holding a study log, and the window showing both editor windows with text typed
// into the editor, as View > Windows > Text editor and Settings > Show study log leave them.
class OpenEditors {
public:
  OpenEditors() {
    QFile log(QDir(study.path()).filePath(QStringLiteral("qvornalog.html")));
    if (log.open(QIODevice::WriteOnly))
      log.write("<html><body><p>subject 01 done</p></body></html>");
  }
  void open(QVornaMain& window) const {
    window.actionTextEditor->trigger();
    QTest::keyClicks(window.textEditor->textEdit, QStringLiteral("notes on subject 01"));
    window.studyFolder = study.path();
    window.actionShowStudyLog->trigger();
  }
  QTemporaryDir study;
};

// Runs the program without a command line; `shown` drives it once its window is shown. The
// watch fails the test when the program does not end.
int runProgram(const std::function<void(QVornaMain&)>& shown) {
  vornaTest::useOffscreenScreen();
  vornaTest::presetResourceRoot();
  QByteArray program("qvorna");
  char* argv[] = {program.data(), nullptr};
  vornaTest::Watchdog watch("the program's end after Exit", std::chrono::seconds(120));
  return runQVorna(1, argv, shown, {});
}

// Records the message boxes and answers them in turn.
class Answers {
public:
  explicit Answers(QList<QMessageBox::StandardButton> inTurn) : answers(std::move(inTurn)) {
    previous = QVornaUi::setResponder([this](QMessageBox::Icon, const QString&, const QString& text,
                                             QMessageBox::StandardButtons) {
      texts << text;
      return answers.isEmpty() ? QMessageBox::Cancel : answers.takeFirst();
    });
  }
  ~Answers() { QVornaUi::setResponder(previous); }
  Answers(const Answers&) = delete;
  Answers& operator=(const Answers&) = delete;
  QStringList texts;

private:
  QList<QMessageBox::StandardButton> answers;
  QVornaUi::Responder previous;
};

const QString kUnsavedQuestion =
    QStringLiteral("The document has been modified.\nDo you want to save your changes?");

// File > Exit with the editor and the study log open: one question about the typed text, and
// after Discard or Save nothing is left and the program ends as usual; Save writes the text.
TEST(Quit, ExitWithTheEditorAndTheStudyLogOpenEndsTheProgram) {
  for (const QMessageBox::StandardButton answer : {QMessageBox::Discard, QMessageBox::Save}) {
    SCOPED_TRACE(answer == QMessageBox::Discard ? "Discard" : "Save");
    OpenEditors editors;
    const QString saved = QDir(editors.study.path()).filePath(QStringLiteral("notes.txt"));
    const auto previousSaver = QVornaUi::setSaveFileResponder(
        [&saved](const QString&, const QString&, const QString&, QString*) { return saved; });
    Answers answers({answer});
    QStringList openBeforeExit;
    const int result = runProgram([&](QVornaMain& window) {
      editors.open(window);
      openBeforeExit = visibleWindows();
      window.actionExit->trigger();
    });
    QVornaUi::setSaveFileResponder(previousSaver);
    EXPECT_EQ(result, 0);
    for (const char* name : {"MainWindow", "QVornaTextEditor", "StudyLogViewer"})
      EXPECT_TRUE(openBeforeExit.contains(QLatin1String(name)))
          << name << " not open: " << openBeforeExit.join(u' ').toStdString();
    EXPECT_EQ(answers.texts, QStringList{kUnsavedQuestion});
    EXPECT_EQ(QFile::exists(saved), answer == QMessageBox::Save);
    if (answer == QMessageBox::Save)
      EXPECT_EQ(readText(saved), QStringLiteral("notes on subject 01"));
    EXPECT_TRUE(readText(logFilePath()).contains(QStringLiteral("REGULAR SHUTDOWN")));
  }
}

// Cancel keeps the program with all its windows; the next Exit asks again and ends it. The
// editor's own Exit hides only the editor, and the program's Exit then asks nothing more.
TEST(Quit, CancelKeepsEveryWindowAndTheEditorsOwnExitClosesOnlyIt) {
  OpenEditors editors;
  Answers answers({QMessageBox::Cancel, QMessageBox::Discard, QMessageBox::Discard});
  QStringList afterCancel, afterEditorExit;
  int questionsAtEditorExit = 0;
  const int result = runProgram([&](QVornaMain& window) {
    editors.open(window);
    window.actionExit->trigger();
    afterCancel = visibleWindows();
    window.textEditor->exitAct->trigger();
    questionsAtEditorExit = static_cast<int>(answers.texts.size());
    afterEditorExit = visibleWindows();
    window.actionExit->trigger();
  });
  EXPECT_EQ(result, 0);
  for (const char* name : {"MainWindow", "QVornaTextEditor", "StudyLogViewer"})
    EXPECT_TRUE(afterCancel.contains(QLatin1String(name))) << name;
  EXPECT_EQ(questionsAtEditorExit, 2);
  EXPECT_FALSE(afterEditorExit.contains(QStringLiteral("QVornaTextEditor")));
  EXPECT_TRUE(afterEditorExit.contains(QStringLiteral("MainWindow")));
  // The Discard at the editor's own Exit was the answer: the program's Exit does not ask again.
  EXPECT_EQ(answers.texts, (QStringList{kUnsavedQuestion, kUnsavedQuestion}));
}

} // namespace
