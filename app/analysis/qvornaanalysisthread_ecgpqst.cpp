// Stage 2 of the ECG analysis: the beats averaged in eleven IBI ranges (the detection dialog's
// preview), then P onset, Q onset, S, T peak, T offset and a baseline for every beat, stored as
// seven event lists of the ECG trace and three per-beat traces.
//
// Positions are sample indices of the ECG trace. The first and second differences are computed
// once; each beat works on views of its own segment of them, so the stage is linear in beats.
#include "analysis/ecgbeatspan.h"
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "matrix/find.h"
#include "matrix/reductions.h"
#include "matrix/selection.h"
#include "shell/conversions.h"

#include <QtCore/QMutexLocker>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace QVornaDataProcessing {

namespace {

// Upper IBI bounds of the eleven averaging ranges, ms; range r holds bound[r-1] < IBI <= bound[r].
// IBIs from R times carry rounding of about 1e-13 ms: a bound is met within 1e-9 ms.
constexpr double kBoundSlack = 1e-9;
constexpr std::array<double, 11> ibiRangeBounds{
    300, 450, 550, 650, 750, 800, 850, 900, 1000, 1150, std::numeric_limits<double>::infinity()};

// A read-only view of x[first .. last] without a copy.
arma::vec view(const arma::vec& x, int first, int last) {
  return arma::vec(const_cast<double*>(x.memptr()) + first,
                   static_cast<arma::uword>(last - first + 1), false, true);
}

// Position of the first maximum (minimum) of x[first .. last], NaN ignored; -1 when all are NaN.
int firstExtremum(const arma::vec& x, int first, int last, bool maximum) {
  int best = -1;
  for (int i = first; i <= last; ++i) {
    const double v = x(static_cast<arma::uword>(i));
    if (std::isnan(v))
      continue;
    if (best < 0 ||
        (maximum ? v > x(static_cast<arma::uword>(best)) : v < x(static_cast<arma::uword>(best))))
      best = i;
  }
  return best < 0 ? -1 : best - first;
}

struct BeatMarks {
  int pOnset = 0, qOnset = 0, s = 0, tPeak = 0, tOffset = 0;
  double base = kNaN, twa = kNaN; // in the ECG trace's unit
  bool invalid = true;
};

struct Signal {
  const arma::vec& x;
  const arma::vec& d1;
  const arma::vec& d2;
  double fs;
  int n;
};

// The marks of one beat with its R peak at r, IBI `ibi` (from the R times) and RR value `rr` (the
// RR trace as the user left it). Returns an invalid beat when it cannot be measured.
BeatMarks measureBeat(const Signal& sig, const PQSTWaveDetectionReply& set, int r, double ibi,
                      double rr) {
  BeatMarks b;
  const double fs = sig.fs;
  int pre = 0, post = 0;
  if (std::isnan(rr) || r < 0 || r >= sig.n || !beatSpan(ibi, 0.3, fs, &pre) ||
      !beatSpan(ibi, 0.8, fs, &post) || r - pre < 0 || r + post >= sig.n)
    return b;
  const int s0 = r - pre, last = r + post;
  if (last < s0 || pre < 0)
    return b;
  const std::vector<int> nulls = vornaMatrix::findNull(view(sig.d1, s0, last));
  const std::vector<int> minD2 = vornaMatrix::findMinima(view(sig.d2, s0, last));
  if (nulls.empty() || minD2.empty())
    return b;
  // 20 ms in samples: the Q-onset and S fallbacks lie this far before and after R.
  const double fallback = 0.02 * fs;
  const int segEnd = last - s0;

  // Q: the trough is the last slope turn before R, its onset the last bend (minimum of x'')
  // before the trough; without a bend the trough itself.
  const int qi = vornaMatrix::FindFirstBefore(nulls, pre);
  int qOnset = 0, qRef = 0, pEnd = 0;
  if (qi < 0) {
    const int rel = std::max(0, static_cast<int>(pre - fallback));
    qOnset = s0 + rel;
    qRef = qOnset; // the P-Q baseline then ends at the fallback onset
    pEnd = rel;
  } else {
    const int qn = nulls[static_cast<std::size_t>(qi)];
    const int qj = vornaMatrix::FindFirstBefore(minD2, qn);
    qOnset = s0 + (qj >= 0 ? minD2[static_cast<std::size_t>(qj)] : qn);
    // A fixed Q offset runs from R where R is named, else from the Q trough: a study that names
    // neither reference is shown Q-Min, and the onset moves by what is shown.
    if (set.useQFixed && set.qFixedReferenceR)
      qOnset = s0 + static_cast<int>(set.qFixedOffset * fs / 1000 + pre);
    else if (set.useQFixed)
      qOnset = s0 + static_cast<int>(set.qFixedOffset * fs / 1000 + qn);
    qRef = s0 + qn;
    pEnd = qn;
  }

  const int si = vornaMatrix::FindFirstAfter(nulls, pre + 1);
  const int s = si >= 0 ? s0 + nulls[static_cast<std::size_t>(si)]
                        : s0 + std::min(segEnd, static_cast<int>(fallback + pre));

  // P: the highest sample before the Q trough, its onset the last slope turn before it or the
  // fixed offset from it.
  const int pk = firstExtremum(sig.x, s0, s0 + pEnd, true);
  if (pk < 0)
    return b;
  const int pj = vornaMatrix::FindFirstBefore(nulls, pk);
  const int pFixed = s0 + static_cast<int>(set.pFixedOffset * fs / 1000 + pk);
  const int pOnset = pj >= 0 && !set.usePFixed ? s0 + nulls[static_cast<std::size_t>(pj)] : pFixed;

  // Baseline: the T-P segment (60 to 70 % of RR after R) or the middle of P peak to Q trough.
  int span20 = 0, span50 = 0, span60 = 0, span70 = 0;
  if (!beatSpan(rr, 0.2, fs, &span20) || !beatSpan(rr, 0.5, fs, &span50) ||
      !beatSpan(rr, 0.6, fs, &span60) || !beatSpan(rr, 0.7, fs, &span70))
    return b;
  const double shift = set.baselineShift * fs / 1000;
  double start = 0.0, end = 0.0;
  if (set.baselineReferenceTP) {
    start = r + span60 + shift;
    end = r + span70 + shift;
  } else {
    const double pp = s0 + pk, d = qRef - pp;
    start = pp + 0.5 * d + shift;
    end = pp + 0.75 * d + shift;
  }
  if (!(start >= 0.0) || !(end < sig.n) || !(start <= end))
    return b;
  const double base = arma::mean(view(sig.x, static_cast<int>(start), static_cast<int>(end)));

  // T: the highest sample 20 to 50 % of RR after R; its offset ends by 70 % of RR.
  const int w0 = r + span20, w1 = std::min(r + span50, sig.n - 1);
  const int offsetEnd = std::min(r + span70, sig.n - 1);
  if (w1 < w0 || offsetEnd < w0)
    return b;
  const int tk = firstExtremum(sig.x, w0, w1, true);
  if (tk < 0)
    return b;
  const int tPeak = w0 + tk;
  double tOffset = offsetEnd;
  if (!set.tWaveOffsetTypeSignal) {
    // Tangent at the steepest descent of the falling flank, from the peak to the window's end
    // (as the dialog's preview draws it), to where it meets the baseline. A steeper descent
    // before the peak (into a deep S-T trough) is no part of the T wave: its tangent met the
    // baseline before the peak and put the offset on the peak. A flat or undefined tangent never
    // meets it, so the offset stays at the window end.
    const int jk = firstExtremum(sig.d1, tPeak, w1, false);
    if (jk >= 0) {
      const int j = tPeak + jk;
      const double slope = sig.d1(static_cast<arma::uword>(j)) * fs; // per second
      const double tc =
          (base - (sig.x(static_cast<arma::uword>(j)) - (j / fs) * slope)) / slope; // s
      if (slope != 0.0 && std::isfinite(tc * fs))
        tOffset = tc * fs;
    }
  } else {
    const std::vector<int> c = vornaMatrix::findCrossings(view(sig.x, w0, offsetEnd), base);
    const int ci = vornaMatrix::FindFirstAfter(c, tk);
    if (ci >= 0)
      tOffset = w0 + c[static_cast<std::size_t>(ci)];
  }
  // Clamped before the cast, so no slope makes the position overflow.
  tOffset =
      std::min(std::max(tOffset, static_cast<double>(tPeak)), static_cast<double>(r + span70));

  b.pOnset = pOnset;
  b.qOnset = qOnset;
  b.s = s;
  b.tPeak = tPeak;
  b.tOffset = static_cast<int>(tOffset);
  b.base = base;
  b.twa = sig.x(static_cast<arma::uword>(tPeak)) - base;
  b.invalid = false;
  return b;
}

void fillFromStudy(PQSTWaveDetectionReply& r, const QVornaData::QVornaDef& def) {
  r = PQSTWaveDetectionReply{};
  r.useQFixed = def.ECG_UseQFixed;
  r.qFixedReferenceR = def.ECG_QFixedReferenceR;
  r.qFixedReferenceQMin = def.ECG_QFixedReferenceQMin;
  r.qFixedOffset = def.ECG_QFixedOffset;
  r.baselineReferencePQ = def.ECG_BaselineReferencePQ;
  r.baselineReferenceTP = def.ECG_BaselineReferenceTP;
  r.baselineShift = def.ECG_BaselineShift;
  r.usePFixed = def.ECG_UsePFixed;
  r.pFixedOffset = def.ECG_PFixedOffset;
  r.tWaveOffsetTypeTangent = def.ECG_TWaveOffsetTypeTangent;
  r.tWaveOffsetTypeSignal = def.ECG_TWaveOffsetTypeSignal;
}

vornaData::vornaDataTrace* perBeatTrace(const QString& name, const QString& unit,
                                        const arma::vec& times, const arma::vec& values) {
  auto* t = new vornaData::vornaDataTrace;
  t->Name = vornaIo::vornaString(name);
  t->Unit = vornaIo::vornaString(unit);
  t->Time = times;
  t->Data = values;
  t->DataCalc = values;
  t->Equidistant = false;
  t->SampleRate = kNaN;
  t->NumberOfSamples = static_cast<double>(values.n_elem);
  t->MaxMarkers = 10;
  t->Editable = true;
  return t;
}

} // namespace

QString QVornaAnalysisThread::detectPqstWaves(bool* stopRequested) {
  // Each pause point also tells the GUI the stage is alive; true when the user stopped.
  auto pausePoint = [&] {
    checkPause();
    Q_EMIT progress();
    if (stopPressed()) {
      *stopRequested = true;
      return true;
    }
    return false;
  };

  postGuiTask(QStringLiteral("ClearUndoStacks"));

  vornaData::vornaDataSet* ds = currentDataSet();
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces[0])
    return tr("the data set holds no ECG trace - P-, Q-, S- and T-waves cannot be detected.");
  vornaData::vornaDataTrace& ecg = *ds->dataTraces[0];
  // The RR trace is the one the R list points to (trace 1 after the R-wave stage).
  int rrIndex = 1;
  if (!ecg.EventLists.empty() && ecg.EventLists[0].LinkedTraceIndex > 0)
    rrIndex = ecg.EventLists[0].LinkedTraceIndex;
  if (rrIndex >= static_cast<int>(ds->dataTraces.size()) ||
      !ds->dataTraces[static_cast<std::size_t>(rrIndex)])
    return tr("the data set holds no RR-interval trace - run the R-wave detection first.");
  vornaData::vornaDataTrace& rrTrace = *ds->dataTraces[static_cast<std::size_t>(rrIndex)];

  const double fs = ecg.SampleRate;
  if (!(fs > 0.0) || !std::isfinite(fs))
    return tr("the ECG trace has no sampling rate - P-, Q-, S- and T-waves cannot be detected.");
  const arma::vec& x = ecg.Data;
  const int n = static_cast<int>(x.n_elem);
  const arma::vec d1 = n > 0 ? vornaMatrix::diff_d(x, true) : arma::vec();
  const arma::vec d2 = n > 0 ? vornaMatrix::diff_d(d1, true) : arma::vec();

  const arma::vec& t = rrTrace.Time; // R times, s
  const int beats = static_cast<int>(t.n_elem);
  const auto nb = static_cast<arma::uword>(beats);
  std::vector<int> rPos(static_cast<std::size_t>(beats), -1);
  std::vector<double> ibi(static_cast<std::size_t>(beats), kNaN);
  // Every beat on its sample: its R time, in the RR trace as in the R list, is that sample's.
  // The time a row is stored under and its R time are then one value, and a resumed session,
  // which reloads the stored R times, finds each beat on the same sample.
  arma::vec rTime(nb);
  std::vector<bool> moved(static_cast<std::size_t>(beats), false);
  for (int k = 0; k < beats; ++k) {
    const auto i = static_cast<arma::uword>(k);
    // R times are sample positions / fs; a millionth of a sample keeps their truncation from
    // landing one sample early (e.g. 29 / 400 * 400 is just below 29).
    const double pos = t(i) * fs + 1e-6;
    if (pos >= 0.0 && pos < n)
      rPos[static_cast<std::size_t>(k)] = static_cast<int>(pos);
    const int r = rPos[static_cast<std::size_t>(k)];
    rTime(i) = r >= 0 ? r / fs : t(i);
    moved[static_cast<std::size_t>(k)] = rTime(i) != t(i);
  }
  // The marks take the intervals between the beats as placed, which a resumed session reloads;
  // the RR values next to a moved beat follow them (one the user set missing stays missing), the
  // others stay as the user left them. The averaging ranges (the dialog's preview) keep the
  // intervals of the times as the user left them.
  std::vector<double> timeIbi(static_cast<std::size_t>(beats), kNaN);
  std::vector<double> rrValue(static_cast<std::size_t>(beats), kNaN);
  std::vector<arma::uword> rrMoved; // RR samples whose interval follows a moved beat
  for (int k = 0; k < beats; ++k) {
    const auto i = static_cast<arma::uword>(k);
    const auto at = static_cast<std::size_t>(k);
    if (i < rrTrace.Data.n_elem)
      rrValue[at] = rrTrace.Data(i);
    if (k + 1 >= beats)
      continue;
    timeIbi[at] = (t(i + 1) - t(i)) * 1000.0;
    ibi[at] = (rTime(i + 1) - rTime(i)) * 1000.0;
    if ((moved[at] || moved[at + 1]) && std::isfinite(rrValue[at]) && rrValue[at] != ibi[at]) {
      rrValue[at] = ibi[at];
      rrMoved.push_back(i);
    }
  }
  const bool timesMoved = std::find(moved.begin(), moved.end(), true) != moved.end();
  const int anchor = static_cast<int>(fs);        // R inside an averaging window
  const int maxPost = static_cast<int>(2.0 * fs); // longest part after R
  const int windowLength = anchor + maxPost + 1;

  // Averaging: sums per range (no copy per beat), divided once the ranges are filled.
  appendLog({tr("averaging beats by IBI-ranges ...")});
  std::vector<arma::vec> sums(ibiRangeBounds.size(), arma::vec(windowLength, arma::fill::zeros));
  std::vector<int> counts(ibiRangeBounds.size(), 0);
  for (int k = 0; k + 1 < beats; ++k) {
    const int r = rPos[static_cast<std::size_t>(k)];
    const double beatIbi = timeIbi[static_cast<std::size_t>(k)];
    int pre = 0, post = 0;
    if (r < 0 || !(beatIbi > 0.0) || !beatSpan(beatIbi, 0.3, fs, &pre) ||
        !beatSpan(beatIbi, 0.8, fs, &post))
      continue;
    pre = std::min(pre, anchor);
    post = std::min(post, maxPost);
    if (r - pre < 0 || r + post >= n)
      continue;
    std::size_t range = 0;
    while (beatIbi > ibiRangeBounds[range] + kBoundSlack)
      ++range;
    sums[range].subvec(static_cast<arma::uword>(anchor - pre),
                       static_cast<arma::uword>(anchor + post)) +=
        x.subvec(static_cast<arma::uword>(r - pre), static_cast<arma::uword>(r + post));
    ++counts[range];
  }
  {
    QMutexLocker lock(&document->documentMutex);
    document->ecgClassAverages.clear();
    // Ranges of five beats or fewer keep a zero beat: too few to average.
    for (std::size_t range = 0; range < sums.size(); ++range)
      document->ecgClassAverages.append(counts[range] > 5
                                            ? arma::mat(sums[range] / counts[range])
                                            : arma::mat(windowLength, 1, arma::fill::zeros));
  }
  if (pausePoint())
    return {};

  if (studyDefinition.ECG_PQSTPromptForSettingsStatus) {
    appendLog({tr("prompting for PQST detection settings ... ")});
    postGuiTask(QStringLiteral("ECG_ConfigurePQSTWaveDetection"));
    if (pqstDetection.cancelled || pqstDetectionCanceled) {
      appendLog({tr("P-,Q-,S-, und T-wave detection canceled by user.")});
      pqstDetectionCanceled = true;
      return {};
    }
  } else {
    appendLog({tr("using predefined PQST detection settings ... ")});
    fillFromStudy(pqstDetection, studyDefinition);
  }

  appendLog({tr("running PQST-detection ...")});
  const Signal sig{x, d1, d2, fs, n};
  std::vector<BeatMarks> marks(static_cast<std::size_t>(beats));
  for (int k = 0; k < beats; ++k)
    marks[static_cast<std::size_t>(k)] =
        measureBeat(sig, pqstDetection, rPos[static_cast<std::size_t>(k)],
                    ibi[static_cast<std::size_t>(k)], rrValue[static_cast<std::size_t>(k)]);
  if (pausePoint())
    return {};

  // Times in s. An unmeasured beat has all its marks on its R peak; the last beat has only its R
  // peak (no IBI follows it).
  arma::vec pOn(nb), qOn(nb), sT(nb), tPk(nb), tOff(nb), base(nb), twa(nb), qt(nb), pq(nb);
  for (int k = 0; k < beats; ++k) {
    const BeatMarks& b = marks[static_cast<std::size_t>(k)];
    const auto i = static_cast<arma::uword>(k);
    if (k == beats - 1) {
      pOn(i) = qOn(i) = sT(i) = tPk(i) = tOff(i) = base(i) = twa(i) = kNaN;
    } else if (b.invalid) {
      pOn(i) = qOn(i) = sT(i) = tPk(i) = tOff(i) = rTime(i);
      base(i) = twa(i) = kNaN;
    } else {
      pOn(i) = b.pOnset / fs;
      qOn(i) = b.qOnset / fs;
      sT(i) = b.s / fs;
      tPk(i) = b.tPeak / fs;
      tOff(i) = b.tOffset / fs;
      base(i) = b.base;
      twa(i) = b.twa;
    }
    qt(i) = b.invalid ? kNaN : (tOff(i) - qOn(i)) * 1000.0;
    pq(i) = b.invalid ? kNaN : (qOn(i) - pOn(i)) * 1000.0;
  }

  {
    QMutexLocker lock(&document->documentMutex);
    ecg.EventLists.resize(7);
    struct ListLook {
      int kind;
      bool active;
      double height; // NaN: left as it is
      bool styleA, styleB;
      int maxShown;
      const arma::vec* times;
    };
    // The baseline list (kind 6) is list 5, the T-offset list (kind 5) list 6.
    const ListLook looks[7] = {
        {0, false, 0.9, false, false, 80, &rTime}, {1, true, 0.1, true, false, 20, &pOn},
        {2, true, 0.1, true, false, 20, &qOn},     {3, true, 0.1, true, false, 20, &sT},
        {4, true, 0.1, true, false, 20, &tPk},     {6, true, kNaN, false, true, 20, &pOn},
        {5, true, 0.1, true, false, 20, &tOff}};
    for (int l = 0; l < 7; ++l) {
      const ListLook& look = looks[l];
      vornaData::vornaEventList& list = ecg.EventLists[static_cast<std::size_t>(l)];
      list.Events.assign(nb, vornaData::vornaEvent{});
      for (arma::uword i = 0; i < nb; ++i) {
        vornaData::vornaEvent& e = list.Events[i];
        e.EventTime = (*look.times)(i);
        e.EventMarked = true;
        e.EventExcluded = marks[i].invalid;
        e.EventCode = look.kind;
        if (look.kind == 6) {
          e.EventValueA = tOff(i); // end time
          e.EventValueB = base(i); // level
        }
      }
      list.LinkedTraceIndex = rrIndex;
      list.Active = look.active;
      if (!std::isnan(look.height))
        list.DisplayFactor = look.height;
      list.ListWordA = look.styleA ? 1 : 0;
      list.ListWordB = look.styleB ? 1 : 0;
      list.MarkerCount = look.maxShown;
    }
    // The lists are read by position (event i is beat i): no inserting, and an invalid beat's
    // marks, all on its R peak, cannot be taken back in.
    ecg.EventsInsertable = false;
    ecg.EventsIncludable = false;
    ecg.MaxMarkers = 10;
    ecg.CurveMode = 4;
    rrTrace.MaxMarkers = 10;
    rrTrace.Editable = false;
    if (timesMoved)
      rrTrace.Time = rTime;
    for (const arma::uword i : rrMoved)
      rrTrace.Data(i) = rrValue[static_cast<std::size_t>(i)];

    // The per-beat traces follow the RR trace; a repeated run replaces its own earlier ones.
    const QStringList names{tr("T-wave amp."), tr("QT-interval"), tr("PQ-interval")};
    // The T-wave amplitude is a difference of ECG samples: it is in the ECG trace's unit (mV,
    // as the readers give, where it has none).
    const QString ecgUnit = ecg.Unit.toQString();
    const QStringList units{ecgUnit.isEmpty() ? tr("mV") : ecgUnit, tr("ms"), tr("ms")};
    const arma::vec* values[3] = {&twa, &qt, &pq};
    auto& traces = ds->dataTraces;
    const bool roles = ds->traceRoles.size() == traces.size();
    for (int i = 0; i < 3; ++i) {
      const auto at = static_cast<std::size_t>(rrIndex + 1 + i);
      vornaData::vornaDataTrace* trace = perBeatTrace(names[i], units[i], rTime, *values[i]);
      if (at < traces.size() && traces[at] && traces[at]->Name.toQString() == names[i]) {
        delete traces[at];
        traces[at] = trace;
        continue;
      }
      traces.insert(traces.begin() + static_cast<std::ptrdiff_t>(at), trace);
      if (roles)
        ds->traceRoles.insert(ds->traceRoles.begin() + static_cast<std::ptrdiff_t>(at), 0);
    }
  }
  if (pausePoint())
    return {};
  return {};
}

} // namespace QVornaDataProcessing
