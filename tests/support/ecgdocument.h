#pragma once
// A document as the ECG analysis leaves it before its detection dialogs: one data set whose trace
// 0 is a synthetic ECG and whose beat-to-beat trace (linked from the ECG's R-wave list) holds the
// synthetic R times and IBIs, plus the eleven averaged beats. For the detection dialogs' tests
// and benchmarks.

#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "syntheticecg.h"

#include <memory>

namespace vornaTest {

struct EcgDocument {
  explicit EcgDocument(const SyntheticEcgOptions& options) : ecg(makeSyntheticEcg(options)) {
    doc = std::make_unique<QVornaMainWindow::QVornaDoc>();
    auto* ds = new vornaData::vornaDataSet();
    auto* trace = new vornaData::vornaDataTrace();
    trace->Data = ecg.samples;
    trace->SampleRate = ecg.sampleRate;
    trace->NumberOfSamples = static_cast<double>(ecg.samples.n_elem);
    trace->EventLists.resize(1);
    trace->EventLists.front().LinkedTraceIndex = 1;
    auto* rr = new vornaData::vornaDataTrace();
    const auto beats = static_cast<arma::uword>(ecg.rPeak.size());
    rr->Time = arma::vec(ecg.rPeak);
    rr->Data.set_size(beats);
    for (arma::uword k = 0; k < beats; ++k)
      rr->Data(k) = k + 1 < beats ? (rr->Time(k + 1) - rr->Time(k)) * 1000.0
                                  : (beats > 1 ? rr->Data(k - 1) : 1000.0);
    ds->dataTraces = {trace, rr};
    doc->dataSets.append(ds);
    // Averaged beats: 3 s and one sample, R at 1 s, cut around the middle beat.
    const auto length = static_cast<arma::uword>(3.0 * ecg.sampleRate + 1.0);
    const int middle = ecg.rSamples()[ecg.rPeak.size() / 2];
    const auto from = static_cast<arma::uword>(middle - static_cast<int>(ecg.sampleRate));
    for (int range = 0; range < 11; ++range)
      doc->ecgClassAverages.append(arma::mat(ecg.samples.subvec(from, from + length - 1)));
  }
  SyntheticEcg ecg;
  std::unique_ptr<QVornaMainWindow::QVornaDoc> doc;
};

// Beats `ibiMs` apart filling about `seconds` of recording at `fs` Hz.
inline SyntheticEcgOptions regularBeats(double ibiMs, double seconds, double fs,
                                        double tailS = 1.0) {
  SyntheticEcgOptions o;
  o.sampleRate = fs;
  o.tailS = tailS;
  const int count = static_cast<int>((seconds - o.leadInS - tailS) * 1000.0 / ibiMs);
  o.ibisMs.assign(static_cast<std::size_t>(std::max(count, 0)), ibiMs);
  return o;
}

} // namespace vornaTest
