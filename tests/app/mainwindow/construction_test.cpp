// The construction step that creates the document and the dialogs and hands every component the
// components it works with; the status labels' menus and the stop of the window's processes.
#include "vornamainwindowtest.h"

#include "analysis/qvornaanalysisthread.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/calculate/qvornaexportlistdialog.h"
#include "dialogs/qvornaartefactparametersdialog.h"
#include "dialogs/qvornabatchoptionsdialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornadecompositiondialog.h"
#include "dialogs/qvornadeletedatadialog.h"
#include "dialogs/qvornadontaskmeagaindialog.h"
#include "dialogs/qvornaeditaemdialog.h"
#include "dialogs/qvornaepochsdialog.h"
#include "dialogs/qvornafiltdialog.h"
#include "dialogs/qvornaglobaloptionsdialog.h"
#include "dialogs/qvornaimportsessionsdialog.h"
#include "dialogs/qvornaimportsignalsdialog.h"
#include "dialogs/qvornainstallationerrordialog.h"
#include "dialogs/qvornainterrupticadialog.h"
#include "dialogs/qvornajobdonedlg.h"
#include "dialogs/qvornalowpassfiltdialog.h"
#include "dialogs/qvornamirrorchannelgroupdialog.h"
#include "dialogs/qvornaocculardialog.h"
#include "dialogs/qvornaoptimizationdialog.h"
#include "dialogs/qvornapqstwavedetectiondialog.h"
#include "dialogs/qvornaprogressdialog.h"
#include "dialogs/qvornarawtoolsdialog.h"
#include "dialogs/qvornarwavedetectiondialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "dialogs/qvornatimingeditordialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornadatabasesignallist.h"
#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornamegsensorconfigeditor.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesview.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "docks/qvornascorer.h"
#include "docks/qvornasensorconfigeditor.h"
#include "docks/qvornatexteditor.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornadoc.h"
#include "document/qvornastatsview.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawhorztopnavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "views/qvornagraphicsview.h"

#include <gtest/gtest.h>

#include <QtCore/QElapsedTimer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>

#include <functional>

namespace {

using QVornaMainWindow::ComponentLinks;
using QVornaMainWindow::QVornaMain;

// Fixture of the tests that need a whole main window. GoogleTest builds a new fixture object for
// each test, so a test may reset the workspace or stop a process without disturbing the next one.
class Construction : public testing::Test {
protected:
  void SetUp() override { window = vornaTest::mainWindow(); }
  // Owns the window until the fixture is destroyed, which is after the test body has returned.
  // Locals of a test are gone by then, so the window must not keep a pointer to one.
  std::unique_ptr<QVornaMain> window;
};

// Each component and the components it is handed (the member names of ComponentLinks).
struct Receiver {
  // Printed with a failed check, to tell which row of the table it belongs to.
  const char* name;
  // Finds the row's links in a given window. A function is used because the components have
  // unrelated types and some keep the links under another member name, such as filterPageLinks.
  std::function<const ComponentLinks*(QVornaMain&)> links;
  // The full set of expected names, in any order, since the test sorts it before comparing.
  QStringList given;
};

const QStringList kNavigatorGiven = {"mainWindow",
                                     "doc",
                                     "eegView",
                                     "navigator",
                                     "glViewer",
                                     "channelGrouper",
                                     "intervalManager",
                                     "frequencyManager",
                                     "sensorConfigEditor",
                                     "configureStudyDialog",
                                     "calculateDialog"};

// Compares, for each row, the names of the links that are set with the names listed. A newly
// handed component must be added to its row here, and one no longer handed must be removed, or the
// test fails.
TEST_F(Construction, EveryComponentIsHandedExactlyItsComponents) {
  QVornaMain& w = *window;
  // One row per holder of links. The lambdas capture nothing and get the window as an argument, so
  // the rows hold no pointers into it.
  const Receiver receivers[] = {
      {"configure-study dialog",
       [](QVornaMain& m) { return &m.configureStudyDialog->links; },
       {"doc", "eegView", "navigator", "glViewer", "channelGrouper", "intervalManager",
        "sensorConfigEditor"}},
      {"horizontal navigator",
       [](QVornaMain& m) { return &m.eegHorzNavigator->links; },
       {"sensorConfigEditor"}},
      {"top horizontal navigator",
       [](QVornaMain& m) { return &m.eegHorzTopNavigator->links; },
       {"sensorConfigEditor"}},
      {"vertical navigator",
       [](QVornaMain& m) { return &m.eegVertNavigator->links; },
       {"sensorConfigEditor"}},
      {"navigator",
       [](QVornaMain& m) { return &m.navigator->links; },
       {"mainWindow", "doc", "eegView", "glViewer", "channelGrouper", "intervalManager",
        "frequencyManager", "sensorConfigEditor", "configureStudyDialog", "calculateDialog"}},
      {"EEG view",
       [](QVornaMain& m) { return &m.eegView->links; },
       {"mainWindow", "doc", "navigator", "glViewer", "channelGrouper", "frequencyManager",
        "sensorConfigEditor", "megSensorConfigEditor", "logger", "configureStudyDialog",
        "calculateDialog"}},
      {"3D viewer",
       [](QVornaMain& m) { return &m.glViewer->links; },
       {"doc", "eegView", "view3d", "navigator", "channelGrouper", "intervalManager",
        "frequencyManager", "sensorConfigEditor", "configureStudyDialog"}},
      {"channel grouper",
       [](QVornaMain& m) { return &m.QVornaChanGroup->links; },
       {"mainWindow", "doc", "eegView", "navigator", "glViewer", "intervalManager",
        "frequencyManager", "sensorConfigEditor", "configureStudyDialog", "logger"}},
      {"interval manager",
       [](QVornaMain& m) { return &m.QVornaIntervalMan->links; },
       {"mainWindow", "doc", "eegView", "navigator", "glViewer", "channelGrouper",
        "frequencyManager", "sensorConfigEditor"}},
      {"frequency manager",
       [](QVornaMain& m) { return &m.QVFrequencyEditor->links; },
       {"mainWindow", "doc", "eegView", "navigator", "glViewer", "channelGrouper",
        "intervalManager", "sensorConfigEditor"}},
      {"sensor configuration editor",
       [](QVornaMain& m) { return &m.QVEConfigEd->links; },
       {"mainWindow", "doc", "eegView", "navigator", "glViewer", "megSensorConfigEditor",
        "textEditor"}},
      {"MEG sensor configuration editor",
       [](QVornaMain& m) { return &m.QVMEGSConfigEd->links; },
       {"mainWindow", "eegView", "navigator", "glViewer", "textEditor"}},
      {"scorer",
       [](QVornaMain& m) { return &m.QVornaScore->links; },
       {"mainWindow", "doc", "eegView", "graphicsView", "navigator", "glViewer", "textEditor",
        "analysisThread"}},
      {"batch manager",
       [](QVornaMain& m) { return &m.QVornaBatchMan->links; },
       {"mainWindow", "eegView", "glViewer"}},
      {"calculate dialog",
       [](QVornaMain& m) { return &m.calculateDialog->links; },
       {"mainWindow", "doc", "eegView", "statsView", "navigator", "glViewer", "channelGrouper",
        "intervalManager", "frequencyManager", "sensorConfigEditor", "batchManager", "logger",
        "textEditor", "statsDialog"}},
      {"logger",
       [](QVornaMain& m) { return &m.QVLog->links; },
       {"mainWindow", "eegView", "navigator", "glViewer", "sensorConfigEditor", "batchManager"}},
      {"graphics view",
       [](QVornaMain& m) { return &m.graphicsView->links; },
       {"mainWindow", "doc"}},
      {"statistics dialog",
       [](QVornaMain& m) { return &m.statsDialog->links; },
       {"mainWindow", "calculateDialog"}},
      {"import-signals dialog",
       [](QVornaMain& m) { return &m.importSignalsDialog->links; },
       {"mainWindow"}},
      {"R-wave detection dialog",
       [](QVornaMain& m) { return &m.rWaveDetectionDialog->links; },
       {"mainWindow", "doc", "analysisThread"}},
      {"raw-tools dialog",
       [](QVornaMain& m) { return &m.rawToolsDialog->links; },
       {"mainWindow", "doc", "batchManager"}},
      {"edit-AEM dialog",
       [](QVornaMain& m) { return &m.editAemDialog->links; },
       {"mainWindow", "doc", "eegView", "glViewer", "logger", "analysisThread"}},
      {"text editor", [](QVornaMain& m) { return &m.textEditor->links; }, {"mainWindow"}},
      // Sub-widgets of the components.
      {"EEG view's label box",
       [](QVornaMain& m) { return &m.eegView->labelBox->links; },
       {"doc", "propertiesView"}},
      {"EEG view's legend box",
       [](QVornaMain& m) { return &m.eegView->legendBox->links; },
       {"doc"}},
      {"EEG view's global-power box",
       [](QVornaMain& m) { return &m.eegView->globalPowerBox->links; },
       {"doc", "navigator"}},
      {"configure-study dialog's filter page",
       [](QVornaMain& m) { return &m.configureStudyDialog->filterPageLinks; },
       {"navigator"}},
      {"calculate dialog's filter page",
       [](QVornaMain& m) { return &m.calculateDialog->filterPageLinks; },
       {"navigator"}},
      {"calculate dialog's export list",
       [](QVornaMain& m) { return &m.calculateDialog->exportListLinks; },
       {"mainWindow", "doc"}},
      {"filter dialog's filter page",
       [](QVornaMain& m) { return &m.filtDialog->filterPageLinks; },
       {"navigator"}},
      {"low-pass filter dialog's filter page",
       [](QVornaMain& m) { return &m.lowPassFiltDialog->filterPageLinks; },
       {"navigator"}},
      {"import-sessions dialog's inner widget",
       [](QVornaMain& m) { return &m.importSessionsDialog->innerWidgetLinks; },
       {"mainWindow"}},
      {"delete-data dialog's inner widget",
       [](QVornaMain& m) { return &m.deleteDataDialog->innerWidgetLinks; },
       {"mainWindow"}},
      {"timing-editor dialog's inner widget",
       [](QVornaMain& m) { return &m.timingEditorDialog->innerWidgetLinks; },
       {"mainWindow"}},
  };
  for (const Receiver& receiver : receivers) {
    const ComponentLinks* links = receiver.links(w);
    // Stops the test before the null pointer would be dereferenced by setNames() below.
    ASSERT_NE(links, nullptr) << receiver.name;
    QStringList expected = receiver.given;
    QStringList actual = links->setNames();
    // Both lists are sorted copies, so only membership counts: {"mainWindow", "doc"} becomes
    // {"doc", "mainWindow"} on either side. Comparing whole lists catches a surplus link as well
    // as a lacking one.
    expected.sort();
    actual.sort();
    EXPECT_EQ(actual, expected) << receiver.name;
  }
  // Pointers into the window's own components, not stray objects.
  EXPECT_EQ(w.eegView->links.navigator, w.navigator);
  // The names alone show that a link is set, not where it points. The link must be the very 3D
  // view that the view set's form holds.
  EXPECT_EQ(w.glViewer->links.view3d, w.viewSet3d->ui.QVorna3dViewer);
  EXPECT_EQ(w.calculateDialog->links.statsDialog, w.statsDialog);
  // The analysis thread is a direct member of the window, not a pointer, so its address is what
  // the dialog must hold.
  EXPECT_EQ(w.editAemDialog->links.analysisThread, &w.analysisThread);
  // This dialog has a collection of inner links instead of a single one, so it does not fit a row
  // of the table and is checked in a loop.
  for (const ComponentLinks& inner : w.editAemDialog->innerWidgetLinks)
    EXPECT_EQ(inner.setNames(), QStringList{"mainWindow"});
  EXPECT_EQ(w.eegView->globalPowerBox->links.navigator, w.navigator);
  EXPECT_EQ(w.calculateDialog->exportListLinks.doc, w.doc);
  EXPECT_EQ(w.filtDialog->filterPageLinks.navigator, w.navigator);
}

// The two objects point at each other, so replacing one means renewing both directions. The test
// checks the pair after construction, resets the workspace and checks it again with the same label
// box.
TEST_F(Construction, LabelBoxAndPropertiesViewKnowEachOtherAlsoAfterAWorkspaceReset) {
  QVornaMain& w = *window;
  QVornaMainWindow::QVornaEEGViewLabelBox* labelBox = w.eegView->labelBox;
  ASSERT_NE(labelBox, nullptr);
  EXPECT_EQ(labelBox->links.propertiesView, w.QVornaPropertiesWnd->propertiesView);
  EXPECT_EQ(w.QVornaPropertiesWnd->propertiesView->labelBox, labelBox);
  ASSERT_TRUE(w.NewVorna(true)); // the workspace reset builds a new properties view
  // Read again from the container, because a pointer taken before the reset would name the former
  // view.
  QVornaDockWidgets::QVornaPropertiesView* replaced = w.QVornaPropertiesWnd->propertiesView;
  ASSERT_NE(replaced, nullptr);
  // The label box outlives the reset, so its link has to be moved to the new view; otherwise it
  // would go on using the old one.
  EXPECT_EQ(labelBox->links.propertiesView, replaced);
  // The opposite direction: the new view starts without knowledge of the label box and must be
  // told of it.
  EXPECT_EQ(replaced->labelBox, labelBox);
}

// The field follows the study folder and falls back to the user's home folder when there is none.
// Both cases go through resetBatchStartPath(), called after the folder has been changed.
TEST_F(Construction, BatchManagerShowsTheStudyFolderInItsStartPathField) {
  QVornaDockWidgets::QVornaBatchManager* batch = window->QVornaBatchMan;
  ASSERT_NE(batch->BatchStartPathEdit, nullptr);
  EXPECT_EQ(batch->BatchStartPathEdit->objectName(), QStringLiteral("BatchStartPathEdit"));
  ApplicationSettings settings;
  // Differs from both the study folder and the home folder, so a field filled from the resource
  // path would fail either check below.
  settings.resourcePath = QStringLiteral("/home/u/vorna/vorna2dUtil/");
  window->applicationSettings = &settings;
  window->studyFolder = QStringLiteral("/studies/pilot");
  batch->resetBatchStartPath();
  EXPECT_EQ(batch->BatchStartPathEdit->text(), window->studyFolder);
  // An empty study folder selects the fallback: the field must change from /studies/pilot to the
  // home path rather than become blank or keep its old text.
  window->studyFolder.clear();
  batch->resetBatchStartPath();
  EXPECT_EQ(batch->BatchStartPathEdit->text(), QDir::homePath());
  // The settings object lives on this function's stack while the window lives on in the fixture,
  // so the pointer is cleared before it would dangle during the window's destruction.
  window->applicationSettings = nullptr;
}

// These components keep pointers in members of their own instead of a ComponentLinks, so the table
// of the test above cannot cover them. Each pointer is compared with the window's own object.
TEST_F(Construction, ComponentsWithTheirOwnMembersAreHandedTheirComponents) {
  QVornaMain& w = *window;
  QVornaMainWindow::QVorna3dView* view3d = w.viewSet3d->ui.QVorna3dViewer;
  EXPECT_EQ(view3d->configDialog, w.configureStudyDialog);
  EXPECT_EQ(view3d->mapper, w.pMap);
  EXPECT_EQ(w.statsView->mainWindow, &w);
  EXPECT_EQ(w.QVornaDBSignalList->mainWindow, &w);
  EXPECT_EQ(w.QVornaDBSignalList->graphicsView, w.graphicsView);
  EXPECT_EQ(w.QVornaDBSignalList->document, w.doc);
  EXPECT_EQ(w.QVornaDBSignalList->analysisThread, &w.analysisThread);
  EXPECT_EQ(w.analysisThread.document, w.doc);
  EXPECT_EQ(w.analysisThread.logger, w.QVLog);
  EXPECT_EQ(w.doc->mainWindow, &w);
  EXPECT_EQ(w.doc->eegView, w.eegView);
  EXPECT_EQ(w.doc->graphicsView, w.graphicsView);
  EXPECT_EQ(w.doc->logger, w.QVLog);
  // The graphics view and the properties view refer to each other, so both directions are checked
  // here and in the next line.
  EXPECT_EQ(w.graphicsView->propertiesView, w.QVornaPropertiesWnd->propertiesView);
  EXPECT_EQ(w.QVornaPropertiesWnd->propertiesView->graphicsView, w.graphicsView);
  EXPECT_EQ(w.QVornaPropertiesWnd->propertiesView->mainWindow, &w);
  EXPECT_TRUE(w.eegView->axesBoundToNavigator);
}

// Checks existence, parent and window flags. The parent decides ownership: Qt deletes a child
// dialog together with the window, while a dialog without a parent has to be deleted explicitly.
TEST_F(Construction, DialogsAreCreatedOnceWithTheirParentsAndFlags) {
  QVornaMain& w = *window;
  const std::pair<const char*, QDialog*> parented[] = {
      {"configure study", w.configureStudyDialog},
      {"global options", w.globalOptionsDialog},
      {"import signals", w.importSignalsDialog},
      {"mirror channel group", w.mirrorChannelGroupDialog},
      {"progress", w.progressDialog},
      {"interrupt ICA", w.interruptIcaDialog},
      {"edit AEM", w.editAemDialog},
      {"epochs", w.epochsDialog},
      {"ocular", w.occularDialog},
      {"optimization", w.optimizationDialog},
      {"import sessions", w.importSessionsDialog},
      {"delete data", w.deleteDataDialog},
      {"timing editor", w.timingEditorDialog},
      {"decomposition", w.decompositionDialog},
      {"batch options", w.batchOptionsDialog},
      {"filter", w.filtDialog},
      {"low-pass filter", w.lowPassFiltDialog},
      {"artefact parameters", w.artefactParametersDialog},
      {"installation error", w.installationErrorDialog},
      {"don't ask me again", w.dontAskMeAgainDialog},
  };
  for (const auto& [name, dialog] : parented) {
    // Ends the test at the first null dialog, since the next line calls parent() on it.
    ASSERT_NE(dialog, nullptr) << name;
    EXPECT_EQ(dialog->parent(), &w) << name;
  }
  // The calculate, statistics, job-done, ECG detection and raw tools dialogs are top-level
  // windows of their own.
  const std::pair<const char*, QDialog*> topLevel[] = {
      {"calculate", w.calculateDialog},
      {"statistics", w.statsDialog},
      {"job done", w.jobDoneDialog},
      {"R wave", w.rWaveDetectionDialog},
      {"PQST wave", w.pqstWaveDetectionDialog},
      {"raw tools", w.rawToolsDialog},
  };
  for (const auto& [name, dialog] : topLevel) {
    ASSERT_NE(dialog, nullptr) << name;
    EXPECT_EQ(dialog->parent(), nullptr) << name;
  }
  // With CustomizeWindowHint Qt drops its default title bar hints, so the title and the system
  // menu have to be asked for explicitly; hence all three are checked.
  const Qt::WindowFlags statsFlags = w.statsDialog->windowFlags();
  for (Qt::WindowType hint :
       {Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowSystemMenuHint})
    EXPECT_TRUE(statsFlags.testFlag(hint)) << hint;
  EXPECT_TRUE(w.progressDialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(w.calculateDialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(w.calculateDialog->links.mainWindow, &w);
  // The export list dialog holds these two pointers itself, besides the exportListLinks that the
  // calculate dialog keeps for it.
  EXPECT_EQ(w.calculateDialog->exportListDialog->mainWindow, &w);
  EXPECT_EQ(w.calculateDialog->exportListDialog->document, w.doc);
  // Window types share bits, so the type part is masked out and compared as a whole. ToolTip is
  // 0xD and SplashScreen 0xF: testFlag(ToolTip) would accept a splash screen too.
  EXPECT_EQ(w.progressDialog->windowFlags() & Qt::WindowType_Mask, Qt::ToolTip);
  EXPECT_EQ(w.sensorConfigFileFilter, QStringLiteral("*.vcfg"));
  // As a wildcard this takes every extension that begins with "at", not one fixed extension.
  EXPECT_EQ(w.averageFileFilter, QStringLiteral("*.at*"));
  // Qt gives both bottom corners to the bottom dock area by default. Assigned to the sides, they
  // let the left and right docks reach down to the window's lower edge.
  EXPECT_EQ(w.corner(Qt::BottomRightCorner), Qt::RightDockWidgetArea);
  EXPECT_EQ(w.corner(Qt::BottomLeftCorner), Qt::LeftDockWidgetArea);
}

TEST_F(Construction, NavigatorStartsDisabledAndTheEegViewShown) {
  EXPECT_FALSE(window->navigator->isEnabled());
  // isHidden() asks about the view itself. isVisible() would also need every ancestor to be shown,
  // and this test does not show the window.
  EXPECT_FALSE(window->eegView->isHidden());
}

// Both editors are of the same class, so hiding the bars must be done on the one object and not in
// the class. The second loop would fail if the text editor lost its bars as well.
TEST_F(Construction, StudyLogViewerIsABareTextPaneWhileTheTextEditorKeepsItsBars) {
  // Gathers the menu bar, both tool bars and the status bar of an editor, so that the same set is
  // checked for each.
  const auto bars = [](QVornaDockWidgets::QVornaTextEditor* editor) {
    return QList<QWidget*>{editor->menuBar(), editor->fileToolBar, editor->editToolBar,
                           editor->statusBar()};
  };
  ASSERT_NE(window->studyLogViewer, nullptr);
  for (QWidget* bar : bars(window->studyLogViewer))
    EXPECT_TRUE(bar->isHidden()) << bar->objectName().toStdString();
  for (QWidget* bar : bars(window->textEditor))
    EXPECT_FALSE(bar->isHidden()) << bar->objectName().toStdString();
  // Only the bars may go: the text pane itself has to stay.
  EXPECT_FALSE(window->studyLogViewer->textEdit->isHidden());
}

TEST_F(Construction, StatusLabelMenusPopUpAtTheirButtons) {
  // A menu can be placed at its button on screen only when the window is shown.
  window->show();
  window->popupDataFormatMenu();
  EXPECT_TRUE(window->dataFormatMenu->isVisible());
  // Each menu is closed before the next step, so that the last check of this test sees no pop-up
  // left from an earlier one.
  window->dataFormatMenu->hide();
  window->popupEegMegMenu();
  EXPECT_TRUE(window->analysisTypeMenu->isVisible());
  window->analysisTypeMenu->hide();
  // The sensor-format and data-type labels have no menu.
  window->popupSensorFormatMenu();
  window->popupDataTypeMenu();
  // Asks the application instead of a certain menu, so a pop-up of any kind opened by the last two
  // calls would be noticed.
  EXPECT_TRUE(QApplication::activePopupWidget() == nullptr);
}

TEST_F(Construction, InstallationErrorDialogRunsModally) {
  // Must exist before the dialog runs: exec would otherwise wait for a user. The answer Ok is what
  // makes the call return Accepted.
  vornaTest::BoxAnswers answers(QMessageBox::Ok);
  EXPECT_EQ(window->execInstallationErrorDialog(), QDialog::Accepted);
  // A list with exactly one entry, so the dialog came up once and no other box was answered on the
  // way.
  EXPECT_EQ(answers.texts, QStringList{QStringLiteral("QVornaInstallationErrorDialog")});
}

// Covers the life of the guarded pointer: an existing process is kept by ensureHelpProcess(),
// stopping empties the pointer, and the next call creates another process.
TEST_F(Construction, HelpProcessIsCreatedOnceWithTheWindowAsParent) {
  // A QPointer turns null when its object is deleted, so it can later tell whether the first
  // process is still alive.
  QPointer<QProcess> first = window->helpProcess;
  ASSERT_NE(first, nullptr);
  window->ensureHelpProcess();
  EXPECT_EQ(window->helpProcess, first);
  QVornaMain::stopGuardedProcess(window->helpProcess);
  EXPECT_EQ(window->helpProcess, nullptr);
  EXPECT_NE(first, nullptr); // a child of the window stays its child
  window->ensureHelpProcess();
  ASSERT_NE(window->helpProcess, nullptr);
  // The first process still exists, so its address cannot have been reused, and a different
  // address proves a new object.
  EXPECT_NE(window->helpProcess, first);
  EXPECT_EQ(window->helpProcess->parent(), window.get());
}

// A shell that ignores the terminate request and says so once the trap is set.
void startStubbornChild(QProcess* process) {
  // The empty trap makes the shell ignore SIGTERM, which QProcess::terminate() sends on Unix. Only
  // kill() ends the endless loop, as SIGKILL cannot be ignored.
  process->start(QStringLiteral("/bin/sh"),
                 {QStringLiteral("-c"),
                  QStringLiteral("trap '' TERM; echo ready; while :; do sleep 0.05; done")});
  ASSERT_TRUE(process->waitForStarted(5000));
  // Waits for the word "ready", printed after the trap is set. A terminate request sent earlier
  // could end the shell at once, and the test would measure far less than three seconds.
  ASSERT_TRUE(process->waitForReadyRead(5000));
}

// The function takes the pointer by reference and must accept one that holds no process, so that
// callers need not check first.
TEST(StopGuardedProcess, AnEmptyPointerIsLeftAlone) {
  QPointer<QProcess> none;
  QVornaMain::stopGuardedProcess(none);
  EXPECT_EQ(none, nullptr);
}

TEST(StopGuardedProcess, KillsAChildThatIgnoresTerminateAfterThreeSecondsAndDeletesIt) {
  // These tests use no fixture and so no main window; the application object is therefore set up
  // here, before the first QProcess is made.
  vornaTest::application();
  QPointer<QProcess> process = new QProcess; // no parent: stopping deletes it
  // A second guard on the same object. The first becomes null when it is merely cleared, while
  // this one becomes null only when the process is really deleted.
  QPointer<QProcess> watch = process;
  startStubbornChild(process);
  QElapsedTimer clock;
  // Started once the child is ready, so the time the shell takes to start is not counted.
  clock.start();
  QVornaMain::stopGuardedProcess(process);
  const qint64 elapsed = clock.elapsed();
  // The wait is three seconds: 2900 ms allows 100 ms of timer inaccuracy below it, and 4500 ms
  // leaves 1500 ms for the kill and a slow machine. An early kill fails here, a hanging one at the
  // upper limit.
  EXPECT_GE(elapsed, 2900);
  EXPECT_LT(elapsed, 4500);
  EXPECT_EQ(process, nullptr);
  EXPECT_EQ(watch, nullptr);
}

// The counterpart of the test above: with a parent the process is stopped and the caller's pointer
// emptied, but the object is left to its parent, which deletes it at the end of the test.
TEST(StopGuardedProcess, KeepsAProcessWithAParentAndForgetsIt) {
  vornaTest::application();
  QObject owner;
  QPointer<QProcess> process = new QProcess(&owner);
  QPointer<QProcess> watch = process;
  // Would run for ten seconds by itself, so finding it ended right after the call shows that it
  // was stopped. Unlike the shell above, it does not ignore the terminate request.
  process->start(QStringLiteral("/bin/sleep"), {QStringLiteral("10")});
  ASSERT_TRUE(process->waitForStarted(5000));
  QVornaMain::stopGuardedProcess(process);
  EXPECT_EQ(process, nullptr);
  // Proves that the object survived, and guards the state() call in the next line.
  ASSERT_NE(watch, nullptr);
  EXPECT_EQ(watch->state(), QProcess::NotRunning);
}

} // namespace
