// Wavelet matrices: the header as the program opens it, every frequency in both precisions,
// one frequency, and the signal list the program builds from it.
#include "fuzzinput.h"

#include "formats/headersignallists.h"
#include "formats/waveletfile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  const std::string path = vornaFuzz::inputFile(data, size, ".awa");
  vornaFuzz::readerCall([&] {
    bool error = false;
    vornaIo::vornaString message;
    vornaWaveletHeader header = ReadWaveletHeader(&error, &message, vornaIo::vornaString(path));
    if (error)
      return;
    GetHeaderSignalList(header, vornaData::vornaSensorConfig());
    vornaFuzz::readerCall([&] { ReadWaveletMat(&error, &message, header); });
    vornaFuzz::readerCall([&] { ReadFloatWaveletMat(&error, &message, header); });
    vornaFuzz::readerCall([&] { ReadWaveletFrequency(&error, &message, header, 0); });
  });
  return 0;
}
