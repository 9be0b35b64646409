#pragma once
// The arithmetic of a picture series (no GL, no widgets): how many data sets and pictures, the
// grid per data set, the scene it needs, the order its cells are visited, the margins the colour
// bar and the data-set names take, and the 3D view's selection type.

#include <QtCore/QPoint>
#include <QtCore/QRect>
#include <QtCore/QSize>
#include <QtGui/QImage>
#include <QtGui/QMatrix4x4>
#include <QtGui/QVector3D>

#include <optional>
#include <utility>
#include <vector>

namespace QVorna3dHelpers {

// Rows and columns for n pictures of each of d data sets, stacked (1) or side by side (0):
// returns the columns per data set, rows the rows per data set and cells rows x columns. With no
// data set the grid is one empty cell.
int computeGraphGrid(int stacked, int n, int d, int& rows, int& cells);

// What the graph type, the interval count and the plot-array settings give.
struct GraphSeriesPlan {
  int dataSets = 0;        // D
  int picturesPerSet = 0;  // P
  int rows = 1;            // R, per data set
  int columns = 1;         // C, per data set
  int cellValue = 1;       // V, handed to the tile layout
  int progressTotal = 1;   // T
  bool writeSpins = false; // the automatic grid goes back into the spin boxes
  bool ask = false;        // more than maxQuietPictures pictures: confirm first
  int totalColumns = 1;
  int totalRows = 1;
};
constexpr int maxQuietPictures = 60;
// type 0..7; intervals N; documentDataSets the document's count; the manual flag with its spins.
GraphSeriesPlan planGraphSeries(int type, int intervals, int documentDataSets, bool stacked,
                                bool manual, int spinRows, int spinColumns);

// The scene of the tiles: W x H per tile, overlapping by the percentages when asked.
QSize graphSceneSize(int tileWidth, int tileHeight, int totalColumns, int totalRows, bool overlap,
                     int verticalPercent, int horizontalPercent);

// The tile size at which a grid of totalColumns x totalRows tiles (overlapping by the
// percentages when asked) fills a viewport: the pictures are made in the shape they are seen
// in, not in the mapper's. At least 40 x 30.
QSize graphTileSize(const QSize& viewport, int totalColumns, int totalRows, bool overlap,
                    int verticalPercent, int horizontalPercent);

// The cells (column, row) of data set ds's block in visiting order.
std::vector<QPoint> graphCellOrder(int ds, int rows, int columns, bool stacked,
                                   bool timingRowMajor);

// The sides (horizontal, vertical) the names and the colour bar widen; none when neither shows.
std::optional<std::pair<bool, bool>> graphSceneMargins(bool dataSetNames, bool colourBar,
                                                       bool stacked);

// The smallest rectangle holding every pixel of the picture that is not white (empty when the
// picture is all white): what of the colour bar must stay inside the scene.
QRect paintedBounds(const QImage& picture);

// The pixels per scene unit the series' pictures are rendered at: what the 3D view will show
// of a scene this size in its viewport (fitted, aspect kept) on a screen of this device pixel
// ratio, so that tiles and legend text are drawn at the resolution they are seen at and never
// scaled up from a smaller bitmap. At least 1, at most 4 (memory of large series).
double seriesPixelScale(const QSize& scene, const QSize& viewport, double devicePixelRatio);

// A clip-space adjustment (scale and shift of x and y) that makes the points, seen through
// clipFromWorld, fill `fill` (0..1) of the picture, centred, proportions kept; topReserve
// (0..0.5 of the height) keeps a strip at the top free for a caption. Identity when no point
// lies in front of the camera.
QMatrix4x4 fillFrameMatrix(const std::vector<QVector3D>& points, const QMatrix4x4& clipFromWorld,
                           float fill, float topReserve = 0.0f);

// The 3D view's selection type from the checked selection actions (first checked wins); none
// when no action is checked.
std::optional<int> graphSelectionType(bool rubberBand, bool horizontal, bool hand, bool arrow,
                                      bool text);

} // namespace QVorna3dHelpers
