// Sensor group files of the channel grouper: without a data set (any sensor number) and with one
// of 64 channels.
#include "fuzzinput.h"

#include "docks/dockfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vornaFuzz::quietDebugOutput();
  const QString path = QString::fromStdString(vornaFuzz::inputFile(data, size, ".txt"));
  vornaFuzz::readerCall([&] {
    for (const int channels : {-1, 64})
      QVornaDockWidgets::DockFiles::readGroupFile(path, channels);
  });
  return 0;
}
