// The EEG view of a recording opened from the command line: its 73 channel panels, a picture
// with white ground and the first data set's midnight-blue curves, and channel names in its SVG.
#include "document/qvornadoc.h"
#include "eegviewsettled.h"
#include "importsignalsanswer.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/startup.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawvertnavigator.h"
#include "vornaapptest.h"

#include <QtCore/QBuffer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QSet>
#include <QtSvg/QSvgGenerator>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>

namespace {

TEST(EegViewScreenshot, RecordingFromTheCommandLineIsDrawn) {
  const auto dir = vornaTest::testDataDir();
  if (!dir)
    GTEST_SKIP() << "shared test data not found (set VORNA_TESTDATA)";
  const QString recording = QString::fromStdString((*dir / "bdf" / "test.bdf").string());
  vornaTest::useOffscreenScreen();
  vornaTest::presetResourceRoot();
  QByteArray program("qvorna"), file = recording.toUtf8();
  char* argv[] = {program.data(), file.data(), nullptr};
  QDir().mkpath(vornaTest::buildPath(VORNA_SCREENSHOT_REL));
  const QString png = vornaTest::buildPath(VORNA_SCREENSHOT_REL "/eegview.png");
  qsizetype panels = 0;
  bool drawn = false;
  QImage picture;
  QByteArray svg;
  QByteArray lastPage;
  // Opened interactively from the command line: the import dialog is answered with Ok.
  std::unique_ptr<vornaTest::ModalAnswerer> importAnswer;
  runQVorna(
      2, argv,
      [&](QVornaMainWindow::QVornaMain& window) {
        QVornaMainWindow::QVornaEEGView* view = window.eegView;
        // Read, set up, and repainted once the deferred resize of the stacked arrangement has run.
        drawn = vornaTest::waitUntilEegViewSettled(window);
        panels = view->channelAxes.size();
        picture = view->grab().toImage();
        picture.save(png);
        QBuffer buffer(&svg);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(view->size());
        view->refreshPixmap(&generator, true);
        // The channels that do not fit the page with legible names: the bar's last position.
        if (view->vertNavigator) {
          QScrollBar* scroll = view->vertNavigator->FirstVisibleChannelScroll;
          scroll->setValue(scroll->maximum());
          QBuffer last(&lastPage);
          last.open(QIODevice::WriteOnly);
          QSvgGenerator lastGenerator;
          lastGenerator.setOutputDevice(&last);
          lastGenerator.setSize(view->size());
          view->refreshPixmap(&lastGenerator, true);
        }
        window.close();
      },
      [&](ApplicationSettings&) { importAnswer = vornaTest::answerImportSignalsWithOk(); });
  ASSERT_TRUE(drawn) << "the recording was not shown";
  EXPECT_EQ(panels, 73);
  ASSERT_FALSE(picture.isNull());
  int white = 0, blue = 0;
  QSet<QRgb> colours;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb c = picture.pixel(x, y) & 0xFFFFFF;
      colours.insert(c);
      white += c == 0xFFFFFF;
      blue += c == 0x191970; // midnightblue (25, 25, 112): the first data set's pen
    }
  EXPECT_GT(colours.size(), 1) << "one flat colour";
  EXPECT_GT(white, picture.width() * picture.height() / 4);
  EXPECT_GT(blue, picture.height()) << "no curves in the first data set's colour";
  const QString text = QString::fromUtf8(svg);
  EXPECT_TRUE(text.contains(QStringLiteral("1: Fp1")));
  EXPECT_TRUE(QString::fromUtf8(svg + lastPage).contains(QStringLiteral("73: Status")));
}

} // namespace
