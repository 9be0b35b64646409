#pragma once
// The main window of the VIEW RAW benchmarks holding a generated BDF recording's first seconds,
// as the view has it after its opening.
#include "benchbdf.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "formats/biosemidata.h"
#include "formats/biosemiheaderfile.h"
#include "formats/fileformat.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "views/qvornaeegview.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QWidget>

#include <string>

namespace benchRawView {

// VIEW RAW of BDF data in stacked rows, its view shown at 1920 x 1080.
inline void showStackedRawView(QVornaMainWindow::QVornaMain& window) {
  window.setDataFormat(QVorna::BDF, false);
  window.setAnalysisType(QVorna::VIEWRAW, false);
  window.actionSensorformatDefault->setChecked(true);
  window.setActionCheck(QStringLiteral("AxesArrVertical"), true, false);
  QWidget* container = window.eegViewContainer;
  container->resize(1920, 1080);
  container->show();
  QCoreApplication::processEvents();
}

// The document holds the first `seconds` of the recording as a continuous window.
inline bool loadRecording(QVornaMainWindow::QVornaMain& window, const std::string& path,
                          int seconds) {
  window.NewVorna(true);
  bool error = false;
  vornaIo::vornaString message;
  auto* header = new vornaFileTypes::vornaBiosemiHeader(
      vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(path)));
  auto* ds = new vornaData::vornaDataSet;
  ds->biosemiHeader = header;
  if (error)
    return false;
  ds->fileFormat = vornaFileTypes::vornaFormatEdfBdf;
  ds->filePath = header->filePath;
  for (int c = 0; c < header->signalCount; ++c) {
    ds->signalList.SignalNames.push_back(header->labels[std::size_t(c)]);
    auto* trace = new vornaData::vornaDataTrace;
    trace->Name = header->labels[std::size_t(c)];
    trace->SampleRate = header->samplingRate;
    ds->dataTraces.push_back(trace);
  }
  if (!vornaFileTypes::ReadBdfBlockData(&message, ds->avgMat, *header, 0,
                                        seconds * benchBdf::kRate))
    return false;
  ds->baselineMat = ds->avgMat;
  ds->pointCount = int(ds->avgMat.n_cols);
  ds->totalPointCount = header->sampleCount;
  ds->sampleRate = header->samplingRate;
  ds->commitAvgMat();
  ds->calcGlobalPower();
  window.doc->dataSets.append(ds);
  window.dataSetCount = 1;
  QVornaMainWindow::QVornaEEGView& view = *window.eegView;
  view.setupAfterAnalysis(0, QString(), false, true, false);
  view.arrangeAxes();
  view.resizeTimer->stop();
  view.hasData = true;
  // The recording's random samples span the whole digital range: so do the panels.
  window.navigator->MinAmp = -262144.0F;
  window.navigator->MaxAmp = 262144.0F;
  return true;
}

} // namespace benchRawView
