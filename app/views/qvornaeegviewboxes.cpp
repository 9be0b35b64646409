// The boxes over the EEG view: the data-set label list, the scale legend and the miniature
// global-power panel.
#include "views/qvornaeegviewboxes.h"

#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesview.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/devicepictures.h"
#include "viewer3d/maplegend.h"
#include "views/qvornaeegview.h"

#include "data/dataset.h"
#include <QtCore/QCoreApplication>
#include <QtGui/QFontMetricsF>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPointingDevice>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QSpacerItem>

#include <algorithm>

namespace QVornaMainWindow {

// Label box ---------------------------------------------------------------------------------------

QVornaEEGViewLabelBox::QVornaEEGViewLabelBox(QWidget* parent)
    : QWidget(parent), view(qobject_cast<QVornaEEGView*>(parent)) {
  // The cast above leaves view null when the parent is not a QVornaEEGView, so the methods below
  // test it before use. With no fill here, on the list or on its viewport, whatever the parent
  // painted shows between the label texts.
  setAutoFillBackground(false);
  list = new QListWidget(this);
  list->setObjectName(QStringLiteral("labelList"));
  list->setMaximumWidth(400);
  list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setFrameShape(QFrame::NoFrame);
  list->setAutoFillBackground(false);
  list->viewport()->setAutoFillBackground(false);
  // Clicks on the rows reach the view as well as the list.
  list->viewport()->installEventFilter(this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(list);
  // The expanding spacer takes the width the list may not use, so the labels stay at the left edge
  // and the list grows only to the maximum width that fillLabels() sets.
  layout->addItem(new QSpacerItem(10, 10, QSizePolicy::Expanding, QSizePolicy::Fixed));
  connect(list, &QListWidget::currentRowChanged, this, &QVornaEEGViewLabelBox::currentRowChanged);
}

// Row, combo index and index into doc->dataSets are the same number, so the row is passed on
// unchanged. A row of -1 (nothing current) would clear the combo's selection too.
void QVornaEEGViewLabelBox::currentRowChanged(int row) {
  if (links.propertiesView && links.propertiesView->activeSignalCombo)
    links.propertiesView->activeSignalCombo->setCurrentIndex(row);
}

// Rebuilds every row from the document and fits the list's width to the longest name. The current
// row follows the combo in the properties view; without that combo the index is -1, which matches
// no row, so none is selected.
void QVornaEEGViewLabelBox::fillLabels() {
  const int current = links.propertiesView && links.propertiesView->activeSignalCombo
                          ? links.propertiesView->activeSignalCombo->currentIndex()
                          : -1;
  // Silences the list until the function returns. Otherwise clear() and setCurrentRow() would
  // reach currentRowChanged() and write back to the combo while the list is only half filled.
  const QSignalBlocker block(list);
  list->clear();
  QVornaDoc* doc = links.doc;
  const int n = doc ? int(doc->dataSets.size()) : 0;
  if (n < 1) {
    list->setMaximumWidth(30);
    return;
  }
  QVornaDockWidgets::QVornaNavigator* navigator = view ? view->navigator.data() : nullptr;
  int widest = 0;
  for (int i = 0; i < n; ++i) {
    const vornaData::vornaDataSet* ds = doc->dataSets[i];
    // Passing the list as parent appends the item and gives the list ownership. A null data set
    // still gets an empty row; skipping it would shift the later rows away from their data set
    // indices.
    auto* item = new QListWidgetItem(ds ? ds->fileName.toQString() : QString(), list);
    widest = std::max(widest, QFontMetrics(item->font()).horizontalAdvance(item->text()));
    // A data set without a pen yet shows in black rather than failing.
    const QPen* pen = navigator ? navigator->dataSetPens.value(i, nullptr) : nullptr;
    item->setForeground(QBrush(pen ? pen->color() : QColor(Qt::black), Qt::SolidPattern));
    item->setBackground(QBrush(Qt::transparent, Qt::SolidPattern));
    if (i == current)
      list->setCurrentRow(i);
  }
  // The 30 pixels are room beyond the text: a widest name of 120 pixels gives a limit of 150.
  list->setMaximumWidth(widest + 30);
}

// Recolours the existing rows in place, so selection and scroll position stay as they are. Rows
// are neither added nor removed here; a change in the data sets needs fillLabels().
void QVornaEEGViewLabelBox::updateLabelColours() {
  QVornaDockWidgets::QVornaNavigator* navigator = view ? view->navigator.data() : nullptr;
  for (int i = 0; i < list->count(); ++i) {
    const QPen* pen = navigator ? navigator->dataSetPens.value(i, nullptr) : nullptr;
    list->item(i)->setForeground(QBrush(pen ? pen->color() : QColor(Qt::black), Qt::SolidPattern));
  }
}

// Expects pos in this box's coordinates and goes by way of the screen to the view's. The event is
// posted, not sent: the queue owns it, and the view handles it only after the current handler has
// returned.
void QVornaEEGViewLabelBox::forwardToView(QEvent::Type type, const QPointF& pos) {
  if (!view)
    return;
  const QPointF at = view->mapFromGlobal(mapToGlobal(pos.toPoint()));
  QCoreApplication::postEvent(view, new QMouseEvent(type, at, view->mapToGlobal(at), Qt::LeftButton,
                                                    Qt::NoButton, Qt::NoModifier,
                                                    QPointingDevice::primaryPointingDevice()));
}

// Takes presses on the box itself, such as those beside the list. The base class is not called, so
// the event stays accepted and Qt does not also pass the original up to the parent.
void QVornaEEGViewLabelBox::mousePressEvent(QMouseEvent* event) {
  forwardToView(QEvent::MouseButtonPress, event->position());
}

void QVornaEEGViewLabelBox::mouseDoubleClickEvent(QMouseEvent* event) {
  forwardToView(QEvent::MouseButtonDblClick, event->position());
}

// The base class returns false, so the list still receives the press and selects the row; the view
// gets its copy in addition.
bool QVornaEEGViewLabelBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    // The event's own position is relative to the viewport, while forwardToView() expects this
    // box's coordinates, hence the conversion from the global position.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    forwardToView(event->type(), mapFromGlobal(mouse->globalPosition().toPoint()));
  }
  return QWidget::eventFilter(watched, event);
}

// Legend box --------------------------------------------------------------------------------------

QVornaEEGViewLegendBox::QVornaEEGViewLegendBox(QWidget* parent)
    : QWidget(parent), view(qobject_cast<QVornaEEGView*>(parent)) {
  setAutoFillBackground(false);
}

void QVornaEEGViewLegendBox::paintEvent(QPaintEvent*) {
  // Cleared before the early return, so a box that paints nothing does not keep the texts of an
  // earlier painting.
  paintRecord.clear();
  if (!view || !view->hasData)
    return;
  // All geometry is a fraction of legendSize, in logical units and not widget pixels. A size of
  // 200 by 200 gives a scale from (50, 50) to (150, 150) and arrows of 7 by 7, since 7.5 is
  // truncated.
  const int wl = legendSize[0];
  const int hl = legendSize[1];
  scaleBox = {int(0.25 * wl), int(0.25 * hl), int(0.75 * wl), int(0.75 * hl)};
  legendCentre = {int(0.5 * wl), int(0.5 * hl)};
  arrowSize = {int(0.0375 * wl), int(0.0375 * hl)};
  const int a = arrowSize[0];
  const int b = arrowSize[1];
  // Negative half width of an arrow: a = 7 gives -3, so the up arrow's base runs from left - 3 to
  // left + 3. The right arrow uses the same value for its half height.
  const int h = -(a / 2);
  const int left = scaleBox[0];
  const int top = scaleBox[1];
  const int right = scaleBox[2];
  const int bottom = scaleBox[3];
  upArrow = {QPointF(left + h, top + b), QPointF(left - h, top + b), QPointF(left, top)};
  rightArrow = {QPointF(right - a, bottom + h), QPointF(right - a, bottom - h),
                QPointF(right, bottom)};

  QPainter painter(this);
  // Stretches the logical box over the whole widget, whatever its size in pixels; the font sizes
  // below have to allow for this.
  painter.setWindow(0, 0, wl, hl);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(brush);
  painter.drawPolygon(upArrow.data(), 3);
  painter.drawPolygon(rightArrow.data(), 3);
  QVornaDockWidgets::QVornaNavigator* navigator = view->navigator;
  // The fallback pen has width 0, which Qt draws one pixel wide whatever the scaling.
  const QPen pen =
      navigator && navigator->AxesTriggerPen ? *navigator->AxesTriggerPen : QPen(Qt::black, 0);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawLine(left, bottom, left, top);
  painter.drawLine(left, bottom, right, bottom);
  // The window scales the texts down with the box (to about 5 points in a box of 140 pixels):
  // each is written no smaller on the screen than the smallest readable size, its room grown
  // with it.
  constexpr double kSmallestPoints = 7.0;
  // Screen pixels per logical unit. For wl = 280 and a widget 140 wide it is 0.5, so the smallest
  // logical size is 7 / 0.5 = 14 points: a 10 point font is raised to 14 and appears as 7. A scale
  // of 0 sets no lower limit, which avoids dividing by it.
  const double scale = wl > 0 ? double(width()) / double(wl) : 1.0;
  const auto readable = [&](QFont font, int points) {
    font.setPointSizeF(std::max(double(points), scale > 0.0 ? kSmallestPoints / scale : 0.0));
    return font;
  };
  const QFont title = readable(titleFont, titleFontSize);
  const QFont label = readable(labelFont, labelFontSize);
  const double titleSize = title.pointSizeF();
  const double labelSize = label.pointSizeF();
  // Draws a text and records it in widget coordinates, using the painter's transform at the time
  // of the call, so rotated text is recorded where it really appears. The returned rectangle stays
  // in the painter's logical coordinates.
  const auto write = [&](const QFont& font, const QRectF& box, int flags, const QString& text) {
    painter.setFont(font);
    QRectF drawn;
    painter.drawText(box, flags, text, &drawn);
    QFont onScreen = font;
    onScreen.setPointSizeF(font.pointSizeF() * scale);
    const QTransform toBox = QVornaPlot::widgetTransform(&painter);
    paintRecord.texts.append({text, toBox.mapRect(box), toBox.mapRect(drawn), onScreen,
                              (flags & Qt::TextDontClip) == 0, QRectF(), QRectF(), QRectF()});
    return drawn;
  };
  // The title: the name of the recording shown.
  QString titleText;
  if (QVornaDoc* doc = links.doc; doc && !doc->dataSets.isEmpty() && doc->dataSets.first())
    titleText = doc->dataSets.first()->fileName.toQString();
  // Within the box: a longer name is cut with an ellipsis, never by the box's edge.
  const double titleLeft = 0.11 * wl;
  // With wl = 200 the title starts at 22 and has 172 units, ending 6 short of the right edge.
  const double titleRoom = wl - 0.03 * wl - titleLeft;
  titleText =
      QFontMetricsF(title, painter.device()).elidedText(titleText, Qt::ElideRight, titleRoom);
  const QRectF titleDrawn =
      write(title, QRectF(titleLeft, 0.11F * float(hl), titleRoom, 3.0 * titleSize),
            Qt::AlignLeft | Qt::AlignVCenter, titleText);
  // A larger text grows its room away from the arrow it ends at. The stacked rows' time strip
  // counts seconds, the panels of the other arrangements milliseconds.
  const bool stacked =
      view->mainWindow && view->mainWindow->isActionChecked(QStringLiteral("AxesArrVertical"));
  const QString time = stacked ? tr("time [s]") : tr("time [ms]");
  // The right edge stays at left + 14 * labelFontSize. If 10 points grow to 14, the box starts 56
  // units further left and is 196 wide, so it still ends at left + 140.
  write(
      label,
      QRectF(left + 14.0 * (labelFontSize - labelSize), bottom, 14.0 * labelSize, 4.0 * labelSize),
      Qt::AlignRight | Qt::AlignBottom, time);
  // The quantity and unit of the data type shown, as the map's legend names them (the averages
  // are in microvolts, a magnetic field in femtotesla); a longer name is not cut. Up the scale
  // from about its top, lower where the title stands there, higher where the box ends before it
  // does.
  const int dataType = view->mainWindow ? view->mainWindow->currentDataType() : 0;
  const QString quantity = tr(qUtf8Printable(QVorna3dHelpers::amplitudeLegendTitle(dataType)));
  // Must be set before measuring, as boundingRect() uses the painter's current font.
  painter.setFont(label);
  const double length =
      painter.boundingRect(QRectF(), Qt::TextSingleLine | Qt::TextDontClip, quantity).width();
  // Height at which the name ends when the label font has its nominal size. In a 200 by 200 box
  // with labelFontSize 10 this is 170 - (50 - 30 + 135) = 15.
  const double upper = 0.85 * hl - (left - int(0.15 * wl) + 13.5 * labelFontSize);
  // Continuing that example, a name 190 long ends at min(15, 196 - 190) = 6, unless the title's
  // lower edge plus 4 lies further down; the title takes precedence.
  const double end = std::max(titleText.isEmpty() ? 0.0 : titleDrawn.bottom() + 0.02 * hl,
                              std::min(upper, 0.98 * hl - length));
  // From here x runs up the box, starting at 0.85 * hl, and y runs to the right. The rectangle's
  // right edge at 0.85 * hl - end therefore lands at height end. Nothing resets the transform, so
  // unrotated drawing belongs above this line.
  painter.translate(0, 0.85 * hl);
  painter.rotate(-90);
  const double width = std::max(13.5 * labelSize, length);
  write(label, QRectF(0.85 * hl - end - width, top - int(0.15 * wl), width, 4.0 * labelSize),
        Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, quantity);
}

// Global-power box --------------------------------------------------------------------------------

QVornaEEGViewGPBox::QVornaEEGViewGPBox(QWidget* parent)
    : QWidget(parent), view(qobject_cast<QVornaEEGView*>(parent)) {
  setAutoFillBackground(false);
}

// The setup arrives by value, so the caller's copy is untouched. The fields replaced here point at
// this box's own members, which must stay alive and in place while gpAxes uses them. The 340 by
// 340 window has to match the painter windows set in paintEvent().
void QVornaEEGViewGPBox::bindToNavigator(QVornaEEGViewAxesSetup s) {
  gpCentre = {0.5, 0.5};
  axesCentreSize = {170, 170};
  axesOrigin = {0, 0};
  axesWindow = {340, 340};
  gpNames = {vornaIo::vornaString(std::string("Global Power"))};
  s.channelIndex = -1;
  s.canvasLeft = &axesOrigin[0];
  s.canvasBottom = &axesOrigin[1];
  s.canvasWidth = &axesWindow[0];
  s.canvasHeight = &axesWindow[1];
  s.panelWidth = &axesCentreSize[0];
  s.panelHeight = &axesCentreSize[1];
  s.centre = &gpCentre;
  s.channelNames = &gpNames;
  s.paintRecord = &paintRecord;
  gpAxes.configure(s);
}

void QVornaEEGViewGPBox::paintEvent(QPaintEvent*) {
  ready = view && view->hasData;
  paintRecord.clear();
  if (!ready)
    return;
  QPainter painter(this);
  // The negative height turns the y axis round: 0 is at the bottom and 340 at the top.
  painter.setWindow(0, 340, 340, -340);
  // Comes before the first use of plotRect, which is recorded here and later serves as the clip
  // for the curves.
  gpAxes.updateGeometry();
  paintRecord.panels.append(QVornaPlot::widgetTransform(&painter).mapRect(gpAxes.plotRect));
  QVornaMain* main = view->mainWindow;
  // Without a main window every optional layer counts as switched off, and only the zero line is
  // sure to be drawn.
  const auto layer = [main](const char* key) {
    return main && main->isActionChecked(QLatin1String(key));
  };
  // The layers are painted from back to front: each covers the ones before it, so the background
  // has to come first and the curves after grid, frame and marker lines.
  if (layer("FormatBackground"))
    gpAxes.paintBackground(&painter);
  if (layer("FormatBaselineArea"))
    gpAxes.paintBaselineArea(&painter);
  if (layer("2dIntervals"))
    gpAxes.paintIntervals(&painter);
  if (layer("ShowGrid2d"))
    gpAxes.paintGrid(&painter);
  if (layer("FormatXTick"))
    gpAxes.paintXTicks(&painter);
  if (layer("FormatYTick"))
    gpAxes.paintYTicks(&painter);
  if (layer("FormatFrame"))
    gpAxes.paintFrame(&painter);
  gpAxes.paintZeroLine(&painter);
  if (layer("FormatTrigger"))
    gpAxes.paintTriggerLine(&painter);
  if (layer("FormatCursor"))
    gpAxes.paintCursorLine(&painter);
  if (layer("FormatStep"))
    gpAxes.paintSteps(&painter);
  if (layer("ShowData")) {
    // The curves stay inside the panel.
    painter.save();
    painter.setClipRect(gpAxes.plotRect, Qt::IntersectClip);
    paintRecord.plots.append(QVornaPlot::widgetTransform(&painter).mapRect(gpAxes.plotRect));
    // main needs no test of its own here, as layer() returns true only when it is set. The
    // restore() that follows lifts the clip, so labels outside the panel can still be drawn.
    gpAxes.paintData(&painter, main->currentAnalysisType(), -1);
    painter.restore();
  }
  // A miniature: its labels are written somewhat smaller than the box's own text, never scaled
  // down with the panel.
  gpAxes.paintTickLabelsAtTicks(
      &painter, QVornaEEGViewAxes::miniatureTickLabelFont(gpAxes.tickLabelFont, font()),
      layer("FormatXTickLabel"), layer("FormatYTickLabel"));
  // Back to y running downwards for the name, which is placed in this orientation.
  painter.setWindow(0, 0, 340, 340);
  if (layer("FormatSensorNames"))
    gpAxes.paintGlobalPowerName(&painter);
}

// Only flips the flag kept in the view and has the view refresh itself; a second double click
// flips it back.
void QVornaEEGViewGPBox::mouseDoubleClickEvent(QMouseEvent*) {
  if (!view)
    return;
  view->globalPowerEnlarged = !view->globalPowerEnlarged;
  view->refreshPixmap(nullptr, false);
}

} // namespace QVornaMainWindow
