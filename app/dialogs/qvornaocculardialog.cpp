// The ocular correction dialog: configurations, channel markings and calibration choices in,
// the reply out.
#include "dialogs/qvornaocculardialog.h"

#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/sensorconfigfiles.h"
#include "dialogs/dialoggeometry.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"
#include "shell/dialogfont.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>

namespace QVornaDialogs {

QVornaOccularDialog::QVornaOccularDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  connect(ERPERF_CapCombo, &QComboBox::currentIndexChanged, this,
          &QVornaOccularDialog::OnSensorConfigComboIndexChanged);
}

QVornaOccularDialog::~QVornaOccularDialog() = default;

int QVornaOccularDialog::exec() { return execWithStoredGeometry(*this, geometryKey()); }

QList<QComboBox*> QVornaOccularDialog::channelCombos() const {
  return {ERPERF_LHEOGEdit,           ERPERF_RHEOGEdit,          ERPERF_LVEOGTopEdit,
          ERPERF_LVEOGBottomEdit,     ERPERF_RVEOGTopEdit,       ERPERF_RVEOGBottomEdit,
          ERPERF_REOGLeftTopEdit,     ERPERF_REOGLeftBottomEdit, ERPERF_REOGRightTopEdit,
          ERPERF_REOGRightBottomEdit, ERPERF_REOGRefEdit};
}

QString QVornaOccularDialog::sensorConfigFolder() const {
  const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(links.mainWindow);
  return settings ? settings->sensorCfgFolder : QString();
}

void QVornaOccularDialog::fillFromSettings() {
  if (!links.doc)
    return;
  const QVornaData::QVornaDef& def = links.doc->studyDefinition;
  // Appending the first name makes it current and loads it through the slot.
  ERPERF_CapCombo->clear();
  for (const QString& name : def.SENSORCONFIGURATIONS_ConfigurationFileNames)
    ERPERF_CapCombo->addItem(name);

  // Without a recording in the document there is nothing to look up: the first listed
  // configuration stays.
  QString recording;
  int traces = 0;
  {
    QMutexLocker lock(&links.doc->documentMutex);
    if (!links.doc->dataSets.isEmpty() && links.doc->dataSets.front()) {
      const vornaData::vornaDataSet& ds = *links.doc->dataSets.front();
      recording = ds.filePath.toQString();
      traces = static_cast<int>(ds.dataTraces.size());
    }
  }
  if (!recording.isEmpty()) {
    bool individual = false;
    const QString path = findChannelConfigFile(def, &individual, recording, traces, false);
    if (!path.isEmpty()) {
      if (individual) {
        individualConfigPath = path;
        QString folder;
        QString whole = path;
        ERPERF_CapCombo->addItem(QStringLiteral("@") + splitFilePath(folder, whole));
        ERPERF_CapCombo->setCurrentIndex(ERPERF_CapCombo->count() - 1);
      } else {
        ERPERF_CapCombo->setCurrentIndex(ERPERF_CapCombo->findText(path));
      }
    }
  }

  ERPERF_useExpDataCalib->setChecked(def.ERPERF_OccularCalibrateWithAllDataStatus);
  ERPERF_useCalibTrials->setChecked(def.ERPERF_OccularCalibrateWithSpecificTrialsStatus);
  ERPERF_HEOGCalibTrialsCombo->setText(def.ERPERF_OccularCalibrateHEOGVEOGConditions);
  ERPERF_REOGCalibTrialsCombo->setText(def.ERPERF_OccularCalibrateREOGCondition);
  ERPERF_REOGRefLabelStandard->setChecked(def.ERPERF_OccularREOGRefStandardStatus);
  ERPERF_REOGRefLabel->setChecked(def.ERPERF_OccularREOGRefSpecialStatus);
}

void QVornaOccularDialog::OnSensorConfigComboIndexChanged(int index) {
  Q_UNUSED(index);
  const QString text = ERPERF_CapCombo->currentText();
  if (text.isEmpty())
    return;
  const QString path = text.contains(QLatin1Char('@'))
                           ? individualConfigPath
                           : QDir::cleanPath(sensorConfigFolder() + QLatin1Char('/') + text);
  vornaFileTypes::vornaFileFormat format = vornaFileTypes::vornaFormatUnknown;
  if (links.doc) {
    QMutexLocker lock(&links.doc->documentMutex);
    if (!links.doc->dataSets.isEmpty() && links.doc->dataSets.front())
      format = links.doc->dataSets.front()->fileFormat;
  }
  bool error = false;
  vornaIo::vornaString message;
  const vornaData::vornaSensorConfig config =
      vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(path), -1, format, false);
  if (error) {
    QVornaUi::showMessage(this, QMessageBox::Critical, QString::fromLatin1(kSettingsApplication),
                          tr("Failed to read sensor configuration:\n\n") + path +
                              QStringLiteral("\n") + message.toQString(),
                          QMessageBox::Ok);
    return;
  }
  const QStringList names = config.SensorNames.toQStringList();
  const int32_t marked[] = {config.HEOG_L_Index,  config.HEOG_R_Index,  config.LVEOG_T_Index,
                            config.LVEOG_B_Index, config.RVEOG_T_Index, config.RVEOG_B_Index,
                            config.REOG_LT_Index, config.REOG_LB_Index, config.REOG_RT_Index,
                            config.REOG_RB_Index, config.REOG_Ref_Index};
  const QList<QComboBox*> combos = channelCombos();
  for (qsizetype i = 0; i < combos.size(); ++i) {
    QComboBox* combo = combos[i];
    combo->clear();
    combo->addItems(names);
    // -1 (no such marking) leaves the combo without a current entry.
    combo->setCurrentIndex(marked[i] >= 0 && marked[i] < names.size() ? marked[i] : -1);
  }
}

void QVornaOccularDialog::writeReply() {
  OcularReply& r = reply;
  r.heogStatus = ERPERF_HorizontalGroup->isChecked();
  r.lheog = ERPERF_LHEOGEdit->currentIndex();
  r.rheog = ERPERF_RHEOGEdit->currentIndex();
  r.veogStatus = ERPERF_VerticalGroup->isChecked();
  r.lveogStatus = ERPERF_LVEOGGroup->isChecked();
  r.lveogTop = ERPERF_LVEOGTopEdit->currentIndex();
  r.lveogBottom = ERPERF_LVEOGBottomEdit->currentIndex();
  r.rveogStatus = ERPERF_RVEOGGroup->isChecked();
  r.rveogTop = ERPERF_RVEOGTopEdit->currentIndex();
  r.rveogBottom = ERPERF_RVEOGBottomEdit->currentIndex();
  r.reogStatus = ERPERF_RadialGroup->isChecked();
  r.reogLeftTop = ERPERF_REOGLeftTopEdit->currentIndex();
  r.reogLeftBottom = ERPERF_REOGLeftBottomEdit->currentIndex();
  r.reogRightTop = ERPERF_REOGRightTopEdit->currentIndex();
  r.reogRightBottom = ERPERF_REOGRightBottomEdit->currentIndex();
  r.reogRef = ERPERF_REOGRefEdit->currentIndex();
  r.doCorrection = ERPERF_occularDoCorrection->isChecked();
  // With the database's coefficients chosen both flags read false.
  r.calibrateWithAllData = ERPERF_useExpDataCalib->isChecked();
  r.calibrateWithSpecificTrials = ERPERF_useCalibTrials->isChecked();
  r.heogVeogConditions = ERPERF_HEOGCalibTrialsCombo->text();
  r.reogCondition = ERPERF_REOGCalibTrialsCombo->text();
  r.reogRefStandard = ERPERF_REOGRefLabelStandard->isChecked();
  r.reogRefSpecial = ERPERF_REOGRefLabel->isChecked();
}

void QVornaOccularDialog::execForAnalysis() {
  fillFromSettings();
  const bool canceled = exec() == QDialog::Rejected;
  writeReply();
  if (links.analysisThread)
    links.analysisThread->setOcularSettings(reply, canceled);
}

} // namespace QVornaDialogs
