// Parent folders of folder paths (wide and narrow-only) and automatic output names.
#include "formats/outputnames.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using vornaIo::vornaString;
using vornaIo::vornaStringList;

namespace {

// Keeps the UpDir test on the constructor that takes 16-bit text, the counterpart of passing a
// plain narrow path.
vornaString wide(const std::u16string& s) { return vornaString(s); }

vornaStringList list(const std::vector<std::string>& paths) {
  vornaStringList out;
  for (const std::string& p : paths)
    out.push_back(vornaString(p));
  return out;
}

} // namespace

// Each path runs through UpDir twice, once as narrow and once as wide text, and both runs must
// give the same parent. Copying the characters one by one into 16-bit text is enough because the
// paths are plain ASCII.
TEST(OutputNames, UpDirOfWideAndNarrowPaths) {
  struct Case {
    std::string path, parent;
  };
  // The parent keeps its closing separator, and a separator at the end of the input makes no
  // difference: "C:\data\study\" and "C:\data\study" both give "C:\data\". A lone separator is its
  // own parent, and a name without a separator has an empty one.
  const std::vector<Case> cases = {
      {"C:\\data\\study\\", "C:\\data\\"},
      {"C:\\data\\study", "C:\\data\\"},
      {"C:\\a\\b\\", "C:\\a\\"},
      {"\\", "\\"},
      {"nofolder", ""},
      {"/data/study/", "/data/"},
      {"/data/study", "/data/"},
      {"/", "/"},
  };
  for (const Case& c : cases) {
    // Paths read from files hold only the narrow half; the result keeps to that half.
    const vornaString narrowResult = vornaFileTypes::UpDir(vornaString(c.path));
    EXPECT_EQ(narrowResult.narrow, c.parent) << "narrow " << c.path;
    EXPECT_TRUE(narrowResult.wide.empty()) << "narrow " << c.path;
    const vornaString wideResult =
        vornaFileTypes::UpDir(wide(std::u16string(c.path.begin(), c.path.end())));
    EXPECT_EQ(wideResult.wide, std::u16string(c.parent.begin(), c.parent.end()))
        << "wide " << c.path;
  }
  // A wholly empty path throws instead of giving an empty parent, so a caller that may hold one
  // has to check first.
  EXPECT_THROW(vornaFileTypes::UpDir(vornaString()), std::out_of_range);
}

TEST(OutputNames, FileMatNamesShowWhereNamesDiffer) {
  struct Case {
    std::vector<std::string> files;
    std::string first, second, expected;
  };
  // Folders are dropped and a # stands at each position where the names disagree. In the second
  // row the names have 7 and 10 characters, so the three surplus ones become ###. In the last row
  // a, a, b and b, c, c differ in both places, which gives ##. The second text goes before the
  // first, as in "mean" + "-" + "##", and an empty file list leaves just the two texts.
  const std::vector<Case> cases = {
      {{"C:\\study\\vp01.at1.avg", "C:\\study\\vp02.at1.avg"}, "", "", "vp0#.at1.avg"},
      {{"/study/vp01.at", "/other/vp01.at.ar"}, "", "", "vp01.at###"},
      {{"/study/single.at"}, "A", "B", "BAsingle.at"},
      {{}, "A", "B", "BA"},
      {{"x/ab", "x/ac", "x/bc"}, "-", "mean", "mean-##"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(vornaFileTypes::getFileMatAutomaticName(list(c.files), vornaString(c.first),
                                                      vornaString(c.second))
                  .narrow,
              c.expected);
}

TEST(OutputNames, DifferenceNamesCarryBothTrialNumbers) {
  struct Case {
    std::vector<std::string> files;
    std::string expected;
  };
  // The number after ".at" in the first file and the one in the second are joined by a dash, so
  // at3 and at4 give at3-4.
  const std::vector<Case> cases = {
      {{"C:\\study\\vp01.at1.avg", "C:\\study\\vp01.at2.avg"}, "vp01.at1-2.avg"},
      {{"x/vp01.at3", "x/vp01.at4"}, "vp01.at3-4"},
      {{"x/vp01.at12.avg", "x/vp01.at17.avg"}, "vp01.at12-17.avg"}, // segment .at1# replaced whole
      {{"x/vp01.avg", "x/vp02.avg"}, "vp0#.avg"},                   // no ".at": left as it is
      {{"x/vp01.at5.avg"}, "vp01.at5.avg"},                         // one file: nothing to subtract
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        vornaFileTypes::getDifferenceAutomaticName(list(c.files), vornaString(), vornaString())
            .narrow,
        c.expected)
        << c.files.front();
  // The two texts keep the order of the plain automatic name here too: "S_", then "diff_", then
  // the name with both trial numbers.
  EXPECT_EQ(vornaFileTypes::getDifferenceAutomaticName(list({"x/a.at1", "x/a.at2"}),
                                                       vornaString("diff_"), vornaString("S_"))
                .narrow,
            "S_diff_a.at1-2");
}

TEST(OutputNames, Placeholders) {
  vornaString both("narrow");
  both.wide = u"wide";
  const vornaString copy = vornaFileTypes::TwoStr(both);
  EXPECT_EQ(copy.narrow, "narrow");
  EXPECT_EQ(copy.wide, u"wide");
  vornaString a("a"), b("b");
  // All three calls get arguments with content, so an empty result shows that none of it is used.
  for (const vornaString& r : {vornaFileTypes::SetDefPath(3, both),
                               vornaFileTypes::ReadFilePath(&a, &b, both, both, both, both),
                               vornaFileTypes::StringListToString(list({"x", "y"}))}) {
    EXPECT_TRUE(r.narrow.empty());
    EXPECT_TRUE(r.wide.empty());
  }
  // Both strings were handed over by pointer, so the call could have changed them; it must leave
  // them alone.
  EXPECT_EQ(a.narrow, "a");
  EXPECT_EQ(b.narrow, "b");
}
