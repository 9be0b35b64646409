// The study folder: the box's history and validity indicator, the strict reading of the study
// definition with its update/reset/edit dialog, and the reset, update and new-study operations
// on definition files.
#include "dialogs/qvornacreatestudyfolderdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornatexteditor.h"
#include "study/qvornadeffieldtable.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextCursor>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>

#include <functional>
#include <set>

namespace {

using QVornaMainWindow::QVornaMain;

const QString kValid = QStringLiteral("Selected study folder is valid!");
const QString kInvalid = QStringLiteral("Selected study folder is invalid!");

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes a complete default definition into folder; its path.
QString writeDefinition(const QString& folder) {
  const QString path = QDir(folder).filePath(QStringLiteral("qvornadef.ini"));
  QVornaData::QVornaDef definition(path);
  bool failed = false;
  definition.resetToDefaults(&failed, path, false);
  EXPECT_FALSE(failed);
  return path;
}

// A field of the table (from the middle, with its own key) and its position from 1.
struct Field {
  QString group, key;
  int position;
};
Field middleField(int from) {
  const auto& table = QVornaData::defFieldTable();
  for (std::size_t i = static_cast<std::size_t>(from); i < table.size(); ++i)
    if (*table[i].group && *table[i].key && !table[i].sharedKey)
      return {QString::fromLatin1(table[i].group), QString::fromLatin1(table[i].key),
              static_cast<int>(i) + 1};
  return {};
}

void removeKey(const QString& path, const Field& field) {
  QSettings file(path, QSettings::IniFormat);
  file.remove(field.group + QLatin1Char('/') + field.key);
  file.sync();
}

// Answers file and folder dialogs with the queued paths ("" cancels), recording the captions
// and start folders asked.
class FileAnswers {
public:
  explicit FileAnswers(QStringList answers) : queue(std::move(answers)) {
    previous = QVornaUi::setFileResponder(
        [this](const QString& caption, const QString& folder, const QString& filter) {
          asked << caption + QStringLiteral(" | ") + folder + QStringLiteral(" | ") + filter;
          return queue.isEmpty() ? QString() : queue.takeFirst();
        });
  }
  ~FileAnswers() { QVornaUi::setFileResponder(previous); }
  FileAnswers(const FileAnswers&) = delete;
  FileAnswers& operator=(const FileAnswers&) = delete;
  QStringList queue;
  QStringList asked;

private:
  QVornaUi::FileResponder previous;
};

// Answers message boxes in turn from a list (the last answer repeats), recording their texts.
class BoxSequence {
public:
  explicit BoxSequence(QList<QMessageBox::StandardButton> answers) : queue(std::move(answers)) {
    previous = QVornaUi::setResponder([this](QMessageBox::Icon icon, const QString& title,
                                             const QString& text, QMessageBox::StandardButtons) {
      texts << text;
      titles << title;
      icons << icon;
      if (queue.size() > 1)
        return queue.takeFirst();
      return queue.isEmpty() ? QMessageBox::Ok : queue.first();
    });
  }
  ~BoxSequence() { QVornaUi::setResponder(previous); }
  BoxSequence(const BoxSequence&) = delete;
  BoxSequence& operator=(const BoxSequence&) = delete;
  QList<QMessageBox::StandardButton> queue;
  QStringList texts;
  QStringList titles;
  QList<QMessageBox::Icon> icons;

private:
  QVornaUi::Responder previous;
};

class StudyFolder : public ::testing::Test {
public:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->setAnalysisType(QVorna::ECG, false);
    window->setDataFormat(QVorna::BDF, false);
    ASSERT_TRUE(scratch.isValid());
  }
  QStringList history() const {
    QStringList items;
    for (int i = 0; i < window->studyFolderCombo->count(); ++i)
      items << window->studyFolderCombo->itemText(i);
    return items;
  }
  // Chooses folder through the browse action, declining to create a missing definition.
  void choose(const QString& folder) {
    FileAnswers files({folder});
    vornaTest::BoxAnswers boxes(QMessageBox::Cancel);
    window->actionBrowseStudyFolder->trigger();
  }
  QString sub(const QString& name) const {
    QDir(scratch.path()).mkpath(name);
    return QDir(scratch.path()).filePath(name);
  }
  std::unique_ptr<QVornaMain> window;
  QTemporaryDir scratch;
};

TEST_F(StudyFolder, HistoryKeepsEightSelectionsAndDropsTheOldest) {
  for (int i = 1; i <= 9; ++i)
    choose(QStringLiteral("/nowhere/f%1").arg(i));
  const QStringList items = history();
  ASSERT_EQ(items.size(), 8);
  EXPECT_EQ(items.first(), QStringLiteral("/nowhere/f2"));
  EXPECT_EQ(items.last(), QStringLiteral("/nowhere/f9"));
  EXPECT_EQ(window->studyFolderCombo->currentIndex(), 7);
  EXPECT_EQ(window->studyFolder, QStringLiteral("/nowhere/f9"));

  // A listed folder becomes current and the order stays.
  choose(QStringLiteral("/nowhere/f4"));
  EXPECT_EQ(history(), items);
  EXPECT_EQ(window->studyFolderCombo->currentText(), QStringLiteral("/nowhere/f4"));
}

TEST_F(StudyFolder, HistoryComparesCaseAndDropsOnlyTheFirstOfManyTypedItems) {
  choose(QStringLiteral("/nowhere/A"));
  choose(QStringLiteral("/nowhere/a"));
  EXPECT_EQ(history(), (QStringList{QStringLiteral("/nowhere/A"), QStringLiteral("/nowhere/a")}));

  window->studyFolderCombo->clear();
  QStringList typed;
  for (int i = 1; i <= 9; ++i)
    typed << QStringLiteral("/typed/%1").arg(i);
  window->studyFolderCombo->addItems(typed);
  choose(QStringLiteral("/nowhere/new"));
  QStringList expected = typed.mid(1);
  expected << QStringLiteral("/nowhere/new");
  EXPECT_EQ(history(), expected);
  EXPECT_EQ(window->studyFolderCombo->currentIndex(), 8);
}

TEST_F(StudyFolder, BrowsingStartsAtTheBoxAndACancelChangesNothing) {
  choose(QStringLiteral("/nowhere/first"));
  FileAnswers files({QString()});
  window->actionBrowseStudyFolder->trigger();
  ASSERT_EQ(files.asked.size(), 1);
  EXPECT_EQ(files.asked.first(), QStringLiteral("Select a study folder: | /nowhere/first | "));
  EXPECT_EQ(history(), QStringList{QStringLiteral("/nowhere/first")});
}

TEST_F(StudyFolder, IndicatorFollowsTypingWithoutReadingTheDefinition) {
  const QString folder = sub(QStringLiteral("typed"));
  // Not a definition at all: only the file's presence counts while typing.
  QFile file(QDir(folder).filePath(QStringLiteral("qvornadef.ini")));
  ASSERT_TRUE(file.open(QFile::WriteOnly));
  file.write("not a definition\n");
  file.close();
  const QString before = window->doc->studyDefinition.filePath;
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  // A new window has no study yet.
  EXPECT_EQ(window->validStudyFolderIndicator->toolTip(), kInvalid);

  window->studyFolderCombo->setEditText(folder);
  EXPECT_EQ(window->validStudyFolderIndicator->toolTip(), kValid);
  EXPECT_TRUE(window->actionOpenDataFile->isEnabled());
  EXPECT_TRUE(window->actionConfigureStudy->isEnabled());
  EXPECT_EQ(window->studyFolder, folder);
  EXPECT_EQ(window->doc->studyDefinition.filePath, before);

  for (const QString& text : {QString(), sub(QStringLiteral("empty")),
                              QDir(folder).filePath(QStringLiteral("missing"))}) {
    window->studyFolderCombo->setEditText(text);
    EXPECT_EQ(window->validStudyFolderIndicator->toolTip(), kInvalid) << text.toStdString();
    EXPECT_FALSE(window->actionOpenDataFile->isEnabled());
    EXPECT_FALSE(window->actionConfigureStudy->isEnabled());
  }
  EXPECT_TRUE(boxes.texts.isEmpty());
}

// The batch dock's search folder starts in the study folder chosen after the start (the home
// folder only while there is none) and follows each new choice, by browsing or by typing, until
// the user picks a folder of their own there, which then stays.
TEST_F(StudyFolder, TheBatchSearchFolderFollowsTheStudyFolderUntilTheUserPicksOne) {
  QLineEdit* search = window->QVornaBatchMan->BatchStartPathEdit;
  ASSERT_TRUE(window->studyFolder.isEmpty());
  EXPECT_EQ(search->text(), QDir::homePath());
  const QString first = sub(QStringLiteral("first")), second = sub(QStringLiteral("second")),
                own = sub(QStringLiteral("own")), third = sub(QStringLiteral("third"));
  const struct {
    const char* step;
    std::function<void()> act;
    QString shown;
  } steps[] = {
      {"browsed to a study", [&] { choose(first); }, first},
      {"typed another", [&] { window->studyFolderCombo->setEditText(second); }, second},
      {"the user's own folder", [&] { search->setText(own); }, own},
      {"a third study", [&] { choose(third); }, own},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    s.act();
    EXPECT_EQ(search->text(), s.shown);
  }
}

TEST_F(StudyFolder, ResumeIsOffAfterEverySelection) {
  const QString valid = sub(QStringLiteral("valid"));
  writeDefinition(valid);
  struct Case {
    QString folder;
    bool valid;
  };
  for (const Case& c : {Case{valid, true}, Case{sub(QStringLiteral("bare")), false},
                        Case{QStringLiteral("/nowhere/x"), false}}) {
    window->actionResumeAnalysis->setEnabled(true);
    choose(c.folder);
    EXPECT_FALSE(window->actionResumeAnalysis->isEnabled()) << c.folder.toStdString();
    EXPECT_EQ(window->validStudyFolderIndicator->toolTip(), c.valid ? kValid : kInvalid);
    EXPECT_EQ(window->actionOpenDataFile->isEnabled(), c.valid);
  }
  // Only the valid selection moved the log.
  EXPECT_EQ(window->QVLog->logFilePath(), valid + QStringLiteral("/qvornalog.html"));
}

TEST_F(StudyFolder, CreatingAMissingDefinitionIsAskedAndNeverWritesIntoAMissingFolder) {
  const QString bare = sub(QStringLiteral("bare"));
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Cancel);
    EXPECT_FALSE(window->selectStudyFolder(bare));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().startsWith(QStringLiteral("No study definition file")));
    EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Select studyfolder")});
    EXPECT_FALSE(QFile::exists(QDir(bare).filePath(QStringLiteral("qvornadef.ini"))));
  }
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    EXPECT_TRUE(window->selectStudyFolder(bare));
    EXPECT_EQ(window->validStudyFolderIndicator->toolTip(), kValid);
    EXPECT_EQ(window->doc->studyDefinition.filePath, bare + QStringLiteral("/qvornadef.ini"));
  }
  const QString missing = QDir(scratch.path()).filePath(QStringLiteral("gone/deeper"));
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  EXPECT_FALSE(window->offerToCreateDefinition(window.get(), missing, true));
  EXPECT_FALSE(window->selectStudyFolder(missing));
  EXPECT_FALSE(QFileInfo::exists(missing));
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_EQ(window->validStudyFolderIndicator->toolTip(), kInvalid);
}

// --- Reading the definition ------------------------------------------------------------------

class ReadDefinition : public StudyFolder {
public:
  void SetUp() override {
    StudyFolder::SetUp();
    folder = sub(QStringLiteral("study"));
    path = writeDefinition(folder);
    window->studyFolder = folder;
  }
  QString folder, path;
};

TEST_F(ReadDefinition, ACompleteFileLoadsWithoutDialogAndLeavesTheControls) {
  {
    QVornaData::QVornaDef changed(path);
    changed.ECG_ChannelName = QStringLiteral("EKG-lead");
    bool failed = false;
    changed.saveAll(&failed, path);
    ASSERT_FALSE(failed);
  }
  window->actionNewVorna->setEnabled(false);
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  EXPECT_TRUE(window->ReadDef());
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_FALSE(window->actionNewVorna->isEnabled());
  EXPECT_EQ(window->doc->studyDefinition.ECG_ChannelName, QStringLiteral("EKG-lead"));
  EXPECT_EQ(window->doc->studyDefinition.filePath, path);
  // As a slot it runs with its defaults when invoked by name.
  bool result = false;
  EXPECT_TRUE(QMetaObject::invokeMethod(window.get(), "ReadDef", Qt::DirectConnection,
                                        Q_RETURN_ARG(bool, result)));
  EXPECT_TRUE(result);
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(ReadDefinition, TheErrorNamesTheMissingFileOrTheFirstMissingKey) {
  const Field field = middleField(100);
  ASSERT_FALSE(field.key.isEmpty());
  removeKey(path, field);
  struct Case {
    QString file, expected;
  };
  const QString absent = QDir(folder).filePath(QStringLiteral("absent.ini"));
  for (const Case& c :
       {Case{absent, QStringLiteral("Error code: 0, field \"File existence\".")},
        Case{path,
             QStringLiteral("Error code: %1, field \"%2\".").arg(field.position).arg(field.key)}}) {
    vornaTest::BoxAnswers boxes(QMessageBox::Cancel);
    EXPECT_FALSE(window->ReadDef(c.file, false, true));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.first().contains(c.expected)) << boxes.texts.first().toStdString();
    EXPECT_TRUE(boxes.texts.first().contains(c.file));
  }
  // Without a study folder nothing is looked for under the filesystem root, so neither Update
  // nor Reset can be offered there: the user is told to select a folder.
  const bool rootHadOne = QFileInfo::exists(QStringLiteral("/qvornadef.ini"));
  window->studyFolder.clear();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  EXPECT_FALSE(window->ReadDef());
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("No study folder is selected")))
      << boxes.texts.first().toStdString();
  EXPECT_FALSE(window->ReadDef(QString(), true, false));
  EXPECT_EQ(boxes.texts.size(), 1);
  if (!rootHadOne) {
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/qvornadef.ini")));
  }
}

TEST_F(ReadDefinition, ResettingTheFailingFieldHealsOneMissingKeyButNotTwo) {
  removeKey(path, middleField(100));
  vornaTest::BoxAnswers boxes(QMessageBox::Cancel);
  EXPECT_TRUE(window->ReadDef(path, true, false));
  removeKey(path, middleField(100));
  removeKey(path, middleField(400));
  EXPECT_FALSE(window->ReadDef(path, true, false));
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(ReadDefinition, EveryChoiceInTheDialogGivesFalseAndUpdateOrResetMendTheFile) {
  const Field field = middleField(200);
  struct Case {
    const char* name;
    QList<QMessageBox::StandardButton> answers;
    bool mended;          // the file passes the check afterwards
    const char* lastText; // the start of the last box
  };
  const Case cases[] = {
      {"update", {QMessageBox::Yes}, true, "The definition file was updated!"},
      {"reset ok", {QMessageBox::Reset, QMessageBox::Ok}, true, "The definition file was reset!"},
      {"reset cancel", {QMessageBox::Reset, QMessageBox::Cancel}, false, "Resetting"},
      {"cancel", {QMessageBox::Cancel}, false, "An error occured"},
  };
  for (const Case& c : cases) {
    writeDefinition(folder);
    {
      QVornaData::QVornaDef changed(path);
      changed.ECG_ChannelName = QStringLiteral("kept");
      bool failed = false;
      changed.saveAll(&failed, path);
    }
    removeKey(path, field);
    const QByteArray before = readAll(path);
    window->actionNewVorna->setEnabled(false);
    BoxSequence boxes(c.answers);
    EXPECT_FALSE(window->ReadDef()) << c.name;
    EXPECT_TRUE(boxes.texts.last().startsWith(QLatin1String(c.lastText))) << c.name;
    // Read by no action of the menus: every box of the road is the definition's.
    EXPECT_EQ(boxes.titles, QStringList(boxes.texts.size(), QStringLiteral("Study definition")))
        << c.name;
    // The controls are set for state 0 in every case.
    EXPECT_TRUE(window->actionNewVorna->isEnabled()) << c.name;
    if (!c.mended) {
      EXPECT_EQ(readAll(path), before) << c.name;
      continue;
    }
    vornaTest::BoxAnswers none(QMessageBox::Cancel);
    EXPECT_TRUE(window->ReadDef()) << c.name;
    // Update keeps what the file held, reset restores every default; neither keeps a backup.
    EXPECT_EQ(window->doc->studyDefinition.ECG_ChannelName == QStringLiteral("kept"),
              QByteArray(c.name) == "update")
        << c.name;
    EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1) << c.name;
  }
}

TEST_F(ReadDefinition, EditOpensTheBuiltInEditorAtTheKey) {
  const Field field = middleField(300);
  removeKey(path, field);
  QSettings(path, QSettings::IniFormat).setValue(QStringLiteral("ZZZ/marker"), field.key);
  BoxSequence boxes({QMessageBox::Open});
  EXPECT_FALSE(window->ReadDef());
  EXPECT_TRUE(window->textEditor->isVisible());
  EXPECT_EQ(window->textEditor->currentFile, path);
  EXPECT_EQ(window->textEditor->textEdit->textCursor().selectedText(), field.key);
  window->textEditor->close();
}

TEST_F(ReadDefinition, EditStartsTheConfiguredEditorWithThePathOrFallsBack) {
  removeKey(path, middleField(300));
  ApplicationSettings settings;
  settings.useBuiltInTextEditor = false;
  window->applicationSettings = &settings;
  const QString record = QDir(scratch.path()).filePath(QStringLiteral("editor-arguments.txt"));
  qputenv("VORNA_EDITOR_RECORD", record.toLocal8Bit());

  settings.customTextEditorPath =
      vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL "/recordargument.sh");
  {
    BoxSequence boxes({QMessageBox::Open});
    EXPECT_FALSE(window->ReadDef());
    ASSERT_TRUE(window->textEditorProcess);
    EXPECT_TRUE(window->textEditorProcess->waitForFinished(10000));
    EXPECT_EQ(readAll(record), path.toLocal8Bit() + '\n');
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_FALSE(window->textEditor->isVisible());
  }
  struct Case {
    QString program, message;
  };
  for (const Case& c :
       {Case{QString(), QStringLiteral("External text editor executable path is empty - loading "
                                       "file in built-in editor.")},
        Case{QStringLiteral("/nowhere/editor"),
             QStringLiteral("Unable to launch text editor application (/nowhere/editor) - "
                            "loading file in built-in editor.")}}) {
    settings.customTextEditorPath = c.program;
    BoxSequence boxes({QMessageBox::Open, QMessageBox::Ok});
    EXPECT_FALSE(window->ReadDef());
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(boxes.texts.last(), c.message);
    EXPECT_EQ(boxes.titles.last(), QStringLiteral("Study definition"));
    EXPECT_EQ(boxes.icons.last(),
              c.program.isEmpty() ? QMessageBox::Information : QMessageBox::Critical);
    EXPECT_TRUE(window->textEditor->isVisible());
    window->textEditor->close();
  }
  window->applicationSettings = nullptr;
}

TEST_F(ReadDefinition, AFailedUpdateOrResetNamesTheFile) {
  // A definition "inside" a plain file cannot be written, whoever runs the test.
  const QString blocker = QDir(folder).filePath(QStringLiteral("plain"));
  QFile(blocker).open(QFile::WriteOnly);
  const QString unwritable = blocker + QStringLiteral("/qvornadef.ini");
  for (const auto& answers :
       {QList<QMessageBox::StandardButton>{QMessageBox::Yes},
        QList<QMessageBox::StandardButton>{QMessageBox::Reset, QMessageBox::Ok}}) {
    BoxSequence boxes(answers);
    EXPECT_FALSE(window->ReadDef(unwritable, false, true));
    EXPECT_TRUE(boxes.texts.last().contains(unwritable)) << boxes.texts.last().toStdString();
    EXPECT_FALSE(boxes.texts.last().contains(QStringLiteral("was updated!")));
    EXPECT_FALSE(boxes.texts.last().contains(QStringLiteral("was reset!")));
    EXPECT_EQ(boxes.icons.last(), QMessageBox::Critical);
  }
}

// A file the settings class must not read (a binary value claiming billions of entries): the
// update names the value instead of calling the file unwritable and leaves it as it was; a reset
// keeps it as a backup.
TEST_F(ReadDefinition, ARefusedFileIsNamedAsUnreadableAndKeptByAReset) {
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("[OTHER]\nList=@Variant(\\0\\0\\0\\xb\\xf0\\0\\0\\0)\n");
  }
  QFile original(path);
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  const QByteArray before = original.readAll();
  original.close();
  {
    BoxSequence boxes({QMessageBox::Yes});
    EXPECT_FALSE(window->ReadDef(path, false, true));
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts.last().contains(QStringLiteral("cannot be read")))
        << boxes.texts.last().toStdString();
    EXPECT_TRUE(boxes.texts.last().contains(QStringLiteral("\"List\"")))
        << boxes.texts.last().toStdString();
    EXPECT_FALSE(boxes.texts.last().contains(QStringLiteral("could not be written")));
    EXPECT_EQ(boxes.icons.last(), QMessageBox::Critical);
  }
  ASSERT_TRUE(original.open(QIODevice::ReadOnly));
  EXPECT_EQ(original.readAll(), before);
  original.close();
  BoxSequence boxes({QMessageBox::Reset, QMessageBox::Ok});
  EXPECT_FALSE(window->ReadDef(path, false, true));
  EXPECT_TRUE(boxes.texts.last().contains(QStringLiteral("was reset!")));
  QStringList others = QDir(folder).entryList(QDir::Files);
  others.removeAll(QStringLiteral("qvornadef.ini"));
  ASSERT_EQ(others.size(), 1) << others.join(u' ').toStdString();
  QFile backup(QDir(folder).filePath(others.first()));
  ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
  EXPECT_EQ(backup.readAll(), before);
}

// --- Reset, update and new study ---------------------------------------------------------------

TEST_F(ReadDefinition, ResetKeepsABackupAndRemovesOnlyTheFilterPictures) {
  const QString filters = QDir(folder).filePath(QStringLiteral(".qvornastudy/filters"));
  QDir().mkpath(filters + QStringLiteral("/kept"));
  for (const char* name : {"low.png", "high.png", "notes.txt", "kept/inner.png"})
    QFile(QDir(filters).filePath(QLatin1String(name))).open(QFile::WriteOnly);
  removeKey(path, middleField(100));
  const QByteArray old = readAll(path);

  FileAnswers files({path});
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->actionResetDef->trigger();
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The definition file was reset!")});
  EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Reset study definition")});
  EXPECT_EQ(files.asked.first(),
            QStringLiteral("Select definition file: | %1 | Study definitions (qvornadef.ini)\nall "
                           "files (*.*)")
                .arg(folder));
  EXPECT_EQ(QDir(filters).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
  EXPECT_TRUE(QFile::exists(QDir(filters).filePath(QStringLiteral("kept/inner.png"))));
  const QStringList backups = QDir(folder).entryList({QStringLiteral("qvornadef_backup_*")});
  ASSERT_EQ(backups.size(), 1);
  EXPECT_TRUE(QRegularExpression(
                  QStringLiteral(R"(^qvornadef_backup_\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.ini$)"))
                  .match(backups.first())
                  .hasMatch())
      << backups.first().toStdString();
  EXPECT_EQ(readAll(QDir(folder).filePath(backups.first())), old);
  EXPECT_TRUE(window->ReadDef());

  // A study without a filter folder resets as well.
  const QString other = sub(QStringLiteral("other"));
  FileAnswers again({writeDefinition(other)});
  vornaTest::BoxAnswers second(QMessageBox::Ok);
  window->actionResetDef->trigger();
  EXPECT_EQ(second.texts, QStringList{QStringLiteral("The definition file was reset!")});
}

TEST_F(ReadDefinition, UpdateKeepsACompleteFileAndFillsMissingKeys) {
  const QByteArray complete = readAll(path);
  {
    FileAnswers files({path});
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->actionUpdateDef->trigger();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("The definition file was updated!")});
    EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Update study definition")});
  }
  EXPECT_EQ(readAll(path), complete);
  removeKey(path, middleField(100));
  FileAnswers files({path});
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->actionUpdateDef->trigger();
  EXPECT_TRUE(window->ReadDef());
  EXPECT_EQ(QDir(folder).entryList(QDir::Files).size(), 1);
}

TEST_F(ReadDefinition, AFailedFileOperationNamesTheFile) {
  const QString blocker = QDir(folder).filePath(QStringLiteral("plain"));
  QFile(blocker).open(QFile::WriteOnly);
  const QString unwritable = blocker + QStringLiteral("/qvornadef.ini");
  for (QAction* action : {window->actionResetDef, window->actionUpdateDef}) {
    FileAnswers files({unwritable});
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    action->trigger();
    ASSERT_EQ(boxes.texts.size(), 1) << action->objectName().toStdString();
    EXPECT_TRUE(boxes.texts.first().contains(unwritable)) << boxes.texts.first().toStdString();
  }
}

// Fills the create-study-folder dialog when it opens (recording the folder it offered) and
// accepts it; any other modal window is accepted too.
class CreateAnswer {
public:
  CreateAnswer(QString rootText, QString nameText)
      : answerer([this](QWidget& modal) {
          if (auto* dialog = qobject_cast<QVornaDialogs::QVornaCreateStudyFolderDialog*>(&modal)) {
            offered = dialog->rootPathEdit->text();
            if (!root.isNull())
              dialog->rootPathEdit->setText(root);
            dialog->nameEdit->setText(name);
            dialog->okButton->click();
            // A name the dialog refuses keeps it open: the user gives up.
            if (dialog->isVisible())
              dialog->cancelButton->click();
          } else if (auto* other = qobject_cast<QDialog*>(&modal)) {
            other->accept();
          }
        }),
        root(std::move(rootText)), name(std::move(nameText)) {
    answerer.start();
  }
  vornaTest::ModalAnswerer answerer;
  QString root, name, offered;
};

TEST_F(ReadDefinition, NewStudyCreatesAFolderWithADefaultDefinition) {
  const QString root = scratch.path();
  CreateAnswer answer(root, QStringLiteral("S01"));
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->actionNewStudy->trigger();
  EXPECT_EQ(answer.offered, QDir(scratch.path()).absolutePath());
  const QString created = QDir(root).filePath(QStringLiteral("S01/qvornadef.ini"));
  ASSERT_TRUE(QFile::exists(created));
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("QVornaJobDoneDialog")});
  const QVariantMap map = QSettings(created, QSettings::IniFormat)
                              .value(QStringLiteral("MARKER/MARKER_ModificationConditionCommands"))
                              .toMap();
  EXPECT_EQ(map.keys(), (QStringList{"1", "2", "3", "4", "5", "9"}));
  EXPECT_EQ(map.value(QStringLiteral("3")).toString(), QStringLiteral("fromoffset [-3 2]"));
  // The new study is the selected one: in the study box, ready to configure, and where the
  // Select-study dialog starts.
  const QString made = QDir(root).filePath(QStringLiteral("S01"));
  EXPECT_EQ(QDir::cleanPath(window->studyFolder), QDir::cleanPath(made));
  EXPECT_EQ(QDir::cleanPath(window->studyFolderCombo->currentText()), QDir::cleanPath(made));
  EXPECT_TRUE(window->actionConfigureStudy->isEnabled());
  EXPECT_EQ(window->validStudyFolderIndicator->toolTip(), kValid);
  EXPECT_EQ(QDir::cleanPath(window->doc->studyDefinition.filePath), QDir::cleanPath(created));
  {
    FileAnswers files({QString()});
    window->actionBrowseStudyFolder->trigger();
    ASSERT_EQ(files.asked.size(), 1);
    EXPECT_EQ(QDir::cleanPath(files.asked.front().section(QStringLiteral(" | "), 1, 1)),
              QDir::cleanPath(made));
  }

  // Over an existing definition: the old one is kept under a backup name.
  CreateAnswer again(root, QStringLiteral("S01"));
  vornaTest::BoxAnswers second(QMessageBox::Ok);
  window->actionNewStudy->trigger();
  EXPECT_EQ(QDir(root + QStringLiteral("/S01")).entryList({"qvornadef_backup_*.ini"}).size(), 1);
}

TEST_F(ReadDefinition, NewStudyRefusesNamesThatAreNoFolderOfTheirOwn) {
  const QString root = sub(QStringLiteral("root"));
  const QString parentDefinition = writeDefinition(root);
  const QByteArray before = readAll(parentDefinition);
  for (const QString& name : {QString(), QStringLiteral("."), QStringLiteral(".."),
                              QStringLiteral("a/b"), QStringLiteral("  ")}) {
    CreateAnswer answer(root, name);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->actionNewStudy->trigger();
    ASSERT_EQ(boxes.texts.size(), 1) << name.toStdString();
    EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("cannot name a study folder")));
    EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("New study")});
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("qvornadef.ini")});
    EXPECT_EQ(readAll(parentDefinition), before);
    EXPECT_TRUE(QDir(scratch.path()).entryList({"qvornadef*"}).isEmpty());
  }
}

TEST_F(StudyFolder, NewStudyStartsAtTheParentOfTheStudyOrOfTheWorkingFolder) {
  struct Case {
    QString study, offered;
  };
  for (const Case& c : {Case{QString(), QDir::cleanPath(QDir::current().absoluteFilePath(".."))},
                        Case{QStringLiteral("/studies/pilot"), QStringLiteral("/studies")}}) {
    window->studyFolder = c.study;
    CreateAnswer answer{QString(), QString()};
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    // The empty name is refused, so nothing is created wherever the dialog started.
    window->actionNewStudy->trigger();
    EXPECT_EQ(answer.offered, c.offered);
  }
}

// How many different colours an image holds (a picture, not one flat fill).
int colourCount(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 2)
    for (int x = 0; x < image.width(); x += 2)
      colours.insert(image.pixel(x, y));
  return static_cast<int>(colours.size());
}

TEST_F(StudyFolder, ScreenshotsOfTheCreateDialogAndTheValidStudyBox) {
  QVornaDialogs::QVornaCreateStudyFolderDialog dialog;
  dialog.rootPathEdit->setText(QStringLiteral("/home/lab/studies"));
  dialog.nameEdit->setText(QStringLiteral("S01"));
  dialog.show();
  QApplication::processEvents();
  const QImage create = dialog.grab().toImage();
  EXPECT_TRUE(create.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/createstudyfolder.png")));
  EXPECT_GE(create.width(), 320);
  EXPECT_GT(colourCount(create), 8);
  // The short name fits its box and a fourth character is refused.
  dialog.nameEdit->setText(QStringLiteral("S012"));
  EXPECT_EQ(dialog.nameEdit->text(), QStringLiteral("S01"));
  EXPECT_TRUE(dialog.okButton->isDefault());
  dialog.close();

  const QString folder = sub(QStringLiteral("S01"));
  writeDefinition(folder);
  window->show();
  window->studyFolderCombo->setEditText(folder);
  QApplication::processEvents();
  const QRect box = window->studyFolderComboContainer->geometry().united(
      window->validStudyFolderIndicator->geometry());
  const QImage strip = window->fileToolBar->grab(box.adjusted(-2, -2, 2, 2)).toImage();
  EXPECT_TRUE(strip.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/studyfolderbox.png")));
  EXPECT_GT(colourCount(strip), 8);
  // The indicator shows the valid picture: some of its pixels are not grey.
  const QImage indicator = window->validStudyFolderIndicator->grab().toImage();
  bool coloured = false;
  for (int y = 0; y < indicator.height(); ++y)
    for (int x = 0; x < indicator.width(); ++x) {
      const QColor c = indicator.pixelColor(x, y);
      coloured =
          coloured || std::abs(c.red() - c.green()) > 40 || std::abs(c.green() - c.blue()) > 40;
    }
  EXPECT_EQ(window->validStudyFolderIndicator->toolTip(), kValid);
  EXPECT_TRUE(coloured);
  window->close();
}

// Without a study there is no log to show: the box says so under the action's name.
TEST(StudyLog, WithoutAStudyTheBoxNamesTheAction) {
  const auto window = vornaTest::mainWindow();
  window->studyFolder.clear();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->actionShowStudyLog->trigger();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.first().startsWith(QStringLiteral("No study is chosen yet")));
  EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Show study log")});
}

} // namespace
