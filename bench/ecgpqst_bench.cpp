// ECG stage 2 (beat averaging and P/Q/S/T marks) and the beat parameters on a synthetic ECG at
// 400 Hz with IBIs of 600 to 1100 ms: 25,000, 50,000 and 100,000 beats (the last about 24 h).
// The stage must be linear in beats: the complexity fit prints the per-beat cost.

#include "analysis/analysisjobqueue.h"
#include "analysis/ecgbeatparameters.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "syntheticecg.h"
#include "system/allocationpolicy.h"
#include "taskresponder.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// One recording per beat count, as the R-wave stage leaves it, with a thread that answers its
// tasks at once and takes the study's P/Q/S/T settings.
struct Recording {
  explicit Recording(int beats) {
    vornaTest::SyntheticEcgOptions o;
    o.ibisMs = vornaTest::randomIbis(beats - 1, 600.0, 1100.0, 60.0, 17);
    o.noiseMv = 0.005;
    const vornaTest::SyntheticEcg e = vornaTest::makeSyntheticEcg(o);
    auto* ecg = new vornaData::vornaDataTrace;
    ecg->SampleRate = e.sampleRate;
    ecg->Data = e.samples;
    ecg->EventLists.resize(1);
    ecg->EventLists[0].LinkedTraceIndex = 1;
    auto* rr = new vornaData::vornaDataTrace;
    rr->Equidistant = false;
    const std::vector<int> r = e.rSamples();
    rr->Time.set_size(r.size());
    rr->Data.set_size(r.size());
    for (std::size_t k = 0; k < r.size(); ++k)
      rr->Time(k) = r[k] / e.sampleRate;
    for (std::size_t k = 0; k < r.size(); ++k)
      rr->Data(k) = k + 1 < r.size() ? (rr->Time(k + 1) - rr->Time(k)) * 1000.0 : NAN;
    auto* ds = new vornaData::vornaDataSet;
    ds->dataTraces = {ecg, rr};
    doc.dataSets.append(ds);
    queue.batchRunning = true;
    thread.jobQueue = &queue;
    thread.logMutex = &channel.logMutex;
    thread.logLines = &channel.logLines;
    thread.document = &doc;
    thread.studyDefinition.ECG_PQSTPromptForSettingsStatus = false;
  }
  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  QVornaDataProcessing::QVornaAnalysisThread thread;
  vornaTest::TaskResponder responder{thread, channel};
};

Recording& recording(int beats) {
  static std::map<int, std::unique_ptr<Recording>> made;
  auto& r = made[beats];
  if (!r)
    r = std::make_unique<Recording>(beats);
  return *r;
}

void BM_PqstStage(benchmark::State& state) {
  Recording& r = recording(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bool stopped = false;
    const QString result = r.thread.detectPqstWaves(&stopped);
    r.channel.logLines.clear();
    if (!result.isEmpty() || stopped)
      state.SkipWithError("stage 2 failed");
  }
  state.SetComplexityN(state.range(0));
  state.counters["beats/s"] =
      benchmark::Counter(static_cast<double>(state.range(0)), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PqstStage)
    ->Arg(25000)
    ->Arg(50000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_BeatParameters(benchmark::State& state) {
  Recording& r = recording(static_cast<int>(state.range(0)));
  bool stopped = false;
  r.thread.detectPqstWaves(&stopped);
  QString error;
  for (auto _ : state)
    benchmark::DoNotOptimize(
        QVornaDataProcessing::ecgBeatParameters(*r.doc.dataSets[0], &error).memptr());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BeatParameters)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
