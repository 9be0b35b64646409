// The calculate dialog's stand-in: its two worker threads, its sample rate, and the type, tabs,
// follow-up flags and buttons of the statistics launchers.
#include "dialogs/qvornacalculatedialog.h"

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace QVornaDialogs {

QVornaCalculateDialog::QVornaCalculateDialog(QWidget* parent) : QDialog(parent) {
  createWiringStandIns();
  setObjectName(QStringLiteral("QVornaCalculateDialog"));
  auto* layout = new QVBoxLayout(this);
  tabs = new QTabWidget(this);
  layout->addWidget(tabs);
  valueExportTab = new QWidget(this);
  factorialDesignTab = new QWidget(this);
  permutationTestTab = new QWidget(this);
  clusterLevelTab = new QWidget(this);
  FOIGroup = new QGroupBox(tr("Frequencies of interest"), clusterLevelTab);
  auto* buttons = new QHBoxLayout();
  exportValuesButton = new QPushButton(tr("Export values"), this);
  runAnovaButton = new QPushButton(tr("Run"), this);
  findClustersButton = new QPushButton(tr("Find clusters"), this);
  closeButton = new QPushButton(tr("Close"), this);
  for (QPushButton* button : {exportValuesButton, runAnovaButton, findClustersButton, closeButton})
    buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
  updateTabs();
}

QVornaCalculateDialog::~QVornaCalculateDialog() {
  for (QThread* thread : {&calculatorThread, static_cast<QThread*>(&rThread)}) {
    thread->requestInterruption();
    thread->quit();
    thread->wait();
  }
}

void QVornaCalculateDialog::setCalculationType(int type) {
  calculationType = type;
  switch (type) {
  case 1:
    setWindowTitle(tr("ANOVA"));
    break;
  case 2:
    setWindowTitle(tr("ANOVA with permutations"));
    break;
  case 3:
    setWindowTitle(tr("Cluster level analysis"));
    break;
  case 7:
    setWindowTitle(tr("t-Test"));
    break;
  case 8:
    setWindowTitle(tr("t-Test with permutations"));
    break;
  case 9:
    setWindowTitle(tr("Source localization"));
    break;
  default:
    setWindowTitle(tr("Calculate"));
    break;
  }
}

void QVornaCalculateDialog::updateTabs() {
  tabs->clear();
  if (valueExportTabVisible)
    tabs->addTab(valueExportTab, tr("Value export"));
  if (factorialDesignTabVisible)
    tabs->addTab(factorialDesignTab, tr("Factorial design"));
  if (permutationTestTabVisible)
    tabs->addTab(permutationTestTab, tr("Permutation test"));
  if (clusterLevelTabVisible)
    tabs->addTab(clusterLevelTab, tr("Cluster level"));
}

void QVornaCalculateDialog::showModeless() {
  setModal(false);
  show();
  raise();
}

void QVornaCalculateDialog::updateSensorNeighbourhood(int mode) {
  if (mode == 1)
    ++neighbourhoodUpdates;
}

void QVornaCalculateDialog::OnRunCalculation() { ++calculationsStarted; }

} // namespace QVornaDialogs
