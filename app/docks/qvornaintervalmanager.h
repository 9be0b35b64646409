#pragma once
// The interval manager dock: cuts the time axis into intervals, by count over the 3-D time range
// (fixed length) or by the rows of its table (custom), shows them as rectangles on its strip and
// has every data set average its view matrix over them. The shared strip, marker and file logic
// is QVornaSpanManager's; this class gives it the time names and the data sets' view matrices.

#include "docks/qvornaintervalmanagerbase.h"
#include "docks/qvornaintervalrectitem.h"

#include "ui_qvornaintervalmanager.h"

namespace QVornaDockWidgets {

class QVornaIntervalManager : public QVornaSpanManager, public Ui::QVornaIntervalManager {
  Q_OBJECT

public:
  explicit QVornaIntervalManager(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaIntervalManager() override;

  // The model under its time names.
  std::vector<vornaData::vornaInterval>& DefIntervals = defSpans;
  std::vector<vornaData::vornaInterval>*& VisibleIntervals = visibleSpans;
  QList<QBrush>*& IntervalColorVec = colorVec;
  int& NIntervals = spanCount;
  int& NViewIntervals = viewSpanCount;
  int& CurrentViewInterval = currentView;
  int& IntervalLength = spanLength;
  int& NPoints = pointCount;
  int& MinTime3d = first3d;
  int& MaxTime3d = last3d;
  bool& UpdatesBlocked = updatesBlocked;
  bool& NIntervalsEditFinished = countEditFinished;
  bool& TimeSpinChange = spinChange;
  QList<QVornaSpanRectItem*>& IntervalRectItems = rectItems;
  QList<QGraphicsSimpleTextItem*>& IntervalLabelItems = labelItems;
  QTimer*& ExpensiveUpdateTimer = expensiveUpdateTimer;
  double& PointScale = pointScale;
  double& SceneHeight = sceneHeight;
  double& SceneWidth = sceneWidth;
  QBrush& ItemBrush = itemBrush;
  QPen& ItemPen = itemPen;
  QGraphicsScene*& IntervalScene = scene;
  QVornaWidgets::QVornaGraphLabel*& MinTime3dLabel = minLabel;
  QSpinBox*& MinTime3dSpin = minSpin;
  QLabel*& MinTime3dCaption = minCaption;
  QFrame*& MinTime3dLine = minLine;
  QVornaWidgets::QVornaGraphLabel*& MaxTime3dLabel = maxLabel;
  QSpinBox*& MaxTime3dSpin = maxSpin;
  QLabel*& MaxTime3dCaption = maxCaption;
  QFrame*& MaxTime3dLine = maxLine;
  QVornaWidgets::QVornaMeanIntervalLabel* MeanIntervalLabel = nullptr;
  QVornaWidgets::QVornaGraphLabel*& CurrentViewIntervalLabel = currentLabel;
  QFrame*& CurrentViewIntervalLine = currentLine;
  bool& LayoutPending = layoutPending;
  int& ViewIntervalDragStart = viewDragStart;
  int& ViewIntervalDragValue = viewDragValue;
  int& ViewIntervalApplied = viewApplied;
  bool& MinTime3dDragging = minDragging;
  bool& MaxTime3dDragging = maxDragging;
  bool& CurrentViewIntervalDragging = currentDragging;
  int& IntervalMeanStatus = meanStatus;
  QSignalMapper*& SignalMapper = signalMapper;

  void recalcIntervals() { recalc(); }
  void rebuildIntervalItems() { rebuildItems(); }
  void clearIntervalItems() { clearItems(); }
  void commitIntervalTable() { commitTable(); }
  void setMinTime3d(int point, bool deferRefresh) { setFirst3d(point, deferRefresh); }
  void setMaxTime3d(int point, bool deferRefresh) { setLast3d(point, deferRefresh); }
  double setNumberOfPoints(int n) { return setPointCount(n); }
  void setCurrentViewInterval(int value) { setCurrentView(value); }
  // Index -1: everything again; otherwise that data set's view matrix over the fixed intervals.
  void updateViewMatrices(int index);
  void meanIntervalLabelClicked(QVornaWidgets::QVornaMeanIntervalLabel* label, QString key,
                                int mode);

public Q_SLOTS:
  void OnCellClicked(int row, int column) { cellClicked(row, column); }
  void OnNIntervalsSpinValueChanged(int) {}
  void OnSetIntervalFile() { setFile(); }
  void OnClearIntervalFile() { clearFile(); }
  void OnOpenIntervalFile() { openFile(); }
  void OnSaveIntervalFile() {} // interval files are read, never written
  void OnCreateIntervalFile(bool Update = false, bool skipRefreshPixmap = false) {
    createSpans(Update, skipRefreshPixmap);
  }
  void OnNIntervalsValueChanged(int d) { countValueChanged(d); }
  void OnNIntervalsSpinEditingFinished() { countEditingFinished(); }
  void OnFixedLengthRadio(bool checked) { fixedRadio(checked); }
  void OnCustomLengthRadio(bool checked);
  void OnIntervalSplitterMoved(int, int) { layoutControls(); }
  void OnMoreIntervalButton(bool checked) { moreToggled(checked); }
  void OnAddCustomIntervalButton(bool) {}
  void OnRemoveCustomIntervalButton(bool) {}
  void OnCreate1IntervalButton() { createCount(1); }
  void OnCreate10IntervalButton() { createCount(10); }
  void OnCreateAllIntervalButton() { createCount(rangePointCount()); }
  void OnCreateTotalIntervalButton() { createTotal(); }
  void OnMinTime3dTextChanged(const QString&) {}
  void OnMaxTime3dTextChanged(const QString&) {}
  void OnMinTime3dValueChanged(int value) { minValueChanged(value); }
  void OnMaxTime3dValueChanged(int value) { maxValueChanged(value); }
  void OnMinTime3dSpinEditingFinished() { boundEditingFinished(); }
  void OnMaxTime3dSpinEditingFinished() { boundEditingFinished(); }
  void OnExpensiveUpdateTimerTimeout();
  void OnSplitterMoved(int, int) { layoutControls(); }

protected:
  void applyViewMatrices() override;
  void applyCustomViewMatrices() override;
  void resetAxesRects(int channelLimit) override;
  void createMeanLabel() override;
};

} // namespace QVornaDockWidgets
