// The calculate dialog form's step pages from the spatial filter to data out, as setupUi leaves
// them: each control with the class, text and start state the dialog reaches it by, the ranges of
// the number fields, the buttons that exclude each other (and those that do not), the enable
// links of the interval, difference, average and data-out choices, the fonts the pages set and
// the keyboard order through the first pages.
#include "clippedtexts.h"
#include "dialogs/calculate/qvornacalculatedialogform.h"
#include "mainwindow/vornaresources.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QTest>

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The fixture builds a fresh dialog for each test, since gtest makes a new fixture object per
// test, so buttons a test toggles never leak into the next one. The widgets belong to dialog
// through Qt's parent links, while ui only holds raw pointers to them. Those pointers are
// therefore valid only between setUp and the end of the fixture, and they must not be deleted by a
// test.
struct CalculatePagesBForm : ::testing::Test {
  std::unique_ptr<QDialog> dialog;
  Ui::QVornaCalculateDialog ui;

  // The order matters. Qt needs the application object before the first widget is created, and the
  // resources have to be in place before the form is set up, because a pixmap loaded from an
  // unregistered resource comes out null and the picture check of the page test would then fail.
  void SetUp() override {
    vornaTest::application();
    initVornaResources();
    dialog = std::make_unique<QDialog>();
    QVornaForms::setUp(ui, dialog.get());
  }

  // Finds a control by object name anywhere below the dialog, not just among its direct children.
  // The result is null when the name does not occur or when the widget is not a T, so callers
  // check it before use. With the default T any widget matches, whatever its class.
  template <class T = QWidget> T* child(const char* name) const {
    return dialog->findChild<T*>(QLatin1String(name));
  }
  // Null also for a widget that exists but is no button. A checkable QGroupBox falls under this,
  // because it does not derive from QAbstractButton; group boxes are reached through child or ui
  // instead.
  QAbstractButton* button(const char* name) const { return child<QAbstractButton>(name); }
};

// Whether the widget itself is enabled (a disabled parent aside).
bool pagesBOwnEnabled(const QWidget* widget) {
  // Qt sets this attribute when a widget is itself disabled with setEnabled(false), and not when
  // it is merely greyed by a disabled parent. An unchecked group box clears it again on the
  // children it disables. The start states and the enable links can thus be tested while the
  // step's box is off, where isEnabled() would be false for every control inside.
  return !widget->testAttribute(Qt::WA_ForceDisabled);
}

// Ties each page to a fixed place in the stack. The index is checked through the page's object
// name, so inserting or moving a page shows up here first; the tests below that walk indexes 8 to
// 18 depend on this same order.
TEST_F(CalculatePagesBForm, PagesSitAtTheirStackIndexesUnderTheirTitles) {
  // One stack page: its place, its object name, the heading with its font size, and the main
  // widget below the heading. groupTitle is null where that main widget is no group box, which is
  // the case for the data-out page with its stacked widget.
  struct PageRow {
    int index;
    const char* page;
    const char* title;
    int titlePoints;
    const char* group;
    const char* groupTitle;
  };
  // The ampersands are part of the expected titles, because title() returns the text with its
  // shortcut marker. The heading "data out: " ends in a space that has to match as well.
  const std::vector<PageRow> table = {
      {8, "PageSpatFilt", "spatial filter (ERP/ERF only):", 12, "SpatFiltGroup",
       "&activate spatial filter"},
      {9, "PageGradient", "differentiate", 12, "gradientGroup", "d&ifferentiate"},
      {10, "PageSensorGroup", "sensor groups (ERP/ERF/wavelet only):", 12, "sensorgroupGroup",
       "ca&lc group values"},
      {11, "PageIntervals", "intervals:", 12, "intervalGroup",
       "calc &interval values (otherwise all samples are exported!)"},
      {12, "PageFrequencies", "frequencies (wavelet only):", 12, "frequenciesGroup",
       "calc frequency values (otherwise all frequencies are &exported!)"},
      {13, "PageDifferences", "differences (ERP/ERF/wavelet only):", 13, "differencesGroup",
       "calc differences"},
      {14, "PageAverages", "Average:", 13, "averagesGroup", "calculate averages"},
      {15, "PageSourceLocalization", "source localization:", 13, "sourcelocGroup",
       "calculate source localization"},
      {16, "PageTTest", "t-test:", 13, "ttestGroup", "calculate t-test"},
      {17, "PageRereference", "rereference (ERP only):", 13, "rereferenceGroup", "rereference"},
      {18, "PageDataOut", "data out: ", 12, "dataoutStackedWidget", nullptr},
  };
  // Twenty pages in all, of which the table covers eleven. The count is asserted first, since a
  // different number of pages would shift the indexes and make the row checks below misleading.
  QStackedWidget* stack = ui.calculatorStackWidget;
  ASSERT_EQ(stack->count(), 20);
  for (const PageRow& row : table) {
    SCOPED_TRACE(row.page);
    QWidget* page = stack->widget(row.index);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QLatin1String(row.page));
    // The title is the page's one label with its text; the picture beside it has none, and its
    // image is among the resources.
    QLabel* title = nullptr;
    int pictures = 0;
    // Only direct children are looked at, so labels inside the step's group box can neither pass
    // for the title nor be counted as pictures. A picture is recognised by four signs together: no
    // text, a maximum of 32 by 32, scaled contents and a pixmap that really loaded.
    for (QLabel* label : page->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
      if (label->text() == QLatin1String(row.title))
        title = label;
      else if (label->text().isEmpty() && label->maximumSize() == QSize(32, 32) &&
               label->hasScaledContents() && !label->pixmap().isNull())
        ++pictures;
    }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font().family(), QStringLiteral("Lucida Grande"));
    EXPECT_EQ(title->font().pointSize(), row.titlePoints);
    EXPECT_EQ(pictures, 1);
    // The main widget is searched in the whole dialog, so its parent is compared afterwards to
    // prove that it sits directly on this page and not on another one or deeper in a layout box.
    QWidget* main = child(row.group);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->parentWidget(), page);
    // The data-out row skips this block, because its stacked widget makes the cast null. For the
    // group boxes isChecked() also tells whether the step is on: index 8 expects false, index 17
    // expects true.
    if (auto* box = qobject_cast<QGroupBox*>(main); box && row.groupTitle) {
      EXPECT_EQ(box->title(), QLatin1String(row.groupTitle));
      EXPECT_TRUE(box->isCheckable());
      // Every step starts off but the re-reference step, whose box keeps the checked state a
      // checkable box starts with.
      EXPECT_EQ(box->isChecked(), row.index == 17);
    }
    // A rule under the header.
    int rules = 0;
    // QLabel and QStackedWidget derive from QFrame too, so the loop visits them along with the
    // lines. Only a plain horizontal line adds one to the sum; the comparison yields 0 or 1 for
    // each frame.
    for (QFrame* frame : page->findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
      rules += frame->frameShape() == QFrame::HLine && frame->frameShadow() == QFrame::Plain;
    EXPECT_EQ(rules, 1);
  }
  EXPECT_EQ(ui.dataOutLabel->minimumWidth(), 300);
}

// Reaches each control by name as a plain QWidget first, so that a wrong class is reported as a
// class mismatch rather than as a missing widget. Class, uniqueness of the name and text are then
// compared in that order.
TEST_F(CalculatePagesBForm, ControlsCarryTheirClassesAndTexts) {
  // The class name is the exact class and not a base class. Null and an empty text differ: null
  // skips the comparison, as for spin boxes and combo boxes, while an empty string demands an
  // empty line edit or an untitled group box.
  struct ControlRow {
    const char* name;
    const char* className;
    const char* text; // the text, or the title of a group box; null where it has none
  };
  // Texts are compared character for character, with shortcut markers and padding. "average " of
  // the sensor groups keeps its trailing space and the minimum distance label its four leading
  // ones, so trimming a caption in the form breaks its row.
  const std::vector<ControlRow> table = {
      // spatial filter, derivative, sensor groups
      {"SpatFiltLabel", "QLabel", "Spherical FWHM [\u00b0]:"},
      {"SpatFiltSigmaSpin", "QDoubleSpinBox", nullptr},
      {"minimumSensorDistanceLabel", "QLabel", "    minimum sensor distance:"},
      {"gradientFirstDerivativeRadio", "QRadioButton", "&first derivative"},
      {"gradientSecondDerivativeRadio", "QRadioButton", "&second derivative"},
      {"sensorgroupAverageRadio", "QRadioButton", "&average "},
      {"sensorgroupGlobalPowerRadio", "QRadioButton", "&global power"},
      {"sensorgroupRootMeanSquareRadio", "QRadioButton", "root &mean square"},
      // intervals (check boxes for all their names) and their source
      {"intervalValueAverageRadio", "QCheckBox", "average"},
      {"intervalValueMedianRadio", "QCheckBox", "median"},
      {"intervalValueSumRadio", "QCheckBox", "sum"},
      {"intervalValueCountRadio", "QCheckBox", "count"},
      {"intervalValueMaximumRadio", "QCheckBox", "maximum"},
      {"intervalValueMinimumRadio", "QCheckBox", "minimum"},
      {"intervalValueFirstRadio", "QCheckBox", "first value"},
      {"intervalValueStdRadio", "QCheckBox", "std"},
      {"intervalValueRmssdRadio", "QCheckBox", "rmssd"},
      {"intervalsDockWidgetRadio", "QRadioButton", "i&ntervals docking widget (only ERP)"},
      {"timingFilesRadio", "QRadioButton", "timin&g files"},
      {"markerTablesRadio", "QRadioButton", "ti&ming in database"},
      {"markerTagEdit", "QComboBox", nullptr},
      // frequencies
      {"frequenciesValueAverageRadio", "QCheckBox", "average"},
      {"frequenciesValueMedianRadio", "QCheckBox", "median"},
      {"frequenciesValueSumRadio", "QCheckBox", "sum"},
      {"frequenciesValueCountRadio", "QCheckBox", "count"},
      {"frequenciesValueMaximumRadio", "QCheckBox", "maximum"},
      {"frequenciesValueMinimumRadio", "QCheckBox", "minimum"},
      {"frequenciesValueFirstRadio", "QCheckBox", "first value"},
      {"frequenciesValueStdRadio", "QCheckBox", "std"},
      {"frequenciesValueRmssdRadio", "QCheckBox", "rmssd"},
      // differences
      {"calcDifferencePairwiseRadio", "QRadioButton", "pairwise"},
      {"calcDifferenceBlockwiseRadio", "QRadioButton", "blockwise"},
      {"calcDifferenceUseReferenceRadio", "QRadioButton", "use reference file"},
      {"calcDifferenceReferenceCombo", "QComboBox", nullptr},
      {"calcDifferenceReferenceFromAllRadio", "QRadioButton",
       "subtract reference file from all other files"},
      {"calcDifferenceAllFromReferenceRadio", "QRadioButton",
       "subtract all other files from reference file"},
      {"calcDifferenceConditionFromConditionRadio", "QRadioButton", "subtract condition (.at?)"},
      {"calcDifferenceCondition1Edit", "QLineEdit", ""},
      {"calcDifferenceCondition2Edit", "QLineEdit", ""},
      // averages
      {"calcAveragesByBlock", "QRadioButton", "by block"},
      {"calcAveragesByBlockBlocksizeSpin", "QSpinBox", nullptr},
      {"calcAveragesByBlockAllFileInBlockRadio", "QRadioButton", "average all files in block"},
      {"calcAveragesByBlockFilesAtBlockPositionRadio", "QRadioButton",
       "average files at identical block positions"},
      {"calcAverageByFactorialDesignRadio", "QRadioButton", "by factorial design"},
      {"calcAverageByConditionRadio", "QRadioButton", "by condition:"},
      {"conditionsLabel", "QLabel", "conditions (.at?):"},
      {"calcAverageConditionsEdit", "QLineEdit", ""},
      {"averageTrialNumberWeightingCheck", "QCheckBox", "Trial number weighting"},
      // source localization
      {"laplacianRadio", "QRadioButton", "Laplacia&n"},
      {"perrinLaplacianRadio", "QRadioButton", "Perr&in Laplacian"},
      {"corticalMapRadio", "QRadioButton", "Co&rtical map"},
      {"perrinScalpRadio", "QRadioButton", "P&errin scalp"},
      {"mn1Radio", "QRadioButton", "L&2, Shell 8cm, 4 Shells (MN1)"},
      {"mn2Radio", "QRadioButton", "L2, Shell &6cm, 4 Shells (MN2)"},
      {"mn3Radio", "QRadioButton", "L2, Shell 4cm, &4 Shells (MN3)"},
      {"mn4Radio", "QRadioButton", "L2, S&hell 2cm, 4 Shells (MN4)"},
      {"mn1to4Radio", "QRadioButton", "L2, All shells, 4 Shells (&MN1-4)"},
      {"mn5Radio", "QRadioButton", "L2, Shell &8cm, 1 Shell (MN5)"},
      {"mn6Radio", "QRadioButton", "L2, Shell 6cm, &1 Shell (MN6)"},
      // t-test, re-reference
      {"TTEST_NSubjectsLabel_2", "QLabel", "Number of subjects:   "},
      {"TTEST_NSubjectsSpin_2", "QSpinBox", nullptr},
      {"TTEST_OneSampleStatus_2", "QRadioButton", "one sample"},
      {"TTEST_TwoSampleStatus_2", "QRadioButton", "two sample"},
      {"TTEST_PairedRepeatedStatus_2", "QRadioButton", "paired / repeated "},
      {"calcRereferenceSensorNamesRadio", "QRadioButton", "reference sensor name(s):"},
      {"calcRereferenceSensorNamesEdit", "QLineEdit", ""},
      {"calcRereferenceAverageReferenceRadio", "QRadioButton", "average reference"},
      // data out: selected values
      {"dataoutStackedWidget", "QStackedWidget", nullptr},
      {"dataoutDbDataPage", "QWidget", nullptr},
      {"DATAOUT_SelectedValueExportSaveToTextRadio", "QRadioButton", "save te&xtfile at:"},
      {"DATAOUT_SelectedValueExportTextFileEdit", "QLineEdit", ""},
      {"DATAOUT_SelectedValueExportTextFileBrowseButton", "QPushButton", "..."},
      {"DATAOUT_SelectedValueExportOpenFileInEditorCheck", "QCheckBox", "open file in editor"},
      {"DATAOUT_SelectedValueExportSaveToFactorialDesignRadio", "QRadioButton",
       "save textfile including the factorial design at:"},
      {"storeToFactorialDesignAtGroup", "QGroupBox", ""},
      {"DATAOUT_SelectedValueExportSaveToFactorialDesignDefaultLocationRadio", "QRadioButton",
       "st&ore at default location in study folder"},
      {"DATAOUT_SelectedValueExportStoreAtRadio", "QRadioButton", "&store at:"},
      {"DATAOUT_SelectedValueExportStoreAtEdit", "QLineEdit", ""},
      {"DATAOUT_SelectedValueExportStoreAtBrowseButton", "QPushButton", "..."},
      // data out: single data sets
      {"dataoutEvokedDataGeneralPage", "QWidget", nullptr},
      {"DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio", "QRadioButton", "overwrite files"},
      {"DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio", "QRadioButton",
       "save re&named copies:"},
      {"DATAOUT_SingleDatasetsOperationsFindLabel", "QLabel", "find:"},
      {"DATAOUT_SingleDatasetsOperationsFindEdit", "QLineEdit", ""},
      {"DATAOUT_SingleDatasetsOperationsReplaceWithLabel", "QLabel", "replace with:"},
      {"DATAOUT_SingleDatasetsOperationsReplaceWithEdit", "QLineEdit", ""},
      {"DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio", "QRadioButton",
       "save to a folder &using the format:"},
      {"DATAOUT_SingleDatasetsOperationsFormatLabel", "QLabel", "format:"},
      {"DATAOUT_SingleDatasetsOperationsSaveToDifferentFormatCombo", "QComboBox", nullptr},
      {"DATAOUT_SingleDatasetsOperationsFolderLabel", "QLabel", "folder:"},
      {"DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderEdit", "QLineEdit", ""},
      {"DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderBrowseButton", "QPushButton", "..."},
      {"DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio", "QRadioButton",
       "load in current workspace"},
      // data out: several data sets
      {"dataoutEvokedDataDiffAndAveragePage", "QWidget", nullptr},
      {"DATAOUT_MultipleDatasetsOperationsNameAutoSaveInFirstOpFolderRadio", "QRadioButton",
       "name result files automatically, save in folder of first file"},
      {"DATAOUT_MultipleDatasetsOperationsNameAutoSaveInSTATSSubfolderRadio", "QRadioButton",
       "name result files automatically, save in STATS subfolder study folder"},
      {"DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio", "QRadioButton",
       "name result files automatically, save to different folder:"},
      {"DATAOUT_MultipleDatasetsOperationsFolderLabel", "QLabel", "folder:"},
      {"DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderEdit", "QLineEdit", ""},
      {"DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderBrowseButton", "QPushButton",
       "..."},
      {"DATAOUT_MultipleDatasetsOperationsPromptForFilenameAndFolderRadio", "QRadioButton",
       "prompt for each result file"},
      {"DATAOUT_MultipleDatasetsOperationsLoadInWorkspaceDiffAvgRadio", "QRadioButton",
       "load result files in current workspace"},
  };
  for (const ControlRow& row : table) {
    SCOPED_TRACE(row.name);
    QWidget* w = child(row.name);
    ASSERT_NE(w, nullptr);
    // className() names the most derived class known to Qt's meta-object system, so replacing a
    // control by a subclass of its own with Q_OBJECT fails here even though a cast to the base
    // class would still succeed.
    EXPECT_STREQ(w->metaObject()->className(), row.className);
    // The form names each of these once.
    EXPECT_EQ(dialog->findChildren<QWidget*>(QLatin1String(row.name)).size(), 1);
    // A null text leaves the row after the class and name checks. An empty string does not: it
    // goes on and is compared like any other text.
    if (!row.text)
      continue;
    // The table is read as UTF-8 because of the degree sign in the spatial filter caption. It
    // takes the two bytes C2 B0, which a Latin-1 reading would turn into two characters and so
    // never match the label.
    const QString text = QString::fromUtf8(row.text);
    // The four classes do not derive from one another, so the order of the casts does not change
    // the outcome. A new row with a text for another class, such as a combo box, ends in the
    // failure branch until a cast for that class is added.
    if (auto* b = qobject_cast<QAbstractButton*>(w))
      EXPECT_EQ(b->text(), text);
    else if (auto* l = qobject_cast<QLabel*>(w))
      EXPECT_EQ(l->text(), text);
    else if (auto* e = qobject_cast<QLineEdit*>(w))
      EXPECT_EQ(e->text(), text);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
      EXPECT_EQ(g->title(), text);
    else
      ADD_FAILURE() << "no text to compare";
  }
  // The spatial filter width explains itself in every way a user may ask for help.
  const QString fwhm = QStringLiteral("Spherical FWHM (full width at half maximum)");
  QLabel* label = ui.SpatFiltLabel;
  EXPECT_EQ(label->toolTip(), fwhm);
  EXPECT_EQ(label->statusTip(), fwhm);
  EXPECT_EQ(label->whatsThis(), fwhm);
  EXPECT_EQ(label->accessibleName(), fwhm);
  EXPECT_EQ(label->accessibleDescription(), fwhm);
  EXPECT_FALSE(label->wordWrap());
  EXPECT_EQ(label->maximumHeight(), 22);
}

// Checks the state right after setUp, before any signal has run. The start values come from the
// form itself and need not agree with what the enable links would produce, so they are listed one
// by one instead of being derived from the switches.
TEST_F(CalculatePagesBForm, ButtonsAndFieldsStartAsTheStepsDefaults) {
  struct StartRow {
    const char* name;
    bool checked;
    bool enabled; // the widget's own state, whatever its group box does
  };
  // This list is a selection: some of the source localization buttons, for example, are left out.
  // The browse buttons are not checkable, and Qt reports such a button as unchecked, hence their
  // false in the first column.
  const std::vector<StartRow> table = {
      {"gradientFirstDerivativeRadio", true, true},
      {"gradientSecondDerivativeRadio", false, true},
      {"sensorgroupAverageRadio", true, true},
      {"sensorgroupGlobalPowerRadio", false, true},
      {"sensorgroupRootMeanSquareRadio", false, true},
      {"intervalValueAverageRadio", true, true},
      {"intervalValueMedianRadio", false, true},
      {"intervalValueSumRadio", true, true},
      {"intervalValueCountRadio", true, true},
      {"intervalValueMaximumRadio", false, true},
      {"intervalValueMinimumRadio", false, true},
      {"intervalValueFirstRadio", false, true},
      {"intervalValueStdRadio", false, true},
      {"intervalValueRmssdRadio", false, true},
      {"frequenciesValueAverageRadio", true, true},
      {"frequenciesValueMedianRadio", false, true},
      {"frequenciesValueSumRadio", true, true},
      {"frequenciesValueCountRadio", true, true},
      {"frequenciesValueMaximumRadio", false, true},
      {"frequenciesValueMinimumRadio", false, true},
      {"frequenciesValueFirstRadio", false, true},
      {"frequenciesValueStdRadio", false, true},
      {"frequenciesValueRmssdRadio", false, true},
      {"intervalsDockWidgetRadio", false, true},
      {"timingFilesRadio", true, true},
      {"markerTablesRadio", false, true},
      {"calcDifferencePairwiseRadio", true, true},
      {"calcDifferenceBlockwiseRadio", false, true},
      {"calcDifferenceUseReferenceRadio", false, true},
      {"calcDifferenceReferenceFromAllRadio", false, false},
      {"calcDifferenceAllFromReferenceRadio", false, false},
      {"calcDifferenceConditionFromConditionRadio", false, true},
      {"calcAveragesByBlock", true, true},
      {"calcAveragesByBlockAllFileInBlockRadio", true, true},
      {"calcAveragesByBlockFilesAtBlockPositionRadio", false, true},
      {"calcAverageByFactorialDesignRadio", false, true},
      {"calcAverageByConditionRadio", false, true},
      {"averageTrialNumberWeightingCheck", false, false},
      {"laplacianRadio", true, true},
      {"perrinLaplacianRadio", false, true},
      {"mn1to4Radio", false, true},
      {"mn6Radio", false, true},
      {"TTEST_OneSampleStatus_2", true, true},
      {"TTEST_TwoSampleStatus_2", false, true},
      {"TTEST_PairedRepeatedStatus_2", false, true},
      {"calcRereferenceSensorNamesRadio", true, true},
      {"calcRereferenceAverageReferenceRadio", false, true},
      // The text-file row starts enabled under its unchecked radio button; it follows the
      // button only once that is toggled.
      {"DATAOUT_SelectedValueExportSaveToTextRadio", false, true},
      {"DATAOUT_SelectedValueExportTextFileBrowseButton", false, true},
      {"DATAOUT_SelectedValueExportOpenFileInEditorCheck", false, true},
      {"DATAOUT_SelectedValueExportSaveToFactorialDesignRadio", true, true},
      {"DATAOUT_SelectedValueExportSaveToFactorialDesignDefaultLocationRadio", true, true},
      {"DATAOUT_SelectedValueExportStoreAtRadio", false, true},
      {"DATAOUT_SelectedValueExportStoreAtBrowseButton", false, false},
      {"DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio", true, true},
      {"DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio", false, true},
      {"DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio", false, true},
      {"DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderBrowseButton", false, false},
      {"DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio", false, true},
      {"DATAOUT_MultipleDatasetsOperationsNameAutoSaveInFirstOpFolderRadio", false, true},
      {"DATAOUT_MultipleDatasetsOperationsNameAutoSaveInSTATSSubfolderRadio", true, true},
      {"DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio", false, true},
      {"DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderBrowseButton", false, false},
      {"DATAOUT_MultipleDatasetsOperationsPromptForFilenameAndFolderRadio", false, true},
      {"DATAOUT_MultipleDatasetsOperationsLoadInWorkspaceDiffAvgRadio", false, true},
  };
  for (const StartRow& row : table) {
    SCOPED_TRACE(row.name);
    QAbstractButton* b = button(row.name);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->isChecked(), row.checked);
    // The own state is compared because many of these buttons sit in step boxes that start off.
    // TTEST_OneSampleStatus_2 is expected enabled here, while isEnabled() gives false for it until
    // ttestGroup is checked, as the step box test shows.
    EXPECT_EQ(pagesBOwnEnabled(b), row.enabled);
  }
  // Fields and labels: enabled or not on their own, all empty.
  struct FieldRow {
    const char* name;
    bool enabled;
  };
  // Two neighbours show why the values are spelled out. calcAverageConditionsEdit starts disabled
  // under its unchecked radio button, but calcDifferenceReferenceCombo starts enabled although
  // calcDifferenceUseReferenceRadio is unchecked too. The latter follows its switch only from the
  // first toggle on.
  const std::vector<FieldRow> fields = {
      {"minimumSensorDistanceLabel", false},
      {"calcDifferenceReferenceCombo", true},
      {"calcDifferenceCondition1Edit", true},
      {"calcDifferenceCondition2Edit", true},
      {"calcAveragesByBlockBlocksizeSpin", true},
      {"conditionsLabel", true},
      {"calcAverageConditionsEdit", false},
      {"calcRereferenceSensorNamesEdit", true},
      {"DATAOUT_SelectedValueExportTextFileEdit", true},
      {"storeToFactorialDesignAtGroup", true},
      {"DATAOUT_SelectedValueExportStoreAtEdit", false},
      {"DATAOUT_SingleDatasetsOperationsFindLabel", false},
      {"DATAOUT_SingleDatasetsOperationsFindEdit", false},
      {"DATAOUT_SingleDatasetsOperationsReplaceWithLabel", false},
      {"DATAOUT_SingleDatasetsOperationsReplaceWithEdit", false},
      {"DATAOUT_SingleDatasetsOperationsFormatLabel", false},
      {"DATAOUT_SingleDatasetsOperationsSaveToDifferentFormatCombo", false},
      {"DATAOUT_SingleDatasetsOperationsFolderLabel", false},
      {"DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderEdit", false},
      {"DATAOUT_MultipleDatasetsOperationsFolderLabel", false},
      {"DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderEdit", false},
  };
  for (const FieldRow& row : fields) {
    SCOPED_TRACE(row.name);
    QWidget* w = child(row.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(pagesBOwnEnabled(w), row.enabled);
  }
  // Lists to pick from: the tag and reference lists are filled by the dialog, the format list
  // offers one format.
  EXPECT_EQ(ui.markerTagEdit->count(), 0);
  EXPECT_FALSE(ui.markerTagEdit->isEditable());
  EXPECT_GE(ui.markerTagEdit->minimumWidth(), 120);
  EXPECT_EQ(ui.calcDifferenceReferenceCombo->count(), 0);
  EXPECT_FALSE(ui.calcDifferenceReferenceCombo->isEditable());
  EXPECT_GE(ui.calcDifferenceReferenceCombo->minimumWidth(), 300);
  QComboBox* formats = ui.DATAOUT_SingleDatasetsOperationsSaveToDifferentFormatCombo;
  // Asserted rather than expected, since the next lines read entry 0. A second format added to the
  // form has to be entered here as well.
  ASSERT_EQ(formats->count(), 1);
  EXPECT_EQ(formats->itemText(0), QStringLiteral("DRIMS"));
  EXPECT_EQ(formats->currentIndex(), 0);
  // The data-out pages in their order, the one for combined data sets showing.
  QStackedWidget* out = ui.dataoutStackedWidget;
  // The positions are compared by pointer, so swapping two of these pages is caught even when each
  // still holds the right controls. The screenshot loop at the end counts on the same three pages.
  ASSERT_EQ(out->count(), 3);
  EXPECT_EQ(out->widget(0), ui.dataoutDbDataPage);
  EXPECT_EQ(out->widget(1), ui.dataoutEvokedDataGeneralPage);
  EXPECT_EQ(out->widget(2), ui.dataoutEvokedDataDiffAndAveragePage);
  EXPECT_EQ(out->currentIndex(), 2);
  // The interval source group starts disabled on its own, outside the statistics group.
  QGroupBox* source = ui.timingFilesRadio->parentWidget()->inherits("QGroupBox")
                          ? static_cast<QGroupBox*>(ui.timingFilesRadio->parentWidget())
                          : nullptr;
  // The group is reached through a control it holds, and stays null if the parent of that radio
  // button is not a group box. Everything below dereferences it, so the test stops here in that
  // case.
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->title(), QStringLiteral("use interval definitions from"));
  EXPECT_FALSE(source->isCheckable());
  EXPECT_FALSE(pagesBOwnEnabled(source));
  // The group is a child of the page and not of intervalGroup. Checking intervalGroup can
  // therefore not enable it through the parent chain; a separate link has to do that, which the
  // switch test exercises.
  EXPECT_EQ(source->parentWidget(), ui.PageIntervals);
}

// Covers both the limits and what happens beyond them: values set from code are pulled back to the
// nearest limit instead of being refused. The double spin box is checked by hand, the integer ones
// through a table.
TEST_F(CalculatePagesBForm, NumberFieldsHoldTheirRanges) {
  QDoubleSpinBox* sigma = ui.SpatFiltSigmaSpin;
  EXPECT_DOUBLE_EQ(sigma->minimum(), 0.0);
  EXPECT_DOUBLE_EQ(sigma->maximum(), 360.0);
  EXPECT_EQ(sigma->decimals(), 1);
  EXPECT_DOUBLE_EQ(sigma->singleStep(), 0.1);
  EXPECT_DOUBLE_EQ(sigma->value(), 0.0);
  // Three steps of 0.1 from 0.0 give 0.3. Plain floating-point arithmetic leaves a tiny excess
  // there, which the box removes by rounding to its one decimal.
  sigma->stepBy(3);
  EXPECT_DOUBLE_EQ(sigma->value(), 0.3);
  sigma->setValue(12.34); // held to one decimal
  EXPECT_DOUBLE_EQ(sigma->value(), 12.3);
  // 400 lies above the maximum and becomes 360, and -1 lies below the minimum and becomes 0.
  // Angles are not wrapped: 400 does not turn into 40.
  sigma->setValue(400.0);
  EXPECT_DOUBLE_EQ(sigma->value(), 360.0);
  sigma->setValue(-1.0);
  EXPECT_DOUBLE_EQ(sigma->value(), 0.0);

  // accelerated tells whether the box steps faster while an arrow is held down. The value column
  // is the start value, which is read before the row's limits are tried.
  struct SpinRow {
    QSpinBox* spin;
    int minimum, maximum, value;
    bool accelerated;
  };
  const std::vector<SpinRow> table = {
      {ui.TTEST_NSubjectsSpin_2, 0, 5000, 1, true},
      // The block size keeps the spin box's own range.
      {ui.calcAveragesByBlockBlocksizeSpin, 0, 99, 0, false},
  };
  for (const SpinRow& row : table) {
    SCOPED_TRACE(row.spin->objectName().toStdString());
    EXPECT_EQ(row.spin->minimum(), row.minimum);
    EXPECT_EQ(row.spin->maximum(), row.maximum);
    EXPECT_EQ(row.spin->value(), row.value);
    EXPECT_EQ(row.spin->isAccelerated(), row.accelerated);
    // Goes past both ends. For the block size 99 + 1 = 100 is held at 99, and one more step up
    // stays at 99, which shows that wrapping is off; with wrapping the step would land on 0. Then
    // 0 - 1 = -1 is held at 0.
    row.spin->setValue(row.maximum + 1);
    EXPECT_EQ(row.spin->value(), row.maximum);
    row.spin->stepBy(1);
    EXPECT_EQ(row.spin->value(), row.maximum);
    row.spin->setValue(row.minimum - 1);
    EXPECT_EQ(row.spin->value(), row.minimum);
  }
}

// Each set of buttons excludes only its own members: choosing one unchecks the others of its set
// and leaves every other button of the pages as it was.
TEST_F(CalculatePagesBForm, ChoicesExcludeOnlyTheirOwnSet) {
  // By itself Qt excludes radio buttons only among those with the same parent widget. A set spread
  // over several rows or boxes needs an explicit grouping in the form, and a nested pair must not
  // be drawn into it. Each inner list is one complete set, and the buttons are looked up by name.
  const std::vector<std::vector<const char*>> sets = {
      {"gradientFirstDerivativeRadio", "gradientSecondDerivativeRadio"},
      {"sensorgroupAverageRadio", "sensorgroupGlobalPowerRadio", "sensorgroupRootMeanSquareRadio"},
      {"intervalsDockWidgetRadio", "timingFilesRadio", "markerTablesRadio"},
      // Across their rows and boxes of the difference group...
      {"calcDifferencePairwiseRadio", "calcDifferenceBlockwiseRadio",
       "calcDifferenceUseReferenceRadio", "calcDifferenceConditionFromConditionRadio"},
      // ...but not with the reference pair in its own box.
      {"calcDifferenceReferenceFromAllRadio", "calcDifferenceAllFromReferenceRadio"},
      {"calcAveragesByBlock", "calcAverageByFactorialDesignRadio", "calcAverageByConditionRadio"},
      {"calcAveragesByBlockAllFileInBlockRadio", "calcAveragesByBlockFilesAtBlockPositionRadio"},
      {"laplacianRadio", "perrinLaplacianRadio", "corticalMapRadio", "perrinScalpRadio", "mn1Radio",
       "mn2Radio", "mn3Radio", "mn4Radio", "mn1to4Radio", "mn5Radio", "mn6Radio"},
      {"TTEST_OneSampleStatus_2", "TTEST_TwoSampleStatus_2", "TTEST_PairedRepeatedStatus_2"},
      {"calcRereferenceSensorNamesRadio", "calcRereferenceAverageReferenceRadio"},
      {"DATAOUT_SelectedValueExportSaveToTextRadio",
       "DATAOUT_SelectedValueExportSaveToFactorialDesignRadio"},
      {"DATAOUT_SelectedValueExportSaveToFactorialDesignDefaultLocationRadio",
       "DATAOUT_SelectedValueExportStoreAtRadio"},
      {"DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio",
       "DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio",
       "DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio",
       "DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio"},
      {"DATAOUT_MultipleDatasetsOperationsNameAutoSaveInFirstOpFolderRadio",
       "DATAOUT_MultipleDatasetsOperationsNameAutoSaveInSTATSSubfolderRadio",
       "DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio",
       "DATAOUT_MultipleDatasetsOperationsPromptForFilenameAndFolderRadio",
       "DATAOUT_MultipleDatasetsOperationsLoadInWorkspaceDiffAvgRadio"},
  };
  // Gathers the radio buttons and check boxes of pages 8 to 18. isCheckable() drops the browse
  // buttons, and checkable group boxes are not included since they are no QAbstractButton.
  std::vector<QAbstractButton*> all;
  for (int index = 8; index <= 18; ++index)
    for (QAbstractButton* b :
         ui.calculatorStackWidget->widget(index)->findChildren<QAbstractButton*>())
      if (b->isCheckable())
        all.push_back(b);
  for (const auto& set : sets) {
    // Every member is chosen in turn without resetting the form in between, so later sets start
    // from whatever the earlier picks left behind.
    for (const char* chosen : set) {
      SCOPED_TRACE(chosen);
      QAbstractButton* pick = button(chosen);
      ASSERT_NE(pick, nullptr);
      // Taken anew before each pick, because the picks add up. A snapshot from the start of the
      // test would blame a later set for changes an earlier one made on purpose.
      std::vector<bool> before;
      for (QAbstractButton* b : all)
        before.push_back(b->isChecked());
      // setChecked works on disabled buttons as well, so the step boxes can stay off here. Picking
      // a button that is already on changes nothing, and the expectations below still hold.
      pick->setChecked(true);
      for (std::size_t i = 0; i < all.size(); ++i) {
        const char* name = nullptr;
        for (const char* member : set)
          if (all[i]->objectName() == QLatin1String(member))
            name = member;
        // A non-null name only marks the button as a member of the set. Members must be on exactly
        // if picked, all others keep their old state. Picking sensorgroupGlobalPowerRadio expects
        // the other two sensor group buttons off, while gradientSecondDerivativeRadio, the last
        // pick of the first set, must still be on.
        const bool expected = name ? all[i] == pick : before[i];
        EXPECT_EQ(all[i]->isChecked(), expected) << all[i]->objectName().toStdString();
      }
    }
  }
}

// A choice made in a nested pair (a reference direction, a block mode) must not keep the outer
// modes from excluding each other afterwards.
TEST_F(CalculatePagesBForm, ModesStayExclusiveWithANestedChoiceMade) {
  // One group with an inner choice. modes are the outer buttons that exclude each other, nested is
  // the inner button under test, and path mixes both. The nested button must start unchecked,
  // since the loop assumes so until the path reaches it.
  struct NestedRow {
    const char* label;
    std::vector<QAbstractButton*> path; // chosen in this order
    std::vector<QAbstractButton*> modes;
    QAbstractButton* nested;
  };
  // The paths return to a mode that was left before, as the difference row does with "subtract
  // condition" at its third and last step. That catches a group that excludes correctly once but
  // loses track when a mode is chosen again.
  const std::vector<NestedRow> table = {
      {"differences",
       {ui.calcDifferenceUseReferenceRadio, ui.calcDifferenceAllFromReferenceRadio,
        ui.calcDifferenceConditionFromConditionRadio, ui.calcDifferencePairwiseRadio,
        ui.calcDifferenceBlockwiseRadio, ui.calcDifferenceConditionFromConditionRadio},
       {ui.calcDifferencePairwiseRadio, ui.calcDifferenceBlockwiseRadio,
        ui.calcDifferenceUseReferenceRadio, ui.calcDifferenceConditionFromConditionRadio},
       ui.calcDifferenceAllFromReferenceRadio},
      {"averages",
       {ui.calcAveragesByBlockFilesAtBlockPositionRadio, ui.calcAverageByFactorialDesignRadio,
        ui.calcAverageByConditionRadio, ui.calcAveragesByBlock, ui.calcAverageByConditionRadio},
       {ui.calcAveragesByBlock, ui.calcAverageByFactorialDesignRadio,
        ui.calcAverageByConditionRadio},
       ui.calcAveragesByBlockFilesAtBlockPositionRadio},
      {"selected values",
       {ui.DATAOUT_SelectedValueExportStoreAtRadio, ui.DATAOUT_SelectedValueExportSaveToTextRadio,
        ui.DATAOUT_SelectedValueExportSaveToFactorialDesignRadio,
        ui.DATAOUT_SelectedValueExportSaveToTextRadio},
       {ui.DATAOUT_SelectedValueExportSaveToTextRadio,
        ui.DATAOUT_SelectedValueExportSaveToFactorialDesignRadio},
       ui.DATAOUT_SelectedValueExportStoreAtRadio},
  };
  for (const NestedRow& row : table) {
    // Turns true at the step that picks the nested button and never goes back. In the difference
    // row it is false after "use reference file", true after the reference direction, and stays
    // true while the four later picks change the mode around it.
    bool nestedChosen = false;
    for (QAbstractButton* pick : row.path) {
      SCOPED_TRACE(std::string(row.label) + ": " + pick->objectName().toStdString());
      pick->setChecked(true);
      // The nested choice stays as it was made, whatever happens around it.
      nestedChosen = nestedChosen || pick == row.nested;
      EXPECT_EQ(row.nested->isChecked(), nestedChosen);
      // The nested pick itself is no mode, so there is nothing to compare at that step. At the
      // other steps exactly the picked mode must be on.
      if (std::find(row.modes.begin(), row.modes.end(), pick) == row.modes.end())
        continue;
      for (QAbstractButton* mode : row.modes)
        EXPECT_EQ(mode->isChecked(), mode == pick) << mode->objectName().toStdString();
    }
  }
}

// The names of these controls end in Radio, yet they are check boxes, and any combination must be
// possible. If they were put into an exclusive group, only the last one set would remain on after
// the first loop.
TEST_F(CalculatePagesBForm, StatisticsCanAllBeOnTogether) {
  for (QGroupBox* group : {ui.intervalGroup, ui.frequenciesGroup}) {
    SCOPED_TRACE(group->objectName().toStdString());
    const QList<QCheckBox*> boxes = group->findChildren<QCheckBox*>();
    // Nine statistics on each page, matching the names in the control table. The assertion also
    // makes the later access to boxes[1] valid.
    ASSERT_EQ(boxes.size(), 9);
    for (QCheckBox* box : boxes)
      box->setChecked(true);
    for (QCheckBox* box : boxes)
      EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    // Turning one off leaves the others on.
    boxes[1]->setChecked(false);
    for (QCheckBox* box : boxes)
      EXPECT_EQ(box->isChecked(), box != boxes[1]) << box->objectName().toStdString();
  }
}

// The form's enabling links: while the sender is on its receivers are enabled, and they are
// disabled again when it goes off (for a radio button: when another of its set is chosen).
TEST_F(CalculatePagesBForm, SwitchesEnableTheirOptions) {
  // The boxes that act as receivers are reached through a control they contain, here the timing
  // files button. Moving such a control to another parent would silently pick a different box,
  // which the assertions further down partly guard against.
  QWidget* sourceGroup = ui.timingFilesRadio->parentWidget();
  QWidget* blockGroup = ui.calcAveragesByBlockBlocksizeSpin->parentWidget();
  QWidget* blockLabel = nullptr;
  // Found by its caption, and the three trailing spaces belong to it. Changing the caption in the
  // form leaves blockLabel null and stops the test at the assertion below.
  for (QLabel* label : blockGroup->findChildren<QLabel*>())
    if (label->text() == QLatin1String("block size:   "))
      blockLabel = label;
  QWidget* referenceGroup = ui.calcDifferenceReferenceFromAllRadio->parentWidget();
  QWidget* fromLabel = nullptr;
  QWidget* forAllLabel = nullptr;
  for (QLabel* label : ui.differencesGroup->findChildren<QLabel*>()) {
    if (label->text() == QLatin1String("from (.at?)"))
      fromLabel = label;
    if (label->text() == QLatin1String("for all files"))
      forAllLabel = label;
  }
  ASSERT_NE(blockLabel, nullptr);
  ASSERT_NE(fromLabel, nullptr);
  ASSERT_NE(forAllLabel, nullptr);
  // If these controls sat straight on the page or on the difference group, the parent would be
  // that larger widget, and the links would be tested on the wrong receiver.
  ASSERT_NE(sourceGroup, ui.PageIntervals);
  ASSERT_NE(referenceGroup, ui.differencesGroup);

  // One link from a sender to its receivers. on and off are either both set, for a radio button
  // and another one of its set, or both null, for a step's group box that is checked and unchecked
  // directly.
  struct LinkRow {
    const char* label;
    QAbstractButton* on;  // makes the sender checked
    QAbstractButton* off; // unchecks it; null when the sender is checked off itself
    std::vector<QWidget*> receivers;
  };
  // The rows share one dialog and run in order, so each starts from what the one before left.
  // "save text file" ends by choosing the factorial design button, hence the next row finds its
  // sender already on.
  const std::vector<LinkRow> table = {
      {"interval statistics", nullptr, nullptr, {sourceGroup}},
      {"averages", nullptr, nullptr, {ui.averageTrialNumberWeightingCheck}},
      {"by condition",
       ui.calcAverageByConditionRadio,
       ui.calcAverageByFactorialDesignRadio,
       {ui.conditionsLabel, ui.calcAverageConditionsEdit}},
      // Choosing "by condition" turns "by block" off in another row of the group.
      {"by block",
       ui.calcAveragesByBlock,
       ui.calcAverageByConditionRadio,
       {blockLabel, ui.calcAveragesByBlockBlocksizeSpin, ui.calcAveragesByBlockAllFileInBlockRadio,
        ui.calcAveragesByBlockFilesAtBlockPositionRadio, blockGroup}},
      {"use reference file",
       ui.calcDifferenceUseReferenceRadio,
       ui.calcDifferenceBlockwiseRadio,
       {ui.calcDifferenceReferenceFromAllRadio, ui.calcDifferenceAllFromReferenceRadio,
        ui.calcDifferenceReferenceCombo, referenceGroup}},
      {"subtract condition",
       ui.calcDifferenceConditionFromConditionRadio,
       ui.calcDifferencePairwiseRadio,
       {ui.calcDifferenceCondition1Edit, fromLabel, ui.calcDifferenceCondition2Edit, forAllLabel}},
      {"save text file",
       ui.DATAOUT_SelectedValueExportSaveToTextRadio,
       ui.DATAOUT_SelectedValueExportSaveToFactorialDesignRadio,
       {ui.DATAOUT_SelectedValueExportTextFileEdit,
        ui.DATAOUT_SelectedValueExportTextFileBrowseButton,
        ui.DATAOUT_SelectedValueExportOpenFileInEditorCheck}},
      {"save with factorial design",
       ui.DATAOUT_SelectedValueExportSaveToFactorialDesignRadio,
       ui.DATAOUT_SelectedValueExportSaveToTextRadio,
       {ui.storeToFactorialDesignAtGroup}},
      {"store at",
       ui.DATAOUT_SelectedValueExportStoreAtRadio,
       ui.DATAOUT_SelectedValueExportSaveToFactorialDesignDefaultLocationRadio,
       {ui.DATAOUT_SelectedValueExportStoreAtEdit,
        ui.DATAOUT_SelectedValueExportStoreAtBrowseButton}},
      {"renamed copies",
       ui.DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio,
       ui.DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio,
       {ui.DATAOUT_SingleDatasetsOperationsFindLabel, ui.DATAOUT_SingleDatasetsOperationsFindEdit,
        ui.DATAOUT_SingleDatasetsOperationsReplaceWithLabel,
        ui.DATAOUT_SingleDatasetsOperationsReplaceWithEdit}},
      {"folder and format",
       ui.DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio,
       ui.DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio,
       {ui.DATAOUT_SingleDatasetsOperationsFormatLabel,
        ui.DATAOUT_SingleDatasetsOperationsSaveToDifferentFormatCombo,
        ui.DATAOUT_SingleDatasetsOperationsFolderLabel,
        ui.DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderEdit}},
      {"different folder",
       ui.DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio,
       ui.DATAOUT_MultipleDatasetsOperationsPromptForFilenameAndFolderRadio,
       {ui.DATAOUT_MultipleDatasetsOperationsFolderLabel,
        ui.DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderEdit,
        ui.DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderBrowseButton}},
  };
  // Compares the widget's own flag, for two reasons: the receivers may lie in a step box that is
  // off, and a receiver inside another one has to be switched by itself. If only blockGroup were
  // disabled, the block size box would look grey but fail here, because it would not carry the
  // flag.
  const auto receiversAre = [](const std::vector<QWidget*>& receivers, bool enabled) {
    for (QWidget* w : receivers)
      EXPECT_EQ(pagesBOwnEnabled(w), enabled) << w->objectName().toStdString();
  };
  for (const LinkRow& row : table) {
    SCOPED_TRACE(row.label);
    // Picks the sender for the rows without buttons: the source group as first receiver means
    // intervalGroup, anything else means averagesGroup. A third row of this kind needs its own
    // case here, or it would be tested against averagesGroup.
    QGroupBox* group =
        row.on ? nullptr
               : (row.receivers.front() == sourceGroup ? ui.intervalGroup : ui.averagesGroup);
    // Twice round, so that a receiver that starts in either state follows both ways.
    for (int round = 0; round < 2; ++round) {
      // A sender that is already on sends no toggled signal, so in the first round this step may
      // only confirm the start state. After the first switch-off the second round has to bring a
      // real change from disabled to enabled.
      if (group)
        group->setChecked(true);
      else
        row.on->setChecked(true);
      receiversAre(row.receivers, true);
      if (group)
        group->setChecked(false);
      else
        row.off->setChecked(true);
      receiversAre(row.receivers, false);
    }
  }
}

TEST_F(CalculatePagesBForm, SomeOptionsFollowNoSwitch) {
  // The folder row of single data sets enables its fields, never its "..." button.
  ui.DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio->setChecked(true);
  // The edit and its browse button are compared on their own flags, since they share a row but not
  // a link. The switch test leaves the button out of its "folder and format" receivers for the
  // same reason.
  EXPECT_TRUE(pagesBOwnEnabled(ui.DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderEdit));
  EXPECT_FALSE(
      pagesBOwnEnabled(ui.DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderBrowseButton));
  // The sensor names stay editable with the average reference.
  ui.calcRereferenceAverageReferenceRadio->setChecked(true);
  EXPECT_FALSE(ui.calcRereferenceSensorNamesRadio->isChecked());
  // isEnabled() can be used directly, as the re-reference box is the one step that starts on and
  // so does not grey its contents.
  EXPECT_TRUE(ui.calcRereferenceSensorNamesEdit->isEnabled());
  // The reference choices come on unselected.
  ui.calcDifferenceUseReferenceRadio->setChecked(true);
  EXPECT_FALSE(ui.calcDifferenceReferenceFromAllRadio->isChecked());
  EXPECT_FALSE(ui.calcDifferenceAllFromReferenceRadio->isChecked());
  // The minimum sensor distance stays disabled when the spatial filter is switched on.
  ui.SpatFiltGroup->setChecked(true);
  // Checking a group box enables its children again except those that were disabled on their own.
  // The width field was grey only because of the box and comes back; the distance label carries
  // its own disabled flag and does not.
  EXPECT_TRUE(ui.SpatFiltSigmaSpin->isEnabled());
  EXPECT_FALSE(ui.minimumSensorDistanceLabel->isEnabled());
}

// Unlike the link test, this one asks for the effective state with isEnabled(), because the
// greying by the parent box is exactly what is being tested.
TEST_F(CalculatePagesBForm, StepBoxesEnableWhatTheyHold) {
  // Off, a step's box disables its methods; on, it enables them again, the choice kept.
  struct BoxRow {
    // A checkable step box and the controls that must follow it. Only controls without a disabled
    // state of their own belong in held; one that starts disabled would stay so when the box comes
    // on and fail its row.
    QGroupBox* box;
    std::vector<QWidget*> held;
  };
  const std::vector<BoxRow> table = {
      {ui.sourcelocGroup,
       {ui.laplacianRadio, ui.perrinLaplacianRadio, ui.corticalMapRadio, ui.perrinScalpRadio,
        ui.mn1Radio, ui.mn2Radio, ui.mn3Radio, ui.mn4Radio, ui.mn1to4Radio, ui.mn5Radio,
        ui.mn6Radio}},
      {ui.ttestGroup,
       {ui.TTEST_NSubjectsSpin_2, ui.TTEST_OneSampleStatus_2, ui.TTEST_TwoSampleStatus_2,
        ui.TTEST_PairedRepeatedStatus_2}},
      {ui.rereferenceGroup,
       {ui.calcRereferenceSensorNamesRadio, ui.calcRereferenceSensorNamesEdit,
        ui.calcRereferenceAverageReferenceRadio}},
  };
  for (const BoxRow& row : table) {
    SCOPED_TRACE(row.box->objectName().toStdString());
    // False for the source localization and t-test boxes, true for the re-reference box. Reading
    // it from the form lets one table serve both kinds.
    const bool startOn = row.box->isChecked();
    for (QWidget* w : row.held)
      EXPECT_EQ(w->isEnabled(), startOn) << w->objectName().toStdString();
    // On, off, on takes each box through both directions whatever its start state. For the
    // re-reference box the first step changes nothing; for the other two it is the first switching
    // on.
    for (bool on : {true, false, true}) {
      row.box->setChecked(on);
      for (QWidget* w : row.held)
        EXPECT_EQ(w->isEnabled(), on) << w->objectName().toStdString();
    }
  }
  // Both were the checked defaults before the loop. Disabling a radio button does not uncheck it,
  // so the choice survives the box being switched off and on.
  EXPECT_TRUE(ui.laplacianRadio->isChecked());
  EXPECT_TRUE(ui.TTEST_OneSampleStatus_2->isChecked());
  // The averages box keeps the disabled conditions edit disabled when it comes on.
  ui.averagesGroup->setChecked(true);
  EXPECT_TRUE(ui.calcAveragesByBlock->isEnabled());
  // The edit is disabled on its own because "by condition" is not chosen, and the box respects
  // that. Enabling the step must not open a field whose mode is off.
  EXPECT_FALSE(ui.calcAverageConditionsEdit->isEnabled());
}

TEST_F(CalculatePagesBForm, FontsAndSizesOfTheirControls) {
  // points is the size in points. A font whose size is set in pixels reports -1 as its point size
  // and would fail the row.
  struct FontRow {
    QWidget* widget;
    int points;
  };
  const std::vector<FontRow> table = {
      {ui.SpatFiltSigmaSpin, 12},
      {ui.intervalValueAverageRadio, 12},
      {ui.calcAveragesByBlock, 13},
      {ui.calcAverageByFactorialDesignRadio, 13},
      {ui.calcAverageByConditionRadio, 13},
      {ui.conditionsLabel, 13},
      {ui.calcAverageConditionsEdit, 13},
      {ui.laplacianRadio, 12},
      {ui.DATAOUT_SelectedValueExportTextFileBrowseButton, 9},
      {ui.DATAOUT_SelectedValueExportStoreAtBrowseButton, 9},
      {ui.DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderBrowseButton, 9},
      {ui.DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderBrowseButton, 9},
  };
  for (const FontRow& row : table) {
    SCOPED_TRACE(row.widget->objectName().toStdString());
    // family() returns the family that was asked for and not the one the system substitutes, so
    // this holds on machines where the font is not installed.
    EXPECT_EQ(row.widget->font().family(), QStringLiteral("Lucida Grande"));
    EXPECT_EQ(row.widget->font().pointSize(), row.points);
  }
  // Covers every push button on the data-out page, those of the hidden sub-pages included. Any
  // button added there that is not a small browse button breaks this loop.
  for (QPushButton* browse : ui.PageDataOut->findChildren<QPushButton*>()) {
    EXPECT_EQ(browse->text(), QStringLiteral("..."));
    EXPECT_EQ(browse->maximumSize(), QSize(22, 22));
  }
  for (QLineEdit* edit : ui.PageDataOut->findChildren<QLineEdit*>()) {
    // The editor inside a combo box is a line edit too, but its size is managed by the combo box,
    // so it is passed over. For the others an unset maximum would be Qt's very large default,
    // which makes the comparison fail if a field loses its limit.
    if (!qobject_cast<QComboBox*>(edit->parentWidget())) {
      EXPECT_LE(edit->maximumHeight(), 22) << edit->objectName().toStdString();
    }
  }
  EXPECT_EQ(ui.DATAOUT_SingleDatasetsOperationsFindEdit->maximumWidth(), 100);
  // Narrow, yet wide enough for its caption (see the whole-text test).
  EXPECT_EQ(ui.DATAOUT_SingleDatasetsOperationsFormatLabel->maximumWidth(), 64);
  EXPECT_EQ(ui.calcDifferenceCondition1Edit->maximumWidth(), 63);
  EXPECT_EQ(ui.calcDifferenceCondition2Edit->maximumWidth(), 63);
  EXPECT_EQ(ui.averagesGroup->maximumHeight(), 9000);
  EXPECT_EQ(ui.averagesGroup->sizePolicy().horizontalStretch(), 1);
}

// The explicit keyboard chain through the spatial filter, derivative, sensor-group and interval
// pages, the statistics in their own order rather than the order they are built in.
TEST_F(CalculatePagesBForm, KeyboardFollowsTheChainThroughTheFirstPages) {
  // Written in the order the Tab key is meant to take. The interval statistics run from average
  // over maximum to median at the end, which differs from the order in the tables above.
  const std::vector<const char*> chain = {
      "SpatFiltGroup", "SpatFiltSigmaSpin", "gradientGroup", "gradientFirstDerivativeRadio",
      "gradientSecondDerivativeRadio", "sensorgroupGroup", "sensorgroupAverageRadio",
      "sensorgroupGlobalPowerRadio", "sensorgroupRootMeanSquareRadio", "intervalGroup",
      "intervalValueAverageRadio", "intervalValueMaximumRadio", "intervalValueMinimumRadio",
      "intervalValueFirstRadio", "intervalValueStdRadio", "intervalValueRmssdRadio",
      "intervalValueSumRadio", "intervalValueCountRadio", "intervalValueMedianRadio",
      "intervalsDockWidgetRadio", "timingFilesRadio", "markerTablesRadio", "markerTagEdit",
      // The permutation tab goes on from there.
      "calcPermutationTestCheck"};
  std::vector<QWidget*> wanted;
  // Turns the names into widgets. Only the last name may be absent from the form; for any other
  // missing name the string comparison fails and prints it.
  for (const char* name : chain) {
    if (QWidget* w = child(name))
      wanted.push_back(w);
    else
      EXPECT_STREQ(name, "calcPermutationTestCheck") << "not on the form";
  }
  // 24 names are listed, so at least 23 widgets must have been found. This also guarantees that
  // front() below has something to return.
  ASSERT_GE(wanted.size(), chain.size() - 1);
  // The listed controls in the order the focus chain meets them, from the first one round.
  std::vector<QWidget*> met;
  QWidget* w = wanted.front();
  // The focus chain is a ring through all widgets of the window, so the walk ends when it is back
  // at the start or has met enough controls. Widgets that are not listed are passed over, which
  // means the test fixes the relative order and not direct neighbourhood.
  do {
    if (std::find(wanted.begin(), wanted.end(), w) != wanted.end())
      met.push_back(w);
    w = w->nextInFocusChain();
  } while (w != wanted.front() && met.size() < wanted.size());
  // Falls short when the ring closes before each listed control was met. It must hold before the
  // comparison, which uses one index for both lists.
  ASSERT_EQ(met.size(), wanted.size());
  // Names the first place where the order departs. If the median came straight after the average,
  // the message at index 11 would show intervalValueMedianRadio where intervalValueMaximumRadio is
  // wanted.
  for (std::size_t i = 0; i < wanted.size(); ++i)
    EXPECT_EQ(met[i], wanted[i]) << i << ": " << met[i]->objectName().toStdString();
}

// Shows the real dialog, because whether a caption fits depends on the laid-out sizes, and these
// are settled only once the window has been shown. Along the way a picture of each page is saved
// for looking at by eye.
TEST_F(CalculatePagesBForm, EveryTextShowsWholeInTheDialog) {
  // A fixed size keeps the layout, and with it the result and the pictures, comparable between
  // runs. A larger size could hide a caption that is cut off at this one.
  dialog->resize(867, 973);
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
  const QString folder = vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots");
  // Creates missing parent folders too, and succeeds if the folder already exists. Its result is
  // not looked at here; a folder that could not be made shows up as a failed save.
  QDir().mkpath(folder);
  // Saves a picture and then checks the texts of one page. The page has to be made current before
  // the call, because grab() takes the dialog as it stands.
  const auto look = [&](QWidget* page, const QString& file) {
    SCOPED_TRACE(file.toStdString());
    // Switching pages or checking a box only queues part of the layout work. Handling the pending
    // events first lets both the picture and the measurement see the final geometry.
    QApplication::processEvents();
    EXPECT_TRUE(dialog->grab().save(folder + QLatin1Char('/') + file));
    const QStringList clipped = vornaTest::clippedTexts(page);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1String("\n")).toStdString();
  };
  // Stops at 17, since the data-out page at index 18 has three sub-pages that need a picture each
  // and is handled after the loop.
  for (int index = 8; index <= 17; ++index) {
    QWidget* page = ui.calculatorStackWidget->widget(index);
    ui.calculatorStackWidget->setCurrentIndex(index);
    // Switched on, so that nothing is drawn greyed.
    if (auto* box = page->findChild<QGroupBox*>(); box && box->isCheckable())
      box->setChecked(true);
    // The file is named after the page, which gives calculate_PageSpatFilt.png for index 8. As
    // page names differ, no picture overwrites another.
    look(page, QStringLiteral("calculate_%1.png").arg(page->objectName()));
  }
  ui.calculatorStackWidget->setCurrentWidget(ui.PageDataOut);
  // Makes the data-out page current once and then steps through its sub-pages, numbering the files
  // 0 to 2. The whole page is passed on each time, so its heading is measured together with the
  // sub-page.
  for (int sub = 0; sub < 3; ++sub) {
    ui.dataoutStackedWidget->setCurrentIndex(sub);
    look(ui.PageDataOut, QStringLiteral("calculate_PageDataOut_%1.png").arg(sub));
  }
}

} // namespace
