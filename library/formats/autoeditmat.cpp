// Artefact-edit matrix file reader.

#include "formats/autoeditmat.h"

#include "core/vornadebug.h"
#include "core/vornafile.h"
#include "formats/formatfilesize.h"

#include <cstdint>

namespace vornaFileTypes {

namespace {

constexpr int kMatrixCount = 5;

std::vector<arma::Mat<double>> fail(bool* error, vornaIo::vornaString* message,
                                    const vornaIo::vornaString& path, const char* reason) {
  *error = true;
  *message = vornaIo::vornaString("error in FindBadChan - AEM-file:\n") + path + reason;
  return {};
}

} // namespace

// The matrices are read one after another, each checked against the file size before its values
// are loaded. A failure at any of them discards those already read.
std::vector<arma::Mat<double>> ReadAutoEditMat(bool* error, vornaIo::vornaString* message,
                                               vornaIo::vornaString path) {
  *error = false;
  *message = vornaIo::vornaString();
  vornaIo::vornaFile f(path);
  if (!f.open(std::ios_base::in)) {
    vornaIo::vornaDebug() << "error in FindBadChan - AEM-file:" << path
                          << "could not be opened for reading.";
    return fail(error, message, path, "\ncould not be opened for reading.");
  }
  // This must precede the first count: a row count stored as the bytes 0, 2 would otherwise read
  // as 512 on a little-endian machine.
  f.swapBytes = 1;
  const int64_t fileSize = formatFileSize(path);
  std::vector<arma::Mat<double>> result;
  for (int b = 0; b < kMatrixCount; ++b) {
    int16_t rows = 0, cols = 0;
    f >> rows >> cols;
    // The 64-bit product keeps the byte count below from overflowing: 32767 x 32767 values take
    // 4294705156 bytes.
    const int64_t values = int64_t{rows} * cols;
    // Counts come from the file: they must be whole and their values inside it.
    if (f.fail() || rows < 0 || cols < 0 || f.tell() + 4 * values > fileSize) {
      f.close();
      return fail(error, message, path,
                  "\nis damaged: a matrix reaches beyond the end of the file.");
    }
    std::vector<float> data(static_cast<std::size_t>(values));
    f >> &data;
    arma::Mat<double> m(static_cast<arma::uword>(rows), static_cast<arma::uword>(cols));
    // Armadillo's linear index also runs down the columns, so in a 2 x 3 matrix data[2] lands in
    // row 0, column 1.
    for (std::size_t k = 0; k < data.size(); ++k)
      m[k] = data[k]; // column order, as stored
    result.push_back(std::move(m));
  }
  // The check in the loop comes before the values are read, so a failure in the last matrix's
  // values shows only here.
  const bool failed = f.fail();
  f.close();
  if (failed)
    return fail(error, message, path, "\nis damaged: a matrix could not be read.");
  return result;
}

} // namespace vornaFileTypes
