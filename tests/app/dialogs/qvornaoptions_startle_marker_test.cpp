// The study configuration form's startle, EMG, marker and hidden startle filter pages: every
// control that holds a setting or acts, with its class, state, limits and items as setupUi leaves
// it; the enabling links the form makes; the exclusive radio pairs; the checkable groups; the
// keyless marker tables and the hidden filter store.
#include "clippedtexts.h"
#include "studyoptionsform.h"
#include "widgets/qvornakeylesstables.h"
#include "widgets/qvornapixmaplabel.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QTabWidget>

#include <memory>
#include <vector>

namespace {

// The form set up on a plain dialog named as the study configuration dialog.
struct StartleMarkerForm : ::testing::Test {
  // The two references below point into the object this pointer owns, and members are initialised
  // in declaration order, so the pointer has to stay first. GoogleTest builds a new fixture for
  // each test, so checks, values and pages that one test changes don't reach the next.
  std::unique_ptr<vornaTest::StudyOptionsForm> form = vornaTest::studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  QDialog& dialog = *form->dialog;
};

// A widget's own enabled flag, apart from the state of its parents.
using vornaTest::ownEnabled;

// One expected row for a number field. There is no minimum in it because the test expects 0 for
// each row. The step falls back to 1.0, Qt's own default, so only a field with another step has to
// name it.
struct SpinContract {
  QDoubleSpinBox* spin;
  // Serves twice: as the trace label that tells which row failed, and as the object name the
  // widget must carry.
  const char* name;
  int decimals;
  double maximum;
  double value;
  // Compared with the widget's own flag, so a disabled parent would not change the result. The
  // marker sampling rate is the one false row here: its "set to" radio starts unchecked.
  bool enabled;
  double step = 1.0;
};

// Start values are read before the range probes overwrite them, so the order inside the loop
// matters.
TEST_F(StartleMarkerForm, SpinBoxesHoldTheirRangesDecimalsAndStartValues) {
  const std::vector<SpinContract> table = {
      {ui.STARTLEAnalysisSamplingRateSpin, "STARTLEAnalysisSamplingRateSpin", 0, 3000, 1000, true},
      {ui.STARTLELowpass1CutoffSpin, "STARTLELowpass1CutoffSpin", 2, 3000, 500, true},
      {ui.STARTLEHighpassCutoffSpin, "STARTLEHighpassCutoffSpin", 2, 3000, 28, true},
      {ui.STARTLELowpass2CutoffSpin, "STARTLELowpass2CutoffSpin", 2, 3000, 15.9, true},
      {ui.STARTLETotalWindowSizeSpin, "STARTLETotalWindowSizeSpin", 2, 3000, 1000, true},
      {ui.STARTLEOnsetPositionSpin, "STARTLEOnsetPositionSpin", 2, 3000, 400, true},
      {ui.STARTLEBaselineWindowSizeSpin, "STARTLEBaselineWindowSizeSpin", 2, 3000, 50, true},
      {ui.STARTLEResponseWindowSizeSpin, "STARTLEResponseWindowSizeSpin", 2, 3000, 150, true},
      {ui.EMGAnalysisSamplingRateSpin, "EMGAnalysisSamplingRateSpin", 0, 3000, 0, true},
      {ui.MARKERAnalysisSamplingRateSpin, "MARKERAnalysisSamplingRateSpin", 0, 3000, 0, false},
      {ui.MARKERAnalysisRoundToPrecisionSpin, "MARKERAnalysisRoundToPrecisionSpin", 10, 100,
       0.000001, true, 0.000001},
  };
  for (const SpinContract& row : table) {
    SCOPED_TRACE(row.name);
    // A failed ASSERT leaves the whole test, not just this row. That is wanted for a null pointer,
    // which the next lines would dereference; the other checks use EXPECT so that one wrong
    // property doesn't hide the rest.
    ASSERT_NE(row.spin, nullptr);
    EXPECT_EQ(row.spin->objectName(), QLatin1String(row.name));
    // The class name of the meta object is the exact class. A cast would also accept a subclass,
    // so this line notices when a control is promoted to a custom widget.
    EXPECT_STREQ(row.spin->metaObject()->className(), "QDoubleSpinBox");
    EXPECT_EQ(row.spin->decimals(), row.decimals);
    // Exact comparison is fine for the limits, which are whole numbers a double holds exactly. The
    // value and step below use the tolerant form because 15.9 and 0.000001 have no exact binary
    // form.
    EXPECT_EQ(row.spin->minimum(), 0.0);
    EXPECT_EQ(row.spin->maximum(), row.maximum);
    EXPECT_DOUBLE_EQ(row.spin->value(), row.value);
    EXPECT_DOUBLE_EQ(row.spin->singleStep(), row.step);
    EXPECT_TRUE(row.spin->isAccelerated());
    EXPECT_EQ(ownEnabled(row.spin), row.enabled);
    // Values beyond the range are held at its ends.
    row.spin->setValue(5000);
    // 5000 lies above both maxima in the table, so one probe serves the fields ending at 3000 and
    // the precision field ending at 100. Setting a value from code works on the disabled row too.
    EXPECT_EQ(row.spin->value(), row.maximum);
    row.spin->setValue(-1);
    // This leaves each field at 0, so code after the loop must set its own start value.
    EXPECT_EQ(row.spin->value(), 0.0);
  }
  // Whole numbers only where there are no decimals; the precision steps in millionths and
  // shows ten decimals.
  ui.STARTLEAnalysisSamplingRateSpin->setValue(999.6);
  // With no decimals the field rounds to the nearest whole number: 999.6 becomes 1000, where
  // cutting off the fraction would give 999.
  EXPECT_EQ(ui.STARTLEAnalysisSamplingRateSpin->value(), 1000.0);
  QDoubleSpinBox* precision = ui.MARKERAnalysisRoundToPrecisionSpin;
  // The text check below expects a point as the decimal separator. Without a fixed locale, a
  // machine set to a decimal comma would fail it.
  precision->setLocale(QLocale::c());
  // The range probes left this field at 0. Starting again from one millionth, two steps of one
  // millionth each give 0.000003, which ten decimals write as 0.0000030000.
  precision->setValue(0.000001);
  precision->stepBy(2);
  EXPECT_DOUBLE_EQ(precision->value(), 0.000003);
  EXPECT_EQ(precision->cleanText(), QStringLiteral("0.0000030000"));
}

// Expected items of one combo box, in display order. The start index is not part of the row, since
// the test expects 0 throughout.
struct ComboContract {
  QComboBox* combo;
  const char* name;
  QStringList items;
};

TEST_F(StartleMarkerForm, ComboBoxesOfferExactlyTheirItemsWithTheFirstCurrent) {
  const std::vector<ComboContract> table = {
      {ui.STARTLEStopbandCenterCombo, "STARTLEStopbandCenterCombo", {"50", "60"}},
      {ui.STARTLENormalizationTypeCombo, "STARTLENormalizationTypeCombo", {"z-value", "T-Score"}},
      {ui.MARKERAnalysisModeCombo, "MARKERAnalysisModeCombo", {"standard", "modify"}},
      {ui.MARKERAnalysisTypeCombo, "MARKERAnalysisTypeCombo", {"standard", "parametric"}},
  };
  for (const ComboContract& row : table) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.combo, nullptr);
    EXPECT_EQ(row.combo->objectName(), QLatin1String(row.name));
    EXPECT_STREQ(row.combo->metaObject()->className(), "QComboBox");
    // The items are gathered into a list and compared in one go, so a missing, extra or reordered
    // item fails, and the message prints both lists.
    QStringList items;
    for (int i = 0; i < row.combo->count(); ++i)
      items << row.combo->itemText(i);
    EXPECT_EQ(items, row.items);
    EXPECT_EQ(row.combo->currentIndex(), 0);
    // This is the effective state, parents included. The normalization combo passes because its
    // checkable group starts checked.
    EXPECT_TRUE(row.combo->isEnabled());
  }
  // At least as wide as the page was drawn; wider where the fonts need it (see the look test).
  EXPECT_EQ(ui.MARKERAnalysisModeCombo->minimumWidth(), 97);
  EXPECT_EQ(ui.MARKERAnalysisTypeCombo->minimumWidth(), 97);
}

// Rows mix radio buttons, push buttons and a check box through their common base class, so the
// class name is a separate field.
struct ButtonContract {
  QAbstractButton* button;
  const char* name;
  const char* className;
  const char* text;
  bool checked;
  bool enabled; // as the user sees it, parents included
};

TEST_F(StartleMarkerForm, ButtonsCarryTheirClassTextAndCheckedState) {
  // Texts are listed as the widget stores them: the ampersands that mark the shortcut letter and
  // the trailing blanks count, so changing either in the form fails its row.
  const std::vector<ButtonContract> table = {
      {ui.STARTLETrialDefinitionRadioTimingfile, "STARTLETrialDefinitionRadioTimingfile",
       "QRadioButton", "&Timing file", true, true},
      {ui.STARTLETrialDefinitionRadioDataBaseTiming, "STARTLETrialDefinitionRadioDataBaseTiming",
       "QRadioButton", "Timing &in database", false, true},
      {ui.STARTLENormalizationAllTrialsRefRadio, "STARTLENormalizationAllTrialsRefRadio",
       "QRadioButton", "use &all trials as reference distribution      ", true, true},
      {ui.STARTLENormalizationSelectedRefRadio, "STARTLENormalizationSelectedRefRadio",
       "QRadioButton", "&use these conditions as reference distribution:    ", false, true},
      {ui.STARTLELowpass1DetailsButton, "STARTLELowpass1DetailsButton", "QPushButton",
       "configure details", false, true},
      {ui.STARTLEHighpassDetailsButton, "STARTLEHighpassDetailsButton", "QPushButton",
       "configure details", false, true},
      {ui.STARTLEStopbandDetailsButton, "STARTLEStopbandDetailsButton", "QPushButton",
       "configure details", false, true},
      {ui.STARTLELowpass2DetailsButton, "STARTLELowpass2DetailsButton", "QPushButton",
       "configure details", false, true},
      {ui.MARKERAnalysisSamplingAdoptFromFileRadio, "MARKERAnalysisSamplingAdoptFromFileRadio",
       "QRadioButton", "&adopt from data file", true, true},
      {ui.MARKERAnalysisSamplingRateSetToRadio, "MARKERAnalysisSamplingRateSetToRadio",
       "QRadioButton", "&set to", false, true},
      // The parametric group starts disabled, and with it everything inside.
      {ui.MARKERAnalysisAbsoluteSegmentsRadio, "MARKERAnalysisAbsoluteSegmentsRadio",
       "QRadioButton", "&absolute segments length [s]:", true, false},
      {ui.MARKERAnalysisRelativeSegmentsRadio, "MARKERAnalysisRelativeSegmentsRadio",
       "QRadioButton", "&relative segments length: n parts:", false, false},
      {ui.MARKERAnalysisParametericAdjustPretriggerCheck,
       "MARKERAnalysisParametericAdjustPretriggerCheck", "QCheckBox",
       "adjust segments to include pretrigger/baseline interval of [s]:", false, false},
      {ui.MARKERAnalysisSaveTimingFilesRadio, "MARKERAnalysisSaveTimingFilesRadio", "QRadioButton",
       "save timing &files", true, true},
      {ui.MARKERAnalysisSaveInDatabaseRadio, "MARKERAnalysisSaveInDatabaseRadio", "QRadioButton",
       "&save in database", false, true},
      {ui.MARKERAnalysisModifySourceTimingFilesRadio, "MARKERAnalysisModifySourceTimingFilesRadio",
       "QRadioButton", "timing &files    ", true, true},
      {ui.MARKERAnalysisModifySourceDatabaseRadio, "MARKERAnalysisModifySourceDatabaseRadio",
       "QRadioButton", "timing &in database           ", false, true},
      {ui.MARKERAnalysisModifyTargetTimingFilesRadio, "MARKERAnalysisModifyTargetTimingFilesRadio",
       "QRadioButton", "timi&ng files    ", true, true},
      {ui.MARKERAnalysisModifyTargetDatabaseRadio, "MARKERAnalysisModifyTargetDatabaseRadio",
       "QRadioButton", "timing in &database           ", false, true},
      // The modification groups start unchecked, which disables their buttons.
      {ui.MARKERlineBasedGroupAddButton, "MARKERlineBasedGroupAddButton", "QPushButton", "+", false,
       false},
      {ui.MARKERlineBasedGroupRemoveButton, "MARKERlineBasedGroupRemoveButton", "QPushButton", "-",
       false, false},
      {ui.MARKERconditionBasedAddButton, "MARKERconditionBasedAddButton", "QPushButton", "+", false,
       false},
      {ui.MARKERconditionBasedRemoveButton, "MARKERconditionBasedRemoveButton", "QPushButton", "-",
       false, false},
      {ui.STARTLE_LowPassConfigureButton, "STARTLE_LowPassConfigureButton", "QPushButton",
       "configure", false, false},
      {ui.STARTLE_HighPassConfigureButton, "STARTLE_HighPassConfigureButton", "QPushButton",
       "configure", false, false},
      {ui.STARTLE_StopbandConfigureButton, "STARTLE_StopbandConfigureButton", "QPushButton",
       "configure", false, false},
      {ui.STARTLE_LowPass2ConfigureButton, "STARTLE_LowPass2ConfigureButton", "QPushButton",
       "configure", false, false},
  };
  for (const ButtonContract& row : table) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.button, nullptr);
    EXPECT_EQ(row.button->objectName(), QLatin1String(row.name));
    EXPECT_STREQ(row.button->metaObject()->className(), row.className);
    EXPECT_EQ(row.button->text(), QString::fromUtf8(row.text));
    // Push buttons that are not checkable report false here, which is why their rows say false as
    // well.
    EXPECT_EQ(row.button->isChecked(), row.checked);
    // The two enabled checks belong together. The first is what the user meets, the second the
    // button's own flag. A row with false, such as the absolute segments radio, must therefore owe
    // its state to a parent, and it comes back once that parent is enabled.
    EXPECT_EQ(row.button->isEnabled(), row.enabled);
    EXPECT_TRUE(ownEnabled(row.button));
  }
  for (QPushButton* small : {ui.MARKERlineBasedGroupAddButton, ui.MARKERlineBasedGroupRemoveButton,
                             ui.MARKERconditionBasedAddButton, ui.MARKERconditionBasedRemoveButton})
    EXPECT_EQ(small->maximumSize(), QSize(23, 23)) << small->objectName().toStdString();
}

// Expected state of one text field. Two enabled flags are needed to tell two cases apart: the
// absolute length field is off only because its group is (true, false), while the relative parts
// field is also off by itself (false, false) and stays off when the group opens.
struct EditContract {
  QLineEdit* edit;
  const char* name;
  bool ownEnabled;
  bool enabled;
  // QWIDGETSIZE_MAX in a row means that no maximum was set, and a minimum of 0 that no minimum
  // was. Where both are equal, as with 130 and 130 for the marker channel label, the field has a
  // fixed width.
  int maximumWidth;
  int minimumWidth = 0;
};

TEST_F(StartleMarkerForm, LineEditsStartEmptyWithTheirWidthsAndEnabledStates) {
  const std::vector<EditContract> table = {
      {ui.STARTLEChannelLabelEdit, "STARTLEChannelLabelEdit", true, true, 150},
      {ui.STARTLEmarkerTagEdit, "STARTLEmarkerTagEdit", true, true, 120},
      {ui.STARTLENormalizationSelectedRefEdit, "STARTLENormalizationSelectedRefEdit", false, false,
       QWIDGETSIZE_MAX},
      {ui.EMGChannelLabelEdit, "EMGChannelLabelEdit", true, true, 150},
      {ui.MARKERChannelLabelEdit, "MARKERChannelLabelEdit", true, true, 130, 130},
      {ui.MARKERAnalysisValuesOfInterestEdit, "MARKERAnalysisValuesOfInterestEdit", true, true,
       15000},
      {ui.MARKERAnalysisValuesToIgnoreEdit, "MARKERAnalysisValuesToIgnoreEdit", true, true, 15000},
      {ui.MARKERAnalysisMinLengthEdit, "MARKERAnalysisMinLengthEdit", true, true, 150},
      {ui.MARKERAnalysisMaxLengthEdit, "MARKERAnalysisMaxLengthEdit", true, true, 150},
      {ui.MARKERAnalysisAbsoluteLengthEdit, "MARKERAnalysisAbsoluteLengthEdit", true, false, 150},
      {ui.MARKERAnalysisRelativeNPartsEdit, "MARKERAnalysisRelativeNPartsEdit", false, false, 150},
      {ui.MARKERAnalysisParametericAdjustPretriggerEdit,
       "MARKERAnalysisParametericAdjustPretriggerEdit", false, false, 150},
      // The tag group starts unchecked, so its name field is disabled with it.
      {ui.MARKERAnalysisTimingTag, "MARKERAnalysisTimingTag", true, false, 150, 100},
      {ui.MARKERAnalysisModifyTimingTagInput, "MARKERAnalysisModifyTimingTagInput", true, true, 150,
       100},
      {ui.MARKERAnalysisModifyTimingTagOutput, "MARKERAnalysisModifyTimingTagOutput", true, true,
       150, 100},
  };
  for (const EditContract& row : table) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.edit, nullptr);
    EXPECT_EQ(row.edit->objectName(), QLatin1String(row.name));
    EXPECT_STREQ(row.edit->metaObject()->className(), "QLineEdit");
    EXPECT_TRUE(row.edit->text().isEmpty());
    // Checked next to the effective state so that a field disabled on its own can't be mistaken
    // for one that merely sits in a disabled group.
    EXPECT_EQ(ownEnabled(row.edit), row.ownEnabled);
    EXPECT_EQ(row.edit->isEnabled(), row.enabled);
    EXPECT_EQ(row.edit->maximumWidth(), row.maximumWidth);
    EXPECT_EQ(row.edit->minimumWidth(), row.minimumWidth);
  }
  // The batch-mode channel labels grow with the page up to their limit.
  for (QLineEdit* edit : {ui.STARTLEChannelLabelEdit, ui.EMGChannelLabelEdit}) {
    EXPECT_EQ(edit->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    EXPECT_EQ(edit->sizePolicy().horizontalStretch(), 1);
    EXPECT_EQ(edit->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  }
}

// Expected state of one group box. The own flag and the checked state are separate: an unchecked
// group is still enabled itself, so the user can check it, while its contents are disabled.
struct GroupContract {
  QGroupBox* group;
  const char* name;
  const char* title;
  bool checkable;
  bool checked;
  bool ownEnabled;
};

TEST_F(StartleMarkerForm, GroupBoxesCarryTheirTitlesAndCheckableStates) {
  const std::vector<GroupContract> table = {
      {ui.STARTLETrialDefinitionGroup, "STARTLETrialDefinitionGroup", "Trial definition", false,
       false, true},
      {ui.STARTLEPreprocessingGroup, "STARTLEPreprocessingGroup", "Preprocessing", false, false,
       true},
      {ui.STARTLETrialWindowGroup, "STARTLETrialWindowGroup", "Trial window", false, false, true},
      {ui.STARTLENormalizationGroup, "STARTLENormalizationGroup", "&Normalization", true, true,
       true},
      {ui.groupBox, "groupBox", "analysis sampling rate", false, false, true},
      {ui.MARKERAnalysisStandardMarkerGroup, "MARKERAnalysisStandardMarkerGroup", "values:", false,
       false, true},
      {ui.MARKERAnalysisParametericMarkerGroup, "MARKERAnalysisParametericMarkerGroup",
       "parametric marker:", false, false, false},
      {ui.MARKERAnalysisStorageGroup, "MARKERAnalysisStorageGroup", "storage", false, false, true},
      {ui.MARKERAnalysisTimingTagGroup, "MARKERAnalysisTimingTagGroup", "tag", true, false, true},
      {ui.groupBox_10, "groupBox_10", "data in", false, false, true},
      {ui.groupBox_11, "groupBox_11", "data out", false, false, true},
      {ui.MARKERlineBasedGroup, "MARKERlineBasedGroup", "&line based modification", true, false,
       true},
      {ui.MARKERconditionBasedGroup, "MARKERconditionBasedGroup", "&condition based modification",
       true, false, true},
      {ui.STARTLE_LowPassGroup, "STARTLE_LowPassGroup", "lowpass1", true, false, true},
      {ui.STARTLE_HighPassGroup, "STARTLE_HighPassGroup", "highpass ", true, false, true},
      {ui.STARTLE_StopbandGroup, "STARTLE_StopbandGroup", "&stopband", true, false, true},
      {ui.STARTLE_LowPass2Group, "STARTLE_LowPass2Group", "l&owpass2", true, false, true},
  };
  for (const GroupContract& row : table) {
    SCOPED_TRACE(row.name);
    ASSERT_NE(row.group, nullptr);
    EXPECT_EQ(row.group->objectName(), QLatin1String(row.name));
    EXPECT_STREQ(row.group->metaObject()->className(), "QGroupBox");
    // Titles are compared raw, with shortcut ampersands and blanks, so "highpass " has to keep its
    // trailing space.
    EXPECT_EQ(row.group->title(), QString::fromUtf8(row.title));
    EXPECT_EQ(row.group->isCheckable(), row.checkable);
    // QGroupBox reports unchecked whenever it is not checkable, so the plain groups in the table
    // have false in both columns.
    EXPECT_EQ(row.group->isChecked(), row.checked);
    // The parametric marker group is the only row with a false own flag; the test of the enabling
    // links has to open it before its contents can react.
    EXPECT_EQ(ownEnabled(row.group), row.ownEnabled);
  }
}

TEST_F(StartleMarkerForm, TheTimingTagGroupKeepsTheTagSegmentsState) {
  // The dialog stores this group's checked state as the tag-segments setting: a group that
  // cannot be checked would read unchecked whatever the dialog set.
  QGroupBox* tag = ui.MARKERAnalysisTimingTagGroup;
  // The label belongs to the tag group as the name field does, so it starts disabled and must
  // follow the group's check mark.
  EXPECT_FALSE(ui.label_47->isEnabled());
  tag->setChecked(true);
  EXPECT_TRUE(tag->isChecked());
  EXPECT_TRUE(ui.MARKERAnalysisTimingTag->isEnabled());
  EXPECT_TRUE(ui.label_47->isEnabled());
  tag->setChecked(false);
  EXPECT_FALSE(tag->isChecked());
  EXPECT_FALSE(ui.MARKERAnalysisTimingTag->isEnabled());
}

// One enabling link: checking the sender must enable the receivers, and turning it off must
// disable them again.
struct EnableLink {
  QAbstractButton* sender;
  QAbstractButton* partner; // the radio whose checking turns the sender off; none for a check box
  std::vector<QWidget*> receivers;
};

TEST_F(StartleMarkerForm, EveryEnableLinkFollowsItsSenderBothWays) {
  // The parametric group is disabled until the dialog chooses parametric markers; open it so
  // that the links' effect shows.
  ui.MARKERAnalysisParametericMarkerGroup->setEnabled(true);
  // The two segment radios appear twice with their roles swapped, since each one is the sender for
  // its own length field and the partner that switches the other off.
  const std::vector<EnableLink> links = {
      {ui.MARKERAnalysisSamplingRateSetToRadio,
       ui.MARKERAnalysisSamplingAdoptFromFileRadio,
       {ui.MARKERAnalysisSamplingRateSpin}},
      {ui.MARKERAnalysisAbsoluteSegmentsRadio,
       ui.MARKERAnalysisRelativeSegmentsRadio,
       {ui.MARKERAnalysisAbsoluteLengthEdit}},
      {ui.MARKERAnalysisRelativeSegmentsRadio,
       ui.MARKERAnalysisAbsoluteSegmentsRadio,
       {ui.MARKERAnalysisRelativeNPartsEdit}},
      {ui.MARKERAnalysisParametericAdjustPretriggerCheck,
       nullptr,
       {ui.MARKERAnalysisParametericAdjustPretriggerEdit}},
      {ui.STARTLENormalizationSelectedRefRadio,
       ui.STARTLENormalizationAllTrialsRefRadio,
       {ui.STARTLENormalizationSelectedRefEdit}},
  };
  for (const EnableLink& link : links) {
    SCOPED_TRACE(link.sender->objectName().toStdString());
    // Two rounds, because the first can begin with a sender that is already checked, as the
    // absolute segments radio is. Checking it again emits no signal, so only the second round
    // proves that a real change from off to on enables the receiver.
    for (int round = 0; round < 2; ++round) {
      link.sender->setChecked(true);
      for (QWidget* receiver : link.receivers)
        EXPECT_TRUE(receiver->isEnabled()) << receiver->objectName().toStdString();
      // Qt ignores an attempt to uncheck the checked radio of an exclusive group, so a radio can
      // only be turned off by checking its partner. A check box has no partner and is unchecked
      // directly.
      if (link.partner)
        link.partner->setChecked(true);
      else
        link.sender->setChecked(false);
      // Makes sure the sender really went off; otherwise the receiver checks that follow would say
      // nothing about the link.
      EXPECT_FALSE(link.sender->isChecked());
      for (QWidget* receiver : link.receivers)
        EXPECT_FALSE(receiver->isEnabled()) << receiver->objectName().toStdString();
    }
  }
}

TEST_F(StartleMarkerForm, RadioPairsExcludeEachOtherWithinTheirGroupOnly) {
  // In each pair the first radio is the one that starts checked. The loops below rely on that
  // order.
  const std::vector<std::pair<QRadioButton*, QRadioButton*>> pairs = {
      {ui.STARTLETrialDefinitionRadioTimingfile, ui.STARTLETrialDefinitionRadioDataBaseTiming},
      {ui.STARTLENormalizationAllTrialsRefRadio, ui.STARTLENormalizationSelectedRefRadio},
      {ui.MARKERAnalysisSamplingAdoptFromFileRadio, ui.MARKERAnalysisSamplingRateSetToRadio},
      {ui.MARKERAnalysisAbsoluteSegmentsRadio, ui.MARKERAnalysisRelativeSegmentsRadio},
      {ui.MARKERAnalysisSaveTimingFilesRadio, ui.MARKERAnalysisSaveInDatabaseRadio},
      {ui.MARKERAnalysisModifySourceTimingFilesRadio, ui.MARKERAnalysisModifySourceDatabaseRadio},
      {ui.MARKERAnalysisModifyTargetTimingFilesRadio, ui.MARKERAnalysisModifyTargetDatabaseRadio},
  };
  // Switch every pair to its second radio: each first radio goes off, no other pair moves.
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    SCOPED_TRACE(pairs[i].second->objectName().toStdString());
    pairs[i].second->setChecked(true);
    EXPECT_FALSE(pairs[i].first->isChecked());
    // Only later pairs are looked at, because earlier ones have already been switched to their
    // second radio. For the first pair the six others must still be on their first radio; for the
    // last pair nothing is left to compare.
    for (std::size_t j = i + 1; j < pairs.size(); ++j)
      EXPECT_TRUE(pairs[j].first->isChecked()) << pairs[j].first->objectName().toStdString();
  }
  // The way back: at this point the second radio of each pair is checked, so checking the first
  // has to release it.
  for (const auto& [first, second] : pairs) {
    first->setChecked(true);
    EXPECT_FALSE(second->isChecked()) << second->objectName().toStdString();
  }
}

TEST_F(StartleMarkerForm, CheckableGroupsEnableTheirContents) {
  // Normalisation starts checked; unchecking it disables all it holds.
  EXPECT_TRUE(ui.STARTLENormalizationTypeCombo->isEnabled());
  ui.STARTLENormalizationGroup->setChecked(false);
  // The reference field is left out on purpose of this list: its radio is unchecked, so it would
  // be disabled anyway and prove nothing. The list type is spelled out because the braces mix
  // several widget classes, from which no common type can be deduced.
  for (QWidget* inside : std::initializer_list<QWidget*>{
           ui.STARTLENormalizationTypeCombo, ui.STARTLENormalizationAllTrialsRefRadio,
           ui.STARTLENormalizationSelectedRefRadio, ui.label_177})
    EXPECT_FALSE(inside->isEnabled()) << inside->objectName().toStdString();
  ui.STARTLENormalizationGroup->setChecked(true);
  // Checking the group again must bring the contents back, not just leave them disabled.
  EXPECT_TRUE(ui.STARTLENormalizationTypeCombo->isEnabled());

  // Ties a modification group to the table and the two buttons it has to switch, so that both
  // groups go through the same checks.
  struct Modification {
    QGroupBox* group;
    QTableWidget* table;
    QPushButton* add;
    QPushButton* remove;
  };
  for (const Modification& m :
       {Modification{ui.MARKERlineBasedGroup, ui.MARKERlineBasedTable,
                     ui.MARKERlineBasedGroupAddButton, ui.MARKERlineBasedGroupRemoveButton},
        Modification{ui.MARKERconditionBasedGroup, ui.MARKERconditionBasedTable,
                     ui.MARKERconditionBasedAddButton, ui.MARKERconditionBasedRemoveButton}}) {
    SCOPED_TRACE(m.group->objectName().toStdString());
    // On comes first since both groups start unchecked; beginning with off would change nothing in
    // that pass. Each group ends unchecked, the state the exclusivity check below starts from.
    for (bool on : {true, false}) {
      m.group->setChecked(on);
      EXPECT_EQ(m.table->isEnabled(), on);
      EXPECT_EQ(m.add->isEnabled(), on);
      EXPECT_EQ(m.remove->isEnabled(), on);
    }
  }
  // The form itself does not make the two modifications exclusive (the dialog does).
  ui.MARKERlineBasedGroup->setChecked(true);
  // If the form linked the two groups, checking this one would uncheck the line based group, and
  // the next line would fail.
  ui.MARKERconditionBasedGroup->setChecked(true);
  EXPECT_TRUE(ui.MARKERlineBasedGroup->isChecked());
}

TEST_F(StartleMarkerForm, MarkerTablesAreKeylessWithTheirColumnsAndRows) {
  // Expected layout of one marker table. The header flag also tells the two tables apart when the
  // parent group is checked: the table with a vertical header belongs to the line based group.
  struct TableContract {
    QTableWidget* table;
    const char* name;
    QStringList columns;
    QStringList rowHeads;
    bool verticalHeader;
  };
  for (const TableContract& row :
       {TableContract{
            ui.MARKERlineBasedTable, "MARKERlineBasedTable", {"Command"}, {"1", "2"}, true},
        TableContract{ui.MARKERconditionBasedTable,
                      "MARKERconditionBasedTable",
                      {"Condition", "Command"},
                      {"", ""},
                      false}}) {
    SCOPED_TRACE(row.name);
    QTableWidget* table = row.table;
    EXPECT_EQ(table->objectName(), QLatin1String(row.name));
    // The cast succeeds only if the form made the table as the custom class or a subclass of it. A
    // plain QTableWidget would give null.
    EXPECT_NE(qobject_cast<QVornaWidgets::QVornaMarkerModifyTable*>(table), nullptr);
    // The counts are asserted before the loops because the loops use them to index the expected
    // headings.
    ASSERT_EQ(table->columnCount(), row.columns.size());
    ASSERT_EQ(table->rowCount(), 2);
    for (int c = 0; c < table->columnCount(); ++c)
      EXPECT_EQ(table->horizontalHeaderItem(c)->text(), row.columns[c]);
    for (int r = 0; r < table->rowCount(); ++r) {
      // A row without its own header item returns null here, so this guards the text access on the
      // next line.
      ASSERT_NE(table->verticalHeaderItem(r), nullptr);
      EXPECT_EQ(table->verticalHeaderItem(r)->text(), row.rowHeads[r]);
      // A cell has no item until one is set, so null means the form creates the rows without any
      // cell contents.
      for (int c = 0; c < table->columnCount(); ++c)
        EXPECT_EQ(table->item(r, c), nullptr);
    }
    // The dialog is never shown in this test, so a visibility query would be false for both
    // headers. isHidden reports whether the header itself was hidden, which is the setting of
    // interest.
    EXPECT_EQ(table->verticalHeader()->isHidden(), !row.verticalHeader);
    EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), 21);
    EXPECT_TRUE(table->horizontalHeader()->stretchLastSection());
    EXPECT_EQ(table->parentWidget()->objectName(),
              row.verticalHeader ? QStringLiteral("MARKERlineBasedGroup")
                                 : QStringLiteral("MARKERconditionBasedGroup"));
    // The tables keep the dialog's small font inside the 12-point groups.
    EXPECT_EQ(table->font().pointSize(), 9);
    EXPECT_EQ(table->parentWidget()->font().pointSize(), 12);

    // Keys that reach the table neither move the current cell nor start editing.
    table->parentWidget()->setProperty("checked", true);
    // Gives the keys a known start. With two rows, the Down key has somewhere to go, so staying in
    // row 0 is a real result. In a table with Qt's default settings, F2 or a letter would open a
    // cell editor.
    table->setCurrentCell(0, 0);
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_F2);
    QTest::keyClick(table, Qt::Key_A);
    EXPECT_EQ(table->currentRow(), 0);
    EXPECT_EQ(table->currentColumn(), 0);
    EXPECT_TRUE(table->findChildren<QLineEdit*>().isEmpty()); // no cell editor opened
    // Still no item, so the typed letter was not stored in the cell either.
    EXPECT_EQ(table->item(0, 0), nullptr);
  }
}

TEST_F(StartleMarkerForm, PagesSitAtTheirStackIndexesWithTheirSectionIcons) {
  // These are positions in the stack, so a page inserted or moved ahead of them shifts the
  // numbers, and code that selects a page by index would then show another one.
  EXPECT_EQ(ui.stackedWidget->indexOf(ui.startleOptions), 2);
  EXPECT_EQ(ui.stackedWidget->indexOf(ui.emgOptions), 3);
  EXPECT_EQ(ui.stackedWidget->indexOf(ui.markerOptions), 4);
  EXPECT_EQ(ui.stackedWidget->indexOf(ui.startleExtPage), 25);
  for (QLabel* icon : {ui.label_31, ui.label_29, ui.label_27}) {
    // A pixmap is null when its image could not be loaded, so this also notices an icon missing
    // from the resources.
    EXPECT_FALSE(icon->pixmap().isNull()) << icon->objectName().toStdString();
    EXPECT_TRUE(icon->text().isEmpty());
  }
  EXPECT_EQ(ui.label_32->text(), QStringLiteral("STARTLE"));
  EXPECT_EQ(ui.label_30->text(), QStringLiteral("EMG"));
  EXPECT_EQ(ui.label_28->text(), QStringLiteral("MARKER"));
  for (QLabel* title : {ui.label_32, ui.label_30, ui.label_28})
    EXPECT_EQ(title->sizePolicy().horizontalStretch(), 1) << title->objectName().toStdString();
}

TEST_F(StartleMarkerForm, MarkerTabsStartOnTheStandardTab) {
  QTabWidget* tabs = ui.markerTabWidget;
  // Asserted because the loop below reads three tabs by index.
  ASSERT_EQ(tabs->count(), 3);
  EXPECT_EQ(tabs->currentIndex(), 1);
  const QStringList texts = {"General", "Standard", "Modify"};
  const std::vector<QWidget*> pages = {ui.markerGeneralTab, ui.markerValuesTab, ui.modifyMarkerTab};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(tabs->tabText(i), texts[i]);
    // Title and page are compared at the same index, so two tabs that swapped their contents but
    // kept their titles would fail.
    EXPECT_EQ(tabs->widget(i), pages[std::size_t(i)]);
  }
  EXPECT_EQ(tabs->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
  EXPECT_EQ(tabs->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

TEST_F(StartleMarkerForm, StartleFilterStoreHoldsFourIndependentEmptyFilters) {
  // The whole tab widget is disabled, so the user can't change anything in it. Code still can:
  // setChecked, used at the end of this test, works on a disabled group.
  EXPECT_FALSE(ui.tabWidget_5->isEnabled());
  ASSERT_EQ(ui.tabWidget_5->count(), 2);
  EXPECT_EQ(ui.tabWidget_5->currentIndex(), 1);
  EXPECT_EQ(ui.tabWidget_5->tabText(0), QStringLiteral("Lowpass / Highpass"));
  EXPECT_EQ(ui.tabWidget_5->tabText(1), QStringLiteral("Band-stop / Band-pass"));
  EXPECT_EQ(ui.tabWidget_5->widget(0), ui.tab_10);
  EXPECT_EQ(ui.tabWidget_5->widget(1), ui.tab_11);

  // The prefix is kept apart from the group because the names don't match letter for letter: the
  // group is STARTLE_StopbandGroup, but its contents start with STARTLE_StopBand, and lookup by
  // object name is case-sensitive.
  struct Member {
    QGroupBox* group;
    QWidget* tab;
    const char* prefix;
  };
  const std::vector<Member> members = {{ui.STARTLE_LowPassGroup, ui.tab_10, "STARTLE_LowPass"},
                                       {ui.STARTLE_HighPassGroup, ui.tab_10, "STARTLE_HighPass"},
                                       {ui.STARTLE_StopbandGroup, ui.tab_11, "STARTLE_StopBand"},
                                       {ui.STARTLE_LowPass2Group, ui.tab_11, "STARTLE_LowPass2"}};
  // Pairs of name ending and visible text. They can't be derived from each other: the label ending
  // in RPass shows "APass:", and the one ending in RStop shows "AStop:".
  const std::vector<std::pair<const char*, const char*>> labels = {
      {"Type", "Type:"},   {"Order", "Order:"}, {"AutoOrder", "Auto order:"}, {"FPass", "FPass:"},
      {"RPass", "APass:"}, {"FStop", "FStop:"}, {"RStop", "AStop:"}};
  for (const Member& m : members) {
    const QString prefix = QString::fromLatin1(m.prefix);
    SCOPED_TRACE(m.prefix);
    EXPECT_TRUE(m.tab->isAncestorOf(m.group));
    // The name is put together from the prefix, for example STARTLE_LowPassResponseGraph, and
    // searched at any depth below the dialog. A renamed or differently typed widget gives null,
    // which the next line stops on.
    auto* graph = dialog.findChild<QVornaWidgets::QVornaPixmapLabel*>(prefix + "ResponseGraph");
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(m.group->isAncestorOf(graph));
    // The fallback wording is a property separate from the label's text: with no image path set,
    // the text itself must still be empty.
    EXPECT_EQ(graph->fallbackText(), QStringLiteral("not configured"));
    EXPECT_TRUE(graph->imagePath().isEmpty());
    EXPECT_TRUE(graph->text().isEmpty());
    EXPECT_LE(graph->maximumWidth(), 100);
    EXPECT_LE(graph->maximumHeight(), 51);
    for (const auto& [suffix, text] : labels) {
      // The search matches whole names, so STARTLE_LowPass plus Type finds the label and not the
      // field STARTLE_LowPassTypeStr.
      auto* label = dialog.findChild<QLabel*>(prefix + QLatin1String(suffix));
      ASSERT_NE(label, nullptr) << suffix;
      EXPECT_TRUE(m.group->isAncestorOf(label)) << suffix;
      // These labels are disabled in their own right, apart from the unchecked group and the
      // disabled tab widget around them. QGroupBox leaves such children off when it is checked.
      EXPECT_FALSE(ownEnabled(label)) << suffix;
      EXPECT_EQ(label->text(), QLatin1String(text)) << suffix;
    }
  }
  // Checking one filter leaves the others off.
  ui.STARTLE_StopbandGroup->setChecked(true);
  EXPECT_FALSE(ui.STARTLE_LowPassGroup->isChecked());
  EXPECT_FALSE(ui.STARTLE_HighPassGroup->isChecked());
  EXPECT_FALSE(ui.STARTLE_LowPass2Group->isChecked());
}

TEST_F(StartleMarkerForm, StartleFilterTextsAreEmptyDirectChildrenInFilterOrder) {
  // Each filter takes two rows: numerator-side fields named Num, TypeStr and Wn, then Den and
  // ShortTypeStr. Four filters thus give eight rows, and the order inside a row is the order in
  // the layout.
  const std::vector<std::vector<QLineEdit*>> rows = {
      {ui.STARTLE_LowPassNum, ui.STARTLE_LowPassTypeStr, ui.STARTLE_LowPassWn},
      {ui.STARTLE_LowPassDen, ui.STARTLE_LowPassShortTypeStr},
      {ui.STARTLE_HighPassNum, ui.STARTLE_HighPassTypeStr, ui.STARTLE_HighPassWn},
      {ui.STARTLE_HighPassDen, ui.STARTLE_HighPassShortTypeStr},
      {ui.STARTLE_StopBandNum, ui.STARTLE_StopBandTypeStr, ui.STARTLE_StopBandWn},
      {ui.STARTLE_StopBandDen, ui.STARTLE_StopBandShortTypeStr},
      {ui.STARTLE_LowPass2Num, ui.STARTLE_LowPass2TypeStr, ui.STARTLE_LowPass2Wn},
      {ui.STARTLE_LowPass2Den, ui.STARTLE_LowPass2ShortTypeStr},
  };
  QGridLayout* grid = ui.gridLayout_70;
  ASSERT_EQ(ui.startleExtPage->layout(), grid);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(r + 1);
    // Row 0 of the grid holds the tab widget, so entry r of the list sits in grid row r + 1: entry
    // 0 in row 1, entry 7 in row 8. The trace shows the grid row.
    QLayoutItem* item = grid->itemAtPosition(int(r) + 1, 0);
    ASSERT_NE(item, nullptr);
    // A grid cell can hold a widget or a nested layout. layout() is null for a widget, and the
    // loop below needs the nested layout.
    ASSERT_NE(item->layout(), nullptr);
    std::vector<QWidget*> shown;
    // Spacers in the row return a null widget and are skipped, so only the order of the fields
    // counts, not the gaps between them.
    for (int i = 0; i < item->layout()->count(); ++i)
      if (QWidget* w = item->layout()->itemAt(i)->widget())
        shown.push_back(w);
    EXPECT_EQ(shown, std::vector<QWidget*>(rows[r].begin(), rows[r].end()));
    for (QLineEdit* edit : rows[r]) {
      // Layouts never become parents of widgets; a field in a nested layout belongs to the widget
      // that carries the outer layout. Here that is the page, so the fields are outside the filter
      // groups and are not disabled with them.
      EXPECT_EQ(edit->parentWidget(), ui.startleExtPage) << edit->objectName().toStdString();
      EXPECT_TRUE(edit->text().isEmpty());
      EXPECT_EQ(edit->maximumWidth(), 60);
    }
  }
  ASSERT_NE(grid->itemAtPosition(0, 0), nullptr);
  EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), ui.tabWidget_5);
}

TEST_F(StartleMarkerForm, SettingControlsUseTheTwelvePointFont) {
  // A selection from the startle, EMG, marker and filter pages rather than a full list; a new kind
  // of setting control has to be added here by hand to be covered.
  for (QWidget* control : std::initializer_list<QWidget*>{
           ui.STARTLEChannelLabelEdit, ui.STARTLEAnalysisSamplingRateSpin,
           ui.STARTLELowpass1CutoffSpin, ui.STARTLETotalWindowSizeSpin,
           ui.STARTLENormalizationTypeCombo, ui.EMGChannelLabelEdit, ui.EMGAnalysisSamplingRateSpin,
           ui.MARKERAnalysisModeCombo, ui.MARKERChannelLabelEdit,
           ui.MARKERAnalysisRoundToPrecisionSpin, ui.MARKERAnalysisTimingTag,
           ui.STARTLE_LowPassType, ui.STARTLE_LowPass2ConfigureButton}) {
    // QFont returns the family that was asked for, not the one the system substitutes, so this
    // holds on machines where the font is not installed.
    EXPECT_EQ(control->font().family(), QStringLiteral("Lucida Grande"))
        << control->objectName().toStdString();
    // A font sized in pixels would report -1 here, so this also requires the size to be given in
    // points.
    EXPECT_EQ(control->font().pointSize(), 12) << control->objectName().toStdString();
  }
}

TEST_F(StartleMarkerForm, EveryTextOfThePagesShowsWholeAtTheFormSize) {
  dialog.resize(858, 1036);
  dialog.show();
  // Texts can only be measured once the window is laid out at its real size, so the test stops
  // here if the window doesn't appear.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
  // One view to measure and photograph. Pages without tabs have a null tab widget, and their tab
  // number is then ignored.
  struct Shown {
    QWidget* page;
    QTabWidget* tabs;
    int tab;
    const char* file;
  };
  const std::vector<Shown> views = {
      {ui.startleOptions, nullptr, 0, "startle.png"},
      {ui.emgOptions, nullptr, 0, "emg.png"},
      {ui.markerOptions, ui.markerTabWidget, 0, "marker_general.png"},
      {ui.markerOptions, ui.markerTabWidget, 1, "marker_standard.png"},
      {ui.markerOptions, ui.markerTabWidget, 2, "marker_modify.png"},
      {ui.startleExtPage, ui.tabWidget_5, 0, "startle_filters_1.png"},
      {ui.startleExtPage, ui.tabWidget_5, 1, "startle_filters_2.png"},
  };
  // The widest values the number fields hold.
  ui.MARKERAnalysisSamplingRateSetToRadio->setChecked(true);
  for (const Shown& view : views) {
    SCOPED_TRACE(view.file);
    // The page is brought to the front before its tab is chosen, and the events are handled after
    // both, so that pending layout and paint work is done before anything is measured.
    ui.stackedWidget->setCurrentWidget(view.page);
    if (view.tabs)
      view.tabs->setCurrentIndex(view.tab);
    QApplication::processEvents();
    const QStringList clipped = vornaTest::clippedTexts(view.page);
    // An empty list means nothing was cut off. On failure the message lists the clipped texts, one
    // to a line, and the loop goes on to the remaining views.
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1String("\n")).toStdString();
    // The picture is of the whole dialog, not only of the page that was measured. It is saved even
    // when the text check failed, so the clipping can be looked at.
    const QImage shot = dialog.grab().toImage();
    // Saving returns false when the file can't be written, for instance if the output folder
    // doesn't exist, and that fails the test. The first view is stored as options_startle.png.
    EXPECT_TRUE(shot.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/options_") +
                          QLatin1String(view.file)));
  }
}

} // namespace
