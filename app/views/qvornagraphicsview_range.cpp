// The graphics view's visible time window: the clamp that keeps it inside the recording, its
// application to every axes, the slots that request a new window, and the navigation history.
#include "docks/qvornapropertiesview.h"
#include "document/qvornadoc.h"
#include "document/resultssignalset.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/names.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsunzoomcommand.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QLoggingCategory>
#include <QtGui/QUndoStack>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QRubberBand>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace QVornaMainWindow {

namespace {
Q_LOGGING_CATEGORY(rangeLog, "vorna")

bool traceProcessing(const vornaData::vornaDataTrace& t) {
  // Decides whether updateVisibleRange recalculates a trace. A further kind of processing has to
  // be added here too, or its column would not follow the visible window.
  return t.BaselineActive || t.LowPassActive || t.HighPassActive || t.Differentiate ||
         t.CalcSpectrum;
}
} // namespace

// Gives the highest scroll bar value, which is the centre of the last window in tenths of a
// second. For 60.04 s and a width of 10 s, 550.4 becomes 551. The small amount taken off keeps
// rounding noise just above a whole number from adding a step.
int QVornaGraphicsView::lastScrollCentre(double duration, double width) {
  // Rounded up: truncated, the window could stop short of the end by up to a tenth of a second.
  return int(std::ceil(duration * 10.0 - width * 5.0 - 1e-6));
}

// Gives the length in seconds, or 0 when there is nothing to measure. The argument matters only
// for results, whose records can differ in length: true asks for the longest, false for the first.
// For a data set, the first trace stands for all of them.
double QVornaGraphicsView::recordingDuration(bool longest) const {
  const QVornaDoc* doc = links.doc;
  if (!doc)
    return 0.0;
  if (analysisType() == QVorna::VIEWRESULTS) {
    const ResultsSignalSet* set = doc->resultsSignalSets.value(0, nullptr);
    if (!set)
      return 0.0;
    double d = 0.0;
    for (const auto& record : set->signalRecords) {
      // A record that stands at its rows' times lasts until its last row.
      const bool timed = record && !record->regularlySampled && record->sampleTimes.n_elem > 0;
      const double r = timed ? record->sampleTimes.max()
                       : record && record->sampleRate > 0.0
                           ? double(record->samples.n_elem) / record->sampleRate
                           : 0.0;
      // Leaves in the first round of the loop, so a null first record gives 0 even if later ones
      // have samples.
      if (!longest)
        return r;
      d = std::max(d, r);
    }
    return d;
  }
  const vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr);
  if (!ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return 0.0;
  const vornaData::vornaDataTrace& t = *ds->dataTraces.front();
  return t.SampleRate > 0.0 ? double(t.Data.n_elem) / t.SampleRate : 0.0;
}

// Adjusts the requested window in place before it enters the history. Without keep, an edge
// outside the recording is simply cut off: 50 to 70 s of a 60 s recording becomes 50 to 60.
void QVornaGraphicsView::clampTimeRange(double& start, double& end, bool keep) const {
  const QVornaDoc* doc = links.doc;
  if (!doc || !doc->graphicsScales)
    return;
  const double current = doc->graphicsScales->tMin;
  const double w = doc->graphicsScales->tMax - current;
  const double d = recordingDuration(true);
  const double d1 = recordingDuration(false);
  // An empty or reversed request falls back to the present width around the middle of the
  // recording. With 10 to 20 visible in 60 s, a request of 30 to 25 becomes 25 to 35.
  if (start >= end) {
    start = d1 / 2.0 - w / 2.0;
    end = d1 / 2.0 + w / 2.0;
  }
  if (start < 0.0) {
    if (end > d) {
      // Wider than the recording: all of it, also for a move that keeps the size (which would
      // otherwise end before it starts).
      start = 0.0;
      end = d;
    } else {
      // A move keeps its width at the left end: with 4 to 14 visible, a step left asks for -6 to 4
      // and gets 0 to 10. Without keep, the same request would be cut to 0 to 4.
      start = 0.0;
      if (keep)
        end = w;
    }
  } else if (end > d) {
    if (keep)
      start = current;
    end = d;
  }
}

// Brings everything that shows the window into line with tMin and tMax, which the caller must have
// set already. The order matters: the processed samples come first, then the ticks and amplitude
// ranges, and only then the axes that draw them.
void QVornaGraphicsView::updateVisibleRange(bool setScrollBarValue) {
  QVornaDoc* doc = links.doc;
  if (!doc || !doc->graphicsScales)
    return;
  QVornaPlot::QVornaGraphicsScales& scales = *doc->graphicsScales;
  try {
    const int type = analysisType();
    if (type != QVorna::VIEWRESULTS) {
      if (vornaData::vornaDataSet* ds = doc->dataSets.value(0, nullptr))
        for (vornaData::vornaDataTrace* trace : ds->dataTraces)
          // The processed column is only read while some processing is on; copying every
          // plain recording on each step would cost more than drawing it.
          if (trace && traceProcessing(*trace))
            trace->updateCalculations(scales.tMin, scales.tMax);
    }
    scales.updateTicks();
    for (size_t i = 0; i < axesList.size(); ++i) {
      if (auto* s = doc->graphicsAxesSettings.value(qsizetype(i), nullptr))
        s->updateAmplitudeRange();
      axesList[i]->updateAll();
    }
    if (doc->extraAxesSettings)
      doc->extraAxesSettings->updateAmplitudeRange();
    if (timeAxes)
      timeAxes->updateAll();
    // An automatic amplitude range shows its new limits in the properties tree.
    if (propertiesView)
      propertiesView->activeSignalIndex(false);
    const double w = scales.tMax - scales.tMin;
    if (QVornaMain* window = links.mainWindow) {
      // setValue would otherwise emit change signals, and a slot connected to them would take the
      // update for user input. QSignalBlocker accepts a null pointer, so the boxes are tested only
      // before they are written.
      const QSignalBlocker a(window->timeLeftSpin);
      const QSignalBlocker b(window->timeRightSpin);
      const QSignalBlocker c(window->timeSizeSpin);
      if (window->timeLeftSpin)
        window->timeLeftSpin->setValue(scales.tMin);
      if (window->timeRightSpin)
        window->timeRightSpin->setValue(scales.tMax);
      if (window->timeSizeSpin)
        window->timeSizeSpin->setValue(w);
    }
    if (timeScrollBar) {
      const double d = recordingDuration();
      // New limits can shift the bar's value and make it signal. OnTimeSliderMoved returns while
      // this flag is set, so an update of the bar does not become another step in the history.
      sliderUpdating = true;
      timeScrollBar->setPageStep(int(w * 10.0));
      timeScrollBar->setMaximum(lastScrollCentre(d, w));
      // The bar's value is the centre of the window, so it starts at half the width: 10 s visible
      // gives a minimum of 50, which is 5.0 s.
      timeScrollBar->setMinimum(int(w / 2.0 * 10.0));
      if (setScrollBarValue)
        timeScrollBar->setValue(int((scales.tMin + w / 2.0) * 10.0));
      sliderUpdating = false;
    }
    viewport()->update();
    wheelReady = true;
  } catch (...) {
    // Without this reset, an exception between the two assignments would leave the flag set, and
    // the scroll bar would be ignored from then on.
    sliderUpdating = false;
    qCDebug(rangeLog) << "Exception!";
  }
}

// The common way in for clicks, wheel, boxes, scroll bar and rectangle zoom. It does not change
// the window itself: the command carries the new and the present window, and its redo applies the
// new one.
void QVornaGraphicsView::navigate(double start, double end, bool keep, int type,
                                  const QString& text) {
  QVornaDoc* doc = links.doc;
  if (!doc || !doc->graphicsScales)
    return;
  clampTimeRange(start, end, keep);
  auto* command = new QVornaDockWidgets::QVornaUnzoomCommand;
  command->setText(text);
  // tMin and tMax still hold the window being left, and they become what undo returns to, so they
  // have to be read before the command is pushed.
  command->setRange(this, doc, links.mainWindow ? links.mainWindow->navigationUndoStack : nullptr,
                    start, end, doc->graphicsScales->tMin, doc->graphicsScales->tMax, type,
                    currentSignalIndex, QDateTime::currentDateTime());
  pushNavigationCommand(command);
}

bool QVornaGraphicsView::reachedByTimeToolBar() const {
  // Behind the EEG view the boxes are that view's: moving this one would also fill the
  // navigation history with steps of a view not shown.
  return links.mainWindow && links.mainWindow->timeAxisView() == 1;
}

void QVornaGraphicsView::OnMinTimeEdited() {
  QVornaDoc* doc = links.doc;
  if (!doc || !doc->graphicsScales || !reachedByTimeToolBar() || !links.mainWindow->timeLeftSpin)
    return;
  // Only the left edge moves. A value at or past the right edge makes the range empty or reversed,
  // and clampTimeRange then centres the window on the recording.
  navigate(links.mainWindow->timeLeftSpin->value(), doc->graphicsScales->tMax, false,
           QVornaDockWidgets::SetLeftLimit, QStringLiteral("Set left limit"));
}

void QVornaGraphicsView::OnMaxTimeEdited() {
  QVornaDoc* doc = links.doc;
  if (!doc || !doc->graphicsScales || !reachedByTimeToolBar() || !links.mainWindow->timeRightSpin)
    return;
  navigate(doc->graphicsScales->tMin, links.mainWindow->timeRightSpin->value(), false,
           QVornaDockWidgets::SetRightLimit, QStringLiteral("Set right limit"));
}

void QVornaGraphicsView::OnWindowSizeEdit() {
  QVornaDoc* doc = links.doc;
  if (!doc || !doc->graphicsScales || !reachedByTimeToolBar() || !links.mainWindow->timeSizeSpin)
    return;
  // The new width is spread evenly about the present centre: 10 to 20 s with a size of 4 gives 13
  // to 17.
  const double w = doc->graphicsScales->tMax - doc->graphicsScales->tMin;
  const double size = links.mainWindow->timeSizeSpin->value();
  const double centre = doc->graphicsScales->tMin + w / 2.0;
  navigate(centre - size / 2.0, centre + size / 2.0, false, QVornaDockWidgets::SetWindowSize,
           tr("Set window size"));
}

void QVornaGraphicsView::OnTotalInterval() {
  QVornaDoc* doc = links.doc;
  if (!doc || !doc->graphicsScales || !reachedByTimeToolBar())
    return;
  navigate(0.0, recordingDuration(), false, QVornaDockWidgets::TotalInterval, tr("Total interval"));
}

// The value is the window's centre in tenths of a second: 125 with a width of 5 s asks for 10 to
// 15. The slot does nothing while updateVisibleRange itself is adjusting the bar.
void QVornaGraphicsView::OnTimeSliderMoved(int value) {
  QVornaDoc* doc = links.doc;
  if (sliderUpdating || !doc || !doc->graphicsScales)
    return;
  const double w = doc->graphicsScales->tMax - doc->graphicsScales->tMin;
  const double centre = value / 10.0;
  double start = centre - w / 2.0;
  double end = centre + w / 2.0;
  // The bar counts in tenths of a second: its last step may lie past the recording's end, and
  // there the window ends with the recording, keeping its size.
  if (const double d = recordingDuration(true); end > d && d - w >= 0.0) {
    start = d - w;
    end = d;
  }
  navigate(start, end, true, QVornaDockWidgets::TimeSlider, tr("Time slider"));
}

void QVornaGraphicsView::ZoomInOnSelection() {
  ++zoomRequests;
  QVornaDoc* doc = links.doc;
  if (!doc || !doc->graphicsScales || !links.mainWindow || !links.mainWindow->rubberBand)
    return;
  // The geometry is in viewport pixels, since leftPress made the band a child of the viewport, and
  // mapToScene expects just that.
  const QRect band = links.mainWindow->rubberBand->geometry();
  QRectF selection =
      QRectF(mapToScene(band.topLeft()), mapToScene(band.bottomRight())).normalized();
  const auto* current = doc->graphicsAxesSettings.value(currentSignalIndex, nullptr);
  const auto* first = doc->graphicsAxesSettings.value(0, nullptr);
  if (!current || !first)
    return;
  // The axes rectangle that limits the drag may be larger than the plot, so the selection is cut
  // to the plot itself. If nothing is left, the window stays as it is.
  selection = selection.intersected(current->plotRect);
  selectionSceneRect = selection;
  if (selection.width() <= 0.0 || selection.height() <= 0.0)
    return;
  const QVornaPlot::QVornaGraphicsScales& scales = *doc->graphicsScales;
  // Times are counted from the left edge of the first plot, as in sceneTime. With that edge at 50,
  // 0.02 s per unit and tMin = 10, a selection from 150 to 250 gives 12 to 14 s.
  const double x0 = first->plotRect.left();
  const double start = (selection.left() - x0) * scales.timePerUnit + scales.tMin;
  const double end = (selection.left() + selection.width() - x0) * scales.timePerUnit + scales.tMin;
  navigate(start, end, false, QVornaDockWidgets::RectangleZoom, tr("Rectangle zoom"));
}

void QVornaGraphicsView::ZoomOut() {
  ++zoomRequests;
  // Steps back through the whole navigation history, so it also takes back moves and scrolling,
  // not just zooms.
  if (links.mainWindow && links.mainWindow->navigationUndoStack)
    links.mainWindow->navigationUndoStack->undo();
}

void QVornaGraphicsView::ZoomIn() {
  ++zoomRequests;
  if (links.mainWindow && links.mainWindow->navigationUndoStack)
    links.mainWindow->navigationUndoStack->redo();
}

// The format indexes the list of actions directly and must be 0 to 3. The four slots below pass
// numbers that follow the order of that list.
void QVornaGraphicsView::setTimeFormat(int format) {
  if (QVornaMain* window = links.mainWindow) {
    QAction* actions[] = {window->actionTimeFormatDaytime, window->actionSecs, window->actionMins,
                          window->actionHours};
    if (window->timeUnitToolButton)
      window->timeUnitToolButton->setDefaultAction(actions[format]);
  }
  if (links.doc && links.doc->graphicsScales)
    links.doc->graphicsScales->timeFormat = format;
  if (timeAxes)
    timeAxes->updateAll();
}

void QVornaGraphicsView::OnTimeFormatDaytime() { setTimeFormat(0); }
void QVornaGraphicsView::OnSeconds() { setTimeFormat(1); }
void QVornaGraphicsView::OnMinutes() { setTimeFormat(2); }
void QVornaGraphicsView::OnHours() { setTimeFormat(3); }

} // namespace QVornaMainWindow

namespace QVornaDockWidgets {

// Must run before the command is pushed, because redo needs the document, the type and the new
// window, and mergeWith needs the time stamp.
void QVornaUnzoomCommand::setRange(QVornaMainWindow::QVornaGraphicsView* targetView,
                                   QVornaMainWindow::QVornaDoc* doc, QUndoStack* stack,
                                   double start, double end, double previousStart,
                                   double previousEnd, int type, int signal,
                                   const QDateTime& stamp) {
  view = targetView;
  document = doc;
  navigationStack = stack;
  newStart = start;
  newEnd = end;
  oldStart = previousStart;
  oldEnd = previousEnd;
  navigationType = type;
  signalIndex = signal;
  timeStamp = stamp;
}

void QVornaUnzoomCommand::apply(double start, double end) {
  // Types placed after TimeSlider in the enumeration change nothing here, so the order of its
  // values matters when a new one is added.
  if (navigationType > TimeSlider || !document || !document->graphicsScales)
    return;
  document->graphicsScales->tMin = start;
  document->graphicsScales->tMax = end;
  // The scroll bar follows every change except the one it made itself.
  if (view)
    view->updateVisibleRange(navigationType != TimeSlider);
}

// QUndoStack calls redo when a command is pushed, so this applies the window the first time as
// well as on a later redo.
void QVornaUnzoomCommand::redo() { apply(newStart, newEnd); }
void QVornaUnzoomCommand::undo() { apply(oldStart, oldEnd); }

// Joins steps made in quick succession into one history entry. The old window is left alone, so a
// single undo returns to the view before the first of them.
bool QVornaUnzoomCommand::mergeWith(const QUndoCommand* other) {
  if (other->id() != id())
    return false;
  const auto* next = static_cast<const QVornaUnzoomCommand*>(other);
  // The stamp of the first step is kept, so the four seconds run from there and not from the
  // latest step. Of steps at 0, 3 and 5 s, the second is merged and the third starts a new entry.
  if (std::abs(next->timeStamp.msecsTo(timeStamp)) > 4000)
    return false;
  newStart = next->newStart;
  newEnd = next->newEnd;
  return true;
}

} // namespace QVornaDockWidgets
