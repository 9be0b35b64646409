// Coefficient cache files of the spline and source computations: read whole and row-wise, raw
// and with the lookup mark, at the shape a caller would ask for (the first input byte gives the
// row count, so that the rest of the input can match or miss rows x columns doubles).
#include "fuzzinput.h"

#include "analysis/splinecache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace splineCache;
  vornaFuzz::quietDebugOutput();
  if (size == 0)
    return 0;
  const int rows = 1 + data[0] % 8;
  const QString path = QString::fromStdString(vornaFuzz::inputFile(data + 1, size - 1, ".bin"));
  // The columns the rest of the input holds, with and without the 8-byte mark.
  const int rawColumns = static_cast<int>((size - 1) / 8 / static_cast<size_t>(rows));
  const int markedColumns =
      size > 9 ? static_cast<int>((size - 9) / 8 / static_cast<size_t>(rows)) : 0;
  vornaFuzz::readerCall([&] {
    readMatrix(path, rows, rawColumns, Layout::Raw);
    readMatrix(path, rows, markedColumns, Layout::LookedUp);
    arma::Mat<double> out;
    readRows(path, rows, rawColumns, out, Layout::Raw);
    readRows(path, rows, markedColumns, out, Layout::LookedUp);
    // A caller's shape that the file does not have.
    readMatrix(path, rows + 1, rawColumns + 1, Layout::Raw);
  });
  return 0;
}
