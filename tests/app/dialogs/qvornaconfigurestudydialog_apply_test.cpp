// Applying the study dialog: page controls written into the working definition under their keys
// and converted to their types, the designed filters read back from their summary labels in any
// locale, combos without a current item, the marker tables tidied, the 3D viewer's values (and
// their absence), the file written; and the edits that only enable Apply.
#include "dialogs/paramlabels.h"
#include "dialogs/qvornaconfigurestudydialog.h"

#include "../study/memorycredentialstore.h"
#include "mainwindow/qvornamain.h"
#include "study/qvornadeffieldtable.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

namespace {

using QVornaData::QVornaDef;
using QVornaDialogs::QVornaConfigureStudyDialog;

// The setting (group, key) of a definition as a variant of its type.
QVariant applyTestField(const QVornaDef& def, const char* group, const char* key) {
  // The lookup goes by group and key text in the field table, so the same getter and setter serve
  // these tests and the table walk in TheFileHoldsTheWorkingDefinitionKeyByKey.
  const QVornaData::QVornaDefFieldEntry* entry =
      QVornaData::findFieldEntry(QLatin1String(group), QLatin1String(key));
  // ASSERT_ macros can only be used in functions returning void, so an unknown key is recorded
  // with EXPECT_ and the caller gets an invalid variant to go on with.
  EXPECT_NE(entry, nullptr) << group << "/" << key;
  return entry ? entry->getter(&def) : QVariant();
}
void setApplyTestField(QVornaDef& def, const char* group, const char* key, const QVariant& value) {
  const QVornaData::QVornaDefFieldEntry* entry =
      QVornaData::findFieldEntry(QLatin1String(group), QLatin1String(key));
  // A fatal failure leaves only this helper, before the null entry would be used; the calling test
  // continues with its next statement.
  ASSERT_NE(entry, nullptr) << group << "/" << key;
  entry->setter(&def, value);
}

// Puts value into the control of that name, by its kind; false when it did not take it.
bool setApplyTestControl(QObject& dialog, const char* name, const QVariant& value) {
  // The search covers children at any depth. When no object has the name the result is null, each
  // qobject_cast below then gives null too, and the function ends in its final false.
  QObject* control = dialog.findChild<QObject*>(QLatin1String(name));
  // The kind is taken from the object itself and not from its name. Each branch compares what the
  // control shows afterwards with what was asked for, so a value that was clamped, rounded or
  // refused makes the calling test stop instead of testing another number.
  if (auto* edit = qobject_cast<QLineEdit*>(control)) {
    edit->setText(value.toString());
    return edit->text() == value.toString();
  }
  if (auto* spin = qobject_cast<QDoubleSpinBox*>(control)) {
    // A double spin box rounds to its decimals and clamps to its range: with two decimals, 12.875
    // would not come back as 12.875 and the result would be false. The exact comparison is
    // intended.
    spin->setValue(value.toDouble());
    return spin->value() == value.toDouble();
  }
  if (auto* spin = qobject_cast<QSpinBox*>(control)) {
    spin->setValue(value.toInt());
    return spin->value() == value.toInt();
  }
  if (auto* group = qobject_cast<QGroupBox*>(control)) {
    group->setChecked(value.toBool());
    return group->isChecked() == value.toBool();
  }
  if (auto* button = qobject_cast<QAbstractButton*>(control)) {
    button->setChecked(value.toBool());
    return button->isChecked() == value.toBool();
  }
  if (auto* combo = qobject_cast<QComboBox*>(control)) {
    // An Int variant is an item index and anything else is the item's text. A case must therefore
    // write 2 to select by position and "2" to select by text.
    if (value.metaType().id() == QMetaType::Int)
      combo->setCurrentIndex(value.toInt());
    else
      combo->setCurrentText(value.toString());
    // Setting a text that is no item leaves a combo that cannot be edited on its old item, and an
    // index out of range leaves it without one, so the result has to be read back.
    return value.metaType().id() == QMetaType::Int ? combo->currentIndex() == value.toInt()
                                                   : combo->currentText() == value.toString();
  }
  // Reached for a missing control as well as for a kind that has no branch above.
  return false;
}

// Gives each test its own dialog, working definition and temporary folder. Tests set controls,
// call applyToDefinition() and look at the working definition in memory, at the file through
// reread(), or at both.
class StudyDialogApply : public ::testing::Test {
protected:
  // The dialog is a member of the fixture and is built before SetUp() runs. Qt needs the
  // application object before any widget, so it is requested at suite level, ahead of the first
  // fixture.
  static void SetUpTestSuite() { vornaTest::application(); }
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    // The definition carries the path that the apply writes to. Pointing it into the temporary
    // folder keeps each test's file apart and lets it vanish with the fixture.
    dialog.workingDefinition = QVornaDef(studyFile());
  }
  QString studyFile() const { return folder.filePath(QStringLiteral("qvornadef.ini")); }
  // The definition as the file holds it after the apply.
  QVornaDef reread() const {
    QVornaDef def(studyFile());
    // Starts as true so that a load which never reports its outcome counts as failed.
    bool failed = true;
    def.loadFields(&failed, studyFile(), true);
    EXPECT_FALSE(failed);
    return def;
  }
  // The name must be that of an existing label: an unknown one gives null, and the tests use the
  // result at once.
  QLabel* label(const char* name) { return dialog.findChild<QLabel*>(QLatin1String(name)); }

  // Members are built from top to bottom and destroyed in reverse, so the store is in place before
  // the dialog exists and is still there while the dialog is torn down.
  vornaTest::ScopedMemoryStore secrets;
  QTemporaryDir folder;
  QVornaConfigureStudyDialog dialog{nullptr};
};

// One control and the setting it feeds. shown and stored differ where the apply converts: the
// snapshot format combo is set to index 3 but stores "PNG", and df1Spin shows 12.875 but stores
// 12.
struct ApplyCase {
  const char* control;
  QVariant shown;
  const char* group;
  const char* key;
  QVariant stored;
  QVariant before; // what the definition holds before (differs from stored)
};

// Sets all controls first and applies once, so a control that wrote into another case's key would
// be noticed too. Each setting is then checked in memory and again after a reload.
TEST_F(StudyDialogApply, ControlsReachTheirKeysConvertedToTheKeysTypes) {
  const ApplyCase cases[] = {
      {"ECGChannelLabelEdit", "Lead I", "ECG", "ECG_ChannelName", "Lead I", "x"},
      {"ECG_invertSignal", true, "ECG", "ECG_BInvert", true, false},
      {"ECG_refractoryPeriod", 275.25, "ECG", "ECG_RefractoryPeriod", 275.25, 1.0},
      {"EDA_optimizationStepsSpin", 7, "EDA", "EDA_OptimizationAutomaticSteps", 7, 1},
      // Whole-number settings shown with decimals are truncated toward zero.
      {"df1Spin", 12.875, "VIEWAVERAGE", "VIEWAVERAGE_3dColor_NDf1", 12, 1},
      {"EDA_DecompositionGroup", false, "EDA", "EDA_DecompositionStatus", false, true},
      {"ERPERF_PreTrigEdit", 321, "ERPERF", "ERPERF_EpochsPreTrig", 321, 1},
      // Whatever its name says, this one is a line edit.
      {"ERPERF_HEOGCalibTrialsCombo", "7,8", "ERPERF", "ERPERF_OccularCalibrateHEOGVEOGConditions",
       "7,8", "x"},
      {"ERPERF_eyeCorrAlgorithmCombo", 2, "ERPERF", "ERPERF_OccularAlgorithm", 2, 0},
      {"ERPERF_continueWithNextFileAfterCombo", 2, "ERPERF",
       "ERPERF_GeneralContinueWithNextFileAfterVal", 2, 0},
      {"renderModelCombo", 4, "VIEWAVERAGE", "VIEWAVERAGE_3dHeadModel_CurrentHeadModel", 4, 0},
      {"snapshot3dFormatCombo", 3, "VIEWAVERAGE", "VIEWAVERAGE_Snapshots_SnapShot3dFormat", "PNG",
       "x"},
      {"SQLPasswordEdit", "s3cret", "RESULTS", "RESULTS_Sql_PassWord", "s3cret", "x"},
      {"SPECTRAL_WelchWindowSize", 3.0, "SPECTRAL", "SPECTRAL_WelchWindowSize", 3.0, 1.0},
      {"CROSSSPECTRALSourceSignal2LabelEdit", "Resp", "CROSSSPECTRAL", "CROSSSPECTRAL_Signal2Name",
       "Resp", "x"},
      {"inkscapeExportGroup", true, "VIEWAVERAGE", "VIEWAVERAGE_Snapshots_CallInkscape", true,
       false},
      {"STARTLEmarkerTagEdit", "probe", "STARTLE", "STARTLE_MarkerTag", "probe", "x"},
      {"MARKERAnalysisSamplingRateSpin", 512.0, "MARKER", "MARKER_SamplingRate", 512, 1},
  };
  QVornaDef& def = dialog.workingDefinition;
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.control);
    // The control is set before the old value is put into the definition. Whatever the control's
    // signals do, the definition holds the old value when the apply starts, so a key that is not
    // written fails the comparison.
    ASSERT_TRUE(setApplyTestControl(dialog, c.control, c.shown));
    setApplyTestField(def, c.group, c.key, c.before);
  }
  // A rate spin showing a fraction stores the whole part.
  dialog.ECGAnalysisSamplingRateSpin->setDecimals(1);
  // The decimal set above is needed here: a spin box without decimals would round 999.9 to 1000
  // before the apply saw it. With one decimal the apply gets 999.9 and must store 999, which tells
  // truncation from rounding.
  dialog.ECGAnalysisSamplingRateSpin->setValue(999.9);
  EXPECT_TRUE(dialog.applyToDefinition());
  EXPECT_EQ(def.ECG_AnalysisSampleRate, 999);
  const QVornaDef saved = reread();
  for (const ApplyCase& c : cases) {
    SCOPED_TRACE(c.control);
    // The expected value is converted to the field's own type, so that both sides of the
    // comparison hold the same kind of variant, whatever literal the case was written with.
    const QVariant want =
        QVornaData::convertToFieldType(c.stored, QVornaData::findFieldEntry(c.group, c.key)->type);
    EXPECT_EQ(applyTestField(def, c.group, c.key), want);
    EXPECT_EQ(applyTestField(saved, c.group, c.key), want);
  }
  // The password stays out of the file.
  QFile file(studyFile());
  // The raw bytes are searched because reread() cannot answer this question: the loop above found
  // the password in the reloaded definition as well, although its plain text is not in the file.
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains("s3cret"));
  EXPECT_TRUE(secrets.store->entries.values().contains(QStringLiteral("s3cret")));
}

TEST_F(StudyDialogApply, ChoicesStoreTheirItemsValueAndTheMarkerChoicesFallBackToStandard) {
  QVornaDef& def = dialog.workingDefinition;
  // The form offers "Continuous" only.
  dialog.EDA_DecompositionMethodCombo->setCurrentIndex(0);
  def.EDA_DecompositionMethod = QStringLiteral("Discrete");
  // These combos are chosen by position but stored as text: index 1 gives "T-Score", "DATABASE"
  // and "modify" here. A new item placed ahead of one of them in the form would change what this
  // test selects.
  dialog.STARTLENormalizationTypeCombo->setCurrentIndex(1);
  dialog.RESULTS_StorageTypeCombo->setCurrentIndex(1);
  dialog.MARKERAnalysisModeCombo->setCurrentIndex(1);
  // No current item means "standard" for this setting, even over a stored "parametric". That
  // differs from the combos of the next test, which leave the stored value alone.
  dialog.MARKERAnalysisTypeCombo->setCurrentIndex(-1);
  def.MARKER_Type = QStringLiteral("parametric");
  dialog.applyToDefinition();
  EXPECT_EQ(def.EDA_DecompositionMethod, "Continuous");
  EXPECT_EQ(def.STARTLE_NormalizeType, "T-Score");
  EXPECT_EQ(def.RESULTS_StorageType, "DATABASE");
  EXPECT_EQ(def.MARKER_AnalysisMode, "modify");
  EXPECT_EQ(def.MARKER_Type, "standard");
}

// Before, such a combo wrote an empty text (or -1) over the stored value.
TEST_F(StudyDialogApply, ACombosWithoutCurrentItemKeepsTheKeysValue) {
  QVornaDef& def = dialog.workingDefinition;
  def.EDA_DecompositionMethod = QStringLiteral("Discrete");
  def.RESULTS_Sql_Driver = QStringLiteral("QPSQL");
  def.ERPERF_OccularLHEOG = QStringLiteral("EOG1");
  def.ERPERF_OccularSensorCap = QStringLiteral("64ch.txt");
  def.VIEWAVERAGE_3dHeadModel_CurrentHeadModel = 3;
  // There are two ways to have no current item, and both are covered: items exist but none is
  // selected (index -1), or clear() has removed them all.
  dialog.EDA_DecompositionMethodCombo->setCurrentIndex(-1);
  dialog.SQLDriverCombo->clear();
  dialog.ERPERF_LHEOGEdit->clear();
  dialog.ERPERF_CapCombo->clear();
  dialog.renderModelCombo->setCurrentIndex(-1);
  dialog.applyToDefinition();
  const QVornaDef saved = reread();
  // The cast gives both list elements the type const QVornaDef*, without which the element type of
  // the braced list could not be deduced. The kept values must be in the file too, not only in
  // memory.
  for (const QVornaDef* held : {static_cast<const QVornaDef*>(&def), &saved}) {
    EXPECT_EQ(held->EDA_DecompositionMethod, "Discrete");
    EXPECT_EQ(held->RESULTS_Sql_Driver, "QPSQL");
    EXPECT_EQ(held->ERPERF_OccularLHEOG, "EOG1");
    EXPECT_EQ(held->ERPERF_OccularSensorCap, "64ch.txt");
    EXPECT_EQ(held->VIEWAVERAGE_3dHeadModel_CurrentHeadModel, 3);
  }
}

// Labels as a filter design leaves them without their kept values: the text is read.
TEST_F(StudyDialogApply, FilterLabelTextsGiveTheirNumbersEdgesAndFlags) {
  // first and second are the two edges of a band. A missing second number, or a text without
  // numbers, gives 0.
  struct BandCase {
    const char* text;
    double first, second;
  };
  const BandCase bands[] = {{"FPass: 45/55", 45, 55},
                            {"FPass: 45", 45, 0},
                            {"FPass: none", 0, 0},
                            {"FPass: 0.5/70", 0.5, 70}};
  QVornaDef& def = dialog.workingDefinition;
  // The cases share one label and one definition, so their order matters: after 45/55, the text
  // "FPass: 45" must reset the second edge to 0 and not leave the 55 of the case before.
  for (const BandCase& band : bands) {
    SCOPED_TRACE(band.text);
    label("ECG_StopBandFPass")->setText(QLatin1String(band.text));
    dialog.applyToDefinition();
    EXPECT_DOUBLE_EQ(def.ECG_FilterStopBandF1Pass, band.first);
    EXPECT_DOUBLE_EQ(def.ECG_FilterStopBandF2Pass, band.second);
  }
  struct FlagCase {
    const char* text;
    bool on;
  };
  // Only the exact lower-case word "yes" switches the flag on; "Yes" with a capital is read as
  // off, just like "no".
  for (const FlagCase& flag : {FlagCase{"AutoOrder: yes", true}, FlagCase{"AutoOrder: Yes", false},
                               FlagCase{"AutoOrder: no", false}}) {
    SCOPED_TRACE(flag.text);
    label("ECG_LowPassAutoOrder")->setText(QLatin1String(flag.text));
    // The opposite of the expected flag goes in first, so a flag that the apply did not write
    // cannot pass by chance.
    def.ECG_FilterLowPassAutoOrderStatus = !flag.on;
    dialog.applyToDefinition();
    EXPECT_EQ(def.ECG_FilterLowPassAutoOrderStatus, flag.on);
  }
  // The type is everything after the prefix, with its spaces and brackets, while the order, ripple
  // and edge labels below are read as numbers.
  label("ERPERF_HighPassType")->setText(QStringLiteral("Type: chebyshev II (IIR)"));
  label("ERPERF_HighPassOrder")->setText(QStringLiteral("Order: 17"));
  label("ERPERF_HighPassRPass")->setText(QStringLiteral("APass: 0.25"));
  label("ERPERF_HighPassRStop")->setText(QStringLiteral("AStop: 60"));
  label("ERPERF_HighPassFStop")->setText(QStringLiteral("FStop: 0.05"));
  label("ERPERF_StopBandFStop")->setText(QStringLiteral("FStop: 49/51"));
  // The EDA low-pass keeps whole numbers: truncated.
  label("EDA_LowPassFPass")->setText(QStringLiteral("FPass: 2.9"));
  // 40.7 becomes 40 and the 2.9 above becomes 2, because these two fields are whole numbers. The
  // ERPERF fields beside them keep their fractions, such as 0.25.
  label("EDA_LowPassRStop")->setText(QStringLiteral("AStop: 40.7"));
  // This label has no "Name: " prefix; its whole text is stored as it stands.
  dialog.STARTLE_LowPass2Num->setText(QStringLiteral("0.1 0.2"));
  dialog.SPECTRAL_HighPassGroup->setChecked(false);
  // Set to true after the group was unchecked, so that the false expected below can only come from
  // the apply.
  def.SPECTRAL_FilterHighPassStatus = true;
  dialog.applyToDefinition();
  EXPECT_EQ(def.ERPERF_FilterHighPassType, "chebyshev II (IIR)");
  EXPECT_EQ(def.ERPERF_FilterHighPassOrder, 17);
  EXPECT_DOUBLE_EQ(def.ERPERF_FilterHighPassRPass, 0.25);
  EXPECT_DOUBLE_EQ(def.ERPERF_FilterHighPassRStop, 60);
  EXPECT_DOUBLE_EQ(def.ERPERF_FilterHighPassFStop, 0.05);
  EXPECT_DOUBLE_EQ(def.ERPERF_FilterStopBandF1Stop, 49);
  EXPECT_DOUBLE_EQ(def.ERPERF_FilterStopBandF2Stop, 51);
  EXPECT_EQ(def.EDA_FilterLowPassFPass, 2);
  EXPECT_EQ(def.EDA_FilterLowPassRStop, 40);
  EXPECT_EQ(def.STARTLE_FilterLowPass2Num, "0.1 0.2");
  EXPECT_FALSE(def.SPECTRAL_FilterHighPassStatus);
}

// The filter design writes locale-formatted, translated texts and keeps the values as
// properties; before, a decimal comma read as 0.
TEST_F(StudyDialogApply, FilterLabelsKeptValuesComeBackInEveryLocale) {
  // A default-built QLocale is a copy of the current default locale. It is put back at the end
  // because setDefault() acts on the whole process and would otherwise reach the tests that run
  // later. The checks in between are non-fatal, so that line is reached even when one fails.
  const QLocale previous;
  for (const QLocale& locale : {QLocale::c(), QLocale(QLocale::German, QLocale::Germany)}) {
    SCOPED_TRACE(locale.name().toStdString());
    // Must come before the labels are filled, so that their texts are formatted in this locale:
    // 40.5 is shown with a decimal comma in the German round, yet 40.5 has to come back.
    QLocale::setDefault(locale);
    QVornaDialogs::setParamLabelNumber(label("ECG_LowPassFPass"), "FPass", 40.5, 6);
    QVornaDialogs::setParamLabelNumberPair(label("ECG_PassBandFStop"), "FStop", 0.05, 46.25, 6);
    QVornaDialogs::setParamLabelNumber(label("EDA_LowPassFStop"), "FStop", 3.75, 6);
    QVornaDialogs::setParamLabelNumber(label("STARTLE_HighPassOrder"), "Order", 12, 6);
    QVornaDialogs::setParamLabelBool(label("SPECTRAL_HighPassAutoOrder"), "AutoOrder", true);
    // The first text is the value to keep and the second is the translation to show. The
    // definition must receive "chebyshev I (IIR)" and not the shown spelling.
    QVornaDialogs::setParamLabelEnum(label("ECG_LowPassType"), "Type",
                                     QStringLiteral("chebyshev I (IIR)"),
                                     QStringLiteral("Tschebyscheff I (IIR)"));
    QVornaDef& def = dialog.workingDefinition;
    // def refers to the dialog's working definition, so this assignment replaces it. Without a
    // fresh one, the second locale could pass on the values left by the first.
    def = QVornaDef(studyFile());
    dialog.applyToDefinition();
    EXPECT_DOUBLE_EQ(def.ECG_FilterLowPassFPass, 40.5);
    EXPECT_DOUBLE_EQ(def.ECG_FilterPassBandF1Stop, 0.05);
    EXPECT_DOUBLE_EQ(def.ECG_FilterPassBandF2Stop, 46.25);
    // The kept 3.75 is a fraction, but the field is a whole number, so the apply stores 3.
    EXPECT_EQ(def.EDA_FilterLowPassFStop, 3);
    EXPECT_EQ(def.STARTLE_FilterHighPassOrder, 12);
    EXPECT_TRUE(def.SPECTRAL_FilterHighPassAutoOrderStatus);
    EXPECT_EQ(def.ECG_FilterLowPassType, "chebyshev I (IIR)");
  }
  QLocale::setDefault(previous);
}

TEST_F(StudyDialogApply, PreviewPathsAreCopiedWhetherOrNotTheFilterWasDesigned) {
  // The paths are held per preview and set here directly, without touching a filter label or
  // group. A file path and a ":/" resource path are both copied as plain text.
  dialog.previewImagePaths[QVornaConfigureStudyDialog::EcgBandStopPreview] =
      QStringLiteral(".qvornastudy/filters/ECG_StopBand.png");
  dialog.previewImagePaths[QVornaConfigureStudyDialog::StartleLowPass2Preview] =
      QStringLiteral(":/Resource/LowPassResponseOk.jpg");
  // An empty path is a value like any other: it replaces the stored "old.png" and does not mean
  // "keep".
  dialog.previewImagePaths[QVornaConfigureStudyDialog::SpectralHighPassPreview].clear();
  QVornaDef& def = dialog.workingDefinition;
  def.SPECTRAL_FilterHighPassPixmap = QStringLiteral("old.png");
  dialog.applyToDefinition();
  EXPECT_EQ(def.ECG_FilterStopBandPixmap, ".qvornastudy/filters/ECG_StopBand.png");
  EXPECT_EQ(def.STARTLE_FilterLowPass2Pixmap, ":/Resource/LowPassResponseOk.jpg");
  EXPECT_EQ(def.SPECTRAL_FilterHighPassPixmap, "");
}

// Either separator is the decimal one, as in the number boxes; two are no number.
TEST_F(StudyDialogApply, MarkerTextsReadEitherSeparatorAsTheDecimalOne) {
  // The same text is read in three ways. The minimum length is a number cut to its whole part, the
  // maximum length keeps the fraction, and the number of parts accepts only a whole number.
  struct MarkerCase {
    const char* text;
    int minLength;
    double maxLength;
    int parts;
  };
  // "-2.9" gives -2 (cut toward zero), -2.9 and 0 parts. " 0,25 " is trimmed and gives 0, 0.25 and
  // 0. "1.000,5" has two separators and gives 0 in each field, so no grouping of thousands is
  // understood.
  const MarkerCase cases[] = {{"2.9", 2, 2.9, 0},  {"-2.9", -2, -2.9, 0}, {"abc", 0, 0, 0},
                              {"7", 7, 7, 7},      {"1,5", 1, 1.5, 0},    {" 0,25 ", 0, 0.25, 0},
                              {"1.000,5", 0, 0, 0}};
  QVornaDef& def = dialog.workingDefinition;
  for (const MarkerCase& c : cases) {
    SCOPED_TRACE(c.text);
    const QString text = QLatin1String(c.text);
    dialog.MARKERAnalysisMinLengthEdit->setText(text);
    dialog.MARKERAnalysisMaxLengthEdit->setText(text);
    dialog.MARKERAnalysisAbsoluteLengthEdit->setText(text);
    dialog.MARKERAnalysisParametericAdjustPretriggerEdit->setText(text);
    dialog.MARKERAnalysisRelativeNPartsEdit->setText(text);
    dialog.applyToDefinition();
    EXPECT_EQ(def.MARKER_MinLength, c.minLength);
    EXPECT_DOUBLE_EQ(def.MARKER_MaxLength, c.maxLength);
    EXPECT_DOUBLE_EQ(def.MARKER_AbsoluteLength, c.maxLength);
    EXPECT_DOUBLE_EQ(def.MARKER_ParametericAdjustPretriggerSeconds, c.maxLength);
    // "2.9" gives 0 parts and not 2: a fraction is refused here and not cut, unlike in the minimum
    // length.
    EXPECT_EQ(def.MARKER_RelativeNParts, c.parts);
  }
}

// Null leaves the cell without an item and "" gives it an item with empty text; tables can hold
// both kinds of empty cell, and the tests need to tell them apart. The row must already exist. The
// table takes ownership of the new item and deletes the one it replaces.
void setApplyTestRow(QTableWidget* table, int row, const char* first, const char* second) {
  if (first)
    table->setItem(row, 0, new QTableWidgetItem(QLatin1String(first)));
  if (second)
    table->setItem(row, 1, new QTableWidgetItem(QLatin1String(second)));
}

TEST_F(StudyDialogApply, MarkerCommandTablesLoseTheirIncompleteRows) {
  QTableWidget* conditions = dialog.MARKERconditionBasedTable;
  // Of these five rows only 0 and 3 are complete. Row 1 lacks the condition, row 2 has an empty
  // command and row 4 has no command item at all.
  conditions->setRowCount(5);
  conditions->setColumnCount(2);
  setApplyTestRow(conditions, 0, "1", "drop");
  setApplyTestRow(conditions, 1, "", "leave");
  setApplyTestRow(conditions, 2, "2", "");
  setApplyTestRow(conditions, 3, "1", "fill 0.5");
  setApplyTestRow(conditions, 4, "3", nullptr);
  QTableWidget* lines = dialog.MARKERlineBasedTable;
  // Row 0 has an empty text and row 2 no item; both go, and rows 1 and 3 move up without changing
  // their order, which is the order of the stored list.
  lines->setRowCount(4);
  lines->setColumnCount(1);
  setApplyTestRow(lines, 0, "", nullptr);
  setApplyTestRow(lines, 1, "subdivide 5", nullptr);
  setApplyTestRow(lines, 3, "fromonset [-2 +8]", nullptr);
  dialog.applyToDefinition();
  const QVornaDef& def = dialog.workingDefinition;
  // Both complete rows have condition "1". The map holds one command per condition, so the later
  // "fill 0.5" wins over "drop", while the table checked next keeps both rows in their order.
  EXPECT_EQ(def.MARKER_ModificationConditionCommands,
            (QVariantMap{{QStringLiteral("1"), QStringLiteral("fill 0.5")}}));
  ASSERT_EQ(conditions->rowCount(), 2);
  EXPECT_EQ(conditions->item(0, 1)->text(), "drop");
  EXPECT_EQ(conditions->item(1, 1)->text(), "fill 0.5");
  EXPECT_EQ(def.MARKER_ModificationLineCommands,
            (QStringList{QStringLiteral("subdivide 5"), QStringLiteral("fromonset [-2 +8]")}));
  ASSERT_EQ(lines->rowCount(), 2);
  EXPECT_EQ(lines->item(0, 0)->text(), "subdivide 5");
  // The map has to survive writing and loading as well, with its key and command texts unchanged.
  EXPECT_EQ(reread().MARKER_ModificationConditionCommands,
            def.MARKER_ModificationConditionCommands);
}

// The table feeds one of two pairs of lists, picked by the decomposition method: "Discrete" fills
// the NNDeco lists and "Continuous" the SDeco lists. The pair not picked must stay as it was.
TEST_F(StudyDialogApply, EdaStartValuesRebuildTheListsOfTheChosenMethodOnly) {
  QTableWidget* table = dialog.EDA_optimizationStartValueTableWidget;
  table->setRowCount(10);
  table->setColumnCount(2);
  // Removes items that the form may have brought along; they would end up in the lists below.
  table->clearContents();
  setApplyTestRow(table, 0, "0.7", "30");
  setApplyTestRow(table, 1, "0.8", nullptr);
  setApplyTestRow(table, 2, nullptr, "50");
  setApplyTestRow(table, 3, "", "");
  setApplyTestRow(table, 9, "9", "9"); // beyond the eight rows read
  QVornaDef& def = dialog.workingDefinition;
  // Copies taken before the first apply, since the test relies on these lists being left alone and
  // not on their particular content.
  const QStringList sdeco1 = def.EDA_OptimizationAutomaticStartTau1ListSDeco;
  const QStringList sdeco2 = def.EDA_OptimizationAutomaticStartTau2ListSDeco;
  // A stored "Discrete" is no item of the form's combo: it stays, and decides the lists.
  def.EDA_DecompositionMethod = QStringLiteral("Discrete");
  dialog.EDA_DecompositionMethodCombo->setCurrentIndex(-1);
  dialog.applyToDefinition();
  EXPECT_EQ(def.EDA_OptimizationAutomaticStartTau1ListSDeco, sdeco1);
  EXPECT_EQ(def.EDA_OptimizationAutomaticStartTau2ListSDeco, sdeco2);
  // Each column is collected on its own. Column 0 gives "0.7" and "0.8", nothing for the missing
  // item of row 2, and "" for the empty item of row 3. Column 1 skips row 1 in the same way and
  // gives "30", "50" and "". Rows 4 to 7 have no items and add nothing.
  EXPECT_EQ(def.EDA_OptimizationAutomaticStartTau1ListNNDeco, (QStringList{"0.7", "0.8", ""}));
  EXPECT_EQ(def.EDA_OptimizationAutomaticStartTau2ListNNDeco, (QStringList{"30", "50", ""}));
  const QStringList nndeco1 = def.EDA_OptimizationAutomaticStartTau1ListNNDeco;
  // New start values make the two pairs distinguishable: if the second apply also wrote the NNDeco
  // list, its first entry would turn from 0.7 into 0.6.
  setApplyTestRow(table, 0, "0.6", "25");
  dialog.EDA_DecompositionMethodCombo->setCurrentIndex(0);
  dialog.applyToDefinition();
  EXPECT_EQ(def.EDA_OptimizationAutomaticStartTau1ListSDeco, (QStringList{"0.6", "0.8", ""}));
  EXPECT_EQ(def.EDA_OptimizationAutomaticStartTau2ListSDeco, (QStringList{"25", "50", ""}));
  EXPECT_EQ(def.EDA_OptimizationAutomaticStartTau1ListNNDeco, nndeco1);
}

TEST_F(StudyDialogApply, ChannelNamesAreCommaSeparatedAndTrimmed) {
  struct NamesCase {
    const char* text;
    QStringList names;
  };
  // An empty text gives an empty list, but as soon as there is a comma, empty parts count as
  // names: " , , " gives three and "EMG," gives a second, empty one. Upper and lower case are
  // kept, so "EMG" and "emg" are two names.
  const NamesCase cases[] = {
      {"", {}},
      {" , , ", {"", "", ""}},
      {"EMG, emg ,Corr", {"EMG", "emg", "Corr"}},
      {"EMG,", {"EMG", ""}},
  };
  QVornaDef& def = dialog.workingDefinition;
  for (const NamesCase& c : cases) {
    SCOPED_TRACE(c.text);
    // Two fields are fed with the same text, so a mix-up with one constant list or a missing split
    // in either would show.
    dialog.CHANNELNAMING_EmgLabelEdit->setText(QLatin1String(c.text));
    dialog.CHANNELNAMING_Z0LabelEdit->setText(QLatin1String(c.text));
    dialog.applyToDefinition();
    EXPECT_EQ(def.CHANNELNAMING_EmgLabels, c.names);
    EXPECT_EQ(def.CHANNELNAMING_Z0Labels, c.names);
  }
}

TEST_F(StudyDialogApply, SpatialFiltersAreDescribedOnlyWhileActive) {
  QVornaDef& def = dialog.workingDefinition;
  dialog.ERPERF_FilterLowPassSpatGroup->setChecked(true);
  dialog.ERPERF_FilterLowPassSpatSigmaSpin->setValue(3);
  dialog.ERPERF_FilterHighPassSpatGroup->setChecked(true);
  // The width goes into both texts in its shortest form: 12.5 gives "fhs12.5", while the 3 above
  // gives "fls3" without decimals.
  dialog.ERPERF_FilterHighPassSpatSigmaSpin->setValue(12.5);
  dialog.applyToDefinition();
  EXPECT_EQ(def.ERPERF_FilterLowPassSpatTypeStr, "FWHM=3 degree spatial lowpass filter");
  EXPECT_EQ(def.ERPERF_FilterLowPassSpatShortTypeStr, "fls3");
  EXPECT_EQ(def.ERPERF_FilterHighPassSpatTypeStr,
            "FWHM=12.5 degree spatial highpass filter (lowpass subtraction)");
  EXPECT_EQ(def.ERPERF_FilterHighPassSpatShortTypeStr, "fhs12.5");
  dialog.ERPERF_FilterLowPassSpatGroup->setChecked(false);
  // The value changes while the filter is off, to show that the number is still stored (4)
  // although both descriptions become empty. setValue() also works on a spin box that its
  // unchecked group has disabled.
  dialog.ERPERF_FilterLowPassSpatSigmaSpin->setValue(4);
  dialog.applyToDefinition();
  EXPECT_FALSE(def.ERPERF_FilterLowPassSpatStatus);
  EXPECT_EQ(def.ERPERF_FilterLowPassSpatTypeStr, "");
  EXPECT_EQ(def.ERPERF_FilterLowPassSpatShortTypeStr, "");
  EXPECT_DOUBLE_EQ(def.ERPERF_FilterLowPassSpatFWHMDegree, 4);
}

TEST_F(StudyDialogApply, AverageViewChecksRadiosListAndColourState) {
  // A partly checked box counts as off for this setting. isChecked() is true in that state, so the
  // apply has to tell a full check from a partial one; the field is preset to true below to make
  // that visible.
  dialog.sensorRenderModelCheck->setTristate(true);
  dialog.sensorRenderModelCheck->setCheckState(Qt::PartiallyChecked);
  dialog.pvalueLowerCheck->setCheckState(Qt::Checked);
  dialog.pvalueUpperCheck->setCheckState(Qt::Unchecked);
  // The two preferences are whole numbers: choosing rows for the data sets gives 1, and choosing
  // columns for the timing gives 0.
  dialog.rowMajorRadioDataSets->setChecked(true);
  dialog.columnMajorRadioTiming->setChecked(true);
  dialog.SENSORCONFIGURATIONS_ConfigurationFileNamesList->clear();
  // The names are deliberately not in alphabetical order, because the stored list must follow the
  // order in the widget.
  dialog.SENSORCONFIGURATIONS_ConfigurationFileNamesList->addItems({"b.txt", "a.txt"});
  // From here on the values are plain members of the dialog and not controls. 0.125 has an exact
  // binary form, so going from float to double does not change it.
  dialog.cutRealBot = 0.125f;
  dialog.cutRealBotXRot = -7;
  dialog.activeRenderStyle = 2;
  dialog.currentColorMode = 3;
  dialog.activeColorMap = 4;
  dialog.nColors = 12;
  dialog.nColorsSmooth = 120;
  dialog.flipColorMap = true;
  // The member is a float but the setting is a bool: 0 has to become false, over the true preset
  // below.
  dialog.colorByAmp = 0.0f;
  QVornaDef& def = dialog.workingDefinition;
  def.VIEWAVERAGE_3dSensors_UseOtherModelForSensors = true;
  def.VIEWAVERAGE_3dColor_ColorByAmp = true;
  dialog.applyToDefinition();
  EXPECT_FALSE(def.VIEWAVERAGE_3dSensors_UseOtherModelForSensors);
  EXPECT_TRUE(def.VIEWAVERAGE_3dColor_pLowerQuantilEnabled);
  EXPECT_FALSE(def.VIEWAVERAGE_3dColor_pUpperQuantilEnabled);
  EXPECT_EQ(def.VIEWAVERAGE_PlotArrays_DataSetPositionPreference, 1);
  EXPECT_EQ(def.VIEWAVERAGE_PlotArrays_TimingPositionPreference, 0);
  EXPECT_EQ(def.SENSORCONFIGURATIONS_ConfigurationFileNames, (QStringList{"b.txt", "a.txt"}));
  EXPECT_DOUBLE_EQ(def.VIEWAVERAGE_3dCover_CutRealBot, 0.125);
  EXPECT_EQ(def.VIEWAVERAGE_3dCover_CutRealBotXRot, -7);
  EXPECT_EQ(def.VIEWAVERAGE_3dColor_ActiveRenderStyle, 2);
  EXPECT_EQ(def.VIEWAVERAGE_3dColor_CurrentColorMode, 3);
  EXPECT_EQ(def.VIEWAVERAGE_3dColor_ActiveColorMap, 4);
  EXPECT_EQ(def.VIEWAVERAGE_3dColor_NColors, 12);
  EXPECT_EQ(def.VIEWAVERAGE_3dColor_NColorsSmooth, 120);
  EXPECT_TRUE(def.VIEWAVERAGE_3dColor_flipColorMap);
  EXPECT_FALSE(def.VIEWAVERAGE_3dColor_ColorByAmp);
}

// The values the average-view slots keep in the viewer; before, a dialog without a viewer
// read through a null pointer.
TEST_F(StudyDialogApply, WithoutA3dViewerItsSettingsKeepTheirValues) {
  QVornaDef& def = dialog.workingDefinition;
  def.VIEWAVERAGE_3dSensorPositioning_ThetaScaling = 1.25;
  def.VIEWAVERAGE_3dSensorPositioning_ModelXRot = 9;
  def.VIEWAVERAGE_3dSensors_sensorColor = QColor(1, 2, 3);
  def.VIEWAVERAGE_3dSensors_sensorType = 2;
  def.VIEWAVERAGE_3dCover_coverColor = QColor(4, 5, 6);
  def.VIEWAVERAGE_3dCover_CoverEdgeWidth = 0.03;
  // This copy supplies the expected value for the one setting that the test compares without
  // setting it itself.
  const QVornaDef before = def;
  // A dialog without a viewer is no error: the apply still writes the file and returns true.
  EXPECT_TRUE(dialog.applyToDefinition());
  for (const QVornaDef& saved : {QVornaDef(def), reread()}) {
    EXPECT_DOUBLE_EQ(saved.VIEWAVERAGE_3dSensorPositioning_ThetaScaling, 1.25);
    EXPECT_EQ(saved.VIEWAVERAGE_3dSensorPositioning_ModelXRot, 9);
    EXPECT_EQ(saved.VIEWAVERAGE_3dSensors_sensorColor, QColor(1, 2, 3));
    EXPECT_EQ(saved.VIEWAVERAGE_3dSensors_sensorType, 2);
    EXPECT_EQ(saved.VIEWAVERAGE_3dCover_coverColor, QColor(4, 5, 6));
    EXPECT_DOUBLE_EQ(saved.VIEWAVERAGE_3dCover_CoverEdgeWidth, 0.03);
    EXPECT_DOUBLE_EQ(saved.VIEWAVERAGE_3dSensors_GroupedSensorScale,
                     before.VIEWAVERAGE_3dSensors_GroupedSensorScale);
  }
}

// The file holds the working definition as the apply left it, key by key.
TEST_F(StudyDialogApply, TheFileHoldsTheWorkingDefinitionKeyByKey) {
  // The texts contain a comma, an equals sign and a semicolon, characters that can have a meaning
  // of their own in ini-style files. The names "ECG, EKG" add a list and the marker row adds a
  // map, so that several kinds of value make the round trip.
  dialog.ECGChannelLabelEdit->setText(QStringLiteral("Lead II, filtered"));
  dialog.SQLPasswordEdit->setText(QStringLiteral("pa=ss;word"));
  dialog.CHANNELNAMING_EcgLabelEdit->setText(QStringLiteral("ECG, EKG"));
  dialog.MARKERconditionBasedTable->setRowCount(1);
  setApplyTestRow(dialog.MARKERconditionBasedTable, 0, "4", "fill 1.5");
  label("ECG_StopBandFPass")->setText(QStringLiteral("FPass: 48.5/51.5"));
  dialog.previewImagePaths[QVornaConfigureStudyDialog::EdaLowPassPreview] =
      QStringLiteral(".qvornastudy/filters/EDA_LowPass.png");
  ASSERT_TRUE(dialog.applyToDefinition());
  const QVornaDef saved = reread();
  // Walking the field table instead of naming settings means that a setting added to the table is
  // checked here without a change to the test. Group and key are printed because a failure would
  // otherwise not say which entry differs.
  for (const auto& entry : QVornaData::defFieldTable())
    EXPECT_EQ(entry.getter(&saved), entry.getter(&dialog.workingDefinition))
        << entry.group << "/" << entry.key;
}

TEST_F(StudyDialogApply, ApplyingTwiceWritesTheSameFile) {
  dialog.ECGChannelLabelEdit->setText(QStringLiteral("Lead III"));
  dialog.applyToDefinition();
  QFile file(studyFile());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray first = file.readAll();
  // The second apply must find the file closed, and the same QFile cannot be opened again while it
  // is still open.
  file.close();
  dialog.applyToDefinition();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), first);
  // Guards against two equal but empty or unrelated files: the text entered above must really be
  // there.
  EXPECT_TRUE(first.contains("Lead III"));
}

// The caller reports a file that could not be written; the values are taken all the same.
TEST_F(StudyDialogApply, AnUnwritableFileIsReportedToTheCaller) {
  // An ordinary file takes the place where the study path needs a folder. Nothing can be created
  // beneath it, which makes the write fail without relying on file permissions.
  QFile blocker(folder.filePath(QStringLiteral("not-a-folder")));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  blocker.close();
  dialog.workingDefinition.filePath = folder.filePath(QStringLiteral("not-a-folder/qvornadef.ini"));
  dialog.ECGChannelLabelEdit->setText(QStringLiteral("Lead aVR"));
  EXPECT_FALSE(dialog.applyToDefinition());
  // The values are taken into the working definition even though the write failed, so they are not
  // lost and a later apply can save them.
  EXPECT_EQ(dialog.workingDefinition.ECG_ChannelName, "Lead aVR");
  // The second attempt must report the failure too. A result that looked only at whether values
  // had changed would turn true here.
  EXPECT_TRUE(dialog.applyToDefinition() == false);
  // With a usable path again the same dialog saves normally, so the earlier failures leave nothing
  // behind that blocks it.
  dialog.workingDefinition.filePath = studyFile();
  EXPECT_TRUE(dialog.applyToDefinition());
}

// The viewer of a main window, with the values its slots write.
TEST(StudyDialogApplyViewer, TheViewersPositioningSensorAndCoverValuesAreStored) {
  vornaTest::ScopedMemoryStore secrets;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  auto window = vornaTest::mainWindow();
  ASSERT_NE(window->configureStudyDialog, nullptr);
  // The window provides the dialog and the viewer; both references are valid only as long as
  // window lives.
  QVornaConfigureStudyDialog& dialog = *window->configureStudyDialog;
  ASSERT_NE(window->glViewer, nullptr);
  QVornaDockWidgets::QVornaGLViewer& viewer = *window->glViewer;
  // Replaces the window's definition by one in the temporary folder, so that the apply writes
  // there.
  dialog.workingDefinition = QVornaDef(folder.filePath(QStringLiteral("qvornadef.ini")));
  // The fractions assigned here are sums of powers of two, for example 0.875 and 0.046875 (3/64).
  // A float holds them exactly, so they equal the doubles expected below; 0.1f would not equal
  // 0.1.
  viewer.scalpMaps.m_thetaScaling = 1.5f;
  viewer.scalpMaps.m_modelXStretch = 0.875f;
  viewer.m_fieldOfView = 6.25f;
  viewer.scalpMaps.m_modelYOffset = -0.125f;
  viewer.scalpMaps.m_modelZOffset = 0.25f;
  // The setting is a whole number, so -12.75 has to be stored as -12: cut toward zero, not rounded
  // to -13.
  viewer.scalpMaps.m_modelXRot = -12.75;
  viewer.m_sensorColor = QColor(10, 20, 30);
  viewer.m_coverColor = QColor(40, 50, 60);
  viewer.m_sensorLift = 0.0625f;
  viewer.m_megSensorLift = 0.03125f;
  viewer.m_sensorMarkerScale = 1.75f;
  viewer.m_megSensorHeight = 2.5f;
  viewer.m_sensorType = 2;
  viewer.m_groupedSensorScale = 0.5f;
  viewer.scalpMaps.m_coverDistance = 0.046875f;
  viewer.scalpMaps.m_coverEdgeWidth = 0.015625f;
  EXPECT_TRUE(dialog.applyToDefinition());
  // Loaded by hand because reread() belongs to the other fixture. As there, failed starts as true
  // so that only an explicit success passes.
  QVornaDef saved(dialog.workingDefinition.filePath);
  bool failed = true;
  saved.loadFields(&failed, saved.filePath, true);
  ASSERT_FALSE(failed);
  for (const QVornaDef* def : {static_cast<const QVornaDef*>(&dialog.workingDefinition),
                               static_cast<const QVornaDef*>(&saved)}) {
    EXPECT_DOUBLE_EQ(def->VIEWAVERAGE_3dSensorPositioning_ThetaScaling, 1.5);
    EXPECT_DOUBLE_EQ(def->VIEWAVERAGE_3dSensorPositioning_ModelXStretch, 0.875);
    EXPECT_DOUBLE_EQ(def->VIEWAVERAGE_3dSensorPositioning_FieldOfView, 6.25);
    EXPECT_DOUBLE_EQ(def->VIEWAVERAGE_3dSensorPositioning_ModelYOffset, -0.125);
    EXPECT_DOUBLE_EQ(def->VIEWAVERAGE_3dSensorPositioning_ModelZOffset, 0.25);
    EXPECT_EQ(def->VIEWAVERAGE_3dSensorPositioning_ModelXRot, -12);
    EXPECT_EQ(def->VIEWAVERAGE_3dSensors_sensorColor, QColor(10, 20, 30));
    EXPECT_EQ(def->VIEWAVERAGE_3dCover_coverColor, QColor(40, 50, 60));
    EXPECT_DOUBLE_EQ(def->VIEWAVERAGE_3dSensors_sensorHeadDistance, 0.0625);
    EXPECT_DOUBLE_EQ(def->VIEWAVERAGE_3dSensors_sensorHeadDistanceMEG, 0.03125);
    EXPECT_DOUBLE_EQ(def->VIEWAVERAGE_3dSensors_sensorSize, 1.75);
    EXPECT_DOUBLE_EQ(def->VIEWAVERAGE_3dSensors_sensorHeight, 2.5);
    EXPECT_EQ(def->VIEWAVERAGE_3dSensors_sensorType, 2);
    EXPECT_DOUBLE_EQ(def->VIEWAVERAGE_3dSensors_GroupedSensorScale, 0.5);
    EXPECT_DOUBLE_EQ(def->VIEWAVERAGE_3dCover_SensorCoverDistance, 0.046875);
    EXPECT_DOUBLE_EQ(def->VIEWAVERAGE_3dCover_CoverEdgeWidth, 0.015625);
  }
}

// --- Edits that only enable Apply ---------------------------------------------------------

class StudyDialogApplySwitch : public ::testing::Test {
protected:
  static void SetUpTestSuite() { vornaTest::application(); }
  // The tests of this fixture edit controls and look at the Apply button without ever applying, so
  // neither a folder nor a credential store is set up.
  QVornaConfigureStudyDialog dialog{nullptr};
};

// Each edit is a function with two states, true and false, which must differ for the control to
// send a change signal. Adding a kind of control means adding one line to the list.
TEST_F(StudyDialogApplySwitch, EveryKindOfEditEnablesApplyAndChangingBackKeepsItOn) {
  using Edit = std::function<void(QVornaConfigureStudyDialog&, bool)>;
  struct EditCase {
    const char* what;
    Edit edit;
  };
  const EditCase edits[] = {
      {"line edit", [](auto& d, bool b) { d.ECGChannelLabelEdit->setText(b ? "x" : "y"); }},
      {"EMG names", [](auto& d, bool b) { d.CHANNELNAMING_EmgLabelEdit->setText(b ? "x" : "y"); }},
      {"double spin", [](auto& d, bool b) { d.ECG_refractoryPeriod->setValue(b ? 300 : 310); }},
      {"spin", [](auto& d, bool b) { d.EDA_optimizationStepsSpin->setValue(b ? 3 : 4); }},
      {"check box", [](auto& d, bool b) { d.ERPERF_avgSaveAppCheck->setChecked(b); }},
      {"radio", [](auto& d, bool b) { d.STARTLENormalizationSelectedRefRadio->setChecked(b); }},
      {"group", [](auto& d, bool b) { d.ERPERF_HorizontalGroup->setChecked(b); }},
      {"combo text", [](auto& d, bool b) { d.STARTLENormalizationTypeCombo->setCurrentIndex(b); }},
      {"combo index", [](auto& d, bool b) { d.ERPERF_eyeCorrAlgorithmCombo->setCurrentIndex(b); }},
      {"toggle button",
       [](auto& d, bool b) { d.EDA_optimizationEditStartValuesButton->setChecked(b); }},
      {"table item",
       [](auto& d, bool b) {
         QTableWidget* table = d.EDA_optimizationStartValueTableWidget;
         // A cell has no item until one is set, so the edit creates it on first use and changes
         // its text afterwards.
         if (!table->item(0, 0))
           table->setItem(0, 0, new QTableWidgetItem);
         table->item(0, 0)->setText(b ? "1" : "2");
       }},
      {"marker table",
       [](auto& d, bool b) {
         QTableWidget* table = d.MARKERconditionBasedTable;
         // The marker table may start without rows, and an item can only be placed in a row that
         // exists.
         if (table->rowCount() == 0)
           table->setRowCount(1);
         if (!table->item(0, 0))
           table->setItem(0, 0, new QTableWidgetItem);
         table->item(0, 0)->setText(b ? "1" : "2");
       }},
      {"results", [](auto& d, bool b) { d.SQLServerPortEdit->setText(b ? "1" : "2"); }},
      {"spectral", [](auto& d, bool b) { d.SPECTRAL_HighPassGroup->setChecked(b); }},
  };
  for (const EditCase& c : edits) {
    SCOPED_TRACE(c.what);
    // From a known state, without its signals, so that the edit below changes it.
    {
      // Blocking the dialog does not block its children, so each of them is blocked separately
      // while the starting state is set. Otherwise an edit could run the dialog's slots already at
      // this point.
      const QSignalBlocker blocker(&dialog);
      for (QObject* child : dialog.findChildren<QObject*>())
        child->blockSignals(true);
      c.edit(dialog, false);
      for (QObject* child : dialog.findChildren<QObject*>())
        child->blockSignals(false);
    }
    // Switched off only after the preparation, so that an enabled button afterwards can only come
    // from the edit under test.
    dialog.setApplyEnabled(false);
    c.edit(dialog, true);
    EXPECT_TRUE(dialog.buttonApply->isEnabled());
    // Going back to the starting value is an edit as well. The button shows that something was
    // touched, not that the values differ from the saved ones.
    c.edit(dialog, false);
    EXPECT_TRUE(dialog.buttonApply->isEnabled());
  }
}

TEST_F(StudyDialogApplySwitch, MarkerModificationGroupsExcludeEachOtherButMayBothBeOff) {
  dialog.MARKERconditionBasedGroup->setChecked(true);
  dialog.MARKERlineBasedGroup->setChecked(false);
  // The condition group is on and the line group off at this point; Apply is switched off so that
  // the next click has to enable it.
  dialog.setApplyEnabled(false);
  dialog.MARKERlineBasedGroup->setChecked(true);
  EXPECT_TRUE(dialog.buttonApply->isEnabled());
  EXPECT_FALSE(dialog.MARKERconditionBasedGroup->isChecked());
  // Switching one group off must not bring the other back, so both being off is a state that can
  // be reached.
  dialog.MARKERlineBasedGroup->setChecked(false);
  EXPECT_FALSE(dialog.MARKERconditionBasedGroup->isChecked());
  EXPECT_FALSE(dialog.MARKERlineBasedGroup->isChecked());
  dialog.MARKERlineBasedGroup->setChecked(true);
  // The same rule from the other side: checking the condition group switches the line group off.
  dialog.MARKERconditionBasedGroup->setChecked(true);
  EXPECT_FALSE(dialog.MARKERlineBasedGroup->isChecked());
}

TEST_F(StudyDialogApplySwitch, ExclusiveErpPairsUncheckTheirPartner) {
  // Pointers to members let the table name the buttons before they are looked up in a dialog, and
  // a renamed button is found when compiling and not when the test runs.
  struct PairCase {
    QRadioButton* QVornaConfigureStudyDialog::*one;
    QRadioButton* QVornaConfigureStudyDialog::*other;
  };
  using D = QVornaConfigureStudyDialog;
  const PairCase pairs[] = {
      {&D::ERPERF_occularPromptForSettingsRadio, &D::ERPERF_occularUseTheSettingsRadio},
      {&D::ERPERF_epochsPromptForSettingsRadio, &D::ERPERF_epochsUseTheSettingsRadio},
      {&D::ERPERF_stopForThresholdRadio, &D::ERPERF_automaticThresholdRadio},
  };
  for (const PairCase& pair : pairs) {
    QRadioButton* one = dialog.*pair.one;
    QRadioButton* other = dialog.*pair.other;
    SCOPED_TRACE(one->objectName().toStdString());
    // Whether or not the form groups them, the slots keep them apart.
    one->setAutoExclusive(false);
    other->setAutoExclusive(false);
    // The partner starts checked, so that checking the first button is a real change and has
    // something to uncheck.
    other->setChecked(true);
    // The second round starts from the state the first one left, which shows that the pair can be
    // switched back and forth repeatedly. Apply is reset in each round because it stays on once
    // enabled.
    for (int round = 0; round < 2; ++round) {
      dialog.setApplyEnabled(false);
      one->setChecked(true);
      EXPECT_TRUE(dialog.buttonApply->isEnabled());
      EXPECT_FALSE(other->isChecked());
      other->setChecked(true);
      EXPECT_FALSE(one->isChecked());
    }
  }
  dialog.ERPERF_automaticThresholdRadio->setChecked(true);
  // The widget follows its radio button: it is usable while the automatic threshold is chosen, and
  // disabled as soon as the partner is checked.
  EXPECT_TRUE(dialog.ERPERF_automaticThresholdWidget->isEnabled());
  dialog.ERPERF_stopForThresholdRadio->setChecked(true);
  EXPECT_FALSE(dialog.ERPERF_automaticThresholdWidget->isEnabled());
}

// A value no control of the form shows, of the field's type (bools get both values in turn).
QVariant applyTestPoison(int type, bool flag) {
  switch (type) {
  case QMetaType::Bool:
    return flag;
  case QMetaType::Int:
    return -987654321;
  case QMetaType::Double:
    // Very large but finite, so it equals itself when compared. A NaN would not, and the
    // comparison for untouched fields relies on that equality.
    return -9.87654321e300;
  case QMetaType::QString:
    // The escape ends at the "p", which is no hexadecimal digit. A word beginning with a letter
    // from a to f would be swallowed into the escape.
    return QStringLiteral("\x01poison");
  case QMetaType::QStringList:
    return QStringList{QStringLiteral("\x01poison")};
  case QMetaType::QVariantMap:
    return QVariantMap{{QStringLiteral("\x01poison"), 1}};
  case QMetaType::QColor:
    return QColor(1, 2, 3, 4);
  default:
    return {};
  }
}

// Keys whose value the apply took from the dialog: the same after both poisonings, and for
// values other than bools, not the poison.
QStringList applyTestWrittenKeys(QVornaConfigureStudyDialog& dialog) {
  const QString path = dialog.workingDefinition.filePath;
  // Both lists run parallel to the field table: position i in each is the value of table entry i
  // after that round.
  std::vector<QVariant> after[2];
  const auto& table = QVornaData::defFieldTable();
  // Each round poisons all fields, applies the same dialog and records the result. Only the bools
  // get a different poison in the second round, since a bool has no value that could serve as an
  // unmistakable mark.
  for (int round = 0; round < 2; ++round) {
    QVornaDef& def = dialog.workingDefinition;
    for (const auto& entry : table)
      entry.setter(&def, applyTestPoison(entry.type, round == 0));
    dialog.applyToDefinition();
    for (const auto& entry : table)
      after[round].push_back(entry.getter(&def));
  }
  QStringList written;
  for (size_t i = 0; i < table.size(); ++i) {
    const auto& entry = table[i];
    // An untouched bool comes out as true and then false, so differing results are enough to
    // expose it. For other types the poison is the same in both rounds, so equal results prove
    // nothing and the value must also differ from the poison. An untouched whole number gives
    // -987654321 twice and is left out.
    const bool poisoned = entry.type != QMetaType::Bool &&
                          after[0][i] == QVornaData::convertToFieldType(
                                             applyTestPoison(entry.type, true), entry.type);
    if (after[0][i] == after[1][i] && !poisoned)
      written << QLatin1String(entry.key);
  }
  return written;
}

// Every setting the pages stand for is written: all but those the absent 3D viewer holds and
// those of the combos the form leaves empty until the dialog is filled, and the EDA start values
// of the decomposition method not chosen.
TEST_F(StudyDialogApply, EverySettingOfThePagesIsWritten) {
  // The dialog keeps the state it was built with, so the result shows what an apply writes when no
  // control has been changed.
  const QStringList written = applyTestWrittenKeys(dialog);
  const QStringList keptWithoutViewer = {"VIEWAVERAGE_3dSensorPositioning_ThetaScaling",
                                         "VIEWAVERAGE_3dSensorPositioning_ModelXStretch",
                                         "VIEWAVERAGE_3dSensorPositioning_FieldOfView",
                                         "VIEWAVERAGE_3dSensorPositioning_ModelYOffset",
                                         "VIEWAVERAGE_3dSensorPositioning_ModelZOffset",
                                         "VIEWAVERAGE_3dSensorPositioning_ModelXRot",
                                         "VIEWAVERAGE_3dSensors_sensorColor",
                                         "VIEWAVERAGE_3dSensors_sensorHeadDistance",
                                         "VIEWAVERAGE_3dSensors_sensorHeadDistanceMEG",
                                         "VIEWAVERAGE_3dSensors_sensorSize",
                                         "VIEWAVERAGE_3dSensors_sensorHeight",
                                         "VIEWAVERAGE_3dSensors_sensorType",
                                         "VIEWAVERAGE_3dSensors_GroupedSensorScale",
                                         "VIEWAVERAGE_3dCover_coverColor",
                                         "VIEWAVERAGE_3dCover_SensorCoverDistance",
                                         "VIEWAVERAGE_3dCover_CoverEdgeWidth"};
  for (const QString& key : keptWithoutViewer)
    EXPECT_FALSE(written.contains(key)) << key.toStdString();
  for (const char* key : {"EDA_OptimizationAutomaticStartTau1ListNNDeco",
                          "EDA_OptimizationAutomaticStartTau2ListNNDeco"})
    EXPECT_FALSE(written.contains(QLatin1String(key))) << key;
  QStringList emptyCombos;
  // A combo without items cannot supply a value, so its setting keeps the poison and is missing
  // from the written keys. One key is deducted for each such combo.
  for (QComboBox* combo : dialog.findChildren<QComboBox*>())
    if (combo->count() == 0)
      emptyCombos << combo->objectName();
  // Sorting has no effect on the count; it only gives the failure message a steady order.
  emptyCombos.sort();
  // With 16 viewer settings and 2 start value lists, 529 leaves 511, less one for each empty
  // combo. The 529 is fixed, so it has to grow when a setting that the apply writes is added. The
  // message lists both sets of names, as a bare count would not show which key is missing.
  EXPECT_EQ(written.size(), 529 - keptWithoutViewer.size() - 2 - emptyCombos.size())
      << emptyCombos.join(QLatin1Char(' ')).toStdString() << "\n"
      << written.join(QLatin1Char(' ')).toStdString();
}

TEST(StudyDialogApplyViewer, WithAViewerItsSettingsAreWrittenToo) {
  vornaTest::ScopedMemoryStore secrets;
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  auto window = vornaTest::mainWindow();
  QVornaConfigureStudyDialog& dialog = *window->configureStudyDialog;
  dialog.workingDefinition = QVornaDef(folder.filePath(QStringLiteral("qvornadef.ini")));
  // The counterpart of the test above: with a viewer present, settings that kept their poison
  // there must now be replaced by the viewer's values. The keys checked are a selection from the
  // positioning, sensor and cover settings.
  const QStringList written = applyTestWrittenKeys(dialog);
  for (const char* key :
       {"VIEWAVERAGE_3dSensorPositioning_ThetaScaling", "VIEWAVERAGE_3dSensorPositioning_ModelXRot",
        "VIEWAVERAGE_3dSensors_sensorColor", "VIEWAVERAGE_3dSensors_sensorType",
        "VIEWAVERAGE_3dCover_coverColor", "VIEWAVERAGE_3dCover_CoverEdgeWidth"})
    EXPECT_TRUE(written.contains(QLatin1String(key))) << key;
}

} // namespace
