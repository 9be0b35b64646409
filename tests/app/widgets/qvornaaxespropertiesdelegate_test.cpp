// The axes-properties delegate in the main window: the baseline and cut-off editors bounded by the
// active signal, the delegates the window installs with each tree, and edits of the real tree.
#include "docks/qvornapropertiesviewcontainer.h"
#include "vornamainwindowtest.h"
#include "widgets/qvornaaxespropertiesdelegate.h"
#include "widgets/qvornadatasetpropertiesdelegate.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <gtest/gtest.h>

#include <QtCore/QSignalBlocker>
#include <QtGui/QStandardItemModel>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using QVornaWidgets::QVornaAxesPropertiesDelegate;

// One trace of a made-up data set. The ranges under test derive from both numbers: 10,000 samples
// at 500 Hz last 20 s, and half the rate, 250 Hz, is the highest cut-off.
struct AxesTrace {
  const char* name;
  double rate; // Hz
  int samples;
};

// Gives the window's document one data set of these traces and puts `listed` into the active
// signal box (the shown traces), `current` chosen.
void giveSignals(QVornaMainWindow::QVornaMain& window, const QList<AxesTrace>& traces,
                 const QStringList& listed, int current) {
  auto* ds = new vornaData::vornaDataSet;
  for (const AxesTrace& t : traces) {
    auto* trace = new vornaData::vornaDataTrace;
    trace->Name = vornaIo::vornaString(QString::fromLatin1(t.name));
    trace->SampleRate = t.rate;
    // Zeros are enough, since the expected ranges depend on the trace's length and rate and not on
    // its values.
    trace->Data = arma::zeros<arma::vec>(arma::uword(t.samples));
    ds->dataTraces.push_back(trace);
  }
  window.doc->dataSets.append(ds);
  QComboBox& combo = *window.QVornaPropertiesWnd->activeSignalCombo;
  // The box's own listeners refill the tree; the ranges read the box alone.
  const QSignalBlocker quiet(&combo);
  // Emptied first, so that `current` counts within `listed` alone.
  combo.clear();
  combo.addItems(listed);
  // Set explicitly even for -1: adding entries to an empty combo box makes the first one current,
  // and the case without an active signal needs none chosen.
  combo.setCurrentIndex(current);
}

// The range of the double spin box the axes delegate opens for (group, item).
std::pair<double, double> rangeOf(QVornaAxesPropertiesDelegate& delegate, int group, int item) {
  // The cell lives in a model of its own, outside the window's tree, so the delegate has to tell
  // the property from the three roles set here.
  QStandardItemModel model;
  auto* value = new QStandardItem(QStringLiteral("0"));
  value->setData(1, QVornaDockWidgets::CategoryRole);
  value->setData(group, QVornaDockWidgets::GroupRole);
  value->setData(item, QVornaDockWidgets::IndexRole);
  model.appendRow(value);
  QWidget parent;
  // Declared after `parent`, so the editor is destroyed first and takes itself off its parent's
  // child list; it is not deleted twice.
  std::unique_ptr<QWidget> editor(
      delegate.createEditor(&parent, QStyleOptionViewItem(), value->index()));
  auto* spin = qobject_cast<QDoubleSpinBox*>(editor.get());
  // No editor, or one of another kind, gives a pair of NaN. NaN equals nothing, so the caller's
  // comparisons fail instead of a null pointer being read.
  if (!spin)
    return {std::nan(""), std::nan("")};
  return {spin->minimum(), spin->maximum()};
}

TEST(AxesPropertiesDelegate, TheWindowGivesItsDocumentAndItself) {
  auto window = vornaTest::mainWindow();
  QVornaAxesPropertiesDelegate* axes = window->axesPropertiesDelegate;
  ASSERT_NE(axes, nullptr);
  EXPECT_EQ(axes->doc, window->doc);
  EXPECT_EQ(axes->mainWindow, window.get());
  EXPECT_EQ(axes->model, window->QVornaPropertiesWnd->propertiesView->model);
  ASSERT_NE(window->dataSetPropertiesDelegate, nullptr);
  EXPECT_EQ(window->dataSetPropertiesDelegate->model, axes->model);
  // As a child of the window, the delegate is deleted along with it.
  EXPECT_EQ(axes->parent(), window.get());
}

// Baseline editors must end at the active signal's duration and cut-off editors at half its rate.
// Where either cannot be worked out, both fall back to the wide limit. In the third case, taking
// the box's index as a trace index would pick EMG and give 0.2 s and 1000 Hz instead of 20 s and
// 250 Hz.
TEST(AxesPropertiesDelegate, BaselineAndCutOffRangesFollowTheActiveSignal) {
  const double wide = 1000000.0;
  struct Case {
    const char* name;
    QList<AxesTrace> traces;
    QStringList listed;
    int current;
    // Samples divided by rate: 100 / 40 Hz = 2.5 s for RESP.
    double duration; // s: the baseline editors' maximum
    double nyquist;  // Hz: the cut-off editors' maximum
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {"500 Hz, 10,000 samples", {{"ECG", 500.0, 10000}}, {"ECG"}, 0, 20.0, 250.0},
      {"second of two",
       {{"ECG", 500.0, 10000}, {"RESP", 40.0, 100}},
       {"ECG", "RESP"},
       1,
       2.5,
       20.0},
      // The box lists the shown traces only: its entry names the trace.
      {"first trace not shown",
       {{"EMG", 2000.0, 400}, {"ECG", 500.0, 10000}},
       {"ECG"},
       0,
       20.0,
       250.0},
      {"no active signal", {{"ECG", 500.0, 10000}}, {"ECG"}, -1, wide, wide},
      {"no data set", {}, {"ECG"}, 0, wide, wide},
      {"a name the data set lacks", {{"ECG", 500.0, 10000}}, {"EOG"}, 0, wide, wide},
      {"no sampling rate", {{"ECG", nan, 10000}}, {"ECG"}, 0, wide, wide},
      {"a rate of zero", {{"ECG", 0.0, 10000}}, {"ECG"}, 0, wide, wide},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window per case, so no data set or box entry carries over from the case before.
    auto window = vornaTest::mainWindow();
    if (!c.traces.isEmpty())
      giveSignals(*window, c.traces, c.listed, c.current);
    else {
      QComboBox& combo = *window->QVornaPropertiesWnd->activeSignalCombo;
      const QSignalBlocker quiet(&combo);
      combo.addItems(c.listed);
      combo.setCurrentIndex(c.current);
    }
    QVornaAxesPropertiesDelegate& axes = *window->axesPropertiesDelegate;
    for (int item : {4, 5}) {
      const auto [low, high] = rangeOf(axes, 2, item);
      EXPECT_DOUBLE_EQ(low, 0.0) << item;
      EXPECT_DOUBLE_EQ(high, c.duration) << item;
    }
    // The lower bound of 0.01 holds in the fallback cases too; only the upper one follows the
    // signal.
    for (int item : {1, 3}) {
      const auto [low, high] = rangeOf(axes, 3, item);
      EXPECT_DOUBLE_EQ(low, 0.01) << item;
      EXPECT_DOUBLE_EQ(high, c.nyquist) << item;
    }
    // The other ranges stay fixed.
    EXPECT_DOUBLE_EQ(rangeOf(axes, 5, 1).second, wide);
    // This item shares group 2 with the baseline editors yet may go negative, so the bounds hang
    // on the item as well as the group.
    EXPECT_DOUBLE_EQ(rangeOf(axes, 2, 0).first, -wide);
  }
}

// The argument of fillDataSetProperties picks the tree: false installs the data set delegate, true
// the axes delegate.
TEST(AxesPropertiesDelegate, EachTreeIsEditedThroughItsOwnDelegate) {
  auto window = vornaTest::mainWindow();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QVornaDockWidgets::QVornaPropertiesView& view = *window->QVornaPropertiesWnd->propertiesView;
  window->fillDataSetProperties(false);
  EXPECT_EQ(view.itemDelegate(), window->dataSetPropertiesDelegate);
  // A refill installs the delegate again; its editors still commit once per change.
  window->fillDataSetProperties(true);
  window->fillDataSetProperties(true);
  EXPECT_EQ(view.itemDelegate(), window->axesPropertiesDelegate);
  QStandardItem* maxAmp = view.findValueItem(1, 2, 1);
  ASSERT_NE(maxAmp, nullptr);
  // Set up after the fills, so that only changes made through the editor are counted.
  QSignalSpy changes(view.model, &QStandardItemModel::itemChanged);
  view.edit(maxAmp->index());
  auto* spin = qobject_cast<QDoubleSpinBox*>(view.indexWidget(maxAmp->index()));
  ASSERT_NE(spin, nullptr);
  // Read before the step, because the step reaches the model at once, while the editor is still
  // open.
  const double start = maxAmp->data(Qt::DisplayRole).toDouble();
  spin->stepUp();
  EXPECT_DOUBLE_EQ(maxAmp->data(Qt::DisplayRole).toDouble(), start + 1.0);
  EXPECT_EQ(changes.count(), 1);
  EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST(AxesPropertiesDelegate, ADataSetCellUnderTheAxesDelegateIsRefused) {
  auto window = vornaTest::mainWindow();
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QVornaDockWidgets::QVornaPropertiesView& view = *window->QVornaPropertiesWnd->propertiesView;
  window->fillDataSetProperties(false);
  // Has to come after the fill, which installs the matching delegate itself and would undo the
  // mismatch.
  view.setItemDelegate(window->axesPropertiesDelegate);
  QStandardItem* width = view.findValueItem(0, 1, 0); // "Line width"
  ASSERT_NE(width, nullptr);
  const QVariant before = width->data(Qt::DisplayRole);
  QSignalSpy changes(view.model, &QStandardItemModel::itemChanged);
  view.edit(width->index());
  // Stops the test here if no message came, as first() must not be called on an empty list.
  ASSERT_FALSE(boxes.texts.isEmpty());
  EXPECT_EQ(boxes.texts.first(),
            QStringLiteral("Wrong delegate called while creating editor for property!"));
  // The refused cell still gets an editor, but a plain empty line edit that does not show the
  // cell's value.
  auto* line = qobject_cast<QLineEdit*>(view.indexWidget(width->index()));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->text(), QString());
  // Text the cell must not take over: the commit below has to raise the second message and leave
  // value and change count as they were.
  line->setText(QStringLiteral("7"));
  // What the tree does when the user leaves the cell.
  Q_EMIT window->axesPropertiesDelegate->commitData(line);
  Q_EMIT window->axesPropertiesDelegate->closeEditor(line);
  QCoreApplication::processEvents();
  EXPECT_TRUE(
      boxes.texts.contains(QStringLiteral("Wrong delegate called while setting model data!")));
  EXPECT_EQ(width->data(Qt::DisplayRole), before);
  EXPECT_EQ(changes.count(), 0);
}

} // namespace
