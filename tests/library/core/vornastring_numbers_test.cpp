// Numbers to text and back: formats, precisions, special values, failed parses.
#include "core/vornastring.h"

#include "vornatest.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <thread>

using vornaIo::vornaString;

namespace {

// Sets fpPrec for one test and puts it back.
class PrecisionGuard {
public:
  // The old value is saved in the initialiser list, before the body overwrites it. Since fpPrec is
  // separate for each thread, a guard has to be destroyed on the thread that created it.
  explicit PrecisionGuard(int prec) : saved_(vornaString::fpPrec) { vornaString::fpPrec = prec; }
  ~PrecisionGuard() { vornaString::fpPrec = saved_; }

private:
  int saved_;
};

vornaString wideOnly(const char16_t* text) { return vornaString(std::u16string(text)); }

using vornaTest::kInf;
using vornaTest::kNaN;

} // namespace

// The number gives significant digits, not decimals, and trailing zeros are dropped. Exponent form
// starts when the exponent is below -4 or reaches the precision: at 6 digits 100000 has exponent 5
// and stays plain, while 1234567 has exponent 6 and becomes 1.23457e+06. Precision 0 acts as 1,
// and NaN loses its sign while negative zero keeps it.
TEST(vornaStringNumbers, DoublesUseGeneralNotationWithFpPrecDigits) {
  struct Case {
    double value;
    int prec;
    const char* text;
  };
  const Case cases[] = {
      {3.14159265, 6, "3.14159"},
      {2.5, 6, "2.5"},
      {100000.0, 6, "100000"},
      {1234567.0, 6, "1.23457e+06"},
      {0.0001, 6, "0.0001"},
      {0.00001, 6, "1e-05"},
      {-0.0, 6, "-0"},
      {3.14159265358979, 10, "3.141592654"},
      {1e300, 6, "1e+300"},
      {kNaN, 6, "nan"},
      {-kNaN, 6, "nan"},
      {kInf, 6, "inf"},
      {-kInf, 6, "-inf"},
      {0.5, 0, "0.5"},
      {123.456, 17, "123.456"},
      {0.1, 17, "0.10000000000000001"},
  };
  for (const Case& c : cases) {
    // Created inside the loop so that the previous precision is back before the next case and
    // before the float checks below.
    PrecisionGuard guard(c.prec);
    EXPECT_EQ(vornaString::fromNum(c.value).narrow, c.text) << c.value << " at " << c.prec;
    EXPECT_TRUE(vornaString::fromNum(c.value).wide.empty());
    EXPECT_EQ(vornaString::fromNumW(c.value).wide, std::u16string(c.text, c.text + strlen(c.text)));
    EXPECT_TRUE(vornaString::fromNumW(c.value).narrow.empty());
  }
  // At 6 digits the rounding error of the float stays hidden; a higher precision would show it, as
  // 0.1f is not exactly 0.1.
  EXPECT_EQ(vornaString::fromNum(0.1f).narrow, "0.1");
  EXPECT_EQ(vornaString::fromNumW(0.1f).wide, u"0.1");
}

TEST(vornaStringNumbers, IntegersAndHexadecimal) {
  EXPECT_EQ(vornaString::fromNum(-42).narrow, "-42");
  EXPECT_EQ(vornaString::fromNum(4294967295u).narrow, "4294967295");
  EXPECT_EQ(vornaString::fromNum(static_cast<short>(-32768)).narrow, "-32768");
  EXPECT_EQ(vornaString::fromNum(static_cast<unsigned short>(65535)).narrow, "65535");
  EXPECT_EQ(vornaString::fromNum(-7L).narrow, "-7");
  EXPECT_EQ(vornaString::fromNum(7UL).narrow, "7");
  EXPECT_EQ(vornaString::fromNumW(-42).wide, u"-42");
  // Hexadecimal text is lower case, without a prefix or leading zeros.
  EXPECT_EQ(vornaString::getHex(255u).narrow, "ff");
  EXPECT_EQ(vornaString::getHex(0u).narrow, "0");
  EXPECT_EQ(vornaString::getHex(static_cast<unsigned short>(0xBEEF)).narrow, "beef");
  EXPECT_EQ(vornaString::getHexW(0xABCDu).wide, u"abcd");
  EXPECT_EQ(vornaString::fromNum(255).narrow, "255"); // base is decimal again
}

// Text that is not a number gives 0, but an empty or blank one gives NaN, so callers can tell
// missing from unreadable. Leading blanks are skipped and reading stops at the first character
// that does not fit.
TEST(vornaStringNumbers, ToDoubleReadsNarrowHalfElseWideHalf) {
  struct Case {
    vornaString text;
    double expected;
  };
  vornaString both("1");
  both.wide = u"2";
  // The halves go through readers with different overflow rules: narrow "1e999" becomes infinity,
  // wide "1e999" the largest double.
  const Case cases[] = {
      {vornaString("  1.5e3xyz"), 1500.0},
      {vornaString("abc"), 0.0},
      {vornaString("0x10"), 16.0},
      {vornaString("-inf"), -kInf},
      {vornaString("1e999"), kInf},
      {wideOnly(u"2.25"), 2.25},
      {wideOnly(u"abc"), 0.0},
      {wideOnly(u"1e999"), std::numeric_limits<double>::max()},
      {both, 1.0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.text.toDouble(), c.expected) << c.text.toQString().toStdString();
  // NaN is unequal to itself, so these cases cannot go through the EXPECT_EQ table.
  EXPECT_TRUE(std::isnan(vornaString().toDouble()));
  EXPECT_TRUE(std::isnan(wideOnly(u"   ").toDouble()));
  EXPECT_TRUE(std::isnan(vornaString("nan").toDouble()));
}

TEST(vornaStringNumbers, IntegerAndFloatParsersKeepTheWideResult) {
  EXPECT_EQ(vornaString("12abc").toInt(), 12);
  EXPECT_EQ(vornaString("0x1F").toInt(), 0);
  EXPECT_EQ(vornaString(" -7").toInt(), -7);
  EXPECT_EQ(vornaString("99999999999").toInt(), std::numeric_limits<int>::max());
  // A narrow value too big for short wraps, 70000 - 65536 = 4464, while the same wide text is
  // clamped to 32767.
  EXPECT_EQ(vornaString("70000").toShort(), static_cast<short>(70000 & 0xFFFF));
  EXPECT_EQ(wideOnly(u"-12").toShort(), -12);
  EXPECT_EQ(wideOnly(u"70000").toShort(), std::numeric_limits<short>::max());
  EXPECT_EQ(vornaString("123").toLong(), 123);
  // The limit is that of 32 bits even where long is wider.
  EXPECT_EQ(vornaString("5000000000").toLong(), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(vornaString("-5000000000").toLong(), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(vornaString().toInt(), 0);
  EXPECT_EQ(vornaString().toLong(), 0);
  EXPECT_EQ(vornaString("   ").toLong(), 0);

  vornaString both("1");
  both.wide = u"2";
  EXPECT_EQ(both.toFloat(), 2.0f);
  EXPECT_EQ(both.toInt(), 2);
  EXPECT_EQ(both.toLong(), 2);
  EXPECT_EQ(both.toShort(), 2);
  EXPECT_EQ(vornaString("2.5").toFloat(), 2.5f);
  EXPECT_TRUE(std::isnan(vornaString().toFloat()));
  EXPECT_TRUE(std::isnan(vornaString("  ").toFloat()));
  EXPECT_EQ(vornaString("1e60").toFloat(), std::numeric_limits<float>::max());
}

// A stream that is reused keeps its fail and end-of-file bits until they are cleared. The good
// text is read twice because reaching its end can set a bit too.
TEST(vornaStringNumbers, AFailedParseDoesNotLeakIntoTheNext) {
  const vornaString bad("abc");
  const vornaString good("1.5");
  EXPECT_EQ(bad.toFloat(), 0.0f);
  EXPECT_EQ(good.toFloat(), 1.5f);
  EXPECT_EQ(good.toFloat(), 1.5f);
  EXPECT_EQ(wideOnly(u"zz").toInt(), 0);
  EXPECT_EQ(wideOnly(u"33").toInt(), 33);
  EXPECT_EQ(vornaString("12").toLong(), 12);
  EXPECT_EQ(vornaString("12").toLong(), 12);
}

TEST(vornaStringNumbers, ToBoolLooksForWordsThenANonZeroNumber) {
  struct Case {
    const char* text;
    bool expected;
  };
  // "true" and "TRUE" match anywhere in the text, so "untrue" counts. "True" matches neither
  // spelling and reads as the number 0. Narrow "nan" is true because NaN is not equal to 0.
  const Case cases[] = {
      {"true", true},   {"TRUE", true},  {"untrue", true}, {"true, false", true}, {"false", false},
      {"FALSE", false}, {"True", false}, {"1", true},      {"-2", true},          {"0.5", true},
      {"0", false},     {"yes", false},  {"no", false},    {"nan", true},         {"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vornaString(c.text).toBool(), c.expected) << "narrow '" << c.text << "'";
    const std::string s(c.text);
    EXPECT_EQ(vornaString(std::u16string(s.begin(), s.end())).toBool(),
              c.expected && s != "nan") // the wide reader takes 'nan' as no number
        << "wide '" << c.text << "'";
  }
}

// Out-of-range values stop at the nearest limit instead of wrapping: -1 gives 0 and 70000 gives
// 65535. toULong stops at 2^32 - 1 whatever the width of unsigned long.
TEST(vornaStringNumbers, UnsignedParsersClampToTheirRange) {
  EXPECT_EQ(vornaString("42").toUInt(), 42u);
  EXPECT_EQ(vornaString("-1").toUInt(), 0u);
  EXPECT_EQ(vornaString("70000").toUShort(), 65535);
  EXPECT_EQ(vornaString("99999999999").toULong(), 4294967295UL);
  EXPECT_EQ(wideOnly(u"17").toUInt(), 17u);
}

TEST(vornaStringNumbers, ConversionsIgnoreTheProcessLocale) {
  // Copied into a string because a later setlocale call may overwrite the text behind the returned
  // pointer.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  // A failed setlocale changes nothing, so skipping here needs no restore.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  EXPECT_EQ(vornaString::fromNum(2.5).narrow, "2.5");
  EXPECT_EQ(vornaString("2.5").toDouble(), 2.5);
  EXPECT_EQ(vornaString("2.5").toFloat(), 2.5f);
  // The locale belongs to the whole process, so later tests would inherit it. The EXPECT checks
  // above do not return on failure, so this line is still reached.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(vornaStringNumbers, ThreadsConvertAtTheSameTimeWithoutMixingTexts) {
  constexpr int kThreads = 4;
  constexpr int kRounds = 20000;
  // Each thread writes only its own element, so no lock is needed.
  std::vector<int> failures(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop changes it while the threads run; failures is shared by
    // reference and outlives them because of the joins.
    threads.emplace_back([t, &failures] {
      vornaString::fpPrec = 15 + t; // each thread its own precision, enough to round-trip
      for (int i = 0; i < kRounds; ++i) {
        // The fraction .25 is exact in binary and the largest value, 22999.25, also fits a float
        // exactly, so the comparisons below can demand equality.
        const double v = t * 1000.0 + i + 0.25;
        const vornaString text = vornaString::fromNum(v);
        const vornaString wtext = vornaString::fromNumW(v);
        if (vornaString::fromNum(i * (t + 1)).narrow != std::to_string(i * (t + 1)))
          ++failures[t];
        if (text.toDouble() != v || wtext.toDouble() != v ||
            text.toFloat() != static_cast<float>(v))
          ++failures[t];
        if (vornaString(std::to_string(i + t)).toLong() != i + t)
          ++failures[t];
        // Reading stops at the decimal point, which matches the cast's truncation for these
        // non-negative values.
        if (wtext.toInt() != static_cast<int>(v))
          ++failures[t];
      }
    });
  }
  // The counters may be read only after all threads have finished.
  for (std::thread& th : threads)
    th.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(failures[t], 0) << "thread " << t;
  EXPECT_EQ(vornaString::fpPrec, 6); // the main thread's setting is its own
}
