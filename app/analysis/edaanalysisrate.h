#pragma once
// The EDA analysis rates whose result rows can be stored. Each `eda` row is told apart from the
// recording's others by its whole second and its millisecond, so no two samples may fall in one
// millisecond: the rate may be at most 1000 Hz. Shared by the study configuration's EDA page, the
// batch start check and the analysis run, so that each refuses the same rates in the same words
// before any work is done, instead of the save failing at the end.

#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace QVornaDataProcessing {

// The highest rate (Hz) at which every sample has a millisecond of its own.
constexpr int kEdaHighestStoredRate = 1000;

// The whole milliseconds from the recording's start under which the row of sample `index` is
// stored, the samples `step` seconds apart (1/rate, computed once): the sample's time truncated,
// from a time snapped to the millisecond it lies a rounding step below.
qint64 edaRowMillisecond(quint64 index, double step);

// Whether rows at `rate` Hz keep a millisecond each: any rate up to 1000 Hz. (A study rate of 0
// leaves each channel at its own rate, judged once the channel is read.)
bool edaRateStorable(double rate);

// Why the EDA results cannot be stored at `rate` Hz, naming the rates that work; empty when
// they can. The words of the study page and of the run's start.
QString edaRateRefusal(double rate);

// The rate a read EDA channel is to be stored at (after resampling) refused, naming the channel
// when the study left it at its own rate; empty when it works.
QString edaChannelRateRefusal(int studyRate, const QString& channel, double channelRate);

} // namespace QVornaDataProcessing
