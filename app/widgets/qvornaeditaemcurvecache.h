#pragma once
// The curve picture of an artefact-editing tab: drawn again only when the data (reported through
// invalidate), the widget's size or its device pixel ratio change.

#include <QtCore/QSize>
#include <QtGui/QImage>

namespace QVornaWidgets {

class EditAemCurveCache {
public:
  void invalidate() { stale = true; }
  // The picture for size and ratio; draw() makes it when the kept one does not fit.
  template <class Draw> const QImage& picture(QSize size, double ratio, Draw&& draw) {
    if (stale || size != drawnSize || ratio != drawnRatio) {
      image = draw();
      drawnSize = size;
      drawnRatio = ratio;
      stale = false;
    }
    return image;
  }

private:
  QImage image;
  QSize drawnSize;
  double drawnRatio = 0.0;
  bool stale = true;
};

} // namespace QVornaWidgets
