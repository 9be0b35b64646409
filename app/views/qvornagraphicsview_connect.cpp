// Connecting the data points of a rubber-band selection: a straight line over a stretch of
// samples, and on the ECG's RR series the intervals around runs of out-of-band points re-divided
// (split beats merged, missed beats added) with the R list rebuilt to match. Other series have
// their out-of-band points excluded.
#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/conversions.h"
#include "shell/names.h"
#include "shell/qdebugprinters.h"
#include "views/qvornagraphicsselectionedits.h"
#include "views/qvornagraphicsundocommand.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QPointF>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QVornaMainWindow {

namespace {
Q_LOGGING_CATEGORY(connectLog, "vorna")

// More new intervals than this in one chain come only from nonsense neighbour values (a few
// microseconds); the re-division is refused rather than allocating without bound.
constexpr int kMaxIntervals = 1000000;

std::vector<int32_t> indexRange(int first, int last) {
  std::vector<int32_t> out;
  for (int i = first; i <= last; ++i)
    out.push_back(i);
  return out;
}

} // namespace

arma::vec lineBridge(const arma::vec& values) {
  const arma::uword n = values.n_elem;
  arma::vec out(n);
  if (n == 0)
    return out;
  const double a = values(0);
  out(0) = a;
  if (n == 1)
    return out;
  const double step = (values(n - 1) - a) / double(n - 1);
  for (arma::uword k = 1; k + 1 < n; ++k)
    out(k) = step * double(k) + a;
  out(n - 1) = std::isnan(a) ? kNaN : values(n - 1);
  return out;
}

std::vector<int32_t> IntervalConnection::oldIndices() const { return indexRange(first, last); }

std::vector<int32_t> IntervalConnection::newIndices() const { return indexRange(first, newLast); }

ConnectRefusal connectIntervals(const arma::vec& times, const arma::vec& values,
                                const SelectionSpan& span, IntervalConnection& out) {
  out = IntervalConnection();
  const int n = int(std::min(times.n_elem, values.n_elem));
  // The window widened by one point on either side.
  if (span.afterStart < 0 || n == 0)
    return ConnectRefusal::EmptyRange;
  const int first = std::max(0, span.afterStart - 1);
  const int last = span.afterEnd >= 0 ? std::min(span.afterEnd, n - 1) : n - 1;
  if (first > last)
    return ConnectRefusal::EmptyRange;
  out.first = first;
  out.last = last;

  // Runs of out-of-band points; the range's first point only ever serves as a neighbour.
  bool previousOut = false;
  for (int i = first + 1; i <= last; ++i) {
    const bool o = span.outOfBand(values(arma::uword(i)));
    if (o && previousOut)
      out.chains.back().end = i;
    else if (o)
      out.chains.push_back({i, i});
    previousOut = o;
  }

  out.oldValues = values.subvec(arma::uword(first), arma::uword(last));
  out.oldTimes = times.subvec(arma::uword(first), arma::uword(last));
  out.oldActivity.set_size(out.oldValues.n_elem);
  for (arma::uword k = 0; k < out.oldValues.n_elem; ++k)
    out.oldActivity(k) = std::isnan(out.oldValues(k)) ? 0.0 : 1.0;
  qCDebug(connectLog) << "oldValVec=" << out.oldValues;
  qCDebug(connectLog) << "oldValVecTime=" << out.oldTimes;
  qCDebug(connectLog) << "oldValIndices=" << out.oldIndices();
  // Nothing out of band: nothing to connect, and the range's events keep their states.
  if (out.chains.empty())
    return ConnectRefusal::NoChain;

  int removed = 0;
  for (size_t c = 0; c < out.chains.size(); ++c) {
    IntervalChain& chain = out.chains[c];
    const int s = chain.start;
    const int e = chain.end;
    if (s <= 0 || e < 0 || e + 1 >= n)
      return ConnectRefusal::ChainAtEnd;
    const double spanSeconds = times(arma::uword(e + 1)) - times(arma::uword(s - 1));
    const double vA = values(arma::uword(e + 1));
    const double vB = values(arma::uword(s - 1));
    // The neighbours' intervals bound the new one: their mean +- their difference (s). A NaN
    // neighbour leaves no bound and the chain keeps its number of points.
    const double mean = (vA + vB) / 2000.0;
    const double d = vA > vB ? vA / 1000.0 - vB / 1000.0 : vB / 1000.0 - vA / 1000.0;
    const double hi = mean + d;
    const double lo = mean - d;
    if (!(spanSeconds > 0.0) || hi <= 0.0)
      return ConnectRefusal::NotDivisible; // times out of order, or no positive interval fits
    const int nOld = e - s + 2;
    int nNew = nOld;
    double avg = spanSeconds / nNew;
    while (avg > hi) {
      if (++nNew > kMaxIntervals)
        return ConnectRefusal::NotDivisible;
      avg = spanSeconds / nNew;
    }
    while (avg < lo) {
      if (--nNew <= 0)
        return ConnectRefusal::NotDivisible;
      avg = spanSeconds / nNew;
    }
    chain.remove = nOld - nNew;
    chain.span = spanSeconds;
    chain.oldIntervals = nOld;
    chain.average = avg;
    removed += chain.remove;
    qCDebug(connectLog).nospace() << "chain[" << c << "] = " << QPointF(s, e)
                                  << ": Length=" << spanSeconds << ", NBeats=" << nOld
                                  << ", AvgIBI=" << avg << ", Remove=" << chain.remove;
  }

  out.newLast = last - removed;
  if (out.newLast < first)
    return ConnectRefusal::ShortResult;
  const arma::uword length = arma::uword(out.newLast - first + 1);
  out.newValues = arma::vec(length, arma::fill::value(kNaN));
  out.newTimes = arma::vec(length, arma::fill::zeros);
  out.newActivity = arma::vec(length, arma::fill::ones);

  // The walk: points before and between chains are copied; each chain's points are replaced by
  // the prepared points that divide its span evenly. The point after a chain is copied with its
  // own value, so its interval stays.
  out.newValues(0) = out.oldValues(0);
  out.newTimes(0) = out.oldTimes(0);
  arma::uword at = 1;
  size_t pending = 0;
  arma::vec preparedValues;
  arma::vec preparedTimes;
  arma::uword prepared = 0;
  auto write = [&](double v, double t) {
    out.newValues(at) = v;
    out.newTimes(at) = t;
    ++at;
  };
  for (int i = first + 1; i <= last; ++i) {
    if (at >= length)
      return ConnectRefusal::ShortResult; // full before the range ends
    const IntervalChain* chain = pending < out.chains.size() ? &out.chains[pending] : nullptr;
    if (!chain || i < chain->start) {
      write(values(arma::uword(i)), times(arma::uword(i)));
      continue;
    }
    const int s = chain->start;
    const int e = chain->end;
    if (i == s) {
      const int nNew = chain->oldIntervals - chain->remove;
      if (nNew <= 0)
        return ConnectRefusal::NotDivisible;
      const double ibi = (times(arma::uword(e + 1)) - times(arma::uword(s - 1))) / nNew;
      // The point before the chain now reaches the first new point, unless it is excluded.
      if (!std::isnan(out.newValues(at - 1)))
        out.newValues(at - 1) = ibi * 1000.0;
      preparedValues = arma::vec(arma::uword(nNew), arma::fill::value(ibi * 1000.0));
      preparedTimes.set_size(arma::uword(nNew));
      for (int m = 1; m <= nNew; ++m)
        preparedTimes(arma::uword(m - 1)) = times(arma::uword(s - 1)) + m * ibi;
      prepared = 0;
      qCDebug(connectLog) << "NewIntervalValVec=" << preparedValues;
      qCDebug(connectLog) << "NewIntervalValVecTime=" << preparedTimes;
      qCDebug(connectLog) << "...";
    }
    const int k = i - s;
    int produce = 1;
    if (chain->remove > 0)
      produce = k < chain->remove ? 0 : 1;
    else if (chain->remove < 0 && k == 0)
      produce = 1 - chain->remove;
    for (int p = 0; p < produce; ++p) {
      // The last prepared point lies on the point after the chain and is never written.
      if (at >= length || prepared + 1 >= preparedValues.n_elem)
        return ConnectRefusal::ShortResult;
      write(preparedValues(prepared), preparedTimes(prepared));
      ++prepared;
    }
    if (i == e)
      ++pending;
  }
  if (at != length)
    return ConnectRefusal::ShortResult;
  for (arma::uword k = 0; k < length; ++k)
    out.newActivity(k) = std::isnan(out.newValues(k)) ? 0.0 : 1.0;
  qCDebug(connectLog) << "newValVec=" << out.newValues;
  qCDebug(connectLog) << "newValVecTime=" << out.newTimes;
  qCDebug(connectLog) << "newValIndices=" << out.newIndices();
  return ConnectRefusal::None;
}

void QVornaGraphicsView::OnConnect() {
  SelectionTarget s;
  const bool guards = selectionTarget(*this, SelectionClip::Intersect, s) &&
                      !s.trace->Data.is_empty() &&
                      (s.trace->Equidistant || !s.trace->Time.is_empty());
  if (!guards || !s.span.valid) {
    OnHideContextMenu();
    return;
  }
  const bool ecg = links.mainWindow && links.mainWindow->currentAnalysisType() == QVorna::ECG;
  const vornaData::vornaDataTrace& t = *s.trace;
  QUndoCommand* entry = nullptr;

  if (s.span.sampled) {
    // A straight line from the stretch's first to its last sample.
    if (s.span.withinSamples && !s.span.empty()) {
      SelectionChild c;
      c.signal = s.signal;
      c.type = QVornaDockWidgets::EditType::Connect;
      c.target = QVornaDockWidgets::EditTarget::Values;
      c.oldIndices = s.span.indices();
      c.newIndices = c.oldIndices;
      c.oldValues = t.Data.subvec(arma::uword(s.span.first), arma::uword(s.span.last));
      c.newValues = lineBridge(c.oldValues);
      entry = new QUndoCommand;
      entry->setText(tr("connect data points"));
      addSelectionChild(entry, tr("connect data points"), *this, c);
    }
  } else {
    const auto& traces = links.doc->dataSets.front()->dataTraces;
    const vornaData::vornaDataTrace* ecgTrace = traces.empty() ? nullptr : traces.front();
    const bool rrSeries = ecg && ecgTrace && !ecgTrace->EventLists.empty() &&
                          ecgTrace->EventLists.front().LinkedTraceIndex == s.signal;
    if (!rrSeries) {
      // The interval rule holds only for the RR series: any other series (the other ECG series
      // among them) has its out-of-band points excluded, as "Exclude" does.
      if (!s.span.empty())
        entry = exclusionEntry(*this, s, ecg);
    } else {
      IntervalConnection c;
      const ConnectRefusal refusal = connectIntervals(t.Time, t.Data, s.span, c);
      const size_t rCount = ecgTrace->EventLists.front().Events.size();
      if (refusal != ConnectRefusal::None)
        qCDebug(connectLog) << "connect: no edit, reason" << int(refusal);
      else if (size_t(c.last) >= rCount)
        qCDebug(connectLog) << "connect: the R list is shorter than the RR series - no edit";
      else {
        SelectionChild series;
        series.signal = s.signal;
        series.type = QVornaDockWidgets::EditType::Connect;
        series.target = QVornaDockWidgets::EditTarget::Samples;
        series.replaceStretch = true;
        series.newValues = c.newValues;
        series.newTimes = c.newTimes;
        series.newIndices = c.newIndices();
        series.oldValues = c.oldValues;
        series.oldTimes = c.oldTimes;
        series.oldIndices = c.oldIndices();
        SelectionChild events = series;
        events.signal = 0;
        events.list = 0;
        events.target = QVornaDockWidgets::EditTarget::EventSeries;
        events.newValues = c.newActivity;
        events.oldValues = c.oldActivity;
        entry = new QUndoCommand;
        entry->setText(tr("connect data points"));
        addSelectionChild(entry, tr("connect data points"), *this, series);
        addSelectionChild(entry, tr("adjust events"), *this, events);
      }
    }
  }
  if (entry)
    finishSelectionEdit(*this, entry, s.signal);
  OnHideContextMenu();
}

} // namespace QVornaMainWindow
