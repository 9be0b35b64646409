// g.tec HDF5: the header as the program opens it, then the start of the first and the last
// channel and of the event channel.
#include "fuzzinput.h"

#include "formats/gtechdf5header.h"
#include "formats/headersignallists.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  const std::string path = vornaFuzz::inputFile(data, size, ".hdf5");
  vornaFuzz::readerCall([&] {
    bool error = false;
    vornaIo::vornaString message;
    vornaGTecHdf5Header header = ReadGTecHdf5Header(&error, &message, vornaIo::vornaString(path));
    if (error)
      return;
    // The recorded channels by place, as the program reads them, the first also by its label.
    const vornaSignalList list = GetHeaderSignalList(header);
    if (!list.SignalNames.empty()) {
      vornaIo::vornaString first = list.SignalNames.front();
      vornaFuzz::readerCall(
          [&] { ReadGTecHdf5Data(&error, &message, header, first, 0.0, 1024.0); });
      const int last = static_cast<int>(list.SignalNames.size()) - 1;
      vornaFuzz::readerCall(
          [&] { ReadGTecHdf5Signal(&error, &message, header, last, 0.0, 1024.0); });
    }
    vornaIo::vornaString events("AsynchronData");
    vornaFuzz::readerCall([&] { ReadGTecHdf5Data(&error, &message, header, events, 0.0, 1024.0); });
  });
  return 0;
}
