// Mouse handling of the graphics view: the left press picks the signal or starts a rubber-band
// selection, the release of a large enough selection opens the selection menu, the right press
// opens the event menu with the actions that apply; the wheel zooms the time window around the
// cursor, margin clicks step it, and the cursor monitors show the time and value under the mouse.
#include "data/dataset.h"
#include "docks/qvornapropertiesview.h"
#include "document/qvornadoc.h"
#include "document/resultssignalset.h"
#include "mainwindow/qvornamain.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/conversions.h"
#include "shell/names.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsunzoomcommand.h"
#include "views/qvornagraphicsview.h"
#include "widgets/numberentry.h"

#include <QtGui/QAction>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRubberBand>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QVornaMainWindow {

namespace {
// Item types the press hands to the items themselves.
constexpr int kSplineButtonType = QGraphicsItem::UserType + 39;
// These numbers have to equal what the item classes return from type(), because the mouse code
// compares nothing else. An item with a number not listed here counts as background, and a press
// on it goes on to select.
constexpr int kEventMarkerType = QGraphicsItem::UserType + 13;
constexpr int kSplinePointType = QGraphicsItem::UserType + 26;
constexpr int kStartleResponseType = QGraphicsItem::UserType + 51;
constexpr int kStartleWindowType = QGraphicsItem::UserType + 71;

// Tolerates a null action, so the callers can run through whole lists of menu actions without
// testing each pointer.
void enable(QAction* action, bool on) {
  if (action)
    action->setEnabled(on);
}
} // namespace

// Finds the index of the sample nearest to t, or -1 for a record without samples or, when
// regularly sampled, without a positive rate. Times before the first or after the last sample give
// the end index, so a result other than -1 can index the record.
int nearestSampleIndex(const ResultsSignal& record, double t) {
  if (record.regularlySampled) {
    const qint64 n = qint64(record.samples.n_elem);
    if (n == 0 || !(record.sampleRate > 0.0))
      return -1;
    // The product is limited to -1..n before the cast, because converting a huge or non-finite
    // double to an integer is undefined. A NaN time counts as position 0.
    const double at = std::isfinite(t) ? t * record.sampleRate : 0.0;
    const qint64 a = std::clamp<qint64>(qint64(std::clamp(at, -1.0, double(n))), 0, n - 1);
    const qint64 b = std::clamp<qint64>(a + 1, 0, n - 1);
    // Compares the distance to the samples on both sides. At 100 samples per second, t = 0.128
    // gives a = 12 and b = 13; 0.008 is more than 0.002, so 13 wins. An exact tie keeps the
    // earlier sample.
    return int(t - double(a) / record.sampleRate > double(b) / record.sampleRate - t ? b : a);
  }
  // The binary search below needs the sample times in ascending order.
  const arma::vec& times = record.sampleTimes;
  const qint64 n = qint64(times.n_elem);
  if (n == 0)
    return -1;
  if (n == 1)
    return 0;
  // The first sample time after t, searched over the whole column (no start guess that could
  // lie past the nearest sample or before the column).
  const qint64 i = std::upper_bound(times.begin(), times.end(), t) - times.begin();
  if (i >= n)
    return int(n - 1);
  if (i == 0)
    return 0;
  return int(t - times(arma::uword(i - 1)) > times(arma::uword(i)) - t ? i : i - 1);
}

// Turns a scene x into a time: the left edge of the first plot stands for tMin, and each scene
// unit to the right adds timePerUnit. The result is NaN without scales or axes, and it is not
// limited to the visible window, so a position in the left margin gives a time before tMin.
double QVornaGraphicsView::sceneTime(double sceneX) const {
  QVornaDoc* doc = links.doc;
  if (!doc || !doc->graphicsScales || doc->graphicsAxesSettings.isEmpty())
    return kNaN;
  return (sceneX - doc->graphicsAxesSettings.front()->plotRect.left()) *
             doc->graphicsScales->timePerUnit +
         doc->graphicsScales->tMin;
}

void QVornaGraphicsView::showCursorTime(double time, bool clear) {
  if (timeMonitor)
    timeMonitor->setText(clear ? QString() : QVornaWidgets::shownNumber(time, 2, 'f'));
}

void QVornaGraphicsView::showCursorValue(double value, bool clear) {
  if (valueMonitor)
    valueMonitor->setText(clear ? QString() : QVornaWidgets::shownNumber(value, 2, 'f'));
}

// Gives the place of the first panel whose axes rectangle holds the point. The same number indexes
// the axes settings, the data traces and the results records. Between panels the answer is -1.
int QVornaGraphicsView::signalAtScene(const QPointF& scenePos) const {
  const QVornaDoc* doc = links.doc;
  if (!doc)
    return -1;
  for (int i = 0; i < doc->graphicsAxesSettings.size(); ++i)
    if (doc->graphicsAxesSettings[i]->axesRect.contains(scenePos))
      return i;
  return -1;
}

// Marks the matching axes as selected and unmarks the others, so at most one panel is framed. An
// index of -1 leaves none framed.
void QVornaGraphicsView::setCurrentSignal(int index) {
  currentSignalIndex = index;
  for (size_t i = 0; i < axesList.size(); ++i)
    if (axesList[i])
      axesList[i]->setSelected(int(i) == index);
}

// The press on another signal's axes makes it the current one, through the properties view's
// signal box, whose entries hold their trace's place (names may repeat). A trace the box lacks
// keeps the current signal.
bool QVornaGraphicsView::selectSignalAt(const QPointF& scenePos) {
  const int hit = signalAtScene(scenePos);
  if (hit < 0 || hit == currentSignalIndex)
    return false;
  QComboBox* box = propertiesView ? propertiesView->activeSignalCombo.data() : nullptr;
  // The box is searched by the stored place, not by its row, because the two can differ. Without a
  // box the hit itself serves as the entry and the signal still changes.
  const int entry = box ? box->findData(hit) : hit;
  if (entry >= 0) {
    setCurrentSignal(hit);
    if (box)
      box->setCurrentIndex(entry);
  }
  // True tells leftPress that the click is used up. This also holds when the box had no entry and
  // the current signal stayed, so such a click does not start a selection either.
  return axesAreaRect.contains(scenePos);
}

// Qt sends a double click in place of the second press. Passing it on lets two quick clicks in a
// margin count as two steps.
void QVornaGraphicsView::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void QVornaGraphicsView::mousePressEvent(QMouseEvent* event) {
  QVornaDoc* doc = links.doc;
  // leftPress, rightPress and eventMenuCheck read the first data set without testing it again, so
  // they rely on this check. A view without a data set, such as the results view, takes no presses
  // here.
  if (!doc || doc->dataSets.isEmpty() || !doc->dataSets.front() ||
      doc->graphicsAxesSettings.isEmpty()) {
    return;
  }
  // Spline editing still lets the left press through, because leftPress has to hand it to the
  // spline's points and button. The right press is dropped, so no event menu opens during the
  // edit.
  if (event->button() == Qt::LeftButton)
    leftPress(event);
  else if (event->button() == Qt::RightButton && !splineEditActive)
    rightPress(event);
}

void QVornaGraphicsView::leftPress(QMouseEvent* event) {
  QVornaDoc* doc = links.doc;
  const QPoint at = event->position().toPoint();
  // Qt lists the items under the pointer from the top down, so the topmost item of a known type
  // takes the press. The flag set here tells the move and release handlers who owns the drag.
  for (QGraphicsItem* item : items(at)) {
    const int type = item->type();
    if (type == kSplineButtonType)
      draggingSplinePoint = false;
    else if (type == kEventMarkerType && (item->acceptedMouseButtons() & Qt::LeftButton))
      draggingEventMarker = true; // markers of lists that take no drags leave room to select
    else if (type == kSplinePointType)
      draggingSplinePoint = true;
    else if (type == kStartleResponseType || type == kStartleWindowType)
      draggingStartleItem = true;
    else
      continue;
    // The base class delivers the press to the item. Returning afterwards leaves the stored press
    // position, the event indices and the rubber band untouched by an item drag.
    QGraphicsView::mousePressEvent(event);
    return;
  }
  // While a spline is edited, a press beside its items must not change the signal, start a
  // selection or move the time window.
  if (splineEditActive)
    return;
  pressPos = at;
  pressScenePos = mapToScene(at);
  cursorTime = sceneTime(pressScenePos.x());
  const auto& traces = doc->dataSets.front()->dataTraces;
  const vornaData::vornaDataTrace* t =
      currentSignalIndex >= 0 && size_t(currentSignalIndex) < traces.size()
          ? traces[size_t(currentSignalIndex)]
          : nullptr;
  // Without a trace or event lists, all four indices become -1 together, so no index from an
  // earlier press on another signal stays behind.
  if (!t || t->EventLists.empty()) {
    leftEventIndex = nearestEventIndex = leftEventListIndex = nearestEventListIndex = -1;
  } else {
    leftEventIndex = t->FindLeftEventIndex(&leftEventListIndex, cursorTime);
    nearestEventIndex = t->FindNearestEventIndex(&nearestEventListIndex, cursorTime);
  }
  if (selectionStart.x() == 0 && selectionEnd.x() == 0)
    selectionStart = selectionEnd = pressPos;
  // A press on another panel only changes the signal. The selection needs a further press, by
  // which time the band is limited to the right panel.
  if (selectSignalAt(pressScenePos))
    return;
  if (axesAreaRect.contains(pressScenePos)) {
    // From here until the release, mouseMoveEvent stretches the band instead of updating the
    // cursor readout.
    rubberBandActive = true;
    selectionStart = selectionEnd = pressPos;
    if (QRubberBand* band = links.mainWindow ? links.mainWindow->rubberBand.data() : nullptr) {
      // The band's geometry is in the coordinates of its parent, so it has to be a child of the
      // viewport for the pixel positions used here and in ZoomInOnSelection to fit. Changing the
      // parent of a widget hides it, hence the show() below.
      if (band->parentWidget() != viewport()) {
        band->hide();
        band->setParent(viewport());
      }
      band->setGeometry(QRect(selectionStart, selectionEnd));
      band->raise();
      band->show();
    }
    return;
  }
  marginClick();
}

// Steps the time window by where the press fell around the axes area. With 10 to 20 s visible, a
// click above asks for 5 to 25, below for 12.5 to 17.5, left for 0 to 10 and right for 20 to 30.
// navigate then fits the request to the recording.
void QVornaGraphicsView::marginClick() {
  QVornaDoc* doc = links.doc;
  if (navigationBlocked || !doc->graphicsScales)
    return;
  const double x = pressScenePos.x();
  const double y = pressScenePos.y();
  const QRectF r = axesAreaRect;
  const double start = doc->graphicsScales->tMin;
  const double end = doc->graphicsScales->tMax;
  const double w = end - start;
  const double c = start + w / 2.0;
  // Both tests are strict, and each margin needs the other coordinate inside the area, so a click
  // in one of the four corners does nothing.
  const bool inX = x > r.left() && x < r.left() + r.width();
  const bool inY = y > r.top() && y < r.top() + r.height();
  if (inX && y < r.top())
    navigate(c - w, c + w, false, QVornaDockWidgets::ZoomOutClick, QStringLiteral("Zoom out"));
  else if (inX && y > r.top() + r.height())
    navigate(c - w / 4.0, c + w / 4.0, false, QVornaDockWidgets::ZoomInClick,
             QStringLiteral("Zoom in"));
  else if (inY && x < r.left())
    navigate(start - w, start, true, QVornaDockWidgets::MoveLeft, QStringLiteral("Move left"));
  else if (inY && x > r.left() + r.width())
    navigate(end, end + w, true, QVornaDockWidgets::MoveRight, QStringLiteral("Move right"));
}

// Works out which event actions fit the pointer position and stores them in the three enable
// flags. The return value says whether the event under the pointer may be deleted, which needs a
// visible marker there and a trace whose events are movable.
bool QVornaGraphicsView::eventMenuCheck(QMouseEvent* event, int signal) {
  QVornaDoc* doc = links.doc;
  const QPointF q = mapToScene(event->position().toPoint());
  // Outside the plots there is no time to act on, so the time, the left event and all three flags
  // are cleared.
  if (!plotsBoundingRect.contains(q)) {
    cursorTime = kNaN;
    setActiveEventEnabled = setMissingEventEnabled = eventInsertEnabled = false;
    leftEventIndex = -1;
    return false;
  }
  const auto& traces = doc->dataSets.front()->dataTraces;
  if (signal < 0 || size_t(signal) >= traces.size() || !traces[size_t(signal)])
    return false;
  const vornaData::vornaDataTrace& t = *traces[size_t(signal)];
  cursorTime = sceneTime(q.x());
  // This is the event to the left of the pointer. If a marker lies right under the pointer, the
  // loop below replaces it, so the menu then refers to the event that was clicked.
  leftEventIndex = t.FindLeftEventIndex(&leftEventListIndex, cursorTime);
  eventInsertEnabled = t.EventsInsertable;
  setActiveEventEnabled = setMissingEventEnabled = false;
  // A marker under the pointer names its event; markers carry their list and event index.
  for (QGraphicsItem* item : items(event->position().toPoint())) {
    if (item->type() != kEventMarkerType || !item->isVisible())
      continue;
    const int list = item->data(0).toInt();
    const int index = item->data(1).toInt();
    // Markers are checked against the trace's present lists, so one that belongs to no list, or to
    // an inactive list, is passed over and the next item down gets its chance.
    if (list < 0 || size_t(list) >= t.EventLists.size() || !t.EventLists[size_t(list)].Active)
      continue;
    const auto& events = t.EventLists[size_t(list)].Events;
    if (index < 0 || size_t(index) >= events.size())
      continue;
    // An excluded event can only be made active, and an included one can only be set missing, so
    // at most one of the two flags is on. Inserting is switched off because an event already
    // stands at this place.
    const bool missing = events[size_t(index)].EventExcluded;
    eventInsertEnabled = false;
    setActiveEventEnabled = missing;
    setMissingEventEnabled = !missing;
    leftEventListIndex = list;
    leftEventIndex = index;
    // The last event of a list can be neither excluded nor included: in a list of five, index 4
    // turns both flags off. The trace's own permissions below can only take away further.
    if (size_t(index) + 1 == events.size())
      setActiveEventEnabled = setMissingEventEnabled = false;
    if (!t.EventsExcludable)
      setMissingEventEnabled = false;
    if (!t.EventsIncludable)
      setActiveEventEnabled = false;
    return t.EventsMovable;
  }
  return false;
}

void QVornaGraphicsView::rightPress(QMouseEvent* event) {
  QVornaDoc* doc = links.doc;
  QVornaMain* main = links.mainWindow;
  pressPos = event->position().toPoint();
  pressScenePos = mapToScene(pressPos);
  cursorTime = sceneTime(pressScenePos.x());
  // Looks the trace up anew at each call, because selectSignalAt below may change the current
  // signal. A pointer fetched once would still refer to the previous panel's trace.
  auto trace = [&]() -> const vornaData::vornaDataTrace* {
    const auto& traces = doc->dataSets.front()->dataTraces;
    return currentSignalIndex >= 0 && size_t(currentSignalIndex) < traces.size()
               ? traces[size_t(currentSignalIndex)]
               : nullptr;
  };
  if (!trace() || trace()->EventLists.empty())
    leftEventIndex = leftEventListIndex = -1;
  else
    leftEventIndex = trace()->FindLeftEventIndex(&leftEventListIndex, cursorTime);
  if (selectionStart.x() == 0 && selectionEnd.x() == 0)
    selectionStart = selectionEnd = pressPos;
  selectSignalAt(pressScenePos);
  // Stays false when no active event list applies at the pointer. The block further down then
  // disables all event actions, so none keeps its state from the previous menu.
  bool decided = false;
  if (leftEventIndex != -1 && leftEventListIndex != -1 && main) {
    eventMenuResult = eventMenuCheck(event, currentSignalIndex);
    const vornaData::vornaDataTrace* t = trace();
    if (t && leftEventListIndex != -1 && size_t(leftEventListIndex) < t->EventLists.size() &&
        t->EventLists[size_t(leftEventListIndex)].Active) {
      eventMenuResult = eventMenuCheck(event, currentSignalIndex);
      enable(main->actionDelete, eventMenuResult);
      enable(main->actionSetMissingEvent, setMissingEventEnabled);
      enable(main->actionSetActiveEvent, setActiveEventEnabled);
      for (QAction* a : {main->actionInsert, main->actionInsertAt50, main->actionInsertAt3366,
                         main->actionContinueToTheRight, main->actionContinueToTheLeft})
        enable(a, eventInsertEnabled);
      decided = true;
    }
  }
  if (!main)
    return;
  if (!decided)
    for (QAction* a :
         {main->actionInsert, main->actionDelete, main->actionInsertAt50, main->actionInsertAt3366,
          main->actionContinueToTheRight, main->actionContinueToTheLeft, main->actionSetActiveEvent,
          main->actionSetMissingEvent})
      enable(a, false);
  // These three actions need a rubber-band selection, which a right press does not make. The
  // release of a selection enables them where they apply.
  enable(main->actionDeleteBox, false);
  enable(main->actionInsertBox, false);
  enable(main->actionZoomInOnSelection, false);
  // Asks for the trace again, so the editing actions follow the panel that was just clicked, not
  // the one current before.
  const bool editable = trace() && trace()->Editable;
  for (QAction* a :
       {main->actionExclude, main->actionConnect, main->actionSpline, main->actionSmooth})
    enable(a, editable);
  // popup() returns at once, without waiting for a choice, so the actions have to be enabled or
  // disabled before this point.
  if (main->eventContextMenu)
    main->eventContextMenu->popup(event->globalPosition().toPoint());
}

// A point limited to the current signal's axes rectangle in viewport pixels.
QPoint QVornaGraphicsView::clampedToCurrentAxes(QPoint p) const {
  QVornaDoc* doc = links.doc;
  auto* s = doc ? doc->graphicsAxesSettings.value(currentSignalIndex, nullptr) : nullptr;
  if (!s)
    return p;
  // Mapping the two corners can swap their order; normalized() restores it, since std::clamp
  // requires the lower limit not to exceed the upper one. QRect's right() and bottom() name the
  // last pixel, so the + 1 admits the edge itself: pixels 40 to 239 allow x from 40 to 240.
  const QRect r =
      QRect(mapFromScene(s->axesRect.topLeft()), mapFromScene(s->axesRect.bottomRight()))
          .normalized();
  return QPoint(std::clamp(p.x(), r.left(), r.right() + 1),
                std::clamp(p.y(), r.top(), r.bottom() + 1));
}

void QVornaGraphicsView::mouseMoveEvent(QMouseEvent* event) {
  QVornaDoc* doc = links.doc;
  if (draggingEventMarker || draggingStartleItem) {
    QGraphicsView::mouseMoveEvent(event);
    return;
  }
  if (!doc || !doc->graphicsScales)
    return;
  if (rubberBandActive) {
    // Once the selection menu has been opened, the band keeps its size, so moving the mouse
    // towards the menu does not alter the selection.
    if (!selectionMenuShown) {
      selectionEnd = clampedToCurrentAxes(event->position().toPoint());
      // A drag up or to the left puts the end before the start. The rectangle is normalized only
      // for display, so selectionStart remains the corner that was pressed.
      if (QRubberBand* band = links.mainWindow ? links.mainWindow->rubberBand.data() : nullptr)
        band->setGeometry(QRect(selectionStart, selectionEnd).normalized());
    }
    return;
  }
  // Stored before the readout is worked out, because nearestResultsSample measures distances from
  // this viewport position.
  cursorViewPos = event->position().toPoint();
  const QPointF q = mapToScene(cursorViewPos);
  cursorScenePos = q;
  // The results view has no data set: its signals are the records of the results set.
  const bool results = analysisType() == QVorna::VIEWRESULTS;
  const vornaData::vornaDataSet* ds = doc->dataSets.isEmpty() ? nullptr : doc->dataSets.front();
  if (plotsBoundingRect.contains(q) && (ds || results)) {
    const double t = sceneTime(q.x());
    // An empty list that outlives the call, so the reference below can bind to one or the other
    // vector without copying the traces.
    static const std::vector<vornaData::vornaDataTrace*> noTraces;
    const auto& traces = ds ? ds->dataTraces : noTraces;
    const vornaData::vornaDataTrace* trace =
        currentSignalIndex >= 0 && size_t(currentSignalIndex) < traces.size()
            ? traces[size_t(currentSignalIndex)]
            : nullptr;
    // The nearest event is taken from the current signal, even when the pointer is over another
    // panel whose value is being shown.
    if (trace && !trace->EventLists.empty())
      nearestEventIndex = trace->FindNearestEventIndex(&nearestEventListIndex, t);
    else
      nearestEventIndex = nearestEventListIndex = -1;
    // The readout is of the panel under the pointer; between panels, of the framed one.
    const int hovered = signalAtScene(q);
    int shown = hovered >= 0 ? hovered : currentSignalIndex;
    int i = -1;
    // The call may change shown to an overlaid record whose curve lies closer, and the lookup of
    // the drawn values below then uses that record.
    if (results)
      i = nearestResultsSample(&shown, t);
    else if (shown >= 0 && size_t(shown) < traces.size() && traces[size_t(shown)])
      i = traces[size_t(shown)]->findNearestIndex(t);
    // The value of the curve drawn there: the processed samples while a filter, a baseline or
    // the derivative is on, the recorded ones otherwise.
    QVornaPlot::GraphicsSignalSource drawn;
    const QVornaPlot::QVornaGraphicsAxesSettings* axes = doc->graphicsAxesSettings.value(0);
    if (i != -1 && axes && axes->sourceAt(shown, drawn) && drawn.values &&
        !drawn.values->is_empty()) {
      // The index comes from the recorded samples, but the drawn column may be shorter, so the
      // index is limited to its last element. The emptiness test above has to come first: the
      // count is unsigned, and 0 - 1 would wrap round.
      showCursorTime(t, false);
      showCursorValue(
          (*drawn.values)(std::min<arma::uword>(arma::uword(i), drawn.values->n_elem - 1)), false);
      QGraphicsView::mouseMoveEvent(event);
      return;
    }
  }
  // Reached when the pointer is off the plots or no sample could be found. Clearing both boxes
  // keeps an old reading from standing there.
  showCursorTime(0.0, true);
  showCursorValue(0.0, true);
  QGraphicsView::mouseMoveEvent(event);
}

// Takes the panel in *record and returns a sample index, or -1. If another curve of that panel is
// closer to the pointer, *record is changed to that curve's record, so the caller must use the
// index and the record together.
int QVornaGraphicsView::nearestResultsSample(int* record, double t) const {
  const QVornaDoc* doc = links.doc;
  const ResultsSignalSet* set = doc ? doc->resultsSignalSets.value(0, nullptr) : nullptr;
  const int panel = *record;
  if (!set || panel < 0 || size_t(panel) >= set->signalRecords.size() ||
      !set->signalRecords[size_t(panel)])
    return -1;
  const ResultsSignal& own = *set->signalRecords[size_t(panel)];
  const QVornaPlot::QVornaGraphicsAxesSettings* s = doc->graphicsAxesSettings.value(panel, nullptr);
  // With a single curve, or without usable scales, no screen distance is needed or possible, so
  // time alone decides and *record stays as it was.
  if (own.overlays.empty() || !s || !doc->graphicsScales ||
      !(doc->graphicsScales->timePerUnit > 0.0) || !(s->amplitudePerUnit > 0.0))
    return nearestSampleIndex(own, t);
  // A panel that draws several lines reads out the point under the pointer: of each curve's
  // sample nearest in time, the one drawn nearest to the pointer on the screen.
  const QVornaPlot::QVornaGraphicsScales& scales = *doc->graphicsScales;
  // The reverse of sceneTime, plus the amplitude: scene y grows downwards, so values are taken off
  // the bottom edge of the plot. With yMin = 0 and 0.5 per unit, a value of 10 lies 20 units above
  // the bottom.
  const auto drawnAt = [&](double time, double value) {
    return mapFromScene(QPointF((time - scales.tMin) / scales.timePerUnit + s->plotRect.left(),
                                s->plotRect.top() + s->plotRect.height() -
                                    (value - s->yMin) / s->amplitudePerUnit));
  };
  // The panel's own curve comes first, and a later one must be strictly closer, so at equal
  // distance the panel's own record wins.
  std::vector<int> curves{panel};
  curves.insert(curves.end(), own.overlays.begin(), own.overlays.end());
  int best = -1;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (const int c : curves) {
    QVornaPlot::GraphicsSignalSource src;
    if (c < 0 || size_t(c) >= set->signalRecords.size() || !set->signalRecords[size_t(c)] ||
        !s->sourceAt(c, src) || !src.values)
      continue;
    const ResultsSignal& r = *set->signalRecords[size_t(c)];
    const int at = nearestSampleIndex(r, t);
    if (at < 0 || arma::uword(at) >= src.values->n_elem)
      continue;
    const double time = r.regularlySampled || arma::uword(at) >= r.sampleTimes.n_elem
                            ? double(at) / r.sampleRate
                            : r.sampleTimes(arma::uword(at));
    const double value = (*src.values)(arma::uword(at));
    // A gap in the curve has no place on the screen, and its distance would be meaningless, so the
    // curve is left out.
    if (!std::isfinite(time) || !std::isfinite(value))
      continue;
    const QPointF d = QPointF(drawnAt(time, value) - cursorViewPos);
    const double distance = std::hypot(d.x(), d.y());
    if (distance < bestDistance) {
      bestDistance = distance;
      best = at;
      *record = c;
    }
  }
  // If no curve had a usable point, the panel's own record is read by time, and *record still
  // names the panel.
  return best >= 0 ? best : nearestSampleIndex(own, t);
}

void QVornaGraphicsView::mouseReleaseEvent(QMouseEvent* event) {
  // The flag is cleared before the base class finishes the item's drag. Otherwise later moves
  // would go on being handed to the items, without any readout.
  if (draggingEventMarker) {
    draggingEventMarker = false;
    QGraphicsView::mouseReleaseEvent(event);
    return;
  }
  if (splineEditActive) {
    QGraphicsView::mouseReleaseEvent(event);
    return;
  }
  if (draggingStartleItem) {
    draggingStartleItem = false;
    QGraphicsView::mouseReleaseEvent(event);
    return;
  }
  if (event->button() != Qt::LeftButton)
    return;
  QVornaMain* main = links.mainWindow;
  QRubberBand* band = main ? main->rubberBand.data() : nullptr;
  selectionEnd = event->position().toPoint();
  // Both sides must exceed 10 pixels, so a drag of 200 by 8 counts as a click. This is measured
  // before the end is limited to the axes.
  const bool large = std::abs(selectionStart.x() - selectionEnd.x()) > 10 &&
                     std::abs(selectionStart.y() - selectionEnd.y()) > 10;
  if (rubberBandActive && large) {
    selectionEnd = clampedToCurrentAxes(selectionEnd);
    if (band)
      band->setGeometry(QRect(selectionStart, selectionEnd).normalized());
    const QPoint global = viewport()->mapToGlobal(selectionEnd);
    // Puts the pointer on the limited corner, where the menu opens, even if the button was
    // released outside the panel.
    QCursor::setPos(global);
    if (main) {
      QVornaDoc* doc = links.doc;
      const auto& traces = doc->dataSets.front()->dataTraces;
      const vornaData::vornaDataTrace* t =
          currentSignalIndex >= 0 && size_t(currentSignalIndex) < traces.size()
              ? traces[size_t(currentSignalIndex)]
              : nullptr;
      const bool editable = t && t->Editable;
      for (QAction* a :
           {main->actionExclude, main->actionConnect, main->actionSpline, main->actionSmooth})
        enable(a, editable);
      enable(main->actionZoomInOnSelection, !navigationBlocked);
      // The box actions for events depend on the first event list alone; an active list further
      // down does not enable them.
      const bool rWaves = t && !t->EventLists.empty() && t->EventLists.front().Active;
      enable(main->actionDeleteBox, rWaves);
      enable(main->actionInsertBox, rWaves);
    }
    selectionMenuShown = true;
    if (main && main->selectionContextMenu)
      main->selectionContextMenu->popup(global);
    // Returns with the band still visible and active, because ZoomInOnSelection reads the
    // selection from the band's geometry.
    return;
  }
  if (band)
    band->hide();
  rubberBandActive = false;
  if (!main)
    return;
  // Without a selection there is nothing for these actions to work on.
  for (QAction* a :
       {main->actionExclude, main->actionConnect, main->actionSpline, main->actionSmooth,
        main->actionDeleteBox, main->actionInsertBox, main->actionZoomInOnSelection})
    enable(a, false);
  for (QAction* a : {main->actionInsert, main->actionDelete, main->actionSetMissingEvent,
                     main->actionInsertAt50, main->actionInsertAt3366})
    enable(a, true);
}

void QVornaGraphicsView::wheelEvent(QWheelEvent* event) {
  QVornaDoc* doc = links.doc;
  // The flag blocks a second wheel step while one is still being applied. An ignored event is
  // passed on to the parent widget.
  if (!doc || !doc->graphicsScales || splineEditActive || navigationBlocked || !wheelReady) {
    event->ignore();
    return;
  }
  const int delta = event->angleDelta().y();
  if (event->modifiers() == Qt::ControlModifier) {
    wheelReady = false;
    verticalZoom *= delta > 7 ? 1.2 : 0.8;
    // The transform is rebuilt from the fit to the window and the accumulated verticalZoom.
    // Scaling the existing transform instead would multiply the earlier steps in again.
    resetTransform();
    scale(width() / sceneWidth, height() / sceneHeight);
    scale(1.0, verticalZoom);
    centerOn(0, 0);
    layoutAxes();
    setAxesRects();
    // The time window has not changed, so the scroll bar keeps its value.
    updateVisibleRange(false);
    wheelReady = true;
    return;
  }
  // The delta counts eighths of a degree and a usual wheel notch is 15 degrees, so 120 gives 1
  // step. The integer division turns deltas below 8 into 0, and those are ignored.
  double steps = double(delta / 8) / 15.0;
  if (steps == 0.0) {
    event->ignore();
    return;
  }
  wheelReady = false;
  // Smaller turns count as one full step: a delta of 40 gives 0.33 and is raised to 1. Below 1 the
  // division further down could widen the window when zooming in.
  steps = steps < 0 ? std::min(steps, -1.0) : std::max(steps, 1.0);
  const QPointF q = mapToScene(event->position().toPoint());
  const double start = doc->graphicsScales->tMin;
  const double w = doc->graphicsScales->tMax - start;
  const QRectF r = plotsBoundingRect;
  // The pointer's position as a share of the plot width. Splitting the new width in the same
  // proportion keeps the time under the pointer in place. From 0 to 30 s with the pointer at 0.2,
  // one step in gives a width of 20 and a window of 2 to 22, with 6 s still at 0.2.
  const double h = r.width() > 0 ? (q.x() - r.left()) / r.width() : 0.5;
  const double tc = start + w * h;
  const double w2 = steps > 0 ? w / (1.5 * steps) : w * 1.5 * std::abs(steps);
  navigate(tc - w2 * h, tc + (1.0 - h) * w2, false, QVornaDockWidgets::MouseWheel,
           QStringLiteral("Mouse wheel"));
  // The pushed command's range update sets the flag again; without a stack nothing ran.
  wheelReady = true;
}

} // namespace QVornaMainWindow
