// The sensor-groups dock's two refreshes on 4 data sets of 128 channels x 10,000 points with 8
// groups of 16 channels: the table read, checked and written back, and every data set's group
// matrices and group view matrices (100 intervals of 100 points) recomputed; no view is painted.
// Prints the median milliseconds of the full and of the quick refresh over several runs. Noise
// data with a fixed seed. channelgroups_numpy_timing.py times the same group means in numpy.

#include "benchguiapp.h"
#include "docks/qvornachannelgrouper.h"
#include "docks/qvornaintervalmanager.h"
#include "document/qvornadoc.h"

#include "data/dataset.h"
#include "data/datatrace.h"

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int kDataSets = 4;
constexpr int kChannels = 128;
constexpr int kPoints = 10000;
constexpr int kGroups = 8;
constexpr int kRuns = 9;

void fillTable(QVornaDockWidgets::QVornaChannelGrouper& grouper) {
  QTableWidget* table = grouper.ui.channelGroupTable;
  table->setColumnCount(kGroups);
  table->setRowCount(kChannels / kGroups + 2);
  for (int c = 0; c < kChannels; ++c)
    table->setItem(c % (kChannels / kGroups) + 2, c / (kChannels / kGroups),
                   new QTableWidgetItem(QString::number(c + 1)));
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp app(argc, argv);
  QVornaMainWindow::QVornaDoc doc;
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0.0, 10.0);
  for (int d = 0; d < kDataSets; ++d) {
    auto* set = new vornaData::vornaDataSet;
    for (int c = 0; c < kChannels; ++c) {
      auto* trace = new vornaData::vornaDataTrace;
      trace->SampleRate = 1000.0;
      trace->Data.set_size(kPoints);
      for (double& x : trace->Data)
        x = noise(random);
      trace->DataCalc = trace->Data;
      set->dataTraces.push_back(trace);
    }
    set->baselineMat.set_size(kChannels, kPoints);
    for (int c = 0; c < kChannels; ++c)
      set->baselineMat.row(c) = set->dataTraces[size_t(c)]->Data.t();
    doc.dataSets.append(set);
  }
  QVornaDockWidgets::QVornaIntervalManager intervals;
  intervals.MinTime3d = 1;
  intervals.IntervalLength = 100;
  intervals.NViewIntervals = 100;
  QVornaDockWidgets::QVornaChannelGrouper grouper;
  grouper.links.doc = &doc;
  grouper.links.intervalManager = &intervals;

  std::vector<double> full;
  std::vector<double> quick;
  QElapsedTimer clock;
  for (int run = 0; run < kRuns; ++run) {
    fillTable(grouper);
    clock.start();
    grouper.OnSetSensorGroups();
    full.push_back(double(clock.nsecsElapsed()) / 1e6);
    clock.start();
    grouper.OnSetValidSensorGroups();
    quick.push_back(double(clock.nsecsElapsed()) / 1e6);
  }
  std::printf("channel groups, %d data sets of %d channels x %d points, %d groups of %d:\n",
              kDataSets, kChannels, kPoints, kGroups, kChannels / kGroups);
  std::printf("  full refresh  (OnSetSensorGroups):      %7.2f ms median of %d\n", median(full),
              kRuns);
  std::printf("  quick refresh (OnSetValidSensorGroups): %7.2f ms median of %d\n", median(quick),
              kRuns);
  std::printf("  groups applied: %d, group matrix %llu x %llu\n",
              int(grouper.groupSensorIndices.size()),
              static_cast<unsigned long long>(doc.dataSets.first()->groupMat.n_rows),
              static_cast<unsigned long long>(doc.dataSets.first()->groupMat.n_cols));
  return 0;
}
