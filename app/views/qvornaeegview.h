#pragma once
// The scrolling multi-channel EEG view. For now a stand-in with what the main window drives:
// its amplitude zoom, its trial selector, its axes size, its resize timer, its redraw with the
// full-redraw flag, its mapping-ready flag and the data state a workspace reset clears.

#include "mainwindow/componentlinks.h"
#include "views/qvornaeegviewboxes.h"

#include "widgets/qvornatrialselect.h"
#include "widgets/standins.h"
#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPointF>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <armadillo>

#include <array>

class QTimer;

namespace QVornaMainWindow {

class QVornaMain;

class QVornaEEGView : public QWidget {
  Q_OBJECT

public:
  explicit QVornaEEGView(QWidget* parent = nullptr);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // Lays out the axes; the stand-in has none.
  void arrangeAxes() {}
  // Redraws the view into device (null: its own pixmap); svg when drawing for SVG output.
  void refreshPixmap(QPaintDevice* device, bool svg);

  // The amplitude zoom steps: level 0 is the widest range, kLastZoomLevel the narrowest.
  static constexpr int kLastZoomLevel = 10;

  QPointer<QVornaMain> mainWindow; // told whether a further zoom step is possible
  QPointer<QWidget> trialSelector;
  // The boxes laid over the view: global power, legend and data-set labels.
  QPointer<QVornaEEGViewGPBox> globalPowerBox;
  QPointer<QVornaEEGViewLegendBox> legendBox;
  QPointer<QVornaEEGViewLabelBox> labelBox;
  // Binds the global-power box and the axes template to the navigator's format settings.
  void bindAxesToNavigator() { axesBoundToNavigator = true; }
  bool axesBoundToNavigator = false;
  // Single shot; its timeout lays the view out again at its current size.
  QTimer* resizeTimer = nullptr;
  int axesHeight = 500; // ten times the height the user sets
  int axesWidth = 500;
  int zoomLevel = 0;         // amplitude zoom step, 0 to kLastZoomLevel
  bool fullRedraw = false;   // decorations and segment separators are drawn while set
  bool mappingReady = false; // the loaded data can be shown as a map on the 3D head
  // The data state a workspace reset clears.
  bool drawData = false;               // the view draws its data
  bool dataLoaded = false;             // data are loaded into the view
  bool channelZoom = false;            // one channel fills the view
  bool individualSensorConfig = false; // the recording brought its own sensor positions
  QStringList dataSetNames;            // one per data set shown
  QStringList channelNames;
  QList<QPointF> channelPositions; // per channel, from the axes arrangement
  arma::mat sensorPositions;       // of the individual sensor configuration, one row per sensor
  QByteArray sensorFlags;          // one byte per sensor of the individual configuration
  std::array<arma::mat, 4> megSensorGeometry; // of the individual MEG sensor import
  // Showing a finished analysis's data set (stand-in: records the calls): data-set index, title,
  // mapping, drawing and legend flags.
  void setupAfterAnalysis(int dataSet, const QString& title, bool mapper, bool draw, bool legend) {
    Q_UNUSED(title);
    Q_UNUSED(mapper);
    Q_UNUSED(legend);
    shownDataSetIndices << dataSet;
    drawData = draw;
    dataLoaded = true;
  }
  QList<int> shownDataSetIndices;
  bool sensorConfigSet = false; // a sensor configuration came with the data
  QString sensorConfigPath;
  QString sensorConfigFolder;
  QString sensorConfigName;
  int zoomRequests = 0; // zoom slot calls, so the zoom actions' target can be seen
  int refreshes = 0;
  int timedResizes = 0;

public Q_SLOTS:
  void ZoomIn();
  void ZoomOut();
  void ZoomInOnSelection() {}
  // Sends the view a resize event with its current size.
  void timedResizeEvent();

private:
  void reportZoomSteps();

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  void createWiringStandIns();
  QPointer<QVornaWidgets::QVornaTrialSelect> trialSelect; // also held as trialSelector
  QAction* contextDefineAsBadAction = nullptr;
  QAction* contextDefineAsGoodAction = nullptr;
  QAction* contextZoomSensorAction = nullptr;
  QAction* contextRemoveFromGroupAction = nullptr;
public Q_SLOTS:
  void OnNVisibleChanEditingFinished();
  void OnNVisibleChanValueChanged(double value);
  void OnFirstVisibleChanChanged(int val);
  void OnNVisiblePointsEditingFinished();
  void OnNVisiblePointsValueChanged(double value);
  void OnFirstVisiblePointChanged(int value);
  void OnNVisibleChanApplyLink(int value);
  void OnNVisiblePointsApplyLink(int value);
  void OnNVisibleChanApply();
  void OnNVisiblePointsApply();
  void OnContextDefineAsBad();
  void OnContextDefineAsGood();
  void OnContextZoomChannel();
  void OnCurrentTrialChanged(int value);
  void OnPreviousTrial();
  void OnNextTrial();
  void OnShowAEM(bool checked);
  void OnShowTrials(bool checked);
  void OnNextParameter();
  void OnPreviousParameter();
  void OnSeconds();
  void OnMinutes();
  void OnTimeFormatDaytime();
  void OnHours();
  void OnMinTimeEdited();
  void OnMaxTimeEdited();
  void OnWindowSizeEdit();
  void OnTotalInterval();
  void OnCurrentParameterChanged(int value);
  // --- end of wiring stand-ins ---------------------------------------------------------
};

} // namespace QVornaMainWindow
