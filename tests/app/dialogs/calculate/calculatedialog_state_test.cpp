// The calculate dialog's state: the field table against the study definition, the fills per
// calculation type, the store with its conversions and the sensor-group question, the summary
// labels read back from their properties, and how showing and closing store and remember.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/calculatefieldtable.h"
#include "dialogs/calculate/factorialdesign.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/paramlabels.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/workspacefiles.h"
#include "study/qvornadeffieldtable.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornapixmaplabel.h"

#include <gtest/gtest.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLocale>
#include <QtCore/QSet>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTabWidget>

#include <memory>

namespace {

using QVornaDialogs::CalcField;
using QVornaDialogs::CalcFieldKind;
using QVornaDialogs::CalcFillGroup;
using QVornaDialogs::QVornaCalculateDialog;

// A data set reduced to what these tests need: a name and one trace of ten zero samples. The trace
// matters, because the evoked-data test uses such a set to show that the filter steps become
// selectable. Nothing here deletes the pointer, so a caller has to hand it on at once; the tests
// append it to the document's `dataSets`.
vornaData::vornaDataSet* stateDataSet(const QString& name) {
  auto* ds = new vornaData::vornaDataSet();
  ds->fileName = vornaIo::vornaString(name);
  auto* trace = new vornaData::vornaDataTrace();
  trace->Data = arma::vec(10, arma::fill::zeros);
  ds->dataTraces.push_back(trace);
  return ds;
}

// The raw bytes, so that a before/after comparison also notices a rewrite with the same settings
// in another order. A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray stateFileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives each test a main window of its own, that window's calculate dialog and a temporary study.
// Tests set the study in memory through `def()`, drive the dialog's controls, and read the result
// either from `def()` or, for what reached the disk, through `fileValue()`.
class CalculateDialogState : public ::testing::Test {
protected:
  // The window comes first: the dialog is taken from it and the temporary study is built on it.
  void SetUp() override {
    window = vornaTest::mainWindow();
    dialog = window->calculateDialog;
    // Geometry and active tab are kept outside the study, so a value left by an earlier test would
    // still be there. One test expects `ActiveTab` to be absent after a cancel, which holds only
    // when the key is removed here. The sync writes the removal out before another settings object
    // reads the store.
    QSettings store = QVornaDialogs::dialogMemoryStore();
    store.remove(QStringLiteral("CalculateDialogGeometry"));
    store.remove(QStringLiteral("ActiveTab"));
    store.sync();
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
  }
  void TearDown() override {
    // Hidden, not closed: closing the dialog stores its controls and its active tab, as a test
    // below shows. The study is then released while the window it was built on still exists, and
    // the window goes last, after which `dialog` points to nothing valid.
    dialog->hide();
    study.reset();
    window.reset();
  }
  // The live definition, not a copy: a value assigned through it is what the next fill reads, and
  // it stays out of the study file until something stores it.
  QVornaData::QVornaDef& def() { return window->doc->studyDefinition; }
  QString definitionFile() const { return study->definitionPath(); }
  // Builds a new settings object per call, so the answer comes from the study file and not from
  // the definition in memory. The group is put before the key, which repeats the word:
  // `CALCULATE_CalibrateSlope` is read as `CALCULATE/CALCULATE_CalibrateSlope`. A key missing from
  // the file gives an invalid variant, which converts to false, 0 or an empty text.
  QVariant fileValue(const char* key) const {
    return QSettings(study->definitionPath(), QSettings::IniFormat)
        .value(QStringLiteral("CALCULATE/") + QLatin1String(key));
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  // Borrowed from `window`; valid until the window is reset in `TearDown`.
  QVornaCalculateDialog* dialog = nullptr;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
};

// What a control of each kind is, and the type its field must have.
struct StateKindRule {
  CalcFieldKind kind;
  const char* widgetClass;
  QMetaType::Type type; // UnknownType: no field
};
// The table test looks up each field's kind here and fails on a kind without a rule, so a new
// `CalcFieldKind` used in the field table needs a line in this list. Two pairings are easy to
// misread: `NonZeroSpin` is a number box whose field is a flag (5 stores true, 0 stores false),
// and `DataSetList` has no field at all, which `UnknownType` marks.
const StateKindRule kStateKindRules[] = {
    {CalcFieldKind::Check, "QAbstractButton", QMetaType::Bool},
    {CalcFieldKind::Group, "QGroupBox", QMetaType::Bool},
    {CalcFieldKind::PathEdit, "QLineEdit", QMetaType::QString},
    {CalcFieldKind::CleanPath, "QLineEdit", QMetaType::QString},
    {CalcFieldKind::NumberEdit, "QLineEdit", QMetaType::Double},
    {CalcFieldKind::PlainEdit, "QLineEdit", QMetaType::QString},
    {CalcFieldKind::DoubleSpin, "QDoubleSpinBox", QMetaType::Double},
    {CalcFieldKind::TextCombo, "QComboBox", QMetaType::QString},
    {CalcFieldKind::MarkerTag, "QComboBox", QMetaType::QString},
    {CalcFieldKind::DataSetList, "QListWidget", QMetaType::UnknownType},
    {CalcFieldKind::NonZeroSpin, "QSpinBox", QMetaType::Bool},
    {CalcFieldKind::LabelText, "QLabel", QMetaType::QString},
    {CalcFieldKind::LabelNumber, "QLabel", QMetaType::Double},
    {CalcFieldKind::LabelPair, "QLabel", QMetaType::Double},
    {CalcFieldKind::LabelYesNo, "QLabel", QMetaType::Bool},
    {CalcFieldKind::LabelInteger, "QLabel", QMetaType::Int},
    {CalcFieldKind::ResponseImage, "QVornaWidgets::QVornaPixmapLabel", QMetaType::QString},
};

// Walks the field table once and holds each row against three things: the form (the control
// exists, has the named object name and the right class), the study definition's own table (the
// key exists with the type of the kind) and the other rows (no key twice, the expected number of
// rows per place in the fill order).
TEST_F(CalculateDialogState,
       FieldTableNamesStudyDefinitionFieldsOfEachKindsTypeAndTheFormsControls) {
  // Rows counted per place in the fill order. `value()` gives 0 for a place that never came up, so
  // a gap in the order fails the count further down just as a doubled place does.
  QMap<int, int> rows;
  QSet<QString> keys;
  QStringList storeOnly;
  for (const CalcField& field : QVornaDialogs::calculateFieldTable()) {
    SCOPED_TRACE(field.control);
    ++rows[field.row];
    const StateKindRule* rule = nullptr;
    for (const StateKindRule& r : kStateKindRules)
      if (r.kind == field.kind)
        rule = &r;
    // Fatal, as `rule` is dereferenced from here on; the same holds for `widget` and `entry`
    // below.
    ASSERT_NE(rule, nullptr);
    QWidget* widget = field.widget(*dialog);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->objectName(), QLatin1String(field.control));
    // `inherits` accepts subclasses, so radio buttons and check boxes both pass as
    // `QAbstractButton`. It compares class names as the meta-object spells them, which is why the
    // pixmap label is listed with its namespace.
    EXPECT_TRUE(widget->inherits(rule->widgetClass)) << widget->metaObject()->className();
    if (field.kind == CalcFieldKind::Group) {
      EXPECT_TRUE(static_cast<QGroupBox*>(widget)->isCheckable());
    }
    // A row can name two fields, as a pair label showing "49/51" does; an absent key is null and
    // is skipped.
    for (const char* key : {field.key, field.secondKey}) {
      if (!key)
        continue;
      // The set spans the whole table and both key columns, so a field claimed by two controls, or
      // as the second half of one pair and the key of another row, is caught.
      EXPECT_FALSE(keys.contains(QLatin1String(key))) << key << " twice";
      keys.insert(QLatin1String(key));
      const QVornaData::QVornaDefFieldEntry* entry =
          QVornaData::findFieldEntry(QStringLiteral("CALCULATE"), QLatin1String(key));
      ASSERT_NE(entry, nullptr) << key;
      EXPECT_STREQ(entry->key, key);
      EXPECT_EQ(entry->type, int(rule->type)) << key;
    }
    // These three comparisons work in both directions: a row without a key must be of the
    // fieldless kind and the fieldless kind must have no key. In the same way a second key goes
    // with `LabelPair` alone, and an image member with `ResponseImage` alone.
    EXPECT_EQ(field.key == nullptr, rule->type == QMetaType::UnknownType);
    EXPECT_EQ(field.secondKey != nullptr, field.kind == CalcFieldKind::LabelPair);
    EXPECT_EQ(field.image != nullptr, field.kind == CalcFieldKind::ResponseImage);
    // Collected in table order and compared as a list below, so moving one of these rows within
    // the group changes the result too.
    if (field.group == CalcFillGroup::AfterRows)
      storeOnly << QLatin1String(field.key);
  }
  // One row per place of the fill order; 41 stands for the four filters' 14 controls each.
  for (int row = 1; row <= 60; ++row)
    EXPECT_EQ(rows.value(row), row == 41 ? 56 : 1) << "row " << row;
  // The controls that belong to the `AfterRows` group. A new row of that group has to be added
  // here at its place in the table, or the comparison fails.
  const QStringList wantedStoreOnly = {"CALCULATE_NormalizeCondition",
                                       "CALCULATE_NormalizeSession",
                                       "CALCULATE_NormalizeSubject",
                                       "CALCULATE_NormalizeAll",
                                       "CALCULATE_AverageTrialNumberWeightingStatus",
                                       "CALCULATE_AverageBlockwiseStatus",
                                       "CALCULATE_AverageBlockSize",
                                       "CALCULATE_AverageBlockwiseAllFilesInBlockStatus",
                                       "CALCULATE_AverageBlockwiseByPositionStatus",
                                       "CALCULATE_AverageByFactorialDesignStatus3",
                                       "CALCULATE_AverageConditionsStatus",
                                       "CALCULATE_AverageConditionsString",
                                       "CALCULATE_DifferenceCalcPairwiseStatus",
                                       "CALCULATE_DifferenceCalcBlockwiseStatus",
                                       "CALCULATE_DifferenceReferenceStatus",
                                       "CALCULATE_DifferenceReferenceFromAllStatus",
                                       "CALCULATE_DifferenceAllFromReferenceStatus",
                                       "CALCULATE_DifferenceConditionStatus",
                                       "CALCULATE_DifferenceCondition1String",
                                       "CALCULATE_DifferenceCondition2String"};
  EXPECT_EQ(storeOnly, wantedStoreOnly);
  // Ties the two views together: rows numbered 0 have no place in the fill order, and there are as
  // many of them as there are `AfterRows` keys, 20 here. An ordinary row left at number 0 by
  // mistake would raise the count to 21.
  EXPECT_EQ(rows.value(0), wantedStoreOnly.size());
}

// The controls are first moved away from the defaults (slope 7, sigma 5, a folder text, the other
// interval source), so that a default seen afterwards was put there by the fill and not left over
// from building the form.
TEST_F(CalculateDialogState, DefaultFullFillShowsTheDefaults) {
  dialog->calibrateSlopeEdit->setText(QStringLiteral("7"));
  dialog->SpatFiltSigmaSpin->setValue(5);
  dialog->DATAIN_filesInFolderEdit->setText(QStringLiteral("somewhere"));
  dialog->timingFilesRadio->setChecked(false);
  dialog->markerTablesRadio->setChecked(true);
  dialog->setCalculationType(0);
  dialog->fillControls();
  // Both flags mark a state that lasts for the fill; they have to be down again when it returns,
  // or later changes by the user would be treated as part of it.
  EXPECT_FALSE(dialog->fillingControls);
  EXPECT_FALSE(dialog->suppressSourceMessage);
  // The casts give the list a single element type. `databaseDataGroup` is a button in spite of its
  // name, while `intervalGroup` is checked separately below.
  for (QAbstractButton* checked :
       {static_cast<QAbstractButton*>(dialog->databaseDataGroup),
        static_cast<QAbstractButton*>(dialog->filesInBatchRadio),
        static_cast<QAbstractButton*>(dialog->DATAIN_datasetsInBatchRadio),
        static_cast<QAbstractButton*>(dialog->intervalValueAverageRadio),
        static_cast<QAbstractButton*>(dialog->timingFilesRadio),
        static_cast<QAbstractButton*>(dialog->normalizeZTransformRadio),
        static_cast<QAbstractButton*>(dialog->sensorgroupAverageRadio),
        static_cast<QAbstractButton*>(dialog->DATAOUT_SelectedValueExportSaveToTextRadio),
        static_cast<QAbstractButton*>(dialog->DATAOUT_SelectedValueExportOpenFileInEditorCheck),
        static_cast<QAbstractButton*>(dialog->DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio),
        static_cast<QAbstractButton*>(
            dialog->DATAOUT_SelectedValueExportSaveToFactorialDesignDefaultLocationRadio)})
    EXPECT_TRUE(checked->isChecked()) << checked->objectName().toStdString();
  EXPECT_TRUE(dialog->intervalGroup->isChecked());
  EXPECT_FALSE(dialog->markerTablesRadio->isChecked());
  EXPECT_EQ(dialog->calibrateSlopeEdit->text(), QStringLiteral("1"));
  EXPECT_EQ(dialog->calibrateInterceptEdit->text(), QStringLiteral("0"));
  EXPECT_EQ(dialog->SpatFiltSigmaSpin->value(), 30.0);
  // The study's default for such a path is the text "INVALID"; the path controls show it as an
  // empty line. The coefficient edits checked further down show the same word unchanged.
  for (QLineEdit* path :
       {dialog->DATAIN_filesInFolderEdit, dialog->DATAOUT_SelectedValueExportTextFileEdit,
        dialog->DATAOUT_SingleDatasetsOperationsFindEdit,
        dialog->DATAOUT_SelectedValueExportStoreAtEdit})
    EXPECT_TRUE(path->text().isEmpty()) << path->objectName().toStdString();
  // The filter summaries in the form the fill writes them; the coefficients as stored.
  EXPECT_EQ(dialog->CALCULATE_LowPassType->text(), QStringLiteral("Type: butterworth (IIR)"));
  EXPECT_EQ(dialog->CALCULATE_LowPassFPass->text(), QStringLiteral("FPass: 40"));
  // The key and control say `RStop` and `RPass`, but the label's visible prefix is `AStop` and
  // `APass`. The prefix is part of the text the store can fall back on, so the exact form matters.
  EXPECT_EQ(dialog->CALCULATE_LowPassRStop->text(), QStringLiteral("AStop: 45"));
  EXPECT_EQ(dialog->CALCULATE_LowPassRPass->text(), QStringLiteral("APass: 3"));
  EXPECT_EQ(dialog->CALCULATE_LowPassAutoOrder->text(), QStringLiteral("AutoOrder: yes"));
  EXPECT_EQ(dialog->CALCULATE_LowPassOrder->text(), QStringLiteral("Order: 13"));
  // Two fields share this label, lower edge first, with a slash between them.
  EXPECT_EQ(dialog->CALCULATE_StopBandFStop->text(), QStringLiteral("FStop: 49.5/50.5"));
  EXPECT_EQ(dialog->CALCULATE_PassBandType->text(), QStringLiteral("Type: hamming (FIR)"));
  EXPECT_EQ(dialog->CALCULATE_PassBandNum->text(), QStringLiteral("INVALID"));
  // Database data: the filter and spatial-filter steps cannot be chosen.
  for (int row = 4; row <= 8; ++row)
    EXPECT_EQ(dialog->calculatorList->item(row)->flags(), Qt::NoItemFlags) << row;
}

// Evoked data show as the study holds them also with no data set open (after a restart, say);
// the run refuses them until one is.
TEST_F(CalculateDialogState, EvokedDataWithoutDataSetShowAsTheStudyHoldsThemAndTheRunRefuses) {
  // Evoked data and the dock widget as interval source, while the document has no data set. The
  // flags are set in memory only, so the file bytes taken next are those of a study that still
  // holds the defaults, and the fill must not write the new ones out.
  def().CALCULATE_DataInERPERF = true;
  def().CALCULATE_DataInDatabaseDataInDataBase = false;
  def().CALCULATE_IntervalsSourceDockWidget = true;
  def().CALCULATE_IntervalsSourceTimingFiles = false;
  const QByteArray before = stateFileBytes(definitionFile());
  dialog->setCalculationType(0);
  dialog->fillControls();
  EXPECT_TRUE(def().CALCULATE_DataInERPERF);
  EXPECT_FALSE(def().CALCULATE_DataInDatabaseDataInDataBase);
  EXPECT_TRUE(dialog->erperfDataGroup->isChecked());
  EXPECT_FALSE(dialog->databaseDataGroup->isChecked());
  EXPECT_TRUE(dialog->intervalsDockWidgetRadio->isChecked());
  EXPECT_EQ(stateFileBytes(definitionFile()), before);
  {
    vornaTest::BoxAnswers ok(QMessageBox::Ok);
    // The page was filled directly and never opened, so the test raises the flag itself before it
    // starts a run.
    dialog->controlsShown = true;
    dialog->OnRunCalculation();
    // Fatal, since the next line takes the first text. Exactly one box: the refusal comes once,
    // and the run does not go on to further questions.
    ASSERT_EQ(ok.texts.size(), 1);
    EXPECT_TRUE(ok.texts.first().contains(QLatin1String("at least one loaded data set")))
        << ok.texts.first().toStdString();
  }
  // The refusal has to come before the worker starts.
  EXPECT_FALSE(dialog->calculatorThread.isRunning());

  // With a data set that has traces, evoked data stay and the filter steps can be chosen.
  window->doc->dataSets.append(stateDataSet(QStringLiteral("first.avr")));
  // Both flags are set again so that this half does not depend on what the refused run did to the
  // definition.
  def().CALCULATE_DataInERPERF = true;
  def().CALCULATE_DataInDatabaseDataInDataBase = false;
  dialog->fillControls();
  EXPECT_TRUE(def().CALCULATE_DataInERPERF);
  EXPECT_TRUE(dialog->erperfDataGroup->isChecked());
  EXPECT_TRUE(dialog->intervalsDockWidgetRadio->isChecked());
  // The counterpart of the default fill, where database data leave rows 4 to 8 without any flags:
  // row 8 can be chosen now that a data set with a trace is open.
  EXPECT_EQ(dialog->calculatorList->item(8)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  ASSERT_EQ(dialog->DATAIN_openedDataSetsList->count(), 1);
  EXPECT_EQ(dialog->DATAIN_openedDataSetsList->item(0)->text(), QStringLiteral("first.avr"));
}

// Each study value set here differs from what the control is given before the fill. A control that
// still shows its sentinel was therefore not touched, and one that shows the study's value was
// filled. The first group (slope, normalize, low pass, sigma, median) has to stay, the data-in and
// data-out fields have to change.
TEST_F(CalculateDialogState, AverageAndDifferenceFillOnlyDataInAndDataOut) {
  window->doc->dataSets.append(stateDataSet(QStringLiteral("a.avr")));
  window->doc->dataSets.append(stateDataSet(QStringLiteral("b.avr")));
  def().CALCULATE_DataInERPERFSourceFolder = QStringLiteral("/data/in");
  def().CALCULATE_DataOutSelectedValuesTextFile = QStringLiteral("/out/values.txt");
  def().CALCULATE_DataOutSingleFileOperationSaveRenamedFind = QStringLiteral("find");
  def().CALCULATE_CalibrateSlope = 5;
  def().CALCULATE_CalcNorm = true;
  def().CALCULATE_FilterLowPassFPass = 33;
  def().CALCULATE_FilterLowPassPixmap = QStringLiteral("/images/lp.png");
  def().CALCULATE_SpatFiltSigma = 12;
  def().CALCULATE_IntervalsValueMedian = true;
  for (int type : {4, 5}) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    // Set again on each pass, so that the result for type 5 does not rest on what type 4 left in
    // the controls.
    dialog->calibrateSlopeEdit->setText(QStringLiteral("sentinel"));
    dialog->normalizeGroup->setChecked(false);
    dialog->CALCULATE_LowPassFPass->setText(QStringLiteral("sentinel"));
    dialog->SpatFiltSigmaSpin->setValue(7);
    dialog->intervalValueMedianRadio->setChecked(false);
    dialog->setCalculationType(type);
    dialog->fillControls();
    EXPECT_EQ(dialog->calibrateSlopeEdit->text(), QStringLiteral("sentinel"));
    EXPECT_FALSE(dialog->normalizeGroup->isChecked());
    EXPECT_EQ(dialog->CALCULATE_LowPassFPass->text(), QStringLiteral("sentinel"));
    EXPECT_EQ(dialog->SpatFiltSigmaSpin->value(), 7.0);
    EXPECT_FALSE(dialog->intervalValueMedianRadio->isChecked());
    // The image path is a member of the dialog and not a control; being empty, it shows that this
    // fill did not read the filters. The store after the loop meets exactly this state.
    EXPECT_TRUE(dialog->lowPassPixmapPath.isEmpty());
    EXPECT_EQ(dialog->DATAIN_filesInFolderEdit->text(), QStringLiteral("/data/in"));
    EXPECT_EQ(dialog->DATAOUT_SelectedValueExportTextFileEdit->text(),
              QStringLiteral("/out/values.txt"));
    EXPECT_EQ(dialog->DATAOUT_SingleDatasetsOperationsFindEdit->text(), QStringLiteral("find"));
    // Still 2 on the second pass: the list is rebuilt by the fill and not added to, which would
    // give 4.
    EXPECT_EQ(dialog->DATAIN_openedDataSetsList->count(), 2);
  }
  // A store after such a fill keeps the stored response image: no configuration has set one.
  dialog->storeControls();
  // `lowPassPixmapPath` is empty at this point. A store that copied it regardless would wipe the
  // path in the study.
  EXPECT_EQ(def().CALCULATE_FilterLowPassPixmap, QStringLiteral("/images/lp.png"));
}

// The cluster level shows no value-export page; the source localization offers the value-export
// steps, whose pages show the study's values as the other statistics' do (its run takes them).
TEST_F(CalculateDialogState, ClusterLevelFillsNothingAndSourceLocalizationFillsItsSteps) {
  def().CALCULATE_DataInERPERF = true; // no data set: a fill would fall back
  def().CALCULATE_DataInERPERFSourceFolder = QStringLiteral("/data/in");
  def().CALCULATE_CalibrateSlope = 5;
  // Type 9 is the one that fills; 3 and 6 have to leave both sentinels alone. The two edits stand
  // for two kinds of page, data in and a calculation step.
  for (int type : {3, 6, 9}) {
    SCOPED_TRACE(testing::Message() << "type " << type);
    dialog->DATAIN_filesInFolderEdit->setText(QStringLiteral("sentinel"));
    dialog->calibrateSlopeEdit->setText(QStringLiteral("sentinel"));
    dialog->setCalculationType(type);
    dialog->fillControls();
    // Also expected for the types that fill nothing, so a way out of the fill that skips the work
    // must not leave the flag up.
    EXPECT_FALSE(dialog->fillingControls);
    const bool fills = type == 9;
    EXPECT_EQ(dialog->DATAIN_filesInFolderEdit->text(),
              fills ? QStringLiteral("/data/in") : QStringLiteral("sentinel"));
    EXPECT_EQ(dialog->calibrateSlopeEdit->text(),
              fills ? QStringLiteral("5") : QStringLiteral("sentinel"));
    if (!fills) {
      EXPECT_TRUE(def().CALCULATE_DataInERPERF);
    }
  }
}

// One edit per conversion, then the definition and the file are compared with what each should
// have become. Controls that are not edited matter as well: they show what a store makes of a
// value the fill displayed differently from how the study held it.
TEST_F(CalculateDialogState, StoreConvertsEachKindAndWritesTheFile) {
  dialog->setCalculationType(0);
  dialog->fillControls();
  // Path cleaning traced: "." is dropped, "b/.." cancels out and the double slash becomes one, so
  // "/a/./b/../c//d.txt" is stored as "/a/c/d.txt".
  dialog->DATAOUT_SelectedValueExportTextFileEdit->setText(QStringLiteral("/a/./b/../c//d.txt"));
  // Text that is no number is stored as 0, and not as the previous slope of 1.
  dialog->calibrateSlopeEdit->setText(QStringLiteral("no number"));
  dialog->calibrateInterceptEdit->setText(QStringLiteral("-2.5"));
  dialog->SpatFiltSigmaSpin->setValue(12.5);
  // The block size field is a flag: 5 becomes true here, and the 0 set at the end of the test
  // becomes false. The number itself is not kept in this field.
  dialog->calcAveragesByBlockBlocksizeSpin->setValue(5);
  dialog->calcAverageByFactorialDesignRadio->setChecked(true);
  dialog->calcAverageConditionsEdit->setText(QStringLiteral("x1 x2"));
  dialog->normalizeSubjectsRadio->setChecked(true);
  dialog->storeControls();

  const QVornaData::QVornaDef& d = def();
  EXPECT_FALSE(d.CALCULATE_ConfigureError);
  // "INVALID" showed as an empty path, so the unchanged edits store the empty text.
  EXPECT_EQ(d.CALCULATE_DataInERPERFSourceFolder, QString());
  EXPECT_EQ(d.CALCULATE_DataOutSingleFileOperationSaveRenamedFind, QString());
  EXPECT_EQ(d.CALCULATE_DataOutSelectedValuesTextFile, QStringLiteral("/a/c/d.txt"));
  // Coefficient edits show and keep the placeholder.
  EXPECT_EQ(d.CALCULATE_FilterLowPassNum, QStringLiteral("INVALID"));
  EXPECT_EQ(d.CALCULATE_CalibrateSlope, 0.0);
  EXPECT_EQ(d.CALCULATE_CalibrateIntercept, -2.5);
  EXPECT_EQ(d.CALCULATE_SpatFiltSigma, 12.5);
  EXPECT_TRUE(d.CALCULATE_AverageBlockSize);
  EXPECT_TRUE(d.CALCULATE_AverageByFactorialDesignStatus3);
  EXPECT_EQ(d.CALCULATE_AverageConditionsString, QStringLiteral("x1 x2"));
  EXPECT_TRUE(d.CALCULATE_NormalizeSubject);
  // The combo had no item with the stored text: its current text, the empty one.
  EXPECT_EQ(d.CALCULATE_DataOutSingleFileOperationSaveToDifferentFolderFormat, QString());
  // Read back from disk, one value per type (text, flag, number), to show that the store also
  // wrote the file and did not stop at the definition in memory.
  EXPECT_EQ(fileValue("CALCULATE_DataOutSelectedValuesTextFile").toString(),
            QStringLiteral("/a/c/d.txt"));
  EXPECT_EQ(fileValue("CALCULATE_AverageByFactorialDesignStatus3").toBool(), true);
  EXPECT_EQ(fileValue("CALCULATE_CalibrateIntercept").toDouble(), -2.5);

  dialog->calcAveragesByBlockBlocksizeSpin->setValue(0);
  dialog->storeControls();
  EXPECT_FALSE(def().CALCULATE_AverageBlockSize);
}

// The store works through the fields in order and asks its question when it reaches the sensor
// groups. Cancel stops it there: fields before that point are already in the definition, later
// ones keep their old values, and the file is not written. A caller must therefore look at
// `CALCULATE_ConfigureError`, as the definition in memory is then partly updated.
TEST_F(CalculateDialogState, CancelledSensorGroupQuestionKeepsTheFileAndSetsTheError) {
  dialog->setCalculationType(0);
  dialog->fillControls();
  const QByteArray before = stateFileBytes(definitionFile());
  QString cancelText;
  // Ticked while no sensor groups are set for display, which is the condition that brings up the
  // question.
  dialog->sensorgroupGroup->setChecked(true);
  dialog->calibrateSlopeEdit->setText(QStringLiteral("2.5")); // stored before the question
  dialog->intervalValueMedianRadio->setChecked(true);         // after it
  dialog->DATAOUT_SelectedValueExportTextFileEdit->setText(QStringLiteral("/x.txt"));
  {
    vornaTest::BoxAnswers cancel(QMessageBox::Cancel);
    dialog->storeControls();
    ASSERT_EQ(cancel.texts.size(), 1);
    cancelText = cancel.texts.first();
  }
  EXPECT_EQ(cancelText,
            QStringLiteral("Sensor groups are activated for calculation but sensor groups\nare not "
                           "set for display. Set now and continue?"));
  EXPECT_TRUE(def().CALCULATE_ConfigureError);
  EXPECT_TRUE(def().CALCULATE_CalcGroups);
  // The split after Cancel: slope 2.5 and the groups flag arrived, while the median choice is
  // still false and the text file still "INVALID", although the controls show the new values.
  EXPECT_EQ(def().CALCULATE_CalibrateSlope, 2.5);
  EXPECT_FALSE(def().CALCULATE_IntervalsValueMedian);
  EXPECT_EQ(def().CALCULATE_DataOutSelectedValuesTextFile, QStringLiteral("INVALID"));
  EXPECT_EQ(stateFileBytes(definitionFile()), before);

  // Answered OK, the store goes on and writes the file.
  {
    // No refill in between, so the controls still hold the edits and this second store can
    // complete what the first one broke off.
    vornaTest::BoxAnswers ok(QMessageBox::Ok);
    dialog->storeControls();
    // Not held to one box, unlike the cancelled case: going on may bring further messages, and
    // only the first has to be the question.
    ASSERT_FALSE(ok.texts.isEmpty());
    EXPECT_EQ(ok.texts.first(), cancelText);
  }
  // A completed store also takes the error flag of the earlier attempt down again.
  EXPECT_FALSE(def().CALCULATE_ConfigureError);
  EXPECT_TRUE(def().CALCULATE_IntervalsValueMedian);
  EXPECT_EQ(fileValue("CALCULATE_DataOutSelectedValuesTextFile").toString(),
            QStringLiteral("/x.txt"));
}

// A summary label carries its exact value in properties beside the rounded text. The store prefers
// the property and parses the text when there is none; both ways are tested here in a single
// store, on different labels.
TEST_F(CalculateDialogState, SummaryLabelsStoreTheirPropertiesElseTheirText) {
  def().CALCULATE_FilterStopBandF1Pass = 49.25;
  // One third cannot survive a trip through the text: the label shows 0.333333, and reading that
  // back would not equal 1.0 / 3.0. Equality after the store proves that the property was used.
  def().CALCULATE_FilterPassBandF2Stop = 1.0 / 3.0;
  dialog->setCalculationType(0);
  dialog->fillControls();
  EXPECT_EQ(dialog->CALCULATE_PassBandFStop->text(), QStringLiteral("FStop: 0.05/0.333333"));

  // Texts without properties, as a label shows them before any fill.
  const auto textOnly = [](QLabel* label, const char* text) {
    // Setting an invalid variant removes a dynamic property, so the store finds none of the three
    // and has to read the text.
    for (const char* property : {"rawValue", "rawPair", "rawKey"})
      label->setProperty(property, QVariant());
    label->setText(QLatin1String(text));
  };
  textOnly(dialog->CALCULATE_HighPassFPass, "FPass: 0.75");
  textOnly(dialog->CALCULATE_HighPassOrder, "Order: 7");
  textOnly(dialog->CALCULATE_HighPassAutoOrder, "AutoOrder: no");
  textOnly(dialog->CALCULATE_HighPassType, "Type: elliptic (IIR)");
  textOnly(dialog->CALCULATE_PassBandFPass, "FPass: 49/51");
  // A label the filter configuration wrote: a display text with the key kept aside.
  QVornaDialogs::setParamLabelEnum(dialog->CALCULATE_LowPassType, "Type",
                                   QStringLiteral("chebyshev1"), QStringLiteral("Chebyshev I"));
  // Traced for the text route: the part after the prefix is taken, so "FPass: 0.75" gives 0.75,
  // "AutoOrder: no" gives false, and "FPass: 49/51" is split at the slash into 49 for the first
  // field and 51 for the second.
  dialog->storeControls();

  const QVornaData::QVornaDef& d = def();
  EXPECT_EQ(d.CALCULATE_FilterStopBandF1Pass, 49.25);
  EXPECT_EQ(d.CALCULATE_FilterStopBandF2Pass, 51.0);
  // The property keeps the exact value the label shows rounded.
  EXPECT_EQ(d.CALCULATE_FilterPassBandF2Stop, 1.0 / 3.0);
  EXPECT_EQ(d.CALCULATE_FilterHighPassFPass, 0.75);
  EXPECT_EQ(d.CALCULATE_FilterHighPassOrder, 7);
  EXPECT_FALSE(d.CALCULATE_FilterHighPassAutoOrderStatus);
  // Without a key property the whole remaining text is stored, the "(IIR)" included. Compare the
  // low pass type below, where the stored value is the key "chebyshev1" and not the displayed
  // "Chebyshev I".
  EXPECT_EQ(d.CALCULATE_FilterHighPassType, QStringLiteral("elliptic (IIR)"));
  EXPECT_EQ(d.CALCULATE_FilterPassBandF1Pass, 49.0);
  EXPECT_EQ(d.CALCULATE_FilterPassBandF2Pass, 51.0);
  EXPECT_EQ(d.CALCULATE_FilterLowPassType, QStringLiteral("chebyshev1"));
  EXPECT_TRUE(d.CALCULATE_FilterLowPassAutoOrderStatus);
  EXPECT_EQ(d.CALCULATE_FilterLowPassOrder, 13);
}

TEST_F(CalculateDialogState, LocaleFormattedLabelsStoreTheirValues) {
  // A default-constructed locale holds the default of this moment. It is put back right after the
  // store, ahead of the checks, because the default applies to the whole process and would
  // otherwise reach other tests.
  const QLocale previous;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  dialog->setCalculationType(0);
  dialog->fillControls();
  QVornaDialogs::setParamLabelNumber(dialog->CALCULATE_LowPassFPass, "FPass", 1500, 6);
  QVornaDialogs::setParamLabelNumber(dialog->CALCULATE_LowPassFStop, "FStop", 1.5, 6);
  QVornaDialogs::setParamLabelNumberPair(dialog->CALCULATE_StopBandFPass, "FPass", 49.5, 1500, 6);
  // The texts are kept now because the checks run only after the locale is restored. The store, in
  // contrast, has to run while the German locale is active, since that is the case under test.
  const QString shown = dialog->CALCULATE_LowPassFPass->text();
  const QString shownStop = dialog->CALCULATE_LowPassFStop->text();
  dialog->storeControls();
  QLocale::setDefault(previous);
  // As the number boxes show numbers: no group separator, which beside a decimal comma would
  // read as a point.
  EXPECT_EQ(shown, QStringLiteral("FPass: 1500"));
  EXPECT_EQ(shownStop, QStringLiteral("FStop: 1,5"));
  // What could go wrong here: German groups thousands with a point, so 1500 written as "1.500" and
  // read with a decimal point would come back as 1.5, the very value of the neighbouring label.
  EXPECT_EQ(def().CALCULATE_FilterLowPassFPass, 1500.0);
  EXPECT_EQ(def().CALCULATE_FilterLowPassFStop, 1.5);
  EXPECT_EQ(def().CALCULATE_FilterStopBandF1Pass, 49.5);
  EXPECT_EQ(def().CALCULATE_FilterStopBandF2Pass, 1500.0);
}

// The fill copies each image path from the study into a member of the dialog and the store writes
// the member back, so the path has to make the round trip even though no filter was configured in
// between.
TEST_F(CalculateDialogState, ResponseImagePathsSurviveAStoreBeforeAnyConfiguration) {
  def().CALCULATE_FilterHighPassPixmap = QStringLiteral("/images/hp.png");
  dialog->setCalculationType(0);
  dialog->fillControls();
  EXPECT_EQ(dialog->highPassPixmapPath, QStringLiteral("/images/hp.png"));
  // A path without an image keeps the placeholder word, unlike the path edits, which turn it into
  // an empty text.
  EXPECT_EQ(dialog->lowPassPixmapPath, QStringLiteral("INVALID"));
  dialog->storeControls();
  EXPECT_EQ(def().CALCULATE_FilterHighPassPixmap, QStringLiteral("/images/hp.png"));
  // A configuration's image is what the next store writes.
  dialog->stopBandPixmapPath = QStringLiteral("/images/sb.png");
  dialog->storeControls();
  EXPECT_EQ(def().CALCULATE_FilterStopBandPixmap, QStringLiteral("/images/sb.png"));
  EXPECT_EQ(fileValue("CALCULATE_FilterHighPassPixmap").toString(),
            QStringLiteral("/images/hp.png"));
}

TEST_F(CalculateDialogState, WorkspaceDesignKeysAreLaidOverTheStudyDefinitionsDesign) {
  QTemporaryDir folder;
  const QString studyFile = folder.filePath(QStringLiteral("qvornadef.ini"));
  const QString workspaceFile = folder.filePath(QStringLiteral("work.vws"));
  const QString mergedFile = folder.filePath(QStringLiteral("merged.ini"));
  {
    // The inner block ends the life of both settings objects, which writes them to disk; the merge
    // opens the files by name and would otherwise find them incomplete.
    QSettings s(studyFile, QSettings::IniFormat);
    s.setValue(QStringLiteral("CALCULATE/CALCULATE_CalcAvg"), true);
    s.setValue(QStringLiteral("FactorialDesign/NSubjects"), 3);
    s.setValue(QStringLiteral("FactorialDesign/NIntervals"), 2);
    s.setValue(QStringLiteral("FactorialDesign/IntervalsStatus"), true);
    s.setValue(QStringLiteral("FactorialDesign/StatisticsBackend"), QStringLiteral("VORNA"));
    QSettings w(workspaceFile, QSettings::IniFormat);
    w.setValue(QStringLiteral("FactorialDesign/RecentDesigns"), QStringList{"/r1.vfd", "/r2.vfd"});
    w.setValue(QStringLiteral("FactorialDesign/NSubjects"), 9);
    // The workspace uses another name for the number of intervals. The merge has to carry it over
    // as `NIntervals`, replacing the study's 2 with 4, and must not leave the workspace's own name
    // in the result.
    w.setValue(QStringLiteral("FactorialDesign/NANOVAIntervals"), 4);
    w.setValue(QStringLiteral("FactorialDesign/IntervalLabels"), QStringList{"early", "late"});
  }
  ASSERT_TRUE(QVornaCalculateDialog::mergeDesignGroups(studyFile, workspaceFile, mergedFile));
  FactorialDesign design;
  ASSERT_TRUE(design.readDesignFile(mergedFile));
  // The outcome per key: present in both files, the workspace wins (9 over 3); present in the
  // study alone, it stays (`IntervalsStatus`, `StatisticsBackend`); present in the workspace
  // alone, it is added (`IntervalLabels`).
  EXPECT_EQ(design.NSubjects, 9);
  EXPECT_EQ(design.NIntervals, 4);
  EXPECT_TRUE(design.IntervalsStatus);
  EXPECT_EQ(design.StatisticsBackend, QStringLiteral("VORNA"));
  EXPECT_EQ(design.IntervalLabels, (QStringList{"early", "late"}));
  const QSettings merged(mergedFile, QSettings::IniFormat);
  // The list of recent designs sits in the same group but is no part of a design, and groups other
  // than the design's are not copied, so the merged file holds the design and not the study's
  // calculate settings.
  EXPECT_FALSE(merged.contains(QStringLiteral("FactorialDesign/RecentDesigns")));
  EXPECT_FALSE(merged.contains(QStringLiteral("FactorialDesign/NANOVAIntervals")));
  EXPECT_FALSE(merged.contains(QStringLiteral("CALCULATE/CALCULATE_CalcAvg")));

  // The ANOVA fill reads through it: the design record names the study definition's file.
  window->currentWorkspaceFile = workspaceFile;
  dialog->setCalculationType(1);
  dialog->fillControls();
  EXPECT_EQ(dialog->factorialDesign.DesignFile, definitionFile());
}

// A workspace read makes its design the study's, also over a design a run used later: the next
// ANOVA opening shows it and the study file keeps it, so that a run takes what the opening shows.
// A workspace without design keys leaves the study's design as it was.
TEST_F(CalculateDialogState, AWorkspacesDesignBecomesTheStudysDesign) {
  def().filePath = definitionFile();
  // Three designs compete, told apart by their number of subjects: 5 in the study file, 3 in the
  // design of a later run, 7 in the workspace.
  FactorialDesign stored;
  stored.NSubjects = 5;
  stored.StatisticsBackend = QStringLiteral("VORNA");
  ASSERT_TRUE(stored.writeDesignFile(definitionFile()));
  FactorialDesign ran = stored;
  ran.NSubjects = 3;
  ran.AllSensorsAndTimePointsStatus = true;
  const QString runDesign = QDir(study->path()).filePath(QStringLiteral("RDesign.txt"));
  ASSERT_TRUE(ran.writeDesignFile(runDesign));
  {
    QFile file(definitionFile());
    // Dated a minute back so that the run's design is clearly the newer file. An opening picks the
    // newer of the two, so it would show 3 if reading the workspace did not make its design the
    // study's. The file has to be open for its time to be set.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                 QFileDevice::FileModificationTime));
  }
  const QString withDesign = QDir(study->path()).filePath(QStringLiteral("design.vws"));
  const QString withoutDesign = QDir(study->path()).filePath(QStringLiteral("plain.vws"));
  // Both workspaces get the recent list, one of them also design keys. The plain one thus shows
  // that an entry in the design group is not by itself taken as a design.
  for (const QString& path : {withDesign, withoutDesign}) {
    QSettings w(path, QSettings::IniFormat);
    w.setValue(QStringLiteral("AnalysisType"), int(QVorna::VIEWAVERAGE));
    w.setValue(QStringLiteral("DataFormat"), int(QVorna::DRIMS));
    w.setValue(QStringLiteral("FactorialDesign/RecentDesigns"), QStringList{"/r1.vfd"});
    if (path == withDesign) {
      w.setValue(QStringLiteral("FactorialDesign/NSubjects"), 7);
      // Opposite to the run's choice, so the sensor and time point buttons also tell which design
      // was shown.
      w.setValue(QStringLiteral("FactorialDesign/AllSensorsAndTimePointsStatus"), false);
      w.setValue(QStringLiteral("FactorialDesign/SelectedSensorsAndTimePointsStatus"), true);
      w.setValue(QStringLiteral("FactorialDesign/PermuteOnlyConditionsStatus"), true);
    }
  }
  // A data set is added before each opening, as the entry works on loaded data.
  const auto opened = [&] {
    window->doc->dataSets.append(stateDataSet(QStringLiteral("s01c1.at")));
    window->OnANOVAWithPermutations();
    EXPECT_TRUE(dialog->isVisible());
  };
  // Reads the study file anew on each call, so the checks cover what was written and not just what
  // the dialog shows.
  const auto studyDesign = [&] {
    FactorialDesign d;
    EXPECT_TRUE(d.readDesignFile(definitionFile()));
    return d;
  };

  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, withDesign));
  opened();
  EXPECT_EQ(dialog->NSubjectsSpin->value(), 7);
  EXPECT_TRUE(dialog->SelectedSensorsAndTimePointsRadio->isChecked());
  EXPECT_TRUE(dialog->permuteOnlyConditionsCheck->isChecked());
  EXPECT_EQ(studyDesign().NSubjects, 7);
  EXPECT_TRUE(studyDesign().SelectedSensorsAndTimePointsStatus);
  EXPECT_TRUE(studyDesign().PermuteOnlyConditionsStatus);
  dialog->hide();

  // Taken after the first workspace was adopted: the second read must leave these bytes alone, and
  // the opening after it still shows 7.
  const QByteArray before = stateFileBytes(definitionFile());
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, withoutDesign));
  EXPECT_EQ(stateFileBytes(definitionFile()), before);
  opened();
  EXPECT_EQ(dialog->NSubjectsSpin->value(), 7);
}

TEST_F(CalculateDialogState, ExecForAnovaPresetsEvokedDataAndStoresWhateverEndsIt) {
  window->doc->dataSets.append(stateDataSet(QStringLiteral("first.avr")));
  dialog->setCalculationType(1);
  dialog->updateTabs();
  // Each variable starts with the opposite of what is expected, so the checks also fail if the
  // answerer never ran.
  bool evoked = false, database = true, toDesign = false, defaultLocation = false;
  // `exec()` blocks, so whatever needs the open dialog happens in here: the preset is read first,
  // then the second tab is brought forward, whose text has to be remembered and whose Cancel
  // button ends the dialog.
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaCalculateDialog"), [&](QWidget&) {
    evoked = dialog->erperfDataGroup->isChecked();
    database = dialog->databaseDataGroup->isChecked();
    toDesign = dialog->DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->isChecked();
    defaultLocation =
        dialog->DATAOUT_SelectedValueExportSaveToFactorialDesignDefaultLocationRadio->isChecked();
    dialog->calculateTabWidget->setCurrentIndex(1);
    QTest::mouseClick(dialog->cancelAnovaButton, Qt::LeftButton);
  });
  EXPECT_EQ(dialog->exec(), int(QDialog::Rejected));
  EXPECT_EQ(answer.answered, 1);
  EXPECT_TRUE(dialog->shownModal);
  EXPECT_TRUE(evoked);
  EXPECT_FALSE(database);
  EXPECT_TRUE(toDesign);
  EXPECT_TRUE(defaultLocation);
  // Stored although it was cancelled, with the geometry and the tab's text: what the user set,
  // which is nothing here. The entry's preset is its run's, not the user's choice.
  EXPECT_FALSE(def().CALCULATE_DataInERPERF);
  EXPECT_FALSE(def().CALCULATE_DataOutSelectedValuesSaveToFactorialDesign);
  EXPECT_FALSE(fileValue("CALCULATE_DataInERPERF").toBool());
  EXPECT_TRUE(fileValue("CALCULATE_DataInDatabaseDataInDataBase").toBool());
  const QSettings store = QVornaDialogs::dialogMemoryStore();
  EXPECT_EQ(store.value(QStringLiteral("ActiveTab")).toString(),
            dialog->calculateTabWidget->tabText(1));
  EXPECT_FALSE(store.value(QStringLiteral("CalculateDialogGeometry")).toByteArray().isEmpty());
}

// The two ways to leave a dialog that does not block: the form's Cancel drops the edit (slope back
// to 1 in the study, same file bytes, no remembered tab), while closing the window stores it. This
// differs from the blocking case above, where Cancel stores as well.
TEST_F(CalculateDialogState, ModelessFormButtonsHideWithoutStoringAndClosingStores) {
  dialog->setCalculationType(1);
  dialog->updateTabs();
  const QByteArray before = stateFileBytes(definitionFile());
  dialog->showModeless();
  EXPECT_FALSE(dialog->shownModal);
  ASSERT_TRUE(dialog->isVisible());
  dialog->calibrateSlopeEdit->setText(QStringLiteral("2.5"));
  QTest::mouseClick(dialog->cancelAnovaButton, Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_EQ(def().CALCULATE_CalibrateSlope, 1.0);
  EXPECT_EQ(stateFileBytes(definitionFile()), before);
  EXPECT_FALSE(QVornaDialogs::dialogMemoryStore().contains(QStringLiteral("ActiveTab")));

  // Closing the window itself stores, remembers, and is accepted. The slope is a setting of the
  // calibrate step, ticked to be set.
  dialog->showModeless();
  dialog->calibrateGroup->setChecked(true);
  dialog->calibrateSlopeEdit->setText(QStringLiteral("2.5"));
  EXPECT_TRUE(dialog->close());
  EXPECT_EQ(def().CALCULATE_CalibrateSlope, 2.5);
  EXPECT_EQ(fileValue("CALCULATE_CalibrateSlope").toDouble(), 2.5);
  EXPECT_EQ(QVornaDialogs::dialogMemoryStore().value(QStringLiteral("ActiveTab")).toString(),
            dialog->calculateTabWidget->tabText(dialog->calculateTabWidget->currentIndex()));
}

// However the dialog opens, the page's "calculate baseline" tick is the study's (the one the store
// writes and the run takes), whatever the navigator's box for the view shows; its window is the
// study's, or the navigator's for a study without one.
TEST_F(CalculateDialogState, BaselinePageShowsTheStudysTickAndItsWindowOrTheNavigators) {
  QVornaDockWidgets::QVornaNavigator* nav = window->navigator;
  ASSERT_NE(nav, nullptr);
  dialog->setCalculationType(1);
  dialog->updateTabs();
  // The navigator's window, 3 to 17, shares no number with the study's 5 to 9, so each box tells
  // which source it was filled from.
  nav->MinBaseline = 3;
  nav->MaxBaseline = 17;
  const struct {
    bool study, navigator;
    int first, last; // the study's window; 0, 0: none
  } cases[] = {{true, false, 0, 0}, {false, true, 0, 0}, {true, true, 5, 9}, {false, false, 5, 9}};
  // Traced for the first case: the study ticks the step but has no window, so the tick is on and
  // the boxes show 3 and 17. In the third case the study holds 5 and 9, and those are shown. In
  // two of the four cases the navigator's box disagrees with the study's tick, which would expose
  // a fill from the wrong one.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.study) + std::to_string(c.navigator) + std::to_string(c.first));
    def().CALCULATE_CalcBaseline = c.study;
    def().CALCULATE_BaselineStartPoint = c.first;
    def().CALCULATE_BaselineEndPoint = c.last;
    nav->calcBaselineCheck->setChecked(c.navigator);
    dialog->showModeless();
    EXPECT_EQ(dialog->baselineGroup->isChecked(), c.study);
    // A point of 0 means that the study has none.
    EXPECT_EQ(dialog->baselineStartSpin->value(), c.first ? c.first : 3);
    EXPECT_EQ(dialog->baselineEndSpin->value(), c.last ? c.last : 17);
    // The navigator's box switched on screen leaves the page as it is.
    nav->calcBaselineCheck->setChecked(!c.navigator);
    EXPECT_EQ(dialog->baselineGroup->isChecked(), c.study);
    // Asked of the settings a run would take, not just of the page: switching the navigator's box
    // must not reach the calculation either.
    EXPECT_EQ(dialog->shownSettings()->CALCULATE_CalcBaseline, c.study);
    dialog->hide();
  }
}

// The cluster level tab is hidden first, leaving three tabs, so its text is a stored value that no
// tab shows.
TEST_F(CalculateDialogState, ActiveTabIsRestoredByTextOnlyWhenATabShowsIt) {
  dialog->setCalculationType(0);
  dialog->setClusterLevelTabVisible(false);
  dialog->updateTabs();
  ASSERT_EQ(dialog->calculateTabWidget->count(), 3);
  struct Case {
    const char* stored;
    int expected;
  };
  // Each pass starts on tab 1. A text without a tab leaves it there, "Permutation test" moves to
  // 2, and "2" also stays at 1: the stored value is compared as text and never used as an index.
  for (const Case& c : {Case{"Cluster level", 1}, Case{"Permutation test", 2}, Case{"2", 1}}) {
    SCOPED_TRACE(c.stored);
    QVornaDialogs::dialogMemoryStore().setValue(QStringLiteral("ActiveTab"),
                                                QLatin1String(c.stored));
    dialog->calculateTabWidget->setCurrentIndex(1);
    dialog->showModeless();
    EXPECT_EQ(dialog->calculateTabWidget->currentIndex(), c.expected);
    dialog->hide();
  }
}

// The flag is cleared and its radio button switched on after the dialog was shown, because showing
// fills the controls from the study. The flag is then true exactly if `OnOK` stored. Type 6
// neither stores nor closes; 4 and 5 store but stay on screen.
TEST_F(CalculateDialogState, OkStoresAndClosesExceptForAverageAndDifference) {
  struct Case {
    int type;
    bool stores;
    bool closes;
  };
  for (const Case& c :
       {Case{0, true, true}, Case{4, true, false}, Case{5, true, false}, Case{6, false, false}}) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    dialog->setCalculationType(c.type);
    dialog->showModeless();
    // A choice of the data-in page, which every type shows.
    def().CALCULATE_DataInDatabaseSessionsInDatabase = false;
    dialog->filesInDataBaseRadio->setChecked(true);
    dialog->OnOK();
    EXPECT_EQ(def().CALCULATE_DataInDatabaseSessionsInDatabase, c.stores);
    EXPECT_EQ(!dialog->isVisible(), c.closes);
    dialog->hide();
  }
}

// A statistics entry shows the dialog without blocking and runs from its own button: the run
// reads the study definition, which must hold the data source the dialog shows, and the next
// opening shows it again.
TEST_F(CalculateDialogState, ARunFromTheDialogOnScreenReadsTheSourceItShows) {
  // The definition needs the path of its own file, as the checks below read that file back.
  def().filePath = definitionFile();
  window->doc->dataSets.append(stateDataSet(QStringLiteral("s01c1.at")));
  // Both entries go the same way. The defaults are set again at the start of each pass, since the
  // first pass leaves the study with evoked data, and the second would otherwise prove nothing.
  for (auto entry : {&QVornaMainWindow::QVornaMain::OnANOVAWithPermutations,
                     &QVornaMainWindow::QVornaMain::OnANOVA}) {
    // The study's defaults: database data, values to a text file.
    def().CALCULATE_DataInDatabaseDataInDataBase = true;
    def().CALCULATE_DataInERPERF = false;
    def().CALCULATE_DataOutSelectedValuesSaveToText = true;
    def().CALCULATE_DataOutSelectedValuesSaveToFactorialDesign = false;
    (window.get()->*entry)();
    ASSERT_TRUE(dialog->isVisible());
    SCOPED_TRACE(dialog->windowTitle().toStdString());
    // `click()` rather than `setChecked()`, so that the slots a user's click triggers run as well.
    dialog->erperfDataGroup->click();
    dialog->DATAIN_datasetsInBatchRadio->click();
    // The ANOVA's cells come from the design files, as the dialog shows.
    EXPECT_TRUE(dialog->DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->isChecked());
    {
      // No file in the batch: the design check refuses the run, after the hand-over.
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      // The batch is empty, so the run ends at the design check with a message and no calculation
      // starts. The settings are handed over before that check, which is why they can be examined
      // although the run was refused.
      dialog->runAnovaButton->click();
      EXPECT_EQ(boxes.texts,
                QStringList{QStringLiteral("Error in factorial design:\nno data files in batch!")});
    }
    EXPECT_TRUE(def().CALCULATE_DataInERPERF);
    EXPECT_FALSE(def().CALCULATE_DataInDatabaseDataInDataBase);
    EXPECT_TRUE(def().CALCULATE_DataInERPERFDatasetsInBatch);
    // The design-file output is the ANOVA's own (the run takes it from the dialog); the study
    // keeps the user's text-file choice.
    EXPECT_TRUE(dialog->shownSettings()->CALCULATE_DataOutSelectedValuesSaveToFactorialDesign);
    EXPECT_FALSE(def().CALCULATE_DataOutSelectedValuesSaveToFactorialDesign);
    EXPECT_TRUE(def().CALCULATE_DataOutSelectedValuesSaveToText);
    EXPECT_EQ(fileValue("CALCULATE_DataInERPERF").toBool(), true);
    // Hiding stores nothing, so what the second opening shows comes from the hand-over at the run.
    dialog->hide();
    (window.get()->*entry)();
    EXPECT_TRUE(dialog->erperfDataGroup->isChecked());
    EXPECT_FALSE(dialog->databaseDataGroup->isChecked());
    dialog->hide();
  }
}

// After a statistics run (the design went to RDesign.txt, the dialog hid without a store) the
// next opening and "Change design" show that design; a design stored later wins over it.
TEST_F(CalculateDialogState, ReopeningAndChangeDesignShowTheNewestDesign) {
  // Two design files, told apart by 3 and 5 subjects, are given different ages. Both ways to the
  // dialog, the menu entry and the statistics window's "Change design", have to show the newer
  // one.
  def().filePath = definitionFile();
  window->doc->dataSets.append(stateDataSet(QStringLiteral("s01c1.at")));
  const QString runDesign = QDir(study->path()).filePath(QStringLiteral("RDesign.txt"));
  FactorialDesign ran;
  ran.NSubjects = 3;
  ran.AllSensorsAndTimePointsStatus = true;
  ran.FirstCustomWithinStatus = true;
  ran.FirstCustomWithinName = QStringLiteral("condition");
  ran.FirstCustomWithinNCells = 2;
  ran.FirstCustomWithinCellLabels = {QStringLiteral("c1"), QStringLiteral("c2")};
  FactorialDesign stored;
  stored.NSubjects = 5;
  ASSERT_TRUE(ran.writeDesignFile(runDesign));
  ASSERT_TRUE(stored.writeDesignFile(definitionFile()));
  // Files written one after the other carry almost the same time, so the ages are set explicitly.
  // A failed `ASSERT` in here leaves just this lambda, and the test goes on.
  const auto age = [](const QString& path, int seconds) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds),
                                 QFileDevice::FileModificationTime));
  };
  struct Case {
    const char* what;
    int runAge, storedAge; // seconds in the past
    int subjects;
  };
  // Traced: with the run's design 10 seconds old and the stored one 60, the run's 3 subjects show;
  // with the ages swapped, the stored 5.
  for (const Case& c : {Case{"run newer", 10, 60, 3}, Case{"stored newer", 60, 10, 5}}) {
    SCOPED_TRACE(c.what);
    age(runDesign, c.runAge);
    age(definitionFile(), c.storedAge);
    window->OnANOVA();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->NSubjectsSpin->value(), c.subjects);
    // The run's design alone has a custom within-subject factor, so a mix of both designs would
    // show up here even with the right number of subjects.
    EXPECT_EQ(dialog->FirstCustomWithinCheck->isChecked(), c.subjects == 3);
    dialog->hide();
    ASSERT_TRUE(window->statsDialog);
    window->statsDialog->show();
    window->statsDialog->OnChangeDesign();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->NSubjectsSpin->value(), c.subjects);
    if (c.subjects == 3) {
      // The two cell labels appear in one line edit, separated by a space.
      EXPECT_EQ(dialog->FirstCustomWithinLabelsEdit->text(), QStringLiteral("c1 c2"));
      EXPECT_TRUE(dialog->AllSensorsAndTimePointRadio->isChecked());
    }
    dialog->hide();
  }
}

} // namespace
