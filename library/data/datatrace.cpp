// Clearing a data trace, handing its members over, and event and sample look-ups.
#include "data/datatrace.h"

#include <algorithm>
#include <cmath>

namespace vornaData {

// Copies, moves and resets a data trace, and answers look-ups by time on its samples and events.
// Copying and moving share one member list, and clear is a move from a fresh trace, so that list
// decides what a reset restores. Sample views borrow the trace's own storage, choosing between
// double columns and the float window. The look-ups use binary search or the sample rate, so times
// must ascend.
vornaStartleTrial::vornaStartleTrial(const vornaStartleTrial& other)
    : StartleValues(other.StartleValues), StartleExtra(other.StartleExtra),
      StartleNumber(other.StartleNumber), StartleFlag(other.StartleFlag) {}

// The target keeps its own StartleReservedA and StartleReservedB, whereas a copy-constructed trial
// starts with both at 0. Declaring these copies also suppresses the implicit move, so moving a
// single trial copies it.
vornaStartleTrial& vornaStartleTrial::operator=(const vornaStartleTrial& other) {
  StartleValues = other.StartleValues;
  StartleExtra = other.StartleExtra;
  StartleNumber = other.StartleNumber;
  StartleFlag = other.StartleFlag;
  return *this;
}

// Every member that copying and moving transfer alike, in declaration order. Name, Unit and
// StartleTrials are handled by the callers (a move copies them); StartleTrialsOriginal is never
// transferred.
template <class Target, class Source, class Fn>
void vornaDataTrace::forTransferredMembers(Target& t, Source& s, Fn fn) {
  // A member left out of this list keeps the target's old value on assignment and its default on
  // construction, and clear would not reset it.
  fn(t.Equidistant, s.Equidistant);
  fn(t.SampleRate, s.SampleRate);
  fn(t.NumberOfSamples, s.NumberOfSamples);
  fn(t.MaxMarkers, s.MaxMarkers);
  fn(t.DrawFromAxis, s.DrawFromAxis);
  fn(t.OverlayDrawFromAxis, s.OverlayDrawFromAxis);
  fn(t.CurveMode, s.CurveMode);
  fn(t.Visible, s.Visible);
  fn(t.DisplayIndex, s.DisplayIndex);
  fn(t.AuxColumnA, s.AuxColumnA);
  fn(t.AuxColumnB, s.AuxColumnB);
  fn(t.AuxColumnC, s.AuxColumnC);
  fn(t.Data, s.Data);
  fn(t.Baseline, s.Baseline);
  fn(t.DataCalc, s.DataCalc);
  fn(t.Time, s.Time);
  fn(t.ViewMat, s.ViewMat);
  fn(t.AuxMatrixA, s.AuxMatrixA);
  fn(t.AuxMatrixB, s.AuxMatrixB);
  fn(t.AuxMatrixC, s.AuxMatrixC);
  fn(t.AuxMatrixD, s.AuxMatrixD);
  fn(t.AuxColumnD, s.AuxColumnD);
  fn(t.AuxMatrixE, s.AuxMatrixE);
  fn(t.AuxMatrixF, s.AuxMatrixF);
  fn(t.AuxMatrixG, s.AuxMatrixG);
  fn(t.WindowData, s.WindowData);
  fn(t.WindowCalc, s.WindowCalc);
  fn(t.WindowOffset, s.WindowOffset);
  fn(t.SpectrumFrequencies, s.SpectrumFrequencies);
  fn(t.SpectrumAmplitude, s.SpectrumAmplitude);
  fn(t.SpectrumPhase, s.SpectrumPhase);
  fn(t.TrialData, s.TrialData);
  fn(t.TrialValues, s.TrialValues);
  fn(t.TrialDataB, s.TrialDataB);
  fn(t.TrialDataC, s.TrialDataC);
  fn(t.EventLists, s.EventLists);
  fn(t.EventsInsertable, s.EventsInsertable);
  fn(t.EventsMovable, s.EventsMovable);
  fn(t.EventsExcludable, s.EventsExcludable);
  fn(t.EventsIncludable, s.EventsIncludable);
  fn(t.OverlayTraces, s.OverlayTraces);
  fn(t.SpareIndexA, s.SpareIndexA);
  fn(t.SpareIndexB, s.SpareIndexB);
  fn(t.ShowStartleResponse, s.ShowStartleResponse);
  fn(t.StartleTraceIndex, s.StartleTraceIndex);
  fn(t.StartleTraceIndexB, s.StartleTraceIndexB);
  fn(t.ShowStartleWindow, s.ShowStartleWindow);
  fn(t.BaselineActive, s.BaselineActive);
  fn(t.BaselineBegin, s.BaselineBegin);
  fn(t.BaselineEnd, s.BaselineEnd);
  fn(t.LowPassActive, s.LowPassActive);
  fn(t.LowPassFrequency, s.LowPassFrequency);
  fn(t.LowPassB, s.LowPassB);
  fn(t.LowPassA, s.LowPassA);
  fn(t.HighPassActive, s.HighPassActive);
  fn(t.HighPassFrequency, s.HighPassFrequency);
  fn(t.HighPassB, s.HighPassB);
  fn(t.HighPassA, s.HighPassA);
  fn(t.Differentiate, s.Differentiate);
  fn(t.CalcSpectrum, s.CalcSpectrum);
  fn(t.Inverted, s.Inverted);
  fn(t.Editable, s.Editable);
  fn(t.Excluded, s.Excluded);
}

namespace {

const auto copyMember = [](auto& target, const auto& source) { target = source; };
// For plain numbers and flags std::move is just a copy, so a moved-from trace still has its
// SampleRate and switches while its columns have been given away.
const auto moveMember = [](auto& target, auto& source) { target = std::move(source); };

} // namespace

vornaDataTrace::vornaDataTrace() = default;
vornaDataTrace::~vornaDataTrace() = default;

vornaDataTrace::vornaDataTrace(const vornaDataTrace& other)
    : Name(other.Name), Unit(other.Unit), StartleTrials(other.StartleTrials) {
  forTransferredMembers(*this, other, copyMember);
}

vornaDataTrace::vornaDataTrace(vornaDataTrace&& other)
    : Name(other.Name), Unit(other.Unit), StartleTrials(other.StartleTrials) {
  forTransferredMembers(*this, other, moveMember);
}

vornaDataTrace& vornaDataTrace::operator=(const vornaDataTrace& other) {
  if (this == &other)
    return *this;
  Name = other.Name;
  Unit = other.Unit;
  StartleTrials = other.StartleTrials;
  forTransferredMembers(*this, other, copyMember);
  return *this;
}

// The self check matters here: moving a column or vector onto itself need not preserve its
// contents.
vornaDataTrace& vornaDataTrace::operator=(vornaDataTrace&& other) {
  if (this == &other)
    return *this;
  Name = other.Name;
  Unit = other.Unit;
  StartleTrials = other.StartleTrials;
  forTransferredMembers(*this, other, moveMember);
  return *this;
}

void vornaDataTrace::clear() { *this = vornaDataTrace(); }

// The end is cut to size, so out needs room only for what remains: with size 100, asking for 90 to
// 120 writes 10 values. A begin past the end writes nothing.
void vornaSampleView::copy(arma::uword begin, arma::uword end, double* out) const {
  end = std::min(end, size);
  if (doubles) {
    std::copy(doubles + begin, doubles + std::max(begin, end), out);
    return;
  }
  for (arma::uword i = begin; i < end; ++i)
    *out++ = static_cast<double>(floats[i]) - offset;
}

arma::Col<double> vornaSampleView::column() const {
  // The column can start uninitialised because copy fills all of its elements.
  arma::Col<double> c(size, arma::fill::none);
  copy(0, size, c.memptr());
  return c;
}

// The view holds bare pointers into this trace, so it must not outlive the trace or a resize of
// the column it points to.
vornaSampleView vornaDataTrace::shown() const {
  vornaSampleView v;
  if (DataCalc.n_elem > 0) {
    v.doubles = DataCalc.memptr();
    v.size = DataCalc.n_elem;
  } else if (holdsFloatWindow()) {
    // updateCalculations empties WindowCalc and refills it at full length only when a calculation
    // applies, so equal lengths mean it is current. Its values already have the baseline removed,
    // hence the zero offset.
    const bool calculated = WindowCalc.n_elem == WindowData.n_elem;
    v.floats = calculated ? WindowCalc.memptr() : WindowData.memptr();
    v.offset = calculated ? 0.0 : WindowOffset;
    v.size = WindowData.n_elem;
  }
  return v;
}

// The offset stays 0 even for floats, so a baseline in WindowOffset does not alter the recorded
// values.
vornaSampleView vornaDataTrace::recorded() const {
  vornaSampleView v;
  if (Data.n_elem > 0) {
    v.doubles = Data.memptr();
    v.size = Data.n_elem;
  } else if (WindowData.n_elem > 0) {
    v.floats = WindowData.memptr();
    v.size = WindowData.n_elem;
  }
  return v;
}

int vornaDataTrace::findNearestIndex(double t) const {
  arma::uword n = Time.n_elem;
  if (n == 0) {
    n = sampleCount();
    if (n == 0 || !Equidistant)
      return -1;
  } else if (!Equidistant) {
    const double* first = Time.memptr();
    const arma::uword p = std::lower_bound(first, first + n, t) - first;
    // A time past the end gives p equal to n, so it is pulled back to the last sample.
    const arma::uword i = std::min(p, n - 1);
    const arma::uword j = i > 0 ? i - 1 : 0;
    // A tie goes to the earlier sample: for times 0, 1 and 3, t = 2 gives index 1 and t = 2.5
    // gives index 2.
    return static_cast<int>(std::abs(t - Time[j]) > std::abs(Time[i] - t) ? i : j);
  }
  // A NaN or non-positive rate cannot place a time on the sample grid.
  if (!(SampleRate > 0.0))
    return -1;
  // Time's values are not consulted here; sample 0 counts as time 0. Halves round up, so a rate of
  // 4 and t = 0.625 give 2.5 and then index 3.
  const double r = std::round(SampleRate * t);
  if (!(r > 0.0)) // also a NaN time
    return 0;
  // Limiting the value while it is still a double keeps the cast to int within range.
  if (r >= static_cast<double>(n - 1))
    return static_cast<int>(n - 1);
  return static_cast<int>(r);
}

namespace {

// The first active list with events decides; -1 when there is none.
int decidingList(const std::vector<vornaEventList>& lists) {
  for (std::size_t k = 0; k < lists.size(); ++k)
    if (lists[k].Active && !lists[k].Events.empty())
      return static_cast<int>(k);
  return -1;
}

// lower_bound passes the element first and upper_bound the time first, hence two predicates.
bool eventBefore(const vornaEvent& e, double t) { return e.EventTime < t; }
bool timeBefore(double t, const vornaEvent& e) { return t < e.EventTime; }

} // namespace

int vornaDataTrace::FindLeftEventIndex(int* listIndex, double t) const {
  const int k = decidingList(EventLists);
  // Written before the early return, so the caller receives -1 here too when no list qualifies.
  if (listIndex)
    *listIndex = k;
  if (k < 0)
    return -1;
  const std::vector<vornaEvent>& ev = EventLists[k].Events;
  // Finds the first event after t; the one before it is the last at or before t. For events at 1,
  // 2, 2 and 5, t = 2 gives p = 3 and index 2. Before the first event the result is 0, an event
  // later than t.
  const auto p = std::upper_bound(ev.begin(), ev.end(), t, timeBefore) - ev.begin();
  return p == 0 ? 0 : static_cast<int>(p - 1);
}

int vornaDataTrace::FindNearestEventIndex(int* listIndex, double t) const {
  const int k = decidingList(EventLists);
  if (listIndex)
    *listIndex = k;
  if (k < 0)
    return -1;
  const std::vector<vornaEvent>& ev = EventLists[k].Events;
  const auto n = static_cast<std::ptrdiff_t>(ev.size());
  const auto p = std::lower_bound(ev.begin(), ev.end(), t, eventBefore) - ev.begin();
  // These two exits guarantee a neighbour on both sides for the comparison below.
  if (p == 0)
    return 0;
  if (p == n)
    return static_cast<int>(n - 1);
  // A tie takes the earlier event: for events at 1 and 4, t = 2.5 gives index 0.
  return static_cast<int>(
      std::abs(t - ev[p - 1].EventTime) > std::abs(ev[p].EventTime - t) ? p : p - 1);
}

arma::Col<double> eventTimesColumn(const vornaEventList& list) {
  // An empty list gives a column with no rows.
  arma::Col<double> times(list.Events.size(), arma::fill::zeros);
  for (std::size_t i = 0; i < list.Events.size(); ++i)
    times[i] = list.Events[i].EventTime;
  return times;
}

} // namespace vornaData
