// The calculate dialog's stand-in: its two worker threads, its sample rate, and the type, tabs,
// follow-up flags and buttons of the statistics launchers.
#include "dialogs/qvornacalculatedialog.h"
#include "shell/applicationsettings.h"

#include <QtCore/QSettings>

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace QVornaDialogs {

// Builds every tab page and button once, then shows them selectively. The tab setters only store
// flags, so updateTabs has to run after them, and before exec, which picks the stored tab from
// those present. Calculation type, tabs and export buttons are set independently of each other:
// changing the type alters neither tabs nor buttons.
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
  cancelValueExportButton = new QPushButton(tr("Cancel"), this);
  exportValuesButton->setObjectName(QStringLiteral("exportValuesButton"));
  cancelValueExportButton->setObjectName(QStringLiteral("cancelValueExportButton"));
  closeButton->setObjectName(QStringLiteral("closeButton"));
  cancelValueExportButton->hide();
  for (QPushButton* button : {exportValuesButton, runAnovaButton, findClustersButton,
                              cancelValueExportButton, closeButton})
    buttons->addWidget(button);
  layout->addLayout(buttons);
  connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
  connect(cancelValueExportButton, &QPushButton::clicked, this, &QDialog::reject);
  // All four tab flags are still false here, so the tab widget starts empty.
  updateTabs();
}

QVornaCalculateDialog::~QVornaCalculateDialog() {
  // Both threads are members, destroyed right after this body, and Qt aborts when a running
  // QThread is destroyed. The interruption request reaches code that polls for it, quit ends an
  // event loop, and wait blocks without a time limit. The cast gives both list entries one type.
  for (QThread* thread : {&calculatorThread, static_cast<QThread*>(&rThread)}) {
    thread->requestInterruption();
    thread->quit();
    thread->wait();
  }
}

void QVornaCalculateDialog::setCalculationType(int type) {
  // Stored unchecked: 5, for example, is kept as the type and titled "Calculate".
  calculationType = type;
  switch (type) {
  case 0:
    setWindowTitle(tr("VORNA (Qt version) - Value export"));
    break;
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
  // Clearing removes the pages without deleting them, so the same widgets can be added again.
  // Positions close up: with only the cluster level flag set, that page has index 0.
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

void QVornaCalculateDialog::setValueExportButtonsVisible(bool visible) {
  exportValuesButton->setVisible(visible);
  cancelValueExportButton->setVisible(visible);
  closeButton->setVisible(!visible);
}

int QVornaCalculateDialog::exec() {
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  restoreGeometry(store.value(QStringLiteral("CalculateDialogGeometry")).toByteArray());
  const int tab = store.value(QStringLiteral("ActiveTab"), 0).toInt();
  // The stored number is a position, not a page. A stored 3 is ignored when two tabs show, as is
  // the -1 that an empty tab widget reports.
  if (tab >= 0 && tab < tabs->count())
    tabs->setCurrentIndex(tab);
  const int result = QDialog::exec();
  // Geometry and tab are stored whether the dialog was accepted or rejected.
  store.setValue(QStringLiteral("CalculateDialogGeometry"), saveGeometry());
  store.setValue(QStringLiteral("ActiveTab"), tabs->currentIndex());
  return result;
}

void QVornaCalculateDialog::showModeless() {
  // Modality has to be set before show, since changing it on a visible window has no effect until
  // it is hidden and shown again. Unlike exec, this path neither restores nor stores geometry and
  // tab.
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
