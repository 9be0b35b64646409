// The main window's construction sequence and its close handling.
#include "mainwindow/qvornamain.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornaglobaloptionsdialog.h"
#include "dialogs/qvornainstallationerrordialog.h"
#include "document/qvornadoc.h"
#include "shell/applicationsettings.h"
#include "shell/dialogfont.h"
#include "shell/logcategory.h"
#include "shell/names.h"
#include "shell/qvornaapplication.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QSplashScreen>

namespace QVornaMainWindow {

QVornaMain::QVornaMain(QWidget* parent, Qt::WindowFlags flags, QSplashScreen* splashScreen)
    : QMainWindow(parent, flags), guiMode(QVorna::InvalidGuiMode), application(vornaApp()),
      splash(splashScreen) {
  showProgress("       creating main window...");
  setupUi(this);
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
  showProgress("       initializing properties window...");
  setupPropertiesView();
  showProgress("       creating status bar...");
  showProgress("       creating file toolbar...");
  createFileToolBar();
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
  createConnections();
  connectAnalysisThread();
  showProgress("       reading application settings...");
  if (application) {
    application->settings->mainWindow = this;
    application->settings->read();
  }
  showProgress("       setting up help browser...");
  if (!helpProcess)
    helpProcess = new QProcess(this);
  showProgress("       initiliazing dock widgets...");
  completeSetup();
  applyDialogFont(this, children());
  splash = nullptr;
}

QVornaMain::~QVornaMain() {
  destroying = true;
  if (helpProcess && helpProcess->state() != QProcess::NotRunning) {
    helpProcess->terminate();
    if (!helpProcess->waitForFinished(3000)) {
      helpProcess->kill();
      helpProcess->waitForFinished(1000);
    }
  }
  // The document has no parent and outlives every view that points to it.
  delete doc.data();
}

void QVornaMain::showProgress(const char* text) {
  if (!splash)
    return;
  splash->showMessage(tr(text), Qt::AlignLeft | Qt::AlignBottom, QColor(0xff787878));
  QCoreApplication::processEvents();
}

void QVornaMain::closeEvent(QCloseEvent* event) {
  if (analysisThread.isRunning()) {
    event->ignore();
    return;
  }
  if (application)
    application->writeApplicationSettings();
  event->accept();
}

// Construction steps that the views, docks and toolbars fill in as they come.
void QVornaMain::initDockPlaceholders() {}
void QVornaMain::createTimeToolBar() {}
void QVornaMain::createCentralWidget() {}
void QVornaMain::setupPropertiesView() {}
void QVornaMain::createCameraToolBar() {}
void QVornaMain::setupButtonActions() {}
void QVornaMain::createActionGroups() {}
void QVornaMain::createDataViewContextMenus() {}
void QVornaMain::createConnections() {}
void QVornaMain::completeSetup() {}

void QVornaMain::createDocksAndDialogs() {
  doc = new QVornaDoc;
  doc->mainWindow = this;
  globalOptionsDialog = new QVornaDialogs::QVornaGlobalOptionsDialog(this);
  configureStudyDialog = new QVornaDialogs::QVornaConfigureStudyDialog(this);
  installationErrorDialog = new QVornaDialogs::QVornaInstallationErrorDialog(this);
  editUndoStack = new QUndoStack(this);
  navigationUndoStack = new QUndoStack(this);
}

void QVornaMain::createFileToolBar() {
  // The study-folder box; the format and analysis buttons join it with the file toolbar.
  studyFolderCombo = new QComboBox(fileToolBar);
  studyFolderCombo->setObjectName(QStringLiteral("StudyFolderPathCombo"));
  studyFolderCombo->setEditable(true);
  studyFolderCombo->setMinimumWidth(200);
  fileToolBar->addWidget(studyFolderCombo);
}

} // namespace QVornaMainWindow
