// Exit ends the program whatever window is open: the text editor and the study log go with the
// main window, unsaved text is asked about once, and Cancel keeps everything open. Driven as a
// user does, in-process through the program's own start-up and loop, and the built program under
// an X server with the keys a user presses, ended by Exit and by SIGTERM.
#include "docks/qvornatexteditor.h"
#include "mainwindow/qvornamain.h"
#include "shell/logging.h"
#include "shell/startup.h"
#include "shell/userdialogs.h"
#include "vornaapptest.h"
#include "watchdog.h"
#include "xserver.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QTextEdit>

#include <chrono>
#include <csignal>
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

// About the untitled text typed in the editor, which it names.
const QString kUnsavedQuestion =
    QStringLiteral("The document has been modified.\nDo you want to save your changes?\n\n"
                   "Document: untitled.txt (shown by the program, in no file yet)");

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
    if (answer == QMessageBox::Save) {
      EXPECT_EQ(readText(saved), QStringLiteral("notes on subject 01"));
    }
    EXPECT_TRUE(readText(logFilePath()).contains(QStringLiteral("REGULAR SHUTDOWN")));
  }
}

// Cancel keeps the program with all its windows; the next Exit asks again and ends it. The
// editor's own Exit hides only the editor, and the program's Exit then asks nothing more.
TEST(Quit, CancelKeepsEveryWindowAndTheEditorsOwnExitClosesOnlyIt) {
  OpenEditors editors;
  Answers answers({QMessageBox::Cancel, QMessageBox::Discard, QMessageBox::Discard});
  QStringList afterCancel, afterEditorExit;
  QString editorExitTip;
  int questionsAtEditorExit = 0;
  const int result = runProgram([&](QVornaMain& window) {
    editors.open(window);
    window.actionExit->trigger();
    afterCancel = visibleWindows();
    editorExitTip = window.textEditor->exitAct->statusTip();
    window.textEditor->exitAct->trigger();
    questionsAtEditorExit = static_cast<int>(answers.texts.size());
    afterEditorExit = visibleWindows();
    window.actionExit->trigger();
  });
  EXPECT_EQ(result, 0);
  for (const char* name : {"MainWindow", "QVornaTextEditor", "StudyLogViewer"})
    EXPECT_TRUE(afterCancel.contains(QLatin1String(name))) << name;
  EXPECT_EQ(questionsAtEditorExit, 2);
  EXPECT_EQ(editorExitTip, QStringLiteral("Close the text editor")) << "it ends no program";
  EXPECT_FALSE(afterEditorExit.contains(QStringLiteral("QVornaTextEditor")));
  EXPECT_TRUE(afterEditorExit.contains(QStringLiteral("MainWindow")));
  // The Discard at the editor's own Exit was the answer: the program's Exit does not ask again.
  EXPECT_EQ(answers.texts, (QStringList{kUnsavedQuestion, kUnsavedQuestion}));
}

// --- The built program under an X server ----------------------------------------------------

// The built program started as a user starts it, in a home of its own with a resource root and a
// study folder holding a study log, so no first-start question comes.
class Program {
public:
  Program(const QString& onDisplay, const QString& xdotoolPath)
      : display(onDisplay), xdotool(xdotoolPath) {
    for (const char* sub : {"config", "data", "cache"})
      QDir(home.path()).mkpath(QString::fromLatin1(sub));
    const QString config = home.filePath(QStringLiteral("config"));
    vornaTest::presetResourceRoot(config.toStdString());
    QDir(home.path()).mkpath(QStringLiteral("study"));
    const QString study = home.filePath(QStringLiteral("study"));
    QFile log(QDir(study).filePath(QStringLiteral("qvornalog.html")));
    if (log.open(QIODevice::WriteOnly))
      log.write("<html><body><p>subject 01 done</p></body></html>");
    log.close();
    {
      QSettings store(settingsFile(), QSettings::IniFormat);
      store.setValue(QStringLiteral("StudyFolder/histStudyFolder1"), study);
      store.setValue(QStringLiteral("StudyFolder/currentStudyFolderSelection"), 0);
    }
    // What a save the last run did not finish left beside the settings.
    QFile cut(settingsFile() + QStringLiteral(".k1LLed"));
    if (cut.open(QIODevice::WriteOnly))
      cut.write("[General]\n");
    cut.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    qvorna.setProcessEnvironment(env);
    qvorna.start(vornaTest::buildPath(VORNA_QVORNA_REL), QStringList());
  }
  ~Program() {
    if (qvorna.state() != QProcess::NotRunning) {
      qvorna.kill();
      qvorna.waitForFinished(10000);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  QString settingsFile() const {
    return home.filePath(QStringLiteral("config/qvorna/VORNA (Qt version).conf"));
  }
  QString log() const { return readText(home.filePath(QStringLiteral("data/qvorna/vorna.log"))); }
  QString tool(const QStringList& arguments) const {
    return vornaTest::runXTool(xdotool, arguments, display).trimmed();
  }
  // The shown window whose title matches `title` (a regular expression), waited for up to 90 s
  // (a loaded machine starts slowly); empty when none shows.
  QString window(const QString& title) {
    for (int waited = 0; waited < 90000 && qvorna.state() == QProcess::Running; waited += 250) {
      const QString found = tool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                  QStringLiteral("--name"), title})
                                .section(QLatin1Char('\n'), 0, 0);
      if (!found.isEmpty())
        return found;
      qvorna.waitForFinished(250);
    }
    return QString();
  }
  // Keys as a user types them into `window`, one after the other, in one go: the program takes
  // them in order, and a menu a key opens takes the keys after it (the toolkit hands keys to the
  // open popup), so nothing needs to be waited for between them.
  void keys(const QString& window, const QStringList& sequence) const {
    tool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    tool(QStringList{QStringLiteral("key"), QStringLiteral("--clearmodifiers")} + sequence);
  }
  void type(const QString& window, const QString& text) const {
    tool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("50"), text});
  }
  bool ended() { return qvorna.waitForFinished(60000); }

  QTemporaryDir home;
  QString display;
  QString xdotool;
  QProcess qvorna;
};

// The road a user takes: the program started, View > Windows > Text editor opened and text typed
// into it, Settings > Show study log opened; then File > Exit (Ctrl+Q) asks once about the text
// and, after Discard, ends the program, or SIGTERM ends it without a question (also while that
// question waits), each with the regular shutdown line. The start removed what a cut-off save of
// the settings had left.
TEST(QuitRoad, TheBuiltProgramEndsByExitOrSigtermWithTheEditorAndTheStudyLogOpen) {
  const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
  vornaTest::XServer x;
  if (xdotool.isEmpty() || x.display.isEmpty())
    GTEST_SKIP() << "Xvfb or xdotool not installed";
  enum class End { Exit, Sigterm, SigtermWhileExitAsks };
  for (const End end : {End::Exit, End::Sigterm, End::SigtermWhileExitAsks}) {
    SCOPED_TRACE(end == End::Exit      ? "File > Exit"
                 : end == End::Sigterm ? "SIGTERM"
                                       : "SIGTERM while Exit asks");
    Program program(x.display, xdotool);
    ASSERT_TRUE(program.qvorna.waitForStarted(10000));
    const QString main = program.window(QStringLiteral("\\.vws - VORNA \\(Qt version\\)$"));
    ASSERT_FALSE(main.isEmpty()) << "no main window:\n"
                                 << program.qvorna.readAllStandardError().toStdString()
                                 << program.log().toStdString();
    EXPECT_FALSE(QFile::exists(program.settingsFile() + QStringLiteral(".k1LLed")));
    program.keys(main, {QStringLiteral("alt+v"), QStringLiteral("w"), QStringLiteral("t")});
    const QString editor = program.window(QStringLiteral("^untitled\\.txt"));
    ASSERT_FALSE(editor.isEmpty()) << "View > Windows > Text editor opened nothing";
    program.type(editor, QStringLiteral("notes on subject 01"));
    program.keys(main, {QStringLiteral("alt+s"), QStringLiteral("s")});
    ASSERT_FALSE(program.window(QStringLiteral("^qvornalog\\.html")).isEmpty())
        << "Settings > Show study log opened nothing";
    if (end != End::Sigterm) {
      program.keys(main, {QStringLiteral("ctrl+q")});
      // The one question about the typed text, titled with the action; Discard is the button
      // after Save.
      const QString question = program.window(QStringLiteral("^Text editor: Exit$"));
      ASSERT_FALSE(question.isEmpty()) << "Exit asked nothing about the typed text";
      if (end == End::Exit)
        program.keys(question, {QStringLiteral("Tab"), QStringLiteral("space")});
    }
    if (end != End::Exit) {
      ASSERT_EQ(::kill(static_cast<pid_t>(program.qvorna.processId()), SIGTERM), 0);
    }
    ASSERT_TRUE(program.ended()) << "the program kept running:\n" << program.log().toStdString();
    EXPECT_EQ(program.qvorna.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.qvorna.exitCode(), 0);
    EXPECT_TRUE(program.log().contains(QStringLiteral("REGULAR SHUTDOWN")))
        << program.log().toStdString();
  }
}

} // namespace
