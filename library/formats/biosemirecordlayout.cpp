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

#include <immintrin.h>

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

// Four samples of one signal's run widened to 32 bits.
template <int W> __attribute__((target("avx2"))) inline __m128i loadFour(const unsigned char* src) {
  if constexpr (W == 3) {
    // Bytes 3k .. 3k + 2 into the upper three bytes of lane k, then shifted down with its sign;
    // the 16-byte load reads 4 bytes past the 12 (kPadding).
    const __m128i spread = _mm_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
    return _mm_srai_epi32(
        _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src)), spread), 8);
  } else {
    return _mm_cvtepi16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src)));
  }
}

// Signals c .. c + 3 (all at the first signal's rate), positions j0 .. j0 + n - 1 of one record,
// into the columns at `dst` (of `rows` each); n is a multiple of 4. Four samples of each signal
// at once, the 4 x 4 block transposed so that each position's four signals lie together, then
// scaled with the same multiply and add as one sample at a time (no fused step): the same bits
// as decodeRun's.
template <int W>
__attribute__((target("avx2"))) void
decodeFourSignals(const BiosemiRecordLayout& L, const unsigned char* rec, std::size_t c, int64_t j0,
                  int64_t n, double* dst, int64_t rows) {
  const unsigned char* s0 = rec + (L.signalStart[c] + j0) * W;
  const unsigned char* s1 = rec + (L.signalStart[c + 1] + j0) * W;
  const unsigned char* s2 = rec + (L.signalStart[c + 2] + j0) * W;
  const unsigned char* s3 = rec + (L.signalStart[c + 3] + j0) * W;
  const __m256d g = _mm256_loadu_pd(L.gain.data() + c);
  const __m256d o = _mm256_loadu_pd(L.offset.data() + c);
  dst += c;
  for (int64_t j = 0; j < n; j += 4, dst += 4 * rows) {
    const int64_t b = j * W;
    const __m128i a0 = loadFour<W>(s0 + b), a1 = loadFour<W>(s1 + b);
    const __m128i a2 = loadFour<W>(s2 + b), a3 = loadFour<W>(s3 + b);
    const __m128i t0 = _mm_unpacklo_epi32(a0, a1), t1 = _mm_unpacklo_epi32(a2, a3);
    const __m128i t2 = _mm_unpackhi_epi32(a0, a1), t3 = _mm_unpackhi_epi32(a2, a3);
    const __m128i p[4] = {_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1),
                          _mm_unpacklo_epi64(t2, t3), _mm_unpackhi_epi64(t2, t3)};
    for (int k = 0; k < 4; ++k)
      _mm256_storeu_pd(dst + k * rows,
                       _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(p[k]), g), o));
  }
}

const bool haveAvx2 = __builtin_cpu_supports("avx2");

// Positions j0 .. j0 + n - 1 of every signal at the first signal's rate into the columns at
// `dst`: runs of four such signals four positions at a time where the processor allows, the
// rest one by one.
template <int W>
void decodeBlock(const BiosemiRecordLayout& L, const unsigned char* rec, int64_t j0, int64_t n,
                 double* dst, int64_t rows) {
  const int64_t P = L.perRecord[0];
  const auto ns = L.perRecord.size();
  const int64_t wide = haveAvx2 ? n / 4 * 4 : 0;
  std::size_t c = 0;
  while (c < ns) {
    if (wide > 0 && c + 4 <= ns && L.perRecord[c] == P && L.perRecord[c + 1] == P &&
        L.perRecord[c + 2] == P && L.perRecord[c + 3] == P) {
      decodeFourSignals<W>(L, rec, c, j0, wide, dst, rows);
      for (std::size_t k = c; k < c + 4; ++k)
        decodeRun<W, false>(rec + (L.signalStart[k] + j0 + wide) * W, n - wide, L.gain[k],
                            L.offset[k], dst + wide * rows + static_cast<int64_t>(k), rows);
      c += 4;
      continue;
    }
    if (L.perRecord[c] == P)
      decodeRun<W, false>(rec + (L.signalStart[c] + j0) * W, n, L.gain[c], L.offset[c],
                          dst + static_cast<int64_t>(c), rows);
    ++c;
  }
}

// One record's positions lo .. hi - 1 of the first signal, all signals, into the columns
// starting at `out` (column-major, `rows` = signal count). Signals at the first signal's rate
// are decoded a block of columns at a time (within the first-level cache), so that each block's
// lines are complete before they leave it.
template <int W>
void decodeRecord(const BiosemiRecordLayout& L, const unsigned char* rec, int64_t lo, int64_t hi,
                  double* out, int64_t rows, int64_t blockColumns) {
  const int64_t P = L.perRecord[0];
  const auto ns = static_cast<int>(L.perRecord.size());
  for (int64_t j0 = lo; j0 < hi; j0 += blockColumns)
    decodeBlock<W>(L, rec, j0, std::min(blockColumns, hi - j0), out + (j0 - lo) * rows, rows);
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
  // take about 150,000 page faults, which cost more than decoding the file). Its elements are
  // written with plain stores a cache-sized block of columns at a time: measured on 600 s of
  // 64 channels, as fast as stores that bypass the caches into a reused matrix and faster into a
  // new one, whose lines the system has just zeroed.
  const std::size_t resultBytes = out.n_elem * sizeof(double);
  const bool large = resultBytes >= (std::size_t(8) << 20);
  if (threads <= 0)
    threads = large ? vornaIo::workerThreads() : 1;
  if (large)
    vornaSys::preferHugePages(out.memptr(), resultBytes);
  // Pieces of about 1 MiB per read, which stay in the second-level cache beside the columns
  // they fill, at least four per thread where the records allow; on several threads each
  // decodes its own record ranges into its own columns (and so faults in its own pages of the
  // result).
  int64_t perChunk = std::max<int64_t>(1, (int64_t(1) << 20) / std::max<int64_t>(1, recordBytes()));
  if (threads > 1)
    perChunk = std::max<int64_t>(1, std::min(perChunk, records / (4 * int64_t(threads))));
  const int64_t chunks = (records + perChunk - 1) / perChunk;
  // Blocks of up to 64 columns and 32 KiB, a multiple of four columns where they hold four.
  int64_t blockColumns =
      std::clamp<int64_t>((int64_t(32) << 10) / (8 * std::max<int64_t>(rows, 1)), 1, 64);
  if (blockColumns >= 4)
    blockColumns -= blockColumns % 4;
  std::atomic<bool> ok{true};
  const auto decodeChunk = [&](int chunk) {
    thread_local std::vector<unsigned char> buffer;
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
        decodeRecord<3>(*this, rec, lo, hi, col, rows, blockColumns);
      else
        decodeRecord<2>(*this, rec, lo, hi, col, rows, blockColumns);
    }
    // A thread's buffer of a large read (records of many megabytes) is not kept for the life of
    // the thread.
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
