// The application preferences dialog: its connections, choosers, OK/Apply/Cancel, restart and
// reset.
#include "dialogs/qvornaglobaloptionsdialog.h"

#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/dialogfont.h"
#include "shell/qvornaapplication.h"
#include "shell/settingsreset.h"
#include "shell/userdialogs.h"
#include "widgets/controlstates.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QSet>
#include <QtCore/QSettings>
#include <QtCore/QThread>
#include <QtGui/QFontMetricsF>
#include <QtGui/QKeySequence>
#include <QtGui/QShowEvent>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolBar>

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace QVornaDialogs {

namespace {

bool isFolder(const QString& path) { return !path.isEmpty() && QFileInfo(path).isDir(); }

// A menu text as the menu shows it: "&" marks the mnemonic, "&&" stands for an ampersand.
QString shownText(const QString& text) {
  QString shown;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == QLatin1Char('&')) {
      if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
        shown += text[++i];
      continue;
    }
    shown += text[i];
  }
  return shown;
}

QTableWidgetItem* readOnlyCell(const QString& text) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

// The form's page list gives its rows a grid 0 pixels wide: every cell is then an empty rectangle,
// and the list's Page Up/Down, Home and End look for a cell under an empty rectangle for ever.
// The rows keep the grid's height as their own, at the list's full width.
void keepRowHeightWithoutGrid(QListWidget* list) {
  const int rowHeight = list->gridSize().height();
  list->setGridSize(QSize());
  if (rowHeight <= 0)
    return;
  for (int row = 0; row < list->count(); ++row) {
    QListWidgetItem* item = list->item(row);
    const QSize natural = list->sizeHintForIndex(list->model()->index(row, 0));
    item->setSizeHint(QSize(std::max(natural.width(), 1), rowHeight));
  }
}

// The record's stored values the dialog edits, among them those its choosers set at once. The
// folders derived from the resource root go with the root (resourceFolders).
template <typename Settings> auto storedPreferences(Settings& s) {
  return std::tie(s.inkscapeExecutablePath, s.customTextEditorPath, s.useBuiltInTextEditor,
                  s.useExternalTextEditor, s.newRSessionCommand, s.startRserveBeforeConnect,
                  s.startRserveCommand, s.openFolderCommand, s.useBuiltInTextEditorForWebbrowser,
                  s.useExternalWebbrowser, s.externalWebbrowserPath, s.dataDir, s.useSystemLanguage,
                  s.useCustomLanguage, s.customLocale, s.minNrOfChanForEEGType, s.defaultAnalysis,
                  s.defaultStudyFolder);
}

// The raw-view options: never stored, in force the moment their controls change.
template <typename Settings> auto rawViewOptions(Settings& s) {
  return std::tie(s.autoLoadTimingFiles, s.forceViewingEngine, s.forceEEGView,
                  s.forcePeripheralView, s.deactivateImportSignalDialog, s.preselectNChannelsToLoad,
                  s.preselectChannelsToLoad);
}

template <typename Settings> auto resourceFolders(Settings& s) {
  return std::tie(s.resourcePath, s.util2dFolder, s.sensorCfgFolder, s.legCoeffFolder,
                  s.invCoeffFolder, s.vCoeffFolder, s.coeff40Folder);
}

} // namespace

// What a Cancel goes back to: the record's preferences, the raw-view controls (no fill of the
// record sets them), and Apply's state.
struct QVornaGlobalOptionsDialog::Opening {
  std::optional<ApplicationSettings> record;
  bool autoLoad = false;
  bool forceEngine = false;
  bool eegView = false;
  bool peripheralView = false;
  bool deactivateImport = false;
  int preselectCount = 0;
  // The preselection table's cells, row by row; nullopt where a cell has no item.
  QList<QList<std::optional<QString>>> cells;
  // Every control of every page, those no record field carries among them ("Don't ask me
  // again...", the shortcut being defined).
  QVornaWidgets::ControlStates controls;
  bool applyEnabled = false;
};

QVornaGlobalOptionsDialog::~QVornaGlobalOptionsDialog() = default;

QVornaGlobalOptionsDialog::QVornaGlobalOptionsDialog(QWidget* parent) : QDialog(parent) {
  setupUi(this);
  // The form cannot carry this one: its generated setter has the header's old name.
  tableWidget->horizontalHeader()->setSortIndicatorShown(true);
  applyDialogFont(this, children());
  keepRowHeightWithoutGrid(QVOptionBrowserList);
  using D = QVornaGlobalOptionsDialog;
  // The shortcuts are measured again once their page shows them, in the font and style the
  // screen gives them.
  connect(QVOptionBrowserStack, &QStackedWidget::currentChanged, this, [this] {
    if (tableWidget->isVisible())
      fitShortcutsTable();
  });
  connect(applyButton, &QPushButton::clicked, this, &D::OnApply);
  connect(okButton, &QPushButton::clicked, this, &D::OnOK);
  connect(cancelButton, &QPushButton::clicked, this, &D::OnCancel);
  connect(resetButton, &QPushButton::clicked, this, &D::OnReset);
  connect(PathResourceButton, &QToolButton::clicked, this, &D::OnPATHS_ResourceButton);
  connect(PROGRAMINTERFACES_useExternalTextEditorBrowseButton, &QToolButton::clicked, this,
          &D::OnPROGRAMINTERFACES_useExternalTextEditorBrowseButton);
  connect(PROGRAMINTERFACES_useBuiltInTextEditorRadio, &QRadioButton::toggled, this,
          &D::OnPROGRAMINTERFACES_useBuiltInTextEditorRadio);
  connect(PROGRAMINTERFACES_useExternalTextEditorPathEdit, &QLineEdit::textChanged, this,
          &D::OnPROGRAMINTERFACES_useExternalTextEditorPathEditTextChanged);
  connect(inkscapeExePathBrowseButton, &QToolButton::clicked, this,
          &D::OnPROGRAMINTERFACES_InkscapeExePathBrowse);
  connect(PROGRAMINTERFACES_useBuiltInTextEditorForWebbrowserRadio, &QRadioButton::toggled, this,
          &D::OnPROGRAMINTERFACES_useBuiltInTextEditorForWebbrowserRadio);
  connect(PROGRAMINTERFACES_useExternalWebbrowserRadio, &QRadioButton::toggled, this,
          &D::OnPROGRAMINTERFACES_useExternalWebbrowserRadio);
  connect(PROGRAMINTERFACES_useExternalWebbrwoserPathEdit, &QLineEdit::textChanged, this,
          &D::OnPROGRAMINTERFACES_useExternalWebbrwoserPathEdit);
  connect(PROGRAMINTERFACES_useExternalWebBrowserBrowseButton, &QToolButton::clicked, this,
          &D::OnPROGRAMINTERFACES_useExternalWebBrowserBrowseButton);
  connect(LANGUAGE_useSystemLanguageRadio, &QRadioButton::toggled, this,
          &D::OnLANGUAGEUseSystemLanguageRadio);
  connect(LANGUAGE_useCustomLanguageRadio, &QRadioButton::toggled, this,
          &D::OnLANGUAGEUseCustomLanguageRadio);
  connect(LANGUAGE_customLanguageCombo, &QComboBox::currentTextChanged, this,
          &D::OnLANGUAGECustomLanguageCombo);
  connect(DefaultStudyFolderBrowseButton, &QToolButton::clicked, this,
          &D::OnDefaultStudyFolderBrowseButton);
  connect(DefaultStudyFolderEdit, &QLineEdit::textChanged, this,
          &D::OnDefaultStudyFolderEditTextChanged);
  connect(DefaultAnalysisCombo, &QComboBox::currentIndexChanged, this,
          &D::OnDefaultAnalysisTypeComboIndexChanged);
  connect(AutoLoadTimingFilesCheck, &QCheckBox::toggled, this, &D::OnAutoLoadTimingFilesCheck);
  connect(ForceViewingEngineGroup, &QGroupBox::toggled, this, &D::OnForceViewingEngineGroup);
  connect(ForceEEGViewRadio, &QRadioButton::toggled, this, &D::OnForceEEGViewRadio);
  connect(ForcePeripheralViewRadio, &QRadioButton::toggled, this, &D::OnForcePeripheralViewRadio);
  connect(DeactivateImportSignalDialogGroup, &QGroupBox::toggled, this,
          &D::OnDeactivateImportSignalDialogGroup);
  connect(PreselectNChannelsToLoadSpin, &QSpinBox::valueChanged, this,
          &D::OnPreselectNChannelsToLoadSpinValueChanged);
  connect(PreselectChannelsToLoadList, &QTableWidget::cellChanged, this,
          &D::OnPreselectChannelsToLoadListCellChanged);
  // The shortcuts are the menus' own and are changed nowhere: nothing could be imported, reset
  // or recorded, so those buttons are off and say why; the table can be written out.
  for (QPushButton* fixed : {pushButton, pushButton_2, pushButton_4, pushButton_5}) {
    fixed->setEnabled(false);
    fixed->setToolTip(tr("%1: not available, the shortcuts of this version are fixed (export "
                         "writes the table to a file).")
                          .arg(fixed->text()));
  }
  lineEdit->setEnabled(false);
  // No analysis asks whether to show a hidden scoring window, so the box would decide nothing.
  const QString neverAsked =
      tr("Not available: this version never asks whether to show a hidden scoring window.");
  dontAskMeAgainHiddenScoringStartle->setEnabled(false);
  dontAskMeAgainHiddenScoringStartleText->setEnabled(false);
  dontAskMeAgainHiddenScoringStartle->setToolTip(neverAsked);
  dontAskMeAgainHiddenScoringStartleText->setToolTip(neverAsked);
  connect(pushButton_3, &QPushButton::clicked, this, &D::exportShortcuts);
  // Cancel, Escape and the close button all end here: what was cancelled goes back to the
  // record's values, or the exit's gather would store it.
  connect(this, &QDialog::rejected, this, &D::refillFromRecord);
}

ApplicationSettings* QVornaGlobalOptionsDialog::record() const {
  if (!mainWindow)
    return nullptr;
  if (mainWindow->application && mainWindow->application->settings)
    return mainWindow->application->settings;
  return mainWindow->applicationSettings;
}

void QVornaGlobalOptionsDialog::enableApply() { applyButton->setEnabled(true); }

void QVornaGlobalOptionsDialog::showEvent(QShowEvent* event) {
  // A window shown again by the window system (from an icon) is the same visit.
  if (!event->spontaneous()) {
    listMenuShortcuts();
    opening = std::make_unique<Opening>();
    if (const ApplicationSettings* settings = record())
      opening->record = *settings;
    opening->autoLoad = AutoLoadTimingFilesCheck->isChecked();
    opening->forceEngine = ForceViewingEngineGroup->isChecked();
    opening->eegView = ForceEEGViewRadio->isChecked();
    opening->peripheralView = ForcePeripheralViewRadio->isChecked();
    opening->deactivateImport = DeactivateImportSignalDialogGroup->isChecked();
    opening->preselectCount = PreselectNChannelsToLoadSpin->value();
    const QTableWidget* table = PreselectChannelsToLoadList;
    for (int row = 0; row < table->rowCount(); ++row) {
      QList<std::optional<QString>> cells;
      for (int column = 0; column < table->columnCount(); ++column) {
        const QTableWidgetItem* item = table->item(row, column);
        cells << (item ? std::optional<QString>(item->text()) : std::nullopt);
      }
      opening->cells << cells;
    }
    opening->controls = QVornaWidgets::ControlStates::of(QVOptionBrowserStack);
    opening->applyEnabled = applyButton->isEnabled();
  }
  QDialog::showEvent(event);
}

void QVornaGlobalOptionsDialog::listMenuShortcuts() {
  if (!mainWindow || !mainWindow->menuBar())
    return;
  struct Row {
    QString text, place, keys;
  };
  QList<Row> rows;
  QSet<const QAction*> listed; // an action in two places is one shortcut
  const auto add = [&](const QAction* action, const QString& place) {
    if (action->isSeparator() || action->menu() || action->shortcuts().isEmpty() ||
        listed.contains(action))
      return;
    listed.insert(action);
    rows.push_back({shownText(action->text()), place,
                    QKeySequence::listToString(action->shortcuts(), QKeySequence::NativeText)});
  };
  const auto walk = [&](const auto& self, const QMenu* menu, const QString& menus) -> void {
    for (const QAction* action : menu->actions()) {
      if (const QMenu* sub = action->menu())
        self(self, sub, menus + QStringLiteral(" > ") + shownText(sub->title()));
      else
        add(action, menus);
    }
  };
  for (const QAction* top : mainWindow->menuBar()->actions())
    if (const QMenu* menu = top->menu())
      walk(walk, menu, shownText(menu->title()));
  // A shortcut works wherever its action stands in the window, a tool bar alone included
  // ("New qvorna workspace"); an action that stands nowhere has none and is left out.
  for (const QToolBar* bar : mainWindow->findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
    for (const QAction* action : bar->actions())
      add(action, tr("%1 tool bar").arg(bar->windowTitle()));
  for (const QAction* action : mainWindow->findChildren<QAction*>()) {
    for (const QObject* owner : action->associatedObjects()) {
      const auto* widget = qobject_cast<const QWidget*>(owner);
      const QWidget* window = widget;
      while (window && !qobject_cast<const QMainWindow*>(window))
        window = window->parentWidget();
      if (window != mainWindow)
        continue; // another window's (the text editor's own File menu)
      const QDockWidget* dock = nullptr;
      for (const QWidget* w = widget; w && !dock; w = w->parentWidget())
        dock = qobject_cast<const QDockWidget*>(w);
      add(action, dock ? tr("%1 dock").arg(dock->windowTitle()) : tr("Main window"));
      break;
    }
  }
  tableWidget->clearContents();
  tableWidget->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    tableWidget->setItem(r, 0, readOnlyCell(rows[r].text));
    tableWidget->setItem(r, 1, readOnlyCell(rows[r].place));
    tableWidget->setItem(r, 2, readOnlyCell(rows[r].keys));
  }
  fitShortcutsTable();
}

void QVornaGlobalOptionsDialog::exportShortcuts() {
  const ApplicationSettings* settings = record();
  QString selected;
  QString name = QVornaUi::chooseSaveFile(
      this, tr("Export shortcuts:"), settings ? settings->resourcePath : QString(),
      tr("Comma-separated values (*.csv)\nall files (*.*)"), &selected);
  if (name.isEmpty())
    return;
  if (QFileInfo(name).suffix().isEmpty())
    name += QStringLiteral(".csv");
  // Every field quoted: menu places hold blanks and ">", key lists commas.
  const auto quoted = [](QString text) {
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
  };
  QString text;
  const int columns = tableWidget->columnCount();
  for (int row = -1; row < tableWidget->rowCount(); ++row) {
    QStringList fields;
    for (int column = 0; column < columns; ++column) {
      const QTableWidgetItem* item =
          row < 0 ? tableWidget->horizontalHeaderItem(column) : tableWidget->item(row, column);
      fields << quoted(item ? item->text() : QString());
    }
    text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
  }
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text) ||
      file.write(text.toUtf8()) < 0 || !file.flush()) {
    QVornaUi::showMessage(this, QMessageBox::Critical, tr("Export shortcuts"),
                          tr("The shortcuts could not be written to\n\n%1\n\n%2")
                              .arg(QDir::toNativeSeparators(name), file.errorString()));
    return;
  }
  QVornaUi::showMessage(this, QMessageBox::Information, tr("Export shortcuts"),
                        tr("%n shortcut(s) written to\n\n%1", nullptr, tableWidget->rowCount())
                            .arg(QDir::toNativeSeparators(name)));
}

void QVornaGlobalOptionsDialog::fitShortcutsTable() {
  // Whole texts, whatever the font: the form's fixed width cut them. The table is as wide as its
  // columns, so the keys are seen without scrolling sideways; the dialog grows for it.
  // Each column is as wide as its header and its widest text rounded up and one pixel more, with
  // the cell's margins and grid line: a fit to the contents gives a cell its text's width in
  // whole pixels, while the cell lays the text out a fraction of a pixel wider and then elides it
  // ("Save VORNA workspace as..."). The last column's stretch to the table's width is no need of
  // its own, or every fit would widen the table by it.
  QHeaderView* header = tableWidget->horizontalHeader();
  const int margins =
      2 * (tableWidget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tableWidget) +
           1) +
      (tableWidget->showGrid() ? 1 : 0) + 1;
  const QFontMetricsF metrics(tableWidget->font());
  int columns = 0;
  for (int column = 0; column < tableWidget->columnCount(); ++column) {
    qreal widest = 0.0;
    for (int row = 0; row < tableWidget->rowCount(); ++row)
      if (const QTableWidgetItem* cell = tableWidget->item(row, column))
        widest = std::max(widest, metrics.horizontalAdvance(cell->text()));
    const int need = std::max(header->sectionSizeHint(column), int(std::ceil(widest)) + margins);
    tableWidget->setColumnWidth(column, need);
    columns += need;
  }
  int width = 2 * tableWidget->frameWidth() + columns +
              tableWidget->verticalScrollBar()->sizeHint().width();
  if (!tableWidget->verticalHeader()->isHidden())
    width += tableWidget->verticalHeader()->sizeHint().width();
  tableWidget->setMinimumWidth(width);
  // The pages stand beside their list in a splitter, which passes on a page's own minimum size
  // but not what its layout needs: the pages' side is given that need as its minimum, so the
  // dialog's layout makes the window wide enough and no narrower. A grow by what the pages
  // lacked against their current width went by the width of that moment, which a real window
  // system sets on its own: reopened, the window grew again.
  QVOptionBrowserStack->setMinimumWidth(QVOptionBrowserStack->minimumSizeHint().width());
  if (layout())
    layout()->activate();
}

void QVornaGlobalOptionsDialog::OnPATHS_ResourceButton() {
  ApplicationSettings* settings = record();
  if (!settings)
    return;
  const QString chosen = QVornaUi::chooseFolder(
      mainWindow, QStringLiteral("Select vorna resource directory:"), settings->dataDir);
  if (chosen.isEmpty())
    return;
  settings->setUserResourceRoot(QDir::cleanPath(chosen));
}

void QVornaGlobalOptionsDialog::OnPATHS_OpenResourceFolder() {
  const ApplicationSettings* settings = record();
  const QString command = settings ? settings->openFolderCommand : fileBrowserCommand->text();
  if (command.trimmed().isEmpty())
    return;
  // The command may carry its own options ("nautilus --browser"); a program path with blanks
  // stays whole.
  QStringList arguments;
  QString program = command;
  if (!QFileInfo::exists(command)) {
    arguments = QProcess::splitCommand(command);
    program = arguments.isEmpty() ? QString() : arguments.takeFirst();
  }
  const QString folder = PathResourceEdit->text();
  if (isFolder(folder))
    arguments << QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
  // A browser that does not start says nothing: the folder simply does not appear.
  QProcess::startDetached(program, arguments);
}

void QVornaGlobalOptionsDialog::OnPROGRAMINTERFACES_InkscapeExePathBrowse() {
  ApplicationSettings* settings = record();
  if (!settings)
    return;
  const QString start = settings->inkscapeExecutablePath.isEmpty()
                            ? defPathSetting(1, QString())
                            : settings->inkscapeExecutablePath;
  // Executables here have no extension: the first filter shows every file.
  const QString chosen =
      QVornaUi::chooseOpenFile(nullptr, QStringLiteral("Select inkscape executable:"), start,
                               QStringLiteral("executable files (*)\nall files (*.*)"));
  if (chosen.isEmpty())
    return;
  settings->inkscapeExecutablePath = chosen;
  inkscapeExePathEdit->setText(chosen);
}

void QVornaGlobalOptionsDialog::OnPROGRAMINTERFACES_useExternalTextEditorBrowseButton() {
  const ApplicationSettings* settings = record();
  const QString current = PROGRAMINTERFACES_useExternalTextEditorPathEdit->text();
  const QString start =
      isFolder(current) ? current : (settings ? settings->resourcePath : QString());
  const QString chosen =
      QVornaUi::chooseOpenFile(this, QStringLiteral("Select text editor executable:"), start,
                               tr("Executable (*.exe *.* *)\nall files (*.*)"));
  if (chosen.isEmpty())
    return;
  PROGRAMINTERFACES_useExternalTextEditorPathEdit->setText(chosen);
  enableApply();
}

void QVornaGlobalOptionsDialog::OnPROGRAMINTERFACES_useBuiltInTextEditorRadio(bool) {
  enableApply();
}

void QVornaGlobalOptionsDialog::OnPROGRAMINTERFACES_useExternalTextEditorPathEditTextChanged(
    const QString&) {
  enableApply();
}

void QVornaGlobalOptionsDialog::OnPROGRAMINTERFACES_useBuiltInTextEditorForWebbrowserRadio(bool) {
  enableApply();
}

void QVornaGlobalOptionsDialog::OnPROGRAMINTERFACES_useExternalWebbrowserRadio(bool) {
  enableApply();
}

void QVornaGlobalOptionsDialog::OnPROGRAMINTERFACES_useExternalWebbrwoserPathEdit(const QString&) {
  enableApply();
}

void QVornaGlobalOptionsDialog::OnPROGRAMINTERFACES_useExternalWebBrowserBrowseButton() {
  enableApply();
}

void QVornaGlobalOptionsDialog::OnLANGUAGEUseSystemLanguageRadio(bool) { enableApply(); }

void QVornaGlobalOptionsDialog::OnLANGUAGEUseCustomLanguageRadio(bool) { enableApply(); }

void QVornaGlobalOptionsDialog::OnLANGUAGECustomLanguageCombo(const QString&) { enableApply(); }

void QVornaGlobalOptionsDialog::OnDefaultStudyFolderBrowseButton() {
  ApplicationSettings* settings = record();
  if (!settings)
    return;
  const QString current = DefaultStudyFolderEdit->text();
  const QString start = isFolder(current) ? current : settings->resourcePath;
  const QString chosen =
      QVornaUi::chooseFolder(mainWindow, QStringLiteral("Select default study folder:"), start);
  if (chosen.isEmpty())
    return;
  settings->defaultStudyFolder = QDir::cleanPath(chosen);
  DefaultStudyFolderEdit->setText(settings->defaultStudyFolder);
}

void QVornaGlobalOptionsDialog::OnDefaultStudyFolderEditTextChanged(const QString&) {
  enableApply();
}

void QVornaGlobalOptionsDialog::OnDefaultAnalysisTypeComboIndexChanged(int) {
  enableApply();
  VIEWRAWOptionsGroup->setEnabled(DefaultAnalysisCombo->currentText() == QLatin1String("VIEWRAW"));
}

void QVornaGlobalOptionsDialog::OnAutoLoadTimingFilesCheck(bool checked) {
  enableApply();
  if (ApplicationSettings* settings = record())
    settings->autoLoadTimingFiles = checked;
}

void QVornaGlobalOptionsDialog::OnForceViewingEngineGroup(bool checked) {
  enableApply();
  if (ApplicationSettings* settings = record())
    settings->forceViewingEngine = checked;
}

void QVornaGlobalOptionsDialog::OnForceEEGViewRadio(bool checked) {
  enableApply();
  if (ApplicationSettings* settings = record())
    settings->forceEEGView = checked;
}

void QVornaGlobalOptionsDialog::OnForcePeripheralViewRadio(bool checked) {
  enableApply();
  if (ApplicationSettings* settings = record())
    settings->forcePeripheralView = checked;
}

void QVornaGlobalOptionsDialog::OnDeactivateImportSignalDialogGroup(bool checked) {
  if (ApplicationSettings* settings = record())
    settings->deactivateImportSignalDialog = checked;
  enableApply();
}

QStringList QVornaGlobalOptionsDialog::preselectedNames(int rows) const {
  QStringList names;
  for (int row = 0; row < rows; ++row) {
    const QTableWidgetItem* cell = PreselectChannelsToLoadList->item(row, 0);
    names << (cell ? cell->text() : QString());
  }
  return names;
}

void QVornaGlobalOptionsDialog::OnPreselectNChannelsToLoadSpinValueChanged(int count) {
  PreselectChannelsToLoadList->setRowCount(count);
  if (ApplicationSettings* settings = record())
    settings->preselectNChannelsToLoad = count;
  OnPreselectChannelsToLoadListCellChanged(0, 0);
}

void QVornaGlobalOptionsDialog::OnPreselectChannelsToLoadListCellChanged(int, int) {
  enableApply();
  if (ApplicationSettings* settings = record())
    settings->preselectChannelsToLoad = preselectedNames(PreselectChannelsToLoadList->rowCount());
}

bool QVornaGlobalOptionsDialog::gatherAndWrite() {
  if (ApplicationSettings* settings = record()) {
    settings->readFromGui();
    settings->write();
  }
  return !settingsStoresRetired();
}

bool QVornaGlobalOptionsDialog::changedSinceOpening() const {
  const ApplicationSettings* settings = record();
  if (!settings || !opening || !opening->record)
    return true;
  // The raw-view options are in force at once: only a stored value waits for a restart.
  return storedPreferences(*settings) != storedPreferences(*opening->record);
}

void QVornaGlobalOptionsDialog::OnOK() {
  accept();
  endVisit(gatherAndWrite());
}

void QVornaGlobalOptionsDialog::endVisit(bool stored) {
  // Nothing changed (or stored) needs no restart.
  const bool changed = changedSinceOpening();
  opening.reset(); // the visit is over: no later rejection goes back to it
  if (changed && stored)
    askRestart();
  else if (changed)
    QVornaUi::showMessage(this, QMessageBox::Information, tr("Preferences: not stored"),
                          tr("The settings were reset in this run: nothing is stored until the "
                             "program has started again, and these preferences are lost then."));
}

void QVornaGlobalOptionsDialog::OnCancel() { reject(); }

void QVornaGlobalOptionsDialog::OnApply() {
  const bool stored = gatherAndWrite();
  applyButton->setEnabled(false);
  accept();
  endVisit(stored);
}

void QVornaGlobalOptionsDialog::askRestart() {
  const QMessageBox::StandardButton answer = QVornaUi::askWithButtons(
      this, QMessageBox::Question, tr("Preferences: restart"),
      tr("Changes need an application restart to take effect."),
      tr("Do you wish to restart the application now?"),
      {{QMessageBox::Yes, tr("Yes")}, {QMessageBox::No, tr("No")}}, QMessageBox::Yes);
  if (answer == QMessageBox::Yes)
    restartNow(tr("Preferences: restart"));
}

void QVornaGlobalOptionsDialog::restartNow(const QString& title) {
  // The workspace's unsaved edits are asked about before a second program starts: a close
  // cancelled after the start would leave both running.
  if (mainWindow && !mainWindow->mayDiscardUnsavedEdits(title))
    return;
  const QString program =
      restartProgram.isEmpty() ? QCoreApplication::applicationFilePath() : restartProgram;
  const QStringList arguments =
      mainWindow ? mainWindow->commandLineArguments.mid(1) : QCoreApplication::arguments().mid(1);
  // Quitting after a failed start would just end the program.
  if (!QProcess::startDetached(program, arguments)) {
    QVornaUi::showMessage(this, QMessageBox::Critical, title,
                          tr("The application could not be restarted:\n%1").arg(program));
    return;
  }
  // Closed as its close button does, so the settings are written once; the loop is told to end
  // once the window agreed, as a splash screen or figure could keep it running.
  const bool closed = !mainWindow || mainWindow->close();
  if (closed && QThread::currentThread()->loopLevel() > 0)
    QCoreApplication::quit();
}

void QVornaGlobalOptionsDialog::OnReset() {
  ApplicationSettings* settings = record();
  const QStringList targets = resetTargets(settings ? settings->dataDir : QString(),
                                           settings ? settings->installedFolder : QString());
  if (targets.isEmpty()) {
    const ResetReport nothing = resetReport({});
    QVornaUi::showMessage(this, QMessageBox::Information, nothing.title, nothing.text);
    return;
  }
  const QString backup = resetBackupFolder(QDateTime::currentDateTimeUtc());
  QString text = tr("The following VORNA files/folders will be MOVED to a backup:\n");
  for (const QString& target : targets)
    text += QStringLiteral("\u2022 ") + target + QLatin1Char('\n');
  text += tr("\nBackup folder: %1\nThe next start begins with the default settings and new "
             "copies of the resource folders.\n")
              .arg(backup);
  text += tr("\nType 'VORNA' to confirm.");
  const std::optional<QString> answer = QVornaUi::askText(this, tr("Confirm reset"), text);
  if (!answer || *answer != QLatin1String("VORNA"))
    return;
  const ResetMoves moves = moveToBackup(targets, backup);
  const ResetReport report = resetReport(moves);
  if (moves.moved.isEmpty()) {
    QVornaUi::showMessage(this, QMessageBox::Warning, report.title, report.text);
    return;
  }
  // Whatever this run stored from now on would be what the next start reads.
  retireSettingsStores();
  if (settings) {
    // What the next start reads, now in force and shown: the stores moved, their defaults.
    ApplicationSettings fresh;
    fresh.read();
    storedPreferences(*settings) = storedPreferences(fresh);
    settings->writeToOptionsDialog();
  }
  // The reset ends the visit: a Cancel would put back what it replaced.
  opening.reset();
  applyButton->setEnabled(false);
  accept();
  const QMessageBox::StandardButton restart = QVornaUi::askWithButtons(
      this, moves.failed.isEmpty() ? QMessageBox::Question : QMessageBox::Warning, report.title,
      report.text,
      tr("Until the program starts again it stores no settings and works without what was "
         "moved.\nDo you wish to restart the application now?"),
      {{QMessageBox::Yes, tr("Yes")}, {QMessageBox::No, tr("No")}}, QMessageBox::Yes);
  if (restart == QMessageBox::Yes)
    restartNow(report.title);
}

void QVornaGlobalOptionsDialog::refillFromRecord() {
  ApplicationSettings* settings = record();
  // Going back to the stored values is no change to apply.
  bool applyEnabled = applyButton->isEnabled();
  std::optional<QVornaWidgets::ControlStates> controls;
  if (opening) {
    controls = opening->controls;
    // The raw-view controls first: their slots put what they show into the record, which then
    // gets the opening's values whole.
    PreselectNChannelsToLoadSpin->setValue(opening->preselectCount);
    QTableWidget* table = PreselectChannelsToLoadList;
    table->setRowCount(static_cast<int>(opening->cells.size()));
    for (int row = 0; row < table->rowCount(); ++row)
      for (int column = 0; column < table->columnCount(); ++column) {
        const std::optional<QString>& text = opening->cells[row].value(column);
        if (!text)
          delete table->takeItem(row, column);
        else if (QTableWidgetItem* item = table->item(row, column))
          item->setText(*text);
        else
          table->setItem(row, column, new QTableWidgetItem(*text));
      }
    AutoLoadTimingFilesCheck->setChecked(opening->autoLoad);
    ForceViewingEngineGroup->setChecked(opening->forceEngine);
    // Exclusive buttons: the checked one is set, which clears the other.
    if (opening->peripheralView)
      ForcePeripheralViewRadio->setChecked(true);
    else
      ForceEEGViewRadio->setChecked(opening->eegView);
    DeactivateImportSignalDialogGroup->setChecked(opening->deactivateImport);
    if (settings && opening->record) {
      // The resource folder chooser stores a new root at once: the old one is stored again.
      const bool rootChosen = settings->dataDir != opening->record->dataDir;
      storedPreferences(*settings) = storedPreferences(*opening->record);
      rawViewOptions(*settings) = rawViewOptions(*opening->record);
      resourceFolders(*settings) = resourceFolders(*opening->record);
      if (rootChosen)
        settings->storeResourceRoot();
    }
    applyEnabled = opening->applyEnabled;
    opening.reset();
  }
  if (settings)
    settings->writeToOptionsDialog();
  // What the record does not carry, and what a fill shows otherwise than the opening did.
  if (controls)
    controls->restore();
  applyButton->setEnabled(applyEnabled);
}

} // namespace QVornaDialogs
