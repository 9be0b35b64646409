// The export list dialog: its form, the shared dialog font, the remembered geometry and the
// choice of one modality's values and source channel.
#include "dialogs/calculate/qvornaexportlistdialog.h"

#include "dialogs/calculate/qvornacalculatedialog.h"
#include "dialogs/dialoggeometry.h"
#include "document/qvornadoc.h"
#include "shell/dialogfont.h"
#include "shell/userdialogs.h"
#include "statistics/qvornacalculatorthread.h"
#include "study/qvornadef.h"

#include <algorithm>
#include <vector>

namespace QVornaDialogs {

namespace {

using QVornaData::QVornaDef;

struct ExportVariable {
  const char* text; // the list text; the key is the member's name
  const char* key;
  bool QVornaDef::*status;
};

#define VORNA_EXPORT_VARIABLE(text, member)                                                        \
  { text, #member, &QVornaDef::member }

const std::vector<ExportVariable>& exportVariablesOf(QVorna::Analysis modality) {
  static const std::vector<ExportVariable> ecg = {
      VORNA_EXPORT_VARIABLE("ECG_IBI", CALCULATE_DataInValuesEcgIBI_Status),
      VORNA_EXPORT_VARIABLE("ECG_HR", CALCULATE_DataInValuesEcgHR_Status),
      VORNA_EXPORT_VARIABLE("ECG_TWA", CALCULATE_DataInValuesEcgTWA_Status),
      VORNA_EXPORT_VARIABLE("ECG_PQ", CALCULATE_DataInValuesEcgPQ_Status),
      VORNA_EXPORT_VARIABLE("ECG_QT", CALCULATE_DataInValuesEcgQT_Status),
      VORNA_EXPORT_VARIABLE("ECG_QTC_BAZETT", CALCULATE_DataInValuesEcgQTC_BAZETT_Status),
      VORNA_EXPORT_VARIABLE("ECG_RWA", CALCULATE_DataInValuesEcgRWA_Status),
      VORNA_EXPORT_VARIABLE("ECG_PONSETTIME", CALCULATE_DataInValuesEcgPONSETTIME_Status),
      VORNA_EXPORT_VARIABLE("ECG_QONSETTIME", CALCULATE_DataInValuesEcgQONSETTIME_Status),
      VORNA_EXPORT_VARIABLE("ECG_RMAXTIME", CALCULATE_DataInValuesEcgRMAXTIME_Status),
      VORNA_EXPORT_VARIABLE("ECG_SMINTIME", CALCULATE_DataInValuesEcgSMINTIME_Status),
      VORNA_EXPORT_VARIABLE("ECG_TMAXTIME", CALCULATE_DataInValuesEcgTMAXTIME_Status),
      VORNA_EXPORT_VARIABLE("ECG_TOFFTIME", CALCULATE_DataInValuesEcgTOFFTIME_Status),
      VORNA_EXPORT_VARIABLE("ECG_BASELEVEL", CALCULATE_DataInValuesEcgBASELEVEL_Status)};
  static const std::vector<ExportVariable> eda = {
      VORNA_EXPORT_VARIABLE("EDA_SCL_R", CALCULATE_DataInValuesEdaSCL_R_Status),
      VORNA_EXPORT_VARIABLE("EDA_SCL_E", CALCULATE_DataInValuesEdaSCL_E_Status),
      VORNA_EXPORT_VARIABLE("EDA_SCL_EF", CALCULATE_DataInValuesEdaSCL_EF_Status),
      VORNA_EXPORT_VARIABLE("EDA_TON", CALCULATE_DataInValuesEdaTON_Status),
      VORNA_EXPORT_VARIABLE("EDA_PHAS", CALCULATE_DataInValuesEdaPHAS_Status),
      VORNA_EXPORT_VARIABLE("EDA_TAU1", CALCULATE_DataInValuesEdaTAU1_Status),
      VORNA_EXPORT_VARIABLE("EDA_TAU2", CALCULATE_DataInValuesEdaTAU2_Status),
      VORNA_EXPORT_VARIABLE("EDA_DISTO", CALCULATE_DataInValuesEdaDISTO_Status),
      VORNA_EXPORT_VARIABLE("EDA_FITTYPE", CALCULATE_DataInValuesEdaFITTYPE_Status)};
  static const std::vector<ExportVariable> startle = {
      VORNA_EXPORT_VARIABLE("STARTLE_AMPLITUDE", CALCULATE_DataInValuesStartleAMPLITUDE_Status),
      VORNA_EXPORT_VARIABLE("STARTLE_AMPLITUDE_NORM",
                            CALCULATE_DataInValuesStartleAMPLITUDE_NORM_Status),
      VORNA_EXPORT_VARIABLE("STARTLE_LATENCY", CALCULATE_DataInValuesStartleLATENCY_Status),
      VORNA_EXPORT_VARIABLE("STARTLE_ONSETLATENCY",
                            CALCULATE_DataInValuesStartleONSETLATENCY_Status),
      VORNA_EXPORT_VARIABLE("STARTLE_BASELINEAMPLITUDE",
                            CALCULATE_DataInValuesStartleBASELINEAMPLITUDE_Status),
      VORNA_EXPORT_VARIABLE("STARTLE_CONDITION", CALCULATE_DataInValuesStartleCONDITION_Status)};
  static const std::vector<ExportVariable> none;
  switch (modality) {
  case QVorna::ECG:
    return ecg;
  case QVorna::EDA:
    return eda;
  case QVorna::STARTLE:
    return startle;
  default:
    return none;
  }
}

#undef VORNA_EXPORT_VARIABLE

struct SourceChannelField {
  const char* key;
  QString QVornaDef::*value;
};

SourceChannelField sourceChannelFieldOf(QVorna::Analysis modality) {
  switch (modality) {
  case QVorna::ECG:
    return {"CALCULATE_DataInEcgSourceChannel", &QVornaDef::CALCULATE_DataInEcgSourceChannel};
  case QVorna::EDA:
    return {"CALCULATE_DataInEdaSourceChannel", &QVornaDef::CALCULATE_DataInEdaSourceChannel};
  default:
    return {"CALCULATE_DataInStartleSourceChannel",
            &QVornaDef::CALCULATE_DataInStartleSourceChannel};
  }
}

} // namespace

QVornaExportListDialog::QVornaExportListDialog(QWidget* parent) : QDialog(nullptr, {}) {
  // Only the calculate dialog's destructor ends it; a Qt parent would make it a child window.
  calculateDialog = qobject_cast<QVornaCalculateDialog*>(parent);
  setupUi(this);
  applyDialogFont(this, children());
}

QVornaExportListDialog::~QVornaExportListDialog() = default;

int QVornaExportListDialog::exec() { return execWithStoredGeometry(*this, geometryKey()); }

void QVornaExportListDialog::accept() { QDialog::accept(); }

void QVornaExportListDialog::reject() { QDialog::reject(); }

void QVornaExportListDialog::fillExportList(QVorna::Analysis modality) {
  const std::vector<ExportVariable>& variables = exportVariablesOf(modality);
  if (variables.empty()) {
    QVornaUi::showMessage(this, QMessageBox::Critical, QVornaUi::kBoxTitle,
                          QStringLiteral("export of ") + analysisTypeNames().value(modality) +
                              QStringLiteral(" data is not yet supported!"),
                          QStringLiteral("Error while exporting values:"), QMessageBox::Ok,
                          QMessageBox::Ok);
    return;
  }
  QVornaMainWindow::QVornaDoc* doc = document;
  if (!doc && calculateDialog)
    doc = calculateDialog->links.doc;
  if (!doc)
    return;
  QVornaDef& def = doc->studyDefinition;

  exportSignalList->clear();
  for (const ExportVariable& v : variables) {
    const QString text = QString::fromLatin1(v.text);
    exportSignalList->addItem(text);
    // A column its analysis never fills exports as "nan": the tick says so before the run.
    exportSignalList->item(exportSignalList->count() - 1)
        ->setToolTip(QVornaDataProcessing::QVornaCalculatorThread::unfilledColumnNote(text));
  }
  for (std::size_t i = 0; i < variables.size(); ++i)
    exportSignalList->item(static_cast<int>(i))->setSelected(def.*variables[i].status);

  const SourceChannelField channelField = sourceChannelFieldOf(modality);
  const QStringList channels =
      calculateDialog ? calculateDialog->readSourceChannels(modality) : QStringList();
  sourceChannelCombo->clear();
  sourceChannelCombo->addItems(channels);
  // A stored channel the database does not hold (the default "ECG" where the recordings name it
  // otherwise) would select no rows: the first channel listed is offered instead.
  sourceChannelCombo->setCurrentIndex(
      std::max(0, static_cast<int>(channels.indexOf(def.*channelField.value))));

  // OK applies the choice; Cancel, Escape or the window's close button keep the one the chooser
  // opened with. Either way that is what is stored, so the export takes the channel the chooser
  // showed on opening even where the stored one was not among those offered.
  std::vector<bool> opened;
  for (std::size_t i = 0; i < variables.size(); ++i)
    opened.push_back(exportSignalList->item(static_cast<int>(i))->isSelected());
  const int openedChannel = sourceChannelCombo->currentIndex();
  if (exec() != QDialog::Accepted) {
    for (std::size_t i = 0; i < variables.size(); ++i)
      exportSignalList->item(static_cast<int>(i))->setSelected(opened[i]);
    sourceChannelCombo->setCurrentIndex(openedChannel);
  }
  for (std::size_t i = 0; i < variables.size(); ++i)
    def.saveField("CALCULATE", variables[i].key,
                  exportSignalList->item(static_cast<int>(i))->isSelected());
  // Without channels (no database, or none in it) the stored channel stays: an empty one would
  // select no rows at all.
  if (!channels.isEmpty())
    def.saveField("CALCULATE", channelField.key, sourceChannelCombo->currentText());
}

} // namespace QVornaDialogs
