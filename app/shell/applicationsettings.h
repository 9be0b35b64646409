#pragma once
// The user's program-wide preferences and run-to-run state (main window geometry, chosen data
// format and analysis type, study-folder history, outside programs, resource folders, language,
// default analysis, window state of the current GUI mode), kept in the native settings store of
// the organisation "qvorna" and the application "VORNA (Qt version)". The application object owns
// the one record; every queued job holds a copy.

#include <QtCore/QByteArray>
#include <QtCore/QPoint>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

class QSettings;
class QSplashScreen;

namespace QVornaMainWindow {
class QVornaMain;
}

// The organisation name of the settings store (also used for the main window's own settings and
// the last-used folder).
inline constexpr const char* kSettingsOrganisation = "qvorna";
inline constexpr const char* kSettingsApplication = "VORNA (Qt version)";

// Choices written to the settings store the moment the user makes them (not only at a regular
// exit), so that a crash loses none of them: the study-folder box's entries and current entry,
// the data format and the analysis type.
void storeStudyFolderChoice(const QStringList& history, int current);
void storeDataFormatChoice(int format);
void storeAnalysisTypeChoice(int analysis);

// Removes the files that saves of the program's own settings stores, cut off by a kill, left
// beside them (start-up and every save of the record call it).
void removeKilledSettingsSaves();

// The files of the program's own settings stores: the record's, the dialogs' memory, the text
// editor's and the INI store of the application name "VORNA".
QStringList programSettingsFiles();

// The dialogs' memory: the native settings store of the organisation "VORNA" (not the record's
// organisation) and the application "VORNA (Qt version)", where dialogs keep their geometry and
// the places they were left at. Here with the other stores, so that a reset and the list above
// know it without reaching up into the dialogs.
QString dialogGeometryOrganisation();
QSettings dialogMemoryStore();

// Once a reset has moved the settings stores to a backup, the rest of the run stores nothing in
// them (its exit would otherwise write them again, and the next start would not begin fresh).
// Tests take it back with false.
void retireSettingsStores(bool retired = true);
bool settingsStoresRetired();

class ApplicationSettings {
public:
  QVornaMainWindow::QVornaMain* mainWindow = nullptr; // not owned
  QPoint pos{0, 0};
  QSize size{-1, -1};
  // read() placed the window by a share of the screen (nothing usable was stored): the main
  // window grows to what its tool bars and status line need once it is built.
  bool placedByScreen = false;
  QSplashScreen* splashScreen = nullptr; // not owned, while start-up shows it
  int dataFormat = 5;                    // QVorna::DataFormat (DRIMS)
  int analysisType = 17;                 // QVorna::Analysis (VIEWEPOCH)
  int studyFolderPathComboWidth = 0;     // 0: the width the main window gives it
  int currentStudyFolderSelection = -1;
  std::array<QString, 8> histStudyFolder; // entries 1 to 8
  QString inkscapeExecutablePath = QStringLiteral("inkscape");
  QString customTextEditorPath;
  QString rHome = QStringLiteral("/usr/lib/R");
  bool startRserveBeforeConnect = true;
  QString startRserveCommand =
      QStringLiteral("R -q --no-save -e \"library(Rserve); Rserve(args='--no-save')\"");
  bool useBuiltInTextEditor = true;
  bool useExternalTextEditor = false;
  bool useBuiltInTextEditorForWebbrowser = true;
  bool useExternalWebbrowser = false;
  QString externalWebbrowserPath;
  int optCurrentStackPage = 0;
  QString resourcePath; // the 2-D utility folder, ending in a separator
  QString util2dFolder;
  QString sensorCfgFolder;
  QString snapshotFolder; // not stored
  QString legCoeffFolder;
  QString invCoeffFolder;
  QString vCoeffFolder;
  QString coeff40Folder;
  QString helpFolder;
  QByteArray windowState; // of the GUI mode guiModeName, taken by write
  QString guiModeName;
  int minNrOfChanForEEGType = 6;
  QString openFolderCommand = QStringLiteral("xdg-open");
  QString newRSessionCommand;
  QString dataDir; // the user resource root
  bool useSystemLanguage = true;
  bool useCustomLanguage = false;
  QString customLocale;
  QString translationLocale; // not stored: what start-up translated for
  QString localeName;        // not stored
  QString defaultAnalysis;
  QString defaultStudyFolder;
  // Options for opening raw data (preferences dialog); not stored. Its slots set them at once.
  bool autoLoadTimingFiles = false;
  bool forceViewingEngine = false;
  bool forceEEGView = false;
  bool forcePeripheralView = false;
  bool deactivateImportSignalDialog = false;
  int preselectNChannelsToLoad = 0;
  QStringList preselectChannelsToLoad;

  // Fills the record from the settings store; missing keys take their defaults. A missing "pos"
  // or an empty size places the window by the primary screen (a sixth in from its origin, two
  // thirds of its size).
  void read();
  // Stores the record, after taking the window state of the current GUI mode and the study
  // folder box's width from the main window (which must be set); nothing once a reset retired
  // the stores.
  void write();
  // Applies the record to the main window (geometry, data format and analysis type, which makes
  // the first GUI-mode switch, the study-folder box) and to the option dialogs' fields, sets the
  // effective locale and makes sure the user's resource folders exist.
  void writeToGui();
  // The part of writeToGui that fills the preferences dialog's persisted fields (also its
  // refill after a cancelled showing).
  void writeToOptionsDialog();
  // User resource folders. The root (dataDir) is created and every installed resource folder the
  // user lacks is copied into it; the derived folder paths follow. A root that cannot be created
  // ends the start.
  void setUserResourceRoot(const QString& path);
  // Writes the user resource root (the answer to the first start's questions) to the store at
  // once.
  void storeResourceRoot() const;
  // Re-derives the folder paths; without the user's "vorna2dUtil" folder asks for a root (the
  // standard location or a chosen folder) and fills it. Declining ends the start.
  void ensureUserResourceFolders();
  // The folder holding the installed resource folders; empty means the program's folder.
  QString installedFolder;
  // Copies the main window's geometry and study-folder box, the preferences dialog's values and
  // the study configuration's page into the record before write; does nothing without a main
  // window. A language or default analysis the dialog's combo does not offer (no item selected)
  // keeps the record's value.
  void readFromGui();

private:
  // pos and size moved onto a screen that shows them (frame: what the shown window adds around
  // its contents), logged with the store's file when they change.
  void placeGeometryOnScreen(const QString& storeFile, QSize frame);
};
