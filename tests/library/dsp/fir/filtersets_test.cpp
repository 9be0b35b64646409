// Filter set records: fields, copies and parameter replacement.
#include "dsp/fir/filtersets.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using vornaFileTypes::vornaFilterSet;
using vornaFileTypes::vornaSpatFilterSet;

namespace {

// Checks that the two filter records keep exactly what they are given through construction,
// copying, moving and setParam. A text field has a narrow and a wide half, and this helper fills
// them with unrelated texts, so a record that dropped one half or derived it from the other would
// fail. Numbers are compared without tolerance, since they are stored and not computed.
vornaIo::vornaString bothHalves(const char* narrow, const char16_t* wide) {
  vornaIo::vornaString s(narrow);
  s.wide = wide;
  return s;
}

TEST(FilterSet, HoldsAndCopiesItsFields) {
  const Vector_d b{0.2, 0.4, 0.2};
  const Vector_d a{1.0, -0.5};
  vornaFilterSet set(b, a, bothHalves("butter", u"BUTTER"), bothHalves("low 30 Hz", u"L"));
  EXPECT_TRUE(arma::approx_equal(set.b, b, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(set.a, a, "absdiff", 0.0));
  EXPECT_EQ(set.type.narrow, "butter");
  EXPECT_EQ(set.type.wide, u"BUTTER");
  EXPECT_EQ(set.label.narrow, "low 30 Hz");
  EXPECT_EQ(set.label.wide, u"L");

  // Copies are independent of their source.
  vornaFilterSet copy = set;
  copy.b(0) = 9.0;
  copy.type.narrow = "changed";
  EXPECT_EQ(set.b(0), 0.2);
  EXPECT_EQ(set.type.narrow, "butter");
  EXPECT_EQ(copy.a.n_elem, 2u);
  EXPECT_EQ(copy.label.wide, u"L");

  set = set; // self-assignment keeps the fields
  EXPECT_EQ(set.b.n_elem, 3u);
  EXPECT_EQ(set.label.narrow, "low 30 Hz");
}

TEST(FilterSet, SetParamReplacesAllFourFieldsAndEmptyColumnsAreKept) {
  vornaFilterSet set(Vector_d{1.0}, Vector_d{1.0}, "fir", "old");
  // The record starts with non-empty fields, so an empty argument taken to mean "leave as it is"
  // would be caught here.
  set.setParam(Vector_d(), Vector_d(), "", bothHalves("", u"wide only"));
  EXPECT_TRUE(set.b.is_empty());
  EXPECT_TRUE(set.a.is_empty());
  EXPECT_TRUE(set.type.narrow.empty());
  EXPECT_TRUE(set.label.narrow.empty());
  EXPECT_EQ(set.label.wide, u"wide only");
  // Feeds the record its own fields, so arguments may alias the members being written: the empty b
  // and the wide-only label have to survive while a grows to two elements.
  set.setParam(set.b, Vector_d{1, 2}, set.type, set.label);
  EXPECT_TRUE(set.b.is_empty());
  EXPECT_EQ(set.a.n_elem, 2u);
  EXPECT_EQ(set.label.wide, u"wide only");
}

TEST(SpatFilterSet, HoldsAndCopiesItsFieldsWithTheirShape) {
  const Matrix_d m{{0.0, 0.5, 1.0}, {0.5, 0.0, 0.7}};
  vornaSpatFilterSet set(m, 30.0 / 360.0 * 3.141592653589793, "spatial lowpass",
                         bothHalves("lbl", u"LBL"));
  EXPECT_EQ(set.matrix.n_rows, 2u);
  EXPECT_EQ(set.matrix.n_cols, 3u);
  EXPECT_TRUE(arma::approx_equal(set.matrix, m, "absdiff", 0.0));
  EXPECT_EQ(set.width, 30.0 / 360.0 * 3.141592653589793);
  EXPECT_EQ(set.type.narrow, "spatial lowpass");
  EXPECT_EQ(set.label.wide, u"LBL");

  vornaSpatFilterSet copy(set);
  vornaSpatFilterSet moved(std::move(copy));
  EXPECT_TRUE(arma::approx_equal(moved.matrix, m, "absdiff", 0.0));
  // Writes through two steps, the copy from set and the move out of that copy; set must still hold
  // its own 0.7.
  moved.matrix(1, 2) = -1.0;
  EXPECT_EQ(set.matrix(1, 2), 0.7);

  set.setParam(Matrix_d(), 0.0, "", "");
  EXPECT_TRUE(set.matrix.is_empty());
  EXPECT_EQ(set.width, 0.0);
  EXPECT_TRUE(set.type.narrow.empty());
  EXPECT_EQ(moved.label.narrow, "lbl");
}

} // namespace
