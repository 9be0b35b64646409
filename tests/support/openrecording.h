#pragma once
// For the tests of what is told at the open recording's rate: a recording of one empty trace at
// a given rate, opened in a document as the program opens one (its first data set).

#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"

#include <QtCore/QMutexLocker>

namespace vornaTest {

inline void openRecordingAt(QVornaMainWindow::QVornaDoc& doc, double rate) {
  QMutexLocker lock(&doc.documentMutex);
  auto* set = new vornaData::vornaDataSet;
  auto* trace = new vornaData::vornaDataTrace;
  trace->SampleRate = rate;
  trace->Data = arma::zeros(100);
  set->dataTraces.push_back(trace);
  doc.dataSets.append(set);
}

} // namespace vornaTest
