#pragma once
// Test bench of the ECG engine's stages: an analysis thread under the scripted GUI and a document
// with one ECG recording (signals from syntheticecg.h).

#include "enginestagetest.h"
#include "syntheticecg.h"

#include <gtest/gtest.h>

#include <armadillo>

namespace vornaTest {

class EcgStageTest : public EngineStageTest {
protected:
  EcgStageTest() : EngineStageTest(QVorna::ECG) {}
  // The one recording of the document: trace 0 named "ECG" holding `x` at `fs` Hz.
  void setEcg(const arma::vec& x, double fs = 400.0) {
    setRecording(QStringLiteral("ECG"), x, fs).Editable = true;
  }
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
};

} // namespace vornaTest
