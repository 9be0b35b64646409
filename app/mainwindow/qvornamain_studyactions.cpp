// The study actions: the results database's timing editor and deletion dialog, the value export
// and the study configuration each read the study definition first and open nothing when it
// fails; the default sensor configuration opens in the built-in editor.
#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/qvornaconfigurestudydialog.h"
#include "dialogs/qvornadeletedatadialog.h"
#include "dialogs/qvornatimingeditordialog.h"
#include "docks/qvornatexteditor.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"

#include <QtCore/QDir>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QRadioButton>

namespace QVornaMainWindow {

void QVornaMain::OnTimingEditor() {
  if (ReadDef(QString(), false, true) && timingEditorDialog)
    timingEditorDialog->showWithSavedGeometry();
}

void QVornaMain::OnDeleteDataAndSegments() {
  if (ReadDef(QString(), false, true) && deleteDataDialog)
    deleteDataDialog->showWithSavedGeometry();
}

void QVornaMain::OnValueExport() {
  if (!calculateDialog || !calculateDialog->takeOverFor(0) || !ReadDef(QString(), false, true) ||
      !calculateDialog)
    return;
  QVornaDialogs::QVornaCalculateDialog* dialog = calculateDialog;
  dialog->setCalculationType(0);
  dialog->setValueExportTabVisible(true);
  dialog->setPermutationTestTabVisible(false);
  dialog->setFactorialDesignTabVisible(false);
  dialog->setClusterLevelTabVisible(false);
  dialog->updateTabs();
  dialog->erperfDataGroup->setEnabled(true);
  dialog->databaseDataGroup->setEnabled(true);
  // Values go to a text file or the data sets; the factorial design is filled elsewhere.
  dialog->DATAOUT_SelectedValueExportSaveToFactorialDesignRadio->setEnabled(false);
  for (QRadioButton* radio :
       {dialog->DATAOUT_SelectedValueExportSaveToTextRadio,
        dialog->DATAOUT_SingleDatasetsOperationsOverwriteFilesRadio,
        dialog->DATAOUT_SingleDatasetsOperationsSaveRenamedCopiesRadio,
        dialog->DATAOUT_SingleDatasetsOperationsSaveToDifferentFolderFormatRadio})
    radio->setEnabled(true);
  dialog->AllSensorsAndTimePointRadio->setChecked(true);
  dialog->setValueExportButtonsVisible(true);
  if (dialog->exec() == QDialog::Accepted && calculateDialog) {
    // Only the export: no statistics run follows it.
    dialog->followUpAnova = false;
    dialog->followUpTTest = false;
    dialog->followUpAnovaWithPermutations = false;
    dialog->followUpTTestWithPermutations = false;
    dialog->followUpSourceLocalization = false;
    dialog->followUpClusterLevel = false;
    dialog->OnRunCalculation();
  }
  updateControlsForState(3, true, false, false);
}

void QVornaMain::OnConfigureStudy() {
  if (!configureStudyDialog)
    return;
  configureStudyDialog->mainWindow = this;
  if (!ReadDef(QString(), false, true) || !doc)
    return;
  const QVornaData::QVornaDef copy(doc->studyDefinition);
  configureStudyDialog->setDefinition(studyFolder, copy);
  configureStudyDialog->show();
}

void QVornaMain::OnEditDefautlVcfg() {
  const ApplicationSettings* settings = settingsRecord();
  if (!textEditor || !settings)
    return;
  textEditor->openTextFile(
      QDir(settings->resourcePath).filePath(QStringLiteral("ViewDefault/DefaultVcfg.txt")));
}

} // namespace QVornaMainWindow
