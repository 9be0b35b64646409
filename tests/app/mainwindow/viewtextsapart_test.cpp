// No text of the EEG view drawn over another, in every desktop layout that shows it with data:
// the texts it paints (names, tick labels, the time strip, the global-power box's) and the boxes
// laid over it (the legend, the data sets' names, the trial selector) each stand apart from the
// others and inside the room they are drawn in, none below 7 points on the screen, and no box lies
// over a panel's curves; at a pixel ratio of 1 and, in a test process of its own, of 2
// (QT_SCALE_FACTOR=2).
#include "childrun.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "eegviewtexts.h"
#include "filecontentfixtures.h"
#include "mainwindow/desktoplayouts.h"
#include "menuopening.h"
#include "scalpseries.h"
#include "textsapart.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewboxes.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "formats/drimsaverage.h"

#include <gtest/gtest.h>

#include <QtGui/QFontMetricsF>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace textsApart {

using Item = vornaTest::TextItem;
using vornaTest::describe;
using vornaTest::overlapping;

// The faults of the view's texts as a user reads them: one over another, one out of its room, a
// tick label over another panel than its own, a box over a panel's curves.
QStringList faults(const QVornaMainWindow::QVornaEEGView& view) {
  const std::vector<Item> items = vornaTest::eegViewTexts(view);
  QStringList found = vornaTest::textFaults(items, view.paintRecord.panels);
  for (const Item& a : items)
    if (a.opaque)
      for (const QRectF& plot : view.paintRecord.plots)
        if (overlapping(a.bounds, plot))
          found << describe(a) + QStringLiteral(" over a panel's curves");
  return found;
}

// The size a recorded text's font has on the screen, points: its em in the painter's units times
// the painter's scale, read off the line the painter laid out (`device` gives the font's
// resolution).
double screenPoints(const QVornaMainWindow::QVornaEEGViewPaintRecord::Text& text,
                    QPaintDevice* device) {
  const QFontMetricsF metrics(text.font, device);
  const int dpi = device->logicalDpiY();
  const double em = text.font.pixelSize() > 0 ? double(text.font.pixelSize())
                                              : text.font.pointSizeF() * dpi / 72.0;
  return metrics.height() > 0.0 ? em * text.bounds.height() / metrics.height() * 72.0 / dpi : 0.0;
}

// The view's texts, the global-power box's and the legend's as the screen shows them, each at 7
// points at least. A text laid on its side (the legend's potential) is measured across its line.
QStringList tooSmall(QVornaMainWindow::QVornaEEGView& view) {
  QStringList small;
  const auto check = [&](const QString& where, const QString& text, double points) {
    if (!text.trimmed().isEmpty() && points < 7.0 * 0.95)
      small << QStringLiteral("%1 \"%2\" at %3 points").arg(where, text).arg(points, 0, 'f', 2);
  };
  for (const auto& t : view.paintRecord.texts)
    check(QStringLiteral("view"), t.text, screenPoints(t, &view.cachedImage));
  if (auto* box = view.globalPowerBox.data(); box && box->isVisible())
    for (const auto& t : box->paintRecord.texts)
      check(QStringLiteral("global power"), t.text, screenPoints(t, box));
  if (const auto* legend = view.legendBox.data(); legend && legend->isVisible())
    for (const auto& t : legend->paintRecord.texts)
      check(QStringLiteral("legend"), t.text, t.font.pointSizeF());
  return small;
}

// The global-power box with its tick labels on labels both of its axes: a time under its panel
// and a value left of it (a label is left out where it would leave the box, never where it fits).
QString globalPowerAxesUnlabelled(const QVornaMainWindow::QVornaEEGView& view) {
  const auto* box = view.globalPowerBox.data();
  if (!box || !box->isVisible() || box->paintRecord.panels.isEmpty())
    return QStringLiteral("the global-power box is not shown");
  const QRectF panel = box->paintRecord.panels.first();
  bool time = false;
  bool value = false;
  for (const auto& t : box->paintRecord.texts) {
    time = time || t.bounds.top() >= panel.bottom() - 0.5;
    value = value || (t.bounds.right() <= panel.left() + 0.5 && t.bounds.top() >= panel.top() &&
                      t.bounds.bottom() <= panel.bottom() + t.bounds.height());
  }
  if (time && value)
    return {};
  return QStringLiteral("the global-power box without ") +
         (time ? QStringLiteral("values") : QStringLiteral("times"));
}

// An average of 32 sensors at 250 Hz, 200 points, its trigger at point 39, an eight-signal EDF
// recording of 20 s at 100 Hz (the view shows a window of it) and an approximation file of 12
// epochs of the 32 sensors: each opened through the menu and shown in every desktop layout that
// puts the EEG view in front.
constexpr int kSensors = 32;

enum class Data { Average, Recording, Epochs };

const char* nameOf(Data data) {
  switch (data) {
  case Data::Average:
    return "an average";
  case Data::Recording:
    return "a recording";
  case Data::Epochs:
    return "epochs";
  }
  return "";
}

class ViewTextsApart : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    scalpSeries::writeConfig(vornaTest::scratchFile("textsapart", "avg.qvcfg"),
                             scalpSeries::capAngles(kSensors));
    scalpSeries::writeConfig(vornaTest::scratchFile("textsapart", "epochs.qvcfg"),
                             scalpSeries::capAngles(kSensors));
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const char* ratio = std::getenv("VORNA_TEST_PIXEL_RATIO");
    ASSERT_DOUBLE_EQ(window->eegView->devicePixelRatioF(), ratio ? std::atof(ratio) : 1.0);
  }
  void TearDown() override { QVornaUi::setResponder({}); }

  bool openAverage() {
    window->setDataFormat(QVorna::DRIMS, false);
    window->setAnalysisType(QVorna::VIEWAVERAGE, true);
    arma::Mat<double> data(kSensors, 200);
    for (arma::uword c = 0; c < data.n_rows; ++c)
      for (arma::uword p = 0; p < data.n_cols; ++p)
        data(c, p) = 9.0 * std::sin(0.05 * double(p) + double(c));
    const auto path = vornaTest::scratchFile("textsapart", "avg.at");
    const bool saved =
        vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(path.string()), data, kSensors, 200,
                                         {}, {}, 250.0F, {}, {}, 1, 0, 39, 0, -1, -1, 0, {})
            .toQString()
            .isEmpty();
    return saved && vornaTest::openThroughMenu(*window, path);
  }
  bool openRecording() {
    window->setDataFormat(QVorna::BDF, false);
    window->setAnalysisType(QVorna::VIEWRAW, true);
    edfFixture::File file = edfFixture::threeRampSignals({"E1", "E2", "E3"});
    for (int c = 3; c < 8; ++c) {
      edfFixture::Signal signal = file.signals[size_t(c % 3)];
      signal.label = "E" + std::to_string(c + 1);
      file.signals.push_back(signal);
    }
    for (edfFixture::Signal& signal : file.signals)
      signal.digital.resize(size_t(20 * signal.samplesPerRecord));
    const auto path = vornaTest::scratchFile("textsapart", "eight.edf");
    vornaTest::writeBytes(path, edfFixture::image(file));
    return vornaTest::openThroughMenu(*window, path);
  }
  // As the averaging step writes them: big-endian floats, channel after channel, trial after trial.
  bool openEpochs() {
    window->setDataFormat(QVorna::DRIMS, false);
    window->setAnalysisType(QVorna::VIEWEPOCH, true);
    constexpr int points = 100;
    constexpr int trials = 12;
    const QString path =
        contentFixture::approximation("textsapart", "epochs.app", kSensors, points, trials);
    std::string bytes = vornaTest::readBytes(path.toStdString());
    std::size_t at = 1000;
    for (int t = 0; t < trials; ++t)
      for (int c = 0; c < kSensors; ++c)
        for (int p = 0; p < points; ++p) {
          const float v = float(7.0 * std::sin(0.08 * p + 0.3 * c + t));
          std::uint32_t word = 0;
          std::memcpy(&word, &v, sizeof word);
          for (int k = 3; k >= 0; --k)
            bytes[at++] = char((word >> (8 * k)) & 0xFF);
        }
    vornaTest::writeBytes(path.toStdString(), bytes);
    return vornaTest::openThroughMenu(*window, path.toStdString());
  }
  bool open(Data data) {
    switch (data) {
    case Data::Average:
      return openAverage();
    case Data::Recording:
      return openRecording();
    case Data::Epochs:
      return openEpochs();
    }
    return false;
  }
  // The view's picture once the layout has settled; false when the layout shows another view.
  bool settle() { return vornaTest::settledEegView(*window); }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
};

TEST_F(ViewTextsApart, InEveryDesktopLayoutWithARecordingAnAverageAndEpochs) {
  int shown = 0;
  for (const Data data : {Data::Recording, Data::Average, Data::Epochs}) {
    SCOPED_TRACE(nameOf(data));
    for (const QVornaMainWindow::DesktopLayout& layout : QVornaMainWindow::desktopLayoutTable()) {
      QAction* action = window.get()->*(layout.action);
      SCOPED_TRACE(action->objectName().toStdString());
      ASSERT_TRUE(window->NewVorna(true));
      ASSERT_TRUE(open(data));
      action->setEnabled(true);
      action->trigger();
      QCoreApplication::processEvents();
      if (window->doc->dataSets.isEmpty() || !settle())
        continue;
      ++shown;
      const auto expectApart = [&](const char* state) {
        SCOPED_TRACE(state);
        const QStringList over = faults(*window->eegView);
        EXPECT_TRUE(over.isEmpty()) << over.size() << " faults, the first:\n"
                                    << over.mid(0, 6).join(QLatin1Char('\n')).toStdString();
      };
      expectApart("as the layout shows it");
      // The user's boxes over the view: the legend and the global-power panel, with every tick
      // label on.
      for (const char* key :
           {"FormatLegend", "FormatGlobalPower", "FormatXTickLabel", "FormatYTickLabel"})
        window->setActionCheck(QLatin1String(key), true, true);
      ASSERT_TRUE(settle());
      expectApart("with the legend and the global-power box");
      const QStringList small = tooSmall(*window->eegView);
      EXPECT_TRUE(small.isEmpty()) << small.size() << " too small, the first:\n"
                                   << small.mid(0, 6).join(QLatin1Char('\n')).toStdString();
      const QString unlabelled = globalPowerAxesUnlabelled(*window->eegView);
      EXPECT_TRUE(unlabelled.isEmpty()) << unlabelled.toStdString();
      if (auto* navigator = window->eegView->horzNavigator.data();
          data == Data::Recording && navigator) {
        // The recording's last seconds: times of two digits before the point.
        QScrollBar* scroll = navigator->FirstVisiblePointScroll;
        scroll->setValue(scroll->maximum());
        QCoreApplication::processEvents();
        ASSERT_TRUE(settle());
        expectApart("at the recording's end");
      }
    }
  }
  EXPECT_GE(shown, 27);
}

// The same on a screen of twice the density, in a test process of its own: the ratio is read
// when the application starts.
TEST(ViewTextsApartAtTwiceTheDensity, InEveryDesktopLayout) {
  if (std::getenv("VORNA_TEST_PIXEL_RATIO"))
    GTEST_SKIP() << "run at one ratio already";
  vornaTest::application();
  const vornaTest::ChildRun run =
      vornaTest::runTestsAsChild(QStringLiteral("ViewTextsApart.*"),
                                 {{QStringLiteral("VORNA_TEST_PIXEL_RATIO"), QStringLiteral("2")},
                                  {QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2")}});
  vornaTest::expectChildPassed(run, "[  PASSED  ] 1 test", 20000);
}

} // namespace textsApart
