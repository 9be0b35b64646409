// The graphics axes' ECG event markers: the pooled marker items placed for the visible window,
// and the drop of a dragged marker as one entry of the edit history that moves the event and
// corrects the beat's derived values (IBI, PQ, QT, TWA) with it.
#include "analysis/ecgbeatspan.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/conversions.h"
#include "shell/names.h"
#include "shell/userdialogs.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicseventitem.h"
#include "views/qvornagraphicsundocommand.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtGui/QCursor>
#include <QtGui/QUndoCommand>

#include <cmath>
#include <limits>

namespace QVornaPlot {

namespace {

// The lists as the ECG analysis orders them.
enum EcgList {
  // The numbers serve three ways: as the index into a trace's EventLists, as the drag type handed
  // to commitEventDrag, and as the index into the two text tables below. Changing one value means
  // reordering the tables and the analysis output with it.
  RWave = 0,
  POnset = 1,
  QOnset = 2,
  SWave = 3,
  TMaximum = 4,
  Baseline = 5,
  TOffset = 6
};

// The derived per-beat traces, counted from a list's linked trace.
enum Derived { Ibi = 0, Twa = 1, Qt = 2, Pq = 3 };

// Indexed by list number, so the order is that of EcgList.
const char* const kRefusals[7] = {
    QT_TRANSLATE_NOOP("QVornaGraphicsAxes", "Dragging an R-wave marker past the previous or\n"
                                            "subsequent R-wave marker is not allowed!"),
    QT_TRANSLATE_NOOP("QVornaGraphicsAxes", "Dragging a P-wave marker past the previous or\n"
                                            "subsequent P-wave marker is not allowed!"),
    QT_TRANSLATE_NOOP("QVornaGraphicsAxes", "Dragging a Q-wave marker past the previous or\n"
                                            "subsequent Q-wave marker is not allowed!"),
    QT_TRANSLATE_NOOP("QVornaGraphicsAxes", "Dragging a S-wave marker past the previous or\n"
                                            "subsequent S-wave marker is not allowed!"),
    QT_TRANSLATE_NOOP("QVornaGraphicsAxes", "Dragging a T-wave marker past the previous or\n"
                                            "subsequent T-wave marker is not allowed!"),
    QT_TRANSLATE_NOOP("QVornaGraphicsAxes", "Dragging a baseline marker past the previous or\n"
                                            "subsequent baseline marker is not allowed!"),
    QT_TRANSLATE_NOOP("QVornaGraphicsAxes", "Dragging a T-offset marker past the previous or\n"
                                            "subsequent T-offset marker is not allowed!"),
};

// Same order as EcgList; the text becomes the name of the whole drag in the edit history.
const char* const kDragTexts[7] = {"drag R-Wave",  "drag P-Wave-Onset", "drag Q-Wave-Onset",
                                   "drag S-wave",  "drag T-Wave-Max",   "drag baseline",
                                   "drag T-offset"};

// Time of event e of list l, NaN when there is none or it is set missing: a value derived from a
// missing partner is missing too.
double partnerTime(const vornaData::vornaDataTrace& t, int l, qint64 e) {
  // A list that a later analysis stage has yet to add counts as no partner. The NaN then runs
  // through the caller's subtraction, so QT with no T offset becomes (NaN - newTime) * 1000, which
  // is NaN, without a test at each call.
  if (l < 0 || size_t(l) >= t.EventLists.size())
    return kNaN;
  const auto& events = t.EventLists[size_t(l)].Events;
  if (e < 0 || size_t(e) >= events.size() || events[size_t(e)].EventExcluded)
    return kNaN;
  return events[size_t(e)].EventTime;
}

// Sample at time t of the trace's samples, NaN outside them.
double sampleAt(const vornaData::vornaDataTrace& t, double time) {
  // Callers may pass the NaN of partnerTime straight in. Writing the rate test as a negated
  // comparison also catches a NaN rate.
  if (!std::isfinite(time) || !(t.SampleRate > 0.0))
    return kNaN;
  // Truncation picks the sample at or before the time: 1.2345 s at 1000 samples per second gives
  // 1234.5 and so sample 1234. The range is tested while the number is still a double, because
  // converting an out-of-range double to an integer is undefined.
  const double s = std::trunc(time * t.SampleRate);
  return s >= 0.0 && s < double(t.Data.n_elem) ? t.Data(arma::uword(s)) : kNaN;
}

// One child of a drag entry; values not named stay 0, empty or NaN.
struct DragChild {
  const char* text = "";
  // Index into the data set's traces: the dragged trace for an event edit, the linked trace plus a
  // Derived offset for a value edit.
  int signal = 0;
  int list = 0;
  // Which kind of data the edit writes to: event times, event values, trace values or trace
  // samples with their time.
  int target = 0;
  double newValue = 0.0;
  double newTime = 0.0;
  double oldValue = 0.0;
  double oldTime = 0.0;
  // Event index or beat index, depending on the target. It goes into the command for both the old
  // and the new state, since a drag never changes an event's position in its list.
  int index = 0;
  // The second and third values are used by the baseline edit alone, for EventValueA and
  // EventValueB; the other edits leave them NaN.
  double oldSecond = kNaN;
  double newSecond = kNaN;
  double oldThird = kNaN;
  double newThird = kNaN;
};

} // namespace

// Turns a marker's slot in the pool into an event index of the list. With events 12, 13 and 14 in
// the window, slot 1 gives 13, and slot 3 gives -1. The answer holds only until the next
// updateEventItems, which refills the table.
int QVornaGraphicsAxes::visibleEvent(int list, int slot) const {
  if (list < 0 || size_t(list) >= visibleEvents.size())
    return -1;
  const std::vector<int>& v = visibleEvents[size_t(list)];
  return slot >= 0 && size_t(slot) < v.size() ? v[size_t(slot)] : -1;
}

void QVornaGraphicsAxes::updateEventItems() {
  // Without settings, scales or a signal, and in the results view, the markers are left exactly as
  // they are; the second test further down hides them instead.
  if (!settings || !scales || settings->signalIndex == -1 ||
      settings->analysisType == QVorna::VIEWRESULTS)
    return;
  auto hideEverything = [this]() {
    for (const auto& pool : eventItems)
      for (QVornaGraphicsEventItem* item : pool)
        item->hide();
  };
  vornaData::vornaDataTrace* trace = nullptr;
  if (document && !document->dataSets.isEmpty() && document->dataSets.front()) {
    const auto& traces = document->dataSets.front()->dataTraces;
    if (size_t(settings->signalIndex) < traces.size())
      trace = traces[size_t(settings->signalIndex)];
  }
  if (settings->heightWeight < 1 || settings->hideEvents || !trace || trace->EventLists.empty() ||
      settings->timeDomain == 0) {
    hideEverything();
    return;
  }
  const int lists = int(trace->EventLists.size());
  while (eventItems.size() < lists)
    eventItems.append(QList<QVornaGraphicsEventItem*>());
  // Grown only, like the pools, so that the list number stays a valid index into both.
  if (visibleEvents.size() < size_t(lists))
    visibleEvents.resize(size_t(lists));
  // A list the scene was built without (a later analysis stage added it) gets its pens now.
  while (settings->eventPens.size() < lists) {
    // The number of pens so far is the number of the list that lacks one, and it also chooses the
    // colour.
    const int j = int(settings->eventPens.size());
    settings->eventPens.append(new QPen(QBrush(QVornaMainWindow::graphicsEventListColor(j)),
                                        settings->eventPenWidth,
                                        Qt::PenStyle(settings->eventPenStyle)));
  }
  while (settings->deactivatedEventPens.size() < lists)
    settings->deactivatedEventPens.append(
        new QPen(QBrush(Qt::gray), settings->eventPenWidth, Qt::PenStyle(settings->eventPenStyle)));
  // These lists hold pointers, so the width and style set further down change the pens that the
  // settings own too.
  eventPens = settings->eventPens;
  deactivatedEventPens = settings->deactivatedEventPens;

  auto* graphicsView = dynamic_cast<QVornaMainWindow::QVornaGraphicsView*>(view);
  // Scene units covered by one screen pixel, needed to give lines a constant thickness on screen.
  // The axes' own values stand in when the view is of another type or has not set its scale.
  const QPointF perPixel = graphicsView && !graphicsView->sceneUnitsPerPixel.isNull()
                               ? graphicsView->sceneUnitsPerPixel
                               : QPointF(unitsPerPixelX, unitsPerPixelY);
  const QVornaGraphicsAxesSettings& s = *settings;
  const QRectF& plot = s.plotRect;
  const double tMin = scales->tMin;
  const double tMax = scales->tMax;
  // With tMin 10, 0.01 s per unit and the plot starting at 50, an event at 12 s lands at x = 250.
  auto sceneX = [&](double t) { return (t - tMin) / scales->timePerUnit + plot.left(); };
  // Scene y grows downwards, so an amplitude is measured up from the bottom edge.
  auto sceneY = [&](double a) { return plot.bottom() - (a - s.yMin) / s.amplitudePerUnit; };
  GraphicsSignalSource src;
  // Stays null when the settings yield no samples; centred markers are then hidden, while the
  // other two forms need no signal.
  const arma::vec* values = s.source(src) ? src.values : nullptr;

  for (int l = 0; l < lists; ++l) {
    vornaData::vornaEventList& list = trace->EventLists[size_t(l)];
    QList<QVornaGraphicsEventItem*>& pool = eventItems[l];
    // A list is drawn in one of three forms: a span is a horizontal line from EventTime to
    // EventValueA at height EventValueB, a centred marker is a short vertical line around the
    // signal, and the rest are vertical lines across the plot. The span form wins when both words
    // are set.
    const bool span = list.ListWordB != 0;
    const bool centred = !span && list.ListWordA != 0;
    // The items are made once per list and then only moved, shown or hidden. The axes are their
    // parent item and so own them.
    if (pool.isEmpty())
      for (int i = 0; i < kEventPool; ++i) {
        auto* item = new QVornaGraphicsEventItem(this);
        item->setParentItem(this);
        item->setFlag(QGraphicsItem::ItemIsSelectable, false);
        item->setZValue(30);
        item->setPen(*eventPens[l]);
        // The item is given its slot i, the number that visibleEvent later turns back into an
        // event.
        item->setEventData(document, this, s.signalIndex, l, &list, graphicsView, i);
        item->hide();
        pool.append(item);
      }
    // Whether a list takes drags can change between analysis stages, so it is set every time.
    const Qt::MouseButtons buttons = list.Active ? Qt::LeftButton : Qt::NoButton;
    // Testing the first item is enough because a pool is always updated as a whole. The pointer
    // test catches a switch to another trace, whose lists live elsewhere; the items would
    // otherwise keep the former list.
    if (pool.front()->acceptedMouseButtons() != buttons || pool.front()->eventList != &list)
      for (QVornaGraphicsEventItem* item : pool) {
        // A span is dragged up and down to change its level, the other forms sideways to change
        // their time.
        item->setCursor(!list.Active ? Qt::ArrowCursor
                                     : (span ? Qt::SizeVerCursor : Qt::SizeHorCursor));
        item->setAcceptHoverEvents(list.Active);
        item->setAcceptedMouseButtons(buttons);
        item->eventList = &list;
      }

    std::vector<int>& visible = visibleEvents[size_t(l)];
    // Refilled in list order, so slot i of the pool always shows the i-th entry here. Events
    // exactly on either edge of the window are left out.
    visible.clear();
    for (size_t e = 0; e < list.Events.size(); ++e) {
      const double t = list.Events[e].EventTime;
      if (t > tMin && t < tMax)
        visible.push_back(int(e));
    }
    const int shown = int(visible.size());
    // Too many events for the list's limit or for the pool hide the whole list rather than show
    // part of it. With a limit of 100, 120 events in the window show nothing.
    if (list.MarkerCount < shown || shown > kEventPool) {
      for (QVornaGraphicsEventItem* item : pool)
        item->hide();
      continue;
    }
    // Lines are thick only while they are sparse: with a limit of 100, up to 50 markers are thick
    // and 51 are thin.
    const bool thick = shown <= list.MarkerCount / 2;
    // About two screen pixels, in scene units, cut to a whole number: 1.5 units per pixel gives
    // 3.015 and so 3. Width 0 is Qt's cosmetic pen, one pixel wide at any zoom. A horizontal span
    // has its thickness along y, hence the other scale.
    const int width = !thick ? 0 : int(2.01 * (span ? perPixel.y() : perPixel.x()));
    // This must come before the placing loop, because setPen there copies the pen as it stands.
    for (QPen* pen : {eventPens[l], deactivatedEventPens[l]}) {
      pen->setWidth(width);
      if (centred || span)
        pen->setStyle(Qt::SolidLine);
    }
    for (int i = 0; i < shown; ++i) {
      const vornaData::vornaEvent& event = list.Events[size_t(visible[size_t(i)])];
      QVornaGraphicsEventItem* item = pool[i];
      item->centred = centred;
      const double x = sceneX(event.EventTime);
      if (span) {
        const double x1 = std::max(plot.left(), x);
        // For a span, EventValueA is its end time; the line is cut at the plot's edge when the end
        // lies beyond the window.
        const double x2 = std::min(plot.right(), sceneX(event.EventValueA));
        const double y = sceneY(event.EventValueB);
        item->setLine(x1, y, x2, y);
      } else if (centred) {
        const double sample = std::trunc(event.EventTime * trace->SampleRate);
        // A marker whose event lies outside the samples has no signal to sit on.
        if (!values || !(sample >= 0.0 && sample < double(values->n_elem))) {
          item->hide();
          // Skipping leaves the slot empty instead of moving later markers up, so slots and
          // visible entries stay paired.
          continue;
        }
        const double v = (*values)(arma::uword(sample));
        // DisplayFactor is the share of the amplitude range the line covers: a range of 400 and a
        // factor of 0.2 give h = 40, a line from 40 below the signal to 40 above it.
        const double h = (s.yMax - s.yMin) * 0.5 * list.DisplayFactor;
        item->sampleIndex = int(sample);
        item->eventTime = event.EventTime;
        item->signalValue = v;
        item->halfLength = h;
        item->setLine(x, sceneY(v + h), x, sceneY(v - h));
      } else {
        // The margin left free at both ends: a range of 400 and a factor of 0.8 give 40, and a
        // factor of 1 fills the plot from bottom to top.
        const double o = (s.yMax - s.yMin) * (1.0 - list.DisplayFactor) * 0.5;
        item->setLine(x, sceneY(s.yMin + o), x, sceneY(s.yMax - o));
      }
      item->kind = event.EventCode;
      item->setPen(event.EventExcluded ? *deactivatedEventPens[l] : *eventPens[l]);
      // The event menu finds the event under the pointer by these.
      item->setData(0, l);
      item->setData(1, visible[size_t(i)]);
      item->setVisible(true);
    }
    // Slots beyond the current count may still show events of the previous window.
    for (int i = shown; i < kEventPool; ++i)
      pool[i]->hide();
  }
}

// Takes the drag as distances in scene units, converts them to a new time or level, checks the
// order of events, collects one child edit per changed value and hands them over as a single
// entry. Nothing here writes to the data itself; old values are read first so that the entry can
// restore them.
void QVornaGraphicsAxes::commitEventDrag(int slot, double dx, int dragType, double dy) {
  auto* graphicsView = dynamic_cast<QVornaMainWindow::QVornaGraphicsView*>(view);
  QVornaMainWindow::QVornaMain* main = graphicsView ? graphicsView->links.mainWindow : nullptr;
  // The range test also protects the text tables, which dragType indexes.
  if (!main || main->currentAnalysisType() != QVorna::ECG || dragType < 0 || dragType > 6)
    return;
  if (!settings || !scales || !document || document->dataSets.isEmpty() ||
      !document->dataSets.front())
    return;
  auto& traces = document->dataSets.front()->dataTraces;
  const int signal = settings->signalIndex;
  if (signal < 0 || size_t(signal) >= traces.size() || !traces[size_t(signal)])
    return;
  // The dragged trace's own lists, samples and derived traces: its markers are what was dragged.
  vornaData::vornaDataTrace& ecg = *traces[size_t(signal)];
  const int l = dragType;
  // The slot is resolved before any redraw, since updateEventItems refills the table it is looked
  // up in.
  const int e = visibleEvent(l, slot);
  if (size_t(l) >= ecg.EventLists.size() || e < 0 ||
      size_t(e) >= ecg.EventLists[size_t(l)].Events.size()) {
    // The slot no longer names an event, so redrawing puts the marker back where the data says.
    updateEventItems();
    return;
  }
  const vornaData::vornaEventList& list = ecg.EventLists[size_t(l)];
  const vornaData::vornaEvent& event = list.Events[size_t(e)];
  const double t = event.EventTime;
  // An R wave lands on its sample (the drag shows it there), not a fraction of a sample beside
  // it: there the P/Q/S/T stage leaves it and the save stores it.
  const double newTime =
      l == Baseline ? t
      : l == RWave
          ? QVornaDataProcessing::nearestSampleTime(t + dx * scales->timePerUnit, ecg.SampleRate)
          : t + dx * scales->timePerUnit;
  const double level = event.EventValueB;
  // A positive dy points down the scene, so the level falls: 100 with dy = 20 at 0.5 per unit
  // becomes 90.
  const double newLevel = level - dy * settings->amplitudePerUnit;

  // The event stays between its neighbours in the list, shown or not.
  const bool afterPrevious = e == 0 || newTime > list.Events[size_t(e - 1)].EventTime;
  // Both comparisons are strict, so landing exactly on a neighbour is refused as well. The first
  // and last events are free on their outer side, which is why a non-finite time needs its own
  // test.
  const bool beforeNext =
      size_t(e) + 1 >= list.Events.size() || newTime < list.Events[size_t(e + 1)].EventTime;
  if (!afterPrevious || !beforeNext || !std::isfinite(newTime)) {
    QVornaUi::showMessage(main, QMessageBox::Critical, QObject::tr("Moving an event marker"),
                          QObject::tr(kRefusals[l]), QMessageBox::Ok);
    updateEventItems();
    return;
  }

  // Derived trace d of the list with its value at beat b, or nothing when it lacks one.
  const int base = list.LinkedTraceIndex;
  auto derived = [&](int d, qint64 b) -> vornaData::vornaDataTrace* {
    const qint64 k = qint64(base) + d;
    if (base < 0 || k >= qint64(traces.size()) || !traces[size_t(k)] || b < 0 ||
        b >= qint64(traces[size_t(k)]->Data.n_elem))
      return nullptr;
    return traces[size_t(k)];
  };
  std::vector<DragChild> children;
  // The time edit shared by the event types that move sideways; the baseline case leaves it unused
  // and builds its own.
  DragChild move;
  move.text = "set event time";
  move.signal = signal;
  move.list = l;
  move.target = QVornaDockWidgets::Events;
  move.newTime = newTime;
  move.oldTime = t;
  move.index = e;
  // Adds the edit of one derived value. When the trace or the beat is absent it adds nothing, so
  // the event can still be moved before those values exist.
  auto value = [&](const char* text, int d, qint64 b, double v) {
    vornaData::vornaDataTrace* trace = derived(d, b);
    if (!trace)
      return;
    DragChild c;
    c.text = text;
    c.signal = base + d;
    c.target = QVornaDockWidgets::Values;
    c.newValue = v;
    c.oldValue = trace->Data(arma::uword(b));
    c.index = int(b);
    children.push_back(c);
  };
  const double ms = 1000.0;
  // Event times are in seconds and the intervals in milliseconds. The same index in different
  // lists means the same beat, so partners are looked up with e.
  switch (l) {
  case RWave: {
    children.push_back(move);
    // Entry e of the IBI trace is the interval from beat e to beat e + 1, and its time is that of
    // beat e. With R waves at 10.0, 10.8 and 11.6 s, dragging the middle one to 10.9 changes its
    // own IBI from 800 to 700 ms and the preceding one from 800 to 900 ms. Value and time change
    // together, hence the samples target.
    if (vornaData::vornaDataTrace* ibi = derived(Ibi, e)) {
      DragChild c;
      c.text = "set IBI value";
      c.signal = base + Ibi;
      c.target = QVornaDockWidgets::Samples;
      c.oldValue = ibi->Data(arma::uword(e));
      c.oldTime = size_t(e) < ibi->Time.n_elem ? ibi->Time(arma::uword(e)) : t;
      // The last beat has no following R wave: its interval stays, only its time moves.
      const bool last = size_t(e) + 1 >= list.Events.size();
      c.newValue = event.EventExcluded ? kNaN
                   : last              ? c.oldValue
                                       : (list.Events[size_t(e + 1)].EventTime - newTime) * ms;
      c.newTime = newTime;
      c.index = e;
      children.push_back(c);
    }
    if (e > 0) {
      // An interval is missing when the beat that starts it is, so here the previous beat decides,
      // as the dragged one does for its own interval.
      const bool missing = list.Events[size_t(e - 1)].EventExcluded;
      value("set preceding IBI value", Ibi, e - 1,
            missing ? kNaN : (newTime - list.Events[size_t(e - 1)].EventTime) * ms);
    }
    break;
  }
  case POnset:
    children.push_back(move);
    // P onset at 9.84 s and Q onset at 10.00 s give 160 ms; moving P later shortens PQ.
    value("set PQ value", Pq, e, (partnerTime(ecg, QOnset, e) - newTime) * ms);
    break;
  case QOnset:
    // Q onset ends PQ and starts QT, so moving it later lengthens the first and shortens the
    // second by the same amount.
    children.push_back(move);
    value("set PQ value", Pq, e, (newTime - partnerTime(ecg, POnset, e)) * ms);
    value("set QT value", Qt, e, (partnerTime(ecg, TOffset, e) - newTime) * ms);
    break;
  case SWave:
    // No derived trace depends on the S wave.
    children.push_back(move);
    break;
  case TMaximum: {
    children.push_back(move);
    // TWA is the signal at the T maximum minus the beat's baseline level, so it needs a baseline
    // event that exists and is not set missing.
    const bool hasBase = ecg.EventLists.size() > size_t(Baseline) &&
                         size_t(e) < ecg.EventLists[Baseline].Events.size() &&
                         !ecg.EventLists[Baseline].Events[size_t(e)].EventExcluded;
    value("set TWA value", Twa, e,
          hasBase ? sampleAt(ecg, newTime) - ecg.EventLists[Baseline].Events[size_t(e)].EventValueB
                  : kNaN);
    break;
  }
  case Baseline: {
    // Only the level changes. Time and EventValueA go in with equal old and new values, so the
    // edit carries the complete event.
    DragChild c;
    c.text = "set baseline level";
    c.signal = signal;
    c.list = l;
    c.target = QVornaDockWidgets::EventValues;
    c.newTime = c.oldTime = t;
    c.newSecond = c.oldSecond = event.EventValueA;
    c.oldThird = level;
    c.newThird = newLevel;
    c.index = e;
    children.push_back(c);
    // The T marker stays put and the level under it moves: with a sample of 300, lowering the
    // level from 100 to 90 raises TWA from 200 to 210.
    value("adjust twa value", Twa, e, sampleAt(ecg, partnerTime(ecg, TMaximum, e)) - newLevel);
    break;
  }
  case TOffset:
    children.push_back(move);
    value("set QT value", Qt, e, (newTime - partnerTime(ecg, QOnset, e)) * ms);
    break;
  default:
    return;
  }

  // The children are created with this command as parent, which owns them and by Qt's rules redoes
  // them in order and undoes them in reverse. One undo therefore takes back the marker and its
  // derived values together.
  auto* entry = new QUndoCommand;
  entry->setText(QObject::tr(kDragTexts[l]));
  for (const DragChild& c : children) {
    auto* child = new QVornaDockWidgets::QVornaUndoCommand(entry);
    child->setText(QObject::tr(c.text));
    child->setEditData(document, graphicsView, main, c.signal, c.list, QVornaDockWidgets::SetValue,
                       c.target, c.newValue, c.newTime, c.index, c.oldValue, c.oldTime, c.index,
                       arma::vec(), arma::vec(), {}, arma::vec(), arma::vec(), {}, false,
                       c.oldSecond, c.newSecond, c.oldThird, c.newThird,
                       QDateTime::currentDateTime());
  }
  graphicsView->pushEditCommand(entry);
  graphicsView->redoEdit();
  // Runs last so that the markers are placed from the edited events.
  updateEventItems();
}

} // namespace QVornaPlot
