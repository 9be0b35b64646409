// The strict check and load of a complete study definition (every field of the table, read from
// "qvornadef.ini" and converted), which the main window runs before every study action, data-file
// opening and batch file. Target: under 50 ms per check.
#include "study/qvornadef.h"
#include "study/qvornadeffieldtable.h"

#include <benchmark/benchmark.h>

#include <QtCore/QString>
#include <QtCore/QTemporaryDir>

namespace {

void StrictCheckOfACompleteDefinition(benchmark::State& state) {
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("qvornadef.ini"));
  QVornaData::QVornaDef written(path);
  bool failed = false;
  written.resetToDefaults(&failed, path, false);
  if (failed) {
    state.SkipWithError("the definition could not be written");
    return;
  }
  QVornaData::QVornaDef definition;
  for (auto _ : state) {
    bool incomplete = false;
    int count = 0;
    QString key;
    QString group;
    definition.checkAndRepair(&incomplete, &count, &key, &group, path, true);
    if (incomplete) {
      state.SkipWithError("the complete definition failed the check");
      return;
    }
    benchmark::DoNotOptimize(count);
  }
  state.counters["fields"] = static_cast<double>(QVornaData::defFieldTable().size());
}
BENCHMARK(StrictCheckOfACompleteDefinition)->Unit(benchmark::kMillisecond);

} // namespace
