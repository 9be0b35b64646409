// The action keys: both key sets, the actions they name, the writer's follow-ups, unknown keys,
// the typed queries and the exclusive groups.
#include "mainwindow/actionkeys.h"
#include "shell/names.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>
#include <QtTest/QSignalSpy>

namespace {

using QVornaMainWindow::ActionFollowUp;
using QVornaMainWindow::actionKeyTable;
using QVornaMainWindow::QVornaMain;

// Drives the main window's actions by their string keys, by the typed queries and by the action
// groups, and checks which state and which signals come out. The key table ties each key to a
// member pointer of the window; the tests walk it, then go through setActionCheck and
// isActionChecked as callers do. SetUp gives each test a window of its own, so checked actions, a
// changed group policy or an analysis override do not carry over to the next test. Within one test
// the order of steps matters, since later checks read the state earlier ones left.
class ActionKeys : public testing::Test {
protected:
  void SetUp() override { window = vornaTest::mainWindow(); }
  std::unique_ptr<QVornaMain> window;
};

TEST_F(ActionKeys, TablesHoldTheKnownKeySetsAndEveryKeyNamesACheckableFormAction) {
  int reader = 0;
  int writer = 0;
  QSet<QString> keys;
  for (const auto& row : actionKeyTable()) {
    reader += row.historicReader;
    writer += row.historicWriter;
    // Looked up before the insert, so a duplicate is reported under its own name; the set's size
    // below would only come out short.
    EXPECT_FALSE(keys.contains(QLatin1String(row.key))) << row.key;
    keys.insert(QLatin1String(row.key));
    // The row holds a pointer to a member of the window. It is applied to the raw pointer because
    // std::unique_ptr has no ->* operator.
    QAction* action = window.get()->*(row.action);
    ASSERT_NE(action, nullptr) << row.key;
    EXPECT_TRUE(action->isCheckable()) << row.key;
  }
  // The flags are bools added as 0 or 1. The two sets overlap: 130 + 140 is 270 for 142 distinct
  // keys, so if every row carries at least one flag, 128 carry both.
  EXPECT_EQ(reader, 130);
  EXPECT_EQ(writer, 140);
  EXPECT_EQ(keys.size(), 142);
  // Keys that differ from the object names.
  const auto row = [](const char* key) {
    // The result is null for a key outside the table, and the checks below dereference it at once,
    // so the keys they pass must exist.
    return QVornaMainWindow::findActionKey(QLatin1String(key));
  };
  EXPECT_EQ(window.get()->*(row("FormatTrigger")->action), window->actionTriggerpoint);
  EXPECT_EQ(window.get()->*(row("CursorLabel")->action), window->actionCursorLabel);
  // Keys are unique but actions are not: this key and CursorLabel lead to the same action.
  EXPECT_EQ(window.get()->*(row("FormatCursorLabels")->action), window->actionCursorLabel);
  // The key is matched letter by letter as spelled here; another spelling would not find the row.
  EXPECT_EQ(window.get()->*(row("DataTypeSouceStrength")->action), window->actionDatatypeMN2);
  // The leading blank counts: the lookup does not trim the key.
  EXPECT_EQ(row(" Colorbar"), nullptr);
}

// Neither flag of the row is consulted: every key has to work for writing and for reading,
// whichever set it belongs to. An unknown key would leave a line in the critical log, which must
// be empty at the end.
TEST_F(ActionKeys, EveryKeyWrittenReadsBackWithoutTrigger) {
  vornaTest::CriticalLog log;
  for (const auto& row : actionKeyTable()) {
    const QString key = QLatin1String(row.key);
    for (bool state : {true, false}) {
      window->setActionCheck(key, state, false);
      // An exclusive group keeps its checked member when asked to uncheck it only by itself.
      if (state) {
        EXPECT_TRUE(window->isActionChecked(key)) << row.key;
      }
    }
  }
  window->setActionCheck(QStringLiteral("HeadModelBrain"), true, false);
  EXPECT_TRUE(window->isActionChecked(QStringLiteral("HeadModelBrain")));
  EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(ActionKeys, UnknownOrBlankKeysAreLoggedAsCriticalAndIgnored) {
  vornaTest::CriticalLog log;
  const bool wasChecked = window->actionColorBar->isChecked();
  // Asks for the opposite of the present state, so a key matched in spite of its blank would show
  // as a change.
  window->setActionCheck(QStringLiteral(" Colorbar"), !wasChecked, true);
  EXPECT_EQ(window->actionColorBar->isChecked(), wasChecked);
  EXPECT_FALSE(window->isActionChecked(QStringLiteral("NoSuchKey")));
  window->setActionCheck(QStringLiteral("   "), true, true);
  // One line per call, in call order: the unknown key written, the unknown key read, the blank key
  // written. The size is asserted first because the lines are then indexed.
  ASSERT_EQ(log.lines().size(), 3);
  EXPECT_TRUE(log.lines()[0].contains(QStringLiteral("Unknown action requested!")));
  EXPECT_TRUE(log.lines()[1].contains(QStringLiteral("Unknown action requested!")));
  EXPECT_TRUE(log.lines()[2].contains(QStringLiteral("empty action string")));
}

TEST_F(ActionKeys, FollowUpsOfTheWriter) {
  // Data format: the format is checked whatever was asked, and its twin is on the button.
  window->setActionCheck(QStringLiteral("DataformatBDF"), false, true);
  EXPECT_TRUE(window->actiOnDataFormatBDF->isChecked());
  EXPECT_EQ(window->dataFormatToolButton->defaultAction(), window->actiOnDataFormatBDFDropDown);
  EXPECT_EQ(window->currentDataFormat(), QVorna::BDF);
  // ActivateMapper triggers only when checked.
  QSignalSpy activated(window->actionActivateMapper, &QAction::triggered);
  // The spy has to exist before this call, as it counts only signals emitted after its
  // construction.
  window->setActionCheck(QStringLiteral("ActivateMapper"), false, true);
  EXPECT_EQ(activated.count(), 0);
  EXPECT_FALSE(window->actionActivateMapper->isChecked());
  // A key without follow-up ignores the trigger request.
  QSignalSpy log(window->actionWindowsLog, &QAction::triggered);
  window->setActionCheck(QStringLiteral("WindowsLog"), true, true);
  EXPECT_TRUE(window->actionWindowsLog->isChecked());
  // Checking an action from code emits toggled, not triggered, so the action can be checked while
  // this count stays 0.
  EXPECT_EQ(log.count(), 0);
  // A trigger key emits triggered.
  QSignalSpy jet(window->actionColormapJet, &QAction::triggered);
  window->setActionCheck(QStringLiteral("ColormapJet"), true, true);
  EXPECT_EQ(jet.count(), 1);
  EXPECT_TRUE(window->actionColormapJet->isChecked()); // checked member of its exclusive group
  // An analysis type runs its slot whatever was asked: the GUI mode follows.
  window->setActionCheck(QStringLiteral("AnalysisTypeECG"), false, true);
  EXPECT_EQ(window->guiMode, QVorna::ECGMode);
}

TEST_F(ActionKeys, TypedQueriesAndSetters) {
  int out = 0;
  for (QAction* action : window->analysisTypeGroup->actions())
    action->setChecked(false);
  // This policy allows a group without a checked member, the state the "unknown" answers below
  // need.
  window->analysisTypeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  window->actionAnalysisTypeECG->setChecked(false);
  EXPECT_EQ(window->currentAnalysisType(&out), QVorna::UnknownAnalysis);
  // The out parameter started at 0, so -1 shows that it is written even when no analysis is found.
  EXPECT_EQ(out, -1);
  window->actionAnalysisTypeVIEWSQL->setChecked(true);
  EXPECT_EQ(window->currentAnalysisType(&out), QVorna::VIEWRESULTS);
  EXPECT_EQ(out, 19);
  // The override wins over the group: the VIEWSQL action is still checked while EDA is answered.
  // Clearing the flag afterwards lets the later queries read the group again.
  window->analysisTypeOverridden = true;
  window->overrideAnalysisType = QVorna::EDA;
  EXPECT_EQ(window->currentAnalysisType(&out), QVorna::EDA);
  EXPECT_EQ(out, QVorna::EDA);
  window->analysisTypeOverridden = false;

  window->dataFormatGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  for (QAction* action : window->dataFormatGroup->actions())
    action->setChecked(false);
  EXPECT_EQ(window->currentDataFormat(&out), QVorna::UnknownDataFormat);
  EXPECT_EQ(out, -1);
  window->setDataFormat(9, true);
  window->setAnalysisType(QVorna::TEMP, true);
  window->setAnalysisType(QVorna::UnknownAnalysis, true);
  // None of the three calls above finds an action to check, so both answers stay: no format since
  // the group was cleared, and VIEWRESULTS from the action checked earlier.
  EXPECT_EQ(window->currentDataFormat(), QVorna::UnknownDataFormat);
  EXPECT_EQ(window->currentAnalysisType(), QVorna::VIEWRESULTS);
  window->setDataFormat(QVorna::GTEC, false);
  EXPECT_EQ(window->currentDataFormat(), QVorna::GTEC);

  window->actionDatatypeMN2->setChecked(true);
  EXPECT_EQ(window->currentDataType(), 3);
  window->actionDataTypeLaplacian->setChecked(true);
  EXPECT_EQ(window->currentDataType(), 2);
  window->actionSensorformatDefault->setChecked(true);
  EXPECT_EQ(window->currentSensorFormat(), 1);
  window->actionSensorformatIndividual->setChecked(true);
  EXPECT_EQ(window->currentSensorFormat(), 0);
}

TEST_F(ActionKeys, GroupsAreExclusiveAndContextMenusReadAsBuilt) {
  window->actionAnalysisTypeECG->setChecked(true);
  window->actionAnalysisTypeEDA->setChecked(true);
  EXPECT_FALSE(window->actionAnalysisTypeECG->isChecked());
  window->QVEConfigEd->actionDegrees->setChecked(true);
  window->QVEConfigEd->actionRadians->setChecked(true);
  EXPECT_FALSE(window->QVEConfigEd->actionDegrees->isChecked());
  window->QVMEGSConfigEd->actionMagnetoMeter->setChecked(true);
  window->QVMEGSConfigEd->actionGradioMeter->setChecked(true);
  EXPECT_FALSE(window->QVMEGSConfigEd->actionMagnetoMeter->isChecked());
  EXPECT_TRUE(window->actionNColor->isChecked());
  const QList<QActionGroup*> groups{window->lineStyleGroup,       window->aemTrialsGroup,
                                    window->colorGroup,           window->mapperGroup,
                                    window->graphTypeGroup,       window->mapColorModeGroup,
                                    window->renderTypeGroup,      window->headModelGroup,
                                    window->colormapGroup,        window->dataFormatGroup,
                                    window->sensorFormatGroup,    window->dataTypeGroup,
                                    window->analysisTypeGroup,    window->scalpMethodGroup,
                                    window->axesArrangementGroup, window->sensorCoordinatesGroup,
                                    window->selectionTypeGroup,   window->sensorAngleUnitGroup,
                                    window->megSensorSystemGroup, window->setForGroup,
                                    window->channelOrderGroup};
  // Matched to the groups by position, for example the 13th entry, 21, to analysisTypeGroup. The
  // loop runs over the groups, so a group added there needs its size at the same place here.
  const QList<int> sizes{5, 2, 8, 2, 6, 5, 5, 6, 8, 9, 2, 6, 21, 7, 3, 2, 5, 2, 2, 2, 2};
  for (qsizetype i = 0; i < groups.size(); ++i) {
    ASSERT_NE(groups[i], nullptr) << i;
    EXPECT_EQ(groups[i]->actions().size(), sizes[i]) << i;
    EXPECT_EQ(groups[i]->exclusionPolicy(), QActionGroup::ExclusionPolicy::Exclusive) << i;
  }

  // Separators are written as "|", so the comparison covers their place as well as the texts and
  // their order.
  QStringList texts;
  for (QAction* action : window->selectionContextMenu->actions())
    texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
  EXPECT_EQ(texts, (QStringList{QStringLiteral("Zoom in on selection"), QStringLiteral("|"),
                                QStringLiteral("Exclude"), QStringLiteral("Connect"),
                                QStringLiteral("Spline"), QStringLiteral("Smooth"),
                                QStringLiteral("Selection ...")}));
  ASSERT_NE(window->actionSelectionSpecial->menu(), nullptr);
  EXPECT_EQ(window->actionSelectionSpecial->menu()->actions().size(), 2);
  // Separators count as actions here too, as the selection menu's "|" is one of its seven entries.
  EXPECT_EQ(window->eventContextMenu->actions().size(), 5);
  ASSERT_NE(window->actionEventsSpecial->menu(), nullptr);
  EXPECT_EQ(window->actionEventsSpecial->menu()->actions().size(), 4);
}

} // namespace
