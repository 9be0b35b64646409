// The colour-map table the viewer's texture is made of: the formula palette's ends, the rows of
// the three tabulated palettes to four decimals, and the texture bytes (255 times, truncated).
#include "plot/qvornacolormaps.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using QVornaPlot::colormapEntry;

TEST(ViewerColourTable, JetEndsAndTabulatedRowsToFourDecimals) {
  struct Row {
    int map, entry;
    double r, g, b;
  };
  const Row rows[] = {
      {0, 0, 0.0, 0.0, 0.504},          {0, 999, 0.5, 0.0, 0.0},
      {1, 0, 0.0869, 0.0000, 0.2327},   {4, 0, 0.0615, 0.0438, 0.2327},
      {7, 0, 0.0738, 0.9021, 1.0000},   {1, 75, 0.0000, 0.0113, 0.6293},
      {4, 75, 0.0000, 0.0228, 0.6293},  {7, 75, 0.0000, 0.7459, 0.9742},
      {1, 250, 0.1253, 0.1173, 0.9943}, {4, 250, 0.1267, 0.2243, 0.9943},
      {7, 250, 0.0417, 0.0401, 0.9469}, {1, 500, 0.6574, 0.6874, 0.6940},
      {4, 500, 0.6579, 0.6714, 0.6940}, {7, 500, 0.0684, 0.0215, 0.0610},
      {1, 750, 0.9596, 0.1983, 0.1938}, {4, 750, 0.9589, 0.4830, 0.1938},
      {7, 750, 0.9540, 0.0566, 0.0292}, {1, 925, 0.6018, 0.0000, 0.0000},
      {4, 925, 0.5984, 0.1576, 0.0000}, {7, 925, 0.9714, 0.7845, 0.0000},
      {1, 999, 0.1753, 0.0373, 0.1211}, {4, 999, 0.1677, 0.0839, 0.1211},
      {7, 999, 1.0000, 0.8946, 0.1029},
  };
  for (const Row& row : rows) {
    const auto rgb = colormapEntry(row.map, row.entry);
    const double want[3] = {row.r, row.g, row.b};
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(rgb[c], want[c], 0.5e-4 + 1e-7)
          << "palette " << row.map << " entry " << row.entry << " channel " << c;
  }
}

// Between the published rows the three ramps follow their sixth-degree polynomials in i / 999
// (values of the coefficient table, evaluated independently).
TEST(ViewerColourTable, PolynomialRampsBetweenTheRows) {
  struct Row {
    int map, entry;
    double r, g, b;
  };
  const Row rows[] = {
      {1, 40, 0.012084, 0.022175, 0.461449},  {1, 625, 0.877612, 0.555502, 0.453722},
      {4, 400, 0.438213, 0.536114, 0.865711}, {4, 880, 0.765563, 0.228482, 0.0},
      {7, 160, 0.042134, 0.329302, 1.0},      {7, 625, 0.504512, 0.0, 0.0},
  };
  for (const Row& row : rows) {
    const auto rgb = colormapEntry(row.map, row.entry);
    const double want[3] = {row.r, row.g, row.b};
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(rgb[c], want[c], 2e-6)
          << "palette " << row.map << " entry " << row.entry << " channel " << c;
  }
}

// The texture holds 8 x 1000 texels of three bytes, palette-major; each byte is the entry's
// channel times 255, truncated (so 0.504 gives 128 and 1.0 gives 255).
TEST(ViewerColourTable, TextureBytesAreTruncatedFractions) {
  EXPECT_EQ(QVornaPlot::colormapCount * QVornaPlot::colormapLength, 8000);
  const auto jet0 = colormapEntry(0, 0);
  EXPECT_EQ(static_cast<unsigned char>(jet0[2] * 255.0f), 128);
  const auto sig999 = colormapEntry(7, 999);
  EXPECT_EQ(static_cast<unsigned char>(sig999[0] * 255.0f), 255);
  EXPECT_EQ(static_cast<unsigned char>(sig999[1] * 255.0f), int(std::trunc(0.8946 * 255)));
}

} // namespace
