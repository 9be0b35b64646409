// The study dialog's sensor-configuration page (the list of configuration files, opening one of
// them or their folder), opening the study's own definition file as text, and the marker page's
// line-table remove and absolute length.
//
// Outside programs (text editor, file browser) are started detached as a program with an
// argument list: no shell sees the settings or the file names, and the program outlives the
// dialog. Whether one starts is not reported.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "docks/qvornatexteditor.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace QVornaDialogs {

namespace {

// The program's own text editor window, when there is one.
QVornaDockWidgets::QVornaTextEditor* sensorCfgBuiltInEditor(QVornaMainWindow::QVornaMain* window) {
  return window ? window->textEditor.data() : nullptr;
}

void sensorCfgStartDetached(const QString& program, const QStringList& arguments) {
  if (program.trimmed().isEmpty())
    return;
  QProcess::startDetached(program, arguments);
}

} // namespace

void QVornaConfigureStudyDialog::OnSENSORCONFIGURATIONS_ConfigurationFileNamesListAdd() {
  QListWidget* list = SENSORCONFIGURATIONS_ConfigurationFileNamesList;
  auto* item = new QListWidgetItem(QString());
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
                 Qt::ItemIsEnabled);
  // Above the current entry (which moves down), else at the end.
  const int row = list->currentItem() ? list->currentRow() : list->count();
  list->insertItem(row, item);
  list->setCurrentItem(item);
  setApplyEnabled(true);
}

void QVornaConfigureStudyDialog::OnSENSORCONFIGURATIONS_ConfigurationFileNamesListRemove() {
  QListWidget* list = SENSORCONFIGURATIONS_ConfigurationFileNamesList;
  if (!list->currentItem())
    return;
  // Only the name goes; the file stays in the folder.
  list->model()->removeRows(list->currentRow(), 1, QModelIndex());
  setApplyEnabled(true);
}

void QVornaConfigureStudyDialog::OnSENSORCONFIGURATIONS_editConfigFileButton() {
  const QListWidgetItem* current = SENSORCONFIGURATIONS_ConfigurationFileNamesList->currentItem();
  const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(mainWindow);
  if (!current || !settings)
    return;
  // The resource path is absolute, so the argument never reads as an option of the editor.
  const QString path =
      QDir(settings->resourcePath).filePath(QStringLiteral("SensorCfg/") + current->text());
  // Here the built-in editor comes first (the study file prefers the outside one).
  if (settings->useBuiltInTextEditor) {
    if (QVornaDockWidgets::QVornaTextEditor* editor = sensorCfgBuiltInEditor(mainWindow))
      editor->openTextFile(path); // shows its window, or reports an unreadable file
  } else if (settings->useExternalTextEditor) {
    sensorCfgStartDetached(settings->customTextEditorPath, {QDir::toNativeSeparators(path)});
  }
}

void QVornaConfigureStudyDialog::OnSENSORCONFIGURATIONS_openSensorConfigFolderButton() {
  const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(mainWindow);
  if (!settings)
    return;
  const QString folder = QDir::cleanPath(settings->resourcePath + QLatin1Char('/') +
                                         QStringLiteral("SensorCfg") + QLatin1Char('/'));
  const QFileInfo info(folder);
  // Without the folder the browser opens where it likes.
  if (info.isDir())
    sensorCfgStartDetached(settings->openFolderCommand,
                           {QDir::toNativeSeparators(info.absoluteFilePath())});
  else
    sensorCfgStartDetached(settings->openFolderCommand, {});
}

void QVornaConfigureStudyDialog::OnTextEditConfig() {
  // Nothing pending is applied: the file is edited as it stands.
  reject();
  const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(mainWindow);
  // Without a study folder there is no definition file (and none at the root to open).
  if (!settings || workingStudyFolder.isEmpty())
    return;
  const QString path =
      QDir::cleanPath(workingStudyFolder + QLatin1Char('/') + QStringLiteral("qvornadef.ini"));
  // Here the outside editor comes first.
  if (settings->useExternalTextEditor) {
    sensorCfgStartDetached(settings->customTextEditorPath, {path});
  } else if (settings->useBuiltInTextEditor) {
    if (QVornaDockWidgets::QVornaTextEditor* editor = sensorCfgBuiltInEditor(mainWindow))
      editor->openTextFile(path);
  }
}

void QVornaConfigureStudyDialog::OnMARKERlineBasedGroupRemoveButton() {
  QTableWidget* table = MARKERlineBasedTable;
  // Without a current row the last one goes (none of an empty table); afterwards the row that
  // moved up into the removed one's place is current, or none past the end.
  const int row = table->currentItem() ? table->currentRow() : table->rowCount() - 1;
  if (row >= 0)
    table->model()->removeRows(row, 1, QModelIndex());
  if (row >= 0 && row < table->rowCount())
    table->setCurrentCell(row, 0);
  else
    table->setCurrentItem(nullptr);
  setApplyEnabled(true);
}

// Like the page's minimum and maximum lengths, a changed absolute length is a pending change.
void QVornaConfigureStudyDialog::OnMARKERAnalysisAbsoluteLengthEdit(const QString&) {
  setApplyEnabled(true);
}

} // namespace QVornaDialogs
