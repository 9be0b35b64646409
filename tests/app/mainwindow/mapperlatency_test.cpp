// The scalp map of an opened average follows the navigator's cursor and the EEG view's time
// selections: the map's samples and its latency text come from them and the file's trigger point.
#include "vornamainwindowtest.h"

#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "scalpseries.h"
#include "screenshotlook.h"
#include "viewer3d/maplegend.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/qvornaeegview.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/drimsaverage.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtGui/QFocusEvent>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpinBox>

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

constexpr int kSensors = 64;
constexpr int kPoints = 100;
constexpr float kRate = 250.0f; // 4 ms a sample
constexpr int kTrigger = 26;    // sample of time 0: the epoch runs from -100 ms

// Sample (1-based) of a latency in ms.
int sampleAt(int ms) { return kTrigger + ms / 4; }

// Two components: a posterior positivity peaking at 100 ms and a lateral negativity peaking at
// 200 ms, both zero before the event (so a baseline leaves them as they are).
arma::Mat<double> evokedAverage(const arma::Mat<double>& angles) {
  arma::Mat<double> data(kSensors, kPoints, arma::fill::zeros);
  const auto weight = [&](int c, double theta0, double phi0) {
    const double t = angles(c, 0), p = angles(c, 1);
    const double cosine =
        std::sin(t) * std::sin(theta0) * std::cos(p - phi0) + std::cos(t) * std::cos(theta0);
    return cosine;
  };
  for (int s = kTrigger; s <= kPoints; ++s) {
    const double ms = (s - kTrigger) * 4.0;
    const double p1 = 8.0 * std::exp(-std::pow((ms - 100.0) / 25.0, 2));
    const double n2 = -6.0 * std::exp(-std::pow((ms - 200.0) / 30.0, 2));
    for (int c = 0; c < kSensors; ++c)
      data(c, s - 1) = p1 * weight(c, 1.2, M_PI) + n2 * weight(c, 1.3, M_PI / 2);
  }
  return data;
}

double correlation(const arma::vec& a, const arma::vec& b) {
  return arma::as_scalar(arma::cor(a, b));
}

class MapperLatency : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    viewer = window->glViewer;
    QVorna3dHelpers::headModel() =
        QVorna3dHelpers::generateHeadModel(QVorna3dHelpers::GeneratedModel::Head);
    window->setDataFormat(QVorna::DRIMS, false);
    window->setAnalysisType(QVorna::VIEWAVERAGE, false);
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    const arma::Mat<double> angles = scalpSeries::capAngles(kSensors);
    scalpSeries::writeConfig(vornaTest::scratchFile("mapperlatency", "avg.qvcfg"), angles);
    data = evokedAverage(angles);
    const auto path = vornaTest::scratchFile("mapperlatency", "avg.at");
    ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), data,
                                                 kSensors, kPoints, {}, {}, kRate, {}, {}, 1, 0,
                                                 kTrigger, 0, -1, -1, 0, {})
                    .toQString()
                    .isEmpty());
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->openDataFile(QString::fromStdString(path.string()), false, false, 23);
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 20000));
    ASSERT_EQ(window->doc->dataSets.size(), 1);
    ASSERT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(window->navigator->TriggerPoint, kTrigger);
    window->actionActivateMapper->setChecked(true);
    window->toolActivateMapper();
    ASSERT_TRUE(viewer->m_sensorsValid);
    ASSERT_EQ(viewer->sensorMapList.size(), 1);
  }
  void TearDown() override { QVornaUi::setResponder({}); }
  // Types the time of ms into the navigator's cursor spin box, in its unit (points from the
  // trigger or ms), and finishes the edit, as a user does.
  void typeCursor(int ms) {
    QSpinBox* spin = window->navigator->CursorPointSpin;
    spin->setValue(window->navigator->timeUnit == 1 ? ms : ms / 4);
    Q_EMIT spin->editingFinished();
  }
  QString latency() const { return QVorna3dHelpers::latencyString(viewer->latencyInput()); }
  arma::vec sensorMap() const { return viewer->sensorMapList.value(0).col(0); }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  QVornaDockWidgets::QVornaGLViewer* viewer = nullptr;
  arma::Mat<double> data;
};

TEST_F(MapperLatency, TheMapFollowsTheNavigatorCursor) {
  struct Case {
    int ms;
    const char* title;
  };
  const Case cases[] = {{100, "100.0 ms"}, {200, "200.0 ms"}, {-40, "-40.0 ms"}};
  arma::vec previous;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ms);
    typeCursor(c.ms);
    const int sample = sampleAt(c.ms);
    ASSERT_EQ(window->navigator->CursorPoint, sample);
    ASSERT_TRUE(viewer->showsSamples());
    EXPECT_EQ(viewer->m_sampleSpan.first, sample);
    EXPECT_EQ(viewer->m_sampleSpan.last, sample);
    EXPECT_EQ(latency(), QLatin1String(c.title));
    // What is mapped is the average at that sample, sensor by sensor.
    const QList<arma::mat> views = viewer->sampleSpanViews();
    ASSERT_EQ(views.size(), 1);
    EXPECT_LT(arma::abs(views[0].col(0) - data.col(arma::uword(sample - 1))).max(), 1e-4);
    // One map, interpolated from it: back at the sensors it is that sample's field.
    ASSERT_EQ(viewer->sensorMapList[0].n_cols, 1u);
    ASSERT_EQ(viewer->CorticalMapList[0].n_cols, 1u);
    const arma::vec map = sensorMap();
    const arma::vec field = data.col(arma::uword(sample - 1));
    if (c.ms > 0) {
      EXPECT_GT(correlation(map, field), 0.97);
      EXPECT_EQ(map.index_max(), field.index_max());
      EXPECT_EQ(map.index_min(), field.index_min());
      EXPECT_NEAR(map.max(), field.max(), 0.2 * std::abs(field.max()));
    } else {
      EXPECT_LT(arma::abs(map).max(), 1e-6); // before the event the field is zero
    }
    if (!previous.is_empty()) {
      EXPECT_GT(arma::abs(map - previous).max(), 1.0);
    }
    previous = map;
  }
  // The posterior positivity at 100 ms and the lateral negativity at 200 ms: other maps.
  typeCursor(100);
  const arma::vec p100 = sensorMap();
  typeCursor(200);
  EXPECT_LT(correlation(p100, sensorMap()), 0.5);
}

TEST_F(MapperLatency, ATimeSelectionInTheTopographicLayoutMapsItsSamples) {
  window->setActionCheck(QStringLiteral("AxesArrProjected"), true, true);
  window->setActionCheck(QStringLiteral("SelectionTypeHorizontal"), true, true);
  QVornaMainWindow::QVornaEEGView& view = *window->eegView;
  view.resize(900, 900);
  view.refreshPixmap(nullptr, false);
  ASSERT_TRUE(view.hasData);
  const int c = int(data.col(arma::uword(sampleAt(100) - 1)).index_max());
  const QVornaMainWindow::QVornaEEGViewAxes& panel = view.channelAxes[c];
  ASSERT_TRUE(panel.timeStart && panel.xScale > 0.0f);
  // The pixel of a sample on the panel's middle line.
  const auto pixelOf = [&](int sample) {
    const double x = panel.plotRect.left() + (sample - *panel.timeStart) * panel.xScale;
    const QPointF p = view.pixelAtSquareUnits(QPointF(x, panel.plotRect.center().y()));
    return QPoint(int(std::round(p.x())), int(std::round(p.y())));
  };
  // A click maps one sample.
  QTest::mouseClick(&view, Qt::LeftButton, {}, pixelOf(sampleAt(100)));
  ASSERT_TRUE(viewer->showsSamples());
  EXPECT_NEAR(viewer->m_sampleSpan.first, sampleAt(100), 1);
  EXPECT_EQ(viewer->m_sampleSpan.last, viewer->m_sampleSpan.first);
  EXPECT_FALSE(view.keptSelection.isNull()); // the user sees where the map comes from
  const arma::vec single = sensorMap();
  EXPECT_EQ(single.index_max(), arma::uword(c));
  // A drag maps the mean of the samples it covers, named by its range.
  QTest::mousePress(&view, Qt::LeftButton, {}, pixelOf(sampleAt(100)));
  QTest::mouseMove(&view, pixelOf(sampleAt(140)));
  QTest::mouseRelease(&view, Qt::LeftButton, {}, pixelOf(sampleAt(140)));
  EXPECT_EQ(viewer->m_sampleSpan.first, view.selectedFirstSample);
  EXPECT_EQ(viewer->m_sampleSpan.last, view.selectedLastSample);
  // Within a pixel at each end: the panels' square stands clear of the legend and global-power
  // boxes, so a pixel may span more than a sample.
  const double samplesPerPixel = 10000.0 / view.panelSquare().width() / double(panel.xScale);
  EXPECT_NEAR(view.selectedLastSample - view.selectedFirstSample, 10, 1 + 2 * samplesPerPixel);
  const arma::vec mean = arma::mean(data.cols(arma::uword(view.selectedFirstSample - 1),
                                              arma::uword(view.selectedLastSample - 1)),
                                    1);
  EXPECT_LT(arma::abs(viewer->sampleSpanViews()[0].col(0) - mean).max(), 1e-4);
  EXPECT_EQ(latency(), QStringLiteral("%1 - %2 ms")
                           .arg((view.selectedFirstSample - kTrigger) * 4.0, 0, 'f', 1)
                           .arg((view.selectedLastSample - kTrigger) * 4.0, 0, 'f', 1));
  EXPECT_GT(arma::abs(sensorMap() - single).max(), 0.1);
}

TEST_F(MapperLatency, TheCurrentIntervalMarkerBringsTheIntervalMapsBack) {
  typeCursor(100);
  ASSERT_TRUE(viewer->showsSamples());
  const int columns = int(window->doc->dataSets[0]->viewMat.n_cols);
  viewer->showIntervalMaps();
  EXPECT_FALSE(viewer->showsSamples());
  EXPECT_EQ(int(viewer->sensorMapList[0].n_cols), columns);
  // A newly opened file forgets the samples chosen before: the mapper, on again after the
  // set-up, maps where the cursor stands; with the mapper off it starts with the interval maps.
  typeCursor(100);
  window->eegView->setupAfterAnalysis(0, QString(), true, true, false);
  ASSERT_TRUE(window->actionActivateMapper->isChecked());
  EXPECT_EQ(viewer->m_sampleSpan.first, window->navigator->CursorPoint);
  EXPECT_EQ(viewer->m_sampleSpan.last, window->navigator->CursorPoint);
  window->actionDeactivateMapper->trigger();
  window->eegView->setupAfterAnalysis(0, QString(), true, true, false);
  EXPECT_FALSE(viewer->showsSamples());
}

// `data` (sensors x points) written as a DRIMS average at `rate` with the trigger at `trigger`
// and opened as File > Open does, without a box.
void openAverage(QVornaMainWindow::QVornaMain& window, const std::filesystem::path& path,
                 const arma::Mat<double>& data, float rate, int trigger) {
  ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), data,
                                               int(data.n_rows), int(data.n_cols), {}, {}, rate, {},
                                               {}, 1, 0, trigger, 0, -1, -1, 0, {})
                  .toQString()
                  .isEmpty());
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  window.openDataFile(QString::fromStdString(path.string()), false, false, 23);
  ASSERT_TRUE(vornaTest::waitUntilIdle(window, 20000));
  ASSERT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(QLatin1Char('|')).toStdString();
}

// The cursor box in milliseconds of an average at 512 Hz (1.953125 ms a sample, the epoch from
// -100 ms): a typed latency goes to its nearest sample once, and Returns and focus-outs without
// an edit leave it there, the map with it.
TEST(NavigatorCursorInMilliseconds, ATypedLatencyGoesToItsNearestSampleAndStays) {
  constexpr int sensors = 16, points = 400, trigger = 52;
  constexpr float rate = 512.0f;
  auto window = vornaTest::mainWindow();
  QVorna3dHelpers::headModel() =
      QVorna3dHelpers::generateHeadModel(QVorna3dHelpers::GeneratedModel::Head);
  window->setDataFormat(QVorna::DRIMS, false);
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  vornaTest::TemporaryStudy study(*window);
  scalpSeries::writeConfig(vornaTest::scratchFile("navigatorcursor", "avg.qvcfg"),
                           scalpSeries::capAngles(sensors));
  arma::Mat<double> data(sensors, points);
  for (arma::uword c = 0; c < data.n_rows; ++c)
    for (arma::uword s = 0; s < data.n_cols; ++s)
      data(c, s) = double(s) + 0.01 * double(c); // each sample its own map
  ASSERT_NO_FATAL_FAILURE(openAverage(*window, vornaTest::scratchFile("navigatorcursor", "avg.at"),
                                      data, rate, trigger));
  QVornaDockWidgets::QVornaNavigator& nav = *window->navigator;
  ASSERT_EQ(nav.TriggerPoint, trigger);
  // On screen, as the user has it: the navigator lays its boxes out and rewrites them.
  window->resize(1280, 800);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !nav.layoutSuspended; }, 5000));
  window->actionActivateMapper->setChecked(true);
  window->toolActivateMapper();
  QVornaDockWidgets::QVornaGLViewer& viewer = *window->glViewer;
  ASSERT_TRUE(viewer.m_sensorsValid);
  nav.ptsMsecButton->click();
  ASSERT_EQ(nav.timeUnit, 1);
  QSpinBox* spin = nav.CursorPointSpin;
  struct Case {
    const char* typed;
    int sample; // from the trigger
    const char* shown;
  };
  const Case cases[] = {{"120", 61, "119"}, {"400", 205, "400"}, {"-37", -19, "-37"},
                        {"1", 1, "2"},      {"3", 2, "4"},       {"0", 0, "0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    spin->selectAll();
    QTest::keyClicks(spin, QLatin1String(c.typed));
    QTest::keyClick(spin, Qt::Key_Return);
    const auto expectAt = [&](const char* when) {
      SCOPED_TRACE(when);
      EXPECT_EQ(nav.CursorPoint, trigger + c.sample);
      EXPECT_EQ(spin->text(), QLatin1String(c.shown));
      ASSERT_TRUE(viewer.showsSamples());
      EXPECT_EQ(viewer.m_sampleSpan.first, trigger + c.sample);
    };
    expectAt("after Return");
    for (int again = 0; again < 3; ++again) {
      QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
      QApplication::sendEvent(spin, &out);
      expectAt("after a focus-out");
    }
    QTest::keyClick(spin, Qt::Key_Return);
    expectAt("after another Return");
  }
}

// The 64 sensors of the 10-10 cap as the shipped BioSemi-style configuration places them.
std::string tenTenConfig(int* count) {
  std::ifstream in(vornaTest::sourceDir() / "resources" / "sensorcfg" / "BiosemiSBNeu_72.qvcfg");
  std::string line, text;
  std::getline(in, line);
  text = line + "\n";
  *count = 0;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string type, name;
    row >> type >> name;
    if (type == "EEG" && name.rfind("EXG", 0) != 0) {
      text += line + "\n";
      ++*count;
    }
  }
  return text;
}

// In the topographic layout every one of the 64 sensors has its trace box inside the view,
// boxes do not cover each other, and each name sits by its own box.
TEST(TopographicLayout, EverySensorHasItsBoxInsideTheViewWithItsNameBesideIt) {
  auto window = vornaTest::mainWindow();
  window->setDataFormat(QVorna::DRIMS, false);
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  vornaTest::TemporaryStudy study(*window);
  int n = 0;
  std::ofstream(vornaTest::scratchFile("topolayout", "cap.qvcfg")) << tenTenConfig(&n);
  ASSERT_EQ(n, 64);
  arma::Mat<double> data(arma::uword(n), 100);
  for (arma::uword c = 0; c < data.n_rows; ++c)
    for (arma::uword s = 0; s < data.n_cols; ++s)
      data(c, s) = 5.0 * std::sin(0.1 * double(s) + 0.2 * double(c));
  ASSERT_NO_FATAL_FAILURE(
      openAverage(*window, vornaTest::scratchFile("topolayout", "cap.at"), data, 250.0f, 26));
  window->setActionCheck(QStringLiteral("AxesArrProjected"), true, true);
  QVornaMainWindow::QVornaEEGView& view = *window->eegView;
  view.setFixedSize(900, 900);
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasData; }, 2000));
  view.refreshPixmap(nullptr, false);
  const QImage picture = view.grab().toImage();
  picture.save(vornaTest::screenshotPath("eegview_topographic64.png"));
  ASSERT_EQ(int(view.channelAxes.size()), n);
  const QRectF inside(0, 0, view.width(), view.height());
  QList<QRectF> boxesInPixels;
  for (int c = 0; c < n; ++c) {
    const QRectF& r = view.channelAxes[c].plotRect;
    const QRectF box = QRectF(view.pixelAtSquareUnits(QPointF(r.left(), r.top() + r.height())),
                              view.pixelAtSquareUnits(QPointF(r.left() + r.width(), r.top())))
                           .normalized();
    SCOPED_TRACE(c);
    EXPECT_GT(box.width(), 10.0);
    EXPECT_GT(box.height(), 5.0);
    EXPECT_TRUE(inside.contains(box))
        << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
    boxesInPixels << box;
    // The name (text units: canvas units over the label scale, y down) stands on the box.
    ASSERT_LT(c, view.sensorLabelRects->size());
    const QRectF text = (*view.sensorLabelRects)[c];
    const double k = view.labelScale;
    const QRectF name =
        QRectF(view.pixelAtSquareUnits(QPointF(text.left() * k, -text.top() * k)),
               view.pixelAtSquareUnits(QPointF(text.right() * k, -text.bottom() * k)))
            .normalized();
    EXPECT_NEAR(name.bottom(), box.top(), 3.0) << "name above its box";
    EXPECT_NEAR(name.left(), box.left(), 3.0);
  }
  for (int a = 0; a < n; ++a)
    for (int b = a + 1; b < n; ++b) {
      const QRectF overlap = boxesInPixels[a].intersected(boxesInPixels[b]);
      EXPECT_LT(overlap.width() * overlap.height(),
                0.25 * boxesInPixels[a].width() * boxesInPixels[a].height())
          << a << " and " << b;
    }
}

} // namespace
