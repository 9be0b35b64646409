// Reading and writing the application settings in the native settings store.
#include "shell/applicationsettings.h"

#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "shell/names.h"
#include "shell/safesave.h"
#include "shell/screenplacement.h"
#include "shell/settingsvalues.h"

#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QSettings>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableWidget>

namespace {

// dataDir joined with a sub-folder, ending in a separator (an empty root gives "/name/").
QString below(const QString& root, const QString& name) {
  // The root is joined as it stands, not cleaned: "/data" gives "/data/vorna2dUtil/", while
  // "/data/" would give a doubled separator. ensureUserResourceFolders later derives these paths
  // again through a cleaning helper, all but helpFolder.
  return root + QLatin1Char('/') + name + QLatin1Char('/');
}

} // namespace

namespace {

// QSettings cannot be copied, so the object has to be built in the return statement itself, where
// it becomes the caller's object directly. Naming it first and returning the name would not
// compile.
QSettings applicationStore() {
  return QSettings(QString::fromLatin1(kSettingsOrganisation),
                   QString::fromLatin1(kSettingsApplication));
}

} // namespace

QString dialogGeometryOrganisation() { return QStringLiteral("VORNA"); }

// The application name is the record's own; only the organisation keeps the two stores in separate
// files.
QSettings dialogMemoryStore() {
  return QSettings(dialogGeometryOrganisation(), QString::fromLatin1(kSettingsApplication));
}

// The stores are opened only to ask for their paths; opening a QSettings and reading its
// fileName() stores no key. The last one names the INI format outright, so its file is not the
// native store's.
QStringList programSettingsFiles() {
  return {applicationStore().fileName(), dialogMemoryStore().fileName(),
          QSettings(QStringLiteral("VORNA"), QStringLiteral("VORNA Editor")).fileName(),
          QSettings(QSettings::IniFormat, QSettings::UserScope,
                    QString::fromLatin1(kSettingsOrganisation), QStringLiteral("VORNA"))
              .fileName()};
}

// write() calls this before it opens its own store, so leftovers of an earlier save are gone
// before a new save begins.
void removeKilledSettingsSaves() {
  for (const QString& store : programSettingsFiles())
    QVornaShell::removeKilledSettingsTemporaries(store);
}

namespace {
// The flag lives inside a function and is handed out by reference, so the setter and the getter
// below share one variable, which is initialised at the first call whatever the order of static
// initialisation.
bool& retiredStores() {
  static bool retired = false;
  return retired;
}
} // namespace

// The flag holds back the three store...Choice functions, storeResourceRoot and write(). read()
// does not ask for it and still reads what the stores hold.
void retireSettingsStores(bool retired) { retiredStores() = retired; }

bool settingsStoresRetired() { return retiredStores(); }

// All eight keys are written each time. QStringList::value gives an empty string past the end, so
// a history of three folders fills keys 1 to 3 and blanks keys 4 to 8, and no older entry stays
// behind.
void storeStudyFolderChoice(const QStringList& history, int current) {
  if (settingsStoresRetired())
    return;
  QSettings store = applicationStore();
  store.beginGroup(QStringLiteral("StudyFolder"));
  // The box keeps at most eight entries; the store's eight keys follow them in order.
  for (int i = 0; i < 8; ++i)
    store.setValue(QStringLiteral("histStudyFolder%1").arg(i + 1), history.value(i));
  // This is an index into the box's entries, with -1 for none, which is also what read() falls
  // back to.
  store.setValue(QStringLiteral("currentStudyFolderSelection"), current);
  store.endGroup();
  // sync() writes the pending keys to the file before the function returns, instead of leaving
  // them to a later event loop pass.
  store.sync();
}

void storeDataFormatChoice(int format) {
  if (settingsStoresRetired())
    return;
  QSettings store = applicationStore();
  // The slash makes this the key "DataFormat" in the group "DataFormat", the same one that read()
  // and write() reach through beginGroup. A change of name has to be made in all three places.
  store.setValue(QStringLiteral("DataFormat/DataFormat"), format);
  store.sync();
}

void storeAnalysisTypeChoice(int analysis) {
  if (settingsStoresRetired())
    return;
  QSettings store = applicationStore();
  // As with the data format, this path has to stay the group and key that read() and write() use.
  store.setValue(QStringLiteral("AnalysisType/AnalysisType"), analysis);
  store.sync();
}

// Only the two folder keys are written, so the rest of the store keeps its values while the record
// may still be half set up. setUserResourceRoot ends with this call.
void ApplicationSettings::storeResourceRoot() const {
  if (settingsStoresRetired())
    return;
  QSettings store = applicationStore();
  store.beginGroup(QStringLiteral("Folders"));
  store.setValue(QStringLiteral("DataDir"), dataDir);
  store.setValue(QStringLiteral("ResourcePath"), resourcePath);
  store.endGroup();
  store.sync();
}

void ApplicationSettings::placeGeometryOnScreen(const QString& storeFile, QSize frame) {
  // The frame counts as part of what has to fit: read() passes 0x0, as no window is measured
  // there, and write() passes the real difference when there is a window.
  const QVornaShell::ScreenPlacement placed = QVornaShell::placeOnScreen(pos, size, frame);
  if (!placed.moved)
    return;
  // The message has to be built before the assignments below, because it reports the old geometry
  // beside the new one.
  qCWarning(logCategory).noquote()
      << QStringLiteral("%1: the keys \"pos\" and \"size\" hold %2,%3 %4x%5, which no screen "
                        "shows: placed at %6,%7 %8x%9")
             .arg(storeFile)
             .arg(pos.x())
             .arg(pos.y())
             .arg(size.width())
             .arg(size.height())
             .arg(placed.position.x())
             .arg(placed.position.y())
             .arg(placed.size.width())
             .arg(placed.size.height());
  pos = placed.position;
  size = placed.size;
}

void ApplicationSettings::read() {
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  // The presence of the key is asked for separately, since the fallback of (0, 0) below could not
  // be told from a stored (0, 0).
  const bool posStored = store.contains(QStringLiteral("pos"));
  pos = store.value(QStringLiteral("pos"), QPoint(0, 0)).toPoint();
  // The fallback of -1x-1 counts as empty, as does any stored size with a width or height of zero
  // or less, so each of them leads to the first placement below.
  size = store.value(QStringLiteral("size"), QSize(-1, -1)).toSize();
  // A stored position of (0, 0) is a real position; only a first start (no position) or an
  // unusable size places the window: over most of the primary screen, so that its docks and
  // tool bars have room.
  placedByScreen = (!posStored || size.isEmpty()) && QGuiApplication::primaryScreen();
  // Without a primary screen the other branch runs even on a first start, and
  // placeGeometryOnScreen gets the fallback geometry.
  if (placedByScreen) {
    const QVornaShell::ScreenPlacement first = QVornaShell::firstPlacement();
    pos = first.position;
    size = first.size;
  } else {
    // A geometry no screen shows (a one-pixel window, one far off every screen) would come back
    // at every start: it is placed onto a screen, as a window manager would.
    placeGeometryOnScreen(store.fileName(), QSize(0, 0));
  }
  store.beginGroup(QStringLiteral("DataFormat"));
  // The fallbacks for the numbers in this function (5, 17, 0, -1, 6) repeat the member
  // initialisers in the header; change them together.
  dataFormat = QVornaShell::storedNumber(store, QStringLiteral("DataFormat"), 5, true).toInt();
  store.endGroup();
  store.beginGroup(QStringLiteral("AnalysisType"));
  analysisType = QVornaShell::storedNumber(store, QStringLiteral("AnalysisType"), 17, true).toInt();
  store.endGroup();
  store.beginGroup(QStringLiteral("StudyFolderPathCombo"));
  studyFolderPathComboWidth =
      QVornaShell::storedNumber(store, QStringLiteral("StudyFolderPathComboWidth"), 0, true)
          .toInt();
  store.endGroup();

  store.beginGroup(QStringLiteral("StudyFolder"));
  // Index 0 belongs to key "histStudyFolder1" and index 7 to "histStudyFolder8". A missing key
  // gives an empty string, which writeToGui leaves out of the box.
  for (std::size_t i = 0; i < histStudyFolder.size(); ++i)
    histStudyFolder[i] = store.value(QStringLiteral("histStudyFolder%1").arg(i + 1)).toString();
  currentStudyFolderSelection =
      QVornaShell::storedNumber(store, QStringLiteral("currentStudyFolderSelection"), -1, true)
          .toInt();
  store.endGroup();

  store.beginGroup(QStringLiteral("ProgramInterfaces"));
  customTextEditorPath = store.value(QStringLiteral("CustomTextEditorPath")).toString();
  useBuiltInTextEditor = store.value(QStringLiteral("UseBuiltInTextEditor"), true).toBool();
  useExternalTextEditor = store.value(QStringLiteral("UseExternalTextEditor"), false).toBool();
  startRserveBeforeConnect =
      store.value(QStringLiteral("StartRserveBeforeConnect"), false).toBool();
  startRserveCommand =
      store
          .value(QStringLiteral("StartRserveCommand"),
                 QStringLiteral("R -q --no-save -e \"library(Rserve); Rserve(args='--no-save')\""))
          .toString();
  inkscapeExecutablePath =
      store.value(QStringLiteral("InkscapeExecutablePath"), QStringLiteral("inkscape")).toString();
  openFolderCommand =
      store.value(QStringLiteral("OpenFolderCommand"), QStringLiteral("xdg-open")).toString();
  externalWebbrowserPath =
      store.value(QStringLiteral("ExternalWebbrowserPath"), QStringLiteral("firefox")).toString();
  newRSessionCommand =
      store.value(QStringLiteral("NewRSessionCommand"), QStringLiteral("R")).toString();
  useBuiltInTextEditorForWebbrowser =
      store.value(QStringLiteral("UseBuiltInTextEditorForWebbrowser"), true).toBool();
  useExternalWebbrowser = store.value(QStringLiteral("UseExternalWebbrowser"), false).toBool();
  // The R home the user set survives the next start.
  rHome = store.value(QStringLiteral("R_HOME_Env"), rHome).toString();
  store.endGroup();

  // This key belongs to no group, so it has to be read between endGroup and the next beginGroup;
  // inside a group QSettings would look for it under that group's name. write() keeps to the same
  // place.
  optCurrentStackPage =
      QVornaShell::storedNumber(store, QStringLiteral("OptCurrentStackPage"), 0, true).toInt();

  store.beginGroup(QStringLiteral("Folders"));
  // dataDir has to be read first: the fallback of resourcePath and the folder paths below are
  // built from it. With no stored root they come out as "/vorna2dUtil/" and the like, and
  // ensureUserResourceFolders treats the empty root as no user copy.
  dataDir = store.value(QStringLiteral("DataDir")).toString();
  resourcePath =
      store.value(QStringLiteral("ResourcePath"), below(dataDir, QStringLiteral("vorna2dUtil")))
          .toString();
  util2dFolder = below(dataDir, QStringLiteral("vorna2dUtil"));
  // util2dFolder already ends in a separator, so the sub-folder is appended directly.
  sensorCfgFolder = util2dFolder + QStringLiteral("SensorCfg/");
  legCoeffFolder = below(dataDir, QStringLiteral("vorna3dLegCoeff"));
  invCoeffFolder = below(dataDir, QStringLiteral("vorna3dInvCoeff"));
  vCoeffFolder = below(dataDir, QStringLiteral("vorna3dVCoeff"));
  coeff40Folder = below(dataDir, QStringLiteral("vorna3dCoeff40"));
  helpFolder = below(dataDir, QStringLiteral("vornaHelp"));
  store.endGroup();

  store.beginGroup(QStringLiteral("Language"));
  // The two switches are stored independently. If both are set, writeToGui lets the system
  // language win; if neither is, it leaves localeName unchanged.
  useSystemLanguage = store.value(QStringLiteral("UseSystemLanguage"), true).toBool();
  useCustomLanguage = store.value(QStringLiteral("UseCustomLanguage"), false).toBool();
  customLocale = store.value(QStringLiteral("customLocale"), QStringLiteral("en_US")).toString();
  store.endGroup();

  store.beginGroup(QStringLiteral("Viewing engine"));
  minNrOfChanForEEGType =
      QVornaShell::storedNumber(store, QStringLiteral("MinNrOfChanForEEGType"), 6, true).toInt();
  store.endGroup();

  store.beginGroup(QStringLiteral("Default analysis"));
  defaultAnalysis =
      store.value(QStringLiteral("DefaultAnalysis"), QStringLiteral("VIEWRAW")).toString();
  defaultStudyFolder = store.value(QStringLiteral("DefaultStudyFolder")).toString();
  store.endGroup();
}

void ApplicationSettings::write() {
  if (settingsStoresRetired())
    return;
  removeKilledSettingsSaves();
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  // Only a geometry a screen shows is stored: the next start takes it as it is.
  placeGeometryOnScreen(store.fileName(), mainWindow ? mainWindow->frameGeometry().size() -
                                                           mainWindow->geometry().size()
                                                     : QSize(0, 0));
  // These are the values after placement, which may differ from what readFromGui took from the
  // window.
  store.setValue(QStringLiteral("pos"), pos);
  store.setValue(QStringLiteral("size"), size);

  // Without a valid GUI mode there is no group name to file the layout under, so the states stored
  // earlier are left alone. The 2 is the version number of the saved state:
  // QMainWindow::restoreState refuses a state whose version differs from the one it is given.
  if (mainWindow && mainWindow->guiMode != QVorna::InvalidGuiMode) {
    windowState = mainWindow->saveState(2);
    guiModeName = guiModeNames().value(mainWindow->guiMode);
    if (!windowState.isEmpty()) {
      // Each mode has its own group and key, so saving one layout does not overwrite another: a
      // mode named "X" would use the key "VornaXState" in the group "X".
      store.beginGroup(guiModeName);
      store.setValue(QStringLiteral("Vorna") + guiModeName + QStringLiteral("State"), windowState);
      store.endGroup();
    }
  }
  // The live width replaces the recorded one only when the box exists; otherwise the value from
  // read() goes back unchanged.
  if (mainWindow && mainWindow->studyFolderCombo)
    studyFolderPathComboWidth = mainWindow->studyFolderCombo->width();
  store.beginGroup(QStringLiteral("StudyFolderPathCombo"));
  store.setValue(QStringLiteral("StudyFolderPathComboWidth"), studyFolderPathComboWidth);
  store.endGroup();

  store.beginGroup(QStringLiteral("ProgramInterfaces"));
  store.setValue(QStringLiteral("InkscapeExecutablePath"), inkscapeExecutablePath);
  store.setValue(QStringLiteral("CustomTextEditorPath"), customTextEditorPath);
  store.setValue(QStringLiteral("UseBuiltInTextEditor"), useBuiltInTextEditor);
  store.setValue(QStringLiteral("UseExternalTextEditor"), useExternalTextEditor);
  // Neither readFromGui nor writeToOptionsDialog touches rHome, so the value that read() found
  // passes through the record and back to the store.
  store.setValue(QStringLiteral("R_HOME_Env"), rHome);
  store.setValue(QStringLiteral("StartRserveCommand"), startRserveCommand);
  store.setValue(QStringLiteral("StartRserveBeforeConnect"), startRserveBeforeConnect);
  store.setValue(QStringLiteral("OpenFolderCommand"), openFolderCommand);
  store.setValue(QStringLiteral("NewRSessionCommand"), newRSessionCommand);
  store.setValue(QStringLiteral("UseBuiltInTextEditorForWebbrowser"),
                 useBuiltInTextEditorForWebbrowser);
  store.setValue(QStringLiteral("UseExternalWebbrowser"), useExternalWebbrowser);
  store.setValue(QStringLiteral("ExternalWebbrowserPath"), externalWebbrowserPath);
  store.endGroup();

  store.beginGroup(QStringLiteral("DataFormat"));
  store.setValue(QStringLiteral("DataFormat"), dataFormat);
  store.endGroup();
  store.beginGroup(QStringLiteral("AnalysisType"));
  store.setValue(QStringLiteral("AnalysisType"), analysisType);
  store.endGroup();

  store.beginGroup(QStringLiteral("StudyFolder"));
  // Empty entries are written too, so that a history that became shorter overwrites the old keys.
  for (std::size_t i = 0; i < histStudyFolder.size(); ++i)
    store.setValue(QStringLiteral("histStudyFolder%1").arg(i + 1), histStudyFolder[i]);
  store.setValue(QStringLiteral("currentStudyFolderSelection"), currentStudyFolderSelection);
  store.endGroup();

  store.setValue(QStringLiteral("OptCurrentStackPage"), optCurrentStackPage);

  store.beginGroup(QStringLiteral("Folders"));
  store.setValue(QStringLiteral("DataDir"), dataDir);
  store.setValue(QStringLiteral("ResourcePath"), resourcePath);
  store.endGroup();

  store.beginGroup(QStringLiteral("Language"));
  store.setValue(QStringLiteral("UseSystemLanguage"), useSystemLanguage);
  store.setValue(QStringLiteral("UseCustomLanguage"), useCustomLanguage);
  store.setValue(QStringLiteral("customLocale"), customLocale);
  store.endGroup();

  store.beginGroup(QStringLiteral("Viewing engine"));
  store.setValue(QStringLiteral("MinNrOfChanForEEGType"), minNrOfChanForEEGType);
  store.endGroup();

  // No sync() follows this last group: QSettings writes its pending changes when the local store
  // object is destroyed at the end of the function.
  store.beginGroup(QStringLiteral("Default analysis"));
  store.setValue(QStringLiteral("DefaultAnalysis"), defaultAnalysis);
  store.setValue(QStringLiteral("DefaultStudyFolder"), defaultStudyFolder);
  store.endGroup();
}

// The record is filled in three steps: from the main window, from the study dialog and from the
// preferences. What is not built, or not found by its name, leaves its values as they were, so a
// later write() stores them unchanged.
void ApplicationSettings::readFromGui() {
  if (!mainWindow)
    return;
  // In Qt, size() leaves the window frame out while pos() is the frame's corner. That is why
  // write() works out the frame separately: contents of 1000x700 in a frame of 1010x735 give
  // 10x35.
  size = mainWindow->size();
  pos = mainWindow->pos();
  // What the tool buttons show now is what the next start opens with.
  dataFormat = mainWindow->currentDataFormat();
  analysisType = mainWindow->currentAnalysisType();
  if (QComboBox* combo = mainWindow->studyFolderCombo) {
    if (studyFolderPathComboWidth != 0) {
      combo->setMinimumWidth(studyFolderPathComboWidth);
      combo->setMaximumWidth(studyFolderPathComboWidth);
    }
    // With three items in the box, entries 0 to 2 take their texts and entries 3 to 7 become
    // empty, so a removed folder does not linger in the record.
    for (std::size_t i = 0; i < histStudyFolder.size(); ++i)
      histStudyFolder[i] =
          static_cast<int>(i) < combo->count() ? combo->itemText(static_cast<int>(i)) : QString();
    currentStudyFolderSelection = combo->currentIndex();
  }
  // A study dialog never built still shows the page read at start: nothing to take, none built.
  if (const QObject* study = mainWindow->configureStudyDialog.objectIfBuilt())
    if (auto* stack =
            study->findChild<QStackedWidget*>(QStringLiteral("viewAverageOptionsStackedWidget")))
      optCurrentStackPage = stack->currentIndex();
  // Preferences never built show the record's values: there is nothing else to take. Their
  // fields are found by their object names, as writeToOptionsDialog fills them.
  const QObject* options = mainWindow->globalOptionsDialog.objectIfBuilt();
  if (!options)
    return;
  // The unnamed first parameter only carries a type: callers pass a null pointer cast to the
  // widget class, from which W is deduced. The search covers nested children and gives null when
  // no widget has both that name and that class.
  const auto find = [options]<typename W>(W*, const char* name) -> W* {
    return options->findChild<W*>(QLatin1String(name));
  };
  const auto text = [&](const char* name, QString& into) {
    if (const auto* edit = find(static_cast<QLineEdit*>(nullptr), name))
      into = edit->text();
  };
  // QAbstractButton is the common base of radio buttons and check boxes, so one helper serves
  // both.
  const auto checked = [&](const char* name, bool& into) {
    if (const auto* button = find(static_cast<QAbstractButton*>(nullptr), name))
      into = button->isChecked();
  };
  // A stored value the combo does not offer selects no item; it is kept, not overwritten by "".
  const auto selected = [&](const char* name, QString& into) {
    if (const auto* combo = find(static_cast<QComboBox*>(nullptr), name))
      if (combo->currentIndex() >= 0)
        into = combo->currentText();
  };
  const auto number = [&](const char* name, int& into) {
    if (const auto* spin = find(static_cast<QSpinBox*>(nullptr), name))
      into = spin->value();
  };
  // The switches of a checkable group box.
  const auto groupChecked = [&](const char* name, bool& into) {
    // A QGroupBox is not a QAbstractButton, so the helper for buttons would find nothing under
    // these names.
    if (const auto* group = find(static_cast<QGroupBox*>(nullptr), name))
      into = group->isChecked();
  };
  // Widget names are compared exactly and a miss is silent. A field renamed here has to be renamed
  // in writeToOptionsDialog too, or it would be filled but no longer taken, or the reverse.
  text("inkscapeExePathEdit", inkscapeExecutablePath);
  text("PROGRAMINTERFACES_useExternalTextEditorPathEdit", customTextEditorPath);
  checked("PROGRAMINTERFACES_useBuiltInTextEditorRadio", useBuiltInTextEditor);
  checked("PROGRAMINTERFACES_useExternalTextEditorRadio", useExternalTextEditor);
  text("startRCommandEdit", newRSessionCommand);
  checked("startRserveCheckBox", startRserveBeforeConnect);
  text("startRserveCommandEdit", startRserveCommand);
  text("fileBrowserCommand", openFolderCommand);
  checked("PROGRAMINTERFACES_useBuiltInTextEditorForWebbrowserRadio",
          useBuiltInTextEditorForWebbrowser);
  checked("PROGRAMINTERFACES_useExternalWebbrowserRadio", useExternalWebbrowser);
  text("PROGRAMINTERFACES_useExternalWebbrwoserPathEdit", externalWebbrowserPath);
  text("PathResourceEdit", dataDir);
  // This needs the dataDir taken just above. cleanPath drops doubled and trailing separators, so
  // "/data/" becomes "/data/vorna2dUtil" and then gets its closing "/". The other folder paths are
  // not derived again here.
  resourcePath = QDir::cleanPath(dataDir + QStringLiteral("/vorna2dUtil")) + QLatin1Char('/');
  checked("LANGUAGE_useSystemLanguageRadio", useSystemLanguage);
  checked("LANGUAGE_useCustomLanguageRadio", useCustomLanguage);
  selected("LANGUAGE_customLanguageCombo", customLocale);
  number("MinNrOfChanForEEGTypeSpin", minNrOfChanForEEGType);
  selected("DefaultAnalysisCombo", defaultAnalysis);
  text("DefaultStudyFolderEdit", defaultStudyFolder);
  // The values from here to the end are neither stored by write() nor filled in by
  // writeToOptionsDialog; they go only from the dialog to the record.
  checked("AutoLoadTimingFilesCheck", autoLoadTimingFiles);
  groupChecked("ForceViewingEngineGroup", forceViewingEngine);
  checked("ForceEEGViewRadio", forceEEGView);
  checked("ForcePeripheralViewRadio", forcePeripheralView);
  groupChecked("DeactivateImportSignalDialogGroup", deactivateImportSignalDialog);
  number("PreselectNChannelsToLoadSpin", preselectNChannelsToLoad);
  // The list is rebuilt from nothing at each call; without this, a second call would append the
  // names again.
  preselectChannelsToLoad.clear();
  const auto* channels = find(static_cast<QTableWidget*>(nullptr), "PreselectChannelsToLoadList");
  // The count taken above, not the table's row count, sets the length. item() gives null for a
  // cell never filled, so a count of 4 with two filled rows at the top gives two names and two
  // empty strings, and positions stay in step with rows.
  for (int row = 0; row < preselectNChannelsToLoad; ++row) {
    const QTableWidgetItem* cell = channels ? channels->item(row, 0) : nullptr;
    preselectChannelsToLoad << (cell ? cell->text() : QString());
  }
}

namespace {

// A combo box's index of the item whose text is exactly text (-1 when none is).
int exactIndex(const QComboBox* combo, const QString& text) {
  // The match includes upper and lower case: "en_us" does not find "en_US".
  return combo->findData(text, Qt::DisplayRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

} // namespace

void ApplicationSettings::writeToGui() {
  if (!mainWindow)
    return;
  mainWindow->placeWithinScreen(pos, size);
  mainWindow->setDataFormat(dataFormat, true);
  mainWindow->setAnalysisType(analysisType, true);
  if (QComboBox* combo = mainWindow->studyFolderCombo) {
    // Equal minimum and maximum widths fix the box at the recorded width; 0 leaves it free.
    if (studyFolderPathComboWidth != 0) {
      combo->setMinimumWidth(studyFolderPathComboWidth);
      combo->setMaximumWidth(studyFolderPathComboWidth);
    }
    // The box is emptied first, so applying the record again does not double its entries.
    combo->clear();
    for (const QString& folder : histStudyFolder)
      if (!folder.isEmpty())
        combo->addItem(folder);
    // The index counts the items just added, so it can be set only after the loop. It fits the
    // record because readFromGui puts the unused, empty entries after the used ones; -1 selects
    // nothing.
    combo->setCurrentIndex(currentStudyFolderSelection);
    mainWindow->updateStudyFolderStatus();
  }
  writeToOptionsDialog();
  if (auto* stack =
          mainWindow->findChild<QStackedWidget*>(QStringLiteral("viewAverageOptionsStackedWidget")))
    stack->setCurrentIndex(optCurrentStackPage);
  if (useSystemLanguage)
    localeName = QLocale::system().name();
  else if (useCustomLanguage)
    localeName = customLocale;
  // This comes last because it may ask the user for a folder or end the start. It also replaces
  // the folder paths from read(), the stored resourcePath included, with ones derived from
  // dataDir.
  ensureUserResourceFolders();
}

void ApplicationSettings::writeToOptionsDialog() {
  if (!mainWindow)
    return;
  // The preferences' fields, found by their object names.
  QObject* root = mainWindow->optionsToFill();
  if (!root)
    return;
  // The same device as in readFromGui: the null pointer argument only tells which widget class to
  // look for.
  const auto find = [root]<typename W>(W*, const char* name) -> W* {
    return root->findChild<W*>(QLatin1String(name));
  };
  const auto text = [&](const char* name, const QString& value) {
    if (auto* edit = find(static_cast<QLineEdit*>(nullptr), name))
      edit->setText(value);
  };
  const auto check = [&](const char* name, bool value) {
    if (auto* button = find(static_cast<QAbstractButton*>(nullptr), name))
      button->setChecked(value);
  };
  // A value the combo does not offer gives index -1 and clears the selection. readFromGui takes
  // that as "keep the record's value", so an unknown language survives a round trip through the
  // dialog.
  const auto select = [&](const char* name, const QString& value) {
    if (auto* combo = find(static_cast<QComboBox*>(nullptr), name))
      combo->setCurrentIndex(exactIndex(combo, value));
  };
  text("inkscapeExePathEdit", inkscapeExecutablePath);
  text("PROGRAMINTERFACES_useExternalTextEditorPathEdit", customTextEditorPath);
  // Both halves of a pair are set. Qt does not let setChecked(false) clear the checked button of
  // an exclusive group, so where the two radio buttons form one, it is the call with true on the
  // other button that switches them over.
  check("PROGRAMINTERFACES_useBuiltInTextEditorRadio", useBuiltInTextEditor);
  check("PROGRAMINTERFACES_useExternalTextEditorRadio", useExternalTextEditor);
  text("startRCommandEdit", newRSessionCommand);
  text("startRserveCommandEdit", startRserveCommand);
  check("startRserveCheckBox", startRserveBeforeConnect);
  text("fileBrowserCommand", openFolderCommand);
  check("PROGRAMINTERFACES_useBuiltInTextEditorForWebbrowserRadio",
        useBuiltInTextEditorForWebbrowser);
  check("PROGRAMINTERFACES_useExternalWebbrowserRadio", useExternalWebbrowser);
  text("PROGRAMINTERFACES_useExternalWebbrwoserPathEdit", externalWebbrowserPath);
  check("LANGUAGE_useSystemLanguageRadio", useSystemLanguage);
  check("LANGUAGE_useCustomLanguageRadio", useCustomLanguage);
  select("LANGUAGE_customLanguageCombo", customLocale);
  // A spin box limits the value to its own range, so a stored number outside it is shown, and
  // later taken by readFromGui, as the nearest limit.
  if (auto* spin = find(static_cast<QSpinBox*>(nullptr), "MinNrOfChanForEEGTypeSpin"))
    spin->setValue(minNrOfChanForEEGType);
  select("DefaultAnalysisCombo", defaultAnalysis);
  text("DefaultStudyFolderEdit", defaultStudyFolder);
  // ensureUserResourceFolders and setUserResourceRoot write the same field when the root changes,
  // so the dialog shows the folder in use.
  text("PathResourceEdit", dataDir);
}
