// The open recording's rate, which the epoch dialogs tell the epoch in ms at, and the study's
// epoch at a recording's rate.
#include "dialogs/epochwindow.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "study/qvornadef.h"
#include "widgets/numberentry.h"

#include <QtCore/QMutexLocker>

#include <algorithm>

namespace epochWindow {

double openRecordingRate(QVornaMainWindow::QVornaDoc* doc) {
  if (!doc)
    return 0.0;
  QMutexLocker lock(&doc->documentMutex);
  const auto& sets = doc->dataSets;
  if (sets.isEmpty() || !sets.front() || sets.front()->dataTraces.empty() ||
      !sets.front()->dataTraces.front())
    return 0.0;
  const double rate = sets.front()->dataTraces.front()->SampleRate;
  return std::isfinite(rate) && rate > 0.0 ? rate : 0.0;
}

EpochsReply epochsAt(EpochsReply e, double studyRate, double rate) {
  // Without both rates, or at the study's own, the points are the study's.
  if (!(std::isfinite(studyRate) && studyRate > 0.0 && std::isfinite(rate) && rate > 0.0) ||
      studyRate == rate)
    return e;
  const bool heldAtStudyRate = e.ERPERF_SubtractBaseline && baselineFits(e, studyRate);
  e.ERPERF_EpochsPreTrig = pointsAt(e.ERPERF_EpochsPreTrig, studyRate, rate);
  e.ERPERF_EpochsPostTrig = pointsAt(e.ERPERF_EpochsPostTrig, studyRate, rate);
  if (heldAtStudyRate && !baselineFits(e, rate)) {
    const Samples b = baselineSamples(e, rate);
    e.ERPERF_EpochsPreTrig = std::max(e.ERPERF_EpochsPreTrig, -b.first);
    e.ERPERF_EpochsPostTrig = std::max(e.ERPERF_EpochsPostTrig, b.last);
  }
  return e;
}

EpochsReply studyEpochsAt(const QVornaData::QVornaDef& def, double rate) {
  EpochsReply e;
  e.ERPERF_EpochsPreTrig = def.ERPERF_EpochsPreTrig;
  e.ERPERF_EpochsPostTrig = def.ERPERF_EpochsPostTrig;
  e.ERPERF_EpochsUseAllEventsStatus = def.ERPERF_EpochsUseAllEventsStatus;
  e.ERPERF_EpochsUseOnlyEventsStatus = def.ERPERF_EpochsUseOnlyEventsStatus;
  e.ERPERF_EpochsUseOnlyEvents = def.ERPERF_EpochsUseOnlyEvents;
  e.ERPERF_EpochsSubdivideInNPartsStatus = def.ERPERF_EpochsSubdivideInNPartsStatus;
  e.ERPERF_EpochsSubdivideNParts = def.ERPERF_EpochsSubdivideNParts;
  e.ERPERF_EpochsIgnoreTrialsStatus = def.ERPERF_EpochsIgnoreTrialsStatus;
  e.ERPERF_EpochsIgnoreEvents = def.ERPERF_EpochsIgnoreEvents;
  e.ERPERF_SubtractBaseline = def.ERPERF_SubtractBaseline;
  e.ERPERF_BaselineStart = def.ERPERF_BaselineStart;
  e.ERPERF_BaselineEnd = def.ERPERF_BaselineEnd;
  return epochsAt(e, def.ERPERF_GeneralSampleRate, rate);
}

QString epochConversion(const EpochsReply& held, double studyRate, double rate) {
  const EpochsReply e = epochsAt(held, studyRate, rate);
  if (e.ERPERF_EpochsPreTrig == held.ERPERF_EpochsPreTrig &&
      e.ERPERF_EpochsPostTrig == held.ERPERF_EpochsPostTrig)
    return {};
  return QCoreApplication::translate("EpochsReply",
                                     "the study's %1 pretrigger and %2 posttrigger points at its "
                                     "data samplerate of %3 Hz are %4 and %5 points at %6 Hz")
      .arg(held.ERPERF_EpochsPreTrig)
      .arg(held.ERPERF_EpochsPostTrig)
      .arg(QVornaWidgets::shownNumber(studyRate, 10))
      .arg(e.ERPERF_EpochsPreTrig)
      .arg(e.ERPERF_EpochsPostTrig)
      .arg(QVornaWidgets::shownNumber(rate, 10));
}

QString studyEpochConversion(const QVornaData::QVornaDef& def, double rate) {
  return epochConversion(studyEpochsAt(def, 0.0), def.ERPERF_GeneralSampleRate, rate);
}

} // namespace epochWindow
