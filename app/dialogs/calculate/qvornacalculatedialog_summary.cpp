// The calculate dialog's four summary lines, its data-out page and the option toggles that
// refresh them.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "shell/userdialogs.h"

#include <QtCore/QFileInfo>
#include <QtWidgets/QCheckBox>

namespace QVornaDialogs {

namespace {

// Data-out pages by index.
constexpr int kSelectedValuesPage = 0;
constexpr int kSingleDataSetsPage = 1;
constexpr int kResultDataSetsPage = 2;

struct DatabaseValue {
  const char* name;
  bool QVornaData::QVornaDef::*flag;
};

using Def = QVornaData::QVornaDef;

constexpr DatabaseValue kEcgValues[] = {
    {"ECG_IBI", &Def::CALCULATE_DataInValuesEcgIBI_Status},
    {"ECG_HR", &Def::CALCULATE_DataInValuesEcgHR_Status},
    {"ECG_TWA", &Def::CALCULATE_DataInValuesEcgTWA_Status},
    {"ECG_PQ", &Def::CALCULATE_DataInValuesEcgPQ_Status},
    {"ECG_QT", &Def::CALCULATE_DataInValuesEcgQT_Status},
    {"ECG_QTC_BAZETT", &Def::CALCULATE_DataInValuesEcgQTC_BAZETT_Status},
    {"ECG_RWA", &Def::CALCULATE_DataInValuesEcgRWA_Status},
    {"ECG_PONSETTIME", &Def::CALCULATE_DataInValuesEcgPONSETTIME_Status},
    {"ECG_QONSETTIME", &Def::CALCULATE_DataInValuesEcgQONSETTIME_Status},
    {"ECG_RMAXTIME", &Def::CALCULATE_DataInValuesEcgRMAXTIME_Status},
    {"ECG_SMINTIME", &Def::CALCULATE_DataInValuesEcgSMINTIME_Status},
    {"ECG_TMAXTIME", &Def::CALCULATE_DataInValuesEcgTMAXTIME_Status},
    {"ECG_TOFFTIME", &Def::CALCULATE_DataInValuesEcgTOFFTIME_Status},
    {"ECG_BASELEVEL", &Def::CALCULATE_DataInValuesEcgBASELEVEL_Status},
};
constexpr DatabaseValue kEdaValues[] = {
    {"SCL_R", &Def::CALCULATE_DataInValuesEdaSCL_R_Status},
    {"SCL_E", &Def::CALCULATE_DataInValuesEdaSCL_E_Status},
    {"SCL_EF", &Def::CALCULATE_DataInValuesEdaSCL_EF_Status},
    {"TON", &Def::CALCULATE_DataInValuesEdaTON_Status},
    {"PHAS", &Def::CALCULATE_DataInValuesEdaPHAS_Status},
    {"TAU1", &Def::CALCULATE_DataInValuesEdaTAU1_Status},
    {"TAU2", &Def::CALCULATE_DataInValuesEdaTAU2_Status},
    {"DISTO", &Def::CALCULATE_DataInValuesEdaDISTO_Status},
    {"FITTYPE", &Def::CALCULATE_DataInValuesEdaFITTYPE_Status},
};
constexpr DatabaseValue kStartleValues[] = {
    {"STARTLE_AMPLITUDE", &Def::CALCULATE_DataInValuesStartleAMPLITUDE_Status},
    {"STARTLE_AMPLITUDE_NORM", &Def::CALCULATE_DataInValuesStartleAMPLITUDE_NORM_Status},
    {"STARTLE_LATENCY", &Def::CALCULATE_DataInValuesStartleLATENCY_Status},
    {"STARTLE_ONSETLATENCY", &Def::CALCULATE_DataInValuesStartleONSETLATENCY_Status},
    {"STARTLE_BASELINEAMPLITUDE", &Def::CALCULATE_DataInValuesStartleBASELINEAMPLITUDE_Status},
    {"STARTLE_CONDITION", &Def::CALCULATE_DataInValuesStartleCONDITION_Status},
};

// A list of "name, " pieces loses its last separator.
QString summaryClosedList(QString list) {
  if (list.endsWith(QLatin1String(", ")))
    list.chop(2);
  return list;
}

// The value names of the checked boxes, in the order avg, sum, count, max, min, first, std,
// rmssd (the median box has no name of its own).
QString summaryValueNames(const QCheckBox* avg, const QCheckBox* sum, const QCheckBox* count,
                          const QCheckBox* max, const QCheckBox* min, const QCheckBox* first,
                          const QCheckBox* std, const QCheckBox* rmssd) {
  const std::pair<const QCheckBox*, const char*> boxes[] = {
      {avg, "avg, "}, {sum, "sum, "},     {count, "count, "}, {max, "max, "},
      {min, "min, "}, {first, "first, "}, {std, "std, "},     {rmssd, "rmssd, "}};
  QString names;
  for (const auto& [box, name] : boxes)
    if (box->isChecked())
      names += QLatin1String(name);
  return names;
}

} // namespace

void QVornaCalculateDialog::updateIntervalValueNote() {
  if (databaseDataGroup->isChecked()) {
    intervalValueNoteLabel->setText(tr("Database values: one row per ticked statistic."));
    return;
  }
  if (calculationType == 1 || calculationType == 7 || calculationType == 8) {
    intervalValueNoteLabel->setText(
        tr("Evoked data: the ANOVA and the t-test take the interval average, whatever is ticked."));
    return;
  }
  // The boxes in the calculator's order of precedence.
  const QCheckBox* const boxes[] = {
      intervalValueAverageRadio, intervalValueMedianRadio,  intervalValueSumRadio,
      intervalValueCountRadio,   intervalValueMaximumRadio, intervalValueMinimumRadio,
      intervalValueStdRadio,     intervalValueRmssdRadio,   intervalValueFirstRadio};
  QString taken;
  QStringList left;
  for (const QCheckBox* box : boxes) {
    if (!box->isChecked())
      continue;
    const QString name = QLatin1Char('"') + QVornaUi::entryWords(box->text()) + QLatin1Char('"');
    if (taken.isEmpty())
      taken = name;
    else
      left << name;
  }
  if (taken.isEmpty())
    intervalValueNoteLabel->setText(
        tr("Evoked data: no statistic is ticked, the intervals are not reduced."));
  else if (left.isEmpty())
    intervalValueNoteLabel->setText(
        tr("Evoked data: the %1 of each interval is exported.").arg(taken));
  else
    intervalValueNoteLabel->setText(
        tr("Evoked data hold one statistic per interval: only the %1 is exported, not the %2.")
            .arg(taken, left.join(tr(", "))));
}

void QVornaCalculateDialog::updateSummaryLabels() {
  QString parameters = tr("parameters: ");
  QString signalText = tr("signals: ");
  QString source = tr("source: ");
  QString destination = tr("destination: ");
  // What the next run takes: one over every sensor and time point neither value step.
  const bool everyPoint = runOverEveryPoint();
  const bool groups = !everyPoint && sensorgroupGroup->isChecked();
  const bool intervals = !everyPoint && intervalGroup->isChecked();
  updateDesignValueStepsNote();
  const bool wavelet =
      links.mainWindow && links.mainWindow->currentAnalysisType() == QVorna::VIEWWAVELET;

  if (!databaseDataGroup->isChecked()) {
    // The page's switch, which starts from the navigator's: unticked, the job has no baseline.
    if (baselineGroup->isChecked())
      parameters += tr(" baseline");
    signalText += wavelet ? tr(" wavelet of scalp potential / magnetic field")
                          : tr(" scalp potential / magnetic field");
    source += tr(" erp/erf/wavelet data");
    if (DATAIN_openedDataSetsRadio->isChecked())
      source += tr(" (opened datasets)");
    else if (DATAIN_datasetsInBatchRadio->isChecked())
      source += tr(" (files in batch)");
    else if (DATAIN_filesInFolderRadio->isChecked())
      source += tr(" (files from folder ") + QLatin1Char('"') + DATAIN_filesInFolderEdit->text() +
                QLatin1Char('"') + QLatin1Char(')');

    if (!groups && !intervals) {
      // Whole data sets are processed.
      if (calculationType == 0) {
        if (DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio->isChecked())
          destination += tr("single dataset operations: overwrite files");
        if (DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio->isChecked())
          destination += tr("single dataset operations: save renamed copies(find: ") +
                         DATAOUT_SingleDatasetsOperationsFindEdit->text() + tr(", replace:") +
                         DATAOUT_SingleDatasetsOperationsReplaceWithEdit->text() + QLatin1Char(')');
        else if (DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio->isChecked())
          destination += tr("single dataset operations: save to different folder(") +
                         DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderEdit->text() +
                         QLatin1Char(')');
        else if (DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio->isChecked())
          destination += tr("single dataset operations: load in workspace");
      } else if (DATAOUT_MultipleDatasetsOperationsNameAutoSaveInFirstOpFolderRadio->isChecked()) {
        destination += tr("multiple dataset operations: save in folder of first file");
      } else if (DATAOUT_MultipleDatasetsOperationsNameAutoSaveInSTATSSubfolderRadio->isChecked()) {
        destination += tr("multiple dataset operations: save in STATS subfolder of study folder");
      } else if (DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio->isChecked()) {
        destination += tr("multiple dataset operations: save in folder >>") +
                       DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderEdit->text() +
                       QLatin1String("<<");
      } else if (DATAOUT_MultipleDatasetsOperationsLoadInWorkspaceDiffAvgRadio->isChecked()) {
        destination += tr("multiple dataset operations: load in workspace");
      } else if (DATAOUT_MultipleDatasetsOperationsPromptForFilenameAndFolderRadio->isChecked()) {
        destination += tr("multiple dataset operations: prompt for each file");
      }
    } else if (DATAOUT_SelectedValueExportSaveToTextRadio->isChecked()) {
      destination += tr("selected values: save in textfile(") +
                     DATAOUT_SelectedValueExportTextFileEdit->text() + QLatin1Char(')');
    } else if (DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->isChecked()) {
      if (DATAOUT_SelectedValueExportSaveToFactorialDesignDefaultLocationRadio->isChecked())
        destination += tr("selected values: save to textfile using factorial design at default "
                          "location in study folder");
      else
        destination += tr("selected values: save in textfile using factorial design (") +
                       DATAOUT_SelectedValueExportStoreAtEdit->text() + QLatin1Char(')');
    }
  } else {
    source += tr(" database data");
    source += filesInBatchRadio->isChecked()
                  ? tr(" corresponding raw data files in batch")
                  : tr(" from all sessions/files registered in database");
    if (links.doc) {
      const Def& def = links.doc->studyDefinition;
      // Each part with the source channel whose rows it reads: a channel the database does not
      // hold (the study's default "ECG") is seen before the run finds nothing.
      const auto addModality = [&](const QCheckBox* box, const char* part, const QString& channel,
                                   const auto& values) {
        if (!box->isChecked())
          return;
        QString names;
        for (const DatabaseValue& value : values)
          if (def.*value.flag)
            names += QString::fromLatin1(value.name) + QStringLiteral(", ");
        signalText += QLatin1Char(' ') +
                      tr("%1 of channel \"%2\"").arg(QString::fromLatin1(part), channel) +
                      QStringLiteral(" (") + summaryClosedList(names) + QLatin1String(") ");
      };
      addModality(dataBaseEcgDataCheck, "ECG", def.CALCULATE_DataInEcgSourceChannel, kEcgValues);
      addModality(dataBaseEdaDataCheck, "EDA", def.CALCULATE_DataInEdaSourceChannel, kEdaValues);
      addModality(dataBaseStartleDataCheck, "startle", def.CALCULATE_DataInStartleSourceChannel,
                  kStartleValues);
    }
    destination +=
        tr("textfile (") + DATAOUT_SelectedValueExportTextFileEdit->text() + QLatin1Char(')');
  }
  // A t-test keeps its values for the statistics thread and writes no values file: its result
  // goes to the statistics log, whatever the data-out page last held.
  if (calculationType == 7 || calculationType == 8)
    destination = tr("destination: ") + tr("t-test results in the statistics log");

  if (differencesGroup->isChecked()) {
    if (calcDifferencePairwiseRadio->isChecked())
      parameters += QLatin1String(" diff(pairs)");
    else if (calcDifferenceBlockwiseRadio->isChecked())
      parameters += QLatin1String(" diff(blocked)");
    else if (calcDifferenceUseReferenceRadio->isChecked()) {
      if (calcDifferenceReferenceFromAllRadio->isChecked())
        parameters += QLatin1String(" diff(all-ref)");
      else if (calcDifferenceAllFromReferenceRadio->isChecked())
        parameters += QLatin1String(" diff(ref-all)");
    } else if (calcDifferenceConditionFromConditionRadio->isChecked())
      parameters += QLatin1String(" diff(con-con)");
  }
  if (calibrateGroup->isChecked())
    parameters += tr(" calib");
  if (averagesGroup->isChecked()) {
    if (calcAveragesByBlock->isChecked()) {
      if (calcAveragesByBlockAllFileInBlockRadio->isChecked())
        parameters += QLatin1String(" avg(block)");
      else if (calcAveragesByBlockFilesAtBlockPositionRadio->isChecked())
        parameters += QLatin1String(" avg(blockpos)");
    } else if (calcAverageByFactorialDesignRadio->isChecked())
      parameters += QLatin1String(" avg(factorial)");
    else if (calcAverageByConditionRadio->isChecked())
      parameters += QLatin1String(" avg(con)");
  }
  const std::pair<const QGroupBox*, QString> steps[] = {{normalizeGroup, tr(" norm")},
                                                        {CALCULATE_LowPassGroup, tr(" filtlow")},
                                                        {CALCULATE_HighPassGroup, tr(" filthigh")},
                                                        {CALCULATE_StopbandGroup, tr(" filtstop")},
                                                        {CALCULATE_PassBandGroup, tr(" filtpass")},
                                                        {SpatFiltGroup, tr(" filtspat")},
                                                        {gradientGroup, tr(" diff")}};
  for (const auto& [group, piece] : steps)
    if (group->isChecked())
      parameters += piece;
  if (groups) {
    if (sensorgroupAverageRadio->isChecked())
      parameters += QLatin1String(" groups(avg)");
    else if (sensorgroupGlobalPowerRadio->isChecked())
      parameters += QLatin1String(" groups(gp)");
    else if (sensorgroupRootMeanSquareRadio->isChecked())
      parameters += QLatin1String(" groups(rms)");
  }
  if (!intervals) {
    parameters += tr(" allsamplepoints");
  } else {
    if (intervalsDockWidgetRadio->isChecked())
      parameters += tr(" dock-widget-intervals(");
    else if (timingFilesRadio->isChecked())
      parameters += tr(" timing-file-intervals(");
    else if (markerTablesRadio->isChecked())
      parameters += tr(" database-intervals(");
    QString list;
    if (!intervalsDockWidgetRadio->isChecked()) {
      const QString tag = markerTagEdit->currentText();
      list += tag.isEmpty() ? QStringLiteral("tag=default, ")
                            : QStringLiteral("tag=") + tag.trimmed() + QStringLiteral(", ");
    }
    if (databaseDataGroup->isChecked()) {
      // Database values: a row for every statistic ticked.
      list += summaryValueNames(intervalValueAverageRadio, intervalValueSumRadio,
                                intervalValueCountRadio, intervalValueMaximumRadio,
                                intervalValueMinimumRadio, intervalValueFirstRadio,
                                intervalValueStdRadio, intervalValueRmssdRadio);
    } else {
      // File data: the one statistic the calculator computes, which the file's values are.
      const QString name = QVornaDataProcessing::QVornaCalculatorThread::fileIntervalStatisticName(
          {intervalValueAverageRadio->isChecked(), intervalValueMedianRadio->isChecked(),
           intervalValueSumRadio->isChecked(), intervalValueCountRadio->isChecked(),
           intervalValueMaximumRadio->isChecked(), intervalValueMinimumRadio->isChecked(),
           intervalValueStdRadio->isChecked(), intervalValueRmssdRadio->isChecked(),
           intervalValueFirstRadio->isChecked()});
      if (!name.isEmpty())
        list += name + QStringLiteral(", ");
    }
    parameters += summaryClosedList(list) + QLatin1Char(')');
  }
  if (wavelet) {
    if (!frequenciesGroup->isChecked())
      parameters += tr(" allfrequencies");
    else
      parameters +=
          tr(" frequency-ranges(") +
          summaryClosedList(summaryValueNames(
              frequenciesValueAverageRadio, frequenciesValueSumRadio, frequenciesValueCountRadio,
              frequenciesValueMaximumRadio, frequenciesValueMinimumRadio,
              frequenciesValueFirstRadio, frequenciesValueStdRadio, frequenciesValueRmssdRadio)) +
          QLatin1Char(')');
  }

  calculationLabel->setText(parameters);
  signalsLabel->setText(signalText);
  sourceLabel->setText(source);
  destinationLabel->setText(destination);
}

CalculationOutput QVornaCalculateDialog::shownOutput() const {
  using O = CalculationOutput;
  const int type = calculationType;
  if (type == 3)
    return O::None;
  const auto selectedValues = [this] {
    if (DATAOUT_SelectedValueExportSaveToTextRadio->isChecked())
      return O::TextFile;
    if (DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->isChecked())
      return O::FactorialDesign;
    return O::None;
  };
  // The statistics take the selected values whatever page the data-in choice left shown.
  if (type == 1 || type == 2 || type == 7 || type == 8)
    return selectedValues();
  switch (dataoutStackedWidget->currentIndex()) {
  case kSelectedValuesPage:
    return selectedValues();
  case kSingleDataSetsPage:
    if (DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio->isChecked())
      return O::OverwrittenFiles;
    if (DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio->isChecked())
      return O::RenamedCopies;
    if (DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio->isChecked())
      return O::DifferentFolder;
    return O::None;
  default:
    // Averages and differences: their steps write the new data sets.
    return O::None;
  }
}

void QVornaCalculateDialog::updateDataOutPage() {
  // A run over every point takes neither value step, whatever their ticks.
  const bool steps =
      !runOverEveryPoint() && (sensorgroupGroup->isChecked() || intervalGroup->isChecked());
  if (databaseDataGroup->isChecked() || steps)
    dataoutStackedWidget->setCurrentIndex(kSelectedValuesPage);
  else if (calculationType == 0)
    dataoutStackedWidget->setCurrentIndex(kSingleDataSetsPage);
  else
    dataoutStackedWidget->setCurrentIndex(kResultDataSetsPage);
  updateSummaryLabels();
}

void QVornaCalculateDialog::OnDataBaseEcgDataCheck(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnDataBaseEdaDataCheck(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnDataBasePulseDataCheck(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnDataBaseRespDataCheck(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnDataBaseSpectralDataCheck(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnDataBaseEmgDataCheck(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnDataBaseStartleDataCheck(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnDataBaseCrossspectralDataCheck(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnDataBaseIcgDataCheck(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnDataBaseBpDataCheck(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnDataBaseAccelDataCheck(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnDataBaseTempDataCheck(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnFilesInDataBaseRadio(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnFilesInBatchRadio(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnGradientGroup(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnDifferenceGroup(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnNormalizeGroup(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnAverageGroup(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnSpatFiltGroup(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnMultiplyGroup(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnSensorGroupsGroupAverage(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnSensorGroupsGroupGlobalPower(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnSensorGroupsGroupRMS(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnIntervalsAvg(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnIntervalsSum(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnIntervalsCount(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnIntervalsMax(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnIntervalsMin(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnIntervalsFirst(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnIntervalsStd(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnIntervalsRmssd(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnIntervalsFromDockWidget(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnIntervalsMarkerEditTag(const QString&) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnFrequenciesGroup(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnFrequenciessAvg(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnFrequenciessSum(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnFrequenciessCount(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnFrequenciessMax(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnFrequenciessMin(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnFrequenciessFirst(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnFrequenciessStd(bool) { updateSummaryLabels(); }
void QVornaCalculateDialog::OnFrequenciessRmssd(bool) { updateSummaryLabels(); }

void QVornaCalculateDialog::OnIntervalsGroup(bool) {
  // The design's choice stays the user's: the note beside it says what the run makes of the
  // tick (updateSummaryLabels). On or off, the page shown is the one the destination line
  // describes: an export of whole data sets shows its single data set choices (one of them may
  // overwrite the inputs).
  updateDataOutPage();
}

void QVornaCalculateDialog::OnBaselineGroup(bool) { updateSummaryLabels(); }

void QVornaCalculateDialog::OnAllSensorsAndTimePoints(bool) {
  // The value steps' ticks stay the user's: a run over every point leaves the steps out by
  // itself, and the note beside the choice says so.
  updateDataOutPage();
}

bool QVornaCalculateDialog::runOverEveryPoint() const {
  if (calculationType != 1 && calculationType != 2)
    return false;
  // The design page as shown once an entry showed it, else the design record.
  return controlsShown ? AllSensorsAndTimePointRadio->isChecked()
                       : factorialDesign.AllSensorsAndTimePointsStatus;
}

void QVornaCalculateDialog::updateDesignValueStepsNote() {
  const auto quoted = [](const QStringList& names) { return names.join(tr(" and ")); };
  QStringList ticked, unticked;
  (sensorgroupGroup->isChecked() ? ticked : unticked) << tr("\"calc group values\"");
  (intervalGroup->isChecked() ? ticked : unticked) << tr("\"calc interval values\"");
  // The design and the value export's steps are chosen apart: the note says what the run makes
  // of the ticks the design does not go with.
  QString note;
  if (calculationType == 1 || calculationType == 2) {
    if (AllSensorsAndTimePointRadio->isChecked() && !ticked.isEmpty())
      note = tr("Every sensor and time point: this ANOVA takes every sample, without %1 (ticked "
                "on the value export's pages, kept for a design on selected sensors).")
                 .arg(quoted(ticked));
    else if (SelectedSensorsAndTimePointsRadio->isChecked() && !unticked.isEmpty())
      note = tr("Selected sensors and timepoints: this ANOVA takes one value per sensor group and "
                "interval; tick %1 on the value export's pages.")
                 .arg(quoted(unticked));
  }
  designValueStepsNoteLabel->setText(note);
  designValueStepsNoteLabel->setVisible(!note.isEmpty());
}

void QVornaCalculateDialog::OnDataInType() {
  const bool groups = sensorgroupGroup->isChecked();
  const bool intervals = intervalGroup->isChecked();
  const int type = calculationType;
  if (!databaseDataGroup->isChecked()) {
    if (type == 1 || type == 2)
      dataoutStackedWidget->setCurrentIndex(groups || intervals ? kResultDataSetsPage
                                                                : kSelectedValuesPage);
    else if (type == 4 || type == 5 || type == 7 || type == 8)
      dataoutStackedWidget->setCurrentIndex(kResultDataSetsPage);
  } else {
    if (type == 1 || type == 2 || type == 4 || type == 5 || type == 7 || type == 8) {
      erperfDataGroup->setChecked(true);
      QVornaUi::showMessage(this, QMessageBox::Information, QVornaUi::kBoxTitle,
                            tr("Selected calculation is not available for database data!"),
                            QMessageBox::Ok);
      return;
    }
    dataoutStackedWidget->setCurrentIndex(kSelectedValuesPage);
  }
  if (DATAIN_filesInFolderRadio->isChecked()) {
    const QString folder = DATAIN_filesInFolderEdit->text();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
      const QString chosen = QVornaUi::chooseDirectory(this, tr("Select source folder:"));
      if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
        DATAIN_filesInFolderEdit->setText(chosen);
    }
  }
  updateSummaryLabels();
}

void QVornaCalculateDialog::OnDataOutTypeSelectedValues() {
  if (DATAOUT_SelectedValueExportStoreAtRadio->isChecked()) {
    DATAOUT_SelectedValueExportStoreAtEdit->setEnabled(true);
    DATAOUT_SelectedValueExportStoreAtBrowseButton->setEnabled(true);
  }
  if (DATAOUT_SelectedValueExportSaveToTextRadio->isChecked() &&
      DATAOUT_SelectedValueExportTextFileEdit->text().isEmpty()) {
    const QString chosen = QVornaUi::chooseSaveFile(
        this, tr("Name result file:"), QString(),
        tr("text file (*.txt)") + QLatin1Char('\n') + tr("all files (*.*)"), nullptr);
    if (!chosen.isEmpty())
      DATAOUT_SelectedValueExportTextFileEdit->setText(chosen);
  }
  updateSummaryLabels();
}

void QVornaCalculateDialog::OnDataOutTypeSingleDatasets() {
  if (DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio->isChecked() &&
      DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderEdit->text().isEmpty()) {
    const QString chosen = QVornaUi::chooseDirectory(nullptr, tr("Select result folder:"));
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
      DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderEdit->setText(chosen);
  }
  updateSummaryLabels();
}

void QVornaCalculateDialog::OnDataOutTypeMultipleDatasets() {
  if (DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio->isChecked() &&
      DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderEdit->text().isEmpty()) {
    const QString chosen = QVornaUi::chooseDirectory(this, tr("Select result folder:"));
    if (!chosen.isEmpty() && QFileInfo(chosen).isDir())
      DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderEdit->setText(chosen);
  }
  updateSummaryLabels();
}

} // namespace QVornaDialogs
