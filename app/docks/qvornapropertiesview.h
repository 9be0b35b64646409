#pragma once
// The properties tree of the properties dock. For now a stand-in: a tree view over its own item
// model that the main window sets up (columns, headers, look), the document it shows, the window
// objects it is handed and the active signal and edited item it is told of.

#include <QtCore/QPointer>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QTreeView>

class QComboBox;

namespace QVornaMainWindow {
class QVornaDoc;
class QVornaGraphicsView;
class QVornaMain;
} // namespace QVornaMainWindow

namespace QVornaDockWidgets {

class QVornaPropertiesView : public QTreeView {
  Q_OBJECT

public:
  explicit QVornaPropertiesView(QWidget* parent = nullptr);

  QStandardItemModel* itemModel() const { return model_; }
  QPointer<QVornaMainWindow::QVornaDoc> doc;
  QPointer<QVornaMainWindow::QVornaMain> mainWindow;
  QPointer<QVornaMainWindow::QVornaGraphicsView> graphicsView;
  QPointer<QComboBox> activeSignalCombo;
  int activeSignal = -1;                    // the combo box's index last reported
  QStandardItem* lastChangedItem = nullptr; // of the item model

public Q_SLOTS:
  void OnActiveSignalChanged(int index) { activeSignal = index; }
  void OnItemChanged(QStandardItem* item) { lastChangedItem = item; }

private:
  QStandardItemModel* model_; // owned (child)
};

} // namespace QVornaDockWidgets
