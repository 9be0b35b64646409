// Workspace groups of the display options: the 2-D and 3-D format actions, axes size, selection
// mode and axes layout, the average view's 3-D options, snapshots and plot arrays; read from
// crafted files, written, and saved and reopened.
#include "workspacefixture.h"

#include "mainwindow/workspacedocks.h"
#include "mainwindow/workspacefiles.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornanavigator.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include <QtTest/QSignalSpy>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>

namespace {

using namespace vornaTest;
using Groups = QList<std::pair<QString, Keys>>;

// Checks that the workspace's display groups travel correctly between ini files and the window's
// actions, the configure dialog and the two viewers. The reading tests first bring the window into
// a known state, usually not the expected one, then read a small crafted file and compare the live
// fields. The writing test goes the other way, from the window to the keys in the file. The
// session tests chain both: they write, start anew with NewVorna, read back and compare. The base
// fixture's window is shared by the steps of a test, so what one read leaves behind is the
// starting point of the next.
class WorkspaceDisplay : public WorkspaceFile {
protected:
  // Looks the dialog up through the window at each call, so the window must exist. The method is
  // const but hands out a mutable object, which the tests change directly.
  QVornaDialogs::QVornaConfigureStudyDialog& study() const { return *window->configureStudyDialog; }
  QVornaDockWidgets::QVornaGLViewer& viewer() const { return *window->glViewer; }
  // Each format action with the state a file without the groups gives it.
  std::vector<std::pair<QAction*, bool>> formatActions() const {
    QVornaMain& w = *window;
    // The pairs are built anew at each call, while the actions stay the window's own. A default
    // changed in the reader has to be changed here too: the first test inverts each of these
    // values before reading and expects the value itself afterwards.
    return {{w.actionShowSensors, true},
            {w.actionColorBar, true},
            {w.actionLatency, true},
            {w.actionBaselineArea, true},
            {w.actionTriggerpoint, true},
            {w.actionXTick, true},
            {w.actionYTick, true},
            {w.actionXTickLabel, true},
            {w.actionYTickLabel, true},
            {w.actionGlobalPower, true},
            {w.actionDataSetNames, true},
            {w.actionSensorNames, true},
            {w.actionLegend, true},
            {w.actionBackground, true},
            {w.actionShowData, true},
            {w.actionShow3dGrid, false},
            {w.actionShowMEGSensors, false},
            {w.action3dIntervals, false},
            {w.action3dChannelGroups, false},
            {w.action3dChannelGroupsHideRemaining, false},
            {w.actionShowFiducials, false},
            {w.actionShowAxes, false},
            {w.actionCursor, false},
            {w.actionGrid, false},
            {w.actionFrame, false},
            {w.actionCursorLabel, false},
            {w.actionStep, false},
            {w.action2dChannelGroups, false},
            {w.action2dIntervals, false},
            {w.actionPlanarView, false}};
  }
};

// --- Display actions ---------------------------------------------------------------------------

TEST_F(WorkspaceDisplay, WithoutTheGroupsEveryActionTakesItsDefaultAndNoneIsTriggered) {
  // The spies are held through pointers because a QSignalSpy is a QObject and can be neither
  // copied nor moved into a vector. They have to outlive the read, since a spy counts only while
  // it exists.
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (const auto& [action, checked] : formatActions()) {
    // Starts each action on the wrong side: actionShowSensors is unchecked here and must be
    // checked after the read, actionGrid the reverse. An action the reader skipped would keep the
    // inverted state and fail below.
    action->setChecked(!checked);
    spies.push_back(std::make_unique<QSignalSpy>(action, &QAction::triggered));
  }
  for (QAction* a : {window->actionAxesArrTiled, window->actionSelectionHorizontal,
                     window->actionAxesArrProjected, window->actionSelectionRubberband}) {
    a->setChecked(true);
    // setChecked emits toggled but not triggered; triggered comes from a user's activation or from
    // trigger(). The count therefore tells whether the reader restored the state quietly or acted
    // as if the entry had been chosen.
    spies.push_back(std::make_unique<QSignalSpy>(a, &QAction::triggered));
  }
  window->eegView->panelHeight = 70;
  window->eegView->panelWidth = 90;
  // The file holds none of the display groups, so each value compared from here on must come from
  // the reader's defaults.
  readGroups({});
  for (const auto& [action, checked] : formatActions())
    EXPECT_EQ(action->isChecked(), checked) << action->objectName().toStdString();
  // The default is 50 in the file's unit and 500 in the view, as the view's field holds ten times
  // the stored number. The 70 set before must be gone.
  EXPECT_EQ(window->eegView->panelHeight, 500);
  EXPECT_EQ(window->eegView->panelWidth, 500);
  EXPECT_TRUE(window->actionSelectionRubberband->isChecked());
  EXPECT_FALSE(window->actionSelectionHorizontal->isChecked());
  EXPECT_TRUE(window->actionAxesArrProjected->isChecked());
  EXPECT_FALSE(window->actionAxesArrVertical->isChecked());
  EXPECT_FALSE(window->actionAxesArrTiled->isChecked());
  for (const auto& spy : spies)
    EXPECT_EQ(spy->count(), 0);
}

TEST_F(WorkspaceDisplay, AxesSizesAreTenTimesTheNumberInSinglePrecisionTruncated) {
  // 12.34 gives 123.4 and is cut to 123. -0.05 gives -0.5, which truncation toward zero turns into
  // 0 where rounding down would give -1. 1e30 gives 1e31, which a float can hold but an int
  // cannot, and the expected field is then 0.
  const std::vector<std::pair<QVariant, int>> cases = {
      {12.34, 123}, {-0.05, 0}, {2.5, 25}, {QStringLiteral("abc"), 500}, {1e30, 0}}; // abc: 50
  for (const auto& [stored, field] : cases) {
    // Both keys get the same number, so one expected value serves height and width. The order of
    // the cases matters a little: when "abc" is read the fields still hold 25 from 2.5, so 500
    // shows that the default is put in and not the old size kept.
    readGroups({{"2dFormat", {{"AxesHeight", stored}, {"AxesWidth", stored}}}});
    EXPECT_EQ(window->eegView->panelHeight, field) << shown(stored);
    EXPECT_EQ(window->eegView->panelWidth, field) << shown(stored);
  }
}

TEST_F(WorkspaceDisplay, GridsAreIndependentAndTheLastTrueArrangementAndSelectionWin) {
  // The two grids get opposite values, so a reader that let one key drive both actions would fail
  // one of the two checks.
  readGroups({{"3dFormat", {{"ShowGrid3d", true}}}, {"2dFormat", {{"ShowGrid2d", false}}}});
  EXPECT_TRUE(window->actionShow3dGrid->isChecked());
  EXPECT_FALSE(window->actionGrid->isChecked());

  struct Layout {
    bool projected, vertical, tiled;
    QAction* checked; // null: none of the three
  };
  // The keys count in the order projected, vertical, tiled: vertical and tiled both true leave
  // tiled, projected and vertical leave vertical. In the last row all three are stored as false,
  // which is not the same as a missing group: nothing is checked, though the default would be
  // projected, and the vertical of the row before must be cleared.
  for (const Layout& c : {Layout{false, true, true, window->actionAxesArrTiled},
                          Layout{true, true, false, window->actionAxesArrVertical},
                          Layout{false, false, false, nullptr}}) {
    readGroups({{"AxesLayout",
                 {{"AxesArrProjected", c.projected},
                  {"AxesArrVertical", c.vertical},
                  {"AxesArrTiled", c.tiled}}}});
    // With a null pointer in the row no action compares equal, so the same line expects all three
    // to be unchecked.
    for (QAction* a : {window->actionAxesArrProjected, window->actionAxesArrVertical,
                       window->actionAxesArrTiled})
      EXPECT_EQ(a->isChecked(), a == c.checked)
          << a->objectName().toStdString() << " for " << c.projected << c.vertical << c.tiled;
  }
  // The selection mode follows the same rule: horizontal counts after rubberband, so it wins when
  // both are true.
  readGroups({{"SelectionType", {{"SelectionRubberband", true}, {"SelectionHorizontal", true}}}});
  EXPECT_TRUE(window->actionSelectionHorizontal->isChecked());
  EXPECT_FALSE(window->actionSelectionRubberband->isChecked());
}

// --- 3-D options, snapshots and plot arrays ----------------------------------------------------

TEST_F(WorkspaceDisplay, WithoutTheGroupsThe3dOptionsTakeTheirDefaults) {
  QVornaDialogs::QVornaConfigureStudyDialog& d = study();
  QVornaDockWidgets::QVornaGLViewer& v = viewer();
  // The assignments from here down to the read put in values that differ from the defaults
  // expected below, for example 7 colours against 20 and a field of view of 20 against 4.8. Those
  // checks can then pass only if the read has really written the fields.
  d.viewAverageOptionsStackedWidget->setCurrentIndex(3);
  d.nColors = 7;
  d.pValueLower = 0.2F;
  d.pColorCoverRange = 0.1F;
  d.cutRealBot = 1.0F;
  d.pvalueLowerCheck->setCheckState(Qt::Checked);
  v.m_coverColor = Qt::red;
  v.m_sensorColor = Qt::green;
  v.m_fieldOfView = 20.0F;
  v.scalpMaps.m_modelXStretch = 3.0F;
  v.m_sensorLift = 0.5F;
  d.snapShotFileNameEdit->setText("x");
  d.snapshot3dFormatCombo->setCurrentIndex(0);
  d.columnMajorRadioDataSets->setChecked(true);
  d.rowsSubPlotSpin->setValue(7);
  readGroups({});
  EXPECT_EQ(d.viewAverageOptionsStackedWidget->currentIndex(), 0);
  EXPECT_EQ(d.activeColorMap, 0);
  EXPECT_EQ(d.currentColorMode, 0);
  EXPECT_EQ(d.activeRenderStyle, 0);
  EXPECT_EQ(d.nColors, 20);
  EXPECT_EQ(d.nColorsSmooth, 250);
  EXPECT_FLOAT_EQ(d.pValueLower, 0.05F);
  EXPECT_FLOAT_EQ(d.pValueUpper, 0.05F);
  EXPECT_FLOAT_EQ(d.pColorCoverRange, 0.5F);
  EXPECT_FLOAT_EQ(d.colorByAmp, 0.5F);
  EXPECT_EQ(d.pvalueLowerCheck->checkState(), Qt::Unchecked);
  EXPECT_EQ(d.pvalueUpperCheck->checkState(), Qt::Unchecked);
  EXPECT_FLOAT_EQ(d.cutRealBot, -0.07F);
  EXPECT_EQ(d.cutRealBotXRot, -20);
  EXPECT_FLOAT_EQ(v.scalpMaps.m_coverDistance, 0.02F);
  EXPECT_FLOAT_EQ(v.scalpMaps.m_coverEdgeWidth, 0.01F);
  // QColor compares alpha along with the other components, so the default cover colour must be
  // fully opaque white.
  EXPECT_EQ(v.m_coverColor, QColor(255, 255, 255, 255));
  EXPECT_EQ(v.m_sensorColor, QColor(0, 0, 0, 255));
  EXPECT_FLOAT_EQ(v.scalpMaps.m_thetaScaling, 1.0F);
  EXPECT_FLOAT_EQ(v.m_fieldOfView, 4.8F);
  EXPECT_FLOAT_EQ(v.scalpMaps.m_modelYOffset, 0.0F);
  EXPECT_FLOAT_EQ(v.scalpMaps.m_modelXStretch, 1.0F);
  // The rotation is kept as a double while the neighbouring scaling, offset and stretch are
  // floats, hence the different comparison here.
  EXPECT_DOUBLE_EQ(v.scalpMaps.m_modelXRot, 0.0);
  EXPECT_FLOAT_EQ(v.m_sensorLift, 0.06F);
  EXPECT_FLOAT_EQ(v.m_sensorMarkerScale, 1.0F);
  EXPECT_FLOAT_EQ(v.m_megSensorHeight, 1.0F);
  EXPECT_DOUBLE_EQ(d.LightSpecularSpin->value(), 1.0);
  EXPECT_DOUBLE_EQ(d.LightAmbientSpin->value(), 0.0);
  EXPECT_DOUBLE_EQ(d.LightDiffuseSpin->value(), 1.0);
  // A QDoubleSpinBox rounds to its number of decimals when a value is set, so 0.35 comes back only
  // if this spin box keeps at least two.
  EXPECT_DOUBLE_EQ(d.MaterialSpecularSpin->value(), 0.35);
  EXPECT_EQ(d.MaterialSpecularExponentSpin->value(), 50);
  EXPECT_EQ(d.snapShotFileNameEdit->text(), "SnapShot");
  EXPECT_EQ(d.snapshotAutomaticNamingStartIndex->value(), 1);
  EXPECT_EQ(d.snapshot3dQualitySpin->value(), 100);
  EXPECT_EQ(d.snapshot3dFormatCombo->currentText(), "JPG");
  EXPECT_EQ(d.snapshotCurveFormatCombo->currentText(), "SVG");
  EXPECT_TRUE(d.rowMajorRadioDataSets->isChecked());
  EXPECT_FALSE(d.columnMajorRadioDataSets->isChecked());
  EXPECT_TRUE(d.rowMajorRadioTiming->isChecked());
  EXPECT_EQ(d.rowsSubPlotSpin->value(), 2);
  EXPECT_EQ(d.columnsSubPlotSpin->value(), 10);
  EXPECT_EQ(d.backgroundOverlapVerticalSpin->value(), 30);
  EXPECT_EQ(d.backgroundOverlapHorizontalSpin->value(), 30);
}

TEST_F(WorkspaceDisplay, FormatsMatchExactlyAndPreferencesOtherThanOneAreColumnMajor) {
  QVornaDialogs::QVornaConfigureStudyDialog& d = study();
  // Chooses PNG first, so that the "jpg" read next has something to leave alone: it differs from
  // the entry JPG in case, matches no entry, and the choice stays as it was. "BMP" matches and is
  // taken.
  d.snapshot3dFormatCombo->setCurrentText("PNG");
  readGroups({{"Snapshots", {{"SnapShot3dFormat", "jpg"}, {"SnapShotCurveFormat", "BMP"}}}});
  EXPECT_EQ(d.snapshot3dFormatCombo->currentText(), "PNG");
  EXPECT_EQ(d.snapshotCurveFormatCombo->currentText(), "BMP");

  // The one row-major case stands between two column-major ones, so the buttons have to switch in
  // both directions. The 2 shows that any number other than 1, and not just 0, is tested as
  // column-major.
  for (const auto& [preference, rowMajor] :
       std::vector<std::pair<int, bool>>{{2, false}, {1, true}, {0, false}}) {
    readGroups(
        {{"PlotArrays",
          {{"DataSetPositionPreference", preference}, {"TimingPositionPreference", preference}}}});
    EXPECT_EQ(d.rowMajorRadioDataSets->isChecked(), rowMajor) << preference;
    EXPECT_EQ(d.columnMajorRadioDataSets->isChecked(), !rowMajor) << preference;
    EXPECT_EQ(d.columnMajorRadioTiming->isChecked(), !rowMajor) << preference;
  }
}

// The naming switch's own reaction asks for a folder when the edit names none: a read restores
// the switch and the folder without asking.
TEST_F(WorkspaceDisplay, AutomaticNamingIsRestoredWithoutAskingForAFolder) {
  // Empties the edit so that the switch's own reaction would have its reason to ask for a folder,
  // should the read set it off.
  study().snapShotFolderEdit->clear();
  // The folder is one this test never creates. Its path must come back as stored, so the reader
  // may not drop or replace it for being absent.
  readGroups({{"Snapshots",
               {{"AutomaticNamingStatus", true},
                {"AutomaticSnapShot3d", true},
                {"SnapShotFolder", path("no-such-folder")}}}});
  EXPECT_TRUE(study().automaticSnapShotNamingCheck->isChecked());
  EXPECT_TRUE(study().automaticSnapShots3dView->isChecked());
  EXPECT_EQ(study().snapShotFolderEdit->text(), path("no-such-folder"));
}

TEST_F(WorkspaceDisplay, PositioningGoesToTheSpinsInTheViewersPrecision) {
  QVornaDialogs::QVornaConfigureStudyDialog& d = study();
  // Enough decimals that the spin boxes keep what they are given.
  d.modelThetaScalingSpin->setDecimals(17);
  d.modelXRotSpin->setDecimals(17);
  // 0.1 has no exact binary form, so its float and double values differ. Storing the same number
  // under both keys makes visible which option passes through a float on its way to the spin box.
  readGroups({{"3dSensorPositioning", {{"ThetaScaling", 0.1}, {"ModelXRot", 0.1}}}});
  // This is 0.1F widened to a double: the spin box gets the value after the viewer's float has
  // rounded it. The comparison is exact on purpose, and it relies on the raised decimals, since
  // with two of them the box would show plain 0.1.
  EXPECT_EQ(d.modelThetaScalingSpin->value(), 0.10000000149011612);
  EXPECT_EQ(viewer().scalpMaps.m_thetaScaling, 0.1F);
  // The rotation is a double throughout, so the stored 0.1 arrives unchanged in the spin box and
  // in the viewer.
  EXPECT_EQ(d.modelXRotSpin->value(), 0.1);
  EXPECT_EQ(viewer().scalpMaps.m_modelXRot, 0.1);
}

TEST_F(WorkspaceDisplay, TheMappingFlagIsTheSameAfterThePositioning) {
  const QString file =
      workspace("positioning.vws", {}, {}, {{"3dSensorPositioning", {{"ThetaScaling", 0.5}}}});
  // Both starting values are needed: a read that always ended by setting the flag to true, or to
  // false, would pass with one of them and fail with the other.
  for (bool mapping : {true, false}) {
    viewer().mappingActive = mapping;
    QSettings s(file, QSettings::IniFormat);
    ws::readViewGroups(*window, s);
    EXPECT_EQ(viewer().mappingActive, mapping);
  }
}

TEST_F(WorkspaceDisplay, QuantileSwitchesPreferTheirOwnKeyOverTheOlderOne) {
  QCheckBox* lower = study().pvalueLowerCheck;
  QCheckBox* upper = study().pvalueUpperCheck;
  // Only the older keys are present here, and they alone must switch both boxes on.
  readGroups({{"3dColor", {{"pLowerQuantilEnabled", true}, {"pUpperQuantilEnabled", true}}}});
  EXPECT_EQ(lower->checkState(), Qt::Checked);
  EXPECT_EQ(upper->checkState(), Qt::Checked);
  // The lower switch now has both keys in conflict and its own false must beat the older true. Its
  // box is still checked from the read before, so it has to be actively cleared. The upper switch
  // has just its own key.
  readGroups({{"3dColor",
               {{"LowerQuantilEnabled", false},
                {"pLowerQuantilEnabled", true},
                {"UpperQuantilEnabled", true}}}});
  EXPECT_EQ(lower->checkState(), Qt::Unchecked);
  EXPECT_EQ(upper->checkState(), Qt::Checked);
}

// --- The writer --------------------------------------------------------------------------------

TEST_F(WorkspaceDisplay, WriterKeysOfTheDisplayGroups) {
  // 25 in the view is to be written as 2.5, the reverse of the reader's factor of ten.
  window->eegView->panelHeight = 25;
  window->navigator->AxesTickPen->setColor(QColor(1, 2, 3));
  study().pvalueLowerCheck->setCheckState(Qt::Checked);
  study().pValueUpper = 0.25F;
  viewer().m_fieldOfView = 12.5F;
  study().columnMajorRadioTiming->setChecked(true);
  study().rowMajorRadioDataSets->setChecked(true);
  const QString file = path("display.vws");
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
  // A key that was not written yields an invalid QVariant here, so the comparisons below fail on
  // it instead of stopping the test run. Numbers and switches are compared as text, the form in
  // which an ini file holds them.
  QMap<QString, QVariant> k = allKeys(file);
  EXPECT_EQ(k["3dFormat/GraphFormat3d"].toString(), "0");
  EXPECT_EQ(k["ScalpAlgorithm/ScalpMethod"].toString(), "0");
  EXPECT_EQ(k["2dFormat/AxesHeight"].toDouble(), 2.5);
  EXPECT_EQ(k["AxesStyle/AxesTickColor"].value<QColor>(), QColor(1, 2, 3));
  // Only the tick pen was given this colour, so the caption's font colour has to be written from
  // the same pen.
  EXPECT_EQ(k["AxesStyle/AxesTickCaptionFontColor"].value<QColor>(), QColor(1, 2, 3));
  // The keys the reader asks for are written too, the older ones beside them.
  EXPECT_EQ(k["3dColor/LowerQuantilEnabled"].toString(), "true");
  EXPECT_EQ(k["3dColor/pLowerQuantilEnabled"].toString(), "true");
  // The upper box was left alone, so its key must say false while the lower one says true: each
  // switch is written from its own box.
  EXPECT_EQ(k["3dColor/UpperQuantilEnabled"].toString(), "false");
  EXPECT_FLOAT_EQ(k["3dColor/UpperSigQuantil"].toFloat(), 0.25F);
  EXPECT_FLOAT_EQ(k["3dSensorPositioning/FieldOfView"].toFloat(), 12.5F);
  // Mirrors the reader: column-major is written as 0 and row-major as 1. The two arrays are set to
  // different orders so that swapped keys would show.
  EXPECT_EQ(k["PlotArrays/TimingPositionPreference"].toString(), "0");
  EXPECT_EQ(k["PlotArrays/DataSetPositionPreference"].toString(), "1");

  // Reads the file with a parser other than QSettings, to see that its sections and keys also hold
  // up outside Qt. Without the interpreter the rest is skipped, but the checks above have already
  // run.
  const QJsonObject ini = parsedByPython(file);
  if (ini.isEmpty())
    GTEST_SKIP() << "/usr/bin/python3 is not there";
  // The page number belongs to no group, and QSettings writes such keys into the section General.
  EXPECT_TRUE(ini["General"].toObject().contains("OptCurrentStackPage"));
  for (const char* group :
       {"3dFormat", "ScalpAlgorithm", "2dFormat", "2dFormatExtended", "AxesStyle", "3dColor",
        "3dCover", "3dSensorPositioning", "3dHeadModel", "3dSensors", "3dLight", "Snapshots",
        "PlotArrays", "SelectionType", "AxesLayout"})
    EXPECT_TRUE(ini.contains(QLatin1String(group))) << group;
  // Comparing the number of entries with the table catches a row that was not written as well as
  // an extra key the table does not know.
  EXPECT_EQ(ini["AxesStyle"].toObject().size(), int(ws::axesStyleKeys().size()));
}

// --- A session saved and reopened --------------------------------------------------------------

// The mapper's view comes back as saved, the planar map or the head, whatever the window showed
// before the reopening.
TEST_F(WorkspaceDisplay, TheMappersPlanarViewComesBackAsSaved) {
  for (const bool planar : {true, false}) {
    SCOPED_TRACE(planar);
    window->actionPlanarView->setChecked(planar);
    // Setting the action must already move the viewer's projection to 1 or 0; otherwise the
    // comparison after the reopening would say nothing about the viewer.
    ASSERT_EQ(viewer().m_planarProjection, planar ? 1.0F : 0.0F);
    const QString saved = path(QStringLiteral("planar%1.vws").arg(int(planar)));
    ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, saved));
    ASSERT_TRUE(window->NewVorna(true));
    // Flipped after NewVorna and right before the read, so the saved state can come only from the
    // file and not from what the window happened to show.
    window->actionPlanarView->setChecked(!planar);
    ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, saved));
    EXPECT_EQ(window->actionPlanarView->isChecked(), planar);
    EXPECT_EQ(viewer().m_planarProjection, planar ? 1.0F : 0.0F);
  }
}

TEST_F(WorkspaceDisplay, EveryDisplayOptionComesBackAsSaved) {
  // Where the defaults are checked further up, the values here differ from them, such as 12
  // colours against 20 or a start index of 4 against 1. An option lost in saving or reading would
  // fall back to its default and be noticed.
  readGroups({{"3dFormat",
               {{"ShowGrid3d", true},
                {"ShowSensors", false},
                {"ShowColorbar", false},
                {"ShowIntervals3d", true},
                {"ShowAxes", true}}},
              {"2dFormat",
               {{"ShowBaselineArea", false},
                {"ShowCursor", true},
                {"ShowYTickLabel", false},
                {"ShowLegend", false},
                {"ShowFrame", true},
                {"AxesHeight", 12.5},
                {"AxesWidth", 33},
                {"ShowData", false}}},
              {"2dFormatExtended", {{"ShowCursorLabels", true}, {"ShowIntervals2d", true}}},
              {"3dColor",
               {{"ActiveRenderStyle", 2},
                {"CurrentColorMode", 1},
                {"ActiveColorMap", 3},
                {"flipColorMap", true},
                {"NColors", 12},
                {"NColorsSmooth", 100},
                {"LowerSigQuantil", 0.01},
                {"UpperSigQuantil", 0.1},
                {"PColorCoverRange", 0.25},
                {"ColorByAmp", 1.5},
                {"LowerQuantilEnabled", true}}},
              {"3dCover",
               {{"CutRealBot", -0.02},
                {"SensorCoverDistance", 0.03},
                {"CutRealBotXRot", -10},
                {"coverColor", QColor(10, 20, 30)},
                {"CoverEdgeWidth", 0.05}}},
              {"3dSensorPositioning",
               {{"ThetaScaling", 1.25},
                {"FieldOfView", 10.5},
                {"ModelYOffset", 0.01},
                {"ModelZOffset", -0.02},
                {"ModelXStretch", 1.5},
                {"ModelXRot", 12}}},
              {"3dHeadModel", {{"CurrentHeadModel", 1}}},
              {"3dSensors",
               {{"sensorColor", QColor(200, 0, 0)},
                {"UseOtherModelForSensors", true},
                {"ModelForSensors", 2},
                {"sensorHeadDistance", 0.04},
                {"sensorSize", 1.5},
                {"sensorHeight", 3},
                {"sensorType", 2}}},
              {"3dLight",
               {{"LightSpecular", 0.5},
                {"LightAmbient", 0.25},
                {"LightDiffuse", 0.75},
                {"MaterialSpecular", 0.5},
                {"MaterialSpecularExponent", 20}}},
              {"Snapshots",
               {{"AutomaticNamingStatus", true},
                {"AutomaticSnapShot3d", true},
                {"SnapShotFolder", "/shots"},
                {"SnapShotFileName", "fig"},
                {"SnapShotStartIndex", 4},
                {"SnapShot3dQuality", 80},
                {"SnapShot3dFormat", "PNG"},
                {"SnapShotCurveFormat", "PNG"}}},
              {"PlotArrays",
               {{"DataSetPositionPreference", 0},
                {"ManualArr", true},
                {"ManualNRows", 3},
                {"ManualNCols", 4},
                {"AllowOverlap", true},
                {"vertOverlap", 10},
                {"horzOverlap", 20}}},
              {"SelectionType", {{"SelectionRubberband", false}, {"SelectionHorizontal", true}}},
              {"AxesLayout", {{"AxesArrProjected", false}, {"AxesArrVertical", true}}}},
             {{"OptCurrentStackPage", 5}});
  // Confirms that the crafted values reached the window, 12.5 becoming 125, before anything is
  // saved. Without it a failed first read would go on to compare defaults with defaults.
  ASSERT_EQ(window->eegView->panelHeight, 125);
  const QString saved = path("session.vws");
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, saved));

  ASSERT_TRUE(window->NewVorna(true));
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, saved));
  QSettings s(saved, QSettings::IniFormat);
  // Pairs each group with the reader's own key table, so a key added to one of these tables is
  // covered here without a change. The tables are pointed to, not copied, and the empty name
  // stands for keys outside any group.
  const std::vector<std::pair<QString, const std::vector<ws::DockKey>*>> groups = {
      {"3dFormat", &ws::format3dKeys()},
      {"2dFormat", &ws::format2dKeys()},
      {"2dFormatExtended", &ws::format2dExtendedKeys()},
      {QString(), &ws::optionsPageKeys()},
      {"3dColor", &ws::color3dKeys()},
      {"3dCover", &ws::cover3dKeys()},
      {"3dSensorPositioning", &ws::sensorPositioningKeys()},
      {"3dHeadModel", &ws::headModelKeys()},
      {"3dSensors", &ws::sensors3dKeys()},
      {"3dLight", &ws::light3dKeys()},
      {"Snapshots", &ws::snapshotKeys()},
      {"PlotArrays", &ws::plotArrayKeys()},
      {"SelectionType", &ws::selectionTypeKeys()},
      {"AxesLayout", &ws::axesLayoutKeys()}};
  for (const auto& [group, table] : groups)
    expectTargetsAsStored(s, group, *table);
  // The loop before compares the window with the saved file; these lines compare it with the
  // numbers crafted above, such as a width of 33 read as 330. A value saved wrongly and then read
  // back faithfully would pass the loop but fail here.
  EXPECT_TRUE(window->actionShow3dGrid->isChecked());
  EXPECT_EQ(window->eegView->panelWidth, 330);
  EXPECT_EQ(study().viewAverageOptionsStackedWidget->currentIndex(), 5);
  EXPECT_EQ(study().pvalueLowerCheck->checkState(), Qt::Checked);
  EXPECT_FLOAT_EQ(viewer().m_fieldOfView, 10.5F);
  EXPECT_EQ(study().snapShotFolderEdit->text(), "/shots");
  EXPECT_TRUE(study().columnMajorRadioDataSets->isChecked());
  EXPECT_TRUE(window->actionAxesArrVertical->isChecked());

  // Written once more, the display groups are the same.
  const QString again = path("again.vws");
  // Writes from the reopened window, so a value that shifts a little with each saving, for
  // instance by rounding or by the factor of ten, shows up as a difference between the two files.
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, again));
  const QMap<QString, QVariant> want = allKeys(saved), got = allKeys(again);
  for (const auto& [group, table] : groups)
    for (const ws::DockKey& row : *table) {
      // Builds the full key as QSettings names it, such as 3dFormat/ShowGrid3d; a key without a
      // group stands alone, with no leading slash.
      const QString key = group.isEmpty() ? QLatin1String(row.key) : group + '/' + row.key;
      EXPECT_EQ(shown(got.value(key)), shown(want.value(key))) << key.toStdString();
    }
}

} // namespace
