// The calculate dialog's four summary lines as golden strings (evoked and database data, the
// processing steps, interval and frequency lists), its data-out page, the toggles that rebuild
// the summaries, and the folder and file prompts of the data-in and data-out choices.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "shell/names.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QSignalBlocker>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>

#include <memory>

namespace {

using QVornaDialogs::QVornaCalculateDialog;
using QVornaMainWindow::QVornaMain;

// Sets a button's state without running any slot.
template <class Button> void calcSummarySet(Button* button, bool on) {
  const QSignalBlocker quiet(button);
  button->setChecked(on);
}

// A question the dialog put to the file responder.
struct CalcSummaryPrompt {
  QString caption, folder, filter;
};

class CalculateDialogSummary : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    d = window->calculateDialog;
    window->setAnalysisType(QVorna::VIEWAVERAGE, false);
    d->calculationType = 0;
    // Nothing switched on: evoked data from opened data sets, every step off.
    calcSummarySet(d->erperfDataGroup, true);
    calcSummarySet(d->DATAIN_openedDataSetsRadio, true);
    for (QGroupBox* group :
         {d->differencesGroup, d->calibrateGroup, d->averagesGroup, d->normalizeGroup,
          d->CALCULATE_LowPassGroup, d->CALCULATE_HighPassGroup, d->CALCULATE_StopbandGroup,
          d->CALCULATE_PassBandGroup, d->SpatFiltGroup, d->gradientGroup, d->sensorgroupGroup,
          d->intervalGroup, d->frequenciesGroup})
      calcSummarySet(group, false);
    for (QCheckBox* box : d->findChildren<QCheckBox*>())
      if (box->objectName().startsWith(QLatin1String("intervalValue")) ||
          box->objectName().startsWith(QLatin1String("frequenciesValue")) ||
          box->objectName().startsWith(QLatin1String("dataBase")))
        calcSummarySet(box, false);
    if (window->navigator)
      calcSummarySet(window->navigator->calcBaselineCheck, false);
    calcSummarySet(d->baselineGroup, false);
  }
  void TearDown() override {
    QVornaUi::setFileResponder({});
    QVornaUi::setSaveFileResponder({});
    d->hide();
    window.reset();
  }
  // The four lines as standard strings, so that a failure prints them.
  std::string parameters() const { return d->calculationLabel->text().toStdString(); }
  std::string signalLine() const { return d->signalsLabel->text().toStdString(); }
  std::string source() const { return d->sourceLabel->text().toStdString(); }
  std::string destination() const { return d->destinationLabel->text().toStdString(); }
  // Answers folder choosers with `answer` and records what they asked.
  void answerFolders(const QString& answer) {
    QVornaUi::setFileResponder(
        [this, answer](const QString& caption, const QString& folder, const QString& filter) {
          prompts.push_back({caption, folder, filter});
          return answer;
        });
  }

  std::unique_ptr<QVornaMain> window;
  QVornaCalculateDialog* d = nullptr;
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  std::vector<CalcSummaryPrompt> prompts;
};

TEST_F(CalculateDialogSummary, OpenedDataSetsWithLowPassGroupsAndDockIntervals) {
  calcSummarySet(d->CALCULATE_LowPassGroup, true);
  calcSummarySet(d->sensorgroupGroup, true);
  calcSummarySet(d->sensorgroupAverageRadio, true);
  calcSummarySet(d->intervalGroup, true);
  calcSummarySet(d->intervalsDockWidgetRadio, true);
  calcSummarySet(d->intervalValueAverageRadio, true);
  calcSummarySet(d->intervalValueMaximumRadio, true);
  calcSummarySet(d->DATAOUT_SelectedValueExportSaveToTextRadio, true);
  d->DATAOUT_SelectedValueExportTextFileEdit->setText(QStringLiteral("/r/values.txt"));
  d->updateSummaryLabels();
  // The file holds one statistic of each interval, the first ticked: the line names that one.
  EXPECT_EQ(parameters(), "parameters:  filtlow groups(avg) dock-widget-intervals(avg)");
  EXPECT_EQ(signalLine(), "signals:  scalp potential / magnetic field");
  EXPECT_EQ(source(), "source:  erp/erf/wavelet data (opened datasets)");
  EXPECT_EQ(destination(), "destination: selected values: save in textfile(/r/values.txt)");

  // Saved through the factorial design instead: at the default location, or at a path.
  calcSummarySet(d->DATAOUT_SelectedValueExportSaveToFactorialDesignRadio, true);
  calcSummarySet(d->DATAOUT_SelectedValueExportSaveToFactorialDesignDefaultLocationRadio, true);
  d->updateSummaryLabels();
  EXPECT_EQ(destination(), "destination: selected values: save to textfile using factorial "
                           "design at default location in study folder");
  calcSummarySet(d->DATAOUT_SelectedValueExportStoreAtRadio, true);
  d->DATAOUT_SelectedValueExportStoreAtEdit->setText(QStringLiteral("/r/design"));
  d->updateSummaryLabels();
  EXPECT_EQ(destination(),
            "destination: selected values: save in textfile using factorial design (/r/design)");
}

// A t-test writes no values file: the line says where its result goes, not the text file the
// data-out page holds for a value export.
TEST_F(CalculateDialogSummary, TTestsNameTheStatisticsLogAsTheirDestination) {
  calcSummarySet(d->sensorgroupGroup, true);
  calcSummarySet(d->intervalGroup, true);
  calcSummarySet(d->DATAOUT_SelectedValueExportSaveToTextRadio, true);
  d->DATAOUT_SelectedValueExportTextFileEdit->setText(QStringLiteral("/r/values.txt"));
  for (const int type : {7, 8}) {
    d->setCalculationType(type);
    d->updateSummaryLabels();
    EXPECT_EQ(destination(), "destination: t-test results in the statistics log") << type;
  }
  d->setCalculationType(0);
  d->updateSummaryLabels();
  EXPECT_EQ(destination(), "destination: selected values: save in textfile(/r/values.txt)");
}

TEST_F(CalculateDialogSummary, EveryStepAddsItsPieceInOrder) {
  // The page's baseline switch (it starts from the navigator's).
  calcSummarySet(d->baselineGroup, true);
  calcSummarySet(d->DATAIN_filesInFolderRadio, true);
  d->DATAIN_filesInFolderEdit->setText(QStringLiteral("/data/in"));
  for (QGroupBox* group :
       {d->differencesGroup, d->calibrateGroup, d->averagesGroup, d->normalizeGroup,
        d->CALCULATE_LowPassGroup, d->CALCULATE_HighPassGroup, d->CALCULATE_StopbandGroup,
        d->CALCULATE_PassBandGroup, d->SpatFiltGroup, d->gradientGroup, d->sensorgroupGroup})
    calcSummarySet(group, true);
  calcSummarySet(d->calcDifferenceUseReferenceRadio, true);
  calcSummarySet(d->calcDifferenceAllFromReferenceRadio, true);
  calcSummarySet(d->calcAveragesByBlock, true);
  calcSummarySet(d->calcAveragesByBlockFilesAtBlockPositionRadio, true);
  calcSummarySet(d->sensorgroupRootMeanSquareRadio, true);
  d->updateSummaryLabels();
  EXPECT_EQ(parameters(), "parameters:  baseline diff(ref-all) calib avg(blockpos) norm filtlow "
                          "filthigh filtstop filtpass filtspat diff groups(rms) allsamplepoints");
  EXPECT_EQ(source(), "source:  erp/erf/wavelet data (files from folder \"/data/in\")");

  struct Case {
    QRadioButton* difference;
    QRadioButton* reference;
    QRadioButton* average;
    QRadioButton* byBlock;
    QRadioButton* groups;
    const char* pieces;
  };
  const Case cases[] = {
      {d->calcDifferencePairwiseRadio, nullptr, d->calcAverageByFactorialDesignRadio, nullptr,
       d->sensorgroupGlobalPowerRadio, " diff(pairs) calib avg(factorial)"},
      {d->calcDifferenceBlockwiseRadio, nullptr, d->calcAverageByConditionRadio, nullptr,
       d->sensorgroupAverageRadio, " diff(blocked) calib avg(con)"},
      {d->calcDifferenceUseReferenceRadio, d->calcDifferenceReferenceFromAllRadio,
       d->calcAveragesByBlock, d->calcAveragesByBlockAllFileInBlockRadio,
       d->sensorgroupAverageRadio, " diff(all-ref) calib avg(block)"},
      {d->calcDifferenceConditionFromConditionRadio, nullptr, d->calcAverageByConditionRadio,
       nullptr, d->sensorgroupAverageRadio, " diff(con-con) calib avg(con)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pieces);
    calcSummarySet(c.difference, true);
    if (c.reference)
      calcSummarySet(c.reference, true);
    calcSummarySet(c.average, true);
    if (c.byBlock)
      calcSummarySet(c.byBlock, true);
    calcSummarySet(c.groups, true);
    d->updateSummaryLabels();
    const QString head = QStringLiteral("parameters:  baseline") + QLatin1String(c.pieces);
    EXPECT_TRUE(d->calculationLabel->text().startsWith(head)) << parameters();
  }
  EXPECT_NE(parameters().find(" groups(avg) allsamplepoints"), std::string::npos) << parameters();
}

TEST_F(CalculateDialogSummary, WholeDataSetsNameTheirOperation) {
  struct Case {
    int type;
    QRadioButton* radio;
    const char* expected;
  };
  d->DATAOUT_SingleDatasetsOperationsFindEdit->setText(QStringLiteral("raw"));
  d->DATAOUT_SingleDatasetsOperationsReplaceWithEdit->setText(QStringLiteral("flt"));
  d->DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderEdit->setText(QStringLiteral("/o"));
  d->DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderEdit->setText(
      QStringLiteral("/res"));
  const Case cases[] = {
      {0, d->DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio,
       "destination: single dataset operations: overwrite files"},
      {0, d->DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio,
       "destination: single dataset operations: save renamed copies(find: raw, replace:flt)"},
      {0, d->DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio,
       "destination: single dataset operations: save to different folder(/o)"},
      {0, d->DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio,
       "destination: single dataset operations: load in workspace"},
      {4, d->DATAOUT_MultipleDatasetsOperationsNameAutoSaveInFirstOpFolderRadio,
       "destination: multiple dataset operations: save in folder of first file"},
      {5, d->DATAOUT_MultipleDatasetsOperationsNameAutoSaveInSTATSSubfolderRadio,
       "destination: multiple dataset operations: save in STATS subfolder of study folder"},
      {4, d->DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio,
       "destination: multiple dataset operations: save in folder >>/res<<"},
      {5, d->DATAOUT_MultipleDatasetsOperationsLoadInWorkspaceDiffAvgRadio,
       "destination: multiple dataset operations: load in workspace"},
      {9, d->DATAOUT_MultipleDatasetsOperationsPromptForFilenameAndFolderRadio,
       "destination: multiple dataset operations: prompt for each file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    d->calculationType = c.type;
    calcSummarySet(c.radio, true);
    d->updateSummaryLabels();
    EXPECT_EQ(destination(), c.expected);
  }
  // The batch as source.
  calcSummarySet(d->DATAIN_datasetsInBatchRadio, true);
  d->updateSummaryLabels();
  EXPECT_EQ(source(), "source:  erp/erf/wavelet data (files in batch)");
}

TEST_F(CalculateDialogSummary, DatabaseModalitiesListTheirChannelAndValues) {
  QVornaData::QVornaDef& def = window->doc->studyDefinition;
  def.CALCULATE_DataInEcgSourceChannel = QStringLiteral("ECG");
  for (bool* flag :
       {&def.CALCULATE_DataInValuesEcgIBI_Status, &def.CALCULATE_DataInValuesEcgHR_Status,
        &def.CALCULATE_DataInValuesEdaSCL_E_Status})
    *flag = false;
  def.CALCULATE_DataInEdaSourceChannel = QStringLiteral("Gsr");
  def.CALCULATE_DataInValuesEdaSCL_R_Status = true;
  def.CALCULATE_DataInValuesEdaTAU2_Status = true;
  calcSummarySet(d->databaseDataGroup, true);
  calcSummarySet(d->filesInDataBaseRadio, true);
  calcSummarySet(d->dataBaseEcgDataCheck, true);
  d->DATAOUT_SelectedValueExportTextFileEdit->setText(QStringLiteral("/r/db.txt"));
  // Evoked-data outputs do not matter.
  calcSummarySet(d->DATAOUT_SelectedValueExportSaveToFactorialDesignRadio, true);
  d->updateSummaryLabels();
  // The channel is named as such: the study's default "ECG" is no name of the part.
  EXPECT_EQ(signalLine(), "signals:  ECG of channel \"ECG\" () ");
  EXPECT_EQ(source(), "source:  database data from all sessions/files registered in database");
  EXPECT_EQ(destination(), "destination: textfile (/r/db.txt)");

  // A later modality leaves the text before it as it was; the other nine add nothing.
  calcSummarySet(d->dataBaseEdaDataCheck, true);
  calcSummarySet(d->dataBasePulseDataCheck, true);
  calcSummarySet(d->dataBaseStartleDataCheck, true);
  calcSummarySet(d->filesInBatchRadio, true);
  d->updateSummaryLabels();
  EXPECT_EQ(signalLine(), "signals:  ECG of channel \"ECG\" ()  EDA of channel \"Gsr\" (SCL_R, "
                          "TAU2)  startle of channel \"" +
                              def.CALCULATE_DataInStartleSourceChannel.toStdString() +
                              "\" (STARTLE_AMPLITUDE, STARTLE_AMPLITUDE_NORM, STARTLE_LATENCY, "
                              "STARTLE_ONSETLATENCY, STARTLE_BASELINEAMPLITUDE, "
                              "STARTLE_CONDITION) ");
  EXPECT_EQ(source(), "source:  database data corresponding raw data files in batch");
  // No baseline and no evoked-data signal text for database data.
  calcSummarySet(window->navigator->calcBaselineCheck, true);
  d->updateSummaryLabels();
  EXPECT_EQ(parameters(), "parameters:  allsamplepoints");
}

TEST_F(CalculateDialogSummary, IntervalListsTagsAndValueNames) {
  calcSummarySet(d->intervalGroup, true);
  struct Case {
    bool database; // database values: every statistic ticked; file data: the first one
    QRadioButton* source;
    const char* tag; // null: no tag in the list
    std::vector<QCheckBox*> values;
    const char* expected;
  };
  const Case cases[] = {
      {false, d->intervalsDockWidgetRadio, "T", {}, "parameters:  dock-widget-intervals()"},
      {true, d->timingFilesRadio, "", {}, "parameters:  timing-file-intervals(tag=default)"},
      {true,
       d->markerTablesRadio,
       "  go  ",
       {d->intervalValueSumRadio, d->intervalValueMedianRadio, d->intervalValueRmssdRadio},
       "parameters:  database-intervals(tag=go, sum, rmssd)"},
      {true,
       d->timingFilesRadio,
       "",
       {d->intervalValueAverageRadio, d->intervalValueSumRadio, d->intervalValueCountRadio,
        d->intervalValueMaximumRadio, d->intervalValueMinimumRadio, d->intervalValueFirstRadio,
        d->intervalValueStdRadio, d->intervalValueRmssdRadio},
       "parameters:  timing-file-intervals(tag=default, avg, sum, count, max, min, first, std, "
       "rmssd)"},
      // File data: the statistic the calculator computes, in its order (the median after the
      // average, the standard deviation before the first value).
      {false,
       d->intervalsDockWidgetRadio,
       "T",
       {d->intervalValueAverageRadio, d->intervalValueSumRadio, d->intervalValueCountRadio,
        d->intervalValueMaximumRadio, d->intervalValueMinimumRadio, d->intervalValueFirstRadio,
        d->intervalValueStdRadio, d->intervalValueRmssdRadio},
       "parameters:  dock-widget-intervals(avg)"},
      {false,
       d->intervalsDockWidgetRadio,
       "T",
       {d->intervalValueSumRadio, d->intervalValueMedianRadio, d->intervalValueRmssdRadio},
       "parameters:  dock-widget-intervals(med)"},
      {false,
       d->intervalsDockWidgetRadio,
       "T",
       {d->intervalValueFirstRadio, d->intervalValueStdRadio},
       "parameters:  dock-widget-intervals(std)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    calcSummarySet(c.database ? d->databaseDataGroup : d->erperfDataGroup, true);
    calcSummarySet(c.source, true);
    {
      const QSignalBlocker quiet(d->markerTagEdit);
      d->markerTagEdit->clear();
      if (*c.tag)
        d->markerTagEdit->addItem(QString::fromLatin1(c.tag));
    }
    for (QCheckBox* box : d->findChildren<QCheckBox*>())
      if (box->objectName().startsWith(QLatin1String("intervalValue")))
        calcSummarySet(box, false);
    for (QCheckBox* box : c.values)
      calcSummarySet(box, true);
    d->updateSummaryLabels();
    EXPECT_EQ(parameters(), c.expected);
  }
}

// Evoked data hold one statistic per interval: where the statistics are ticked, the note says
// which one the export takes and which ticked ones it leaves (the form ticks average, sum and
// count at the start); database values take a row for each. The note follows the ticks as the
// user sets them.
TEST_F(CalculateDialogSummary, TheNoteBesideTheIntervalStatisticsNamesTheOneExported) {
  calcSummarySet(d->intervalGroup, true);
  struct Case {
    bool database;
    std::vector<QCheckBox*> ticked;
    const char* note;
  };
  const Case cases[] = {
      {false,
       {d->intervalValueAverageRadio, d->intervalValueSumRadio, d->intervalValueCountRadio},
       "Evoked data hold one statistic per interval: only the \"average\" is exported, not the "
       "\"sum\", \"count\"."},
      // In the calculator's order, which is not the list's for the first value.
      {false,
       {d->intervalValueFirstRadio, d->intervalValueStdRadio},
       "Evoked data hold one statistic per interval: only the \"std\" is exported, not the "
       "\"first value\"."},
      {false,
       {d->intervalValueCountRadio},
       "Evoked data: the \"count\" of each interval is exported."},
      {false, {}, "Evoked data: no statistic is ticked, the intervals are not reduced."},
      {true,
       {d->intervalValueAverageRadio, d->intervalValueSumRadio},
       "Database values: one row per ticked statistic."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note);
    // The source quietly (evoked data need a loaded data set); the ticks as the user sets them.
    calcSummarySet(c.database ? d->databaseDataGroup : d->erperfDataGroup, true);
    for (QCheckBox* box : d->findChildren<QCheckBox*>())
      if (box->objectName().startsWith(QLatin1String("intervalValue")))
        box->setChecked(false);
    for (QCheckBox* box : c.ticked)
      box->setChecked(true);
    EXPECT_EQ(d->intervalValueNoteLabel->text().toStdString(), c.note);
  }
  // On evoked data the ANOVA and the t-tests take the average in any case.
  calcSummarySet(d->erperfDataGroup, true);
  d->setCalculationType(7);
  EXPECT_EQ(d->intervalValueNoteLabel->text().toStdString(),
            "Evoked data: the ANOVA and the t-test take the interval average, whatever is ticked.");
}

TEST_F(CalculateDialogSummary, FrequenciesOnlyForWaveletResults) {
  calcSummarySet(d->frequenciesGroup, true);
  calcSummarySet(d->frequenciesValueAverageRadio, true);
  calcSummarySet(d->frequenciesValueMedianRadio, true);
  calcSummarySet(d->frequenciesValueStdRadio, true);
  d->updateSummaryLabels();
  EXPECT_EQ(parameters(), "parameters:  allsamplepoints");
  EXPECT_EQ(signalLine(), "signals:  scalp potential / magnetic field");

  window->setAnalysisType(QVorna::VIEWWAVELET, false);
  d->updateSummaryLabels();
  EXPECT_EQ(parameters(), "parameters:  allsamplepoints frequency-ranges(avg, std)");
  EXPECT_EQ(signalLine(), "signals:  wavelet of scalp potential / magnetic field");
  calcSummarySet(d->frequenciesGroup, false);
  d->updateSummaryLabels();
  EXPECT_EQ(parameters(), "parameters:  allsamplepoints allfrequencies");
}

TEST_F(CalculateDialogSummary, TogglesRebuildTheSummaries) {
  // Through the widgets, as the user toggles them (the main window's connections).
  d->calculationLabel->clear();
  d->normalizeGroup->setChecked(true);
  EXPECT_EQ(parameters(), "parameters:  norm allsamplepoints");
  d->intervalGroup->setChecked(true);
  d->intervalsDockWidgetRadio->setChecked(true);
  d->intervalValueCountRadio->setChecked(true);
  EXPECT_EQ(parameters(), "parameters:  norm dock-widget-intervals(count)");
  window->setAnalysisType(QVorna::VIEWWAVELET, false);
  d->frequenciesGroup->setChecked(true);
  d->frequenciesValueFirstRadio->setChecked(true);
  EXPECT_EQ(parameters(), "parameters:  norm dock-widget-intervals(count) frequency-ranges(first)");
  d->databaseDataGroup->setChecked(true);
  d->signalsLabel->clear();
  d->dataBaseTempDataCheck->setChecked(true);
  EXPECT_EQ(signalLine(), "signals: ");
}

// The parameter line names the baseline the run takes: the page's tick, not the navigator's box
// (which switches the view's baseline).
TEST_F(CalculateDialogSummary, ThePagesBaselineTickReachesTheParameterLine) {
  ASSERT_TRUE(window->navigator);
  window->navigator->MinBaseline = 1;
  window->navigator->MaxBaseline = 5;
  for (const bool navigator : {true, false}) {
    window->navigator->calcBaselineCheck->setChecked(navigator);
    d->baselineGroup->setChecked(true);
    EXPECT_EQ(parameters(), "parameters:  baseline allsamplepoints");
    d->baselineGroup->setChecked(false);
    EXPECT_EQ(parameters(), "parameters:  allsamplepoints");
  }
}

TEST_F(CalculateDialogSummary, DataOutPageFollowsSourceGroupsAndType) {
  struct Case {
    int type;
    bool database, groups, intervals;
    int page;
  };
  const Case cases[] = {{0, false, false, false, 1}, {4, false, false, false, 2},
                        {1, false, false, false, 2}, {0, true, false, false, 0},
                        {4, false, true, false, 0},  {5, false, false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << " db " << c.database << " groups "
                                    << c.groups << " intervals " << c.intervals);
    d->calculationType = c.type;
    calcSummarySet(c.database ? d->databaseDataGroup : d->erperfDataGroup, true);
    calcSummarySet(d->sensorgroupGroup, c.groups);
    calcSummarySet(d->intervalGroup, c.intervals);
    d->dataoutStackedWidget->setCurrentIndex(c.page == 2 ? 0 : 2);
    d->calculationLabel->clear();
    d->updateDataOutPage();
    EXPECT_EQ(d->dataoutStackedWidget->currentIndex(), c.page);
    EXPECT_FALSE(d->calculationLabel->text().isEmpty());
  }
}

// The design's choice and the value steps' ticks are chosen apart, neither moves the other:
// "All sensors and timepoints" leaves the ticks (an ANOVA over every point takes neither step,
// its parameter line says every sample, the note beside the choice names the ticks it leaves
// out); "Selected sensors" with a tick off says which one its run needs; a tick switched leaves
// the design as it is and shows the page the destination line describes.
TEST_F(CalculateDialogSummary, TheDesignsChoiceAndTheValueStepsTicksLeaveEachOtherAndSaySo) {
  d->calculationType = 1;
  d->controlsShown = true;
  calcSummarySet(d->sensorgroupGroup, true);
  calcSummarySet(d->intervalGroup, true);
  calcSummarySet(d->intervalsDockWidgetRadio, true);
  calcSummarySet(d->sensorgroupAverageRadio, true);
  QLabel* note = d->designValueStepsNoteLabel;
  d->AllSensorsAndTimePointRadio->click();
  EXPECT_TRUE(d->sensorgroupGroup->isChecked());
  EXPECT_TRUE(d->intervalGroup->isChecked());
  EXPECT_NE(parameters().find("allsamplepoints"), std::string::npos) << parameters();
  EXPECT_EQ(parameters().find("groups("), std::string::npos) << parameters();
  EXPECT_FALSE(note->isHidden());
  EXPECT_TRUE(note->text().contains("without \"calc group values\" and \"calc interval values\""))
      << note->text().toStdString();
  d->intervalGroup->setChecked(false);
  Q_EMIT d->intervalGroup->clicked(false);
  EXPECT_TRUE(d->AllSensorsAndTimePointRadio->isChecked());
  EXPECT_FALSE(note->text().contains("interval")) << note->text().toStdString();
  d->SelectedSensorsAndTimePointsRadio->click();
  EXPECT_TRUE(d->sensorgroupGroup->isChecked());
  EXPECT_FALSE(d->intervalGroup->isChecked());
  EXPECT_NE(parameters().find("groups(avg)"), std::string::npos) << parameters();
  EXPECT_TRUE(note->text().contains("tick \"calc interval values\"")) << note->text().toStdString();
  d->intervalGroup->setChecked(true);
  Q_EMIT d->intervalGroup->clicked(true);
  EXPECT_TRUE(d->SelectedSensorsAndTimePointsRadio->isChecked());
  EXPECT_TRUE(note->isHidden());
  d->sensorgroupGroup->setChecked(false);
  Q_EMIT d->sensorgroupGroup->clicked(false);
  d->intervalGroup->setChecked(false);
  Q_EMIT d->intervalGroup->clicked(false);
  EXPECT_TRUE(d->SelectedSensorsAndTimePointsRadio->isChecked());
  EXPECT_FALSE(note->isHidden());

  // A value export has no design: the steps are its own whatever the design page holds; off,
  // the page shown is the one the destination line describes (whole data sets: the single data
  // set choices, overwrite among them).
  d->calculationType = 0;
  d->controlsShown = false;
  d->AllSensorsAndTimePointRadio->click();
  EXPECT_FALSE(d->sensorgroupGroup->isChecked());
  EXPECT_FALSE(d->intervalGroup->isChecked());
  EXPECT_EQ(d->dataoutStackedWidget->currentIndex(), 1);
  calcSummarySet(d->intervalGroup, true);
  d->OnIntervalsGroup(true);
  EXPECT_TRUE(d->AllSensorsAndTimePointRadio->isChecked());
  EXPECT_EQ(d->dataoutStackedWidget->currentIndex(), 0);
  calcSummarySet(d->intervalGroup, false);
  d->OnIntervalsGroup(false);
  EXPECT_EQ(d->dataoutStackedWidget->currentIndex(), 1);
  EXPECT_EQ(parameters(), "parameters:  allsamplepoints");
  EXPECT_TRUE(destination().rfind("destination: single dataset operations", 0) == 0)
      << destination();
  EXPECT_TRUE(note->isHidden());
}

// Every summary line shows what the next run takes: whichever control changes (a name typed, a
// choice switched), the four lines read at once as they read when built anew.
TEST_F(CalculateDialogSummary, EveryChangeOfAControlShowsInTheSummaryAtOnce) {
  vornaTest::BoxAnswers answers(QMessageBox::Ok);
  answerFolders(QString());
  QVornaUi::setSaveFileResponder(
      [](const QString&, const QString&, const QString&, QString*) { return QString(); });
  const auto lines = [this] {
    return QStringList{d->calculationLabel->text(), d->signalsLabel->text(), d->sourceLabel->text(),
                       d->destinationLabel->text()};
  };
  for (const bool database : {false, true}) {
    calcSummarySet(d->databaseDataGroup, database);
    calcSummarySet(d->erperfDataGroup, !database);
    for (const bool steps : {false, true}) {
      calcSummarySet(d->sensorgroupGroup, steps);
      calcSummarySet(d->intervalGroup, steps);
      for (QWidget* control : d->findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || control == d->databaseDataGroup ||
            control == d->erperfDataGroup)
          continue;
        d->updateSummaryLabels();
        const QStringList before = lines();
        auto* edit = qobject_cast<QLineEdit*>(control);
        auto* button = qobject_cast<QAbstractButton*>(control);
        auto* group = qobject_cast<QGroupBox*>(control);
        if (edit && !edit->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
          edit->setText(edit->text() + QStringLiteral("/typed.txt"));
        else if (button && button->isCheckable())
          button->setChecked(!button->isChecked());
        else if (group && group->isCheckable())
          group->setChecked(!group->isChecked());
        else
          continue;
        const QStringList shown = lines();
        d->updateSummaryLabels();
        if (shown != lines())
          ADD_FAILURE() << control->objectName().toStdString() << (database ? ", database" : "")
                        << (steps ? ", steps" : "") << ": shows\n"
                        << shown.join('\n').toStdString() << "\nbut the run takes\n"
                        << lines().join('\n').toStdString()
                        << "\n(before: " << before.join('\n').toStdString() << ")";
      }
    }
  }
}

TEST_F(CalculateDialogSummary, DataInTypeSetsThePageOrRefusesDatabaseData) {
  struct Case {
    int type;
    bool groups;
    int pageBefore, page;
  };
  const Case cases[] = {{1, true, 1, 2},  {2, false, 1, 0}, {4, false, 1, 2},
                        {8, false, 0, 2}, {0, false, 2, 2}, {3, true, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    d->calculationType = c.type;
    calcSummarySet(d->sensorgroupGroup, c.groups);
    d->dataoutStackedWidget->setCurrentIndex(c.pageBefore);
    d->OnDataInType();
    EXPECT_EQ(d->dataoutStackedWidget->currentIndex(), c.page);
  }

  // Database data: refused for the statistics, averages and differences, without a rebuild.
  // The switch back to evoked data needs a data set with a trace.
  auto* loaded = new vornaData::vornaDataSet();
  auto* trace = new vornaData::vornaDataTrace();
  trace->Data = arma::vec(10, arma::fill::zeros);
  loaded->dataTraces.push_back(trace);
  window->doc->dataSets.append(loaded);
  calcSummarySet(d->intervalsDockWidgetRadio, true);
  for (int type : {1, 2, 4, 5, 7, 8}) {
    SCOPED_TRACE(testing::Message() << "database, type " << type);
    d->calculationType = type;
    calcSummarySet(d->databaseDataGroup, true);
    boxes.texts.clear();
    d->calculationLabel->setText(QStringLiteral("kept"));
    d->OnDataInType();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Selected calculation is not available for "
                                                      "database data!")});
    EXPECT_TRUE(d->erperfDataGroup->isChecked());
    EXPECT_EQ(d->calculationLabel->text(), QStringLiteral("kept"));
  }
  d->calculationType = 0;
  calcSummarySet(d->databaseDataGroup, true);
  calcSummarySet(d->filesInDataBaseRadio, true);
  d->dataoutStackedWidget->setCurrentIndex(1);
  boxes.texts.clear();
  d->OnDataInType();
  EXPECT_TRUE(boxes.texts.isEmpty());
  EXPECT_EQ(d->dataoutStackedWidget->currentIndex(), 0);
  EXPECT_EQ(source(), "source:  database data from all sessions/files registered in database");
}

TEST_F(CalculateDialogSummary, FolderAndFilePromptsTakeOnlyUsableAnswers) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  calcSummarySet(d->DATAIN_filesInFolderRadio, true);

  // A folder that does not exist is ignored; an existing one is taken.
  answerFolders(folder.filePath(QStringLiteral("missing")));
  d->OnDataInType();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].caption, QStringLiteral("Select source folder:"));
  EXPECT_TRUE(prompts[0].folder.isEmpty());
  EXPECT_TRUE(d->DATAIN_filesInFolderEdit->text().isEmpty());
  answerFolders(folder.path());
  d->OnDataInType();
  EXPECT_EQ(d->DATAIN_filesInFolderEdit->text(), folder.path());
  EXPECT_EQ(source(), "source:  erp/erf/wavelet data (files from folder \"" +
                          folder.path().toStdString() + "\")");
  // An existing folder asks nothing.
  prompts.clear();
  d->OnDataInType();
  EXPECT_TRUE(prompts.empty());

  // Result folders: asked only while the edit is empty; a cancelled chooser leaves it empty.
  calcSummarySet(d->DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio, true);
  answerFolders(QString());
  d->OnDataOutTypeMultipleDatasets();
  EXPECT_TRUE(d->DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderEdit->text().isEmpty());
  answerFolders(folder.path());
  d->OnDataOutTypeMultipleDatasets();
  EXPECT_EQ(d->DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderEdit->text(),
            folder.path());
  calcSummarySet(d->DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio, true);
  prompts.clear();
  d->OnDataOutTypeSingleDatasets();
  ASSERT_EQ(prompts.size(), 1u);
  EXPECT_EQ(prompts[0].caption, QStringLiteral("Select result folder:"));
  EXPECT_EQ(d->DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderEdit->text(), folder.path());
  prompts.clear();
  d->OnDataOutTypeMultipleDatasets();
  d->OnDataOutTypeSingleDatasets();
  EXPECT_TRUE(prompts.empty());

  // The result text file, as chosen (it need not exist yet).
  QStringList saveAsked;
  QVornaUi::setSaveFileResponder(
      [&](const QString& caption, const QString& start, const QString& filter, QString*) {
        saveAsked << caption << start << filter;
        return QStringLiteral("/r/new.txt");
      });
  calcSummarySet(d->DATAOUT_SelectedValueExportSaveToTextRadio, true);
  d->DATAOUT_SelectedValueExportTextFileEdit->clear();
  d->OnDataOutTypeSelectedValues();
  // It starts in the folder last chosen.
  EXPECT_EQ(saveAsked, (QStringList{QStringLiteral("Name result file:"), folder.path(),
                                    QStringLiteral("text file (*.txt)\nall files (*.*)")}));
  EXPECT_EQ(d->DATAOUT_SelectedValueExportTextFileEdit->text(), QStringLiteral("/r/new.txt"));
  saveAsked.clear();
  d->OnDataOutTypeSelectedValues();
  EXPECT_TRUE(saveAsked.isEmpty());

  // A path of its own for the design's text file makes its editors usable.
  calcSummarySet(d->DATAOUT_SelectedValueExportSaveToFactorialDesignRadio, true);
  calcSummarySet(d->DATAOUT_SelectedValueExportStoreAtRadio, true);
  d->DATAOUT_SelectedValueExportStoreAtEdit->setEnabled(false);
  d->DATAOUT_SelectedValueExportStoreAtBrowseButton->setEnabled(false);
  d->OnDataOutTypeSelectedValues();
  // Enabled in themselves (their page may still be locked).
  EXPECT_FALSE(d->DATAOUT_SelectedValueExportStoreAtEdit->testAttribute(Qt::WA_ForceDisabled));
  EXPECT_FALSE(
      d->DATAOUT_SelectedValueExportStoreAtBrowseButton->testAttribute(Qt::WA_ForceDisabled));
  EXPECT_TRUE(saveAsked.isEmpty());
}

} // namespace
