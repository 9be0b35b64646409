#pragma once
// The averaging step of the ERP pipeline bench: on the bench's epoch file it writes (untimed) the
// editing file, a 64-sensor configuration and the N = 12 series table, then times AvgApprox, the
// interpolation matrices built from an empty cache included.

#include "analysis/qvornaanalysisthread.h"
#include "formats/egissessionfile.h"
#include "scalpseries.h"

#include <QtCore/QString>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace benchAverage {

// Seconds of one AvgApprox run with `badFraction` of the channel cells of every trial marked bad
// (at random, fixed seed; 0: all good), or -1 when the step fails.
inline double run(QVornaDataProcessing::QVornaAnalysisThread& thread, const QString& session,
                  double badFraction) {
  namespace fs = std::filesystem;
  const fs::path epochs = session.toStdString();
  const fs::path dir = epochs.parent_path();
  bool error = false;
  vornaIo::vornaString message;
  const auto header =
      vornaFileTypes::ReadEgisHeader(&error, &message, vornaIo::vornaString(epochs.string()));
  if (error || header.categoryTrialCounts.empty()) {
    std::fprintf(stderr, "averaging: %s\n", message.narrow.c_str());
    return -1.0;
  }
  const int C = header.sessionFields[8];
  const int T = header.categoryTrialCounts[0];

  // Editing file: channel count, trial count, flags, a second matrix, trial states (16-bit BE).
  std::string we;
  const auto i16 = [&we](int v) {
    we += static_cast<char>((v >> 8) & 0xFF);
    we += static_cast<char>(v & 0xFF);
  };
  i16(C);
  i16(T);
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int i = 0; i < C * T; ++i)
    i16(u(gen) < badFraction ? 0 : 1);
  for (int i = 0; i < C * T; ++i)
    i16(0);
  for (int t = 0; t < T; ++t)
    i16(1);
  std::ofstream(dir / (epochs.filename().string() + ".WE"), std::ios::binary) << we;

  fs::path config = epochs;
  config.replace_extension(".qvcfg");
  scalpSeries::writeConfig(config, scalpSeries::capAngles(C));
  fs::create_directories(dir / "leg");
  fs::remove_all(dir / "inv");
  fs::create_directories(dir / "inv");
  scalpSeries::writeTable(dir / "leg" / "ScalpLeg_12_0_5001", scalpSeries::scalpTable(12));
  thread.appSettings.legCoeffFolder = QString::fromStdString((dir / "leg").string());
  thread.appSettings.invCoeffFolder = QString::fromStdString((dir / "inv").string());
  thread.splineCacheTags[0] = 16002;
  thread.splineCacheTags[1] = 5001;
  thread.studyDefinition.ERPERF_AvgSaveAppStatus = false;

  const auto start = std::chrono::steady_clock::now();
  bool canceled = false;
  bool skipped = false;
  QString working = session;
  const QString text = thread.AvgApprox(canceled, skipped, working, session, false);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!text.isEmpty() || canceled) {
    std::fprintf(stderr, "averaging: %s\n", text.toStdString().c_str());
    return -1.0;
  }
  return seconds;
}

} // namespace benchAverage
