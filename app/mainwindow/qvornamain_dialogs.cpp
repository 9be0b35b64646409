// The main window's long-lived dialogs and text editors, the back-references between its
// components, the status labels' menus and the start and stop of its outside processes.
#include "mainwindow/qvornamain.h"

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
#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornamapper.h"
#include "docks/qvornamegsensorconfigeditor.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "docks/qvornascorer.h"
#include "docks/qvornasensorconfigeditor.h"
#include "docks/qvornatexteditor.h"
#include "docks/qvornaundodock.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornadoc.h"
#include "document/qvornastatsview.h"
#include "shell/dialogfont.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawhorztopnavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "views/qvornagraphicsview.h"
#include "widgets/qvornaimportsignalstableview.h"

#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>

#include <functional>

namespace QVornaMainWindow {

namespace {

// A dialog created with the window as parent, given its components at once.
template <typename Dialog> Dialog* createDialog(QWidget* parent, const ComponentLinks& links) {
  // The links are assigned after the constructor has run, so code in a dialog's constructor cannot
  // reach a component through them. A null parent is accepted, as for the two wave detection
  // dialogs, and then no Qt parent deletes the dialog.
  auto* dialog = new Dialog(parent);
  dialog->links = links;
  return dialog;
}

} // namespace

// Sets the window's parts up in an order that matters: the document and the text editor must exist
// before handOutBackReferences, which copies the pointers as they stand at that moment. Receivers
// that have no row in backReferenceTable, such as the statistics dialog, the graphics view and the
// document itself, get their pointers directly in this method.
void QVornaMain::createDocksAndDialogs() {
  finishCalledDirectly = false;
  currentStage = 0;
  artefactEditingState = 0;

  // The smallest set of links, for receivers that need only the window. It is copied and widened
  // further down rather than changed, so it can still be handed out as it is after the document
  // exists.
  ComponentLinks windowOnly;
  windowOnly.mainWindow = this;

  // Top-level: the statistics window stays usable beside the main window.
  statsDialog = new QVornaDialogs::QVornaStatsDialog(nullptr);
  // Qt::CustomizeWindowHint turns off the default title bar hints, so the title and the system
  // menu have to be asked for by name.
  statsDialog->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint);
  statsDialog->links.calculateDialog = calculateDialog;
  statsDialog->links.mainWindow = this;
  buildStudyAndCalculateOnFirstUse();
  if (viewSet3d && viewSet3d->ui.QVorna3dViewer) {
    // The viewer inside the 3D view set is handed out to others by backReferenceTable but receives
    // no row there, so its own pointers are set here.
    viewSet3d->ui.QVorna3dViewer->configDialog = configureStudyDialog;
    viewSet3d->ui.QVorna3dViewer->mapper = pMap;
  }
  if (statsView)
    statsView->mainWindow = this;
  buildOptionsOnFirstUse();
  // Created before docAndWindow and handOutBackReferences, both of which copy the pointer. A
  // document created after them would not reach the receivers they fill.
  doc = new QVornaDoc;
  // Edits and navigation have separate undo stacks, each shown in its own view of the history
  // dock, so undoing a step in one leaves the other where it was.
  editUndoStack = new QUndoStack(this);
  historyView->editHistoryView->setStack(editUndoStack);
  navigationUndoStack = new QUndoStack(this);
  historyView->navigationHistoryView->setStack(navigationUndoStack);
  if (!importSignalsDialog)
    importSignalsDialog = new QVornaDialogs::QVornaImportSignalsDialog(this);
  // Assigned whether the dialog was created just above or existed already, so an existing one is
  // also linked to this window.
  importSignalsDialog->links = windowOnly;
  importSignalsDialog->channelView->setupContextMenu(this);
  ComponentLinks docAndWindow = windowOnly;
  docAndWindow.doc = doc;
  // Only registers the builders. The dialogs are created later, and their links are then read from
  // the window's members as they are at that time.
  buildDialogsOnFirstUse();

  if (navigator)
    navigator->setEnabled(false);
  if (eegView)
    eegView->show();

  // Must exist before handOutBackReferences, because the sensor configuration editors, the scorer
  // and the calculate dialog receive this pointer from the table.
  textEditor = new QVornaDockWidgets::QVornaTextEditor(this);
  textEditor->links = windowOnly;
  sensorConfigFileFilter = QStringLiteral("*.vcfg");
  averageFileFilter = QStringLiteral("*.at*");

  handOutBackReferences();

  // The dialog linked with this set has no row in backReferenceTable, so a component it comes to
  // need has to be added here and not in the table.
  ComponentLinks aem = docAndWindow;
  aem.glViewer = glViewer;
  aem.eegView = eegView;
  aem.analysisThread = &analysisThread;
  aem.logger = QVLog;
  if (!editAemDialog)
    createEditAemDialog();
  editAemDialog->links = aem;
  // The dialog holds several sets of links for the widgets inside it. Each is overwritten whole
  // with the window alone, so the document and the viewers reach the dialog but not these widgets
  // through their links.
  for (ComponentLinks& inner : editAemDialog->innerWidgetLinks)
    inner = windowOnly;

  // ifBuilt gives null while the dialog has not been built, so handing over the document does not
  // create the dialog. The calculator thread keeps a document pointer of its own beside the one in
  // the dialog's links, and the two have to be kept the same.
  if (QVornaDialogs::QVornaCalculateDialog* calculate = calculateDialog.ifBuilt()) {
    calculate->links.doc = doc;
    calculate->calculatorThread.document = doc;
  }
  // The graphics view and the properties view point at each other. This half is set here and the
  // other half a few lines below, each only if the widgets on both sides allow it, since either
  // may be null.
  if (graphicsView) {
    graphicsView->links.doc = doc;
    graphicsView->links.mainWindow = this;
    if (QVornaPropertiesWnd)
      graphicsView->propertiesView = QVornaPropertiesWnd->propertiesView;
  }
  // The document is given to many receivers by the table but is not a receiver in it, so its own
  // pointers back to the window, the views and the logger are set here.
  doc->mainWindow = this;
  doc->eegView = eegView;
  doc->graphicsView = graphicsView;
  doc->logger = QVLog;
  if (QVornaPropertiesWnd && QVornaPropertiesWnd->propertiesView) {
    QVornaPropertiesWnd->propertiesView->graphicsView = graphicsView;
    QVornaPropertiesWnd->propertiesView->mainWindow = this;
  }

  // The side dock areas reach down to the window's bottom edge.
  setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
  setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
  // Comes after handOutBackReferences, which has by then given the view its navigator.
  if (eegView)
    eegView->bindAxesToNavigator();
  if (glViewer)
    connect(glViewer, &QObject::destroyed, this, [](QObject* viewer) {
      // QObject's destructor emits destroyed, when the viewer's own part is already gone. Only the
      // address may be used here, so the pointer is logged and not cast back to the viewer's
      // class.
      qCDebug(logCategory) << "[destroyed] QVornaGLViewer" << viewer;
    });
}

// Gives each holder a builder and creates no dialog itself. The builders run long after this
// method has returned, which is why they capture the helper lambdas by copy; captured by
// reference, the helpers would be gone when a builder calls them.
void QVornaMain::buildDialogsOnFirstUse() {
  // The links are taken when the dialog is built, from the components the window has then.
  const auto windowOnly = [this] {
    ComponentLinks links;
    links.mainWindow = this;
    return links;
  };
  const auto docAndWindow = [this, windowOnly] {
    // The sets are built up in steps: the window, then the document, then either the analysis
    // thread or the batch manager. A member added to windowOnly therefore reaches the dialogs that
    // use any of the three wider sets too.
    ComponentLinks links = windowOnly();
    links.doc = doc;
    return links;
  };
  const auto withThread = [this, docAndWindow] {
    ComponentLinks links = docAndWindow();
    // The thread is a member of the window, so this address holds only as long as the window does.
    links.analysisThread = &analysisThread;
    return links;
  };
  const auto rawTools = [this, docAndWindow] {
    ComponentLinks links = docAndWindow();
    // Takes the batch manager in place of the analysis thread: dialogs built with this set do not
    // get the thread through their links.
    links.batchManager = QVornaBatchMan;
    return links;
  };
  // For the filter pages inside the filter dialogs. It starts from an empty set and not from
  // windowOnly, so a page is not given the window here.
  const auto navigatorOnly = [this] {
    ComponentLinks links;
    links.navigator = navigator;
    return links;
  };
  // A dialog that is the window's child gets the dialog font the window gives its children.
  const auto withFont = [this](auto* dialog) {
    // The test makes the helper harmless for a dialog whose parent is not the window: it is
    // returned unchanged, without the font.
    if (dialog->parent() == this)
      applyDialogFont(this, {dialog});
    return dialog;
  };
  using namespace QVornaDialogs;
  // The ECG detection dialogs, the job-done and raw-tools dialogs are windows of their own (no
  // parent): the destructor deletes them.
  jobDoneDialog.setBuilder([] { return new QVornaJobDoneDlg(nullptr); });
  // The two detection dialogs are created with a null parent and skip withFont, which would do
  // nothing for them.
  rWaveDetectionDialog.setBuilder(
      [withThread] { return createDialog<QVornaRWaveDetectionDialog>(nullptr, withThread()); });
  pqstWaveDetectionDialog.setBuilder(
      [withThread] { return createDialog<QVornaPQSTWaveDetectionDialog>(nullptr, withThread()); });
  mirrorChannelGroupDialog.setBuilder(
      [this, withFont] { return withFont(new QVornaMirrorChannelGroupDialog(this)); });
  // These flags make it a top-level window without a title bar that stays above other windows,
  // although the main window is its parent and so deletes it.
  progressDialog.setBuilder([this, withFont] {
    return withFont(new QVornaProgressDialog(this, Qt::ToolTip | Qt::WindowStaysOnTopHint));
  });
  interruptIcaDialog.setBuilder(
      [this, withFont] { return withFont(new QVornaInterruptICADialog(this)); });
  // The window is passed as parent here, as for the builders that follow, so withFont applies the
  // dialog font.
  rawToolsDialog.setBuilder([this, rawTools, withFont] {
    return withFont(createDialog<QVornaRawToolsDialog>(this, rawTools()));
  });
  studyLogViewer.setBuilder([this, windowOnly, withFont] {
    auto* viewer = new QVornaDockWidgets::QVornaTextEditor(this);
    // The viewer is of the same class as textEditor and also a child of the window; the name tells
    // the two apart when children are looked up by name.
    viewer->setObjectName(QStringLiteral("StudyLogViewer"));
    viewer->links = windowOnly();
    viewer->menuBar()->hide();
    viewer->fileToolBar->hide();
    viewer->editToolBar->hide();
    viewer->statusBar()->hide();
    // The log is the analyses' file, which they go on writing: shown here, never edited, so
    // that no save of the viewer writes over their lines.
    viewer->textEdit->setReadOnly(true);
    return withFont(viewer);
  });
  epochsDialog.setBuilder([this, withThread, withFont] {
    return withFont(createDialog<QVornaEpochsDialog>(this, withThread()));
  });
  occularDialog.setBuilder([this, withThread, withFont] {
    return withFont(createDialog<QVornaOccularDialog>(this, withThread()));
  });
  optimizationDialog.setBuilder([this, withThread, withFont] {
    return withFont(createDialog<QVornaOptimizationDialog>(this, withThread()));
  });
  importSessionsDialog.setBuilder([this, docAndWindow, windowOnly, withFont] {
    auto* dialog = createDialog<QVornaImportSessionsDialog>(this, docAndWindow());
    // Here innerWidgetLinks is a single set, unlike the list in the edit-AEM dialog. It is filled
    // after creation, as the dialog's own links are, so the inner widgets cannot use it while the
    // dialog is being constructed.
    dialog->innerWidgetLinks = windowOnly();
    return withFont(dialog);
  });
  deleteDataDialog.setBuilder([this, rawTools, windowOnly, withFont] {
    auto* dialog = createDialog<QVornaDeleteDataDialog>(this, rawTools());
    dialog->innerWidgetLinks = windowOnly();
    return withFont(dialog);
  });
  timingEditorDialog.setBuilder([this, rawTools, windowOnly, withFont] {
    auto* dialog = createDialog<QVornaTimingEditorDialog>(this, rawTools());
    dialog->innerWidgetLinks = windowOnly();
    return withFont(dialog);
  });
  decompositionDialog.setBuilder([this, withThread, withFont] {
    return withFont(createDialog<QVornaDecompositionDialog>(this, withThread()));
  });
  // This dialog takes the thread as a constructor argument and not through links, so it can use
  // the pointer already while it is being constructed.
  batchOptionsDialog.setBuilder(
      [this, withFont] { return withFont(new QVornaBatchOptionsDialog(&analysisThread, this)); });
  filtDialog.setBuilder([this, withThread, navigatorOnly, withFont] {
    auto* dialog = createDialog<QVornaFiltDialog>(this, withThread());
    // The filter page reads a set of its own. The navigator given to it here is not part of the
    // dialog's links, which hold the window, the document and the thread.
    dialog->filterPageLinks = navigatorOnly();
    return withFont(dialog);
  });
  lowPassFiltDialog.setBuilder([this, withThread, navigatorOnly, withFont] {
    auto* dialog = createDialog<QVornaLowPassFiltDialog>(this, withThread());
    dialog->filterPageLinks = navigatorOnly();
    return withFont(dialog);
  });
  artefactParametersDialog.setBuilder([this, withThread, withFont] {
    return withFont(createDialog<QVornaArtefactParametersDialog>(this, withThread()));
  });
  installationErrorDialog.setBuilder(
      [this, withFont] { return withFont(new QVornaInstallationErrorDialog(this)); });
  dontAskMeAgainDialog.setBuilder(
      [this, withFont] { return withFont(new QVornaDontAskMeAgainDialog(this)); });
}

// Covers each holder given a builder in buildDialogsOnFirstUse and also the global options,
// configure-study and calculate dialogs. A dialog added there needs an entry here as well, or its
// holder is never told to stop.
void QVornaMain::stopBuildingDialogs() {
  // The holders are for different dialog classes, so each call is wrapped in a function without
  // arguments to let one list and one loop serve them all.
  for (const auto& stop : std::initializer_list<std::function<void()>>{
           [this] { jobDoneDialog.stopBuilding(); },
           [this] { rWaveDetectionDialog.stopBuilding(); },
           [this] { pqstWaveDetectionDialog.stopBuilding(); },
           [this] { mirrorChannelGroupDialog.stopBuilding(); },
           [this] { progressDialog.stopBuilding(); },
           [this] { interruptIcaDialog.stopBuilding(); },
           [this] { rawToolsDialog.stopBuilding(); },
           [this] { studyLogViewer.stopBuilding(); },
           [this] { epochsDialog.stopBuilding(); },
           [this] { occularDialog.stopBuilding(); },
           [this] { optimizationDialog.stopBuilding(); },
           [this] { importSessionsDialog.stopBuilding(); },
           [this] { deleteDataDialog.stopBuilding(); },
           [this] { timingEditorDialog.stopBuilding(); },
           [this] { decompositionDialog.stopBuilding(); },
           [this] { batchOptionsDialog.stopBuilding(); },
           [this] { filtDialog.stopBuilding(); },
           [this] { lowPassFiltDialog.stopBuilding(); },
           [this] { artefactParametersDialog.stopBuilding(); },
           [this] { installationErrorDialog.stopBuilding(); },
           [this] { dontAskMeAgainDialog.stopBuilding(); },
           [this] { globalOptionsDialog.stopBuilding(); },
           [this] { configureStudyDialog.stopBuilding(); },
           [this] { calculateDialog.stopBuilding(); }})
    stop();
}

// Builds the table afresh from the window's current pointers and changes no receiver;
// handOutBackReferences does the writing. Each entry pairs the address of a receiver's links with
// the set meant for it, so the table must be used while those receivers still exist.
QList<QVornaMain::BackReference> QVornaMain::backReferenceTable() {
  ComponentLinks all;
  all.mainWindow = this;
  all.doc = doc;
  all.eegView = eegView;
  all.graphicsView = graphicsView;
  // The view set is checked before its viewer is read; without a view set the receivers are given
  // null.
  all.view3d = viewSet3d ? viewSet3d->ui.QVorna3dViewer : nullptr;
  all.statsView = statsView;
  all.navigator = navigator;
  all.glViewer = glViewer;
  all.mapper = pMap;
  all.channelGrouper = QVornaChanGroup;
  all.intervalManager = QVornaIntervalMan;
  all.frequencyManager = QVFrequencyEditor;
  all.sensorConfigEditor = QVEConfigEd;
  all.megSensorConfigEditor = QVMEGSConfigEd;
  all.batchManager = QVornaBatchMan;
  all.logger = QVLog;
  all.textEditor = textEditor;
  all.propertiesView = QVornaPropertiesWnd ? QVornaPropertiesWnd->propertiesView : nullptr;
  all.configureStudyDialog = configureStudyDialog;
  all.calculateDialog = calculateDialog;
  all.statsDialog = statsDialog;
  all.analysisThread = &analysisThread;
  // Each row keeps of `all` only the members it names.
#define VORNA_LINK(member) [&all](ComponentLinks& to) { to.member = all.member; }
  // Starts from a default set and runs one small assignment per named member, so
  // row({VORNA_LINK(navigator)}) copies all.navigator and leaves the rest at their defaults. Since
  // the set later replaces the receiver's links whole, a member missing from a row is also reset
  // if something else had filled it. The fields refer to `all`, which is fine because they run
  // before this method returns.
  const auto row = [](std::initializer_list<std::function<void(ComponentLinks&)>> fields) {
    ComponentLinks given;
    for (const auto& field : fields)
      field(given);
    return given;
  };
  // Every set is copied from `all`, which is complete by now, so the order of the rows does not
  // affect what a receiver gets.
  QList<BackReference> table;
  // A receiver that does not exist is passed as null and gets no entry, so whoever walks the table
  // can write through its pointers without checking them.
  const auto add = [&table](const char* name, ComponentLinks* links, ComponentLinks given) {
    if (links)
      table.append({QLatin1String(name), links, std::move(given)});
  };
  // The dialogs built on first use get their rows when they are built
  // (buildStudyAndCalculateOnFirstUse).
  QVornaDialogs::QVornaConfigureStudyDialog* study = configureStudyDialog.ifBuilt();
  // While a dialog is unbuilt its pointer is null, and add then drops its rows: two for the
  // configure-study dialog, three for this one.
  QVornaDialogs::QVornaCalculateDialog* calculate = calculateDialog.ifBuilt();
  add("configure-study dialog", study ? &study->links : nullptr,
      row({VORNA_LINK(eegView), VORNA_LINK(navigator), VORNA_LINK(sensorConfigEditor),
           VORNA_LINK(intervalManager), VORNA_LINK(channelGrouper), VORNA_LINK(glViewer),
           VORNA_LINK(doc)}));
  // Shared by the three scroll navigators. Being const, it is copied for each call, so moving the
  // set into the table leaves it intact for the next row.
  const ComponentLinks navigatorOfView = row({VORNA_LINK(sensorConfigEditor)});
  add("horizontal navigator", eegHorzNavigator ? &eegHorzNavigator->links : nullptr,
      navigatorOfView);
  add("top horizontal navigator", eegHorzTopNavigator ? &eegHorzTopNavigator->links : nullptr,
      navigatorOfView);
  add("vertical navigator", eegVertNavigator ? &eegVertNavigator->links : nullptr, navigatorOfView);
  add("navigator", navigator ? &navigator->links : nullptr,
      row({VORNA_LINK(eegView), VORNA_LINK(sensorConfigEditor), VORNA_LINK(configureStudyDialog),
           VORNA_LINK(mainWindow), VORNA_LINK(glViewer), VORNA_LINK(channelGrouper),
           VORNA_LINK(intervalManager), VORNA_LINK(frequencyManager), VORNA_LINK(doc),
           VORNA_LINK(calculateDialog)}));
  add("configure-study dialog's filter page", study ? &study->filterPageLinks : nullptr,
      row({VORNA_LINK(navigator)}));
  // The window for the channels it marks, which are work a reset asks about.
  add("EEG view", eegView ? &eegView->links : nullptr,
      row({VORNA_LINK(mainWindow), VORNA_LINK(navigator), VORNA_LINK(channelGrouper),
           VORNA_LINK(glViewer), VORNA_LINK(logger), VORNA_LINK(configureStudyDialog),
           VORNA_LINK(sensorConfigEditor), VORNA_LINK(megSensorConfigEditor), VORNA_LINK(doc),
           VORNA_LINK(calculateDialog), VORNA_LINK(frequencyManager)}));
  // The view is tested first, since the box is reached through it. The boxes have links of their
  // own and do not share the view's, so each needs its own row.
  add("EEG view's label box", eegView && eegView->labelBox ? &eegView->labelBox->links : nullptr,
      row({VORNA_LINK(doc), VORNA_LINK(propertiesView)}));
  add("EEG view's legend box", eegView && eegView->legendBox ? &eegView->legendBox->links : nullptr,
      row({VORNA_LINK(doc)}));
  add("EEG view's global-power box",
      eegView && eegView->globalPowerBox ? &eegView->globalPowerBox->links : nullptr,
      row({VORNA_LINK(doc), VORNA_LINK(navigator)}));
  add("3D viewer", glViewer ? &glViewer->links : nullptr,
      row({VORNA_LINK(navigator), VORNA_LINK(view3d), VORNA_LINK(eegView),
           VORNA_LINK(channelGrouper), VORNA_LINK(configureStudyDialog),
           VORNA_LINK(sensorConfigEditor), VORNA_LINK(intervalManager),
           VORNA_LINK(frequencyManager), VORNA_LINK(doc)}));
  add("channel grouper", QVornaChanGroup ? &QVornaChanGroup->links : nullptr,
      row({VORNA_LINK(eegView), VORNA_LINK(mainWindow), VORNA_LINK(glViewer),
           VORNA_LINK(sensorConfigEditor), VORNA_LINK(intervalManager),
           VORNA_LINK(frequencyManager), VORNA_LINK(navigator), VORNA_LINK(configureStudyDialog),
           VORNA_LINK(logger), VORNA_LINK(doc)}));
  add("interval manager", QVornaIntervalMan ? &QVornaIntervalMan->links : nullptr,
      row({VORNA_LINK(eegView), VORNA_LINK(mainWindow), VORNA_LINK(glViewer), VORNA_LINK(navigator),
           VORNA_LINK(channelGrouper), VORNA_LINK(sensorConfigEditor), VORNA_LINK(frequencyManager),
           VORNA_LINK(doc)}));
  add("frequency manager", QVFrequencyEditor ? &QVFrequencyEditor->links : nullptr,
      row({VORNA_LINK(eegView), VORNA_LINK(mainWindow), VORNA_LINK(glViewer), VORNA_LINK(navigator),
           VORNA_LINK(sensorConfigEditor), VORNA_LINK(channelGrouper), VORNA_LINK(doc),
           VORNA_LINK(intervalManager)}));
  add("sensor configuration editor", QVEConfigEd ? &QVEConfigEd->links : nullptr,
      row({VORNA_LINK(mainWindow), VORNA_LINK(eegView), VORNA_LINK(glViewer), VORNA_LINK(navigator),
           VORNA_LINK(textEditor), VORNA_LINK(megSensorConfigEditor), VORNA_LINK(doc)}));
  add("MEG sensor configuration editor", QVMEGSConfigEd ? &QVMEGSConfigEd->links : nullptr,
      row({VORNA_LINK(mainWindow), VORNA_LINK(eegView), VORNA_LINK(glViewer), VORNA_LINK(navigator),
           VORNA_LINK(textEditor)}));
  add("scorer", QVornaScore ? &QVornaScore->links : nullptr,
      row({VORNA_LINK(mainWindow), VORNA_LINK(eegView), VORNA_LINK(glViewer), VORNA_LINK(navigator),
           VORNA_LINK(textEditor), VORNA_LINK(analysisThread), VORNA_LINK(graphicsView),
           VORNA_LINK(doc)}));
  // handOutBackReferences recognises this row by the address of its links and then resets the
  // batch start path; without the row that reset would not happen there.
  add("batch manager", QVornaBatchMan ? &QVornaBatchMan->links : nullptr,
      row({VORNA_LINK(mainWindow), VORNA_LINK(eegView), VORNA_LINK(glViewer)}));
  add("calculate dialog", calculate ? &calculate->links : nullptr,
      row({VORNA_LINK(mainWindow), VORNA_LINK(textEditor), VORNA_LINK(eegView),
           VORNA_LINK(glViewer), VORNA_LINK(navigator), VORNA_LINK(sensorConfigEditor),
           VORNA_LINK(batchManager), VORNA_LINK(intervalManager), VORNA_LINK(frequencyManager),
           VORNA_LINK(channelGrouper), VORNA_LINK(logger), VORNA_LINK(doc), VORNA_LINK(statsDialog),
           VORNA_LINK(statsView)}));
  // The export list and the filter page inside the dialog have their own sets, so a member added
  // to the dialog's row does not reach them.
  add("calculate dialog's export list", calculate ? &calculate->exportListLinks : nullptr,
      row({VORNA_LINK(mainWindow), VORNA_LINK(doc)}));
  add("calculate dialog's filter page", calculate ? &calculate->filterPageLinks : nullptr,
      row({VORNA_LINK(navigator)}));
  add("logger", QVLog ? &QVLog->links : nullptr,
      row({VORNA_LINK(mainWindow), VORNA_LINK(eegView), VORNA_LINK(glViewer), VORNA_LINK(navigator),
           VORNA_LINK(sensorConfigEditor), VORNA_LINK(batchManager)}));
#undef VORNA_LINK
  return table;
}

// Replaces each receiver's links from a fresh table, then sets the pointers that some classes keep
// in members of their own. It can be run again after a component has changed, and has to be for
// the receivers to see the new pointer.
void QVornaMain::handOutBackReferences() {
  // The entries are read as const, yet the assignment is allowed: it writes through the pointer
  // into the receiver, not into the table.
  for (const BackReference& reference : backReferenceTable()) {
    *reference.links = reference.given;
    // The batch manager shows its start folder as soon as it can reach the main window.
    if (QVornaBatchMan && reference.links == &QVornaBatchMan->links)
      QVornaBatchMan->resetBatchStartPath();
  }
  // The study dialog's axes colour buttons show the navigator's colours from now on.
  if (QVornaDialogs::QVornaConfigureStudyDialog* study = configureStudyDialog.ifBuilt())
    study->VIEWAVERAGEupdateColorButtonFields();
  // The properties view knows the label box that names its data sets.
  if (QVornaPropertiesWnd && QVornaPropertiesWnd->propertiesView && eegView)
    QVornaPropertiesWnd->propertiesView->labelBox = eegView->labelBox;
  // Receivers that hold their components in their own members.
  if (QVornaDialogs::QVornaCalculateDialog* calculate = calculateDialog.ifBuilt())
    handOutToExportList(*calculate);
  // The view holds most components twice, in its links and in these members, so a change to one
  // usually needs the same change to the other. They are not identical: the interval manager is
  // given only here, the main window only in the view's row.
  if (eegView) {
    eegView->document = doc;
    eegView->navigator = navigator;
    eegView->glViewer = glViewer;
    eegView->channelGrouper = QVornaChanGroup;
    eegView->intervalManager = QVornaIntervalMan;
    eegView->sensorConfigEditor = QVEConfigEd;
    eegView->megSensorConfigEditor = QVMEGSConfigEd;
    eegView->calculateDialog = calculateDialog;
    eegView->configureStudyDialog = configureStudyDialog;
    eegView->logger = QVLog;
    eegView->frequencyManager = QVFrequencyEditor;
  }
  // The signal list has no row in backReferenceTable; these members are where it gets its
  // components.
  if (QVornaDBSignalList) {
    QVornaDBSignalList->mainWindow = this;
    QVornaDBSignalList->graphicsView = graphicsView;
    QVornaDBSignalList->document = doc;
    QVornaDBSignalList->analysisThread = &analysisThread;
  }
  // The worker gets the document and the logger; it never touches the window's widgets, so it
  // is not handed the window.
  analysisThread.document = doc;
  analysisThread.logger = QVLog;
}

// Returns the dialog's result, or QDialog::Rejected when there is no dialog, so a caller cannot
// tell a missing dialog from one the user cancelled.
int QVornaMain::execInstallationErrorDialog(const QString& checkedFolder) {
  if (!installationErrorDialog)
    return QDialog::Rejected;
  // An empty folder is not passed on, so the dialog keeps whatever folder it was given before.
  if (!checkedFolder.isEmpty())
    installationErrorDialog->setCheckedFolder(checkedFolder);
  return QVornaUi::execDialog(installationErrorDialog);
}

namespace {

// Opens the menu at the button's top right corner. A missing button or menu makes the call do
// nothing, so the callers need no checks.
void popupButtonMenu(QToolButton* button, QMenu* menu, QAction* atAction) {
  if (!button || !menu)
    return;
  QWidget* parent = button->parentWidget();
  QPoint corner = button->pos();
  corner.rx() += button->width();
  // The button's position is relative to its parent, so the parent has to convert it: a button at
  // (10, 4) that is 30 wide gives (40, 4) in the parent, then the screen point. Without a parent
  // the button's own top left corner is used.
  const QPoint global = parent ? parent->mapToGlobal(corner) : button->mapToGlobal(QPoint());
  // popup returns at once, without waiting for a choice. The menu is placed so that atAction lies
  // at the point, not necessarily the menu's first entry.
  menu->popup(global, atAction);
}

} // namespace

void QVornaMain::popupEegMegMenu() {
  popupButtonMenu(analysisTypeToolButton, analysisTypeMenu, actionMethodEEG);
}

void QVornaMain::popupDataFormatMenu() {
  popupButtonMenu(dataFormatToolButton, dataFormatMenu, actiOnDataFormatDRIMSDropDown);
}

// Creates the process object once and leaves an existing one alone. It does not start anything;
// the window owns the object.
void QVornaMain::ensureHelpProcess() {
  if (!helpProcess)
    helpProcess = new QProcess(this);
}

// Takes the guarded pointer by reference because it clears the caller's own copy. A null pointer
// is accepted, so calling it again after a stop does nothing.
void QVornaMain::stopGuardedProcess(QPointer<QProcess>& process) {
  if (!process)
    return;
  if (process->state() == QProcess::Running) {
    // Asks the process to end first and kills it only if it has not done so in 3 seconds. With the
    // 1 second wait after the kill, the calling thread can be blocked for about 4 seconds.
    process->terminate();
    if (!process->waitForFinished(3000)) {
      process->kill();
      process->waitForFinished(1000);
    }
  }
  // Tested again because handlers that run during the waits may have deleted the process, which
  // empties the guarded pointer. A process with a parent is left for that parent to delete;
  // deleting one here is only for those nobody owns.
  if (process && !process->parent())
    delete process.data();
  // Needed for the process with a parent: its object still exists, so the guarded pointer would
  // not empty by itself.
  process = nullptr;
}

} // namespace QVornaMainWindow
