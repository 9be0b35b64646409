#pragma once
// Test bench of the EDA engine's stages: an analysis thread under the scripted GUI and a document
// with one skin-conductance recording (subject 7, session 2) whose trace the test fills.

#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "taskresponder.h"

#include <gtest/gtest.h>

#include <QtSql/QSqlDatabase>

#include <armadillo>

namespace vornaTest {

class EdaStageTest : public ::testing::Test {
protected:
  void SetUp() override {
    attachThread(thread, queue, channel, doc);
    thread.analysisType = QVorna::EDA;
    thread.selection.dataSetIndex = 0;
  }
  void TearDown() override {
    thread.database.reset();
    QMutexLocker lock(&doc.documentMutex);
    for (auto* ds : doc.dataSets)
      delete ds;
    doc.dataSets.clear();
  }
  // The one recording of the document: trace 0 named "EDA" holding `x` at `fs` Hz.
  void setEda(const arma::vec& x, double fs = 16.0) {
    QMutexLocker lock(&doc.documentMutex);
    for (auto* ds : doc.dataSets)
      delete ds;
    doc.dataSets.clear();
    auto* ds = new vornaData::vornaDataSet;
    ds->subjectNumber = 7;
    ds->runNumber = 2;
    auto* t = new vornaData::vornaDataTrace;
    t->Name = vornaIo::vornaString(QStringLiteral("EDA"));
    t->Unit = vornaIo::vornaString(QStringLiteral("muS"));
    t->SampleRate = fs;
    t->Data = x;
    t->DataCalc = x;
    t->NumberOfSamples = static_cast<double>(x.n_elem);
    ds->dataTraces.push_back(t);
    doc.dataSets.append(ds);
  }
  vornaData::vornaDataSet& dataSet() { return *doc.dataSets.front(); }
  vornaData::vornaDataTrace& eda(size_t i = 0) { return *dataSet().dataTraces.at(i); }
  QString stage(int index) {
    stopped = false;
    return thread.runEdaAnalysis(&stopped, index, 0);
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
