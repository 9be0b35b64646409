// The shared dock side of the interval and frequency-range managers: construction, marker
// controls, layout, painting, resizing, the drag-label callbacks and the mode switches.
#include "docks/qvornaintervalmanagerbase.h"
#include "viewer3d/qvornaglviewer.h"

#include "docks/qvornaintervalrectitem.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/dialogfont.h"
#include "views/qvornaeegview.h"
#include "widgets/qvornaboundspinbox.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/waveletheader.h"

#include <QtCore/QSignalMapper>
#include <QtCore/QTimer>
#include <QtGui/QPaintEvent>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGraphicsScene>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QTableWidget>

#include <algorithm>
#include <cmath>

namespace QVornaDockWidgets {

// Allocates just the two lists. The form's widgets do not exist yet and virtual calls would not
// reach the derived class, so the rest waits for initialise(), which the derived constructor calls
// after setupUi().
QVornaSpanManager::QVornaSpanManager(const Kind& k, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), visibleSpans(new std::vector<vornaData::vornaInterval>),
      colorVec(new QList<QBrush>), kind(k) {}

QVornaSpanManager::~QVornaSpanManager() {
  // The items belong to the scene; the lists only point at them.
  rectItems.clear();
  labelItems.clear();
  // The scene was made without a parent, so it is deleted by hand, and its items go with it. The
  // graphics view is a child widget and still alive here; a scene detaches itself from its views
  // as it is destroyed.
  delete scene;
  delete colorVec;
  delete visibleSpans;
}

// Call once, from the derived constructor after setupUi(). Sizes and counts are set before
// createMarkerControls() because it reads them. On return updatesBlocked is true and the controls
// are hidden; the first paint places and shows them.
void QVornaSpanManager::initialise(const Form& widgets) {
  form = widgets;
  if (form.graphView) {
    form.graphView->installEventFilter(this);
    // The markers, captions and the cursor's triangle are placed by hand beside the strip: its
    // pane and the time axis moving (the pane below taking room for a note) place them again.
    // The pane keeps its height while the one below (the table, which scrolls) gives way.
    QWidget* pane = form.graphView->parentWidget();
    // Without a pane between the strip and the dock there is nothing to watch here: the dock's own
    // size changes arrive in resizeEvent().
    if (pane && pane != this) {
      pane->installEventFilter(this);
      if (auto* splitter = qobject_cast<QSplitter*>(pane->parentWidget()))
        for (int i = 0; i < splitter->count(); ++i)
          splitter->setStretchFactor(i, splitter->widget(i) == pane ? 0 : 1);
    }
  }
  if (form.axisAnchor)
    form.axisAnchor->installEventFilter(this);
  spinBoxSize = captionSize = QSize(55, 24);
  markerLabelSize = QSize(15, 8);
  lineSize = QSize(1, 32);
  markerRowHeight = 32;
  // Runs before the markers are made, so it is given the form's widgets and not the marker spin
  // boxes, which choose their own font.
  applyDialogFont(this, children());
  // Start values: 125 points with one span for each, and a 3-D range over all of them. pointCount
  // must stand before the controls are made, since it becomes the maximum of the count spin box.
  spanCount = userCount = 125;
  first3d = 1;
  last3d = 125;
  pointCount = 125;
  createMarkerControls();
  installCellDelegate();
  // Two separate gates: layoutPending holds back layoutControls() until the first paint, and
  // updatesBlocked keeps updateScene() from recalculating and the released min and max markers
  // from being applied.
  layoutPending = true;
  updatesBlocked = true;
  if (form.countSpin) {
    form.countSpin->setMinimum(1);
    form.countSpin->setMaximum(pointCount);
    form.countSpin->setSingleStep(1);
    form.countSpin->setValue(spanCount);
  }
  spinChange = minDragging = maxDragging = currentDragging = false;
  scene = new QGraphicsScene;
  // Up to 10000 rectangles are replaced as a whole at every change: an index costs more than
  // it saves on a strip this small.
  scene->setItemIndexMethod(QGraphicsScene::NoIndex);
  if (form.graphView) {
    form.graphView->setScene(scene);
    form.graphView->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  }
  itemFont = std::make_unique<QFont>(QStringLiteral("Helvetica"), 7, 900, false);
  // Scene size and scale are provisional; updateScene() replaces them with the strip's measured
  // size.
  sceneHeight = 500.0;
  sceneWidth = 1500.0;
  signalMapper = new QSignalMapper(this);
  meanStatus = 0;
  spanLength = 10;
  pointScale = 4.0;
}

// Builds the min, max and current markers and sets up the count spin box. The small builders below
// give the controls of a kind the same size, font and behaviour; positions are all 0,0 because
// layoutControls() sets them later.
void QVornaSpanManager::createMarkerControls() {
  const auto spinBox = [this](const QString& tip) {
    // The navigator sets the range to the data's; a number typed past it is moved into it with a
    // word, never cut to its first digits.
    auto* spin = new QVornaWidgets::QVornaBoundSpinBox(this);
    spin->setGeometry(0, 0, spinBoxSize.width(), spinBoxSize.height());
    // Times before the trigger are shown as negative numbers, so the time spin boxes must reach
    // below zero: point 1 with the trigger at 101 shows -100. Frequency points start at 1.
    spin->setMinimum(kind.frequency ? 1 : -1000000);
    spin->setMaximum(1000000);
    spin->setFocusPolicy(Qt::ClickFocus);
    spin->setFont(QFont(QStringLiteral("Helvetica"), 9, 400));
    spin->setToolTip(tip);
    spin->setAlignment(Qt::AlignHCenter);
    return spin;
  };
  const auto caption = [this](const QString& picture) {
    auto* label = new QLabel(this);
    label->setGeometry(0, 0, captionSize.width(), captionSize.height());
    QVornaWidgets::setMarkerPicture(label, picture, captionSize);
    label->setScaledContents(true);
    return label;
  };
  const auto line = [this](const QSize& size) {
    auto* frame = new QFrame(this);
    frame->setGeometry(0, 0, size.width(), size.height());
    frame->setFrameStyle(kind.lineStyle);
    return frame;
  };
  // The key given to the label is what the drag callbacks receive, so it must equal the one in
  // kind or the drag is ignored.
  const auto marker = [this](const QString& key, const QString& picture, const QSize& size) {
    auto* label = new QVornaWidgets::QVornaGraphLabel(this, key, true, false);
    label->setGeometry(0, 0, size.width(), size.height());
    QVornaWidgets::setMarkerPicture(label, picture, size);
    label->setCursor(Qt::SizeHorCursor);
    return label;
  };
  minLabel = marker(kind.minKey, kind.minIndicator, kind.minMarkerSize);
  minSpin = spinBox(tr("min. view"));
  minCaption = caption(kind.minCaptionPicture);
  // Half the line height: in layoutControls() the min line takes the upper half of the marker row
  // and the max line the lower half, so the two meet without covering each other.
  minLine = line(QSize(lineSize.width(), lineSize.height() / 2));
  minLabel->attachWidget(minLine);
  maxLabel = marker(kind.maxKey, kind.maxIndicator, kind.maxMarkerSize);
  maxSpin = spinBox(tr("max. view"));
  maxCaption = caption(kind.maxCaptionPicture);
  maxLine = line(QSize(lineSize.width(), lineSize.height() / 2));
  maxLabel->attachWidget(maxLine);
  if (form.countSpin) {
    form.countSpin->setMinimum(1);
    form.countSpin->setMaximum(pointCount);
    form.countSpin->setFocusPolicy(Qt::ClickFocus);
    form.countSpin->setValue(pointCount);
    form.countSpin->setFont(QFont(QStringLiteral("Helvetica"), 9));
    form.countSpin->setToolTip(kind.countToolTip);
    form.countSpin->setAlignment(Qt::AlignHCenter);
  }
  spanCount = userCount = pointCount;
  if (form.countNote)
    form.countNote->hide();
  if (form.tableNote)
    form.tableNote->hide();
  // The derived class makes the label, as its type differs between the two docks. It may leave
  // meanLabel null; the uses in this function test for that.
  createMeanLabel();
  if (meanLabel) {
    // Whole-number halves: 55 by 24 gives a label of 27 by 12 pixels.
    const QSize half(captionSize.width() / 2, captionSize.height() / 2);
    meanLabel->resize(half);
    QVornaWidgets::setMarkerPicture(meanLabel, kind.meanPicture, half);
    meanLabel->setScaledContents(true);
  }
  currentLabel = marker(kind.currentKey, kind.currentIndicator, markerLabelSize);
  currentLine = line(QSize(lineSize.width(), lineSize.height()));
  currentLabel->attachWidget(currentLine);
  // Named like their keys, so that the main window and the navigator find them.
  const auto name = [](QWidget* w, const QString& key, const char* suffix) {
    if (w)
      w->setObjectName(key + QLatin1String(suffix));
  };
  // Key and suffix are joined without a separator, so MinTime3d and Spin give MinTime3dSpin.
  // Changing a key in kind therefore changes the names that others search for.
  name(minLabel, kind.minKey, "Label");
  name(minSpin, kind.minKey, "Spin");
  name(minCaption, kind.minKey, "Caption");
  name(minLine, kind.minKey, "Line");
  name(maxLabel, kind.maxKey, "Label");
  name(maxSpin, kind.maxKey, "Spin");
  name(maxCaption, kind.maxKey, "Caption");
  name(maxLine, kind.maxKey, "Line");
  name(currentLabel, kind.currentKey, "Label");
  name(currentLine, kind.currentKey, "Line");
  // The mean label has no key in kind, so its name is chosen here.
  if (meanLabel)
    meanLabel->setObjectName(kind.frequency ? QStringLiteral("MeanRangeLabel")
                                            : QStringLiteral("MeanIntervalLabel"));
  // The last one raised lies on top, so the current marker's label ends above its line and above
  // the spin boxes.
  for (QWidget* w : std::initializer_list<QWidget*>{maxCaption, minCaption, form.countSpin, maxLine,
                                                    minLine, minLabel, maxLabel, minSpin, maxSpin,
                                                    currentLine, currentLabel})
    if (w)
      w->raise();
  // Children still at 0,0 would appear in the dock's corner when it is first shown. They stay
  // hidden until paintEvent() has placed them.
  for (QWidget* w : std::initializer_list<QWidget*>{form.countSpin, minLabel, minSpin, minCaption,
                                                    minLine, maxLabel, maxSpin, maxCaption, maxLine,
                                                    meanLabel, currentLabel, currentLine})
    if (w)
      w->hide();
}

// --- Collaborators ----------------------------------------------------------------------------
bool QVornaSpanManager::hasDataSets() const { return links.doc && !links.doc->dataSets.isEmpty(); }

// The first data set speaks for the whole document. With no document, no sets or an empty first
// slot the answer is false.
bool QVornaSpanManager::waveletData() const {
  if (!hasDataSets() || !links.doc->dataSets.front())
    return false;
  const int format = int(links.doc->dataSets.front()->fileFormat);
  return format == 15 || format == 16;
}

// Zero means that no count is known: no data set, or neither a trace nor a wavelet header to take
// it from.
int QVornaSpanManager::firstDataSetPointCount() const {
  if (!hasDataSets() || !links.doc->dataSets.front())
    return 0;
  const vornaData::vornaDataSet& ds = *links.doc->dataSets.front();
  // For the wavelet formats the header alone decides: without one the result is 0, even if the set
  // has traces.
  if (waveletData())
    return ds.waveletHeader ? int(ds.waveletHeader->NPoints) : 0;
  // Trace kinds and every other kind: the points of the first trace.
  if (!ds.dataTraces.empty() && ds.dataTraces.front())
    return int(ds.dataTraces.front()->sampleCount());
  // Reached when the first trace is missing; a wavelet header, if there is one, still gives the
  // count.
  return ds.waveletHeader ? int(ds.waveletHeader->NPoints) : 0;
}

int QVornaSpanManager::firstDataSetTraceCount() const {
  if (!hasDataSets() || !links.doc->dataSets.front())
    return 0;
  return int(links.doc->dataSets.front()->dataTraces.size());
}

void QVornaSpanManager::refreshEegView() {
  if (links.eegView)
    links.eegView->refreshPixmap(nullptr, false);
}

void QVornaSpanManager::repaintNavigator() {
  if (links.navigator)
    links.navigator->update();
}

// --- Display values -----------------------------------------------------------------------------
bool QVornaSpanManager::displayValue(int point, int* value) const {
  // A frequency point is its own display value, so neither navigator nor trigger is consulted.
  if (kind.frequency) {
    *value = point;
    return true;
  }
  const QVornaNavigator* nav = links.navigator;
  // Without a navigator the unit is 0 and the trigger 1, so point 1 shows as 0. It also means that
  // unit 1 implies a navigator, which is why the test below may use nav unchecked.
  const int unit = nav ? nav->timeUnit : 0;
  const int trigger = nav ? nav->TriggerPoint : 1;
  if (unit == 0) {
    *value = point - trigger;
    return true;
  }
  // The nearest millisecond, and back to the nearest point: a shown value typed back is the
  // point it was shown for.
  if (unit == 1 && nav->sampleRate > 0.0F) {
    *value = static_cast<int>(std::lround(double(point - trigger) * 1000.0 / nav->sampleRate));
    return true;
  }
  // Another unit, or no usable sample rate: value is left untouched and the caller must not use
  // it. setSpinValue() then keeps the number already shown.
  return false;
}

// The inverse of displayValue(). At 250 samples per second with the trigger at 101, point 126
// shows as 25 * 1000 / 250 = 100 ms, and 100 gives 101 + 25 = 126 again. The point is not held
// within the data; that is left to the caller.
bool QVornaSpanManager::pointOfValue(int value, int* point) const {
  if (kind.frequency) {
    *point = value;
    return true;
  }
  const QVornaNavigator* nav = links.navigator;
  const int unit = nav ? nav->timeUnit : 0;
  const int trigger = nav ? nav->TriggerPoint : 1;
  if (unit == 0) {
    *point = value + trigger;
    return true;
  }
  if (unit == 1 && nav->sampleRate > 0.0F) {
    *point = trigger + static_cast<int>(std::lround(double(value) * nav->sampleRate / 1000.0));
    return true;
  }
  return false;
}

QString QVornaSpanManager::spanText(int begin, int end) const {
  const QVornaNavigator* nav = links.navigator;
  if (!kind.frequency && nav && nav->timeUnit == 1 && nav->sampleRate > 0.0F) {
    // Milliseconds per point: 250 samples per second give 4, so points 101 to 126 with the trigger
    // at 101 read 0-100ms.
    const float f = 1000.0F / nav->sampleRate;
    return QString::number(double(float(begin - nav->TriggerPoint) * f), 'f', 0) +
           QLatin1Char('-') + QString::number(double(float(end - nav->TriggerPoint) * f), 'f', 0) +
           QLatin1String("ms");
  }
  // Here the point numbers are written as they are, not counted from the trigger as the spin boxes
  // do.
  return QStringLiteral("Pts %1-%2").arg(begin).arg(end);
}

void QVornaSpanManager::setSpinValue(QSpinBox* spin, int point) {
  int value = 0;
  if (!spin || !displayValue(point, &value))
    return;
  // A number set by the program must not come back through the value-changed slots as if it had
  // been typed. The earlier blocking state is restored, not simply cleared, so a caller that had
  // already blocked the signals keeps them blocked.
  const bool blocked = spin->blockSignals(true);
  spin->setValue(value);
  spin->blockSignals(blocked);
}

// --- Layout -------------------------------------------------------------------------------------
namespace {
// The widget's rectangle in the dock's coordinates (its pane may sit anywhere in the dock).
QRect rectInDock(const QWidget* widget, const QWidget* dock) {
  if (!widget)
    return QRect();
  return QRect(widget->mapTo(dock, QPoint(0, 0)), widget->size());
}
} // namespace

// Places the hand-positioned controls from the current model values, in the dock's coordinates. It
// can be called at any time: before the first paint it returns at once.
void QVornaSpanManager::layoutControls() {
  if (layoutPending || !form.graphView)
    return;
  const QRect view = rectInDock(form.graphView, this);
  const int x1 = view.left();
  const int x2 = view.right();
  const int y2 = view.bottom();
  // Pixels per point, kept as a fraction because many points can share a pixel. With the strip
  // from x = 100 to 600 and 125 points, U is 4. The lower limit of 1 avoids a division by zero.
  const float U = float(x2 - x1) / float(std::max(pointCount, 1));
  const int XS = x1 + 8;
  // Rows hang from the form's edge widgets where these are given, otherwise from the strip's own
  // top and bottom.
  const int TY = form.topAnchor ? rectInDock(form.topAnchor, this).top() : view.top();
  const int AY = form.axisAnchor ? rectInDock(form.axisAnchor, this).top() : view.bottom();
  spinBoxSize = captionSize = QSize(55, 24);
  markerLabelSize = QSize(15, 8);
  // The row is 8 + 24 = 32 pixels high, so h is 16.
  const int H = markerRowHeight = markerLabelSize.height() + spinBoxSize.height();
  const int h = H / 2;
  const int lw = markerLabelSize.width();
  const int lh = markerLabelSize.height();
  const int sw = spinBoxSize.width();
  const int sh = spinBoxSize.height();
  const int cw = captionSize.width();

  minSpin->move(x1 - 57, TY - 2 - h);
  minCaption->move(XS - (sw + cw + 22), TY + 10 - lh - h);
  // The label is centred on its line: with XS = 108, U = 4 and first3d = 10 the line stands at 148
  // and the 15-pixel label starts at 141.
  minLabel->move(int(float(XS - lw / 2) + float(first3d) * U), TY + 10 - h);
  // While spinChange is set the number in the box is left alone, so the layout does not overwrite
  // it.
  if (!spinChange)
    setSpinValue(minSpin, first3d);
  minLine->setGeometry(int(float(first3d) * U + float(XS)), TY + 10 - h, 1, h);
  maxSpin->move(XS - sw - 10, TY + 10 - sh / 2 + h);
  maxCaption->move(XS - (cw + sw + 22), TY + 10 - sh / 2 + h);
  // The max label sits at the foot of its line, the min label at the head of its own, so both can
  // be grabbed even when the two bounds are the same point.
  maxLabel->move(int(float(XS - lw / 2) + float(last3d) * U), TY + 10 + h - lh);
  if (!spinChange)
    setSpinValue(maxSpin, last3d);
  maxLine->setGeometry(int(float(last3d) * U + float(XS)), TY + 10, 1, h);
  if (meanLabel)
    meanLabel->move(XS - (sw / 2 + 10), int(double(y2 + 30) - 0.1 * double(H)));
  // Before the first recalculation there is no window to point at: the marker stands at the
  // first point of the range.
  const double D = viewSpanCount > 0 ? double(currentView - 1) / double(viewSpanCount) *
                                           double(spanCount * spanLength) * double(U)
                                     : 0.0;
  // D is the pixel distance from first3d to the current window. For window 3 of 12, with 12 spans
  // of 10 points and U = 4, it is 2 / 12 * 120 * 4 = 80 pixels, which is 20 points.
  currentLabel->move(int(double(float(XS - lw / 2) + float(first3d) * U) + D), h + AY + 10 - lh);
  currentLine->setGeometry(int(double(float(first3d) * U + float(XS)) + D), AY + 10, 1, h);
}

void QVornaSpanManager::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // On another screen the pictures are made again at its pixel ratio.
  for (QLabel* label : {static_cast<QLabel*>(minLabel), static_cast<QLabel*>(maxLabel),
                        static_cast<QLabel*>(currentLabel), minCaption, maxCaption, meanLabel})
    QVornaWidgets::refreshMarkerPicture(label);
  // What follows runs at the first paint, when the form's own layout has given the strip its
  // place.
  if (!layoutPending)
    return;
  // Must be cleared before the call below, which would otherwise return without placing anything.
  layoutPending = false;
  layoutControls();
  for (QWidget* w : std::initializer_list<QWidget*>{maxSpin, maxLabel, maxLine, minSpin, minLabel,
                                                    minLine, meanLabel, maxCaption, minCaption,
                                                    form.countSpin, currentLabel, currentLine})
    if (w)
      w->show();
  // Lines are raised before the labels so that the labels stay on top, with the current marker's
  // label last and so above the rest.
  for (QWidget* w :
       std::initializer_list<QWidget*>{maxLine, minLine, minLabel, maxLabel, maxCaption, minCaption,
                                       meanLabel, currentLine, currentLabel})
    if (w)
      w->raise();
}

// Makes one scene unit one pixel of the strip. The sizes are stored before recalc() runs, so it
// works with the new scale: 500 pixels over 125 points give pointScale = 4.
void QVornaSpanManager::updateScene() {
  if (!form.graphView)
    return;
  const QRect g = form.graphView->geometry();
  const double vw = g.width();
  const double vh = g.height();
  sceneWidth = vw;
  pointScale = vw / double(std::max(pointCount, 1));
  sceneHeight = vh;
  sceneSized = true;
  scene->setSceneRect(0, 0, vw, vh);
  form.graphView->setSceneRect(0, 0, sceneWidth, sceneHeight);
  form.graphView->setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  // Without data, or while updates are blocked, only the sizes change; the spans are left as they
  // are.
  if (!updatesBlocked && hasDataSets())
    recalc();
}

void QVornaSpanManager::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The anchors can move with the dock even when the strip keeps its size, so the markers are
  // placed here too and not just from the event filter.
  layoutControls();
  updateScene();
}

bool QVornaSpanManager::eventFilter(QObject* watched, QEvent* event) {
  // A strip of a new size needs new markers and a new scene. For the pane and the axis widget
  // below, moving is enough to shift the markers, but the scene still fits.
  if (watched == form.graphView && event->type() == QEvent::Resize) {
    layoutControls();
    updateScene();
  } else if ((event->type() == QEvent::Resize || event->type() == QEvent::Move) && form.graphView &&
             (watched == form.axisAnchor || watched == form.graphView->parentWidget())) {
    layoutControls();
  }
  // The event is only observed: returning true would keep it from the widget it was meant for.
  return false;
}

// --- Drag labels
// ----------------------------------------------------------------------------------
int QVornaSpanManager::graphLabelRange(int* secondBound, bool horizontal) {
  Q_UNUSED(horizontal);
  const QRect view = rectInDock(form.graphView, this);
  // QRect::right() is the last pixel inside, so one is added to give the edge just past the strip.
  // The left bound is the return value.
  if (secondBound)
    *secondBound = view.right() + 1;
  return view.left();
}

// Turns a drag distance into points with the same scale as layoutControls(): at 4 pixels per
// point, 10 pixels are 2.5 points. A strip without width gives 0, so the drag has no effect.
float QVornaSpanManager::pointOffset(int pixelOffset) const {
  const QRect view = rectInDock(form.graphView, this);
  const float S = float(view.right() - view.left()) / float(std::max(pointCount, 1));
  return S > 0.0F ? float(pixelOffset) / S : 0.0F;
}

void QVornaSpanManager::graphLabelMoved(int pixelOffset, QString key) {
  const float d = pointOffset(pixelOffset);
  if (key == kind.minKey || key == kind.maxKey) {
    // While dragging, just the spin box shows the new bound; first3d and last3d change on release.
    // The fraction is dropped: 30 + 2.5 gives 32. The result is held between 1 and pointCount, but
    // min against max is settled in graphLabelReleased().
    int c = int(float(key == kind.minKey ? first3d : last3d) + d);
    if (c <= 0)
      c = 1;
    c = std::min(c, pointCount);
    setSpinValue(key == kind.minKey ? minSpin : maxSpin, c);
  } else if (key == kind.currentKey) {
    // The offset is added to the window where the drag began, not to currentView, which changes
    // during the drag and would count the distance again. From window 3, 25 points with spans of
    // 10 give 2.5 + 3 = 5.5, so window 5.
    int v = int(d / float(std::max(spanLength, 1)) + float(viewDragStart));
    if (v <= 0)
      v = 1;
    v = std::min(v, std::max(viewSpanCount, 1));
    viewDragValue = v;
    // Moving the current-interval marker shows interval maps again.
    if (!kind.frequency && links.glViewer)
      links.glViewer->showIntervalMaps();
    // Many mouse moves stay within one window; the comparison spares the 3D viewer a repaint for
    // these.
    if (v != viewApplied) {
      viewApplied = v;
      setCurrentView(v);
    }
  }
}

void QVornaSpanManager::graphLabelDragState(QString key, bool dragging) {
  if (key == kind.minKey) {
    minDragging = dragging;
  } else if (key == kind.maxKey) {
    maxDragging = dragging;
  } else if (key == kind.currentKey) {
    // The start is taken only as the drag begins. A repeated report of dragging must not move it,
    // since graphLabelMoved() measures from it.
    if (!currentDragging && dragging)
      viewDragStart = viewDragValue = viewApplied = currentView;
    currentDragging = dragging;
  }
}

// Ends a drag. For the bounds this is where the model changes, unless updates are blocked; the
// current window has followed along already.
void QVornaSpanManager::graphLabelReleased(int pixelOffset, QString key) {
  const float d = pointOffset(pixelOffset);
  if (key == kind.minKey) {
    if (!updatesBlocked) {
      int p = int(float(first3d) + d);
      // The min marker stops at last3d, so the range keeps at least one point.
      p = std::min(p, last3d);
      p = std::max(p, 1);
      p = std::min(p, pointCount);
      setFirst3d(p, false);
    }
  } else if (key == kind.maxKey) {
    if (!updatesBlocked) {
      // The max marker stops at first3d: with first3d = 20 and last3d = 60, a drag of -50 points
      // gives 10, which is raised to 20.
      const int lo = std::max(first3d, 1);
      int p = int(float(last3d) + d);
      p = std::max(p, lo);
      p = std::min(p, pointCount);
      setLast3d(p, false);
    }
  } else if (key == kind.currentKey) {
    // The final offset is applied once more in case the last move was not reported; the layout
    // then puts the marker on the start of its window, as the drag may have ended between two.
    graphLabelMoved(pixelOffset, key);
    layoutControls();
  }
  refreshEegView();
}

// --- Current window -----------------------------------------------------------------------------
void QVornaSpanManager::setCurrentView(int value) {
  // In custom mode value is compared with the begins of the intervals, which must ascend; in fixed
  // mode it is the window's number. With no intervals nothing changes, neither currentView nor the
  // viewer.
  if (form.customRadio && form.customRadio->isChecked()) {
    const int n = int(visibleSpans->size());
    if (n == 0)
      return;
    // Begins of 1, 51 and 101: value 120 gives window 3 here, and 60 gives window 2 in the loop. A
    // value in a gap belongs to the interval before it, and one ahead of the first begin gives
    // window 1.
    if (value >= (*visibleSpans)[size_t(n - 1)].begin) {
      currentView = n;
    } else {
      currentView = 1;
      for (int i = 1; i <= n - 1; ++i)
        if ((*visibleSpans)[size_t(i - 1)].begin <= value &&
            value < (*visibleSpans)[size_t(i)].begin) {
          currentView = i;
          break;
        }
    }
  } else {
    // The view matrices have viewSpanCount columns: the current window is one of them.
    currentView = std::clamp(value, 1, std::max(viewSpanCount, 1));
  }
  // The 3D viewer shows the map of the current interval.
  if (!kind.frequency && links.glViewer) {
    // The colours are marked stale before update(), so the repaint it schedules works them out for
    // the new window.
    links.glViewer->m_displayedInterval = currentView;
    links.glViewer->m_headColorsDirty = true;
    links.glViewer->update();
  }
}

// --- Mode switches ------------------------------------------------------------------------------
void QVornaSpanManager::fixedRadio(bool checked) {
  // Both bounds and the current marker are usable only while this radio is checked.
  for (QWidget* w :
       std::initializer_list<QWidget*>{minLabel, minSpin, minCaption, minLine, maxLabel, maxSpin,
                                       maxCaption, maxLine, currentLabel, currentLine})
    w->setEnabled(checked);
}

void QVornaSpanManager::customRadio(bool checked) {
  // The current marker is missing from this list on purpose of order: fixedRadio() is what enables
  // or disables it.
  for (QWidget* w : std::initializer_list<QWidget*>{minLabel, minSpin, minCaption, minLine,
                                                    maxLabel, maxSpin, maxCaption, maxLine})
    w->setEnabled(!checked);
  // Leaving custom mode cuts the fixed spans again from the range and count. Entering it creates
  // nothing here. In both cases the rectangles and views are then brought up to date.
  if (!checked)
    createSpans(false, false);
  rebuildItems();
  refreshEegView();
  repaintNavigator();
}

void QVornaSpanManager::moreToggled(bool checked) {
  // The button names what the next click does, so it reads less while the extra part is open.
  if (form.moreButton)
    form.moreButton->setText(checked ? tr("less") : tr("more"));
  // The words of a refused value belong to the table they stand beside.
  if (!checked)
    setTableNote(QString());
  // Opening or closing the extra part can shift the strip and its anchors, so the markers are
  // placed again.
  layoutControls();
}

} // namespace QVornaDockWidgets
