// The calculate dialog opened again for another entry, as a user goes from one statistics entry
// to the next: the greyed sensor-group and interval counts of an earlier design are no factors,
// the entry opens on a page it offers with only its own steps ticked, the parameter line follows
// the mode just chosen, the user's "calculate baseline" tick is kept at every showing, and the
// file choosers answer with the name typed last.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "shell/userdialogs.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QItemSelectionModel>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

#include <functional>
#include <memory>

// Named, so that a unity build does not merge these helpers with another file's.
namespace calculateDialogRerunTest {
namespace {

using QVornaDialogs::QVornaCalculateDialog;
using QVornaMainWindow::QVornaMain;

class CalculateDialogRerun : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    dialog = window->calculateDialog;
    ASSERT_TRUE(dialog);
    // A loaded data set of 20 samples: the entries need data, a pointwise design its samples.
    auto* ds = new vornaData::vornaDataSet();
    auto* trace = new vornaData::vornaDataTrace();
    trace->Data = arma::vec(20, arma::fill::zeros);
    ds->dataTraces.push_back(trace);
    window->doc->dataSets.append(ds);
  }
  void TearDown() override {
    dialog->hide();
    window.reset();
  }
  std::unique_ptr<QVornaMain> window;
  QVornaCalculateDialog* dialog = nullptr;
};

// A design on 4 sensor groups and 2 intervals, then "All sensors and timepoints": the counts
// stay in their greyed fields, but the design has the custom factor alone (it counted 4 x 2 x 2
// cells, and a pointwise run over 4 x 20 x 2 refused "The within factors have 160 cells, but
// the design counts 16!"). Without either choice the fields are greyed too.
TEST_F(CalculateDialogRerun, GreyedGroupAndIntervalCountsAreNoFactors) {
  dialog->SelectedSensorsAndTimePointsRadio->setChecked(true);
  dialog->SensorGroupsNCellsSpin->setValue(4);
  dialog->IntevalsNCellsSpin->setValue(2);
  dialog->FirstCustomWithinCheck->setChecked(true);
  dialog->FirstCustomWithinNCellsSpin->setValue(2);
  ASSERT_TRUE(dialog->collectFactorialDesign(false));
  const FactorialDesign& d = dialog->factorialDesign;
  EXPECT_EQ(d.NWithinCells, 16);
  EXPECT_EQ(d.WithinFactorNCells, (QList<int>{4, 2, 2}));

  const auto neither = [this] {
    dialog->setDesignRadioChecked(dialog->AllSensorsAndTimePointRadio, false);
    dialog->setDesignRadioChecked(dialog->SelectedSensorsAndTimePointsRadio, false);
  };
  const struct {
    const char* what;
    std::function<void()> choose;
  } cases[] = {{"all sensors and time points",
                [this] { dialog->AllSensorsAndTimePointRadio->setChecked(true); }},
               {"neither", neither}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.choose();
    EXPECT_FALSE(dialog->SensorGroupsNCellsSpin->isEnabled());
    EXPECT_FALSE(dialog->IntevalsNCellsSpin->isEnabled());
    ASSERT_TRUE(dialog->collectFactorialDesign(false));
    EXPECT_FALSE(d.SensorGroupsStatus);
    EXPECT_FALSE(d.IntervalsStatus);
    EXPECT_EQ(d.NWithinCells, 2);
    EXPECT_EQ(d.NNetWithinFactors, 1);
    EXPECT_EQ(d.WithinFactorNCells, QList<int>{2});
    // The fields keep what the user entered, for the next design on selected sensors.
    EXPECT_EQ(d.NSensorGroups, 4);
  }
}

// Tools > t-Test ticks "calculate t-test" and shows its page; Tools > ANOVA with permutations
// right after opens on a page it offers, with the t-test switched off, and the t-test entry
// afterwards shows its page ticked again.
TEST_F(CalculateDialogRerun, EachEntryOpensOnItsOwnPageWithItsOwnTicks) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok); // "take the dialog over?"
  window->OnTTest();
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->ttestGroup->isChecked());
  EXPECT_EQ(dialog->calculatorStackWidget->currentWidget(), dialog->PageTTest);
  struct Entry {
    const char* what;
    void (QVornaMain::*open)();
    bool tTest;
  };
  for (const Entry& e :
       {Entry{"ANOVA with permutations", &QVornaMain::OnANOVAWithPermutations, false},
        Entry{"ANOVA", &QVornaMain::OnANOVA, false}, Entry{"t-test", &QVornaMain::OnTTest, true}}) {
    SCOPED_TRACE(e.what);
    (window.get()->*e.open)();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->ttestGroup->isChecked(), e.tTest);
    QWidget* page = dialog->calculatorStackWidget->currentWidget();
    EXPECT_TRUE(page->isEnabled()) << page->objectName().toStdString();
    const QListWidgetItem* row = dialog->calculatorList->currentItem();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->flags() & Qt::ItemIsSelectable) << row->text().toStdString();
    EXPECT_EQ(page == dialog->PageTTest, e.tTest);
  }
}

// The parameter line names the difference and average modes as the user clicks them, without a
// further change of the page (it showed " diff(pairs)" after the condition mode was chosen).
TEST_F(CalculateDialogRerun, TheParameterLineFollowsTheModeJustChosen) {
  dialog->setCalculationType(5);
  dialog->erperfDataGroup->setChecked(true);
  dialog->differencesGroup->setChecked(true);
  dialog->averagesGroup->setChecked(true);
  const struct {
    QRadioButton* QVornaCalculateDialog::*mode;
    const char* piece;
  } cases[] = {
      {&QVornaCalculateDialog::calcDifferenceConditionFromConditionRadio, " diff(con-con)"},
      {&QVornaCalculateDialog::calcDifferenceBlockwiseRadio, " diff(blocked)"},
      {&QVornaCalculateDialog::calcDifferenceUseReferenceRadio, " diff(all-ref)"},
      {&QVornaCalculateDialog::calcDifferenceAllFromReferenceRadio, " diff(ref-all)"},
      {&QVornaCalculateDialog::calcDifferencePairwiseRadio, " diff(pairs)"},
      {&QVornaCalculateDialog::calcAverageByConditionRadio, " avg(con)"},
      {&QVornaCalculateDialog::calcAverageByFactorialDesignRadio, " avg(factorial)"},
      {&QVornaCalculateDialog::calcAveragesByBlock, " avg(block)"},
      {&QVornaCalculateDialog::calcAveragesByBlockFilesAtBlockPositionRadio, " avg(blockpos)"},
  };
  dialog->calcDifferenceReferenceFromAllRadio->setChecked(true);
  dialog->calcAveragesByBlockAllFileInBlockRadio->setChecked(true);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.piece);
    QRadioButton* radio = dialog->*c.mode;
    radio->setEnabled(true);
    radio->click();
    ASSERT_TRUE(radio->isChecked());
    EXPECT_TRUE(dialog->calculationLabel->text().contains(QLatin1String(c.piece)))
        << dialog->calculationLabel->text().toStdString();
  }

  // The median as the interval value of file data, and where the design-file output goes.
  dialog->intervalGroup->setChecked(true);
  dialog->intervalsDockWidgetRadio->setChecked(true);
  for (QCheckBox* box : dialog->findChildren<QCheckBox*>())
    if (box->objectName().startsWith(QLatin1String("intervalValue")))
      box->setChecked(false);
  dialog->intervalValueMedianRadio->setChecked(true);
  EXPECT_TRUE(dialog->calculationLabel->text().contains(QStringLiteral("intervals(med)")))
      << dialog->calculationLabel->text().toStdString();
  dialog->DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->setChecked(true);
  dialog->DATAOUT_SelectedValueExportStoreAtEdit->setText(QStringLiteral("/elsewhere"));
  const struct {
    QRadioButton* QVornaCalculateDialog::*where;
    const char* piece;
  } places[] = {
      {&QVornaCalculateDialog::DATAOUT_SelectedValueExportStoreAtRadio, "(/elsewhere)"},
      {&QVornaCalculateDialog::DATAOUT_SelectedValueExportSaveToFactorialDesignDefaultLocationRadio,
       "at default location"},
  };
  for (const auto& p : places) {
    SCOPED_TRACE(p.piece);
    QRadioButton* radio = dialog->*p.where;
    radio->setEnabled(true);
    radio->click();
    EXPECT_TRUE(dialog->destinationLabel->text().contains(QLatin1String(p.piece)))
        << dialog->destinationLabel->text().toStdString();
  }
}

// "calculate baseline" unticked by the user and the dialog closed stays unticked when the dialog
// is opened again, by the same entry or another one, whatever the navigator's box shows, and the
// study definition the run reads keeps it off; unticked and cancelled, the study's tick comes
// back. The baseline window of a study without one follows the navigator.
TEST_F(CalculateDialogRerun, AnUntickedBaselineStaysUntickedAtEveryShowing) {
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  QVornaDockWidgets::QVornaNavigator* nav = window->navigator;
  ASSERT_NE(nav, nullptr);
  window->doc->studyDefinition.CALCULATE_CalcBaseline = true;
  nav->calcBaselineCheck->setChecked(true);
  nav->MinBaseline = 1;
  nav->MaxBaseline = 4;
  window->OnANOVA();
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_TRUE(dialog->baselineGroup->isChecked());
  dialog->baselineGroup->setChecked(false);
  QTest::mouseClick(dialog->cancelAnovaButton, Qt::LeftButton);
  ASSERT_FALSE(dialog->isVisible());
  window->OnANOVA();
  EXPECT_TRUE(dialog->baselineGroup->isChecked());
  dialog->baselineGroup->setChecked(false);
  dialog->close();
  ASSERT_FALSE(dialog->isVisible());
  nav->MaxBaseline = 6;
  for (void (QVornaMain::*open)() :
       {&QVornaMain::OnANOVA, &QVornaMain::OnANOVAWithPermutations, &QVornaMain::OnTTest}) {
    (window.get()->*open)();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->baselineGroup->isChecked()) << dialog->windowTitle().toStdString();
    EXPECT_EQ(dialog->baselineEndSpin->value(), 6);
    EXPECT_FALSE(dialog->calculationLabel->text().contains(QStringLiteral(" baseline")));
    dialog->storeControls();
    EXPECT_FALSE(window->doc->studyDefinition.CALCULATE_CalcBaseline);
  }
  // Ticked again by the user: kept as well.
  dialog->baselineGroup->setChecked(true);
  dialog->close();
  window->OnANOVA();
  EXPECT_TRUE(dialog->baselineGroup->isChecked());
}

// Six files of a folder in the list of the toolkit's own dialog, a name typed in its name field
// and Return: the answer is the typed name. A new name for a result file (the list kept its six
// files selected and answered with the first), and one design file after six were typed at once
// (refused: one file at a time), and one folder of six.
TEST_F(CalculateDialogRerun, FileChoosersAnswerWithTheNameTypedLast) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  QStringList names;
  for (int k = 1; k <= 6; ++k) {
    names << QStringLiteral("d%1.vfd").arg(k);
    QFile file(folder.filePath(names.back()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("[FactorialDesign]\nNSubjects=%1\n").arg(k).toUtf8());
  }
  // Each step types one text into the open file dialog; the six files stay selected in its
  // list, as six quoted names leave them.
  QStringList typed;
  int step = 0;
  QString place = folder.path(); // the folder the dialog shows
  vornaTest::BoxAnswers boxes(QMessageBox::Ok);
  vornaTest::ModalAnswerer answerer([&](QWidget& w) {
    auto* files = qobject_cast<QFileDialog*>(&w);
    if (!files) {
      // The toolkit's own "replace it?" of a file the user did not name: No.
      if (auto* box = qobject_cast<QMessageBox*>(&w))
        box->done(QMessageBox::No);
      else
        w.close();
      return;
    }
    if (step >= typed.size()) {
      files->reject();
      return;
    }
    if (QDir::cleanPath(files->directory().absolutePath()) != QDir::cleanPath(place)) {
      files->setDirectory(place);
      return;
    }
    // Every file in view, whatever the chooser's first filter is.
    const QString everything = QStringLiteral("all files (*.*)");
    if (files->nameFilters().contains(everything) && files->selectedNameFilter() != everything) {
      files->selectNameFilter(everything);
      return;
    }
    auto* list = files->findChild<QListView*>(QStringLiteral("listView"));
    auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(name, nullptr);
    auto* model = list->model();
    if (model->rowCount(list->rootIndex()) < 6)
      return; // the folder is still being read: the next tick
    // As the name field selects them: through the selection model (the list itself takes one).
    const QModelIndex root = list->rootIndex();
    list->setFocus();
    list->selectionModel()->select(
        QItemSelection(model->index(0, 0, root), model->index(model->rowCount(root) - 1, 0, root)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Typed while the name field has no focus (as when the dialog is not the active window
    // again yet after a box): the list's selection is not undone.
    name->clearFocus();
    name->setText(typed.at(step++));
    // Posted: a box the dialog opens then is answered by this answerer's next round.
    QMetaObject::invokeMethod(
        name, [name] { QTest::keyClick(name, Qt::Key_Return); }, Qt::QueuedConnection);
  });
  answerer.start();

  dialog->DATAOUT_SelectedValueExportTextFileEdit->setText(folder.filePath(names.first()));
  typed = {QStringLiteral("result.txt")};
  dialog->OnTextFileOutBrowseButton();
  EXPECT_EQ(dialog->DATAOUT_SelectedValueExportTextFileEdit->text().toStdString(),
            QDir(folder.path()).filePath(QStringLiteral("result.txt")).toStdString());

  window->studyFolder = folder.path();
  typed = {QLatin1Char('"') + names.join(QStringLiteral("\" \"")) + QLatin1Char('"'), names[3]};
  step = 0;
  boxes.texts.clear();
  dialog->OnOpenFactorialDesign();
  EXPECT_EQ(step, 2);
  EXPECT_EQ(boxes.texts.filter(QStringLiteral("Only one file can be opened at a time")).size(), 1)
      << boxes.texts.join('\n').toStdString();
  EXPECT_EQ(dialog->currentDesignFile.toStdString(),
            QDir(folder.path()).filePath(names[3]).toStdString());
  EXPECT_EQ(dialog->NSubjectsSpin->value(), 4);

  // The source folder: one of six subfolders typed while all six are selected.
  QTemporaryDir folders;
  ASSERT_TRUE(folders.isValid());
  for (int k = 1; k <= 6; ++k)
    ASSERT_TRUE(QDir(folders.path()).mkdir(QStringLiteral("sub%1").arg(k)));
  place = folders.path();
  typed = {QStringLiteral("sub5")};
  step = 0;
  dialog->DATAIN_filesInFolderEdit->setText(folders.path());
  dialog->OnFilesInFolderBrowse();
  EXPECT_EQ(dialog->DATAIN_filesInFolderEdit->text().toStdString(),
            QDir(folders.path()).filePath(QStringLiteral("sub5")).toStdString());
}

} // namespace
} // namespace calculateDialogRerunTest
