#pragma once
// The study dialog's filter blocks, as the fill and Apply both walk them: each block's controls
// are named "<section>_<filter><role>", its settings "<section>_Filter<filter><suffix>".

#include "dialogs/qvornaconfigurestudydialog.h"

#include <QtCore/QString>

namespace QVornaDialogs {

struct StudyFilterBlock {
  const char* section;   // control prefix and settings group
  const char* filter;    // LowPass, HighPass, StopBand, PassBand, LowPass2
  const char* groupName; // its checkable group box
  bool band;             // two edges per frequency
  QVornaConfigureStudyDialog::PreviewImage preview;
};

inline constexpr StudyFilterBlock kStudyFilterBlocks[] = {
    {"ECG", "LowPass", "ECG_LowPassGroup", false, QVornaConfigureStudyDialog::EcgLowPassPreview},
    {"ECG", "HighPass", "ECG_HighPassGroup", false, QVornaConfigureStudyDialog::EcgHighPassPreview},
    {"ECG", "StopBand", "ECG_StopbandGroup", true, QVornaConfigureStudyDialog::EcgBandStopPreview},
    {"ECG", "PassBand", "ECG_PassBandGroup", true, QVornaConfigureStudyDialog::EcgBandPassPreview},
    {"EDA", "LowPass", "EDA_LowPassGroup", false, QVornaConfigureStudyDialog::EdaLowPassPreview},
    {"ERPERF", "LowPass", "ERPERF_LowPassGroup", false,
     QVornaConfigureStudyDialog::ErperfLowPassPreview},
    {"ERPERF", "HighPass", "ERPERF_HighPassGroup", false,
     QVornaConfigureStudyDialog::ErperfHighPassPreview},
    {"ERPERF", "StopBand", "ERPERF_StopbandGroup", true,
     QVornaConfigureStudyDialog::ErperfBandStopPreview},
    {"ERPERF", "PassBand", "ERPERF_PassBandGroup", true,
     QVornaConfigureStudyDialog::ErperfBandPassPreview},
    {"STARTLE", "LowPass", "STARTLE_LowPassGroup", false,
     QVornaConfigureStudyDialog::StartleLowPass1Preview},
    {"STARTLE", "HighPass", "STARTLE_HighPassGroup", false,
     QVornaConfigureStudyDialog::StartleHighPassPreview},
    {"STARTLE", "StopBand", "STARTLE_StopbandGroup", true,
     QVornaConfigureStudyDialog::StartleBandStopPreview},
    {"STARTLE", "LowPass2", "STARTLE_LowPass2Group", false,
     QVornaConfigureStudyDialog::StartleLowPass2Preview},
    {"SPECTRAL", "HighPass", "SPECTRAL_HighPassGroup", false,
     QVornaConfigureStudyDialog::SpectralHighPassPreview},
};

// The block's setting of that suffix ("Type", "F1Pass" ...).
inline QString studyFilterKey(const StudyFilterBlock& block, const char* suffix) {
  return QLatin1String(block.section) + QLatin1String("_Filter") + QLatin1String(block.filter) +
         QLatin1String(suffix);
}

// The block's control of that role ("Type", "ResponseGraph" ...).
inline QString studyFilterControlName(const StudyFilterBlock& block, const char* role) {
  return QLatin1String(block.section) + QLatin1Char('_') + QLatin1String(block.filter) +
         QLatin1String(role);
}

} // namespace QVornaDialogs
