// The navigator dock offscreen at 580 x 510: one paint with 20 averages of 1000 points (a repaint
// with nothing changed and the first paint after a change of the limits), the
// wavelet overview image of 40 frequencies x 2000 points (rendered at every EEG-view repaint),
// the fit of both amplitude limits over 20 data sets x 256 channels x 2000 points, and the
// baseline over the same data (the painting alone and with the child controls). Prints the median
// milliseconds of several runs of each (and the fastest run of the paint after a change).

#include "benchguiapp.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "views/qvornaeegview.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/waveletheader.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kRuns = 9;

// The fastest run too: other builds share the machine, and the minimum shows what the code costs.
double fastestMs = 0.0;

double medianMs(const std::function<void()>& work) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    QElapsedTimer clock;
    clock.start();
    work();
    times.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  fastestMs = times.front();
  return times[times.size() / 2];
}

vornaData::vornaDataSet* averages(int channels, int points, std::mt19937& random) {
  std::normal_distribution<double> noise(0.0, 10.0);
  auto* set = new vornaData::vornaDataSet;
  for (int c = 0; c < channels; ++c) {
    auto* trace = new vornaData::vornaDataTrace;
    trace->SampleRate = 500.0;
    trace->Data.set_size(size_t(points));
    for (double& x : trace->Data)
      x = noise(random);
    trace->DataCalc = trace->Data;
    trace->ViewMat = trace->Data;
    set->dataTraces.push_back(trace);
  }
  set->globalPower = arma::vec(size_t(points), arma::fill::ones);
  set->globalPowerView = set->globalPower;
  // As an analysis leaves it: sizes known and the baseline matrix in step with the traces.
  set->channelCount = channels;
  set->pointCount = points;
  set->updateBaselineMat();
  return set;
}

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp app(argc, argv);
  std::mt19937 random(5);

  // Painting: 20 averages of 4 channels x 1000 points.
  QVornaMainWindow::QVornaDoc paintDoc;
  QVornaDockWidgets::QVornaNavigator navigator;
  QVornaMainWindow::QVornaEEGView view; // the navigator draws once the view holds data
  view.hasData = true;
  navigator.links.doc = &paintDoc;
  navigator.links.eegView = &view;
  for (int d = 0; d < 20; ++d) {
    paintDoc.dataSets.append(averages(4, 1000, random));
    navigator.dataSetPens.append(new QPen(QColor::fromHsv(d * 17, 255, 200)));
  }
  navigator.resize(580, 510);
  navigator.setNavigationParameters(500.0F, 4, 1000, 1, 1000, 1, 100, 100, 1000, -1, -1, -1, -1);
  navigator.MinAmp = -30;
  navigator.MaxAmp = 30;
  QImage target(580, 510, QImage::Format_ARGB32_Premultiplied);
  navigator.render(&target); // first paint: lays out
  navigator.updateViewScales();
  // The navigator's own painting, then the whole widget with its marker controls on top.
  const double paint = medianMs(
      [&] { navigator.render(&target, QPoint(), QRegion(), QWidget::DrawWindowBackground); });
  const double paintAll = medianMs([&] { navigator.render(&target); });
  // The first paint after a change: the limits alternate, so every run draws the curves anew.
  int flip = 0;
  const double paintChanged = medianMs([&] {
    navigator.MinAmp = (++flip % 2) ? -31.0F : -30.0F;
    navigator.updateViewScales();
    navigator.render(&target, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  });
  const double paintChangedMin = fastestMs;

  // Overview image: one wavelet data set of 40 frequencies x 8 channels x 2000 points.
  QVornaMainWindow::QVornaDoc waveDoc;
  auto* wave = new vornaData::vornaDataSet;
  wave->fileFormat = vornaFileTypes::vornaFileFormat(15);
  wave->waveletHeader = new vornaFileTypes::vornaWaveletHeader;
  wave->waveletHeader->NChan = 8;
  wave->waveletHeader->NPoints = 2000;
  wave->waveletHeader->NFrequ = 40;
  wave->waveletHeader->SampRate = 500;
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (int k = 0; k < 40; ++k) {
    arma::mat m(8, 2000);
    for (double& x : m)
      x = uniform(random);
    wave->waveletMats.push_back(m);
  }
  waveDoc.dataSets.append(wave);
  QVornaDockWidgets::QVornaNavigator waveNavigator;
  waveNavigator.links.doc = &waveDoc;
  waveNavigator.setNavigationParameters(500.0F, 8, 2000, 1, 2000, 1, 1, 1, 1, 40, 1.0, 40.0, 1.0);
  waveNavigator.MinAmp = 0;
  waveNavigator.MaxAmp = 1;
  waveNavigator.MinFreq = 0;
  waveNavigator.MaxFreq = 39;
  const double image = medianMs([&] { waveNavigator.renderColorImage(); });

  // Fit and baseline: 20 data sets x 256 channels x 2000 points.
  QVornaMainWindow::QVornaDoc bigDoc;
  for (int d = 0; d < 20; ++d)
    bigDoc.dataSets.append(averages(256, 2000, random));
  QVornaDockWidgets::QVornaNavigator fitNavigator;
  fitNavigator.links.doc = &bigDoc;
  fitNavigator.setNavigationParameters(500.0F, 256, 2000, 1, 2000, 1, 100, 100, 1, -1, -1, -1, -1);
  const double fit = medianMs([&] { fitNavigator.AdjustAmpBoth(0); });
  const double baseline = medianMs([&] { fitNavigator.applyBaseline(Qt::Checked); });

  std::printf("navigator offscreen 580 x 510\n");
  std::printf("  paint, 20 data sets x 1000 points: %.2f ms (target < 16 ms)\n", paint);
  std::printf("  the same with the marker controls drawn: %.2f ms\n", paintAll);
  std::printf("  paint after a change (new limits), the same data: %.2f ms, fastest %.2f ms "
              "(target < 16 ms)\n",
              paintChanged, paintChangedMin);
  std::printf("  overview image, 40 frequencies x 2000 points: %.2f ms (target < 5 ms)\n", image);
  std::printf("  AdjustAmpBoth, 20 x 256 channels x 2000 points: %.1f ms (target < 30 ms)\n", fit);
  std::printf("  applyBaseline, 20 x 256 channels x 2000 points: %.1f ms\n", baseline);
  return 0;
}
