// The study configuration's ocular page: the sensor configuration of the open recording, the EOG
// channels as the study names them or as the configuration marks them, and the check at OK
// that the predefined settings hold everything the correction will read.
#include "dialogs/qvornaconfigurestudydialog.h"

#include "analysis/ocularsensors.h"
#include "data/dataset.h"
#include "document/qvornadoc.h"
#include "shell/channelconfiglookup.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTextStream>

namespace QVornaDialogs {

bool QVornaConfigureStudyDialog::selectRecordingSensorNet() {
  // The configuration the open recording was read with, when the study lists it (by its name
  // or, read from a folder, by its file name); else the study's entry for the recording's
  // channel count.
  if (!links.doc)
    return false;
  QString name;
  int channels = 0;
  {
    QMutexLocker lock(&links.doc->documentMutex);
    if (links.doc->dataSets.isEmpty())
      return false;
    channels = links.doc->dataSets.front()->channelCount;
    if (!links.doc->sensorConfig.isEmpty())
      name = links.doc->sensorConfig.SourceFileName.toQString();
  }
  const auto select = [this](const QString& entry) {
    const int at =
        entry.isEmpty()
            ? -1
            : ERPERF_CapCombo->findText(entry, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at >= 0)
      ERPERF_CapCombo->setCurrentIndex(at);
    return at >= 0;
  };
  if (select(name) || select(QFileInfo(name).fileName()))
    return true;
  bool individual = false;
  return channels > 0 &&
         select(findChannelConfigFile(workingDefinition, &individual, QString(), channels, false));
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

bool QVornaConfigureStudyDialog::ocularPageAcceptable() {
  if (!ERPERF_occularUseTheSettingsRadio->isChecked() || !ERPERF_occularDoCorrection->isChecked())
    return true;
  struct Box {
    bool used;
    QComboBox* combo;
    int box;
  };
  const bool h = ERPERF_HorizontalGroup->isChecked();
  const bool v = ERPERF_VerticalGroup->isChecked();
  const bool l = v && ERPERF_LVEOGGroup->isChecked();
  const bool r = v && ERPERF_RVEOGGroup->isChecked();
  const bool e = ERPERF_RadialGroup->isChecked();
  const Box boxes[] = {{h, ERPERF_LHEOGEdit, 0},
                       {h, ERPERF_RHEOGEdit, 1},
                       {l, ERPERF_LVEOGTopEdit, 2},
                       {l, ERPERF_LVEOGBottomEdit, 3},
                       {r, ERPERF_RVEOGTopEdit, 4},
                       {r, ERPERF_RVEOGBottomEdit, 5},
                       {e, ERPERF_REOGLeftTopEdit, 6},
                       {e, ERPERF_REOGLeftBottomEdit, 7},
                       {e, ERPERF_REOGRightTopEdit, 8},
                       {e, ERPERF_REOGRightBottomEdit, 9},
                       {e && ERPERF_REOGRefLabel->isChecked(), ERPERF_REOGRefEdit, 10}};
  QStringList empty;
  // The control the first reason asks to change.
  QWidget* first = nullptr;
  for (const Box& b : boxes)
    if (b.used && b.combo->currentIndex() < 0) {
      empty << QVornaOcular::boxName(b.box);
      first = first ? first : b.combo;
    }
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
