#pragma once
// The program's start-up and shutdown: surface format, application object, log file, style,
// settings, translation, splash screen, main window, command-line files, event loop, and an
// orderly end on SIGTERM and SIGINT at any point after the application object exists.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class ApplicationSettings;
class QTranslator;

namespace QVornaMainWindow {
class QVornaMain;
}

// Runs the whole program and returns the event loop's result. `shown`, when given, runs once the
// main window is shown (tests drive the window from there and close it); `settingsRead` runs once
// the application settings are read, before the splash screen shows (tests and the start-up
// bench point the installed resource folders elsewhere there). A termination signal during
// start-up ends it without entering the event loop; the result is then 0.
int runQVorna(int argc, char** argv,
              const std::function<void(QVornaMainWindow::QVornaMain&)>& shown = {},
              const std::function<void(ApplicationSettings&)>& settingsRead = {});

// The folders searched for "qvorna_<locale>.qm": $VORNA_TRANSLATIONS, then "translations",
// "../translations" and "../share/qvorna/Translations" beside the program; duplicates dropped.
QStringList translationRoots();

// Loads "qvorna_" + localeName from the first root that has it (with Qt's own shortening of the
// name at "_" and "."); foundPath gets that root + the full base name + ".qm".
bool loadAppTranslation(QTranslator* translator, const QStringList& roots,
                        const QString& localeName, QString* foundPath);
