// Startle scoring items of the graphics axes: placing the current trial's window lines, levels,
// onset lines and response marker, moving the companions of a dragged line and writing the
// dropped times and peak back into the trial.
#include "analysis/startlescore.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "docks/qvornascorer.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/names.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsstartleitems.h"
#include "views/qvornagraphicsview.h"

#include <QtGui/QCursor>
#include <QtWidgets/QGraphicsScene>

#include <cmath>

namespace QVornaPlot {

namespace {

using QVornaDataProcessing::StartleScore;
using Line = QVornaGraphicsStartleWindowLine;

// Draws the scoring of the document's current startle trial and takes dragged values back into it.
// Placement turns the trial's times and amplitudes into plot positions; a drop goes the other way,
// reads the time from the line's position and stores it in the trial. Each axes makes one set of
// lines, indexed by role, of which the onset lines and the onset threshold are shown by another
// axes whose trace links to this one. A line can therefore have a parent other than its owner,
// which release has to sort out. During a drag the companions move from their positions at the
// press, and the drop then triggers a rescore or a redraw.
vornaData::vornaDataTrace* traceAt(QVornaMainWindow::QVornaDoc* doc, int index) {
  if (!doc || doc->dataSets.isEmpty() || !doc->dataSets.front())
    return nullptr;
  const auto& traces = doc->dataSets.front()->dataTraces;
  return index >= 0 && size_t(index) < traces.size() ? traces[size_t(index)] : nullptr;
}

// The current trial of a trace, null when the document's trial index lies beyond its table.
vornaData::vornaStartleTrial* currentTrial(QVornaMainWindow::QVornaDoc* doc,
                                           vornaData::vornaDataTrace* trace) {
  if (!doc || !trace)
    return nullptr;
  const int i = doc->currentStartleTrial;
  // The result points into the trial table, so it must not be kept across anything that resizes
  // that table.
  return i >= 0 && size_t(i) < trace->StartleTrials.size() ? &trace->StartleTrials[size_t(i)]
                                                           : nullptr;
}

double value(const vornaData::vornaStartleTrial& t, StartleScore f) {
  return QVornaDataProcessing::startleValue(t, f);
}

// Gives null for a null view as well as for one of another class; callers test the result before
// using it.
QVornaMainWindow::QVornaGraphicsView* graphicsView(QGraphicsView* view) {
  return qobject_cast<QVornaMainWindow::QVornaGraphicsView*>(view);
}

// Does nothing when the view, the main window or the scorer is absent, so callers need no check of
// their own.
void refreshScorer(QVornaMainWindow::QVornaGraphicsView* view) {
  QVornaMainWindow::QVornaMain* main = view ? view->links.mainWindow.data() : nullptr;
  if (main && main->QVornaScore)
    main->QVornaScore->updateTrialInfo();
}

} // namespace

// Works in two independent parts: first this trace's own windows, levels and marker, then the
// lines borrowed from the linked trace's axes. The second part runs even when this trace has no
// trials itself.
void QVornaGraphicsAxes::updateStartleItems() {
  if (!settings || !scales || settings->signalIndex == -1 ||
      settings->analysisType == QVorna::VIEWRESULTS || settings->heightWeight < 1)
    return;
  vornaData::vornaDataTrace* trace = traceAt(document, settings->signalIndex);
  if (!trace)
    return;
  QVornaMainWindow::QVornaGraphicsView* gv = graphicsView(view);
  const QRectF& r = settings->plotRect;
  // Time to plot x: with tMin 2, 0.01 per unit and the plot's left at 50, time 3 lands at 100 + 50
  // = 150. The drop in commitStartleWindowDrag inverts exactly this formula.
  auto x = [&](double t) { return (t - scales->tMin) / scales->timePerUnit + r.left(); };
  // Scene y grows downwards, so amplitudes are subtracted from the bottom edge, where yMin lies.
  auto y = [&](double a) { return r.bottom() - (a - settings->yMin) / settings->amplitudePerUnit; };
  auto vertical = [&](Line* line, double t, const QPen& pen) {
    line->setLine(QLineF(x(t), r.bottom(), x(t), r.top()));
    line->setPen(pen);
    line->show();
  };

  if (!trace->StartleTrials.empty() && settings->timeDomain == 1) {
    // The first entry stands for the whole set: lines and marker are made together, and
    // releaseStartleItems clears all entries together.
    if (!startleLines[0]) {
      struct Make {
        bool selectable;
        Qt::CursorShape cursor;
        qreal z;
      };
      // One row per role, in the order of the role numbers; a new role needs its row at the
      // matching place.
      const Make make[Line::RoleCount] = {
          {true, Qt::SizeHorCursor, 30}, {true, Qt::SizeHorCursor, 30},
          {true, Qt::SizeHorCursor, 30}, {true, Qt::SizeHorCursor, 30},
          {false, Qt::ArrowCursor, 30},  {false, Qt::ArrowCursor, 30},
          {true, Qt::SizeHorCursor, 25}, {false, Qt::ArrowCursor, 25},
          {false, Qt::SizeHorCursor, 25}};
      // The lent lines start as children of their own axes too (hidden), so that they are
      // deleted with the scene even when no linked axes ever borrows them.
      for (int k = 0; k < Line::RoleCount; ++k) {
        auto* line = new Line(this);
        line->setFlag(QGraphicsItem::ItemIsSelectable, make[k].selectable);
        line->setCursor(make[k].cursor);
        line->setZValue(make[k].z);
        line->hide();
        startleLines[size_t(k)] = line;
      }
      // A loop of its own, since each line is handed the whole set to find its companions and the
      // set has no gaps only once all lines exist.
      for (Line* line : startleLines)
        line->setWindowData(document, this, settings->signalIndex, gv, startleLines);
      startleResponseItem = new QVornaGraphicsStartleResponseItem(this);
      startleResponseItem->setFlag(QGraphicsItem::ItemIsSelectable, true);
      startleResponseItem->setZValue(35);
      startleResponseItem->setCursor(Qt::OpenHandCursor);
      startleResponseItem->hide();
    }
    const vornaData::vornaStartleTrial* t = currentTrial(document, trace);
    if (t) {
      vertical(startleLines[Line::BaselineStart], value(*t, StartleScore::BaselineWindowStart),
               settings->startleFirstWindowPen);
      vertical(startleLines[Line::BaselineEnd], value(*t, StartleScore::BaselineWindowEnd),
               settings->startleFirstWindowPen);
      vertical(startleLines[Line::ResponseStart], value(*t, StartleScore::ResponseWindowStart),
               settings->startleSecondWindowPen);
      vertical(startleLines[Line::ResponseEnd], value(*t, StartleScore::ResponseWindowEnd),
               settings->startleSecondWindowPen);
      // The level lines reach from the start of the baseline window to the end of the response
      // window, which is why moving either of those edges also moves an end of each level.
      const double from = x(value(*t, StartleScore::BaselineWindowStart));
      const double to = x(value(*t, StartleScore::ResponseWindowEnd));
      const std::pair<int, StartleScore> levels[] = {
          {Line::BaselineLevel, StartleScore::BaselineAmplitude},
          {Line::ResponseThreshold, StartleScore::ResponseThresholdLevel}};
      for (const auto& [k, field] : levels) {
        Line* line = startleLines[size_t(k)];
        const double level = y(value(*t, field));
        line->setLine(QLineF(from, level, to, level));
        line->setPen(settings->startleLevelPen);
        line->show();
      }
      QVornaGraphicsStartleResponseItem* m = startleResponseItem;
      const double peakTime = value(*t, StartleScore::ResponseLatency);
      const double peak = value(*t, StartleScore::ResponseAmplitude);
      // A NaN amplitude means there is no peak to mark; it must not reach setPos.
      if (std::isnan(peak)) {
        m->hide();
      } else {
        // The item's origin sits on the peak and its rectangle is laid around that origin, so
        // moving the item moves the peak point itself.
        m->setPos(x(peakTime), y(peak));
        const double sx = unitsPerPixelX;
        const double sy = unitsPerPixelY;
        // An 8 by 8 pixel circle centred on the peak (kept normalised for hit tests).
        m->setRect(QRectF(-4.0 * sx, -4.0 * sy, 8.0 * sx, 8.0 * sy));
        m->setPen(settings->startleResponsePen);
        m->setBrush(settings->startleResponseBrush);
        m->show();
        m->setResponseData(document, this, settings->signalIndex, gv);
        m->peakTime = peakTime;
        m->peakAmplitude = peak;
        m->ready = true;
      }
    } else {
      // Walks the roles by number and so depends on the window and level roles lying next to each
      // other.
      for (int k = Line::BaselineStart; k <= Line::ResponseThreshold; ++k)
        startleLines[size_t(k)]->hide();
      startleResponseItem->hide();
    }
  }

  // Lines lent by the axes of the linked trace (skipped until those axes made their set).
  QVornaGraphicsAxes* linked = nullptr;
  // The linked trace's index also serves as the index into the view's axes, hence the check
  // against the length of that list.
  if (gv && trace->StartleTraceIndex >= 0 && size_t(trace->StartleTraceIndex) < gv->axesList.size())
    linked = gv->axesList[size_t(trace->StartleTraceIndex)];
  if (!linked || !linked->startleLines[0])
    return;
  // The trial comes from the linked trace, under the same current trial number; only the scales
  // and the plot rectangle are those of these axes.
  const vornaData::vornaStartleTrial* lt =
      currentTrial(document, traceAt(document, trace->StartleTraceIndex));
  auto onsetLine = [&](Line* line) {
    // Line coordinates are relative to the parent, so the line has to become a child here before
    // positions computed from this plot's rectangle are right.
    line->setParentItem(this);
    // A missing trial is turned into NaN, so that it takes the same hiding path as a trial without
    // an onset.
    const double onset = lt ? value(*lt, StartleScore::OnsetLatency) : std::nan("");
    if (std::isnan(onset))
      line->hide();
    else
      vertical(line, onset, settings->startleLinkPen);
  };
  if (trace->ShowStartleResponse)
    onsetLine(linked->startleLines[Line::Onset]);
  if (trace->ShowStartleWindow) {
    Line* line = linked->startleLines[Line::OnsetThreshold];
    line->setParentItem(this);
    const double level = lt ? value(*lt, StartleScore::OnsetDetectionThresholdLevel) : std::nan("");
    if (std::isnan(level)) {
      line->hide();
    } else {
      line->setLine(QLineF(r.left(), y(level), r.right(), y(level)));
      line->setPen(settings->startleLevelPen);
      line->show();
    }
    onsetLine(linked->startleLines[Line::SecondOnset]);
  }
}

// Must run before the axes go away, as the destructor of a graphics item deletes whatever children
// it still has, borrowed lines included. Own lines that are still children here are left to that
// destructor.
void QVornaGraphicsAxes::releaseStartleItems() {
  // Own lines lent elsewhere go with these axes; lines borrowed from other axes are handed back
  // to the scene, for their owner to delete.
  for (Line* line : startleLines)
    if (line && line->parentItem() != this)
      delete line;
  // With the first entry null, other axes stop borrowing from this set and a later update builds a
  // new one.
  startleLines.fill(nullptr);
  // childItems() returns a list by value, so taking children away inside the loop does not disturb
  // the walk.
  for (QGraphicsItem* child : childItems())
    if (child->type() == Line::Type && static_cast<Line*>(child)->axes != this) {
      child->setParentItem(nullptr);
      if (child->scene())
        child->scene()->removeItem(child);
    }
}

// Moves the lines that go along with the dragged one, but not that line itself. dx is the whole
// distance since the press and is applied to lineAtPress, so repeated calls during one drag do not
// add up; each companion's lineAtPress must hold its position from the start of the drag.
void QVornaGraphicsAxes::moveStartleCompanions(QVornaGraphicsStartleWindowLine* line, double dx) {
  if (!line)
    return;
  const Line::LineSet& set = line->lines;
  auto shifted = [&](int k) {
    if (set[size_t(k)])
      set[size_t(k)]->setLine(set[size_t(k)]->lineAtPress.translated(dx, 0.0));
  };
  auto moveEnd = [&](int k, bool left) {
    Line* l = set[size_t(k)];
    if (!l)
      return;
    QLineF moved = l->lineAtPress;
    if (left)
      moved.setP1(moved.p1() + QPointF(dx, 0.0));
    else
      moved.setP2(moved.p2() + QPointF(dx, 0.0));
    l->setLine(moved);
  };
  switch (line->role()) {
  case Line::BaselineStart:
    // The end shifts by the same dx, so the baseline window keeps its width.
    shifted(Line::BaselineEnd);
    moveEnd(Line::BaselineLevel, true);
    moveEnd(Line::ResponseThreshold, true);
    break;
  case Line::ResponseStart:
    // Moving the start carries the end along, and the levels then have to follow that end just as
    // when it is dragged alone, hence the fall through.
    shifted(Line::ResponseEnd);
    [[fallthrough]];
  case Line::ResponseEnd:
    moveEnd(Line::BaselineLevel, false);
    moveEnd(Line::ResponseThreshold, false);
    break;
  // Both onset lines show the same latency in different plots and so stay in step.
  case Line::Onset:
    shifted(Line::SecondOnset);
    break;
  case Line::SecondOnset:
    shifted(Line::Onset);
    break;
  default:
    break;
  }
}

void QVornaGraphicsAxes::commitStartleWindowDrag(QVornaGraphicsStartleWindowLine* line, double dx) {
  // Companions take their final place first, because the times written below are read back from
  // the lines' positions.
  moveStartleCompanions(line, dx);
  vornaData::vornaDataTrace* trace = traceAt(document, settings->signalIndex);
  vornaData::vornaStartleTrial* t = currentTrial(document, trace);
  if (!line || !t || !scales)
    return;
  const Line::LineSet& set = line->lines;
  // The inverse of x() in updateStartleItems: x 150 with the left at 50, 0.01 per unit and tMin 2
  // gives 1 + 2 = 3.
  auto time = [&](int k) {
    return (set[size_t(k)]->line().x1() - settings->plotRect.left()) * scales->timePerUnit +
           scales->tMin;
  };
  auto write = [t](StartleScore f, double v) { QVornaDataProcessing::setStartleValue(*t, f, v); };
  QVornaMainWindow::QVornaGraphicsView* gv = graphicsView(view);
  switch (line->role()) {
  case Line::BaselineStart:
    // Both edges are stored, since the end moved along with the start.
    write(StartleScore::BaselineWindowStart, time(Line::BaselineStart));
    write(StartleScore::BaselineWindowEnd, time(Line::BaselineEnd));
    break;
  case Line::BaselineEnd:
    write(StartleScore::BaselineWindowEnd, time(Line::BaselineEnd));
    break;
  case Line::ResponseStart:
    write(StartleScore::ResponseWindowStart, time(Line::ResponseStart));
    write(StartleScore::ResponseWindowEnd, time(Line::ResponseEnd));
    break;
  case Line::ResponseEnd:
    write(StartleScore::ResponseWindowEnd, time(Line::ResponseEnd));
    break;
  case Line::Onset:
  case Line::SecondOnset:
    // An onset is a result set by hand, not an input to scoring, so this case redraws and returns
    // before the rescoring below.
    write(StartleScore::OnsetLatency, time(line->role()));
    if (gv) {
      gv->updateVisibleRange(0, false);
      refreshScorer(gv);
    }
    return;
  default:
    return;
  }
  if (gv) {
    // The windows are inputs to the scoring, so the trial is scored again before the scorer panel
    // reads it.
    gv->rescoreStartleTrial(document->currentStartleTrial);
    refreshScorer(gv);
  }
}

// The drag distances are ignored: the sample index alone gives both time and amplitude, so the
// stored peak always lies on the signal.
void QVornaGraphicsAxes::commitStartleResponseDrag(QVornaGraphicsStartleResponseItem* marker,
                                                   double /*dx*/, double /*dy*/, int sampleIndex) {
  vornaData::vornaDataTrace* trace = traceAt(document, settings->signalIndex);
  vornaData::vornaStartleTrial* t = currentTrial(document, trace);
  // A sample outside the trace (windows beyond the recording) drops nothing.
  if (!marker || !t || sampleIndex < 0 || arma::uword(sampleIndex) >= trace->Data.n_elem)
    return;
  // Sample 2000 at a rate of 1000 is stored as time 2.
  QVornaDataProcessing::setStartleValue(*t, StartleScore::ResponseLatency,
                                        sampleIndex / trace->SampleRate);
  QVornaDataProcessing::setStartleValue(*t, StartleScore::ResponseAmplitude,
                                        trace->Data(arma::uword(sampleIndex)));
  if (QVornaMainWindow::QVornaGraphicsView* gv = graphicsView(view)) {
    gv->updateVisibleRange(0, false);
    refreshScorer(gv);
  }
}

} // namespace QVornaPlot
