// The calculate dialog's results-database reads on SQLite, PostgreSQL and MariaDB: sessions from
// the database and from batch names, the source channels against Python's SELECT DISTINCT, the
// interval tags from marker rows and timing files, and the export list's choice stored however
// it is closed.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/calculate/qvornaexportlistdialog.h"
#include "docks/qvornabatchmanager.h"
#include "document/qvornadoc.h"
#include "resultsvaluesdb.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtSql/QSqlDatabase>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <functional>
#include <memory>

namespace calculatedialogdatabasetest {

using QVornaDialogs::QVornaCalculateDialog;
using vornaTest::Backend;

// The calculator tests' reference: the same rows.
const QString kReference = vornaTest::sourcePath(
    VORNA_TEST_FIXTURE_REL "/../../statistics/fixtures/dbexport_reference.txt");

// The channel list is the rest of the first line whose first word is "channels", so "channels ECG0
// ECG1" would give ECG0 and ECG1. No such line gives an empty list, which then fails the
// comparison in the caller.
QStringList referenceChannels() {
  QFile file(kReference);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  while (!file.atEnd()) {
    QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char(' '));
    if (f.value(0) == QLatin1String("channels"))
      return f.mid(1);
  }
  return {};
}

// Copies where the results are stored and how to reach them, and leaves the export choices in `to`
// alone. It also overwrites `to.filePath`, so a caller that wants its own definition file sets
// that afterwards.
void copyResultsSettings(const QVornaData::QVornaDef& from, QVornaData::QVornaDef& to) {
  to.filePath = from.filePath;
  to.RESULTS_Sql_Driver = from.RESULTS_Sql_Driver;
  to.RESULTS_Sql_FileInStudyFolderStatus = from.RESULTS_Sql_FileInStudyFolderStatus;
  to.RESULTS_Sql_AbsoluteFilePathStatus = from.RESULTS_Sql_AbsoluteFilePathStatus;
  to.RESULTS_Sql_FileInStudyFolder = from.RESULTS_Sql_FileInStudyFolder;
  to.RESULTS_Sql_ServerAdress = from.RESULTS_Sql_ServerAdress;
  to.RESULTS_Sql_ServerPort = from.RESULTS_Sql_ServerPort;
  to.RESULTS_Sql_UserName = from.RESULTS_Sql_UserName;
  to.RESULTS_Sql_PassWord = from.RESULTS_Sql_PassWord;
  to.RESULTS_Sql_DataBaseName = from.RESULTS_Sql_DataBaseName;
}

// Points the window's study at the fixture's results and has the value export write the text
// file `name` in the fixture's folder; `more` sets what a case adds before the study is stored.
// Returns the file's path, empty when the study could not be stored.
QString textExportStudy(QVornaMainWindow::QVornaMain& window,
                        const vornaTest::ResultsValuesDb& values, const char* name,
                        const std::function<void(QVornaData::QVornaDef&)>& more = {}) {
  window.studyFolder = QDir::cleanPath(values.folder);
  QVornaData::QVornaDef& d = window.doc->studyDefinition;
  copyResultsSettings(values.def, d);
  // This must follow copyResultsSettings, which puts the fixture's own path here; saveAll below
  // writes to this file.
  d.filePath = values.folder + QStringLiteral("qvornadef.ini");
  d.CALCULATE_CalcIntervals = false;
  d.CALCULATE_DataOutSelectedValuesSaveToText = true;
  d.CALCULATE_DataOutSelectedValuesOpenFileInEditor = false;
  if (more)
    more(d);
  const QString out = values.folder + QString::fromLatin1(name);
  // An old export is removed, so a file found after the run was written by that run. `more` has
  // run by now and cannot redirect the output set below.
  QFile::remove(out);
  d.CALCULATE_DataOutSelectedValuesTextFile = out;
  bool failed = false;
  // The definition is written to its file too, because the export takes its choices from there.
  d.saveAll(&failed, d.filePath);
  return failed ? QString() : out;
}

// The rows of a written export without its header line.
QStringList exportedRows(const QString& path) {
  QFile written(path);
  if (!written.open(QIODevice::ReadOnly | QIODevice::Text))
    return {};
  // Empty parts are skipped so that the closing line break does not add a blank row. A missing
  // file gives an empty list, just as a file with a header alone does.
  QStringList lines =
      QString::fromUtf8(written.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  if (!lines.isEmpty())
    lines.removeFirst();
  return lines;
}

// Holds what both fixtures share without deriving from testing::Test itself: one of them gets Test
// through TestWithParam, and a second Test base would make the fixture ambiguous. `dialog` and
// `doc` are borrowed from the window, so neither may be used after window.reset().
class CalculateDialogDatabaseBase {
protected:
  void makeWindow() {
    window = vornaTest::mainWindow();
    dialog = window->calculateDialog;
    ASSERT_TRUE(dialog);
    doc = dialog->links.doc;
    ASSERT_TRUE(doc);
  }
  void useDatabase(const vornaTest::ResultsValuesDb& db) {
    // The dialog reads its connection settings from the document's study definition, so changing
    // that one object is enough to point it at another database.
    copyResultsSettings(db.def, doc->studyDefinition);
  }
  // The dialog's connection is gone after every read.
  void expectReleased() {
    // Both sides are checked: the dialog's pointer, and Qt's own registry, where a connection
    // stays listed under its name until it is removed.
    EXPECT_EQ(dialog->resultsDatabase, nullptr);
    EXPECT_FALSE(QSqlDatabase::contains(QVornaCalculateDialog::databaseConnectionName()));
  }
  // Runs `act` inside the export list dialog's modal loop, then presses `button`.
  void answerExportList(std::function<void()> act, QPushButton* button) {
    // The slot that opens the list blocks in its modal loop, so this must be called before that
    // slot. The zero timer fires once that loop runs, when the list is already up.
    QTimer::singleShot(0, dialog, [act, button] {
      act();
      button->click();
    });
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaCalculateDialog* dialog = nullptr;
  QVornaMainWindow::QVornaDoc* doc = nullptr;
};

class CalculateDialogDatabase : public CalculateDialogDatabaseBase,
                                public testing::TestWithParam<Backend> {
protected:
  void SetUp() override {
    vornaTest::application();
    // A backend that cannot be set up skips the test with the reason. GTEST_SKIP returns at once,
    // so no window is made and `dialog` stays null.
    if (!values.create(GetParam()))
      GTEST_SKIP() << values.error.toStdString();
    ASSERT_EQ(values.load(kReference), QString());
    // The fixture's connection is closed before the dialog opens its own, so the rows are read by
    // one connection only.
    values.close();
    makeWindow();
    useDatabase(values);
    dialog->filesInDataBaseRadio->setChecked(true);
  }
  // A skipped SetUp leaves no dialog to hide. The window goes before `values`, a member that is
  // destroyed only with the fixture, so the database outlasts the dialog that reads it.
  void TearDown() override {
    if (dialog)
      dialog->hide();
    window.reset();
  }
  vornaTest::ResultsValuesDb values;
};

TEST_P(CalculateDialogDatabase, SessionsAndSourceChannelsOfTheDatabase) {
  // Reading the channels also fills the three session lists checked below, so it has to come
  // first.
  EXPECT_EQ(dialog->readSourceChannels(QVorna::ECG), referenceChannels());
  expectReleased();
  // The lists run in parallel: index 1 is subject 9, session 2, file x.bdf, whose name carries no
  // numbers, so the values come from the database and not from the name. 12 follows 9, which a
  // text order would reverse.
  EXPECT_EQ(dialog->sessionSubjects, QStringList({"7", "9", "12"}));
  EXPECT_EQ(dialog->sessionNumbers, QStringList({"1", "2", "3"}));
  EXPECT_EQ(dialog->sessionFiles, QStringList({"s007.bdf", "x.bdf", "abc01203.edf"}));
  EXPECT_EQ(dialog->readSourceChannels(QVorna::STARTLE), QStringList({"EMG1"}));
  EXPECT_EQ(dialog->readSourceChannels(QVorna::EDA), QStringList({"EDA1"}));
  expectReleased();
}

TEST_P(CalculateDialogDatabase, TagsOfTheMarkerRows) {
  dialog->markerTablesRadio->setChecked(true);
  // Per session in byte order, each tag once at its first place; a quote is only a character.
  EXPECT_EQ(dialog->readIntervalTags(), QStringList({"base", "cond", "it's"}));
  expectReleased();

  // readMarkerTimingSet works on the connection opened here, and the caller closes it;
  // readIntervalTags above did both itself. The argument names a table that must exist.
  ASSERT_TRUE(dialog->openResultsDatabase(QStringLiteral("marker")));
  const vornaFileTypes::vornaTimingSet set = dialog->readMarkerTimingSet("9", "2");
  dialog->closeResultsDatabase();
  ASSERT_EQ(set.conditions.count("it's"), 1u);
  EXPECT_DOUBLE_EQ(set.conditions.at("it's")[0].start, 1.0);
  EXPECT_DOUBLE_EQ(set.conditions.at("it's")[0].duration, 1.0);
  EXPECT_EQ(set.conditions.at("it's")[0].conditionCode, 3);
  expectReleased();
}

// OK stores what the export list shows; Cancel, Escape and its window's close button keep the
// choice it opened with, in the definition and its file: that is what the export then takes.
TEST_P(CalculateDialogDatabase, ExportListStoresItsChoiceOnlyOnOk) {
  QVornaDialogs::QVornaExportListDialog* list = dialog->exportListDialog;
  const struct {
    const char* name;
    std::function<void()> close;
    bool applied;
  } ways[] = {
      {"OK", [list] { list->okButton->click(); }, true},
      {"Cancel", [list] { list->cancelButton->click(); }, false},
      {"Escape", [list] { QTest::keyClick(list->exportSignalList, Qt::Key_Escape); }, false},
      {"window closed", [list] { list->close(); }, false}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    QVornaData::QVornaDef& def = doc->studyDefinition;
    // The OK pass changes these fields, so each pass starts again from ECG0 with IBI on and TWA
    // off.
    def.CALCULATE_DataInEcgSourceChannel = QStringLiteral("ECG0");
    def.CALCULATE_DataInValuesEcgIBI_Status = true;
    def.CALCULATE_DataInValuesEcgTWA_Status = false;
    QString shown;
    // Queued before the slot below, which returns only when the list has closed; the locals
    // captured by reference are therefore still alive when the timer fires.
    QTimer::singleShot(0, dialog, [&, list] {
      shown = list->sourceChannelCombo->currentText();
      EXPECT_TRUE(list->exportSignalList->item(0)->isSelected());
      // Item 0 is the IBI flag and item 2 the TWA flag, so this swaps the two: after OK IBI is
      // false and TWA true, after the other ways they stay true and false.
      list->exportSignalList->item(0)->setSelected(false);
      list->exportSignalList->item(2)->setSelected(true);
      list->sourceChannelCombo->setCurrentIndex(
          list->sourceChannelCombo->findText(QStringLiteral("ECG1")));
      way.close();
    });
    dialog->OnDataBaseEcgDataButton();
    EXPECT_EQ(shown, QStringLiteral("ECG0"));
    EXPECT_EQ(list->exportSignalList->count(), 14);
    EXPECT_EQ(list->sourceChannelCombo->count(), 2);
    const QString channel = way.applied ? QStringLiteral("ECG1") : QStringLiteral("ECG0");
    EXPECT_EQ(def.CALCULATE_DataInValuesEcgIBI_Status, !way.applied);
    EXPECT_EQ(def.CALCULATE_DataInValuesEcgTWA_Status, way.applied);
    EXPECT_EQ(def.CALCULATE_DataInEcgSourceChannel, channel);
    // The definition in memory could be right while its file is stale; a second definition loaded
    // from the same path shows what was written.
    QVornaData::QVornaDef reread;
    bool failed = false;
    reread.loadFields(&failed, def.filePath, false);
    EXPECT_EQ(reread.CALCULATE_DataInValuesEcgIBI_Status, !way.applied);
    EXPECT_EQ(reread.CALCULATE_DataInValuesEcgTWA_Status, way.applied);
    EXPECT_EQ(reread.CALCULATE_DataInEcgSourceChannel, channel);
    expectReleased();
  }
}

TEST_P(CalculateDialogDatabase, RunFromTheDialogWritesTheGoldenLongTable) {
  QVornaData::QVornaDef& d = doc->studyDefinition;
  d.CALCULATE_DataInDatabaseDataInDataBase = true;
  d.CALCULATE_DataInERPERF = false;
  d.CALCULATE_DataInDatabaseSessionsInDatabase = true;
  d.CALCULATE_CalcIntervals = true;
  d.CALCULATE_CalcGroups = false;
  d.CALCULATE_CalcCalibration = false;
  d.CALCULATE_CalcDerivative = false;
  d.CALCULATE_CalcBaseline = false;
  // The intervals are the marker rows with the tag "cond"; timing files are switched off so that
  // nothing beside the database feeds the table.
  d.CALCULATE_IntervalsSourceTimingFiles = false;
  d.CALCULATE_IntervalsSourceDatabase = true;
  d.CALCULATE_IntervalsSourceMarkerTag = QStringLiteral("cond");
  // Pointers to members let one loop clear a list of flags. They are set explicitly because a flag
  // left at its default could add values the golden file does not have.
  for (bool QVornaData::QVornaDef::*flag :
       {&QVornaData::QVornaDef::CALCULATE_IntervalsValueMedian,
        &QVornaData::QVornaDef::CALCULATE_IntervalsValueSum,
        &QVornaData::QVornaDef::CALCULATE_IntervalsValueMaximum,
        &QVornaData::QVornaDef::CALCULATE_IntervalsValueMinimum,
        &QVornaData::QVornaDef::CALCULATE_IntervalsValueStd,
        &QVornaData::QVornaDef::CALCULATE_IntervalsValueRmssd,
        &QVornaData::QVornaDef::CALCULATE_IntervalsValueFirst,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgTWA_Status,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgPQ_Status,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgQT_Status,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgQTC_BAZETT_Status,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgRWA_Status,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgPONSETTIME_Status,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgQONSETTIME_Status,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgRMAXTIME_Status,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgSMINTIME_Status,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgTMAXTIME_Status,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgTOFFTIME_Status,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgBASELEVEL_Status,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEdaStatus,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesStartleStatus})
    d.*flag = false;
  // Left on are average and count of IBI and HR, so the table holds those two statistics for two
  // ECG measurements.
  for (bool QVornaData::QVornaDef::*flag :
       {&QVornaData::QVornaDef::CALCULATE_IntervalsValueAverage,
        &QVornaData::QVornaDef::CALCULATE_IntervalsValueCount,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgStatus,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgIBI_Status,
        &QVornaData::QVornaDef::CALCULATE_DataInValuesEcgHR_Status})
    d.*flag = true;
  d.CALCULATE_DataInEcgSourceChannel = QStringLiteral("ECG1");
  const QString out = values.folder + QStringLiteral("dialog-values.txt");
  d.CALCULATE_DataOutSelectedValuesSaveToText = true;
  d.CALCULATE_DataOutSelectedValuesTextFile = out;
  window->studyFolder = values.folder;
  dialog->setCalculationType(0);
  // Message boxes are answered and their texts kept; without this, an unexpected one would block
  // the run.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  dialog->OnRunCalculation();
  // The calculation runs in its own thread, and wait gives up after 60 seconds with false. The
  // ASSERT keeps the comparison from reading a half-written file.
  ASSERT_TRUE(dialog->calculatorThread.wait(60000));
  // Signals from the worker thread are queued to this one; they are delivered only when events are
  // processed, so the check for boxes comes after it.
  QCoreApplication::processEvents();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
  QFile written(out);
  QFile golden(vornaTest::sourcePath(VORNA_TEST_FIXTURE_REL
                                     "/../../statistics/fixtures/dbexport_golden.txt"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
  EXPECT_EQ(QString::fromUtf8(written.readAll()), QString::fromUtf8(golden.readAll()));
}

INSTANTIATE_TEST_SUITE_P(Backends, CalculateDialogDatabase,
                         testing::Values(Backend::Sqlite, Backend::PostgreSql, Backend::MariaDb),
                         vornaTest::backendName);

// Tools > Value export as a user first meets it: the study's results database holds ECG0 and
// ECG1, and EDA1; the study still names the defaults "ECG" and "EDA", and the dialog still reads
// the (empty) batch. The Source channel box lists the channels the database holds for the
// modality, one of them is chosen, and OK exports that channel's rows.
TEST(CalculateDialogFreshExport, SourceChannelBoxOffersTheDatabasesChannels) {
  vornaTest::application();
  // One database serves every case; the window and its study are made anew in each, so a choice
  // stored by one case does not reach the next.
  vornaTest::ResultsValuesDb values;
  ASSERT_TRUE(values.create(Backend::Sqlite)) << values.error.toStdString();
  ASSERT_EQ(values.load(kReference), QString());
  values.close();
  const struct {
    const char* name;
    void (QVornaCalculateDialog::*button)();
    const char* check; // the modality's check box
    QStringList held;
    bool sessionsFromDatabaseFirst; // "all files/sessions in database" chosen before the box
  } cases[] = {{"ECG, batch",
                &QVornaCalculateDialog::OnDataBaseEcgDataButton,
                "dataBaseEcgDataCheck",
                {"ECG0", "ECG1"},
                false},
               {"EDA, batch",
                &QVornaCalculateDialog::OnDataBaseEdaDataButton,
                "dataBaseEdaDataCheck",
                {"EDA1"},
                false},
               {"ECG, database",
                &QVornaCalculateDialog::OnDataBaseEcgDataButton,
                "dataBaseEcgDataCheck",
                {"ECG0", "ECG1"},
                true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = vornaTest::mainWindow();
    const QString out = textExportStudy(*window, values, "fresh.txt");
    ASSERT_FALSE(out.isEmpty());

    QStringList offered;
    QString chosen;
    bool shown = false;
    // The answerer picks the modal dialog by its object name, and the cast below relies on that
    // name belonging to QVornaCalculateDialog alone.
    vornaTest::ModalAnswerer answerer(QStringLiteral("QVornaCalculateDialog"), [&](QWidget& modal) {
      auto& calc = static_cast<QVornaCalculateDialog&>(modal);
      calc.databaseDataGroup->setChecked(true);
      calc.findChild<QAbstractButton*>(QLatin1String(c.check))->setChecked(true);
      if (c.sessionsFromDatabaseFirst)
        calc.filesInDataBaseRadio->setChecked(true);
      QVornaDialogs::QVornaExportListDialog* list = calc.exportListDialog;
      // Queued before the button's slot, which blocks while the chooser is open. The first signal
      // is selected so that OK leaves at least one measurement to export.
      QTimer::singleShot(0, list, [&, list] {
        shown = list->isVisible();
        for (int i = 0; i < list->sourceChannelCombo->count(); ++i)
          offered << list->sourceChannelCombo->itemText(i);
        chosen = list->sourceChannelCombo->currentText();
        list->exportSignalList->item(0)->setSelected(true);
        list->okButton->click();
      });
      (calc.*c.button)();
      // The sessions of the export: those the database registers.
      calc.filesInDataBaseRadio->setChecked(true);
      calc.accept();
    });
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->actionValueExport->trigger();
    ASSERT_EQ(answerer.answered, 1);
    EXPECT_TRUE(shown);
    QStringList sorted = offered;
    sorted.sort();
    EXPECT_EQ(sorted, c.held);
    EXPECT_TRUE(c.held.contains(chosen)) << chosen.toStdString();
    QVornaCalculateDialog* dialog = window->calculateDialog;
    // The calculation goes on in its thread after the dialog has closed, so the file may be read
    // only after the wait.
    ASSERT_TRUE(dialog->calculatorThread.wait(60000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    const QStringList lines = exportedRows(out);
    ASSERT_FALSE(lines.isEmpty()) << out.toStdString();
    // Field 4, counted from 0, is the channel in a line of subject, session, sample number, time,
    // channel, measurement and value. One row of another channel fails the case.
    for (const QString& line : lines)
      ASSERT_EQ(line.section(QLatin1Char('\t'), 4, 4), chosen) << line.toStdString();
  }
}

// The reference's rows of one table and channel as the long table of every sample writes them,
// without the sample number: subject, session, time, channel, measurement, value.
QStringList referenceSamples(const QString& table, const QString& channel,
                             const QStringList& measurements) {
  // A reference line reads: row, table, subject, session, channel, time, then name=value fields
  // from index 6. For example "row ecg 7 1 ECG1 0.5 ECG_IBI=800" would give 7, 1, 0.5000, ECG1,
  // ECG_IBI and 800, joined by tabs.
  QStringList out;
  QFile file(kReference);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  while (!file.atEnd()) {
    const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(QLatin1Char(' '));
    if (f.value(0) != QLatin1String("row") || f.value(1) != table || f.value(4) != channel)
      continue;
    // mid(6) is empty for a line of six words or fewer, so f[2] to f[5] exist whenever the body
    // runs.
    for (const QString& field : f.mid(6)) {
      const QString name = field.section(QLatin1Char('='), 0, 0);
      const QString value = field.section(QLatin1Char('='), 1);
      if (!measurements.contains(name))
        continue;
      // Four decimals hold the steps of both rates exactly: 1 / 400 = 0.0025 and 1 / 16 = 0.0625.
      // Values are written with six significant digits, and a NULL becomes nan.
      out << QStringList{f[2],
                         f[3],
                         QString::number(f[5].toDouble(), 'f', 4), // 400 Hz, 16 Hz
                         channel,
                         name,
                         value == QLatin1String("NULL") ? QStringLiteral("nan")
                                                        : QString::number(value.toDouble(), 'g', 6)}
                 .join(QLatin1Char('\t'));
    }
  }
  return out;
}

// The value export opened from its menu entry, its dialog set by `fill` and accepted, and its
// run waited for: what the run told the user, and in how many boxes.
struct MenuExport {
  int answered = 0;   // times the calculate dialog came up
  bool ended = false; // the run ended in time
  QStringList errors; // the run's reports to the user
  int boxes = 0;
};
// Blocks until the export has ended or the wait for it has run 60 seconds. Nothing is asserted
// here; the caller checks `answered` and `ended` before it relies on the rest.
MenuExport exportFromTheMenu(QVornaMainWindow::QVornaMain& window,
                             const std::function<void(QVornaCalculateDialog&)>& fill) {
  MenuExport e;
  vornaTest::ModalAnswerer answerer(QStringLiteral("QVornaCalculateDialog"), [&](QWidget& modal) {
    auto& calc = static_cast<QVornaCalculateDialog&>(modal);
    fill(calc);
    calc.accept();
  });
  QVornaCalculateDialog* dialog = window.calculateDialog;
  if (!dialog)
    return e;
  // With the window as receiver, the lambda runs in the window's thread, so reports from the
  // running calculation wait in its event queue.
  const QMetaObject::Connection told = QObject::connect(
      &dialog->calculatorThread, &QVornaDataProcessing::QVornaCalculatorThread::threadError,
      &window, [&e](const QString& text) { e.errors << text; });
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window.actionValueExport->trigger();
  e.answered = answerer.answered;
  // wait blocks this thread's event loop, so the reports are delivered by processEvents
  // afterwards. Disconnecting has to come after that, or they would be lost, and before the
  // return, since the lambda refers to `e`.
  e.ended = dialog->calculatorThread.wait(60000);
  QCoreApplication::processEvents();
  QObject::disconnect(told);
  e.boxes = static_cast<int>(boxes.texts.size());
  return e;
}

// Value export from the database with ECG and EDA ticked; the study still names the default
// "EDA", which the database does not hold, and its EDA chooser shows EDA1 in its place. Closed
// without OK, the chooser's channel is the one exported, beside ECG. Never opened, the EDA part
// finds nothing: it is skipped with its reason, told in a box, and ECG is written all the same.
TEST(CalculateDialogFreshExport, TheChannelTheChooserShowsIsExported) {
  vornaTest::application();
  vornaTest::ResultsValuesDb values;
  ASSERT_TRUE(values.create(Backend::Sqlite)) << values.error.toStdString();
  ASSERT_EQ(values.load(kReference), QString());
  values.close();
  const QStringList ecgMeasurements{QStringLiteral("ECG_IBI"), QStringLiteral("ECG_HR")};
  const QStringList ecg =
      referenceSamples(QStringLiteral("ecg"), QStringLiteral("ECG1"), ecgMeasurements);
  const QStringList eda = referenceSamples(QStringLiteral("eda"), QStringLiteral("EDA1"),
                                           {QStringLiteral("EDA_SCL_EF")});
  // The counts, 96 and 24 lines, make sure the reference was really read; two empty lists would
  // match an export that wrote nothing.
  ASSERT_EQ(ecg.size(), 2 * 24 * 2);
  ASSERT_EQ(eda.size(), 2 * 12);
  const struct {
    const char* name;
    std::function<void(QVornaDialogs::QVornaExportListDialog&)> close; // empty: never opened
    QStringList written;
    QStringList errors; // what the run told the user
  } cases[] = {
      {"Cancel in the EDA chooser",
       [](QVornaDialogs::QVornaExportListDialog& list) { list.cancelButton->click(); },
       ecg + eda,
       {}},
      {"the EDA chooser's window closed",
       [](QVornaDialogs::QVornaExportListDialog& list) { list.close(); },
       ecg + eda,
       {}},
      {"the EDA chooser never opened",
       {},
       ecg,
       {QStringLiteral("Not every part asked for was exported; the others were written:\nNone "
                       "of the 3 sessions has an EDA analysis of source channel \"EDA\" (the "
                       "results database holds EDA analyses of \"EDA1\").\nThe source channel "
                       "of each part is chosen with the \"...\" button beside its box (ecg, eda, "
                       "startle) under \"Database data\" in the calculate dialog.")}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = vornaTest::mainWindow();
    // The study names a channel for each modality: ECG1 is in the database and "EDA" is not, so
    // only the EDA part depends on the chooser.
    const QString out = textExportStudy(*window, values, "shown.txt", [](QVornaData::QVornaDef& d) {
      d.CALCULATE_DataInEcgSourceChannel = QStringLiteral("ECG1");
      d.CALCULATE_DataInEdaSourceChannel = QStringLiteral("EDA");
      d.CALCULATE_DataInValuesEcgIBI_Status = true;
      d.CALCULATE_DataInValuesEcgHR_Status = true;
      // The measurement the reference rows hold, alone.
      d.CALCULATE_DataInValuesEdaSCL_E_Status = false;
      d.CALCULATE_DataInValuesEdaSCL_EF_Status = true;
    });
    ASSERT_FALSE(out.isEmpty());

    QString shown;
    const MenuExport run = exportFromTheMenu(*window, [&](QVornaCalculateDialog& calc) {
      calc.databaseDataGroup->setChecked(true);
      calc.dataBaseEcgDataCheck->setChecked(true);
      calc.dataBaseEdaDataCheck->setChecked(true);
      calc.dataBaseStartleDataCheck->setChecked(false);
      calc.filesInDataBaseRadio->setChecked(true);
      if (c.close) {
        QVornaDialogs::QVornaExportListDialog* list = calc.exportListDialog;
        QTimer::singleShot(0, list, [&, list] {
          shown = list->sourceChannelCombo->currentText();
          c.close(*list);
        });
        // On opening, the chooser cannot find "EDA" among the channels and shows EDA1 instead.
        // Leaving without OK still exports that one, whereas with a stored channel the database
        // does hold, such an exit keeps the stored one.
        calc.OnDataBaseEdaDataButton();
      }
    });
    ASSERT_EQ(run.answered, 1);
    if (c.close) {
      EXPECT_EQ(shown, QStringLiteral("EDA1"));
    }
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(run.errors.join(QLatin1Char('|')).toStdString(),
              c.errors.join(QLatin1Char('|')).toStdString());
    // Each told in a box.
    EXPECT_EQ(run.boxes, c.errors.size());
    ASSERT_TRUE(QFile::exists(out)) << out.toStdString();
    const QStringList lines = exportedRows(out);
    QStringList got;
    for (QString line : lines) {
      QStringList f = line.split(QLatin1Char('\t'));
      // removeAt(2) and the comparison need all seven fields, so the count is checked first.
      ASSERT_EQ(f.size(), 7) << line.toStdString();
      f.removeAt(2); // the sample number
      got << f.join(QLatin1Char('\t'));
    }
    // Sorting both sides leaves the order of the rows out of the comparison, while missing, extra
    // and repeated rows still show.
    got.sort();
    QStringList expected = c.written;
    expected.sort();
    EXPECT_EQ(got, expected);
  }
}

// A first export as a user meets it: ECG, EDA and startle ticked, their choosers never opened,
// the study still naming the defaults "ECG", "EDA" and "STARTLE", which the database does not
// hold. The summary names each part's channel before the run; the run refuses, and its box names
// the channels the database does hold for each part and where they are chosen.
TEST(CalculateDialogFreshExport, ARefusedChannelIsNamedWithTheChannelsHeld) {
  vornaTest::application();
  vornaTest::ResultsValuesDb values;
  ASSERT_TRUE(values.create(Backend::Sqlite)) << values.error.toStdString();
  ASSERT_EQ(values.load(kReference), QString());
  values.close();
  auto window = vornaTest::mainWindow();
  const QString out = textExportStudy(*window, values, "first.txt");
  ASSERT_FALSE(out.isEmpty());
  QString summary;
  const MenuExport run = exportFromTheMenu(*window, [&](QVornaCalculateDialog& calc) {
    calc.databaseDataGroup->setChecked(true);
    calc.dataBaseEcgDataCheck->setChecked(true);
    calc.dataBaseEdaDataCheck->setChecked(true);
    calc.dataBaseStartleDataCheck->setChecked(true);
    calc.filesInDataBaseRadio->setChecked(true);
    // Read at the end of the fill, when the boxes are ticked and before accept starts the run.
    summary = calc.signalsLabel->text();
  });
  ASSERT_EQ(run.answered, 1);
  ASSERT_TRUE(run.ended);
  const QStringList& errors = run.errors;
  for (const char* part :
       {"ECG of channel \"ECG\" (", "EDA of channel \"EDA\" (", "startle of channel \"STARTLE\" ("})
    EXPECT_TRUE(summary.contains(QString::fromLatin1(part))) << summary.toStdString();
  // The three refusals come in one report, and errors[0] is read only once it is known to exist.
  ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(errors[0].toStdString(),
            "None of the 3 sessions has ECG rows of source channel \"ECG\" (the results database "
            "holds ECG rows of \"ECG0\", \"ECG1\"); None of the 3 sessions has an EDA analysis "
            "of source channel \"EDA\" (the results database holds EDA analyses of \"EDA1\"); "
            "None of the 3 sessions has startle rows of source channel \"STARTLE\" (the results "
            "database holds startle rows of \"EMG1\"): nothing was exported.\nThe source "
            "channel of each part is chosen with the \"...\" button beside its box (ecg, eda, "
            "startle) under \"Database data\" in the calculate dialog.");
  EXPECT_EQ(run.boxes, 1);
  // textExportStudy removed any earlier first.txt, so a file here could come only from this run.
  EXPECT_FALSE(QFile::exists(out));
}

class CalculateDialogFiles : public CalculateDialogDatabaseBase, public testing::Test {
protected:
  void SetUp() override {
    vornaTest::application();
    makeWindow();
    // Only the folder of the scratch file is wanted; the name x is never written. The separator is
    // added because the tests append file names directly.
    folder =
        QString::fromStdString(vornaTest::scratchFile("calcdialogdb", "x").parent_path().string()) +
        QLatin1Char('/');
  }
  void TearDown() override {
    dialog->hide();
    window.reset();
  }
  // Each tag gets one interval from 1 to 2, enough for tests that look only at the tags. The path
  // is taken as given, suffix included.
  void writeTimingFile(const QString& path, std::initializer_list<const char*> tags) {
    vornaFileTypes::vornaTimingSet set;
    for (const char* tag : tags) {
      vornaData::vornaNamedIntervalF segment;
      segment.setStart(1.0);
      segment.setEnd(2.0);
      set.conditions[tag].push_back(segment);
    }
    ASSERT_TRUE(set.save(vornaIo::vornaString(path), true)) << path.toStdString();
  }
  QString folder;
};

TEST_F(CalculateDialogFiles, BatchNamesGiveSubjectAndSession) {
  ASSERT_TRUE(dialog->links.batchManager);
  // A row emptied with Delete names no session.
  dialog->links.batchManager->batchList = {QStringLiteral("/data/abc01203.edf"), QString(),
                                           QStringLiteral("/data/xy.edf"), QStringLiteral(" ")};
  dialog->filesInBatchRadio->setChecked(true);
  QStringList numbers, files;
  // In "abc01203" the digits split into subject 012 and session 03, returned as 12 and 3 without
  // leading zeros. "xy" has no digits and gives 0 for both. The blank entries add to none of the
  // three lists, which stay parallel.
  EXPECT_EQ(dialog->readRegisteredSessions(numbers, files), QStringList({"12", "0"}));
  EXPECT_EQ(numbers, QStringList({"3", "0"}));
  EXPECT_EQ(files, QStringList({"/data/abc01203.edf", "/data/xy.edf"}));
}

TEST_F(CalculateDialogFiles, TagsOfTimingFilesBesideTheBatchFiles) {
  // The tags are written as zeta, alpha and read back as alpha, zeta: within a file they come
  // sorted. The second file's alpha has been seen by then, so that file adds only mid.
  writeTimingFile(folder + QStringLiteral("a.t"), {"zeta", "alpha"});
  writeTimingFile(folder + QStringLiteral("noext.t"), {"alpha", "mid"});
  writeTimingFile(folder + QStringLiteral("given.t"), {"own"});
  // a.bdf leads to a.t, and a name without a suffix gets .t added; a .t file in the batch is read
  // itself. missing.bdf has no timing file and adds no tag.
  dialog->links.batchManager->batchList = {
      folder + QStringLiteral("a.bdf"), folder + QStringLiteral("noext"),
      folder + QStringLiteral("given.t"), folder + QStringLiteral("missing.bdf")};
  dialog->filesInBatchRadio->setChecked(true);
  dialog->timingFilesRadio->setChecked(true);
  EXPECT_EQ(dialog->readIntervalTags(), QStringList({"alpha", "zeta", "mid", "own"}));
  expectReleased();
}

TEST_F(CalculateDialogFiles, RegisteredSessionsNeedNoMarkerTableForTimingFiles) {
  vornaTest::ResultsValuesDb db;
  ASSERT_TRUE(db.create(Backend::Sqlite)) << db.error.toStdString();
  // The timing file is looked for beside the file registered here, s020.bdf, so s020.t below must
  // lie in the same folder.
  ASSERT_EQ(db.registerSession(20, 1, folder + QStringLiteral("s020.bdf")), QString());
  ASSERT_EQ(db.run(QStringLiteral("DROP TABLE marker;")), QString());
  // A table whose name differs only in case is another table.
  ASSERT_EQ(db.run(QStringLiteral("ALTER TABLE spectral RENAME TO Marker;")), QString());
  db.close();
  writeTimingFile(folder + QStringLiteral("s020.t"), {"cond"});
  useDatabase(db);
  dialog->filesInDataBaseRadio->setChecked(true);
  dialog->timingFilesRadio->setChecked(true);
  EXPECT_EQ(dialog->readIntervalTags(), QStringList({"cond"}));
  expectReleased();

  // The same database is refused once the marker table is asked for, although the reading with
  // timing files succeeded. closeResultsDatabase follows even a failed opening, to release the
  // connection.
  EXPECT_FALSE(dialog->openResultsDatabase(QStringLiteral("marker")));
  dialog->closeResultsDatabase();
  dialog->markerTablesRadio->setChecked(true);
  EXPECT_TRUE(dialog->readIntervalTags().isEmpty());
  expectReleased();
}

TEST_F(CalculateDialogFiles, FailedConnectionKeepsTheStoredChannel) {
  QVornaData::QVornaDef& def = doc->studyDefinition;
  def.filePath = folder + QStringLiteral("study.def");
  def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  def.RESULTS_Sql_AbsoluteFilePathStatus = true;
  // SQLite creates a missing file but not a missing folder, so opening this path fails.
  def.RESULTS_Sql_AbsoluteFilePath = folder + QStringLiteral("nowhere/results.sqlite");
  def.CALCULATE_DataInEdaSourceChannel = QStringLiteral("EDA7");
  def.CALCULATE_DataInValuesEdaTON_Status = false;
  dialog->filesInDataBaseRadio->setChecked(true);
  QVornaDialogs::QVornaExportListDialog* list = dialog->exportListDialog;
  // Queued before the slot that opens the list. With no channel to choose, OK still stores the
  // signals: item 3 is the TON flag, which goes from false to true, while EDA7 stays.
  answerExportList([list] { list->exportSignalList->item(3)->setSelected(true); }, list->okButton);
  dialog->OnDataBaseEdaDataButton();
  EXPECT_EQ(list->sourceChannelCombo->count(), 0);
  EXPECT_EQ(def.CALCULATE_DataInEdaSourceChannel, QStringLiteral("EDA7"));
  EXPECT_TRUE(def.CALCULATE_DataInValuesEdaTON_Status);
  expectReleased();
}

// Looking for a modality's channels in a study that has stored nothing yet makes no results
// file: the list opens without channels and the stored channel stays.
TEST_F(CalculateDialogFiles, AMissingResultsFileIsNotMadeByTheExportList) {
  QVornaData::QVornaDef& def = doc->studyDefinition;
  def.filePath = folder + QStringLiteral("study.def");
  def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  def.RESULTS_Sql_AbsoluteFilePathStatus = false;
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("VORNAdb.sqlite");
  def.CALCULATE_DataInEcgSourceChannel = QStringLiteral("ECG7");
  // A file left by an earlier run would defeat the check for its absence at the end.
  QFile::remove(folder + QStringLiteral("VORNAdb.sqlite"));
  dialog->filesInDataBaseRadio->setChecked(true);
  QVornaDialogs::QVornaExportListDialog* list = dialog->exportListDialog;
  answerExportList([] {}, list->okButton);
  dialog->OnDataBaseEcgDataButton();
  EXPECT_EQ(list->sourceChannelCombo->count(), 0);
  EXPECT_EQ(def.CALCULATE_DataInEcgSourceChannel, QStringLiteral("ECG7"));
  // Opening a missing SQLite file usually creates it, so a connection made just to look would
  // leave one behind.
  EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("VORNAdb.sqlite")));
  expectReleased();
}

TEST_F(CalculateDialogFiles, ModalitiesWithoutAListAreRefused) {
  const std::pair<void (QVornaCalculateDialog::*)(), const char*> buttons[] = {
      {&QVornaCalculateDialog::OnDataBaseEmgDataButton, "EMG"},
      {&QVornaCalculateDialog::OnDataBaseRespDataButton, "RESP"},
      {&QVornaCalculateDialog::OnDataBaseTempDataButton, "TEMP"}};
  for (const auto& [slot, name] : buttons) {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    (dialog->*slot)();
    EXPECT_EQ(boxes.texts, QStringList({QStringLiteral("export of %1 data is not yet supported!")
                                            .arg(QString::fromLatin1(name))}));
  }
}

} // namespace calculatedialogdatabasetest
