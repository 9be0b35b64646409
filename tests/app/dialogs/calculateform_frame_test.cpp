// The calculate dialog's form as setupUi leaves it on a plain dialog: the window, the tab widget
// with its four tabs, and the frame of the value-export tab (calculation-file row, summary
// labels, buttons, the calculator list and the stack of step pages it drives), the form's own
// connections of that frame, the start of the keyboard chain, and the frame's texts shown whole.
#include "clippedtexts.h"
#include "itemtextroom.h"

#include "dialogs/calculate/qvornacalculatedialogform.h"
#include "mainwindow/vornaresources.h"
#include "vornaapptest.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <memory>
#include <type_traits>
#include <vector>

namespace {

// The generated class as the dialog inherits it: nothing added, nothing virtual.
static_assert(std::is_base_of_v<Ui_QVornaCalculateDialog, Ui::QVornaCalculateDialog>);
static_assert(!std::is_polymorphic_v<Ui::QVornaCalculateDialog>);
// Equal sizes mean the wrapper adds no data member, so the form is nothing but the generated
// struct of widget pointers.
static_assert(sizeof(Ui::QVornaCalculateDialog) == sizeof(Ui_QVornaCalculateDialog));

// The dialog owns the widgets and `ui` only points at them, so the pointers in `ui` are good just
// as long as `dialog` lives. Tests keep the whole struct in a local for that reason.
struct CalcFrameForm {
  std::unique_ptr<QDialog> dialog;
  Ui::QVornaCalculateDialog ui;
};

// The form set up on a plain dialog, first thing, as the calculate dialog sets it up; the
// dialog keeps `objectName` when it has one.
std::unique_ptr<CalcFrameForm> calcFrameForm(const char* objectName = "") {
  // Qt needs the application object before the first QWidget is built, so this comes ahead of the
  // dialog.
  vornaTest::application();
  initVornaResources();
  auto form = std::make_unique<CalcFrameForm>();
  form->dialog = std::make_unique<QDialog>();
  // The name has to be in place before setUp runs, because setUp gives its own name only to a
  // dialog whose name is still empty.
  form->dialog->setObjectName(QLatin1String(objectName));
  QVornaForms::setUp(form->ui, form->dialog.get());
  return form;
}

// True when the picture behind an icon can be drawn (a missing file gives an empty pixmap).
bool calcFrameDrawable(const QIcon& icon) {
  // pixmap() treats 22 by 22 as an upper bound and may return a smaller picture, so only emptiness
  // is tested and not the size.
  return !icon.isNull() && !icon.pixmap(22, 22).isNull();
}

// The layout under `root` that holds `widget` directly.
QLayout* calcFrameLayoutHolding(QLayout* root, const QWidget* widget) {
  // Depth first: a nested layout is searched before the next entry of `root`, and the innermost
  // holder is returned, not the outer layout. For the calculation-file edit the search starts at
  // the tab's grid and returns the row layout in cell (6, 0). Layouts installed on child widgets
  // are not entered.
  for (int i = 0; i < root->count(); ++i) {
    QLayoutItem* entry = root->itemAt(i);
    // `widget` must not be null: a spacer or a nested layout also has a null widget() and would
    // match.
    if (entry->widget() == widget)
      return root;
    if (QLayout* inner = entry->layout())
      if (QLayout* found = calcFrameLayoutHolding(inner, widget))
        return found;
  }
  // Null tells the caller above that this branch has no match; at the top level it means the
  // widget is in none of the nested layouts.
  return nullptr;
}

// The widget the Tab key moves to from `w`: the next in the focus chain that takes Tab focus
// (a list's viewport and scroll bars follow it in the chain but take none).
QWidget* calcFrameNextTabStop(QWidget* w) {
  // Qt keeps the focus chain as a ring through the whole window, so the walk comes back to `w`
  // when nothing else takes Tab, and `w` itself is then returned.
  QWidget* next = w->nextInFocusChain();
  // The bit test accepts StrongFocus and WheelFocus, which contain TabFocus, and passes over
  // ClickFocus and NoFocus. Visibility and enabled state are not looked at, so the order can be
  // checked on a dialog that was never shown.
  while (next != w && !(next->focusPolicy() & Qt::TabFocus))
    next = next->nextInFocusChain();
  return next;
}

// Qt sets this attribute when a font is set on the widget itself; a widget that merely inherits
// its parent's font leaves it clear.
bool calcFrameSetsOwnFont(const QWidget* w) { return w->testAttribute(Qt::WA_SetFont); }

// QFont reports the family that was asked for, not the one the system substituted, so this holds
// on machines without that font too.
bool calcFrameIsFormFont(const QFont& font) {
  return font.family() == QLatin1String("Lucida Grande") && font.pointSize() == 12;
}

// What is expected of one calculator row: its text, the resource path of its picture and the
// object name of the stack page with the same index.
struct CalcStepRow {
  const char* text;
  const char* icon;
  const char* page;
};

// The index is the contract: entry n is list row n and stack page n, for example entry 4 is
// "lowpass filter" and PageLowPass. A new step has to go in at the same place in the list, the
// stack and this table, and the counts 19 and 20 in the tests below move with it.
const CalcStepRow kCalcStepRows[] = {
    {"data in", ":/Resource/DataIn_60.png", "PageDataIn"},
    {"baseline", ":/Resource/Baseline_60.png", "PageBaseline"},
    {"calibrate", ":/Resource/Multiply_60.png", "PageCalibrate"},
    {"normalize", ":/Resource/Normalize_60.png", "PageNormalize"},
    {"lowpass filter", ":/Resource/FilterLowPass_60.png", "PageLowPass"},
    {"highpass filter", ":/Resource/FilterHighPass_60.png", "PageHighPass"},
    {"stopband filter", ":/Resource/FilterBandStop_60.png", "PageStopBand"},
    {"passband filter", ":/Resource/FilterPassBand_60.png", "PagePassBand"},
    {"spatial filter", ":/Resource/FilterSpatial_60.png", "PageSpatFilt"},
    {"differentiate", ":/Resource/CalcGradient_60.png", "PageGradient"},
    {"sensor groups", ":/Resource/SensorGroups_60.xpm", "PageSensorGroup"},
    {"intervals", ":/Resource/Intervals_60.xpm", "PageIntervals"},
    {"frequencies", ":/Resource/frequencies_gray.png", "PageFrequencies"},
    {"differences", ":/Resource/Difference_60.png", "PageDifferences"},
    {"averages", ":/Resource/Average_60.png", "PageAverages"},
    {"source loc.", ":/Resource/method5_32.xpm", "PageSourceLocalization"},
    {"t-test", ":/Resource/Anova_60.xpm", "PageTTest"},
    {"rereference", ":/Resource/RemoveAsReference.png", "PageRereference"},
    {"data out", ":/Resource/DataOut_60.png", "PageDataOut"},
};

// Each case builds a fresh form, since the name can only be taken once: the unnamed dialog ends as
// QVornaCalculateDialog, the named one keeps its own name and still gets the size, title and icon.
TEST(CalculateFormFrame, WindowTakesItsNameOnlyWhenItHasNoneAndGetsSizeTitleAndIcon) {
  const struct {
    const char* given;
    const char* kept;
  } cases[] = {
      {"", "QVornaCalculateDialog"},
      {"someOtherDialog", "someOtherDialog"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const auto form = calcFrameForm(c.given);
    QDialog* dialog = form->dialog.get();
    EXPECT_EQ(dialog->objectName(), QLatin1String(c.kept));
    EXPECT_EQ(dialog->size(), QSize(867, 973));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Calculate"));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/Resource/Vornalogo.png")));
    EXPECT_TRUE(calcFrameDrawable(dialog->windowIcon()));
    // The dialog itself stays on the inherited font; the form's font is set further down, on the
    // tab widget.
    EXPECT_FALSE(calcFrameSetsOwnFont(dialog));
  }
}

TEST(CalculateFormFrame, FrameObjectsHaveTheirNamesAndClassesAndLieWhereTheyBelong) {
  const auto form = calcFrameForm();
  const Ui::QVornaCalculateDialog& ui = form->ui;
  // Name, class and the widget it lies in (null: the dialog itself).
  const struct {
    const char* name;
    const char* cls;
    QWidget* within;
  } objects[] = {
      {"calculateTabWidget", "QTabWidget", nullptr},
      {"closeButton", "QPushButton", nullptr},
      {"valueExportTab", "QWidget", ui.calculateTabWidget},
      {"factorialDesignTab", "QWidget", ui.calculateTabWidget},
      {"permuteTab", "QWidget", ui.calculateTabWidget},
      {"clusterLevelTab", "QWidget", ui.calculateTabWidget},
      {"splitter", "QSplitter", ui.valueExportTab},
      {"calculatorList", "QListWidget", ui.splitter},
      {"calculatorStackWidget", "QStackedWidget", ui.splitter},
      {"sourceLabel", "QLabel", ui.valueExportTab},
      {"signalsLabel", "QLabel", ui.valueExportTab},
      {"calculationLabel", "QLabel", ui.valueExportTab},
      {"destinationLabel", "QLabel", ui.valueExportTab},
      {"CurrentFileEditCalculations", "QLineEdit", ui.valueExportTab},
      {"clearCalculationButton", "QToolButton", ui.valueExportTab},
      {"saveCalculationButton", "QToolButton", ui.valueExportTab},
      {"saveCalculationAsButton", "QToolButton", ui.valueExportTab},
      {"openCalculationButton", "QToolButton", ui.valueExportTab},
      {"openRecentCalculationButton", "QToolButton", ui.valueExportTab},
      {"cancelValueExportButton", "QPushButton", ui.valueExportTab},
      {"exportValuesButton", "QPushButton", ui.valueExportTab},
      {"calculationLayout", "QHBoxLayout", ui.valueExportTab},
  };
  for (const auto& o : objects) {
    SCOPED_TRACE(o.name);
    // Searching for QObject rather than QWidget lets the table list calculationLayout as well, and
    // the search goes down through all levels of children.
    const QList<QObject*> found = form->dialog->findChildren<QObject*>(QLatin1String(o.name));
    // Exactly one hit proves the name both present and unique in the dialog; the assert also
    // protects the found[0] reads that follow.
    ASSERT_EQ(found.size(), 1);
    // The class name is compared exactly, where a qobject_cast would also let a subclass through.
    EXPECT_STREQ(found[0]->metaObject()->className(), o.cls);
    // A layout is no QWidget and fails this cast, so calculationLayout skips the parent checks
    // here and gets its own after the loop.
    if (auto* w = qobject_cast<QWidget*>(found[0])) {
      QWidget* within = o.within ? o.within : form->dialog.get();
      // Ancestry and not direct parenthood, because QTabWidget keeps its pages in an internal
      // stacked widget and the tab pages are therefore not its direct children.
      EXPECT_TRUE(within->isAncestorOf(w));
      // The dialog is an ancestor of all its widgets, so for objects listed with null the check
      // above says nothing; they must be direct children.
      if (!o.within) {
        EXPECT_EQ(w->parentWidget(), form->dialog.get());
      }
    }
  }
  // For a nested layout parentWidget() climbs through the enclosing layouts to the widget they are
  // installed on.
  EXPECT_EQ(ui.calculationLayout->parentWidget(), ui.valueExportTab);
}

TEST(CalculateFormFrame, TabsComeInOrderWithTheirCaptionsAndTheValueExportTabIsCurrent) {
  const auto form = calcFrameForm();
  const Ui::QVornaCalculateDialog& ui = form->ui;
  QTabWidget* tabs = ui.calculateTabWidget;
  const struct {
    QWidget* page;
    const char* name;
    const char* caption;
  } expected[] = {
      {ui.valueExportTab, "valueExportTab", "Calculate"},
      {ui.factorialDesignTab, "factorialDesignTab", "Factorial design"},
      {ui.permuteTab, "permuteTab", "Permutation"},
      {ui.clusterLevelTab, "clusterLevelTab", "Cluster"},
  };
  // Stops the test before the loop would ask for a tab that is not there and call through a null
  // page.
  ASSERT_EQ(tabs->count(), 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(tabs->widget(i), expected[i].page);
    EXPECT_EQ(tabs->widget(i)->objectName(), QLatin1String(expected[i].name));
    EXPECT_EQ(tabs->tabText(i), QLatin1String(expected[i].caption));
    EXPECT_TRUE(tabs->tabToolTip(i).isEmpty());
  }
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_TRUE(calcFrameIsFormFont(tabs->font()));
  // The line above shows which font is in effect, this one that it was set on the tab widget
  // itself and not inherited from the dialog.
  EXPECT_TRUE(calcFrameSetsOwnFont(tabs));
  EXPECT_EQ(ui.valueExportTab->focusPolicy(), Qt::TabFocus);
  EXPECT_EQ(ui.valueExportTab->contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST(CalculateFormFrame, CalculatorListHasNineteenStepRowsWithTextsAndIcons) {
  const auto form = calcFrameForm();
  QListWidget* list = form->ui.calculatorList;
  // A count other than the table's would make item(row) null or leave rows unchecked, so the test
  // ends here in that case.
  ASSERT_EQ(list->count(), 19);
  for (int row = 0; row < 19; ++row) {
    SCOPED_TRACE(kCalcStepRows[row].text);
    const QListWidgetItem* item = list->item(row);
    EXPECT_EQ(item->text(), QLatin1String(kCalcStepRows[row].text));
    // QIcon does not hand back the path it was loaded from, so the resource file and the row's
    // icon are checked separately.
    EXPECT_TRUE(QFile::exists(QLatin1String(kCalcStepRows[row].icon)));
    EXPECT_TRUE(calcFrameDrawable(item->icon()));
  }
  // No row is current after setup, so the page first shown is the stack's own choice and not the
  // result of a selection.
  EXPECT_EQ(list->currentRow(), -1);
  // Sorting would reorder the rows while the pages stay put, and row n would no longer lead to
  // page n.
  EXPECT_FALSE(list->isSortingEnabled());
  EXPECT_TRUE(calcFrameIsFormFont(list->font()));
  EXPECT_EQ(list->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(list->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
  EXPECT_EQ(list->minimumWidth(), 168);
  EXPECT_EQ(list->maximumHeight(), 1000);
}

TEST(CalculateFormFrame, StackHoldsTwentyPagesShowsTheLowPassPageAndFollowsTheList) {
  const auto form = calcFrameForm();
  const Ui::QVornaCalculateDialog& ui = form->ui;
  QStackedWidget* stack = ui.calculatorStackWidget;
  ASSERT_EQ(stack->count(), 20);
  for (int row = 0; row < 19; ++row) {
    EXPECT_STREQ(stack->widget(row)->metaObject()->className(), "QWidget");
    EXPECT_EQ(stack->widget(row)->objectName(), QLatin1String(kCalcStepRows[row].page)) << row;
  }
  // Index 19 lies past the 19 table entries (0 to 18): PageMisc is the extra page that no list row
  // reaches.
  EXPECT_EQ(stack->widget(19), ui.PageMisc);
  EXPECT_EQ(ui.PageMisc->objectName(), QStringLiteral("PageMisc"));
  // The stack starts on page 4 while the list has no current row; the two agree only once a row is
  // chosen.
  EXPECT_EQ(stack->currentIndex(), 4);
  EXPECT_EQ(stack->currentWidget(), ui.PageLowPass);

  // Each row shows its page, in any order, and back; the last page has no row.
  for (int row : {0, 18, 7, 4, 12, 1}) {
    // Each value differs from the one before it, so each call is a real change of row. Row 4 comes
    // after 7 so that the page shown at the start has to be reached by switching back to it.
    ui.calculatorList->setCurrentRow(row);
    EXPECT_EQ(stack->currentIndex(), row);
  }
  // Rows end at 18, so 19 names no item. The stack must stay on page 1, where the last jump left
  // it, and not move on to page 19.
  ui.calculatorList->setCurrentRow(19);
  EXPECT_EQ(stack->currentIndex(), 1);

  EXPECT_EQ(ui.splitter->orientation(), Qt::Horizontal);
  ASSERT_EQ(ui.splitter->count(), 2);
  EXPECT_EQ(ui.splitter->widget(0), ui.calculatorList);
  EXPECT_EQ(ui.splitter->widget(1), stack);
  EXPECT_EQ(ui.splitter->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
  EXPECT_EQ(ui.splitter->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
}

// Covers the form's own connections from the buttons to the dialog. The close button accepts just
// as the calculate button does; only cancel rejects.
TEST(CalculateFormFrame, ButtonsCloseTheDialogAcceptedOrRejected) {
  const struct {
    const char* button;
    bool accepts;
  } cases[] = {
      {"cancelValueExportButton", false},
      {"exportValuesButton", true},
      {"closeButton", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    const auto form = calcFrameForm();
    QDialog* dialog = form->dialog.get();
    // Shown first, so that the final isVisible() check proves the click closed it; a dialog never
    // shown would pass that check anyway.
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QSignalSpy accepted(dialog, &QDialog::accepted);
    QSignalSpy rejected(dialog, &QDialog::rejected);
    auto* button = dialog->findChild<QPushButton*>(QLatin1String(c.button));
    ASSERT_NE(button, nullptr);
    button->click();
    // click() runs the connected slots before it returns, so the counts can be read without
    // waiting for events.
    EXPECT_EQ(accepted.count(), c.accepts ? 1 : 0);
    EXPECT_EQ(rejected.count(), c.accepts ? 0 : 1);
    // A new dialog's result is already Rejected, so for the cancel button it is the rejected()
    // count above that carries the proof.
    EXPECT_EQ(dialog->result(), c.accepts ? QDialog::Accepted : QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
  }
}

TEST(CalculateFormFrame, DialogGridHoldsTheSpacerTheTabsAndTheCloseRow) {
  const auto form = calcFrameForm();
  const Ui::QVornaCalculateDialog& ui = form->ui;
  auto* grid = qobject_cast<QGridLayout*>(form->dialog->layout());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->columnCount(), 1);
  // Row 0 is left empty: the spacer, the tabs and the close row occupy rows 1 to 3.
  EXPECT_EQ(grid->itemAtPosition(0, 0), nullptr);
  QSpacerItem* gap = grid->itemAtPosition(1, 0)->spacerItem();
  ASSERT_NE(gap, nullptr);
  EXPECT_EQ(gap->sizeHint(), QSize(1, 1));
  EXPECT_EQ(gap->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(gap->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
  EXPECT_EQ(grid->itemAtPosition(2, 0)->widget(), ui.calculateTabWidget);

  // The close row: a stretch, then the button at the right.
  auto* row = qobject_cast<QHBoxLayout*>(grid->itemAtPosition(3, 0)->layout());
  ASSERT_NE(row, nullptr);
  ASSERT_EQ(row->count(), 2);
  QSpacerItem* stretch = row->itemAt(0)->spacerItem();
  ASSERT_NE(stretch, nullptr);
  EXPECT_EQ(stretch->sizeHint(), QSize(441, 20));
  EXPECT_EQ(stretch->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(row->itemAt(1)->widget(), ui.closeButton);
  EXPECT_EQ(ui.closeButton->text(), QStringLiteral("Close"));
  // Built in this order, the finished tab widget placed last.
  ASSERT_EQ(grid->count(), 3);
  // itemAt() goes by order of insertion and itemAtPosition() by cell. Here they differ: index 0 is
  // the spacer of row 1, index 1 the close row of row 3, and index 2 the tab widget of row 2.
  EXPECT_EQ(grid->itemAt(0)->spacerItem(), gap);
  EXPECT_EQ(grid->itemAt(1)->layout(), row);
  EXPECT_EQ(grid->itemAt(2)->widget(), ui.calculateTabWidget);
}

TEST(CalculateFormFrame, ValueExportTabStacksSplitterRuleLabelsFileRowAndButtons) {
  const auto form = calcFrameForm();
  const Ui::QVornaCalculateDialog& ui = form->ui;
  auto* grid = qobject_cast<QGridLayout*>(ui.valueExportTab->layout());
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->columnCount(), 1);
  // Rows 0 to 7: the splitter, the rule, four labels in rows 2 to 5, the calculation-file row and
  // the button row.
  EXPECT_EQ(grid->rowCount(), 8);
  EXPECT_EQ(grid->itemAtPosition(0, 0)->widget(), ui.splitter);
  auto* rule = qobject_cast<QFrame*>(grid->itemAtPosition(1, 0)->widget());
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->frameShape(), QFrame::HLine);
  EXPECT_EQ(rule->frameShadow(), QFrame::Plain);
  EXPECT_EQ(rule->sizePolicy().horizontalPolicy(), QSizePolicy::Preferred);
  EXPECT_EQ(rule->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  const struct {
    QLabel* label;
    const char* text;
  } labels[] = {
      {ui.sourceLabel, "source:"},
      {ui.signalsLabel, "signals:"},
      {ui.calculationLabel, "parameters:"},
      {ui.destinationLabel, "destination:"},
  };
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(labels[i].text);
    EXPECT_EQ(grid->itemAtPosition(2 + i, 0)->widget(), labels[i].label);
    EXPECT_EQ(labels[i].label->text(), QLatin1String(labels[i].text));
    // With no font of their own the labels follow whatever is set above them.
    EXPECT_FALSE(calcFrameSetsOwnFont(labels[i].label));
  }
  EXPECT_EQ(grid->itemAtPosition(6, 0)->layout(),
            calcFrameLayoutHolding(grid, ui.CurrentFileEditCalculations));
  // Built in this order: file row, summary labels, buttons, rule, splitter.
  ASSERT_EQ(grid->count(), 8);
  // Insertion order against cells: index 0 is row 6, indexes 1 to 4 are rows 2 to 5, index 5 is
  // row 7, index 6 is row 1 and index 7 is row 0.
  EXPECT_EQ(grid->itemAt(0)->layout(), grid->itemAtPosition(6, 0)->layout());
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(grid->itemAt(1 + i)->widget(), labels[i].label);
  EXPECT_EQ(grid->itemAt(5)->layout(), ui.calculationLayout);
  EXPECT_EQ(grid->itemAt(6)->widget(), rule);
  EXPECT_EQ(grid->itemAt(7)->widget(), ui.splitter);

  // The button row: cancel at the left, a stretch, the calculate button taking the rest; the
  // t-tests' run button before it, hidden until a t-test entry shows it.
  EXPECT_EQ(grid->itemAtPosition(7, 0)->layout(), ui.calculationLayout);
  ASSERT_EQ(ui.calculationLayout->count(), 4);
  EXPECT_EQ(ui.calculationLayout->itemAt(0)->widget(), ui.cancelValueExportButton);
  QSpacerItem* stretch = ui.calculationLayout->itemAt(1)->spacerItem();
  ASSERT_NE(stretch, nullptr);
  EXPECT_EQ(stretch->sizeHint(), QSize(40, 20));
  EXPECT_EQ(stretch->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(ui.calculationLayout->itemAt(2)->widget(), ui.runTTestButton);
  EXPECT_EQ(ui.calculationLayout->itemAt(3)->widget(), ui.exportValuesButton);
  EXPECT_EQ(ui.cancelValueExportButton->text(), QStringLiteral("Cancel"));
  EXPECT_EQ(ui.exportValuesButton->text(), QStringLiteral("Calculate"));
  EXPECT_EQ(ui.runTTestButton->text(), QStringLiteral("Run t-Test"));
  // isVisibleTo() asks whether the button would appear if the dialog were shown. The dialog is not
  // shown in this test, so plain isVisible() would be false for all the buttons.
  EXPECT_FALSE(ui.runTTestButton->isVisibleTo(form->dialog.get()));
  for (QPushButton* run : {ui.exportValuesButton, ui.runTTestButton}) {
    const QSizePolicy policy = run->sizePolicy();
    EXPECT_EQ(policy.horizontalPolicy(), QSizePolicy::Minimum);
    EXPECT_EQ(policy.verticalPolicy(), QSizePolicy::Fixed);
    // The stretch sits in the size policy, not in the layout. Both run buttons carry the same
    // factor, so neither is favoured when both are showing.
    EXPECT_EQ(policy.horizontalStretch(), 1);
  }
  // The t-test button is left out because it starts hidden. The other two on the tab count as
  // visible only while the value-export tab is the current one, since QTabWidget hides the pages
  // of the others.
  for (QPushButton* b : {ui.cancelValueExportButton, ui.exportValuesButton, ui.closeButton}) {
    EXPECT_TRUE(b->isVisibleTo(form->dialog.get())) << b->objectName().toStdString();
    EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(calcFrameSetsOwnFont(b));
  }
}

TEST(CalculateFormFrame, CalculationFileRowHoldsTheEditAndFiveToolButtonsInOrder) {
  const auto form = calcFrameForm();
  const Ui::QVornaCalculateDialog& ui = form->ui;
  auto* row = qobject_cast<QHBoxLayout*>(
      calcFrameLayoutHolding(ui.valueExportTab->layout(), ui.CurrentFileEditCalculations));
  // The search may return null and qobject_cast passes null through, so this catches both a
  // missing row and a row of another layout class.
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->spacing(), 1);

  QLineEdit* edit = ui.CurrentFileEditCalculations;
  EXPECT_FALSE(edit->hasFrame());
  EXPECT_TRUE(edit->isReadOnly());
  EXPECT_TRUE(edit->text().isEmpty());
  EXPECT_EQ(edit->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
  EXPECT_EQ(edit->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
  EXPECT_EQ(edit->sizePolicy().horizontalStretch(), 5);

  // Left to right; a spacer is given by its size and horizontal policy.
  const struct {
    QWidget* widget;
    const char* icon;
    QSize spacer;
    QSizePolicy::Policy policy;
  } items[] = {
      {edit, nullptr, {}, {}},
      {ui.clearCalculationButton, ":/Resource/ClearCalculation_60.png", {}, {}},
      {ui.saveCalculationButton, ":/Resource/SaveCalculation_60.png", {}, {}},
      {ui.saveCalculationAsButton, ":/Resource/SaveCalculationAs.png", {}, {}},
      {nullptr, nullptr, {10, 1}, QSizePolicy::Fixed},
      {ui.openCalculationButton, ":/Resource/OpenCalculation_60.png", {}, {}},
      {ui.openRecentCalculationButton, ":/Resource/OpenRecentCalculation.png", {}, {}},
      {nullptr, nullptr, {1, 22}, QSizePolicy::Expanding},
  };
  ASSERT_EQ(row->count(), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    QLayoutItem* entry = row->itemAt(i);
    // Spacers are matched by size and policies since they have no name or pointer in the form: a
    // fixed gap of 10 between the save and open buttons, and an expanding one at the end.
    if (!items[i].widget) {
      ASSERT_NE(entry->spacerItem(), nullptr);
      EXPECT_EQ(entry->spacerItem()->sizeHint(), items[i].spacer);
      EXPECT_EQ(entry->spacerItem()->sizePolicy().horizontalPolicy(), items[i].policy);
      EXPECT_EQ(entry->spacerItem()->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
      continue;
    }
    EXPECT_EQ(entry->widget(), items[i].widget);
    auto* tool = qobject_cast<QToolButton*>(items[i].widget);
    // The edit is the one widget in the row that is no tool button; its own properties were
    // checked above.
    if (!tool)
      continue;
    EXPECT_EQ(tool->text(), QStringLiteral("..."));
    EXPECT_TRUE(tool->toolTip().isEmpty());
    EXPECT_EQ(tool->maximumSize(), QSize(22, 22));
    EXPECT_EQ(tool->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
    EXPECT_EQ(tool->sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
    EXPECT_TRUE(QFile::exists(QLatin1String(items[i].icon)));
    EXPECT_TRUE(calcFrameDrawable(tool->icon()));
  }
}

TEST(CalculateFormFrame, RetranslateSetsEveryFrameTextAgain) {
  const auto form = calcFrameForm();
  Ui::QVornaCalculateDialog& ui = form->ui;
  QDialog* dialog = form->dialog.get();
  // Everything the frame shows, overwritten; retranslateUi brings back every text.
  const auto frameTexts = [&] {
    QStringList texts{dialog->windowTitle()};
    for (int i = 0; i < ui.calculateTabWidget->count(); ++i)
      texts << ui.calculateTabWidget->tabText(i);
    for (int i = 0; i < ui.calculatorList->count(); ++i)
      texts << ui.calculatorList->item(i)->text();
    for (QLabel* l : {ui.sourceLabel, ui.signalsLabel, ui.calculationLabel, ui.destinationLabel})
      texts << l->text();
    // The list type is spelled out because push buttons and tool buttons are mixed, and a bare
    // braced list of both has no type to deduce.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             ui.closeButton, ui.cancelValueExportButton, ui.exportValuesButton,
             ui.clearCalculationButton, ui.saveCalculationButton, ui.saveCalculationAsButton,
             ui.openCalculationButton, ui.openRecentCalculationButton})
      texts << b->text();
    return texts;
  };
  // Taken before anything is overwritten: a text that retranslateUi leaves out stays "x" and makes
  // the later comparison fail.
  const QStringList before = frameTexts();
  dialog->setWindowTitle(QStringLiteral("x"));
  for (int i = 0; i < ui.calculateTabWidget->count(); ++i)
    ui.calculateTabWidget->setTabText(i, QStringLiteral("x"));
  for (int i = 0; i < ui.calculatorList->count(); ++i)
    ui.calculatorList->item(i)->setText(QStringLiteral("x"));
  for (QLabel* l : {ui.sourceLabel, ui.signalsLabel, ui.calculationLabel, ui.destinationLabel})
    l->setText(QStringLiteral("x"));
  // This reaches the buttons on the step pages and the other tabs too; only those listed in
  // frameTexts are compared afterwards.
  for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
    b->setText(QStringLiteral("x"));
  QVornaForms::retranslate(ui, dialog);
  EXPECT_EQ(frameTexts(), before);
  EXPECT_FALSE(ui.calculatorList->isSortingEnabled());
  // The captions go to the pages, wherever they stand now.
  ui.calculateTabWidget->removeTab(0);
  // removeTab() does not delete the page, so the pointer is still good. The remaining tabs move to
  // 0, 1 and 2 and this one goes in at 3. Captions assigned by fixed index would now put
  // "Calculate" on the factorial-design page at 0.
  ui.calculateTabWidget->insertTab(3, ui.valueExportTab, QStringLiteral("x"));
  QVornaForms::retranslate(ui, dialog);
  EXPECT_EQ(ui.calculateTabWidget->tabText(3), QStringLiteral("Calculate"));
  EXPECT_EQ(ui.calculateTabWidget->tabText(0), QStringLiteral("Factorial design"));
}

TEST(CalculateFormFrame, KeyboardChainBeginsWithTheListTheCloseButtonAndTheFileRow) {
  const auto form = calcFrameForm();
  const Ui::QVornaCalculateDialog& ui = form->ui;
  // The close button comes second although it lies outside the tab widget, so the order asked for
  // here is not the one the layout would suggest.
  const std::vector<QWidget*> chain = {
      ui.calculatorList,
      ui.closeButton,
      ui.CurrentFileEditCalculations,
      ui.clearCalculationButton,
      ui.saveCalculationButton,
      ui.saveCalculationAsButton,
      ui.openCalculationButton,
      ui.openRecentCalculationButton,
  };
  // Eight widgets give seven neighbouring pairs. Writing the bound as i + 1 < size keeps the
  // unsigned index from wrapping, as size() - 1 would on an empty chain.
  for (std::size_t i = 0; i + 1 < chain.size(); ++i)
    EXPECT_EQ(calcFrameNextTabStop(chain[i]), chain[i + 1])
        << chain[i]->objectName().toStdString() << " -> "
        << chain[i + 1]->objectName().toStdString();
}

TEST(CalculateFormFrame, FrameTextsShowWhole) {
  const auto form = calcFrameForm();
  const Ui::QVornaCalculateDialog& ui = form->ui;
  QDialog* dialog = form->dialog.get();
  // Widths are real only after the layouts have run, so the dialog must be on screen before
  // anything is measured.
  dialog->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
  // The widths below depend on the window size, so they count only if the dialog really came up at
  // the form's size.
  EXPECT_EQ(dialog->size(), QSize(867, 973));
  // Only the frame's own controls: the pages and the other tabs answer for theirs.
  QStringList clipped;
  for (QWidget* w : std::initializer_list<QWidget*>{
           ui.closeButton, ui.sourceLabel, ui.signalsLabel, ui.calculationLabel,
           ui.destinationLabel, ui.cancelValueExportButton, ui.exportValuesButton}) {
    // Labels and push buttons share no base class with text(), so the text is read through the
    // property both have.
    const QString text = w->property("text").toString();
    // A label can use its whole contents width; for a button 8 pixels are taken off for its
    // border, so one 80 wide offers 72 to its text.
    const int room = qobject_cast<QLabel*>(w) ? w->contentsRect().width() : w->width() - 8;
    if (room < vornaTest::textNeed(w, text))
      clipped << w->objectName();
  }
  // Names are collected first so that a single failure message lists all the clipped controls.
  EXPECT_TRUE(clipped.isEmpty()) << clipped.join(QLatin1String(", ")).toStdString();
  QListWidget* list = ui.calculatorList;
  for (int row = 0; row < list->count(); ++row) {
    const QModelIndex index = list->model()->index(row, 0);
    // The room is asked for per row from the view itself, as a row's icon takes part of the width
    // the text could otherwise use.
    const int room = vornaTest::textRoom(*list, index).width();
    EXPECT_GE(room, list->fontMetrics().horizontalAdvance(list->item(row)->text()))
        << list->item(row)->text().toStdString();
  }
  QStringList tabsCut;
  QTabBar* bar = ui.calculateTabWidget->tabBar();
  // The whole tab rectangle is compared, padding included, so a tab is reported only when its
  // caption is wider than the tab itself.
  for (int i = 0; i < bar->count(); ++i)
    if (bar->tabRect(i).width() < bar->fontMetrics().horizontalAdvance(bar->tabText(i)))
      tabsCut << bar->tabText(i);
  EXPECT_TRUE(tabsCut.isEmpty()) << tabsCut.join(QLatin1String(", ")).toStdString();
}

} // namespace
