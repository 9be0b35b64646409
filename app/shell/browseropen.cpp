// Opening addresses in the browser, with a box naming the address when none starts.
#include "shell/browseropen.h"

#include "shell/userdialogs.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QDesktopServices>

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

bool openInBrowser(QWidget* parent, const QUrl& url) {
  const bool opened = urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
  if (opened)
    return true;
  showMessage(parent, QMessageBox::Warning, kBoxTitle,
              QCoreApplication::translate("QVornaUi",
                                          "No web browser could be started for\n%1\n\nPlease "
                                          "open this address in a browser yourself.")
                  .arg(url.toString()));
  return false;
}

} // namespace QVornaUi
