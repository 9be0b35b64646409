// ECG events set missing and active again in the graphics view: the event's flag and the
// parameter values of its beat change in one entry, and undo restores both as they were.
#include "ecgeditfixture.h"

#include <QtGui/QAction>

#include <gtest/gtest.h>

namespace {

using vornaTest::EcgEditWindow;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

double value(EcgEditWindow& w, int trace, int beat) {
  return w.trace(trace).Data(arma::uword(beat));
}

TEST(GraphicsEventStates, EachKindMarksItsListAndItsSeriesValues) {
  // list picked, the series that become NaN for beat 1, and the entry's child count
  struct Row {
    int list;
    std::vector<int> series;
    const char* text;
  };
  const Row rows[] = {
      {0, {EcgEditWindow::kRr}, "Set R event to missing"},
      {1, {EcgEditWindow::kPq}, "Set P event to missing"},
      {2, {EcgEditWindow::kPq, EcgEditWindow::kQt}, "Set Q event to missing"},
      {3, {}, "Set S event to missing"},
      {4, {EcgEditWindow::kTwa}, "Set T-max event to missing"},
      {5, {EcgEditWindow::kTwa}, "Set baseline event to missing"},
      {6, {EcgEditWindow::kQt}, "Set T-offset event to missing"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EcgEditWindow w({9.0, 10.0, 11.0, 12.0});
    std::vector<double> before;
    for (int s = EcgEditWindow::kRr; s <= EcgEditWindow::kPq; ++s)
      before.push_back(value(w, s, 1));
    w.pickEvent(row.list, 1);
    w.window->actionSetMissingEvent->trigger();
    ASSERT_EQ(w.edits().count(), 1);
    EXPECT_EQ(w.edits().text(0), QLatin1String(row.text));
    EXPECT_EQ(w.edits().command(0)->childCount(), 1 + int(row.series.size()));
    EXPECT_TRUE(w.events(row.list)[1].EventExcluded);
    for (int s = EcgEditWindow::kRr; s <= EcgEditWindow::kPq; ++s) {
      const bool cleared = std::find(row.series.begin(), row.series.end(), s) != row.series.end();
      EXPECT_EQ(std::isnan(value(w, s, 1)), cleared) << "series " << s;
    }
    w.window->actionUndo->trigger();
    EXPECT_FALSE(w.events(row.list)[1].EventExcluded);
    for (int s = EcgEditWindow::kRr; s <= EcgEditWindow::kPq; ++s)
      EXPECT_EQ(value(w, s, 1), before[size_t(s - EcgEditWindow::kRr)]);
  }
}

TEST(GraphicsEventStates, ReactivationRecomputesAndUndoRestoresTheStoredState) {
  arma::vec ecg(2000, arma::fill::zeros);
  ecg(1025) = 0.4; // T maximum of beat 1 at 10.25 s
  EcgEditWindow w({9.0, 10.0, 11.0, 12.0}, ecg);
  // A T maximum that is missing with its amplitude NaN, as the analysis leaves it.
  w.events(4)[1].EventExcluded = true;
  w.trace(EcgEditWindow::kTwa).Data(1) = kNaN;
  w.pickEvent(4, 1);
  w.window->actionSetActiveEvent->trigger();
  EXPECT_FALSE(w.events(4)[1].EventExcluded);
  EXPECT_NEAR(value(w, EcgEditWindow::kTwa, 1), 0.4 - EcgEditWindow::kBaseline, 1e-12);
  w.window->actionUndo->trigger();
  EXPECT_TRUE(w.events(4)[1].EventExcluded);
  EXPECT_TRUE(std::isnan(value(w, EcgEditWindow::kTwa, 1)));

  // Reactivating an event that is active: undo keeps it active with its value.
  const double qt = value(w, EcgEditWindow::kQt, 2);
  w.pickEvent(6, 2);
  w.view->OnSetActive();
  w.window->actionUndo->trigger();
  EXPECT_FALSE(w.events(6)[2].EventExcluded);
  EXPECT_EQ(value(w, EcgEditWindow::kQt, 2), qt);
}

TEST(GraphicsEventStates, ReactivatedRWaveGetsItsIntervalButNotTheLast) {
  EcgEditWindow w({9.0, 10.0, 11.5});
  w.events()[1].EventExcluded = true;
  w.trace(EcgEditWindow::kRr).Data(1) = kNaN;
  w.pickEvent(0, 1);
  w.view->OnSetActive();
  EXPECT_NEAR(value(w, EcgEditWindow::kRr, 1), 1500.0, 1e-9);
  EXPECT_EQ(w.edits().text(0), QStringLiteral("Reactivate R-wave event"));

  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  w.events()[2].EventExcluded = true;
  w.pickEvent(0, 2);
  w.view->OnSetActive();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.front().contains(QLatin1String("last R-wave marker")));
  EXPECT_TRUE(w.events()[2].EventExcluded);
  EXPECT_EQ(w.edits().count(), 1);
}

TEST(GraphicsEventStates, OutsideEcgNothingChanges) {
  EcgEditWindow w({9.0, 10.0, 11.0});
  w.window->setAnalysisType(QVorna::EDA, false);
  w.pickEvent(2, 1);
  w.view->OnSetMissing();
  w.view->OnSetActive();
  EXPECT_FALSE(w.events(2)[1].EventExcluded);
  EXPECT_EQ(w.edits().count(), 0);
}

} // namespace
