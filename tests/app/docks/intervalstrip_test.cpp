// The interval dock's strip as the user sees it in the main window: after every edit typed into
// the dock (first and last point, count, each ended with Return) the rectangles drawn on the strip
// are the intervals the table, the view matrices and the values export use, whether the strip was
// shown before the recording was opened or only after, and with the dock beside another.
#include "docks/qvornaintervalmanager.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "statistics/qvornacalculatorthread.h"
#include "vornamainwindowtest.h"
#include "windowidle.h"

#include "formats/drimsaverage.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtTest/QTest>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTableWidget>

#include <set>
#include <string>
#include <vector>

namespace {

using QVornaDockWidgets::QVornaIntervalManager;

constexpr int kPoints = 400;  // of the average opened
constexpr int kTrigger = 101; // the boxes count from it: 50 is point 151
constexpr int kChannels = 4;

std::string names(const std::vector<vornaData::vornaInterval>& intervals) {
  std::string out;
  for (const vornaData::vornaInterval& i : intervals)
    out += QVornaDataProcessing::valueTableIntervalName(i).toStdString() + " ";
  return out;
}

class IntervalStrip : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    study = std::make_unique<vornaTest::TemporaryStudy>(*window);
    window->resize(1280, 800);
    dock = window->QVornaIntervalMan;
    window->setDataFormat(QVorna::DRIMS, false);
    window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  }

  void showWindow() {
    window->show();
    QApplication::setActiveWindow(window.get());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    vornaTest::deliverUntilIdle();
  }
  // The interval dock shown whole: the user closes the other docks of its column (which leave
  // it too little height for its strip) and drags it to the height it needs.
  void showStrip() {
    for (QDockWidget* other :
         {window->dockChannelGroups, window->dockBatch, window->dockMEGSConfigEditor,
          window->dockHistory, window->dockFrequencies})
      other->hide();
    window->dockIntervals->show();
    window->dockIntervals->raise();
    window->resizeDocks({window->dockIntervals}, {380}, Qt::Vertical);
    vornaTest::deliverUntilIdle();
    ASSERT_TRUE(dock->intervalGraphView->isVisible());
    ASSERT_GT(dock->intervalGraphView->viewport()->width(), 50);
  }
  // An average of kPoints points opened as File > Open does, the event at point kTrigger.
  void open(int points = kPoints) {
    const QString file = QDir(study->path()).filePath(QStringLiteral("s%1.at").arg(++opened));
    const arma::Mat<double> data(kChannels, arma::uword(points), arma::fill::ones);
    ASSERT_TRUE(vornaFileTypes::SaveDrimsAvgFile(vornaIo::vornaString(file.toStdString()), data,
                                                 kChannels, points, {}, {}, 500.0F, {}, {}, 1, 0, 1,
                                                 0, -1, -1, 0, {})
                    .narrow.empty());
    window->openDataFile(file, false, false, QVorna::VIEWAVERAGE);
    ASSERT_TRUE(vornaTest::waitUntilIdle(*window, 30000));
    ASSERT_FALSE(window->doc->dataSets.isEmpty());
    window->QVNavigator->setTriggerPoint(kTrigger);
    vornaTest::deliverUntilIdle();
    ASSERT_EQ(dock->NPoints, points);
  }
  // What a user does: a click into the box, the number typed over its text, Return.
  static void type(QSpinBox* spin, int value) {
    QTest::mouseClick(spin, Qt::LeftButton);
    spin->selectAll();
    QTest::keyClicks(spin, QString::number(value));
    QTest::keyClick(spin, Qt::Key_Return);
    vornaTest::deliverUntilIdle();
  }

  // The rectangles on the strip against the intervals the export names and the windows the view
  // matrices average: the same intervals, each where the strip shows its points (the strip's
  // width stands for points 1 ... N), and its pixels drawn there, none outside.
  void expectStripShows(const std::vector<vornaData::vornaInterval>& expected) {
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(names(dock->DefIntervals), names(expected)) << "the export's intervals";
    ASSERT_EQ(dock->NViewIntervals, int(expected.size())) << "the view matrices' windows";
    for (std::size_t k = 0; k < expected.size(); ++k) {
      EXPECT_EQ(dock->MinTime3d + int(k) * dock->IntervalLength, expected[k].begin) << k;
      EXPECT_EQ(dock->MinTime3d + int(k + 1) * dock->IntervalLength - 1, expected[k].end) << k;
    }
    QGraphicsView& view = *dock->intervalGraphView;
    ASSERT_TRUE(view.isVisible());
    ASSERT_EQ(dock->IntervalRectItems.size(), qsizetype(expected.size()));
    const double perPoint = double(view.width()) / double(kPoints);
    const QImage shown = view.viewport()->grab().toImage();
    // The strip's pixel at a point, a tenth of its height down (clear of the labels, which read
    // upwards from its bottom edge).
    const auto pixelAt = [&](double point) {
      const QPoint p = view.mapFromScene(QPointF(point * perPoint, 0.1 * view.height()));
      return shown.rect().contains(p) ? shown.pixelColor(p).name().toStdString() : "off the strip";
    };
    std::set<std::string> fills;
    for (std::size_t k = 0; k < expected.size(); ++k) {
      SCOPED_TRACE("interval " + std::to_string(k + 1));
      const int b = expected[k].begin;
      const int e = expected[k].end;
      const QGraphicsRectItem* item = dock->IntervalRectItems[qsizetype(k)];
      ASSERT_TRUE(item->scene() == view.scene() && item->isVisible());
      // Its edges stand on its first point and one past its last, within a pixel.
      EXPECT_NEAR(item->rect().left(), b * perPoint, 1.0);
      EXPECT_NEAR(item->rect().right(), (e + 1) * perPoint, 1.0);
      // In the interval's colour, as its row of the table and the EEG view show it.
      const std::string fill = item->brush().color().name().toStdString();
      ASSERT_GT(dock->IntervalColorVec->size(), qsizetype(k));
      EXPECT_EQ(fill, (*dock->IntervalColorVec)[qsizetype(k)].color().name().toStdString());
      fills.insert(fill);
      // Drawn three quarters across, clear of its label at its left edge and of its outline
      // (where it is wide enough for that to be a pixel of its own).
      if ((e - b + 1) * perPoint >= 8.0) {
        EXPECT_EQ(pixelAt(b + 0.75 * (e - b + 1)), fill) << "not drawn at its points";
      }
    }
    // Before the first and after the last interval nothing of theirs is drawn.
    for (const double point :
         {0.5 * expected.front().begin, 0.5 * (expected.back().end + 1 + kPoints)}) {
      EXPECT_EQ(fills.count(pixelAt(point)), 0u) << "drawn at point " << point;
    }
  }
  // The intervals `count` equal windows cut first ... last into.
  static std::vector<vornaData::vornaInterval> windows(int first, int last, int count) {
    const int length = (last - first + 1) / count;
    std::vector<vornaData::vornaInterval> out;
    for (int k = 0; k < count; ++k)
      out.push_back({first + k * length, first + (k + 1) * length - 1});
    return out;
  }

  // The user's edits: first point 50 (point 151), last 249 (350), two intervals; then ten edits
  // in a row, each drawn at once.
  void typeTheEdits() {
    type(dock->MinTime3dSpin, 50);
    {
      SCOPED_TRACE("min. typed");
      expectStripShows(windows(151, dock->MaxTime3d, dock->NIntervals));
    }
    type(dock->MaxTime3dSpin, 249);
    {
      SCOPED_TRACE("max. typed");
      expectStripShows(windows(151, 350, dock->NIntervals));
    }
    type(dock->NIntervalSpin, 2);
    {
      SCOPED_TRACE("count typed");
      expectStripShows({{151, 250}, {251, 350}});
    }
    enum Box { Min, Max, Count };
    const struct {
      Box box;
      int value;
      int first, last, count;
    } edits[] = {
        {Count, 4, 151, 350, 4}, {Min, 0, 101, 350, 4},     {Count, 5, 101, 350, 5},
        {Min, 30, 131, 350, 5},  {Count, 10, 131, 350, 10}, {Min, -80, 21, 350, 10},
        {Count, 3, 21, 350, 3},  {Max, 280, 21, 381, 3},    {Count, 1, 21, 381, 1},
        {Count, 6, 21, 381, 6},
    };
    int n = 0;
    for (const auto& e : edits) {
      SCOPED_TRACE("edit " + std::to_string(++n) + " of ten");
      type(e.box == Min   ? dock->MinTime3dSpin
           : e.box == Max ? dock->MaxTime3dSpin
                          : dock->NIntervalSpin,
           e.value);
      expectStripShows(windows(e.first, e.last, e.count));
    }
  }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
  std::unique_ptr<vornaTest::TemporaryStudy> study;
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QVornaIntervalManager* dock = nullptr;
  int opened = 0;
};

TEST_F(IntervalStrip, ShownBeforeTheRecordingIsOpened) {
  showWindow();
  showStrip();
  open();
  typeTheEdits();
}

TEST_F(IntervalStrip, ShownOnlyAfterTheRecordingIsOpened) {
  open();
  showWindow();
  showStrip();
  typeTheEdits();
}

TEST_F(IntervalStrip, ShownBeforeARecordingOfAnotherLengthIsOpened) {
  showWindow();
  showStrip();
  open(250);
  window->actionNewVorna->trigger(); // the recording closed, as File > New does
  vornaTest::deliverUntilIdle();
  ASSERT_TRUE(window->doc->dataSets.isEmpty());
  open();
  typeTheEdits();
}

TEST_F(IntervalStrip, ClosedWhileTheRecordingIsOpenedAndShownAgain) {
  showWindow();
  showStrip();
  window->dockIntervals->close(); // its title bar's close button
  vornaTest::deliverUntilIdle();
  ASSERT_FALSE(dock->isVisible());
  open();
  showStrip();
  typeTheEdits();
}

// The navigator dragged beside the interval dock (in a window wide enough for both): the strip
// is narrower than in a column of its own.
TEST_F(IntervalStrip, DockedBesideAnotherDock) {
  window->resize(1700, 900);
  showWindow();
  window->addDockWidget(Qt::LeftDockWidgetArea, window->dockNavigator);
  window->splitDockWidget(window->dockIntervals, window->dockNavigator, Qt::Horizontal);
  showStrip();
  const QDockWidget& navigator = *window->dockNavigator;
  ASSERT_TRUE(navigator.isVisible());
  ASSERT_EQ(window->dockWidgetArea(window->dockNavigator), Qt::LeftDockWidgetArea);
  ASSERT_GT(navigator.x(), window->dockIntervals->geometry().right()) << "not beside it";
  open();
  typeTheEdits();
}

} // namespace
