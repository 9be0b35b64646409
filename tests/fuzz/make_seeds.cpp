// Writes the seeds of the readers whose files the library itself writes (average, wavelet and
// electrode files), through the library's writers, into <corpus folder>/<reader>/:
//   cmake --build build --target fuzz_make_seeds && build/bin/fuzz_make_seeds tests/fuzz/corpus
// The other seeds come from make_corpus.py.
#include "formats/drimsaverage.h"
#include "formats/drimselectrodes.h"
#include "formats/waveletfile.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <valarray>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

// Creates the reader's folder before a writer is given the path; a folder that already exists is
// no error.
std::string target(const std::filesystem::path& corpus, const std::string& reader,
                   const std::string& name) {
  std::filesystem::create_directories(corpus / reader);
  return (corpus / reader / name).string();
}

// The writers return a text that is empty on success. Printing a failure here and returning true
// lets `main` go on with the other seeds.
bool reported(const vornaString& result, const std::string& what) {
  if (result.narrow.empty())
    return false;
  std::fprintf(stderr, "%s: %s\n", what.c_str(), result.narrow.c_str());
  return true;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_make_seeds <corpus folder>\n");
    return 2;
  }
  const std::filesystem::path corpus = argv[1];
  bool failed = false;

  const arma::Mat<double> data{{1, 2, 3}, {-4, 5.5, 6}};
  // `|=` does not short-circuit, so the later writers run even when this one fails, and the exit
  // code still becomes 1.
  failed |=
      reported(SaveDrimsAvgFile(vornaString(target(corpus, "drimsaverage", "average_v9")), data, 2,
                                3, arma::Col<double>{10, 12}, arma::Mat<double>{{0.5, 0.25}},
                                500.0f, arma::Col<double>{99, 99}, arma::Col<double>{99}, 2, 3, 25,
                                5, 2, 30, 1, {arma::Mat<double>{{-1, -3, -5}, {-2, -4, -6}}}),
               "average_v9");
  // The same 2 by 3 data with the matrix and vector arguments left empty, so the reader also gets
  // a file without those parts.
  failed |=
      reported(SaveDrimsAvgFile(vornaString(target(corpus, "drimsaverage", "average_plain")), data,
                                2, 3, {}, {}, 100.0f, {}, {}, 1, 0, 1, 0, -1, -1, 0, {}),
               "average_plain");

  const arma::Mat<double> a{{1, 2, 3}, {4, 5, 6}};
  const arma::Mat<double> b{{-1, -2, -3}, {-4, -5, -6}};
  failed |= reported(SaveWaveletMat({a, b}, vornaString(target(corpus, "wavelet", "wavelet_v5")),
                                    500, 1, 2, 40, 2, 7, 5, 1, 4, 0, 38, 101, 11, 2, 74),
                     "wavelet_v5");
  failed |= reported(SaveWaveletMat({a}, vornaString(target(corpus, "wavelet", "wavelet_one")), 250,
                                    0, 4, 4, 0, 0, 0, 0, 0, 1, 1, 1, 0, -1, -1),
                     "wavelet_one");

  // The sensor configuration harness takes its first byte as the kind (odd: electrode file).
  const std::string electrodes = target(corpus, "sensorconfig", "electrodes.vcfg");
  const arma::Mat<double> positions{{0.1, 1.5}, {-2.25, 3.0}, {1e-3, -0.7}};
  // Value first, then count: 18 blanks, six per label for three positions. The loop sets offsets
  // 0, 6 and 12 to A, B and C; the rest stays blank.
  std::valarray<char> labels(' ', 18);
  for (int i = 0; i < 3; ++i)
    labels[static_cast<std::size_t>(6 * i)] = static_cast<char>('A' + i);
  // Written aside first, because the seed needs one byte in front of what the writer produces.
  SaveDrimsEConfig(vornaString(electrodes + ".tmp"), positions, 3, 9.25f, &labels);
  {
    std::FILE* in = std::fopen((electrodes + ".tmp").c_str(), "rb");
    std::FILE* out = std::fopen(electrodes.c_str(), "wb");
    if (!in || !out) {
      std::fprintf(stderr, "electrodes: cannot write %s\n", electrodes.c_str());
      return 1;
    }
    std::fputc(1, out);
    // `c` is an int so that a 0xFF byte (255) is not taken for EOF, which would cut the copy
    // short.
    for (int c; (c = std::fgetc(in)) != EOF;)
      std::fputc(c, out);
    // Both are closed before the temporary is removed; closing `out` also flushes the seed.
    std::fclose(in);
    std::fclose(out);
    std::filesystem::remove(electrodes + ".tmp");
  }
  return failed ? 1 : 0;
}
