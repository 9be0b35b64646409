// Stopping a calculation from the main window: the stop meets the running calculator, which ends
// without an error, and the stop is released with the run, so a statistics request that follows
// finds both workers free.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "document/qvornadoc.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtTest/QSignalSpy>

// Named: the unity build joins this file with the other tests of the folder.
namespace calculatorstoptest {

using QVornaDataProcessing::QVornaCalculatorThread;

bool calculationPaused(QVornaDialogs::QVornaCalculateDialog& dialog) {
  QMutexLocker lock(&dialog.logMutex);
  return dialog.logLines.contains(QStringLiteral("analysis paused... \n"));
}

TEST(CalculatorStop, AStopDuringARunEndsItSilentlyAndIsReleasedWithIt) {
  auto window = vornaTest::mainWindow();
  window->doc->dataSets.append(new vornaData::vornaDataSet());
  QVornaDialogs::QVornaCalculateDialog* dialog = window->calculateDialog;
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  d.CALCULATE_DataInDatabaseDataInDataBase = false;
  d.CALCULATE_DataInERPERF = true;
  d.CALCULATE_DataInERPERFOpenedDataSets = true;
  d.CALCULATE_CalcIntervals = false;
  d.CALCULATE_DataOutSelectedValuesSaveToText = false;
  QSignalSpy errors(&dialog->calculatorThread, &QVornaCalculatorThread::threadError);
  QSignalSpy finished(&dialog->calculatorThread, &QVornaCalculatorThread::threadFinished);

  // Paused after its input, so that the stop meets a running calculation.
  window->OnPauseAnalysis(true);
  dialog->OnRunCalculation();
  while (!calculationPaused(*dialog))
    QThread::yieldCurrentThread();
  window->OnStopCalculation();
  window->OnStopCalculation(); // a second request is absorbed
  EXPECT_TRUE(window->calculationStopRequested);
  window->OnPauseAnalysis(false);
  ASSERT_TRUE(dialog->calculatorThread.wait(30000));
  while (window->calculationStopRequested)
    QCoreApplication::processEvents();

  EXPECT_EQ(errors.count(), 0);
  EXPECT_EQ(finished.count(), 1);
  {
    QMutexLocker lock(&dialog->logMutex);
    EXPECT_FALSE(dialog->logLines.contains(QStringLiteral("done.")));
  }
  EXPECT_TRUE(window->calculationStopMutex.tryLock());
  window->calculationStopMutex.unlock();
  // A stop without a running calculation holds nothing.
  window->OnStopCalculation();
  EXPECT_FALSE(window->calculationStopRequested);

  dialog->hide();
  window->OnANOVA();
  EXPECT_TRUE(dialog->isVisible());
  dialog->hide();
}

} // namespace calculatorstoptest
