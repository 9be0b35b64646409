// What reaches the head colours and the legend from outside the viewer: the study dialog's
// colouring settings, the navigator's amplitude limits and the interval dock's current interval.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "mainwindow/qvornamain.h"
#include "viewer3d/headmodel.h"
#include "viewer3d/qvornaglviewer.h"
#include "vornamainwindowtest.h"

#include <QtGui/QAction>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QSpinBox>

#include <gtest/gtest.h>

namespace {

TEST(MapColourWiring, DialogSettingsRecolourAndStatisticsModesShowSmoothTransitions) {
  auto window = vornaTest::mainWindow();
  QVornaDialogs::QVornaConfigureStudyDialog& dialog = *window->configureStudyDialog;
  QVornaDockWidgets::QVornaGLViewer& viewer = *window->glViewer;
  struct Spin {
    const char* name;
    double low, high, value;
  };
  const Spin spins[] = {
      {"pvalueUpperMinSpin", 0, 1, 0.95},       {"upperMinTSpin", 0, 100, 1.725},
      {"lowerMaxTSpin", -100, 0, -10},          {"upperFSpin", 0, 2000, 10},
      {"cutrealbotSpin", -3.1, 3.1, -0.07},     {"cutrealbotEdgeWidthSpin", 0, 0.09, 0.01},
      {"coverByDistanceSpin", 0.001, 0.2, 0.02}};
  for (const Spin& s : spins) {
    auto* spin = dialog.findChild<QDoubleSpinBox*>(QLatin1String(s.name));
    ASSERT_NE(spin, nullptr) << s.name;
    EXPECT_DOUBLE_EQ(spin->minimum(), s.low) << s.name;
    EXPECT_DOUBLE_EQ(spin->maximum(), s.high) << s.name;
    EXPECT_DOUBLE_EQ(spin->value(), s.value) << s.name;
  }
  EXPECT_EQ(dialog.currentColorMode, 0);
  viewer.m_headColorsDirty = false;
  dialog.OnVIEWAVERAGEPColor();
  EXPECT_EQ(dialog.currentColorMode, 2);
  EXPECT_EQ(viewer.m_renderType, 1);
  EXPECT_TRUE(viewer.m_headColorsDirty);
  EXPECT_EQ(viewer.colourSettings().colorMode, 2);
  // Thresholds, cover range and edge width are read by the viewer from the dialog.
  dialog.tEdgeWidthSpin->setValue(0.02);
  dialog.pcolorCoverRangeSpin->setValue(0.7);
  EXPECT_DOUBLE_EQ(viewer.colourSettings().edge, 0.02);
  EXPECT_FLOAT_EQ(viewer.colourSettings().coverRange, 0.7f);
  dialog.cutrealbotSpin->setValue(0.01);
  EXPECT_FLOAT_EQ(viewer.colourSettings().cutRealBot, 0.01f);
  dialog.cutrealbotEdgeWidthSpin->setValue(0.02);
  EXPECT_FLOAT_EQ(viewer.colourSettings().coverEdgeWidth, 0.02f);
  // Back to N colours: the count of the render type on show.
  dialog.OnVIEWAVERAGESetRenderType(0);
  dialog.OnVIEWAVERAGENColor();
  EXPECT_EQ(dialog.currentColorMode, 0);
  dialog.ncolorEdit->setValue(12);
  EXPECT_EQ(viewer.colourSettings().nColors, 12);
}

TEST(MapColourWiring, AmplitudeLimitsAndTheCurrentIntervalReachTheViewer) {
  auto window = vornaTest::mainWindow();
  QVornaDockWidgets::QVornaGLViewer& viewer = *window->glViewer;
  QVornaDockWidgets::QVornaNavigator& navigator = *viewer.links.navigator;
  viewer.m_headColorsDirty = false;
  viewer.m_legendDirty = false;
  navigator.navigateType = 0;
  navigator.OnMaxAmpValueChanged(7.5);
  EXPECT_TRUE(viewer.m_headColorsDirty);
  EXPECT_TRUE(viewer.m_legendDirty);
  EXPECT_FLOAT_EQ(viewer.colourSettings().ampHigh, 7.5f);

  QVornaDockWidgets::QVornaIntervalManager& intervals = *viewer.links.intervalManager;
  intervals.viewSpanCount = 6;
  viewer.m_headColorsDirty = false;
  intervals.setCurrentView(4);
  EXPECT_EQ(viewer.m_displayedInterval, 4);
  EXPECT_TRUE(viewer.m_headColorsDirty);
  intervals.setCurrentView(40);
  EXPECT_EQ(viewer.m_displayedInterval, 6);
}

// A map beyond the navigator's range: the bar keeps the range and its ends say that the head
// shows the values past them clipped; a new interval within the range drops the marks.
TEST(MapColourWiring, TheLegendMarksTheEndsAMapGoesBeyond) {
  auto window = vornaTest::mainWindow();
  QVornaDockWidgets::QVornaGLViewer& viewer = *window->glViewer;
  QVornaDockWidgets::QVornaNavigator& navigator = *viewer.links.navigator;
  navigator.navigateType = 0;
  navigator.OnMaxAmpValueChanged(4.81);
  navigator.OnMinAmpValueChanged(-4.81);
  arma::mat map(QVorna3dHelpers::kHeadVertices, 2, arma::fill::zeros);
  map(10, 0) = 5.9;
  map(11, 0) = -3.0;
  map(10, 1) = 4.0;
  map(11, 1) = -4.0;
  viewer.CorticalMapList = {map};
  QVornaDockWidgets::QVornaIntervalManager& intervals = *viewer.links.intervalManager;
  intervals.viewSpanCount = 2;
  intervals.setCurrentView(1);
  viewer.m_legendEnabled = true;
  viewer.updateLegend();
  ASSERT_FALSE(viewer.m_legendPatches.isEmpty());
  ASSERT_EQ(viewer.m_legendCaptions.size(), 3);
  EXPECT_EQ(viewer.m_legendCaptions[0], QString(QChar(0x2265)) + "+4.81");
  EXPECT_EQ(viewer.m_legendCaptions[1], "-4.81");
  intervals.setCurrentView(2);
  viewer.updateHeadColor();
  EXPECT_EQ(viewer.m_legendCaptions[0], "+4.81");
  EXPECT_EQ(viewer.m_legendCaptions[1], "-4.81");
}

} // namespace
