// Workspace groups of the docks: sensor configurations, navigator amplitude and timing, batch,
// sensor groups with automatic clustering and intervals, read from crafted files, written, and a
// whole session saved and reopened.
#include "filesnapshot.h"
#include "logcapture.h"
#include "workspacefixture.h"

#include "mainwindow/workspacefiles.h"
#include "mainwindow/workspacerecords.h"

#include "docks/qvornabatchmanager.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornamegsensorconfigeditor.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornasensorconfigeditor.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewaxes.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

namespace {

using namespace vornaTest;
using Groups = QList<std::pair<QString, Keys>>;

// Each test hands crafted keys to read(), which writes them to a workspace file through the base
// fixture and loads that file into the window; the test then looks at the docks through the short
// accessors below. Groups left out of a file are as much under test as those in it, since a read
// has to put the docks back to their defaults for them.
class WorkspaceDocks : public WorkspaceFile {
protected:
  // Reads a workspace of the given groups (no data sets) into the window.
  void read(const Groups& groups, const Keys& top = {}) {
    // The file starts from an average view layout, and top adds keys that belong to no group, such
    // as the clustering ones. The assertion below leaves this helper and not the calling test, so
    // after a failed read the test goes on and its own checks fail too.
    Keys general = layout(QVorna::VIEWAVERAGE, QVorna::DRIMS);
    general.append(top);
    ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(
        *window, workspace(QStringLiteral("docks%1.vws").arg(++reads), general, {}, groups)));
  }
  // The accessors go through window at each call, so they hold no dock pointer of their own. They
  // dereference without a check and need the window that the fixture has set up.
  QVornaDockWidgets::QVornaSensorConfigEditor& eeg() const { return *window->QVEConfigEd; }
  QVornaDockWidgets::QVornaMEGSensorConfigEditor& meg() const { return *window->QVMEGSConfigEd; }
  QVornaDockWidgets::QVornaNavigator& nav() const { return *window->navigator; }
  QVornaDockWidgets::QVornaBatchManager& batch() const { return *window->QVornaBatchMan; }
  QVornaDockWidgets::QVornaChannelGrouper& grouper() const { return *window->QVornaChanGroup; }
  QVornaDockWidgets::QVornaIntervalManager& intervals() const { return *window->QVornaIntervalMan; }
  static QString cell(const QTableWidget* t, int r, int c) {
    return t->item(r, c) ? t->item(r, c)->text() : QStringLiteral("<none>");
  }
  // A column without a header item adds an empty string, so the list has one entry per column and
  // a comparison also checks the column count.
  static QStringList header(const QTableWidget* t) {
    QStringList h;
    for (int c = 0; c < t->columnCount(); ++c)
      h << (t->horizontalHeaderItem(c) ? t->horizontalHeaderItem(c)->text() : QString());
    return h;
  }
  // Counts the calls of read() in a test and numbers the files: docks1.vws, docks2.vws and so on.
  // The navigator round trip below uses the same number to name what it saves.
  int reads = 0;
};

// --- Sensor configurations ---------------------------------------------------------------------

TEST_F(WorkspaceDocks, WithoutTheSensorGroupsTheEditorIsSphericalInRadiansAndEmpty) {
  // The file still holds the layout keys. Just the groups are missing, so what follows are the
  // values the read falls back to.
  read({});
  EXPECT_TRUE(eeg().actionSphericalCoordinates->isChecked());
  EXPECT_TRUE(eeg().actionRadians->isChecked());
  EXPECT_TRUE(eeg().actionDegrees->isEnabled());
  // The fallback radius, compared as a float because the editor holds it in single precision.
  EXPECT_FLOAT_EQ(eeg().radius(), 0.092F);
  EXPECT_EQ(eeg().ui.econfigTable->rowCount(), 0);
  EXPECT_EQ(eeg().ui.econfigTable->columnCount(), 0);
  EXPECT_TRUE((*eeg().sphericalPositions()).is_empty());
  // MEG: the magnetometer layout (the two type actions are exclusive), nothing stored.
  EXPECT_EQ(meg().ui.megSConfigTable->columnCount(), 7);
  // The column count above comes from the sensor type, not from stored sensors, so the table has
  // its seven columns while the matrix behind it is empty.
  EXPECT_TRUE(meg().megSensorPosNormMat.is_empty());
  EXPECT_EQ(meg().cotVec.n_elem, 0U);
}

TEST_F(WorkspaceDocks, SensorTableAndPositionsAreRestoredAndReplacedOnASecondRead) {
  // The keys are uneven on purpose: position lists that do not fit the sensor count, a weight that
  // is no number, and a column that is too short. Each has a fixed outcome, checked in the loop
  // below.
  const Keys keys = {{"SphericalStatus", false},
                     {"CartesianStatus", true},
                     // Seven entries: two sensors, the seventh ignored.
                     {"EPosSpherStr", QStringList{"0.1", "0.2", "0.3", "1.5", "2.5", "3.5", "9"}},
                     // Three triples: the third is beyond the spherical count and reads 0.
                     {"EPosCartStr", QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
                     {"Radius", 0.5},
                     {"ENames", QStringList{"Fz", "Cz"}},
                     {"NColmnsInEConfigTable", 8},
                     {"NRowsInEConfigTable", 2},
                     {"EConfigTableContent1", QStringList{"EEG", "EOG"}},
                     {"EConfigTableContent2", QStringList{"Fz", "Cz"}},
                     {"EConfigTableContent3", QStringList{"Yes", "No"}},
                     {"EConfigTableContent4", QStringList{"0.5", "abc"}},
                     // A short column: its missing cell is empty.
                     {"EConfigTableContent5", QStringList{"HEOG_L"}},
                     {"EConfigTableContent6", QStringList{"1", "2"}},
                     {"EConfigTableContent7", QStringList{"3", "4"}},
                     {"EConfigTableContent8", QStringList{"5", "6"}},
                     {"DocumentSensorNames", QStringList{"A", "B"}},
                     {"DocumentSensorEPosSpher", QStringList{"1", "3", "7", "8", "9"}},
                     {"DocumentSourceFileName", "s.qvcfg"},
                     {"DocumentSourceFileFormat", 0}};
  // The same file content is read twice into one window. A read that appended to the document's
  // lists would pass the first time and give four sensor types instead of two the second time.
  for (int pass = 0; pass < 2; ++pass) {
    read({{"SensorConfiguration", keys}});
    const QTableWidget* t = eeg().ui.econfigTable;
    EXPECT_EQ(header(t),
              (QStringList{"Type", "Name", "InRawFile", "RefWeight", "Occular", "X", "Y", "Z"}));
    // With Cartesian coordinates there is no angle unit to choose, so both unit actions are
    // disabled. In the spherical default of the test above, degrees stays enabled.
    EXPECT_FALSE(eeg().actionDegrees->isEnabled());
    EXPECT_FALSE(eeg().actionRadians->isEnabled());
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_EQ(cell(t, 1, 1), "Cz");
    EXPECT_EQ(cell(t, 1, 4), "");
    // Seven entries make 7 / 3 = 2 whole rows. Row 1, column 2 is the sixth entry, 3.5.
    EXPECT_EQ((*eeg().sphericalPositions()).n_rows, 2U);
    EXPECT_DOUBLE_EQ((*eeg().sphericalPositions())(1, 2), double(3.5F));
    // The row count follows the nine Cartesian entries, 9 / 3 = 3, but values are taken over just
    // for the two rows the spherical list has. Row 1 starts with the fourth entry, 4, while row 2
    // exists and holds 0 where the file says 9.
    ASSERT_EQ((*eeg().cartesianPositions()).n_rows, 3U);
    EXPECT_DOUBLE_EQ((*eeg().cartesianPositions())(1, 0), 4.0);
    EXPECT_DOUBLE_EQ((*eeg().cartesianPositions())(2, 2), 0.0);
    EXPECT_FLOAT_EQ(eeg().radius(), 0.5F);
    // One entry per table row, whichever read it is.
    EXPECT_EQ(window->doc->sensorConfig.SensorTypes.toQStringList(), (QStringList{"EEG", "EOG"}));
    EXPECT_EQ(window->doc->sensorConfig.SensorInRawFile.toQStringList(),
              (QStringList{"Yes", "No"}));
    // The missing cell adds no entry here, although the table shows it as empty text. This list is
    // therefore one long where the types and the raw file flags are two long.
    EXPECT_EQ(window->doc->sensorConfig.SensorOccular.toQStringList(), (QStringList{"HEOG_L"}));
    // The weight "abc" does not convert and becomes 0, and it keeps its place so that the weights
    // stay aligned with the sensors.
    EXPECT_EQ(window->doc->sensorConfig.SensorRefWeight, (std::vector<double>{0.5, 0.0}));
    const vornaData::vornaSensorConfig& doc = window->doc->sensorConfig;
    EXPECT_EQ(doc.SensorNames.size(), 2U);
    // The document's matrix is stored with its size in front: "1", "3" give one row of three
    // columns, and 7, 8, 9 are the values, so the last one is 9. The editor's matrix has two rows,
    // which tells the two sources apart.
    EXPECT_EQ(doc.SensorPosSpher.n_rows, 1U); // the file's own matrix, not the editor's
    EXPECT_EQ(doc.SensorPosSpher(0, 2), 9.0);
    EXPECT_EQ(doc.SensorPosCart.n_rows, 3U); // none in the file: the editor's
    EXPECT_EQ(doc.SourceFileName.toQString(), "s.qvcfg");
    EXPECT_EQ(int(doc.SourceFileFormat), 0);
  }
}

// Once the sensor configurations are read the 3D viewer builds its sensor markers again, EEG
// first.
TEST_F(WorkspaceDocks, TheSensorMarkersAreRebuiltAfterTheSensorsAreRead) {
  // The viewer keeps a list of the operations it has run. It is emptied just before the read so
  // that builds from the window's start do not count.
  QVornaDockWidgets::QVornaGLViewer* viewer = window->glViewer;
  ASSERT_NE(viewer, nullptr);
  viewer->operations.clear();
  read({{"SensorConfiguration", {{"ENames", QStringList{"Fz", "Cz"}}}}});
  // The pattern keeps names that begin with Gen and end with ObjectList, in the order they ran.
  // Comparing the whole list checks the order and also that each of the two builds ran once.
  const QStringList builds =
      viewer->operations.filter(QRegularExpression(QStringLiteral("^Gen.*ObjectList$")));
  EXPECT_EQ(builds, (QStringList{"GenElectrodeObjectList", "GenMEGElectrodeObjectList"}));
}

TEST_F(WorkspaceDocks, CraftedTableCountsAreCappedByTheKeysAndEntries) {
  // Counts from a file decide how many cells are created, so a huge count must be cut to what the
  // group can really hold before the table is sized.
  read({{"SensorConfiguration",
         {{"NColmnsInEConfigTable", 2000000000},
          {"NRowsInEConfigTable", 2000000000},
          {"EConfigTableContent1", QStringList{"EEG", "EEG", "EEG"}}}}});
  // Three keys in the group, the longest list three entries.
  EXPECT_EQ(eeg().ui.econfigTable->columnCount(), 3);
  // The row cap is the longest list in the group, the three "EEG" entries, and not the number of
  // keys; both happen to be three here. The group test further down has different numbers for the
  // two.
  EXPECT_EQ(eeg().ui.econfigTable->rowCount(), 3);
}

TEST_F(WorkspaceDocks, MegCentreOfOtherThanThreeValuesIsStoredButFillsNoTable) {
  // The point table already has rows before anything is read. Their number is taken from the table
  // here, so the check below means "left as it was" and not "empty".
  const int formRows = meg().ui.sfpTable->rowCount();
  // Two and four lie on either side of the one size that is accepted, three, so both a centre that
  // is too short and one that is too long are covered.
  for (const int n : {2, 4}) {
    QStringList cot;
    for (int i = 0; i < n; ++i)
      cot << QString::number(i + 1);
    read({{"MEGSensorConfiguration",
           {{"COTSz", n},
            {"COTStr", cot},
            {"SfpMatSz1", 1},
            {"SfpMatSz2", 3},
            {"SfpMatStr", QStringList{"1", "2", "3"}},
            {"SfpNames", QStringList{"nasion"}}}}});
    // The centre is kept at its odd length so that a later save can write it back; the writer test
    // below relies on this with four values.
    EXPECT_EQ(meg().cotVec.n_elem, arma::uword(n));
    // The file does hold a valid 1 by 3 point matrix. It is still not taken over, because points
    // and centre are filled together and the centre does not fit.
    EXPECT_TRUE(meg().sfpMat.is_empty()) << n;
    EXPECT_EQ(meg().ui.sfpTable->rowCount(), formRows) << n;
  }
  // Three values fill the point and centre tables.
  read({{"MEGSensorConfiguration",
         {{"COTSz", 3},
          {"COTStr", QStringList{"0", "0", "0.04"}},
          {"SfpMatSz1", 1},
          {"SfpMatSz2", 3},
          {"SfpMatStr", QStringList{"1", "2", "3"}},
          {"SfpNames", QStringList{"nasion"}}}}});
  // One point replaces the rows the table had before, so the count now comes from the file.
  EXPECT_EQ(meg().ui.sfpTable->rowCount(), 1);
  EXPECT_EQ(meg().sfpNames, QStringList{"nasion"});
}

TEST_F(WorkspaceDocks, MegSensorMatrixAndSystemType) {
  // Both type keys are false, a state the two exclusive actions cannot reach by a click, and the
  // read must keep it and not fall back to magnetometers.
  read({{"MEGSensorConfiguration",
         {{"MagnetoMeterStatus", false},
          {"GradioMeterStatus", false},
          {"MEGSensorPosNormMatSz1", 2},
          {"MEGSensorPosNormMatSz2", 2},
          {"MEGSensorPosNormMatStr", QStringList{"1", "2", "3", "4"}},
          {"SensorNames", QStringList{"M1", "M2"}}}}});
  EXPECT_FALSE(meg().actionMagnetoMeter->isChecked());
  EXPECT_FALSE(meg().actionGradioMeter->isChecked());
  // Without the magnetometer type the table gets the 13 column layout, against 7 in the default
  // test. The two rows match the two rows of the matrix and the two names.
  EXPECT_EQ(meg().ui.megSConfigTable->columnCount(), 13);
  EXPECT_EQ(meg().ui.megSConfigTable->rowCount(), 2);
  EXPECT_EQ(cell(meg().ui.megSConfigTable, 1, 0), "M2");
  // A size of 0 rows: an empty matrix, the table not refilled.
  read({{"MEGSensorConfiguration",
         {{"MEGSensorPosNormMatSz1", 0},
          {"MEGSensorPosNormMatSz2", 2},
          {"MEGSensorPosNormMatStr", QStringList{"1", "2"}}}}});
  EXPECT_TRUE(meg().megSensorPosNormMat.is_empty());
  // The two rows are those of the read before. The matrix and the table may thus disagree after
  // such a file: the matrix is empty while the table still lists M1 and M2.
  EXPECT_EQ(meg().ui.megSConfigTable->rowCount(), 2);
}

// --- Navigator amplitude and timing ------------------------------------------------------------

TEST_F(WorkspaceDocks, NavigatorDefaultsWithoutTheGroups) {
  // With no Amplitude and no Timing group, the navigator must not keep values from an earlier
  // session, so the defaults below are fixed numbers.
  read({});
  EXPECT_FLOAT_EQ(nav().MinAmp, -10.0F);
  EXPECT_FLOAT_EQ(nav().MaxAmpGP, 30.0F);
  EXPECT_EQ(nav().NPoints, 125);
  EXPECT_EQ(nav().MaxTime, 125);
  // Not wavelet data: 1, 125, 125, 0, 125, 1.
  EXPECT_FLOAT_EQ(nav().MinFreq, 1.0F);
  EXPECT_FLOAT_EQ(nav().MaxFreq, 125.0F);
  EXPECT_EQ(nav().NFrequ, 125);
  EXPECT_FLOAT_EQ(nav().StartF0, 0.0F);
  EXPECT_FLOAT_EQ(nav().EndF0, 125.0F);
  EXPECT_FLOAT_EQ(nav().DeltaF0, 1.0F);
  EXPECT_EQ(nav().timeUnit, 0);
  // The button text is the navigator's own text for frequency points and matches time unit 0,
  // which stands for points; a file with "Hz" changes it in a later test.
  EXPECT_EQ(nav().freqHzButton->text(), "freqpts");
  // The interval manager has a time range of its own, and it falls back to the same end as the
  // navigator's MaxTime.
  EXPECT_EQ(intervals().MaxTime3d, 125);
}

TEST_F(WorkspaceDocks, WaveletTypeWithoutDataSetsReadsNoFrequencyKey) {
  // The values 7 and 9 are neither the ones in the file, 3 and 4, nor the usual defaults, 1 and
  // 125. If the read took either source, the checks below would show it.
  nav().MinFreq = 7.0F;
  nav().NFrequ = 9;
  // The view type must be the wavelet one, since other views reset the frequencies to their
  // defaults and the seeded values would be lost.
  Keys top = layout(QVorna::VIEWWAVELET, QVorna::DRIMS);
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(
      *window, workspace("w.vws", top, {},
                         {{"Timing", {{"MinFreq", 3}, {"NFrequ", 4}}},
                          {"Amplitude", {{"OneByFScaling", true}}}})));
  EXPECT_FLOAT_EQ(nav().MinFreq, 7.0F);
  EXPECT_EQ(nav().NFrequ, 9);
  // The scaling key is still read, as it depends on the wavelet view and not on a loaded data set.
  // Only the frequency values wait for a header.
  EXPECT_TRUE(nav().wavelet1ByFScalingCheck->isChecked());
}

TEST_F(WorkspaceDocks, AWaveletHeaderGivesTheFrequencyDefaults) {
  // 40 frequencies from 2 to 41 Hz and no frequency key in the file.
  Keys sets = dataSets({wavelet(QStringLiteral("f.awa"), 40, 2.0F)}, 4);
  sets.append({QStringLiteral("DataSet1Format"), 15});
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(
      *window, workspace("f.vws", layout(QVorna::VIEWWAVELET, QVorna::DRIMS), sets)));
  // The set has to be loaded with its header, otherwise there is nothing to derive the frequencies
  // from. Both checks stop the test before the header is needed.
  ASSERT_EQ(dataSetCount(), 1);
  ASSERT_TRUE(dataSet(0).waveletHeader);
  // MinFreq and MaxFreq count frequency points, from 1 to the number of frequencies, 40. They are
  // not Hz values, so the start of 2 Hz does not appear in them.
  EXPECT_FLOAT_EQ(nav().MinFreq, 1.0F);
  EXPECT_FLOAT_EQ(nav().MaxFreq, 40.0F);
  EXPECT_EQ(nav().NFrequ, 40);
  EXPECT_FLOAT_EQ(nav().StartF0, 2.0F);
  // The end in Hz is the start plus one step less than the count: 2 + (40 - 1) * 1 = 41.
  EXPECT_FLOAT_EQ(nav().EndF0, 41.0F);
  EXPECT_FLOAT_EQ(nav().DeltaF0, 1.0F);
}

TEST_F(WorkspaceDocks, IntervalRectanglesFollowOnlyTheFirstDataSetsChannels) {
  // 64 panels with a stale list of five rectangles each; the view shows two intervals.
  std::vector<vornaData::vornaInterval> shown(2);
  // The test sets up the view's panels by hand, because the data sets below load nothing that
  // would create them.
  QList<QVornaMainWindow::QVornaEEGViewAxes>& axes = window->eegView->channelAxes;
  axes.resize(64);
  for (QVornaMainWindow::QVornaEEGViewAxes& a : axes) {
    // A panel takes part once it is marked configured. It holds a bare pointer to the intervals,
    // so shown has to stay alive and unmoved for as long as the read uses the panels.
    a.configured = true;
    a.visibleIntervals = &shown;
    // Five rectangles against two intervals: a panel that was brought up to date has two, and one
    // that was left alone still has five.
    a.intervalRects = QList<QRectF>(5);
  }
  // Two placeholder data sets (nothing loaded, so no view set-up), the first of 3 channels.
  Keys sets = {
      {"DataFiles", QStringList{"a.bdf", "b.bdf"}}, {"DataSet1NChan", 3}, {"DataSet2NChan", 64}};
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(
      *window, workspace("axes.vws", layout(QVorna::VIEWRESULTS, QVorna::BDF), sets)));
  // The two sets count although their files could not be loaded. The channel number of the first
  // one comes from its key in the workspace.
  ASSERT_EQ(dataSetCount(), 2);
  ASSERT_EQ(axes.size(), 64);
  // Panels 0 to 2 belong to the three channels of the first set. Had the read used the 64 channels
  // of the second set, all panels would have two rectangles.
  for (int i = 0; i < 64; ++i)
    EXPECT_EQ(axes[i].intervalRects.size(), i < 3 ? 2 : 5) << i;
}

TEST_F(WorkspaceDocks, OneByFScalingIsIgnoredOutsideWaveletsAndTheUnitIsTheFilesOne) {
  // Cleared first, so a key that was wrongly applied outside the wavelet view would show as a
  // checked box.
  nav().wavelet1ByFScalingCheck->setChecked(false);
  // The unit is tried from both starting states. A read that just pressed the button whenever the
  // file says "msec" would be right from points and wrong from milliseconds.
  for (const int before : {0, 1}) {
    // The button call switches to the other unit, so it is made just when the navigator is not yet
    // in the state this pass needs.
    if (nav().timeUnit != before)
      nav().OnPtsMsecButton(false);
    read({{"Amplitude", {{"OneByFScaling", true}, {"MinAmp", 2.5}, {"CenterAmp", true}}},
          {"Timing", {{"ptsMecString", "msec"}, {"freqptsHzString", "Hz"}, {"navigateType", 2}}}});
    EXPECT_EQ(nav().timeUnit, 1) << before;
    // The button text is compared with its translation, while the word in the file is the fixed
    // "msec" whatever the language of the window.
    EXPECT_EQ(nav().ptsMsecButton->text(), QVornaDockWidgets::QVornaNavigator::tr("msec"));
    EXPECT_FALSE(nav().wavelet1ByFScalingCheck->isChecked());
    EXPECT_FLOAT_EQ(nav().MinAmp, 2.5F);
    EXPECT_TRUE(nav().CenterAmp->isChecked());
    EXPECT_EQ(nav().freqHzButton->text(), "Hz");
    EXPECT_EQ(nav().navigateType, 2);
  }
  // The way back: the loop ended in milliseconds, and "pts" has to return the unit to 0.
  read({{"Timing", {{"ptsMecString", "pts"}}}});
  EXPECT_EQ(nav().timeUnit, 0);
  // The read keeps the interval manager blocked until its closing steps, which lift it.
  EXPECT_FALSE(intervals().UpdatesBlocked);
}

// --- Batch -------------------------------------------------------------------------------------

TEST_F(WorkspaceDocks, WithoutBatchTheSearchStartsInTheDefaultFolder) {
  // Reset first, so that the text kept for the comparison is the dock's default folder and not a
  // path set by something earlier.
  batch().resetBatchStartPath();
  const QString resources = batch().BatchStartPathEdit->text();
  // A filter and a batch entry are planted so that clearing them can be seen; without them the
  // checks below would pass on an untouched dock.
  batch().searchFilterCombo->addItem("*.bdf");
  batch().batchList = QStringList{"x"};
  read({});
  EXPECT_EQ(batch().BatchStartPathEdit->text(), resources);
  EXPECT_EQ(batch().searchFilterCombo->count(), 0);
  EXPECT_TRUE(batch().batchList.isEmpty());
  EXPECT_EQ(batch().batchTable->rowCount(), 0);
  EXPECT_FALSE(batch().searchSubfoldersCheck->isChecked());
  // The row box stays at 1 while the table has no rows, so an empty batch is the one case here in
  // which the two numbers differ.
  EXPECT_EQ(batch().NRowsSpin->value(), 1);
}

TEST_F(WorkspaceDocks, BatchRowsAreRestoredAndCraftedCountsCapped) {
  const QStringList paths = {"/d/a.bdf", "/d/b.bdf", "/d/c.bdf"};
  // The honest count and the absurd one must end in the same state: the table gets one row for
  // each of the three paths, and no more.
  for (const int rows : {3, 2000000000}) {
    read({{"Batch",
           {{"BatchInitPath", "/d"},
            {"FilterList", QStringList{"*.bdf", "*.edf"}},
            {"Batch", paths},
            {"NRowsInBatchTable", rows},
            {"BatchView", paths},
            {"RecursiveChecked", true},
            {"BatchCurrentRow", 1}}}});
    const QTableWidget* t = batch().batchTable;
    ASSERT_EQ(t->rowCount(), 3) << rows;
    EXPECT_EQ(cell(t, 2, 0), "/d/c.bdf");
    EXPECT_EQ(t->rowHeight(1), 17);
    // The stored row counts from 0, so 1 is the second row. It has to be selected after the rows
    // exist, otherwise there is nothing to select.
    EXPECT_EQ(t->currentRow(), 1);
    // The box shows the count after the cap. With the raw value from the file it would ask for
    // rows that the table does not have.
    EXPECT_EQ(batch().NRowsSpin->value(), 3);
    EXPECT_EQ(batch().searchFilterCombo->itemText(1), "*.edf");
    EXPECT_EQ(batch().batchList, paths);
    EXPECT_TRUE(batch().searchSubfoldersCheck->isChecked());
    EXPECT_EQ(batch().BatchStartPathEdit->text(), "/d");
  }
  // A view longer than the table: the surplus is dropped.
  read({{"Batch", {{"NRowsInBatchTable", 2}, {"BatchView", paths}}}});
  EXPECT_EQ(batch().batchTable->rowCount(), 2);
}

// --- Sensor groups and clustering --------------------------------------------------------------

TEST_F(WorkspaceDocks, GroupTableTakesNamesColumnsAndColours) {
  // A column of this table is one group: row 0 holds the name, row 1 the colour, and the sensors
  // follow from row 2. The names are given twice, in the columns and in GroupNames, to see which
  // wins.
  read({{"SensorGroups",
         {{"NGroupsInChanGroupTable", 2},
          {"NRowsInChanGroupTable", 4},
          {"ChanGroupTableColumn1", QStringList{"c1", "", "3", "4"}},
          {"ChanGroupTableColumn2", QStringList{"second", "", "5"}},
          {"NChannelGroupColors", 2},
          {"ChannelGroupColorVec1", QColor(255, 0, 0)},
          {"ChannelGroupColorVec2", QColor(0, 0, 255)},
          {"GroupNames", QStringList{"left"}},
          {"NChannelGroups", 2},
          {"ChannelGroup1", QStringList{"3", "4"}},
          {"ChannelGroup2", QStringList{"5"}}}}});
  const QTableWidget* t = grouper().ui.channelGroupTable;
  ASSERT_EQ(t->columnCount(), 2);
  ASSERT_EQ(t->rowCount(), 4);
  // GroupNames has one entry, "left", which replaces the column's own "c1". The second group has
  // no entry there and keeps "second" from its column.
  EXPECT_EQ(cell(t, 0, 0), "left");
  EXPECT_EQ(cell(t, 0, 1), "second");
  // The colour is the background of row 1, whose text is empty in the file. The solid pattern
  // checked below matters because a brush without a style paints nothing, whatever its colour.
  EXPECT_EQ(t->item(1, 0)->background().color(), QColor(255, 0, 0));
  EXPECT_EQ(t->item(1, 1)->background().color(), QColor(0, 0, 255));
  EXPECT_EQ(t->item(1, 1)->background().style(), Qt::SolidPattern);
  EXPECT_EQ(cell(t, 3, 1), ""); // short column
  EXPECT_EQ(t->rowHeight(3), 17);
  // The sensor texts of the groups come from the ChannelGroup keys and not from the table, so they
  // have to be checked apart from it.
  EXPECT_EQ(grouper().groupSensorTexts, (QList<QStringList>{{"3", "4"}, {"5"}}));
}

TEST_F(WorkspaceDocks, CraftedGroupCountsAreCapped) {
  // Four counts are huge and one real column is there, so the group has five keys. The number of
  // keys limits what is counted in keys, and the longest list limits the rows.
  read({{"SensorGroups",
         {{"NGroupsInChanGroupTable", 2000000000},
          {"NRowsInChanGroupTable", 2000000000},
          {"NChannelGroupColors", 2000000000},
          {"NChannelGroups", 2000000000},
          {"ChanGroupTableColumn1", QStringList{"a", "b"}}}}});
  // Five keys in the group; the longest column two entries.
  EXPECT_EQ(grouper().ui.channelGroupTable->columnCount(), 5);
  EXPECT_EQ(grouper().ui.channelGroupTable->rowCount(), 2);
  // Groups without a list of their own still get an empty entry, so this list is as long as the
  // table has columns.
  EXPECT_EQ(grouper().groupSensorTexts.size(), 5);
}

TEST_F(WorkspaceDocks, ClusteringDefaultsAndExactComboTexts) {
  read({});
  // A reference is enough for the whole test, as the later reads change the widgets in place and
  // do not build the dock again.
  const Ui::QVornaChannelGrouper& ui = grouper().ui;
  EXPECT_FALSE(ui.autoClusterGroup->isChecked());
  EXPECT_EQ(ui.minPolarAngleSpin->value(), 0);
  EXPECT_EQ(ui.maxPolarAngleSpin->value(), 180);
  EXPECT_FALSE(ui.autoGenerateGroup->isChecked());
  EXPECT_EQ(ui.autoClusterLeftRightCombo->currentText(), "left & right");
  EXPECT_EQ(ui.autoClusterFrontBackCombo->currentText(), "front & back");
  EXPECT_EQ(ui.autoClusterSupInfCombo->currentText(), "sup. & inf.");
  EXPECT_FALSE(ui.autoClusterAddNeighboursCheck->isChecked());
  EXPECT_EQ(ui.autoClusterMinNeighboursSpin->value(), 5);
  EXPECT_FALSE(ui.autoClusterAdjustClusterCheck->isChecked());
  EXPECT_FALSE(ui.autoClusterByValueGroup->isChecked());
  // The combo boxes are compared by text because the text is what the workspace stores; a changed
  // wording would make older files lose their choice.
  EXPECT_EQ(ui.autoClusterByValueMinMaxTypeCombo->currentText(), ">=min");
  EXPECT_DOUBLE_EQ(ui.autoClusterByValueMinAmpSpin->value(), 2.0);
  EXPECT_DOUBLE_EQ(ui.autoClusterByValueMaxAmpSpin->value(), 20.0);
  EXPECT_EQ(grouper().ui.channelGroupTable->columnCount(), 0);
  EXPECT_TRUE(grouper().groupSensorTexts.isEmpty());

  // The clustering keys stand at the top level of the file and not in SensorGroups, so they go in
  // through the second argument.
  read({}, {{"autoClusterLeftRight", "left only"}});
  EXPECT_EQ(ui.autoClusterLeftRightCombo->currentText(), "left only");
  read({}, {{"autoClusterLeftRight", "Left only"}});
  // The match is exact in case: "Left only" is not "left only". An unknown text clears the choice,
  // and neither the default nor the "left only" of the read before is kept.
  EXPECT_EQ(ui.autoClusterLeftRightCombo->currentIndex(), -1);
}

// --- Intervals ---------------------------------------------------------------------------------

TEST_F(WorkspaceDocks, IntervalsAndTheirTableAreRestored) {
  // The number of intervals and the number of table rows are separate keys. Here there are two
  // intervals but one table row, to show that neither is derived from the other.
  read({{"Intervals",
         {{"NDefIntervals", 2},
          {"DefIntervals1start", 10},
          {"DefIntervals1end", 20},
          {"DefIntervals2start", 30},
          {"DefIntervals2end", 40},
          {"NRowsInIntervalTable", 1},
          {"IntervalColorVec1", QColor(0, 200, 0)},
          {"IntervalTableContent1", QStringList{"10"}},
          {"FixedLengthStatus", false},
          {"CustomLengthStatus", false},
          {"IntervalTableExpandedStatus", true},
          {"NFixedIntervals", 4}}}});
  ASSERT_EQ(intervals().DefIntervals.size(), 2U);
  EXPECT_EQ(intervals().DefIntervals[0].begin, 10);
  EXPECT_EQ(intervals().DefIntervals[1].end, 40);
  const QTableWidget* t = intervals().intervalTable;
  ASSERT_EQ(t->rowCount(), 1);
  EXPECT_EQ(cell(t, 0, 0), "10");
  // Each IntervalTableContent key is one row of the table, unlike the sensor table, where a key is
  // one column. This row has one entry, so its second cell is an empty text.
  EXPECT_EQ(cell(t, 0, 1), "");
  // The third column shows the colour of the interval as its background, and the same colour is
  // kept in IntervalColorVec, one entry per row.
  EXPECT_EQ(t->item(0, 2)->background().color(), QColor(0, 200, 0));
  ASSERT_EQ(intervals().IntervalColorVec->size(), 1);
  // "CustomLengthStatus" false does not undo the custom choice.
  EXPECT_TRUE(intervals().customLengthRadio->isChecked());
  // The expanded state sets both the button and its text: "less" while the table is open, "more"
  // while it is closed, as the next test shows.
  EXPECT_TRUE(intervals().moreButton->isChecked());
  EXPECT_EQ(intervals().moreButton->text(), "less");
  EXPECT_EQ(intervals().NIntervalSpin->value(), 4);
}

TEST_F(WorkspaceDocks, WithoutIntervalsTheManagerHasFixedLengthTen) {
  // Leaving out the group must clear the intervals themselves as well as the table, and it must
  // bring back the fixed length choice with its default of ten.
  read({});
  EXPECT_EQ(intervals().intervalTable->rowCount(), 0);
  EXPECT_TRUE(intervals().IntervalColorVec->isEmpty());
  EXPECT_TRUE(intervals().fixedLengthRadio->isChecked());
  EXPECT_EQ(intervals().NIntervalSpin->value(), 10);
  EXPECT_FALSE(intervals().moreButton->isChecked());
  EXPECT_EQ(intervals().moreButton->text(), "more");
  EXPECT_TRUE(intervals().DefIntervals.empty());
}

TEST_F(WorkspaceDocks, CraftedIntervalCountsAreCapped) {
  read({{"Intervals",
         {{"NDefIntervals", 2000000000},
          {"NRowsInIntervalTable", 2000000000},
          {"DefIntervals1start", 1},
          {"DefIntervals1end", 2}}}});
  // Four keys: at most two pairs, four rows.
  EXPECT_EQ(intervals().DefIntervals.size(), 2U);
  // The two limits differ: an interval needs a start and an end key, so four keys allow 4 / 2 = 2
  // intervals, while the rows are limited by the four keys themselves.
  EXPECT_EQ(intervals().intervalTable->rowCount(), 4);
}

// --- The writer --------------------------------------------------------------------------------

TEST_F(WorkspaceDocks, WriterKeysOfTheDockGroups) {
  // The read puts the docks into a known state. The steps after it then change single values to
  // ones that the writer has to handle in a special way.
  read({{"SensorGroups",
         {{"NGroupsInChanGroupTable", 3},
          {"NRowsInChanGroupTable", 1},
          {"ChanGroupTableColumn1", QStringList{"a"}},
          {"ChanGroupTableColumn2", QStringList{"b"}},
          {"ChanGroupTableColumn3", QStringList{"c"}}}},
        {"MEGSensorConfiguration", {{"COTSz", 4}, {"COTStr", QStringList{"1", "2", "3", "4"}}}}});
  // Column 3's name cell without item.
  delete grouper().ui.channelGroupTable->takeItem(0, 2);
  // A value with a fraction close to the next number shows that the writer cuts it off: 12.9 is
  // stored as 12 and not as 13.
  nav().MinFreq = 12.9F;
  (*eeg().cartesianPositions()) = arma::Mat<double>{{0.1234567, 2, 3}};
  (*eeg().sphericalPositions()) = arma::Mat<double>{{1, 2}}; // one column short
  // The intervals are set directly in the manager, past its table. The file must therefore say
  // three intervals and no rows, as checked at the end.
  intervals().DefIntervals = {{1, 2}, {3, 4}, {5, 6}};
  const QString file = path("w.vws");
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
  // The keys carry their group in front, such as "Timing/MinFreq", so one map covers the whole
  // file.
  QMap<QString, QVariant> k = allKeys(file);
  EXPECT_EQ(k["SensorGroups/NChannelGroupColors"].toInt(), 0);
  // The first two names come from the cells. The third cell has no item and gets a made-up name
  // from its number, so the list stays as long as the number of groups.
  EXPECT_EQ(k["SensorGroups/GroupNames"].toStringList(), (QStringList{"a", "b", "Group3"}));
  // The same missing cell is an empty text in the column itself; the substitute name goes just
  // into GroupNames.
  EXPECT_EQ(k["SensorGroups/ChanGroupTableColumn3"].toStringList(), QStringList{""});
  EXPECT_EQ(k["Timing/MinFreq"].toInt(), 12);
  // A centre of four values filled no table when it was read, yet it goes back to the file whole
  // and with its own size.
  EXPECT_EQ(k["MEGSensorConfiguration/COTSz"].toInt(), 4);
  EXPECT_EQ(k["MEGSensorConfiguration/COTStr"].toStringList().size(), 4);
  // Seven significant digits survive. The common six digit form would have stored 0.123457.
  EXPECT_EQ(k["SensorConfiguration/EPosCartStr"].toStringList(),
            (QStringList{"0.1234567", "2", "3"}));
  // The matrix has two columns, but a position is read back in threes, so the writer adds 0 for
  // the missing one. Without it the entries of later sensors would shift.
  EXPECT_EQ(k["SensorConfiguration/EPosSpherStr"].toStringList(), (QStringList{"1", "2", "0"}));
  EXPECT_EQ(k["SensorConfiguration/NColmnsInEConfigTable"].toInt(), 0);
  // With no columns there must be no content keys at all. Extra keys would count as keys of the
  // group and raise the cap that a later read applies.
  for (const QString& key : k.keys())
    EXPECT_FALSE(key.contains("EConfigTableContent")) << key.toStdString();
  EXPECT_EQ(k["Intervals/NDefIntervals"].toInt(), 3);
  EXPECT_EQ(k["Intervals/NRowsInIntervalTable"].toInt(), 0);
  EXPECT_EQ(k["Intervals/DefIntervals3end"].toInt(), 6);

  // A reader other than QSettings shows how the text of the file is laid out. QSettings hides the
  // General section that it puts top-level keys in.
  const QJsonObject ini = parsedByPython(file);
  // The skip comes after the checks through QSettings, so those have run even where the
  // interpreter is missing.
  if (ini.isEmpty())
    GTEST_SKIP() << "/usr/bin/python3 is not there";
  // The clustering settings belong to the sensor group dock but are stored outside its group.
  // Written into SensorGroups, they would not be found by the read.
  for (const ws::DockKey& row : ws::clusteringKeys()) {
    EXPECT_TRUE(ini["General"].toObject().contains(QLatin1String(row.key))) << row.key;
    EXPECT_FALSE(ini["SensorGroups"].toObject().contains(QLatin1String(row.key))) << row.key;
  }
}

TEST_F(WorkspaceDocks, AnEmptyCellIsWrittenAsEmptyText) {
  // Items are put on the diagonal, so each column has one cell with an item and one without. The
  // gap comes last in the first column and first in the second.
  QTableWidget* t = eeg().ui.econfigTable;
  t->setColumnCount(2);
  t->setRowCount(2);
  t->setItem(0, 0, new QTableWidgetItem("EEG"));
  t->setItem(1, 1, new QTableWidgetItem("Cz"));
  const QString file = path("cells.vws");
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
  QSettings s(file, QSettings::IniFormat);
  // Both lists keep two entries. If the gap were left out, the second column would hold just "Cz",
  // and a read would move it up to the row of the first sensor.
  EXPECT_EQ(s.value("SensorConfiguration/EConfigTableContent1").toStringList(),
            (QStringList{"EEG", ""}));
  EXPECT_EQ(s.value("SensorConfiguration/EConfigTableContent2").toStringList(),
            (QStringList{"", "Cz"}));
}

// --- A session saved and reopened --------------------------------------------------------------

// Each navigator value comes back as saved, and the amplitude boxes show the pair of the kind the
// navigator edits (the curves, global power or the zoom), not another kind's; the reactions of the
// boxes neither recentre nor rescale what was read.
TEST_F(WorkspaceDocks, EveryNavigatorValueComesBackAsSavedAndTheBoxesShowIt) {
  struct Case {
    int navigateType;
    bool centred;
    double shownMin, shownMax; // what the boxes show
  };
  // The curves have an uneven range, -3.5 to 8. With centring switched on, a box that reacted to
  // the read would make it even, and the check would fail.
  const Case cases[] = {{0, false, -3.5, 8.0},
                        {0, true, -3.5, 8.0},
                        {1, false, 0.5, 12.0},
                        {2, false, -7.009, 7.009},
                        {2, true, -7.009, 7.009}};
  for (const Case& c : cases) {
    // The trace number joins both values of the case: type 2 with centring on shows as 21.
    SCOPED_TRACE(c.navigateType * 10 + int(c.centred));
    // The three amplitude pairs and the time points are all different numbers, so a value that
    // lands in the wrong field, or a pair shown for the wrong type, cannot pass unseen.
    read({{"Amplitude",
           {{"MinAmp", -3.5},
            {"MaxAmp", 8},
            {"MinAmpGP", 0.5},
            {"MaxAmpGP", 12},
            {"MinAmpZoom", -7.009},
            {"MaxAmpZoom", 7.009},
            {"CenterAmp", c.centred}}},
          {"Timing",
           {{"TriggerPoint", 26},
            {"CursorPoint", 41},
            {"NPoints", 150},
            {"MinBaseline", 3},
            {"MaxBaseline", 24},
            {"MinTime", 4},
            {"MaxTime", 140},
            {"navigateType", c.navigateType}}}});
    // read() has already raised the counter in this pass, so each case saves to its own file.
    const QString saved = path(QStringLiteral("navigator%1.vws").arg(reads));
    ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, saved));
    // The window is reset between saving and reading, so what is found afterwards comes from the
    // file and not from the state left behind.
    ASSERT_TRUE(window->NewVorna(true));
    ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, saved));
    QSettings s(saved, QSettings::IniFormat);
    expectTargetsAsStored(s, QStringLiteral("Amplitude"), ws::amplitudeKeys());
    expectTargetsAsStored(s, QStringLiteral("Timing"), ws::timingPointKeys());
    EXPECT_FLOAT_EQ(nav().MaxAmp, 8.0F);
    EXPECT_EQ(nav().navigateType, c.navigateType);
    EXPECT_EQ(nav().navigateTypeCombo->currentIndex(), c.navigateType);
    // The boxes are checked with a small tolerance, as -7.009 has no exact float form and the
    // value passes through single precision on its way to the box.
    EXPECT_NEAR(nav().MinAmpSpin->value(), c.shownMin, 0.001);
    EXPECT_NEAR(nav().MaxAmpSpin->value(), c.shownMax, 0.001);
  }
}

TEST_F(WorkspaceDocks, EveryDockComesBackAsSaved) {
  // Away from the defaults, through the same groups a user's session leaves.
  read({{"SensorConfiguration",
         {{"SphericalStatus", true},
          {"DegreesStatus", true},
          {"RadiansStatus", false},
          {"EPosSpherStr", QStringList{"1", "2", "0.09", "0.5", "0.25", "0.09"}},
          {"EPosCartStr", QStringList{"0.01", "0.02", "0.03", "0.04", "0.05", "0.06"}},
          {"Radius", 0.1},
          {"ENames", QStringList{"Fz", "Cz"}},
          {"NColmnsInEConfigTable", 5},
          {"NRowsInEConfigTable", 2},
          {"EConfigTableContent1", QStringList{"EEG", "EEG"}},
          {"EConfigTableContent2", QStringList{"Fz", "Cz"}},
          {"EConfigTableContent3", QStringList{"Yes", "Yes"}},
          {"EConfigTableContent4", QStringList{"0", "1"}},
          {"EConfigTableContent5", QStringList{"none", "none"}},
          {"DocumentSensorNames", QStringList{"Fz", "Cz"}},
          {"DocumentSourceFilePath", "/s/a.qvcfg"}}},
        {"MEGSensorConfiguration",
         {{"MagnetoMeterStatus", false},
          {"MEGSensorPosNormMatSz1", 1},
          {"MEGSensorPosNormMatSz2", 6},
          {"MEGSensorPosNormMatStr", QStringList{"1", "2", "3", "4", "5", "6"}},
          {"SensorNames", QStringList{"M1"}},
          {"COTSz", 3},
          {"COTStr", QStringList{"0", "0", "0.04"}},
          {"SfpMatSz1", 1},
          {"SfpMatSz2", 3},
          {"SfpMatStr", QStringList{"1", "2", "3"}},
          {"SfpNames", QStringList{"nasion"}}}},
        {"Amplitude", {{"MinAmp", -3.5}, {"MaxAmp", 7.25}, {"MaxAmpGP", 12}, {"CenterAmp", true}}},
        {"Timing",
         {{"TriggerPoint", 20},
          {"CursorPoint", 30},
          {"NPoints", 200},
          {"MinBaseline", 5},
          {"MaxBaseline", 15},
          {"MinTime", 2},
          {"MaxTime", 180},
          {"ptsMecString", "msec"},
          {"navigateType", 1},
          {"ActiveNavChannel", 2},
          {"MinTime3d", 10},
          {"MaxTime3d", 150}}},
        {"Batch",
         {{"BatchInitPath", "/data"},
          {"FilterList", QStringList{"*.bdf"}},
          {"Batch", QStringList{"/data/a.bdf", "/data/b.bdf"}},
          {"NRowsInBatchTable", 2},
          {"BatchView", QStringList{"/data/a.bdf", "/data/b.bdf"}},
          {"RecursiveChecked", true}}},
        {"SensorGroups",
         {{"NGroupsInChanGroupTable", 2},
          {"NRowsInChanGroupTable", 3},
          {"ChanGroupTableColumn1", QStringList{"front", "", "1"}},
          {"ChanGroupTableColumn2", QStringList{"back", "", "2"}},
          {"NChannelGroupColors", 2},
          {"ChannelGroupColorVec1", QColor(255, 0, 0)},
          {"ChannelGroupColorVec2", QColor(0, 255, 0)},
          {"GroupNames", QStringList{"front", "back"}},
          {"NChannelGroups", 2},
          {"ChannelGroup1", QStringList{"1"}},
          {"ChannelGroup2", QStringList{"2"}}}},
        {"Intervals",
         {{"NDefIntervals", 1},
          {"DefIntervals1start", 10},
          {"DefIntervals1end", 20},
          {"NRowsInIntervalTable", 1},
          {"IntervalColorVec1", QColor(1, 2, 3)},
          {"IntervalTableContent1", QStringList{"10", "20"}},
          {"FixedLengthStatus", false},
          {"NFixedIntervals", 5},
          {"IntervalTableExpandedStatus", true}}}},
       {{"autoClusterStatus", true},
        {"minPolarAngle", 30},
        {"autoClusterSupInf", "inf. only"},
        {"autoClusterMinNeighbours", 7},
        {"autoClusterByValueMinMaxType", "<=max"},
        {"autoClusterByValueMaxAmp", 15.5}});
  // A few crafted values are checked before the save. If the read had failed to set them, the
  // round trip would compare defaults with defaults and prove nothing.
  ASSERT_EQ(eeg().ui.econfigTable->rowCount(), 2);
  ASSERT_EQ(nav().NPoints, 200);
  ASSERT_EQ(nav().timeUnit, 1);
  const QString saved = path("session.vws");
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, saved));

  // Without this reset the docks would still hold the right values and a read that skipped a group
  // would not be noticed.
  ASSERT_TRUE(window->NewVorna(true));
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, saved));
  // Target by target through the key tables, then the steps' own targets.
  QSettings s(saved, QSettings::IniFormat);
  // The key tables drive the comparison, so a key added to one of them is covered without a change
  // here. For each row, the value the window now holds is compared with the value in the file,
  // converted to the same kind.
  const auto compare = [&](const QString& group, const std::vector<ws::DockKey>& table) {
    s.beginGroup(group);
    // Rows that are written but not read back are passed over, as the window gets no value from
    // them.
    for (const ws::DockKey& row : table)
      if (row.direction & ws::Read) {
        EXPECT_EQ(row.get(*window), ws::readValue(s, QLatin1String(row.key), row.kind, {}))
            << row.key;
      }
    // The group must be closed again before the next call, otherwise "Timing" would be looked up
    // inside "Amplitude".
    s.endGroup();
  };
  compare("Amplitude", ws::amplitudeKeys());
  compare("Timing", ws::timingPointKeys());
  // The empty name stays at the top level, where the clustering keys are stored.
  compare(QString(), ws::clusteringKeys());
  EXPECT_FLOAT_EQ(nav().MaxAmp, 7.25F);
  EXPECT_EQ(nav().TriggerPoint, 20);
  EXPECT_EQ(nav().timeUnit, 1);
  EXPECT_EQ(nav().navigateType, 1);
  EXPECT_EQ(nav().ActiveNavChannel, 2);
  EXPECT_EQ(intervals().MinTime3d, 10);
  EXPECT_EQ(grouper().ui.autoClusterSupInfCombo->currentText(), "inf. only");
  EXPECT_TRUE(eeg().actionDegrees->isChecked());
  EXPECT_EQ(eeg().sensorNames(), (QStringList{"Fz", "Cz"}));
  EXPECT_EQ(window->doc->sensorConfig.SensorRefWeight, (std::vector<double>{0.0, 1.0}));
  // The tolerance allows for the single precision of the editor's positions; 0.06, for example,
  // has no exact float form.
  EXPECT_NEAR((*eeg().sphericalPositions())(1, 1), 0.25, 1e-6);
  EXPECT_NEAR((*eeg().cartesianPositions())(1, 2), 0.06, 1e-6);
  EXPECT_EQ(window->doc->sensorConfig.SourceFilePath.toQString(), "/s/a.qvcfg");
  EXPECT_FALSE(meg().actionMagnetoMeter->isChecked());
  EXPECT_EQ(meg().ui.megSConfigTable->rowCount(), 1);
  EXPECT_EQ(meg().sfpNames, QStringList{"nasion"});
  EXPECT_EQ(meg().cotVec.n_elem, 3U);
  EXPECT_EQ(batch().batchList, (QStringList{"/data/a.bdf", "/data/b.bdf"}));
  EXPECT_EQ(cell(batch().batchTable, 1, 0), "/data/b.bdf");
  EXPECT_TRUE(batch().searchSubfoldersCheck->isChecked());
  EXPECT_EQ(batch().BatchStartPathEdit->text(), "/data");
  EXPECT_EQ(cell(grouper().ui.channelGroupTable, 0, 1), "back");
  EXPECT_EQ(grouper().ui.channelGroupTable->item(1, 1)->background().color(), QColor(0, 255, 0));
  EXPECT_EQ(grouper().groupSensorTexts, (QList<QStringList>{{"1"}, {"2"}}));
  ASSERT_EQ(intervals().DefIntervals.size(), 1U);
  EXPECT_EQ(intervals().DefIntervals[0].end, 20);
  EXPECT_EQ(cell(intervals().intervalTable, 0, 1), "20");
  EXPECT_TRUE(intervals().customLengthRadio->isChecked());
  EXPECT_TRUE(intervals().moreButton->isChecked());

  // Written once more, the file is the same.
  const QString again = path("again.vws");
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, again));
  // A second save of the reread window is compared key by key with the first. This also catches
  // values that have no check of their own above. VornaState is taken out of both maps and so is
  // not compared.
  QMap<QString, QVariant> want = allKeys(saved), got = allKeys(again);
  want.remove("VornaState");
  got.remove("VornaState");
  for (const QString& key : want.keys())
    EXPECT_EQ(got.value(key), want.value(key))
        << key.toStdString() << ": " << shown(got.value(key)) << " for " << shown(want.value(key));
}

// The numbers of the sensor sets and of the signal list come back from the workspace written as
// the window held them: doubles bit for bit, the editor's single-precision positions as their
// floats, sample counts beyond six digits whole; the workspace and the averages read stay as
// they were.
TEST_F(WorkspaceDocks, EveryNumberWrittenReadsBackAsTheWindowHeldIt) {
  // Seventeen significant digits are enough to give back any double exactly, so a difference found
  // later cannot come from the text made here.
  const auto text = [](const std::vector<double>& values) {
    QStringList list;
    for (const double v : values)
      list << QString::number(v, 'g', 17);
    return list;
  };
  // Values that six significant digits would round.
  const std::vector<double> doubles = {1.0 / 3,       0.1 + 0.2,      2.0 / 7,
                                       -0.0912345678, 12345.67890123, 3.14159265358979 / 7};
  // The size goes in front, two rows and three columns, followed by the six values column by
  // column. The second value, 0.1 + 0.2, is thus row 1 of column 0.
  const QStringList documentMatrix = QStringList{"2", "3"} + text(doubles);
  const QStringList floats = {"0.0912345678", "1.2345678", "-2.71828183",
                              "0.1234567",    "3.1415927", "1e-7"};
  const QStringList files = {average("n1.at", 1), average("n2.at", 2)};
  const QString input = workspace(QStringLiteral("numbers.vws"),
                                  layout(QVorna::VIEWAVERAGE, QVorna::DRIMS), dataSets(files, 5),
                                  {{"SensorConfiguration",
                                    {{"EPosSpherStr", floats},
                                     {"EPosCartStr", floats},
                                     {"ENames", QStringList{"Fz", "Cz"}},
                                     {"DocumentSensorNames", QStringList{"Fz", "Cz"}},
                                     {"DocumentSensorEPosSpher", documentMatrix},
                                     {"DocumentSensorPosCart", documentMatrix}}},
                                   {"MEGSensorConfiguration",
                                    {{"MEGSensorPosNormMatSz1", 1},
                                     {"MEGSensorPosNormMatSz2", 6},
                                     {"MEGSensorPosNormMatStr", text(doubles)},
                                     {"SensorNames", QStringList{"M1"}},
                                     {"COTSz", 3},
                                     {"COTStr", text({doubles[0], doubles[1], doubles[2]})}}}});
  // The bytes of the folder are taken once the averages and the input workspace are there and
  // before anything is read, so that any change to them can be found later.
  const vornaTest::FolderBytes inputs = vornaTest::folderBytes(dir.path().toStdString());
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, input));
  ASSERT_EQ(window->doc->dataSets.size(), 2);
  // A reference, so the assignments below change the list inside the document that is saved. The
  // list must have three signals, as three rates and three counts replace its values.
  vornaFileTypes::vornaSignalList& signals = window->doc->dataSets.first()->signalList;
  ASSERT_EQ(signals.SignalNames.size(), 3u);
  // The first two rates have no short decimal form, so a writer that rounds would change them. Of
  // the counts, 1234567 would become 1.23457e+06 with six digits, and 2147483647 is the largest
  // signed 32 bit number.
  signals.SamplingRates = {2048.0 / 3, 1e-3 / 7, 250};
  signals.SampleCounts = {1234567, 2147483647, 5};

  // The matrices are copies, so what was held at the first moment stays fixed while the window
  // goes on to save.
  struct Held {
    arma::mat documentSpherical, documentCartesian, editorSpherical, editorCartesian, meg;
    arma::vec centre;
  };
  // The window is a parameter because the same values are later taken from a second window.
  const auto held = [](QVornaMain& w) {
    const vornaData::vornaSensorConfig& c = w.doc->sensorConfig;
    return Held{c.SensorPosSpher,
                c.SensorPosCart,
                *w.QVEConfigEd->sphericalPositions(),
                *w.QVEConfigEd->cartesianPositions(),
                w.QVMEGSConfigEd->megSensorPosNormMat,
                w.QVMEGSConfigEd->cotVec};
  };
  // The sizes are compared first, so a matrix of another shape is simply not the same. The
  // tolerance of 0 then asks for equal numbers and not for close ones.
  const auto same = [](const auto& got, const auto& want) {
    return got.n_rows == want.n_rows && got.n_cols == want.n_cols &&
           arma::approx_equal(got, want, "absdiff", 0.0);
  };
  const Held first = held(*window);
  // First make sure that the input arrived whole, otherwise the round trip would just keep values
  // that were already rounded. Reshaping fills column by column, which is the order the file uses.
  EXPECT_TRUE(same(first.documentSpherical, arma::mat(arma::reshape(arma::mat(doubles), 2, 3))));
  EXPECT_TRUE(same(first.meg, arma::mat(arma::mat(doubles).t())));
  // The editor shows the document's set once the averages are loaded.
  EXPECT_TRUE(same(first.editorSpherical, first.documentSpherical));

  const QString saved = path("numbers-saved.vws");
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, saved));
  // The saved workspace is new and not part of the earlier picture of the folder, so the list is
  // empty when the input files kept their bytes.
  EXPECT_EQ(vornaTest::changedFiles(inputs), std::vector<std::string>{});

  // The signal list is taken straight from the saved file through the record reader, which expects
  // the DataFiles group to be open. A check through the window would see the list after the
  // averages were loaded again.
  QSettings s(saved, QSettings::IniFormat);
  s.beginGroup(QStringLiteral("DataFiles"));
  const vornaFileTypes::vornaSignalList back = ws::readDataSetRecords(s).signalList;
  EXPECT_EQ(back.SamplingRates, (std::vector<double>{2048.0 / 3, 1e-3 / 7, 250}));
  EXPECT_EQ(back.SampleCounts, (std::vector<double>{1234567, 2147483647, 5}));

  // A second window holds nothing of the first, so a value that the file lacks cannot be hidden by
  // one that was already there.
  auto second = vornaTest::mainWindow(false);
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*second, saved));
  const Held again = held(*second);
  // The document's matrices and the editor's are compared separately, because the file stores them
  // under different keys and either could lose digits alone.
  EXPECT_TRUE(same(again.documentSpherical, first.documentSpherical));
  EXPECT_TRUE(same(again.documentCartesian, first.documentCartesian));
  EXPECT_TRUE(same(again.editorSpherical, first.editorSpherical));
  EXPECT_TRUE(same(again.editorCartesian, first.editorCartesian));
  EXPECT_TRUE(same(again.meg, first.meg));
  EXPECT_TRUE(same(again.centre, first.centre));
}

} // namespace
