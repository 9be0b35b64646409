#pragma once
// A data set of sine traces, as a finished analysis leaves it in the document: the EEG view tests'
// common start.

#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"

#include "data/dataset.h"
#include "data/datatrace.h"

namespace vornaTest {

// Appends `channels` traces of 256 samples at 128 Hz, trace c = amplitude * sin(step * (c + 1) *
// i), with the average and baseline matrices filled, as the window's only data set.
inline vornaData::vornaDataSet* appendSineData(QVornaMainWindow::QVornaMain& window, int channels,
                                               double amplitude = 1.0, double step = 0.05) {
  auto* ds = new vornaData::vornaDataSet;
  for (int c = 0; c < channels; ++c) {
    auto* trace = new vornaData::vornaDataTrace;
    trace->SampleRate = 128.0;
    trace->Data = amplitude * arma::sin(arma::regspace(0, 255) * (step * (c + 1)));
    trace->DataCalc = trace->Data; // an analysis leaves the computed samples beside the read ones
    ds->dataTraces.push_back(trace);
  }
  ds->updateAvgMat();
  ds->baselineMat = ds->avgMat;
  window.doc->dataSets.append(ds);
  window.dataSetCount = 1;
  return ds;
}

} // namespace vornaTest
