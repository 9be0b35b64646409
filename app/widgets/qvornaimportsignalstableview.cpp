// The import dialog's channel table and its label menu.
#include "widgets/qvornaimportsignalstableview.h"

#include "dialogs/qvornaimportsignalsdialog.h"
#include "document/qvornadoc.h"
#include "mainwindow/channellabellists.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QMenu>

#include <cmath>

namespace QVornaWidgets {

// Turns a right click in column 0 into a label menu fitted to that row. setupContextMenu has to
// supply the main window first; until then, and for other buttons or columns, a press goes to
// QTableView. The click stores the label in clickedLabel, rewrites texts and enabled states of
// actions that belong to the window, refills the two reference sub-menus and pops the menu up
// last. The parent is cast to the import dialog, and with any other parent the sub-menus simply
// find no entries.
QVornaImportSignalsTableView::QVornaImportSignalsTableView(QWidget* parent)
    : QTableView(parent), contextMenu(std::make_unique<QMenu>()),
      addReferenceMenu(std::make_unique<QMenu>()), removeReferenceMenu(std::make_unique<QMenu>()),
      dialog(qobject_cast<QVornaDialogs::QVornaImportSignalsDialog*>(parent)) {
  contextMenu->setObjectName(QStringLiteral("channelLabelMenu"));
  addReferenceMenu->setObjectName(QStringLiteral("addReferenceMenu"));
  removeReferenceMenu->setObjectName(QStringLiteral("removeReferenceMenu"));
}

QVornaImportSignalsTableView::~QVornaImportSignalsTableView() = default;

// An item without the role carries its label as its text, so the text is the fallback. A null item
// gives an empty string.
QString QVornaImportSignalsTableView::labelOf(const QStandardItem* item) {
  if (!item)
    return QString();
  const QVariant label = item->data(kLabelRole);
  return label.isValid() ? label.toString() : item->text();
}

void QVornaImportSignalsTableView::setupContextMenu(QVornaMainWindow::QVornaMain* window) {
  addReferenceMenu->menuAction()->setText(QStringLiteral("Add >> ... << as reference to ..."));
  removeReferenceMenu->menuAction()->setText(
      QStringLiteral("Remove >> ... << as reference from ..."));
  mainWindow = window;
  // Clearing deletes only actions the menu itself owns. The sub-menus belong to the unique_ptr
  // members and can be added again, so a repeated call gives no double entries. With a null window
  // the menu stays empty and mousePressEvent behaves like a plain table's.
  contextMenu->clear();
  if (!window)
    return;
  contextMenu->addAction(window->actionAddToChannelLabels);
  contextMenu->addAction(window->actionRemoveFromChannelLabels);
  contextMenu->addSeparator();
  contextMenu->addMenu(addReferenceMenu.get());
  contextMenu->addMenu(removeReferenceMenu.get());
  contextMenu->addSeparator();
  contextMenu->addAction(window->actionAddToOptionalChannelLabels);
  contextMenu->addAction(window->actionRemoveFromOptionalChannelLabels);
}

void QVornaImportSignalsTableView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  QTableView::scrollTo(index, hint);
}

void QVornaImportSignalsTableView::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::RightButton || !mainWindow) {
    QTableView::mousePressEvent(event);
    return;
  }
  const QPointF position = event->position();
  const QPoint at(static_cast<int>(std::lround(position.x())),
                  static_cast<int>(std::lround(position.y())));
  const int row = rowAt(at.y());
  const int column = columnAt(at.x());
  // This also catches -1, which columnAt returns to the right of the last column.
  if (column != 0) {
    QTableView::mousePressEvent(event);
    return;
  }
  // Any other kind of model yields no item, and a right click in column 0 then does nothing.
  auto* items = qobject_cast<QStandardItemModel*>(model());
  const QStandardItem* item = items && row >= 0 ? items->item(row, 0) : nullptr;
  // Below the last row: no menu, and no selection change either.
  if (!item)
    return;
  // Stored before the menu opens, since the window's slots read it only after the user has chosen
  // an entry.
  clickedLabel = labelOf(item);
  QVornaMainWindow::QVornaMain* window = mainWindow;
  const QString& label = clickedLabel;
  const int analysis = window->currentAnalysisType();
  const QString typeName = analysisTypeNames().value(analysis);

  window->actionAddToChannelLabels->setText(tr("Add >>") + label + tr("<< to ") + typeName +
                                            tr(" channel labels"));
  window->actionRemoveFromChannelLabels->setText(tr("Remove >>") + label + tr("<< from ") +
                                                 typeName + tr(" channel labels"));

  if (window->currentDataFormat() == QVorna::BDF) {
    const QStringList references = dialog ? dialog->channelLabels : QStringList();
    const QString marker = QVornaMainWindow::kReferenceMarker;
    // Each click rebuilds the sub-menu. Clearing deletes the old actions together with their
    // connections, so entries and labels of an earlier click cannot fire.
    addReferenceMenu->clear();
    addReferenceMenu->menuAction()->setText(tr("Add >>") + label + tr("<<  as reference to ..."));
    addReferenceMenu->menuAction()->setEnabled(true);
    for (const QString& entry : references) {
      // An entry with the marker already names a reference and is not offered another one.
      if (entry.contains(marker))
        continue;
      QAction* action = addReferenceMenu->addAction(entry);
      // The action holds both halves of the pair: the list entry as its text, the clicked label as
      // its data.
      action->setData(label);
      connect(action, &QAction::triggered, window,
              &QVornaMainWindow::QVornaMain::OnAddAsReferenceTo);
    }
    removeReferenceMenu->clear();
    removeReferenceMenu->menuAction()->setText(tr("Remove >>") + label +
                                               tr("<< as reference from ..."));
    removeReferenceMenu->menuAction()->setEnabled(true);
    // A substring test: "EKG" also finds the entry "EKG1---EKG2".
    for (const QString& entry : references) {
      if (!entry.contains(marker + label))
        continue;
      QAction* action = removeReferenceMenu->addAction(entry);
      action->setData(label);
      connect(action, &QAction::triggered, window,
              &QVornaMainWindow::QVornaMain::OnRemoveAsReferenceFrom);
    }
  } else {
    // Entries of an earlier click may remain in the sub-menus, but disabled titles keep them out
    // of reach.
    addReferenceMenu->menuAction()->setText(tr("Add ---  as reference to ..."));
    addReferenceMenu->menuAction()->setEnabled(false);
    removeReferenceMenu->menuAction()->setText(tr("Remove --- as reference from ..."));
    removeReferenceMenu->menuAction()->setEnabled(false);
  }

  window->actionAddToOptionalChannelLabels->setText(tr("Add >>") + label +
                                                    tr("<< to optional channel list"));
  window->actionRemoveFromOptionalChannelLabels->setText(tr("Remove >>") + label +
                                                         tr("<< from optional channel list"));
  // Without a document the label counts as not optional, which leaves the add entry enabled and
  // the remove entry disabled.
  const bool optional =
      window->doc && window->doc->studyDefinition.OPTIONALCHANNELS_ChannelLabels.contains(label);
  window->actionAddToOptionalChannelLabels->setEnabled(!optional);
  window->actionRemoveFromOptionalChannelLabels->setEnabled(optional);

  // Types without a label list keep the two entries as the last click left them.
  if (window->doc) {
    if (const QStringList* list =
            QVornaMainWindow::channelLabelList(window->doc->studyDefinition, analysis)) {
      // Here the whole label has to match, unlike in the reference search above: "EKG" is not
      // listed merely because "EKG1" is. Exactly one of the two entries ends up enabled.
      const bool listed = list->contains(label);
      window->actionAddToChannelLabels->setEnabled(!listed);
      window->actionRemoveFromChannelLabels->setEnabled(listed);
    }
  }
  // For these analysis types no menu appears, although clickedLabel and the action texts have
  // already been brought up to date.
  switch (analysis) {
  case QVorna::SPECTRAL:
  case QVorna::CROSSSPECTRAL:
  case QVorna::VIEWRAW:
  case QVorna::VIEWEPOCH:
  case QVorna::VIEWAVERAGE:
    return;
  default:
    break;
  }
  const QPointF global = event->globalPosition();
  // popup takes screen coordinates and returns at once, without waiting for a choice.
  contextMenu->popup(
      QPoint(static_cast<int>(std::lround(global.x())), static_cast<int>(std::lround(global.y()))));
}

} // namespace QVornaWidgets
