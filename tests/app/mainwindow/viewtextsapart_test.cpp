// No text of the EEG view drawn over another, in every desktop layout that shows it with data:
// the texts it paints (names, tick labels, the time strip, the global-power box's) and the boxes
// laid over it (the legend, the data sets' names) each stand apart from the others and inside
// the room they are drawn in.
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

#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>

#include <cmath>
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

// The faults of the view's texts as a user reads them: one over another, one out of its room, a
// tick label over another panel than its own.
QStringList faults(const QVornaMainWindow::QVornaEEGView& view) {
  QStringList found;
  const std::vector<Item> items = shownItems(view);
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

} // namespace textsApart
