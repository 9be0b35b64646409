// The main window's wiring of the database signal list, the 3D and statistics views and the
// Help menu, and the Help menu's slots.
#include "mainwindow/qvornamain.h"

#include "dialogs/qvornaconfigurestudydialog.h"
#include "docks/qvornadatabasesignallist.h"
#include "docks/qvornamapper.h"
#include "document/qvorna3dview.h"
#include "document/qvorna3dviewset.h"
#include "document/qvornadoc.h"
#include "document/qvornastatsview.h"
#include "shell/applicationsettings.h"
#include "shell/browseropen.h"
#include "shell/helpviewer.h"
#include "shell/qvornaaboutdialog.h"
#include "shell/qvornaapplication.h"
#include "views/qvornagraphicsview.h"

#include <QtCore/QUrl>
#include <QtGui/QPixmap>

namespace QVornaMainWindow {

namespace {

const char* const kWebHelpUrl = "https://qvorna.org/help/";
const char* const kWebsiteUrl = "https://qvorna.org/";

} // namespace

void QVornaMain::connectDocsAndViews() {
  if (QVornaDBSignalList) {
    QVornaDBSignalList->mainWindow = this;
    QVornaDBSignalList->document = doc;
    QVornaDBSignalList->graphicsView = graphicsView;
    QVornaDBSignalList->analysisThread = &analysisThread;
  }
  if (statsView)
    statsView->mainWindow = this;
  if (viewSet3d) {
    QVorna3dView* view = viewSet3d->ui.QVorna3dViewer;
    view->mapper = pMap;
    view->configDialog = configureStudyDialog;
  }
}

void QVornaMain::HelpHelp() {
  // The process object stays after a failure, so help works once the files or the viewer are
  // in place.
  if (!helpProcess)
    helpProcess = new QProcess(this);
  showHelp(*helpProcess, helpLocaleName(application ? application->settings : nullptr),
           HelpViewerPlaces(), this, triggeringActionText(actionHelp->iconText()));
}

void QVornaMain::HelpWebHelp() {
  QVornaUi::openInBrowser(this, triggeringActionText(actionWebHelp->iconText()),
                          QUrl(QString::fromLatin1(kWebHelpUrl)));
}

void QVornaMain::HelpVORNAWebsite() {
  QVornaUi::openInBrowser(this, triggeringActionText(actionVORNAWebsite->iconText()),
                          QUrl(QString::fromLatin1(kWebsiteUrl)));
}

void QVornaMain::HelpAbout() {
  if (!application)
    return;
  // Built on first use; the application owns it from then on.
  if (!application->aboutDialog)
    application->aboutDialog = new QVornaAboutDialog(nullptr, Qt::WindowFlags());
  QVornaAboutDialog* about = application->aboutDialog;
  about->vornaLogoPixmapLabel->setPixmap(QPixmap(QStringLiteral(":/Resource/QVornaSplash1.2.png")));
  about->show();
}

} // namespace QVornaMainWindow
