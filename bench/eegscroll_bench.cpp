// Scrolling the EEG view through a recording: offscreen, a 1920 x 1080 view, 64 channels
// stacked, a 64 ch x 2048 Hz x 600 s BDF (written here). Each step is what a user waits for:
// the samples not yet held read from the file, the kept ones shifted, the global power renewed
// and the picture redrawn. (1) single-step scrolls of a 10 s page (1/100 page), (2) page-step
// scrolls, (3) page changes 10 -> 60 -> 600 s through the seconds box. Prints medians.

#include "benchbdf.h"
#include "benchguiapp.h"
#include "benchrawview.h"
#include "docks/qvornanavigator.h"
#include "document/qvornadoc.h"
#include "mainwindow/qvornamain.h"
#include "shell/names.h"
#include "views/qvornaeegview.h"
#include "views/qvornaeegviewrawhorznavigator.h"
#include "views/qvornaeegviewrawvertnavigator.h"

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/biosemidata.h"
#include "formats/biosemiheaderfile.h"
#include "formats/fileformat.h"
#include <QtCore/QElapsedTimer>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

template <class Step> double timed(Step step) {
  QElapsedTimer clock;
  clock.start();
  step();
  return double(clock.nsecsElapsed()) * 1e-6;
}

} // namespace

int main(int argc, char** argv) {
  const BenchGuiApp gui(argc, argv);
  QVornaMainWindow::QVornaMain window(nullptr, Qt::WindowFlags(), nullptr);
  benchRawView::showStackedRawView(window);

  const std::string path =
      (std::filesystem::temp_directory_path() / "vorna_bench_eegscroll.bdf").string();
  benchBdf::writeRecording(path);
  if (!benchRawView::loadRecording(window, path, 10)) {
    std::fprintf(stderr, "the recording could not be loaded\n");
    return 1;
  }
  QVornaMainWindow::QVornaEEGView& view = *window.eegView;
  QScrollBar& scroll = *view.horzNavigator->FirstVisiblePointScroll;
  QDoubleSpinBox& seconds = *view.vertNavigator->NVisiblePointsSpin;

  std::vector<double> single;
  for (int k = 0; k < 40; ++k)
    single.push_back(timed([&] { scroll.triggerAction(QAbstractSlider::SliderSingleStepAdd); }));
  std::vector<double> page;
  for (int k = 0; k < 20; ++k)
    page.push_back(timed([&] { scroll.triggerAction(QAbstractSlider::SliderPageStepAdd); }));
  std::printf("single-step scroll of a 10 s page (%d samples): median %8.2f ms\n",
              scroll.singleStep(), median(single));
  std::printf("page-step scroll of a 10 s page:                  median %8.2f ms\n", median(page));

  std::vector<double> redraw10;
  for (int k = 0; k < 5; ++k)
    redraw10.push_back(timed([&] { view.refreshPixmap(nullptr, false); }));
  std::printf("  of which the redraw of a 10 s page:      median %8.2f ms\n", median(redraw10));

  std::vector<double> to60;
  std::vector<double> to600;
  std::vector<double> back;
  std::vector<double> redraw600;
  for (int round = 0; round < 3; ++round) {
    scroll.setValue(0);
    const auto setSeconds = [&](double s) {
      seconds.setValue(s);
      Q_EMIT seconds.editingFinished();
    };
    to60.push_back(timed([&] { setSeconds(60); }));
    to600.push_back(timed([&] { setSeconds(600); }));
    redraw600.push_back(timed([&] { view.refreshPixmap(nullptr, false); }));
    back.push_back(timed([&] { setSeconds(10); }));
  }
  std::printf("page change 10 -> 60 s:   median %9.2f ms\n", median(to60));
  std::printf("page change 60 -> 600 s:  median %9.2f ms (the redraw of the 600 s page alone: "
              "%.2f ms)\n",
              median(to600), median(redraw600));
  std::printf("page change 600 -> 10 s:  median %9.2f ms\n", median(back));
  std::printf("held window after the runs: %d samples from %d\n",
              int(window.doc->dataSets.first()->avgMat.n_cols), view.firstVisiblePoint);
  std::filesystem::remove(path);
  return 0;
}
