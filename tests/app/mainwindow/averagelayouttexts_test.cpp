// No text of the EEG view drawn over another in the VIEW AVERAGE desktop layouts, with an average
// of a real 64-sensor cap: the sensors' names, the tick labels of their small plots and the data
// set's name each stand apart from the others and inside the view, in the projected head layout
// (the bottom sensors Iz and Oz close to the names box), at pixel ratios 1 and 2.
#include "childrun.h"
#include "eegviewtexts.h"
#include "menuopening.h"
#include "textsapart.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"
#include "vornamainwindowtest.h"

#include "formats/biosemidata.h"
#include "formats/biosemiheaderfile.h"
#include "formats/drimsaverage.h"

#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtTest/QTest>

#include <cstdlib>
#include <utility>
#include <vector>

namespace averageLayoutTexts {

using vornaTest::TextItem;

// What an average file holds: the potentials, or a statistics run's map of F (effect and error
// degrees of freedom 1 and 2) or of 1 - p.
enum class Holds { Potentials = 0, F = 11, OneMinusP = 13 };

// The 64 EEG signals of the shared BioSemi recording (a 10-20 cap of 64 sensors and 8 outer
// electrodes, 2048 Hz, 1 s) as an average of 256 points at 256 Hz, its trigger at 200 ms, with
// the program's own sensor configuration of that cap beside it; as a statistics map, values of
// the map's range that follow the potentials' size.
bool writeCapAverage(const std::filesystem::path& recording, const std::filesystem::path& average,
                     Holds holds = Holds::Potentials) {
  bool failed = false;
  vornaIo::vornaString message;
  vornaFileTypes::vornaBiosemiHeader header = vornaFileTypes::ReadBiosemiHeader(
      &failed, &message, vornaIo::vornaString(recording.string()));
  arma::Mat<double> signals;
  if (failed || !vornaFileTypes::ReadBdfBlock(header, signals, 0.0, 1.0) || signals.n_rows < 64 ||
      signals.n_cols < 2048)
    return false;
  const arma::uword points = 256;
  arma::Mat<double> data(64, points);
  for (arma::uword p = 0; p < points; ++p)
    data.col(p) = signals.submat(0, 8 * p, 63, 8 * p);
  data.each_col() -= arma::mean(data, 1);
  const double largest = arma::abs(data).max();
  if (holds == Holds::F)
    data = 40.0 * arma::square(data / largest);
  else if (holds == Holds::OneMinusP)
    data = arma::abs(data) / largest;
  const bool map = holds != Holds::Potentials;
  if (!vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(average.string()), data, 64,
                                        int(points), {}, {}, 256.0F, {}, {}, 1, 0, 51, int(holds),
                                        map ? 1 : -1, map ? 2 : -1, 0, {})
           .toQString()
           .isEmpty())
    return false;
  // The cap's first 64 rows are its EEG sensors, in the recording's order.
  QFile cap(vornaTest::sourcePath("resources/sensorcfg/BiosemiSBNeu_73.qvcfg"));
  if (!cap.open(QIODevice::ReadOnly))
    return false;
  const QList<QByteArray> rows = cap.readAll().split('\n');
  QByteArray config;
  for (qsizetype r = 0; r <= 64 && r < rows.size(); ++r)
    config += rows[r] + '\n';
  std::filesystem::path configPath = average;
  configPath.replace_extension(".qvcfg");
  vornaTest::writeBytes(configPath, config.toStdString());
  return true;
}

class AverageLayoutTexts : public ::testing::Test {
protected:
  void SetUp() override {
    const auto data = vornaTest::testDataDir();
    if (!data)
      GTEST_SKIP() << "shared test data not found: set VORNA_TESTDATA or lay ../shared/testdata";
    recording = *data / "bdf/test.bdf";
    window = vornaTest::mainWindow();
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    if (qEnvironmentVariable("VORNA_TEST_AVERAGE_SCREEN") == QLatin1String("QT_SCALE_FACTOR")) {
      ASSERT_DOUBLE_EQ(window->devicePixelRatioF(), 2.0);
    }
  }
  void TearDown() override { QVornaUi::setResponder({}); }

  bool settle() { return vornaTest::settledEegView(*window); }
  void expectApart(const char* state) {
    SCOPED_TRACE(state);
    const QStringList over = vornaTest::textFaults(vornaTest::eegViewTexts(*window->eegView),
                                                   window->eegView->paintRecord.panels);
    EXPECT_TRUE(over.isEmpty()) << over.size() << " faults, the first:\n"
                                << over.mid(0, 8).join(QLatin1Char('\n')).toStdString();
  }

  std::filesystem::path recording;
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
};

TEST_F(AverageLayoutTexts, ARealCapsAverageInEveryViewAverageLayout) {
  const auto average = vornaTest::scratchFile("averagelayouttexts", "CAP00101.at");
  ASSERT_TRUE(writeCapAverage(recording, average));
  window->setDataFormat(QVorna::DRIMS, false);
  window->setAnalysisType(QVorna::VIEWAVERAGE, true);
  ASSERT_TRUE(vornaTest::openThroughMenu(*window, average));
  // The window as the screens give it, and as a first start gives it on a small one.
  for (const QSize size : {QSize(1280, 800), QSize(1043, 533)}) {
    SCOPED_TRACE(size.width());
    window->resize(size);
    for (QAction* QVornaMainWindow::QVornaMain::*layout :
         {&QVornaMainWindow::QVornaMain::actionDesktopLayoutVIEWAVERAGE_SensorGrouping,
          &QVornaMainWindow::QVornaMain::actionDesktopLayoutVIEWAVERAGE_ANOVA,
          &QVornaMainWindow::QVornaMain::actionDesktopLayoutVIEWAVERAGE_Visualization}) {
      QAction* action = window.get()->*layout;
      SCOPED_TRACE(action->objectName().toStdString());
      action->trigger();
      QCoreApplication::processEvents();
      ASSERT_TRUE(settle());
      ASSERT_GE(window->eegView->paintRecord.panels.size(), 64);
      expectApart("as the layout shows it");
    }
  }
}

// A statistics run's maps of the same cap, F and 1 - p, as the ANOVA layout shows them: values
// from 0 up, whose "0" ticks stand by their own panels only.
TEST_F(AverageLayoutTexts, AStatisticsRunsMapsInTheAnovaLayout) {
  window->setDataFormat(QVorna::DRIMS, false);
  window->setAnalysisType(QVorna::VIEWAVERAGE, true);
  for (const auto& [holds, name] :
       {std::pair{Holds::F, "condition-F.at"}, std::pair{Holds::OneMinusP, "condition-p.at"}}) {
    SCOPED_TRACE(name);
    const auto map = vornaTest::scratchFile("averagelayouttexts", name);
    ASSERT_TRUE(writeCapAverage(recording, map, holds));
    // Opened in another layout of the analysis and then shown in the ANOVA one, as a user
    // reaches it after the run.
    window->actionDesktopLayoutVIEWAVERAGE_Visualization->trigger();
    ASSERT_TRUE(window->NewVorna(true));
    ASSERT_TRUE(vornaTest::openThroughMenu(*window, map));
    window->actionDesktopLayoutVIEWAVERAGE_ANOVA->trigger();
    for (const QSize size : {QSize(1280, 800), QSize(1043, 533)}) {
      SCOPED_TRACE(size.width());
      window->resize(size);
      QCoreApplication::processEvents();
      ASSERT_TRUE(settle());
      ASSERT_GE(window->eegView->paintRecord.panels.size(), 64);
      expectApart("as the layout shows it");
    }
  }
}

// The same at twice the density and at a font resolution of 144 dpi, each in a test process of
// its own: both are read when the application starts.
TEST(AverageLayoutTextsScreens, AtTwiceTheDensityAndAtALargerFontResolution) {
  if (std::getenv("VORNA_TEST_AVERAGE_SCREEN"))
    GTEST_SKIP() << "run on one screen already";
  if (!vornaTest::testDataDir())
    GTEST_SKIP() << "shared test data not found: set VORNA_TESTDATA or lay ../shared/testdata";
  vornaTest::application();
  for (const auto& [variable, value] :
       {std::pair{"QT_SCALE_FACTOR", "2"}, std::pair{"QT_FONT_DPI", "144"}}) {
    SCOPED_TRACE(variable);
    const vornaTest::ChildRun run = vornaTest::runTestsAsChild(
        QStringLiteral("AverageLayoutTexts.*"),
        {{QStringLiteral("VORNA_TEST_AVERAGE_SCREEN"), QString::fromLatin1(variable)},
         {QString::fromLatin1(variable), QString::fromLatin1(value)}});
    vornaTest::expectChildPassed(run, "[  PASSED  ] 2 tests", 3000);
  }
}

} // namespace averageLayoutTexts
