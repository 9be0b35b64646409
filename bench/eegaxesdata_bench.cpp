// The EEG view's data painter on a page of 64 channels at 2048 Hz, as the view paints it: a
// 10000 x 10000 canvas (y up) mapped onto a 1920 x 1080 image, the channels stacked, each panel
// the image's full width and about 15 pixels high. Pages of 10, 60 and 600 s, with a thin pen, the
// thin pen antialiased and a pen 20 canvas units wide (about 4 x 2 pixels): curves thinned per
// pixel column beside every sample drawn. Prints the median milliseconds of one page over several
// repaints. Noise data with a fixed seed. Arguments: page lengths in seconds (default 10 60 600);
// every-sample drawing with the wide pen (minutes a page) and of the antialiased pen above 100 s
// is left out.

#include "docks/qvornanavigator.h"
#include "views/qvornaeegaxesdatapainter.h"
#include "views/qvornaeegviewaxes.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "system/allocationpolicy.h"

#include <QtCore/QElapsedTimer>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int kChannels = 64;
constexpr double kRate = 2048.0; // Hz
constexpr int kCanvasSide = 10000;
constexpr int kImageWidth = 1920;
constexpr int kImageHeight = 1080;
constexpr double kPanelPitch = static_cast<double>(kCanvasSide) / kChannels;
constexpr int kPanelHeight = 139; // 15 pixels

using QVornaMainWindow::QVornaEEGViewAxes;

struct Page {
  int canvasSide = kCanvasSide;
  int panelWidth = kCanvasSide;
  int panelHeight = kPanelHeight;
  int timeStart = 1;
  int timeEnd = 1;
  float amplitudeMin = -50.0f;
  float amplitudeMax = 50.0f;
  float zoom = 1.0f;
  int baselineOffset = 0;
  int baselineLength = 0;
  bool polarity = false;
  std::vector<QPointF> centres;
  QList<vornaData::vornaDataSet*> dataSets;
  vornaData::vornaDataSet data;
  std::vector<QVornaEEGViewAxes> panels;
};

void fill(Page& page, double seconds, QVornaDockWidgets::QVornaNavigator& navigator) {
  const auto samples = static_cast<arma::uword>(seconds * kRate);
  page.timeEnd = static_cast<int>(samples);
  std::mt19937 random(11);
  std::normal_distribution<double> noise(0.0, 15.0);
  for (int c = 0; c < kChannels; ++c) {
    auto* trace = new vornaData::vornaDataTrace();
    trace->SampleRate = kRate;
    trace->DataCalc.set_size(samples);
    for (arma::uword i = 0; i < samples; ++i)
      trace->DataCalc(i) = noise(random);
    page.data.dataTraces.push_back(trace);
  }
  page.dataSets = {&page.data};
  page.centres.resize(kChannels);
  page.panels.resize(kChannels);
  for (int c = 0; c < kChannels; ++c) {
    // Stacked from the top edge of the canvas, whose origin is its centre.
    page.centres[static_cast<size_t>(c)] =
        QPointF(0.0, (kCanvasSide / 2.0 - kPanelPitch * (c + 0.5)) / kCanvasSide);
    QVornaMainWindow::QVornaEEGViewAxesSetup s;
    s.type = QVornaEEGViewAxes::Channel;
    s.channelIndex = c;
    s.canvasWidth = &page.canvasSide;
    s.canvasHeight = &page.canvasSide;
    s.panelWidth = &page.panelWidth;
    s.panelHeight = &page.panelHeight;
    s.centre = &page.centres[static_cast<size_t>(c)];
    s.dataSets = &page.dataSets;
    s.navigator = &navigator;
    s.timeStart = &page.timeStart;
    s.timeEnd = &page.timeEnd;
    s.amplitudeMin = &page.amplitudeMin;
    s.amplitudeMax = &page.amplitudeMax;
    s.verticalZoom = &page.zoom;
    s.baselineOffset = &page.baselineOffset;
    s.baselineLength = &page.baselineLength;
    s.polarity = &page.polarity;
    page.panels[static_cast<size_t>(c)].configure(s);
    page.panels[static_cast<size_t>(c)].updateGeometry();
  }
}

double paintMs(Page& page, QImage& image, bool antialiased) {
  image.fill(Qt::white);
  QElapsedTimer timer;
  timer.start();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, antialiased);
  painter.setWindow(-kCanvasSide / 2, kCanvasSide / 2, kCanvasSide, -kCanvasSide);
  for (QVornaEEGViewAxes& panel : page.panels)
    panel.paintData(&painter, 0, -1);
  painter.end();
  return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

double medianMs(Page& page, QImage& image, bool antialiased, int repeats) {
  std::vector<double> ms;
  for (int r = 0; r < repeats; ++r)
    ms.push_back(paintMs(page, image, antialiased));
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QVornaDockWidgets::QVornaNavigator navigator;
  QPen pen(Qt::black, 0);
  navigator.dataSetPens.append(&pen);
  QImage image(kImageWidth, kImageHeight, QImage::Format_ARGB32_Premultiplied);

  std::printf("data painter, %d channels at %.0f Hz, %d-pixel panels (median ms per page)\n",
              kChannels, kRate, kImageWidth);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  std::printf("%8s %-12s %12s %12s\n", "page s", "pen", "thinned", "every point");
  struct Style {
    const char* name;
    double width; // canvas units, 0 = one pixel
    bool antialiased;
  };
  const Style styles[] = {{"thin", 0.0, false}, {"thin AA", 0.0, true}, {"wide", 20.0, false}};
  // Page lengths in seconds from the command line, else 10, 60 and 600.
  std::vector<double> pages;
  for (int i = 1; i < argc; ++i)
    pages.push_back(std::atof(argv[i]));
  if (pages.empty())
    pages = {10.0, 60.0, 600.0};
  for (double seconds : pages) {
    Page page;
    fill(page, seconds, navigator);
    const int repeats = seconds > 100.0 ? 3 : 7;
    for (const Style& style : styles) {
      pen.setWidthF(style.width);
      QVornaMainWindow::QVornaEEGAxesDataPainter::setDecimationEnabled(true);
      const double thinned = medianMs(page, image, style.antialiased, repeats);
      if ((seconds > 100.0 || style.width > 0.0) && &style != &styles[0]) {
        std::printf("%8.0f %-12s %12.1f %12s\n", seconds, style.name, thinned, "-");
        continue;
      }
      QVornaMainWindow::QVornaEEGAxesDataPainter::setDecimationEnabled(false);
      const double every = medianMs(page, image, style.antialiased, repeats);
      QVornaMainWindow::QVornaEEGAxesDataPainter::setDecimationEnabled(true);
      std::printf("%8.0f %-12s %12.1f %12.1f\n", seconds, style.name, thinned, every);
    }
  }
  navigator.dataSetPens.clear();
  return 0;
}
