#pragma once
// Test bench of the marker engine: an analysis thread under the scripted GUI and a document with
// one recording whose first trace is the marker channel.

#include "enginestagetest.h"
#include "formats/timingset.h"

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

class MarkerTest : public EngineStageTest {
protected:
  MarkerTest() : EngineStageTest(QVorna::MARKER) {}
  // The one recording of the document: the marker channel `x` at `fs` Hz, recorded in `path`.
  void setMarker(const arma::vec& x, double fs = 1000.0,
                 const QString& path = QStringLiteral("/nowhere/vp01.bdf")) {
    setRecording(QStringLiteral("Status"), x, fs, path);
  }
  vornaData::vornaDataTrace& marker() { return *doc.dataSets.front()->dataTraces.front(); }
  QString stage(int index) {
    stopped = false;
    return thread.runMarkerAnalysis(&stopped, index, 0);
  }
  const std::vector<vornaData::vornaNamedIntervalF>& stored(const std::string& tag = "default") {
    return doc.timingSet.conditions[tag];
  }
};

} // namespace vornaTest
