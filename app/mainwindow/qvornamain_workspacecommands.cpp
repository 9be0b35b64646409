// The workspace commands of the File menu, the current file with the window title and the
// recent-workspace list, and the files named on the command line.
#include "mainwindow/openingrules.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/workspacefiles.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"
#include "shell/logcategory.h"
#include "shell/userdialogs.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtWidgets/QApplication>
#include <QtWidgets/QStatusBar>

#include <cstring>
#include <vector>

namespace QVornaMainWindow {

namespace {

const QString kCaption = QStringLiteral("VORNA (Qt version)");
const QString kRecentKey = QStringLiteral("recentFileListVornaWorkspace");

QSettings applicationStore() {
  return QSettings(QString::fromLatin1(kSettingsOrganisation),
                   QString::fromLatin1(kSettingsApplication));
}

QString folderOf(const QString& file) {
  QString folder;
  QString rest = file;
  splitFilePath(folder, rest);
  return folder;
}

// Frames of 12 channel values, at most 11,520 of them.
constexpr int kIcaChannels = 12;
constexpr int kIcaFrames = 11520;

// The ICA test of a file of doubles: the run's results are not kept, its log is the test.
void runIcaTest(QVornaDataProcessing::QVornaAnalysisThread& thread, const QString& path);

} // namespace

QString workspaceFileFilter() {
  return QVornaMain::tr("qvorna workspace (*.vws)\nall files (*.*)");
}

void QVornaMain::FileNew() { setCurrentWorkspaceFile(*this, QString()); }

void QVornaMain::OpenVorna() {
  if (workspaceReading())
    return;
  const QString file = QVornaUi::chooseOpenFile(
      nullptr, tr("Select qvorna workspace:"), defPathSetting(1, QString()), workspaceFileFilter());
  // A file that cannot be read leaves the window as it is: nothing reset, no title changed.
  if (file.isEmpty() || refuseUnreadableWorkspace(*this, file) || !NewVorna(true))
    return;
  setCurrentWorkspaceFile(*this, file);
  defPathSetting(2, folderOf(file));
  // A refused file is not the window's: a save must not write the empty state over it.
  if (!readVORNAworkspace(*this, file))
    setCurrentWorkspaceFile(*this, QString());
}

void QVornaMain::openRecentVornaWorkspace() {
  const auto* action = qobject_cast<const QAction*>(sender());
  // A recent entry names its file: the reset's boxes are titled as the opening of a workspace.
  if (!action || workspaceReading())
    return;
  const QString file = action->data().toString();
  if (refuseUnreadableWorkspace(*this, file) || !resetWorkspace(true, actionOpenVorna->iconText()))
    return;
  // Refused, the window is reset all the same: no save may write that over a file.
  setCurrentWorkspaceFile(*this, readVORNAworkspace(*this, file) ? file : QString());
}

void QVornaMain::SaveVorna() {
  if (currentWorkspaceFile.isEmpty()) {
    SaveVornaAs();
    return;
  }
  saveWorkspaceTo(*this, currentWorkspaceFile);
}

void QVornaMain::SaveVornaAs() {
  const QString start =
      currentWorkspaceFile.isEmpty() ? defPathSetting(1, QString()) : currentWorkspaceFile;
  QString file = QVornaUi::chooseSaveFile(nullptr, tr("Name qvorna workspace:"), start,
                                          workspaceFileFilter(), nullptr);
  if (file.isEmpty())
    return;
  if (!file.endsWith(QLatin1String(".vws")))
    file += QLatin1String(".vws");
  if (!saveWorkspaceTo(*this, file))
    return;
  setCurrentWorkspaceFile(*this, file);
  defPathSetting(2, folderOf(file));
}

bool saveWorkspaceTo(QVornaMain& window, const QString& file) {
  QString error;
  if (!writeVORNAworkspace(window, file, &error)) {
    QVornaUi::showMessage(&window, QMessageBox::Critical,
                          window.triggeringActionText(window.actionSaveVorna->iconText()), error);
    return false;
  }
  window.statusBar()->showMessage(QVornaMain::tr("File saved"), 2000);
  return true;
}

void setCurrentWorkspaceFile(QVornaMain& window, const QString& fileName) {
  window.currentWorkspaceFile = fileName;
  window.setWindowModified(false);
  const bool named = !fileName.isEmpty();
  const QString shown = named ? QFileInfo(fileName).fileName() : QStringLiteral("untitled.vws");
  window.actionSaveVorna->setEnabled(named);
  window.setWindowTitle(QVornaMain::tr("%1[*] - %2").arg(shown, kCaption));
  // An untitled window is no recent file: entered, it would push the oldest one out.
  if (named && !settingsStoresRetired()) {
    QSettings store = applicationStore();
    QStringList files = store.value(kRecentKey).toStringList();
    files.removeAll(fileName);
    files.prepend(fileName);
    while (files.size() > QVornaMain::kRecentFileCount)
      files.removeLast();
    store.setValue(kRecentKey, files);
  }
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* other = qobject_cast<QVornaMain*>(widget))
      updateRecentWorkspaceActions(*other);
}

void updateRecentWorkspaceActions(QVornaMain& window) {
  QSettings store = applicationStore();
  QStringList files = store.value(kRecentKey).toStringList();
  const qsizetype before = files.size();
  files.removeIf([](const QString& file) { return file.isEmpty() || !QFile::exists(file); });
  if (files.size() != before && !settingsStoresRetired())
    store.setValue(kRecentKey, files);
  const int shown = int(std::min<qsizetype>(files.size(), QVornaMain::kRecentFileCount));
  for (int i = 0; i < QVornaMain::kRecentFileCount; ++i) {
    QAction* action = window.recentFileActions[QVornaMain::RecentWorkspaces][i];
    if (!action)
      continue;
    if (i < shown) {
      action->setText(QVornaMain::tr("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
      action->setData(files[i]);
    }
    action->setVisible(i < shown);
  }
  if (window.recentFilesSeparator)
    window.recentFilesSeparator->setVisible(shown > 0);
}

namespace {

// How a file named on the command line is opened: the analysis and format slots its kind calls.
struct CommandLineKind {
  bool known = false;
  bool workspace = false;
  bool icaTest = false;
  void (QVornaMain::*analysis)() = &QVornaMain::OnAnalysisTypeVIEWRAW;
  void (QVornaMain::*format)() = nullptr;
};

CommandLineKind commandLineKind(const QString& argument) {
  const QString name = QFileInfo(argument).fileName().toLower();
  // The kind is the last suffix, in any case: a name may hold other dots
  // (subject1.attention.bdf), and the average files' suffixes run on (s1.E1.at12.ar).
  const QString suffix = QFileInfo(name).suffix();
  CommandLineKind kind;
  kind.known = true;
  if (suffix == QLatin1String("vws"))
    kind.workspace = true;
  else if (suffix == QLatin1String("vpd"))
    kind.format = &QVornaMain::OnDataFormatVitaport;
  else if (suffix == QLatin1String("acq"))
    kind.format = &QVornaMain::OnDataFormatAcqknowledge;
  else if (suffix == QLatin1String("bdf") || suffix == QLatin1String("edf"))
    kind.format = &QVornaMain::OnDataFormatBiosemi;
  else if (suffix == QLatin1String("raw") || suffix == QLatin1String("taw"))
    kind.format = &QVornaMain::OnDataFormatEgis;
  else if (suffix == QLatin1String("hdf5"))
    kind.format = &QVornaMain::OnDataFormatGTec;
  else if (suffix == QLatin1String("double"))
    kind.icaTest = true;
  else if (name.contains(QLatin1String(".at"))) {
    kind.format = &QVornaMain::OnDataFormatDRIMS;
    kind.analysis = &QVornaMain::OnAnalysisTypeVIEWAVERAGE;
  } else
    kind.known = false;
  return kind;
}

void openCommandLineFiles(QVornaMain& w) {
  for (qsizetype i = 1; i < w.commandLineArguments.size(); ++i) {
    const QString& argument = w.commandLineArguments.at(i);
    if (QFileInfo(argument).fileName().toLower().contains(QLatin1String("qvorna")))
      continue;
    const CommandLineKind kind = commandLineKind(argument);
    if (!QFileInfo(argument).isFile()) {
      // A name of a kind the program opens, or a folder, is what the user asked to open, refused
      // as the menu refuses it; other words are the toolkit's options and their values (a folder
      // after an option is its value, e.g. a plugin path).
      const bool optionValue = i > 1 && w.commandLineArguments.at(i - 1).startsWith(u'-');
      if (kind.known || (QFileInfo(argument).isDir() && !optionValue))
        w.reportOpeningRefusal(QVornaOpening::missingFileRefusal(argument));
      continue;
    }
    if (kind.workspace) {
      if (refuseUnreadableWorkspace(w, argument))
        continue;
      if (!w.NewVorna(true))
        return;
      w.OnAnalysisTypeVIEWAVERAGE();
      setCurrentWorkspaceFile(w, argument);
      if (!readVORNAworkspace(w, argument))
        setCurrentWorkspaceFile(w, QString());
      continue;
    }
    if (kind.icaTest) {
      if (!w.NewVorna(true))
        return;
      w.OnAnalysisTypeERPERF();
      w.OnDataFormatBiosemi();
      runIcaTest(w.analysisThread, argument);
      return;
    }
    if (!kind.known) {
      w.reportOpeningRefusal(QVornaMain::tr("The file:\n") + argument +
                             QVornaMain::tr("\n could not be opened: unknown file format!"));
      continue;
    }
    if (!w.NewVorna(true))
      return;
    (w.*kind.analysis)();
    (w.*kind.format)();
    w.openDataFile(argument, true, true, 23);
    return;
  }
}

} // namespace

void QVornaMain::parseCommandLineArguments() {
  qCDebug(logCategory) << "void QVornaMainWindow::QVornaMain::parseCommandLineArguments()";
  // A file the library cannot read throws; start-up goes on with the window as it is.
  const auto report = [](const QString& text) {
    qCWarning(logCategory).noquote() << "command line:" << text;
    QVornaUi::showMessage(nullptr, QMessageBox::Critical,
                          tr("Opening the files of the command line"), text);
  };
  try {
    openCommandLineFiles(*this);
  } catch (const char* text) {
    report(QString::fromLocal8Bit(text));
  } catch (const std::exception& e) {
    report(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    report(tr("An unknown error occured while opening the files of the command line."));
  }
}

Matrix_d readIcaTestFile(const QString& path, qsizetype* count) {
  // Value k is channel k mod 12 of frame k div 12: column-major, as the matrix stores it.
  Matrix_d data(kIcaChannels, kIcaFrames, arma::fill::zeros);
  qsizetype read = 0;
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    char bytes[sizeof(double)];
    while (read < qsizetype(data.n_elem) && file.read(bytes, sizeof bytes) == qint64(sizeof bytes))
      std::memcpy(data.memptr() + read++, bytes, sizeof bytes);
  }
  if (count)
    *count = read;
  return data;
}

namespace {

void runIcaTest(QVornaDataProcessing::QVornaAnalysisThread& thread, const QString& path) {
  qsizetype count = 0;
  Matrix_d frames = readIcaTestFile(path, &count);
  qDebug().noquote() << QString::number(count) + QStringLiteral(" values read ...");
  Matrix_d sphere;
  Vector_d compvars, bias, signs;
  std::vector<double> lrates;
  bool failed = false;
  QString message;
  QVornaDataProcessing::IcaOptions options;
  options.lrate.set(0.001);
  options.extended.set(1);
  options.interrupt.set(true);
  thread.runica(sphere, compvars, bias, signs, lrates, failed, message, std::move(frames), options);
  if (failed)
    qCWarning(logCategory).noquote() << "ICA test:" << message;
}

} // namespace

} // namespace QVornaMainWindow
