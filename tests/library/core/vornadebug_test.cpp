// Debug stream: scalars, texts and vectors as pieces, elision, switched-off output.
#include "core/vornadebug.h"

#include "vornatest.h"

#include "system/debugoutput.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>

using vornaIo::vornaDebug;
using vornaIo::vornaString;

namespace {

// Text the debug stream wrote while `write` ran.
template <class F> std::string debugText(F write) {
  // Has to exist before `write` runs and be read before it goes out of scope.
  vornaSys::DebugCapture capture;
  write(vornaDebug());
  return capture.text();
}

// Text written to standard error while `write` ran.
template <class F> std::string stderrText(F write) {
  // Captures what the process sends to standard error. GoogleTest allows one such capture at a
  // time, so `write` must not start another.
  testing::internal::CaptureStderr();
  write(vornaDebug());
  return testing::internal::GetCapturedStderr();
}

// Taking the value by copy turns a string literal into a `const char*`, so the literal below tests
// pointer output, not an array.
template <class T> std::string piece(T value) {
  return debugText([&](const vornaDebug& d) { d << value; });
}

std::vector<int> iota(int n) {
  std::vector<int> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 0);
  return v;
}

} // namespace

TEST(vornaDebug, ScalarsBecomeOnePieceEach) {
  // double and float get a sign and four decimals in fixed notation, so 3.14159 rounds to +3.1416
  // and 1e20 is written out in full. long double gets six decimals and no plus sign.
  EXPECT_EQ(piece(3.14159), "+3.1416");
  EXPECT_EQ(piece(-0.5), "-0.5000");
  EXPECT_EQ(piece(0.0), "+0.0000");
  EXPECT_EQ(piece(-0.0), "-0.0000");
  EXPECT_EQ(piece(vornaTest::kInf), "+inf");
  EXPECT_EQ(piece(1e20), "+100000000000000000000.0000");
  EXPECT_EQ(piece(2.5f), "+2.5000");
  EXPECT_EQ(piece(1.5L), "1.500000");
  EXPECT_EQ(piece(-42), "-42");
  EXPECT_EQ(piece(18446744073709551615ULL), "18446744073709551615");
  EXPECT_EQ(piece(static_cast<short>(-3)), "-3");
  EXPECT_EQ(piece(static_cast<unsigned short>(65535)), "65535");
  EXPECT_EQ(piece(7L), "7");
  EXPECT_EQ(piece(4294967295u), "4294967295");
  EXPECT_EQ(piece(true), "true");
  EXPECT_EQ(piece(false), "false");
  EXPECT_EQ(piece('A'), "A");
  // An unsigned char counts as a character, not a number: 66 is B.
  EXPECT_EQ(piece(static_cast<unsigned char>(66)), "B");
  EXPECT_EQ(piece("text as is\n"), "text as is\n");
}

TEST(vornaDebug, PiecesChainWithoutSeparators) {
  // The one space comes from the `' '` piece and the plus sign from the double; nothing is added
  // between pieces.
  EXPECT_EQ(debugText([](const vornaDebug& d) {
              d.nospace() << "n=" << 3 << ' ' << 0.5 << vornaIo::vornaEndl;
            }),
            "n=3 +0.5000\n");
  EXPECT_EQ(debugText([](const vornaDebug& d) {
              d << vornaIo::vornaNoEndl << static_cast<vornaIo::vornaManipulator>(7);
            }),
            "");
}

TEST(vornaDebug, LibraryStringsPrintTheirNarrowForm) {
  EXPECT_EQ(piece(vornaString("narrow")), "narrow");
  EXPECT_EQ(piece(vornaString(u"wide")), "wide");
  vornaString both("x");
  // Once `wide` is set, it decides the printed text: yz, not the x the string was built from.
  both.wide = u"yz";
  EXPECT_EQ(piece(both), "yz");
}

TEST(vornaDebug, SwitchedOffOutputWritesNothingAndDefaultGoesToStderr) {
  vornaSys::setDebugSink(nullptr);
  EXPECT_EQ(stderrText([](const vornaDebug& d) { d << "hidden"; }), "");
  // The setting outlives a single stream object, so without this reset later tests in the same
  // process would start with output off.
  vornaSys::resetDebugSink();
  EXPECT_EQ(stderrText([](const vornaDebug& d) { d << "shown"; }), "shown");
}

TEST(vornaDebug, DoubleVectorsGoToStderrWithElision) {
  EXPECT_EQ(stderrText([](const vornaDebug& d) {
              d << std::vector<double>{1, 2.5};
            }),
            "std::vector<double> (1 , 2.5 )\n ");
  EXPECT_EQ(stderrText([](const vornaDebug& d) { d << std::vector<double>{}; }),
            "std::vector<double> ()");
  // For 0 to 30 the first six and the last six are kept, and dots replace the 19 between.
  std::vector<double> v31(31);
  std::iota(v31.begin(), v31.end(), 0.0);
  EXPECT_EQ(
      stderrText([&](const vornaDebug& d) { d << v31; }),
      "std::vector<double> (0 , 1 , 2 , 3 , 4 , 5 ,    ...   , 25 , 26 , 27 , 28 , 29 , 30 )\n ");
}

TEST(vornaDebug, IntVectorsGoToStderrWithCountAndElision) {
  EXPECT_EQ(stderrText([](const vornaDebug& d) {
              d << std::vector<int>{1, 2, 3};
            }),
            "std::vector<int>[ 3 ]= ( 1 , 2 , 3  ) \n");
  EXPECT_EQ(stderrText([](const vornaDebug& d) { d << std::vector<int>{}; }),
            "std::vector<int> (empty)   ");
  // One past the 50 that are written in full: 0 to 5 and 45 to 50 remain.
  EXPECT_EQ(stderrText([](const vornaDebug& d) { d << iota(51); }),
            "std::vector<int>[ 51 ]= ( 0 , 1 , 2 , 3 , 4 , 5    ...     , 45 , 46 , 47 , 48 , 49 , "
            "50  )\n");
  // Up to 50 elements are all written, with a line end after every 30 following the first.
  const std::string text = stderrText([](const vornaDebug& d) { d << iota(32); });
  // The first element is followed by 30 more, 1 to 30, then the line ends and 31 opens the next
  // one.
  EXPECT_NE(text.find(", 30 \n, 31 "), std::string::npos) << text;
  EXPECT_EQ(text.substr(text.size() - 4), " ) \n");
}

TEST(vornaDebug, OtherIntegerVectorsGoToStderrInFull) {
  EXPECT_EQ(stderrText([](const vornaDebug& d) {
              d << std::vector<long>{-1, 2};
            }),
            "std::vector<double> (-1 , 2 )\n ");
  // Vector elements of type char are written as numbers, unlike a single char: A gives 65. The -1
  // needs a platform where char is signed.
  EXPECT_EQ(stderrText([](const vornaDebug& d) {
              d << std::vector<char>{'A', static_cast<char>(-1)};
            }),
            "std::vector<char> ( 65 ,  -1 )\n ");
  EXPECT_EQ(stderrText([](const vornaDebug& d) {
              d << std::vector<short>{3, -4, 5};
            }),
            "std::vector<short> (  3  ,  -4 ,  5 )\n ");
  // An empty vector keeps its brackets here, where the int form writes (empty).
  EXPECT_EQ(stderrText([](const vornaDebug& d) { d << std::vector<short>{}; }),
            "std::vector<short> (  )\n ");
}
