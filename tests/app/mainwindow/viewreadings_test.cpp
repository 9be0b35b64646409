// What the views say they show, as a user reads it: the EEG view's time axes give latencies from
// the trigger in every layout, the grid's and the scalp's names, cursor values and amplitude
// labels are those of their own panel, its scroll bar and the time tool bar reach every window of
// a zoomed average, and the graphics view's readout is of the panel it is shown over; a sensor
// configuration saved from the editor relabels no panel unasked.
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesview.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "docks/qvornasensorconfigeditor.h"
#include "document/qvornadoc.h"
#include "drawntexts.h"
#include "edffixture.h"
#include "mainwindow/desktoplayouts.h"
#include "menuopening.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "scalpseries.h"
#include "sensorfilerows.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsview.h"
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/drimsaverage.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QStandardItem>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

namespace {

// Opens a file through File > Open datafile, taking what the import dialog offers.
class ViewReadings : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
  }
  void TearDown() override { QVornaUi::setResponder({}); }
  // `import` answers the import dialog (by default with what it offers).
  bool openThroughMenu(const std::filesystem::path& path,
                       const std::function<void(QWidget&)>& import = {}) {
    return vornaTest::openThroughMenu(*window, path, import);
  }
  void showWindow() {
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::processEvents();
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
};

// The pointer moved to `at` without a button, straight to the widget (no window system between).
void hover(QWidget* widget, const QPoint& at) {
  QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(widget, &move);
}

// The pointer over a graphics panel, `along` of the way across its plot at half its height; the
// time (s) of the point it is on, as the view reads it.
double hoverPanel(QVornaMainWindow::QVornaGraphicsView& view,
                  const QVornaMainWindow::QVornaDoc& doc, int panel, double along) {
  const auto& settings = doc.graphicsAxesSettings;
  const QRectF plot = settings[panel]->plotRect;
  const QPointF scene(plot.left() + along * plot.width(), plot.center().y());
  hover(view.viewport(), view.mapFromScene(scene));
  const QPointF at = view.mapToScene(view.mapFromScene(scene));
  return (at.x() - settings.front()->plotRect.left()) * doc.graphicsScales->timePerUnit +
         doc.graphicsScales->tMin;
}

// Three 100 Hz EDF signals, each its own ramp (physical value = digital / 327.67 µV), labelled
// as given.
std::filesystem::path threeSignalEdf(const char* name, const std::array<const char*, 3>& labels) {
  const edfFixture::File file = edfFixture::threeRampSignals({labels[0], labels[1], labels[2]});
  const auto path = vornaTest::scratchFile("viewreadings", name);
  vornaTest::writeBytes(path, edfFixture::image(file));
  return path;
}

// The pointer over each panel of a three-signal recording, with two equal labels and with three
// labels of their own, reads that panel's signal at the time it reads, whichever trace is the
// current one; and the frame that shows the current trace follows every change of it, by a press
// on a panel or by the properties' signal box.
TEST_F(ViewReadings, TheReadoutIsOfThePanelUnderThePointerAndTheFrameFollowsTheCurrentTrace) {
  struct Case {
    const char* file;
    std::array<const char*, 3> labels;
  };
  const Case cases[] = {{"duplicate_labels.edf", {"EEG F1-Ref", "EEG F2-Ref", "EEG F1-Ref"}},
                        {"own_labels.edf", {"EEG F1-Ref", "EEG F2-Ref", "EEG F3-Ref"}}};
  window->setDataFormat(QVorna::BDF, false);
  window->setAnalysisType(QVorna::VIEWRAW, false);
  showWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ASSERT_TRUE(openThroughMenu(threeSignalEdf(c.file, c.labels)));
    QCoreApplication::processEvents();
    QVornaMainWindow::QVornaGraphicsView& view = *window->graphicsView;
    const auto& traces = window->doc->dataSets.front()->dataTraces;
    const auto& settings = window->doc->graphicsAxesSettings;
    ASSERT_EQ(traces.size(), 3u);
    ASSERT_EQ(settings.size(), 3);
    ASSERT_EQ(view.axesList.size(), 3u);
    const auto framed = [&] {
      std::vector<int> on;
      for (size_t i = 0; i < view.axesList.size(); ++i)
        if (view.axesList[i]->isSelected())
          on.push_back(int(i));
      return on;
    };
    EXPECT_EQ(framed(), std::vector<int>{0});
    QComboBox* box = window->QVornaPropertiesWnd->propertiesView->activeSignalCombo;
    ASSERT_TRUE(box);
    for (const int current : {2, 0, 1}) {
      SCOPED_TRACE(current);
      // The signal box names the current trace, a press on a panel too.
      box->setCurrentIndex(box->findData(current));
      EXPECT_EQ(view.currentSignalIndex, current);
      EXPECT_EQ(framed(), std::vector<int>{current});
      for (const int panel : {0, 1, 2}) {
        SCOPED_TRACE(panel);
        const double t = hoverPanel(view, *window->doc, panel, 0.37);
        const vornaData::vornaDataTrace& trace = *traces[size_t(panel)];
        const int i = trace.findNearestIndex(t);
        ASSERT_GE(i, 0);
        EXPECT_EQ(view.valueMonitor->text().toStdString(),
                  QString::number(trace.Data(arma::uword(i)), 'f', 2).toStdString());
        EXPECT_EQ(view.timeMonitor->text().toStdString(), QString::number(t, 'f', 2).toStdString());
      }
      const QPoint press = view.mapFromScene(settings[(current + 1) % 3]->plotRect.center());
      QTest::mousePress(view.viewport(), Qt::LeftButton, {}, press);
      QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, press);
      EXPECT_EQ(view.currentSignalIndex, (current + 1) % 3);
      EXPECT_EQ(framed(), std::vector<int>{(current + 1) % 3});
    }
  }
}

// With "Diff" ticked in the properties for some signals, the readout over each panel is the
// value of the curve drawn there: the derivative where it is on, the recorded sample elsewhere.
TEST_F(ViewReadings, TheReadoutIsOfTheCurveDrawnProcessedOrRecorded) {
  window->setDataFormat(QVorna::BDF, false);
  window->setAnalysisType(QVorna::VIEWRAW, false);
  showWindow();
  ASSERT_TRUE(openThroughMenu(
      threeSignalEdf("own_labels.edf", {"EEG F1-Ref", "EEG F2-Ref", "EEG F3-Ref"})));
  QCoreApplication::processEvents();
  QVornaMainWindow::QVornaGraphicsView& view = *window->graphicsView;
  QVornaDockWidgets::QVornaPropertiesView& properties =
      *window->QVornaPropertiesWnd->propertiesView;
  const auto& traces = window->doc->dataSets.front()->dataTraces;
  ASSERT_EQ(traces.size(), 3u);
  window->actionSetForOne->trigger();
  QComboBox* box = properties.activeSignalCombo;
  const std::vector<int> cases[] = {{}, {1}, {0, 2}, {0, 1, 2}};
  for (const std::vector<int>& differentiated : cases) {
    SCOPED_TRACE(differentiated.size());
    for (const int panel : {0, 1, 2}) {
      box->setCurrentIndex(box->findData(panel));
      QStandardItem* diff = properties.findValueItem(1, 3, 4); // "Diff"
      ASSERT_TRUE(diff);
      const bool on =
          std::find(differentiated.begin(), differentiated.end(), panel) != differentiated.end();
      diff->setCheckState(on ? Qt::Checked : Qt::Unchecked);
      ASSERT_EQ(traces[size_t(panel)]->Differentiate, on);
    }
    for (const int panel : {0, 1, 2}) {
      SCOPED_TRACE(panel);
      const double t = hoverPanel(view, *window->doc, panel, 0.41);
      const vornaData::vornaDataTrace& trace = *traces[size_t(panel)];
      const arma::uword i = arma::uword(trace.findNearestIndex(t));
      const bool on = trace.Differentiate;
      // The derivative differs from the sample here, so the readout tells which one it reads.
      if (on) {
        ASSERT_NE(QString::number(trace.DataCalc(i), 'f', 2),
                  QString::number(trace.Data(i), 'f', 2));
      }
      EXPECT_EQ(view.valueMonitor->text().toStdString(),
                QString::number(on ? trace.DataCalc(i) : trace.Data(i), 'f', 2).toStdString());
    }
  }
}

// An average of 8 sensors at 250 Hz (4 ms a point) whose trigger is point 39: its points run
// from -152 ms to 644 ms.
constexpr int kSensors = 8;
constexpr int kPoints = 200;
constexpr float kRate = 250.0F;
constexpr int kTrigger = 39;

class AverageReadings : public ViewReadings {
protected:
  void SetUp() override {
    ViewReadings::SetUp();
    window->setDataFormat(QVorna::DRIMS, false);
    window->setAnalysisType(QVorna::VIEWAVERAGE, true);
    const arma::Mat<double> angles = scalpSeries::capAngles(kSensors);
    scalpSeries::writeConfig(vornaTest::scratchFile("viewreadings", "avg.qvcfg"), angles);
    showWindow();
    openAverage(kRate);
  }
  // The average at `rate` Hz opened through the menu, in a workspace of its own.
  void openAverage(float sampleRate) {
    rate = sampleRate;
    if (window->eegView && window->eegView->hasData) {
      ASSERT_TRUE(window->NewVorna(true));
    }
    // Amplitudes of -9 ... 9 µV: the value ticks are whole numbers, never times' texts.
    arma::Mat<double> data(kSensors, kPoints);
    for (arma::uword c = 0; c < data.n_rows; ++c)
      for (arma::uword p = 0; p < data.n_cols; ++p)
        data(c, p) = 9.0 * std::sin(0.05 * double(p) + double(c));
    const auto path = vornaTest::scratchFile("viewreadings", "avg.at");
    ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), data,
                                                 kSensors, kPoints, {}, {}, rate, {}, {}, 1, 0,
                                                 kTrigger, 0, -1, -1, 0, {})
                    .toQString()
                    .isEmpty());
    ASSERT_TRUE(openThroughMenu(path));
    view = window->eegView;
    nav = window->navigator;
    ASSERT_EQ(nav->TriggerPoint, kTrigger);
    ASSERT_EQ(nav->NPoints, kPoints);
  }
  // Arranges the panels as the layout's action does and waits for the picture of that layout.
  void arrange(QAction* layout) {
    layout->trigger();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->hasData && !view->resizeTimer->isActive() && view->refreshes > 0; },
        20000));
    view->refreshPixmap();
  }
  // Types a limit of the shown points into the navigator's box (in points from the trigger).
  void typeNavigatorLimit(QSpinBox* spin, int point) {
    ASSERT_EQ(nav->timeUnit, 0);
    spin->setValue(point - kTrigger);
    Q_EMIT spin->editingFinished();
  }
  // ms of a point.
  double latency(int point) const { return (point - kTrigger) * 1000.0 / double(rate); }

  float rate = kRate; // Hz
  QVornaMainWindow::QVornaEEGView* view = nullptr;
  QVornaDockWidgets::QVornaNavigator* nav = nullptr;
};

// The time labels of the last picture with where they stand: each number drawn centred under a
// panel's data (none of the value labels left of it, nor the names), in ms, with the x its box is
// centred on and the data's left and right edges under which it stands (device pixels). In the
// stacked rows the labels are the time strip's, in seconds with three decimals, under every panel.
struct TimeLabel {
  double ms;
  double x;
  double left;
  double right;
};
std::vector<TimeLabel> timeLabels(const QVornaMainWindow::QVornaEEGViewPaintRecord& record,
                                  bool strip) {
  static const QRegularExpression stripText(QStringLiteral("^-?\\d+\\.\\d{3}$"));
  std::vector<TimeLabel> labels;
  double lowest = -1e9;
  for (const QRectF& plot : record.plots)
    lowest = std::max(lowest, plot.bottom());
  for (const auto& text : record.texts) {
    bool number = false;
    const double value = text.text.toDouble(&number);
    if (!number)
      continue;
    const double x = text.box.center().x();
    if (strip) {
      if (!stripText.match(text.text).hasMatch() || text.box.top() < lowest - 1.0 ||
          record.plots.isEmpty())
        continue;
      const QRectF& plot = record.plots.front();
      // A label at either end is moved inside the strip, off its tick: only the others tell.
      if (text.box.left() <= plot.left() + 0.5 || text.box.right() >= plot.right() - 0.5)
        continue;
      labels.push_back({value * 1000.0, x, plot.left(), plot.right()});
      continue;
    }
    // A panel's time label, under its panel.
    const QRectF& panel = text.panel;
    if (!panel.isEmpty() && text.box.top() >= panel.bottom() - 0.5 && x >= panel.left() - 0.5 &&
        x <= panel.right() + 0.5)
      labels.push_back({value, x, panel.left(), panel.right()});
  }
  return labels;
}

// The time labels of the navigator's overview, which shows every point of the data: each number
// drawn under its plot with the x its box is centred on, and where the first and the last point
// are drawn.
std::vector<TimeLabel> overviewTimeLabels(QVornaDockWidgets::QVornaNavigator& nav) {
  vornaTest::TextRecordingDevice device(nav.width(), nav.height());
  {
    QPainter painter(&device);
    // The navigator's own drawing, not its boxes' texts.
    nav.render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  }
  const QRect& plot = nav.plotRect;
  const double first = plot.left();
  const double last = plot.left() + double(nav.NPoints - 1) * double(nav.pixelsPerPoint);
  std::vector<TimeLabel> labels;
  for (const vornaTest::DrawnText& text : device.texts()) {
    bool number = false;
    const double value = text.text.toDouble(&number);
    const double x = text.box.center().x();
    if (number && text.box.top() >= plot.bottom() - 0.5 && x >= plot.left() && x <= plot.right())
      labels.push_back({value, x, first, last});
  }
  return labels;
}

// Every label of a time axis stands where the points of its latency are drawn (points first ...
// last shown between the labels' left and right), within the shown points; "0" stands among them
// wherever the trigger is in view.
void expectLatencies(const std::vector<TimeLabel>& labels, int first, int last, float rate) {
  bool zero = false;
  for (const TimeLabel& l : labels) {
    SCOPED_TRACE(l.ms);
    const double point = kTrigger + l.ms * double(rate) / 1000.0;
    const double x = l.left + (point - first) / (last - first) * (l.right - l.left);
    EXPECT_NEAR(l.x, x, 1.0);
    EXPECT_GE(point, first - 1e-9);
    EXPECT_LE(point, last + 1e-9);
    zero = zero || l.ms == 0.0;
  }
  EXPECT_EQ(zero, first <= kTrigger && kTrigger <= last);
}

// The time axes of an average opened through File > Open, in the rows, grid and scalp layouts
// and the navigator's overview, at 250 and 1000 Hz (where a millisecond is a point), at full view
// and with the view set to points about the trigger and after it: every time label stands where
// the points of its latency are drawn, so the trigger's point reads 0 and a point before it a
// negative time; "0" (or "0.000") itself is drawn wherever the trigger is in view. The rows' time
// strip is always drawn; the grid's and the scalp's panels carry time labels of their own only
// while View > 2D format > X tick labels is on (an opening turns it off), and none at all while
// it is off. The overview shows every point whatever the view's window.
TEST_F(AverageReadings, EveryTimeAxisGivesTheLatencyFromTheTrigger) {
  struct Layout {
    QAction* action;
    bool strip;
  };
  const Layout layouts[] = {{window->actionAxesArrVertical, true},
                            {window->actionAxesArrTiled, false},
                            {window->actionAxesArrProjected, false}};
  struct Window {
    int first, last;
  };
  const Window windows[] = {{1, kPoints}, {kTrigger - 20, kTrigger + 60}, {150, kPoints}};
  // Wide, so that a point is several pixels of the overview.
  window->dockNavigator->show();
  window->dockNavigator->setFloating(true);
  window->dockNavigator->resize(1100, 320);
  for (const float sampleRate : {250.0F, 1000.0F}) {
    SCOPED_TRACE(sampleRate);
    openAverage(sampleRate);
    for (const Layout& layout : layouts) {
      SCOPED_TRACE(layout.action->objectName().toStdString());
      arrange(layout.action);
      for (const bool tickLabels : {false, true}) {
        SCOPED_TRACE(tickLabels ? "X tick labels on" : "X tick labels off");
        if (window->actionXTickLabel->isChecked() != tickLabels)
          window->actionXTickLabel->trigger();
        ASSERT_EQ(window->actionXTickLabel->isChecked(), tickLabels);
        for (const Window& w : windows) {
          SCOPED_TRACE(w.first);
          // One end cannot pass the other: the last first, so the first may follow it.
          typeNavigatorLimit(nav->MaxTimeSpin, kPoints);
          typeNavigatorLimit(nav->MinTimeSpin, w.first);
          typeNavigatorLimit(nav->MaxTimeSpin, w.last);
          ASSERT_EQ(nav->MinTime, w.first);
          ASSERT_EQ(nav->MaxTime, w.last);
          {
            SCOPED_TRACE("the navigator's overview");
            const std::vector<TimeLabel> overview = overviewTimeLabels(*nav);
            EXPECT_GE(overview.size(), 3u);
            expectLatencies(overview, 1, kPoints, rate);
          }
          view->refreshPixmap();
          const std::vector<TimeLabel> labels = timeLabels(view->paintRecord, layout.strip);
          if (!layout.strip && !tickLabels) {
            EXPECT_TRUE(labels.empty()) << labels.size() << " time labels";
            continue;
          }
          // Each panel its labels: the grid's and the scalp's eight, the rows' strip one.
          ASSERT_GE(labels.size(), layout.strip ? 2u : 2u * kSensors);
          expectLatencies(labels, w.first, w.last, rate);
        }
      }
    }
  }
}

// The grid's and the scalp's panels with every text of theirs on: each name ("3: E3") stands
// on its own panel (above it, or inside its top where the next row leaves no room); the value drawn
// at the cursor line in a panel is that panel's sensor at the cursor's point; each amplitude label
// stands at the height of its value. At the trigger, before it and after it.
TEST_F(AverageReadings, GridAndScalpNamesAndValuesAreOfTheirOwnPanel) {
  for (QAction* layout : {window->actionAxesArrTiled, window->actionAxesArrProjected}) {
    SCOPED_TRACE(layout->objectName().toStdString());
    arrange(layout);
    for (QAction* on : {window->actionYTickLabel, window->actionCursorLabel})
      if (!on->isChecked())
        on->trigger();
    for (const int cursor : {kTrigger, 10, 150}) {
      SCOPED_TRACE(cursor);
      typeNavigatorLimit(nav->CursorPointSpin, cursor);
      ASSERT_EQ(nav->CursorPoint, cursor);
      view->refreshPixmap();
      const auto& record = view->paintRecord;
      ASSERT_EQ(record.plots.size(), kSensors);
      const auto& traces = window->doc->dataSets.front()->dataTraces;
      const double x0 = double(nav->MinTime), x1 = double(nav->MaxTime);
      int names = 0, values = 0, amplitudes = 0;
      for (const auto& text : record.texts) {
        SCOPED_TRACE(text.text.toStdString());
        const QPointF centre = text.box.center();
        static const QRegularExpression nameText(QStringLiteral("^(\\d+): (E\\d+)$"));
        if (const auto m = nameText.match(text.text); m.hasMatch()) {
          const int k = m.captured(1).toInt() - 1;
          ASSERT_TRUE(k >= 0 && k < kSensors);
          EXPECT_EQ(m.captured(2).toStdString(), "E" + std::to_string(k + 1));
          // From its panel's left edge, right above it or, where another panel's top is in the
          // way, just inside its top.
          const QRectF& plot = record.plots[k];
          EXPECT_NEAR(text.box.left(), plot.left(), 1.0);
          EXPECT_TRUE(std::abs(text.box.bottom() - plot.top()) < 1.0 ||
                      std::abs(text.box.top() - plot.top()) < 1.0)
              << text.box.top() << " .. " << text.box.bottom() << ", the panel from " << plot.top();
          ++names;
          continue;
        }
        bool number = false;
        const double value = text.text.toDouble(&number);
        if (!number)
          continue;
        for (int k = 0; k < kSensors; ++k) {
          const QRectF& plot = record.plots[k];
          if (centre.y() < plot.top() - 0.5 || centre.y() > plot.bottom() + 0.5)
            continue;
          if (text.box.right() <= plot.left() + 0.5 && text.box.right() >= plot.left() - 20.0) {
            // An amplitude label left of its panel, at its value's height.
            const double y =
                plot.bottom() - (value - nav->MinAmp) / (nav->MaxAmp - nav->MinAmp) * plot.height();
            EXPECT_NEAR(centre.y(), y, 1.0) << "panel " << k;
            ++amplitudes;
          } else if (std::abs(text.box.left() -
                              (plot.left() + (cursor - x0) / (x1 - x0) * plot.width())) < 1.0) {
            // The value at the cursor line: that panel's sensor at the cursor's point.
            const vornaData::vornaDataTrace& trace = *traces[size_t(k)];
            EXPECT_EQ(
                text.text.toStdString(),
                QString::number(trace.DataCalc(arma::uword(cursor - 1)), 'g', 6).toStdString())
                << "panel " << k;
            ++values;
          }
        }
      }
      EXPECT_EQ(names, kSensors);
      EXPECT_EQ(values, kSensors);
      EXPECT_GE(amplitudes, 2 * kSensors);
    }
  }
}

// Zoomed to 100 points (and to 37 and 150), the rows' scroll bar has a handle as wide as the
// window; its last step shows the last point and its first the first, keeping the size; the time
// tool bar's boxes show the window in seconds from the trigger, and a size, a left limit and
// "Total interval" typed or chosen there change it.
TEST_F(AverageReadings, TheScrollBarAndTheTimeToolBarReachEveryPointAtEveryZoom) {
  arrange(window->actionAxesArrVertical);
  QScrollBar* bar = view->horzNavigator->FirstVisiblePointScroll;
  ASSERT_TRUE(bar->isEnabled());
  for (const int size : {100, 37, 150}) {
    SCOPED_TRACE(size);
    typeNavigatorLimit(nav->MinTimeSpin, 1);
    typeNavigatorLimit(nav->MaxTimeSpin, size);
    typeNavigatorLimit(nav->MinTimeSpin, 1);
    ASSERT_EQ(nav->MaxTime - nav->MinTime + 1, size);
    EXPECT_EQ(bar->pageStep(), size);
    EXPECT_EQ(bar->maximum() - bar->minimum(), kPoints - size);
    for (const Qt::Key key : {Qt::Key_End, Qt::Key_Home, Qt::Key_End}) {
      QTest::keyClick(bar, key);
      EXPECT_EQ(key == Qt::Key_End ? nav->MaxTime : nav->MinTime, key == Qt::Key_End ? kPoints : 1)
          << key;
      EXPECT_EQ(nav->MaxTime - nav->MinTime + 1, size) << key;
      EXPECT_NEAR(window->timeLeftSpin->value(), latency(nav->MinTime) / 1000.0, 0.005) << key;
      EXPECT_NEAR(window->timeRightSpin->value(), latency(nav->MaxTime) / 1000.0, 0.005) << key;
    }
    // An arrow's click: one step back.
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(nav->MaxTime, kPoints - std::max(1, (size - 1) / 10));
  }
  const auto type = [](QDoubleSpinBox* box, double value) {
    box->setValue(value);
    Q_EMIT box->editingFinished();
  };
  type(window->timeSizeSpin, 0.2);
  EXPECT_EQ(nav->MaxTime - nav->MinTime, 50); // 0.2 s at 250 Hz
  type(window->timeLeftSpin, -0.1);
  EXPECT_EQ(nav->MinTime, kTrigger - 25);
  window->actionTotalInterval->setEnabled(true);
  window->actionTotalInterval->trigger();
  EXPECT_EQ(nav->MinTime, 1);
  EXPECT_EQ(nav->MaxTime, kPoints);
  EXPECT_NEAR(window->timeLeftSpin->value(), -0.152, 0.005);
  EXPECT_NEAR(window->timeSizeSpin->value(), (kPoints - 1) / double(kRate), 0.005);
}

// Eight 100 Hz EDF signals of 1 to 10 s, each a ramp: the EEG view shows them, a second whole,
// ten seconds a window of them at a time.
std::filesystem::path eightSignalEdf(int seconds) {
  edfFixture::File file = edfFixture::threeRampSignals({"E1", "E2", "E3"});
  for (int c = 3; c < 8; ++c) {
    edfFixture::Signal signal = file.signals[size_t(c % 3)];
    signal.label = "E" + std::to_string(c + 1);
    file.signals.push_back(signal);
  }
  for (edfFixture::Signal& signal : file.signals)
    signal.digital.resize(size_t(seconds * signal.samplesPerRecord));
  const auto path =
      vornaTest::scratchFile("viewreadings", ("eight" + std::to_string(seconds) + ".edf").c_str());
  vornaTest::writeBytes(path, edfFixture::image(file));
  return path;
}

// In every desktop layout the time tool bar shows and drives the view in front: over data the
// EEG view holds whole (an average, a short recording of many channels), in its own layouts and
// the sub-layouts that keep it, a size and Total interval change the shown points and the boxes
// show them in seconds from the trigger or the recording's start; over a recording in the
// graphics view a left limit moves its window. Over a part of a recording, which the EEG view
// moves through with its own scroll bar, the boxes are off and say so. A layout that puts the
// other view in front starts afresh and has nothing to drive.
TEST_F(AverageReadings, TheTimeToolBarDrivesTheViewInFrontInEveryLayout) {
  enum Start { Average, FewChannels, ManyChannels, PartOfMany };
  const std::pair<Start, std::filesystem::path> starts[] = {
      {Average, {}},
      {FewChannels, threeSignalEdf("layouts.edf", {"EEG F1-Ref", "EEG F2-Ref", "EEG F3-Ref"})},
      {ManyChannels, eightSignalEdf(1)},
      {PartOfMany, eightSignalEdf(10)}};
  std::map<Start, int> driven;
  const auto type = [](QDoubleSpinBox* box, double value) {
    box->setValue(value);
    Q_EMIT box->editingFinished();
  };
  for (const QVornaMainWindow::DesktopLayout& layout : QVornaMainWindow::desktopLayoutTable()) {
    QAction* action = window.get()->*(layout.action);
    SCOPED_TRACE(action->objectName().toStdString());
    for (const auto& [start, file] : starts) {
      SCOPED_TRACE(start);
      ASSERT_TRUE(window->NewVorna(true));
      if (start == Average) {
        window->setDataFormat(QVorna::DRIMS, false);
        window->setAnalysisType(QVorna::VIEWAVERAGE, true);
        openAverage(kRate);
      } else {
        window->setDataFormat(QVorna::BDF, false);
        window->setAnalysisType(QVorna::VIEWRAW, true);
        ASSERT_TRUE(openThroughMenu(file));
        if (start == PartOfMany) { // a window of the recording
          ASSERT_LT(window->doc->dataSets.front()->avgMat.n_cols,
                    window->doc->dataSets.front()->totalPointCount);
        }
      }
      const bool eegShows = start != FewChannels;
      ASSERT_EQ(window->eegView->isVisible(), eegShows);
      action->setEnabled(true);
      action->trigger();
      QCoreApplication::processEvents();
      const bool eegInFront = window->eegView->isVisible();
      ASSERT_NE(eegInFront, window->graphicsView->isVisible());
      if (window->doc->dataSets.isEmpty() || eegInFront != eegShows)
        continue; // started afresh
      ++driven[start];
      const std::initializer_list<QWidget*> boxes = {window->timeLeftSpin, window->timeRightSpin,
                                                     window->timeSizeSpin};
      for (QWidget* box : boxes) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(box->isEnabled(), start != PartOfMany);
        if (start == PartOfMany) {
          EXPECT_EQ(box->toolTip().toStdString(),
                    "The EEG view moves through these data with its own scroll bar.");
        }
      }
      EXPECT_EQ(window->actionTotalInterval->isEnabled(), start != PartOfMany);
      if (start == FewChannels) {
        const QVornaPlot::QVornaGraphicsScales& scales = *window->doc->graphicsScales;
        type(window->timeLeftSpin, 2.0);
        EXPECT_NEAR(scales.tMin, 2.0, 1e-6);
        EXPECT_NEAR(window->timeLeftSpin->value(), 2.0, 1e-6);
        window->actionTotalInterval->trigger();
        EXPECT_NEAR(scales.tMin, 0.0, 1e-6);
      } else if (start != PartOfMany) {
        const double sampleRate = window->doc->dataSets.front()->dataTraces.front()->SampleRate;
        type(window->timeSizeSpin, 0.2);
        EXPECT_NEAR(nav->MaxTime - nav->MinTime, 0.2 * sampleRate, 1.0);
        EXPECT_NEAR(window->timeRightSpin->value() - window->timeLeftSpin->value(),
                    (nav->MaxTime - nav->MinTime) / sampleRate, 0.01);
        if (start == Average) { // s from the trigger
          EXPECT_NEAR(window->timeLeftSpin->value(), latency(nav->MinTime) / 1000.0, 0.005);
          EXPECT_NEAR(window->timeRightSpin->value(), latency(nav->MaxTime) / 1000.0, 0.005);
        }
        window->actionTotalInterval->trigger();
        EXPECT_EQ(nav->MinTime, 1);
        EXPECT_EQ(nav->MaxTime, nav->NPoints);
        EXPECT_NEAR(window->timeRightSpin->value() - window->timeLeftSpin->value(),
                    (nav->NPoints - 1) / sampleRate, 0.01);
      }
    }
  }
  // The EEG view's five layouts and the five sub-layouts; the graphics view's own.
  EXPECT_GE(driven[Average], 10);
  EXPECT_GE(driven[FewChannels], 15);
  EXPECT_GE(driven[ManyChannels], 10);
  EXPECT_GE(driven[PartOfMany], 10);
}

// A click on the EEG view's scroll bar gives it the keyboard, and there Right and Left step the
// window as the bar's right and left arrows do, from the middle and at either end.
TEST_F(AverageReadings, TheClickedScrollBarStepsWithTheArrowKeysAsItsArrowsDo) {
  arrange(window->actionAxesArrVertical);
  // The import dialog was the active window: the keys go to the main window again.
  window->raise();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActiveWindow(); }, 10000));
  QScrollBar* bar = view->horzNavigator->FirstVisiblePointScroll;
  typeNavigatorLimit(nav->MinTimeSpin, 1);
  typeNavigatorLimit(nav->MaxTimeSpin, 100);
  QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 30, bar->height() / 2));
  ASSERT_TRUE(bar->hasFocus());
  struct Case {
    int from; // the window's first point
    Qt::Key key;
    QAbstractSlider::SliderAction arrow;
  };
  const Case cases[] = {{40, Qt::Key_Right, QAbstractSlider::SliderSingleStepAdd},
                        {40, Qt::Key_Left, QAbstractSlider::SliderSingleStepSub},
                        {1, Qt::Key_Left, QAbstractSlider::SliderSingleStepSub},
                        {101, Qt::Key_Right, QAbstractSlider::SliderSingleStepAdd}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from * 10 + int(c.key == Qt::Key_Right));
    bar->setValue(c.from - 1);
    ASSERT_EQ(nav->MinTime, c.from);
    bar->triggerAction(c.arrow);
    const int arrowed = nav->MinTime;
    bar->setValue(c.from - 1);
    QTest::keyClick(QApplication::focusWidget(), c.key);
    EXPECT_EQ(nav->MinTime, arrowed);
    EXPECT_EQ(nav->MaxTime - nav->MinTime + 1, 100);
  }
}

// The names the grid's panels were drawn with in the last picture, by panel ("48: C2").
std::map<int, QString> drawnPanelNames(const QVornaMainWindow::QVornaEEGViewPaintRecord& record) {
  static const QRegularExpression title(QStringLiteral("^(\\d+): (\\S+)$"));
  std::map<int, QString> names;
  for (const auto& text : record.texts)
    if (const auto m = title.match(text.text); m.hasMatch())
      names[m.captured(1).toInt() - 1] = m.captured(2);
  return names;
}

// An average of the 72 sensors of the shipped cap, opened with a configuration that lists them
// with Cz last; in the editor a copy of the shipped file (Cz at row 48) with one weight edited is
// saved. The save asks before relabelling, naming the 25 positions the two orders name
// otherwise; without a Yes only the file changes (that one field), and every panel keeps its
// title, its context menu's name and the head's label, each the name of the sensor whose samples
// it draws. With a Yes the set applies by position, as before, title, menu and label alike.
TEST_F(ViewReadings, ASensorSetSavedFromTheEditorRelabelsNoPanelWithoutAYes) {
  window->setDataFormat(QVorna::DRIMS, false);
  window->setAnalysisType(QVorna::VIEWAVERAGE, true);
  showWindow();
  const QString shippedPath = QString::fromStdString(
      (vornaTest::sourceDir() / "resources" / "sensorcfg" / "BiosemiSBNeu_72.qvcfg").string());
  const QByteArray shipped = vornaTest::fileBytes(shippedPath);
  QList<QByteArray> lines = shipped.split('\n');
  ASSERT_EQ(lines.size(), 73);
  ASSERT_TRUE(lines[48].startsWith("EEG\tCz\t"));
  lines.append(lines.takeAt(48)); // Cz last
  const auto capPath = vornaTest::scratchFile("viewreadings", "czlast.qvcfg");
  vornaTest::writeBytes(capPath, lines.join(QByteArrayLiteral("\n")).toStdString());
  QStringList opened, shippedNames;
  for (const QList<QByteArray>& row : vornaTest::sensorFileRows(lines.join('\n')))
    opened << QString::fromLatin1(row.value(1));
  for (const QList<QByteArray>& row : vornaTest::sensorFileRows(shipped))
    shippedNames << QString::fromLatin1(row.value(1));
  // Each sensor's samples tell its row of the file: sensor k's (0-based) curve is k + 1 times the
  // first one's, starting at k + 1 µV.
  constexpr int sensors = 72, points = 120;
  arma::Mat<double> data(sensors, points);
  for (arma::uword c = 0; c < data.n_rows; ++c)
    for (arma::uword p = 0; p < data.n_cols; ++p)
      data(c, p) = double(c + 1) * (1.0 + 0.5 * std::sin(0.1 * double(p)));
  const auto averagePath = vornaTest::scratchFile("viewreadings", "czlast.at");
  ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(averagePath.string()), data,
                                               sensors, points, {}, {}, 250.0F, {}, {}, 1, 0, 20, 0,
                                               -1, -1, 0, {})
                  .toQString()
                  .isEmpty());
  ASSERT_TRUE(openThroughMenu(averagePath));
  QVornaMainWindow::QVornaEEGView& view = *window->eegView;
  window->actionAxesArrTiled->trigger();
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return view.hasData && !view.resizeTimer->isActive() && view.refreshes > 0; }, 20000));
  const auto& traces = window->doc->dataSets.front()->dataTraces;
  ASSERT_EQ(traces.size(), size_t(sensors));
  // Every panel's title, its context menu and the head's label name `expected`'s sensor, and the
  // panel draws the samples of the file's row k.
  const auto expectPanels = [&](const QStringList& expected) {
    view.refreshPixmap();
    const std::map<int, QString> titles = drawnPanelNames(view.paintRecord);
    ASSERT_EQ(titles.size(), size_t(sensors));
    EXPECT_EQ(*view.channelLabels, expected) << "the head's labels";
    for (int k = 0; k < sensors; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(titles.at(k).toStdString(), expected[k].toStdString());
      ASSERT_TRUE(view.prepareContextMenu(k));
      EXPECT_EQ(view.zoomSensorAction->text().toStdString(),
                ("zoom sensor " + expected[k]).toStdString());
      EXPECT_EQ(traces[size_t(k)]->Data(0), double(k + 1));
    }
  };
  ASSERT_NO_FATAL_FAILURE(expectPanels(opened));

  const QString copy = QString::fromStdString(
      vornaTest::scratchFile("viewreadings", "BiosemiSBNeu_72_copy.qvcfg").string());
  vornaTest::writeBytes(copy.toStdString(), shipped.toStdString());
  QVornaDockWidgets::QVornaSensorConfigEditor& editor = *window->QVEConfigEd;
  {
    const QVornaUi::FileResponder previous = QVornaUi::setFileResponder(
        [&copy](const QString&, const QString&, const QString&) { return copy; });
    window->actionOpenSensorSet->trigger();
    QVornaUi::setFileResponder(previous);
  }
  ASSERT_EQ(editor.currentFile(), copy);
  editor.ui.econfigTable->item(10, 3)->setData(Qt::EditRole, QStringLiteral("0.5"));
  for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
    SCOPED_TRACE(answer == QMessageBox::Yes ? "Yes" : "No");
    vornaTest::BoxAnswers boxes(answer);
    window->actionSaveSensorSet->trigger();
    vornaTest::expectOnlyFieldChanged(shipped, copy, 10, 3, "0.5");
    ASSERT_EQ(boxes.texts.size(), 1) << boxes.texts.join(u'|').toStdString();
    const QString& text = boxes.texts[0];
    EXPECT_TRUE(text.startsWith(QStringLiteral("The sensor configuration was saved to ") + copy))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("at 25 positions"))) << text.toStdString();
    QStringList differing;
    for (int k = 47; k < sensors; ++k)
      differing << QStringLiteral("%1: %2 → %3").arg(k + 1).arg(opened[k], shippedNames[k]);
    EXPECT_TRUE(text.contains(differing.join(QStringLiteral(", ")))) << text.toStdString();
    ASSERT_NO_FATAL_FAILURE(expectPanels(answer == QMessageBox::Yes ? shippedNames : opened));
  }
}

} // namespace
