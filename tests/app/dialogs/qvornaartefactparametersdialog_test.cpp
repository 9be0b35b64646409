// The artefact parameters dialog: its study defaults, the form's enabling links, clamping and
// the reply handed to the thread.
#include "dialogs/epochwindow.h"
#include "dialogs/qvornaartefactparametersdialog.h"
#include "parameterdialogtest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

namespace {

using QVornaDialogs::QVornaArtefactParametersDialog;
using vornaTest::click;
using vornaTest::Ending;
using Dialog = QVornaArtefactParametersDialog;

// The ten criterion and parameter widgets that the average-reference box switches.
QList<QWidget*> criterionWidgets(Dialog& d) {
  // The two find boxes themselves are left out because they follow a different rule: they stay
  // disabled whether the average-reference box is on or off, so the tests check them separately.
  return {d.ERPERF_findBadChanStdFacLabel,     d.ERPERF_findBadChanStdFacEdit,
          d.ERPERF_findBadChanParamAbsCheck,   d.ERPERF_findBadChanParamStdCheck,
          d.ERPERF_findBadChanParamTransCheck, d.ERPERF_findBadTrialsStdFacLabel,
          d.ERPERF_findBadTrialsStdFacEdit,    d.ERPERF_findBadTrialsParamAbsCheck,
          d.ERPERF_findBadTrialsParamStdCheck, d.ERPERF_findBadTrialsParamTransCheck};
}

QList<QWidget*> useOnlyWidgets(Dialog& d) {
  return {d.ERPERF_useOnlyPreTrigLabel, d.ERPERF_useOnlyPreTrigEdit, d.ERPERF_useOnlyPostTrigLabel,
          d.ERPERF_useOnlyPostTrigEdit};
}

// Uses EXPECT rather than ASSERT, so one call reports every widget in the wrong state by its
// object name. isEnabled() is the effective state, so a widget under a disabled parent also counts
// as disabled.
void expectEnabled(const QList<QWidget*>& widgets, bool enabled) {
  for (QWidget* w : widgets)
    EXPECT_EQ(w->isEnabled(), enabled) << w->objectName().toStdString();
}

// A test edits def, lets rig.run open the dialog and drive it through the callback, then reads the
// outcome from handed and the thread's cancel flag. Several runs may share one rig, each starting
// from what def holds at that moment.
class ArtefactParametersDialog : public ::testing::Test {
protected:
  // As in a run, whose epoch stage has cut the study's epochs before the artefact stage asks.
  ArtefactParametersDialog() {
    // OK checks a "use only" window against these epoch settings, so they must be filled before a
    // run or the study's own 25 and 100 points could not be judged against the study's epoch.
    rig.thread.epochSettings.ERPERF_EpochsPreTrig = def.ERPERF_EpochsPreTrig;
    rig.thread.epochSettings.ERPERF_EpochsPostTrig = def.ERPERF_EpochsPostTrig;
  }
  // Must stay the first member: def and handed are references into it, and members are initialised
  // in declaration order.
  vornaTest::ParameterDialogRig<Dialog> rig;
  QVornaData::QVornaDef& def = rig.doc.studyDefinition;
  // A reference, not a copy, so it shows whatever the latest run wrote; a check on one run has to
  // come before the next run.
  const ArtefactParametersReply& handed = rig.thread.artefactParameters;
};

TEST_F(ArtefactParametersDialog, StudyDefaultsShowAndOkHandsExactlyThem) {
  rig.thread.artefactParameters = ArtefactParametersReply{};
  rig.thread.artefactParameters.ERPERF_ArtefactsFindBadChanStdFac = 0.0; // must be overwritten
  ASSERT_TRUE(rig.run([](Dialog& d) {
    EXPECT_TRUE(d.ERPERF_useTotalIntervalArtefactsRadio->isChecked());
    EXPECT_EQ(d.ERPERF_useOnlyPreTrigEdit->value(), 25);
    EXPECT_EQ(d.ERPERF_useOnlyPostTrigEdit->value(), 100);
    // The two edits above already show 25 and 100 although they are disabled: the total interval
    // switches them off without blanking them.
    expectEnabled(useOnlyWidgets(d), false);
    for (QCheckBox* box : d.findChildren<QCheckBox*>())
      EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    expectEnabled(
        {d.ERPERF_calcWithoutARCheck, d.ERPERF_findBadChanCheck, d.ERPERF_findBadTrialsCheck},
        false);
    expectEnabled(criterionWidgets(d), true);
    EXPECT_EQ(d.ERPERF_findBadChanStdFacEdit->text(), QStringLiteral("2.000"));
    EXPECT_EQ(d.ERPERF_findBadTrialsStdFacEdit->text(), QStringLiteral("2.500"));
    click(d.buttonBox->button(QDialogButtonBox::Ok));
  }));
  EXPECT_FALSE(rig.thread.artefactParametersCanceled);
  const ArtefactParametersReply want; // the study's defaults, field by field
  EXPECT_EQ(handed.ERPERF_ArtefactsUseTotalIntervalStatus,
            want.ERPERF_ArtefactsUseTotalIntervalStatus);
  EXPECT_EQ(handed.ERPERF_ArtefactsUseOnlyStatus, want.ERPERF_ArtefactsUseOnlyStatus);
  // The window points are handed over even though the total interval is chosen; the status flags,
  // not the numbers, tell which one applies.
  EXPECT_EQ(handed.ERPERF_ArtefactsUseOnlyPreTrig, 25);
  EXPECT_EQ(handed.ERPERF_ArtefactsUseOnlyPostTrig, 100);
  EXPECT_TRUE(handed.ERPERF_ArtefactsCalcWithoutARStatus);
  EXPECT_TRUE(handed.ERPERF_ArtefactsCalcWithARStatus);
  EXPECT_TRUE(handed.ERPERF_ArtefactsFindBadChanStatus);
  EXPECT_DOUBLE_EQ(handed.ERPERF_ArtefactsFindBadChanStdFac, 2.0);
  EXPECT_TRUE(handed.ERPERF_ArtefactsFindBadChanParamAbsStatus);
  EXPECT_TRUE(handed.ERPERF_ArtefactsFindBadChanParamStdStatus);
  EXPECT_TRUE(handed.ERPERF_ArtefactsFindBadChanParamTransStatus);
  EXPECT_TRUE(handed.ERPERF_ArtefactsFindBadTrialsStatus);
  EXPECT_DOUBLE_EQ(handed.ERPERF_ArtefactsFindBadTrialsStdFac, 2.5);
  EXPECT_TRUE(handed.ERPERF_ArtefactsFindBadTrialsParamAbsStatus);
  EXPECT_TRUE(handed.ERPERF_ArtefactsFindBadTrialsParamStdStatus);
  EXPECT_TRUE(handed.ERPERF_ArtefactsFindBadTrialsParamTransStatus);
}

TEST_F(ArtefactParametersDialog, LinksSwitchTheirWidgetsAndQuickFindBoxesKeepTheirMarks) {
  ASSERT_TRUE(rig.run([](Dialog& d) {
    click(d.ERPERF_useOnlyArtefactsRadio);
    expectEnabled(useOnlyWidgets(d), true);
    click(d.ERPERF_useTotalIntervalArtefactsRadio);
    expectEnabled(useOnlyWidgets(d), false);
    // The box starts checked, so this first click clears it and the second one below sets it
    // again. Clearing disables the ten criterion widgets but must not untick the find boxes, or
    // their choice would be lost.
    click(d.ERPERF_calcWithARCheck);
    expectEnabled(criterionWidgets(d), false);
    EXPECT_TRUE(d.ERPERF_findBadChanCheck->isChecked());
    EXPECT_TRUE(d.ERPERF_findBadTrialsCheck->isChecked());
    expectEnabled({d.ERPERF_findBadChanCheck, d.ERPERF_findBadTrialsCheck}, false);
    click(d.ERPERF_calcWithARCheck);
    expectEnabled(criterionWidgets(d), true);
    click(d.buttonBox->button(QDialogButtonBox::Ok));
  }));
}

TEST_F(ArtefactParametersDialog, StoredStatesSwitchWidgetsThroughTheLinks) {
  // Here the states come from the study rather than from clicks, so the links have to take effect
  // while the dialog is being filled.
  def.ERPERF_ArtefactsCalcWithARStatus = false;
  def.ERPERF_ArtefactsFindBadTrialsStatus = false;
  ASSERT_TRUE(rig.run([](Dialog& d) {
    expectEnabled(criterionWidgets(d), false);
    EXPECT_FALSE(d.ERPERF_findBadTrialsCheck->isChecked());
    vornaTest::end(d, d.buttonBox, Ending::Ok);
  }));
  EXPECT_FALSE(handed.ERPERF_ArtefactsCalcWithARStatus);
  EXPECT_FALSE(handed.ERPERF_ArtefactsFindBadTrialsStatus);
  def.ERPERF_ArtefactsCalcWithARStatus = true;
  def.ERPERF_ArtefactsFindBadTrialsStatus = true;
  def.ERPERF_ArtefactsCalcWithoutARStatus = false;
  ASSERT_TRUE(rig.run([](Dialog& d) {
    expectEnabled(criterionWidgets(d), true);
    // From stored true to false: the without-AR box's link disables the bad-channel box too.
    EXPECT_FALSE(d.ERPERF_findBadChanCheck->isEnabled());
    vornaTest::end(d, d.buttonBox, Ending::Ok);
  }));
}

TEST_F(ArtefactParametersDialog, OutOfRangeCriteriaAreClampedAndHandedClamped) {
  def.ERPERF_ArtefactsFindBadChanStdFac = 12.0;
  def.ERPERF_ArtefactsUseOnlyPreTrig = -5;
  // The limits are 0 to 100000 points and at most 10 for the factor, so -5 becomes 0, 200000
  // becomes 100000 and 12 becomes 10. OK still accepts so long a window because the total interval
  // is selected, and then the epoch check does not apply.
  def.ERPERF_ArtefactsUseOnlyPostTrig = 200000;
  ASSERT_TRUE(rig.run([](Dialog& d) {
    EXPECT_EQ(d.ERPERF_findBadChanStdFacEdit->text(), QStringLiteral("10.000"));
    vornaTest::end(d, d.buttonBox, Ending::Ok);
  }));
  EXPECT_DOUBLE_EQ(handed.ERPERF_ArtefactsFindBadChanStdFac, 10.0);
  EXPECT_EQ(handed.ERPERF_ArtefactsUseOnlyPreTrig, 0);
  EXPECT_EQ(handed.ERPERF_ArtefactsUseOnlyPostTrig, 100000);
}

TEST_F(ArtefactParametersDialog, StoredUseOnlyWinsOverTheTotalInterval) {
  // Both flags are set on purpose, a state the two radio buttons cannot show; the reply must come
  // back with just one of them true.
  def.ERPERF_ArtefactsUseTotalIntervalStatus = true;
  def.ERPERF_ArtefactsUseOnlyStatus = true;
  ASSERT_TRUE(rig.run([](Dialog& d) {
    EXPECT_TRUE(d.ERPERF_useOnlyArtefactsRadio->isChecked());
    expectEnabled(useOnlyWidgets(d), true);
    vornaTest::end(d, d.buttonBox, Ending::Ok);
  }));
  EXPECT_TRUE(handed.ERPERF_ArtefactsUseOnlyStatus);
  EXPECT_FALSE(handed.ERPERF_ArtefactsUseTotalIntervalStatus);
}

TEST_F(ArtefactParametersDialog, CancelEscapeAndCloseHandTheShownValuesAsCancelled) {
  for (Ending how : {Ending::Cancel, Ending::Escape, Ending::Close}) {
    SCOPED_TRACE(static_cast<int>(how));
    // run yields true for a cancelled dialog too, so the ending is told from
    // artefactParametersCanceled alone.
    ASSERT_TRUE(rig.run([how](Dialog& d) {
      // Differs from the study's 2.5, so finding 3.0 in the reply shows that the edited value is
      // handed over even on cancelling.
      d.ERPERF_findBadTrialsStdFacEdit->setValue(3.0);
      vornaTest::end(d, d.buttonBox, how);
    }));
    EXPECT_TRUE(rig.thread.artefactParametersCanceled);
    EXPECT_DOUBLE_EQ(handed.ERPERF_ArtefactsFindBadTrialsStdFac, 3.0);
  }
}

// The study's "use only" window, 25 and 100 points at its 250 Hz as its epoch is, offered in the
// points of the recording the run cuts, inside the epoch the run cut from the study's; chosen
// and left as shown, OK hands it over.
TEST_F(ArtefactParametersDialog, TheStudysWindowIsOfferedInTheRecordingsPoints) {
  // Each count is the study's times rate / 250, rounded to the nearest point: at 512 Hz, 25 gives
  // 51.2, so 51, and 100 gives 204.8, so 205.
  const struct {
    double rate;
    int pre, post;
  } cases[] = {{250, 25, 100}, {256, 26, 102}, {512, 51, 205}, {1024, 102, 410}, {2048, 205, 819}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    rig.thread.epochRate = c.rate;
    // The epoch is cut at the same rate as the window; left in the study's points, it would be
    // compared with a window counted in another unit.
    rig.thread.epochSettings = epochWindow::studyEpochsAt(def, c.rate);
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    ASSERT_TRUE(rig.run([&c](Dialog& d) {
      EXPECT_EQ(d.ERPERF_useOnlyPreTrigEdit->value(), c.pre);
      EXPECT_EQ(d.ERPERF_useOnlyPostTrigEdit->value(), c.post);
      // Without this choice OK would skip the epoch check, and the empty box list below would
      // prove nothing.
      click(d.ERPERF_useOnlyArtefactsRadio);
      click(d.buttonBox->button(QDialogButtonBox::Ok));
    }));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
    EXPECT_FALSE(rig.thread.artefactParametersCanceled);
    EXPECT_EQ(handed.ERPERF_ArtefactsUseOnlyPreTrig, c.pre);
    EXPECT_EQ(handed.ERPERF_ArtefactsUseOnlyPostTrig, c.post);
  }
}

// The run's epoch of 102 pre- and 410 posttrigger points at 512 Hz: a "use only" window outside it
// is refused at OK with a box naming the epoch, and the dialog stays open for another; one inside
// it, to its very edges, is handed on. The total interval is never refused.
TEST_F(ArtefactParametersDialog, OkRefusesAWindowOutsideTheRunsEpoch) {
  rig.thread.epochSettings.ERPERF_EpochsPreTrig = 102;
  rig.thread.epochSettings.ERPERF_EpochsPostTrig = 410;
  // The rate turns the epoch's points into the milliseconds of the message: 102 / 512 s is 199.2
  // ms and 410 / 512 s is 800.8 ms.
  def.ERPERF_GeneralSampleRate = 512;
  struct Case {
    bool useOnly;
    int pre;
    int post;
    bool refused;
  };
  // The refused cases include one point too many on either side, 103 and 411. Exactly 102/410 and
  // the empty 0/0 pass, and 500/500 passes because the total interval is selected.
  const Case cases[] = {
      {true, 500, 100, true},  {true, 103, 0, true}, {true, 0, 411, true},
      {true, 102, 410, false}, {true, 0, 0, false},  {false, 500, 500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pre) + "/" + std::to_string(c.post));
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    bool stayedOpen = false;
    ASSERT_TRUE(rig.run([&](Dialog& d) {
      click(c.useOnly ? d.ERPERF_useOnlyArtefactsRadio : d.ERPERF_useTotalIntervalArtefactsRadio);
      d.ERPERF_useOnlyPreTrigEdit->setValue(c.pre);
      d.ERPERF_useOnlyPostTrigEdit->setValue(c.post);
      click(d.buttonBox->button(QDialogButtonBox::Ok));
      // Read straight after the click, while the dialog still exists: visible means that OK was
      // refused.
      stayedOpen = d.isVisible();
      if (stayedOpen) {
        // Mended, it is accepted.
        d.ERPERF_useOnlyPreTrigEdit->setValue(50);
        d.ERPERF_useOnlyPostTrigEdit->setValue(100);
        click(d.buttonBox->button(QDialogButtonBox::Ok));
      }
    }));
    EXPECT_EQ(stayedOpen, c.refused);
    EXPECT_FALSE(rig.thread.artefactParametersCanceled);
    if (c.refused) {
      // ASSERT, since front() needs a non-empty list. Exactly one text also shows that the mended
      // window raised no second box.
      ASSERT_EQ(boxes.texts.size(), 1);
      EXPECT_EQ(boxes.texts.front().toStdString(),
                "The artefact window of " + std::to_string(c.pre) + " pretrigger and " +
                    std::to_string(c.post) +
                    " posttrigger points does not lie inside the epoch of 102 pretrigger and 410 "
                    "posttrigger points (-199.2 ... 800.8 ms at 512 Hz, the study's data "
                    "samplerate). Shorten the window or lengthen the epoch.");
      // The mended 50, not the refused c.pre, is what reaches the thread.
      EXPECT_EQ(handed.ERPERF_ArtefactsUseOnlyPreTrig, 50);
    } else {
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('|').toStdString();
      EXPECT_EQ(handed.ERPERF_ArtefactsUseOnlyPreTrig, c.pre);
    }
  }
}

} // namespace
