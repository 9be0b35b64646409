#pragma once
// The startle scoring items of a graphics axes: the lines of the current trial's baseline and
// response windows, its levels and onset, and the circle on the response peak. The window lines
// and the onset line can be dragged sideways; the circle rides along the signal inside the
// response window. Each drag keeps its press state in the item and hands the result to the axes
// that own the set, which write the trial and have it rescored.

#include "mainwindow/componentlinks.h"

#include <QtWidgets/QGraphicsEllipseItem>
#include <QtWidgets/QGraphicsLineItem>

#include <array>
#include <vector>

namespace vornaData {
class vornaStartleTrial;
}

namespace QVornaPlot {

class QVornaGraphicsAxes;

class QVornaGraphicsStartleWindowLine : public QGraphicsLineItem {
public:
  enum { Type = QGraphicsItem::UserType + 71 };
  // The lines of one set, in the order every line keeps them.
  enum Role {
    BaselineStart,
    BaselineEnd,
    ResponseStart,
    ResponseEnd,
    BaselineLevel,
    ResponseThreshold,
    Onset,
    OnsetThreshold,
    SecondOnset,
    RoleCount
  };
  using LineSet = std::array<QVornaGraphicsStartleWindowLine*, RoleCount>;

  explicit QVornaGraphicsStartleWindowLine(QGraphicsItem* parent = nullptr);
  ~QVornaGraphicsStartleWindowLine() override;
  QVornaGraphicsStartleWindowLine(const QVornaGraphicsStartleWindowLine&) = delete;
  QVornaGraphicsStartleWindowLine& operator=(const QVornaGraphicsStartleWindowLine&) = delete;

  QRectF boundingRect() const override;
  QPainterPath shape() const override;
  int type() const override { return Type; }

  void setWindowData(QVornaMainWindow::QVornaDoc* document, QVornaGraphicsAxes* axes,
                     int signalIndex, QVornaMainWindow::QVornaGraphicsView* view,
                     const LineSet& lines);
  // Which line of its set this is (RoleCount before the binding).
  Role role() const;
  // Whether the user may drag it: the window edges and the two onset lines.
  bool draggable() const;
  // The horizontal offset a drag from the press point by dx may go, by the limits of its role
  // (taken from the lines of the set at press).
  double clampedOffset(double dx) const;

  QVornaMainWindow::QVornaDoc* document = nullptr;
  QVornaGraphicsAxes* axes = nullptr; // the axes that own the set
  QVornaMainWindow::QVornaGraphicsView* view = nullptr;
  bool bound = false;
  QPointF positionAtPress;
  QPointF pressPoint; // parent coordinates
  QLineF lineAtPress;
  int signalIndex = -1;
  LineSet lines{};

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
  bool pressed = false;
};

class QVornaGraphicsStartleResponseItem : public QGraphicsEllipseItem {
public:
  enum { Type = QGraphicsItem::UserType + 51 };

  explicit QVornaGraphicsStartleResponseItem(QGraphicsItem* parent = nullptr);
  ~QVornaGraphicsStartleResponseItem() override;
  QVornaGraphicsStartleResponseItem(const QVornaGraphicsStartleResponseItem&) = delete;
  QVornaGraphicsStartleResponseItem& operator=(const QVornaGraphicsStartleResponseItem&) = delete;

  int type() const override { return Type; }

  void setResponseData(QVornaMainWindow::QVornaDoc* document, QVornaGraphicsAxes* axes,
                       int signalIndex, QVornaMainWindow::QVornaGraphicsView* view);
  // Where a drag by dx scene units drops the peak: the time clamped to the response window of
  // the current trial, the sample there (-1 when the trace lacks it) and the clamped dx.
  struct Drop {
    double time = 0.0;
    int sample = -1;
    double dx = 0.0;
  };
  Drop dropAt(double dx) const;

  int signalIndex = -1;
  QVornaMainWindow::QVornaDoc* document = nullptr;
  QVornaGraphicsAxes* axes = nullptr;
  QVornaMainWindow::QVornaGraphicsView* view = nullptr;
  bool bound = false;
  std::vector<vornaData::vornaStartleTrial>* trials = nullptr;
  QPointF positionAtPress;
  QPointF pressPoint; // scene coordinates
  QRectF rectAtPress;
  double peakTime = 0.0;
  double peakAmplitude = 0.0;
  bool ready = false;

protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
  bool pressed = false;
};

} // namespace QVornaPlot
