#pragma once
// For the picture tests: a paint device that keeps every text drawn on it with where it stands
// in device pixels (its box as laid out by the painter's own font), so that a test reads the
// labels of a picture as a user does, whatever the fonts of the machine.

#include <QtGui/QPaintDevice>
#include <QtGui/QPaintEngine>
#include <QtGui/QTransform>

#include <QtCore/QList>
#include <QtCore/QRectF>
#include <QtCore/QString>

#include <cmath>

namespace vornaTest {

// The metrics of a paint device that records instead of drawing: the given size at 96 dpi,
// 32 bits, one device pixel per pixel; `otherwise` for every other metric.
inline int recordingDeviceMetric(QPaintDevice::PaintDeviceMetric m, int width, int height,
                                 int otherwise) {
  switch (m) {
  case QPaintDevice::PdmWidth:
    return width;
  case QPaintDevice::PdmHeight:
    return height;
  case QPaintDevice::PdmDpiX:
  case QPaintDevice::PdmDpiY:
  case QPaintDevice::PdmPhysicalDpiX:
  case QPaintDevice::PdmPhysicalDpiY:
    return 96;
  case QPaintDevice::PdmDepth:
    return 32;
  case QPaintDevice::PdmDevicePixelRatio:
    return 1;
  case QPaintDevice::PdmDevicePixelRatioScaled:
    return int(QPaintDevice::devicePixelRatioFScale());
  default:
    return otherwise;
  }
}

struct DrawnText {
  QString text;
  QRectF box;           // from the top of the ascent to the bottom of the descent, device pixels
  bool upright = false; // turned a quarter: its line runs down the device
};

class TextRecordingEngine : public QPaintEngine {
public:
  TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  void updateState(const QPaintEngineState&) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPath(const QPainterPath&) override {}
  void drawTextItem(const QPointF& p, const QTextItem& item) override {
    const QRectF logical(p.x(), p.y() - item.ascent(), item.width(),
                         item.ascent() + item.descent());
    const QTransform& t = state->transform();
    const QPointF along = t.map(QPointF(1, 0)) - t.map(QPointF(0, 0));
    texts.append({item.text(), t.mapRect(logical), std::abs(along.y()) > std::abs(along.x())});
  }
  Type type() const override { return QPaintEngine::User; }
  QList<DrawnText> texts;
};

// `ratio` device pixels per logical one, as a picture made for a high-density screen: the
// painter maps logical coordinates to the device's pixels, and the texts are kept in those.
class TextRecordingDevice : public QPaintDevice {
public:
  TextRecordingDevice(int width, int height, int ratio = 1)
      : width_(width * ratio), height_(height * ratio), ratio_(ratio) {}
  QPaintEngine* paintEngine() const override { return &engine; }
  int metric(PaintDeviceMetric m) const override {
    if (m == PdmDevicePixelRatio)
      return ratio_;
    if (m == PdmDevicePixelRatioScaled)
      return int(ratio_ * QPaintDevice::devicePixelRatioFScale());
    return recordingDeviceMetric(m, width_, height_, 0);
  }
  const QList<DrawnText>& texts() const { return engine.texts; }

private:
  int width_;
  int height_;
  int ratio_;
  mutable TextRecordingEngine engine;
};

} // namespace vornaTest
