// Text searching and editing: finders, replace, cuts, trimming, case and path splits.
#include "core/vornastring.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

using vornaIo::vornaString;

namespace {

// Assigns the wide half directly after the narrow constructor, so the halves can hold unrelated
// texts. Tests rely on that to tell which half a method read or changed.
vornaString both(const std::string& n, const std::u16string& w) {
  vornaString s(n);
  s.wide = w;
  return s;
}

vornaString wideOnly(const std::u16string& w) { return vornaString(w); }

// Rebuilds the text libstdc++ puts in the exception when substr starts past the end, so tests that
// compare it are tied to that library. The numbers come in as text, which lets a caller write a
// wrapped unsigned value digit by digit.
std::string substrMessage(const char* pos, const char* size) {
  return std::string("basic_string::substr: __pos (which is ") + pos +
         ") > this->size() (which is " + size + ")";
}

} // namespace

// The calls run while the table is being initialised, so the loop just compares stored results and
// an exception from a finder would end the test before the first comparison.
TEST(vornaStringSearch, FindersReturnZeroBasedPositionOrMinusOne) {
  const vornaString abc("abc");
  const vornaString path("a/b/c");
  const vornaString w(u"x\u00e9yx");
  struct Case {
    const char* what;
    int got;
    int expected;
  };
  // An empty search text counts as found at 0, as with std::string::find, while an empty half
  // being searched gives -1. In the wide text x, é, y, x the units sit at 0 to 3, so "yx" starts
  // at 2 and the last x is at 3.
  const Case cases[] = {
      {"findc char found", abc.findc('b'), 1},
      {"findc char missing", abc.findc('x'), -1},
      {"findc text found", abc.findc(std::string("bc")), 1},
      {"findc text missing", abc.findc(std::string("bd")), -1},
      {"findc empty text at 0", abc.findc(std::string()), 0},
      {"findc on empty narrow", wideOnly(u"abc").findc('a'), -1},
      {"find_last_of_c", path.find_last_of_c('/'), 3},
      {"find_last_of_c missing", abc.find_last_of_c('/'), -1},
      {"findw on narrow-only", abc.findw(u'a'), -1},
      {"findw unit", w.findw(u'\u00e9'), 1},
      {"findw wchar_t unit", w.findw(L'y'), 2},
      {"findw text", w.findw(std::u16string(u"yx")), 2},
      {"findw wstring text", w.findw(std::wstring(L"\u00e9y")), 1},
      {"findw text missing", w.findw(std::u16string(u"xx")), -1},
      {"find_last_of_w", w.find_last_of_w(u'x'), 3},
      {"find_last_of_w on narrow-only", abc.find_last_of_w(u'a'), -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.got, c.expected) << c.what;
}

// One hit in either half is enough, but the halves are not symmetric. An empty narrow text in the
// argument counts as found in a non-empty narrow receiver, while an empty wide text does not count
// as found in a wide receiver. A receiver with both halves empty contains nothing, not even
// another empty string.
TEST(vornaStringSearch, ContainsSearchesEachNonEmptyHalf) {
  struct Case {
    const char* what;
    vornaString receiver;
    vornaString other;
    bool expected;
  };
  // The explicit length 4 in the NUL cases keeps the character after the NUL in the argument. The
  // search still uses just "ab", which is why it succeeds in "abx", where the full four characters
  // do not occur.
  const Case cases[] = {
      {"narrow inside", vornaString("abcd"), vornaString("bc"), true},
      {"narrow not contiguous", vornaString("abcd"), vornaString("bd"), false},
      {"wide-only other: its empty narrow text is found", vornaString("abc"), wideOnly(u"zz"),
       true},
      {"both halves empty", vornaString(), vornaString("a"), false},
      {"both halves empty, empty other", vornaString(), vornaString(), false},
      {"wide inside", wideOnly(u"abcd"), wideOnly(u"cd"), true},
      {"wide missing", wideOnly(u"abcd"), wideOnly(u"dc"), false},
      {"wide receiver, narrow-only other is not looked for", wideOnly(u"abcd"), vornaString("a"),
       false},
      {"other narrow cut at its first NUL", vornaString("abx"), vornaString("ab\0q", 4), true},
      {"other wide cut at its first NUL", wideOnly(u"abx"), wideOnly(std::u16string(u"ab\0q", 4)),
       true},
      {"narrow miss, wide hit", both("abc", u"xyz"), both("q", u"yz"), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.receiver.contains(c.other), c.expected) << c.what;
}

// The scan runs left to right and resumes after the inserted text. In "aaa" the first two letters
// become "b" and one "a" is left, giving "ba"; replacing "a" by "aa" in "aa" ends at "aaaa"
// because inserted letters are not searched again. An empty find text empties the result instead
// of returning the text unchanged.
TEST(vornaStringEdit, ReplaceSubstitutesNonOverlappingOccurrencesPerHalf) {
  struct Case {
    const char* text;
    const char* find;
    const char* with;
    const char* expected;
  };
  const Case cases[] = {
      {"a-b-c", "-", "+", "a+b+c"}, {"aaa", "aa", "b", "ba"}, {"xax", "x", "", "a"},
      {"abc", "q", "z", "abc"},     {"abc", "", "z", ""},     {"aa", "a", "aa", "aaaa"},
      {"abcabc", "abc", "x", "xx"}, {"-", "-", "+", "+"},     {"ab", "abc", "x", "ab"},
  };
  for (const Case& c : cases) {
    const vornaString r = vornaString(c.text).replace(vornaString(c.find), vornaString(c.with));
    EXPECT_EQ(r.narrow, c.expected) << c.text << " / " << c.find << " -> " << c.with;
    // Neither the text nor the find string has a wide half here, so nothing may appear in it.
    EXPECT_TRUE(r.wide.empty());
  }

  // The halves are replaced independently; a half whose find text is empty is dropped.
  const vornaString s = both("a.b", u"c.d.");
  const vornaString r = s.replace(both(".", u"."), both("/", u"::"));
  EXPECT_EQ(r.narrow, "a/b");
  EXPECT_EQ(r.wide, u"c::d::");
  // The replacement carries a wide text, yet that does not help: the missing wide find text alone
  // decides that "c.d." disappears from the result.
  const vornaString narrowFindOnly = s.replace(vornaString("."), both("/", u"::"));
  EXPECT_EQ(narrowFindOnly.narrow, "a/b");
  EXPECT_TRUE(narrowFindOnly.wide.empty());
  EXPECT_EQ(s.narrow, "a.b");
  EXPECT_EQ(s.wide, u"c.d.");
}

// Every cut is applied to a narrow-only, a wide-only and an empty string, so one expected text
// covers both character types.
TEST(vornaStringEdit, CuttingTakesTheStandardSubstringOfEachHalf) {
  struct Case {
    const char* what;
    // std::function gives lambdas that call different methods one common type, so they fit in a
    // single table.
    std::function<vornaString(const vornaString&)> cut;
    const char* expected;
  };
  // A count of -1 becomes a huge unsigned number and so means up to the end: substr(2, -1) of
  // "abcd" is "cd" and left(-1) is the whole text. A start equal to the length is still valid and
  // gives an empty text, as in substr(4, 1) and mid(4).
  const Case cases[] = {
      {"substr(1, 2)", [](const vornaString& s) { return s.substr(1, 2); }, "bc"},
      {"substr(2, -1)", [](const vornaString& s) { return s.substr(2, -1); }, "cd"},
      {"substr(1, 99)", [](const vornaString& s) { return s.substr(1, 99); }, "bcd"},
      {"substr(4, 1)", [](const vornaString& s) { return s.substr(4, 1); }, ""},
      {"left(2)", [](const vornaString& s) { return s.left(2); }, "ab"},
      {"left(10)", [](const vornaString& s) { return s.left(10); }, "abcd"},
      {"left(-1)", [](const vornaString& s) { return s.left(-1); }, "abcd"},
      {"left(0)", [](const vornaString& s) { return s.left(0); }, ""},
      {"mid(1)", [](const vornaString& s) { return s.mid(1); }, "bcd"},
      {"mid(4)", [](const vornaString& s) { return s.mid(4); }, ""},
      {"right(2)", [](const vornaString& s) { return s.right(2); }, "cd"},
      {"right(4)", [](const vornaString& s) { return s.right(4); }, "abcd"},
      {"right(0)", [](const vornaString& s) { return s.right(0); }, ""},
  };
  const vornaString narrow("abcd");
  const vornaString wide(u"abcd");
  for (const Case& c : cases) {
    const vornaString n = c.cut(narrow);
    EXPECT_EQ(n.narrow, c.expected) << c.what;
    // The half without text has to be skipped rather than cut: std::string::substr(1) on an empty
    // string would throw, yet mid(1) must work on a string that has just one half.
    EXPECT_TRUE(n.wide.empty()) << c.what;
    const vornaString w = c.cut(wide);
    // Both sides become QString because the expected text is char and the result is char16_t.
    EXPECT_EQ(QString::fromStdU16String(w.wide), QString::fromUtf8(c.expected)) << c.what;
    EXPECT_TRUE(w.narrow.empty()) << c.what;
    // An empty receiver never raises.
    const vornaString e = c.cut(vornaString());
    EXPECT_TRUE(e.narrow.empty() && e.wide.empty()) << c.what;
  }

  // Halves of different lengths are cut at the same numbers, each from its own end for right.
  const vornaString s = both("abcdef", u"xyz");
  // left and mid use the same start in both halves, but right works from each length: right(2)
  // starts at 4 in "abcdef" and at 1 in "xyz". mid(3) starts exactly at the end of "xyz", so the
  // wide half comes back empty without an exception.
  EXPECT_EQ(s.left(2).narrow, "ab");
  EXPECT_EQ(s.left(2).wide, u"xy");
  EXPECT_EQ(s.right(2).narrow, "ef");
  EXPECT_EQ(s.right(2).wide, u"yz");
  EXPECT_EQ(s.mid(3).narrow, "def");
  EXPECT_TRUE(s.mid(3).wide.empty());
}

TEST(vornaStringEdit, StartBeyondAHalfRaisesOutOfRange) {
  const vornaString abcd("abcd");
  const vornaString abc("abc");
  // Start 5 is the first invalid one for four characters, since 4 is still accepted.
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { abcd.substr(5, 1); }),
            substrMessage("5", "4"));
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { abcd.mid(6); }),
            substrMessage("6", "4"));
  // The start -1 is converted to size_t. With 64 bits that is 2^64 - 1, so the expected message
  // holds only where size_t has that width.
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { abcd.substr(-1, 1); }),
            substrMessage("18446744073709551615", "4"));
  // right(n) with n beyond the length starts at length - n, read as unsigned.
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { abc.right(4); }),
            substrMessage("18446744073709551615", "3"));
  // Here the subtraction goes the other way: 3 - (-1) is 4, one past the last valid start.
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { abc.right(-1); }),
            substrMessage("4", "3"));
  // A longer narrow half does not protect a shorter wide half.
  EXPECT_EQ(vornaTest::thrownText<std::out_of_range>([&] { both("abcdef", u"xy").mid(4); }),
            substrMessage("4", "2"));
  EXPECT_EQ(abcd.narrow, "abcd");
}

// trimmed works on both ends of the narrow half and removes space, tab, CR, LF, VT and FF, but
// stops at a NUL. deblankc and deblankw work on the end alone and remove space, tab, CR, LF and
// NUL, but stop at VT and FF.
TEST(vornaStringEdit, TrimmingRemovesOnlyItsOwnCharacterSet) {
  struct Case {
    const char* what;
    // These are std::string rather than C text so that the cases with embedded NULs keep their
    // full length.
    std::string text;
    std::string trimmed;
    std::string deblanked;
  };
  const Case cases[] = {
      {"blanks around", " \t x y \r\n", "x y", " \t x y"},
      {"blanks only", " \t\r\n", "", ""},
      {"single space", " ", "", ""},
      {"three spaces", "   ", "", ""},
      {"trailing spaces", "ab  ", "ab", "ab"},
      {"trailing NULs", std::string("ab\0\0", 4), std::string("ab\0\0", 4), "ab"},
      {"leading spaces kept by deblank", "  ab", "ab", "  ab"},
      {"VT and FF trimmed, not deblanked", "ab\v\f", "ab", "ab\v\f"},
      {"inner padding kept", std::string("a \0 b", 5), std::string("a \0 b", 5),
       std::string("a \0 b", 5)},
      {"empty", "", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vornaString(c.text).trimmed().narrow, c.trimmed) << c.what;
    EXPECT_EQ(vornaString(c.text).deblankc().narrow, c.deblanked) << c.what;
    // Copying char by char gives one wide unit per character, which is right because the table
    // holds ASCII only. A UTF-8 sequence added here would not become the matching UTF-16 text.
    std::u16string wideText(c.text.begin(), c.text.end());
    std::u16string wideDeblanked(c.deblanked.begin(), c.deblanked.end());
    EXPECT_EQ(wideOnly(wideText).deblankw().wide, wideDeblanked) << c.what;
  }

  // Each operation leaves the other half as it was.
  const vornaString s = both(" a ", std::u16string(u" b \0", 4));
  // The wide half ends in a space and a NUL, so a stray trim of the wrong half would show up.
  // deblankw removes both and keeps the leading space.
  EXPECT_EQ(s.trimmed().wide, s.wide);
  EXPECT_EQ(s.deblankc().wide, s.wide);
  EXPECT_EQ(s.deblankw().narrow, s.narrow);
  EXPECT_EQ(s.deblankw().wide, u" b");
}

TEST(vornaStringEdit, CaseChangesOnlyAsciiLetters) {
  // Narrow: 'é' as one Latin-1 byte and as two UTF-8 bytes; wide: é and Cyrillic capitals.
  const vornaString s = both("abc-\xE9-\xC3\xA9-XyZ", u"aB\u00e9\u0416z");
  // Bytes above 127 must pass through unchanged, because changing one byte of a UTF-8 pair would
  // damage the character. The dash after each \x escape also ends it: a hex digit placed there
  // would be read as part of the escape.
  const vornaString up = s.toUpper();
  EXPECT_EQ(up.narrow, "ABC-\xE9-\xC3\xA9-XYZ");
  EXPECT_EQ(up.wide, u"AB\u00e9\u0416Z");
  const vornaString low = s.toLower();
  EXPECT_EQ(low.narrow, "abc-\xE9-\xC3\xA9-xyz");
  EXPECT_EQ(low.wide, u"ab\u00e9\u0416z");
  EXPECT_EQ(s.narrow, "abc-\xE9-\xC3\xA9-XyZ");

  // The characters @ [ ` { are the direct neighbours of A, Z, a and z in ASCII, so a range check
  // that is off by one would alter them.
  EXPECT_EQ(vornaIo::vornaToUpper("Fp1-\xC4@[`{"), "FP1-\xC4@[`{");
  EXPECT_EQ(vornaIo::vornaToLower("Fp1-\xC4@[`{"), "fp1-\xC4@[`{");
}

// The file part is the return value and the directory goes out through the pointer, keeping its
// final separator. Without a separator the whole path is the file and the directory is empty.
TEST(vornaStringEdit, SepFilePathSplitsAtTheLastSeparator) {
  struct Case {
    vornaString path;
    vornaString file;
    vornaString directory;
  };
  // In "C:/dir\sub/f.txt" the later slash is ignored and the cut falls after the backslash. In
  // "/a/bc" the last slash is at 2, so three characters go to the directory in both halves: "/a/"
  // and "123".
  const Case cases[] = {
      {vornaString("C:\\data\\subj1.bdf"), vornaString("subj1.bdf"), vornaString("C:\\data\\")},
      {vornaString("/home/u/x.at"), vornaString("x.at"), vornaString("/home/u/")},
      {vornaString("x.at"), vornaString("x.at"), vornaString()},
      // A backslash anywhere makes it the only separator.
      {vornaString("C:/dir\\sub/f.txt"), vornaString("sub/f.txt"), vornaString("C:/dir\\")},
      {vornaString("/data/"), vornaString(), vornaString("/data/")},
      {wideOnly(u"x.at"), wideOnly(u"x.at"), vornaString()},
      {wideOnly(u"D:\\\u00e9t\u00e9\\f.vpd"), wideOnly(u"f.vpd"), wideOnly(u"D:\\\u00e9t\u00e9\\")},
      // The narrow half decides the position; the wide half is cut at the same place.
      {both("/a/bc", u"12345"), both("bc", u"45"), both("/a/", u"123")},
      {vornaString(), vornaString(), vornaString()},
  };
  for (const Case& c : cases) {
    // The old content shows that the output is overwritten even when the path has no directory.
    vornaString directory("stale");
    const vornaString file = vornaIo::SepFilePath(&directory, c.path);
    EXPECT_EQ(file.narrow, c.file.narrow) << c.path.toQString().toStdString();
    EXPECT_EQ(file.wide, c.file.wide) << c.path.toQString().toStdString();
    EXPECT_EQ(directory.narrow, c.directory.narrow) << c.path.toQString().toStdString();
    EXPECT_EQ(directory.wide, c.directory.wide) << c.path.toQString().toStdString();
  }

  // A wide half shorter than the narrow half's cut raises.
  vornaString directory;
  // The last slash of "/abc/d" is at 4, so the file part starts at 5, past the single wide unit.
  EXPECT_THROW(vornaIo::SepFilePath(&directory, both("/abc/d", u"x")), std::out_of_range);
}

// C text is added to the narrow half and the wide half is carried over, so "ab" and a wide "cd"
// end up side by side rather than as "abcd".
TEST(vornaStringEdit, ConcatenationWithCTextJoinsTheNarrowHalf) {
  const vornaString cd = both("", u"cd");
  const vornaString before = "ab" + cd;
  EXPECT_EQ(before.narrow, "ab");
  EXPECT_EQ(before.wide, u"cd");

  const vornaString after = vornaString("ab") + "cd";
  EXPECT_EQ(after.narrow, "abcd");
  EXPECT_TRUE(after.wide.empty());

  const vornaString mixed = both("x", u"w") + "y";
  EXPECT_EQ(mixed.narrow, "xy");
  EXPECT_EQ(mixed.wide, u"w");
  // Evaluated from the left, this uses both overloads: C text before a string, then C text after
  // the result.
  EXPECT_EQ(("<" + vornaString("p") + ">").narrow, "<p>");

  // The cast gives the null the type const char*, which selects the C text overload. The try block
  // is written out because the message is checked as well as the type.
  try {
    (void)(static_cast<const char*>(nullptr) + vornaString("a"));
    ADD_FAILURE() << "a null text was accepted";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "basic_string: construction from null is not valid");
  }
  EXPECT_THROW((void)(vornaString("a") + static_cast<const char*>(nullptr)), std::logic_error);
}
