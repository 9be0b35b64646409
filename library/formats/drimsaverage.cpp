// Reader and writer of DRIMS average files and the unfinished entry points of the family.
#include "formats/drimsaverage.h"

#include "core/vornafatal.h"
#include "core/vornafile.h"
#include "formats/detail/matrixfileio.h"
#include "system/debugoutput.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vornaFileTypes {

using namespace matrixfile;

namespace {

// The header's sequential reads with the file's number type, each checked: a value that does
// not arrive, a count that does not fit 32 bits or a block that would run past the end of the
// file ends the reading.
class HeaderReader {
public:
  // Keeps a reference to the open file, so the file must outlive the reader. Both advance the same
  // stream position, and reads made directly on the file before this object exists count towards
  // it.
  HeaderReader(vornaIo::vornaFile& f, int64_t size) : file(f), fileBytes(size) {}

  // Set once the version is known. Until then number() takes two bytes per value, afterwards four,
  // so setting it late would shift every later item.
  bool floatNumbers = false;
  // Sticky: once false, the readers below return 0 without touching the file. Callers can
  // therefore read several items in a row and test once, but a returned 0 means nothing until this
  // flag has been checked.
  bool ok = true;

  int64_t number() {
    if (!ok)
      return 0;
    if (!floatNumbers) {
      short v = 0;
      file >> v;
      ok = !file.fail();
      return v;
    }
    // If f32() fails here, truncated() sees the cleared flag and returns 0, so a half-read value
    // does not get through.
    return truncated(f32());
  }

  float f32() {
    float v = 0.0f;
    if (ok) {
      file >> v;
      ok = !file.fail();
    }
    return v;
  }

  // A float32 header value truncated toward zero; one that is not a finite 32-bit value fails.
  int64_t truncated(float v) {
    if (!ok)
      return 0;
    // The range test has to come before the cast, because converting a NaN, an infinity or a value
    // beyond the target type is undefined. The bound is 2^31: 2.9 gives 2 and -0.5 gives 0, while
    // 2147483648 fails.
    if (!std::isfinite(v) || std::fabs(v) >= 2147483648.0f) {
      ok = false;
      return 0;
    }
    return static_cast<int64_t>(v);
  }

  // Whether `bytes` more bytes lie in the file from the current position.
  bool fits(int64_t bytes) {
    if (!ok)
      return false;
    const int64_t pos = file.tell();
    // The remaining bytes are computed by subtraction rather than by adding to the position, so a
    // huge request cannot overflow. With 100 bytes and position 40, a request for 60 passes and
    // one for 61 fails.
    ok = bytes >= 0 && pos >= 0 && pos <= fileBytes && bytes <= fileBytes - pos;
    return ok;
  }

  // Skips `bytes` bytes that must lie in the file.
  bool skip(int64_t bytes) {
    if (!fits(bytes))
      return false;
    ok = file.seek(file.tell() + bytes);
    return ok;
  }

  // rows x columns of a stored block; both non-negative and the values within the file.
  int64_t blockLength() {
    const int64_t rows = number();
    const int64_t cols = number();
    // Dividing the file size first keeps 4 * rows * cols from overflowing on absurd dimensions.
    // For a 1000-byte file and 10 columns the limit is 1000 / 4 / 10 = 25 rows. With 0 columns the
    // division is skipped and the length is 0.
    if (!ok || rows < 0 || cols < 0 || (cols > 0 && rows > fileBytes / 4 / cols)) {
      ok = false;
      return 0;
    }
    // Leaves the position on the first value of the block. An empty block and a failed one both
    // return 0, and only ok tells them apart.
    return fits(4 * rows * cols) ? rows * cols : 0;
  }

  // channels x points values stored point-major (all channels of a point together).
  arma::Mat<double> pointMajor(int64_t channels, int64_t points) {
    // The matrix is allocated before the file is checked, so callers must have bounded both
    // dimensions already. On failure the zero-filled or partly meaningful result is to be
    // discarded after a look at ok.
    arma::Mat<double> m(static_cast<arma::uword>(channels), static_cast<arma::uword>(points),
                        arma::fill::zeros);
    if (!fits(4 * channels * points))
      return m;
    std::vector<float> values(static_cast<std::size_t>(channels * points));
    file >> &values;
    ok = !file.fail();
    // One running index is enough because a matrix column holds one point. With 2 channels,
    // values[0] and values[1] fill column 0 and values[3] lands in m(1, 1).
    std::size_t k = 0;
    for (arma::uword p = 0; p < m.n_cols; ++p)
      for (arma::uword c = 0; c < m.n_rows; ++c)
        m(c, p) = values[k++];
    return m;
  }

private:
  vornaIo::vornaFile& file;
  int64_t fileBytes;
};

// Statistics files are named after their kind; the name wins over a stored plain code.
int16_t correctedDataType(const std::string& fileName, int16_t stored) {
  // Matches anywhere in the name, so a further suffix does no harm: "x-t.at.ar" with stored code 0
  // gives 12. A stored 22 is kept for that name, as it is the one value the test exempts.
  const auto has = [&](const char* s) { return fileName.find(s) != std::string::npos; };
  if (has("-F.at") && stored != 21)
    return 11;
  if (has("-p(F).at") && stored != 23)
    return 13;
  if (has("-t.at") && stored != 22)
    return 12;
  if (has("-p(t).at") && stored != 24)
    return 14;
  return stored;
}

// Needed before narrowing to the int16 header fields, where a larger value would silently turn
// into another number.
bool fitsInt16(int64_t v) { return v >= -32768 && v <= 32767; }

} // namespace

// Walks the items in file order, with the version deciding which exist and how wide they are.
// Items absent from older versions get fixed defaults. The averaged data is only measured and
// skipped here; ReadDrimsAvgMat and ReadDrimsData fetch it later through DataOffset, NChan and
// NPoints.
vornaDrimsHeader ReadDrimsHeader(bool* error, vornaIo::vornaString* message,
                                 vornaIo::vornaString path) {
  vornaDrimsHeader h;
  h.FilePath = path;
  h.FileName = vornaIo::SepFilePath(&h.FileDir, path);
  *error = false;
  const std::string p = narrowOf(path);

  if (emptyPath(path)) {
    vornaSys::debugOutput("error in vornaFileTypes::ReadDrimsHeader - filepath is empty!\n");
    *error = true;
    *message = vornaIo::vornaString("error in ReadDrimsHeader - filepath is empty!\n");
    return h;
  }
  vornaIo::vornaFile file(path);
  file.swapBytes = 1;
  if (!file.open(std::ios_base::in)) {
    debugPieces({"error in vornaFileTypes::ReadDrimsHeader - file:", "\n", p, "\n",
                 "could not be opened for reading.", "\n"});
    *error = true;
    *message = vornaIo::vornaString("error in ReadDrimsHeader - file:\n" + p +
                                    "\ncould not be opened for reading.\n");
    return h;
  }
  // Taken once and used as the upper limit for every count below, so that a damaged count is
  // refused instead of driving an allocation or a loop.
  const int64_t size = fileSize(path);
  // `field` names the header item the file ends in or gives no valid value for.
  const auto fail = [&](const std::string& field) {
    const std::string why = "is truncated or its header is inconsistent at " + field +
                            " (the file holds " + std::to_string(size) + " bytes).";
    debugPieces({"error in vornaFileTypes::ReadDrimsHeader - file:", "\n", p, "\n", why, "\n"});
    *error = true;
    *message = vornaIo::vornaString("error in ReadDrimsHeader - file:\n" + p + "\n" + why + "\n");
    // Returns a copy of the header as filled so far, so fields after the failing item keep their
    // initial values.
    file.close();
    return h;
  };

  HeaderReader in(file, size);
  char mark[7] = {};
  if (size >= 7)
    file.readChar(mark, 7);
  // The mark takes 7 bytes and the version 2, hence the 9. The version itself is an int16 in every
  // marked file, including those whose later numbers are float32.
  if (size >= 9 && std::string(mark, 7) == "Version") {
    short version = 0;
    file >> version;
    h.Version = version;
    in.floatNumbers = h.Version >= 4;
  } else {
    // Without the mark, the bytes just consumed are already the first header items, so reading has
    // to start over from the beginning.
    if (!file.seek(0))
      return fail("its first item");
    h.Version = 1;
  }

  h.HeaderCode1 = 1;
  h.HeaderCode2 = 0;
  if (h.Version >= 3) {
    // The two declarators are evaluated left to right, which matches the file order. A failed read
    // yields 0 and passes the range test, and is then caught by the in.ok test after the counts.
    const int64_t c1 = in.number(), c2 = in.number();
    if (!fitsInt16(c1) || !fitsInt16(c2))
      return fail("the header codes");
    h.HeaderCode1 = static_cast<int16_t>(c1);
    h.HeaderCode2 = static_cast<int16_t>(c2);
  }
  // From here to the degrees of freedom the items are read as float32 directly, since they only
  // occur in versions whose numbers are floats anyway.
  h.TrigPoint = h.Version >= 5 ? static_cast<int32_t>(in.truncated(in.f32())) : 1;
  if (h.Version >= 8) {
    const int64_t type = in.truncated(in.f32());
    if (!fitsInt16(type))
      return fail("the data type");
    h.DataTypeVal = correctedDataType(narrowOf(h.FileName), static_cast<int16_t>(type));
  } else {
    h.DataTypeVal = 0;
  }
  // -1 marks both values as not stored, which is the case before version 9.
  h.EffectDf = -1;
  h.ErrorDf = -1;
  if (h.Version >= 9) {
    h.EffectDf = static_cast<int32_t>(in.truncated(in.f32()));
    h.ErrorDf = static_cast<int32_t>(in.truncated(in.f32()));
  }

  // The limits apply to each count on its own, so a channel count of 0 does not let an arbitrary
  // point count through. They also keep 4 * nChan * nPoints well inside 64 bits.
  const int64_t nChan = in.number(), nPoints = in.number();
  if (!in.ok || nChan < 0 || nChan > 32767 || nPoints < 0 || nPoints > size / 4)
    return fail(in.ok ? "the channel count (" + std::to_string(nChan) + ") and point count (" +
                            std::to_string(nPoints) + ")"
                      : std::string("the channel and point counts"));
  h.NChan = static_cast<int16_t>(nChan);
  h.NPoints = static_cast<int32_t>(nPoints);
  // Gets the right shape but only zeros; the values have to be requested with ReadDrimsAvgMat.
  h.AvgMat.zeros(static_cast<arma::uword>(nChan), static_cast<arma::uword>(nPoints));
  // Must be taken right after the counts and before the skip, as both data readers compute their
  // positions from it. In a version 9 file it is 7 + 2 + 8 * 4 = 41, in an unmarked one 2 + 2 = 4.
  h.DataOffset = static_cast<int32_t>(file.tell());
  if (!in.skip(4 * nChan * nPoints))
    return fail("the averaged data of " + std::to_string(nChan) + " channels x " +
                std::to_string(nPoints) + " points");

  // The length is tested before the vector is sized. The values need no test of their own, because
  // blockLength() has confirmed that they lie in the file and a read error still shows in ok at
  // the next test.
  const int64_t length1 = in.blockLength();
  if (!in.ok)
    return fail("the length of the first header vector");
  h.HeaderVector1.zeros(static_cast<arma::uword>(length1));
  for (arma::uword i = 0; i < h.HeaderVector1.n_elem; ++i)
    h.HeaderVector1(i) = in.f32();
  const int64_t n = in.blockLength();
  if (!in.ok)
    return fail("the first header vector or the length of the header matrix");
  // The stored block is kept (column by column) so that merging can weight by it.
  h.HeaderMatrix.zeros(1, static_cast<arma::uword>(n));
  // The stored row and column counts are not kept: a 3 x 4 block becomes 1 x 12. Saving this
  // header again writes the same 12 values in the same order, but with dimensions 1 and 12.
  for (arma::uword i = 0; i < h.HeaderMatrix.n_elem; ++i)
    h.HeaderMatrix(0, i) = in.f32();
  // These two numbers are read and dropped; the writer puts 1 and 1 here. They go through number()
  // because their width depends on the version, whereas the sampling rate after them is a float32
  // in all versions.
  in.number();
  in.number();
  h.SampRate = in.f32();
  if (!in.ok)
    return fail("the header matrix or the sampling rate");

  if (h.Version >= 2) {
    // Their values are read, not only their lengths: a copy written from this header (a value
    // export, a renamed copy) carries them on instead of blocks of zeros.
    for (arma::Col<double>* vector : {&h.HeaderVector2, &h.HeaderVector3}) {
      // On failure the length is 0, so the vector becomes empty and its loop does not run. The
      // test after both vectors is therefore sufficient.
      const int64_t length = in.blockLength();
      vector->zeros(static_cast<arma::uword>(length));
      for (arma::uword i = 0; in.ok && i < vector->n_elem; ++i)
        (*vector)(i) = in.f32();
    }
    if (!in.ok)
      return fail("the second and third header vectors");
  }
  h.NExtraMats = 0;
  if (h.Version >= 7) {
    // With 2 channels x 100 points a matrix takes 800 bytes, so a 4000-byte file allows a count of
    // 5 at most. The exact fit is tested matrix by matrix in pointMajor().
    const int64_t count = in.truncated(in.f32());
    // Bounded by the file size even for empty matrices, so the loop below is bounded too.
    if (!in.ok || (count > 0 && count > size / std::max<int64_t>(4 * nChan * nPoints, 1)))
      return fail("the count of extra matrices");
    h.NExtraMats = static_cast<int32_t>(count);
    for (int64_t k = 0; k < count; ++k) {
      h.ExtraMats.push_back(in.pointMajor(nChan, nPoints));
      if (!in.ok)
        return fail("extra matrix " + std::to_string(k + 1) + " of " + std::to_string(count));
    }
  }
  file.close();
  return h;
}

// Replaces the whole header, including fields from an earlier read. The error flag and message
// stay local, so a caller who needs to know whether the reading worked has to use ReadDrimsHeader.
void vornaDrimsHeader::read(vornaIo::vornaString path) {
  bool error = false;
  vornaIo::vornaString message;
  *this = ReadDrimsHeader(&error, &message, path);
}

namespace {

// Opens the header's file for one of the data readers; on failure reports under `who` and
// returns false.
bool openData(vornaIo::vornaFile& file, const vornaDrimsHeader& h, const char* who, bool* error,
              vornaIo::vornaString* message) {
  const std::string p = narrowOf(h.FilePath);
  const std::string name = std::string("error in vornaFileTypes::") + who;
  if (emptyPath(h.FilePath)) {
    vornaSys::debugOutput(name + " - filepath is empty!\n");
    *error = true;
    *message = vornaIo::vornaString(name + " - filepath is empty!\n");
    return false;
  }
  // The callers pass a file constructed without a path, so path and byte order have to be set here
  // before opening.
  file.setFilePath(h.FilePath);
  file.swapBytes = 1;
  if (!file.open(std::ios_base::in)) {
    debugPieces({name + " - file:", "\n", p, "\n", "could not be opened for reading.", "\n"});
    *error = true;
    *message =
        vornaIo::vornaString(name + " - file:\n" + p + "\ncould not be opened for reading.\n");
    return false;
  }
  return true;
}

// Shared by the data readers for a file that has become shorter than, or does not match, the
// header read earlier.
void reportShort(const vornaDrimsHeader& h, const char* who, bool* error,
                 vornaIo::vornaString* message) {
  debugPieces({std::string("seek error in vornaFileTypes::") + who + "!", "\n"});
  *error = true;
  *message =
      vornaIo::vornaString(std::string("error in vornaFileTypes::") + who + " - file:\n" +
                           narrowOf(h.FilePath) + "\nholds fewer data than its header says.\n");
}

} // namespace

// Expects a header already filled by ReadDrimsHeader, since offset and shape come from there. The
// file is opened anew and its size compared again, because it may have changed in between.
arma::Mat<double> ReadDrimsAvgMat(bool* error, vornaIo::vornaString* message,
                                  vornaDrimsHeader& header) {
  vornaIo::vornaFile file;
  if (!openData(file, header, "ReadDrimsAvgMat", error, message))
    return {};
  const int64_t nChan = std::max<int64_t>(header.NChan, 0);
  const int64_t nPoints = std::max<int64_t>(header.NPoints, 0);
  // Widening to 64 bits first matters for large counts. With offset 41, 32 channels and 500 points
  // the data ends at 41 + 64000 = 64041.
  const int64_t end = int64_t{header.DataOffset} + 4 * nChan * nPoints;
  if (header.DataOffset < 0 || end > fileSize(header.FilePath) || !file.seek(header.DataOffset)) {
    reportShort(header, "ReadDrimsAvgMat", error, message);
    return {};
  }
  // The number type does not matter here: pointMajor() reads float32 values, which is how the data
  // is stored in every version.
  HeaderReader in(file, fileSize(header.FilePath));
  arma::Mat<double> m = in.pointMajor(nChan, nPoints);
  if (!in.ok) {
    reportShort(header, "ReadDrimsAvgMat", error, message);
    return {};
  }
  return m;
}

arma::Col<double> ReadDrimsData(bool* error, vornaIo::vornaString* message,
                                vornaDrimsHeader& header, int channel, double from, double to) {
  // Clamped as doubles first: truncating a value beyond the integer range is undefined.
  const double points = header.NPoints;
  const int64_t first =
      static_cast<int64_t>(std::isnan(from) ? 0.0 : std::clamp(from, 0.0, points));
  const int64_t last = static_cast<int64_t>(std::isnan(to) ? 0.0 : std::clamp(to, 0.0, points));
  // An empty or reversed range ends here, before the path and the channel are looked at, so it
  // gives an empty vector without an error. From 10.7 to 20.2 selects points 10 to 19.
  if (last <= first)
    return {};
  vornaIo::vornaFile file;
  if (!openData(file, header, "ReadDrimsData", error, message))
    return {};
  if (channel < 0 || channel >= header.NChan) {
    *error = true;
    *message = vornaIo::vornaString("error in vornaFileTypes::ReadDrimsData - channel " +
                                    std::to_string(channel) + " is not in the file.\n");
    return {};
  }
  const int64_t size = fileSize(header.FilePath);
  arma::Col<double> out(static_cast<arma::uword>(last - first), arma::fill::zeros);
  for (int64_t k = 0; k < last - first; ++k) {
    // The values of one channel lie NChan floats apart, hence a seek for each point. With offset
    // 41, 32 channels, point 10 and channel 3 the position is 41 + 4 * (32 * 10 + 3) = 1333.
    const int64_t pos =
        int64_t{header.DataOffset} + 4 * (int64_t{header.NChan} * (first + k) + channel);
    float v = 0.0f;
    // The order counts: a position past the end is refused before seeking, and the comma
    // expression reads the value and then tests the stream.
    if (pos + 4 > size || !file.seek(pos) || !(file >> v, !file.fail())) {
      reportShort(header, "ReadDrimsData", error, message);
      return {};
    }
    out(static_cast<arma::uword>(k)) = v;
  }
  return out;
}

namespace {

// Larger matrices are accepted, and only their first rows and columns get written. This must run
// before writePointMajor(), which reads through raw column pointers without bounds checks.
void requireShape(const arma::Mat<double>& m, int rows, int cols) {
  if (rows > 0 && cols > 0 &&
      (m.n_rows < static_cast<arma::uword>(rows) || m.n_cols < static_cast<arma::uword>(cols)))
    throw std::out_of_range("Mat::operator(): index out of bounds");
}

// The file's bytes, built in memory and written at once: writers of many files (a permutation
// series writes thousands) then spend their time in the numbers, not in the stream. Multi-byte
// values big-endian.
class FileImage {
public:
  // The capacity is only a reservation that avoids repeated growth; a low estimate costs time, not
  // correctness.
  explicit FileImage(std::size_t capacity) { bytes.reserve(capacity); }
  // Writes the characters alone, without a terminator or length, as the reader compares exactly 7
  // bytes.
  void text(const char* s) {
    const std::size_t at = bytes.size(), n = std::strlen(s);
    bytes.resize(at + n);
    std::memcpy(bytes.data() + at, s, n);
  }
  void i16(short v) {
    const auto u = static_cast<std::uint16_t>(v);
    bytes.push_back(static_cast<char>(u >> 8));
    bytes.push_back(static_cast<char>(u & 0xFF));
  }
  void f32(float v) {
    const std::size_t at = bytes.size();
    bytes.resize(at + 4);
    put(bytes.data() + at, v);
  }
  // n values get(0) ... get(n - 1) as floats.
  template <typename Get> void f32s(std::size_t n, Get get) {
    const std::size_t at = bytes.size();
    bytes.resize(at + 4 * n);
    char* out = bytes.data() + at;
    for (std::size_t i = 0; i < n; ++i, out += 4)
      put(out, static_cast<float>(get(i)));
  }
  std::vector<char> bytes;

private:
  static void put(char* out, float v) {
    std::uint32_t u;
    // Copying the bits avoids both type punning and unaligned access: after the 9 bytes of mark
    // and version, no float starts on a multiple of 4. The value 1.0 is written as 3F 80 00 00.
    std::memcpy(&u, &v, 4);
    if constexpr (std::endian::native == std::endian::little)
      u = __builtin_bswap32(u);
    std::memcpy(out, &u, 4);
  }
};

void writePointMajor(FileImage& file, const arma::Mat<double>& m, int rows, int cols) {
  if (rows < 1 || cols < 1)
    return;
  for (int p = 0; p < cols; ++p) {
    const double* column = m.colptr(static_cast<arma::uword>(p));
    file.f32s(static_cast<std::size_t>(rows), [column](std::size_t c) { return column[c]; });
  }
}

// Stores dimensions 1 x n ahead of the values, the form blockLength() expects. An empty vector
// becomes 1 and 0 and is read back as length 0.
void writeColumn(FileImage& file, const arma::Col<double>& v) {
  file.f32(1.0f);
  file.f32(static_cast<float>(v.n_elem));
  const double* values = v.memptr();
  file.f32s(v.n_elem, [values](std::size_t i) { return values[i]; });
}

} // namespace

// All arguments are checked and the complete image is built before the file is opened, so a
// refused call leaves an existing file alone. The point limit of 2^24 = 16777216 is where float32
// stops holding every integer: 16777217 would come back as 16777216.
vornaIo::vornaString SaveDrimsAvgFile(vornaIo::vornaString path, arma::Mat<double> data, int nChan,
                                      int nPoints, arma::Col<double> vector1,
                                      arma::Mat<double> matrix, float sampRate,
                                      arma::Col<double> vector2, arma::Col<double> vector3,
                                      int code1, int code2, int trigPoint, int dataTypeVal,
                                      int effectDf, int errorDf, int nExtraMats,
                                      std::vector<arma::Mat<double>> extraMats) {
  if (emptyPath(path))
    return vornaIo::vornaString("No output file specified in vornaFileTypes::SaveDrimsAvgFile!");
  const std::string p = narrowOf(path);
  // Counts go to disk as float32 and come back into 16-bit (channels) and exact-float (points)
  // fields: larger values could not be read back as written.
  if (nChan > 32767 || nPoints > (1 << 24) || code1 < -32768 || code1 > 32767 || code2 < -32768 ||
      code2 > 32767 || dataTypeVal < -32768 || dataTypeVal > 32767)
    return vornaIo::vornaString("error in SaveAvgFile - file:" + p +
                                "a count or code does not fit the file format.");
  if (nExtraMats > static_cast<int>(extraMats.size()))
    return vornaIo::vornaString("error in SaveAvgFile - file:" + p +
                                "fewer extra matrices given than their count says.");
  requireShape(data, nChan, nPoints);
  for (int k = 0; k < nExtraMats; ++k)
    requireShape(extraMats[static_cast<std::size_t>(k)], nChan, nPoints);

  // Negative counts become 0 before the conversion to an unsigned type, which would otherwise turn
  // -1 into an enormous size.
  const auto count = [](int n) { return static_cast<std::size_t>(std::max(n, 0)); };
  const std::size_t values = count(nChan) * count(nPoints) * (1 + count(nExtraMats));
  FileImage image(64 +
                  4 * (values + vector1.n_elem + matrix.n_elem + vector2.n_elem + vector3.n_elem));
  // The item order from here on must mirror ReadDrimsHeader for version 9. The eight floats after
  // the version end at byte 41, where the data begins.
  image.text("Version");
  image.i16(9);
  for (int v : {code1, code2, trigPoint, dataTypeVal, effectDf, errorDf, nChan, nPoints})
    image.f32(static_cast<float>(v));
  writePointMajor(image, data, nChan, nPoints);
  writeColumn(image, vector1);
  image.f32(static_cast<float>(matrix.n_rows));
  image.f32(static_cast<float>(matrix.n_cols));
  const double* block = matrix.memptr(); // column by column
  image.f32s(matrix.n_elem, [block](std::size_t i) { return block[i]; });
  // Dimensions of the one-value block holding the sampling rate, which the reader consumes and
  // drops.
  image.f32(1.0f);
  image.f32(1.0f);
  image.f32(sampRate);
  writeColumn(image, vector2);
  writeColumn(image, vector3);
  image.f32(static_cast<float>(nExtraMats));
  for (int k = 0; k < nExtraMats; ++k)
    writePointMajor(image, extraMats[static_cast<std::size_t>(k)], nChan, nPoints);

  vornaIo::vornaFile file(path);
  if (!file.openReplacing())
    return vornaIo::vornaString("error in SaveAvgFile - file:" + p +
                                "could not be opened for writing.");
  // The image is already big-endian and goes out as plain bytes, so no byte swapping is set on
  // this file.
  file << image.bytes;
  // Committing flushes the last buffered bytes: a full disk shows only then, and the old file
  // stays.
  const bool failed = !file.commit();
  if (failed)
    return vornaIo::vornaString("error in SaveAvgFile - file:" + p + "could not be written.");
  return {};
}

void SaveDrimsAvgMat(bool* error, vornaIo::vornaString* message, arma::Mat<double> data,
                     vornaDrimsHeader& header) {
  *error = false;
  // The header must describe the new data: a matrix smaller than NChan x NPoints raises
  // std::out_of_range from the shape check, which passes through here with *error still false.
  const vornaIo::vornaString result = SaveDrimsAvgFile(
      header.FilePath, std::move(data), header.NChan, header.NPoints, header.HeaderVector1,
      header.HeaderMatrix, static_cast<float>(header.SampRate), header.HeaderVector2,
      header.HeaderVector3, header.HeaderCode1, header.HeaderCode2, header.TrigPoint,
      header.DataTypeVal, header.EffectDf, header.ErrorDf, header.NExtraMats, header.ExtraMats);
  // The text may sit in either member, so success means that both are empty.
  if (!result.narrow.empty() || !result.wide.empty()) {
    *error = true;
    *message = result;
  }
}

void ReadDrimsAvgFile(std::valarray<float>*, int*, int*, std::valarray<float>*,
                      std::valarray<float>*, float*, float*, std::valarray<float>*,
                      std::valarray<float>*, int*, int*, int*, int*, vornaIo::vornaString) {}

void ReadDrimsAvgFile(arma::Mat<float>*, int*, int*, arma::Mat<float>*, arma::Mat<float>*, float*,
                      float*, arma::Mat<float>*, arma::Mat<float>*, int*, int*, int*, int*,
                      vornaIo::vornaString) {}

void ReadDrimsAvgFile(arma::Mat<double>*, int*, int*, arma::Mat<double>*, arma::Mat<double>*,
                      float*, float*, arma::Mat<double>*, arma::Mat<double>*, int*, int*, int*,
                      int*, vornaIo::vornaString) {}

vornaData::vornaEegDataSet ReadDrimsAvgFile(vornaIo::vornaString) { return {}; }

vornaIo::vornaString SaveDrimsAvgFile(vornaIo::vornaString, vornaData::vornaEegDataSet) {
  // No return statement follows, so this function relies on throwText not returning.
  vornaIo::throwText("vornaFileTypes::SaveDrimsAvgFile not yet implemented!");
}

} // namespace vornaFileTypes
