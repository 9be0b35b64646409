#pragma once
// For the tests of the graphics view: a document whose first data set holds traces made from
// sample columns, and a graphics view on it (no main window: the analysis type is ECG), sized as
// a test asks, whose scene can be built.

#include "data/datatrace.h"
#include "document/qvornadoc.h"
#include "plot/qvornagraphicsaxessettings.h"
#include "views/qvornagraphicsaxes.h"
#include "views/qvornagraphicsview.h"
#include "vornaapptest.h"

#include <armadillo>

#include <memory>
#include <utility>

namespace vornaTest {

struct TraceSpec {
  TraceSpec(QString traceName, QString traceUnit, double sampleRate, arma::vec values,
            bool shown = true, int lists = 0, arma::vec sampleTimes = {})
      : name(std::move(traceName)), unit(std::move(traceUnit)), rate(sampleRate),
        samples(std::move(values)), visible(shown), eventLists(lists),
        times(std::move(sampleTimes)) {}
  QString name;
  QString unit;
  double rate = 100.0;
  arma::vec samples;
  bool visible = true;
  int eventLists = 0;
  arma::vec times; // for a trace with its own sample times (then not equidistant)
};

inline vornaData::vornaDataTrace* makeGraphicsTrace(const TraceSpec& spec) {
  auto* t = new vornaData::vornaDataTrace;
  t->Name = vornaIo::vornaString(spec.name);
  t->Unit = vornaIo::vornaString(spec.unit);
  t->SampleRate = spec.rate;
  t->Data = spec.samples;
  t->NumberOfSamples = double(spec.samples.n_elem);
  t->Visible = spec.visible;
  t->EventLists.resize(size_t(spec.eventLists));
  if (!spec.times.is_empty()) {
    t->Equidistant = false;
    t->Time = spec.times;
  }
  return t;
}

// A document and a graphics view of it.
class GraphicsSceneFixture {
public:
  explicit GraphicsSceneFixture(QSize size = QSize(1000, 800)) {
    application();
    view = std::make_unique<QVornaMainWindow::QVornaGraphicsView>();
    view->links.doc = &doc;
    view->resize(size);
  }
  ~GraphicsSceneFixture() { view.reset(); }

  void addTrace(const TraceSpec& spec) {
    if (doc.dataSets.isEmpty())
      doc.dataSets.append(new vornaData::vornaDataSet);
    doc.dataSets.front()->dataTraces.push_back(makeGraphicsTrace(spec));
  }
  vornaData::vornaDataTrace& trace(int k) { return *doc.dataSets.front()->dataTraces[size_t(k)]; }
  QVornaPlot::QVornaGraphicsAxesSettings& settings(int k) { return *doc.graphicsAxesSettings[k]; }
  QVornaPlot::QVornaGraphicsScales& scales() { return *doc.graphicsScales; }
  QVornaPlot::QVornaGraphicsAxes& axes(int k) { return *view->axesList[size_t(k)]; }
  // Shows a new window and applies it as the navigation commands do.
  void setWindow(double start, double end) {
    doc.graphicsScales->tMin = start;
    doc.graphicsScales->tMax = end;
    view->updateVisibleRange(true);
  }

  QVornaMainWindow::QVornaDoc doc;
  std::unique_ptr<QVornaMainWindow::QVornaGraphicsView> view;
};

} // namespace vornaTest
