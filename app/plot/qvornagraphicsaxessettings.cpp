// The graphics axes records: tick rule application, window extremes and the amplitude range.
#include "plot/qvornagraphicsaxessettings.h"

#include "document/qvornadoc.h"
#include "document/resultssignalset.h"
#include "document/sensorlabels.h"
#include "matrix/reductions.h"
#include "matrix/selection.h"
#include "plot/qvornaticks.h"
#include "shell/names.h"

#include <cfloat>
#include <cmath>

namespace QVornaPlot {

namespace {

// A window extreme that can stand for an amplitude: finite and not one of the sentinels an empty
// search leaves behind.
bool usable(double v) { return std::isfinite(v) && std::fabs(v) < DBL_MAX; }

// A window without variation at `value` keeps the last range where that holds the value (no jump
// while scrolling along a flat stretch); otherwise the range is laid around the value, so a
// constant trace is seen at its level.
void holdFlat(double value, double& lastMin, double& lastMax) {
  // With a last range of 0 to 10, a flat 5 changes nothing. A flat 20 gives half = 1 and the range
  // 19 to 21, a flat -20 gives -21 to -19, and a flat 0 outside the last range gives -0.5 to 0.5.
  if (value >= lastMin && value <= lastMax)
    return;
  const double half = value != 0.0 ? 0.05 * std::fabs(value) : 0.5;
  lastMin = value - half;
  lastMax = value + half;
}

// The clamp is done on the double, since converting a value beyond int's range is undefined. With
// n = 0 the result is 0, which is no valid index, so callers check for empty data first.
int clampIndex(double v, int n) {
  const double c = std::clamp(v, 0.0, double(std::max(n - 1, 0)));
  return static_cast<int>(c);
}

// One active step is enough for sourceAt to hand out the processed samples instead of the recorded
// ones.
bool anyTraceProcessing(const vornaData::vornaDataTrace& t) {
  return t.BaselineActive || t.LowPassActive || t.HighPassActive || t.Differentiate;
}

bool anyRecordProcessing(const ResultsSignal& s) {
  return s.baselineActive || s.filter1Active || s.filter2Active || s.derivativeActive;
}

} // namespace

// The lists run in parallel and must grow together. Each settings object adds one slot when it is
// constructed, and updateAmplitudeRange finds its slot by signalIndex, so the slots have to stand
// in signal order. Equal limits of 0 mark a slot that updateTicks passes over.
void QVornaGraphicsScales::addAxesScale() {
  freqMin.append(0.0);
  freqMax.append(0.0);
  freqTickCount.append(0);
  freqTickOffset.append(0.0);
  freqTickStep.append(0.0);
  freqPerUnit.append(0.0);
  freqTickLength.append(0);
  freqSpan.append(0.0);
}

void QVornaGraphicsScales::updateTicks() {
  // One time range serves all axes that share these scales, whereas frequency ranges are kept per
  // slot.
  const QVornaTicks time = computeTicks(tMin, tMax);
  timeTickStep = time.step;
  timeTickOffset = time.offset;
  timeTickCount = time.count;
  for (qsizetype k = 0; k < freqMin.size(); ++k) {
    if ((freqMax[k] - freqMin[k]) * 0.25 == 0.0)
      continue; // a slot in time display keeps its ticks
    const QVornaTicks f = computeTicks(freqMin[k], freqMax[k]);
    freqTickStep[k] = f.step;
    freqTickOffset[k] = f.offset;
    freqTickCount[k] = f.count;
  }
}

QVornaGraphicsAxesSettings::QVornaGraphicsAxesSettings(QVornaGraphicsScales* sharedScales,
                                                       QVornaMainWindow::QVornaDoc* doc)
    : document(doc), scales(sharedScales) {
  if (scales)
    scales->addAxesScale();
}

// The pens are deleted here; the document and the shared scales are only pointed to and are left
// alone. The slot added to the scales stays as well.
QVornaGraphicsAxesSettings::~QVornaGraphicsAxesSettings() {
  qDeleteAll(eventPens);
  qDeleteAll(deactivatedEventPens);
}

bool QVornaGraphicsAxesSettings::source(GraphicsSignalSource& out) const {
  return sourceAt(signalIndex, out);
}

// On success the pointers in out lead into the document's own records, so they must not be kept
// once those records change or go. On failure the contents of out must not be used.
bool QVornaGraphicsAxesSettings::sourceAt(int index, GraphicsSignalSource& out) const {
  if (!document || index < 0)
    return false;
  // Reset first, because the results branch sets no spectrum pointers and values of an earlier
  // lookup would otherwise remain.
  out = GraphicsSignalSource();
  if (dataOwner != 0 || analysisType == QVorna::VIEWRESULTS) {
    const ResultsSignalSet* set = document->resultsSignalSets.value(0, nullptr);
    if (!set || index >= int(set->signalRecords.size()) || !set->signalRecords[size_t(index)])
      return false;
    const ResultsSignal& s = *set->signalRecords[size_t(index)];
    out.regular = s.regularlySampled;
    out.rate = s.sampleRate;
    out.values = anyRecordProcessing(s) ? &s.processedSamples : &s.samples;
    out.times = &s.sampleTimes;
    out.overlays = &s.overlays;
    out.overlayFilled = s.overlayFlags;
    out.markerLimit = 0; // results records never show sample markers
    out.name = s.signalName;
    out.unit = s.unit;
    out.title = s.panelTitle;
    out.legend = s.legendName;
    return true;
  }
  const vornaData::vornaDataSet* ds = document->dataSets.value(0, nullptr);
  if (!ds || index >= int(ds->dataTraces.size()) || !ds->dataTraces[size_t(index)])
    return false;
  const vornaData::vornaDataTrace& t = *ds->dataTraces[size_t(index)];
  out.regular = t.Equidistant;
  out.rate = t.SampleRate;
  out.values = anyTraceProcessing(t) ? &t.DataCalc : &t.Data;
  // Lets windowExtremes use the prepared levels for recorded samples only; processed samples are
  // walked directly.
  out.recorded = out.values == &t.Data;
  out.times = &t.Time;
  out.overlays = &t.OverlayTraces;
  out.filled = t.DrawFromAxis;
  out.overlayFilled = t.OverlayDrawFromAxis;
  out.markerLimit = t.MaxMarkers;
  out.spectrumX = &t.SpectrumFrequencies;
  out.spectrumY = &t.SpectrumAmplitude;
  out.name = QVornaMainWindow::traceLabel(*ds, index);
  out.unit = t.Unit.toQString();
  return true;
}

// Returns the minimum and writes the maximum to maxValue. It also changes state: the extremes
// found are remembered as the last good range, which is the answer when a later window has none.
double QVornaGraphicsAxesSettings::windowExtremes(double& maxValue) {
  // The start values are reversed on purpose of the test below: if nothing is searched they stay
  // in place, fail usable, and the last good range is returned.
  double mx = -DBL_MAX;
  double mn = DBL_MAX;
  GraphicsSignalSource src;
  if (scales && source(src) && src.values && !src.values->is_empty()) {
    const arma::vec& v = *src.values;
    const int n = int(v.n_elem);
    if (dataOwner != 0 || analysisType == QVorna::VIEWRESULTS) {
      // Times become sample indices: at 250 samples per second, tMin = 2 gives 500. For results,
      // tMax = 4 gives 1001, one further than the 1000 of the time display below, both limited to
      // the last sample.
      const int first = clampIndex(std::trunc(scales->tMin * src.rate), n);
      const int last = clampIndex(std::trunc(scales->tMax * src.rate + 1.0), n);
      mn = vornaMatrix::segmentmin_d(v, first, last);
      mx = vornaMatrix::segmentmax_d(v, first, last);
    } else if (timeDomain == 1) {
      const int first = clampIndex(std::trunc(scales->tMin * src.rate), n);
      const int last = clampIndex(std::trunc(scales->tMax * src.rate), n);
      // The levels are asked for only when the window spans at least two indices; otherwise the
      // direct walk does the work.
      const QVornaMainWindow::EegTracePyramid* levels =
          src.recorded && first < last ? scales->levels.of(v) : nullptr;
      if (levels) {
        // One lookup for both extremes; a window without a number keeps the walks' sentinels.
        if (!GraphicsTraceLevels::extremes(levels, v.memptr(), first, last, mn, mx)) {
          mn = DBL_MAX;
          mx = -DBL_MAX;
        }
      } else {
        mn = vornaMatrix::segmentmin_d(v, first, last);
        mx = vornaMatrix::segmentmax_d(v, first, last);
      }
    } else if (src.spectrumY && !src.spectrumY->is_empty()) {
      // In frequency display the whole spectrum counts, not just the part between the slot's
      // frequency limits.
      mn = vornaMatrix::min_d(*src.spectrumY);
      mx = vornaMatrix::max_d(*src.spectrumY);
    }
  }
  // Two cases meet here. A flat window may first move the last range around its value; an empty or
  // non-finite one leaves that range as it was. Either way the caller gets a range it can draw.
  if (mn == mx || !usable(mn) || !usable(mx)) {
    if (mn == mx && usable(mn))
      holdFlat(mn, lastGoodMin, lastGoodMax);
    maxValue = lastGoodMax;
    return lastGoodMin;
  }
  lastGoodMin = mn;
  lastGoodMax = mx;
  maxValue = mx;
  return mn;
}

// Returns true only for finite extremes that differ; on false the caller must not use mn and mx.
bool QVornaGraphicsAxesSettings::searchTimedWindow(const arma::vec& values, const arma::vec& times,
                                                   double from, double to, double& mn, double& mx,
                                                   bool keepIndices) {
  // Each time needs a value; surplus values are accepted.
  if (times.n_elem == 0 || values.n_elem < times.n_elem)
    return false;
  int last = 0;
  int minAt = -1;
  int maxAt = -1;
  const int first =
      vornaMatrix::FindMinMaxAndTimeLimit(&last, &mn, &minAt, &mx, &maxAt, values, times, from, to);
  // Stored before the extremes are judged, so the indices belong to this window even when the
  // result is false.
  if (keepIndices) {
    firstVisibleIndex = first;
    lastVisibleIndex = last;
    minIndex = minAt;
    maxIndex = maxAt;
  }
  // Every time before the window leaves the search's sentinels: treat it as an empty window.
  return usable(mn) && usable(mx) && mn != mx;
}

// Finds the range of the visible window, widens it by the overlays, adds a margin and lays out the
// ticks. A manual range skips the changes to the window values, but the search for visible indices
// still runs.
void QVornaGraphicsAxesSettings::updateAmplitudeRange() {
  GraphicsSignalSource src;
  if (signalIndex < 0 || !scales || !source(src) || !src.values) {
    // Without a source, scales or values windowExtremes has nothing to search and hands back the
    // last good range.
    if (!manualRange) {
      double mx = 0.0;
      windowMin = windowExtremes(mx);
      windowMax = mx;
    }
  } else {
    const bool results = dataOwner != 0 || analysisType == QVorna::VIEWRESULTS;
    if (timeDomain == 1 || results) {
      if (src.regular) {
        if (!manualRange) {
          double mx = 0.0;
          windowMin = windowExtremes(mx);
          windowMax = mx;
        }
      } else {
        double mn = 0.0;
        double mx = 0.0;
        // Irregular samples cannot be indexed by rate, so the time vector is searched. This is
        // done for a manual range too, because it refreshes the visible indices.
        const bool good =
            searchTimedWindow(*src.values, *src.times, scales->tMin, scales->tMax, mn, mx, true);
        if (!manualRange) {
          if (good) {
            lastGoodMin = windowMin = mn;
            lastGoodMax = windowMax = mx;
          } else {
            windowMin = lastGoodMin;
            windowMax = lastGoodMax;
          }
        }
      }
      if (!manualRange && timeDomain == 1 && src.overlays) {
        for (int overlay : *src.overlays) {
          GraphicsSignalSource o;
          if (!sourceAt(overlay, o) || !o.values)
            continue;
          double mn = 0.0;
          double mx = 0.0;
          if (o.regular) {
            // A regular overlay is measured by the settings of its own signal, with their scales
            // and display mode, and the call updates their last good range. Without such settings
            // the overlay adds nothing.
            QVornaGraphicsAxesSettings* other =
                document->graphicsAxesSettings.value(overlay, nullptr);
            if (!other)
              continue;
            mn = other->windowExtremes(mx);
          } else {
            // The indices found go into locals, so the visible indices of this axes keep
            // describing its own signal.
            int last = 0;
            int a = -1;
            int b = -1;
            if (o.times->n_elem == 0 || o.values->n_elem < o.times->n_elem)
              continue;
            vornaMatrix::FindMinMaxAndTimeLimit(&last, &mn, &a, &mx, &b, *o.values, *o.times,
                                                scales->tMin, scales->tMax);
            if (!usable(mn) || !usable(mx) || mn == mx)
              continue;
          }
          // Overlays can only widen the range. The last good range is left out of this and stays
          // that of the signal alone.
          windowMin = std::min(windowMin, mn);
          windowMax = std::max(windowMax, mx);
        }
      }
    } else if (src.spectrumX && src.spectrumY) {
      // The spectrum is searched like an irregular trace, with frequencies in the place of times.
      // The size check below guards against an index without a slot.
      const int k = signalIndex;
      double mn = 0.0;
      double mx = 0.0;
      const bool good = k < scales->freqMin.size() &&
                        searchTimedWindow(*src.spectrumY, *src.spectrumX, scales->freqMin[k],
                                          scales->freqMax[k], mn, mx, true);
      if (!manualRange) {
        if (good) {
          lastGoodMin = windowMin = mn;
          lastGoodMax = windowMax = mx;
        } else {
          windowMin = lastGoodMin;
          windowMax = lastGoodMax;
        }
      }
    }
  }
  // A manual range counts only when yMax lies above yMin; otherwise the limits are laid around the
  // stored window values.
  if (manualRange && yMax > yMin) {
    // The range typed into the properties dock stands; only its ticks follow.
    setAmplitudeTicks();
    return;
  }
  // A window of -50 to 150 has a margin of 20 and gives limits of -70 to 170. The window values
  // are kept apart from the limits, so the margin does not grow from call to call.
  const double margin = (windowMax - windowMin) * 0.1;
  yMin = windowMin - margin;
  yMax = windowMax + margin;
  setAmplitudeTicks();
}

// The tick fields are stored, not worked out when read, so this must follow every change of yMin
// or yMax.
void QVornaGraphicsAxesSettings::setAmplitudeTicks() {
  const QVornaTicks t = computeTicks(yMin, yMax);
  yTickStep = t.step;
  yFirstTick = t.first;
  yTickOffset = t.offset;
  yTickRange = t.span;
  yTickCount = t.count;
}

} // namespace QVornaPlot
