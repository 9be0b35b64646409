#pragma once
// Asks, in the middle of an EDA analysis, whether the skin conductance is decomposed and by which
// method. The main window creates it once; the analysis thread's "EDA_ConfigureDecomposition"
// task runs execForAnalysis, which fills it from the study definition, runs it and hands the
// reply, cancelled or not, to the thread.

#include "dialogs/edadecompositionreply.h"
#include "mainwindow/componentlinks.h"
#include "ui_qvornadecompositiondialog.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaDecompositionDialog : public QDialog, public Ui::QVornaDecompositionDialog {
  Q_OBJECT
public:
  explicit QVornaDecompositionDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaDecompositionDialog() override;

  static QString geometryKey() { return QStringLiteral("DecompositionDialogGeometry"); }

  // Modal, at the geometry it had when last closed on this machine.
  int exec() override;
  // Widgets from the study definition the document holds: the group's check and the method, the
  // combo left without a current item when the stored method is none it offers.
  void fillFromSettings();
  // The GUI task: fill, run, read the widgets into `reply` (also when cancelled) and hand it over.
  void execForAnalysis();

  QVornaMainWindow::ComponentLinks links; // main window, document and analysis thread
  DecompositionReply reply;               // overwritten by every execForAnalysis

public Q_SLOTS:
  void accept() override;
  void reject() override;
};

} // namespace QVornaDialogs
