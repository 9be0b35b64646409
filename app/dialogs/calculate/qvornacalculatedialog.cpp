// The calculate dialog's construction and destruction, its connections to its own editors, and
// how it is shown.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "dialogs/calculate/qvornaexportlistdialog.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/qvornafiltconfigdialog.h"
#include "mainwindow/qvornamain.h"
#include "shell/dialogfont.h"

#include <QtGui/QAction>
#include <QtSql/QSqlDatabase>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabWidget>

#include <initializer_list>

namespace QVornaDialogs {

namespace {

// An exclusive group of the dialog holding buttons, with automatic ids, in list order.
QButtonGroup* calcDialogButtonGroup(QDialog* dialog,
                                    std::initializer_list<QAbstractButton*> buttons) {
  auto* group = new QButtonGroup(dialog);
  for (QAbstractButton* button : buttons)
    group->addButton(button);
  return group;
}

// Keeps a scroll area no taller than the content it scrolls needs, so that a tall window gives
// the rest of its height to the widgets beside it rather than to empty scrolled room.
class HeightToContent : public QObject {
public:
  HeightToContent(QScrollArea& scrollArea, QWidget& scrolled)
      : QObject(&scrollArea), scroll(&scrollArea), content(&scrolled) {
    content->installEventFilter(this);
    cap();
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == content && event->type() == QEvent::LayoutRequest)
      cap();
    return false;
  }

private:
  // Only the height scrolls (no horizontal scroll bar takes room).
  void cap() {
    scroll->setMaximumHeight(content->minimumSizeHint().height() + 2 * scroll->frameWidth());
  }
  QScrollArea* scroll;
  QWidget* content;
};

} // namespace

QVornaCalculateDialog::QVornaCalculateDialog(QVornaMainWindow::QVornaMain* mainWindow)
    : QDialog(nullptr) {
  QVornaForms::setUp(*this, this);
  // The form greys the controls a choice governs by toggled(bool) to setEnabled(bool), from the
  // first change on; its initial states do not all agree (the database section stands enabled
  // beside the evoked data chosen). Each choice's state is applied once, before any other
  // connection exists.
  for (QAbstractButton* choice : findChildren<QAbstractButton*>())
    if (choice->isCheckable())
      Q_EMIT choice->toggled(choice->isChecked());
  for (QGroupBox* step : findChildren<QGroupBox*>())
    if (step->isCheckable())
      Q_EMIT step->toggled(step->isChecked());
  // The tab widget takes the height a taller window gives, not the spacer above it, so the
  // tabs do not float below an empty band.
  int tabRow = 0, column = 0, rowSpan = 0, columnSpan = 0;
  gridLayout_frame1->getItemPosition(gridLayout_frame1->indexOf(calculateTabWidget), &tabRow,
                                     &column, &rowSpan, &columnSpan);
  gridLayout_frame1->setRowStretch(tabRow, 1);
  calculatorStackWidget->removeWidget(PageMisc);
  setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
  fillingControls = false;
  clusterGroupsPending = false;
  resultsDatabase = nullptr;
  applyDialogFont(this, children());
  links.mainWindow = mainWindow;
  suppressSourceMessage = true;

  // The results database's modalities: a button opens its value list, a check box selects it.
  const std::pair<QAbstractButton*, void (QVornaCalculateDialog::*)()> databaseButtons[] = {
      {dataBaseEcgDataButton, &QVornaCalculateDialog::OnDataBaseEcgDataButton},
      {dataBaseEdaDataButton, &QVornaCalculateDialog::OnDataBaseEdaDataButton},
      {dataBasePulseDataButton, &QVornaCalculateDialog::OnDataBasePulseDataButton},
      {dataBaseRespDataButton, &QVornaCalculateDialog::OnDataBaseRespDataButton},
      {dataBaseSpectralDataButton, &QVornaCalculateDialog::OnDataBaseSpectralDataButton},
      {dataBaseEmgDataButton, &QVornaCalculateDialog::OnDataBaseEmgDataButton},
      {dataBaseStartleDataButton, &QVornaCalculateDialog::OnDataBaseStartleDataButton},
      {dataBaseCrossspectralDataButton, &QVornaCalculateDialog::OnDataBaseCrossspectralDataButton},
      {dataBaseIcgDataButton, &QVornaCalculateDialog::OnDataBaseIcgDataButton},
      {dataBaseBpDataButton, &QVornaCalculateDialog::OnDataBaseBpDataButton},
      {dataBaseAccelDataButton, &QVornaCalculateDialog::OnDataBaseAccelDataButton},
      {dataBaseTempDataButton, &QVornaCalculateDialog::OnDataBaseTempDataButton}};
  for (const auto& [button, slot] : databaseButtons)
    connect(button, &QAbstractButton::clicked, this, slot);
  const std::pair<QAbstractButton*, void (QVornaCalculateDialog::*)(bool)> databaseChecks[] = {
      {dataBaseEcgDataCheck, &QVornaCalculateDialog::OnDataBaseEcgDataCheck},
      {dataBaseEdaDataCheck, &QVornaCalculateDialog::OnDataBaseEdaDataCheck},
      {dataBasePulseDataCheck, &QVornaCalculateDialog::OnDataBasePulseDataCheck},
      {dataBaseRespDataCheck, &QVornaCalculateDialog::OnDataBaseRespDataCheck},
      {dataBaseSpectralDataCheck, &QVornaCalculateDialog::OnDataBaseSpectralDataCheck},
      {dataBaseEmgDataCheck, &QVornaCalculateDialog::OnDataBaseEmgDataCheck},
      {dataBaseStartleDataCheck, &QVornaCalculateDialog::OnDataBaseStartleDataCheck},
      {dataBaseCrossspectralDataCheck, &QVornaCalculateDialog::OnDataBaseCrossspectralDataCheck},
      {dataBaseIcgDataCheck, &QVornaCalculateDialog::OnDataBaseIcgDataCheck},
      {dataBaseBpDataCheck, &QVornaCalculateDialog::OnDataBaseBpDataCheck},
      {dataBaseAccelDataCheck, &QVornaCalculateDialog::OnDataBaseAccelDataCheck},
      {dataBaseTempDataCheck, &QVornaCalculateDialog::OnDataBaseTempDataCheck}};
  for (const auto& [check, slot] : databaseChecks)
    connect(check, &QAbstractButton::toggled, this, slot);
  connect(filesInDataBaseRadio, &QAbstractButton::toggled, this,
          &QVornaCalculateDialog::OnFilesInDataBaseRadio);
  connect(filesInBatchRadio, &QAbstractButton::toggled, this,
          &QVornaCalculateDialog::OnFilesInBatchRadio);
  // The parameter line names the baseline the job will take.
  connect(baselineGroup, &QGroupBox::toggled, this, &QVornaCalculateDialog::OnBaselineGroup);
  for (QAbstractButton* box : std::initializer_list<QAbstractButton*>{
           intervalValueAverageRadio, intervalValueMedianRadio, intervalValueSumRadio,
           intervalValueCountRadio, intervalValueMaximumRadio, intervalValueMinimumRadio,
           intervalValueFirstRadio, intervalValueStdRadio, intervalValueRmssdRadio})
    connect(box, &QAbstractButton::toggled, this, &QVornaCalculateDialog::updateIntervalValueNote);
  connect(databaseDataGroup, &QAbstractButton::toggled, this,
          &QVornaCalculateDialog::updateIntervalValueNote);
  updateIntervalValueNote();

  valueExportTabVisible = true;
  factorialDesignTabVisible = true;
  permutationTestTabVisible = true;
  clusterLevelTabVisible = true;

  filtConfigDialog = new QVornaFiltConfigDialog(this, {});
  calculatorThread.logMutex = &logMutex;
  calculatorThread.logFilePathMutex = &logFilePathMutex;
  calculatorThread.dialog = this;
  using QVornaDataProcessing::QVornaCalculatorThread;
  connect(&calculatorThread, &QVornaCalculatorThread::threadFinished, this,
          &QVornaCalculateDialog::OnCalculateThreadFinished);
  connect(&calculatorThread, &QVornaCalculatorThread::threadError, this,
          &QVornaCalculateDialog::OnCalculateThreadError);
  connect(&calculatorThread, &QVornaCalculatorThread::progress, this,
          &QVornaCalculateDialog::OnCalculateProgress);
  connect(&calculatorThread, &QVornaCalculatorThread::updateLog, this,
          &QVornaCalculateDialog::OnCalculateUpdateLog);
  connect(&calculatorThread, &QVornaCalculatorThread::updateLogFilePath, this,
          &QVornaCalculateDialog::OnCalculateUpdateLogFilePath);
  connect(&calculatorThread, &QVornaCalculatorThread::textFileWritten, this,
          &QVornaCalculateDialog::OnTextFileWritten);
  connect(&calculatorThread, &QVornaCalculatorThread::rTextFileWritten, this,
          &QVornaCalculateDialog::OnRTextFileWritten);
  // The main window answers the calculator's tasks as it answers the analysis thread's, and a
  // stop it holds for a run ends with that run, so the next request finds the worker free.
  if (mainWindow) {
    connect(&calculatorThread, &QVornaCalculatorThread::waitingForGuiTask, mainWindow,
            &QVornaMainWindow::QVornaMain::OnAnalysisWaitingForGuiTask);
    connect(&calculatorThread, &QThread::finished, mainWindow,
            &QVornaMainWindow::QVornaMain::releaseCalculationStop);
    connect(&rThread, &QThread::finished, mainWindow,
            &QVornaMainWindow::QVornaMain::releaseAnovaStop);
  }
  exportListDialog = new QVornaExportListDialog(this);

  for (int i = 0; i < 5; ++i) {
    recentFactorialDesigns << QString();
    recentCalculations << QString();
  }
  for (QAction*& action : recentFactorialDesignActions)
    action = new QAction(QString(), this);
  for (QAction*& action : recentCalculationActions)
    action = new QAction(QString(), this);
  recentFactorialDesignMenu = new QMenu();
  recentCalculationMenu = new QMenu();
  for (QAction* action : recentFactorialDesignActions)
    recentFactorialDesignMenu->addAction(action);
  for (QAction* action : recentCalculationActions)
    recentCalculationMenu->addAction(action);
  for (QAction* action : recentFactorialDesignActions)
    connect(action, &QAction::triggered, this, &QVornaCalculateDialog::OpenRecentFactorialDesign);
  for (QAction* action : recentCalculationActions)
    connect(action, &QAction::triggered, this, &QVornaCalculateDialog::OpenRecentCalculation);

  dataSourceButtonGroup = calcDialogButtonGroup(this, {databaseDataGroup, erperfDataGroup});
  selectedValuesOutputButtonGroup =
      calcDialogButtonGroup(this, {DATAOUT_SelectedValueExportSaveToFactorialDesignRadio,
                                   DATAOUT_SelectedValueExportSaveToTextRadio});
  singleDataSetOutputButtonGroup = calcDialogButtonGroup(
      this, {DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio,
             DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio,
             DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio,
             DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio});
  multipleDataSetOutputButtonGroup = calcDialogButtonGroup(
      this, {DATAOUT_MultipleDatasetsOperationsNameAutoSaveInFirstOpFolderRadio,
             DATAOUT_MultipleDatasetsOperationsNameAutoSaveInSTATSSubfolderRadio,
             DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderRadio,
             DATAOUT_MultipleDatasetsOperationsPromptForFilenameAndFolderRadio,
             DATAOUT_MultipleDatasetsOperationsLoadInWorkspaceDiffAvgRadio});
  differenceModeButtonGroup = calcDialogButtonGroup(
      this, {calcDifferencePairwiseRadio, calcDifferenceBlockwiseRadio,
             calcDifferenceUseReferenceRadio, calcDifferenceConditionFromConditionRadio});
  differenceReferenceButtonGroup = calcDialogButtonGroup(
      this, {calcDifferenceReferenceFromAllRadio, calcDifferenceAllFromReferenceRadio});
  averageModeButtonGroup = calcDialogButtonGroup(
      this, {calcAveragesByBlock, calcAverageByFactorialDesignRadio, calcAverageByConditionRadio});

  // The parameter line names the difference and average modes: it follows each choice at once.
  for (QButtonGroup* modes :
       {differenceModeButtonGroup, differenceReferenceButtonGroup, averageModeButtonGroup})
    connect(modes, &QButtonGroup::buttonToggled, this, &QVornaCalculateDialog::updateSummaryLabels);
  // So do the block-average choices, the median the file data's interval value may be, and
  // where the design-file output goes.
  for (QAbstractButton* choice : std::initializer_list<QAbstractButton*>{
           calcAveragesByBlockAllFileInBlockRadio, calcAveragesByBlockFilesAtBlockPositionRadio,
           intervalValueMedianRadio,
           DATAOUT_SelectedValueExportSaveToFactorialDesignDefaultLocationRadio})
    connect(choice, &QAbstractButton::toggled, this, &QVornaCalculateDialog::updateSummaryLabels);
  // The source and destination lines name the data-in and data-out choices and the names typed
  // beside them: each change shows at once, as the next run takes it.
  for (QAbstractButton* choice : std::initializer_list<QAbstractButton*>{
           DATAIN_openedDataSetsRadio, DATAIN_datasetsInBatchRadio, DATAIN_filesInFolderRadio,
           DATAOUT_SelectedValueExportSaveToTextRadio,
           DATAOUT_SelectedValueExportSaveToFactorialDesignRadio,
           DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio,
           DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio,
           DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio,
           DATAOUT_SingleDatasetsOperationsLoadInWorkspaceRadio})
    connect(choice, &QAbstractButton::toggled, this, &QVornaCalculateDialog::updateSummaryLabels);
  for (QLineEdit* name : std::initializer_list<QLineEdit*>{
           DATAIN_filesInFolderEdit, DATAOUT_SelectedValueExportTextFileEdit,
           DATAOUT_SelectedValueExportStoreAtEdit, DATAOUT_SingleDatasetsOperationsFindEdit,
           DATAOUT_SingleDatasetsOperationsReplaceWithEdit,
           DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderEdit,
           DATAOUT_MultipleDatasetsOperationsNameAutoSaveToSpecFolderEdit})
    connect(name, &QLineEdit::textChanged, this, &QVornaCalculateDialog::updateSummaryLabels);
  // A design over every sensor and time point takes no value step: the summary and the note
  // beside the choice follow it however it is set (a click, an entry, a design read).
  connect(AllSensorsAndTimePointRadio, &QAbstractButton::toggled, this,
          &QVornaCalculateDialog::updateSummaryLabels);
  updateDesignValueStepsNote();
  connect(databaseDataGroup, &QAbstractButton::toggled, this,
          &QVornaCalculateDialog::OnDatabaseDataGroup);
  connect(erperfDataGroup, &QAbstractButton::toggled, this,
          &QVornaCalculateDialog::OnErpErfDataGroup);
  connect(filesInBatchRadio, &QAbstractButton::toggled, this,
          &QVornaCalculateDialog::OnDatabaseDataFilesInBatch);
  connect(filesInDataBaseRadio, &QAbstractButton::toggled, this,
          &QVornaCalculateDialog::OnDatabaseDataFilesInDataBase);
  // After the form's accept(): an average shown without blocking runs from "Calculate".
  connect(exportValuesButton, &QAbstractButton::clicked, this,
          &QVornaCalculateDialog::OnCalculateButton);
  connect(rserveBackendRadio, &QAbstractButton::toggled, this,
          &QVornaCalculateDialog::updateRPackageEnabled);
  updateRPackageEnabled();
  connectEditors();
  // Its tallest tab is taller than a small screen: the tab shown scrolls, the close button stays.
  // The value export's step pages scroll beside the step list of their own, so that its Cancel
  // and Calculate below them stay in view on a small screen.
  // The one button of the calculation-file row that shows no window action: no calculation
  // file is written, as the window's entries for the others say.
  saveCalculationAsButton->setEnabled(false);
  saveCalculationAsButton->setToolTip(
      QVornaMainWindow::QVornaMain::notBuiltTip(tr("Save calculation as")));
  scrollWhereTaller(*calculatorStackWidget);
  // The factors scroll above the design's files, so that Cancel and Run ANOVA below them stay
  // in view on a small screen; on a tall one the factors show whole and the files take the rest.
  if (QScrollArea* factors = scrollWhereTaller(*factorialControlsFrame)) {
    factors->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    new HeightToContent(*factors, *factorialControlsFrame);
    if (auto* tab = qobject_cast<QGridLayout*>(factorialDesignTab->layout()))
      tab->setRowStretch(0, 1);
  }
  scrollWhereTaller(*calculateTabWidget);
  // Its form file is taller than the tab shown needs.
  openAtFormsHeight(*this);
}

// The factorial design's editors: every change of a factor's name, labels or cell count.
void QVornaCalculateDialog::connectEditors() {
  connect(SensorGroupsLabelsEdit, &QLineEdit::editingFinished, this,
          &QVornaCalculateDialog::OnLabelsEdited);
  // The sensor-group count reaches the labels slot, the interval count the count slot.
  connect(SensorGroupsNCellsSpin, &QSpinBox::valueChanged, this,
          &QVornaCalculateDialog::OnLabelsEdited);
  connect(IntevalsNCellsSpin, &QSpinBox::valueChanged, this,
          &QVornaCalculateDialog::OnNCellsEdited);
  connect(IntevalsLabelsEdit, &QLineEdit::editingFinished, this,
          &QVornaCalculateDialog::OnLabelsEdited);
  for (const WithinFactorControls& factor : withinFactorControls()) {
    connect(factor.check, &QAbstractButton::toggled, this, &QVornaCalculateDialog::OnFactorToggled);
    connect(factor.name, &QLineEdit::editingFinished, this, &QVornaCalculateDialog::OnLabelsEdited);
    connect(factor.cells, &QSpinBox::valueChanged, this, &QVornaCalculateDialog::OnNCellsEdited);
    connect(factor.labels, &QLineEdit::editingFinished, this,
            &QVornaCalculateDialog::OnLabelsEdited);
  }
  for (const BetweenFactorControls& factor : betweenFactorControls()) {
    connect(factor.check, &QAbstractButton::toggled, this, &QVornaCalculateDialog::OnFactorToggled);
    connect(factor.name, &QLineEdit::editingFinished, this, &QVornaCalculateDialog::OnLabelsEdited);
    connect(factor.groups, &QSpinBox::valueChanged, this, &QVornaCalculateDialog::OnNCellsEdited);
    connect(factor.groupNames, &QLineEdit::editingFinished, this,
            &QVornaCalculateDialog::OnLabelsEdited);
    connect(factor.groupVector, &QLineEdit::editingFinished, this,
            &QVornaCalculateDialog::OnLabelsEdited);
  }
  // The subject count and the data source change the files of the design, not the record's
  // factors: the list follows them where the user sees it.
  connect(NSubjectsSpin, &QSpinBox::valueChanged, this,
          &QVornaCalculateDialog::collectAndShowDesignFiles);
  connect(calculateTabWidget, &QTabWidget::currentChanged, this, [this] {
    if (calculateTabWidget->currentWidget() == factorialDesignTab)
      collectAndShowDesignFiles();
  });
  // The t-test page's files follow its type and number of subjects, and the data source when
  // the page comes into view.
  for (QRadioButton* kind :
       {TTEST_OneSampleStatus_2, TTEST_TwoSampleStatus_2, TTEST_PairedRepeatedStatus_2})
    connect(kind, &QAbstractButton::toggled, this, [this](bool on) {
      if (on)
        showTTestFiles();
    });
  connect(TTEST_NSubjectsSpin_2, &QSpinBox::valueChanged, this,
          &QVornaCalculateDialog::showTTestFiles);
  connect(calculatorStackWidget, &QStackedWidget::currentChanged, this, [this] {
    if (calculatorStackWidget->currentWidget() == PageTTest)
      showTTestFiles();
    // The reference list follows the data source when the page comes into view.
    if (calculatorStackWidget->currentWidget() == PageDifferences)
      fillDifferenceReferences();
  });
  connect(calcDifferenceUseReferenceRadio, &QAbstractButton::toggled, this, [this](bool on) {
    if (on)
      fillDifferenceReferences();
  });
}

std::array<QVornaCalculateDialog::WithinFactorControls, 4>
QVornaCalculateDialog::withinFactorControls() const {
  return {{{FirstCustomWithinCheck, FirstCustomWithinNameEdit, FirstCustomWithinNCellsSpin,
            FirstCustomWithinLabelsEdit},
           {SecondCustomWithinCheck, SecondCustomWithinNameEdit, SecondCustomWithinNCellsSpin,
            SecondCustomWithinLabelsEdit},
           {ThirdCustomWithinCheck, ThirdCustomWithinNameEdit, ThirdCustomWithinNCellsSpin,
            ThirdCustomWithinLabelsEdit},
           {FourthCustomWithinCheck, FourthCustomWithinNameEdit, FourthCustomWithinNCellsSpin,
            FourthCustomWithinLabelsEdit}}};
}

std::array<QVornaCalculateDialog::BetweenFactorControls, 3>
QVornaCalculateDialog::betweenFactorControls() const {
  return {{{FirstBetweenCheck, FirstBetweenNameEdit, FirstBetweenNGroupsSpin,
            FirstBetweenGroupNamesEdit, FirstBetweenGroupVecEdit},
           {SecondBetweenCheck, SecondBetweenNameEdit, SecondBetweenNGroupsSpin,
            SecondBetweenGroupNamesEdit, SecondBetweenGroupVecEdit},
           {ThirdBetweenCheck, ThirdBetweenNameEdit, ThirdBetweenNGroupsSpin,
            ThirdBetweenGroupNamesEdit, ThirdBetweenGroupVecEdit}}};
}

QVornaCalculateDialog::~QVornaCalculateDialog() {
  // A window of its own: only the dialog deletes it.
  delete exportListDialog;
  // The statistics thread's event loop ends with code 0; a run in progress finishes first.
  rThread.exit(0);
  rThread.wait();
  // The main window stops the calculator before; a dialog destroyed on its own must not leave
  // a running thread behind.
  calculatorThread.wakeGuiTaskWaiter();
  calculatorThread.quit();
  calculatorThread.wait();
  // The menus have no parent; the child dialog, button groups and actions go with the dialog.
  delete recentFactorialDesignMenu;
  delete recentCalculationMenu;
  delete resultsDatabase;
}

} // namespace QVornaDialogs
