// Header and trial readers of DRIMS approximation files.
#include "formats/drimsapproximation.h"

#include "core/vornafile.h"
#include "formats/detail/matrixfileio.h"
#include "system/debugoutput.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vornaFileTypes {

using namespace matrixfile;

namespace {

constexpr int64_t kHeaderBytes = 22; // eleven int16 words

// Samples are 4-byte floats. The factors are widened before multiplying, since 32767 channels x
// 32767 points x 4 bytes exceeds 32 bits.
int64_t trialBytes(const vornaDrimsAppHeader& h) {
  return 4 * int64_t{h.NChan} * int64_t{h.NPoints};
}

} // namespace

// The header is returned on failure too, so callers must test *error: after a failed open it holds
// only the path fields, after a failed size check also the words read.
vornaDrimsAppHeader ReadDrimsAppHeader(bool* error, vornaIo::vornaString* message,
                                       vornaIo::vornaString path) {
  *error = false;
  *message = vornaIo::vornaString();
  vornaDrimsAppHeader h;
  h.FilePath = path;
  h.FileName = vornaIo::SepFilePath(&h.FileDir, path);
  vornaIo::vornaFile file(path);
  file.swapBytes = 1;
  const std::string p = narrowOf(path);
  if (!file.open(std::ios_base::in)) {
    *error = true;
    *message = vornaIo::vornaString("error in ReadDrimsAppHeader - file:\n" + p +
                                    "\ncould not be opened for reading. ");
    return h;
  }
  std::vector<short> words(11, 0);
  file >> &words;
  const bool shortRead = file.fail();
  file.close();
  if (shortRead) {
    *error = true;
    *message = vornaIo::vornaString("error in ReadDrimsAppHeader - file:\n" + p +
                                    "\nis shorter than its header (22 bytes). ");
    return h;
  }
  // The order here is the order of the words in the file: word i starts at byte 2 * i, so NChan,
  // at index 3, comes from byte 6. Reordering the list would assign values to the wrong members.
  int16_t* const members[] = {&h.HeaderWord0, &h.DataOffset,  &h.HeaderWord2, &h.NChan,
                              &h.NPoints,     &h.NTrials,     &h.SampRate,    &h.HeaderWord7,
                              &h.HeaderWord8, &h.HeaderWord9, &h.HeaderWord10};
  for (std::size_t i = 0; i < words.size(); ++i)
    *members[i] = words[i];
  // With DataOffset 22, 2 channels, 100 points and 3 trials, a trial takes 800 bytes and the file
  // must hold at least 22 + 2400 = 2422. Extra bytes at the end are accepted.
  const int64_t end = int64_t{h.DataOffset} + trialBytes(h) * int64_t{h.NTrials};
  // The signs are tested one by one because two negative factors would give a positive product and
  // slip past the size comparison.
  if (h.DataOffset < 0 || h.NChan < 0 || h.NPoints < 0 || h.NTrials < 0 || end > fileSize(path)) {
    *error = true;
    *message = vornaIo::vornaString(
        "error in ReadDrimsAppHeader - file:\n" + p +
        "\nholds fewer trials than its header says: " + std::to_string(h.NTrials) + " trials of " +
        std::to_string(h.NChan) + " channels x " + std::to_string(h.NPoints) +
        " points from byte " + std::to_string(h.DataOffset) + " need " + std::to_string(end) +
        " bytes, the file holds " + std::to_string(fileSize(path)) + ". ");
  }
  return h;
}

void vornaDrimsAppHeader::read(vornaIo::vornaString path) {
  bool error = false;
  vornaIo::vornaString message;
  *this = ReadDrimsAppHeader(&error, &message, path);
}

arma::Mat<double> ReadDrimsAppTrial(vornaDrimsAppHeader& header, int trial) {
  vornaIo::vornaFile file(header.FilePath);
  file.swapBytes = 1;
  if (!file.open(std::ios_base::in))
    return {};
  // Negative dimensions must be refused before the casts to size_t below, which would turn them
  // into enormous sizes.
  if (header.NChan < 0 || header.NPoints < 0 || header.DataOffset < 0)
    return {};
  // Trials count from 1 and are clamped, not refused: with 3 trials, 0 and 1 both give k = 0,
  // while 3 and 9 give k = 2. A header with no trials gives k = 0 and leaves the decision to the
  // size check.
  const int64_t k =
      trial <= 0 ? 0 : std::max<int64_t>(std::min<int64_t>(trial, header.NTrials) - 1, 0);
  const int64_t start = int64_t{header.DataOffset} + trialBytes(header) * k;
  // Comparing with the file size before the vector is allocated keeps a wrong header from
  // requesting more memory than the file has data.
  if (start + trialBytes(header) > fileSize(header.FilePath) || !file.seek(start)) {
    const std::string p = narrowOf(header.FilePath);
    for (const std::string& piece :
         {std::string("seek error in file:"), std::string("\n"), p, std::string("\n")})
      vornaSys::debugOutput(piece);
    return {};
  }
  std::vector<float> values(static_cast<std::size_t>(header.NChan) *
                            static_cast<std::size_t>(header.NPoints));
  file >> &values;
  if (file.fail())
    return {};
  // Channel-major on disk: all points of channel 0 first.
  arma::Mat<double> m(static_cast<arma::uword>(header.NChan),
                      static_cast<arma::uword>(header.NPoints));
  std::size_t i = 0;
  // Armadillo stores columns contiguously, so the values are placed one by one rather than copied
  // as a block: with 100 points, values[100] is channel 1, point 0.
  for (arma::uword c = 0; c < m.n_rows; ++c)
    for (arma::uword j = 0; j < m.n_cols; ++j)
      m(c, j) = values[i++];
  return m;
}

vornaData::vornaEegDataSet ReadDrimsAppFile(vornaIo::vornaString) { return {}; }

} // namespace vornaFileTypes
