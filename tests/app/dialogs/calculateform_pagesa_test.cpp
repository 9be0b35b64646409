// The data-in, baseline, calibrate, normalize and temporal filter pages of the calculate form and
// its filter summary page as setupUi leaves them: classes, own enabled and checked states, texts,
// ranges, fonts and sizes of the controls, where the pages sit in the step stack, the enabling
// links the form makes itself, their tab order, and a look at the pages shown.
#include "dialogs/calculate/qvornacalculatedialogform.h"
#include "mainwindow/vornaresources.h"
#include "vornaapptest.h"

#include "clippedtexts.h"
#include "screenshotlook.h"
#include "widgets/qvornapixmaplabel.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>

#include <memory>
#include <vector>

namespace {

// A plain dialog under the calculate dialog's object name with the form set up on it, as the
// dialog sets it up before anything changes.
struct PagesaForm {
  // Owns the widgets that setUp puts on the dialog. The pointers in ui refer to those widgets and
  // don't keep them alive, so neither they nor results of child() may be used after the PagesaForm
  // is gone.
  std::unique_ptr<QDialog> dialog;
  Ui::QVornaCalculateDialog ui;

  // Searches the dialog's whole widget tree by object name and yields nullptr when nothing of type
  // T has that name, so callers assert on the result before using it. With the default T a control
  // of the wrong class is still found, and a test can then report its real class instead of a
  // missing widget.
  template <class T = QWidget> T* child(const char* name) const {
    return dialog->findChild<T*>(QLatin1String(name));
  }
};

// Builds a fresh form per call, so clicks and values set in one test can't leak into another. The
// order matters: the application object has to exist before a QDialog can be built, and the
// resources are initialised before setUp creates the controls.
std::unique_ptr<PagesaForm> pagesaForm() {
  vornaTest::application();
  initVornaResources();
  auto form = std::make_unique<PagesaForm>();
  form->dialog = std::make_unique<QDialog>();
  form->dialog->setObjectName(QStringLiteral("QVornaCalculateDialog"));
  QVornaForms::setUp(form->ui, form->dialog.get());
  return form;
}

// The widget's own enabled flag, whatever its ancestors.
bool pagesaOwnEnabled(const QWidget* widget) {
  // Qt sets WA_ForceDisabled when a widget is disabled by its own setEnabled(false), not when it
  // is disabled through a parent. An unchecked group box also disables its children without
  // leaving this flag on them. So calibrateSlopeEdit counts as enabled here although
  // calibrateGroup starts unchecked and isEnabled() gives false.
  return !widget->testAttribute(Qt::WA_ForceDisabled);
}

// Lies outside 0 and 1 so that one field answers two questions: checked != kPagesaNoCheck means
// the control is checkable, and checked == 1 means it is on. For a plain push button both come out
// false.
constexpr int kPagesaNoCheck = -1;

// One expected row of the start state. The enabled field is the widget's own flag as
// pagesaOwnEnabled reads it, so a control inside an unchecked group box is still listed as true
// when nothing disables it directly.
struct PagesaControl {
  const char* name;
  const char* className;
  bool enabled;
  int checked;      // kPagesaNoCheck, 0 or 1; for a group box its checkable state as well
  const char* text; // text, title or caption; nullptr where it is not checked here
};

// Texts are compared with their mnemonic ampersands, so moving a shortcut letter in the form
// breaks a row here. Names don't tell the class: DATAIN_onlyFilenamesContainingStrLabel is a check
// box. Several radio buttons are listed as checked at once because Qt makes radio buttons
// exclusive per parent, and these sit in different boxes.
const PagesaControl kPagesaControls[] = {
    // data in: the two sources
    {"databaseDataGroup", "QRadioButton", true, 0, "&Database data"},
    {"databaseDataGroup_2", "QGroupBox", true, kPagesaNoCheck, ""},
    {"erperfDataGroup", "QRadioButton", true, 1,
     "&Evoked data (ERP/ERF/Wavelet/Source localization)"},
    {"erperfDataGroup_2", "QGroupBox", true, kPagesaNoCheck, ""},
    // data in: the results database
    {"dataBaseEcgDataCheck", "QCheckBox", true, 0, "ecg"},
    {"dataBaseEdaDataCheck", "QCheckBox", true, 0, "eda"},
    {"dataBasePulseDataCheck", "QCheckBox", false, 0, "pulse"},
    {"dataBaseRespDataCheck", "QCheckBox", false, 0, "resp"},
    {"dataBaseSpectralDataCheck", "QCheckBox", false, 0, "spec."},
    {"dataBaseEmgDataCheck", "QCheckBox", false, 0, "emg"},
    {"dataBaseStartleDataCheck", "QCheckBox", true, 0, "startle"},
    {"dataBaseCrossspectralDataCheck", "QCheckBox", false, 0, "cross."},
    {"dataBaseIcgDataCheck", "QCheckBox", false, 0, "icg"},
    {"dataBaseBpDataCheck", "QCheckBox", false, 0, "bp"},
    {"dataBaseAccelDataCheck", "QCheckBox", false, 0, "accel"},
    {"dataBaseTempDataCheck", "QCheckBox", false, 0, "temp"},
    {"dataBaseEcgDataButton", "QPushButton", false, kPagesaNoCheck, "..."},
    {"dataBaseEdaDataButton", "QPushButton", false, kPagesaNoCheck, "..."},
    {"dataBasePulseDataButton", "QPushButton", false, kPagesaNoCheck, "..."},
    {"dataBaseRespDataButton", "QPushButton", false, kPagesaNoCheck, "..."},
    {"dataBaseSpectralDataButton", "QPushButton", false, kPagesaNoCheck, "..."},
    {"dataBaseEmgDataButton", "QPushButton", false, kPagesaNoCheck, "..."},
    {"dataBaseStartleDataButton", "QPushButton", false, kPagesaNoCheck, "..."},
    {"dataBaseCrossspectralDataButton", "QPushButton", false, kPagesaNoCheck, "..."},
    {"dataBaseIcgDataButton", "QPushButton", false, kPagesaNoCheck, "..."},
    {"dataBaseBpDataButton", "QPushButton", false, kPagesaNoCheck, "..."},
    {"dataBaseAccelDataButton", "QPushButton", false, kPagesaNoCheck, "..."},
    {"dataBaseTempDataButton", "QPushButton", false, kPagesaNoCheck, "..."},
    {"filesInDataBaseRadio", "QRadioButton", true, 0, "&all files/sessions in database"},
    {"filesInBatchRadio", "QRadioButton", true, 1, "files in &batch"},
    // data in: evoked data
    {"DATAIN_openedDataSetsRadio", "QRadioButton", true, 0, "ope&ned datasets"},
    {"DATAIN_openedDataSetsList", "QListWidget", false, kPagesaNoCheck, nullptr},
    {"DATAIN_datasetsInBatchRadio", "QRadioButton", true, 1, "&files in batch"},
    {"DATAIN_filesInFolderRadio", "QRadioButton", true, 0, "files &in folder:"},
    {"DATAIN_filesInFolderEdit", "QLineEdit", false, kPagesaNoCheck, ""},
    {"DATAIN_filesInFolderBrowseButton", "QPushButton", false, kPagesaNoCheck, "..."},
    {"DATAIN_onlyFilenamesContainingStrLabel", "QCheckBox", true, 0,
     "only filenames containing searchstring:"},
    {"DATAIN_onlyFilenamesContainingStrEdit", "QLineEdit", false, kPagesaNoCheck, ""},
    // baseline, calibrate, normalize
    {"baselineGroup", "QGroupBox", true, 0, "calculate &baseline"},
    {"baselineStartSpin", "QSpinBox", true, kPagesaNoCheck, nullptr},
    {"baselineEndSpin", "QSpinBox", true, kPagesaNoCheck, nullptr},
    {"calibrateGroup", "QGroupBox", true, 0, "c&alibrate"},
    {"calibrateSlopeEdit", "QLineEdit", true, kPagesaNoCheck, ""},
    {"calibrateInterceptEdit", "QLineEdit", true, kPagesaNoCheck, ""},
    {"normalizeGroup", "QGroupBox", true, 0, "&normalize"},
    {"normalizeZTransformRadio", "QRadioButton", true, 0, "&z-transform (M=0, SD=1)"},
    {"normalizeMinus1Plus1Radio", "QRadioButton", true, 0, "-&1 <=> +1"},
    {"normalizeZeroOneRadio", "QRadioButton", true, 0, "&0 <=> +1"},
    {"normalizeConditionsRadio", "QRadioButton", true, 0, "&each conditions"},
    {"normalizeSessionsRadio", "QRadioButton", true, 0, "each &session"},
    {"normalizeSubjectsRadio", "QRadioButton", true, 0, "eac&h subjects"},
    {"normalizeAllDataRadio", "QRadioButton", true, 1, "&all data"},
    // the filter pages (the letter case of "band" as the names have it)
    {"CALCULATE_LowPassGroup", "QGroupBox", true, 0, "&activate lowpass filter"},
    {"CALCULATE_HighPassGroup", "QGroupBox", true, 0, "&activate highpass  filter"},
    {"CALCULATE_StopbandGroup", "QGroupBox", true, 0, "&activate stopband filter"},
    {"CALCULATE_PassBandGroup", "QGroupBox", true, 0, "&activate passband filter"},
    {"CALCULATE_LowPassConfigureButton", "QPushButton", true, kPagesaNoCheck, "configure"},
    {"CALCULATE_HighPassConfigureButton", "QPushButton", true, kPagesaNoCheck, "configure"},
    {"CALCULATE_StopbandConfigureButton", "QPushButton", true, kPagesaNoCheck, "configure"},
    {"CALCULATE_PassbandConfigureButton", "QPushButton", true, kPagesaNoCheck, "configure"},
};

// The filter pages: the name stem of their labels, graphs and summary fields, and their group
// box (its letter case as the names have it).
struct PagesaFilter {
  // Kept apart from the group name because one can't be built from the other: the stem "StopBand"
  // goes with "CALCULATE_StopbandGroup", and object name lookups are case sensitive.
  const char* stem;
  const char* group;
};
// The order counts as well as the content: the summary page test takes entry k to fill grid rows
// 2k and 2k + 1, so LowPass stands for rows 0 and 1 and PassBand for rows 6 and 7.
const PagesaFilter kPagesaFilters[] = {
    {"LowPass", "CALCULATE_LowPassGroup"},
    {"HighPass", "CALCULATE_HighPassGroup"},
    {"StopBand", "CALCULATE_StopbandGroup"},
    {"PassBand", "CALCULATE_PassBandGroup"},
};

// Joins the three parts without changing letter case: "LowPass" and "Type" give
// "CALCULATE_LowPassType". The configure buttons can't be reached this way for the stop and pass
// band, whose button names write "band" in lower case.
QString pagesaFilterName(const char* stem, const char* suffix) {
  return QStringLiteral("CALCULATE_") + QLatin1String(stem) + QLatin1String(suffix);
}

// Walks the table once on an untouched form. Checks common to all widgets come first, then the
// cast picks those for group boxes, buttons or line edits. Spin boxes and the list match no
// branch; their ranges and items have tests of their own further down.
TEST(CalculateFormPagesA, ControlsHaveTheirClassesStatesAndTexts) {
  const auto form = pagesaForm();
  for (const PagesaControl& c : kPagesaControls) {
    SCOPED_TRACE(c.name);
    QWidget* w = form->child(c.name);
    ASSERT_NE(w, nullptr);
    // Compares the exact class name, which a cast would not do: a subclass of QPushButton would
    // pass qobject_cast but fail here.
    EXPECT_STREQ(w->metaObject()->className(), c.className);
    EXPECT_EQ(pagesaOwnEnabled(w), c.enabled);
    // The dialog is never shown in this test, so isVisible() would be false throughout.
    // isVisibleTo asks whether the widget would appear once its parent does, which fails only for
    // a control that was hidden explicitly.
    EXPECT_TRUE(w->isVisibleTo(w->parentWidget()));
    const QString text = QString::fromUtf8(c.text ? c.text : "");
    if (auto* group = qobject_cast<QGroupBox*>(w)) {
      // QGroupBox is not a QAbstractButton although it can carry a check mark, so it needs its own
      // branch. A box without a check mark reports isChecked() as false, which agrees with
      // kPagesaNoCheck == 1 being false.
      EXPECT_EQ(group->isCheckable(), c.checked != kPagesaNoCheck);
      EXPECT_EQ(group->isChecked(), c.checked == 1);
      if (c.text) {
        EXPECT_EQ(group->title(), text);
      }
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
      EXPECT_EQ(button->isCheckable(), c.checked != kPagesaNoCheck);
      // Radio buttons are auto-exclusive by default in Qt, while check boxes and push buttons are
      // not. The tests that switch between choices depend on this, since a radio button without
      // the flag would leave its neighbour checked.
      EXPECT_EQ(button->autoExclusive(), qobject_cast<QRadioButton*>(w) != nullptr);
      EXPECT_EQ(button->isChecked(), c.checked == 1);
      if (c.text) {
        EXPECT_EQ(button->text(), text);
      }
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      // Unlike the two branches above, this one compares the text even for a nullptr entry, which
      // was turned into an empty string. A new line edit row can't opt out of the text check by
      // passing nullptr.
      EXPECT_EQ(edit->text(), text);
      EXPECT_FALSE(edit->isReadOnly());
    }
  }
}

// The labels and graph of every filter page: the Type, Order, FPass and FStop captions follow the
// group box, the APass, AStop and Auto order captions are switched off on their own.
TEST(CalculateFormPagesA, FilterLabelsAndGraphsStartAsPlaceholders) {
  const auto form = pagesaForm();
  // Looked up by suffix, compared by caption, and the two differ for RPass and RStop, which show
  // "APass:" and "AStop:". The enabled column is again the label's own flag, so true doesn't mean
  // that the label looks enabled while its group is unchecked.
  const struct {
    const char* suffix;
    const char* caption;
    bool enabled;
  } labels[] = {
      {"Type", "Type:", true},
      {"Order", "Order:", true},
      {"FPass", "FPass:", true},
      {"FStop", "FStop:", true},
      {"RPass", "APass:", false},
      {"RStop", "AStop:", false},
      {"AutoOrder", "Auto order:", false},
  };
  for (const PagesaFilter& f : kPagesaFilters) {
    const char* stem = f.stem;
    SCOPED_TRACE(stem);
    for (const auto& l : labels) {
      SCOPED_TRACE(l.suffix);
      auto* caption = form->dialog->findChild<QLabel*>(pagesaFilterName(stem, l.suffix));
      ASSERT_NE(caption, nullptr);
      // findChild<QLabel*> would also accept a class derived from QLabel, so the exact name is
      // checked to make sure that the caption is a plain label.
      EXPECT_STREQ(caption->metaObject()->className(), "QLabel");
      EXPECT_EQ(caption->text(), QLatin1String(l.caption));
      EXPECT_EQ(pagesaOwnEnabled(caption), l.enabled);
    }
    // Searching for the derived class makes the lookup itself the class check: a plain QLabel
    // under this name would give nullptr.
    auto* graph = form->dialog->findChild<QVornaWidgets::QVornaPixmapLabel*>(
        pagesaFilterName(stem, "ResponseGraph"));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->fallbackText(), QStringLiteral("not configured"));
    EXPECT_TRUE(graph->imagePath().isEmpty());
    EXPECT_TRUE(pagesaOwnEnabled(graph));
    // The graph sits in a nested layout, but layouts are not widget parents, so the group box is
    // its direct parent. That is what lets the group's check mark enable and disable it.
    EXPECT_EQ(graph->parentWidget()->objectName(), QLatin1String(f.group));
  }
}

// Pages 0 to 7 and 19 of the step stack, with their headers: the icon label and the title.
TEST(CalculateFormPagesA, PagesSitInTheStackWithTheirHeaders) {
  const auto form = pagesaForm();
  const struct {
    int index;
    const char* page;
    const char* title; // nullptr: the page has no header
  } pages[] = {
      {0, "PageDataIn", "data in:"},
      {1, "PageBaseline", "baseline"},
      {2, "PageCalibrate", "calibrate"},
      {3, "PageNormalize", "normalize:"},
      {4, "PageLowPass", "lowpass filter (ERP/ERF only):"},
      {5, "PageHighPass", "highpass filter  (ERP/ERF only):"},
      {6, "PageStopBand", "stopband filter  (ERP/ERF only):"},
      {7, "PagePassBand", "passband filter  (ERP/ERF only):"},
      {19, "PageMisc", nullptr},
  };
  QStackedWidget* stack = form->ui.calculatorStackWidget;
  // Fixes the stack's size, because the pages are addressed by number: 19 is the last valid index,
  // and a page inserted before it would shift those behind it. widget() gives nullptr for an index
  // out of range, which the assertion in the loop catches.
  ASSERT_EQ(stack->count(), 20);
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    QWidget* page = stack->widget(p.index);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->objectName(), QLatin1String(p.page));
    auto* grid = qobject_cast<QGridLayout*>(page->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->columnCount(), 1);
    // The page without a title leaves the loop early, since the header, rule and bottom spacer
    // checks below would fail on it. Line edits are not frames, so its fields don't show up in the
    // search for QFrame.
    if (!p.title) {
      // No header, rule or group: only the fields (a label or a rule is a frame).
      EXPECT_TRUE(page->findChildren<QFrame*>().isEmpty());
      continue;
    }
    // The header is a layout nested in cell (0, 0), not a widget. Had a widget been placed there,
    // head->layout() would be nullptr, the cast would pass that on and the assertion on row would
    // stop the test.
    QLayoutItem* head = grid->itemAtPosition(0, 0);
    ASSERT_NE(head, nullptr);
    auto* row = qobject_cast<QHBoxLayout*>(head->layout());
    ASSERT_NE(row, nullptr);
    // Icon, title and a closing spacer. The count is asserted before the items are fetched because
    // itemAt() gives nullptr beyond the end and the next lines dereference what it returns.
    ASSERT_EQ(row->count(), 3);
    auto* icon = qobject_cast<QLabel*>(row->itemAt(0)->widget());
    auto* title = qobject_cast<QLabel*>(row->itemAt(1)->widget());
    ASSERT_NE(icon, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_NE(row->itemAt(2)->spacerItem(), nullptr);
    EXPECT_TRUE(icon->text().isEmpty());
    EXPECT_TRUE(icon->hasScaledContents());
    // Together with scaled contents the 32 by 32 limit fits a pixmap of another size into the icon
    // area, where it would otherwise be cut.
    EXPECT_EQ(icon->maximumSize(), QSize(32, 32));
    // An image that can't be loaded yields a null pixmap without an error, and the label would
    // just stay blank. This line is what turns a wrong resource path or an uninitialised resource
    // into a test failure.
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_EQ(title->text(), QLatin1String(p.title));
    EXPECT_EQ(title->font().family(), QStringLiteral("Lucida Grande"));
    EXPECT_EQ(title->font().pointSize(), 12);
    QLayoutItem* ruleItem = grid->itemAtPosition(1, 0);
    ASSERT_NE(ruleItem, nullptr);
    // QLabel derives from QFrame, so the cast alone would accept a label in row 1. The HLine shape
    // below is what identifies the rule, and its fixed vertical policy keeps it from taking up
    // spare height.
    auto* rule = qobject_cast<QFrame*>(ruleItem->widget());
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->frameShape(), QFrame::HLine);
    EXPECT_EQ(rule->frameShadow(), QFrame::Plain);
    EXPECT_EQ(rule->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    // The content stays at the top: the last row is a vertical spacer that takes the room.
    QLayoutItem* last = grid->itemAtPosition(grid->rowCount() - 1, 0);
    ASSERT_NE(last, nullptr);
    ASSERT_NE(last->spacerItem(), nullptr);
    EXPECT_TRUE(last->expandingDirections() & Qt::Vertical);
  }
}

// Checks each spin box's range and start value, then that the two are independent. The baseline
// group stays unchecked throughout: setValue works on a disabled spin box, so the values can be
// set without enabling anything.
TEST(CalculateFormPagesA, BaselineSpinsSpanZeroToFiveThousandEachOnItsOwn) {
  const auto form = pagesaForm();
  for (QSpinBox* spin : {form->ui.baselineStartSpin, form->ui.baselineEndSpin}) {
    SCOPED_TRACE(spin->objectName().toStdString());
    EXPECT_EQ(spin->minimum(), 0);
    EXPECT_EQ(spin->maximum(), 5000);
    EXPECT_EQ(spin->singleStep(), 1);
    EXPECT_EQ(spin->value(), 0);
    EXPECT_TRUE(spin->isAccelerated());
  }
  // The form does not keep the start below the end.
  form->ui.baselineStartSpin->setValue(4000);
  // Start is now 4000 and end 10, and both values stay, so no signal in the form corrects one from
  // the other. Code that reads the pair can't take start <= end from the form.
  form->ui.baselineEndSpin->setValue(10);
  EXPECT_EQ(form->ui.baselineStartSpin->value(), 4000);
  EXPECT_EQ(form->ui.baselineEndSpin->value(), 10);
  // setValue clamps to the range instead of rejecting the value, so 5001 becomes 5000 rather than
  // leaving the 10 from before.
  form->ui.baselineEndSpin->setValue(5001);
  EXPECT_EQ(form->ui.baselineEndSpin->value(), 5000);
}

// Pins the distance between rows and the row left empty in two of the grids. The group pointers
// come from ui directly, so a renamed member shows up when compiling and not as a failed lookup.
TEST(CalculateFormPagesA, GroupGridsKeepTheirRowSpacing) {
  const auto form = pagesaForm();
  const struct {
    QGroupBox* group;
    int spacing;
  } grids[] = {
      {form->ui.baselineGroup, 4},
      {form->ui.calibrateGroup, 4},
      {form->ui.normalizeGroup, 0},
  };
  for (const auto& g : grids) {
    SCOPED_TRACE(g.group->objectName().toStdString());
    auto* grid = qobject_cast<QGridLayout*>(g.group->layout());
    ASSERT_NE(grid, nullptr);
    // When a layout has no vertical spacing of its own, this getter falls back on the style's
    // value. An exact 4 or 0 therefore guards against the setting being dropped, as far as the
    // style's value differs.
    EXPECT_EQ(grid->verticalSpacing(), g.spacing);
  }
  // Row 1 of the baseline and calibrate grids stays empty.
  for (QGroupBox* group : {form->ui.baselineGroup, form->ui.calibrateGroup}) {
    auto* grid = qobject_cast<QGridLayout*>(group->layout());
    ASSERT_NE(grid, nullptr);
    // itemAtPosition also reports an item that merely spans the cell, so nullptr rules out both a
    // control placed in row 1 and a taller one reaching into it from row 0.
    EXPECT_EQ(grid->itemAtPosition(1, 0), nullptr);
    EXPECT_EQ(grid->itemAtPosition(1, 1), nullptr);
  }
}

// The form puts no limit on the two calibration fields, so code that reads them has to expect text
// that is not a number, and an empty string too, since that is how they start.
TEST(CalculateFormPagesA, CalibrateEditsTakeAnyText) {
  const auto form = pagesaForm();
  for (QLineEdit* edit : {form->ui.calibrateSlopeEdit, form->ui.calibrateInterceptEdit}) {
    SCOPED_TRACE(edit->objectName().toStdString());
    // Needed beside the setText check below: a validator restrains what a user types but doesn't
    // stop setText, so the text surviving would not by itself show that typing is free.
    EXPECT_EQ(edit->validator(), nullptr);
    EXPECT_TRUE(edit->inputMask().isEmpty());
    edit->setText(QStringLiteral("not a number"));
    EXPECT_EQ(edit->text(), QStringLiteral("not a number"));
  }
}

// The fonts the controls set (the family and size asked for, whatever the machine has) and the
// ones they take from their parents.
TEST(CalculateFormPagesA, ControlsCarryTheirFonts) {
  const auto form = pagesaForm();
  const struct {
    const char* name;
    int points;
    // Tells a font set on the control from one passed down. dataBaseEcgDataCheck shows 10 points
    // without setting them, because its box databaseDataGroup_2 sets 10, so changing the box
    // changes the check box as well.
    bool own; // whether the control sets the font itself
  } fonts[] = {
      {"databaseDataGroup", 12, true},
      {"databaseDataGroup_2", 10, true},
      {"dataBaseEcgDataCheck", 10, false},
      {"dataBaseTempDataButton", 10, false},
      {"filesInDataBaseRadio", 12, true},
      {"filesInBatchRadio", 12, true},
      {"erperfDataGroup", 12, true},
      {"erperfDataGroup_2", 12, true},
      {"baselineGroup", 12, true},
      {"calibrateGroup", 12, true},
      {"normalizeGroup", 12, true},
      {"CALCULATE_LowPassGroup", 12, true},
      {"CALCULATE_PassBandGroup", 12, true},
      {"CALCULATE_StopBandType", 12, true},
      {"CALCULATE_HighPassAutoOrder", 12, true},
      {"CALCULATE_LowPassConfigureButton", 12, true},
      {"CALCULATE_HighPassConfigureButton", 9, true},
      {"CALCULATE_StopbandConfigureButton", 9, true},
      {"CALCULATE_PassbandConfigureButton", 9, true},
      {"CALCULATE_LowPassResponseGraph", 12, false},
      {"CALCULATE_PassBandResponseGraph", 12, false},
  };
  for (const auto& f : fonts) {
    SCOPED_TRACE(f.name);
    QWidget* w = form->child(f.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->font().family(), QStringLiteral("Lucida Grande"));
    EXPECT_EQ(w->font().pointSize(), f.points);
    // WA_SetFont is on once setFont has given the widget attributes of its own, even when they
    // equal the inherited ones. A redundant setFont on a child would pass the family and size
    // checks and fail here; it would also cut the child off from later changes to its parent's
    // font.
    EXPECT_EQ(w->testAttribute(Qt::WA_SetFont), f.own);
  }
}

// Covers a selection of controls rather than the full set, mostly one or two for each kind of
// limit. Both dimensions are compared, so a limit added in the direction left open fails as well.
TEST(CalculateFormPagesA, ControlsKeepTheirSizeLimits) {
  const auto form = pagesaForm();
  // The value Qt uses for a maximum that was never set, so kAny in a row means no upper limit; the
  // matching default for a minimum is 0. {37, 0} with {90, kAny} thus limits the width to 37 to 90
  // pixels and leaves the height free.
  constexpr int kAny = QWIDGETSIZE_MAX;
  const struct {
    const char* name;
    QSize minimum;
    QSize maximum;
  } sizes[] = {
      {"dataBaseEcgDataCheck", {63, 0}, {kAny, kAny}},
      {"dataBaseCrossspectralDataCheck", {63, 0}, {kAny, kAny}},
      {"dataBaseEcgDataButton", {37, 0}, {90, kAny}},
      {"dataBaseTempDataButton", {37, 0}, {90, kAny}},
      {"DATAIN_filesInFolderEdit", {0, 23}, {kAny, 30}},
      {"DATAIN_onlyFilenamesContainingStrEdit", {0, 23}, {kAny, 30}},
      {"DATAIN_filesInFolderBrowseButton", {0, 21}, {22, 26}},
      {"CALCULATE_LowPassConfigureButton", {0, 25}, {kAny, 22}},
      {"CALCULATE_PassbandConfigureButton", {0, 25}, {kAny, 22}},
      {"CALCULATE_HighPassType", {0, 0}, {kAny, 22}},
      {"CALCULATE_StopBandFStop", {0, 0}, {kAny, 22}},
      {"CALCULATE_LowPassRPass", {76, 0}, {kAny, kAny}},
      {"CALCULATE_PassBandAutoOrder", {76, 0}, {kAny, kAny}},
      {"CALCULATE_HighPassRStop", {76, 0}, {kAny, kAny}},
      {"CALCULATE_StopBandResponseGraph", {32, 24}, {100, 51}},
      {"CALCULATE_LowPassNum", {0, 0}, {60, kAny}},
      {"CALCULATE_PassBandShortTypeStr", {0, 0}, {60, kAny}},
  };
  for (const auto& s : sizes) {
    SCOPED_TRACE(s.name);
    QWidget* w = form->child(s.name);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->minimumSize(), s.minimum);
    EXPECT_EQ(w->maximumSize(), s.maximum);
  }
  for (const PagesaFilter& f : kPagesaFilters) {
    SCOPED_TRACE(f.stem);
    QWidget* graph = form->dialog->findChild<QWidget*>(pagesaFilterName(f.stem, "ResponseGraph"));
    ASSERT_NE(graph, nullptr);
    // Maximum makes the size hint the upper bound, so the graph may shrink but doesn't claim spare
    // width, which goes to the other columns of the group's grid.
    EXPECT_EQ(graph->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(graph->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
  }
  QWidget* configure = form->ui.CALCULATE_StopbandConfigureButton;
  EXPECT_EQ(configure->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
  EXPECT_EQ(configure->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
}

// Where the check box and button of each results-database modality sit: a swapped pair would
// send the user to another modality's value list.
TEST(CalculateFormPagesA, ModalityPairsSitInTheirGridCells) {
  const auto form = pagesaForm();
  const struct {
    const char* modality;
    // The cell of the check box; its button is expected one column to the right. Check boxes
    // therefore take columns 0, 2 and 4 and buttons 1, 3 and 5, so Temp at (3, 4) has its button
    // at (3, 5).
    int row, column;
  } cells[] = {
      {"Ecg", 0, 0},      {"Eda", 1, 0}, {"Pulse", 2, 0},   {"Resp", 3, 0},
      {"Spectral", 0, 2}, {"Emg", 1, 2}, {"Startle", 2, 2}, {"Crossspectral", 3, 2},
      {"Icg", 0, 4},      {"Bp", 1, 4},  {"Accel", 2, 4},   {"Temp", 3, 4},
  };
  auto* grid = qobject_cast<QGridLayout*>(form->ui.databaseDataGroup_2->layout());
  ASSERT_NE(grid, nullptr);
  // Returns row, column, row span and column span as one vector, so a single comparison covers the
  // place and the extent. A widget that isn't a direct item of this grid gives {-1, -1, 0, 0},
  // which matches no expected cell and fails visibly.
  const auto cellOf = [grid](QWidget* w) {
    int row = -1, column = -1, rows = 0, columns = 0;
    const int index = grid->indexOf(w);
    if (index >= 0)
      grid->getItemPosition(index, &row, &column, &rows, &columns);
    return std::vector<int>{row, column, rows, columns};
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(c.modality);
    // "Ecg" leads to dataBaseEcgDataCheck and dataBaseEcgDataButton. Building both names from one
    // stem ties a pair together, so a button sitting beside another modality's check box is
    // noticed.
    const QString stem = QStringLiteral("dataBase") + QLatin1String(c.modality);
    auto* check = form->dialog->findChild<QCheckBox*>(stem + QStringLiteral("DataCheck"));
    auto* button = form->dialog->findChild<QPushButton*>(stem + QStringLiteral("DataButton"));
    ASSERT_NE(check, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(cellOf(check), (std::vector<int>{c.row, c.column, 1, 1}));
    EXPECT_EQ(cellOf(button), (std::vector<int>{c.row, c.column + 1, 1, 1}));
  }
  // The two radio buttons lie below the four modality rows and span columns 0 to 6, one column
  // more than the pairs use.
  EXPECT_EQ(cellOf(form->ui.filesInDataBaseRadio), (std::vector<int>{4, 0, 1, 7}));
  EXPECT_EQ(cellOf(form->ui.filesInBatchRadio), (std::vector<int>{5, 0, 1, 7}));
}

// The filter group's grid: the graph and button at the left over four rows, the Type to FStop
// captions beside them, and column 3 in each page's own order.
TEST(CalculateFormPagesA, FilterCaptionsSitInTheirPagesOrder) {
  const auto form = pagesaForm();
  const struct {
    const char* group;
    const char* stem;
    // Index 0 stands for grid row 1, hence the row - 1 below. On the highpass page row 2 gives
    // column3[1], "AutoOrder", while the lowpass page has "RStop" there: the pages differ on
    // purpose of this check, and copying one page's layout to another would fail.
    const char* column3[3]; // rows 1 to 3
  } pages[] = {
      {"CALCULATE_LowPassGroup", "LowPass", {"RPass", "RStop", "AutoOrder"}},
      {"CALCULATE_HighPassGroup", "HighPass", {"RPass", "AutoOrder", "RStop"}},
      {"CALCULATE_StopbandGroup", "StopBand", {"AutoOrder", "RPass", "RStop"}},
      {"CALCULATE_PassBandGroup", "PassBand", {"AutoOrder", "RPass", "RStop"}},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.group);
    auto* group = form->child<QGroupBox>(p.group);
    ASSERT_NE(group, nullptr);
    auto* grid = qobject_cast<QGridLayout*>(group->layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->contentsMargins(), QMargins(6, 6, 6, 6));
    // Searches inside this group alone and treats a missing widget like one outside the grid: both
    // end as {-1, -1, 0, 0}. A wrong name therefore shows up as a failed comparison, with the
    // suffix in the message, and not as a null access.
    const auto cellOf = [&](const char* suffix) {
      QWidget* w = group->findChild<QWidget*>(pagesaFilterName(p.stem, suffix));
      int row = -1, column = -1, rows = 0, columns = 0;
      const int index = w ? grid->indexOf(w) : -1;
      if (index >= 0)
        grid->getItemPosition(index, &row, &column, &rows, &columns);
      return std::vector<int>{row, column, rows, columns};
    };
    // The captions stand in rows 0 to 3 in this order and span columns 1 and 2, which makes column
    // 3 the next one free for the remaining three.
    const char* const left[] = {"Type", "Order", "FPass", "FStop"};
    for (int row = 0; row < 4; ++row)
      EXPECT_EQ(cellOf(left[row]), (std::vector<int>{row, 1, 1, 2})) << left[row];
    for (int row = 1; row <= 3; ++row)
      EXPECT_EQ(cellOf(p.column3[row - 1]), (std::vector<int>{row, 3, 1, 1})) << p.column3[row - 1];
    // Column 3 starts in row 1, so the cell to the right of the Type caption has to stay empty.
    EXPECT_EQ(grid->itemAtPosition(0, 3), nullptr);
    // The graph above the configure button, in one box over rows 0 to 3 of column 0.
    QLayoutItem* box = grid->itemAtPosition(0, 0);
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->layout(), nullptr);
    ASSERT_EQ(box->layout()->count(), 2);
    EXPECT_EQ(box->layout()->itemAt(0)->widget()->objectName(),
              pagesaFilterName(p.stem, "ResponseGraph"));
    // Checked by class and not by name, because the name can't be built from the stem: for
    // "StopBand" the button is called CALCULATE_StopbandConfigureButton.
    EXPECT_STREQ(box->layout()->itemAt(1)->widget()->metaObject()->className(), "QPushButton");
    // For an item that spans several cells itemAtPosition returns the same pointer in each of
    // them. Getting the box again at row 3 shows that it reaches from row 0 down to there.
    EXPECT_EQ(grid->itemAtPosition(3, 0), box);
    for (int row = 0; row < 4; ++row) {
      // A spacer stands in column 6 of each of the four caption rows. A row without one gives
      // nullptr or a widget item here and fails.
      QLayoutItem* fill = grid->itemAtPosition(row, 6);
      ASSERT_NE(fill, nullptr);
      EXPECT_NE(fill->spacerItem(), nullptr);
    }
  }
}

// The five rows "test1" to "test5" come from the form itself and name no opened data sets; they
// are there as soon as setUp has run.
TEST(CalculateFormPagesA, OpenedDataSetsListHoldsPlaceholdersWithoutDragAndDrop) {
  const auto form = pagesaForm();
  QListWidget* list = form->ui.DATAIN_openedDataSetsList;
  // Asserted and not just expected, because item(i) returns nullptr for a row that doesn't exist
  // and the loop dereferences it.
  ASSERT_EQ(list->count(), 5);
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(list->item(i)->text(), QStringLiteral("test%1").arg(i + 1));
  EXPECT_EQ(list->selectionMode(), QAbstractItemView::ExtendedSelection);
  EXPECT_EQ(list->dragDropMode(), QAbstractItemView::NoDragDrop);
  EXPECT_FALSE(list->dragEnabled());
  EXPECT_FALSE(list->acceptDrops());
}

// The summary page: five empty, editable fields per filter kind in two rows each, nothing else
// but spacers.
TEST(CalculateFormPagesA, FilterSummaryPageHoldsFiveEmptyFieldsPerFilter) {
  const auto form = pagesaForm();
  QWidget* page = form->ui.PageMisc;
  auto* grid = qobject_cast<QGridLayout*>(page->layout());
  ASSERT_NE(grid, nullptr);
  // Four filters with two rows each fill rows 0 to 7; the ninth row lies below the fields.
  ASSERT_EQ(grid->rowCount(), 9);
  // The suffixes of a filter's two rows from left to right. The second row has one field fewer,
  // and its nullptr ends the inner loop early.
  const char* const rows[][3] = {
      {"Num", "TypeStr", "Wn"},
      {"Den", "ShortTypeStr", nullptr},
  };
  int fields = 0;
  for (int k = 0; k < 4; ++k) {
    for (int half = 0; half < 2; ++half) {
      // For the stop band k is 2, so half 0 and 1 give rows 4 and 5. Row 5 then has to hold
      // CALCULATE_StopBandDen followed by CALCULATE_StopBandShortTypeStr.
      const int row = 2 * k + half;
      SCOPED_TRACE(row);
      QLayoutItem* cell = grid->itemAtPosition(row, 0);
      ASSERT_NE(cell, nullptr);
      QLayout* box = cell->layout();
      ASSERT_NE(box, nullptr);
      int i = 0;
      for (const char* suffix : rows[half]) {
        if (!suffix)
          break;
        auto* edit = qobject_cast<QLineEdit*>(box->itemAt(i++)->widget());
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->objectName(), pagesaFilterName(kPagesaFilters[k].stem, suffix));
        EXPECT_TRUE(edit->text().isEmpty());
        // isEnabled() includes the ancestors, so this says more than the own flag used elsewhere:
        // neither the field nor anything above it is disabled.
        EXPECT_TRUE(edit->isEnabled());
        EXPECT_FALSE(edit->isReadOnly());
        EXPECT_FALSE(edit->testAttribute(Qt::WA_SetFont));
        ++fields;
      }
      // After the inner loop i is the number of fields in this row, so the box holds 3 + 1 items
      // in a filter's first row and 2 + 1 in its second. The extra item is the spacer at index i.
      ASSERT_EQ(box->count(), i + 1);
      EXPECT_NE(box->itemAt(i)->spacerItem(), nullptr);
    }
  }
  // 4 filters times (3 + 2) fields. The next line counts the page's widgets at every depth;
  // layouts and spacers are not widgets, so an equal 20 means that nothing besides these fields is
  // on the page.
  EXPECT_EQ(fields, 20);
  EXPECT_EQ(page->findChildren<QWidget*>().size(), 20);
}

// ----------------------------------------------------------------------------------------------
// The enable links the form makes itself.

TEST(CalculateFormPagesA, ModalityCheckBoxSwitchesItsButton) {
  // The first loop tests the links themselves, the second what a click can do. The loop leaves the
  // check boxes unchecked, and the clicks rely on that start.
  const auto form = pagesaForm();
  const char* const modalities[] = {"Ecg",      "Eda", "Pulse",   "Resp",
                                    "Spectral", "Emg", "Startle", "Crossspectral",
                                    "Icg",      "Bp",  "Accel",   "Temp"};
  for (const char* modality : modalities) {
    SCOPED_TRACE(modality);
    const QString stem = QStringLiteral("dataBase") + QLatin1String(modality);
    auto* check = form->dialog->findChild<QCheckBox*>(stem + QStringLiteral("DataCheck"));
    auto* button = form->dialog->findChild<QPushButton*>(stem + QStringLiteral("DataButton"));
    ASSERT_NE(check, nullptr);
    ASSERT_NE(button, nullptr);
    // setChecked changes a disabled check box too and still emits its signals, so the link can be
    // tested for modalities such as Pulse whose box the form starts disabled.
    check->setChecked(true);
    EXPECT_TRUE(pagesaOwnEnabled(button));
    check->setChecked(false);
    EXPECT_FALSE(pagesaOwnEnabled(button));
  }
  // Only the boxes the form enables answer a user's click before the dialog enables the others.
  const struct {
    QCheckBox* check;
    bool takesClick;
  } clicks[] = {
      {form->ui.dataBaseEcgDataCheck, true},     {form->ui.dataBaseEdaDataCheck, true},
      {form->ui.dataBaseStartleDataCheck, true}, {form->ui.dataBasePulseDataCheck, false},
      {form->ui.dataBaseBpDataCheck, false},     {form->ui.dataBaseTempDataCheck, false},
  };
  for (const auto& c : clicks) {
    SCOPED_TRACE(c.check->objectName().toStdString());
    // click() acts like a user and does nothing on a disabled button, in contrast to setChecked
    // above. Since the boxes start unchecked here, isChecked() afterwards equals whether the click
    // was accepted.
    c.check->click();
    EXPECT_EQ(c.check->isChecked(), c.takesClick);
  }
  // The accepted click also has to reach the button through the link, while the ignored click on
  // Bp must leave its button as it was.
  EXPECT_TRUE(pagesaOwnEnabled(form->ui.dataBaseStartleDataButton));
  EXPECT_FALSE(pagesaOwnEnabled(form->ui.dataBaseBpDataButton));
}

// The two sources exclude each other although both option boxes hold a checked choice of their
// own, and each source switches its own options.
TEST(CalculateFormPagesA, SourceChoiceSwitchesItsOptions) {
  const auto form = pagesaForm();
  auto& ui = form->ui;
  // The two source buttons share a parent and so exclude each other. The checked radio buttons in
  // the option boxes have other parents and take no part in this.
  ui.databaseDataGroup->click();
  EXPECT_TRUE(ui.databaseDataGroup->isChecked());
  EXPECT_FALSE(ui.erperfDataGroup->isChecked());
  EXPECT_FALSE(pagesaOwnEnabled(ui.erperfDataGroup_2));
  EXPECT_TRUE(pagesaOwnEnabled(ui.databaseDataGroup_2));
  // The form switches these two radio buttons directly and not just through their box: when the
  // source changes back below, their own flags turn false, which the box alone would not cause.
  EXPECT_TRUE(pagesaOwnEnabled(ui.filesInDataBaseRadio));
  EXPECT_TRUE(pagesaOwnEnabled(ui.filesInBatchRadio));
  // The choices inside the option boxes stay as they were.
  EXPECT_TRUE(ui.DATAIN_datasetsInBatchRadio->isChecked());
  EXPECT_TRUE(ui.filesInBatchRadio->isChecked());

  ui.erperfDataGroup->click();
  EXPECT_FALSE(ui.databaseDataGroup->isChecked());
  EXPECT_TRUE(ui.erperfDataGroup->isChecked());
  EXPECT_TRUE(pagesaOwnEnabled(ui.erperfDataGroup_2));
  // This isn't a return to the start state. The form starts with erperfDataGroup checked and
  // databaseDataGroup_2 enabled, as the control table lists; the box gets disabled once the choice
  // has actually changed.
  EXPECT_FALSE(pagesaOwnEnabled(ui.databaseDataGroup_2));
  EXPECT_FALSE(pagesaOwnEnabled(ui.filesInDataBaseRadio));
  EXPECT_FALSE(pagesaOwnEnabled(ui.filesInBatchRadio));
  // The files-in-batch choice of the database options is kept for the next time.
  EXPECT_TRUE(ui.filesInBatchRadio->isChecked());
}

TEST(CalculateFormPagesA, FolderChoiceSwitchesFolderAndFilterControls) {
  const auto form = pagesaForm();
  auto& ui = form->ui;
  ui.DATAIN_filesInFolderRadio->click();
  EXPECT_TRUE(ui.DATAIN_filesInFolderRadio->isChecked());
  EXPECT_FALSE(ui.DATAIN_datasetsInBatchRadio->isChecked());
  EXPECT_TRUE(ui.erperfDataGroup->isChecked()); // another parent, another set
  EXPECT_TRUE(pagesaOwnEnabled(ui.DATAIN_filesInFolderEdit));
  EXPECT_TRUE(pagesaOwnEnabled(ui.DATAIN_filesInFolderBrowseButton));
  // The check box starts disabled in its function but enabled by its own flag in the table, so
  // after this choice it can take the clicks that follow.
  EXPECT_TRUE(pagesaOwnEnabled(ui.DATAIN_onlyFilenamesContainingStrLabel));
  // The filter edit waits for its own check box.
  EXPECT_FALSE(pagesaOwnEnabled(ui.DATAIN_onlyFilenamesContainingStrEdit));
  ui.DATAIN_onlyFilenamesContainingStrLabel->click();
  EXPECT_TRUE(pagesaOwnEnabled(ui.DATAIN_onlyFilenamesContainingStrEdit));
  ui.DATAIN_onlyFilenamesContainingStrLabel->click();
  EXPECT_FALSE(pagesaOwnEnabled(ui.DATAIN_onlyFilenamesContainingStrEdit));
  // The third click leaves the box checked and the filter edit enabled. The section below needs
  // that state, as otherwise it could not tell whether leaving the folder choice touches the edit.
  ui.DATAIN_onlyFilenamesContainingStrLabel->click();

  // Leaving the folder choice disables the folder controls and the check box, not the filter
  // edit.
  ui.DATAIN_datasetsInBatchRadio->click();
  EXPECT_FALSE(pagesaOwnEnabled(ui.DATAIN_filesInFolderEdit));
  EXPECT_FALSE(pagesaOwnEnabled(ui.DATAIN_filesInFolderBrowseButton));
  EXPECT_FALSE(pagesaOwnEnabled(ui.DATAIN_onlyFilenamesContainingStrLabel));
  // The edit's flag follows the check mark and nothing else. The check box is disabled now but
  // still checked, so the edit keeps its enabled state.
  EXPECT_TRUE(pagesaOwnEnabled(ui.DATAIN_onlyFilenamesContainingStrEdit));
  EXPECT_TRUE(ui.DATAIN_onlyFilenamesContainingStrLabel->isChecked());
}

TEST(CalculateFormPagesA, OpenedDataSetsChoiceAloneEnablesTheList) {
  const struct {
    const char* other;
  } others[] = {{"DATAIN_datasetsInBatchRadio"}, {"DATAIN_filesInFolderRadio"}};
  for (const auto& o : others) {
    SCOPED_TRACE(o.other);
    // Built anew for each alternative because the first pass ends with another radio button
    // checked. This way both passes begin from the form's own start state.
    const auto form = pagesaForm();
    form->ui.DATAIN_openedDataSetsRadio->click();
    EXPECT_TRUE(form->ui.DATAIN_openedDataSetsRadio->isChecked());
    EXPECT_TRUE(pagesaOwnEnabled(form->ui.DATAIN_openedDataSetsList));
    auto* other = form->child<QRadioButton>(o.other);
    ASSERT_NE(other, nullptr);
    other->click();
    EXPECT_FALSE(form->ui.DATAIN_openedDataSetsRadio->isChecked());
    EXPECT_FALSE(pagesaOwnEnabled(form->ui.DATAIN_openedDataSetsList));
  }
}

TEST(CalculateFormPagesA, NormalizeGroupSwitchesTheScopeBoxAndKeepsTheScope) {
  const auto form = pagesaForm();
  auto& ui = form->ui;
  // The box around the scopes is reached through one of its radio buttons. The assertion after it
  // matters, since later lines call methods on the cast result without testing it again.
  QWidget* scopes = ui.normalizeAllDataRadio->parentWidget();
  ASSERT_TRUE(qobject_cast<QGroupBox*>(scopes));
  // A sibling of the normalize group, not its child: the link alone switches it.
  EXPECT_EQ(scopes->parentWidget(), ui.PageNormalize);
  EXPECT_EQ(ui.normalizeZTransformRadio->parentWidget(), ui.normalizeGroup);
  EXPECT_FALSE(qobject_cast<QGroupBox*>(scopes)->isCheckable());
  EXPECT_TRUE(qobject_cast<QGroupBox*>(scopes)->title().isEmpty());
  // The scopes start disabled by their own flag, in line with the normalize group starting
  // unchecked, while the kinds inside that group are disabled through the group box itself.
  EXPECT_FALSE(pagesaOwnEnabled(scopes));

  // Has to come before the clicks below: with the group unchecked both sets of radio buttons are
  // disabled and click() would do nothing.
  ui.normalizeGroup->setChecked(true);
  EXPECT_TRUE(pagesaOwnEnabled(scopes));
  EXPECT_TRUE(ui.normalizeZTransformRadio->isEnabled());
  // The kinds and the scopes are two sets: a kind leaves the scope chosen.
  ui.normalizeMinus1Plus1Radio->click();
  ui.normalizeSessionsRadio->click();
  EXPECT_TRUE(ui.normalizeMinus1Plus1Radio->isChecked());
  EXPECT_TRUE(ui.normalizeSessionsRadio->isChecked());
  EXPECT_FALSE(ui.normalizeAllDataRadio->isChecked());

  ui.normalizeGroup->setChecked(false);
  EXPECT_FALSE(pagesaOwnEnabled(scopes));
  EXPECT_FALSE(ui.normalizeZTransformRadio->isEnabled());
  // Switching the group off changes the enabled state and no choice, so the scope and the kind
  // picked before are there when it is switched on again.
  EXPECT_TRUE(ui.normalizeSessionsRadio->isChecked());
  EXPECT_TRUE(ui.normalizeMinus1Plus1Radio->isChecked());
}

// Both groups rely on what a checkable QGroupBox does for its children, with no link of the form's
// own, which is why the parent is checked first: a field moved out of the box would no longer
// follow it.
TEST(CalculateFormPagesA, BaselineAndCalibrateGroupsSwitchTheirFields) {
  const auto form = pagesaForm();
  auto& ui = form->ui;
  const struct {
    QGroupBox* group;
    std::vector<QWidget*> fields;
  } groups[] = {
      {ui.baselineGroup, {ui.baselineStartSpin, ui.baselineEndSpin}},
      {ui.calibrateGroup, {ui.calibrateSlopeEdit, ui.calibrateInterceptEdit}},
  };
  for (const auto& g : groups) {
    SCOPED_TRACE(g.group->objectName().toStdString());
    for (QWidget* field : g.fields) {
      EXPECT_EQ(field->parentWidget(), g.group);
      // Uses isEnabled() and not pagesaOwnEnabled: the own flag of these fields is true from the
      // start, so it would not show what the group box does.
      EXPECT_FALSE(field->isEnabled());
    }
    g.group->setChecked(true);
    for (QWidget* field : g.fields)
      EXPECT_TRUE(field->isEnabled());
    g.group->setChecked(false);
    for (QWidget* field : g.fields)
      EXPECT_FALSE(field->isEnabled());
  }
}

// A checked filter group enables its Type to FStop captions, its graph and its configure button;
// the APass, AStop and Auto order captions stay disabled, the form links nothing to them.
TEST(CalculateFormPagesA, CheckedFilterGroupLeavesAPassAStopAutoOrderDisabled) {
  const auto form = pagesaForm();
  const struct {
    QGroupBox* group;
    const char* stem;
    // Given as a pointer because the button's name doesn't follow the stem's letter case for the
    // stop and pass band.
    QPushButton* configure;
  } groups[] = {
      {form->ui.CALCULATE_LowPassGroup, "LowPass", form->ui.CALCULATE_LowPassConfigureButton},
      {form->ui.CALCULATE_HighPassGroup, "HighPass", form->ui.CALCULATE_HighPassConfigureButton},
      {form->ui.CALCULATE_StopbandGroup, "StopBand", form->ui.CALCULATE_StopbandConfigureButton},
      {form->ui.CALCULATE_PassBandGroup, "PassBand", form->ui.CALCULATE_PassbandConfigureButton},
  };
  const char* const follow[] = {"Type", "Order", "FPass", "FStop", "ResponseGraph"};
  const char* const stayOff[] = {"RPass", "RStop", "AutoOrder"};
  for (const auto& g : groups) {
    SCOPED_TRACE(g.stem);
    // Reports a missing widget with EXPECT and returns nullptr, as the ASSERT macros can be used
    // in void functions only. The callers therefore test the pointer before they use it, and the
    // remaining suffixes are still checked.
    const auto widgetOf = [&](const char* suffix) {
      QWidget* w = g.group->findChild<QWidget*>(pagesaFilterName(g.stem, suffix));
      EXPECT_NE(w, nullptr) << suffix;
      return w;
    };
    EXPECT_EQ(g.configure->parentWidget(), g.group);
    EXPECT_FALSE(g.configure->isEnabled());
    for (const char* suffix : follow) {
      if (QWidget* w = widgetOf(suffix)) {
        EXPECT_FALSE(w->isEnabled()) << suffix;
      }
    }
    g.group->setChecked(true);
    // setChecked has no effect on a group box that isn't checkable. Stopping here keeps such a
    // mistake from showing up as a row of failures about the children.
    ASSERT_TRUE(g.group->isChecked());
    EXPECT_TRUE(g.configure->isEnabled());
    for (const char* suffix : follow) {
      if (QWidget* w = widgetOf(suffix)) {
        EXPECT_TRUE(w->isEnabled()) << suffix;
      }
    }
    // When a group box is checked it enables its children except those that were disabled on their
    // own. These three labels carry that flag from the start, so the check mark passes them by.
    for (const char* suffix : stayOff) {
      if (QWidget* w = widgetOf(suffix)) {
        EXPECT_FALSE(w->isEnabled()) << suffix;
      }
    }
    g.group->setChecked(false);
    EXPECT_FALSE(g.group->isChecked());
    EXPECT_FALSE(g.configure->isEnabled());
  }
}

// The list rows 0 to 7 lead to these pages.
TEST(CalculateFormPagesA, ListRowsShowThePages) {
  const auto form = pagesaForm();
  QWidget* const pages[] = {form->ui.PageDataIn,    form->ui.PageBaseline, form->ui.PageCalibrate,
                            form->ui.PageNormalize, form->ui.PageLowPass,  form->ui.PageHighPass,
                            form->ui.PageStopBand,  form->ui.PagePassBand};
  // The form comes up on the lowpass page, index 4 of the stack, and not on the first one, so code
  // that wants the data-in page first has to select it.
  EXPECT_EQ(form->ui.calculatorStackWidget->currentWidget(), form->ui.PageLowPass);
  // Each step goes to a different row, so the list reports a change and the stack has to follow.
  // Setting a row that is already current would emit nothing.
  for (int row = 7; row >= 0; --row) {
    SCOPED_TRACE(row);
    form->ui.calculatorList->setCurrentRow(row);
    EXPECT_EQ(form->ui.calculatorStackWidget->currentWidget(), pages[row]);
  }
}

// The keyboard order through these pages: each control comes after the one before it in the
// dialog's focus chain.
TEST(CalculateFormPagesA, TabOrderRunsThroughThePagesInOrder) {
  const auto form = pagesaForm();
  // Names the controls whose order is pinned, not the full chain: the baseline controls, for
  // example, are not in it. Widgets may stand between two neighbours of this list; their relative
  // order is what counts.
  const char* const chain[] = {
      "openRecentCalculationButton",
      "erperfDataGroup",
      "DATAIN_openedDataSetsRadio",
      "DATAIN_datasetsInBatchRadio",
      "DATAIN_filesInFolderRadio",
      "DATAIN_filesInFolderEdit",
      "DATAIN_filesInFolderBrowseButton",
      "databaseDataGroup",
      "dataBaseAccelDataButton",
      "dataBaseEmgDataButton",
      "dataBaseStartleDataButton",
      "dataBaseEcgDataCheck",
      "dataBaseEcgDataButton",
      "dataBaseSpectralDataButton",
      "dataBaseRespDataCheck",
      "dataBaseAccelDataCheck",
      "dataBaseIcgDataCheck",
      "dataBaseBpDataButton",
      "dataBasePulseDataCheck",
      "dataBasePulseDataButton",
      "dataBaseTempDataCheck",
      "dataBaseTempDataButton",
      "dataBaseEdaDataButton",
      "dataBaseSpectralDataCheck",
      "dataBaseCrossspectralDataCheck",
      "dataBaseEdaDataCheck",
      "dataBaseEmgDataCheck",
      "dataBaseStartleDataCheck",
      "dataBaseRespDataButton",
      "dataBaseBpDataCheck",
      "dataBaseCrossspectralDataButton",
      "dataBaseIcgDataButton",
      "filesInBatchRadio",
      "filesInDataBaseRadio",
      "calibrateGroup",
      "calibrateSlopeEdit",
      "calibrateInterceptEdit",
      "normalizeGroup",
      "normalizeZTransformRadio",
      "normalizeMinus1Plus1Radio",
      "normalizeZeroOneRadio",
      "normalizeConditionsRadio",
      "normalizeSessionsRadio",
      "normalizeSubjectsRadio",
      "normalizeAllDataRadio",
      "CALCULATE_LowPassGroup",
      "CALCULATE_LowPassConfigureButton",
      "CALCULATE_HighPassGroup",
      "CALCULATE_HighPassConfigureButton",
      "CALCULATE_StopbandGroup",
      "CALCULATE_StopbandConfigureButton",
      "CALCULATE_PassBandGroup",
      "CALCULATE_PassbandConfigureButton",
  };
  std::vector<QWidget*> order;
  // The focus chain is a ring, so the walk starts behind the dialog and ends on reaching it again.
  // It contains the widgets of the whole dialog, including ones that never take the focus.
  for (QWidget* w = form->dialog->nextInFocusChain(); w && w != form->dialog.get();
       w = w->nextInFocusChain())
    order.push_back(w);
  // The position in the walk, or order.size() for a widget that isn't in it. The assertion in the
  // loop catches that value, which would otherwise pass as a very late place.
  const auto placeOf = [&order](const QWidget* w) {
    return static_cast<int>(std::find(order.begin(), order.end(), w) - order.begin());
  };
  int previous = -1;
  for (const char* name : chain) {
    SCOPED_TRACE(name);
    QWidget* w = form->child(name);
    ASSERT_NE(w, nullptr);
    const int place = placeOf(w);
    ASSERT_LT(place, static_cast<int>(order.size()));
    // Strictly greater, so gaps are fine and going back is not: places 3, 4, 9 pass, while 3, 9, 4
    // fail at the third name. Starting from -1 lets the first control be at place 0.
    EXPECT_GT(place, previous);
    previous = place;
  }
}

// The pages as a user sees them, with every option switched on: nothing cut, nothing past the
// right edge.
TEST(CalculateFormPagesA, PagesShowTheirTextsWhole) {
  const auto form = pagesaForm();
  auto& ui = form->ui;
  // Choosing the database source enables its options and disables those for evoked data, so the
  // data-in page is pictured in this one state.
  ui.databaseDataGroup->click();
  // Enabled by hand because the form starts with most modality boxes disabled. They stay
  // unchecked, so their buttons are pictured disabled.
  for (QCheckBox* check : ui.databaseDataGroup_2->findChildren<QCheckBox*>())
    check->setEnabled(true);
  ui.calibrateGroup->setChecked(true);
  ui.baselineGroup->setChecked(true);
  ui.normalizeGroup->setChecked(true);
  ui.CALCULATE_LowPassGroup->setChecked(true);
  form->dialog->show();
  // The window must really be on screen first, since the layouts settle widget sizes when it is
  // shown and the width checks below read them. It gives false after a timeout, which ends the
  // test.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form->dialog.get()));
  const QString folder = vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/screenshots");
  // Also succeeds when the folder already exists. Its result isn't tested here; if the folder
  // can't be made, saving the first picture fails.
  QDir().mkpath(folder);
  for (int row = 0; row <= 7; ++row) {
    SCOPED_TRACE(row);
    ui.calculatorList->setCurrentRow(row);
    // Lets the page change and the layout requests it posts be handled before the picture is taken
    // and the widths are measured.
    QApplication::processEvents();
    QWidget* page = ui.calculatorStackWidget->currentWidget();
    const QImage picture = form->dialog->grab().toImage();
    // The page name keeps the pictures apart, as in calculateform_PageDataIn.png, and a later run
    // overwrites them. The picture shows the whole dialog, while the text check below looks at the
    // current page alone.
    ASSERT_TRUE(picture.save(folder + QStringLiteral("/calculateform_") + page->objectName() +
                             QStringLiteral(".png")));
    // A low bound against an empty picture: it shows that something was drawn, not that it is
    // right.
    EXPECT_GT(vornaTest::pictureLook(picture).dark, 500);
    // The folder browse button is at most 22 pixels wide: its three dots fit inside the frame
    // the style draws, which is less than the padding the general check allows for.
    QStringList clipped = vornaTest::clippedTexts(page);
    // Entries are recognised by how they begin, object name and quoted text, so this depends on
    // the format clippedTexts uses. Just this button with its three dots is dropped; with another
    // caption it would be reported again.
    clipped.removeIf([](const QString& entry) {
      return entry.startsWith(QStringLiteral("DATAIN_filesInFolderBrowseButton \"...\""));
    });
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QStringLiteral("; ")).toStdString();
    QPushButton* browse = ui.DATAIN_filesInFolderBrowseButton;
    // The stack shows one page at a time, so the button is visible in the first pass, row 0, and
    // the later passes skip the check.
    if (browse->isVisible()) {
      // The tighter check that replaces the entry removed above. It leaves 4 pixels for the frame,
      // so at the largest width of 22 the dots may need 18.
      EXPECT_LE(vornaTest::textNeed(browse, browse->text()), browse->width() - 4);
    }
  }
}

} // namespace
