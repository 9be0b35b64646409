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
#include <QtWidgets/QLabel>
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

  // The word beside the count box; empty while it is hidden.
  std::string countNote() const {
    const auto* note = dock->findChild<QLabel*>(QStringLiteral("NIntervalSpinNote"));
    return note && note->isVisible() ? note->text().toStdString() : std::string();
  }

  // The user's edits: two intervals over the range the recording opened with (points 1 ... 125),
  // first point 50 (point 151: past the last, which follows it), last 249 (350); then ten edits
  // in a row, each drawn at once.
  void typeTheEdits() {
    type(dock->NIntervalSpin, 2);
    {
      SCOPED_TRACE("count typed first");
      expectStripShows({{1, 62}, {63, 124}});
    }
    type(dock->MinTime3dSpin, 50);
    {
      SCOPED_TRACE("min. typed");
      expectStripShows({{151, 151}});
      EXPECT_EQ(countNote(), "cut from 2: the range holds 1 point");
    }
    type(dock->MaxTime3dSpin, 249);
    {
      SCOPED_TRACE("max. typed");
      expectStripShows({{151, 250}, {251, 350}});
      EXPECT_EQ(countNote(), "");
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

// A bound typed key by key passes through other points on its way ("198" through 1 and 19):
// the count the user set stands once the bound is typed, or, when the range it ends with holds
// fewer points, is cut with the word beside the box that says why; it is never cut for good by a
// point on the way. The boxes count from point 101; the strip, the view matrices and the export
// show the same intervals.
TEST_F(IntervalStrip, ABoundTypedKeyByKeyEndsWithTheCountTheUserSet) {
  showWindow();
  showStrip();
  open();
  enum Box { Min, Max, Count };
  struct Edit {
    Box box;
    const char* typed;
    bool enter; // ended with Return; else the state after its last key
  };
  const struct {
    const char* what;
    int first, last; // the range before (points)
    std::vector<Edit> edits;
    int shownFirst, shownLast, count; // afterwards
    const char* note;                 // beside the count box
  } cases[] = {
      {"max 198 over 10 intervals, through 1 and 19",
       101,
       151,
       {{Count, "10", true}, {Max, "198", true}},
       101,
       299,
       10,
       ""},
      {"max 102 over 25, through 1 and 10, without Return",
       101,
       151,
       {{Count, "25", true}, {Max, "102", false}},
       101,
       203,
       25,
       ""},
      {"min -15 over 8, through -1",
       81,
       101,
       {{Count, "8", true}, {Min, "-15", true}},
       86,
       101,
       8,
       ""},
      {"min 15 over 15: the range ends with 6 points",
       101,
       121,
       {{Count, "15", true}, {Min, "15", true}},
       116,
       121,
       6,
       "cut from 15: the range holds 6 points"},
      {"and max 150 after it: the 15 are back",
       101,
       121,
       {{Count, "15", true}, {Min, "15", true}, {Max, "150", true}},
       116,
       251,
       15,
       ""},
      {"and 3 set while cut: 3 stand",
       101,
       121,
       {{Count, "15", true}, {Min, "15", true}, {Count, "3", true}, {Max, "150", false}},
       116,
       251,
       3,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // An edit left in a box ends as the focus leaves it.
    dock->intervalGraphView->setFocus();
    vornaTest::deliverUntilIdle();
    dock->setMinTime3d(1, false);
    dock->setMaxTime3d(c.last, false);
    dock->setMinTime3d(c.first, false);
    int set = 0; // the count the user set last
    for (const Edit& e : c.edits) {
      QSpinBox* spin = e.box == Min   ? dock->MinTime3dSpin
                       : e.box == Max ? dock->MaxTime3dSpin
                                      : dock->NIntervalSpin;
      QTest::mouseClick(spin, Qt::LeftButton);
      spin->selectAll();
      for (const QChar key : QString::fromLatin1(e.typed)) {
        QTest::keyClicks(spin, QString(key));
        vornaTest::deliverUntilIdle();
        // Never cut without the word: a point on the way may hold fewer than the count.
        if (e.box != Count && dock->NIntervals != set) {
          const int points = dock->MaxTime3d - dock->MinTime3d + 1;
          EXPECT_EQ(dock->NIntervals, points)
              << "after \"" << e.typed << "\" key " << key.toLatin1();
          EXPECT_EQ(countNote(), "cut from " + std::to_string(set) + ": the range holds " +
                                     std::to_string(points) + (points == 1 ? " point" : " points"))
              << "after \"" << e.typed << "\" key " << key.toLatin1();
        }
      }
      if (e.enter)
        QTest::keyClick(spin, Qt::Key_Return);
      vornaTest::deliverUntilIdle();
      if (e.box == Count)
        set = spin->value();
    }
    EXPECT_EQ(dock->MinTime3dSpin->value(), c.shownFirst - kTrigger);
    EXPECT_EQ(dock->MaxTime3dSpin->value(), c.shownLast - kTrigger);
    EXPECT_EQ(dock->NIntervals, c.count);
    EXPECT_EQ(dock->NIntervalSpin->value(), c.count);
    EXPECT_EQ(countNote(), c.note);
    expectStripShows(windows(c.shownFirst, c.shownLast, c.count));
  }
}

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
