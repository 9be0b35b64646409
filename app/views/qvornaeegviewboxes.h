#pragma once
// The three boxes laid over the EEG view: the data-set names in their pen colours (bottom left),
// the scale legend with its time and potential arrows (top left) and the miniature global-power
// panel (top right). The view creates them as its children and places them on resizing.

#include "mainwindow/componentlinks.h"
#include "views/qvornaeegviewaxes.h"

#include "core/vornastring.h"

#include <QtCore/QEvent>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtGui/QBrush>
#include <QtGui/QFont>
#include <QtWidgets/QWidget>

#include <array>
#include <vector>

class QListWidget;

namespace vornaIo {
class vornaString;
}

namespace QVornaMainWindow {

class QVornaEEGView;

// The data sets' names, each in its pen colour; a click acts on the view beneath.
class QVornaEEGViewLabelBox : public QWidget {
  Q_OBJECT

public:
  explicit QVornaEEGViewLabelBox(QWidget* parent = nullptr);
  // The document and the properties view, which a display reset replaces.
  ComponentLinks links;
  QPointer<QVornaEEGView> view;
  QListWidget* list = nullptr;

  // One row per data set in its pen colour; the properties view's active signal is current.
  void fillLabels();
  // The rows' colours from the navigator's pens.
  void updateLabelColours();

public Q_SLOTS:
  // Makes `row` the properties view's active signal.
  void currentRowChanged(int row);

protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // Posts a left-button press or double click at pos (box pixels) to the view.
  void forwardToView(QEvent::Type type, const QPointF& pos);
};

// The time and potential scale: two arrows along the left and bottom edge of a square.
class QVornaEEGViewLegendBox : public QWidget {
public:
  explicit QVornaEEGViewLegendBox(QWidget* parent = nullptr);
  ComponentLinks links; // the document
  QPointer<QVornaEEGView> view;
  QBrush brush{Qt::black};
  int titleFontSize = 16;
  int labelFontSize = 12;
  QFont titleFont{QStringLiteral("Helvetica"), 16, QFont::Normal};
  QFont labelFont{QStringLiteral("Helvetica"), 12, QFont::Normal};
  std::array<int, 2> legendSize{340, 340}; // the box's logical window
  // Filled by each paint: left, top, right, bottom of the scale square; its centre; the arrow
  // head's size; the two heads' corners (logical units, y down).
  std::array<int, 4> scaleBox{};
  std::array<int, 2> legendCentre{};
  std::array<int, 2> arrowSize{};
  std::array<QPointF, 3> upArrow{};
  std::array<QPointF, 3> rightArrow{};
  // What the last paint wrote where, in the box's pixels; each text's font with the point size
  // it has on the screen (the box's window scales its fonts down with it).
  QVornaEEGViewPaintRecord paintRecord;

protected:
  void paintEvent(QPaintEvent* event) override;
};

// A small copy of the global-power panel; a double click shows it enlarged in the view.
class QVornaEEGViewGPBox : public QWidget {
public:
  explicit QVornaEEGViewGPBox(QWidget* parent = nullptr);
  ComponentLinks links; // the document and the navigator
  QPointer<QVornaEEGView> view;
  QVornaEEGViewAxes gpAxes;
  QVornaEEGViewPaintRecord paintRecord; // what the last paint drew where, in the box's pixels
  std::vector<vornaIo::vornaString> gpNames;
  std::array<int, 2> axesOrigin{0, 0};
  std::array<int, 2> axesWindow{340, 340};
  std::array<int, 2> axesCentreSize{170, 170};
  QPointF gpCentre{0.5, 0.5};
  bool ready = false;
  // Binds the panel to the settings of `setup` (the view's), with the box's own canvas.
  void bindToNavigator(QVornaEEGViewAxesSetup setup);

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace QVornaMainWindow
