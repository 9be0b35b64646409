// R-wave edits of the graphics view through the main window: the context-menu actions insert,
// continue and delete R waves, the R list and the RR series change together, and the Edit menu's
// undo and redo walk the entries back and forth.
#include "ecgeditfixture.h"
#include "views/qvornagraphicsundocommand.h"

#include <QtGui/QAction>

#include <gtest/gtest.h>

namespace {

using vornaTest::EcgEditWindow;
using vornaTest::sameSeries;
using V = std::vector<double>;
// Stands for an interval that has no length: the RR value of the last R wave, which has no
// successor, and of a wave marked missing.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Everything an R edit may change, for before/after comparisons.
struct Snapshot {
  V r, rr, rrTimes;
  std::vector<bool> missing;
  double samples = 0;
  // Copies the data at the moment of construction, so a snapshot must be taken before the edit it
  // is compared with.
  explicit Snapshot(EcgEditWindow& w)
      : r(w.rTimes()), rr(w.rr()), rrTimes(w.rrTimes()),
        samples(w.trace(EcgEditWindow::kRr).NumberOfSamples) {
    for (const auto& e : w.events())
      missing.push_back(e.EventExcluded);
  }
  bool operator==(const Snapshot& o) const {
    // Goes through sameSeries because every RR series here ends in NaN, and a plain == on the
    // vectors would never find two of them equal.
    return sameSeries(r, o.r) && sameSeries(rr, o.rr) && sameSeries(rrTimes, o.rrTimes) &&
           missing == o.missing && samples == o.samples;
  }
};

TEST(GraphicsRWaveEdits, InsertAt50ThroughTheActionsIsUndoneAndRedone) {
  EcgEditWindow w({8.0, 9.2, 10.0, 11.0, 12.0});
  const Snapshot before(w);
  // The press picks the interval from 10.0 to 11.0. Its middle is 10.5, so the 1000 ms split into
  // 500 and 500 while 1200 and 800 stay.
  w.pressAt(10.2);
  w.window->actionInsertAt50->trigger();
  EXPECT_TRUE(sameSeries(w.rTimes(), {8.0, 9.2, 10.0, 10.5, 11.0, 12.0}));
  EXPECT_TRUE(sameSeries(w.rr(), {1200, 800, 500, 500, 1000, kNaN}, 1e-6));
  EXPECT_TRUE(sameSeries(w.rrTimes(), w.rTimes()));
  EXPECT_EQ(w.trace(EcgEditWindow::kRr).NumberOfSamples, 6.0);
  EXPECT_EQ(w.edits().count(), 1);
  EXPECT_EQ(w.edits().text(0), QStringLiteral("insert R-Wave at 50%"));
  const Snapshot after(w);
  ASSERT_TRUE(w.window->actionUndo->isEnabled());
  w.window->actionUndo->trigger();
  EXPECT_TRUE(Snapshot(w) == before);
  ASSERT_TRUE(w.window->actionRedo->isEnabled());
  w.window->actionRedo->trigger();
  // Event 3, read below, is therefore the one that redo put back, not the one from the first
  // insertion.
  EXPECT_TRUE(Snapshot(w) == after);
  // The inserted event is a plain active R wave.
  const auto& added = w.events()[3];
  EXPECT_EQ(added.EventCode, 0);
  EXPECT_FALSE(added.EventExcluded);
  EXPECT_TRUE(added.EventLabel.toQString().isEmpty());
}

TEST(GraphicsRWaveEdits, InsertAt3366MakesTwoEntriesOfThirds) {
  // The press at 10.0 picks the interval up to 11.0; its thirds are 333.3 ms each.
  EcgEditWindow w({9.0, 10.0, 11.0, 12.0});
  w.pressAt(10.0);
  w.window->actionInsertAt3366->trigger();
  ASSERT_EQ(w.edits().count(), 2);
  EXPECT_TRUE(sameSeries(w.rTimes(), {9.0, 10.0, 10.0 + 1 / 3.0, 10.0 + 2 / 3.0, 11.0, 12.0}));
  EXPECT_TRUE(sameSeries(w.rr(), {1000, 1000 / 3.0, 1000 / 3.0, 1000 / 3.0, 1000, kNaN}, 1e-6));
  // One undo takes back just the later entry, the wave at two thirds, so the remaining 666.7 ms
  // belong to the wave at 10.333.
  w.window->actionUndo->trigger();
  EXPECT_TRUE(sameSeries(w.rTimes(), {9.0, 10.0, 10.0 + 1 / 3.0, 11.0, 12.0}));
  EXPECT_TRUE(sameSeries(w.rr(), {1000, 1000 / 3.0, 2000 / 3.0, 1000, kNaN}, 1e-6));
}

TEST(GraphicsRWaveEdits, InsertNextToMissingKeepsItsIntervalNaN) {
  EcgEditWindow w({9.0, 10.0, 11.0});
  // Flag and RR value are set directly and together, as a missing wave has both, and no undo entry
  // arises. The new wave at 10.5 then gets its 500 ms up to 11.0, but the stretch from 10.0 to
  // 10.5 must stay NaN because it starts at the missing wave.
  w.events()[1].EventExcluded = true;
  w.trace(EcgEditWindow::kRr).Data(1) = kNaN;
  w.pressAt(10.0);
  w.view->OnInsertAt50();
  EXPECT_TRUE(sameSeries(w.rr(), {1000, kNaN, 500, kNaN}, 1e-6));
}

TEST(GraphicsRWaveEdits, ContinuationsAndTheirRefusals) {
  {
    EcgEditWindow w({9.2, 10.0, 11.0});
    // Continuing to the right repeats the interval before the left wave: 10.0 - 9.2 = 0.8 s, so
    // the new wave lands at 10.8 and leaves 200 ms up to 11.0.
    w.pressAt(10.1);
    w.window->actionContinueToTheRight->trigger();
    EXPECT_TRUE(sameSeries(w.rTimes(), {9.2, 10.0, 10.8, 11.0}, 1e-12));
    EXPECT_TRUE(sameSeries(w.rr(), {800, 800, 200, kNaN}, 1e-9));
    w.window->actionUndo->trigger();
    EXPECT_TRUE(sameSeries(w.rr(), {800, 1000, kNaN}, 1e-9));
  }
  struct Case {
    V r;
    double press;
    bool right;
    const char* ending;
  };
  // In order: 10.0 + 0.8 passes the wave at 10.7; 9.2 has no interval before it to repeat; 11.0
  // has none after it; no wave follows 11.5; 10.0 - 1.0 = 9.0 falls before the wave at 9.8; 10.8
  // lies beyond a recording of 10.5 s.
  const Case cases[] = {
      {{9.2, 10.0, 10.7}, 10.1, true, "next R-wave is too close!:\n"},
      {{9.2, 10.0, 11.0}, 9.3, true, "file begin too close!:\n"},
      {{9.2, 10.0, 11.0}, 10.1, false, "file end too close!:\n"},
      {{9.2, 10.0, 11.0}, 11.5, false, "file end too close!:\n"},
      {{9.8, 10.0, 11.0}, 9.9, false, "next R-wave is too close!:\n"},
      {{9.2, 10.0, 19.9}, 10.1, true, "file end exceeded!:\n"},
  };
  for (const Case& c : cases) {
    EcgEditWindow w(c.r, arma::vec(1500, arma::fill::zeros)); // 15 s
    // Just the last case has a wave beyond 15 s. Its far wave at 19.9 keeps the "too close"
    // refusal out of the way, so the end of the recording decides.
    if (c.r.back() > 15.0)
      w.trace(EcgEditWindow::kEcg).Data.zeros(1050); // the recording ends at 10.5 s
    // Has to exist before the edit, which reports its refusal in a message box. A new one per case
    // starts with no texts, so the count of 1 belongs to this case.
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    const Snapshot before(w);
    w.pressAt(c.press);
    c.right ? w.view->OnContinueToTheRight() : w.view->OnContinueToTheLeft();
    // An assertion that stops the test, since front() below needs an entry.
    ASSERT_EQ(boxes.texts.size(), 1) << c.ending;
    EXPECT_TRUE(boxes.texts.front().endsWith(QLatin1String(c.ending)))
        << boxes.texts.front().toStdString();
    EXPECT_TRUE(Snapshot(w) == before) << c.ending;
    EXPECT_EQ(w.edits().count(), 0);
  }
}

TEST(GraphicsRWaveEdits, ContinueToTheLeftInsertsTheMirroredInterval) {
  EcgEditWindow w({8.0, 10.0, 10.8, 11.6});
  // The interval after the right-hand wave, 10.8 - 10.0 = 0.8 s, is mirrored to its left: 10.0 -
  // 0.8 = 9.2.
  w.pressAt(8.5);
  w.view->OnContinueToTheLeft();
  EXPECT_TRUE(sameSeries(w.rTimes(), {8.0, 9.2, 10.0, 10.8, 11.6}, 1e-12));
  EXPECT_TRUE(sameSeries(w.rr(), {1200, 800, 800, 800, kNaN}, 1e-9));
}

TEST(GraphicsRWaveEdits, DeleteCorrectsOnlyTheIntervalThatExists) {
  {
    EcgEditWindow w({9.0, 10.0, 11.0});
    // Removing the wave at 10.0 joins its two intervals: 1000 + 1000 = 2000 ms.
    w.pressAt(10.2);
    w.window->actionDelete->trigger();
    EXPECT_TRUE(sameSeries(w.rTimes(), {9.0, 11.0}));
    EXPECT_TRUE(sameSeries(w.rr(), {2000, kNaN}));
    EXPECT_TRUE(sameSeries(w.rrTimes(), {9.0, 11.0}));
  }
  {
    EcgEditWindow w({9.0, 10.0, 11.0});
    w.pressAt(9.1); // the first: no preceding interval
    w.view->OnDelete();
    EXPECT_TRUE(sameSeries(w.rTimes(), {10.0, 11.0}));
    EXPECT_TRUE(sameSeries(w.rr(), {1000, kNaN}));
    // The whole deletion is one entry on the stack, with its steps as child commands, so one undo
    // takes back all of them.
    EXPECT_EQ(w.edits().command(0)->childCount(), 2);
  }
  {
    EcgEditWindow w({9.0, 10.0, 11.0});
    w.pressAt(11.5); // the last: the one before becomes the last
    w.view->OnDelete();
    EXPECT_TRUE(sameSeries(w.rTimes(), {9.0, 10.0}));
    // The wave at 10.0 loses its successor, so its 1000 ms become NaN; undo has to bring that
    // value back along with the wave.
    EXPECT_TRUE(sameSeries(w.rr(), {1000, kNaN}));
    w.window->actionUndo->trigger();
    EXPECT_TRUE(sameSeries(w.rr(), {1000, 1000, kNaN}));
  }
}

TEST(GraphicsRWaveEdits, KeyDeleteTakesTheNearestEventsOwnList) {
  EcgEditWindow w({9.0, 10.0, 11.0});
  // Nearest is a P onset (not an R wave): nothing is deleted.
  w.view->nearestEventIndex = 1;
  w.view->nearestEventListIndex = 1;
  // The left event names the R wave at 10.0 throughout. A keyboard deletion must ignore it and go
  // by the nearest event, first refusing and then removing the wave at 11.0.
  w.view->leftEventIndex = 1;
  w.view->leftEventListIndex = 0;
  w.view->keyboardDelete = true;
  w.view->OnDelete();
  w.view->keyboardDelete = false;
  EXPECT_EQ(w.rTimes().size(), 3u);
  w.view->nearestEventListIndex = 0;
  w.view->nearestEventIndex = 2;
  w.view->keyboardDelete = true;
  w.view->OnDelete();
  w.view->keyboardDelete = false;
  EXPECT_TRUE(sameSeries(w.rTimes(), {9.0, 10.0}));
}

TEST(GraphicsRWaveEdits, InsertBeforeTheFirstRWaveKeepsTheListSorted) {
  EcgEditWindow w({9.0, 10.0, 11.0});
  w.pressAt(8.4);
  // Before the first wave the left index is still 0, the same as just after it, so the insertion
  // can't rely on the index alone to find its place.
  ASSERT_EQ(w.view->leftEventIndex, 0);
  w.view->OnInsert();
  EXPECT_TRUE(sameSeries(w.rTimes(), {8.4, 9.0, 10.0, 11.0}));
  EXPECT_TRUE(sameSeries(w.rr(), {600, 1000, 1000, kNaN}, 1e-9));
  EXPECT_TRUE(sameSeries(w.rrTimes(), w.rTimes()));
  w.pressAt(10.25);
  w.view->OnInsert();
  EXPECT_TRUE(sameSeries(w.rr(), {600, 1000, 250, 750, kNaN}, 1e-9));
  // The former last wave gets 11.5 - 11.0 = 500 ms in place of its NaN, and the new wave takes
  // over the NaN.
  w.pressAt(11.5); // after the last: no following interval
  w.view->OnInsert();
  EXPECT_TRUE(sameSeries(w.rr(), {600, 1000, 250, 750, 500, kNaN}, 1e-9));
  for (int k = 0; k < 3; ++k)
    w.window->actionUndo->trigger();
  EXPECT_TRUE(sameSeries(w.rr(), {1000, 1000, kNaN}));
}

TEST(GraphicsRWaveEdits, UndoBringsBackADeletedMissingRWaveWhole) {
  EcgEditWindow w({9.0, 10.0, 11.0, 12.0});
  auto& e = w.events()[2];
  // Values unlike those of a plain inserted wave, so an undo that rebuilt the event from its time
  // alone would be noticed.
  e.EventExcluded = true;
  e.EventValueA = 4.5;
  e.EventLabel = vornaIo::vornaString(std::string("odd"));
  w.trace(EcgEditWindow::kRr).Data(2) = kNaN;
  const Snapshot before(w);
  w.pressAt(11.0);
  w.view->OnDelete();
  EXPECT_EQ(w.rTimes().size(), 3u);
  w.window->actionUndo->trigger();
  EXPECT_TRUE(Snapshot(w) == before);
  // Read again through events() because the deletion and undo changed the list that e refers into.
  EXPECT_TRUE(w.events()[2].EventExcluded);
  EXPECT_EQ(w.events()[2].EventValueA, 4.5);
  EXPECT_EQ(w.events()[2].EventLabel.toQString(), QStringLiteral("odd"));
}

TEST(GraphicsRWaveEdits, OutsideEcgNothingChangesAndUndoRedoStayInverse) {
  EcgEditWindow w({9.0, 10.0, 11.0});
  const Snapshot before(w);
  w.window->setAnalysisType(QVorna::EDA, false);
  w.pressAt(10.2);
  w.view->OnInsertAt50();
  w.view->OnDelete();
  EXPECT_TRUE(Snapshot(w) == before);
  EXPECT_EQ(w.edits().count(), 0);

  w.window->setAnalysisType(QVorna::ECG, false);
  // Without a new press, the deletion works from the one at 10.2 above.
  w.view->OnDelete();
  const Snapshot deleted(w);
  w.window->setAnalysisType(QVorna::EDA, false);
  w.edits().undo(); // refused outside ECG, counted by the stack
  EXPECT_TRUE(Snapshot(w) == deleted);
  w.window->setAnalysisType(QVorna::ECG, false);
  w.edits().redo(); // the stack's redo of an entry that never left: nothing twice
  EXPECT_TRUE(Snapshot(w) == deleted);
  // The refused undo must not have left the entry out of step: from here the usual pair has to
  // work again.
  w.edits().undo();
  EXPECT_TRUE(Snapshot(w) == before);
  w.edits().redo();
  EXPECT_TRUE(Snapshot(w) == deleted);
}

} // namespace
