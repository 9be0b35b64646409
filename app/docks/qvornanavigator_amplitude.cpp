// The navigator's amplitude limits: the two spin boxes, the navigation type, the fits to the
// loaded data, the rounding buttons and the polarity swap.
#include "docks/qvornanavigator.h"

#include "document/qvornadoc.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/waveletheader.h"
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QVornaDockWidgets {

void QVornaNavigator::refreshView() {
  if (links.eegView)
    links.eegView->refreshPixmap(nullptr, false);
}

void QVornaNavigator::afterAmplitudeChange(bool legend) {
  updateScalesAndOverview();
  updateTimeAxisTicks();
  refreshView();
  updateViewScales();
  if (legend && links.glViewer) {
    // The head's bands and the legend follow the new limits.
    links.glViewer->m_headColorsDirty = true;
    links.glViewer->m_legendDirty = true;
    links.glViewer->updateLegend();
    links.glViewer->update();
  }
}

void QVornaNavigator::OnMaxAmpValueChanged(double d) {
  fitAmplitudeBoxes();
  switch (navigateType) {
  case 0: {
    float& edited = polarityInverted ? MinAmp : MaxAmp;
    if (edited != float(d)) {
      edited = float(d);
      afterAmplitudeChange(true);
    }
    if (CenterAmp->isChecked())
      MinAmpSpin->setValue(-double(edited));
    break;
  }
  case 1:
    MaxAmpGP = float(d);
    afterAmplitudeChange(false);
    break;
  case 2:
    MaxAmpZoom = float(d);
    afterAmplitudeChange(false);
    if (CenterAmp->isChecked())
      MinAmpSpin->setValue(-double(MaxAmpZoom));
    break;
  default:
    break;
  }
}

void QVornaNavigator::OnMinAmpValueChanged(double d) {
  fitAmplitudeBoxes();
  switch (navigateType) {
  case 0: {
    float& edited = polarityInverted ? MaxAmp : MinAmp;
    if (edited != float(d)) {
      edited = float(d);
      afterAmplitudeChange(true);
    }
    if (CenterAmp->isChecked())
      MaxAmpSpin->setValue(-double(edited));
    break;
  }
  case 1:
    MinAmpGP = float(d);
    afterAmplitudeChange(false);
    break;
  case 2:
    MinAmpZoom = float(d);
    afterAmplitudeChange(false);
    if (CenterAmp->isChecked())
      MaxAmpSpin->setValue(-double(MinAmpZoom));
    break;
  default:
    break;
  }
}

void QVornaNavigator::OnNavigateTypeComboActivated(int index) {
  navigateType = index;
  switch (index) {
  case 0:
    MinAmpSpin->setValue(polarityInverted ? MaxAmp : MinAmp);
    MaxAmpSpin->setValue(polarityInverted ? MinAmp : MaxAmp);
    navigatorChannelButton->setEnabled(true);
    break;
  case 1:
    MinAmpSpin->setValue(MinAmpGP);
    MaxAmpSpin->setValue(MaxAmpGP);
    navigatorChannelButton->setEnabled(false);
    break;
  case 2:
    MinAmpSpin->setValue(MinAmpZoom);
    MaxAmpSpin->setValue(MaxAmpZoom);
    navigatorChannelButton->setEnabled(false);
    break;
  default:
    break;
  }
}

namespace {

// Lowest and highest finite value seen so far; lo > hi while there was none.
struct FiniteRange {
  double lo = std::numeric_limits<double>::infinity();
  double hi = -std::numeric_limits<double>::infinity();
};

// Folds n values into the range in one pass, less `offset` (a float window's baseline: the
// extremes of the values, then the offset). v - v is 0 only for finite v (NaN and both
// infinities give NaN), and the selects keep the loop free of branches, so it vectorises over
// independent lanes; min and max are exact, so the lane order does not change the result.
template <class T> void foldFinite(const T* p, size_t n, FiniteRange& range, double offset = 0.0) {
  constexpr size_t kLanes = 8;
  constexpr T kInf = std::numeric_limits<T>::infinity();
  T lo[kLanes];
  T hi[kLanes];
  for (size_t l = 0; l < kLanes; ++l) {
    lo[l] = kInf;
    hi[l] = -kInf;
  }
  size_t i = 0;
  for (; i + kLanes <= n; i += kLanes)
    for (size_t l = 0; l < kLanes; ++l) {
      const T v = p[i + l];
      const bool finite = v - v == T(0);
      const T a = finite ? v : kInf;
      const T b = finite ? v : -kInf;
      lo[l] = a < lo[l] ? a : lo[l];
      hi[l] = b > hi[l] ? b : hi[l];
    }
  for (; i < n; ++i) {
    const T v = p[i];
    if (v - v == T(0)) {
      lo[0] = v < lo[0] ? v : lo[0];
      hi[0] = v > hi[0] ? v : hi[0];
    }
  }
  for (size_t l = 0; l < kLanes; ++l)
    if (lo[l] <= hi[l]) {
      range.lo = std::min(range.lo, double(lo[l]) - offset);
      range.hi = std::max(range.hi, double(hi[l]) - offset);
    }
}

} // namespace

bool QVornaNavigator::scanData(int scaleType, int waveletChannels, float* lo, float* hi) const {
  QVornaMainWindow::QVornaDoc* doc = links.doc;
  if (!doc)
    return false;
  FiniteRange range;
  const bool wavelet = waveletData();
  // Wavelet scans cover the visible window, points and rows counted from 1, both ends included.
  const int firstRow = std::max(1, static_cast<int>(MinFreq));
  const int lastRow = static_cast<int>(MaxFreq);
  const int firstPoint = std::max(1, MinTime);
  const int lastPoint = MaxTime;
  QMutexLocker lock(&doc->documentMutex);
  for (const vornaData::vornaDataSet* ds : doc->dataSets) {
    if (!ds)
      continue;
    if (wavelet) {
      if (scaleType == 0) {
        for (int r = firstRow; r <= lastRow && size_t(r) <= ds->waveletMats.size(); ++r) {
          const arma::Mat<double>& m = ds->waveletMats[size_t(r - 1)];
          const int channels = std::min(waveletChannels, int(m.n_rows));
          const int last = std::min(lastPoint, int(m.n_cols));
          if (channels > 0)
            for (int j = firstPoint; j <= last; ++j)
              foldFinite(m.colptr(size_t(j - 1)), size_t(channels), range);
        }
      } else {
        for (int r = firstRow; r <= lastRow && size_t(r) <= ds->globalWavePower.size(); ++r) {
          const arma::Col<double>& g = ds->globalWavePower[size_t(r - 1)];
          const int last = std::min(lastPoint, int(g.n_elem));
          if (last >= firstPoint)
            foldFinite(g.memptr() + (firstPoint - 1), size_t(last - firstPoint + 1), range);
        }
      }
      continue;
    }
    // The view values (interval means) and the samples the curves are drawn from, one per
    // point: the limits hold both. Recordings shown in the graphics view have no view values;
    // without computed samples their read ones stand in.
    if (scaleType == 1) {
      foldFinite(ds->globalPowerView.memptr(), ds->globalPowerView.n_elem, range);
      foldFinite(ds->globalPower.memptr(), ds->globalPower.n_elem, range);
      continue;
    }
    // A recording's trigger channel holds event codes, not amplitudes: it would flatten
    // every curve.
    for (const vornaData::vornaDataTrace* trace : ds->dataTraces)
      if (trace && trace->Name.toQString().trimmed() != QLatin1String("Status")) {
        foldFinite(trace->ViewMat.memptr(), trace->ViewMat.n_elem, range);
        if (trace->DataCalc.n_elem == 0 && trace->holdsFloatWindow()) {
          const vornaData::vornaSampleView x = trace->shown();
          foldFinite(x.floats, x.size, range, x.offset);
          continue;
        }
        const arma::Col<double>& v = trace->DataCalc.n_elem > 0 ? trace->DataCalc : trace->Data;
        foldFinite(v.memptr(), v.n_elem, range);
      }
  }
  if (!(range.lo <= range.hi))
    return false;
  // The boxes keep the limits at their decimals: rounded outwards there, the limits still hold
  // the extreme values (to the nearest they could cut them, and a map drawn in the range would
  // pass its ends).
  const double scale = std::pow(10.0, MaxAmpSpin ? MaxAmpSpin->decimals() : 3);
  *lo = float(std::floor(range.lo * scale) / scale);
  *hi = float(std::ceil(range.hi * scale) / scale);
  // Flat data (a recording of one value, a baseline-corrected constant) leave no span, and the
  // EEG view scales its panels by it: one unit either side draws them as a line in the middle.
  if (*lo == *hi) {
    *lo -= 1.0F;
    *hi += 1.0F;
  }
  return true;
}

void QVornaNavigator::AdjustMinAmp() {
  float lo = 0.0F;
  float hi = 0.0F;
  if (!scanData(0, nChannels, &lo, &hi))
    return;
  MinAmpSpin->setValue(polarityInverted ? hi : lo);
}

void QVornaNavigator::AdjustMaxAmp() {
  float lo = 0.0F;
  float hi = 0.0F;
  if (!scanData(0, nChannels, &lo, &hi))
    return;
  MaxAmpSpin->setValue(polarityInverted ? lo : hi);
}

void QVornaNavigator::showNavigateType(int type) {
  const QSignalBlocker combo(navigateTypeCombo);
  const QSignalBlocker low(MinAmpSpin);
  const QSignalBlocker high(MaxAmpSpin);
  if (type >= 0 && type < navigateTypeCombo->count())
    navigateTypeCombo->setCurrentIndex(type);
  OnNavigateTypeComboActivated(type);
}

QVornaNavigator::AmplitudeState QVornaNavigator::amplitudeState() const {
  return {MinAmp,
          MaxAmp,
          MinAmpGP,
          MaxAmpGP,
          MinAmpZoom,
          MaxAmpZoom,
          CenterAmp->isChecked(),
          navigateType,
          calcBaselineCheck->isChecked()};
}

void QVornaNavigator::restoreAmplitudeState(const AmplitudeState& state) {
  MinAmp = state.minAmp;
  MaxAmp = state.maxAmp;
  MinAmpGP = state.minAmpGP;
  MaxAmpGP = state.maxAmpGP;
  MinAmpZoom = state.minAmpZoom;
  MaxAmpZoom = state.maxAmpZoom;
  CenterAmp->setChecked(state.centred);
  showNavigateType(state.navigateType);
  calcBaselineCheck->setChecked(state.baseline);
  OnCalcBaselineStateChanged(state.baseline ? Qt::Checked : Qt::Unchecked);
  afterAmplitudeChange(true);
}

namespace {

void centre(float& lo, float& hi) {
  if (std::abs(lo) > std::abs(hi))
    hi = -lo;
  else if (std::abs(lo) < std::abs(hi))
    lo = -hi;
}

} // namespace

void QVornaNavigator::showLimits() {
  if (navigateType == 0) {
    MinAmpSpin->setValue(polarityInverted ? MaxAmp : MinAmp);
    MaxAmpSpin->setValue(polarityInverted ? MinAmp : MaxAmp);
  } else if (navigateType == 1) {
    MinAmpSpin->setValue(MinAmpGP);
    MaxAmpSpin->setValue(MaxAmpGP);
  }
}

void QVornaNavigator::AdjustAmpBoth(int scaleType) {
  amplitudeAdjustments << scaleType;
  float lo = 0.0F;
  float hi = 0.0F;
  const auto waveletChannels = [this] {
    const QVornaMainWindow::QVornaDoc* doc = links.doc;
    const vornaData::vornaDataSet* ds =
        doc && !doc->dataSets.isEmpty() ? doc->dataSets.first() : nullptr;
    return ds && ds->waveletHeader ? static_cast<int>(ds->waveletHeader->NChan) : nChannels;
  };
  switch (scaleType) {
  case 0:
    // Without a single finite value the limits stay as they are.
    if (scanData(0, waveletChannels(), &lo, &hi)) {
      if (CenterAmp->isChecked())
        centre(lo, hi);
      MinAmp = MinAmpZoom = lo;
      MaxAmp = MaxAmpZoom = hi;
      updateScalesAndOverview();
      updateAxisScales();
    }
    showLimits();
    break;
  case 1:
    if (scanData(1, 0, &lo, &hi)) {
      MinAmpGP = lo;
      MaxAmpGP = hi;
      updateScalesAndOverview();
      updateAxisScales();
    }
    showLimits();
    break;
  case -1:
    if (navigateType == 0 && scanData(0, nChannels, &lo, &hi)) {
      if (CenterAmp->isChecked())
        centre(lo, hi);
      MinAmpSpin->setValue(polarityInverted ? hi : lo);
      MaxAmpSpin->setValue(polarityInverted ? lo : hi);
    } else if (navigateType == 1 && scanData(1, 0, &lo, &hi)) {
      MinAmpSpin->setValue(lo);
      MaxAmpSpin->setValue(hi);
    }
    break;
  default:
    showLimits();
    break;
  }
}

double QVornaNavigator::roundingStep() const {
  const float span = (float(MaxAmpSpin->value()) - float(MinAmpSpin->value())) / 10.0F;
  // A zero or reversed span has no step: log10 of it is not a number.
  if (!(span > 0.0F) || !std::isfinite(span))
    return 0.0;
  const float p = float(std::pow(10.0, std::floor(std::log10(double(span)))));
  const float step = span > 5.0F * p ? 5.0F * p : (span > 2.0F * p ? 2.0F * p : p);
  return double(step);
}

void QVornaNavigator::OnAdjustRoundBottom() {
  const double step = roundingStep();
  if (step > 0.0)
    MinAmpSpin->setValue(std::floor(MinAmpSpin->value() / step) * step);
}

void QVornaNavigator::OnAdjustRoundTOp() {
  const double step = roundingStep();
  // The top goes up to the next step, so that the rounded range still holds the curves.
  if (step > 0.0)
    MaxAmpSpin->setValue(std::ceil(MaxAmpSpin->value() / step) * step);
}

void QVornaNavigator::OnPolarityPlusMinus() {
  if (polarityInverted) {
    polarityPlusMinusButton->setIcon(QIcon(QStringLiteral(":/Resource/polarityminusplus.xpm")));
    polarityInverted = false;
    MaxAmpSpin->setToolTip(tr("maximum amplitude"));
    MinAmpSpin->setToolTip(tr("minimum amplitude"));
  } else {
    polarityPlusMinusButton->setIcon(QIcon(QStringLiteral(":/Resource/polarityplusminus.xpm")));
    polarityInverted = true;
    MaxAmpSpin->setToolTip(tr("minimum amplitude"));
    MinAmpSpin->setToolTip(tr("maximum amplitude"));
  }
  updatingSpins = true;
  const double low = MinAmpSpin->value();
  const double high = MaxAmpSpin->value();
  MinAmpSpin->setValue(high);
  MaxAmpSpin->setValue(low);
  updatingSpins = false;
  updateScalesAndOverview();
  updateAxisScales();
  refreshView();
  update();
}

} // namespace QVornaDockWidgets
