#pragma once
// The widget of the batch dock: the batch table and its controls. For now it is the
// bare widget that the main window form places in its dock; its controls come with its own area.

#include "mainwindow/componentlinks.h"

#include "widgets/standins.h"
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QKeyEvent;

namespace QVornaDockWidgets {

class QVornaBatchManager : public QWidget {
  Q_OBJECT

public:
  explicit QVornaBatchManager(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  // The data-file paths of the batch table, one per non-empty row, in row order; a batch run
  // copies it when it starts.
  QStringList batchList;

  // The field that shows where the batch's file choosers start.
  QLineEdit* BatchStartPathEdit = nullptr;
  // Shows the main window's current study folder in the start-path field.
  void resetBatchStartPath();

  // Files dropped on the batch table: each path not yet in the batch is appended, in order (a
  // path the list holds twice is added twice). Always true.
  bool addFilesToBatchTable(const QStringList& files);
  // The batch table's key presses, before its own handling. The batch table comes with this
  // component's own area; until then no key does anything here.
  void keyPressEventBatchTable(QKeyEvent* event);

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  void createWiringStandIns();
  QToolButton* plusFilter1 = nullptr;
  QToolButton* plusFilter2 = nullptr;
  QToolButton* plusFilter3 = nullptr;
  QToolButton* plusFilter4 = nullptr;
  QToolButton* plusFilter5 = nullptr;
  QToolButton* plusFilter6 = nullptr;
  QToolButton* plusFilter7 = nullptr;
  QToolButton* plusFilter8 = nullptr;
  QToolButton* plusFilter9 = nullptr;
  QToolButton* plusFilter10 = nullptr;
  QToolButton* plusFilter11 = nullptr;
  QComboBox* batchPageCombo = nullptr;
  QSpinBox* NRowsSpin = nullptr;
  QToolButton* concatButton = nullptr;
  QToolButton* zipperButton = nullptr;
public Q_SLOTS:
  void OnOpenBatchFile();
  void OnSaveBatchFile(bool bSaveForce = true);
  void OnSaveBatchFileAs();
  void OnCreateBatchFile();
  void OnShowBatchFile();
  void OnClearBatchFile();
  void OnBrowseBatchFile();
  void OnPlusFilter1(bool checked);
  void OnPlusFilter2(bool checked);
  void OnPlusFilter3(bool checked);
  void OnPlusFilter4(bool checked);
  void OnPlusFilter5(bool checked);
  void OnPlusFilter6(bool checked);
  void OnPlusFilter7(bool checked);
  void OnPlusFilter8(bool checked);
  void OnPlusFilter9(bool checked);
  void OnPlusFilter10(bool checked);
  void OnPlusFilter11(bool checked);
  void OnCurrentPageChanged(const QString& text);
  void OnNRowsSpin(int value);
  void OnConcat();
  void OnZipper();
  void OnSetBatchFile();
  void OnExplore();
  void OnExploreFolder();
  // --- end of wiring stand-ins ---------------------------------------------------------
};

} // namespace QVornaDockWidgets
