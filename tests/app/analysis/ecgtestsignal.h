#pragma once
// Test bench of the ECG engine's stages: an analysis thread under the scripted GUI, a document
// with one ECG recording, and a small synthetic ECG with known R-wave samples (P, Q, R, S, T as
// Gaussian bumps, IBIs drawn from 300 to 1300 ms, white noise).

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

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace vornaTest {

struct EcgTestSignal {
  arma::vec samples;
  std::vector<arma::uword> rSamples; // the R peaks, in samples
};

// `seconds` of ECG at `fs` Hz; the first R wave at 0.5 s, every IBI drawn from 300 to 1300 ms.
inline EcgTestSignal syntheticEcg(double seconds, double fs = 400.0, double noise = 0.01,
                                  unsigned seed = 7) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> ibi(0.3, 1.3);
  std::normal_distribution<double> white(0.0, noise);
  const auto n = static_cast<arma::uword>(seconds * fs);
  EcgTestSignal ecg;
  ecg.samples.zeros(n);
  for (double t = 0.5; t < seconds - 0.5; t += ibi(random))
    ecg.rSamples.push_back(static_cast<arma::uword>(std::lround(t * fs)));
  // Wave, offset from R (s), width (s), height (mV).
  const double waves[5][3] = {{-0.16, 0.012, 0.15},
                              {-0.025, 0.006, -0.1},
                              {0.0, 0.008, 1.0},
                              {0.025, 0.007, -0.25},
                              {0.22, 0.04, 0.3}};
  const arma::vec t = arma::regspace<arma::vec>(0, n - 1) / fs;
  for (const arma::uword r : ecg.rSamples) {
    const double tr = static_cast<double>(r) / fs;
    for (const auto& w : waves) {
      const double centre = tr + w[0];
      const arma::uword from = static_cast<arma::uword>(std::max(0.0, (centre - 5 * w[1]) * fs));
      const arma::uword to =
          std::min<arma::uword>(n - 1, static_cast<arma::uword>((centre + 5 * w[1]) * fs));
      for (arma::uword i = from; i <= to; ++i)
        ecg.samples(i) += w[2] * std::exp(-0.5 * std::pow((t(i) - centre) / w[1], 2));
    }
  }
  for (arma::uword i = 0; i < n; ++i)
    ecg.samples(i) += white(random);
  return ecg;
}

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
