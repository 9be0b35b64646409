// Excluding the points of a rubber-band selection through the main window's "Exclude": every
// sample of a stretch, or the points of a series outside the band with their ECG events, as one
// entry that the Edit menu takes back and brings again.
#include "ecgeditfixture.h"
#include "shell/names.h"
#include "views/qvornagraphicsselectionedits.h"
#include "views/qvornagraphicsundocommand.h"

#include <QtGui/QAction>

#include <gtest/gtest.h>

namespace {

using vornaTest::EcgEditWindow;
using vornaTest::sameSeries;
using V = std::vector<double>;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

V column(const arma::vec& v) { return arma::conv_to<V>::from(v); }

std::vector<bool> missing(EcgEditWindow& w, int list) {
  std::vector<bool> out;
  for (const vornaData::vornaEvent& e : w.events(list))
    out.push_back(e.EventExcluded);
  return out;
}

// R waves whose RR series reads 800, 1500, 820, 300, 790 ms (then NaN after the last beat).
const V kRWaves = {1.0, 1.8, 3.3, 4.12, 4.42, 5.21};

TEST(GraphicsExclude, SampledStretchBecomesNaNAndComesBackExactly) {
  arma::arma_rng::set_seed(47);
  const arma::vec ecg = arma::randn(5000); // 5 s at 1000 Hz
  EcgEditWindow w({0.5, 1.5, 2.5, 3.5}, ecg, 1000.0);
  // A narrow window: a pixel is far less than a sample period, so the band's edges land at
  // 2.0004 s and 2.0109 s within their samples.
  w.showRange(1.99, 2.03);
  w.selectBand(EcgEditWindow::kEcg, 2.0004, 2.0109, -0.1, 0.1); // amplitudes do not matter
  w.window->actionExclude->trigger();
  ASSERT_EQ(w.edits().count(), 1);
  EXPECT_EQ(w.edits().text(0), QStringLiteral("exclude data points"));
  EXPECT_EQ(w.edits().command(0)->childCount(), 1); // no events on a sampled signal
  const arma::vec& data = w.trace(EcgEditWindow::kEcg).Data;
  for (arma::uword i = 1995; i < 2015; ++i)
    EXPECT_EQ(std::isnan(data(i)), i >= 2000 && i <= 2010) << i;
  EXPECT_FALSE(w.view->rubberBandActive);
  EXPECT_FALSE(w.window->rubberBand->isVisible());

  w.window->actionUndo->trigger();
  EXPECT_TRUE(arma::approx_equal(w.trace(EcgEditWindow::kEcg).Data, ecg, "absdiff", 0.0));
  w.window->actionRedo->trigger();
  EXPECT_EQ(arma::uword(arma::accu(w.trace(EcgEditWindow::kEcg).Data != ecg)), 11u);
}

TEST(GraphicsExclude, SampledStretchPastTheLastSampleIsRefused) {
  EcgEditWindow w({0.5, 1.5}, arma::vec(400, arma::fill::ones), 100.0);
  w.showRange(0.0, 4.0);
  w.trace(EcgEditWindow::kEcg).Data.resize(200); // 2 s left under a 4 s window
  w.selectBand(EcgEditWindow::kEcg, 1.5, 2.5, 0.5, 1.5);
  w.window->actionExclude->trigger();
  EXPECT_EQ(w.edits().count(), 0);
  EXPECT_FALSE(w.view->rubberBandActive); // the selection goes all the same
  EXPECT_TRUE(arma::all(w.trace(EcgEditWindow::kEcg).Data == 1.0));
}

TEST(GraphicsExclude, SeriesPointsOutsideTheBandWithTheirEvents) {
  // Per ECG series: its event list (R waves, T maximum, T offset, P onset).
  const struct {
    int series;
    int list;
  } cases[] = {{EcgEditWindow::kRr, 0},
               {EcgEditWindow::kTwa, 4},
               {EcgEditWindow::kQt, 6},
               {EcgEditWindow::kPq, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.series);
    EcgEditWindow w(kRWaves);
    // The same values in every series, so that one band fits all four.
    for (int k = EcgEditWindow::kRr; k <= EcgEditWindow::kPq; ++k)
      w.trace(k).Data = {800, 1500, 820, 300, 790, kNaN};
    w.showRange(0.0, 6.0);
    w.selectBand(c.series, 0.5, 5.0, 700, 900);
    w.window->actionExclude->trigger();
    ASSERT_EQ(w.edits().count(), 1);
    EXPECT_EQ(w.edits().command(0)->childCount(), 2);
    EXPECT_TRUE(sameSeries(column(w.trace(c.series).Data), {800, kNaN, 820, kNaN, 790, kNaN}));
    const std::vector<bool> excluded = {false, true, false, true, false, false};
    for (int list = 0; list < 7; ++list)
      EXPECT_EQ(missing(w, list), list == c.list ? excluded : std::vector<bool>(6, false))
          << "list " << list;
    w.window->actionUndo->trigger();
    EXPECT_TRUE(sameSeries(column(w.trace(c.series).Data), {800, 1500, 820, 300, 790, kNaN}));
    EXPECT_EQ(missing(w, c.list), std::vector<bool>(6, false));
    w.window->actionRedo->trigger();
    EXPECT_EQ(missing(w, c.list), (std::vector<bool>{false, true, false, true, false, false}));
  }
}

TEST(GraphicsExclude, OtherSeriesOwnNoEvents) {
  EcgEditWindow w(kRWaves);
  // A further series after the four ECG series: its points belong to no event list.
  auto* extra = new vornaData::vornaDataTrace(w.trace(EcgEditWindow::kRr));
  extra->Name = vornaIo::vornaString(std::string("other"));
  extra->Data = {800, 1500, 820, 300, 790, kNaN};
  w.window->doc->dataSets.front()->dataTraces.push_back(extra);
  w.window->doc->dataSets.front()->traceRoles.push_back(0);
  w.view->buildScene();
  const int other = EcgEditWindow::kPq + 1;
  w.showRange(0.0, 6.0);
  w.selectBand(other, 0.5, 5.0, 700, 900);
  w.window->actionExclude->trigger();
  ASSERT_EQ(w.edits().count(), 1);
  EXPECT_EQ(w.edits().command(0)->childCount(), 1);
  EXPECT_TRUE(sameSeries(column(w.trace(other).Data), {800, kNaN, 820, kNaN, 790, kNaN}));
  for (int list = 0; list < 7; ++list)
    EXPECT_EQ(missing(w, list), std::vector<bool>(6, false)) << "list " << list;
}

TEST(GraphicsExclude, EmptySelectionsStillMakeTheirEntry) {
  EcgEditWindow w(kRWaves);
  w.trace(EcgEditWindow::kRr).Data = {800, 1500, 820, 300, 790, kNaN};
  w.showRange(0.0, 8.0);
  // A band holding every value of the window, and a window after the last point.
  w.selectBand(EcgEditWindow::kRr, 0.5, 5.0, 200, 1600);
  w.window->actionExclude->trigger();
  w.selectBand(EcgEditWindow::kRr, 6.0, 7.5, 700, 900);
  w.window->actionExclude->trigger();
  ASSERT_EQ(w.edits().count(), 2);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(w.edits().text(k), QStringLiteral("exclude data points"));
    EXPECT_TRUE(
        static_cast<const QVornaDockWidgets::QVornaUndoCommand*>(w.edits().command(k)->child(0))
            ->oldIndices.empty());
  }
  EXPECT_TRUE(
      sameSeries(column(w.trace(EcgEditWindow::kRr).Data), {800, 1500, 820, 300, 790, kNaN}));
}

TEST(GraphicsExclude, OutsideEcgASeriesLosesOnlyItsValues) {
  EcgEditWindow w(kRWaves);
  w.window->setAnalysisType(QVorna::EDA, false);
  w.trace(EcgEditWindow::kQt).Data = {800, 1500, 820, 300, 790, kNaN};
  w.showRange(0.0, 6.0);
  w.selectBand(EcgEditWindow::kQt, 0.5, 5.0, 700, 900);
  w.window->actionExclude->trigger();
  ASSERT_EQ(w.edits().count(), 1);
  EXPECT_EQ(w.edits().command(0)->childCount(), 1);
  EXPECT_TRUE(
      sameSeries(column(w.trace(EcgEditWindow::kQt).Data), {800, kNaN, 820, kNaN, 790, kNaN}));
  EXPECT_EQ(missing(w, 6), std::vector<bool>(6, false));
}

TEST(GraphicsExclude, SeriesEventListFollowsTheRrSeries) {
  using QVornaMainWindow::seriesEventList;
  EXPECT_EQ(seriesEventList(3, 3), 0);
  EXPECT_EQ(seriesEventList(4, 3), 4);
  EXPECT_EQ(seriesEventList(5, 3), 6);
  EXPECT_EQ(seriesEventList(6, 3), 1);
  EXPECT_EQ(seriesEventList(7, 3), -1);
  EXPECT_EQ(seriesEventList(2, 3), -1);
  EXPECT_EQ(seriesEventList(0, -1), -1); // no RR series
}

} // namespace
