// The time and camera toolbars: their widgets, order and settings, the camera presets that reach
// the 3D viewer, and the time-axis slots that follow the GUI mode.
#include "shell/names.h"
#include "shell/pictograms.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornamainwindowtest.h"
#include "widgets/standins.h"

#include <gtest/gtest.h>

#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolBar>

namespace {

using QVornaMainWindow::QVornaMain;

class TimeCameraToolbars : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    QVornaWidgets::standInCalls().clear();
  }
  const QStringList& calls() const { return QVornaWidgets::standInCalls(); }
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
    QVornaWidgets::standInCalls().clear();
    preset.spin->setValue(preset.value - 1);
    EXPECT_EQ(calls(), QStringList{QStringLiteral("QVornaGLViewer::%1(%2)")
                                       .arg(QLatin1String(preset.slot))
                                       .arg(preset.value - 1)});
  }
  // Order on the toolbar: polar angle, azimuth, zoom, each after its picture.
  QList<QWidget*> widgets;
  for (QAction* action : window->cameraToolBar->actions())
    widgets << window->cameraToolBar->widgetForAction(action);
  EXPECT_EQ(widgets, (QList<QWidget*>{window->cameraThetaLabel, window->cameraThetaSpin,
                                      window->cameraPhiLabel, window->cameraPhiSpin,
                                      window->cameraZoomLabel, window->cameraZoomSpin}));
}

TEST_F(TimeCameraToolbars, TimeSlotsFollowTheGuiMode) {
  const std::pair<void (QVornaMain::*)(), const char*> slots[] = {
      {&QVornaMain::OnTimeFormatDaytime, "OnTimeFormatDaytime"},
      {&QVornaMain::OnSeconds, "OnSeconds"},
      {&QVornaMain::OnMinutes, "OnMinutes"},
      {&QVornaMain::OnHours, "OnHours"},
      {&QVornaMain::OnMinTimeEdited, "OnMinTimeEdited"},
      {&QVornaMain::OnMaxTimeEdited, "OnMaxTimeEdited"},
      {&QVornaMain::OnWindowSizeEdit, "OnWindowSizeEdit"},
      {&QVornaMain::OnTotalInterval, "OnTotalInterval"}};
  for (int mode = 0; mode <= QVorna::InvalidGuiMode; ++mode) {
    SCOPED_TRACE(mode);
    const bool graphics =
        mode <= QVorna::VIEWRAWMode && mode != QVorna::ERPERFMode && mode != QVorna::WAVELETMode;
    window->guiMode = mode;
    for (const auto& [slot, name] : slots) {
      QVornaWidgets::standInCalls().clear();
      (window.get()->*slot)();
      const QStringList expected =
          graphics ? QStringList{QStringLiteral("QVornaGraphicsView::") + QLatin1String(name)}
                   : QStringList{};
      EXPECT_EQ(calls(), expected) << name;
    }
  }
}

TEST_F(TimeCameraToolbars, TimeUnitActionsReachTheDispatchingSlots) {
  window->guiMode = QVorna::ECGMode;
  const std::pair<QAction*, const char*> actions[] = {
      {window->actionTimeFormatDaytime, "OnTimeFormatDaytime"},
      {window->actionSecs, "OnSeconds"},
      {window->actionMins, "OnMinutes"},
      {window->actionHours, "OnHours"}};
  for (const auto& [action, name] : actions) {
    QVornaWidgets::standInCalls().clear();
    action->setEnabled(true);
    action->trigger();
    EXPECT_EQ(calls(), QStringList{QStringLiteral("QVornaGraphicsView::") + QLatin1String(name)});
  }
  // The spin boxes and the total interval go straight to the graphics view.
  QVornaWidgets::standInCalls().clear();
  Q_EMIT window->minTimeSpin->editingFinished();
  window->actionTotalInterval->setEnabled(true);
  window->actionTotalInterval->trigger();
  EXPECT_EQ(calls(), (QStringList{QStringLiteral("QVornaGraphicsView::OnMinTimeEdited"),
                                  QStringLiteral("QVornaGraphicsView::OnTotalInterval")}));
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
