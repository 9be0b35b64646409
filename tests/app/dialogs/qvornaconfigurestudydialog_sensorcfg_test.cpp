// The study dialog's sensor-configuration page and its "edit configuration" action, opened as the
// main window opens it: adding and removing list entries, opening an entry's file and the
// configurations folder, opening the study file as text; and the marker page's line-table
// remove and absolute length. Outside programs are a recording script of the test, named in a
// settings record of the test: nothing real is ever started.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "../study/memorycredentialstore.h"
#include "docks/qvornatexteditor.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTextStream>
#include <QtGui/QAction>
#include <QtTest/QTest>

#include <memory>
#include <string>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;

QVornaData::QVornaDef sensorCfgReadStudy(const QString& path) {
  QVornaData::QVornaDef read;
  read.loadFields(nullptr, path, false);
  return read;
}

QString sensorCfgFileText(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
    return QString();
  return QTextStream(&file).readAll();
}

bool sensorCfgWriteFile(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
    return false;
  QTextStream(&file) << text;
  return true;
}

// Readable in a failure message: the texts, each quoted.
std::string sensorCfgShown(const QStringList& texts) {
  std::string shown;
  for (const QString& text : texts)
    shown += (shown.empty() ? "\"" : " \"") + text.toStdString() + "\"";
  return "[" + shown + "]";
}
std::string sensorCfgShown(const QString& text) { return sensorCfgShown(QStringList{text}); }

// Where the configured program was started from: a shell script that appends one line per start
// to its log, the argument count and then each argument after a tab.
class RecordingProgram {
public:
  RecordingProgram() {
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "line=\"$#\"\n"
                                          "for a in \"$@\"; do line=\"$line\t$a\"; done\n"
                                          "printf '%s\\n' \"$line\" >> '%1'\n")
                               .arg(logPath());
    ok = sensorCfgWriteFile(path(), script) &&
         QFile::setPermissions(path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  QString path() const { return folder.filePath(QStringLiteral("record-start.sh")); }
  QString logPath() const { return folder.filePath(QStringLiteral("starts.log")); }
  QStringList starts() const {
    QStringList lines = sensorCfgFileText(logPath()).split(QLatin1Char('\n'));
    lines.removeAll(QString());
    return lines;
  }
  // Waits, boundedly, until the log holds count starts; the program runs on its own.
  bool waitForStarts(int count) const {
    return QTest::qWaitFor([&] { return starts().size() >= count; }, 20000);
  }
  bool ok = false;

private:
  QTemporaryDir folder;
};

QString sensorCfgStart(const QStringList& arguments) {
  return (QStringList{QString::number(arguments.size())} + arguments).join(QLatin1Char('\t'));
}

class StudyDialogSensorConfigurations : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(recorder.ok);
    window = vornaTest::mainWindow();
    // A settings record of the test, never the user's: resources in a folder of the test, and
    // the recording script as editor and file browser.
    settings.resourcePath = resources.filePath(QStringLiteral("vorna2dUtil")) + QLatin1Char('/');
    settings.customTextEditorPath = recorder.path();
    settings.openFolderCommand = recorder.path();
    settings.useBuiltInTextEditor = false;
    settings.useExternalTextEditor = false;
    window->applicationSettings = &settings;
    document().ECG_ChannelName = QStringLiteral("lead I");
    document().SENSORCONFIGURATIONS_ConfigurationFileNames =
        QStringList{"a.qvcfg", "b.qvcfg", "c.qvcfg"};
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    window->OnConfigureStudy();
    ASSERT_TRUE(dialog().isVisible());
    ASSERT_TRUE(editor());
  }
  void TearDown() override {
    if (window->configureStudyDialog)
      dialog().hide();
    if (editor())
      editor()->hide();
    window->applicationSettings = nullptr;
  }
  QVornaConfigureStudyDialog& dialog() { return *window->configureStudyDialog; }
  QVornaData::QVornaDef& document() { return window->doc->studyDefinition; }
  QVornaDockWidgets::QVornaTextEditor* editor() { return window->textEditor.data(); }
  QListWidget* list() { return dialog().SENSORCONFIGURATIONS_ConfigurationFileNamesList; }
  QString sensorFolder() const {
    return resources.filePath(QStringLiteral("vorna2dUtil/SensorCfg"));
  }
  QStringList listTexts() {
    QStringList texts;
    for (int row = 0; row < list()->count(); ++row)
      texts << list()->item(row)->text();
    return texts;
  }
  // The page shows names as a fill shows them, with the entry of row current (none for -1), and
  // nothing is pending. (A whole fill would also offer the names as ERP/ERF sensor nets.)
  void showNames(const QStringList& names, int row) {
    list()->clear();
    for (const QString& name : names) {
      auto* item = new QListWidgetItem(name);
      item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
                     Qt::ItemIsEnabled);
      list()->addItem(item);
    }
    if (row < 0)
      list()->setCurrentItem(nullptr);
    else
      list()->setCurrentRow(row);
    dialog().setApplyEnabled(false);
  }
  // The built-in editor hidden with an unmodified text of its own.
  void resetEditor() {
    editor()->hide();
    editor()->textEdit->setPlainText(QStringLiteral("former text"));
    editor()->setDocumentFile(QString());
  }
  // Opens the folder, which starts the recorder, and waits for that start: a start asked for
  // before it would be in the log by then, ahead of it, in all likelihood.
  void recordFolderStart(int startsBefore) {
    dialog().SENSORCONFIGURATIONS_openSensorConfigFolderButton->click();
    ASSERT_TRUE(recorder.waitForStarts(startsBefore + 1));
  }

  vornaTest::ScopedMemoryStore credentials;
  RecordingProgram recorder;
  QTemporaryDir resources;
  ApplicationSettings settings;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
};

TEST_F(StudyDialogSensorConfigurations, AddPutsAnEmptyEditableEntryAboveTheCurrentOneOrAtTheEnd) {
  struct AddCase {
    const char* name;
    QStringList names;
    int current;
    QStringList after;
    int added;
  };
  const AddCase cases[] = {
      {"empty list", {}, -1, {""}, 0},
      {"above the current entry", {"a", "b", "c"}, 1, {"a", "", "b", "c"}, 1},
      {"above the first entry", {"a", "b"}, 0, {"", "a", "b"}, 0},
      {"no current entry", {"a", "b"}, -1, {"a", "b", ""}, 2},
  };
  const Qt::ItemFlags editable =
      Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
  for (const AddCase& c : cases) {
    SCOPED_TRACE(c.name);
    showNames(c.names, c.current);
    ASSERT_TRUE(dialog().SENSORCONFIGURATIONS_AddButton->isEnabled());
    dialog().SENSORCONFIGURATIONS_AddButton->click();
    EXPECT_EQ(sensorCfgShown(listTexts()), sensorCfgShown(c.after));
    ASSERT_TRUE(list()->currentItem());
    EXPECT_EQ(list()->currentRow(), c.added);
    EXPECT_EQ(list()->currentItem()->flags(), editable);
    EXPECT_TRUE(dialog().buttonApply->isEnabled());
  }
  // The named entry is stored in its place.
  list()->currentItem()->setText(QStringLiteral("new.qvcfg"));
  dialog().applyToDefinition();
  EXPECT_EQ(sensorCfgShown(dialog().workingDefinition.SENSORCONFIGURATIONS_ConfigurationFileNames),
            sensorCfgShown(QStringList({"a", "b", "new.qvcfg"})));
}

TEST_F(StudyDialogSensorConfigurations, RemoveDropsTheCurrentNameButNeverItsFile) {
  ASSERT_TRUE(QDir().mkpath(sensorFolder()));
  const QString file = QDir(sensorFolder()).filePath(QStringLiteral("b.qvcfg"));
  ASSERT_TRUE(sensorCfgWriteFile(file, QStringLiteral("kept")));
  // Filled from the study file.
  EXPECT_EQ(sensorCfgShown(listTexts()),
            sensorCfgShown(QStringList({"a.qvcfg", "b.qvcfg", "c.qvcfg"})));
  showNames({"a.qvcfg", "b.qvcfg", "c.qvcfg"}, 1);
  ASSERT_TRUE(dialog().SENSORCONFIGURATIONS_RemoveButton->isEnabled());
  dialog().SENSORCONFIGURATIONS_RemoveButton->click();
  EXPECT_EQ(sensorCfgShown(listTexts()), sensorCfgShown(QStringList({"a.qvcfg", "c.qvcfg"})));
  EXPECT_TRUE(dialog().buttonApply->isEnabled());
  EXPECT_EQ(sensorCfgFileText(file), "kept");

  // Without a current entry nothing happens, and nothing is pending.
  for (const QStringList& names : {QStringList{"a.qvcfg", "c.qvcfg"}, QStringList{}}) {
    showNames(names, -1);
    dialog().SENSORCONFIGURATIONS_RemoveButton->click();
    EXPECT_EQ(sensorCfgShown(listTexts()), sensorCfgShown(names));
    EXPECT_FALSE(dialog().buttonApply->isEnabled());
  }
}

TEST_F(StudyDialogSensorConfigurations, EditOpensTheEntrysFileInTheChosenEditor) {
  ASSERT_TRUE(QDir().mkpath(sensorFolder()));
  // A blank in the name: the path reaches the editor as one argument.
  const QString name = QStringLiteral("cap 64.qvcfg");
  const QString path = QDir(sensorFolder()).filePath(name);
  ASSERT_TRUE(sensorCfgWriteFile(path, QStringLiteral("64 channels\n")));
  enum class Opened { BuiltIn, Outside, Nothing };
  struct EditCase {
    const char* name;
    bool builtIn;
    bool outside;
    Opened opened;
  };
  const EditCase cases[] = {
      {"built-in editor", true, false, Opened::BuiltIn},
      {"both chosen: the built-in one", true, true, Opened::BuiltIn},
      {"outside editor", false, true, Opened::Outside},
      {"neither", false, false, Opened::Nothing},
  };
  int outsideStarts = 0;
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    settings.useBuiltInTextEditor = c.builtIn;
    settings.useExternalTextEditor = c.outside;
    showNames({"a.qvcfg", name}, 1);
    resetEditor();
    dialog().SENSORCONFIGURATIONS_editConfigFileButton->click();
    if (c.opened == Opened::BuiltIn) {
      EXPECT_TRUE(editor()->isVisible());
      EXPECT_EQ(sensorCfgShown(QDir::cleanPath(editor()->currentFile)),
                sensorCfgShown(QDir::cleanPath(path)));
      EXPECT_EQ(sensorCfgShown(editor()->textEdit->toPlainText()),
                sensorCfgShown(QStringLiteral("64 channels\n")));
    } else {
      EXPECT_FALSE(editor()->isVisible());
      EXPECT_EQ(sensorCfgShown(editor()->textEdit->toPlainText()),
                sensorCfgShown(QStringLiteral("former text")));
    }
    if (c.opened == Opened::Outside) {
      ASSERT_TRUE(recorder.waitForStarts(++outsideStarts));
      EXPECT_EQ(sensorCfgShown(recorder.starts().last()),
                sensorCfgShown(sensorCfgStart({QDir::toNativeSeparators(path)})));
    }
    // A file name is only a pending change when the list changes.
    EXPECT_FALSE(dialog().buttonApply->isEnabled());
  }
  // Without a current entry neither editor opens anything.
  settings.useBuiltInTextEditor = true;
  settings.useExternalTextEditor = true;
  showNames({"a.qvcfg", name}, -1);
  resetEditor();
  dialog().SENSORCONFIGURATIONS_editConfigFileButton->click();
  EXPECT_FALSE(editor()->isVisible());
  // Only the outside editor's one start came before the folder's.
  recordFolderStart(outsideStarts);
  EXPECT_EQ(
      sensorCfgShown(recorder.starts()),
      sensorCfgShown(QStringList({sensorCfgStart({QDir::toNativeSeparators(path)}),
                                  sensorCfgStart({QDir::toNativeSeparators(sensorFolder())})})));
}

TEST_F(StudyDialogSensorConfigurations,
       AnEmptyEntryAsksTheBuiltInEditorForTheFolderWhichItReports) {
  ASSERT_TRUE(QDir().mkpath(sensorFolder()));
  settings.useBuiltInTextEditor = true;
  showNames({""}, 0);
  resetEditor();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  dialog().SENSORCONFIGURATIONS_editConfigFileButton->click();
  ASSERT_EQ(boxes.texts.size(), 1);
  const QString asked = sensorFolder() + QLatin1Char('/');
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Cannot read file ") + asked + ":\n"))
      << boxes.texts[0].toStdString();
  EXPECT_EQ(sensorCfgShown(editor()->textEdit->toPlainText()),
            sensorCfgShown(QStringLiteral("former text")));
  EXPECT_TRUE(editor()->currentFile.isEmpty());
}

TEST_F(StudyDialogSensorConfigurations, OpenFolderNamesTheFolderOnlyWhileItExists) {
  // No "SensorCfg" yet: the browser starts without an argument.
  ASSERT_FALSE(QFileInfo::exists(sensorFolder()));
  dialog().SENSORCONFIGURATIONS_openSensorConfigFolderButton->click();
  ASSERT_TRUE(recorder.waitForStarts(1));
  ASSERT_TRUE(QDir().mkpath(sensorFolder()));
  dialog().SENSORCONFIGURATIONS_openSensorConfigFolderButton->click();
  ASSERT_TRUE(recorder.waitForStarts(2));
  // Absolute, cleaned, without the trailing separator.
  EXPECT_EQ(sensorCfgShown(recorder.starts()),
            sensorCfgShown(QStringList(
                {sensorCfgStart({}), sensorCfgStart({QDir::toNativeSeparators(sensorFolder())})})));
  EXPECT_FALSE(dialog().buttonApply->isEnabled());
}

TEST_F(StudyDialogSensorConfigurations, EditConfigurationClosesUnappliedAndOpensTheStudyFile) {
  const QString path = QDir::cleanPath(study->definitionPath());
  enum class Opened { BuiltIn, Outside, Nothing };
  struct StudyFileCase {
    const char* name;
    bool builtIn;
    bool outside;
    Opened opened;
  };
  const StudyFileCase cases[] = {
      {"outside editor", false, true, Opened::Outside},
      {"both chosen: the outside one", true, true, Opened::Outside},
      {"built-in editor", true, false, Opened::BuiltIn},
      {"neither: only closes", false, false, Opened::Nothing},
  };
  int outsideStarts = 0;
  for (const StudyFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    settings.useBuiltInTextEditor = c.builtIn;
    settings.useExternalTextEditor = c.outside;
    window->OnConfigureStudy();
    ASSERT_TRUE(dialog().isVisible());
    resetEditor();
    dialog().ECGChannelLabelEdit->setText(QStringLiteral("pending"));
    // The tool button beside the study file's path carries the action.
    dialog().editTextConfigButton->click();
    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(dialog().result(), QDialog::Rejected);
    EXPECT_EQ(sensorCfgShown(document().ECG_ChannelName), sensorCfgShown(QStringLiteral("lead I")));
    EXPECT_EQ(sensorCfgShown(sensorCfgReadStudy(path).ECG_ChannelName),
              sensorCfgShown(QStringLiteral("lead I")));
    if (c.opened == Opened::BuiltIn) {
      EXPECT_TRUE(editor()->isVisible());
      EXPECT_EQ(sensorCfgShown(QDir::cleanPath(editor()->currentFile)), sensorCfgShown(path));
      EXPECT_EQ(sensorCfgShown(editor()->textEdit->toPlainText()),
                sensorCfgShown(sensorCfgFileText(path)));
    } else {
      EXPECT_FALSE(editor()->isVisible());
    }
    if (c.opened == Opened::Outside) {
      ASSERT_TRUE(recorder.waitForStarts(++outsideStarts));
      EXPECT_EQ(sensorCfgShown(recorder.starts().last()), sensorCfgShown(sensorCfgStart({path})));
    }
  }
  recordFolderStart(outsideStarts);
  EXPECT_EQ(recorder.starts().size(), 3);
}

TEST_F(StudyDialogSensorConfigurations, LineTableRemoveTakesTheCurrentRowOrTheLast) {
  struct RemoveCase {
    const char* name;
    int rows;
    int current;
    QStringList after;
    int currentAfter;
  };
  const RemoveCase cases[] = {
      {"row 2 of five: the former row 3 is current", 5, 2, {"r0", "r1", "r3", "r4"}, 2},
      {"the last row: none is current", 5, 4, {"r0", "r1", "r2", "r3"}, -1},
      {"no current row: the last goes", 5, -1, {"r0", "r1", "r2", "r3"}, -1},
      {"an empty table stays empty", 0, -1, {}, -1},
  };
  QVornaConfigureStudyDialog& d = dialog();
  d.MARKERlineBasedGroup->setChecked(true);
  QTableWidget* table = d.MARKERlineBasedTable;
  for (const RemoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    table->setRowCount(0);
    table->setRowCount(c.rows);
    for (int row = 0; row < c.rows; ++row)
      table->setItem(row, 0, new QTableWidgetItem(QStringLiteral("r%1").arg(row)));
    if (c.current < 0)
      table->setCurrentItem(nullptr);
    else
      table->setCurrentCell(c.current, 0);
    d.setApplyEnabled(false);
    ASSERT_TRUE(d.MARKERlineBasedGroupRemoveButton->isEnabled());
    d.MARKERlineBasedGroupRemoveButton->click();
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
      texts << (table->item(row, 0) ? table->item(row, 0)->text() : QString());
    EXPECT_EQ(sensorCfgShown(texts), sensorCfgShown(c.after));
    EXPECT_EQ(table->currentRow(), c.currentAfter);
    EXPECT_EQ(table->currentItem() != nullptr, c.currentAfter >= 0);
    EXPECT_TRUE(d.buttonApply->isEnabled());
  }
}

TEST_F(StudyDialogSensorConfigurations, EditingTheAbsoluteLengthIsAPendingChange) {
  ASSERT_FALSE(dialog().buttonApply->isEnabled());
  dialog().MARKERAnalysisAbsoluteLengthEdit->setText(QStringLiteral("2.5"));
  EXPECT_TRUE(dialog().buttonApply->isEnabled());
  dialog().buttonApply->click();
  EXPECT_DOUBLE_EQ(sensorCfgReadStudy(study->definitionPath()).MARKER_AbsoluteLength, 2.5);
}

} // namespace
