#pragma once
// The widget of the intervals dock: the interval manager's controls. For now it is the bare widget
// that the main window form places in its dock, with its interval lists and its update switch;
// its controls come with its own area.

#include "mainwindow/componentlinks.h"

#include "widgets/standins.h"
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtGui/QBrush>
#include <QtWidgets/QWidget>

#include "data/intervals.h"

#include <vector>

namespace QVornaDockWidgets {

class QVornaIntervalManager : public QWidget {
  Q_OBJECT

public:
  explicit QVornaIntervalManager(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // While set, range and interval-count changes do not recreate the intervals.
  bool updatesBlocked = true;
  // Start and end sample index of each interval, and the user's own intervals.
  QList<QPair<int, int>> intervals;
  QList<QPair<int, int>> customIntervals;
  // The interval model the group view matrices follow: the custom intervals (points from 1),
  // the first point of the 3-D time range (from 1), the points per interval and the count.
  std::vector<vornaData::vornaInterval> DefIntervals;
  int MinTime3d = 1;
  int IntervalLength = 10;
  int NViewIntervals = 0;
  // One brush per interval (brush i colours interval i in the EEG view's panels); held through a
  // pointer that stays valid as long as the dock lives.
  QList<QBrush>* IntervalColorVec = &intervalColorList;

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  void createWiringStandIns();
  // Recomputes the view matrix of one data set; positions the labels and handles.
  void updateViewMatrices(int index, int flag);
  void layoutControls();
  QSpinBox* NIntervalSpin = nullptr;
  QRadioButton* fixedLengthRadio = nullptr;
  QRadioButton* customLengthRadio = nullptr;
  QToolButton* moreButton = nullptr;
  QToolButton* addCustomIntervalButton = nullptr;
  QToolButton* removeCustomIntervalButton = nullptr;
  QToolButton* create1IntervalButton = nullptr;
  QToolButton* create10IntervalButton = nullptr;
  QToolButton* createAllIntervalButton = nullptr;
  QToolButton* createTotalIntervalButton = nullptr;
  QSpinBox* minTime3dSpin = nullptr;
  QSpinBox* maxTime3dSpin = nullptr;
  QSplitter* splitterIntervals = nullptr;
public Q_SLOTS:
  void OnOpenIntervalFile();
  void OnSaveIntervalFile();
  void OnCreateIntervalFile(bool Update = false, bool skipRefreshPixmap = false);
  void OnSetIntervalFile();
  void OnNIntervalsSpinValueChanged(int value);
  void OnClearIntervalFile();
  void OnNIntervalsValueChanged(int value);
  void OnNIntervalsSpinEditingFinished();
  void OnFixedLengthRadio(bool checked);
  void OnCustomLengthRadio(bool checked);
  void OnMoreIntervalButton(bool checked);
  void OnAddCustomIntervalButton(bool checked);
  void OnRemoveCustomIntervalButton(bool checked);
  void OnCreate1IntervalButton();
  void OnCreate10IntervalButton();
  void OnCreateAllIntervalButton();
  void OnCreateTotalIntervalButton();
  void OnMinTime3dValueChanged(int value);
  void OnMaxTime3dValueChanged(int value);
  void OnMinTime3dSpinEditingFinished();
  void OnMaxTime3dSpinEditingFinished();
  void OnSplitterMoved(int pos, int index);
  // --- end of wiring stand-ins ---------------------------------------------------------

private:
  QList<QBrush> intervalColorList;
};

} // namespace QVornaDockWidgets
