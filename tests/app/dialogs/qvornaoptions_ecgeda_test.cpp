// The ECG and EDA pages of the study configuration form as setupUi leaves them: every control
// that holds a setting (class, own enabled state, checked state, texts, ranges, decimals,
// values, items), the tabs and the hidden filter fields, the enabling connections the form makes
// itself, and a look at the ECG filter tab.
#include "studyoptionsform.h"

#include "screenshotlook.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetrics>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTableWidget>

#include <cmath>
#include <vector>

namespace {

using vornaTest::StudyOptionsForm;
using vornaTest::studyOptionsForm;

// The widget's own enabled flag, whatever its ancestors.
using vornaTest::ownEnabled;

// Sits outside 0 and 1 so that a row can say "not checkable" apart from "unchecked". For buttons
// and group boxes it makes expectControlStates demand isCheckable() == false; for other widgets it
// is not looked at.
constexpr int kNoCheck = -1;

// One expected row of the tables below. It holds plain pointers to string literals, which live for
// the whole program, so the tables can be constant arrays without owning anything.
struct ControlState {
  const char* name;
  // Compared with the name in the widget's meta object, which is the most derived class with its
  // namespace. A promoted widget therefore needs its full name, and replacing a control with a
  // subclass fails the row even though every cast still works.
  const char* className;
  bool enabled;
  int checked;      // kNoCheck, 0 or 1; for a group box its checkable state too
  // Button and title texts keep their mnemonic, so "&Prompt for settings" has to be written with
  // the ampersand. The skip depends on the pointer being null, not on the length of the text.
  const char* text; // button text or group title; nullptr when not checked here
};

// The enabled column is the control's own flag, so ECG_LowPassGroup is true here although
// tabWidget_4 is false. The flags also have to agree with the check boxes that drive them:
// ECG_useQFixed starts at 0 and its five receivers are false, ECG_usePFixed starts at 1 and
// label_199 and ECG_pFixedOffset are true.
const ControlState kEcgControls[] = {
    {"ECGChannelLabelEdit", "QLineEdit", true, kNoCheck, ""},
    {"ECGAnalysisSamplingRateSpin", "QDoubleSpinBox", true, kNoCheck, nullptr},
    {"ECGTabWidget", "QTabWidget", true, kNoCheck, nullptr},
    {"ECG_filterPromptForSettingsRadio", "QRadioButton", true, 1, "&Prompt for settings"},
    {"ECG_filterUseTheSettingsRadio", "QRadioButton", true, 0, "&Use the settings:"},
    {"tabWidget_4", "QTabWidget", false, kNoCheck, nullptr},
    {"ECG_LowPassGroup", "QGroupBox", true, 0, "l&owpass"},
    {"ECG_HighPassGroup", "QGroupBox", true, 0, "&highpass "},
    {"ECG_StopbandGroup", "QGroupBox", true, 0, "stopband"},
    {"ECG_PassBandGroup", "QGroupBox", true, 0, "passband"},
    {"ECG_LowPassConfigureButton", "QPushButton", true, kNoCheck, "configure"},
    {"ECG_HighPassConfigureButton", "QPushButton", true, kNoCheck, "configure"},
    {"ECG_StopbandConfigureButton", "QPushButton", true, kNoCheck, "configure"},
    {"ECG_PassBandConfigureButton", "QPushButton", true, kNoCheck, "configure"},
    {"ECG_LowPassResponseGraph", "QVornaWidgets::QVornaPixmapLabel", true, kNoCheck, ""},
    {"ECG_HighPassResponseGraph", "QVornaWidgets::QVornaPixmapLabel", true, kNoCheck, ""},
    {"ECG_StopBandResponseGraph", "QVornaWidgets::QVornaPixmapLabel", true, kNoCheck, ""},
    {"ECG_PassBandResponseGraph", "QVornaWidgets::QVornaPixmapLabel", true, kNoCheck, ""},
    {"ECG_rPromptForSettingsRadio", "QRadioButton", true, 1, "Prompt for settings"},
    {"ECG_rUseTheSettingsRadio", "QRadioButton", true, 0, "Use the settings:"},
    {"widget_9", "QWidget", false, kNoCheck, nullptr},
    {"ECG_invertSignal", "QCheckBox", true, 0, "invert signal for detection"},
    {"ECG_differentiateSignal", "QCheckBox", true, 0, "differentiate signal for detection"},
    {"ECG_slopeCriterionHeight", "QDoubleSpinBox", true, kNoCheck, nullptr},
    {"ECG_slopeCriterionWidth", "QDoubleSpinBox", true, kNoCheck, nullptr},
    {"ECG_refractoryPeriod", "QDoubleSpinBox", true, kNoCheck, nullptr},
    {"ECG_sampleWindowSize", "QDoubleSpinBox", true, kNoCheck, nullptr},
    {"ECG_sampleWindowStart", "QDoubleSpinBox", true, kNoCheck, nullptr},
    {"ECG_pqstPromptForSettingsRadio", "QRadioButton", true, 1, "Prompt for settings"},
    {"ECG_pqstUseTheSettingsRadio", "QRadioButton", true, 0, "Use the settings:"},
    {"widget_10", "QWidget", false, kNoCheck, nullptr},
    {"ECG_useQFixed", "QCheckBox", true, 0, "use fixed Q-wave onset"},
    {"label_191", "QLabel", false, kNoCheck, "Fixed Q reference: "},
    {"ECG_qFixedReferenceQMin", "QRadioButton", false, 1, "Q-Min"},
    {"ECG_qFixedReferenceR", "QRadioButton", false, 0, "R"},
    {"label_192", "QLabel", false, kNoCheck, "Fixed Q offset [ms]: "},
    {"ECG_qFixedOffset", "QDoubleSpinBox", false, kNoCheck, nullptr},
    {"ECG_baselineReferencePQ", "QRadioButton", true, 1, "P-Q "},
    {"ECG_baselineReferenceTP", "QRadioButton", true, 0, "T-P"},
    {"ECG_baselineReferenceShift", "QDoubleSpinBox", true, kNoCheck, nullptr},
    {"ECG_usePFixed", "QCheckBox", true, 1, "use fixed P-wave onset"},
    {"label_199", "QLabel", true, kNoCheck, "Fixed P offset from P-Max [ms]: "},
    {"ECG_pFixedOffset", "QDoubleSpinBox", true, kNoCheck, nullptr},
    {"ECG_tOffsetTypeTangent", "QRadioButton", true, 1, "Tangent x Baseline"},
    {"ECG_tOffsetTypeSignal", "QRadioButton", true, 0, "Signal x Baseline"},
};

// Two kinds of push button appear: "configure" is a plain button and has kNoCheck, while
// EDA_optimizationEditStartValuesButton is a toggle and has 0. The Tau and Dist rows are false
// because EDA_optimizeManuallyRadio starts unchecked, and the loops, button and table rows are
// true because its partner starts checked.
const ControlState kEdaControls[] = {
    {"EDAChannelLabelEdit", "QLineEdit", true, kNoCheck, ""},
    {"EDA_AnalysisSampleRateSpin", "QDoubleSpinBox", true, kNoCheck, nullptr},
    {"EDA_CalibrateCheck", "QCheckBox", true, 0, "calibrate signal:  y = "},
    {"EDA_CalibrateSlopeSpin", "QDoubleSpinBox", false, kNoCheck, nullptr},
    {"label_170", "QLabel", false, kNoCheck, "* X  + "},
    {"EDA_CalibrateInterceptSpin", "QDoubleSpinBox", false, kNoCheck, nullptr},
    {"EDATabWiget", "QTabWidget", true, kNoCheck, nullptr},
    {"groupBox_22", "QGroupBox", true, kNoCheck, "Filtering / Smoothing"},
    {"EDA_smoothingPromptForSettingsRadio", "QRadioButton", true, 1, "&Prompt for settings"},
    {"EDA_smoothingUseTheSettingsRadio", "QRadioButton", true, 0, "&Use the settings:"},
    {"widget_5", "QWidget", true, kNoCheck, nullptr},
    {"EDA_LowPassGroup", "QGroupBox", false, 0, "&lowpass filter / smooth data"},
    {"EDA_LowPassConfigureButton", "QPushButton", true, kNoCheck, "configure"},
    {"EDA_LowPassResponseGraph", "QVornaWidgets::QVornaPixmapLabel", true, kNoCheck, ""},
    {"groupBox_20", "QGroupBox", true, kNoCheck, "EDA decomposition:"},
    {"EDA_decompositionPromptForSettingsRadio", "QRadioButton", true, 1, "&Prompt for settings"},
    {"EDA_decompositionUseTheSettingsRadio", "QRadioButton", true, 0, "&Use the settings:"},
    {"widget_6", "QWidget", true, kNoCheck, nullptr},
    {"EDA_DecompositionGroup", "QGroupBox", false, 0, "decompose &EDA"},
    {"label_53", "QLabel", false, kNoCheck, "Method:  "},
    {"EDA_DecompositionMethodCombo", "QComboBox", false, kNoCheck, nullptr},
    {"EDA_DecompositionOptimizationPageGroup", "QGroupBox", true, kNoCheck,
     "EDA decomposition optimization:"},
    {"EDA_optimizationPromptForSettingsRadio", "QRadioButton", true, 1, "Prompt for settings"},
    {"EDA_optimizationUseTheSettingsRadio", "QRadioButton", true, 0, "Use the settings:"},
    {"widget_7", "QWidget", true, kNoCheck, nullptr},
    {"EDA_OptimizationGroup", "QGroupBox", false, 0, "optimize decomposition"},
    {"EDA_optimizeAutomaticallyRadio", "QRadioButton", true, 1,
     "automatically (minimizing model error)    "},
    {"label_178", "QLabel", true, kNoCheck, "Optimization loops:   "},
    {"EDA_optimizationStepsSpin", "QSpinBox", true, kNoCheck, nullptr},
    {"EDA_optimizationEditStartValuesButton", "QPushButton", true, 0, "edit start values    "},
    {"EDA_optimizationStartValueTableWidget", "QTableWidget", true, kNoCheck, nullptr},
    {"EDA_optimizeManuallyRadio", "QRadioButton", true, 0, "manually: set fixed values   "},
    {"label_182", "QLabel", false, kNoCheck, "Tau 1:  "},
    {"EDA_decompositionTau1Spin", "QDoubleSpinBox", false, kNoCheck, nullptr},
    {"label_183", "QLabel", false, kNoCheck, "Tau 2:  "},
    {"EDA_decompositionTau2Spin", "QDoubleSpinBox", false, kNoCheck, nullptr},
    {"label_184", "QLabel", false, kNoCheck, "Dist.  :"},
    {"EDA_decompositionDistSpin", "QDoubleSpinBox", false, kNoCheck, nullptr},
};

// Walks the half-open range from first up to but not including last. It returns void because the
// ASSERT macros leave the function with a plain return. The kind of widget decides how much is
// compared: spin boxes, combo boxes, tab widgets, tables and bare widgets get only the class and
// enabled checks here.
void expectControlStates(const StudyOptionsForm& form, const ControlState* first,
                         const ControlState* last) {
  for (const ControlState* c = first; c != last; ++c) {
    // Adds the control's name to every failure in this round; the expectations below would
    // otherwise look the same for each row.
    SCOPED_TRACE(c->name);
    QWidget* w = form.child(c->name);
    // A missing control ends the whole walk, so the rows after it are not compared in that run.
    // The other checks are EXPECT and let the walk go on.
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->metaObject()->className(), c->className);
    EXPECT_EQ(ownEnabled(w), c->enabled);
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
      // The checked column is used twice. With groupBox_22 (kNoCheck) the box must not be
      // checkable and its state is not read; with ECG_LowPassGroup (0) it must be checkable and
      // also off.
      EXPECT_EQ(group->isCheckable(), c->checked != kNoCheck);
      if (c->checked != kNoCheck) {
        EXPECT_EQ(group->isChecked(), c->checked == 1);
      }
      if (c->text) {
        EXPECT_EQ(group->title(), QString::fromUtf8(c->text));
      }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      // Covers radio buttons, check boxes and push buttons through their common base, so a
      // "configure" button that became checkable would fail here.
      EXPECT_EQ(button->isCheckable(), c->checked != kNoCheck);
      if (c->checked != kNoCheck) {
        EXPECT_EQ(button->isChecked(), c->checked == 1);
      }
      if (c->text) {
        EXPECT_EQ(button->text(), QString::fromUtf8(c->text));
      }
    } else if (auto* caption = qobject_cast<QLabel*>(w)) {
      // The response graph rows come through here as well, since their class derives from QLabel;
      // they must carry no text beside their pixmap.
      if (c->text) {
        EXPECT_EQ(caption->text(), QString::fromUtf8(c->text));
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      if (c->text) {
        EXPECT_EQ(edit->text(), QString::fromUtf8(c->text));
      }
    }
  }
}

TEST(StudyOptionsEcgEda, EcgControlsHaveTheirClassesAndStates) {
  const auto form = studyOptionsForm();
  // std::begin and std::end take the length from the array itself, so a row added to the table is
  // checked without changing a count.
  expectControlStates(*form, std::begin(kEcgControls), std::end(kEcgControls));
}

TEST(StudyOptionsEcgEda, EdaControlsHaveTheirClassesAndStates) {
  const auto form = studyOptionsForm();
  expectControlStates(*form, std::begin(kEdaControls), std::end(kEdaControls));
}

TEST(StudyOptionsEcgEda, SpinBoxesHoldTheirRangesDecimalsAndValues) {
  const auto form = studyOptionsForm();
  // The value column is the setting the form starts with. It has to be compared before the same
  // round calls setValue, because every box is left at its maximum afterwards.
  const struct {
    const char* name;
    double minimum, maximum;
    int decimals;
    double value;
  } spins[] = {
      {"ECGAnalysisSamplingRateSpin", 0, 3000, 0, 0},
      {"ECG_slopeCriterionHeight", 0, 100, 2, 40},
      {"ECG_slopeCriterionWidth", 0, 99.99, 2, 37.5},
      {"ECG_refractoryPeriod", 0, 1000, 2, 350},
      {"ECG_sampleWindowSize", 0, 99.99, 2, 6},
      {"ECG_sampleWindowStart", 0, 100000, 2, 10},
      {"ECG_qFixedOffset", -200, 200, 2, -40},
      {"ECG_baselineReferenceShift", -200, 200, 2, 0},
      {"ECG_pFixedOffset", -200, 200, 2, -40},
      {"EDA_AnalysisSampleRateSpin", 0, 3000, 0, 15},
      {"EDA_CalibrateSlopeSpin", -100000, 100000, 5, 0.001},
      {"EDA_CalibrateInterceptSpin", -1000000, 1000000, 5, 0},
      {"EDA_decompositionTau1Spin", -100000, 100000, 2, 0},
      {"EDA_decompositionTau2Spin", -100000, 100000, 2, 0},
      {"EDA_decompositionDistSpin", -100000, 100000, 2, 0},
  };
  for (const auto& s : spins) {
    SCOPED_TRACE(s.name);
    auto* spin = form->child<QDoubleSpinBox>(s.name);
    ASSERT_NE(spin, nullptr);
    // The limits and values are compared with a tolerance of a few units in the last place, since
    // numbers such as 99.99 and 0.001 have no exact binary form.
    EXPECT_DOUBLE_EQ(spin->minimum(), s.minimum);
    EXPECT_DOUBLE_EQ(spin->maximum(), s.maximum);
    // The decimals also decide which values survive, because the box rounds what it is given.
    // EDA_CalibrateSlopeSpin can hold 0.001 with its 5 decimals; with 2 it would round to 0.
    EXPECT_EQ(spin->decimals(), s.decimals);
    EXPECT_DOUBLE_EQ(spin->value(), s.value);
    // Typing past a limit stops at the limit.
    spin->setValue(s.maximum + 1000);
    // For ECG_slopeCriterionWidth the line above asks for 99.99 + 1000 = 1099.99 and the box
    // settles on 99.99. An oversized value is thus clamped silently and not refused.
    EXPECT_DOUBLE_EQ(spin->value(), s.maximum);
  }
  // Whole numbers only on the two sampling rates.
  form->ui.ECGAnalysisSamplingRateSpin->setValue(250.4);
  // With 0 decimals the box rounds 250.4 to 250 as it is set, so the fraction is lost in the
  // stored value and not merely in the display.
  EXPECT_DOUBLE_EQ(form->ui.ECGAnalysisSamplingRateSpin->value(), 250);
  EXPECT_TRUE(form->ui.ECGAnalysisSamplingRateSpin->isAccelerated());
  EXPECT_TRUE(form->ui.EDA_AnalysisSampleRateSpin->isAccelerated());

  // This is an integer QSpinBox, which is why it is checked apart from the table of QDoubleSpinBox
  // rows with their decimals.
  QSpinBox* loops = form->ui.EDA_optimizationStepsSpin;
  EXPECT_EQ(loops->minimum(), 0);
  EXPECT_EQ(loops->maximum(), 8);
  EXPECT_EQ(loops->value(), 2);
}

TEST(StudyOptionsEcgEda, DecompositionMethodHoldsContinuousOnly) {
  const auto form = studyOptionsForm();
  QComboBox* method = form->ui.EDA_DecompositionMethodCombo;
  // The single entry is a precondition for the rest: it makes index 0 the only valid one and index
  // 1 the first invalid one.
  ASSERT_EQ(method->count(), 1);
  EXPECT_EQ(method->itemText(0), QStringLiteral("Continuous"));
  EXPECT_EQ(method->currentIndex(), 0);
  // Unlike a spin box, a combo box does not clamp. Index 1 has no item, so the selection is
  // dropped: currentIndex() becomes -1 and the text is empty. Code that restores a saved index has
  // to reckon with this result.
  method->setCurrentIndex(1);
  EXPECT_EQ(method->currentIndex(), -1);
  EXPECT_TRUE(method->currentText().isEmpty());
}

TEST(StudyOptionsEcgEda, StartValueTableHasEightEmptyPairs) {
  const auto form = studyOptionsForm();
  QTableWidget* table = form->ui.EDA_optimizationStartValueTableWidget;
  // Both counts are asserted first because the code below dereferences header items by index.
  // Eight rows is also the maximum of EDA_optimizationStepsSpin.
  ASSERT_EQ(table->rowCount(), 8);
  ASSERT_EQ(table->columnCount(), 2);
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Tau1"));
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("Tau2"));
  for (int row = 0; row < 8; ++row) {
    // The captions count from 1 while the rows count from 0, so row 0 is headed "1" and row 7 is
    // headed "8".
    EXPECT_EQ(table->verticalHeaderItem(row)->text(), QString::number(row + 1));
    // A null item means that no cell object was ever created, which differs from a cell with empty
    // text. Code that reads the 16 cells must test item() for null before using it.
    for (int column = 0; column < 2; ++column)
      EXPECT_EQ(table->item(row, column), nullptr) << row << "," << column;
  }
  EXPECT_FALSE(table->isCornerButtonEnabled());
  EXPECT_FALSE(table->horizontalHeader()->isSortIndicatorShown());
  EXPECT_TRUE(table->horizontalHeader()->stretchLastSection());
  EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), 21);
  EXPECT_EQ(table->font().pointSize(), 9);
  EXPECT_EQ(table->maximumWidth(), 6000);
}

// The summary labels of every filter group on both pages: disabled, with their captions.
TEST(StudyOptionsEcgEda, FilterGroupsCarryTheirSummaryLabelsAndPlaceholder) {
  const auto form = studyOptionsForm();
  // The object name and the caption differ for two of the seven: RPass is shown as "APass:" and
  // RStop as "AStop:". The suffix is for lookup, the text is what the user reads.
  const struct {
    const char* suffix;
    const char* text;
  } labels[] = {{"Type", "Type:"},   {"Order", "Order:"}, {"AutoOrder", "Auto order:"},
                {"FPass", "FPass:"}, {"RPass", "APass:"}, {"FStop", "FStop:"},
                {"RStop", "AStop:"}};
  // Group and prefix are listed separately because one cannot be derived from the other:
  // ECG_StopbandGroup has a small b, but its labels begin with ECG_StopBand. Object names are
  // matched with regard to case.
  const struct {
    const char* group;
    const char* prefix;
  } groups[] = {{"ECG_LowPassGroup", "ECG_LowPass"},
                {"ECG_HighPassGroup", "ECG_HighPass"},
                {"ECG_StopbandGroup", "ECG_StopBand"},
                {"ECG_PassBandGroup", "ECG_PassBand"},
                {"EDA_LowPassGroup", "EDA_LowPass"}};
  for (const auto& g : groups) {
    SCOPED_TRACE(g.group);
    auto* group = form->child<QGroupBox>(g.group);
    ASSERT_NE(group, nullptr);
    for (const auto& l : labels) {
      const QByteArray name = QByteArray(g.prefix) + l.suffix;
      // The search starts at the group, so a label with the right name inside another group is not
      // accepted. For example, "ECG_LowPass" and "AutoOrder" give ECG_LowPassAutoOrder, which must
      // be a descendant of ECG_LowPassGroup.
      auto* summary = group->findChild<QLabel*>(QString::fromLatin1(name));
      ASSERT_NE(summary, nullptr) << name.constData();
      // The label's own flag is off, so it stays grey even when its group and the surrounding
      // block are enabled.
      EXPECT_FALSE(ownEnabled(summary)) << name.constData();
      EXPECT_EQ(summary->text(), QLatin1String(l.text)) << name.constData();
    }
    // Searching for QLabel also finds subclasses, so the promoted pixmap label matches here
    // without its own header.
    auto* graph =
        group->findChild<QLabel*>(QLatin1String(g.prefix) + QLatin1String("ResponseGraph"));
    ASSERT_NE(graph, nullptr);
    EXPECT_FALSE(graph->pixmap().isNull());
    // Scaled contents fit the pixmap to the label, and the maximum size below keeps that label
    // from growing beyond 100 by 51 pixels when the dialog gets larger.
    EXPECT_TRUE(graph->hasScaledContents());
    EXPECT_EQ(graph->maximumSize(), QSize(100, 51));
  }
}

TEST(StudyOptionsEcgEda, TabsInOrderWithTheirTextsAndHiddenFilterFields) {
  const auto form = studyOptionsForm();
  const struct {
    QTabWidget* tabs;
    // Pairs of page object name and tab text, listed in tab order. The position in this list is
    // the index expected in the tab widget.
    std::vector<std::pair<const char*, const char*>> pages;
  } tabWidgets[] = {
      {form->ui.ECGTabWidget,
       {{"ecgFilterTab", "Filtering"},
        {"ecgRTab", "R"},
        {"ecgPQSTTab", "PQST"},
        {"ecgMiscTab", "Seite"}}},
      {form->ui.tabWidget_4, {{"tab_8", "Lowpass / Highpass"}, {"tab_9", "Band-stop / Band-pass"}}},
      {form->ui.EDATabWiget,
       {{"EDA_FilteringTab", "Filtering"},
        {"EDA_DecompositionTab", "Decomposition"},
        {"EDA_OptimizationTab", "Optimization"},
        {"edaInvisibleTab", "Seite"}}},
  };
  for (const auto& t : tabWidgets) {
    SCOPED_TRACE(t.tabs->objectName().toStdString());
    // Has to stop the test when the counts differ, because the loop runs over the tab count and
    // indexes pages with it.
    ASSERT_EQ(t.tabs->count(), int(t.pages.size()));
    for (int i = 0; i < t.tabs->count(); ++i) {
      // The object name tells pages apart where the texts do not: "Filtering" and "Seite" each
      // occur in both ECGTabWidget and EDATabWiget.
      EXPECT_EQ(t.tabs->widget(i)->objectName(), QLatin1String(t.pages[i].first));
      EXPECT_EQ(t.tabs->tabText(i), QLatin1String(t.pages[i].second));
    }
  }
  // The hidden fields live on the last tab of their page.
  const struct {
    const char* prefix;
    QWidget* page;
  } holders[] = {{"ECG_LowPass", form->ui.ecgMiscTab},
                 {"ECG_HighPass", form->ui.ecgMiscTab},
                 {"ECG_StopBand", form->ui.ecgMiscTab},
                 {"ECG_PassBand", form->ui.ecgMiscTab},
                 {"EDA_LowPass", form->ui.edaInvisibleTab}};
  for (const auto& h : holders)
    for (const char* suffix : {"Num", "Den", "Wn", "TypeStr", "ShortTypeStr"}) {
      // Five prefixes and five suffixes give 25 fields, such as ECG_LowPassNum. They are looked up
      // below the given page, so a field that moved to another tab fails even if it still exists
      // in the form.
      const QString name = QLatin1String(h.prefix) + QLatin1String(suffix);
      auto* edit = h.page->findChild<QLineEdit*>(name);
      ASSERT_NE(edit, nullptr) << name.toStdString();
      EXPECT_TRUE(edit->text().isEmpty()) << name.toStdString();
      EXPECT_EQ(edit->maximumWidth(), 60) << name.toStdString();
    }
}

// The dialog takes the last tabs out of view; their fields live on and retranslateUi still puts
// each remaining tab's text on the right tab.
TEST(StudyOptionsEcgEda, RemovingTheHiddenTabsKeepsTheirFieldsAndTheTabTexts) {
  const auto form = studyOptionsForm();
  // Both fields sit on pages that are about to be taken out. Their texts are the marks that show,
  // at the end, that the widgets survived and that retranslating did not overwrite them.
  form->ui.ECG_LowPassNum->setText(QStringLiteral("1 2 1"));
  form->ui.EDA_LowPassDen->setText(QStringLiteral("1 -0.5"));
  // removeTab takes the page out of the tab widget but does not delete it, so pointers in ui to
  // the page and its fields stay valid.
  form->ui.ECGTabWidget->removeTab(3);
  // The higher index goes first. Removing 2 first would move the last page down to 2, the
  // following removeTab(3) would find nothing, and three tabs would be left instead of two.
  form->ui.EDATabWiget->removeTab(3);
  form->ui.EDATabWiget->removeTab(2);
  // Texts set by fixed position would be wrong once pages are missing. In Qt a removed page has
  // the index -1 in indexOf, and setTabText ignores that index.
  QVornaForms::retranslate(form->ui, form->dialog.get());
  EXPECT_EQ(form->ui.ECGTabWidget->count(), 3);
  EXPECT_EQ(form->ui.ECGTabWidget->tabText(2), QStringLiteral("PQST"));
  ASSERT_EQ(form->ui.EDATabWiget->count(), 2);
  EXPECT_EQ(form->ui.EDATabWiget->tabText(0), QStringLiteral("Filtering"));
  EXPECT_EQ(form->ui.EDATabWiget->tabText(1), QStringLiteral("Decomposition"));
  EXPECT_EQ(form->ui.ECG_LowPassNum->text(), QStringLiteral("1 2 1"));
  EXPECT_EQ(form->ui.EDA_LowPassDen->text(), QStringLiteral("1 -0.5"));
  // Put back as the dialog does when the decomposition is optimised.
  form->ui.EDATabWiget->insertTab(2, form->ui.EDA_OptimizationTab, QStringLiteral("Optimization"));
  // Translating again after the insertion checks that the page gets its own text at its new place,
  // whatever was done to the tabs in between.
  QVornaForms::retranslate(form->ui, form->dialog.get());
  EXPECT_EQ(form->ui.EDATabWiget->tabText(2), QStringLiteral("Optimization"));
}

TEST(StudyOptionsEcgEda, InitialIndexesAndUseTheSettingsBlocks) {
  const auto form = studyOptionsForm();
  EXPECT_EQ(form->ui.stackedWidget->currentIndex(), 20);
  EXPECT_EQ(form->ui.ECGTabWidget->currentIndex(), 0);
  // The nested filter tabs start on the second page, "Band-stop / Band-pass", so code that wants
  // the lowpass and highpass groups in view has to select page 0 itself.
  EXPECT_EQ(form->ui.tabWidget_4->currentIndex(), 1);
  EXPECT_EQ(form->ui.EDATabWiget->currentIndex(), 0);
  // Each "Use the settings:" choice starts off and its block disabled; on the EDA page the
  // containers stay enabled and the group inside each is what starts disabled.
  for (QWidget* block : {static_cast<QWidget*>(form->ui.tabWidget_4), form->ui.widget_9,
                         form->ui.widget_10, static_cast<QWidget*>(form->ui.EDA_LowPassGroup),
                         static_cast<QWidget*>(form->ui.EDA_DecompositionGroup),
                         static_cast<QWidget*>(form->ui.EDA_OptimizationGroup)})
    EXPECT_FALSE(ownEnabled(block)) << block->objectName().toStdString();
  for (QWidget* container : {form->ui.widget_5, form->ui.widget_6, form->ui.widget_7})
    EXPECT_TRUE(ownEnabled(container)) << container->objectName().toStdString();
  // The form does not align the table with its toggle button.
  form->dialog->show();
  // isVisible() is true only if every ancestor is visible too. The dialog must be shown, and both
  // the stack page and the tab that hold the table must be current, before the check below means
  // anything.
  form->ui.stackedWidget->setCurrentIndex(1);
  form->ui.EDATabWiget->setCurrentIndex(2);
  // The table starts visible while its toggle is unchecked. Whoever wants the two to agree at the
  // start must set the table's visibility, since setting an unchecked button to unchecked emits no
  // signal.
  EXPECT_TRUE(form->ui.EDA_optimizationStartValueTableWidget->isVisible());
  EXPECT_FALSE(form->ui.EDA_optimizationEditStartValuesButton->isChecked());
}

TEST(StudyOptionsEcgEda, PairedRadiosExcludeEachOther) {
  const auto form = studyOptionsForm();
  // The first of each pair is the one the form starts with checked. The loop ends each round by
  // checking it again, so the form is back at its initial choices when the last checks run.
  const std::pair<const char*, const char*> pairs[] = {
      {"ECG_filterPromptForSettingsRadio", "ECG_filterUseTheSettingsRadio"},
      {"ECG_rPromptForSettingsRadio", "ECG_rUseTheSettingsRadio"},
      {"ECG_pqstPromptForSettingsRadio", "ECG_pqstUseTheSettingsRadio"},
      {"ECG_qFixedReferenceQMin", "ECG_qFixedReferenceR"},
      {"ECG_baselineReferencePQ", "ECG_baselineReferenceTP"},
      {"ECG_tOffsetTypeTangent", "ECG_tOffsetTypeSignal"},
      {"EDA_smoothingPromptForSettingsRadio", "EDA_smoothingUseTheSettingsRadio"},
      {"EDA_decompositionPromptForSettingsRadio", "EDA_decompositionUseTheSettingsRadio"},
      {"EDA_optimizationPromptForSettingsRadio", "EDA_optimizationUseTheSettingsRadio"},
      {"EDA_optimizeAutomaticallyRadio", "EDA_optimizeManuallyRadio"},
  };
  for (const auto& [firstName, secondName] : pairs) {
    SCOPED_TRACE(firstName);
    auto* first = form->child<QRadioButton>(firstName);
    auto* second = form->child<QRadioButton>(secondName);
    ASSERT_TRUE(first && second);
    // The partner is checked instead of clearing the first radio, because an exclusive group does
    // not let its checked button be switched off directly. setChecked also works on the Q
    // reference radios, which start disabled.
    second->setChecked(true);
    EXPECT_FALSE(first->isChecked());
    first->setChecked(true);
    EXPECT_FALSE(second->isChecked());
  }
  // The three prompt choices of the EDA tabs are independent of one another.
  form->ui.EDA_smoothingUseTheSettingsRadio->setChecked(true);
  // If the pairs of the three tabs shared one exclusive group, choosing "Use the settings:" for
  // smoothing would have cleared these two.
  EXPECT_TRUE(form->ui.EDA_decompositionPromptForSettingsRadio->isChecked());
  EXPECT_TRUE(form->ui.EDA_optimizationPromptForSettingsRadio->isChecked());
}

// Each sender switched on and off switches its receivers; a radio is switched off by checking
// its partner, as a user does.
TEST(StudyOptionsEcgEda, EnableLinksFollowTheirSenders) {
  const auto form = studyOptionsForm();
  // Each row is one sender and everything that follows its checked state.
  // EDA_optimizeAutomaticallyRadio and EDA_optimizeManuallyRadio appear as sender and partner of
  // each other, so switching one off is at the same time switching the other on.
  const struct {
    const char* sender;
    const char* partner; // the radio that switches the sender off; nullptr for a check box
    std::vector<const char*> receivers;
  } links[] = {
      {"EDA_CalibrateCheck",
       nullptr,
       {"EDA_CalibrateSlopeSpin", "label_170", "EDA_CalibrateInterceptSpin"}},
      {"EDA_decompositionUseTheSettingsRadio",
       "EDA_decompositionPromptForSettingsRadio",
       {"widget_6", "EDA_DecompositionGroup"}},
      {"EDA_smoothingUseTheSettingsRadio",
       "EDA_smoothingPromptForSettingsRadio",
       {"widget_5", "EDA_LowPassGroup"}},
      {"EDA_DecompositionGroup", nullptr, {"label_53", "EDA_DecompositionMethodCombo"}},
      {"EDA_optimizationUseTheSettingsRadio",
       "EDA_optimizationPromptForSettingsRadio",
       {"widget_7", "EDA_OptimizationGroup"}},
      {"EDA_optimizeAutomaticallyRadio",
       "EDA_optimizeManuallyRadio",
       {"label_178", "EDA_optimizationStepsSpin", "EDA_optimizationEditStartValuesButton",
        "EDA_optimizationStartValueTableWidget"}},
      {"EDA_optimizeManuallyRadio",
       "EDA_optimizeAutomaticallyRadio",
       {"label_182", "EDA_decompositionTau1Spin", "label_183", "EDA_decompositionTau2Spin",
        "label_184", "EDA_decompositionDistSpin"}},
      {"ECG_rUseTheSettingsRadio", "ECG_rPromptForSettingsRadio", {"widget_9"}},
      {"ECG_pqstUseTheSettingsRadio", "ECG_pqstPromptForSettingsRadio", {"widget_10"}},
      {"ECG_useQFixed",
       nullptr,
       {"label_191", "label_192", "ECG_qFixedOffset", "ECG_qFixedReferenceQMin",
        "ECG_qFixedReferenceR"}},
      {"ECG_usePFixed", nullptr, {"label_199", "ECG_pFixedOffset"}},
      {"ECG_filterUseTheSettingsRadio", "ECG_filterPromptForSettingsRadio", {"tabWidget_4"}},
  };
  for (const auto& link : links) {
    SCOPED_TRACE(link.sender);
    QWidget* sender = form->child(link.sender);
    ASSERT_NE(sender, nullptr);
    // Three ways to reach a state: a group box has its own setChecked, a check box can be set
    // either way, and a radio can only be checked. For EDA_smoothingUseTheSettingsRadio, false
    // therefore means checking EDA_smoothingPromptForSettingsRadio.
    const auto setSender = [&](bool on) {
      if (auto* group = qobject_cast<QGroupBox*>(sender))
        group->setChecked(on);
      else if (on || !link.partner)
        qobject_cast<QAbstractButton*>(sender)->setChecked(on);
      else
        form->child<QAbstractButton>(link.partner)->setChecked(true);
    };
    // Two full rounds show that the link works again after it was switched off. The first true
    // changes nothing for senders already on, such as ECG_usePFixed, whose receivers start
    // enabled. The containers widget_5, widget_6 and widget_7 start enabled with their radio off,
    // so they follow it only from its first change.
    for (const bool on : {true, false, true, false}) {
      setSender(on);
      for (const char* name : link.receivers) {
        QWidget* receiver = form->child(name);
        ASSERT_NE(receiver, nullptr) << name;
        // The own flag is needed here because each row leaves its sender off. Blocks of earlier
        // rows are then disabled, and isEnabled() would report false for anything below them
        // whatever the current sender does.
        EXPECT_EQ(ownEnabled(receiver), on) << name << (on ? " on" : " off");
      }
    }
  }
}

TEST(StudyOptionsEcgEda, FixedQOnsetTwiceKeepsTheReferenceChoice) {
  const auto form = studyOptionsForm();
  form->ui.ECG_useQFixed->setChecked(true);
  // The non-default reference is chosen on purpose: with Q-Min, a form that reset the choice on
  // disabling would look the same as one that kept it.
  form->ui.ECG_qFixedReferenceR->setChecked(true);
  form->ui.ECG_useQFixed->setChecked(false);
  for (QWidget* w :
       {static_cast<QWidget*>(form->ui.label_191), static_cast<QWidget*>(form->ui.label_192),
        static_cast<QWidget*>(form->ui.ECG_qFixedOffset),
        static_cast<QWidget*>(form->ui.ECG_qFixedReferenceQMin),
        static_cast<QWidget*>(form->ui.ECG_qFixedReferenceR)})
    EXPECT_FALSE(ownEnabled(w)) << w->objectName().toStdString();
  // Disabling a radio does not touch its checked state, so R is still the selected reference
  // although the fixed onset is off. A reader of the settings must look at ECG_useQFixed first.
  EXPECT_TRUE(form->ui.ECG_qFixedReferenceR->isChecked());
  EXPECT_FALSE(form->ui.ECG_qFixedReferenceQMin->isChecked());
}

TEST(StudyOptionsEcgEda, StartValuesButtonShowsAndHidesTheTable) {
  const auto form = studyOptionsForm();
  form->dialog->show();
  // Stack page 1 holds the EDA tabs, and tab 2 is Optimization; without both the table could not
  // become visible whatever the button does.
  form->ui.stackedWidget->setCurrentIndex(1);
  form->ui.EDATabWiget->setCurrentIndex(2);
  QTableWidget* table = form->ui.EDA_optimizationStartValueTableWidget;
  // The table is visible before this call, so the first check alone proves little. The link shows
  // in the hide that follows and in the second show.
  form->ui.EDA_optimizationEditStartValuesButton->setChecked(true);
  EXPECT_TRUE(table->isVisible());
  form->ui.EDA_optimizationEditStartValuesButton->setChecked(false);
  EXPECT_FALSE(table->isVisible());
  // isVisible() is also false when some ancestor is hidden. isHidden() is true only if the table
  // itself was hidden, so this pins the effect on the table.
  EXPECT_TRUE(table->isHidden());
  form->ui.EDA_optimizationEditStartValuesButton->setChecked(true);
  EXPECT_TRUE(table->isVisible());
}

TEST(StudyOptionsEcgEda, FontsOfThePages) {
  const auto form = studyOptionsForm();
  const struct {
    const char* name;
    int points;
    // Rows with 0 compare only family and size. QFont::Normal is stated where a group or spin box
    // must not be bold.
    int weight; // 0: not checked
  } fonts[] = {
      {"ECGTabWidget", 12, 0},
      {"ECGChannelLabelEdit", 12, 0},
      {"label_210", 12, QFont::Bold},
      {"label_211", 12, QFont::Bold},
      {"label_212", 12, QFont::Bold},
      {"ECG_LowPassGroup", 12, 0},
      {"ECG_StopBandType", 12, 0},
      {"label_35", 9, 0},
      {"EDATabWiget", 12, 0},
      {"EDA_DecompositionGroup", 12, QFont::Normal},
      {"EDA_OptimizationGroup", 12, QFont::Normal},
      {"EDA_decompositionTau1Spin", 12, QFont::Normal},
      {"EDA_optimizationStartValueTableWidget", 9, 0},
  };
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.name);
    QWidget* w = form->child(f.name);
    ASSERT_NE(w, nullptr);
    // family() returns the requested name, not the font the system picked in its place, so this
    // also holds on machines where the font is not installed.
    EXPECT_EQ(w->font().family(), QStringLiteral("Lucida Grande"));
    EXPECT_EQ(w->font().pointSize(), f.points);
    if (f.weight) {
      EXPECT_EQ(w->font().weight(), f.weight);
    }
  }
  // Kerning is not part of the table because it is checked for just two widgets, which differ: on
  // for the label, off for the group.
  EXPECT_TRUE(form->ui.label_211->font().kerning());
  EXPECT_FALSE(form->ui.EDA_OptimizationGroup->font().kerning());
}

// The texts of a widget's labels, buttons and group titles that do not fit their room.
QStringList clippedTexts(QWidget* root) {
  // Each entry has the form "objectName: text", and an empty list means that everything measured
  // fits. Hidden widgets are skipped, so the caller must show the dialog and select the page
  // first, or the list is empty for want of anything to measure.
  QStringList clipped;
  for (QLabel* l : root->findChildren<QLabel*>()) {
    // Rich text is left out because its source contains markup; measuring the raw string would
    // count the tags as visible width.
    if (!l->isVisible() || l->text().isEmpty() || l->textFormat() == Qt::RichText ||
        Qt::mightBeRichText(l->text()))
      continue;
    // The width is that of the text on a single line, compared with the contents rectangle, which
    // leaves out the frame and margins.
    const int need = QFontMetrics(l->font()).horizontalAdvance(l->text());
    if (need > l->contentsRect().width())
      clipped << l->objectName() + QStringLiteral(": ") + l->text();
  }
  for (QAbstractButton* b : root->findChildren<QAbstractButton*>()) {
    // The scroll buttons of a tab bar are children of the QTabBar and not controls of the form, so
    // they are passed over.
    if (!b->isVisible() || b->text().isEmpty() || b->inherits("QTabBar") ||
        b->parentWidget()->inherits("QTabBar"))
      continue;
    // A button also needs room for its indicator, icon and padding. The style adds these to the
    // size hint, so the hint is compared and not the bare text width.
    const QSize hint = b->sizeHint();
    if (b->width() < hint.width())
      clipped << b->objectName() + QStringLiteral(": ") + b->text();
  }
  // A spin box shows its whole value inside its edit field.
  for (QAbstractSpinBox* b : root->findChildren<QAbstractSpinBox*>()) {
    // The spin box draws its value in an inner line edit. The arrows take part of the outer width,
    // so only the width of this field says whether the value fits.
    auto* field = b->findChild<QLineEdit*>();
    if (!b->isVisible() || !field)
      continue;
    const QMargins frame = field->textMargins();
    // With a contents width of 60 and no text margins the room is 60 - 4 = 56, so a value 57
    // pixels wide is reported and one of 56 is not.
    const int room = field->contentsRect().width() - frame.left() - frame.right() - 4;
    if (QFontMetrics(field->font()).horizontalAdvance(b->text()) > room)
      clipped << b->objectName() + QStringLiteral(": ") + b->text();
  }
  for (QGroupBox* g : root->findChildren<QGroupBox*>()) {
    if (!g->isVisible())
      continue;
    // The minimum size hint covers the group's contents as well as its title, so an entry here can
    // also mean that the layout inside is squeezed.
    if (g->width() < g->minimumSizeHint().width())
      clipped << g->objectName() + QStringLiteral(": ") + g->title();
  }
  return clipped;
}

// The ECG filter tab with its stored settings in use, as a user sees it: both filter tabs, each
// with its two groups, their titles, placeholders, configure buttons and summaries.
TEST(StudyOptionsEcgEda, Screenshot) {
  const auto form = studyOptionsForm();
  QDialog* dialog = form->dialog.get();
  // Selecting the row is what brings the ECG page to the front; the test never sets stackedWidget
  // itself, yet expects the groups of that page to be visible.
  form->ui.analysisList->setCurrentRow(0);
  form->ui.ECGTabWidget->removeTab(3);
  form->ui.ECG_filterUseTheSettingsRadio->setChecked(true);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  // Here isEnabled() is right, not the own flag: the picture shows the tabs in use only if no
  // ancestor is disabled either.
  ASSERT_TRUE(form->ui.tabWidget_4->isEnabled());
  const QString folder = vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots");
  QDir().mkpath(folder);
  // Begins with page 1, the one the form opens on, then switches to 0. The page number goes into
  // the file name, so the second picture does not overwrite the first.
  for (const int page : {1, 0}) {
    SCOPED_TRACE(page);
    form->ui.tabWidget_4->setCurrentIndex(page);
    // Lets the pending layout and paint events of the new page run; otherwise the grab and the
    // sizes checked below could still reflect the previous page.
    QApplication::processEvents();
    const QImage picture = dialog->grab().toImage();
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/studyoptions_ecg_filter%1.png").arg(page)));
    // The size is in device pixels, so the expected figure presumes a scale factor of 1. At a
    // factor of 2 the same dialog would give 1716 by 2072.
    EXPECT_EQ(picture.size(), QSize(858, 1036));
    const vornaTest::PictureLook look = vornaTest::pictureLook(picture);
    // These are loose lower bounds that reject a blank or nearly empty picture without depending
    // on the exact rendering of fonts.
    EXPECT_GT(look.colours, 20);
    EXPECT_GT(look.dark, 2000);
    QWidget* shown = form->ui.tabWidget_4->currentWidget();
    // Only the current page is searched, so the groups of the other filter tab do not enter the
    // count of two.
    const QList<QGroupBox*> groups = shown->findChildren<QGroupBox*>();
    ASSERT_EQ(groups.size(), 2);
    for (QGroupBox* group : groups) {
      EXPECT_TRUE(group->isVisible());
      EXPECT_GT(group->width(), QFontMetrics(group->font()).horizontalAdvance(group->title()));
      // The placeholder preview shows at its full room beside the summaries.
      const QList<QLabel*> graphs =
          group->findChildren<QLabel*>(QRegularExpression(QStringLiteral("ResponseGraph$")));
      ASSERT_EQ(graphs.size(), 1);
      QLabel* graph = graphs.front();
      ASSERT_NE(graph, nullptr);
      // The lower bounds catch a graph that the layout has squeezed to almost nothing; the upper
      // bound of 100 by 51 comes from its maximum size.
      EXPECT_GE(graph->width(), 32);
      EXPECT_GE(graph->height(), 24);
      EXPECT_TRUE(group->rect().contains(graph->geometry()));
    }
    EXPECT_TRUE(clippedTexts(form->ui.ecgOptions).isEmpty())
        << clippedTexts(form->ui.ecgOptions).join(QStringLiteral("; ")).toStdString();
  }
  // The detection tabs with their settings in use.
  form->ui.ECG_rUseTheSettingsRadio->setChecked(true);
  // The R and PQST pages have separate radios, so each needs its own switch. ECG_useQFixed is
  // turned on as well, so that the Q reference and offset appear enabled in the picture.
  form->ui.ECG_pqstUseTheSettingsRadio->setChecked(true);
  form->ui.ECG_useQFixed->setChecked(true);
  for (QWidget* page : {form->ui.ecgRTab, form->ui.ecgPQSTTab}) {
    SCOPED_TRACE(page->objectName().toStdString());
    // Selects by page pointer, so the removal of a tab above does not matter here.
    form->ui.ECGTabWidget->setCurrentWidget(page);
    QApplication::processEvents();
    const QImage picture = dialog->grab().toImage();
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/studyoptions_") + page->objectName() +
                             QStringLiteral(".png")));
    EXPECT_GT(vornaTest::pictureLook(picture).dark, 2000);
    EXPECT_TRUE(clippedTexts(form->ui.ecgOptions).isEmpty())
        << clippedTexts(form->ui.ecgOptions).join(QStringLiteral("; ")).toStdString();
  }
}

// The EDA page's optimisation tab with its settings in use and the start-value table open: the
// calibration row, the loops, the table and the fixed values, none cut.
TEST(StudyOptionsEcgEda, ScreenshotEdaOptimization) {
  const auto form = studyOptionsForm();
  QDialog* dialog = form->dialog.get();
  form->ui.analysisList->setCurrentRow(1);
  // Taking out the last tab leaves Optimization at index 2, which the next line relies on.
  form->ui.EDATabWiget->removeTab(3);
  form->ui.EDATabWiget->setCurrentIndex(2);
  // Two switches stand before the controls: the radio enables EDA_OptimizationGroup, and the group
  // must then be checked itself, since an unchecked group box disables its children.
  form->ui.EDA_optimizationUseTheSettingsRadio->setChecked(true);
  form->ui.EDA_OptimizationGroup->setChecked(true);
  form->ui.EDA_optimizationEditStartValuesButton->setChecked(true);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  QApplication::processEvents();
  const QImage picture = dialog->grab().toImage();
  QDir().mkpath(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots"));
  ASSERT_TRUE(picture.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL
                                                "/screenshots/studyoptions_eda_optimization.png")));
  EXPECT_GT(vornaTest::pictureLook(picture).dark, 2000);
  QTableWidget* table = form->ui.EDA_optimizationStartValueTableWidget;
  EXPECT_TRUE(table->isVisible());
  // Tests the whole chain above the table: radio, container, group and the automatic choice must
  // all be on for isEnabled() to be true.
  EXPECT_TRUE(table->isEnabled());
  EXPECT_TRUE(form->ui.EDA_optimizationEditStartValuesButton->isEnabled());
  // The automatic choice is still the checked one, so the fixed values stay disabled even with the
  // group in use. They are visible all the same and are measured for clipping below.
  EXPECT_FALSE(form->ui.EDA_decompositionTau1Spin->isEnabled());
  EXPECT_TRUE(clippedTexts(form->ui.edaOptions).isEmpty())
      << clippedTexts(form->ui.edaOptions).join(QStringLiteral("; ")).toStdString();
}

} // namespace
