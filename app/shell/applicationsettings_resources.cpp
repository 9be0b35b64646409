// The user resource root: deriving its folder paths, copying the installed resource folders
// into it, and the first-start questions when the user has none yet.
#include "shell/applicationsettings.h"

#include "mainwindow/qvornamain.h"
#include "shell/logcategory.h"
#include "shell/resourcefolders.h"
#include "shell/terminationsignals.h"
#include "shell/userdialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFileInfo>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSplashScreen>

namespace {

// No action asks the boxes of the first start and of the resource root: they are titled with what
// they set up.
QString resourceBoxTitle() { return QObject::tr("Personal resource folder"); }

// name inside folder, cleaned, ending in "/".
QString folderPath(const QString& folder, const QString& name) {
  return QDir::cleanPath(folder + QLatin1Char('/') + name) + QLatin1Char('/');
}

// The check pass of a first start: true when every installed folder is now in the root.
bool copiedCompletely(const QString& installed, const QString& root) {
  bool ok = true;
  for (const QString& name : resourceFolderNames()) {
    const QString source = QDir::cleanPath(installed + QLatin1Char('/') + name);
    const QString target = QDir::cleanPath(root + QLatin1Char('/') + name);
    if (QFileInfo::exists(target))
      continue;
    if (!QFileInfo::exists(source) || !QDir().mkpath(target)) {
      ok = false;
      continue;
    }
    const QDir sourceDir(source);
    QDirIterator it(source, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString entry = it.next();
      const QString to = QDir(target).filePath(sourceDir.relativeFilePath(entry));
      if (it.fileInfo().isDir()) {
        if (!QDir().mkpath(to)) {
          ok = false;
          break;
        }
        continue;
      }
      if (QFileInfo::exists(to))
        continue;
      ensureParentFolder(to);
      if (!QFileInfo::exists(entry) || !QFile::copy(entry, to)) {
        ok = false;
        break;
      }
    }
  }
  return ok;
}

QString installedRoot(const QString& installedFolder) {
  return installedFolder.isEmpty() ? QCoreApplication::applicationDirPath() : installedFolder;
}

bool anyInstalled(const QString& installed) {
  for (const QString& name : resourceFolderNames())
    if (QFileInfo::exists(QDir::cleanPath(installed + QLatin1Char('/') + name)))
      return true;
  return false;
}

void showRoot(QVornaMainWindow::QVornaMain* window, const QString& root) {
  if (const QWidget* options = window ? window->optionsToFill() : nullptr)
    if (auto* edit = options->findChild<QLineEdit*>(QStringLiteral("PathResourceEdit")))
      edit->setText(root);
}

// Nobody is there to answer once the program has been asked to end.
bool ending() { return QVornaShell::terminationRequested(); }

void runInstallationErrorDialog(QVornaMainWindow::QVornaMain* window, const QString& installed) {
  if (!window || !window->installationErrorDialog || ending())
    return;
  qCWarning(logCategory).noquote() << "no installed resource folder found in" << installed;
  window->execInstallationErrorDialog(installed);
}

} // namespace

void ApplicationSettings::setUserResourceRoot(const QString& path) {
  dataDir = QDir::cleanPath(path);
  if (!QDir().mkpath(dataDir)) {
    QVornaUi::showMessage(
        nullptr, QMessageBox::Warning, resourceBoxTitle(),
        QObject::tr("Could not create a user-writable resource directory at:\n%1\nYou won\u2019t "
                    "be able to save sensor configurations or other resources.")
            .arg(dataDir));
    if (ending())
      return;
    fatalStartMessage(QObject::tr("No user-writable data directory."));
  }
  util2dFolder = folderPath(dataDir, QStringLiteral("vorna2dUtil"));
  resourcePath = util2dFolder;
  sensorCfgFolder = folderPath(util2dFolder, QStringLiteral("SensorCfg"));
  legCoeffFolder = folderPath(dataDir, QStringLiteral("vorna3dLegCoeff"));
  invCoeffFolder = folderPath(dataDir, QStringLiteral("vorna3dInvCoeff"));
  vCoeffFolder = folderPath(dataDir, QStringLiteral("vorna3dVCoeff"));
  coeff40Folder = folderPath(dataDir, QStringLiteral("vorna3dCoeff40"));
  showRoot(mainWindow, dataDir);
  const QString installed = installedRoot(installedFolder);
  const bool installedFound = anyInstalled(installed);
  bool userFound = false;
  for (const QString& name : resourceFolderNames()) {
    const QString source = QDir::cleanPath(installed + QLatin1Char('/') + name);
    const QString target = QDir(dataDir).filePath(name);
    if (!QFileInfo::exists(target) && QFileInfo::exists(source))
      copyResourceFolder(source, target);
    userFound = userFound || QFileInfo::exists(target);
  }
  if (!userFound && !installedFound)
    runInstallationErrorDialog(mainWindow, installed);
  // The root is the answer to the first start's questions (or the preferences' choice): it is
  // kept from now on, whether or not the program ends regularly.
  storeResourceRoot();
}

void ApplicationSettings::ensureUserResourceFolders() {
  util2dFolder = folderPath(dataDir, QStringLiteral("vorna2dUtil"));
  sensorCfgFolder = folderPath(util2dFolder, QStringLiteral("SensorCfg"));
  legCoeffFolder = folderPath(dataDir, QStringLiteral("vorna3dLegCoeff"));
  invCoeffFolder = folderPath(dataDir, QStringLiteral("vorna3dInvCoeff"));
  vCoeffFolder = folderPath(dataDir, QStringLiteral("vorna3dVCoeff"));
  coeff40Folder = folderPath(dataDir, QStringLiteral("vorna3dCoeff40"));
  resourcePath = util2dFolder;
  showRoot(mainWindow, dataDir);
  const QString installed = installedRoot(installedFolder);
  if (!anyInstalled(installed))
    runInstallationErrorDialog(mainWindow, installed);
  // An empty root would name a folder at the top of the file system: that is no user copy.
  if (!dataDir.isEmpty() && QFileInfo(util2dFolder).isDir())
    return;

  // A termination signal rejects the open question; start-up then ends without a root instead of
  // taking the rejection for the user's answer.
  if (ending())
    return;
  qCInfo(logCategory) << "no user-writable resource folders yet: asking for a root";
  if (splashScreen) {
    splashScreen->hide();
    QCoreApplication::processEvents();
  }
  if (ending())
    return;
  const QString cannotContinue =
      QObject::tr("Cannot continue without user-writable resource folders!");
  const QString title = resourceBoxTitle();
  const QMessageBox::StandardButton copyAnswer = QVornaUi::showMessage(
      mainWindow, QMessageBox::Question, title,
      QObject::tr("No user-writable copy of the resource folders was found."),
      QObject::tr("Create a personal copy of the installed (read-only) resources now?"),
      QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok);
  if (ending())
    return;
  if (copyAnswer != QMessageBox::Ok)
    fatalStartMessage(cannotContinue);
  const QString standard = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  const QMessageBox::StandardButton standardAnswer =
      QVornaUi::showMessage(mainWindow, QMessageBox::Question, title,
                            QObject::tr("Do you want to use the standard location?"),
                            QObject::tr("Standard location:\n%1").arg(standard),
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
  if (ending())
    return;
  QString chosen = standard;
  if (standardAnswer != QMessageBox::Yes) {
    // A program folder: it starts at home and is no folder of a study's files.
    chosen = QVornaUi::chooseDirectory(
        nullptr, QObject::tr("Select a directory to use as personal resource folder:"),
        QDir::homePath());
    if (ending())
      return;
    if (chosen.isEmpty())
      fatalStartMessage(cannotContinue);
  }
  setUserResourceRoot(chosen);
  showRoot(mainWindow, dataDir);
  if (!copiedCompletely(installed, dataDir) && !ending())
    QVornaUi::showMessage(mainWindow, QMessageBox::Warning, resourceBoxTitle(),
                          QObject::tr("Some resources could not be copied to:\n%1").arg(dataDir));
}
