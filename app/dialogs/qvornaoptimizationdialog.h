#pragma once
// Steers the optimisation of the EDA decomposition's time constants: by hand, automatically over
// a number of steps from a table of start values, or done (apply in full resolution and save).
// The main window creates it once; the analysis thread's "EDA_ConfigureOptimization" task runs
// execForAnalysis, which fills it from the study definition and the thread's decomposition
// method, runs it and hands the reply with the choice of its buttons to the thread.

#include "dialogs/edadecompositionreply.h"
#include "dialogs/edaoptimizationreply.h"
#include "mainwindow/componentlinks.h"
#include "ui_qvornaoptimizationdialog.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaOptimizationDialog : public QDialog, public Ui::QVornaOptimizationDialog {
  Q_OBJECT
public:
  explicit QVornaOptimizationDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaOptimizationDialog() override;

  static QString geometryKey() { return QStringLiteral("OptimizationDialogGeometry"); }
  // Rows of the start-value table, one per start point.
  static constexpr int kStartRows = 8;

  // Modal, at the geometry it had when last closed on this machine.
  int exec() override;
  // Widgets from the study definition the document holds and the method of the thread's
  // decomposition (which start-value pair the table shows).
  void fillFromSettings();
  // Widgets and the choice into `reply`, then handed to the analysis thread.
  void writeReply();
  // The GUI task: fill, run, read back. Only the choice tells the thread what was chosen.
  void execForAnalysis();

  QVornaMainWindow::ComponentLinks links; // main window, document and analysis thread
  OptimizationReply reply;                // start lists of the method not shown keep their values
  DecompositionReply decomposition;       // the thread's, copied by every fill; its method is read
  // Set by the two buttons; every run starts it at Canceled, so Escape and the window's close
  // button cancel as the Cancel button does.
  int choice = OptimizationReply::Canceled;

public Q_SLOTS:
  void accept() override;
  void reject() override;
  // Cancel: choice 1 and reject. Ok: choice 2 and accept with "done optimizing" checked, else
  // choice 0 and reject (optimise now, then come back).
  void OnApply();
  void OnCancel();

private:
  bool continuousMethod() const;
  // The labels under "Current settings:" from reply.reached: what the last pass reached.
  void showCurrentSettings();
};

} // namespace QVornaDialogs
