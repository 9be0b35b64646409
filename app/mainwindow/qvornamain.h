#pragma once
// The program's one main window: the generated form with its actions, menus, toolbars and docks,
// the document, the dialogs, the analysis thread and the outside processes it starts. Its
// constructor builds everything in a fixed order and shows its progress on the splash screen.

#include "analysis/analysisjobdispatcher.h"
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "mainwindow/batchsummary.h"
#include "mainwindow/builtonfirstuse.h"
#include "mainwindow/componentlinks.h"
#include "mainwindow/mainwindowform.h"
#include "mainwindow/queuevalue.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMutex>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QStringList>
#include <QtGui/QActionGroup>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtGui/QUndoStack>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ApplicationSettings;
struct ResultsSignalSet;
class QEventLoop;
class QSplashScreen;
class QLabel;
class QMouseEvent;
class QGridLayout;
class QStandardItemModel;
class QTabBar;
class QTabWidget;
class QTimer;
class QRubberBand;
class QDialog;
class QDockWidget;
class QDoubleSpinBox;

namespace QVornaDockWidgets {
class QVornaGLViewer;
class QVornaNavigator;
class QVornaTextEditor;
} // namespace QVornaDockWidgets
namespace QVornaPlot {
class QVornaFigure;
}
namespace QVorna3dHelpers {
class QVorna3dViewSet;
}
namespace QVornaWidgets {
class QVornaAxesPropertiesDelegate;
class QVornaDataSetPropertiesDelegate;
} // namespace QVornaWidgets

namespace QVornaBatch {
class Progress;
}
namespace QVornaDialogs {
class QVornaBatchOptionsDialog;
class QVornaCalculateDialog;
class QVornaStatsDialog;
class QVornaConfigureStudyDialog;
class QVornaImportSignalsDialog;
class QVornaEditAEMDialog;
class QVornaGlobalOptionsDialog;
class QVornaInstallationErrorDialog;
class QVornaJobDoneDlg;
class QVornaRWaveDetectionDialog;
class QVornaPQSTWaveDetectionDialog;
class QVornaMirrorChannelGroupDialog;
class QVornaProgressDialog;
class QVornaInterruptICADialog;
class QVornaRawToolsDialog;
class QVornaEpochsDialog;
class QVornaOccularDialog;
class QVornaOptimizationDialog;
class QVornaImportSessionsDialog;
class QVornaDeleteDataDialog;
class QVornaTimingEditorDialog;
class QVornaDecompositionDialog;
class QVornaFiltDialog;
class QVornaLowPassFiltDialog;
class QVornaArtefactParametersDialog;
class QVornaDontAskMeAgainDialog;
} // namespace QVornaDialogs

namespace QVornaMainWindow {

class QVornaApplication;
class QVornaDoc;
class QVornaEEGView;
class QVornaEEGViewRawHorzNavigator;
class QVornaEEGViewRawVertNavigator;
class QVornaEEGViewRawHorzTopNavigator;
class QVornaGraphicsView;
class QVornaSpreadSheetView;
class QVornaStatsView;

// The GUI modes whose first tab shows the graphics view / the EEG view (VIEWRAWMode, TEMPMode and
// the sub-layouts are in neither set).
bool isGraphicsViewMode(int mode);
bool isEegViewMode(int mode);

class QVornaMain : public QMainWindow, public Ui::MainWindow {
  Q_OBJECT
public:
  QVornaMain(QWidget* parent, Qt::WindowFlags flags, QSplashScreen* splash);
  ~QVornaMain() override;

  // Opens every file named after the program path in commandLineArguments.
  void parseCommandLineArguments();

  // Check states of the form's checkable actions by their short keys (the stored vocabulary of
  // the window state and workspaces). A key the tables do not know is logged as critical and
  // ignored: reading it gives false.
  bool isActionChecked(const QString& key) const;
  void setActionCheck(const QString& key, bool checked, bool trigger);
  // The four exclusive choices. out receives -1 when no analysis type / data format is checked.
  int currentAnalysisType(int* out = nullptr) const; // QVorna::Analysis
  int currentDataFormat(int* out = nullptr) const;   // QVorna::DataFormat
  int currentSensorFormat() const;                   // 0 individual, 1 default
  int currentDataType() const;                       // 0 to 5, see the data-type keys
  void setAnalysisType(int analysis, bool trigger);  // QVorna::Analysis 0 to 20
  void setDataFormat(int format, bool trigger);      // QVorna::DataFormat 0 to 8

  // Takes the study-folder box's text as the study folder and shows whether it is valid (it
  // exists and holds "qvornadef.ini").
  void updateStudyFolderStatus();
  // Makes folder the study folder; the batch dock's search folder follows it unless the user
  // chose another one there.
  void adoptStudyFolder(const QString& folder);
  // Runs the slot of analysis type 0 to 20 (as its action's trigger would).
  void runAnalysisTypeSlot(int analysis);
  // Changes the desktop layout: resets the workspace (stops when it does not reset), stores the
  // old mode's window state, brings the mode's view to the front and restores its window state.
  // `road` names the action that asked for it, the title of the reset's boxes. Without
  // `storeLeftMode` the caller has stored the old mode's window state already.
  void switchGuiMode(int mode, const QString& road, bool storeLeftMode = true,
                     const QString& alsoEnds = QString());
  // A desktop layout: the GUI mode changes, the loaded data stay while the view in front does.
  void switchDesktopLayout(int mode);
  void setupCentralView(int newMode);
  void writeWindowSettings();
  void readWindowSettings(int mode);
  // The least size at which the tool bars of the top area show every action, the status bar
  // its longest line of the window's own (the way on after an analysis) and the right-hand
  // column its navigator, mapper and log each at its least height.
  QSize sizeShowingBarsWhole() const;
  // A window placed by a share of its screen (nothing stored) grows to sizeShowingBarsWhole,
  // within the screen's available area, and moves back into that area where it grew past it.
  void fitScreenShareToBars();
  // Takes a stored geometry (the settings' or a workspace's) where it fits the available area
  // of the screen that shows it; one stored on a larger screen is made as small as that area and
  // moved into it, frame and all, and one no screen shows (a size below the least usable one, a
  // position off every screen) is placed onto the nearest screen.
  void placeWithinScreen(QPoint position, QSize stored);
  // Enables the data-dependent actions and docks (data present for the current analysis type),
  // then the mapping actions.
  void updateDataActions();
  void updateMapperActions();
  // The entries the program offers no behaviour for yet (printing, the zoomed-curve snapshot,
  // Extract trials, the batch plots, the calculate dialog's calculation files, Reduce &
  // Decimate) and the recent-file lists other than the workspaces': disabled for
  // good, their tips saying so (notBuiltTip).
  QList<QAction*> entriesWithoutBehaviour() const;
  void disableEntriesWithoutBehaviour();
  static QString notBuiltTip(const QString& name);
  // The index of the last analysis stage of the current analysis type (stages count from 0).
  int lastStageIndex() const;
  // Shows, raises and focuses the log dock (the GUI task "EnsureLogVisible").
  void ensureDockVisible();

  // Navigate backward and forward as the history of the view in front allows, saying why off.
  void updateNavigateActions();
  virtual void setZoomInEnabled(bool enabled);
  virtual void setZoomOutEnabled(bool enabled);
  virtual void setNewEnabled(bool enabled);
  virtual void setOpenEnabled(bool enabled);
  virtual void setImportEnabled(bool enabled);
  virtual void setSaveEnabled(bool enabled);
  virtual void setSaveAsEnabled(bool enabled);

  // Gives the visible docks of one dock area equal sizes.
  void equalizeDockSizes(Qt::DockWidgetArea area);
  // The docks of the side column `shown` stands in: while they need more height than the column
  // has (their contents' minimums), the dock shown (then the smallest) joins the tallest as a tab.
  void tabifyDocksThatDoNotFit(QDockWidget* shown);
  // Each side column keeps its forms' widths while the window holds both columns so beside the
  // view; a window narrower than that (a small screen, large fonts, wide forms) lets the forms
  // scroll sideways in their docks rather than push docks out of the window or cut them.
  void fitDockFormWidths();
  // A shown dock whose next step the user takes in it: whole, in front of the docks it shares
  // its place with (tabbed with them where its column cannot hold it beside them).
  void showDockWhole(QDockWidget* dock);
  // The form a dock shows, inside the scroll area the dock holds it in (its widget if none).
  static QWidget* dockForm(const QDockWidget* dock);
  // The grey "(too small)" stand-in of a dock's content while the dock is below its minimum size.
  struct DockPlaceholderSpec {
    QSize minimumSize;
    QString text;
  };
  void createDockPlaceholder(QDockWidget* dock, const DockPlaceholderSpec& spec);
  void updateDockPlaceholder(QDockWidget* dock);
  QList<int> lastEqualizedDockSizes; // the sizes the last equalizeDockSizes asked for, px
  QMap<QDockWidget*, DockPlaceholderSpec> dockPlaceholderSpecs;
  QMap<QDockWidget*, QPointer<QWidget>> dockPlaceholders;
  // The content children each placeholder hid, so growing back shows exactly those again.
  QMap<QDockWidget*, QList<QPointer<QWidget>>> dockChildrenHiddenByPlaceholder;
  // The figure windows opened with this window as owner; closed at teardown.
  QList<QPointer<QVornaPlot::QVornaFigure>> openFigures;
  // Drops every entry of figure (null: every expired entry) from openFigures.
  void removeFigure(QVornaPlot::QVornaFigure* figure);
  // A new figure window of its own with this window as parent and owner, listed in openFigures
  // (closing takes it off) and shown.
  QVornaPlot::QVornaFigure* newFigure();
  // Styles one tab bar of tabbed docks.
  void styleDockTabBar(QTabBar* bar);

  int guiMode; // QVorna::GuiMode; InvalidGuiMode until chosen
  // While a batch runs: the one flag, kept in the job queue where the analysis thread reads it.
  QueueValue<bool, &AnalysisJobQueue::batchRunning> batchRunning{analysisJobs};
  int currentJobIndex = 0;
  int dataSetCount = 0;
  QStringList jobFiles;
  QMutex calculationStopMutex;
  QMutex anovaStopMutex;
  bool calculationStopRequested = false; // calculationStopMutex is held by the GUI
  bool anovaStopRequested = false;       // anovaStopMutex is held by the GUI
  BuiltOnFirstUse<QVornaDialogs::QVornaCalculateDialog> calculateDialog;
  // The stage the next job starts at and, after a run, the stage that has just ended; kept in the
  // job queue, which resuming advances and a canceled run moves back.
  QueueValue<int, &AnalysisJobQueue::currentStage> currentStage{analysisJobs};
  bool analysisTypeOverridden = false;
  int overrideAnalysisType = 23; // QVorna::Analysis, while analysisTypeOverridden
  QPointer<QToolButton> dataFormatToolButton;
  QPointer<QToolButton> analysisTypeToolButton;
  QPointer<QToolButton> openDataFileButton;
  QPointer<QMenu> dataFormatMenu;
  QPointer<QMenu> analysisTypeMenu;
  QPointer<QWidget> studyFolderComboContainer;
  QPointer<QToolButton> studyFolderComboGrip;
  QPointer<QLabel> validStudyFolderIndicator;
  QPointer<QToolButton> printMenuButton;
  QPointer<QMenu> printMenu;
  QPointer<QToolButton> snapshotMenuButton;
  QPointer<QMenu> snapshotMenu;
  bool studyFolderComboDragging = false;
  int studyFolderComboDragOffset = 0; // pointer x minus the grip's left edge, px
  QPoint studyFolderComboDragStart;   // global position where the drag began
  // During a grip drag: the study-folder box gets the fixed width that keeps the grip under the
  // pointer.
  void resizeStudyFolderCombo(QMouseEvent* event);

  // The central area: tab 0 holds either page2d (graphics view) or eegViewContainer.
  QPointer<QDockWidget> navigatorDock;
  QPointer<QDockWidget> mapperDock;
  QPointer<QVornaDockWidgets::QVornaGLViewer> glViewer; // held by the mapper widget pMap
  QPointer<QVornaDockWidgets::QVornaNavigator> navigator;
  QPointer<QTimer> postponedAnalysisTimer;
  QPointer<QWidget> eegViewContainer; // in no tab until a mode needs it (then the tab widget's)
  QPointer<QGridLayout> eegViewLayout;
  QPointer<QVornaEEGView> eegView;
  QPointer<QVornaEEGViewRawHorzNavigator> eegHorzNavigator;
  QPointer<QVornaEEGViewRawVertNavigator> eegVertNavigator;
  QPointer<QVornaEEGViewRawHorzTopNavigator> eegHorzTopNavigator;
  QPointer<QWidget> centralWidget;
  QPointer<QGridLayout> centralLayout;
  QPointer<QTabWidget> centralTabWidget;
  QPointer<QWidget> page2d;
  QPointer<QWidget> page3d;
  QPointer<QWidget> pageGraph;
  QPointer<QWidget> pageSpreadsheet;
  QPointer<QWidget> graphicsViewContainer;
  QPointer<QVornaGraphicsView> graphicsView;
  QPointer<QRubberBand> rubberBand;
  QPointer<QVorna3dHelpers::QVorna3dViewSet> viewSet3d;
  QPointer<QVornaStatsView> statsView;
  QPointer<QVornaSpreadSheetView> spreadsheetView;
  // Built when the spreadsheet page is first shown or the model first reached.
  BuiltOnFirstUse<QStandardItemModel> spreadsheetModel;
  QStandardItemModel* buildSpreadsheetModel();
  QPointer<QVornaWidgets::QVornaAxesPropertiesDelegate> axesPropertiesDelegate;
  QPointer<QVornaWidgets::QVornaDataSetPropertiesDelegate> dataSetPropertiesDelegate;

  // The exclusive action groups, in the order they are built.
  QPointer<QActionGroup> lineStyleGroup;
  QPointer<QActionGroup> aemTrialsGroup;
  QPointer<QActionGroup> colorGroup;
  QPointer<QActionGroup> mapperGroup;
  QPointer<QActionGroup> graphTypeGroup;
  QPointer<QActionGroup> mapColorModeGroup;
  QPointer<QActionGroup> renderTypeGroup;
  QPointer<QActionGroup> headModelGroup;
  QPointer<QActionGroup> colormapGroup;
  QPointer<QActionGroup> dataFormatGroup;
  QPointer<QActionGroup> sensorFormatGroup;
  QPointer<QActionGroup> dataTypeGroup;
  QPointer<QActionGroup> analysisTypeGroup;
  QPointer<QActionGroup> scalpMethodGroup;
  QPointer<QActionGroup> axesArrangementGroup;
  QPointer<QActionGroup> sensorCoordinatesGroup;
  QPointer<QActionGroup> selectionTypeGroup;
  QPointer<QActionGroup> sensorAngleUnitGroup;
  QPointer<QActionGroup> megSensorSystemGroup;
  QPointer<QActionGroup> setForGroup;
  QPointer<QActionGroup> channelOrderGroup;
  // The graphics view's two context menus; owned here (they have no parent), with their submenus.
  QPointer<QMenu> selectionContextMenu;
  QPointer<QMenu> eventContextMenu;
  QVornaDataProcessing::QVornaAnalysisThread analysisThread;
  QVornaApplication* application = nullptr;
  // The record an accepted close writes when the window runs without the program's application
  // object (tests give it one); not owned.
  ApplicationSettings* applicationSettings = nullptr;
  QPointer<QVornaDoc> doc;
  QString studyFolder;
  QString currentWorkspaceFile;
  QStringList commandLineArguments;
  QString sensorConfigFileFilter = QStringLiteral("*.vcfg");
  QPointer<QComboBox> studyFolderCombo;
  // Built when the preferences are first asked for; filled from the settings record then.
  BuiltOnFirstUse<QVornaDialogs::QVornaGlobalOptionsDialog> globalOptionsDialog;
  // The preferences a settings record shows its values in: while the window is being built none
  // (built later, they are filled from its record then); afterwards built where they are not yet.
  // A plain widget: the settings find its fields by their object names.
  QWidget* optionsToFill() const;
  bool starting = true; // until the constructor has finished
  BuiltOnFirstUse<QVornaDialogs::QVornaConfigureStudyDialog> configureStudyDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaInstallationErrorDialog> installationErrorDialog;
  QPointer<QUndoStack> editUndoStack;
  QPointer<QUndoStack> navigationUndoStack;
  QPointer<QVornaDockWidgets::QVornaTextEditor> textEditor;
  QPointer<QProcess> helpProcess;
  QPointer<QProcess> clipboardCopyProcess; // the clipboard-copy helper program
  QPointer<QProcess> vectorEditorProcess;  // the vector-graphics editor
  bool destroying = false;
  bool restoringWindowState = false;

  // --- Unsaved editing work ----------------------------------------------------------------------
  // What the workspace holds that no file or database has yet: each road that resets or closes
  // the workspace asks about it first.
  enum UnsavedEdit {
    EditedSignals = 1,       // beats, events, markers or stretches on the edit history
    EditedStartleScores = 2, // trials decided in the scorer
    MarkedChannels = 4,      // channels marked bad or good that a workspace or the next stage keeps
  };
  // The kinds held now (a bit set of UnsavedEdit).
  int unsavedEdits() const;
  void noteUnsavedEdit(UnsavedEdit kind);
  // A channel of the EEG view marked bad (or good again) by hand: work a saved workspace keeps,
  // and the next stage of a waiting ERP/ERF analysis takes; in an analysis where no stage takes
  // it, the log says so at once.
  void noteChannelMark(const QString& channel, bool bad);
  // The next stage takes the view's marks: an ERP/ERF analysis of a BDF recording waits after
  // its first stage.
  bool channelMarksReachNextStage() const;
  // The workspace's edits are stored or gone: nothing more to ask about.
  void forgetUnsavedEdits();
  // Asks whether the unsaved edits are to be saved (where "Save edited data" can), discarded or
  // kept; true when the road may go on (nothing unsaved, saved, or discarded), false on Cancel
  // or a failed save. The boxes are titled with `road`, the action that would drop the edits;
  // `alsoEnds`, when given, says what else the road ends, in the same question.
  bool mayDiscardUnsavedEdits(const QString& road, const QString& alsoEnds = QString());
  // The text of the action whose signal runs the current slot as its menu shows it, without the
  // mnemonic and the closing dots ("Open datafile"); `fallback` when no action triggered it.
  QString triggeringActionText(const QString& fallback) const;
  // NewVorna's reset, its boxes titled with `road` (the action that asked for the reset).
  bool resetWorkspace(bool clearLog, const QString& road, const QString& alsoEnds = QString());
  // The questions of that reset alone: true when nothing stands in its way any more (no worker
  // runs, the unsaved work is saved, discarded or none); false when a worker still runs (its stop
  // asked for or not) or the user keeps the work. A save answered has ended its run on return.
  bool mayResetWorkspace(const QString& road, const QString& alsoEnds = QString());
  // The save the question waits for has ended (stored or not).
  void endUnsavedEditsSave(bool saved);
  // The job's last stage has ended: the channels marked bad have taken effect, and the edits
  // it stored are no longer unsaved. Edits its save did not store (an overwrite declined) stay
  // unsaved, so that the next reset asks about them, and a box says so.
  void endUnsavedEditsWithJob(int analysis);
  // The box that says that the edits were not stored and the workspace keeps them.
  void tellEditsNotSaved(const QString& title);
  // The analysis type the workspace was last switched to (-1 before the first switch), and its
  // check in the menu and on the tool button.
  int shownAnalysisType = -1;
  void showAnalysisTypeChoice(int analysis);
  // The edit history's entries pushed before a stage cleared it: the edits stay in the data.
  bool clearedEditsUnsaved = false;
  int notedUnsavedEdits = 0; // the kinds noted outside the edit history
  // Set while the question waits for the save of the edits; the save's end says how it went.
  QPointer<QEventLoop> unsavedEditsSaving;
  bool unsavedEditsSaved = false;

public Q_SLOTS:
  // The workspace reset: no data, no jobs, empty views. While a worker thread runs it asks
  // whether to stop it instead and resets nothing; the result says whether it reset.
  bool NewVorna(bool clearLog = true);
  // A stop holds its mutex while a run is active; the run's end (or teardown) releases it.
  void OnStopCalculation();
  void OnStopAnova();
  void releaseCalculationStop();
  void releaseAnovaStop();
  void updateERPERFToolsMenu();
  // Enables or disables an entry; disabled, its tip is `offTip` (why it is off), enabled (or
  // without an `offTip`) its own.
  static void enableWithTip(QAction* action, bool enable, const QString& offTip);
  // Off, whoever turns it off, action's tips say why.
  static void sayWhyWhenOff(QAction* action, const QString& why);
  // Every entry's status tip says what it does (its tool tip), and the entries that can be off
  // say why when they are.
  void describeEntriesInStatusLine();
  // Whether "Save edited data" of this analysis stores what was edited (beats, responses, scores,
  // segments): the other analyses edit nothing a save could store.
  static bool analysisSavesEdits(int analysis);
  void documentWasModified();
  void toolTextEditor();
  // Undo/redo follow the edit history, zoom out/in the navigation history (not while destroying).
  void updateEnableUndoRedo(int idx = 0);
  void updateEnableZoomInZoomOut(int idx = 0);
  void OnClearAnalysis();
  void OnOpenAnalysis();
  void OnSaveAnalysis();
  void OnSetAnalysis();
  void OnGetBatch(bool);
  void OnDockWidgetLocationChanged(Qt::DockWidgetArea area);
  // Opens a data file of the current format (resetting first unless averages or epochs are
  // viewed, and not at all while the reset is declined).
  void OnOpenDataFile();
  void OnPressedResizeStudyFolderComboIndicator();
  void OnReleasedResizeStudyFolderComboIndicator();
  void OnAnalysisTypeECG();
  void OnAnalysisTypeEDA();
  void OnAnalysisTypeStartle();
  void OnAnalysisTypeEMG();
  void OnAnalysisTypeMARKER();
  void OnAnalysisTypeERPERF();
  void OnAnalysisTypeICG();
  void OnAnalysisTypeRESP();
  void OnAnalysisTypeRESPCAL();
  void OnAnalysisTypePULSE();
  void OnAnalysisTypeBP();
  void OnAnalysisTypeCO2();
  void OnAnalysisTypeACCEL();
  void OnAnalysisTypeSPECTRAL();
  void OnAnalysisTypeCROSSSPECTRAL();
  void OnAnalysisTypeWAVELET();
  void OnAnalysisTypeVIEWRAW();
  void OnAnalysisTypeVIEWEPOCH();
  void OnAnalysisTypeVIEWAVERAGE();
  void OnAnalysisTypeVIEWSQL();
  void OnAnalysisTypeVIEWWAVELET();
  void OnDesktopLayoutANOVA();
  void OnDesktopLayoutVIEWSQL();
  void OnDesktopLayoutERP();
  void OnDesktopLayoutSensorGrouping();
  void OnDesktopLayoutEditAEM();
  void OnFormatActionAxesArrVertical();
  void OnFormatActionAxesArrProjected();

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  bool dataPresent() const;
  // The steps of an analysis-type slot.
  void switchAnalysisType(int analysis);
  void setFormatFlags(bool viewType);
  void showFrequencyControls(bool show);
  void bringViewToFront(bool eegViewInFront);
  void showPageOnFirstTab(bool eegViewInFront, const QString& title);
  void showProgress(const char* text);
  // Gives the form's actions, menus and the window their pictures: the sharp drawings of the
  // images the form names, the desktop theme's standard icons where one fits.
  void applyPictures();
  void initDockPlaceholders();
  void createTimeToolBar();
  void createCentralWidget();
  void createDocksAndDialogs();
  // How each dialog held as BuiltOnFirstUse is built, with its links and the dialog font.
  void buildDialogsOnFirstUse();
  // Nothing is built once the window goes.
  void stopBuildingDialogs();
  // The study and calculate dialogs, built on first use: how, and what the window gives them
  // once built (their rows of the back-reference table, the export list's components, their
  // buttons' default actions).
  void buildStudyAndCalculateOnFirstUse();
  // The preferences, built on first use and then filled from the settings record.
  void buildOptionsOnFirstUse();
  void handOutBackReferencesTo(const QList<const ComponentLinks*>& targets);
  void handOutToExportList(QVornaDialogs::QVornaCalculateDialog& dialog);
  void pairButtonActionsOf(const QObject* dialog);
  void setupPropertiesView();
  void createFileToolBar();
  void createCameraToolBar();
  void setupButtonActions();
  void createActionGroups();
  void createDataViewContextMenus();
  void createConnections();
  void completeSetup();

  QSplashScreen* splash = nullptr;                     // only during construction
  std::vector<std::unique_ptr<QMenu>> parentlessMenus; // the context menus and their submenus

  // Analysis control
public:
  // Sets up the analysis thread and its job dispatcher (the connection table wires the thread's
  // signals); once, at construction, before the wiring.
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
  // A parameter dialog's task (epochs, ocular, artefact parameters), run under the task mutex.
  void runParameterDialog(QDialog* dialog, bool& canceled,
                          const std::function<void()>& execForAnalysis);
  QPointer<QDialog> openParameterDialog; // while its task runs
  bool closingWindow = false;            // set once a close was accepted

  // --- Queuing analysis jobs -------------------------------------------------------------------
public:
  // Queues a job for one data file with the current analysis type, data format, stage, study
  // definition, settings and import selection, and starts it (or postpones it while the thread
  // runs). A DRIMS file whose data set has as many signals as the selection has entries is
  // loaded into the document directly instead. `overrideAnalysis` does not change the job.
  void pushBackFileToAnalyse(const QString& OpenFilePath, int overrideAnalysis = 23);
  // Queues a job without data file (its file entry is empty), stage 0 of one stage.
  void pushBackToolsAnalysis(int toolsType, int formatType);
  // Empties the views, the properties view and the document's data sets before the ERP/ERF
  // pipeline shows a new file or stage; the jobs, the log, the study and the counters of the
  // running job stay.
  void clearErpErfData();
  // Result viewing: fills the database signal list from the thread's result-view state (the GUI
  // tasks "VIEWRESULTS_InitDatabaseListControls", withTables true, and
  // "VIEWRESULTS_UpdateSignalList"); runs while the worker waits, so the state is not locked.
  void fillDatabaseSignalList(bool withTables);
  // The import selection of the file being opened; every queued file job takes a copy.
  ImportSignalsSelection currentImportSelection;

private:
  std::unique_ptr<AnalysisJob> newAnalysisJob();
  // --- end of queuing analysis jobs ------------------------------------------------------------

  // --- Opening data files, control states, finished and canceled runs, properties tree ---------
public:
  // Opens one data file of the checked format for the analysis type (overrideAnalysis 23: the
  // checked type): an empty path asks for the file; interactive runs the import-signals dialog;
  // quiet makes a failed study-definition read harmless. Adds one data set and hands the file
  // to pushBackFileToAnalyse, or refuses with a message and adds nothing.
  void openDataFile(const QString& path, bool interactive, bool quiet, int overrideAnalysis);
  // The analysis thread's end of a stage (also called directly after a direct load, with
  // finishCalledDirectly set) and its canceled end.
  void OnAnalysisThreadFinished();
  void OnAnalysisThreadCanceled();
  // Starts the next queued job when the thread is idle, else leaves it to the 500 ms timer.
  void OnPostponedAnalysisTimer();
  // Builds the properties tree: the signal layout (graphics view) or the data-set layout.
  void fillDataSetProperties(bool signalLayout);

  bool finishCalledDirectly = false;

  // Data files of a workspace that the analysis thread reads again (the types whose data do not
  // come from matrix files): prepared one by one while the workspace is read, started once it is
  // read, and drawn with their saved styles once the last of them is shown.
  struct WorkspaceStyle {
    int lineWidth = 0;
    int penStyle = 1;
    QColor lineColor; // invalid: no style saved, the view's own stays
    QString lineColorName;
    QList<int> badChannels; // 1-based: the channels the workspace saved as marked bad
  };
  // The header of path into a new data set with the saved selection; false, with the reason in
  // *why and no data set added, when the file cannot be opened so.
  bool prepareWorkspaceDataFile(const QString& path, const ImportSignalsSelection& saved,
                                const WorkspaceStyle& style, QString* why);
  // Hands every prepared file to the job queue, as an opening does.
  void startWorkspaceDataFiles();
  struct WorkspaceReopening {
    QString path;
    int index = -1; // its data set
    char entry = 'B';
    double duration = 0.0; // s
    bool selectionSaved = true;
    WorkspaceStyle style;
  };
  QList<WorkspaceReopening> workspaceReopenings; // prepared, not yet started
  QList<WorkspaceReopening> workspaceStyles;     // started, styles not yet applied
  QString openingError; // the header reader's message when a workspace file was refused
  // Why the sensor configuration the last opening found could not be taken (file and reason);
  // empty when it was read or none was found. The import dialog says it.
  QString sensorConfigFailure;
  // The sensor configuration the user chose with "browse" in the import dialog, and the kind of
  // recording it was chosen for (file format code and channel count as the look-up counts
  // them): the next opening of such a recording proposes it again instead of the study's list.
  struct ChosenSensorConfig {
    QString path;
    int fileFormat = -1;
    int channelCount = -1;
  };
  ChosenSensorConfig chosenSensorConfig;
  // The kind of recording the last opening looked a configuration up for.
  ChosenSensorConfig sensorConfigLookup;

  QString currentStepText; // "VIEWRESULTS_Init" while the results view starts
  QPointer<QVornaDialogs::QVornaImportSignalsDialog> importSignalsDialog;
  // The results view's signal sets the document lists (it does not own them).
  std::vector<std::shared_ptr<ResultsSignalSet>> ownedResultsSignalSets;
  // The time toolbar's left limit, right limit and window size, s.
  QPointer<QDoubleSpinBox> timeLeftSpin;
  QPointer<QDoubleSpinBox> timeRightSpin;
  QPointer<QDoubleSpinBox> timeSizeSpin;

private:
  enum class OpenStep { Refused, Continue };
  // The steps of openDataFile: headers by format, the companion files, the completion entries.
  OpenStep readHeadersOnOpening(int format, int analysis, const QString& path, int index,
                                bool interactive, double* duration, char* entry);
  // The timing set of the recording; a large timing file is read off the GUI thread behind the
  // progress window, which takes the program's input until the read is over.
  vornaFileTypes::vornaTimingSet readTimingSetOnOpening(const QString& path, int analysis,
                                                        int format);
  void readSensorConfigOnOpening(int variant, const QString& path, int channelCount,
                                 int expectedChannels, int fileFormat, bool skipStatus, bool* stop);
  bool drimsMatchesFirstDataSet(int analysis, int index);
  // Data set `index` and its import selection leave the document (the lists stay parallel).
  void dropOpeningDataSet(int index);
  // A file whose opening was refused: beside data sets open before it (files chosen together),
  // it goes alone, they stay with their jobs and the controls are as the opening found them, so
  // the files chosen with it are opened next; alone, the session ends as a new workspace.
  void endRefusedOpening(int index);
  int openingControlState = 0; // the control state an opening found
  void completeOpening(char entry, int format, int analysis, const QString& path, int index,
                       double duration, bool interactive);
  void prepareViewAndHandOff(int analysis, const QString& path);
  void moveFirstTab(bool toEegView, const QString& label);
  const ApplicationSettings* settingsRecord() const;
  QVornaDialogs::QVornaImportSignalsDialog* importDialog();
  void setTimeSpinMaximum(double seconds);
  // The finished handler's set-ups.
  double documentDuration() const;
  void refreshProperties();
  void setupGraphicsDataSet(int index, double spinMaximum);
  void refreshGraphics();
  // Counts data set index as shown, after updating its average and baseline when asked.
  void markDataSetShown(int index, bool updateAverages);
  void setupEegDataSet(int index, const QString& arrangement, bool mapper, bool legend);
  void resetNavigator();
  void setupStartleDataSet(int index);
  void setupViewDataSet(int index, int analysis);
  void setupResultView();
  void checkFormatActions(int column, int analysis);
  void finishedStageZero(int analysis);
  // The saved styles of reopened workspace data sets, once all of them are shown.
  void applyWorkspaceStyles();
  // runEnded: the stage was its job's last.
  void finishedLaterStage(int analysis, int stage, bool runEnded);
  // Takes the job whose first run could not read its file out of the queue with its data set,
  // names the file opened last in the title again and lets the jobs queued behind it run.
  void dropUnreadOpening();
  // Ends a batch run: the batch flag, index and analysis override go (the batch runs' own state
  // is reset by their area's advance).
  void endBatchRun();
  // Where a finished or canceled batch stage moves on to the next batch file.
  void continueBatchRun();
  // --- end of opening data files -----------------------------------------------------------------

  // --- Batch runs ------------------------------------------------------------------------------
public Q_SLOTS:
  // Checks the batch list, the study settings and the files, asks the batch options where the
  // analysis needs them and opens the first file. 23: the checked analysis type; any other type
  // is used for the whole run.
  void OnRunBatchProcessing(int overrideAnalysis = 23);

public:
  // The finished handler calls this after every finished stage of a batch job, the canceled
  // handler after a canceled one when the study lets a batch go on after an error: the next
  // stage, the next file or the end of the run.
  void advanceBatch();
  QStringList batchFiles;
  int batchIndex = -1;
  QString currentBatchFile;
  // What became of each file of the run so far, for its closing summary.
  std::vector<QVornaBatch::FileOutcome> batchOutcomes;
  // The log lines the run of the current batch file has written (its error line is among them).
  QStringList batchFileLog;
  BuiltOnFirstUse<QVornaDialogs::QVornaBatchOptionsDialog> batchOptionsDialog;
  // The control state last asked for through requestControlState.
  int requestedControlState = 0;
  // Every refusal of the opening of a data file goes through here: a modal box when the user
  // opened the file, a line in the log and the batch summary during a batch run, which then goes
  // on with its next file.
  void reportOpeningRefusal(const QString& text);
  // The text of the refusal of the batch file being opened (empty when none was reported).
  QString batchOpeningRefusal;
  // The run's progress in the status bar (recording, stage, time left) and its stop after the
  // recording at hand; built with the first run.
  QPointer<QVornaBatch::Progress> batchProgress;
  // The window has accepted its close (File > Exit, its close button, a termination signal).
  bool closeAccepted() const { return closingWindow; }

private:
  // Sets batchRunning here and in the job queue the analysis thread reads.
  void setBatchRunning(bool running);
  void setBatchIndex(int index);
  void resetBatchState();
  // A refused start: its box, then the run's flags and controls back to idle.
  void refuseBatch(QWidget* parent, const QString& text);
  // stopped: the user asked the run to end after the recording that has just finished.
  void endBatch(bool formA, bool stopped = false);
  // The status bar's progress of the run, built when first needed.
  QVornaBatch::Progress& batchProgressDisplay();
  // Stage `stage` of the current batch file begins: the status bar says so.
  void showBatchStage(int stage);
  // Records the outcome of the current batch file once (a later note for it is ignored).
  void noteBatchOutcome(bool failed, const QString& reason = QString());
  // The closing summary: written to the log (the progress bar and wait cursor end with it).
  QVornaBatch::Summary reportBatchSummary(bool halted, bool stopped = false);
  void showBatchSummary(const QVornaBatch::Summary& summary);
  void stepBatchProgress();
  // Waits until the analysis thread's run has ended (NewVorna resets only an idle workspace).
  void waitForAnalysisEnd();
  void openBatchFile(const QString& path, int overrideAnalysis);
  // At a batch's start, when its automatic artefact editing would replace editing records the
  // user set by hand beside its recordings: one question (replace, keep, keep a copy, or cancel),
  // its answer for every run of the batch. False when the batch is not to start.
  bool askAboutHandSetEditing(int type);
  // What became of those records, added to the batch's summary.
  void addHandSetRecordsToSummary(QVornaBatch::Summary& summary);
  // The control states (0 idle ... 4 statistics done) that batch runs and launchers ask for;
  // ignored while a batch runs. Records the request until the control-state switch exists.
  void requestControlState(int state, bool remember, bool overrideSave, bool saveEnabled);
  // --- end of batch runs -----------------------------------------------------------------------

  // --- Statistics launchers ----------------------------------------------------------------------
public Q_SLOTS:
  void OnANOVA();
  void OnANOVAWithPermutations();
  void OnTTest();
  void OnTTestWithPermutations();
  void OnClusterLevelAnalysis();
  void OnSourceLocalization();
  void OnANOVAFinished();
  void OnANOVACanceled();

public:
  QPointer<QVornaDialogs::QVornaStatsDialog> statsDialog;
  // Creates the statistics dialog; once, at construction, before the wiring.
  void connectStatisticsLaunchers();

private:
  struct LauncherSpec;
  void launchStatistics(const LauncherSpec& spec);
  // --- end of statistics launchers ---------------------------------------------------------------

  // --- Artefact-editing task -------------------------------------------------------------------
public:
  // Created once with the window; its accepted and rejected reach the two slots below through
  // one connection each.
  QPointer<QVornaDialogs::QVornaEditAEMDialog> editAemDialog;
  // Set while an editing task keeps the worker asleep: the GUI holds the task mutex until the
  // dialog is accepted or rejected.
  bool aemEditingPending = false;
  // Ends an open editing task: the geometry stored, the counters cleared, the thread told
  // whether the user canceled, the worker released. Nothing when no task is open.
  void acceptEditAEM();
  void cancelEditAEM();

private:
  void createEditAemDialog();
  // The three editing tasks, under the task mutex; false when the task stays open for the
  // dialog.
  bool runAemEditingTask(const QString& name);
  void endAemEditingTask(bool canceled, bool storeGeometry);
  // --- end of artefact-editing task ------------------------------------------------------------

  // --- Analysis control states -----------------------------------------------------------------
public:
  // Enables the study, type, format, open, resume and save controls for control state 0 (ready)
  // to 4; remember stores the state in controlState; overrideSave sets "Save edited data" to
  // saveEnabled instead of the state's default. Nothing at all while a batch runs or while no
  // analysis type or data format is chosen.
  void updateControlsForState(int state, bool remember, bool overrideSave, bool saveEnabled);
  // After an analysis has ended with the study, type, format and open controls locked, the
  // status bar says that a new workspace unlocks them; the next applied state takes it away.
  // queueChecked: nothing while further queued jobs are still to start.
  void noteWayOnAfterAnalysis(bool queueChecked);
  QString analysisEndedMessage() const;
  // The same line for a stage that waits to be resumed (true) or an ended analysis.
  QString analysisEndedMessage(bool resumable) const;
  // Resuming runs the ECG's last stage, which only computes the beat parameters and saves them.
  bool resumeSavesEcgResults() const;
  // Notes a timing event of the preprocessing in the log.
  void OnAnalysisTimer();
  int controlState = 0; // the state last applied with remember
  // --- end of analysis control states ----------------------------------------------------------

  // --- Question tasks of the workers ----------------------------------------------------------
private:
  // The message boxes and the open-file dialog a worker asks for: true for their task names.
  static bool isQuestionTask(const QString& name);
  // Shows the box of the task (under the task mutex) and leaves the answer in the channel.
  void answerQuestionTask(const QString& name);
  // The title of a worker's boxes, the road that runs it: the calculation, the batch, or the
  // analysis of the type shown ("ECG analysis").
  QString workerBoxTitle();

public:
  // The analysis type's entry as the Analysis menu shows it ("ERP/ERF"); its key name outside
  // the types.
  QString analysisActionText(int analysis) const;

private:
  // --- end of question tasks -------------------------------------------------------------------

  // --- Display resets --------------------------------------------------------------------------
private:
  // A new, empty properties view in the properties dock, handed to the views that show
  // properties, with new delegates and the headers "property" and "value".
  void replacePropertiesView();
  // Empties the views that show data (database lists, 3D items, EEG view, intervals, viewer
  // mapping) and updates the data actions; shared by the full and the ERP/ERF reset.
  void resetDisplayViews();
  // --- end of display resets -------------------------------------------------------------------

  // --- documents, views and help ---------------------------------------------------------------
public:
  // The back pointers of the database signal list and the auxiliary views, their actions and
  // the Help menu; once, at construction.
  void connectDocsAndViews();
  // Help menu: Qt Assistant on the help collection, the online help page, the project web site
  // and the about dialog.
  void HelpHelp();
  void HelpWebHelp();
  void HelpVORNAWebsite();
  void HelpAbout();
  // --- end of documents, views and help --------------------------------------------------------

  // --- Window and tool-bar menus ---------------------------------------------------------------
public:
  // The widget whose visibility each entry of the Toolbars and Windows menus shows, in menu
  // order; the menus take the check states from these lists each time they open.
  QList<std::pair<QAction*, QWidget*>> toolbarsMenuWidgets() const;
  QList<std::pair<QAction*, QWidget*>> windowsMenuWidgets() const;
  // The statistics dialog's entry follows the dialog, however it was shown or closed.
  void followStatsDialogInWindowsMenu();
public Q_SLOTS:
  void updateToolbarsMenu();
  void updateWindowsMenu();
  // Each shows or hides one tool bar, dock or dialog by the menu entry's new check state.
  void OnToolbarsFile(bool visible);
  void OnToolbarsView(bool visible);
  void OnToolbarsFormat2d(bool visible);
  void OnToolbarsFormat2dExtended(bool visible);
  void OnToolbarsFormat3dExtended(bool visible);
  void OnToolbarsScalpMethod(bool visible);
  void OnToolbars3dGraphType(bool visible);
  void OnToolbarsZoom(bool visible);
  void OnToolbarsSelection(bool visible);
  void OnToolbarsTime(bool visible);
  void OnToolbarsAxesArrangement(bool visible);
  void OnToolbarsStatusBar(bool visible);
  void OnToolbarsCamera(bool visible);
  void OnWindowsCentralWidget(bool visible);
  void OnWindowsNavigator(bool visible);
  void OnWindowsMapper(bool visible);
  void OnWindowsScoring(bool visible);
  void OnWindowsStatsDialog(bool visible);
  void OnWindowsSensorConfiguration(bool visible);
  void OnWindowsFactorialDesign(bool visible);
  void OnWindowsIntervals(bool visible);
  void OnWindowsSensorGroups(bool visible);
  void OnWindowsLog(bool visible);
  void OnWindowsBatch(bool visible);
  void OnWindowsDatabaseSignalList(bool val);
  void OnWindowsEditAEM(bool visible);
  void OnWindowsMEGSensorConfiguration(bool visible);
  void OnWindowsExporter(bool visible);
  void OnWindowsProperties(bool visible);
  void OnExit();

  // --- end of window and tool-bar menus --------------------------------------------------------

  // --- Recent files ------------------------------------------------------------------------------
public:
  // The eight recent-file lists, in the order their actions are made; only the workspace list is
  // ever filled, the others stay hidden.
  enum RecentList {
    RecentWorkspaces,
    RecentDataFiles,
    RecentSensorConfigurations,
    RecentGroupFiles,
    RecentIntervalFiles,
    RecentBatchFiles,
    RecentPreProcessing,
    RecentDesigns,
    RecentListCount
  };
  static constexpr int kRecentFileCount = 5;
  std::array<std::array<QPointer<QAction>, kRecentFileCount>, RecentListCount> recentFileActions;
  // In front of the recent workspaces in the File menu; shown while that list has entries.
  QPointer<QAction> recentFilesSeparator;
public Q_SLOTS:
  void openRecentVornaWorkspace();
  void openRecentDataFile();
  void openRecentSensorConfiguration();
  void openRecentGroupFile();
  void openRecentIntervalFile();
  void openRecentBatchFile();
  void openRecentPreProcessing();
  void openRecentDesign();

private:
  // Makes the hidden recent-file actions, connects them and puts them into their menus; the File
  // menu then ends with the recent workspaces and Exit.
  void createRecentFileActions();
  // --- end of recent files -----------------------------------------------------------------------

  // --- Data-format choice ------------------------------------------------------------------------
public Q_SLOTS:
  // Each makes its format's drop-down action the format button's default and checks the format's
  // own action, from which the current format is read.
  void OnDataFormatAcqknowledge();
  void OnDataFormatGTec();
  void OnDataFormatText();
  void OnDataFormatVitaport();
  void OnDataFormatVivologic();
  void OnDataFormatEgis();
  void OnDataFormatBiosemi();
  void OnDataFormatNeuroscan();
  void OnDataFormatDRIMS();

private:
  void chooseDataFormat(QAction* action, QAction* dropDown);
  // --- end of data-format choice -----------------------------------------------------------------

  // --- Options dialogs and central widget --------------------------------------------------------
public Q_SLOTS:
  void OnPreferences();  // the global options, modal
  void OnToolsOptions(); // the study configuration, without blocking
  void OnShowCentralWidget();
  // --- end of options dialogs and central widget -------------------------------------------------

  // --- Closing on a termination signal ----------------------------------------------------------
public:
  // Set by the termination-signal handler before it closes the window: nobody is there to answer
  // a box, so a running analysis is stopped instead of refusing the close.
  bool terminationRequested = false;
  // --- end of closing on a termination signal ---------------------------------------------------
  // --- Dialogs, back-references, view and format slots, snapshots, mapper, data sets ---------
public:
  // The dialogs kept for the window's whole life besides those declared above; the statistics
  // and job-done dialogs are top-level windows without a parent, owned by this window. Those
  // held as BuiltOnFirstUse are built when first reached (buildDialogsOnFirstUse).
  BuiltOnFirstUse<QVornaDialogs::QVornaJobDoneDlg> jobDoneDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaRWaveDetectionDialog> rWaveDetectionDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaPQSTWaveDetectionDialog> pqstWaveDetectionDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaMirrorChannelGroupDialog> mirrorChannelGroupDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaProgressDialog> progressDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaInterruptICADialog> interruptIcaDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaRawToolsDialog> rawToolsDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaEpochsDialog> epochsDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaOccularDialog> occularDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaOptimizationDialog> optimizationDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaImportSessionsDialog> importSessionsDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaDeleteDataDialog> deleteDataDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaTimingEditorDialog> timingEditorDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaDecompositionDialog> decompositionDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaFiltDialog> filtDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaLowPassFiltDialog> lowPassFiltDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaArtefactParametersDialog> artefactParametersDialog;
  BuiltOnFirstUse<QVornaDialogs::QVornaDontAskMeAgainDialog> dontAskMeAgainDialog;
  // A text editor reduced to its text pane, for the study log.
  BuiltOnFirstUse<QVornaDockWidgets::QVornaTextEditor> studyLogViewer;
  QString averageFileFilter = QStringLiteral("*.at*");
  // The artefact-editing state the GUI tasks keep beside the current stage.
  int artefactEditingState = 0;

  // One row of the back-reference table: a component's links and what it is given, in the
  // order the rows are handed out.
  struct BackReference {
    QString receiver;
    ComponentLinks* links;
    ComponentLinks given;
  };
  QList<BackReference> backReferenceTable();

  // Shows where the installed resource folders were looked for (an empty folder: the one the
  // dialog shows already) and runs it modally.
  int execInstallationErrorDialog(const QString& checkedFolder = QString());
  // The status-bar labels' menus: the analysis-type and data-format buttons' menus pop up at
  // the button's top-right corner; the sensor-format and data-type labels have none.
  void popupEegMegMenu();
  void popupDataFormatMenu();
  void popupSensorFormatMenu() {}
  void popupDataTypeMenu() {}
  void ensureHelpProcess();
  // Stops a guarded process (terminate, 3 s, kill, 1 s), deletes it when it has no parent and
  // forgets it.
  static void stopGuardedProcess(QPointer<QProcess>& process);

  // A record of two ranges (minimum, maximum, minimum, maximum) set to 0, 1, 0, 1.
  static std::array<double, 4> initUnitRanges();
  // Every pixel grey: g = min(255, trunc(((r + g + b) / 3 - 125) * 0.6 + 175)).
  static QImage makeWashedOutGrey(const QImage& image);
  // Puts a dock's minimum size to its content (floating) or to 50 x 30 (docked).
  void refreshDock(QDockWidget* dock, bool fitContent);
  static QString fileNameOfPath(const QString& path);

  // The tool buttons of docks and dialogs that show one action as theirs: host, the button's
  // object name and its action, in the order they are paired. Buttons their hosts do not have
  // yet are left out.
  struct ButtonAction {
    QWidget* host = nullptr;
    QString buttonName;
    QString actionName;
    QToolButton* button = nullptr; // null while the host has no such button
    QAction* action = nullptr;     // null while its owner has no such action
  };
  QList<ButtonAction> buttonActionTable();
  // Makes the table's pairings, in its order (the construction step does it once); the rows of
  // a dialog built on first use are paired when it is built.
  void pairButtonActions();
  // The table; with builtOnly, the dialogs not built yet are left unbuilt (their rows have no
  // host).
  QList<ButtonAction> buttonActionRows(bool builtOnly);
  void pairButtonAction(const ButtonAction& row);
  // Gives the vertical navigator's two link switches their states and starts them linked.
  void setupLinkSwitches();

public Q_SLOTS:
  // Format slots of the EEG view: the view reads the actions while it paints.
  void OnFormatBackground(bool);
  void OnFormatFrame(bool);
  void OnFormatBaselineArea(bool);
  void OnFormatTrigger(bool);
  void OnFormatCursor(bool);
  void OnFormatXTick(bool);
  void OnFormatYTick(bool);
  void OnFormatXTickLabel(bool);
  void OnFormatYTickLabel(bool);
  void OnFormatDataSetNames(bool);
  void OnFormat2dIntervals(bool);
  void OnFormat3dIntervals(bool);
  void OnFormat2dChannelGroups(bool);
  void OnFormatCursorLabels(bool);
  void OnFormatGrid(bool);
  void OnFormatSensorNames(bool);
  void OnFormat2dGroupAxes(bool);
  void OnFormatNTrials(bool);
  void OnFormatTrialSelector(bool);
  void OnFormatData(bool);
  void OnFormatClipData(bool);
  void OnFormatGlobalPower(bool);
  void OnFormatLegend(bool);
  void OnFormatStep(bool);
  void OnFormatActionAxesArrTiled();
  // 3D viewer format slots.
  void OnFormat3dChannelGroups(bool checked);
  void OnFormat3dChannelGroupsHideRemaining(bool);
  void OnFormat3dFiducials(bool);
  void OnFormatDataSetNames3d(bool);
  void OnFormat3dAxes(bool);
  void OnFormat3dGrid(bool);
  void OnFormatHeadShape(bool);
  void OnFormatMEGSensors(bool);
  void OnShowColorBarCheckStateChanged();
  void OnShowLatencyStateChanged();
  void OnFormatCoverNonGroupAreas(bool);
  void OnFormatCoverBySensorDistance(bool enable);
  // Camera presets of the 3D viewer.
  void OnFrontView();
  void OnBackView();
  void OnLeftView();
  void OnRightView();
  void OnTopView();
  void OnBottomView();
  void OnProjectedView(bool bChecked);
  // Selection types 0 to 4 of the 3D view.
  void OnSelectionTypeRubberband();
  void OnSelectionTypeHorizontal();
  void OnSelectionTypeHand();
  void OnSelectionTypeArrow();
  void OnSelectionTypeText();
  // Graph types 0 to 5 of the 3D viewer's map pictures.
  void OnGraphTypeSingle();
  void OnGraphTypeSingleInfo();
  void OnGraphTypeAllSurf();
  void OnGraphTypeAllSurfInfo();
  void OnGraphTypeColumnsAndRows();
  void OnGraphTypeColumnsAndRowsInfo();
  // The print and snapshot buttons repeat the last choice.
  void OnPrintCurves();
  void OnPrintZoomedCurve();
  void OnPrint3d();
  void OnPrint3dView();
  void OnSnapShotZoomedCurve();
  void OnSnapshot3dview();
  void OnSnapShot3d();
  // Undo and redo of the graphics view's edits; the enable slots with the stacks' index.
  void OnUndo();
  void OnRedo();
  void OnRawTools_ReduceAndDecimate();
  void OnImportSessionsFiles();
  void OnERPERFAverages();
  void OnERPERFDifferences();
  // Saves what the EEG view shows: a raster image, an SVG file or an EMF on the clipboard.
  void OnSnapShotCurves();
  // Mapper mode: computes the map and disables the controls that would change it.
  void toolActivateMapper();
  void toolDeactivateMapper();
  void OnSaveHeadModel();
  void OnLoadHeadModel();
  // Removes the combo box's data set from the average view; asks where to save a data set.
  void OnClearDataSet();
  void OnSaveDataSet();

public:
  void loadDefaultHeadModel();
  // The vector-graphics editor's and the clipboard layer's steps of the metafile export.
  void exportMetafileToClipboard();

private:
  // Repaints without a device (the screen).
  void repaintEegView();
  void repaintGlViewer();
  void handOutBackReferences();
  void showSnapshotError();
  // --- end of dialogs, back-references, view and format slots, snapshots, mapper, data sets --

  // --- Connection table
  // ---------------------------------------------------------------------------
public:
  // What the wiring step made of each row of connectionTable(), in the same order; the
  // connection stays invalid for the rows that the sender's owner connects.
  struct WiredConnection {
    const QObject* sender;
    const QObject* receiver;
    QMetaObject::Connection connection;
  };
  // The rows of a dialog built on first use are made when it is built; a row whose sender lives
  // from the start reaches such a dialog through the window meanwhile. Reading the record answers
  // for every row: the dialogs whose rows still wait are built first.
  class WiredConnections {
  public:
    qsizetype size() const {
      completeRows();
      return rows.size();
    }
    const WiredConnection& operator[](qsizetype row) const {
      completeRows();
      return rows[row];
    }
    QList<WiredConnection> rows;
    std::function<void()> completeRows = [] {};
  };
  WiredConnections wiredConnections;
  // --- end of connection table
  // --------------------------------------------------------------------

  // --- Time and camera toolbars
  // -------------------------------------------------------------------
public:
  QPointer<QToolButton> timeUnitToolButton;
  QPointer<QLabel> minTimeLabel;
  QPointer<QDoubleSpinBox> minTimeSpin;
  QPointer<QLabel> maxTimeLabel;
  QPointer<QDoubleSpinBox> maxTimeSpin;
  QPointer<QLabel> windowSizeLabel;
  QPointer<QDoubleSpinBox> windowSizeSpin;
  QList<QPointer<QLabel>> timeToolBarSpacers; // empty labels that make the gaps
  QPointer<QLabel> cameraThetaLabel;
  QPointer<QDoubleSpinBox> cameraThetaSpin;
  QPointer<QLabel> cameraPhiLabel;
  QPointer<QDoubleSpinBox> cameraPhiSpin;
  QPointer<QLabel> cameraZoomLabel;
  QPointer<QDoubleSpinBox> cameraZoomSpin;
  // The scalp-mapping maths report each coefficient or mesh file they read; nothing is shown.
  void logLoadingMessage(const QString& text, const QString& path);
public Q_SLOTS:
  // The time axis's unit, limits, window size and whole recording: passed on to the view that
  // shows the current GUI mode's time axis (the graphics view, or the EEG view, which ignores
  // them); nothing in the other modes.
  void OnTimeFormatDaytime();
  void OnSeconds();
  void OnMinutes();
  void OnHours();
  void OnMinTimeEdited();
  void OnMaxTimeEdited();
  void OnWindowSizeEdit();
  void OnTotalInterval();
  void ZoomIn();
  void ZoomOut();
  // The 3D viewer's map series per data set (graph type 6) or with information texts (7).
  void OnGraphTypeDataSets();
  void OnGraphTypeDataSetsInfo();
  void OnShowSensors(bool);
  void OpenRaw();
  void SaveRaw();

public:
  // The receiver of the time-axis slots, the view in front in every layout: 1 graphics view,
  // 2 EEG view, 0 none.
  int timeAxisView() const;
  // The time tool bar's boxes show and drive the view in front; where it is the EEG view over
  // data it does not move by them, they are off and their tip says why.
  void followFrontViewWithTimeToolBar();

private:
  template <class Slot, class EegSlot> void dispatchTimeAxis(Slot graphicsSlot, EegSlot eegSlot);
  // --- end of time and camera toolbars
  // ------------------------------------------------------------

  // --- Slots wired by the connection table, bodies elsewhere or empty ---------------------------
public Q_SLOTS:
  void OnValueExport();
  void OnDeleteDataAndSegments();
  void OnTimingEditor();
  void OnClearHelpBrowserCache();
  void FileNew();
  void FileOpen();
  void FileImport();
  void FileSave();
  void FileSaveAs();
  void OpenVorna();
  void SaveVorna();
  void SaveVornaAs();
  void OnSelectStudyFolder();
  void OnSelectHistoryStudyFolder(const QString& str);
  void OnStudyFolderEditTextChanged(const QString& str);
  void OnStudyFolderCurrentIndexChanged(int i);
  void OnEditDefautlVcfg();
  void OnConfigureStudy();
  void OnNewStudy();
  void OnShowStudyLog();
  void OnResetStudyDefinition();
  void OnUpdateStudyDefinition();
  void OnAddToChannelLabels();
  void OnAddToOptionalChannelLabels();
  void OnRemoveFromChannelLabels();
  void OnRemoveFromOptionalChannelLabels();
  // Makes the sending action's data (a label) the reference sensor of the entry its text names,
  // or removes it as that entry's reference sensor.
  void OnAddAsReferenceTo();
  void OnRemoveAsReferenceFrom();
  // --- Study folder and study definition ---------------------------------------------------
  // Checks the study definition file (empty: the study folder's "qvornadef.ini") strictly and,
  // when it is complete, loads it into the document. resetFieldIfError writes the default of the
  // first missing field and checks once more; showDialogOnError offers to update, reset or edit
  // the file. True only when the file passed the check; always false after the dialog.
  bool ReadDef(const QString& vornaDefFile = QString(), bool resetFieldIfError = false,
               bool showDialogOnError = true);

public:
  // Makes folder the study folder without a folder dialog (a stored workspace); asks before it
  // creates a missing definition. True when the folder's definition was read.
  bool selectStudyFolder(const QString& folder);
  // True when folder holds a definition file afterwards. A missing file is created (silent) or
  // offered (a question with parent `parent`); a missing folder gets nothing written into it.
  bool offerToCreateDefinition(QWidget* parent, const QString& folder, bool silent);
  // The external text editor that "Edit" in the definition error dialog starts; owned here.
  QPointer<QProcess> textEditorProcess;

private:
  // The actions, pixmap and tool tip of a valid or invalid study folder.
  void showStudyFolderValidity(bool valid);
  // Selects folder in the study-folder box, appending it (the oldest dropped beyond eight).
  void addToStudyFolderHistory(const QString& folder);
  // Opens a definition file for editing at key: the built-in editor or the configured program;
  // its boxes are titled `road`.
  void editDefinitionFile(const QString& path, const QString& key, const QString& road);
  // The definition file the reset and update actions work on; empty when cancelled.
  QString chooseDefinitionFile();
  // The label slots' shared end: saves the definition; on failure restores `before` into the
  // list and warns. True when saved.
  bool saveChannelLabels(QStringList* list, const QStringList& before);
  // --- end of study folder and study definition -------------------------------------------

private:
  // The selection type of the 3D view (0 rubber band, 1 horizontal, 2 hand, 3 arrow, 4 text).
  void setViewSelectionType(int type);
  // --- end of slots wired by the connection table
  // -------------------------------------------------
};

// The program's settings record, or the one window was given where there is no application
// object (tests); null without both.
const ApplicationSettings* settingsRecordOf(const QVornaMain* window);

} // namespace QVornaMainWindow
