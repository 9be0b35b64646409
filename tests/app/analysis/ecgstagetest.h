#pragma once
// Test bench of the ECG engine's stages: an analysis thread under the scripted GUI and a document
// with one ECG recording (signals from syntheticecg.h).

#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "syntheticecg.h"
#include "taskresponder.h"

#include <gtest/gtest.h>

#include <QtSql/QSqlDatabase>

#include <armadillo>

namespace vornaTest {

class EcgStageTest : public ::testing::Test {
protected:
  void SetUp() override {
    attachThread(thread, queue, channel, doc);
    thread.analysisType = QVorna::ECG;
    thread.selection.dataSetIndex = 0;
  }
  void TearDown() override {
    thread.database.reset();
    QMutexLocker lock(&doc.documentMutex);
    for (auto* ds : doc.dataSets)
      delete ds;
    doc.dataSets.clear();
  }
  // The one recording of the document: trace 0 named "ECG" holding `x` at `fs` Hz.
  void setEcg(const arma::vec& x, double fs = 400.0) {
    QMutexLocker lock(&doc.documentMutex);
    for (auto* ds : doc.dataSets)
      delete ds;
    doc.dataSets.clear();
    auto* ds = new vornaData::vornaDataSet;
    ds->subjectNumber = 7;
    ds->runNumber = 2;
    auto* t = new vornaData::vornaDataTrace;
    t->Name = vornaIo::vornaString(QStringLiteral("ECG"));
    t->SampleRate = fs;
    t->Data = x;
    t->DataCalc = x;
    t->NumberOfSamples = static_cast<double>(x.n_elem);
    t->Editable = true;
    ds->dataTraces.push_back(t);
    doc.dataSets.append(ds);
  }
  vornaData::vornaDataSet& dataSet() { return *doc.dataSets.front(); }
  vornaData::vornaDataTrace& ecg() { return *dataSet().dataTraces.front(); }
  // The dialog stand-in answers with `reply`.
  void rWaveDialogAnswers(const RWaveDetectionReply& reply) {
    responder.on(QStringLiteral("ECG_ConfigureRWaveDetection"),
                 [this, reply] { thread.rWaveDetection = reply; });
  }
  QString stage(int index) {
    stopped = false;
    return thread.runEcgAnalysis(&stopped, index, 0);
  }
  QString log() const { return channel.logLines.join(QLatin1Char('\n')); }

  AnalysisJobQueue queue;
  GuiTaskChannel channel;
  QVornaMainWindow::QVornaDoc doc;
  QVornaDataProcessing::QVornaAnalysisThread thread;
  TaskResponder responder{thread, channel};
  bool stopped = false;
};

} // namespace vornaTest
