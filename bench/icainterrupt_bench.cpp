// Round trips of the ICA's interrupt check: the analysis thread raises "ERPERF_CheckInterruptICA"
// and waits until the main window's dispatcher, on the GUI thread, has copied the interrupt
// window's abort flag into it, while that window is shown (offscreen, throwaway home). An ICA
// step checks once per block, so the round trip must stay far below a step on 64 channels
// (about a second). Prints the mean and the 99th percentile over the checks.
// Usage: bench_icainterrupt [checks] (1000 by default).

#include "benchguiapp.h"
#include "dialogs/qvornainterrupticadialog.h"
#include "mainwindow/qvornamain.h"
#include "mainwindow/vornaresources.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

int main(int argc, char** argv) {
  const int checks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
  const BenchGuiApp gui(argc, argv);
  auto window = std::make_unique<QVornaMainWindow::QVornaMain>(nullptr, Qt::WindowFlags(), nullptr);
  window->show();
  auto& thread = window->analysisThread;
  thread.setJob(*window->jobDispatcher->newJob());

  std::vector<double> micros;
  micros.reserve(static_cast<std::size_t>(checks));
  bool shown = false;
  bool abortSeen = false;
  thread.work = [&](QVornaDataProcessing::QVornaAnalysisThread& t) {
    t.postGuiTask(QStringLiteral("ERPERF_InitICAInterrupt"));
    // Asked on the GUI thread: the worker never touches a widget.
    QMetaObject::invokeMethod(
        window.get(), [&] { shown = window->interruptIcaDialog->isVisible(); },
        Qt::BlockingQueuedConnection);
    for (int i = 0; i < checks; ++i) {
      const auto start = std::chrono::steady_clock::now();
      t.postGuiTask(
          QStringLiteral("ERPERF_CheckInterruptICA"), [] {},
          [&] { abortSeen = abortSeen || t.icaInterruptRequested; });
      micros.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count());
    }
    t.postGuiTask(QStringLiteral("ERPERF_EndICAInterrupt"));
  };
  QObject::connect(&thread, &QThread::finished, qApp, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  thread.start();
  QApplication::exec();
  thread.wait();

  std::vector<double> sorted = micros;
  std::sort(sorted.begin(), sorted.end());
  const double mean = std::accumulate(sorted.begin(), sorted.end(), 0.0) / sorted.size();
  const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  std::printf("ERPERF_CheckInterruptICA round trips: %zu (interrupt window shown: %s, abort seen: "
              "%s)\n",
              sorted.size(), shown ? "yes" : "no", abortSeen ? "yes" : "no");
  std::printf("mean %.1f us, 99th percentile %.1f us, max %.1f us (target: mean under 1000 us)\n",
              mean, p99, sorted.back());
  window.reset();
  return 0;
}
