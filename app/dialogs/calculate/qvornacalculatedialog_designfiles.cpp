// Design and calculation files, the recent lists and the file choosers.
#include "dialogs/calculate/qvornacalculatedialog.h"

namespace QVornaDialogs {

void QVornaCalculateDialog::storeFactorialDesign(const QString&) {}

void QVornaCalculateDialog::loadFactorialDesign(const QString&) {}

void QVornaCalculateDialog::setCurrentDesignFile(const QString&) {}

void QVornaCalculateDialog::setCurrentCalculationFile(const QString&) {}

void QVornaCalculateDialog::OpenRecentFactorialDesign() {}
void QVornaCalculateDialog::OnClearCalculation() {}
void QVornaCalculateDialog::OnOpenCalculation() {}
void QVornaCalculateDialog::OnOpenRecentCalculation() {}
void QVornaCalculateDialog::OnSaveCalculation() {}
void QVornaCalculateDialog::OnTextFileOutBrowseButton() {}
void QVornaCalculateDialog::OnFilesInFolderBrowse() {}
void QVornaCalculateDialog::OnSaveToDifferentFolderBrowse() {}
void QVornaCalculateDialog::OnSelectClusterFile() {}
void QVornaCalculateDialog::OpenRecentCalculation() {}
void QVornaCalculateDialog::OnOpenFactorialDesign() {}
void QVornaCalculateDialog::OnOpenRecentFactorialDesign() {}
void QVornaCalculateDialog::OnSaveFactorialDesign() {}
void QVornaCalculateDialog::OnSaveFactorialDesignAs() {}
void QVornaCalculateDialog::updateRecentFactorialDesignActions() {}
void QVornaCalculateDialog::updateRecentCalculationActions() {}

} // namespace QVornaDialogs
