// EGI texts: gain and zero calibration files and event histories, each read by every reader
// of its kind (the first input byte picks the kind, so one corpus holds all three).
#include "fuzzinput.h"

#include "formats/egiscalibration.h"
#include "formats/egishistory.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace vornaFileTypes;
  vornaFuzz::quietDebugOutput();
  if (size == 0)
    return 0;
  const int kind = data[0] % 3;
  const vornaIo::vornaString path(vornaFuzz::inputFile(data + 1, size - 1, ".txt"));
  if (kind == 0) {
    vornaFuzz::readerCall([&] {
      std::vector<short> gains;
      ReadEgisGainList(&gains, path);
    });
    vornaFuzz::readerCall([&] {
      arma::Col<double> gains;
      ReadEgisGain(&gains, path);
    });
  } else if (kind == 1) {
    vornaFuzz::readerCall([&] {
      std::vector<short> zeros;
      ReadEgisZeroList(&zeros, path);
    });
    vornaFuzz::readerCall([&] {
      arma::Col<double> zeros;
      ReadEgisZero(&zeros, path);
    });
  } else {
    vornaFuzz::readerCall([&] {
      std::vector<std::vector<vornaTriggerBit>> groups;
      vornaData::vornaDateTime start;
      ReadEgisHist(&groups, &start, path);
    });
    vornaFuzz::readerCall([&] {
      int events = 0;
      int codes = 0;
      vornaIo::vornaStringList names;
      std::vector<int> counts;
      vornaData::vornaDateTime start;
      ReadEgisHistSorted(&events, &codes, &names, &counts, &start, path);
    });
  }
  return 0;
}
