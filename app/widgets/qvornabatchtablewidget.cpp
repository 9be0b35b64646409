// The batch table: keys and dropped files for the batch manager.
#include "widgets/qvornabatchtablewidget.h"

#include "docks/qvornabatchmanager.h"
#include "shell/logcategory.h"
#include "widgets/qvornatablewidget.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QKeyEvent>

namespace QVornaWidgets {

QVornaBatchTableWidget::QVornaBatchTableWidget(QWidget* parent) : QTableWidget(parent) {
  // Files come from the desktop; the table's own drag and drop of items is not used.
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
}

void QVornaBatchTableWidget::keyPressEvent(QKeyEvent* event) {
  if (batchManager) {
    batchManager->keyPressEventBatchTable(event);
    // The batch manager copied the whole selection: the view's own copy would replace it with
    // the current cell alone.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Paste) ||
        event->matches(QKeySequence::Delete))
      return;
  }
  QAbstractItemView::keyPressEvent(event);
}

void QVornaBatchTableWidget::keyReleaseEvent(QKeyEvent* event) { QWidget::keyReleaseEvent(event); }

void QVornaBatchTableWidget::resizeEvent(QResizeEvent* event) {
  QAbstractItemView::resizeEvent(event);
  fitColumns(*this);
}

void QVornaBatchTableWidget::dragEnterEvent(QDragEnterEvent* event) { event->accept(); }

void QVornaBatchTableWidget::dragMoveEvent(QDragMoveEvent* event) { event->accept(); }

void QVornaBatchTableWidget::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void QVornaBatchTableWidget::dropEvent(QDropEvent* event) {
  const QMimeData* mime = event->mimeData();
  qCDebug(logCategory) << mime->formats();
  if (!mime->hasUrls())
    return;
  event->acceptProposedAction();
  QStringList paths;
  for (const QUrl& url : mime->urls()) {
    const QString path = url.toLocalFile();
    if (!path.isEmpty())
      paths << path;
  }
  if (batchManager && batchManager->addFilesToBatchTable(paths))
    event->acceptProposedAction();
}

} // namespace QVornaWidgets
