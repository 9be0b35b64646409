// The study configuration form's last four average view sub-pages (interpolation coefficients,
// snapshots, printing, plot arrays) as setupUi leaves them: each control with the class the
// dialog, the snapshot code and the viewer reach it by, its limits, items, texts and states; the
// enabling links of the snapshot naming, plot-array, overlap and metafile switches; the
// exclusive radio pairs; the file name that retranslation restores; the fonts.
#include "studyoptionsform.h"

#include <gtest/gtest.h>

#include <QtCore/QLocale>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace {

// GoogleTest builds a new fixture for each test, so a test may tick boxes, type text or
// retranslate without putting anything back, and the start values checked here are those of an
// untouched form.
struct AverageOutputForm : ::testing::Test {
  // Must stay the first member: ui and dialog below are references bound through this pointer
  // while the fixture is constructed, and members are initialised in declaration order. The
  // factory has to return a non-null form for the same reason.
  std::unique_ptr<vornaTest::StudyOptionsForm> form = vornaTest::studyOptionsForm();
  Ui::QVornaOptions& ui = form->ui;
  QDialog& dialog = *form->dialog;

  // The pages in stack order, for the tests that sweep all four. The names count from one and the
  // stack from zero, so Page11 is the widget at index 10.
  std::vector<QWidget*> pages() const {
    return {ui.viewAverageOptionsStackedWidgetPage11, ui.viewAverageOptionsStackedWidgetPage12,
            ui.viewAverageOptionsStackedWidgetPage13, ui.viewAverageOptionsStackedWidgetPage14};
  }
};

using vornaTest::ownEnabled;

// Returns the texts in index order, so comparing the result with a list checks the order of the
// items as well as their wording. An empty combo gives an empty list.
QStringList itemTexts(const QComboBox* combo) {
  QStringList texts;
  for (int i = 0; i < combo->count(); ++i)
    texts << combo->itemText(i);
  return texts;
}

TEST_F(AverageOutputForm, SubPagesSitAtTheirStackIndexesWithTheirTitles) {
  struct PageRow {
    int index;
    QWidget* page;
    QLabel* title;
    const char* text;
  };
  const std::vector<PageRow> table = {
      {10, ui.viewAverageOptionsStackedWidgetPage11, ui.lineColorLabel_20, "Coefficient files:"},
      {11, ui.viewAverageOptionsStackedWidgetPage12, ui.lineColorLabel_38, "Snapshots:"},
      {12, ui.viewAverageOptionsStackedWidgetPage13, ui.lineColorLabel_40, "Printing:"},
      {13, ui.viewAverageOptionsStackedWidgetPage14, ui.lineColorLabel_46, "Plot arrays:"},
  };
  QStackedWidget* stack = ui.viewAverageOptionsStackedWidget;
  // With 14 pages the indexes 10 to 13 of the table are the end of the stack. A page inserted
  // earlier shifts them, and this assertion stops the test before widget() is asked for the wrong
  // one.
  ASSERT_EQ(stack->count(), 14);
  for (const PageRow& row : table) {
    SCOPED_TRACE(row.text);
    ASSERT_NE(row.page, nullptr);
    EXPECT_EQ(stack->widget(row.index), row.page);
    EXPECT_EQ(row.title->text(), QLatin1String(row.text));
    // isAncestorOf also accepts a title nested inside inner containers, so the header may be
    // regrouped within its page but not moved to another.
    EXPECT_TRUE(row.page->isAncestorOf(row.title));
  }
  // The printing page is a header and nothing else.
  EXPECT_TRUE(ui.viewAverageOptionsStackedWidgetPage13->findChildren<QAbstractButton*>().isEmpty());
  // findChildren searches the whole subtree and matches derived classes, so this one base class
  // covers integer and decimal fields alike.
  EXPECT_TRUE(
      ui.viewAverageOptionsStackedWidgetPage13->findChildren<QAbstractSpinBox*>().isEmpty());
  EXPECT_TRUE(ui.viewAverageOptionsStackedWidgetPage13->findChildren<QComboBox*>().isEmpty());
  // The form shows the head model page first, whatever these pages hold.
  EXPECT_EQ(stack->currentIndex(), 4);
}

TEST_F(AverageOutputForm, SeparatorLinesSpanTheirPagesOnceShown) {
  // Widths mean something only after layout, so the dialog gets a fixed size and is shown. The
  // outer stack must be on the page that contains the inner stack, otherwise the sub-pages stay
  // hidden and keep unsettled sizes.
  dialog.resize(858, 1036);
  ui.stackedWidget->setCurrentWidget(ui.viewaverageOptions);
  dialog.show();
  for (QWidget* page : pages()) {
    SCOPED_TRACE(page->objectName().toStdString());
    ui.viewAverageOptionsStackedWidget->setCurrentWidget(page);
    // No event loop runs in the test. Delivering the posted events here lets pending layout
    // requests finish before the lines of the newly current page are measured.
    QCoreApplication::sendPostedEvents();
    int lines = 0;
    for (QFrame* frame : page->findChildren<QFrame*>()) {
      // QLabel derives from QFrame, so the search also returns captions and pictures; the shape
      // picks out the separator lines.
      if (frame->frameShape() != QFrame::HLine)
        continue;
      ++lines;
      EXPECT_EQ(frame->frameShadow(), QFrame::Plain) << frame->objectName().toStdString();
      // Half the page is a loose bound that leaves room for margins and indents: on a page 800
      // pixels wide a line must exceed 400. A line squeezed to its minimum width by the layout
      // fails.
      EXPECT_GT(frame->width(), page->width() / 2) << frame->objectName().toStdString();
      EXPECT_LE(frame->height(), 3) << frame->objectName().toStdString();
    }
    // The header line on each page, three more between the snapshot blocks.
    EXPECT_EQ(lines, page == ui.viewAverageOptionsStackedWidgetPage12 ? 4 : 1);
  }
}

TEST_F(AverageOutputForm, RegularisationKeepsThreeDecimalsAndNeverReachesZero) {
  QDoubleSpinBox* lambda = form->child<QDoubleSpinBox>("lambdaSpin");
  ASSERT_NE(lambda, nullptr);
  // The lookup by object name and the generated member must give the same widget, because code may
  // reach the field either way.
  EXPECT_EQ(lambda, ui.lambdaSpin);
  EXPECT_EQ(lambda->decimals(), 3);
  EXPECT_DOUBLE_EQ(lambda->minimum(), 0.001);
  EXPECT_DOUBLE_EQ(lambda->maximum(), 4.0);
  EXPECT_DOUBLE_EQ(lambda->singleStep(), 0.001);
  EXPECT_DOUBLE_EQ(lambda->value(), 0.02);
  EXPECT_TRUE(lambda->isAccelerated());
  EXPECT_GE(lambda->minimumWidth(), 55);
  // Fixes the decimal separator to a point, so the text comparison below does not depend on the
  // locale of the machine running the test.
  lambda->setLocale(QLocale::c());
  EXPECT_EQ(lambda->cleanText(), QStringLiteral("0.020"));
  // Nineteen steps of 0.001 down from 0.020 land exactly on the minimum of 0.001. The next step
  // would give zero, and the box holds it at the minimum instead.
  lambda->stepBy(-19);
  EXPECT_DOUBLE_EQ(lambda->value(), 0.001);
  lambda->stepBy(-1);
  EXPECT_DOUBLE_EQ(lambda->value(), 0.001);
  // Values set from code are clamped just like steps: 0.0 becomes 0.001 and, further down, 4.5
  // becomes 4.0.
  lambda->setValue(0.0);
  EXPECT_DOUBLE_EQ(lambda->value(), 0.001);
  lambda->setValue(4.5);
  EXPECT_DOUBLE_EQ(lambda->value(), 4.0);
  lambda->setValue(0.0204); // held to the thousandth
  EXPECT_DOUBLE_EQ(lambda->value(), 0.02);
}

TEST_F(AverageOutputForm, WholeNumberFieldsHoldTheirRangesAndStartValues) {
  // One row per integer field. The enabled column is the widget's own flag, not the state it shows
  // after its parents are taken into account.
  struct SpinRow {
    const char* name;
    int minimum, maximum, value;
    bool accelerated, enabled;
  };
  const std::vector<SpinRow> table = {
      {"snapshotAutomaticNamingStartIndex", 1, 10000, 1, true, false},
      {"snapshot3dQualitySpin", 1, 100, 100, true, true},
      {"snapshotCurveQualitySpin", 1, 100, 100, true, true},
      // Rows and columns keep the spin box's own range.
      {"rowsSubPlotSpin", 0, 99, 0, false, false},
      {"columnsSubPlotSpin", 0, 99, 0, false, false},
      {"backgroundOverlapVerticalSpin", 0, 100, 30, true, false},
      {"backgroundOverlapHorizontalSpin", 0, 100, 30, true, false},
  };
  for (const SpinRow& row : table) {
    SCOPED_TRACE(row.name);
    // Found as the class the dialog, the viewer and the snapshot code cast it to.
    QSpinBox* spin = form->child<QSpinBox>(row.name);
    ASSERT_NE(spin, nullptr);
    // The typed lookup would also accept a class derived from QSpinBox; comparing the class name
    // pins the exact type.
    EXPECT_STREQ(spin->metaObject()->className(), "QSpinBox");
    EXPECT_EQ(spin->minimum(), row.minimum);
    EXPECT_EQ(spin->maximum(), row.maximum);
    EXPECT_EQ(spin->value(), row.value);
    EXPECT_EQ(spin->singleStep(), 1);
    EXPECT_EQ(spin->isAccelerated(), row.accelerated);
    EXPECT_EQ(ownEnabled(spin), row.enabled);
    // One past each end must be pulled back to the limit: for the start index 0 becomes 1 and
    // 10001 becomes 10000. This comes after the start value check because it overwrites the value.
    // It also works on disabled fields, since being disabled blocks user input and not setValue.
    spin->setValue(row.minimum - 1);
    EXPECT_EQ(spin->value(), row.minimum);
    spin->setValue(row.maximum + 1);
    EXPECT_EQ(spin->value(), row.maximum);
  }
}

TEST_F(AverageOutputForm, FormatListsOfferTheirFormatsAndStartOnJpgAndSvg) {
  QComboBox* threeD = form->child<QComboBox>("snapshot3dFormatCombo");
  QComboBox* curves = form->child<QComboBox>("snapshotCurveFormatCombo");
  ASSERT_NE(threeD, nullptr);
  ASSERT_NE(curves, nullptr);
  const QStringList threeDFormats = {"BMP", "JPG", "MNG", "PNG", "PBM", "PGM",
                                     "PPM", "XBM", "XPM", "EPS", "PS",  "XFIG"};
  const QStringList curveFormats = {"SVG", "BMP", "JPG", "MNG", "PNG",
                                    "PBM", "PGM", "PPM", "XBM", "XPM"};
  // Holds the full set of expectations so that the same ones run before and after retranslation.
  // It captures by reference and therefore reads the live combos on both calls.
  const auto check = [&] {
    EXPECT_EQ(threeD->count(), 12);
    EXPECT_EQ(itemTexts(threeD), threeDFormats);
    // An index belongs to one list only: JPG is at 1 here but at 2 in the curve list, which has
    // SVG in front. Code that stores or compares indexes must not mix the two, and inserting an
    // item shifts those after it.
    EXPECT_EQ(threeD->currentIndex(), 1);
    EXPECT_EQ(threeD->currentText(), QStringLiteral("JPG"));
    EXPECT_EQ(curves->count(), 10);
    EXPECT_EQ(itemTexts(curves), curveFormats);
    EXPECT_EQ(curves->currentIndex(), 0);
    EXPECT_EQ(curves->currentText(), QStringLiteral("SVG"));
  };
  check();
  // The texts come by index in retranslation: running it again neither adds items nor moves
  // the current one.
  QVornaForms::retranslate(ui, &dialog);
  check();
  // Vector formats differ: the pictures of the 3D view can be written as PostScript or figures,
  // the curves as SVG.
  for (const char* only3d : {"EPS", "PS", "XFIG"})
    EXPECT_EQ(curves->findText(QLatin1String(only3d)), -1) << only3d;
  EXPECT_EQ(threeD->findText(QStringLiteral("SVG")), -1);
  for (QComboBox* combo : {threeD, curves}) {
    EXPECT_GE(combo->minimumWidth(), 60);
    EXPECT_TRUE(combo->isEnabled());
  }
}

TEST_F(AverageOutputForm, ButtonsCarryTheirClassTextAndState) {
  // The two enabled columns differ when a parent is disabled. The folder browse button is off in
  // both, while the clipboard check box has its own flag on and is still unavailable to the user.
  struct ButtonRow {
    const char* name;
    const char* className;
    const char* text;
    bool checked;
    bool ownEnabled;
    bool enabled; // as the user sees it, parents included
  };
  // Texts are compared raw, including the ampersands that mark keyboard shortcuts and the trailing
  // spaces. The four radio buttons share a page and use different letters, j, l, m and u, so a
  // changed caption should keep them distinct.
  const std::vector<ButtonRow> table = {
      {"deleteCoefficientFilesButton", "QToolButton", "...", false, true, true},
      {"automaticSnapShotNamingCheck", "QCheckBox", "Automatic numbered file naming", false, true,
       true},
      {"snapShotFolderBrowseButton", "QToolButton", "...", false, false, false},
      {"automaticSnapShots3dView", "QCheckBox", "Automatic snapshots from 3d view", false, false,
       false},
      // Inside the unchecked metafile group: its own flag on, disabled by the group.
      {"copyMetafileToClipboardCheck", "QCheckBox", "Copy metafile to clipboard", false, true,
       false},
      {"manualSubPlotArrCheck", "QCheckBox", "Manual (per dataset):", false, true, true},
      {"rowMajorRadioTiming", "QRadioButton", "Row ma&jor  ", true, true, true},
      {"columnMajorRadioTiming", "QRadioButton", "Co&lumn major  ", false, true, true},
      {"rowMajorRadioDataSets", "QRadioButton", "Row &major  ", false, true, true},
      {"columnMajorRadioDataSets", "QRadioButton", "Col&umn major  ", true, true, true},
      {"allowBackgroundOverlapCheck", "QCheckBox", "Allow overlap ", false, true, true},
      {"useDefaultZoom", "QCheckBox", "Use default zoom", true, true, true},
  };
  for (const ButtonRow& row : table) {
    SCOPED_TRACE(row.name);
    // Looked up through the common base so that one table can hold tool buttons, check boxes and
    // radio buttons; the class name check then pins the concrete type.
    QAbstractButton* button = form->child<QAbstractButton>(row.name);
    ASSERT_NE(button, nullptr);
    EXPECT_STREQ(button->metaObject()->className(), row.className);
    EXPECT_EQ(button->text(), QLatin1String(row.text));
    EXPECT_EQ(button->isChecked(), row.checked);
    EXPECT_EQ(ownEnabled(button), row.ownEnabled);
    EXPECT_EQ(button->isEnabled(), row.enabled);
  }
  // The two small tool buttons show pictures the program has.
  QToolButton* remove = ui.deleteCoefficientFilesButton;
  EXPECT_EQ(remove->iconSize(), QSize(22, 22));
  EXPECT_EQ(remove->maximumSize(), QSize(26, 26));
  // An icon object can exist although its picture file cannot be loaded. Asking for a pixmap
  // forces the load, so a wrong path or an unregistered resource shows up as null.
  EXPECT_FALSE(remove->icon().pixmap(22, 22).isNull());
  EXPECT_EQ(ui.snapShotFolderBrowseButton->maximumSize(), QSize(22, 20));
  EXPECT_FALSE(ui.snapShotFolderBrowseButton->icon().pixmap(22, 22).isNull());
  // The main window gives the delete button its action; the form leaves it without one.
  EXPECT_EQ(remove->defaultAction(), nullptr);
  ASSERT_NE(ui.actionDeleteCoefficients, nullptr);
}

TEST_F(AverageOutputForm, SnapshotNameFieldsStartDisabledAndRetranslationRestoresTheName) {
  QLineEdit* folder = form->child<QLineEdit>("snapShotFolderEdit");
  QLineEdit* name = form->child<QLineEdit>("snapShotFileNameEdit");
  ASSERT_NE(folder, nullptr);
  ASSERT_NE(name, nullptr);
  EXPECT_TRUE(folder->text().isEmpty());
  EXPECT_EQ(name->text(), QStringLiteral("SnapShot"));
  for (QLineEdit* edit : {folder, name}) {
    SCOPED_TRACE(edit->objectName().toStdString());
    EXPECT_FALSE(ownEnabled(edit));
    EXPECT_EQ(edit->maximumHeight(), 20);
  }
  // The file name takes twice the folder's share of the spare width.
  EXPECT_EQ(folder->sizePolicy().horizontalStretch(), 1);
  EXPECT_EQ(name->sizePolicy().horizontalStretch(), 2);
  // Both fields are changed first to tell the two behaviours apart. Retranslation sets the file
  // name text again, so a typed name is replaced by the default, while the folder is left alone
  // and keeps what was entered.
  name->setText(QStringLiteral("mine"));
  folder->setText(QStringLiteral("/data/pictures"));
  QVornaForms::retranslate(ui, &dialog);
  EXPECT_EQ(name->text(), QStringLiteral("SnapShot"));
  QVornaForms::retranslate(ui, &dialog);
  EXPECT_EQ(name->text(), QStringLiteral("SnapShot"));
  EXPECT_EQ(folder->text(), QStringLiteral("/data/pictures"));
}

TEST_F(AverageOutputForm, MetafileGroupHoldsOnlyTheClipboardChoice) {
  // A checkable group box that is unchecked disables its contents, so this one control is both the
  // caption and the switch of the block.
  QGroupBox* group = form->child<QGroupBox>("inkscapeExportGroup");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->title(),
            QStringLiteral("Crea&te enhanced metafile (Windows only, requires Inkscape)"));
  EXPECT_TRUE(group->isCheckable());
  EXPECT_FALSE(group->isChecked());
  EXPECT_FALSE(group->isFlat());
  // Which converter runs is an application setting: the group (and the whole snapshot page)
  // offers no field for a program path, only the clipboard choice and the two name fields.
  const QList<QWidget*> inside = group->findChildren<QWidget*>();
  ASSERT_EQ(inside.size(), 1);
  EXPECT_EQ(inside.first(), ui.copyMetafileToClipboardCheck);
  auto* grid = qobject_cast<QGridLayout*>(group->layout());
  ASSERT_NE(grid, nullptr);
  // The start values are deliberately impossible results. If the check box were not in this grid,
  // indexOf would give -1, getItemPosition would leave the variables untouched and the
  // expectations below would fail.
  int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
  grid->getItemPosition(grid->indexOf(ui.copyMetafileToClipboardCheck), &row, &column, &rowSpan,
                        &columnSpan);
  EXPECT_EQ(row, 0);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(columnSpan, 2);
  // A set, because the order in which findChildren returns the edits is of no interest. Spin boxes
  // contain a line edit of their own, for example the one for the start index, and these are
  // skipped by looking at the parent.
  std::set<QLineEdit*> edits;
  for (QLineEdit* edit : ui.viewAverageOptionsStackedWidgetPage12->findChildren<QLineEdit*>())
    if (!qobject_cast<QAbstractSpinBox*>(edit->parentWidget())) // not a spin box's own editor
      edits.insert(edit);
  EXPECT_EQ(edits, (std::set<QLineEdit*>{ui.snapShotFolderEdit, ui.snapShotFileNameEdit}));
}

// One switch and the widgets it controls. The page bounds the sweep for side effects: widgets
// outside it are not looked at.
struct EnableLinkRow {
  QWidget* sender; // a check box, or a checkable group box
  QWidget* page;
  // States the expected number of receivers apart from the list. The test compares it with the
  // list and with a set built from it, so a widget listed twice (8 entries, 7 distinct) is caught
  // as well as a forgotten one.
  std::size_t count;
  std::vector<QWidget*> receivers;
};

// QGroupBox and QAbstractButton each have setChecked but share no base class that declares it,
// hence the two casts. The sender must be one of the two, as the second cast is used without a
// null check.
void setSenderChecked(QWidget* sender, bool on) {
  if (auto* group = qobject_cast<QGroupBox*>(sender))
    group->setChecked(on);
  else
    qobject_cast<QAbstractButton*>(sender)->setChecked(on);
}

TEST_F(AverageOutputForm, EachSwitchEnablesExactlyItsReceiversBothWays) {
  const std::vector<EnableLinkRow> links = {
      {ui.automaticSnapShotNamingCheck,
       ui.viewAverageOptionsStackedWidgetPage12,
       8,
       {ui.lineColorLabel_42, ui.snapShotFolderEdit, ui.snapShotFolderBrowseButton,
        ui.lineColorLabel_44, ui.snapShotFileNameEdit, ui.lineColorLabel_45,
        ui.snapshotAutomaticNamingStartIndex, ui.automaticSnapShots3dView}},
      {ui.manualSubPlotArrCheck,
       ui.viewAverageOptionsStackedWidgetPage14,
       4,
       {ui.lineColorLabel_3, ui.rowsSubPlotSpin, ui.lineColorLabel_4, ui.columnsSubPlotSpin}},
      {ui.allowBackgroundOverlapCheck,
       ui.viewAverageOptionsStackedWidgetPage14,
       4,
       {ui.lineColorLabel_13, ui.backgroundOverlapVerticalSpin, ui.lineColorLabel_5,
        ui.backgroundOverlapHorizontalSpin}},
      {ui.inkscapeExportGroup,
       ui.viewAverageOptionsStackedWidgetPage12,
       1,
       {ui.copyMetafileToClipboardCheck}},
  };
  for (const EnableLinkRow& link : links) {
    SCOPED_TRACE(link.sender->objectName().toStdString());
    ASSERT_EQ(link.receivers.size(), link.count);
    const std::set<QWidget*> receivers(link.receivers.begin(), link.receivers.end());
    ASSERT_EQ(receivers.size(), link.count);
    for (QWidget* receiver : link.receivers)
      EXPECT_FALSE(receiver->isEnabled()) << receiver->objectName().toStdString();
    // Two rounds of on and off show that switching off brings back a state from which switching on
    // works again. Each link ends switched off, so the next row finds its page as it was at the
    // start.
    for (int round = 0; round < 2; ++round) {
      for (bool on : {true, false}) {
        // Every other widget of the page keeps its state: the switch reaches only its own.
        // (A receiver's own inner widgets, such as a spin box's editor, follow their receiver.)
        std::map<QWidget*, bool> before;
        // The snapshot is taken anew before each toggle and leaves out the direct children of
        // receivers. Without that exclusion a spin box's editor, which changes along with the box,
        // would appear in the changed set and break the comparison.
        for (QWidget* w : link.page->findChildren<QWidget*>())
          if (!receivers.count(w->parentWidget()))
            before[w] = w->isEnabled();
        setSenderChecked(link.sender, on);
        std::set<QWidget*> changed;
        for (const auto& [w, was] : before)
          if (w->isEnabled() != was)
            changed.insert(w);
        // Equality works in both directions: a missing link leaves a receiver out of the set and a
        // stray link adds a widget. It relies on the receivers being in the opposite state before
        // each toggle, which the check ahead of the rounds establishes.
        EXPECT_EQ(changed, receivers) << "round " << round << (on ? " on" : " off");
        for (QWidget* receiver : link.receivers) {
          EXPECT_EQ(receiver->isEnabled(), on) << receiver->objectName().toStdString();
          // The own flag can differ from the visible state. The clipboard check box starts with
          // its flag on and is disabled through its group, yet after the first switch off its own
          // flag must be off too, so the toggle has to reach the widget itself.
          EXPECT_EQ(ownEnabled(receiver), on) << receiver->objectName().toStdString();
        }
      }
    }
  }
}

TEST_F(AverageOutputForm, TimingAndDataSetPairsExcludeWithinTheirGroupOnly) {
  // Qt makes radio buttons exclusive among siblings of one parent. The two group boxes are thus
  // what keeps the pairs independent; moving all four buttons into a single parent would allow
  // just one of them to be checked.
  EXPECT_EQ(ui.rowMajorRadioTiming->parentWidget(), ui.groupBox_6);
  EXPECT_EQ(ui.columnMajorRadioTiming->parentWidget(), ui.groupBox_6);
  EXPECT_EQ(ui.rowMajorRadioDataSets->parentWidget(), ui.groupBox_7);
  EXPECT_EQ(ui.columnMajorRadioDataSets->parentWidget(), ui.groupBox_7);
  EXPECT_EQ(ui.groupBox_6->title(), QStringLiteral("Timing"));
  EXPECT_EQ(ui.groupBox_7->title(), QStringLiteral("Datasets"));

  // The form starts with Timing on row major and Datasets on column major. Each step checks the
  // unchecked button of one pair, expects its partner to drop out, and confirms that the other
  // pair stays as the previous step left it.
  ui.columnMajorRadioTiming->setChecked(true);
  EXPECT_FALSE(ui.rowMajorRadioTiming->isChecked());
  EXPECT_FALSE(ui.rowMajorRadioDataSets->isChecked());
  EXPECT_TRUE(ui.columnMajorRadioDataSets->isChecked());

  ui.rowMajorRadioDataSets->setChecked(true);
  EXPECT_FALSE(ui.columnMajorRadioDataSets->isChecked());
  EXPECT_TRUE(ui.columnMajorRadioTiming->isChecked());
  EXPECT_FALSE(ui.rowMajorRadioTiming->isChecked());

  ui.rowMajorRadioTiming->setChecked(true);
  EXPECT_FALSE(ui.columnMajorRadioTiming->isChecked());
  EXPECT_TRUE(ui.rowMajorRadioDataSets->isChecked());
}

TEST_F(AverageOutputForm, TextShowingWidgetsUseTheTwelvePointFontWithNamedExceptions) {
  struct FontRow {
    const char* family;
    int points;
  };
  // Exceptions are keyed by object name, so renaming one of these widgets makes the sweep expect
  // the 12 point default for it.
  const std::map<QString, FontRow> exceptions = {
      {"deleteCoefficientFilesButton", {"Sans Serif", 6}},
      {"snapShotFolderBrowseButton", {"Lucida Grande", 7}},
      {"label_165", {"Lucida Grande", 9}},
      {"label_167", {"Lucida Grande", 9}},
      {"label_169", {"Lucida Grande", 9}},
  };
  // The header pictures inherit the dialog's font.
  const std::set<QWidget*> pictures = {ui.label_159, ui.label_161, ui.label_162, ui.label_163};
  int checked = 0;
  for (QWidget* page : pages()) {
    for (QWidget* w : page->findChildren<QWidget*>()) {
      SCOPED_TRACE(w->objectName().toStdString());
      if (pictures.count(w)) {
        // Qt sets this attribute when a widget is given a font of its own, so false means the font
        // is inherited. The pictures are labels too and must leave the loop here, before the 12
        // point rule is applied.
        EXPECT_FALSE(w->testAttribute(Qt::WA_SetFont));
        EXPECT_TRUE(w->property("scaledContents").toBool());
        continue;
      }
      // Plain containers and separator lines fall through all these casts and are skipped. The
      // editors inside spin boxes do match as line edits; they have no entry among the exceptions
      // and are held to the default font.
      const bool showsText = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w) ||
                             qobject_cast<QGroupBox*>(w) || qobject_cast<QLineEdit*>(w);
      if (!showsText)
        continue;
      const auto found = exceptions.find(w->objectName());
      const FontRow want = found == exceptions.end() ? FontRow{"Lucida Grande", 12} : found->second;
      // family() returns the name that was requested, not the font the system substitutes, so the
      // check also passes on a machine where Lucida Grande is not installed.
      EXPECT_EQ(w->font().family(), QLatin1String(want.family));
      EXPECT_EQ(w->font().pointSize(), want.points);
      ++checked;
    }
  }
  // The four pages hold well over sixty captions and controls; a sweep that found none would
  // prove nothing.
  EXPECT_GT(checked, 60);
}

} // namespace
