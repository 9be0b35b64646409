// Reader and writer of wavelet matrix files.
#include "formats/waveletfile.h"

#include "core/vornafatal.h"
#include "core/vornafile.h"
#include "formats/detail/matrixfileio.h"
#include "system/debugoutput.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace vornaFileTypes {

using namespace matrixfile;

namespace {

// An extent as stored: a whole, non-negative number of at most 2^24 (float32 is exact there).
bool validExtent(float v) {
  return std::isfinite(v) && v >= 0.0f && v <= 16777216.0f && v == std::trunc(v);
}

// All three extents are positive, or all are 0 (a file without data). Any other mix takes no
// bytes of the file and so is bounded by nothing: 2^24 frequencies of empty matrices are
// gigabytes, matrices of no frequency were sized to 2^24 x 2^24, and 2^24 channels without points
// give a signal list of 2^24 names.
bool consistentShape(const vornaWaveletHeader& h) {
  if (!validExtent(h.NChan) || !validExtent(h.NPoints) || !validExtent(h.NFrequ))
    return false;
  // Extents 64, 500 and 30 pass, and so do three zeros, while 64, 0 and 30 fit neither case.
  const bool allPositive = h.NChan > 0.0f && h.NPoints > 0.0f && h.NFrequ > 0.0f;
  const bool allZero = h.NChan == 0.0f && h.NPoints == 0.0f && h.NFrequ == 0.0f;
  return allPositive || allZero;
}

// Extents of up to 2^24 each multiply to 2^74 bytes, beyond 64 bits: the product is taken in
// double precision (exact up to 2^53, far above any file) and capped at 2^62, so that a file
// offset added to it still fits.
int64_t dataBytes(const vornaWaveletHeader& h) {
  // Four bytes for each stored float: 64 channels x 500 points x 30 frequencies take 3840000
  // bytes. The callers test consistentShape first, so no NaN or negative extent gets here.
  const double bytes = 4.0 * static_cast<double>(h.NChan) * static_cast<double>(h.NPoints) *
                       static_cast<double>(h.NFrequ);
  constexpr double cap = 4611686018427387904.0; // 2^62
  return bytes >= cap ? static_cast<int64_t>(cap) : static_cast<int64_t>(bytes);
}

// Opens the header's file for a data reader and checks that the data fit; false (with flag and
// message set) otherwise.
bool waveletfileOpenData(vornaIo::vornaFile& file, const vornaWaveletHeader& h, bool* error,
                         vornaIo::vornaString* message) {
  const std::string p = narrowOf(h.FilePath);
  const std::string who = "error in vornaFileTypes::ReadWaveletFrequency";
  if (emptyPath(h.FilePath)) {
    vornaSys::debugOutput(who + " - filepath is empty!\n");
    *message = vornaIo::vornaString(who + " - filepath is empty!");
    *error = true;
    return false;
  }
  file.setFilePath(h.FilePath);
  file.swapBytes = 1;
  if (!file.open(std::ios_base::in)) {
    debugPieces({who + " - file:", "\n", p, "\n", "could not be opened for reading.", "\n"});
    *message =
        vornaIo::vornaString(who + " - file:\n" + p + "\ncould not be opened for reading.\n");
    *error = true;
    return false;
  }
  // The order counts: the shape is checked before its size is computed, and the seek comes last.
  // After success the stream stands at the first data value, from which readAll reads straight on.
  if (!consistentShape(h) || h.DataOffset < 0 ||
      int64_t{h.DataOffset} + dataBytes(h) > fileSize(h.FilePath) || !file.seek(h.DataOffset)) {
    debugPieces({who + " - file:", "\n", p, "\n", "holds fewer data than its header says.", "\n"});
    *message =
        vornaIo::vornaString(who + " - file:\n" + p + "\nholds fewer data than its header says.\n");
    *error = true;
    return false;
  }
  return true;
}

// The file holds 32-bit floats whatever T is, and each value is converted as it is copied. The
// matrices lie one behind the other by frequency, so they are read in sequence without a seek
// between them.
template <class T>
std::vector<arma::Mat<T>> readAll(bool* error, vornaIo::vornaString* message,
                                  const vornaWaveletHeader& h) {
  const bool shapeOk =
      consistentShape(h) && int64_t{h.DataOffset} + dataBytes(h) <= fileSize(h.FilePath);
  // Zero matrices of the header's shape whatever happens next (when the shape itself is sound).
  std::vector<arma::Mat<T>> mats;
  if (shapeOk)
    mats.assign(static_cast<std::size_t>(h.NFrequ),
                arma::Mat<T>(static_cast<arma::uword>(h.NChan), static_cast<arma::uword>(h.NPoints),
                             arma::fill::zeros));
  if (!emptyPath(h.FilePath))
    debugPieces({"start reading wavelet frequency from file:  ", "\n", narrowOf(h.FilePath), "\n"});
  vornaIo::vornaFile file;
  if (!waveletfileOpenData(file, h, error, message))
    return mats;
  // Sized after the data are known to fit in the file, so a false extent cannot ask for a huge
  // buffer. It is reused for each frequency.
  std::vector<float> block(static_cast<std::size_t>(h.NChan) * static_cast<std::size_t>(h.NPoints));
  for (arma::Mat<T>& m : mats) {
    file >> &block;
    std::size_t k = 0;
    // Channels vary fastest in the file: with 64 channels, channel 3 of point 2 is value 2 * 64 +
    // 3 = 131 of the block, all counted from 0.
    for (arma::uword p = 0; p < m.n_cols; ++p)
      for (arma::uword c = 0; c < m.n_rows; ++c)
        m(c, p) = static_cast<T>(block[k++]);
  }
  // One test covers the reads of the whole loop. The matrices are returned after a failure too, so
  // the caller must look at *error before using them.
  if (file.fail()) {
    *error = true;
    *message = vornaIo::vornaString("error in vornaFileTypes::ReadWaveletFrequency - file:\n" +
                                    narrowOf(h.FilePath) + "\ncould not be read.\n");
  }
  return mats;
}

} // namespace

// Reads the items in file order, then checks the extents against the file's size. *error is set to
// true on a refusal but not cleared on success, so the caller must start it at false. A refused
// header is still returned with what was read; an NDim other than 3 throws instead.
vornaWaveletHeader ReadWaveletHeader(bool* error, vornaIo::vornaString* message,
                                     vornaIo::vornaString path) {
  vornaWaveletHeader h;
  h.FilePath = path;
  h.FileName = vornaIo::SepFilePath(&h.FileDir, path);
  const std::string p = narrowOf(path);
  if (emptyPath(path)) {
    vornaSys::debugOutput("error in vornaFileTypes::ReadWaveletHeader - filepath is empty!\n");
    *error = true;
    message->append(vornaIo::vornaString("error in ReadWaveletHeader  - filepath is empty!"));
    return h;
  }
  debugPieces({"start reading wavelet header from file:  ", "\n", p, "\n"});
  vornaIo::vornaFile file(path);
  file.swapBytes = 1;
  if (!file.open(std::ios_base::in)) {
    debugPieces({"error in vornaFileTypes::ReadWaveletHeader - file:", "\n", p, "\n",
                 "could not be opened for reading.", "\n"});
    *error = true;
    *message = vornaIo::vornaString("error in ReadWaveletHeader - file:\n" + p +
                                    "\ncould not be opened for reading.\n");
    return h;
  }
  // Each call reads the next float of the stream, so the order of the calls is the layout of the
  // file and must match the order in which SaveWaveletMat writes.
  const auto item = [&](const char* label, float* member) {
    file >> *member;
    vornaSys::debugOutput(label);
    vornaSys::debugOutput(vornaIo::vornaString::fromNum(*member).narrow);
    vornaSys::debugOutput("\n");
  };
  item("file version: ", &h.Version);
  item("SampRate: ", &h.SampRate);
  item("AvgRef: ", &h.AvgRef);
  item("StartF0: ", &h.StartF0);
  item("EndF0: ", &h.EndF0);
  item("DeltaF0: ", &h.DeltaF0);
  item("NTap: ", &h.NTap);
  item("SigmaM: ", &h.SigmaM);
  item("NDim: ", &h.NDim);
  // Later versions add items between NDim and the extents, and a member the version lacks keeps
  // its initial value. Version 1 thus has 12 floats and its data start at byte 48; version 5 has
  // 20 and its data start at byte 80.
  if (h.Version > 1) {
    item("EegMegStatus: ", &h.EegMegStatus);
    item("NChanExtra: ", &h.NChanExtra);
    item("AmpPhaseStatus: ", &h.AmpPhaseStatus);
  }
  if (h.Version > 2)
    item("NTrials: ", &h.NTrials);
  if (h.Version > 3)
    item("TrigPoint: ", &h.TrigPoint);
  if (h.Version > 4) {
    item("DataTypeVal: ", &h.DataTypeVal);
    item("EffectDf: ", &h.EffectDf);
    item("ErrorDf: ", &h.ErrorDf);
  }
  const bool headerRead = !file.fail();
  // A file cut before this point is not judged by its NDim; it goes on to the message about ending
  // inside its header.
  if (headerRead && h.NDim != 3.0f) {
    file.close();
    vornaIo::throwText("unknown wavelet file format!");
  }
  item("NChan: ", &h.NChan);
  item("NPoints: ", &h.NPoints);
  item("NFrequ: ", &h.NFrequ);
  h.Dims = {h.NChan, h.NPoints, h.NFrequ};
  h.DataOffset = static_cast<int32_t>(file.tell());
  const bool cut = file.fail();
  file.close();
  const int64_t size = fileSize(path);
  // The item the file ends in or that gives no valid value, as the user knows it.
  std::string why;
  // Whole numbers are shown as integers, such as 64; fractions, NaN and very large values go
  // through fromNum. The limit of 1e15 keeps the cast to long long in range.
  const auto count = [](float v) {
    return std::isfinite(v) && std::fabs(v) < 1e15f && v == std::trunc(v)
               ? std::to_string(static_cast<long long>(v))
               : vornaIo::vornaString::fromNum(v).narrow;
  };
  // The first reason that holds is reported. After a cut header the extents may be unread, so they
  // are not blamed, and the size is computed for a consistent shape alone. A file longer than its
  // header needs is accepted.
  if (cut)
    why = "ends inside its header (the file holds " + std::to_string(size) + " bytes).";
  else if (!consistentShape(h))
    why = "its header's channel count (" + count(h.NChan) + "), point count (" + count(h.NPoints) +
          ") and frequency count (" + count(h.NFrequ) +
          ") describe no data: each is a whole number up to 16777216, all above zero or all zero.";
  else if (int64_t{h.DataOffset} + dataBytes(h) > size)
    why = "its " + count(h.NChan) + " channels x " + count(h.NPoints) + " points x " +
          count(h.NFrequ) + " frequencies reach beyond the end of the file (" +
          std::to_string(size) + " bytes): it is truncated.";
  if (!why.empty()) {
    debugPieces({"error in vornaFileTypes::ReadWaveletHeader - file:", "\n", p, "\n", why, "\n"});
    *error = true;
    *message = vornaIo::vornaString("error in ReadWaveletHeader - file:\n" + p + "\n" + why + "\n");
  }
  return h;
}

// The flag and the message are dropped, so after a refusal the record may still hold the extents
// of the refused file. The data readers check shape and size again.
void vornaWaveletHeader::read(vornaIo::vornaString path) {
  bool error = false;
  vornaIo::vornaString message;
  *this = ReadWaveletHeader(&error, &message, path);
}

// Needs a header filled by ReadWaveletHeader: FilePath, DataOffset and the three extents steer the
// read. The header itself is not changed.
std::vector<arma::Mat<double>> ReadWaveletMat(bool* error, vornaIo::vornaString* message,
                                              vornaWaveletHeader& header) {
  return readAll<double>(error, message, header);
}

std::vector<arma::Mat<float>> ReadFloatWaveletMat(bool* error, vornaIo::vornaString* message,
                                                  vornaWaveletHeader& header) {
  return readAll<float>(error, message, header);
}

arma::Mat<double> ReadWaveletFrequency(bool* error, vornaIo::vornaString* message,
                                       vornaWaveletHeader& header, int frequency) {
  arma::Mat<double> m;
  // Sized only for a header whose data the file holds.
  if (consistentShape(header) &&
      int64_t{header.DataOffset} + dataBytes(header) <= fileSize(header.FilePath))
    m.zeros(static_cast<arma::uword>(header.NChan), static_cast<arma::uword>(header.NPoints));
  vornaIo::vornaFile file;
  if (!waveletfileOpenData(file, header, error, message))
    return m;
  // An index outside the file gives a matrix of zeros and leaves *error as it was, so the caller
  // must check the index.
  if (frequency < 0 || frequency >= static_cast<int64_t>(header.NFrequ))
    return m;
  // With 64 channels, 500 points and data at byte 80, a block takes 128000 bytes and frequency 3
  // starts at byte 384080.
  const int64_t blockBytes = 4 * static_cast<int64_t>(m.n_elem);
  std::vector<float> block(m.n_elem);
  if (!file.seek(int64_t{header.DataOffset} + blockBytes * frequency) ||
      !(file >> &block, !file.fail())) {
    *error = true;
    *message = vornaIo::vornaString("error in vornaFileTypes::ReadWaveletFrequency - file:\n" +
                                    narrowOf(header.FilePath) + "\ncould not be read.\n");
    return m;
  }
  std::size_t k = 0;
  for (arma::uword p = 0; p < m.n_cols; ++p)
    for (arma::uword c = 0; c < m.n_rows; ++c)
      m(c, p) = block[k++];
  return m;
}

// Gives an empty string on success, else the text that also went to the debug output; a matrix
// smaller than the first throws. The file is written as version 5.
vornaIo::vornaString SaveWaveletMat(std::vector<arma::Mat<double>> mats, vornaIo::vornaString path,
                                    float sampRate, float avgRef, float startF0, float endF0,
                                    float deltaF0, float nTap, float sigmaM, float eegMegStatus,
                                    float nChanExtra, float ampPhaseStatus, float nTrials,
                                    float trigPoint, float dataTypeVal, float effectDf,
                                    float errorDf) {
  const std::string p = narrowOf(path);
  const auto report = [&](const std::string& text) {
    vornaSys::debugOutput(text);
    return vornaIo::vornaString(text);
  };
  if (emptyPath(path))
    return report("error in vornaFileTypes::SaveWaveletMat - filepath is empty!\n");
  const arma::uword rows = mats.empty() ? 0 : mats.front().n_rows;
  const arma::uword cols = mats.empty() ? 0 : mats.front().n_cols;
  // Done before the file is opened, so a throw leaves an existing file untouched. Larger matrices
  // pass, but only their first `rows` rows and `cols` columns are written.
  for (const arma::Mat<double>& m : mats)
    if (m.n_rows < rows || m.n_cols < cols)
      throw std::out_of_range("Mat::operator(): index out of bounds");

  vornaIo::vornaFile file(path);
  file.swapBytes = 1;
  if (!file.openReplacing())
    return report("error in vornaFileTypes::SaveWaveletMat - file:\n" + p +
                  "\ncould not be opened for writing.\n");
  // The 20 floats of a version 5 header, in the order ReadWaveletHeader takes them: version first,
  // 3 as NDim in ninth place, the extents last. An empty list writes three zero extents, which the
  // reader accepts as a file without data.
  for (float v : {5.0f,
                  sampRate,
                  avgRef,
                  startF0,
                  endF0,
                  deltaF0,
                  nTap,
                  sigmaM,
                  3.0f,
                  eegMegStatus,
                  nChanExtra,
                  ampPhaseStatus,
                  nTrials,
                  trigPoint,
                  dataTypeVal,
                  effectDf,
                  errorDf,
                  static_cast<float>(rows),
                  static_cast<float>(cols),
                  static_cast<float>(mats.size())})
    file << v;
  std::vector<float> block(static_cast<std::size_t>(rows * cols));
  for (const arma::Mat<double>& m : mats) {
    std::size_t k = 0;
    // Points outside, channels inside, the order the readers expect. Narrowing to float loses
    // digits: 0.1 is read back as about 0.1000000015.
    for (arma::uword c = 0; c < cols; ++c)
      for (arma::uword r = 0; r < rows; ++r)
        block[k++] = static_cast<float>(m(r, c));
    file << block;
  }
  // Committing flushes the last buffered bytes: a full disk shows only then, and the old file
  // stays.
  const bool failed = !file.commit();
  if (failed)
    return report("error in vornaFileTypes::SaveWaveletMat - file:\n" + p +
                  "\ncould not be written.\n");
  return {};
}

} // namespace vornaFileTypes
