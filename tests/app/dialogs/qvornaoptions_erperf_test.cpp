// The ERP/ERF page of the study configuration form as setupUi leaves it: every control that holds
// a setting or acts (class, own enabled flag, checked state, range, decimals, value, items), the
// tabs and the hidden filter texts, the enabling links the form makes among the page's controls,
// the pretrigger and posttrigger copies, the algorithm pages, and the Filter tab's picture.
#include "screenshotlook.h"
#include "studyoptionsform.h"
#include "widgets/qvornapixmaplabel.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>

#include <vector>

namespace {

using vornaTest::StudyOptionsForm;
using vornaTest::studyOptionsForm;

// The flag the form sets on the widget itself, whatever its ancestors' state.
using vornaTest::ownEnabled;

// Check boxes, radio buttons and checkable group boxes: -1 stands for "not checkable".
struct ButtonRow {
  const char* name;
  // Compared with the meta-object's class name as a string, so the match is exact: a subclass with
  // its own meta-object would fail here, although the qobject_cast calls in the test would accept
  // it.
  const char* className;
  // The widget's own flag, not what the user meets. ERPERF_occularDoCorrection is listed as true,
  // yet it can't be clicked at the start because a block around it is greyed.
  // ERPERF_LowPassConfigureButton is true as well, although its group starts unchecked.
  bool enabled;
  // One number carries two facts. A value of 0 or more says the widget is checkable, and 1 against
  // 0 says whether it starts checked. With -1 the state comparison is skipped, as for the
  // configure buttons.
  int checked;
  // The button text or the group title, taken literally. The ampersands that mark the shortcut
  // letter and the trailing blanks belong to the string, so "Use o&nly: " with its last blank must
  // match the form exactly.
  const char* text;
};

// Rows follow the order of the tabs. Radio buttons that exclude each other show one 1 and
// otherwise 0, as in the three event choices: ERPERF_useAllEventsRadio has 1, the other two have
// 0. A changed default therefore usually means editing two rows, not one.
const ButtonRow kButtons[] = {
    // General
    {"ERPERF_skipStepIfFileExistsCheck", "QCheckBox", true, 1, "Skip step if file exists"},
    {"ERPERF_continueWithNextFileIfErrorCheck", "QCheckBox", true, 0,
     "Continue with next file in batch if error"},
    {"ERPERF_continueWithNextFileAfterCheck", "QCheckBox", true, 0,
     "Continue with next file in batch after  "},
    // Filter
    {"ERPERF_filterPromptForSettingsRadio", "QRadioButton", true, 1, "&Prompt for settings"},
    {"ERPERF_filterUseTheSettingsRadio", "QRadioButton", true, 0, "&Use the settings:"},
    {"ERPERF_FilterKeepIntermediateFilesCheck", "QCheckBox", false, 0,
     "Keep intermediate files (requires more disk space)"},
    {"ERPERF_LowPassConfigureButton", "QPushButton", true, -1, "configure"},
    {"ERPERF_HighPassConfigureButton", "QPushButton", true, -1, "configure"},
    {"ERPERF_StopbandConfigureButton", "QPushButton", true, -1, "configure"},
    {"ERPERF_PassBandConfigureButton", "QPushButton", true, -1, "configure"},
    // Epochs
    {"ERPERF_epochsPromptForSettingsRadio", "QRadioButton", true, 1, "&Prompt for settings"},
    {"ERPERF_epochsUseTheSettingsRadio", "QRadioButton", true, 0, "Use the &settings:"},
    {"ERPERF_useAllEventsRadio", "QRadioButton", true, 1, "&Use all events"},
    {"ERPERF_ignoreRAAACalibrationTrials", "QRadioButton", true, 0,
     "Use all events &but ignore:   "},
    {"ERPERF_useOnlyEventsRadio", "QRadioButton", true, 0, "Use o&nly: "},
    {"ERPERF_subdivideEventsCheck", "QCheckBox", true, 0, "Subdivide events in N parts:"},
    // Occular
    {"ERPERF_occularPromptForSettingsRadio", "QRadioButton", true, 1, "&Prompt for settings"},
    {"ERPERF_occularUseTheSettingsRadio", "QRadioButton", true, 0, "&Use the settings:"},
    {"ERPERF_occularDoCorrection", "QRadioButton", true, 0, "&Correct occular artefacts    "},
    {"ERPERF_occularDoNotCorrect", "QRadioButton", true, 1, "&Do not correct occular artefacts   "},
    {"ERPERF_REOGRefLabelStandard", "QRadioButton", true, 1, "&standard (same as EEG)    "},
    {"ERPERF_REOGRefLabel", "QRadioButton", true, 0, "special    "},
    {"ERPERF_useExpDataCalib", "QRadioButton", true, 1,
     "Use a&ll trials in current data file for calibration"},
    {"ERPERF_useCalibTrials", "QRadioButton", true, 0,
     "Use averaged calibration trials in current data file (&RAAA-procedure):"},
    {"ERPERF_useCalibFromDatabase", "QRadioButton", true, 0, "U&se coefficients in database"},
    {"ERPERF_eyeCorrICAAutoRejectTrials", "QRadioButton", true, 1,
     "autoreject tr&ials (based on joint probability as in EEGLAB)"},
    {"ERPERF_eyeCorrICARejectTrialsManually", "QRadioButton", true, 0,
     "re&ject manually selected trials "},
    {"ERPERF_eyeCorrICAAutoRejectChannels", "QRadioButton", true, 1,
     "auto&reject channels (based on joint probability as in EEGLAB)"},
    {"ERPERF_eyeCorrICARejectChannelsManually", "QRadioButton", true, 0,
     "reject manually selected c&hannels "},
    {"ERPERF_eyeCorrICAAutoRejectComponents", "QRadioButton", true, 1,
     "auto&reject components (based on correlation with template)"},
    {"ERPERF_eyeCorrICARejectComponentsManually", "QRadioButton", true, 0,
     "re&ject manually selected components "},
    // Artefacts
    {"ERPERF_artefactsPromptForSettingsRadio", "QRadioButton", true, 1, "&Prompt for settings"},
    {"ERPERF_artefactsUseTheSettingsRadio", "QRadioButton", true, 0, "&Use the settings:"},
    {"ERPERF_useTotalIntervalArtefactsRadio", "QRadioButton", true, 1,
     "Use total &interval for parameter calculation"},
    {"ERPERF_useOnlyArtefactsRadio", "QRadioButton", true, 0, "U&se only: "},
    {"ERPERF_calcWithoutARCheck", "QCheckBox", false, 1,
     "Calculate parameters without average reference.   "},
    {"ERPERF_calcWithARCheck", "QCheckBox", true, 1,
     "Calculate parameters with average reference."},
    {"ERPERF_findBadChanCheck", "QCheckBox", false, 1, "Quick find bad channels"},
    {"ERPERF_findBadChanParamAbsCheck", "QCheckBox", true, 1, "Maximum absolute amplitude"},
    {"ERPERF_findBadChanParamStdCheck", "QCheckBox", true, 1, "Standard deviation"},
    {"ERPERF_findBadChanParamTransCheck", "QCheckBox", true, 1, "Gradient"},
    {"ERPERF_findBadTrialsCheck", "QCheckBox", false, 1, "Quick find bad trials"},
    {"ERPERF_findBadTrialsParamAbsCheck", "QCheckBox", true, 1, "Maximum absolute amplitude"},
    {"ERPERF_findBadTrialsParamStdCheck", "QCheckBox", true, 1, "Standard deviation"},
    {"ERPERF_findBadTrialsParamTransCheck", "QCheckBox", true, 1, "Gradient"},
    // Threshold and averaging
    {"ERPERF_stopForThresholdRadio", "QRadioButton", true, 1,
     "&Stop for manual artefact threshold"},
    {"ERPERF_automaticThresholdRadio", "QRadioButton", true, 0,
     "Set threshold automatically &using the settings:"},
    {"ERPERF_automaticThresholdAbsoluteCheck", "QCheckBox", false, 1, "Maximal absolute amplitude"},
    {"ERPERF_automaticThresholdMaxStdCheck", "QCheckBox", false, 1, "Maximal standard deviation"},
    {"ERPERF_automaticThresholdGradientCheck", "QCheckBox", false, 0, "Maximal absolute gradient"},
    {"ERPERF_automaticThresholdMinStdCheck", "QCheckBox", false, 0, "Minimal standard deviation"},
    {"ERPERF_automaticThresholdFlatCheck", "QCheckBox", false, 0, "Flat indicator"},
    {"ERPERF_avgSaveAppCheck", "QCheckBox", true, 1, "Save approximated trials in APP files"},
};

// Plain frames have -1 and often an empty title. The four temporal and two spatial filter groups
// are checkable and start off, while the baseline and eye channel groups start on.
// ERPERF_RadialGroup starts checked although its two inner groups carry an own flag of false,
// which is why the link test further down has to toggle it before it looks.
const ButtonRow kGroups[] = {
    {"groupBox_17", "QGroupBox", true, -1, "Flow control"},
    {"groupBox_12", "QGroupBox", true, -1, ""},
    {"groupBox_18", "QGroupBox", false, -1, ""},
    {"groupBox_23", "QGroupBox", false, -1, ""},
    {"ERPERF_LowPassGroup", "QGroupBox", true, 0, "lo&wpass"},
    {"ERPERF_HighPassGroup", "QGroupBox", true, 0, "&highpass "},
    {"ERPERF_StopbandGroup", "QGroupBox", true, 0, "stopband"},
    {"ERPERF_PassBandGroup", "QGroupBox", true, 0, "passband"},
    {"groupBox_19", "QGroupBox", true, -1, ""},
    {"ERPERF_FilterLowPassSpatGroup", "QGroupBox", true, 0, "spatial lowpass"},
    {"ERPERF_FilterHighPassSpatGroup", "QGroupBox", true, 0, "spatial highpass (subtract lowpass)"},
    {"groupBox_15", "QGroupBox", true, -1, "Epochs"},
    {"ERPERF_SubtractBaselineGroup", "QGroupBox", true, 1, "Subt&ract baseline"},
    {"ERPERF_useGrattonColes", "QGroupBox", false, -1, ""},
    {"ERPERF_HorizontalGroup", "QGroupBox", true, 1, "&Horizontal"},
    {"ERPERF_VerticalGroup", "QGroupBox", true, 1, "&Vertical "},
    {"ERPERF_LVEOGGroup", "QGroupBox", true, 1, "&Left"},
    {"ERPERF_RVEOGGroup", "QGroupBox", true, 1, "&Right"},
    {"ERPERF_RadialGroup", "QGroupBox", true, 1, "Radial "},
    {"ERPERF_REOGGroupLeft", "QGroupBox", false, -1, "Left"},
    {"ERPERF_REOGGroupRight", "QGroupBox", false, -1, "Right"},
    {"groupBox_13", "QGroupBox", false, -1, ""},
    {"ERPERF_eyeCorrICARejectTrialsGroup", "QGroupBox", true, -1, "Reject trials before ICA:"},
    {"ERPERF_eyeCorrICARejectChannelsGroup", "QGroupBox", true, -1, "Reject channels before ICA:"},
    {"ERPERF_eyeCorrICARejectComponentsGroup", "QGroupBox", true, -1,
     "Reject components after ICA:"},
    {"groupBox_14", "QGroupBox", false, -1, "Epoch window"},
    {"groupBox_16", "QGroupBox", false, -1, "Artefact parameters"},
};

// Both tables run through the same lambda on one form. Sharing the form is possible because the
// rows are only read: no step here changes a widget, so the order of the rows has no influence on
// the result.
TEST(ErpErfPage, ButtonsAndGroupsHaveTheirClassStateAndText) {
  const auto form = studyOptionsForm();
  auto checkRow = [&form](const ButtonRow& row) {
    SCOPED_TRACE(row.name);
    QWidget* w = form->child(row.name);
    // A fatal assertion returns from the function it stands in, which here is the lambda. A
    // missing widget thus ends its own row before the pointer is used, and the loops go on with
    // the next name.
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->metaObject()->className(), row.className);
    EXPECT_EQ(ownEnabled(w), row.enabled);
    // A QGroupBox is not a QAbstractButton, so the two casts can't both succeed. The group branch
    // repeats the same checks with title() in place of text(), because the two classes share no
    // common interface for being checkable.
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      EXPECT_EQ(button->text(), QString::fromUtf8(row.text));
      EXPECT_EQ(button->isCheckable(), row.checked >= 0);
      // For a row with -1 the checked state has no meaning, so it is not compared. For
      // ERPERF_LowPassGroup with 0 the test wants isCheckable() true and isChecked() false.
      if (row.checked >= 0) {
        EXPECT_EQ(button->isChecked(), row.checked == 1);
      }
    } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
      EXPECT_EQ(group->title(), QString::fromUtf8(row.text));
      EXPECT_EQ(group->isCheckable(), row.checked >= 0);
      if (row.checked >= 0) {
        EXPECT_EQ(group->isChecked(), row.checked == 1);
      }
    }
  };
  for (const ButtonRow& row : kButtons)
    checkRow(row);
  for (const ButtonRow& row : kGroups)
    checkRow(row);
}

// One row for an integer spin box. The rows are filled by position, so the order of the fields is
// part of the table: in {50, 30000, 250} the value comes last, after both limits.
struct SpinRow {
  const char* name;
  bool enabled;
  int minimum, maximum, value;
  // Whether the steps speed up while an arrow is held down. It is set per control in the form and
  // does not follow from the range: ERPERF_useOnlyPreTrigEdit and ERPERF_useOnlyPostTrigEdit share
  // the range 0 to 100000 but differ here.
  bool accelerated;
};

// The epoch counts start at a minimum of 1, whereas the artefact window's counts may be 0. Both
// pairs begin with the same values, 25 and 100. The baseline limits reach below zero, since the
// baseline starts at -100 by default.
const SpinRow kSpins[] = {
    {"ERPERF_generalSampleRateSpin", true, 50, 30000, 250, true},
    {"ERPERF_PreTrigEdit", true, 1, 100000, 25, true},
    {"ERPERF_PostTrigEdit", true, 1, 100000, 100, true},
    {"ERPERF_NPartsEdit", false, 1, 99, 1, false},
    {"ERPERF_BaselineStartEdit", true, -10000, 100000, -100, true},
    {"ERPERF_BaselineEndEdit", true, -10000, 100000, 0, true},
    {"ERPERF_useOnlyPreTrigEdit", false, 0, 100000, 25, false},
    {"ERPERF_useOnlyPostTrigEdit", false, 0, 100000, 100, true},
};

// Like SpinRow, with the number of decimals and the step added. The decimals matter for more than
// display: QDoubleSpinBox rounds its value and its limits to them, so a control with one decimal
// could not hold the 0.25 listed for the exponent.
struct DoubleSpinRow {
  const char* name;
  bool enabled;
  int decimals;
  double minimum, maximum, step, value;
  bool accelerated;
};

// Step and decimals fit together in each row: 0.1 goes with one decimal and 0.001 with three. If
// the decimals were lowered without the step, a single step could be rounded away and the arrows
// would seem dead.
const DoubleSpinRow kDoubleSpins[] = {
    {"ERPERF_FilterLowPassSpatSigmaSpin", true, 1, 0, 360, 0.1, 30, false},
    {"ERPERF_FilterHighPassSpatSigmaSpin", true, 1, 0, 360, 0.1, 60, false},
    {"ERPERF_findBadChanStdFacEdit", true, 1, 0, 10, 0.1, 2.0, true},
    {"ERPERF_findBadTrialsStdFacEdit", true, 1, 0, 10, 0.1, 2.5, true},
    {"ERPERF_automaticThresholdStdExponentSpin", false, 3, 0.01, 1, 0.001, 0.25, true},
    {"ERPERF_automaticThresholdStdFacSpin", false, 1, 0.2, 10, 0.1, 3.0, false},
};

// Compares what setupUi leaves behind, before anything is edited. Limits are checked apart from
// the value because a spin box clamps its value silently: a wrong limit would otherwise show up
// merely as an odd default, or not at all.
TEST(ErpErfPage, SpinBoxesHaveTheirRangesAndValues) {
  const auto form = studyOptionsForm();
  for (const SpinRow& row : kSpins) {
    SCOPED_TRACE(row.name);
    auto* spin = form->child<QSpinBox>(row.name);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(ownEnabled(spin), row.enabled);
    EXPECT_EQ(spin->minimum(), row.minimum);
    EXPECT_EQ(spin->maximum(), row.maximum);
    EXPECT_EQ(spin->value(), row.value);
    EXPECT_EQ(spin->isAccelerated(), row.accelerated);
  }
  for (const DoubleSpinRow& row : kDoubleSpins) {
    SCOPED_TRACE(row.name);
    auto* spin = form->child<QDoubleSpinBox>(row.name);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(ownEnabled(spin), row.enabled);
    EXPECT_EQ(spin->decimals(), row.decimals);
    // Floating-point limits are compared with a tolerance of a few representable steps instead of
    // bit for bit, since the number passes through the spin box's own rounding to its decimals.
    EXPECT_DOUBLE_EQ(spin->minimum(), row.minimum);
    EXPECT_DOUBLE_EQ(spin->maximum(), row.maximum);
    EXPECT_DOUBLE_EQ(spin->singleStep(), row.step);
    EXPECT_DOUBLE_EQ(spin->value(), row.value);
    EXPECT_EQ(spin->isAccelerated(), row.accelerated);
  }
}

// Shows that setValue clamps instead of refusing with an error: 0 becomes 1 for the pretrigger
// count, 100 becomes 99 for the number of parts, and 0.1 becomes 0.2 for the factor. Some of these
// controls start disabled, which doesn't matter, because a disabled widget blocks user input but
// not calls from code.
TEST(ErpErfPage, SpinBoxesRefuseValuesOutsideTheirRanges) {
  const auto form = studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  ui.ERPERF_PreTrigEdit->setValue(0);
  EXPECT_EQ(ui.ERPERF_PreTrigEdit->value(), 1);
  // The limit itself is a legal value, so -10000 is kept as given. The next call goes one beyond
  // it and must leave the box at that limit.
  ui.ERPERF_BaselineStartEdit->setValue(-10000);
  EXPECT_EQ(ui.ERPERF_BaselineStartEdit->value(), -10000);
  ui.ERPERF_BaselineStartEdit->setValue(-10001);
  EXPECT_EQ(ui.ERPERF_BaselineStartEdit->value(), -10000);
  ui.ERPERF_NPartsEdit->setValue(100);
  EXPECT_EQ(ui.ERPERF_NPartsEdit->value(), 99);
  ui.ERPERF_automaticThresholdStdFacSpin->setValue(0.1);
  EXPECT_DOUBLE_EQ(ui.ERPERF_automaticThresholdStdFacSpin->value(), 0.2);
  ui.ERPERF_automaticThresholdStdExponentSpin->setValue(0.01);
  // The text is padded to the three decimals of this box. Both ends of its range are tried, 0.01
  // giving "0.010" and 1 giving "1.000", so a lost decimal setting shows at either end.
  EXPECT_EQ(ui.ERPERF_automaticThresholdStdExponentSpin->text(), QStringLiteral("0.010"));
  ui.ERPERF_automaticThresholdStdExponentSpin->setValue(1.0);
  EXPECT_EQ(ui.ERPERF_automaticThresholdStdExponentSpin->text(), QStringLiteral("1.000"));
}

// Item texts are compared as whole lists, so number, order, spelling and trailing blanks all
// count. Order matters beyond looks for the algorithm combo, whose index chooses the page of
// algorithmStackedWidget.
TEST(ErpErfPage, CombosHoldTheirItems) {
  const auto form = studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  // Collects the texts from index 0 upwards. A combo without items yields an empty list, so a
  // combo that was never filled fails with a readable difference between the lists.
  auto items = [](const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
      out << combo->itemText(i);
    return out;
  };
  EXPECT_EQ(
      items(ui.ERPERF_continueWithNextFileAfterCombo),
      QStringList({"(1) Open file, extract triggers", "(2) Tranposing, Filtering and rereferencing",
                   "(3) Extracting data epochs ", "(4) Ocular correction",
                   "(5) Calculation of epoch statistics"}));
  EXPECT_FALSE(ownEnabled(ui.ERPERF_continueWithNextFileAfterCombo));
  EXPECT_FALSE(ui.ERPERF_continueWithNextFileAfterCombo->isEditable());
  EXPECT_EQ(ui.ERPERF_continueWithNextFileAfterCombo->currentIndex(), 0);
  // Index 0 belongs to regressionPage, 1 to icaCalcPage and 2 to icaSubtractPage. Moving an item
  // here without moving its page would make the combo show the settings of another algorithm.
  EXPECT_EQ(items(ui.ERPERF_eyeCorrAlgorithmCombo),
            QStringList({"multiple linear regression", "EEGLAB ICA  (calculate components)",
                         "EEGLAB ICA (remove components)"}));
  EXPECT_FALSE(ownEnabled(ui.ERPERF_eyeCorrAlgorithmCombo));
  EXPECT_EQ(ui.ERPERF_eyeCorrAlgorithmCombo->currentIndex(), 0);
  // The channel combos and the sensor configuration combo get their items from the dialog.
  const char* channels[] = {
      "ERPERF_LHEOGEdit",           "ERPERF_RHEOGEdit",          "ERPERF_LVEOGTopEdit",
      "ERPERF_LVEOGBottomEdit",     "ERPERF_RVEOGTopEdit",       "ERPERF_RVEOGBottomEdit",
      "ERPERF_REOGLeftTopEdit",     "ERPERF_REOGLeftBottomEdit", "ERPERF_REOGRightTopEdit",
      "ERPERF_REOGRightBottomEdit", "ERPERF_REOGRefEdit"};
  for (const char* name : channels) {
    SCOPED_TRACE(name);
    auto* combo = form->child<QComboBox>(name);
    ASSERT_NE(combo, nullptr);
    // An empty combo is the expected state at this point: the form must not bring sample channel
    // names of its own, which would otherwise stand beside the ones filled in later.
    EXPECT_EQ(combo->count(), 0);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->maximumWidth(), 80);
  }
  // Starts off because ERPERF_REOGRefLabelStandard is the checked choice of its pair. Selecting
  // ERPERF_REOGRefLabel turns it on, as listed in kLinks.
  EXPECT_FALSE(ownEnabled(ui.ERPERF_REOGRefEdit));
  EXPECT_EQ(ui.ERPERF_CapCombo->count(), 0);
  EXPECT_GE(ui.ERPERF_CapCombo->minimumWidth(), 135);
}

// Two of these names end in Combo although the widgets are QLineEdit objects, so code that reads
// them must use text() and not currentText(). The two event fields start disabled, because the
// radio buttons that open them start unchecked.
TEST(ErpErfPage, LineEditsStartEmptyAndCalibrationFieldsAreLineEdits) {
  const auto form = studyOptionsForm();
  struct {
    const char* name;
    bool enabled;
  } const edits[] = {{"ERPERF_ignoreEventsEdit", false},
                     {"ERPERF_useOnlyEventsEdit", false},
                     {"ERPERF_HEOGCalibTrialsCombo", true},
                     {"ERPERF_REOGCalibTrialsCombo", true}};
  for (const auto& e : edits) {
    SCOPED_TRACE(e.name);
    auto* edit = form->child<QLineEdit>(e.name);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(ownEnabled(edit), e.enabled);
    EXPECT_TRUE(edit->text().isEmpty());
  }
  // Putting the two ui members in a list of QLineEdit pointers makes the compiler check their type
  // too. If the form turned one into a combo box, this file would no longer build.
  for (QLineEdit* edit :
       {form->ui.ERPERF_HEOGCalibTrialsCombo, form->ui.ERPERF_REOGCalibTrialsCombo}) {
    EXPECT_EQ(edit->minimumWidth(), 120);
    EXPECT_EQ(edit->maximumWidth(), 120);
  }
  EXPECT_GE(form->ui.ERPERF_ignoreEventsEdit->minimumWidth(), 50);
}

// The position of a tab is fixed here because other tests go by number: index 3 is taken for the
// Occular tab, and the size test walks 0 to 5 to stay clear of MiscPage at 6. Moving a tab in the
// form means revisiting those numbers as well.
TEST(ErpErfPage, IsStackPageFiveWithSevenTabsAndMiscPageLast) {
  const auto form = studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  EXPECT_EQ(ui.stackedWidget->widget(5), ui.erperfOptions);
  EXPECT_EQ(ui.label_25->text(), QStringLiteral("ERP/ERF"));
  EXPECT_FALSE(ui.label_26->pixmap().isNull());
  QTabWidget* tabs = ui.ERPERFTabWidget;
  // Fatal, because the loop below reads seven entries by index from both the table and the tab
  // widget.
  ASSERT_EQ(tabs->count(), 7);
  const struct {
    QWidget* page;
    // tabText() returns the raw string, in which a literal ampersand is written twice. "Threshold
    // && Averaging" therefore appears on the screen with a single one.
    const char* text;
    // A path in the Qt resource system, or null for the tab that has no icon. The null also
    // selects the branch that demands an empty icon.
    const char* icon;
  } expected[] = {
      {ui.miscTab, "General", ":/Resource/OptionBrowseMisc_22.png"},
      {ui.filterTab, "Filter", ":/Resource/Filter_60.png"},
      {ui.epochTab, "Epochs", ":/Resource/Epoch_60.xpm"},
      {ui.eyeTab, "Occular", ":/Resource/EyeMov_60.png"},
      {ui.artefactsTab, "Artefacts", ":/Resource/Artefact_60.xpm"},
      {ui.thresholdTab, "Threshold && Averaging", ":/Resource/EditAEM_60.png"},
      {ui.invisibleTab, "MiscPage", nullptr},
  };
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(tabs->widget(i), expected[i].page);
    EXPECT_EQ(tabs->tabText(i), QLatin1String(expected[i].text));
    if (expected[i].icon) {
      // Two separate questions. The first asks whether the listed path exists among the built-in
      // resources. The second makes the tab's own icon produce a pixmap, since a QIcon built from
      // a missing file doesn't count as null and would slip past a mere isNull() test on the icon.
      EXPECT_TRUE(QFile::exists(QLatin1String(expected[i].icon)));
      EXPECT_FALSE(tabs->tabIcon(i).pixmap(22, 22).isNull());
    } else {
      EXPECT_TRUE(tabs->tabIcon(i).isNull());
    }
  }
  EXPECT_TRUE(tabs->usesScrollButtons());
  EXPECT_TRUE(tabs->isMovable());
  EXPECT_FALSE(tabs->documentMode());
  EXPECT_EQ(tabs->tabPosition(), QTabWidget::North);
  // The tab heads' pictures resolve and show at 22 x 22.
  for (const char* name :
       {"ERPERF_generalPageTitleIcon", "ERPERF_FilterPageIcon", "ERPERF_EpochPageTitleIcon",
        "ERPERF_EyePageIcon", "ERPERF_ArtefactsPageIcon", "ERPERF_tresholdPageTitleIcon",
        "ERPERF_averagingPageTitleIcon"}) {
    SCOPED_TRACE(name);
    auto* icon = form->child<QLabel>(name);
    ASSERT_NE(icon, nullptr);
    EXPECT_FALSE(icon->pixmap().isNull());
    // With scaled contents the label stretches its picture to its own size. Equal minimum and
    // maximum sizes then pin that to 22 x 22, whatever the size of the source picture.
    EXPECT_TRUE(icon->hasScaledContents());
    EXPECT_EQ(icon->minimumSize(), QSize(22, 22));
    EXPECT_EQ(icon->maximumSize(), QSize(22, 22));
  }
  // The algorithm pages and the regression page's two tabs.
  ASSERT_EQ(ui.algorithmStackedWidget->count(), 3);
  EXPECT_EQ(ui.algorithmStackedWidget->widget(0), ui.regressionPage);
  EXPECT_EQ(ui.algorithmStackedWidget->widget(1), ui.icaCalcPage);
  EXPECT_EQ(ui.algorithmStackedWidget->widget(2), ui.icaSubtractPage);
  ASSERT_EQ(ui.tabWidget->count(), 2);
  EXPECT_EQ(ui.tabWidget->tabText(0), QStringLiteral("Compontents"));
  EXPECT_EQ(ui.tabWidget->tabText(1), QStringLiteral("Calibration"));
  EXPECT_FALSE(ui.tabWidget->usesScrollButtons());
  EXPECT_EQ(ui.FilterTypeTab->tabText(0), QStringLiteral("Temporal Filters"));
  EXPECT_EQ(ui.FilterTypeTab->tabText(1), QStringLiteral("Spatial filters"));
  EXPECT_EQ(ui.tabWidget_3->tabText(0), QStringLiteral("Lowpass / Highpass"));
  EXPECT_EQ(ui.tabWidget_3->tabText(1), QStringLiteral("Stopband / Passband"));
}

// These are the indexes stored in the form, which are easily changed by accident when it is saved
// with another tab open. The page opens on Filter (1), there on the temporal filters (0), and
// within those on "Stopband / Passband" (1).
TEST(ErpErfPage, SetsItsInitialIndexes) {
  const auto form = studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  EXPECT_EQ(ui.ERPERFTabWidget->currentIndex(), 1);
  EXPECT_EQ(ui.ERPERF_continueWithNextFileAfterCombo->currentIndex(), 0);
  EXPECT_EQ(ui.FilterTypeTab->currentIndex(), 0);
  EXPECT_EQ(ui.tabWidget_3->currentIndex(), 1);
  EXPECT_EQ(ui.algorithmStackedWidget->currentIndex(), 0);
  EXPECT_EQ(ui.tabWidget->currentIndex(), 0);
}

// Each filter group with its members under their exact names, casing included.
TEST(ErpErfPage, FilterGroupsHoldThumbnailButtonAndSevenGreyedSummaries) {
  const auto form = studyOptionsForm();
  const struct {
    const char* group;
    const char* button;
    // Kept apart from the group name because the casing differs: ERPERF_StopbandGroup and
    // ERPERF_StopbandConfigureButton have a small b, while the members inside use ERPERF_StopBand.
    // Deriving one from the other would look up names that don't exist.
    const char* prefix;
  } groups[] = {
      {"ERPERF_LowPassGroup", "ERPERF_LowPassConfigureButton", "ERPERF_LowPass"},
      {"ERPERF_HighPassGroup", "ERPERF_HighPassConfigureButton", "ERPERF_HighPass"},
      {"ERPERF_StopbandGroup", "ERPERF_StopbandConfigureButton", "ERPERF_StopBand"},
      {"ERPERF_PassBandGroup", "ERPERF_PassBandConfigureButton", "ERPERF_PassBand"},
  };
  // First the end of the object name, then the visible text. They differ for two entries: the
  // label named RPass shows "APass:" and RStop shows "AStop:", so a search by caption won't lead
  // to the object name.
  const std::pair<const char*, const char*> summaries[] = {
      {"Type", "Type:"},   {"Order", "Order:"}, {"AutoOrder", "Auto order:"}, {"FPass", "FPass:"},
      {"RPass", "APass:"}, {"FStop", "FStop:"}, {"RStop", "AStop:"}};
  for (const auto& g : groups) {
    SCOPED_TRACE(g.group);
    auto* group = form->child<QGroupBox>(g.group);
    ASSERT_NE(group, nullptr);
    const QString prefix = QLatin1String(g.prefix);
    // The search starts at the group and not at the form, so it proves the place as well as the
    // existence: a graph that slid into a neighbouring group would not be found. For the stopband
    // the name becomes ERPERF_StopBandResponseGraph.
    auto* graph = group->findChild<QVornaWidgets::QVornaPixmapLabel*>(prefix + "ResponseGraph");
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(graph->pixmap().isNull());
    EXPECT_TRUE(graph->text().isEmpty());
    EXPECT_TRUE(graph->hasScaledContents());
    EXPECT_EQ(graph->maximumSize(), QSize(100, 51));
    EXPECT_EQ(graph->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    auto* button = group->findChild<QPushButton*>(QLatin1String(g.button));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->maximumHeight(), 22);
    for (const auto& [suffix, text] : summaries) {
      SCOPED_TRACE(suffix);
      auto* label = group->findChild<QLabel*>(prefix + QLatin1String(suffix));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), QLatin1String(text));
      // The summaries are greyed by their own flag and not through the group, so checking the
      // group leaves them grey. They report a filter's settings and take no input.
      EXPECT_FALSE(ownEnabled(label));
      // The Type label is left out of the width check; the other six summaries must keep at least
      // 76 pixels.
      if (QLatin1String(suffix) != QLatin1String("Type")) {
        EXPECT_GE(label->minimumWidth(), 76);
      }
    }
  }
}

// Four kinds times five parts gives twenty line edits, for example ERPERF_LowPassNum and
// ERPERF_StopBandShortTypeStr. They live on the tab named MiscPage, and the lookup through
// invisibleTab fails if one of them is moved to another tab.
TEST(ErpErfPage, HiddenFilterTextsExistEmptyOnMiscPage) {
  const auto form = studyOptionsForm();
  for (const char* kind : {"LowPass", "HighPass", "StopBand", "PassBand"})
    for (const char* part : {"Num", "Den", "Wn", "TypeStr", "ShortTypeStr"}) {
      const QString name =
          QStringLiteral("ERPERF_%1%2").arg(QLatin1String(kind), QLatin1String(part));
      SCOPED_TRACE(name.toStdString());
      auto* edit = form->ui.invisibleTab->findChild<QLineEdit*>(name);
      ASSERT_NE(edit, nullptr);
      EXPECT_TRUE(edit->text().isEmpty());
      EXPECT_EQ(edit->maximumWidth(), 60);
    }
}

// The same sentence must be present in five properties of each caption: tool tip, status tip,
// What's This, accessible name and accessible description. A change to the wording has to reach
// all five on both labels.
TEST(ErpErfPage, SpatialFilterCaptionsExplainTheirUnitEverywhere) {
  const auto form = studyOptionsForm();
  const QString help = QStringLiteral("Spherical FWHM (full width at half maximum)");
  const std::pair<QLabel*, const char*> captions[] = {
      {form->ui.ERPERF_FilterLowPassSpatLabel, "Spherical FWHM [°]:"},
      {form->ui.ERPERF_FilterHighPassSpatLabel, "Spherical FWHM [°] of lowpass to substract: "}};
  for (const auto& [label, text] : captions) {
    SCOPED_TRACE(text);
    // The degree sign takes two bytes in UTF-8. Reading the literal as Latin-1, as other tests do
    // for plain ASCII texts, would turn it into two characters and the comparison would fail.
    EXPECT_EQ(label->text(), QString::fromUtf8(text));
    EXPECT_FALSE(label->wordWrap());
    EXPECT_EQ(label->toolTip(), help);
    EXPECT_EQ(label->statusTip(), help);
    EXPECT_EQ(label->whatsThis(), help);
    EXPECT_EQ(label->accessibleName(), help);
    EXPECT_EQ(label->accessibleDescription(), help);
  }
}

// A sample of widgets stands for the page: titles, a combo, a spin box and a summary label. Sizes
// are not uniform, since the Epochs title has 12 points where the other tab titles have 13, so the
// table holds the size per widget.
TEST(ErpErfPage, FontsFollowThePage) {
  const auto form = studyOptionsForm();
  const struct {
    const char* name;
    int points;
  } fonts[] = {
      {"label_25", 9},
      {"ERPERF_generalPageTitleLabel", 13},
      {"ERPERF_FilterPageTitle", 13},
      {"ERPERF_EpochPageTitleLabel", 12},
      {"ERPERF_EyePageTitle", 13},
      {"ERPERF_ArtefactParametersTitle", 13},
      {"ERPERF_thresholdPageTitleLabel", 13},
      {"ERPERF_averagingPageTitleLabel", 13},
      {"ERPERF_continueWithNextFileAfterCombo", 10},
      {"label_92", 11},
      {"ERPERF_REOGLeftTopEdit", 12},
      {"ERPERF_generalSampleRateSpin", 12},
      {"ERPERF_LowPassType", 12},
  };
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.name);
    QWidget* w = form->child(f.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->font().pointSize(), f.points);
    // family() gives back the name that was asked for, not the font the system found in its place.
    // The test therefore passes on a machine where Lucida Grande is not installed.
    EXPECT_EQ(w->font().family(), QStringLiteral("Lucida Grande"));
  }
  EXPECT_TRUE(form->ui.ERPERF_REOGLeftTopEdit->font().kerning());
}

// Sender, the button whose selection turns the sender off (none: the sender unchecks itself),
// and the receivers whose own enabled flag follows it.
struct EnableLink {
  const char* sender;
  // Needed because Qt refuses to uncheck the selected button of an exclusive set:
  // setChecked(false) on it has no effect. The way to turn such a radio button off is to select
  // another one of the same set.
  const char* offPartner;
  // Checked by their own flag, so a receiver counts as on even while a block around it is still
  // greyed. That lets each link be tested without first opening the choices above it.
  std::vector<const char*> receivers;
};

// A receiver may stand in more than one link. tabWidget follows both
// ERPERF_occularUseTheSettingsRadio and ERPERF_occularDoCorrection, so its own flag holds whatever
// the sender that toggled last has set. Keep this in mind before reading a final state out of a
// single row.
const EnableLink kLinks[] = {
    {"ERPERF_continueWithNextFileAfterCheck", nullptr, {"ERPERF_continueWithNextFileAfterCombo"}},
    {"ERPERF_filterUseTheSettingsRadio",
     "ERPERF_filterPromptForSettingsRadio",
     {"groupBox_12", "ERPERF_FilterKeepIntermediateFilesCheck", "FilterTypeTab", "groupBox_18",
      "groupBox_23"}},
    {"ERPERF_epochsUseTheSettingsRadio", "ERPERF_epochsPromptForSettingsRadio", {"widget_2"}},
    {"ERPERF_useOnlyEventsRadio", "ERPERF_useAllEventsRadio", {"ERPERF_useOnlyEventsEdit"}},
    {"ERPERF_ignoreRAAACalibrationTrials", "ERPERF_useAllEventsRadio", {"ERPERF_ignoreEventsEdit"}},
    {"ERPERF_subdivideEventsCheck", nullptr, {"ERPERF_NPartsEdit"}},
    {"ERPERF_occularUseTheSettingsRadio",
     "ERPERF_occularPromptForSettingsRadio",
     {"widget_4", "tabWidget", "ERPERF_useGrattonColes", "label_220",
      "ERPERF_eyeCorrAlgorithmCombo"}},
    {"ERPERF_occularDoCorrection",
     "ERPERF_occularDoNotCorrect",
     {"widget_14", "tabWidget", "algorithmStackedWidget"}},
    {"ERPERF_RadialGroup", nullptr, {"ERPERF_REOGGroupRight", "ERPERF_REOGGroupLeft"}},
    {"ERPERF_REOGRefLabel", "ERPERF_REOGRefLabelStandard", {"ERPERF_REOGRefEdit"}},
    {"ERPERF_useCalibTrials", "ERPERF_useExpDataCalib", {"groupBox_13"}},
    {"ERPERF_artefactsUseTheSettingsRadio",
     "ERPERF_artefactsPromptForSettingsRadio",
     {"groupBox_16", "label_80", "groupBox_14"}},
    {"ERPERF_calcWithARCheck",
     nullptr,
     {"ERPERF_findBadChanParamAbsCheck", "ERPERF_findBadChanStdFacLabel",
      "ERPERF_findBadChanStdFacEdit", "ERPERF_findBadChanParamStdCheck",
      "ERPERF_findBadChanParamTransCheck", "ERPERF_findBadTrialsParamAbsCheck",
      "ERPERF_findBadTrialsParamStdCheck", "ERPERF_findBadTrialsStdFacLabel",
      "ERPERF_findBadTrialsStdFacEdit", "ERPERF_findBadTrialsParamTransCheck"}},
    {"ERPERF_useOnlyArtefactsRadio",
     "ERPERF_useTotalIntervalArtefactsRadio",
     {"ERPERF_useOnlyPreTrigLabel", "ERPERF_useOnlyPreTrigEdit", "ERPERF_useOnlyPostTrigLabel",
      "ERPERF_useOnlyPostTrigEdit"}},
    {"ERPERF_automaticThresholdRadio",
     "ERPERF_stopForThresholdRadio",
     {"ERPERF_automaticThresholdWidget", "ERPERF_automaticThresholdStdExponentSpin",
      "ERPERF_automaticThresholdStdExponentLabel", "ERPERF_automaticThresholdSdFacLabel",
      "ERPERF_automaticThresholdStdFacSpin", "ERPERF_automaticThresholdAbsoluteCheck",
      "ERPERF_automaticThresholdMaxStdCheck", "ERPERF_automaticThresholdGradientCheck",
      "ERPERF_automaticThresholdMinStdCheck", "ERPERF_automaticThresholdFlatCheck"}},
};

// Works through setChecked and not click(), because click() does nothing on a disabled button and
// some senders, such as ERPERF_occularDoCorrection, start inside a greyed block. The sender must
// exist: the calling test asserts that beforehand.
void setSender(const StudyOptionsForm& form, const EnableLink& link, bool on) {
  QWidget* sender = form.child(link.sender);
  // Must come first, since a group box is no QAbstractButton and the casts below would give null
  // for it. ERPERF_RadialGroup is the one sender that takes this path.
  if (auto* group = qobject_cast<QGroupBox*>(sender)) {
    group->setChecked(on);
    return;
  }
  // Switching on is the same for check boxes and radio buttons. Switching off splits: a check box
  // has no partner and is unchecked directly, while for a radio button the partner is selected and
  // the exclusive set unchecks the sender, whose toggle then reaches the receivers.
  if (on || !link.offPartner)
    qobject_cast<QAbstractButton*>(sender)->setChecked(on);
  else
    form.child<QAbstractButton>(link.offPartner)->setChecked(true);
}

// Each link gets a fresh form, because links overlap. After the row for
// ERPERF_occularUseTheSettingsRadio, tabWidget would already have been switched, and a broken link
// in the row for ERPERF_occularDoCorrection could go unnoticed or look wrong for another link's
// sake.
TEST(ErpErfPage, EachEnableSenderSetsItsReceiversOnAndOff) {
  for (const EnableLink& link : kLinks) {
    SCOPED_TRACE(link.sender);
    const auto form = studyOptionsForm();
    ASSERT_NE(form->child(link.sender), nullptr);
    for (const char* name : link.receivers)
      ASSERT_NE(form->child(name), nullptr) << name;
    // Off first, unchecked: a sender that starts on (the radial group, the average reference)
    // must toggle for its receivers to follow; groupBox_12 starts enabled behind an off sender.
    setSender(*form, link, false);
    // Going on and then off again shows that the receivers follow in both directions. One
    // direction alone would pass for a receiver that simply happened to start in the expected
    // state.
    for (bool on : {true, false}) {
      setSender(*form, link, on);
      for (const char* name : link.receivers)
        EXPECT_EQ(ownEnabled(form->child(name)), on) << name << (on ? " after on" : " after off");
    }
  }
}

// Asks isEnabled(), which includes the ancestors, where the link test asks for the own flag. What
// counts here is that the user can't reach the blocks at the start, whichever widget on the way up
// is greyed. Each step reads its blocks before it clicks anything and ends with prompting selected
// again.
TEST(ErpErfPage, UseTheSettingsBlocksStartDisabledBehindPromptForSettings) {
  const auto form = studyOptionsForm();
  const struct {
    const char* prompt;
    const char* use;
    std::vector<const char*> blocks;
  } steps[] = {
      {"ERPERF_filterPromptForSettingsRadio",
       "ERPERF_filterUseTheSettingsRadio",
       {"ERPERF_FilterKeepIntermediateFilesCheck", "FilterTypeTab", "groupBox_18", "groupBox_23"}},
      {"ERPERF_epochsPromptForSettingsRadio", "ERPERF_epochsUseTheSettingsRadio", {"widget_2"}},
      {"ERPERF_occularPromptForSettingsRadio",
       "ERPERF_occularUseTheSettingsRadio",
       {"widget_4", "widget_14", "tabWidget", "ERPERF_useGrattonColes", "label_220",
        "ERPERF_eyeCorrAlgorithmCombo", "algorithmStackedWidget"}},
      {"ERPERF_artefactsPromptForSettingsRadio",
       "ERPERF_artefactsUseTheSettingsRadio",
       {"label_80", "groupBox_14", "groupBox_16"}},
      {"ERPERF_stopForThresholdRadio",
       "ERPERF_automaticThresholdRadio",
       {"ERPERF_automaticThresholdWidget"}},
  };
  // The filter block's frame itself starts enabled; its two children carry the state.
  EXPECT_TRUE(ownEnabled(form->ui.groupBox_12));
  for (const auto& step : steps) {
    SCOPED_TRACE(step.use);
    auto* prompt = form->child<QRadioButton>(step.prompt);
    auto* use = form->child<QRadioButton>(step.use);
    ASSERT_TRUE(prompt && use);
    EXPECT_TRUE(prompt->isChecked());
    EXPECT_FALSE(use->isChecked());
    // Radio buttons exclude each other among siblings of one parent unless a button group says
    // otherwise. If a layout change puts the two under different parents, both could be checked at
    // once.
    EXPECT_EQ(prompt->parentWidget(), use->parentWidget());
    for (const char* name : step.blocks) {
      ASSERT_NE(form->child(name), nullptr) << name;
      EXPECT_FALSE(form->child(name)->isEnabled()) << name;
    }
    // The pair excludes each other both ways.
    use->click();
    EXPECT_FALSE(prompt->isChecked());
    prompt->click();
    EXPECT_FALSE(use->isChecked());
  }
}

// Two conditions meet in this row. The own flags of the label and the combo follow
// ERPERF_occularUseTheSettingsRadio, while an ancestor of theirs opens with
// ERPERF_occularDoCorrection. isEnabled() is true when both hold, so the test walks through one
// on, both on, and each one taken back.
TEST(ErpErfPage, AlgorithmRowTakesInputOnlyWithBothOcularChoicesOn) {
  const auto form = studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  QWidget* row[] = {ui.label_220, ui.ERPERF_eyeCorrAlgorithmCombo};
  auto rowUsable = [&row] { return row[0]->isEnabled() && row[1]->isEnabled(); };
  EXPECT_FALSE(rowUsable());
  // The correction choice is greyed until the step uses its settings.
  ui.ERPERF_occularDoCorrection->click();
  // A click on a disabled button is ignored, so the unchanged state proves that the choice is
  // greyed. With setChecked(true) the button would have been checked regardless and the test would
  // say nothing.
  EXPECT_FALSE(ui.ERPERF_occularDoCorrection->isChecked());
  ui.ERPERF_occularUseTheSettingsRadio->click();
  EXPECT_TRUE(ui.ERPERF_occularDoCorrection->isEnabled());
  // The label and the combo now have their own flags on, yet they remain unusable, since
  // correction is still set to "do not". The algorithm pages stay off for the same reason: their
  // flag follows the correction choice.
  EXPECT_FALSE(rowUsable());
  EXPECT_FALSE(ui.algorithmStackedWidget->isEnabled());
  ui.ERPERF_occularDoCorrection->click();
  EXPECT_TRUE(rowUsable());
  EXPECT_TRUE(ui.algorithmStackedWidget->isEnabled());
  EXPECT_TRUE(ui.ERPERF_CapCombo->isEnabled());
  ui.ERPERF_occularDoNotCorrect->click();
  EXPECT_FALSE(rowUsable());
  EXPECT_FALSE(ui.algorithmStackedWidget->isEnabled());
  // Both on again, then back to prompting: the row goes grey although correction stays chosen.
  ui.ERPERF_occularDoCorrection->click();
  ui.ERPERF_occularPromptForSettingsRadio->click();
  // Going back to prompting must not discard the choice below it. The radio button keeps its check
  // while greyed, so the user finds the correction setting as it was on returning to the settings.
  EXPECT_TRUE(ui.ERPERF_occularDoCorrection->isChecked());
  EXPECT_FALSE(rowUsable());
}

// The combo starts at 0, so the walk goes 2, 1, 0. Beginning with 0 would change nothing, emit no
// signal and pass even without a connection to the stack. The combo is disabled at this point, but
// setting its index from code works all the same.
TEST(ErpErfPage, AlgorithmItemsShowTheirPages) {
  const auto form = studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  ui.ERPERF_eyeCorrAlgorithmCombo->setCurrentIndex(2);
  EXPECT_EQ(ui.algorithmStackedWidget->currentWidget(), ui.icaSubtractPage);
  // The index alone would not notice contents placed on the wrong page, so a known group is looked
  // up on each page as well.
  EXPECT_TRUE(ui.icaSubtractPage->isAncestorOf(ui.ERPERF_eyeCorrICARejectComponentsGroup));
  ui.ERPERF_eyeCorrAlgorithmCombo->setCurrentIndex(1);
  EXPECT_EQ(ui.algorithmStackedWidget->currentWidget(), ui.icaCalcPage);
  EXPECT_TRUE(ui.icaCalcPage->isAncestorOf(ui.ERPERF_eyeCorrICARejectTrialsGroup));
  EXPECT_TRUE(ui.icaCalcPage->isAncestorOf(ui.ERPERF_eyeCorrICARejectChannelsGroup));
  ui.ERPERF_eyeCorrAlgorithmCombo->setCurrentIndex(0);
  EXPECT_EQ(ui.algorithmStackedWidget->currentWidget(), ui.regressionPage);
  EXPECT_TRUE(ui.regressionPage->isAncestorOf(ui.tabWidget));
}

// The epoch and the artefact window are two settings: editing either leaves the other as it was
// (OK and Apply refuse a window outside the epoch, naming both).
TEST(ErpErfPage, EpochTriggerCountsAndTheArtefactWindowAreEditedApart) {
  const auto form = studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  // The window fields are greyed during the whole test. Their values must hold nevertheless, since
  // a disabled spin box still accepts setValue from a connection or from code.
  ASSERT_FALSE(ui.ERPERF_useOnlyPreTrigEdit->isEnabled());
  const int windowPre = ui.ERPERF_useOnlyPreTrigEdit->value();
  const int windowPost = ui.ERPERF_useOnlyPostTrigEdit->value();
  // Both pairs start at 25 and 100, so equal numbers would hide a coupling. 40 and 250 differ from
  // the start values, as do 12 and 13 in the other direction, and all four lie within their
  // ranges, so no clamping blurs the result.
  ui.ERPERF_PreTrigEdit->setValue(40);
  ui.ERPERF_PostTrigEdit->setValue(250);
  EXPECT_EQ(ui.ERPERF_useOnlyPreTrigEdit->value(), windowPre);
  EXPECT_EQ(ui.ERPERF_useOnlyPostTrigEdit->value(), windowPost);
  ui.ERPERF_useOnlyPreTrigEdit->setValue(12);
  ui.ERPERF_useOnlyPostTrigEdit->setValue(13);
  EXPECT_EQ(ui.ERPERF_PreTrigEdit->value(), 40);
  EXPECT_EQ(ui.ERPERF_PostTrigEdit->value(), 250);
}

// Exclusion depends on the parent widget, which the form can change without any visible sign. In
// the set of three event choices two steps are needed: the first moves the check from "all" to
// "ignore", the second from "ignore" to "only". setChecked is used because these controls start in
// greyed blocks.
TEST(ErpErfPage, ExclusiveChoicesShareTheirParent) {
  const auto form = studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  ui.ERPERF_ignoreRAAACalibrationTrials->setChecked(true);
  EXPECT_FALSE(ui.ERPERF_useAllEventsRadio->isChecked());
  ui.ERPERF_useOnlyEventsRadio->setChecked(true);
  EXPECT_FALSE(ui.ERPERF_ignoreRAAACalibrationTrials->isChecked());
  ui.ERPERF_useCalibFromDatabase->setChecked(true);
  EXPECT_FALSE(ui.ERPERF_useExpDataCalib->isChecked());
  ui.ERPERF_REOGRefLabel->setChecked(true);
  EXPECT_FALSE(ui.ERPERF_REOGRefLabelStandard->isChecked());
  ui.ERPERF_eyeCorrICARejectComponentsManually->setChecked(true);
  EXPECT_FALSE(ui.ERPERF_eyeCorrICAAutoRejectComponents->isChecked());
  // Choices in different groups stay independent.
  EXPECT_TRUE(ui.ERPERF_eyeCorrICAAutoRejectTrials->isChecked());
  EXPECT_TRUE(ui.ERPERF_useTotalIntervalArtefactsRadio->isChecked());
}

// At the form's own size every visible tab gets at least the room its contents need, so no
// control is squeezed below its smallest size (the channel combos of the Occular tab were).
TEST(ErpErfPage, EveryTabFitsTheDialogAtItsFormSize) {
  const auto form = studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  // Sizes are meaningful only after the dialog has been shown, because layouts settle then. The
  // fatal size check follows at once: on a dialog of another size the comparisons below would
  // answer a different question.
  form->dialog->show();
  ASSERT_EQ(form->dialog->size(), QSize(858, 1036));
  ui.analysisList->setCurrentRow(5);
  // Stops before index 6, the MiscPage tab. The pages are made current one after the other, and
  // the events are processed in between, because a page that was not yet shown may still have a
  // size from before its layout ran.
  for (int i = 0; i < 6; ++i) {
    ui.ERPERFTabWidget->setCurrentIndex(i);
    QApplication::processEvents();
    QWidget* tab = ui.ERPERFTabWidget->currentWidget();
    SCOPED_TRACE(tab->objectName().toStdString());
    EXPECT_GE(tab->width(), tab->minimumSizeHint().width());
    EXPECT_GE(tab->height(), tab->minimumSizeHint().height());
  }
  // Back to the Occular tab, since the loop ended on index 5. The combos are measured one by one
  // because the page as a whole can be large enough while a nested layout still squeezes a single
  // row.
  ui.ERPERFTabWidget->setCurrentIndex(3);
  QApplication::processEvents();
  for (QComboBox* combo : ui.ERPERF_useGrattonColes->findChildren<QComboBox*>()) {
    SCOPED_TRACE(combo->objectName().toStdString());
    EXPECT_GE(combo->height(), combo->minimumSizeHint().height());
  }
}

// The Filter tab as a user opens it with "Use the settings:" chosen: both temporal filter tabs
// show their two filter groups whole, titles and summaries legible, the placeholders drawn.
TEST(ErpErfPage, FilterTabScreenshot) {
  const auto form = studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  form->dialog->show();
  ui.analysisList->setCurrentRow(5);
  // Row 5 of the list must have brought up stack page 5. If it didn't, the groups below would be
  // hidden and the failures would point at the wrong cause, so the test ends here.
  ASSERT_EQ(ui.stackedWidget->currentWidget(), ui.erperfOptions);
  // Turns on the filter tabs, which start disabled. Without it the groups would fail the enabled
  // check below and the picture would show the page greyed.
  ui.ERPERF_filterUseTheSettingsRadio->click();
  QApplication::processEvents();
  const struct {
    int tab;
    const char* groups[2];
  } shown[] = {{0, {"ERPERF_LowPassGroup", "ERPERF_HighPassGroup"}},
               {1, {"ERPERF_StopbandGroup", "ERPERF_PassBandGroup"}}};
  for (const auto& s : shown) {
    ui.tabWidget_3->setCurrentIndex(s.tab);
    QApplication::processEvents();
    QWidget* tabPage = ui.tabWidget_3->currentWidget();
    for (const char* name : s.groups) {
      SCOPED_TRACE(name);
      auto* group = form->child<QGroupBox>(name);
      // isVisible() is true only when the ancestors are shown too, so this also confirms that the
      // right inner tab is in front.
      ASSERT_TRUE(group->isVisible());
      EXPECT_TRUE(group->isEnabled());
      // The whole group inside the visible tab page.
      const QRect inPage(group->mapTo(tabPage, QPoint(0, 0)), group->size());
      EXPECT_TRUE(tabPage->rect().contains(inPage))
          << "group " << inPage.x() << "," << inPage.y() << " " << inPage.width() << "x"
          << inPage.height() << " in a page of " << tabPage->width() << "x" << tabPage->height();
      // The title is measured as stored, ampersand included, and 40 pixels are demanded beyond it.
      // For "lo&wpass" the text needs slightly less room on the screen than the measure says, so
      // the check errs on the strict side.
      EXPECT_GE(group->width(), QFontMetrics(group->font()).horizontalAdvance(group->title()) + 40);
      for (QLabel* label : group->findChildren<QLabel*>()) {
        // Labels without text are skipped, since they have no words that could be cut off. The
        // graph is such a label and has its own size check below.
        if (label->text().isEmpty())
          continue;
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
        EXPECT_GE(label->height(), QFontMetrics(label->font()).height())
            << label->objectName().toStdString();
      }
      auto* graph = group->findChild<QVornaWidgets::QVornaPixmapLabel*>();
      ASSERT_NE(graph, nullptr);
      EXPECT_GE(graph->width(), 32);
      EXPECT_GE(graph->height(), 24);
      auto* button = group->findChild<QPushButton*>();
      EXPECT_GE(button->width(), button->sizeHint().width());
    }
  }
  // The tab as it first opens: "Stopband / Passband".
  ui.tabWidget_3->setCurrentIndex(1);
  QApplication::processEvents();
  // Taken with the settings radio still selected, so the picture shows the open state. grab()
  // renders the widget itself, so other windows covering the dialog don't get into the picture.
  const QImage picture = ui.filterTab->grab().toImage();
  // save() does not create directories and would return false on a first run. mkpath makes the
  // missing levels and succeeds when they exist already.
  QDir().mkpath(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots"));
  ASSERT_TRUE(picture.save(
      vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots/erperf_filter_tab.png")));
  EXPECT_GE(picture.width(), 500);
  EXPECT_GE(picture.height(), 400);
  // The picture is judged by loose lower bounds and not compared with a stored one, so differences
  // in fonts and smoothing between machines don't fail the test. An empty or single-coloured page
  // does, with its too few colours.
  const vornaTest::PictureLook look = vornaTest::pictureLook(picture);
  EXPECT_GT(look.colours, 20);
  EXPECT_GT(look.dark, 500);
  // The thumbnail shows its placeholder picture: not one flat colour.
  const QImage thumbnail = ui.ERPERF_StopBandResponseGraph->grab().toImage();
  // The stopband graph is chosen because its tab is the one in front at this point. More than
  // three colours are wanted, which a label showing nothing but its background would not reach.
  EXPECT_GT(vornaTest::pictureLook(thumbnail).colours, 3);
}

} // namespace
