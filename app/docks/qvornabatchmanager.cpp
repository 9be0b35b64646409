// Widget of the batch dock: constructed by the main window form.
#include "docks/qvornabatchmanager.h"

#include "mainwindow/qvornamain.h"

#include <QtWidgets/QLineEdit>

namespace QVornaDockWidgets {

QVornaBatchManager::QVornaBatchManager(QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  createWiringStandIns();
  BatchStartPathEdit = new QLineEdit(this);
  BatchStartPathEdit->setObjectName(QStringLiteral("BatchStartPathEdit"));
}

void QVornaBatchManager::resetBatchStartPath() {
  if (links.mainWindow)
    BatchStartPathEdit->setText(links.mainWindow->studyFolder);
}

bool QVornaBatchManager::addFilesToBatchTable(const QStringList& files) {
  const QStringList present = batchList;
  for (const QString& path : files)
    if (!present.contains(path))
      batchList << path;
  return true;
}

void QVornaBatchManager::keyPressEventBatchTable(QKeyEvent*) {}

} // namespace QVornaDockWidgets
