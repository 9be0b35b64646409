// Design and calculation files, the recent lists and the file choosers.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "mainwindow/qvornamain.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStatusBar>

namespace QVornaDialogs {

namespace {

// One entry per line, shared by the open and the save chooser, so both offer the same choice of
// files.
const QString kDesignFilter = QStringLiteral("qvorna factorial design (*.vfd)\nall files (*.*)");

// The file name of a path: the part after its last separator.
QString designFileName(const QString& path) {
  // splitFilePath hands the name back as its result and writes the folder through its first
  // argument, which is dropped here. It works on a copy, so the caller's path is left alone.
  QString folder;
  QString copy = path;
  return splitFilePath(folder, copy);
}

// The folder of a path, its trailing separator kept.
QString designFolder(const QString& path) {
  // The same split as in designFileName, with the other half kept: here the returned name is
  // ignored.
  QString folder;
  QString copy = path;
  splitFilePath(folder, copy);
  return folder;
}

// Entry i of a recent list; a list shorter than its five menu entries has empty ones.
QString recentEntry(const QStringList& list, int i) {
  // Only the upper end is tested, so a caller must rule out a negative index first, as the
  // OpenRecent slots do with the -1 of senderIndex.
  return i < list.size() ? list.at(i) : QString();
}

// Which of the five actions sent a signal, or -1.
template <class Actions> int senderIndex(const Actions& actions, const QObject* sender) {
  // Actions are compared by pointer. The position found is also the position in the recent list,
  // because the update methods label action i from entry i.
  for (int i = 0; i < int(actions.size()); ++i)
    if (actions[i] == sender)
      return i;
  return -1;
}

} // namespace

// Puts the path into the record and then has the record write itself. An empty path keeps the file
// the record already names. The result tells the save slots whether they may go on to the recent
// list and the status message.
bool QVornaCalculateDialog::writeFactorialDesign(const QString& path) {
  if (!path.isEmpty())
    factorialDesign.DesignFile = path;
  QString error;
  if (factorialDesign.writeDesignFile(QString(), &error))
    return true;
  // A design that did not reach its file must not pass for saved.
  qCCritical(logCategory).noquote() << error;
  QVornaUi::showMessage(this, QMessageBox::Critical, QVornaUi::kBoxTitle, error, QMessageBox::Ok);
  return false;
}

// For callers that need no result: a failed write has already been logged and shown by
// writeFactorialDesign.
void QVornaCalculateDialog::storeFactorialDesign(const QString& path) {
  writeFactorialDesign(path);
}

// Reads the file into the record, fills the controls from a copy and finally puts that copy back
// as the record. A control added to the dialog needs its line between the copy and the final
// assignment.
void QVornaCalculateDialog::loadFactorialDesign(const QString& path) {
  factorialDesign.DesignFile = path;
  QString error;
  // A failed read is reported as a warning and the fill still runs, so the controls then show what
  // the record holds at that point.
  if (!factorialDesign.readDesignFile(QString(), &error)) {
    qCWarning(logCategory).noquote() << error;
    QVornaUi::showMessage(this, QMessageBox::Warning, QVornaUi::kBoxTitle, error, QMessageBox::Ok);
  }
  // Every filled control rebuilds the record from controls that are only partly filled yet, so
  // the controls are filled from a copy and the record is what was read.
  FactorialDesign d = factorialDesign;
  // The file keeps the group vectors as texts only.
  for (auto [texts, indices] :
       {std::pair{&d.FirstBetweenGroupVector, &d.FirstBetweenGroupIndices},
        std::pair{&d.SecondBetweenGroupVector, &d.SecondBetweenGroupIndices},
        std::pair{&d.ThirdBetweenGroupVector, &d.ThirdBetweenGroupIndices}}) {
    // The pointers lead into the copy d, so these indices reach the record only with the
    // assignment at the end.
    indices->clear();
    // Each text gives exactly one index, so positions stay aligned with the subjects' texts: "1",
    // "1", "2" become 1, 1, 2. A text that is no whole number becomes 0 and is not skipped.
    for (const QString& text : *texts)
      *indices << text.toInt();
  }
  // The edits hold a list as one line with blanks between the entries: the labels F3 and C3 show
  // as "F3 C3".
  const auto joined = [](const QStringList& list) {
    return StringListToString(list, QStringLiteral(" "));
  };
  setDesignRadioChecked(AllSensorsAndTimePointRadio, d.AllSensorsAndTimePointsStatus);
  setDesignRadioChecked(SelectedSensorsAndTimePointsRadio, d.SelectedSensorsAndTimePointsStatus);
  NSubjectsSpin->setValue(d.NSubjects);
  SensorGroupsNCellsSpin->setValue(d.NSensorGroups);
  SensorGroupsLabelsEdit->setText(joined(d.SensorGroupLabels));
  IntevalsNCellsSpin->setValue(d.NIntervals);
  IntevalsLabelsEdit->setText(joined(d.IntervalLabels));

  // A switched-off factor has its name, cell count and labels filled in as well, so they are there
  // when it is switched on.
  FirstCustomWithinCheck->setChecked(d.FirstCustomWithinStatus);
  FirstCustomWithinNameEdit->setText(d.FirstCustomWithinName);
  FirstCustomWithinNCellsSpin->setValue(d.FirstCustomWithinNCells);
  FirstCustomWithinLabelsEdit->setText(joined(d.FirstCustomWithinCellLabels));
  SecondCustomWithinCheck->setChecked(d.SecondCustomWithinStatus);
  SecondCustomWithinNameEdit->setText(d.SecondCustomWithinName);
  SecondCustomWithinNCellsSpin->setValue(d.SecondCustomWithinNCells);
  SecondCustomWithinLabelsEdit->setText(joined(d.SecondCustomWithinCellLabels));
  ThirdCustomWithinCheck->setChecked(d.ThirdCustomWithinStatus);
  ThirdCustomWithinNameEdit->setText(d.ThirdCustomWithinName);
  ThirdCustomWithinNCellsSpin->setValue(d.ThirdCustomWithinNCells);
  ThirdCustomWithinLabelsEdit->setText(joined(d.ThirdCustomWithinCellLabels));
  FourthCustomWithinCheck->setChecked(d.FourthCustomWithinStatus);
  FourthCustomWithinNameEdit->setText(d.FourthCustomWithinName);
  FourthCustomWithinNCellsSpin->setValue(d.FourthCustomWithinNCells);
  FourthCustomWithinLabelsEdit->setText(joined(d.FourthCustomWithinCellLabels));

  // The group vector is shown from its texts; the indices computed above have no control of their
  // own and travel in d alone.
  FirstBetweenCheck->setChecked(d.FirstBetweenStatus);
  FirstBetweenNameEdit->setText(d.FirstBetweenName);
  FirstBetweenNGroupsSpin->setValue(d.FirstBetweenNCells);
  FirstBetweenGroupNamesEdit->setText(joined(d.FirstBetweenGroupNames));
  FirstBetweenGroupVecEdit->setText(joined(d.FirstBetweenGroupVector));
  SecondBetweenCheck->setChecked(d.SecondBetweenStatus);
  SecondBetweenNameEdit->setText(d.SecondBetweenName);
  SecondBetweenNGroupsSpin->setValue(d.SecondBetweenNCells);
  SecondBetweenGroupNamesEdit->setText(joined(d.SecondBetweenGroupNames));
  SecondBetweenGroupVecEdit->setText(joined(d.SecondBetweenGroupVector));
  ThirdBetweenCheck->setChecked(d.ThirdBetweenStatus);
  ThirdBetweenNameEdit->setText(d.ThirdBetweenName);
  ThirdBetweenNGroupsSpin->setValue(d.ThirdBetweenNCells);
  ThirdBetweenGroupNamesEdit->setText(joined(d.ThirdBetweenGroupNames));
  ThirdBetweenGroupVecEdit->setText(joined(d.ThirdBetweenGroupVector));

  // Any backend name other than RviaRserve, an empty one included, selects the other radio button,
  // so one of the two is always chosen.
  if (d.StatisticsBackend == QLatin1String("RviaRserve"))
    rserveBackendRadio->setChecked(true);
  else
    vornaBackendRadio->setChecked(true);
  // A package name that is neither of these two leaves both radio buttons as they were.
  if (d.RPackage == QLatin1String("base(aov)")) {
    rPackageBaseRadio->setChecked(true);
    rPackageEzRadio->setChecked(false);
  } else if (d.RPackage == QLatin1String("ez")) {
    rPackageEzRadio->setChecked(true);
    rPackageBaseRadio->setChecked(false);
  }
  // The permutation values are filled in even when the test is off. The two ways of permuting
  // share one flag, which picks the radio button to check.
  calcPermutationTestCheck->setChecked(d.CalculatePermutationsStatus);
  NPermSpin->setValue(d.NPermutations);
  PermStartIndexSpin->setValue(d.PermutationStartIndex);
  (d.PermuteOnlyConditionsStatus ? permuteOnlyConditionsCheck : permuteSubjectsAndConditionsCheck)
      ->setChecked(true);
  // Replaces whatever the controls' slots gathered during the fill with the complete design, group
  // indices included. It has to follow the last control, or a later change signal would rebuild
  // the record again.
  factorialDesign = d;
  showDesignFiles();
}

// Keeps the full path in the member and in the record but shows only the file name, so the edit's
// text cannot serve as a path.
void QVornaCalculateDialog::setCurrentDesignFile(const QString& path) {
  currentDesignFile = path;
  CurrentFileEdit->setText(designFileName(path));
  // The record's file is always a full path: the writer, the reader and the statistics runs
  // take it as one.
  factorialDesign.DesignFile = path;
}

// Only the name is shown; the full path is not kept here.
void QVornaCalculateDialog::setCurrentCalculationFile(const QString& path) {
  CurrentFileEditCalculations->setText(designFileName(path));
}

// A path already listed keeps its place and is not moved to the front. Case counts, so two
// spellings that differ in case are two entries.
void QVornaCalculateDialog::addRecentFactorialDesign(const QString& path) {
  if (recentFactorialDesigns.contains(path, Qt::CaseSensitive))
    return;
  // The oldest entry makes room for the new one: a, b, c, d, e becomes f, a, b, c, d. The test is
  // needed because removeLast must not be called on an empty list.
  if (!recentFactorialDesigns.isEmpty())
    recentFactorialDesigns.removeLast();
  recentFactorialDesigns.prepend(path);
  updateRecentFactorialDesignActions();
}

void QVornaCalculateDialog::showDesignSaved() {
  // The dialog can run without a main window, and then there is no status bar to write to. The
  // message disappears after 2000 ms.
  if (QVornaMainWindow::QVornaMain* main = links.mainWindow)
    main->statusBar()->showMessage(tr("Design file saved"), 2000);
}

// The controls are collected first, so that the record written is what the dialog shows.
void QVornaCalculateDialog::OnSaveFactorialDesign() {
  collectFactorialDesign(false);
  // Without a current file, saving under a new name does the whole job, its own recent entry and
  // message included.
  if (currentDesignFile.isEmpty()) {
    OnSaveFactorialDesignAs();
    return;
  }
  if (!writeFactorialDesign(currentDesignFile))
    return;
  // Reached only after a successful write, so neither the recent list nor the message vouches for
  // a file that was not written.
  addRecentFactorialDesign(currentDesignFile);
  showDesignSaved();
}

void QVornaCalculateDialog::OnSaveFactorialDesignAs() {
  collectFactorialDesign(false);
  QString start = currentDesignFile;
  if (start.isEmpty()) {
    // Without a main window the folder is empty, and the suggested name is then relative to the
    // working directory.
    const QString studyFolder = links.mainWindow ? links.mainWindow->studyFolder : QString();
    start = QDir(studyFolder).filePath(QStringLiteral("AnovaDesign.vfd"));
  }
  QString path = QVornaUi::chooseSaveFile(this, QStringLiteral("Name design file:"), start,
                                          kDesignFilter, nullptr);
  // An empty path means the chooser was cancelled; no file is written and the current file stays.
  if (path.isEmpty())
    return;
  // The suffix is settled before the write, so the file written, the current file and the recent
  // entry all carry the same path.
  path = FactorialDesign::withDesignFileSuffix(path);
  if (!writeFactorialDesign(path))
    return;
  // The current file changes only once the write has succeeded; after a failure the next plain
  // save still goes to the earlier file.
  setCurrentDesignFile(path);
  addRecentFactorialDesign(path);
  defPathSetting(2, designFolder(path));
  showDesignSaved();
}

void QVornaCalculateDialog::OnOpenFactorialDesign() {
  const QString studyFolder = links.mainWindow ? links.mainWindow->studyFolder : QString();
  const QString path = QVornaUi::chooseOpenFile(this, QStringLiteral("Select design file:"),
                                                studyFolder, kDesignFilter);
  if (path.isEmpty())
    return;
  // The path is made current before the file is read. loadFactorialDesign sets the same path in
  // the record again, so its final assignment does not lose it.
  setCurrentDesignFile(path);
  defPathSetting(2, designFolder(path));
  loadFactorialDesign(path);
}

void QVornaCalculateDialog::OpenRecentFactorialDesign() {
  // sender() is null when this is called directly instead of through a signal; no action matches
  // then and the slot returns without a change.
  const int index = senderIndex(recentFactorialDesignActions, sender());
  const QString path = index < 0 ? QString() : recentEntry(recentFactorialDesigns, index);
  // An empty path also covers a menu entry that has no file behind it.
  if (path.isEmpty())
    return;
  setCurrentDesignFile(path);
  defPathSetting(2, designFolder(path));
  loadFactorialDesign(path);
}

void QVornaCalculateDialog::OpenRecentCalculation() {
  const int index = senderIndex(recentCalculationActions, sender());
  const QString path = index < 0 ? QString() : recentEntry(recentCalculations, index);
  if (path.isEmpty())
    return;
  // Shows the name and stores the folder; nothing is read from the calculation file.
  setCurrentCalculationFile(path);
  defPathSetting(2, designFolder(path));
}

// The menus open at the top-left corner of their button.
void QVornaCalculateDialog::OnOpenRecentFactorialDesign() {
  // popup takes screen coordinates, hence the mapping, and returns at once. The choice arrives
  // later through the triggered action's own slot.
  QWidget* button = loadRecentDesignButton;
  recentFactorialDesignMenu->popup(button->mapToGlobal(QPoint(0, 0)), nullptr);
}

void QVornaCalculateDialog::OnOpenRecentCalculation() {
  QWidget* button = openRecentCalculationButton;
  recentCalculationMenu->popup(button->mapToGlobal(QPoint(0, 0)), nullptr);
}

void QVornaCalculateDialog::updateRecentFactorialDesignActions() {
  // Runs over the actions, not the list, so an action without an entry gets an empty text instead
  // of keeping an old one. The text is the bare name; the full path is found by position.
  for (int i = 0; i < int(recentFactorialDesignActions.size()); ++i)
    recentFactorialDesignActions[i]->setText(
        designFileName(recentEntry(recentFactorialDesigns, i)));
}

void QVornaCalculateDialog::updateRecentCalculationActions() {
  for (int i = 0; i < int(recentCalculationActions.size()); ++i)
    recentCalculationActions[i]->setText(designFileName(recentEntry(recentCalculations, i)));
}

// Calculation files have no content: these slots do nothing.
void QVornaCalculateDialog::OnClearCalculation() {}
void QVornaCalculateDialog::OnOpenCalculation() {}
void QVornaCalculateDialog::OnSaveCalculation() {}

void QVornaCalculateDialog::OnTextFileOutBrowseButton() {
  // The chooser starts from the file now in the field, and a cancel leaves that field unchanged.
  const QString path = QVornaUi::chooseSaveFile(
      nullptr, QStringLiteral("Name result file:"), DATAOUT_SelectedValueExportTextFileEdit->text(),
      QStringLiteral("text file (*.txt)\nall files (*.*)"), nullptr);
  if (!path.isEmpty())
    DATAOUT_SelectedValueExportTextFileEdit->setText(path);
}

void QVornaCalculateDialog::OnFilesInFolderBrowse() {
  const QString folder = QVornaUi::chooseDirectory(nullptr, QStringLiteral("Select source folder:"),
                                                   DATAIN_filesInFolderEdit->text());
  // A result that is no existing folder is ignored, just like a cancel, and the field keeps its
  // earlier text.
  if (!folder.isEmpty() && QFileInfo(folder).isDir())
    DATAIN_filesInFolderEdit->setText(folder);
}

void QVornaCalculateDialog::OnSaveToDifferentFolderBrowse() {
  const QString folder = QVornaUi::chooseDirectory(this, QStringLiteral("Select result folder:"),
                                                   DATAOUT_SelectedValueExportStoreAtEdit->text());
  // The same test as for the source folder: the result folder has to exist before it is accepted.
  if (!folder.isEmpty() && QFileInfo(folder).isDir())
    DATAOUT_SelectedValueExportStoreAtEdit->setText(folder);
}

void QVornaCalculateDialog::OnSelectClusterFile() {
  // Starts from the file in the field; an empty result keeps it.
  const QString path =
      QVornaUi::chooseOpenFile(nullptr, tr("Select F- or t-value file:"), clusterFileEdit->text(),
                               tr("F-values (*-F*)\nt-values (*.t*)\nall files (*.*)"));
  if (!path.isEmpty())
    clusterFileEdit->setText(path);
}

} // namespace QVornaDialogs
