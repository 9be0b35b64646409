// Condition files.
#include "fuzzinput.h"

#include "formats/conditionfile.h"

// Passes the input as a .cnd file to the condition reader, with outputs created anew for each
// input so that no result carries over to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  const vornaIo::vornaString path(vornaFuzz::inputFile(data, size, ".cnd"));
  vornaFuzz::readerCall([&] {
    std::vector<vornaTriggerBit> bits;
    std::vector<int32_t> values;
    int32_t distinct = 0;
    vornaIo::vornaStringList names;
    ReadConditionFile(&bits, &values, &distinct, &names, path);
  });
  return 0;
}
