// The artefact editing dialog's numbers on 257 channels x 1000 trials (one core): the opening's
// maths (sensor configuration with both matrices from empty and from filled cache folders, then
// the five criteria), one recompute (one criterion, and the five of a full run) and the
// approximation error (edit matrices from the five criteria, then every trial's spline solve).
// Each figure is the median of several runs. The status maps are the dialog's and not timed here.
//
// With --write DIR the bench leaves its parameter matrix, spline matrix and weights in DIR
// (raw little-endian doubles, column-major) for bench/aemcriteria_numpy_timing.py.

#include "benchguiapp.h"
#include "dialogs/editaem/aemapproximation.h"
#include "dialogs/editaem/aemcriteria.h"
#include "dialogs/editaem/aemsplines.h"
#include "study/qvornadef.h"

#include "scalpseries.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <vector>

namespace {

using namespace QVornaDialogs::EditAem;

constexpr int kChannels = 257, kTrials = 1000;

double medianSeconds(int runs, const std::function<void()>& work) {
  std::vector<double> times;
  for (int r = 0; r < runs; ++r) {
    QElapsedTimer clock;
    clock.start();
    work();
    times.push_back(double(clock.nsecsElapsed()) / 1e9);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// Four blocks of lognormal parameters with per-channel levels, 2 % of the cells artefacts
// (x 8), three channels bad throughout (x 5) and stretches of zeros in the flat block.
arma::Mat<double> parameters() {
  std::mt19937 random(98);
  std::lognormal_distribution<double> spread(0.0, 0.35);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  arma::Mat<double> p(4 * kChannels, kTrials);
  std::vector<double> level(kChannels);
  for (double& l : level)
    l = 0.7 + 0.6 * uniform(random);
  for (int b = 0; b < 4; ++b)
    for (int t = 0; t < kTrials; ++t)
      for (int c = 0; c < kChannels; ++c) {
        double v = b == 3 ? uniform(random) : spread(random) * level[c] * (10.0 + 5.0 * b);
        if (uniform(random) < 0.02)
          v = b == 3 ? 0.0 : v * 8.0;
        if (c == 17 || c == 101 || c == 230)
          v *= 5.0;
        p(b * kChannels + c, t) = double(float(v)); // as the AEM file holds them
      }
  return p;
}

bool writeRaw(const QString& path, const arma::Mat<double>& m) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(reinterpret_cast<const char*>(m.memptr()),
                                                 qint64(m.n_elem * 8)) == qint64(m.n_elem * 8);
}

} // namespace

int main(int argc, char** argv) {
  BenchGuiApp app(argc, argv);
  QString writeDir;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--write") == 0)
      writeDir = QString::fromLocal8Bit(argv[i + 1]);

  QTemporaryDir root;
  const QDir dir(root.path());
  const QString cfg = dir.filePath(QStringLiteral("SensorCfg"));
  const QString inv = dir.filePath(QStringLiteral("vorna3dInvCoeff"));
  const QString leg = dir.filePath(QStringLiteral("vorna3dLegCoeff"));
  for (const QString& d : {cfg, inv, leg})
    QDir().mkpath(d);
  scalpSeries::writeConfig(std::filesystem::path(cfg.toStdString()) / "cap_257.qvcfg",
                           scalpSeries::capAngles(kChannels));
  scalpSeries::writeTable(std::filesystem::path(leg.toStdString()) / "ScalpLeg_18_0_5001",
                          scalpSeries::scalpTable(18));
  QVornaData::QVornaDef definition;
  definition.SENSORCONFIGURATIONS_ConfigurationFileNames = {QStringLiteral("cap_257.qvcfg")};
  ConfigurationRequest request;
  request.definition = &definition;
  request.aemFilePath = dir.filePath(QStringLiteral("s01.aem"));
  request.channelCount = kChannels;
  request.sensorConfigFolder = cfg;
  request.inverseFolder = inv;
  request.legendreFolder = leg;

  const arma::Mat<double> p = parameters();
  ConfigurationCheck check;
  std::array<CriterionResult, 5> results;
  const auto open = [&] {
    check = checkChannelConfiguration(request);
    for (Criterion c : kCriteria) {
      CriterionOptions options;
      options.splineWeights = &check.splineMatrix;
      results[std::size_t(c)] = computeCriterion(c, p, kChannels, options);
    }
  };
  const double emptyCaches = medianSeconds(3, [&] {
    for (const QString& name : QDir(inv).entryList(QDir::Files))
      QFile::remove(QDir(inv).filePath(name));
    open();
  });
  const double filledCaches = medianSeconds(5, open);
  if (!check.error.isEmpty() || !results[0].error.isEmpty()) {
    std::printf("opening failed: %s %s\n", qPrintable(check.error), qPrintable(results[0].error));
    return 0;
  }
  std::printf("opening (configuration, spline matrices, five criteria), empty cache folders: "
              "%.4f s\n",
              emptyCaches);
  std::printf("opening (configuration, spline matrices, five criteria), filled cache folders: "
              "%.4f s\n",
              filledCaches);

  CriterionOptions weighted;
  weighted.splineWeights = &check.splineMatrix;
  const double one = medianSeconds(
      11, [&] { results[1] = computeCriterion(Criterion::MaxStd, p, kChannels, weighted); });
  const double five = medianSeconds(5, [&] {
    for (Criterion c : kCriteria)
      results[std::size_t(c)] = computeCriterion(c, p, kChannels, weighted);
  });
  std::printf("recompute, one criterion (Maximum Std, spline weighting): %.3f ms\n", one * 1e3);
  std::printf("recompute, five criteria: %.3f ms\n", five * 1e3);

  EditRequest edit;
  edit.parameterMatrix = &p;
  edit.channelCount = kChannels;
  edit.trialCount = kTrials;
  for (Criterion c : kCriteria) {
    CriterionEdit& e = edit.criteria[std::size_t(c)];
    e.checked = true;
    e.channelThreshold = results[std::size_t(c)].threshold;
    e.channelValues = results[std::size_t(c)].channelValues;
    e.trialThresholds = results[std::size_t(c)].trialThresholds;
  }
  EditMatrices matrices;
  ApproximationResult approximation;
  const double approx = medianSeconds(3, [&] {
    matrices = buildEditMatrices(edit);
    approximation = approximationErrors(matrices.weights, check.splineMatrix);
  });
  int computed = 0;
  for (int j = 0; j < kTrials; ++j)
    computed += approximation.errors(j) > 0.0 && approximation.errors(j) < kExcludedError;
  std::printf("approximation error (%d of %d trials solved, %d excluded): %.4f s\n", computed,
              kTrials, kTrials - approximation.acceptedCount, approx);
  std::printf("proposed trial threshold: %.6g\n", approximation.proposedThreshold);

  if (!writeDir.isEmpty()) {
    const QDir out(writeDir);
    const bool ok = writeRaw(out.filePath(QStringLiteral("parameters.f64")), p) &&
                    writeRaw(out.filePath(QStringLiteral("spline.f64")), check.splineMatrix) &&
                    writeRaw(out.filePath(QStringLiteral("weights.f64")), matrices.weights);
    std::printf("matrices written: %s\n", ok ? qPrintable(writeDir) : "failed");
  }
  return 0;
}
