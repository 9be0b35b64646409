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
  QPointer<QWidget> labelBox;               // the EEG view's data-set label box
  int activeSignal = -1;                    // the combo box's index last reported
  QStandardItem* lastChangedItem = nullptr; // of the item model

  // Filling after a finished analysis (stand-ins until the properties dock's own area): the
  // guard that keeps item changes from being applied while the tree is filled, the layout
  // (0 data sets, 1 signals), the window objects the tree refers to, and the fill calls.
  bool fillGuard = false;
  int layoutMode = 0;
  QPointer<QWidget> navigator;
  QPointer<QWidget> eegView;
  void fillSignalCombo() { ++signalComboFills; }
  void fillPropertyTree(bool initial) { initial ? ++initialTreeFills : ++treeFills; }
  int signalComboFills = 0;
  int initialTreeFills = 0;
  int treeFills = 0;
  // Item changes that arrived while the guard was down, so a test can see them.
  int unguardedItemChanges = 0;

public Q_SLOTS:
  void OnActiveSignalChanged(int index) { activeSignal = index; }
  void OnItemChanged(QStandardItem* item) {
    lastChangedItem = item;
    if (!fillGuard)
      ++unguardedItemChanges;
  }

private:
  QStandardItemModel* model_; // owned (child)
};

} // namespace QVornaDockWidgets
