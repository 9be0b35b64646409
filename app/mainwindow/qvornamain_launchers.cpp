// Statistics launchers: the calculate dialog prepared for one kind of statistics (type, tabs,
// follow-up, run button) after checking for data and free statistics workers, and the return of
// a finished or stopped ANOVA.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornastatsdialog.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "shell/userdialogs.h"

#include <QtCore/QDebug>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QListWidget>

namespace QVornaMainWindow {

namespace {

// The values are only compared with LauncherSpec::followUp in launchStatistics, where each one
// raises a single flag of the dialog.
enum FollowUp {
  AnovaFollowUp,
  AnovaPermFollowUp,
  TTestFollowUp,
  TTestPermFollowUp,
  SourceLocalizationFollowUp,
  ClusterLevelFollowUp
};
// Names the button that gets OnRunCalculation in launchStatistics; with NoRunButton none of the
// three does.
enum RunButton { NoRunButton, RunAnovaButton, FindClustersButton, RunTTestButton };

} // namespace

// Everything that differs between the launchers. The launchers fill it by position, so a field
// added or moved here has to be matched in each of their braces, above all among the four
// neighbouring bools, where a swap would still compile.
struct QVornaMain::LauncherSpec {
  const char* noDataText;
  // This text and the title are only marked for translation by the launchers and are translated
  // when the box is shown; noDataText goes to the debug log as it is.
  const char* workerText;
  int calculationType;
  bool valueExport, factorialDesign, permutationTest, clusterLevel;
  int followUp;
  int runButton;
  // The widget changes of the launcher, on the dialog.
  void (*widgets)(QVornaMain& window, QVornaDialogs::QVornaCalculateDialog& dialog);
  // The title of its boxes where no menu entry started it.
  const char* title;
};

// Makes the results dialog if there is none yet and reuses it on later calls. The window is its
// parent and so deletes it. OnANOVAFinished loads results only when this dialog exists.
void QVornaMain::connectStatisticsLaunchers() {
  if (!statsDialog)
    statsDialog = new QVornaDialogs::QVornaStatsDialog(this);
  followStatsDialogInWindowsMenu();
}

void QVornaMain::launchStatistics(const LauncherSpec& spec) {
  // Without data sets the launcher ends with a debug line and no box, and the dialog is left as it
  // was.
  if (!doc || doc->dataSets.isEmpty()) {
    qDebug() << spec.noDataText;
    return;
  }
  QVornaDialogs::QVornaCalculateDialog* dialog = calculateDialog;
  // The dialog can refuse the new kind of statistics. It is asked before anything is changed, so a
  // refusal leaves its type, tabs and buttons alone.
  if (!dialog || !dialog->takeOverFor(spec.calculationType))
    return;
  dialog->setCalculationType(spec.calculationType);
  dialog->setValueExportTabVisible(spec.valueExport);
  dialog->setFactorialDesignTabVisible(spec.factorialDesign);
  dialog->setPermutationTestTabVisible(spec.permutationTest);
  dialog->setClusterLevelTabVisible(spec.clusterLevel);
  // Called after the four visibility settings, so that it works on the complete new set.
  dialog->updateTabs();
  // A worker that holds its stop mutex is still busy with an earlier run.
  for (QMutex* mutex : {&anovaStopMutex, &calculationStopMutex}) {
    // The lock is a probe: it waits up to 200 ms for each mutex, so at most about 400 ms for both,
    // and is released at once because nothing here needs to hold it.
    if (!mutex->tryLock(200)) {
      QVornaUi::showMessage(this, QMessageBox::Critical,
                            QVornaUi::actionTitle(sender(), tr(spec.title)), tr(spec.workerText),
                            QMessageBox::Ok);
      return;
    }
    mutex->unlock();
  }
  // All six flags are assigned on every launch, so the follow-up of an earlier launcher is cleared
  // and at most one is true.
  dialog->followUpAnova = spec.followUp == AnovaFollowUp;
  dialog->followUpAnovaWithPermutations = spec.followUp == AnovaPermFollowUp;
  dialog->followUpTTest = spec.followUp == TTestFollowUp;
  dialog->followUpTTestWithPermutations = spec.followUp == TTestPermFollowUp;
  dialog->followUpSourceLocalization = spec.followUp == SourceLocalizationFollowUp;
  dialog->followUpClusterLevel = spec.followUp == ClusterLevelFollowUp;
  // Runs after the tabs and flags are set and before the dialog is shown. Source localization
  // passes null and has no widget changes of its own.
  if (spec.widgets)
    spec.widgets(*this, *dialog);
  // At most one button starts a calculation: the one of the launcher that ran last.
  disconnect(dialog->runAnovaButton, &QAbstractButton::clicked, dialog,
             &QVornaDialogs::QVornaCalculateDialog::OnRunCalculation);
  // Without these disconnects each launch would add one more connection, and after three launches
  // of the same kind a single click would start the calculation three times. Only OnRunCalculation
  // is taken off; other slots of the buttons stay connected.
  disconnect(dialog->findClustersButton, &QAbstractButton::clicked, dialog,
             &QVornaDialogs::QVornaCalculateDialog::OnRunCalculation);
  disconnect(dialog->runTTestButton, &QAbstractButton::clicked, dialog,
             &QVornaDialogs::QVornaCalculateDialog::OnRunCalculation);
  if (spec.runButton == RunAnovaButton)
    connect(dialog->runAnovaButton, &QAbstractButton::clicked, dialog,
            &QVornaDialogs::QVornaCalculateDialog::OnRunCalculation);
  else if (spec.runButton == FindClustersButton)
    connect(dialog->findClustersButton, &QAbstractButton::clicked, dialog,
            &QVornaDialogs::QVornaCalculateDialog::OnRunCalculation);
  else if (spec.runButton == RunTTestButton)
    connect(dialog->runTTestButton, &QAbstractButton::clicked, dialog,
            &QVornaDialogs::QVornaCalculateDialog::OnRunCalculation);
  dialog->showModeless();
}

namespace {

// The window is not needed here, but the parameter has to stay: the function is stored in
// LauncherSpec::widgets, whose signature is the same for all launchers.
void anovaWidgets(QVornaMain&, QVornaDialogs::QVornaCalculateDialog& dialog) {
  dialog.closeButton->setEnabled(true);
  dialog.exportValuesButton->hide();
  dialog.runAnovaButton->setEnabled(true);
}

void tTestWidgets(QVornaMain&, QVornaDialogs::QVornaCalculateDialog& dialog) {
  dialog.closeButton->setEnabled(true);
  dialog.exportValuesButton->hide();
  // The t-test page (its type and number of subjects) in use and on view.
  dialog.ttestGroup->setChecked(true);
  // Rows count from 0, so this selects the seventeenth entry; inserting an entry above it in the
  // list means changing this number.
  dialog.calculatorList->setCurrentRow(16);
}

// For analysis types other than the two tested, FOIGroup keeps the visibility it had. The type
// comes from currentAnalysisType, so an override counts here as well.
void clusterWidgets(QVornaMain& window, QVornaDialogs::QVornaCalculateDialog& dialog) {
  dialog.closeButton->setEnabled(true);
  const int type = window.currentAnalysisType();
  if (type == QVorna::VIEWAVERAGE)
    dialog.FOIGroup->hide();
  else if (type == QVorna::VIEWWAVELET)
    dialog.FOIGroup->show();
  dialog.updateSensorNeighbourhood(1);
}

} // namespace

// The four bools show the value export and factorial design tabs and hide the permutation test and
// cluster level tabs.
void QVornaMain::OnANOVA() {
  launchStatistics({"trying to run ANOVA without data loaded...",
                    QT_TR_NOOP("Worker thread for ANOVA seems unavailable!"), 1, true, true, false,
                    false, AnovaFollowUp, RunAnovaButton, &anovaWidgets, QT_TR_NOOP("ANOVA")});
}

// Differs from OnANOVA in the calculation type, the visible permutation test tab, the follow-up
// and the title; button and widget changes are shared.
void QVornaMain::OnANOVAWithPermutations() {
  launchStatistics({"trying to run ANOVA without data loaded...",
                    QT_TR_NOOP("Worker thread for ANOVA seems unavailable!"), 2, true, true, true,
                    false, AnovaPermFollowUp, RunAnovaButton, &anovaWidgets,
                    QT_TR_NOOP("ANOVA with permutations")});
}

// Hides the factorial design tab, which both ANOVA launchers show, and leaves value export as the
// one visible tab of the four.
void QVornaMain::OnTTest() {
  launchStatistics({"trying to run t-Test without data loaded...",
                    QT_TR_NOOP("Worker thread for T-Test seems unavailable!"), 7, true, false,
                    false, false, TTestFollowUp, RunTTestButton, &tTestWidgets,
                    QT_TR_NOOP("T-Test")});
}

// Calculation types 7 and 8 are the pair that OnANOVAFinished recognises as t-tests, so a change
// of either number has to be made there too.
void QVornaMain::OnTTestWithPermutations() {
  launchStatistics({"trying to run t-Test without data loaded...",
                    QT_TR_NOOP("Worker thread for T-Test seems unavailable!"), 8, true, false, true,
                    false, TTestPermFollowUp, RunTTestButton, &tTestWidgets,
                    QT_TR_NOOP("T-Test with permutations")});
}

// The reverse of the other launchers' tabs: cluster level is the only one of the four shown, and
// value export is hidden.
void QVornaMain::OnClusterLevelAnalysis() {
  launchStatistics(
      {"trying to run cluster level analysis without data loaded...",
       QT_TR_NOOP("Worker thread for cluster-based permutation testing seems unavailable!"), 3,
       false, false, false, true, ClusterLevelFollowUp, FindClustersButton, &clusterWidgets,
       QT_TR_NOOP("Cluster-based permutation testing")});
}

// With NoRunButton the launch still disconnects the three buttons, so none keeps the calculation
// of an earlier launcher.
void QVornaMain::OnSourceLocalization() {
  launchStatistics({"trying to run source localization without data loaded...",
                    QT_TR_NOOP("Worker thread for source localization seems unavailable!"), 9, true,
                    false, false, false, SourceLocalizationFollowUp, NoRunButton, nullptr,
                    QT_TR_NOOP("Source localization")});
}

// Serves t-tests as well as ANOVAs, told apart by the calculation type of the task. Types 7 and 8
// are kept and any other becomes 1, so an ANOVA with permutations, type 2, is shown as type 1. The
// type is set first because shownDesign depends on it, and the results are loaded last.
void QVornaMain::OnANOVAFinished() {
  if (calculateDialog && statsDialog) {
    const FactorialDesign& design = calculateDialog->factorialDesign;
    const int type = calculateDialog->rThread.task->calculationType;
    // The window's title, rerun and change of design follow the request it shows.
    statsDialog->resultCalculationType = type == 7 || type == 8 ? type : 1;
    // A t-test's document has no factors to group by and read no data file: the design's are
    // those of the last ANOVA.
    statsDialog->setDesign(
        QVornaDialogs::QVornaStatsDialog::shownDesign(design, statsDialog->resultCalculationType));
    statsDialog->loadResults();
  }
  // Outside the condition, so the controls are requested even when a dialog is missing and no
  // results could be loaded.
  requestControlState(4, true, false, false);
}

// A stopped run makes the same control request as a finished one but leaves the results dialog as
// it was.
void QVornaMain::OnANOVACanceled() { requestControlState(4, true, false, false); }

} // namespace QVornaMainWindow
