// The EDA engine's entry: one stage per call (0 calibration, 1 filtering, 2 decomposition, 3
// time-constant optimisation, 4 result rows), stages 0 and 1, and the pause and stop test the
// stages share.
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"

namespace QVornaDataProcessing {

QString QVornaAnalysisThread::runEdaAnalysis(bool* stopRequested, int stageIndex, int) {
  if (!batchRunning())
    postGuiTask(QStringLiteral("InitWaitCursor"));
  edaLeavesCursor = false;
  QString result;
  if (saveEdited) {
    vornaData::vornaDataSet* ds = currentDataSet();
    if (ds && !ds->dataTraces.empty() && ds->dataTraces.front()) {
      QMutexLocker lock(&document->documentMutex);
      vornaData::vornaDataTrace* trace = ds->dataTraces.front();
      trace->AuxColumnB = trace->Data;
    }
    result = saveEdaResults(stopRequested);
  } else if (stageIndex == 0) {
    result = calibrateEda(stopRequested);
  } else if (stageIndex == 1) {
    result = filterEda(stopRequested);
  } else if (stageIndex == 2) {
    result = decomposeEda(stopRequested);
  } else if (stageIndex == 3) {
    result = optimizeEda(stopRequested);
  } else if (stageIndex > 3) {
    result = saveEdaResults(stopRequested);
  }
  // A stop and the early errors leave the cursor to the run loop's own end.
  if (!*stopRequested && !edaLeavesCursor && !batchRunning())
    postGuiTask(QStringLiteral("EndWaitCursor"));
  return result;
}

QString QVornaAnalysisThread::calibrateEda(bool*) {
  vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return tr("the data set holds no EDA channel.");
  vornaData::vornaDataTrace* trace = ds->dataTraces.front();
  // Only the reload of earlier editing fills the edited column before stage 1: its data are
  // calibrated already and its raw column is the stored one.
  const bool resumed = !trace->AuxColumnB.is_empty();
  const QVornaData::QVornaDef& def = studyDefinition;
  if (def.EDA_Calibrate && !resumed)
    appendLog({tr("calibrating data: y=") + QString::number(def.EDA_CalibrateSlope, 'g', 6) +
               tr("*x + ") + QString::number(def.EDA_CalibrateIntercept, 'g', 6) + tr(" ...")});
  QMutexLocker lock(&document->documentMutex);
  if (!resumed) {
    trace->AuxColumnA = trace->Data;
    if (def.EDA_Calibrate) {
      trace->Data = def.EDA_CalibrateSlope * trace->Data + def.EDA_CalibrateIntercept;
      trace->DataCalc = trace->Data;
    }
  }
  trace->Editable = true;
  return {};
}

QString QVornaAnalysisThread::filterEda(bool* stopRequested) {
  vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front()) {
    edaLeavesCursor = true;
    return tr("the data set holds no EDA channel.");
  }
  vornaData::vornaDataTrace* trace = ds->dataTraces.front();
  const double fs = trace->SampleRate;
  {
    // The user's edits between the stages are what the rows keep as the edited signal.
    QMutexLocker lock(&document->documentMutex);
    trace->AuxColumnB = trace->Data;
  }

  FilterSetup setup;
  setup.group = QStringLiteral("EDA");
  setup.kinds = QStringList{QStringLiteral("LowPass")};
  setup.dialogTask = QStringLiteral("EDA_ConfigureFilter");
  setup.dialogCanceled = &edaFilterCanceled;
  setup.autoFailedLog = tr("failed!");
  setup.autoFailedResult = tr("Auto-configuration failed. Please configure filters manually.");
  setup.autoDoneLog = tr("done.");
  const QString result = setUpFilters(setup, fs);
  if (!result.isEmpty()) {
    edaLeavesCursor = true;
    return result;
  }

  if (edaFilterCanceled || *stopRequested || filterDesigns.isEmpty())
    return {};
  // Every design the line names is applied, not only the first. The filtered signal stays in
  // the data the decomposition works on; the rows' edited-filtered column is left empty.
  applyFilterDesigns(trace, stopRequested);
  return {};
}

} // namespace QVornaDataProcessing
