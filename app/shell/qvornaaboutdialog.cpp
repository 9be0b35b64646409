// The about dialog: its form, the about text from the resources, and hiding on close.
#include "shell/qvornaaboutdialog.h"

#include "shell/dialogfont.h"

#include <QtCore/QFile>
#include <QtGui/QCloseEvent>
#include <QtGui/QDesktopServices>

namespace QVornaMainWindow {

QVornaAboutDialog::QVornaAboutDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  QFile about(QStringLiteral(":/Resource/about.html"));
  QString html;
  if (about.open(QIODevice::ReadOnly | QIODevice::Text))
    html = QString::fromUtf8(about.readAll());
  textBrowser->setHtml(html);
  applyDialogFont(this, children());
}

QVornaAboutDialog::~QVornaAboutDialog() = default;

void QVornaAboutDialog::OnLinkClicked(const QUrl& url) { QDesktopServices::openUrl(url); }

void QVornaAboutDialog::closeEvent(QCloseEvent* event) {
  hide();
  event->ignore();
}

} // namespace QVornaMainWindow
