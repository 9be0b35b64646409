// The import-sessions file list: dropped file URLs become local paths for the dialog.
#include "widgets/qvornaimportsessionslist.h"

#include <QtCore/QDebug>
#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>

namespace QVornaWidgets {

QVornaImportSessionsList::QVornaImportSessionsList(QWidget* parent)
    : QListWidget(parent), dialog(parent) {}

void QVornaImportSessionsList::dragEnterEvent(QDragEnterEvent* event) { event->accept(); }

void QVornaImportSessionsList::dragMoveEvent(QDragMoveEvent* event) { event->accept(); }

void QVornaImportSessionsList::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void QVornaImportSessionsList::dropEvent(QDropEvent* event) {
  const QMimeData* mime = event->mimeData();
  if (!mime)
    return;
  qDebug() << mime->formats();
  if (!mime->hasUrls())
    return;
  event->acceptProposedAction();
  QStringList paths;
  for (const QUrl& url : mime->urls()) {
    // Web links and other non-file URLs give no local path and are left out.
    const QString path = url.toLocalFile();
    if (!path.isEmpty())
      paths << path;
  }
  // The dialog's invokable addFiles checks and lists them; the widget layer does not include the
  // dialog.
  bool listed = false;
  if (dialog &&
      QMetaObject::invokeMethod(dialog, "addFiles", Qt::DirectConnection,
                                Q_RETURN_ARG(bool, listed), Q_ARG(QStringList, paths)) &&
      listed)
    event->acceptProposedAction();
}

} // namespace QVornaWidgets
