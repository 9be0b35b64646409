#pragma once
// The help viewer: Qt Assistant started on the program's help collection for the user's language
// and turned to the start page through its remote-control channel.

#include <QtCore/QString>
#include <QtCore/QStringList>

class ApplicationSettings;
class QProcess;
class QWidget;

// Where the help request looks: the program's folder (help folder "vornaHelp" and a viewer
// beside the program), Qt's binaries folder, then the executable search path.
struct HelpViewerPlaces {
  QString programFolder;  // empty: the program's own folder
  QString binariesFolder; // empty: QLibraryInfo's binaries path
  QStringList searchPath; // empty: the system's PATH
};

// The locale the help follows: the system's, the custom one, or "en_US".
QString helpLocaleName(const ApplicationSettings* settings);
// The lower-case two-letter code of a locale name ("de_DE" gives "de"); "en" for the C locale.
QString helpLanguageCode(const QString& localeName);
// The viewer executable, or empty when none is found.
QString findHelpViewer(const HelpViewerPlaces& places);
// Shows the help: checks the collection and help file (a box names what is missing), finds the
// viewer, and starts it on process or, when it runs already, only sends it the start page.
// Returns whether the viewer was reached. The boxes are titled `title`, the action that asked.
bool showHelp(QProcess& process, const QString& localeName, const HelpViewerPlaces& places,
              QWidget* parent, const QString& title);
