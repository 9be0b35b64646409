// The EEG view's mouse, wheel and keys: dragging sensor panels in the projected arrangement, the
// horizontal (time) selection in the stacked one, the two-sensor distance measurement, Shift
// clicks for the channel grouper, the current sensor a press chooses, the context menu,
// double-click zoom and group membership.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "views/qvornaeegview.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QSpinBox>

#include "docks/qvornachannelgrouper.h"
#include "docks/qvornanavigator.h"
#include "docks/qvornasensorconfigeditor.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegviewrawvertnavigator.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "data/sensorconfig.h"
#include "formats/waveletheader.h"
#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include <cmath>

namespace QVornaMainWindow {

namespace {

// One standard wheel notch, in eighths of a degree.
constexpr int kWheelStep = 120;
// Radius of the head sphere the sensor positions lie on, metres.
constexpr float kHeadRadius = 0.092F;

} // namespace

// The chord and the sphere's radius give the angle at the head's centre as 2 * asin(chord / (2 *
// radius)). A chord of 0.092 m, one radius long, gives half = 0.5, asin 30 degrees, result 60.
float QVornaEEGView::sphericalDistanceDegrees(float chord) {
  // A chord longer than the diameter comes from positions off the sphere: the sensors are
  // at least opposite each other.
  const float half = chord * 0.5F / kHeadRadius;
  // Written as a negated comparison so that a NaN chord also ends here with 180; half >= 1 would
  // let NaN through to asin.
  if (!(half < 1.0F))
    return 180.0F;
  // The asin runs in double and is narrowed only at the end, since the result goes back as float.
  return static_cast<float>(2.0 * std::asin(double(half)) / M_PI * 180.0);
}

// Turns a widget pixel into the canvas units that plotRect uses in the tiled and projected
// arrangements. winH is negative because pixels grow downwards and units upwards: with the full
// range 0..1 the square's top row maps to -canvasBottom and its bottom row to -canvasBottom -
// canvasHeight. A square without a side gives non-finite values, which miss every panel in
// channelPanelAt and make sampleAtPixel answer 0.
QPointF QVornaEEGView::squareUnitsAt(const QPointF& pos) const {
  // The inverse of the repaint's mapping: the largest centred square shows the zoom level's part
  // of the canvas.
  const QRect square = panelSquare();
  const int side = square.width();
  const double left = square.left();
  const double top = square.top();
  const ZoomRange r = zoomRanges.value(zoomLevel);
  const double winX = canvasWidth * r.xBegin + canvasLeft;
  const double winW = canvasWidth * (r.xEnd - r.xBegin);
  const double winTop = -canvasBottom - (1.0 - r.yEnd) * canvasHeight;
  const double winH = -canvasHeight * (r.yEnd - r.yBegin);
  const double px = std::round(pos.x());
  const double py = std::round(pos.y());
  return {winX + (px - left) * winW / side, winTop + (py - top) * winH / side};
}

// The stacked arrangement's counterpart of squareUnitsAt: the same zoom window, but spread over
// the widget less its margins, so the two axes have separate scales. With stackHeight set, the
// stack is only a strip that begins at stackOffset; otherwise it takes the widget's full height.
QPointF QVornaEEGView::stackUnitsAt(const QPointF& pos) const {
  const int stackTop = stackHeight > 0 ? stackOffset : 0;
  const int plotW = width() - marginLeft - marginRight;
  const int plotH = (stackHeight > 0 ? stackHeight : height()) - marginTop - marginBottom;
  // NaN marks a widget too small for a plot. It needs no test in the callers: comparisons with NaN
  // fail, so channelRowAt finds no row, and sampleAtPixel checks for finite units itself.
  if (plotW <= 0 || plotH <= 0)
    return {std::nan(""), std::nan("")};
  const ZoomRange r = zoomRanges.value(zoomLevel);
  const double winX = canvasWidth * r.xBegin + canvasLeft;
  const double winW = canvasWidth * (r.xEnd - r.xBegin);
  const double winTop = -canvasBottom - (1.0 - r.yEnd) * canvasHeight;
  const double winH = -canvasHeight * (r.yEnd - r.yBegin);
  const double px = std::round(pos.x());
  const double py = std::round(pos.y());
  return {winX + (px - marginLeft) * winW / plotW,
          winTop + (py - stackTop - marginTop) * winH / plotH};
}

// Exact inverse of squareUnitsAt apart from the pixel rounding there; a change to the window
// formulas has to be made in both, or a selection is drawn beside the panel that was hit.
// pressLeft uses it to find a panel's pixel rows.
QPointF QVornaEEGView::pixelAtSquareUnits(const QPointF& p) const {
  const QRect square = panelSquare();
  const int side = square.width();
  const double left = square.left();
  const double top = square.top();
  const ZoomRange r = zoomRanges.value(zoomLevel);
  const double winX = canvasWidth * r.xBegin + canvasLeft;
  const double winW = canvasWidth * (r.xEnd - r.xBegin);
  const double winTop = -canvasBottom - (1.0 - r.yEnd) * canvasHeight;
  const double winH = -canvasHeight * (r.yEnd - r.yBegin);
  // An empty zoom window cannot be divided by; the null point stands in for the result.
  if (winW == 0.0 || winH == 0.0)
    return {};
  return {left + (p.x() - winX) * side / winW, top + (p.y() - winTop) * side / winH};
}

// Gives the sample under pixel column x on channel c's time axis. A negative c means the stacked
// arrangement, where the first visible channel's axis serves for the whole stack. The answer 0
// means "no sample", and callers test for values below 1.
int QVornaEEGView::sampleAtPixel(double x, int c) const {
  const bool stacked = c < 0;
  if (stacked)
    c = firstVisibleChannel;
  if (c < 0 || c >= channelAxes.size())
    return 0;
  const QVornaEEGViewAxes& a = channelAxes[c];
  // Besides missing time bounds, this refuses what would break the lines below: a scale that is
  // zero, negative or NaN in the division, and an end before the start, for which std::clamp is
  // undefined.
  if (!a.timeStart || !a.timeEnd || !(a.xScale > 0.0f) || *a.timeEnd < *a.timeStart)
    return 0;
  // Only x is read from the result, so any y will do for the conversion.
  const double units =
      stacked ? stackUnitsAt(QPointF(x, 0.0)).x() : squareUnitsAt(QPointF(x, 0.0)).x();
  if (!std::isfinite(units))
    return 0;
  // The curve's point j lies at plotRect.left + j * xScale and is sample timeStart + j.
  const double j = std::round((units - a.plotRect.left()) / double(a.xScale));
  // With timeStart 101 and xScale 0.5, a pixel 10 units right of the plot's left edge gives j = 20
  // and sample 121. Clamping lets a drag that leaves the panel select up to its first or last
  // sample; callers that must refuse a position outside the panel have to test that themselves, as
  // clickedSample does.
  return int(std::clamp<double>(*a.timeStart + j, *a.timeStart, *a.timeEnd));
}

// Hit test in canvas units, borders included, so where panels touch or overlap the lowest index
// wins. The count is cut to the axes that exist. With skipGrouped, channels that
// updateAxesGroupAffiliation marked as grouped are passed over, which leaves the press to their
// group's panel. Returns -1 for no hit.
int QVornaEEGView::channelPanelAt(const QPointF& p, int count, bool skipGrouped) const {
  const int n = std::min<int>(count, int(channelAxes.size()));
  for (int i = 0; i < n; ++i) {
    const QVornaEEGViewAxes& a = channelAxes[i];
    if (skipGrouped && a.inGroup)
      continue;
    const QRectF& r = a.plotRect;
    // Spelled out instead of QRectF::contains, which finds nothing in a rectangle of zero width or
    // height.
    if (r.left() <= p.x() && p.x() <= r.left() + r.width() && r.top() <= p.y() &&
        p.y() <= r.top() + r.height())
      return i;
  }
  return -1;
}

// Finds the visible channel for a point in stack units, first by its label and then by its trace;
// -1 if neither fits. Labels go first because they lie in their own rectangles, while the trace
// slots below are only derived from the centre lines.
int QVornaEEGView::channelRowAt(const QPointF& p) const {
  // The label rectangles are kept in the text layer's units (y down, before the label scale).
  const double k = labelScale;
  const int end = std::min<int>(firstVisibleChannel + visibleChannelCount,
                                int(sensorLabelRects ? sensorLabelRects->size() : 0));
  for (int c = std::max(0, firstVisibleChannel); c < end; ++c) {
    const QRectF& r = (*sensorLabelRects)[c];
    // Scaling and flipping the label rectangle: with k = 2, a label at y = -30 and 10 high covers
    // p.y() from 40 to 60. The flip exchanges the edges, so the rectangle's lower edge y + height
    // becomes the smaller bound.
    if (k * r.x() <= p.x() && p.x() <= k * (r.x() + r.width()) &&
        -k * (r.y() + r.height()) <= p.y() && p.y() <= -k * r.y())
      return c;
  }
  // A press on a trace means that trace's channel: the stacked panels overlap, so each channel
  // owns the slot of the stack around its centre line, one row pitch high.
  const int rows =
      std::min<int>(firstVisibleChannel + visibleChannelCount, int(channelAxes.size()));
  // Centres are fractions of the canvas height: 0.25 and 0.20 on a canvas 1000 units high are a
  // pitch of 50, so a channel owns 25 units to either side of its line. With a single centre, or
  // two equal ones, there is no pitch and the panel's own height is used.
  const double pitch = panelCentres.size() >= 2
                           ? std::abs(panelCentres[1].y() - panelCentres[0].y()) * canvasHeight
                           : 0.0;
  for (int c = std::max(0, firstVisibleChannel); c < rows; ++c) {
    const QRectF& r = channelAxes[c].plotRect;
    const double half = (pitch > 0.0 ? pitch : r.height()) / 2.0;
    if (r.isEmpty() || p.x() < r.left() || p.x() > r.right())
      continue;
    // A point exactly midway between two lines satisfies both slots; the channel with the lower
    // index gets it.
    if (std::abs(p.y() - r.center().y()) <= half)
      return c;
  }
  return -1;
}

// Decides which channel a press belongs to in the present display. The zoom states come before the
// arrangement because a zoomed channel fills the view wherever the press lands, while a group zoom
// or the enlarged global power has no single channel to name.
int QVornaEEGView::channelPressedAt(const QPointF& pos) const {
  if (globalPowerEnlarged || zoomToGroupAxes.value(zoomLevel, false))
    return -1;
  if (zoomToChannelAxes.value(zoomLevel, false))
    return zoomedAxesIndex;
  if (isChecked("AxesArrVertical"))
    return visibleChannelCount < 1 ? -1 : channelRowAt(stackUnitsAt(pos));
  return channelPanelAt(squareUnitsAt(pos), currentChannelCount(), false);
}

// An index outside the axes becomes -1, no current panel. Pass toNavigator as false to leave the
// navigator's box as it is.
void QVornaEEGView::setCurrentPanel(int c, bool toNavigator) {
  if (c < 0 || c >= channelAxes.size())
    c = -1;
  const bool changed = c != currentPanel;
  // Stored before the box is touched: QComboBox::setCurrentIndex signals at once, and a slot that
  // comes back here with the same channel then finds nothing changed and does not repaint a second
  // time.
  currentPanel = c;
  // The navigator's box lists the channels in the panels' order; its own reaction shows the
  // channel in the overview.
  QComboBox* box = navigator ? navigator->navigatorChannelButton : nullptr;
  if (toNavigator && box && c >= 0 && c < box->count() && box->currentIndex() != c)
    box->setCurrentIndex(c);
  if (changed)
    refreshPixmap(nullptr, false);
}

// Switches presses over to pickDistanceSensor, which leaves the mode by itself once two sensors
// are picked.
void QVornaEEGView::startDistanceMeasure() {
  sensorPickMode = true;
  pickedSensors.clear();
  refreshPixmap(nullptr, false);
}

void QVornaEEGView::mousePressEvent(QMouseEvent* event) {
  if (!hasData)
    return;
  // The spin boxes do not lose the keyboard focus merely because the view is pressed; left with
  // it, they would go on taking the keys.
  if (isChecked("AxesArrVertical") && vertNavigator) {
    vertNavigator->NVisibleChannelsSpin->clearFocus();
    vertNavigator->NVisiblePointsSpin->clearFocus();
  }
  const QPointF pos = event->position();
  // The measurement takes the press of any button, so neither a selection nor the context menu can
  // start until it has ended.
  if (sensorPickMode) {
    pickDistanceSensor(pos);
    return;
  }
  if (event->button() == Qt::LeftButton) {
    // Kept for mouseReleaseEvent, which tells a click from a drag by the distance to this point.
    leftPressAt = pos;
    pressLeft(pos, event->globalPosition().toPoint());
  } else if (event->button() == Qt::RightButton && !globalPowerEnlarged)
    pressRight(pos, event->globalPosition().toPoint());
}

// Collects one sensor per press and finishes at the second. A press beside the panels adds nothing
// and the mode goes on; pressing the same sensor twice is accepted and measures 0 degrees.
void QVornaEEGView::pickDistanceSensor(const QPointF& pos) {
  const int c = channelPanelAt(squareUnitsAt(pos), currentChannelCount(), false);
  if (c >= 0) {
    pickedSensors.append(c);
    channelAxes[c].highlighted = true;
  }
  if (pickedSensors.size() < 2) {
    refreshPixmap(nullptr, false);
    return;
  }
  const int p0 = pickedSensors[0];
  const int p1 = pickedSensors[1];
  // Cartesian sensor positions, one row per sensor (x, y, z, metres).
  const arma::Mat<double>* cart = document ? &document->sensorConfig.SensorPosCart : nullptr;
  // Testing the larger index covers both rows, as channelPanelAt's hits are not negative. The cast
  // to arma::uword avoids comparing signed with unsigned.
  if (cart && cart->n_cols >= 3 && arma::uword(std::max(p0, p1)) < cart->n_rows) {
    const float dx = float((*cart)(p1, 0)) - float((*cart)(p0, 0));
    const float dy = float((*cart)(p1, 1)) - float((*cart)(p0, 1));
    const float dz = float((*cart)(p1, 2)) - float((*cart)(p0, 2));
    lastSphericalDistance = sphericalDistanceDegrees(std::sqrt(dx * dx + dy * dy + dz * dz));
    if (channelGrouper) {
      if (channelGrouper->ui.sphericalDistanceSpin)
        channelGrouper->ui.sphericalDistanceSpin->setValue(lastSphericalDistance);
      channelGrouper->groupGenerationMode = 2;
    }
  } else {
    // Without positions there is no distance; the measurement still ends.
    qCWarning(logCategory()) << "sensor distance: no Cartesian position for channels" << p0 + 1
                             << "and" << p1 + 1;
  }
  // Mode, highlights and picks are reset on both paths above, so a measurement without positions
  // does not keep swallowing presses.
  sensorPickMode = false;
  channelAxes[p0].highlighted = false;
  channelAxes[p1].highlighted = false;
  pickedSensors.clear();
  refreshPixmap(nullptr, false);
}

// Dispatches a left press. Shift comes before the selection modes and ends the press; after it the
// arrow, rubber band and horizontal modes are tried in turn. State set here (draggingPanel or
// selectionVisible) decides what mouseMoveEvent and mouseReleaseEvent do next.
void QVornaEEGView::pressLeft(const QPointF& pos, const QPoint& globalPos) {
  const int level = zoomLevel;
  const bool toChannel = zoomToChannelAxes.value(level, false);
  const bool toGroup = zoomToGroupAxes.value(level, false);
  // A press on a panel makes its sensor the current one in every selection mode; what the mode
  // does with the press follows.
  if (const int current = channelPressedAt(pos); current >= 0)
    setCurrentPanel(current);
  if (shiftHeld && !globalPowerEnlarged) {
    if (toGroup)
      return;
    // In a channel zoom the index already names the channel on show; otherwise the panel hit
    // replaces it, and a press beside the panels leaves it unchanged.
    int c = zoomedAxesIndex;
    if (!toChannel) {
      c = channelPanelAt(squareUnitsAt(pos), currentChannelCount(), false);
      if (c < 0)
        return;
      zoomedAxesIndex = c;
    }
    if (channelGrouper)
      channelGrouper->sensorClicked(c, 0);
    return;
  }
  // Moving a panel takes two presses: the first highlights it, and a press on the highlighted
  // panel starts the drag. Panels other than the one hit lose their highlight, so a press on empty
  // canvas clears the selection.
  if (isChecked("SelectionTypeArrow")) {
    if (!panelDragEnabled || globalPowerEnlarged || toChannel || toGroup)
      return;
    selectedPanelIndex = -1;
    const QPointF p = squareUnitsAt(pos);
    const int n = std::min<int>(currentChannelCount(), int(channelAxes.size()));
    const int hit = channelPanelAt(p, n, false);
    for (int i = 0; i < n; ++i) {
      if (i != hit) {
        channelAxes[i].highlighted = false;
        continue;
      }
      if (channelAxes[i].highlighted) {
        draggingPanel = true;
        draggedPanelIndex = i;
        // The centre and the pointer at the start are both kept, because draggedCentreAt works
        // from the total displacement. Rounding in single moves therefore does not add up.
        draggedPanelOrigin = panelCentres.value(i);
        pressGlobalPos = globalPos;
      } else {
        channelAxes[i].highlighted = true;
        selectedPanelIndex = i;
        draggingPanel = false;
      }
    }
    refreshPixmap(nullptr, false);
    return;
  }
  // The press itself starts nothing in this mode; mouseReleaseEvent handles it as a click.
  if (isChecked("SelectionTypeRubberband"))
    return;
  if (isChecked("SelectionTypeHorizontal") && !isChecked("AxesArrVertical")) {
    // In the tiled and projected arrangements a selection runs along the time axis of the
    // panel pressed on, over that panel's height.
    if (globalPowerEnlarged || toGroup)
      return;
    const int c = toChannel ? zoomedAxesIndex
                            : channelPanelAt(squareUnitsAt(pos), currentChannelCount(), false);
    if (c < 0 || c >= channelAxes.size())
      return;
    // The previous selection stays in keptSelection after its release, so a new one has to drop it
    // first.
    if (!keptSelection.isNull()) {
      keptSelection = QRect();
      update();
    }
    const QRectF& r = channelAxes[c].plotRect;
    // Units grow upwards, so the upper pixel edge comes from top() + height() and the lower one
    // from top(). Floor and ceil below round outwards, so the selection covers the whole panel
    // height.
    const double top = pixelAtSquareUnits(QPointF(r.left(), r.top() + r.height())).y();
    const double bottom = pixelAtSquareUnits(QPointF(r.left(), r.top())).y();
    const int px = int(std::round(pos.x()));
    // Remembered for the release, where sampleAtPixel needs the panel whose time axis the pixels
    // refer to.
    selectionPanel = c;
    selectionVisible = true;
    // Both corners share one column, so a click without any move yields the same sample for start
    // and end. mouseMoveEvent then shifts only the right edge.
    selection = QRect(QPoint(px, int(std::floor(top))), QPoint(px, int(std::ceil(bottom))));
    updateSelectionArea();
    return;
  }
  if (isChecked("SelectionTypeHorizontal") && isChecked("AxesArrVertical")) {
    if (!keptSelection.isNull()) {
      keptSelection = QRect();
      update();
    }
    // The value -1 makes sampleAtPixel use the stacked time axis when the button is released.
    selectionPanel = -1;
    selectionVisible = true;
    const int stackTop = stackHeight > 0 ? stackOffset : 0;
    const int plotH = (stackHeight > 0 ? stackHeight : height()) - marginTop - marginBottom;
    // The pixel row of a channel's centre line in the stacked plot area.
    const auto row = [&](int c) {
      const double cy = panelCentres.value(c).y();
      // Centres run upwards with 0 in the middle, so 0.5 is the top edge. With cy = 0.25, plotH =
      // 400, marginTop = 20 and stackTop = 0 the row is 20 + 100 = 120.
      return stackTop + marginTop + int((0.5 - cy) * plotH);
    };
    const int px = int(std::round(pos.x()));
    selection = QRect(QPoint(px, row(firstVisibleChannel)),
                      QPoint(px, row(firstVisibleChannel + visibleChannelCount - 1)));
    updateSelectionArea();
  }
}

namespace {

// An entry the menu cannot use now says why in its tip; in use, it keeps its own (its text).
void offerOrSayWhy(QAction* entry, bool on, const QString& why) {
  entry->setEnabled(on);
  entry->setToolTip(on ? QString() : why);
}

// A submenu: the menu itself is greyed (its entry in the outer menu follows), the entry says why.
void offerOrSayWhy(QMenu* menu, bool on, const QString& why) {
  menu->setEnabled(on);
  offerOrSayWhy(menu->menuAction(), on, why);
}

} // namespace

// Fits texts, enabled states and tips to channel c and tells whether the menu may open. With c
// negative it still opens, greyed and with the reason in the tips; without a trace for c it does
// not open.
bool QVornaEEGView::prepareContextMenu(int c) {
  if (c < 0) {
    // Nothing is under the pointer, so no entry has a sensor to act on; the last one's is not
    // taken for it.
    const QString noSensor =
        tr("No sensor under the pointer: right-click a sensor's trace or its name.");
    defineAsGoodAction->setText(tr("define ") + QStringLiteral("---") + tr(" as good"));
    defineAsBadAction->setText(tr("define ") + QStringLiteral("---") + tr(" as bad"));
    addToGroupMenu->setTitle(tr("add ") + QStringLiteral("---") + tr(" to sensor group"));
    for (QAction* entry :
         {defineAsGoodAction, defineAsBadAction, zoomSensorAction, removeFromGroupAction})
      offerOrSayWhy(entry, false, noSensor);
    offerOrSayWhy(addToGroupMenu, false, noSensor);
    return true;
  }
  const vornaData::vornaDataSet* ds =
      document && !document->dataSets.isEmpty() ? document->dataSets.first() : nullptr;
  const vornaData::vornaDataTrace* trace =
      ds && size_t(c) < ds->dataTraces.size() ? ds->dataTraces[size_t(c)] : nullptr;
  // A channel the data set has no trace for cannot be marked.
  if (!trace)
    return false;
  // The view's own label is preferred; the document's sensor name fills in only when that label is
  // empty.
  QString name = channelLabels->value(c);
  if (name.isEmpty() && document && size_t(c) < document->sensorConfig.SensorNames.size())
    name = document->sensorConfig.SensorNames[size_t(c)].toQString();
  name = name.trimmed();
  const bool bad = trace->Excluded != 0;
  defineAsGoodAction->setText(tr("define ") + name + tr(" as good"));
  defineAsBadAction->setText(tr("define ") + name + tr(" as bad"));
  // Exactly one of the two entries is usable, depending on the trace's Excluded mark.
  offerOrSayWhy(defineAsGoodAction, bad, tr("%1 is not defined as bad.").arg(name));
  offerOrSayWhy(defineAsBadAction, !bad, tr("%1 is defined as bad already.").arg(name));
  addToGroupMenu->setTitle(tr("add ") + name + tr(" to sensor group"));
  // The group tables hold sensor numbers (1-based); an older table may hold the label.
  int group = -1;
  // The outer loop tests group as well, because the break leaves only the inner one; the first
  // group that holds the sensor wins. For c = 4 a member "5" matches, or the label itself. Text
  // that is no number reads as 0 and cannot match, since c + 1 is at least 1.
  if (channelGrouper)
    for (int g = 0; g < channelGrouper->groupSensorTexts.size() && group < 0; ++g)
      for (const QString& member : channelGrouper->groupSensorTexts[g])
        if (member.trimmed().toInt() == c + 1 || member.trimmed() == name) {
          group = g;
          break;
        }
  if (group >= 0) {
    // A group without a name is shown by its 1-based number.
    const QString groupName =
        channelGrouper->groupNames.toQStringList().value(group, QString::number(group + 1));
    offerOrSayWhy(addToGroupMenu, false,
                  tr("%1 is in the sensor group %2 already.").arg(name, groupName));
  } else {
    offerOrSayWhy(addToGroupMenu, !addToGroupActions->isEmpty(),
                  tr("No sensor group yet: make one in View > Windows > Sensor groups (type "
                     "sensor numbers into a group's column, then press Set sensor groups)."));
  }
  offerOrSayWhy(removeFromGroupAction, group >= 0, tr("%1 is in no sensor group.").arg(name));
  zoomSensorAction->setText(zoomToChannelAxes.value(zoomLevel, false) ? tr("zoom out")
                                                                      : tr("zoom sensor ") + name);
  offerOrSayWhy(zoomSensorAction, true, QString());
  // Set last, once the entries describe this channel; the early returns above leave the previous
  // value in place.
  contextChannel = c;
  return true;
}

// Finds the channel for the context menu. In the stacked arrangement a press on no row still goes
// on with -1 and gets the greyed menu; in the others a press beside the panels opens none, and
// neither does one in a group zoom.
void QVornaEEGView::pressRight(const QPointF& pos, const QPoint& globalPos) {
  int c = -1;
  if (zoomToChannelAxes.value(zoomLevel, false)) {
    c = zoomedAxesIndex;
  } else if (zoomToGroupAxes.value(zoomLevel, false)) {
    return;
  } else if (isChecked("AxesArrVertical")) {
    c = visibleChannelCount < 1 ? -1 : channelRowAt(stackUnitsAt(pos));
  } else {
    const vornaData::vornaDataSet* ds =
        document && !document->dataSets.isEmpty() ? document->dataSets.first() : nullptr;
    c = channelPanelAt(squareUnitsAt(pos), ds ? int(ds->dataTraces.size()) : 0, false);
    if (c < 0)
      return;
  }
  if (!prepareContextMenu(c))
    return;
  ++contextMenuOpenings;
  // A popUpMenu that has been set takes over the showing. QMenu::popup returns at once, before an
  // entry is chosen, so the channel has to outlive this call in contextChannel.
  if (popUpMenu)
    popUpMenu(contextMenu, globalPos);
  else
    contextMenu->popup(globalPos, defineAsGoodAction);
}

// Pixels become fractions of the square's side, with y turned upwards: on a side of 500, a move of
// 50 right and 25 up adds 0.1 and 0.05 to the origin. Without a side the panel stays at its
// origin.
QPointF QVornaEEGView::draggedCentreAt(const QPoint& globalPos) const {
  const double side = panelSquare().width();
  const double d = side > 0 ? 1.0 / side : 0.0;
  return {draggedPanelOrigin.x() + (globalPos.x() - pressGlobalPos.x()) * d,
          draggedPanelOrigin.y() - (globalPos.y() - pressGlobalPos.y()) * d};
}

void QVornaEEGView::mouseMoveEvent(QMouseEvent* event) {
  if (selectionVisible) {
    // Called both before and after the edge moves, so that the old and the new rectangle are each
    // covered.
    updateSelectionArea();
    selection.setRight(int(std::round(event->position().x())));
    updateSelectionArea();
  } else if (draggingPanel) {
    setCursor(Qt::SizeAllCursor);
    if (draggedPanelIndex >= 0 && draggedPanelIndex < panelCentres.size())
      panelCentres[draggedPanelIndex] = draggedCentreAt(event->globalPosition().toPoint());
    refreshPixmap(nullptr, false);
  }
}

// Makes the dropped position permanent: the centre is turned into polar form and written to the
// projected positions of the view and of the document, then the editor's table is refilled. The
// drag state and cursor are reset even if the index no longer fits.
void QVornaEEGView::finishDrag(const QPoint& globalPos) {
  const int i = draggedPanelIndex;
  if (i >= 0 && i < panelCentres.size()) {
    const QPointF c = draggedCentreAt(globalPos);
    panelCentres[i] = c;
    // A panel dropped on the centre has no direction: azimuth 0.
    double azimuth = c.x() == 0.0 && c.y() == 0.0 ? 0.0 : std::atan(c.y() / c.x());
    // atan covers only the right half plane, so half a turn is added for the left one: (-0.3, 0.3)
    // gives -45 + 180 = 135 degrees. On the vertical axis the division gives an infinity and atan
    // a quarter turn with the sign of y.
    if (c.x() < 0)
      azimuth += M_PI;
    const double polar = 2.0 * projectionExtent * std::hypot(c.x(), c.y());
    // The projected positions the arrangement places by: column 0 the radius, column 1 the angle.
    for (arma::Mat<double>* m :
         {&sensorPositions, document ? &document->sensorConfig.SensorPosSpher : nullptr}) {
      // The two matrices are checked separately, so one that is absent or too small does not stop
      // the other from being updated.
      if (m && arma::uword(i) < m->n_rows && m->n_cols >= 2) {
        (*m)(i, 0) = polar;
        (*m)(i, 1) = azimuth;
      }
    }
    if (sensorConfigEditor) {
      // Refreshes whichever coordinate form the editor has checked; without the Cartesian action
      // the spherical one is used.
      if (sensorConfigEditor->actionCartesianCoordinates &&
          sensorConfigEditor->actionCartesianCoordinates->isChecked())
        sensorConfigEditor->OnCartesianCoordinates();
      else
        sensorConfigEditor->OnSphericalCoordinates();
    }
  }
  draggingPanel = false;
  unsetCursor();
}

// The sample under a click, or 0 if the click is on no panel with a time axis. The tests against
// plotRect are needed because sampleAtPixel clamps: a click beside the panel would otherwise count
// as its first or last sample.
int QVornaEEGView::clickedSample(const QPointF& pos) const {
  if (globalPowerEnlarged || zoomToGroupAxes.value(zoomLevel, false))
    return 0;
  const bool toChannel = zoomToChannelAxes.value(zoomLevel, false);
  if (isChecked("AxesArrVertical") && !toChannel) {
    const int c = channelRowAt(stackUnitsAt(pos));
    if (c < 0 || pos.x() < 0.0)
      return 0;
    const QRectF& r = channelAxes[c].plotRect;
    const double x = stackUnitsAt(pos).x();
    return r.left() <= x && x <= r.right() ? sampleAtPixel(pos.x(), -1) : 0;
  }
  const int c = toChannel ? zoomedAxesIndex
                          : channelPanelAt(squareUnitsAt(pos), currentChannelCount(), false);
  if (c < 0 || c >= channelAxes.size())
    return 0;
  const QRectF& r = channelAxes[c].plotRect;
  const QPointF p = squareUnitsAt(pos);
  return r.contains(p) ? sampleAtPixel(pos.x(), c) : 0;
}

// Ends what pressLeft began. A release with neither a selection nor a drag can only be a rubber
// band click; a drag is finished by finishDrag; a selection is turned into a sample range for the
// scalp map.
void QVornaEEGView::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !hasData)
    return;
  if (!selectionVisible && !draggingPanel) {
    // A click that selects nothing (the rubber band's mode) puts the scalp map at the time
    // clicked, as a click of the time selection does: the map's time label follows the click.
    if (isChecked("SelectionTypeRubberband") &&
        (event->position() - leftPressAt).manhattanLength() < QApplication::startDragDistance())
      if (const int sample = clickedSample(event->position()); sample > 0 && glViewer)
        glViewer->showSamples(sample, sample);
    return;
  }
  if (draggingPanel && !selectionVisible)
    finishDrag(event->globalPosition().toPoint());
  // Saved before the flag is cleared, since the repaint should already see the selection as
  // finished while the code below still needs to know there was one.
  const bool selected = selectionVisible;
  keptSelection = selection;
  selectionVisible = false;
  refreshPixmap(nullptr, false);
  if (!selected)
    return;
  // The scalp map shows the selected samples: their mean, or the one sample of a click.
  const QRect span = keptSelection.normalized();
  selectedFirstSample = sampleAtPixel(span.left(), selectionPanel);
  selectedLastSample = sampleAtPixel(span.right(), selectionPanel);
  if (selectedFirstSample < 1 || selectedLastSample < 1) {
    qCInfo(logCategory()) << "time selection: the panel has no time axis; the map stays";
    return;
  }
  if (glViewer)
    glViewer->showSamples(selectedFirstSample, selectedLastSample);
}

// Leaves the enlarged or zoomed state if there is one, and otherwise zooms in on the panel hit.
// With group axes on, grouped channels are skipped so that the click reaches their group.
void QVornaEEGView::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!hasData)
    return;
  if (globalPowerEnlarged) {
    globalPowerEnlarged = false;
    refreshPixmap(nullptr, false);
    return;
  }
  if (zoomToChannelAxes.value(zoomLevel, false) || zoomToGroupAxes.value(zoomLevel, false)) {
    ZoomOut();
    return;
  }
  const bool groups = isChecked("GroupAxes");
  const QPointF p = squareUnitsAt(event->position());
  const int c = channelPanelAt(p, currentChannelCount(), groups);
  if (c >= 0) {
    // Qt delivers an ordinary press before the double click, and in the arrow mode that press may
    // have highlighted the panel.
    channelAxes[c].highlighted = false;
    zoomedAxesIndex = c;
    zoomToChannel(c);
  }
  if (!groups)
    return;
  for (int g = 0; g < groupAxes.size(); ++g) {
    const QRectF& r = groupAxes[g].plotRect;
    if (r.left() <= p.x() && p.x() <= r.left() + r.width() && r.top() <= p.y() &&
        p.y() <= r.top() + r.height()) {
      groupAxes[g].highlighted = false;
      // The same index holds a group here and a channel above; which of the two it means follows
      // from the zoom level's zoomToGroupAxes or zoomToChannelAxes flag.
      zoomedAxesIndex = g;
      zoomToGroup(g);
      return;
    }
  }
}

// With Alt or Ctrl the wheel changes the panels' width or height; with both, each of them.
// Otherwise, and also when a size is already at its limit, the event goes on to scroll the stacked
// channels.
void QVornaEEGView::wheelEvent(QWheelEvent* event) {
  // Whole notches only; the rest of a fine-grained delta waits for the next event.
  wheelRemainder += event->angleDelta();
  const QPoint d = wheelRemainder;
  // The larger of the two directions counts, which also serves platforms that report a wheel
  // turned with Alt as horizontal.
  const int major = std::abs(d.y()) > std::abs(d.x()) ? d.y() : d.x();
  // Three events of 40 make one step. A delta of 300 makes two and leaves 60; division truncates
  // towards zero, so -130 makes one step back and leaves -10.
  const int steps = major / kWheelStep;
  if (steps != 0) {
    if (std::abs(d.y()) > std::abs(d.x()))
      wheelRemainder.setY(d.y() - steps * kWheelStep);
    else
      wheelRemainder.setX(d.x() - steps * kWheelStep);
  }
  const Qt::KeyboardModifiers mods = event->modifiers();
  // The panel size in canvas units, ten units per step, within the automatic size's limits.
  const auto stepSize = [&](int& size, int lo, int hi) {
    const int v = std::clamp(size + 10 * steps, lo, hi);
    if (v == size)
      return false;
    size = v;
    return true;
  };
  // The study configuration's spin boxes, whose slots set the size and repaint.
  const auto stepSpin = [&](QSpinBox* spin) {
    const int v = std::max(std::min(spin->value() + steps * spin->singleStep(), spin->maximum()),
                           spin->minimum());
    if (v == spin->value())
      return false;
    spin->setValue(v);
    return true;
  };
  QVornaDialogs::QVornaConfigureStudyDialog* study =
      mainWindow ? mainWindow->configureStudyDialog.data() : nullptr;
  if (steps != 0 && (mods & (Qt::AltModifier | Qt::ControlModifier))) {
    bool changed = false;
    if (study && study->axesWidthSpin && study->axesHeightSpin) {
      if (mods & Qt::AltModifier)
        changed = stepSpin(study->axesWidthSpin);
      if (mods & Qt::ControlModifier)
        changed = stepSpin(study->axesHeightSpin) || changed;
      if (changed) {
        event->accept();
        return;
      }
    } else {
      const PanelSizeLimits limits;
      if (mods & Qt::AltModifier)
        changed = stepSize(panelWidth, limits.widthMin, limits.widthMax);
      if (mods & Qt::ControlModifier)
        changed = stepSize(panelHeight, limits.heightMin, limits.heightMax) || changed;
      if (changed) {
        refreshPixmap(nullptr, false);
        event->accept();
        return;
      }
    }
  }
  if (globalPowerEnlarged || zoomToChannelAxes.value(zoomLevel, false) ||
      zoomToGroupAxes.value(zoomLevel, false) || !isChecked("AxesArrVertical"))
    return;
  if (event->angleDelta().y() != 0 && vertNavigator) {
    // sendEvent delivers synchronously and does not take ownership, so a copy on the stack will
    // do, and the scroll bar has handled it before the repaint below. It gets the raw delta, not
    // the whole steps counted above.
    QWheelEvent copy(event->position(), event->globalPosition(), event->pixelDelta(),
                     event->angleDelta(), event->buttons(), event->modifiers(), event->phase(),
                     event->inverted());
    QCoreApplication::sendEvent(vertNavigator->FirstVisibleChannelScroll, &copy);
    event->accept();
    refreshPixmap(nullptr, false);
  }
}

void QVornaEEGView::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
  case Qt::Key_Plus:
    ZoomIn();
    break;
  case Qt::Key_Minus:
    ZoomOut();
    break;
  case Qt::Key_Left:
  case Qt::Key_Up:
  case Qt::Key_Right:
  case Qt::Key_Down:
    refreshPixmap(nullptr, false);
    break;
  case Qt::Key_Shift:
    // Read by pressLeft to send clicks to the channel grouper.
    shiftHeld = true;
    break;
  default:
    // Keys without a use here go to the base class, which ignores them so that the parent widget
    // can have them.
    QWidget::keyPressEvent(event);
    return;
  }
}

// Rebuilds inGroup and groupIndex from the grouper's table. Old marks are cleared first, so a
// sensor taken out of its group becomes free again; without a grouper they stay cleared.
void QVornaEEGView::updateAxesGroupAffiliation() {
  if (!document || document->dataSets.isEmpty() || !document->dataSets.first())
    return;
  const int traces = int(document->dataSets.first()->dataTraces.size());
  for (int i = 0; i < std::min<int>(traces, int(channelAxes.size())); ++i) {
    channelAxes[i].inGroup = false;
    channelAxes[i].groupIndex = -1;
  }
  if (channelGrouper) {
    const QList<QStringList>& groups = channelGrouper->groupSensorTexts;
    for (int b = 0; b < groups.size(); ++b)
      for (const QString& member : groups[b]) {
        const int m = member.trimmed().toInt(); // not a number: 0, ignored
        // Members are 1-based: "12" in the third group marks channelAxes[11] with groupIndex 2. A
        // sensor listed in several groups ends up with the last one.
        if (m >= 1 && m <= channelAxes.size()) {
          channelAxes[m - 1].inGroup = true;
          channelAxes[m - 1].groupIndex = b;
        }
      }
  }
  refreshPixmap(nullptr, false);
}

// Rebuilds the submenu with one action per group name. prepareContextMenu reads the list of
// actions to decide whether the submenu can be offered.
void QVornaEEGView::updateAddToGroupMenu() {
  addToGroupMenu->clear();
  // The actions belong to the view, so QMenu::clear only takes them out of the menu; they have to
  // be deleted here or they would pile up with each rebuild.
  qDeleteAll(*addToGroupActions);
  addToGroupActions->clear();
  if (!channelGrouper)
    return;
  for (const QString& name : channelGrouper->groupNames.toQStringList()) {
    auto* action = new QAction(name, this);
    addToGroupActions->append(action);
    addToGroupMenu->addAction(action);
    connect(action, &QAction::triggered, channelGrouper.data(),
            &QVornaDockWidgets::QVornaChannelGrouper::OnContextAddToGroup);
  }
}

} // namespace QVornaMainWindow
