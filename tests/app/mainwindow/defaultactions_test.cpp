// The default actions of the docks' and dialogs' tool buttons: the table of pairings, the
// pairing itself, and the "Clear set" action's one connection.
#include "vornamainwindowtest.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "shell/pictograms.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "widgets/qvornapushlabel.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

namespace {

using QVornaMainWindow::QVornaMain;

// The pairings in their order: host object name, button, action ("own": the host's own action).
struct Pairing {
  const char* host;
  const char* button;
  const char* action;
};

// The table test compares these rows with buttonActionTable() position by position, so a pairing
// added, removed or moved there needs the same change here. An action may serve more than one
// button: actionDeleteCoefficients stands in a QVornaConfigureStudyDialog row and in a pMap row,
// which is why the tests look rows up by button name.
constexpr Pairing kPairings[] = {
    {"fileToolBar", "snapshotMenuButton", "actionSnapshotCurves"},
    {"fileToolBar", "printMenuButton", "actionPrintCurves"},
    {"QVNavigator", "adjustbothButton", "actionAdjustAmpBoth"},
    {"QVNavigator", "adjusttopButton", "actionAdjustMaxAmp"},
    {"QVNavigator", "adjustbottomButton", "actionAdjustMinAmp"},
    {"QVornaConfigureStudyDialog", "sensorColorField", "actionSelectSensorColor"},
    {"QVornaConfigureStudyDialog", "coverColorField", "actionSelectCoverColor"},
    {"QVornaConfigureStudyDialog", "ncolorButton", "actionNColor"},
    {"QVornaConfigureStudyDialog", "pvalueButton", "actionPColor"},
    {"QVornaConfigureStudyDialog", "tvalueButton", "actionTColor"},
    {"QVornaConfigureStudyDialog", "fvalueButton", "actionFColor"},
    {"QVornaConfigureStudyDialog", "colorbyampButton", "actionColorByAmp"},
    {"QVornaConfigureStudyDialog", "flipcolormapButton", "actionFlipColorMap"},
    {"QVornaConfigureStudyDialog", "deleteCoefficientFilesButton", "actionDeleteCoefficients"},
    {"QVornaConfigureStudyDialog", "showColorbarButton", "actionColorBar"},
    {"QVornaConfigureStudyDialog", "showLatencyButton", "actionLatency"},
    {"QVornaConfigureStudyDialog", "showSensorButton", "actionShowSensors"},
    {"QVornaConfigureStudyDialog", "coverByDistanceButton", "actionCoverBySensorDistance"},
    {"QVornaChanGroup", "getSignificantButton", "actionGetSignificant"},
    {"QVornaChanGroup", "mirrorChannelGroupButton", "actionMirrorSensorGroup"},
    {"QVornaChanGroup", "loadSensorGroupButton", "actionOpenGroupFile"},
    {"QVornaChanGroup", "saveSensorGroupButton", "actionSaveGroupFile"},
    {"QVornaChanGroup", "saveSensorGroupAsButton", "actionSaveGroupFileAs"},
    {"QVornaChanGroup", "clearSensorGroupButton", "actionClearGroupFile"},
    {"QVornaChanGroup", "createGroupFileButton", "actionAutoGroups"},
    {"QVornaChanGroup", "sphericalDistanceButton", "actionSetSphericalDistance"},
    {"QVornaChanGroup", "setSensorGroupButton", "actionSetSensorGroups"},
    {"QVornaBatchMan", "createBatchFileButton", "actionCreateBatchFile"},
    {"QVornaBatchMan", "openBatchFileButton", "actionOpenBatchFile"},
    {"QVornaBatchMan", "saveBatchFileButton", "actionSaveBatchFile"},
    {"QVornaBatchMan", "saveBatchFileAsButton", "actionSaveBatchFileAs"},
    {"QVornaBatchMan", "browseBatchFileButton", "actionBrowseBatchFile"},
    {"QVornaBatchMan", "clearBatchFileButton", "actionClearBatchFile"},
    {"QVornaBatchMan", "setBatchFileButton", "actionSetBatchFile"},
    {"QVornaBatchMan", "exploreButton", "actionExploreFolder"},
    {"QVornaIntervalMan", "clearIntervalFileButton", "actionClearIntervalFile"},
    {"QVornaIntervalMan", "createIntervalFileButton", "actionAutoIntervals"},
    {"QVornaIntervalMan", "openIntervalFileButton", "actionOpenIntervalFile"},
    {"QVornaIntervalMan", "saveIntervalFileButton", "actionSaveIntervalFile"},
    {"QVornaIntervalMan", "setIntervalFileButton", "actionSetIntervalFile"},
    {"QVEConfigEd", "sphericalButton", "actionSphericalCoordinates"},
    {"QVEConfigEd", "cartesianButton", "actionCartesianCoordinates"},
    {"QVEConfigEd", "clearSensorConfigButton", "actionClearSensorSet"},
    {"QVEConfigEd", "loadSensorConfigButton", "actionOpenSensorSet"},
    {"QVEConfigEd", "saveSensorConfigButton", "actionSaveSensorSet"},
    {"QVEConfigEd", "setSensorConfigButton", "actionSetSensorSet"},
    {"QVEConfigEd", "radiansButton", "actionRadians"},
    {"QVEConfigEd", "degreesButton", "actionDegrees"},
    {"QVEConfigEd", "saveSensorConfigTextButton", "actionSaveSensorSetText"},
    {"QVEConfigEd", "saveSensorConfigHtmlButton", "actionSaveSensorSetHtml"},
    {"QVEConfigEd", "saveSensorConfigAsButton", "actionSaveSensorSetAs"},
    {"QVMEGSConfigEd", "magnetometerButton", "actionMagnetoMeter"},
    {"QVMEGSConfigEd", "gradiometerButton", "actionGradioMeter"},
    {"TrialSelector", "showAEMButton", "actionShowAEM"},
    {"TrialSelector", "showTrialsButton", "actionShowTrials"},
    {"QVornaCalculateDialog", "loadDesignButton", "actionOpenFactorialDesign"},
    {"QVornaCalculateDialog", "loadRecentDesignButton", "actionOpenRecentFactorialDesign"},
    {"QVornaCalculateDialog", "saveDesignButton", "actionSaveFactorialDesign"},
    {"QVornaCalculateDialog", "saveDesignAsButton", "actionSaveFactorialDesignAs"},
    {"QVornaCalculateDialog", "clearDesignButton", "actionClearFactorialDesign"},
    {"QVornaCalculateDialog", "autoGetSensorGroupNames", "actionAutoGetSensorGroups"},
    {"QVornaCalculateDialog", "autoGetIntervalNames", "actionAutoGetIntervals"},
    {"QVornaCalculateDialog", "saveCalculationButton", "actionSaveCalculation"},
    {"QVornaCalculateDialog", "openCalculationButton", "actionOpenCalculation"},
    {"QVornaCalculateDialog", "openRecentCalculationButton", "actionOpenRecentCalculation"},
    {"QVornaCalculateDialog", "clearCalculationButton", "actionClearCalculation"},
    {"QVornaPropertiesWnd", "alphabeticOrderButton", "actionAlphabeticOrder"},
    {"QVornaPropertiesWnd", "groupedOrderButton", "actionGroupedOrder"},
    {"QVornaPropertiesWnd", "clearSetButton", "actionClearSet"},
    {"QVornaPropertiesWnd", "setForAllButton", "actionSetForAll"},
    {"QVornaPropertiesWnd", "setForOneButton", "actionSetForOne"},
    {"QVornaStatsDlg", "openRSessionButton", "actionOpenRSession"},
    {"QVornaStatsDlg", "rerunAnovaButton", "actionRerunANOVA"},
    {"QVornaStatsDlg", "posthocButton", "actionANOVAPostHocs"},
    {"QVornaStatsDlg", "graphsButton", "actionANOVAGraphs"},
    {"QVornaStatsDlg", "changeDesignButton", "actionChangeDesign"},
    {"pMap", "activateMapperToolButton", "actionActivateMapper"},
    {"pMap", "deactivateMapperToolButton", "actionDeactivateMapper"},
    {"pMap", "graphTypeSingleButton", "actionGraphTypeSingle"},
    {"pMap", "graphTypeSingleInfoButton", "actionGraphTypeSingleInfo"},
    {"pMap", "graphTypeColumnsAndRowsButton", "actionGraphTypeColumnsAndRows"},
    {"pMap", "graphTypeColumnsAndRowsInfoButton", "actionGraphTypeColumnsAndRowsInfo"},
    {"pMap", "leadFieldRecalcButton", "actionDeleteCoefficients"},
    {"QVornaGlobalOptionsDialog", "PathExploreResourceButton", "actionOpenResourceFolder"},
};

// GoogleTest makes a new fixture object for each test, so the buttons, actions and checked states
// that one test adds to its window do not carry over to the next.
class DefaultActions : public testing::Test {
protected:
  void SetUp() override { window = vornaTest::mainWindow(); }
  std::unique_ptr<QVornaMain> window;
};

TEST_F(DefaultActions, TableListsThePairingsInOrder) {
  const QList<QVornaMain::ButtonAction> table = window->buttonActionTable();
  // The sizes must agree before the loop starts: it counts up to the window's table size, and a
  // longer table would read past the end of kPairings.
  ASSERT_EQ(table.size(), static_cast<int>(std::size(kPairings)));
  for (int i = 0; i < table.size(); ++i) {
    const Pairing& expected = kPairings[i];
    const QVornaMain::ButtonAction& row = table[i];
    // A null host stops the test here, because the next line calls objectName() on it. The
    // messages print the button, since host names repeat over many rows.
    ASSERT_NE(row.host, nullptr) << expected.button;
    EXPECT_EQ(row.host->objectName(), QLatin1String(expected.host)) << expected.button;
    EXPECT_EQ(row.buttonName, QLatin1String(expected.button));
    EXPECT_EQ(row.actionName, QLatin1String(expected.action));
  }
}

// The test fills in whatever buttons and actions are missing, under the names the table looks for,
// then pairs them and asks for the table again. The fresh call matters: a row holds the pointers
// found when the table was made, so the rows of the first loop do not learn about objects created
// during it.
TEST_F(DefaultActions, EveryButtonTheHostsHaveShowsItsAction) {
  // The hosts' forms give them their buttons and own actions; here every host gets them.
  QList<QToolButton*> buttons;
  for (const QVornaMain::ButtonAction& row : window->buttonActionTable()) {
    if (!row.button) {
      // The host becomes the parent, so it owns the new button and deletes it. The table finds the
      // button by its object name, so the name must be set before the table is asked for again.
      auto* button = new QToolButton(row.host);
      button->setObjectName(row.buttonName);
    }
    QObject* owner = row.host;
    // The leadFieldRecalcButton row has pMap as its host, but its action belongs to another host.
    // Created under row.host, the action would sit in the wrong place for the shared pairing
    // checked below.
    if (row.buttonName == QLatin1String("leadFieldRecalcButton"))
      owner = window->configureStudyDialog; // the study dialog's own action
    // The extra search prevents duplicates. Two rows name actionDeleteCoefficients, and both can
    // still read null in this table after the first of them has had its action created; findChild
    // looks through the window's whole object tree and finds that one.
    if (!row.action && !window->findChild<QAction*>(row.actionName)) {
      auto* action = new QAction(owner);
      action->setObjectName(row.actionName);
    }
  }
  // Pairing works on the objects that exist when it runs, so it has to come after the loop has
  // supplied the missing ones.
  window->pairButtonActions();
  for (const QVornaMain::ButtonAction& row : window->buttonActionTable()) {
    // Both pointers are checked before the comparison: a missing button would be dereferenced, and
    // a missing action would equal the null default action of an unpaired button.
    ASSERT_NE(row.button, nullptr) << row.buttonName.toStdString();
    ASSERT_NE(row.action, nullptr) << row.actionName.toStdString();
    EXPECT_EQ(row.button->defaultAction(), row.action) << row.buttonName.toStdString();
  }
  // The study dialog's button and the mapper's recalculation button share one action.
  const QList<QVornaMain::ButtonAction> table = window->buttonActionTable();
  // The lambda refers to the local table, which therefore has to outlive its calls. An unknown
  // name gives null; the cast there gives both returns the type QToolButton*, which the deduced
  // return type requires.
  const auto find = [&table](const char* name) {
    for (const QVornaMain::ButtonAction& row : table)
      if (row.buttonName == QLatin1String(name))
        return row.button;
    return static_cast<QToolButton*>(nullptr);
  };
  EXPECT_EQ(find("leadFieldRecalcButton")->defaultAction(),
            find("deleteCoefficientFilesButton")->defaultAction());
  // Both show the crossed-out coefficient matrix, not the stand-in's "...".
  const QImage crossedOut =
      QVornaIcons::icon(QStringLiteral("DeleteCoefficients_32.png")).pixmap(32).toImage();
  // Two null images compare equal, so without this check a picture that failed to load could match
  // two buttons without icons.
  ASSERT_FALSE(crossedOut.isNull());
  for (const char* name : {"leadFieldRecalcButton", "deleteCoefficientFilesButton"})
    EXPECT_EQ(find(name)->icon().pixmap(32).toImage(), crossedOut) << name;
  // A QToolButton takes its checkable, checked and enabled states from its default action. The
  // test changes the action and reads the button, in both directions, to show that the pairing is
  // live and not a copy made once.
  QToolButton* flip = find("flipcolormapButton");
  EXPECT_TRUE(flip->isCheckable());
  window->actionFlipColorMap->setChecked(true);
  EXPECT_TRUE(flip->isChecked());
  window->actionFlipColorMap->setChecked(false);
  EXPECT_FALSE(flip->isChecked());
  // The post-hoc button is usable only once its action is enabled again.
  QToolButton* posthoc = find("posthocButton");
  // The button is disabled although nothing here disabled it: it follows actionANOVAPostHocs,
  // which is off after construction.
  EXPECT_FALSE(posthoc->isEnabled());
  window->actionANOVAPostHocs->setEnabled(true);
  EXPECT_TRUE(posthoc->isEnabled());
}

// Unlike the test above, this one adds no objects and does not call pairButtonActions() itself, so
// what it sees comes from building the window alone. The states of actionANOVAPostHocs and
// actionFlipColorMap checked here are the ones that test starts from.
TEST_F(DefaultActions, AfterConstructionTheFileToolbarButtonsShowTheCurvesAndPostHocsAreOff) {
  EXPECT_EQ(window->snapshotMenuButton->defaultAction(), window->actionSnapshotCurves);
  EXPECT_EQ(window->printMenuButton->defaultAction(), window->actionPrintCurves);
  EXPECT_FALSE(window->actionANOVAPostHocs->isEnabled());
  EXPECT_TRUE(window->actionFlipColorMap->isCheckable());
}

TEST_F(DefaultActions, ClearSetRunsTheClearingSlotOnce) {
  // Counting connections finds a doubled one without running the slot. With two connections a
  // single click would run the clearing twice and could take a second data set with it.
  EXPECT_EQ(vornaTest::programTriggeredConnections(window->actionClearSet), 1);
}

// The test goes through three stages: the state both switches have after construction, a repeated
// setup that must stay silent, and real mouse presses that must be reported. The silent stage and
// the presses use only the first switch, and their order matters because the signal spies keep
// counting from one to the next.
TEST_F(DefaultActions, LinkSwitchesStartLinkedWithTheLockPicturesWithoutTellingAnyone) {
  struct Switch {
    QVornaWidgets::QVornaPushLabel* label;
    const char* unlocked;
    const char* locked;
  };
  // The array below reads both labels through this pointer, so a missing navigator has to end the
  // test before it.
  ASSERT_NE(window->eegVertNavigator, nullptr);
  const Switch switches[] = {
      {window->eegVertNavigator->NVisibleChanApplyLink, ":/Resource/VertAutoUnLockTop_12.xpm",
       ":/Resource/VertAutoLockTop_12.xpm"},
      {window->eegVertNavigator->NVisiblePointsApplyLink, ":/Resource/VertAutoUnLockBottom_12.xpm",
       ":/Resource/VertAutoLockBottom_12.xpm"}};
  // The position in this list is the state number: 0 is "not linked" and 1 is "linked". The
  // picture paths follow the same order, unlocked first, so state 1 goes with the second text and
  // the second path.
  const QStringList texts{QStringLiteral("not linked"), QStringLiteral("linked")};
  for (const Switch& link : switches) {
    ASSERT_NE(link.label, nullptr) << link.locked;
    EXPECT_EQ(link.label->state(), 1) << link.locked;
    EXPECT_EQ(link.label->stateTexts(), texts);
    EXPECT_EQ(link.label->statePixmapPaths(),
              (QStringList{QLatin1String(link.unlocked), QLatin1String(link.locked)}));
    // Both pictures exist, and the locked one is shown.
    const QImage unlocked(QLatin1String{link.unlocked});
    const QImage locked(QLatin1String{link.locked});
    // Equal path strings do not prove that a picture can be loaded. A path without a readable
    // picture gives a null image, which ends the test here before the shown picture is compared.
    ASSERT_FALSE(unlocked.isNull()) << link.unlocked;
    ASSERT_FALSE(locked.isNull()) << link.locked;
    EXPECT_EQ(link.label->pixmap().toImage(),
              QVornaIcons::pixmap(QLatin1String{link.locked}).toImage());
  }

  // Set up again from the unlinked state: no state change reaches the view.
  QVornaWidgets::QVornaPushLabel* chan = switches[0].label;
  // The label must leave state 1 first, or setupLinkSwitches() would have nothing to change and
  // the silence would prove nothing. From 0 it has a real change to 1 to make.
  chan->setStateSilent(0);
  // A spy records only what is emitted after it is created, so both exist before the setup runs
  // and their counts start at 0.
  QSignalSpy changed(chan, &QVornaWidgets::QVornaPushLabel::stateChanged);
  QSignalSpy changedText(chan, &QVornaWidgets::QVornaPushLabel::stateStrChanged);
  window->setupLinkSwitches();
  EXPECT_EQ(chan->state(), 1);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(changedText.count(), 0);

  // A press unlinks and says so; the next one links again.
  QTest::mousePress(chan, Qt::LeftButton);
  // The count is asserted because at(0) on an empty spy would be out of range. In at(0).at(0) the
  // first index picks the emission and the second its argument: the press took the state from 1 to
  // 0, so the argument is 0.
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed.at(0).at(0).toInt(), 0);
  EXPECT_EQ(changedText.at(0).at(0).toString(), QStringLiteral("not linked"));
  QTest::mousePress(chan, Qt::LeftButton);
  EXPECT_EQ(chan->state(), 1);
  // The spies were not cleared, so the second press is emission 1; the state has gone 1, 0, 1.
  EXPECT_EQ(changedText.at(1).at(0).toString(), QStringLiteral("linked"));
}

} // namespace
