// The analysis types' channel-label lists of the study definition.
#include "mainwindow/channellabellists.h"
#include "shell/names.h"

namespace QVornaMainWindow {

// Ties an analysis type to its label list in the study definition, to the name of that list and to
// the way added labels are stored. The two switches cover the same types, so a type added to one
// needs a case in the other, or a list would have no name. The returned pointer leads into the
// caller's definition: writing through it changes that definition, and it is valid only as long as
// the definition lives.
QStringList* channelLabelList(QVornaData::QVornaDef& definition, int analysis) {
  switch (analysis) {
  case QVorna::ECG:
    return &definition.CHANNELNAMING_EcgLabels;
  case QVorna::EDA:
    return &definition.CHANNELNAMING_EdaLabels;
  case QVorna::STARTLE:
    return &definition.CHANNELNAMING_StartleLabels;
  case QVorna::EMG:
    return &definition.CHANNELNAMING_EmgLabels;
  case QVorna::ERPERF:
    return &definition.CHANNELNAMING_EEGMEGSensorLabels;
  case QVorna::ICG:
    return &definition.CHANNELNAMING_IcgLabels;
  // Both respiration types get the same list, so a label added for one also appears for the other.
  case QVorna::RESP:
  case QVorna::RESPCALIB:
    return &definition.CHANNELNAMING_RespThoLabels;
  case QVorna::PULSE:
    return &definition.CHANNELNAMING_PulseLabels;
  case QVorna::BP:
    return &definition.CHANNELNAMING_BpLabels;
  case QVorna::CO2:
    return &definition.CHANNELNAMING_Co2Labels;
  case QVorna::ACCEL:
    return &definition.CHANNELNAMING_AccelLabels;
  // Callers must check for null before using the result.
  default:
    return nullptr;
  }
}

QString channelLabelListName(int analysis) {
  switch (analysis) {
  case QVorna::ECG:
    return QStringLiteral("ECG");
  case QVorna::EDA:
    return QStringLiteral("EDA");
  case QVorna::STARTLE:
    return QStringLiteral("STARTLE");
  case QVorna::EMG:
    return QStringLiteral("EMG");
  case QVorna::ERPERF:
    return QStringLiteral("EEGMEG");
  case QVorna::ICG:
    return QStringLiteral("ICG");
  case QVorna::RESP:
  case QVorna::RESPCALIB:
    return QStringLiteral("RESP");
  case QVorna::PULSE:
    return QStringLiteral("PULSE");
  case QVorna::BP:
    return QStringLiteral("BP");
  case QVorna::CO2:
    return QStringLiteral("CO2");
  case QVorna::ACCEL:
    return QStringLiteral("ACCEL");
  default:
    return QString();
  }
}

bool addsTrimmedLabel(int analysis) {
  return analysis == QVorna::BP || analysis == QVorna::CO2 || analysis == QVorna::ACCEL;
}

} // namespace QVornaMainWindow
