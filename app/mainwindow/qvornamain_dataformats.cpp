// The data-format slots: the format button shows the chosen format, the menu action holds it.
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"

#include <tuple>

namespace QVornaMainWindow {

void QVornaMain::chooseDataFormat(QAction* action, QAction* dropDown) {
  if (dataFormatToolButton)
    dataFormatToolButton->setDefaultAction(dropDown);
  action->setChecked(true);
  // The user's choice is kept at once, not only at a regular exit.
  if (!starting)
    storeDataFormatChoice(currentDataFormat());
}

void QVornaMain::OnDataFormatAcqknowledge() {
  chooseDataFormat(actiOnDataFormatACQ, actiOnDataFormatACQDropDown);
}
void QVornaMain::OnDataFormatGTec() {
  chooseDataFormat(actionDataformatGTEC, actionDataFormatGTECDropDown);
}
void QVornaMain::OnDataFormatText() {
  chooseDataFormat(actiOnDataFormatTXT, actiOnDataFormatTXTDropDown);
}
void QVornaMain::OnDataFormatVitaport() {
  chooseDataFormat(actiOnDataFormatVPD, actiOnDataFormatVPDDropDown);
}
void QVornaMain::OnDataFormatVivologic() {
  chooseDataFormat(actiOnDataFormatVIV, actiOnDataFormatVIVDropDown);
}
void QVornaMain::OnDataFormatEgis() {
  chooseDataFormat(actiOnDataFormatEGI, actiOnDataFormatEGIDropDown);
}
void QVornaMain::OnDataFormatBiosemi() {
  chooseDataFormat(actiOnDataFormatBDF, actiOnDataFormatBDFDropDown);
}
void QVornaMain::OnDataFormatNeuroscan() {
  chooseDataFormat(actiOnDataFormatCNT, actiOnDataFormatCNTDropDown);
}
void QVornaMain::OnDataFormatDRIMS() {
  chooseDataFormat(actiOnDataFormatDRIMS, actiOnDataFormatDRIMSDropDown);
}

} // namespace QVornaMainWindow
