// The startle engine's entry (stage 0 conditions and scores the EMG, any later stage stores the
// scores) and the EMG conditioning: marker pulses at the trial onsets, the filtered EMG, the
// rectified EMG low-passed at 100 Hz and the smoothed rectified EMG that holds the scores.
#include "analysis/qvornaanalysisthread.h"
#include "analysis/startletrialtag.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/designmisses.h"
#include "dialogs/storedfilterdesign.h"
#include "document/qvornadoc.h"
#include "dsp/filtering/sectionfilter.h"
#include "dsp/iir/butterworth.h"
#include "formats/timingset.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"
#include "shell/qdebugprinters.h"

#include <algorithm>
#include <cmath>

namespace QVornaDataProcessing {

namespace {

// New samples for a trace that stands beside the recorded one: its display copy follows, its
// derived curve is dropped until the views rebuild it.
void setSamples(vornaData::vornaDataTrace& t, arma::vec samples) {
  t.Data = std::move(samples);
  t.DataCalc = t.Data;
  t.ViewMat.reset();
}

void describe(vornaData::vornaDataTrace& t, double fs, const QString& name, const QString& unit,
              int stretch) {
  t.SampleRate = fs;
  t.Name = vornaIo::vornaString(name);
  t.Unit = vornaIo::vornaString(unit);
  t.CurveMode = stretch;
  t.NumberOfSamples = static_cast<double>(t.Data.n_elem);
}

void debugHead(const arma::vec& x) {
  const arma::uword n = std::min<arma::uword>(x.n_elem, 11);
  qCDebug(logCategory) << "Data(1:10)=" << vornaMatrix::Vector_d(x.head(n));
}

// One of the study's filters and the design it runs with.
struct StartleFilter {
  QString kind;    // settings kind: "LowPass", "HighPass", "StopBand", "LowPass2"
  const char* row; // the study dialog's row of its "configure details" button
  QString logLine; // set with the design
  const char* debugName;
  bool applies = true;
  QVornaFilterSet design;
};

// The log line of a filter step: the edges its design meets, the pass edge of a low- or
// high-pass and the notch's centre with its pass edges ("filtering notch 50Hz (49-51Hz)...").
QString startleFilterLogLine(const QString& kind, const QVornaDialogs::StoredFilter& stored) {
  const QString edges = QVornaDialogs::passEdgesText(stored);
  if (kind == QLatin1String("StopBand")) {
    const double centre = stored.pass.n_elem == 2 ? 0.5 * (stored.pass(0) + stored.pass(1)) : kNaN;
    return QStringLiteral("filtering notch ") + sixDigits(centre) + QStringLiteral("Hz (") + edges +
           QStringLiteral("Hz)...");
  }
  return (kind == QLatin1String("HighPass") ? QVornaAnalysisThread::tr("filtering highpass ")
                                            : QVornaAnalysisThread::tr("filtering lowpass ")) +
         edges + QVornaAnalysisThread::tr("Hz...");
}

} // namespace

QString QVornaAnalysisThread::runStartleAnalysis(bool* stopRequested, int stageIndex, int) {
  if (!batchRunning())
    postGuiTask(QStringLiteral("InitWaitCursor"));
  // The save stage ends the cursor itself: not after a failed connection or a refused overwrite.
  // A save of the scores being edited stores them; it does not condition the EMG again.
  if (stageIndex != 0 || saveEdited)
    return saveStartleResults();
  const QString result = conditionStartleEmg(stopRequested);
  // Errors and a stop leave the cursor to the run loop.
  if (!result.isEmpty() || *stopRequested)
    return result;
  if (!batchRunning())
    postGuiTask(QStringLiteral("EndWaitCursor"));
  return {};
}

QString QVornaAnalysisThread::startleTagRefusal(const QString& tag,
                                                const vornaFileTypes::vornaTimingSet& set) {
  // The analysis that wrote the timing file chose its tag (the marker analysis writes "default"
  // unless told otherwise): the user needs the tags there are and where this one is set.
  QStringList held;
  for (const auto& entry : set.conditions)
    held << QLatin1Char('"') + QString::fromStdString(entry.first) + QLatin1Char('"');
  const QString file = set.filePath.toQString();
  const QString source =
      file.isEmpty() ? tr("The timing definition") : tr("The timing file %1").arg(file);
  const QString holds =
      held.isEmpty()     ? tr("%1 holds no tag.").arg(source)
      : held.size() == 1 ? tr("%1 holds the tag %2.").arg(source, held.front())
                         : tr("%1 holds the tags %2.").arg(source, held.join(QStringLiteral(", ")));
  return tr("Specified MARKER tag (") + tag +
         tr(") could not be found in the timing definition...") + QLatin1Char(' ') + holds +
         QLatin1Char(' ') +
         tr("The tag of the STARTLE analysis is set under Settings > Configure study > STARTLE, "
            "\"Trial definition\", \"tag:\".");
}

QString QVornaAnalysisThread::startleTimingRefusal(const QString& tag,
                                                   const vornaFileTypes::vornaTimingSet& set) {
  // A refused timing file holds no conditions: its reason names the file and the line.
  if (!set.error.empty())
    return QString::fromStdString(set.error);
  return startleTagRefusal(tag, set);
}

StartleTrialList
QVornaAnalysisThread::startleTrials(const vornaFileTypes::vornaTimingSet& set) const {
  return startleTrialList(studyDefinition.STARTLE_MarkerTag, set);
}

QString QVornaAnalysisThread::conditionStartleEmg(bool* stopRequested) {
  vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return tr("the data set holds no EMG channel.");
  const QVornaData::QVornaDef& def = studyDefinition;
  appendLog({QStringLiteral("preparing data traces ... ")});

  vornaData::vornaDataTrace* emg = ds->dataTraces.front();
  const double fs = emg->SampleRate;

  QString tag;
  std::vector<double> onsetList;
  QString where; // the tag and the timing file, as the log names a probe
  {
    QMutexLocker lock(&document->documentMutex);
    auto& conditions = document->timingSet.conditions;
    const StartleTrialList list = startleTrials(document->timingSet);
    tag = list.tag;
    const auto it = conditions.find(tag.toStdString());
    if (it == conditions.end())
      return startleTimingRefusal(shownStartleTag(def.STARTLE_MarkerTag), document->timingSet);
    std::vector<vornaData::vornaNamedIntervalF> probes;
    for (const vornaData::vornaNamedIntervalF& segment : it->second)
      if (!list.markedOnly || segment.conditionCode != 0)
        probes.push_back(segment);
    if (list.markedOnly)
      appendLog(
          {tr("no STARTLE marker tag is set: the %1 marked segments of \"%2\" in the "
              "timing file %3 are the probes, its %4 stretches of code 0 between them are "
              "left out.")
               .arg(probes.size())
               .arg(tag.toHtmlEscaped(), document->timingSet.filePath.toQString().toHtmlEscaped())
               .arg(it->second.size() - probes.size())});
    // A probe outside the EMG read has no trial to score: it is left out of the working set,
    // which the save stores, so no row stands for it. The others keep their place among the
    // probes as their index: trials are matched by it across sessions and to their conditions.
    const double length = static_cast<double>(emg->Data.n_elem) / fs;
    const QString file = document->timingSet.filePath.toQString();
    where = tr("of \"%1\" in the timing file %2").arg(tag.toHtmlEscaped(), file.toHtmlEscaped());
    std::vector<vornaData::vornaNamedIntervalF> kept;
    std::vector<int> indices;
    int nr = 0;
    for (const vornaData::vornaNamedIntervalF& segment : probes) {
      ++nr;
      if (segment.start >= 0.0 && segment.start < length) {
        // Overlapping probes are both scored; the log says why a baseline may not be quiet.
        for (std::size_t k = 0; k < kept.size(); ++k) {
          const vornaData::vornaNamedIntervalF& earlier = kept[k];
          if (segment.start < earlier.end && earlier.start < segment.end)
            appendLog({QStringLiteral("<span style=\"color:#ff0000\">## ") +
                       tr("probes %1 and %2 %3 overlap (%4 to %5 s and %6 to %7 s): both are "
                          "scored, and the baseline of the later one may hold the response to "
                          "the earlier one.")
                           .arg(indices[k] + 1)
                           .arg(nr)
                           .arg(where, sixDigits(earlier.start), sixDigits(earlier.end),
                                sixDigits(segment.start), sixDigits(segment.end)) +
                       QStringLiteral("<br></span>")});
        }
        kept.push_back(segment);
        indices.push_back(nr - 1);
        onsetList.push_back(segment.start);
        continue;
      }
      appendLog({QStringLiteral("<span style=\"color:#ff0000\">## ") +
                 tr("probe %1 %2 starts at %3 s, outside the recording (0 to %4 s): left out, "
                    "nothing is stored for it (trial index %5).")
                     .arg(nr)
                     .arg(where, sixDigits(segment.start), sixDigits(length))
                     .arg(nr - 1) +
                 QStringLiteral("<br></span>")});
    }
    // A tag without probes scores nothing; probes all outside the recording are refused.
    if (kept.empty() && nr > 0)
      return tr("none of the %1 probes of \"%2\" in the timing file %3 lies in the recording "
                "(0 to %4 s).")
          .arg(nr)
          .arg(tag, file, sixDigits(length));
    it->second = std::move(kept);
    document->startleProbeIndices = std::move(indices);
  }
  const arma::vec onsets(onsetList);

  // Every filter is set up before the first one runs, as the other pages' filters are: a stored
  // design filters through its own sections at the rate it was made for, and one made at another
  // rate is designed anew at the EMG's rate from its settings (the log says so); one never
  // designed (the default "INVALID" would read as the single coefficient 0 and wipe out the EMG)
  // is designed from its settings at the EMG's rate, through the same coefficients its configure
  // button would store; a design that cannot be made refuses the run before any trace changes,
  // naming both rates where they differ. The log lines name the edges the designs meet.
  std::vector<StartleFilter> filters{{QStringLiteral("LowPass"),
                                      "1. filter lowpass (if required) cutoff [Hz]:",
                                      {},
                                      "filtering lowpass (a=",
                                      0.5 * fs > def.STARTLE_FilterLowPassFStop,
                                      {}},
                                     {QStringLiteral("HighPass"),
                                      "2. filter highpass cutoff [Hz]:",
                                      {},
                                      "filtering highpass (a=",
                                      true,
                                      {}},
                                     {QStringLiteral("StopBand"),
                                      "3. filter stopband center frequency [Hz]:",
                                      {},
                                      "filtering notch (a=",
                                      true,
                                      {}},
                                     {QStringLiteral("LowPass2"),
                                      "5. smoothing (lowpass) cutoff [Hz]:",
                                      {},
                                      "filtering lowpass (a=",
                                      true,
                                      {}}};
  QStringList designNotes;
  for (StartleFilter& f : filters) {
    if (!f.applies)
      continue;
    const QVornaDialogs::StoredFilter stored =
        QVornaDialogs::readStoredFilter(def, QStringLiteral("STARTLE"), f.kind);
    // A stored text with a word that is no number is named, not designed over.
    const QString refused = QVornaDialogs::coefficientRefusal(QStringLiteral("STARTLE"), f.kind,
                                                              stored.num, stored.den);
    if (!refused.isEmpty())
      return refused;
    f.logLine = startleFilterLogLine(f.kind, stored);
    if (QVornaDialogs::storedFilterComplete(stored)) {
      QVornaDialogs::AppliedFilter applied = QVornaDialogs::applicableFilter(stored, fs);
      if (!applied.error.isEmpty())
        return tr("%1 Design it again under Settings > Configure study > STARTLE, group "
                  "\"Preprocessing\", with the \"configure details\" button of \"%2\", then "
                  "press Apply or Ok and start the analysis again.")
            .arg(applied.error, QLatin1String(f.row));
      f.design = std::move(applied.design);
      if (!applied.note.isEmpty())
        designNotes << applied.note;
      designNotes << QVornaDialogs::shortfallNote(f.design, stored, fs);
      continue;
    }
    QVornaDialogs::AppliedFilter applied =
        QVornaDialogs::undesignedFilter(stored, QStringLiteral("STARTLE"), f.kind, fs);
    if (!applied.error.isEmpty())
      return tr("Startle filters not fully configured: %1 Design it under Settings > Configure "
                "study > STARTLE, group \"Preprocessing\", with the \"configure details\" button "
                "of \"%2\", then press Apply or Ok and start the analysis again.")
          .arg(applied.error, QLatin1String(f.row));
    f.design = std::move(applied.design);
    designNotes << applied.note;
    // A fixed order short of the edges its settings ask is applied as kept; the log says so.
    designNotes << QVornaDialogs::shortfallNote(f.design, stored, fs);
  }
  for (const QString& note : designNotes)
    if (!note.isEmpty())
      appendLog({note.toHtmlEscaped()});
  const double wn = 100.0 / (0.5 * fs);
  if (!(wn > 0.0 && wn < 1.0))
    return tr("the EMG sampled at %1 Hz cannot be low-passed at 100 Hz: the sampling rate must "
              "exceed 200 Hz.")
        .arg(sixDigits(fs));

  // Traces 1 to 4 after the recorded EMG; the EMG curves keep the recording's unit.
  const QString emgUnit = emg->Unit.toQString().isEmpty()
                              ? QStringLiteral("[mV]")
                              : QStringLiteral("[%1]").arg(emg->Unit.toQString());
  const std::size_t base = ds->dataTraces.size();
  vornaData::vornaDataTrace* marker;
  vornaData::vornaDataTrace* filtered;
  vornaData::vornaDataTrace* rectified;
  vornaData::vornaDataTrace* smoothed;
  {
    QMutexLocker lock(&document->documentMutex);
    for (int i = 0; i < 4; ++i) {
      ds->dataTraces.push_back(new vornaData::vornaDataTrace);
      if (ds->traceRoles.size() + 1 == ds->dataTraces.size())
        ds->traceRoles.push_back(0);
    }
    marker = ds->dataTraces[base];
    filtered = ds->dataTraces[base + 1];
    rectified = ds->dataTraces[base + 2];
    smoothed = ds->dataTraces[base + 3];
    *smoothed = *emg;
    *marker = *emg;
    emg->Visible = false;

    // About 20 ms of 1.0 from every onset; pulses are clipped to the recording (a trial that
    // reaches past it is scored invalid).
    arma::vec pulses(marker->Data.n_elem, arma::fill::zeros);
    const auto last = static_cast<double>(pulses.n_elem) - 1.0;
    for (const double t : onsets) {
      const double from = std::max(0.0, std::trunc(t * fs));
      const double to = std::min(last, std::trunc((t + 0.02) * fs));
      for (double k = from; k <= to; k += 1.0)
        pulses(static_cast<arma::uword>(k)) = 1.0;
    }
    setSamples(*marker, std::move(pulses));
    describe(*marker, fs, QStringLiteral("Marker"), QStringLiteral("[]"), marker->CurveMode);
    emg->CurveMode = 1;
  }

  const auto applyFilter = [&](vornaData::vornaDataTrace& t, const QVornaFilterSet& design,
                               const char* debugName) {
    qCDebug(logCategory).noquote() << debugName << vornaMatrix::Vector_d(design.a)
                                   << ", b=" << vornaMatrix::Vector_d(design.b) << "):";
    arma::vec out = design.filtered(t.Data);
    {
      QMutexLocker lock(&document->documentMutex);
      t.Data = std::move(out);
      t.DataCalc = t.Data;
    }
    debugHead(t.Data);
  };

  // Low-pass (when the rate allows it), high-pass and notch on trace 4.
  for (std::size_t i = 0; i < 3; ++i) {
    const StartleFilter& f = filters[i];
    if (!f.applies)
      continue;
    appendLog({f.logLine});
    applyFilter(*smoothed, f.design, f.debugName);
    if (engineStopPoint(stopRequested))
      return {};
  }

  {
    QMutexLocker lock(&document->documentMutex);
    *filtered = *smoothed;
    setSamples(*filtered, filtered->Data);
    describe(*filtered, fs, QStringLiteral("EMG (f)"), emgUnit, 1);
    filtered->ShowStartleResponse = true;
    filtered->StartleTraceIndex = static_cast<int32_t>(base + 3);
    filtered->StartleTraceIndexB = static_cast<int32_t>(base + 2);
  }

  appendLog({tr("rectifying ...")});
  {
    QMutexLocker lock(&document->documentMutex);
    smoothed->Data = arma::abs(smoothed->Data);
    smoothed->DataCalc = smoothed->Data;
    *rectified = *smoothed;
  }

  // First-order Butterworth at 100 Hz for the onset detection; no log line of its own.
  arma::vec a100;
  const arma::vec b100 = vornaMath::Butterworth(&a100, 1, arma::vec{wn}, 1);
  applyFilter(*rectified, QVornaFilterSet(b100, a100, QString(), QString()),
              "filtering lopass (a=");
  {
    QMutexLocker lock(&document->documentMutex);
    rectified->ViewMat.reset();
    describe(*rectified, fs, QStringLiteral("EMG (f,r)"), emgUnit, 1);
    rectified->ShowStartleResponse = false;
    rectified->ShowStartleWindow = true;
    rectified->StartleTraceIndex = static_cast<int32_t>(base + 3);
    rectified->StartleTraceIndexB = static_cast<int32_t>(base + 1);
  }
  if (engineStopPoint(stopRequested))
    return {};

  const StartleFilter& smoothing = filters[3];
  appendLog({smoothing.logLine});
  applyFilter(*smoothed, smoothing.design, smoothing.debugName);
  {
    QMutexLocker lock(&document->documentMutex);
    smoothed->ViewMat.reset();
    describe(*smoothed, fs, QStringLiteral("EMG (f,r,s)"), emgUnit, 4);
    smoothed->ShowStartleResponse = false;
  }
  if (engineStopPoint(stopRequested))
    return {};

  appendLog({tr("initializing scoring windows ...")});
  {
    QMutexLocker lock(&document->documentMutex);
    std::vector<QString> invalidWhy;
    scoreStartleTrials(*smoothed, *rectified, onsets, def.STARTLE_BaselineWindowSize,
                       def.STARTLE_ResponseWindowSize, &invalidWhy);
    // Each probe stored without amplitudes is named by its place in the file, with why.
    const std::vector<int>& places = document->startleProbeIndices;
    for (std::size_t j = 0; j < invalidWhy.size() && j < places.size(); ++j) {
      if (invalidWhy[j].isEmpty())
        continue;
      appendLog({QStringLiteral("<span style=\"color:#ff0000\">## ") +
                 tr("probe %1 %2 at %3 s is stored as invalid, without amplitudes: %4 (trial "
                    "index %5).")
                     .arg(places[j] + 1)
                     .arg(where, sixDigits(onsets(j)), invalidWhy[j].toHtmlEscaped())
                     .arg(places[j]) +
                 QStringLiteral("<br></span>")});
    }
  }
  return {};
}

} // namespace QVornaDataProcessing
