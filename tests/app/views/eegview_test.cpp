// The EEG view: its navigator bars, the empty and pick-mode pictures, the three arrangements, the
// deferred repaint after resizing, the set-up after an analysis (pens, labels, panel size), and
// a long page drawn before its traces' levels are built and again from them.
#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "eegviewtexts.h"
#include "finishedanalysis.h"
#include "mainwindow/vornaresources.h"
#include "pixelcover.h"
#include "viewer3d/qvornaglviewer.h"
#include "views/eegtracepyramid.h"
#include "views/projectedpanels.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawhorztopnavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "vornamainwindowtest.h"
#include "widgets/standins.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "data/sensorconfigfiles.h"
#include "formats/biosemiheader.h"
#include "formats/egisheader.h"
#include "formats/egissessionfile.h"
#include "shell/names.h"
#include <QtCore/QDir>
#include <QtCore/QRegularExpression>
#include <QtCore/QSet>
#include <QtGui/QFontMetricsF>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QMenu>

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <vector>

namespace {

using QVornaMainWindow::EegTracePyramids;
using QVornaMainWindow::QVornaEEGView;

// A data set of `channels` traces of `samples` samples at 256 Hz: channel c is a sine of c + 1 Hz
// (amplitude 10 uV).
vornaData::vornaDataSet* sineDataSet(int channels, int samples) {
  auto* ds = new vornaData::vornaDataSet;
  for (int c = 0; c < channels; ++c) {
    auto* trace = new vornaData::vornaDataTrace;
    trace->SampleRate = 256.0;
    trace->Name = vornaIo::vornaString(QStringLiteral("E%1").arg(c + 1));
    trace->Data.set_size(samples);
    for (int i = 0; i < samples; ++i)
      trace->Data[i] = 10.0 * std::sin(2.0 * M_PI * (c + 1) * i / 256.0);
    trace->DataCalc = trace->Data;
    ds->dataTraces.push_back(trace);
  }
  ds->pointCount = samples;
  ds->totalPointCount = samples * 10;
  ds->sampleRate = 256.0;
  ds->globalPower = arma::vec(samples, arma::fill::zeros);
  return ds;
}

// The set-up names the sensors by their numbers: "12: 12", or "12" alone.
const QString kNumberName = QStringLiteral("^(\\d+: )?(\\d+)$");

class EegView : public testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    view = window->eegView;
    window->setDataFormat(QVorna::VPD, false);
    window->setAnalysisType(QVorna::VIEWRAW, false);
    window->actionSensorformatDefault->setChecked(true);
  }
  // The document's sensor configuration: the shipped 72-channel BioSemi cap.
  void useShipped72ChannelCap() {
    bool error = true;
    vornaIo::vornaString message;
    const std::filesystem::path file =
        vornaTest::sourceDir() / "resources" / "sensorcfg" / "BiosemiSBNeu_72.qvcfg";
    window->doc->sensorConfig =
        vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(file.string()), -1,
                                     vornaFileTypes::vornaFormatUnknown, false);
    ASSERT_FALSE(error) << message.narrow;
  }
  // The document holds one data set of n channels with a panel centre each.
  void load(int channels, int samples = 512) {
    window->doc->dataSets.append(sineDataSet(channels, samples));
    view->panelCentres = QList<QPointF>(channels, QPointF());
  }
  void arrange(const char* key) {
    window->setActionCheck(QLatin1String(key), true, false);
    view->arrangeAxes();
  }
  // `channels` sine channels stacked with their names, the view's container shown.
  void showNamedStack(int channels) {
    load(channels);
    window->dataSetCount = 1;
    window->setActionCheck(QStringLiteral("FormatSensorNames"), true, false);
    window->setActionCheck(QStringLiteral("AxesArrVertical"), true, false);
    window->eegViewContainer->show();
  }
  // The view's container at `width` x `height`, the stack set up again and settled, the
  // navigator's window over the sine data set's first 512 points and its amplitudes.
  bool settleStack(int width, int height) {
    window->eegViewContainer->resize(width, height);
    view->setupAfterAnalysis(0, QString(), false, true, false);
    if (!QTest::qWaitFor([&] { return !view->resizeTimer->isActive(); }, 30000))
      return false;
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    window->navigator->MinTime = 1;
    window->navigator->MaxTime = 512;
    window->navigator->MinAmp = -30.0F;
    window->navigator->MaxAmp = 30.0F;
    return true;
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  QVornaEEGView* view = nullptr;
};

TEST(EegViewBars, StartDisabledAndPaintWhite) {
  vornaTest::application();
  QVornaMainWindow::QVornaEEGViewRawVertNavigator vertical;
  QVornaMainWindow::QVornaEEGViewRawHorzNavigator horizontal;
  for (QWidget* control : {static_cast<QWidget*>(vertical.NVisibleChannelsSpin),
                           static_cast<QWidget*>(vertical.FirstVisibleChannelScroll),
                           static_cast<QWidget*>(vertical.NVisiblePointsSpin),
                           static_cast<QWidget*>(horizontal.FirstVisiblePointScroll)})
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  EXPECT_EQ(vertical.objectName(), QStringLiteral("QVornaRawVertNav"));
  EXPECT_EQ(horizontal.FirstVisiblePointScroll->toolTip(),
            QStringLiteral("time point (first visible second)"));
  // The bar itself (its scroll bar aside) fills with white.
  horizontal.FirstVisiblePointScroll->hide();
  horizontal.resize(1, 1);
  EXPECT_EQ(horizontal.grab().toImage().pixelColor(0, 0), QColor(Qt::white));
}

TEST(EegViewBars, FactorMenuSetsTheAmplitudeZoomOnlyWithData) {
  vornaTest::application();
  QVornaEEGView view;
  QVornaMainWindow::QVornaEEGViewRawHorzTopNavigator top;
  top.view = &view;
  QStringList texts;
  for (QAction* action : top.factorMenu->actions())
    texts << action->text();
  EXPECT_EQ(texts,
            (QStringList{"Zoom x.1", "Zoom x.2", "Zoom x.5", "Zoom x1", "Zoom x2", "Zoom x3",
                         "Zoom x4", "Zoom x5", "Zoom x8", "Zoom x10", "Zoom x15", "Zoom x20"}));
  top.actionZoom_x5->trigger();
  EXPECT_FLOAT_EQ(view.verticalZoom, 1.0F) << "no data: the factor waits";
  QVornaMainWindow::QVornaDoc document;
  document.dataSets.append(new vornaData::vornaDataSet);
  view.document = &document;
  view.hasData = false; // as during the deferred repaint after a resize
  const int refreshes = view.refreshes;
  top.actionZoom_x_2->trigger();
  EXPECT_FLOAT_EQ(view.verticalZoom, 0.2F);
  EXPECT_EQ(view.refreshes, refreshes + 1);
  EXPECT_FALSE(top.zoomFactorButton->isDown());
  view.document = nullptr;
}

// The factor button shows the chosen factor's picture, a picture of its own for every factor.
TEST(EegViewBars, FactorButtonShowsThePictureOfTheChosenFactor) {
  vornaTest::application();
  initVornaResources();
  QVornaMainWindow::QVornaEEGViewRawHorzTopNavigator top;
  const QSize size = top.zoomFactorButton->iconSize();
  const auto picture = [size](const QIcon& icon) {
    return icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
  };
  const auto drawn = [](const QImage& image) {
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        opaque += qAlpha(image.pixel(x, y)) > 128;
    return opaque;
  };
  const QImage start = picture(top.zoomFactorButton->icon());
  ASSERT_FALSE(start.isNull()) << "the button shows no picture";
  EXPECT_GT(drawn(start), size.width() * size.height() / 10);
  EXPECT_EQ(start, picture(top.actionZoom_x1->icon()));
  QList<QImage> seen;
  for (QAction* action : top.factorMenu->actions()) {
    SCOPED_TRACE(action->text().toStdString());
    action->trigger();
    const QImage shown = picture(top.zoomFactorButton->icon());
    EXPECT_GT(drawn(shown), size.width() * size.height() / 10);
    EXPECT_EQ(shown, picture(action->icon()));
    EXPECT_FALSE(seen.contains(shown)) << "looks like another factor";
    seen << shown;
  }
}

TEST(EegViewPicture, EmptyViewCachesAWhiteImageOfItsSize) {
  vornaTest::application();
  QVornaEEGView view;
  view.resize(200, 100);
  view.refreshPixmap();
  ASSERT_EQ(view.cachedImage.size(), QSize(200, 100));
  QImage white(view.cachedImage.size(), view.cachedImage.format());
  white.fill(Qt::white);
  EXPECT_EQ(view.cachedImage, white);
  EXPECT_EQ(view.zoomRanges.size(), 1);
}

TEST(EegViewPicture, SensorPickModeGreysTheBackground) {
  vornaTest::application();
  QVornaEEGView view;
  view.resize(120, 80);
  view.channelAxes.resize(2); // panels that were never bound draw nothing
  view.sensorPickMode = true;
  view.refreshPixmap();
  EXPECT_EQ(view.cachedImage.pixelColor(60, 40), QColor(240, 240, 240));
  view.sensorPickMode = false;
  view.refreshPixmap();
  EXPECT_EQ(view.cachedImage.pixelColor(60, 40), QColor(Qt::white));
}

TEST_F(EegView, TiledArrangementFillsRowsOfSquareishGrid) {
  struct Case {
    int channels, columns, rows;
  };
  for (const Case c : {Case{10, 3, 4}, Case{9, 3, 3}, Case{1, 1, 1}}) {
    window->doc->clearDataSets();
    load(c.channels);
    arrange("AxesArrTiled");
    QSet<double> xs, ys;
    for (const QPointF& p : view->panelCentres) {
      xs.insert(std::round(p.x() * 1e6));
      ys.insert(std::round(p.y() * 1e6));
    }
    EXPECT_EQ(xs.size(), c.columns) << c.channels;
    EXPECT_EQ(ys.size(), c.rows) << c.channels;
    EXPECT_EQ(view->panelWidth, 10000 / (c.columns + 5)) << c.channels;
    EXPECT_EQ(view->panelHeight, 10000 / (c.rows + 5)) << c.channels;
    EXPECT_FALSE(window->eegHorzNavigator->isVisibleTo(window->eegViewContainer));
  }
  EXPECT_EQ(view->panelWidth, 1666);
  EXPECT_EQ(view->panelCentres.first(), QPointF(0.0, 0.0));
}

TEST_F(EegView, ProjectedArrangementScalesByTheLargestCoordinateAndCentresUnplacedChannels) {
  load(3);
  // Radius and angle per sensor; the third channel has no row.
  view->sensorPositions = {{0.8, 0.0}, {0.5, M_PI / 2}};
  arrange("AxesArrProjected");
  EXPECT_FLOAT_EQ(view->projectionExtent, 0.92F);
  EXPECT_NEAR(view->panelCentres[0].x(), 0.5 / 1.15, 1e-4);
  EXPECT_NEAR(view->panelCentres[0].y(), 0.0, 1e-6);
  EXPECT_NEAR(view->panelCentres[1].y(), (0.5 + 0.92) / 1.84 - 0.5, 1e-6);
  EXPECT_NEAR(view->panelCentres[2].x(), 0.0, 1e-6);
  EXPECT_NEAR(view->panelCentres[2].y(), 0.0, 1e-6);
  EXPECT_EQ(view->panelWidth, 500);
}

// The shipped 72-channel cap: the eye channels sit on the face just beyond Fp1 and Fp2, where
// their panels covered those of the frontal electrodes. They move outward until every panel's
// box (frame and name) is clear of every other; the scalp channels keep their places.
TEST_F(EegView, ProjectedArrangementOfTheShipped72ChannelCapKeepsEveryPanelApart) {
  useShipped72ChannelCap();
  ASSERT_FALSE(HasFatalFailure());
  const int n = window->doc->sensorConfig.NSensors;
  ASSERT_EQ(n, 72);
  load(n);
  view->sensorPositions = window->doc->sensorConfig.SensorPosSpher;
  arrange("AxesArrProjected");
  const QSizeF panel(double(view->panelWidth) / view->canvasWidth,
                     double(view->panelHeight) / view->canvasHeight);
  QStringList meeting;
  const auto name = [&](int i) {
    return window->doc->sensorConfig.SensorNames[size_t(i)].toQString();
  };
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (QVornaMainWindow::projectedPanelBox(view->panelCentres[i], panel)
              .intersects(QVornaMainWindow::projectedPanelBox(view->panelCentres[j], panel)))
        meeting << name(i) + "/" + name(j);
  EXPECT_TRUE(meeting.isEmpty()) << meeting.join(' ').toStdString();
  // Fp1 stays where its position puts it; EXG5 (above the left eye) moves, but stays near it.
  const double s = view->projectionExtent;
  const arma::mat& pos = view->sensorPositions;
  const auto placedAt = [&](int i) {
    return QPointF((pos(i, 0) * std::cos(pos(i, 1)) + s) / (2 * s) - 0.5,
                   (pos(i, 0) * std::sin(pos(i, 1)) + s) / (2 * s) - 0.5);
  };
  EXPECT_NEAR(QLineF(view->panelCentres[0], placedAt(0)).length(), 0.0, 1e-6);
  ASSERT_EQ(name(68), "EXG5");
  const double moved = QLineF(view->panelCentres[68], placedAt(68)).length();
  EXPECT_GT(moved, 0.0);
  EXPECT_LT(moved, 0.1);
  for (const QPointF& c : view->panelCentres) {
    const QRectF box = QVornaMainWindow::projectedPanelBox(c, panel);
    EXPECT_TRUE(QRectF(-0.5, -0.5, 1.0, 1.0).contains(box)) << c.x() << " " << c.y();
  }
}

// The same cap drawn offscreen after the set-up: the page shows the panels (ink well beyond a
// few frames) and the eye channels' panels stay where the arrangement put them.
TEST_F(EegView, ProjectedPageOfTheShipped72ChannelCapIsDrawn) {
  useShipped72ChannelCap();
  ASSERT_FALSE(HasFatalFailure());
  const int n = window->doc->sensorConfig.NSensors;
  window->doc->dataSets.append(sineDataSet(n, 512));
  window->dataSetCount = 1;
  view->panelCentres = QList<QPointF>(n, QPointF());
  window->setActionCheck(QStringLiteral("AxesArrProjected"), true, false);
  QWidget* container = window->eegViewContainer;
  container->resize(800, 800);
  container->show();
  view->setupAfterAnalysis(0, QString(), false, true, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->resizeTimer->isActive(); }, 2000));
  view->arrangeAxes();
  const QList<QPointF> arranged = view->panelCentres;
  window->navigator->MinTime = 1;
  window->navigator->MaxTime = 512;
  window->navigator->MinAmp = -30.0F;
  window->navigator->MaxAmp = 30.0F;
  view->refreshPixmap(nullptr, false);
  const QImage page = view->cachedImage.copy();
  ASSERT_FALSE(page.isNull());
  int inked = 0;
  for (int y = 0; y < page.height(); ++y)
    for (int x = 0; x < page.width(); ++x)
      inked += page.pixel(x, y) != page.pixel(0, 0);
  EXPECT_GT(inked, n * 20) << "panels across the page";
  // To look at, one picture per platform the test runs on.
  const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
  QDir().mkpath(dir);
  EXPECT_TRUE(page.save(
      dir + QStringLiteral("/eegview-projected72-%1.png").arg(QGuiApplication::platformName())));
  EXPECT_EQ(view->panelCentres, arranged);
  // A repaint that changes nothing the panels' fit depends on (the cursor moved, the time
  // scrolled) takes the last fit: no search, every text where it was. The boxes over the view
  // and the label scale (below) each ask for a search of their own.
  const auto texts = [&] {
    std::vector<std::pair<QString, QRectF>> all;
    for (const auto& t : view->paintRecord.texts)
      all.emplace_back(t.text, t.bounds);
    return all;
  };
  const int fits = view->projectedFits;
  ASSERT_GE(fits, 1);
  const auto drawn = texts();
  window->navigator->CursorPoint = 100;
  view->refreshPixmap(nullptr, false);
  EXPECT_EQ(view->projectedFits, fits);
  EXPECT_EQ(texts(), drawn);
  const bool legend = window->isActionChecked(QStringLiteral("FormatLegend"));
  window->setActionCheck(QStringLiteral("FormatLegend"), !legend, false);
  view->refreshPixmap(nullptr, false);
  EXPECT_EQ(view->projectedFits, fits + 1);
  window->setActionCheck(QStringLiteral("FormatLegend"), legend, false);
  view->refreshPixmap(nullptr, false);
  EXPECT_EQ(view->projectedFits, fits + 2);
  EXPECT_EQ(texts(), drawn);
  // The names as drawn: none over another, each within its panel's width, none below 7 points
  // on the screen (a name without room for its number at that size is the sensor's label
  // alone). Also with the larger names a page of a few stacked channels leaves (its label scale
  // stays with the view).
  const QRegularExpression numbered(QStringLiteral("^(\\d+): "));
  const auto ownPanel = [&](const QString& text) {
    const QRegularExpressionMatch m = numbered.match(text);
    if (m.hasMatch())
      return m.captured(1).toInt() - 1;
    for (int i = 0; i < n; ++i)
      if (window->doc->sensorConfig.SensorNames[size_t(i)].toQString().trimmed() == text)
        return i;
    return -1;
  };
  for (const float scale : {view->labelScale, 10.0F}) {
    SCOPED_TRACE(testing::Message() << "label scale " << scale);
    view->labelScale = scale;
    view->refreshPixmap(nullptr, false);
    const QList<QRectF>& plots = view->paintRecord.plots;
    ASSERT_EQ(plots.size(), n);
    std::vector<std::pair<QString, QRectF>> names;
    const QImage& picture = view->cachedImage;
    for (const auto& t : view->paintRecord.texts) {
      const int own = ownPanel(t.text);
      if (own < 0)
        continue;
      names.emplace_back(t.text, t.bounds);
      ASSERT_TRUE(own >= 0 && own < n) << t.text.toStdString();
      EXPECT_LE(t.bounds.width(), plots[own].width() + 0.5) << t.text.toStdString();
      EXPECT_GE(vornaTest::screenFontPixels(t, picture), 0.95 * 7.0 * picture.logicalDpiY() / 72.0)
          << t.text.toStdString();
    }
    EXPECT_GE(names.size(), size_t(n) * 9 / 10) << "names left out";
    QStringList over;
    for (size_t i = 0; i < names.size(); ++i)
      for (size_t j = i + 1; j < names.size(); ++j) {
        if (vornaTest::overlapping(names[i].second, names[j].second))
          over << names[i].first + QStringLiteral(" / ") + names[j].first;
      }
    EXPECT_TRUE(over.isEmpty()) << over.join(QStringLiteral(", ")).toStdString();
  }
  EXPECT_EQ(view->projectedFits, fits + 3) << "the label scale of 10 searched anew";
  EXPECT_TRUE(view->grab().save(
      dir +
      QStringLiteral("/eegview-projected72-names-%1.png").arg(QGuiApplication::platformName())));
  const QSizeF panel(double(view->panelWidth) / view->canvasWidth,
                     double(view->panelHeight) / view->canvasHeight);
  EXPECT_FALSE(QVornaMainWindow::projectedPanelBox(view->panelCentres[0], panel)
                   .intersects(QVornaMainWindow::projectedPanelBox(view->panelCentres[68], panel)));
  // As drawn at this page's size, no panel's frame and name meet another's.
  QStringList meeting;
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (QVornaMainWindow::projectedPanelBox(view->panelCentres[i], panel)
              .intersects(QVornaMainWindow::projectedPanelBox(view->panelCentres[j], panel)))
        meeting << QString::number(i) + "/" + QString::number(j);
  EXPECT_TRUE(meeting.isEmpty()) << meeting.join(' ').toStdString();
}

TEST_F(EegView, StackedArrangementProgramsAndEnablesTheBars) {
  load(4, 512);
  arrange("AxesArrVertical");
  EXPECT_EQ(view->panelWidth, 10000);
  // Slots of 0.9 / 4 from the top down, channel 0 highest.
  EXPECT_NEAR(view->panelCentres[0].y(), 0.3375, 1e-6);
  EXPECT_NEAR(view->panelCentres[3].y(), -0.3375, 1e-6);
  EXPECT_EQ(view->visibleChannelCount, 4);
  QVornaMainWindow::QVornaEEGViewRawVertNavigator* vertical = window->eegVertNavigator;
  QVornaMainWindow::QVornaEEGViewRawHorzNavigator* horizontal = window->eegHorzNavigator;
  EXPECT_TRUE(vertical->NVisibleChannelsSpin->isEnabled());
  EXPECT_EQ(vertical->NVisibleChannelsSpin->value(), 4.0);
  EXPECT_EQ(vertical->NVisibleChannelsSpin->maximum(), 4.0);
  EXPECT_TRUE(vertical->FirstVisibleChannelScroll->isEnabled());
  EXPECT_EQ(vertical->FirstVisibleChannelScroll->maximum(), 0);
  EXPECT_EQ(vertical->NVisiblePointsSpin->value(), 2.0); // 512 samples at 256 Hz
  ASSERT_TRUE(horizontal->FirstVisiblePointScroll->isEnabled());
  EXPECT_EQ(horizontal->FirstVisiblePointScroll->maximum(), 5120 - 512);
  EXPECT_EQ(horizontal->FirstVisiblePointScroll->pageStep(), 512);
  EXPECT_TRUE(vertical->isVisibleTo(window->eegViewContainer));
  EXPECT_TRUE(view->resizeTimer->isActive());
  EXPECT_FALSE(view->hasData);
  EXPECT_FALSE(view->arranging);
}

TEST_F(EegView, ResizeStormInTheStackRepaintsOnce) {
  load(4);
  window->setActionCheck(QStringLiteral("AxesArrVertical"), true, false);
  QWidget* container = window->eegViewContainer;
  container->resize(600, 400);
  container->show();
  view->setupAfterAnalysis(0, QString(), false, true, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !view->resizeTimer->isActive(); }, 30000));
  // The settling repaints are delivered before the count is taken.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  const int refreshes = view->refreshes;
  for (int i = 0; i < 20; ++i)
    container->resize(600 + i, 400 + i);
  QCoreApplication::processEvents();
  EXPECT_EQ(view->refreshes, refreshes) << "no repaint while the storm lasts";
  EXPECT_TRUE(QTest::qWaitFor([&] { return view->refreshes > refreshes; }, 30000));
  // The storm's single-shot timer fired once and is not armed again: no second repaint is due.
  EXPECT_FALSE(view->resizeTimer->isActive());
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  EXPECT_EQ(view->refreshes, refreshes + 1);
  EXPECT_TRUE(view->hasData);
}

// A stack too dense for a readable name in each row (256 channels on one page) names every few
// rows, evenly from the first row to the last: each name at 7 points at least on the screen, each
// apart from the others; a page whose rows each hold a name names every row.
TEST_F(EegView, ADenseStackNamesEveryFewRowsAtAReadableSize) {
  constexpr int kDense = 256;
  showNamedStack(kDense);
  QWidget* container = window->eegViewContainer;
  const QRegularExpression name(kNumberName);
  // A view lower than two label heights of a name a row (500 pixels) as well.
  for (const auto& [height, page] :
       {std::pair{800, kDense}, {800, 100}, {800, 64}, {800, 20}, {500, kDense}, {500, 40}}) {
    SCOPED_TRACE(testing::Message() << height << " pixels, " << page << " rows");
    if (container->height() != height) {
      ASSERT_TRUE(settleStack(700, height));
    }
    QDoubleSpinBox* count = window->eegVertNavigator->NVisibleChannelsSpin;
    count->setValue(page);
    Q_EMIT count->editingFinished();
    ASSERT_EQ(view->visibleChannelCount, page);
    view->refreshPixmap();
    const QImage& picture = view->cachedImage;
    const double smallest = 7.0 * picture.logicalDpiY() / 72.0; // pixels
    std::vector<int> named;
    QList<QRectF> drawn;
    for (const auto& text : view->paintRecord.texts) {
      const QRegularExpressionMatch match = name.match(text.text);
      if (!match.hasMatch() || !text.panel.isEmpty()) // a tick label names its panel
        continue;
      SCOPED_TRACE(text.text.toStdString());
      named.push_back(match.captured(2).toInt() - 1);
      EXPECT_GE(vornaTest::screenFontPixels(text, picture), 0.95 * smallest);
      for (const QRectF& other : std::as_const(drawn))
        EXPECT_FALSE(vornaTest::overlapping(other, text.bounds)) << "over another name";
      drawn.append(text.bounds);
      EXPECT_TRUE(vornaTest::inside(text.bounds, QRectF(view->rect())));
    }
    ASSERT_GE(named.size(), 3u);
    if (page == kDense) {
      EXPECT_LT(named.size(), std::size_t(kDense)) << "the view does not hold 256 readable lines";
    }
    if (page == 20) {
      EXPECT_EQ(named.size(), 20u) << "a row each";
    }
    std::sort(named.begin(), named.end());
    EXPECT_EQ(named.front(), 0);
    EXPECT_EQ(named.back(), page - 1);
    // Evenly: the steps between two named rows differ by one row at most.
    int fewest = page;
    int most = 0;
    for (std::size_t i = 1; i < named.size(); ++i) {
      fewest = std::min(fewest, named[i] - named[i - 1]);
      most = std::max(most, named[i] - named[i - 1]);
    }
    EXPECT_LE(most - fewest, 1);
  }
}

// The page the stacked view chooses itself holds rows that each take a name of the smallest
// readable size: every row of it is named, in a high view and a low one, with the global-power
// box's band over the rows or without.
TEST_F(EegView, ThePageTheStackChoosesNamesEveryRow) {
  showNamedStack(256);
  const QRegularExpression name(kNumberName);
  for (const auto& [width, height, power] :
       {std::tuple{700, 800, false}, {700, 500, false}, {700, 433, false}, {320, 520, true}}) {
    SCOPED_TRACE(testing::Message() << width << " x " << height << (power ? ", a band" : ""));
    window->setActionCheck(QStringLiteral("FormatGlobalPower"), power, false);
    ASSERT_TRUE(settleStack(width, height));
    view->refreshPixmap();
    ASSERT_TRUE(view->channelPageAutomatic);
    const int page = view->visibleChannelCount;
    ASSERT_GT(page, 8);
    ASSERT_LT(page, 256);
    std::set<int> named;
    for (const auto& text : view->paintRecord.texts)
      if (const QRegularExpressionMatch match = name.match(text.text);
          match.hasMatch() && text.panel.isEmpty())
        named.insert(match.captured(2).toInt());
    EXPECT_EQ(int(named.size()), page) << "rows named of " << page;
  }
}

TEST_F(EegView, SecondDataSetAddsOnlyItsPen) {
  struct Case {
    bool grey;
    QColor colour, dark;
  };
  for (const Case c : {Case{false, QColor(178, 34, 34), QColor(159, 15, 15)},
                       Case{true, QColor(125, 125, 125), QColor(106, 106, 106)}}) {
    window->navigator->clearDataSetLists();
    window->navigator->dataSetDarkColors.clear();
    window->doc->clearDataSets();
    load(5);
    window->doc->dataSets.append(sineDataSet(5, 512));
    view->setupAfterAnalysis(0, QString(), false, true, false);
    view->panelWidth = 321;
    view->setupAfterAnalysis(1, QString(), false, true, c.grey);
    EXPECT_EQ(view->channelAxes.size(), 5);
    EXPECT_EQ(view->panelWidth, 321) << "the second data set keeps the panels";
    QVornaDockWidgets::QVornaNavigator& n = *window->navigator;
    ASSERT_EQ(n.dataSetColors.size(), 2);
    EXPECT_EQ(n.dataSetColors[0], QColor(25, 25, 112)); // midnightblue
    EXPECT_EQ(n.dataSetColors[1], c.colour);
    EXPECT_EQ(n.dataSetDarkColors[1], c.dark);
    EXPECT_EQ(n.dataSetPens[1]->color(), c.colour);
    EXPECT_EQ(n.dataSetPens[1]->capStyle(), Qt::SquareCap);
    EXPECT_EQ(n.dataSetPens[1]->width(), 0);
  }
}

TEST_F(EegView, SetUpHandsTheResultToIntervalsViewerAndMapper) {
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  load(4);
  QVornaDockWidgets::QVornaGLViewer& viewer = *window->glViewer;
  QStringList& calls = QVornaWidgets::standInCalls();
  calls.clear();
  window->setActionCheck(QStringLiteral("ActivateMapper"), true, false);
  QVornaDockWidgets::QVornaIntervalManager& intervals = *window->QVornaIntervalMan;
  intervals.UpdatesBlocked = false; // as the first reset leaves it
  intervals.NIntervalSpin->setValue(10);
  intervals.DefIntervals.clear();
  view->setupAfterAnalysis(0, QString(), false, true, false);
  // The navigator's information fields show the data set.
  EXPECT_EQ(window->navigator->nPointsEdit->text(),
            QString::number(window->doc->dataSets.first()->dataTraces.front()->Data.n_elem));
  // The first data set creates the intervals, and the table is their current set.
  EXPECT_FALSE(intervals.DefIntervals.empty());
  EXPECT_EQ(intervals.intervalTable->rowCount(), int(intervals.DefIntervals.size()));
  // The document's sensor rows, two angle columns, its configuration file.
  EXPECT_EQ(viewer.operations.filter(QStringLiteral("setSensorConfiguration")),
            QStringList{QStringLiteral("setSensorConfiguration %1 2 %2")
                            .arg(window->doc->sensorConfig.SensorPosSpher.n_rows)
                            .arg(window->doc->sensorConfig.SourceFilePath.toQString())});
  EXPECT_TRUE(window->isActionChecked(QStringLiteral("ActivateMapper")))
      << "an active mapper is active again";
  EXPECT_TRUE(viewer.interpolationRequested);
  EXPECT_FALSE(viewer.interpolationSuspended);
  QVornaDialogs::QVornaConfigureStudyDialog& study = *window->configureStudyDialog;
  EXPECT_EQ(study.axesWidthSpin->value(), view->panelWidth / 10);
  EXPECT_EQ(study.axesHeightSpin->value(), view->panelHeight / 10);
  EXPECT_GE(view->panelWidth, 10 * study.axesWidthSpin->minimum());
  EXPECT_LE(view->panelWidth, 10 * study.axesWidthSpin->maximum());

  // A later data set of the result: its view matrix and the intervals; the map request as asked.
  calls.clear();
  window->setActionCheck(QStringLiteral("ActivateMapper"), false, false);
  viewer.interpolationRequested = false;
  window->doc->dataSets.append(sineDataSet(4, 512));
  view->setupAfterAnalysis(1, QString(), true, true, false);
  // A later data set keeps the intervals the first one made.
  const auto kept = intervals.DefIntervals.size();
  EXPECT_EQ(intervals.DefIntervals.size(), kept);
  EXPECT_FALSE(window->isActionChecked(QStringLiteral("ActivateMapper")));
  EXPECT_TRUE(viewer.interpolationRequested);
}

TEST(EegViewSetUp, PanelSizeSettlesTwentyUnitsInsideTheLastFit) {
  const QVornaMainWindow::PanelSizeLimits limits{100, 1000, 100, 1000};
  const auto touchAbove = [](int edge) {
    return [edge](int w, int h) { return w > edge || h > edge; };
  };
  // Too large: 1000 overlaps; 730 is the largest tried size that fits.
  EXPECT_EQ(QVornaMainWindow::fitPanelSize(1000, 1000, limits, touchAbove(737)), QSize(710, 710));
  // Room to grow: 740 is the first step that overlaps, two steps back is 720.
  EXPECT_EQ(QVornaMainWindow::fitPanelSize(500, 500, limits, touchAbove(737)), QSize(720, 720));
  // Never overlapping: the maximum less 20.
  EXPECT_EQ(QVornaMainWindow::fitPanelSize(1000, 1000, limits, touchAbove(5000)), QSize(980, 980));
}

TEST(EegViewSetUp, SensorFileIsNamedAfterTheDataFileName) {
  struct Case {
    const char* data;
    const char* sensors;
  };
  for (const Case c : {Case{"C:/study/S01.AT.asc", "C:/study/S01.pmg"},
                       Case{"C:/x.atlas/S01.at1", "C:/x.atlas/S01.pmg"},
                       Case{"/data/x.atlas/S01.bdf", ""}, Case{"S02.at", "S02.pmg"}})
    EXPECT_EQ(QVornaMainWindow::individualSensorFilePath(QLatin1String(c.data)),
              QLatin1String(c.sensors))
        << c.data;
}

TEST_F(EegView, ChannelLabelsComeFromTheBdfHeaderOrAreNumbers) {
  load(3);
  ASSERT_EQ(view->deduceSensorConfigName(), 0);
  EXPECT_EQ(*view->channelLabels, (QStringList{"1", "2", "3"}));
  window->setDataFormat(QVorna::BDF, false);
  auto* header = new vornaFileTypes::vornaBiosemiHeader;
  header->labels = {vornaIo::vornaString("Fp1 "), vornaIo::vornaString("Fz"),
                    vornaIo::vornaString("Status")};
  window->doc->dataSets.first()->biosemiHeader = header;
  window->doc->sensorConfig = vornaData::vornaSensorConfig();
  window->currentImportSelection.channels.clear();
  ASSERT_EQ(view->deduceSensorConfigName(), 0);
  EXPECT_EQ(*view->channelLabels, (QStringList{"Fp1", "Fz", "Status"}));
  EXPECT_EQ(window->navigator->navigatorChannelButton->count(), 3);
}

// A session file of `trials` trials of 2 channels x 4 samples; trial t holds the value t.
vornaFileTypes::vornaEgisHeader sessionFile(const std::string& name, int trials) {
  using vornaIo::vornaString;
  vornaFileTypes::vornaEgisHeader h;
  std::memcpy(h.fileTag, "TAG0", 4);
  h.version = 1;
  h.sessionFields[7] = 1;
  h.sessionFields[8] = 2;
  h.sessionFields[10] = 0; // float samples
  h.categoryLengths = {static_cast<int16_t>(90 + trials * 4)};
  h.channelZeros = {0, 0};
  h.channelGains = {1, 1};
  h.categoryCodes = {0};
  h.categoryNames.push_back(vornaString("cat"));
  h.categoryTrialCounts = {static_cast<int16_t>(trials)};
  h.categoryPointCounts = {4};
  h.categorySamplingRates = {250};
  h.categorySpecLengths = {4};
  const std::string path = vornaTest::scratchFile("eegview", name).string();
  vornaFileTypes::WriteEgisHeader(vornaString(path), h);
  bool failed = false;
  vornaString message;
  vornaFileTypes::vornaEgisHeader written =
      vornaFileTypes::ReadEgisHeader(&failed, &message, vornaString(path));
  for (int t = 1; t <= trials; ++t)
    vornaFileTypes::WriteEgisSessionTrial(written, t,
                                          arma::Mat<double>(2, 4, arma::fill::value(t)));
  return written;
}

TEST_F(EegView, TrialWindowHoldsTenOfTwentyFiveTrials) {
  window->setDataFormat(QVorna::EGI, false);
  window->setAnalysisType(QVorna::VIEWEPOCH, false);
  load(2, 4);
  vornaData::vornaDataSet* ds = window->doc->dataSets.first();
  ds->egisHeader = new vornaFileTypes::vornaEgisHeader(sessionFile("trials.ses", 25));
  ds->avgMat.zeros(2, 4);
  arrange("AxesArrVertical");
  EXPECT_EQ(view->visiblePointCount, 10);
  EXPECT_EQ(ds->trialIndices, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  ASSERT_EQ(ds->trialDataMats.size(), 10u);
  EXPECT_NEAR(ds->trialDataMats[9](1, 3), 10.0, 0.01);
  QScrollBar* scroll = window->eegHorzNavigator->FirstVisiblePointScroll;
  EXPECT_EQ(scroll->maximum(), 15);
  EXPECT_EQ(scroll->pageStep(), 10);
  EXPECT_EQ(window->eegVertNavigator->NVisiblePointsSpin->maximum(), 25.0);

  // A session file that is gone: the window is left empty and the load stops.
  ds->egisHeader->filePath = vornaIo::vornaString("/nonexistent/trials.ses");
  view->hasData = true;
  view->loadTrialWindow();
  EXPECT_TRUE(ds->trialIndices.empty());
  EXPECT_TRUE(ds->trialDataMats.empty());
  EXPECT_TRUE(view->hasData) << "the view's state is restored";
}

TEST_F(EegView, RepaintStopsAtTheLastPanelAndLabel) {
  window->setActionCheck(QStringLiteral("AxesArrVertical"), true, false);
  window->setActionCheck(QStringLiteral("FormatSensorNames"), true, false);
  load(6);
  view->resize(300, 200);
  view->setupAfterAnalysis(0, QString(), false, true, false);
  // Fewer panels and label rectangles than the data set has channels.
  view->channelAxes.resize(3);
  view->sensorLabelRects->resize(2);
  view->visibleChannelCount = 6;
  view->hasData = true;
  view->refreshPixmap();
  EXPECT_EQ(view->cachedImage.size(), QSize(300, 200));
  EXPECT_EQ(view->sensorLabelRects->size(), 2);
}

// The EEG view with a long recording set up, its levels' build held: channels of noise on sines,
// a whole-recording page in a 600 x 400 stack (hundreds of samples per device column).
class EegViewLongPage : public EegView {
protected:
  static constexpr int kChannels = 6;
  static constexpr int kSamples = 120000;
  void SetUp() override {
    EegView::SetUp();
    vornaData::vornaDataSet* ds = sineDataSet(kChannels, kSamples);
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 4.0);
    for (vornaData::vornaDataTrace* trace : ds->dataTraces) {
      for (double& v : trace->Data)
        v += noise(random);
      trace->DataCalc = trace->Data;
    }
    window->doc->dataSets.append(ds);
    window->dataSetCount = 1;
    view->panelCentres = QList<QPointF>(kChannels, QPointF());
    window->setActionCheck(QStringLiteral("AxesArrVertical"), true, false);
    QWidget* container = window->eegViewContainer;
    container->resize(600, 400);
    container->show();
    view->tracePyramids->holdBackground(true);
    view->setupAfterAnalysis(0, QString(), false, true, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->resizeTimer->isActive(); }, 2000));
    window->navigator->MinTime = 1;
    window->navigator->MaxTime = kSamples;
    window->navigator->MinAmp = -30.0F;
    window->navigator->MaxAmp = 30.0F;
  }
  std::vector<const double*> values() const {
    std::vector<const double*> out;
    for (const vornaData::vornaDataTrace* trace : window->doc->dataSets.first()->dataTraces)
      out.push_back(trace->DataCalc.memptr());
    return out;
  }
};

// The first picture of the long page comes from the samples while the levels are still being
// built (none is built on the GUI thread), coarsely; once they are ready the view is drawn again
// from them, the very picture of levels built on the GUI thread before the repaint, as the
// set-up did.
TEST_F(EegViewLongPage, IsDrawnBeforeItsLevelsAndAgainFromThem) {
  ASSERT_TRUE(view->pageNeedsTraceLevels());
  view->refreshPixmap(nullptr, false);
  const QImage first = view->cachedImage.copy();
  ASSERT_FALSE(first.isNull());
  int inked = 0; // pixels of the curves (and the frames)
  for (int y = 0; y < first.height(); ++y)
    for (int x = 0; x < first.width(); ++x)
      inked += first.pixel(x, y) != first.pixel(0, 0);
  EXPECT_GT(inked, first.width() * kChannels) << "curves across the page";
  EegTracePyramids& levels = *view->tracePyramids;
  EXPECT_TRUE(levels.building());
  for (const double* v : values())
    EXPECT_TRUE(levels.inBackground(v));
  EXPECT_EQ(levels.builds(), 0);
  EXPECT_EQ(view->traceLevelsArrivals, 0);

  const int refreshes = view->refreshes;
  levels.holdBackground(false);
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return view->traceLevelsArrivals == 1 && view->refreshes > refreshes; }, 20000));
  EXPECT_EQ(levels.backgroundBuilds(), kChannels);
  const QImage refined = view->cachedImage.copy();
  // The first, coarse picture looks at some of each column's samples: it stays within the
  // curves drawn from all of them.
  EXPECT_TRUE(vornaTest::coveredWithinOnePixel(first, refined));

  levels.clear();
  std::vector<long long> counts(kChannels, kSamples);
  levels.update(values(), counts);
  EXPECT_EQ(levels.builds(), 2 * kChannels);
  view->refreshPixmap(nullptr, false);
  EXPECT_EQ(levels.builds(), 2 * kChannels) << "the repaint drew from these levels";
  EXPECT_TRUE(view->cachedImage == refined);
}

// A new session frees the data sets while their levels are being built: the build finds its
// samples gone and ends without levels; closing the window during a build does not wait for it.
TEST_F(EegViewLongPage, ANewSessionOrClosingEndsTheBuild) {
  EegTracePyramids& levels = *view->tracePyramids;
  ASSERT_TRUE(levels.building());
  ASSERT_TRUE(window->NewVorna(true));
  levels.holdBackground(false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !levels.building(); }, 20000));
  EXPECT_EQ(levels.backgroundBuilds(), 0);
  EXPECT_EQ(levels.size(), 0U);

  window->doc->dataSets.append(sineDataSet(kChannels, kSamples));
  levels.holdBackground(true);
  view->setupAfterAnalysis(0, QString(), false, true, false);
  ASSERT_TRUE(levels.building());
  QElapsedTimer clock;
  clock.start();
  window.reset();
  EXPECT_LT(clock.elapsed(), 5000);
}

} // namespace

namespace {

// The projected page of the shipped cap as the finish handler of an analysis shows it, drawn
// with the global-power and legend boxes on and off (the boxes sit over the square the panels
// are drawn in). Each channel's name stands on its own panel: left-aligned with it, in the band
// just above it. The epochs of an ERP/ERF run and the averages place every panel at the same
// spot.
class EegViewAfterRun : public EegView {
protected:
  struct Page {
    QList<QRectF> plots; // per channel, device pixels
    QList<QRectF> names; // per channel; empty when not drawn
  };
  // Shows the cap's recording as the finish handler of `analysis` after `stage` does.
  void showAfter(int analysis, int stage) {
    window = vornaTest::mainWindow();
    view = window->eegView;
    useShipped72ChannelCap();
    const int n = window->doc->sensorConfig.NSensors;
    window->setDataFormat(analysis == QVorna::ERPERF ? QVorna::BDF : QVorna::DRIMS, false);
    window->setAnalysisType(analysis, false);
    QWidget* container = window->eegViewContainer;
    container->resize(900, 800);
    container->show();
    {
      QMutexLocker lock(&window->analysisJobs.mutex);
      window->analysisJobs.currentStage = stage;
    }
    vornaTest::finishAnalysis(*window, sineDataSet(n, 512), QStringLiteral("cap.bdf"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view->resizeTimer->isActive(); }, 5000));
    ASSERT_TRUE(window->isActionChecked(QStringLiteral("AxesArrProjected")));
  }
  // The page the last repaint drew.
  Page drawn() const {
    const int n = window->doc->sensorConfig.NSensors;
    Page page{view->paintRecord.plots, QList<QRectF>(n)};
    const QRegularExpression numbered(QStringLiteral("^(\\d+): "));
    for (const auto& t : view->paintRecord.texts) {
      const QRegularExpressionMatch m = numbered.match(t.text);
      int own = m.hasMatch() ? m.captured(1).toInt() - 1 : -1;
      // A name without room for its number at a readable size is the sensor's label alone.
      for (int i = 0; own < 0 && i < n; ++i)
        if (window->doc->sensorConfig.SensorNames[size_t(i)].toQString().trimmed() == t.text)
          own = i;
      if (own >= 0 && own < n)
        page.names[own] = t.bounds;
    }
    return page;
  }
  // The channels whose drawn name does not stand on their panel.
  static QStringList namesOffTheirPanels(const Page& page) {
    QStringList off;
    for (qsizetype i = 0; i < page.names.size() && i < page.plots.size(); ++i) {
      const QRectF& name = page.names[i];
      const QRectF& plot = page.plots[i];
      if (name.isNull())
        continue;
      const QRectF band(plot.left(), plot.top() - plot.height(), plot.width(), 2 * plot.height());
      if (std::abs(name.left() - plot.left()) > 1.0 || !band.contains(name.center()))
        off << QStringLiteral("%1 at (%2, %3) for (%4, %5)")
                   .arg(i + 1)
                   .arg(name.left())
                   .arg(name.center().y())
                   .arg(plot.left())
                   .arg(plot.top());
    }
    return off;
  }
};

TEST_F(EegViewAfterRun, NamesStandOnTheirPanelsAndTheViewsPlaceThePanelsAlike) {
  struct Boxes {
    bool globalPower, legend;
  };
  const std::vector<Boxes> states = {
      {true, true}, {false, true}, {false, false}, {true, false}, {true, true}};
  std::map<int, std::vector<Page>> pages;
  for (const auto& [analysis, stage] :
       {std::pair{int(QVorna::ERPERF), 5}, std::pair{int(QVorna::VIEWAVERAGE), 0}}) {
    SCOPED_TRACE(testing::Message() << "analysis " << analysis << " stage " << stage);
    showAfter(analysis, stage);
    ASSERT_FALSE(HasFatalFailure());
    const int n = window->doc->sensorConfig.NSensors;
    for (const Boxes& b : states) {
      SCOPED_TRACE(testing::Message()
                   << "global power " << b.globalPower << " legend " << b.legend);
      // As a user switches them: each switch repaints the view.
      const bool same = window->actionGlobalPower->isChecked() == b.globalPower &&
                        window->actionLegend->isChecked() == b.legend;
      window->actionGlobalPower->setChecked(b.globalPower);
      window->actionLegend->setChecked(b.legend);
      if (same)
        view->refreshPixmap(nullptr, false);
      const Page page = drawn();
      ASSERT_EQ(page.plots.size(), n);
      EXPECT_GE(std::count_if(page.names.begin(), page.names.end(),
                              [](const QRectF& r) { return !r.isNull(); }),
                n * 9 / 10)
          << "names left out";
      const QStringList off = namesOffTheirPanels(page);
      EXPECT_TRUE(off.isEmpty()) << off.join(QStringLiteral(", ")).toStdString();
      pages[analysis].push_back(page);
    }
  }
  const std::vector<Page>& epochs = pages[QVorna::ERPERF];
  const std::vector<Page>& averages = pages[QVorna::VIEWAVERAGE];
  ASSERT_EQ(epochs.size(), averages.size());
  for (size_t k = 0; k < epochs.size(); ++k)
    for (qsizetype i = 0; i < epochs[k].plots.size(); ++i) {
      const QPointF a = epochs[k].plots[i].center();
      const QPointF b = averages[k].plots[i].center();
      EXPECT_LT(QLineF(a, b).length(), 1.0) << "channel " << i + 1 << " boxes state " << k;
    }
}

} // namespace
