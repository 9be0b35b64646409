// What the calculate dialog hands the steps on evoked data across the thread boundary: the list
// of opened data sets with its selection, captured when the run starts, and the cell table of
// the design export, copied to the statistics dialog in the GUI thread.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "document/qvornadoc.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtWidgets/QListWidget>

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
  QListWidget* list = dialog->DATAIN_openedDataSetsList;
  list->clear();
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->addItems(
      {QStringLiteral("s1.at1.ar"), QStringLiteral("s1.at2.ar"), QStringLiteral("s1.at3.ar")});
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

} // namespace calculatorstepsdialogtest
