// The ECG wave-detection trees: which cell opens which editor on one click, and what the
// editors write back.
#include "widgets/qvornawavedettrees.h"

#include "dialogs/qvornapqstwavedetectiondialog.h"
#include "dialogs/qvornarwavedetectiondialog.h"
#include "itemtextroom.h"
#include "screenshotlook.h"
#include "vornaapptest.h"

#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

namespace {

using QVornaDialogs::QVornaPQSTWaveDetectionDialog;
using QVornaDialogs::QVornaRWaveDetectionDialog;

// A single click on a cell of a shown tree.
void clickCell(QTreeView* view, const QModelIndex& index) {
  // QTreeView::visualRect answers in viewport coordinates, so a cell has to be scrolled into view
  // before its centre can be hit, and the click goes to the viewport instead of the tree itself.
  view->scrollTo(index);
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

// Both dialogs are shown for every test, because clicks, cell rectangles and open editors need
// trees that have been laid out.
class WaveDetTrees : public ::testing::Test {
protected:
  // Qt needs an application object before the first widget. The dialogs are therefore held by
  // pointer and made in the body; plain members would be constructed before application() ran.
  WaveDetTrees() {
    vornaTest::application();
    rWave = std::make_unique<QVornaRWaveDetectionDialog>();
    pqst = std::make_unique<QVornaPQSTWaveDetectionDialog>();
    rWave->show();
    pqst->show();
  }
  std::unique_ptr<QVornaRWaveDetectionDialog> rWave;
  std::unique_ptr<QVornaPQSTWaveDetectionDialog> pqst;
};

TEST_F(WaveDetTrees, OneClickOnAValueOpensItsEditorAndOnGroupsOrNamesNothing) {
  QTreeView* view = rWave->ui.rWaveDetPropView;
  const QModelIndex size = rWave->valueItem(3, 0)->index();
  const QModelIndex name = rWave->model->item(3)->child(0, 0)->index();
  const QModelIndex group = rWave->model->item(3)->index();
  // The inert cells are clicked first, while no editor is open yet, so any spin box found in the
  // tree must come from one of these clicks.
  for (const QModelIndex& inert : {group, name}) {
    clickCell(view, inert);
    EXPECT_EQ(view->indexWidget(inert), nullptr);
    // indexWidget looks at the clicked cell alone; this search also catches an editor opened in a
    // neighbouring cell.
    EXPECT_TRUE(view->findChildren<QAbstractSpinBox*>().isEmpty());
  }
  clickCell(view, size);
  // While a cell is being edited the view returns its editor as the index widget, so a null here
  // means that the single click opened nothing.
  auto* spin = qobject_cast<QDoubleSpinBox*>(view->indexWidget(size));
  ASSERT_NE(spin, nullptr);
  EXPECT_DOUBLE_EQ(spin->minimum(), 0.1);
  EXPECT_DOUBLE_EQ(spin->singleStep(), 0.1);
  EXPECT_EQ(spin->decimals(), 3);
  EXPECT_TRUE(spin->isAccelerated());
}

TEST_F(WaveDetTrees, EditorRangesOfThePqstTree) {
  QVornaWidgets::QVornaPQSTWaveDetDelegate& delegate = *pqst->delegate;
  const struct {
    int group, row;
    double minimum, maximum;
  } cases[] = {{2, 1, -100.0, 0.0}, {4, 0, 1.0, 10.0}, {0, 2, -100.0, 100.0}};
  for (const auto& c : cases) {
    // The delegate is called directly with a null parent, so no view owns the editor and the
    // unique_ptr has to delete it.
    std::unique_ptr<QWidget> editor(
        delegate.createEditor(nullptr, {}, pqst->valueItem(c.group, c.row)->index()));
    auto* spin = qobject_cast<QDoubleSpinBox*>(editor.get());
    ASSERT_NE(spin, nullptr) << c.group << c.row;
    EXPECT_DOUBLE_EQ(spin->minimum(), c.minimum);
    EXPECT_DOUBLE_EQ(spin->maximum(), c.maximum);
  }
  std::unique_ptr<QWidget> beat(delegate.createEditor(nullptr, {}, pqst->valueItem(4, 1)->index()));
  // The beat editor counts in whole numbers: the cast to QSpinBox fails for a QDoubleSpinBox,
  // which is a sibling class and not a subclass.
  ASSERT_NE(qobject_cast<QSpinBox*>(beat.get()), nullptr);
  EXPECT_EQ(qobject_cast<QSpinBox*>(beat.get())->minimum(), 1);
}

TEST_F(WaveDetTrees, CodesBeyondEachTreeGetNoEditor) {
  QStandardItemModel model;
  // The delegates choose an editor by the code stored under Qt::UserRole. Rows 0 to 3 carry 0, 8,
  // 12 and 40, so row 1 asks both trees about the same code 8: the R tree refuses it and the PQST
  // tree accepts it.
  for (const int code : {0, 8, 12, 40}) {
    auto* item = new QStandardItem;
    item->setData(code, Qt::UserRole);
    model.appendRow(item);
  }
  // Taking the base class lets one helper serve both delegates, and the unique_ptr frees an editor
  // even when the expectation of null fails.
  const auto editorFor = [&](QItemDelegate& d, int row) {
    return std::unique_ptr<QWidget>(d.createEditor(nullptr, {}, model.index(row, 0)));
  };
  EXPECT_EQ(editorFor(*rWave->delegate, 0), nullptr);
  EXPECT_EQ(editorFor(*rWave->delegate, 1), nullptr);
  EXPECT_NE(editorFor(*pqst->delegate, 1), nullptr); // 8: the T offset type
  EXPECT_EQ(editorFor(*pqst->delegate, 2), nullptr);
  EXPECT_EQ(editorFor(*pqst->delegate, 3), nullptr);
}

TEST_F(WaveDetTrees, ChoosingRLeavesItsTextAndPosition) {
  QTreeView* view = pqst->ui.pqstWaveDetPropView;
  QStandardItem* reference = pqst->valueItem(0, 1);
  // A view opens no editor on a disabled item, so the cell is enabled before the click.
  reference->setEnabled(true);
  // The starting text is one of the choices, which shows that the combo box takes its current
  // entry from the cell.
  reference->setText(QStringLiteral("Q-Min"));
  clickCell(view, reference->index());
  auto* combo = qobject_cast<QComboBox*>(view->indexWidget(reference->index()));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->currentText(), QStringLiteral("Q-Min"));
  // Choosing an entry writes to the model at once, without Return or a loss of focus. The text
  // goes to the item and the position 1 to Qt::UserRole + 1, apart from the editor code under
  // Qt::UserRole.
  combo->setCurrentIndex(1);
  EXPECT_EQ(reference->text(), QStringLiteral("R"));
  EXPECT_EQ(reference->data(Qt::UserRole + 1).toInt(), 1);
}

TEST_F(WaveDetTrees, ToggleLeavesNoTextAndTheCheckStateWithTheBoxSixPixelsIn) {
  QTreeView* view = rWave->ui.rWaveDetPropView;
  QStandardItem* invert = rWave->valueItem(0, 0);
  // The leftover text makes the later check meaningful: an item that was empty from the start
  // would pass even if the toggle cleared nothing.
  invert->setText(QStringLiteral("stale"));
  rWave->ready = false; // the dialog itself does not react here
  view->edit(invert->index());
  auto* box = qobject_cast<QCheckBox*>(view->indexWidget(invert->index()));
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->geometry().left(), view->visualRect(invert->index()).left() + 6);
  box->setChecked(true);
  EXPECT_EQ(invert->text(), QString());
  EXPECT_EQ(invert->checkState(), Qt::Checked);
}

TEST_F(WaveDetTrees, ARefilledEditorCommitsOncePerChange) {
  QTreeView* view = rWave->ui.rWaveDetPropView;
  QStandardItem* refractory = rWave->valueItem(2, 0);
  refractory->setData(0.35, Qt::EditRole);
  view->edit(refractory->index());
  auto* spin = qobject_cast<QDoubleSpinBox*>(view->indexWidget(refractory->index()));
  ASSERT_NE(spin, nullptr);
  // Opening the editor has already filled it once; these two calls fill it again. If each fill
  // added a connection without dropping the last, the single change below would commit three
  // times.
  rWave->delegate->setEditorData(spin, refractory->index());
  rWave->delegate->setEditorData(spin, refractory->index());
  // The spy starts after the refills, so it counts only what setValue causes.
  QSignalSpy commits(rWave->delegate, &QAbstractItemDelegate::commitData);
  spin->setValue(0.4);
  EXPECT_EQ(commits.count(), 1);
  EXPECT_DOUBLE_EQ(refractory->data(Qt::EditRole).toDouble(), 0.4);
}

// Every property's name shows whole in its tree at the size the dialog opens with
// ("Differentiation" was cut to "Differe...").
TEST_F(WaveDetTrees, EveryPropertyNameShowsWhole) {
  // Pending layout and resize events have to be handled first, or the columns would be measured at
  // widths the user never sees.
  QCoreApplication::processEvents();
  for (QTreeView* view : {static_cast<QTreeView*>(rWave->ui.rWaveDetPropView),
                          static_cast<QTreeView*>(pqst->ui.pqstWaveDetPropView)}) {
    const int names = vornaTest::expectEveryNameWhole(*view);
    // The lower bound keeps a nearly empty tree from passing because there was nothing to measure.
    EXPECT_GE(names, 7);
    // and the values beside them stay in view
    EXPECT_GE(view->viewport()->width() - view->header()->sectionSize(0), 50);
  }
}

// Every choice a list cell offers shows whole in the value column at the size the dialog opens
// with ("P-Q-segment" showed as "P-Q-se...", "Tangent x baseline" as "Tange...").
TEST_F(WaveDetTrees, EveryChoiceOfAListCellShowsWhole) {
  QCoreApplication::processEvents();
  QTreeView* view = pqst->ui.pqstWaveDetPropView;
  const QFontMetrics metrics(view->font());
  const QStandardItemModel& model = *pqst->model;
  int choices = 0;
  for (int g = 0; g < model.rowCount(); ++g)
    for (int r = 0; r < model.item(g)->rowCount(); ++r) {
      // Column 0 holds the name and column 1 the value. A value whose code has no list of choices
      // gives an empty items list and is passed over by the loop below.
      QStandardItem* value = model.item(g)->child(r, 1);
      for (const QString& choice :
           pqst->delegate->editorFor(value->data(Qt::UserRole).toInt()).items) {
        SCOPED_TRACE(choice.toStdString());
        // Each choice is written into its own cell, so the room measured is that of the very cell
        // that would show it.
        value->setText(choice);
        EXPECT_GE(vornaTest::textRoom(*view, value->index()).width(),
                  metrics.horizontalAdvance(choice));
        ++choices;
      }
    }
  // The total of six proves that the loops met the list cells at all; with no choices found, every
  // width check would be skipped.
  EXPECT_EQ(choices, 6);
  // The picture is taken after the loops, so each list cell in it shows the last of its choices.
  EXPECT_TRUE(pqst->grab().save(vornaTest::screenshotPath("pqstwavedetection-opening.png")));
}

} // namespace
