// Timing files: as the timing set of a recording and as its list of events.
#include "fuzzinput.h"

#include "core/vornadatetime.h"
#include "formats/timingfile.h"
#include "formats/timingset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  const vornaIo::vornaString path(vornaFuzz::inputFile(data, size, ".t"));
  vornaFuzz::readerCall([&] {
    vornaTimingSet set;
    set.read(path);
  });
  vornaFuzz::readerCall([&] {
    int32_t events = 0;
    int32_t codes = 0;
    vornaIo::vornaStringList names;
    std::vector<int32_t> counts;
    vornaData::vornaDateTime start;
    start.setDate(2024, 3, 5);
    start.setTime(10, 0, 0, 0);
    ReadTimingFile(&events, &codes, &names, &counts, path, start);
  });
  return 0;
}
