/*
 * Gives the shared span manager a frequency vocabulary: the model's names here are references to
 * the base's fields, so both names read and write one value. The slots that act forward to base
 * methods, which hold the state and do the work. The base calls back through virtual methods for
 * the custom matrices, the axis rectangles and the mean label. The constructor builds the form and
 * hands its widgets to initialise(), which leaves updates blocked and the markers hidden until the
 * first paint.
 */
#pragma once
// The frequency-range manager dock: the interval manager's twin over the frequency points of
// time-frequency data. Ranges are counted in frequency points; they leave the data sets' view
// matrices (which follow the time intervals) alone and are drawn by the EEG view.

#include "docks/qvornaintervalmanagerbase.h"
#include "docks/qvornaintervalrectitem.h"

#include "ui_qvornafrequencymanager.h"

namespace QVornaDockWidgets {

// QVornaSpanManager stands first because moc expects the QObject side as the first base. The
// reference members bind to this object's own base part, which the language builds before them.
class QVornaFrequencyManager : public QVornaSpanManager, public Ui::QVornaFrequencyManager {
  Q_OBJECT

public:
  explicit QVornaFrequencyManager(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaFrequencyManager() override;

  // The model under its frequency names (ranges share the interval record: begin and end point).
  std::vector<vornaData::vornaInterval>& DefRanges = defSpans;
  // A reference to the pointer itself: if the base points visibleSpans at another list, this name
  // follows.
  std::vector<vornaData::vornaInterval>*& VisibleRanges = visibleSpans;
  QList<QBrush>*& RangeColorVec = colorVec;
  int& NRanges = spanCount;
  int& NViewRanges = viewSpanCount;
  int& CurrentViewRange = currentView;
  int& RangeLength = spanLength;
  int& NFreqPoints = pointCount;
  int& MinFreq3d = first3d;
  int& MaxFreq3d = last3d;
  bool& UpdatesBlocked = updatesBlocked;
  bool& NRangesEditFinished = countEditFinished;
  QList<QVornaSpanRectItem*>& RangeRectItems = rectItems;
  QList<QGraphicsSimpleTextItem*>& RangeLabelItems = labelItems;
  double& PointScale = pointScale;
  double& SceneHeight = sceneHeight;
  double& SceneWidth = sceneWidth;
  QBrush& ItemBrush = itemBrush;
  QPen& ItemPen = itemPen;
  QGraphicsScene*& RangeScene = scene;
  QVornaWidgets::QVornaGraphLabel*& MinFreq3dLabel = minLabel;
  QSpinBox*& MinFreq3dSpin = minSpin;
  QLabel*& MinFreq3dCaption = minCaption;
  QFrame*& MinFreq3dLine = minLine;
  QVornaWidgets::QVornaGraphLabel*& MaxFreq3dLabel = maxLabel;
  QSpinBox*& MaxFreq3dSpin = maxSpin;
  QLabel*& MaxFreq3dCaption = maxCaption;
  QFrame*& MaxFreq3dLine = maxLine;
  // A pointer of its own, not an alias: the base keeps the label as a QLabel, and
  // createMeanLabel() sets both to one widget.
  QVornaWidgets::QVornaMeanRangeLabel* MeanRangeLabel = nullptr;
  QVornaWidgets::QVornaGraphLabel*& CurrentViewRangeLabel = currentLabel;
  QFrame*& CurrentViewRangeLine = currentLine;
  bool& LayoutPending = layoutPending;
  int& ViewRangeDragStart = viewDragStart;
  int& ViewRangeDragValue = viewDragValue;
  int& ViewRangeApplied = viewApplied;
  bool& MinFreq3dDragging = minDragging;
  bool& MaxFreq3dDragging = maxDragging;
  bool& CurrentViewRangeDragging = currentDragging;
  int& RangeMeanStatus = meanStatus;
  QSignalMapper*& SignalMapper = signalMapper;

  void recalcRanges() { recalc(); }
  void rebuildRangeItems() { rebuildItems(); }
  void clearRangeItems() { clearItems(); }
  void commitRangeTable() { commitTable(); }
  // The false asks for an immediate refresh; the time twin leaves deferring it to the caller.
  void setMinFreq3d(int point) { setFirst3d(point, false); }
  void setMaxFreq3d(int point) { setLast3d(point, false); }
  void setCurrentViewRange(int value) { setCurrentView(value); }
  void meanRangeLabelClicked(QVornaWidgets::QVornaMeanRangeLabel* label, QString key, int mode);

public Q_SLOTS:
  void OnCellClicked(int row, int column) { cellClicked(row, column); }
  // Count changes are taken by OnNRangesValueChanged() and OnNRangesSpinEditingFinished() instead.
  void OnNRangesSpinValueChanged(int) {}
  void OnSetRangeFile() { setFile(); }
  void OnClearRangeFile() { clearFile(); }
  void OnOpenRangeFile() { openFile(); }
  void OnSaveRangeFile() {} // range files are read, never written
  // The second argument, which the time twin exposes as skipRefreshPixmap, is fixed to false here.
  void OnCreateRangeFile(bool Update = false) { createSpans(Update, false); }
  void OnNRangesValueChanged(int d) { countValueChanged(d); }
  void OnNRangesSpinEditingFinished() { countEditingFinished(); }
  void OnFixedSizeRadio(bool checked) { fixedRadio(checked); }
  void OnCustomSizeRadio(bool checked) { customRadio(checked); }
  void OnRangeSplitterMoved(int, int) { layoutControls(); }
  void OnMoreRangeButton(bool checked) { moreToggled(checked); }
  void OnAddCustomRangeButton(bool) {}
  void OnRemoveCustomRangeButton(bool) {}
  void OnCreate1RangeButton() { createCount(1); }
  void OnCreate10RangesButton() { createCount(10); }
  void OnCreateAllRangesButton() { createCount(rangePointCount()); }
  void OnCreateTotalRangesButton() { createTotal(); }
  void OnMinFreq3dValueChanged(int value) { minValueChanged(value); }
  void OnMaxFreq3dValueChanged(int value) { maxValueChanged(value); }
  // Both bounds end in one handler, which is not told which spin box was left.
  void OnMinFreq3dSpinEditingFinished() { boundEditingFinished(); }
  void OnMaxFreq3dSpinEditingFinished() { boundEditingFinished(); }
  void OnSplitterMoved(int, int) { layoutControls(); }

protected:
  void applyCustomViewMatrices() override;
  void resetAxesRects(int channelLimit) override;
  // Runs inside initialise() and must set meanLabel before it returns, as the base sizes and names
  // the label right after.
  void createMeanLabel() override;
};

} // namespace QVornaDockWidgets
