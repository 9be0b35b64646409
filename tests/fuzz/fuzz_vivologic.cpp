// Vivologic: the header and its record chain, and the signal list made from it.
#include "fuzzinput.h"

#include "formats/headersignallists.h"
#include "formats/vivologicheader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  const std::string path = vornaFuzz::inputFile(data, size, ".viv");
  vornaFuzz::readerCall([&] {
    const vornaVivologicHeader header = ReadVivologicHeader(vornaIo::vornaString(path));
    GetHeaderSignalList(header);
  });
  return 0;
}
