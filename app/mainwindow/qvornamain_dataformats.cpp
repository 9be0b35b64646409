// The data-format slots: the format button shows the chosen format, the menu action holds it.
#include "mainwindow/qvornamain.h"

#include <tuple>

namespace QVornaMainWindow {

void QVornaMain::chooseDataFormat(QAction* action, QAction* dropDown) {
  if (dataFormatToolButton)
    dataFormatToolButton->setDefaultAction(dropDown);
  action->setChecked(true);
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

void QVornaMain::connectDataFormatActions() {
  const std::tuple<QAction*, QAction*, void (QVornaMain::*)()> formats[] = {
      {actiOnDataFormatDRIMS, actiOnDataFormatDRIMSDropDown, &QVornaMain::OnDataFormatDRIMS},
      {actiOnDataFormatACQ, actiOnDataFormatACQDropDown, &QVornaMain::OnDataFormatAcqknowledge},
      {actiOnDataFormatBDF, actiOnDataFormatBDFDropDown, &QVornaMain::OnDataFormatBiosemi},
      {actiOnDataFormatTXT, actiOnDataFormatTXTDropDown, &QVornaMain::OnDataFormatText},
      {actiOnDataFormatVPD, actiOnDataFormatVPDDropDown, &QVornaMain::OnDataFormatVitaport},
      {actiOnDataFormatEGI, actiOnDataFormatEGIDropDown, &QVornaMain::OnDataFormatEgis},
      {actiOnDataFormatCNT, actiOnDataFormatCNTDropDown, &QVornaMain::OnDataFormatNeuroscan},
      {actiOnDataFormatVIV, actiOnDataFormatVIVDropDown, &QVornaMain::OnDataFormatVivologic},
      {actionDataformatGTEC, actionDataFormatGTECDropDown, &QVornaMain::OnDataFormatGTec}};
  for (const auto& [action, dropDown, slot] : formats)
    connect(action, &QAction::triggered, this, slot);
  for (const auto& [action, dropDown, slot] : formats)
    connect(dropDown, &QAction::triggered, this, slot);
}

} // namespace QVornaMainWindow
