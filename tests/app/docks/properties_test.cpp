// The properties dock: the container's controls, the values the tree shows for data sets and
// signals, and what editing a value does to the pens, ranges, filters and axes it names.
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "itemtextroom.h"
#include "propertiesfixture.h"
#include "screenshotlook.h"
#include "views/qvornaeegview.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QScopedValueRollback>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QGraphicsPathItem>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleFactory>
#include <QtWidgets/QStyleOptionViewItem>
#include <QtWidgets/QTreeView>

#include <cmath>
#include <functional>
#include <vector>

namespace {

#include "properties_filter_fixtures.inc"

using QVornaDockWidgets::QVornaPropertiesView;
using QVornaDockWidgets::QVornaPropertiesViewContainer;
using vornaTest::ShownSignals;
using vornaTest::TraceSpec;

// Checks the properties tree of a main window against the objects behind it: axes settings,
// traces, the navigator's pens and the items drawn in the scene. A test builds its own fixture,
// finds a tree item by group and index with value(), sets its data or check state, and then reads
// the object that the edit should have reached. Setting the item is the whole edit; no apply step
// follows. Where a shown value must change without acting as an edit, refilling is held true for
// that scope. The sample columns come from wave: wave(4, 500, 1) gives 2000 samples of a 1 Hz sine
// plus a 40 Hz one a fifth as high.
arma::vec wave(double seconds, double rate, double hz) {
  const arma::vec t = arma::regspace(0.0, 1.0, seconds * rate - 1.0) / rate;
  return arma::sin(2.0 * M_PI * hz * t) + 0.2 * arma::sin(2.0 * M_PI * 40.0 * t);
}

// Three ECG traces at 500 Hz (the second one not shown) after their analysis has finished.
struct ThreeSignals : ShownSignals {
  // All traces have to be added before finish(), which shows the data set as it is at that moment.
  // By default the three are shown; with false only EDA is hidden, and it still keeps index 1 in
  // the document, so RESP stays trace 2.
  ThreeSignals(bool secondShown = true) : ShownSignals(QVorna::ECG) {
    addTrace(TraceSpec(QStringLiteral("ECG"), QStringLiteral("mV"), 500.0, wave(4, 500, 1)));
    addTrace(TraceSpec(QStringLiteral("EDA"), QStringLiteral("uS"), 500.0, wave(4, 500, 2),
                       secondShown));
    addTrace(TraceSpec(QStringLiteral("RESP"), QStringLiteral("V"), 500.0, wave(4, 500, 3)));
    finish();
  }
  void setForAll(bool on) {
    // The two actions are an exclusive group: "one" is chosen by its own action, never by
    // unchecking "all" (which a group refuses, so the outcome hung on the stored start state).
    (on ? window->actionSetForAll : window->actionSetForOne)->trigger();
    // A failing ASSERT leaves only this helper, not the test that called it, so the test would go
    // on with the other mode.
    ASSERT_EQ(window->isActionChecked(QStringLiteral("SetForAll")), on);
  }
  QString logText() { return window->QVLog->logEdit->toPlainText(); }
};

TEST(PropertiesContainer, ButtonsAndTheClearSetButtonFollowingTheCombo) {
  vornaTest::application();
  QVornaPropertiesViewContainer container;
  EXPECT_EQ(container.minimumWidth(), 200);
  // A layout item gives null from layout() when it holds a widget, and null from widget() when it
  // holds a layout, so these comparisons also fix which kind of item sits in each row.
  EXPECT_EQ(container.mainLayout->itemAtPosition(0, 0)->layout(), container.comboLayout);
  EXPECT_EQ(container.mainLayout->itemAtPosition(1, 0)->layout(), container.buttonLayout);
  EXPECT_EQ(container.mainLayout->itemAtPosition(2, 0)->widget(), container.propertiesView);
  for (QToolButton* b :
       {container.alphabeticOrderButton.data(), container.groupedOrderButton.data(),
        container.setForAllButton.data(), container.setForOneButton.data()})
    EXPECT_EQ(b->maximumSize(), QSize(20, 20));
  EXPECT_EQ(container.propertiesView->activeSignalCombo, container.activeSignalCombo);
  container.show();
  // Sizes are only settled once the show and layout events have run; the style sheet below needs
  // the same round before its height can be read.
  QCoreApplication::processEvents();
  // A style with a taller combo box: the button follows, its icon square.
  container.activeSignalCombo->setStyleSheet(QStringLiteral("QComboBox { min-height: 41px; }"));
  QCoreApplication::processEvents();
  const int h = container.activeSignalCombo->height();
  // The style may add a frame around the 41 pixels of content, so the real height is read from the
  // combo box and the button is compared with that.
  EXPECT_GE(h, 41);
  EXPECT_EQ(container.clearSetButton->height(), h);
  EXPECT_EQ(container.clearSetButton->iconSize(), QSize(h, h));
  // Only the height follows the combo box: the width stays 22 although the icon is now at least 41
  // wide.
  EXPECT_EQ(container.clearSetButton->width(), 22);
}

TEST(PropertiesTree, ANewViewIgnoresUnforcedFills) {
  ThreeSignals s;
  // From here on s.value() reads the new view, because properties() looks up the container's
  // current view at each call.
  QVornaPropertiesView& view = *s.window->QVornaPropertiesWnd->replaceView();
  EXPECT_TRUE(view.updatesSuppressed);
  view.doc = s.window->doc;
  view.mainWindow = s.window.get();
  // Mode 1 shows signals and matches the category 1 that value() searches; mode 0 shows data sets.
  view.mode = 1;
  s.window->fillDataSetProperties(true);
  s.combo().clear();
  // RESP is now the only entry, so a fill that ran would show RESP in the name row. The ECG found
  // there after the unforced fill proves that nothing was written.
  s.combo().addItem(QStringLiteral("RESP"));
  view.fillPropertyTree(false);
  EXPECT_EQ(s.value(0, 0)->text(), QStringLiteral("ECG")); // the builder's placeholder
  view.activeSignalIndex(false);
  // The range of this trace is automatic, and a fill would disable its lower limit. The item is
  // still enabled, so the unforced index change was ignored as well.
  EXPECT_TRUE(s.value(2, 0)->isEnabled());
  view.fillPropertyTree(true);
  EXPECT_EQ(s.value(0, 0)->text(), QStringLiteral("RESP"));
  // The combo box index is 0, yet the row shows 2: the trace is looked up by its name and not by
  // its position in the combo box.
  EXPECT_EQ(s.value(0, 2)->data(Qt::DisplayRole).toInt(), 2);
}

TEST(PropertiesTree, HiddenTracesAreLeftOutAndFoundByName) {
  ThreeSignals s(false);
  ASSERT_EQ(s.combo().count(), 2);
  EXPECT_EQ(s.combo().itemText(0), QStringLiteral("ECG"));
  EXPECT_EQ(s.combo().itemText(1), QStringLiteral("RESP"));
  // The settings are changed before the combo box is, so the refill that the new selection causes
  // has to bring these values into the tree.
  s.settings(2).curveColorName = QStringLiteral("darkgreen");
  s.settings(2).markerSize = 7;
  // With EDA hidden, entry 1 of the combo box is trace 2 of the document. Taking the combo box
  // index for the trace index would show EDA's values here.
  s.combo().setCurrentIndex(1);
  EXPECT_EQ(s.value(0, 2)->data(Qt::DisplayRole).toInt(), 2);
  EXPECT_EQ(s.value(0, 0)->text(), QStringLiteral("RESP"));
  EXPECT_EQ(s.value(1, 2)->text(), QStringLiteral("darkgreen"));
  EXPECT_EQ(s.value(1, 2)->data(Qt::DecorationRole).value<QColor>(), QColor("darkgreen"));
  EXPECT_EQ(s.value(4, 2)->data(Qt::DisplayRole).toInt(), 7);
  EXPECT_EQ(s.value(0, 1)->data(Qt::DisplayRole).toDouble(), 500.0);
  // The third axes is the selected one alone.
  EXPECT_EQ(s.window->graphicsView->currentSignalIndex, 2);
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(s.axes(k).isSelected(), k == 2) << k;
}

TEST(PropertiesTree, AutomaticRangeShowsItsLimitsDisabled) {
  ThreeSignals s;
  ASSERT_EQ(s.settings(0).manualRange, 0);
  // Both pointers are used again after the range mode changes, so the test also relies on a refill
  // updating the items in place instead of building new ones.
  QStandardItem* low = s.value(2, 0);
  QStandardItem* high = s.value(2, 1);
  EXPECT_FALSE(low->isEnabled());
  EXPECT_FALSE(high->isEnabled());
  // The limits of an automatic range come from the samples, so they are compared with the settings
  // and not with fixed numbers.
  EXPECT_DOUBLE_EQ(low->data(Qt::DisplayRole).toDouble(), s.settings(0).yMin);
  EXPECT_DOUBLE_EQ(high->data(Qt::DisplayRole).toDouble(), s.settings(0).yMax);
  EXPECT_EQ(s.value(2, 2)->checkState(), Qt::Checked);
  // A fixed range enables them.
  s.value(2, 2)->setCheckState(Qt::Unchecked);
  // The check box and the setting are opposites: checked means automatic, manualRange 0, and
  // unchecked means fixed, manualRange 1.
  EXPECT_EQ(s.settings(0).manualRange, 1);
  EXPECT_TRUE(low->isEnabled());
  EXPECT_TRUE(high->isEnabled());
  high->setData(7.5, Qt::DisplayRole);
  EXPECT_EQ(s.settings(0).yMax, 7.5);
}

TEST(PropertiesTree, RowsWhoseEditsDoNothingAreReadOnly) {
  ThreeSignals s;
  const std::pair<int, int> locked[] = {{2, 3}, {2, 4}, {2, 5}, {5, 1}, {5, 2}, {5, 3}, {5, 4}};
  for (const auto& [g, i] : locked) {
    QStandardItem* item = s.value(g, i);
    ASSERT_NE(item, nullptr);
    // Both flags have to be off: a check box can be toggled by a click even where the item is not
    // editable.
    EXPECT_FALSE(item->flags() & Qt::ItemIsEditable) << g << "," << i;
    EXPECT_FALSE(item->flags() & Qt::ItemIsUserCheckable) << g << "," << i;
  }
  // Index 0 of the same group stays editable, so the lock belongs to single rows and not to group
  // 5 as a whole.
  EXPECT_TRUE(s.value(5, 0)->isEditable()); // "Size weight"
}

TEST(PropertiesTree, OfTwoEqualItemsOnlyTheFirstIsFound) {
  ThreeSignals s;
  QStandardItem* first = s.value(1, 0);
  auto* twin = new QStandardItem(QStringLiteral("twin"));
  // The twin carries the same three roles as the line width item (category 1, group 1, index 0),
  // so the keys alone cannot tell the two apart.
  twin->setData(1, QVornaDockWidgets::CategoryRole);
  twin->setData(1, QVornaDockWidgets::GroupRole);
  twin->setData(0, QVornaDockWidgets::IndexRole);
  // The twin hangs below top-level row 6, behind the group that holds the first item. The model
  // owns both new items from here on.
  s.properties().model->item(6)->appendRow({new QStandardItem(QStringLiteral("Twin")), twin});
  EXPECT_EQ(s.properties().findValueItem(1, 1, 0), first);
  s.settings(0).curveLineWidth = 3;
  s.properties().fillPropertyTree(true);
  EXPECT_EQ(first->data(Qt::DisplayRole).toInt(), 3);
  EXPECT_EQ(twin->text(), QStringLiteral("twin"));
  // A key that no item has gives null, and value() passes that on, which is why tests that loop
  // over keys assert the pointer before using it.
  EXPECT_EQ(s.properties().findValueItem(1, 9, 0), nullptr);
}

// Two data sets of the EEG view with the navigator's pens, in data-set mode.
struct TwoDataSets : ShownSignals {
  // The navigator's five lists run parallel to the data sets: entry i of each belongs to
  // dataSets[i], so they must grow together. The styles are Qt pen styles, 1 for SolidLine and 0
  // for NoPen.
  TwoDataSets() : ShownSignals(QVorna::VIEWAVERAGE) {
    for (const char* name : {"first.avg", "second.avg"}) {
      auto* ds = new vornaData::vornaDataSet;
      ds->fileName = vornaIo::vornaString(name);
      window->doc->dataSets.append(ds);
    }
    window->doc->dataSets[1]->visible = false;
    QVornaDockWidgets::QVornaNavigator& nav = *window->navigator;
    for (const auto& [colour, style] : {std::pair{"blue", 1}, std::pair{"red", 0}}) {
      nav.dataSetPens.append(new QPen(QColor(colour)));
      nav.dataSetLineWidths.append(1);
      nav.dataSetLineStyles.append(style);
      nav.dataSetColors.append(QColor(colour));
      nav.dataSetColorNames.append(QString::fromLatin1(colour));
    }
    QVornaPropertiesView& view = properties();
    view.mode = 0;
    window->fillDataSetProperties(false);
    // Suppression keeps the index changes of the combo box from refilling the tree while it is
    // being filled. The forced fill passes all the same, and the flag is cleared at the end so
    // that later selections and edits act.
    view.updatesSuppressed = true;
    view.fillSignalCombo();
    view.fillPropertyTree(true);
    view.updatesSuppressed = false;
  }
  // Data set rows have category 0, whereas value() of the base class searches category 1.
  QStandardItem* dataSetValue(int group, int index) {
    return properties().findValueItem(0, group, index);
  }
};

TEST(PropertiesTree, DataSetRows) {
  TwoDataSets s;
  ASSERT_EQ(s.combo().count(), 2);
  EXPECT_EQ(s.dataSetValue(0, 0)->text(), QStringLiteral("first.avg"));
  EXPECT_EQ(s.dataSetValue(0, 1)->data(Qt::DisplayRole).toInt(), 0);
  EXPECT_EQ(s.dataSetValue(0, 2)->checkState(), Qt::Checked);
  EXPECT_EQ(s.dataSetValue(1, 0)->data(Qt::DisplayRole).toInt(), 1);
  EXPECT_EQ(s.dataSetValue(1, 1)->text(), QStringLiteral("SolidLine"));
  EXPECT_FALSE(s.dataSetValue(1, 1)->icon().isNull());
  EXPECT_EQ(s.dataSetValue(1, 2)->text(), QStringLiteral("blue"));
  EXPECT_EQ(s.dataSetValue(1, 2)->data(Qt::DecorationRole).value<QColor>(), QColor("blue"));
  // The second: hidden, NoPen keeping the icon the item had.
  const qint64 icon = s.dataSetValue(1, 1)->icon().cacheKey();
  s.combo().setCurrentIndex(1);
  EXPECT_EQ(s.dataSetValue(0, 0)->text(), QStringLiteral("second.avg"));
  EXPECT_EQ(s.dataSetValue(0, 1)->data(Qt::DisplayRole).toInt(), 1);
  EXPECT_EQ(s.dataSetValue(0, 2)->checkState(), Qt::Unchecked);
  EXPECT_EQ(s.dataSetValue(1, 1)->text(), QStringLiteral("NoPen"));
  // An equal cache key means the very same icon, not just one that looks alike.
  EXPECT_EQ(s.dataSetValue(1, 1)->icon().cacheKey(), icon);
  // Edits reach the navigator's pen the EEG view draws with.
  s.dataSetValue(1, 0)->setData(2, Qt::DisplayRole);
  // A data set's width goes to the pen unscaled, 2 giving 2.0; a signal's curve width of 2 gives
  // 20.0 in the edits test below.
  EXPECT_EQ(s.window->navigator->dataSetPens[1]->widthF(), 2.0);
  EXPECT_EQ(s.window->navigator->dataSetPens[0]->widthF(), 1.0);
  s.dataSetValue(0, 2)->setCheckState(Qt::Checked);
  EXPECT_TRUE(s.window->doc->dataSets[1]->visible);
  s.window->setActionCheck(QStringLiteral("SetForAll"), true, true);
  // The second data set is still the selected one, yet with "set for all" on the colour has to
  // reach the first pen too.
  s.dataSetValue(1, 2)->setText(QStringLiteral("green"));
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(s.window->navigator->dataSetPens[i]->color(), QColor("green")) << i;
  EXPECT_FALSE(s.properties().updatesSuppressed);
}

// The curve pen of axes k as the scene draws it.
QPen curvePenOf(ShownSignals& s, int k) {
  // Reads the pen from the drawn item when there is one, so an edit that changed only the settings
  // and never reached the scene is noticed. Without curve items the settings' pen stands in.
  QVornaPlot::QVornaGraphicsAxes& axes = s.axes(k);
  return axes.curveItems.isEmpty() ? s.settings(k).curvePen : axes.curveItems.first()->pen();
}

TEST(PropertiesEdits, PensRangesAndAxes) {
  struct Case {
    const char* name;
    bool forAll;
    int group, index;
    QVariant value;
    std::function<void(ThreeSignals&)> check;
  };
  const Case cases[] = {
      {"red for all", true, 1, 2, QStringLiteral("red"),
       [](ThreeSignals& s) {
         for (int k = 0; k < 3; ++k)
           EXPECT_EQ(curvePenOf(s, k).color(), QColor("red")) << k;
       }},
      {"red for one", false, 1, 2, QStringLiteral("red"),
       [](ThreeSignals& s) {
         EXPECT_EQ(curvePenOf(s, 0).color(), QColor("red"));
         EXPECT_NE(curvePenOf(s, 1).color(), QColor("red"));
         EXPECT_NE(curvePenOf(s, 2).color(), QColor("red"));
       }},
      {"line width 2", false, 1, 0, 2,
       [](ThreeSignals& s) {
         // The pen is ten times as wide as the number shown: 2 in the tree becomes 20.0.
         EXPECT_EQ(s.settings(0).curvePen.widthF(), 20.0);
         EXPECT_EQ(curvePenOf(s, 0).widthF(), 20.0);
       }},
      {"dash style", false, 1, 1, QStringLiteral("DashLine"),
       [](ThreeSignals& s) { EXPECT_EQ(curvePenOf(s, 0).style(), Qt::DashLine); }},
      {"unknown style", false, 1, 1, QStringLiteral("Wavy"),
       [](ThreeSignals& s) { EXPECT_EQ(s.settings(0).curvePenStyle, 1); }},
      {"size weight for all", true, 5, 0, 3,
       [](ThreeSignals& s) {
         // The size weight belongs to one axes even with "set for all" on: the first gets 3 and
         // the second keeps 1, which makes the first three times as high, within one unit.
         EXPECT_EQ(s.settings(0).heightWeight, 3);
         EXPECT_EQ(s.settings(1).heightWeight, 1);
         EXPECT_NEAR(s.axes(0).rect().height(), 3.0 * s.axes(1).rect().height(), 1.0);
       }},
      {"no grid", false, 6, 2, int(Qt::Unchecked),
       [](ThreeSignals& s) {
         // The row says whether the grid is shown and the setting whether it is hidden, so
         // unchecking gives hideGrid 1.
         EXPECT_EQ(s.settings(0).hideGrid, 1);
         EXPECT_EQ(s.settings(1).hideGrid, 0);
       }},
      {"marker size", true, 4, 2, 6,
       [](ThreeSignals& s) {
         for (int k = 0; k < 3; ++k)
           EXPECT_EQ(s.settings(k).markerSize, 6);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each case keeps one edit from showing up in the next case's check. The mode
    // is set before the edit because the edit follows the mode in force at that time.
    ThreeSignals s;
    s.setForAll(c.forAll);
    QStandardItem* item = s.value(c.group, c.index);
    ASSERT_NE(item, nullptr);
    // Type and group together choose the role: the grid's integer in group 6 is a check state,
    // while integers of other groups, such as line width 2, are shown values.
    item->setData(c.value, c.value.typeId() == QMetaType::Int && c.group == 6 ? Qt::CheckStateRole
                                                                              : Qt::DisplayRole);
    c.check(s);
  }
}

TEST(PropertiesEdits, SpectrumShowsTheFrequencyAxis) {
  ThreeSignals s;
  ASSERT_EQ(s.settings(0).hideXAxis, 1);
  s.value(3, 5)->setCheckState(Qt::Checked);
  EXPECT_TRUE(s.trace(0).CalcSpectrum);
  EXPECT_EQ(s.settings(0).timeDomain, 0);
  EXPECT_EQ(s.settings(0).hideXAxis, 0);
  EXPECT_EQ(s.settings(0).hideXTicks, 0);
  EXPECT_EQ(s.settings(0).hideXTickLabels, 0);
  // The spectrum is there as soon as setCheckState returns, so the edit calculates it itself.
  EXPECT_FALSE(s.trace(0).SpectrumAmplitude.is_empty());
  EXPECT_FALSE(s.trace(1).CalcSpectrum);
  s.value(3, 5)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(s.settings(0).timeDomain, 1);
  EXPECT_EQ(s.settings(0).hideXAxis, 1);
}

void expectCoefficients(const arma::vec& got, const std::vector<double>& want) {
  // The lengths are asserted first so that got(i) below stays within the vector. The tolerance is
  // 1e-9 for values up to 1 and relative above that: for 200 it is 2e-7.
  ASSERT_EQ(got.n_elem, want.size());
  for (size_t i = 0; i < want.size(); ++i)
    EXPECT_NEAR(got(i), want[i], 1e-9 * std::max(1.0, std::abs(want[i]))) << i;
}

TEST(PropertiesEdits, FiltersDesignedAsScipyDoes) {
  ThreeSignals s;
  // A low-pass that never had coefficients: designed at the shown cut-off on switching it on.
  {
    // While refilling is true a new value is shown without being taken as an edit, so 25 stands in
    // the tree but is not stored yet. The rollback restores the flag at the end of the block.
    const QScopedValueRollback<bool> quiet(s.properties().refilling, true);
    s.value(3, 1)->setData(25.0, Qt::DisplayRole);
  }
  s.value(3, 0)->setCheckState(Qt::Checked);
  EXPECT_TRUE(s.trace(0).LowPassActive);
  EXPECT_EQ(s.trace(0).LowPassFrequency, 25.0);
  expectCoefficients(s.trace(0).LowPassB, kLowPass25At500B);
  expectCoefficients(s.trace(0).LowPassA, kLowPass25At500A);
  EXPECT_FALSE(s.trace(1).LowPassActive);
  EXPECT_FALSE(s.trace(0).DataCalc.is_empty());
  // The stored cut-off again: nothing is designed anew.
  s.trace(0).LowPassB(0) = 42.0;
  {
    // The first coefficient was just overwritten with 42 as a marker that a new design would
    // erase. The item is moved to 30 quietly, so that setting 25 below is a real change of the
    // item but no change of the stored cut-off.
    const QScopedValueRollback<bool> quiet(s.properties().refilling, true);
    s.value(3, 1)->setData(30.0, Qt::DisplayRole);
  }
  s.value(3, 1)->setData(25.0, Qt::DisplayRole);
  EXPECT_EQ(s.trace(0).LowPassB(0), 42.0);
  // A high-pass cut-off designs while the filter is off.
  s.value(3, 3)->setData(1.0 + 1e-12, Qt::DisplayRole);
  s.value(3, 3)->setData(1.0, Qt::DisplayRole);
  // The filter is still off, and the coefficients checked next are there nevertheless: the cut-off
  // edit alone made them.
  EXPECT_FALSE(s.trace(0).HighPassActive);
  expectCoefficients(s.trace(0).HighPassB, kHighPass1At500B);
  expectCoefficients(s.trace(0).HighPassA, kHighPass1At500A);
}

TEST(PropertiesEdits, CutOffsThatCannotWorkAreRefusedAndReported) {
  ThreeSignals s;
  s.setForAll(true);
  // At half the rate (Wn = 1) nothing is designed and the item shows the stored value.
  s.value(3, 1)->setData(250.0, Qt::DisplayRole);
  // 250 Hz is half of 500 Hz and is refused: the stored 20 stays, the coefficients stay empty, the
  // item goes back to 20 and the log names the 250.
  EXPECT_EQ(s.trace(0).LowPassFrequency, 20.0);
  EXPECT_TRUE(s.trace(0).LowPassB.is_empty());
  EXPECT_EQ(s.value(3, 1)->data(Qt::DisplayRole).toDouble(), 20.0);
  EXPECT_TRUE(s.logText().contains(QStringLiteral("250")));
  // A 10th-order low-pass at 1 Hz of 500 Hz has poles beyond the unit circle: switched on, it
  // is reported and the flag goes back.
  {
    // 1 Hz is put into the item quietly, so that the design is first tried when the check box is
    // switched on.
    const QScopedValueRollback<bool> quiet(s.properties().refilling, true);
    s.value(3, 1)->setData(1.0, Qt::DisplayRole);
  }
  s.value(3, 0)->setCheckState(Qt::Checked);
  // With "set for all" on, the flag has to go back on every trace and not only on the selected
  // one.
  for (int k = 0; k < 3; ++k)
    EXPECT_FALSE(s.trace(k).LowPassActive) << k;
  EXPECT_EQ(s.value(3, 0)->checkState(), Qt::Unchecked);
  EXPECT_TRUE(s.logText().contains(QStringLiteral("unstable")) ||
              s.logText().contains(QStringLiteral("failed")));
}

TEST(PropertiesEdits, AClickOpensEditorsOnlyWhereTheyBelong) {
  ThreeSignals s;
  QVornaPropertiesView& view = s.properties();
  s.window->show();
  QCoreApplication::processEvents();
  // An open editor is a child widget of the viewport.
  const auto editors = [&view] {
    return view.viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size();
  };
  // The viewport may have children of its own, so the count before the clicks is the reference and
  // not zero.
  const auto closed = editors();
  view.OnItemClicked(s.value(3, 0)->index()); // "Lowpass"
  EXPECT_EQ(editors(), closed);
  view.OnItemClicked(s.value(1, 0)->index()); // "Line width"
  // An editor may bring more than one widget, so any increase counts.
  EXPECT_GT(editors(), closed);
}

TEST(PropertiesEdits, SetForAllReachesEverySignalAfterAFinish) {
  ThreeSignals s;
  s.setForAll(true);
  s.value(3, 4)->setCheckState(Qt::Checked); // "Diff"
  for (int k = 0; k < 3; ++k)
    EXPECT_TRUE(s.trace(k).Differentiate) << k;
  s.setForAll(false);
  s.value(3, 4)->setCheckState(Qt::Unchecked);
  // The second edit runs with "set for one": trace 0 is switched off and trace 2 keeps what the
  // first edit gave it.
  EXPECT_FALSE(s.trace(0).Differentiate);
  EXPECT_TRUE(s.trace(2).Differentiate);
}

TEST(PropertiesTree, Screenshot) {
  ThreeSignals s;
  s.combo().setCurrentIndex(2);
  auto* container = s.window->QVornaPropertiesWnd;
  // Without a parent the container is a window of its own and can take the size wanted for the
  // picture.
  container->setParent(nullptr);
  container->resize(300, 820);
  container->show();
  QCoreApplication::processEvents();
  const QImage picture = container->grab().toImage();
  ASSERT_TRUE(picture.save(vornaTest::screenshotPath("properties_signal_tree.png")));
  // Every property's name shows whole in the view's font.
  const int names = vornaTest::expectEveryNameWhole(*container->propertiesView);
  // The number of names checked guards against a tree with few or no rows, in which no name could
  // be cut off; the count of dark pixels does the same for a blank picture.
  EXPECT_GT(names, 30);
  EXPECT_GT(vornaTest::pictureLook(picture).dark, 300);
  container->setParent(s.window.get()); // the window deletes it
}

} // namespace
