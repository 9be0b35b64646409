// The EEG view's picture as a high-density screen shows it: in the VIEW RAW, VIEW EPOCH and
// VIEW AVERAGE layouts over a recording and an average of 64 scalp and 8 EXG channels, the picture
// the view paints has the screen's pixels (twice its logical size at a ratio of 2), and no sensor
// name of the rows, grid or scalp arrangement is written below the smallest readable size; a
// dialog's plot area keeps its picture in the screen's pixels too. Ratio 2 (QT_SCALE_FACTOR=2)
// and 1.5 (QT_FONT_DPI=144) run in test processes of their own.
#include "childrun.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "eegviewtexts.h"
#include "menuopening.h"
#include "plot/qvornafigureplotarea.h"
#include "scalpseries.h"
#include "views/qvornaeegview.h"
#include "vornamainwindowtest.h"

#include "formats/drimsaverage.h"

#include <gtest/gtest.h>

#include <QtCore/QProcess>
#include <QtCore/QProcessEnvironment>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetricsF>
#include <QtTest/QTest>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>

namespace viewPictures {

// The smallest size a sensor name is written in, points at the picture's font resolution.
constexpr double kSmallestNamePoints = 7.0;

// The name of channel k of a cap of 64 scalp sensors and 8 EXG channels: A1 ... A32,
// B1 ... B32, EXG1 ... EXG8.
std::string capName(int k) {
  if (k < 32)
    return "A" + std::to_string(k + 1);
  if (k < 64)
    return "B" + std::to_string(k - 31);
  return "EXG" + std::to_string(k - 63);
}

constexpr int kChannels = 72;

// The sensor configuration of the cap beside a recording `base` + extension: the EXG sensors
// lie off the scalp in the projected layout.
void writeCapConfiguration(const std::string& base) {
  const arma::Mat<double> angles = scalpSeries::capAngles(kChannels);
  std::string config = "Type\tName\tInRawFile\tRefWeight\tOccular\tTheta\tPhi\tRho\n";
  for (int k = 0; k < kChannels; ++k)
    config += "EEG\t" + capName(k) + "\tYes\t0\t0\t" + std::to_string(angles(k, 0)) + "\t" +
              std::to_string(angles(k, 1)) + "\t9\n";
  std::ofstream(vornaTest::scratchFile("viewpictures", (base + ".qvcfg").c_str()), std::ios::binary)
      << config;
}

// An average of the cap at 250 Hz, 200 points.
std::filesystem::path writeCapAverage() {
  constexpr int points = 200;
  writeCapConfiguration("cap72");
  arma::Mat<double> data(kChannels, points);
  for (arma::uword c = 0; c < data.n_rows; ++c)
    for (arma::uword p = 0; p < data.n_cols; ++p)
      data(c, p) = 9.0 * std::sin(0.05 * double(p) + double(c));
  const auto path = vornaTest::scratchFile("viewpictures", "cap72.at");
  EXPECT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), data, kChannels,
                                               points, {}, {}, 250.0F, {}, {}, 1, 0, 39, 0, -1, -1,
                                               0, {})
                  .toQString()
                  .isEmpty());
  return path;
}

// A recording of the cap: one second at 100 Hz, each channel its own ramp.
std::filesystem::path writeCapRecording() {
  writeCapConfiguration("cap72raw");
  edfFixture::File file = edfFixture::threeRampSignals({"E1", "E2", "E3"});
  const std::vector<edfFixture::Signal> ramps = file.signals;
  file.signals.clear();
  for (int c = 0; c < kChannels; ++c) {
    edfFixture::Signal signal = ramps[size_t(c % 3)];
    signal.label = capName(c);
    signal.digital.resize(size_t(signal.samplesPerRecord));
    file.signals.push_back(signal);
  }
  const auto path = vornaTest::scratchFile("viewpictures", "cap72raw.edf");
  vornaTest::writeBytes(path, edfFixture::image(file));
  return path;
}

// Every layout with its data and every arrangement, at the ratio the test's screen has.
void checkPicturesAt(double ratio) {
  struct Layout {
    QAction* Ui::MainWindow::*action;
    int format;
    int analysis;
    std::filesystem::path (*data)();
  };
  const Layout layouts[] = {{&Ui::MainWindow::actionDesktopLayoutVIEWRAW, QVorna::BDF,
                             QVorna::VIEWRAW, writeCapRecording},
                            {&Ui::MainWindow::actionDesktopLayoutVIEWEPOCH, QVorna::BDF,
                             QVorna::VIEWRAW, writeCapRecording},
                            {&Ui::MainWindow::actionDesktopLayoutVIEWAVERAGE, QVorna::DRIMS,
                             QVorna::VIEWAVERAGE, writeCapAverage}};
  const QRegularExpression sensorName(QStringLiteral("^\\d+: \\S"));
  int names = 0;
  for (const Layout& layout : layouts) {
    // Each in a window of its own, as a user starts the program for it.
    auto window = vornaTest::mainWindow();
    vornaTest::TemporaryStudy study(*window);
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QVornaMainWindow::QVornaEEGView* view = window->eegView;
    QAction* action = window.get()->*(layout.action);
    SCOPED_TRACE(action->text().toStdString());
    window->setDataFormat(layout.format, false);
    window->setAnalysisType(layout.analysis, true);
    ASSERT_TRUE(vornaTest::openThroughMenu(*window, layout.data()));
    action->setEnabled(true);
    action->trigger();
    QCoreApplication::processEvents();
    ASSERT_TRUE(view->isVisible());
    ASSERT_FALSE(window->doc->dataSets.isEmpty());
    ASSERT_DOUBLE_EQ(view->devicePixelRatioF(), ratio);
    for (QAction* arrangement : {window->actionAxesArrVertical, window->actionAxesArrTiled,
                                 window->actionAxesArrProjected}) {
      SCOPED_TRACE(arrangement->objectName().toStdString());
      arrangement->trigger();
      ASSERT_TRUE(QTest::qWaitFor(
          [&] { return view->hasData && !view->resizeTimer->isActive() && view->refreshes > 0; },
          20000));
      if (!window->actionSensorNames->isChecked())
        window->actionSensorNames->trigger();
      ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
      view->refreshPixmap();
      const QImage& picture = view->cachedImage;
      EXPECT_EQ(picture.size(),
                QSize(std::lround(view->width() * ratio), std::lround(view->height() * ratio)));
      EXPECT_DOUBLE_EQ(picture.devicePixelRatio(), ratio);
      // What the picture holds is recorded in the widget's pixels, whatever the ratio: the
      // panels lie within the view.
      const QRectF within = QRectF(view->rect()).adjusted(-1, -1, 1, 1);
      ASSERT_FALSE(view->paintRecord.plots.isEmpty());
      for (const QRectF& plot : view->paintRecord.plots)
        EXPECT_TRUE(within.contains(plot)) << plot.x() << " " << plot.y() << " " << plot.width();
      if (arrangement == window->actionAxesArrProjected) {
        // A picture of another ratio (the window was on another screen) is made again before
        // it is shown.
        view->cachedImage.setDevicePixelRatio(3.0 * ratio);
        view->repaint();
        EXPECT_DOUBLE_EQ(view->cachedImage.devicePixelRatio(), ratio);
        EXPECT_EQ(view->cachedImage.size(),
                  QSize(std::lround(view->width() * ratio), std::lround(view->height() * ratio)));
      }
      // The smallest size follows the font resolution of the picture.
      const double smallest = kSmallestNamePoints * picture.logicalDpiY() / 72.0;
      for (const auto& text : view->paintRecord.texts) {
        if (!sensorName.match(text.text).hasMatch())
          continue;
        ++names;
        EXPECT_GE(vornaTest::screenFontPixels(text, picture), 0.95 * smallest)
            << text.text.toStdString();
      }
    }
    window->close();
  }
  // Most names of nine pictures of 72 panels are drawn.
  EXPECT_GT(names, 4 * kChannels);

  // The dialogs' plots keep their picture in the screen's pixels as well.
  QVornaPlot::QVornaFigurePlotArea plot;
  plot.addAxes();
  plot.resize(301, 200);
  plot.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
  plot.render();
  EXPECT_EQ(plot.image.size(), QSize(std::lround(301 * ratio), std::lround(200 * ratio)));
  EXPECT_DOUBLE_EQ(plot.image.devicePixelRatio(), ratio);
  plot.image.setDevicePixelRatio(3.0 * ratio);
  plot.repaint();
  EXPECT_DOUBLE_EQ(plot.image.devicePixelRatio(), ratio);
  EXPECT_EQ(plot.image.size(), QSize(std::lround(301 * ratio), std::lround(200 * ratio)));
}

TEST(ViewPictures, AreMadeAtTheScreensPixelRatioWithEveryNameReadable) {
  const char* asked = std::getenv("VORNA_TEST_PIXEL_RATIO");
  checkPicturesAt(asked ? std::atof(asked) : 1.0);
}

// The same on a screen of twice the density and with a font resolution of 144 dpi (a ratio of
// 1.5), each in a test process of its own: both are read when the application starts.
TEST(ViewPictures, AtTwiceTheDensityAndAtALargerFontResolution) {
  if (std::getenv("VORNA_TEST_PIXEL_RATIO"))
    GTEST_SKIP() << "run at one ratio already";
  vornaTest::application();
  struct Screen {
    const char* variable;
    const char* value;
    const char* ratio;
  };
  for (const Screen& screen :
       {Screen{"QT_SCALE_FACTOR", "2", "2"}, Screen{"QT_FONT_DPI", "144", "1.5"}}) {
    SCOPED_TRACE(screen.variable);
    const vornaTest::ChildRun run = vornaTest::runTestsAsChild(
        QStringLiteral("ViewPictures.AreMade*"),
        {{QStringLiteral("VORNA_TEST_PIXEL_RATIO"), QString::fromLatin1(screen.ratio)},
         {QString::fromLatin1(screen.variable), QString::fromLatin1(screen.value)}});
    vornaTest::expectChildPassed(run, "[  PASSED  ] 1 test");
  }
}

} // namespace viewPictures
