// The analysis control states: which of the study, type, format, open, resume and save
// controls the user may use while no analysis, a finished stage, an opening or a run is current.
#include "docks/qvornadatabasesignallist.h"
#include "docks/qvornalogger.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "shell/userdialogs.h"

#include <QtCore/QMutexLocker>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStatusBar>

#include <array>

namespace QVornaMainWindow {

namespace {

// One row per control state 0 to 4: new workspace, the type and format buttons, the open button,
// the study-folder box, its resize grip, its status label, browsing for a study, resume, and the
// default of "Save edited data".
struct ControlRow {
  bool newWorkspace, typeButton, formatButton, openButton, studyCombo, resizeGrip, statusLabel,
      browseStudy, resume, save;
};
constexpr std::array<ControlRow, 5> kControlRows = {{
    {true, true, true, true, true, true, true, true, false, false},
    {true, false, false, false, false, false, false, false, true, true},
    {false, false, false, false, false, false, false, false, false, false},
    {true, false, false, false, false, false, false, false, false, true},
    {true, false, false, true, false, true, true, false, false, false},
}};

void enable(QWidget* widget, bool on) {
  if (widget)
    widget->setEnabled(on);
}

} // namespace

void QVornaMain::updateControlsForState(int state, bool remember, bool overrideSave,
                                        bool saveEnabled) {
  if (batchRunning)
    return;
  int analysis = -1;
  int format = -1;
  currentAnalysisType(&analysis);
  currentDataFormat(&format);
  if (analysis < 0 || format < 0)
    return;
  if (remember)
    controlState = state;
  if (state < 0 || state >= static_cast<int>(kControlRows.size()))
    return;
  if (statusBar()->currentMessage() == analysisEndedMessage())
    statusBar()->clearMessage();
  const ControlRow& row = kControlRows[static_cast<std::size_t>(state)];
  actionNewVorna->setEnabled(row.newWorkspace);
  enable(analysisTypeToolButton, row.typeButton);
  enable(dataFormatToolButton, row.formatButton);
  enable(openDataFileButton, row.openButton);
  enable(studyFolderCombo, row.studyCombo);
  enable(studyFolderComboGrip, row.resizeGrip);
  enable(validStudyFolderIndicator, row.statusLabel);
  actionBrowseStudyFolder->setEnabled(row.browseStudy);
  actionResumeAnalysis->setEnabled(row.resume);
  // The button says what it leads to where that is the save, not another stage to inspect.
  actionResumeAnalysis->setToolTip(
      row.resume && resumeSavesEcgResults()
          ? tr("Resume analysis: compute the beat parameters and save the results (the last "
               "stage)")
          : QVornaUi::entryWords(actionResumeAnalysis->text()));
  bool save = row.save;
  // Viewing data leaves nothing to save while it runs.
  if (state == 3 && analysis >= QVorna::VIEWRAW && analysis <= QVorna::VIEWRESULTS)
    save = false;
  // A save run of another analysis would run its stage again or store nothing, and say "done.".
  const bool savesEdits = analysisSavesEdits(analysis);
  enableWithTip(actionSaveData, savesEdits && (overrideSave ? saveEnabled : save),
                savesEdits ? QString()
                           : tr("Save edited data: this analysis has no edits to save; its "
                                "stages store its results."));
}

bool QVornaMain::analysisSavesEdits(int analysis) {
  return analysis == QVorna::ECG || analysis == QVorna::EDA || analysis == QVorna::STARTLE ||
         analysis == QVorna::MARKER;
}

QString QVornaMain::analysisEndedMessage() const {
  return analysisEndedMessage(actionResumeAnalysis && actionResumeAnalysis->isEnabled());
}

QString QVornaMain::analysisEndedMessage(bool resumable) const {
  // The actions' own words, as the tool bar's buttons show them.
  const auto named = [](const QAction* a) {
    const QString keys = a->shortcut().toString(QKeySequence::NativeText);
    return QStringLiteral("\"%1\"").arg(QVornaUi::entryWords(a->text())) +
           (keys.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(keys));
  };
  // The results view goes on in its dock: every plot is one short run.
  if (currentAnalysisType() == QVorna::VIEWRESULTS && QVornaDBSignalList &&
      QVornaDBSignalList->isEnabled())
    return tr("The results view is ready: choose a table in \"Source table:\", drag columns onto "
              "\"Y:\" (and onto \"Plots:\" or \"Lines:\" to group by them), then press "
              "\"update\".");
  // A stage that waits for the user is no ended analysis: the way on is to resume it. The ECG's
  // way on after its P/Q/S/T stage is its save.
  if (resumable && resumeSavesEcgResults())
    return tr("The P/Q/S/T stage has ended: press %1 on the tool bar to compute the beat "
              "parameters and save the results (the last stage), or %2 to start anew.")
        .arg(named(actionResumeAnalysis), named(actionNewVorna));
  if (resumable)
    return tr("The stage has ended: press %1 on the tool bar to go on, or %2 to start anew.")
        .arg(named(actionResumeAnalysis), named(actionNewVorna));
  return tr("The analysis has ended: press %1 on the tool bar to choose the study, the "
            "analysis, the data format and the next recording.")
      .arg(named(actionNewVorna));
}

bool QVornaMain::resumeSavesEcgResults() const {
  return currentAnalysisType() == QVorna::ECG && currentStage + 1 == lastStageIndex();
}

void QVornaMain::noteWayOnAfterAnalysis(bool queueChecked) {
  if (batchRunning || !studyFolderCombo || studyFolderCombo->isEnabled() ||
      !actionNewVorna->isEnabled())
    return;
  if (queueChecked) {
    QMutexLocker lock(&analysisJobs.mutex);
    if (analysisJobs.jobsStarted < analysisJobs.jobFiles.size())
      return;
  }
  statusBar()->showMessage(analysisEndedMessage());
}

void QVornaMain::OnAnalysisTimer() {
  if (QVLog)
    QVLog->appendHtml(QStringLiteral("prepro timing event!\n"));
}

} // namespace QVornaMainWindow
