// Number-text conversions of the library string: header readers parse every field with them
// and writers format every value.
#include "core/vornastring.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

using vornaIo::vornaString;

namespace {

// Times number-to-text and text-to-number conversion, one call per iteration. The double cases
// draw on the same 4096 values from a fixed seed, so runs can be compared, while the integer case
// counts up from zero. What a loop formats or parses is prepared before its timing starts.
std::vector<double> values() {
  std::mt19937_64 gen(42);
  std::uniform_real_distribution<double> dist(-1e6, 1e6);
  std::vector<double> v(4096);
  for (double& x : v)
    x = dist(gen);
  return v;
}

void FromNumDouble(benchmark::State& state) {
  const std::vector<double> v = values();
  std::size_t i = 0;
  for (auto _ : state) {
    // 4096 is a power of two, so the mask wraps the index: 4095 stays 4095 and 4096 becomes 0. A
    // different vector size needs a different mask.
    benchmark::DoNotOptimize(vornaString::fromNum(v[i++ & 4095]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FromNumDouble);

void FromNumInt(benchmark::State& state) {
  int i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(vornaString::fromNum(i++));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FromNumInt);

void ToDoubleNarrow(benchmark::State& state) {
  std::vector<vornaString> texts;
  for (double x : values())
    texts.push_back(vornaString::fromNum(x));
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(texts[i++ & 4095].toDouble());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ToDoubleNarrow);

void ToDoubleWide(benchmark::State& state) {
  std::vector<vornaString> texts;
  // The same numbers as in the narrow case, so the two parse timings differ only by how the text
  // was made.
  for (double x : values())
    texts.push_back(vornaString::fromNumW(x));
  std::size_t i = 0;
  for (auto _ : state)
    benchmark::DoNotOptimize(texts[i++ & 4095].toDouble());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ToDoubleWide);

} // namespace
