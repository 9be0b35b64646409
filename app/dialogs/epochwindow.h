#pragma once
// The epoch is set in samples (pre- and posttrigger points) and its baseline in ms: the epochs
// dialog, the study configuration and the epoch stage put both on one scale with these.

#include "dialogs/epochsreply.h"
#include "widgets/numberentry.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cmath>

namespace QVornaMainWindow {
class QVornaDoc;
}
namespace QVornaData {
class QVornaDef;
}

// Samples are counted from the trigger (0; the epoch is -pre ... +post).
namespace epochWindow {

// Where the rate an epoch is told in ms at comes from. A dialog names it: the study's rate is
// only assumed, and a recording sampled otherwise gives another window.
enum class RateSource {
  Plain,     // the rate of the recording being cut, said without more (the stages' log)
  Recording, // the open recording's
  General    // the study's data samplerate, no recording being open
};

// " at 512 Hz", " at 512 Hz, the open recording's rate" or " at 250 Hz, the study's data
// samplerate" (the ERP/ERF page's "Data samplerate [Hz]").
inline QString atRate(double rate, RateSource source) {
  const QString hz = QVornaWidgets::shownNumber(rate, 10);
  switch (source) {
  case RateSource::Recording:
    return QCoreApplication::translate("EpochsReply", " at %1 Hz, the open recording's rate")
        .arg(hz);
  case RateSource::General:
    return QCoreApplication::translate("EpochsReply", " at %1 Hz, the study's data samplerate")
        .arg(hz);
  case RateSource::Plain:
    break;
  }
  return QCoreApplication::translate("EpochsReply", " at %1 Hz").arg(hz);
}

// The sample rate of the open recording (its first data set's first trace); 0 when none is open
// or its rate is not a positive number.
double openRecordingRate(QVornaMainWindow::QVornaDoc* doc);

// The rate a dialog tells the epoch in ms at: the open recording's, else `generalRate` (the
// study's data samplerate); 0 with the general source when neither is known.
struct ShownRate {
  double rate = 0.0;
  RateSource source = RateSource::General;
};
inline ShownRate shownRate(QVornaMainWindow::QVornaDoc* doc, double generalRate) {
  if (const double rate = openRecordingRate(doc); rate > 0.0)
    return {rate, RateSource::Recording};
  return {std::isfinite(generalRate) && generalRate > 0.0 ? generalRate : 0.0, RateSource::General};
}

// The sample nearest to `ms` from the trigger at `rate` Hz (halves away from the trigger).
inline int nearestSample(int ms, double rate) {
  return static_cast<int>(std::lround(ms * rate / 1000.0));
}

// The baseline window in samples, both ends included: each end the sample nearest to its time,
// so -100 ... 0 ms at 512 Hz is samples -51 ... 0 (-99.6 ... 0 ms) and at 250 Hz -25 ... 0.
struct Samples {
  int first = 0;
  int last = 0;
};
inline Samples baselineSamples(const EpochsReply& e, double rate) {
  return {nearestSample(e.ERPERF_BaselineStart, rate), nearestSample(e.ERPERF_BaselineEnd, rate)};
}

// True when the baseline window holds a sample and all its samples lie in the epoch.
inline bool baselineFits(const EpochsReply& e, double rate) {
  const Samples b = baselineSamples(e, rate);
  return b.first <= b.last && b.first >= -e.ERPERF_EpochsPreTrig &&
         b.last <= e.ERPERF_EpochsPostTrig;
}

// The study holds its epoch and its artefact window in points at its data samplerate (its
// defaults, 25 points before the trigger and a baseline from -100 ms, are one window at 250 Hz): a
// recording sampled otherwise gets the same time from the trigger, `points` counted to the
// nearest point at `rate` (halves away from the trigger). Unchanged without either rate.
inline int pointsAt(int points, double studyRate, double rate) {
  if (!(std::isfinite(studyRate) && studyRate > 0.0 && std::isfinite(rate) && rate > 0.0) ||
      studyRate == rate)
    return points;
  return static_cast<int>(std::lround(points * rate / studyRate));
}

// The epoch `held` at `studyRate` Hz, at a recording of `rate` Hz: its points converted
// (pointsAt), the rest as held. A ticked baseline the epoch holds at the study's rate is held at
// every rate: where rounding would leave its first or last sample out, the epoch takes the least
// points that hold it. A baseline the epoch does not hold is left to be refused as it stands.
EpochsReply epochsAt(EpochsReply held, double studyRate, double rate);
// The study's epoch settings at a recording of `rate` Hz (epochsAt at its data samplerate).
EpochsReply studyEpochsAt(const QVornaData::QVornaDef& def, double rate);

// "the study's 25 pretrigger and 100 posttrigger points at its data samplerate of 250 Hz are 51
// and 205 points at 512 Hz" when the epoch is converted for `rate`, else empty.
QString epochConversion(const EpochsReply& held, double studyRate, double rate);
QString studyEpochConversion(const QVornaData::QVornaDef& def, double rate);

// "-48.8 ... 195.3 ms": the epoch of `pre` and `post` samples at `rate` Hz, to 0.1 ms.
inline QString epochMs(int pre, int post, double rate) {
  const auto ms = [rate](int samples) {
    return QVornaWidgets::shownNumber(samples * 1000.0 / rate, 1, 'f');
  };
  return ms(-pre) + QStringLiteral(" ... ") + ms(post) + QStringLiteral(" ms");
}

// Why the baseline window does not fit the epoch at `rate` Hz, naming both windows (plain text)
// and where the rate comes from.
inline QString baselineRefusal(const EpochsReply& e, double rate,
                               RateSource source = RateSource::Plain) {
  const QString baseline = QString::number(e.ERPERF_BaselineStart) + QStringLiteral(" ... ") +
                           QString::number(e.ERPERF_BaselineEnd) + QStringLiteral(" ms");
  const QString epoch =
      QCoreApplication::translate("EpochsReply", "%1 (%2 pretrigger and %3 posttrigger points"
                                                 "%4)")
          .arg(epochMs(e.ERPERF_EpochsPreTrig, e.ERPERF_EpochsPostTrig, rate))
          .arg(e.ERPERF_EpochsPreTrig)
          .arg(e.ERPERF_EpochsPostTrig)
          .arg(atRate(rate, source));
  const Samples b = baselineSamples(e, rate);
  if (b.first > b.last)
    return QCoreApplication::translate("EpochsReply",
                                       "The baseline window %1 holds no sample: it ends before "
                                       "it starts. The epoch is %2.")
        .arg(baseline, epoch);
  return QCoreApplication::translate("EpochsReply",
                                     "The baseline window %1 does not lie inside the epoch %2. "
                                     "Lengthen the epoch or shorten the baseline.")
      .arg(baseline, epoch);
}

// What to change so that the baseline window fits the epoch at `rate` Hz, in numbers: the points
// the epoch needs or the ms the baseline may reach (plain text; empty when it fits).
inline QString baselineAdvice(const EpochsReply& e, double rate) {
  if (!(rate > 0.0) || baselineFits(e, rate))
    return {};
  const Samples b = baselineSamples(e, rate);
  if (b.first > b.last)
    return QCoreApplication::translate("EpochsReply",
                                       "Let the baseline end at or after its start.");
  QStringList advice;
  if (b.first < -e.ERPERF_EpochsPreTrig) {
    // The earliest start whose sample lies in the epoch.
    int ms = static_cast<int>(std::floor(-e.ERPERF_EpochsPreTrig * 1000.0 / rate)) - 1;
    while (nearestSample(ms, rate) < -e.ERPERF_EpochsPreTrig)
      ++ms;
    advice << QCoreApplication::translate("EpochsReply",
                                          "Set the pretrigger points to at least %1, or let the "
                                          "baseline start at %2 ms or later.")
                  .arg(-b.first)
                  .arg(ms);
  }
  if (b.last > e.ERPERF_EpochsPostTrig) {
    int ms = static_cast<int>(std::ceil(e.ERPERF_EpochsPostTrig * 1000.0 / rate)) + 1;
    while (nearestSample(ms, rate) > e.ERPERF_EpochsPostTrig)
      --ms;
    advice << QCoreApplication::translate("EpochsReply",
                                          "Set the posttrigger points to at least %1, or let the "
                                          "baseline end at %2 ms or earlier.")
                  .arg(b.last)
                  .arg(ms);
  }
  return advice.join(QLatin1Char(' '));
}

// True when the artefact parameters' window, `windowPre` points before and `windowPost` after
// the trigger, holds a sample and lies in the epoch of `pre` and `post` points.
inline bool artefactWindowFits(int windowPre, int windowPost, int pre, int post) {
  return windowPre <= pre && windowPost <= post && windowPre + windowPost >= 0;
}

// Why the artefact window does not fit the epoch, naming both in points and the epoch in ms at
// `rate` Hz when it is known, with where the rate comes from (plain text).
inline QString artefactWindowRefusal(int windowPre, int windowPost, int pre, int post, double rate,
                                     RateSource source = RateSource::Plain) {
  const QString ms = rate > 0.0 ? QStringLiteral(" (") + epochMs(pre, post, rate) +
                                      atRate(rate, source) + QLatin1Char(')')
                                : QString();
  return QCoreApplication::translate("EpochsReply",
                                     "The artefact window of %1 pretrigger and %2 posttrigger "
                                     "points does not lie inside the epoch of %3 pretrigger and "
                                     "%4 posttrigger points%5. Shorten the window or lengthen "
                                     "the epoch.")
      .arg(windowPre)
      .arg(windowPost)
      .arg(pre)
      .arg(post)
      .arg(ms);
}

} // namespace epochWindow
