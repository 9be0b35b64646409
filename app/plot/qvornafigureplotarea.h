#pragma once
// The widget that carries painter-drawn axes: it owns a list of axes, renders them into a cached
// image, shows that image and hands mouse and wheel events to the axes. Dialogs embed it in their
// forms; the figure window wraps one.

#include <QtCore/QList>
#include <QtGui/QColor>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

class QPaintDevice;

namespace QVornaPlot {

class QVornaAxes;

class QVornaFigurePlotArea : public QWidget {
  Q_OBJECT

public:
  explicit QVornaFigurePlotArea(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaFigurePlotArea() override;

  // A new axes of this plot area, appended to the list; its axesChanged re-renders the area.
  QVornaAxes* addAxes();
  // Deletes every axes, front first.
  void clearAxes();
  // Takes every occurrence of axes out of the list; the axes itself is not deleted.
  void removeAxes(QVornaAxes* axes);
  // Replaces all axes by a rows x columns grid laid out by margins, row-major; an empty list when
  // either count is not positive.
  QList<QVornaAxes*> subplots(int rows, int columns);
  // Fill of the image from the next render on.
  void setBackgroundColor(const QColor& colour);
  // Re-creates the image at the widget's size and fills it; then paints every axes onto device,
  // or onto the image when device is null. With a device and endPainting the painter is ended
  // explicitly.
  void render(QPaintDevice* device = nullptr, bool endPainting = false);

  // The axes, painted in list order; owned.
  QList<QVornaAxes*> axes;
  // Set only while clearAxes runs, so the axes it deletes are not looked for again.
  bool clearing = false;
  bool backgroundSet = false;
  QColor backgroundColour;
  // Owners assign these two directly: the wave detection dialogs keep their picture on resize,
  // the filter design dialog switches drawing off while it computes.
  bool reRenderOnResize = true;
  bool renderEnabled = true;
  // The cached picture that paintEvent shows.
  QImage image;

public Q_SLOTS:
  void OnAxesChanged();

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // Lists axes and re-renders on its axesChanged; an axes deleted elsewhere leaves the list.
  void adopt(QVornaAxes* axes);
};

} // namespace QVornaPlot
