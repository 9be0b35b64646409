// The ranges of the study's numbers the ERP/ERF and EDA runs read, and the words that refuse
// a number outside them.
#include "analysis/studysettingranges.h"

#include "shell/names.h"
#include "study/qvornadef.h"
#include "study/qvornadeffieldtable.h"

#include <QtCore/QCoreApplication>

#include <cmath>
#include <cstring>

namespace QVornaDataProcessing {

namespace {

// The context is part of the lookup key, so translations filed under another context are not
// found.
QString rangeTr(const char* text) { return QCoreApplication::translate("QVornaStudyRanges", text); }

// Ten significant digits keep the table's largest limit readable: 1000000 stays "1000000", where
// the default six would give "1e+06". Trailing zeros are dropped, so 99.99 prints as "99.99".
QString rangeNumber(double value) { return QString::number(value, 'g', 10); }

// As the study's pages take them: the ECG page's rate and R-wave detection; the data samplerate
// of the General tab, the epoch's points and the baseline in ms of the Epochs tab, the
// Artefacts tab's interval and factors, the Threshold tab's automatic threshold; the EDA page's
// calibration, optimisation steps and manual start values; the startle page's rate and windows.
constexpr StudySettingRange kStudyRanges[] = {
    {"ECG", "ECG_AnalysisSampleRate", 0, 3000, "Hz"},
    {"ECG", "ECG_RefractoryPeriod", 0, 1000, "ms"},
    {"ECG", "ECG_WWidth", 0, 99.99, "ms"},
    {"ECG", "ECG_WHeight", 0, 100, "%"},
    {"ECG", "ECG_SampleWindowSize", 0, 99.99, "s"},
    {"ECG", "ECG_SampleWindowStart", 0, 100000, "s"},
    {"ERPERF", "ERPERF_GeneralSampleRate", 50, 30000, "Hz"},
    {"ERPERF", "ERPERF_EpochsPreTrig", 1, 100000, "points"},
    {"ERPERF", "ERPERF_EpochsPostTrig", 1, 100000, "points"},
    {"ERPERF", "ERPERF_EpochsSubdivideNParts", 1, 99, ""},
    {"ERPERF", "ERPERF_BaselineStart", -10000, 100000, "ms"},
    {"ERPERF", "ERPERF_BaselineEnd", -10000, 100000, "ms"},
    {"ERPERF", "ERPERF_ArtefactsUseOnlyPreTrig", 0, 100000, "points"},
    {"ERPERF", "ERPERF_ArtefactsUseOnlyPostTrig", 0, 100000, "points"},
    {"ERPERF", "ERPERF_ArtefactsFindBadChanStdFac", 0, 10, ""},
    {"ERPERF", "ERPERF_ArtefactsFindBadTrialsStdFac", 0, 10, ""},
    {"ERPERF", "ERPERF_ThresholdAutomaticStdExponent", 0.01, 1, ""},
    {"ERPERF", "ERPERF_ThresholdAutomaticStdFac", 0.2, 10, ""},
    {"EDA", "EDA_CalibrateSlope", -100000, 100000, ""},
    {"EDA", "EDA_CalibrateIntercept", -1000000, 1000000, ""},
    {"EDA", "EDA_OptimizationAutomaticSteps", 0, 8, ""},
    {"EDA", "EDA_OptimizationManualDist", -100000, 100000, ""},
    {"EDA", "EDA_OptimizationManualTau1", -100000, 100000, ""},
    {"EDA", "EDA_OptimizationManualTau2", -100000, 100000, ""},
    {"STARTLE", "STARTLE_AnalysisSamplingRate", 0, 3000, "Hz"},
    {"STARTLE", "STARTLE_TotalWindowSize", 0, 3000, "ms"},
    {"STARTLE", "STARTLE_StartleOnsetPosition", 0, 3000, "ms"},
    {"STARTLE", "STARTLE_BaselineWindowSize", 0, 3000, "ms"},
    {"STARTLE", "STARTLE_ResponseWindowSize", 0, 3000, "ms"},
};

// The unit is dereferenced, so a table row without one holds "" and not null; the test then spares
// the text a trailing space.
QString rangeWithUnit(const QString& text, const char* unit) {
  return *unit ? text + QLatin1Char(' ') + QLatin1String(unit) : text;
}

} // namespace

// The span views the constant table itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const StudySettingRange> studySettingRanges() { return kStudyRanges; }

// The names returned must equal the table's group strings. A null result has to be caught before
// studySettingsRefusal, which hands the group to strcmp.
const char* studySettingsSection(int analysisType) {
  switch (analysisType) {
  case QVorna::ECG:
    return "ECG";
  case QVorna::EDA:
    return "EDA";
  case QVorna::STARTLE:
    return "STARTLE";
  case QVorna::ERPERF:
    return "ERPERF";
  default:
    return nullptr;
  }
}

// Both strings must be non-null and match in case. The pointer returned leads into the constant
// table and is not the caller's to free.
const StudySettingRange* findStudySettingRange(const char* group, const char* key) {
  for (const StudySettingRange& range : kStudyRanges)
    if (std::strcmp(range.group, group) == 0 && std::strcmp(range.key, key) == 0)
      return &range;
  return nullptr;
}

QString studySettingRangeText(const StudySettingRange& range) {
  return rangeWithUnit(rangeNumber(range.least) + QStringLiteral(" ... ") + rangeNumber(range.most),
                       range.unit);
}

QString studySettingRangeRefusal(const StudySettingRange& range, double value) {
  // Both limits are allowed. The test asks for acceptance because nan fails every comparison and
  // so falls through to the refusal; asking "below or above" instead would let it pass.
  if (value >= range.least && value <= range.most)
    return {};
  // The three texts go in with one arg call, so inserted text is not searched for place markers.
  // ECG_WHeight at 120 gives "ECG_WHeight holds 120 %, outside 0 ... 100 %."
  return rangeTr("%1 holds %2, outside %3.")
      .arg(QLatin1String(range.key), rangeWithUnit(rangeNumber(value), range.unit),
           studySettingRangeText(range));
}

// Table order decides which number is reported when several are out of range. A group without rows
// gives the empty text, just as a valid study does.
QString studySettingsRefusal(const QVornaData::QVornaDef& def, const char* group) {
  for (const StudySettingRange& range : kStudyRanges) {
    if (std::strcmp(range.group, group) != 0)
      continue;
    const QVornaData::QVornaDefFieldEntry* entry =
        QVornaData::findFieldEntry(QLatin1String(range.group), QLatin1String(range.key));
    // A range whose key the field table does not know is passed over, so a misspelt key in
    // kStudyRanges switches its check off silently.
    if (!entry)
      continue;
    // A value that does not convert reads as 0: it is refused where the range excludes 0, as for
    // an epoch's points, and accepted where 0 is allowed.
    const QString why = studySettingRangeRefusal(range, entry->getter(&def).toDouble());
    if (!why.isEmpty())
      return rangeTr("The study's setting ") + why +
             rangeTr(" No page sets it so: choose a value in Configure study, or correct the study "
                     "file.");
  }
  return {};
}

} // namespace QVornaDataProcessing
