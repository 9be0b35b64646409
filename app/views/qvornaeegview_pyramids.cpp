// The levels of the EEG view's traces: built when a data set is set up, so that the first long
// page is drawn from them.
#include "views/eegtracepyramid.h"
#include "views/qvornaeegview.h"

#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <algorithm>
#include <vector>

namespace QVornaMainWindow {

namespace {
// Matches the panels' threshold for drawing from the levels.
constexpr long long kPyramidSamplesPerColumn = 64;
} // namespace

void QVornaEEGView::prepareTracePyramids(int index) {
  if (!tracePyramids)
    return;
  if (!document) {
    tracePyramids->clear();
    return;
  }
  std::vector<const double*> current;
  for (const vornaData::vornaDataSet* set : std::as_const(document->dataSets))
    if (set)
      for (const vornaData::vornaDataTrace* trace : set->dataTraces)
        if (trace && trace->DataCalc.n_elem > 0)
          current.push_back(trace->DataCalc.memptr());
  tracePyramids->keepOnly(current);
  const vornaData::vornaDataSet* ds = document->dataSets.value(index, nullptr);
  if (!ds)
    return;
  std::vector<const double*> values;
  std::vector<long long> counts;
  for (const vornaData::vornaDataTrace* trace : ds->dataTraces)
    if (trace) {
      values.push_back(trace->DataCalc.memptr());
      counts.push_back(static_cast<long long>(trace->DataCalc.n_elem));
    }
  tracePyramids->update(values, counts);
}

void QVornaEEGView::refreshTracePyramids() {
  if (!tracePyramids || !document || !navigator || !mainWindow)
    return;
  // Only pages with more samples than the levels need per device column: a short page walks its
  // samples, and building levels for it would only cost.
  const long long page =
      static_cast<long long>(navigator->MaxTime) - static_cast<long long>(navigator->MinTime) + 1;
  if (page < kPyramidSamplesPerColumn * static_cast<long long>(std::max(width(), 1)))
    return;
  std::vector<const double*> values;
  std::vector<long long> counts;
  const int shown = std::min(mainWindow->dataSetCount, static_cast<int>(document->dataSets.size()));
  for (int i = 0; i < shown; ++i)
    if (const vornaData::vornaDataSet* set = document->dataSets.at(i); set && set->visible)
      for (const vornaData::vornaDataTrace* trace : set->dataTraces)
        if (trace) {
          values.push_back(trace->DataCalc.memptr());
          counts.push_back(static_cast<long long>(trace->DataCalc.n_elem));
        }
  tracePyramids->update(values, counts);
}

} // namespace QVornaMainWindow
