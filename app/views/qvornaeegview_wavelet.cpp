// The colour images of wavelet panels (time x frequency): each visible value through a 1000-step
// jet colour table, one scan line per frequency step.
#include "views/qvornaeegview.h"

#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"

#include "data/dataset.h"
#include "formats/waveletheader.h"

#include <cmath>

namespace QVornaMainWindow {

namespace {

constexpr int kJetSize = 1000;
constexpr int kJetRamp = kJetSize / 4; // 250 entries rise, 249 stay at 1, 250 fall

// The ramp of the jet table: up over 250 entries, flat, down over 250.
float jetRamp(int j) {
  if (j < 0 || j > 3 * kJetRamp - 2)
    return 0.0F;
  if (j < kJetRamp)
    return float(j + 1) / float(kJetRamp);
  if (j < 2 * kJetRamp - 1)
    return 1.0F;
  return float(3 * kJetRamp - 1 - j) / float(kJetRamp);
}

} // namespace

std::array<float, 3> waveletJetColour(int k) {
  return {jetRamp(k - 3 * kJetRamp / 2), jetRamp(k - kJetRamp / 2), jetRamp(k + kJetRamp / 2)};
}

void QVornaEEGViewAxes::renderWaveletImage() {
  const auto clear = [this] {
    image = QImage();
    pixmap = QPixmap();
  };
  if (!dataSets || !navigator || !timeStart || !timeEnd || !frequencyMin || !frequencyMax ||
      !amplitudeMin || !amplitudeMax) {
    clear();
    return;
  }
  const int index = navigator->currentDataSetIndex;
  const vornaData::vornaDataSet* d =
      index >= 0 && index < dataSets->size() ? dataSets->at(index) : nullptr;
  const int width = *timeEnd - *timeStart;
  const int height = int(*frequencyMax - *frequencyMin);
  if (!d || width <= 0 || height <= 0) {
    clear();
    return;
  }
  image = QImage(width, height, QImage::Format_ARGB32);
  // Pixels without data (a column shorter than the window) stay transparent.
  image.fill(Qt::transparent);
  static const std::vector<QRgb> table = [] {
    std::vector<QRgb> t(kJetSize);
    for (int k = 0; k < kJetSize; ++k) {
      const std::array<float, 3> c = waveletJetColour(k);
      t[size_t(k)] = qRgb(int(c[0] * 255), int(c[1] * 255), int(c[2] * 255));
    }
    return t;
  }();
  const float lo = *amplitudeMin;
  const float range = *amplitudeMax - lo;
  const long long start = *timeStart;
  for (int r = 0; r < height; ++r) {
    const int f = int(*frequencyMin + float(r));
    if (f < 0)
      continue;
    // The values of this frequency step for the visible samples, and how many there are.
    const double* values = nullptr;
    long long count = 0;
    long long stride = 1;
    if (type == GlobalPowerWavelet) {
      if (size_t(f) < d->globalWavePower.size()) {
        const arma::vec& column = d->globalWavePower[size_t(f)];
        values = column.memptr();
        count = (long long)column.n_elem;
      }
    } else if (size_t(f) < d->waveletMats.size()) {
      const arma::mat& m = d->waveletMats[size_t(f)];
      if (channelIndex >= 0 && arma::uword(channelIndex) < m.n_rows) {
        values = m.memptr() + channelIndex;
        stride = (long long)m.n_rows;
        count = (long long)m.n_cols;
      }
    }
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(r));
    for (int c = 0; c < width && values; ++c) {
      const long long at = start + c;
      if (at < 0 || at >= count)
        continue;
      const double v = values[at * stride];
      if (std::isnan(v))
        continue;
      // A flat range maps every value to the table's first entry; the clamp is taken in float,
      // before the conversion, so that far-off values cannot overflow it.
      int k = 0;
      if (range != 0.0F) {
        const float q = (float(v) - lo) / range * float(kJetSize);
        k = q >= float(kJetSize - 1) ? kJetSize - 1 : (q > 0.0F ? int(q) : 0);
      }
      line[c] = table[size_t(k)];
    }
  }
  pixmap = QPixmap::fromImage(image);
}

void QVornaEEGView::refreshWaveletImages() {
  const vornaData::vornaDataSet* first =
      document && !document->dataSets.isEmpty() ? document->dataSets.first() : nullptr;
  if (!first || first->globalWavePower.empty())
    return;
  const int n = first->waveletHeader ? int(first->waveletHeader->NChan) : 0;
  const auto render = [](QVornaEEGViewAxes& a) {
    if (a.configured && a.pointCount >= 0 && a.plotRect.width() > 0 && a.plotRect.height() > 0)
      a.renderWaveletImage();
  };
  for (int i = 0; i < std::min<int>(n, int(channelAxes.size())); ++i)
    render(channelAxes[i]);
  if (globalPowerAxes)
    render(*globalPowerAxes);
  if (globalPowerBox)
    render(globalPowerBox->gpAxes);
}

} // namespace QVornaMainWindow
