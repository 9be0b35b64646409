// Keeping avgMat / baselineMat (traces x samples) and the traces' Data / DataCalc in step.

#include "data/dataset.h"

#include "data/datatrace.h"

#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <stdexcept>
#include <string>

namespace vornaData {
namespace {

// Writes rows [0, rows) of the column-major matrix m from the traces' Data. Eight columns at
// a time: each trace gives one cache line and the eight target columns fill in order, so
// neither side is walked with a large stride. The target is written once and not read back
// here, so where the layout allows it the stores bypass the cache.
void copyTraceRows(arma::Mat<double>& m, const std::vector<vornaDataTrace*>& traces,
                   arma::uword rows) {
  constexpr arma::uword band = 8; // columns
  const arma::uword n = m.n_cols;
  const arma::uword stride = m.n_rows;
  double* out = m.memptr();
  arma::uword c0 = 0;
#if defined(__SSE2__)
  const bool streaming = stride % 2 == 0 && reinterpret_cast<std::uintptr_t>(out) % 16 == 0;
#else
  const bool streaming = false;
#endif
  for (; c0 + band <= n; c0 += band) {
    double* dst = out + c0 * stride;
    arma::uword i = 0;
#if defined(__SSE2__)
    if (streaming) {
      for (; i + 1 < rows; i += 2) {
        const double* a = traces[i]->Data.memptr() + c0;
        const double* b = traces[i + 1]->Data.memptr() + c0;
        for (arma::uword k = 0; k < band; ++k)
          _mm_stream_pd(dst + k * stride + i, _mm_set_pd(b[k], a[k]));
      }
    }
#endif
    for (; i < rows; ++i) {
      const double* src = traces[i]->Data.memptr() + c0;
      for (arma::uword k = 0; k < band; ++k)
        dst[k * stride + i] = src[k];
    }
  }
#if defined(__SSE2__)
  if (streaming)
    _mm_sfence();
#endif
  for (; c0 < n; ++c0)
    for (arma::uword i = 0; i < rows; ++i)
      out[c0 * stride + i] = traces[i]->Data[c0];
}

// Brings the list to `count` entries: new entries are null, surplus traces are deleted.
void resizeTraceList(std::vector<vornaDataTrace*>& traces, std::size_t count) {
  while (traces.size() > count) {
    delete traces.back();
    traces.pop_back();
  }
  traces.resize(count, nullptr);
}

} // namespace

void vornaDataSet::updateAvgMat() {
  if (dataTraces.empty())
    throw std::runtime_error("dataTraces is empty.");
  auto firstTrace = std::find_if(dataTraces.begin(), dataTraces.end(),
                                 [](const vornaDataTrace* t) { return t != nullptr; });
  if (firstTrace == dataTraces.end())
    throw std::runtime_error("all dataTraces are null.");

  const arma::uword n = (*firstTrace)->Data.n_elem;
  pointCount = static_cast<int32_t>(n);
  avgMat.set_size(dataTraces.size(), n);

  // Rows before the first unusable trace are filled, then that trace raises its error.
  arma::uword good = 0;
  while (good < dataTraces.size() && dataTraces[good] && dataTraces[good]->Data.n_elem == n)
    ++good;
  copyTraceRows(avgMat, dataTraces, good);
  if (good < dataTraces.size()) {
    if (!dataTraces[good])
      throw std::runtime_error("null dataTrace at index " + std::to_string(good));
    avgMat.row(good) = dataTraces[good]->Data.t(); // armadillo's "copy into submatrix" error
  }

  if (hasMarker && markerRecord)
    markerMat = markerRecord->MarkerMat;
}

void vornaDataSet::commitAvgMat() {
  const int32_t k =
      std::min({static_cast<int32_t>(dataTraces.size()), static_cast<int32_t>(avgMat.n_rows),
                static_cast<int32_t>(baselineMat.n_rows)});
  for (int32_t i = 0; i < k; ++i) {
    vornaDataTrace* t = dataTraces[i];
    if (!t)
      continue;
    t->Data = avgMat.row(i).t();
    t->DataCalc = baselineMat.row(i).t();
  }
}

void vornaDataSet::updateDataTraces() {
  const int32_t r = static_cast<int32_t>(avgMat.n_rows);
  if (r <= 0)
    return;
  resizeTraceList(dataTraces, static_cast<std::size_t>(r));
  for (int32_t i = 0; i < r; ++i) {
    if (!dataTraces[i])
      dataTraces[i] = new vornaDataTrace();
    vornaDataTrace* t = dataTraces[i];
    t->Data = avgMat.row(i).t();
    t->DataCalc = t->Data;
  }
  if (hasMarker && markerRecord)
    markerRecord->MarkerMat = markerMat;
}

void vornaDataSet::updateDataTraceTrials() {
  if (trialDataMats.empty())
    return;
  if (trialDataMatsB.size() != trialDataMats.size() ||
      trialDataMatsC.size() != trialDataMats.size())
    throw std::runtime_error("updateDataTraceTrials: Trial arrays size mismatch.");
  const int32_t r = static_cast<int32_t>(trialDataMats[0].n_rows);
  if (static_cast<int32_t>(trialDataMatsB[0].n_rows) != r || r <= 0 ||
      static_cast<int32_t>(trialDataMatsC[0].n_rows) != r)
    throw std::runtime_error("updateDataTraceTrials: row counts mismatch across trial matrices.");

  resizeTraceList(dataTraces, static_cast<std::size_t>(r));
  for (vornaDataTrace*& t : dataTraces)
    if (!t)
      t = new vornaDataTrace();

  const std::size_t trials = trialDataMats.size();
  for (int32_t m = 0; m < r; ++m) {
    vornaDataTrace* t = dataTraces[m];
    t->TrialData.clear();
    t->TrialDataB.clear();
    t->TrialDataC.clear();
    t->TrialValues.clear();
    t->TrialData.reserve(trials);
    t->TrialDataB.reserve(trials);
    t->TrialDataC.reserve(trials);
    t->TrialValues.reserve(trials);
    for (std::size_t j = 0; j < trials; ++j) {
      t->TrialData.push_back(trialDataMats[j].row(m).t());
      t->TrialDataB.push_back(trialDataMatsB[j].row(m).t());
      t->TrialDataC.push_back(trialDataMatsC[j].row(m).t());
      t->TrialValues.push_back(0.0);
    }
  }
  trialCount = static_cast<int32_t>(trials);
}

} // namespace vornaData
