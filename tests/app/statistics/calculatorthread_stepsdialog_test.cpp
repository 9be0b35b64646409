// What the calculate dialog hands the steps on evoked data across the thread boundary: the list
// of opened data sets with its selection, captured when the run starts, and the cell table of
// the design export, copied to the statistics dialog in the GUI thread.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "document/qvornadoc.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>

// Named: the unity build joins this file with the other tests of the folder.
namespace calculatorstepsdialogtest {

TEST(CalculatorStepsDialog, TheRunTakesTheListAndItsSelectionAlong) {
  auto window = vornaTest::mainWindow();
  QVornaDialogs::QVornaCalculateDialog* dialog = window->calculateDialog;
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  d.CALCULATE_DataInDatabaseDataInDataBase = false;
  d.CALCULATE_DataInERPERFOpenedDataSets = true;
  d.CALCULATE_CalcIntervals = false;
  d.CALCULATE_DataOutSelectedValuesSaveToText = false;
  // Three data sets open, listed as the dialog shows them.
  for (const char* name : {"s1.at1.ar", "s1.at2.ar", "s1.at3.ar"}) {
    auto* set = new vornaData::vornaDataSet();
    set->fileName = vornaIo::vornaString(QLatin1String(name));
    set->filePath = vornaIo::vornaString(QStringLiteral("/study/") + QLatin1String(name));
    window->doc->dataSets.append(set);
  }
  dialog->showOpenedDataSets(false);
  QListWidget* list = dialog->DATAIN_openedDataSetsList;
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  ASSERT_EQ(list->count(), 3);
  list->item(0)->setSelected(true);
  list->item(2)->setSelected(true);
  dialog->OnRunCalculation();
  ASSERT_TRUE(dialog->calculatorThread.wait(30000));
  const CalculationJob& job = *dialog->calculatorThread.job;
  EXPECT_EQ(job.openedDataSetNames, QStringList({"s1.at1.ar", "s1.at2.ar", "s1.at3.ar"}));
  EXPECT_EQ(job.openedDataSetSelected, QList<bool>({true, false, true}));

  // The design export's table reaches the statistics dialog when the files are reported.
  dialog->links.statsDialog = window->statsDialog;
  ASSERT_TRUE(dialog->links.statsDialog);
  dialog->calculatorThread.cellTable = {{1.5, 2.0}, {-3.0, 4.25}};
  dialog->OnRTextFileWritten();
  EXPECT_TRUE(arma::approx_equal(window->statsDialog->cellTable, dialog->calculatorThread.cellTable,
                                 "absdiff", 0.0));
}

// The difference page's reference list offers the files the run reads, keeps the choice when it
// is filled again, and the run takes the chosen path and the average page's block size along
// (the study definition keeps neither).
TEST(CalculatorStepsDialog, TheRunTakesTheReferenceAndTheBlockSizeAlong) {
  auto window = vornaTest::mainWindow();
  QVornaDialogs::QVornaCalculateDialog* dialog = window->calculateDialog;
  ASSERT_TRUE(dialog->links.batchManager);
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  // The thread reads no input: only what the job carries is looked at.
  d.CALCULATE_DataInDatabaseDataInDataBase = false;
  d.CALCULATE_DataInERPERFOpenedDataSets = false;
  d.CALCULATE_DataInERPERFDatasetsInBatch = false;
  d.CALCULATE_DataInERPERFFilesInFolder = false;
  d.CALCULATE_CalcIntervals = false;
  d.CALCULATE_DataOutSelectedValuesSaveToText = false;
  dialog->erperfDataGroup->setChecked(true);
  dialog->DATAIN_datasetsInBatchRadio->setChecked(true);
  const QStringList batch = {QStringLiteral("/data/s1.at1.ar"), QStringLiteral("/data/s1.at2.ar"),
                             QStringLiteral("/data/s2.at1.ar")};
  dialog->links.batchManager->batchList = batch;
  QComboBox* combo = dialog->calcDifferenceReferenceCombo;
  dialog->calculatorStackWidget->setCurrentWidget(dialog->PageAverages);
  dialog->calculatorStackWidget->setCurrentWidget(dialog->PageDifferences);
  ASSERT_EQ(combo->count(), 3);
  EXPECT_EQ(combo->itemText(1), QStringLiteral("s1.at2.ar"));
  combo->setCurrentIndex(1);
  // The list is filled again with a file more: the choice stays.
  dialog->links.batchManager->batchList.prepend(QStringLiteral("/data/s0.at1.ar"));
  dialog->calculatorStackWidget->setCurrentWidget(dialog->PageAverages);
  dialog->calculatorStackWidget->setCurrentWidget(dialog->PageDifferences);
  ASSERT_EQ(combo->count(), 4);
  EXPECT_EQ(combo->currentData().toString(), batch[1]);
  dialog->calcAveragesByBlockBlocksizeSpin->setValue(3);
  dialog->OnRunCalculation();
  ASSERT_TRUE(dialog->calculatorThread.wait(30000));
  const CalculationJob& job = *dialog->calculatorThread.job;
  EXPECT_EQ(job.differenceReference, batch[1]);
  EXPECT_EQ(job.averageBlockSize, 3);
}

} // namespace calculatorstepsdialogtest
