#pragma once
// The statistics result dialog. For now a stand-in with what the main window hands it: the
// design of a finished ANOVA and the request to load its results.

#include "dialogs/calculate/factorialdesign.h"
#include "widgets/standins.h"

#include "mainwindow/componentlinks.h"
#include <QtWidgets/QDialog>

#include <armadillo>

namespace QVornaDialogs {

class QVornaStatsDialog : public QDialog {
  Q_OBJECT

public:
  explicit QVornaStatsDialog(QWidget* parent = nullptr);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;

  void setDesign(const FactorialDesign& design);
  // Reads the design's HTML result file into the result view.
  void loadResults();

  FactorialDesign design;
  int resultsLoaded = 0;
  // Subjects x cells of the last sensor-group by interval export, copied in after the export.
  arma::Mat<double> cellTable;

  // --- Wiring stand-ins: the widgets and slots the main window connects, until this
  // component's own area builds them; the slots only record their calls. ---------------
public:
  void createWiringStandIns();
  QAction* actionOpenRSession = nullptr;
  QAction* actionCopyRCode = nullptr;
  QAction* actionRerunANOVA = nullptr;
  QAction* actionChangeDesign = nullptr;
  QAction* actionANOVAGraphs = nullptr;
  QAction* actionANOVAPostHocs = nullptr;
public Q_SLOTS:
  void OnOpenRSession();
  void OnCopyRCode();
  void OnReRunANOVA();
  void OnChangeDesign();
  void OnGraphs();
  void OnPostHoc();
Q_SIGNALS:
  void finishANOVAThread();
  // --- end of wiring stand-ins ---------------------------------------------------------
};

} // namespace QVornaDialogs
