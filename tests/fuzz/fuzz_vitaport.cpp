// Vitaport: the header as the program opens it, then the start of the first and last channel.
#include "fuzzinput.h"

#include "formats/headersignallists.h"
#include "formats/vitaportheader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  const std::string path = vornaFuzz::inputFile(data, size, ".vpd");
  vornaFuzz::readerCall([&] {
    bool error = false;
    vornaIo::vornaString message;
    vornaVitaportHeader header = ReadVitaportHeader(&error, &message, vornaIo::vornaString(path));
    if (error)
      return;
    const vornaSignalList list = GetHeaderSignalList(header);
    if (list.SignalNames.empty())
      return;
    // The first by its label, the last by its place, as the program reads them.
    const int last = static_cast<int>(list.SignalNames.size()) - 1;
    vornaFuzz::readerCall(
        [&] { ReadVitaportData(&error, &message, header, list.SignalNames.front(), 0.0, 1024.0); });
    vornaFuzz::readerCall([&] { ReadVitaportSignal(&error, &message, header, last, 0.0, 1024.0); });
  });
  return 0;
}
