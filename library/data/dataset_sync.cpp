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

// Writes rows [0, rows) of the column-major matrix m from the traces' Data, in tiles of eight
// traces by kTileColumns samples. Within a tile each trace is read in order and each column's
// eight rows go out as one whole cache line with stores that bypass the cache (the target is
// not read back here): partial lines, or lines of many pages at once, cost several times more.
// The rows before the first line boundary and the last rows of a column are copied plainly.
void copyTraceRows(arma::Mat<double>& m, const std::vector<vornaDataTrace*>& traces,
                   arma::uword rows) {
  constexpr arma::uword kTileColumns = 512; // a tile's target spans about 1 MiB of 256 rows
  const arma::uword n = m.n_cols;
  const arma::uword stride = m.n_rows;
  double* out = m.memptr();
  const auto plain = [&](arma::uword i0, arma::uword i1, arma::uword j0, arma::uword j1) {
    for (arma::uword j = j0; j < j1; ++j)
      for (arma::uword i = i0; i < i1; ++i)
        out[j * stride + i] = traces[i]->Data[j];
  };
  arma::uword head = 0;
  bool streaming = false;
#if defined(__SSE2__)
  const auto address = reinterpret_cast<std::uintptr_t>(out);
  streaming = stride % 2 == 0 && address % 16 == 0;
  // With whole lines per column the lines of every column start at the same row.
  if (streaming && stride % 8 == 0)
    head = std::min<arma::uword>(rows, ((64 - address % 64) % 64) / 8);
#endif
  for (arma::uword j0 = 0; j0 < n; j0 += kTileColumns) {
    const arma::uword j1 = std::min(n, j0 + kTileColumns);
    plain(0, head, j0, j1);
    arma::uword i0 = head;
#if defined(__SSE2__)
    for (; i0 + 8 <= rows; i0 += 8) {
      const double* t[8];
      for (int l = 0; l < 8; ++l)
        t[l] = traces[i0 + l]->Data.memptr();
      arma::uword j = j0;
      for (; j + 2 <= j1; j += 2) {
        __m128d r[8];
        for (int l = 0; l < 8; ++l)
          r[l] = _mm_loadu_pd(t[l] + j);
        double* d0 = out + j * stride + i0;
        double* d1 = d0 + stride;
        if (streaming) {
          for (int q = 0; q < 4; ++q)
            _mm_stream_pd(d0 + 2 * q, _mm_unpacklo_pd(r[2 * q], r[2 * q + 1]));
          for (int q = 0; q < 4; ++q)
            _mm_stream_pd(d1 + 2 * q, _mm_unpackhi_pd(r[2 * q], r[2 * q + 1]));
        } else {
          for (int q = 0; q < 4; ++q)
            _mm_storeu_pd(d0 + 2 * q, _mm_unpacklo_pd(r[2 * q], r[2 * q + 1]));
          for (int q = 0; q < 4; ++q)
            _mm_storeu_pd(d1 + 2 * q, _mm_unpackhi_pd(r[2 * q], r[2 * q + 1]));
        }
      }
      for (; j < j1; ++j)
        for (int l = 0; l < 8; ++l)
          out[j * stride + i0 + l] = t[l][j];
    }
#endif
    plain(i0, rows, j0, j1);
  }
#if defined(__SSE2__)
  if (streaming)
    _mm_sfence();
#endif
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

arma::Mat<double> vornaDataSet::sampleMatrix() const {
  if (holdsSampleMatrix())
    return avgMat;
  const auto lead = std::find_if(dataTraces.begin(), dataTraces.end(),
                                 [](const vornaDataTrace* t) { return t != nullptr; });
  const arma::uword n = lead != dataTraces.end() ? (*lead)->sampleCount() : 0;
  arma::Mat<double> m(avgMat.n_rows, n, arma::fill::zeros);
  for (arma::uword i = 0; i < m.n_rows && i < dataTraces.size(); ++i)
    if (const vornaDataTrace* t = dataTraces[i]) {
      const vornaSampleView x = t->recorded();
      for (arma::uword j = 0; j < std::min(n, x.size); ++j)
        m(i, j) = x[j];
    }
  return m;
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
