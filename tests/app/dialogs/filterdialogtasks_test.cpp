// The filter dialogs as the analysis thread reaches them through the main window: each filter
// task shows its dialog, and a prompted ERP/ERF filter set-up filters the recording with the
// design the user made.
#include "analysis/qvornaanalysisthread.h"
#include "data/datatrace.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "dialogs/qvornafiltdialog.h"
#include "dialogs/qvornalowpassfiltdialog.h"
#include "docks/qvornalogger.h"
#include "eegsinedata.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QTextEdit>

#include <memory>

namespace {

using QVornaDialogs::QVornaFiltConfigDialog;

class FilterDialogTasks : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    vornaTest::appendSineData(*window, 1, 1.0, 0.05); // 128 Hz
    QVornaData::QVornaDef& def = window->doc->studyDefinition;
    def.ECG_FilterLowPassStatus = def.ECG_FilterHighPassStatus = def.ECG_FilterStopBandStatus =
        false;
    def.ERPERF_FilterLowPassStatus = def.ERPERF_FilterHighPassStatus =
        def.ERPERF_FilterStopBandStatus = def.ERPERF_FilterPassBandStatus = false;
    def.EDA_FilterLowPassStatus = false;
  }
  void TearDown() override {
    if (window && window->analysisThread.isRunning())
      vornaTest::waitUntilIdle(*window, 10000);
  }
  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
};

// The first check of the low-pass group opens its design; a 4th-order Butterworth low pass with
// its pass edge at 10 Hz (stop edge 20 Hz) is accepted, then the filter dialog's OK.
void designLowPassAndAccept(QWidget& modal, QGroupBox* group, QPushButton* ok) {
  vornaTest::ModalAnswerer design(QStringLiteral("QVornaFilterConfig"), [](QWidget& w) {
    auto& c = static_cast<QVornaFiltConfigDialog&>(w);
    QTRY_VERIFY_WITH_TIMEOUT(c.ui.okButton->isEnabled(), 5000);
    c.ui.filterTypeCombo->setCurrentText(QStringLiteral("butterworth (IIR)"));
    c.ui.autoOrderCheck->setChecked(false);
    c.ui.OrderSpin->setValue(4);
    // Twice: each edge is limited by the other, and the defaults lie on either side.
    for (int i = 0; i < 2; ++i) {
      c.ui.FPassSpin->setValue(10);
      c.ui.FStopSpin->setValue(20);
    }
    QTest::mouseClick(c.ui.okButton, Qt::LeftButton);
  });
  group->setChecked(true);
  EXPECT_EQ(design.answered, 1);
  Q_UNUSED(modal);
  QTest::mouseClick(ok, Qt::LeftButton);
}

TEST_F(FilterDialogTasks, EachFilterTaskShowsItsDialogAndTheWorkerReadsItsDesigns) {
  auto& t = window->analysisThread;
  const struct {
    const char* task;
    bool* canceled;
  } tasks[] = {{"ECG_ConfigureFilter", &t.ecgFilterCanceled},
               {"ERPERF_ConfigureFilter", &t.erpFilterCanceled},
               {"EDA_ConfigureFilter", &t.edaFilterCanceled}};
  for (const auto& task : tasks) {
    SCOPED_TRACE(task.task);
    const bool eda = QString::fromLatin1(task.task).startsWith("EDA");
    // A fresh design every time: the dialogs keep their groups between tasks.
    window->filtDialog->configDialog->lowPassConfigured = false;
    window->filtDialog->ui.lowPassGroup->setChecked(false);
    window->lowPassFiltDialog->configDialog->lowPassConfigured = false;
    window->lowPassFiltDialog->ui.LowPassGroup->setChecked(false);
    vornaTest::ModalAnswerer answer(
        eda ? QStringLiteral("QVornaLowPassFiltDialog") : QStringLiteral("QVornaFiltDialog"),
        [&](QWidget& modal) {
          if (eda)
            designLowPassAndAccept(modal, window->lowPassFiltDialog->ui.LowPassGroup,
                                   window->lowPassFiltDialog->ui.buttonOk);
          else
            designLowPassAndAccept(modal, window->filtDialog->ui.lowPassGroup,
                                   window->filtDialog->ui.buttonOk);
        });
    *task.canceled = true;
    QList<QVornaFilterSet> read;
    EXPECT_EQ(vornaTest::postTaskFromWorker(*window, QString::fromLatin1(task.task),
                                            [&] { read = t.filterDesigns; }),
              1);
    EXPECT_EQ(answer.answered, 1);
    EXPECT_FALSE(*task.canceled);
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].shortTypeStr, QStringLiteral("fl10"));
    EXPECT_EQ(read[0].b.n_elem, 5u);
  }
}

TEST_F(FilterDialogTasks, APromptedErpSetUpFiltersWithTheDesignMade) {
  auto& t = window->analysisThread;
  t.studyDefinition = window->doc->studyDefinition;
  t.studyDefinition.ERPERF_FilterPromptForSettingsStatus = true;
  if (!t.taskMutex)
    t.setJob(*window->jobDispatcher->newJob());
  vornaTest::ModalAnswerer answer(QStringLiteral("QVornaFiltDialog"), [&](QWidget& modal) {
    designLowPassAndAccept(modal, window->filtDialog->ui.lowPassGroup,
                           window->filtDialog->ui.buttonOk);
  });
  QVornaDataProcessing::QVornaAnalysisThread::FilterSetup setup;
  setup.group = QStringLiteral("ERPERF");
  setup.kinds = QStringList{QStringLiteral("LowPass")};
  setup.dialogTask = QStringLiteral("ERPERF_ConfigureFilter");
  setup.dialogCanceled = &t.erpFilterCanceled;
  QString result = QStringLiteral("not run");
  std::unique_ptr<QThread> worker(QThread::create([&] { result = t.setUpFilters(setup, 128); }));
  worker->start();
  QTRY_VERIFY_WITH_TIMEOUT(worker->isFinished(), 10000);
  worker->wait();
  EXPECT_EQ(result, QString());
  EXPECT_FALSE(t.erpFilterCanceled);
  ASSERT_EQ(t.filterDesigns.size(), 1);

  // 40 Hz rides on 2 Hz: the 10 Hz low pass keeps the slow wave only.
  vornaData::vornaDataTrace trace;
  trace.SampleRate = 128;
  const arma::vec time = arma::regspace(0, 1023) / 128.0;
  const arma::vec slow = arma::sin(2 * arma::datum::pi * 2 * time);
  trace.Data = slow + arma::sin(2 * arma::datum::pi * 40 * time);
  bool stop = false;
  ASSERT_TRUE(t.applyFilterDesigns(&trace, &stop));
  const arma::vec middle = trace.Data.subvec(200, 823) - slow.subvec(200, 823);
  EXPECT_LT(arma::abs(middle).max(), 0.01);
}

// Two prompted EDA runs in a row: in the first the user designs a low pass in the dialog and the
// data are smoothed; the second's study has the low-pass off and the user just presses OK: its
// data keep every sample and the log names no filtering.
TEST_F(FilterDialogTasks, ASecondEdaRunWithTheLowPassOffLeavesItsDataUnfiltered) {
  auto& t = window->analysisThread;
  if (!t.taskMutex)
    t.setJob(*window->jobDispatcher->newJob());
  vornaData::vornaDataTrace& trace = *window->doc->dataSets.front()->dataTraces.front();
  const arma::vec time = arma::regspace(0, 255) / 128.0;
  const arma::vec slow = arma::sin(2 * arma::datum::pi * 1 * time);
  const arma::vec raw = slow + arma::sin(2 * arma::datum::pi * 40 * time);
  const auto logText = [&] {
    QCoreApplication::processEvents();
    return window->QVLog->logEdit->toPlainText();
  };
  const auto run = [&](bool design) {
    trace.Data = raw;
    trace.DataCalc = raw;
    t.studyDefinition = window->doc->studyDefinition;
    t.studyDefinition.EDA_FilterPromptForSettingsStatus = true;
    QVornaDialogs::QVornaLowPassFiltDialog& eda = *window->lowPassFiltDialog;
    vornaTest::ModalAnswerer answer(QStringLiteral("QVornaLowPassFiltDialog"), [&](QWidget& modal) {
      if (design)
        designLowPassAndAccept(modal, eda.ui.LowPassGroup, eda.ui.buttonOk);
      else
        QTest::mouseClick(eda.ui.buttonOk, Qt::LeftButton);
    });
    bool stop = false;
    QString result = QStringLiteral("not run");
    std::unique_ptr<QThread> worker(QThread::create([&] { result = t.filterEda(&stop); }));
    worker->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return worker->isFinished(); }, 10000));
    worker->wait();
    EXPECT_EQ(answer.answered, 1);
    EXPECT_EQ(result, QString());
    EXPECT_FALSE(stop);
  };

  window->doc->studyDefinition.EDA_FilterLowPassStatus = false;
  run(true);
  const QString afterFirst = logText();
  EXPECT_EQ(afterFirst.count(QStringLiteral("filtering ( ")), 1) << afterFirst.toStdString();
  EXPECT_TRUE(afterFirst.contains(QStringLiteral("lowpass ) ..."))) << afterFirst.toStdString();
  EXPECT_LT(arma::abs(trace.Data.subvec(50, 205) - slow.subvec(50, 205)).max(), 0.01);

  run(false);
  const QString afterSecond = logText();
  EXPECT_EQ(afterSecond.count(QStringLiteral("filtering ( ")), 1) << afterSecond.toStdString();
  EXPECT_FALSE(afterSecond.contains(QStringLiteral("INVALID"))) << afterSecond.toStdString();
  EXPECT_TRUE(t.filterDesigns.isEmpty());
  EXPECT_TRUE(arma::approx_equal(trace.Data, raw, "absdiff", 0.0));
  EXPECT_TRUE(arma::approx_equal(trace.AuxColumnB, raw, "absdiff", 0.0));
}

} // namespace
