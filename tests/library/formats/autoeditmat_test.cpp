// Artefact-edit matrix reader: five matrices, empty blocks and damaged files.

#include "formatfixtures.h"
#include "vornatest.h"

#include "formats/autoeditmat.h"

#include <string>

namespace {

using namespace vornaFileTypes;
using vornaIo::vornaString;

// The name is joined to the fixture folder without needing the file to exist, so a missing file
// reaches the reader itself.
std::vector<arma::Mat<double>> read(const std::string& name, bool* error, vornaString* message) {
  return ReadAutoEditMat(error, message, vornaString(formatFixtures::path(name).string()));
}

TEST(AutoEditMat, FiveMatricesInColumnOrder) {
  // Both outputs start with wrong values, so the checks pass only if the reader resets them on
  // success.
  bool error = true;
  vornaString message("stale");
  const auto m = read("aem_five.aem", &error, &message);
  EXPECT_FALSE(error);
  EXPECT_TRUE(message.narrow.empty());
  ASSERT_EQ(m.size(), 5u);
  for (std::size_t b = 0; b < 5; ++b) {
    ASSERT_EQ(m[b].n_rows, 2u);
    ASSERT_EQ(m[b].n_cols, 3u);
    // Column order: (0,0), (1,0), (0,1), (1,1), (0,2), (1,2).
    EXPECT_EQ(m[b](0, 0), 1.0 + double(b)); // 3F 80 00 00 is 1.0
    EXPECT_EQ(m[b](1, 0), 2.0);
    EXPECT_EQ(m[b](0, 1), 3.5);
    EXPECT_EQ(m[b](1, 1), -4.0);
    EXPECT_EQ(m[b](0, 2), 5.25);
    // 0.001 to 0.004 have no exact 32-bit form, so the expected value is rounded through float
    // first; comparing with the plain double 0.003 would fail at b = 3.
    EXPECT_EQ(m[b](1, 2), double(float(1e-3 * double(b))));
  }
}

TEST(AutoEditMat, EmptyBlockIsFollowedAtOnce) {
  bool error = true;
  vornaString message;
  const auto m = read("aem_zero_rows.aem", &error, &message);
  EXPECT_FALSE(error);
  ASSERT_EQ(m.size(), 5u);
  EXPECT_EQ(m[1].n_rows, 0u);
  EXPECT_EQ(m[1].n_cols, 3u);
  // The first value is 3.0 only if the reader consumed no data for the 0 x 3 block before it.
  EXPECT_EQ(m[2](0, 0), 3.0);
  EXPECT_EQ(m[4](0, 0), 5.0);
}

TEST(AutoEditMat, Failures) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"none.aem", "\ncould not be opened for reading."},
      {"aem_truncated.aem", "\nis damaged: a matrix reaches beyond the end of the file."},
      {"aem_negative.aem", "\nis damaged: a matrix reaches beyond the end of the file."},
  };
  for (const auto& [name, reason] : cases) {
    // Starts false, the reverse of the success tests, so a true flag must come from the reader.
    bool error = false;
    vornaString message;
    const auto m = read(name, &error, &message);
    EXPECT_TRUE(error) << name;
    EXPECT_TRUE(m.empty()) << name;
    EXPECT_EQ(message.narrow,
              "error in FindBadChan - AEM-file:\n" + formatFixtures::path(name).string() + reason);
  }
}

} // namespace
