// The time and camera toolbars: their widgets, order and settings, the camera presets that reach
// the 3D viewer, and the time-axis slots that follow the GUI mode.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "shell/names.h"
#include "shell/pictograms.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornagraphicsview.h"
#include "vornamainwindowtest.h"
#include "widgets/standins.h"

#include <gtest/gtest.h>

#include <QtGui/QUndoStack>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>

namespace {

using QVornaMainWindow::QVornaMain;

// What a time slot left in the graphics view: the time unit button's action for the format
// slots, the navigation entry's text for the window slots.
struct TimeSlotTraceResult {
  QAction* unitAction = nullptr;
  QString navigation;
  bool operator==(const TimeSlotTraceResult&) const = default;
};

class TimeCameraToolbars : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    QVornaWidgets::standInCalls().clear();
  }
  const QStringList& calls() const { return QVornaWidgets::standInCalls(); }
  // A graphics scene of one 60 s trace, so that the view's time slots have a window to change.
  void buildGraphicsScene() {
    auto* ds = new vornaData::vornaDataSet();
    auto* trace = new vornaData::vornaDataTrace();
    trace->SampleRate = 100;
    trace->Data = arma::vec(6000, arma::fill::zeros);
    ds->dataTraces.push_back(trace);
    window->doc->dataSets.append(ds);
    window->graphicsView->buildScene();
    window->timeUnitToolButton->setDefaultAction(window->actionTotalInterval);
  }
  // Reads and resets what the last time slot left in the graphics view.
  TimeSlotTraceResult trace() {
    QUndoStack* stack = window->navigationUndoStack;
    TimeSlotTraceResult t{window->timeUnitToolButton->defaultAction(),
                          stack->count() ? stack->command(stack->count() - 1)->text() : QString()};
    window->timeUnitToolButton->setDefaultAction(window->actionTotalInterval);
    stack->clear();
    return t;
  }
  std::unique_ptr<QVornaMain> window;
};

TEST_F(TimeCameraToolbars, TimeToolBarHoldsItsWidgetsLeftOfTheTotalInterval) {
  const QList<QAction*> actions = window->timeToolBar->actions();
  QList<QWidget*> widgets;
  for (QAction* action : actions)
    widgets << window->timeToolBar->widgetForAction(action);
  const QList<QWidget*> expected = {
      window->timeUnitToolButton,    window->minTimeLabel,          window->minTimeSpin,
      window->timeToolBarSpacers[0], window->maxTimeLabel,          window->maxTimeSpin,
      window->timeToolBarSpacers[1], window->windowSizeLabel,       window->timeToolBarSpacers[2],
      window->windowSizeSpin,        window->timeToolBarSpacers[3], window->timeToolBarSpacers[4]};
  ASSERT_EQ(actions.size(), expected.size() + 1);
  EXPECT_EQ(widgets.mid(0, expected.size()), expected);
  EXPECT_EQ(actions.last(), window->actionTotalInterval);
  EXPECT_EQ(window->timeUnitToolButton->defaultAction(), window->actionTimeFormatDaytime);
  EXPECT_EQ(window->timeUnitToolButton->actions(),
            (QList<QAction*>{window->actionTimeFormatDaytime, window->actionSecs,
                             window->actionMins, window->actionHours}));
  EXPECT_EQ(window->timeUnitToolButton->popupMode(), QToolButton::MenuButtonPopup);
  EXPECT_EQ(window->timeUnitToolButton->toolTip(), QStringLiteral("set time unit"));
  EXPECT_EQ(window->timeToolBar->allowedAreas(), Qt::TopToolBarArea | Qt::BottomToolBarArea);
  const std::pair<QDoubleSpinBox*, const char*> spins[] = {
      {window->minTimeSpin, "set left window limit [s]"},
      {window->maxTimeSpin, "set right window limit [s]"},
      {window->windowSizeSpin, "set window size [s]"}};
  for (const auto& [spin, tip] : spins) {
    EXPECT_EQ(spin->toolTip(), QLatin1String(tip));
    EXPECT_EQ(spin->decimals(), 2);
    EXPECT_EQ(spin->minimum(), 0.0);
    EXPECT_EQ(spin->maximum(), 2000.0);
    EXPECT_EQ(spin->maximumWidth(), 75);
  }
  // Loading data changes the maximum of these same spin boxes.
  EXPECT_EQ(window->timeLeftSpin.data(), window->minTimeSpin.data());
}

TEST_F(TimeCameraToolbars, PictureLabelsShowTheirResourceImagesScaledIntoTheirBox) {
  const std::pair<QLabel*, const char*> labels[] = {
      {window->minTimeLabel, ":/Resource/MinTime.png"},
      {window->maxTimeLabel, ":/Resource/MaxTime.png"},
      {window->windowSizeLabel, ":/Resource/TotalInterval.png"},
      {window->cameraThetaLabel, ":/Resource/CameraTheta_60.png"},
      {window->cameraPhiLabel, ":/Resource/CameraPhi_60.png"},
      {window->cameraZoomLabel, ":/Resource/CameraZoom_60.png"}};
  for (const auto& [label, resource] : labels) {
    ASSERT_NE(label, nullptr) << resource;
    // The drawing of the resource image, made at the box's size so it stays sharp.
    ASSERT_FALSE(QPixmap(QLatin1String{resource}).isNull()) << resource;
    const QPixmap shown = label->pixmap();
    ASSERT_FALSE(shown.isNull()) << resource;
    EXPECT_EQ(shown.toImage(),
              QVornaIcons::pixmap(QLatin1String{resource}, QSize(32, 32)).toImage())
        << resource;
    EXPECT_TRUE(label->hasScaledContents()) << resource;
    EXPECT_EQ(label->maximumSize(), QSize(32, 32)) << resource;
  }
}

TEST_F(TimeCameraToolbars, CameraPresetsAndTheViewerFollowTheSpins) {
  struct Preset {
    QDoubleSpinBox* spin;
    double minimum, maximum, step, value;
    bool wrapping;
    const char* slot;
  };
  const Preset presets[] = {
      {window->cameraThetaSpin, 0, 180, 0.5, 90, false, "OnCameraThetaSpin"},
      {window->cameraPhiSpin, -180, 180, 0.5, 180, false, "OnCameraPhiSpin"},
      {window->cameraZoomSpin, 0.0001, 20, 0.1, 10, false, "OnCameraZoomSpin"}};
  for (const Preset& preset : presets) {
    SCOPED_TRACE(preset.slot);
    // The spin box keeps its two default decimals, to which it rounds its range.
    EXPECT_DOUBLE_EQ(preset.spin->minimum(),
                     QString::number(preset.minimum, 'f', preset.spin->decimals()).toDouble());
    EXPECT_EQ(preset.spin->maximum(), preset.maximum);
    EXPECT_EQ(preset.spin->singleStep(), preset.step);
    EXPECT_EQ(preset.spin->value(), preset.value);
    EXPECT_EQ(preset.spin->wrapping(), preset.wrapping);
    EXPECT_TRUE(preset.spin->isAccelerated());
    preset.spin->setValue(preset.value - 1);
    const double reached = preset.spin == window->cameraThetaSpin ? window->glViewer->m_cameraTheta
                           : preset.spin == window->cameraPhiSpin ? window->glViewer->m_cameraPhi
                                                                  : window->glViewer->m_zoom;
    EXPECT_EQ(reached, preset.value - 1);
  }
  // Order on the toolbar: polar angle, azimuth, zoom, each after its picture.
  QList<QWidget*> widgets;
  for (QAction* action : window->cameraToolBar->actions())
    widgets << window->cameraToolBar->widgetForAction(action);
  EXPECT_EQ(widgets, (QList<QWidget*>{window->cameraThetaLabel, window->cameraThetaSpin,
                                      window->cameraPhiLabel, window->cameraPhiSpin,
                                      window->cameraZoomLabel, window->cameraZoomSpin}));
}

// What a time slot left in the graphics view: the time unit button's action for the format
// slots, the navigation entry's text for the window slots. The slots reach the view in front in
// every GUI mode: the graphics view while it is, never while the EEG view is.
TEST_F(TimeCameraToolbars, TimeSlotsFollowTheViewInFront) {
  buildGraphicsScene();
  using Slot = void (QVornaMain::*)();
  const std::tuple<Slot, QAction*, const char*> slots[] = {
      {&QVornaMain::OnTimeFormatDaytime, window->actionTimeFormatDaytime, ""},
      {&QVornaMain::OnSeconds, window->actionSecs, ""},
      {&QVornaMain::OnMinutes, window->actionMins, ""},
      {&QVornaMain::OnHours, window->actionHours, ""},
      {&QVornaMain::OnMinTimeEdited, nullptr, "Set left limit"},
      {&QVornaMain::OnMaxTimeEdited, nullptr, "Set right limit"},
      {&QVornaMain::OnWindowSizeEdit, nullptr, "Set window size"},
      {&QVornaMain::OnTotalInterval, nullptr, "Total interval"}};
  // The view a switch of the GUI mode brings to the front.
  const auto front = [&](bool graphics) {
    window->guiMode = graphics ? QVorna::VIEWAVERAGEMode : QVorna::ECGMode;
    window->setupCentralView(graphics ? QVorna::ECGMode : QVorna::VIEWAVERAGEMode);
    ASSERT_EQ(window->timeAxisView(), graphics ? 1 : 2);
  };
  for (const bool graphics : {true, false}) {
    front(graphics);
    for (int mode = 0; mode <= QVorna::InvalidGuiMode; ++mode) {
      SCOPED_TRACE(mode * 2 + int(graphics));
      window->guiMode = mode;
      for (const auto& [slot, action, text] : slots) {
        (window.get()->*slot)();
        const TimeSlotTraceResult expected{graphics && action ? action
                                                              : window->actionTotalInterval,
                                           graphics ? QLatin1String(text) : QString()};
        EXPECT_EQ(trace(), expected) << text;
      }
    }
  }
  front(true);
}

TEST_F(TimeCameraToolbars, TimeUnitActionsReachTheDispatchingSlots) {
  buildGraphicsScene();
  window->guiMode = QVorna::ECGMode;
  const std::pair<QAction*, int> actions[] = {{window->actionSecs, 1},
                                              {window->actionMins, 2},
                                              {window->actionHours, 3},
                                              {window->actionTimeFormatDaytime, 0}};
  for (const auto& [action, format] : actions) {
    action->setEnabled(true);
    action->trigger();
    EXPECT_EQ(window->doc->graphicsScales->timeFormat, format);
    EXPECT_EQ(window->timeUnitToolButton->defaultAction(), action);
  }
  // The spin boxes and the total interval go straight to the graphics view.
  Q_EMIT window->minTimeSpin->editingFinished();
  EXPECT_EQ(trace().navigation, QStringLiteral("Set left limit"));
  window->actionTotalInterval->setEnabled(true);
  window->actionTotalInterval->trigger();
  EXPECT_EQ(trace().navigation, QStringLiteral("Total interval"));
}

TEST_F(TimeCameraToolbars, GraphTypeSlotsRenderTheirSeries) {
  window->glViewer->operations.clear();
  window->OnGraphTypeDataSets();
  window->OnGraphTypeDataSetsInfo();
  window->OnShowSensors(true);
  window->OnShowSensors(false);
  EXPECT_EQ(window->glViewer->operations, (QStringList{QStringLiteral("renderGraphPictures 6"),
                                                       QStringLiteral("renderGraphPictures 7")}));
}

} // namespace
