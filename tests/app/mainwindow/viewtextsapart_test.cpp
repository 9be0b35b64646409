// No text of the EEG view drawn over another, in every desktop layout that shows it with data:
// the texts it paints (names, tick labels, the time strip, the global-power box's) and the boxes
// laid over it (the legend, the data sets' names, the trial selector) each stand apart from the
// others and inside the room they are drawn in, none below 7 points on the screen, and no box lies
// over a panel's curves; at a pixel ratio of 1 and, in a test process of its own, of 2
// (QT_SCALE_FACTOR=2). The head layouts of a real cap (64 scalp sensors and 8 EXG channels, the
// eye channels beside the frontal sensors) at pixel ratios 1 and 2: no panel over another, no
// text over a panel but its own, and every panel named at a readable size.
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

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtGui/QFontMetricsF>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <vector>

namespace textsApart {

using Item = vornaTest::TextItem;
using vornaTest::describe;
using vornaTest::overlapping;

// Rectangles that touch: less than a pixel apart.
bool touch(const QRectF& a, const QRectF& b) { return overlapping(a.adjusted(-1, -1, 1, 1), b); }

// The faults of the view's texts as a user reads them: one over another, one out of its room, a
// tick label over another panel than its own, a box over a panel's curves. With `heads` (the
// projected and tiled layouts, whose panels stand apart): a panel touching another, a name
// touching another panel than its own.
QStringList faults(const QVornaMainWindow::QVornaEEGView& view, bool heads = false) {
  const std::vector<Item> items = vornaTest::eegViewTexts(view);
  QStringList found = vornaTest::textFaults(items, view.paintRecord.panels);
  for (const Item& a : items)
    if (a.opaque)
      for (const QRectF& plot : view.paintRecord.plots)
        if (overlapping(a.bounds, plot))
          found << describe(a) + QStringLiteral(" over a panel's curves");
  if (heads) {
    const QList<QRectF>& panels = view.paintRecord.panels;
    for (qsizetype i = 0; i < panels.size(); ++i)
      for (qsizetype j = i + 1; j < panels.size(); ++j)
        if (touch(panels[i], panels[j]))
          found << QStringLiteral("panel %1 touches panel %2").arg(i).arg(j);
    for (const auto& t : view.paintRecord.texts)
      for (const QRectF& panel : panels)
        if (!t.text.trimmed().isEmpty() && panel != t.owner && panel != t.area &&
            touch(t.bounds, panel))
          found << describe({t.text, t.bounds, {}, {}}) +
                       QStringLiteral(" touches the panel at (%1, %2)")
                           .arg(panel.x(), 0, 'f', 1)
                           .arg(panel.y(), 0, 'f', 1);
  }
  return found;
}

// The size a recorded text's font has on the screen, points (`device` gives its resolution).
double screenPoints(const QVornaMainWindow::QVornaEEGViewPaintRecord::Text& text,
                    QPaintDevice* device) {
  return vornaTest::screenFontPixels(text, *device) * 72.0 / device->logicalDpiY();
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

enum class Data { Average, Recording, Epochs, RealRecording };

const char* nameOf(Data data) {
  switch (data) {
  case Data::Average:
    return "an average";
  case Data::Recording:
    return "a recording";
  case Data::Epochs:
    return "epochs";
  case Data::RealRecording:
    return "the shared test data's 73-signal BDF recording";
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
    // At twice the density the first window of a 2560 x 1440 screen: 1152 x 648 logical pixels,
    // its views narrower.
    const char* ratio = std::getenv("VORNA_TEST_PIXEL_RATIO");
    window->resize(ratio ? QSize(1152, 648) : QSize(1280, 800));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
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
    const edfFixture::File file = edfFixture::eightRampSignals(20);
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
  // The shared test data's 72-channel cap recording (64 scalp sensors, 8 EXG and a status
  // channel), its import dialog answered with OK: names longer and rows denser than the ramps'.
  bool openRealRecording() {
    const auto dir = vornaTest::testDataDir();
    if (!dir)
      return false;
    window->setDataFormat(QVorna::BDF, false);
    window->setAnalysisType(QVorna::VIEWRAW, true);
    return vornaTest::openThroughMenu(*window, *dir / "bdf" / "test.bdf");
  }
  bool open(Data data) {
    switch (data) {
    case Data::RealRecording:
      return openRealRecording();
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
  for (const Data data : {Data::Recording, Data::Average, Data::Epochs, Data::RealRecording}) {
    SCOPED_TRACE(nameOf(data));
    if (data == Data::RealRecording && !vornaTest::testDataDir()) {
      std::cout << "the shared test data not found (set VORNA_TESTDATA): its recording left out\n";
      continue;
    }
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

// The cap shipped for 72-channel recordings, its sensor names in file order.
QStringList capNames() {
  QFile file(vornaTest::sourcePath("resources/sensorcfg/BiosemiSBNeu_72.qvcfg"));
  QStringList names;
  if (!file.open(QIODevice::ReadOnly))
    return names;
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  for (const QString& line : lines.mid(1))
    if (const QStringList cells = line.split(QLatin1Char('\t')); cells.size() > 1)
      names << cells[1].trimmed();
  return names;
}

// The shipped cap's configuration beside `data` (its name with .qvcfg for the extension).
bool placeCap(const std::filesystem::path& data) {
  std::filesystem::path config = data;
  config.replace_extension(".qvcfg");
  QFile::remove(QString::fromStdString(config.string()));
  return QFile::copy(vornaTest::sourcePath("resources/sensorcfg/BiosemiSBNeu_72.qvcfg"),
                     QString::fromStdString(config.string()));
}

// The head layouts of the cap, at the ratio of the test's screen, in the first main window that
// screen's desktop gives (1440 x 900 on 1600 x 1000, 1152 x 648 logical pixels on 2560 x 1440 at
// twice the density): an average in VIEW AVERAGE and its Visualization layout, a recording of the
// cap in VIEW EPOCH.
void checkHeadsAt(double ratio) {
  const QStringList names = capNames();
  ASSERT_EQ(names.size(), 72);
  struct Layout {
    QAction* Ui::MainWindow::*action;
    bool average;
  };
  const Layout layouts[] = {{&Ui::MainWindow::actionDesktopLayoutVIEWAVERAGE_Visualization, true},
                            {&Ui::MainWindow::actionDesktopLayoutVIEWAVERAGE, true},
                            {&Ui::MainWindow::actionDesktopLayoutVIEWEPOCH, false}};
  const QRegularExpression numbered(QStringLiteral("^(\\d+): (\\S+)$"));
  for (const Layout& layout : layouts) {
    auto window = vornaTest::mainWindow();
    vornaTest::TemporaryStudy study(*window);
    window->resize(ratio > 1.5 ? QSize(1152, 648) : QSize(1440, 900));
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QAction* action = window.get()->*(layout.action);
    SCOPED_TRACE(action->objectName().toStdString());
    std::filesystem::path data;
    if (layout.average) {
      window->setDataFormat(QVorna::DRIMS, false);
      window->setAnalysisType(QVorna::VIEWAVERAGE, true);
      arma::Mat<double> values(72, 200);
      for (arma::uword c = 0; c < values.n_rows; ++c)
        for (arma::uword p = 0; p < values.n_cols; ++p)
          values(c, p) = 6.0 * std::sin(0.05 * double(p) + double(c));
      data = vornaTest::scratchFile("textsapart", "cap72.at");
      ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(data.string()), values, 72,
                                                   200, {}, {}, 250.0F, {}, {}, 1, 0, 39, 0, -1, -1,
                                                   0, {})
                      .toQString()
                      .isEmpty());
    } else {
      window->setDataFormat(QVorna::BDF, false);
      window->setAnalysisType(QVorna::VIEWRAW, true);
      edfFixture::File file = edfFixture::threeRampSignals({"E1", "E2", "E3"});
      const std::vector<edfFixture::Signal> ramps = file.signals;
      file.signals.clear();
      for (int c = 0; c < 72; ++c) {
        edfFixture::Signal signal = ramps[size_t(c % 3)];
        signal.label = names[c].toStdString();
        signal.digital.resize(size_t(signal.samplesPerRecord));
        file.signals.push_back(signal);
      }
      data = vornaTest::scratchFile("textsapart", "cap72raw.edf");
      vornaTest::writeBytes(data, edfFixture::image(file));
    }
    ASSERT_TRUE(placeCap(data));
    ASSERT_TRUE(vornaTest::openThroughMenu(*window, data));
    action->setEnabled(true);
    action->trigger();
    window->setActionCheck(QStringLiteral("FormatLegend"), true, true);
    window->setActionCheck(QStringLiteral("FormatGlobalPower"), true, true);
    if (!window->actionAxesArrProjected->isChecked())
      window->actionAxesArrProjected->trigger();
    QVornaMainWindow::QVornaEEGView* view = window->eegView;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return view->hasData && !view->resizeTimer->isActive() && view->refreshes > 0; },
        20000));
    ASSERT_TRUE(view->isVisible());
    ASSERT_DOUBLE_EQ(view->devicePixelRatioF(), ratio);
    ASSERT_TRUE(vornaTest::waitUntilLaidOut(*window));
    view->refreshPixmap();
    QCoreApplication::processEvents();
    view->refreshPixmap();
    const QStringList over = faults(*view, true);
    EXPECT_TRUE(over.isEmpty()) << over.size() << " faults, the first:\n"
                                << over.mid(0, 8).join(QLatin1Char('\n')).toStdString();
    // Every panel named at most once, in a readable size: numbered, or by its label alone; a name
    // that would stand closer to another than a quarter of its height is left out (a few in a
    // tight head), never an EXG channel's.
    const double smallest = 7.0 * view->cachedImage.logicalDpiY() / 72.0;
    QStringList named, unreadable;
    for (const auto& text : view->paintRecord.texts) {
      const QRegularExpressionMatch match = numbered.match(text.text);
      const QString label = match.hasMatch() ? match.captured(2) : text.text;
      if (!names.contains(label))
        continue;
      named << label;
      if (vornaTest::screenFontPixels(text, view->cachedImage) < 0.95 * smallest)
        unreadable << text.text;
    }
    QStringList unnamed, twice;
    for (const QString& name : names) {
      if (named.count(name) > 1)
        twice << name;
      if (named.count(name) == 0)
        unnamed << name;
    }
    EXPECT_TRUE(twice.isEmpty()) << "named twice: " << twice.join(u' ').toStdString();
    EXPECT_LE(unnamed.size(), names.size() / 20) << "unnamed: " << unnamed.join(u' ').toStdString();
    for (const QString& name : unnamed)
      EXPECT_FALSE(name.startsWith(QStringLiteral("EXG"))) << name.toStdString();
    EXPECT_TRUE(unreadable.isEmpty()) << "below 7 pt: " << unreadable.join(u' ').toStdString();
    window->close();
  }
}

TEST(ViewTextsApartHeads, ARealCapsHeadLayoutsAtTheScreensPixelRatio) {
  const char* asked = std::getenv("VORNA_TEST_PIXEL_RATIO");
  checkHeadsAt(asked ? std::atof(asked) : 1.0);
}

// The same at twice the density, in a test process of its own: Qt reads the scale at its start.
TEST(ViewTextsApartHeads, ARealCapsHeadLayoutsAtTwiceTheDensity) {
  if (std::getenv("VORNA_TEST_PIXEL_RATIO"))
    GTEST_SKIP() << "run at one ratio already";
  vornaTest::application();
  const vornaTest::ChildRun run = vornaTest::runTestsAsChild(
      QStringLiteral("ViewTextsApartHeads.ARealCapsHeadLayoutsAtTheScreensPixelRatio"),
      {{QStringLiteral("VORNA_TEST_PIXEL_RATIO"), QStringLiteral("2")},
       {QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2")}});
  vornaTest::expectChildPassed(run, "[  PASSED  ] 1 test");
}

} // namespace textsApart
