// Batch files of the batch dock: the entries as opened, and the trimmed lines a save compares
// with. The dock then tries to open each entry; that is no reading of the file and is left out,
// so that no input names a file of this machine to open.
#include "fuzzinput.h"

#include "docks/dockfiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vornaFuzz::quietDebugOutput();
  const QString path = QString::fromStdString(vornaFuzz::inputFile(data, size, ".txt"));
  vornaFuzz::readerCall([&] {
    QVornaDockWidgets::DockFiles::readBatchFile(path);
    QVornaDockWidgets::DockFiles::readBatchFileLines(path);
  });
  return 0;
}
