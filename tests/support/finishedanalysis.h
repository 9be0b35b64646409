// The main window as a finished analysis run leaves it: the document's data set shown by the
// finish handler for one job of `file`, the postponed start of a next run stopped. Header-only,
// so the benches that build a window without the test library share it.
#pragma once

#include "data/dataset.h"
#include "dialogs/importsignalsselection.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"

#include <QtCore/QMutexLocker>
#include <QtCore/QString>

namespace vornaTest {

inline void finishAnalysis(QVornaMainWindow::QVornaMain& window, vornaData::vornaDataSet* ds,
                           const QString& file) {
  window.doc->dataSets.append(ds);
  window.doc->importSelections.append(new ImportSignalsSelection());
  {
    QMutexLocker lock(&window.analysisJobs.mutex);
    window.analysisJobs.jobs.push_back(window.jobDispatcher->newJob());
    window.analysisJobs.jobFiles << file;
    window.analysisJobs.jobsStarted = 1;
  }
  window.OnAnalysisThreadFinished();
  window.jobDispatcher->postponedAnalysisTimer().stop();
}

} // namespace vornaTest
