#pragma once
// The ranges of the study's numbers that the ECG, ERP/ERF, EDA and startle runs read, as the
// study's pages take them. A study file edited by hand (or by a script) can hold a number no page
// offers: 0 as the data samplerate, an epoch of 0 points. The run refuses such a number at its
// start, naming the key, what it holds and what works, instead of going on with a value nobody
// chose; the study's pages show it beside its box in the same words.

#include <QtCore/QString>

#include <span>

namespace QVornaData {
class QVornaDef;
}

namespace QVornaDataProcessing {

struct StudySettingRange {
  const char* group; // the study file's section
  const char* key;
  double least;
  double most;
  const char* unit; // after the numbers ("Hz"), or empty
};

// Every range, by section: ECG, ERPERF (the General, Epochs, Artefacts and Threshold tabs), EDA
// (without the analysis rate, which edaanalysisrate.h judges), STARTLE.
std::span<const StudySettingRange> studySettingRanges();

// The section whose ranges a run of the analysis (QVorna::Analysis) reads; null for one that
// keeps none.
const char* studySettingsSection(int analysisType);

// The range of (group, key), or null when none is kept for it.
const StudySettingRange* findStudySettingRange(const char* group, const char* key);

// "50 ... 30000 Hz": what works for the setting.
QString studySettingRangeText(const StudySettingRange& range);

// Why `value` does not work for the setting ("ERPERF_GeneralSampleRate holds 0, outside 50 ...
// 30000 Hz."); empty when it lies in the range. A value that is no number (nan) is refused.
QString studySettingRangeRefusal(const StudySettingRange& range, double value);

// The first number of the section `group` that `def` holds outside its range, said as the run's
// refusal; empty when each lies in its range.
QString studySettingsRefusal(const QVornaData::QVornaDef& def, const char* group);

} // namespace QVornaDataProcessing
