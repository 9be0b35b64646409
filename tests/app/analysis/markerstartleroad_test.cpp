// The road of MARKER then STARTLE through the menus with a new study's defaults (only the results
// kept in the study's SQLite file): a BDF recording of a startle EMG and its status channel with a
// code at every probe. Analysis > MARKER, File > Open datafile, Resume: the timing file beside the
// recording; Analysis > STARTLE, File > Open datafile, Resume: one row per probe, every blink at
// its latency with its amplitude. The EMG is the generated one of known blinks
// (make_peripheral_road_recordings.py).
#include "docks/qvornalogger.h"
#include "edffixture.h"
#include "mainwindow/qvornamain.h"
#include "menuopening.h"
#include "peripheralroad.h"
#include "vornamainwindowtest.h"

#include <gtest/gtest.h>

#include <QtWidgets/QMessageBox>

#include <cmath>

namespace {

namespace fs = std::filesystem;

// The EMG `emg` (mV at `rate` Hz, whole seconds of it) and a status channel holding code 1 for
// 10 ms from each of `onsets` (s), as a BDF file.
std::string emgWithStatus(const arma::vec& emg, int rate, const std::vector<double>& onsets) {
  const double top = 8388607.0, range = 5.0; // mV at the top digital value
  edfFixture::Signal signal;
  signal.label = "EMG";
  signal.dimension = "mV";
  signal.samplesPerRecord = rate;
  signal.physicalMin = "-5";
  signal.physicalMax = "5";
  signal.digitalMin = "-8388607";
  signal.digitalMax = "8388607";
  const std::size_t n = emg.n_elem - emg.n_elem % static_cast<std::size_t>(rate);
  for (std::size_t k = 0; k < n; ++k)
    signal.digital.push_back(static_cast<int32_t>(std::lround(emg(k) / range * top)));
  edfFixture::Signal status = signal;
  status.label = "Status";
  status.dimension = "Boolean";
  status.digital.assign(n, 0);
  for (const double t : onsets) {
    const auto first = static_cast<std::size_t>(std::lround(t * rate));
    for (std::size_t k = first; k < std::min(n, first + static_cast<std::size_t>(rate / 100)); ++k)
      status.digital[k] = 1;
  }
  edfFixture::File file;
  file.signals = {signal, status};
  return edfFixture::image(file);
}

TEST(MarkerStartleRoadWindow, WithTheStudysDefaultsEveryProbeOfTheMarkerChannelIsStored) {
  std::string why;
  const auto made = periRoad::recordings(&why);
  if (!made)
    GTEST_SKIP() << why;
  const QJsonObject truth = periRoad::readTruth(*made / "EMG00101.json");
  const std::vector<double> onsets = periRoad::numbers(truth["onsets"]);
  const std::vector<double> bursts = periRoad::numbers(truth["bursts"]);
  const std::vector<double> smoothed = periRoad::numbers(truth["smoothed"]);
  const double latency = truth["latencyMs"].toDouble();
  const int rate = truth["rate"].toInt();
  ASSERT_EQ(bursts.size(), onsets.size());
  const arma::vec emg = periRoad::readChannel(*made / "EMG00101.acq", QStringLiteral("EMG"));
  ASSERT_FALSE(emg.is_empty());

  QVornaData::QVornaDef def;
  def.RESULTS_StorageType = QStringLiteral("SQL");
  vornaTest::MenuRoad road(&QVornaMainWindow::QVornaMain::actionAnalysisTypeMARKER,
                           &QVornaMainWindow::QVornaMain::actiOnDataFormatBDF, def);
  const fs::path folder(road.path().toStdString());
  const fs::path recording = folder / "ABC00712.bdf";
  vornaTest::writeBytes(recording, emgWithStatus(emg, rate, onsets));

  ASSERT_NO_FATAL_FAILURE(road.runToTheEnd(recording, 1));
  ASSERT_TRUE(fs::exists(folder / "ABC00712.t")) << road.log().toStdString();

  road.window->actionAnalysisTypeStartle->trigger();
  ASSERT_EQ(road.window->currentAnalysisType(), QVorna::STARTLE);
  road.window->QVLog->logEdit->clear();
  ASSERT_TRUE(road.open(recording)) << road.log().toStdString();
  ASSERT_FALSE(road.failed()) << road.log().toStdString();
  // The scorer holds the probes the run scored.
  EXPECT_EQ(road.window->doc->startleTrialCount, static_cast<int>(onsets.size()));
  EXPECT_EQ(road.resumeToTheEnd(), 1);
  ASSERT_FALSE(road.failed()) << road.log().toStdString();

  const auto column = [&](const char* name) {
    return vornaTest::sqliteColumn(
        road.path() + QLatin1Char('/') + def.RESULTS_Sql_FileInStudyFolder,
        QStringLiteral("SELECT %1 FROM startle ORDER BY STARTLE_TRIALINDEX")
            .arg(QLatin1String(name)));
  };
  const std::vector<double> index = column("STARTLE_TRIALINDEX");
  const std::vector<double> condition = column("STARTLE_CONDITION");
  const std::vector<double> amplitude = column("STARTLE_AMPLITUDE");
  const std::vector<double> onset = column("STARTLE_ONSETLATENCY");
  ASSERT_EQ(amplitude.size(), onsets.size()) << road.log().toStdString();
  ASSERT_EQ(onset.size(), onsets.size());
  for (std::size_t i = 0; i < onsets.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "probe " << i + 1 << " at " << onsets[i] << " s");
    EXPECT_EQ(index[i], static_cast<double>(i));
    EXPECT_EQ(condition[i], 1.0);
    if (bursts[i] == 0.0)
      continue;
    EXPECT_NEAR(amplitude[i], smoothed[i], 0.1 * smoothed[i]);
    EXPECT_NEAR(onset[i], latency, 15.0);
  }
}

} // namespace
