// The sensor-groups dock in the main window: sensors clicked into groups or grown into clusters,
// option changes that prune or regrow, generated groups and a mirrored group.
#include "dialogs/qvornamirrorchannelgroupdialog.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornanavigator.h"
#include "eegsinedata.h"
#include "logcapture.h"
#include "sensorhemisphere.h"
#include "shell/userdialogs.h"
#include "system/random15.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtGui/QAction>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLayout>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>

namespace {

using QVornaDockWidgets::QVornaChannelGrouper;

// Every box answered (OK unless told otherwise) and recorded; the mirror dialog is handed to
// `onDialog` first.
struct Answers {
  // The responder captures `this`, so the object must stay where it was built and outlive every
  // box shown. The responder it replaces is kept and put back by the destructor.
  Answers() {
    previous = QVornaUi::setResponder([this](QMessageBox::Icon icon, const QString&,
                                             const QString& text, QMessageBox::StandardButtons) {
      // The mirror dialog is told apart by its text alone. It is counted in `dialogs` and kept out
      // of `texts`, so a test can expect no message boxes although the dialog ran.
      if (text == QStringLiteral("QVornaMirrorChannelGroupDialog")) {
        ++dialogs;
        // Calling an empty std::function throws, and several tests leave `onDialog` unset.
        if (onDialog)
          onDialog();
        return QMessageBox::Ok;
      }
      texts << text;
      icons << icon;
      return answer;
    });
  }
  ~Answers() { QVornaUi::setResponder(previous); }
  QStringList texts;
  QList<QMessageBox::Icon> icons;
  // Applies to message boxes only: the mirror dialog is answered with OK even while this is
  // Cancel.
  QMessageBox::StandardButton answer = QMessageBox::Ok;
  std::function<void()> onDialog;
  int dialogs = 0;
  QVornaUi::Responder previous;
};

// Builds a main window with 64 sensors for each test and gives helpers that write, read and select
// the group table. Sensor arguments of clicks count from 0 while table texts count from 1, so a
// click on 29 shows up as "30".
class GrouperClicks : public testing::Test {
protected:
  // Also called from inside a test to get a new window. The assignment destroys the old window, so
  // the raw pointers below it have to be fetched again before use.
  void SetUp() override {
    window = vornaTest::mainWindow();
    grouper = window->QVornaChanGroup;
    table = grouper->ui.channelGroupTable;
    useSensors(vornaTest::sensorHemisphere(64));
  }

  // The document, the viewer and the navigator describe these sensors.
  void useSensors(const vornaTest::SensorHemisphere& h) {
    sensors = h;
    // A data set is added only when the document has none, so the channel count comes from the
    // first call on a window. A second call with another number of sensors would leave positions
    // and channel count apart.
    if (window->doc->dataSets.isEmpty())
      vornaTest::appendSineData(*window, int(h.cartesian.n_rows))->channelCount =
          int(h.cartesian.n_rows);
    window->doc->sensorConfig.SensorPosSpher = h.spherical;
    window->doc->sensorConfig.SensorPosCart = h.cartesian;
    window->glViewer->m_sensorPositions = h.cartesian;
    window->glViewer->m_invCosPhi = h.cosines;
    window->glViewer->m_sensorMapList = {h.values};
    window->navigator->currentDataSetIndex = 0;
  }

  // Writes each inner list as one column from row 2 down; rows 0 and 1 are the Name and Color
  // rows. {{"1", "2"}, {"5"}} gives 2 columns and 4 rows, with "2" at row 3 of column 0. Old items
  // are removed first, so cells below a shorter column hold no item.
  void setColumns(const QList<QStringList>& columns) {
    int rows = 0;
    for (const QStringList& c : columns)
      rows = std::max(rows, int(c.size()));
    table->clearContents();
    table->setColumnCount(int(columns.size()));
    table->setRowCount(rows + 2);
    for (int c = 0; c < columns.size(); ++c)
      for (int r = 0; r < columns[c].size(); ++r)
        table->setItem(r + 2, c, new QTableWidgetItem(columns[c][r]));
    table->clearSelection();
  }
  // Skips missing and empty cells, so gaps between sensors do not show in the result. A test that
  // cares about gaps has to look at the row count as well.
  QStringList column(int c) const {
    QStringList texts;
    for (int r = 2; r < table->rowCount(); ++r)
      if (table->item(r, c) && !table->item(r, c)->text().isEmpty())
        texts << table->item(r, c)->text();
    return texts;
  }
  // Adds to the current selection instead of replacing it, which lets two calls select two
  // columns. `row` is a table row, so 0 and 1 mean the Name and Color cells.
  void selectCell(int row, int c) {
    table->setRangeSelected(QTableWidgetSelectionRange(row, c, row, c), true);
  }
  void cluster(bool on) { grouper->ui.autoClusterGroup->setChecked(on); }

  // Owns the dock and the table that the two raw pointers below refer to.
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaChannelGrouper* grouper = nullptr;
  QTableWidget* table = nullptr;
  // The fixture's own copy: tests alter the window's positions and angles and still compute what
  // they expect from the unchanged values here.
  vornaTest::SensorHemisphere sensors;
};

// The steps share one table and run in order, so each starts from the groups and the target that
// the previous one left. Reordering them changes the expected texts.
TEST_F(GrouperClicks, PlainClicksJoinAndLeaveTheTargetGroup) {
  Answers answers;
  const QList<QStringList> start{{"1", "2"}, {"5"}, {"10", "11"}, {"20"}};
  struct Step {
    const char* what;
    std::function<void()> select; // nullptr: no selection
    int sensor;
    int column;          // checked column, -1 none
    QStringList texts;   // its texts afterwards
    const char* message; // part of the one box shown, or nullptr
  };
  // Column 2 goes from 10, 11 to 10, 11, 7 and back as sensor index 6 is clicked twice. The
  // ambiguous click then changes nothing and keeps column 2 as target, which is why the next click
  // without a selection adds 41 there.
  const std::vector<Step> steps = {
      {"no selection at start: column 0", nullptr, 29, 0, {"1", "2", "30"}, nullptr},
      {"again: taken out", nullptr, 29, 0, {"1", "2"}, nullptr},
      {"column 2 selected", [&] { selectCell(3, 2); }, 6, 2, {"10", "11", "7"}, nullptr},
      {"the same sensor again", [&] { selectCell(2, 2); }, 6, 2, {"10", "11"}, nullptr},
      {"columns 1 and 3",
       [&] {
         selectCell(2, 1);
         // A cell in the Name row selects its column as a target just like a sensor cell does.
         selectCell(0, 3);
       },
       6,
       2,
       {"10", "11"},
       "Sensor number 7 was clicked, butan ambiguous target sensor group was selected"},
      {"no selection: the last target", nullptr, 40, 2, {"10", "11", "41"}, nullptr},
      {"a sensor of group 2",
       [&] { selectCell(1, 0); },
       4,
       0,
       {"1", "2"},
       "Sensor number 5 is already selected  for group 2!"},
  };
  setColumns(start);
  for (const Step& step : steps) {
    // Messages and selection are cleared for each step, so the one box counted and the target
    // column belong to this click alone.
    answers.texts.clear();
    table->clearSelection();
    if (step.select)
      step.select();
    grouper->sensorClicked(step.sensor, false);
    EXPECT_EQ(column(step.column), step.texts) << step.what;
    if (step.message) {
      ASSERT_EQ(answers.texts.size(), 1) << step.what;
      EXPECT_TRUE(answers.texts[0].startsWith(QLatin1String(step.message)))
          << step.what << ": " << answers.texts[0].toStdString();
      EXPECT_EQ(answers.icons[0], QMessageBox::Information);
    } else {
      EXPECT_TRUE(answers.texts.isEmpty())
          << step.what << ": " << answers.texts.join("|").toStdString();
    }
  }
  // The refused last click still moved the target from column 2 to column 0, the one selected for
  // it.
  EXPECT_EQ(grouper->selectedGroup, 0);
  EXPECT_EQ(grouper->groupSensorTexts[1], QStringList{"5"});

  table->clearSelection();
  // Index 9 lies beyond the four columns, so with nothing selected there is no group to fall back
  // on.
  grouper->selectedGroup = 9;
  answers.texts.clear();
  grouper->sensorClicked(3, false);
  ASSERT_EQ(answers.texts.size(), 1);
  EXPECT_TRUE(answers.texts[0].contains("no target sensor group was selected"));
}

// Each case changes one sensor or setting so that the clicked sensor lies just inside or outside
// one limit. The limits differ: 90 degrees passes "sup. only" and y = 0 passes "back only", but x
// = 0 is refused by "left only".
TEST_F(GrouperClicks, TheClickedSensorMustFitTheClusterSettings) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    int sensor;
    const char* message; // nullptr: accepted
  };
  const double halfPi = std::numbers::pi / 2.0;
  const std::vector<Case> cases = {
      {"sup. only, 1.7 rad",
       [&] {
         // 1.7 rad is 1.7 * 180 / pi = 97.4 degrees, the figure in the message and beyond the
         // upper limit of 90.
         window->doc->sensorConfig.SensorPosSpher(10, 0) = 1.7;
         grouper->OnAutoClusterSupInfCombo(1);
       },
       10,
       " Sorry,\n the polar angle (97.4) of the selected\n sensor number 11 does not fit\n to the "
       "cluster polar angle settings: 0 < 90.\n Please choose a different sensor, choose "
       "different\n polar angle settings or disable the auto cluster status."},
      {"sup. only, 90 degrees",
       [&] {
         window->doc->sensorConfig.SensorPosSpher(12, 0) = halfPi;
         grouper->OnAutoClusterSupInfCombo(1);
       },
       12, nullptr},
      {"back only, y = 0",
       [&] {
         window->doc->sensorConfig.SensorPosCart(14, 1) = 0.0;
         grouper->ui.autoClusterFrontBackCombo->setCurrentIndex(2);
       },
       14, nullptr},
      {"left only, x = 0",
       [&] {
         window->doc->sensorConfig.SensorPosCart(15, 0) = 0.0;
         grouper->ui.autoClusterLeftRightCombo->setCurrentIndex(1);
       },
       15, "the cluster left/right settings: left only."},
      {">=min with min 2, value -5",
       [&] {
         // -5 is below the minimum of 2 set further down, and with type 3 (">=min") the minimum is
         // the limit named in the message.
         window->glViewer->m_sensorMapList[0](16, 0) = -5.0;
         grouper->ui.autoClusterByValueGroup->setChecked(true);
         grouper->ui.autoClusterByValueMinMaxTypeCombo->setCurrentIndex(3);
         grouper->ui.autoClusterByValueMinAmpSpin->setValue(2.0);
       },
       16,
       " Sorry,\n the amplitude (-5) of the\n selected sensor number 17 does not fit\n to the "
       "cluster amplitude settings: >=min."},
      {"no amplitude type",
       [&] {
         grouper->ui.autoClusterByValueGroup->setChecked(true);
         // Index -1 leaves the combo box without a current text, hence the empty space between
         // ">>" and "<<" in the message.
         grouper->ui.autoClusterByValueMinMaxTypeCombo->setCurrentIndex(-1);
       },
       16, " Sorry,\n unknown cluster amplitude settings: >>  <<."},
  };
  for (const Case& c : cases) {
    // A new window for each case, so that altered angles, positions and combo boxes do not carry
    // over to the next one.
    SetUp();
    Answers answers;
    cluster(true);
    // Off by default so that the angle and position cases are not judged by amplitude; the two
    // amplitude cases switch it on again in `prepare`.
    grouper->ui.autoClusterByValueGroup->setChecked(false);
    c.prepare();
    setColumns({{}, {}});
    // No cell is selected, so the click goes to this target, the second of two empty groups.
    grouper->selectedGroup = 1;
    grouper->sensorClicked(c.sensor, false);
    if (c.message) {
      ASSERT_EQ(answers.texts.size(), 1) << c.what;
      EXPECT_TRUE(answers.texts[0].contains(QLatin1String(c.message)))
          << c.what << ": " << answers.texts[0].toStdString();
      EXPECT_EQ(answers.icons[0], QMessageBox::Critical);
      EXPECT_TRUE(column(1).isEmpty()) << c.what;
    } else {
      EXPECT_TRUE(answers.texts.isEmpty()) << c.what << answers.texts.join("|").toStdString();
      ASSERT_FALSE(column(1).isEmpty()) << c.what;
      // Only the first entry is compared, because an accepted click may also bring in neighbours,
      // which follow the clicked sensor.
      EXPECT_EQ(column(1)[0], QString::number(c.sensor + 1)) << c.what;
    }
  }
}

TEST_F(GrouperClicks, AClusterNeverTakesSensorsOfOtherGroups) {
  Answers answers;
  cluster(true);
  grouper->ui.maxPolarAngleSpin->setValue(40);
  grouper->ui.autoClusterAddNeighboursCheck->setChecked(true);
  // Sensors 2 and 4 are already taken by the second group, so the cluster growing from sensor 1
  // has to leave them out.
  setColumns({{}, {"2", "4"}});
  selectCell(0, 0);
  grouper->sensorClicked(0, false);
  EXPECT_TRUE(answers.texts.isEmpty());
  const QStringList grown = column(0);
  ASSERT_GT(grown.size(), 3);
  EXPECT_EQ(grown[0], QStringLiteral("1"));
  EXPECT_FALSE(grown.contains("2"));
  EXPECT_FALSE(grown.contains("4"));
  // A set drops duplicates, so equal sizes mean that no sensor is listed twice.
  EXPECT_EQ(std::set<QString>(grown.begin(), grown.end()).size(), size_t(grown.size()))
      << "no sensor twice, the clicked one neither";

  // A click on a member of the grown cluster takes just that one out.
  table->clearSelection();
  // The table's number is turned back into an index from 0. With the selection cleared, column 0
  // is still the target.
  grouper->sensorClicked(grown[1].toInt() - 1, false);
  QStringList expected = grown;
  expected.removeAt(1);
  EXPECT_EQ(column(0), expected);
}

TEST_F(GrouperClicks, PositionChangesPruneEveryGroup) {
  Answers answers;
  // Without this box a changed setting leaves existing groups alone, as the last part of this test
  // checks.
  grouper->ui.autoClusterAdjustClusterCheck->setChecked(true);
  QStringList left;
  QStringList right;
  for (int i = 1; i < 20; ++i)
    (sensors.cartesian(arma::uword(i), 0) > 0.0 ? right : left) << QString::number(i + 1);
  // Each column mixes three sensors of either side in opposite order: column 0 starts with left
  // ones, column 1 with right ones. "Right only" must therefore keep the end of one column and the
  // start of the other.
  setColumns({left.mid(0, 3) + right.mid(0, 3), right.mid(3, 3) + left.mid(3, 3)});
  grouper->ui.autoClusterLeftRightCombo->setCurrentIndex(2); // right only
  grouper->OnAutoClusterLeftRightCombo(2);
  EXPECT_EQ(grouper->groupSensorTexts, (QList<QStringList>{right.mid(0, 3), right.mid(3, 3)}));
  EXPECT_EQ(column(0), right.mid(0, 3)) << "compacted";
  // Two header rows and three sensors. The table had eight rows before, and the kept sensors of
  // column 0 had to move up into the freed cells.
  EXPECT_EQ(table->rowCount(), 5);

  // inf. only after sup. only: sensors beyond 90 degrees stay (no 90-to-90 window between).
  grouper->ui.autoClusterLeftRightCombo->setCurrentIndex(0);
  window->doc->sensorConfig.SensorPosSpher(40, 0) = 2.0;
  window->doc->sensorConfig.SensorPosSpher(41, 0) = 1.8;
  {
    // With its signals blocked, the spin box takes 90 without running the handlers connected to
    // it, so no pruning starts before the call under test.
    const QSignalBlocker b(grouper->ui.maxPolarAngleSpin);
    grouper->ui.maxPolarAngleSpin->setValue(90);
  }
  setColumns({{"41", "1", "42"}, {"2"}});
  grouper->OnAutoClusterSupInfCombo(2);
  EXPECT_EQ(grouper->ui.minPolarAngleSpin->value(), 90);
  EXPECT_EQ(grouper->ui.maxPolarAngleSpin->value(), 180);
  // Sensor 41 at 2.0 rad (114.6 degrees) and 42 at 1.8 rad (103.1 degrees) lie between 90 and 180;
  // sensor 1 does not and goes.
  EXPECT_EQ(column(0), (QStringList{"41", "42"}));

  // Choosing an amplitude type empties every group; without the adjust box nothing happens.
  setColumns({{"1", "2"}, {"3"}});
  grouper->ui.autoClusterAdjustClusterCheck->setChecked(false);
  grouper->OnAutoClusterByValueMinMaxTypeCombo(1);
  EXPECT_EQ(column(0), (QStringList{"1", "2"}));
  grouper->ui.autoClusterAdjustClusterCheck->setChecked(true);
  grouper->OnAutoClusterByValueMinMaxTypeCombo(1);
  EXPECT_TRUE(column(0).isEmpty());
  EXPECT_TRUE(grouper->groupSensorTexts.isEmpty() || grouper->groupSensorTexts[0].isEmpty());
}

// Raising the minimum regrows the target group from its strongest member, lowering the maximum
// from its weakest. The sensor grown from comes first in the column, and this is what the test
// compares.
TEST_F(GrouperClicks, AmplitudeChangesRegrowFromTheStrongestOrWeakest) {
  Answers answers;
  cluster(true);
  grouper->ui.maxPolarAngleSpin->setValue(50);
  grouper->ui.autoClusterByValueGroup->setChecked(true);
  grouper->ui.autoClusterByValueMinMaxTypeCombo->setCurrentIndex(0); // >=min & <=max
  grouper->ui.autoClusterByValueMinAmpSpin->setValue(-100.0);
  grouper->ui.autoClusterByValueMaxAmpSpin->setValue(100.0);
  const QStringList members{"3", "6", "9", "12"};
  // 0 stands for "none yet", which is free to use because sensor numbers start at 1. The value
  // lookups subtract 1 to get the row.
  int largest = 0;
  int smallest = 0;
  for (const QString& m : members) {
    const int i = m.toInt() - 1;
    if (largest == 0 ||
        sensors.values(arma::uword(i), 0) > sensors.values(arma::uword(largest - 1), 0))
      largest = i + 1;
    if (smallest == 0 ||
        sensors.values(arma::uword(i), 0) < sensors.values(arma::uword(smallest - 1), 0))
      smallest = i + 1;
  }
  // If both were the same sensor, the two regrowths could not be told apart.
  ASSERT_NE(largest, smallest);

  setColumns({members, {}});
  grouper->OnSetSensorGroups();
  grouper->selectedGroup = 0;
  table->clearSelection();
  grouper->ui.autoClusterByValueMinAmpSpin->setValue(-99.0); // adjust box off
  EXPECT_EQ(column(0), members);

  grouper->ui.autoClusterAdjustClusterCheck->setChecked(true);
  // A new value again, since a spin box signals only real changes: setting -99 a second time would
  // not start a regrowth.
  grouper->ui.autoClusterByValueMinAmpSpin->setValue(-98.0);
  ASSERT_FALSE(column(0).isEmpty());
  EXPECT_EQ(column(0)[0], QString::number(largest));
  EXPECT_GT(column(0).size(), 1);

  // Column 0 now holds the grown cluster, so the four members are put back before the maximum is
  // tried.
  setColumns({members, {}});
  grouper->OnSetSensorGroups();
  table->clearSelection();
  grouper->ui.autoClusterByValueMaxAmpSpin->setValue(99.0);
  ASSERT_FALSE(column(0).isEmpty());
  EXPECT_EQ(column(0)[0], QString::number(smallest));
  EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join("|").toStdString();
}

TEST_F(GrouperClicks, GenerationFillsTheTableOnceSeeded) {
  Answers answers;
  grouper->ui.NGroupsSpin->setValue(6);
  // Set after the spin box, since changing a generation setting can switch the mode by itself, as
  // the spherical distance does.
  grouper->groupGenerationMode = 1; // by number of groups
  vornaSys::srandom15(11);
  // Qt ignores trigger() on an action that was explicitly disabled.
  window->actionAutoGroups->setEnabled(true);
  window->actionAutoGroups->trigger();
  const QList<QStringList> first = grouper->groupSensorTexts;
  ASSERT_EQ(first.size(), 6);
  EXPECT_EQ(table->columnCount(), 6);
  // 64 sensors do not fit into 6 groups of 10, so the longest group needs 11 rows.
  EXPECT_EQ(grouper->ui.NRowsSpin->value(), 11);
  EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("Group1"));
  std::set<int> all;
  for (const QStringList& g : first)
    for (const QString& t : g)
      all.insert(t.toInt());
  // 64 different numbers with 1 as the smallest and 64 as the largest can only be 1 to 64, so
  // every sensor was placed.
  EXPECT_EQ(all.size(), 64u);
  EXPECT_EQ(*all.begin(), 1);
  EXPECT_EQ(*all.rbegin(), 64);

  grouper->ui.NGroupsSpin->setValue(6);
  grouper->groupGenerationMode = 1;
  // Generation draws on the random numbers, so the same seed has to be set again right before the
  // second run.
  vornaSys::srandom15(11);
  grouper->OnCreateGroupFile();
  EXPECT_EQ(grouper->groupSensorTexts, first) << "one seed, one result";

  // Positions missing for some channels: nothing changes.
  window->glViewer->m_sensorPositions = sensors.cartesian.rows(0, 10);
  // rows(0, 10) includes both ends, leaving 11 positions for 64 channels. The changed row count
  // makes sure that a generation that ran anyway would have a different setting to work with.
  grouper->ui.NRowsSpin->setValue(3);
  grouper->OnCreateGroupFile();
  EXPECT_EQ(grouper->groupSensorTexts, first);
  EXPECT_TRUE(answers.texts.isEmpty());
}

TEST_F(GrouperClicks, TheSphericalDistanceActionStartsPickingInTheView) {
  window->actionSetSphericalDistance->setEnabled(true);
  // Cleared first, so that the true seen afterwards must come from the action.
  window->eegView->sensorPickMode = false;
  window->actionSetSphericalDistance->trigger();
  EXPECT_TRUE(window->eegView->sensorPickMode);
  grouper->groupGenerationMode = 0;
  grouper->ui.sphericalDistanceSpin->setValue(grouper->ui.sphericalDistanceSpin->value() + 3);
  EXPECT_EQ(grouper->groupGenerationMode, 2);
}

// Mirror-symmetric sensors: 1 and 2 mirror each other across the sagittal plane, 1 and 3 across
// the coronal one (numbers from 1); 5 and 6 lie on the sagittal plane, 7 at the vertex.
vornaTest::SensorHemisphere symmetricSensors() {
  const double r = vornaTest::kHeadRadius;
  const double a = 0.05;
  const double b = 0.04;
  // c and e put every sensor on the sphere of radius r: a² + b² + c² = r² for the first four,
  // 0.06² + e² = r² for 5 and 6. A mirror image is then exact: a changed sign of x across the
  // sagittal plane, of y across the coronal one.
  const double c = std::sqrt(r * r - a * a - b * b);
  const double e = std::sqrt(r * r - 0.06 * 0.06);
  vornaTest::SensorHemisphere h;
  h.cartesian = {{-a, b, c},     {a, b, c},       {-a, -b, c},  {a, -b, c},
                 {0.0, 0.06, e}, {0.0, -0.06, e}, {0.0, 0.0, r}};
  h.spherical.zeros(7, 3);
  // The dot product of two points on the sphere divided by r² is the cosine of the angle between
  // them, giving a 7 x 7 matrix with 1 on the diagonal.
  h.cosines = h.cartesian * h.cartesian.t() / (r * r);
  h.values.zeros(7, 1);
  return h;
}

class GrouperMirror : public GrouperClicks {
protected:
  // Repeats the base set-up instead of calling it: `useSensors` adds a data set only once per
  // window, so calling the base first would fix the channel count at 64 for these 7 sensors.
  void SetUp() override {
    window = vornaTest::mainWindow();
    grouper = window->QVornaChanGroup;
    table = grouper->ui.channelGroupTable;
    useSensors(symmetricSensors());
    dialog = window->mirrorChannelGroupDialog;
    window->actionMirrorSensorGroup->setEnabled(true);
  }
  // Stores the groups as set groups, names in the Name row.
  void storeGroups(const QList<QStringList>& groups) {
    setColumns(groups);
    for (int c = 0; c < groups.size(); ++c)
      table->setItem(0, c, new QTableWidgetItem(QStringLiteral("named")));
    grouper->OnSetValidSensorGroups();
  }
  // Only prepares the choice; it is made when the dialog comes up. The arguments are captured by
  // value because this call has returned by then. Groups count from 0, while the dialog shows them
  // from 1.
  void choose(Answers& answers, int source, int target, bool sagittal) {
    answers.onDialog = [=, this] {
      dialog->soureGroupCombo->setCurrentIndex(source);
      dialog->targetGroupCombo->setCurrentIndex(target);
      (sagittal ? dialog->sagittalPlaneRadio : dialog->coronalPlaneRadio)->setChecked(true);
    };
  }
  QVornaDialogs::QVornaMirrorChannelGroupDialog* dialog = nullptr;
};

TEST_F(GrouperMirror, TheActionMirrorsAcrossEitherPlane) {
  Answers answers;
  storeGroups({{"1", "3"}, {"7"}});
  choose(answers, 0, 1, true);
  window->actionMirrorSensorGroup->trigger();
  EXPECT_EQ(answers.dialogs, 1);
  // Sensor 1 maps to 2 and 3 to 4. The target's former member 7 is replaced, not kept beside them.
  EXPECT_EQ(grouper->groupSensorTexts, (QList<QStringList>{{"1", "3"}, {"2", "4"}}));
  EXPECT_EQ(column(1), (QStringList{"2", "4"}));
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("group 2"));
  EXPECT_EQ(table->verticalHeaderItem(0)->text(), QStringLiteral("Name"));
  for (int c = 0; c < 2; ++c) {
    // `storeGroups` had put "named" here, so the mirror run has removed the names.
    EXPECT_EQ(table->item(0, c), nullptr) << "Name row empty";
    EXPECT_EQ(table->item(1, c), nullptr) << "Color row empty";
  }
  EXPECT_EQ(grouper->ui.NGroupsSpin->value(), 2);
  EXPECT_EQ(grouper->ui.NRowsSpin->value(), 2);

  storeGroups({{"1", "2"}, {"7"}});
  choose(answers, 0, 1, false);
  window->actionMirrorSensorGroup->trigger();
  EXPECT_EQ(column(1), (QStringList{"3", "4"})) << "across the coronal plane";
  EXPECT_FALSE(dialog->sagittalPlaneRadio->isChecked());
  // This handler only looks and sets nothing, so the run that follows uses the remembered choice:
  // group 1 into group 2 across the coronal plane.
  answers.onDialog = [this] {
    // Combos refilled, the plane of the last run kept.
    EXPECT_EQ(dialog->soureGroupCombo->count(), 2);
    EXPECT_EQ(dialog->targetGroupCombo->currentIndex(), 1);
    EXPECT_TRUE(dialog->coronalPlaneRadio->isChecked());
  };
  storeGroups({{"1", "2"}, {"6"}});
  window->actionMirrorSensorGroup->trigger();
  EXPECT_EQ(column(1), (QStringList{"3", "4"}));
}

TEST_F(GrouperMirror, SameGroupOnPlaneSensorsAndRunningShort) {
  Answers answers;
  vornaTest::LogCapture log;
  // Source and target the same: an on-plane sensor is its own partner; sensor 1's mirror
  // partner 2 belongs to group 2, so sensor 1 itself is the nearest free one.
  storeGroups({{"5", "1"}, {"2", "3", "4", "6", "7"}});
  choose(answers, 0, 0, true);
  grouper->OnMirrorSensorGroup();
  EXPECT_EQ(column(0), (QStringList{"5", "1"}));
  EXPECT_TRUE(answers.texts.isEmpty());
  EXPECT_FALSE(log.contains(QStringLiteral(" no mirror sensor found!")));

  // Too few free sensors: Cancel keeps everything, OK shortens the target.
  storeGroups({{"1", "3", "5"}, {"2", "4", "6"}, {"7"}});
  answers.texts.clear();
  // The dialog is still accepted; Cancel answers only the box about too few sensors.
  answers.answer = QMessageBox::Cancel;
  choose(answers, 0, 2, true);
  grouper->OnMirrorSensorGroup();
  EXPECT_EQ(answers.texts.size(), 1);
  EXPECT_EQ(column(2), QStringList{"7"});
  answers.answer = QMessageBox::Ok;
  // Sensors 1 to 6 belong to groups 1 and 2, so only 7, the target's own member, is free. Sensor 1
  // takes it, and 3 and 5 find none.
  grouper->OnMirrorSensorGroup();
  EXPECT_EQ(column(2), QStringList{"7"}) << "sensor 1's nearest free mirror is 7";
  EXPECT_EQ(grouper->groupSensorTexts[2].size(), 1);
  ASSERT_EQ(answers.texts.size(), 2);
  EXPECT_TRUE(answers.texts[1].startsWith("Not enough sensors left to flip every sensor"));
  // One line each for sensors 3 and 5 from the confirmed run; the cancelled run added none.
  EXPECT_EQ(log.lines.count(QStringLiteral(" no mirror sensor found!")), 2);
}

TEST_F(GrouperMirror, TargetsBeyondTheStoredGroupsAndUnstoredSources) {
  Answers answers;
  storeGroups({{"1"}, {"4"}});
  table->setColumnCount(4); // raised without setting the groups
  choose(answers, 0, 3, true);
  grouper->OnMirrorSensorGroup();
  EXPECT_EQ(table->columnCount(), 4);
  // Column 4 is the target but only two groups were stored, so the list grows and group 3 is
  // filled in as an empty group.
  EXPECT_EQ(grouper->groupSensorTexts, (QList<QStringList>{{"1"}, {"4"}, {}, {"2"}}));

  storeGroups({{"1"}, {"4"}});
  table->setColumnCount(3);
  const QList<QStringList> before = grouper->groupSensorTexts;
  choose(answers, 2, 0, true);
  grouper->OnMirrorSensorGroup();
  EXPECT_EQ(grouper->groupSensorTexts, before) << "group 3 was never set: nothing to mirror";

  // No positions for the data's channels: nothing changes, no dialog.
  window->glViewer->m_sensorPositions.reset();
  choose(answers, 0, 1, true);
  // `dialogs` counts over the whole test, so the number before the call is what the later one has
  // to equal.
  const int dialogs = answers.dialogs;
  grouper->OnMirrorSensorGroup();
  EXPECT_EQ(grouper->groupSensorTexts, before);
  EXPECT_EQ(answers.dialogs, dialogs);
  EXPECT_TRUE(answers.texts.isEmpty());
}

TEST_F(GrouperMirror, ScreenshotOfTheDialog) {
  Answers answers;
  storeGroups({{"1"}, {"2"}, {"3"}, {"4"}});
  QImage shot;
  // Grabs the picture while the mirror action waits for its answer, when the combo boxes are
  // already filled. Pending events are processed first so that the shown dialog is laid out, and
  // it is hidden again before OK is returned.
  answers.onDialog = [&] {
    dialog->show();
    QCoreApplication::processEvents();
    shot = dialog->grab().toImage();
    dialog->hide();
  };
  grouper->OnMirrorSensorGroup();
  // The form's fixed 400 x 170, larger only where its layout needs more room.
  EXPECT_EQ(dialog->size(), QSize(400, 170).expandedTo(dialog->layout()->totalMinimumSize()));
  ASSERT_EQ(dialog->soureGroupCombo->count(), 4);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(dialog->targetGroupCombo->itemText(i), QString::number(i + 1));
  // Nothing was chosen here, so these are the defaults: first group as source, second as target,
  // sagittal plane.
  EXPECT_EQ(dialog->soureGroupCombo->currentText(), QStringLiteral("1"));
  EXPECT_EQ(dialog->targetGroupCombo->currentText(), QStringLiteral("2"));
  EXPECT_TRUE(dialog->sagittalPlaneRadio->isChecked());
  ASSERT_FALSE(shot.isNull());
  // QImage::save does not create missing folders.
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  EXPECT_TRUE(
      shot.save(vornaTest::buildPath(VORNA_SCREENSHOT_REL "/mirrorchannelgroupdialog.png")));
}

} // namespace
