// The scorer dock after a startle analysis: the trial selector and jump buttons, the three
// decisions with their advance, the reset to the analysis's scores and the cases in which the
// dock does nothing.
#include "analysis/startlescore.h"
#include "propertiesfixture.h"
#include "screenshotlook.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDockWidget>

#include <cmath>
#include <functional>
#include <iterator>

namespace {

using QVornaDataProcessing::StartleScore;
using vornaTest::ShownSignals;
using vornaTest::TraceSpec;

// Start of a zero-based trial in seconds: trial 0 at 2.0, trial 3 at 11.0. The recording length,
// the stored latencies and the expected display windows all derive from it, so changing the
// spacing moves them together.
double probe(int trial) { return 2.0 + 3.0 * trial; }

// A startle recording of `trials` probes, scored by the analysis, just shown. With fewer than
// five traces there is no trace that holds scores.
struct StartleRun : ShownSignals {
  // Fills the document in a fixed order: traces, marker tag and probe intervals, scores, then
  // finish(). A trace count below five leaves out the scores, and score(), flag() and value() must
  // not be used on such a run.
  explicit StartleRun(int trials, int traceCount = 5) : ShownSignals(QVorna::STARTLE) {
    // Reaches past the last probe: 40 trials give probe(40) + 2 = 124 s, while the last probe
    // starts at 119 s. The max keeps a run without trials at 7 s, or 700 samples, instead of a
    // shorter one.
    const double seconds = probe(std::max(trials, 1)) + 2.0;
    const char* names[] = {"EMG", "EMG (f)", "EMG (f,r)", "EMG (f,r,s)", "EMG (f,r,s) "};
    // traceCount must not exceed the five names. The appended index keeps the labels distinct: the
    // last two names are equal once trimmed and become "EMG (f,r,s)3" and "EMG (f,r,s)4".
    for (int k = 0; k < traceCount; ++k)
      addTrace(TraceSpec(QString::fromLatin1(names[k]).trimmed() + QString::number(k),
                         QStringLiteral("uV"), 100.0,
                         arma::vec(size_t(seconds * 100.0), arma::fill::value(3.0))));
    QVornaData::QVornaDef& def = window->doc->studyDefinition;
    def.STARTLE_MarkerTag = QStringLiteral("probe");
    // The key is the same text as the marker tag set above; the two have to change together.
    auto& probes = window->doc->timingSet.conditions["probe"];
    for (int i = 0; i < trials; ++i) {
      vornaData::vornaNamedIntervalF segment;
      segment.setStart(probe(i));
      segment.setEnd(probe(i) + 0.1);
      // The codes cycle through 10, 11 and 12, so trial 3 has code 10 again.
      segment.conditionCode = 10 + i % 3;
      probes.push_back(segment);
    }
    // The scores sit on the fifth trace, index 4, so a smaller run has to skip this block.
    if (traceCount >= 5) {
      auto& scores = trace(4).StartleTrials;
      scores.resize(size_t(trials));
      for (int i = 0; i < trials; ++i) {
        vornaData::vornaStartleTrial& t = scores[size_t(i)];
        // The values differ from trial to trial, so a mixed-up index shows. Trial 2 gets baseline
        // 3, response 9, response latency 8.05 and onset latency 8.03; the latencies are times in
        // the recording, not offsets from the probe.
        QVornaDataProcessing::setStartleValue(t, StartleScore::BaselineAmplitude, 1.0 + i);
        QVornaDataProcessing::setStartleValue(t, StartleScore::ResponseAmplitude, 5.0 + 2 * i);
        QVornaDataProcessing::setStartleValue(t, StartleScore::ResponseLatency, probe(i) + 0.05);
        QVornaDataProcessing::setStartleValue(t, StartleScore::OnsetLatency, probe(i) + 0.03);
        // Trial 2 alone starts out both invalid and zero. The accept test needs flags to clear,
        // and the reset test needs a flag that comes from the analysis and not from a click.
        QVornaDataProcessing::setStartleFlag(t, StartleScore::IsInvalid, i == 2);
        QVornaDataProcessing::setStartleFlag(t, StartleScore::IsZero, i == 2);
      }
      // Copied only after the loop, so that it holds the complete scores. This is the state the
      // reset is expected to bring back.
      trace(4).StartleTrialsOriginal = scores;
    }
    finish();
  }
  // Returns a reference into the document, so each call sees what the dock has just written. The
  // index is zero-based and is not checked.
  vornaData::vornaStartleTrial& score(int i) { return trace(4).StartleTrials[size_t(i)]; }
  bool flag(int i, StartleScore f) { return QVornaDataProcessing::startleFlag(score(i), f); }
  double value(int i, StartleScore f) { return QVornaDataProcessing::startleValue(score(i), f); }
  QString status() { return scorer().messageLabel->text(); }
  // Enabled states in the order to start, one back, one forward, to end; the expected lists in the
  // tests rely on this order.
  QList<bool> jumps() {
    auto& d = scorer();
    return {d.jumpToStartButton->isEnabled(), d.jumpOneBackwardButton->isEnabled(),
            d.jumpOneForwardButton->isEnabled(), d.jumpToEndButton->isEnabled()};
  }
  // Zero-based, while the selector's texts and the status message count from one: index 3 reads "4
  // of 40".
  int current() { return window->doc->currentStartleTrial; }
};

TEST(Scorer, AFinishedRunShowsTrialOneOfForty) {
  StartleRun run(40);
  auto& d = run.scorer();
  ASSERT_EQ(d.jumpToEdit->count(), 40);
  EXPECT_EQ(d.jumpToEdit->itemText(0), QStringLiteral("1"));
  EXPECT_EQ(d.jumpToEdit->itemText(39), QStringLiteral("40"));
  EXPECT_EQ(d.jumpToEdit->currentIndex(), 0);
  EXPECT_EQ(run.current(), 0);
  // At the first trial there is nothing before it, so only the two forward jumps are on.
  EXPECT_EQ(run.jumps(), (QList<bool>{false, false, true, true}));
  EXPECT_TRUE(run.status().contains(QStringLiteral("1 of 40")));
  run.window->updateDataActions();
  EXPECT_TRUE(d.scoringEnabled());
  EXPECT_TRUE(d.scoringGroup->isEnabled());
}

TEST(Scorer, AcceptMarksTheTrialAndShowsTheNext) {
  StartleRun run(40);
  auto& d = run.scorer();
  // Goes through the selector as a user would. Index 2 is the trial the fixture marks as both
  // invalid and zero.
  d.jumpToEdit->setCurrentIndex(2);
  ASSERT_EQ(run.current(), 2);
  EXPECT_EQ(run.jumps(), (QList<bool>{true, true, true, true}));
  d.acceptButton->click();
  EXPECT_TRUE(run.flag(2, StartleScore::IsEdited));
  EXPECT_FALSE(run.flag(2, StartleScore::IsInvalid));
  EXPECT_FALSE(run.flag(2, StartleScore::IsZero));
  // Accepting clears the flags but keeps the measured amplitude: 5 + 2 * 2 = 9.
  EXPECT_EQ(run.value(2, StartleScore::ResponseAmplitude), 9.0);
  EXPECT_EQ(run.current(), 3);
  EXPECT_TRUE(run.status().contains(QStringLiteral("4 of 40")));
  // The view follows to the next trial with a window of one second around its probe: probe(3) is
  // 11.0, so it runs from 10.6 to 11.6.
  EXPECT_NEAR(run.window->doc->graphicsScales->tMin, probe(3) - 0.4, 1e-9);
  EXPECT_NEAR(run.window->doc->graphicsScales->tMax, probe(3) + 0.6, 1e-9);
  // The selector follows to the trial shown.
  EXPECT_EQ(d.jumpToEdit->currentIndex(), 3);
}

TEST(Scorer, InvalidAndZeroShowTheirValuesWhenTheTrialIsShownAgain) {
  StartleRun run(40);
  auto& d = run.scorer();
  // Each decision moves on by one trial, so two clicks in a row decide indexes 0 and 1 without any
  // navigation between them. The jump to the start then shows index 0 again.
  d.invalidButton->click(); // trial 1
  d.zeroButton->click();    // trial 2
  d.jumpToStartButton->click();
  // What the trial has no value for stays empty: no "nan" in the table.
  const QString empty = QStringLiteral(";</td><td></td>");
  EXPECT_FALSE(run.status().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
  EXPECT_EQ(run.status().count(empty), 3); // response amplitude and both latencies
  EXPECT_TRUE(run.flag(0, StartleScore::IsInvalid));
  d.jumpOneForwardButton->click();
  EXPECT_FALSE(run.status().contains(QStringLiteral("nan"), Qt::CaseInsensitive));
  EXPECT_EQ(run.status().count(empty), 2); // both latencies
  // Matches the label's markup, with the "<" directly after the 0, so that an amplitude such as
  // 0.5 would not pass. Zero gives the response a real value, where Invalid leaves its cell empty.
  EXPECT_TRUE(run.status().contains(QStringLiteral("amplitude:&nbsp;&nbsp;</td><td>0<")));
  EXPECT_TRUE(run.flag(1, StartleScore::IsZero));
  // The score itself holds NaN for the missing latency; the status table has to turn it into an
  // empty cell.
  EXPECT_TRUE(std::isnan(run.value(1, StartleScore::OnsetLatency)));
}

// However the user moves (buttons, decisions, the selector itself), "jump to" names the trial
// shown, and choosing from it moves there without a second jump.
TEST(Scorer, TheTrialSelectorFollowsTheNavigation) {
  StartleRun run(10);
  auto& d = run.scorer();
  // Created after the run is set up, so that filling the selector is not counted.
  QSignalSpy changes(d.jumpToEdit, &QComboBox::currentIndexChanged);
  const struct {
    const char* step;
    std::function<void()> act;
    int trial;
  } steps[] = {
      {"one forward", [&] { d.jumpOneForwardButton->click(); }, 1},
      {"accept", [&] { d.acceptButton->click(); }, 2},
      {"zero", [&] { d.zeroButton->click(); }, 3},
      {"invalid", [&] { d.invalidButton->click(); }, 4},
      {"to the end", [&] { d.jumpToEndButton->click(); }, 9},
      {"one back", [&] { d.jumpOneBackwardButton->click(); }, 8},
      {"chosen", [&] { d.jumpToEdit->setCurrentIndex(5); }, 5},
      {"to the start", [&] { d.jumpToStartButton->click(); }, 0},
  };
  // The steps build on one another, through trials 1, 2, 3, 4, 9, 8, 5 and 0. Reordering or
  // removing one changes what the later ones should reach.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.step);
    step.act();
    EXPECT_EQ(run.current(), step.trial);
    EXPECT_EQ(d.jumpToEdit->currentIndex(), step.trial);
    EXPECT_EQ(d.jumpToEdit->currentText(), QString::number(step.trial + 1));
    EXPECT_TRUE(run.status().contains(QStringLiteral("%1 of 10").arg(step.trial + 1)));
  }
  // Every step ends on another index than the one before, so each gives exactly one change signal.
  // A jump that set the selector twice through different values would raise the count; a new step
  // that stays in place would break this equality.
  EXPECT_EQ(changes.count(), int(std::size(steps)));
}

TEST(Scorer, ScoringTheLastTrialShowsTheDecisionAtOnce) {
  StartleRun run(4);
  auto& d = run.scorer();
  d.jumpToEndButton->click();
  ASSERT_EQ(run.current(), 3);
  // Index 3 is the last of four, so the two forward jumps are off.
  EXPECT_EQ(run.jumps(), (QList<bool>{true, true, false, false}));
  EXPECT_TRUE(run.status().contains(QStringLiteral("false")));
  // There is no next trial to move to, so the status has to be refreshed in place: its text turns
  // from "false" to "true" while the index stays 3.
  d.acceptButton->click();
  EXPECT_EQ(run.current(), 3);
  EXPECT_TRUE(run.status().contains(QStringLiteral("true")));
}

TEST(Scorer, OneTrial) {
  StartleRun run(1);
  auto& d = run.scorer();
  // The only trial is both first and last, and the buttons take the states of a first trial: the
  // forward ones stay on. The clicks below check that they lead nowhere else.
  EXPECT_EQ(run.jumps(), (QList<bool>{false, false, true, true}));
  d.jumpOneForwardButton->click();
  EXPECT_EQ(run.current(), 0);
  // Moves the window away by hand. The jump to the end keeps index 0, so only a tMin back at 1.6
  // shows that the click displayed the trial again.
  run.window->doc->graphicsScales->tMin = 0.0;
  d.jumpToEndButton->click();
  EXPECT_NEAR(run.window->doc->graphicsScales->tMin, probe(0) - 0.4, 1e-9);
  EXPECT_TRUE(run.status().contains(QStringLiteral("1 of 1")));
}

TEST(Scorer, ClearAsksFirst) {
  StartleRun run(40);
  auto& d = run.scorer();
  // Two accepts edit trials 0 and 1 and leave index 2 current, which lets the checks below tell a
  // cancelled reset from one that went through.
  d.acceptButton->click();
  d.acceptButton->click();
  {
    vornaTest::BoxAnswers cancel(QMessageBox::Cancel);
    d.clearButton->click();
    // Stops the test when no box came up, since the next line reads the first text.
    ASSERT_EQ(cancel.texts.size(), 1);
    EXPECT_TRUE(cancel.texts[0].startsWith(QStringLiteral("By resetting you will lose")));
  }
  EXPECT_TRUE(run.flag(0, StartleScore::IsEdited));
  EXPECT_EQ(run.current(), 2);
  {
    vornaTest::BoxAnswers ok(QMessageBox::Ok);
    d.clearButton->click();
  }
  EXPECT_FALSE(run.flag(0, StartleScore::IsEdited));
  // No button decided trial 2 in this test, so its flag shows that the reset restores the
  // analysis's scores and does not simply clear all flags.
  EXPECT_TRUE(run.flag(2, StartleScore::IsInvalid)); // as the analysis left it
  EXPECT_EQ(run.current(), 0);
}

TEST(Scorer, OtherAnalysesNoTrialsAndShortDataSetsDoNothing) {
  {
    StartleRun run(40);
    run.window->setAnalysisType(QVorna::ECG, false);
    // The slots are called directly, because a click on a disabled button does nothing and would
    // not reach their own check of the analysis type.
    run.scorer().OnJumpToTrial(5);
    run.scorer().OnAcceptButton();
    EXPECT_EQ(run.current(), 0);
    EXPECT_FALSE(run.flag(0, StartleScore::IsEdited));
  }
  {
    StartleRun run(0);
    auto& d = run.scorer();
    // Switched on by hand to show that updateJumpEnabled() leaves this button as it finds it,
    // while it turns off the others listed below.
    d.zeroButton->setEnabled(true);
    d.updateJumpEnabled();
    for (QWidget* w :
         {static_cast<QWidget*>(d.acceptButton), static_cast<QWidget*>(d.invalidButton),
          static_cast<QWidget*>(d.clearButton), static_cast<QWidget*>(d.autoEditButton),
          static_cast<QWidget*>(d.jumpToStartButton),
          static_cast<QWidget*>(d.jumpOneBackwardButton),
          static_cast<QWidget*>(d.jumpOneForwardButton), static_cast<QWidget*>(d.jumpToEndButton),
          static_cast<QWidget*>(d.blockFreeNavigationCheck), static_cast<QWidget*>(d.jumpToEdit)})
      EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(d.zeroButton->isEnabled());
  }
  {
    StartleRun run(3, 3); // no trace holds scores
    auto& d = run.scorer();
    d.acceptButton->click();
    d.autoEditButton->click();
    vornaTest::BoxAnswers ok(QMessageBox::Ok);
    d.clearButton->click();
    EXPECT_TRUE(run.status().contains(QStringLiteral("No score")));
  }
}

TEST(Scorer, AutoRescoresTheCurrentTrial) {
  StartleRun run(3);
  // Trial 0 starts with a baseline of 1.0 from the fixture. The rescoring reads the samples
  // instead, and unlike the three decisions it stays on the trial.
  const double before = run.value(0, StartleScore::BaselineAmplitude);
  run.scorer().autoEditButton->click();
  EXPECT_EQ(run.current(), 0);
  // A flat recording at 3 has no baseline of 1.
  EXPECT_NE(run.value(0, StartleScore::BaselineAmplitude), before);
}

// Opened from the Windows menu in a startle window's first layout (the log alone on the right),
// the dock gets the height its form needs from the log: the form, not its "(too small)" stand-in,
// with every control inside the dock. 1280 x 720 is the first start's size on a 1920 x 1080
// screen.
TEST(Scorer, OpenedFromTheWindowsMenuTheDockedFormIsUsable) {
  for (const QSize size : {QSize(1280, 720), QSize(1600, 900), QSize(1024, 640)}) {
    SCOPED_TRACE(size.width());
    StartleRun run(40);
    auto& w = *run.window;
    w.resize(size);
    w.show();
    w.readWindowSettings(QVorna::STARTLEMode);
    // Lets the pending layout and visibility events run before the starting layout is checked.
    QCoreApplication::processEvents();
    ASSERT_TRUE(w.dockLog->isVisible());
    ASSERT_FALSE(w.dockScoring->isVisible());
    w.actionWindowsScoring->trigger();
    QDockWidget* dock = w.dockScoring;
    // The dock gets its final size through later events, so this waits until the placeholder
    // exists and is hidden. The wait can also run out; the assertions after it then tell which
    // condition was not met.
    vornaTest::waitFor(
        [&] {
          const QWidget* shown = w.dockPlaceholders.value(dock);
          return dock->isVisible() && shown && !shown->isVisible();
        },
        30000);
    ASSERT_TRUE(dock->isVisible());
    ASSERT_FALSE(dock->isFloating());
    ASSERT_EQ(w.dockWidgetArea(dock), Qt::RightDockWidgetArea);
    const QPointer<QWidget> placeholder = w.dockPlaceholders.value(dock);
    ASSERT_TRUE(placeholder);
    EXPECT_FALSE(placeholder->isVisible()) << dock->width() << " x " << dock->height();
    auto& d = run.scorer();
    EXPECT_TRUE(d.messageLabel->isVisible());
    EXPECT_TRUE(run.status().contains(QStringLiteral("1 of 40")));
    for (QWidget* control :
         {static_cast<QWidget*>(d.jumpToEdit), static_cast<QWidget*>(d.acceptButton),
          static_cast<QWidget*>(d.zeroButton), static_cast<QWidget*>(d.autoEditButton),
          static_cast<QWidget*>(d.jumpToEndButton), static_cast<QWidget*>(d.messageLabel)}) {
      // The controls are nested inside the form, so their origin is mapped to the dock's
      // coordinates before the rectangles are compared. A control that is cut off at an edge fails
      // too.
      const QRect inDock(control->mapTo(dock, QPoint(0, 0)), control->size());
      EXPECT_TRUE(dock->rect().contains(inDock)) << control->objectName().toStdString();
    }
    // The status table's rows have the height of their text.
    EXPECT_GE(d.messageLabel->height(), d.messageLabel->heightForWidth(d.messageLabel->width()));
    // The log keeps a usable part of the column.
    EXPECT_TRUE(w.dockLog->isVisible());
    EXPECT_FALSE(w.dockPlaceholders.value(w.dockLog)->isVisible());
    EXPECT_FALSE(dock->geometry().intersects(w.dockLog->geometry()));
    if (size.width() == 1280) {
      const QImage shot = w.grab().toImage();
      ASSERT_TRUE(shot.save(vornaTest::screenshotPath("scorer_docked.png")));
    }
  }
}

TEST(Scorer, Screenshot) {
  StartleRun run(40);
  auto& d = run.scorer();
  d.jumpToEdit->setCurrentIndex(2);
  // In its dock, floating at the size that leaves the form 379 x 330: a dock that was never laid
  // out does not size its form.
  QDockWidget* dock = run.window->dockScoring;
  dock->setFloating(true);
  dock->show();
  QCoreApplication::processEvents();
  // The difference of the two sizes is what the dock's title bar and frame take, so adding 379 x
  // 330 leaves just that for the form. Both sizes are only right after the events above have run.
  dock->resize(dock->size() - d.size() + QSize(379, 330));
  QCoreApplication::processEvents();
  const QImage picture = d.grab().toImage();
  ASSERT_TRUE(picture.save(vornaTest::screenshotPath("scorer_trial3.png")));
  EXPECT_TRUE(run.status().contains(QStringLiteral("3 of 40")));
  EXPECT_GT(vornaTest::pictureLook(picture).dark, 200);
}

} // namespace

namespace {

// A trial decided with any of the three buttons is work that New workspace asks about: Cancel
// keeps the recording and the decision, Discard lets the reset go on.
TEST(Scorer, ADecidedTrialIsAskedAboutBeforeANewWorkspace) {
  const struct {
    const char* name;
    // Takes the scorer as an argument, since each case builds its own window and the button exists
    // only then.
    std::function<QAbstractButton*(QVornaDockWidgets::QVornaScorer&)> button;
  } cases[] = {{"accept", [](auto& d) { return d.acceptButton; }},
               {"invalid", [](auto& d) { return d.invalidButton; }},
               {"zero", [](auto& d) { return d.zeroButton; }}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StartleRun run(5);
    int asked = 0;
    // The responder captures this by reference, so the later assignment of Discard changes its
    // reply without installing it again.
    QMessageBox::StandardButton answer = QMessageBox::Cancel;
    QVornaUi::setResponder([&](QMessageBox::Icon, const QString&, const QString& text,
                               QMessageBox::StandardButtons buttons) {
      // Other boxes are answered Ok where they offer it, else Cancel, and are not counted, so that
      // asked stands for the unsaved-work question alone.
      if (!text.startsWith(QStringLiteral("The workspace holds unsaved work: edited startle")))
        return buttons.testFlag(QMessageBox::Ok) ? QMessageBox::Ok : QMessageBox::Cancel;
      ++asked;
      return answer;
    });
    // Nothing decided yet: nothing to ask about.
    EXPECT_EQ(run.window->unsavedEdits(), 0);
    c.button(run.scorer())->click();
    ASSERT_TRUE(run.flag(0, StartleScore::IsEdited));
    run.window->actionNewVorna->trigger();
    EXPECT_EQ(asked, 1);
    // The recording must still be there before the flag is read from its trace.
    ASSERT_EQ(run.window->doc->dataSets.size(), 1);
    EXPECT_TRUE(run.flag(0, StartleScore::IsEdited));
    answer = QMessageBox::Discard;
    run.window->actionNewVorna->trigger();
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(run.window->doc->dataSets.isEmpty());
  }
}

} // namespace
