// Running a calculation: the job built and checked from the dialog and the main window, handed
// to the calculator thread and started; the thread's progress, log and errors on their way to
// the log dock; its end raising the pending statistics request; the written files opened.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "data/dataset.h"
#include "dialogs/qvornastatsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornalogger.h"
#include "docks/qvornatexteditor.h"
#include "document/qvornadoc.h"
#include "mainwindow/openingrules.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/userdialogs.h"
#include "statistics/qvornacalculatorthread_cluster.h"
#include "study/qvornadef.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSignalBlocker>
#include <QtGui/QAction>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QProgressBar>

#include <utility>

namespace QVornaDialogs {

namespace {

void critical(QWidget* parent, const QString& text) {
  QVornaUi::showMessage(parent, QMessageBox::Critical, QVornaUi::kBoxTitle, text, QMessageBox::Ok);
}

// A run refused before it starts: the box, and the log line the run would have written.
void refuse(QVornaCalculateDialog& dialog, const QString& text) {
  if (QVornaDockWidgets::QVornaLogger* logger = dialog.links.logger)
    logger->appendText(text, true);
  critical(&dialog, text);
}

// A factor's gradations that do not match the count of what it stands for: the message's text
// around the two numbers, as the caller words it.
void refuseCountMismatch(QVornaCalculateDialog& dialog, const QString& before, int defined,
                         const QString& middle, int gradations, const QString& after) {
  refuse(dialog, before + QString::number(defined) + middle + QString::number(gradations) + after);
}

// The exchange files live in the study folder, in the cleaned form of the file system layer.
QString studyFile(const QString& folder, const char* name) {
  return QDir::cleanPath(QDir(folder).filePath(QLatin1String(name)));
}

// The run action and the run buttons are off while the calculator runs (a job is never handed
// to a running thread) and come back as they were.
void setRunControlsEnabled(QVornaCalculateDialog& dialog, bool enabled) {
  const char* const before = "vornaEnabledBeforeRun";
  QList<QObject*> controls;
  if (dialog.links.mainWindow && dialog.links.mainWindow->actionRunCalculation)
    controls << dialog.links.mainWindow->actionRunCalculation;
  controls << dialog.runAnovaButton << dialog.findClustersButton << dialog.exportValuesButton
           << dialog.runTTestButton;
  for (QObject* control : controls) {
    if (!control)
      continue;
    auto* action = qobject_cast<QAction*>(control);
    auto* widget = qobject_cast<QWidget*>(control);
    if (!enabled) {
      control->setProperty(before, action ? action->isEnabled() : widget->isEnabled());
    } else {
      // The run action is always on after a run; the buttons as they were.
      const QVariant was = control->property(before);
      control->setProperty(before, QVariant());
      if (!action && (!was.isValid() || !was.toBool()))
        continue;
    }
    if (action)
      action->setEnabled(enabled);
    else if (widget)
      widget->setEnabled(enabled);
  }
}

// A value export that writes the files again (`output`) while nothing ticked changes them: the
// text refusing it before the run, else empty. Sensor groups and intervals send the values to the
// table instead; normalizing and the spatial filter are no steps of the run.
QString unchangedFilesText(const QVornaData::QVornaDef& d, CalculationOutput output) {
  QString choice;
  switch (output) {
  case CalculationOutput::OverwrittenFiles:
    choice = QVornaCalculateDialog::tr("overwrite files");
    break;
  case CalculationOutput::RenamedCopies:
    choice = QVornaCalculateDialog::tr("save renamed copies");
    break;
  case CalculationOutput::DifferentFolder:
    choice = QVornaCalculateDialog::tr("save to a folder");
    break;
  default:
    return {};
  }
  if (d.CALCULATE_DataInDatabaseDataInDataBase)
    return {};
  const bool derivative = d.CALCULATE_CalcDerivative &&
                          (d.CALCULATE_CalcFirstDerivative || d.CALCULATE_CalcSecondDerivative);
  if (d.CALCULATE_CalcBaseline || d.CALCULATE_CalcCalibration || d.CALCULATE_FilterLowPassStatus ||
      d.CALCULATE_FilterHighPassStatus || d.CALCULATE_FilterStopBandStatus ||
      d.CALCULATE_FilterPassBandStatus || derivative)
    return {};
  QString text = QVornaCalculateDialog::tr(
                     "Nothing to do: the data-out page writes the files again (\"%1\"), but no "
                     "operation that changes them is ticked (\"calculate baseline\", "
                     "\"calibrate\", a filter or \"differentiate\"). No file was written.")
                     .arg(choice);
  if (d.CALCULATE_CalcNorm || d.CALCULATE_CalcSpatFilt)
    text += QLatin1Char(' ') + QVornaCalculateDialog::tr("\"normalize\" and the spatial filter "
                                                         "are not applied to whole files.");
  return text;
}

// The job of the dialog's settings; `aborted` when a check failed or the user declined.
CalculationJob buildCalculationJob(QVornaCalculateDialog& dialog) {
  CalculationJob job;
  QVornaMainWindow::QVornaMain* window = dialog.links.mainWindow;
  if (window) {
    job.dataFormat = window->currentDataFormat();
    job.analysisType = window->currentAnalysisType();
    job.studyFolder = window->studyFolder;
    bindCalculationTaskChannel(job, window->guiTasks);
    job.calculationStopMutex = &window->calculationStopMutex;
    job.anovaStopMutex = &window->anovaStopMutex;
  }
  job.calculationType = dialog.calculationType;
  job.document = dialog.links.doc;
  // Once an entry showed the dialog, the run takes what it shows; the user's stored choices stay
  // as the store left them. Before, the study definition's.
  if (dialog.controlsShown && dialog.links.doc)
    job.settings = dialog.shownSettings();
  // Over every sensor and time point the run takes every sample: neither value step runs, and
  // the ticks the user left stay on the page and in the study.
  if (dialog.runOverEveryPoint() && dialog.links.doc) {
    auto everyPoint = std::make_shared<QVornaData::QVornaDef>(
        job.settings ? *job.settings : dialog.links.doc->studyDefinition);
    everyPoint->CALCULATE_CalcGroups = false;
    everyPoint->CALCULATE_CalcIntervals = false;
    job.settings = everyPoint;
  }
  static const QVornaData::QVornaDef noStudy;
  const QVornaData::QVornaDef& d = job.settings       ? *job.settings
                                   : dialog.links.doc ? dialog.links.doc->studyDefinition
                                                      : noStudy;
  job.design = &dialog.factorialDesign;
  job.logMutex = &dialog.logMutex;
  job.logFilePathMutex = &dialog.logFilePathMutex;
  job.logFilePath = &dialog.logFilePath;
  job.logLines = &dialog.logLines;
  // The files the dialog shows as the source, the same the design was checked against.
  job.batchFiles = dialog.calculationInputFiles();
  if (dialog.links.intervalManager)
    job.intervals = dialog.links.intervalManager->DefIntervals;
  QVornaDockWidgets::QVornaChannelGrouper* grouper = dialog.links.channelGrouper;
  const bool takesGroups = dialog.runTakesSensorGroups(d.CALCULATE_CalcGroups);
  // The groups the table shows, also where the set button was not pressed after typing.
  QString shared;
  if (grouper && takesGroups && !grouper->applyTypedTable(&shared)) {
    if (!shared.isEmpty())
      dialog.refuseSharedSensor(shared);
    job.aborted = true;
    return job;
  }
  if (grouper) {
    job.sensorGroups = grouper->groupSensorIndices;
    job.sensorGroupTexts = grouper->groupSensorTexts;
    job.sensorGroupNames = grouper->groupNames.toQStringList();
  }
  job.rExportFile = studyFile(job.studyFolder, "RExport.txt");
  job.rExportTableFile = studyFile(job.studyFolder, "RExportTable.txt");
  job.rImportFile = studyFile(job.studyFolder, "RImport.txt");
  FactorialDesign& design = dialog.factorialDesign;
  design.DesignFile = studyFile(job.studyFolder, "RDesign.txt");
  design.DataFile = QDir::cleanPath(job.rExportFile);
  design.ResultFile = studyFile(job.studyFolder, "qvornastatslog.html");
  design.SvgFile = studyFile(job.studyFolder, "RGraph.svg");

  job.minLag = dialog.minLagSpin->value();
  job.minNeighbours = dialog.minNeighboursSpin->value();
  job.clusterFile = dialog.clusterFileEdit->text();
  job.roiEnabled = dialog.ROIGroup->isChecked();
  job.roiLeftRightEnabled = dialog.roiLeftRightGroup->isChecked();
  job.roiLeft = dialog.roiLeftRadio->isChecked();
  job.roiRight = dialog.roiRightRadio->isChecked();
  job.roiFrontBackEnabled = dialog.roiFrontBackGroup->isChecked();
  job.roiFront = dialog.roiFrontRadio->isChecked();
  job.roiBack = dialog.roiBackRadio->isChecked();
  job.roiMaxPolarAngleEnabled = dialog.roiMaxPolarAngleGroup->isChecked();
  job.roiMaxPolarAngle = dialog.roiMaxPolarAngleSpin->value();
  job.alpha1 = dialog.alpha1Spin->value();
  job.alpha2 = dialog.alpha2Spin->value();
  job.maxDistNeighbours = dialog.maxDistNeighboursSpin->value();
  job.ioiEnabled = dialog.IOIGroup->isChecked();
  job.ioiCustom = dialog.ioiCustomRadio->isChecked();
  job.ioiUseDockingIntervals = dialog.ioiUseDockingIntervalsRadio->isChecked();
  job.ioiStart = dialog.ioiStartSpin->value();
  job.ioiEnd = dialog.ioiEndSpin->value();
  job.positiveStats = dialog.positiveStatsRadio->isChecked();
  job.negativeStats = dialog.negativeStatsRadio->isChecked();

  if (!dialog.links.doc || !takesGroups)
    return job;
  // The store before the run may have asked already: the user is asked once.
  const bool asked = std::exchange(dialog.sensorGroupsAskedAtStore, false);
  if (job.sensorGroups.empty()) {
    const int answer =
        asked ? int(QMessageBox::Ok)
              : QVornaUi::showMessage(&dialog, QMessageBox::Question, QVornaUi::kBoxTitle,
                                      QVornaCalculateDialog::tr(
                                          "Sensor groups are activated for calculation but sensor "
                                          "groups\nare not set for display. Set now and continue?"),
                                      QString(), QMessageBox::Ok | QMessageBox::Cancel,
                                      QMessageBox::Ok);
    if (answer != QMessageBox::Ok) {
      job.aborted = true;
      return job;
    }
    if (grouper) {
      grouper->OnSetSensorGroups();
      if (window)
        window->setActionCheck(QStringLiteral("2dChannelGroups"), true, true);
      job.sensorGroups = grouper->groupSensorIndices;
      job.sensorGroupTexts = grouper->groupSensorTexts;
      job.sensorGroupNames = grouper->groupNames.toQStringList();
    }
    if (job.sensorGroups.empty()) {
      refuse(dialog, QVornaCalculateDialog::tr("Sensor groups are activated for calculation "
                                               "but \nno sensor groups are defined!"));
      job.aborted = true;
      return job;
    }
  }
  // A cell that is no number (a label a group file brought, say) names no sensor: said here,
  // with what to type, rather than as sensor 0 once the files are read.
  for (std::size_t g = 0; g < job.sensorGroups.size(); ++g)
    for (std::size_t k = 0; k < job.sensorGroups[g].size(); ++k) {
      const QString text = job.sensorGroupTexts.value(qsizetype(g)).value(qsizetype(k));
      bool isNumber = false;
      (void)text.trimmed().toInt(&isNumber);
      if (job.sensorGroups[g][k] >= 0 || isNumber)
        continue;
      refuse(dialog, QVornaCalculateDialog::tr(
                         "Sensor group %1 holds \"%2\", which is no sensor number. Type the "
                         "sensor's number (counted from 1), or a sensor label of the open data "
                         "sets, into its cell.")
                         .arg(g + 1)
                         .arg(text));
      job.aborted = true;
      return job;
    }
  // The design's factors count groups and intervals only where the design takes the values
  // (the ANOVAs); a value export, an average, a difference or a t-test (one test per sensor
  // group and interval) just needs them defined.
  const bool designCells = job.calculationType == 1 || job.calculationType == 2;
  if (d.CALCULATE_CalcIntervals && (designCells ? design.NIntervals == 0 : job.intervals.empty())) {
    refuse(dialog, QVornaCalculateDialog::tr("Interval values are activated for calculation "
                                             "but \nno intervals are defined!"));
    job.aborted = true;
    return job;
  }
  // A pointwise design takes every sensor and time point: the greyed group and interval counts
  // a design on selected sensors left behind are no part of it.
  if (!designCells || !design.SelectedSensorsAndTimePointsStatus)
    return job;
  const int groups = static_cast<int>(job.sensorGroups.size());
  if (design.NSensorGroups != groups) {
    refuseCountMismatch(
        dialog, QVornaCalculateDialog::tr("The number of defined sensor groups ("), groups,
        QVornaCalculateDialog::tr(") does not match the \nnumber of gradations of the "
                                  "sensor group factor ("),
        design.NSensorGroups,
        QVornaCalculateDialog::tr(
            ")!\n\nDefine only one sensor group/gradation to drop sensor groups \nas a "
            "factor from  the analysis, or define a matching number \nof sensor groups "
            "and sensor groups factor gradations to \nanalyse sensor groups as a "
            "repeated measurement factor.\n"));
    job.aborted = true;
    return job;
  }
  const int intervals = static_cast<int>(job.intervals.size());
  if (d.CALCULATE_CalcIntervals && design.NIntervals != intervals) {
    refuseCountMismatch(
        dialog, QVornaCalculateDialog::tr("The number of intervals defined ("), intervals,
        QVornaCalculateDialog::tr(") does not match\nthe number of interval gradations "
                                  "defined ("),
        design.NIntervals,
        QVornaCalculateDialog::tr(
            ") for the intervals factor!\n\nDefine only one interval/gradation to drop "
            "intervals  \nas a factor from the analysis, or define a matching number "
            "\nof intervals and interval factor gradations to analyse \nintervals as a "
            "repeated measurement factor.\n"));
    job.aborted = true;
  }
  return job;
}

} // namespace

bool QVornaCalculateDialog::runTakesSensorGroups(bool calcGroups) const {
  if (!calcGroups || calculationType == 3)
    return false;
  return !runOverEveryPoint();
}

void QVornaCalculateDialog::refuseSharedSensor(const QString& shared) {
  refuse(*this, shared + QStringLiteral("\n\n") +
                    tr("The calculation was not started: a sensor can be in one group only. Take "
                       "it out of one of the groups in the sensor groups dock, or untick \"calc "
                       "group values\"."));
}

bool QVornaCalculateDialog::inputFromFolder() const {
  return erperfDataGroup->isChecked() && DATAIN_filesInFolderRadio->isChecked();
}

QStringList QVornaCalculateDialog::calculationInputFiles() const {
  QStringList files;
  if (erperfDataGroup->isChecked() && DATAIN_openedDataSetsRadio->isChecked()) {
    if (links.doc)
      for (const vornaData::vornaDataSet* set : links.doc->dataSets)
        files << (set ? set->filePath.toQString() : QString());
    return files;
  }
  if (inputFromFolder()) {
    const int analysis =
        links.mainWindow ? links.mainWindow->currentAnalysisType() : int(QVorna::VIEWAVERAGE);
    // The run reads averages, or wavelets for wavelet results, named as the openings accept
    // them (s1.at, s1.at.ar); the timing files and sensor configurations beside them
    // (s1.at.t, s1.at.qvcfg) are none.
    const QVornaOpening::SuffixRule rule = QVornaOpening::suffixRule(
        QVorna::DRIMS, analysis == QVorna::VIEWWAVELET ? analysis : QVorna::VIEWAVERAGE);
    const QString folder = DATAIN_filesInFolderEdit->text().trimmed();
    if (folder.isEmpty())
      return files;
    // The page's name filter narrows the folder for every use of its list (the design's count,
    // the pairing, the run), so that all of them see the same files.
    const QString search = DATAIN_onlyFilenamesContainingStrLabel->isChecked()
                               ? DATAIN_onlyFilenamesContainingStrEdit->text()
                               : QString();
    const QDir dir(folder);
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name)) {
      const QString name = info.fileName();
      if (QVornaOpening::suffixAccepted(rule, name) &&
          !name.endsWith(QLatin1String(".t"), Qt::CaseInsensitive) &&
          !name.endsWith(QLatin1String(".qvcfg"), Qt::CaseInsensitive) &&
          !name.endsWith(QLatin1String(".vcfg"), Qt::CaseInsensitive) && name.contains(search))
        files << QDir::cleanPath(info.absoluteFilePath());
    }
    return files;
  }
  if (links.batchManager)
    files = links.batchManager->batchList;
  return files;
}

void QVornaCalculateDialog::fillDifferenceReferences() {
  QComboBox* combo = calcDifferenceReferenceCombo;
  const QString chosen = combo->currentData().toString();
  const QSignalBlocker blocker(combo);
  combo->clear();
  for (const QString& path : calculationInputFiles()) {
    if (path.isEmpty())
      continue;
    combo->addItem(QFileInfo(path).fileName(), path);
    combo->setItemData(combo->count() - 1, path, Qt::ToolTipRole);
  }
  const int kept = combo->findData(chosen);
  combo->setCurrentIndex(kept >= 0 ? kept : (combo->count() > 0 ? 0 : -1));
}

bool QVornaCalculateDialog::storeControlsForRun() {
  // A run's store starts without an earlier error.
  if (links.doc)
    links.doc->studyDefinition.CALCULATE_ConfigureError = false;
  storingForRun = runFollowsStore = true;
  storeControls();
  storingForRun = runFollowsStore = false;
  return !(links.doc && links.doc->studyDefinition.CALCULATE_ConfigureError);
}

void QVornaCalculateDialog::OnCalculateButton() {
  // A blocking dialog's caller starts the run once exec returns; the form's accept() has
  // hidden this one already.
  if (shownModal || calculationType != 4)
    return;
  // An average is a calculation of its own: no statistic of an earlier entry follows it.
  followUpAnova = followUpAnovaWithPermutations = followUpTTest = false;
  followUpTTestWithPermutations = followUpSourceLocalization = followUpClusterLevel = false;
  if (!storeControlsForRun())
    return;
  OnRunCalculation();
}

void QVornaCalculateDialog::OnRunCalculation() {
  // The previous job is still in use by the running thread.
  if (calculatorThread.isRunning())
    return;
  // The thread reads the study definition: a dialog on screen (a statistics or an average
  // entry) hands over what it shows first. A blocking dialog stored when it closed.
  if (isVisible() && !shownModal && !storeControlsForRun())
    return;
  CalculationJob job = buildCalculationJob(*this);
  if (job.aborted)
    return;
  // The page shows evoked data as the study holds them, also with no data set open; the export
  // takes sensors, channel count and sample rate from the first one.
  if (job.calculationType == 0 && links.doc) {
    const QVornaData::QVornaDef& d = job.settings ? *job.settings : links.doc->studyDefinition;
    const QList<vornaData::vornaDataSet*>& sets = links.doc->dataSets;
    if (d.CALCULATE_DataInERPERF && !d.CALCULATE_DataInDatabaseDataInDataBase &&
        (sets.isEmpty() || !sets.first() || sets.first()->dataTraces.empty())) {
      refuse(*this, tr("The value export was not started: ERP/ERF data need at least one loaded "
                       "data set (an average) to supply the sensor configuration, number of "
                       "channels and sample rate. Open one, or choose \"Database data\" on the "
                       "data-in page."));
      return;
    }
  }
  if (job.calculationType == 3 && !job.clusterFile.isEmpty()) {
    // Too few permutations for a p below the cluster-level alpha: said before the run, with
    // the count that would do. A file chosen during the run is checked there.
    const QVornaDataProcessing::clusterLevel::PermutationFolders folders =
        QVornaDataProcessing::clusterLevel::permutationFolders(job.clusterFile);
    if (folders.count > 0) {
      // Counted by the design the series ran with: the dialog's.
      const QString few = QVornaDataProcessing::clusterLevel::tooFewPermutationsText(
          folders.count, folders.holdsTheFile, job.alpha2,
          QVornaDataProcessing::clusterLevel::seriesDesignOf(factorialDesign));
      if (!few.isEmpty()) {
        QVornaUi::showMessage(this, QMessageBox::Warning, QVornaUi::kBoxTitle, few,
                              QMessageBox::Ok);
        return;
      }
    }
  }
  // The thread never reads the list widget: its texts and selection travel in the job, taken
  // from the list of the data sets open now.
  showOpenedDataSets(true);
  for (int i = 0; i < DATAIN_openedDataSetsList->count(); ++i) {
    const QListWidgetItem* item = DATAIN_openedDataSetsList->item(i);
    job.openedDataSetNames << item->text();
    job.openedDataSetSelected << item->isSelected();
  }
  // The study definition keeps the block size only as a flag and not the reference at all.
  job.averageBlockSize = calcAveragesByBlockBlocksizeSpin->value();
  job.differenceReference = calcDifferenceReferenceCombo->currentData().toString();
  clusterGroupsPending = false;
  if (job.calculationType == 1 || job.calculationType == 2) {
    if (!OnSetFactorialDesign())
      return;
    applyDesignFilePairing(job);
    if (job.calculationType == 1 && DATAOUT_SelectedValueExportSaveToTextRadio->isChecked())
      factorialDesign.DataFile = DATAOUT_SelectedValueExportTextFileEdit->text();
  }
  if ((job.calculationType == 7 || job.calculationType == 8) && !applyTTestFilePairing(job))
    return;
  // The job writes what the data-out page in front of the user chose; the input files are
  // replaced only when the user agrees to it now.
  if (controlsShown)
    job.output = shownOutput();
  if (job.calculationType == 0 && job.output && links.doc) {
    // What the run takes: the page's ticks once it was shown.
    const QString unchanged =
        unchangedFilesText(job.settings ? *job.settings : links.doc->studyDefinition, *job.output);
    if (!unchanged.isEmpty()) {
      refuse(*this, unchanged);
      return;
    }
  }
  if (job.output == CalculationOutput::OverwrittenFiles && !job.batchFiles.isEmpty()) {
    const auto files = static_cast<int>(job.batchFiles.size());
    // Named by where the run takes them from: opened, of a folder or of the batch list.
    QString inputs = tr("the %1 files of the batch list").arg(files);
    if (erperfDataGroup->isChecked() && DATAIN_openedDataSetsRadio->isChecked())
      inputs = tr("the %1 opened files").arg(files);
    else if (inputFromFolder())
      inputs = tr("the %1 files of the folder %2")
                   .arg(files)
                   .arg(QDir::toNativeSeparators(DATAIN_filesInFolderEdit->text().trimmed()));
    const QMessageBox::StandardButton answer = QVornaUi::showMessage(
        this, QMessageBox::Question, QVornaUi::kBoxTitle, tr("Replace %1?").arg(inputs), QString(),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes) {
      if (QVornaDockWidgets::QVornaLogger* logger = links.logger) {
        QString sentence = tr("%1 were not replaced: nothing was written.").arg(inputs);
        sentence[0] = sentence[0].toUpper();
        logger->appendText(sentence, false);
      }
      return;
    }
    job.replaceInputFiles = true;
  }
  if (QVornaDockWidgets::QVornaLogger* logger = links.logger) {
    logger->logEdit->clear();
    logger->logProgressBar->setValue(0);
    logger->logProgressBar->show();
  }
  calculationRunFailed = false;
  setRunControlsEnabled(*this, false);
  calculatorThread.setCalculation(job);
  calculatorThread.start(QThread::InheritPriority);
}

void QVornaCalculateDialog::OnCalculateThreadFinished() {
  setRunControlsEnabled(*this, true);
  if (links.logger)
    links.logger->logProgressBar->hide();
  const bool statisticsPending = followUpAnova || followUpAnovaWithPermutations || followUpTTest ||
                                 followUpTTestWithPermutations;
  if (calculationRunFailed) {
    // Statistics on the values of a failed run would be statistics on partial values.
    if (statisticsPending)
      OnANOVACanceled();
  } else if (followUpAnova) {
    Q_EMIT calculateReadyForAnova();
  } else if (followUpAnovaWithPermutations) {
    Q_EMIT calculateReadyForAnovaWithPermutations();
  } else if (followUpTTest) {
    Q_EMIT calculateReadyForTTest();
  } else if (followUpTTestWithPermutations) {
    Q_EMIT calculateReadyForTTestWithPermutations();
  }
  takeClusterResults();
  if (clusterGroupsPending && links.channelGrouper)
    links.channelGrouper->setClusterGroups();
}

void QVornaCalculateDialog::OnCalculateThreadError(QString msg) {
  // Noted before the box: its event loop may deliver the end of the run meanwhile.
  calculationRunFailed = true;
  QVornaUi::showMessage(this, QMessageBox::Critical, QVornaUi::kBoxTitle,
                        tr("The calculation ran into a problem! The error message was:"), msg,
                        QMessageBox::Ok, QMessageBox::Ok);
}

void QVornaCalculateDialog::OnCalculateProgress() {
  if (!links.logger)
    return;
  QProgressBar* bar = links.logger->logProgressBar;
  if (bar->value() == bar->maximum())
    bar->setValue(0);
  bar->setValue(bar->value() + 1);
}

void QVornaCalculateDialog::OnCalculateUpdateLog(bool decodeHtml, bool breakLines) {
  QStringList lines;
  {
    QMutexLocker lock(&logMutex);
    lines.swap(logLines);
  }
  // The calculator's and the statistics thread's lines are HTML (bold headers, red warnings),
  // as the analysis thread's are: they take the same way into the log, where a text is escaped
  // exactly once. Escaping them here as well showed their tags as text.
  Q_UNUSED(decodeHtml);
  if (!links.logger)
    return;
  for (const QString& line : lines)
    links.logger->appendWorkerLine(line, breakLines);
}

void QVornaCalculateDialog::OnCalculateUpdateLogFilePath() {
  QString path;
  {
    QMutexLocker lock(&logFilePathMutex);
    path = logFilePath;
  }
  if (links.logger && !path.isEmpty())
    links.logger->setLogFilePath(path);
}

void QVornaCalculateDialog::OnTextFileWritten() {
  const QString path = DATAOUT_SelectedValueExportTextFileEdit->text();
  // The run took the page's tick once an entry showed it (the study keeps it only once the
  // user changed it); before that, the study's.
  const bool open =
      controlsShown
          ? DATAOUT_SelectedValueExportOpenFileInEditorCheck->isChecked()
          : links.doc && links.doc->studyDefinition.CALCULATE_DataOutSelectedValuesOpenFileInEditor;
  if (!open)
    return;
  const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(links.mainWindow);
  if (!settings || settings->useBuiltInTextEditor) {
    if (QFile::exists(path) && links.textEditor)
      links.textEditor->openTextFile(path);
    return;
  }
  const QString program = settings->customTextEditorPath;
  if (program.isEmpty()) {
    critical(this, tr("External text editor executable path is empty!\nPlease enter the full "
                      "path of the text editor executable."));
    return;
  }
  auto* process = new QProcess(this);
  // The program and the file as an argument list: no shell sees either.
  process->start(program, {path});
  if (!process->waitForStarted(30000))
    critical(this, tr("Unable to launch text editor application (%1)!").arg(program));
}

void QVornaCalculateDialog::OnRTextFileWritten() {
  // The run has ended its use of the table: the copy is taken here, in the GUI thread.
  if (links.statsDialog)
    links.statsDialog->cellTable = calculatorThread.cellTable;
  const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(links.mainWindow);
  if (!settings)
    return;
  const QString path = QDir(QDir(settings->resourcePath).filePath(QStringLiteral("vornaR")))
                           .filePath(QStringLiteral("RExport.txt"));
  if (QFile::exists(path) && links.textEditor)
    links.textEditor->openTextFile(path);
}

} // namespace QVornaDialogs
