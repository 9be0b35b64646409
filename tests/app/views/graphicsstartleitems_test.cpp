// The startle scoring items of the graphics axes on a synthetic startle result: where the current
// trial's lines and response marker are drawn, which lines the linked axes borrow, how far each
// drag may go, and what a drop writes into the trial (window drops rescore it).
#include "analysis/startlescore.h"
#include "graphicsscene.h"
#include "screenshotlook.h"
#include "syntheticemg.h"
#include "views/qvornagraphicsstartleitems.h"
#include "views/qvornagraphicsstartlerescore.h"
#include "windowidle.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QGraphicsSceneMouseEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using QVornaDataProcessing::StartleScore;
using QVornaPlot::QVornaGraphicsStartleWindowLine;
using Role = QVornaPlot::QVornaGraphicsStartleWindowLine::Role;

// Five EMG traces as the startle analysis leaves them: the filtered EMG (2) shows the onset, the
// rectified one (3) the onset threshold, and the smoothed one (4) holds the trials.
class StartleScene : public vornaTest::GraphicsSceneFixture {
public:
  // These numbers are positions in the document and must match the order in which the constructor
  // adds its columns. Trace 4 holds the trials, and the other two axes reach them through their
  // StartleTraceIndex.
  static constexpr int kFiltered = 2;
  static constexpr int kRectified = 3;
  static constexpr int kSmoothed = 4;

  // Traces go in first, then the links and the trial windows, then the scene is built from them.
  // Rescoring trial 0 derives its peak, levels and onset from the windows, and the last call shows
  // 0.8 to 1.6 s. Tests can therefore read derived values from trial 0, while trial 1 has only its
  // four windows set.
  explicit StartleScene(QSize size = QSize(1200, 800)) : GraphicsSceneFixture(size) {
    vornaTest::SyntheticEmgOptions options;
    options.seconds = 4.0;
    options.onsets = {1.2};
    options.burstsMv = {0.4};
    const arma::vec raw = vornaTest::makeSyntheticEmg(options);
    const arma::vec rectified = arma::abs(raw);
    arma::vec smoothed = rectified;
    // Each sample keeps nine tenths of the previous result, so the loop starts at 1 and sample 0
    // stays the rectified value. A step from 0 to 1 climbs 0.1, 0.19, 0.271, which makes the
    // smoothed peak trail the burst.
    for (arma::uword i = 1; i < smoothed.n_elem; ++i)
      smoothed(i) = 0.9 * smoothed(i - 1) + 0.1 * rectified(i);
    const arma::vec columns[5] = {raw, arma::vec(raw.n_elem, arma::fill::zeros), raw, rectified,
                                  smoothed};
    const char* names[5] = {"EMG", "Probe", "EMG (f)", "EMG (f,r)", "EMG (f,r,s)"};
    for (int k = 0; k < 5; ++k)
      addTrace({QString::fromLatin1(names[k]), QStringLiteral("mV"), 1000.0, columns[k]});
    trace(kFiltered).ShowStartleResponse = true;
    trace(kFiltered).StartleTraceIndex = kSmoothed;
    trace(kRectified).ShowStartleWindow = true;
    trace(kRectified).StartleTraceIndex = kSmoothed;
    // Both trials get the same windows, so a change that leaks into the second one can be told
    // from its known values. The gaps from 1.15 to 1.22 s and from 1.4 s to the right edge leave
    // the drag tests room to move.
    trace(kSmoothed).StartleTrials.resize(2);
    for (auto& t : trace(kSmoothed).StartleTrials) {
      set(t, StartleScore::BaselineWindowStart, 1.0);
      set(t, StartleScore::BaselineWindowEnd, 1.15);
      set(t, StartleScore::ResponseWindowStart, 1.22);
      set(t, StartleScore::ResponseWindowEnd, 1.4);
    }
    view->buildScene();
    view->rescoreStartleTrial(0);
    setWindow(0.8, 1.6);
  }
  static void set(vornaData::vornaStartleTrial& t, StartleScore f, double v) {
    QVornaDataProcessing::setStartleValue(t, f, v);
  }
  vornaData::vornaStartleTrial& trial(int i = 0) {
    // The reference points into the trial list and lasts only until that list is resized. The cast
    // turns a negative index into a huge one, so callers pass valid indices.
    return trace(kSmoothed).StartleTrials[size_t(i)];
  }
  double value(StartleScore f, int i = 0) {
    return QVornaDataProcessing::startleValue(trial(i), f);
  }
  QVornaPlot::QVornaGraphicsAxes& owner() { return axes(kSmoothed); }
  // Every role is looked up in the smoothed trace's axes, even the onset lines whose parent item
  // is another axes. Where a line is drawn and which axes lists it are thus separate matters.
  QVornaGraphicsStartleWindowLine* line(Role r) { return owner().startleLines[size_t(r)]; }
  // Seconds become horizontal plot units: with tMin 0.8, 0.001 s per unit and a left edge at 50,
  // 1.0 s lands at 250. The tests compare the result with item coordinates and also pass it as a
  // scene position, so they rely on the two agreeing.
  double x(double t) {
    return (t - scales().tMin) / scales().timePerUnit + settings(kSmoothed).plotRect.left();
  }
  double t(double x) {
    return (x - settings(kSmoothed).plotRect.left()) * scales().timePerUnit + scales().tMin;
  }
  // Scene y grows downwards, so the amplitude is subtracted from the bottom edge and yMin lands
  // exactly on it. The trace index matters because each axes has its own amplitude scale.
  double y(int k, double a) {
    return settings(k).plotRect.bottom() - (a - settings(k).yMin) / settings(k).amplitudePerUnit;
  }
  // A left-button press at `from`, moves to `to` and the release there, sent to the scene.
  void drag(QPointF from, QPointF to) {
    QGraphicsScene& scene = view->graphicsScene;
    // The last position equals the current one in every event, so the distance dragged shows only
    // against the button-down position. Move events name no button of their own but still report
    // the left one as held.
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
      QGraphicsSceneMouseEvent e(type);
      e.setScenePos(at);
      e.setLastScenePos(at);
      e.setButtonDownScenePos(Qt::LeftButton, from);
      e.setButton(type == QEvent::GraphicsSceneMouseMove ? Qt::NoButton : Qt::LeftButton);
      e.setButtons(buttons);
      QCoreApplication::sendEvent(&scene, &e);
    };
    send(QEvent::GraphicsSceneMousePress, from, Qt::LeftButton);
    // The halfway move makes the drag arrive in two steps, so limits have to hold while moving as
    // well as at the end.
    send(QEvent::GraphicsSceneMouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::GraphicsSceneMouseMove, to, Qt::LeftButton);
    send(QEvent::GraphicsSceneMouseRelease, to, Qt::NoButton);
  }
  // Taking the middle of the line keeps the press away from its ends, and mapping from the line
  // itself works whichever axes is its parent.
  QPointF onLine(Role r) { return line(r)->mapToScene(line(r)->line().center()); }
};

TEST(GraphicsStartleItems, TheCurrentTrialIsDrawnAndLinkedAxesBorrowTheOnsetLines) {
  StartleScene f;
  const auto& s = f.settings(StartleScene::kSmoothed);
  struct Row {
    Role role;
    StartleScore field;
  };
  for (const Row& row : {Row{Role::BaselineStart, StartleScore::BaselineWindowStart},
                         Row{Role::BaselineEnd, StartleScore::BaselineWindowEnd},
                         Row{Role::ResponseStart, StartleScore::ResponseWindowStart},
                         Row{Role::ResponseEnd, StartleScore::ResponseWindowEnd}}) {
    SCOPED_TRACE(int(row.role));
    const QLineF l = f.line(row.role)->line();
    EXPECT_TRUE(f.line(row.role)->isVisible());
    EXPECT_NEAR(l.x1(), f.x(f.value(row.field)), 1e-6);
    EXPECT_NEAR(l.x2(), l.x1(), 1e-9);
    // Taking the larger and smaller y lets the line run in either direction between the plot's
    // edges.
    EXPECT_NEAR(std::max(l.y1(), l.y2()), s.plotRect.bottom(), 1e-9);
    EXPECT_NEAR(std::min(l.y1(), l.y2()), s.plotRect.top(), 1e-9);
    EXPECT_EQ(f.line(row.role)->parentItem(), &f.owner());
  }
  // The baseline level reaches from the baseline start at 1.0 s to the response end at 1.4 s,
  // across both windows and the gap between them.
  const QLineF level = f.line(Role::BaselineLevel)->line();
  EXPECT_NEAR(level.y1(), f.y(StartleScene::kSmoothed, f.value(StartleScore::BaselineAmplitude)),
              1e-6);
  EXPECT_NEAR(level.x1(), f.x(1.0), 1e-6);
  EXPECT_NEAR(level.x2(), f.x(1.4), 1e-6);
  auto* marker = f.owner().startleResponseItem;
  ASSERT_TRUE(marker && marker->isVisible());
  EXPECT_NEAR(marker->pos().x(), f.x(f.value(StartleScore::ResponseLatency)), 1e-6);
  EXPECT_NEAR(marker->pos().y(),
              f.y(StartleScene::kSmoothed, f.value(StartleScore::ResponseAmplitude)), 1e-6);
  EXPECT_TRUE(marker->ready);

  // The onset line is drawn on the filtered EMG, threshold and second onset on the rectified.
  QGraphicsItem* filtered = &f.axes(StartleScene::kFiltered);
  QGraphicsItem* rectified = &f.axes(StartleScene::kRectified);
  EXPECT_EQ(f.line(Role::Onset)->parentItem(), filtered);
  EXPECT_EQ(f.line(Role::OnsetThreshold)->parentItem(), rectified);
  EXPECT_EQ(f.line(Role::SecondOnset)->parentItem(), rectified);
  const double onset = f.value(StartleScore::OnsetLatency);
  // A missing onset would turn the expected positions into NaN, so the test stops here with the
  // plainer message.
  ASSERT_FALSE(std::isnan(onset));
  EXPECT_NEAR(f.line(Role::Onset)->line().x1(), f.x(onset), 1e-6);
  EXPECT_NEAR(f.line(Role::OnsetThreshold)->line().y1(),
              f.y(StartleScene::kRectified, f.value(StartleScore::OnsetDetectionThresholdLevel)),
              1e-6);
  EXPECT_TRUE(f.line(Role::SecondOnset)->isVisible());

  // A NaN peak shows no marker; a trial beyond the table hides the lines and the marker.
  StartleScene::set(f.trial(), StartleScore::ResponseAmplitude, std::nan(""));
  // The NaN was written straight into the trial, so setting the same window again is what brings
  // the items up to date.
  f.setWindow(0.8, 1.6);
  EXPECT_FALSE(marker->isVisible());
  EXPECT_TRUE(f.line(Role::BaselineStart)->isVisible());
  // With two trials the valid indices are 0 and 1, which makes 2 the first one beyond the list.
  f.doc.currentStartleTrial = 2;
  f.setWindow(0.8, 1.6);
  // The loop relies on the roles from BaselineStart to ResponseThreshold being consecutive
  // numbers; the onset line is checked separately below.
  for (int r = Role::BaselineStart; r <= Role::ResponseThreshold; ++r)
    EXPECT_FALSE(f.owner().startleLines[size_t(r)]->isVisible()) << r;
  EXPECT_FALSE(f.line(Role::Onset)->isVisible());
  EXPECT_FALSE(marker->isVisible());
}

TEST(GraphicsStartleItems, WindowDragsStopAtTheirLimits) {
  struct Row {
    const char* name;
    Role dragged;
    double by; // s
    StartleScore field;
    double want; // s, where the field ends
  };
  // This must stay equal to the end passed to setWindow in the fixture's constructor.
  const double right = 1.6; // the window's end: the plot's right edge
  // Dragging a start line moves its whole window at constant width, so some rows check the end
  // instead. Baseline: the end goes from 1.15 to 1.22 s, leaving the start at 1.07. Response: the
  // width of 0.18 s stops the start at 1.42 when the end reaches 1.6. Dragging an end line changes
  // the width. Both onset lines write the same OnsetLatency field.
  for (const Row& row : {
           Row{"baseline start stops when its end meets the response start", Role::BaselineStart,
               0.5, StartleScore::BaselineWindowEnd, 1.22},
           Row{"baseline start stops at the left edge", Role::BaselineStart, -0.6,
               StartleScore::BaselineWindowStart, 0.8},
           Row{"baseline end stays after its start", Role::BaselineEnd, -0.4,
               StartleScore::BaselineWindowEnd, 1.0},
           Row{"response start stops at the baseline end", Role::ResponseStart, -0.3,
               StartleScore::ResponseWindowStart, 1.15},
           Row{"response start stops when its end meets the right edge", Role::ResponseStart, 0.5,
               StartleScore::ResponseWindowEnd, right},
           Row{"response end stops at the right edge", Role::ResponseEnd, 0.5,
               StartleScore::ResponseWindowEnd, right},
           Row{"the onset stays inside the response window", Role::Onset, -0.5,
               StartleScore::OnsetLatency, 1.22},
           Row{"the second onset too", Role::SecondOnset, 0.5, StartleScore::OnsetLatency, 1.4},
       }) {
    SCOPED_TRACE(row.name);
    // A drop changes the trial, so each row needs a fresh scene to start from the same windows.
    StartleScene f;
    const QPointF at = f.onLine(row.dragged);
    f.drag(at, at + QPointF(row.by / f.scales().timePerUnit, 0.0));
    EXPECT_NEAR(f.value(row.field), row.want, 1e-9);
  }
}

TEST(GraphicsStartleItems, AWindowDropRescoresTheTrial) {
  StartleScene f;
  const double before = f.value(StartleScore::ResponseAmplitude);
  const QPointF at = f.onLine(Role::ResponseEnd);
  // Cut the response window before the burst's peak: the rescored peak falls.
  f.drag(at, QPointF(f.x(1.25), at.y()));
  EXPECT_NEAR(f.value(StartleScore::ResponseWindowEnd), 1.25, 1e-9);
  // The expected values use the end time actually stored, not a literal 1.25, because a tiny
  // rounding difference from the pixel conversion could pick other samples. The check is that the
  // drop passes on the right traces and windows; the arithmetic has its own tests.
  const auto want = QVornaMainWindow::rescoreStartleWindows(
      f.trace(StartleScene::kRectified).Data, f.trace(StartleScene::kSmoothed).Data, 1000.0, 1.0,
      1.15, 1.22, f.value(StartleScore::ResponseWindowEnd));
  EXPECT_DOUBLE_EQ(f.value(StartleScore::ResponseAmplitude), want.responseAmplitude);
  EXPECT_DOUBLE_EQ(f.value(StartleScore::ResponseLatency), want.responseLatency);
  EXPECT_DOUBLE_EQ(f.value(StartleScore::BaselineAmplitude), want.baselineAmplitude);
  EXPECT_LT(f.value(StartleScore::ResponseAmplitude), before);
  EXPECT_NEAR(f.line(Role::ResponseEnd)->line().x1(), f.x(1.25), 1e-6) << "redrawn at the drop";
  // The other trial keeps its windows.
  EXPECT_DOUBLE_EQ(f.value(StartleScore::ResponseWindowEnd, 1), 1.4);
}

TEST(GraphicsStartleItems, ADraggedPeakRidesTheSignalAndSnapsToTheWindowEdge) {
  StartleScene f;
  auto* marker = f.owner().startleResponseItem;
  const arma::vec& data = f.trace(StartleScene::kSmoothed).Data;
  // Inside the window: the peak goes to the sample under the drop.
  QPointF at = marker->pos();
  // At 1000 Hz, 1.3004 s is sample position 1300.4, which goes to sample 1300. The 300 units
  // upwards must have no effect, since the amplitude is read from the signal.
  f.drag(at, QPointF(f.x(1.3004), at.y() - 300.0));
  EXPECT_NEAR(f.value(StartleScore::ResponseLatency), 1.3, 1e-12);
  EXPECT_DOUBLE_EQ(f.value(StartleScore::ResponseAmplitude), data(1300));
  EXPECT_NEAR(marker->pos().x(), f.x(1.3), 1e-6) << "redrawn on the new peak";
  // Beyond the window's end: the edge and the signal's value there.
  at = marker->pos();
  // The drop asks for 1.8 s and is held at the response end, 1.4 s, which is sample 1400.
  f.drag(at, at + QPointF(0.5 / f.scales().timePerUnit, 0.0));
  EXPECT_NEAR(f.value(StartleScore::ResponseLatency), 1.4, 1e-12);
  EXPECT_DOUBLE_EQ(f.value(StartleScore::ResponseAmplitude), data(1400));
  // Before its start likewise.
  at = marker->pos();
  // From 1.4 s this asks for 0.9 s and is held at the response start, sample 1220. The press
  // position was read again because the marker moved with the previous drop.
  f.drag(at, at - QPointF(0.5 / f.scales().timePerUnit, 0.0));
  EXPECT_NEAR(f.value(StartleScore::ResponseLatency), 1.22, 1e-12);
  EXPECT_DOUBLE_EQ(f.value(StartleScore::ResponseAmplitude), data(1220));
}

TEST(GraphicsStartleItems, LevelLinesTakeNoDrag) {
  StartleScene f;
  // This is a copy, so it keeps the values from before the drag.
  const auto windows = f.trial().StartleValues;
  const QLineF level = f.line(Role::BaselineLevel)->line();
  // Between the window lines, on the baseline level.
  const QPointF at(f.x(1.18), level.y1());
  f.drag(at, at + QPointF(300.0, 200.0));
  EXPECT_EQ(f.trial().StartleValues, windows);
  EXPECT_EQ(f.line(Role::BaselineLevel)->line(), level);
}

TEST(GraphicsStartleItems, Screenshot) {
  StartleScene f(QSize(1400, 900));
  f.view->show();
  QApplication::processEvents();
  // The axes are laid out again after the view is shown, and the time window follows so that the
  // lines are placed in the new rectangles.
  f.view->layoutAxes();
  f.view->setAxesRects();
  f.setWindow(0.9, 1.6);
  ASSERT_TRUE(vornaTest::waitUntilShownAndIdle(*f.view));
  const QImage picture = f.view->grab().toImage();
  const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
  QDir().mkpath(dir);
  // Saving comes before the colour counts, so a failed count still leaves a picture to look at.
  // The platform name keeps runs on different platforms apart.
  picture.save(dir +
               QStringLiteral("/graphicsstartle-%1.png").arg(QGuiApplication::platformName()));
  ASSERT_FALSE(picture.isNull());
  const auto& s = f.settings(StartleScene::kSmoothed);
  int response = 0, first = 0, second = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      // The mask drops the alpha byte, and each exact match then adds one. Pixels blended by
      // antialiasing do not count, so the limits below are low minimums.
      const QRgb c = picture.pixel(x, y) & 0xFFFFFF;
      response += c == (s.startleResponseColor.rgb() & 0xFFFFFF);
      first += c == (s.startleFirstWindowColor.rgb() & 0xFFFFFF);
      second += c == (s.startleSecondWindowColor.rgb() & 0xFFFFFF);
    }
  EXPECT_GT(response, 20) << "no response marker";
  EXPECT_GT(first, 50) << "no baseline window lines";
  EXPECT_GT(second, 50) << "no response window lines";
}

} // namespace
