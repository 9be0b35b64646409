// Smoothing a selected stretch of the EDA signal with a zero-phase moving average, as one entry
// of the edit history; the selection stays shown for a further pass.
#include "data/datatrace.h"
#include "dsp/filtering/convolution.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "views/qvornagraphicsselectionedits.h"
#include "views/qvornagraphicsundocommand.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QLoggingCategory>

#include <cmath>
#include <exception>

namespace QVornaMainWindow {

namespace {
Q_LOGGING_CATEGORY(smoothLog, "vorna")
}

int smoothingWindow(double tStart, double tEnd, double rate) {
  // A quarter of the stretch in sample periods; below 2 the average is no average (0 would
  // divide by zero), so a stretch under four periods still averages neighbouring pairs.
  const double w = std::floor(0.25 * (tEnd - tStart) / (1.0 / rate));
  if (!(w >= 2.0))
    return 2;
  return w > 2147483647.0 ? 2147483647 : int(w);
}

arma::vec smoothedStretch(const arma::vec& values, int window) {
  if (values.is_empty())
    return {};
  return vornaMath::MovingAverage(values, window);
}

void QVornaGraphicsView::OnSmooth() {
  if (!links.mainWindow || links.mainWindow->currentAnalysisType() != QVorna::EDA)
    return;
  SelectionTarget s;
  if (!selectionTarget(*this, SelectionClip::Intersect, s) || !s.span.sampled || !s.span.valid)
    return;
  // The stretch must lie within the samples; an empty one has nothing to smooth.
  if (!s.span.withinSamples || s.span.empty())
    return;
  const vornaData::vornaDataTrace& t = *s.trace;
  const int w = smoothingWindow(s.span.tStart, s.span.tEnd, t.SampleRate);
  SelectionChild c;
  c.signal = s.signal;
  c.type = QVornaDockWidgets::EditType::Smooth;
  c.target = QVornaDockWidgets::EditTarget::Values;
  c.oldIndices = s.span.indices();
  c.newIndices = c.oldIndices;
  c.oldValues = t.Data.subvec(arma::uword(s.span.first), arma::uword(s.span.last));
  // The window and stretch are checked above; should the library still refuse, no edit is made.
  try {
    c.newValues = smoothedStretch(c.oldValues, w);
  } catch (const char* text) {
    qCWarning(smoothLog) << "smooth:" << text;
    return;
  } catch (const std::exception& e) {
    qCWarning(smoothLog) << "smooth:" << e.what();
    return;
  }
  auto* entry = new QUndoCommand;
  entry->setText(tr("smooth"));
  addSelectionChild(entry, tr("smooth"), *this, c);
  finishSelectionEdit(*this, entry, s.signal);
  // The rubber band stays: a further pass smooths the smoothed values again.
}

} // namespace QVornaMainWindow
