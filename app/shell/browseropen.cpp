// Opening addresses in the browser, with a box naming the address when none starts.
#include "shell/browseropen.h"

#include "shell/userdialogs.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QWidget>

namespace QVornaUi {

namespace {

UrlOpener& urlOpener() {
  static UrlOpener opener;
  return opener;
}

} // namespace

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
  const QString xdg = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (xdg.isEmpty())
    return QDesktopServices::openUrl(url);
  auto* process = new QProcess(QCoreApplication::instance());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  const QPointer<QWidget> owner(parent);
  QObject::connect(process, &QProcess::finished, process,
                   [process, owner, title, url](int code, QProcess::ExitStatus status) {
                     process->deleteLater();
                     if (status != QProcess::NormalExit || code != 0)
                       tellNoBrowser(owner, title, url);
                   });
  QObject::connect(process, &QProcess::errorOccurred, process,
                   [process, owner, title, url](QProcess::ProcessError error) {
                     if (error != QProcess::FailedToStart)
                       return;
                     process->deleteLater();
                     tellNoBrowser(owner, title, url);
                   });
  process->start(xdg, {url.toString(QUrl::FullyEncoded)});
  return true;
}
#endif

} // namespace

bool openInBrowser(QWidget* parent, const QString& title, const QUrl& url) {
  bool opened = false;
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
  tellNoBrowser(parent, title, url);
  return false;
}

} // namespace QVornaUi
