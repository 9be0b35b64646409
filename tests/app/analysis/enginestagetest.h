#pragma once
// Test bench of an engine's stages: an analysis thread of one analysis type under the scripted GUI
// and a document holding one recording (subject 7, session 2) whose first trace the test fills.

#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "onerecording.h"
#include "taskresponder.h"

#include <gtest/gtest.h>

#include <QtSql/QSqlDatabase>

#include <armadillo>

namespace vornaTest {

class EngineStageTest : public ::testing::Test {
protected:
  explicit EngineStageTest(int type) : analysisType(type) {}
  void SetUp() override {
    attachThread(thread, queue, channel, doc);
    thread.analysisType = analysisType;
    thread.selection.dataSetIndex = 0;
  }
  void TearDown() override {
    thread.database.reset();
    doc.clearDataSets();
  }
  // Replaces the document's data sets by one recording whose trace 0, named `name`, holds `x` at
  // `fs` Hz; `path` is the recording's file. Returns that trace.
  vornaData::vornaDataTrace& setRecording(const QString& name, const arma::vec& x, double fs,
                                          const QString& path = {}) {
    vornaData::vornaDataSet& ds = putRecording(doc, name, x, fs);
    if (!path.isEmpty())
      ds.filePath = vornaIo::vornaString(path);
    return *ds.dataTraces.front();
  }
  vornaData::vornaDataSet& dataSet() { return *doc.dataSets.front(); }
  QString log() const { return channel.logLines.join(QLatin1Char('\n')); }

  const int analysisType;
  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  QVornaDataProcessing::QVornaAnalysisThread thread;
  TaskResponder responder{thread, channel};
  bool stopped = false;
};

} // namespace vornaTest
