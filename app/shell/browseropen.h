#pragma once
// Addresses opened in the desktop's web browser. Without one that starts, a box names the
// address, so that the user can open it by hand instead of seeing nothing happen.

#include <QtCore/QUrl>

#include <functional>

class QWidget;

namespace QVornaUi {

// What opens an address: the desktop's handler, or a test's stand-in. True when it opened.
using UrlOpener = std::function<bool(const QUrl& url)>;

// Installs (or, with an empty function, removes) the stand-in; returns the previous one.
UrlOpener setUrlOpener(UrlOpener opener);

// Opens url in the browser; when that fails, shows a warning naming the address: at once (false
// then), or, where the desktop's opener reports its failure later, when it does. The warning is
// titled `title`, the action that asked for the address.
bool openInBrowser(QWidget* parent, const QString& title, const QUrl& url);

// Opens `folder` with the folder opener `command` (a program path, or a program with its own
// options: "nautilus --browser"). An opener that cannot start, or that ends with another status
// than 0 (xdg-open on a desktop without a file manager), is told in a warning titled `title` that
// names the command, its status and the folder; so is a folder that does not exist. True when it
// started.
bool openFolderWith(QWidget* parent, const QString& title, const QString& command,
                    const QString& folder);

} // namespace QVornaUi
