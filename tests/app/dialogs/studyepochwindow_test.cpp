// The study configuration's epoch tab: its points shown in ms at the study's sample rate, and a
// baseline window outside them marked.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QLabel>

namespace {

using QVornaDialogs::QVornaConfigureStudyDialog;

TEST(StudyEpochWindow, ThePointsShowInMsAtTheStudysRateAndAnOutsideBaselineIsMarked) {
  vornaTest::application();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QVornaData::QVornaDef definition;
  definition.filePath = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QVornaConfigureStudyDialog dialog{nullptr};
  dialog.setDefinition(folder.path(), definition);
  auto* label = dialog.findChild<QLabel*>(QStringLiteral("ERPERF_EpochWindowLabel"));
  ASSERT_NE(label, nullptr);
  // Beside the points, in their row.
  EXPECT_EQ(label->parentWidget(), dialog.ERPERF_PostTrigEdit->parentWidget());

  // The defaults: 25 and 100 points at 250 Hz hold the baseline -100 ... 0 ms.
  EXPECT_EQ(label->text(), "(-100.0 ... 400.0 ms at 250 Hz)");
  EXPECT_TRUE(label->toolTip().isEmpty());
  // At 512 Hz the same points are 48.8 ms before the trigger: the baseline lies outside.
  dialog.ERPERF_generalSampleRateSpin->setValue(512);
  EXPECT_EQ(label->text(), "(-48.8 ... 195.3 ms at 512 Hz)");
  EXPECT_TRUE(label->toolTip().contains("-100 ... 0 ms does not lie inside the epoch -48.8"))
      << label->toolTip().toStdString();
  EXPECT_FALSE(label->styleSheet().isEmpty());
  dialog.ERPERF_PreTrigEdit->setValue(52);
  EXPECT_EQ(label->text(), "(-101.6 ... 195.3 ms at 512 Hz)");
  EXPECT_TRUE(label->toolTip().isEmpty());
  EXPECT_TRUE(label->styleSheet().isEmpty());
  // A baseline end past the epoch.
  dialog.ERPERF_BaselineEndEdit->setValue(200);
  EXPECT_TRUE(label->toolTip().contains("0 ... 200 ms does not lie inside"))
      << label->toolTip().toStdString();
}

} // namespace
