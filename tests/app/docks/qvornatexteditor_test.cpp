// The built-in text editor: its start, modified marks, saving, the save prompt on close and on
// generated listings, HTML documents and its geometry from the settings; a discarded edit goes,
// a listing is a document of its own, and a save keeps the file's form and what others wrote.
#include "docks/qvornatexteditor.h"
#include "mainwindow/desktoplayouts.h"
#include "shell/userdialogs.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtGui/QTextBlock>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTextEdit>

#include <functional>
#include <optional>

namespace {

using QVornaDockWidgets::QVornaTextEditor;

// Answers the next boxes with the given buttons, in order, and records their texts.
struct Answers {
  explicit Answers(QList<QMessageBox::StandardButton> buttons) : queue(std::move(buttons)) {
    previous = QVornaUi::setResponder([this](QMessageBox::Icon, const QString&, const QString& text,
                                             QMessageBox::StandardButtons) {
      texts << text;
      return queue.isEmpty() ? QMessageBox::Ok : queue.takeFirst();
    });
  }
  ~Answers() { QVornaUi::setResponder(previous); }
  Answers(const Answers&) = delete;
  Answers& operator=(const Answers&) = delete;
  QList<QMessageBox::StandardButton> queue;
  QStringList texts;
  QVornaUi::Responder previous;
};

struct SaveName {
  explicit SaveName(QString name) : answer(std::move(name)) {
    previous = QVornaUi::setSaveFileResponder(
        [this](const QString&, const QString&, const QString&, QString*) {
          ++calls;
          return answer;
        });
  }
  ~SaveName() { QVornaUi::setSaveFileResponder(previous); }
  SaveName(const SaveName&) = delete;
  SaveName& operator=(const SaveName&) = delete;
  QString answer;
  int calls = 0;
  QVornaUi::SaveFileResponder previous;
};

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

class TextEditor : public testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    ASSERT_TRUE(scratch.isValid());
  }
  QString path(const char* name) const {
    return QDir(scratch.path()).filePath(QLatin1String(name));
  }
  QTemporaryDir scratch;
};

TEST_F(TextEditor, StartsUntitledWithCutAndCopyOffAndReady) {
  // Paste follows the clipboard, which other tests of this process may have filled or not.
  QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
  QVornaTextEditor editor;
  EXPECT_EQ(editor.windowTitle(), QStringLiteral("untitled.txt[*] - VORNA (Qt version)"));
  EXPECT_FALSE(editor.cutAct->isEnabled());
  EXPECT_FALSE(editor.copyAct->isEnabled());
  EXPECT_TRUE(editor.pasteAct->isEnabled());
  EXPECT_EQ(editor.statusBar()->currentMessage(), QStringLiteral("Ready"));
  EXPECT_EQ(editor.textEdit->font().family(), QStringLiteral("Monospace"));
  EXPECT_EQ(editor.fileMenu->actions().size(), 6);
  EXPECT_EQ(editor.saveAct->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
  EXPECT_EQ(editor.fileToolBar->iconSize(), QSize(32, 32));
  EXPECT_FALSE(editor.isVisible());
}

TEST_F(TextEditor, TypingMarksTheDocumentAndLoadingOrSavingClearsTheMark) {
  QVornaTextEditor editor;
  editor.show();
  QTest::keyClicks(editor.textEdit, QStringLiteral("abc"));
  EXPECT_TRUE(editor.isWindowModified());
  editor.textEdit->selectAll();
  EXPECT_TRUE(editor.copyAct->isEnabled());
  const QString file = path("a.txt");
  write(file, "line\n");
  {
    Answers discard({QMessageBox::Discard}); // the typed text is asked about first
    ASSERT_TRUE(editor.openTextFile(file));
  }
  EXPECT_FALSE(editor.isWindowModified());
  EXPECT_EQ(editor.windowTitle(), QStringLiteral("a.txt[*] - VORNA (Qt version)"));
  QTest::keyClicks(editor.textEdit, QStringLiteral("x"));
  EXPECT_TRUE(editor.isWindowModified());
  ASSERT_TRUE(editor.save());
  EXPECT_FALSE(editor.isWindowModified());
  EXPECT_EQ(readAll(file), QByteArray("xline\n"));
}

TEST_F(TextEditor, SavingUntitledAsksAndCancelLeavesItModified) {
  QVornaTextEditor editor;
  editor.textEdit->insertPlainText(QStringLiteral("text"));
  SaveName cancel{QString()};
  EXPECT_FALSE(editor.save());
  EXPECT_EQ(cancel.calls, 1);
  EXPECT_TRUE(editor.textEdit->document()->isModified());
}

TEST_F(TextEditor, CloseAsksAndOnlyTheMainWindowsEditorUnchecksItsAction) {
  auto window = vornaTest::mainWindow();
  QVornaTextEditor* editor = window->textEditor;
  window->actionTextEditor->trigger();
  ASSERT_TRUE(editor->isVisible());
  editor->textEdit->insertPlainText(QStringLiteral("unsaved"));
  {
    Answers answers({QMessageBox::Cancel});
    editor->close();
    EXPECT_EQ(answers.texts.value(0),
              QStringLiteral("The document has been modified.\nDo you want to save your changes?"
                             "\n\nDocument: untitled.txt (shown by the program, in no file yet)"));
  }
  EXPECT_TRUE(editor->isVisible());
  EXPECT_TRUE(window->actionTextEditor->isChecked());
  {
    Answers answers({QMessageBox::Discard});
    editor->close();
  }
  EXPECT_FALSE(editor->isVisible());
  EXPECT_FALSE(window->actionTextEditor->isChecked());
  // Discarded means gone: shown again, the editor holds the document as it was, unmarked.
  EXPECT_EQ(editor->textEdit->toPlainText(), QString());
  EXPECT_FALSE(editor->isWindowModified());

  // The study-log viewer is no "TextEditor": its close leaves the action alone.
  window->actionTextEditor->setChecked(true);
  QVornaTextEditor* log = window->studyLogViewer;
  log->show();
  log->close();
  EXPECT_FALSE(log->isVisible());
  EXPECT_TRUE(window->actionTextEditor->isChecked());
}

TEST_F(TextEditor, HtmlStaysHtmlWhenSavedAndStopsWrapping) {
  QVornaTextEditor editor;
  const QString log = path("qvornalog.html");
  write(log, "<html><body><p><b>Job 1</b> done</p></body></html>");
  ASSERT_TRUE(editor.openHtmlFile(log));
  EXPECT_EQ(editor.textEdit->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_TRUE(editor.isVisible());
  editor.textEdit->moveCursor(QTextCursor::End);
  editor.textEdit->insertPlainText(QStringLiteral(" and checked"));
  ASSERT_TRUE(editor.save());
  const QByteArray saved = readAll(log);
  EXPECT_TRUE(saved.contains("<html")) << saved.constData();
  EXPECT_TRUE(saved.contains("font-weight")) << "the bold run is kept";
  EXPECT_TRUE(saved.contains("and checked"));

  const QString plain = path("plain.txt");
  write(plain, "a very long line\n");
  ASSERT_TRUE(editor.openTextFile(plain));
  EXPECT_EQ(editor.textEdit->lineWrapMode(), QTextEdit::NoWrap);
  QTest::keyClicks(editor.textEdit, QStringLiteral("<i>"));
  ASSERT_TRUE(editor.save());
  EXPECT_EQ(readAll(plain), QByteArray("<i>a very long line\n"));
}

TEST_F(TextEditor, ACancelledPromptLeavesGeneratedTextWithoutEffect) {
  QVornaTextEditor editor;
  const QString file = path("notes.txt");
  write(file, "old\n");
  ASSERT_TRUE(editor.openTextFile(file));
  editor.textEdit->selectAll();
  editor.textEdit->insertPlainText(QStringLiteral("edited"));
  {
    Answers answers({QMessageBox::Cancel});
    EXPECT_FALSE(editor.showPlainText(QStringLiteral("listing")));
  }
  EXPECT_EQ(editor.textEdit->toPlainText(), QStringLiteral("edited"));
  EXPECT_EQ(editor.currentFile, file);
  {
    Answers answers({QMessageBox::Discard});
    EXPECT_TRUE(editor.showHtml(QStringLiteral("<table><tr><td>Fz</td></tr></table>")));
  }
  EXPECT_TRUE(editor.currentFile.isEmpty());
  EXPECT_EQ(editor.textEdit->toPlainText().trimmed(), QStringLiteral("Fz"));
  EXPECT_FALSE(editor.isWindowModified());
  EXPECT_EQ(readAll(file), QByteArray("old\n"));
}

TEST_F(TextEditor, AnUnreadableFileWarnsAndChangesNothing) {
  QVornaTextEditor editor;
  editor.textEdit->setPlainText(QStringLiteral("kept"));
  Answers answers({});
  EXPECT_FALSE(editor.openTextFile(path("missing.txt")));
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_TRUE(answers.texts[0].startsWith(QStringLiteral("Cannot read file ")));
  EXPECT_EQ(editor.textEdit->toPlainText(), QStringLiteral("kept"));
  EXPECT_FALSE(editor.isVisible());
}

// Every box of the editor is titled with the action that brought it, never with a bare word
// such as "Application": the save question of New, Open, a shown listing and Exit, and the
// refusals of reading and writing a file.
TEST_F(TextEditor, EachBoxIsTitledWithTheActionThatBroughtIt) {
  const struct {
    const char* how;
    std::function<void(QVornaTextEditor&, const QString& folder)> act;
    const char* title;
    const char* textStart;
  } cases[] = {
      {"New", [](QVornaTextEditor& e, const QString&) { e.newAct->trigger(); }, "Text editor: New",
       "The document has been modified."},
      {"Open", [](QVornaTextEditor& e, const QString&) { e.openAct->trigger(); },
       "Text editor: Open", "The document has been modified."},
      {"a listing", [](QVornaTextEditor& e, const QString&) { e.showPlainText("listing"); },
       "Text editor: Show text", "The document has been modified."},
      {"Exit", [](QVornaTextEditor& e, const QString&) { e.exitAct->trigger(); },
       "Text editor: Exit", "The document has been modified."},
      {"an unreadable file",
       [](QVornaTextEditor& e, const QString& folder) {
         e.openTextFile(QDir(folder).filePath("missing.txt"));
       },
       "Text editor: Open", "Cannot read file "},
      {"an unwritable file",
       [](QVornaTextEditor& e, const QString& folder) {
         e.saveFile(QDir(folder).filePath("no/such/folder/out.txt"));
       },
       "Text editor: Save", "Cannot write file "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    QVornaTextEditor editor;
    editor.show();
    QTest::keyClicks(editor.textEdit, QStringLiteral("unsaved"));
    QStringList titles, texts;
    const QVornaUi::Responder previous =
        QVornaUi::setResponder([&](QMessageBox::Icon, const QString& title, const QString& text,
                                   QMessageBox::StandardButtons) {
          titles << title;
          texts << text;
          return QMessageBox::Cancel;
        });
    c.act(editor, scratch.path());
    QVornaUi::setResponder(previous);
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles[0], QString::fromLatin1(c.title));
    EXPECT_TRUE(texts[0].startsWith(QString::fromLatin1(c.textStart))) << texts[0].toStdString();
  }
}

TEST_F(TextEditor, GeometryComesFromTheSettingsAndIsNeverWritten) {
  {
    QSettings settings(QStringLiteral("VORNA"), QStringLiteral("VORNA Editor"));
    settings.setValue(QStringLiteral("pos"), QPoint(120, 90));
    settings.setValue(QStringLiteral("size"), QSize(520, 410));
  }
  {
    QVornaTextEditor editor;
    EXPECT_EQ(editor.size(), QSize(520, 410));
    EXPECT_EQ(editor.pos(), QPoint(120, 90));
    editor.resize(300, 300);
  }
  QSettings settings(QStringLiteral("VORNA"), QStringLiteral("VORNA Editor"));
  EXPECT_EQ(settings.value(QStringLiteral("size")).toSize(), QSize(520, 410));
  settings.clear();
}

TEST_F(TextEditor, TwoWindowsOfOneParentNeitherCoverEachOtherNorLeaveTheScreen) {
  struct Keys {
    std::optional<QPoint> pos;
    std::optional<QSize> size;
  };
  const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
  const Keys cases[] = {{},
                        {QPoint(120, 90), QSize(520, 410)},
                        {free.bottomRight() + QPoint(500, 500), free.size() * 2}};
  for (const Keys& keys : cases) {
    {
      QSettings settings(QStringLiteral("VORNA"), QStringLiteral("VORNA Editor"));
      settings.clear();
      if (keys.pos)
        settings.setValue(QStringLiteral("pos"), *keys.pos);
      if (keys.size)
        settings.setValue(QStringLiteral("size"), *keys.size);
    }
    QWidget owner;
    auto* editor = new QVornaTextEditor(&owner);
    auto* log = new QVornaTextEditor(&owner);
    const QRect first(editor->pos(), editor->size());
    const QRect second(log->pos(), log->size());
    EXPECT_NE(first, second);
    EXPECT_NE(first.topLeft(), second.topLeft());
    for (const QRect& shown : {first, second})
      EXPECT_TRUE(free.contains(shown))
          << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();
  }
  QSettings(QStringLiteral("VORNA"), QStringLiteral("VORNA Editor")).clear();
}

// Discard brings back the document as it was loaded: nothing of the discarded text stays behind
// to be saved later, by Save or by the question of the next listing shown.
TEST_F(TextEditor, DiscardBringsBackTheDocumentAsLoaded) {
  QVornaTextEditor editor;
  const QString file = path("qvornadef.ini");
  write(file, "[General]\nA=1\n");
  ASSERT_TRUE(editor.openTextFile(file));
  QTest::keyClicks(editor.textEdit, QStringLiteral("typed"));
  {
    Answers answers({QMessageBox::Discard});
    editor.exitAct->trigger();
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].endsWith(QStringLiteral("\n\nDocument: ") +
                                          QDir::toNativeSeparators(file)))
        << answers.texts[0].toStdString();
  }
  EXPECT_FALSE(editor.isVisible());
  EXPECT_EQ(editor.textEdit->toPlainText(), QStringLiteral("[General]\nA=1\n"));
  EXPECT_FALSE(editor.isWindowModified());
  Answers none({});
  EXPECT_TRUE(editor.save());
  EXPECT_TRUE(editor.showPlainText(QStringLiteral("listing")));
  EXPECT_TRUE(none.texts.isEmpty()) << none.texts.join(u'|').toStdString();
  EXPECT_EQ(readAll(file), QByteArray("[General]\nA=1\n"));
}

// Whatever the editor held before (a file opened as text or as HTML, a listing as text or as
// HTML, edited and discarded or not), a listing shown next is a document of its own: its Exit
// asks once, about it, its Save asks for a name and writes there, and the earlier document's
// file keeps its bytes.
TEST_F(TextEditor, AListingShownAfterAnotherDocumentNeverWritesIntoItsFile) {
  const QByteArray first = "<p>first line</p>\r\n<p>second line</p>\r\n";
  const struct {
    const char* name;
    std::function<void(QVornaTextEditor&, const QString&)> open;
  } documentsA[] = {
      {"a text file", [](QVornaTextEditor& e, const QString& f) { e.openTextFile(f); }},
      {"an HTML file", [](QVornaTextEditor& e, const QString& f) { e.openHtmlFile(f); }},
      {"a text listing after a file",
       [](QVornaTextEditor& e, const QString& f) {
         e.openTextFile(f);
         e.showPlainText(QStringLiteral("listing A"));
       }},
      {"an HTML listing after a file",
       [](QVornaTextEditor& e, const QString& f) {
         e.openHtmlFile(f);
         e.showHtml(QStringLiteral("<p>listing A</p>"));
       }},
  };
  for (const auto& a : documentsA)
    for (const bool htmlB : {false, true})
      for (const bool editA : {false, true}) {
        SCOPED_TRACE(std::string(a.name) + (htmlB ? ", HTML listing B" : ", text listing B") +
                     (editA ? ", A edited and discarded" : ""));
        const QString fileA = path("a.html");
        const QString fileB = path("b.txt");
        write(fileA, first);
        QFile::remove(fileB);
        QVornaTextEditor editor;
        a.open(editor, fileA);
        if (editA)
          QTest::keyClicks(editor.textEdit, QStringLiteral("edit "));
        {
          Answers discard({QMessageBox::Discard});
          const QString listing = QStringLiteral("listing B");
          ASSERT_TRUE(htmlB ? editor.showHtml(QStringLiteral("<p>") + listing + "</p>")
                            : editor.showPlainText(listing));
          EXPECT_EQ(discard.texts.size(), editA ? 1 : 0);
        }
        EXPECT_TRUE(editor.currentFile.isEmpty());
        QTest::keyClicks(editor.textEdit, QStringLiteral("typed "));
        {
          Answers discard({QMessageBox::Discard});
          editor.exitAct->trigger();
          ASSERT_EQ(discard.texts.size(), 1);
          EXPECT_TRUE(discard.texts[0].endsWith(QStringLiteral("untitled.txt (shown by the "
                                                               "program, in no file yet)")))
              << discard.texts[0].toStdString();
        }
        EXPECT_EQ(readAll(fileA), first);
        EXPECT_EQ(editor.textEdit->toPlainText().trimmed(), QStringLiteral("listing B"));
        QTest::keyClicks(editor.textEdit, QStringLiteral("typed "));
        SaveName name(fileB);
        Answers none({});
        EXPECT_TRUE(editor.save());
        EXPECT_EQ(name.calls, 1);
        EXPECT_TRUE(none.texts.isEmpty()) << none.texts.join(u'|').toStdString();
        EXPECT_EQ(readAll(fileA), first);
        EXPECT_TRUE(QString::fromUtf8(readAll(fileB)).contains(QStringLiteral("typed listing B")));
      }
}

// The editor writes a file back as it found it: its encoding, its byte-order mark and its line
// ends; every line not typed in keeps its bytes, and an unedited save keeps them all (an HTML
// file its own markup).
TEST_F(TextEditor, ASavedFileKeepsTheBytesOfEveryLineNotTypedIn) {
  const struct {
    const char* name;
    QByteArray bytes;
    QByteArray typed; // an X typed at the start of the second line
  } cases[] = {
      {"LF", "one\ntwo\n", "one\nXtwo\n"},
      {"CR LF", "one\r\ntwo\r\nthree", "one\r\nXtwo\r\nthree"},
      {"CR", "one\rtwo\r", "one\rXtwo\r"},
      {"without a last line end", "one\ntwo", "one\nXtwo"},
      {"UTF-8 with its mark", "\xEF\xBB\xBFone\ntwo\n", "\xEF\xBB\xBFone\nXtwo\n"},
      {"Latin-1", "\xB5V\n\xE4\xF6\n", "\xB5V\nX\xE4\xF6\n"},
      {"a no-break space and a line separator", "a\xC2\xA0z\ntwo\xE2\x80\xA8three\n",
       "a\xC2\xA0z\nXtwo\xE2\x80\xA8three\n"},
      {"tabs and trailing blanks", "a\tb  \ntwo\t\n", "a\tb  \nXtwo\t\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString file = path("form.txt");
    write(file, c.bytes);
    QVornaTextEditor editor;
    ASSERT_TRUE(editor.openTextFile(file));
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(readAll(file), c.bytes) << "an unedited save";
    QTextCursor cursor(editor.textEdit->document()->findBlockByNumber(1));
    editor.textEdit->setTextCursor(cursor);
    QTest::keyClicks(editor.textEdit, QStringLiteral("X"));
    ASSERT_TRUE(editor.save());
    EXPECT_EQ(readAll(file), c.typed);
  }

  // A character the file's encoding has no place for is refused, never written as another.
  const QString latin = path("latin.txt");
  write(latin, "\xB5V\n");
  QVornaTextEditor editor;
  ASSERT_TRUE(editor.openTextFile(latin));
  editor.textEdit->insertPlainText(QStringLiteral("\u20AC"));
  {
    Answers answers({});
    EXPECT_FALSE(editor.save());
    ASSERT_EQ(answers.texts.size(), 1);
    EXPECT_TRUE(answers.texts[0].contains(QStringLiteral("ISO-8859-1")))
        << answers.texts[0].toStdString();
  }
  EXPECT_EQ(readAll(latin), QByteArray("\xB5V\n"));
  EXPECT_TRUE(editor.isWindowModified());

  const QString html = path("log.html");
  const QByteArray markup = "<html><body><p class=\"job\">Job <b>1</b></p>\n</body></html>\n";
  write(html, markup);
  {
    Answers discard({QMessageBox::Discard}); // the refused text
    ASSERT_TRUE(editor.openHtmlFile(html));
  }
  Answers none({});
  ASSERT_TRUE(editor.save());
  EXPECT_TRUE(none.texts.isEmpty());
  EXPECT_EQ(readAll(html), markup);
}

// A file that another part of the program or another program wrote after the editor read it is
// not written over unasked: Cancel keeps what the other wrote, Save writes the editor's text.
TEST_F(TextEditor, AFileWrittenElsewhereMeanwhileIsAskedAboutBeforeASave) {
  QVornaTextEditor editor;
  const QString file = path("qvornadef.ini");
  write(file, "A=1\n");
  ASSERT_TRUE(editor.openTextFile(file));
  QTest::keyClicks(editor.textEdit, QStringLiteral("B=2"));
  QTest::keyClick(editor.textEdit, Qt::Key_Return);
  write(file, "A=1\nC=3\n");
  {
    Answers cancel({QMessageBox::Cancel});
    EXPECT_FALSE(editor.save());
    ASSERT_EQ(cancel.texts.size(), 1);
    EXPECT_TRUE(cancel.texts[0].contains(QStringLiteral("was changed on disk")));
  }
  EXPECT_EQ(readAll(file), QByteArray("A=1\nC=3\n"));
  EXPECT_TRUE(editor.isWindowModified());
  {
    Answers save({QMessageBox::Save});
    EXPECT_TRUE(editor.save());
    EXPECT_EQ(save.texts.size(), 1);
  }
  EXPECT_EQ(readAll(file), QByteArray("B=2\nA=1\n"));
  QTest::keyClicks(editor.textEdit, QStringLiteral("D=4"));
  Answers none({});
  EXPECT_TRUE(editor.save());
  EXPECT_TRUE(none.texts.isEmpty()) << "the editor's own last save is no change of another";
}

// Loading a file over unsaved text asks about the text first: Cancel keeps it, Discard loads.
TEST_F(TextEditor, LoadingAFileOverUnsavedTextAsksAboutIt) {
  QVornaTextEditor editor;
  const QString first = path("first.txt");
  const QString second = path("second.txt");
  write(first, "first\n");
  write(second, "second\n");
  ASSERT_TRUE(editor.openTextFile(first));
  QTest::keyClicks(editor.textEdit, QStringLiteral("typed "));
  {
    Answers cancel({QMessageBox::Cancel});
    EXPECT_FALSE(editor.openTextFile(second));
    ASSERT_EQ(cancel.texts.size(), 1);
    EXPECT_TRUE(cancel.texts[0].endsWith(QDir::toNativeSeparators(first)));
  }
  EXPECT_EQ(editor.currentFile, first);
  EXPECT_EQ(editor.textEdit->toPlainText(), QStringLiteral("typed first\n"));
  {
    Answers discard({QMessageBox::Discard});
    EXPECT_TRUE(editor.openTextFile(second));
  }
  EXPECT_EQ(editor.currentFile, second);
  EXPECT_EQ(editor.textEdit->toPlainText(), QStringLiteral("second\n"));
  EXPECT_EQ(readAll(first), QByteArray("first\n"));
}

// The editor and the study log opened over a main window that fills the screen's free area at
// 1280 x 800 (with every dock open), then through every desktop layout: neither covers the data
// view (the central view) nor leaves the screen, also after the layout moved the view; the
// editor's place from the settings is kept as it was.
TEST_F(TextEditor, OpensBesideTheDataViewAndStaysClearOfItAsTheLayoutChanges) {
  QSettings(QStringLiteral("VORNA"), QStringLiteral("VORNA Editor")).clear();
  auto window = vornaTest::mainWindow();
  const QRect free = window->screen()->availableGeometry();
  window->move(free.topLeft());
  window->resize(QSize(1280, 800).boundedTo(free.size()));
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_TRUE(vornaTest::openEveryWindowEntry(*window));
  // The editor is an entry of View > Windows too.
  if (!window->actionTextEditor->isChecked())
    window->actionTextEditor->trigger();
  ASSERT_TRUE(window->textEditor->isVisible());
  QVornaTextEditor* log = window->studyLogViewer;
  ASSERT_TRUE(log);
  log->show();
  const auto expectClear = [&](const char* when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
    const QWidget* view = window->centralWidget;
    const QRect data(view->mapToGlobal(QPoint()), view->size());
    for (const QVornaTextEditor* editor : {window->textEditor.data(), log}) {
      SCOPED_TRACE(editor->objectName().toStdString());
      const QRect shown = editor->frameGeometry();
      const auto text = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
               std::to_string(r.width()) + "x" + std::to_string(r.height());
      };
      EXPECT_FALSE(shown.intersects(data)) << text(shown) << " over the view at " << text(data);
      EXPECT_TRUE(free.contains(shown)) << text(shown);
    }
    EXPECT_NE(window->textEditor->pos(), log->pos());
  };
  expectClear("opened");
  for (const QVornaMainWindow::DesktopLayout& layout : QVornaMainWindow::desktopLayoutTable()) {
    (window.get()->*layout.action)->trigger();
    expectClear(guiModeNames().value(layout.mode).toLatin1().constData());
  }
  window->textEditor->hide();
  log->hide();
  window.reset();
  QSettings(QStringLiteral("VORNA"), QStringLiteral("VORNA Editor")).clear();
}

} // namespace
