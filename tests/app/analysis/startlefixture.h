#pragma once
// Shared pieces of the startle engine's tests: the designed filters stored in the study as the
// study's filter pages write them (scipy designs, make_startle_reference.py), the EMG recording
// and the trials of a marker tag in the document.

#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "onerecording.h"
#include "study/qvornadef.h"
#include "vornatest.h"

#include <QtCore/QStringList>

#include <armadillo>

#include <string>
#include <vector>

namespace vornaTest::startle {

#include "startle_reference.inc"

// Coefficients as the study keeps them: numbers separated by blanks, every digit kept.
inline QString coefficientText(const std::vector<double>& v) {
  QStringList words;
  for (const double x : v)
    words << QString::number(x, 'g', 17);
  return words.join(QLatin1Char(' '));
}

// High-pass 28 Hz, notch 49.5 to 51 Hz and smoothing 15.9 Hz designed for 1000 Hz, and the
// low-pass designed for 2000 Hz (it runs only above 1040 Hz).
inline void storeFilters(QVornaData::QVornaDef& def) {
  def.STARTLE_FilterLowPassNum = coefficientText(kLowPass520At2000B);
  def.STARTLE_FilterLowPassDen = coefficientText(kLowPass520At2000A);
  def.STARTLE_FilterHighPassNum = coefficientText(kHighPass28B);
  def.STARTLE_FilterHighPassDen = coefficientText(kHighPass28A);
  def.STARTLE_FilterStopBandNum = coefficientText(kStopBand50B);
  def.STARTLE_FilterStopBandDen = coefficientText(kStopBand50A);
  def.STARTLE_FilterLowPass2Num = coefficientText(kLowPass15B);
  def.STARTLE_FilterLowPass2Den = coefficientText(kLowPass15A);
}

// The document's one recording: trace 0 named `name` holding `x` at `fs` Hz (subject 7,
// session 2).
inline void putEmg(QVornaMainWindow::QVornaDoc& doc, const arma::vec& x, double fs,
                   const QString& name = QStringLiteral("EMG1")) {
  putRecording(doc, name, x, fs).fileName = vornaIo::vornaString(QStringLiteral("ABC00702.bdf"));
}

// The segments of `tag`: one per onset (s), 50 ms long, with its condition number.
inline void putTrials(QVornaMainWindow::QVornaDoc& doc, const std::string& tag,
                      const std::vector<double>& onsets, const std::vector<int>& conditions = {}) {
  QMutexLocker lock(&doc.documentMutex);
  auto& list = doc.timingSet.conditions[tag];
  list.clear();
  for (std::size_t i = 0; i < onsets.size(); ++i) {
    vornaData::vornaNamedIntervalF segment;
    segment.setStart(onsets[i]);
    segment.setEnd(onsets[i] + 0.05);
    segment.conditionCode = i < conditions.size() ? conditions[i] : 1;
    list.push_back(segment);
  }
}

} // namespace vornaTest::startle
