// The import dialog's channel table and its label menu.
#include "widgets/qvornaimportsignalstableview.h"

#include "document/qvornadoc.h"
#include "mainwindow/channellabellists.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"

#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QMenu>

namespace QVornaWidgets {

QVornaImportSignalsTableView::QVornaImportSignalsTableView(QWidget* parent) : QTableView(parent) {
  setObjectName(QStringLiteral("QVornaImportSignalsTableView"));
}

void QVornaImportSignalsTableView::mousePressEvent(QMouseEvent* event) {
  const QModelIndex index = indexAt(event->position().toPoint());
  if (event->button() != Qt::RightButton || !index.isValid() || index.column() != 0) {
    QTableView::mousePressEvent(event);
    return;
  }
  clickedLabel = index.data().toString();
  if (QMenu* menu = prepareContextMenu())
    menu->popup(QCursor::pos());
}

QMenu* QVornaImportSignalsTableView::prepareContextMenu() {
  QVornaMainWindow::QVornaMain* window = links.mainWindow;
  if (!window)
    return nullptr;
  delete contextMenu.data();
  contextMenu = new QMenu(this);
  const int analysis = window->currentAnalysisType();
  const QString typeName = analysisTypeNames().value(analysis);
  const QString trimmed = clickedLabel.trimmed();
  QStringList* list =
      window->doc ? QVornaMainWindow::channelLabelList(window->doc->studyDefinition, analysis)
                  : nullptr;
  const bool listed = list && list->contains(trimmed);

  window->actionAddToChannelLabels->setText(
      tr("Add >>%1<< to %2 channel labels").arg(clickedLabel, typeName));
  window->actionRemoveFromChannelLabels->setText(
      tr("Remove >>%1<< from %2 channel labels").arg(clickedLabel, typeName));
  window->actionAddToChannelLabels->setEnabled(list && !listed);
  window->actionRemoveFromChannelLabels->setEnabled(listed);
  contextMenu->addAction(window->actionAddToChannelLabels);
  contextMenu->addAction(window->actionRemoveFromChannelLabels);
  contextMenu->addSeparator();

  const bool bdf = window->currentDataFormat() == QVorna::BDF;
  QMenu* addReference =
      contextMenu->addMenu(bdf ? tr("Add >>%1<<  as reference to ...").arg(clickedLabel)
                               : tr("Add ---  as reference to ..."));
  QMenu* removeReference =
      contextMenu->addMenu(bdf ? tr("Remove >>%1<< as reference from ...").arg(clickedLabel)
                               : tr("Remove --- as reference from ..."));
  addReference->setObjectName(QStringLiteral("addReferenceMenu"));
  removeReference->setObjectName(QStringLiteral("removeReferenceMenu"));
  addReference->setEnabled(bdf);
  removeReference->setEnabled(bdf);
  if (bdf && labelListCopy) {
    const QString referenced = QVornaMainWindow::kReferenceMarker + clickedLabel;
    for (const QString& entry : *labelListCopy) {
      QMenu* target = nullptr;
      if (!entry.contains(QVornaMainWindow::kReferenceMarker))
        target = addReference;
      else if (entry.contains(referenced))
        target = removeReference;
      if (!target)
        continue;
      QAction* action = target->addAction(entry);
      action->setData(clickedLabel);
      if (target == addReference)
        connect(action, &QAction::triggered, window,
                &QVornaMainWindow::QVornaMain::OnAddAsReferenceTo);
      else
        connect(action, &QAction::triggered, window,
                &QVornaMainWindow::QVornaMain::OnRemoveAsReferenceFrom);
    }
  }
  contextMenu->addSeparator();

  const bool optional =
      window->doc && window->doc->studyDefinition.OPTIONALCHANNELS_ChannelLabels.contains(trimmed);
  window->actionAddToOptionalChannelLabels->setText(
      tr("Add >>%1<< to optional channel list").arg(clickedLabel));
  window->actionRemoveFromOptionalChannelLabels->setText(
      tr("Remove >>%1<< from optional channel list").arg(clickedLabel));
  window->actionAddToOptionalChannelLabels->setEnabled(!optional);
  window->actionRemoveFromOptionalChannelLabels->setEnabled(optional);
  contextMenu->addAction(window->actionAddToOptionalChannelLabels);
  contextMenu->addAction(window->actionRemoveFromOptionalChannelLabels);
  return contextMenu;
}

} // namespace QVornaWidgets
