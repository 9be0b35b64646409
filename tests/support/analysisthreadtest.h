#pragma once
// Attaches an analysis thread under test to its job queue, log channel and document, as the
// main window does, without a GUI that answers tasks.

#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "document/qvornadoc.h"
#include "vornaapptest.h"

namespace vornaTest {

inline void attachThread(QVornaDataProcessing::QVornaAnalysisThread& thread,
                         AnalysisJobQueue& queue, GuiTaskChannel& channel,
                         QVornaMainWindow::QVornaDoc& doc) {
  application();
  // A batch run posts no cursor tasks, so no GUI has to answer.
  queue.batchRunning = true;
  thread.jobQueue = &queue;
  thread.logMutex = &channel.logMutex;
  thread.logLines = &channel.logLines;
  thread.document = &doc;
}

} // namespace vornaTest
