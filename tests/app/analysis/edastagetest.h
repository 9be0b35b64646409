#pragma once
// Test bench of the EDA engine's stages: an analysis thread under the scripted GUI and a document
// with one skin-conductance recording (subject 7, session 2) whose trace the test fills.

#include "enginestagetest.h"

#include <gtest/gtest.h>

#include <armadillo>

namespace vornaTest {

class EdaStageTest : public EngineStageTest {
protected:
  EdaStageTest() : EngineStageTest(QVorna::EDA) {}
  // The one recording of the document: trace 0 named "EDA" holding `x` at `fs` Hz.
  void setEda(const arma::vec& x, double fs = 16.0) {
    setRecording(QStringLiteral("EDA"), x, fs).Unit = vornaIo::vornaString(QStringLiteral("muS"));
  }
  vornaData::vornaDataTrace& eda(size_t i = 0) { return *dataSet().dataTraces.at(i); }
  QString stage(int index) {
    stopped = false;
    return thread.runEdaAnalysis(&stopped, index, 0);
  }
};

} // namespace vornaTest
