// The MEG geometry file parsers, the axis rotations and the alignment into the head frame, on
// texts and matrices; the readers around them are tested in megimport_test.cpp.
#include "views/megsensorgeometry.h"

#include "vornatest.h"

#include <cmath>

namespace {

using namespace QVornaMainWindow;

// Declared ahead of the include below because kSfpReference is walked as this type; x, y and z are
// compared with the parser's raw values, not with the metre values in the other matrices.
struct SfpReferencePoint {
  const char* name;
  double x, y, z;
};
// One turn about one axis: (x, y, z) is the point before it and (rx, ry, rz) after it. An axis
// other than 'x' or 'y' is taken as z by the test that reads the table.
struct RotationReference {
  char axis;
  double degrees;
  double x, y, z, rx, ry, rz;
};
#include "meg_geometry_reference.inc"

// The parser hands back sensor names filled with spaces to six characters, so an expected "17" has
// to become "17" plus four spaces before it can compare equal. Longer names are not cut here.
QString pad(const char* name) { return QString::fromUtf8(name).leftJustified(6, QLatin1Char(' ')); }

TEST(MegPmgParser, NamesFollowTheFirstTokens) {
  struct Case {
    const char* text;
    int line; // the line whose name is checked (1-based)
    const char* name;
  };
  // A line that yields no usable name is named by its 1-based number in the text: the fifth line
  // below holds six bare numbers and becomes "5". In the last case 0113 parses as a number, so the
  // line has no name of its own and becomes "1".
  const Case cases[] = {
      {"\"A1:x\" 1 2 3 4 5 6\n", 1, "A1"}, // quotes first, then the colon
      {"A17 1 2 3 4 5 6\n", 1, "17"},      // a leading A is dropped
      {"A1 1 2 3 4 5 6\nA2 1 2 3 4 5 6\nA3 1 2 3 4 5 6\nA4 1 2 3 4 5 6\n1 2 3 4 5 6\n", 5, "5"},
      {"MEG A0113 1 2 3 4 5 6\n", 1, "0113"}, // two words: the second names it
      {"\"A1 1 2 3 4 5 6\n", 1, "1"},         // one quote: the line number
      {"\"A\"1\" 1 2 3 4 5 6\n", 1, "1"},     // three quotes: the line number
      {"MEG 0113 1 2 3 4 5 6\n", 1, "1"},     // 0113 is a number: form B
  };
  for (const Case& c : cases) {
    const PmgContent pmg = parsePmgText(QString::fromUtf8(c.text));
    // Has to stop the test, because at() below must not be asked for an index past the end of the
    // list.
    ASSERT_GE(pmg.names.size(), c.line) << c.text;
    EXPECT_EQ(pmg.names.at(c.line - 1), pad(c.name)) << c.text;
  }
}

TEST(MegPmgParser, RowsAndSystemType) {
  // Mixes a CRLF and an LF ending, a negative fraction and an explicit plus sign, all of which
  // have to read as plain numbers.
  const PmgContent magnetometer =
      parsePmgText(QStringLiteral("A1 1 2 3 4 5 6\r\nA2 8 -1.5 9 10 11 +12\n"));
  EXPECT_FALSE(magnetometer.badSize);
  EXPECT_TRUE(magnetometer.error.isEmpty());
  EXPECT_EQ(magnetometer.numbersPerRow, 6);
  EXPECT_EQ(magnetometer.count, 2);
  ASSERT_EQ(magnetometer.sensors.n_rows, 2u);
  EXPECT_EQ(magnetometer.sensors(0, 5), 6.0);
  EXPECT_EQ(magnetometer.sensors(1, 0), 8.0);
  EXPECT_EQ(magnetometer.sensors(1, 1), -1.5);
  EXPECT_EQ(magnetometer.sensors(1, 5), 12.0);

  // Twelve numbers make a two-coil row: position and orientation of the first coil, then the same
  // for the second. The last line has no newline and must still count as a row.
  const PmgContent gradiometer = parsePmgText(
      QStringLiteral("A1 1 2 3 4 5 6 7 8 9 10 11 0.5\nA2 1 2 3 4 5 6 7 8 9 10 11 12e-1"));
  EXPECT_FALSE(gradiometer.badSize);
  ASSERT_EQ(gradiometer.sensors.n_cols, 12u);
  // The text passes through float before it is stored as double, so 12e-1 arrives as the float
  // nearest to 1.2. An exact comparison with the double 1.2 would fail.
  EXPECT_EQ(gradiometer.sensors(1, 11), double(1.2F));

  // Seven numbers (form B), an empty file: bad size and no rows.
  for (const char* text : {"MEG 0113 1 2 3 4 5 6\n", ""}) {
    // In the first text 0113 counts along with 1 to 6, which makes seven numbers, neither six nor
    // twelve. The refused result still has six columns, so code that reads only the width meets a
    // valid shape.
    const PmgContent bad = parsePmgText(QString::fromUtf8(text));
    EXPECT_TRUE(bad.badSize) << text;
    EXPECT_EQ(bad.sensors.n_rows, 0u) << text;
    EXPECT_EQ(bad.sensors.n_cols, 6u) << text;
  }
}

TEST(MegPmgParser, BlankLinesAreNoSensorsAndShortLinesSpoilNoRows) {
  const PmgContent blank =
      parsePmgText(QStringLiteral("A1 1 2 3 4 5 6\n\n   \nA4 7 8 9 10 11 12\n"));
  EXPECT_EQ(blank.count, 2);
  // Names and rows are paired by index. If the empty line or the line of spaces gave a name, "4"
  // would no longer stand beside the row that starts with 7.
  EXPECT_EQ(blank.names, (QStringList{pad("1"), pad("4")}));
  ASSERT_EQ(blank.sensors.n_rows, 2u);
  EXPECT_EQ(blank.sensors(1, 0), 7.0) << "the second row belongs to the second name";

  // A short line would move every later row against its name: nothing is kept.
  const PmgContent shortLine =
      parsePmgText(QStringLiteral("A1 1 2 3 4 5 6\nA2 1 2 3 4 5\nA3 1 2 3 4 5 6\n"));
  EXPECT_TRUE(shortLine.badSize);
  EXPECT_EQ(shortLine.sensors.n_rows, 0u);
  // The count still covers the three named lines, including the short one, although no row was
  // kept. After a bad size it must not be used as the number of rows.
  EXPECT_EQ(shortLine.count, 3);
}

// Found by fuzzing (tests/fuzz/corpus/meggeometry, first byte the harness's kind): a first line
// of a name alone counted -1 numbers, which passed for "no line yet", so the next line's six
// set the row width and two sensors were cut from six numbers (a read past their end).
TEST(MegPmgParser, ALoneNameIsALineWithoutNumbers) {
  const std::string bytes =
      vornaTest::readBytes(vornaTest::sourceDir() / "tests" / "fuzz" / "corpus" / "meggeometry" /
                           "found-name-without-numbers");
  // Also guards the call below: substr(1) throws on an empty string.
  ASSERT_FALSE(bytes.empty());
  // Drops the leading kind byte, which belongs to the harness and is not part of the geometry
  // text.
  const PmgContent found = parsePmgText(QString::fromUtf8(bytes.substr(1)));
  EXPECT_EQ(found.count, 2);
  EXPECT_TRUE(found.badSize);
  EXPECT_EQ(found.sensors.n_rows, 0u);

  const PmgContent alone = parsePmgText(QStringLiteral("MEG\nA2 1 2 3 4 5 6\n"));
  EXPECT_TRUE(alone.badSize);
  // The width comes from the line that has numbers, even though the line before it has none and
  // the file is refused.
  EXPECT_EQ(alone.numbersPerRow, 6);
}

// A sensor's or a point's number that is no number would place it at 0: the file gives no rows
// and names the line, the sensor or point and the place of the number.
TEST(MegGeometryParsers, NumbersThatAreNoNumbersRefuseTheFileNamingLineAndPlace) {
  const struct {
    const char* text;
    const char* error;
  } pmgCases[] = {
      {"A1 1 2 3 4 5 6\r\nA2 8 1,5 9 10 11 12\n", "line 2 (2), number 2 \"1,5\" is not a number."},
      {"\"A1:x\" 1 2 3 4 5 6x\n", "line 1 (A1), number 6 \"6x\" is not a number."},
      {"\nMEG A0113 1 2 3 4 5 6 7 8 9 10 11 nan\n",
       "line 2 (0113), number 12 \"nan\" is not a number."},
      {"A1 1 2 3 4 5 1e99\n", "line 1 (1), number 6 \"1e99\" is not a number."},
  };
  for (const auto& c : pmgCases) {
    SCOPED_TRACE(c.text);
    const PmgContent pmg = parsePmgText(QString::fromUtf8(c.text));
    EXPECT_EQ(pmg.error, QString::fromUtf8(c.error));
    EXPECT_EQ(pmg.sensors.n_rows, 0u);
  }
  const struct {
    const char* text;
    const char* error;
  } sfpCases[] = {
      {"FidNz 0 9.1 -2.4\nFidT9 -6.7 O -3.3\n", "line 2 (FidT9), number 2 \"O\" is not a number."},
      {"FidNz 0 9.1 -2.4\n\nP1 1 2 3,5\n", "line 3 (P1), number 3 \"3,5\" is not a number."},
      {"P1 inf 2 3\n", "line 1 (P1), number 1 \"inf\" is not a number."},
  };
  for (const auto& c : sfpCases) {
    SCOPED_TRACE(c.text);
    const SfpContent sfp = parseSfpText(QString::fromUtf8(c.text), true);
    EXPECT_EQ(sfp.error, QString::fromUtf8(c.error));
    EXPECT_EQ(sfp.rawPoints.n_rows, 0u);
    EXPECT_TRUE(sfp.pointNames.isEmpty());
    EXPECT_EQ(sfp.surfacePoints.n_rows, 0u);
  }
}

TEST(MegCotParser, LayoutsWordsAndRadius) {
  struct Case {
    const char* text;
    bool wordLayout;
    float x, y, z;
    const char* word;
    float radius;
    CotContent::Frame frame;
  };
  using F = CotContent::Frame;
  // Exactly three comma-separated pieces select the comma layout; two or four pieces fall back to
  // splitting at white space. So "0.01,0.02 0.03 hc 0.09" has x "0.01,0.02", which is no number
  // and reads 0, then y 0.03, z "hc" as 0, and "0.09" in the place of the word. In the comma
  // layout the third piece "0.03 hc 0.09" likewise reads 0. The word sets the frame regardless of
  // case, and an unknown word such as mri still lets the radius be read.
  const Case cases[] = {
      {"0.0012 -0.0051 0.0423 hc 0.0915\n", true, 0.0012F, -0.0051F, 0.0423F, "hc", 0.0915F,
       F::Head},
      {"0.01,0.02,0.03\n", false, 0.01F, 0.02F, 0.03F, "", 0.0F, F::None},
      {"0.01, 0.02, 0.03 hc 0.09\n", false, 0.01F, 0.02F, 0.0F, "", 0.0F, F::None},
      {"0 0 0.04 HC 0.09", true, 0.0F, 0.0F, 0.04F, "HC", 0.09F, F::Head},
      {"0.001\n0.002\n0.045 Dc", true, 0.001F, 0.002F, 0.045F, "Dc", 0.0F, F::Device},
      {"0.001 0.002 0.045 mri 0.08", true, 0.001F, 0.002F, 0.045F, "mri", 0.08F, F::None},
      {"0.01,0.02 0.03 hc 0.09", true, 0.0F, 0.03F, 0.0F, "0.09", 0.0F, F::None},
      {"1,2,3,4 5", true, 0.0F, 5.0F, 0.0F, "", 0.0F, F::None},
  };
  for (const Case& c : cases) {
    const CotContent cot = parseCotText(QString::fromUtf8(c.text));
    EXPECT_EQ(cot.wordLayout, c.wordLayout) << c.text;
    ASSERT_EQ(cot.centre.n_elem, 3u);
    // The expected values are floats widened to double, as the parser's are, which is what allows
    // exact comparison here.
    EXPECT_EQ(cot.centre(0), double(c.x)) << c.text;
    EXPECT_EQ(cot.centre(1), double(c.y)) << c.text;
    EXPECT_EQ(cot.centre(2), double(c.z)) << c.text;
    EXPECT_EQ(cot.word, QString::fromUtf8(c.word)) << c.text;
    EXPECT_EQ(cot.radius, c.radius) << c.text;
    EXPECT_EQ(cot.frame, c.frame) << c.text;
  }
}

// P2 lacks its third coordinate on purpose; it reads 0. The fiducial x values of 6.7 lie above 1
// and mark the whole file as centimetres.
const char* const kWorkedSfp = "FidNz 0 9.1 -2.4\nFidT9 -6.7 0 -3.3\nFidT10 6.7 0 -3.3\n"
                               "P1 1 2 3\nP2 4 5\n";

TEST(MegSfpParser, WorkedExampleInCentimetresWithOrWithoutFinalEmptyLine) {
  for (const QString& text :
       {QString::fromUtf8(kWorkedSfp) + QStringLiteral("\n"), QString::fromUtf8(kWorkedSfp)}) {
    const SfpContent sfp = parseSfpText(text, true);
    EXPECT_EQ(sfp.pointNames, (QStringList{"FidNz", "FidT9", "FidT10", "P1", "P2"}));
    EXPECT_EQ(sfp.fiducialNames, (QStringList{"FidNz", "FidT9", "FidT10"}));
    EXPECT_TRUE(sfp.centimetres);
    // Centimetres are divided by 100, so 9.1 becomes 0.091. The tolerance leaves room for the
    // rounding of float values.
    const arma::mat fiducials = {{0.0, 0.091, -0.024}, {-0.067, 0.0, -0.033}, {0.067, 0.0, -0.033}};
    EXPECT_TRUE(vornaTest::allClose(sfp.fiducials, fiducials, vornaTest::absTol(1e-6)));
    // The surface points share the file's unit with the fiducials.
    EXPECT_EQ(sfp.surfaceNames, (QStringList{"P1", "P2"}));
    const arma::mat surface = {{0.01, 0.02, 0.03}, {0.04, 0.05, 0.0}};
    EXPECT_TRUE(vornaTest::allClose(sfp.surfacePoints, surface, vornaTest::absTol(1e-6)))
        << sfp.surfacePoints;
  }
}

TEST(MegSfpParser, KindsByNameUnitsAndTheSurfStop) {
  // The match on names is case sensitive: Cz is a fiducial while cz1 is a surface point. LEar
  // counts as a fiducial but LPA does not, and Eth1 lands in neither list. With the flag true, the
  // SurfacePoints line is itself taken as a point and reading goes on to Q, whose surplus numbers
  // are ignored.
  const SfpContent sfp = parseSfpText(
      QStringLiteral("Cz 0 0 0.09\ncz1 0.01 0 0.08\nLPA 0 0.07 0\nLEar 0 0.08 0\nEth1 1 1 1\n"
                     "P9 0.05 0.05\nSurfacePoints\nQ 0.02 0.02 0.02 9 9\n"),
      true);
  EXPECT_EQ(sfp.fiducialNames, (QStringList{"Cz", "LEar"}));
  EXPECT_EQ(sfp.surfaceNames, (QStringList{"cz1", "LPA", "P9", "SurfacePoints", "Q"}));
  EXPECT_FALSE(sfp.centimetres) << "fiducial x values of at most 1 are metres";
  EXPECT_EQ(sfp.surfacePoints(2, 2), 0.0) << "a missing coordinate reads 0";
  EXPECT_EQ(sfp.surfacePoints(4, 2), double(0.02F));

  // With the flag false, reading ends at the SurfacePoints line, so neither that line nor Q
  // becomes a point.
  const SfpContent stopped = parseSfpText(
      QStringLiteral("Cz 0 0 0.09\ncz1 0.01 0 0.08\nSurfacePoints\nQ 0.02 0.02 0.02\n"), false);
  EXPECT_EQ(stopped.pointNames, (QStringList{"Cz", "cz1"}));

  // Fiducials only: all of them come back as the points, in the file's unit after the rule.
  const SfpContent fiducialsOnly =
      parseSfpText(QStringLiteral("FidNz 9 0 0\nFidT9 0 7 0\nFidT10 0 -7 0\n"), true);
  EXPECT_TRUE(fiducialsOnly.surfaceNames.isEmpty());
  // Here the rows have no matching entries in surfaceNames, so the two must not be walked together
  // without checking their sizes. The x value 9 is above 1, hence centimetres and 0.09.
  ASSERT_EQ(fiducialsOnly.surfacePoints.n_rows, 3u);
  EXPECT_DOUBLE_EQ(fiducialsOnly.surfacePoints(0, 0), double(0.09F));
}

TEST(MegSfpParser, NamesAndRawValuesMatchTheMontageReader) {
  const SfpContent sfp = parseSfpText(QString::fromUtf8(kSfpReferenceText), true);
  ASSERT_EQ(sfp.pointNames.size(), qsizetype(std::size(kSfpReference)));
  for (const SfpReferencePoint& want : kSfpReference) {
    // Looks each point up by name, so the order of the reference table does not matter; the index
    // found is also the point's row in rawPoints.
    const qsizetype row = sfp.pointNames.indexOf(QString::fromUtf8(want.name));
    ASSERT_GE(row, 0) << want.name;
    EXPECT_NEAR(sfp.rawPoints(arma::uword(row), 0), want.x, 1e-6) << want.name;
    EXPECT_NEAR(sfp.rawPoints(arma::uword(row), 1), want.y, 1e-6) << want.name;
    EXPECT_NEAR(sfp.rawPoints(arma::uword(row), 2), want.z, 1e-6) << want.name;
  }
}

TEST(MegFdpParser, AnglesKeywordPlacesAndTheLastLine) {
  struct Case {
    const char* text;
    float angle;
    double rightX;
  };
  // A nasion on the y axis, (0, 10, 0), gives 90 degrees and one on the x axis, (10, 0, 0), gives
  // 0. The numbers may stand on either side of the keyword.
  const Case cases[] = {
      // Keyword first on every line, the file ending right after the right point.
      {"Nasion: 0 10 0\nLeftPreauricular: -7 0 0\nRightPreauricular: 7 0 0", 90.0F, 7.0},
      {"Nasion: 10 0 0\nLeftPreauricular: 0 7 1\nRightPreauricular: 0 -7 1\n", 0.0F, 0.0},
      // Numbers before the keyword are read there.
      {"# fiducials\nNasion: 0 10 0\n-7 0 0 LeftPreauricular:\n7 0 0 RightPreauricular:\n", 90.0F,
       7.0},
  };
  for (const Case& c : cases) {
    const FdpContent fdp = parseFdpText(QString::fromUtf8(c.text));
    EXPECT_EQ(fdp.xAngleDeg, c.angle) << c.text;
    // Row 2 is the right point, which comes last in each text, so this catches a last line that is
    // lost when the file ends without a newline.
    EXPECT_EQ(fdp.fiducials(2, 0), c.rightX) << c.text;
  }
  const FdpContent fdp = parseFdpText(QString::fromUtf8(cases[1].text));
  // The rows are in the order nasion, left, right, and the values stay as written in the file,
  // with no change of unit.
  const arma::mat want = {{10, 0, 0}, {0, 7, 1}, {0, -7, 1}};
  EXPECT_TRUE(vornaTest::allClose(fdp.fiducials, want));
}

TEST(MegRadParser, FirstLineOnly) {
  struct Case {
    const char* text;
    float radius;
  };
  // The radius is 0 when nothing usable is found: the keyword is matched with its case, so "Head
  // Radius" fails, and a number on the second line is not looked at. A bare number followed by a
  // unit is accepted.
  for (const Case& c : {Case{"head radius = 0.09\n", 0.09F}, Case{"head radius = 0", 0.0F},
                        Case{"0.0915 m\n", 0.0915F}, Case{"x\n0.09\n", 0.0F},
                        Case{"Head Radius = 0.09", 0.0F}, Case{"", 0.0F}})
    EXPECT_EQ(parseRadText(QString::fromUtf8(c.text)), c.radius) << c.text;
}

TEST(MegRotations, MatchTheReferenceRotations) {
  for (const RotationReference& r : kRotationReference) {
    const arma::mat point = {{r.x, r.y, r.z}};
    const arma::vec single = {r.x, r.y, r.z};
    arma::mat turned;
    arma::vec turnedPoint;
    const float degrees = float(r.degrees);
    if (r.axis == 'x') {
      turned = rotatePointsAboutX(point, degrees, false);
      turnedPoint = rotatePointAboutX(single, degrees, false);
    } else if (r.axis == 'y') {
      turned = rotatePointsAboutY(point, degrees, false);
      turnedPoint = rotatePointAboutY(single, degrees, false);
    } else {
      turned = rotatePointsAboutZ(point, degrees, false);
      // The last argument says that the angle is in radians. This is the one call that passes
      // true, so the conversion is covered as well as the turn.
      turnedPoint = rotatePointAboutZ(single, float(r.degrees * M_PI / 180.0), true);
    }
    const arma::rowvec want = {r.rx, r.ry, r.rz};
    EXPECT_TRUE(vornaTest::allClose(turned, arma::mat(want), vornaTest::absTol(1e-6)))
        << r.axis << r.degrees << turned;
    EXPECT_TRUE(vornaTest::allClose(arma::rowvec(turnedPoint.t()), want, vornaTest::absTol(1e-6)))
        << r.axis << r.degrees;
  }
  // No points is valid input and gives no points back, whereas too few coordinates, as in the two
  // calls below, is an error.
  EXPECT_EQ(rotatePointsAboutZ(arma::mat(0, 3), 30.0F, false).n_rows, 0u);
  vornaTest::expectIndexOutOfBounds([] { rotatePointsAboutX(arma::mat(2, 2), 30.0F, false); });
  vornaTest::expectIndexOutOfBounds([] { rotatePointAboutY(arma::vec(2), 30.0F, false); });
}

TEST(MegAlignment, TurnsCentresAndTilts) {
  const arma::mat sensor = {{0.1, 0.0, 0.0, 1.0, 0.0, 0.0}};
  const arma::vec centre = {double(0.0175F), 0.0, double(0.045F)};
  const arma::mat fiducials = {{0.09, 0.0, 0.0}};
  const arma::mat surface = {{0.0, 0.08, 0.0}};
  const MegAlignment z90 = alignMegGeometry(sensor, centre, fiducials, surface, 0.0F, 90.0F, false);
  // The z turn comes first and also turns the centre: the sensor goes to (0, 0.1, 0) and the
  // centre to (0, 0.0175, 0.045), which leaves (0, 0.0825, -0.045). The orientation is turned to
  // (0, 1, 0) but never shifted, since it is a direction.
  const arma::mat want = {{0.0, 0.0825, -0.045, 0.0, 1.0, 0.0}};
  EXPECT_TRUE(vornaTest::allClose(z90.sensors, want, vornaTest::absTol(1e-7))) << z90.sensors;
  // The returned centre is the turned one, not the one passed in.
  EXPECT_NEAR(z90.centre(1), 0.0175, 1e-7);
  EXPECT_NEAR(z90.fiducials(0, 1), 0.09 - 0.0175, 1e-7);
  EXPECT_NEAR(z90.surfacePoints(0, 0), -0.08, 1e-7);
  EXPECT_TRUE(z90.report.contains(QStringLiteral("\nRotation around z-axis (QVORNAINF-sup): 90")));
  EXPECT_TRUE(z90.report.contains(QStringLiteral("\nSubtract center of sphere from sfp.")));

  // A gradiometer: both coils move with the centre, neither orientation does; the x tilt turns
  // the sensors but neither fiducials nor surface points.
  const arma::mat coils = {{0.1, 0.0, 0.05, 0.0, 0.0, 1.0, 0.1, 0.0, 0.1, 0.0, 0.0, 1.0}};
  const arma::vec up = {0.0, 0.0, 0.05};
  const MegAlignment tilted = alignMegGeometry(coils, up, fiducials, surface, 90.0F, 0.0F, true);
  // The centre is subtracted before the tilt. The second coil goes from (0.1, 0, 0.1) to (0.1, 0,
  // 0.05) and then to (0.1, -0.05, 0); tilting first would give (0.1, -0.1, -0.05) instead. Both
  // orientations turn from (0, 0, 1) to (0, -1, 0).
  const arma::mat tiltedWant = {{0.1, 0.0, 0.0, 0.0, -1.0, 0.0, 0.1, -0.05, 0.0, 0.0, -1.0, 0.0}};
  EXPECT_TRUE(vornaTest::allClose(tilted.sensors, tiltedWant, vornaTest::absTol(1e-7)))
      << tilted.sensors;
  EXPECT_TRUE(vornaTest::allClose(tilted.fiducials, arma::mat{{0.09, 0.0, -0.05}},
                                  vornaTest::absTol(1e-12)));
  EXPECT_TRUE(vornaTest::allClose(tilted.surfacePoints, arma::mat{{0.0, 0.08, -0.05}},
                                  vornaTest::absTol(1e-12)));
  EXPECT_TRUE(tilted.report.contains(
      QStringLiteral("\nRotate sensor positions 90 degrees around x-axis (left-right).")));

  // A zero centre skips the subtraction, also after a z rotation.
  const MegAlignment zeroCentre = alignMegGeometry(sensor, arma::vec(3, arma::fill::zeros),
                                                   fiducials, surface, 0.0F, 90.0F, false);
  EXPECT_NEAR(zeroCentre.sensors(0, 1), 0.1, 1e-7);
  EXPECT_NEAR(zeroCentre.fiducials(0, 1), 0.09, 1e-7);

  const MegAlignment unchanged = alignMegGeometry(sensor, arma::vec(3, arma::fill::zeros),
                                                  fiducials, surface, 0.0F, 0.0F, false);
  // Each skipped step still writes its sentence. Only the first starts with a line break, so the
  // three run together without a space.
  EXPECT_EQ(unchanged.report,
            QStringLiteral("\nNo rotation around z-axis (QVORNAINF-sup).No center of sphere "
                           "subtraction.No rotation of sensor positions around x-axis "
                           "(left-right)."));
  EXPECT_TRUE(vornaTest::allClose(unchanged.sensors, sensor));

  // An empty sensor matrix is not passed through as an empty result: the call throws with
  // Armadillo's own wording, and the test pins that text.
  EXPECT_EQ(vornaTest::thrownMessage([&] {
              alignMegGeometry(arma::mat(0, 6), up, fiducials, surface, 0.0F, 0.0F, false);
            }),
            "Mat::submat(): indices out of bounds or incorrectly used");
}

TEST(MegImportHelpers, RadiusFromFiducialsAndLabelBytes) {
  QString lines;
  // Coordinates and the returned radius are in metres, while the report lines give millimetres:
  // 0.08 is reported as 80.
  const float ears = radiusFromFiducials({"FidLPA", "FidRPA"},
                                         arma::mat{{0.0, 0.08, 0.0}, {0.0, -0.08, 0.0}}, &lines);
  EXPECT_FLOAT_EQ(ears, 0.08F);
  EXPECT_EQ(lines, QStringLiteral("\nRadius based on Left Ear: 80\nRadius based in Right Ear: 80"
                                  "\nRadius based on given fids: 80"));
  lines.clear();
  // The distance from the origin, not the sum of the coordinates (0.11).
  const float nasion = radiusFromFiducials({"FidNas"}, arma::mat{{0.09, 0.0, 0.02}}, &lines);
  // The square root of 0.09² + 0.02² = 0.0085 is 0.0921954.
  EXPECT_NEAR(nasion, 0.0921954, 1e-6);
  EXPECT_TRUE(lines.startsWith(QStringLiteral("\nRadius based on Nasion: 92.1")))
      << lines.toStdString();
  lines.clear();
  // Cz lies 0.1 from the origin but is not used for the radius, so the default of 0.092 applies.
  EXPECT_FLOAT_EQ(radiusFromFiducials({"Cz"}, arma::mat{{0.0, 0.0, 0.1}}, &lines), 0.092F);
  EXPECT_EQ(lines, QStringLiteral("\nNo info about radius given => Use default radius 9.2 cm"));

  // The bytes are laid out column by column: character k of sensor i is at i + 2 * k for these two
  // sensors. The D, character 2 of sensor 1, is therefore at 1 + 2 * 2 = 5, and two names of six
  // characters fill 12 bytes.
  const QByteArray bytes =
      sensorLabelBytes({QStringLiteral("AB    "), QString::fromUtf8("C\u20ACD   ")}, 2);
  ASSERT_EQ(bytes.size(), 12);
  EXPECT_EQ(bytes.at(0), 'A');
  EXPECT_EQ(bytes.at(1), 'C');
  EXPECT_EQ(bytes.at(2), 'B');
  EXPECT_EQ(bytes.at(3), '\0') << "a character above 255";
  EXPECT_EQ(bytes.at(5), 'D');
}

} // namespace
