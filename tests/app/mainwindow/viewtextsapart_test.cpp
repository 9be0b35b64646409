// No text of the EEG view drawn over another, in every desktop layout that shows it with data:
// the texts it paints (names, tick labels, the time strip, the global-power box's) and the boxes
// laid over it (the legend, the data sets' names) each stand apart from the others and inside
// the room they are drawn in. The head layouts of a real cap (64 scalp sensors and 8 EXG
// channels, the eye channels beside the frontal sensors) at pixel ratios 1 and 2: no panel over
// another, no text over a panel but its own, and every panel named at a readable size.
#include "childrun.h"
#include "document/qvornadoc.h"
#include "edffixture.h"
#include "mainwindow/desktoplayouts.h"
#include "menuopening.h"
#include "scalpseries.h"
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
#include <vector>

namespace textsApart {

// A text (or a box holding texts) as the user sees it over the view, in the view's pixels, with
// the room it must stay in.
struct Item {
  QString what;
  QRectF bounds;
  QRectF room;
  QRectF own;          // a tick label's panel: it stands by it and over no other panel
  bool opaque = false; // a box laid over the view: it may touch another one
};

QString describe(const Item& item) {
  return QStringLiteral("\"%1\" at (%2, %3) %4 x %5")
      .arg(item.what)
      .arg(item.bounds.x(), 0, 'f', 1)
      .arg(item.bounds.y(), 0, 'f', 1)
      .arg(item.bounds.width(), 0, 'f', 1)
      .arg(item.bounds.height(), 0, 'f', 1);
}

// Every text item of the view's last picture and of the boxes shown over it.
std::vector<Item> shownItems(const QVornaMainWindow::QVornaEEGView& view) {
  const QRectF whole(QPointF(0, 0), QSizeF(view.size()));
  std::vector<Item> items;
  for (const auto& t : view.paintRecord.texts)
    if (!t.text.trimmed().isEmpty())
      items.push_back({t.text, t.bounds, whole, t.area});
  if (const auto* box = view.globalPowerBox.data(); box && box->isVisible()) {
    const QRectF at(box->geometry());
    items.push_back({QStringLiteral("the global-power box"), at, whole, {}, true});
    for (const auto& t : box->paintRecord.texts)
      if (!t.text.trimmed().isEmpty())
        items.push_back(
            {QStringLiteral("Global Power: ") + t.text, t.bounds.translated(at.topLeft()), at, {}});
  }
  // The legend's and the names' boxes are drawn whole over the view: each is one item.
  if (const auto* legend = view.legendBox.data(); legend && legend->isVisible())
    items.push_back({QStringLiteral("the legend"), QRectF(legend->geometry()), whole, {}, true});
  if (const auto* names = view.labelBox.data(); names && names->isVisible())
    items.push_back({QStringLiteral("the data sets' names"), QRectF(names->geometry()), whole, {}});
  return items;
}

// Rectangles that share more than an anti-aliased edge.
bool overlap(const QRectF& a, const QRectF& b) {
  const QRectF common = a.intersected(b);
  return common.width() > 0.5 && common.height() > 0.5;
}

// Rectangles that touch: less than a pixel apart.
bool touch(const QRectF& a, const QRectF& b) { return overlap(a.adjusted(-1, -1, 1, 1), b); }

// The faults of the view's texts as a user reads them: one over another, one out of its room, a
// tick label over another panel than its own. With `heads` (the projected and tiled layouts,
// whose panels stand apart): a panel touching another, a name touching another panel than its
// own.
QStringList faults(const QVornaMainWindow::QVornaEEGView& view, bool heads = false) {
  QStringList found;
  const std::vector<Item> items = shownItems(view);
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
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Item& a = items[i];
    if (!a.room.adjusted(-0.5, -0.5, 0.5, 0.5).contains(a.bounds))
      found << describe(a) + QStringLiteral(" out of its room");
    if (!a.own.isEmpty())
      for (const QRectF& panel : view.paintRecord.panels)
        if (panel != a.own && overlap(a.bounds, panel))
          found << describe(a) + QStringLiteral(" over another panel");
    // Two numbers closer than a quarter of a line's height read as one ("0.0000.500"); the box's
    // own texts stand in it.
    for (std::size_t j = i + 1; j < items.size(); ++j)
      if (const double grow = a.opaque || items[j].opaque ? 0.0 : a.bounds.height() / 4.0;
          overlap(a.bounds.adjusted(-grow, 0.0, grow, 0.0), items[j].bounds) &&
          !(a.what == QStringLiteral("the global-power box") &&
            items[j].what.startsWith(QStringLiteral("Global Power: "))))
        found << describe(a) + QStringLiteral(" over ") + describe(items[j]);
  }
  return found;
}

// An average of 8 sensors at 250 Hz, 200 points, its trigger at point 39, and an eight-signal
// EDF recording of 20 s at 100 Hz (the view shows a window of it): each opened through the menu
// and shown in every desktop layout that puts the EEG view in front.
constexpr int kSensors = 32;

class ViewTextsApart : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    scalpSeries::writeConfig(vornaTest::scratchFile("textsapart", "avg.qvcfg"),
                             scalpSeries::capAngles(kSensors));
    window->resize(1280, 800);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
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
  // The view's picture once the layout has settled; false when the layout shows another view.
  bool settle() {
    QVornaMainWindow::QVornaEEGView* view = window->eegView;
    if (!view->isVisible() || !view->hasData)
      return false;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !view->resizeTimer->isActive(); }, 20000));
    view->refreshPixmap();
    QCoreApplication::processEvents();
    view->refreshPixmap();
    return true;
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
};

TEST_F(ViewTextsApart, InEveryDesktopLayoutWithARecordingAndAnAverage) {
  int shown = 0;
  for (const bool average : {false, true}) {
    SCOPED_TRACE(average ? "an average" : "a recording");
    for (const QVornaMainWindow::DesktopLayout& layout : QVornaMainWindow::desktopLayoutTable()) {
      QAction* action = window.get()->*(layout.action);
      SCOPED_TRACE(action->objectName().toStdString());
      ASSERT_TRUE(window->NewVorna(true));
      ASSERT_TRUE(average ? openAverage() : openRecording());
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
      // The user's boxes over the view: the legend and the global-power panel.
      window->setActionCheck(QStringLiteral("FormatLegend"), true, true);
      window->setActionCheck(QStringLiteral("FormatGlobalPower"), true, true);
      ASSERT_TRUE(settle());
      expectApart("with the legend and the global-power box");
      if (auto* navigator = window->eegView->horzNavigator.data(); !average && navigator) {
        // The recording's last seconds: times of two digits before the point.
        QScrollBar* scroll = navigator->FirstVisiblePointScroll;
        scroll->setValue(scroll->maximum());
        QCoreApplication::processEvents();
        ASSERT_TRUE(settle());
        expectApart("at the recording's end");
      }
    }
  }
  EXPECT_GE(shown, 18);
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

// The size a recorded text's font has on the screen, logical pixels: its size in the painter's
// units times the painter's scale, read off the line the painter laid out.
double screenFontPixels(const QVornaMainWindow::QVornaEEGViewPaintRecord::Text& text,
                        const QImage& picture) {
  const QFontMetricsF metrics(text.font, &picture);
  const double em = text.font.pixelSize() > 0
                        ? double(text.font.pixelSize())
                        : text.font.pointSizeF() * picture.logicalDpiY() / 72.0;
  return metrics.height() > 0.0 ? em * text.bounds.height() / metrics.height() : 0.0;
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
    // Every panel named once, in a readable size: numbered, or by its label alone.
    const double smallest = 7.0 * view->cachedImage.logicalDpiY() / 72.0;
    QStringList named, unreadable;
    for (const auto& text : view->paintRecord.texts) {
      const QRegularExpressionMatch match = numbered.match(text.text);
      const QString label = match.hasMatch() ? match.captured(2) : text.text;
      if (!names.contains(label))
        continue;
      named << label;
      if (screenFontPixels(text, view->cachedImage) < 0.95 * smallest)
        unreadable << text.text;
    }
    QStringList unnamed;
    for (const QString& name : names)
      if (named.count(name) != 1)
        unnamed << name;
    EXPECT_TRUE(unnamed.isEmpty()) << "not named once: " << unnamed.join(u' ').toStdString();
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
  ASSERT_TRUE(run.ended) << run.output.toStdString();
  EXPECT_EQ(run.status, QProcess::NormalExit);
  EXPECT_EQ(run.code, 0) << run.output.toStdString();
  EXPECT_TRUE(run.output.contains(QLatin1String("[  PASSED  ] 1 test")))
      << run.output.toStdString();
}

} // namespace textsApart
