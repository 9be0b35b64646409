// Approximation matrices: the header as the program opens it, then the first and last trial.
#include "fuzzinput.h"

#include "formats/drimsapproximation.h"
#include "formats/headersignallists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  const std::string path = vornaFuzz::inputFile(data, size, ".app");
  vornaFuzz::readerCall([&] {
    bool error = false;
    vornaIo::vornaString message;
    vornaDrimsAppHeader header = ReadDrimsAppHeader(&error, &message, vornaIo::vornaString(path));
    if (error)
      return;
    GetHeaderSignalList(header, vornaData::vornaSensorConfig());
    vornaFuzz::readerCall([&] { ReadDrimsAppTrial(header, 1); });
    vornaFuzz::readerCall([&] { ReadDrimsAppTrial(header, header.NTrials); });
  });
  return 0;
}
