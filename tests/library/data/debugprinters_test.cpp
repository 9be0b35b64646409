// Debug printers of the data records: the exact text each one writes.
#include "data/debugprinters.h"

#include "namedintervals.h"

#include "core/vornadatetime.h"
#include "data/sensorconfig.h"
#include "formats/timingset.h"
#include "stats/polynomials/piecewisepolynomial.h"
#include "system/debugoutput.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <string>
#include <vector>

using vornaIo::vornaDebug;
using vornaIo::vornaString;

namespace {

// The capture must exist before the value is written and still be alive when its text is read. The
// temporary vornaDebug ends with its own statement, so anything it does on destruction has
// happened before text() is called.
template <class T> std::string printed(const T& value) {
  vornaSys::DebugCapture capture;
  vornaDebug() << value;
  return capture.text();
}

// What armadillo's own stream insertion gives for m.
template <class M> std::string armaText(const M& m) {
  // Uses a fresh stream with default settings, so the expected texts follow armadillo's own layout
  // of a matrix instead of spelling out its padding.
  std::ostringstream s;
  s << m;
  return s.str();
}

} // namespace

// The record holds two corners, but the printer writes the first corner and then the differences:
// {10, 20, 110, 70} gives 110 - 10 = 100 and 70 - 20 = 50. A second corner before the first gives
// negative extents, which are not cut to zero.
TEST(DebugPrinters, RectanglePrintsCornerAndSignedExtents) {
  const struct {
    // In the last case the width is 2147483647 + 2147483648 = 4294967295, which does not fit in 32
    // signed bits, so the printer has to subtract in a wider type.
    vornaData::vornaRect rect;
    const char* text;
  } cases[] = {
      {{10, 20, 110, 70}, "vornaRect( 10,20,100,50)"},
      {{5, 6, 0, 0}, "vornaRect( 5,6,-5,-6)"},
      {{INT_MIN, 0, INT_MAX, 0}, "vornaRect( -2147483648,0,4294967295,0)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(printed(c.rect), c.text);
}

TEST(DebugPrinters, StringVectorJoinsTheTextsPreferringWideHalves) {
  vornaString both("narrow");
  both.wide = u"w\u00DCide"; // the wide half wins; its units are cut to their low byte
  const struct {
    // An empty string still takes its place in the list, which is why the last text ends in ", )".
    // In the expected literal, \xDC ends at the letter i; a hex digit after it would be read as
    // part of the escape.
    std::vector<vornaString> list;
    std::string text;
  } cases[] = {
      {{}, "()"},
      {{vornaString("Fz")}, "(Fz)"},
      {{vornaString("Fz"), both, vornaString(u"Cz"), vornaString()}, "(Fz, w\xDCide, Cz, )"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(printed(c.list), c.text);
}

// The printer writes hour, minute and second without leading zeros, then three spaces, then day,
// month and year. The 345 milliseconds do not appear, and setDate takes year, month, day, the
// reverse of the printed order.
TEST(DebugPrinters, DateTimePrintsUnpaddedTimeThenDate) {
  vornaData::vornaDateTime t;
  t.setDate(2024, 3, 5);
  t.setTime(9, 7, 2, 345);
  EXPECT_EQ(printed(t), "9:7:2   5.3.2024");
  vornaData::vornaDateTime late;
  late.setDate(1999, 12, 31);
  late.setTime(23, 59, 58, 0);
  EXPECT_EQ(printed(late), "23:59:58   31.12.1999");
}

TEST(DebugPrinters, PiecewisePolynomialGoesToStandardError) {
  vornaData::vornaPiecewisePolynomial pp;
  pp.form = "pp";
  // Two pieces have three breaks, and the coefficients have one row per piece and one column per
  // order. Pieces, order and dim are set by hand below to agree with these sizes.
  pp.breaks = {0.0, 1.0, 2.5};
  pp.coefs = {{1.0, -2.0}, {0.5, 3.0}};
  pp.pieces = 2;
  pp.order = 2;
  pp.dim = 1;
  // Two sinks are watched at once: the debug capture has to stay empty while the whole text
  // arrives on standard error.
  vornaSys::DebugCapture capture;
  testing::internal::CaptureStderr();
  vornaDebug() << pp;
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(capture.text(), "");
  EXPECT_EQ(err, "Piecewise polynomial:  \nform: pp\ncoefs: " + armaText(pp.coefs) +
                     "\nbreaks: " + armaText(pp.breaks) + "\ndim: 1\norder: 2\npieces: 2\n");
}

TEST(DebugPrinters, TimingSetGoesToStandardErrorInConditionOrder) {
  using vornaTest::segment;
  vornaFileTypes::vornaTimingSet one;
  one.conditions["A"] = {segment(1, 0.5, 1.5)};
  vornaFileTypes::vornaTimingSet several;
  // Upper-case letters sort before lower-case ones by byte, so B and None are printed ahead of b,
  // whatever order they are added in.
  several.conditions["b"] = {segment(-3, 1.0 / 3, 2e7)};
  several.conditions["B"] = {segment(2, 0, 1), segment(2, 4, 3)};
  // A condition without segments still prints its name, followed by an empty body.
  several.conditions["None"] = {};
  const struct {
    vornaFileTypes::vornaTimingSet set;
    std::string text;
  } cases[] = {
      {{}, "timingset = \n"},
      {one, "timingset = \n\nA:\n\n[ 1 : 0.5 1.5   ]\n\n"},
      // Byte-wise name order; numbers as the library's number texts (six digits by default).
      {several, "timingset = \n\nB:\n\n[ 2 : 0 1   ]\n[ 2 : 4 3   ]\n\n\nNone:\n\n\n\n"
                "b:\n\n[ -3 : 0.333333 2e+07   ]\n\n"},
  };
  for (const auto& c : cases) {
    vornaSys::DebugCapture capture;
    testing::internal::CaptureStderr();
    vornaDebug() << c.set;
    // Reading the text also ends the capture. GoogleTest allows one standard error capture at a
    // time, so each round must end its own before the next begins.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
    EXPECT_EQ(capture.text(), "");
  }
}

// The output is split: labels, lists, matrices and indices go to the debug output, but the two
// weight vectors go to standard error. That is why both SensorRefWeight labels are followed by
// nothing in the expected text, and why err holds two empty vectors.
TEST(DebugPrinters, EmptySensorConfigurationStillPrintsEveryLabel) {
  vornaData::vornaSensorConfig c;
  vornaSys::DebugCapture capture;
  testing::internal::CaptureStderr();
  vornaDebug() << c;
  const std::string err = testing::internal::GetCapturedStderr();
  // The texts an empty string list and an empty matrix print, including their trailing blank line;
  // they recur for each such member.
  const std::string list = "vornaStringList[0] = ()\n\n";
  const std::string matrix = "Matrix_d (empty) \n\n";
  const std::string expected =
      "Sensor configuration ():  \nSourceFileFormat = 1\nSensorNames = " + list +
      "SensorTypes = " + list + "SensorOccular = " + list + "SensorRefWeight = \n" +
      "SensorPosSpher = " + matrix + "SensorPosCart = " + matrix +
      "SensorTypesNotInRawFile = " + list + "SensorNamesNotInRawFile = " + list +
      "SensorRefWeightNotInRawFile = \n" + "SensorOccularNotInRawFile = " + list +
      "SensorPosSpherNotInRawFile = " + matrix + "SensorPosCartNotInRawFile = " + matrix +
      "LVEOG_B_Index = -1\nLVEOG_T_Index = -1\nRVEOG_B_Index = -1\nRVEOG_T_Index = -1\n"
      "HEOG_R_Index = -1\nHEOG_L_Index = -1\nREOG_RT_Index = -1\nREOG_RB_Index = -1\n"
      "REOG_LT_Index = -1\nREOG_LB_Index = -1\nREOG_Ref_Index = -1\n";
  EXPECT_EQ(capture.text(), expected);
  EXPECT_EQ(err, "std::vector<double> ()std::vector<double> ()");
}

TEST(DebugPrinters, SensorConfigurationPrintsItsValues) {
  vornaData::vornaSensorConfig c;
  c.SourceFilePath = vornaString("/caps/m.qvcfg");
  c.SensorNames = {vornaString("Fz"), vornaString("HEOGL")};
  c.SensorRefWeight = {1.0, 0.5};
  c.HEOG_L_Index = 1;
  // This format prints as 0, whereas the default record above prints 1, so the number shows that
  // the field is read and not fixed.
  c.SourceFileFormat = vornaFileTypes::vornaSensorConfigDrims;
  vornaSys::DebugCapture capture;
  testing::internal::CaptureStderr();
  vornaDebug() << c;
  const std::string err = testing::internal::GetCapturedStderr();
  const std::string text = capture.text();
  // rfind with position 0 can match only at the start, so this is a prefix test; the full layout
  // is covered by the empty configuration.
  EXPECT_EQ(text.rfind("Sensor configuration (/caps/m.qvcfg):  \nSourceFileFormat = 0\n"
                       "SensorNames = vornaStringList[2] = (Fz, HEOGL)\n\n",
                       0),
            0u)
      << text;
  // The line breaks on both sides make this match a whole line, so a value such as 10 would not
  // pass.
  EXPECT_NE(text.find("\nHEOG_L_Index = 1\n"), std::string::npos) << text;
  EXPECT_NE(err.find("std::vector<double> ("), std::string::npos) << err;
  EXPECT_NE(err.find("0.5"), std::string::npos) << err;
}
