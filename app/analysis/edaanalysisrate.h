#pragma once
// The EDA analysis rates whose result rows can be stored. Each `eda` row is told apart from the
// recording's others by its whole second and its millisecond, so no two samples may fall in one
// millisecond: the rate may be at most 1000 Hz. Shared by the study configuration's EDA page, the
// batch start check and the analysis run, so that each refuses the same rates in the same words
// before any work is done, instead of the save failing at the end.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <vector>

namespace QVornaDataProcessing {

// The highest rate (Hz) at which every sample has a millisecond of its own.
constexpr int kEdaHighestStoredRate = 1000;

// The whole milliseconds from the recording's start under which the row of sample `index` is
// stored, the samples `step` seconds apart (1/rate, computed once): the sample's time truncated,
// from a time snapped to the millisecond it lies a rounding step below.
qint64 edaRowMillisecond(quint64 index, double step);

// The sample at `rate` Hz that a row stored `millisecond` ms after the recording's start (its
// whole seconds and its millisecond column) stands for: the first sample whose key is at least
// the row's whole millisecond, so that every key edaRowMillisecond gave comes back to its own
// sample, at every rate up to 1000 Hz. Negative for a row before the start.
qint64 edaStoredSample(double millisecond, double rate);

// The rate (Hz) rows were stored at, from their times (ms after the recording's start, in time
// order; rows before the start are left out): the rate whose samples from the first row's on
// are the rows, one each, with the keys the save gives them; of the rates that fit, `expected`
// (the study's rate) when it is one, else the one nearest the rows' span. Rows with gaps between
// them take `expected` when it holds them, else the lowest rate that does. Rows of older saves,
// whose key of a whole millisecond was often the one below, count when no rate gives the keys
// exactly. 0 when no rate up to 1000 Hz holds every row on a sample of its own.
double edaStoredRate(const std::vector<double>& milliseconds, double expected);

// Whether rows at `rate` Hz keep a millisecond each: any rate up to 1000 Hz.
bool edaRateStorable(double rate);

// Why the study's EDA analysis rate does not work, naming the rates that do (1 to 1000 Hz); empty
// when it works: a rate below 1 Hz (0 among them) resamples the channel to nothing, one above
// 1000 Hz gives rows the save cannot store. The words of the study page and of the run's start.
QString edaRateRefusal(double rate);

// The rate a read EDA channel is to be stored at (after resampling) refused, naming the channel
// when the study left it at its own rate (a rate of 0, which the run's start refuses before any
// channel is read); empty when it works.
QString edaChannelRateRefusal(int studyRate, const QString& channel, double channelRate);

} // namespace QVornaDataProcessing
