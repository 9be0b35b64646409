#pragma once
// One-pixel-wide columns of an opaque colour (the body of a dense curve), written into a scratch
// image row by row and laid over the target at once: the rasteriser fills such a column a span
// per row, many times what the pixel itself costs, and writing the columns one by one costs a
// cache line per pixel.

#include <QtCore/QRect>
#include <QtGui/QColor>

#include <vector>

class QPainter;

namespace QVornaPlot {

// Fills the pixels of columns with colour (opaque) through painter (identity world transform):
// the same pixels as filling each column. False, drawing nothing, where the painter would not put
// an image's pixels one to one (scaled devices, partial opacity).
bool fillPixelColumns(QPainter* painter, const std::vector<QRect>& columns, const QColor& colour);

} // namespace QVornaPlot
