// Condition files: the exact text the writer produces, reading it back, and the files the
// reader refuses.
#include "formats/conditionfile.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using vornaFileTypes::ReadConditionFile;
using vornaFileTypes::vornaTriggerBit;
using vornaFileTypes::WriteConditionFile;
using vornaIo::vornaString;

namespace {

std::string scratch(const std::string& name) {
  return vornaTest::scratchFile("condition", name).string();
}

// The bits get a default date because the file stores only names; the reader hands back the same
// default.
std::vector<vornaTriggerBit> bits(const std::vector<std::string>& names) {
  std::vector<vornaTriggerBit> out;
  for (const std::string& n : names)
    out.emplace_back(vornaData::vornaDateTime(), vornaString(n));
  return out;
}

// The defaults mark outputs that nobody has set: distinct starts at -1, which no successful read
// can give, since the smallest count is 0.
struct Read {
  bool ok = false;
  std::vector<vornaTriggerBit> bits;
  std::vector<int32_t> values;
  int32_t distinct = -1;
  vornaIo::vornaStringList names;
  std::vector<std::string> bitNames() const {
    std::vector<std::string> out;
    for (const vornaTriggerBit& b : bits)
      out.push_back(b.name.narrow);
    return out;
  }
  std::vector<std::string> listNames() const {
    std::vector<std::string> out;
    for (const vornaString& s : names)
      out.push_back(s.narrow);
    return out;
  }
};

Read readFile(const std::string& p) {
  Read r;
  r.ok = ReadConditionFile(&r.bits, &r.values, &r.distinct, &r.names, vornaString(p));
  return r;
}

} // namespace

TEST(ConditionFile, WrittenTextIsExactAndReadsBack) {
  const std::string p = scratch("rec.ses.CON");
  bool success = false;
  // The writer adds 1 to each value, so 0 and 250 are stored as 1 and 251. Both blocks start with
  // the entry count and a 1; a tab follows every entry, also the last, and the second block ends
  // without a newline.
  WriteConditionFile(&success, vornaString(p), bits({"12", "7"}), {0, 250});
  EXPECT_TRUE(success);
  EXPECT_EQ(vornaTest::readBytes(p), "2\t1\n12\t7\t\n2\t1\n1\t251\t");

  const Read r = readFile(p);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.bitNames(), (std::vector<std::string>{"12", "7"}));
  EXPECT_EQ(r.listNames(), (std::vector<std::string>{"12", "7"}));
  EXPECT_EQ(r.distinct, 2);
  EXPECT_EQ(r.values, (std::vector<int32_t>{1, 251})) << "values come back as stored, plus 1";
  EXPECT_EQ(r.bits[0].dateTime.toQDateTime(), vornaData::vornaDateTime().toQDateTime());
}

TEST(ConditionFile, NamesAreIntegersAndCountedOnce) {
  const std::string p = scratch("dup.ses.CON");
  // Names go through an integer, so 007 becomes 7 and equals the third name. The bits keep all
  // four entries in file order, while the name list and the distinct count take each name once, at
  // its first appearance: 7, 3, -2.
  vornaTest::writeBytes(p, "4\t1\n007\t3\t7\t-2\t\n4\t1\n5\t6\t7\t8\t");
  const Read r = readFile(p);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.bitNames(), (std::vector<std::string>{"7", "3", "7", "-2"}));
  EXPECT_EQ(r.listNames(), (std::vector<std::string>{"7", "3", "-2"}));
  EXPECT_EQ(r.distinct, 3);
  EXPECT_EQ(r.values, (std::vector<int32_t>{5, 6, 7, 8}));
}

TEST(ConditionFile, EmptyFileBlocks) {
  const std::string p = scratch("empty.ses.CON");
  bool success = false;
  WriteConditionFile(&success, vornaString(p), {}, {});
  EXPECT_TRUE(success);
  // With no entries the line of names is still written, as an empty line between the two counts.
  EXPECT_EQ(vornaTest::readBytes(p), "0\t1\n\n0\t1\n");
  Read r;
  // The outputs start filled so that a successful read of zero entries has to clear them; leaving
  // them alone is right only when the read fails.
  r.bits = bits({"9"});
  r.values = {4};
  r.ok = ReadConditionFile(&r.bits, &r.values, &r.distinct, &r.names, vornaString(p));
  EXPECT_TRUE(r.ok);
  EXPECT_TRUE(r.bits.empty());
  EXPECT_TRUE(r.values.empty());
  EXPECT_EQ(r.distinct, 0);
}

TEST(ConditionFile, MalformedOrMissingFilesLeaveTheOutputsAlone) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"missing", ""},
      {"count beyond the file", "900000\t1\n1\t2\t\n"},
      {"negative count", "-3\t1\n"},
      {"name not a number", "2\t1\nA\tB\t\n2\t1\n1\t2\t"},
      {"fewer values than names", "2\t1\n4\t5\t\n2\t1\n1\t"},
      {"no count", "x"},
  };
  for (const auto& [what, text] : cases) {
    const std::string p = scratch("bad.ses.CON");
    // All cases share one path, so a file left by the previous case or an earlier run must go
    // first, or "missing" would find it.
    std::filesystem::remove(p);
    if (what != "missing")
      vornaTest::writeBytes(p, text);
    Read r;
    // These values must survive a refused read. The reader may therefore hand over its results
    // only once the whole file has been accepted: in "fewer values than names" the first block is
    // valid and the fault shows only at the end.
    r.bits = bits({"9"});
    r.values = {4};
    r.ok = ReadConditionFile(&r.bits, &r.values, &r.distinct, &r.names, vornaString(p));
    EXPECT_FALSE(r.ok) << what;
    EXPECT_EQ(r.bitNames(), (std::vector<std::string>{"9"})) << what;
    EXPECT_EQ(r.values, (std::vector<int32_t>{4})) << what;
    EXPECT_EQ(r.distinct, -1) << what;
  }
}

TEST(ConditionFile, WriteFailuresAndEmptyPaths) {
  // The flag starts true, so a false afterwards was set by the writer.
  bool success = true;
  WriteConditionFile(&success, vornaString(scratch("no-such-folder/x.ses.CON")), bits({"1"}), {0});
  EXPECT_FALSE(success);
  // On Linux /dev/full opens normally but fails every write for lack of space. With buffered
  // output that may show only on flushing or closing, so success cannot be decided before then.
  // Systems without the device skip this part.
  if (std::filesystem::exists("/dev/full")) {
    success = true;
    WriteConditionFile(&success, vornaString("/dev/full"), bits({"1"}), {0});
    EXPECT_FALSE(success) << "a write that did not reach the disk is no success";
  }
  // An empty path is a fatal error with its own text, not a cleared success flag.
  EXPECT_EQ(vornaTest::fatalText([&] { WriteConditionFile(&success, vornaString(""), {}, {}); }),
            "trying to open a textfile without valid path!");
  Read r;
  EXPECT_EQ(vornaTest::fatalText([&] {
              ReadConditionFile(&r.bits, &r.values, &r.distinct, &r.names,
                                vornaString(std::u16string(u"/tmp/wide-only")));
            }),
            "trying to open a textfile without valid path!");
}
