// ERP/ERF stages 2 and 3: settling the epoch and ocular-correction settings, running the epoch
// extraction and the ocular correction under the step protocol, and reloading their output.
#include "analysis/erpstageoutputs.h"
#include "analysis/ocularsensors.h"
#include "analysis/qvornaanalysisthread.h"
#include "dialogs/epochwindow.h"
#include "document/qvornadoc.h"
#include "document/sensorlabels.h"

#include "core/vornastringlist.h"
#include "formats/rawegisfile.h"

#include <array>
#include <vector>

namespace QVornaDataProcessing {

// The reply and the cancel flag are stored as a pair: runErpStage2 tests the flag before it uses
// the settings, and ExtractEegEpochs later cuts by the same stored reply.
void QVornaAnalysisThread::setEpochSettings(const EpochsReply& reply, bool canceled) {
  epochSettings = reply;
  epochsCanceled = canceled;
}

// The counterpart for runErpStage3. The sensor fields of the reply are indexes into the
// recording's label list, so they hold for the sensor order of that recording.
void QVornaAnalysisThread::setOcularSettings(const OcularReply& reply, bool canceled) {
  ocularSettings = reply;
  ocularCanceled = canceled;
}

// Settles the settings first, then names the output files, runs ExtractEegEpochs through
// runErpStep and reloads the result. The returned text is empty after success as well as after a
// cancel, so a caller has to look at more than the text to tell them apart.
QString QVornaAnalysisThread::runErpStage2(bool& canceled, int fileIndex) {
  const QVornaData::QVornaDef& def = studyDefinition;
  // The study's points are meant at its data samplerate: the recording's rate, from the file the
  // epochs are cut from, gives them in its own points (an unreadable header is the step's to
  // refuse).
  {
    bool error = false;
    vornaIo::vornaString message;
    const vornaFileTypes::vornaRawEgisHeader header =
        vornaFileTypes::ReadRawEgisHeader(&error, &message, vornaIo::vornaString(workingFilePath));
    // A rate of 0.0 stands for an unreadable header or one without a positive rate. The stage goes
    // on regardless, because ExtractEegEpochs reads the same header again and returns the error
    // text.
    epochRate = !error && header.samplingRate > 0 ? double(header.samplingRate) : 0.0;
  }
  const QString conversion = epochWindow::studyEpochConversion(def, epochRate);
  if (!def.ERPERF_EpochsPromptForSettingsStatus) {
    appendLog({tr("using predefined epoch settings. ")});
    epochSettings = epochWindow::studyEpochsAt(def, epochRate);
    if (!conversion.isEmpty())
      appendLog({tr("%1, the recording's rate. ").arg(conversion)});
  } else {
    if (!conversion.isEmpty())
      appendLog({tr("%1, the recording's rate: the dialog offers these. ").arg(conversion)});
    appendLog({tr("prompting for epoch settings ... ")});
    // The answer is read from epochsCanceled and epochSettings right below, so it has to be stored
    // by the time this call returns.
    postGuiTask(QStringLiteral("ERPERF_ConfigureEpochs"));
  }
  if (epochsCanceled)
    return {};

  const EpochsReply& e = epochSettings;
  QStringList summary{tr("extracting trigger based epochs (") +
                      QString::number(e.ERPERF_EpochsPreTrig) + tr(" pretrigger, ") +
                      QString::number(e.ERPERF_EpochsPostTrig) + tr(" posttrigger), ")};
  // This chain picks the log text only. The filtering in ExtractEegEpochs tests the use-only and
  // the ignore flag separately and does not look at the use-all flag.
  if (e.ERPERF_EpochsUseAllEventsStatus)
    summary << tr("using all event codes...");
  else if (e.ERPERF_EpochsUseOnlyEventsStatus)
    summary << tr("using only the event codes ") + e.ERPERF_EpochsUseOnlyEvents.toHtmlEscaped() +
                   QStringLiteral("...");
  else if (e.ERPERF_EpochsIgnoreTrialsStatus)
    summary << tr("using all event codes but ignoring ") +
                   e.ERPERF_EpochsIgnoreEvents.toHtmlEscaped() + QStringLiteral("...");
  else
    summary << QString();
  // The parts follow the order of the events within each type. With 10 events and 4 parts the
  // share is 2.5, so a new part begins at events 3, 6 and 8, giving parts of 2, 3, 2 and 3 events;
  // the part number is appended to the code, so code 5 becomes 51 to 54.
  if (e.ERPERF_EpochsSubdivideInNPartsStatus)
    summary << tr("subdividing each event type in ") +
                   QString::number(e.ERPERF_EpochsSubdivideNParts) + tr(" parts.");
  appendLog(summary);

  // The index counts from zero and the message from one: index 3 in a list of three recordings is
  // reported as file 4. The test must come before the at() below, which requires a valid index.
  if (fileIndex < 0 || fileIndex >= fileList.size())
    return tr("no recording for file %1 - nothing to do!").arg(fileIndex + 1);
  const QString recording = fileList.at(fileIndex);
  // A copy is needed because the step gets workingFilePath as its output parameter and sets it to
  // the session file, both after a finished run and after a skip.
  const QString sequential = workingFilePath;
  // The epochs and their condition file belong together.
  ErpStageOutputs outputs;
  // The path is empty when the file name has no .TAW suffix. Nothing is registered then, and the
  // step itself refuses the file. The names must stay the same as those ExtractEegEpochs builds.
  if (const QString session = epochFilePath(sequential); !session.isEmpty()) {
    outputs.add(session);
    outputs.add(session + QStringLiteral(".CON"));
  }
  ErpStepOptions options;
  options.guard = "ExtractEegEpochs";
  // The event bookkeeping is the step's business; the stage does not use it afterwards.
  int eventTotal = 0;
  int typeTotal = 0;
  vornaIo::vornaStringList typeNames;
  std::vector<int32_t> typeCounts;
  const QString result = runErpStep({}, options, [&](bool& skipped) {
    return ExtractEegEpochs(canceled, skipped, workingFilePath, eventTotal, typeTotal, typeNames,
                            typeCounts, recording, sequential, dataFormat);
  });
  // A stopped extraction also returns an empty text, so canceled is tested too; without it a stop
  // would lead on to the reload.
  const QString ended = !result.isEmpty() || canceled ? result : reloadErpErfStage(2);
  // Settling comes after the reload and receives its text, so a failed reload counts in the
  // outcome as well.
  settleErpOutputs(outputs, ended, canceled);
  return ended;
}

// Takes the sensors from the study or from the dialog, logs the predictors, then runs RegressEOG
// on the epochs. With predefined settings the dialog still opens if a needed sensor is missing.
QString QVornaAnalysisThread::runErpStage3(bool& canceled, int fileIndex) {
  const QVornaData::QVornaDef& def = studyDefinition;
  bool prompt = def.ERPERF_OccularPromptForSettingsStatus;
  if (!prompt) {
    appendLog({tr("using predefined occular correction configuration. ")});
    // Only the sensors of the EOG channels switched on must exist: a box of a predictor that is
    // off (radial ones left "INVALID", say) would otherwise stop every batch for the dialog.
    const QStringList labels = QVornaMainWindow::sensorLabels(document);
    const std::array<QString, QVornaOcular::kBoxes> wanted = QVornaOcular::studyLabels(def);
    const std::array<bool, QVornaOcular::kBoxes> needed = QVornaOcular::usedBoxes(def);
    int index[QVornaOcular::kBoxes];
    bool allFound = true;
    for (int i = 0; i < QVornaOcular::kBoxes; ++i) {
      const auto k = static_cast<std::size_t>(i);
      // A label that is not found gives -1. That is accepted for a box not in use, and the -1 is
      // then carried into the settings.
      index[i] = static_cast<int>(labels.indexOf(wanted[k]));
      allFound = allFound && (index[i] >= 0 || !needed[k]);
    }
    if (!allFound) {
      appendLog({tr("one or more sensors could not be found - prompting for new settings ... "),
                 tr("not among the recording's sensors: ") +
                     QVornaOcular::missingStudySensors(def, labels)
                         .join(QStringLiteral(", "))
                         .toHtmlEscaped()});
      prompt = true;
    } else {
      // A dialog cancelled in an earlier run says nothing about predefined settings.
      ocularCanceled = false;
      OcularReply& o = ocularSettings;
      o.doCorrection = def.ERPERF_OccularDoCorrectionStatus;
      o.calibrateWithAllData = def.ERPERF_OccularCalibrateWithAllDataStatus;
      o.calibrateWithSpecificTrials = def.ERPERF_OccularCalibrateWithSpecificTrialsStatus;
      o.heogVeogConditions = def.ERPERF_OccularCalibrateHEOGVEOGConditions;
      o.reogCondition = def.ERPERF_OccularCalibrateREOGCondition;
      o.sensorCap = def.ERPERF_OccularSensorCap;
      o.heogStatus = def.ERPERF_OccularHEOGStatus;
      o.veogStatus = def.ERPERF_OccularVEOGStatus;
      o.lveogStatus = def.ERPERF_OccularLVEOGStatus;
      o.rveogStatus = def.ERPERF_OccularRVEOGStatus;
      o.reogStatus = def.ERPERF_OccularREOGStatus;
      o.reogRefStandard = def.ERPERF_OccularREOGRefStandardStatus;
      o.reogRefSpecial = def.ERPERF_OccularREOGRefSpecialStatus;
      // The positions follow the box order of QVornaOcular::studyLabels. Changing the order on one
      // side alone would assign sensors to the wrong channels without any error.
      o.lheog = index[0];
      o.rheog = index[1];
      o.lveogTop = index[2];
      o.lveogBottom = index[3];
      o.rveogTop = index[4];
      o.rveogBottom = index[5];
      o.reogLeftTop = index[6];
      o.reogLeftBottom = index[7];
      o.reogRightTop = index[8];
      o.reogRightBottom = index[9];
      o.reogRef = index[10];
    }
  } else {
    appendLog({tr("prompting for occular correction configuration ... ")});
  }
  if (prompt)
    postGuiTask(QStringLiteral("ERPERF_ConfigureOccular"));
  if (ocularCanceled)
    return {};

  const OcularReply& o = ocularSettings;
  // Left and right VEOG together make one predictor, and the VEOG switch without either side makes
  // none. HEOG on, both VEOG sides on and REOG off therefore give n = 2.
  const bool veog = o.veogStatus && (o.lveogStatus || o.rveogStatus);
  const int n = (o.heogStatus ? 1 : 0) + (veog ? 1 : 0) + (o.reogStatus ? 1 : 0);
  // Leaving out the correction is no failure: the stage still reloads, but runs no step and
  // registers no outputs.
  if (!o.doCorrection || n == 0) {
    appendLog({tr("occular correction omitted. ")});
    return reloadErpErfStage(3);
  }

  const QStringList labels = QVornaMainWindow::sensorLabels(document);
  const auto L = [&labels](int index) {
    return QVornaMainWindow::labelOf(labels, index).toHtmlEscaped();
  };
  QStringList predictors;
  // One side alone is its top minus its bottom sensor; with both sides the predictor is the mean
  // of the two differences.
  if (veog && o.lveogStatus && !o.rveogStatus)
    predictors << QStringLiteral("VEOG(") + L(o.lveogTop) + "-" + L(o.lveogBottom) + ")";
  else if (veog && !o.lveogStatus && o.rveogStatus)
    predictors << QStringLiteral("VEOG(") + L(o.rveogTop) + "-" + L(o.rveogBottom) + ")";
  else if (veog)
    predictors << QStringLiteral("VEOG(((") + L(o.lveogTop) + "-" + L(o.lveogBottom) + ")+(" +
                      L(o.rveogTop) + "-" + L(o.rveogBottom) + "))/2.0)";
  if (o.heogStatus)
    predictors << QStringLiteral("HEOG(") + L(o.lheog) + "-" + L(o.rheog) + ")";
  // With a special reference, that sensor is subtracted from each of the four REOG sensors before
  // averaging; otherwise the plain mean of the four is shown.
  if (o.reogStatus && o.reogRefSpecial)
    predictors << QStringLiteral("REOG(((") + L(o.reogLeftTop) + "-" + L(o.reogRef) + ")+" + "(" +
                      L(o.reogLeftBottom) + "-" + L(o.reogRef) + ")+" + "(" + L(o.reogRightTop) +
                      "-" + L(o.reogRef) + ")+" + "(" + L(o.reogRightBottom) + "-" + L(o.reogRef) +
                      "))/4.0)";
  else if (o.reogStatus)
    predictors << QStringLiteral("REOG(((") + L(o.reogLeftTop) + ")+" + "(" + L(o.reogLeftBottom) +
                      ")+" + "(" + L(o.reogRightTop) + ")+" + "(" + L(o.reogRightBottom) +
                      "))/4.0)";
  appendLog({tr("running occular correction using multiple linear regression with"),
             QString::number(n) + tr(" predictors [ ") + predictors.join(QStringLiteral(", ")) +
                 QStringLiteral(" ] ... ")});
  // The study's configuration may name an ICA algorithm, which the correction has not got: the
  // log says that the regression ran in its place.
  if (!prompt && def.ERPERF_OccularAlgorithm != 0)
    appendLog({tr("the study's correction algorithm \"%1\" is not available: the correction "
                  "uses multiple linear regression. ")
                   .arg(QVornaOcular::algorithmName(def.ERPERF_OccularAlgorithm))});

  if (fileIndex < 0 || fileIndex >= fileList.size())
    return tr("no recording for file %1 - nothing to do!").arg(fileIndex + 1);
  const QString recording = fileList.at(fileIndex);
  const QString epochs = workingFilePath;
  // The corrected epochs, their condition file, their sensor configuration and the coefficient
  // report belong together.
  ErpStageOutputs outputs;
  // The file names are derived from the settings too, so this has to follow the point where the
  // settings are final.
  const OcularOutputs files = ocularOutputs(epochs, o);
  for (const QString& path : {files.corrected, files.condition, files.config, files.report})
    outputs.add(path);
  ErpStepOptions options;
  options.guard = "RegressEOG";
  const QString result = runErpStep({}, options, [&](bool& skipped) {
    return RegressEOG(canceled, skipped, workingFilePath, recording, epochs, n);
  });
  // The same rule as in stage 2: reload only after an empty text without a cancel.
  const QString ended = !result.isEmpty() || canceled ? result : reloadErpErfStage(3);
  settleErpOutputs(outputs, ended, canceled);
  return ended;
}

} // namespace QVornaDataProcessing
