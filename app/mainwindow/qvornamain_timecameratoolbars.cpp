// The time and camera toolbars, and the main window's small slots that pass time-axis, zoom and
// 3D-picture commands on to the view of the current GUI mode.
#include "mainwindow/qvornamain.h"

#include "shell/names.h"
#include "shell/pictograms.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornagraphicsview.h"

#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLabel>

namespace QVornaMainWindow {

namespace {

QLabel* pictureLabel(const char* resource) {
  auto* label = new QLabel;
  label->setPixmap(QVornaIcons::pixmap(QLatin1String(resource), QSize(32, 32)));
  label->setScaledContents(true);
  return label;
}

} // namespace

// The toolbar, actionTotalInterval and the time-unit actions must exist before this runs. Each
// insertion goes directly in front of actionTotalInterval, so widgets appear left to right in the
// order they are inserted.
void QVornaMain::createTimeToolBar() {
  // Five empty labels serve as gaps; the insertion list below uses indexes 0 to 4, so the count
  // and that list must change together.
  for (int gap = 0; gap < 5; ++gap)
    timeToolBarSpacers.append(new QLabel);
  minTimeLabel = pictureLabel(":/Resource/MinTime.png");
  maxTimeLabel = pictureLabel(":/Resource/MaxTime.png");
  windowSizeLabel = pictureLabel(":/Resource/TotalInterval.png");
  minTimeSpin = new QDoubleSpinBox;
  maxTimeSpin = new QDoubleSpinBox;
  windowSizeSpin = new QDoubleSpinBox;
  timeUnitToolButton = new QToolButton;
  timeUnitToolButton->setPopupMode(QToolButton::MenuButtonPopup);
  timeUnitToolButton->addActions({actionTimeFormatDaytime, actionSecs, actionMins, actionHours});
  timeToolBar->insertWidget(actionTotalInterval, timeUnitToolButton);
  timeUnitToolButton->setDefaultAction(actionTimeFormatDaytime);
  for (QWidget* widget : std::initializer_list<QWidget*>{
           minTimeLabel, minTimeSpin, timeToolBarSpacers[0], maxTimeLabel, maxTimeSpin,
           timeToolBarSpacers[1], windowSizeLabel, timeToolBarSpacers[2], windowSizeSpin,
           timeToolBarSpacers[3], timeToolBarSpacers[4]})
    timeToolBar->insertWidget(actionTotalInterval, widget);
  // This table is built after the widgets, since it copies their pointers. Its order must match
  // tips: row 1, for example, pairs maxTimeSpin with the right-limit tip.
  const std::pair<QLabel*, QDoubleSpinBox*> rows[] = {
      {minTimeLabel, minTimeSpin}, {maxTimeLabel, maxTimeSpin}, {windowSizeLabel, windowSizeSpin}};
  const char* const tips[] = {"set left window limit [s]", "set right window limit [s]",
                              "set window size [s]"};
  for (int row = 0; row < 3; ++row) {
    auto [label, spin] = rows[row];
    label->setMaximumHeight(32);
    label->setMaximumWidth(32);
    spin->setMaximumWidth(75);
    spin->setDecimals(2);
    spin->setMinimum(0);
    spin->setMaximum(2000);
    spin->setToolTip(tr(tips[row]));
  }
  timeUnitToolButton->setMaximumHeight(32);
  timeUnitToolButton->setMaximumWidth(82);
  // This has to follow setDefaultAction, which copies the action's own tool tip onto the button.
  timeUnitToolButton->setToolTip(tr("set time unit"));
  timeToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  minTimeSpin->setObjectName(QStringLiteral("minTimeSpin"));
  maxTimeSpin->setObjectName(QStringLiteral("maxTimeSpin"));
  windowSizeSpin->setObjectName(QStringLiteral("windowSizeSpin"));
  // Loading data sets these spin boxes' maximum through the same pointers.
  timeLeftSpin = minTimeSpin;
  // Both names now point at one spin box, so a limit or value set through either shows up in the
  // other.
  timeRightSpin = maxTimeSpin;
  timeSizeSpin = windowSizeSpin;
}

void QVornaMain::createCameraToolBar() {
  cameraPhiLabel = new QLabel;
  cameraThetaLabel = new QLabel;
  cameraZoomLabel = new QLabel;
  cameraPhiSpin = new QDoubleSpinBox;
  cameraThetaSpin = new QDoubleSpinBox;
  cameraZoomSpin = new QDoubleSpinBox;
  cameraPhiSpin->setObjectName(QStringLiteral("cameraPhiSpin"));
  cameraThetaSpin->setObjectName(QStringLiteral("cameraThetaSpin"));
  cameraZoomSpin->setObjectName(QStringLiteral("cameraZoomSpin"));
  for (QWidget* widget :
       std::initializer_list<QWidget*>{cameraThetaLabel, cameraThetaSpin, cameraPhiLabel,
                                       cameraPhiSpin, cameraZoomLabel, cameraZoomSpin})
    cameraToolBar->addWidget(widget);
  const std::pair<QLabel*, const char*> pictures[] = {
      {cameraThetaLabel, ":/Resource/CameraTheta_60.png"},
      {cameraPhiLabel, ":/Resource/CameraPhi_60.png"},
      {cameraZoomLabel, ":/Resource/CameraZoom_60.png"}};
  for (const auto& [label, resource] : pictures) {
    label->setPixmap(QVornaIcons::pixmap(QLatin1String(resource), QSize(32, 32)));
    label->setScaledContents(true);
    label->setMaximumWidth(32);
    label->setMaximumHeight(32);
  }
  // The ranges must come before the start values below. A new QDoubleSpinBox ends at 99.99, so
  // setting phi to 180 first would leave it at 99.99.
  cameraThetaSpin->setRange(0, 180);
  cameraPhiSpin->setRange(-180, 180);
  cameraZoomSpin->setRange(0.0001, 20);
  cameraThetaSpin->setWrapping(false);
  // Without wrapping, phi stops at its ends: starting from 180, a step up stays at 180 and a step
  // down gives 179.5.
  cameraPhiSpin->setWrapping(false);
  for (QDoubleSpinBox* spin : {cameraThetaSpin.data(), cameraPhiSpin.data(), cameraZoomSpin.data()})
    spin->setAccelerated(true);
  cameraThetaSpin->setSingleStep(0.5);
  cameraPhiSpin->setSingleStep(0.5);
  cameraZoomSpin->setSingleStep(0.1);
  // Set before any connection exists, so no slot hears it.
  cameraThetaSpin->setValue(90);
  cameraPhiSpin->setValue(180);
  cameraZoomSpin->setValue(10);
}

// Returns 2 when the EEG view's container is the first tab, 1 otherwise, and 0 while the tab
// widget or either view is missing.
int QVornaMain::timeAxisView() const {
  // The view in front, in every layout: a sub-layout keeps the view of its analysis in front.
  if (!centralTabWidget || !eegView || !graphicsView)
    return 0;
  // The test looks at tab 0, not at the selected tab, so code that reorders the tabs also changes
  // where time commands go.
  return centralTabWidget->widget(0) == eegViewContainer.data() ? 2 : 1;
}

// Takes one member function of each view class and calls at most one of them. Two template
// parameters are needed because pointers to members of different classes have different types.
// With result 0 the command is dropped without a message.
template <class Slot, class EegSlot>
void QVornaMain::dispatchTimeAxis(Slot graphicsSlot, EegSlot eegSlot) {
  switch (timeAxisView()) {
  case 1:
    if (graphicsView)
      (graphicsView->*graphicsSlot)();
    break;
  case 2:
    if (eegView)
      (eegView->*eegSlot)();
    break;
  default:
    break;
  }
}

void QVornaMain::OnTimeFormatDaytime() {
  dispatchTimeAxis(&QVornaGraphicsView::OnTimeFormatDaytime, &QVornaEEGView::OnTimeFormatDaytime);
}
void QVornaMain::OnSeconds() {
  dispatchTimeAxis(&QVornaGraphicsView::OnSeconds, &QVornaEEGView::OnSeconds);
}
void QVornaMain::OnMinutes() {
  dispatchTimeAxis(&QVornaGraphicsView::OnMinutes, &QVornaEEGView::OnMinutes);
}
void QVornaMain::OnHours() {
  dispatchTimeAxis(&QVornaGraphicsView::OnHours, &QVornaEEGView::OnHours);
}
// No value travels with this call or the next two; the slots of the chosen view are called without
// arguments.
void QVornaMain::OnMinTimeEdited() {
  dispatchTimeAxis(&QVornaGraphicsView::OnMinTimeEdited, &QVornaEEGView::OnMinTimeEdited);
}
void QVornaMain::OnMaxTimeEdited() {
  dispatchTimeAxis(&QVornaGraphicsView::OnMaxTimeEdited, &QVornaEEGView::OnMaxTimeEdited);
}
void QVornaMain::OnWindowSizeEdit() {
  dispatchTimeAxis(&QVornaGraphicsView::OnWindowSizeEdit, &QVornaEEGView::OnWindowSizeEdit);
}
void QVornaMain::OnTotalInterval() {
  dispatchTimeAxis(&QVornaGraphicsView::OnTotalInterval, &QVornaEEGView::OnTotalInterval);
}

// Zooming skips timeAxisView and goes to the EEG view even when the graphics view is in the first
// tab.
void QVornaMain::ZoomIn() {
  if (eegView)
    eegView->ZoomIn();
}
void QVornaMain::ZoomOut() {
  if (eegView)
    eegView->ZoomOut();
}

// Differs from OnGraphTypeDataSetsInfo only in the number handed to renderGraphPictures, 6 here
// and 7 there. The update comes last so that the repaint it asks for follows the new pictures.
void QVornaMain::OnGraphTypeDataSets() {
  if (!glViewer)
    return;
  glViewer->renderGraphPictures(6);
  glViewer->update();
}
void QVornaMain::OnGraphTypeDataSetsInfo() {
  if (!glViewer)
    return;
  glViewer->renderGraphPictures(7);
  glViewer->update();
}
// The checked state is ignored here: the slot only asks the viewer to update.
void QVornaMain::OnShowSensors(bool) {
  if (glViewer)
    glViewer->update();
}

void QVornaMain::OpenRaw() {}
void QVornaMain::SaveRaw() {}
void QVornaMain::logLoadingMessage(const QString&, const QString&) {}

} // namespace QVornaMainWindow
