// EGI session files: the header as the program opens it, then its first and last trial.
#include "fuzzinput.h"

#include "formats/egissessionfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  const std::string path = vornaFuzz::inputFile(data, size, ".egis");
  vornaFuzz::readerCall([&] {
    bool error = false;
    vornaIo::vornaString message;
    vornaEgisHeader header = ReadEgisHeader(&error, &message, vornaIo::vornaString(path));
    if (error)
      return;
    GetHeaderSignalList(header);
    vornaFuzz::readerCall([&] { ReadEgisSessionTrial(header, 1); });
    vornaFuzz::readerCall([&] { ReadEgisSessionTrial(header, 1 << 20); });
  });
  return 0;
}
