// Opening addresses in the browser, with a box naming the address when none starts.
#include "shell/browseropen.h"

#include "shell/userdialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QWidget>

namespace QVornaUi {

namespace {

// Hands an address or a folder to an outside program and turns a failure into a warning box.
// openInBrowser prefers the function kept here; without one it goes through xdg-open on Unix other
// than macOS, and through QDesktopServices elsewhere. openFolderWith starts the given command
// itself. Where a QProcess is used, true comes back as soon as the start was asked for, and the
// outcome arrives later by signal, so the application's event loop must be running for the warning
// to appear and the process object to be deleted.
UrlOpener& urlOpener() {
  static UrlOpener opener;
  return opener;
}

} // namespace

// The old function is moved out before the new one takes its place, so a caller can pass the
// returned value back in later to restore the earlier state.
UrlOpener setUrlOpener(UrlOpener opener) {
  UrlOpener previous = std::move(urlOpener());
  urlOpener() = std::move(opener);
  return previous;
}

namespace {

void tellNoBrowser(QWidget* parent, const QString& title, const QUrl& url) {
  showMessage(parent, QMessageBox::Warning, title,
              QCoreApplication::translate("QVornaUi",
                                          "No web browser could be started for\n%1\n\nPlease "
                                          "open this address in a browser yourself.")
                  .arg(url.toString()));
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
// Qt hands the address to xdg-open and counts its start as success, so a desktop without a
// browser showed nothing. xdg-open's own exit code tells: it is watched, and a failure is said
// when it comes. Its output is not the user's concern.
bool openThroughXdg(QWidget* parent, const QString& title, const QUrl& url) {
  // Without xdg-open on the search path, Qt's own result is returned, and openInBrowser tells a
  // failure at once.
  const QString xdg = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (xdg.isEmpty())
    return QDesktopServices::openUrl(url);
  // Owned by the application, not by parent: destroying a QProcess kills its running program, so
  // closing the asking window must not destroy it.
  auto* process = new QProcess(QCoreApplication::instance());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  // The window may be closed before the program ends. The QPointer is null then, where a plain
  // pointer would dangle.
  const QPointer<QWidget> owner(parent);
  QObject::connect(process, &QProcess::finished, process,
                   [process, owner, title, url](int code, QProcess::ExitStatus status) {
                     // The process is the sender of the signal being handled, so it may not be
                     // deleted directly here.
                     process->deleteLater();
                     // The exit code means something only after a normal exit, so a crash counts
                     // as failure whatever the code.
                     if (status != QProcess::NormalExit || code != 0)
                       tellNoBrowser(owner, title, url);
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, owner, title, url](QProcess::ProcessError error) {
                     // finished is not emitted for a program that never started, so this handler
                     // cleans up and warns instead. A crash is followed by finished; answering it
                     // here too would show two boxes.
                     if (error != QProcess::FailedToStart)
                       return;
                     process->deleteLater();
                     tellNoBrowser(owner, title, url);
                   });
  // Started after both connections, so that an early failure is not missed. The address is one
  // encoded argument (a blank becomes %20), with no shell in between.
  process->start(xdg, {url.toString(QUrl::FullyEncoded)});
  return true;
}
#endif

} // namespace

namespace {

void tellNoFolderOpener(QWidget* parent, const QString& title, const QString& command,
                        const QString& folder, const QString& why) {
  // The three-value arg replaces all places in one pass, so a "%2" inside a folder name stays as
  // it is.
  showMessage(parent, QMessageBox::Warning, title,
              QCoreApplication::translate("QVornaUi",
                                          "The folder\n%1\ncould not be opened: the folder "
                                          "opener \"%2\" %3.\n\nPlease open the folder yourself, "
                                          "or set another folder opener in Settings > "
                                          "Preferences.")
                  .arg(QDir::toNativeSeparators(folder), command, why));
}

} // namespace

bool openFolderWith(QWidget* parent, const QString& title, const QString& command,
                    const QString& folder) {
  // Tested before isDir, so that a blank folder gets the advice to choose one rather than a
  // message about a folder named "".
  if (folder.trimmed().isEmpty()) {
    showMessage(parent, QMessageBox::Warning, title,
                QCoreApplication::translate("QVornaUi",
                                            "No folder is chosen yet: choose the study folder "
                                            "with File > Select studyfolder, or the folder to "
                                            "explore in the batch window."));
    return false;
  }
  // Also true for a path that names a file, which gets the same message.
  if (!QFileInfo(folder).isDir()) {
    showMessage(parent, QMessageBox::Warning, title,
                QCoreApplication::translate("QVornaUi", "The folder \"%1\" does not exist.")
                    .arg(QDir::toNativeSeparators(folder)));
    return false;
  }
  // A program path with blanks stays whole.
  QStringList arguments;
  QString program = command.trimmed();
  // The whole text is tried as a path first. "nautilus --browser" names no file, so it is split
  // into the program "nautilus" and the argument "--browser". An empty command yields no parts and
  // ends in the "is not set" warning.
  if (!QFileInfo::exists(program)) {
    arguments = QProcess::splitCommand(program);
    program = arguments.isEmpty() ? QString() : arguments.takeFirst();
  }
  const QString path = QDir::toNativeSeparators(QFileInfo(folder).absoluteFilePath());
  if (program.isEmpty()) {
    tellNoFolderOpener(parent, title, command, path,
                       QCoreApplication::translate("QVornaUi", "is not set"));
    return false;
  }
  // The folder comes last, after the command's own options.
  arguments << path;
  // Watched, not detached: openers such as xdg-open start and then report by their status that
  // nothing could show the folder. A file manager that stays open is left running.
  auto* process = new QProcess(QCoreApplication::instance());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  const QPointer<QWidget> owner(parent);
  QObject::connect(
      process, &QProcess::finished, process,
      [process, owner, title, command, path](int code, QProcess::ExitStatus status) {
        process->deleteLater();
        // Checked before the code, which is valid only after a normal exit; a normal end with code
        // 3 reads "ended with status 3".
        if (status != QProcess::NormalExit)
          tellNoFolderOpener(owner, title, command, path,
                             QCoreApplication::translate("QVornaUi", "stopped abnormally"));
        else if (code != 0)
          tellNoFolderOpener(
              owner, title, command, path,
              QCoreApplication::translate("QVornaUi", "ended with status %1").arg(code));
      });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, owner, title, command, path](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart)
                       return;
                     process->deleteLater();
                     tellNoFolderOpener(
                         owner, title, command, path,
                         QCoreApplication::translate("QVornaUi", "could not be started"));
                   });
  process->start(program, arguments);
  return true;
}

bool openInBrowser(QWidget* parent, const QString& title, const QUrl& url) {
  bool opened = false;
  // An installed function replaces the desktop's handler entirely: when it returns false the
  // warning follows, with no second attempt.
  if (urlOpener())
    opened = urlOpener()(url);
  else
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    opened = openThroughXdg(parent, title, url);
#else
    opened = QDesktopServices::openUrl(url);
#endif
  if (opened)
    return true;
  // Reached only for failures known at once. A started xdg-open has returned true above, so its
  // failure is told once, by its handler.
  tellNoBrowser(parent, title, url);
  return false;
}

} // namespace QVornaUi
