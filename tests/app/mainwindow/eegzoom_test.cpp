// The EEG view's zoom history as the zoom actions, the context menu's "Zoom sensor" and a double
// click (which appends a channel level) drive it.
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "eegsinedata.h"
#include "views/qvornaeegview.h"
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "shell/names.h"

#include <gtest/gtest.h>

namespace {

using QVornaMainWindow::QVornaEEGView;

class EegZoom : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    window->setDataFormat(QVorna::VPD, false);
    // From a graphics-view mode into an EEG-view mode: the zoom actions follow the EEG view.
    window->setAnalysisType(QVorna::ECG, true);
    window->setAnalysisType(QVorna::VIEWAVERAGE, true);
    showSineData();
  }
  // Ten sine channels as the finished handler shows them, tiled.
  void showSineData() {
    vornaTest::appendSineData(*window, 10);
    view().resize(400, 300);
    window->setActionCheck(QStringLiteral("AxesArrTiled"), true, false);
    view().setupAfterAnalysis(0, QString(), false, true, false);
    view().refreshPixmap(); // makes level 0
  }
  QVornaEEGView& view() { return *window->eegView; }
  // The panel marked as the zoom target: channel panels first, then group panels (+1000).
  int target() {
    for (int c = 0; c < view().channelAxes.size(); ++c)
      if (view().channelAxes[c].zoomTarget)
        return c;
    for (int g = 0; g < view().groupAxes.size(); ++g)
      if (view().groupAxes[g].zoomTarget)
        return 1000 + g;
    return -1;
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
};

TEST_F(EegZoom, ChannelLevelAfterAStepBackForgetsTheLaterLevels) {
  QVornaEEGView& v = view();
  ASSERT_EQ(v.zoomRanges.size(), 1);
  v.zoomToChannel(1);
  v.zoomToChannel(2);
  v.zoomToChannel(3);
  ASSERT_EQ(v.zoomRanges.size(), 4);
  window->actionZoomOut->trigger(); // level 2 of 4
  EXPECT_EQ(v.zoomLevel, 2);
  EXPECT_EQ(target(), 2);
  EXPECT_TRUE(window->actionZoomIn->isEnabled());

  v.zoomToChannel(7); // what a double click on channel 7 does
  EXPECT_EQ(v.zoomLevel, 3);
  EXPECT_EQ(v.zoomChannelAxesIndex, (QList<int>{-1, 1, 2, 7}));
  EXPECT_EQ(v.zoomToChannelAxes, (QList<bool>{false, true, true, true}));
  EXPECT_FALSE(window->actionZoomIn->isEnabled());
  EXPECT_TRUE(window->actionZoomOut->isEnabled());
  EXPECT_EQ(target(), 7);
  EXPECT_EQ(v.zoomedAxesIndex, 7);
  // A square window around the panel's centre that holds the whole panel, the panel taking
  // three quarters of its larger side (room for the name and the tick labels).
  const QPointF c = v.panelCentres[7];
  const QVornaMainWindow::ZoomRange r = v.zoomRanges[3];
  const QRectF& panel = v.channelAxes[7].plotRect;
  const double half =
      std::max(panel.width() / v.canvasWidth, panel.height() / v.canvasHeight) / 2.0 / 0.75;
  ASSERT_GT(half, 0.04);
  EXPECT_DOUBLE_EQ(r.xBegin, c.x() + 0.5 - half);
  EXPECT_DOUBLE_EQ(r.xEnd, c.x() + 0.5 + half);
  EXPECT_DOUBLE_EQ(r.yBegin, c.y() + 0.5 - half);
  EXPECT_DOUBLE_EQ(r.yEnd, c.y() + 0.5 + half);

  const int refreshes = v.refreshes;
  window->actionZoomIn->setEnabled(true);
  window->actionZoomIn->trigger(); // at the last level
  EXPECT_EQ(v.zoomLevel, 3);
  EXPECT_EQ(v.refreshes, refreshes) << "a step that goes nowhere does not repaint";
  for (int step = 0; step < 3; ++step)
    window->actionZoomOut->trigger();
  EXPECT_EQ(v.zoomLevel, 0);
  EXPECT_EQ(target(), -1);
  EXPECT_FALSE(window->actionZoomOut->isEnabled());
  const int atZero = v.refreshes;
  v.ZoomOut();
  EXPECT_EQ(v.zoomLevel, 0);
  EXPECT_EQ(v.refreshes, atZero);
  window->actionZoomIn->trigger(); // and forward again through the kept levels
  EXPECT_EQ(target(), 1);
  EXPECT_EQ(v.zoomedAxesIndex, 1) << "the repaint draws the level's channel";
}

// Data alone (a recording opened, paged or not) give the history no step: Navigate backward and
// forward are off and say why, and each comes on once the history has a step its way.
TEST_F(EegZoom, NavigateEntriesAreOffWithoutAStepAndSayWhy) {
  QVornaEEGView& v = view();
  window->updateDataActions();
  QAction* back = window->actionZoomOut;
  QAction* forward = window->actionZoomIn;
  const QString backTip = QStringLiteral("Navigate backward");
  EXPECT_FALSE(back->isEnabled());
  EXPECT_FALSE(forward->isEnabled());
  EXPECT_TRUE(back->toolTip().startsWith(QStringLiteral("Navigate backward: no earlier view")))
      << back->toolTip().toStdString();
  EXPECT_TRUE(forward->toolTip().startsWith(QStringLiteral("Navigate forward: no later view")))
      << forward->toolTip().toStdString();
  v.zoomToChannel(2);
  window->updateDataActions(); // a later enabling round keeps what the history allows
  EXPECT_TRUE(back->isEnabled());
  EXPECT_EQ(back->toolTip(), backTip);
  EXPECT_FALSE(forward->isEnabled());
  back->trigger();
  EXPECT_FALSE(back->isEnabled());
  EXPECT_TRUE(forward->isEnabled());
  EXPECT_EQ(forward->toolTip(), QStringLiteral("Move to next view"));
}

TEST_F(EegZoom, ZoomSensorStepsBackFromAZoomedLevel) {
  QVornaEEGView& v = view();
  v.contextChannel = 4;
  v.zoomSensorAction->trigger();
  EXPECT_EQ(v.zoomLevel, 1);
  EXPECT_EQ(target(), 4);
  v.contextChannel = 6;
  v.zoomSensorAction->trigger(); // a channel level is shown: step back
  EXPECT_EQ(v.zoomLevel, 0);
  EXPECT_EQ(v.zoomRanges.size(), 2);
  v.zoomSensorAction->trigger();
  EXPECT_EQ(v.zoomLevel, 1);
  EXPECT_EQ(target(), 6);
  EXPECT_EQ(v.zoomRanges.size(), 2) << "the level of channel 4 is forgotten";
  v.globalPowerEnlarged = true; // an enlarged global-power panel also steps back
  v.zoomSensorAction->trigger();
  EXPECT_EQ(v.zoomLevel, 0);
}

TEST_F(EegZoom, GroupLevelScalesWithTheGroupPanelSize) {
  QVornaEEGView& v = view();
  v.groupAxes.resize(2);
  v.groupCentres = {QPointF(0.1, -0.2), QPointF(-0.3, 0.25)};
  window->navigator->viewScaleFactor = 2.0;
  v.zoomToGroup(1);
  const QVornaMainWindow::ZoomRange r = v.zoomRanges.last();
  EXPECT_NEAR(r.xEnd - r.xBegin, 0.16, 1e-7);
  EXPECT_NEAR((r.xBegin + r.xEnd) / 2, 0.2, 1e-12);
  EXPECT_NEAR((r.yBegin + r.yEnd) / 2, 0.75, 1e-12);
  EXPECT_EQ(target(), 1001);
  EXPECT_EQ(v.zoomGroupAxesIndex.last(), 1);
  EXPECT_FALSE(v.zoomToChannelAxes.last());
  v.zoomToGroup(2); // no such group panel
  v.zoomToChannel(-1);
  v.zoomToChannel(10);
  EXPECT_EQ(v.zoomRanges.size(), 2);
}

TEST_F(EegZoom, TheNextRecordingOpensAtTheWholeViewAfterAChannelZoom) {
  QVornaEEGView& v = view();
  v.zoomToChannel(3); // what a double click on channel 3 does
  ASSERT_EQ(v.zoomLevel, 1);
  ASSERT_TRUE(window->actionZoomOut->isEnabled());
  // Opening the next recording resets the window first, then shows the new data set.
  ASSERT_TRUE(window->NewVorna(true));
  EXPECT_EQ(v.zoomLevel, 0);
  EXPECT_EQ(v.zoomRanges.size(), 1);
  EXPECT_FALSE(window->actionZoomOut->isEnabled());
  EXPECT_FALSE(window->actionZoomIn->isEnabled());
  showSineData();
  // The whole canvas, no panel singled out: the repaint draws every panel.
  EXPECT_EQ(target(), -1);
  EXPECT_FALSE(v.zoomToChannelAxes.value(v.zoomLevel, true));
  EXPECT_FALSE(v.zoomToGroupAxes.value(v.zoomLevel, true));
}

} // namespace
