// Raw EGI files: the header as the program opens it, then windows of all channels, of one
// channel and of the first event code.
#include "fuzzinput.h"

#include "formats/rawegisfile.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  const std::string path = vornaFuzz::inputFile(data, size, ".raw");
  vornaFuzz::readerCall([&] {
    bool error = false;
    vornaIo::vornaString message;
    vornaRawEgisHeader header = ReadRawEgisHeader(&error, &message, vornaIo::vornaString(path));
    if (error)
      return;
    GetHeaderSignalList(header);
    // A second's worth, at most 1024 frames.
    const double rate = header.samplingRate > 0 ? header.samplingRate : 1.0;
    const double to = std::min(1.0, 1024.0 / rate);
    vornaFuzz::readerCall([&] { ReadRawEgisData(&error, &message, header, 0.0, to); });
    vornaFuzz::readerCall([&] { ReadRawEgisData(&error, &message, header, 0, 0.0, to); });
    vornaFuzz::readerCall(
        [&] { ReadRawEgisData(&error, &message, header, int(header.channelCount), 0.0, to); });
  });
  return 0;
}
