// Baseline correction of a data set: per trace into baselineMat, or for wavelet data sets on
// the per-frequency matrices into waveletCalcMats.

#include "data/dataset.h"

#include "data/datatrace.h"
#include "formats/waveletheader.h"
#include "matrix/arithmetic.h"
#include "stats/eeg/baseline.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vornaData {
namespace {

// Wavelet matrix i holds frequency StartF0 + i * DeltaF0 (Hz); 1/f scaling multiplies it by
// that frequency, written as a division by 1/f.
double scaleDivisor(const vornaFileTypes::vornaWaveletHeader& h, int32_t i) {
  return 1.0 / (static_cast<double>(h.StartF0) + i * static_cast<double>(h.DeltaF0));
}

} // namespace

void vornaDataSet::calcBaseline(int first, int last, bool oneOverF) {
  if (isWaveletDataSet()) {
    const int32_t c = std::min(frequencyCount, static_cast<int32_t>(waveletMats.size()));
    if (c > 0 && static_cast<int32_t>(waveletCalcMats.size()) < c)
      waveletCalcMats.resize(static_cast<std::size_t>(c));
    for (int32_t i = 0; i < c; ++i) {
      arma::Mat<double> m = waveletMats[i];
      if (oneOverF && waveletHeader)
        m = vornaMatrix::scalardivide_d(m, scaleDivisor(*waveletHeader, i));
      waveletCalcMats[i] = vornaMath::CalcBaseline(std::move(m), first, last, true);
    }
    return;
  }
  for (std::size_t i = 0; i < dataTraces.size(); ++i) {
    vornaDataTrace* t = dataTraces[i];
    if (!t)
      continue;
    t->calcBaseline(first, last);
    if (holdsCorrectedCopy())
      baselineMat.row(i) = t->DataCalc.t();
  }
}

void vornaDataSet::clearBaseline(bool oneOverF) {
  if (isWaveletDataSet()) {
    const int32_t c = std::min(frequencyCount, static_cast<int32_t>(waveletMats.size()));
    if (oneOverF) {
      if (c > 0 && static_cast<int32_t>(waveletCalcMats.size()) < c)
        waveletCalcMats.resize(static_cast<std::size_t>(c));
      // The same frequency per matrix as calcBaseline, so switching the baseline off leaves
      // exactly the scaling that switching it on applied.
      for (int32_t k = 0; k < c; ++k) {
        if (waveletHeader)
          waveletCalcMats[k] =
              vornaMatrix::scalardivide_d(waveletMats[k], scaleDivisor(*waveletHeader, k));
        else
          waveletCalcMats[k] = waveletMats[k];
      }
    } else {
      const std::size_t keep = c > 0 ? static_cast<std::size_t>(c) : 0;
      waveletCalcMats.assign(waveletMats.begin(), waveletMats.begin() + keep);
    }
    return;
  }
  for (std::size_t i = 0; i < dataTraces.size(); ++i) {
    vornaDataTrace* t = dataTraces[i];
    if (!t)
      continue;
    t->clearBaseline();
    if (holdsCorrectedCopy())
      baselineMat.row(i) = t->DataCalc.t();
  }
}

void vornaDataSet::updateBaselineMat() {
  if (dataTraces.empty())
    throw std::runtime_error("updateBaselineMat: dataTraces is empty.");
  auto firstTrace = std::find_if(dataTraces.begin(), dataTraces.end(),
                                 [](const vornaDataTrace* t) { return t != nullptr; });
  if (firstTrace == dataTraces.end())
    throw std::runtime_error("updateBaselineMat: all dataTraces are null.");
  const arma::uword a = (*firstTrace)->DataCalc.n_elem;
  const arma::uword n = dataTraces.size();
  if (a == 0) {
    baselineMat.set_size(n, 0);
    return;
  }
  baselineMat.set_size(n, a);
  for (arma::uword i = 0; i < n; ++i) {
    const vornaDataTrace* t = dataTraces[i];
    if (!t)
      throw std::runtime_error("updateBaselineMat: null dataTrace at index " + std::to_string(i));
    if (t->DataCalc.n_elem != a)
      throw std::runtime_error("updateBaselineMat: DataCalc size mismatch at trace " +
                               std::to_string(i));
    baselineMat.row(i) = t->DataCalc.t();
  }
}

} // namespace vornaData
