#pragma once
// For the properties dock's and the scorer's tests: a main window whose document holds one data
// set of traces (made from sample columns) that a finished analysis has just shown in the signal
// view, so that the properties tree, the signal combo box and the scorer are filled as after a
// real run.

#include "dialogs/importsignalsselection.h"
#include "docks/qvornapropertiesviewcontainer.h"
#include "docks/qvornascorer.h"
#include "graphicsscene.h"
#include "vornamainwindowtest.h"

#include <QtCore/QMutexLocker>
#include <QtWidgets/QComboBox>

#include <memory>

namespace vornaTest {

class ShownSignals {
public:
  explicit ShownSignals(int analysis) : window(mainWindow()) {
    window->setDataFormat(QVorna::BDF, false);
    window->setAnalysisType(analysis, false);
  }
  ~ShownSignals() { QVornaUi::setResponder({}); }

  void addTrace(const TraceSpec& spec) {
    if (window->doc->dataSets.isEmpty()) {
      window->doc->dataSets.append(new vornaData::vornaDataSet);
      window->doc->importSelections.append(new ImportSignalsSelection());
    }
    vornaData::vornaDataSet* ds = window->doc->dataSets.front();
    ds->dataTraces.push_back(makeGraphicsTrace(spec));
    ds->traceRoles.push_back(0);
  }
  vornaData::vornaDataTrace& trace(int k) {
    return *window->doc->dataSets.front()->dataTraces[size_t(k)];
  }
  // What the analysis thread's end does for a single finished job.
  void finish() {
    {
      QMutexLocker lock(&window->analysisJobs.mutex);
      window->analysisJobs.shownDataSets = 0;
      if (window->analysisJobs.jobs.empty()) {
        window->analysisJobs.jobs.push_back(window->jobDispatcher->newJob());
        window->analysisJobs.jobFiles << QStringLiteral("f.bdf");
      }
      window->analysisJobs.jobsStarted = 1;
    }
    window->OnAnalysisThreadFinished();
    window->jobDispatcher->postponedAnalysisTimer().stop();
  }

  QVornaDockWidgets::QVornaPropertiesView& properties() {
    return *window->QVornaPropertiesWnd->propertiesView;
  }
  QComboBox& combo() { return *window->QVornaPropertiesWnd->activeSignalCombo; }
  QStandardItem* value(int group, int index) { return properties().findValueItem(1, group, index); }
  QVornaPlot::QVornaGraphicsAxesSettings& settings(int k) {
    return *window->doc->graphicsAxesSettings[k];
  }
  QVornaPlot::QVornaGraphicsAxes& axes(int k) { return *window->graphicsView->axesList[size_t(k)]; }
  QVornaDockWidgets::QVornaScorer& scorer() { return *window->QVornaScore; }

  std::unique_ptr<QVornaMainWindow::QVornaMain> window;
};

} // namespace vornaTest
