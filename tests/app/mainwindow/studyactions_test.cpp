// The study actions (value export, study configuration, the results database's timing editor and
// deletion dialog) read the definition first; the channel-label and reference slots edit the
// current type's list from the import dialog's channel menu; every action reaches its slot.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornacreatestudyfolderdialog.h"
#include "dialogs/qvornadeletedatadialog.h"
#include "dialogs/qvornaimportsignalsdialog.h"
#include "dialogs/qvornatimingeditordialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornatexteditor.h"
#include "mainwindow/channellabellists.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornaimportsignalstableview.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QStandardItemModel>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlQuery>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>

namespace {

using QVornaMainWindow::QVornaMain;

// Accepts or rejects every modal dialog that opens, counting them.
class DialogAnswers {
public:
  // The callback captures this, so the object has to stay where it was built. answerer is declared
  // before opened and titles, so it is started in the body, once those two are initialised.
  explicit DialogAnswers(bool accept)
      : answerer([this, accept](QWidget& modal) {
          ++opened;
          titles << modal.windowTitle();
          // Counting and title come before the cast, so a modal widget that is no QDialog is still
          // recorded, but it is left open.
          if (auto* dialog = qobject_cast<QDialog*>(&modal))
            accept ? dialog->accept() : dialog->reject();
        }) {
    answerer.start();
  }
  vornaTest::ModalAnswerer answerer;
  int opened = 0;
  QStringList titles;
};

// GoogleTest builds a new fixture for each test, so every test starts with its own window, set to
// ERPERF and BDF, and its own study on disk.
class StudyActions : public ::testing::Test {
public:
  // The window has to exist first, because the temporary study is built on it.
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->setAnalysisType(QVorna::ERPERF, false);
    window->setDataFormat(QVorna::BDF, false);
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
  }
  // Takes one key out of the definition file on disk and leaves the definition in memory as it
  // was. An action that trusted the copy in memory would therefore not notice. sync() writes the
  // change out at once, and calling this again on a broken file does no harm.
  void breakDefinition() {
    QSettings file(study->definitionPath(), QSettings::IniFormat);
    file.remove(QStringLiteral("ECG/ECG_ChannelName"));
    file.sync();
  }
  std::unique_ptr<QVornaMain> window;
  // Declared after the window, and so destroyed before it: the study was given a reference to that
  // window.
  std::unique_ptr<vornaTest::TemporaryStudy> study;
};

// Runs the same action twice, first rejected and then accepted. The follow-up flags, the thread
// starts and the control state tell the two outcomes apart, while the look of the dialog must be
// the same in both.
TEST_F(StudyActions, ValueExportOffersOnlyTheExportAndRunsItWhenAccepted) {
  QVornaDialogs::QVornaCalculateDialog* dialog = window->calculateDialog;
  // An accepted export starts the calculator thread.
  QSignalSpy started(&dialog->calculatorThread, &QThread::started);
  for (bool accept : {false, true}) {
    // The flags start as true, so that the false an accepted export leaves behind can be told from
    // a flag nobody touched. After a rejection they must still read true.
    dialog->followUpAnova = dialog->followUpTTest = dialog->followUpClusterLevel = true;
    dialog->followUpAnovaWithPermutations = dialog->followUpTTestWithPermutations = true;
    dialog->followUpSourceLocalization = true;
    // Enabled here so that the check after the trigger shows the action itself disabling it.
    dialog->DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->setEnabled(true);
    // Starts each pass from state 0, so the 3 expected at the end has to come from this pass and
    // not from the one before.
    window->updateControlsForState(0, true, false, false);
    // The spy counts over both passes, so each pass compares with the count it began with.
    const qsizetype startsBefore = started.count();
    // Has to be in place before the trigger: the dialog is modal, and trigger() returns only after
    // something has answered it.
    DialogAnswers answers(accept);
    window->actionValueExport->trigger();
    // Comparing the whole list also proves that exactly one modal dialog opened.
    EXPECT_EQ(answers.titles, QStringList{QStringLiteral("VORNA (Qt version) - Value export")});
    ASSERT_EQ(dialog->calculateTabWidget->count(), 1);
    EXPECT_EQ(dialog->calculateTabWidget->tabText(0), QStringLiteral("Value export"));
    EXPECT_FALSE(dialog->DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->isEnabled());
    EXPECT_TRUE(dialog->DATAOUT_SelectedValueExportSaveToTextRadio->isEnabled());
    EXPECT_TRUE(dialog->erperfDataGroup->isEnabled());
    // The action picks all sensors and time points; the fill's interval group may switch to the
    // selected ones again, but one of the two is always chosen.
    EXPECT_NE(dialog->AllSensorsAndTimePointRadio->isChecked(),
              dialog->SelectedSensorsAndTimePointsRadio->isChecked());
    EXPECT_FALSE(dialog->cancelValueExportButton->isHidden());
    EXPECT_TRUE(dialog->closeButton->isHidden());
    // QThread emits started from the new thread itself, so the count is read only after the thread
    // has ended. After a rejection no thread runs and wait() returns at once.
    dialog->calculatorThread.wait();
    EXPECT_EQ(started.count(), startsBefore + (accept ? 1 : 0));
    // Rejected, the flag keeps the true set above; accepted, it is false.
    EXPECT_EQ(dialog->followUpAnova, !accept);
    EXPECT_EQ(dialog->followUpSourceLocalization, !accept);
    // Both answers must end in the same control state, so a rejected export does not leave the
    // window in an in-between one.
    EXPECT_EQ(window->controlState, 3) << accept;
  }
}

TEST_F(StudyActions, ConfiguringTwiceShowsTheSameDialogWithAFreshCopy) {
  QVornaDialogs::QVornaConfigureStudyDialog* dialog = window->configureStudyDialog;
  // Cleared so that the check below shows the action setting the pointer again.
  dialog->mainWindow = nullptr;
  window->actionConfigureStudy->setEnabled(true);
  window->actionConfigureStudy->trigger();
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->mainWindow, window.get());
  EXPECT_EQ(dialog->workingStudyFolder, study->path());
  // Three steps make file and memory differ: the first text is saved, then the second replaces it
  // in memory only. The dialog's working copy must show the saved one, which proves that the
  // second trigger read the file again.
  window->doc->studyDefinition.ECG_ChannelName = QStringLiteral("changed on disk");
  ASSERT_TRUE(study->save());
  window->doc->studyDefinition.ECG_ChannelName = QStringLiteral("only in memory");
  window->actionConfigureStudy->trigger();
  EXPECT_EQ(window->configureStudyDialog, dialog);
  // One definition handed over per trigger, although the dialog was still open at the second.
  EXPECT_EQ(dialog->definitionsSet, 2);
  EXPECT_EQ(dialog->workingDefinition.ECG_ChannelName, QStringLiteral("changed on disk"));
  dialog->close();
}

// Tries four actions with two box answers, eight runs in all. In each the box must name the
// missing key and nothing may open, whichever button the user picks.
TEST_F(StudyActions, ADefinitionLackingAKeyStopsEveryStudyAction) {
  breakDefinition();
  window->actionConfigureStudy->setEnabled(true);
  // Pairs an action with the dialog it would open if the definition could be read.
  struct Case {
    QAction* action;
    QWidget* dialog;
  };
  const Case cases[] = {{window->actionTimingEditor, window->timingEditorDialog},
                        {window->actionDeleteDataAndSegments, window->deleteDataDialog},
                        {window->actionValueExport, window->calculateDialog},
                        {window->actionConfigureStudy, window->configureStudyDialog}};
  // Watches the calculator thread over all the runs, since a value export that got past the check
  // would start it.
  QSignalSpy started(&window->calculateDialog->calculatorThread, &QThread::started);
  // Yes is tried as well as Cancel, so that agreeing to the box does not carry the action past the
  // missing key either.
  for (QMessageBox::StandardButton choice : {QMessageBox::Cancel, QMessageBox::Yes}) {
    for (const Case& c : cases) {
      // Broken again for each run, so that a definition written back during the run before could
      // not hide the missing key.
      breakDefinition();
      // Set to accept, the choice that would let an action go on if its dialog did open.
      DialogAnswers answers(true);
      vornaTest::BoxAnswers boxes(choice);
      c.action->trigger();
      // An assertion that ends the test, because the next line reads the first text and an empty
      // list has none.
      ASSERT_FALSE(boxes.texts.isEmpty()) << c.action->objectName().toStdString();
      EXPECT_TRUE(boxes.texts.first().contains(QStringLiteral("field \"ECG_ChannelName\"")));
      EXPECT_FALSE(c.dialog->isVisible()) << c.action->objectName().toStdString();
      EXPECT_EQ(answers.opened, 0);
    }
  }
  // Checked after the loop, so the zeros cover all eight runs.
  EXPECT_EQ(window->configureStudyDialog->definitionsSet, 0);
  EXPECT_EQ(started.count(), 0);
}

TEST_F(StudyActions, ADefinitionLackingAKeyStopsOpeningsAndBatchRuns) {
  breakDefinition();
  QStringList asked;
  // The responder holds a reference to the local list, and it stays installed until it is
  // replaced. The earlier one is kept and put back below, before the list goes out of scope.
  const auto previous =
      QVornaUi::setFileResponder([&asked](const QString& caption, const QString&, const QString&) {
        // An empty answer stands for a cancelled file question. The caption is noted first, so
        // even a cancelled question would show up in the check.
        asked << caption;
        return QString();
      });
  vornaTest::BoxAnswers boxes(QMessageBox::Cancel);
  window->OnOpenDataFile();
  // One entry, so that the run cannot end merely because the batch is empty. The file need not
  // exist: the definition check has to stop the run before it is opened.
  window->QVornaBatchMan->batchList = {QStringLiteral("/nowhere/s01.bdf")};
  window->OnRunBatchProcessing();
  QVornaUi::setFileResponder(previous);
  // No caption at all means the definition was checked before the user was asked for a file.
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_FALSE(window->batchRunning);
  // One box for the opening and one for the batch run.
  ASSERT_EQ(boxes.texts.size(), 2);
  for (const QString& text : boxes.texts)
    EXPECT_TRUE(text.contains(QStringLiteral("field \"ECG_ChannelName\""))) << text.toStdString();
}

TEST_F(StudyActions, TheDatabaseToolsOpenWithoutBlocking) {
  // A results database with its registration tables in the study folder.
  QVornaData::QVornaDef& def = window->doc->studyDefinition;
  def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  // The two status flags select the file name relative to the study folder, the same place where
  // the database is created below.
  def.RESULTS_Sql_AbsoluteFilePathStatus = false;
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("results.sqlite");
  // Saved before the triggers, because the actions read the definition from the file.
  ASSERT_TRUE(study->save());
  {
    // The inner block ends the lives of the connection object and the query before
    // removeDatabase() is called. Qt warns, and the connection's queries stop working, if either
    // still exists then.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("setup"));
    db.setDatabaseName(QDir(study->path()).filePath(QStringLiteral("results.sqlite")));
    ASSERT_TRUE(db.open());
    QSqlQuery q(db);
    // The tables stay empty: the tools need them to be there, not to hold subjects.
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE subjects (subject INTEGER)")));
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE sessions (subject_session INTEGER, "
                                      "sessionnum INTEGER)")));
  }
  QSqlDatabase::removeDatabase(QStringLiteral("setup"));
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  // Nothing here answers a dialog, so the loop gets to its second action only if the first tool
  // opened without blocking.
  for (QAction* action : {window->actionTimingEditor, window->actionDeleteDataAndSegments})
    action->trigger();
  // Compared with an empty list instead of asking isEmpty(), so that a failure prints the texts of
  // the boxes.
  EXPECT_EQ(boxes.texts, QStringList());
  EXPECT_TRUE(window->timingEditorDialog->isVisible());
  EXPECT_TRUE(window->deleteDataDialog->isVisible());
  window->timingEditorDialog->close();
  window->deleteDataDialog->close();
}

// A study whose results file is not set: each database tool says where to set it and stays
// closed rather than showing an empty window.
TEST_F(StudyActions, WithoutAResultsFileTheDatabaseToolsSayWhereToSetItAndStayClosed) {
  QVornaData::QVornaDef& def = window->doc->studyDefinition;
  def.RESULTS_Sql_Driver = QStringLiteral("QSQLITE");
  def.RESULTS_Sql_AbsoluteFilePathStatus = false;
  def.RESULTS_Sql_FileInStudyFolderStatus = true;
  // This word in the file field is what the tools treat as no file set.
  def.RESULTS_Sql_FileInStudyFolder = QStringLiteral("INVALID");
  ASSERT_TRUE(study->save());
  const std::pair<QAction*, QWidget*> tools[] = {
      {window->actionTimingEditor, window->timingEditorDialog},
      {window->actionDeleteDataAndSegments, window->deleteDataDialog}};
  for (const auto& [action, dialog] : tools) {
    // New for each tool, so the comparison below asks for exactly one box from this tool alone.
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    action->trigger();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("No results database file is set! Set it "
                                                      "under Settings > Configure study > "
                                                      "RESULTS.")})
        << action->objectName().toStdString();
    EXPECT_FALSE(dialog->isVisible()) << action->objectName().toStdString();
  }
}

TEST_F(StudyActions, EveryStudyActionReachesItsSlot) {
  // Each action's first visible step: a folder or file question, a dialog, a box or a window.
  window->studyFolder = QStringLiteral("/nowhere/study"); // nothing there: the check fails
  // Local to the test while the window belongs to the fixture and lives longer, so the pointer is
  // taken back at the end.
  ApplicationSettings settings;
  settings.resourcePath = QStringLiteral("/nowhere/resources/");
  window->applicationSettings = &settings;
  window->actionConfigureStudy->setEnabled(true);
  struct Case {
    QAction* action;
    QString expected; // the caption asked for, or the start of the first box
  };
  const Case cases[] = {
      {window->actionBrowseStudyFolder, QStringLiteral("Select a study folder:")},
      {window->actionResetDef, QStringLiteral("Select definition file:")},
      {window->actionUpdateDef, QStringLiteral("Select definition file:")},
      {window->actionTimingEditor, QStringLiteral("An error occured")},
      {window->actionDeleteDataAndSegments, QStringLiteral("An error occured")},
      {window->actionValueExport, QStringLiteral("An error occured")},
      {window->actionConfigureStudy, QStringLiteral("An error occured")},
      {window->actionShowStudyLog,
       QStringLiteral("The study folder /nowhere/study does not exist")},
      {window->actionEditDefautlVcfg,
       QStringLiteral("Cannot read file /nowhere/resources/ViewDefault/DefaultVcfg.txt")},
      {window->actionNewStudy, QStringLiteral("QVornaCreateStudyFolderDialog")},
  };
  // Each pass records whatever the action does first, through three channels: file questions,
  // message boxes and modal dialogs. All of them write to one list in the order they happen, and
  // only its first entry is compared.
  for (const Case& c : cases) {
    QStringList seen;
    // Both responders refer to this pass's list, so they are put back before the pass ends.
    const auto previousFiles =
        QVornaUi::setFileResponder([&seen](const QString& caption, const QString&, const QString&) {
          seen << caption;
          return QString();
        });
    const auto previousBoxes =
        QVornaUi::setResponder([&seen](QMessageBox::Icon, const QString&, const QString& text,
                                       QMessageBox::StandardButtons) {
          seen << text;
          // Cancel keeps an action from going further after its first box.
          return QMessageBox::Cancel;
        });
    vornaTest::ModalAnswerer answerer([&seen](QWidget& modal) {
      // Dialogs are recorded by object name, which is why the case for a new study expects a name
      // and not a caption.
      seen << modal.objectName();
      // Rejecting the dialog lets the blocked trigger() return.
      if (auto* dialog = qobject_cast<QDialog*>(&modal))
        dialog->reject();
    });
    answerer.start();
    c.action->trigger();
    QVornaUi::setFileResponder(previousFiles);
    QVornaUi::setResponder(previousBoxes);
    ASSERT_FALSE(seen.isEmpty()) << c.action->objectName().toStdString();
    // Only the start is compared, since the box texts may go on with details of the failure.
    EXPECT_TRUE(seen.first().startsWith(c.expected))
        << c.action->objectName().toStdString() << ": " << seen.first().toStdString();
  }
  window->textEditor->close();
  // Cleared before the local settings are destroyed, so the window is not left pointing at them
  // while the fixture is taken down.
  window->applicationSettings = nullptr;
}

// Before a study is chosen, in a folder that is none and in a study nothing has run in yet, the
// study log names no file it cannot read: the user reads why there is no log and what to do,
// and no log window opens. Once written, the study's own log shows.
TEST_F(StudyActions, WithoutALogTheStudyLogSaysWhyAndWhatToDo) {
  const QTemporaryDir notAStudy;
  ASSERT_TRUE(notAStudy.isValid());
  const QString missing = study->path() + QStringLiteral("/gone");
  const QString chooseOne = QStringLiteral(
      "Choose a study folder with File > Select studyfolder or in the study folder box of the "
      "tool bar, or create a study with Settings > New study.");
  // The cases pin two details of the folder text: two blanks count as no study chosen, just like
  // an empty string, and a folder given with a slash at its end is named without it.
  const struct {
    QString folder;
    QString text;
  } cases[] = {
      {QString(),
       QStringLiteral("No study is chosen yet, so there is no study log to show.\n") + chooseOne},
      {QStringLiteral("  "),
       QStringLiteral("No study is chosen yet, so there is no study log to show.\n") + chooseOne},
      {missing,
       QStringLiteral("The study folder %1 does not exist, so there is no study log to show.\n")
               .arg(missing) +
           chooseOne},
      {notAStudy.path() + QLatin1Char('/'),
       QStringLiteral(
           "The folder %1 holds no study (no qvornadef.ini), so there is no study log to show.\n")
               .arg(notAStudy.path()) +
           chooseOne},
      {study->path(), QStringLiteral("The study in %1 has no log yet: the analyses and the "
                                     "statistics write it (qvornalog.html) when they run in this "
                                     "study.")
                          .arg(study->path())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder.toStdString());
    // Set directly on the window, so that even a folder that is no study reaches the log action.
    window->studyFolder = c.folder;
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->actionShowStudyLog->trigger();
    EXPECT_EQ(boxes.texts, QStringList{c.text});
    // Asks for the viewer without building it. Not built and built but hidden both count as no log
    // window.
    const auto* viewer = window->studyLogViewer.ifBuilt();
    EXPECT_TRUE(!viewer || !viewer->isVisible());
  }
  window->studyFolder = study->path();
  {
    // The block closes the file, which flushes the text to disk before the action reads it.
    QFile log(QDir(study->path()).filePath(QStringLiteral("qvornalog.html")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.write("<html><body><p>subject 01 done</p></body></html>");
  }
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->actionShowStudyLog->trigger();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
  ASSERT_TRUE(window->studyLogViewer.ifBuilt());
  EXPECT_TRUE(window->studyLogViewer->isVisible());
  EXPECT_TRUE(
      window->studyLogViewer->textEdit->toPlainText().contains(QStringLiteral("subject 01 done")));
  window->studyLogViewer->close();
}

// --- Channel labels ----------------------------------------------------------------------------

class ChannelLabels : public StudyActions {
public:
  // The base class has to run first, as it creates the window the dialog is taken from.
  void SetUp() override {
    StudyActions::SetUp();
    dialog = window->importSignalsDialog;
    ASSERT_TRUE(dialog);
  }
  // Stands in for a click in the channel table: it sets the label that the channel-label actions
  // read when they are triggered next.
  void click(const QString& label) { dialog->channelView->clickedLabel = label; }
  // The list as the definition file holds it now.
  QStringList saved(int analysis) {
    QVornaData::QVornaDef reread(study->definitionPath());
    bool failed = false;
    reread.loadFields(&failed, study->definitionPath(), false);
    return *QVornaMainWindow::channelLabelList(reread, analysis);
  }
  // A reference into the window's own definition: assigning to it changes the list in memory and
  // writes nothing to the file. The type must have a list.
  QStringList& list(int analysis) {
    return *QVornaMainWindow::channelLabelList(window->doc->studyDefinition, analysis);
  }
  // Triggers a reference action with this entry as its text and reference as its data.
  void reference(bool add, const QString& entry, const QString& referenceLabel) {
    // The action may live on the stack: sender and window are in the same thread, so the slot has
    // finished when trigger() returns.
    QAction action(entry);
    action.setData(referenceLabel);
    QObject::connect(&action, &QAction::triggered, window.get(),
                     add ? &QVornaMain::OnAddAsReferenceTo : &QVornaMain::OnRemoveAsReferenceFrom);
    action.trigger();
  }
  QVornaDialogs::QVornaImportSignalsDialog* dialog = nullptr;
};

// For each type the list goes from Cz alone to Cz plus the new label, then to the new label alone.
// After both edits the list in memory must equal the one in the file.
TEST_F(ChannelLabels, EachTypeEditsItsOwnListAndSaysSo) {
  struct Case {
    int analysis;
    QString name;
    // True where the label loses its outer blanks before it is stored: " ECG1 " becomes "ECG1" for
    // BP, but stays " ECG1 " for ECG.
    bool trimmed;
  };
  const Case cases[] = {
      {QVorna::ECG, "ECG", false},         {QVorna::EDA, "EDA", false},
      {QVorna::STARTLE, "STARTLE", false}, {QVorna::EMG, "EMG", false},
      {QVorna::ERPERF, "EEGMEG", false},   {QVorna::ICG, "ICG", false},
      {QVorna::RESP, "RESP", false},       {QVorna::RESPCALIB, "RESP", false},
      {QVorna::PULSE, "PULSE", false},     {QVorna::BP, "BP", true},
      {QVorna::CO2, "CO2", true},          {QVorna::ACCEL, "ACCEL", true},
  };
  // The label as the table shows it: looked for trimmed, added whole except for BP, CO2, ACCEL.
  const QString shown = QStringLiteral(" ECG1 ");
  for (const Case& c : cases) {
    window->setAnalysisType(c.analysis, false);
    // One known entry in memory, so the results below do not depend on the defaults of the type.
    list(c.analysis) = {QStringLiteral("Cz")};
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    click(shown);
    window->actionAddToChannelLabels->trigger();
    const QString added = c.trimmed ? QStringLiteral("ECG1") : shown;
    EXPECT_EQ(list(c.analysis), (QStringList{QStringLiteral("Cz"), added})) << c.name.toStdString();
    EXPECT_EQ(saved(c.analysis), list(c.analysis));
    // The dialog keeps a list of its own, which has to follow the definition.
    EXPECT_EQ(dialog->channelLabels, list(c.analysis));
    // With a blank in front, yet it must match the listed "Cz". The add therefore finds it there
    // and does nothing, and the removal takes it out.
    click(QStringLiteral(" Cz"));
    window->actionAddToChannelLabels->trigger(); // listed already: nothing
    window->actionRemoveFromChannelLabels->trigger();
    EXPECT_EQ(list(c.analysis), QStringList{added}) << c.name.toStdString();
    EXPECT_EQ(saved(c.analysis), QStringList{added});
    // Three triggers but two boxes: adding a label that is already listed stays silent.
    EXPECT_EQ(
        boxes.texts,
        (QStringList{QStringLiteral(">> ECG1 << has been successfully added to %1 sensor labels.")
                         .arg(c.name),
                     QStringLiteral(">> Cz<< has been successfully removed from %1 sensor labels.")
                         .arg(c.name)}))
        << c.name.toStdString();
  }
  // RESP and RESPCALIB share one list; MARKER has none.
  EXPECT_EQ(&list(QVorna::RESP), &list(QVorna::RESPCALIB));
  window->setAnalysisType(QVorna::MARKER, false);
  // Read before the file is deleted. That it is not empty, checked last, shows there was a file to
  // delete.
  const QByteArray before = [&] {
    QFile file(study->definitionPath());
    return file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
  }();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  // With the file gone, any save would create it again, so its absence afterwards proves that
  // neither action wrote.
  QFile::remove(study->definitionPath());
  window->actionAddToChannelLabels->trigger();
  window->actionRemoveFromChannelLabels->trigger();
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_FALSE(QFile::exists(study->definitionPath()));
  EXPECT_FALSE(before.isEmpty());
}

// From EMG1, EMG2, EMG1 the removal leaves EMG2, EMG1: one entry goes, the first that matches, and
// the order of the rest stays.
TEST_F(ChannelLabels, RemovalTakesTheFirstOfDuplicatesAndCaseMatters) {
  window->setAnalysisType(QVorna::EMG, false);
  list(QVorna::EMG) = {QStringLiteral("EMG1"), QStringLiteral("EMG2"), QStringLiteral("EMG1")};
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  click(QStringLiteral("EMG1"));
  window->actionRemoveFromChannelLabels->trigger();
  EXPECT_EQ(list(QVorna::EMG), (QStringList{QStringLiteral("EMG2"), QStringLiteral("EMG1")}));
  // Differs from EMG2 in case alone. The removal finds nothing, and the add takes it for a new
  // label and appends it.
  click(QStringLiteral("emg2"));
  window->actionRemoveFromChannelLabels->trigger();
  window->actionAddToChannelLabels->trigger();
  EXPECT_EQ(list(QVorna::EMG),
            (QStringList{QStringLiteral("EMG2"), QStringLiteral("EMG1"), QStringLiteral("emg2")}));
  // One box for the removal and one for the add; the removal that matched nothing says nothing.
  EXPECT_EQ(boxes.texts.size(), 2);
}

TEST_F(ChannelLabels, AnUnwritableDefinitionKeepsTheListAndWarns) {
  window->setAnalysisType(QVorna::ECG, false);
  const QString blocker = QDir(study->path()).filePath(QStringLiteral("plain"));
  // An ordinary file where the next line needs a folder. No file can be created beneath it, so
  // saving fails whatever rights the user running the test has.
  QFile(blocker).open(QFile::WriteOnly);
  window->doc->studyDefinition.filePath = blocker + QStringLiteral("/qvornadef.ini");
  list(QVorna::ECG) = {QStringLiteral("EMG1"), QStringLiteral("ECG1")};
  const QStringList before = list(QVorna::ECG);
  // The dialog's copy starts out equal, so a copy changed ahead of the failed save would be
  // noticed.
  dialog->channelLabels = before;
  struct Case {
    const char* name;
    std::function<void()> act;
  };
  // Each case is an edit that would succeed with a writable file: ECG9 is new, ECG1 is listed, and
  // ECG1 has no reference yet.
  const Case cases[] = {
      {"add", [&] { click(QStringLiteral("ECG9")), window->actionAddToChannelLabels->trigger(); }},
      {"remove",
       [&] { click(QStringLiteral("ECG1")), window->actionRemoveFromChannelLabels->trigger(); }},
      {"reference", [&] { reference(true, QStringLiteral("ECG1"), QStringLiteral("ECG2")); }},
      {"optional",
       [&] {
         click(QStringLiteral("OPT"));
         window->actionAddToOptionalChannelLabels->trigger();
       }},
  };
  for (const Case& c : cases) {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    c.act();
    // Just one box, the warning, with no message of success before or after it.
    ASSERT_EQ(boxes.texts.size(), 1) << c.name;
    EXPECT_TRUE(boxes.texts.first().contains(window->doc->studyDefinition.filePath)) << c.name;
    EXPECT_FALSE(boxes.texts.first().contains(QStringLiteral("successfully")));
    // The list must be as it was before the edit, so that memory does not run ahead of the file.
    // It also gives the next case the same start.
    EXPECT_EQ(list(QVorna::ECG), before) << c.name;
    EXPECT_EQ(dialog->channelLabels, before) << c.name;
  }
  // The optional labels have a list and a count of their own, and a failed save must leave both at
  // their defaults.
  EXPECT_EQ(window->doc->studyDefinition.OPTIONALCHANNELS_ChannelLabels,
            QStringList{QStringLiteral("EMPTY")});
  EXPECT_EQ(window->doc->studyDefinition.OPTIONALCHANNELS_NumberOfOptionalChannels, 0);
}

TEST_F(ChannelLabels, OptionalChannelsKeepTheirCount) {
  // The default list holds only the placeholder "EMPTY", which the first label replaces.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  // The first label is stored trimmed, so the third is a duplicate of it and is passed over, which
  // leaves two labels and a count of 2.
  for (const char* label : {" OPT1 ", "OPT2", "OPT1"}) {
    click(QLatin1String(label));
    window->actionAddToOptionalChannelLabels->trigger();
  }
  EXPECT_EQ(d.OPTIONALCHANNELS_ChannelLabels,
            (QStringList{QStringLiteral("OPT1"), QStringLiteral("OPT2")}));
  EXPECT_EQ(d.OPTIONALCHANNELS_NumberOfOptionalChannels, 2);
  click(QStringLiteral("OPT1"));
  window->actionRemoveFromOptionalChannelLabels->trigger();
  EXPECT_EQ(d.OPTIONALCHANNELS_ChannelLabels, QStringList{QStringLiteral("OPT2")});
  EXPECT_EQ(d.OPTIONALCHANNELS_NumberOfOptionalChannels, 1);
  QVornaData::QVornaDef reread(study->definitionPath());
  bool failed = false;
  reread.loadFields(&failed, study->definitionPath(), false);
  EXPECT_EQ(reread.OPTIONALCHANNELS_ChannelLabels, QStringList{QStringLiteral("OPT2")});
  EXPECT_EQ(reread.OPTIONALCHANNELS_NumberOfOptionalChannels, 1);
  // The last one gone, the list holds its placeholder again (the default).
  click(QStringLiteral("OPT2"));
  window->actionRemoveFromOptionalChannelLabels->trigger();
  EXPECT_EQ(d.OPTIONALCHANNELS_ChannelLabels, QStringList{QStringLiteral("EMPTY")});
  // The count is of real labels: the placeholder is one entry in the list but counts as 0.
  EXPECT_EQ(d.OPTIONALCHANNELS_NumberOfOptionalChannels, 0);
  // Two adds and two removals; the duplicate brought no box.
  EXPECT_EQ(boxes.texts.size(), 4);
}

TEST_F(ChannelLabels, AReferenceSensorIsAddedAndRemovedOnce) {
  window->setAnalysisType(QVorna::ECG, false);
  list(QVorna::ECG) = {QStringLiteral("EMG1"), QStringLiteral("ECG1")};
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    // Entry and reference are joined by three hyphens: ECG1 with ECG2 becomes ECG1---ECG2, in the
    // same place in the list.
    reference(true, QStringLiteral("ECG1"), QStringLiteral("ECG2"));
    EXPECT_EQ(list(QVorna::ECG), (QStringList{"EMG1", "ECG1---ECG2"}));
    EXPECT_EQ(saved(QVorna::ECG), list(QVorna::ECG));
    EXPECT_EQ(dialog->channelLabels, list(QVorna::ECG));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral(
                               ">>ECG2<< has been successfully added as reference sensor of "
                               ">>ECG1<<.")});
  }
  {
    // One reference per entry, whichever sensor is offered.
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    // This entry already has a reference, so a second one is refused and not chained on.
    reference(true, QStringLiteral("ECG1---ECG2"), QStringLiteral("ECG3"));
    EXPECT_EQ(boxes.texts,
              QStringList{QStringLiteral("Error while trying to add a reference sensor:")});
    // EMG1 carries no reference, so there is nothing to take away and an error box is shown.
    reference(false, QStringLiteral("EMG1"), QStringLiteral("ECG3"));
    EXPECT_EQ(boxes.texts.last(),
              QStringLiteral("Error while trying to remove a reference sensor:"));
    EXPECT_EQ(list(QVorna::ECG), (QStringList{"EMG1", "ECG1---ECG2"}));
  }
  {
    // Another sensor's reference: nothing is removed, saved or confirmed.
    QFile::remove(study->definitionPath());
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    reference(false, QStringLiteral("ECG1---ECG2"), QStringLiteral("ECG9"));
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_FALSE(QFile::exists(study->definitionPath()));
    EXPECT_EQ(list(QVorna::ECG), (QStringList{"EMG1", "ECG1---ECG2"}));
  }
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  // Now the reference matches: ECG1---ECG2 goes back to ECG1. The file was deleted above, so
  // reading the list from it also shows that this save wrote it anew.
  reference(false, QStringLiteral("ECG1---ECG2"), QStringLiteral("ECG2"));
  EXPECT_EQ(list(QVorna::ECG), (QStringList{"EMG1", "ECG1"}));
  EXPECT_EQ(saved(QVorna::ECG), list(QVorna::ECG));
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral(
                             ">>ECG2<< has been successfully removed as reference sensor from "
                             ">>ECG1---ECG2<<.")});
}

TEST_F(ChannelLabels, TheChannelMenuOffersAndConnectsTheReferenceEntries) {
  window->setAnalysisType(QVorna::ECG, false);
  window->setDataFormat(QVorna::BDF, false);
  list(QVorna::ECG) = {QStringLiteral("EMG1"), QStringLiteral("ECG1---ECG2")};
  // The list was set directly, without the actions that keep the dialog's copy in step, so the
  // copy is set here.
  dialog->channelLabels = list(QVorna::ECG);
  // Lives on the stack, so the view is detached from it at the end of the test, before it is
  // destroyed.
  QStandardItemModel channels;
  channels.appendRow(new QStandardItem(QStringLiteral("ECG2")));
  QVornaWidgets::QVornaImportSignalsTableView* view = dialog->channelView;
  view->setModel(&channels);
  view->setEnabled(true);
  dialog->show();
  // The click below needs a laid-out view: visualRect() gives the place of the cell.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  // Presses on the middle of the one cell and hides the menu again at once. The entries made for
  // that click stay and can be triggered without the menu showing.
  const auto rightClick = [&] {
    QTest::mousePress(view->viewport(), Qt::RightButton, {},
                      view->visualRect(channels.index(0, 0)).center());
    view->menu()->hide();
  };
  rightClick();
  EXPECT_EQ(view->clickedLabel, QStringLiteral("ECG2"));
  QMenu* addMenu = view->addAsReferenceMenu();
  QMenu* removeMenu = view->removeAsReferenceMenu();
  EXPECT_EQ(addMenu->title(), QStringLiteral("Add >>ECG2<<  as reference to ..."));
  // ECG2 is offered to EMG1 only, as ECG1 already has a reference. For the same reason the one
  // entry to remove from is ECG1---ECG2.
  ASSERT_EQ(addMenu->actions().size(), 1);
  ASSERT_EQ(removeMenu->actions().size(), 1);
  EXPECT_EQ(removeMenu->actions().first()->text(), QStringLiteral("ECG1---ECG2"));
  EXPECT_TRUE(window->actionAddToChannelLabels->isEnabled()); // ECG2 is not listed
  EXPECT_FALSE(window->actionRemoveFromChannelLabels->isEnabled());
  EXPECT_EQ(window->actionAddToChannelLabels->text(),
            QStringLiteral("Add >>ECG2<< to ECG channel labels"));

  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  addMenu->actions().first()->trigger();
  EXPECT_EQ(list(QVorna::ECG), (QStringList{"EMG1---ECG2", "ECG1---ECG2"}));
  // This entry stems from the same click as the add. Its text still matches the list, because the
  // add changed EMG1 and not this entry.
  removeMenu->actions().first()->trigger();
  EXPECT_EQ(list(QVorna::ECG), (QStringList{"EMG1---ECG2", "ECG1"}));

  // Other formats offer no reference entries.
  window->setDataFormat(QVorna::EGI, false);
  // The menus are made up anew at each click, so the change of format shows only after another
  // one.
  rightClick();
  EXPECT_FALSE(addMenu->menuAction()->isEnabled());
  // Dashes take the place of the sensor, so the title no longer names the one clicked before.
  EXPECT_EQ(addMenu->title(), QStringLiteral("Add ---  as reference to ..."));
  dialog->hide();
  view->setModel(nullptr);
}

} // namespace
