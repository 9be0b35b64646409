#pragma once
// For the plot tests: a plot area of a given size with one axes on white, rendered to an image,
// and pixel probes that tolerate a pixel of anti-aliasing or rounding around a position.

#include "vornaapptest.h"

#include "plot/qvornaaxes.h"
#include "plot/qvornafigureplotarea.h"

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <functional>
#include <memory>

namespace vornaTest {

class PlotPicture {
public:
  explicit PlotPicture(int width = 400, int height = 200) {
    application();
    area = std::make_unique<QVornaPlot::QVornaFigurePlotArea>();
    area->resize(width, height);
    area->setBackgroundColor(Qt::white);
    axes = area->addAxes();
  }
  // Everything around the data switched off, so that probes see only what a test draws.
  void bareAxes() const {
    for (int QVornaPlot::QVornaAxes::*flag :
         {&QVornaPlot::QVornaAxes::hideXAxis, &QVornaPlot::QVornaAxes::hideYAxis,
          &QVornaPlot::QVornaAxes::hideXTicks, &QVornaPlot::QVornaAxes::hideYTicks,
          &QVornaPlot::QVornaAxes::hideXTickLabels, &QVornaPlot::QVornaAxes::hideYTickLabels,
          &QVornaPlot::QVornaAxes::hideXLabel, &QVornaPlot::QVornaAxes::hideYLabel,
          &QVornaPlot::QVornaAxes::hideTitle})
      axes->*flag = 1;
  }
  // Data units equal pixels: the rectangle is the whole area, x 0..width, y 0..height upwards.
  void pixelAxes() const {
    axes->relativePosition = 0;
    axes->setMargins(0, 0, 0, 0);
    manualLimits(0, area->width(), 0, area->height());
  }
  void manualLimits(double x0, double x1, double y0, double y1) const {
    axes->setXLim(x0, x1);
    axes->setXLimManual(1);
    axes->setYLim(y0, y1);
    axes->setYLimManual(1);
  }
  const QImage& render() const {
    area->render();
    return area->image;
  }

  std::unique_ptr<QVornaPlot::QVornaFigurePlotArea> area;
  QVornaPlot::QVornaAxes* axes = nullptr;
};

// Whether a pixel within `radius` of (x, y) has exactly this colour.
inline bool colourNear(const QImage& image, int x, int y, const QColor& colour, int radius = 1) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      const QPoint p(x + dx, y + dy);
      if (image.rect().contains(p) && image.pixelColor(p).rgb() == colour.rgb())
        return true;
    }
  return false;
}

// Pixels inside `area` that satisfy `test`.
inline int countPixels(const QImage& image, const QRect& area,
                       const std::function<bool(QColor)>& test) {
  int n = 0;
  const QRect r = area.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (test(image.pixelColor(x, y)))
        ++n;
  return n;
}

inline int countColour(const QImage& image, const QRect& area, const QColor& colour) {
  return countPixels(image, area, [&](QColor c) { return c.rgb() == colour.rgb(); });
}

} // namespace vornaTest
