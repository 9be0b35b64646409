// The calculate dialog's state: the study definition filled into the controls and stored back,
// and how the dialog is shown and closed.
#include "dialogs/calculate/qvornacalculatedialog.h"

#include "shell/applicationsettings.h"
#include <QtCore/QSettings>
#include <QtGui/QCloseEvent>

namespace QVornaDialogs {

void QVornaCalculateDialog::fillControls() {}

void QVornaCalculateDialog::storeControls() {}

QStringList QVornaCalculateDialog::readIntervalTags() { return {}; }

int QVornaCalculateDialog::exec() {
  QSettings store(QString::fromLatin1(kSettingsOrganisation),
                  QString::fromLatin1(kSettingsApplication));
  restoreGeometry(store.value(QStringLiteral("CalculateDialogGeometry")).toByteArray());
  const int tab = store.value(QStringLiteral("ActiveTab"), 0).toInt();
  if (tab >= 0 && tab < calculateTabWidget->count())
    calculateTabWidget->setCurrentIndex(tab);
  shownModal = true;
  const int result = QDialog::exec();
  store.setValue(QStringLiteral("CalculateDialogGeometry"), saveGeometry());
  store.setValue(QStringLiteral("ActiveTab"), calculateTabWidget->currentIndex());
  return result;
}

void QVornaCalculateDialog::showModeless() {
  shownModal = false;
  setModal(false);
  show();
  raise();
}

void QVornaCalculateDialog::closeEvent(QCloseEvent* event) { QDialog::closeEvent(event); }

void QVornaCalculateDialog::OnOK() {}
void QVornaCalculateDialog::OnCancel() {}
void QVornaCalculateDialog::OnApply() {}
void QVornaCalculateDialog::OnSetCalculation() {}

} // namespace QVornaDialogs
