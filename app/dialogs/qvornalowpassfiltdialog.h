#pragma once
// The smoothing filter of an EDA run: one low-pass as a switchable group with a response
// thumbnail and a summary, redesigned in the filter configuration dialog. The main window creates
// it once; the "EDA_ConfigureFilter" task runs configureAndExec, which fills it from the study
// definition's EDA low-pass settings. OK hands over the filter when it is checked and designed;
// Cancel an empty list marked as cancelled.

#include "dialogs/filterkindstate.h"
#include "mainwindow/componentlinks.h"
#include "ui_qvornalowpassfiltdialog.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaFiltConfigDialog;

class QVornaLowPassFiltDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaLowPassFiltDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaLowPassFiltDialog() override;

  // Shared with the ECG and ERP/ERF filter dialog.
  static QString geometryKey() { return QStringLiteral("FiltDialogGeometry"); }

  // The GUI task. Without a data trace in the document the run gets an empty, cancelled list.
  int configureAndExec();
  // Group, design and labels from the study definition's EDA low-pass settings; a design made for
  // another sample rate is dropped first.
  void updateFilterLabels();
  QList<QVornaFilterSet> selectedFilters() const;

  Ui::QVornaLowPassFiltDialog ui;
  QVornaMainWindow::ComponentLinks links; // main window, document and analysis thread
  // What its filter-configuration page works with (the navigator).
  QVornaMainWindow::ComponentLinks filterPageLinks;
  QVornaFiltConfigDialog* configDialog = nullptr; // child
  double sampleRate = 0.0;
  FilterKindState lowPass;

public Q_SLOTS:
  void reject() override;
  void accept() override;
  int exec() override;
  void OnEDALowPassGroup(bool on);
  void OnEDALowPassConfigure();

private:
  FilterKindWidgets lowPassWidgets;
};

} // namespace QVornaDialogs
