// The two-halved text type: constructors, narrow/wide conversions, Qt and concatenation.
#include "core/vornastring.h"

#include <gtest/gtest.h>

#include <stdexcept>

using vornaIo::vornaString;

namespace {

// Taking unsigned char lets tests write bytes above 0x7F as plain hex; in a braced list of signed
// char, 0xE9 would be a narrowing error.
std::string bytes(std::initializer_list<unsigned char> b) {
  return std::string(b.begin(), b.end());
}

} // namespace

TEST(vornaString, EachConstructorFillsOneHalf) {
  const vornaString empty;
  EXPECT_TRUE(empty.narrow.empty());
  EXPECT_TRUE(empty.wide.empty());

  const vornaString n("abc");
  EXPECT_EQ(n.narrow, "abc");
  EXPECT_TRUE(n.wide.empty());

  const vornaString w(L"abc");
  EXPECT_TRUE(w.narrow.empty());
  EXPECT_EQ(w.wide, u"abc");

  // A QString lands in the narrow half as UTF-8, here five bytes for three characters, whereas the
  // u"" literal below fills the wide half.
  const vornaString q(QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
  EXPECT_EQ(q.narrow, "\xC3\xA9t\xC3\xA9");
  EXPECT_TRUE(q.wide.empty());

  const vornaString u(u"xy");
  EXPECT_EQ(u.wide, u"xy");
  EXPECT_TRUE(u.narrow.empty());
}

TEST(vornaString, ByteConstructorsKeepEmbeddedNuls) {
  const char raw[] = {'a', '\0', 'b'};
  EXPECT_EQ(vornaString(raw, 3).narrow, std::string(raw, 3));
  // The cast selects the pointer-only constructor, which stops at the first NUL and gives "a"; the
  // overloads with a length or a vector keep every byte.
  EXPECT_EQ(vornaString(static_cast<const char*>(raw)).narrow, "a");
  EXPECT_EQ(vornaString(std::vector<unsigned char>{1, 0, 2, 0, 3}).narrow.size(), 5u);
  EXPECT_EQ(vornaString::fromAscii(raw, 3).narrow, std::string(raw, 3));
  const wchar_t wraw[] = {L'a', L'\0', L'b'};
  EXPECT_EQ(vornaString::fromAscii(wraw, 3).wide, std::u16string(u"a\0b", 3));
}

TEST(vornaString, WideTextAboveBmpBecomesSurrogatePair) {
  // 0x1F600 - 0x10000 = 0xF600; its upper ten bits 0x3D give 0xD83D and its lower ten bits 0x200
  // give 0xDE00. The cast holds the value only where wchar_t has 32 bits.
  const vornaString s(std::wstring{L'a', static_cast<wchar_t>(0x1F600)});
  EXPECT_EQ(s.wide, (std::u16string{u'a', 0xD83D, 0xDE00}));
  EXPECT_EQ(s.toQString(), QString::fromUtf8("a\xF0\x9F\x98\x80"));
}

TEST(vornaString, NullAndNegativeInputsRaise) {
  EXPECT_THROW(vornaString(static_cast<const char*>(nullptr)), std::logic_error);
  EXPECT_THROW(vornaString(static_cast<const wchar_t*>(nullptr)), std::logic_error);
  // A null pointer is refused as soon as the length is not zero; with length 0 it gives an empty
  // text, as checked further down.
  EXPECT_THROW(vornaString(nullptr, 2), std::logic_error);
  EXPECT_THROW(vornaString::fromAscii(static_cast<const char*>(nullptr), 1), std::logic_error);
  EXPECT_THROW(vornaString::fromAscii(static_cast<const wchar_t*>(nullptr), 1), std::logic_error);
  // std::length_error derives from std::logic_error, so naming the derived type is the stricter
  // check.
  EXPECT_THROW(vornaString("ab", -1), std::length_error);
  EXPECT_TRUE(vornaString(nullptr, 0).narrow.empty());
  EXPECT_TRUE(vornaString::fromAscii(static_cast<const char*>(nullptr), 0).narrow.empty());
  // The first check of this test already demands the throw; this block adds the exact message.
  try {
    vornaString s(static_cast<const char*>(nullptr));
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "basic_string: construction from null is not valid");
  }
}

TEST(vornaString, C2wWidensSignedBytesAndW2cKeepsLowByte) {
  EXPECT_EQ(vornaString("Ab").c2w().wide, (std::u16string{0x0041, 0x0062}));
  EXPECT_EQ(vornaString("Ab").c2w().narrow, "Ab");

  // c2w() rebuilds the wide half from the narrow one even when that is empty, so the text "xyz" is
  // lost.
  vornaString wideOnly(u"xyz");
  const vornaString cleared = wideOnly.c2w();
  EXPECT_TRUE(cleared.narrow.empty());
  EXPECT_TRUE(cleared.wide.empty());

  // As a signed char 0xE9 is -23, and sign extension to 16 bits gives 0xFFE9, not the character
  // U+00E9. The low byte is unchanged, so w2c() restores the input.
  const vornaString e9 = vornaString(bytes({0xE9})).c2w();
  ASSERT_EQ(e9.wide.size(), 1u);
  EXPECT_EQ(e9.wide[0], 0xFFE9);
  EXPECT_EQ(vornaString(e9.wide).w2c().narrow, bytes({0xE9}));

  // Only the low byte of 0x20AC survives, so w2c() loses text outside one byte.
  EXPECT_EQ(vornaString(u"\u20AC").w2c().narrow, bytes({0xAC}));
}

TEST(vornaString, W2cLeavesNarrowOnlyValuesAndRebuildsOtherwise) {
  const vornaString narrowOnly("abc");
  EXPECT_EQ(narrowOnly.w2c().narrow, "abc");
  EXPECT_TRUE(narrowOnly.w2c().wide.empty());

  // Once there is wide text, w2c() replaces the narrow half instead of appending to it: "x" gives
  // way to "yz".
  vornaString both("x");
  both.wide = u"yz";
  const vornaString r = both.w2c();
  EXPECT_EQ(r.narrow, "yz");
  EXPECT_EQ(r.wide, u"yz");
}

TEST(vornaString, ToQStringPrefersWideHalfAndDecodesNarrowAsUtf8) {
  vornaString both("x");
  both.wide = u"yz";
  EXPECT_EQ(both.toQString(), QStringLiteral("yz"));
  EXPECT_EQ(vornaString(bytes({0xC3, 0xA9})).toQString(), QString(QChar(0x00E9)));
  // 0xFF cannot occur in UTF-8, so the byte is read as Latin-1.
  EXPECT_EQ(vornaString(bytes({0xFF})).toQString(), QString(QChar(0x00FF)));

  for (const QString& q : {QString(), QStringLiteral("plain"),
                           QString::fromUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80")})
    EXPECT_EQ(vornaString(q).toQString(), q);
}

// Header texts keep the bytes their file holds: Latin-1 ones show as their characters, never as
// replacement characters; a text that is valid UTF-8 (as some writers put it) shows as UTF-8.
TEST(vornaString, ToQStringReadsBytesThatAreNoUtf8AsLatin1) {
  // In the cut sequence, E2 82 lacks its third byte, so each byte becomes a character of its own:
  // x, U+00E2, U+0082.
  const struct {
    const char* name;
    std::vector<unsigned char> bytes;
    QString shown;
  } cases[] = {
      {"micro sign", {0xB5, 'V'}, QString::fromUtf8("\u00B5V")},
      {"umlauts", {'F', 'p', 0xE4, ' ', 0xF6, 0xFC}, QString::fromUtf8("Fp\u00E4 \u00F6\u00FC")},
      {"degree and a label after it",
       {'T', 0xB0, 'C', '-', 'c', 'h'},
       QString::fromUtf8("T\u00B0C-ch")},
      {"a lead byte without its follower", {'a', 0xC3, 'b'}, QString::fromUtf8("a\u00C3b")},
      {"cut UTF-8", {'x', 0xE2, 0x82}, QString::fromUtf8("x\u00E2\u0082")},
      {"UTF-8 micro sign", {0xC2, 0xB5, 'V'}, QString::fromUtf8("\u00B5V")},
      {"UTF-8 umlaut", {'F', 'p', 0xC3, 0xA4}, QString::fromUtf8("Fp\u00E4")},
      {"ASCII", {'C', 'z'}, QStringLiteral("Cz")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vornaString(c.bytes).toQString(), c.shown);
  }
}

TEST(vornaString, ConcatenationJoinsEachHalfSeparately) {
  const vornaString joined = vornaString("a") + vornaString(L"b");
  EXPECT_EQ(joined.narrow, "a");
  EXPECT_EQ(joined.wide, u"b");
  // The narrow "a" is still stored but no longer shown, because toQString() reads the narrow half
  // only when the wide one is empty.
  EXPECT_EQ(joined.toQString(), QStringLiteral("b"));

  vornaString s("ab");
  s.wide = u"cd";
  // The argument is the target itself, so each half must be doubled exactly once although it
  // changes while being read.
  s.append(s);
  EXPECT_EQ(s.narrow, "abab");
  EXPECT_EQ(s.wide, u"cdcd");
}
