// Recordings shown, saved as a workspace and opened again: the reopened view draws the curves
// of the first showing (a BDF recording in the EEG view, an ECG recording in the graphics view),
// and a workspace saved without a usable amplitude range leaves the next recording drawn; the
// channels marked bad come back marked.
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "eegwindowfixture.h"
#include "mainwindow/workspacefiles.h"
#include "screenshotlook.h"
#include "views/qvornaeegview.h"
#include "views/qvornagraphicsview.h"
#include "views/qvornagraphicsviewcontainer.h"
#include "vornamainwindowtest.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtCore/QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using QVornaMainWindow::QVornaMain;

constexpr QRgb kFirstPen = 0x191970; // midnightblue: the first data set's curves

QString recording(const char* relative) {
  const auto dir = vornaTest::testDataDir();
  return dir ? QString::fromStdString((*dir / relative).string()) : QString();
}

// Events until the thread has read everything queued, its data sets are shown and the views
// have settled, also after the layout has delivered what was still queued (a late resize there
// re-arms the EEG view's deferred repaint).
bool waitUntilShown(QVornaMain& w) {
  QElapsedTimer clock;
  clock.start();
  const auto settled = [&] {
    QMutexLocker lock(&w.analysisJobs.mutex);
    return !w.analysisThread.isRunning() && !w.jobDispatcher->postponedAnalysisTimer().isActive() &&
           w.analysisJobs.jobsStarted > 0 &&
           w.analysisJobs.jobsStarted == int(w.analysisJobs.jobs.size()) &&
           (w.analysisJobs.shownDataSets > 0 || !w.graphicsView->axesList.empty()) &&
           !w.eegView->resizeTimer->isActive();
  };
  while (clock.elapsed() < 60000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (settled() &&
        vornaTest::waitUntilLaidOut(
            w, static_cast<int>(std::max<qint64>(0, 60000 - clock.elapsed()))) &&
        settled())
      return true;
  }
  return false;
}

// The positions of the pixels in the first data set's colour.
QSet<QPoint> curvePixels(const QImage& picture) {
  QSet<QPoint> pixels;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) == kFirstPen)
        pixels.insert(QPoint(x, y));
  return pixels;
}

class WorkspaceRoundTrip : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    window = vornaTest::mainWindow();
    window->resize(1400, 900);
    window->show();
  }
  QImage eegPicture() const { return window->eegView->grab().toImage(); }
  QImage graphicsPicture() const { return window->graphicsViewContainer->grab().toImage(); }

  QTemporaryDir dir;
  std::unique_ptr<QVornaMain> window;
  vornaTest::BoxAnswers anyBox{QMessageBox::Ok};
};

TEST_F(WorkspaceRoundTrip, ABdfRecordingIsDrawnAgainFromItsWorkspace) {
  const QString bdf = recording("bdf/test.bdf");
  if (bdf.isEmpty())
    GTEST_SKIP() << "shared test data not found (set VORNA_TESTDATA)";
  window->setDataFormat(QVorna::BDF, true);
  window->setAnalysisType(QVorna::VIEWRAW, true);
  window->openDataFile(bdf, false, true, 23);
  ASSERT_TRUE(waitUntilShown(*window)) << "the recording was not shown";
  const QImage first = eegPicture();
  first.save(vornaTest::screenshotPath("workspace-bdf-first.png"));
  const QString file = dir.filePath(QStringLiteral("bdf.vws"));
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
  {
    QSettings saved(file, QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("DataFiles/DataSet1FilePath")).toString(), bdf);
  }

  ASSERT_TRUE(window->NewVorna(true));
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, file));
  ASSERT_TRUE(waitUntilShown(*window)) << "the workspace's recording was not shown";
  const QImage again = eegPicture();
  again.save(vornaTest::screenshotPath("workspace-bdf-reopened.png"));
  const QSet<QPoint> before = curvePixels(first);
  const QSet<QPoint> after = curvePixels(again);
  EXPECT_GT(before.size(), first.height()) << "no curves in the first showing";
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(QSet<QPoint>(before).intersect(after).size(), before.size());
}

TEST_F(WorkspaceRoundTrip, APhysiologicalRecordingIsDrawnAgainFromItsWorkspace) {
  const QString acq = recording("acq/physio-4.1.0.acq");
  if (acq.isEmpty())
    GTEST_SKIP() << "shared test data not found (set VORNA_TESTDATA)";
  // Its four signals (ECG, EDA, respiration) in the graphics view, as the view type shows them.
  window->setDataFormat(QVorna::ACQ, true);
  window->setAnalysisType(QVorna::VIEWRAW, true);
  window->openDataFile(acq, false, true, 23);
  ASSERT_TRUE(waitUntilShown(*window)) << "the recording was not shown";
  const QImage first = graphicsPicture();
  first.save(vornaTest::screenshotPath("workspace-ecg-first.png"));
  const QString file = dir.filePath(QStringLiteral("ecg.vws"));
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
  {
    QSettings saved(file, QSettings::IniFormat);
    EXPECT_EQ(saved.value(QStringLiteral("DataFiles/DataSet1FilePath")).toString(), acq);
    EXPECT_GT(saved.value(QStringLiteral("DataFiles/DataSet1NChan")).toInt(), 0);
  }

  ASSERT_TRUE(window->NewVorna(true));
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, file));
  ASSERT_TRUE(waitUntilShown(*window)) << "the workspace's recording was not shown";
  const QImage again = graphicsPicture();
  again.save(vornaTest::screenshotPath("workspace-ecg-reopened.png"));
  const QSet<QPoint> before = curvePixels(first);
  const QSet<QPoint> after = curvePixels(again);
  EXPECT_GT(before.size(), first.width()) << "no curves in the first showing";
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(QSet<QPoint>(before).intersect(after).size(), before.size());

  // A recording opened next in the EEG view is drawn.
  const QString bdf = recording("bdf/test.bdf");
  ASSERT_TRUE(window->NewVorna(true));
  window->setDataFormat(QVorna::BDF, true);
  window->setAnalysisType(QVorna::VIEWRAW, true);
  window->openDataFile(bdf, false, true, 23);
  ASSERT_TRUE(waitUntilShown(*window));
  const QImage next = eegPicture();
  next.save(vornaTest::screenshotPath("workspace-ecg-then-bdf.png"));
  EXPECT_GT(curvePixels(next).size(), next.height()) << "the next recording is not drawn";
}

} // namespace

namespace {

// The size of the font the 2D view draws its channel names in ("1: E1"), read from its paint
// record: the largest among the names (a name too long for its box is written smaller, by its
// measured width), in pixels or points, whichever the font is set in (its stretch, which undoes
// the canvas' squeeze, follows the view's width).
std::pair<int, double> channelNameSize(QVornaMainWindow::QVornaEEGView& view) {
  view.paintRecord.clear();
  view.refreshPixmap(nullptr, false);
  std::pair<int, double> largest{-1, -1.0};
  for (const auto& text : view.paintRecord.texts)
    if (text.text.contains(QStringLiteral(": ")))
      largest = std::max(largest, std::pair{text.font.pixelSize(), text.font.pointSizeF()});
  return largest;
}

// The stacked channel names of a raw recording keep the size they were drawn in when the
// workspace is saved and opened again, and when a desktop layout over the same view is chosen
// (whose own stored arrangement used to replace the checks under the stacked panels, so that
// the names came out in the tiled panels' far smaller font) while the window keeps its size.
TEST_F(WorkspaceRoundTrip, ChannelNamesKeepTheirSizeOverAReopenAndALayoutChange) {
  const std::string bdf = vornaTest::scratchFile("roundtrip", "names01.bdf").string();
  ASSERT_TRUE(vornaTest::writeLibraryBdf(bdf, 20, 256, 12));
  window->setDataFormat(QVorna::BDF, true);
  window->setAnalysisType(QVorna::VIEWRAW, true);
  window->openDataFile(QString::fromStdString(bdf), false, true, 23);
  ASSERT_TRUE(waitUntilShown(*window));
  const std::pair<int, double> first = channelNameSize(*window->eegView);
  ASSERT_GT(first.first, 0) << "stacked names are sized in pixels";
  const QString file = dir.filePath(QStringLiteral("names.vws"));
  ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
  ASSERT_TRUE(window->NewVorna(true));
  ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, file));
  ASSERT_TRUE(waitUntilShown(*window));
  EXPECT_EQ(channelNameSize(*window->eegView), first) << "after the reopening";
  for (QAction* layout :
       {window->actionDesktopLayoutERPERF, window->actionDesktopLayoutERPERF_Preprocessing}) {
    SCOPED_TRACE(layout->objectName().toStdString());
    layout->trigger();
    ASSERT_TRUE(waitUntilShown(*window));
    ASSERT_EQ(window->doc->dataSets.size(), 1) << "the layout keeps the recording";
    EXPECT_TRUE(window->isActionChecked(QStringLiteral("AxesArrVertical")));
    EXPECT_EQ(channelNameSize(*window->eegView), first);
  }
}

} // namespace

namespace {

// The channels of the first data set whose traces are marked bad, 1-based.
QList<int> badChannels(const QVornaMainWindow::QVornaDoc& doc) {
  QList<int> bad;
  if (doc.dataSets.isEmpty() || !doc.dataSets.first())
    return bad;
  const auto& traces = doc.dataSets.first()->dataTraces;
  for (size_t c = 0; c < traces.size(); ++c)
    if (traces[c] && traces[c]->Excluded != 0)
      bad << int(c) + 1;
  return bad;
}

// Channels marked bad or good in the raw view through its context entries are what a workspace
// saved next keeps, and what it marks again when it is opened: a mark, and taking one back.
TEST_F(WorkspaceRoundTrip, ChannelsMarkedInTheRawViewComeBackWithTheWorkspace) {
  const std::string bdf = vornaTest::scratchFile("roundtrip", "marks01.bdf").string();
  ASSERT_TRUE(vornaTest::writeLibraryBdf(bdf, 4, 256, 8));
  window->setDataFormat(QVorna::BDF, true);
  window->setAnalysisType(QVorna::VIEWRAW, true);
  window->openDataFile(QString::fromStdString(bdf), false, true, 23);
  ASSERT_TRUE(waitUntilShown(*window));
  ASSERT_GE(window->doc->dataSets.first()->dataTraces.size(), 8U);
  // The context entry of channel c (0-based), as a right-click on its trace offers it.
  const auto define = [&](int c, bool bad) {
    QVornaMainWindow::QVornaEEGView& view = *window->eegView;
    ASSERT_TRUE(view.prepareContextMenu(c));
    QAction* entry = bad ? view.defineAsBadAction : view.defineAsGoodAction;
    ASSERT_TRUE(entry->isEnabled()) << entry->toolTip().toStdString();
    entry->trigger();
  };
  const auto saveAndReopen = [&](const QString& name) {
    const QString file = dir.filePath(name);
    ASSERT_TRUE(QVornaMainWindow::writeVORNAworkspace(*window, file));
    ASSERT_TRUE(window->NewVorna(true));
    ASSERT_TRUE(badChannels(*window->doc).isEmpty());
    ASSERT_TRUE(QVornaMainWindow::readVORNAworkspace(*window, file));
    ASSERT_TRUE(waitUntilShown(*window));
  };
  struct Step {
    const char* what;
    int channel; // 0-based
    bool bad;
    QList<int> expected; // 1-based, after the reopening
  };
  for (const Step& step :
       {Step{"mark the third", 2, true, {3}}, Step{"mark the seventh too", 6, true, {3, 7}},
        Step{"take the third's mark back", 2, false, {7}},
        Step{"take the last mark back", 6, false, {}}}) {
    SCOPED_TRACE(step.what);
    define(step.channel, step.bad);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(badChannels(*window->doc), step.expected) << "marked in the view";
    saveAndReopen(QStringLiteral("marks.vws"));
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(badChannels(*window->doc), step.expected) << "after the reopening";
  }
}

} // namespace
