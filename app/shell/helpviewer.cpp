// The help request: language, help files and their namespace, the viewer's search and start,
// and the remote command that shows the start page.
#include "shell/helpviewer.h"

#include "shell/applicationsettings.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLibraryInfo>
#include <QtCore/QLocale>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtHelp/QHelpEngineCore>

namespace {

// With no folder given, the answer comes from the application object, which must exist by then.
QString programFolderOf(const HelpViewerPlaces& places) {
  return places.programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                        : places.programFolder;
}

// An empty path stands for a failed search and is refused; the file test matters because a folder
// usually carries the execute permission too.
bool runnable(const QString& path) {
  const QFileInfo info(path);
  return !path.isEmpty() && info.exists() && info.isFile() && info.isExecutable();
}

} // namespace

QString helpLocaleName(const ApplicationSettings* settings) {
  if (!settings)
    return QStringLiteral("en_US");
  // The system language wins over a custom one when both are set; a custom choice with an empty
  // locale falls through to the default below.
  if (settings->useSystemLanguage)
    return QLocale::system().name();
  if (settings->useCustomLanguage && !settings->customLocale.isEmpty())
    return settings->customLocale;
  return QStringLiteral("en_US");
}

QString helpLanguageCode(const QString& localeName) {
  // A name QLocale cannot interpret becomes the C locale as well, so it also ends in the English
  // help.
  const QLocale locale(localeName);
  // The C (POSIX) locale, as in "C" or "C.UTF-8", names no language: its help is the English one.
  if (locale.language() == QLocale::C)
    return QStringLiteral("en");
  QString code = locale.name();
  if (code.size() > 2)
    code.truncate(2);
  return code.toLower();
}

// Collects candidates in order of preference and returns the first that can be run, so a viewer
// beside the program wins over Qt's own and over one on the search path.
QString findHelpViewer(const HelpViewerPlaces& places) {
  // The Debian package installs the viewer as "assistant" in Qt's binaries folder.
  const QStringList names = {QStringLiteral("assistant"), QStringLiteral("assistant-qt6")};
  QStringList candidates;
  for (const QString& name : names)
    candidates << QDir(programFolderOf(places)).filePath(name);
  const QString binaries = places.binariesFolder.isEmpty()
                               ? QLibraryInfo::path(QLibraryInfo::BinariesPath)
                               : places.binariesFolder;
  if (!binaries.isEmpty())
    for (const QString& name : names)
      candidates << QDir(binaries).filePath(name);
  // Here the Qt 6 name goes first, unlike in the folders above, because a plain "assistant" on the
  // search path may belong to another Qt version. A name not found adds an empty candidate, which
  // runnable drops.
  for (const QString& name : {QStringLiteral("assistant-qt6"), QStringLiteral("assistant")})
    candidates << QStandardPaths::findExecutable(name, places.searchPath);
  for (const QString& candidate : candidates)
    if (runnable(candidate))
      return candidate;
  return {};
}

// All checks come before the process is touched, so a request to a running viewer also fails when
// a help file or the executable is missing. The caller keeps process alive beyond this call, since
// destroying a QProcess kills its program.
bool showHelp(QProcess& process, const QString& localeName, const HelpViewerPlaces& places,
              QWidget* parent, const QString& title) {
  const QString code = helpLanguageCode(localeName);
  const QString program = programFolderOf(places);
  const QString helpFolder = QDir(program).filePath(QStringLiteral("vornaHelp"));
  // For "de_DE" the two files are QVorna_de.qhc and QVorna_de.qch in vornaHelp.
  const QString collection = QDir(helpFolder).filePath(QStringLiteral("QVorna_%1.qhc").arg(code));
  const QString helpFile = QDir(helpFolder).filePath(QStringLiteral("QVorna_%1.qch").arg(code));
  QString helpNamespace;
  // The three failures below share one message box; only the log tells them apart.
  bool present = true;
  if (!QFileInfo::exists(collection)) {
    qCWarning(logCategory) << "Missing QHC in" << helpFolder << ":" << collection;
    present = false;
  } else if (!QFileInfo::exists(helpFile)) {
    qCWarning(logCategory) << "Missing QCH in" << helpFolder << ":" << helpFile;
    present = false;
  } else {
    // The page address sent to the viewer needs the namespace stored in the help file; an empty
    // one means the file could not be read as help.
    helpNamespace = QHelpEngineCore::namespaceName(helpFile);
    if (helpNamespace.isEmpty()) {
      qCWarning(logCategory) << "Invalid QCH (no namespace):" << helpFile;
      present = false;
    }
  }
  if (!present) {
    QVornaUi::showMessage(parent, QMessageBox::Critical, title,
                          QObject::tr("Help files for language '%1' are missing.\nExpected in: %2")
                              .arg(code, helpFolder));
    return false;
  }
  const QString viewer = findHelpViewer(places);
  if (viewer.isEmpty()) {
    QVornaUi::showMessage(parent, QMessageBox::Critical, title,
                          QObject::tr("Unable to locate Qt Assistant executable.\nEnsure "
                                      "'assistant' (Qt6) is available or deployed next to the "
                                      "app."));
    return false;
  }
  qCInfo(logCategory) << "Launching Qt Assistant:" << viewer;
  qCInfo(logCategory) << "Using help collection:" << collection;
  qCInfo(logCategory).nospace() << "Help namespace: " << helpNamespace << " (lang = " << code
                                << ", locale = " << localeName << ")";
  // The viewer reads its commands line by line, so the closing line end is what completes this
  // one.
  const QByteArray command =
      QStringLiteral("SetSource qthelp://%1/VORNA/index.html\n").arg(helpNamespace).toUtf8();
  if (process.state() == QProcess::Running) {
    process.write(command);
    return true;
  }
  process.setProgram(viewer);
  // Without the remote-control option the viewer would not read commands from its standard input,
  // and the start page request would be lost.
  process.setArguments(
      {QStringLiteral("-collectionFile"), collection, QStringLiteral("-enableRemoteControl")});
  process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  process.start(QIODevice::ReadWrite);
  // Blocks the calling thread until the viewer has started or failed, for 30 seconds at the most.
  if (!process.waitForStarted(30000)) {
    QVornaUi::showMessage(parent, QMessageBox::Critical, title,
                          QObject::tr("Unable to launch Qt Assistant (%1).").arg(viewer));
    return false;
  }
  // The command is only queued here and goes out through the pipe later, so true does not confirm
  // that the page is shown.
  process.write(command);
  return true;
}
