#pragma once
// The properties tree of the properties dock: how the active data set (EEG view) or the active
// signal (graphics view) is drawn and processed, two columns "property" and "value". The main
// window builds the rows; the view writes the current values into them and applies the user's
// edits to the data sets, the navigator's pens, the axes settings and the data traces.

#include "docks/qvornapropertiesroles.h"

#include <QtCore/QPointer>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QTreeView>

class QComboBox;

namespace vornaData {
class vornaDataTrace;
}

namespace QVornaMainWindow {
class QVornaDoc;
class QVornaEEGView;
class QVornaEEGViewLabelBox;
class QVornaGraphicsView;
class QVornaMain;
} // namespace QVornaMainWindow

namespace QVornaDockWidgets {

class QVornaNavigator;

// The pen style names of the tree, position = Qt::PenStyle value, and the icon shown with one
// (empty for NoPen and CustomDashLine: the item keeps the icon it had).
const QStringList& penStyleNames();
QString penStyleIconPath(int style);

class QVornaPropertiesView : public QTreeView {
  Q_OBJECT

public:
  explicit QVornaPropertiesView(QWidget* parent = nullptr);

  // Writes the current values of the active data set or signal into the value items; without
  // force nothing happens while updates are suppressed.
  void fillPropertyTree(bool force);
  // Refills the combo box for the current mode, selects its first entry and refreshes the tree.
  void fillSignalCombo();
  // Signal mode: an automatic amplitude range shows its current limits, the limit items disabled.
  void activeSignalIndex(bool force);
  // The value item of (category, group, index); the first in tree order wins; null when absent.
  QStandardItem* findValueItem(int category, int group, int index) const;
  // The trace (or results signal) the combo box names: the first exact match, -1 for none.
  int activeSignalPosition() const;

  QPointer<QVornaMainWindow::QVornaDoc> doc;
  QPointer<QVornaNavigator> navigator;
  QPointer<QVornaMainWindow::QVornaGraphicsView> graphicsView;
  QPointer<QVornaMainWindow::QVornaEEGView> eegView;
  QPointer<QVornaMainWindow::QVornaMain> mainWindow;
  QPointer<QVornaMainWindow::QVornaEEGViewLabelBox> labelBox; // the EEG view's data-set names
  QStandardItemModel* model = nullptr;                        // owned (child)
  QPointer<QComboBox> activeSignalCombo;
  int mode = 0; // 0 data sets (EEG view), 1 signals (graphics view)
  bool refilling = false;
  // Up while the main window rebuilds or refills: item changes are then not edits.
  bool updatesSuppressed = true;

public Q_SLOTS:
  void OnItemExpanded(const QModelIndex& index);
  void OnItemCollapsed(const QModelIndex& index);
  void OnActiveSignalChanged(int index);
  void OnItemChanged(QStandardItem* item);
  void OnItemClicked(const QModelIndex& index);

private:
  void fillDataSetValues(int dataSet);
  void fillSignalValues(int signal);
  void applyDataSetItem(QStandardItem* item, int group, int index, bool forAll);
  void applySignalItem(QStandardItem* item, int active, int group, int index, bool forAll);
  void switchFilter(QStandardItem* item, int active, bool highPass, bool forAll);
  void changeCutOff(QStandardItem* item, int active, bool highPass, bool forAll);
  // Designs trace t's low-pass (or high-pass) at its stored cut-off; false (nothing designed,
  // the reason in the log) for a cut-off outside (0, rate / 2) or a design that fails.
  bool designFilter(vornaData::vornaDataTrace& t, bool highPass);
  void recalculate(int signal);
  void reportToLog(const QString& text) const;
};

} // namespace QVornaDockWidgets
