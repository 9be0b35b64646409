// The artefact parameters dialog: its study defaults, the form's enabling links, clamping and
// the reply handed to the thread.
#include "dialogs/qvornaartefactparametersdialog.h"
#include "parameterdialogtest.h"

#include <gtest/gtest.h>

namespace {

using QVornaDialogs::QVornaArtefactParametersDialog;
using vornaTest::click;
using vornaTest::Ending;
using Dialog = QVornaArtefactParametersDialog;

// The ten criterion and parameter widgets that the average-reference box switches.
QList<QWidget*> criterionWidgets(Dialog& d) {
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

void expectEnabled(const QList<QWidget*>& widgets, bool enabled) {
  for (QWidget* w : widgets)
    EXPECT_EQ(w->isEnabled(), enabled) << w->objectName().toStdString();
}

class ArtefactParametersDialog : public ::testing::Test {
protected:
  vornaTest::ParameterDialogRig<Dialog> rig;
  QVornaData::QVornaDef& def = rig.doc.studyDefinition;
  const ArtefactParametersReply& handed = rig.thread.artefactParameters;
};

TEST_F(ArtefactParametersDialog, StudyDefaultsShowAndOkHandsExactlyThem) {
  rig.thread.artefactParameters = ArtefactParametersReply{};
  rig.thread.artefactParameters.ERPERF_ArtefactsFindBadChanStdFac = 0.0; // must be overwritten
  ASSERT_TRUE(rig.run([](Dialog& d) {
    EXPECT_TRUE(d.ERPERF_useTotalIntervalArtefactsRadio->isChecked());
    EXPECT_EQ(d.ERPERF_useOnlyPreTrigEdit->value(), 25);
    EXPECT_EQ(d.ERPERF_useOnlyPostTrigEdit->value(), 100);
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
    ASSERT_TRUE(rig.run([how](Dialog& d) {
      d.ERPERF_findBadTrialsStdFacEdit->setValue(3.0);
      vornaTest::end(d, d.buttonBox, how);
    }));
    EXPECT_TRUE(rig.thread.artefactParametersCanceled);
    EXPECT_DOUBLE_EQ(handed.ERPERF_ArtefactsFindBadTrialsStdFac, 3.0);
  }
}

} // namespace
