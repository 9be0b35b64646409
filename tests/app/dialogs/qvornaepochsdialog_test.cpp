// The epochs dialog, filled from the study definition and answered with QTest as a user does.
#include "dialogs/qvornaepochsdialog.h"
#include "openrecording.h"
#include "parameterdialogtest.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

namespace {

using QVornaDialogs::QVornaEpochsDialog;
using vornaTest::click;
using vornaTest::Ending;

class EpochsDialog : public ::testing::Test {
protected:
  vornaTest::ParameterDialogRig<QVornaEpochsDialog> rig;
  QVornaData::QVornaDef& def = rig.doc.studyDefinition;
  const EpochsReply& handed = rig.thread.epochSettings;

  // A loaded recording whose first trace is sampled at `rate`, in place of any loaded before.
  void loadRecording(double rate) {
    rig.doc.clearDataSets();
    vornaTest::openRecordingAt(rig.doc, rate);
  }
};

// The points are shown in ms beside them: at the loaded recording's rate, else at the study's,
// and the label says which; the study's points, meant at its data samplerate, are offered in the
// recording's own, and the label's tip says so.
TEST_F(EpochsDialog, TheEpochShowsInMsBesideItsPoints) {
  ASSERT_TRUE(rig.run([](QVornaEpochsDialog& d) {
    EXPECT_EQ(d.ERPERF_EpochWindowLabel->text(),
              "(-100.0 ... 400.0 ms at 250 Hz, the study's data samplerate)");
    EXPECT_TRUE(d.ERPERF_EpochWindowLabel->toolTip().isEmpty());
    d.ERPERF_PreTrigEdit->setValue(52);
    EXPECT_EQ(d.ERPERF_EpochWindowLabel->text(),
              "(-208.0 ... 400.0 ms at 250 Hz, the study's data samplerate)");
    click(d.buttonBox->button(QDialogButtonBox::Cancel));
  }));
  loadRecording(512);
  ASSERT_TRUE(rig.run([](QVornaEpochsDialog& d) {
    EXPECT_EQ(d.ERPERF_EpochWindowLabel->text(),
              "(-99.6 ... 400.4 ms at 512 Hz, the open recording's rate)");
    EXPECT_EQ(d.ERPERF_EpochWindowLabel->toolTip(),
              "The study's 25 pretrigger and 100 posttrigger points at its data samplerate of "
              "250 Hz are 51 and 205 points at 512 Hz.");
    d.ERPERF_PostTrigEdit->setValue(410);
    EXPECT_EQ(d.ERPERF_EpochWindowLabel->text(),
              "(-99.6 ... 800.8 ms at 512 Hz, the open recording's rate)");
    click(d.buttonBox->button(QDialogButtonBox::Cancel));
  }));
}

// A new study's epoch left as the dialog shows it at the rates recordings come in: the study's
// 25 and 100 points at its 250 Hz offered as the same -100 ... 400 ms in the recording's points,
// no words below the baseline box, and OK hands them over. The rate of the recording the run
// cuts counts over that of the one loaded.
TEST_F(EpochsDialog, TheStudysDefaultsLeftAsShownAreTakenAtEveryRate) {
  const struct {
    double rate;
    int pre, post;
  } cases[] = {{250, 25, 100}, {256, 26, 102}, {512, 51, 205}, {1024, 102, 410}, {2048, 205, 819}};
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  for (const bool run : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.rate) + (run ? " Hz, the run's recording" : " Hz, loaded"));
      loadRecording(run ? 1000 : c.rate);
      rig.thread.epochRate = run ? c.rate : 0.0;
      bool notice = true, refused = true;
      ASSERT_TRUE(rig.run([&notice, &refused](QVornaEpochsDialog& d) {
        notice = !d.epochNotice->isHidden();
        click(d.buttonBox->button(QDialogButtonBox::Ok));
        refused = d.isVisible();
        if (refused)
          d.reject();
      }));
      EXPECT_FALSE(notice);
      EXPECT_FALSE(refused);
      EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
      EXPECT_FALSE(rig.thread.epochsCanceled);
      EXPECT_EQ(handed.ERPERF_EpochsPreTrig, c.pre);
      EXPECT_EQ(handed.ERPERF_EpochsPostTrig, c.post);
      EXPECT_TRUE(handed.ERPERF_SubtractBaseline);
      EXPECT_EQ(handed.ERPERF_BaselineStart, -100);
      EXPECT_EQ(handed.ERPERF_BaselineEnd, 0);
    }
}

// A study whose 25 points are meant at 512 Hz (48.8 ms, a baseline from -100 ms), opened on a
// 512 Hz recording: the epoch does not hold the baseline, and the dialog says so below the
// baseline box as it opens, with what to change; the change takes the words away.
TEST_F(EpochsDialog, AnEpochThatCannotHoldTheBaselineIsSaidAsItOpens) {
  def.ERPERF_GeneralSampleRate = 512;
  loadRecording(512);
  ASSERT_TRUE(rig.run([](QVornaEpochsDialog& d) {
    EXPECT_FALSE(d.epochNotice->isHidden());
    EXPECT_TRUE(d.epochNotice->text().contains("-48.8 ... 195.3 ms"))
        << d.epochNotice->text().toStdString();
    EXPECT_TRUE(d.epochNotice->text().contains("Set the pretrigger points to at least 51, or let "
                                               "the baseline start at -49 ms or later."));
    d.ERPERF_BaselineStartEdit->setValue(-49);
    EXPECT_TRUE(d.epochNotice->isHidden());
    click(d.buttonBox->button(QDialogButtonBox::Cancel));
  }));
}

// OK with a baseline outside the epoch (the study's 25 points meant at 512 Hz) says why and keeps
// the dialog open; once the epoch holds it (or the baseline is unticked) OK hands the settings
// over.
TEST_F(EpochsDialog, OkRefusesABaselineOutsideTheEpoch) {
  def.ERPERF_GeneralSampleRate = 512;
  loadRecording(512);
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  ASSERT_TRUE(rig.run([&boxes](QVornaEpochsDialog& d) {
    click(d.buttonBox->button(QDialogButtonBox::Ok)); // the defaults: 25 points, -100 ms
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts.value(0),
              "The baseline window -100 ... 0 ms does not lie inside the epoch -48.8 ... 195.3 "
              "ms (25 pretrigger and 100 posttrigger points at 512 Hz, the open recording's "
              "rate). Lengthen the epoch or shorten the baseline.");
    d.ERPERF_BaselineStartEdit->setValue(20);
    d.ERPERF_PreTrigEdit->setValue(60);
    click(d.buttonBox->button(QDialogButtonBox::Ok)); // 20 ... 0 ms: no sample
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(boxes.texts.size(), 2);
    EXPECT_TRUE(boxes.texts.value(1).contains("holds no sample"))
        << boxes.texts.value(1).toStdString();
    d.ERPERF_BaselineStartEdit->setValue(-100);
    click(d.buttonBox->button(QDialogButtonBox::Ok));
  }));
  EXPECT_EQ(boxes.texts.size(), 2);
  EXPECT_FALSE(rig.thread.epochsCanceled);
  EXPECT_EQ(handed.ERPERF_EpochsPreTrig, 60);
  EXPECT_EQ(handed.ERPERF_BaselineStart, -100);

  // Unticked, the window is not used and not checked; Cancel is never refused.
  ASSERT_TRUE(
      rig.run([](QVornaEpochsDialog& d) { click(d.buttonBox->button(QDialogButtonBox::Cancel)); }));
  EXPECT_TRUE(rig.thread.epochsCanceled);
  ASSERT_TRUE(rig.run([](QVornaEpochsDialog& d) {
    d.ERPERF_SubtractBaselineGroup->setChecked(false);
    click(d.buttonBox->button(QDialogButtonBox::Ok));
  }));
  EXPECT_EQ(boxes.texts.size(), 2);
  EXPECT_FALSE(rig.thread.epochsCanceled);
  EXPECT_FALSE(handed.ERPERF_SubtractBaseline);
  EXPECT_EQ(handed.ERPERF_EpochsPreTrig, 25);
}

TEST_F(EpochsDialog, StudyDefaultsShowAndOkHandsThemOver) {
  ASSERT_TRUE(rig.run([](QVornaEpochsDialog& d) {
    EXPECT_EQ(d.ERPERF_PreTrigEdit->value(), 25);
    EXPECT_EQ(d.ERPERF_PostTrigEdit->value(), 100);
    EXPECT_TRUE(d.ERPERF_useAllEventsRadio->isChecked());
    for (QLineEdit* edit : {d.ERPERF_useOnlyEventsEdit, d.ERPERF_ignoreEventsEdit}) {
      EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
      EXPECT_FALSE(edit->isEnabled()) << edit->objectName().toStdString();
    }
    EXPECT_EQ(d.ERPERF_NPartsEdit->value(), 2); // the stored 0 is below the range
    EXPECT_FALSE(d.ERPERF_NPartsEdit->isEnabled());
    EXPECT_TRUE(d.ERPERF_SubtractBaselineGroup->isChecked());
    EXPECT_EQ(d.ERPERF_BaselineStartEdit->value(), -100);
    EXPECT_EQ(d.ERPERF_BaselineEndEdit->value(), 0);
    click(d.buttonBox->button(QDialogButtonBox::Ok));
  }));
  EXPECT_FALSE(rig.thread.epochsCanceled);
  EXPECT_EQ(handed.ERPERF_EpochsPreTrig, 25);
  EXPECT_EQ(handed.ERPERF_EpochsPostTrig, 100);
  EXPECT_TRUE(handed.ERPERF_EpochsUseAllEventsStatus);
  EXPECT_FALSE(handed.ERPERF_EpochsUseOnlyEventsStatus);
  EXPECT_FALSE(handed.ERPERF_EpochsIgnoreTrialsStatus);
  EXPECT_FALSE(handed.ERPERF_EpochsSubdivideInNPartsStatus);
  EXPECT_EQ(handed.ERPERF_EpochsSubdivideNParts, 2);
  EXPECT_TRUE(handed.ERPERF_SubtractBaseline);
  EXPECT_EQ(handed.ERPERF_BaselineStart, -100);
  EXPECT_EQ(handed.ERPERF_BaselineEnd, 0);
}

TEST_F(EpochsDialog, EventListsShowAsStoredUnlessTheyAreTheInvalidWord) {
  const struct Case {
    const char* stored;
    const char* shown;
  } cases[] = {{" INVALID ", ""}, {"INVALID", ""}, {" 1 2 ", " 1 2 "}, {"invalid", "invalid"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    def.ERPERF_EpochsUseOnlyEvents = QString::fromLatin1(c.stored);
    def.ERPERF_EpochsIgnoreEvents = QString::fromLatin1(c.stored);
    ASSERT_TRUE(rig.run([&c](QVornaEpochsDialog& d) {
      EXPECT_EQ(d.ERPERF_useOnlyEventsEdit->text(), QString::fromLatin1(c.shown));
      EXPECT_EQ(d.ERPERF_ignoreEventsEdit->text(), QString::fromLatin1(c.shown));
      click(d.buttonBox->button(QDialogButtonBox::Ok));
    }));
    EXPECT_EQ(handed.ERPERF_EpochsUseOnlyEvents, QString::fromLatin1(c.shown));
    EXPECT_EQ(handed.ERPERF_EpochsIgnoreEvents, QString::fromLatin1(c.shown));
  }
}

TEST_F(EpochsDialog, EachChoiceEnablesOnlyItsOwnEdit) {
  ASSERT_TRUE(rig.run([](QVornaEpochsDialog& d) {
    click(d.ERPERF_useOnlyEventsRadio);
    EXPECT_TRUE(d.ERPERF_useOnlyEventsEdit->isEnabled());
    EXPECT_FALSE(d.ERPERF_ignoreEventsEdit->isEnabled());
    click(d.ERPERF_ignoreRAAACalibrationTrials);
    EXPECT_FALSE(d.ERPERF_useOnlyEventsEdit->isEnabled());
    EXPECT_TRUE(d.ERPERF_ignoreEventsEdit->isEnabled());
    click(d.ERPERF_subdivideEventsCheck);
    EXPECT_TRUE(d.ERPERF_NPartsEdit->isEnabled());
    // The baseline group's check box sits in its title: toggled as a user's click toggles it.
    d.ERPERF_SubtractBaselineGroup->setChecked(false);
    EXPECT_FALSE(d.ERPERF_BaselineStartEdit->isEnabled());
    EXPECT_FALSE(d.ERPERF_BaselineEndEdit->isEnabled());
    click(d.buttonBox->button(QDialogButtonBox::Ok));
  }));
  EXPECT_TRUE(handed.ERPERF_EpochsIgnoreTrialsStatus);
  EXPECT_FALSE(handed.ERPERF_EpochsUseOnlyEventsStatus);
  EXPECT_TRUE(handed.ERPERF_EpochsSubdivideInNPartsStatus);
  EXPECT_FALSE(handed.ERPERF_SubtractBaseline);
  EXPECT_EQ(handed.ERPERF_BaselineStart, -100); // disabled edits are still read
}

TEST_F(EpochsDialog, EveryEndingButOkHandsTheShownValuesAsCancelled) {
  for (Ending how : {Ending::Ok, Ending::Cancel, Ending::Escape, Ending::Close}) {
    SCOPED_TRACE(static_cast<int>(how));
    ASSERT_TRUE(rig.run([how](QVornaEpochsDialog& d) {
      d.ERPERF_PreTrigEdit->setValue(40);
      click(d.ERPERF_useOnlyEventsRadio);
      QTest::keyClicks(d.ERPERF_useOnlyEventsEdit, QStringLiteral("7 8"));
      d.ERPERF_BaselineEndEdit->setValue(20);
      vornaTest::end(d, d.buttonBox, how);
    }));
    EXPECT_EQ(rig.thread.epochsCanceled, how != Ending::Ok);
    EXPECT_EQ(handed.ERPERF_EpochsPreTrig, 40);
    EXPECT_TRUE(handed.ERPERF_EpochsUseOnlyEventsStatus);
    EXPECT_EQ(handed.ERPERF_EpochsUseOnlyEvents, QStringLiteral("7 8"));
    EXPECT_EQ(handed.ERPERF_BaselineEnd, 20);
  }
}

TEST_F(EpochsDialog, ASecondFileStartsFromTheStudyValuesAgain) {
  def.ERPERF_EpochsPreTrig = 30;
  def.ERPERF_EpochsUseOnlyEventsStatus = true;
  def.ERPERF_EpochsUseOnlyEvents = QStringLiteral("3");
  ASSERT_TRUE(rig.run([](QVornaEpochsDialog& d) {
    d.ERPERF_PreTrigEdit->setValue(60);
    click(d.ERPERF_useAllEventsRadio);
    d.ERPERF_useOnlyEventsEdit->setText(QStringLiteral("9"));
    click(d.buttonBox->button(QDialogButtonBox::Ok));
  }));
  EXPECT_EQ(handed.ERPERF_EpochsPreTrig, 60);
  ASSERT_TRUE(rig.run([](QVornaEpochsDialog& d) {
    EXPECT_EQ(d.ERPERF_PreTrigEdit->value(), 30);
    EXPECT_TRUE(d.ERPERF_useOnlyEventsRadio->isChecked());
    EXPECT_TRUE(d.ERPERF_useOnlyEventsEdit->isEnabled());
    EXPECT_EQ(d.ERPERF_useOnlyEventsEdit->text(), QStringLiteral("3"));
    click(d.buttonBox->button(QDialogButtonBox::Ok));
  }));
  EXPECT_EQ(handed.ERPERF_EpochsPreTrig, 30);
  EXPECT_EQ(handed.ERPERF_EpochsUseOnlyEvents, QStringLiteral("3"));
}

} // namespace
