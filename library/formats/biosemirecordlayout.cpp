// EDF/BDF record layout and scaling taken from a header record.

#include "formats/biosemirecordlayout.h"

#include "core/workerpool.h"
#include "system/allocationpolicy.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <sys/mman.h>

#include <emmintrin.h>

namespace vornaFileTypes {

int BiosemiRecordLayout::sampleWidth(const vornaBiosemiHeader& header, bool trialKinds) {
  const std::string kind = vornaIo::vornaToLower(header.fileKind.narrow);
  if (kind == "edf" || (trialKinds && kind == "edt"))
    return 2;
  if (kind == "bdf" || kind == "biosemi" || (trialKinds && kind == "bdt"))
    return 3;
  return 0;
}

bool BiosemiRecordLayout::build(const vornaBiosemiHeader& h, int sampleWidthBytes,
                                std::string* why) {
  const auto ns = static_cast<std::size_t>(h.signalCount > 0 ? h.signalCount : 0);
  if (h.signalCount <= 0 || h.samplesPerRecord.size() < ns || h.gains.n_elem < ns ||
      h.physicalMinimum.n_elem < ns || h.digitalMinimum.n_elem < ns ||
      h.digitalMaximum.n_elem < ns || h.labels.size() < ns || h.recordCount < 0) {
    *why = "the header does not describe its signals completely.";
    return false;
  }
  width = sampleWidthBytes;
  headerBytes = h.headerBytes;
  recordSamples = 0;
  signalStart.assign(ns, 0);
  perRecord.assign(ns, 0);
  length.assign(ns, 0);
  gain.assign(ns, 0.0);
  offset.assign(ns, 0.0);
  digitalMin.assign(ns, 0.0);
  digitalMax.assign(ns, 0.0);
  for (std::size_t c = 0; c < ns; ++c) {
    if (h.samplesPerRecord[c] < 0) {
      *why = "the header declares a negative sample count.";
      return false;
    }
    signalStart[c] = recordSamples;
    perRecord[c] = h.samplesPerRecord[c];
    recordSamples += perRecord[c];
    length[c] = perRecord[c] * h.recordCount;
    gain[c] = h.gains(c);
    digitalMin[c] = h.digitalMinimum(c);
    digitalMax[c] = h.digitalMaximum(c);
    // physical = pmin + (d - dmin) * gain = d * gain + (pmin - dmin * gain)
    offset[c] = h.physicalMinimum(c) - h.digitalMinimum(c) * gain[c];
  }
  return true;
}

} // namespace vornaFileTypes

namespace vornaFileTypes {

namespace {

// Bytes past the end of every sample buffer, so that a 24-bit sample can be loaded as 4 bytes.
constexpr std::size_t kPadding = 4;

// Positions j .. j + n - 1 of one signal's run within a record, written with `stride`.
template <int W, bool Status>
void decodeRun(const unsigned char* src, int64_t n, double gain, double offset, double* dst,
               int64_t stride) {
  for (int64_t j = 0; j < n; ++j, src += W, dst += stride) {
    if constexpr (Status) {
      if constexpr (W == 3)
        *dst = static_cast<double>(src[0]);
      else
        *dst = static_cast<double>(decodeSample16(src));
    } else {
      int32_t d;
      if constexpr (W == 3) {
        // One 4-byte load instead of three: every buffer holds kPadding bytes past its end.
        uint32_t u;
        std::memcpy(&u, src, 4);
        d = static_cast<int32_t>(u << 8) >> 8;
      } else {
        d = decodeSample16(src);
      }
      *dst = static_cast<double>(d) * gain + offset;
    }
  }
}

template <bool Status>
void decodeRunW(int width, const unsigned char* src, int64_t n, double gain, double offset,
                double* dst, int64_t stride) {
  if (width == 3)
    decodeRun<3, Status>(src, n, gain, offset, dst, stride);
  else
    decodeRun<2, Status>(src, n, gain, offset, dst, stride);
}

// n doubles from `src` to `dst`, with `stream` by non-temporal stores: a result far larger than
// the caches has its lines go to memory without first being read in.
void streamOut(double* dst, const double* src, int64_t n, bool stream) {
  if (!stream) {
    std::copy(src, src + n, dst);
    return;
  }
  int64_t i = 0;
  if ((reinterpret_cast<std::uintptr_t>(dst) & 15) != 0 && n > 0) {
    dst[0] = src[0];
    i = 1;
  }
  for (; i + 2 <= n; i += 2)
    _mm_stream_pd(dst + i, _mm_loadu_pd(src + i));
  for (; i < n; ++i)
    dst[i] = src[i];
}

// One record's positions lo .. hi - 1 of the first signal, all signals, into the columns
// starting at `out` (column-major, `rows` = signal count). Signals at the first signal's rate
// are decoded a tile of columns at a time into `tile` (columns x rows, within the first-level
// cache), which is then streamed out whole.
template <int W>
void decodeRecord(const BiosemiRecordLayout& L, const unsigned char* rec, int64_t lo, int64_t hi,
                  double* out, int64_t rows, double* tile, int64_t tileColumns, bool stream) {
  const int64_t P = L.perRecord[0];
  const auto ns = static_cast<int>(L.perRecord.size());
  for (int64_t j0 = lo; j0 < hi; j0 += tileColumns) {
    const int64_t n = std::min(tileColumns, hi - j0);
    for (int c = 0; c < ns; ++c) {
      const auto uc = static_cast<std::size_t>(c);
      if (L.perRecord[uc] != P)
        continue;
      decodeRun<W, false>(rec + (L.signalStart[uc] + j0) * W, n, L.gain[uc], L.offset[uc], tile + c,
                          rows);
    }
    streamOut(out + (j0 - lo) * rows, tile, n * rows, stream);
  }
  for (int c = 0; c < ns; ++c) {
    const auto uc = static_cast<std::size_t>(c);
    const int64_t Q = L.perRecord[uc];
    if (Q == P)
      continue;
    for (int64_t j = lo; j < hi; ++j) {
      double* dst = out + (j - lo) * rows + c;
      if (Q == 0) {
        *dst = std::numeric_limits<double>::quiet_NaN(); // the signal has no samples
        continue;
      }
      const int64_t i = j * Q / P;
      decodeRun<W, false>(rec + (L.signalStart[uc] + i) * W, 1, L.gain[uc], L.offset[uc], dst, 1);
    }
  }
}

// Splits samples [start, end) of a signal with Q samples per record into runs that lie in one
// record each; `run(k, lo, done, n)` gets the record k, the run's first sample lo within it, the
// samples before the run and its length. False when Q is not positive or a run gives false.
template <class Run> bool forRecordRuns(int64_t Q, int64_t start, int64_t end, Run run) {
  if (end <= start)
    return true;
  if (Q <= 0)
    return false;
  for (int64_t k = start / Q, done = 0; done < end - start; ++k) {
    const int64_t lo = (k == start / Q) ? start - k * Q : 0;
    const int64_t hi = std::min(Q, end - k * Q);
    const int64_t n = hi - lo;
    if (!run(k, lo, done, n))
      return false;
    done += n;
  }
  return true;
}

} // namespace

bool BiosemiRecordLayout::readSignal(const BiosemiRawFile& file, int c, int64_t start, int64_t end,
                                     double* out, bool status) const {
  const auto uc = static_cast<std::size_t>(c);
  std::vector<unsigned char> buffer;
  return forRecordRuns(
      perRecord[uc], start, end, [&](int64_t k, int64_t lo, int64_t done, int64_t n) {
        buffer.resize(static_cast<std::size_t>(n * width) + kPadding);
        if (!file.readAt(bytePosition(k, c, lo), buffer.data(), buffer.size() - kPadding))
          return false;
        if (status)
          decodeRunW<true>(width, buffer.data(), n, 0.0, 0.0, out + done, 1);
        else
          decodeRunW<false>(width, buffer.data(), n, gain[uc], offset[uc], out + done, 1);
        return true;
      });
}

bool BiosemiRecordLayout::readAllSignals(const BiosemiRawFile& file, int64_t start, int64_t end,
                                         arma::Mat<double>& out, int threads) const {
  if (end <= start)
    return true;
  const int64_t P = perRecord[0];
  if (P <= 0)
    return false;
  const int64_t rows = static_cast<int64_t>(out.n_rows);
  const int64_t first = start / P;
  const int64_t last = (end - 1) / P;
  const int64_t records = last - first + 1;
  // A large result: huge pages behind it before its first touch (a 600 MB matrix would otherwise
  // take about 150,000 page faults, which cost more than decoding the file), and stores that
  // bypass the caches. A small one stays in the caches for its reader.
  const std::size_t resultBytes = out.n_elem * sizeof(double);
  const bool large = resultBytes >= (std::size_t(8) << 20);
  if (threads <= 0)
    threads = large ? vornaIo::workerThreads() : 1;
  if (large)
    vornaSys::preferHugePages(out.memptr(), resultBytes);
  const bool stream = large;
  // About 4 MiB per read on one thread: large enough that the system call cost vanishes, small
  // enough to stay beside the result in memory. On several threads each reads and decodes its
  // own record ranges into its own columns (and so faults in its own pages of the result), in
  // pieces of about 1 MiB, at least four per thread where the records allow.
  const int64_t chunkBytes = threads > 1 ? (int64_t(1) << 20) : (int64_t(4) << 20);
  int64_t perChunk = std::max<int64_t>(1, chunkBytes / std::max<int64_t>(1, recordBytes()));
  if (threads > 1)
    perChunk = std::max<int64_t>(1, std::min(perChunk, records / (4 * int64_t(threads))));
  const int64_t chunks = (records + perChunk - 1) / perChunk;
  // Tiles of up to 64 columns and 32 KiB.
  const int64_t tileColumns =
      std::clamp<int64_t>((int64_t(32) << 10) / (8 * std::max<int64_t>(rows, 1)), 1, 64);
  std::atomic<bool> ok{true};
  const auto decodeChunk = [&](int chunk) {
    thread_local std::vector<double> tile;
    thread_local std::vector<unsigned char> buffer;
    tile.resize(static_cast<std::size_t>(tileColumns * rows));
    const int64_t k0 = first + chunk * perChunk;
    const int64_t k1 = std::min(last + 1, k0 + perChunk);
    buffer.resize(static_cast<std::size_t>((k1 - k0) * recordBytes()) + kPadding);
    if (!ok.load(std::memory_order_relaxed) ||
        !file.readAt(headerBytes + k0 * recordBytes(), buffer.data(), buffer.size() - kPadding)) {
      ok.store(false, std::memory_order_relaxed);
      return;
    }
    for (int64_t k = k0; k < k1; ++k) {
      const int64_t lo = std::max<int64_t>(start - k * P, 0);
      const int64_t hi = std::min<int64_t>(end - k * P, P);
      const unsigned char* rec = buffer.data() + (k - k0) * recordBytes();
      double* col = out.memptr() + (k * P + lo - start) * rows;
      if (width == 3)
        decodeRecord<3>(*this, rec, lo, hi, col, rows, tile.data(), tileColumns, stream);
      else
        decodeRecord<2>(*this, rec, lo, hi, col, rows, tile.data(), tileColumns, stream);
    }
    // The streamed stores are weakly ordered: visible to the caller before the piece counts as
    // done.
    _mm_sfence();
    // A thread's buffer of a large read is not kept for the life of the thread.
    if (buffer.capacity() > (std::size_t(8) << 20))
      std::vector<unsigned char>().swap(buffer);
  };
  vornaIo::parallelFor(static_cast<int>(chunks), threads, decodeChunk);
  return ok.load();
}

int32_t BiosemiRecordLayout::toDigital(int c, double value) const {
  const auto uc = static_cast<std::size_t>(c);
  const double lowest = width == 3 ? -8388608.0 : -32768.0;
  const double highest = width == 3 ? 8388607.0 : 32767.0;
  const double lo = std::max(lowest, std::min(digitalMin[uc], digitalMax[uc]));
  const double hi = std::min(highest, std::max(digitalMin[uc], digitalMax[uc]));
  double d = std::round((value - offset[uc]) / gain[uc]);
  if (std::isnan(d))
    d = 0.0;
  return static_cast<int32_t>(std::clamp(d, lo, std::max(lo, hi)));
}

bool BiosemiRecordLayout::writeSignal(const BiosemiRawFile& file, int c, int64_t start, int64_t end,
                                      const double* values) const {
  std::vector<unsigned char> buffer;
  return forRecordRuns(perRecord[static_cast<std::size_t>(c)], start, end,
                       [&](int64_t k, int64_t lo, int64_t done, int64_t n) {
                         buffer.resize(static_cast<std::size_t>(n * width));
                         unsigned char* p = buffer.data();
                         for (int64_t j = 0; j < n; ++j, p += width) {
                           const auto v = static_cast<uint32_t>(toDigital(c, values[done + j]));
                           p[0] = static_cast<unsigned char>(v & 0xFF);
                           p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
                           if (width == 3)
                             p[2] = static_cast<unsigned char>((v >> 16) & 0xFF);
                         }
                         return file.writeAt(bytePosition(k, c, lo), buffer.data(), buffer.size());
                       });
}

} // namespace vornaFileTypes
