// The arithmetic of picture series and snapshot names: grids, plans, visiting order, margins,
// selection types, formats and numbered names.
#include "viewer3d/pictureseries.h"
#include "viewer3d/snapshotformats.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QMatrix4x4>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace QVorna3dHelpers;

TEST(GraphGrid, ColumnsRowsAndCellsForCountsAndOrientations) {
  struct Case {
    int stacked, n, d, columns, rows;
  };
  const Case cases[] = {
      {1, 10, 1, 3, 4}, {0, 10, 1, 3, 4}, {0, 10, 2, 2, 5}, {1, 10, 2, 4, 3},
      {0, 1, 1, 1, 1},  {1, 1, 3, 1, 1},  {0, 60, 1, 7, 9}, {1, 3, 5, 3, 1},
  };
  for (const Case& c : cases) {
    int rows = 0, cells = 0;
    const int columns = computeGraphGrid(c.stacked, c.n, c.d, rows, cells);
    EXPECT_EQ(columns, c.columns) << c.stacked << " " << c.n << " " << c.d;
    EXPECT_EQ(rows, c.rows) << c.stacked << " " << c.n << " " << c.d;
    EXPECT_EQ(cells, rows * columns);
    EXPECT_GE(c.d * columns * rows, c.n * c.d);
  }
  // No data set (or no picture): one empty cell, no division by zero.
  int rows = -1, cells = -1;
  EXPECT_EQ(computeGraphGrid(0, 10, 0, rows, cells), 1);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(cells, 1);
}

TEST(GraphSeriesPlan, ConfirmationAboveSixtyPictures) {
  EXPECT_FALSE(planGraphSeries(4, 60, 1, false, false, 1, 1).ask);
  EXPECT_TRUE(planGraphSeries(4, 61, 1, false, false, 1, 1).ask);
  EXPECT_FALSE(planGraphSeries(5, 20, 3, false, false, 1, 1).ask);
  EXPECT_TRUE(planGraphSeries(5, 21, 3, false, false, 1, 1).ask);
  // Type 4 takes the current data set only, whatever the document holds.
  EXPECT_FALSE(planGraphSeries(4, 21, 3, false, false, 1, 1).ask);
  // The types without an action never ask.
  EXPECT_FALSE(planGraphSeries(6, 100, 3, false, false, 1, 1).ask);
  EXPECT_FALSE(planGraphSeries(7, 100, 3, false, false, 1, 1).ask);
}

TEST(GraphSeriesPlan, GridsPerType) {
  // Automatic, 10 intervals: 3 columns, 4 rows, written back to the spins.
  GraphSeriesPlan p = planGraphSeries(4, 10, 1, false, false, 1, 1);
  EXPECT_EQ(p.dataSets, 1);
  EXPECT_EQ(p.picturesPerSet, 10);
  EXPECT_EQ(p.columns, 3);
  EXPECT_EQ(p.rows, 4);
  EXPECT_EQ(p.cellValue, 12);
  EXPECT_TRUE(p.writeSpins);
  EXPECT_EQ(p.progressTotal, 11);
  // Single plot, manual 2 x 3: the grid as asked, one picture.
  p = planGraphSeries(0, 10, 4, false, true, 2, 3);
  EXPECT_EQ(p.dataSets, 1);
  EXPECT_EQ(p.picturesPerSet, 1);
  EXPECT_EQ(p.rows, 2);
  EXPECT_EQ(p.columns, 3);
  EXPECT_FALSE(p.writeSpins);
  // All data sets, side by side and stacked.
  p = planGraphSeries(5, 10, 2, false, false, 1, 1);
  EXPECT_EQ(p.totalColumns, 4);
  EXPECT_EQ(p.totalRows, 5);
  p = planGraphSeries(5, 10, 2, true, false, 1, 1);
  EXPECT_EQ(p.totalColumns, 4);
  EXPECT_EQ(p.totalRows, 6);
  // Types 6 and 7 take the grid of 4 and 5.
  const GraphSeriesPlan six = planGraphSeries(6, 10, 2, false, false, 1, 1);
  const GraphSeriesPlan five = planGraphSeries(5, 10, 2, false, false, 1, 1);
  EXPECT_EQ(six.rows, five.rows);
  EXPECT_EQ(six.columns, five.columns);
  EXPECT_EQ(six.cellValue, five.cellValue);
  EXPECT_EQ(planGraphSeries(1, 10, 3, false, false, 1, 1).dataSets, 3);
  EXPECT_EQ(planGraphSeries(5, 10, 0, false, false, 1, 1).dataSets, 0);
}

// The tiles take the view's shape: their grid (overlapping or not) fills the viewport to the
// pixel, whatever shape the mapper has; a tiny viewport still gets drawable tiles.
TEST(GraphSeriesLayout, TilesFillTheViewport) {
  struct Case {
    QSize viewport;
    int columns, rows;
    bool overlap;
    int vertical, horizontal;
    QSize tile;
  };
  for (const Case& c : {Case{{870, 600}, 1, 1, false, 0, 0, {870, 600}},
                        Case{{1200, 800}, 3, 4, false, 0, 0, {400, 200}},
                        Case{{1040, 1110}, 3, 4, true, 10, 20, {400, 300}},
                        Case{{60, 20}, 2, 2, false, 0, 0, {40, 30}}}) {
    SCOPED_TRACE(testing::Message() << c.viewport.width() << "x" << c.viewport.height() << " "
                                    << c.columns << "x" << c.rows);
    const QSize tile =
        graphTileSize(c.viewport, c.columns, c.rows, c.overlap, c.vertical, c.horizontal);
    EXPECT_EQ(tile, c.tile);
    if (tile.width() > 40) {
      const QSize scene = graphSceneSize(tile.width(), tile.height(), c.columns, c.rows, c.overlap,
                                         c.vertical, c.horizontal);
      EXPECT_LE(scene.width(), c.viewport.width());
      EXPECT_LE(scene.height(), c.viewport.height());
      EXPECT_GT(scene.width(), c.viewport.width() - c.columns);
    }
  }
}

TEST(GraphSeriesLayout, SceneCellsMarginsAndSelection) {
  EXPECT_EQ(graphSceneSize(400, 300, 3, 4, false, 10, 20), QSize(1200, 1200));
  // Overlap: (1 - 0.2) * 400 * 2 + 400 = 1040; (1 - 0.1) * 300 * 3 + 300 = 1110.
  EXPECT_EQ(graphSceneSize(400, 300, 3, 4, true, 10, 20), QSize(1040, 1110));

  const std::vector<QPoint> rowMajor = graphCellOrder(0, 4, 3, false, true);
  ASSERT_EQ(rowMajor.size(), 12u);
  EXPECT_EQ(rowMajor[0], QPoint(0, 0));
  EXPECT_EQ(rowMajor[2], QPoint(2, 0));
  EXPECT_EQ(rowMajor[3], QPoint(0, 1));
  const std::vector<QPoint> columnMajor = graphCellOrder(0, 4, 3, false, false);
  EXPECT_EQ(columnMajor[3], QPoint(0, 3));
  EXPECT_EQ(columnMajor[4], QPoint(1, 0));
  // The second data set's block: beside the first from column C, or below it from row R.
  EXPECT_EQ(graphCellOrder(1, 5, 2, false, true).front(), QPoint(2, 0));
  EXPECT_EQ(graphCellOrder(1, 3, 4, true, true).front(), QPoint(0, 3));

  using M = std::optional<std::pair<bool, bool>>;
  EXPECT_EQ(graphSceneMargins(true, true, false), M(std::pair{true, true}));
  EXPECT_EQ(graphSceneMargins(true, true, true), M(std::pair{true, true}));
  EXPECT_EQ(graphSceneMargins(true, false, true), M(std::pair{true, false}));
  EXPECT_EQ(graphSceneMargins(true, false, false), M(std::pair{false, true}));
  EXPECT_EQ(graphSceneMargins(false, true, true), M(std::pair{false, true}));
  EXPECT_EQ(graphSceneMargins(false, true, false), M(std::pair{true, false}));
  EXPECT_EQ(graphSceneMargins(false, false, true), std::nullopt);

  EXPECT_EQ(graphSelectionType(true, true, false, false, false), 0);
  EXPECT_EQ(graphSelectionType(false, true, false, false, false), 1);
  EXPECT_EQ(graphSelectionType(false, false, true, false, false), 2);
  EXPECT_EQ(graphSelectionType(false, false, false, true, false), 3);
  EXPECT_EQ(graphSelectionType(false, false, false, false, true), 4);
  EXPECT_EQ(graphSelectionType(false, false, false, false, false), std::nullopt);
}

// Pictures are rendered at the pixels the 3D view shows them with: a 400 x 300 scene in a
// 1200 x 600 view is shown twice as large, on a screen of ratio 2 four times; never below one
// pixel per unit, never above four.
TEST(GraphSeriesLayout, PicturesAtTheResolutionTheViewShowsThem) {
  const struct {
    QSize scene, viewport;
    double ratio, scale;
  } rows[] = {
      {{400, 300}, {1200, 600}, 1.0, 2.0},  {{400, 300}, {1200, 600}, 2.0, 4.0},
      {{400, 300}, {300, 200}, 1.0, 1.0},   {{400, 300}, {1000, 1000}, 1.0, 2.5},
      {{400, 300}, {4000, 3000}, 1.0, 4.0}, {{}, {1200, 600}, 1.0, 1.0},
      {{400, 300}, {}, 1.0, 1.0},           {{400, 300}, {1200, 600}, 0.0, 2.0},
  };
  for (const auto& row : rows)
    EXPECT_DOUBLE_EQ(seriesPixelScale(row.scene, row.viewport, row.ratio), row.scale)
        << row.scene.width() << "x" << row.scene.height() << " in " << row.viewport.width() << "x"
        << row.viewport.height() << " at " << row.ratio;
}

// The tile's framing: the head's points, however small or off-centre the camera shows them,
// end up centred and filling the asked share of the picture, proportions kept.
TEST(GraphSeriesLayout, HeadFillsItsTileCentredAndUndistorted) {
  std::vector<QVector3D> head;
  for (float x : {-1.0f, 1.0f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-1.0f, 1.0f})
        head.emplace_back(x + 3.0f, y - 1.0f, z);
  QMatrix4x4 projection, view;
  projection.perspective(4.8f, 4.0f / 3.0f, 0.1f, 1000.0f);
  view.lookAt({0, 0, 300}, {0, 0, 0}, {0, 1, 0}); // far away: a few pixels, off the centre
  const QMatrix4x4 camera = projection * view;
  const QMatrix4x4 framed = fillFrameMatrix(head, camera, 0.9f) * camera;
  float left = 10, right = -10, bottom = 10, top = -10, before = 0;
  for (const QVector3D& p : head) {
    const QVector3D n = framed.map(p);
    left = std::min(left, n.x());
    right = std::max(right, n.x());
    bottom = std::min(bottom, n.y());
    top = std::max(top, n.y());
    before = std::max(before, std::abs(camera.map(p).x()));
  }
  EXPECT_LT(before, 0.9f);
  EXPECT_NEAR(left + right, 0.0f, 1e-4f);
  EXPECT_NEAR(bottom + top, 0.0f, 1e-4f);
  // The wider extent fills 90 %; the other keeps the head's proportions on screen.
  EXPECT_NEAR(std::max(right - left, top - bottom), 1.8f, 1e-4f);
  float widthBefore = 0, heightBefore = 0;
  {
    float l = 10, r = -10, b = 10, t = -10;
    for (const QVector3D& p : head) {
      const QVector3D n = camera.map(p);
      l = std::min(l, n.x());
      r = std::max(r, n.x());
      b = std::min(b, n.y());
      t = std::max(t, n.y());
    }
    widthBefore = r - l;
    heightBefore = t - b;
  }
  EXPECT_NEAR((right - left) / (top - bottom), widthBefore / heightBefore, 1e-3f);
  // A strip at the top kept free for a caption: the head fills the room below it.
  const QMatrix4x4 below = fillFrameMatrix(head, camera, 0.9f, 0.2f) * camera;
  float lowest = 10, highest = -10;
  for (const QVector3D& p : head) {
    lowest = std::min(lowest, below.map(p).y());
    highest = std::max(highest, below.map(p).y());
  }
  EXPECT_NEAR((lowest + highest) / 2, -0.2f, 1e-4f);
  EXPECT_LE(highest, 1.0f - 2 * 0.2f + 1e-4f);
  EXPECT_GE(lowest, -1.0f);
  // Nothing in front of the camera: the framing stays as it is.
  EXPECT_EQ(fillFrameMatrix({}, camera, 0.9f), QMatrix4x4());
  EXPECT_EQ(fillFrameMatrix({{0, 0, 400}}, camera, 0.9f), QMatrix4x4());
}

TEST(SnapshotFormats, ComboTextsFiltersAndFallback) {
  struct Case {
    const char *text, *format, *extension;
    bool fallback;
  };
  const Case cases[] = {
      {"BMP", "BMP", ".bmp", false},
      {"JPG", "JPG", ".jpg", false},
      {"PNG", "PNG", ".png", false},
      {"PBM", "PBM", ".pbm", false},
      {"PGM", "PGM", ".pgm", false},
      {"PPM", "PPM", ".ppm", false},
      {"XBM", "XBM", ".xbm", false},
      {"XPM", "XPM", ".xpm", false},
      {"MNG", "JPG", ".jpg", true},
      {"EPS", "JPG", ".jpg", true},
      {"PS", "JPG", ".jpg", true},
      {"XFIG", "JPG", ".jpg", true},
      {"all files (*.*)", "JPG", ".jpg", true},
  };
  for (const Case& c : cases) {
    const SnapshotFormat f = snapshotFormat(QLatin1String(c.text));
    EXPECT_EQ(f.format, QLatin1String(c.format)) << c.text;
    EXPECT_EQ(f.extension, QLatin1String(c.extension)) << c.text;
    EXPECT_EQ(f.fallback, c.fallback) << c.text;
    // Each filter names its own format back.
    EXPECT_EQ(snapshotFormat(f.filter).format, f.format) << c.text;
  }
  EXPECT_EQ(snapshotFormat(QStringLiteral("PNG")).filter,
            QStringLiteral("Portable Network Graphics  (*.png)"));
  const QStringList filters = snapshotFilterList().split(QLatin1Char('\n'));
  EXPECT_EQ(filters.size(), 9);
  EXPECT_EQ(filters.first(), QStringLiteral("Windows Bitmap (*.bmp)"));
  EXPECT_EQ(filters.last(), QStringLiteral("all files (*.*)"));
  EXPECT_TRUE(filters.contains(QStringLiteral("Portable Network Graphics  (*.png)")));
}

TEST(SnapshotFormats, NumberedNamesAndAppendedExtensions) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char* name : {"head.3.jpg", "head.4.jpg"}) {
    QFile file(dir.filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  const auto exists = [](const QString& path) { return QFile::exists(path); };
  EXPECT_EQ(
      automaticSnapshotPath(dir.path(), QStringLiteral("head"), 3, QStringLiteral(".jpg"), exists),
      dir.filePath(QStringLiteral("head.5.jpg")));
  EXPECT_EQ(automaticSnapshotPath(dir.path() + QLatin1Char('/'), QStringLiteral("head"), 1,
                                  QStringLiteral(".jpg"), exists),
            dir.filePath(QStringLiteral("head.1.jpg")));
  EXPECT_EQ(snapshotPathWithExtension(QStringLiteral("/x/map.JPG"), QStringLiteral(".jpg")),
            QStringLiteral("/x/map.JPG.jpg"));
  EXPECT_EQ(snapshotPathWithExtension(QStringLiteral("/x/map.png"), QStringLiteral(".png")),
            QStringLiteral("/x/map.png"));
}

// A typed suffix names its format in any case; names without a known one name none.
TEST(SnapshotFormats, TypedSuffixesNameTheirFormat) {
  const std::pair<const char*, const char*> rows[] = {
      {"/x/snap3d.png", "PNG"}, {"/x/map.JPG", "JPG"}, {"/x/a.b.Bmp", "BMP"}, {"/x/p.xpm", "XPM"}};
  for (const auto& [name, format] : rows) {
    const auto f = snapshotFormatOfName(QLatin1String(name));
    ASSERT_TRUE(f.has_value()) << name;
    EXPECT_EQ(f->format, QLatin1String(format)) << name;
    EXPECT_FALSE(f->fallback) << name;
  }
  for (const char* name : {"/x/map", "/x/a.jpg.txt", "/x.png/map", "/x/shot.jpeg", "/x/f.svg"})
    EXPECT_FALSE(snapshotFormatOfName(QLatin1String(name)).has_value()) << name;
}

} // namespace
