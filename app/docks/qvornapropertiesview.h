#pragma once
// The properties tree of the properties dock. For now a stand-in: a tree view over its own item
// model that the main window sets up (columns, headers, look) and the document it shows.

#include <QtCore/QPointer>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QTreeView>

namespace QVornaMainWindow {
class QVornaDoc;
}

namespace QVornaDockWidgets {

class QVornaPropertiesView : public QTreeView {
  Q_OBJECT

public:
  explicit QVornaPropertiesView(QWidget* parent = nullptr);

  QStandardItemModel* itemModel() const { return model_; }
  QPointer<QVornaMainWindow::QVornaDoc> doc;

private:
  QStandardItemModel* model_; // owned (child)
};

} // namespace QVornaDockWidgets
