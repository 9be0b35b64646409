#pragma once
// Test bench of the marker engine: an analysis thread under the scripted GUI and a document with
// one recording whose first trace is the marker channel.

#include "analysis/analysisjobqueue.h"
#include "analysis/guitaskchannel.h"
#include "analysis/qvornaanalysisthread.h"
#include "analysisthreadtest.h"
#include "data/dataset.h"
#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "formats/timingset.h"
#include "taskresponder.h"

#include <gtest/gtest.h>

#include <armadillo>

#include <string>
#include <vector>

namespace vornaTest {

// A segment as the tests write them: condition, start, end.
struct SegmentRow {
  int condition;
  double start;
  double end;
};

inline vornaData::vornaNamedIntervalF segment(int condition, double start, double end) {
  vornaData::vornaNamedIntervalF s;
  s.conditionCode = condition;
  s.setStart(start);
  s.setEnd(end);
  return s;
}

inline std::vector<vornaData::vornaNamedIntervalF> segments(const std::vector<SegmentRow>& rows) {
  std::vector<vornaData::vornaNamedIntervalF> out;
  for (const SegmentRow& r : rows)
    out.push_back(segment(r.condition, r.start, r.end));
  return out;
}

// Compares condition, start, end (to 1e-9 s) and duration (NaN unless end > start).
inline testing::AssertionResult sameSegments(const std::vector<vornaData::vornaNamedIntervalF>& got,
                                             const std::vector<SegmentRow>& want) {
  if (got.size() != want.size())
    return testing::AssertionFailure() << got.size() << " segments instead of " << want.size();
  for (size_t i = 0; i < got.size(); ++i) {
    const auto& g = got[i];
    const SegmentRow& w = want[i];
    const bool durationOk =
        w.end > w.start ? std::abs(g.duration - (w.end - w.start)) < 1e-9 : std::isnan(g.duration);
    if (g.conditionCode != w.condition || std::abs(g.start - w.start) > 1e-9 ||
        std::abs(g.end - w.end) > 1e-9 || !durationOk)
      return testing::AssertionFailure()
             << "segment " << i << ": " << g.conditionCode << " " << g.start << "-" << g.end << " ("
             << g.duration << ") instead of " << w.condition << " " << w.start << "-" << w.end;
  }
  return testing::AssertionSuccess();
}

class MarkerTest : public ::testing::Test {
protected:
  void SetUp() override {
    attachThread(thread, queue, channel, doc);
    thread.analysisType = QVorna::MARKER;
    thread.selection.dataSetIndex = 0;
  }
  void TearDown() override {
    QMutexLocker lock(&doc.documentMutex);
    for (auto* ds : doc.dataSets)
      delete ds;
    doc.dataSets.clear();
  }
  // The one recording of the document: the marker channel `x` at `fs` Hz, recorded in `path`.
  void setMarker(const arma::vec& x, double fs = 1000.0,
                 const QString& path = QStringLiteral("/nowhere/vp01.bdf")) {
    QMutexLocker lock(&doc.documentMutex);
    for (auto* ds : doc.dataSets)
      delete ds;
    doc.dataSets.clear();
    auto* ds = new vornaData::vornaDataSet;
    ds->subjectNumber = 7;
    ds->runNumber = 2;
    ds->filePath = vornaIo::vornaString(path);
    auto* t = new vornaData::vornaDataTrace;
    t->Name = vornaIo::vornaString(QStringLiteral("Status"));
    t->SampleRate = fs;
    t->Data = x;
    t->DataCalc = x;
    t->NumberOfSamples = static_cast<double>(x.n_elem);
    ds->dataTraces.push_back(t);
    doc.dataSets.append(ds);
  }
  vornaData::vornaDataTrace& marker() { return *doc.dataSets.front()->dataTraces.front(); }
  QString stage(int index) {
    stopped = false;
    return thread.runMarkerAnalysis(&stopped, index, 0);
  }
  const std::vector<vornaData::vornaNamedIntervalF>& stored(const std::string& tag = "default") {
    return doc.timingSet.conditions[tag];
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
