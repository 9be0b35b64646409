// ERP/ERF stages 4 and 5: settling the artefact parameters, building the editing matrices and the
// bad-channel files, then the editing of the matrix, the averaging and the final reload.
#include "analysis/erpavgfiles.h"
#include "analysis/erpstageoutputs.h"
#include "analysis/erpsteptext.h"
#include "analysis/qvornaanalysisthread.h"
#include "dialogs/editaem/aemfiles.h"
#include "dialogs/epochwindow.h"
#include "document/qvornadoc.h"
#include "shell/logcategory.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

namespace QVornaDataProcessing {

namespace {

// "[Abs, Std, Trans]" of the selected criteria.
QString criteriaText(bool abs, bool std, bool trans) {
  QStringList names;
  if (abs)
    names << QStringLiteral("Abs");
  if (std)
    names << QStringLiteral("Std");
  if (trans)
    names << QStringLiteral("Trans");
  return QStringLiteral("[") + names.join(QStringLiteral(", ")) + QStringLiteral("]");
}

// The window of the artefact parameters for the log: "10 pretrig, 50 posttrig" or the total.
QString windowText(const ArtefactParametersReply& a) {
  if (a.ERPERF_ArtefactsUseTotalIntervalStatus)
    return QVornaAnalysisThread::tr("total interval");
  return QString::number(a.ERPERF_ArtefactsUseOnlyPreTrig) +
         QVornaAnalysisThread::tr(" pretrig, ") +
         QString::number(a.ERPERF_ArtefactsUseOnlyPostTrig) + QVornaAnalysisThread::tr(" posttrig");
}

} // namespace

void QVornaAnalysisThread::setArtefactParameters(const ArtefactParametersReply& reply,
                                                 bool canceled) {
  artefactParameters = reply;
  artefactParametersCanceled = canceled;
}

arma::Col<double> QVornaAnalysisThread::artefactTimeStatus(const ArtefactParametersReply& a,
                                                           int pre, int post) {
  const int length = pre + 1 + post;
  if (length < 1)
    throw std::out_of_range(
        QStringLiteral("an epoch of %1 pre- and %2 post-trigger samples holds no sample")
            .arg(pre)
            .arg(post)
            .toStdString());
  arma::Col<double> status(static_cast<arma::uword>(length), arma::fill::zeros);
  if (a.ERPERF_ArtefactsUseTotalIntervalStatus) {
    status.ones();
    return status;
  }
  const int first = pre - a.ERPERF_ArtefactsUseOnlyPreTrig;
  const int last = pre + a.ERPERF_ArtefactsUseOnlyPostTrig;
  if (first < 0 || last >= length || first > last)
    throw std::out_of_range(QStringLiteral("the artefact window of %1 pre- and %2 post-trigger "
                                           "samples does not lie inside the epoch of %3 pre- "
                                           "and %4 post-trigger samples")
                                .arg(a.ERPERF_ArtefactsUseOnlyPreTrig)
                                .arg(a.ERPERF_ArtefactsUseOnlyPostTrig)
                                .arg(pre)
                                .arg(post)
                                .toStdString());
  status.subvec(static_cast<arma::uword>(first), static_cast<arma::uword>(last)).ones();
  return status;
}

int QVornaAnalysisThread::artefactWindowLength(const ArtefactParametersReply& a, int pre,
                                               int post) {
  return a.ERPERF_ArtefactsUseTotalIntervalStatus
             ? pre + 1 + post
             : a.ERPERF_ArtefactsUseOnlyPreTrig + a.ERPERF_ArtefactsUseOnlyPostTrig + 1;
}

QString QVornaAnalysisThread::editingWeightsPath(const QString& aemPath) {
  // The dialog writes the file under this name: both sides take it from one rule.
  return QVornaDialogs::EditAem::companionNames(aemPath, 0).weFilePath;
}

bool QVornaAnalysisThread::designatesRecordingReference(
    const vornaData::vornaSensorConfig& config) {
  return config.NSensorsNotInRawFile > 0 ||
         std::any_of(config.SensorRefWeight.begin(), config.SensorRefWeight.end(),
                     [](double w) { return w != 0.0; });
}

void QVornaAnalysisThread::removeEarlierBadChannelFiles(const QString& sessionPath) {
  const QFileInfo session(sessionPath);
  const QDir folder = session.absoluteDir();
  const QRegularExpression estName(QStringLiteral("^") +
                                   QRegularExpression::escape(session.fileName()) +
                                   QStringLiteral("\\.[0-9]+est$"));
  const QStringList found = folder.entryList({session.fileName() + QStringLiteral(".*est")},
                                             QDir::Files | QDir::CaseSensitive);
  for (const QString& name : found)
    if (estName.match(name).hasMatch())
      QFile::remove(folder.filePath(name));
  QFile::remove(sessionPath + QStringLiteral(".AEM.AWE"));
}

QStringList QVornaAnalysisThread::earlierAveragingOutputs(const QString& weightsPath,
                                                          const QString& epochPath) {
  QStringList found;
  for (const QString& path : {weightsPath, QVornaDialogs::EditAem::trialIndexFilePath(weightsPath)})
    if (!path.isEmpty() && QFileInfo::exists(path))
      found << path;
  const erpAverage::FileNames names = erpAverage::fileNames(epochPath, false);
  if (!names.valid)
    return found;
  const QString folder = epochPath.left(epochPath.lastIndexOf(QLatin1Char('/')) + 1);
  const QString averages = QFileInfo(epochPath).fileName() + QStringLiteral(".at");
  const QString approximations = QFileInfo(names.stem).fileName();
  QStringList averageFiles;
  QStringList entries =
      QDir(folder.isEmpty() ? QStringLiteral(".") : folder).entryList(QDir::Files, QDir::NoSort);
  // In the order of their names' characters, whatever the locale.
  std::sort(entries.begin(), entries.end());
  for (const QString& name : entries) {
    if (name.startsWith(approximations))
      found << folder + name;
    else if (name.startsWith(averages))
      averageFiles << folder + name;
  }
  return found + averageFiles;
}

QString QVornaAnalysisThread::runErpStage4(bool& canceled, int /*fileIndex*/) {
  const QVornaData::QVornaDef& def = studyDefinition;
  if (!def.ERPERF_ArtefactsPromptForSettingsStatus) {
    appendLog({tr("using predefined artefact parameter selection. ")});
    ArtefactParametersReply& a = artefactParameters;
    a.ERPERF_ArtefactsUseTotalIntervalStatus = def.ERPERF_ArtefactsUseTotalIntervalStatus;
    a.ERPERF_ArtefactsUseOnlyStatus = def.ERPERF_ArtefactsUseOnlyStatus;
    // The window's points are the study's at its data samplerate, as the epoch's are.
    a.ERPERF_ArtefactsUseOnlyPreTrig = epochWindow::pointsAt(
        def.ERPERF_ArtefactsUseOnlyPreTrig, def.ERPERF_GeneralSampleRate, epochRate);
    a.ERPERF_ArtefactsUseOnlyPostTrig = epochWindow::pointsAt(
        def.ERPERF_ArtefactsUseOnlyPostTrig, def.ERPERF_GeneralSampleRate, epochRate);
    a.ERPERF_ArtefactsCalcWithoutARStatus = def.ERPERF_ArtefactsCalcWithoutARStatus;
    a.ERPERF_ArtefactsCalcWithARStatus = def.ERPERF_ArtefactsCalcWithARStatus;
    a.ERPERF_ArtefactsFindBadChanStatus = def.ERPERF_ArtefactsFindBadChanStatus;
    a.ERPERF_ArtefactsFindBadChanStdFac = def.ERPERF_ArtefactsFindBadChanStdFac;
    a.ERPERF_ArtefactsFindBadChanParamAbsStatus = def.ERPERF_ArtefactsFindBadChanParamAbsStatus;
    a.ERPERF_ArtefactsFindBadChanParamStdStatus = def.ERPERF_ArtefactsFindBadChanParamStdStatus;
    a.ERPERF_ArtefactsFindBadChanParamTransStatus = def.ERPERF_ArtefactsFindBadChanParamTransStatus;
    a.ERPERF_ArtefactsFindBadTrialsStatus = def.ERPERF_ArtefactsFindBadTrialsStatus;
    a.ERPERF_ArtefactsFindBadTrialsStdFac = def.ERPERF_ArtefactsFindBadTrialsStdFac;
    a.ERPERF_ArtefactsFindBadTrialsParamAbsStatus = def.ERPERF_ArtefactsFindBadTrialsParamAbsStatus;
    a.ERPERF_ArtefactsFindBadTrialsParamStdStatus = def.ERPERF_ArtefactsFindBadTrialsParamStdStatus;
    a.ERPERF_ArtefactsFindBadTrialsParamTransStatus =
        def.ERPERF_ArtefactsFindBadTrialsParamTransStatus;
  } else {
    appendLog({tr("prompting for artefact parameter selection ... ")});
    postGuiTask(QStringLiteral("ERPERF_ConfigureArtefactParams"));
  }
  if (artefactParametersCanceled)
    return {};

  const ArtefactParametersReply a = artefactParameters;
  // The reload takes the editing matrix of the chosen reference.
  artefactCalcWithAverageReference = a.ERPERF_ArtefactsCalcWithARStatus;
  const int pre = epochSettings.ERPERF_EpochsPreTrig;
  const int post = epochSettings.ERPERF_EpochsPostTrig;
  // A window the epoch does not hold (an epoch the run's own dialog shortened, say) is said in
  // words, as the dialogs say it.
  if (!a.ERPERF_ArtefactsUseTotalIntervalStatus &&
      !epochWindow::artefactWindowFits(a.ERPERF_ArtefactsUseOnlyPreTrig,
                                       a.ERPERF_ArtefactsUseOnlyPostTrig, pre, post))
    return erpStep::redLine(epochWindow::artefactWindowRefusal(a.ERPERF_ArtefactsUseOnlyPreTrig,
                                                               a.ERPERF_ArtefactsUseOnlyPostTrig,
                                                               pre, post, 0.0)
                                .toHtmlEscaped());
  const arma::Col<double> timeStatus = artefactTimeStatus(a, pre, post);
  const int W = artefactWindowLength(a, pre, post);

  // The editing matrices and the bad-channel files they are built with belong together.
  const QString session = workingFilePath;
  ErpStageOutputs outputs;
  for (const char* suffix : {".AEM", ".AEM.AR", ".AEM.AWE"})
    outputs.add(session + QLatin1String(suffix));
  const QFileInfo sessionInfo(session);
  outputs.addMatching(sessionInfo.path(),
                      QRegularExpression(QStringLiteral("^") +
                                         QRegularExpression::escape(sessionInfo.fileName()) +
                                         QStringLiteral("\\.[0-9]+est$")));
  const QString result = runErpStage4Steps(canceled, a, timeStatus, W);
  settleErpOutputs(outputs, result, canceled);
  return result;
}

QString QVornaAnalysisThread::runErpStage4Steps(bool& canceled, const ArtefactParametersReply& a,
                                                const arma::Col<double>& timeStatus, int W) {
  ErpStepOptions options;
  options.cursor = false;
  options.guard = "CalcAutoEditMat";
  const QString session = workingFilePath;
  // The status files decide which channels enter the average reference and which the editing
  // marks bad in every trial: those of an earlier run (another reference, another channel
  // count, a search switched on then) must not stand in for this run's. Only a run that reuses
  // existing files keeps them.
  if (!studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus)
    removeEarlierBadChannelFiles(session);
  QString result = runErpStep(
      tr("calculate editing parameters  (no avg ref; ") + windowText(a) + QStringLiteral(") ..."),
      options, [&](bool& skipped) {
        return CalcAutoEditMat(canceled, skipped, currentAemPath, session, false, false, false,
                               timeStatus, true, -1, W);
      });
  if (!result.isEmpty() || canceled)
    return result;
  // The matrix the bad-channel searches judge: the first pass's, whatever the later pass names.
  const QString aemPath = currentAemPath;

  // Both bad-channel searches log their limit and criteria the same way; `search` gets the
  // criteria as 0/1 switches and the limit factor.
  const auto findBad = [&](const QString& limitText, double factor, bool abs, bool std, bool trans,
                           const char* guard,
                           const std::function<QString(bool&, int, int, int, double)>& search) {
    appendLog({limitText + QString::number(factor, 'g', 6) + QStringLiteral(" ...")});
    options.guard = guard;
    return runErpStep(tr("based on ") + criteriaText(abs, std, trans) + QStringLiteral(" ..."),
                      options, [&](bool& skipped) {
                        return search(skipped, abs ? 1 : 0, std ? 1 : 0, trans ? 1 : 0, factor);
                      });
  };

  if (a.ERPERF_ArtefactsCalcWithARStatus && a.ERPERF_ArtefactsFindBadChanStatus) {
    result = findBad(
        tr("finding bad channels using std. limit factor = "), a.ERPERF_ArtefactsFindBadChanStdFac,
        a.ERPERF_ArtefactsFindBadChanParamAbsStatus, a.ERPERF_ArtefactsFindBadChanParamStdStatus,
        a.ERPERF_ArtefactsFindBadChanParamTransStatus, "FindBadChan",
        [&](bool& skipped, int useAbs, int useStd, int useTrans, double factor) {
          QString logLine;
          return FindBadChan(canceled, skipped, logLine, aemPath, useAbs, useStd, useTrans, factor);
        });
    if (!result.isEmpty() || canceled)
      return result;
  }

  if (a.ERPERF_ArtefactsCalcWithARStatus && a.ERPERF_ArtefactsFindBadTrialsStatus) {
    result = findBad(
        tr("finding bad channels in trials using std. limit factor = "),
        a.ERPERF_ArtefactsFindBadTrialsStdFac, a.ERPERF_ArtefactsFindBadTrialsParamAbsStatus,
        a.ERPERF_ArtefactsFindBadTrialsParamStdStatus,
        a.ERPERF_ArtefactsFindBadTrialsParamTransStatus, "FindBadChanTrial",
        [&](bool& skipped, int useAbs, int useStd, int useTrans, double factor) {
          return FindBadChanTrial(canceled, skipped, aemPath, useAbs, useStd, useTrans, factor);
        });
    if (!result.isEmpty() || canceled)
      return result;
  }

  if (a.ERPERF_ArtefactsCalcWithARStatus) {
    bool designated = false;
    if (document) {
      QMutexLocker lock(&document->documentMutex);
      designated = designatesRecordingReference(document->sensorConfig);
    }
    if (!designated)
      return QStringLiteral("<span style=\"color:#ff0000\">") +
             tr("## Cannot calculate artefact parameters using an average reference without") +
             QStringLiteral("</span>") + QStringLiteral("<br>") +
             QStringLiteral("<span style=\"color:#ff0000\">") +
             tr("## a designated recording reference sensor in the configuration file!") +
             QStringLiteral("</span>");
    options.guard = "CalcAutoEditMat(AR)";
    // A status file whose search is switched off was not written by this run: all channels
    // are then good for that part (a fresh folder has none, an old one must not be read).
    const bool trialStatus = a.ERPERF_ArtefactsFindBadTrialsStatus;
    const bool channelStatus = a.ERPERF_ArtefactsFindBadChanStatus;
    result = runErpStep(
        tr("calculate editing parameters  (avg ref; ") + windowText(a) + QStringLiteral(") ..."),
        options, [&](bool& skipped) {
          return CalcAutoEditMat(canceled, skipped, currentAemPath, session, true, trialStatus,
                                 channelStatus, timeStatus, true, -1, W);
        });
    if (!result.isEmpty() || canceled)
      return result;
  }
  return reloadErpErfStage(4);
}

QString QVornaAnalysisThread::runErpStage5(bool& canceled, int /*fileIndex*/) {
  const QString weights = editingWeightsPath(currentAemPath);
  // Without a matrix suffix there is no weights file to look for or to have written.
  if (weights.isEmpty())
    return QStringLiteral("<span style=\"color:#ff0000\">") +
           tr("## the editing matrix has no .AEM or .AEM.AR suffix:") +
           QStringLiteral("<br></span><span style=\"color:#ff0000\">## ") +
           currentAemPath.toHtmlEscaped() + QStringLiteral("<br></span>");

  QString task;
  if (!studyDefinition.ERPERF_ThresholdPromptForSettingsStatus) {
    appendLog({tr("using automatic artefact thresholding. ")});
    task = QStringLiteral("ERPERF_DoEditAEMSilent");
  } else {
    appendLog({tr("prompting for artefact threshold ... ")});
    task = QStringLiteral("ERPERF_DoEditAEM");
  }
  bool skip = false;
  if (document) {
    QMutexLocker lock(&document->documentMutex);
    skip = document->studyDefinition.ERPERF_GeneralSkipStepIfFileExistsStatus;
  }
  if (skip && QFileInfo::exists(weights)) {
    appendLog({tr("WE file exists, continuing with next step.")});
    task = QStringLiteral("ERPERF_EditAEMUpdateEConfig");
  }
  // A record the user set by hand is replaced by a batch's automatic editing only as its start
  // was answered.
  std::optional<AnalysisJobQueue::HandSetRecord> handSet;
  if (task == QLatin1String("ERPERF_DoEditAEMSilent") && batchRunning() && jobQueue &&
      QFileInfo::exists(weights) &&
      QFileInfo::exists(QVornaDialogs::EditAem::handSetMarkPath(weights))) {
    handSet.emplace();
    handSet->record = weights;
    {
      QMutexLocker lock(&jobQueue->mutex);
      handSet->fate = jobQueue->handSetEditing;
    }
    const QString open = QStringLiteral("<span style=\"color:#610B0B\">## ");
    const QString close = QStringLiteral("</span>");
    if (handSet->fate == AnalysisJobQueue::HandSetEditing::Keep) {
      appendLog(
          {open +
               tr("the editing record set by hand is kept; the recording is averaged with it:")
                   .toHtmlEscaped() +
               close,
           open + weights.toHtmlEscaped() + close});
      task = QStringLiteral("ERPERF_EditAEMUpdateEConfig");
    } else if (handSet->fate == AnalysisJobQueue::HandSetEditing::KeepCopy) {
      const QString failure = QVornaDialogs::EditAem::copyHandSetRecord(weights, &handSet->copy);
      // Without its copy the record is not replaced: the stage fails, the record stays.
      if (!failure.isEmpty()) {
        QString html;
        for (const QString& line : failure.split(QLatin1Char('\n')))
          html += erpStep::redLine(line.toHtmlEscaped());
        return html + erpStep::redLine(tr("The record set by hand stays as it is. Then start the "
                                          "analysis of the recording again."));
      }
      {
        QMutexLocker lock(&jobQueue->mutex);
        jobQueue->handSetRecords.push_back(*handSet);
      }
      appendLog(
          {open + tr("the editing record set by hand is kept as a copy:").toHtmlEscaped() + close,
           open + handSet->copy.toHtmlEscaped() + close});
    }
  }
  const QString aemPath = currentAemPath;
  const bool averageReference = artefactParameters.ERPERF_ArtefactsCalcWithARStatus;
  const QString epochs = workingFilePath;
  // The editing record (weights, their trial list and the trial validity matrix), the averages
  // of every condition, the approximated trials and the configuration beside them belong
  // together: they are taken before the editing writes its record.
  ErpStageOutputs outputs;
  for (const QString& path : {weights, QVornaDialogs::EditAem::trialIndexFilePath(weights),
                              QVornaDialogs::EditAem::handSetMarkPath(weights),
                              QVornaDialogs::EditAem::companionNames(aemPath, 0).tvmFilePath})
    outputs.add(path);
  const erpAverage::FileNames names = erpAverage::fileNames(epochs, averageReference);
  if (names.valid) {
    const QFileInfo epochInfo(epochs);
    const auto startingWith = [](const QString& name) {
      return QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(name));
    };
    outputs.addMatching(epochInfo.path(),
                        startingWith(epochInfo.fileName() + QStringLiteral(".at")));
    outputs.addMatching(epochInfo.path(), startingWith(QFileInfo(names.stem).fileName()));
    outputs.add(adjustedConfigPath(5, names.approximated));
  }
  postGuiTask(
      task, [&] { *taskText = aemPath; }, [] {});
  if (aemEditingFailed) {
    settleErpOutputs(outputs, aemErrorText.isEmpty() ? tr("the editing failed") : aemErrorText,
                     canceled);
    return aemErrorText;
  }
  if (aemEditingCanceled) {
    // Nothing of this run replaces them: the user must not take them for this editing's.
    const QStringList stay = earlierAveragingOutputs(weights, workingFilePath);
    if (!stay.isEmpty()) {
      const QString open = QStringLiteral("<span style=\"color:#610B0B\">");
      const QString close = QStringLiteral("</span>");
      QStringList lines{open +
                        tr("## artefact editing canceled: these files of an earlier run stay "
                           "beside the epochs:") +
                        close};
      for (const QString& path : stay)
        lines << open + QStringLiteral("## ") + path.toHtmlEscaped() + close;
      appendLog(lines);
    }
    return {};
  }

  ErpStepOptions options;
  options.cursor = false;
  options.logText = false;
  options.guard = "AvgApprox";
  const QString result = runErpStep(
      averageReference ? tr("averaging approximated trials and applying an average reference ...")
                       : tr("averaging approximated trials ..."),
      options, [&](bool& skipped) {
        return AvgApprox(canceled, skipped, workingFilePath, epochs, averageReference);
      });
  const QString ended =
      !result.isEmpty() || canceled || aemEditingCanceled ? result : reloadErpErfStage(5);
  settleErpOutputs(outputs, ended, canceled);
  // A failed stage put the record back: only a completed one replaced or kept it.
  if (handSet && handSet->fate != AnalysisJobQueue::HandSetEditing::KeepCopy && ended.isEmpty() &&
      !canceled) {
    QMutexLocker lock(&jobQueue->mutex);
    jobQueue->handSetRecords.push_back(*handSet);
  }
  return ended;
}

} // namespace QVornaDataProcessing
