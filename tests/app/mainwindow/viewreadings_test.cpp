// What the views say they show, as a user reads it: the EEG view's time axes give latencies from
// the trigger in every layout, the grid's and the scalp's names, cursor values and amplitude
// labels are those of their own panel, its scroll bar and the time tool bar reach every window of
// a zoomed average, and the graphics view's readout is of the panel it is shown over.
#include "docks/qvornanavigator.h"
#include "docks/qvornapropertiesview.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "menuopening.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "scalpseries.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsview.h"
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/drimsaverage.h"

#include <gtest/gtest.h>

#include <QtGui/QMouseEvent>
#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSpinBox>

#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>

#include <array>
#include <cmath>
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
  bool openThroughMenu(const std::filesystem::path& path) {
    return vornaTest::openThroughMenu(*window, path);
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
    const QVornaPlot::QVornaGraphicsScales& scales = *window->doc->graphicsScales;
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
        const QRectF plot = settings[panel]->plotRect;
        const QPointF scene(plot.left() + 0.37 * plot.width(), plot.center().y());
        hover(view.viewport(), view.mapFromScene(scene));
        const QPointF at = view.mapToScene(view.mapFromScene(scene));
        const double t =
            (at.x() - settings.front()->plotRect.left()) * scales.timePerUnit + scales.tMin;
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
    // Amplitudes of -9 ... 9 µV: the value ticks are whole numbers, never times' texts.
    arma::Mat<double> data(kSensors, kPoints);
    for (arma::uword c = 0; c < data.n_rows; ++c)
      for (arma::uword p = 0; p < data.n_cols; ++p)
        data(c, p) = 9.0 * std::sin(0.05 * double(p) + double(c));
    const auto path = vornaTest::scratchFile("viewreadings", "avg.at");
    ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), data,
                                                 kSensors, kPoints, {}, {}, kRate, {}, {}, 1, 0,
                                                 kTrigger, 0, -1, -1, 0, {})
                    .toQString()
                    .isEmpty());
    showWindow();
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
  static double latency(int point) { return (point - kTrigger) * 1000.0 / double(kRate); }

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
    // The panel right above the label's box.
    const QRectF* under = nullptr;
    for (const QRectF& plot : record.plots)
      if (x >= plot.left() - 0.5 && x <= plot.right() + 0.5 &&
          std::abs(text.box.top() - plot.bottom()) < 2.0 &&
          (!under ||
           std::abs(text.box.top() - plot.bottom()) < std::abs(text.box.top() - under->bottom())))
        under = &plot;
    if (under)
      labels.push_back({value, x, under->left(), under->right()});
  }
  return labels;
}

// The time axes of an average opened through File > Open, in the rows, grid and scalp layouts,
// at full view and with the view set to points about the trigger and after it: every time label
// stands where the points of its latency are drawn, so the trigger's point reads 0 and a point
// before it a negative time; "0" (or "0.000") itself is drawn wherever the trigger is in view.
// The rows' time strip is always drawn; the grid's and the scalp's panels carry time labels of
// their own only while View > 2D format > X tick labels is on (an opening turns it off), and
// none at all while it is off.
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
        view->refreshPixmap();
        const std::vector<TimeLabel> labels = timeLabels(view->paintRecord, layout.strip);
        if (!layout.strip && !tickLabels) {
          EXPECT_TRUE(labels.empty()) << labels.size() << " time labels";
          continue;
        }
        // Each panel its labels: the grid's and the scalp's eight, the rows' strip one.
        ASSERT_GE(labels.size(), layout.strip ? 2u : 2u * kSensors);
        bool zero = false;
        for (const TimeLabel& l : labels) {
          SCOPED_TRACE(l.ms);
          // Where the point of that latency is drawn: the first shown point on the left edge,
          // the last on the right one.
          const double point = kTrigger + l.ms * double(kRate) / 1000.0;
          const double x = l.left + (point - w.first) / (w.last - w.first) * (l.right - l.left);
          EXPECT_NEAR(l.x, x, 1.0);
          EXPECT_GE(l.ms, latency(w.first) - 1e-9);
          EXPECT_LE(l.ms, latency(w.last) + 1e-9);
          zero = zero || l.ms == 0.0;
        }
        EXPECT_EQ(zero, w.first <= kTrigger && kTrigger <= w.last);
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

} // namespace
