#pragma once
// The calculate dialog. For now a stand-in with what the main window asks of it: its calculator
// and statistics threads (tested for running, stopped at teardown), its sample rate, and the
// calculation type, tabs, follow-up flags and buttons the statistics launchers set.

#include "dialogs/factorialdesign.h"

#include "mainwindow/componentlinks.h"
#include <QtCore/QThread>
#include <QtWidgets/QDialog>

class QGroupBox;
class QPushButton;
class QTabWidget;

namespace QVornaDialogs {

class QVornaCalculateDialog : public QDialog {
  Q_OBJECT

public:
  explicit QVornaCalculateDialog(QWidget* parent = nullptr);
  // The components it works with, handed over once by the main window.
  QVornaMainWindow::ComponentLinks links;
  ~QVornaCalculateDialog() override;

  QThread calculatorThread;
  QThread rThread;         // the statistics thread
  double sampleRate = 0.0; // Hz; 0 until data are shown
  bool stopCalculationRequested = false;
  bool stopAnovaRequested = false;

  // 1 ANOVA, 2 ANOVA with permutations, 3 cluster level, 7 t-test, 8 t-test with permutations,
  // 9 source localization.
  void setCalculationType(int type);
  int calculationType = 0;
  void setValueExportTabVisible(bool visible) { valueExportTabVisible = visible; }
  void setFactorialDesignTabVisible(bool visible) { factorialDesignTabVisible = visible; }
  void setPermutationTestTabVisible(bool visible) { permutationTestTabVisible = visible; }
  void setClusterLevelTabVisible(bool visible) { clusterLevelTabVisible = visible; }
  // The tab widget holds, in this order, the tabs whose flags are set.
  void updateTabs();
  void showModeless();
  // Mode 1: the cluster-level neighbourhood from the neighbour count.
  void updateSensorNeighbourhood(int mode);
  int neighbourhoodUpdates = 0;

  // Which statistics run follows a finished value export.
  bool calculateReadyForAnova = false;
  bool calculateReadyForAnovaWithPermutations = false;
  bool calculateReadyForTTest = false;
  bool calculateReadyForTTestWithPermutations = false;
  bool calculateReadyForClusterLevel = false;
  bool calculateReadyForSourceLocalization = false;

  FactorialDesign factorialDesign;

  QPushButton* closeButton = nullptr;
  QPushButton* exportValuesButton = nullptr;
  QPushButton* runAnovaButton = nullptr;
  QPushButton* findClustersButton = nullptr;
  QGroupBox* FOIGroup = nullptr;
  QTabWidget* tabs = nullptr;
  int calculationsStarted = 0; // value exports started by OnRunCalculation

public Q_SLOTS:
  // Collects the settings and starts the value export.
  void OnRunCalculation();

Q_SIGNALS:
  void ANOVAFinished();
  void ANOVACanceled();

private:
  bool valueExportTabVisible = false;
  bool factorialDesignTabVisible = false;
  bool permutationTestTabVisible = false;
  bool clusterLevelTabVisible = false;
  QWidget* valueExportTab = nullptr;
  QWidget* factorialDesignTab = nullptr;
  QWidget* permutationTestTab = nullptr;
  QWidget* clusterLevelTab = nullptr;
};

} // namespace QVornaDialogs
