// The study folder: its box with the folder history and validity indicator, choosing a folder,
// the strict reading of its definition with the update/reset/edit dialog, the study log, and the
// reset, update and new-study operations on definition files.
#include "dialogs/qvornacreatestudyfolderdialog.h"
#include "dialogs/qvornajobdonedlg.h"
#include "docks/qvornalogger.h"
#include "docks/qvornatexteditor.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/pictograms.h"
#include "shell/settingsvalues.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

namespace QVornaMainWindow {

namespace {

const QString definitionName = QStringLiteral("qvornadef.ini");

// The definition file of a study folder as typed: the folder, a separator and the file name.
QString definitionIn(const QString& folder) { return folder + QLatin1Char('/') + definitionName; }

// A file refused for a binary value is neither read nor written: say that, not "unwritable".
void warnUnwritable(QWidget* parent, const QString& road, const QString& path) {
  const QString refused = QVornaShell::checkStoredValueFile(path);
  const QString text = refused.isEmpty()
                           ? QObject::tr("The study definition file could not be written:\n\n%1")
                                 .arg(QDir::toNativeSeparators(path))
                           : QObject::tr("The study definition file cannot be read:\n\n%1\n\n%2")
                                 .arg(QDir::toNativeSeparators(path), refused);
  QVornaUi::showMessage(parent, QMessageBox::Critical, road, text);
}

// Writes a complete default definition; a file already there is kept under a dated backup name.
bool writeDefaultDefinition(const QString& path) {
  QVornaData::QVornaDef definition(path);
  bool failed = false;
  definition.resetToDefaults(&failed, path, true);
  return !failed;
}

// The box's entries and current entry go to the settings store as soon as a folder is chosen.
void storeStudyFolderBox(const QComboBox& combo) {
  QStringList history;
  for (int i = 0; i < combo.count(); ++i)
    history << combo.itemText(i);
  storeStudyFolderChoice(history, combo.currentIndex());
}

} // namespace

void QVornaMain::showStudyFolderValidity(bool valid) {
  actionOpenDataFile->setEnabled(valid);
  actionResumeAnalysis->setEnabled(false); // the analysis control enables it
  actionConfigureStudy->setEnabled(valid);
  if (!validStudyFolderIndicator)
    return;
  validStudyFolderIndicator->setPixmap(QVornaIcons::pixmap(
      valid ? QStringLiteral("OK.greyed.png") : QStringLiteral("Warning.greyed.png"),
      validStudyFolderIndicator->size()));
  validStudyFolderIndicator->setToolTip(valid ? tr("Selected study folder is valid!")
                                              : tr("Selected study folder is invalid!"));
}

void QVornaMain::adoptStudyFolder(const QString& folder) {
  const QString previous = studyFolder;
  studyFolder = folder;
  if (QVornaBatchMan && folder != previous)
    QVornaBatchMan->followStudyFolder(previous);
}

void QVornaMain::updateStudyFolderStatus() {
  adoptStudyFolder(studyFolderCombo ? studyFolderCombo->currentText() : QString());
  // Only the file's presence counts here (this runs on every keystroke): the definition is read
  // when a study action needs it. An empty box is no study, whatever the working folder holds.
  const bool valid = !studyFolder.isEmpty() && QDir(studyFolder).exists() &&
                     QFileInfo(definitionIn(studyFolder)).isFile();
  showStudyFolderValidity(valid);
  updateControlsForState(0, true, false, false);
}

void QVornaMain::OnSelectHistoryStudyFolder(const QString&) {
  updateStudyFolderStatus();
  if (studyFolderCombo)
    storeStudyFolderBox(*studyFolderCombo);
}
void QVornaMain::OnStudyFolderEditTextChanged(const QString&) { updateStudyFolderStatus(); }
void QVornaMain::OnStudyFolderCurrentIndexChanged(int) { updateStudyFolderStatus(); }

void QVornaMain::addToStudyFolderHistory(const QString& folder) {
  if (!studyFolderCombo)
    return;
  QStringList history;
  for (int i = 0; i < studyFolderCombo->count(); ++i)
    history << studyFolderCombo->itemText(i);
  const qsizetype listed = history.indexOf(folder); // case-sensitive
  if (listed >= 0) {
    studyFolderCombo->setCurrentIndex(static_cast<int>(listed));
    storeStudyFolderBox(*studyFolderCombo);
    return;
  }
  // Selections alone keep at most eight folders; typed items beyond them go one per selection.
  if (history.size() > 7)
    history.removeFirst();
  history << folder;
  studyFolderCombo->clear();
  studyFolderCombo->addItems(history);
  studyFolderCombo->setCurrentIndex(studyFolderCombo->count() - 1);
  storeStudyFolderBox(*studyFolderCombo);
}

bool QVornaMain::offerToCreateDefinition(QWidget* parent, const QString& folder, bool silent) {
  const bool folderExists = !folder.isEmpty() && QDir(folder).exists();
  const QString path = definitionIn(folder);
  if (QFileInfo(path).isFile())
    return folderExists;
  // A folder that is not there gets nothing written: a workspace file or a typing slip would
  // otherwise decide where the program creates files.
  if (!folderExists)
    return false;
  const QString road = triggeringActionText(actionBrowseStudyFolder->iconText());
  if (!silent) {
    const QMessageBox::StandardButton answer = QVornaUi::showMessage(
        parent, QMessageBox::Question, road,
        tr("No study definition file (qvornadef.ini) was found in the selected directory. To use "
           "the selected folder as study folder, a definition file needs to be created. "),
        tr("Create the file now?"), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
    if (answer != QMessageBox::Ok)
      return false;
  }
  if (writeDefaultDefinition(path))
    return true;
  warnUnwritable(parent, road, path);
  return false;
}

void QVornaMain::OnSelectStudyFolder() {
  const QString folder =
      QVornaUi::chooseDirectory(nullptr, tr("Select a study folder:"),
                                studyFolderCombo ? studyFolderCombo->currentText() : QString());
  if (folder.isEmpty())
    return;
  const QString path = QDir::cleanPath(definitionIn(folder));
  const bool hasDefinition = offerToCreateDefinition(this, folder, false);
  addToStudyFolderHistory(folder);
  adoptStudyFolder(folder);
  if (!hasDefinition) {
    showStudyFolderValidity(false);
    return;
  }
  if (!ReadDef(path, false, true))
    return;
  showStudyFolderValidity(true);
  if (QVLog)
    QVLog->setLogFilePath(folder + QLatin1Char('/') + QStringLiteral("qvornalog.html"));
}

bool QVornaMain::selectStudyFolder(const QString& folder) {
  const QString path = QDir::cleanPath(definitionIn(folder));
  const bool hasDefinition = offerToCreateDefinition(this, folder, false);
  addToStudyFolderHistory(folder);
  adoptStudyFolder(folder);
  if (hasDefinition && ReadDef(path, false, true)) {
    showStudyFolderValidity(true);
    if (QVLog)
      QVLog->setLogFilePath(folder + QLatin1Char('/') + QStringLiteral("qvornalog.html"));
    return true;
  }
  showStudyFolderValidity(false);
  return false;
}

void QVornaMain::OnShowStudyLog() {
  const QString chooseOne = tr("Choose a study folder with File > Select studyfolder or in the "
                               "study folder box of the tool bar, or create a study with "
                               "Settings > New study.");
  const auto tell = [this](const QString& text) {
    QVornaUi::showMessage(this, QMessageBox::Information, actionShowStudyLog->iconText(), text);
  };
  // Without a study the log's path would name a file at the top of the file system.
  if (studyFolder.trimmed().isEmpty()) {
    tell(tr("No study is chosen yet, so there is no study log to show.\n") + chooseOne);
    return;
  }
  const QString folder = QDir::cleanPath(studyFolder);
  const QString log = folder + QLatin1Char('/') + QStringLiteral("qvornalog.html");
  // A log is shown wherever it is; without one the box says why there is none, not that a file
  // the user never made cannot be read.
  if (!QFileInfo(log).exists()) {
    if (!QFileInfo(folder).isDir())
      tell(tr("The study folder %1 does not exist, so there is no study log to show.\n")
               .arg(folder) +
           chooseOne);
    else if (!QFileInfo(definitionIn(folder)).isFile())
      tell(tr("The folder %1 holds no study (no %2), so there is no study log to show.\n")
               .arg(folder, definitionName) +
           chooseOne);
    else
      tell(tr("The study in %1 has no log yet: the analyses and the statistics write it "
              "(qvornalog.html) when they run in this study.")
               .arg(folder));
    return;
  }
  if (studyLogViewer)
    studyLogViewer->openHtmlFile(log);
}

bool QVornaMain::ReadDef(const QString& vornaDefFile, bool resetFieldIfError,
                         bool showDialogOnError) {
  if (!doc)
    return false;
  QVornaData::QVornaDef& definition = doc->studyDefinition;
  // Without a study folder the definition path would be "/qvornadef.ini": an update or reset
  // offered below would then write into the filesystem root.
  if (vornaDefFile.isEmpty() && studyFolder.trimmed().isEmpty()) {
    if (showDialogOnError)
      QVornaUi::warnNoStudyFolder(this);
    return false;
  }
  const QString path =
      vornaDefFile.isEmpty() ? QDir::cleanPath(definitionIn(studyFolder)) : vornaDefFile;
  bool incomplete = false;
  int count = 0;
  QString key;
  QString group;
  definition.checkAndRepair(&incomplete, &count, &key, &group, path, true);
  if (incomplete && resetFieldIfError) {
    bool notFound = false;
    definition.writeFieldDefault(&notFound, group, key);
    definition.checkAndRepair(&incomplete, &count, &key, &group, path, true);
  }
  definition.mainWindow = this;
  if (!incomplete)
    return true;
  if (!showDialogOnError)
    return false;

  // Many roads read the definition (an opening, a study chosen): the boxes name the one taken.
  const QString road = triggeringActionText(tr("Study definition"));
  const QMessageBox::StandardButton choice = QVornaUi::askWithButtons(
      this, QMessageBox::Critical, road,
      tr("An error occured while reading VORNA definition file:\n\n%1\n\nError code: %2, field "
         "\"%3\".\n\nMake sure the definition file exists and is a valid VORNAstudy definition "
         "file. Do you wish to update, reset or manually edit the defintionfile to create "
         "missing fields or correct errors? \n")
          .arg(definition.filePath)
          .arg(count)
          .arg(key),
      QString(),
      {{QMessageBox::Cancel, tr("Cancel"), QMessageBox::RejectRole},
       {QMessageBox::Reset, tr("Reset"), QMessageBox::ApplyRole},
       {QMessageBox::Yes, tr("Update"), QMessageBox::YesRole},
       {QMessageBox::Open, tr("Edit"), QMessageBox::ActionRole}},
      QMessageBox::Yes);
  if (choice == QMessageBox::Yes) {
    bool failed = false;
    definition.loadAndComplete(&failed, QString(), false);
    if (failed)
      warnUnwritable(this, road, definition.filePath);
    else
      QVornaUi::showMessage(this, QMessageBox::Information, road,
                            tr("The definition file was updated!"));
  } else if (choice == QMessageBox::Open) {
    editDefinitionFile(definition.filePath, key, road);
  } else if (choice == QMessageBox::Reset) {
    const QMessageBox::StandardButton sure = QVornaUi::showMessage(
        this, QMessageBox::Question, road,
        tr("Resetting the definition file will restore default values\n") +
            tr("for all settings. Do you really wish to continue?"),
        QString(), QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel);
    if (sure == QMessageBox::Ok) {
      bool failed = false;
      definition.resetToDefaults(&failed, QString(), false);
      if (failed)
        warnUnwritable(this, road, definition.filePath);
      else
        QVornaUi::showMessage(this, QMessageBox::Information, road,
                              tr("The definition file was reset!"));
    }
  }
  updateControlsForState(0, true, false, false);
  return false;
}

void QVornaMain::editDefinitionFile(const QString& path, const QString& key, const QString& road) {
  const ApplicationSettings* settings = settingsRecord();
  const auto builtIn = [&] {
    if (textEditor && textEditor->openTextFile(path))
      textEditor->find(key);
  };
  if (!settings || settings->useBuiltInTextEditor) {
    builtIn();
    return;
  }
  const QString program = settings->customTextEditorPath;
  if (program.isEmpty()) {
    QVornaUi::showMessage(
        this, QMessageBox::Information, road,
        tr("External text editor executable path is empty - loading file in built-in editor."));
    builtIn();
    return;
  }
  if (!textEditorProcess)
    textEditorProcess = new QProcess(this);
  // The program and the file as an argument list: no shell sees either.
  textEditorProcess->start(program, {path}, QIODevice::ReadWrite);
  if (textEditorProcess->waitForStarted(30000))
    return;
  QVornaUi::showMessage(
      this, QMessageBox::Critical, road,
      tr("Unable to launch text editor application (%1) - loading file in built-in editor.")
          .arg(program));
  builtIn();
}

QString QVornaMain::chooseDefinitionFile() {
  const QString folder = studyFolder.isEmpty() ? defPathSetting(1, QString()) : studyFolder;
  return QVornaUi::chooseOpenFile(nullptr, tr("Select definition file:"), folder,
                                  tr("Study definitions (qvornadef.ini)\nall files (*.*)"));
}

void QVornaMain::OnResetStudyDefinition() {
  const QString path = chooseDefinitionFile();
  if (path.isEmpty())
    return;
  // "all files" lets any file be chosen: the old content is kept under a dated backup name.
  QVornaData::QVornaDef definition(path);
  bool failed = false;
  definition.resetToDefaults(&failed, QString(), true);
  if (failed) {
    warnUnwritable(this, actionResetDef->iconText(), path);
    return;
  }
  // The filter pictures belong to the old settings.
  const QString filters = QDir::cleanPath(QFileInfo(path).absolutePath() + QLatin1Char('/') +
                                          QStringLiteral(".qvornastudy/filters"));
  QDir filterFolder(filters);
  if (filterFolder.exists())
    for (const QString& name :
         filterFolder.entryList({QStringLiteral("*.png")}, QDir::Files | QDir::Hidden))
      filterFolder.remove(name);
  QVornaUi::showMessage(this, QMessageBox::Information, actionResetDef->iconText(),
                        tr("The definition file was reset!"));
}

void QVornaMain::OnUpdateStudyDefinition() {
  const QString path = chooseDefinitionFile();
  if (path.isEmpty())
    return;
  QVornaData::QVornaDef definition(path);
  bool failed = false;
  definition.loadAndComplete(&failed, QString(), false);
  if (failed) {
    warnUnwritable(this, actionUpdateDef->iconText(), path);
    return;
  }
  QVornaUi::showMessage(this, QMessageBox::Information, actionUpdateDef->iconText(),
                        tr("The definition file was updated!"));
}

void QVornaMain::OnNewStudy() {
  QVornaDialogs::QVornaCreateStudyFolderDialog dialog;
  dialog.rootPathEdit->setText(QDir::cleanPath(QDir(studyFolder).absoluteFilePath("..")));
  if (!dialog.exec())
    return;
  const QString root = QDir(dialog.rootPathEdit->text()).absolutePath();
  const QString name = dialog.nameEdit->text();
  // The name is one folder inside root: an empty one, "." or ".." would put the definition into
  // root or above it (and move that study's definition aside).
  if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
      name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
    QVornaUi::showMessage(this, QMessageBox::Warning, actionNewStudy->iconText(),
                          tr("\"%1\" cannot name a study folder: give one to three characters "
                             "without a path separator.")
                              .arg(name));
    return;
  }
  const QString folder = root + QLatin1Char('/') + name;
  QDir(root).mkdir(name);
  if (!QFileInfo(folder).isDir()) {
    QVornaUi::showMessage(
        this, QMessageBox::Critical, actionNewStudy->iconText(),
        tr("The study folder could not be created:\n\n%1").arg(QDir::toNativeSeparators(folder)));
    return;
  }
  const QString path = definitionIn(folder);
  if (!writeDefaultDefinition(path)) {
    warnUnwritable(this, actionNewStudy->iconText(), path);
    return;
  }
  // The study just made is the one the user goes on with: in the study box, ready to configure,
  // and where choosing a study starts.
  selectStudyFolder(folder);
  if (jobDoneDialog)
    QVornaUi::execDialog(jobDoneDialog);
}

} // namespace QVornaMainWindow
