// The ocular correction dialog: configurations, channel markings and calibration choices in,
// the reply out.
#include "dialogs/qvornaocculardialog.h"

#include "analysis/ocularsensors.h"
#include "analysis/qvornaanalysisthread.h"
#include "data/dataset.h"
#include "data/sensorconfigfiles.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/ocularalgorithmchoice.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"
#include "shell/dialogfont.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>
#include <QtCore/QTextStream>

#include <array>

namespace QVornaDialogs {

namespace {
// An unset condition list is stored as "INVALID"; its field shows empty.
QString conditionText(const QString& stored) {
  return stored.trimmed() == QLatin1String("INVALID") ? QString() : stored;
}
// The reply keeps the stored word for an empty field, as the study stores it.
QString storedCondition(const QString& shown) {
  return shown.trimmed().isEmpty() ? QStringLiteral("INVALID") : shown;
}
} // namespace

QVornaOccularDialog::QVornaOccularDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
  setupUi(this);
  applyDialogFont(this, children());
  // Its form file is taller than its rows need.
  openAtFormsHeight(*this);
  // Connected before anything fills the combo, because fillFromSettings relies on this slot to
  // load a configuration as soon as an entry becomes current.
  connect(ERPERF_CapCombo, &QComboBox::currentIndexChanged, this,
          &QVornaOccularDialog::OnSensorConfigComboIndexChanged);
  // A ticked radial section is applied, so it must not look greyed: its sensors follow the
  // section's tick like the other sections', the special reference its radio button.
  ERPERF_REOGGroupLeft->setEnabled(true);
  ERPERF_REOGGroupRight->setEnabled(true);
  ERPERF_REOGRefEdit->setEnabled(ERPERF_REOGRefLabel->isChecked());
  connect(ERPERF_REOGRefLabel, &QRadioButton::toggled, ERPERF_REOGRefEdit, &QWidget::setEnabled);
  offerRegressionOnly(*ERPERF_eyeCorrAlgorithmCombo, *label_220);
  ERPERF_eyeCorrAlgorithmCombo->setCurrentIndex(0);
}

QVornaOccularDialog::~QVornaOccularDialog() = default;

int QVornaOccularDialog::exec() {
  return execWithSharedPlace(*this, geometryKey(), QStringLiteral("OcularDialogSize"));
}

// The positions are a contract: the marking arrays in OnSensorConfigComboIndexChanged, the study's
// labels and acceptedLabels are matched to these combos by index. 0 and 1 are the horizontal pair,
// 2 and 3 the left vertical pair, 4 and 5 the right one, 6 to 9 the radial channels and 10 the
// radial reference.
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

// Works in a fixed order: the configuration combo comes first, since its slot lists the sensors in
// the channel combos, and applyChoices comes last, since it looks up labels in those lists.
// Without a document the widgets stay untouched.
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
    // The lock covers just the copying of path and trace count. It has to be gone before a combo
    // entry is made current below, because the slot this triggers locks documentMutex itself.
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
        // Must be set before the entry is added: the slot reads this member for a name with @, and
        // adding to an empty combo already makes the entry current and runs the slot.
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
  ERPERF_HEOGCalibTrialsCombo->setText(
      conditionText(def.ERPERF_OccularCalibrateHEOGVEOGConditions));
  ERPERF_REOGCalibTrialsCombo->setText(conditionText(def.ERPERF_OccularCalibrateREOGCondition));
  ERPERF_REOGRefLabelStandard->setChecked(def.ERPERF_OccularREOGRefStandardStatus);
  ERPERF_REOGRefLabel->setChecked(def.ERPERF_OccularREOGRefSpecialStatus);
  // The regression is the one algorithm the correction runs.
  ERPERF_eyeCorrAlgorithmCombo->setCurrentIndex(0);
  // Comes after the calibration and reference widgets because a remembered run overrides them:
  // with accepted still set, the study's values written just above give way to those of
  // acceptedReply.
  applyChoices();
}

// The match is on the whole label and its case, so "Fp1" does not find "FP1". A failed pick leaves
// the current entry alone, which lets the configuration's marking stand.
bool QVornaOccularDialog::pick(QComboBox* combo, const QString& label) {
  const int at =
      label.isEmpty() ? -1 : combo->findText(label, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (at < 0)
    return false;
  combo->setCurrentIndex(at);
  return true;
}

namespace {

// The study's ocular settings as one text: a change of the study (in Configure study, say)
// outweighs what the user accepted under the old settings.
QString studySignature(const QVornaData::QVornaDef& d) {
  QStringList parts;
  for (const QString& label : QVornaOcular::studyLabels(d))
    parts << label;
  for (bool b :
       {d.ERPERF_OccularDoCorrectionStatus, d.ERPERF_OccularHEOGStatus, d.ERPERF_OccularVEOGStatus,
        d.ERPERF_OccularLVEOGStatus, d.ERPERF_OccularRVEOGStatus, d.ERPERF_OccularREOGStatus,
        d.ERPERF_OccularREOGRefStandardStatus, d.ERPERF_OccularREOGRefSpecialStatus,
        d.ERPERF_OccularCalibrateWithAllDataStatus,
        d.ERPERF_OccularCalibrateWithSpecificTrialsStatus})
    parts << QString::number(b);
  parts << d.ERPERF_OccularCalibrateHEOGVEOGConditions << d.ERPERF_OccularCalibrateREOGCondition;
  // The separator keeps neighbouring texts apart: conditions "1" and "23" would otherwise join to
  // the same text as "12" and "3", and a changed study would pass for the old one.
  return parts.join(QChar(0x1f));
}

} // namespace

// Takes the first source that applies: the last accepted run, the study's own EOG settings, or the
// pairs the loaded configuration marks. The channel combos must be filled already, as channels are
// picked by label.
void QVornaOccularDialog::applyChoices() {
  const QList<QComboBox*> combos = channelCombos();
  // The flag is cleared for good, so setting the study back to its former values later does not
  // revive the old choices; it takes another accepted run.
  if (accepted && links.doc && studySignature(links.doc->studyDefinition) != acceptedStudy)
    accepted = false;
  if (accepted) {
    // A retry (the next file, or the same one again) starts from what the user accepted.
    const OcularReply& r = acceptedReply;
    (r.doCorrection ? ERPERF_occularDoCorrection : ERPERF_occularDoNotCorrect)->setChecked(true);
    ERPERF_HorizontalGroup->setChecked(r.heogStatus);
    ERPERF_VerticalGroup->setChecked(r.veogStatus);
    ERPERF_LVEOGGroup->setChecked(r.lveogStatus);
    ERPERF_RVEOGGroup->setChecked(r.rveogStatus);
    ERPERF_RadialGroup->setChecked(r.reogStatus);
    // Labels and not rows are restored, since the next recording may order its sensors
    // differently: a channel picked at row 3 may now sit at row 7. An empty or missing label
    // leaves the box as the configuration set it.
    for (qsizetype i = 0; i < combos.size() && i < acceptedLabels.size(); ++i)
      pick(combos[i], acceptedLabels[i]);
    if (r.calibrateWithAllData)
      ERPERF_useExpDataCalib->setChecked(true);
    else if (r.calibrateWithSpecificTrials)
      ERPERF_useCalibTrials->setChecked(true);
    else
      ERPERF_useCalibFromDatabase->setChecked(true);
    ERPERF_HEOGCalibTrialsCombo->setText(conditionText(r.heogVeogConditions));
    ERPERF_REOGCalibTrialsCombo->setText(conditionText(r.reogCondition));
    (r.reogRefSpecial ? ERPERF_REOGRefLabel : ERPERF_REOGRefLabelStandard)->setChecked(true);
    return;
  }
  if (!links.doc)
    return;
  const QVornaData::QVornaDef& def = links.doc->studyDefinition;
  const std::array<QString, QVornaOcular::kBoxes> labels = QVornaOcular::studyLabels(def);
  // The left and right vertical flags are not asked here. One named channel is enough: with all
  // four flags off and a single label set, the study counts as having chosen, and the correction
  // comes up off.
  bool chosen = def.ERPERF_OccularDoCorrectionStatus || def.ERPERF_OccularHEOGStatus ||
                def.ERPERF_OccularVEOGStatus || def.ERPERF_OccularREOGStatus;
  for (const QString& text : labels)
    chosen = chosen || (!text.isEmpty() && text != QLatin1String("INVALID"));
  // The study's channels where the list holds them; the configuration's markings stay otherwise.
  for (qsizetype i = 0; i < combos.size(); ++i)
    pick(combos[i], labels[static_cast<std::size_t>(i)]);
  if (chosen) {
    (def.ERPERF_OccularDoCorrectionStatus ? ERPERF_occularDoCorrection : ERPERF_occularDoNotCorrect)
        ->setChecked(true);
    ERPERF_HorizontalGroup->setChecked(def.ERPERF_OccularHEOGStatus);
    ERPERF_VerticalGroup->setChecked(def.ERPERF_OccularVEOGStatus);
    ERPERF_LVEOGGroup->setChecked(def.ERPERF_OccularLVEOGStatus);
    ERPERF_RVEOGGroup->setChecked(def.ERPERF_OccularRVEOGStatus);
    ERPERF_RadialGroup->setChecked(def.ERPERF_OccularREOGStatus);
    return;
  }
  // A study that never chose its EOG channels: correct with the pairs the configuration marks
  // whole; the radial EOG stays off, as the study's default says.
  const auto whole = [&](int a, int b) {
    // An index of -1 means no sensor. With the left pair at rows 30 and 31 but the right top box
    // empty, whole(2, 3) holds and whole(4, 5) does not, so the left and vertical groups are
    // ticked and the right one is not.
    return combos[a]->currentIndex() >= 0 && combos[b]->currentIndex() >= 0;
  };
  ERPERF_occularDoCorrection->setChecked(true);
  ERPERF_HorizontalGroup->setChecked(whole(0, 1));
  ERPERF_LVEOGGroup->setChecked(whole(2, 3));
  ERPERF_RVEOGGroup->setChecked(whole(4, 5));
  ERPERF_VerticalGroup->setChecked(whole(2, 3) || whole(4, 5));
  ERPERF_RadialGroup->setChecked(false);
}

void QVornaOccularDialog::OnSensorConfigComboIndexChanged(int index) {
  Q_UNUSED(index);
  const QString text = ERPERF_CapCombo->currentText();
  if (text.isEmpty())
    return;
  // The @ is put in front by fillFromSettings to mark the recording's own configuration, whose
  // full path individualConfigPath holds. Other entries are names within the settings' sensor
  // configuration folder.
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
    QVornaUi::showMessage(this, QMessageBox::Critical,
                          tr("Ocular correction: sensor configuration"),
                          tr("Failed to read sensor configuration:\n\n") + path +
                              QStringLiteral("\n") + message.toQString(),
                          QMessageBox::Ok);
    return;
  }
  const QStringList fileNames = config.SensorNames.toQStringList();
  const int32_t marked[] = {config.HEOG_L_Index,  config.HEOG_R_Index,  config.LVEOG_T_Index,
                            config.LVEOG_B_Index, config.RVEOG_T_Index, config.RVEOG_B_Index,
                            config.REOG_LT_Index, config.REOG_LB_Index, config.REOG_RT_Index,
                            config.REOG_RB_Index, config.REOG_Ref_Index};
  // With a recording in the document the combos list its sensors as the document holds them:
  // the reply's indices are rows of its epochs, and channels the recording names its own way
  // stay reachable. The chosen configuration marks them by label, else the document's own
  // markings hold.
  QStringList names = fileNames;
  std::array<int32_t, QVornaOcular::kBoxes> own{};
  // The braces above leave zeros, and 0 is a valid row; -1 stands for no marking.
  own.fill(-1);
  if (links.doc) {
    QMutexLocker lock(&links.doc->documentMutex);
    const vornaData::vornaSensorConfig& held = links.doc->sensorConfig;
    // names and own must change together, since own holds rows of the held sensor list. If either
    // condition fails, the file's names are listed and own stays at -1.
    if (!links.doc->dataSets.isEmpty() && !held.isEmpty()) {
      names = held.SensorNames.toQStringList();
      own = {held.HEOG_L_Index,  held.HEOG_R_Index,  held.LVEOG_T_Index, held.LVEOG_B_Index,
             held.RVEOG_T_Index, held.RVEOG_B_Index, held.REOG_LT_Index, held.REOG_LB_Index,
             held.REOG_RT_Index, held.REOG_RB_Index, held.REOG_Ref_Index};
    }
  }
  const QList<QComboBox*> combos = channelCombos();
  for (qsizetype i = 0; i < combos.size(); ++i) {
    QComboBox* combo = combos[i];
    combo->clear();
    // Filling an emptied combo makes its first sensor current, so an index has to be set
    // afterwards in every case; otherwise an unmarked channel would appear to be the first sensor.
    combo->addItems(names);
    const int32_t m = marked[i];
    // Translates the file's row into a row of the listed names: if the file marks row 5, labelled
    // "EOGL", and the document lists that label at row 32, current becomes 32. A marking outside
    // the file's list, or a label the document lacks, gives -1 and falls through to own.
    int current =
        m >= 0 && m < fileNames.size() ? static_cast<int>(names.indexOf(fileNames[m])) : -1;
    if (current < 0 && own[static_cast<std::size_t>(i)] < names.size())
      current = own[static_cast<std::size_t>(i)];
    // -1 (no such marking) leaves the combo without a current entry.
    combo->setCurrentIndex(current);
  }
}

// Reads the channel boxes whether their section is on or off, so a row may be set although its
// status flag is false; -1 stands for an empty box.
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
  r.heogVeogConditions = storedCondition(ERPERF_HEOGCalibTrialsCombo->text());
  r.reogCondition = storedCondition(ERPERF_REOGCalibTrialsCombo->text());
  r.reogRefStandard = ERPERF_REOGRefLabelStandard->isChecked();
  r.reogRefSpecial = ERPERF_REOGRefLabel->isChecked();
}

// Refreshes reply as a side effect, so it shows the current widgets even when OK is then refused.
// Without correction nothing is demanded, and empty boxes pass.
QStringList QVornaOccularDialog::refusalReasons() {
  writeReply();
  const OcularReply& r = reply;
  QStringList reasons;
  if (!r.doCorrection)
    return reasons;
  const QStringList empty = QVornaOcular::emptyReplyBoxes(r, ERPERF_LHEOGEdit->count());
  if (!empty.isEmpty())
    reasons << tr("No sensor is chosen for: ") + empty.join(QStringLiteral(", ")) +
                   tr(". Choose one, or switch its section off.");
  // Vertical EOG takes part only with at least one side on; the section ticked with both sides off
  // asks for neither a coefficient source nor condition codes.
  const bool veog = r.veogStatus && (r.lveogStatus || r.rveogStatus);
  if ((veog || r.heogStatus || r.reogStatus) && !r.calibrateWithAllData &&
      !r.calibrateWithSpecificTrials)
    reasons << tr("Coefficients from the database cannot be used for the correction: choose all "
                  "trials or averaged calibration trials.");
  if (r.calibrateWithSpecificTrials) {
    // Reads just the first number: "11 12" passes on 11, while INVALID, which writeReply puts in
    // for an empty field, fails. The text is taken by value because the stream needs a string it
    // may modify.
    const auto hasCode = [](QString text) {
      QTextStream in(&text);
      int code = 0;
      in >> code;
      return in.status() == QTextStream::Ok;
    };
    if ((veog || r.heogStatus) && !hasCode(r.heogVeogConditions))
      reasons << tr("The HEOG+VEOG calibration trials need the codes of their conditions.");
    if (r.reogStatus && !hasCode(r.reogCondition))
      reasons << tr("The REOG calibration trials need the code of their condition.");
  }
  return reasons;
}

void QVornaOccularDialog::accept() {
  const QStringList reasons = refusalReasons();
  if (!reasons.isEmpty()) {
    QVornaUi::showMessage(this, QMessageBox::Warning, tr("Ocular correction: OK"),
                          reasons.join(QStringLiteral("\n\n")), QMessageBox::Ok);
    return;
  }
  QDialog::accept();
}

void QVornaOccularDialog::execForAnalysis() {
  fillFromSettings();
  const bool canceled = exec() == QDialog::Rejected;
  // Needed after Cancel, where accept did not run and reply could still hold an earlier state;
  // after OK it repeats what refusalReasons wrote. The reply goes to the thread either way, with
  // canceled telling the cases apart.
  writeReply();
  // A cancelled run leaves the remembered choices alone, so the next one can still start from the
  // last accepted run.
  if (!canceled) {
    accepted = true;
    acceptedReply = reply;
    acceptedStudy = links.doc ? studySignature(links.doc->studyDefinition) : QString();
    acceptedLabels.clear();
    for (QComboBox* combo : channelCombos())
      acceptedLabels << combo->currentText();
  }
  if (links.analysisThread)
    links.analysisThread->setOcularSettings(reply, canceled);
}

} // namespace QVornaDialogs
