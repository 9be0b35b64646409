// Sensor configurations: text files (".qvcfg") and electrode files (".vcfg"), read the ways
// the program reads them (the first input byte picks the kind, so one corpus holds both).
#include "fuzzinput.h"

#include "data/sensorconfigfiles.h"
#include "formats/drimselectrodes.h"

#include <valarray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  if (size == 0)
    return 0;
  const bool electrodes = data[0] & 1;
  const vornaIo::vornaString path(
      vornaFuzz::inputFile(data + 1, size - 1, electrodes ? ".vcfg" : ".qvcfg"));
  bool error = false;
  vornaIo::vornaString message;
  vornaFuzz::readerCall([&] { ReadSensorConfiguration(&error, &message, path); });
  if (electrodes) {
    vornaFuzz::readerCall([&] {
      float radius = 0.0f;
      arma::Mat<double> positions;
      std::valarray<char> labels;
      ReadDrimsEConfig(&radius, &positions, &labels, path);
    });
    return 0;
  }
  // As a recording opens it: its channel count given, the status lines skipped or not.
  vornaFuzz::readerCall([&] { ReadQVConfig(&error, &message, path, 3, vornaFormatEdfBdf, true); });
  vornaFuzz::readerCall(
      [&] { ReadQVConfig(&error, &message, path, -1, vornaFormatEgiRaw, false); });
  return 0;
}
