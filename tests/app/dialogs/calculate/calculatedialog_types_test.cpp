// The calculate dialog per calculation type: titles, buttons and the permutation switch for every
// code, the wavelet texts of the ANOVA types, the tabs from their flags, the selectable steps,
// the locks of the two data sources, and the main window's entries that switch it.
#include "data/dataset.h"
#include "data/datatrace.h"
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/vornaresources.h"
#include "shell/names.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtCore/QSignalBlocker>
#include <QtGui/QAction>
#include <QtTest/QSignalSpy>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <memory>
#include <optional>

namespace {

using QVornaDialogs::QVornaCalculateDialog;
using QVornaMainWindow::QVornaMain;

// A loaded data set holding one trace, or none.
vornaData::vornaDataSet* calcTypesDataSet(bool withTrace) {
  auto* ds = new vornaData::vornaDataSet();
  if (withTrace) {
    auto* trace = new vornaData::vornaDataTrace();
    trace->Data = arma::vec(10, arma::fill::zeros);
    ds->dataTraces.push_back(trace);
  }
  return ds;
}

class CalculateDialogTypes : public ::testing::Test {
protected:
  void SetUp() override {
    window = vornaTest::mainWindow();
    dialog = window->calculateDialog;
  }
  void TearDown() override {
    dialog->hide();
    window.reset();
  }
  std::unique_ptr<QVornaMain> window;
  QVornaCalculateDialog* dialog = nullptr;
};

// Unset: the type leaves it as it was.
using Want = std::optional<bool>;
constexpr bool kDesignSet = true; // stands for "enabled exactly when the design action is checked"

TEST_F(CalculateDialogTypes, EachCodeSetsItsTitleButtonsAndPermutationSwitch) {
  struct Case {
    int type;
    const char* title; // null: unchanged
    Want closeEnabled;
    bool closeFollowsDesign;
    Want closeShown, cancelExportShown, cancelAnovaShown, permutations, calculateShown;
    Want runTTestShown;
  };
  const Want u;
  const Case cases[] = {
      {0, "VORNA (Qt version) - Value export", true, false, false, true, false, u, true, false},
      {1, "VORNA (Qt version) - Calculate ANOVA", u, kDesignSet, false, false, true, false, u,
       false},
      // Only "Cancel" closes it, as for the ANOVA.
      {2, "VORNA (Qt version) - Calculate ANOVA with permutations", u, kDesignSet, false, false,
       true, true, u, false},
      {3, "VORNA (Qt version) - Cluster level statistics", true, false, false, u, u, u, u, false},
      // Shown without blocking: "Calculate" and "Cancel".
      {4, "VORNA (Qt version) - Calculate AVERAGE", true, false, false, true, false, u, true,
       false},
      {5, "VORNA (Qt version) - Calculate DIFFERENCE", true, false, false, u, u, u, true, false},
      {6, nullptr, u, false, u, u, u, u, u, u},
      // "Run t-Test" beside "Cancel" on the value-export tab; only "Cancel" closes it.
      {7, "VORNA (Qt version) - Calculate t-Test", u, false, false, true, false, false, u, true},
      {8, "VORNA (Qt version) - Calculate t-Test with permutations", u, false, false, true, false,
       true, u, true},
      {9, "VORNA (Qt version) - Calculate source localization", true, false, false, u, u, u, u,
       false},
      {10, nullptr, u, false, u, u, u, u, u, u},
  };
  for (const Case& c : cases) {
    // From both opposite states, so that "unchanged" is told apart from a set value.
    for (bool before : {false, true}) {
      SCOPED_TRACE(testing::Message() << "type " << c.type << " from " << before);
      dialog->setWindowTitle(QStringLiteral("before"));
      dialog->closeButton->setEnabled(before);
      dialog->closeButton->setVisible(before);
      dialog->cancelValueExportButton->setVisible(before);
      dialog->cancelAnovaButton->setVisible(before);
      dialog->exportValuesButton->setVisible(before);
      dialog->runTTestButton->setVisible(before);
      dialog->calcPermutationTestCheck->setChecked(before);
      window->actionSetFactorialDesign->setChecked(!before);
      dialog->setCalculationType(c.type);
      EXPECT_EQ(dialog->calculationType, c.type);
      EXPECT_EQ(dialog->windowTitle(), c.title ? QLatin1String(c.title) : QLatin1String("before"));
      EXPECT_EQ(dialog->closeButton->isEnabled(),
                c.closeFollowsDesign ? !before : c.closeEnabled.value_or(before));
      EXPECT_EQ(!dialog->closeButton->isHidden(), c.closeShown.value_or(before));
      EXPECT_EQ(!dialog->cancelValueExportButton->isHidden(), c.cancelExportShown.value_or(before));
      EXPECT_EQ(!dialog->cancelAnovaButton->isHidden(), c.cancelAnovaShown.value_or(before));
      EXPECT_EQ(dialog->calcPermutationTestCheck->isChecked(), c.permutations.value_or(before));
      EXPECT_EQ(!dialog->exportValuesButton->isHidden(), c.calculateShown.value_or(before));
      EXPECT_EQ(!dialog->runTTestButton->isHidden(), c.runTTestShown.value_or(before));
    }
  }
}

// The ANOVA's series counts the observed data among its runs, the t-test draws its
// permutations on top of them: the count's label says which, whatever entry came before, and
// only the ANOVA offers the permutation type.
TEST_F(CalculateDialogTypes, ThePermutationCountSaysRunsOrPermutationsByEntry) {
  const struct {
    int type;
    const char* label;
    const char* tip;
  } cases[] = {
      {2, "Number of runs:", "N runs are the observed data and N - 1 permutations"},
      {8, "Number of permutations:", "on top of the observed data"},
      {1, "Number of runs:", "N runs are the observed data and N - 1 permutations"},
      {7, "Number of permutations:", "on top of the observed data"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    dialog->setCalculationType(c.type);
    EXPECT_EQ(dialog->NPermsLabel->text().trimmed(), QLatin1String(c.label));
    EXPECT_TRUE(dialog->NPermSpin->toolTip().contains(QLatin1String(c.tip)))
        << dialog->NPermSpin->toolTip().toStdString();
    // The permutation type is the ANOVA's: the t-test does not offer it.
    EXPECT_EQ(dialog->groupBox_perm1->isHidden(), c.type == 7 || c.type == 8);
  }
}

TEST_F(CalculateDialogTypes, AnovaTypesOfferFrequencyAsAFactorForWaveletsOnly) {
  struct Case {
    int analysis;
    int type;
    bool wavelet;
  };
  const Case cases[] = {{QVorna::VIEWWAVELET, 1, true},
                        {QVorna::VIEWWAVELET, 2, true},
                        {QVorna::VIEWAVERAGE, 1, false},
                        {QVorna::VIEWAVERAGE, 2, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "analysis " << c.analysis << " type " << c.type);
    window->setAnalysisType(c.analysis, false);
    dialog->setCalculationType(c.type);
    const auto expectWavelet = [this](bool wavelet) {
      EXPECT_EQ(!dialog->frequencyParentWidget->isHidden(), wavelet);
      EXPECT_EQ(!dialog->fourthCustomWithinWidget->isHidden(), !wavelet);
      EXPECT_EQ(!dialog->FOIGroup->isHidden(), wavelet);
      EXPECT_EQ(dialog->AllSensorsAndTimePointRadio->text(),
                wavelet ? QStringLiteral(
                              "All sensors, timepoints and frequencies (do &not treat as factors)")
                        : QStringLiteral("All sensors and timepoints (do &not treat as factors)"));
      EXPECT_EQ(dialog->SelectedSensorsAndTimePointsRadio->text(),
                wavelet ? QStringLiteral("Se&lected sensors, timepoints and frequencies:")
                        : QStringLiteral("Se&lected sensors and timepoints:"));
    };
    expectWavelet(c.wavelet);
    // A t-test afterwards, under the other analysis type, leaves the factor widgets alone.
    window->setAnalysisType(c.wavelet ? QVorna::VIEWAVERAGE : QVorna::VIEWWAVELET, false);
    dialog->setCalculationType(7);
    expectWavelet(c.wavelet);
  }
}

TEST_F(CalculateDialogTypes, TabsFollowTheirFlagsOnlyAtUpdateTabs) {
  dialog->setValueExportTabVisible(false);
  dialog->setFactorialDesignTabVisible(false);
  dialog->setPermutationTestTabVisible(false);
  dialog->setClusterLevelTabVisible(false);
  dialog->updateTabs();
  EXPECT_EQ(dialog->calculateTabWidget->count(), 0);
  dialog->setPermutationTestTabVisible(true);
  EXPECT_EQ(dialog->calculateTabWidget->count(), 0);
  dialog->updateTabs();
  ASSERT_EQ(dialog->calculateTabWidget->count(), 1);
  EXPECT_EQ(dialog->calculateTabWidget->widget(0), dialog->permuteTab);
  EXPECT_EQ(dialog->calculateTabWidget->tabText(0), QStringLiteral("Permutation test"));
  // Pages taken out are kept for the next time.
  dialog->setClusterLevelTabVisible(true);
  dialog->updateTabs();
  ASSERT_EQ(dialog->calculateTabWidget->count(), 2);
  EXPECT_EQ(dialog->calculateTabWidget->widget(1), dialog->clusterLevelTab);
}

// Per step row 0..18: 'S' selectable with its page enabled, 'P' page only, '-' neither.
struct StepCase {
  int type;
  const char* rows;
};
const StepCase kStepCases[] = {
    {0, "SSSSSSSSSSSSS-----S"}, {1, "SSSSSSSSSSSSS-----S"}, {2, "SSSSSSSSSSSSS-----S"},
    {3, "SSSSSSSSSSSSS-----S"}, {7, "SSSSSSSSSSSSS---S-S"}, {8, "SSSSSSSSSSSSS---S-S"},
    {4, "SPPPPPPPPPPPP-S---S"}, {5, "SPPPPPPPPPPPPS----S"}, {9, "SSSSSSSSSSSSS--S--S"},
};

void expectSteps(QVornaCalculateDialog& d, const char* rows, const char* lockedByDatabase = "") {
  ASSERT_EQ(d.calculatorList->count(), 19);
  for (int i = 0; i < 19; ++i) {
    SCOPED_TRACE(testing::Message()
                 << "row " << i << " " << d.calculatorList->item(i)->text().toStdString());
    const Qt::ItemFlags flags = d.calculatorList->item(i)->flags();
    const bool locked = lockedByDatabase[0] && lockedByDatabase[i] == 'x';
    // The filter steps (rows 4 to 8) cannot be chosen for database data; the sensor-group step
    // shows its locked page.
    const bool stepLocked = locked && i >= 4 && i <= 8;
    EXPECT_EQ(flags.testFlag(Qt::ItemIsSelectable), rows[i] == 'S' && !stepLocked);
    EXPECT_EQ(flags.testFlag(Qt::ItemIsEnabled), rows[i] == 'S' && !stepLocked);
    EXPECT_EQ(d.calculatorStackWidget->widget(i)->isEnabled(), rows[i] != '-' && !locked);
  }
}

TEST_F(CalculateDialogTypes, EachTypeOffersItsSteps) {
  for (const StepCase& c : kStepCases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    dialog->setCalculationType(c.type);
    dialog->updateTabs();
    expectSteps(*dialog, c.rows);
  }
  // Codes without a row leave rows and pages as the last type set them.
  for (int unlisted : {6, 10}) {
    dialog->setCalculationType(4);
    dialog->updateCalculateListEnabled();
    dialog->setCalculationType(unlisted);
    dialog->updateCalculateListEnabled();
    expectSteps(*dialog, "SPPPPPPPPPPPP-S---S");
  }
}

// What one entry switched on and the next does not offer (its step cannot be selected there) is
// off when the next entry shows the dialog: nothing greyed or hidden acts in its job.
TEST_F(CalculateDialogTypes, EachEntryStartsWithOnlyTheStepsItOffersSwitchedOn) {
  window->doc->dataSets.append(calcTypesDataSet(true));
  QVornaData::QVornaDef& d = window->doc->studyDefinition;
  const std::pair<int, QGroupBox * QVornaCalculateDialog::*> switches[] = {
      {1, &QVornaCalculateDialog::baselineGroup},
      {2, &QVornaCalculateDialog::calibrateGroup},
      {3, &QVornaCalculateDialog::normalizeGroup},
      {4, &QVornaCalculateDialog::CALCULATE_LowPassGroup},
      {5, &QVornaCalculateDialog::CALCULATE_HighPassGroup},
      {6, &QVornaCalculateDialog::CALCULATE_StopbandGroup},
      {7, &QVornaCalculateDialog::CALCULATE_PassBandGroup},
      {8, &QVornaCalculateDialog::SpatFiltGroup},
      {9, &QVornaCalculateDialog::gradientGroup},
      {10, &QVornaCalculateDialog::sensorgroupGroup},
      {11, &QVornaCalculateDialog::intervalGroup},
      {12, &QVornaCalculateDialog::frequenciesGroup},
      {13, &QVornaCalculateDialog::differencesGroup},
      {14, &QVornaCalculateDialog::averagesGroup}};
  for (const StepCase& c : kStepCases) {
    if (c.type == 7 || c.type == 8)
      continue;
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    // Everything on, as an earlier entry and the study left it, the baseline too.
    d.CALCULATE_CalcBaseline = true;
    d.CALCULATE_DataInDatabaseDataInDataBase = false;
    d.CALCULATE_DataInERPERF = true;
    d.CALCULATE_CalcCalibration = d.CALCULATE_CalcNorm = d.CALCULATE_CalcDerivative = true;
    d.CALCULATE_FilterLowPassStatus = d.CALCULATE_FilterHighPassStatus = true;
    d.CALCULATE_FilterStopBandStatus = d.CALCULATE_FilterPassBandStatus = true;
    d.CALCULATE_CalcSpatFilt = d.CALCULATE_CalcGroups = d.CALCULATE_CalcIntervals = true;
    d.CALCULATE_CalcDiff = d.CALCULATE_CalcAvg = true;
    d.CALCULATE_AverageBlockwiseStatus = d.CALCULATE_AverageBlockwiseAllFilesInBlockStatus = true;
    for (const auto& [row, group] : switches) {
      const QSignalBlocker quiet(dialog->*group);
      (dialog->*group)->setChecked(true);
    }
    dialog->calcAveragesByBlock->setChecked(true);
    dialog->calcAveragesByBlockAllFileInBlockRadio->setChecked(true);
    {
      const QSignalBlocker quiet(window->navigator->calcBaselineCheck);
      window->navigator->calcBaselineCheck->setChecked(true);
    }
    dialog->setCalculationType(c.type);
    dialog->updateTabs();
    dialog->showModeless();
    for (const auto& [row, group] : switches)
      EXPECT_EQ((dialog->*group)->isChecked(), c.rows[row] == 'S')
          << "row " << row << " " << dialog->calculatorList->item(row)->text().toStdString();
    const QString parameters = dialog->calculationLabel->text();
    EXPECT_EQ(parameters.contains(QStringLiteral(" baseline")), c.rows[1] == 'S')
        << parameters.toStdString();
    EXPECT_EQ(parameters.contains(QStringLiteral(" avg(block)")), c.rows[14] == 'S')
        << parameters.toStdString();
    dialog->hide();
  }
}

TEST_F(CalculateDialogTypes, DatabaseDataKeepsFilterAndSensorGroupPagesLockedForEveryType) {
  // Low-, high-, stop- and band-pass, spatial filter, sensor groups.
  const char* locked = "....xxxxx.x........";
  window->doc->dataSets.append(calcTypesDataSet(true));
  dialog->intervalGroup->setChecked(true); // its interval sources are in use
  dialog->erperfDataGroup->setChecked(true);
  dialog->intervalsDockWidgetRadio->setChecked(true);
  dialog->databaseDataGroup->click();
  ASSERT_TRUE(dialog->databaseDataGroup->isChecked());
  // Database values come with timing files or marker tables and go to a text file.
  EXPECT_FALSE(dialog->intervalsDockWidgetRadio->isEnabled());
  EXPECT_FALSE(dialog->intervalsDockWidgetRadio->isChecked());
  EXPECT_TRUE(dialog->timingFilesRadio->isChecked());
  EXPECT_TRUE(dialog->markerTablesRadio->isEnabled());
  EXPECT_TRUE(dialog->DATAOUT_SelectedValueExportSaveToTextRadio->isChecked());
  for (QRadioButton* radio :
       {dialog->DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio,
        dialog->DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio,
        dialog->DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio,
        dialog->DATAOUT_SelectedValueExportSaveToFactorialDesignRadio})
    EXPECT_FALSE(radio->isEnabled()) << radio->objectName().toStdString();
  for (const StepCase& c : kStepCases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    dialog->setCalculationType(c.type);
    dialog->updateTabs();
    expectSteps(*dialog, c.rows, locked);
  }
  // Evoked data frees the pages again and takes its intervals from the dock.
  dialog->setCalculationType(0);
  dialog->erperfDataGroup->click();
  ASSERT_TRUE(dialog->erperfDataGroup->isChecked());
  expectSteps(*dialog, kStepCases[0].rows);
  EXPECT_TRUE(dialog->intervalsDockWidgetRadio->isChecked());
  EXPECT_FALSE(dialog->intervalsDockWidgetRadio->isEnabled());
  EXPECT_FALSE(dialog->timingFilesRadio->isEnabled() || dialog->timingFilesRadio->isChecked());
  EXPECT_FALSE(dialog->markerTablesRadio->isEnabled() || dialog->markerTablesRadio->isChecked());
  EXPECT_TRUE(dialog->DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio->isChecked());
  EXPECT_FALSE(dialog->DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->isEnabled());
}

TEST_F(CalculateDialogTypes, EvokedDataWithoutAUsableDataSetGoesBackToDatabaseData) {
  const QString message = QStringLiteral(
      "Invalid configuration for ERP/ERF value export!\n\n"
      "ERP/ERF value export requires at least one loaded dataset (using the VIEWAVERAGE analysis) "
      "to supply the sensor configuration, number of channels, sample rate, sensor groups etc. "
      "!\n\nExport data source was changed back to \"Database data\".");
  struct Case {
    const char* what;
    int dataSets;    // loaded data sets
    bool firstTrace; // the first one holds a trace
    bool usable;
  };
  const Case cases[] = {{"nothing loaded", 0, false, false},
                        {"first data set without traces", 2, false, false},
                        {"a data set with a trace", 1, true, true}};
  for (const Case& c : cases) {
    for (bool suppressed : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.what << (suppressed ? ", suppressed" : ""));
      qDeleteAll(window->doc->dataSets);
      window->doc->dataSets.clear();
      for (int i = 0; i < c.dataSets; ++i)
        window->doc->dataSets.append(calcTypesDataSet(i == 0 ? c.firstTrace : true));
      dialog->databaseDataGroup->setChecked(true);
      dialog->suppressSourceMessage = suppressed;
      vornaTest::BoxAnswers boxes(QMessageBox::Ok);
      dialog->erperfDataGroup->click();
      EXPECT_EQ(dialog->erperfDataGroup->isChecked(), c.usable);
      EXPECT_EQ(dialog->databaseDataGroup->isChecked(), !c.usable);
      EXPECT_EQ(boxes.texts, c.usable || suppressed ? QStringList() : QStringList{message});
    }
  }
}

// The statistics entries hide "Calculate"; a value export or a difference after them shows it.
TEST_F(CalculateDialogTypes, ValueExportAfterAStatisticsEntryShowsCalculate) {
  vornaTest::TemporaryStudy study(*window); // the value export reads the definition first
  window->doc->dataSets.append(calcTypesDataSet(true));
  struct Case {
    void (QVornaMain::*statistics)();
    void (QVornaMain::*calculation)();
    const char* what;
  };
  const Case cases[] = {
      {&QVornaMain::OnANOVA, &QVornaMain::OnValueExport, "ANOVA, value export"},
      {&QVornaMain::OnTTest, &QVornaMain::OnValueExport, "t-test, value export"},
      {&QVornaMain::OnANOVA, &QVornaMain::OnERPERFDifferences, "ANOVA, difference"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    (window.get()->*c.statistics)();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_TRUE(dialog->exportValuesButton->isHidden());
    dialog->hide();
    bool calculateShown = false;
    QString title;
    vornaTest::ModalAnswerer answer(QStringLiteral("QVornaCalculateDialog"), [&](QWidget& modal) {
      auto* d = static_cast<QVornaCalculateDialog*>(&modal);
      calculateShown = d->exportValuesButton->isVisible();
      title = d->windowTitle();
      d->reject();
    });
    (window.get()->*c.calculation)();
    EXPECT_EQ(answer.answered, 1);
    EXPECT_TRUE(calculateShown) << title.toStdString();
  }
}

} // namespace

namespace {

// Database values pass through no filter: a tick of a modality after the switch to database
// data leaves the filter steps unselectable, as the fill leaves them.
TEST_F(CalculateDialogTypes, DatabaseDataOffersNoFilterStepAfterAModalityTick) {
  vornaTest::TemporaryStudy study(*window);
  window->doc->dataSets.append(calcTypesDataSet(true));
  dialog->setCalculationType(0);
  dialog->updateTabs();
  dialog->showModeless();
  dialog->erperfDataGroup->click();
  dialog->databaseDataGroup->click();
  dialog->dataBaseEcgDataCheck->click();
  dialog->filesInDataBaseRadio->click();
  for (int row = 4; row <= 8; ++row) {
    SCOPED_TRACE(dialog->calculatorList->item(row)->text().toStdString());
    EXPECT_EQ(dialog->calculatorList->item(row)->flags(), Qt::NoItemFlags);
    EXPECT_FALSE(dialog->calculatorStackWidget->widget(row)->isEnabled());
  }
}

// "ANOVA with permutations" opens with permutations on whatever design was read, the ANOVA with
// them off; only "Cancel" closes either; the R package is a choice of the R backend only.
TEST_F(CalculateDialogTypes, PermutationEntryKeepsItsSwitchAndThePackageFollowsTheBackend) {
  vornaTest::TemporaryStudy study(*window);
  window->doc->studyDefinition.filePath = study.definitionPath();
  window->doc->dataSets.append(calcTypesDataSet(true));
  FactorialDesign stored;
  stored.NSubjects = 2;
  for (bool permutations : {false, true}) {
    SCOPED_TRACE(permutations ? "stored with permutations" : "stored without permutations");
    stored.CalculatePermutationsStatus = permutations;
    ASSERT_TRUE(stored.writeDesignFile(study.definitionPath()));
    window->OnANOVAWithPermutations();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->NSubjectsSpin->value(), 2); // the design was read
    EXPECT_TRUE(dialog->calcPermutationTestCheck->isChecked());
    EXPECT_TRUE(dialog->closeButton->isHidden());
    EXPECT_FALSE(dialog->cancelAnovaButton->isHidden()); // on the design tab
    dialog->hide();
    window->OnANOVA();
    EXPECT_FALSE(dialog->calcPermutationTestCheck->isChecked());
    dialog->hide();
  }
  dialog->vornaBackendRadio->click();
  EXPECT_FALSE(dialog->rPackageGroup->isEnabled());
  dialog->rserveBackendRadio->click();
  EXPECT_TRUE(dialog->rPackageGroup->isEnabled());
  dialog->vornaBackendRadio->click();
  // The end of a statistics run frees the choices the run locked, not the package.
  dialog->unlockFactorialDesign();
  EXPECT_TRUE(dialog->statisticsBackendGroup->isEnabled());
  EXPECT_FALSE(dialog->rPackageGroup->isEnabled());
}

// Ctrl+A (the averages entry) while a statistic is on screen asks first; agreed, the statistic's
// settings are kept and the averages dialog can be run and closed from its own buttons.
TEST_F(CalculateDialogTypes, AnotherEntryAsksBeforeTakingTheDialogOverAndAveragesHaveButtons) {
  vornaTest::TemporaryStudy study(*window);
  window->doc->studyDefinition.filePath = study.definitionPath();
  // Averages opened, as the entries need them: the opening turns them on.
  window->setAnalysisType(QVorna::VIEWAVERAGE, false);
  window->doc->dataSets.append(calcTypesDataSet(true));
  window->updateDataActions();
  window->OnANOVA();
  ASSERT_TRUE(dialog->isVisible());
  dialog->erperfDataGroup->click();
  ASSERT_TRUE(dialog->erperfDataGroup->isChecked());
  // Its own entry again keeps what the user set, without a question.
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Cancel);
    window->OnANOVA();
    EXPECT_EQ(boxes.texts, QStringList());
  }
  EXPECT_TRUE(dialog->erperfDataGroup->isChecked());
  ASSERT_TRUE(window->actionERPERFAverages);
  ASSERT_EQ(window->actionERPERFAverages->shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Cancel);
    window->actionERPERFAverages->trigger();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts.front().contains(QStringLiteral("Calculate ANOVA")))
        << boxes.texts.front().toStdString();
  }
  EXPECT_EQ(dialog->calculationType, 1);
  EXPECT_GE(dialog->calculateTabWidget->indexOf(dialog->factorialDesignTab), 0);
  EXPECT_TRUE(dialog->erperfDataGroup->isChecked());
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    window->actionERPERFAverages->trigger();
    EXPECT_EQ(boxes.texts.size(), 1);
  }
  ASSERT_EQ(dialog->calculationType, 4);
  ASSERT_TRUE(dialog->isVisible());
  // The evoked data chosen for the ANOVA are what the averages dialog shows.
  EXPECT_TRUE(window->doc->studyDefinition.CALCULATE_DataInERPERF);
  EXPECT_TRUE(dialog->erperfDataGroup->isChecked());
  EXPECT_TRUE(dialog->exportValuesButton->isVisible());
  EXPECT_TRUE(dialog->cancelValueExportButton->isVisible());
  dialog->cancelValueExportButton->click();
  EXPECT_FALSE(dialog->isVisible());

  // "Calculate" starts the average, with no statistic of the earlier entry after it.
  window->OnERPERFAverages();
  ASSERT_TRUE(dialog->isVisible());
  QSignalSpy finished(&dialog->calculatorThread, &QThread::finished);
  {
    vornaTest::BoxAnswers boxes(QMessageBox::Ok);
    dialog->exportValuesButton->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->followUpAnova);
    EXPECT_TRUE(finished.count() > 0 || finished.wait(20000));
  }
}

} // namespace
