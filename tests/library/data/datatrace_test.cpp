// Data traces: the record, its copies and transfers, and its lookups.
#include "data/datatrace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using vornaData::vornaDataTrace;
using vornaData::vornaEvent;
using vornaData::vornaEventList;
using vornaData::vornaStartleTrial;

namespace {

// The reserved slots are given non-zero values so that a copy which carries them over can be told
// from one that doesn't.
vornaStartleTrial trial(double first, int number) {
  vornaStartleTrial t;
  t.StartleValues[0] = first;
  t.StartleValues[9] = -first;
  t.StartleExtra = 2.5 * first;
  t.StartleNumber = number;
  t.StartleFlag = true;
  t.StartleReservedA = 11.0;
  t.StartleReservedB = 12.0;
  return t;
}

// A trace with every kind of member away from its default.
vornaDataTrace filledTrace() {
  // The tests compare transfers against this trace. A member left at its default here could be
  // dropped by a copy without any test noticing, so new members need a distinct value here and a
  // line in expectSameTransferred.
  vornaDataTrace t;
  t.Equidistant = false;
  t.SampleRate = 250.0;
  t.NumberOfSamples = 3;
  t.Name = vornaIo::vornaString("Cz");
  t.Unit = vornaIo::vornaString("mV");
  t.MaxMarkers = 7;
  t.OverlayDrawFromAxis = {true, false};
  t.Data = {1.0, 2.0, 3.0};
  t.DataCalc = {0.5, 1.5, 2.5};
  t.Time = {0.0, 0.004, 0.008};
  t.AuxMatrixG = arma::Mat<double>(2, 2, arma::fill::ones);
  t.SpectrumPhase = {10.0, 20.0};
  t.TrialData = {arma::Col<double>{1.0, 2.0}};
  t.TrialValues = {4.0};
  vornaEventList list;
  list.Active = true;
  list.Events.push_back(vornaEvent{1.0, 0.0, 0.0, vornaIo::vornaString("R"), true, false, 3});
  list.ListWordB = 99;
  t.EventLists = {list};
  t.EventsMovable = false;
  t.OverlayTraces = {4, 5};
  t.StartleTrials = {trial(1.0, 1), trial(2.0, 2)};
  // Differs from StartleTrials in both size and number, so mixing up the two lists would show.
  t.StartleTrialsOriginal = {trial(9.0, 9)};
  // Needs more than 32 bits, so a transfer through a narrower integer would lose it.
  t.SpareIndexB = 1LL << 40;
  t.StartleTraceIndexB = 3;
  t.BaselineActive = true;
  t.BaselineBegin = 2;
  t.BaselineEnd = 3;
  t.LowPassFrequency = 30.0;
  t.HighPassB = {1.0, -1.0};
  t.Excluded = 1;
  return t;
}

// The members a transfer carries, StartleTrialsOriginal aside.
void expectSameTransferred(const vornaDataTrace& a, const vornaDataTrace& b) {
  // Expects traces filled like filledTrace: it reads the first event of the first list and the
  // second trial, and its size checks compare the two sides without testing that these exist. The
  // sample rate must not be NaN, since NaN never equals itself.
  EXPECT_EQ(a.Equidistant, b.Equidistant);
  EXPECT_EQ(a.SampleRate, b.SampleRate);
  EXPECT_EQ(a.NumberOfSamples, b.NumberOfSamples);
  EXPECT_EQ(a.Name.narrow, b.Name.narrow);
  EXPECT_EQ(a.Unit.narrow, b.Unit.narrow);
  EXPECT_EQ(a.MaxMarkers, b.MaxMarkers);
  EXPECT_EQ(a.OverlayDrawFromAxis, b.OverlayDrawFromAxis);
  // approx_equal gives one answer for the whole column and is false when the sizes differ; a
  // difference of 0.0 makes it exact.
  EXPECT_TRUE(arma::approx_equal(a.Data, b.Data, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(a.DataCalc, b.DataCalc, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(a.Time, b.Time, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(a.AuxMatrixG, b.AuxMatrixG, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(a.SpectrumPhase, b.SpectrumPhase, "absdiff", 0.0));
  // ASSERT stops the helper when the sizes differ, before the elements below are indexed.
  ASSERT_EQ(a.TrialData.size(), b.TrialData.size());
  EXPECT_EQ(a.TrialValues, b.TrialValues);
  ASSERT_EQ(a.EventLists.size(), b.EventLists.size());
  ASSERT_EQ(a.EventLists[0].Events.size(), b.EventLists[0].Events.size());
  EXPECT_EQ(a.EventLists[0].Events[0].EventLabel.narrow,
            b.EventLists[0].Events[0].EventLabel.narrow);
  EXPECT_EQ(a.EventLists[0].ListWordB, b.EventLists[0].ListWordB);
  EXPECT_EQ(a.EventsMovable, b.EventsMovable);
  EXPECT_EQ(a.OverlayTraces, b.OverlayTraces);
  ASSERT_EQ(a.StartleTrials.size(), b.StartleTrials.size());
  EXPECT_EQ(a.StartleTrials[1].StartleValues, b.StartleTrials[1].StartleValues);
  EXPECT_EQ(a.SpareIndexB, b.SpareIndexB);
  EXPECT_EQ(a.StartleTraceIndexB, b.StartleTraceIndexB);
  EXPECT_EQ(a.BaselineActive, b.BaselineActive);
  EXPECT_EQ(a.BaselineEnd, b.BaselineEnd);
  EXPECT_EQ(a.LowPassFrequency, b.LowPassFrequency);
  EXPECT_TRUE(arma::approx_equal(a.HighPassB, b.HighPassB, "absdiff", 0.0));
  EXPECT_EQ(a.Excluded, b.Excluded);
}

// StartleTrialsOriginal is left out because clear() keeps it; each caller checks that list itself.
void expectDefaults(const vornaDataTrace& t) {
  EXPECT_TRUE(t.Equidistant);
  // The default rate is NaN, which marks it as not set and can't be tested with EXPECT_EQ.
  EXPECT_TRUE(std::isnan(t.SampleRate));
  EXPECT_EQ(t.NumberOfSamples, 0.0);
  EXPECT_TRUE(t.Name.narrow.empty() && t.Name.wide.empty());
  EXPECT_EQ(t.MaxMarkers, 40);
  EXPECT_FALSE(t.DrawFromAxis);
  EXPECT_EQ(t.CurveMode, 1);
  EXPECT_TRUE(t.Visible);
  EXPECT_EQ(t.DisplayIndex, -1);
  EXPECT_EQ(t.Data.n_elem, 0u);
  EXPECT_EQ(t.AuxMatrixG.n_elem, 0u);
  EXPECT_TRUE(t.EventLists.empty());
  EXPECT_TRUE(t.EventsInsertable && t.EventsMovable && t.EventsExcludable && t.EventsIncludable);
  EXPECT_TRUE(t.StartleTrials.empty());
  EXPECT_EQ(t.SpareIndexA, -1);
  EXPECT_EQ(t.SpareIndexB, -1);
  EXPECT_EQ(t.StartleTraceIndex, -1);
  EXPECT_EQ(t.StartleTraceIndexB, -1);
  EXPECT_FALSE(t.BaselineActive);
  EXPECT_EQ(t.BaselineBegin, -1);
  EXPECT_EQ(t.BaselineEnd, -1);
  EXPECT_EQ(t.LowPassFrequency, 20.0);
  EXPECT_EQ(t.HighPassFrequency, 1.0);
  EXPECT_FALSE(t.LowPassActive || t.HighPassActive || t.Differentiate || t.CalcSpectrum);
  EXPECT_EQ(t.Excluded, 0);
}

} // namespace

TEST(DataTraceRecord, DefaultConstructedTraceHoldsTheDocumentedDefaults) {
  vornaDataTrace t;
  expectDefaults(t);
  EXPECT_TRUE(t.StartleTrialsOriginal.empty());
  vornaEventList list;
  EXPECT_EQ(list.LinkedTraceIndex, -1);
  EXPECT_FALSE(list.Active);
  EXPECT_EQ(list.DisplayFactor, 0.9);
  EXPECT_EQ(list.DisplayCode, 0);
  EXPECT_EQ(list.MarkerCount, 80);
}

TEST(DataTraceRecord, CopyConstructionCopiesAllButTheOriginalStartleTrials) {
  const vornaDataTrace source = filledTrace();
  const vornaDataTrace copy(source);
  expectSameTransferred(copy, source);
  // The copy starts with an empty list of original trials, and the source keeps its own.
  EXPECT_TRUE(copy.StartleTrialsOriginal.empty());
  EXPECT_EQ(source.StartleTrialsOriginal.size(), 1u);
}

TEST(DataTraceRecord, CopyAssignmentKeepsTheTargetsOriginalStartleTrials) {
  vornaDataTrace first = filledTrace();
  // The copy has no original trials, so the assignment below would empty the list in first if it
  // carried that member.
  vornaDataTrace copy(first);
  copy.Name = vornaIo::vornaString("Pz");
  copy.Data = {7.0};
  first = copy;
  EXPECT_EQ(first.Name.narrow, "Pz");
  EXPECT_TRUE(arma::approx_equal(first.Data, arma::Col<double>{7.0}, "absdiff", 0.0));
  ASSERT_EQ(first.StartleTrialsOriginal.size(), 1u);
  EXPECT_EQ(first.StartleTrialsOriginal[0].StartleNumber, 9);

  // Assigning through a reference makes source and target the same object, which must come through
  // with its name and trials intact.
  vornaDataTrace& self = first;
  first = self;
  EXPECT_EQ(first.Name.narrow, "Pz");
  EXPECT_EQ(first.StartleTrialsOriginal.size(), 1u);
}

TEST(DataTraceRecord, MoveConstructionCopiesNameUnitAndStartleTrialsAndLeavesOriginalsBehind) {
  vornaDataTrace source = filledTrace();
  // Built separately, because the source can't serve as the reference once it has been moved from.
  const vornaDataTrace expected = filledTrace();
  vornaDataTrace moved(std::move(source));
  expectSameTransferred(moved, expected);
  EXPECT_TRUE(moved.StartleTrialsOriginal.empty());
  // Name, Unit and the trials are copied even by a move, so the source still has them. What a move
  // leaves in the other members isn't checked here.
  EXPECT_EQ(source.Name.narrow, "Cz");
  EXPECT_EQ(source.Unit.narrow, "mV");
  EXPECT_EQ(source.StartleTrials.size(), 2u);
  EXPECT_EQ(source.StartleTrialsOriginal.size(), 1u);
}

TEST(DataTraceRecord, MoveAssignmentKeepsTheTargetsOriginalStartleTrials) {
  vornaDataTrace target;
  // Two trials against the source's one, so the size alone tells whose list survived.
  target.StartleTrialsOriginal = {trial(5.0, 5), trial(6.0, 6)};
  vornaDataTrace source = filledTrace();
  target = std::move(source);
  expectSameTransferred(target, filledTrace());
  ASSERT_EQ(target.StartleTrialsOriginal.size(), 2u);
  EXPECT_EQ(target.StartleTrialsOriginal[1].StartleNumber, 6);
  // As with move construction, the source keeps its name and trials.
  EXPECT_EQ(source.Name.narrow, "Cz");
  EXPECT_EQ(source.StartleTrials.size(), 2u);
}

TEST(DataTraceRecord, ClearRestoresDefaultsButKeepsOriginalStartleTrials) {
  vornaDataTrace t = filledTrace();
  // clear() therefore doesn't give the same state as a new trace: whoever reuses a trace for other
  // data has to empty this list separately.
  t.StartleTrialsOriginal = {trial(3.0, 3)};
  t.clear();
  expectDefaults(t);
  ASSERT_EQ(t.StartleTrialsOriginal.size(), 1u);
  EXPECT_EQ(t.StartleTrialsOriginal[0].StartleNumber, 3);
}

TEST(DataTraceRecord, StartleTrialCopiesLeaveTheReservedSlotsBehind) {
  const vornaStartleTrial source = trial(4.0, 8);
  const vornaStartleTrial copy(source);
  EXPECT_EQ(copy.StartleValues, source.StartleValues);
  // 2.5 x 4.0, as set by trial().
  EXPECT_EQ(copy.StartleExtra, 10.0);
  EXPECT_EQ(copy.StartleNumber, 8);
  EXPECT_TRUE(copy.StartleFlag);
  // The source has 11.0 and 12.0 here. A new object keeps its default of 0 instead.
  EXPECT_EQ(copy.StartleReservedA, 0.0);
  EXPECT_EQ(copy.StartleReservedB, 0.0);

  vornaStartleTrial target;
  // Tells apart an assignment that leaves the slot alone from one that resets it to 0; the -1.0
  // must still be there.
  target.StartleReservedA = -1.0;
  target = source;
  EXPECT_EQ(target.StartleNumber, 8);
  EXPECT_EQ(target.StartleReservedA, -1.0);
  EXPECT_EQ(target.StartleReservedB, 0.0);
}

TEST(DataTraceLookups, FindNearestIndexOnIrregularTimes) {
  vornaDataTrace t;
  t.Equidistant = false;
  t.Time = {0.0, 1.0, 2.0};
  // The nearest time wins, and a tie goes to the earlier sample: 0.5 gives 0 and 1.5 gives 1.
  // Times outside the range give the first or last index.
  const struct {
    double time;
    int index;
  } cases[] = {{1.4, 1}, {1.6, 2}, {0.5, 0}, {1.5, 1}, {5.0, 2}, {-3.0, 0}, {2.0, 2}, {0.0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(t.findNearestIndex(c.time), c.index) << "t = " << c.time;
}

TEST(DataTraceLookups, FindNearestIndexOnEquidistantSamples) {
  const arma::Col<double> samples(500, arma::fill::zeros);
  // The index is time x rate, rounded and held within the samples: 1.234 s gives 123.4 and so 123.
  // A half goes up here, while the irregular lookup takes the earlier sample. An unusable rate
  // gives -1, but a NaN time gives 0.
  const struct {
    const char* what;
    double rate;
    bool useTime; // the time axis instead of the samples gives the length
    double time;
    int index;
  } cases[] = {
      {"rounds to the nearest sample", 100.0, false, 1.234, 123},
      {"rounds a half away from zero", 100.0, false, 1.235, 124},
      {"clamps before the start", 100.0, false, -1.0, 0},
      {"clamps after the end", 100.0, false, 60.0, 499},
      {"length from the time axis", 100.0, true, 60.0, 9},
      {"zero rate", 0.0, false, 1.0, -1},
      {"negative rate", -5.0, false, 1.0, -1},
      {"NaN rate of a new trace", std::nan(""), false, 1.0, -1},
      {"NaN time", 100.0, false, std::nan(""), 0},
  };
  for (const auto& c : cases) {
    vornaDataTrace t;
    t.SampleRate = c.rate;
    t.Data = samples;
    // Ten times against 500 samples: the expected index 9 shows that the time axis, when present,
    // decides the length.
    if (c.useTime)
      t.Time = arma::regspace<arma::Col<double>>(0.0, 9.0) / c.rate;
    EXPECT_EQ(t.findNearestIndex(c.time), c.index) << c.what;
  }
}

TEST(DataTraceLookups, FindNearestIndexWithoutSamplesOrOnIrregularTraceWithoutTimes) {
  vornaDataTrace empty;
  empty.SampleRate = 100.0;
  EXPECT_EQ(empty.findNearestIndex(0.0), -1);
  vornaDataTrace irregular;
  // An irregular trace can be searched by its times only; having samples doesn't help, and the
  // result is -1.
  irregular.Equidistant = false;
  irregular.Data = {1.0, 2.0};
  EXPECT_EQ(irregular.findNearestIndex(0.0), -1);
}

namespace {

// The lookups depend on the Active flag and the event times, so the other event members are left
// neutral.
vornaEventList eventList(bool active, std::vector<double> times) {
  vornaEventList list;
  list.Active = active;
  for (double t : times)
    list.Events.push_back(vornaEvent{t, 0.0, 0.0, {}, false, false, 0});
  return list;
}

} // namespace

TEST(DataTraceLookups, EventLookupsSearchTheFirstActiveNonEmptyList) {
  vornaDataTrace t;
  // List 0 is inactive and list 1 is empty, so list 2 is searched. List 3 is never reached,
  // although its event at 0.1 would be nearer to 0.5 and to -4.0.
  t.EventLists = {eventList(false, {0.0, 100.0}), eventList(true, {}),
                  eventList(true, {1.0, 2.0, 3.0}), eventList(true, {0.1})};
  // The left event is the last one at or before the time, or the first event when the time
  // precedes them all. For 2.6 the left event is index 1 and the nearest is index 2.
  const struct {
    double time;
    int left;
    int nearest;
  } cases[] = {{2.5, 1, 1}, {2.0, 1, 1}, {10.0, 2, 2}, {0.5, 0, 0},
               {1.5, 0, 0}, {2.6, 1, 2}, {-4.0, 0, 0}, {3.0, 2, 2}};
  for (const auto& c : cases) {
    // A value that neither lookup returns, so finding 2 afterwards shows that the list index was
    // written.
    int list = -7;
    EXPECT_EQ(t.FindLeftEventIndex(&list, c.time), c.left) << "left, t = " << c.time;
    EXPECT_EQ(list, 2);
    list = -7;
    EXPECT_EQ(t.FindNearestEventIndex(&list, c.time), c.nearest) << "nearest, t = " << c.time;
    EXPECT_EQ(list, 2);
  }
  // The list index is optional: a null pointer is accepted and the event index is still returned.
  EXPECT_EQ(t.FindLeftEventIndex(nullptr, 2.5), 1);
  EXPECT_EQ(t.FindNearestEventIndex(nullptr, 2.9), 2);
}

TEST(DataTraceLookups, NearestEventTieGoesToTheEarlierEvent) {
  vornaDataTrace t;
  t.EventLists = {eventList(true, {1.0, 3.0})};
  // 2.0 is equally far from 1.0 and 3.0. The earlier event is chosen, and 2.1 already tips it to
  // the later one.
  EXPECT_EQ(t.FindNearestEventIndex(nullptr, 2.0), 0);
  EXPECT_EQ(t.FindNearestEventIndex(nullptr, 2.1), 1);
}

TEST(DataTraceLookups, EventLookupsWithoutActiveNonEmptyListGiveMinusOne) {
  vornaDataTrace t;
  t.EventLists = {eventList(false, {1.0}), eventList(true, {})};
  int list = 5;
  EXPECT_EQ(t.FindLeftEventIndex(&list, 1.0), -1);
  // The caller's old value is overwritten with -1, so a stale list index can't be taken for a
  // result.
  EXPECT_EQ(list, -1);
  list = 5;
  EXPECT_EQ(t.FindNearestEventIndex(&list, 1.0), -1);
  EXPECT_EQ(list, -1);
  EXPECT_EQ(t.FindNearestEventIndex(nullptr, 1.0), -1);
}

TEST(DataTraceEvents, EventTimesColumnKeepsListOrder) {
  vornaEventList list;
  // An empty list gives an empty column, not an error.
  EXPECT_EQ(vornaData::eventTimesColumn(list).n_rows, 0u);
  // More than armadillo's small-buffer size as well as a few unsorted times.
  for (double t : {1.5, 0.5, 2.0}) {
    vornaEvent e;
    e.EventTime = t;
    list.Events.push_back(e);
  }
  const arma::Col<double> three = vornaData::eventTimesColumn(list);
  // The times come back unsorted, so row i still belongs to event i of the list.
  ASSERT_EQ(three.n_rows, 3u);
  EXPECT_EQ(three[0], 1.5);
  EXPECT_EQ(three[1], 0.5);
  EXPECT_EQ(three[2], 2.0);
  for (int i = 0; i < 20; ++i) {
    vornaEvent e;
    e.EventTime = 10.0 + i;
    list.Events.push_back(e);
  }
  const arma::Col<double> many = vornaData::eventTimesColumn(list);
  ASSERT_EQ(many.n_rows, 23u);
  // The 20 added events run from 10 to 29 behind the first three, so the last row is 29.
  EXPECT_EQ(many[22], 29.0);
}
