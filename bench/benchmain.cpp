// The entry point of every benchmark program: the process runs with the program's allocation
// policy, so the figures are those users get.
#include "system/allocationpolicy.h"

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
