// The mapper tool: activating and leaving mapper mode switch the navigator's, the interval and
// frequency managers' and the study dialog's controls; the head models load and save through
// the 3D viewer.
#include "vornamainwindowtest.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "shell/applicationsettings.h"
#include "shell/userdialogs.h"
#include "viewer3d/qvornaglviewer.h"

#include <gtest/gtest.h>

#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>

namespace {

using QVornaMainWindow::QVornaMain;

// The controls of the forms that mapper mode switches, by their object names; the forms of
// these docks and the study dialog give them these names.
const char* const kNavigatorControls[] = {
    "MinTimeLabel",     "MinTimeSpin",       "MinTimeCaption",     "MinTimeLine",
    "MaxTimeLabel",     "MaxTimeSpin",       "MaxTimeCaption",     "MaxTimeLine",
    "MinBaselineLabel", "MinBaselineSpin",   "MinBaselineCaption", "MinBaselineLine",
    "MaxBaselineLabel", "MaxBaselineSpin",   "MaxBaselineCaption", "MaxBaselineLine",
    "MaxBaselineLock",  "TriggerPointLabel", "TriggerPointSpin",   "TriggerPointCaption",
    "TriggerPointLine", "CursorPointLabel",  "CursorPointSpin",    "CursorPointCaption",
    "CursorPointLine"};
// SetUp makes sure that each of these names exists in the interval dock, and the activation test
// expects each one to be off in mapper mode. A name added here therefore brings a new expectation
// with it.
const char* const kIntervalControls[] = {"NIntervalSpin",
                                         "create1IntervalButton",
                                         "create10IntervalButton",
                                         "createAllIntervalButton",
                                         "createTotalIntervalButton",
                                         "createIntervalFileButton",
                                         "addCustomIntervalButton",
                                         "removeCustomIntervalButton",
                                         "intervalTable",
                                         "clearIntervalFileButton",
                                         "openIntervalFileButton",
                                         "saveIntervalFileButton",
                                         "setIntervalFileButton",
                                         "intervalGraphView",
                                         "MeanIntervalLabel",
                                         "MinTime3dLabel",
                                         "MinTime3dSpin",
                                         "MinTime3dCaption",
                                         "MinTime3dLine",
                                         "MaxTime3dLabel",
                                         "MaxTime3dSpin",
                                         "MaxTime3dCaption",
                                         "MaxTime3dLine"};
// The counterpart for the frequency dock, used the same two ways: created where absent, then all
// expected to be off once mapper mode is active.
const char* const kRangeControls[] = {"NRangesSpin",
                                      "create1RangeButton",
                                      "create10RangesButton",
                                      "createAllRangesButton",
                                      "createTotalRangesButton",
                                      "createRangeFileButton",
                                      "addCustomRangeButton",
                                      "removeCustomRangeButton",
                                      "RangeTable",
                                      "MinFreq3dLabel",
                                      "MinFreq3dSpin",
                                      "MinFreq3dCaption",
                                      "MinFreq3dLine",
                                      "MaxFreq3dLabel",
                                      "MaxFreq3dSpin",
                                      "MaxFreq3dCaption",
                                      "MaxFreq3dLine"};
// Used only to create controls. The tests name the study dialog's controls one by one, because the
// cover distance ones depend on an action's check state and have no single expected value in
// mapper mode.
const char* const kStudyControls[] = {"cutrealbotSpin",        "coverColorField",
                                      "coverByDistanceLabel",  "coverByDistanceIcon",
                                      "coverByDistanceSpin",   "modelyoffsetLabel",
                                      "modelYOffsetSpin",      "modelXRotSpin",
                                      "modelThetaScalingSpin", "apploToSensorconfigButton"};

// Gives each test a new main window whose forms hold every control that mapper mode switches.
// GoogleTest builds a new fixture object per test, so no enabled state or radio choice carries
// over from one test to the next.
class Mapper : public testing::Test {
protected:
  // The window has to exist first, because the controls and radio buttons are looked up in its
  // forms and created as their children.
  void SetUp() override {
    window = vornaTest::mainWindow();
    addControls(window->navigator, kNavigatorControls);
    addControls(window->QVornaIntervalMan, kIntervalControls);
    addControls(window->QVFrequencyEditor, kRangeControls);
    addControls(window->configureStudyDialog, kStudyControls);
    // The order of the names fixes the list positions: index 0 is the fixed mode and index 1 the
    // custom mode, here and for the ranges below. LeavingRestoresTheControlsByIntervalMode picks
    // its buttons by these indexes.
    for (const char* name : {"fixedLengthRadio", "customLengthRadio"})
      intervalModes << radio(window->QVornaIntervalMan, name);
    for (const char* name : {"fixedSizeRadio", "customSizeRadio"})
      rangeModes << radio(window->QVFrequencyEditor, name);
  }
  // Taking the array by reference lets the compiler deduce N, so lists of different lengths need
  // neither a count nor an end marker.
  template <std::size_t N> static void addControls(QWidget* form, const char* const (&names)[N]) {
    // Controls the form already has (the wiring's stand-ins) are used as they are.
    for (const char* name : names) {
      // findChild searches the whole subtree, so a control nested deep in the form also counts as
      // present and gets no duplicate of the same name.
      if (form->findChild<QWidget*>(QLatin1String(name)))
        continue;
      // A plain label will do for spins, buttons and tables alike, since the tests read only the
      // enabled state of these controls. It starts enabled, so finding it off later means that
      // something switched it off. The form owns it as its parent.
      auto* control = new QLabel(form);
      control->setObjectName(QLatin1String(name));
    }
  }
  // Finds or creates the button. Unlike addControls it needs the real type, because the tests call
  // setChecked on the result.
  static QRadioButton* radio(QWidget* form, const char* name) {
    if (auto* existing = form->findChild<QRadioButton*>(QLatin1String(name)))
      return existing;
    auto* button = new QRadioButton(form);
    button->setObjectName(QLatin1String(name));
    return button;
  }
  // Looks a control up by name and reports whether it is enabled, leaving the state of the form
  // itself out of account.
  bool enabled(QWidget* form, const char* name) const {
    auto* control = form->findChild<QWidget*>(QLatin1String(name));
    // A missing control gives false below, which would satisfy an EXPECT_FALSE on its own. This
    // check makes the test fail in that case too, and names the control.
    EXPECT_NE(control, nullptr) << name;
    // Its own state: the docks themselves follow whether data are loaded.
    return control && control->isEnabledTo(form);
  }
  std::unique_ptr<QVornaMain> window;
  // These lists only point at the buttons; the forms own them.
  QList<QRadioButton*> intervalModes; // fixed, custom
  QList<QRadioButton*> rangeModes;    // fixed, custom
};

TEST_F(Mapper, ActivatingComputesTheMapAndDisablesTheTimeWindowControls) {
  window->toolActivateMapper();
  // Comparing the whole list pins both the calls and their order, so an extra, missing or swapped
  // step fails. The parentheses keep the commas inside the braces from splitting the macro's
  // arguments.
  EXPECT_EQ(window->glViewer->operations,
            (QStringList{"prepareMapping", "updateHeadCover", "interpolateScalpPotential",
                         "updateLegend"}));
  // The flag must be down again by the time activation returns, although prepareMapping has run.
  EXPECT_FALSE(window->glViewer->m_preparingMapping);
  EXPECT_TRUE(window->glViewer->interpolationRequested);
  EXPECT_TRUE(window->glViewer->m_legendDirty);
  QWidget* nav = window->navigator;
  for (const char* name :
       {"MinTimeLabel", "MinTimeSpin", "MinTimeCaption", "MinTimeLine", "MaxTimeLine",
        "MinBaselineLabel", "MinBaselineSpin", "MinBaselineCaption", "MaxBaselineCaption",
        "MaxBaselineLock", "TriggerPointLabel", "TriggerPointSpin", "TriggerPointCaption",
        "TriggerPointLine"})
    EXPECT_FALSE(enabled(nav, name)) << name;
  EXPECT_FALSE(window->navigator->baselineCheck->isEnabled());
  // The baseline separators and the cursor stay usable.
  for (const char* name : {"MinBaselineLine", "MaxBaselineLine", "CursorPointCaption",
                           "CursorPointLabel", "CursorPointSpin"})
    EXPECT_TRUE(enabled(nav, name)) << name;
  for (const char* name : kIntervalControls)
    EXPECT_FALSE(enabled(window->QVornaIntervalMan, name)) << name;
  for (const char* name : kRangeControls)
    EXPECT_FALSE(enabled(window->QVFrequencyEditor, name)) << name;
  // All five actions go off here. On leaving, actionAutoIntervals comes back in both interval
  // modes, while the other four depend on the mode.
  for (QAction* action :
       {window->actionOpenIntervalFile, window->actionAutoIntervals, window->actionSaveIntervalFile,
        window->actionSetIntervalFile, window->actionClearIntervalFile})
    EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
  for (const char* name : {"modelYOffsetSpin", "modelXRotSpin", "apploToSensorconfigButton"})
    EXPECT_FALSE(enabled(window->configureStudyDialog, name)) << name;
  // The graph types work the opposite way to the controls above: available in mapper mode and off
  // again after leaving it.
  for (QAction* action :
       {window->actionGraphTypeSingle, window->actionGraphTypeSingleInfo,
        window->actionGraphTypeAllSurf, window->actionGraphTypeAllSurfInfo,
        window->actionGraphTypeColumnsAndRows, window->actionGraphTypeColumnsAndRowsInfo})
    EXPECT_TRUE(action->isEnabled()) << action->objectName().toStdString();
}

// Leaving mapper mode by interval (and frequency-range) mode: which controls come back on.
struct LeaveCase {
  // Sets the interval and the range radio buttons together, so one case covers both docks.
  bool fixedMode;
  // The on and off lists are samples, not full sets. In the fixed case, for example,
  // create10IntervalButton is in neither list and so goes unchecked.
  QStringList intervalsOn;
  QStringList intervalsOff;
  // One value for the open, save, set and clear actions, which are expected to change together:
  // false for fixed, true for custom.
  bool intervalFileActions;
  QStringList rangesOn;
  QStringList rangesOff;
};

TEST_F(Mapper, LeavingRestoresTheControlsByIntervalMode) {
  // Some controls swap between the cases and some do not: create1IntervalButton is on for fixed
  // and off for custom, intervalTable is the reverse, and NIntervalSpin is on in both.
  const LeaveCase cases[] = {
      {true,
       {"NIntervalSpin", "create1IntervalButton", "createTotalIntervalButton",
        "createIntervalFileButton", "MinTime3dLabel", "MaxTime3dLine", "intervalGraphView",
        "MeanIntervalLabel"},
       {"clearIntervalFileButton", "openIntervalFileButton", "saveIntervalFileButton",
        "setIntervalFileButton", "intervalTable", "addCustomIntervalButton"},
       false,
       {"NRangesSpin", "create1RangeButton", "createRangeFileButton", "MinFreq3dSpin"},
       {"RangeTable", "addCustomRangeButton"}},
      {false,
       {"NIntervalSpin", "addCustomIntervalButton", "removeCustomIntervalButton",
        "createIntervalFileButton", "intervalTable", "clearIntervalFileButton",
        "openIntervalFileButton", "saveIntervalFileButton", "setIntervalFileButton",
        "intervalGraphView"},
       {"MinTime3dLabel", "MinTime3dSpin", "MaxTime3dCaption", "MaxTime3dLine",
        "create1IntervalButton"},
       true,
       {"NRangesSpin", "addCustomRangeButton", "removeCustomRangeButton", "RangeTable"},
       {"MinFreq3dLabel", "MaxFreq3dLine", "create10RangesButton"}},
  };
  // Both cases run on the same window, so the second pass also shows that mapper mode can be
  // entered again after it was left.
  for (const LeaveCase& c : cases) {
    // The wanted mode first, then the other one off (hidden stand-in buttons need not exclude).
    intervalModes[c.fixedMode ? 0 : 1]->setChecked(true);
    // Qt refuses to uncheck the checked button of an exclusive group, so this comes after the
    // other one is checked. With fixedMode true, index 0 goes on and index 1 off.
    intervalModes[c.fixedMode ? 1 : 0]->setChecked(false);
    rangeModes[c.fixedMode ? 0 : 1]->setChecked(true);
    rangeModes[c.fixedMode ? 1 : 0]->setChecked(false);
    // Activating first turns the listed dock controls off, so any that are on after the next call
    // were switched on by leaving.
    window->toolActivateMapper();
    window->toolDeactivateMapper();
    const char* mode = c.fixedMode ? "fixed" : "custom";
    for (const QString& name : c.intervalsOn)
      EXPECT_TRUE(enabled(window->QVornaIntervalMan, name.toLatin1().constData()))
          << mode << " " << name.toStdString();
    for (const QString& name : c.intervalsOff)
      EXPECT_FALSE(enabled(window->QVornaIntervalMan, name.toLatin1().constData()))
          << mode << " " << name.toStdString();
    for (const QString& name : c.rangesOn)
      EXPECT_TRUE(enabled(window->QVFrequencyEditor, name.toLatin1().constData()))
          << mode << " " << name.toStdString();
    for (const QString& name : c.rangesOff)
      EXPECT_FALSE(enabled(window->QVFrequencyEditor, name.toLatin1().constData()))
          << mode << " " << name.toStdString();
    for (QAction* action : {window->actionOpenIntervalFile, window->actionSaveIntervalFile,
                            window->actionSetIntervalFile, window->actionClearIntervalFile})
      EXPECT_EQ(action->isEnabled(), c.intervalFileActions)
          << mode << " " << action->objectName().toStdString();
    EXPECT_TRUE(window->actionAutoIntervals->isEnabled()) << mode;
    // The navigator's time window is back, the graph types are off.
    EXPECT_TRUE(enabled(window->navigator, "MinTimeSpin")) << mode;
    // Asked relative to the navigator, as isEnabled() would also be false whenever the navigator
    // itself is disabled.
    EXPECT_TRUE(window->navigator->baselineCheck->isEnabledTo(window->navigator)) << mode;
    EXPECT_FALSE(window->actionGraphTypeSingle->isEnabled()) << mode;
  }
}

TEST_F(Mapper, CoverDistanceControlsFollowTheirActionInBothModes) {
  for (const bool checked : {true, false}) {
    // Set before the two controls are disabled below, so that whatever this call does to them
    // cannot account for the result. With checked true they start off and must be switched on by
    // the mapper calls.
    window->setActionCheck(QStringLiteral("CoverBySensorDistance"), checked, false);
    for (const char* name : {"coverByDistanceLabel", "coverByDistanceSpin"})
      window->configureStudyDialog->findChild<QWidget*>(QLatin1String(name))->setEnabled(false);
    window->toolActivateMapper();
    EXPECT_EQ(enabled(window->configureStudyDialog, "coverByDistanceSpin"), checked);
    window->toolDeactivateMapper();
    // The spin is read after entering and the label after leaving, so each direction is checked
    // once per check state.
    EXPECT_EQ(enabled(window->configureStudyDialog, "coverByDistanceLabel"), checked);
    EXPECT_TRUE(enabled(window->configureStudyDialog, "cutrealbotSpin"));
    EXPECT_TRUE(window->actionCoverNonGroupSensors->isEnabled());
  }
}

TEST_F(Mapper, HeadModelsLoadAndSaveThroughTheViewer) {
  ApplicationSettings settings;
  settings.resourcePath = QStringLiteral("/res/vorna2dUtil/");
  window->applicationSettings = &settings;
  // The default model file does not exist here: the built-in head stays, without a box.
  QStringList boxes;
  // Records the text of each message box and answers Ok. The checks that the list is empty then
  // show that no box was raised.
  const auto previousBoxes = QVornaUi::setResponder(
      [&](QMessageBox::Icon, const QString&, const QString& text, QMessageBox::StandardButtons) {
        boxes << text;
        return QMessageBox::Ok;
      });
  window->glViewer->operations.clear();
  window->loadDefaultHeadModel();
  EXPECT_TRUE(window->glViewer->operations.isEmpty());

  QStringList folders;
  // Both file responders capture this by reference, so assigning it later changes their reply
  // without installing them again. While it is empty, they act as a cancelled dialog.
  QString answer;
  const auto previousSave = QVornaUi::setSaveFileResponder(
      [&](const QString&, const QString& folder, const QString&, QString*) {
        folders << folder;
        return answer;
      });
  const auto previousOpen =
      QVornaUi::setFileResponder([&](const QString&, const QString& folder, const QString&) {
        folders << folder;
        return answer;
      });
  window->glViewer->operations.clear();
  window->OnSaveHeadModel(); // cancelled
  window->OnLoadHeadModel();
  EXPECT_TRUE(window->glViewer->operations.isEmpty());
  answer = QString::fromStdString(vornaTest::scratchFile("mapper", "head.qmd").string());
  // Saving has to come first, because the load reads the file that this call writes.
  window->OnSaveHeadModel();
  window->OnLoadHeadModel();
  // Only the first two entries are compared, so loading may trigger further viewer operations.
  EXPECT_EQ(window->glViewer->operations.mid(0, 2),
            (QStringList{"writeHeadModel " + answer, "loadHeadModel " + answer}));
  // Shows that a file was really written and not just recorded as an operation; a missing file
  // would report size 0.
  EXPECT_EQ(QFileInfo(answer).size(), 2304048);
  EXPECT_TRUE(boxes.isEmpty());
  // The first entry comes from the cancelled save. value(0) yields an empty string on an empty
  // list, so a dialog that never opened gives a failed comparison instead of an invalid access.
  EXPECT_EQ(folders.value(0), QStringLiteral("/res/vorna2dUtil/Models"));
  // An installed default model is read.
  settings.resourcePath = QFileInfo(answer).absolutePath() + QStringLiteral("/res/");
  QDir().mkpath(settings.resourcePath + QStringLiteral("Models"));
  // QFile::copy does not overwrite, so a file left by an earlier run would make the copy below
  // fail.
  QFile::remove(settings.resourcePath + QStringLiteral("Models/QVornaHead.qmd"));
  ASSERT_TRUE(QFile::copy(answer, settings.resourcePath + QStringLiteral("Models/QVornaHead.qmd")));
  window->glViewer->operations.clear();
  window->loadDefaultHeadModel();
  // The default model goes through readHeadModel, where the user's choice above went through
  // loadHeadModel, and nothing else may be recorded.
  EXPECT_EQ(window->glViewer->operations,
            QStringList{"readHeadModel " + settings.resourcePath + "Models/QVornaHead.qmd"});
  EXPECT_TRUE(boxes.isEmpty());
  // The responders refer to this test's local variables, so the previous ones go back before those
  // variables disappear.
  QVornaUi::setSaveFileResponder(previousSave);
  QVornaUi::setFileResponder(previousOpen);
  QVornaUi::setResponder(previousBoxes);
}

} // namespace
