#pragma once
// The program's one main window: the generated form with its actions, menus, toolbars and docks,
// the document, the dialogs, the analysis thread and the outside processes it starts. Its
// constructor builds everything in a fixed order and shows its progress on the splash screen.

#include "analysis/analysisjobdispatcher.h"
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "mainwindow/mainwindowform.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtGui/QUndoStack>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMainWindow>

class QSplashScreen;

namespace QVornaDialogs {
class QVornaConfigureStudyDialog;
class QVornaGlobalOptionsDialog;
class QVornaInstallationErrorDialog;
} // namespace QVornaDialogs

namespace QVornaMainWindow {

class QVornaApplication;
class QVornaDoc;

class QVornaMain : public QMainWindow, public Ui::MainWindow {
  Q_OBJECT
public:
  QVornaMain(QWidget* parent, Qt::WindowFlags flags, QSplashScreen* splash);
  ~QVornaMain() override;

  // Opens every file named after the program path in commandLineArguments.
  void parseCommandLineArguments();
  // Reads the recording's header into a new data set of the document and titles the window.
  // False (with the reason logged and shown) when the file cannot be read.
  bool openDataFile(const QString& path);

  int guiMode; // QVorna::GuiMode; InvalidGuiMode until chosen
  QVornaDataProcessing::QVornaAnalysisThread analysisThread;
  QVornaApplication* application = nullptr;
  QPointer<QVornaDoc> doc;
  QString studyFolder;
  QString currentWorkspaceFile;
  QStringList commandLineArguments;
  QString sensorConfigFileFilter = QStringLiteral("*.vcfg");
  QPointer<QComboBox> studyFolderCombo;
  QPointer<QVornaDialogs::QVornaGlobalOptionsDialog> globalOptionsDialog;
  QPointer<QVornaDialogs::QVornaConfigureStudyDialog> configureStudyDialog;
  QPointer<QVornaDialogs::QVornaInstallationErrorDialog> installationErrorDialog;
  QPointer<QUndoStack> editUndoStack;
  QPointer<QUndoStack> navigationUndoStack;
  QPointer<QProcess> helpProcess;
  bool destroying = false;
  bool restoringWindowState = false;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void showProgress(const char* text);
  void initDockPlaceholders();
  void createTimeToolBar();
  void createCentralWidget();
  void createDocksAndDialogs();
  void setupPropertiesView();
  void createFileToolBar();
  void createCameraToolBar();
  void setupButtonActions();
  void createActionGroups();
  void createDataViewContextMenus();
  void createConnections();
  void completeSetup();

  QSplashScreen* splash = nullptr; // only during construction

  // Analysis control
public:
  // Wires the analysis thread, the job dispatcher and the analysis actions; once, at construction.
  void connectAnalysisThread();
  void OnAnalysisProgress();
  void OnAnalysisUpdateLog();
  void OnAnalysisUpdateLogFilePath();
  void OnAnalysisWaitingForGuiTask();
  void OnPauseAnalysis(bool pause);
  void OnStopAnalysis();
  void OnResumeAnalysis();
  void OnSaveData();

  GuiTaskChannel guiTasks;
  AnalysisJobQueue analysisJobs;
  QPointer<QVornaDataProcessing::AnalysisJobDispatcher> jobDispatcher;
  bool stopRequested = false;

private:
  // Ends a stop request once the run it was meant for has ended.
  void releaseStopRequest();
  bool analysisPaused = false;
};

} // namespace QVornaMainWindow
