#pragma once
// The document's one recording as the engine tests lay it out: subject 7, session 2, and trace 0
// holding the samples of one channel.

#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"

#include <QtCore/QMutexLocker>
#include <QtCore/QString>

#include <armadillo>

namespace vornaTest {

// Replaces the document's data sets by one recording whose trace 0, named `name`, holds `x` at
// `fs` Hz. Returns that data set, for the file it came from.
inline vornaData::vornaDataSet& putRecording(QVornaMainWindow::QVornaDoc& doc, const QString& name,
                                             const arma::vec& x, double fs) {
  doc.clearDataSets();
  QMutexLocker lock(&doc.documentMutex);
  auto* ds = new vornaData::vornaDataSet;
  ds->subjectNumber = 7;
  ds->runNumber = 2;
  auto* t = new vornaData::vornaDataTrace;
  t->Name = vornaIo::vornaString(name);
  t->SampleRate = fs;
  t->Data = x;
  t->DataCalc = x;
  t->NumberOfSamples = static_cast<double>(x.n_elem);
  ds->dataTraces.push_back(t);
  doc.dataSets.append(ds);
  return *ds;
}

} // namespace vornaTest
