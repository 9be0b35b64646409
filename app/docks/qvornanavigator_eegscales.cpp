// The navigator's settings that the EEG view's panels draw with: format objects, the display
// window announced after an analysis, the fitted amplitude limits and the tick records.
#include "docks/qvornanavigator.h"

#include "mainwindow/qvornamain.h"
#include "views/qvornaeegview.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>

#include <cmath>
#include <functional>
#include <limits>

namespace QVornaDockWidgets {

namespace {

QPen formatPen(const QColor& colour, Qt::PenStyle style) {
  return QPen(QBrush(colour), 0, style, Qt::SquareCap, Qt::BevelJoin);
}

vornaData::vornaDataSet* firstDataSet(const QVornaMainWindow::QVornaDoc* doc) {
  return doc && !doc->dataSets.isEmpty() ? doc->dataSets.first() : nullptr;
}

} // namespace

void QVornaNavigator::createEegFormatObjects() {
  whiteBrush = std::make_unique<QBrush>(QColor(255, 255, 255), Qt::SolidPattern);
  AxesBackGroundColor = std::make_unique<QColor>(236, 236, 236);
  AxesBackGroundBrush = std::make_unique<QBrush>(*AxesBackGroundColor, Qt::SolidPattern);
  AxesBaselineColor = std::make_unique<QColor>(220, 220, 255);
  AxesBaselineBrush = std::make_unique<QBrush>(*AxesBaselineColor, Qt::SolidPattern);
  greyBrush = std::make_unique<QBrush>(QColor(Qt::gray), Qt::SolidPattern);
  AxesTitleFontColor = std::make_unique<QColor>(0, 0, 0);
  AxesAxesPen = std::make_unique<QPen>(formatPen(Qt::gray, Qt::SolidLine));
  AxesCursorPen = std::make_unique<QPen>(formatPen(Qt::black, Qt::DashLine));
  titleDashPen = std::make_unique<QPen>(formatPen(*AxesTitleFontColor, Qt::DashLine));
  AxesTriggerPen = std::make_unique<QPen>(formatPen(Qt::black, Qt::SolidLine));
  AxesTickPen = std::make_unique<QPen>(formatPen(Qt::lightGray, Qt::SolidLine));
  AxesGridPen = std::make_unique<QPen>(formatPen(Qt::lightGray, Qt::SolidLine));
  AxesFramePen = std::make_unique<QPen>(formatPen(Qt::black, Qt::SolidLine));
  blackDotPen = std::make_unique<QPen>(formatPen(Qt::black, Qt::DotLine));
  greyDotPen = std::make_unique<QPen>(formatPen(Qt::gray, Qt::DotLine));
  lightGreyPen = std::make_unique<QPen>(formatPen(Qt::lightGray, Qt::SolidLine));
  largeLabelFont = std::make_unique<QFont>(QStringLiteral("Sans Serif"), 12, QFont::Normal);
  AxesTickCaptionFont = std::make_unique<QFont>(QStringLiteral("Helvetica"), 14, QFont::Light);
  AxesTitleFont = std::make_unique<QFont>(QStringLiteral("Helvetica"), 14, QFont::Black);
  tickLabelFont = std::make_unique<QFont>(QStringLiteral("Sans Serif"), 6, QFont::Normal);
  const QColor table[] = {{150, 50, 20}, {255, 0, 0},  {255, 150, 50}, {255, 255, 50},
                          {50, 255, 30}, {50, 0, 255}, {255, 0, 200},  {120, 120, 120}};
  for (const QColor& colour : table)
    colorTableBrushes.append(QBrush(colour, Qt::SolidPattern));
  for (const QColor& colour : table)
    colorTablePens.append(QPen(colour));
}

void QVornaNavigator::fillTickRecord(QVornaTickRecord& rec, double lower, double upper, int divisor,
                                     bool time) {
  const double rough = (upper - lower) / divisor;
  if (!(rough > 0.0) || !std::isfinite(rough))
    return;
  const double f = std::pow(10.0, std::floor(std::log10(rough)));
  const double step = rough > 5 * f ? 5 * f : (rough > 2 * f ? 2 * f : f);
  const double hi = std::ceil(upper / step);
  const double lo = std::floor(lower / step);
  rec.lower = lower;
  rec.upper = upper;
  rec.roughStep = rough;
  rec.step = step;
  rec.axisStart = lo * step;
  rec.axisEnd = hi * step;
  rec.span = rec.axisEnd - rec.axisStart;
  rec.count = std::max(static_cast<int>(hi - lo), divisor);
  rec.firstOffset = lower - rec.axisStart + (time ? 1.0 : 0.0);
}

void QVornaNavigator::setNavigationParameters(float sampRate, int channels, int points, int minTime,
                                              int maxTime, int minBaseline, int maxBaseline,
                                              int trigger, int cursor, int nFrequ, double, double,
                                              double) {
  sampleRate = sampRate;
  nChannels = channels;
  NPoints = points;
  MinTime = minTime;
  MaxTime = maxTime;
  MinBaseline = minBaseline;
  MaxBaseline = maxBaseline;
  TriggerPoint = trigger;
  CursorPoint = cursor;
  NFrequ = nFrequ;
  const int n = MaxTime - MinTime;
  visibleBaselineStart = std::clamp(MinBaseline - MinTime, 0, std::max(n, 0));
  visibleBaselineEnd = std::clamp(MaxBaseline - MinTime, 0, std::max(n, 0));
  visibleBaselineLength = visibleBaselineEnd - visibleBaselineStart;
}

void QVornaNavigator::setComboBoxItems(const QStringList& items) {
  if (!navigatorChannelButton)
    return;
  navigatorChannelButton->clear();
  navigatorChannelButton->addItems(items);
}

void QVornaNavigator::updateScalesAndOverview() {
  if (!(sampleRate > 0.0F))
    return;
  const double ms = double(1000.0F / sampleRate);
  fillTickRecord(viewTimeTicks, (MinTime - TriggerPoint) * ms, (MaxTime - TriggerPoint) * ms, 4,
                 true);
  fillTickRecord(viewAmpTicks, MinAmp, MaxAmp, 4, false);
  fillTickRecord(viewFreqTicks, MinFreq, MaxFreq, 4, false);
  fillTickRecord(viewGPTicks, MinAmpGP, MaxAmpGP, 4, false);
  fillTickRecord(viewZoomTicks, MinAmpZoom, MaxAmpZoom, 4, false);
}

void QVornaNavigator::updateTimeAxisTicks() {
  const QVornaMainWindow::QVornaEEGView* view = links.eegView;
  const vornaData::vornaDataSet* ds = firstDataSet(links.doc);
  if (!view || !ds || ds->dataTraces.empty() || !ds->dataTraces.front())
    return;
  const vornaData::vornaDataTrace& trace = *ds->dataTraces.front();
  if (!(trace.SampleRate > 0.0))
    return;
  const double ms = double(1000.0F / float(trace.SampleRate));
  const double s = view->firstVisiblePoint;
  fillTickRecord(rawWindowTimeTicks, s * ms, (s + double(trace.Data.n_elem)) * ms, 6, true);
}

void QVornaNavigator::refreshBaseline() {
  QVornaMainWindow::QVornaDoc* doc = links.doc;
  if (!doc || MinBaseline == 0 || MinBaseline > MaxBaseline)
    return;
  const bool calc = calcBaselineCheck && calcBaselineCheck->isChecked();
  QMutexLocker lock(&doc->documentMutex);
  for (vornaData::vornaDataSet* ds : doc->dataSets) {
    if (!ds)
      continue;
    // Each step on its own: a data set without a baseline still gets its view columns.
    const auto step = [](const char* what, const std::function<void()>& run) {
      try {
        run();
      } catch (const std::exception& e) {
        qWarning("%s of a data set: %s", what, e.what());
      }
    };
    step("baseline", [&] {
      if (calc)
        ds->calcBaseline(MinBaseline, MaxBaseline, false);
      else
        ds->clearBaseline(false);
    });
    step("global power", [&] { ds->calcGlobalPower(); });
    // One view column entry per sample: the panels pick their window out of it.
    const vornaData::vornaDataTrace* lead =
        ds->dataTraces.empty() ? nullptr : ds->dataTraces.front();
    if (lead)
      step("view columns", [&] { ds->calcViewMat(0, 1, static_cast<int>(lead->Data.n_elem)); });
  }
}

void QVornaNavigator::AdjustAmpBoth(int scaleType) {
  amplitudeAdjustments << scaleType;
  QVornaMainWindow::QVornaDoc* doc = links.doc;
  if (!doc || (scaleType != 0 && scaleType != 1))
    return;
  float lo = 3e20F;
  float hi = -3e20F;
  const auto take = [&](double v) {
    if (std::isfinite(v)) {
      lo = std::min(lo, float(v));
      hi = std::max(hi, float(v));
    }
  };
  {
    QMutexLocker lock(&doc->documentMutex);
    for (const vornaData::vornaDataSet* ds : doc->dataSets) {
      if (!ds)
        continue;
      if (scaleType == 1) {
        for (double v : ds->globalPowerView)
          take(v);
        continue;
      }
      // A recording's trigger channel holds event codes, not amplitudes: it would flatten
      // every curve.
      for (const vornaData::vornaDataTrace* trace : ds->dataTraces)
        if (trace && trace->Name.toQString().trimmed() != QLatin1String("Status"))
          for (double v : trace->ViewMat)
            take(v);
    }
  }
  if (lo > hi)
    return; // nothing loaded: the limits stay
  if (scaleType == 0) {
    if (CenterAmp && CenterAmp->isChecked()) {
      if (std::abs(lo) > std::abs(hi))
        hi = -lo;
      else if (std::abs(lo) < std::abs(hi))
        lo = -hi;
    }
    MinAmp = MinAmpZoom = lo;
    MaxAmp = MaxAmpZoom = hi;
  } else {
    MinAmpGP = lo;
    MaxAmpGP = hi;
  }
  updateScalesAndOverview();
}

} // namespace QVornaDockWidgets
