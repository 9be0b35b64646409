// The study configuration's epoch tab: its points shown in ms at the study's sample rate they are
// meant at (at the open recording's without one), and a baseline window outside them marked.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "openrecording.h"
#include "vornaapptest.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include "dialogs/epochwindow.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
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
  // Under the points, in their box, whole on a line of its own.
  EXPECT_EQ(label->parentWidget(), dialog.ERPERF_PostTrigEdit->parentWidget());

  // The defaults: 25 and 100 points at 250 Hz hold the baseline -100 ... 0 ms.
  EXPECT_EQ(label->text(), "(-100.0 ... 400.0 ms at 250 Hz, the study's data samplerate)");
  EXPECT_TRUE(label->toolTip().isEmpty());
  // At 512 Hz the same points are 48.8 ms before the trigger: the baseline lies outside.
  dialog.ERPERF_generalSampleRateSpin->setValue(512);
  EXPECT_EQ(label->text(), "(-48.8 ... 195.3 ms at 512 Hz, the study's data samplerate)");
  EXPECT_TRUE(label->toolTip().contains("-100 ... 0 ms does not lie inside the epoch -48.8"))
      << label->toolTip().toStdString();
  EXPECT_FALSE(label->styleSheet().isEmpty());
  dialog.ERPERF_PreTrigEdit->setValue(52);
  EXPECT_EQ(label->text(), "(-101.6 ... 195.3 ms at 512 Hz, the study's data samplerate)");
  EXPECT_TRUE(label->toolTip().isEmpty());
  EXPECT_TRUE(label->styleSheet().isEmpty());
  // A baseline end past the epoch.
  dialog.ERPERF_BaselineEndEdit->setValue(200);
  EXPECT_TRUE(label->toolTip().contains("0 ... 200 ms does not lie inside"))
      << label->toolTip().toStdString();
}

// The page's points are the study's at its data samplerate, whatever recording is open: 100 and
// 400 points at 250 Hz are -400 ... 1600 ms, marked, said and refused at that rate; the label's
// tip names the points a 512 Hz recording open beside it gets (the same window in its own
// points), and the page's rate changes the window the points are.
TEST(StudyEpochWindow, WithARecordingOpenThePageTellsTheEpochAtTheStudysRate) {
  vornaTest::application();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QVornaData::QVornaDef definition;
  definition.filePath = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
  definition.ERPERF_EpochsPreTrig = 100;
  definition.ERPERF_EpochsPostTrig = 400;
  // The page's own epoch settings: a study that prompts for them greys the boxes.
  definition.ERPERF_EpochsUseTheSettingsStatus = true;
  definition.ERPERF_EpochsPromptForSettingsStatus = false;
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QVornaMainWindow::QVornaDoc doc;
  QVornaConfigureStudyDialog dialog{nullptr};
  dialog.links.doc = &doc;
  dialog.setDefinition(folder.path(), definition);
  auto* label = dialog.findChild<QLabel*>(QStringLiteral("ERPERF_EpochWindowLabel"));
  auto* notice = dialog.findChild<QLabel*>(QStringLiteral("ERPERF_EpochWindowNotice"));
  ASSERT_NE(label, nullptr);
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(label->text(), "(-400.0 ... 1600.0 ms at 250 Hz, the study's data samplerate)");
  EXPECT_TRUE(label->toolTip().isEmpty());

  vornaTest::openRecordingAt(doc, 512);
  dialog.setDefinition(folder.path(), definition);
  EXPECT_EQ(label->text(), "(-400.0 ... 1600.0 ms at 250 Hz, the study's data samplerate)");
  EXPECT_EQ(label->toolTip(), "The study's 100 pretrigger and 400 posttrigger points at its data "
                              "samplerate of 250 Hz are 205 and 819 points at 512 Hz, the open "
                              "recording's rate.");
  dialog.ERPERF_generalSampleRateSpin->setValue(1000);
  EXPECT_EQ(label->text(), "(-100.0 ... 400.0 ms at 1000 Hz, the study's data samplerate)");
  dialog.ERPERF_generalSampleRateSpin->setValue(250);

  // -400 ms lies inside at the study's 250 Hz (and so in the 205 points at 512 Hz).
  dialog.ERPERF_BaselineStartEdit->setValue(-400);
  EXPECT_TRUE(notice->isHidden()) << notice->text().toStdString();
  dialog.OnApply();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  // -410 ms does not.
  dialog.ERPERF_BaselineStartEdit->setValue(-410);
  EXPECT_FALSE(notice->isHidden());
  EXPECT_TRUE(notice->text().contains("(100 pretrigger and 400 posttrigger points at 250 Hz, the "
                                      "study's data samplerate)"))
      << notice->text().toStdString();
  EXPECT_TRUE(label->toolTip().startsWith("The baseline window -410 ... 0 ms does not lie inside "
                                          "the epoch -400.0"))
      << label->toolTip().toStdString();
  dialog.OnApply();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.front().contains("-410 ... 0 ms does not lie inside the epoch -400.0 "
                                           "... 1600.0 ms"))
      << boxes.texts.front().toStdString();
}

// A study whose own defaults cannot run at its rate (25 points before the trigger at 512 Hz are
// 48.8 ms, the default baseline starts at -100 ms): the page says so in words, with what to
// change, as it opens; OK with nothing edited takes the study as it is and leaves its file byte
// for byte, while an edit that leaves the baseline outside is still refused. A change that lets
// the epoch hold the baseline takes the words away.
TEST(StudyEpochWindow, DefaultsThatCannotRunAreSaidWhenThePageOpensNotRefusedAtOk) {
  vornaTest::application();
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QVornaData::QVornaDef definition;
  definition.ERPERF_GeneralSampleRate = 512;
  // The page's own epoch settings: a study that prompts for them greys the boxes.
  definition.ERPERF_EpochsUseTheSettingsStatus = true;
  definition.ERPERF_EpochsPromptForSettingsStatus = false;
  const QString path = QDir(folder.path()).filePath(QStringLiteral("qvornadef.ini"));
  bool failed = false;
  definition.saveAll(&failed, path);
  ASSERT_FALSE(failed);
  definition.filePath = path;
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray held = file.readAll();
  file.close();
  vornaTest::BoxAnswers boxes{QMessageBox::Ok};
  QVornaConfigureStudyDialog dialog{nullptr};
  dialog.setDefinition(folder.path(), definition);
  auto* notice = dialog.findChild<QLabel*>(QStringLiteral("ERPERF_EpochWindowNotice"));
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->isHidden());
  EXPECT_TRUE(notice->text().startsWith(
      "The baseline window -100 ... 0 ms does not lie inside the epoch -48.8 ... 195.3 ms"))
      << notice->text().toStdString();
  EXPECT_TRUE(notice->text().endsWith("Set the pretrigger points to at least 51, or let the "
                                      "baseline start at -49 ms or later."))
      << notice->text().toStdString();

  dialog.OnOK();
  EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join('\n').toStdString();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), held);
  file.close();

  dialog.setDefinition(folder.path(), definition);
  dialog.ERPERF_BaselineStartEdit->setValue(-150);
  EXPECT_TRUE(notice->text().contains("at least 77")) << notice->text().toStdString();
  dialog.OnApply();
  ASSERT_EQ(boxes.texts.size(), 1);
  EXPECT_TRUE(boxes.texts.front().contains("-150 ... 0 ms does not lie inside"));
  dialog.ERPERF_PreTrigEdit->setValue(77);
  EXPECT_TRUE(notice->isHidden());
  dialog.ERPERF_PreTrigEdit->setValue(25);
  EXPECT_FALSE(notice->isHidden());
  dialog.ERPERF_SubtractBaselineGroup->setChecked(false);
  EXPECT_TRUE(notice->isHidden());
}

// What the words name to change: the points the epoch needs or the ms the baseline may reach,
// each the nearest that fits (a sample is the one nearest to its time).
TEST(StudyEpochWindow, TheAdviceNamesTheNearestPointsAndMsThatFit) {
  // At 512 Hz: 51 points hold -100 ms and 50 do not; -49 ms lies in 25 points and -50 does not.
  const auto fits = [](int pre, int start) {
    EpochsReply e;
    e.ERPERF_EpochsPreTrig = pre;
    e.ERPERF_EpochsPostTrig = 100;
    e.ERPERF_BaselineStart = start;
    e.ERPERF_BaselineEnd = 0;
    return epochWindow::baselineFits(e, 512);
  };
  EXPECT_TRUE(fits(51, -100));
  EXPECT_FALSE(fits(50, -100));
  EXPECT_TRUE(fits(25, -49));
  EXPECT_FALSE(fits(25, -50));
  struct Case {
    int pre, post, start, end;
    double rate;
    const char* advice;
  } cases[] = {
      {25, 100, -100, 0, 512,
       "Set the pretrigger points to at least 51, or let the baseline start at -49 ms or later."},
      {25, 100, -100, 0, 250, ""},
      {25, 100, 0, 500, 250,
       "Set the posttrigger points to at least 125, or let the baseline end at 401 ms or "
       "earlier."},
      {25, 100, 10, 0, 250, "Let the baseline end at or after its start."},
  };
  for (const Case& c : cases) {
    EpochsReply e;
    e.ERPERF_EpochsPreTrig = c.pre;
    e.ERPERF_EpochsPostTrig = c.post;
    e.ERPERF_BaselineStart = c.start;
    e.ERPERF_BaselineEnd = c.end;
    EXPECT_EQ(epochWindow::baselineAdvice(e, c.rate).toStdString(), c.advice);
  }
}

} // namespace
