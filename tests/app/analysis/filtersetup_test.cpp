// The filter set-up the engines share: stored coefficients, the dialog with its invalid-settings
// prompt (both ways of testing), and the automatic designs.
#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "document/qvornadoc.h"
#include "taskresponder.h"

#include <gtest/gtest.h>

using QVornaDataProcessing::QVornaAnalysisThread;

namespace {

class FilterSetup : public ::testing::Test {
protected:
  void SetUp() override {
    vornaTest::attachThread(thread, queue, channel, doc);
    ecg.group = QStringLiteral("ECG");
    ecg.kinds = QStringList{QStringLiteral("LowPass"), QStringLiteral("HighPass"),
                            QStringLiteral("StopBand"), QStringLiteral("PassBand")};
    ecg.dialogTask = QStringLiteral("ECG_ConfigureFilter");
    ecg.dialogCanceled = &thread.ecgFilterCanceled;
    ecg.testDialogDesigns = true;
    ecg.autoFailedLog = QStringLiteral("ERROR: Auto-configuration failed. Aborting analysis. ");
    ecg.autoFailedResult =
        QStringLiteral("Auto-configuration of filters failed. Please configure filters manually.");
    ecg.autoDoneLog = QStringLiteral("filters auto-configured successfully. ");
    erp = ecg;
    erp.group = QStringLiteral("ERPERF");
    erp.dialogTask = QStringLiteral("ERPERF_ConfigureFilter");
    erp.dialogCanceled = &thread.erpFilterCanceled;
    erp.testDialogDesigns = false;
    erp.autoFailedLog = QStringLiteral("failed!");
    erp.autoFailedResult =
        QStringLiteral("Auto-configuration failed. Please configure filters manually.");
    erp.autoDoneLog = QStringLiteral("done.");
  }
  // The dialog stand-in hands over `designs` (descriptions only) and its canceled flag.
  void dialogReturns(const QString& task, const QStringList& descriptions, bool canceled = false) {
    responder.on(task, [this, descriptions, canceled] {
      QList<QVornaFilterSet> designs;
      for (const QString& d : descriptions)
        designs.append(QVornaFilterSet({1.0}, {1.0}, d, QStringLiteral("x")));
      thread.setFilterDesigns(designs, canceled);
    });
  }
  QStringList descriptions() const {
    QStringList out;
    for (const QVornaFilterSet& d : thread.filterDesigns)
      out << d.typeStr;
    return out;
  }

  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  QVornaAnalysisThread thread;
  vornaTest::TaskResponder responder{thread, channel};
  QVornaAnalysisThread::FilterSetup ecg, erp;
};

TEST_F(FilterSetup, StoredCoefficientsOfTheEnabledKindsInOrder) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.ECG_FilterPromptForSettingsStatus = false;
  def.ECG_FilterLowPassStatus = true;
  def.ECG_FilterLowPassNum = QStringLiteral(" 0.25  0.5\t0.25 ");
  def.ECG_FilterLowPassDen = QStringLiteral("1 x");
  def.ECG_FilterLowPassTypeStr = QStringLiteral("low");
  def.ECG_FilterHighPassStatus = false;
  def.ECG_FilterStopBandStatus = true;
  def.ECG_FilterStopBandNum = QStringLiteral("1");
  def.ECG_FilterStopBandDen = QStringLiteral("1");
  def.ECG_FilterStopBandTypeStr = QStringLiteral("notch");
  def.ECG_FilterStopBandShortTypeStr = QStringLiteral("fs49.5-50.5");
  thread.ecgFilterCanceled = true;
  EXPECT_EQ(thread.setUpFilters(ecg, 400.0), QString());
  EXPECT_EQ(descriptions(), (QStringList{"low", "notch"}));
  EXPECT_TRUE(
      arma::approx_equal(thread.filterDesigns[0].b, arma::vec{0.25, 0.5, 0.25}, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(thread.filterDesigns[0].a, arma::vec{1.0, 0.0}, "absdiff", 0.0));
  EXPECT_EQ(thread.filterDesigns[1].shortTypeStr, QStringLiteral("fs49.5-50.5"));
  EXPECT_FALSE(thread.ecgFilterCanceled);
  EXPECT_TRUE(responder.tasks.isEmpty());

  // An empty or "INVALID" text ends the set-up with the kind's text and keeps the old list.
  const struct {
    QString num, den;
  } incomplete[] = {{"", "1"}, {"1", "  "}, {"INVALID", "1"}, {"1", "INVALID"}};
  for (const auto& c : incomplete) {
    def.ECG_FilterStopBandNum = c.num;
    def.ECG_FilterStopBandDen = c.den;
    EXPECT_EQ(thread.setUpFilters(ecg, 400.0),
              QStringLiteral("Stopband filter not fully configured: filter coefficients are "
                             "empty! Check filter options and reconfigure filter."));
    EXPECT_EQ(descriptions(), (QStringList{"low", "notch"}));
  }
}

TEST_F(FilterSetup, DialogDesignsAreTestedAllTheWayToTheLast) {
  thread.studyDefinition.ECG_FilterPromptForSettingsStatus = true;
  // A single design is tested too; "Manual" shows the dialog again and tests anew.
  int shown = 0;
  responder.on(QStringLiteral("ECG_ConfigureFilter"), [&] {
    ++shown;
    thread.setFilterDesigns(
        {QVornaFilterSet({1.0}, {1.0},
                         shown == 1 ? QStringLiteral("INVALID") : QStringLiteral("ok"),
                         QStringLiteral("x"))},
        false);
  });
  responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {QStringLiteral("Manual")});
  EXPECT_EQ(thread.setUpFilters(ecg, 400.0), QString());
  EXPECT_EQ(responder.tasks, (QStringList{"ECG_ConfigureFilter", "FilterAutoConfigurePrompt",
                                          "ECG_ConfigureFilter"}));
  EXPECT_EQ(responder.taskTexts[1], QStringLiteral("Invalid filter settings found."));
  EXPECT_EQ(descriptions(), QStringList{"ok"});

  dialogReturns(QStringLiteral("ECG_ConfigureFilter"), {"a", "INVALID"});
  responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {QStringLiteral("Cancel")});
  EXPECT_EQ(thread.setUpFilters(ecg, 400.0), QStringLiteral("Analysis cancelled by user."));
}

TEST_F(FilterSetup, AutoConfigurationDesignsTheEnabledKindsFromTheirEdges) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.ECG_FilterPromptForSettingsStatus = true;
  def.ECG_FilterStopBandStatus = true; // 49/51 pass, 49.5/50.5 stop
  dialogReturns(QStringLiteral("ECG_ConfigureFilter"), {"INVALID", "b"});
  responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {QStringLiteral("AutoConfigure")});
  thread.ecgFilterCanceled = true;
  EXPECT_EQ(thread.setUpFilters(ecg, 400.0), QString());
  ASSERT_EQ(thread.filterDesigns.size(), 3);
  EXPECT_TRUE(thread.filterDesigns[0].shortTypeStr.startsWith("fl40"));
  EXPECT_TRUE(thread.filterDesigns[1].shortTypeStr.startsWith("fh0.5"));
  EXPECT_EQ(thread.filterDesigns[2].shortTypeStr, QStringLiteral("fs49.5-50.5"));
  EXPECT_FALSE(thread.ecgFilterCanceled);
  EXPECT_TRUE(channel.logLines.contains("filters auto-configured successfully. "));

  // An edge above the Nyquist frequency cannot be designed: the first designs stay.
  channel.logLines.clear();
  EXPECT_EQ(thread.setUpFilters(ecg, 90.0),
            QStringLiteral("Auto-configuration of filters failed. Please configure filters "
                           "manually."));
  EXPECT_EQ(thread.filterDesigns.size(), 0); // the low-pass stop edge 50 Hz lies above 45 Hz
  EXPECT_TRUE(channel.logLines.contains("ERROR: Auto-configuration failed. Aborting analysis. "));
}

TEST_F(FilterSetup, StoredSettingsAreTestedAfterTheDialogWhenDesignsAreNotTested) {
  QVornaData::QVornaDef& def = thread.studyDefinition;
  def.ERPERF_FilterPromptForSettingsStatus = true;
  def.ERPERF_FilterLowPassStatus = true;
  def.ERPERF_FilterHighPassStatus = false;
  def.ERPERF_FilterStopBandStatus = false;
  def.ERPERF_FilterPassBandStatus = false;
  def.ERPERF_FilterLowPassNum = QStringLiteral("INVALID");
  dialogReturns(QStringLiteral("ERPERF_ConfigureFilter"), {"from the dialog"});
  // "Manual": the dialog once more, its outcome taken as it is.
  responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {QStringLiteral("Manual")});
  EXPECT_EQ(thread.setUpFilters(erp, 500.0), QString());
  EXPECT_EQ(responder.count(QStringLiteral("ERPERF_ConfigureFilter")), 2);
  EXPECT_EQ(descriptions(), QStringList{"from the dialog"});

  for (const QString& other : {QStringLiteral("Cancel"), QStringLiteral("")}) {
    responder.reply(QStringLiteral("FilterAutoConfigurePrompt"), {other});
    EXPECT_EQ(thread.setUpFilters(erp, 500.0), QStringLiteral("Analysis cancelled by user."));
  }
  // Complete stored coefficients: no prompt.
  def.ERPERF_FilterLowPassNum = QStringLiteral("1");
  def.ERPERF_FilterLowPassDen = QStringLiteral("1");
  responder.tasks.clear();
  EXPECT_EQ(thread.setUpFilters(erp, 500.0), QString());
  EXPECT_EQ(responder.tasks, QStringList{"ERPERF_ConfigureFilter"});
}

} // namespace
