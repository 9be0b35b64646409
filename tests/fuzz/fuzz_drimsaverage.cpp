// Average matrices: the header as the program opens it, the whole matrix, one channel, and the
// signal list the program builds from it.
#include "fuzzinput.h"

#include "formats/drimsaverage.h"
#include "formats/headersignallists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  const std::string path = vornaFuzz::inputFile(data, size, ".avg");
  vornaFuzz::readerCall([&] {
    bool error = false;
    vornaIo::vornaString message;
    vornaDrimsHeader header = ReadDrimsHeader(&error, &message, vornaIo::vornaString(path));
    if (error)
      return;
    GetHeaderSignalList(header, vornaData::vornaSensorConfig());
    vornaFuzz::readerCall([&] { ReadDrimsAvgMat(&error, &message, header); });
    vornaFuzz::readerCall([&] { ReadDrimsData(&error, &message, header, 0, 0.0, 1024.0); });
  });
  return 0;
}
