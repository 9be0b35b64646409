#pragma once
// The small picture labels of the navigator, interval and frequency-range docks: a drag label
// that moves along one axis with its attached widgets and reports to its dock by key, a padlock
// that locks the navigator's maximum baseline, and the two value-mode labels of the managers.

#include <QtCore/QList>
#include <QtCore/QPoint>
#include <QtCore/QString>
#include <QtWidgets/QLabel>

namespace QVornaDockWidgets {
class QVornaIntervalManager;
class QVornaFrequencyManager;
} // namespace QVornaDockWidgets

namespace QVornaWidgets {

// What a dock offers its drag labels. The defaults do nothing; a dock overrides what it uses.
class QVornaGraphLabelParent {
public:
  virtual void graphLabelMoved(int pixelOffset, QString labelKey) {
    Q_UNUSED(pixelOffset);
    Q_UNUSED(labelKey);
  }
  virtual void graphLabelDragState(QString labelKey, bool dragging) {
    Q_UNUSED(labelKey);
    Q_UNUSED(dragging);
  }
  virtual void graphLabelReleased(int pixelOffset, QString labelKey) {
    Q_UNUSED(pixelOffset);
    Q_UNUSED(labelKey);
  }
  // Horizontal: returns the smallest left edge and writes the largest; vertical: returns the
  // largest centre y and writes the smallest.
  virtual int graphLabelRange(int* secondBound, bool horizontal) {
    Q_UNUSED(secondBound);
    Q_UNUSED(horizontal);
    return 0;
  }
  virtual QWidget* graphLabelParentWidget() { return nullptr; }
};

// A label dragged with any mouse button along one axis inside the range its dock gives at every
// press. Attached widgets move by the same offset; moves report the clamped offset, the release
// the raw one (the dock clamps what it derives from it).
class QVornaGraphLabel : public QLabel {
  Q_OBJECT
public:
  QVornaGraphLabel(QVornaGraphLabelParent* parent, const QString& key, bool horizontal,
                   bool vertical);
  void attachWidget(QWidget* widget);

  QList<QWidget*> attachedWidgets; // not owned; the label itself first
  QList<QPoint> attachedPositions;
  QString key;
  int minX = 0;
  int maxX = 0;
  int maxY = 0;
  int minY = 0;
  QVornaGraphLabelParent* labelParent = nullptr;
  bool dragging = false;
  bool horizontal = false;
  bool vertical = false;
  QPoint pressPoint;
  QPoint currentPoint;

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  bool singleAxis() const { return horizontal != vertical; }
};

// The navigator's padlock: a click toggles it; for "MaxBaselineLock" the owner's maximum-baseline
// spin box follows (enabled while unlocked).
class QVornaLockLabel : public QLabel {
  Q_OBJECT
public:
  QVornaLockLabel(QWidget* owner, const QString& key);
  QString key;
  QWidget* owner = nullptr;
  bool locked = true;

protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// Cycles the interval manager's value mode 0 -> 1 -> 2 -> 3 -> 0 and tells the manager.
class QVornaMeanIntervalLabel : public QLabel {
  Q_OBJECT
public:
  QVornaMeanIntervalLabel(QVornaDockWidgets::QVornaIntervalManager* owner, const QString& key);
  QString key;
  QVornaDockWidgets::QVornaIntervalManager* owner = nullptr;
  int mode = 0;

protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// Cycles the frequency-range manager's value mode 0 -> 1 -> 2 -> 0 and tells the manager.
class QVornaMeanRangeLabel : public QLabel {
  Q_OBJECT
public:
  QVornaMeanRangeLabel(QVornaDockWidgets::QVornaFrequencyManager* owner, const QString& key);
  QString key;
  QVornaDockWidgets::QVornaFrequencyManager* owner = nullptr;
  int mode = 0;

protected:
  void mousePressEvent(QMouseEvent* event) override;
};

// The picture of a marker resource, or, where the resources carry none, a drawn stand-in of
// `size` (logical pixels) made at the device pixel ratio `ratio`, so that it is sharp on a
// high-density screen: a filled triangle (indicator pictures) or the caption text on a light
// ground, its text never smaller than can be read.
QPixmap markerPixmap(const QString& resource, const QSize& size, qreal ratio = 1.0);

// Shows the marker picture `resource` on `label` at the label's size (or `size`) and its screen's
// pixel ratio, and keeps the resource so that refreshMarkerPicture can make it again.
void setMarkerPicture(QLabel* label, const QString& resource, const QSize& size = QSize());
// Makes the label's marker picture again where the label's pixel ratio is no longer the
// picture's (the window moved to another screen).
void refreshMarkerPicture(QLabel* label);

} // namespace QVornaWidgets
