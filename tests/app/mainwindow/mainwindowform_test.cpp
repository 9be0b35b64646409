// The main window's generated form: its actions, menus, toolbars, docks and images as a user
// and the main window's name tables meet them right after setupUi.
#include "docks/qvornabatchmanager.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornadatabasesignallist.h"
#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornamapper.h"
#include "docks/qvornamegsensorconfigeditor.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "docks/qvornascorer.h"
#include "docks/qvornasensorconfigeditor.h"
#include "docks/qvornaundodock.h"
#include "mainwindow/actionkeys.h"
#include "mainwindow/mainwindowform.h"
#include "mainwindow/vornaresources.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDirIterator>
#include <QtCore/QSet>
#include <QtCore/QTranslator>
#include <QtGui/QImageReader>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QToolBar>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Test-only window: the form on a bare QMainWindow, as the real main window's constructor
// builds it first thing.
class FormWindow : public QMainWindow, public Ui::MainWindow {
public:
  // The same object is passed twice, once as the form whose members get filled and once as the
  // window they are built on. Because the class inherits the form publicly, tests can write
  // window->dockLog as well as search for "dockLog" by name. The images argument is left at its
  // default, with which the icons are loaded.
  FormWindow() { QVornaForms::setUp(*this, this); }
};

// Holds one form for the whole suite, built once because it brings 444 actions and 13 docks with
// it. The tests only read it, so they can run in any order. A test that must show a window, press
// keys or build under a translator makes a FormWindow of its own, and new tests have to keep to
// that or their changes leak into the others.
class MainWindowForm : public testing::Test {
protected:
  // The order matters. Qt allows no widget before the application object exists, and the resources
  // are set up before the form so that icons under ":/Resource/" can be found while it is being
  // built.
  static void SetUpTestSuite() {
    vornaTest::application();
    initVornaResources();
    window = new FormWindow;
  }
  // The window has no parent, so it is deleted by hand; its actions, menus, toolbars and docks go
  // with it as its children. The pointer is reset so that nothing can use the old address
  // afterwards.
  static void TearDownTestSuite() {
    delete window;
    window = nullptr;
  }

  // Looks among the window's direct children, so an action of the same name inside a dock's
  // contents is not picked up by mistake. The result is null when no direct child carries the
  // name.
  static QAction* action(const char* name) {
    return window->findChild<QAction*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
  }
  // The window's own actions: those of the form, all created with the window as parent.
  static QList<QAction*> actions() {
    return window->findChildren<QAction*>(Qt::FindDirectChildrenOnly);
  }
  // Collects the object names of the actions that pick accepts. pick is a plain function pointer,
  // so the lambdas given to it cannot capture anything. The result is a set: it is sorted, which
  // makes comparisons independent of creation order, and two actions with the same name would melt
  // into one entry, so a check for duplicates needs the list's size as well.
  static std::set<std::string> namesWhere(bool (*pick)(const QAction*)) {
    std::set<std::string> out;
    for (const QAction* a : actions())
      if (pick(a))
        out.insert(a->objectName().toStdString());
    return out;
  }

  // Shared by all tests of the suite, hence static: googletest makes a new fixture object for each
  // test, but this pointer outlives them, from SetUpTestSuite to TearDownTestSuite.
  static FormWindow* window;
};

// Null until SetUpTestSuite runs. The window cannot be built here, since statics are initialised
// before main and so before the application object exists.
FormWindow* MainWindowForm::window = nullptr;

// One entry per menu or toolbar entry: an action's object name, "-" for a separator, or a
// submenu's object name.
std::vector<std::string> entriesOf(const QWidget* widget) {
  // Works for the menu bar, menus and toolbars alike, since each of them is a QWidget that keeps
  // its entries as a list of actions in display order.
  std::vector<std::string> out;
  for (const QAction* a : widget->actions()) {
    // The separator test comes first, because a separator is an action too and would otherwise be
    // entered under its own object name. A submenu is represented by an action that belongs to the
    // menu, so the name is taken from the menu: the entry for the recent files in the File menu
    // comes out as "menuRecentFiles".
    if (a->isSeparator())
      out.push_back("-");
    else if (a->menu())
      out.push_back(a->menu()->objectName().toStdString());
    else
      out.push_back(a->objectName().toStdString());
  }
  return out;
}

// Turns an icon back into the picture it was made from.
QImage imageOf(const QIcon& icon) {
  // Asking for a size the icon itself offers avoids scaling, so the result can be compared pixel
  // by pixel with the file. An icon without any size gives a null image instead of reading the
  // first element of an empty list.
  const QList<QSize> sizes = icon.availableSizes();
  return sizes.isEmpty() ? QImage() : icon.pixmap(sizes.first()).toImage();
}

// Loads a resource file in a fixed pixel format. QImage's comparison treats images of different
// formats as different, so the picture taken from an icon has to be converted to this same format
// before the two are compared. A file that cannot be read stays a null image through the
// conversion, and the caller checks for that.
QImage resourceImage(const QString& file) {
  return QImage(QStringLiteral(":/Resource/") + file)
      .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// One row of the table of actions. The title appears in failure messages and is also how
// CheckableFamilies finds a family, by the beginning of the title; renaming one there needs the
// same change in that test.
struct Family {
  const char* title;
  std::vector<const char*> names;
};

// The analysis type actions, in the order the form creates them and the analysis menu lists them.
const std::vector<const char*> kAnalysisTypes = {
    "actionAnalysisTypeECG",
    "actionAnalysisTypeEDA",
    "actionAnalysisTypeStartle",
    "actionAnalysisTypeEMG",
    "actionAnalysisTypeMARKER",
    "actionAnalysisTypeERPERF",
    "actionAnalysisTypeICG",
    "actionAnalysisTypeRESP",
    "actionAnalysisTypeRESPCALIB",
    "actionAnalysisTypePULSE",
    "actionAnalysisTypeBP",
    "actionAnalysisTypeCO2",
    "actionAnalysisTypeACCEL",
    "actionAnalysisTypeSPECTRAL",
    "actionAnalysisTypeCROSSSPECTRAL",
    "actionAnalysisTypeWAVELET",
    "actionAnalysisTypeVIEWRAW",
    "actionAnalysisTypeVIEWEPOCH",
    "actionAnalysisTypeVIEWAVERAGE",
    "actionAnalysisTypeVIEWSQL",
    "actionAnalysisTypeVIEWWAVELET",
};

// Takes the first list by value, so appending changes a copy and leaves kAnalysisTypes at its 21
// entries, which the analysis menu's expected order relies on. The family built with it holds 42
// names: the 21 types, then their 21 drop-down twins. kAnalysisTypes has to stand above kFamilies,
// since globals of one source file are initialised from top to bottom.
std::vector<const char*> joined(std::vector<const char*> a, const std::vector<const char*>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Every action of the form, by family, in the order the form creates them.
const std::vector<Family> kFamilies = {
    {"Files and workspaces",
     {"actionNew",           "actionOpen",           "actionSave",
      "actionSaveAs",        "actionImport",         "actionExit",
      "actionQuit",          "actionNewVorna",       "actionOpenVorna",
      "actionSaveVorna",     "actionSaveVornaAs",    "actionBrowseStudyFolder",
      "actionOpenDataFile",  "actionResumeAnalysis", "actionSaveData",
      "actionSaveDataSet",   "actionExport_Dataset", "actionExplore",
      "actionExploreFolder", "actionRecent_files",   "actionDf1",
      "actionScf1",          "actionSgf1",           "actionBf1",
      "actionIf1",           "actionPpf1",           "actionSdf1"}},
    {"Editing and view history",
     {"actionUndo", "actionRedo", "actionZoomIn", "actionZoomOut", "actionZoomInOnSelection",
      "actionCopy", "actionPaste", "actionCut"}},
    {"Statistics and tools",
     {"actionValueExport",
      "actionERPERFDifferences",
      "actionERPERFAverages",
      "actionSourceLocalization",
      "actionRunANOVA",
      "actionRunANOVAWithPermutations",
      "actionTTest",
      "actionTTestWithPermutations",
      "actionClusterLevelAnalysis",
      "actionBatchPlot2d",
      "actionBatchPlot3d",
      "actionImportSessionsFiles",
      "actionDeleteDataAndSegments",
      "actionTimingEditor",
      "actionExtractTrials",
      "actionBatchPlot",
      "actionReduce_Decimate",
      "actionANOVA_LME",
      "actionRerunANOVA",
      "actionANOVAPostHocs",
      "actionANOVAGraphs",
      "actionChangeDesign",
      "actionPermutations",
      "actionOpenRSession",
      "actionCopyRCode",
      "actionSummaryPlot"}},
    {"Desktop layouts",
     {"actionDesktopLayoutECG",
      "actionDesktopLayoutEDA",
      "actionDesktopLayoutStartle",
      "actionDesktopLayoutEMG",
      "actionDesktopLayoutMARKER",
      "actionDesktopLayoutERPERF",
      "actionDesktopLayoutERPERF_Preprocessing",
      "actionDesktopLayoutERPERF_EditAEM",
      "actionDesktopLayoutICG",
      "actionDesktopLayoutRESP",
      "actionDesktopLayoutRESPCALIB",
      "actionDesktopLayoutPULSE",
      "actionDesktopLayoutBP",
      "actionDesktopLayoutCO2",
      "actionDesktopLayoutACCEL",
      "actionDesktopLayoutSPECTRAL",
      "actionDesktopLayoutCROSSSPECTRAL",
      "actionDesktopLayoutWAVELET",
      "actionDesktopLayoutVIEWRAW",
      "actionDesktopLayoutVIEWEPOCH",
      "actionDesktopLayoutVIEWAVERAGE",
      "actionDesktopLayoutVIEWAVERAGE_ANOVA",
      "actionDesktopLayoutVIEWAVERAGE_SensorGrouping",
      "actionDesktopLayoutVIEWAVERAGE_Visualization",
      "actionDesktopLayoutVIEWSQL",
      "actionDesktopLayoutVIEWWAVELET"}},
    {"Window toggles",
     {"actionWindowsCentralWidget",
      "actionWindowsNavigator",
      "actionWindowsMapper",
      "actionWindowsSensorConfiguration",
      "actionWindowsMEGSensorConfiguration",
      "actionWindowsPreprocessing",
      "actionWindowsIntervals",
      "actionWindowsSensorGroups",
      "actionWindowsLog",
      "actionWindowsBatch",
      "actionWindowPlotMenu",
      "actionWindowsProperties",
      "actionWindowsDatabaseSignalList",
      "actionWindowsScoring",
      "actionTextEditor",
      "actionShowStatsDialog",
      "actionWindowsOptionBrowser",
      "actionWindowsFactorialDesign",
      "actionWindowsChannelZoom",
      "actionWindowsEditAEM",
      "actionWindowsExporter",
      "actionShowCentralWidget"}},
    {"Toolbar toggles",
     {"actionToolbarsFile", "actionToolbarsFormat2d", "actionToolbarsFormat2dExtended",
      "actionToolbarsFormat3dExtended", "actionToolbarsScalpMethod", "actionToolbars3dGraphType",
      "actionToolbarsZoom", "actionToolbarsSelection", "actionToolbarsAxesArrangement",
      "actionToolbarsStatusBar", "actionToolbarsCamera", "actionToolbarsTime",
      "actionToolbarsFormat3d", "actionToolbarsView"}},
    {"Analysis types", joined(kAnalysisTypes, {"actionAnalysisTypeECGDropDown",
                                               "actionAnalysisTypeEDADropDown",
                                               "actionAnalysisTypeStartleDropDown",
                                               "actionAnalysisTypeEMGDropDown",
                                               "actionAnalysisTypeMARKERDropDown",
                                               "actionAnalysisTypeERPERFDropDown",
                                               "actionAnalysisTypeICGDropDown",
                                               "actionAnalysisTypeRESPDropDown",
                                               "actionAnalysisTypeRESPCALIBDropDown",
                                               "actionAnalysisTypePULSEDropDown",
                                               "actionAnalysisTypeBPDropDown",
                                               "actionAnalysisTypeCO2DropDown",
                                               "actionAnalysisTypeACCELDropDown",
                                               "actionAnalysisTypeSPECTRALDropDown",
                                               "actionAnalysisTypeCROSSSPECTRALDropDown",
                                               "actionAnalysisTypeWAVELETDropDown",
                                               "actionAnalysisTypeVIEWRAWDropDown",
                                               "actionAnalysisTypeVIEWEPOCHDropDown",
                                               "actionAnalysisTypeVIEWAVERAGEDropDown",
                                               "actionAnalysisTypeVIEWSQLDropDown",
                                               "actionAnalysisTypeVIEWWAVELETDropDown"})},
    {"Data formats",
     {"actiOnDataFormatEGI", "actiOnDataFormatACQ", "actiOnDataFormatVIV", "actiOnDataFormatBDF",
      "actiOnDataFormatCNT", "actiOnDataFormatDRIMS", "actiOnDataFormatTXT", "actiOnDataFormatVPD",
      "actionDataformatGTEC", "actiOnDataFormatEGIDropDown", "actiOnDataFormatACQDropDown",
      "actiOnDataFormatVIVDropDown", "actiOnDataFormatBDFDropDown", "actiOnDataFormatCNTDropDown",
      "actiOnDataFormatDRIMSDropDown", "actiOnDataFormatTXTDropDown", "actiOnDataFormatVPDDropDown",
      "actionDataFormatGTECDropDown"}},
    {"Legacy sub-format actions",
     {"actiOnDataFormatWaveletAmplitude", "actiOnDataFormatWaveletPhaselock",
      "actiOnDataFormatEGISRaw", "actiOnDataFormatEGISAverage", "actiOnDataFormatEGISGrandAverage",
      "actiOnDataFormatEGISSession", "actiOnDataFormatEGISTaw", "actiOnDataFormatDRIMSAverage",
      "actiOnDataFormatDRIMSApprox", "actiOnDataFormatAscii", "actiOnDataFormatAsciiHeader",
      "actiOnDataFormatFloat32", "actiOnDataFormatFloat32Header", "actiOnDataFormatAsciiBesa",
      "actiOnDataFormatMEGBTIAscii", "actiOnDataFormatMEGBTIMSI",
      "actiOnDataFormatNeuroscanContinuous", "actiOnDataFormatBiosemi",
      "actiOnDataFormatBiosemiTrans"}},
    {"Study, settings and help",
     {"actionUpdateDef", "actionResetDef", "actionShowStudyLog", "actionNewStudy",
      "actionConfigureStudy", "actionPreferences", "actionToolsOptions", "actionEditDefautlVcfg",
      "actionClearHelpBrowserCache", "actionHelp", "actionWebHelp", "actionVORNAWebsite",
      "actionAbout"}},
    {"2D display format",
     {"actionShowData",
      "actionLegend",
      "actionGlobalPower",
      "actionFrame",
      "actionBackground",
      "actionGrid",
      "actionBaselineArea",
      "actionXTick",
      "actionYTick",
      "actionXTickLabel",
      "actionYTickLabel",
      "actionTriggerpoint",
      "actionCursor",
      "actionSensorNames",
      "actionDataSetNames",
      "actionCursorLabel",
      "actionStep",
      "action2dChannelGroups",
      "action2dIntervals",
      "actionClipData",
      "actionGroupAxes",
      "actionShowNTrials",
      "actionShowTrialSelector"}},
    {"3D display format and colouring",
     {"actionShowSensors",
      "actionShowMEGSensors",
      "actionLatency",
      "actionColorBar",
      "actionDataSetNames3d",
      "action3dIntervals",
      "action3dChannelGroups",
      "action3dChannelGroupsHideRemaining",
      "actionShowFiducials",
      "actionShowAxes",
      "actionShow3dGrid",
      "actionShowHeadShape",
      "actionCoverBySensorDistance",
      "actionCoverNonGroupSensors",
      "actionNColor",
      "actionColorByAmp",
      "actionFlipColorMap",
      "actionPColor",
      "actionTColor",
      "actionFColor"}},
    {"3D views, scalp methods, graph types and mapper",
     {"actionFrontView",
      "actionBackView",
      "actionLeftView",
      "actionRightView",
      "actionTopView",
      "actionBottomView",
      "actionPlanarView",
      "actionScalppotential",
      "actionLaplacian",
      "actionMN8cm",
      "actionMN6cm",
      "actionMN4cm",
      "actionMN2cm",
      "actionPerrin",
      "action2d3d",
      "actionGraphTypeSingle",
      "actionGraphTypeSingleInfo",
      "actionGraphTypeAllSurf",
      "actionGraphTypeAllSurfInfo",
      "actionGraphTypeColumnsAndRows",
      "actionGraphTypeColumnsAndRowsInfo",
      "actionActivateMapper",
      "actionDeactivateMapper",
      "actionPrint3d",
      "actionSnapshot3d",
      "actionSnapshot3dview",
      "actionPrint3dView"}},
    {"3D rendering, head models, data types and sensor formats",
     {"actionColormapJet",
      "actionColormapGalaxy",
      "actionColormapSahara",
      "actionColormapHot",
      "actionColormapCool",
      "actionColormapBone",
      "actionColormapGray",
      "actionColormapSignificance",
      "actionAreasWithContour",
      "actionSmoothTransitions",
      "actionAreasWithoutContour",
      "actionColouredWireframe",
      "actionWireframe",
      "actionHeadModelStandard",
      "actionHeadModelBrain",
      "actionHeadModelBrainSmoothed",
      "actionHeadModelHeadWithNeck",
      "actionBrainWithCerebellum",
      "actionHeadModelBrainWithCBSmoothed",
      "actionLoadHeadModel",
      "actionSaveHeadModel",
      "actionData_type",
      "actionDatatypeScalp",
      "actionDatatypeField",
      "actionDatatypeMN2",
      "actionDataTypeLaplacian",
      "actionDataTypeStatsP",
      "actionDatatypeStatsF",
      "actionSensorformatIndividual",
      "actionSensorformatDefault",
      "actionMethodEEG",
      "actionMethodMEG",
      "actionMethodMRI"}},
    {"Selection, axes arrangement and time",
     {"actionSelectionRubberband", "actionSelectionHorizontal", "actionSelectionHand",
      "actionSelectionArrow", "actionSelectionText", "actionSelectionSpecial",
      "actionAxesArrProjected", "actionAxesArrTiled", "actionAxesArrVertical",
      "actionTotalInterval", "actionSecs", "actionMins", "actionHours", "actionTimeFormatDaytime"}},
    {"Curve colours, line styles and widths",
     {"actionColorBlue",   "actionColorRed",    "actionColorGreen",   "actionColorBlack",
      "actionColorYellow", "actionColorOrange", "actionColorMagenta", "actionColorCyan",
      "actionBlueNoText",  "actionSolid",       "actionDashed",       "actionDotted",
      "actionDashDot",     "actionDashDotDot",  "actionWidth1",       "actionWidth2",
      "actionWidth3",      "actionWidth4",      "actionWidth5",       "actionWidth6",
      "actionWidth7"}},
    {"Sensor configuration, sensor-group and interval files",
     {"actionOpenSensorSet",
      "actionSaveSensorSet",
      "actionSaveSensorSetAs",
      "actionSaveSensorSetText",
      "actionSaveSensorSetHtml",
      "actionClearSensorSet",
      "actionSetSensorSet",
      "actionOpenSensorSet_2",
      "actionExportSensorSet",
      "actionSetSphericalDistance",
      "actionApplyToSensorConfiguration",
      "actionOpenGroupFile",
      "actionSaveGroupFile",
      "actionSaveGroupFileAs",
      "actionClearGroupFile",
      "actionSetSensorGroups",
      "actionAutoGroups",
      "actionMirrorSensorGroup",
      "actionGetSignificant",
      "actionAutoGetSensorGroups",
      "actionOpenIntervalFile",
      "actionSaveIntervalFile",
      "actionClearIntervalFile",
      "actionSetIntervalFile",
      "actionAutoIntervals",
      "actionAutoGetIntervals"}},
    {"Batch, preprocessing, factorial design and calculation",
     {"actionOpenBatchFile",
      "actionSaveBatchFile",
      "actionSaveBatchFileAs",
      "actionCreateBatchFile",
      "actionShowBatchFile",
      "actionClearBatchFile",
      "actionBrowseBatchFile",
      "actionSetBatchFile",
      "actionRunBatchProcessing",
      "actionRunPreProcessing",
      "actionPausePreProcessing",
      "actionStopPreProcessing",
      "actionClearPreProcessing",
      "actionOpenPreProcessing",
      "actionSavePreProcessing",
      "actionSetPreProcessing",
      "actionSetFactorialDesign",
      "actionOpenFactorialDesign",
      "actionOpenRecentFactorialDesign",
      "actionSaveFactorialDesign",
      "actionSaveFactorialDesignAs",
      "actionClearFactorialDesign",
      "actionClearCalculation",
      "actionOpenCalculation",
      "actionOpenRecentCalculation",
      "actionSaveCalculation",
      "actionSaveCalculationAs",
      "actionRunCalculation",
      "actionSetCalculation"}},
    {"Channel labels, references, orders and sets",
     {"actionAddToChannelLabels", "actionRemoveFromChannelLabels",
      "actionAddToOptionalChannelLabels", "actionRemoveFromOptionalChannelLabels",
      "actionAddAsReferenceTo", "actionRemoveAsReferenceFrom", "actionGroupedOrder",
      "actionAlphabeticOrder", "actionClearSet", "actionSetForAll", "actionSetForOne"}},
    {"Signal editing, trials and curve output",
     {"actionInsert",
      "actionDelete",
      "actionExclude",
      "actionConnect",
      "actionInsertAt50",
      "actionInsertAt3366",
      "actionInsertBox",
      "actionDeleteBox",
      "actionEventsSpecial",
      "actionSpline",
      "actionSmooth",
      "actionAcceptSpline",
      "actionRejectSpline",
      "actionSetMissingEvent",
      "actionSetActiveEvent",
      "actionContinueToTheRight",
      "actionContinueToTheLeft",
      "actionShowAEM",
      "actionShowTrials",
      "actionRejectTrial",
      "actionAcceptTrial",
      "actionPrintCurves",
      "actionSnapshotCurves",
      "actionPrintZoomedCurve",
      "actionSnapshotZoomedCurve"}},
};

// Compares the table with the form in both directions: a name in the table that the form lacks
// fails, and so does an action of the form that the table lacks. Adding an action therefore means
// adding its name to a family and raising the count here, and the totals in CheckableFamilies and
// EveryImageLoads may have to follow.
TEST_F(MainWindowForm, HasEveryActionMenuToolbarAndDockOnce) {
  std::set<std::string> expected;
  for (const Family& f : kFamilies)
    for (const char* n : f.names) {
      // insert reports false in second when the name was already there, which names the entry that
      // stands in two families or twice in one.
      EXPECT_TRUE(expected.insert(n).second) << n << " listed twice";
      EXPECT_NE(action(n), nullptr) << f.title << ": " << n;
    }
  // The number of distinct names. A name listed twice in the table leaves this short.
  EXPECT_EQ(expected.size(), 444u);
  // Counts the objects rather than their names. If the form made two actions with the same object
  // name, the set compared next would still match, and this line is what fails.
  EXPECT_EQ(actions().size(), 444);
  EXPECT_EQ(namesWhere([](const QAction*) { return true; }), expected);

  // The form's 24 and the channel grouper's colour-map menu.
  EXPECT_EQ(window->findChildren<QMenu*>().size(), 25);
  // Toolbars and docks are counted among the direct children, so one nested inside a dock's
  // contents would not be included. The menus above are searched at any depth instead, since
  // submenus are children of other menus. The 11 and 13 match the rows of the toolbar and dock
  // tables further down.
  EXPECT_EQ(window->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly).size(), 11);
  EXPECT_EQ(window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly).size(), 13);
  // The members are the objects the window holds under those names.
  EXPECT_EQ(window->actionSaveDataSet, action("actionSaveDataSet"));
  // The spelling "actiOn" is part of the object name and of the member name. Searches by name
  // compare exactly, so it must be kept as it stands wherever these actions are looked up.
  EXPECT_EQ(window->actiOnDataFormatEGI, action("actiOnDataFormatEGI"));
  // This search runs at any depth, since the menu is a child of menuCalculate and not of the
  // window.
  EXPECT_EQ(window->menuRaw_file_toolgs, window->findChild<QMenu*>("menuRaw_file_toolgs"));
  EXPECT_EQ(window->dockLog, window->findChild<QDockWidget*>("dockLog"));
}

// Reads sizes and geometry as the form sets them. That works because the shared window is not
// shown: showing it would let the layout and the screen change these numbers.
TEST_F(MainWindowForm, WindowCentralWidgetAndStatusBar) {
  EXPECT_EQ(window->objectName(), "MainWindow");
  EXPECT_EQ(window->windowTitle(), "VORNA (Qt version)");
  EXPECT_EQ(window->size(), QSize(1064, 696));
  EXPECT_EQ(window->minimumSize(), QSize(1, 1));
  // The policies are stored with the window by the form. Both values are checked because the
  // horizontal and the vertical one differ.
  EXPECT_EQ(window->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
  EXPECT_EQ(window->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
  EXPECT_EQ(window->iconSize(), QSize(32, 32));
  EXPECT_TRUE(window->isDockNestingEnabled());
  EXPECT_EQ(window->font().family(), "DejaVu Sans");
  EXPECT_EQ(window->font().pointSize(), 11);
  // The pixmap is tested rather than the icon, because an icon that was given a file without an
  // image need not be null itself. Only a pixmap that exists shows that the picture was loaded.
  EXPECT_FALSE(window->windowIcon().pixmap(32).isNull());

  // An assertion, since the lines below reach through the member and would mean little if the
  // window had a different central widget.
  ASSERT_EQ(window->centralWidget(), window->centralwidget);
  EXPECT_EQ(window->centralwidget->objectName(), "centralwidget");
  // The width limit is two below 16777215, the largest size Qt gives a widget, while the height
  // stands at that largest size. So the two numbers differ on purpose in this expectation, and
  // making them equal breaks the test.
  EXPECT_EQ(window->centralwidget->maximumSize(), QSize(16777213, 16777215));
  EXPECT_EQ(window->centralwidget->font().pointSize(), 13);
  // The form puts no layout on the central widget. Code that wants to place something in it has to
  // install one itself.
  EXPECT_EQ(window->centralwidget->layout(), nullptr);

  // statusBar() and menuBar() create an empty bar when the window has none, so a check for null
  // would prove nothing. Comparing with the form's own members shows that the form's bars are the
  // ones installed.
  EXPECT_EQ(window->statusBar(), window->QVornaStatusBar);
  EXPECT_EQ(window->QVornaStatusBar->objectName(), "QVornaStatusBar");
  EXPECT_EQ(window->QVornaStatusBar->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(window->menuBar(), window->menubar);
  // The rectangle given by the form, 1064 wide like the window itself. Once a window is shown its
  // layout places the menu bar and this height may change.
  EXPECT_EQ(window->menubar->geometry(), QRect(0, 0, 1064, 26));
}

// Each group is compared as a whole set, so the test fails both when an action loses its initial
// state and when another one gains it. A change of a starting state in the form has to be entered
// here.
TEST_F(MainWindowForm, CheckedDisabledAndHiddenActionsAreExactlyTheInitialOnes) {
  // The two view toggles of groups and the format toggles are listed beside the chosen member of
  // several either-or choices, for example actionScalppotential among the scalp methods and
  // actionMethodEEG among EEG, MEG and MRI.
  const std::set<std::string> checked = {"actionShowCentralWidget",
                                         "actiOnDataFormatDRIMSAverage",
                                         "actionShowData",
                                         "actionLegend",
                                         "actionGlobalPower",
                                         "actionBackground",
                                         "actionBaselineArea",
                                         "actionXTick",
                                         "actionYTick",
                                         "actionXTickLabel",
                                         "actionYTickLabel",
                                         "actionTriggerpoint",
                                         "actionSensorNames",
                                         "actionDataSetNames",
                                         "action2dChannelGroups",
                                         "actionShowSensors",
                                         "actionLatency",
                                         "actionColorBar",
                                         "actionDataSetNames3d",
                                         "action3dIntervals",
                                         "action3dChannelGroups",
                                         "actionNColor",
                                         "actionScalppotential",
                                         "actionDeactivateMapper",
                                         "actionDatatypeScalp",
                                         "actionSensorformatDefault",
                                         "actionMethodEEG",
                                         "actionSelectionRubberband",
                                         "actionAxesArrProjected",
                                         "actionGroupedOrder",
                                         "actionSetForOne"};
  EXPECT_EQ(namesWhere([](const QAction* a) { return a->isChecked(); }), checked);
  // The state can only be switched by the user if the action is checkable, so this is asked for
  // separately from the state itself.
  for (const std::string& n : checked)
    EXPECT_TRUE(action(n.c_str())->isCheckable()) << n;

  // actionAxesArrProjected stands in this set as well as in the checked one: the choice is already
  // made while its three actions are still disabled. Enabling them must not be taken as a reason
  // to check one.
  const std::set<std::string> disabled = {"actionResumeAnalysis",
                                          "actionZoomIn",
                                          "actionZoomOut",
                                          "actionZoomInOnSelection",
                                          "actionShowNTrials",
                                          "actionShowTrialSelector",
                                          "action3dChannelGroupsHideRemaining",
                                          "actionCoverBySensorDistance",
                                          "actionCoverNonGroupSensors",
                                          "actionGraphTypeSingle",
                                          "actionGraphTypeSingleInfo",
                                          "actionGraphTypeAllSurf",
                                          "actionGraphTypeAllSurfInfo",
                                          "actionGraphTypeColumnsAndRows",
                                          "actionGraphTypeColumnsAndRowsInfo",
                                          "actionAxesArrProjected",
                                          "actionAxesArrTiled",
                                          "actionAxesArrVertical",
                                          "actionAutoGetSensorGroups",
                                          "actionAutoGetIntervals"};
  // A hidden action counts as disabled in Qt; the placeholders are only hidden.
  EXPECT_EQ(namesWhere([](const QAction* a) { return a->isVisible() && !a->isEnabled(); }),
            disabled);

  // These seven are the placeholders of the seven recent-file submenus, one in each. An action's
  // visibility is its own property and does not depend on the window being on screen, so it can be
  // read here although nothing is shown.
  const std::set<std::string> hidden = {"actionDf1", "actionScf1", "actionSgf1", "actionBf1",
                                        "actionIf1", "actionPpf1", "actionSdf1"};
  EXPECT_EQ(namesWhere([](const QAction* a) { return !a->isVisible(); }), hidden);

  // On macOS Qt moves entries whose text looks like preferences, settings or an about box into the
  // application menu. NoRole switches that off, so these three stay in the menus where the form
  // puts them. The comparison also catches any other action given this role.
  const std::set<std::string> noRole = {"actionConfigureStudy", "actionPreferences", "actionAbout"};
  EXPECT_EQ(namesWhere([](const QAction* a) { return a->menuRole() == QAction::NoRole; }), noRole);
}

// Checks whether actions can be checked, first for whole families of the table, then by name for
// the format and analysis types, and finally by the total.
TEST_F(MainWindowForm, CheckableFamilies) {
  // Whole families that are all checkable, or none; twins are never checkable.
  const struct {
    // The beginning of a title in kFamilies, not the full text: "Legacy sub-format" finds the
    // family "Legacy sub-format actions".
    const char* title;
    bool checkable;
  } families[] = {{"Window toggles", true},
                  {"Toolbar toggles", true},
                  {"Legacy sub-format", true},
                  {"Desktop layouts", false},
                  {"Files and workspaces", false}};
  for (const auto& f : families) {
    // Guards against an empty pass. If a family were renamed, the loop would compare nothing at
    // all, and the check of this flag below makes that a failure.
    bool found = false;
    for (const Family& fam : kFamilies)
      if (std::string(fam.title).rfind(f.title, 0) == 0) {
        // The search goes on after a match, so every family whose title begins this way is
        // checked; with the present titles that is one for each row.
        found = true;
        for (const char* n : fam.names)
          EXPECT_EQ(action(n)->isCheckable(), f.checkable) << n;
      }
    EXPECT_TRUE(found) << f.title;
  }
  // The second half picks actions by their names and counts them, so that a name pattern that
  // stops matching shows up in the totals.
  int types = 0, twins = 0;
  for (const QAction* a : actions()) {
    const QString n = a->objectName();
    // The suffix has to be tested before the prefixes. A twin such as
    // "actionAnalysisTypeECGDropDown" also begins with "actionAnalysisType" and would otherwise be
    // counted as a type and expected to be checkable.
    if (n.endsWith("DropDown")) {
      ++twins;
      EXPECT_FALSE(a->isCheckable()) << n.toStdString();
      // An empty list means that the action was added to no menu, toolbar or other widget. The
      // form only creates the twins; placing them is left to whoever uses the form.
      EXPECT_TRUE(a->associatedObjects().isEmpty()) << n.toStdString() << " is placed somewhere";
    } else if (n.startsWith("actionAnalysisType") || n.startsWith("actiOnDataFormat") ||
               n == "actionDataformatGTEC") {
      // GTEC is named by itself in the condition above, because "actionDataformatGTEC" is spelled
      // unlike the other formats and matches neither prefix. The comparison is case-sensitive.
      ++types;
      EXPECT_TRUE(a->isCheckable()) << n.toStdString();
    }
  }
  // 21 analysis types and 9 data formats have one twin each.
  EXPECT_EQ(twins, 30);
  // 21 analysis types, 9 data formats and 19 legacy sub-formats, 49 in all. The sub-formats are
  // counted here because their names begin with "actiOnDataFormat" as well.
  EXPECT_EQ(types, 21 + 9 + 19);
  // Covers the families not looked at one by one. The 22 window toggles, 14 toolbar toggles and 49
  // types and formats make 85, so 115 of the 200 lie in the other families, such as the display
  // formats and the colour maps.
  EXPECT_EQ(namesWhere([](const QAction* a) { return a->isCheckable(); }).size(), 200u);
}

// "Save data set" keeps its Ctrl+E but stands in no menu or tool bar, where a shortcut would act:
// of the placed actions every shortcut is given once, and Ctrl+E is ANOVA with permutations'.
TEST_F(MainWindowForm, ShortcutsOfPlacedActionsAreUniqueAndCtrlERunsAnovaWithPermutations) {
  // Holds the shortcuts of all actions, placed or not, which is why Ctrl+E appears twice: for
  // actionSaveDataSet and for actionRunANOVAWithPermutations. An action missing here must have no
  // shortcut.
  const std::map<std::string, QString> expected = {{"actionImport", "Ctrl+I"},
                                                   {"actionExit", "Ctrl+Q"},
                                                   {"actionNewVorna", "Ctrl+N"},
                                                   {"actionOpenVorna", "Ctrl+O"},
                                                   {"actionSaveVorna", "Ctrl+S"},
                                                   {"actionSaveVornaAs", "Ctrl+Shift+S"},
                                                   {"actionSaveDataSet", "Ctrl+E"},
                                                   {"actionUndo", "Ctrl+Z"},
                                                   {"actionRedo", "Ctrl+Y"},
                                                   {"actionERPERFDifferences", "Ctrl+D"},
                                                   {"actionERPERFAverages", "Ctrl+A"},
                                                   {"actionRunANOVA", "Ctrl+R"},
                                                   {"actionRunANOVAWithPermutations", "Ctrl+E"},
                                                   {"actionTTest", "Ctrl+T"},
                                                   {"actionClusterLevelAnalysis", "Ctrl+W"},
                                                   {"actionHelp", "F1"}};
  std::map<std::string, QString> got;
  // Keys already met on a placed action. It is kept apart from the map, which is ordered by action
  // and so would not notice one key shared by two of them.
  QSet<QKeySequence> seen;
  for (const QAction* a : actions())
    for (const QKeySequence& k : a->shortcuts()) {
      // Recorded before the test for placement, so that the keys of unplaced actions are compared
      // too. The portable form spells the keys the same way on each platform and in each language.
      got[a->objectName().toStdString()] = k.toString(QKeySequence::PortableText);
      // Qt registers an action's shortcut through the widgets the action was added to. Without one
      // the key does nothing, so it cannot clash and is left out of the uniqueness check.
      if (a->associatedObjects().isEmpty())
        continue;
      EXPECT_FALSE(seen.contains(k)) << k.toString().toStdString() << " given twice";
      seen.insert(k);
    }
  // Fails for a missing, a changed and an additional shortcut alike.
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(action("actionSaveDataSet")->associatedObjects().isEmpty());

  // The Statistics menu shows the key beside the entry.
  QAction* permutations = action("actionRunANOVAWithPermutations");
  // The action may be attached to objects of several kinds, so the loop looks for one that is a
  // menu. Null after the loop means that no menu holds it.
  QMenu* menu = nullptr;
  for (QObject* o : permutations->associatedObjects())
    if (auto* m = qobject_cast<QMenu*>(o))
      menu = m;
  ASSERT_NE(menu, nullptr) << "in no menu";
  EXPECT_EQ(permutations->shortcut().toString(QKeySequence::PortableText),
            QStringLiteral("Ctrl+E"));

  // The key reaches it alone (on a window of its own: showing changes the docks' sizes).
  FormWindow shown;
  // Unlike the shared window, this one has to be on screen: a shortcut belonging to a window is
  // delivered only while that window is active, hence also the activation and the wait below.
  shown.show();
  shown.activateWindow();
  // Activation is granted by the window system and arrives later as an event. Sending the key at
  // once could find the window still inactive, and the test would fail for a reason that has
  // nothing to do with shortcuts.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&shown));
  // Both spies are connected before the key is sent, so the counts below cover exactly this one
  // key press.
  QSignalSpy ran(shown.actionRunANOVAWithPermutations, &QAction::triggered);
  QSignalSpy saved(shown.actionSaveDataSet, &QAction::triggered);
  // A disabled action ignores its key. Enabling it here keeps this step independent of the state
  // in which the form leaves it.
  shown.actionRunANOVAWithPermutations->setEnabled(true);
  QTest::keyClick(&shown, Qt::Key_E, Qt::ControlModifier);
  // Exactly one run. If both actions with Ctrl+E were placed in the window, Qt would take the key
  // as ambiguous and trigger neither, so this count would be 0.
  EXPECT_EQ(ran.count(), 1);
  EXPECT_EQ(saved.count(), 0);
}

// Compares the text, the tool tip and the picture of a selection of actions, including those where
// the form departs from Qt's defaults.
TEST_F(MainWindowForm, SpotChecksOfTextsTipsAndImages) {
  // icon: the resource file the action shows, "" for none, "." for the empty icon.
  const struct {
    // The object name, looked up among the window's direct children and also used as the trace in
    // failure messages.
    const char* name;
    const char* text;
    const char* toolTip; // nullptr: none set, so Qt shows the text without its mnemonic
    const char* icon;
    const char* iconText; // nullptr: Qt's default (the text without mnemonic)
  } rows[] = {
      {"actionNew", "&New", nullptr, "file1_32.xpm", nullptr},
      {"actionSaveAs", "Save as ...", nullptr, "AnalysisType_VIEWWAVE.small.png", nullptr},
      {"actionOpenVorna", "&Open VORNA workspace", "Open VIEWAVG workspace", "OpenVorna_60.xpm",
       nullptr},
      {"actionSaveData", "Save edited data", "Save edited data", "file4_32_blue.xpm", nullptr},
      {"actionExplore", "Explore study folder", "open file manager in study folder", "Folder.png",
       nullptr},
      {"actionExit", "&Exit", nullptr, "", nullptr},
      {"actionDeleteDataAndSegments", "&Delete data && segments", nullptr, "", nullptr},
      {"actionValueExport", "Sensor &groups / filters etc. ", nullptr, "", nullptr},
      {"actionDesktopLayoutWAVELET", "WAVELET", nullptr, "AnalysisType_WAVE.png", nullptr},
      {"actionWindowsLog", "&Log", "Log manager", "", nullptr},
      {"actionShowCentralWidget", "Show central window", "Show central window",
       "ShowMainWidget_60.xpm", nullptr},
      {"actionToolbarsFormat3dExtended", "F&ormat 3d extended toolbar", nullptr, "", nullptr},
      {"actionAnalysisTypeVIEWSQL", "VIEW S&QL", "VIEW SQL", "AnalysisType_VIEWSQL.png", nullptr},
      {"actionAnalysisTypeWAVELETDropDown", "WAVELET", "WAVELET", "AnalysisType_WAVE.png", nullptr},
      {"actionAnalysisTypeECGDropDown", "ECG", nullptr, "AnalysisType_ECG.png", nullptr},
      {"actiOnDataFormatVIV", "&Vivologic", nullptr, "DataForma_VIV.png", nullptr},
      {"actiOnDataFormatACQDropDown", "Biopac ACQ", nullptr, "DataFormat_ACQ.png", nullptr},
      {"actionDataFormatGTECDropDown", "gTEC hdf5", "gTEC hdf5", "DataFormat_GTEC.png", nullptr},
      {"actiOnDataFormatBiosemiTrans", "Biosemi Bdt", nullptr, "", nullptr},
      {"actionEditDefautlVcfg", "Edit DefaultVcfg.txt", "Edit DefaultVcfg.txt",
       "EditDefaultVcfg_60.png", nullptr},
      {"actionHelp", "&Help", nullptr, ".", nullptr},
      {"actionShowData", "Show data", "Show data", "format18_32.xpm", nullptr},
      {"action3dChannelGroupsHideRemaining", "Hide non-group sensors", nullptr,
       "SensorGroupsHideRemaining_60.xpm", "hide non-group sensors"},
      {"actionCoverNonGroupSensors", "Cover non-group areas", "cover non-group areas",
       "CoverNonGroupSensors.png", nullptr},
      {"actionGraphTypeAllSurfInfo", "Alles sides, all datasets", nullptr, "graphtype4_32.xpm",
       nullptr},
      {"actionColorBlue", "Blue", nullptr, ".", nullptr},
      {"actionColorRed", "Red", "Red", ".", "Red"},
      {"actionSelectionHand", "Hand selection ", "Hand selection ", "SelectionHand_60.png",
       nullptr},
      {"actionTotalInterval", "total interval", "show all data", "WindowSize.png", nullptr},
      {"actionWidth7", "Width 7", nullptr, "linewidth7_32.xpm", nullptr},
      {"actionGetSignificant", "Get significant sensors", "Get significant sensors",
       "ChannelGroupGetSignifican_60.xpm", nullptr},
      {"actionCreateBatchFile", "Search", "Create batch file", "CreateBatchFile.png", nullptr},
      {"actionRemoveFromOptionalChannelLabels", "Remove from optional channel labels ",
       "Remove from optional channel labels", "RemoveFromOptionalChannelLabels.png", nullptr},
      {"actionAcceptSpline", "accept spline", "accept spline", "QVornaSplash1.2.png", nullptr},
      {"actionRejectSpline", "cancel", "reject spline", "QVornaSplash1.2.png", nullptr},
      {"actionSnapshotZoomedCurve", "Snapshot zoomed curve", "Snapshot zoomed curve",
       "snapshotzoomedcurve_60.png", nullptr},
  };
  for (const auto& r : rows) {
    // Adds the action's name to each failure inside the loop, as the expectations themselves show
    // only the two differing values.
    SCOPED_TRACE(r.name);
    const QAction* a = action(r.name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(), QString::fromUtf8(r.text));
    // Rebuilds the tool tip Qt makes from the text when none is set. "Save as ..." loses its dots
    // here and its trailing blank further down, which leaves "Save as".
    QString plain = a->text();
    // Qt's default tool tip: the text without mnemonic marks, ellipsis and outer blanks.
    plain.remove(QLatin1String("..."));
    // A doubled "&" stands for a literal one and must survive while single ones go, so it is
    // parked as the character 1 in between. "&Delete data && segments" becomes "&Delete data \x01
    // segments", then loses its mnemonic mark, and ends as "Delete data & segments".
    plain.replace(QLatin1String("&&"), QLatin1String("\x01")).remove('&').replace('\x01', '&');
    plain = plain.trimmed();
    // Where a row names a tool tip, the form must set exactly that, even if it equals the text.
    // Without one the computed default has to come out, so a tool tip newly set in the form shows
    // up as a difference.
    EXPECT_EQ(a->toolTip(), r.toolTip ? QString::fromUtf8(r.toolTip) : plain);
    // Compared only in rows that give an icon text, for instance actionRed's neighbour rows leave
    // it out and are not checked for it.
    if (r.iconText) {
      EXPECT_EQ(a->iconText(), QString::fromUtf8(r.iconText));
    }
    // Three cases follow: no icon at all, an icon that exists but has no picture, and an icon that
    // must show a given file.
    const std::string icon = r.icon;
    if (icon.empty()) {
      EXPECT_TRUE(a->icon().isNull());
    } else if (icon == ".") {
      // Here the icon object need not be null, so asking the icon would not tell the two empty
      // cases apart from a loaded one; the pixmap has to be requested.
      EXPECT_TRUE(a->icon().pixmap(32).isNull());
    } else {
      // The expected picture is read from the resources at run time, so replacing an image file
      // needs no change here as long as its name stays.
      const QImage expected = resourceImage(QString::fromStdString(icon));
      // Two null images compare as equal. Stopping here keeps a misspelled file name in the table
      // from passing together with an icon that failed to load.
      ASSERT_FALSE(expected.isNull());
      EXPECT_EQ(imageOf(a->icon()).convertToFormat(QImage::Format_ARGB32_Premultiplied), expected);
    }
  }
  // A twin has to carry the picture of its original as well as its text; one pair is compared
  // here.
  const QAction* twin = action("actiOnDataFormatBDFDropDown");
  EXPECT_EQ(twin->text(), "Biosemi");
  EXPECT_EQ(imageOf(twin->icon()), imageOf(action("actiOnDataFormatBDF")->icon()));
}

// A format or analysis type has one name: the tool bar's drop-down says what the Settings menu
// says (without its mnemonic), so a user finds in one what the other names.
TEST_F(MainWindowForm, DropDownTwinsNameTheirFormatOrTypeAsTheSettingsMenuDoes) {
  // Counted so that the loop cannot pass without having compared anything.
  int twins = 0;
  // The table comes from the main window's own code and holds pointers to members of the form
  // rather than names. Applied to the shared window they give the actual actions, without a
  // search.
  for (const QVornaMainWindow::ActionKey& k : QVornaMainWindow::actionKeyTable()) {
    // Entries without a twin have nothing to compare and are passed over; they do not count
    // towards the total below.
    if (!k.twin)
      continue;
    ++twins;
    const QAction* menuEntry = window->*k.action;
    const QAction* dropDown = window->*k.twin;
    // A copy is changed, so the menu's text keeps its mnemonic. For example "VIEW S&QL" in the
    // menu has to read "VIEW SQL" in the drop-down.
    QString shown = menuEntry->text();
    shown.remove(QLatin1Char('&'));
    EXPECT_EQ(dropDown->text(), shown) << k.key;
  }
  // The same 30 twins that CheckableFamilies counts by name. A twin that exists in the form but
  // was not entered in the table makes the two tests disagree.
  EXPECT_EQ(twins, 21 + 9);
}

// The main window builds its form without the images it replaces at once; built so, the form
// loads none, and a form built after it loads them all again.
TEST(MainWindowFormImages, SkippedImagesLeaveTheIconsEmptyForThatFormOnly) {
  // This test does not use the fixture, so SetUpTestSuite may not have run before it. It therefore
  // sets up the application and the resources itself, again before the first widget.
  vornaTest::application();
  initVornaResources();
  // FormWindow cannot serve here, since its constructor builds the form at once with the default
  // for images. This type leaves the call, and so the choice, to the test.
  struct Bare : QMainWindow, Ui::MainWindow {};
  Bare skipped;
  // The forms are built in this order on purpose: the one without images first, then one with the
  // default. If the choice were kept in some shared state beyond the call, the second form would
  // come out without pictures.
  QVornaForms::setUp(skipped, &skipped, QVornaForms::FormImages::Skipped);
  Bare loaded;
  QVornaForms::setUp(loaded, &loaded);
  // Skipped means that the icon is not set at all, so it is null. For the loaded form the pixmap
  // is asked for, which also proves that the file could be read.
  EXPECT_TRUE(skipped.actiOnDataFormatBDF->icon().isNull());
  EXPECT_FALSE(loaded.actiOnDataFormatBDF->icon().pixmap(32).isNull());
  // Collects names instead of failing at the first one, so that a single run lists all actions
  // that still show a picture.
  QStringList withImage;
  // The form's own actions (the dock widgets' contents build forms of their own).
  for (const QAction* a : skipped.findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
    if (!a->icon().pixmap(32).isNull())
      withImage << a->objectName();
  EXPECT_TRUE(withImage.isEmpty()) << withImage.join(QLatin1Char(' ')).toStdString();
}

// Goes from the actions to their images first, and then through the image files themselves,
// whether or not an action uses them.
TEST_F(MainWindowForm, EveryImageLoads) {
  int withImage = 0;
  for (const QAction* a : actions()) {
    // Actions without any icon are legitimate and are left out here. Their number is still fixed,
    // through the total after the loop.
    if (a->icon().isNull())
      continue;
    // Tells an icon that was set but shows nothing from one with a picture. Both pass the null
    // test above.
    const bool empty = a->icon().pixmap(32).isNull();
    // Only the icons made of the file "." show no image.
    static const QSet<QString> blank = {"actionHelp",         "actionAbout",
                                        "action2d3d",         "actionSensorformatIndividual",
                                        "actionColorBlue",    "actionColorRed",
                                        "actionColorGreen",   "actionColorBlack",
                                        "actionColorYellow",  "actionColorOrange",
                                        "actionColorMagenta", "actionColorCyan",
                                        "actionBlueNoText"};
    // Works in both directions: an action outside the list whose picture does not load fails, and
    // so does a listed one that begins to show a picture.
    EXPECT_EQ(empty, blank.contains(a->objectName())) << a->objectName().toStdString();
    withImage += empty ? 0 : 1;
  }
  // Of the 444 actions 104 have no icon and 13 are the blank ones listed above, which leaves 327
  // with a picture. Giving an action its first icon lowers the 104 by one.
  EXPECT_EQ(withImage, 444 - 104 - 13);
  // These two menus have icons of their own. They are no actions of the window, so the loop above
  // does not reach them.
  EXPECT_FALSE(window->menuToolsMethod->icon().pixmap(16).isNull());
  EXPECT_FALSE(window->menuToolsDataformat->icon().pixmap(16).isNull());

  // Every image file of the resources is readable with some drawing on it (the about text is
  // the one other file).
  int files = 0;
  // Without a flag for subdirectories the iterator stays in this one folder of the resources.
  QDirIterator it(QStringLiteral(":/Resource"));
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith(QLatin1String(".html")))
      continue;
    // A reader is used instead of loading straight into an image, because it can say why a file
    // failed, and that text goes into the message below.
    QImageReader reader(path);
    const QImage image = reader.read();
    // Stops the test, since measuring a null image would only add misleading failures about its
    // width and colours.
    ASSERT_FALSE(image.isNull()) << path.toStdString() << ": "
                                 << reader.errorString().toStdString();
    EXPECT_GE(image.width(), 16) << path.toStdString();
    // Samples every second pixel in every second row, about a quarter of the picture, which is
    // enough to tell a drawing from an empty area. A 32 by 32 icon gives 16 times 16, so 256
    // samples.
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 2)
      for (int x = 0; x < image.width(); x += 2)
        colours.insert(image.pixel(x, y));
    // At least three different values are needed. A uniformly filled or fully transparent picture
    // has one and fails, although it could be read without an error.
    EXPECT_GT(colours.size(), 2) << path.toStdString();
    ++files;
  }
  // A lower bound, so adding images needs no change here, while a resource file that lost a part
  // of them is noticed.
  EXPECT_GE(files, 269); // the form's images, the splash picture and the logo at least
  EXPECT_GE(QImage(":/Resource/QVornaSplash1.2.png").width(), 300);
}

// Checks the tree of menus from a flat table. Each row names its menu's parent and its full list
// of entries, so both the nesting and the order within a menu are fixed.
TEST_F(MainWindowForm, MenusHoldTheirEntriesInOrder) {
  const struct {
    const char* menu;
    const char* title;
    // The object name of the menu's owner, which is the menu bar for the top level. That a menu is
    // owned by another does not yet mean it is shown there; the entries of the parent's own row
    // cover that.
    const char* parent;
    // Written in the form entriesOf gives: "-" is a separator and a submenu appears under its own
    // object name. Separators count, even one at the very start of a menu as in menuCalculate.
    std::vector<std::string> entries;
  } menus[] = {
      {"menuFile",
       "&File",
       "menubar",
       {"actionBrowseStudyFolder", "actionOpenDataFile", "-", "actionOpenVorna", "actionSaveVorna",
        "actionSaveVornaAs", "-", "menuRecentFiles", "actionExit"}},
      {"menuRecentFiles",
       "&Recent files",
       "menuFile",
       {"menuRecentDatafiles", "menuRecentSensorConfigurations", "menuRecentSensorGroups",
        "menuRecentBatchfiles", "menuRecentIntervalfiles", "menuRecentPreprocessingfiles",
        "menuRecentStatisticalDesigns"}},
      {"menuRecentDatafiles", "&Data files", "menuRecentFiles", {"actionDf1"}},
      {"menuRecentSensorConfigurations",
       "&Sensor configurations",
       "menuRecentFiles",
       {"actionScf1"}},
      {"menuRecentSensorGroups", "Sensor &group files", "menuRecentFiles", {"actionSgf1"}},
      {"menuRecentBatchfiles", "&Batch files", "menuRecentFiles", {"actionBf1"}},
      {"menuRecentIntervalfiles", "&Interval files", "menuRecentFiles", {"actionIf1"}},
      {"menuRecentPreprocessingfiles", "&Preprocessing files", "menuRecentFiles", {"actionPpf1"}},
      {"menuRecentStatisticalDesigns", "Statisti&cal designs", "menuRecentFiles", {"actionSdf1"}},
      {"menuEdit",
       "&Edit",
       "menubar",
       {"actionUndo", "actionRedo", "-", "actionZoomIn", "actionZoomOut"}},
      {"menuCalculate",
       "&Tools",
       "menubar",
       {"-", "menuDatabase_tools", "-", "menuERP_ERF", "-", "menuRaw_file_toolgs"}},
      {"menuDatabase_tools",
       "&Database tools",
       "menuCalculate",
       {"actionImportSessionsFiles", "actionDeleteDataAndSegments", "actionTimingEditor", "-",
        "actionExtractTrials", "-", "actionBatchPlot"}},
      {"menuERP_ERF",
       "ERP/ERF tools",
       "menuCalculate",
       {"actionValueExport", "-", "actionERPERFDifferences", "-", "actionERPERFAverages", "-",
        "actionSourceLocalization", "-", "actionRunANOVA", "actionRunANOVAWithPermutations", "-",
        "actionTTest", "actionTTestWithPermutations", "-", "actionClusterLevelAnalysis", "-",
        "actionBatchPlot2d", "actionBatchPlot3d"}},
      {"menuRaw_file_toolgs", "Raw file tools", "menuCalculate", {"actionReduce_Decimate"}},
      {"menuView",
       "&View",
       "menubar",
       {"menuDesktop_layout", "-", "menuWindows", "-", "menuToolbars"}},
      {"menuDesktop_layout", "&Desktop layout", "menuView", {"actionDesktopLayoutECG",
                                                             "actionDesktopLayoutEDA",
                                                             "actionDesktopLayoutStartle",
                                                             "actionDesktopLayoutEMG",
                                                             "actionDesktopLayoutMARKER",
                                                             "menuDesktopLayoutERPERF",
                                                             "actionDesktopLayoutICG",
                                                             "actionDesktopLayoutRESP",
                                                             "actionDesktopLayoutRESPCALIB",
                                                             "actionDesktopLayoutPULSE",
                                                             "actionDesktopLayoutBP",
                                                             "actionDesktopLayoutCO2",
                                                             "actionDesktopLayoutACCEL",
                                                             "actionDesktopLayoutSPECTRAL",
                                                             "actionDesktopLayoutCROSSSPECTRAL",
                                                             "actionDesktopLayoutWAVELET",
                                                             "actionDesktopLayoutVIEWRAW",
                                                             "actionDesktopLayoutVIEWEPOCH",
                                                             "menuDesktopLayoutVIEWAVERAGE",
                                                             "actionDesktopLayoutVIEWSQL",
                                                             "actionDesktopLayoutVIEWWAVELET"}},
      {"menuDesktopLayoutERPERF",
       "ERP/ERF",
       "menuDesktop_layout",
       {"actionDesktopLayoutERPERF_Preprocessing", "actionDesktopLayoutERPERF_EditAEM"}},
      {"menuDesktopLayoutVIEWAVERAGE",
       "VIEW AVERAGE",
       "menuDesktop_layout",
       {"actionDesktopLayoutVIEWAVERAGE_ANOVA", "actionDesktopLayoutVIEWAVERAGE_SensorGrouping",
        "actionDesktopLayoutVIEWAVERAGE_Visualization"}},
      {"menuWindows",
       "&Windows",
       "menuView",
       {"actionWindowsCentralWidget", "actionWindowsNavigator", "actionWindowsMapper",
        "actionWindowsSensorConfiguration", "actionWindowsMEGSensorConfiguration",
        "actionWindowsPreprocessing", "actionWindowsIntervals", "actionWindowsSensorGroups",
        "actionWindowsLog", "actionWindowsBatch", "actionWindowPlotMenu", "actionWindowsProperties",
        "actionWindowsDatabaseSignalList", "actionWindowsScoring", "actionTextEditor",
        "actionShowStatsDialog"}},
      {"menuToolbars",
       "&Toolbars",
       "menuView",
       {"actionToolbarsFile", "actionToolbarsFormat2d", "actionToolbarsFormat2dExtended",
        "actionToolbarsFormat3dExtended", "actionToolbarsScalpMethod", "actionToolbars3dGraphType",
        "actionToolbarsZoom", "actionToolbarsSelection", "actionToolbarsAxesArrangement",
        "actionToolbarsStatusBar", "actionToolbarsCamera", "actionToolbarsTime"}},
      {"menuSettings",
       "&Settings",
       "menubar",
       {"menuToolsMethod", "menuToolsDataformat", "-", "actionUpdateDef", "actionResetDef", "-",
        "actionShowStudyLog", "actionNewStudy", "-", "actionConfigureStudy", "-",
        "actionPreferences"}},
      {"menuToolsMethod",
       "&Analysis",
       "menuSettings",
       {kAnalysisTypes.begin(), kAnalysisTypes.end()}},
      {"menuToolsDataformat",
       "Data &format",
       "menuSettings",
       {"actiOnDataFormatEGI", "actiOnDataFormatACQ", "actiOnDataFormatVIV", "actiOnDataFormatBDF",
        "actiOnDataFormatCNT", "actiOnDataFormatDRIMS", "actiOnDataFormatTXT",
        "actiOnDataFormatVPD", "actionDataformatGTEC"}},
      {"menuHelp",
       "&Help",
       "menubar",
       {"actionHelp", "actionWebHelp", "actionVORNAWebsite", "-", "actionAbout"}},
  };
  // The top level has no row in the table, as the menu bar is no QMenu, and is compared by itself.
  EXPECT_EQ(entriesOf(window->menubar),
            (std::vector<std::string>{"menuFile", "menuEdit", "menuCalculate", "menuView",
                                      "menuSettings", "menuHelp"}));
  // Names of the menus visited. As a set it ignores a row entered twice, so the total after the
  // loop would fall short of 24 then.
  std::set<std::string> seen;
  for (const auto& m : menus) {
    SCOPED_TRACE(m.menu);
    // Searches at any depth, since most of the menus are children of other menus.
    const QMenu* menu = window->findChild<QMenu*>(m.menu);
    ASSERT_NE(menu, nullptr);
    seen.insert(m.menu);
    EXPECT_EQ(menu->title(), m.title);
    // Asserted because the next line takes the parent's name.
    ASSERT_NE(menu->parent(), nullptr);
    EXPECT_EQ(menu->parent()->objectName(), m.parent);
    // Compares the complete lists, so an entry that is missing, additional or out of place fails.
    EXPECT_EQ(entriesOf(menu), m.entries);
    // Just these two menus have an icon. For the others the form must set none, which the
    // comparison below checks at the same time.
    const bool hasIcon =
        std::string(m.menu) == "menuToolsMethod" || std::string(m.menu) == "menuToolsDataformat";
    EXPECT_EQ(!menu->icon().isNull(), hasIcon);
  }
  // The form's own menus. The colour-map menu of the channel grouper, the 25th in the first test,
  // has no row here.
  EXPECT_EQ(seen.size(), 24u);
  // This menu's title is "&Analysis", while its tool tip and its description say "Method"; the
  // texts are separate properties and are not derived from each other.
  EXPECT_EQ(window->menuToolsMethod->toolTip(), "Method");
  EXPECT_EQ(window->menuToolsMethod->accessibleDescription(), "Method");

  // A fresh recent-file submenu shows nothing: its one entry is the hidden placeholder.
  for (const QMenu* recent : window->menuRecentFiles->findChildren<QMenu*>())
    for (const QAction* a : recent->actions())
      EXPECT_FALSE(a->isVisible()) << recent->objectName().toStdString();
}

// The first part compares the fixed properties of the toolbars on the shared window. Their order
// within an area can only be seen once a layout has run, so that part uses a window of its own.
TEST_F(MainWindowForm, ToolbarsSitInTheirAreasWithTheirActions) {
  const struct {
    const char* name;
    const char* title;
    Qt::ToolBarArea area;
    Qt::Orientation orientation;
    // When set, the toolbar must use 32 by 32 icons; for the other rows the size is left open.
    bool bigIcons;
    int fontSize; // 0: the toolbar has no font of its own
    const char* toolTip;
    // The toolbar's content in order, in the form entriesOf gives. cameraToolBar is expected to be
    // empty, and fileToolBar ends with a separator.
    std::vector<std::string> entries;
  } bars[] = {
      {"fileToolBar",
       "file",
       Qt::TopToolBarArea,
       Qt::Horizontal,
       true,
       13,
       "file",
       {"actionNewVorna", "actionBrowseStudyFolder", "actionResumeAnalysis", "actionSaveData", "-",
        "actionExplore", "-"}},
      {"format2dToolBar",
       "format 2d",
       Qt::RightToolBarArea,
       Qt::Vertical,
       true,
       13,
       "format 2d",
       {"actionShowData", "actionLegend", "actionGlobalPower", "-", "actionFrame",
        "actionBackground", "actionGrid", "actionBaselineArea", "actionXTick", "actionYTick",
        "actionXTickLabel", "actionYTickLabel", "actionTriggerpoint", "actionCursor",
        "actionSensorNames", "actionDataSetNames"}},
      {"viewToolBar",
       "view",
       Qt::RightToolBarArea,
       Qt::Vertical,
       true,
       13,
       "view",
       {"actionFrontView", "actionBackView", "actionLeftView", "actionRightView", "actionTopView",
        "actionBottomView", "actionPlanarView"}},
      {"methodToolBar",
       "method",
       Qt::RightToolBarArea,
       Qt::Vertical,
       true,
       13,
       "method",
       {"actionScalppotential", "actionLaplacian", "-", "actionMN8cm", "actionMN6cm", "actionMN4cm",
        "actionMN2cm"}},
      {"editToolBar",
       "edit",
       Qt::LeftToolBarArea,
       Qt::Vertical,
       true,
       13,
       "edit",
       {"actionUndo", "actionRedo", "actionZoomOut", "actionZoomIn"}},
      {"format2dExtendedToolbar",
       "format 2d extended",
       Qt::LeftToolBarArea,
       Qt::Horizontal,
       false,
       13,
       "format 2d extended",
       {"actionCursorLabel", "actionStep", "action2dChannelGroups", "action2dIntervals",
        "actionClipData", "actionGroupAxes", "actionShowNTrials", "actionShowTrialSelector"}},
      {"format3dExtendedToolbar",
       "format 3d",
       Qt::BottomToolBarArea,
       Qt::Horizontal,
       false,
       13,
       "format of 3d graphs",
       {"actionShowSensors", "actionShowMEGSensors", "actionLatency", "actionColorBar",
        "actionDataSetNames3d", "action3dIntervals", "action3dChannelGroups",
        "action3dChannelGroupsHideRemaining", "actionShowFiducials", "actionShowAxes",
        "actionShow3dGrid", "actionShowHeadShape", "actionCoverBySensorDistance",
        "actionCoverNonGroupSensors"}},
      {"axesToolbar",
       "axes arrangement",
       Qt::LeftToolBarArea,
       Qt::Horizontal,
       false,
       13,
       "axes arrangement",
       {"actionAxesArrProjected", "actionAxesArrTiled", "actionAxesArrVertical"}},
      {"selectionToolBar",
       "selection",
       Qt::LeftToolBarArea,
       Qt::Horizontal,
       false,
       0,
       "selection",
       {"actionSelectionRubberband", "actionSelectionHorizontal", "actionSelectionHand",
        "actionSelectionArrow", "actionSelectionText"}},
      {"cameraToolBar", "camera", Qt::RightToolBarArea, Qt::Horizontal, false, 13, "camera", {}},
      {"timeToolBar",
       "time",
       Qt::BottomToolBarArea,
       Qt::Horizontal,
       false,
       13,
       "",
       {"actionTotalInterval"}},
  };
  for (const auto& b : bars) {
    SCOPED_TRACE(b.name);
    QToolBar* bar = window->findChild<QToolBar*>(b.name);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), b.title);
    // The area is asked of the window, which keeps track of where each toolbar was added; the
    // toolbar itself does not know it.
    EXPECT_EQ(window->toolBarArea(bar), b.area);
    // Qt turns a toolbar to its area's direction once it is added; the form's own setting
    // shows only where it agrees with the area.
    if (b.area == Qt::TopToolBarArea || b.area == Qt::BottomToolBarArea)
      EXPECT_EQ(bar->orientation(), Qt::Horizontal);
    else
      EXPECT_EQ(bar->orientation(), Qt::Vertical);
    if (b.bigIcons) {
      EXPECT_EQ(bar->iconSize(), QSize(32, 32));
    }
    // A toolbar without a font of its own takes the window's, which is 11 points where the others
    // have 13. selectionToolBar is the one row of this kind.
    if (b.fontSize) {
      EXPECT_EQ(bar->font().family(), "DejaVu Sans");
      EXPECT_EQ(bar->font().pointSize(), b.fontSize);
    } else {
      EXPECT_EQ(bar->font(), window->font());
    }
    EXPECT_EQ(bar->toolTip(), b.toolTip);
    EXPECT_EQ(entriesOf(bar), b.entries);
  }
  // Within an area the toolbars stand in the order the form adds them, on one line.
  // (On a window of its own: showing lays the docks out anew.)
  FormWindow shown;
  shown.show();
  // Lets the window handle the events that showing it has queued, so the layout has run before
  // positions are read.
  QCoreApplication::processEvents();
  // One line for each area: left, right and bottom. The top area has fileToolBar alone, so there
  // are no neighbours to compare there.
  const std::vector<std::vector<QToolBar*>> lines = {
      {shown.editToolBar, shown.format2dExtendedToolbar, shown.axesToolbar, shown.selectionToolBar},
      {shown.format2dToolBar, shown.viewToolBar, shown.methodToolBar, shown.cameraToolBar},
      {shown.format3dExtendedToolbar, shown.timeToolBar}};
  for (const auto& line : lines)
    for (size_t i = 1; i < line.size(); ++i) {
      // Compares each toolbar with the one before it, which fixes the order of the whole line. It
      // starts at index 1, as the first one has no predecessor.
      const QPoint before = line[i - 1]->pos(), after = line[i]->pos();
      const bool vertical = line[i]->orientation() == Qt::Vertical;
      // The coordinate across the line must be the same. For a vertical bar that is x, for a
      // horizontal one y; a toolbar pushed into a second column or row would differ here.
      EXPECT_EQ(vertical ? after.x() : after.y(), vertical ? before.x() : before.y())
          << line[i]->objectName().toStdString();
      // Along the line the position has to grow strictly, so two toolbars lying on top of each
      // other fail as well as two in the wrong order.
      EXPECT_GT(vertical ? after.y() : after.x(), vertical ? before.y() : before.x())
          << line[i]->objectName().toStdString();
    }

  // The file toolbar moves within its place only: no area accepts it and it does not float.
  EXPECT_TRUE(window->fileToolBar->isMovable());
  // Being movable and being floatable are separate settings in Qt, so this has to be switched off
  // on its own.
  EXPECT_FALSE(window->fileToolBar->isFloatable());
  EXPECT_EQ(window->fileToolBar->allowedAreas(), Qt::NoToolBarArea);
  EXPECT_EQ(window->fileToolBar->whatsThis(), "file");
  EXPECT_EQ(window->format2dExtendedToolbar->accessibleName(), "format2dextended");
}

// Follows each dock from the outside in: the dock, its contents widget, the grid on that, and the
// one widget the grid holds.
TEST_F(MainWindowForm, DocksHoldTheirWidgetsInTheirAreas) {
  const struct {
    const char* dock;
    const char* title;
    Qt::DockWidgetArea area;
    // Where a name is given, the dock holds a plain widget of that name, whose grid holds the
    // actual tool. The two docks without one, dockDatabaseSignalList and dockFrequencies, hold
    // their tool directly.
    const char* contents; // nullptr: the dock class's widget is the dock's widget itself
    const char* widget;
    // The static class information serves to name the expected class in a table, which a template
    // argument could not do.
    const QMetaObject* widgetClass;
    int layoutSpacing; // -1: Qt's default
    int layoutMargin;  // -1: Qt's default
    const char* toolTip;
  } docks[] = {
      {"dockNavigator", "navigator", Qt::RightDockWidgetArea, "NavigatorContent", "QVNavigator",
       &QVornaDockWidgets::QVornaNavigator::staticMetaObject, 0, 0, ""},
      {"dockMapper", "mapper", Qt::RightDockWidgetArea, "dockWidgetContents_14", "pMap",
       &QVornaDockWidgets::QVornaMapper::staticMetaObject, 0, 0, ""},
      {"dockChannelGroups", "sensor groups", Qt::LeftDockWidgetArea, "dockWidgetContents_4",
       "QVornaChanGroup", &QVornaDockWidgets::QVornaChannelGrouper::staticMetaObject, 0, 0,
       "sensor groups"},
      {"dockBatch", "batch", Qt::LeftDockWidgetArea, "dockWidgetContents_5", "QVornaBatchMan",
       &QVornaDockWidgets::QVornaBatchManager::staticMetaObject, 2, 2, "channel zoom"},
      {"dockIntervals", "intervals", Qt::LeftDockWidgetArea, "dockWidgetContents_6",
       "QVornaIntervalMan", &QVornaDockWidgets::QVornaIntervalManager::staticMetaObject, -1, 0,
       "3d navigator"},
      {"dockEConfigEditor", "sensor configuration", Qt::RightDockWidgetArea, "dockWidgetContents_7",
       "QVEConfigEd", &QVornaDockWidgets::QVornaSensorConfigEditor::staticMetaObject, 0, 0,
       "sensor configuration"},
      {"dockLog", "log", Qt::RightDockWidgetArea, "dockWidgetContents_9", "QVLog",
       &QVornaDockWidgets::QVornaLogger::staticMetaObject, 0, 0, "log"},
      {"dockMEGSConfigEditor", "MEG sensor configuration", Qt::LeftDockWidgetArea,
       "dockWidgetContents_12", "QVMEGSConfigEd",
       &QVornaDockWidgets::QVornaMEGSensorConfigEditor::staticMetaObject, 0, 0,
       "sensor configuration"},
      {"dockProperties", "properties", Qt::RightDockWidgetArea, "dockWidgetContents_15",
       "QVornaPropertiesWnd", &QVornaDockWidgets::QVornaPropertiesViewContainer::staticMetaObject,
       0, 0, ""},
      {"dockHistory", "history", Qt::LeftDockWidgetArea, "dockWidgetContents_101", "historyView",
       &QVornaDockWidgets::QVornaUndoDock::staticMetaObject, 0, 0, ""},
      {"dockScoring", "scoring", Qt::RightDockWidgetArea, "dockWidgetContents", "QVornaScore",
       &QVornaDockWidgets::QVornaScorer::staticMetaObject, -1, -1, ""},
      {"dockDatabaseSignalList", "database signal list", Qt::RightDockWidgetArea, nullptr,
       "QVornaDBSignalList", &QVornaDockWidgets::QVornaDatabaseSignalList::staticMetaObject, 0, 0,
       ""},
      {"dockFrequencies", "frequencies", Qt::LeftDockWidgetArea, nullptr, "QVFrequencyEditor",
       &QVornaDockWidgets::QVornaFrequencyManager::staticMetaObject, 0, 0, ""},
  };
  // A grid on a child widget, like a dock's contents, shows Qt's default spacing and margins.
  QWidget outer;
  // The reference grid asks the style in use for its numbers, so the test holds under any style.
  // Nothing has to be deleted by hand: outer owns the inner widget, and that owns the layout.
  auto* defaults = new QGridLayout(new QWidget(&outer));
  for (const auto& d : docks) {
    SCOPED_TRACE(d.dock);
    QDockWidget* dock = window->findChild<QDockWidget*>(d.dock);
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(dock->windowTitle(), d.title);
    EXPECT_EQ(window->dockWidgetArea(dock), d.area);
    EXPECT_EQ(dock->font().family(), "DejaVu Sans");
    // The docks use 10 points, while the tools inside are set to 13 again. Without that setting
    // the tools would inherit the smaller font.
    EXPECT_EQ(dock->font().pointSize(), 10);
    EXPECT_EQ(dock->toolTip(), d.toolTip);
    // All three features must be present together; further ones would be accepted.
    EXPECT_TRUE(dock->features().testFlags(QDockWidget::DockWidgetClosable |
                                           QDockWidget::DockWidgetMovable |
                                           QDockWidget::DockWidgetFloatable));
    // Searched from the window, not from the dock. That the widget sits in this very dock is shown
    // by the comparisons that follow.
    QWidget* inner = window->findChild<QWidget*>(d.widget);
    ASSERT_NE(inner, nullptr);
    // Compares the names of the classes instead of casting. A cast would also accept a derived
    // class, whereas this asks for exactly the one in the table.
    EXPECT_STREQ(inner->metaObject()->className(), d.widgetClass->className());
    // Without a contents widget there is no grid, so the layout values of such a row are not used
    // and the remaining checks are passed over.
    if (!d.contents) {
      EXPECT_EQ(dock->widget(), inner);
      continue;
    }
    QWidget* contents = dock->widget();
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->objectName(), d.contents);
    auto* grid = qobject_cast<QGridLayout*>(contents->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), inner);
    // The tool is the only item of the grid, so nothing else shares its space.
    EXPECT_EQ(grid->count(), 1);
    // A negative value in the table stands for the style's own spacing. dockIntervals mixes the
    // two, with the default spacing but margins of 0, and dockBatch sets both to 2.
    EXPECT_EQ(grid->spacing(), d.layoutSpacing < 0 ? defaults->spacing() : d.layoutSpacing);
    const QMargins m = grid->contentsMargins();
    // One number stands for all four sides: 2 gives margins of 2, 2, 2 and 2, and a negative value
    // takes the style's, which may differ from side to side.
    const QMargins expected = d.layoutMargin < 0 ? defaults->contentsMargins()
                                                 : QMargins(d.layoutMargin, d.layoutMargin,
                                                            d.layoutMargin, d.layoutMargin);
    EXPECT_EQ(m, expected);
    EXPECT_EQ(inner->font().pointSize(), 13);
  }
  // These values vary from dock to dock and are checked singly for the two docks that have special
  // ones, the navigator and the mapper.
  EXPECT_EQ(window->dockNavigator->minimumSize(), QSize(50, 30));
  EXPECT_EQ(window->dockNavigator->maximumSize(), QSize(524287, 524287));
  EXPECT_EQ(window->dockNavigator->allowedAreas(), Qt::AllDockWidgetAreas);
  EXPECT_EQ(window->QVNavigator->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
  EXPECT_EQ(window->dockMapper->minimumSize(), QSize(104, 55));
  EXPECT_EQ(window->dockMapper->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  // The mapper floats but cannot be docked anywhere by dragging.
  EXPECT_EQ(window->dockMapper->allowedAreas(), Qt::NoDockWidgetArea);
  // As wide as its tool row needs, so a narrow column does not cut the row.
  EXPECT_EQ(window->pMap->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
  // Ignored means that the layout disregards the height the widget would like to have and gives it
  // what space there is, so the mapper does not force its column to be taller.
  EXPECT_EQ(window->pMap->sizePolicy().verticalPolicy(), QSizePolicy::Ignored);
  EXPECT_EQ(window->dockIntervals->accessibleName(), "navigator3d");
  EXPECT_EQ(window->dockDatabaseSignalList->accessibleName(), "database signal list");
}

// Marks every text it is asked for in the context "MainWindow", so a test sees which texts go
// through the form's translation context.
class MarkingTranslator : public QTranslator {
public:
  // Puts brackets around the texts instead of translating them, which shows two things at once:
  // that a text was requested through the translator, and from which source text. The
  // disambiguation and the plural number are not used, so equal source texts give equal results.
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    // An empty result tells Qt that this translator has no entry, and the source text is used.
    // Texts of other contexts, such as those of the widgets inside the docks, thus stay without
    // brackets.
    if (QLatin1String(context) != QLatin1String("MainWindow"))
      return {};
    // A shortcut passes through the translation as text and is then parsed as a key. "[Ctrl+Z]"
    // would not give a usable key, so this one text is turned into another valid key, by which the
    // test recognises the translated shortcut.
    if (QLatin1String(source) == QLatin1String("Ctrl+Z"))
      return QStringLiteral("Ctrl+U");
    return QStringLiteral("[") + QString::fromUtf8(source) + QStringLiteral("]");
  }
  // A QTranslator that has loaded no file reports itself as empty, and installing an empty one
  // returns false. Without this override the assertion in the test below would fail.
  bool isEmpty() const override { return false; }
};

TEST_F(MainWindowForm, TextsAreTranslatedInTheContextMainWindow) {
  MarkingTranslator translator;
  // Installed before the form is built, because the texts are looked up while the constructor
  // runs.
  ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
  FormWindow translated;
  // Removed before the first expectation, so the other tests see plain texts whatever happens
  // below. The window built in between keeps its marked texts, since FormWindow does not look them
  // up again when the language changes.
  QCoreApplication::removeTranslator(&translator);

  // One example of each kind of text follows: window title, action text, tool tip, shortcut, menu
  // title, toolbar and dock titles, accessible description and status tip. A kind that the form
  // sets without the translation call would appear without brackets.
  EXPECT_EQ(translated.windowTitle(), "[VORNA (Qt version)]");
  EXPECT_EQ(translated.actionNew->text(), "[&New]");
  EXPECT_EQ(translated.actionOpenVorna->toolTip(), "[Open VIEWAVG workspace]");
  // The source text is "Ctrl+Z", which the translator answers with "Ctrl+U". It is compared as a
  // key sequence, so the spelling of the key does not matter.
  EXPECT_EQ(translated.actionUndo->shortcut(), QKeySequence("Ctrl+U"));
  EXPECT_EQ(translated.menuFile->title(), "[&File]");
  EXPECT_EQ(translated.fileToolBar->windowTitle(), "[file]");
  EXPECT_EQ(translated.dockLog->windowTitle(), "[log]");
  EXPECT_EQ(translated.dockLog->accessibleDescription(), "[log]");
  EXPECT_EQ(translated.action3dChannelGroupsHideRemaining->statusTip(), "[hide non-group sensors]");
}

} // namespace
