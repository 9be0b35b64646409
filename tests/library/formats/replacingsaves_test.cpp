// The format writers that save over a file a user keeps (averages, wavelet results, timing sets,
// condition files, electrode files): a write that fails on the way leaves the old file as it
// was, and nothing beside it.
#include "formats/conditionfile.h"
#include "formats/drimsaverage.h"
#include "formats/drimselectrodes.h"
#include "formats/timingset.h"
#include "formats/waveletfile.h"

#include "failingwrites.h"
#include "namedintervals.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <armadillo>

#include <filesystem>
#include <functional>
#include <string>
#include <valarray>

namespace fs = std::filesystem;
using vornaIo::vornaString;

TEST(ReplacingSaves, AFailedWriteLeavesTheOldFile) {
  // Each writer's output is well over the limit below; the old content is under it.
  const arma::Mat<double> big(40, 60, arma::fill::ones);
  struct Writer {
    const char* name;
    std::function<void(const std::string&)> save;
  };
  const std::vector<Writer> writers = {
      {"average.at",
       [&](const std::string& p) {
         vornaFileTypes::SaveDrimsAvgFile(vornaString(p), big, 40, 60, {}, {}, 100.0f, {}, {}, 1, 0,
                                          1, 0, -1, -1, 0, {});
       }},
      {"wavelet.wt",
       [&](const std::string& p) {
         vornaFileTypes::SaveWaveletMat({big}, vornaString(p), 500, 1, 2, 40, 2, 7, 5, 1, 4, 0, 38,
                                        101, 11, 2, 74);
       }},
      {"timing.t",
       [&](const std::string& p) {
         vornaFileTypes::vornaTimingSet set;
         for (int i = 0; i < 200; ++i)
           set.conditions["default"].push_back(vornaTest::segment(1, i, i + 0.5));
         set.save(vornaString(p), true);
       }},
      {"conditions.cnd",
       [&](const std::string& p) {
         bool ok = false;
         std::vector<vornaFileTypes::vornaTriggerBit> bits;
         for (int i = 0; i < 200; ++i)
           bits.emplace_back(vornaData::vornaDateTime(),
                             vornaString("condition" + std::to_string(i)));
         vornaFileTypes::WriteConditionFile(&ok, vornaString(p), bits,
                                            std::vector<int32_t>(200, 12345));
       }},
      {"electrodes.elp",
       [&](const std::string& p) {
         std::valarray<char> labels(' ', 6 * 40);
         SaveDrimsEConfig(vornaString(p), big, 40, 1.0f, &labels);
       }},
  };
  const fs::path folder = vornaTest::scratchFile("replacingsaves", "full");
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string old(64, 'o');
  for (const Writer& w : writers) {
    SCOPED_TRACE(w.name);
    const fs::path path = folder / w.name;
    vornaTest::writeBytes(path, old);
    {
      vornaTest::FileSizeLimit full(128);
      if (!full.isActive())
        GTEST_SKIP() << "the file size limit cannot be set";
      w.save(path.string());
    }
    EXPECT_EQ(vornaTest::readBytes(path), old);
    // Without the limit the same save replaces the file.
    w.save(path.string());
    EXPECT_GT(fs::file_size(path), 128u);
  }
  std::size_t files = 0;
  for ([[maybe_unused]] const fs::directory_entry& e : fs::directory_iterator(folder))
    ++files;
  EXPECT_EQ(files, writers.size()) << "a file was left beside";
}
