#pragma once
// What the interval manager and its twin, the frequency-range manager, share: a strip of points
// 1 ... N cut into equal windows of a 3-D range or into the rows of a table, the marker controls
// along the strip, the rectangle items of the dock's scene and the interval files. The two docks
// derive from it, give it their form's widgets and their names, and add what differs.

#include "mainwindow/componentlinks.h"
#include "widgets/qvornagraphlabel.h"

#include "data/intervals.h"

#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtGui/QBrush>
#include <QtGui/QFont>
#include <QtGui/QPen>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QFrame;
class QGraphicsScene;
class QGraphicsSimpleTextItem;
class QGraphicsView;
class QLabel;
class QPushButton;
class QRadioButton;
class QSignalMapper;
class QSpinBox;
class QSplitter;
class QTableWidget;
class QTimer;

namespace QVornaDockWidgets {

class QVornaSpanRectItem;

class QVornaSpanManager : public QWidget, public QVornaWidgets::QVornaGraphLabelParent {
  Q_OBJECT

public:
  // The names and pictures that tell the twins apart.
  struct Kind {
    bool frequency = false; // frequency points: shown as they are, no data-set matrices
    QString minKey, maxKey, currentKey;
    QString minIndicator, maxIndicator, currentIndicator;
    QString minCaptionPicture, maxCaptionPicture, meanPicture;
    QSize minMarkerSize{15, 8}, maxMarkerSize{15, 8};
    int lineStyle = 5; // QFrame shape | shadow
    QString countToolTip;
    QString fileCaption, fileFolder, fileError;
    QString colourCaption; // the colour picker of a row's Color cell
  };
  // The form's widgets the shared code works with.
  struct Form {
    QGraphicsView* graphView = nullptr;
    QTableWidget* table = nullptr;
    QSpinBox* countSpin = nullptr;
    QLabel* countNote = nullptr; // beside the count box: why the range cuts the count
    QLabel* tableNote = nullptr; // beside the table: why a typed value was refused
    QRadioButton* fixedRadio = nullptr;
    QRadioButton* customRadio = nullptr;
    QPushButton* moreButton = nullptr;
    QWidget* topAnchor = nullptr;  // the marker rows stand on its y
    QWidget* axisAnchor = nullptr; // the current-window marker stands on its y
  };

  QVornaSpanManager(const Kind& kind, QWidget* parent, Qt::WindowFlags flags);
  ~QVornaSpanManager() override;

  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // --- Model ------------------------------------------------------------------------------
  std::vector<vornaData::vornaInterval> defSpans;      // the defined windows, as in the table
  std::vector<vornaData::vornaInterval>* visibleSpans; // owned; the part the navigator shows
  QList<QBrush>* colorVec;                             // owned; one brush per table row
  int spanCount = 125;                                 // requested number of fixed windows
  int viewSpanCount = 0;                               // windows inside the 3-D range
  int currentView = 1;                                 // the window the 3-D viewer shows, from 1
  int spanLength = 10;                                 // points per fixed window
  int pointCount = 125;                                // points of the data, 1 ... pointCount
  int first3d = 1; // the 3-D range first3d ... last3d, both ends inclusive
  int last3d = 125;
  int rangePointCount() const { return last3d - first3d + 1; }
  bool updatesBlocked = true;
  bool countEditFinished = false;
  // The count the user set: the box shows it whenever the range holds that many points, and a
  // bound on its way to its value (point 1 of a typed "198") cuts it only while it lasts.
  int userCount = 125;
  bool spinChange = false; // a change that came from a bound spin box is being applied
  QList<QVornaSpanRectItem*> rectItems;
  QList<QGraphicsSimpleTextItem*> labelItems;
  QTimer* expensiveUpdateTimer = nullptr; // the interval dock's deferred repaint; null otherwise
  double pointScale = 4.0;
  double sceneHeight = 500.0;
  double sceneWidth = 1500.0;
  bool sceneSized = false; // the scene has taken the strip's size once
  QBrush itemBrush{QColor(245, 245, 245), Qt::SolidPattern};
  QPen itemPen{QBrush(QColor(200, 200, 200)), 1.0, Qt::SolidLine};
  std::unique_ptr<QFont> itemFont;
  QGraphicsScene* scene = nullptr; // owned

  // --- Marker controls --------------------------------------------------------------------
  QVornaWidgets::QVornaGraphLabel* minLabel = nullptr;
  QSpinBox* minSpin = nullptr;
  QLabel* minCaption = nullptr;
  QFrame* minLine = nullptr;
  QVornaWidgets::QVornaGraphLabel* maxLabel = nullptr;
  QSpinBox* maxSpin = nullptr;
  QLabel* maxCaption = nullptr;
  QFrame* maxLine = nullptr;
  QLabel* meanLabel = nullptr;
  QVornaWidgets::QVornaGraphLabel* currentLabel = nullptr;
  QFrame* currentLine = nullptr;
  bool layoutPending = true;
  QSize spinBoxSize{55, 24};
  QSize captionSize{55, 24};
  QSize markerLabelSize{15, 8};
  QSize lineSize{1, 32};
  int markerRowHeight = 32;
  int viewDragStart = 1;
  int viewDragValue = 1;
  int viewApplied = 1;
  bool minDragging = false;
  bool maxDragging = false;
  bool currentDragging = false;
  int meanStatus = 0;
  QSignalMapper* signalMapper = nullptr;
  Form form;

  // --- Operations -------------------------------------------------------------------------
  // Window length and count from the 3-D range and the requested count; the data sets' view
  // matrices and the items follow.
  void recalc();
  // With update false: the table and the defined windows from the 3-D range and the count spin
  // box; then the EEG view's rectangles, and its repaint unless skipRefresh.
  void createSpans(bool update, bool skipRefresh);
  void rebuildItems();
  void clearItems();
  // The table's complete rows become the defined windows; the views follow, the items stay.
  void commitTable();
  // A first or last point typed into the table (column 0 or 1 of row): a whole number inside
  // the data (1 ... pointCount) that keeps the row's first point at or before its last becomes
  // the cell's text, and the defined windows, the views and the items follow. Anything else is
  // refused with the words of why beside the table (without a note there, a warning shown once
  // the cell's editor has closed); the cell keeps its value. False when refused.
  bool applyCellEdit(int row, int column, const QString& text);
  // The note beside the table: shown with `words`, hidden when they are empty.
  void setTableNote(const QString& words);
  void setFirst3d(int point, bool deferRefresh);
  void setLast3d(int point, bool deferRefresh);
  // After either bound moved: the count limit, the spans and the views follow; a moved first
  // bound switches the EEG view's axes geometry on afterwards, a moved last bound restores it.
  void boundsChanged(bool firstEdge, bool deferRefresh);
  // The count box's maximum and value, and spanCount, for the range: the user's count, cut to
  // the range's points with the word beside the box when it holds fewer.
  void followUserCount();
  // The word beside the count box while the range holds fewer points than the user's count.
  void showCountCut();
  // "cut from 125: the range holds 19 points".
  static QString countCutWord(int userCount, int points);
  double setPointCount(int n);
  void setCurrentView(int value);
  void layoutControls();
  // The point the pixel offset of a drag moves by (a float quotient).
  float pointOffset(int pixelOffset) const;

  // Value a bound spin box shows for a point; false when the unit has no display.
  bool displayValue(int point, int* value) const;
  // The point a bound spin box value stands for; false when the unit has no conversion.
  bool pointOfValue(int value, int* point) const;
  // "-200-100ms" or "Pts 13-24".
  QString spanText(int begin, int end) const;

  // Interval files.
  void setFile();
  void clearFile();
  void openFile();
  // Reads `path` into the table and sets it; false (with the warning shown) when it cannot.
  bool readFile(const QString& path);

  // Label interface.
  void graphLabelMoved(int pixelOffset, QString labelKey) override;
  void graphLabelReleased(int pixelOffset, QString labelKey) override;
  int graphLabelRange(int* secondBound, bool horizontal) override;
  QWidget* graphLabelParentWidget() override { return this; }
  void graphLabelDragState(QString labelKey, bool dragging) override;

  // Generic slot bodies the twins' named slots call.
  void countValueChanged(int d);
  void countEditingFinished();
  void fixedRadio(bool checked);
  void customRadio(bool checked);
  void moreToggled(bool checked);
  void createCount(int n);
  void createTotal();
  void minValueChanged(int value);
  void maxValueChanged(int value);
  void boundEditingFinished();
  // A bound box changed to `value`: the pair the boxes show becomes the 3-D range once it is
  // one (applyTypedBounds: false while a typed bound crosses the other or leaves the data).
  void boundValueChanged(bool firstEdge, int value);
  bool applyTypedBounds();
  std::optional<int> typedFirst, typedLast; // typed points not yet in the range
  bool lastTypedFirst = true;               // the bound typed into last is the first one
  void cellClicked(int row, int column);
  // Shows a point in a bound spin box in the navigator's unit, relative to the trigger, without
  // the spin's own reaction (which would read it back as a point).
  void setSpinValue(QSpinBox* spin, int point);

protected:
  // After setupUi: takes the form's widgets, builds the marker controls and the scene.
  void initialise(const Form& widgets);
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  // What the twins do differently.
  virtual void applyViewMatrices() {}
  virtual void applyCustomViewMatrices() {}
  virtual void resetAxesRects(int channelLimit) { Q_UNUSED(channelLimit); }
  virtual void createMeanLabel() = 0;

  void refreshEegView();
  void repaintNavigator();
  bool hasDataSets() const;
  int firstDataSetPointCount() const;
  int firstDataSetTraceCount() const;
  bool waveletData() const;

private:
  void createMarkerControls();
  void installCellDelegate();
  void updateScene();
  QBrush newColorCellBrush() const;
  QVornaSpanRectItem* newRectItem(int row, QTableWidget* table);

  Kind kind;
};

} // namespace QVornaDockWidgets
