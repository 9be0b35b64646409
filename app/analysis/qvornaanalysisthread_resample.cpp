// Channel resampling of the analysis thread: the analysed signal of ECG, EDA and startle jobs
// brought to the study's analysis sampling rate before the engine sees it.
#include "analysis/edaanalysisrate.h"
#include "analysis/qvornaanalysisthread.h"
#include "document/qvornadoc.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "dsp/resampling/resampling.h"

#include <cmath>
#include <utility>

namespace QVornaDataProcessing {

QString QVornaAnalysisThread::resampleChannels(int fileIndex) {
  Q_UNUSED(fileIndex); // the first data set is the file being analysed
  const bool batch = batchRunning();
  if (!batch)
    postGuiTask(QStringLiteral("InitWaitCursor"));
  int target = 0;
  QString text;
  switch (analysisType) {
  case QVorna::ECG:
    target = studyDefinition.ECG_AnalysisSampleRate;
    text = tr("resampling ECG channel from %1Hz to %2Hz ...");
    break;
  case QVorna::EDA:
    target = studyDefinition.EDA_AnalysisSampleRate;
    text = tr("resampling EDA channel from %1Hz to %2Hz ...");
    break;
  case QVorna::STARTLE:
    target = studyDefinition.STARTLE_AnalysisSamplingRate;
    text = tr("resampling STARTLE channel from %1Hz to %2Hz ...");
    break;
  default:
    break;
  }
  vornaData::vornaDataSet* ds = document ? document->dataSets.value(0, nullptr) : nullptr;
  vornaData::vornaDataTrace* trace =
      ds && !ds->dataTraces.empty() ? ds->dataTraces.front() : nullptr;
  if (target > 0 && trace && static_cast<double>(target) != trace->SampleRate) {
    const double rate = trace->SampleRate;
    appendLog({text.arg(QString::number(rate, 'g', 6), QString::number(target))});
    // The ratio of the true rates, so a fractional source rate ends at the stated target
    // (512.5 Hz to 400 Hz is 32/41, not 400/512).
    const double ratio = static_cast<double>(target) / rate;
    int q = 1;
    const int p = vornaMath::rat(&q, ratio, ratio * 1e-9);
    QMutexLocker lock(&document->documentMutex);
    // The resampler passes a constant with unit gain, but its weighted sums round in the last
    // bits: a signal without variation keeps its one value exactly, so that the analyses see it
    // as what it is.
    const arma::Col<double>& x = trace->Data;
    const bool flat = !x.is_empty() && x.is_finite() && arma::all(x == x(0));
    arma::Col<double> resampled = vornaMath::ResampleM(x, p, q);
    if (flat)
      resampled.fill(x(0));
    trace->Data = std::move(resampled);
    trace->DataCalc = trace->Data;
    const double produced = rate * p / q;
    trace->SampleRate = std::abs(produced - target) <= 1e-9 * target ? target : produced;
    trace->NumberOfSamples = static_cast<double>(trace->Data.n_elem);
    trace->LowPassFrequency = trace->SampleRate * 0.25;
    trace->HighPassFrequency = trace->SampleRate * 0.25;
  }
  if (!batch)
    postGuiTask(QStringLiteral("EndWaitCursor"));
  return {};
}

QString QVornaAnalysisThread::storedEdaRateRefusal() const {
  if (analysisType != QVorna::EDA || !document)
    return {};
  QMutexLocker lock(&document->documentMutex);
  const vornaData::vornaDataSet* ds = document->dataSets.value(0, nullptr);
  const vornaData::vornaDataTrace* trace =
      ds && !ds->dataTraces.empty() ? ds->dataTraces.front() : nullptr;
  return trace ? edaChannelRateRefusal(studyDefinition.EDA_AnalysisSampleRate,
                                       trace->Name.toQString(), trace->SampleRate)
               : QString();
}

} // namespace QVornaDataProcessing
