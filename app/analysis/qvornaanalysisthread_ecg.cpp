// The ECG engine's entry: one stage per call (0 filtering, 1 R waves, 2 beat averaging and marks,
// 3 results), the zero-phase filtering of stage 0, and the pause and stop test the stages share.
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"

namespace QVornaDataProcessing {

// Dispatches one stage per call and hands back that stage's text unchanged. A set saveEdited wins
// over stageIndex, so edited results are stored without filtering or detection running again;
// otherwise 0, 1 and 2 pick their stage and any other index saves. An empty return does not prove
// the stage finished: a stop or a canceled dialog also gives one.
QString QVornaAnalysisThread::runEcgAnalysis(bool* stopRequested, int stageIndex, int) {
  if (!batchRunning())
    postGuiTask(QStringLiteral("InitWaitCursor"));
  QString result;
  if (saveEdited)
    result = saveEcgResults(stopRequested);
  else if (stageIndex == 0)
    result = filterEcg(stopRequested);
  else if (stageIndex == 1)
    result = detectRWaves(stopRequested);
  else if (stageIndex == 2)
    result = detectPqstWaves(stopRequested);
  else
    result = saveEcgResults(stopRequested);
  // A stop leaves the cursor to the run loop's stop path.
  if (!*stopRequested && result.isEmpty() && !batchRunning())
    postGuiTask(QStringLiteral("EndWaitCursor"));
  return result;
}

QString QVornaAnalysisThread::filterEcg(bool* stopRequested) {
  vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return tr("the data set holds no ECG channel.");
  vornaData::vornaDataTrace* trace = ds->dataTraces.front();
  {
    // Held for the flag write only; the block ends before the filter set-up starts.
    QMutexLocker lock(&document->documentMutex);
    trace->Editable = false;
  }
  const double fs = trace->SampleRate;

  FilterSetup setup;
  setup.group = QStringLiteral("ECG");
  setup.kinds = QStringList{QStringLiteral("LowPass"), QStringLiteral("HighPass"),
                            QStringLiteral("StopBand"), QStringLiteral("PassBand")};
  setup.dialogTask = QStringLiteral("ECG_ConfigureFilter");
  // Passed by address, because the test before filtering reads this member once setUpFilters has
  // returned.
  setup.dialogCanceled = &ecgFilterCanceled;
  setup.autoFailedLog = tr("ERROR: Auto-configuration failed. Aborting analysis. ");
  setup.autoFailedResult =
      tr("Auto-configuration of filters failed. Please configure filters manually.");
  setup.autoDoneLog = tr("filters auto-configured successfully. ");
  const QString result = setUpFilters(setup, fs);
  if (!result.isEmpty())
    return result;

  // The operands run left to right, so the trace is filtered only with at least one design and no
  // cancel or stop. A canceled dialog or an empty design list goes on with the trace as it is; a
  // false from applyFilterDesigns ends the stage with no text.
  if (!ecgFilterCanceled && !*stopRequested && !filterDesigns.isEmpty() &&
      !applyFilterDesigns(trace, stopRequested))
    return {};

  // Events already in list 0 make this call run the R-wave stage too, and its text becomes the
  // result of stage 0.
  if (!trace->EventLists.empty() && !trace->EventLists.front().Events.empty()) {
    appendLog({tr("R-waves loaded from database - continuing to R-wave editing step ...")});
    return detectRWaves(stopRequested);
  }
  return {};
}

} // namespace QVornaDataProcessing
