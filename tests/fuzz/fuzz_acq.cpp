// AcqKnowledge: the header as the program opens it, then the start of the first and last
// channel.
#include "fuzzinput.h"

#include "formats/biopacheader.h"
#include "formats/headersignallists.h"

// Runs the fuzzer's bytes through the header reader and, if that reports no error, builds the
// signal list and reads channel information and data for its two end channels.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  const std::string path = vornaFuzz::inputFile(data, size, ".acq");
  vornaFuzz::readerCall([&] {
    bool error = false;
    vornaIo::vornaString message;
    vornaBiopacHeader header = ReadBiopacHeader(&error, &message, vornaIo::vornaString(path));
    if (error)
      return;
    const vornaSignalList list = GetHeaderSignalList(header);
    // front() and back() are undefined on an empty list.
    if (list.SignalNames.empty())
      return;
    // With a single channel both names are equal, and it is read twice.
    for (const auto& name : {list.SignalNames.front(), list.SignalNames.back()}) {
      vornaFuzz::readerCall([&] {
        GetBiopacChannelInfo(header, name);
        ReadBiopacData(&error, &message, header, name, 0.0, 1024.0);
      });
    }
  });
  return 0;
}
