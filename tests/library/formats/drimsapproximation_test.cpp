// DRIMS approximation files: header words, trial selection and layout, unreadable and
// truncated files.
#include "formats/drimsapproximation.h"

#include "bytebuilder.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <string>

using vornaFileTypes::ReadDrimsAppHeader;
using vornaFileTypes::ReadDrimsAppTrial;
using vornaFileTypes::vornaDrimsAppHeader;
using vornaIo::vornaString;

namespace {

// Two trials of 2 channels x 3 points directly behind the eleven words; trial t holds
// 10 * t + k at its k-th stored value.
std::string approximationFile(int16_t declaredTrials) {
  // The header is eleven 16-bit words, 22 bytes, which is also the data offset in the second word.
  // Two trials of six floats follow, so the file has 70 bytes whatever declaredTrials says; a
  // larger number gives a file that promises more than it holds.
  vornaTest::BigEndianBytes b;
  // The negative first and last words show that the words are read as signed.
  for (int16_t w : {int16_t{-7}, int16_t{22}, int16_t{9}, int16_t{2}, int16_t{3}, declaredTrials,
                    int16_t{250}, int16_t{17}, int16_t{18}, int16_t{19}, int16_t{-20}})
    b.i16(w);
  for (int t = 1; t <= 2; ++t)
    for (int k = 0; k < 6; ++k)
      b.f32(static_cast<float>(10 * t + k));
  return b.bytes;
}

std::string writeFixture(const std::string& name, const std::string& bytes) {
  const std::string p = vornaTest::scratchFile("drimsapp", name).string();
  vornaTest::writeBytes(p, bytes);
  return p;
}

} // namespace

TEST(DrimsApproximation, HeaderWordsAreReadInOrder) {
  const std::string p = writeFixture("trials.app", approximationFile(2));
  // Flag and message start as if an earlier call had failed; a successful read has to reset both.
  bool error = true;
  vornaString message("stale");
  const vornaDrimsAppHeader h = ReadDrimsAppHeader(&error, &message, vornaString(p));
  EXPECT_FALSE(error);
  EXPECT_TRUE(message.narrow.empty());
  EXPECT_EQ(h.HeaderWord0, -7);
  EXPECT_EQ(h.DataOffset, 22);
  EXPECT_EQ(h.HeaderWord2, 9);
  EXPECT_EQ(h.NChan, 2);
  EXPECT_EQ(h.NPoints, 3);
  EXPECT_EQ(h.NTrials, 2);
  EXPECT_EQ(h.SampRate, 250);
  EXPECT_EQ(h.HeaderWord7, 17);
  EXPECT_EQ(h.HeaderWord8, 18);
  EXPECT_EQ(h.HeaderWord9, 19);
  EXPECT_EQ(h.HeaderWord10, -20);
  EXPECT_EQ(h.FileName.narrow, "trials.app");

  // The member function takes only a path and fills the header it is called on.
  vornaDrimsAppHeader viaMember;
  viaMember.read(vornaString(p));
  EXPECT_EQ(viaMember.NTrials, 2);
}

TEST(DrimsApproximation, TrialNumbersAreClampedAndChannelMajor) {
  const std::string p = writeFixture("trials.app", approximationFile(2));
  bool error = false;
  vornaString message;
  // Trial numbers count from 1. Anything below reads trial 1 and anything above the declared count
  // reads the last trial, so 0 and -3 give the first matrix and 7 the second.
  vornaDrimsAppHeader h = ReadDrimsAppHeader(&error, &message, vornaString(p));
  // Rows are channels and columns are points. The file holds all points of channel 0 before
  // channel 1, so the stored run 10 to 15 splits into 10, 11, 12 and 13, 14, 15.
  const arma::Mat<double> first = {{10, 11, 12}, {13, 14, 15}};
  const arma::Mat<double> last = {{20, 21, 22}, {23, 24, 25}};
  struct Case {
    int trial;
    const arma::Mat<double>* expected;
  };
  for (const Case& c :
       {Case{1, &first}, Case{0, &first}, Case{-3, &first}, Case{2, &last}, Case{7, &last}}) {
    const arma::Mat<double> m = ReadDrimsAppTrial(h, c.trial);
    // A tolerance of zero works because small whole numbers are exact in float32.
    EXPECT_TRUE(arma::approx_equal(m, *c.expected, "absdiff", 0.0)) << "trial " << c.trial;
  }
}

TEST(DrimsApproximation, UnreadableAndTruncatedFiles) {
  const std::string missing = vornaTest::scratchFile("drimsapp", "missing.app").string();
  bool error = false;
  vornaString message;
  vornaDrimsAppHeader h = ReadDrimsAppHeader(&error, &message, vornaString(missing));
  EXPECT_TRUE(error);
  EXPECT_EQ(message.narrow, "error in ReadDrimsAppHeader - file:\n" + missing +
                                "\ncould not be opened for reading. ");
  // After a failed open the counts stay 0, and reading a trial with such a header gives an empty
  // matrix instead of failing.
  EXPECT_EQ(h.NChan, 0);
  EXPECT_TRUE(ReadDrimsAppTrial(h, 1).is_empty());

  // Five trials declared, two stored: the header says so, and the missing trials read empty.
  const std::string p = writeFixture("short.app", approximationFile(5));
  h = ReadDrimsAppHeader(&error, &message, vornaString(p));
  // The flag is set here although the header is usable: five trials need 22 + 5 * 24 = 142 bytes
  // and the file has 70. A caller can still read the trials that are present.
  EXPECT_TRUE(error);
  EXPECT_NE(message.narrow.find("fewer trials"), std::string::npos);
  EXPECT_FALSE(ReadDrimsAppTrial(h, 2).is_empty());
  // Clamping goes by the declared count, 5, so trial 3 is not moved back to the last stored one;
  // its data would begin at byte 70, the end of the file.
  EXPECT_TRUE(ReadDrimsAppTrial(h, 3).is_empty());
  EXPECT_TRUE(ReadDrimsAppTrial(h, 5).is_empty());

  // Ten bytes are five whole words, enough to include the channel and point counts, yet neither
  // may show up in the header.
  const std::string tiny = writeFixture("tiny.app", approximationFile(2).substr(0, 10));
  h = ReadDrimsAppHeader(&error, &message, vornaString(tiny));
  EXPECT_TRUE(error);
  EXPECT_EQ(h.NChan, 0) << "no word of a short header is kept";

  // An empty path ends in a fatal error, while a file that cannot be opened only sets the flag and
  // the message.
  EXPECT_EQ(vornaTest::fatalText([&] { ReadDrimsAppHeader(&error, &message, vornaString("")); }),
            "trying to open a file without valid path!");
}
