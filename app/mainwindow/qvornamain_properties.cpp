// The properties tree of the properties dock: its delegates, look, columns and headers.
#include "docks/qvornapropertiesviewcontainer.h"
#include "mainwindow/qvornamain.h"
#include "widgets/qvornaaxespropertiesdelegate.h"
#include "widgets/qvornadatasetpropertiesdelegate.h"

#include <QtWidgets/QHeaderView>

namespace QVornaMainWindow {

// Prepares the properties tree before any row exists: new delegates, the document links, the look,
// then the model with its two columns. It has to run before fillDataSetProperties, which installs
// one of the two delegates created here and fills the columns. Without a dock or view it returns
// early and leaves the present delegates in place.
void QVornaMain::setupPropertiesView() {
  QVornaDockWidgets::QVornaPropertiesView* view =
      QVornaPropertiesWnd ? QVornaPropertiesWnd->propertiesView.data() : nullptr;
  if (!view)
    return;
  QStandardItemModel* model = view->model;
  // Each set-up replaces the delegates of the previous view; they would pile up otherwise.
  for (QObject* old : {static_cast<QObject*>(axesPropertiesDelegate.data()),
                       static_cast<QObject*>(dataSetPropertiesDelegate.data())})
    if (old)
      old->deleteLater();
  // The old pair dies only when control is back in the event loop, so both members already point
  // at the new pair by then.
  axesPropertiesDelegate = new QVornaWidgets::QVornaAxesPropertiesDelegate(this, model);
  dataSetPropertiesDelegate = new QVornaWidgets::QVornaDataSetPropertiesDelegate(this, model);
  // The axes editors bound their ranges by the active signal, found through the window.
  axesPropertiesDelegate->doc = doc;
  axesPropertiesDelegate->mainWindow = this;
  view->doc = doc;
  view->setAlternatingRowColors(true);
  view->header()->setStretchLastSection(true);
  // A starting width for the name column; showNamesWhole later widens it where a name needs more
  // but does not go below the width it finds.
  view->header()->setDefaultSectionSize(120);
  view->header()->setMaximumHeight(20);
  // The alternate colour shows only because alternating rows are switched on above. The branch
  // rules draw the connecting lines and the open and closed marks from bundled images.
  view->setStyleSheet(QStringLiteral(
      "QTreeView { alternate-background-color: #efefef; }"
      "QTreeView { show-decoration-selected: 1; }"
      "QTreeView::branch:has-siblings:!adjoins-item { border-image: url(:/Resource/vline.png) 0; }"
      "QTreeView::branch:has-siblings:adjoins-item { image: none; border-image: "
      "url(:/Resource/branch-more.png); }"
      "QTreeView::branch:!has-children:!has-siblings:adjoins-item { image: none; border-image: "
      "url(:/Resource/branch-end.png); }"
      "QTreeView::branch:has-children:!has-siblings:closed, "
      "QTreeView::branch:closed:has-children:has-siblings { "
      "border-image:url(:/Resource/branch-closed.png); }"
      "QTreeView::branch:open:has-children:!has-siblings, "
      "QTreeView::branch:open:has-children:has-siblings { border-image: "
      "url(:/Resource/branch-open.png); }"));
  view->setModel(model);
  model->insertColumns(0, 2);
  view->setRootIsDecorated(true);
  // Name first, value second: the order in which fillDataSetProperties appends each pair of items.
  model->setHorizontalHeaderLabels({tr("property"), tr("value")});
}

} // namespace QVornaMainWindow
