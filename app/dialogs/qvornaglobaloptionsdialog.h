#pragma once
// The application preferences dialog: outside programs (file browser, text editor, HTML viewer, R,
// Inkscape), the interface language, the user resource folder, the channel count that chooses the
// EEG-type display, the default analysis for files opened without options, and raw-view and import
// options; its keyboard page lists the shortcuts of the main window. The main window
// creates the one instance and shows it modally; the settings record fills it
// (ApplicationSettings::writeToGui) and takes its values back (ApplicationSettings::readFromGui).

#include "ui_qvornaglobaloptionsdialog.h"

#include <QtWidgets/QDialog>

#include <memory>

class ApplicationSettings;

namespace QVornaMainWindow {
class QVornaMain;
}

namespace QVornaDialogs {

class QVornaGlobalOptionsDialog : public QDialog, public Ui::QVornaGlobalOptionsDialog {
  Q_OBJECT
public:
  explicit QVornaGlobalOptionsDialog(QWidget* parent);
  ~QVornaGlobalOptionsDialog() override;

  QVornaMainWindow::QVornaMain* mainWindow = nullptr; // not owned; set by the main window
  // The program a restart starts; empty means this program's own executable.
  QString restartProgram;

public Q_SLOTS:
  void OnPATHS_ResourceButton();
  void OnPATHS_OpenResourceFolder();
  void OnPROGRAMINTERFACES_InkscapeExePathBrowse();
  void OnPROGRAMINTERFACES_useExternalTextEditorBrowseButton();
  void OnPROGRAMINTERFACES_useBuiltInTextEditorRadio(bool checked);
  void OnPROGRAMINTERFACES_useExternalTextEditorPathEditTextChanged(const QString& text);
  void OnPROGRAMINTERFACES_useBuiltInTextEditorForWebbrowserRadio(bool checked);
  void OnPROGRAMINTERFACES_useExternalWebbrowserRadio(bool checked);
  void OnPROGRAMINTERFACES_useExternalWebbrwoserPathEdit(const QString& text);
  void OnPROGRAMINTERFACES_useExternalWebBrowserBrowseButton();
  void OnLANGUAGEUseSystemLanguageRadio(bool checked);
  void OnLANGUAGEUseCustomLanguageRadio(bool checked);
  void OnLANGUAGECustomLanguageCombo(const QString& text);
  void OnDefaultStudyFolderBrowseButton();
  void OnDefaultStudyFolderEditTextChanged(const QString& text);
  void OnDefaultAnalysisTypeComboIndexChanged(int index);
  void OnAutoLoadTimingFilesCheck(bool checked);
  void OnForceViewingEngineGroup(bool checked);
  void OnForceEEGViewRadio(bool checked);
  void OnForcePeripheralViewRadio(bool checked);
  void OnDeactivateImportSignalDialogGroup(bool checked);
  void OnPreselectNChannelsToLoadSpinValueChanged(int count);
  void OnPreselectChannelsToLoadListCellChanged(int row, int column);
  void OnOK();
  void OnCancel();
  void OnApply();
  void OnReset();

protected:
  // Each opening lists the shortcuts the window's menus carry then and notes what the
  // preferences and the controls hold, for a Cancel to go back to.
  void showEvent(QShowEvent* event) override;

private:
  // Fills the keyboard page's table: one row per action of the main window that has a shortcut
  // and stands in one of its menus (submenus included, in menu order), tool bars or docks, with
  // its text, where it stands and its keys; columns as wide as their texts. Without a main
  // window the table keeps the form's rows.
  void listMenuShortcuts();
  // Writes the shortcuts table to a file the user names, one line per shortcut (comma-separated
  // values with the table's three headers first), and says where it went.
  void exportShortcuts();
  // Sizes the shortcuts table to its texts and asks for the width that shows every column.
  void fitShortcutsTable();
  // The record of the program run (the application's, or the one the window was given).
  ApplicationSettings* record() const;
  void enableApply();
  // Takes the widgets' values into the record and stores it; false once a reset retired the
  // stores.
  bool gatherAndWrite();
  // Offers a restart; on Yes starts the program again and closes the main window.
  void askRestart();
  // Starts the program again and closes the main window, after asking about unsaved work; boxes
  // carry `title`.
  void restartNow(const QString& title);
  // The names in column 0 of the first rows of the preselection table.
  QStringList preselectedNames(int rows) const;
  // Back to what the opening noted after a rejection (the record's values without an opening),
  // so that a cancelled edit is never gathered and stays in force nowhere.
  void refillFromRecord();
  // Whether OK or Apply changed a stored preference since the opening (true without an
  // opening).
  bool changedSinceOpening() const;
  // After OK or Apply: the visit ends; a changed preference that was stored offers a restart,
  // one that could not be stored says so.
  void endVisit(bool stored);

  struct Opening;
  std::unique_ptr<Opening> opening; // of the current visit
};

} // namespace QVornaDialogs
