// The sensor-groups dock in the main window: group colours from the colour maps, the table's
// shape, the refreshes that turn the table into groups, the group matrices they give every data
// set, group files and cluster results.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornanavigator.h"
#include "eegsinedata.h"
#include "failingwrites.h"
#include "plot/qvornacolormaps.h"
#include "shell/userdialogs.h"
#include "views/qvornaeegview.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QAction>
#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <cmath>
#include <limits>

namespace {

using QVornaDockWidgets::QVornaChannelGrouper;

// Marks expected cells that must be not-a-number. NaN compares unequal even to itself, so these
// cells are tested with std::isnan and not with an equality check.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every box the grouper shows, answered with `answer` (OK) and recorded.
struct Boxes {
  // The installed responder captures `this`, so the object must stay where it was built: a copy or
  // a move would leave the responder writing into the old one. Building it inside a block limits
  // the recording to that block.
  Boxes() {
    previous = QVornaUi::setResponder([this](QMessageBox::Icon, const QString& title,
                                             const QString& text, QMessageBox::StandardButtons) {
      titles << title;
      texts << text;
      return answer;
    });
  }
  // Puts back whatever responder was there before, so that boxes shown after this scope don't
  // write into destroyed string lists.
  ~Boxes() { QVornaUi::setResponder(previous); }
  // Read at the moment a box is shown, so a test can change the answer between two calls on the
  // same object.
  QMessageBox::StandardButton answer = QMessageBox::Ok;
  QStringList titles, texts;
  QVornaUi::Responder previous;
};

class ChannelGrouper : public testing::Test {
protected:
  // Builds a new window for each test, so groups, colours and log lines don't carry over.
  // `grouper` and `table` point into that window and are valid just as long as it lives.
  void SetUp() override {
    window = vornaTest::mainWindow();
    grouper = window->QVornaChanGroup;
    table = grouper->ui.channelGroupTable;
  }

  // Columns of (name, sensor texts); an empty name leaves the Name cell out.
  void setTable(const QList<QPair<QString, QStringList>>& columns) {
    int rows = 0;
    for (const auto& column : columns)
      rows = std::max(rows, int(column.second.size()));
    // Drops the old items first. Resizing alone would keep the cells that fit the new shape, and a
    // column without a name would then show the previous one's.
    table->clearContents();
    table->setColumnCount(int(columns.size()));
    // Rows 0 and 1 are Name and Color, so sensor number r of a column sits in row r + 2. Three
    // sensors make a table of five rows.
    table->setRowCount(rows + 2);
    for (int c = 0; c < columns.size(); ++c) {
      if (!columns[c].first.isEmpty())
        table->setItem(0, c, new QTableWidgetItem(columns[c].first));
      // An empty sensor text still gets an item with empty text, which differs from the missing
      // item below a short column. Tests use both forms as gaps.
      for (int r = 0; r < columns[c].second.size(); ++r)
        table->setItem(r + 2, c, new QTableWidgetItem(columns[c].second[r]));
    }
  }
  // Reads the sensor rows of a column from the widget itself, so that a test can compare what is
  // displayed with what the grouper holds in `groupSensorTexts`.
  QStringList column(int c) const {
    QStringList texts;
    for (int r = 2; r < table->rowCount(); ++r)
      texts << (table->item(r, c) ? table->item(r, c)->text() : QStringLiteral("<none>"));
    return texts;
  }
  QStringList names() const { return grouper->groupNames.toQStringList(); }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaChannelGrouper* grouper = nullptr;
  QTableWidget* table = nullptr;
};

// The half-white mix of entry `e` of map `map`.
QColor mixed(int map, int e) {
  // Averages each channel with white: 0 becomes 0.5 and 1 stays 1, so no expected group colour is
  // darker than mid-grey.
  const std::array<float, 3> c = QVornaPlot::colormapEntry(map, e);
  return QColor::fromRgbF((c[0] + 1) / 2, (c[1] + 1) / 2, (c[2] + 1) / 2);
}

// The entries advance by 1000 / n, except that the first is 1 and the last is 999. Four groups
// thus take 1, 250, 500 and 999, not 750 for the last. The column count is set on the table
// directly, and triggering a colour map action then makes one brush for each column.
TEST_F(ChannelGrouper, GroupColoursSpreadOverTheMap) {
  const std::vector<std::pair<int, std::vector<int>>> cases = {
      {1, {1}},
      {2, {1, 999}},
      {4, {1, 250, 500, 999}},
      {5, {1, 200, 400, 600, 999}},
      {10, {1, 100, 200, 300, 400, 500, 600, 700, 800, 999}}};
  for (const auto& [n, entries] : cases) {
    table->setColumnCount(n);
    grouper->ui.actionColorMap1->trigger();
    ASSERT_EQ(grouper->groupBrushes->size(), n);
    for (int k = 0; k < n; ++k) {
      EXPECT_EQ(grouper->groupBrushes->at(k).color(), mixed(0, entries[size_t(k)]))
          << n << " " << k;
      // Row 1 is the Color row. Its cell must show the same colour as the brush list, since the
      // two are separate copies of the colour.
      EXPECT_EQ(table->item(1, k)->background().color(), mixed(0, entries[size_t(k)]));
    }
  }
  // The accumulated last position of thirteen groups stays below 1.
  table->setColumnCount(13);
  // With thirteen groups the last one isn't moved to 999: it keeps its computed place, 12 x 1000 /
  // 13 = 923.
  grouper->ui.actionColorMap1->trigger();
  EXPECT_EQ(grouper->groupBrushes->at(12).color(), mixed(0, 923));

  table->setColumnCount(4);
  grouper->ui.actionColorMap1->trigger();
  // Written out as numbers, so that this check doesn't depend on `mixed()` or on the colour map
  // table. The blue of 0.754 in the first group, for example, comes from a map value of 0.508.
  const double expected[4][3] = {
      {0.5, 0.5, 0.754}, {0.5, 0.752, 1.0}, {0.752, 1.0, 0.748}, {0.75, 0.5, 0.5}};
  for (int k = 0; k < 4; ++k) {
    const QColor c = grouper->groupBrushes->at(k).color();
    EXPECT_NEAR(c.redF(), expected[k][0], 0.002) << k;
    EXPECT_NEAR(c.greenF(), expected[k][1], 0.002) << k;
    EXPECT_NEAR(c.blueF(), expected[k][2], 0.002) << k;
  }
}

TEST_F(ChannelGrouper, ColourMapMenuAndColourDialog) {
  table->setColumnCount(2);
  // Opens the menu and records which button asked for it. The icon checked below appears on that
  // button, and the menu is hidden by hand because nobody picks an entry from it.
  grouper->OnChannelGroupColorMapButton();
  EXPECT_EQ(grouper->colorMapButton, grouper->ui.channelGroupColorMapButton);
  grouper->colorMapMenu->hide();
  grouper->ui.actionColorMap3->trigger();
  // The index counts from 0 while the action names count from 1, so the third action gives 2.
  EXPECT_EQ(grouper->colorMapIndex, 2);
  const QImage shown = grouper->ui.channelGroupColorMapButton->icon().pixmap(32, 32).toImage();
  EXPECT_EQ(shown, QIcon(QStringLiteral(":/Resource/colormap3_32.xpm")).pixmap(32, 32).toImage());
  EXPECT_EQ(grouper->groupBrushes->at(1).color(), mixed(2, 999)); // Hot ends white
  EXPECT_EQ(grouper->groupBrushes->at(1).color(), QColor(255, 255, 255));

  QColor offered;
  QColor answer(10, 20, 30);
  // The lambda holds `offered` and `answer` by reference. It must be replaced at the end of the
  // test, before those two go out of scope.
  const auto previous = QVornaUi::setColorResponder([&](const QColor& initial, const QString&) {
    offered = initial;
    return answer;
  });
  grouper->OnCellClicked(1, 0);
  // The dialog has to start from the colour the group has now, which for the first group is entry
  // 1 of the chosen map.
  EXPECT_EQ(offered, mixed(2, 1));
  EXPECT_EQ(grouper->groupBrushes->at(0).color(), answer);
  EXPECT_EQ(table->item(1, 0)->background().color(), answer);
  // An invalid QColor is what Qt's colour dialog returns on cancel. The brush must then keep 10,
  // 20, 30 and not turn into the invalid colour.
  answer = QColor(); // cancelled
  grouper->OnCellClicked(1, 0);
  EXPECT_EQ(grouper->groupBrushes->at(0).color(), QColor(10, 20, 30));
  // Reset to invalid so that it works as a flag: if the click on row 2 opened the dialog,
  // `offered` would hold a valid colour afterwards.
  offered = QColor();
  grouper->OnCellClicked(2, 0); // not the Color row
  EXPECT_FALSE(offered.isValid());
  QVornaUi::setColorResponder(previous);
}

// Each spin box also leaves its mark in `groupGenerationMode`: 1 after the number of groups
// changed, 0 after the number of rows changed.
TEST_F(ChannelGrouper, SpinBoxesShapeTheTable) {
  window->resize(1200, 900);
  window->show();
  // An arbitrary width that an even division of the table is unlikely to produce, so finding it
  // again shows that the column was left alone.
  table->setColumnWidth(0, 77);
  grouper->ui.NGroupsSpin->setValue(6);
  EXPECT_EQ(grouper->groupGenerationMode, 1);
  ASSERT_EQ(table->columnCount(), 6);
  for (int c = 0; c < 6; ++c)
    EXPECT_EQ(table->horizontalHeaderItem(c)->text(), QStringLiteral("group %1").arg(c + 1));
  EXPECT_EQ(table->columnWidth(0), 77) << "more than four columns keep their widths";
  grouper->ui.NGroupsSpin->setValue(2);
  // With two columns the visible width is shared out. The integer division can leave one pixel
  // unused, so the test repeats the same division instead of adding the widths up.
  EXPECT_EQ(table->columnWidth(0), table->viewport()->width() / 2);
  EXPECT_EQ(table->columnWidth(1), table->viewport()->width() / 2);

  // Row 6 is the fifth sensor row. It lies outside the table once three sensor rows are chosen,
  // and comes back when five are chosen.
  table->setItem(6, 0, new QTableWidgetItem(QStringLiteral("5")));
  grouper->ui.NRowsSpin->setValue(3);
  EXPECT_EQ(grouper->groupGenerationMode, 0);
  // Three sensor rows plus Name and Color. The loop below indexes five headings, so a wrong count
  // has to stop the test here.
  ASSERT_EQ(table->rowCount(), 5);
  const QStringList heads{QStringLiteral("Name"), QStringLiteral("Color"), QStringLiteral("1"),
                          QStringLiteral("2"), QStringLiteral("3")};
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(table->verticalHeaderItem(r)->text(), heads[r]);
    EXPECT_EQ(table->rowHeight(r), 17);
  }
  // Growing the table again must give a blank row. A number that came back here would put a sensor
  // into the group that the user had removed.
  grouper->ui.NRowsSpin->setValue(5);
  EXPECT_EQ(table->item(6, 0), nullptr) << "a removed row's cell is gone";
}

TEST_F(ChannelGrouper, ContextMenuAddsAndRemovesTheChannelNumber) {
  vornaTest::appendSineData(*window, 4);
  // The blanks around Pz are deliberate: further down the table holds "Pz" without them, and the
  // two must still match.
  window->doc->sensorConfig.SensorNames = {
      vornaIo::vornaString(QStringLiteral("Fz")), vornaIo::vornaString(QStringLiteral("Cz")),
      vornaIo::vornaString(QStringLiteral(" Pz ")), vornaIo::vornaString(QStringLiteral("Oz"))};
  QVornaMainWindow::QVornaEEGView* view = window->eegView;
  setTable({{QStringLiteral("front"), {QStringLiteral("1")}},
            {QStringLiteral("back"), {QStringLiteral("2")}}});
  grouper->OnSetSensorGroups();
  // The menu has one action for each applied group, so it exists in this form after the refresh
  // and not before.
  ASSERT_EQ(view->addToGroupMenu->actions().size(), 2);
  // The context channel counts from 0 and the table from 1: channel 2 is written into the second
  // group as sensor 3, and its index there is 2 again.
  view->contextChannel = 2;
  view->addToGroupMenu->actions()[1]->trigger();
  EXPECT_EQ(
      grouper->groupSensorTexts,
      (QList<QStringList>{{QStringLiteral("1")}, {QStringLiteral("2"), QStringLiteral("3")}}));
  EXPECT_EQ(grouper->groupSensorIndices, (std::vector<std::vector<int>>{{0}, {1, 2}}));

  // Triggering a disabled QAction does nothing, so the action is enabled by hand in place of
  // opening the context menu on a channel.
  view->removeFromGroupAction->setEnabled(true);
  view->removeFromGroupAction->trigger();
  EXPECT_EQ(grouper->groupSensorTexts,
            (QList<QStringList>{{QStringLiteral("1")}, {QStringLiteral("2")}}));
  // A label typed into an older table is found too.
  setTable({{QStringLiteral("front"), {QStringLiteral("Pz"), QStringLiteral("1")}}});
  // The context channel is still 2. Its number 3 isn't in the table now, so the removal has to go
  // by the label Pz, and sensor 1 stays.
  grouper->OnSetSensorGroups();
  view->removeFromGroupAction->trigger();
  EXPECT_EQ(grouper->groupSensorTexts, (QList<QStringList>{{QStringLiteral("1")}}));
}

TEST_F(ChannelGrouper, FullRefreshCompactsAndChecksTheTable) {
  vornaTest::appendSineData(*window, 16);
  using Columns = QList<QPair<QString, QStringList>>;
  // One table as typed, and what the full refresh must make of it: the texts kept, the names, and
  // the sensor indices counted from 0.
  struct Case {
    const char* what;
    Columns columns;
    QList<QStringList> texts;
    QStringList names;
    std::vector<std::vector<int>> indices;
  };
  // A null string. As a name it leaves the Name cell without an item, and among the sensors it
  // makes a blank cell.
  const QString e;
  const std::vector<Case> cases = {
      {"empty middle group dropped with its name",
       {{"A", {"1"}}, {"B", {}}, {"C", {"3", "4"}}},
       {{"1"}, {"3", "4"}},
       {"A", "C"},
       {{0}, {2, 3}}},
      {"gaps close", {{"A", {"2", e, "5"}}}, {{"2", "5"}}, {"A"}, {{1, 4}}},
      {"7 and 07 differ as texts",
       {{"A", {"7"}}, {"B", {"07"}}},
       {{"7"}, {"07"}},
       {"A", "B"},
       {{6}, {6}}},
      {"a sensor twice counts twice", {{"A", {"3", "3"}}}, {{"3", "3"}}, {"A"}, {{2, 2}}},
      {"empty first group stays", {{e, {}}, {"B", {"9"}}}, {{}, {"9"}}, {"Group1", "B"}, {{}, {8}}},
  };
  for (const Case& c : cases) {
    // The cases run on one window, so each one also shows that groups left by the previous case
    // are fully replaced.
    setTable(c.columns);
    grouper->OnSetSensorGroups();
    EXPECT_EQ(grouper->groupSensorTexts, c.texts) << c.what;
    EXPECT_EQ(names(), c.names) << c.what;
    EXPECT_EQ(grouper->groupSensorIndices, c.indices) << c.what;
    // The table itself is compacted along with the lists: three typed columns with an empty one in
    // the middle leave two. The loop below depends on the count being right.
    ASSERT_EQ(table->columnCount(), c.names.size()) << c.what;
    for (int i = 0; i < c.names.size(); ++i) {
      // The Name cells stay above their sensors.
      const QString shown = table->item(0, i) ? table->item(0, i)->text() : QString();
      // Group1 is a default that the grouper keeps in its own list. The Name cell stays blank, so
      // the default isn't shown as if the user had typed it.
      EXPECT_EQ(shown, c.names[i] == QLatin1String("Group1") ? QString() : c.names[i]) << c.what;
      EXPECT_EQ(table->item(1, i)->background().color(), grouper->groupBrushes->at(i).color());
    }
  }
  // The empty first group gives rows of not-a-number.
  const vornaData::vornaDataSet* set = window->doc->dataSets.first();
  // These are the matrices of the loop's last case, where the first group is empty and the second
  // holds sensor 9. The case must therefore stay last in the list.
  ASSERT_EQ(set->groupMat.n_rows, 2u);
  EXPECT_TRUE(std::isnan(set->groupMat(0, 0)));
  // A group of one sensor has that sensor's own trace as its mean. Sensor 9 is trace 8.
  EXPECT_DOUBLE_EQ(set->groupMat(1, 5), set->dataTraces[8]->Data(5));

  // A sensor in two groups: the warning, and nothing changes.
  Boxes boxes;
  setTable({{"A", {"7"}}, {"B", {"1"}}, {"C", {"2", "7"}}});
  // Taken after the table is filled and before the refresh, so it holds the groups applied last.
  // Filling the table alone doesn't change them.
  const auto before = grouper->groupSensorTexts;
  grouper->OnSetSensorGroups();
  EXPECT_EQ(boxes.texts,
            QStringList{QStringLiteral("Sensor 7 of group 3 is included also in group 1 !")});
  EXPECT_EQ(grouper->groupSensorTexts, before);
  // The refused table keeps its three columns, so the user can correct the entry in place.
  EXPECT_EQ(table->columnCount(), 3);

  // An emptied table keeps the data sets' matrices.
  const arma::mat kept = set->groupMat;
  setTable({{"A", {}}, {"B", {}}});
  grouper->OnSetSensorGroups();
  EXPECT_TRUE(grouper->groupSensorTexts.isEmpty());
  // An emptied table shrinks to one column with the Name and Color rows and no sensor row.
  EXPECT_EQ(table->columnCount(), 1);
  EXPECT_EQ(table->rowCount(), 2);
  ASSERT_EQ(set->groupMat.n_rows, kept.n_rows);
  EXPECT_DOUBLE_EQ(set->groupMat(1, 5), kept(1, 5));
}

TEST_F(ChannelGrouper, QuickRefreshKeepsEmptyGroupsAndTakesNamesFromTheNameRow) {
  vornaTest::appendSineData(*window, 8);
  // Has a gap inside a group, an empty group between two filled ones and an empty group at the
  // end, because the refresh treats the three differently.
  setTable({{"left", {"1", "", "2"}}, {"mid", {}}, {"right", {"4"}}, {"none", {}}});
  grouper->OnSetValidSensorGroups();
  // All four columns stay on screen, while the lists below end at the last group with sensors.
  // "mid" stays as an empty entry, which keeps "right" third in the lists as it is in the table.
  EXPECT_EQ(table->columnCount(), 4);
  EXPECT_EQ(
      grouper->groupSensorTexts,
      (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("2")}, {}, {QStringLiteral("4")}}));
  EXPECT_EQ(names(), (QStringList{"left", "mid", "right"}));
  EXPECT_EQ(window->doc->dataSets.first()->groupMat.n_rows, 3u);

  // Clearing the last group empties it too.
  setTable({{"A", {"1"}}, {"B", {"2"}}});
  grouper->OnSetSensorGroups();
  // The argument counts from 0, so this empties B. No filled group follows it, and its column goes
  // as well.
  grouper->ClearGroup(1);
  EXPECT_EQ(grouper->groupSensorTexts, (QList<QStringList>{{QStringLiteral("1")}}));
  EXPECT_EQ(table->columnCount(), 1);
}

// The fixture of channelgroups_reference.py: four traces, the fourth two samples short.
vornaData::vornaDataSet* appendReferenceData(QVornaMainWindow::QVornaMain& window) {
  // The short fourth trace makes the last two samples of its group not-a-number, while the other
  // groups keep all eight samples.
  const std::vector<std::vector<double>> traces = {{1, 2, 3, 4, 5, 6, 7, 8},
                                                   {2, -1, 0, 3, 1, 1, 2, 2},
                                                   {0.5, 0.5, 1, 1, -2, -2, 4, 4},
                                                   {3, 3, 3, 3, 3, 3}};
  auto* set = new vornaData::vornaDataSet;
  for (const auto& values : traces) {
    auto* trace = new vornaData::vornaDataTrace;
    trace->SampleRate = 100.0;
    trace->Data = arma::Col<double>(values);
    trace->DataCalc = trace->Data;
    set->dataTraces.push_back(trace);
  }
  // A baseline matrix without points: the traces' own DataCalc are averaged, so one may be short.
  set->baselineMat.set_size(traces.size(), 0);
  // The set is put into the document directly, so the window's count of data sets has to be set by
  // hand to agree with the list.
  window.doc->dataSets.append(set);
  window.dataSetCount = 1;
  return set;
}

void expectMatrix(const arma::mat& m, const std::vector<std::vector<double>>& expected,
                  const char* what) {
  // A failed ASSERT leaves this helper and not the calling test, so the next matrix is still
  // compared. The size checks come first because the loops index `expected` by the sizes of `m`.
  // `expected` needs at least one row.
  ASSERT_EQ(m.n_rows, expected.size()) << what;
  ASSERT_EQ(m.n_cols, expected[0].size()) << what;
  for (arma::uword r = 0; r < m.n_rows; ++r)
    for (arma::uword c = 0; c < m.n_cols; ++c) {
      // The tolerance is absolute up to 1 and relative above it: 1e-6 for a value of 0.75, and
      // 4e-5 for 40.
      const double e = expected[r][c];
      if (std::isnan(e))
        EXPECT_TRUE(std::isnan(m(r, c))) << what << " " << r << "," << c;
      else // view matrices of power and RMS are stored in single precision
        EXPECT_NEAR(m(r, c), e, 1e-6 * std::max(1.0, std::fabs(e))) << what << " " << r << "," << c;
    }
}

TEST_F(ChannelGrouper, GroupMatricesMatchTheReference) {
  // Printed by channelgroups_reference.py.
  const std::vector<std::vector<double>> kMean = {{0.75, 1.25, 2.0, 2.5, 1.5, 2.0, 5.5, 6.0},
                                                  {2.5, 1.0, 1.5, 3.0, 2.0, 2.0, kNaN, kNaN},
                                                  {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}};
  // Four samples to an interval: the first value is (0.75 + 1.25 + 2 + 2.5) / 4 = 1.625. One
  // not-a-number sample makes the whole interval not-a-number, as in the second group's second
  // interval.
  const std::vector<std::vector<double>> kMeanFixed = {{1.625, 3.75}, {2.0, kNaN}, {kNaN, kNaN}};
  const std::vector<std::vector<double>> kMeanCustom = {{1.0, 3.25}, {1.75, kNaN}, {kNaN, kNaN}};
  const std::vector<std::vector<double>> kPower = {
      {0.625, 2.125, 5.0, 8.5, 14.5, 20.0, 32.5, 40.0},
      {6.5, 5.0, 4.5, 9.0, 5.0, 5.0, kNaN, kNaN},
      {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}};
  const std::vector<std::vector<double>> kPowerFixed = {
      {4.0625, 26.75}, {6.25, kNaN}, {kNaN, kNaN}};
  const std::vector<std::vector<double>> kPowerCustom = {
      {1.375, 20.083333333333332}, {5.75, kNaN}, {kNaN, kNaN}};
  const std::vector<std::vector<double>> kRms = {
      {0.7905694150420949, 1.4577379737113252, 2.23606797749979, 2.9154759474226504,
       3.8078865529319543, 4.47213595499958, 5.70087712549569, 6.324555320336759},
      {2.5495097567963922, 2.23606797749979, 2.1213203435596424, 3.0, 2.23606797749979,
       2.23606797749979, kNaN, kNaN},
      {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}};
  // The RMS of an interval is the mean of the RMS values of its samples: (0.7906 + 1.4577 + 2.2361
  // + 2.9155) / 4 = 1.8500. It isn't the root of the interval's mean square, which would be
  // 2.0156.
  const std::vector<std::vector<double>> kRmsFixed = {
      {1.849962828418965, 5.076363738440996}, {2.476724519463956, kNaN}, {kNaN, kNaN}};
  const std::vector<std::vector<double>> kRmsCustom = {
      {1.12415369437671, 4.242833146447738}, {2.392788867148091, kNaN}, {kNaN, kNaN}};

  const vornaData::vornaDataSet* set = appendReferenceData(*window);
  QVornaDockWidgets::QVornaIntervalManager* intervals = window->QVornaIntervalMan;
  // Two intervals of four samples from the first sample on, so 1 to 4 and 5 to 8. They must be set
  // before the groups are applied, because that step fills the view matrices.
  intervals->MinTime3d = 1;
  intervals->IntervalLength = 4;
  intervals->NViewIntervals = 2;
  // The table's numbers 1, 3 | 2, 4, 0 (-1), 10 (9) | none: members left out where no trace is.
  grouper->groupSensorIndices = {{0, 2}, {1, 3, -1, 9}, {}};
  // Called directly, without a table, so that the indices above reach the calculation as they
  // stand.
  grouper->applySensorGroups();
  expectMatrix(set->groupMat, kMean, "mean");
  expectMatrix(set->groupPowerMat, kPower, "mean square");
  expectMatrix(set->groupRmsMat, kRms, "rms");
  expectMatrix(set->groupViewMat, kMeanFixed, "mean, fixed intervals");
  expectMatrix(set->groupPowerViewMat, kPowerFixed, "mean square, fixed intervals");
  expectMatrix(set->groupRmsViewMat, kRmsFixed, "rms, fixed intervals");

  intervals->customLengthRadio->setChecked(true);
  // Counted from 1 with both ends included: 1 to 2 gives (0.75 + 1.25) / 2 = 1.0, and 3 to 8 gives
  // 19.5 / 6 = 3.25. The intervals replace the fixed ones because the radio button is on.
  intervals->DefIntervals = {{1, 2}, {3, 8}};
  grouper->applySensorGroups();
  // Just the view matrices are compared again, since the matrices per sample don't depend on the
  // intervals.
  expectMatrix(set->groupViewMat, kMeanCustom, "mean, custom intervals");
  expectMatrix(set->groupPowerViewMat, kPowerCustom, "mean square, custom intervals");
  expectMatrix(set->groupRmsViewMat, kRmsCustom, "rms, custom intervals");
}

TEST_F(ChannelGrouper, GroupPanelsFollowTheIntegrationFunction) {
  vornaTest::appendSineData(*window, 4);
  QVornaMainWindow::QVornaEEGView* view = window->eegView;
  // One centre for each of the four channels. A group's panel goes to the mean of its members'
  // centres.
  view->panelCentres = {QPointF(-0.4, 0.2), QPointF(0.2, 0.2), QPointF(0.0, -0.4),
                        QPointF(0.4, 0.0)};
  // Sensors 0 and 99 have no panel and x is no sensor number. Group A is therefore centred on
  // sensors 1 and 2, at x = (-0.4 + 0.2) / 2 = -0.1, and group C has no member with a place and
  // falls back to 0, 0.
  setTable({{"A", {"1", "2", "0", "99"}}, {"B", {"3"}}, {"C", {"x"}}});
  grouper->OnSetSensorGroups();
  ASSERT_EQ(view->groupAxes.size(), 3);
  ASSERT_EQ(view->groupLabels.size(), 3u);
  // The panel is labelled by the group's position and not by the name B from the table.
  EXPECT_EQ(view->groupLabels[1].toQString(), QStringLiteral("group 2"));
  // Members without a panel are left out of the centre.
  EXPECT_NEAR(view->groupCentres[0].x(), -0.1, 1e-6);
  EXPECT_NEAR(view->groupCentres[0].y(), 0.2, 1e-6);
  EXPECT_NEAR(view->groupCentres[1].y(), -0.4, 1e-6);
  EXPECT_EQ(view->groupCentres[2], QPointF(0, 0));
  EXPECT_EQ(view->groupAxes[0].type, 5);
  EXPECT_TRUE(view->groupAxes[0].configured);
  // The axes hold the address of the centre and no copy. Whatever moves the elements of
  // `groupCentres` in memory must set these pointers again.
  EXPECT_EQ(view->groupAxes[1].centre, &view->groupCentres[1]);

  QVornaDockWidgets::QVornaNavigator* n = grouper->links.navigator;
  // Each integration mode has its own minimum in the navigator. The addresses are compared and not
  // the values, so two ranges that happen to hold equal numbers can't be confused.
  const std::vector<std::pair<int, float*>> ranges = {
      {1, &n->MinAmpGP}, {2, &n->minAmpRootGP}, {0, &n->MinAmp}};
  for (const auto& [mode, minimum] : ranges) {
    grouper->OnGroupIntegrationCombo(mode);
    EXPECT_EQ(grouper->links.configureStudyDialog->groupIntegrationMode, mode);
    EXPECT_EQ(view->groupAxes[0].amplitudeMin, minimum) << mode;
    // A refresh keeps the chosen function's range.
    grouper->applySensorGroups();
    // Looks at another panel than the check before the refresh, so both together show that the
    // setting isn't limited to the first group.
    EXPECT_EQ(view->groupAxes[2].amplitudeMin, minimum) << mode;
  }
}

class GroupFiles : public ChannelGrouper {
protected:
  // The base fixture goes first because the data is added to the window it creates. The fourteen
  // channels are the upper limit that the reader cases count on.
  void SetUp() override {
    ChannelGrouper::SetUp();
    ASSERT_TRUE(folder.isValid());
    vornaTest::appendSineData(*window, 14);
  }
  // The path is captured by value because the responder is called after this function has
  // returned. Each call also records its caption, so an empty list means that no dialog was
  // opened.
  void answerSave(const QString& path) {
    QVornaUi::setSaveFileResponder(
        [path, this](const QString& caption, const QString&, const QString&, QString*) {
          captions << caption;
          return path;
        });
  }
  void answerOpen(const QString& path) {
    QVornaUi::setFileResponder(
        [path, this](const QString& caption, const QString&, const QString&) {
          captions << caption;
          return path;
        });
  }
  // Uses the same file name each time and replaces the content. The bytes go out unchanged, line
  // ends included, and the file is closed on return, before the grouper opens it.
  QString write(const QByteArray& bytes) {
    const QString path = folder.filePath(QStringLiteral("groups.txt"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  // Both responders hold a pointer to this fixture, so they must be removed before it is
  // destroyed.
  void TearDown() override {
    QVornaUi::setSaveFileResponder({});
    QVornaUi::setFileResponder({});
  }
  QTemporaryDir folder;
  QStringList captions;
};

TEST_F(GroupFiles, WorkedExampleRoundTrips) {
  // Saved straight from the table, without a refresh before it. The gap in the second group must
  // not reach the file.
  setTable({{"front", {"3", "5", "9"}}, {"back", {"12", "", "14"}}});
  const QString path = folder.filePath(QStringLiteral("example.grp"));
  answerSave(path);
  grouper->OnSaveGroupFile();
  EXPECT_EQ(captions, QStringList{QStringLiteral("Name groupfile:")});
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The first line holds the number of pairs, 5, and then 2, the numbers on each line. That 2
  // isn't the number of groups: a file read in the next test also has 2 there and holds three
  // groups. The last line has no line end.
  EXPECT_EQ(file.readAll(), QByteArray("5\t2\n1\t3\n1\t5\n1\t9\n2\t12\n2\t14"));

  // Something else goes into the table first, so the groups found afterwards must come from the
  // file.
  setTable({{"x", {"1"}}});
  answerOpen(path);
  window->actionOpenGroupFile->setEnabled(true);
  window->actionOpenGroupFile->trigger(); // the menu action reaches the dock
  EXPECT_EQ(grouper->groupSensorTexts, (QList<QStringList>{{"3", "5", "9"}, {"12", "14"}}));
  EXPECT_EQ(grouper->groupSensorCounts, (QList<int>{3, 2}));
  EXPECT_EQ(column(0), (QStringList{"3", "5", "9"}));
  // Reading a file leaves the cells below a short group without items, unlike cluster groups,
  // whose short columns are filled with empty texts.
  EXPECT_EQ(column(1), (QStringList{"12", "14", "<none>"}));
  // The file carries no names, so front and back come back as numbered defaults, here written into
  // the Name cells.
  EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Group1"));
  EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Group2"));
  EXPECT_EQ(grouper->ui.NGroupsSpin->value(), 2);
  EXPECT_EQ(grouper->ui.NRowsSpin->value(), 3);
  EXPECT_EQ(grouper->ui.filePathEdit->text(), QStringLiteral("example.grp"));
  EXPECT_EQ(table->item(1, 1)->background().color(), grouper->groupBrushes->at(1).color());
}

TEST_F(GroupFiles, ReaderSkipsWhatItCannotUse) {
  // The expected groups reach up to the highest group number found. In the first case no line
  // mentions group 2, and it still gets an empty place between 1 and 3.
  const std::vector<std::pair<QByteArray, QList<QStringList>>> cases = {
      {"2\t2\n1\t4\n3\t6", {{"4"}, {}, {"6"}}},
      // Sensor 0, -1 and N + 1 and group 0 and -1 are skipped; N = 14 is kept.
      {"6 2\n1 0\n1 -1\n1 15\n0 3\n-1 3\n1 14", {{"14"}}},
      {"3\t2\r\n1\t2\r\n1\t3\r\n2\t4\r\n", {{"2", "3"}, {"4"}}},
      {"3  2\n\n1 2\n 1\t3 \n2 4\n\n", {{"2", "3"}, {"4"}}},
      // A line without two whole numbers is skipped, the next one read.
      {"3\t2\n1\tCz\n1\n1\t5", {{"5"}}},
      {"0\t2\n", {}},
  };
  for (const auto& [bytes, groups] : cases) {
    answerOpen(write(bytes));
    grouper->OnOpenGroupFile();
    EXPECT_EQ(grouper->groupSensorTexts, groups) << bytes.toStdString();
    EXPECT_EQ(table->columnCount(), groups.size()) << bytes.toStdString();
  }
  // These two lines belong to the last case, a file without pairs, which must stay last. The table
  // then has no columns at all, while the spin box shows 1.
  EXPECT_EQ(table->rowCount(), 2);
  EXPECT_EQ(grouper->ui.NGroupsSpin->value(), 1);
}

TEST_F(GroupFiles, SavingReportsWhatStopsIt) {
  Boxes boxes;
  // A name alone doesn't count as content: a group needs a sensor to be worth saving.
  setTable({{"only a name", {}}});
  answerSave(folder.filePath(QStringLiteral("never.grp")));
  grouper->OnSaveGroupFile();
  EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("No sensors in sensor group table!")});
  // The table is checked before a file name is asked for, so the user doesn't choose a file in
  // vain.
  EXPECT_TRUE(captions.isEmpty()) << "no file dialog";
  // The boxes say what they are about: the dock's title, or the form's own on its own.
  EXPECT_EQ(boxes.titles, QStringList{window->dockChannelGroups->windowTitle()});
  EXPECT_NE(boxes.titles.value(0), QStringLiteral("VORNA (Qt version):"));
  {
    // A grouper without a main window has no dock title to use for its boxes and takes its own.
    QVornaChannelGrouper alone;
    boxes.titles.clear();
    alone.OnSaveGroupFile();
    EXPECT_EQ(boxes.titles, QStringList{QStringLiteral("Sensor groups")});
  }

  boxes.texts.clear();
  setTable({{"A", {"1"}}});
  // The parent folders don't exist, so opening fails. The check stops at the line break because
  // the reason after it comes from the system and differs between platforms.
  const QString blocked = folder.filePath(QStringLiteral("no/such/folder/g.grp"));
  answerSave(blocked);
  grouper->OnSaveGroupFile();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(
      QStringLiteral("Cannot open groupfile %1 for writing :\n").arg(blocked)));

  boxes.texts.clear();
  answerOpen(folder.filePath(QStringLiteral("missing.grp")));
  grouper->OnOpenGroupFile();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Cannot open groupfile ")));
}

TEST_F(GroupFiles, AFailedSaveKeepsTheOldFileAndSaysSo) {
  Boxes boxes;
  const QString path = write("1\t2\n1\t7");
  QStringList first, second;
  // Sixty pairs of at least four bytes each, 240 bytes or more, go well past the limit of 64. The
  // file can be opened and the writing itself fails.
  for (int s = 1; s <= 60; ++s)
    (s <= 30 ? first : second) << QString::number(s);
  setTable({{QStringLiteral("A"), first}, {QStringLiteral("B"), second}});
  answerSave(path);
  {
    // The block keeps the limit to the save, so it doesn't get in the way of anything the test
    // writes later.
    vornaTest::FileSizeLimit full(64);
    if (!full.isActive())
      GTEST_SKIP() << "the file size limit cannot be set";
    grouper->OnSaveGroupFile();
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The old groups survive byte for byte, so the target must not be truncated before the new
  // content is complete.
  EXPECT_EQ(file.readAll(), QByteArray("1\t2\n1\t7"));
  ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(QLatin1Char('|')).toStdString();
  EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Cannot write groupfile %1:\n").arg(path)))
      << boxes.texts[0].toStdString();
  // Hidden files are listed too, so a partly written file left beside the target under any name
  // would show up here.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
            QStringList{QStringLiteral("groups.txt")});
}

TEST_F(ChannelGrouper, ClusterResultsBecomeGroups) {
  vornaTest::appendSineData(*window, 12);
  // Row 0 holds the cluster of each entry and row 1 its sensor, counted from 0. Cluster 1 has the
  // indices 4, 7 and 0, which become sensors 5, 8 and 1 in the order of the columns and aren't
  // sorted.
  grouper->setResultMatrix(arma::mat{{1, 1, 2, 1}, {4, 7, 9, 0}});
  grouper->setClusterGroups();
  EXPECT_EQ(names(), (QStringList{"Cluster1", "Cluster2"}));
  EXPECT_EQ(grouper->groupSensorTexts, (QList<QStringList>{{"5", "8", "1"}, {"10"}}));
  // The larger cluster has three sensors, and Name and Color add two rows.
  EXPECT_EQ(table->rowCount(), 5);
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("group 2"));
  EXPECT_EQ(column(1), (QStringList{"10", "", ""}));

  setTable({}); // an empty dock again: the next clusters share sensors with these
  grouper->setResultMatrix(arma::mat{{2.5, 2.7, -1}, {0, 1, 2}});
  grouper->setClusterGroups();
  // Clusters are told apart by their exact value and come in rising order: -1, 2.5, 2.7. The name
  // drops the fraction, so 2.5 and 2.7 are two groups that are both called Cluster2.
  EXPECT_EQ(names(), (QStringList{"Cluster-1", "Cluster2", "Cluster2"}));

  // Fewer than two rows leave the table; two rows without columns leave no groups.
  grouper->setResultMatrix(arma::mat(1, 3, arma::fill::ones));
  grouper->setClusterGroups();
  // The three columns are those of the clusters set before: a matrix with one row is ignored
  // altogether.
  EXPECT_EQ(table->columnCount(), 3);
  setTable({});
  grouper->setResultMatrix(arma::mat(2, 0));
  grouper->setClusterGroups();
  // The result without columns clears the groups applied earlier, which emptying the table by
  // itself would not do.
  EXPECT_TRUE(grouper->groupSensorTexts.isEmpty());
  EXPECT_EQ(table->rowCount(), 2);
}

// Clusters of different times share sensors; as groups each sensor stays in the first cluster
// that holds it (the largest), the log names what the others gave up, and the refresh takes the
// groups without its "included also" refusal. A cluster whose sensors are all taken gives none.
TEST_F(ChannelGrouper, ClustersSharingSensorsBecomeGroupsWithEachSensorInOne) {
  vornaTest::appendSineData(*window, 12);
  // `sensors` is what remains for each group after sharing is settled, and `logged` the lines that
  // must name the sensors given up.
  struct Case {
    const char* what;
    arma::mat result;
    QStringList names;
    QList<QStringList> sensors;
    QStringList logged;
  } cases[] = {
      {"apart", arma::mat{{1, 1, 2}, {0, 1, 2}}, {"Cluster1", "Cluster2"}, {{"1", "2"}, {"3"}}, {}},
      {"two shared",
       arma::mat{{1, 1, 1, 2, 2, 2}, {0, 2, 4, 2, 4, 6}},
       {"Cluster1", "Cluster2"},
       {{"1", "3", "5"}, {"7"}},
       {"Cluster2 shares sensors with an earlier cluster: 3 (Cluster1), 5 (Cluster1)."}},
      {"all taken",
       arma::mat{{1, 1, 2, 3, 3}, {0, 1, 1, 1, 5}},
       {"Cluster1", "Cluster3"},
       {{"1", "2"}, {"6"}},
       {"Cluster2 shares sensors with an earlier cluster: 2 (Cluster1).",
        "Cluster3 shares sensors with an earlier cluster: 2 (Cluster1)."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setTable({});
    // The window is shared by the cases, so the log is emptied to keep one case's lines from
    // satisfying the next.
    window->QVLog->logEdit->clear();
    Boxes boxes;
    grouper->setResultMatrix(c.result);
    grouper->setClusterGroups();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
    EXPECT_EQ(names(), c.names);
    EXPECT_EQ(grouper->groupSensorTexts, c.sensors);
    // Texts, indices and matrix rows must agree in number, or a row of the matrix would belong to
    // another group than the one shown.
    EXPECT_EQ(grouper->groupSensorIndices.size(), static_cast<size_t>(c.sensors.size()));
    EXPECT_EQ(window->doc->dataSets.first()->groupMat.n_rows,
              static_cast<arma::uword>(c.sensors.size()));
    const QString log = window->QVLog->logEdit->toPlainText();
    for (const QString& line : c.logged)
      EXPECT_TRUE(log.contains(line)) << log.toStdString();
    // Compares two truth values: the explanation must appear when sensors were shared and must be
    // absent when the clusters lie apart.
    EXPECT_EQ(log.contains("A sensor can be in one group only"), !c.logged.isEmpty())
        << log.toStdString();
  }
}

// The user's groups stay: clusters join them as groups of their own, named after the cluster
// (a name taken gets a number after it). Clusters on sensors of the user's groups replace those
// only when the user agrees; No leaves the groups as they were.
TEST_F(ChannelGrouper, ClusterGroupsJoinTheUsersGroups) {
  vornaTest::appendSineData(*window, 12);
  Boxes boxes;
  // Typed and not set by a refresh: the cluster groups join what stands in the table. The empty
  // column in the middle is dropped on the way.
  setTable({{"front", {"1", "2"}}, {"", {}}, {"back", {"3"}}});
  grouper->setResultMatrix(arma::mat{{1, 1, 2}, {4, 5, 9}});
  grouper->setClusterGroups();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
  EXPECT_EQ(names(), (QStringList{"front", "back", "Cluster1", "Cluster2"}));
  EXPECT_EQ(grouper->groupSensorTexts, (QList<QStringList>{{"1", "2"}, {"3"}, {"5", "6"}, {"10"}}));
  EXPECT_EQ(window->doc->dataSets.first()->groupMat.n_rows, 4u);

  // Index 11 is sensor 12, which is still free, so nothing is asked. The name Cluster1 is taken
  // from the first round and the new group becomes Cluster1_2.
  grouper->setResultMatrix(arma::mat(arma::vec{1.0, 11.0})); // one sensor: a 2 x 1 column
  grouper->setClusterGroups();
  EXPECT_EQ(names(), (QStringList{"front", "back", "Cluster1", "Cluster2", "Cluster1_2"}));

  // Sensor 2 is the user's: asked, No keeps everything.
  const QList<QStringList> before = grouper->groupSensorTexts;
  boxes.answer = QMessageBox::No;
  // Indices 1 and 6 are sensors 2 and 7. One shared sensor is enough for the question, although 7
  // is free.
  grouper->setResultMatrix(arma::mat{{1, 1}, {1, 6}});
  grouper->setClusterGroups();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts[0].startsWith("Sensor 2 of cluster 1 is in the sensor group front as "
                                        "well.\nA sensor can be in one group only. Replace the "
                                        "sensor groups by the 1 cluster(s)?"))
      << boxes.texts[0].toStdString();
  EXPECT_EQ(grouper->groupSensorTexts, before);
  EXPECT_EQ(names(), (QStringList{"front", "back", "Cluster1", "Cluster2", "Cluster1_2"}));
  // Yes: the clusters alone.
  boxes.answer = QMessageBox::Yes;
  // The result matrix is still in place after the refusal, so the same clusters can be offered
  // again without setting it a second time.
  grouper->setClusterGroups();
  EXPECT_EQ(names(), (QStringList{"Cluster1"}));
  EXPECT_EQ(grouper->groupSensorTexts, (QList<QStringList>{{"2", "7"}}));
}

TEST_F(ChannelGrouper, SetSensorGroupsActionAppliesTheTable) {
  vornaTest::appendSineData(*window, 4);
  setTable({{"A", {"2", "4"}}});
  // A disabled action would ignore the trigger, and the test would then fail for a reason that has
  // nothing to do with the table.
  window->actionSetSensorGroups->setEnabled(true);
  window->actionSetSensorGroups->trigger();
  EXPECT_EQ(grouper->groupSensorIndices, (std::vector<std::vector<int>>{{1, 3}}));
  EXPECT_EQ(window->doc->dataSets.first()->groupMat.n_rows, 1u);
}

// What a run reads: a table typed into since the last set is set first; one the set refuses is
// not, and the caller is told; an untouched or empty table leaves the applied groups alone.
TEST_F(ChannelGrouper, ARunSetsTheTypedTableFirst) {
  vornaTest::appendSineData(*window, 4);
  // `applied` is the value returned to the caller, `groups` what is in force afterwards and
  // `boxes` the number of warnings shown.
  struct Case {
    const char* what;
    QList<QPair<QString, QStringList>> table;
    bool applied;
    std::vector<std::vector<int>> groups;
    int boxes;
  } cases[] = {
      {"as set before", {{"A", {"1"}}}, true, {{0}}, 0},
      {"a sensor in two groups", {{"A", {"1"}}, {"B", {"1"}}}, false, {{0}}, 1},
      {"nothing typed", {{"A", {}}}, true, {{0}}, 0},
      {"typed, not set", {{"A", {"2", "4"}}, {"B", {"3"}}}, true, {{1, 3}, {2}}, 0},
  };
  setTable({{"A", {"1"}}});
  grouper->OnSetSensorGroups();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setTable(c.table);
    Boxes boxes;
    EXPECT_EQ(grouper->applyTypedTable(), c.applied);
    EXPECT_EQ(grouper->groupSensorIndices, c.groups);
    EXPECT_EQ(boxes.texts.size(), c.boxes) << boxes.texts.join('\n').toStdString();
    if (c.applied) // the applied groups stay for the next case
      continue;
    // After a refused table the known state is set again, so that the next case doesn't start from
    // a rejected one.
    setTable({{"A", {"1"}}});
    grouper->OnSetSensorGroups();
  }
  // Sensor texts restored without their indices (as a workspace restores them) are set again.
  setTable({{"A", {"1"}}});
  // The texts now agree with the table while the indices are gone. Comparing texts alone would
  // call the table unchanged and leave the run without groups.
  grouper->groupSensorTexts = {{QStringLiteral("1")}};
  grouper->groupSensorIndices.clear();
  EXPECT_TRUE(grouper->applyTypedTable());
  EXPECT_EQ(grouper->groupSensorIndices, (std::vector<std::vector<int>>{{0}}));
}

// The left dock column with all six of its docks open in a 1280 x 800 window, the column widened
// as far as the form's rows need and the sensor groups given a share of its height below what
// the form needs: the form scrolls instead of squashing its rows.
TEST_F(ChannelGrouper, InACrowdedDockColumnTheFormScrollsInsteadOfSquashingItsRows) {
  window->resize(1280, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  QDockWidget* dock = window->dockChannelGroups;
  const QList<QDockWidget*> column = {dock,
                                      window->dockBatch,
                                      window->dockIntervals,
                                      window->dockMEGSConfigEditor,
                                      window->dockHistory,
                                      window->dockFrequencies};
  for (QDockWidget* d : column) {
    ASSERT_EQ(window->dockWidgetArea(d), Qt::LeftDockWidgetArea) << d->objectName().toStdString();
    d->show();
  }
  // As wide as the widest need checked here plus some room, so that the test is about height and
  // not about rows cut off at the side.
  const int wide = grouper->ui.autoClusterGroup->minimumSizeHint().width() + 60;
  constexpr int kHigh = 240;
  ASSERT_TRUE(vornaTest::waitFor(
      [&] {
        // Asked for again on each round, because the layout settles over several passes of the
        // event loop and the first request may not be met in full.
        window->resizeDocks({dock}, {wide}, Qt::Horizontal);
        window->resizeDocks({dock}, {kHigh}, Qt::Vertical);
        // The other docks keep their own minimums: somewhat less may be left.
        return dock->width() >= wide - 10 && dock->height() >= kHigh * 3 / 4 &&
               grouper->isVisible();
      },
      30000))
      << "the dock is " << dock->width() << " x " << dock->height() << " px";
  QCoreApplication::processEvents();
  SCOPED_TRACE(testing::Message() << "dock " << dock->width() << " x " << dock->height());
  // The widget that holds the form's rows, and the height they need.
  const QWidget* rows = grouper->ui.channelGroupTable->parentWidget();
  // Guards the premise: in a dock high enough for the whole form nothing could be squashed, and
  // the test would pass without testing anything.
  ASSERT_LT(dock->height(), rows->minimumSizeHint().height())
      << "the column leaves the form all it needs: nothing to see";
  // Each row of the form, and everything in it, at least as high as it needs (or may be); the
  // table's own parts scroll its cells.
  const auto inTable = [&](const QWidget* w) {
    // Starts at the parent, so the table itself isn't exempt and must keep its height. Just the
    // widgets inside it are left out.
    for (const QWidget* p = w->parentWidget(); p && p != grouper; p = p->parentWidget())
      if (qobject_cast<const QAbstractItemView*>(p))
        return true;
    return false;
  };
  QStringList squashed;
  for (QWidget* w : grouper->findChildren<QWidget*>()) {
    const QSize need = w->minimumSizeHint();
    // A widget may be limited to less than its hint. With a hint of 24 and a maximum of 17, a
    // height of 17 is enough.
    if (w->isVisible() && !inTable(w) && need.isValid() &&
        w->height() < std::min(need.height(), w->maximumHeight()))
      squashed << QStringLiteral("%1 %2 px of %3")
                      .arg(w->objectName().isEmpty()
                               ? QString::fromLatin1(w->metaObject()->className())
                               : w->objectName())
                      .arg(w->height())
                      .arg(need.height());
  }
  EXPECT_TRUE(squashed.isEmpty()) << squashed.join(QStringLiteral(", ")).toStdString();
  // The rest of the form is a scroll away: its last row can be brought into the dock.
  QWidget* last = grouper->ui.groupBox_2;
  ASSERT_TRUE(last->isVisible());
  auto* scroll = grouper->findChild<QScrollArea*>();
  ASSERT_NE(scroll, nullptr) << "the form does not scroll";
  scroll->ensureWidgetVisible(last, 0, 0);
  QCoreApplication::processEvents();
  // The position is taken relative to the viewport, where a part scrolled off the top has a
  // negative y. `bottom()` is the last row inside the rectangle, hence less than the height: a box
  // of 40 at 160 ends at 199 and fits a viewport of 200.
  const QRect shown(last->mapTo(scroll->viewport(), QPoint(0, 0)), last->size());
  EXPECT_TRUE(shown.top() >= 0 && shown.bottom() < scroll->viewport()->height())
      << shown.y() << " .. " << shown.bottom() << " in " << scroll->viewport()->height() << " px";
  dock->grab().save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/channelgrouper-crowded.png"));
  // Floated, the dock fits the whole form again: nothing to scroll.
  dock->setFloating(true);
  EXPECT_TRUE(vornaTest::waitFor(
      [&] {
        // Floating takes effect through the event loop, so the test waits for the new height
        // before it looks at the scroll bars.
        return dock->isVisible() &&
               scroll->viewport()->height() >= rows->minimumSizeHint().height();
      },
      30000));
  EXPECT_FALSE(scroll->verticalScrollBar()->isVisible())
      << "form " << rows->height() << " px in " << scroll->viewport()->height() << " px";
  EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
  // Docked again, so the window is taken down with the dock in its usual place.
  dock->setFloating(false);
}

TEST_F(ChannelGrouper, ScreenshotOfFourNamedGroups) {
  vornaTest::appendSineData(*window, 16);
  setTable({{"frontal", {"1", "2", "3"}},
            {"central", {"5", "6"}},
            {"parietal", {"9", "10", "11", "12"}},
            {"occipital", {"15"}}});
  grouper->OnSetSensorGroups();
  grouper->ui.filePathEdit->setText(QStringLiteral("example.grp"));
  grouper->resize(520, 560);
  // Taken out of the dock, the form becomes a window of its own and can have the size set above.
  // Changing the parent hides a widget, so `show()` has to follow.
  grouper->setParent(nullptr);
  grouper->show();
  // A selected or current cell would be painted with a highlight over the group colour, and the
  // pixel compared below would be off.
  table->clearSelection();
  table->setCurrentCell(-1, -1);
  QCoreApplication::processEvents();
  const QImage shot = grouper->grab().toImage();
  ASSERT_TRUE(shot.save(vornaTest::buildPath(VORNA_TEST_OUTPUT_REL "/channelgrouper.png")));
  // The colours of the first test in 8 bits: 0.5 gives 128, 0.754 gives 192 and 0.748 gives 191.
  const QColor expected[4] = {QColor(128, 128, 192), QColor(128, 192, 255), QColor(192, 255, 191),
                              QColor(191, 128, 128)};
  for (int k = 0; k < 4; ++k) {
    const QRect cell = table->visualRect(table->model()->index(1, k));
    // Widget coordinates are logical and the image holds device pixels. At a ratio of 2, the point
    // 100, 50 is found at 200, 100.
    const QPoint centre =
        table->viewport()->mapTo(grouper, cell.center()) * shot.devicePixelRatio();
    EXPECT_EQ(shot.pixelColor(centre), expected[k]) << k;
  }
  grouper->hide();
  // Gives the form a parent again, since Qt deletes children along with their parent and a form
  // left without one would not go with the window.
  grouper->setParent(window.get());
}

} // namespace
