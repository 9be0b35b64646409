#pragma once
// The per-beat quantities of an ECG analysis as they stand in the data set when the results are
// saved: one row per R wave, one column per quantity, in the order of `ecgBeatParameterNames`.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <armadillo>

namespace vornaData {
class vornaDataSet;
}

namespace QVornaDataProcessing {

// "ECG_RT", "ECG_IBI", "ECG_HR", ... "basestart", "baseend": the 17 names, in table order.
const QStringList& ecgBeatParameterNames();

// The quantities of every R wave of the data set's ECG trace (trace 0); NaN marks a missing
// value. An empty matrix and a non-empty *error when the data set holds no R-wave analysis.
// Before the P/Q/S/T stage only ECG_RT, ECG_IBI, ECG_HR and ECG_RMAXTIME (the R time) carry
// numbers. The amplitudes (ECG_TWA, ECG_RWA, ECG_BASELEVEL) are in mV, converted from the ECG
// trace's unit where it names a voltage (µV, V), as they are where it names none.
arma::Mat<double> ecgBeatParameters(const vornaData::vornaDataSet& ds, QString* error);

// Whether the data set holds the P/Q/S/T stage's per-beat results (a resumed session reloads its
// R waves only).
bool ecgBeatsMarked(const vornaData::vornaDataSet& ds);

// The time stamps of a result row for an R wave `rTime` seconds after the start of the window
// that was read, which begins `windowStart` seconds after `recordingStart`: the start plus the
// whole seconds of the beat in the recording, the time of day on 2 January 1970 of the beat in
// the window (wrapping at 24 h, local time), and the rest in milliseconds. A non-finite rTime
// gives invalid date-times and NaN.
struct EcgRowTime {
  QDateTime timeAbs;
  QDateTime timeRel;
  double millisecond = 0.0;
};
EcgRowTime ecgRowTime(const QDateTime& recordingStart, double rTime, double windowStart = 0.0);

// The same split without date-times: the whole seconds of the beat after the recording's start,
// the second of the day (0 to 86399) of those seconds counted from the window's first whole
// second, and the rest in milliseconds, rounded to the nanosecond (the sums leave noise such as
// 390.000000000001 in the last digits). The one millisecond column belongs to both stamps, so
// for a window starting within a second the relative stamp counts from that whole second.
// False, leaving *parts as it was, for a non-finite time or one too far out for a date-time.
struct EcgRowSeconds {
  qint64 whole = 0;
  qint64 ofDay = 0;
  double millisecond = 0.0;
};
bool ecgRowSeconds(double rTime, EcgRowSeconds* parts, double windowStart = 0.0);

} // namespace QVornaDataProcessing
