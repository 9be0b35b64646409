// The EEG view under the mouse, the wheel and the keys: marking and dragging sensor panels, the
// time selection, the two-sensor distance, Shift clicks, the context menu, group membership.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "eegsinedata.h"
#include "entryreactions.h"
#include "viewer3d/maplegend.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "vornamainwindowtest.h"
#include <QtWidgets/QSpinBox>

#include "data/dataset.h"
#include "data/datatrace.h"
#include "shell/names.h"
#include <QtCore/QScopeGuard>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollBar>

#include <cmath>
#include <cstring>

namespace {

#include "trialparameter_reference.inc"

using QVornaMainWindow::QVornaEEGView;

constexpr int kChannels = 4;
constexpr int kSide = 400; // the view is square

class EegViewInteraction : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    view = window->eegView;
    window->setDataFormat(QVorna::VPD, false);
    window->setAnalysisType(QVorna::VIEWRAW, false);
    window->actionSensorformatDefault->setChecked(true);
    loadData();
    // Four sensors around the centre (projected radius, angle).
    window->doc->sensorConfig.SensorPosSpher = {
        {0.3, 0.0, 1.0}, {0.3, M_PI / 2, 1.0}, {0.3, M_PI, 1.0}, {0.3, 1.5 * M_PI, 1.0}};
    view->resize(kSide, kSide);
    view->popUpMenu = [this](QMenu* menu, const QPoint&) { shownMenu = menu; };
    grouper = window->QVornaChanGroup;
  }
  // One data set of kChannels sine traces (128 Hz, 256 samples).
  void loadData() { vornaTest::appendSineData(*window, kChannels, 10.0, 0.1); }
  void setUpArrangement(const char* key) {
    window->setActionCheck(QLatin1String(key), true, false);
    view->setupAfterAnalysis(0, QString(), false, true, false);
    window->navigator->AdjustAmpBoth(0);
    view->refreshPixmap();
    for (QVornaMainWindow::QVornaEEGViewAxes& axes : view->channelAxes)
      axes.updateGeometry();
  }
  // The pixel over a canvas point: the square the panels are drawn in shows the 10000-unit
  // canvas (the whole square widget, or the part clear of the legend and global-power boxes).
  QPoint pixelOf(const QPointF& canvas) const {
    const QRect square = view->panelSquare();
    return {int(std::lround(square.left() + (canvas.x() + 5000.0) * square.width() / 10000.0)),
            int(std::lround(square.top() + (5000.0 - canvas.y()) * square.height() / 10000.0))};
  }
  QPoint panelPixel(int c) const { return pixelOf(view->channelAxes[c].plotRect.center()); }
  // The pixel over a point of the stack (canvas units, y up), as the repaint maps it.
  QPoint stackPixel(const QPointF& p) const {
    const int plotW = view->width() - view->marginLeft - view->marginRight;
    const int plotH = view->height() - view->marginTop - view->marginBottom;
    const double winTop = -view->canvasBottom;
    return QPoint(
        int(std::lround(view->marginLeft + (p.x() - view->canvasLeft) * plotW / view->canvasWidth)),
        int(std::lround(view->marginTop + (p.y() - winTop) * plotH / -view->canvasHeight)));
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaEEGView* view = nullptr;
  QVornaDockWidgets::QVornaChannelGrouper* grouper = nullptr;
  QMenu* shownMenu = nullptr;
};

TEST_F(EegViewInteraction, PointerMapsToTheCanvasAndFindsThePanel) {
  setUpArrangement("AxesArrTiled");
  for (int c = 0; c < kChannels; ++c) {
    const QPointF centre = view->channelAxes[c].plotRect.center();
    const QPointF back = view->squareUnitsAt(pixelOf(centre));
    const double pixel = 10000.0 / view->panelSquare().width(); // canvas units
    EXPECT_NEAR(back.x(), centre.x(), pixel) << c;
    EXPECT_NEAR(back.y(), centre.y(), pixel) << c;
    EXPECT_EQ(view->channelPanelAt(back, kChannels, false), c);
  }
  EXPECT_EQ(view->channelPanelAt(QPointF(-4999, -4999), kChannels, false), -1);
}

TEST_F(EegViewInteraction, PressesDoNothingBeforeTheViewIsReady) {
  setUpArrangement("AxesArrTiled");
  view->hasData = false;
  view->shiftHeld = true;
  QTest::mousePress(view, Qt::LeftButton, {}, panelPixel(1));
  EXPECT_EQ(grouper->lastClickedSensor, -1);
  QTest::mousePress(view, Qt::RightButton, {}, panelPixel(1));
  EXPECT_EQ(view->contextMenuOpenings, 0);
}

TEST_F(EegViewInteraction, ShiftClickHandsTheChannelToTheGrouper) {
  setUpArrangement("AxesArrTiled");
  QTest::keyPress(view, Qt::Key_Shift);
  EXPECT_TRUE(view->shiftHeld);
  QTest::mousePress(view, Qt::LeftButton, Qt::ShiftModifier, panelPixel(2));
  EXPECT_EQ(grouper->lastClickedSensor, 2);
  EXPECT_EQ(view->zoomedAxesIndex, 2);
  QTest::keyRelease(view, Qt::Key_Shift);
  EXPECT_FALSE(view->shiftHeld);
}

TEST_F(EegViewInteraction, ArrowClicksMarkThenDragAndTheReleaseGivesTheSphericalPosition) {
  setUpArrangement("AxesArrProjected");
  window->setActionCheck(QStringLiteral("SelectionTypeArrow"), true, false);
  view->panelDragEnabled = true;
  const QPoint at = panelPixel(0);
  QTest::mousePress(view, Qt::LeftButton, {}, at);
  EXPECT_TRUE(view->channelAxes[0].highlighted);
  EXPECT_EQ(view->selectedPanelIndex, 0);
  EXPECT_FALSE(view->draggingPanel);
  QTest::mouseRelease(view, Qt::LeftButton, {}, at);

  // The drop places the panel's centre; the azimuth and the projected radius follow from it.
  struct Case {
    QPointF centre;
    double azimuth;
    double radiusFactor; // of the projection scale
  };
  for (const Case& k : {Case{{-0.25, 0.0}, M_PI, 0.5}, Case{{0.0, 0.25}, M_PI / 2, 0.5},
                        Case{{0.0, 0.0}, 0.0, 0.0}}) {
    const QPoint here = panelPixel(0); // the panel moved with the last drop
    QTest::mousePress(view, Qt::LeftButton, {}, here);
    ASSERT_TRUE(view->draggingPanel);
    EXPECT_EQ(view->draggedPanelIndex, 0);
    view->draggedPanelOrigin = k.centre;
    QTest::mouseRelease(view, Qt::LeftButton, {}, here);
    EXPECT_FALSE(view->draggingPanel);
    EXPECT_EQ(view->panelCentres[0], k.centre);
    EXPECT_NEAR(view->sensorPositions(0, 1), k.azimuth, 1e-12);
    EXPECT_NEAR(view->sensorPositions(0, 0), k.radiusFactor * view->projectionExtent, 1e-6);
    EXPECT_NEAR(window->doc->sensorConfig.SensorPosSpher(0, 1), k.azimuth, 1e-12);
    EXPECT_TRUE(view->channelAxes[0].highlighted) << "still marked: the next press drags";
  }
  // A click on empty canvas clears every mark.
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(1, 1));
  for (const auto& axes : view->channelAxes)
    EXPECT_FALSE(axes.highlighted);
}

// A press on a panel makes its sensor the current one in every selection mode, plain or with
// Shift, in each arrangement: the navigator's channel box and its overview follow, the panel
// alone is framed, and with the cursor values on its values are written large enough to read
// (a miniature's own are a fraction of a pixel high).
TEST_F(EegViewInteraction, APressOnAPanelMakesItsSensorCurrentInEverySelectionMode) {
  QVornaDockWidgets::QVornaNavigator* nav = window->navigator;
  QComboBox* box = nav->navigatorChannelButton;
  const char* const modes[] = {"SelectionTypeRubberband", "SelectionTypeHorizontal",
                               "SelectionTypeHand", "SelectionTypeText", "SelectionTypeArrow"};
  for (const char* arrangement : {"AxesArrTiled", "AxesArrProjected", "AxesArrVertical"}) {
    SCOPED_TRACE(arrangement);
    setUpArrangement(arrangement);
    const bool stacked = std::strcmp(arrangement, "AxesArrVertical") == 0;
    if (stacked) {
      view->firstVisibleChannel = 0;
      view->visibleChannelCount = kChannels;
      view->refreshPixmap();
    }
    const auto pixel = [&](const QPointF& canvas) {
      return stacked ? stackPixel(canvas) : pixelOf(canvas);
    };
    const auto pressPoint = [&](int c) {
      const QRectF& r = view->channelAxes[c].plotRect;
      return pixel(QPointF(r.left() + 0.6 * r.width(), r.center().y()));
    };
    ASSERT_EQ(box->count(), kChannels);
    EXPECT_EQ(view->currentPanel, -1) << "nothing chosen yet";
    EXPECT_EQ(box->currentIndex(), 0);
    for (const char* mode : modes) {
      window->setActionCheck(QLatin1String(mode), true, false);
      ASSERT_TRUE(window->isActionChecked(QLatin1String(mode)));
      for (const bool shift : {false, true})
        for (const int c : {2, 1, 3, 0}) {
          SCOPED_TRACE(testing::Message() << mode << (shift ? " Shift" : "") << " channel " << c);
          const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
          if (shift)
            QTest::keyPress(view, Qt::Key_Shift);
          QTest::mousePress(view, Qt::LeftButton, mods, pressPoint(c));
          QTest::mouseRelease(view, Qt::LeftButton, mods, pressPoint(c));
          if (shift)
            QTest::keyRelease(view, Qt::Key_Shift);
          EXPECT_EQ(view->currentPanel, c);
          EXPECT_EQ(box->currentIndex(), c);
          EXPECT_EQ(nav->ActiveNavChannel, c);
          EXPECT_EQ(nav->navChannelIndex, c) << "the overview shows the channel";
        }
    }
    // A press beside every panel keeps the current sensor.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(view->currentPanel, 0);

    // The frame: what choosing channel 2 changes in the picture lies on its panel's outline.
    window->setActionCheck(QStringLiteral("SelectionTypeRubberband"), true, false);
    view->setCurrentPanel(-1);
    view->refreshPixmap();
    const QImage before = view->cachedImage;
    QTest::mousePress(view, Qt::LeftButton, {}, pressPoint(2));
    QTest::mouseRelease(view, Qt::LeftButton, {}, pressPoint(2));
    ASSERT_EQ(view->currentPanel, 2);
    view->refreshPixmap();
    const QImage after = view->cachedImage;
    ASSERT_EQ(after.size(), before.size());
    // Around the data area, off the name that may stand on the panel's outer edge.
    const QRectF& outer = view->channelAxes[2].plotRect;
    const QRect frame = QRect(pixel(outer.topLeft()), pixel(outer.bottomRight()))
                            .normalized()
                            .adjusted(-2, -2, 2, 2);
    int changed = 0, elsewhere = 0;
    for (int y = 0; y < after.height(); ++y)
      for (int x = 0; x < after.width(); ++x)
        if (after.pixel(x, y) != before.pixel(x, y))
          ++(frame.contains(x, y) && !frame.adjusted(4, 4, -4, -4).contains(x, y) ? changed
                                                                                  : elsewhere);
    EXPECT_GT(changed, frame.width() / 2) << "no frame drawn"; // a dotted outline
    EXPECT_EQ(elsewhere, 0);

    // The readout: with the cursor values on, the current panel's values are legible, the
    // value of its sensor at the cursor's point, from the cursor line at the panel's top.
    window->setActionCheck(QStringLiteral("CursorLabel"), true, false);
    nav->CursorPoint = 40;
    const auto legible = [&] {
      view->refreshPixmap();
      QList<QVornaMainWindow::QVornaEEGViewPaintRecord::Text> texts;
      for (const auto& text : view->paintRecord.texts) {
        bool number = false;
        text.text.toDouble(&number);
        // Inside the panel's data along its top edge: no tick label stands there.
        if (number && text.bounds.height() >= 6.0 && !text.panel.isEmpty() &&
            text.bounds.left() > text.panel.left() + 0.5 &&
            text.bounds.top() >= text.panel.top() - 1.0 &&
            text.bounds.top() < text.panel.top() + text.bounds.height())
          texts.append(text);
      }
      return texts;
    };
    for (const int c : {2, 3}) {
      SCOPED_TRACE(c);
      QTest::mousePress(view, Qt::LeftButton, {}, pressPoint(c));
      QTest::mouseRelease(view, Qt::LeftButton, {}, pressPoint(c));
      const auto texts = legible();
      ASSERT_EQ(texts.size(), 1);
      const vornaData::vornaDataTrace& trace = *window->doc->dataSets.first()->dataTraces[c];
      EXPECT_EQ(texts[0].text.toStdString(),
                QString::number(trace.DataCalc(39), 'g', 6).toStdString());
      const QRectF& r = view->channelAxes[c].plotRect;
      const QVornaMainWindow::QVornaEEGViewAxes& a = view->channelAxes[c];
      const double cursorX = pixel(QPointF(r.left() + (40 - *a.timeStart) * a.xScale, 0)).x();
      EXPECT_GE(texts[0].box.left(), cursorX - 1.0);
      EXPECT_LE(texts[0].box.left(), cursorX + 8.0);
    }
    view->setCurrentPanel(-1);
    EXPECT_TRUE(legible().isEmpty()) << "no current sensor, no readout";
    window->setActionCheck(QStringLiteral("CursorLabel"), false, false);
  }
}

TEST_F(EegViewInteraction, HorizontalSelectionFollowsThePointerAndIsKept) {
  setUpArrangement("AxesArrVertical");
  window->setActionCheck(QStringLiteral("SelectionTypeHorizontal"), true, false);
  view->firstVisibleChannel = 0;
  view->visibleChannelCount = kChannels;
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 200));
  EXPECT_TRUE(view->selectionVisible);
  QTest::mouseMove(view, QPoint(160, 210));
  EXPECT_EQ(view->selection.right(), 160);
  QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(160, 210));
  EXPECT_FALSE(view->selectionVisible);
  EXPECT_EQ(view->keptSelection.left(), 100);
  EXPECT_EQ(view->keptSelection.right(), 160);
  // The first channel's row lies above the last one's.
  EXPECT_LT(view->keptSelection.top(), view->keptSelection.bottom());
  // The next press starts afresh.
  QTest::mousePress(view, Qt::LeftButton, {}, QPoint(50, 200));
  EXPECT_EQ(view->selection.left(), 50);
  EXPECT_EQ(view->selection.right(), 50);
}

// In a raw window a click in the rubber band's mode (the default) puts the scalp map at the
// time clicked: its time label says that time wherever the click is, in the stacked and the
// tiled arrangement; a click beside the traces (on a name) leaves the map where it was.
TEST_F(EegViewInteraction, AClickPutsTheMapAndItsTimeLabelAtTheTimeClicked) {
  QVornaDockWidgets::QVornaGLViewer* viewer = window->glViewer;
  ASSERT_TRUE(viewer);
  ASSERT_TRUE(window->isActionChecked(QStringLiteral("SelectionTypeRubberband")));
  const auto label = [&] { return QVorna3dHelpers::latencyString(viewer->latencyInput()); };
  const auto timeOf = [&](int sample) {
    const double ms = (sample - window->navigator->TriggerPoint) * 1000.0 / 128.0;
    return QString::number(ms, 'f', 1) + QStringLiteral(" ms");
  };
  for (const char* arrangement : {"AxesArrVertical", "AxesArrTiled"}) {
    SCOPED_TRACE(arrangement);
    setUpArrangement(arrangement);
    const QVornaMainWindow::QVornaEEGViewAxes& panel = view->channelAxes[1];
    const bool stacked = QLatin1String(arrangement) == QLatin1String("AxesArrVertical");
    // Points along the second panel's middle line, a fifth and four fifths into its time axis.
    const auto pointAt = [&](double share) {
      const QPointF canvas(panel.plotRect.left() + share * panel.plotRect.width(),
                           panel.plotRect.center().y());
      if (!stacked)
        return pixelOf(canvas);
      // The stack's pixel of a canvas point: found along the row through the panel's centre.
      const int y = view->height() / 2;
      for (int x = 0; x < view->width(); ++x)
        if (view->stackUnitsAt(QPointF(x, y)).x() >= canvas.x())
          return QPoint(x, y);
      return QPoint(-1, y);
    };
    QString previous;
    for (const double share : {0.2, 0.8}) {
      SCOPED_TRACE(share);
      const QPoint at = pointAt(share);
      const int sample = view->sampleAtPixel(at.x(), stacked ? -1 : 1);
      ASSERT_GT(sample, 1);
      QTest::mouseClick(view, Qt::LeftButton, {}, at);
      ASSERT_TRUE(viewer->showsSamples());
      EXPECT_EQ(viewer->m_sampleSpan.first, sample);
      EXPECT_EQ(viewer->m_sampleSpan.last, sample);
      EXPECT_EQ(label(), timeOf(sample));
      EXPECT_NE(label(), previous);
      previous = label();
    }
    // Left of every trace: the map stays.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(1, pointAt(0.5).y()));
    EXPECT_EQ(label(), previous);
  }
}

TEST_F(EegViewInteraction, TwoPickedSensorsGiveTheirAngleOnTheHeadSphere) {
  setUpArrangement("AxesArrTiled");
  grouper->ui.sphericalDistanceSpin->setRange(0.0, 360.0);
  grouper->ui.sphericalDistanceSpin->setDecimals(4);
  // Reference: numpy 2 arcsin(c / 0.184) in degrees; a chord past the diameter gives 180.
  std::vector<std::pair<double, double>> cases;
  for (int k = 0; k < 5; ++k)
    cases.emplace_back(kChords[k], kChordAngles[k]);
  cases.emplace_back(0.2, 180.0);
  for (const auto& [chord, angle] : cases) {
    window->doc->sensorConfig.SensorPosCart = {
        {0.0, 0.0, 0.0}, {chord, 0.0, 0.0}, {0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
    grouper->groupGenerationMode = 0;
    grouper->OnSetSphericalDistance(); // the grouper starts the measurement
    ASSERT_TRUE(view->sensorPickMode);
    QTest::mousePress(view, Qt::LeftButton, {}, panelPixel(0));
    EXPECT_TRUE(view->sensorPickMode) << "one sensor picked";
    EXPECT_TRUE(view->channelAxes[0].highlighted);
    QTest::mousePress(view, Qt::RightButton, {}, panelPixel(1)); // any button picks
    EXPECT_FALSE(view->sensorPickMode);
    EXPECT_NEAR(view->lastSphericalDistance, angle, 1e-4 * angle) << chord;
    EXPECT_NEAR(grouper->ui.sphericalDistanceSpin->value(), angle, 0.01) << chord;
    EXPECT_EQ(grouper->groupGenerationMode, 2);
    EXPECT_FALSE(view->channelAxes[0].highlighted);
    EXPECT_FALSE(view->channelAxes[1].highlighted);
    EXPECT_EQ(view->contextMenuOpenings, 0);
  }
}

TEST_F(EegViewInteraction, ContextMenuNamesTheChannelOrShowsItsNeutralForm) {
  setUpArrangement("AxesArrVertical");
  view->firstVisibleChannel = 0;
  view->visibleChannelCount = kChannels;
  const float k = view->labelScale;
  // Channel 1's label row under pixel (30, 120).
  const QPointF p = view->stackUnitsAt(QPointF(30, 120));
  for (QRectF& r : *view->sensorLabelRects)
    r = QRectF();
  (*view->sensorLabelRects)[1] = QRectF(p.x() / k - 10, -p.y() / k - 10, 20, 20);
  grouper->groupSensorTexts = {{QStringLiteral("2")}};
  window->doc->dataSets.first()->dataTraces[1]->Excluded = 4;

  // Left of every panel and of the one label: no channel.
  QTest::mousePress(view, Qt::RightButton, {}, QPoint(2, 300));
  ASSERT_EQ(shownMenu, view->contextMenu);
  EXPECT_EQ(view->defineAsGoodAction->text(), QStringLiteral("define --- as good"));
  EXPECT_EQ(view->defineAsBadAction->text(), QStringLiteral("define --- as bad"));
  EXPECT_EQ(view->addToGroupMenu->title(), QStringLiteral("add --- to sensor group"));
  EXPECT_FALSE(view->defineAsGoodAction->isEnabled());
  EXPECT_FALSE(view->defineAsBadAction->isEnabled());
  EXPECT_FALSE(view->addToGroupMenu->isEnabled());
  EXPECT_FALSE(view->zoomSensorAction->isEnabled());

  view->contextChannel = 3;
  QTest::mousePress(view, Qt::RightButton, {}, QPoint(30, 120));
  EXPECT_EQ(view->contextChannel, 1);
  EXPECT_EQ(view->defineAsGoodAction->text(), QStringLiteral("define 2 as good"));
  EXPECT_TRUE(view->defineAsGoodAction->isEnabled()) << "the channel is marked bad";
  EXPECT_FALSE(view->defineAsBadAction->isEnabled());
  EXPECT_EQ(view->addToGroupMenu->title(), QStringLiteral("add 2 to sensor group"));
  EXPECT_FALSE(view->addToGroupMenu->isEnabled()) << "already in a group";
  EXPECT_TRUE(view->removeFromGroupAction->isEnabled());
  EXPECT_EQ(view->zoomSensorAction->text(), QStringLiteral("zoom sensor 2"));
  EXPECT_TRUE(view->zoomSensorAction->isEnabled());

  // The menu's actions act on that channel.
  view->defineAsGoodAction->trigger();
  EXPECT_EQ(window->doc->dataSets.first()->dataTraces[1]->Excluded, 0);
  view->OnContextDefineAsBad();
  EXPECT_EQ(window->doc->dataSets.first()->dataTraces[1]->Excluded, 1);
  // A channel the data set has no trace for changes nothing.
  view->contextChannel = 99;
  view->OnContextDefineAsBad();
  view->OnContextDefineAsGood();
  EXPECT_EQ(window->doc->dataSets.first()->dataTraces[1]->Excluded, 1);
}

// Every entry of the context menu, in the states where some have nothing to do (no sensor group
// yet, the sensor already bad or grouped, no sensor under the pointer): usable, a submenu with
// something in it, or greyed with a tip (shown by its menu) that says why.
TEST_F(EegViewInteraction, EveryContextEntryOffersSomethingOrSaysWhy) {
  const QStringList names = {QStringLiteral("Fp1"), QStringLiteral("Fz"), QStringLiteral("P9"),
                             QStringLiteral("Oz")};
  window->doc->sensorConfig.SensorNames = vornaIo::vornaStringList(names);
  const auto groups = [this](const QList<QStringList>& members, const QStringList& groupNames) {
    grouper->groupSensorTexts = members;
    grouper->groupNames = vornaIo::vornaStringList(groupNames);
    view->updateAddToGroupMenu();
  };
  // Each entry the menu shows, with the menu it stands in; submenus are walked into.
  const auto entries = [this] {
    QList<std::pair<QMenu*, QAction*>> found;
    QList<QMenu*> menus{view->contextMenu};
    for (qsizetype i = 0; i < menus.size(); ++i)
      for (QAction* action : menus[i]->actions()) {
        if (action->isSeparator() || !action->isVisible())
          continue;
        found.append({menus[i], action});
        if (action->menu())
          menus.append(action->menu());
      }
    return found;
  };
  struct Case {
    const char* state;
    const char* arrangement;
    int channel; // the panel pressed on; -1: left of every panel and name
    bool bad;
    bool grouped; // P9 in the group "left"
    const char* addTip;
  };
  const Case cases[] = {
      {"no group yet", "AxesArrTiled", 2, false, false, "Sensor groups"},
      {"bad, no group yet", "AxesArrTiled", 2, true, false, "Sensor groups"},
      {"in a group", "AxesArrTiled", 2, false, true, "P9 is in the sensor group left already."},
      {"another sensor, a group", "AxesArrTiled", 0, false, true, nullptr},
      {"no sensor under the pointer", "AxesArrVertical", -1, false, false, "No sensor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    setUpArrangement(c.arrangement);
    *view->channelLabels = names;
    window->doc->dataSets.first()->dataTraces[2]->Excluded = c.bad ? 1 : 0;
    groups(c.grouped ? QList<QStringList>{{QStringLiteral("3")}} : QList<QStringList>{},
           c.grouped ? QStringList{QStringLiteral("left")} : QStringList{});
    shownMenu = nullptr;
    if (c.channel >= 0) {
      QTest::mousePress(view, Qt::RightButton, {}, panelPixel(c.channel));
    } else {
      view->firstVisibleChannel = 0;
      view->visibleChannelCount = kChannels;
      QTest::mousePress(view, Qt::RightButton, {}, QPoint(2, 300));
    }
    ASSERT_EQ(shownMenu, view->contextMenu);
    int offered = 0;
    for (const auto& [menu, entry] : entries()) {
      const std::string name =
          (entry->objectName().isEmpty() ? entry->text() : entry->objectName()).toStdString();
      if (entry->isEnabled()) {
        ++offered;
        if (QMenu* sub = entry->menu()) {
          const QList<QAction*> inside = sub->actions();
          EXPECT_TRUE(std::any_of(inside.begin(), inside.end(),
                                  [](const QAction* a) { return !a->isSeparator(); }))
              << name << ": an empty submenu";
        }
        continue;
      }
      EXPECT_TRUE(vornaTest::disabledWithTip(entry))
          << name << ": greyed without a tip (" << entry->toolTip().toStdString() << ")";
      EXPECT_TRUE(menu->toolTipsVisible()) << name << ": its menu hides the tip";
    }
    EXPECT_GT(offered, 0);
    QAction* add = view->addToGroupMenu->menuAction();
    if (c.addTip) {
      EXPECT_FALSE(add->isEnabled());
      EXPECT_TRUE(add->toolTip().contains(QLatin1String(c.addTip))) << add->toolTip().toStdString();
    } else {
      EXPECT_TRUE(add->isEnabled());
    }
    EXPECT_EQ(view->removeFromGroupAction->isEnabled(), c.grouped && c.channel == 2);
  }
}

// A right press on a stacked trace, away from the names: the menu names that trace's channel,
// also off its centre line, within its row of the stack.
TEST_F(EegViewInteraction, ContextMenuOnAStackedTraceNamesItsChannel) {
  setUpArrangement("AxesArrVertical");
  view->firstVisibleChannel = 0;
  view->visibleChannelCount = kChannels;
  view->refreshPixmap();
  ASSERT_GE(view->panelCentres.size(), 2);
  const double pitch =
      std::abs(view->panelCentres[1].y() - view->panelCentres[0].y()) * view->canvasHeight;
  for (int c = 0; c < kChannels; ++c)
    for (const double offset : {0.0, 0.3, -0.3}) {
      SCOPED_TRACE(testing::Message() << "channel " << c << ", " << offset << " of a row");
      const QRectF& r = view->channelAxes[c].plotRect;
      const QPoint at =
          stackPixel(QPointF(r.left() + 0.6 * r.width(), r.center().y() + offset * pitch));
      ASSERT_TRUE(view->rect().contains(at)) << at.x() << "," << at.y();
      // Not on a name: the names stand left of the panels.
      for (const QRectF& label : *view->sensorLabelRects)
        ASSERT_FALSE(label.contains(view->stackUnitsAt(at).x(), -view->stackUnitsAt(at).y()));
      view->contextChannel = -1;
      QTest::mousePress(view, Qt::RightButton, {}, at);
      const QString name = view->channelLabels->value(c).trimmed();
      EXPECT_EQ(view->contextChannel, c);
      EXPECT_EQ(view->defineAsBadAction->text().toStdString(),
                QStringLiteral("define %1 as bad").arg(name).toStdString());
      EXPECT_EQ(view->defineAsGoodAction->text().toStdString(),
                QStringLiteral("define %1 as good").arg(name).toStdString());
      EXPECT_TRUE(view->defineAsBadAction->isEnabled());
      EXPECT_EQ(view->zoomSensorAction->text().toStdString(),
                QStringLiteral("zoom sensor %1").arg(name).toStdString());
    }
}

TEST_F(EegViewInteraction, ContextMenuInTheProjectedArrangementNeedsAChannel) {
  setUpArrangement("AxesArrProjected");
  QTest::mousePress(view, Qt::RightButton, {}, QPoint(1, 1));
  EXPECT_EQ(view->contextMenuOpenings, 0);
  QTest::mousePress(view, Qt::RightButton, {}, panelPixel(3));
  EXPECT_EQ(view->contextMenuOpenings, 1);
  EXPECT_EQ(view->contextChannel, 3);
  // Zoomed to one channel, a press anywhere acts on it and offers to zoom out.
  view->zoomToChannelAxes[view->zoomLevel] = true;
  view->zoomedAxesIndex = 2;
  QTest::mousePress(view, Qt::RightButton, {}, QPoint(1, 1));
  EXPECT_EQ(view->contextChannel, 2);
  EXPECT_EQ(view->zoomSensorAction->text(), QStringLiteral("zoom out"));
}

TEST_F(EegViewInteraction, GroupMembersAreOneBasedChannelNumbers) {
  setUpArrangement("AxesArrTiled");
  // 0, negative, too large and non-numbers are ignored; a channel in two groups keeps the last.
  grouper->groupSensorTexts = {{QStringLiteral("1"), QStringLiteral("3")},
                               {QStringLiteral("0"), QStringLiteral("-2"), QStringLiteral("99"),
                                QStringLiteral("x"), QStringLiteral("3")}};
  view->updateAxesGroupAffiliation();
  const std::vector<std::pair<bool, int>> expected = {
      {true, 0}, {false, -1}, {true, 1}, {false, -1}};
  for (int c = 0; c < kChannels; ++c) {
    EXPECT_EQ(view->channelAxes[c].inGroup, expected[size_t(c)].first) << c;
    EXPECT_EQ(view->channelAxes[c].groupIndex, expected[size_t(c)].second) << c;
  }
  // The "Add to group" menu: one action per group, also when rebuilt; an action adds the
  // context channel's number to its group.
  grouper->groupNames =
      vornaIo::vornaStringList(QStringList{QStringLiteral("front"), QStringLiteral("back")});
  view->updateAddToGroupMenu();
  view->updateAddToGroupMenu();
  ASSERT_EQ(view->addToGroupMenu->actions().size(), 2);
  EXPECT_EQ(view->addToGroupActions->size(), 2);
  view->contextChannel = 2;
  view->addToGroupMenu->actions()[1]->trigger();
  ASSERT_EQ(grouper->groupSensorTexts.size(), 2);
  EXPECT_EQ(grouper->groupSensorTexts[1], QStringList{QStringLiteral("3")});
  EXPECT_TRUE(view->channelAxes[2].inGroup);
  grouper->groupNames.clear();
  view->updateAddToGroupMenu();
  EXPECT_TRUE(view->addToGroupMenu->actions().isEmpty());
}

// A wheel event of `delta` eighths of a degree at the view's centre.
void wheel(QWidget* w, int delta, Qt::KeyboardModifiers mods) {
  const QPointF at(kSide / 2.0, kSide / 2.0);
  QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &event);
}

TEST_F(EegViewInteraction, OneWheelStepPerNotchAndSmallDeltasAddUp) {
  setUpArrangement("AxesArrTiled");
  // Alt and Ctrl step the study configuration's panel-size spin boxes (10 units per step).
  QSpinBox* widthSpin = window->configureStudyDialog->axesWidthSpin;
  QSpinBox* heightSpin = window->configureStudyDialog->axesHeightSpin;
  const int width = widthSpin->value();
  const int height = heightSpin->value();
  wheel(view, 120, Qt::AltModifier);
  EXPECT_EQ(widthSpin->value(), width + 1);
  EXPECT_EQ(view->panelWidth, 10 * (width + 1));
  wheel(view, 60, Qt::AltModifier);
  EXPECT_EQ(widthSpin->value(), width + 1) << "half a notch waits";
  wheel(view, 60, Qt::AltModifier);
  EXPECT_EQ(view->panelWidth, 10 * (width + 2));
  wheel(view, -240, Qt::ControlModifier);
  EXPECT_EQ(view->panelHeight, 10 * (height - 2));
  EXPECT_EQ(view->panelWidth, 10 * (width + 2));
  widthSpin->setValue(widthSpin->maximum());
  const int atMaximum = view->panelWidth;
  wheel(view, 120, Qt::AltModifier);
  EXPECT_EQ(view->panelWidth, atMaximum) << "the spin box's maximum holds";
}

TEST_F(EegViewInteraction, WheelInTheStackScrollsTheChannelBar) {
  setUpArrangement("AxesArrVertical");
  QScrollBar* bar = view->vertNavigator->FirstVisibleChannelScroll;
  for (QWidget* w = bar; w; w = w->parentWidget())
    w->setEnabled(true); // the bar takes wheel events only when enabled
  ASSERT_TRUE(bar->isEnabled());
  bar->setRange(0, 100);
  bar->setSingleStep(1);
  bar->setPageStep(10);
  bar->setValue(50);
  wheel(view, -120, {});
  EXPECT_NE(bar->value(), 50);
}

TEST_F(EegViewInteraction, KeysAndDoubleClickOnTheEnlargedGlobalPower) {
  setUpArrangement("AxesArrTiled");
  const int refreshes = view->refreshes;
  QTest::keyPress(view, Qt::Key_Up);
  EXPECT_EQ(view->refreshes, refreshes + 1);
  view->globalPowerEnlarged = true;
  QTest::mouseDClick(view, Qt::LeftButton, {}, panelPixel(0));
  EXPECT_FALSE(view->globalPowerEnlarged);
  EXPECT_FALSE(view->zoomToChannelAxes.value(view->zoomLevel)) << "only the normal view back";
}

TEST_F(EegViewInteraction, DoubleClickZoomsToThePanelAfterTheCurrentLevel) {
  setUpArrangement("AxesArrTiled");
  ASSERT_EQ(view->channelAxes.size(), kChannels);
  // Four whole-canvas levels, the third current: the double click forgets the fourth.
  view->resetZoomHistory(QVornaMainWindow::ZoomRange{});
  for (int i = 0; i < 3; ++i) {
    view->zoomRanges.append(QVornaMainWindow::ZoomRange{});
    view->zoomToChannelAxes.append(false);
    view->zoomChannelAxesIndex.append(-1);
    view->zoomToGroupAxes.append(false);
    view->zoomGroupAxesIndex.append(-1);
  }
  view->zoomLevel = 2;
  view->channelAxes[1].highlighted = true;
  QTest::mouseDClick(view, Qt::LeftButton, {}, panelPixel(1));
  EXPECT_EQ(view->zoomLevel, 3);
  ASSERT_EQ(view->zoomRanges.size(), 4);
  EXPECT_TRUE(view->zoomToChannelAxes[3]);
  EXPECT_EQ(view->zoomChannelAxesIndex[3], 1);
  EXPECT_EQ(view->zoomedAxesIndex, 1);
  EXPECT_FALSE(view->channelAxes[1].highlighted);
  // On a channel level a double click steps back.
  QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(view->zoomLevel, 2);
  QTest::mouseDClick(view, Qt::LeftButton, {}, panelPixel(2));
  EXPECT_EQ(view->zoomLevel, 3);
  EXPECT_EQ(view->zoomChannelAxesIndex[3], 2);
  view->ZoomOut();
  EXPECT_EQ(view->zoomLevel, 2);
  // Outside every panel nothing happens.
  QTest::mouseDClick(view, Qt::LeftButton, {}, QPoint(1, 1));
  EXPECT_EQ(view->zoomLevel, 2);
}

} // namespace

namespace {

// A channel marked bad through the context menu while an ERP/ERF analysis waits for its next
// stage is work that New workspace asks about (there is no save for it): Cancel keeps the
// recording and the mark, Discard lets the reset go on.
TEST_F(EegViewInteraction, AChannelMarkedBadInAPausedErpAnalysisIsAskedAboutBeforeANewWorkspace) {
  window->setAnalysisType(QVorna::ERPERF, false);
  {
    QMutexLocker lock(&window->analysisJobs.mutex);
    window->analysisJobs.jobs.push_back(window->jobDispatcher->newJob());
    window->analysisJobs.jobFiles << QStringLiteral("f.bdf");
    window->analysisJobs.currentStage = 1;
  }
  setUpArrangement("AxesArrTiled");
  int asked = 0;
  bool saveOffered = true;
  QMessageBox::StandardButton answer = QMessageBox::Cancel;
  const QVornaUi::Responder before =
      QVornaUi::setResponder([&](QMessageBox::Icon, const QString&, const QString& shown,
                                 QMessageBox::StandardButtons buttons) {
        if (!shown.startsWith(QStringLiteral("The workspace holds unsaved work: channels marked")))
          return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Cancel;
        ++asked;
        saveOffered = buttons.testFlag(QMessageBox::Save);
        return answer;
      });
  const auto restore = qScopeGuard([&] { QVornaUi::setResponder(before); });
  QTest::mousePress(view, Qt::RightButton, {}, panelPixel(2));
  ASSERT_EQ(shownMenu, view->contextMenu);
  ASSERT_EQ(view->contextChannel, 2);
  ASSERT_TRUE(view->defineAsBadAction->isEnabled());
  view->defineAsBadAction->trigger();
  ASSERT_EQ(window->doc->dataSets.first()->dataTraces[2]->Excluded, 1);
  window->actionNewVorna->trigger();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(saveOffered);
  ASSERT_EQ(window->doc->dataSets.size(), 1);
  EXPECT_EQ(window->doc->dataSets.first()->dataTraces[2]->Excluded, 1);
  answer = QMessageBox::Discard;
  window->actionNewVorna->trigger();
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(window->doc->dataSets.isEmpty());
}

} // namespace
