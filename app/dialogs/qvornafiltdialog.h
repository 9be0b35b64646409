#pragma once
// The temporal filters of an ECG or ERP/ERF run: low-pass, high-pass, band-stop and band-pass as
// switchable groups, each with a response thumbnail and a summary, redesigned in the filter
// configuration dialog. The main window creates it once; the analysis thread's filter task runs
// configureAndExec, which fills it from the study definition of the asking analysis type. OK
// hands the checked and designed filters to the thread (low-pass, high-pass, band-stop,
// band-pass, in this order); Cancel an empty list marked as cancelled.

#include "dialogs/filterkindstate.h"
#include "mainwindow/componentlinks.h"
#include "ui_qvornafiltdialog.h"

#include <QtWidgets/QDialog>

namespace QVornaDialogs {

class QVornaFiltConfigDialog;

class QVornaFiltDialog : public QDialog {
  Q_OBJECT
public:
  explicit QVornaFiltDialog(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
  ~QVornaFiltDialog() override;

  static QString geometryKey() { return QStringLiteral("FiltDialogGeometry"); }

  // The GUI task: analysisType 0 (ECG) or 5 (ERP/ERF). Without a data trace in the document the
  // run gets an empty, cancelled list and nothing is shown.
  int configureAndExec(int type);
  // Groups, designs and labels from the study definition of the current analysis type; a design
  // made for another analysis type or sample rate is dropped first.
  void updateFilterLabels();
  // The filters OK would hand over now.
  QList<QVornaFilterSet> selectedFilters() const;

  Ui::QVornaFiltDialog ui;
  QVornaMainWindow::ComponentLinks links; // main window, document and analysis thread
  // What its filter-configuration page works with (the navigator).
  QVornaMainWindow::ComponentLinks filterPageLinks;
  QVornaFiltConfigDialog* configDialog = nullptr; // child
  int analysisType = -1;
  double sampleRate = 0.0;
  FilterKindState lowPass, highPass, stopBand, passBand;

public Q_SLOTS:
  void reject() override;
  void accept() override;
  int exec() override;
  void OnLowPassGroup(bool on);
  void OnHighPassGroup(bool on);
  void OnStopbandGroup(bool on);
  void OnPassbandGroup(bool on);
  void OnLowPassConfigure();
  void OnHighPassConfigure();
  void OnStopbandConfigure();
  void OnPassbandConfigure();

private:
  FilterKindWidgets lowPassWidgets, highPassWidgets, stopBandWidgets, passBandWidgets;
};

} // namespace QVornaDialogs
