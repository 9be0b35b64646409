// Activation of the mapper for 256 sensors and 4 data sets of 100 map frames: the spherified
// mesh, the sensor vertices, the lead fields and the spline maps at the 16002 head vertices,
// once with empty cache folders (every table and matrix computed and written, ~70 MB) and
// then with the folders filled (everything read and checked). Prints the median seconds of
// each. One thread (OPENBLAS_NUM_THREADS=1 is set before the first product).
// scalpmaps_numpy_timing.py times the same maths in numpy and MNE's interpolation matrix.

#include "viewer3d/scalpmapping.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSensors = 256;
constexpr int kDataSets = 4;
constexpr int kFrames = 100;
constexpr int kRuns = 5;

arma::mat capAngles(int n) {
  const double golden = M_PI * (3.0 - std::sqrt(5.0));
  arma::mat a(n, 2);
  for (int k = 0; k < n; ++k) {
    a(k, 0) = std::acos(1.0 - (k + 0.5) / n * 0.9);
    a(k, 1) = std::fmod(k * golden, 2 * M_PI);
  }
  return a;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double activate(QVorna3dHelpers::ScalpMapping& mapping, const QList<arma::mat>& views) {
  QElapsedTimer timer;
  timer.start();
  mapping.m_inverseLeadfield.reset();
  mapping.m_vertexLeadfield.reset();
  mapping.prepareMapping();
  mapping.updateHeadCover(true, false, {});
  if (!mapping.interpolateScalpPotential(views))
    std::fprintf(stderr, "no maps\n");
  return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
  setenv("OPENBLAS_NUM_THREADS", "1", 1);
  QCoreApplication app(argc, argv);
  using namespace QVorna3dHelpers;
  headModel() = generateHeadModel(GeneratedModel::Head);
  arma::arma_rng::set_seed(7);
  QList<arma::mat> views;
  for (int k = 0; k < kDataSets; ++k)
    views << arma::mat(kSensors, kFrames, arma::fill::randn);

  std::vector<double> empty, filled;
  qint64 bytes = 0;
  for (int run = 0; run < kRuns; ++run) {
    QTemporaryDir root;
    for (const char* sub : {"leg", "inv", "v"})
      QDir(root.path()).mkdir(QLatin1String(sub));
    ScalpMapping mapping;
    mapping.legendreFolder = root.filePath("leg");
    mapping.inverseFolder = root.filePath("inv");
    mapping.vertexFolder = root.filePath("v");
    mapping.setSensorConfiguration(capAngles(kSensors), kSensors, 2, "/cfg/bench256.vcfg");
    // The intake wrote the mesh files; start the empty run from empty folders.
    for (const char* sub : {"leg", "inv", "v"})
      for (const QFileInfo& f : QDir(root.filePath(sub)).entryInfoList(QDir::Files))
        QFile::remove(f.filePath());
    empty.push_back(activate(mapping, views));
    bytes = 0;
    for (const char* sub : {"leg", "inv", "v"})
      for (const QFileInfo& f : QDir(root.filePath(sub)).entryInfoList(QDir::Files))
        bytes += f.size();
    mapping.writtenFiles.clear();
    filled.push_back(activate(mapping, views));
    if (!mapping.writtenFiles.isEmpty())
      std::fprintf(stderr, "filled run wrote %lld files\n",
                   static_cast<long long>(mapping.writtenFiles.size()));
  }
  std::printf("scalp maps, %d sensors, %d data sets x %d frames, one thread\n", kSensors, kDataSets,
              kFrames);
  std::printf("  activation, empty cache folders:  %.3f s (%.1f MB written)\n", median(empty),
              bytes / 1e6);
  std::printf("  activation, filled cache folders: %.3f s\n", median(filled));
  return 0;
}
