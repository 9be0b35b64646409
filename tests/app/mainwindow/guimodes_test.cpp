// GUI modes: first-time layouts, the view on the first tab with the zoom actions' target, the
// window state per mode in the settings store, the analysis-type controls and the layout table.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornaimportsignalsdialog.h"
#include "docks/qvornalogger.h"
#include "docks/qvornamapper.h"
#include "docks/qvornanavigator.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornadoc.h"
#include "document/qvornastatsview.h"
#include "edffixture.h"
#include "formats/drimsaverage.h"
#include "mainwindow/desktoplayouts.h"
#include "scalpseries.h"
#include "shell/names.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornagraphicsview.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QStandardItemModel>
#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QToolBar>

#include <algorithm>
#include <fstream>

namespace {

using QVornaMainWindow::QVornaMain;

// Fixture with a fresh main window for each test, so modes, logs and click counters start anew.
// The window is sized and shown in SetUp because the tests read isVisible(), which is false for a
// child of a window that is not shown.
class GuiModes : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->resize(1280, 720);
    window->show();
  }
  // Zoom-in clicks reaching the graphics view and the EEG view.
  std::pair<int, int> zoomTargets() {
    // Both counters are read before the click and subtracted afterwards, so earlier clicks in the
    // same test do not matter. A result of {1, 0} means the graphics view took the click, {0, 1}
    // the EEG view.
    const int graphics = window->graphicsView->zoomRequests;
    const int eeg = window->eegView->zoomRequests;
    // QAction::trigger() does nothing on a disabled action, and the pair would then be {0, 0}
    // whichever view is the target.
    window->actionZoomIn->setEnabled(true);
    window->actionZoomIn->trigger();
    return {window->graphicsView->zoomRequests - graphics, window->eegView->zoomRequests - eeg};
  }
  QStringList visibleDocks() {
    QStringList names;
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
      if (dock->isVisible())
        names << dock->objectName();
    // findChildren() follows the object tree, whose order is of no interest here. Sorted names can
    // be compared directly with an expected list, which must then be in ascending order too.
    names.sort();
    return names;
  }
  std::unique_ptr<QVornaMain> window;
};

TEST_F(GuiModes, FirstTimeLayoutsShowEachModesDocksAndOnlyTheFileToolbar) {
  struct Case {
    int mode;
    QStringList docks;
  };
  // Keep each dock list in ascending order, as visibleDocks() returns it: dockChannelGroups,
  // dockMapper, dockProperties. A list in another order fails even when the right docks are shown.
  const Case cases[] = {
      {QVorna::ECGMode, {QStringLiteral("dockLog")}},
      {QVorna::VIEWSQLMode, {QStringLiteral("dockDatabaseSignalList"), QStringLiteral("dockLog")}},
      {QVorna::VIEWAVERAGEMode_ANOVA,
       {QStringLiteral("dockLog"), QStringLiteral("dockProperties")}},
      {QVorna::VIEWAVERAGEMode_SensorGrouping,
       {QStringLiteral("dockChannelGroups"), QStringLiteral("dockMapper"),
        QStringLiteral("dockProperties")}},
      {QVorna::VIEWAVERAGEMode_Visualization,
       {QStringLiteral("dockIntervals"), QStringLiteral("dockNavigator"),
        QStringLiteral("dockProperties")}},
      {QVorna::ERPERFMode_Preprocessing,
       {QStringLiteral("dockHistory"), QStringLiteral("dockLog"),
        QStringLiteral("dockProperties")}},
      {QVorna::ERPERFMode_EditAEM, {QStringLiteral("dockLog")}},
  };
  for (const Case& c : cases) {
    // The store is emptied in every pass, so the read below finds no saved state for the mode and
    // has to fall back on its first-time layout.
    vornaTest::clearSettingsStore();
    // The same window runs through all the cases, so a mode has to hide docks as well as show
    // them: ANOVA leaves the log open, and sensor grouping, which comes next, must close it.
    window->readWindowSettings(c.mode);
    EXPECT_EQ(window->guiMode, c.mode);
    EXPECT_EQ(visibleDocks(), c.docks) << c.mode;
    EXPECT_TRUE(window->fileToolBar->isVisible());
    for (QToolBar* bar : {window->viewToolBar, window->timeToolBar, window->axesToolbar,
                          window->cameraToolBar, window->selectionToolBar})
      EXPECT_FALSE(bar->isVisible()) << bar->objectName().toStdString();
  }
}

TEST_F(GuiModes, SwitchingMovesTheEegContainerToTheFirstTabAndBackWithTheZoomActions) {
  window->setAnalysisType(QVorna::ECG, true);
  EXPECT_EQ(window->guiMode, QVorna::ECGMode);
  EXPECT_EQ(window->centralTabWidget->widget(0), window->page2d.data());
  EXPECT_EQ(zoomTargets(), std::make_pair(1, 0));

  // Selects a tab other than the first before the switch. Taking out and putting in a page at
  // index 0 shifts the current index, so the check for 2 further down shows that the user's tab
  // survives the exchange.
  window->centralTabWidget->setCurrentIndex(2);
  window->setAnalysisType(QVorna::VIEWAVERAGE, true);
  EXPECT_EQ(window->guiMode, QVorna::VIEWAVERAGEMode);
  EXPECT_EQ(window->centralTabWidget->widget(0), window->eegViewContainer.data());
  EXPECT_EQ(window->centralTabWidget->tabText(0), QStringLiteral("2d view"));
  EXPECT_EQ(window->centralTabWidget->currentIndex(), 2);
  // The container replaces the 2D page instead of joining it; a page left behind would make five
  // tabs.
  EXPECT_EQ(window->centralTabWidget->count(), 4);
  EXPECT_EQ(zoomTargets(), std::make_pair(0, 1));
  EXPECT_TRUE(window->axesToolbar->isEnabled());
  EXPECT_EQ(window->analysisTypeToolButton->defaultAction(),
            window->actionAnalysisTypeVIEWAVERAGEDropDown);

  // The way back goes through the action where the way there called setAnalysisType(), so both
  // entrances to the switch are covered.
  window->actionAnalysisTypeECG->trigger();
  EXPECT_EQ(window->guiMode, QVorna::ECGMode);
  EXPECT_EQ(window->centralTabWidget->widget(0), window->page2d.data());
  EXPECT_EQ(zoomTargets(), std::make_pair(1, 0));
  EXPECT_FALSE(window->axesToolbar->isEnabled());
}

TEST_F(GuiModes, ASubLayoutKeepsTheZoomTargetsButTheFrontViewStillDrivesThem) {
  window->setAnalysisType(QVorna::VIEWAVERAGE, true);
  // The sub-layout changes guiMode only. The analysis type stays VIEWAVERAGE, which is why its
  // action must still be checked afterwards.
  window->actionDesktopLayoutVIEWAVERAGE_ANOVA->trigger();
  EXPECT_EQ(window->guiMode, QVorna::VIEWAVERAGEMode_ANOVA);
  EXPECT_TRUE(window->actionAnalysisTypeVIEWAVERAGE->isChecked());
  // Leaving a sub-layout for ECG: the graphics view comes to the front and the zoom actions
  // follow it (they used to stay on the EEG view).
  window->actionDesktopLayoutECG->trigger();
  EXPECT_EQ(window->centralTabWidget->widget(0), window->page2d.data());
  EXPECT_EQ(zoomTargets(), std::make_pair(1, 0));
}

TEST_F(GuiModes, ReselectingTheCurrentLayoutDoesNothing) {
  window->setAnalysisType(QVorna::ECG, true);
  // A dock that ECG's first-time layout leaves closed, and the log line below, serve as markers:
  // applying that layout again would close the one, and a reset would clear the other.
  window->dockNavigator->show();
  window->QVLog->appendHtml(QStringLiteral("kept"));
  window->actionDesktopLayoutECG->trigger();
  EXPECT_TRUE(window->dockNavigator->isVisible());
  // The log's plain text can carry line breaks around the entry; trimmed() leaves just the words
  // to compare.
  EXPECT_EQ(window->QVLog->logEdit->toPlainText().trimmed(), QStringLiteral("kept"));
  // A layout over the same view keeps the log (and the data); one that puts the other view in
  // front starts afresh and resets it.
  window->actionDesktopLayoutEDA->trigger();
  EXPECT_EQ(window->QVLog->logEdit->toPlainText().trimmed(), QStringLiteral("kept"));
  window->actionDesktopLayoutVIEWAVERAGE->trigger();
  EXPECT_TRUE(window->QVLog->logEdit->toPlainText().isEmpty());
}

// Goes from ECG to EDA and back to ECG. Leaving a mode writes its state and entering one reads it,
// so the values set here must return on the second entry, although EDA has changed them in
// between.
TEST_F(GuiModes, WindowStateRoundTrip) {
  window->setAnalysisType(QVorna::ECG, true);
  window->dockNavigator->show();
  window->timeToolBar->show();
  // The height is stored divided by ten: 505 goes into the store as 50.5, which is checked at the
  // end, and comes back as 505 when ECG is read again.
  window->eegView->panelHeight = 505;
  window->actionCursorLabel->setChecked(true);
  window->actionSelectionHand->setChecked(true);
  window->actionShowFiducials->setChecked(true);
  window->setAnalysisType(QVorna::EDA, true); // writes ECG's state, EDA starts first-time
  EXPECT_FALSE(window->dockNavigator->isVisible());
  EXPECT_FALSE(window->timeToolBar->isVisible());
  // From here each value is moved away from what ECG had (rubberband for hand, unchecked for
  // checked, 100 for 505). Without that, the checks after the return would pass on values that
  // were merely left over.
  window->actionSelectionRubberband->setChecked(true);
  window->actionShowFiducials->setChecked(false);
  window->actionCursorLabel->setChecked(false);
  window->eegView->panelHeight = 100;

  window->setAnalysisType(QVorna::ECG, true);
  EXPECT_TRUE(window->dockNavigator->isVisible());
  EXPECT_TRUE(window->timeToolBar->isVisible());
  EXPECT_EQ(window->eegView->panelHeight, 505);
  EXPECT_TRUE(window->actionCursorLabel->isChecked());
  EXPECT_TRUE(window->actionSelectionHand->isChecked()); // read under the keys it was written
  EXPECT_TRUE(window->actionShowFiducials->isChecked());

  // A second QSettings object with the same organisation and application sees at once what the
  // window's own wrote in this process, so no sync is needed before reading.
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  EXPECT_FLOAT_EQ(store.value(QStringLiteral("ECGMode/2dFormat/ECGMode_AxesHeight")).toFloat(),
                  50.5f);
  // The dock and toolbar arrangement is kept as one byte array per mode; only its presence is
  // checked, as the visible effect was tested above.
  EXPECT_FALSE(store.value(QStringLiteral("ECGMode/VornaECGModeState")).toByteArray().isEmpty());
  // EDA's keys exist because the switch back to ECG wrote the mode it was leaving.
  EXPECT_TRUE(store.contains(QStringLiteral("EDAMode/Toolbars/EDAMode_fileToolBarVisible")));
}

TEST_F(GuiModes, InvalidModeWritesNothing) {
  // A new window has no mode until the first switch. This must hold before the write, or the test
  // would check the saving of a real mode.
  ASSERT_EQ(window->guiMode, QVorna::InvalidGuiMode);
  window->writeWindowSettings();
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  // Only the resource root the test preset.
  EXPECT_EQ(store.allKeys(), QStringList{QStringLiteral("Folders/DataDir")});
}

TEST_F(GuiModes, AnalysisTypeControls) {
  window->setAnalysisType(QVorna::VIEWRAW, true);
  // isVisibleTo() tells whether the widget would show if the container did, so the answer depends
  // on the navigator's own state and not on which tab is in front.
  EXPECT_TRUE(window->eegHorzNavigator->isVisibleTo(window->eegViewContainer));
  EXPECT_FALSE(window->actionLegend->isChecked());
  window->setAnalysisType(QVorna::VIEWEPOCH, true);
  EXPECT_FALSE(window->eegHorzNavigator->isVisibleTo(window->eegViewContainer));
  EXPECT_TRUE(window->eegView->trialSelector->isVisibleTo(window->eegView));
  EXPECT_TRUE(window->actionAxesArrProjected->isChecked());
  // The frequency controls belong to the wavelet type. They are checked as shown here and as
  // hidden after ECG below, so a navigator that leaves them in one state fails one of the two
  // loops.
  window->setAnalysisType(QVorna::VIEWWAVELET, true);
  for (const auto& control : window->navigator->frequencyControls)
    EXPECT_TRUE(control->isVisibleTo(window->navigator));
  window->setAnalysisType(QVorna::ECG, true);
  for (const auto& control : window->navigator->frequencyControls)
    EXPECT_FALSE(control->isVisibleTo(window->navigator));
  EXPECT_FALSE(window->eegView->trialSelector->isVisibleTo(window->eegView));
}

// With data loaded in a view type (format flags on, format actions usable), the first switch to
// ECG resets the data and its vertical arrangement turns every format flag off, hides the trial
// selector, drops the full redraw and lays the view out again after 100 ms.
TEST_F(GuiModes, FirstEcgSwitchWithDataTurnsTheFormatFlagsOff) {
  window->setAnalysisType(QVorna::VIEWEPOCH, true);
  // The data set is put straight into the document without reading a file, so updateDataActions()
  // has to be called by hand below to make the format actions usable.
  auto* set = new vornaData::vornaDataSet;
  set->dataTraces.push_back(new vornaData::vornaDataTrace);
  window->doc->dataSets.append(set);
  window->updateDataActions();
  const QList<QAction*> flags = {
      window->actionDataSetNames, window->actionYTick,       window->actionXTick,
      window->actionYTickLabel,   window->actionXTickLabel,  window->actionBackground,
      window->actionBaselineArea, window->actionGlobalPower, window->actionLegend};
  // The mode's window settings, read last, decide the flags' state here; the legend is on.
  for (QAction* flag : flags)
    EXPECT_TRUE(flag->isEnabled()) << flag->objectName().toStdString();
  // At least one flag must be on before the switch; with all of them off, the later check that
  // each is unchecked would prove nothing.
  EXPECT_TRUE(window->actionLegend->isChecked());
  EXPECT_TRUE(window->eegView->trialSelector->isVisibleTo(window->eegView));
  // Set to true beforehand so that finding it false after the switch shows that the switch itself
  // cleared it.
  window->eegView->fullRedraw = true;
  // The counter is remembered because setting up the view may already have caused timed resizes;
  // only a rise above this value counts as the new layout.
  const int resizes = window->eegView->timedResizes;

  window->actionAnalysisTypeECG->trigger();
  EXPECT_EQ(window->guiMode, QVorna::ECGMode);
  EXPECT_TRUE(window->doc->dataSets.isEmpty());
  for (QAction* flag : flags)
    EXPECT_FALSE(flag->isChecked()) << flag->objectName().toStdString();
  EXPECT_FALSE(window->eegView->trialSelector->isVisibleTo(window->eegView));
  EXPECT_FALSE(window->eegView->fullRedraw);
  // The timer is examined before the event loop is run on purpose. The qWaitFor() below processes
  // events, which lets the timer fire, and gives it up to 2 seconds.
  ASSERT_TRUE(window->eegView->resizeTimer->isActive());
  EXPECT_EQ(window->eegView->resizeTimer->interval(), 100);
  EXPECT_TRUE(QTest::qWaitFor([&] { return window->eegView->timedResizes > resizes; }, 2000));
}

TEST_F(GuiModes, SegmentSeparatorOfTheVerticalArrangement) {
  struct Case {
    int analysis;
    int format;
    int stage;
    bool separator;
  };
  // The separator depends on analysis, format and stage together. ERPERF with BDF has none at
  // stage 1 and gets one at stage 2; VIEWEPOCH has one for EGI and DRIMS but not for BDF; ECG has
  // none even with EGI at stage 5.
  const Case cases[] = {
      {QVorna::ERPERF, QVorna::BDF, 1, false},    {QVorna::ERPERF, QVorna::BDF, 2, true},
      {QVorna::VIEWEPOCH, QVorna::EGI, 0, true},  {QVorna::VIEWEPOCH, QVorna::DRIMS, 0, true},
      {QVorna::VIEWEPOCH, QVorna::BDF, 0, false}, {QVorna::ECG, QVorna::EGI, 5, false}};
  // One window serves all the cases, so the separator must also be turned off again: the DRIMS
  // case leaves it on and the BDF case after it expects it off.
  for (const Case& c : cases) {
    window->setAnalysisType(c.analysis, false);
    window->setDataFormat(c.format, false);
    // Set after the two setters, so the arrangement sees this stage whatever they do to it.
    window->currentStage = c.stage;
    // The slot is called directly, so it runs whether or not the format action is enabled; no data
    // are loaded here.
    window->OnFormatActionAxesArrVertical();
    EXPECT_EQ(window->navigator->segmentSeparator, c.separator) << c.analysis << " " << c.format;
  }
}

// An average opened in the average view stays loaded and drawn through the average view's
// layouts (ANOVA, sensor grouping, visualization): the title, the view and the ANOVA's check
// agree. A layout that puts the other view in front starts afresh as before.
TEST(DesktopLayouts, TheAverageViewsLayoutsKeepTheOpenedAverage) {
  auto window = vornaTest::mainWindow();
  // Answers message boxes with Ok and collects their texts. An unanswered modal box would hold up
  // the test, and the texts are searched after the ANOVA check.
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window->setDataFormat(QVorna::DRIMS, false);
  window->setAnalysisType(QVorna::VIEWAVERAGE, true);
  vornaTest::TemporaryStudy study(*window);
  // The sensor file shares the base name s01 with the average and lists two EEG channels, matching
  // the two rows of data. The stream is a temporary, so it is closed at the end of the statement
  // and the file is complete before the average is opened.
  std::ofstream(vornaTest::scratchFile("layouts", "s01.qvcfg"))
      << "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n"
      << "EEG\tFz\tYes\t1\t0\t10\t45\t1\nEEG\tCz\tYes\t1\t0\t20\t45\t1\n";
  const auto path = vornaTest::scratchFile("layouts", "s01.at");
  const arma::Mat<double> data(2, 100, arma::fill::ones);
  vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), data, 2, 100, {}, {},
                                   500.0f, {}, {}, 1, 0, 1, 0, -1, -1, 0, {});
  window->openDataFile(QString::fromStdString(path.string()), false, false, 23);
  // Opening goes on after openDataFile() returns; the data set, title and names are read only once
  // the window is idle, with 20 seconds as the limit.
  ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
  ASSERT_EQ(window->doc->dataSets.size(), 1);
  const QString title = window->windowTitle();
  // Title and names are taken once, right after opening, and serve as the reference for every
  // layout in the loop. The names must not be empty, or the comparison would also hold for a view
  // that draws nothing.
  const QStringList shown = window->eegView->dataSetNames;
  ASSERT_FALSE(shown.isEmpty());

  // ANOVA stands at both ends of the list: first it is reached from the plain average layout, last
  // from visualization. Ending there also leaves the window in the mode that the factorial design
  // check below needs.
  for (QAction* layout : {window->actionDesktopLayoutVIEWAVERAGE_ANOVA,
                          window->actionDesktopLayoutVIEWAVERAGE_SensorGrouping,
                          window->actionDesktopLayoutVIEWAVERAGE_Visualization,
                          window->actionDesktopLayoutVIEWAVERAGE_ANOVA}) {
    SCOPED_TRACE(layout->objectName().toStdString());
    layout->trigger();
    EXPECT_EQ(window->doc->dataSets.size(), 1);
    EXPECT_EQ(window->eegView->dataSetNames, shown);
    EXPECT_EQ(window->centralTabWidget->widget(0), window->eegViewContainer.data());
    EXPECT_EQ(window->windowTitle(), title);
  }
  EXPECT_EQ(window->guiMode, QVorna::VIEWAVERAGEMode_ANOVA);
  // Run ANOVA's check finds the data set (it may miss other parts of the design).
  boxes.texts.clear();
  // The texts were cleared just before, so the loop below sees only boxes raised by this check.
  // Other complaints are allowed; only the one about a missing data set fails the test.
  window->calculateDialog->OnSetFactorialDesign();
  for (const QString& text : boxes.texts)
    EXPECT_FALSE(text.contains(QStringLiteral("no dataset is loaded"))) << text.toStdString();

  // The graphics view cannot show averages: the ECG layout starts afresh, title included.
  window->actionDesktopLayoutECG->trigger();
  EXPECT_EQ(window->centralTabWidget->widget(0), window->page2d.data());
  EXPECT_TRUE(window->doc->dataSets.isEmpty());
  EXPECT_NE(window->windowTitle(), title);
}

// An average opened, the workspace made new (New workspace, or another analysis and back), the
// same average opened again: the view shows every part it showed on the first opening, the
// legend and the baseline area included, without a press on the format buttons.
class ReopenedAverage : public testing::TestWithParam<int> {};

// The parameter is either this marker or an analysis type to pass through on the way; the value
// must therefore stay different from every analysis type in the list of parameters.
constexpr int kNewWorkspace = -1;

// Takes a snapshot of the view after the first opening, makes the workspace new in the way the
// parameter says, opens the same file again and compares a second snapshot with the first.
TEST_P(ReopenedAverage, ShowsTheViewsPartsAsOnTheFirstOpening) {
  auto window = vornaTest::mainWindow();
  window->resize(1280, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  vornaTest::TemporaryStudy study(*window);
  constexpr int kChannels = 8, kPoints = 256;
  // The configuration has the same base name as the average, avg8, and describes the same eight
  // channels that are saved below.
  scalpSeries::writeConfig(vornaTest::scratchFile("reopened", "avg8.qvcfg"),
                           scalpSeries::capAngles(kChannels));
  arma::Mat<double> data(kChannels, kPoints);
  // Each channel is the same sine shifted by 0.1 radian, so the curves differ: at point 0, channel
  // 0 is 0 and channel 1 is 4 * sin(0.1), about 0.4. A picture with channels missing or exchanged
  // would not equal the first.
  for (arma::uword c = 0; c < data.n_rows; ++c)
    for (arma::uword p = 0; p < data.n_cols; ++p)
      data(c, p) = 4.0 * std::sin(0.05 * double(p) + 0.1 * double(c));
  const std::string file = vornaTest::scratchFile("reopened", "avg8.at").string();
  // The function returns a text that is empty on success. Without this check a failed save would
  // show up only later, as an average that cannot be opened.
  ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(file), data, kChannels, kPoints,
                                               {}, {}, 256.0F, {}, {}, 1, 0, 52, 0, -1, -1, 0, {})
                  .narrow.empty());
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  // An ASSERT inside a lambda leaves only the lambda, not the test. The body therefore asks
  // HasFatalFailure() after open() and returns itself; the second of these checks also covers the
  // choose() calls before it.
  const auto choose = [&](int analysis) {
    window->setAnalysisType(analysis, true);
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
  };
  const auto open = [&] {
    window->openDataFile(QString::fromStdString(file), false, false, 23);
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
    ASSERT_EQ(window->doc->dataSets.size(), 1) << boxes.texts.join('|').toStdString();
  };
  const QVornaMainWindow::QVornaEEGView& view = *window->eegView;
  // One snapshot of what the view shows. QImage shares its pixels until one side is changed, so
  // the copy keeps the first picture when the view draws a new one.
  struct Parts {
    QList<bool> formats; // the format entries' checks, in the order of `formatEntries`
    bool legend = false;
    bool globalPower = false;
    QImage picture; // the panels with their baseline areas, ticks, names and curves
  };
  // The order here fixes the order of the checks in Parts::formats; the comparison at the end uses
  // the same index for the entry and for both snapshots.
  const QList<QAction*> formatEntries = {
      window->actionDataSetNames, window->actionYTick,       window->actionXTick,
      window->actionYTickLabel,   window->actionXTickLabel,  window->actionBackground,
      window->actionBaselineArea, window->actionGlobalPower, window->actionLegend};
  const auto parts = [&] {
    Parts shown;
    for (const QAction* entry : formatEntries)
      shown.formats << entry->isChecked();
    shown.legend = view.legendBox->isVisible();
    shown.globalPower = view.globalPowerBox->isVisible();
    shown.picture = view.cachedImage;
    return shown;
  };

  window->setDataFormat(QVorna::DRIMS, true);
  choose(QVorna::VIEWAVERAGE);
  open();
  if (HasFatalFailure())
    return;
  const Parts first = parts();
  // The first opening must really show the legend and the baseline area. If both were missing each
  // time, the two snapshots would agree and the test would pass for nothing.
  ASSERT_TRUE(first.legend);
  ASSERT_TRUE(window->actionBaselineArea->isChecked());

  if (GetParam() == kNewWorkspace) {
    ASSERT_TRUE(window->NewVorna(true));
  } else {
    // The detour must empty the workspace, which is asserted next. If the average stayed loaded,
    // the second opening would not start from a new workspace.
    choose(GetParam());
    ASSERT_TRUE(window->doc->dataSets.isEmpty()) << "the change of analysis made a new workspace";
    choose(QVorna::VIEWAVERAGE);
  }
  open();
  if (HasFatalFailure())
    return;
  const Parts again = parts();
  for (qsizetype i = 0; i < formatEntries.size(); ++i)
    EXPECT_EQ(again.formats[i], first.formats[i]) << formatEntries[i]->objectName().toStdString();
  EXPECT_EQ(again.legend, first.legend);
  EXPECT_EQ(again.globalPower, first.globalPower);
  // Compares the pictures pixel by pixel, which works because both were drawn by the same window
  // at the same size. It catches differences that no check mark shows.
  EXPECT_TRUE(again.picture == first.picture) << "the view draws otherwise than at first";
}

INSTANTIATE_TEST_SUITE_P(Roads, ReopenedAverage,
                         testing::Values(kNewWorkspace, int(QVorna::VIEWRAW), int(QVorna::ECG),
                                         int(QVorna::VIEWEPOCH), int(QVorna::ERPERF)),
                         [](const testing::TestParamInfo<int>& param) {
                           // Google Test takes only letters, digits and underscores in these names
                           // and wants each to be unique. The entries of analysisTypeNames() used
                           // here must keep to that, and a type without an entry would yield a
                           // bare "Via".
                           return param.param == kNewWorkspace
                                      ? std::string("NewWorkspace")
                                      : "Via" +
                                            analysisTypeNames().value(param.param).toStdString();
                         });

// ERP/ERF waiting after its first stage, then View > Desktop layout: a layout that shows the
// other view ends the analysis only once the user agrees, and the log says what it ended;
// cancelled, or a layout over the same view, the workspace, the log and Resume stay as they were.
TEST(DesktopLayouts, ALayoutThatEndsAWaitingAnalysisAsksFirstAndSaysWhatItEnded) {
  // The layout is a pointer to a member, since every case makes its own window and the action can
  // be picked only once that exists. asked says whether a question is expected, ends whether the
  // workspace is given up.
  const struct {
    const char* name;
    QAction* Ui::MainWindow::*layout;
    QMessageBox::StandardButton answer;
    bool asked;
    bool ends;
  } cases[] = {
      {"ECG, cancelled", &QVornaMain::actionDesktopLayoutECG, QMessageBox::Cancel, true, false},
      {"ECG, agreed", &QVornaMain::actionDesktopLayoutECG, QMessageBox::Ok, true, true},
      {"VIEWRAW, agreed", &QVornaMain::actionDesktopLayoutVIEWRAW, QMessageBox::Ok, true, true},
      {"ERP/ERF preprocessing (the same view)",
       &QVornaMain::actionDesktopLayoutERPERF_Preprocessing, QMessageBox::Ok, false, false},
  };
  // A BDF recording of three EEG channels and its status channel, one code at 2 s: the first
  // stage refuses a recording without codes.
  edfFixture::File file = edfFixture::threeRampSignalsWithStatus({"Fz", "Cz", "Pz"});
  // Samples 200 to 204 of the last signal, the status channel, are set to 1. One unbroken run
  // counts as one code, not five. The channel must hold at least 205 samples.
  std::fill_n(file.signals.back().digital.begin() + 200, 5, 1);
  const auto recording = vornaTest::scratchFile("layoutends", "s01.bdf");
  vornaTest::writeBytes(recording, edfFixture::image(file));
  // The three names are those of the recording's EEG channels; the status channel has no row here.
  std::ofstream(vornaTest::scratchFile("layoutends", "s01.qvcfg"))
      << "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n"
      << "EEG\tFz\tYes\t1\t0\t10\t45\t1\nEEG\tCz\tYes\t1\t0\t20\t45\t1\n"
      << "EEG\tPz\tYes\t1\t0\t30\t45\t1\n";
  // Every case gets a new window and opens the recording again, because a case that ends the
  // analysis leaves nothing for the next to work on.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = vornaTest::mainWindow();
    vornaTest::TemporaryStudy study(*window);
    window->setDataFormat(QVorna::BDF, false);
    window->setAnalysisType(QVorna::ERPERF, false);
    {
      // These helpers live only in the inner block. Boxes raised while opening get Ok and are gone
      // before the case's own answer is installed, so they neither receive its Cancel nor count
      // among its questions.
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      // The import dialog is modal and would keep openDataFile() from going on, so its Ok button
      // is clicked from here. The count of one checked below shows that the dialog came up exactly
      // once.
      vornaTest::ModalAnswerer importAnswer(
          QStringLiteral("QVornaImportSignalsDlg"),
          [&](QWidget&) { window->importSignalsDialog->okButton->click(); });
      window->openDataFile(QString::fromStdString(recording.string()), true, true, 23);
      ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 60000));
      ASSERT_EQ(importAnswer.answered, 1);
    }
    // An enabled Resume is the sign that the analysis is waiting between stages, the state every
    // case starts from. If it is missing, the log is printed to show how far the analysis came.
    ASSERT_TRUE(window->actionResumeAnalysis->isEnabled())
        << window->QVLog->logEdit->toPlainText().toStdString();
    ASSERT_FALSE(window->doc->dataSets.isEmpty());
    const QString title = window->windowTitle();
    const QString log = window->QVLog->logEdit->toPlainText();
    const int mode = window->guiMode;

    // Must exist before the trigger, since the question is put while the action is being handled.
    vornaTest::BoxAnswers boxes(c.answer);
    (window.get()->*c.layout)->trigger();
    // This is an ASSERT because the first text and title are read below; going on with an empty
    // list would read past its end.
    ASSERT_EQ(boxes.texts.size(), c.asked ? 1 : 0) << boxes.texts.join('|').toStdString();
    if (c.asked) {
      EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("ERP/ERF")) &&
                  boxes.texts[0].contains(QStringLiteral("s01.bdf")))
          << boxes.texts[0].toStdString();
      EXPECT_TRUE(boxes.titles[0].startsWith(QStringLiteral("Desktop layout")))
          << boxes.titles[0].toStdString();
    }
    const QString after = window->QVLog->logEdit->toPlainText();
    if (c.ends) {
      EXPECT_TRUE(window->doc->dataSets.isEmpty());
      EXPECT_FALSE(window->actionResumeAnalysis->isEnabled());
      EXPECT_NE(window->guiMode, mode);
      // The log breaks its long lines.
      EXPECT_TRUE(after.simplified().contains(
          QStringLiteral("ended the ERP/ERF analysis of s01.bdf (stage 1 of 6 done)")))
          << after.toStdString();
    } else {
      EXPECT_FALSE(window->doc->dataSets.isEmpty());
      EXPECT_TRUE(window->actionResumeAnalysis->isEnabled());
      EXPECT_EQ(window->windowTitle(), title);
      // The log may grow when the layout changes but must lose nothing, so the old text has to be
      // the beginning of the new one.
      EXPECT_TRUE(after.startsWith(log)) << after.toStdString();
      EXPECT_FALSE(after.contains(QStringLiteral("ended the"))) << after.toStdString();
      // Both sides must agree. After Cancel the mode is unchanged, so true meets true; the
      // preprocessing layout is not asked about and does change the mode, so false meets false.
      EXPECT_EQ(window->guiMode == mode, c.answer == QMessageBox::Cancel);
    }
  }
}

TEST(DesktopLayouts, EachActionSwitchesToItsModeLeavingTheAnalysisType) {
  const auto table = QVornaMainWindow::desktopLayoutTable();
  // Adding or removing a layout means changing this number as well. A table that came back empty
  // would otherwise let the loop below pass without a single check.
  ASSERT_EQ(table.size(), 26u);
  auto window = vornaTest::mainWindow();
  window->setAnalysisType(QVorna::ECG, true);
  // The modes follow one another in the same window without a reset, while the analysis type set
  // above must remain ECG through every one, in the action as well as in the tool button.
  for (const auto& layout : table) {
    (window.get()->*layout.action)->trigger();
    EXPECT_EQ(window->guiMode, layout.mode) << guiModeNames().value(layout.mode).toStdString();
    EXPECT_TRUE(window->actionAnalysisTypeECG->isChecked());
    EXPECT_EQ(window->analysisTypeToolButton->defaultAction(),
              window->actionAnalysisTypeECGDropDown);
  }
}

} // namespace

namespace {

TEST(CentralArea, FourTabsAtTheBottomAndTheEegContainerInNone) {
  auto window = vornaTest::mainWindow();
  QTabWidget* tabs = window->centralTabWidget;
  ASSERT_EQ(tabs->count(), 4);
  EXPECT_EQ(tabs->tabPosition(), QTabWidget::South);
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("2d view"));
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("3d view"));
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("Graph"));
  EXPECT_EQ(tabs->tabText(3), QStringLiteral("Spreadsheet"));
  // Until an analysis type is chosen, the container belongs to no tab, hence -1; the switch to a
  // type that uses the EEG view puts it in first place.
  EXPECT_EQ(tabs->indexOf(window->eegViewContainer), -1);
  EXPECT_EQ(window->eegView->windowTitle(), QStringLiteral("QVornaEEGView"));
  EXPECT_FALSE(window->eegHorzNavigator->isVisibleTo(window->eegViewContainer));
  auto* model = window->spreadsheetModel.data();
  EXPECT_EQ(model->rowCount(), 500);
  EXPECT_EQ(model->columnCount(), 200);
  // The last cell of the 500 by 200 grid. item() returns null where no item was set, so this shows
  // that the model holds real, empty items up to its corner and not just dimensions.
  ASSERT_NE(model->item(499, 199), nullptr);
  EXPECT_TRUE(model->item(499, 199)->text().isEmpty());
  // The window has a member of its own named centralWidget, which hides the function of
  // QMainWindow; the qualified call reaches the function.
  EXPECT_EQ(window->QMainWindow::centralWidget(), window->centralWidget.data());
  ASSERT_NE(window->viewSet3d, nullptr);
  EXPECT_EQ(window->viewSet3d->parentWidget(), window->page3d.data());
  // The viewer's member scene hides QGraphicsView::scene() in the same way, so the base class has
  // to be named.
  EXPECT_NE(window->viewSet3d->ui.QVorna3dViewer->QGraphicsView::scene(), nullptr);
  EXPECT_EQ(window->statsView->parentWidget(), window->pageGraph.data());
  // A reset empties the 3D view.
  window->viewSet3d->ui.QVorna3dViewer->scene.addRect(0, 0, 1, 1);
  // The rectangle added above makes sure there is something to remove; an empty scene after the
  // reset would otherwise say nothing.
  EXPECT_TRUE(window->NewVorna(true));
  EXPECT_TRUE(window->viewSet3d->ui.QVorna3dViewer->scene.items().isEmpty());
}

} // namespace

namespace {

// The mapper's 3D viewer is handed the mapper and the window, builds its menus from the window's
// actions after the groups exist, and the study dialog starts in the N-colour mode.
TEST(CentralArea, TheThreeDViewerGetsItsMapperWindowAndMenus) {
  auto window = vornaTest::mainWindow();
  QVornaDockWidgets::QVornaGLViewer* viewer = window->glViewer;
  ASSERT_NE(viewer, nullptr);
  // Window, mapper and 3D view must all refer to one and the same viewer. A second one would be
  // drawn or controlled without the others knowing.
  EXPECT_EQ(viewer, window->pMap->glViewer);
  EXPECT_EQ(viewer->mapper.data(), window->pMap);
  EXPECT_EQ(viewer->mainWindow.data(), window.get());
  // The menus are made on their first show.
  viewer->prepareContextMenus();
  // Actions from all the menus are gathered into one list, so the check does not depend on which
  // menu holds which action.
  QList<QAction*> inMenus;
  for (QMenu* menu : viewer->contextMenus)
    inMenus += menu->actions();
  for (QAction* action :
       {window->actionAreasWithContour, window->actionHeadModelBrain, window->actionNColor,
        window->actionColormapJet, window->actionShowSensors, window->actionColorBar,
        window->actionFrontView, window->actionPlanarView})
    EXPECT_TRUE(inMenus.contains(action)) << action->objectName().toStdString();
  // The checked action and the dialog's flag are two separate records of the same choice and have
  // to agree from the start.
  EXPECT_TRUE(window->actionNColor->isChecked());
  EXPECT_TRUE(window->configureStudyDialog->averageNColor);
  EXPECT_EQ(window->viewSet3d->ui.QVorna3dViewer->glViewer.data(), viewer);
}

// The 2D page holds the graphics view's container form: the view gets its scroll bar and the
// three read-only, frameless, centred monitors, whose container stays hidden until data show.
TEST(CentralArea, TheGraphicsViewGetsItsContainersControls) {
  auto window = vornaTest::mainWindow();
  QVornaMainWindow::QVornaGraphicsView* view = window->graphicsView;
  EXPECT_EQ(view->objectName(), QStringLiteral("pDataView"));
  EXPECT_EQ(view->parentWidget(), window->graphicsViewContainer.data());
  EXPECT_EQ(window->graphicsViewContainer->windowTitle(), QStringLiteral("QVornaGraphicsView"));
  ASSERT_TRUE(view->timeScrollBar);
  EXPECT_EQ(view->timeScrollBar->objectName(), QStringLiteral("timeScrollBar"));
  for (QLineEdit* monitor :
       {view->valueMonitor.data(), view->timeMonitor.data(), view->annotationMonitor.data()}) {
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->isReadOnly());
    EXPECT_FALSE(monitor->hasFrame());
    // The alignment also carries a vertical part. The mask removes it, so a monitor set to
    // Qt::AlignCenter passes as well.
    EXPECT_EQ(monitor->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  }
  ASSERT_TRUE(view->monitorContainer);
  // isHidden() tells that the container itself was hidden. Testing for not visible would also
  // succeed merely because the window has not been shown.
  EXPECT_TRUE(view->monitorContainer->isHidden());
  EXPECT_GT(view->sceneRefreshes, 0);
  // Blocking and releasing are both tested: the scroll bar has to come back, not only be switched
  // off.
  view->setNavigationBlocked(true);
  EXPECT_FALSE(view->timeScrollBar->isEnabled());
  view->setNavigationBlocked(false);
  EXPECT_TRUE(view->timeScrollBar->isEnabled());
}

} // namespace
