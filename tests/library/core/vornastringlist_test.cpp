// Lists of texts: lookups, comparisons, windows, printing, case changes, Qt round trips.
#include "core/vornastringlist.h"

#include "system/debugoutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using vornaIo::vornaString;
using vornaIo::vornaStringList;

namespace {

// Leaves the narrow half empty, which lets a test tell which half a lookup reads.
vornaString wideOnly(const std::u16string& w) { return vornaString(w); }

// Drops the wide halves, so a wide-only element shows up as an empty string.
std::vector<std::string> narrows(const vornaStringList& list) {
  std::vector<std::string> out;
  for (const vornaString& s : list)
    out.push_back(s.narrow);
  return out;
}

// A plain vector can be compared with a braced list, the empty one included; the column count is
// lost here and has to be checked on the mask itself.
std::vector<unsigned long long> entries(const Vector_b& mask) {
  return std::vector<unsigned long long>(mask.begin(), mask.end());
}

} // namespace

TEST(vornaStringList, IndexOfReturnsFirstExactNarrowMatch) {
  const vornaStringList fzCzCz{"Fz", "Cz", "Cz"};
  struct Case {
    const char* what;
    vornaStringList list;
    vornaString name;
    int expected;
  };
  // indexOf() compares narrow halves only. A wide-only name therefore searches for "": u"zzz"
  // matches the wide-only element at 0, and u"x" passes over the narrow "x" (0) to the wide-only
  // element at 1.
  const Case cases[] = {
      {"first of two equal", fzCzCz, "Cz", 1},
      {"empty list", vornaStringList(), "Cz", -1},
      {"case matters", vornaStringList{"Cz"}, "cz", -1},
      {"no trimming", vornaStringList{"Cz "}, "Cz", -1},
      {"wide-only strings have equal empty narrow halves",
       vornaStringList{wideOnly(u"a"), vornaString("b")}, wideOnly(u"zzz"), 0},
      {"wide half ignored", vornaStringList{vornaString("x"), wideOnly(u"x")}, wideOnly(u"x"), 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.list.indexOf(c.name), c.expected) << c.what;
}

TEST(vornaStringList, FreeIndexOfDeblanksElementsButNotTheName) {
  // Trailing blanks and NULs are cut from the elements before comparing. The length 4 is needed to
  // get the NULs into the element, since the literal alone would end at the first one.
  const std::vector<vornaString> padded{vornaString("Fz  "), vornaString("Cz\0\0", 4)};
  EXPECT_EQ(vornaIo::IndexOf(padded, vornaString("Cz")), 1);
  EXPECT_EQ(vornaIo::IndexOf(padded, vornaString("Fz")), 0);
  // The name is compared as given, so "Cz " cannot equal an element already cut to "Cz". Leading
  // blanks of an element stay, which makes the next lookup fail too.
  EXPECT_EQ(vornaIo::IndexOf({vornaString("Cz")}, vornaString("Cz ")), -1);
  EXPECT_EQ(vornaIo::IndexOf({vornaString("  Cz")}, vornaString("Cz")), -1);
  EXPECT_EQ(vornaIo::IndexOf({}, vornaString("Cz")), -1);
  // The wide halves play no part.
  EXPECT_EQ(vornaIo::IndexOf({wideOnly(u"Cz")}, wideOnly(u"Pz")), 0);

  const std::vector<vornaString> wide{wideOnly(u"Fz"), wideOnly(u"Cz")};
  // Unlike IndexOf(), IndexOfW() also trims the name: "Cz  " finds "Cz". The next check shows that
  // NUL, CR and LF are cut from the end of an element.
  EXPECT_EQ(vornaIo::IndexOfW(wide, wideOnly(u"Cz  ")), 1);
  EXPECT_EQ(vornaIo::IndexOfW({wideOnly(std::u16string(u"Cz\0\r\n", 5))}, wideOnly(u"Cz")), 0);
  EXPECT_EQ(vornaIo::IndexOfW(wide, wideOnly(u"cz")), -1);
  // A narrow-only name has an empty wide half, which equals no element of this list.
  EXPECT_EQ(vornaIo::IndexOfW(wide, vornaString("Cz")), -1);
  EXPECT_EQ(vornaIo::IndexOfW({}, wideOnly(u"Cz")), -1);
}

TEST(vornaStringList, ComparisonGivesOneMaskEntryPerElement) {
  struct Case {
    vornaStringList list;
    vornaString name;
    std::vector<unsigned long long> expected;
  };
  const Case cases[] = {
      {vornaStringList{"a", "b", "a"}, "a", {1, 0, 1}},
      {vornaStringList{"a", "b", "a"}, "c", {0, 0, 0}},
      {vornaStringList{"a", "A", "a "}, "a", {1, 0, 0}},
      {vornaStringList(), "a", {}},
  };
  for (const Case& c : cases) {
    // Comparing a list with a string yields a mask, not a bool. It has one column even for an
    // empty list, and strlistcmp() must give the same entries.
    const Vector_b eq = c.list == c.name;
    const Vector_b cmp = vornaIo::strlistcmp(c.list, c.name);
    EXPECT_EQ(eq.n_cols, 1u);
    EXPECT_EQ(entries(eq), c.expected) << c.name.narrow;
    EXPECT_EQ(entries(cmp), c.expected) << c.name.narrow;
  }
}

TEST(vornaStringList, PushBackDropShiftsTheWindowAndPrintsIt) {
  struct Case {
    vornaStringList list;
    std::vector<std::string> after;
    std::string printed;
  };
  const Case cases[] = {
      {vornaStringList{"a", "b", "c"}, {"b", "c", "d"}, "vornaStringList[3] = (b, c, d)\n"},
      {vornaStringList{"a"}, {"d"}, "vornaStringList[1] = (d)\n"},
      // An empty window has no slot to replace: it takes the string as its only element.
      {vornaStringList(), {"d"}, "vornaStringList[1] = (d)\n"},
  };
  // Each case is copied because push_back_drop() changes the list in place.
  for (Case c : cases) {
    // The capture has to exist before the call, since push_back_drop() prints the new window
    // itself. For (a, b, c) the size stays 3 while "a" leaves and "d" enters at the end.
    vornaSys::DebugCapture capture;
    c.list.push_back_drop("d");
    EXPECT_EQ(narrows(c.list), c.after);
    EXPECT_EQ(capture.text(), c.printed);
  }

  // Both halves move with their element.
  vornaStringList mixed{wideOnly(u"w0"), vornaString("n1")};
  vornaSys::DebugCapture capture;
  // w0 leaves and n1 moves to slot 0. If only the narrow halves were shifted, slot 0 would still
  // hold the wide text of w0.
  mixed.push_back_drop(wideOnly(u"w2"));
  EXPECT_EQ(mixed[0].narrow, "n1");
  EXPECT_TRUE(mixed[0].wide.empty());
  EXPECT_EQ(mixed[1].wide, u"w2");
  EXPECT_TRUE(mixed[1].narrow.empty());
}

TEST(vornaStringList, PrinterWritesCountAndNarrowForms) {
  struct Case {
    vornaStringList list;
    std::string expected;
  };
  // An empty list and a list of one empty string print the same parentheses; only the count, 0 or
  // 1, tells them apart.
  const Case cases[] = {
      {vornaStringList{"a", "b"}, "vornaStringList[2] = (a, b)\n"},
      {vornaStringList(), "vornaStringList[0] = ()\n"},
      {vornaStringList{""}, "vornaStringList[1] = ()\n"},
      // Wide elements print by their low bytes.
      {vornaStringList{wideOnly(u"Fp1"), vornaString("Cz")}, "vornaStringList[2] = (Fp1, Cz)\n"},
  };
  for (const Case& c : cases) {
    vornaSys::DebugCapture capture;
    vornaIo::vornaDebug() << c.list;
    EXPECT_EQ(capture.text(), c.expected);
  }
}

TEST(vornaStringList, CaseChangeReturnsNewList) {
  // In the narrow half only ASCII letters change: the bytes C3 84 stay as they are while x becomes
  // X. Changing case byte by byte as Latin-1 would turn C3 into E3 and break the UTF-8 sequence.
  const vornaStringList list{vornaString("AB"), wideOnly(u"Cd"), vornaString("\xC3\x84x")};
  const vornaStringList lower = list.toLower();
  ASSERT_EQ(lower.size(), 3u);
  EXPECT_EQ(lower[0].narrow, "ab");
  EXPECT_EQ(lower[1].wide, u"cd");
  EXPECT_TRUE(lower[1].narrow.empty());
  EXPECT_EQ(lower[2].narrow, "\xC3\x84x");
  const vornaStringList upper = list.toUpper();
  EXPECT_EQ(upper[0].narrow, "AB");
  EXPECT_EQ(upper[1].wide, u"CD");
  EXPECT_EQ(upper[2].narrow, "\xC3\x84X");

  EXPECT_EQ(list[0].narrow, "AB");
  EXPECT_EQ(list[1].wide, u"Cd");
  EXPECT_TRUE(vornaStringList().toLower().empty());
}

TEST(vornaStringList, QStringListRoundTripKeepsEveryText) {
  const QStringList texts{QString(),
                          QStringLiteral("Fp1"),
                          QString::fromUtf8("\xC3\xA9lectrode \xC3\x9F"),
                          QString::fromUtf8("\xD0\x9A\xD0\xB0\xD0\xBD\xD0\xB0\xD0\xBB"),
                          QString::fromUtf8("\xE8\x84\x91\xE6\xB3\xA2"),
                          QString::fromUtf8("\xF0\x9F\x98\x80 smile"),
                          QStringLiteral("tab\tand space ")};
  const vornaStringList list(texts);
  // Stops the test on a wrong size, before the loop indexes the list by the positions of texts.
  ASSERT_EQ(list.size(), static_cast<std::size_t>(texts.size()));
  for (qsizetype i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(list[static_cast<std::size_t>(i)].narrow, texts[i].toUtf8().toStdString());
    EXPECT_TRUE(list[static_cast<std::size_t>(i)].wide.empty());
  }
  EXPECT_EQ(list.toQStringList(), texts);
  // The name is encoded to the same UTF-8 bytes as the elements, so the exact narrow comparison
  // also finds non-ASCII text.
  EXPECT_EQ(list.indexOf(vornaString(texts[4])), 4);
  EXPECT_TRUE(vornaStringList(QStringList()).empty());

  // Wide elements come back through the wide half.
  const vornaStringList wide{wideOnly(u"\u00e9\u0416"), vornaString("n")};
  // The half is chosen per element: the first has wide text, while "n" has none and is read from
  // its narrow half.
  EXPECT_EQ(wide.toQStringList(), (QStringList{QString::fromUtf8("\xC3\xA9\xD0\x96"), "n"}));
}
