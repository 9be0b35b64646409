// The navigator's overview plot: white area, baseline area, zero line, ticks with their
// numbers and one curve per data set, or the colour image of wavelet data.
#include "docks/qvornanavigator.h"

#include "document/qvornadoc.h"
#include "plot/qvornathinpolyline.h"
#include "views/qvornaeegview.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/waveletheader.h"
#include "widgets/numberentry.h"
#include <QtGui/QFontMetrics>
#include <QtGui/QPainter>
#include <QtGui/QPolygonF>
#include <QtWidgets/QCheckBox>

#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace QVornaDockWidgets {

namespace {

float firstRate(const QVornaMainWindow::QVornaDoc* doc, bool wavelet) {
  const vornaData::vornaDataSet* ds =
      doc && !doc->dataSets.isEmpty() ? doc->dataSets.first() : nullptr;
  if (!ds)
    return 0.0F;
  if (wavelet)
    return ds->waveletHeader ? ds->waveletHeader->SampRate : 0.0F;
  return ds->dataTraces.empty() || !ds->dataTraces.front()
             ? 0.0F
             : float(ds->dataTraces.front()->SampleRate);
}

} // namespace

void QVornaNavigator::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  if (layoutSuspended) {
    layoutSuspended = false;
    showControlsOnFirstPaint();
  }
  QPainter painter(this);
  const bool hasData = links.eegView && links.eegView->hasData;
  const bool wavelet = waveletData();
  const QRect& r = plotRect;
  if (hasData) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(*whiteBrush);
    painter.drawRect(r.left(), r.top(), r.width(), r.height());
  }
  if (MaxBaseline >= MinBaseline && calcBaselineCheck->isChecked()) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(*AxesBaselineBrush);
    painter.drawRect(baselineRect.left(), baselineRect.top(), baselineRect.width(),
                     baselineRect.height());
  }
  if (!hasData)
    return;
  painter.setBrush(Qt::NoBrush);
  // Zero line.
  {
    int y = 0;
    bool draw = true;
    switch (navigateType) {
    case 0:
      y = polarityInverted ? r.bottom() - static_cast<int>(MaxAmp * pixelsPerAmp)
                           : r.top() + static_cast<int>(MaxAmp * pixelsPerAmp);
      break;
    case 1:
      draw = MinAmpGP <= 0.0F;
      y = r.top() + static_cast<int>(MaxAmpGP * pixelsPerGP);
      break;
    case 2:
      y = r.top() + static_cast<int>(MaxAmpZoom * pixelsPerZoomAmp);
      break;
    default:
      draw = false;
    }
    if (draw) {
      painter.setPen(*AxesAxesPen);
      painter.drawLine(r.left(), y, r.right(), y);
    }
  }
  const float rate = firstRate(links.doc, wavelet);
  const QVornaTickRecord& t = axisTimeTicks;
  const bool timeTicks = rate > 0.0F && t.count <= 100 && t.step > 0.0;
  const float m = rate > 0.0F ? 1000.0F / rate : 0.0F;
  // x of time tick i: the first point (whose time is the record's lower end) stands on the left
  // edge, so tick 0 ms stands on the trigger's point.
  const auto tickX = [&](int i) {
    return float((t.axisStart + i * t.step - t.lower) / m) * pixelsPerPoint + float(r.left());
  };
  painter.setPen(*AxesTickPen);
  if (timeTicks)
    for (int i = 0; i <= t.count; ++i) {
      const int x = static_cast<int>(tickX(i));
      if (x > r.left() && x < r.right())
        painter.drawLine(x, r.bottom() - tickLengthY, x, r.bottom());
    }
  if (wavelet) {
    if ((navigateType == 0 || navigateType == 1) && links.doc &&
        imageDataSetIndex < links.doc->dataSets.size()) {
      const vornaData::vornaDataSet* ds = links.doc->dataSets.at(imageDataSetIndex);
      if (ds && ds->visible && !overviewPixmap.isNull())
        painter.drawPixmap(
            QRect(r.left(), r.top(), r.right() - r.left() + 1, r.bottom() - r.top() + 1),
            overviewPixmap);
    }
    return;
  }
  const QVornaTickRecord* axis = navigateType == 1   ? &axisGPTicks
                                 : navigateType == 2 ? &axisZoomTicks
                                                     : &axisAmpTicks;
  const QVornaTickRecord* view = navigateType == 1   ? &viewGPTicks
                                 : navigateType == 2 ? &viewZoomTicks
                                                     : &viewAmpTicks;
  const float scale = navigateType == 1   ? pixelsPerGP
                      : navigateType == 2 ? pixelsPerZoomAmp
                                          : pixelsPerAmp;
  const bool inverted = navigateType == 0 && polarityInverted;
  const auto valueY = [&](const QVornaTickRecord& rec, int i) {
    const double d = (i * rec.step - rec.firstOffset) * scale;
    return inverted ? static_cast<int>(r.top() + d) : static_cast<int>(r.bottom() - d);
  };
  if (axis->count >= 0 && axis->count <= 100)
    for (int i = 0; i <= axis->count; ++i) {
      const int y = valueY(*axis, i);
      if (y >= r.top() && y <= r.bottom())
        painter.drawLine(r.left() + tickLengthX, y, r.left(), y);
    }
  painter.setFont(*tickLabelFont);
  if (timeTicks) {
    // A number that would run into the one before it (long times of a narrow plot) is left
    // out, as is the one that would run past the navigator's edge.
    const QFontMetrics metrics(*tickLabelFont);
    int lastRight = std::numeric_limits<int>::min();
    for (int i = 0; i <= t.count; ++i) {
      const float x = tickX(i);
      if (x < float(r.left()) || x > float(r.right()))
        continue;
      const QString text = QVornaWidgets::shownNumber(i * t.step + t.axisStart);
      const int half = (metrics.horizontalAdvance(text) + 1) / 2;
      const int centre = static_cast<int>(x);
      if (centre - half <= lastRight + 2 || centre + half > width())
        continue;
      const int boxWidth = std::max(tickLabelWidth, 2 * half);
      painter.drawText(QRect(centre - boxWidth / 2, r.bottom(), boxWidth, 3 * tickLabelFontSize),
                       Qt::AlignHCenter | Qt::AlignBottom, text);
      lastRight = centre + half;
    }
  }
  if (axis->count >= 0 && axis->count <= 100)
    for (int i = 0; i <= axis->count; ++i) {
      const int y = valueY(*view, i);
      if (y < r.top() || y > r.bottom())
        continue;
      const double v = axis->axisStart + i * (axis->count ? axis->span / axis->count : 0.0);
      painter.drawText(QRect(r.left() - tickLabelFontSize - tickLabelWidth,
                             y - static_cast<int>(1.5 * tickLabelFontSize), tickLabelWidth,
                             3 * tickLabelFontSize),
                       Qt::AlignRight | Qt::AlignVCenter, QVornaWidgets::shownNumber(v));
    }
  // Curves: one per data set with its pen; a data set without a pen is left out, and a signal
  // shorter than the data length draws the points it has. They are drawn from the computed
  // samples, one per point: the view signals hold one mean per interval of the interval
  // manager, so with intervals longer than a point they would cover only the epoch's start.
  if ((navigateType != 0 && navigateType != 1) || !links.doc)
    return;
  QMutexLocker lock(&links.doc->documentMutex);
  const auto& sets = links.doc->dataSets;
  // Everything the curves depend on, values included, so a change made in place is never
  // missed; comparing it is far cheaper than stroking thousands of tall segments again.
  const qreal dpr = devicePixelRatioF();
  const float top = navigateType == 1 ? MaxAmpGP * pixelsPerGP : MaxAmp * pixelsPerAmp;
  const float s = navigateType == 1 ? pixelsPerGP : pixelsPerAmp;
  std::vector<double> key{double(width()),
                          double(height()),
                          dpr,
                          double(r.left()),
                          double(r.top()),
                          double(r.bottom()),
                          double(navigateType),
                          double(inverted),
                          double(top),
                          double(s),
                          double(pixelsPerPoint)};
  std::vector<std::pair<const QPen*, const arma::Col<double>*>> curves;
  // A long window's float samples as doubles, while they are drawn.
  std::deque<arma::Col<double>> converted;
  for (qsizetype k = 0; k < sets.size(); ++k) {
    const vornaData::vornaDataSet* ds = sets.at(k);
    if (!ds || k >= dataSetPens.size() || !dataSetPens.at(k))
      continue;
    const arma::Col<double>* signal = nullptr;
    if (navigateType == 1) {
      signal = &ds->globalPower;
    } else {
      if (navChannelIndex < 0 || size_t(navChannelIndex) >= ds->dataTraces.size() ||
          !ds->dataTraces[size_t(navChannelIndex)])
        continue;
      const vornaData::vornaDataTrace* trace = ds->dataTraces[size_t(navChannelIndex)];
      signal = &trace->DataCalc;
      if (trace->DataCalc.is_empty() && trace->holdsFloatWindow())
        signal = &converted.emplace_back(trace->shown().column());
    }
    const int n = std::min(NPoints, static_cast<int>(signal->n_elem));
    if (n < 1)
      continue;
    const QPen& pen = *dataSetPens.at(k);
    key.insert(key.end(), {double(k), double(n), double(pen.color().rgba()), pen.widthF(),
                           double(pen.style()), double(pen.capStyle()), double(pen.joinStyle()),
                           double(pen.isCosmetic()), double(pen.brush().style())});
    key.insert(key.end(), signal->memptr(), signal->memptr() + n);
    curves.emplace_back(&pen, signal);
  }
  const QSize layerSize = (QSizeF(size()) * dpr).toSize();
  // Bitwise, so a NaN in the data matches itself.
  const bool same = key.size() == curveLayerKey.size() &&
                    std::memcmp(key.data(), curveLayerKey.data(), key.size() * sizeof(double)) == 0;
  if (!same || curveLayer.size() != layerSize) {
    curveLayerKey.clear();
    if (curveLayer.size() != layerSize)
      curveLayer = QImage(layerSize, QImage::Format_ARGB32_Premultiplied);
    curveLayer.setDevicePixelRatio(dpr);
    curveLayer.fill(Qt::transparent);
    // One-pixel solid pens (the usual curve pens) are written straight into the layer's pixels;
    // the painter strokes the others.
    std::optional<QPainter> layer;
    QPolygonF line;
    for (const auto& [pen, signal] : curves) {
      const int n = std::min(NPoints, static_cast<int>(signal->n_elem));
      const bool thin = n >= 2 && QVornaPlot::isThinSolidPen(*pen, dpr);
      line.clear();
      line.reserve(n);
      for (int i = 0; i < n; ++i) {
        const float v = float((*signal)(size_t(i)));
        const float x = float(r.left()) + float(i) * pixelsPerPoint;
        const float y = inverted ? float(r.bottom()) - top + s * v : float(r.top()) + top - s * v;
        line << (thin ? QPointF(x, y) * dpr : QPointF(x, y));
      }
      if (thin) {
        layer.reset();
        QVornaPlot::strokeThinPolyline(curveLayer, line.constData(), line.size(),
                                       pen->color().rgba(), pen->capStyle() != Qt::FlatCap);
        continue;
      }
      if (!layer)
        layer.emplace(&curveLayer);
      layer->setPen(*pen);
      layer->drawPolyline(line);
    }
    layer.reset();
    curveLayerKey = std::move(key);
  }
  if (!curves.empty())
    painter.drawImage(QPoint(0, 0), curveLayer);
}

} // namespace QVornaDockWidgets
