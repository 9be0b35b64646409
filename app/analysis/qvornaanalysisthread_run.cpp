// Stage loop of the analysis thread: one stage of the job's files, the completion, stop and cancel
// paths, and the handlers that end a run an exception interrupted.
#include "analysis/analysisjobqueue.h"
#include "analysis/edaanalysisrate.h"
#include "analysis/ocularsensors.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysis/studysettingranges.h"
#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "formats/biosemidata.h"
#include "formats/biosemiheader.h"
#include "shell/libraryoutput.h"

#include <QtCore/QDir>

#include <stdexcept>
#include <utility>

namespace QVornaDataProcessing {

namespace {

QString dashLine() { return QString(73, QLatin1Char('-')); }

// The log channel carries HTML (the GUI shows its lines as they stand), so texts that come from
// files and exceptions are escaped.
QString plain(const QString& text) { return text.toHtmlEscaped(); }

const QString redSpan = QStringLiteral("<span style=\"color:#ff0000\">");

// Each line is a log entry of its own (the dock and the log file take them one by one), so
// each opens and closes its colour.
QStringList redLines(const QStringList& texts) {
  QStringList lines;
  for (const QString& text : texts)
    lines << redSpan + text + QStringLiteral("</span>");
  return lines;
}

} // namespace

bool QVornaAnalysisThread::anyCancelFlag() const {
  return rWaveDetectionCanceled || pqstDetectionCanceled || ecgFilterCanceled ||
         edaFilterCanceled || edaDecompositionCanceled || edaOptimizationCanceled ||
         erpFilterCanceled || epochsCanceled || aemEditingCanceled || ocularCanceled ||
         artefactParametersCanceled || overwriteDeclined;
}

void QVornaAnalysisThread::clearCancelFlags() {
  rWaveDetectionCanceled = pqstDetectionCanceled = ecgFilterCanceled = false;
  edaFilterCanceled = edaDecompositionCanceled = edaOptimizationCanceled = false;
  erpFilterCanceled = epochsCanceled = aemEditingCanceled = ocularCanceled = false;
  artefactParametersCanceled = aemEditingFailed = false;
  overwriteDeclined = false;
}

void QVornaAnalysisThread::run() {
  // A reader's warning (a file read that goes on without part of it) stands among the run's
  // lines.
  const QVornaShell::LibraryWarningScope readerWarnings(
      [this](const QString& warning) { appendLog({QVornaShell::libraryWarningHtml(warning)}); });
  bool stopRequested = false;
  readingData = false;
  lastLogLine.clear();
  if (!work) {
    clearCancelFlags();
    // A connection an earlier run left behind is not reused.
    closeDatabase();
    splineCacheTags[0] = 16002;
    splineCacheTags[1] = 5001;
  }
  const QString unable = tr("... unable to continue processing - ");
  // An exception named by its kind, then its text on a line of its own.
  const auto endWith = [&](const QString& kind, const QString& what) {
    endAfterException(redLines({unable + kind, plain(what)}), what,
                      kind + QLatin1Char(' ') + plain(what));
  };
  try {
    if (work)
      work(*this);
    else
      runStage(&stopRequested);
  } catch (const std::logic_error& e) {
    endWith(tr("a std::logic_error occurred:"), QString::fromLocal8Bit(e.what()));
  } catch (const std::runtime_error& e) {
    endWith(tr("a std::runtime_error occurred:"), QString::fromLocal8Bit(e.what()));
  } catch (const std::exception&) {
    const QString what = tr("an unknown std::exception occurred.");
    endAfterException({redSpan +
                       tr("...unable to continue processing - an unknown "
                          "std::exception occurred.") +
                       QStringLiteral("</span>")},
                      what, what);
  } catch (const char* text) {
    // The library reports its failures as texts.
    endWith(tr("an error occurred:"), QString::fromLocal8Bit(text ? text : ""));
  } catch (...) {
    const QString what = tr("an unknown exception occurred.");
    endAfterException({redSpan +
                       tr("unable to continue processing - an unknown exception "
                          "occurred.") +
                       QStringLiteral("</span>")},
                      what, what);
  }
}

void QVornaAnalysisThread::noteFailure(const QString& line) {
  if (!jobQueue)
    return;
  QMutexLocker lock(&jobQueue->mutex);
  jobQueue->failure = line;
}

void QVornaAnalysisThread::noteReadFailure(const QString& reason) {
  if (!jobQueue)
    return;
  QMutexLocker lock(&jobQueue->mutex);
  jobQueue->readFailed = true;
  jobQueue->readFailure = reason;
}

void QVornaAnalysisThread::noteRefusal(const QString& line) {
  if (!jobQueue)
    return;
  QMutexLocker lock(&jobQueue->mutex);
  jobQueue->runRefused = true;
  jobQueue->refusedStage = stage;
  // A box the run has shown already (an SQL error, a refused recording) is not shown twice.
  jobQueue->refusal = refusalShown ? QString() : line;
}

void QVornaAnalysisThread::endAfterException(const QStringList& lines, const QString& reason,
                                             const QString& failure) {
  // Every way out of a run gives the cursor back and closes the connection.
  postGuiTask(QStringLiteral("EndWaitCursor"));
  {
    QMutexLocker lock(logMutex);
    *logLines << lines;
  }
  closeDatabase();
  if (jobQueue)
    jobQueue->undoJobStart(true);
  // A reader that threw left the run without its data, as a reader that failed does.
  if (std::exchange(readingData, false))
    noteReadFailure(reason);
  else
    noteRefusal(reason.toHtmlEscaped());
  noteFailure(failure);
  Q_EMIT updateLog();
  Q_EMIT threadCanceled();
}

void QVornaAnalysisThread::runStage(bool* stopRequested) {
  const QDateTime start = QDateTime::currentDateTime();
  QString pendingError;
  // The pending error is the engine's (not a reading or database step's) text.
  bool engineText = false;
  // The pending error is that of reading the file's samples: the run never had the data.
  bool readFailed = false;
  engineLoggedError.clear();
  stageClosingWords.clear();
  refusalShown = false;
  bool cursorPosted = false;

  const auto undoStart = [this](bool clearSaveEdited) {
    if (jobQueue)
      jobQueue->undoJobStart(clearSaveEdited);
  };
  const auto closing = [&] {
    closeDatabase();
    if (!batchRunning() && !cursorPosted)
      postGuiTask(QStringLiteral("EndWaitCursor"));
  };
  const auto stopPath = [&] {
    if (batchRunning())
      appendLog({dashLine(), tr("... batch processing stopped on user request."), dashLine()});
    else
      appendLog({tr("... processing stopped on user request.")});
    postGuiTask(QStringLiteral("EndWaitCursor"));
    cursorPosted = true;
    undoStart(true);
    Q_EMIT threadCanceled();
    closing();
  };
  const auto endChecks = [&] {
    if (anyCancelFlag()) {
      // The step that was canceled is the line before.
      noteFailure(lastLogLine.isEmpty() ? tr("processing canceled")
                                        : tr("%1 (processing canceled)").arg(lastLogLine));
      appendLog({tr("... processing canceled.")});
      if (!saveEdited)
        undoStart(false);
      Q_EMIT threadCanceled();
      closing();
      return;
    }
    checkPause();
    if (stopPressed()) {
      Q_EMIT threadCanceled();
    } else {
      if (jobQueue && !saveEdited) {
        QMutexLocker lock(&jobQueue->mutex);
        jobQueue->runEnded = stage >= lastStage;
      }
      Q_EMIT threadFinished();
    }
    closing();
  };

  if (fileList.isEmpty()) {
    appendLog({tr("no files registered: nothing to do!")});
    endChecks();
    return;
  }

  // Without a study folder there is no log file: the path would lie in the filesystem root.
  logFileName = QStringLiteral("qvornalog.html");
  logPath = studyFolder.trimmed().isEmpty()
                ? QString()
                : QDir::cleanPath(studyFolder + QLatin1Char('/') + logFileName);
  logFolder = logPath.left(logPath.size() - logFileName.size());
  {
    QMutexLocker lock(logFilePathMutex);
    *logFilePath = logPath;
  }
  Q_EMIT updateLogFilePath();

  if (selection.dataSetIndex == 0 && !saveEdited)
    writeLogHeader(start);

  // An EDA rate whose rows the save cannot tell apart is refused before any file is read: the
  // run would otherwise do every stage and lose it at the save. So is a number of the study no
  // page offers (a file edited by hand): the run would go on with a value nobody chose.
  if (stage == 0 && !saveEdited) {
    if (analysisType == QVorna::EDA)
      pendingError = edaRateRefusal(studyDefinition.EDA_AnalysisSampleRate);
    const char* group = studySettingsSection(analysisType);
    if (pendingError.isEmpty() && group)
      pendingError = studySettingsRefusal(studyDefinition, group);
  }
  const bool refusedAtStart = !pendingError.isEmpty();

  for (int i = 0; !refusedAtStart && i < fileList.size(); ++i) {
    if (stage == 0 && !saveEdited) {
      if (analysisType != QVorna::VIEWRESULTS) {
        QStringList lines;
        if (i > 0)
          lines << dashLine();
        const int number = batchRunning() ? batchIndex() + 1 : i + 1;
        lines << tr("==> start working (stage %1) on file %2 :").arg(stage + 1).arg(number)
              << plain(fileList.at(i));
        appendLog(lines);
        if (analysisType == QVorna::ERPERF) {
          const QString readWith = selection.sensorConfig.SourceFilePath.toQString();
          appendLog({tr("using the sensor configuration file:"), plain(readWith)});
          // The predefined correction finds its EOG sensors by label in this configuration, not
          // in the one its settings name: where the two differ, the log says so.
          const QVornaData::QVornaDef& d = studyDefinition;
          if (!d.ERPERF_OccularPromptForSettingsStatus && d.ERPERF_OccularDoCorrectionStatus)
            if (const QString note =
                    QVornaOcular::configurationNote(d.ERPERF_OccularSensorCap, readWith);
                !note.isEmpty())
              appendLog({plain(note)});
        }
      }
      engineText = false;
      readingData = true;
      pendingError = readData(i);
      readingData = false;
      readFailed = !pendingError.isEmpty();
      if (readFailed)
        continue;
      bool previousEditingUsed = false;
      pendingError = openingRefusal();
      if (!pendingError.isEmpty())
        continue;
      pendingError = prepareDatabaseSession(&previousEditingUsed, i);
      if (!pendingError.isEmpty())
        continue;
      // A resumed EDA analysis goes on with the series it stored, at their stored rate. A resumed
      // ECG analysis reloads its R times only: its signal is brought to the rate the first session
      // analysed, or the stored beats would fall on other samples of another signal.
      const bool storedSignal = previousEditingUsed && analysisType == QVorna::EDA;
      if (!storedSignal) {
        pendingError = resampleChannels(i);
        if (!pendingError.isEmpty())
          continue;
      }
      // A study rate of 0 leaves the channel at its own rate, which may be one the save cannot
      // store: refused before the first stage.
      pendingError = storedEdaRateRefusal();
      if (!pendingError.isEmpty())
        continue;
      pendingError = runEngine(stopRequested, stage, i);
      engineText = true;
      continue;
    }
    if (saveEdited) {
      // The save counts as done only where it stored the edits (a declined overwrite stores
      // nothing and still ends without an error).
      setResultsSaved(false);
      appendLog({tr("saving/updating edited data ...")});
    } else if (analysisType == QVorna::VIEWRESULTS) {
      if (pendingError.isEmpty()) {
        pendingError = runEngine(stopRequested, stage, i);
        engineText = true;
      }
      continue;
    } else {
      appendLog({tr("continue processing (stage ") + QString::number(stage + 1) +
                 QStringLiteral(") ...")});
    }
    if (pendingError.isEmpty()) {
      pendingError = runEngine(stopRequested, stage, i);
      engineText = true;
    }
  }

  // A user's No to replacing the stored results is no error: said plainly, the run ends as
  // canceled.
  if (!pendingError.isEmpty() && engineText && overwriteDeclined && !*stopRequested) {
    appendLog({plain(pendingError) + QLatin1Char(' ') + tr("The stored results are kept.")});
    pendingError.clear();
  }
  if (!pendingError.isEmpty()) {
    if (*stopRequested) {
      stopPath();
      return;
    }
    const bool skipNote =
        analysisType == QVorna::ERPERF && studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus;
    QStringList lines;
    // An error the engine logged itself is not repeated. The ERP/ERF engine's texts are HTML log
    // lines (their file names and messages escaped where they were built); other texts are
    // escaped here.
    const QString reason =
        engineText && analysisType == QVorna::ERPERF ? pendingError : plain(pendingError);
    if (!engineText || pendingError != engineLoggedError)
      lines << reason;
    lines << redSpan +
                 (skipNote ? tr("... unable to continue analysis.  Make sure no conflicting "
                                "dummy files are in the way.")
                           : tr("... unable to continue analysis.")) +
                 QStringLiteral("</span>");
    appendLog(lines);
    noteFailure(reason);
    if (!saveEdited)
      undoStart(false);
    if (readFailed)
      noteReadFailure(pendingError);
    else
      noteRefusal(reason);
    Q_EMIT threadCanceled();
    closing();
    return;
  }
  if (!*stopRequested && !anyCancelFlag()) {
    // A save of the edits that stands in for the last stage, undone before, ends as that stage.
    const int ended = saveEdited && undoneStage >= lastStage ? undoneStage : stage;
    QString done;
    if (!stageClosingWords.isEmpty())
      done = stageClosingWords.toHtmlEscaped();
    else if (ended < lastStage && batchRunning())
      done = tr("done.");
    else if (ended + 1 == lastStage && analysisType == QVorna::ECG)
      // Nothing is left to inspect: the last stage computes the beat parameters and saves them.
      done = studyDefinition.RESULTS_StorageType == QLatin1String("MATLAB")
                 ? tr("done. Press RESUME ANALYSIS to compute the beat parameters and save the "
                      "results to their MAT file (the last stage).")
                 : tr("done. Press RESUME ANALYSIS to compute the beat parameters and save the "
                      "results to the results database (the last stage).");
    else if (ended < lastStage)
      done = tr("done. Press RESUME ANALYSIS to continue processing.");
    else if (analysisType == QVorna::ERPERF && stage == 5)
      done = tr("ERP/ERF analysis completed. ");
    else
      done = tr("done. ");
    appendLog({done});
  }
  if (*stopRequested) {
    stopPath();
    return;
  }
  endChecks();
}

QString QVornaAnalysisThread::analysedChannelKindRefusal() const {
  const char* what = analysisType == QVorna::ECG       ? "ECG"
                     : analysisType == QVorna::EDA     ? "EDA"
                     : analysisType == QVorna::STARTLE ? "EMG"
                                                       : nullptr;
  if (!what || !document)
    return {};
  QMutexLocker lock(&document->documentMutex);
  const vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds)
    return {};
  const std::vector<vornaIo::vornaString>& names = ds->signalList.SignalNames;
  for (qsizetype i = 0; i < selection.channels.size(); ++i) {
    const ImportSignalsChannel& entry = selection.channels.at(i);
    // Only the analysed channel must carry the signal; shown and reference channels may be any.
    if (selection.roles.value(i, 0) != 0 || entry.isReference || entry.channel < 0 ||
        entry.channel >= static_cast<int>(names.size()))
      continue;
    const QString label = names[static_cast<std::size_t>(entry.channel)].toQString().trimmed();
    bool status = false;
    bool annotations =
        label == QLatin1String("EDF Annotations") || label == QLatin1String("BDF Annotations");
    if (dataFormat == QVorna::BDF && ds->biosemiHeader) {
      const vornaFileTypes::vornaBiosemiHeader& header = *ds->biosemiHeader;
      const int signal = vornaFileTypes::BiosemiListedSignal(header, entry.channel);
      status = signal >= 0 && signal == header.statusChannel;
      annotations = annotations || (signal >= 0 && header.isAnnotationSignal(signal));
    }
    const QString kind = QString::fromLatin1(what);
    if (status)
      return tr("\"%1\" is the recording's status channel: it holds trigger codes, no %2 signal. "
                "Open the recording again and choose its %2 channel (VIEW RAW shows the status "
                "channel).")
          .arg(label, kind);
    if (annotations)
      return tr("\"%1\" is the recording's annotation channel: it holds annotation texts, no %2 "
                "signal. Open the recording again and choose its %2 channel.")
          .arg(label, kind);
  }
  return {};
}

QString QVornaAnalysisThread::openingRefusal() {
  // A trigger or annotation channel taken for the analysed one would be filtered and scored as a
  // signal, and its rows stored: refused before anything is written.
  if (!saveEdited)
    if (const QString refusal = analysedChannelKindRefusal(); !refusal.isEmpty())
      return refusal;
  // A study rate of 0 leaves the EDA channel at its own rate, known once it is read; another
  // rate was judged at the run's start, and the channel is brought to it only after this.
  if (analysisType == QVorna::EDA)
    return studyDefinition.EDA_AnalysisSampleRate > 0 ? QString() : storedEdaRateRefusal();
  if (analysisType == QVorna::STARTLE && document && !saveEdited) {
    QMutexLocker lock(&document->documentMutex);
    const vornaFileTypes::vornaTimingSet& set = document->timingSet;
    if (set.conditions.find(startleTrials(set).tag.toStdString()) == set.conditions.end())
      return startleTimingRefusal(shownStartleTag(studyDefinition.STARTLE_MarkerTag), set);
  }
  return {};
}

QString QVornaAnalysisThread::runEngine(bool* stopRequested, int stageIndex, int fileIndex) {
  switch (analysisType) {
  case QVorna::TOOLS_REDUCEANDDECIMATE:
    return RunTOOLS_ReduceAndDecimate(stopRequested, stageIndex, fileIndex);
  case QVorna::SPECTRAL:
    return runSpectralAnalysis(stopRequested, stageIndex, fileIndex);
  case QVorna::VIEWRESULTS:
    return runViewResults(stopRequested, stageIndex, fileIndex);
  case QVorna::ERPERF:
    return runErpErfAnalysis(*stopRequested, stageIndex, fileIndex);
  case QVorna::ECG:
    return runEcgAnalysis(stopRequested, stageIndex, fileIndex);
  case QVorna::EDA:
    return runEdaAnalysis(stopRequested, stageIndex, fileIndex);
  case QVorna::STARTLE:
    return runStartleAnalysis(stopRequested, stageIndex, fileIndex);
  case QVorna::MARKER:
    return runMarkerAnalysis(stopRequested, stageIndex, fileIndex);
  default:
    return {};
  }
}

QString QVornaAnalysisThread::RunTOOLS_ReduceAndDecimate(bool*, int, int) {
  // A study list with nothing in it holds the one text "EMPTY".
  const QStringList& keep = studyDefinition.RAWTOOLS_ReduceDecimate_ChannelsToKeep;
  if (keep.isEmpty() || keep == QStringList{QStringLiteral("EMPTY")})
    return QStringLiteral(
        "RunTOOLS_ReduceAndDecimate: no channels left after reduction - nothing to do!");
  if (selection.dataSetIndex < 0 || selection.dataSetIndex >= fileList.size())
    return QStringLiteral("RunTOOLS_ReduceAndDecimate: no data file selected - nothing to do!");
  // Reduction and decimation write no file yet: say so instead of reporting "done.".
  return QStringLiteral(
      "RunTOOLS_ReduceAndDecimate: reducing and decimating is not available - nothing was "
      "written!");
}

} // namespace QVornaDataProcessing
