// The EEG view's one repaint path: coordinate system, which panels, and the order of the layers.
#include "views/qvornaeegview.h"

#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "plot/devicepictures.h"
#include "views/eegtracepyramid.h"
#include "views/freeplace.h"
#include "views/qvornaeegaxesdatapainter.h"
#include "views/qvornaeegviewboxes.h"

#include "data/dataset.h"
#include "formats/waveletheader.h"
#include <QtCore/QDataStream>
#include <QtCore/QScopeGuard>
#include <QtGui/QPainter>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QListWidget>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace QVornaMainWindow {

namespace {

bool isWavelet(const vornaData::vornaDataSet* ds) {
  return ds && (ds->fileFormat == 15 || ds->fileFormat == 16);
}

// The largest square centred in the widget; side negated for the text layers.
QRect centredSquare(int widgetW, int widgetH, bool flipped) {
  const int w = widgetW - 1;
  const int h = widgetH - 1;
  QRect square = h <= w ? QRect((w - h) / 2, 0, h + 1, h + 1) : QRect(0, (h - w) / 2, w + 1, w + 1);
  if (flipped)
    square.setHeight(-square.height());
  return square;
}

// A panel's data drawn inside its own rectangle only: a curve beyond the amplitude range would
// run over its neighbours, the time strip and the texts.
// Stacked panels overlap their neighbours: `stack` (canvas units), when given, is the band the
// stacked rows share, and a curve may run over its neighbours' rows but never beyond that band
// (onto the time strip and its labels). Without it the curve stays within its own panel.
void paintDataInside(QVornaEEGViewAxes& a, QPainter& painter, int analysisType, int dataStage,
                     QVornaEEGViewPaintRecord* record, const QRectF* stack = nullptr) {
  if (!a.configured || a.hiddenByGrouping || a.plotRect.isEmpty()) {
    a.paintData(&painter, analysisType, dataStage);
    return;
  }
  const QRectF area =
      stack ? QRectF(a.plotRect.left(), stack->top(), a.plotRect.width(), stack->height())
            : a.plotRect;
  painter.save();
  painter.setClipRect(area, Qt::IntersectClip);
  if (record)
    record->plots.append(QVornaPlot::widgetTransform(&painter).mapRect(area));
  a.paintData(&painter, analysisType, dataStage);
  painter.restore();
}

} // namespace

int QVornaEEGView::currentChannelCount() const {
  if (!document || document->dataSets.isEmpty())
    return 0;
  const vornaData::vornaDataSet* ds = document->dataSets.first();
  if (!ds)
    return 0;
  if (isWavelet(ds) && ds->waveletHeader)
    return static_cast<int>(ds->waveletHeader->NChan);
  return static_cast<int>(ds->dataTraces.size());
}

void QVornaEEGView::resetZoomHistory(const ZoomRange& range) {
  zoomRanges = {range};
  zoomToChannelAxes = {false};
  zoomChannelAxesIndex = {-1};
  zoomToGroupAxes = {false};
  zoomGroupAxesIndex = {-1};
  zoomLevel = 0;
}

void QVornaEEGView::updateTrialSelectorVisibility() {
  if (trialSelector)
    trialSelector->setVisible(isChecked("ShowTrialSelector"));
}

void QVornaEEGView::updateGlobalPowerBoxVisibility() {
  if (globalPowerBox)
    globalPowerBox->setVisible(isChecked("FormatGlobalPower"));
}

void QVornaEEGView::updateLegendBoxVisibility() {
  if (legendBox) {
    placeLegendBox();
    legendBox->setVisible(isChecked("FormatLegend"));
  }
}

void QVornaEEGView::placeNamesBesidePanels(float textScale) {
  // The room a name takes above its panel, in canvas units (y up): the panel's width, three
  // label heights of the text layer.
  // The tiled grid only: the projected arrangement keeps its names on the edges, where the
  // sensors' boxes may share a corner.
  const bool tiled = isChecked("AxesArrTiled") && !isChecked("AxesArrVertical");
  const double fh = navigator ? navigator->titleFontFactor : 100.0;
  const double above = 3.0 * fh * textScale;
  const int n = std::min<int>(currentChannelCount(), int(channelAxes.size()));
  for (int i = 0; i < n; ++i) {
    QVornaEEGViewAxes& a = channelAxes[i];
    a.nameInside = false;
    if (!tiled || !a.configured || a.hiddenByGrouping || a.plotRect.isEmpty())
      continue;
    const QRectF room(a.plotRect.left(), a.plotRect.bottom(), a.plotRect.width(), above);
    for (int j = 0; j < n && !a.nameInside; ++j) {
      const QVornaEEGViewAxes& b = channelAxes[j];
      if (j == i || !b.configured || b.hiddenByGrouping || b.plotRect.isEmpty())
        continue;
      const QRectF common = room.intersected(b.plotRect);
      a.nameInside = common.width() > 0.0 && common.height() > 0.0;
    }
  }
}

QRect QVornaEEGView::panelSquare(bool flipped) const {
  QRect square = centredSquare(width(), height(), false);
  // The legend and global-power boxes stand at the view's top corners.
  QList<QRect> boxes;
  for (const QWidget* box :
       {static_cast<QWidget*>(legendBox), static_cast<QWidget*>(globalPowerBox)})
    if (box && box->isVisibleTo(this) && box->geometry().intersects(square))
      boxes.append(box->geometry());
  if (!boxes.isEmpty()) {
    int band = 0, left = 0, right = width();
    for (const QRect& box : std::as_const(boxes)) {
      band = std::max(band, box.bottom() + 1);
      if (box.center().x() < width() / 2)
        left = std::max(left, box.right() + 1);
      else
        right = std::min(right, box.left());
    }
    if (band + square.height() <= height()) {
      // A view higher than wide (a narrow one between docks) has room below them: the square
      // moves down clear of them, centred in that room, at its full size.
      square.moveTop(band + (height() - band - square.height()) / 2);
    } else {
      // Else the largest square clear of them: below them, or between them.
      const auto fitted = [](const QRect& room) {
        const int side = std::max(0, std::min(room.width(), room.height()));
        return QRect(room.left() + (room.width() - side) / 2,
                     room.top() + (room.height() - side) / 2, side, side);
      };
      const QRect a = fitted(QRect(0, band, width(), height() - band));
      const QRect b = fitted(QRect(left, 0, right - left, height()));
      const QRect clear = a.width() >= b.width() ? a : b;
      // Not at any price: a view too small for both keeps the whole square under its boxes.
      if (clear.width() >= square.width() / 2)
        square = clear;
    }
  }
  if (flipped)
    square.setHeight(-square.height());
  return square;
}

void QVornaEEGView::fitProjectedPanels(QPainter& textLayer) {
  const QSize base(panelWidth, panelHeight); // the arrangement's or the study's
  const int n = std::min<int>(currentChannelCount(), int(channelAxes.size()));
  const QTransform canvasToDevice = [&] {
    // The panels' canvas (y up) is the text layer's with y turned and the label scale undone.
    QTransform t = QVornaPlot::widgetTransform(&textLayer);
    return QTransform::fromScale(1.0 / labelScale, -1.0 / labelScale) * t;
  }();
  QList<QRectF> boxes;
  for (const QWidget* box : {static_cast<QWidget*>(legendBox),
                             static_cast<QWidget*>(globalPowerBox), trialSelector.data()})
    if (box && box->isVisibleTo(this))
      boxes.append(QRectF(box->geometry()));
  const QRectF within = QRectF(rect());
  const bool names = isChecked("FormatSensorNames");
  // The fit depends on the panels at their own size, their names, the boxes and the view alone:
  // a repaint that changes none of them (the cursor moved, the time scrolled) takes the last one.
  QByteArray key;
  {
    QDataStream out(&key, QIODevice::WriteOnly);
    out << within << boxes << names << base << labelScale << n;
    for (int i = 0; i < n; ++i) {
      QVornaEEGViewAxes& a = channelAxes[i];
      a.updateGeometry();
      a.nameAnchor = 0;
      const bool shown = a.configured && !a.hiddenByGrouping && !a.plotRect.isEmpty();
      out << (shown ? canvasToDevice.mapRect(a.plotRect) : QRectF());
      if (!shown || !names)
        continue;
      out << a.channelNameBounds(&textLayer);
      if (a.channelNames && a.channelIndex >= 0 && a.channelIndex < int(a.channelNames->size()))
        out << (*a.channelNames)[size_t(a.channelIndex)].toQString();
      if (a.labelFont)
        out << *a.labelFont;
      out << (a.channelLabelHeight ? *a.channelLabelHeight : 0)
          << (a.textScale ? *a.textScale : 0.0F);
    }
  }
  const auto apply = [&](int step, const std::vector<int>& anchors) {
    const double f = 1.0 - 0.05 * step;
    panelWidth = int(std::lround(base.width() * f));
    panelHeight = int(std::lround(base.height() * f));
    for (int i = 0; i < n; ++i) {
      channelAxes[i].nameAnchor = anchors[size_t(i)];
      channelAxes[i].updateGeometry();
    }
  };
  if (key == projectedFit.key) {
    apply(projectedFit.step, projectedFit.anchors);
    return;
  }
  ++projectedFits;
  // Two pixels between any two of them.
  const auto apart = [](const QRectF& a, const QRectF& b) {
    const QRectF common = a.adjusted(-1, -1, 1, 1).intersected(b.adjusted(-1, -1, 1, 1));
    return common.width() <= 0.0 || common.height() <= 0.0;
  };
  // The largest size at which all stand apart; where none is, the one with the fewest panels and
  // names that do not (the largest of those).
  constexpr int kSteps = 18; // down to a tenth
  int bestMisses = std::numeric_limits<int>::max();
  int bestStep = 0;
  std::vector<int> bestAnchors(static_cast<size_t>(n), 0);
  for (int step = 0; step <= kSteps; ++step) {
    const double f = 1.0 - 0.05 * step;
    panelWidth = int(std::lround(base.width() * f));
    panelHeight = int(std::lround(base.height() * f));
    std::vector<QRectF> panels(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      QVornaEEGViewAxes& a = channelAxes[i];
      a.updateGeometry();
      a.nameAnchor = 0;
      if (a.configured && !a.hiddenByGrouping && !a.plotRect.isEmpty())
        panels[size_t(i)] = canvasToDevice.mapRect(a.plotRect);
    }
    const auto clear = [&](const QRectF& r, int own) {
      if (!within.contains(r))
        return false;
      for (const QRectF& box : boxes)
        if (!apart(r, box))
          return false;
      for (int j = 0; j < n; ++j)
        if (j != own && !panels[size_t(j)].isEmpty() && !apart(r, panels[size_t(j)]))
          return false;
      return true;
    };
    int misses = 0;
    for (int i = 0; i < n; ++i)
      misses += !panels[size_t(i)].isEmpty() && !clear(panels[size_t(i)], i);
    // Each name on its panel's left, right or centre, where it stands clear of the other
    // panels and of the names placed before it; names side by side keep a quarter of their
    // height apart (closer, two read as one).
    std::vector<int> anchors(static_cast<size_t>(n), 0);
    QList<QRectF> placed;
    for (int i = 0; i < n && names && misses < bestMisses; ++i) {
      if (panels[size_t(i)].isEmpty())
        continue;
      QVornaEEGViewAxes& a = channelAxes[i];
      bool found = false;
      QRectF first;
      for (const int anchor : {0, 1, 2}) {
        a.nameAnchor = anchor;
        const QRectF name = a.channelNameBounds(&textLayer);
        if (name.isEmpty()) {
          found = true;
          break;
        }
        if (anchor == 0)
          first = name;
        const QRectF spaced = name.adjusted(-name.height() / 4.0, 0.0, name.height() / 4.0, 0.0);
        if (clear(name, i) && std::all_of(placed.cbegin(), placed.cend(),
                                          [&](const QRectF& o) { return apart(spaced, o); })) {
          placed.append(name);
          anchors[size_t(i)] = anchor;
          found = true;
          break;
        }
      }
      if (!found) {
        ++misses;
        placed.append(first);
      }
    }
    if (misses < bestMisses) {
      bestMisses = misses;
      bestStep = step;
      bestAnchors = anchors;
    }
    if (misses == 0)
      break;
  }
  apply(bestStep, bestAnchors);
  projectedFit = {std::move(key), bestStep, std::move(bestAnchors)};
}

void QVornaEEGView::placeLegendBox() {
  const int w = width();
  const int h = height();
  const bool power = globalPowerBox && isChecked("FormatGlobalPower");
  const bool legend = legendBox && isChecked("FormatLegend");
  const int oldTop = marginTop;
  marginRight = kStackMarginRight;
  marginTop = kStackMarginTop;
  int powerSize = kPowerBoxSize;
  int legendSize = kLegendBoxSize;
  const auto place = [&](int legendX, int legendY) {
    powerBoxInBand = powerSize != kPowerBoxSize;
    if (globalPowerBox)
      globalPowerBox->setGeometry(w - powerSize, 0, powerSize, powerSize);
    if (legendBox)
      legendBox->setGeometry(std::max(0, legendX), legendY, legendSize, legendSize);
  };
  if (!isChecked("AxesArrVertical")) {
    // The resize puts the global-power box in its corner; only a band's smaller one goes back.
    if (globalPowerBox && powerBoxInBand)
      globalPowerBox->setGeometry(w - kPowerBoxSize, 0, kPowerBoxSize, kPowerBoxSize);
    powerBoxInBand = false;
    if (legendBox)
      legendBox->setGeometry(0, 0, kLegendBoxSize, kLegendBoxSize);
    return;
  }
  // Stacked, the channel names fill the left edge: the boxes stand at the right, in a column the
  // rows leave free. The rows keep their height (a dense page its tick labels) and give way in
  // width only: the legend under the global-power box where the view is high enough, else
  // beside it.
  const bool under = power && h >= kPowerBoxSize + kBoxGap + kLegendBoxSize + kBoxGap;
  int column = 0;
  if (power && legend)
    column = under ? kPowerBoxSize : kPowerBoxSize + kLegendBoxSize;
  else if (power)
    column = kPowerBoxSize;
  else if (legend)
    column = kLegendBoxSize;
  const auto beside = [&] { place(w - (power ? powerSize + kBoxGap : 0) - legendSize, 0); };
  if (column == 0 || w - marginLeft - column - kBoxGap >= w / 2) {
    if (under)
      place(w - kPowerBoxSize + (kPowerBoxSize - kLegendBoxSize) / 2, kPowerBoxSize + kBoxGap);
    else
      beside();
    if (column > 0)
      marginRight = std::max(kStackMarginRight, column + kBoxGap);
  } else {
    // A narrow view (a head layout's docks beside it) gives the boxes a band over the rows
    // instead, side by side and a little smaller where the width asks it; the page then holds
    // fewer rows of the same height. A view too small for either keeps the boxes over the rows.
    const int row = (power ? kPowerBoxSize : 0) + (power && legend ? kBoxGap : 0) +
                    (legend ? kLegendBoxSize : 0);
    const double scale = std::min(1.0, double(w - kBoxGap) / double(row));
    if (scale >= kLeastBoxScale) {
      powerSize = int(std::floor(kPowerBoxSize * scale));
      legendSize = int(std::floor(kLegendBoxSize * scale));
    }
    const int band = std::max(power ? powerSize : 0, legend ? legendSize : 0) + kBoxGap;
    const int stackTop = stackHeight > 0 ? stackOffset : 0;
    const int stack = stackHeight > 0 ? stackHeight : h;
    const int top = std::max(kStackMarginTop, band - stackTop);
    if (scale >= kLeastBoxScale && stack - top - marginBottom >= stack / 2)
      marginTop = top;
    beside();
  }
  // The page's rows follow the band's height.
  if (marginTop != oldTop)
    fitChannelPage();
}

void QVornaEEGView::placeLabelBox() {
  if (!labelBox || !labelBox->list)
    return;
  QListWidget* list = labelBox->list;
  const int rows = std::max(1, list->count());
  const int rowHeight = list->count() > 0 ? list->sizeHintForRow(0) : list->fontMetrics().height();
  // At most the 100 pixels it always had: more names scroll.
  const QSize box(std::min(width() / 2, list->maximumWidth()),
                  std::min(100, rows * rowHeight + 2 * list->frameWidth()));
  QList<QRectF> texts;
  for (const QVornaEEGViewPaintRecord::Text& text : paintRecord.texts)
    texts.append(text.bounds);
  for (const QLineF& tick : paintRecord.ticks)
    texts.append(QRectF(tick.p1(), tick.p2()).normalized().adjusted(-1, -1, 1, 1));
  // The trial selector keeps the bottom right corner where that is free, else the free place
  // nearest it (the names box's search, mirrored), clear of the curves where the panels leave
  // room.
  if (trialSelector && trialSelector->isVisibleTo(this)) {
    const int w = width();
    const auto mirrored = [w](const QList<QRectF>& rects) {
      QList<QRectF> out;
      for (const QRectF& r : rects)
        out.append(QRectF(w - r.right(), r.top(), r.width(), r.height()));
      return out;
    };
    QList<QRectF> others = texts;
    for (const QWidget* other :
         {static_cast<QWidget*>(legendBox), static_cast<QWidget*>(globalPowerBox)})
      if (other && other->isVisibleTo(this))
        others.append(QRectF(other->geometry()));
    const QSize size = trialSelector->size();
    std::optional<QPoint> at =
        freePlace(this->size(), mirrored(paintRecord.plots + others), size, 4);
    if (!at)
      at = freePlace(this->size(), mirrored(others), size, 4);
    if (at)
      trialSelector->move(w - at->x() - size.width(), at->y());
  }
  for (const QWidget* other : {static_cast<QWidget*>(legendBox),
                               static_cast<QWidget*>(globalPowerBox), trialSelector.data()})
    if (other && other->isVisibleTo(this))
      texts.append(QRectF(other->geometry()));
  // Clear of the curves where the panels leave room; where they fill the view (the stacked rows),
  // over the curves but never over a text, a tick or another box.
  std::optional<QPoint> at = freePlace(size(), paintRecord.plots + texts, box, 4);
  if (!at)
    at = freePlace(size(), texts, box, 4);
  labelBox->setGeometry(QRect(at.value_or(QPoint(10, height() - 10 - box.height())), box));
}

void QVornaEEGView::updateLabelBoxVisibility() {
  if (labelBox)
    labelBox->setVisible(isChecked("FormatDataSetNames"));
}

void QVornaEEGView::refreshPixmap(QPaintDevice* paintDevice, bool isSvgPrinting) {
  if (!zoomHistoryReady) {
    resetZoomHistory(ZoomRange{});
    if (mainWindow)
      mainWindow->updateDataActions();
    zoomHistoryReady = true;
  }
  paintRecord.clear();
  // The cached image is painted over again when nothing else holds it: a fresh one of a large
  // view is megabytes of new pages to fault in on every repaint.
  // The picture has the screen's pixels, not the widget's logical ones: at a ratio of 2 a
  // logical-sized one would be scaled up and every trace and name blurred.
  const qreal ratio = devicePixelRatioF();
  const QSize pixels = QVornaPlot::pictureSize(size(), ratio);
  QImage image;
  if (!paintDevice && cachedImage.size() == pixels && cachedImage.devicePixelRatio() == ratio &&
      cachedImage.format() == QImage::Format_ARGB32_Premultiplied && cachedImage.isDetached())
    image = std::exchange(cachedImage, QImage());
  else
    image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  if (zoomRanges.isEmpty() || channelAxes.isEmpty()) {
    image.fill(Qt::white);
    // An export of the empty view is a white picture rather than no file at all.
    if (paintDevice) {
      QPainter painter(paintDevice);
      painter.fillRect(rect(), Qt::white);
      return;
    }
    cachedImage = std::move(image);
    ++refreshes;
    return;
  }
  image.fill(sensorPickMode ? QColor(240, 240, 240) : QColor(Qt::white));
  if (!paintDevice)
    isSvgPrinting = false;
  if (tracePyramids)
    tracePyramids->beginRepaint();
  refreshTracePyramids();
  QPainter painter(paintDevice ? paintDevice : &image);
  const vornaData::vornaDataSet* first =
      document && !document->dataSets.isEmpty() ? document->dataSets.first() : nullptr;
  const bool wavelet = isWavelet(first);

  if (globalPowerEnlarged && globalPowerAxes) {
    QVornaEEGViewAxes& gp = *globalPowerAxes;
    painter.setWindow(0, 680, 680, -680);
    painter.setViewport(centredSquare(width(), height(), false));
    if (hasData) {
      gp.updateGeometry();
      const auto layer = [&](const char* key) { return !key || isChecked(key); };
      if (layer("FormatBackground"))
        gp.paintBackground(&painter);
      if (wavelet && layer("ShowData"))
        paintDataInside(gp, painter, 23, -1, &paintRecord);
      if (layer("FormatBaselineArea") && navigator && navigator->calcBaselineCheck &&
          navigator->calcBaselineCheck->isChecked())
        gp.paintBaselineArea(&painter);
      if (layer("2dIntervals"))
        gp.paintIntervals(&painter);
      if (layer("ShowGrid2d"))
        gp.paintGrid(&painter);
      if (layer("FormatXTick"))
        gp.paintXTicks(&painter);
      if (layer("FormatYTick"))
        gp.paintYTicks(&painter);
      if (layer("FormatFrame"))
        gp.paintFrame(&painter);
      gp.paintZeroLine(&painter);
      if (layer("FormatTrigger"))
        gp.paintTriggerLine(&painter);
      if (layer("FormatCursor"))
        gp.paintCursorLine(&painter);
      if (layer("FormatStep"))
        gp.paintSteps(&painter);
      if (!wavelet && layer("ShowData"))
        paintDataInside(gp, painter, 23, -1, &paintRecord);
      if (gp.tickLabelFont)
        gp.paintTickLabelsAtTicks(&painter, *gp.tickLabelFont, layer("FormatXTickLabel"),
                                  layer("FormatYTickLabel"));
      painter.setWindow(0, 0, 680, 680);
      if (layer("FormatSensorNames"))
        gp.paintGlobalPowerName(&painter);
    }
  } else {
    paintPanels(painter, wavelet);
  }

  if (paintDevice && isSvgPrinting)
    painter.end();
  if (painter.isActive())
    painter.end();
  if (tracePyramids)
    tracePyramids->endRepaint();
  if (!paintDevice) {
    cachedImage = std::move(image);
    ++refreshes;
    if (hasData)
      placeLabelBox();
  }
  update();
}

void QVornaEEGView::paintPanels(QPainter& painter, bool wavelet) {
  const bool groups = isChecked("GroupAxes");
  const bool vertical = isChecked("AxesArrVertical");
  // A level outside the history (the zoom actions step on their own) shows the whole canvas.
  const int level = zoomLevel >= 0 && zoomLevel < zoomRanges.size() ? zoomLevel : 0;
  const ZoomRange r = zoomRanges.value(level);
  // Channel loops stop at the last panel, whatever the data set counts.
  const int channels = std::min<int>(currentChannelCount(), int(channelAxes.size()));
  const int visibleEnd =
      std::min<int>(int(channelAxes.size()), firstVisibleChannel + visibleChannelCount);
  const int windowX = int(canvasWidth * r.xBegin + canvasLeft);
  const int windowW = int(canvasWidth * (r.xEnd - r.xBegin));
  painter.setWindow(windowX, int(-canvasBottom - (1.0 - r.yEnd) * canvasHeight), windowW,
                    int(-canvasHeight * (r.yEnd - r.yBegin)));
  // The boxes over the view are shown or hidden before the panels' square is taken: the square
  // keeps clear of those shown, and the curves and the names must be drawn in the same one.
  if (hasData) {
    updateLegendBoxVisibility();
    updateGlobalPowerBoxVisibility();
    updateTrialSelectorVisibility();
  }
  const QRect square = panelSquare();
  // Before the first resize the stack takes the whole height.
  const int stackTop = stackHeight > 0 ? stackOffset : 0;
  const int stackW = width() - marginLeft - marginRight;
  const int stackH = (stackHeight > 0 ? stackHeight : height()) - marginTop - marginBottom;
  if (vertical) {
    painter.setViewport(marginLeft, stackTop + marginTop, stackW, stackH);
    if (QVornaEEGAxesDataPainter::isRasterDevice(&painter)) {
      // A clip beyond the whole image rather than none: unclipped, the raster engine draws thin
      // lines pixel by pixel through its span blender, several times slower for the same pixels.
      const QPaintDevice* device = painter.device();
      const QRectF beyond =
          QRectF(painter.viewport())
              .united(QRectF(0, 0, width(), height()))
              .united(QRectF(0, 0, device->width() / QVornaPlot::pixelRatioOf(&painter),
                             device->height() / QVornaPlot::pixelRatioOf(&painter)));
      painter.setClipRect(QVornaPlot::widgetTransform(&painter).inverted().mapRect(
                              beyond.adjusted(-64, -64, 64, 64)),
                          Qt::ReplaceClip);
    } else {
      painter.setClipping(false);
    }
    if (navigator)
      for (QPen* pen : navigator->dataSetPens)
        if (pen)
          pen->setWidth(0);
  } else {
    painter.setViewport(square);
    painter.setClipRect(QRect(windowX, int(canvasHeight * r.yBegin + canvasBottom), windowW,
                              int(canvasHeight * (r.yEnd - r.yBegin))),
                        Qt::ReplaceClip);
  }
  if (hasData) {
    if (navigator) {
      navigator->updateScalesAndOverview();
      if (vertical)
        navigator->updateTimeAxisTicks();
      showTimeWindowControls();
    }
    // Only the panels that are painted need their geometry; in the stacked arrangement those are
    // the visible ones (the full set costs a few microseconds per panel more).
    for (int i = 0; i < channels; ++i)
      channelAxes[i].updateGeometry();
    if (groups)
      for (QVornaEEGViewAxes& axes : groupAxes)
        axes.updateGeometry();
    if (vertical) {
      timeStrip.updateGeometry();
      artefactStrip.updateGeometry();
    }
  }

  const bool toChannel = zoomToChannelAxes.value(level, false);
  const bool toGroup = !toChannel && zoomToGroupAxes.value(level, false);
  // The text layer: the same range with y running downward, so that text stands upright.
  const auto enterTextLayer = [&] {
    painter.setWindow(windowX, int(canvasBottom + (1.0 - r.yEnd) * canvasHeight), windowW,
                      int(-canvasHeight * (r.yEnd - r.yBegin)));
    if (vertical)
      painter.setViewport(marginLeft, stackTop + marginTop, stackW, -stackH);
    else // the panels' square, y running downward
      painter.setViewport(QRect(square.left(), square.top(), square.width(), -square.height()));
  };
  // The projected arrangement's panels sized to stand apart with their names (not the grid,
  // which the arrangement takes without sensor positions).
  for (QVornaEEGViewAxes& a : channelAxes)
    a.nameAnchor = 0;
  // The size is the picture's only: the panels' size of the arrangement and the study stays.
  const auto keepSize = qScopeGuard([this, width = panelWidth, height = panelHeight] {
    panelWidth = width;
    panelHeight = height;
  });
  if (hasData && !vertical && !toChannel && !toGroup && isChecked("AxesArrProjected") &&
      sensorPositions.n_rows > 0 && sensorPositions.n_cols >= 2) {
    painter.save();
    enterTextLayer();
    painter.scale(labelScale, labelScale);
    fitProjectedPanels(painter);
    painter.restore();
  }
  // The panels a layer paints: one zoomed panel, the visible stack, or every panel.
  const auto forTargets = [&](const std::function<void(QVornaEEGViewAxes&)>& paint) {
    if (toChannel) {
      if (zoomedAxesIndex >= 0 && zoomedAxesIndex < channelAxes.size())
        paint(channelAxes[zoomedAxesIndex]);
    } else if (toGroup) {
      if (zoomedAxesIndex >= 0 && zoomedAxesIndex < groupAxes.size())
        paint(groupAxes[zoomedAxesIndex]);
    } else if (vertical) {
      for (int i = std::max(0, firstVisibleChannel); i < visibleEnd; ++i)
        paint(channelAxes[i]);
    } else {
      for (int i = 0; i < channels; ++i)
        paint(channelAxes[i]);
      if (groups)
        for (QVornaEEGViewAxes& axes : groupAxes)
          paint(axes);
    }
  };
  // Each painted panel's room on the device, which the tick labels of the others keep out of.
  // Stacked rows overlap each other: a row's room is its slot, one row pitch high around its
  // centre line, from the view's left edge (its name) to its right.
  const bool stackedRows = vertical && !toChannel && !toGroup;
  const double pitch = stackedRows && panelCentres.size() >= 2
                           ? std::abs(panelCentres[1].y() - panelCentres[0].y()) * canvasHeight
                           : 0.0;
  const QTransform canvasToDevice = QVornaPlot::widgetTransform(&painter);
  const auto roomOf = [&](const QVornaEEGViewAxes& a, bool row) {
    if (!row || !(pitch > 0.0))
      return canvasToDevice.mapRect(a.plotRect);
    QRectF slot = canvasToDevice.mapRect(QRectF(
        a.plotRect.left(), a.plotRect.center().y() - pitch / 2.0, a.plotRect.width(), pitch));
    slot.setLeft(0.0);
    return slot;
  };
  if (hasData) {
    const auto note = [&](const QVornaEEGViewAxes& a, bool row) {
      if (a.configured && !a.hiddenByGrouping && !a.plotRect.isEmpty())
        paintRecord.panels.append(roomOf(a, row));
    };
    forTargets([&](QVornaEEGViewAxes& a) { note(a, stackedRows); });
    if (stackedRows) {
      note(timeStrip, false);
      note(artefactStrip, false);
    }
  }
  const auto layer = [&](const char* key) { return hasData && (!key || isChecked(key)); };
  const int analysis = mainWindow ? mainWindow->currentAnalysisType() : 0;
  const int stage = mainWindow ? int(mainWindow->currentStage) : 0;

  if (layer("FormatBackground")) {
    QVornaEEGViewBackgrounds backgrounds(&painter);
    forTargets([&](QVornaEEGViewAxes& a) { backgrounds.add(a); });
  }
  if (hasData && vertical)
    artefactStrip.paintBackground(&painter);
  if (wavelet && layer("ShowData"))
    forTargets(
        [&](QVornaEEGViewAxes& a) { paintDataInside(a, painter, analysis, stage, &paintRecord); });
  if (layer("FormatBaselineArea") && navigator && navigator->calcBaselineCheck &&
      navigator->calcBaselineCheck->isChecked())
    forTargets([&](QVornaEEGViewAxes& a) { a.paintBaselineArea(&painter); });
  if (layer("2dIntervals"))
    forTargets([&](QVornaEEGViewAxes& a) { a.paintIntervals(&painter); });
  if (layer("ShowGrid2d"))
    forTargets([&](QVornaEEGViewAxes& a) { a.paintGrid(&painter); });
  if (layer("FormatXTick"))
    forTargets([&](QVornaEEGViewAxes& a) { a.paintXTicks(&painter); });
  if (hasData && vertical)
    timeStrip.paintXTicks(&painter);
  if (layer("FormatYTick"))
    forTargets([&](QVornaEEGViewAxes& a) { a.paintYTicks(&painter); });
  if (layer("FormatFrame"))
    forTargets([&](QVornaEEGViewAxes& a) { a.paintFrame(&painter); });
  for (int i = 0; i < channelAxes.size(); ++i)
    channelAxes[i].current = i == currentPanel;
  if (hasData) {
    forTargets([&](QVornaEEGViewAxes& a) { a.paintHighlightFrame(&painter); });
    if (vertical && navigator && navigator->segmentSeparator)
      for (int i = std::max(0, firstVisibleChannel); i < visibleEnd; ++i)
        channelAxes[i].paintTrialSeparators(&painter);
    forTargets([&](QVornaEEGViewAxes& a) {
      a.paintZeroLine(&painter);
      a.paintXAxisArrows(&painter);
      a.paintYAxisArrows(&painter);
    });
  }
  if (layer("FormatTrigger"))
    forTargets([&](QVornaEEGViewAxes& a) { a.paintTriggerLine(&painter); });
  if (layer("FormatCursor"))
    forTargets([&](QVornaEEGViewAxes& a) { a.paintCursorLine(&painter); });
  if (layer("FormatStep"))
    forTargets([&](QVornaEEGViewAxes& a) { a.paintSteps(&painter); });
  if (!wavelet && layer("ShowData")) {
    // The band of the stacked rows (y up): its rows' slots, between the two strips.
    const double half = double(stackFill) * canvasHeight / 2.0;
    const QRectF stack(0.0, -half, 1.0, 2.0 * half);
    const bool stacked = vertical && !toChannel && !toGroup;
    QVornaEEGAxesDataPainter::beginCurveLayer();
    forTargets([&](QVornaEEGViewAxes& a) {
      paintDataInside(a, painter, analysis, stage, &paintRecord, stacked ? &stack : nullptr);
    });
    QVornaEEGAxesDataPainter::endCurveLayer();
  }
  if (hasData && vertical)
    paintDataInside(artefactStrip, painter, analysis, -1, &paintRecord);
  // Among miniatures the current sensor's cursor values are written so that they can be read
  // (a zoomed panel is large enough for the values of the text layer).
  QVornaEEGViewAxes* readout = nullptr;
  if (layer("CursorLabel") && !toChannel && !toGroup && currentPanel >= 0 &&
      currentPanel < channels &&
      (!vertical || (currentPanel >= firstVisibleChannel && currentPanel < visibleEnd)))
    readout = &channelAxes[currentPanel];

  // Text layers: the same range with y running downward, so that text stands upright. The
  // panels' canvas comes back for their tick labels, written last.
  painter.save();
  enterTextLayer();
  const float s = labelScale;
  if (toGroup && navigator) {
    labelScale = float(navigator->viewScaleFactor);
    painter.scale(labelScale, labelScale);
  } else {
    labelScale = 1.0F;
  }
  if (layer("CursorLabel"))
    forTargets([&](QVornaEEGViewAxes& a) {
      if (&a != readout)
        a.paintCursorValues(&painter);
    });
  if (toGroup)
    painter.scale(1.0 / labelScale, 1.0 / labelScale);
  labelScale = s;
  painter.scale(s, s);
  if (layer("FormatSensorNames")) {
    // Stacked panels overlap; their names share the stack's rows, one row each.
    const double row = vertical && panelCentres.size() >= 2
                           ? std::abs(panelCentres[1].y() - panelCentres[0].y()) * canvasHeight
                           : 0.0;
    // A stack too dense for a readable name in every row names every so many rows, evenly from
    // the first to the last, each name's box spanning the rows up to its neighbours'.
    const bool stackNames = vertical && !toChannel && !toGroup && s != 0.0F && channels > 0;
    const int span = stackNames ? channelAxes[0].stackedNameRowSpan(&painter, row / s) : 1;
    for (QVornaEEGViewAxes& a : channelAxes) {
      a.nameRowHeight = row;
      a.nameRowSpan = span > 1 ? 0 : 1;
    }
    if (span > 1 && visibleEnd > std::max(0, firstVisibleChannel)) {
      const int first = std::max(0, firstVisibleChannel);
      const int rows = visibleEnd - 1 - first; // from the first row's to the last row's
      const int names = rows / span + 1;
      for (int j = 0; j < names; ++j) {
        const int i =
            names == 1 ? first : first + int(std::lround(double(j) * rows / double(names - 1)));
        channelAxes[i].nameRowSpan = span;
      }
    }
    placeNamesBesidePanels(s);
    if (!vertical) {
      // Beside the panels a name keeps clear of those drawn before it in this repaint.
      for (QRectF& drawn : *sensorLabelRects)
        drawn = QRectF();
    } else if (!toChannel && !toGroup) {
      // Labels outside the visible stack are not hit any more.
      const int labels = int(sensorLabelRects->size());
      for (int i = 0; i < std::min(firstVisibleChannel, labels); ++i)
        (*sensorLabelRects)[i] = QRectF();
      for (int i = std::max(0, visibleEnd); i < std::min(channels, labels); ++i)
        (*sensorLabelRects)[i] = QRectF();
    }
    forTargets([&](QVornaEEGViewAxes& a) { a.paintChannelName(&painter); });
  }
  if (layer("ShowNTRials") && !(vertical && !toChannel && !toGroup))
    forTargets([&](QVornaEEGViewAxes& a) { a.paintTrialCounts(&painter); });
  labelScale = s;
  if (hasData && vertical && s != 0.0F) {
    painter.scale(timeLabelScale / s, timeLabelScale / s);
    timeStrip.paintXTickLabels(&painter);
    painter.scale(s / timeLabelScale, s / timeLabelScale);
  }
  if (hasData) {
    painter.scale(s, s);
    updateLabelBoxVisibility();
    painter.scale(1.0 / s, 1.0 / s);
  }
  painter.restore();
  // The panels are miniatures: their labels are written as the global-power box writes its
  // own, at their ticks, clear of each other, of the texts drawn (the names come first) and
  // of the boxes over the view, each out of the other panels' rooms.
  const QFont labels = QVornaEEGViewAxes::miniatureTickLabelFont(
      navigator ? navigator->AxesTickCaptionFont.get() : nullptr, font());
  QList<QRectF> readoutTaken;
  if (readout)
    readout->paintCursorReadout(&painter, labels, &readoutTaken);
  if (layer("FormatXTickLabel") || layer("FormatYTickLabel")) {
    QList<QRectF> drawn = readoutTaken;
    for (const QVornaEEGViewPaintRecord::Text& text : paintRecord.texts)
      drawn.append(text.bounds);
    for (const QWidget* box : {static_cast<QWidget*>(legendBox),
                               static_cast<QWidget*>(globalPowerBox), trialSelector.data()})
      if (box && box->isVisibleTo(this))
        drawn.append(QRectF(box->geometry()));
    const QList<QRectF> rooms = paintRecord.panels;
    forTargets([&](QVornaEEGViewAxes& a) {
      a.paintTickLabelsAtTicks(&painter, labels, layer("FormatXTickLabel"),
                               layer("FormatYTickLabel"), &drawn, &rooms, roomOf(a, stackedRows));
    });
  }
}

} // namespace QVornaMainWindow
