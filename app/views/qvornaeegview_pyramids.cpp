// The levels of the EEG view's traces: built on a thread of their own when a data set is set up,
// while the first pictures are drawn from the samples; the view is drawn again from them once
// they are ready.
#include "views/eegtracepyramid.h"
#include "views/qvornaeegview.h"

#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace QVornaMainWindow {

namespace {
// Matches the panels' threshold for drawing from the levels.
constexpr long long kPyramidSamplesPerColumn = 64;

// Whether values is the address of `count` calculated samples of one of the document's traces.
// Called by the levels' thread with the document's mutex held: the data sets in its list are
// alive then. The trace found last is looked at first: a build asks piece after piece.
EegTracePyramids::SampleGuard documentGuard(QVornaDoc* doc) {
  EegTracePyramids::SampleGuard guard;
  guard.mutex = &doc->documentMutex;
  guard.stillThere = [doc, lastSet = qsizetype(-1),
                      lastTrace = std::size_t(0)](const void* values, long long count) mutable {
    const auto matches = [&](const vornaData::vornaDataTrace* trace) {
      if (!trace)
        return false;
      const vornaData::vornaSampleView shown = trace->shown();
      return shown.address() == values && static_cast<long long>(shown.size) == count;
    };
    const QList<vornaData::vornaDataSet*>& sets = std::as_const(doc->dataSets);
    if (lastSet >= 0 && lastSet < sets.size() && sets.at(lastSet) &&
        lastTrace < sets.at(lastSet)->dataTraces.size() &&
        matches(sets.at(lastSet)->dataTraces[lastTrace]))
      return true;
    for (qsizetype s = 0; s < sets.size(); ++s)
      if (const vornaData::vornaDataSet* set = sets.at(s))
        for (std::size_t t = 0; t < set->dataTraces.size(); ++t)
          if (matches(set->dataTraces[t])) {
            lastSet = s;
            lastTrace = t;
            return true;
          }
    return false;
  };
  return guard;
}
} // namespace

void QVornaEEGView::stopBuildingTraceLevels() {
  if (tracePyramids)
    tracePyramids->cancel();
}

void QVornaEEGView::prepareTracePyramids(int index) {
  if (!tracePyramids)
    return;
  if (!document) {
    tracePyramids->clear();
    return;
  }
  // An analysis may rewrite or free the samples being read: it waits for the piece in flight.
  if (mainWindow && !analysisStartsWatched) {
    analysisStartsWatched = true;
    const std::weak_ptr<EegTracePyramids> levels = tracePyramids;
    connect(
        &mainWindow->analysisThread, &QThread::started, this,
        [levels] {
          if (const std::shared_ptr<EegTracePyramids> held = levels.lock())
            held->cancel();
        },
        Qt::DirectConnection);
  }
  forgetStaleTraceLevels();
  const vornaData::vornaDataSet* ds = document->dataSets.value(index, nullptr);
  if (!ds)
    return;
  std::vector<EegSamples> values;
  for (const vornaData::vornaDataTrace* trace : ds->dataTraces)
    if (trace)
      values.push_back(trace->shown());
  tracePyramids->buildInBackground(values, documentGuard(document.data()), this,
                                   [this] { traceLevelsReady(); });
}

void QVornaEEGView::forgetStaleTraceLevels() {
  if (!tracePyramids || !document)
    return;
  std::vector<const void*> current;
  for (const vornaData::vornaDataSet* set : std::as_const(document->dataSets))
    if (set)
      for (const vornaData::vornaDataTrace* trace : set->dataTraces)
        if (trace && !trace->shown().empty())
          current.push_back(trace->shown().address());
  tracePyramids->keepOnly(current);
}

bool QVornaEEGView::pageNeedsTraceLevels() const {
  if (!navigator)
    return false;
  // Only pages with more samples than the levels need per device column: a short page walks its
  // samples, and building levels for it would only cost.
  const long long page =
      static_cast<long long>(navigator->MaxTime) - static_cast<long long>(navigator->MinTime) + 1;
  return page >= kPyramidSamplesPerColumn * static_cast<long long>(std::max(width(), 1));
}

void QVornaEEGView::traceLevelsReady() {
  ++traceLevelsArrivals;
  // A picture not drawn yet takes them when it is; a short page is drawn from the samples.
  if (!tracePyramids || !hasData || cachedImage.isNull() || !pageNeedsTraceLevels())
    return;
  refreshPixmap(nullptr, false);
}

void QVornaEEGView::refreshTracePyramids() {
  if (!tracePyramids || !document || !navigator || !mainWindow)
    return;
  if (!pageNeedsTraceLevels())
    return;
  std::vector<EegSamples> values;
  const int shown = std::min(mainWindow->dataSetCount, static_cast<int>(document->dataSets.size()));
  for (int i = 0; i < shown; ++i)
    if (const vornaData::vornaDataSet* set = document->dataSets.at(i); set && set->visible)
      for (const vornaData::vornaDataTrace* trace : set->dataTraces)
        if (trace)
          values.push_back(trace->shown());
  tracePyramids->update(values);
}

} // namespace QVornaMainWindow
