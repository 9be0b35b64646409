// The data of an EEG view panel: curves of every displayed data set (single, per trial or as
// shifted copies per artefact criterion), global power, group means, the artefact raster, the
// bars of the artefact matrix and the wavelet picture. Canvas units, y up.
#include "views/qvornaeegaxesdatapainter.h"

#include "views/qvornaeegviewaxes.h"

#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <QtGui/QPaintDevice>
#include <QtGui/QPainter>
#include <QtGui/QRegion>
#include <QtGui/QTransform>

#include <algorithm>
#include <array>
#include <cmath>

namespace QVornaMainWindow {

namespace {

bool decimationOn = true;

// Index of the last analysis stage of the ERP/ERF analysis: only its results carry artefact
// copies.
constexpr int kLastErpStage = 5;
constexpr int kArtefactCriteria = 6;
// The artefact raster shows at most this many rows.
constexpr int kMaxRasterRows = 8;

} // namespace

bool QVornaEEGAxesDataPainter::isRasterDevice(const QPainter* painter) {
  if (!painter || !painter->device())
    return false;
  const int kind = painter->device()->devType();
  return kind == QInternal::Image || kind == QInternal::Pixmap || kind == QInternal::Widget;
}

QPolygonF QVornaEEGAxesDataPainter::decimated(const QPolygonF& curve, const QTransform& toDevice) {
  if (curve.size() < 5 || toDevice.type() > QTransform::TxScale)
    return curve;
  const double sx = toDevice.m11();
  const double dx = toDevice.dx();
  const auto column = [sx, dx](double x) { return std::floor(sx * x + dx); };
  // The curves here run left to right, so their ends give the columns spanned; thinning is
  // correct for any order, this only decides whether it is worth doing.
  const double lo = std::min(column(curve.first().x()), column(curve.last().x()));
  const double hi = std::max(column(curve.first().x()), column(curve.last().x()));
  if (!std::isfinite(lo) || !std::isfinite(hi) ||
      static_cast<double>(curve.size()) <= 2.0 * (hi - lo + 1.0))
    return curve;

  QPolygonF kept;
  kept.reserve(static_cast<qsizetype>(4.0 * (hi - lo + 1.0)) + 4);
  const qsizetype n = curve.size();
  qsizetype start = 0;
  while (start < n) {
    // One run of consecutive points in the same device column.
    const double c = column(curve.at(start).x());
    qsizetype end = start + 1;
    qsizetype low = start;
    qsizetype high = start;
    while (end < n && column(curve.at(end).x()) == c) {
      if (curve.at(end).y() < curve.at(low).y())
        low = end;
      if (curve.at(end).y() > curve.at(high).y())
        high = end;
      ++end;
    }
    std::array<qsizetype, 4> picks{start, low, high, end - 1};
    std::sort(picks.begin(), picks.end());
    qsizetype previous = -1;
    for (qsizetype i : picks) {
      if (i != previous)
        kept.append(curve.at(i));
      previous = i;
    }
    start = end;
  }
  return kept;
}

void QVornaEEGAxesDataPainter::drawCurve(QPainter* painter, const QPolygonF& curve) {
  if (!painter || curve.isEmpty())
    return;
  if (decimationOn && isRasterDevice(painter)) {
    const QPolygonF kept = decimated(curve, painter->combinedTransform());
    painter->drawPolyline(kept);
    return;
  }
  painter->drawPolyline(curve);
}

void QVornaEEGAxesDataPainter::setDecimationEnabled(bool enabled) { decimationOn = enabled; }

bool QVornaEEGAxesDataPainter::decimationEnabled() { return decimationOn; }

namespace {

using Axes = QVornaEEGViewAxes;

// Maps samples to canvas points: point j at x0 + (offset + j) * xScale, the value from the bottom
// edge (or, mirrored, from the top edge) of the panel.
struct CurveMapping {
  double x0 = 0.0;
  double bottom = 0.0;
  double top = 0.0;
  float xScale = 0.0f;
  double yScale = 0.0;
  double amplitudeMin = 0.0;
  bool mirrored = false;
  double shift = 0.0; // canvas units upward

  // value(index) for index = first - 1 + j, j = 0 .. n - 1; indices outside 0 .. size - 1 and
  // non-finite points are left out, so the line joins across them.
  template <class Value>
  QPolygonF map(int first, int n, long long size, long long xOffset, Value value) const {
    QPolygonF points;
    points.reserve(std::max(n, 0));
    for (int j = 0; j < n; ++j) {
      const long long index = static_cast<long long>(first) - 1 + j;
      if (index < 0 || index >= size)
        continue;
      const double v = value(index);
      const double x = x0 + static_cast<double>(static_cast<float>(xOffset + j) * xScale);
      const double d = yScale * (v - amplitudeMin);
      const double y = (mirrored ? top - d : bottom + d) + shift;
      if (std::isfinite(x) && std::isfinite(y))
        points.append(QPointF(x, y));
    }
    return points;
  }
};

// Draws one curve with pen, clipped to the panel while "ClipData" is checked; the painter's clip
// state is as before afterwards.
void drawClipped(QPainter* painter, const QPen& pen, const QPolygonF& curve, const QRect* clip) {
  if (curve.isEmpty())
    return;
  painter->setPen(pen);
  painter->setBrush(Qt::NoBrush);
  if (!clip) {
    QVornaEEGAxesDataPainter::drawCurve(painter, curve);
    return;
  }
  const bool hadClip = painter->hasClipping();
  const QRegion previous = hadClip ? painter->clipRegion() : QRegion();
  painter->setClipRect(*clip, Qt::ReplaceClip);
  QVornaEEGAxesDataPainter::drawCurve(painter, curve);
  if (hadClip)
    painter->setClipRegion(previous, Qt::ReplaceClip);
  else
    painter->setClipping(false);
}

const vornaData::vornaDataTrace* traceAt(const vornaData::vornaDataSet* ds, int channel) {
  if (!ds || channel < 0 || channel >= static_cast<int>(ds->dataTraces.size()))
    return nullptr;
  return ds->dataTraces[static_cast<size_t>(channel)];
}

const QPen* curvePen(const Axes& a, qsizetype i) {
  const QList<QPen*>& pens = a.navigator->dataSetPens;
  return i < pens.size() ? pens.at(i) : nullptr;
}

void paintChannelCurves(const Axes& a, QPainter* painter, const CurveMapping& mapping,
                        const QRect* clip, int dataSetCount, int analysisType, int dataStage) {
  const int first = *a.timeStart;
  const int n = a.pointCount;
  const QList<vornaData::vornaDataSet*>& sets = *a.dataSets;
  const vornaData::vornaDataSet* firstSet = sets.isEmpty() ? nullptr : sets.first();
  const bool trials = a.trialMode && *a.trialMode;
  if (trials && (!a.trialCount || *a.trialCount < 1))
    return;
  for (int i = 0; i < dataSetCount && i < sets.size(); ++i) {
    const vornaData::vornaDataSet* ds = sets.at(i);
    if (!ds || !ds->visible)
      continue;
    const vornaData::vornaDataTrace* trace = traceAt(ds, a.channelIndex);
    if (!trace)
      continue;
    if (!trials) {
      const vornaData::vornaDataTrace* reference = traceAt(firstSet, a.channelIndex);
      if (!reference)
        continue;
      const int bits = reference->Excluded; // bit k: artefact criterion k failed
      // The shown samples are the calculated (baseline-corrected) ones; ViewMat holds the
      // per-interval levels.
      const auto sample = [trace](long long k) {
        return trace->DataCalc(static_cast<arma::uword>(k));
      };
      const long long size = static_cast<long long>(trace->DataCalc.n_elem);
      if (bits == 0) {
        if (const QPen* pen = curvePen(a, i))
          drawClipped(painter, *pen, mapping.map(first, n, size, 0, sample), clip);
        continue;
      }
      if (analysisType != QVorna::ERPERF || dataStage != kLastErpStage)
        continue;
      // One copy per failed criterion, spread up and down by a tenth of the panel height.
      static constexpr std::array<int, 7> kSpread{0, 1, -1, 2, -2, 3, -3};
      const double step = a.plotRect.height() / 10.0;
      const QList<QPen>& pens = a.navigator->artefactPens;
      int k = 0;
      for (int bit = 0; bit < kArtefactCriteria; ++bit) {
        if (!(bits & (1 << bit)))
          continue;
        if (bit < pens.size()) {
          CurveMapping shifted = mapping;
          shifted.shift = kSpread[static_cast<size_t>(k)] * step;
          drawClipped(painter, pens.at(bit), shifted.map(first, n, size, 0, sample), clip);
        }
        ++k;
      }
      continue;
    }
    // Trials side by side: only for channels without artefacts in the first data set.
    if (firstSet && static_cast<int>(firstSet->dataTraces.size()) > a.channelIndex) {
      const vornaData::vornaDataTrace* reference = traceAt(firstSet, a.channelIndex);
      if (!reference || reference->Excluded != 0)
        continue;
    }
    const QPen* pen = curvePen(a, i);
    if (!pen)
      continue;
    const int count = std::min(static_cast<int>(trace->TrialData.size()), *a.trialCount);
    for (int t = 0; t < count; ++t) {
      const arma::Col<double>& column = trace->TrialData[static_cast<size_t>(t)];
      const auto sample = [&column](long long k) { return column(static_cast<arma::uword>(k)); };
      drawClipped(painter, *pen,
                  mapping.map(first, n, static_cast<long long>(column.n_elem),
                              static_cast<long long>(n - 1) * t, sample),
                  clip);
    }
  }
}

void paintGroupCurves(const Axes& a, QPainter* painter, const CurveMapping& mapping,
                      const QRect* clip, int dataSetCount) {
  if (!a.groupIntegrationMode)
    return;
  const int mode = *a.groupIntegrationMode;
  if (mode < 0 || mode > 2)
    return;
  const QList<vornaData::vornaDataSet*>& sets = *a.dataSets;
  for (int i = 0; i < dataSetCount && i < sets.size(); ++i) {
    const vornaData::vornaDataSet* ds = sets.at(i);
    const QPen* pen = curvePen(a, i);
    if (!ds || !ds->visible || !pen || a.channelIndex < 0)
      continue;
    // Mean, mean square or root mean square of the group's channels.
    const arma::Mat<double>& m =
        mode == 0 ? ds->groupMat : (mode == 1 ? ds->groupPowerMat : ds->groupRmsMat);
    if (m.n_rows <= static_cast<arma::uword>(a.channelIndex))
      continue;
    const auto row = static_cast<arma::uword>(a.channelIndex);
    const auto sample = [&m, row](long long k) { return m(row, static_cast<arma::uword>(k)); };
    drawClipped(
        painter, *pen,
        mapping.map(*a.timeStart, a.pointCount, static_cast<long long>(m.n_cols), 0, sample), clip);
  }
}

void paintGlobalPower(const Axes& a, QPainter* painter, const CurveMapping& mapping,
                      int dataSetCount) {
  const QList<vornaData::vornaDataSet*>& sets = *a.dataSets;
  for (int i = 0; i < dataSetCount && i < sets.size(); ++i) {
    const vornaData::vornaDataSet* ds = sets.at(i);
    const QPen* pen = curvePen(a, i);
    if (!ds || !ds->visible || !pen)
      continue;
    const arma::Col<double>& column = ds->globalPower;
    const auto sample = [&column](long long k) { return column(static_cast<arma::uword>(k)); };
    drawClipped(
        painter, *pen,
        mapping.map(*a.timeStart, a.pointCount, static_cast<long long>(column.n_elem), 0, sample),
        nullptr);
  }
}

void paintRaster(const Axes& a, QPainter* painter) {
  if (a.rasterSuppressed || a.dataSets->isEmpty() || !a.rasterPens || !a.rasterBrushes)
    return;
  const vornaData::vornaDataSet* ds = a.dataSets->first();
  if (!ds || ds->markerBitCount < 1)
    return;
  const int rows = std::min(ds->markerBitCount, kMaxRasterRows);
  if (a.rasterPens->size() < rows || a.rasterBrushes->size() < rows)
    return;
  const arma::Mat<unsigned long long>& m = ds->markerMat;
  if (m.n_rows == 0 || m.n_cols == 0)
    return;
  const double band = a.plotRect.height() / rows;
  const double x0 = a.plotRect.left();
  const double top = a.plotRect.bottom();
  const double step = a.xScale;
  const long long limit =
      std::min(static_cast<long long>(m.n_cols), static_cast<long long>(a.pointCount));
  const int shownRows = std::min(static_cast<int>(m.n_rows), rows);
  for (int r = 0; r < shownRows; ++r) {
    QList<QRectF> marks;
    long long c = 0;
    while (c < limit) {
      if (m(static_cast<arma::uword>(r), static_cast<arma::uword>(c)) == 0) {
        ++c;
        continue;
      }
      const long long begin = c;
      while (c < limit && m(static_cast<arma::uword>(r), static_cast<arma::uword>(c)) != 0)
        ++c;
      // The mark reaches one step past its last cell, up to the first empty cell.
      const double width = static_cast<double>(c - begin + 1) * step;
      marks.append(
          QRectF(x0 + static_cast<double>(begin) * step, top - (r + 1) * band, width, band));
    }
    if (marks.isEmpty())
      continue;
    painter->setPen(a.rasterPens->at(r));
    painter->setBrush(a.rasterBrushes->at(r));
    painter->drawRects(marks.constData(), static_cast<int>(marks.size()));
  }
}

void paintBars(const Axes& a, QPainter* painter) {
  const bool channel = a.type == Axes::ChannelArtefactMatrix;
  const double* xMin = channel ? a.channelMatrixXMin : a.globalMatrixXMin;
  const double* yMin = channel ? a.channelMatrixYMin : a.globalMatrixYMin;
  if (!xMin || !yMin)
    return;
  if (channel && (!a.channelMatrixYMax || *a.channelMatrixYMax == *a.channelMatrixYMin))
    return;
  const double xs = a.matrixXPerUnit;
  const double ys = a.matrixYPerUnit;
  if (!std::isfinite(xs) || !std::isfinite(ys) || xs == 0.0 || ys == 0.0)
    return;
  const QVornaEEGViewBarSet& bars = a.bars;
  QPen pen = bars.pen;
  QBrush brush = bars.brush;
  brush.setStyle(Qt::SolidPattern);
  const arma::uword n = std::min({bars.x.n_elem, bars.heights.n_elem, bars.widths.n_elem,
                                  static_cast<arma::uword>(bars.colours.size())});
  for (arma::uword i = 0; i < n; ++i) {
    const double x = (bars.x(i) - 0.5 * bars.widths(i) - *xMin) / xs + a.plotRect.left();
    const double y = a.plotRect.top() - *yMin / ys;
    if (!std::isfinite(x) || !std::isfinite(y))
      continue;
    const QColor colour = bars.colours.at(static_cast<qsizetype>(i));
    pen.setColor(colour);
    brush.setColor(colour);
    painter->setPen(pen);
    painter->setBrush(brush);
    painter->drawRect(QRectF(x, y, bars.widths(i) / xs, bars.heights(i) / ys).normalized());
  }
}

void paintWavelet(const Axes& a, QPainter* painter) {
  const int index = a.navigator->currentDataSetIndex;
  if (index < 0 || index >= a.dataSets->size())
    return;
  const vornaData::vornaDataSet* ds = a.dataSets->at(index);
  if (!ds || !ds->visible || a.pixmap.isNull())
    return;
  const QRectF& r = a.plotRect;
  painter->drawPixmap(QRect(static_cast<int>(r.x()), static_cast<int>(r.y()),
                            static_cast<int>(r.width()), static_cast<int>(r.height())),
                      a.pixmap);
}

} // namespace

void QVornaEEGViewAxes::paintData(QPainter* painter, int analysisType, int dataStage) {
  if (!painter || !configured || hiddenByGrouping || plotRect.width() <= 0.0 ||
      plotRect.height() <= 0.0 || pointCount < 0)
    return;
  if (!dataSets || !navigator || !timeStart || !amplitudeMin || !polarity ||
      !std::isfinite(xScale) || !std::isfinite(yScale))
    return;

  // Without a main window (the global-power box's own panel in tests) every listed data set
  // counts.
  const int dataSetCount =
      mainWindow ? mainWindow->dataSetCount : static_cast<int>(dataSets->size());
  CurveMapping mapping;
  mapping.x0 = plotRect.left();
  mapping.bottom = plotRect.top();
  mapping.top = plotRect.bottom();
  mapping.xScale = xScale;
  mapping.yScale = yScale;
  mapping.amplitudeMin = *amplitudeMin;

  switch (type) {
  case Channel:
  case ChannelGroup: {
    if (!amplitudeMax || amplitudeMax == amplitudeMin)
      return;
    mapping.mirrored = *polarity;
    QRect clipRect;
    const bool clip = mainWindow && mainWindow->isActionChecked(QStringLiteral("ClipData"));
    if (clip)
      clipRect = QRect(static_cast<int>(plotRect.x()), static_cast<int>(plotRect.y()),
                       static_cast<int>(plotRect.width()), static_cast<int>(plotRect.height()));
    if (type == Channel)
      paintChannelCurves(*this, painter, mapping, clip ? &clipRect : nullptr, dataSetCount,
                         analysisType, dataStage);
    else
      paintGroupCurves(*this, painter, mapping, clip ? &clipRect : nullptr, dataSetCount);
    return;
  }
  case GlobalPower:
    if (!amplitudeMax || amplitudeMax == amplitudeMin)
      return;
    paintGlobalPower(*this, painter, mapping, dataSetCount);
    return;
  case ArtefactStrip:
    paintRaster(*this, painter);
    return;
  case ChannelArtefactMatrix:
  case GlobalPowerArtefactMatrix:
    paintBars(*this, painter);
    return;
  case ChannelWavelet:
  case GlobalPowerWavelet:
    paintWavelet(*this, painter);
    return;
  default:
    return;
  }
}

} // namespace QVornaMainWindow
