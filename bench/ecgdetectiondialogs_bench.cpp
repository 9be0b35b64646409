// One parameter change of each ECG detection dialog, recompute and re-render, offscreen:
//   - the R-wave dialog at its form size 603 x 416 on a 6 s window of a 2048 Hz ECG (12,288
//     samples): a new refractory period; target under 16 ms;
//   - the P/Q/S/T dialog at 833 x 693 (two plots) on a 1.7 s beat at 2048 Hz: a new baseline
//     shift; target under 16 ms.
// Each figure is the median of 50 changes, taken while the dialog runs as its GUI task runs it.

#include "benchguiapp.h"
#include "ecgdocument.h"

#include "dialogs/qvornapqstwavedetectiondialog.h"
#include "dialogs/qvornarwavedetectiondialog.h"
#include "plot/qvornafigureplotarea.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QStandardItemModel>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kChanges = 50;

// Median milliseconds of `change(i)` over kChanges calls, the dialog shown and ready.
double medianMs(const std::function<void(int)>& change) {
  std::vector<double> ms;
  for (int i = 0; i < kChanges; ++i) {
    QElapsedTimer clock;
    clock.start();
    change(i);
    ms.push_back(clock.nsecsElapsed() / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

// Runs `measure` inside the dialog's modal loop, then rejects it.
template <class Dialog> void duringExec(Dialog& dialog, const std::function<void()>& measure) {
  QTimer::singleShot(300, &dialog, [&] {
    measure();
    dialog.reject();
  });
  dialog.execForAnalysis();
}

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp app(argc, argv);
  // 1000 ms beats at 2048 Hz; 1.7 IBI windows of the P/Q/S/T dialog are 1.7 s.
  vornaTest::EcgDocument data(vornaTest::regularBeats(1000.0, 60.0, 2048.0));

  QVornaDialogs::QVornaRWaveDetectionDialog rWave;
  rWave.links.doc = data.doc.get();
  double rWaveMs = 0.0;
  duringExec(rWave, [&] {
    QStandardItem* refractory = rWave.valueItem(2, 0);
    rWaveMs = medianMs([&](int i) { refractory->setData(0.30 + 0.001 * (i % 2), Qt::EditRole); });
    std::printf("R-wave dialog: %d samples, %d R waves, %dx%d\n",
                static_cast<int>(rWave.preview.signal.n_elem),
                static_cast<int>(rWave.preview.positions.size()),
                rWave.ui.ecgSampleAxisWidget->width(), rWave.ui.ecgSampleAxisWidget->height());
  });

  QVornaDialogs::QVornaPQSTWaveDetectionDialog pqst;
  pqst.links.doc = data.doc.get();
  double pqstMs = 0.0;
  duringExec(pqst, [&] {
    QStandardItem* shift = pqst.valueItem(1, 1);
    pqstMs = medianMs([&](int i) { shift->setData(1.0 * (i % 2), Qt::EditRole); });
    std::printf("P/Q/S/T dialog: %d samples\n", static_cast<int>(pqst.preview.x.n_elem));
  });

  std::printf("R-wave dialog, one parameter change: %.2f ms (target < 16 ms)\n", rWaveMs);
  std::printf("P/Q/S/T dialog, one parameter change: %.2f ms (target < 16 ms)\n", pqstMs);
  return 0;
}
