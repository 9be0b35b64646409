#pragma once
// The program's start-up and shutdown: surface format, application object, log file, style,
// settings, translation, splash screen, main window, command-line files, event loop.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class QTranslator;

namespace QVornaMainWindow {
class QVornaMain;
}

// Runs the whole program and returns the event loop's result. `shown`, when given, runs once the
// main window is shown (tests drive the window from there and close it).
int runQVorna(int argc, char** argv,
              const std::function<void(QVornaMainWindow::QVornaMain&)>& shown = {});

// The folders searched for "qvorna_<locale>.qm": $VORNA_TRANSLATIONS, then "translations",
// "../translations" and "../share/qvorna/Translations" beside the program; duplicates dropped.
QStringList translationRoots();

// Loads "qvorna_" + localeName from the first root that has it (with Qt's own shortening of the
// name at "_" and "."); foundPath gets that root + the full base name + ".qm".
bool loadAppTranslation(QTranslator* translator, const QStringList& roots,
                        const QString& localeName, QString* foundPath);
