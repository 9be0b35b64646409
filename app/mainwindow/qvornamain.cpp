// The main window's construction sequence and its close handling.
#include "mainwindow/qvornamain.h"
#include "mainwindow/editorselectall.h"
#include "mainwindow/workspacefiles.h"

#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornaglobaloptionsdialog.h"
#include "dialogs/qvornainstallationerrordialog.h"
#include "dialogs/qvornainterrupticadialog.h"
#include "dialogs/qvornajobdonedlg.h"
#include "dialogs/qvornapqstwavedetectiondialog.h"
#include "dialogs/qvornarawtoolsdialog.h"
#include "dialogs/qvornarwavedetectiondialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornatexteditor.h"
#include "docks/qvornaundodock.h"
#include "document/qvornadoc.h"
#include "plot/qvornafigure.h"
#include "shell/applicationsettings.h"
#include "shell/dialogfolders.h"
#include "shell/dialogfont.h"
#include "shell/libraryoutput.h"
#include "shell/logcategory.h"
#include "shell/names.h"
#include "shell/qvornaapplication.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QSplashScreen>

namespace QVornaMainWindow {

QVornaMain::QVornaMain(QWidget* parent, Qt::WindowFlags flags, QSplashScreen* splashScreen)
    : QMainWindow(parent, flags), guiMode(QVorna::InvalidGuiMode), application(vornaApp()),
      splash(splashScreen) {
  showProgress("       creating main window...");
  QVornaDialogs::centreDialogsAsTheyOpen(this);
  // The file dialogs start in this window's study (the newest window's, should there be two).
  QVornaUi::setStudyFolderSource(
      [self = QPointer<QVornaMain>(this)] { return self ? self->studyFolder : QString(); });
  // Every image of the form is replaced by its drawing at once: they are not decoded first.
  QVornaForms::setUp(*this, this, QVornaForms::FormImages::Skipped);
  applyPictures();
  for (QAction* action :
       {actionPrintCurves, actionPrint3d, actionPrintZoomedCurve, actionPrint3dView,
        actionSnapshotCurves, actionSnapshot3d, actionSnapshotZoomedCurve, actionSnapshot3dview})
    action->setEnabled(false);
  guiMode = QVorna::InvalidGuiMode;
  setUnifiedTitleAndToolBarOnMac(false);
  showProgress("       installing event filters...");
  initDockPlaceholders();
  showProgress("       creating time toolbar...");
  createTimeToolBar();
  showProgress("       creating central widget...");
  createCentralWidget();
  showProgress("       setting up widget pointers...");
  createDocksAndDialogs();
  // A reader's warning that no run's log takes (a file read that goes on without part of it)
  // is told in the log dock.
  QVornaShell::setLibraryWarningReceiver(QVLog, [log = QVLog](const QString& warning) {
    log->appendWorkerLine(QVornaShell::libraryWarningHtml(warning), false);
  });
  showProgress("       initializing properties window...");
  setupPropertiesView();
  showProgress("       creating status bar...");
  showProgress("       creating file toolbar...");
  createFileToolBar();
  disableEntriesWithoutBehaviour();
  showProgress("       creating camera toolbar...");
  createCameraToolBar();
  showProgress("       creating edit toolbar...");
  showProgress("       setting up button actions...");
  setupButtonActions();
  showProgress("       setting up action groups...");
  createActionGroups();
  showProgress("       creating dataview context menu...");
  createDataViewContextMenus();
  showProgress("       connecting signals and slots...");
  // The thread's dispatcher, the editing and statistics dialogs exist before the wiring.
  connectAnalysisThread();
  connectStatisticsLaunchers();
  createConnections();
  connectDocsAndViews();
  showProgress("       reading application settings...");
  if (application) {
    application->settings->mainWindow = this;
    application->settings->read();
    application->settings->writeToGui();
  }
  showProgress("       setting up help browser...");
  if (!helpProcess)
    helpProcess = new QProcess(this);
  showProgress("       initiliazing dock widgets...");
  completeSetup();
  applyDialogFont(this, children());
  // Measured in the fonts the bars show and with the tool bars the first layout shows.
  if (application && application->settings->placedByScreen)
    fitScreenShareToBars();
  describeEntriesInStatusLine();
  splash = nullptr;
  starting = false;
}

QVornaMain::~QVornaMain() {
  destroying = true;
  stopBuildingDialogs();
  spreadsheetModel.stopBuilding();
  if (historyView) {
    historyView->editHistoryView->setStack(nullptr);
    historyView->navigationHistoryView->setStack(nullptr);
  }
  for (QUndoStack* stack : {editUndoStack.data(), navigationUndoStack.data()})
    if (stack) {
      stack->blockSignals(true);
      stack->disconnect();
    }
  if (glViewer)
    glViewer->disconnect();
  // An open editing task holds the task mutex on this thread: end it as canceled first.
  endAemEditingTask(true, false);
  // A worker waiting for the GUI would never see the interruption: wake it first.
  analysisThread.requestInterruption();
  analysisThread.wakeGuiTaskWaiter();
  analysisThread.quit();
  analysisThread.wait();
  // A stop that a closing run never answered is not left holding its mutex.
  if (stopRequested) {
    stopRequested = false;
    guiTasks.stopMutex.unlock();
  }
  if (calculateDialog) {
    // A calculation waiting for a task of this window would never end otherwise.
    calculateDialog->calculatorThread.wakeGuiTaskWaiter();
    for (QThread* thread : {static_cast<QThread*>(&calculateDialog->calculatorThread),
                            static_cast<QThread*>(&calculateDialog->rThread)}) {
      thread->requestInterruption();
      thread->quit();
      thread->wait();
    }
  }
  releaseCalculationStop();
  releaseAnovaStop();
  stopGuardedProcess(helpProcess);
  stopGuardedProcess(clipboardCopyProcess);
  stopGuardedProcess(vectorEditorProcess);
  if (postponedAnalysisTimer)
    postponedAnalysisTimer->stop();
  // Copied first: a closing figure takes itself out of the list.
  const QList<QPointer<QVornaPlot::QVornaFigure>> figures = openFigures;
  for (const QPointer<QVornaPlot::QVornaFigure>& figure : figures)
    if (figure)
      figure->close();
  // The top-level dialogs have no parent: the window owns them.
  // The calculate dialog goes after both its threads have stopped (above).
  for (QWidget* dialog :
       {static_cast<QWidget*>(calculateDialog.data()), static_cast<QWidget*>(statsDialog.data()),
        static_cast<QWidget*>(jobDoneDialog.ifBuilt()),
        static_cast<QWidget*>(rWaveDetectionDialog.ifBuilt()),
        static_cast<QWidget*>(pqstWaveDetectionDialog.ifBuilt()),
        static_cast<QWidget*>(rawToolsDialog.ifBuilt())})
    if (dialog && !dialog->parent())
      delete dialog;
  // The document has no parent and outlives every view that points to it; the EEG view's
  // levels thread reads its samples until stopped.
  if (eegView)
    eegView->stopBuildingTraceLevels();
  delete doc.data();
  // The EEG view's container is in no tab until a mode needs it; then the tab widget owns it.
  if (eegViewContainer && !eegViewContainer->parent())
    delete eegViewContainer.data();
}

void QVornaMain::showProgress(const char* text) {
  if (!splash)
    return;
  splash->showMessage(tr(text), Qt::AlignLeft | Qt::AlignBottom, QColor(0xff787878));
  QCoreApplication::processEvents();
}

void QVornaMain::closeEvent(QCloseEvent* event) {
  // File > Exit, or the window's own close button: the boxes are titled as the menu's entry.
  const QString road = triggeringActionText(actionExit->iconText());
  const auto refuse = [this, event, &road](const QString& text) {
    QVornaUi::showMessage(this, QMessageBox::Critical, road, text, QMessageBox::Ok);
    event->ignore();
  };
  if (calculateDialog.ifBuilt() && calculateDialog->calculatorThread.isRunning())
    return refuse(tr("A calculation is still running - please wait until it has "
                     "finished\nbefore closing VORNA!"));
  // A request that only serves the statistics dialog is done: the close ends it (below).
  if (calculateDialog.ifBuilt() && calculateDialog->rThread.isRunning() &&
      !calculateDialog->rThread.servingStatsDialog)
    return refuse(tr("A statistical analysis is still running - please wait until it has "
                     "finished\nbefore closing VORNA!"));
  if (analysisThread.isRunning()) {
    // A run waiting for a parameter dialog is ended like a terminated one: the dialog is
    // rejected, its task hands the cancelled reply over once its loop returns, and the run stops.
    const bool dialogAsks = openParameterDialog && openParameterDialog->isVisible();
    if (!terminationRequested && !dialogAsks)
      return refuse(tr("An analysis is still running - please wait until it has finished\nbefore "
                       "closing VORNA!"));
    if (dialogAsks)
      openParameterDialog->reject();
    // A box would wait for ever for an answer; the run stops and the teardown waits for its end.
    OnStopAnalysis();
  }
  // Unsaved edits in the workspace are asked about as a reset asks (not once terminated).
  if (!terminationRequested && !mayDiscardUnsavedEdits(road)) {
    event->ignore();
    return;
  }
  // The editor windows go with the program, each asking once about its unsaved text: left open,
  // they kept the program running without its main window. Cancel keeps all of it open.
  for (QVornaDockWidgets::QVornaTextEditor* editor : {textEditor.data(), studyLogViewer.ifBuilt()})
    if (editor && editor->isVisible() && !editor->closeForExit()) {
      event->ignore();
      return;
    }
  // Further redraws leave out the decorations that the flag guards.
  if (eegView)
    eegView->fullRedraw = false;
  writeWindowSettings();
  if (application) {
    application->writeApplicationSettings();
  } else if (applicationSettings) {
    applicationSettings->readFromGui();
    applicationSettings->write();
  }
  // An edited end of the 3-D time range is no longer applied while the window goes.
  if (QVornaIntervalMan)
    QVornaIntervalMan->UpdatesBlocked = true;
  if (QVFrequencyEditor)
    QVFrequencyEditor->UpdatesBlocked = true;
  // The viewer must not call into a window that is going.
  if (glViewer)
    glViewer->mainWindow = nullptr;
  if (postponedAnalysisTimer)
    postponedAnalysisTimer->stop();
  if (QWidget* shown = interruptIcaDialog.ifBuilt())
    shown->hide();
  // The statistics dialog would keep the program open; hidden, it ends its request, whose end
  // stops the R server the request started.
  if (statsDialog)
    statsDialog->hide();
  if (calculateDialog.ifBuilt() && calculateDialog->rThread.servingStatsDialog)
    calculateDialog->rThread.OnFinishANOVAThread();
  closingWindow = true;
  event->accept();
}

void QVornaMain::completeSetup() {
  // The interval table and its file buttons wait until a custom interval set is asked for, with
  // the "more" button up: one press shows them.
  if (QVornaIntervalMan)
    QVornaIntervalMan->moreButton->setChecked(false);
  if (QVornaIntervalMan)
    for (QWidget* widget : std::initializer_list<QWidget*>{
             QVornaIntervalMan->intervalTable, QVornaIntervalMan->clearIntervalFileButton,
             QVornaIntervalMan->openIntervalFileButton, QVornaIntervalMan->saveIntervalFileButton,
             QVornaIntervalMan->setIntervalFileButton})
      widget->hide();
  setCurrentWorkspaceFile(*this, QString());
  // Moved docks restyle the tab bars; a dock the wiring step connected already keeps its one
  // connection.
  for (QDockWidget* dock : {dockChannelGroups, dockBatch, dockDatabaseSignalList, dockIntervals,
                            dockNavigator, dockMapper, dockEConfigEditor, dockLog, dockHistory,
                            dockMEGSConfigEditor, dockScoring, dockFrequencies})
    connect(dock, &QDockWidget::dockLocationChanged, this, &QVornaMain::OnDockWidgetLocationChanged,
            Qt::UniqueConnection);
  // The docks' forms carry the designer's placeholder title "Form": they take their dock's title,
  // which a floated dock shows, so no window or box over a form is ever called "Form".
  for (QDockWidget* dock : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
    QList<QPointer<QWidget>> forms;
    for (QWidget* inside : dock->findChildren<QWidget*>())
      if (inside->windowTitle() == QLatin1String("Form"))
        forms << inside;
    const auto name = [dock, forms] {
      for (QWidget* form : forms)
        if (form)
          form->setWindowTitle(dock->windowTitle());
    };
    name();
    connect(dock, &QWidget::windowTitleChanged, this, name);
  }
  // A floating dock fits its content; docked again it may shrink to a small minimum.
  for (QDockWidget* dock : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
    connect(dock, &QDockWidget::topLevelChanged, this, [this, dock](bool floating) {
      // The refit runs the event loop: a workspace read (restoring floating docks)
      // leaves it until the read is over.
      if (!workspaceReading())
        return refreshDock(dock, floating);
      QTimer::singleShot(0, this, [this, target = QPointer<QDockWidget>(dock), floating] {
        if (target)
          refreshDock(target, floating);
      });
    });
  // Ctrl+A selects all in the focused editor or table; elsewhere it stays the averages action.
  new EditorSelectAll(this);
  loadDefaultHeadModel();
  // The study folder is known by now; the batch file choosers start there.
  if (QVornaBatchMan)
    QVornaBatchMan->resetBatchStartPath();
}

} // namespace QVornaMainWindow
