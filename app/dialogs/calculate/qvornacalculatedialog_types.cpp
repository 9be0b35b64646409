// The calculate dialog per calculation type: title, buttons and permutation switch, the tabs,
// the selectable steps of the value export, and the locks of the two data sources.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "shell/userdialogs.h"

#include <QtWidgets/QListWidgetItem>

#include <cstring>
#include <utility>

namespace QVornaDialogs {

namespace {

// Which steps a type offers: 'S' selectable with its page, 'P' page only, '-' neither; one
// character per step row 0..18. Empty for a type without a row.
const char* calcDialogStepRow(int type) {
  switch (type) {
  case 0:
  case 1:
  case 2:
  case 3:
    return "SSSSSSSSSSSSS-----S";
  case 7:
  case 8:
    // The t-test page: its type and number of subjects.
    return "SSSSSSSSSSSSS---S-S";
  case 4:
    return "SPPPPPPPPPPPP-S---S";
  case 5:
    return "SPPPPPPPPPPPPS----S";
  case 9:
    return "SSSSSSSSSSSSS--S--S";
  default:
    return "";
  }
}

// Pages no database value passes through: the temporal filters (band-pass included), the
// spatial filter and the sensor groups.
QList<QWidget*> calcDialogDatabaseLockedPages(const Ui::QVornaCalculateDialog& form) {
  return {form.PageLowPass,  form.PageHighPass, form.PageStopBand,
          form.PagePassBand, form.PageSpatFilt, form.PageSensorGroup};
}

} // namespace

void QVornaCalculateDialog::setCalculationType(int type) {
  calculationType = type;
  updateIntervalValueNote();
  const bool designSet = links.mainWindow && links.mainWindow->actionSetFactorialDesign &&
                         links.mainWindow->actionSetFactorialDesign->isChecked();
  if (type == 1 || type == 2) {
    // Wavelet results add frequency as a within factor in place of the fourth custom one.
    const bool wavelet =
        links.mainWindow && links.mainWindow->currentAnalysisType() == QVorna::VIEWWAVELET;
    frequencyParentWidget->setVisible(wavelet);
    fourthCustomWithinWidget->setVisible(!wavelet);
    AllSensorsAndTimePointRadio->setText(
        wavelet ? tr("All sensors, timepoints and frequencies (do &not treat as factors)")
                : tr("All sensors and timepoints (do &not treat as factors)"));
    SelectedSensorsAndTimePointsRadio->setText(
        wavelet ? tr("Se&lected sensors, timepoints and frequencies:")
                : tr("Se&lected sensors and timepoints:"));
    FOIGroup->setVisible(wavelet);
  }
  // The t-tests' own run button; a code without a row leaves it.
  if (*calcDialogStepRow(type))
    runTTestButton->setVisible(type == 7 || type == 8);
  // The ANOVA's series counts the observed data as one of its runs; the t-test draws its
  // permutations on top of the observed data: the count says which it is.
  if (type == 1 || type == 2 || type == 7 || type == 8) {
    const bool tTest = type == 7 || type == 8;
    NPermsLabel->setText(tTest ? tr("Number of permutations:   ") : tr("Number of runs:   "));
    const QString tip =
        tTest ? tr("Permutations of the t-test, drawn on top of the observed data: the "
                   "permutation p counts N + 1 values, the observed one among them.")
              : tr("Runs of the series, the observed data included: N runs are the observed "
                   "data and N - 1 permutations, written to stats/STATS-0001 ... STATS-N.");
    NPermsLabel->setToolTip(tip);
    NPermSpin->setToolTip(tip);
    // The t-test's permutations are its own (sign flips of the pairs, relabelled groups): the
    // ANOVA's permutation type is not offered there.
    groupBox_perm1->setVisible(!tTest);
  }
  switch (type) {
  case 0:
    setWindowTitle(QStringLiteral("VORNA (Qt version) - Value export"));
    closeButton->setEnabled(true);
    closeButton->hide();
    cancelValueExportButton->show();
    cancelAnovaButton->hide();
    // A statistics entry may have hidden it: the export runs from this button.
    exportValuesButton->show();
    break;
  case 1:
    setWindowTitle(QStringLiteral("VORNA (Qt version) - Calculate ANOVA"));
    closeButton->setEnabled(designSet);
    closeButton->hide();
    cancelValueExportButton->hide();
    cancelAnovaButton->show();
    calcPermutationTestCheck->setChecked(false);
    break;
  case 2:
    setWindowTitle(QStringLiteral("VORNA (Qt version) - Calculate ANOVA with permutations"));
    closeButton->setEnabled(designSet);
    // As for the ANOVA: "Cancel" closes it; a second button that only closes would be a twin.
    closeButton->hide();
    cancelValueExportButton->hide();
    cancelAnovaButton->show();
    calcPermutationTestCheck->setChecked(true);
    break;
  case 3:
    setWindowTitle(QStringLiteral("VORNA (Qt version) - Cluster level statistics"));
    closeButton->setEnabled(true);
    closeButton->hide();
    break;
  case 4:
    setWindowTitle(QStringLiteral("VORNA (Qt version) - Calculate AVERAGE"));
    closeButton->setEnabled(true);
    closeButton->hide();
    // Shown without blocking: "Calculate" runs the average, "Cancel" closes the dialog.
    exportValuesButton->show();
    cancelValueExportButton->show();
    cancelAnovaButton->hide();
    break;
  case 5:
    setWindowTitle(QStringLiteral("VORNA (Qt version) - Calculate DIFFERENCE"));
    closeButton->setEnabled(true);
    closeButton->hide();
    exportValuesButton->show();
    break;
  case 7:
    setWindowTitle(QStringLiteral("VORNA (Qt version) - Calculate t-Test"));
    closeButton->hide();
    // "Run t-Test" runs it and "Cancel" beside it closes the dialog.
    cancelValueExportButton->show();
    cancelAnovaButton->hide();
    calcPermutationTestCheck->setChecked(false);
    break;
  case 8:
    setWindowTitle(QStringLiteral("VORNA (Qt version) - Calculate t-Test with permutations"));
    // As for the t-test: "Cancel" closes it; a second button that only closes would be a twin.
    closeButton->hide();
    cancelValueExportButton->show();
    cancelAnovaButton->hide();
    calcPermutationTestCheck->setChecked(true);
    break;
  case 9:
    setWindowTitle(QStringLiteral("VORNA (Qt version) - Calculate source localization"));
    closeButton->setEnabled(true);
    closeButton->hide();
    break;
  default:
    break;
  }
}

void QVornaCalculateDialog::updateTabs() {
  calculateTabWidget->clear();
  if (valueExportTabVisible)
    calculateTabWidget->addTab(valueExportTab, QStringLiteral("Value export"));
  if (factorialDesignTabVisible)
    calculateTabWidget->addTab(factorialDesignTab, QStringLiteral("Factorial design"));
  if (permutationTestTabVisible)
    calculateTabWidget->addTab(permuteTab, QStringLiteral("Permutation test"));
  if (clusterLevelTabVisible)
    calculateTabWidget->addTab(clusterLevelTab, QStringLiteral("Cluster level"));
  updateCalculateListEnabled();
}

bool QVornaCalculateDialog::takeOverFor(int type) {
  if (!isVisible())
    return true;
  if (type == calculationType) {
    // Opened again by its own entry: the fill that follows starts from what the user set.
    storeControls();
    return true;
  }
  const QString shown = windowTitle().section(QStringLiteral(" - "), 1);
  const QMessageBox::StandardButton answer = QVornaUi::showMessage(
      this, QMessageBox::Question, QVornaUi::kBoxTitle,
      tr("The calculate dialog is open for \"%1\".\nClose it and start the other calculation?")
          .arg(shown.isEmpty() ? windowTitle() : shown),
      QString(), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
  if (answer != QMessageBox::Ok)
    return false;
  // What the user set there is kept, as closing the window keeps it.
  storeControls();
  hide();
  return true;
}

void QVornaCalculateDialog::setValueExportButtonsVisible(bool show) {
  cancelValueExportButton->setVisible(show);
  cancelAnovaButton->setVisible(show);
  closeButton->setVisible(!show);
  // The export runs from this button; an ANOVA or t-test entry before may have hidden it.
  if (show)
    exportValuesButton->show();
}

void QVornaCalculateDialog::updateCalculateListEnabled() {
  const char* row = calcDialogStepRow(calculationType);
  if (!*row)
    return;
  for (int i = 0; i < calculatorList->count() && row[i]; ++i) {
    calculatorList->item(i)->setFlags(row[i] == 'S' ? Qt::ItemIsSelectable | Qt::ItemIsEnabled
                                                    : Qt::NoItemFlags);
    if (QWidget* page = calculatorStackWidget->widget(i))
      page->setEnabled(row[i] != '-');
  }
  if (databaseDataGroup->isChecked()) {
    for (QWidget* page : calcDialogDatabaseLockedPages(*this))
      page->setEnabled(false);
    // Their steps too, as the fill locks them: no database value passes through a filter.
    for (int step = 4; step <= 8; ++step)
      if (QListWidgetItem* item = calculatorList->item(step))
        item->setFlags(Qt::NoItemFlags);
  }
}

bool QVornaCalculateDialog::stepOffered(int row) const {
  const char* steps = calcDialogStepRow(calculationType);
  // A type without a row changes nothing in the list, so it takes nothing away either.
  if (!*steps)
    return true;
  return row >= 0 && row < static_cast<int>(std::strlen(steps)) && steps[row] == 'S';
}

void QVornaCalculateDialog::resetStepsNotOffered() {
  // The list offers the type's steps, however the dialog was set to it.
  updateCalculateListEnabled();
  // The switches of the steps 1 to 14; the source localization, t-test and rereference pages add
  // no step to a calculator job.
  const std::pair<int, QGroupBox*> switches[] = {
      {1, baselineGroup},           {2, calibrateGroup},          {3, normalizeGroup},
      {4, CALCULATE_LowPassGroup},  {5, CALCULATE_HighPassGroup}, {6, CALCULATE_StopbandGroup},
      {7, CALCULATE_PassBandGroup}, {8, SpatFiltGroup},           {9, gradientGroup},
      {10, sensorgroupGroup},       {11, intervalGroup},          {12, frequenciesGroup},
      {13, differencesGroup},       {14, averagesGroup},          {16, ttestGroup}};
  // Part of the fill: the switches' slots open no configuration and change no design choice.
  const bool filling = fillingControls;
  fillingControls = true;
  for (const auto& [row, group] : switches)
    if (!stepOffered(row))
      group->setChecked(false);
  // The statistics entries choose the design-file output themselves (greyed on purpose).
  const bool statistics =
      calculationType == 1 || calculationType == 2 || calculationType == 7 || calculationType == 8;
  if (!statistics && DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->isChecked() &&
      !DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->isEnabled())
    DATAOUT_SelectedValueExportSaveToTextRadio->setChecked(true);
  for (QRadioButton* radio : {DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio,
                              DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio,
                              DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio})
    if (radio->isChecked() && !radio->isEnabled())
      DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio->setChecked(true);
  fillingControls = filling;
  // An entry opens on a page it offers, never on a greyed one an earlier entry left in front.
  if (const QListWidgetItem* current = calculatorList->currentItem();
      current && !(current->flags() & Qt::ItemIsSelectable))
    calculatorList->setCurrentRow(0);
  updateDataOutPage();
}

void QVornaCalculateDialog::OnDatabaseDataGroup(bool checked) {
  if (!checked)
    return;
  for (QWidget* page : calcDialogDatabaseLockedPages(*this))
    page->setEnabled(false);
  // Database values come with timing files or marker tables, never with the dock's intervals.
  intervalsDockWidgetRadio->setEnabled(false);
  intervalsDockWidgetRadio->setChecked(false);
  timingFilesRadio->setEnabled(true);
  markerTablesRadio->setEnabled(true);
  if (intervalsDockWidgetRadio->isChecked())
    timingFilesRadio->setChecked(true);
  DATAOUT_SelectedValueExportSaveToTextRadio->setEnabled(true);
  DATAOUT_SelectedValueExportSaveToTextRadio->setChecked(true);
  DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio->setEnabled(false);
  for (QRadioButton* radio : {DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio,
                              DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio,
                              DATAOUT_SelectedValueExportSaveToFactorialDesignRadio}) {
    radio->setChecked(false);
    radio->setEnabled(false);
  }
  updateCalculateListEnabled();
}

void QVornaCalculateDialog::OnErpErfDataGroup(bool checked) {
  if (!checked)
    return;
  // The first data set supplies sensors, channel count and sample rate of an evoked export.
  const QVornaMainWindow::QVornaDoc* document = links.doc;
  const bool usable = document && !document->dataSets.isEmpty() && document->dataSets.first() &&
                      !document->dataSets.first()->dataTraces.empty();
  // The fill shows the study's source as it is, also with no data set open (the run refuses
  // evoked data until one is); the user's choice of it, or an entry's preset, goes back to the
  // database.
  if (!usable && !fillingControls) {
    databaseDataGroup->setChecked(true);
    if (!suppressSourceMessage)
      QVornaUi::askWithButtons(
          this, QMessageBox::Critical, QVornaUi::kBoxTitle,
          tr("Invalid configuration for ERP/ERF value export!"),
          tr("ERP/ERF value export requires at least one loaded dataset (using the VIEWAVERAGE "
             "analysis) to supply the sensor configuration, number of channels, sample rate, "
             "sensor groups etc. !") +
              QStringLiteral("\n\n") +
              tr("Export data source was changed back to \"Database data\"."),
          QList<QPair<QMessageBox::StandardButton, QString>>{{QMessageBox::Ok, tr("OK")}},
          QMessageBox::Ok);
    return;
  }
  for (QWidget* page : {PageLowPass, PageHighPass, PageStopBand, PageSpatFilt, PageSensorGroup})
    page->setEnabled(true);
  // For evoked data the interval manager dock is the only interval source.
  intervalsDockWidgetRadio->setEnabled(false);
  intervalsDockWidgetRadio->setChecked(true);
  for (QRadioButton* radio : {timingFilesRadio, markerTablesRadio}) {
    radio->setEnabled(false);
    radio->setChecked(false);
  }
  for (QRadioButton* radio : {DATAOUT_SelectedValueExportSaveToTextRadio,
                              DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio,
                              DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio,
                              DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio})
    radio->setEnabled(true);
  DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->setEnabled(false);
  if (DATAOUT_SelectedValueExportSaveToTextRadio->isChecked() ||
      DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->isChecked())
    DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio->setChecked(true);
  updateCalculateListEnabled();
}

void QVornaCalculateDialog::OnDatabaseDataFilesInBatch(bool checked) {
  if (checked)
    updateCalculateListEnabled();
}

void QVornaCalculateDialog::OnDatabaseDataFilesInDataBase(bool checked) {
  if (checked)
    updateCalculateListEnabled();
}

} // namespace QVornaDialogs
