// Workspace groups of the calculate dialog: "Calculator" with its four filters and
// "FactorialDesign", read from crafted files, written, and saved and reopened.
#include "workspacefixture.h"

#include "dialogs/calculate/qvornacalculatedialog.h"
#include "widgets/qvornapixmaplabel.h"

#include <QtGui/QAction>
#include <QtGui/QImage>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

namespace {

using namespace vornaTest;

// Every read goes into the one live dialog, so a test can set a control by hand, read a file and
// see whether the reader overwrote it. Later reads in a test start from what earlier ones left
// behind, which the tests on kept choices rely on.
class WorkspaceCalculator : public WorkspaceFile {
protected:
  // Looked up through the window at each call and not held by the fixture; the reference a test
  // keeps is good as long as the window's dialog is.
  QVornaDialogs::QVornaCalculateDialog& calc() const { return *window->calculateDialog; }
  // The file holds just this one group. A group that is absent is not skipped by the reader: its
  // controls go back to their defaults.
  void readCalculator(const Keys& keys) { readGroups({{"Calculator", keys}}); }
  void readDesign(const Keys& keys) { readGroups({{"FactorialDesign", keys}}); }
  // The keys of one whole filter, every field given.
  static Keys filterKeys(const QString& prefix, bool band) {
    // The prefix names the filter, so "CALCULATE_FilterLowPass" gives
    // "CALCULATE_FilterLowPassType" and so on. These eleven keys are common to all four filters;
    // the edge frequencies added below differ.
    Keys k = {{prefix + "Type", "elliptic"},
              {prefix + "Status", true},
              {prefix + "RStop", 40},
              {prefix + "RPass", 0.5},
              {prefix + "AutoOrderStatus", true},
              {prefix + "Order", 6},
              {prefix + "Num", "1 2 1"},
              {prefix + "Den", "1 0.5 0.25"},
              {prefix + "Wn", "0.1"},
              {prefix + "TypeStr", "30hz 6th order lowpass"},
              {prefix + "ShortTypeStr", "fl30"}};
    // A band filter has a lower and an upper edge for both pass and stop, the others a single edge
    // each: 15 keys against 13. The pair type is written out because a braced list cannot stand to
    // the right of <<.
    if (band)
      k << std::pair<QString, QVariant>{prefix + "F1Pass", 45}
        << std::pair<QString, QVariant>{prefix + "F2Pass", 55}
        << std::pair<QString, QVariant>{prefix + "F1Stop", 48}
        << std::pair<QString, QVariant>{prefix + "F2Stop", 52};
    else
      k << std::pair<QString, QVariant>{prefix + "FPass", 0.5}
        << std::pair<QString, QVariant>{prefix + "FStop", 30};
    return k;
  }
};

// --- Calculator --------------------------------------------------------------------------------

TEST_F(WorkspaceCalculator, WithoutTheGroupTheSetUpTakesItsDefaultsAndKeepsItsLists) {
  QVornaDialogs::QVornaCalculateDialog& d = calc();
  d.recentCalculations = {"/c/one.vcalc"};
  // The controls are first moved off their defaults; otherwise a reader that touched nothing would
  // pass as well.
  d.DATAIN_datasetsInBatchRadio->setChecked(true);
  d.calibrateGroup->setChecked(true);
  d.calibrateSlopeEdit->setText("3");
  d.normalizeZeroOneRadio->setChecked(true);
  d.intervalValueMaximumRadio->setChecked(true);
  d.SpatFiltSigmaSpin->setValue(20);
  d.DATAOUT_SelectedValueExportTextFileEdit->setText("/out.txt");
  d.DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio->setChecked(true);
  // No group at all: the recent list survives, while the controls are reset.
  readGroups({});
  EXPECT_EQ(d.recentCalculations, QStringList{"/c/one.vcalc"});
  EXPECT_TRUE(d.DATAIN_openedDataSetsRadio->isChecked());
  for (QGroupBox* g : {d.calibrateGroup, d.normalizeGroup, d.SpatFiltGroup, d.gradientGroup,
                       d.sensorgroupGroup, d.intervalGroup})
    EXPECT_FALSE(g->isChecked()) << g->objectName().toStdString();
  EXPECT_TRUE(d.normalizeZTransformRadio->isChecked());
  EXPECT_TRUE(d.sensorgroupAverageRadio->isChecked());
  EXPECT_TRUE(d.intervalValueAverageRadio->isChecked());
  // Checked on its own because the interval measures do not exclude each other: the average being
  // on would not switch the maximum off.
  EXPECT_FALSE(d.intervalValueMaximumRadio->isChecked());
  EXPECT_EQ(d.calibrateSlopeEdit->text(), "1");
  EXPECT_EQ(d.SpatFiltSigmaSpin->value(), 0.0);
  EXPECT_TRUE(d.DATAOUT_SelectedValueExportSaveToTextRadio->isChecked());
  EXPECT_TRUE(d.DATAOUT_SelectedValueExportOpenFileInEditorCheck->isChecked());
  EXPECT_EQ(d.DATAOUT_SelectedValueExportTextFileEdit->text(), "");
  // Unlike the input choice above, this radio set has no default that is put back, so the button
  // set before the read is still on.
  EXPECT_TRUE(d.DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio->isChecked());
  EXPECT_EQ(d.DATAOUT_SingleDatasetsOperationsSaveToDifferentFormatCombo->currentText(), "DRIMS");
}

// Covers both ends of an ambiguous file: several keys of one set true, and none.
TEST_F(WorkspaceCalculator, WithinARadioSetTheLastTrueKeyWinsAndNoneTrueKeepsTheChoice) {
  QVornaDialogs::QVornaCalculateDialog& d = calc();
  // Checking a radio button unchecks its siblings, so of two true keys the one applied later is
  // left standing.
  readCalculator({{"DataInOpenedDataSets", true}, {"DataInFilesInFolder", true}});
  EXPECT_TRUE(d.DATAIN_filesInFolderRadio->isChecked());
  EXPECT_FALSE(d.DATAIN_openedDataSetsRadio->isChecked());
  // Picks a button other than the one the last read left, so that the next read has a distinct
  // choice to keep.
  d.DATAIN_datasetsInBatchRadio->setChecked(true);
  // Keys present but false are not the same as keys absent: with the whole group absent the opened
  // data sets would be chosen again, here the choice stays.
  readCalculator({{"DataInOpenedDataSets", false},
                  {"DataInDatasetsInBatch", false},
                  {"DataInFilesInFolder", false}});
  EXPECT_TRUE(d.DATAIN_datasetsInBatchRadio->isChecked());
  readCalculator({{"saveToText", true}, {"saveToFactorialDesign", true}});
  EXPECT_TRUE(d.DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->isChecked());
  EXPECT_FALSE(d.DATAOUT_SelectedValueExportSaveToTextRadio->isChecked());
  // The interval measures are independent check boxes.
  readCalculator({{"intervalValueMaximum", true}, {"intervalValueFirst", true}});
  // On without being named in the file: a missing average key counts as true, whereas the missing
  // minimum below counts as false.
  EXPECT_TRUE(d.intervalValueAverageRadio->isChecked());
  EXPECT_TRUE(d.intervalValueMaximumRadio->isChecked());
  EXPECT_TRUE(d.intervalValueFirstRadio->isChecked());
  EXPECT_FALSE(d.intervalValueMinimumRadio->isChecked());
}

// Covers three ways a stored value may not come back literally: text formatting, the limits and
// decimals of a spin box, and a combo box that accepts only its own entries.
TEST_F(WorkspaceCalculator, NumbersAreShownWithSixDigitsAndClampedByTheirSpin) {
  QVornaDialogs::QVornaCalculateDialog& d = calc();
  // Six significant digits, with an exponent once the number is below 0.0001 or needs more than
  // six digits before the point: 1234567 becomes 1.23457e+06, while 2.5 stays plain.
  const std::vector<std::pair<QVariant, QString>> factors = {
      {0.000012345678, "1.23457e-05"},
      {1234567.0, "1.23457e+06"},
      {2.5, "2.5"},
      {"abc", "1"}}; // a garbled factor: the default 1
  // The order matters for the last row: it follows 2.5, so the 1 it expects must come from the
  // default and cannot be the previous text left in place.
  for (const auto& [stored, shownText] : factors) {
    readCalculator({{"MultiplyFactor", stored}});
    EXPECT_EQ(d.calibrateSlopeEdit->text(), shownText) << shown(stored);
  }
  // Above the spin's maximum, so 400 ends at 360; the read neither fails nor drops the value.
  readCalculator({{"SpatFiltSigma", 400}});
  EXPECT_EQ(d.SpatFiltSigmaSpin->value(), 360.0);
  // The spin keeps one decimal, so 12.34 is rounded to 12.3.
  readCalculator({{"SpatFiltSigma", 12.34}});
  EXPECT_DOUBLE_EQ(d.SpatFiltSigmaSpin->value(), 12.3);
  QComboBox* format = d.DATAOUT_SingleDatasetsOperationsSaveToDifferentFormatCombo;
  // Index 1 is the new entry only while the combo box starts with DRIMS alone. A second entry is
  // needed to tell a kept selection from a reset to the first.
  format->addItem("EDF");
  format->setCurrentIndex(1);
  // One text differs from an entry only in case, the other is no entry at all. Both leave the
  // selection alone, so matching is exact and there is no fallback to DRIMS.
  for (const char* text : {"drims", "BDF"}) {
    readCalculator({{"saveToDifferentFormat", text}});
    EXPECT_EQ(format->currentText(), "EDF") << text;
  }
  readCalculator({{"saveToDifferentFormat", "DRIMS"}});
  EXPECT_EQ(format->currentText(), "DRIMS");
}

// An empty stored list counts as no list, so it cannot wipe the user's recent files; a list with
// entries replaces the old one whole and is not merged into it.
TEST_F(WorkspaceCalculator, RecentListsAreReplacedOnlyByAListWithEntries) {
  QVornaDialogs::QVornaCalculateDialog& d = calc();
  d.recentCalculations = {"/a.vcalc", "/b.vcalc", "/c.vcalc"};
  d.recentFactorialDesigns = {"/a.vdsg"};
  // Brings the actions in line with three entries. The check for i < 2 further down then shows
  // that the read refreshed them itself when the list shrank to two.
  d.updateRecentCalculationActions();
  readGroups({{"Calculator", {{"RecentCalculations", QStringList()}}},
              {"FactorialDesign", {{"RecentDesigns", QStringList()}}}});
  EXPECT_EQ(d.recentCalculations, (QStringList{"/a.vcalc", "/b.vcalc", "/c.vcalc"}));
  EXPECT_EQ(d.recentFactorialDesigns, QStringList{"/a.vdsg"});
  readGroups({{"Calculator", {{"RecentCalculations", QStringList{"/x.vcalc", "/y.vcalc"}}}},
              {"FactorialDesign", {{"RecentDesigns", QStringList{"/x.vdsg"}}}}});
  EXPECT_EQ(d.recentCalculations, (QStringList{"/x.vcalc", "/y.vcalc"}));
  EXPECT_EQ(d.recentFactorialDesigns, QStringList{"/x.vdsg"});
  // The actions past a short list's end are hidden.
  for (std::size_t i = 0; i < d.recentCalculationActions.size(); ++i)
    EXPECT_EQ(d.recentCalculationActions[i]->isVisible(), i < 2) << i;
  // The design list went from one entry to another single one, so only the action at index 0 may
  // show.
  for (std::size_t i = 0; i < d.recentFactorialDesignActions.size(); ++i)
    EXPECT_EQ(d.recentFactorialDesignActions[i]->isVisible(), i < 1) << i;
}

// --- The four filters --------------------------------------------------------------------------

TEST_F(WorkspaceCalculator, FilterTextsAreInterpretedAsTheirFieldsSay) {
  QVornaDialogs::QVornaCalculateDialog& d = calc();
  // One row is one file with a single key. The label is fetched through a function because its
  // text must be read after that file, not when the table is built.
  struct Case {
    QString key;
    QVariant stored;
    std::function<QString()> shownText;
    QString expected;
  };
  const QString p = QStringLiteral("CALCULATE_FilterLowPass");
  const auto order = [&] { return d.CALCULATE_LowPassOrder->text(); };
  // The check state becomes "0" or "1" so that it fits the same text comparison as the labels.
  const auto status = [&] { return QString::number(d.CALCULATE_LowPassGroup->isChecked()); };
  // Flags are true only for the exact text "true": "True", "1" and "yes" all count as false. An
  // order must be a whole number within int, so "4.0" and 3000000000 (above 2147483647) both give
  // 0. Coefficient texts are passed on untouched, outer spaces included.
  const std::vector<Case> cases = {
      {p + "Status", "True", status, "0"},
      {p + "Status", "1", status, "0"},
      {p + "Status", "true", status, "1"},
      {p + "Order", "4.0", order, "Order: 0"},
      {p + "Order", "3000000000", order, "Order: 0"},
      {p + "Order", "7", order, "Order: 7"},
      {p + "FPass", 0.5, [&] { return d.CALCULATE_LowPassFPass->text(); }, "FPass: 0.5"},
      {p + "FStop", 30, [&] { return d.CALCULATE_LowPassFStop->text(); }, "FStop: 30"},
      {p + "RStop", 1234567, [&] { return d.CALCULATE_LowPassRStop->text(); },
       "AStop: 1.23457e+06"},
      {p + "RPass", "x", [&] { return d.CALCULATE_LowPassRPass->text(); }, "APass: 0"},
      {p + "AutoOrderStatus", "yes", [&] { return d.CALCULATE_LowPassAutoOrder->text(); },
       "AutoOrder: no"},
      {p + "Type", "butterworth", [&] { return d.CALCULATE_LowPassType->text(); },
       "Type: butterworth"},
      {p + "Num", " 1 2 ", [&] { return d.CALCULATE_LowPassNum->text(); }, " 1 2 "},
  };
  // Rows do not build on each other: one key of a filter is enough to have the whole filter shown
  // anew, with its other fields empty.
  for (const Case& c : cases) {
    readCalculator({{c.key, c.stored}});
    EXPECT_EQ(c.shownText(), c.expected) << c.key.toStdString() << " = " << shown(c.stored);
  }
  const QString stop = QStringLiteral("CALCULATE_FilterStopBand");
  // A band filter's two edges share one label, lower edge first: 45 and 55 read as "45/55".
  readCalculator(
      {{stop + "F1Pass", 45}, {stop + "F2Pass", 55}, {stop + "F1Stop", 48}, {stop + "F2Stop", 52}});
  EXPECT_EQ(d.CALCULATE_StopBandFPass->text(), "FPass: 45/55");
  EXPECT_EQ(d.CALCULATE_StopBandFStop->text(), "FStop: 48/52");
}

// The unit of replacement is the filter, not the single key: any key of a filter rewrites all its
// fields, none leaves all of them.
TEST_F(WorkspaceCalculator, AFilterIsShownWholeAndAFilterWithoutKeysIsLeftAsItIs) {
  QVornaDialogs::QVornaCalculateDialog& d = calc();
  readCalculator(filterKeys("CALCULATE_FilterHighPass", false));
  EXPECT_TRUE(d.CALCULATE_HighPassGroup->isChecked());
  EXPECT_EQ(d.CALCULATE_HighPassType->text(), "Type: elliptic");
  EXPECT_EQ(d.CALCULATE_HighPassAutoOrder->text(), "AutoOrder: yes");
  EXPECT_EQ(d.CALCULATE_HighPassOrder->text(), "Order: 6");
  EXPECT_EQ(d.CALCULATE_HighPassDen->text(), "1 0.5 0.25");
  EXPECT_EQ(d.CALCULATE_HighPassShortTypeStr->text(), "fl30");

  // A later file without any key of the high-pass filter: it stays; the low-pass filter, of
  // which one key is there, is shown from its keys (the others read as empty).
  readCalculator({{"CALCULATE_FilterLowPassFPass", 2}});
  EXPECT_TRUE(d.CALCULATE_HighPassGroup->isChecked());
  EXPECT_EQ(d.CALCULATE_HighPassFStop->text(), "FStop: 30");
  EXPECT_EQ(d.CALCULATE_HighPassNum->text(), "1 2 1");
  EXPECT_EQ(d.CALCULATE_LowPassFPass->text(), "FPass: 2");
  EXPECT_EQ(d.CALCULATE_LowPassType->text(), "Type: ");
  EXPECT_EQ(d.CALCULATE_LowPassAutoOrder->text(), "AutoOrder: no");
}

// The picture, the label's own image path and the path the dialog remembers are three separate
// things; the test tells apart which of them a read changes.
TEST_F(WorkspaceCalculator, AResponseImageIsLoadedAndAMissingOneGivesAnEmptyPicture) {
  QVornaDialogs::QVornaCalculateDialog& d = calc();
  QVornaWidgets::QVornaPixmapLabel* graph = d.CALCULATE_PassBandResponseGraph;
  const QString image = path("response.png");
  // An odd little size, so that the size check below can only be met by this picture.
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::red);
  ASSERT_TRUE(picture.save(image));
  // A marker path: reading a picture file must not replace it, whether the file loads or is
  // missing.
  graph->setImagePath(QStringLiteral("/kept.png"));
  readCalculator({{"CALCULATE_FilterPassBandPixmap", image}});
  EXPECT_EQ(graph->pixmap().size(), QSize(8, 6));
  EXPECT_EQ(graph->imagePath(), "/kept.png");
  EXPECT_EQ(d.passBandPixmapPath, image);
  // The picture loaded before must go, so a failed load clears the label and does not leave the
  // old response on show.
  readCalculator({{"CALCULATE_FilterPassBandPixmap", path("missing.png")}});
  EXPECT_TRUE(graph->pixmap().isNull());
  EXPECT_EQ(graph->imagePath(), "/kept.png");
  readCalculator({{"CALCULATE_FilterPassBandPixmap", ""}});
  EXPECT_EQ(graph->imagePath(), "");
}

// --- Factorial design --------------------------------------------------------------------------

TEST_F(WorkspaceCalculator, WithoutTheDesignGroupTheControlsTakeTheirDefaults) {
  QVornaDialogs::QVornaCalculateDialog& d = calc();
  d.recentFactorialDesigns = {"/d.vdsg"};
  d.rserveBackendRadio->setChecked(true);
  d.FirstCustomWithinCheck->setChecked(true);
  d.FirstCustomWithinNameEdit->setText("side");
  d.NPermSpin->setValue(500);
  d.permuteOnlyConditionsCheck->setChecked(true);
  d.roiRightRadio->setChecked(true);
  d.clusterFileEdit->setText("/e.txt");
  readGroups({});
  EXPECT_EQ(d.recentFactorialDesigns, QStringList{"/d.vdsg"});
  EXPECT_TRUE(d.vornaBackendRadio->isChecked());
  EXPECT_EQ(d.NSubjectsSpin->value(), 0);
  EXPECT_EQ(d.SensorGroupsNCellsSpin->value(), 1);
  EXPECT_EQ(d.IntevalsNCellsSpin->value(), 1);
  // Factors start with two cells, unlike the sensor group and interval counts above, which start
  // at 1.
  for (const auto& f : d.withinFactorControls()) {
    EXPECT_FALSE(f.check->isChecked());
    EXPECT_EQ(f.name->text(), "");
    EXPECT_EQ(f.cells->value(), 2);
    EXPECT_EQ(f.labels->text(), "");
  }
  for (const auto& f : d.betweenFactorControls()) {
    EXPECT_FALSE(f.check->isChecked());
    EXPECT_EQ(f.groups->value(), 2);
    EXPECT_EQ(f.groupVector->text(), "");
  }
  EXPECT_FALSE(d.calcPermutationTestCheck->isChecked());
  EXPECT_EQ(d.NPermSpin->value(), 1000);
  EXPECT_EQ(d.PermStartIndexSpin->value(), 1);
  EXPECT_TRUE(d.permuteSubjectsAndConditionsCheck->isChecked());
  EXPECT_EQ(d.minLagSpin->value(), 5);
  EXPECT_EQ(d.minNeighboursSpin->value(), 5);
  EXPECT_FALSE(d.ROIGroup->isChecked());
  EXPECT_FALSE(d.IOIGroup->isChecked());
  EXPECT_EQ(d.roiMaxPolarAngleSpin->value(), 180.0);
  EXPECT_EQ(d.ioiStartSpin->value(), 0.0);
  EXPECT_EQ(d.ioiEndSpin->value(), 100.0);
  // Compared exactly, so the spins must hold these values without rounding; 0.068 needs at least
  // three decimals, as two would make it 0.07.
  EXPECT_EQ(d.alpha1Spin->value(), 0.05);
  EXPECT_EQ(d.alpha2Spin->value(), 0.05);
  EXPECT_EQ(d.maxDistNeighboursSpin->value(), 0.068);
  EXPECT_EQ(d.clusterFileEdit->text(), "");
  EXPECT_TRUE(d.roiRightRadio->isChecked()); // the pair keeps its choice
}

// The expected values show how doubtful input is settled: unknown backend names fall back, the
// later of two true keys wins, and numbers are pulled into range.
TEST_F(WorkspaceCalculator, BackendLabelsPairsAndClampedSpins) {
  QVornaDialogs::QVornaCalculateDialog& d = calc();
  // The expected backend changes at each step, so no row can pass on the state left by the one
  // before. A name in the wrong case or unknown selects the built-in backend and does not keep the
  // current one.
  for (const auto& [text, rserve] : std::vector<std::pair<QString, bool>>{{"RviaRserve", true},
                                                                          {"rviarserve", false},
                                                                          {"RviaRserve", true},
                                                                          {"embeddedR", false}}) {
    readDesign({{"StatisticsBackend", text}});
    EXPECT_EQ(d.rserveBackendRadio->isChecked(), rserve) << text.toStdString();
    EXPECT_EQ(d.vornaBackendRadio->isChecked(), !rserve) << text.toStdString();
  }
  // Labels are stored as a list but edited as one line, joined by spaces. The numbers test both
  // limits: 5 permutations are raised to 10, an end time of 7000 is lowered to 6000, and 47 passes
  // unchanged.
  readDesign({{"FirstCustomWithinCellLabels", QStringList{"a1", "a2", "a3"}},
              {"roiSubselectLeft", true},
              {"roiSubselectRight", true},
              {"NPermutations", 5},
              {"ioiEndTime", 7000},
              {"roiMaxPolarAngle", 47}});
  EXPECT_EQ(d.FirstCustomWithinLabelsEdit->text(), "a1 a2 a3");
  EXPECT_TRUE(d.roiRightRadio->isChecked());
  EXPECT_FALSE(d.roiLeftRadio->isChecked());
  EXPECT_EQ(d.NPermSpin->value(), 10);
  EXPECT_EQ(d.ioiEndSpin->value(), 6000.0);
  EXPECT_EQ(d.roiMaxPolarAngleSpin->value(), 47.0);
}

// --- The writer --------------------------------------------------------------------------------

TEST_F(WorkspaceCalculator, WriterKeysOfTheCalculateDialog) {
  QVornaDialogs::QVornaCalculateDialog& d = calc();
  struct Words {
    QLineEdit* edit;
    QString text;
    const char* key;
    QStringList expected;
  };
  // Group vectors are numbers and end at the first word that is not one: "1 x 2" keeps "1" and
  // loses the 2 as well. Labels are plain words, and runs of spaces yield no empty entries.
  const std::vector<Words> words = {
      {d.FirstBetweenGroupVecEdit, "1 1 2 2", "FirstBetweenGroupVector", {"1", "1", "2", "2"}},
      {d.SecondBetweenGroupVecEdit, "", "SecondBetweenGroupVector", {}},
      {d.ThirdBetweenGroupVecEdit, "1 x 2", "ThirdBetweenGroupVector", {"1"}},
      {d.SensorGroupsLabelsEdit, "  front  back  ", "SensorGroupLabels", {"front", "back"}},
      {d.IntevalsLabelsEdit, "", "IntervalLabels", {}}};
  for (const Words& w : words)
    w.edit->setText(w.text);
  // The fraction is cut off on writing: 47.8 is stored as 47, where rounding would give 48.
  d.roiMaxPolarAngleSpin->setValue(47.8);
  // Not a number, so 0 is written. The default of 1 belongs to the reader and does not apply here.
  d.calibrateSlopeEdit->setText("steep");
  d.rserveBackendRadio->setChecked(false);
  d.vornaBackendRadio->setChecked(true);
  const QString file = path("calc.vws");
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
  // Opened after the writer is done, so the values come from the finished file.
  QSettings s(file, QSettings::IniFormat);
  // A list of one entry is stored like a plain string; toStringList() turns it back into a list,
  // so {"1"} compares equal.
  for (const Words& w : words)
    EXPECT_EQ(s.value(QStringLiteral("FactorialDesign/") + w.key).toStringList(), w.expected)
        << w.key;
  EXPECT_EQ(s.value("FactorialDesign/roiMaxPolarAngle").toString(), "47");
  EXPECT_EQ(s.value("FactorialDesign/StatisticsBackend").toString(), "VORNA");
  EXPECT_EQ(s.value("Calculator/MultiplyFactor").toDouble(), 0.0);
  s.beginGroup("Calculator");
  // This counter hides the fixture's filterKeys() for the rest of the test.
  int filterKeys = 0;
  for (const QString& key : s.childKeys())
    filterKeys += key.startsWith("CALCULATE_Filter");
  // Two filters with 13 keys and two with 15 make 56; one Pixmap key for each filter brings the
  // sum to 60. A key added to the writer for any filter changes this number.
  EXPECT_EQ(filterKeys, 60);
  // These switches lack the counted prefix, so they are looked up by name, and only for being
  // there. Note the small b in "CalcStopband".
  for (const char* key : {"CalcLowPass", "CalcHighPass", "CalcStopband"})
    EXPECT_TRUE(s.contains(QLatin1String(key))) << key;
}

// --- A session saved and reopened --------------------------------------------------------------

TEST_F(WorkspaceCalculator, TheCalculateDialogComesBackAsSaved) {
  // Mostly values other than the defaults, so that a lost key shows. The average is given as false
  // because leaving it out would switch it on. Each radio set has just one true key, as two would
  // not both come back.
  Keys calculator = {{"DataInDatasetsInBatch", true},
                     {"DataInSourceFolder", "/src"},
                     {"CalcMult", true},
                     {"MultiplyFactor", 2.5},
                     {"CalcNorm", true},
                     {"normalizeMinus1Plus1", true},
                     {"CalcSpatFilt", true},
                     {"SpatFiltSigma", 12.5},
                     {"CalcGradient", true},
                     {"CalcGroups", true},
                     {"sensorgroupRootMeanSquare", true},
                     {"CalcIntervals", true},
                     {"intervalValueAverage", false},
                     {"intervalValueMinimum", true},
                     {"saveToFactorialDesign", true},
                     {"openInEditor", false},
                     {"textFile", "/t.txt"},
                     {"saveToDifferentFolderFormat", true},
                     {"saveRenamedFind", "a"},
                     {"saveRenamedReplaceWith", "b"},
                     {"saveToDifferentFolder", "/f"}};
  // One filter with single edges and one with a band, so both shapes of key set make the round
  // trip.
  calculator.append(filterKeys("CALCULATE_FilterLowPass", false));
  calculator.append(filterKeys("CALCULATE_FilterStopBand", true));
  // The numbers lie within the limits of their spins (2000 permutations, an end time of 400): a
  // clamped value would be saved changed and fail the last comparison.
  const Keys design = {{"NSubjects", 12},
                       {"AllSensorsAndTimePointsStatus", true},
                       {"StatisticsBackend", "RviaRserve"},
                       {"NSensorGroups", 3},
                       {"SensorGroupLabels", QStringList{"f", "c", "p"}},
                       {"NANOVAIntervals", 2},
                       {"IntervalLabels", QStringList{"early", "late"}},
                       {"SecondCustomWithinStatus", true},
                       {"SecondCustomWithinName", "side"},
                       {"SecondCustomWithinNCells", 2},
                       {"SecondCustomWithinCellLabels", QStringList{"l", "r"}},
                       {"FirstBetweenStatus", true},
                       {"FirstBetweenName", "group"},
                       {"FirstBetweenNCells", 2},
                       {"FirstBetweenGroupNames", QStringList{"pat", "con"}},
                       {"FirstBetweenGroupVector", QStringList{"1", "2", "1"}},
                       {"CalculatePermutationsStatus", true},
                       {"NPermutations", 2000},
                       {"PermutationStartIndex", 3},
                       {"SavePermutationPFile", true},
                       {"PermuteSubjectsAndConditionsStatus", false},
                       {"PermuteOnlyConditionsStatus", true},
                       {"ClusterMinTemporalLag", 7},
                       {"roiStatus", true},
                       {"roiSubselectFrontBack", true},
                       {"roiSubselectBack", true},
                       {"roiMaxPolarAngleStatus", true},
                       {"roiMaxPolarAngle", 90},
                       {"ioiStatus", true},
                       {"dockingIntervalsIOIStatus", true},
                       {"ioiStartTime", 50.5},
                       {"ioiEndTime", 400},
                       {"alpha1", 0.01},
                       {"maxDistNeighbours", 0.05},
                       {"clusterEffectFile", "/e.txt"},
                       {"positiveStatsStatus", true}};
  // Both groups go into one file, since a second read with only the other group would reset the
  // first to its defaults.
  readGroups({{"Calculator", calculator}, {"FactorialDesign", design}});
  // Stops early if the crafted file did not reach the dialog; the rest would then compare nothing
  // of interest.
  ASSERT_TRUE(calc().CALCULATE_StopbandGroup->isChecked());
  const QString saved = path("session.vws");
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, saved));

  // Stands between saving and reading so that the values found afterwards come from the file and
  // are not simply those still in the dialog.
  ASSERT_TRUE(window->NewVorna(true));
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, saved));
  QSettings s(saved, QSettings::IniFormat);
  // The calculator's keys come in two tables, one for the filters, but both live in the same group
  // of the file.
  const std::vector<std::pair<QString, const std::vector<ws::DockKey>*>> groups = {
      {"Calculator", &ws::calculatorKeys()},
      {"Calculator", &ws::calculatorFilterKeys()},
      {"FactorialDesign", &ws::factorialDesignKeys()}};
  for (const auto& [group, table] : groups) {
    s.beginGroup(group);
    // Rows without the Read bit are not restored from a file, so the dialog need not match them.
    for (const ws::DockKey& row : *table)
      if (row.direction & ws::Read) {
        // An ini file gives plain values back as text. Both sides are therefore brought to the
        // row's kind and then to text, or a number in a control would never equal its stored form.
        EXPECT_EQ(shown(ws::convert(row.kind, row.get(*window))),
                  shown(ws::readValue(s, QLatin1String(row.key), row.kind, {})))
            << row.key;
      }
    // Without this the next beginGroup() would nest, looking for "Calculator/Calculator/..." and
    // finding no keys.
    s.endGroup();
  }
  // The values the crafted file gave are the ones saved.
  for (const auto& [key, value] : calculator)
    EXPECT_EQ(shown(s.value("Calculator/" + key)), shown(value)) << key.toStdString();
  // The table check only shows that dialog and saved file agree, which they would also do if both
  // had fallen back to defaults. Comparing with the crafted values rules that out.
  for (const auto& [key, value] : design)
    EXPECT_EQ(shown(s.value("FactorialDesign/" + key)), shown(value)) << key.toStdString();
}

} // namespace
