// The epochs dialog, filled from the study definition and answered with QTest as a user does.
#include "dialogs/qvornaepochsdialog.h"
#include "parameterdialogtest.h"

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
};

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
