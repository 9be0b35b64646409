// The navigator's switch between mapper mode and normal mode: in mapper mode the controls that
// would change the mapped time window (view range, baseline, trigger, intervals, frequency
// ranges) are off, while the cursor point stays usable.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornafrequencymanager.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>

#include <initializer_list>

namespace QVornaDockWidgets {

namespace {

// The widgets of a form by their object names; a name the form lacks is passed over.
void setEnabledByName(QObject* form, std::initializer_list<const char*> names, bool enabled) {
  // setMapperMode passes the managers' pointers unchecked and relies on this test when one is
  // null.
  if (!form)
    return;
  for (const char* name : names)
    if (auto* widget = form->findChild<QWidget*>(QLatin1String(name)))
      widget->setEnabled(enabled);
}

// A marker's widgets: drag indicator, value spin box, icon label and separator line.
void setMarkerEnabled(QObject* form, const QString& key, bool indicator, bool spin, bool icon,
                      bool line, bool enabled) {
  if (!form)
    return;
  // A part that isn't wanted is left as it is, not switched off. Widget names are the key plus a
  // suffix, so "MinTime" reaches "MinTimeLabel", "MinTimeSpin", "MinTimeCaption" and
  // "MinTimeLine".
  const auto set = [form, &key, enabled](bool wanted, const char* suffix) {
    if (!wanted)
      return;
    if (auto* widget = form->findChild<QWidget*>(key + QLatin1String(suffix)))
      widget->setEnabled(enabled);
  };
  set(indicator, "Label");
  set(spin, "Spin");
  set(icon, "Caption");
  set(line, "Line");
}

void setAllMarkerWidgets(QObject* form, std::initializer_list<const char*> keys, bool enabled) {
  for (const char* key : keys)
    setMarkerEnabled(form, QLatin1String(key), true, true, true, true, enabled);
}

// A missing form or button counts as unchecked, so the mode branches of setMapperMode that ask for
// it are skipped.
bool isChecked(QObject* form, const char* name) {
  auto* button = form ? form->findChild<QAbstractButton*>(QLatin1String(name)) : nullptr;
  return button && button->isChecked();
}

} // namespace

// Takes the mode from mapperModeSwitched instead of a parameter, so it can also be applied to a
// dialog built after the switch. A negative value means no switch has happened yet, and the dialog
// stays as built.
void QVornaNavigator::applyMapperModeTo(QVornaDialogs::QVornaConfigureStudyDialog& study) {
  if (mapperModeSwitched < 0)
    return;
  const bool normal = mapperModeSwitched == 0;
  // The map's cover controls work in both modes.
  setEnabledByName(&study,
                   {"cutrealbotSpin", "neckcoveramountLabel", "neckcoveramountIcon",
                    "neckcoverangleLabel", "neckcoverangleIcon", "cutrealbotXRotSpin",
                    "coverColorLabel", "coverColorField", "cutrealbotEdgeWidthLabel",
                    "cutrealbotEdgeWidthIcon", "cutrealbotEdgeWidthSpin"},
                   true);
  QVornaMainWindow::QVornaMain* window = links.mainWindow;
  // The distance controls are switched on here while the action is checked; otherwise they keep
  // their state.
  if (window && window->isActionChecked(QStringLiteral("CoverBySensorDistance")))
    setEnabledByName(&study, {"coverByDistanceLabel", "coverByDistanceIcon", "coverByDistanceSpin"},
                     true);
  // The controls for the model's offsets, rotation and theta scaling follow the mode: on in normal
  // mode, off in mapper mode.
  setEnabledByName(&study,
                   {"modelyoffsetLabel", "headposyLabel", "modelYOffsetSpin", "modelzoffsetLabel",
                    "headposzLabel", "modelZOffsetSpin", "modelxrotLabel", "headrotxLabel",
                    "modelXRotSpin", "modelThetaScalingLabel", "modelThetaScalingIcon",
                    "modelThetaScalingSpin", "apploToSensorconfigLabel",
                    "apploToSensorconfigButton"},
                   normal);
}

// Sets the shared controls first, then branches: mapper mode switches off the interval and range
// controls and returns, while normal mode brings them back according to the checked radio buttons.
// The main window and both managers may be null.
void QVornaNavigator::setMapperMode(bool active) {
  QVornaMainWindow::QVornaMain* window = links.mainWindow;
  QVornaIntervalManager* intervals = links.intervalManager;
  QVornaFrequencyManager* ranges = links.frequencyManager;

  // Opening a recording switches the mode: an unbuilt study dialog takes it when it is built.
  mapperModeSwitched = active ? 1 : 0;
  // Needs mapperModeSwitched to be set already, since applyMapperModeTo reads the new mode from
  // it.
  if (QVornaDialogs::QVornaConfigureStudyDialog* study = links.configureStudyDialog.ifBuilt())
    applyMapperModeTo(*study);
  if (window) {
    window->actionCoverBySensorDistance->setEnabled(true);
    window->actionCoverNonGroupSensors->setEnabled(true);
  }

  const bool normal = !active;
  setAllMarkerWidgets(this, {"MinTime", "MaxTime"}, normal);
  // The false argument leaves the baseline separator lines out, so they keep their state in both
  // modes.
  for (const char* key : {"MinBaseline", "MaxBaseline"})
    setMarkerEnabled(this, QLatin1String(key), true, true, true, false, normal);
  if (calcBaselineCheck)
    calcBaselineCheck->setEnabled(normal);
  setEnabledByName(this, {"MaxBaselineLock"}, normal);
  setMarkerEnabled(this, QStringLiteral("TriggerPoint"), true, true, true, true, normal);
  // Enables the cursor's icon whatever the mode. Its indicator, spin box and line aren't touched,
  // so mapper mode doesn't take them away.
  setMarkerEnabled(this, QStringLiteral("CursorPoint"), false, false, true, false, true);

  // Shared by both branches below. The names live in an array tied to this local list, so the list
  // must not be kept beyond the function.
  const std::initializer_list<const char*> intervalFileButtons = {
      "clearIntervalFileButton", "openIntervalFileButton", "saveIntervalFileButton",
      "setIntervalFileButton"};
  // Keeps the four file actions of the main window in step with the matching buttons of the
  // interval manager; without a window it does nothing.
  const auto setIntervalFileActions = [window](bool enabled) {
    if (!window)
      return;
    for (QAction* action : {window->actionOpenIntervalFile, window->actionSaveIntervalFile,
                            window->actionSetIntervalFile, window->actionClearIntervalFile})
      action->setEnabled(enabled);
  };
  const std::initializer_list<const char*> rangeControls = {"NRangesSpin",
                                                            "create1RangeButton",
                                                            "create10RangesButton",
                                                            "createAllRangesButton",
                                                            "createTotalRangesButton",
                                                            "createRangeFileButton",
                                                            "customSizeRadio",
                                                            "fixedSizeRadio",
                                                            "addCustomRangeButton",
                                                            "removeCustomRangeButton",
                                                            "RangeTable"};
  // Switches off the controls of both interval modes and both range modes, whichever is chosen.
  // The radio buttons keep their checks, and the way back to normal reads those.
  if (active) {
    setEnabledByName(intervals,
                     {"NIntervalSpin", "create1IntervalButton", "create10IntervalButton",
                      "createAllIntervalButton", "createTotalIntervalButton",
                      "createIntervalFileButton", "customLengthRadio", "fixedLengthRadio",
                      "addCustomIntervalButton", "removeCustomIntervalButton", "intervalTable",
                      "intervalGraphView", "MeanIntervalLabel"},
                     false);
    setEnabledByName(intervals, intervalFileButtons, false);
    setAllMarkerWidgets(intervals, {"MinTime3d", "MaxTime3d"}, false);
    setEnabledByName(ranges, rangeControls, false);
    setAllMarkerWidgets(ranges, {"MinFreq3d", "MaxFreq3d"}, false);
    setIntervalFileActions(false);
    if (window)
      window->actionAutoIntervals->setEnabled(false);
    return;
  }

  // Back to normal: the interval controls as the interval mode wants them.
  setEnabledByName(intervals, {"NIntervalSpin", "customLengthRadio", "fixedLengthRadio"}, true);
  // Fixed length works with the create buttons and the MinTime3d and MaxTime3d markers, so the
  // interval file controls go off. The table and the add and remove buttons aren't touched: after
  // mapper mode they stay off.
  if (isChecked(intervals, "fixedLengthRadio")) {
    setEnabledByName(intervals,
                     {"create1IntervalButton", "create10IntervalButton", "createAllIntervalButton",
                      "createTotalIntervalButton", "createIntervalFileButton"},
                     true);
    if (window)
      window->actionAutoIntervals->setEnabled(true);
    setIntervalFileActions(false);
    setEnabledByName(intervals, intervalFileButtons, false);
    setAllMarkerWidgets(intervals, {"MinTime3d", "MaxTime3d"}, true);
  }
  // Custom length is the reverse: the table and file controls come on and the two markers go off.
  // createIntervalFileButton is named in both branches because both modes use it.
  if (isChecked(intervals, "customLengthRadio")) {
    setEnabledByName(intervals,
                     {"addCustomIntervalButton", "removeCustomIntervalButton",
                      "createIntervalFileButton", "intervalTable"},
                     true);
    if (window)
      window->actionAutoIntervals->setEnabled(true);
    setIntervalFileActions(true);
    setEnabledByName(intervals, intervalFileButtons, true);
    setAllMarkerWidgets(intervals, {"MinTime3d", "MaxTime3d"}, false);
  }
  setEnabledByName(intervals, {"intervalGraphView", "MeanIntervalLabel"}, true);
  // The frequency ranges come back the same way, by their size mode: mapper mode took them too.
  setEnabledByName(ranges, {"NRangesSpin", "customSizeRadio", "fixedSizeRadio"}, true);
  // Mirrors the fixed-length branch for frequencies: the create buttons and the MinFreq3d and
  // MaxFreq3d markers come on, while RangeTable keeps its state.
  if (isChecked(ranges, "fixedSizeRadio")) {
    setEnabledByName(ranges,
                     {"create1RangeButton", "create10RangesButton", "createAllRangesButton",
                      "createTotalRangesButton", "createRangeFileButton"},
                     true);
    setAllMarkerWidgets(ranges, {"MinFreq3d", "MaxFreq3d"}, true);
  }
  // Custom sizes come from the table, so its controls come on and the two frequency markers go
  // off. If neither size button is found checked, just the three controls enabled above return.
  if (isChecked(ranges, "customSizeRadio")) {
    setEnabledByName(
        ranges,
        {"addCustomRangeButton", "removeCustomRangeButton", "createRangeFileButton", "RangeTable"},
        true);
    setAllMarkerWidgets(ranges, {"MinFreq3d", "MaxFreq3d"}, false);
  }
}

} // namespace QVornaDockWidgets
