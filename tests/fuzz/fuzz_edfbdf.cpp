// EDF/BDF: the header as the program opens it, then the sample readers over the start of the
// recording (one signal, the status signal, all signals, one trial).
#include "fuzzinput.h"

#include "formats/biosemidata.h"
#include "formats/biosemiheaderfile.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  const std::string path = vornaFuzz::inputFile(data, size, ".bdf");
  vornaFuzz::readerCall([&] {
    bool error = false;
    vornaIo::vornaString message;
    vornaBiosemiHeader header = ReadBiosemiHeader(&error, &message, vornaIo::vornaString(path));
    if (error)
      return;
    const vornaSignalList list = GetHeaderSignalList(header);
    GetHeaderSignalListERPERF(header);
    header.setEegChannelLabels(vornaIo::vornaStringList());
    const int end = std::min(header.sampleCount, 1024);
    if (!list.SignalNames.empty()) {
      vornaFuzz::readerCall(
          [&] { ReadBiosemiData(&error, &message, header, list.SignalNames[0], 0, end, false); });
      vornaFuzz::readerCall([&] {
        ReadBiosemiData(&error, &message, header, vornaIo::vornaString("Status"), 0, end, false);
      });
    }
    vornaFuzz::readerCall([&] {
      arma::Mat<double> block;
      ReadBdfBlockData(&message, block, header, 0, end);
    });
    vornaFuzz::readerCall(
        [&] { ReadBdtTrial(&error, &message, header, end / 2, end / 2, end / 2); });
  });
  return 0;
}
