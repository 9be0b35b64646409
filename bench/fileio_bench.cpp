// Typed file reads and writes on the recording readers' hot path: 10^8 big-endian 16-bit samples
// (200 MB of file data) written and read back as doubles, in record-sized blocks through the
// vector forms and value by value through the single-value forms. The file lives in the system
// temporary folder and stays in the page cache between the write and the reads.
#include "core/vornafile.h"

#include "system/allocationpolicy.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

using vornaIo::vornaFile;
using vornaIo::vornaString;

namespace {

// Not a multiple of blockSamples: the block loops round up to 1526 blocks, 100,007,936 samples,
// while the single-value loops stop at exactly 100,000,000.
constexpr std::size_t sampleCount = 100'000'000;
constexpr std::size_t blockSamples = 65536; // one record of a few channels

// The static keeps one path for the whole process, and the process id in the name keeps concurrent
// runs from sharing a file. A run filtered down to the reads alone therefore finds no data.
const std::filesystem::path& dataPath() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("vorna-fileio-bench-" + std::to_string(getpid()) + ".bin");
  return path;
}

// The product is cut to its low 16 bits: index 1 gives 7919, index 5 gives 39595, stored as
// -25941. As 7919 is odd, a block of 65536 consecutive indices holds each 16-bit pattern once,
// both signs included.
std::vector<short> block(std::size_t first) {
  std::vector<short> v(blockSamples);
  for (std::size_t i = 0; i < v.size(); ++i)
    v[i] = static_cast<short>((first + i) * 7919u);
  return v;
}

void WriteShortsBigEndianVector(benchmark::State& state) {
  const std::vector<short> samples = block(0);
  for (auto _ : state) {
    vornaFile file(vornaString(dataPath().string()));
    file.swapBytes = 1;
    file.openWrite();
    for (std::size_t done = 0; done < sampleCount; done += blockSamples)
      file << samples;
    // The state is checked after close, so an error that close itself records would count too.
    file.close();
    if (file.fail())
      state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sampleCount * 2));
}
// Registration order matters: this write creates the file that the two reads below consume.
BENCHMARK(WriteShortsBigEndianVector)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReadShortsBigEndianVectorToDouble(benchmark::State& state) {
  std::vector<short> samples(blockSamples);
  std::vector<double> values(blockSamples);
  for (auto _ : state) {
    vornaFile file(vornaString(dataPath().string()));
    file.swapBytes = 1;
    file.open(std::ios_base::in);
    double sum = 0;
    for (std::size_t done = 0; done < sampleCount; done += blockSamples) {
      // The loop below indexes blockSamples elements, so the vector must still have that size
      // after the read.
      file >> &samples;
      for (std::size_t i = 0; i < blockSamples; ++i)
        values[i] = samples[i];
      // done is a multiple of blockSamples here, so the index is 0 and the first value of each
      // block enters the sum.
      sum += values[done % blockSamples];
    }
    benchmark::DoNotOptimize(sum);
    if (file.fail())
      state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sampleCount * 2));
}
BENCHMARK(ReadShortsBigEndianVectorToDouble)->Unit(benchmark::kMillisecond)->Iterations(3);

void ReadShortsBigEndianSingleToDouble(benchmark::State& state) {
  std::vector<double> values(blockSamples);
  for (auto _ : state) {
    vornaFile file(vornaString(dataPath().string()));
    file.swapBytes = 1;
    file.open(std::ios_base::in);
    short s = 0;
    for (std::size_t done = 0; done < sampleCount; ++done) {
      file >> s;
      // The index wraps, so sample 65536 overwrites element 0; the buffer stays at 512 KiB instead
      // of 800 MB.
      values[done % blockSamples] = s;
    }
    benchmark::DoNotOptimize(values.data());
    if (file.fail())
      state.SkipWithError("read failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sampleCount * 2));
}
BENCHMARK(ReadShortsBigEndianSingleToDouble)->Unit(benchmark::kMillisecond)->Iterations(3);

void WriteShortsBigEndianSingle(benchmark::State& state) {
  const std::vector<short> samples = block(0);
  for (auto _ : state) {
    vornaFile file(vornaString(dataPath().string()));
    file.swapBytes = 1;
    file.openWrite();
    for (std::size_t done = 0; done < sampleCount; ++done)
      file << samples[done % blockSamples];
    file.close();
    if (file.fail())
      state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * sampleCount * 2));
}
// Kept after the reads: it writes 7,936 samples fewer than the vector read asks for.
BENCHMARK(WriteShortsBigEndianSingle)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // The error_code overload does not throw, so a run that wrote no file still ends normally.
  std::filesystem::remove(dataPath(), ec);
  return 0;
}
