// Stage 1 of the ECG analysis: R-wave detection on the filtered ECG (parameters from the dialog
// or the study), the R waves as the ECG trace's first event list, and the RR-interval trace the
// later stages and the user's editing work on.
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "matrix/buffers.h"
#include "matrix/reductions.h"
#include "shell/conversions.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace QVornaDataProcessing {

namespace {} // namespace

QString QVornaAnalysisThread::detectRWaves(bool* stopRequested) {
  vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return tr("the data set holds no ECG channel.");
  vornaData::vornaDataTrace* trace = ds->dataTraces.front();
  const double fs = trace->SampleRate;
  const auto n = static_cast<double>(trace->Data.n_elem);

  if (!(n >= 20.0 * fs)) {
    appendLog({tr("R-wave detection canceled due to insufficient data (min 20 seconds).")});
    rWaveDetectionCanceled = true;
    return {};
  }
  if (!trace->EventLists.empty() && !trace->EventLists.front().Events.empty()) {
    appendLog({tr("R-waves already loaded from database - skipping detection.")});
    return {};
  }

  const QVornaData::QVornaDef& def = studyDefinition;
  bool differentiate = false;
  bool invert = false;
  double width = 0.0;      // s
  double height = 0.0;     // ECG units
  double refractory = 0.0; // s
  if (def.ECG_RPromptForSettingsStatus) {
    appendLog({tr("prompting for R-wave detection settings ... ")});
    rWaveDetection.canceled = false;
    postGuiTask(QStringLiteral("ECG_ConfigureRWaveDetection"));
    if (rWaveDetection.canceled) {
      appendLog({tr("R-wave detection canceled by user.")});
      rWaveDetectionCanceled = true;
      return {};
    }
    differentiate = rWaveDetection.differentiate;
    invert = rWaveDetection.invert;
    width = rWaveDetection.slopeWidth;
    height = rWaveDetection.slopeHeight;
    refractory = rWaveDetection.refractoryPeriod;
  } else {
    appendLog({tr("using predefined R-wave detection settings ... ")});
    differentiate = def.ECG_BDifferentiation;
    invert = def.ECG_BInvert;
    // The height is relative to the ECG's own size in a window of the recording (samples first
    // .. last, both included).
    const double first = std::trunc(def.ECG_SampleWindowStart * fs);
    const double last =
        std::trunc((def.ECG_SampleWindowSize + def.ECG_SampleWindowStart) * fs - 1.0);
    if (!(first >= 0.0) || !(last < n) || last < first)
      throw std::logic_error("Col::subvec(): indices out of bounds or incorrectly used");
    const arma::Col<double> window =
        trace->Data.subvec(static_cast<arma::uword>(first), static_cast<arma::uword>(last));
    // A dropout (NaN run) inside the window must not turn the height into NaN, which would
    // reject every beat: both the peak and the mean skip NaN.
    const double peak = vornaMatrix::max_d(window);
    const double mean = vornaMatrix::nanmean_d(window);
    refractory = def.ECG_RefractoryPeriod / 1000.0;
    width = def.ECG_WWidth / 1000.0;
    height = (peak - mean) * def.ECG_WHeight / 100.0;
  }

  QString description;
  arma::Col<double> detection;
  const bool wasInverted = trace->Inverted;
  {
    QMutexLocker lock(&document->documentMutex);
    if (invert) {
      trace->Data = -trace->Data;
      trace->DataCalc = trace->Data;
    }
    trace->Inverted = invert;
  }
  if (differentiate) {
    detection = vornaMatrix::diff_d(trace->Data, true);
    description = invert ? tr("differentiated and inverted signal") : tr("differentiated signal");
  } else {
    detection = trace->Data;
    description = invert ? tr("inverted signal") : tr("original signal");
  }
  appendLog({tr("running R-wave detection, using the ") + description +
                 tr(" with a slope criterion of width=") + sixDigits(width) + tr("s and height=") +
                 sixDigits(height),
             tr("and a refractory period of ") + sixDigits(refractory) + tr("s ...")});
  if (engineStopPoint(stopRequested))
    return {};

  const int block = static_cast<int>(refractory * fs);
  const int lag = static_cast<int>(fs * width);
  const std::vector<int> positions = vornaMatrix::FindMaxima(detection, block, lag, height, block);
  detection.reset();
  appendLog({QString::number(positions.size()) + tr(" R-waves found!")});

  if (positions.empty()) {
    // Without R waves there is nothing to edit or average: the ECG goes back to how it was.
    QMutexLocker lock(&document->documentMutex);
    if (invert) {
      trace->Data = -trace->Data;
      trace->DataCalc = trace->Data;
    }
    trace->Inverted = wasInverted;
    return tr("no R-waves found in \"%1\": check the R-wave detection settings and run the "
              "R-wave detection again.")
        .arg(trace->Name.toQString());
  }

  const arma::uword count = positions.size();
  arma::Col<double> times(count);
  for (arma::uword i = 0; i < count; ++i)
    times(i) = positions[i] / fs;
  arma::Col<double> rr = vornaMatrix::diff_d(times, true) * 1000.0;

  {
    QMutexLocker lock(&document->documentMutex);
    attachRWaves(ds, trace, times, rr);
  }
  engineStopPoint(stopRequested);
  return {};
}

void QVornaAnalysisThread::attachRWaves(vornaData::vornaDataSet* ds,
                                        vornaData::vornaDataTrace* trace, const arma::vec& times,
                                        const arma::vec& rr) {
  const arma::uword count = times.n_elem;
  const auto k = static_cast<int32_t>(ds->dataTraces.size());
  trace->EventLists.resize(1);
  vornaData::vornaEventList& list = trace->EventLists.front();
  list.Events.assign(count, vornaData::vornaEvent());
  for (arma::uword i = 0; i < count; ++i) {
    vornaData::vornaEvent& e = list.Events[i];
    e.EventTime = times(i);
    e.EventMarked = true;
    e.EventCode = 0; // R peak
    e.EventExcluded = std::isnan(rr(i));
  }
  list.Active = true;
  list.MarkerCount = 80;
  list.LinkedTraceIndex = k;

  auto* rrTrace = new vornaData::vornaDataTrace;
  rrTrace->Name = vornaIo::vornaString(tr("RR interval"));
  rrTrace->Unit = vornaIo::vornaString(tr("ms"));
  rrTrace->Time = times;
  rrTrace->Data = rr;
  rrTrace->DataCalc = rr;
  rrTrace->Equidistant = false; // positions come from the time column
  rrTrace->SampleRate = std::numeric_limits<double>::quiet_NaN();
  rrTrace->NumberOfSamples = static_cast<double>(count);
  rrTrace->Editable = true;
  // Role lists that run beside the traces stay beside them.
  if (ds->traceRoles.size() == ds->dataTraces.size())
    ds->traceRoles.push_back(0);
  ds->dataTraces.push_back(rrTrace);
}

} // namespace QVornaDataProcessing
