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

namespace vornaTest {

struct DrawnText {
  QString text;
  QRectF box; // from the top of the ascent to the bottom of the descent, device pixels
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
    texts.append({item.text(), state->transform().mapRect(logical)});
  }
  Type type() const override { return QPaintEngine::User; }
  QList<DrawnText> texts;
};

class TextRecordingDevice : public QPaintDevice {
public:
  TextRecordingDevice(int width, int height) : width_(width), height_(height) {}
  QPaintEngine* paintEngine() const override { return &engine; }
  int metric(PaintDeviceMetric m) const override {
    switch (m) {
    case PdmWidth:
      return width_;
    case PdmHeight:
      return height_;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
      return 96;
    case PdmDepth:
      return 32;
    case PdmDevicePixelRatio:
      return 1;
    case PdmDevicePixelRatioScaled:
      return int(QPaintDevice::devicePixelRatioFScale());
    default:
      return 0;
    }
  }
  const QList<DrawnText>& texts() const { return engine.texts; }

private:
  int width_;
  int height_;
  mutable TextRecordingEngine engine;
};

} // namespace vornaTest
