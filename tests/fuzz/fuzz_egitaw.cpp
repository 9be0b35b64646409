// Transposed EGI (TAW) files: the header as the program opens it, then the channel-block
// readers over the start of the recording.
#include "fuzzinput.h"

#include "formats/rawegisfile.h"
#include "formats/tawegisfile.h"

#include <algorithm>

// Reads the header first and stops on an error; otherwise one sample limit and one rate, both
// taken from the header, set the windows for all the block, segment and trial readers.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  const std::string path = vornaFuzz::inputFile(data, size, ".taw");
  vornaFuzz::readerCall([&] {
    bool error = false;
    vornaIo::vornaString message;
    vornaRawEgisHeader header = ReadRawEgisHeader(&error, &message, vornaIo::vornaString(path));
    if (error)
      return;
    GetHeaderSignalList(header);
    // Caps the work per input: 5000 samples at a rate of 250 give end = 1024 and a time window of
    // 4.096.
    const int end = std::min<int>(header.sampleCount, 1024);
    // A zero or negative rate becomes 1.0, so end / rate never divides by zero.
    const double rate = header.samplingRate > 0 ? header.samplingRate : 1.0;
    vornaFuzz::readerCall([&] { ReadTawEgisData(&error, &message, header, 0.0, end / rate); });
    vornaFuzz::readerCall([&] { ReadTawSegment(&message, header, 0, 0.0, end); });
    // The index just past the last channel, counting from 0.
    vornaFuzz::readerCall(
        [&] { ReadTawSegment(&message, header, int(header.channelCount), 0.0, end); });
    vornaFuzz::readerCall(
        [&] { ReadTawTrial(&error, &message, header, end / 2, end / 2, end / 2); });
    vornaFuzz::readerCall([&] {
      arma::Mat<double> block;
      ReadTawBlockData(&message, block, header, 0, end);
    });
  });
  return 0;
}
