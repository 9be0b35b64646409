// Interval and range files of the interval and frequency-range docks: the words checked, the
// pairs taken within the strip's points (the default strip and one as long as int allows).
#include "fuzzinput.h"

#include "docks/dockfiles.h"

#include <climits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vornaFuzz::quietDebugOutput();
  const QString path = QString::fromStdString(vornaFuzz::inputFile(data, size, ".txt"));
  vornaFuzz::readerCall([&] {
    for (const long long bound : {125LL, static_cast<long long>(INT_MAX)})
      QVornaDockWidgets::DockFiles::readSpanFile(path, bound);
  });
  return 0;
}
