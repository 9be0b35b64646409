// Batch runs: the checks that start a run over the batch dock's file list, and the advance after
// every finished stage to the next stage, the next file or the end of the run.
#include "analysis/edaanalysisrate.h"
#include "analysis/studysettingranges.h"
#include "dialogs/qvornabatchoptionsdialog.h"
#include "docks/qvornabatchmanager.h"
#include "docks/qvornalogger.h"
#include "document/qvornadoc.h"
#include "mainwindow/batchprogress.h"
#include "mainwindow/ocularbatchcheck.h"
#include "mainwindow/openingrules.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/recordingheader.h"
#include "shell/logcategory.h"
#include "shell/names.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStatusBar>

#include <algorithm>

namespace QVornaMainWindow {

void QVornaMain::setBatchRunning(bool running) {
  // The flag lives in the job queue the analysis thread reads.
  batchRunning = running;
}

void QVornaMain::setBatchIndex(int index) {
  batchIndex = index;
  QMutexLocker lock(&analysisJobs.mutex);
  analysisJobs.batchIndex = index < 0 ? 0 : index;
}

void QVornaMain::requestControlState(int state, bool remember, bool overrideSave,
                                     bool saveEnabled) {
  // No state is applied while a run is active: its controls stay as they were at its start.
  if (batchRunning)
    return;
  requestedControlState = state;
  updateControlsForState(state, remember, overrideSave, saveEnabled);
}

void QVornaMain::resetBatchState() {
  batchFiles.clear();
  batchOutcomes.clear();
  batchFileLog.clear();
  setBatchRunning(false);
  setBatchIndex(-1);
  currentBatchFile.clear();
  analysisTypeOverridden = false;
  if (batchProgress)
    batchProgress->finish();
}

QVornaBatch::Progress& QVornaMain::batchProgressDisplay() {
  if (!batchProgress) {
    batchProgress = new QVornaBatch::Progress(this);
    statusBar()->addPermanentWidget(batchProgress);
    batchProgress->hide();
  }
  return *batchProgress;
}

void QVornaMain::showBatchStage(int stage) {
  if (!batchProgress || batchIndex < 0)
    return;
  int stages = lastStageIndex() + 1;
  // An ERP/ERF run that goes on with the next file after a stage runs the stages up to it.
  const QVornaData::QVornaDef& def = doc->studyDefinition;
  if (currentAnalysisType() == QVorna::ERPERF && def.ERPERF_GeneralContinueWithNextFileAfterStatus)
    stages = std::clamp(def.ERPERF_GeneralContinueWithNextFileAfterVal + 1, 1, stages);
  batchProgress->stageStarted(batchIndex, QFileInfo(currentBatchFile).fileName(), stage, stages);
}

void QVornaMain::refuseBatch(QWidget* parent, const QString& text) {
  QVornaUi::showMessage(parent, QMessageBox::Critical, actionRunBatchProcessing->iconText(), text,
                        QMessageBox::Ok);
  analysisTypeOverridden = false;
  setBatchRunning(false);
  requestControlState(0, true, false, false);
}

void QVornaMain::reportOpeningRefusal(const QString& text) {
  if (!batchRunning) {
    // Whatever the format and whichever check refused it, the reason stays in the log file.
    qCWarning(logCategory).noquote() << "opening refused:" << text.simplified();
    // File > Open datafile, a file named on the command line, a recent file: the opening's name.
    QVornaUi::showMessage(nullptr, QMessageBox::Critical,
                          triggeringActionText(actionOpenDataFile->iconText()), text);
    return;
  }
  // An unattended run must not wait for a click: the reason goes to the log and the summary.
  qCWarning(logCategory).noquote() << "batch file refused:" << text;
  if (batchOpeningRefusal.isEmpty())
    batchOpeningRefusal = QVornaBatch::openingReason(text, currentBatchFile);
}

void QVornaMain::openBatchFile(const QString& path, int overrideAnalysis) {
  const int index = batchIndex;
  showBatchStage(0);
  batchFileLog.clear();
  batchOpeningRefusal.clear();
  qsizetype queuedBefore = 0;
  {
    QMutexLocker lock(&analysisJobs.mutex);
    queuedBefore = analysisJobs.jobFiles.size();
  }
  // Non-interactive: a batch opening runs no import dialog.
  openDataFile(path, false, false, overrideAnalysis);
  bool queued = false;
  {
    QMutexLocker lock(&analysisJobs.mutex);
    queued = analysisJobs.jobFiles.size() > queuedBefore;
  }
  // An opening that queued no job (a refused suffix, an unreadable header) and has not ended the
  // stage itself would leave the run halted for ever, wait cursor and frozen controls included:
  // it counts as a canceled stage, which moves on to the next file or ends the run.
  if (!queued && batchRunning && batchIndex == index) {
    // A refused opening may have reset the session with its definition: the study's own settings
    // decide whether the run continues.
    ReadDef(QString(), false, false);
    const QString reason =
        batchOpeningRefusal.isEmpty() ? tr("the file could not be opened.") : batchOpeningRefusal;
    if (QVLog)
      QVLog->appendHtml(QStringLiteral("<span style=\"color:#ff0000\">%1</span>")
                            .arg(tr("... %1: %2").arg(path, reason).toHtmlEscaped()));
    noteBatchOutcome(true, reason);
    OnAnalysisThreadCanceled();
  }
}

void QVornaMain::OnRunBatchProcessing(int overrideAnalysis) {
  ensureDockVisible();
  int type = currentAnalysisType();
  if (overrideAnalysis != 23) {
    analysisTypeOverridden = true;
    overrideAnalysisType = overrideAnalysis;
    type = overrideAnalysis;
  }
  const int format = currentDataFormat();
  const auto refuseEarly = [&](QWidget* parent, const QString& text) {
    QVornaUi::showMessage(parent, QMessageBox::Critical, actionRunBatchProcessing->iconText(), text,
                          QMessageBox::Ok);
    analysisTypeOverridden = false;
  };
  if (!QVornaOpening::batchRunsAnalysis(type) || !QVornaOpening::batchReadsFormat(format)) {
    refuseEarly(this, QVornaOpening::unsupportedBatchRefusal());
    return;
  }
  if (!ReadDef(QString(), false, true)) {
    analysisTypeOverridden = false;
    return;
  }
  // The file tool bar's run button with its pop-up menu.
  if (openDataFileButton)
    openDataFileButton->setDefaultAction(actionRunBatchProcessing);
  if (stopRequested) {
    guiTasks.stopMutex.unlock();
    stopRequested = false;
  }
  if (!guiTasks.stopMutex.tryLock()) {
    refuseEarly(nullptr, tr("Stop mutex to interrupt batch processing cannot be locked - unable "
                            "to start batchprocessing!"));
    return;
  }
  guiTasks.stopMutex.unlock();

  requestControlState(3, true, true, false);
  setBatchRunning(true);
  batchFiles = QVornaBatchMan ? QVornaBatchMan->batchList : QStringList();
  if (batchFiles.isEmpty()) {
    refuseBatch(nullptr, tr("Unable to start batch processing: batch is empty!"));
    return;
  }
  setBatchIndex(0);
  currentBatchFile = batchFiles.front();
  batchOutcomes.clear();
  for (const QString& file : batchFiles)
    batchOutcomes.push_back({file, QVornaBatch::FileOutcome::State::Pending, QString()});
  batchFileLog.clear();

  const QVornaData::QVornaDef& def = doc->studyDefinition;
  // The channel each file's opening takes: the check here and the opening find the same one.
  const std::optional<QString> batchChannel = QVornaOpening::batchChannel(type, def);
  const QString channel = batchChannel.value_or(QString());
  // Accepted first-file suffixes: the formats a batch can read and their derived files.
  static const QStringList knownSuffixes = {
      QStringLiteral("BDF"), QStringLiteral("RAW"), QStringLiteral("CNT"), QStringLiteral("VPD"),
      QStringLiteral("ACQ"), QStringLiteral("VIV"), QStringLiteral("EDF"), QStringLiteral("EDT"),
      QStringLiteral("BDT"), QStringLiteral("H5"),  QStringLiteral("HF5"), QStringLiteral("HDF5")};
  for (qsizetype i = 0; i < batchFiles.size(); ++i) {
    const QString& path = batchFiles.at(i);
    if (!QFile::exists(path)) {
      refuseBatch(nullptr, tr("File ") + QString::number(i + 1) + tr(" in batch") +
                               QStringLiteral(">> ") + path + QStringLiteral(" <<") +
                               tr("does not exist!"));
      return;
    }
    if (i == 0) {
      const QString suffix = QFileInfo(path).suffix().toUpper();
      if (!knownSuffixes.contains(suffix)) {
        refuseBatch(this, tr("Unknown file format: ") + suffix + tr(" !"));
        return;
      }
    }
    if (batchChannel && (format == QVorna::BDF || format == QVorna::VPD)) {
      const QVornaOpening::RecordingHeader header =
          QVornaOpening::readRecordingHeader(path, format);
      // A header that cannot be read has no channel to look for: the file's opening in the run
      // names it with its own reason, and the other files run.
      if (!header.readable)
        continue;
      const QStringList& labels = header.labels;
      if (QVornaOpening::batchChannelIndex(labels, channel) < 0) {
        QString text = tr("Cannot start batch processing: file %1\n\n%2\n\nhas no channel named "
                          "'%3' !\n\n")
                           .arg(i + 1)
                           .arg(path, channel) +
                       tr("Available channels in this file: \n\n");
        for (const QString& label : labels)
          text += label + QLatin1Char('\n');
        refuseBatch(this, text);
        return;
      }
    }
  }

  QString prompt;
  if (type == QVorna::ECG) {
    if (def.ECG_FilterPromptForSettingsStatus)
      prompt = tr("Unable to start batch processing: prompting for filter settings is activated! "
                  "Check your ECG analysis options!");
    else if (def.ECG_RPromptForSettingsStatus)
      prompt = tr("Unable to start batch processing: prompting for R-wave detection settings is "
                  "activated! Check your ECG analysis options!");
    else if (def.ECG_PQSTPromptForSettingsStatus)
      prompt = tr("Unable to start batch processing: prompting for PQST detection settings is "
                  "activated! Check your ECG analysis options! ");
  } else if (type == QVorna::EDA) {
    if (def.EDA_FilterPromptForSettingsStatus)
      prompt = tr("Unable to start batch processing: prompting for filter settings is activated! "
                  "Check your EDA analysis options!");
    else if (def.EDA_DecompositionPromptForSettingsStatus)
      prompt = tr("Unable to start batch processing: prompting for decomposition settings is "
                  "activated! Check your EDA analysis options!");
    else if (def.EDA_DecompositionStatus && def.EDA_OptimizationPromptForSettingsStatus)
      prompt = tr("Unable to start batch processing: prompting for optimization settings is "
                  "activated! Check your EDA analysis options! ");
    else if (const QString rate = QVornaDataProcessing::edaRateRefusal(def.EDA_AnalysisSampleRate);
             !rate.isEmpty())
      // Before any file is opened: every file's save would fail at the end.
      prompt = tr("Unable to start batch processing: ") + rate;
  } else if (type == QVorna::ERPERF) {
    const bool after = def.ERPERF_GeneralContinueWithNextFileAfterStatus;
    const auto exempt = [&](int n) {
      return after && def.ERPERF_GeneralContinueWithNextFileAfterVal > n;
    };
    if (def.ERPERF_FilterPromptForSettingsStatus && !exempt(1))
      prompt = tr("Unable to start batch processing: prompting for filter settings is activated! "
                  "Check your ERP/ERF analysis options!");
    else if (def.ERPERF_EpochsPromptForSettingsStatus && !exempt(2))
      prompt = tr("Unable to start batch processing: prompting for epoch settings is activated! "
                  "Check your ERP/ERF analysis options!");
    else if (def.ERPERF_OccularPromptForSettingsStatus && !exempt(3))
      prompt = tr("Unable to start batch processing: prompting for occular correction settings "
                  "is activated! Check your ERP/ERF analysis options!!");
    else if (def.ERPERF_ArtefactsPromptForSettingsStatus && !exempt(4))
      prompt = tr("Unable to start batch processing: prompting for artefact parameter settings "
                  "is activated! Check your ERP/ERF analysis options!");
    else if (def.ERPERF_ThresholdPromptForSettingsStatus && !after)
      prompt = tr("Unable to start batch processing: prompting for artefact threshold settings "
                  "is activated! Check your ERP/ERF analysis options!");
  }
  // A number of the study no page offers (a file edited by hand): every file's run would go on
  // with a value nobody chose.
  if (const char* section = QVornaDataProcessing::studySettingsSection(type);
      prompt.isEmpty() && section)
    if (const QString range = QVornaDataProcessing::studySettingsRefusal(def, section);
        !range.isEmpty())
      prompt = tr("Unable to start batch processing: ") + range;
  if (prompt.isEmpty())
    prompt = ocularBatchProblem(def, type, format, batchFiles, settingsRecord());
  if (!prompt.isEmpty()) {
    refuseBatch(this, prompt);
    return;
  }
  if (!askAboutHandSetEditing(type)) {
    analysisTypeOverridden = false;
    setBatchRunning(false);
    requestControlState(0, true, false, false);
    return;
  }

  if (type == QVorna::ECG || type == QVorna::EDA) {
    if (!batchOptionsDialog->execForBatch()) {
      analysisTypeOverridden = false;
      setBatchRunning(false);
      requestControlState(0, true, false, false);
      return;
    }
  }
  // The run starts from an empty session: a file left open from before would otherwise be queued
  // ahead of the batch's own and resumed with its stages.
  if (!NewVorna(false)) {
    // A worker still runs; NewVorna has asked whether to stop it.
    analysisTypeOverridden = false;
    setBatchRunning(false);
    return;
  }
  if (type != QVorna::ERPERF) {
    QProgressBar* bar = QVLog->logProgressBar;
    bar->setValue(0);
    bar->setMaximum((lastStageIndex() + 1) * static_cast<int>(batchFiles.size()) - 1);
    bar->show();
  }
  setCursor(Qt::WaitCursor);
  batchProgressDisplay().start(static_cast<int>(batchFiles.size()));
  openBatchFile(currentBatchFile, overrideAnalysis);
}

void QVornaMain::waitForAnalysisEnd() {
  // The thread reports shortly before its run ends; a GUI task it might still post is answered
  // meanwhile, so the wait cannot lock both sides. Called from a handler of a posted event (the
  // thread's report), the event loop does not deliver events posted after that one began: they
  // are sent here directly, or a task posted late would wait for this wait.
  while (!analysisThread.wait(10)) {
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
}

void QVornaMain::stepBatchProgress() {
  QVLog->stepProgress();
  QVLog->logProgressBar->repaint();
  QApplication::processEvents();
}

void QVornaMain::advanceBatch() {
  // A report that reaches a run already ended has no file to advance from.
  if (!batchRunning || batchIndex < 0 || batchIndex >= batchFiles.size())
    return;
  const int type = currentAnalysisType();
  const QVornaData::QVornaDef& def = doc->studyDefinition;
  // The user asked the run to end once the recording at hand is done: it is, so no other starts.
  const auto stopAfterRecording = [this] {
    return batchProgress && batchProgress->stopAfterCurrent();
  };
  // NewVorna resets only an idle workspace: the run that reported must have ended first.
  const auto nextFile = [this](bool stepProgress) {
    waitForAnalysisEnd();
    currentBatchFile = batchFiles.at(batchIndex);
    NewVorna(false);
    if (stepProgress)
      stepBatchProgress();
    openBatchFile(currentBatchFile, 23);
  };
  if (type == QVorna::ERPERF && def.ERPERF_GeneralContinueWithNextFileAfterStatus) {
    if (def.ERPERF_GeneralContinueWithNextFileAfterVal > currentStage) {
      showBatchStage(currentStage + 1);
      OnResumeAnalysis();
      return;
    }
    noteBatchOutcome(false);
    setBatchIndex(batchIndex + 1);
    if (batchIndex == batchFiles.size() || stopAfterRecording()) {
      endBatch(true, batchIndex < batchFiles.size());
      return;
    }
    nextFile(false);
    return;
  }
  const int last = lastStageIndex();
  if (currentStage < last) {
    if (type != QVorna::ERPERF)
      stepBatchProgress();
    showBatchStage(currentStage + 1);
    OnResumeAnalysis();
    return;
  }
  noteBatchOutcome(false);
  setBatchIndex(batchIndex + 1);
  if (batchIndex == batchFiles.size() || stopAfterRecording()) {
    endBatch(false, batchIndex < batchFiles.size());
    return;
  }
  nextFile(type != QVorna::ERPERF);
}

void QVornaMain::noteBatchOutcome(bool failed, const QString& reason) {
  if (batchIndex < 0 || batchIndex >= static_cast<int>(batchOutcomes.size()))
    return;
  QVornaBatch::FileOutcome& outcome = batchOutcomes[static_cast<std::size_t>(batchIndex)];
  if (outcome.state != QVornaBatch::FileOutcome::State::Pending)
    return;
  outcome.state =
      failed ? QVornaBatch::FileOutcome::State::Failed : QVornaBatch::FileOutcome::State::Processed;
  outcome.reason = reason;
  if (batchProgress)
    batchProgress->recordingEnded();
}

QVornaBatch::Summary QVornaMain::reportBatchSummary(bool halted, bool stopped) {
  QVornaBatch::Summary summary = QVornaBatch::summarize(batchOutcomes, halted, stopped);
  addHandSetRecordsToSummary(summary);
  const QString dashes(73, QLatin1Char('-'));
  QVLog->appendText(dashes, false);
  for (const QString& line : summary.logLines)
    QVLog->appendText(line, false);
  QVLog->appendText(dashes, false);
  QVLog->logProgressBar->hide();
  setCursor(Qt::ArrowCursor);
  return summary;
}

void QVornaMain::showBatchSummary(const QVornaBatch::Summary& summary) {
  const bool failures = summary.failed > 0;
  QVornaUi::showMessage(this, failures ? QMessageBox::Warning : QMessageBox::Information,
                        actionRunBatchProcessing->iconText(), summary.boxText);
}

void QVornaMain::endBatch(bool formA, bool stopped) {
  // The summary is taken while the outcomes are there; the box comes after the reset (form A)
  // or before it (form B).
  const QVornaBatch::Summary summary = reportBatchSummary(false, stopped);
  if (formA) {
    resetBatchState();
    showBatchSummary(summary);
  } else {
    QApplication::processEvents();
    showBatchSummary(summary);
    resetBatchState();
  }
  waitForAnalysisEnd();
  NewVorna(false);
  requestControlState(0, true, false, false);
}

} // namespace QVornaMainWindow
