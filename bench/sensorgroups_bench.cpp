// The sensor groups' arithmetic: a clicked sensor grown into a cluster over 256 sensors that all
// pass the settings (the distance matrix included, as every click computes it), and the
// generation of groups for all sensors, growing and exchange to convergence, for 256 sensors in
// 16 groups and 64 sensors in 16 groups. Sensors: Fibonacci points on the upper half of the head
// sphere (tests/support/sensorhemisphere.h). Prints median milliseconds and the trades.

#include "docks/qvornachannelgrouper_maths.h"
#include "sensorhemisphere.h"

#include <QtCore/QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

namespace sg = QVornaDockWidgets::sensorGroups;

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void generation(int sensors, int groups, int runs) {
  const arma::mat positions = vornaTest::sensorHemisphere(sensors).cartesian;
  std::vector<double> ms;
  std::vector<double> trades;
  QElapsedTimer clock;
  for (int run = 0; run < runs; ++run) {
    // Start sensors spread over the range of the generator.
    const int random = (run * 32767) / std::max(1, runs - 1);
    clock.start();
    const sg::GeneratedGroups g =
        sg::generateGroups(positions, sensors, sg::ByGroupCount, 0, groups, 0.0F, random);
    ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    trades.push_back(double(g.trades));
  }
  std::printf("  generation, %3d sensors into %d groups:   %8.2f ms median of %d, trades median "
              "%.0f (min %.0f, max %.0f)\n",
              sensors, groups, median(ms), runs, median(trades),
              *std::min_element(trades.begin(), trades.end()),
              *std::max_element(trades.begin(), trades.end()));
}

} // namespace

int main() {
  constexpr int kRuns = 9;
  const vornaTest::SensorHemisphere h = vornaTest::sensorHemisphere(256);
  const sg::ClusterSettings open; // every window open, no value criterion
  std::vector<double> ms;
  size_t accepted = 0;
  QElapsedTimer clock;
  for (int run = 0; run < kRuns; ++run) {
    clock.start();
    const arma::mat phi = sg::angularDistances(h.cosines);
    const sg::ClusterGrowth g =
        sg::growCluster(0, phi, h.spherical, h.cartesian, h.values.col(0), {}, open);
    ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    accepted = g.accepted.size();
  }
  std::printf("sensor groups:\n");
  std::printf("  click growth, 256 sensors (%zu joined):   %8.2f ms median of %d\n", accepted,
              median(ms), kRuns);
  generation(256, 16, kRuns);
  generation(64, 16, kRuns);
  return 0;
}
