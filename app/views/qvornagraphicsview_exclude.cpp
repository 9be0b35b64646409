// Excluding the data points of a rubber-band selection (NaN values, and on an ECG series its
// events set missing), and the view's side that every selection edit shares: the selection over
// the current trace, the children of an entry, and the finish after the push.
#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/names.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsselectionedits.h"
#include "views/qvornagraphicsundocommand.h"
#include "views/qvornagraphicsview.h"

#include <QtWidgets/QRubberBand>

#include <limits>

namespace QVornaMainWindow {

using QVornaDockWidgets::EditTarget;
using QVornaDockWidgets::EditType;

std::vector<int32_t> excludedPoints(const SelectionSpan& span, const arma::vec& values) {
  if (span.sampled)
    return span.indices();
  return span.outOfBandIndices(values);
}

int seriesEventList(int signal, int rrSeries) {
  if (rrSeries < 0)
    return -1;
  switch (signal - rrSeries) {
  case 0:
    return 0; // RR interval: R waves
  case 1:
    return 4; // T-wave amplitude: T maximum
  case 2:
    return 6; // QT interval: T offset
  case 3:
    return 1; // PQ interval: P onset
  default:
    return -1;
  }
}

bool selectionTarget(QVornaGraphicsView& view, SelectionClip clip, SelectionTarget& out) {
  QVornaDoc* doc = view.links.doc;
  if (!doc || doc->dataSets.isEmpty() || !doc->dataSets.front() || !doc->graphicsScales)
    return false;
  const auto& traces = doc->dataSets.front()->dataTraces;
  const int k = view.currentSignalIndex;
  if (k < 0 || size_t(k) >= traces.size() || !traces[size_t(k)])
    return false;
  const QVornaPlot::QVornaGraphicsAxesSettings* settings = doc->graphicsAxesSettings.value(k);
  QRubberBand* band = view.links.mainWindow ? view.links.mainWindow->rubberBand.data() : nullptr;
  if (!settings || !band)
    return false;
  // The band's bottom-right corner is its last pixel inside, one less than its outer size.
  const QRect g = band->geometry();
  const QRectF scene(view.mapToScene(g.topLeft()), view.mapToScene(g.bottomRight()));
  out.signal = k;
  out.trace = traces[size_t(k)];
  out.span = selectionSpan(scene, *settings, *doc->graphicsScales, *out.trace, clip);
  view.selectionSceneRect = out.span.rect;
  return true;
}

void addSelectionChild(QUndoCommand* entry, const QString& text, QVornaGraphicsView& view,
                       const SelectionChild& c) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  auto* child = new QVornaDockWidgets::QVornaUndoCommand(entry);
  child->setText(text);
  child->setEditData(view.links.doc, &view, view.links.mainWindow, c.signal, c.list, c.type,
                     c.target, 0.0, 0.0, 0, 0.0, 0.0, 0, c.newValues, c.newTimes, c.newIndices,
                     c.oldValues, c.oldTimes, c.oldIndices, c.replaceStretch, kNaN, kNaN, kNaN,
                     kNaN, QDateTime::currentDateTime());
}

void finishSelectionEdit(QVornaGraphicsView& view, QUndoCommand* entry, int signal) {
  view.pushEditCommand(entry);
  view.redoEdit(); // nothing left to redo right after a push: only the repaint
  if (signal >= 0 && size_t(signal) < view.axesList.size() && view.axesList[size_t(signal)])
    view.axesList[size_t(signal)]->refreshCurves();
}

QUndoCommand* exclusionEntry(QVornaGraphicsView& view, const SelectionTarget& s, bool ecgEvents) {
  const vornaData::vornaDataTrace& t = *s.trace;
  const std::vector<int32_t> points = excludedPoints(s.span, t.Data);
  SelectionChild values;
  values.signal = s.signal;
  values.type = EditType::Exclude;
  values.target = EditTarget::Values;
  values.newIndices = points;
  values.oldIndices = points;
  values.newValues.set_size(points.size());
  values.newValues.fill(std::numeric_limits<double>::quiet_NaN());
  values.oldValues.set_size(points.size());
  for (size_t k = 0; k < points.size(); ++k)
    values.oldValues(k) = t.Data(arma::uword(points[k]));

  auto* entry = new QUndoCommand;
  entry->setText(QVornaGraphicsView::tr("exclude data points"));
  addSelectionChild(entry, QVornaGraphicsView::tr("exclude data points"), view, values);
  if (!ecgEvents || s.span.sampled)
    return entry;
  // Point j of an ECG parameter series belongs to event j of its list in the ECG trace; a trace
  // that is none of the four series owns no events.
  const auto& traces = view.links.doc->dataSets.front()->dataTraces;
  const vornaData::vornaDataTrace* ecg = traces.empty() ? nullptr : traces.front();
  if (!ecg || ecg->EventLists.empty())
    return entry;
  const int list = seriesEventList(s.signal, ecg->EventLists.front().LinkedTraceIndex);
  if (list < 0 || size_t(list) >= ecg->EventLists.size())
    return entry;
  SelectionChild events;
  events.signal = 0;
  events.list = list;
  events.type = EditType::Exclude;
  events.target = EditTarget::EventStates;
  events.newIndices = points;
  events.oldIndices = points;
  events.newValues = arma::vec(points.size(), arma::fill::zeros);
  events.oldValues = arma::vec(points.size(), arma::fill::ones);
  addSelectionChild(entry, QVornaGraphicsView::tr("deactivate events"), view, events);
  return entry;
}

void QVornaGraphicsView::OnExclude() {
  const bool ecg = links.mainWindow && links.mainWindow->currentAnalysisType() == QVorna::ECG;
  SelectionTarget s;
  // Samples outside the trace cannot be excluded; an empty selection still makes its entry.
  if (selectionTarget(*this, SelectionClip::Horizontal, s) &&
      !(s.span.sampled && !s.span.withinSamples))
    finishSelectionEdit(*this, exclusionEntry(*this, s, ecg), s.signal);
  OnHideContextMenu();
}

} // namespace QVornaMainWindow
