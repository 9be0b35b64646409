// The step picture of an EEG view panel: one level per interval (an interval mean) drawn as a
// horizontal run over the interval's time span, cut at the panel's edges. Canvas units, y up.
#include "views/qvornaeegviewaxes.h"

#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include <QtGui/QPainter>
#include <QtWidgets/QRadioButton>

#include <cmath>

namespace QVornaMainWindow {

namespace {

// The interval levels of data set ds for panel a: one per interval, or null when the data set
// has none for this panel.
const arma::Col<double>* traceLevels(const QVornaEEGViewAxes& a,
                                     const vornaData::vornaDataSet& ds) {
  // The sign is tested before the cast, because a negative index turned into size_t would become a
  // huge number.
  if (a.channelIndex < 0 || size_t(a.channelIndex) >= ds.dataTraces.size())
    return nullptr;
  const vornaData::vornaDataTrace* trace = ds.dataTraces[size_t(a.channelIndex)];
  // This points into the data set's own column without copying it, so the pointer holds only as
  // long as the data set does.
  return trace ? &trace->ViewMat : nullptr;
}

// The whole matrix is handed back; the caller reads row channelIndex, with one column per
// interval. For a group panel channelIndex therefore counts groups.
const arma::Mat<double>* groupLevels(const QVornaEEGViewAxes& a,
                                     const vornaData::vornaDataSet& ds) {
  // A missing mode pointer becomes -1, which matches none of the choices below and so ends in
  // null, as does any mode other than 0, 1 or 2.
  const int mode = a.groupIntegrationMode ? *a.groupIntegrationMode : -1;
  const arma::Mat<double>* m = mode == 0   ? &ds.groupViewMat
                               : mode == 1 ? &ds.groupPowerViewMat
                               : mode == 2 ? &ds.groupRmsViewMat
                                           : nullptr;
  if (!m || a.channelIndex < 0 || m->n_rows <= arma::uword(a.channelIndex))
    return nullptr;
  return m;
}

} // namespace

// Each visible data set gives its own curve in its own pen. With custom intervals the runs are
// separate lines, since the intervals may leave gaps or overlap; with equal steps they are joined
// into one polyline with vertical risers.
void QVornaEEGViewAxes::paintSteps(QPainter* painter) {
  if (type != Channel && type != GlobalPower && type != ChannelGroup)
    return;
  const double w = plotRect.width();
  const double h = plotRect.height();
  // Written as !(w > 0) rather than w <= 0 so that a NaN size is turned away too.
  if (!painter || !configured || hiddenByGrouping || !(w > 0) || !(h > 0))
    return;
  if (!dataSets || !navigator || !intervalManager || !stepCount || !timeStart || !stepStart ||
      !stepLength || !amplitudeMax || !amplitudeMin || !polarity)
    return;
  if (*stepCount < 1 || !std::isfinite(xScale) || xScale == 0.0F || !std::isfinite(yScale) ||
      yScale == 0.0F)
    return;
  const double x0 = plotRect.left();
  const double y0 = plotRect.top(); // the lower edge (y up)
  const double right = x0 + w;
  const double top = y0 + h;
  const double s = yScale;
  // Global power has its own lower limit and is not mirrored by the polarity switch; the other
  // panel types share amplitudeMin.
  const double aMin = type == GlobalPower ? double(navigator->MinAmpGP) : double(*amplitudeMin);
  const bool mirrored = type != GlobalPower && *polarity;
  const int first = *timeStart;
  const bool custom =
      intervalManager->customLengthRadio && intervalManager->customLengthRadio->isChecked();
  const QList<QPen*>& pens = navigator->secondDataSetPens;

  // Without a main window (a panel on its own) every listed data set counts.
  const int dataSetCount = mainWindow ? mainWindow->dataSetCount : int(dataSets->size());
  for (int i = 0; i < dataSetCount; ++i) {
    // Data set and pen are paired by position, so a data set beyond the end of the pen list is not
    // drawn.
    if (i >= pens.size() || !pens[i] || i >= dataSets->size())
      continue;
    const vornaData::vornaDataSet* ds = dataSets->at(i);
    if (!ds || !ds->visible)
      continue;
    const arma::Col<double>* column = nullptr;
    const arma::Mat<double>* matrix = nullptr;
    if (type == Channel)
      column = traceLevels(*this, *ds);
    else if (type == GlobalPower)
      column = &ds->globalPowerView;
    else
      matrix = groupLevels(*this, *ds);
    if (!column && !matrix)
      continue;
    const long long levels = column ? (long long)column->n_elem : (long long)matrix->n_cols;
    // The lambda does no range test of its own: both loops below compare the index with levels
    // before calling it.
    const auto level = [&](long long j) {
      return column ? (*column)(arma::uword(j))
                    : (*matrix)(arma::uword(channelIndex), arma::uword(j));
    };
    // Maps a level to canvas height. With y0 = 10, top = 110, s = 2 and aMin = -5, a level of 5
    // lies at 10 + 2 * 10 = 30, or mirrored at 110 - 20 = 90.
    const auto yAt = [&](double v) {
      return mirrored ? top - s * (v - aMin) : y0 + s * (v - aMin);
    };
    painter->setPen(*pens[i]);
    painter->setBrush(Qt::NoBrush);

    if (custom) {
      const std::vector<vornaData::vornaInterval>& list = intervalManager->DefIntervals;
      QVarLengthArray<QLineF, 64> lines;
      // Stops at the shortest of the step count, the levels and the interval list, which need not
      // agree in length.
      for (long long j = 0; j < *stepCount && j < levels && j < (long long)list.size(); ++j) {
        const double xb = x0 + double(float(list[size_t(j)].begin - first) * xScale);
        const double xe = x0 + double(float(list[size_t(j)].end - first) * xScale);
        if (!std::isfinite(xb) || !std::isfinite(xe) || xb == xe)
          continue;
        const double y = yAt(level(j));
        if (!std::isfinite(y))
          continue;
        // The run is cut to the panel after its ends are put in order. In a panel from 0 to 100, a
        // run from 120 to 150 gives a = 120 and b = 100, so a > b marks it as wholly outside.
        const double a = std::max(std::min(xb, xe), x0);
        const double b = std::min(std::max(xb, xe), right);
        if (a > b)
          continue;
        lines.append(QLineF(a, y, b, y));
      }
      if (!lines.isEmpty())
        painter->drawLines(lines.constData(), int(lines.size()));
      continue;
    }

    const int length = *stepLength;
    // Canvas x of the first step's start; it lies left of the panel when the steps begin before
    // the first sample shown.
    const double base = x0 + double(float(*stepStart - first) * xScale);
    QPolygonF line;
    for (long long k = 0; k < *stepCount; ++k) {
      const double xb = base + double(float(k * length) * xScale);
      const double xe = base + double(float((k + 1) * length) * xScale);
      if (!std::isfinite(xb) || !std::isfinite(xe))
        continue;
      // For example, with a panel from 0 to 100, base -20 and steps 50 wide, the first step starts
      // the line at x = 0. The next adds x = 30 twice, at the old and the new height, which makes
      // the riser. The fourth starts at 130, so its riser is put on the right edge and the loop
      // ends.
      if (!line.isEmpty()) {
        // The riser at the interval's start, at the last level's height.
        const double lastY = line.last().y();
        if (xb <= x0 && x0 < xe)
          line.append(QPointF(x0, lastY));
        else if (x0 < xb && xb <= right)
          line.append(QPointF(xb, lastY));
        else if (xb > right)
          line.append(QPointF(right, lastY));
        else if (xb == x0 && xe == x0)
          line.append(QPointF(xb, lastY));
      }
      if (k >= levels)
        break;
      const double y = yAt(level(k));
      if (xb > right) {
        if (std::isfinite(y))
          line.append(QPointF(right, y));
        break;
      }
      // No point is added for a non-finite level, so a line already begun keeps its last height
      // across this step.
      if (!std::isfinite(y))
        continue;
      if (xe <= x0 && xb != x0)
        continue; // wholly left of the panel
      if (xb <= x0 && x0 < xe)
        line.append(QPointF(x0, y));
      else if (x0 < xb)
        line.append(QPointF(xb, y));
      else if (xb == x0 && xe == x0)
        line.append(QPointF(x0, y));
    }
    if (line.isEmpty())
      continue;
    // The points so far mark only where levels start, so the last one still needs its run, up to
    // the end of the steps or the panel's edge, whichever comes first.
    const double end = std::min(base + double(float(*stepCount * length) * xScale), right);
    line.append(QPointF(end, line.last().y()));
    painter->drawPolyline(line);
  }
}

} // namespace QVornaMainWindow
