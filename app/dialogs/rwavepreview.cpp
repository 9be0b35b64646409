// The R-wave preview: the same block peak search the ECG analysis runs on the whole trace, here on
// the shown window only, so that a parameter change costs one window's work.
#include "dialogs/rwavepreview.h"

#include "matrix/buffers.h"

#include <algorithm>
#include <cmath>

namespace QVornaDialogs {

RWavePreview previewRWaves(const arma::vec& ecg, double fs, const RWaveSettings& s) {
  RWavePreview p;
  const double n = static_cast<double>(ecg.n_elem);
  const double first = std::max(0.0, std::trunc(s.windowStart * fs));
  const double last = std::min(n - 1.0, std::trunc((s.windowStart + s.windowSize) * fs) - 1.0);
  if (!(fs > 0.0) || !(last >= first))
    return p;
  p.signal = ecg.subvec(static_cast<arma::uword>(first), static_cast<arma::uword>(last));
  const arma::uword count = p.signal.n_elem;
  p.time = arma::linspace(s.windowStart, s.windowStart + (count - 1.0) / fs, count);
  if (s.invert)
    p.signal = -p.signal;
  if (s.differentiate) {
    // Length-keeping first difference whose last value repeats the one before it.
    if (count >= 2) {
      arma::vec d(count);
      d.head(count - 1) = arma::diff(p.signal);
      d(count - 1) = count >= 2 ? d(count - 2) : 0.0;
      p.signal = std::move(d);
    } else {
      p.signal.zeros();
    }
  }
  p.minimum = p.signal.min();
  p.maximum = p.signal.max();
  p.mean = arma::mean(p.signal);

  const int w = static_cast<int>(s.slopeWidth * fs);
  const int r = static_cast<int>(fs * s.refractoryPeriod);
  p.positions = vornaMatrix::FindMaxima(p.signal, r, w, s.slopeHeight, r);
  if (p.positions.empty())
    return p;

  const int m = p.positions[p.positions.size() / 2];
  // FindMaxima keeps a peak only where m - w lies inside the window.
  const auto at = [&](int i) { return p.time(static_cast<arma::uword>(i)); };
  const double base = p.signal(static_cast<arma::uword>(m - w));
  const double h = s.slopeHeight;
  const double end = s.windowStart + s.windowSize;
  p.base = {arma::vec{s.windowStart, end}, arma::vec{base, base}};
  p.threshold = {arma::vec{s.windowStart, end}, arma::vec{base + h, base + h}};
  p.slopeBox = {arma::vec{at(m - w), at(m - w), at(m), at(m), at(m - w)},
                arma::vec{base, base + h, base + h, base, base}};
  p.refractory = {arma::vec{at(m), at(m) + s.refractoryPeriod}, arma::vec{base + h, base + h}};
  return p;
}

} // namespace QVornaDialogs
