// The study configuration's ocular page: the sensor configuration of the open recording, the EOG
// channels as the study names them or as the configuration marks them, and the check at OK
// that the predefined settings hold everything the correction will read.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "analysis/ocularsensors.h"
#include "data/dataset.h"
#include "data/sensorconfigfiles.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/applicationsettings.h"
#include "shell/channelconfiglookup.h"
#include "shell/conversions.h"
#include "shell/userdialogs.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>
#include <QtWidgets/QGroupBox>

namespace QVornaDialogs {

namespace {

// The sensor a box's configuration marks for it, kept for when its section is ticked on.
constexpr char kMarkedSensor[] = "markedSensor";

// Data sets made from a recording (averages, epochs, approximations, wavelets) carry the sensors
// they kept, not the recording's: the recording's configuration cannot be told from them.
bool madeFromARecording(vornaFileTypes::vornaFileFormat format) {
  using namespace vornaFileTypes;
  switch (format) {
  case vornaFormatEgiSession:
  case vornaFormatEpochs:
  case vornaFormatDrimsApproximation:
  case vornaFormatWaveletAmplitude:
  case vornaFormatWaveletPhase:
  case vornaFormatDrimsAverage:
    return true;
  default:
    return false;
  }
}

} // namespace

QVornaConfigureStudyDialog::RecordingNet QVornaConfigureStudyDialog::selectRecordingSensorNet() {
  // The configuration the open recording was read with, when the study lists it (by its name
  // or, read from a folder, by its file name); else the study's entry for the recording's
  // channel count. Either only when it fits the recording: a name that merely holds the count
  // (a marker run's one channel is the "1" of "EGI_HC1_257") would be stored as the study's.
  if (!links.doc)
    return RecordingNet::NoRecording;
  QString name;
  int channels = 0;
  QStringList labels;
  {
    QMutexLocker lock(&links.doc->documentMutex);
    const vornaData::vornaDataSet* set =
        links.doc->dataSets.isEmpty() ? nullptr : links.doc->dataSets.front();
    if (!set || madeFromARecording(set->fileFormat))
      return RecordingNet::NoRecording;
    channels = set->channelCount;
    labels = toQStringList(set->signalList.SignalNames);
    if (!links.doc->sensorConfig.isEmpty())
      name = links.doc->sensorConfig.SourceFileName.toQString();
  }
  const ApplicationSettings* settings = QVornaMainWindow::settingsRecordOf(mainWindow);
  const QString folder = settings ? settings->sensorCfgFolder : QString();
  const auto select = [&](const QString& entry) {
    const int at =
        entry.isEmpty()
            ? -1
            : ERPERF_CapCombo->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at < 0)
      return false;
    bool error = false;
    vornaIo::vornaString message;
    const vornaData::vornaSensorConfig config = vornaFileTypes::ReadQVConfig(
        &error, &message, vornaIo::vornaString(QDir::cleanPath(folder + QLatin1Char('/') + entry)),
        -1, vornaFileTypes::vornaFormatUnknown, false);
    if (error || !QVornaOcular::configurationFits(config, labels, channels))
      return false;
    ERPERF_CapCombo->setCurrentIndex(at);
    return true;
  };
  bool individual = false;
  if (select(name) || select(QFileInfo(name).fileName()) ||
      (channels > 0 &&
       select(findChannelConfigFile(workingDefinition, &individual, QString(), channels, false))))
    return RecordingNet::Chosen;
  return RecordingNet::NoneFits;
}

void QVornaConfigureStudyDialog::fillOcularChannel(QComboBox* combo, const QString& channelLabel) {
  // The radial sensors are applied when their section is ticked: they follow its tick like the
  // other sections' sensors, and never look greyed while in use.
  ERPERF_REOGGroupLeft->setEnabled(true);
  ERPERF_REOGGroupRight->setEnabled(true);
  ERPERF_REOGRefEdit->setEnabled(true);
  const int at = combo->findText(channelLabel, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A label the configuration lacks ("INVALID" in a new study) keeps its marked sensor.
  if (at >= 0)
    combo->setCurrentIndex(at);
}

QList<std::pair<QComboBox*, bool>> QVornaConfigureStudyDialog::ocularBoxSections() const {
  const bool h = ERPERF_HorizontalGroup->isChecked();
  const bool v = ERPERF_VerticalGroup->isChecked();
  const bool l = v && ERPERF_LVEOGGroup->isChecked();
  const bool r = v && ERPERF_RVEOGGroup->isChecked();
  const bool e = ERPERF_RadialGroup->isChecked();
  return {{ERPERF_LHEOGEdit, h},
          {ERPERF_RHEOGEdit, h},
          {ERPERF_LVEOGTopEdit, l},
          {ERPERF_LVEOGBottomEdit, l},
          {ERPERF_RVEOGTopEdit, r},
          {ERPERF_RVEOGBottomEdit, r},
          {ERPERF_REOGLeftTopEdit, e},
          {ERPERF_REOGLeftBottomEdit, e},
          {ERPERF_REOGRightTopEdit, e},
          {ERPERF_REOGRightBottomEdit, e},
          {ERPERF_REOGRefEdit, e && ERPERF_REOGRefLabel->isChecked()}};
}

void QVornaConfigureStudyDialog::settleOcularBoxes() {
  // The marked sensors of a section that is off are no choice of the user's: shown, OK would
  // store them (the radial boxes took the vertical pair's EXG5-EXG8 while Radial stayed off).
  const std::array<QString, QVornaOcular::kBoxes> held =
      QVornaOcular::studyLabels(workingDefinition);
  const QList<std::pair<QComboBox*, bool>> boxes = ocularBoxSections();
  for (qsizetype i = 0; i < boxes.size(); ++i) {
    const auto& [combo, used] = boxes.at(i);
    const QString shown = invalidToEmpty(held[static_cast<std::size_t>(i)]);
    combo->setPlaceholderText(shown);
    if (!used && combo->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
      combo->setCurrentIndex(-1);
  }
}

void QVornaConfigureStudyDialog::offerMarkedSensors() {
  for (const auto& [combo, used] : ocularBoxSections()) {
    const QVariant marked = combo->property(kMarkedSensor);
    if (used && combo->currentIndex() < 0 && marked.isValid() && marked.toInt() >= 0 &&
        marked.toInt() < combo->count())
      combo->setCurrentIndex(marked.toInt());
  }
}

bool QVornaConfigureStudyDialog::ocularPageAcceptable() {
  if (!ERPERF_occularUseTheSettingsRadio->isChecked() || !ERPERF_occularDoCorrection->isChecked())
    return true;
  const QList<std::pair<QComboBox*, bool>> boxes = ocularBoxSections();
  // Only a box that offers sensors can be filled here: one without (no configuration chosen, or
  // none to choose from without a recording) keeps what the study holds, and the run's start
  // says what a recording lacks.
  QStringList empty;
  // The control the first reason asks to change.
  QWidget* first = nullptr;
  for (qsizetype i = 0; i < boxes.size(); ++i) {
    const auto& [combo, used] = boxes.at(i);
    if (used && combo->count() > 0 && combo->currentIndex() < 0) {
      empty << QVornaOcular::boxName(int(i));
      first = first ? first : combo;
    }
  }
  const bool h = boxes.at(0).second;
  const bool l = boxes.at(2).second;
  const bool r = boxes.at(4).second;
  const bool e = boxes.at(6).second;
  QStringList reasons;
  if (!empty.isEmpty())
    reasons << tr("Occular correction: no sensor is chosen for ") +
                   empty.join(QStringLiteral(", ")) +
                   tr(". Choose one, or switch its section off.");
  const bool any = h || l || r || e;
  if (any && !ERPERF_useExpDataCalib->isChecked() && !ERPERF_useCalibTrials->isChecked()) {
    // Only a study that names neither source gets here (the database choice is greyed): the
    // refusal names the two choices that decide.
    first = first ? first : ERPERF_useExpDataCalib;
    reasons << tr("Occular correction: this study takes its coefficients from a database, which "
                  "this version does not read. Choose \"Use all trials in current data file for "
                  "calibration\" or \"Use averaged calibration trials in current data file "
                  "(RAAA-procedure)\".");
  }
  if (ERPERF_useCalibTrials->isChecked()) {
    const auto hasCode = [](QString text) {
      QTextStream in(&text);
      int code = 0;
      in >> code;
      return in.status() == QTextStream::Ok;
    };
    if ((h || l || r) && !hasCode(ERPERF_HEOGCalibTrialsCombo->text())) {
      first = first ? first : ERPERF_HEOGCalibTrialsCombo;
      reasons << tr("Occular correction: the HEOG+VEOG calibration trials need the codes of "
                    "their conditions.");
    }
    if (e && !hasCode(ERPERF_REOGCalibTrialsCombo->text())) {
      first = first ? first : ERPERF_REOGCalibTrialsCombo;
      reasons << tr("Occular correction: the REOG calibration trials need the code of their "
                    "condition.");
    }
  }
  if (reasons.isEmpty())
    return true;
  refuse(first, reasons.join(QStringLiteral("\n\n")));
  return false;
}

} // namespace QVornaDialogs
