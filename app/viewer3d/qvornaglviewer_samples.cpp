// The map at chosen samples: the navigator's cursor and the EEG view's time selections put the
// head's map at their samples, with the latency of those samples; the interval manager's current
// interval brings the interval maps back.
#include "viewer3d/qvornaglviewer.h"

#include "docks/qvornaintervalmanager.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <algorithm>

namespace QVornaDockWidgets {

namespace {

bool isWavelet(const vornaData::vornaDataSet* set) {
  return set && (set->fileFormat == 15 || set->fileFormat == 16);
}

} // namespace

QList<arma::mat> QVornaGLViewer::sampleSpanViews() const {
  QList<arma::mat> views;
  if (!links.doc || !showsSamples())
    return views;
  for (const vornaData::vornaDataSet* set : links.doc->dataSets) {
    if (!set) {
      views << arma::mat();
      continue;
    }
    arma::mat column(set->dataTraces.size(), 1, arma::fill::zeros);
    for (std::size_t row = 0; row < set->dataTraces.size(); ++row) {
      const vornaData::vornaDataTrace* trace = set->dataTraces[row];
      if (!trace)
        continue;
      // DataCalc is what the view matrices average; before any baseline it is still empty.
      const vornaData::vornaSampleView x =
          trace->DataCalc.n_elem || trace->holdsFloatWindow() ? trace->shown() : trace->recorded();
      const int n = int(x.size);
      if (n == 0)
        continue;
      // A span past the end of a shorter data set ends with its last sample.
      const int last = std::min(m_sampleSpan.last, n);
      const int first = std::min(m_sampleSpan.first, last);
      double sum = 0.0;
      for (int j = first - 1; j < last; ++j)
        sum += x[arma::uword(j)];
      column(row, 0) = sum / double(last - first + 1);
    }
    views << column;
  }
  return views;
}

bool QVornaGLViewer::chooseSamples(int first, int last) {
  if (first > last)
    std::swap(first, last);
  if (first < 1 || !links.doc || links.doc->dataSets.isEmpty() ||
      isWavelet(links.doc->dataSets.first()))
    return false;
  // Data sets without samples (only interval values) have no sample to map.
  const vornaData::vornaDataSet* set = links.doc->dataSets.first();
  if (!set || std::none_of(set->dataTraces.begin(), set->dataTraces.end(),
                           [](const vornaData::vornaDataTrace* trace) {
                             return trace && (trace->DataCalc.n_elem || trace->sampleCount());
                           }))
    return false;
  m_sampleSpan = {first, last};
  m_displayedInterval = 1;
  interpolationRequested = true;
  return true;
}

void QVornaGLViewer::showSamples(int first, int last) {
  operations << QStringLiteral("showSamples %1 %2").arg(first).arg(last);
  if (!chooseSamples(first, last))
    return;
  if (!mainWindow || !mainWindow->isActionChecked(QStringLiteral("ActivateMapper")))
    return; // the activation maps the span
  interpolateScalpPotential();
  m_headColorsDirty = true;
  m_legendDirty = true;
  updateLegend();
  update();
  refreshViewOfMapOnShow();
}

void QVornaGLViewer::showIntervalMaps() {
  if (!showsSamples())
    return;
  operations << QStringLiteral("showIntervalMaps");
  m_sampleSpan = {};
  m_displayedInterval = links.intervalManager ? links.intervalManager->CurrentViewInterval : 1;
  interpolationRequested = true;
  if (!mainWindow || !mainWindow->isActionChecked(QStringLiteral("ActivateMapper")))
    return;
  interpolateScalpPotential();
  m_headColorsDirty = true;
  m_legendDirty = true;
  updateLegend();
  update();
  refreshViewOfMapOnShow();
}

} // namespace QVornaDockWidgets
