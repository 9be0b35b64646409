// Loading a 64 ch x 2048 Hz x 600 s BDF (240 MB, written here; warm page cache) into a
// signals x samples matrix: the library's block reader against a plain read() of the whole
// file plus one straightforward decode loop. Prints GB/s of file data for both and the peak
// resident memory of the reader's phase against the size of its result matrix; then fresh and
// reused reads on several threads.

#include "benchbdf.h"
#include "core/workerpool.h"
#include "formats/biosemidata.h"
#include "formats/biosemiheaderfile.h"

#include "system/allocationpolicy.h"

#include <armadillo>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using benchBdf::kSignals;
using benchBdf::writeRecording;

double now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double peakRssBytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) * 1024.0;
}

void warmCache(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::vector<char> buf(1 << 20);
  while (::read(fd, buf.data(), buf.size()) > 0) {
  }
  ::close(fd);
}

// The plain way: the whole file into memory with read(), then one decode loop over it.
void plainLoad(const std::string& path, const vornaFileTypes::vornaBiosemiHeader& h,
               std::vector<unsigned char>& file, arma::Mat<double>& out) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
  file.resize(size);
  std::size_t got = 0;
  while (got < size) {
    const ssize_t n = ::read(fd, file.data() + got, size - got);
    if (n <= 0)
      break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  const int P = h.samplesPerRecord[0];
  out.set_size(kSignals, static_cast<arma::uword>(h.sampleCount));
  const unsigned char* p = file.data() + h.headerBytes;
  for (int k = 0; k < h.recordCount; ++k)
    for (int c = 0; c < kSignals; ++c) {
      const double g = h.gains(c);
      const double b = h.physicalMinimum(c) - h.digitalMinimum(c) * g;
      double* dst = out.memptr() + c + static_cast<std::size_t>(k) * P * kSignals;
      for (int j = 0; j < P; ++j, p += 3) {
        const int32_t v = static_cast<int32_t>(
                              (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16) << 8) >>
                          8;
        dst[static_cast<std::size_t>(j) * kSignals] = v * g + b;
      }
    }
}

} // namespace

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  const std::string path =
      argc > 1 ? argv[1]
               : (std::filesystem::temp_directory_path() / "vorna_bench_64x2048x600.bdf").string();
  writeRecording(path);
  warmCache(path);
  const double fileBytes = static_cast<double>(std::filesystem::file_size(path));
  bool error = false;
  vornaIo::vornaString message;
  auto h = vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(path));
  if (error) {
    std::fprintf(stderr, "%s\n", message.narrow.c_str());
    return 1;
  }
  const double matrixBytes = 8.0 * kSignals * h.sampleCount;
  const int repeats = 10;
  const double inf = std::numeric_limits<double>::infinity();

  // The reader first, so that its phase's peak resident memory is its own.
  const double rssBefore = peakRssBytes();
  arma::Mat<double> data;
  double t0 = now();
  vornaFileTypes::ReadBdfBlock(h, data, 0.0, inf);
  const double readerFresh = now() - t0;
  const double rssReader = peakRssBytes();
  double readerBest = 1e9;
  for (int r = 0; r < repeats; ++r) {
    t0 = now();
    vornaFileTypes::ReadBdfBlock(h, data, 0.0, inf);
    readerBest = std::min(readerBest, now() - t0);
  }

  std::vector<unsigned char> file;
  arma::Mat<double> plain;
  t0 = now();
  plainLoad(path, h, file, plain);
  const double plainFresh = now() - t0;
  double plainBest = 1e9;
  for (int r = 0; r < repeats; ++r) {
    t0 = now();
    plainLoad(path, h, file, plain);
    plainBest = std::min(plainBest, now() - t0);
  }
  const bool same = arma::approx_equal(data, plain, "absdiff", 1e-9);

  std::printf("file: %s, %.1f MB; result matrix %.1f MB (64 x %d doubles)\n", path.c_str(),
              fileBytes / 1e6, matrixBytes / 1e6, h.sampleCount);
  std::printf("%-34s %10s %10s %12s %12s\n", "", "fresh s", "best s", "fresh GB/s", "best GB/s");
  std::printf("%-34s %10.3f %10.3f %12.2f %12.2f\n", "ReadBdfBlock (library)", readerFresh,
              readerBest, fileBytes / readerFresh / 1e9, fileBytes / readerBest / 1e9);
  std::printf("%-34s %10.3f %10.3f %12.2f %12.2f\n", "read() whole file + decode loop", plainFresh,
              plainBest, fileBytes / plainFresh / 1e9, fileBytes / plainBest / 1e9);
  std::printf("reader / plain time: fresh %.2fx, best %.2fx; results equal: %s\n",
              readerFresh / plainFresh, readerBest / plainBest, same ? "yes" : "NO");
  std::printf("peak RSS after the reader: %.1f MB (%.2fx the result matrix; %.1f MB before it)\n",
              rssReader / 1e6, rssReader / matrixBytes, rssBefore / 1e6);

  // Fresh reads (a new matrix each time, so every page of the result is touched first by the
  // reader) and reads into a reused matrix, with the record ranges decoded on 1, 2, 4, 8 and all
  // of the process's cores; best of five, same bits as one thread.
  std::printf("%-34s %10s %10s %12s %12s\n", "", "fresh s", "reused s", "fresh GB/s",
              "reused GB/s");
  arma::Mat<double> oneThread;
  vornaIo::setWorkerThreads(1);
  vornaFileTypes::ReadBdfBlock(h, oneThread, 0.0, inf);
  const int ideal = [] {
    vornaIo::setWorkerThreads(0);
    return vornaIo::workerThreads();
  }();
  for (const int threads : {1, 2, 4, 8, ideal}) {
    vornaIo::setWorkerThreads(threads);
    double fresh = 1e9, reused = 1e9;
    bool sameBits = true;
    for (int r = 0; r < 5; ++r) {
      arma::Mat<double> m;
      t0 = now();
      vornaFileTypes::ReadBdfBlock(h, m, 0.0, inf);
      fresh = std::min(fresh, now() - t0);
      t0 = now();
      vornaFileTypes::ReadBdfBlock(h, m, 0.0, inf);
      reused = std::min(reused, now() - t0);
      sameBits = sameBits && m.n_elem == oneThread.n_elem &&
                 std::memcmp(m.memptr(), oneThread.memptr(), m.n_elem * sizeof(double)) == 0;
    }
    // The floor of a fresh read: a new matrix of the same size filled with zeros on as many
    // threads (the system's zeroing of its new pages plus one write of every element).
    double floor = 1e9;
    for (int r = 0; r < 3; ++r) {
      arma::Mat<double> z(oneThread.n_rows, oneThread.n_cols, arma::fill::none);
      vornaSys::preferHugePages(z.memptr(), z.n_elem * sizeof(double));
      const arma::uword per = (z.n_cols + 63) / 64;
      t0 = now();
      vornaIo::parallelFor(64, threads, [&](int k) {
        const arma::uword c0 = std::min<arma::uword>(z.n_cols, per * arma::uword(k));
        const arma::uword c1 = std::min<arma::uword>(z.n_cols, c0 + per);
        std::memset(z.colptr(c0), 0, (c1 - c0) * z.n_rows * sizeof(double));
      });
      floor = std::min(floor, now() - t0);
    }
    char label[64];
    std::snprintf(label, sizeof label, "read on %d threads%s", threads,
                  sameBits ? "" : " (BITS DIFFER)");
    std::printf("%-34s %10.3f %10.3f %12.2f %12.2f   zero-filled fresh matrix %.3f s (%.2f GB/s)\n",
                label, fresh, reused, fileBytes / fresh / 1e9, fileBytes / reused / 1e9, floor,
                fileBytes / floor / 1e9);
  }
  vornaIo::setWorkerThreads(0);
  std::filesystem::remove(path);
  return 0;
}
