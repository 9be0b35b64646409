// Files that more than one writer writes: the study definition, workspaces, sensor configurations
// and the text editor's documents. Each writer, run on a file that holds another writer's (or
// the user's) content, leaves that content byte for byte as it was, and what it writes reads back
// through the program's own reader unchanged.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornaimportsignalsdialog.h"
#include "docks/qvornasensorconfigeditor.h"
#include "docks/qvornatexteditor.h"
#include "mainwindow/channellabellists.h"
#include "mainwindow/workspacefiles.h"
#include "shell/applicationsettings.h"
#include "study/qvornadeffieldtable.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornaimportsignalstableview.h"

#include "data/sensorconfig.h"
#include "data/sensorconfigfiles.h"
#include "data/sensorpositions.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QTextBlock>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QTextEdit>

#include <functional>
#include <set>

namespace {

using QVornaData::QVornaDef;
using QVornaMainWindow::QVornaMain;

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// The lines of an INI text that `own` does not claim, each with its line end: what the writer
// must leave as it was. `own` sees the line's whole key ("ECG/ECG_ChannelName"; empty for
// comments, section headers and other lines) and the line.
QByteArray othersLines(const QByteArray& text,
                       const std::function<bool(const QString& key, const QByteArray& line)>& own) {
  QByteArray kept;
  QString section;
  for (qsizetype start = 0; start < text.size();) {
    qsizetype end = text.indexOf('\n', start);
    end = end < 0 ? text.size() : end + 1;
    const QByteArray line = text.mid(start, end - start);
    start = end;
    const QByteArray bare = line.trimmed();
    QString key;
    if (bare.startsWith('[')) {
      section = QString::fromUtf8(bare.mid(1, bare.indexOf(']') - 1));
      if (section.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0)
        section.clear();
    } else if (!bare.startsWith(';') && bare.contains('=')) {
      const QString name = QString::fromUtf8(bare.left(bare.indexOf('=')).trimmed());
      key = section.isEmpty() ? name : section + u'/' + name;
    }
    if (!own(key, line))
      kept += line;
  }
  return kept;
}

// Replaces the line of `key` after `section`'s header with `line`.
QByteArray withLine(QByteArray text, const QByteArray& section, const QByteArray& key,
                    const QByteArray& line) {
  const qsizetype header = text.indexOf("[" + section + "]\n");
  const qsizetype at = text.indexOf("\n" + key + "=", header);
  EXPECT_GE(at, 0) << key.constData();
  const qsizetype end = text.indexOf('\n', at + 1);
  return text.replace(at + 1, end - at - 1, line);
}

// A record of what the program's reader makes of the bytes (read from a copy, so that the file
// itself is not touched).
QVornaDef readDefinition(const QByteArray& bytes, const QString& scratch) {
  putBytes(scratch, bytes);
  QVornaDef def;
  bool failed = true;
  def.loadFields(&failed, scratch, false);
  EXPECT_FALSE(failed);
  return def;
}

std::set<QString> allFieldKeys() {
  std::set<QString> keys;
  for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable())
    keys.insert(entry.settingsKey);
  return keys;
}

// Two EEG sensors on a sphere, for the listings.
vornaData::vornaSensorConfig twoSensors() {
  arma::mat spher = {{0.5, 0.3, 0.085}, {1.0, 2.0, 0.085}};
  vornaData::vornaSensorConfig config;
  config.setParameters(QList<QString>{QStringLiteral("Fz"), QStringLiteral("Cz")},
                       QList<QString>{QStringLiteral("EEG"), QStringLiteral("EEG")},
                       QList<QString>{QStringLiteral("None"), QStringLiteral("None")}, {1.0, 0.0},
                       QList<QString>{QStringLiteral("Yes"), QStringLiteral("Yes")}, spher,
                       vornaMath::Sphere2CartD(spher, 2, 3, 0.085, 1),
                       vornaFileTypes::vornaSensorConfigText);
  return config;
}

// A main window on a study whose file holds, besides the program's values, lines the user typed
// in the text editor: a comment, a value in the user's own form with a comment after it, and a
// key of nobody's.
class SharedStudyFile {
public:
  SharedStudyFile() : window(vornaTest::mainWindow()) {
    window->applicationSettings = &settings;
    window->setAnalysisType(QVorna::ERPERF, false);
    window->setDataFormat(QVorna::BDF, false);
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    QByteArray text = fileBytes(path());
    text = withLine(text, "STARTLE", "STARTLE_ChannelName",
                    "STARTLE_ChannelName = Startle2  ; the second electrode");
    text.replace("[ECG]\n", "[ECG]\n; typed by the user: lead II from 2024 on\n");
    text.replace("[General]\n", "[General]\nMyNotes=kept by the program\n");
    putBytes(path(), text);
  }
  ~SharedStudyFile() {
    if (window->textEditor)
      window->textEditor->hide();
    window->applicationSettings = nullptr;
  }
  QString path() const { return study->definitionPath(); }
  QString scratch(const char* name) const { return QDir(folder.path()).filePath(name); }

  ApplicationSettings settings;
  std::unique_ptr<QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  QTemporaryDir folder;
};

// Another writer, while the one under test holds what it read: the raw tools' way of storing
// one setting, through a record of its own.
void writeMeanwhile(const QString& path) {
  QVornaDef other;
  other.loadFields(nullptr, path, false);
  other.saveField("RAWTOOLS", "RAWTOOLS_ReduceDecimate_SampleFile", QStringLiteral("other.bdf"));
}

// Every writer of the study file. Each reads (as it does: a study action's check, a dialog's
// copy, the editor's text), another writer stores a setting meanwhile where the writer keeps a
// copy, and the writer writes. Afterwards every line that is not the writer's own is byte for
// byte as it was, the file reads back strictly with what the writer set and everything else as
// it was, and that reading changes nothing.
TEST(SharedFileWriters, EveryWriterOfTheStudyFileKeepsWhatItDoesNotOwn) {
  const QByteArray typedLine = "; checked by hand\n";
  struct Writer {
    const char* name;
    std::function<void(SharedStudyFile&)> open;
    bool meanwhile; // another writer stores a setting between open and write
    std::function<void(SharedStudyFile&)> write;
    // The writer's own keys (all: every field) and the values it set there.
    std::function<bool(const QString& key, const QByteArray& line)> own;
    std::function<QVariant(SharedStudyFile&, const QVornaData::QVornaDefFieldEntry&)> set;
  };
  const auto keys = [](std::set<QString> owned) {
    return [owned](const QString& key, const QByteArray&) { return owned.count(key) > 0; };
  };
  const auto everyField = [](const QString& key, const QByteArray&) {
    static const std::set<QString> fields = allFieldKeys();
    return fields.count(key) > 0;
  };
  const auto fromDocument = [](SharedStudyFile& f, const QVornaData::QVornaDefFieldEntry& entry) {
    return entry.getter(&f.window->doc->studyDefinition);
  };
  const auto defaults = [](SharedStudyFile&, const QVornaData::QVornaDefFieldEntry& entry) {
    const QVornaDef fresh;
    return entry.getter(&fresh);
  };
  const auto readDef = [](SharedStudyFile& f) { ASSERT_TRUE(f.window->ReadDef()); };
  const auto chooseTheStudyFile = [](SharedStudyFile& f, const std::function<void()>& act) {
    const QString path = f.path();
    const QVornaUi::FileResponder previous = QVornaUi::setFileResponder(
        [path](const QString&, const QString&, const QString&) { return path; });
    vornaTest::BoxAnswers ok(QMessageBox::Ok);
    act();
    QVornaUi::setFileResponder(previous);
  };
  const Writer writers[] = {
      {"Configure study, OK after an edit",
       [](SharedStudyFile& f) {
         f.window->OnConfigureStudy();
         ASSERT_TRUE(f.window->configureStudyDialog->isVisible());
       },
       true,
       [](SharedStudyFile& f) {
         f.window->configureStudyDialog->ECGChannelLabelEdit->setText(QStringLiteral("ECG7"));
         vornaTest::BoxAnswers ok(QMessageBox::Ok);
         f.window->configureStudyDialog->OnOK();
       },
       keys({QStringLiteral("ECG/ECG_ChannelName")}),
       [](SharedStudyFile&, const QVornaData::QVornaDefFieldEntry&) {
         return QVariant(QStringLiteral("ECG7"));
       }},
      {"Configure study, restore defaults",
       [](SharedStudyFile& f) { f.window->OnConfigureStudy(); }, true,
       [](SharedStudyFile& f) {
         vornaTest::BoxAnswers ok(QMessageBox::Ok);
         f.window->configureStudyDialog->OnRestoreDefaultValues();
         f.window->configureStudyDialog->hide();
       },
       everyField, defaults},
      {"the text editor opened from Configure study, a line typed and saved",
       [](SharedStudyFile& f) {
         f.window->OnConfigureStudy();
         f.window->configureStudyDialog->actionTextEditConfig->trigger();
         ASSERT_EQ(f.window->textEditor->currentFile, f.path());
       },
       false,
       [&typedLine](SharedStudyFile& f) {
         QVornaDockWidgets::QVornaTextEditor* editor = f.window->textEditor;
         const QTextBlock ecg = editor->textEdit->document()->find(QStringLiteral("[ECG]")).block();
         QTextCursor cursor(ecg.next());
         editor->textEdit->setTextCursor(cursor);
         QTest::keyClicks(editor->textEdit, QString::fromUtf8(typedLine.trimmed()));
         QTest::keyClick(editor->textEdit, Qt::Key_Return);
         vornaTest::BoxAnswers none(QMessageBox::Cancel);
         ASSERT_TRUE(editor->save());
         EXPECT_TRUE(none.texts.isEmpty());
       },
       [&typedLine](const QString&, const QByteArray& line) { return line == typedLine; }, nullptr},
      {"Update study definition on a file that lacks a key",
       [](SharedStudyFile& f) {
         QByteArray text = fileBytes(f.path());
         const qsizetype at = text.indexOf("\nECG_WWidth=");
         text.remove(at + 1, text.indexOf('\n', at + 1) - at);
         putBytes(f.path(), text);
       },
       false,
       [chooseTheStudyFile](SharedStudyFile& f) {
         chooseTheStudyFile(f, [&f] { f.window->OnUpdateStudyDefinition(); });
       },
       keys({QStringLiteral("ECG/ECG_WWidth")}), defaults},
      {"a study action's check of the file", [](SharedStudyFile&) {}, false,
       [](SharedStudyFile& f) {
         f.window->OnConfigureStudy();
         f.window->configureStudyDialog->reject();
       },
       keys({}), nullptr},
      {"a channel label added from the import dialog", readDef, true,
       [](SharedStudyFile& f) {
         f.window->importSignalsDialog->channelView->clickedLabel = QStringLiteral("EXG9");
         vornaTest::BoxAnswers ok(QMessageBox::Ok);
         f.window->actionAddToChannelLabels->trigger();
       },
       keys({QStringLiteral("CHANNELNAMING/CHANNELNAMING_EEGMEGSensorLabels")}), fromDocument},
      {"a record of the program that changed one setting (a calculate run, the workspace "
       "reader's calculator set-up)",
       readDef, true,
       [](SharedStudyFile& f) {
         QVornaDef& def = f.window->doc->studyDefinition;
         def.CALCULATE_SpatFiltSigma = 12.5;
         bool failed = true;
         def.saveAll(&failed, def.filePath);
         EXPECT_FALSE(failed);
       },
       keys({QStringLiteral("CALCULATE/CALCULATE_SpatFiltSigma")}), fromDocument},
  };
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    SharedStudyFile f;
    w.open(f);
    if (testing::Test::HasFatalFailure())
      return;
    if (w.meanwhile)
      writeMeanwhile(f.path());
    const QByteArray before = fileBytes(f.path());
    const QVornaDef held = readDefinition(before, f.scratch("before.ini"));
    w.write(f);
    const QByteArray after = fileBytes(f.path());
    EXPECT_NE(after, QByteArray());
    EXPECT_EQ(othersLines(after, w.own).toStdString(), othersLines(before, w.own).toStdString());

    QVornaDef back;
    bool incomplete = true;
    int count = 0;
    QString key;
    back.checkAndRepair(&incomplete, &count, &key, nullptr, f.path(), true);
    EXPECT_FALSE(incomplete) << count << " " << key.toStdString();
    EXPECT_EQ(fileBytes(f.path()), after) << "reading it back changes nothing";
    for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable()) {
      const bool owned = w.set && w.own(entry.settingsKey, QByteArray());
      const QVariant expected = owned ? w.set(f, entry) : entry.getter(&held);
      EXPECT_EQ(entry.getter(&back), expected) << entry.settingsKey.toStdString();
    }
    if (!w.own(QStringLiteral("STARTLE/STARTLE_ChannelName"), {})) {
      EXPECT_EQ(back.STARTLE_ChannelName, QStringLiteral("Startle2"));
    }
    if (w.meanwhile && !w.own(QStringLiteral("RAWTOOLS/RAWTOOLS_ReduceDecimate_SampleFile"), {})) {
      EXPECT_EQ(back.RAWTOOLS_ReduceDecimate_SampleFile, QStringLiteral("other.bdf"));
    }
  }
}

// Reset study definition owns every setting: the file then holds the defaults, and what the file
// held before, the user's lines included, stays byte for byte in the dated backup beside it.
TEST(SharedFileWriters, ResetKeepsTheWholeOldFileInItsBackup) {
  SharedStudyFile f;
  const QByteArray before = fileBytes(f.path());
  {
    const QString path = f.path();
    const QVornaUi::FileResponder previous = QVornaUi::setFileResponder(
        [path](const QString&, const QString&, const QString&) { return path; });
    vornaTest::BoxAnswers ok(QMessageBox::Ok);
    f.window->OnResetStudyDefinition();
    QVornaUi::setFileResponder(previous);
  }
  const QStringList backups =
      QDir(f.study->path()).entryList({QStringLiteral("qvornadef_backup_*.ini")}, QDir::Files);
  ASSERT_EQ(backups.size(), 1);
  EXPECT_EQ(fileBytes(QDir(f.study->path()).filePath(backups[0])), before);
  QVornaDef back;
  bool incomplete = true;
  back.checkAndRepair(&incomplete, nullptr, nullptr, nullptr, f.path(), true);
  EXPECT_FALSE(incomplete);
  const QVornaDef defaults;
  for (const QVornaData::QVornaDefFieldEntry& entry : QVornaData::defFieldTable())
    EXPECT_EQ(entry.getter(&back), entry.getter(&defaults)) << entry.settingsKey.toStdString();
}

// The workspace writer saving over a workspace that an earlier save wrote and the user then
// edited: the user's comment, group and key of nobody's stay byte for byte, also through a
// reading of the workspace and another save, and the workspace's own keys are what it wrote.
TEST(SharedFileWriters, TheWorkspaceWriterKeepsWhatTheUserPutInAWorkspace) {
  auto window = vornaTest::mainWindow();
  window->resize(1000, 700);
  window->show();
  vornaTest::TemporaryStudy study(*window);
  QTemporaryDir folder;
  const QString file = QDir(folder.path()).filePath(QStringLiteral("work.vws"));
  vornaTest::BoxAnswers ok(QMessageBox::Ok);
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
  QByteArray text = fileBytes(file);
  text.prepend("; the workspace of the pilot study\n");
  text.append("\n[Notes]\ntext=\"kept, as typed\"\n");
  text.replace("[General]\n", "[General]\nMyKey = 1\n");
  putBytes(file, text);
  const auto own = [](const QString& key, const QByteArray&) {
    return !key.isEmpty() && key != QStringLiteral("MyKey") &&
           !key.startsWith(QStringLiteral("Notes/"));
  };

  window->resize(900, 650); // the workspace's own keys change
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
  const QByteArray saved = fileBytes(file);
  EXPECT_EQ(othersLines(saved, own).toStdString(), othersLines(text, own).toStdString());
  EXPECT_TRUE(saved.contains("\n[Notes]\ntext=\"kept, as typed\"\n"));
  EXPECT_EQ(QSettings(file, QSettings::IniFormat).value(QStringLiteral("size")).toSize(),
            window->size());

  // Read and saved again, the user's lines are still there as typed.
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, file));
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
  EXPECT_EQ(othersLines(fileBytes(file), own).toStdString(), othersLines(text, own).toStdString());
}

// The sensor editor saving over a sensor configuration another writer made (the shipped one of
// 129 sensors, whose reference the raw files do not hold): with the document's set of a 129-
// channel recording, which counts the reference in, an unedited Save keeps the file's bytes and
// an edit changes that sensor's row only; the ERP/ERF stage's reader then reads the file for a
// recording of either size as it did.
TEST(SharedFileWriters, TheSensorEditorsSaveKeepsTheRowsItDidNotEdit) {
  ApplicationSettings settings;
  auto window = vornaTest::mainWindow();
  window->applicationSettings = &settings;
  QTemporaryDir folder;
  const QString file = QDir(folder.path()).filePath(QStringLiteral("EGI_GSN_128.qvcfg"));
  const QString shipped = QString::fromStdString(
      (vornaTest::sourceDir() / "resources" / "sensorcfg" / "EGI_GSN_128.qvcfg").string());
  ASSERT_TRUE(QFile::copy(shipped, file));
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
  const QByteArray before = fileBytes(file);
  ASSERT_TRUE(before.contains("\tCz\tNo\t"));
  const auto read = [&file](int channels) {
    bool error = true;
    vornaIo::vornaString message;
    vornaData::vornaSensorConfig config =
        vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(file), channels,
                                     vornaFileTypes::vornaFormatUnknown, false);
    EXPECT_FALSE(error) << message.toQString().toStdString();
    return config;
  };
  QVornaDockWidgets::QVornaSensorConfigEditor* editor = window->QVEConfigEd;
  vornaTest::BoxAnswers ok(QMessageBox::Ok);
  editor->setSensorConfiguration(read(129));
  editor->OnSaveSensorSet();
  EXPECT_EQ(fileBytes(file).toStdString(), before.toStdString());

  // Fp2's theta typed anew: its row alone changes.
  editor->setSensorConfiguration(read(129));
  QTableWidget* table = editor->ui.econfigTable;
  int row = -1;
  for (int r = 0; r < table->rowCount(); ++r)
    if (table->item(r, 1) && table->item(r, 1)->text() == QStringLiteral("E2"))
      row = r;
  ASSERT_GE(row, 0);
  table->setItem(row, 5, new QTableWidgetItem(QStringLiteral("0.5")));
  editor->OnSaveSensorSet();
  const QByteArray edited = fileBytes(file);
  const QList<QByteArray> was = before.split('\n');
  const QList<QByteArray> now = edited.split('\n');
  ASSERT_EQ(now.size(), was.size());
  for (qsizetype i = 0; i < was.size(); ++i) {
    if (!was[i].contains("\tE2\t")) {
      EXPECT_EQ(now[i].toStdString(), was[i].toStdString()) << "line " << i;
    }
  }
  const vornaData::vornaSensorConfig forStage = read(128);
  EXPECT_EQ(forStage.NSensors, 128);
  EXPECT_EQ(forStage.NSensorsNotInRawFile, 1);
  const vornaData::vornaSensorConfig whole = read(129);
  EXPECT_EQ(whole.NSensors, 129);
  EXPECT_DOUBLE_EQ(whole.SensorPosSpher(arma::uword(whole.SensorNames.indexOf("E2")), 0), 0.5);
  window->applicationSettings = nullptr;
}

// The text editor's documents in the program: a sensor configuration opened from Configure
// study's sensor page, a line edited and saved, keeps every other byte and reads back through
// the sensor reader; the study log is shown, never edited or written.
TEST(SharedFileWriters, TheTextEditorsDocumentsKeepWhatTheyDidNotEdit) {
  SharedStudyFile f;
  const QString folder = QDir(f.folder.path()).filePath(QStringLiteral("SensorCfg"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString file = QDir(folder).filePath(QStringLiteral("EGI_GSN_128.qvcfg"));
  ASSERT_TRUE(QFile::copy(
      QString::fromStdString(
          (vornaTest::sourceDir() / "resources" / "sensorcfg" / "EGI_GSN_128.qvcfg").string()),
      file));
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
  const QByteArray before = fileBytes(file);
  f.settings.resourcePath = f.folder.path();
  f.window->OnConfigureStudy();
  auto* dialog = f.window->configureStudyDialog.data();
  auto* item = new QListWidgetItem(QStringLiteral("EGI_GSN_128.qvcfg"));
  dialog->SENSORCONFIGURATIONS_ConfigurationFileNamesList->addItem(item);
  dialog->SENSORCONFIGURATIONS_ConfigurationFileNamesList->setCurrentItem(item);
  dialog->OnSENSORCONFIGURATIONS_editConfigFileButton();
  QVornaDockWidgets::QVornaTextEditor* editor = f.window->textEditor;
  ASSERT_EQ(editor->currentFile, file);
  // The second sensor's name typed anew.
  QTextCursor cursor(editor->textEdit->document()->findBlockByNumber(2));
  cursor.movePosition(QTextCursor::NextWord);
  cursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
  ASSERT_EQ(cursor.selectedText(), QStringLiteral("E2"));
  cursor.insertText(QStringLiteral("F2"));
  {
    vornaTest::BoxAnswers none(QMessageBox::Cancel);
    ASSERT_TRUE(editor->save());
    EXPECT_TRUE(none.texts.isEmpty());
  }
  QByteArray expected = before;
  expected.replace("\tE2\t", "\tF2\t");
  EXPECT_EQ(fileBytes(file).toStdString(), expected.toStdString());
  bool error = true;
  vornaIo::vornaString message;
  const vornaData::vornaSensorConfig config =
      vornaFileTypes::ReadSensorConfiguration(&error, &message, vornaIo::vornaString(file));
  EXPECT_FALSE(error) << message.toQString().toStdString();
  EXPECT_EQ(config.SensorNames.indexOf("F2"), 1);
  EXPECT_EQ(config.NSensors, 128);

  // The study log: typed into, closed, shown again; nothing asked, nothing written.
  const QString log = QDir(f.study->path()).filePath(QStringLiteral("qvornalog.html"));
  const QByteArray logBytes = "<html><body><p>subject 01 done</p>\n</body></html>\n";
  putBytes(log, logBytes);
  vornaTest::BoxAnswers save(QMessageBox::Save);
  f.window->actionShowStudyLog->trigger();
  QVornaDockWidgets::QVornaTextEditor* viewer = f.window->studyLogViewer.ifBuilt();
  ASSERT_TRUE(viewer && viewer->isVisible());
  QTest::keyClicks(viewer->textEdit, QStringLiteral("typed"));
  viewer->close();
  f.window->actionShowStudyLog->trigger();
  viewer->close();
  EXPECT_TRUE(save.texts.isEmpty()) << save.texts.join(u'|').toStdString();
  EXPECT_EQ(fileBytes(log), logBytes);
}

// The user's road: the study file opened from Configure study in the text editor, a line typed,
// Exit answered with Discard; later the sensor editor's HTML listing in the same editor. The
// discarded line never reaches the study file, and the listing asks nothing.
TEST(DiscardedText, NeverComesBackNorGoesIntoAnotherFile) {
  ApplicationSettings settings; // the built-in editor for texts and HTML listings
  auto window = vornaTest::mainWindow();
  window->applicationSettings = &settings;
  vornaTest::TemporaryStudy study(*window);
  const QByteArray before = fileBytes(study.definitionPath());
  ASSERT_FALSE(before.isEmpty());
  vornaTest::BoxAnswers discard(QMessageBox::Discard);
  window->OnConfigureStudy();
  ASSERT_TRUE(window->configureStudyDialog->isVisible()) << discard.texts.join(u'|').toStdString();
  window->configureStudyDialog->actionTextEditConfig->trigger();
  QVornaDockWidgets::QVornaTextEditor* editor = window->textEditor;
  ASSERT_TRUE(editor->isVisible());
  ASSERT_EQ(editor->currentFile, study.definitionPath());
  QTest::keyClicks(editor->textEdit, QStringLiteral("ab"));
  QTest::keyClick(editor->textEdit, Qt::Key_Return);
  editor->exitAct->trigger();
  ASSERT_EQ(discard.texts.size(), 1);
  EXPECT_TRUE(discard.texts[0].contains(QDir::toNativeSeparators(study.definitionPath())))
      << "the question names the document's file: " << discard.texts[0].toStdString();
  EXPECT_FALSE(editor->isVisible());
  EXPECT_TRUE(fileBytes(study.definitionPath()) == before);
  EXPECT_FALSE(editor->textEdit->document()->isModified());
  EXPECT_TRUE(editor->textEdit->toPlainText().toUtf8() == before) << "Discard drops the line";

  vornaTest::BoxAnswers save(QMessageBox::Save);
  window->QVEConfigEd->setSensorConfiguration(twoSensors());
  window->actionSaveSensorSetHtml->trigger();
  EXPECT_TRUE(save.texts.isEmpty()) << save.texts.join(u'|').toStdString();
  EXPECT_EQ(fileBytes(study.definitionPath()).size(), before.size());
  EXPECT_TRUE(fileBytes(study.definitionPath()) == before);
  EXPECT_TRUE(editor->currentFile.isEmpty());
  EXPECT_TRUE(editor->textEdit->toPlainText().contains(QStringLiteral("Fz")));
  editor->hide();
}

} // namespace
