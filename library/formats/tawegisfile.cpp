// TAW files: windows, segments, trials and blocks of channel-major EGI data.

#include "formats/tawegisfile.h"

#include "core/vornadebug.h"
#include "formats/biosemirawfile.h"
#include "formats/egisbinary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace vornaFileTypes {

namespace {

using vornaIo::vornaString;

// Where the samples of a header's file lie and how they are stored.
struct TawLayout {
  EgisBinary::Kind kind = EgisBinary::Kind::Int16;
  int64_t width = 2;   // bytes per sample
  int64_t samples = 0; // per block
  int64_t channels = 0;
  int64_t base = 0; // headerBytes
  float factor = 1.0f;

  // Channel-major order: block c holds the samples of channel c in one piece, so blocks lie
  // samples x width bytes apart. With base 36, 1000 samples and width 4, sample 10 of block 2
  // starts at 36 + 2010 x 4 = 8076.
  int64_t offset(int64_t block, int64_t k) const { return base + (block * samples + k) * width; }
};

// Turns the header fields into a layout. On false the layout may be half filled and only *why is
// meaningful, so callers use L after true only.
bool layoutOf(const vornaRawEgisHeader& h, TawLayout* L, std::string* why) {
  if (!EgisBinary::rawKind(h.version, &L->kind, why))
    return false;
  // The offsets and range checks below count on non-negative values; a negative length would place
  // blocks before the start of the file.
  if (h.channelCount < 0 || h.sampleCount < 0 || h.headerBytes < 0) {
    *why = "the header holds a negative channel count, sample count or header length";
    return false;
  }
  // Needs the kind that rawKind has just set.
  L->width = EgisBinary::width(L->kind);
  L->samples = h.sampleCount;
  L->channels = h.channelCount;
  L->base = h.headerBytes;
  L->factor = EgisBinary::stepFactor(h.conversionBits, h.amplifierRange);
  return true;
}

// The range [k, k + count) lies inside a block and the file holds block `lastBlock` up to it.
bool inside(const BiosemiRawFile& file, const TawLayout& L, int64_t lastBlock, int64_t k,
            int64_t count) {
  // An end equal to L.samples is allowed, since the range excludes it.
  if (k < 0 || count < 0 || k + count > L.samples)
    return false;
  // Blocks lie in ascending order, so a file that reaches this far into lastBlock also holds the
  // same range of the blocks before it. Only the end of the range is compared, not the end of the
  // block: a file whose last block is cut short can still give its earlier samples. An empty range
  // passes whatever the file's size.
  return count == 0 || file.size() >= L.offset(lastBlock, k + count);
}

// Upper limit of one run's buffer, so long recordings are not held twice in memory. It makes
// 262144 float32 samples per chunk.
constexpr int64_t kChunkBytes = int64_t{1} << 20;

// `count` values of block c from position k into dst, dst[i * stride].
bool readRun(const BiosemiRawFile& file, const TawLayout& L, int64_t c, int64_t k, int64_t count,
             double* dst, std::size_t stride) {
  // Counted in whole samples, so that no sample is split between two reads.
  const int64_t perChunk = kChunkBytes / L.width;
  std::vector<unsigned char> buffer;
  for (int64_t i = 0; i < count; i += perChunk) {
    // The last chunk takes what is left: 600000 float32 samples go as 262144, 262144 and 75712.
    const int64_t n = std::min(perChunk, count - i);
    buffer.resize(static_cast<std::size_t>(n * L.width));
    if (!file.readAt(L.offset(c, k + i), buffer.data(), buffer.size()))
      return false;
    // Stride 1 fills a column; a stride of the channel count fills one row of a channels x samples
    // matrix, because Armadillo stores matrices column by column. After a failed read, dst holds
    // only the chunks before it, and the callers discard the result.
    EgisBinary::decode(buffer.data(), static_cast<std::size_t>(n), L.kind, L.factor,
                       dst + static_cast<std::size_t>(i) * stride, stride);
  }
  return true;
}

// The counterpart of readRun, with the same chunks, offsets and stride: values are encoded into
// the buffer, then written. A failure stops the run, but chunks already written stay in the file.
bool writeRun(const BiosemiRawFile& file, const TawLayout& L, int64_t c, int64_t k, int64_t count,
              const double* src, std::size_t stride) {
  const int64_t perChunk = kChunkBytes / L.width;
  std::vector<unsigned char> buffer;
  for (int64_t i = 0; i < count; i += perChunk) {
    const int64_t n = std::min(perChunk, count - i);
    buffer.resize(static_cast<std::size_t>(n * L.width));
    EgisBinary::encode(src + static_cast<std::size_t>(i) * stride, static_cast<std::size_t>(n),
                       stride, L.kind, static_cast<double>(L.factor), buffer.data());
    if (!file.writeAt(L.offset(c, k + i), buffer.data(), buffer.size()))
      return false;
  }
  return true;
}

using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Float4 = float __attribute__((vector_size(16)));
using Double4 = double __attribute__((vector_size(32)));

// n big-endian float32 samples of each of four runs into four neighbouring rows of a matrix
// (dst[s * stride + r] = sample s of run r): four samples of every run decoded, widened exactly
// and turned by a 4 x 4 transpose, so that each store fills a sample's four rows at once instead
// of one value per row far apart. The values are those of EgisBinary::decode. Cloned for AVX2.
__attribute__((target_clones("avx2", "default"))) void
decodeFloatRuns4(const unsigned char* const* src, std::size_t n, double* dst, std::size_t stride) {
  // Shared by both loops: the second goes on where the groups of four end.
  std::size_t s = 0;
  for (; s + 4 <= n; s += 4) {
    Double4 d[4];
    for (int r = 0; r < 4; ++r) {
      Bytes16 bytes;
      // Copied rather than accessed through a vector pointer, because the runs need not start at a
      // 16-byte boundary.
      std::memcpy(&bytes, src[r] + 4 * s, 16);
      // Reverses the bytes inside each group of four, from big-endian to the little-endian order
      // of the host. The stored bytes 3F 80 00 00 become 00 00 80 3F, which is 1.0.
      bytes = __builtin_shufflevector(bytes, bytes, 3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14,
                                      13, 12);
      Float4 f;
      std::memcpy(&f, &bytes, 16);
      d[r] = __builtin_convertvector(f, Double4);
    }
    // First half of the transpose. With the runs called a, b, c and d, t0 is a0 b0 a2 b2 and t1 is
    // a1 b1 a3 b3; t2 and t3 hold the same of c and d.
    const Double4 t0 = __builtin_shufflevector(d[0], d[1], 0, 4, 2, 6);
    const Double4 t1 = __builtin_shufflevector(d[0], d[1], 1, 5, 3, 7);
    const Double4 t2 = __builtin_shufflevector(d[2], d[3], 0, 4, 2, 6);
    const Double4 t3 = __builtin_shufflevector(d[2], d[3], 1, 5, 3, 7);
    // Second half: joining the lower or upper pairs gives a0 b0 c0 d0, then a1 b1 c1 d1, and so
    // on, one vector per sample.
    const Double4 rows[4] = {
        __builtin_shufflevector(t0, t2, 0, 1, 4, 5), __builtin_shufflevector(t1, t3, 0, 1, 4, 5),
        __builtin_shufflevector(t0, t2, 2, 3, 6, 7), __builtin_shufflevector(t1, t3, 2, 3, 6, 7)};
    // Each store covers exactly four doubles of one column, so the rows of other channels stay
    // untouched.
    for (int t = 0; t < 4; ++t)
      std::memcpy(dst + (s + static_cast<std::size_t>(t)) * stride, &rows[t], 32);
  }
  // The last zero to three samples, one at a time: with n = 10 the vector loop takes samples 0 to
  // 7 and this one 8 and 9. Loading 16 bytes here would read past the end of the run.
  for (; s < n; ++s)
    for (int r = 0; r < 4; ++r) {
      uint32_t u;
      std::memcpy(&u, src[r] + 4 * s, 4);
      u = __builtin_bswap32(u);
      float f;
      std::memcpy(&f, &u, 4);
      dst[s * stride + static_cast<std::size_t>(r)] = static_cast<double>(f);
    }
}

// Every channel's samples [first, first + count), a row per channel (channels x samples);
// false on a short read.
bool readFrames(const BiosemiRawFile& file, const TawLayout& L, int64_t first, int64_t count,
                arma::Mat<double>* out) {
  // The old contents are not kept and the new elements have no promised value; on true, all of
  // them have been written below.
  out->set_size(static_cast<arma::uword>(L.channels), static_cast<arma::uword>(count));
  // An empty window has no memory to point into (offsets from its null pointer are undefined).
  if (out->is_empty())
    return true;
  const auto stride = static_cast<std::size_t>(L.channels);
  // Runs on through both loops. Of 10 float32 channels the first loop takes 0 to 7 and the last
  // one 8 and 9; for the other sample types the last loop starts at channel 0.
  int64_t c = 0;
  if (L.kind == EgisBinary::Kind::Float32) {
    // Four channels at a time: each run read whole (in chunks), then decoded into its rows.
    const int64_t perChunk = kChunkBytes / L.width;
    std::vector<unsigned char> buffer;
    for (; c + 4 <= L.channels; c += 4)
      for (int64_t i = 0; i < count; i += perChunk) {
        const int64_t n = std::min(perChunk, count - i);
        const auto bytes = static_cast<std::size_t>(n * L.width);
        // Four runs side by side, at most 4 MiB. The pointers into the buffer are taken after this
        // call, since a resize may move the memory.
        buffer.resize(4 * bytes);
        const unsigned char* runs[4];
        for (int r = 0; r < 4; ++r) {
          runs[r] = buffer.data() + static_cast<std::size_t>(r) * bytes;
          if (!file.readAt(L.offset(c + r, first + i), buffer.data() + r * bytes, bytes))
            return false;
        }
        // The target is row c of column i: columns are stride values apart, so sample i of the
        // window begins i x stride values into the matrix.
        decodeFloatRuns4(runs, static_cast<std::size_t>(n),
                         out->memptr() + c + static_cast<std::size_t>(i) * stride, stride);
      }
  }
  // One row at a time for the channels left over, and for all channels when the samples are not
  // float32.
  for (; c < L.channels; ++c)
    if (!readRun(file, L, c, first, count, out->memptr() + c, static_cast<std::size_t>(L.channels)))
      return false;
  return true;
}

// Every failure text goes to the debug output and is appended to the message.
void tawegisfileReport(vornaString* message, const vornaString& text) {
  // Appends, so a text from an earlier call stays in front unless the caller clears the message
  // first. The segment functions do that; the trial and block functions do not.
  vornaIo::vornaDebug() << text;
  if (message != nullptr)
    message->append(text);
}

// Checks a segment [first, last) of block `channel` as ReadTawSegment and WriteTawSegment take
// it; on failure returns the reason (without the function's name).
bool segmentRange(const TawLayout& L, int channel, double first, double last, int64_t* k,
                  int64_t* count, std::string* why) {
  // An infinite or NaN end means up to the end of the block.
  const double e = std::isfinite(last) ? last : static_cast<double>(L.samples);
  // Tested before any conversion to integer, so that a huge value never reaches the cast.
  if (e > static_cast<double>(L.samples)) {
    *why = "requested sample does not exist in data file!";
    return false;
  }
  // Written as a negation so that a NaN start fails here too; `first > e` would let it through.
  if (!(first <= e)) {
    *why = "requested beginning sample is later than end sample!";
    return false;
  }
  if (first < 0.0) {
    *why = "requested beginning sample lies before the start of the recording!";
    return false;
  }
  if (channel < 0 || channel > L.channels) {
    *why = "requested channel index >> " + std::to_string(channel) + " << out of range!";
    return false;
  }
  *k = static_cast<int64_t>(first);
  *count = static_cast<int64_t>(e) - *k;
  // Both ends were cut toward zero before the subtraction: 10.7 to 20.2 gives k = 10 and a count
  // of 10, samples 10 to 19.
  return true;
}

} // namespace

// Turns seconds into a sample window, checks it against header and file, then lets readFrames fill
// a channels x samples matrix. On success *message is left as it was, so callers go by *error.
arma::Mat<double> ReadTawEgisData(bool* error, vornaString* message, vornaRawEgisHeader& header,
                                  double from, double to) {
  *error = false;
  // Replaces the message, where tawegisfileReport appends to it; neither pointer may be null.
  const auto fail = [&](const vornaString& text) {
    vornaIo::vornaDebug() << text;
    *error = true;
    *message = text;
  };
  BiosemiRawFile file;
  if (!file.openRead(header.filePath)) {
    fail(vornaString("error in ReadTawEgisData - file: ") + header.filePath +
         "could not be opened for reading.");
    return {};
  }
  TawLayout L;
  std::string why;
  if (!layoutOf(header, &L, &why)) {
    fail(vornaString("error in ReadTawEgisData - file: ") + header.filePath + ": " + why.c_str());
    return {};
  }
  // Positions in samples, cut toward zero below: 1.5 s to 2 s at 500 Hz gives first = 750 and a
  // count of 250.
  const double a = from * header.samplingRate;
  const double b = header.samplingRate * to;
  // Converting NaN or infinity to an integer is undefined, so such a limit becomes -1 and is
  // refused below. A start less than one sample below zero is cut to 0 and accepted.
  const int64_t first = std::isfinite(a) ? static_cast<int64_t>(a) : -1;
  const int64_t count = std::isfinite(b) ? static_cast<int64_t>(b) - first : -1;
  // The last channel's block lies deepest in the file, so checking it covers the others.
  if (first < 0 || count < 0 || !inside(file, L, L.channels - 1, first, count)) {
    fail(vornaString("error in ReadTawEgisData - file: ") + header.filePath +
         ": the requested window lies outside the recording.");
    return {};
  }
  arma::Mat<double> out;
  if (!readFrames(file, L, first, count, &out)) {
    fail(vornaString("seek error in ReadTawEgisData - file:") + header.filePath);
    return {};
  }
  return out;
}

// Positions are samples, not seconds, and `last` is excluded. Failure shows only in the message:
// an empty column with an empty message is the valid result of an empty segment.
arma::Col<double> ReadTawSegment(vornaString* message, vornaRawEgisHeader& header, int channel,
                                 double first, double last) {
  *message = vornaString();
  BiosemiRawFile file;
  if (!file.openRead(header.filePath)) {
    tawegisfileReport(message, vornaString("error in ReadTawSegment - file:") + header.filePath +
                                   "could not be opened for reading.\n");
    return {};
  }
  TawLayout L;
  std::string why;
  int64_t k = 0;
  int64_t count = 0;
  if (!layoutOf(header, &L, &why) || !segmentRange(L, channel, first, last, &k, &count, &why)) {
    tawegisfileReport(message, vornaString("error in ReadTawSegment: ") + why.c_str());
    return {};
  }
  // segmentRange knows only the header's sample count; this compares the range with the real
  // length of the file.
  if (!inside(file, L, channel, k, count)) {
    tawegisfileReport(message, vornaString("seek error in ReadTawSegment - file:") +
                                   header.filePath +
                                   ": the segment lies beyond the end of the file.");
    return {};
  }
  arma::Col<double> out(static_cast<arma::uword>(count));
  if (!readRun(file, L, channel, k, count, out.memptr(), 1)) {
    tawegisfileReport(message,
                      vornaString("seek error in ReadTawSegment - file:") + header.filePath);
    return {};
  }
  return out;
}

// Overwrites samples [first, last) of one block in place. The header in the file is not touched,
// and success leaves the message empty.
void WriteTawSegment(vornaString* message, vornaRawEgisHeader& header, arma::Col<double>& data,
                     int channel, double first, double last) {
  *message = vornaString();
  BiosemiRawFile file;
  if (!file.openReadWrite(header.filePath)) {
    tawegisfileReport(message, vornaString("error in WriteTawSegment - file:") + header.filePath +
                                   "could not be opened for read/write.\n");
    return;
  }
  TawLayout L;
  std::string why;
  int64_t k = 0;
  int64_t count = 0;
  const bool ranged =
      layoutOf(header, &L, &why) && segmentRange(L, channel, first, last, &k, &count, &why);
  // Looked at only for a valid range; otherwise count is still 0 and this text would replace the
  // real reason.
  if (ranged && static_cast<int64_t>(data.n_elem) != count) {
    why = "data size does not match requested write start/end-positions!";
  }
  // The size is compared again because `ranged` stays true when only the size is wrong.
  if (!ranged || static_cast<int64_t>(data.n_elem) != count) {
    tawegisfileReport(message, vornaString("error in WriteTawSegment: ") + why.c_str());
    return;
  }
  if (!writeRun(file, L, channel, k, count, data.memptr(), 1))
    tawegisfileReport(message, vornaString("error in WriteTawSegment - file:") + header.filePath +
                                   ": the samples could not be written.");
}

// Reads `before` samples ahead of the trigger and `after` samples from the trigger on. For trigger
// 1000, before 100 and after 400 that is samples 900 to 1399, with the trigger in column 100.
arma::Mat<double> ReadTawTrial(bool* error, vornaString* message, vornaRawEgisHeader& header,
                               int trigger, int before, int after) {
  *error = false;
  const auto fail = [&](const vornaString& text) {
    tawegisfileReport(message, text);
    *error = true;
  };
  BiosemiRawFile file;
  if (!file.openRead(header.filePath)) {
    fail(vornaString("error in ReadTAWTrial - file:") + header.filePath +
         "could not be opened for reading.");
    return {};
  }
  TawLayout L;
  std::string why;
  if (!layoutOf(header, &L, &why)) {
    fail(vornaString("error in ReadTAWTrial - file:") + header.filePath + ": " + why.c_str());
    return {};
  }
  // Widened to 64 bits first, so that neither the difference nor the sum can overflow an int.
  const int64_t start = int64_t{trigger} - before;
  const int64_t count = int64_t{before} + after;
  // Also refuses a trigger too close to either end of the recording: the trial is not shortened or
  // padded.
  if (!inside(file, L, L.channels - 1, start, count)) {
    fail(vornaString("error in ReadTAWTrial - file:") + header.filePath + ": samples " +
         vornaString::fromNum(static_cast<double>(start)) + " to " +
         vornaString::fromNum(static_cast<double>(start + count)) + " lie outside the recording.");
    return {};
  }
  arma::Mat<double> out;
  if (!readFrames(file, L, start, count, &out)) {
    fail(vornaString("seek error in ReadTAWTrial - file:") + header.filePath);
    return {};
  }
  return out;
}

// Reads samples [first, end) of all channels into `data`. When the file, header or range is
// refused, `data` keeps its earlier contents, so callers must look at the message and not at the
// matrix to notice a failure.
void ReadTawBlockData(vornaString* message, arma::Mat<double>& data, vornaRawEgisHeader& header,
                      int first, int end) {
  BiosemiRawFile file;
  if (!file.openRead(header.filePath)) {
    tawegisfileReport(message, vornaString("error in ReadTawBlockData - file:") + header.filePath +
                                   "could not be opened for reading.");
    return;
  }
  TawLayout L;
  std::string why;
  if (!layoutOf(header, &L, &why)) {
    tawegisfileReport(message, vornaString("error in ReadTawBlockData - file:") + header.filePath +
                                   ": " + why.c_str());
    return;
  }
  const int64_t count = int64_t{end} - first;
  // An end before `first` gives a negative count, which is refused here as well.
  if (!inside(file, L, L.channels - 1, first, count)) {
    tawegisfileReport(message, vornaString("error in ReadTawBlockData - file:") + header.filePath +
                                   ": the requested samples lie outside the recording.");
    return;
  }
  // Into the caller's memory where it has the size already: readers of many blocks keep one.
  if (!readFrames(file, L, first, count, &data)) {
    tawegisfileReport(message,
                      vornaString("seek error in ReadTawBlockData - file:") + header.filePath);
    // Some rows may already hold new samples, so the mixture is dropped.
    data.reset();
  }
}

// Takes a channels x samples matrix, the shape ReadTawBlockData produces, and writes it over
// samples [first, end) of every block.
void WriteTawBlockData(vornaString* message, vornaRawEgisHeader& header, arma::Mat<double>& data,
                       int first, int end) {
  BiosemiRawFile file;
  if (!file.openReadWrite(header.filePath)) {
    tawegisfileReport(message, vornaString("error in WriteTawBlockData - file:") + header.filePath +
                                   "could not be opened for reading/writing.");
    return;
  }
  TawLayout L;
  std::string why;
  if (!layoutOf(header, &L, &why)) {
    tawegisfileReport(message, vornaString("error in WriteTawBlockData - file:") + header.filePath +
                                   ": " + why.c_str());
    return;
  }
  const int64_t count = int64_t{end} - first;
  // Compared with the header's sample count only; the readers also check the file's size.
  if (first < 0 || count < 0 || first + count > L.samples) {
    tawegisfileReport(message, vornaString("error in WriteTawBlockData - file:") + header.filePath +
                                   ": the samples lie outside the recording.");
    return;
  }
  // writeRun steps through the matrix memory with the channel count as stride, so another shape
  // would mix channels or run past the end of the data.
  if (static_cast<int64_t>(data.n_rows) != L.channels ||
      static_cast<int64_t>(data.n_cols) != count) {
    tawegisfileReport(message,
                      vornaString("error in WriteTawBlockData: data size does not match the "
                                  "channel count and write start/end-positions!"));
    return;
  }
  // The matrix holds a sample's channels together while the file holds a channel's samples
  // together, so each row goes out as its own run.
  for (int64_t c = 0; c < L.channels; ++c)
    if (!writeRun(file, L, c, first, count, data.memptr() + c,
                  static_cast<std::size_t>(L.channels))) {
      // The channels before c have been written by now and stay so.
      tawegisfileReport(message,
                        vornaString("seek error in WriteTawBlockData - file:") + header.filePath);
      return;
    }
}

vornaData::vornaEegDataSet ReadTawEgisFile(vornaString) { return {}; }

vornaString TransRawTaw(bool* error, vornaString) {
  *error = false;
  return {};
}

vornaString FilterTawEgisFile(bool*, vornaString path, std::vector<vornaFilterSet>) { return path; }

} // namespace vornaFileTypes
