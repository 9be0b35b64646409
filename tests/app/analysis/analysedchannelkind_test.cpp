// The analysed channel of an ECG, EDA or STARTLE job must carry a signal of its kind: the status
// channel of an EDF or BDF recording taken for it is refused at the start of the first stage,
// naming the channel and what it holds, before the results database registers the recording, so
// nothing is written; the other channels of the same recording run as before.
#include "edffixture.h"
#include "peripheralroad.h"
#include "startlefixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

namespace fs = std::filesystem;

// A 30 s recording at 500 Hz: a signal channel `label` (a slow wave) and a status channel with a
// code every 2 s, as a BDF or an EDF file.
std::string recordingWithStatus(const std::string& label, bool bdf) {
  const int rate = 500, seconds = 30;
  const int top = bdf ? 8388607 : 32767;
  edfFixture::File file;
  file.bdf = bdf;
  edfFixture::Signal signal;
  signal.label = label;
  signal.samplesPerRecord = rate;
  signal.dimension = "mV";
  signal.physicalMin = "-5";
  signal.physicalMax = "5";
  signal.digitalMin = std::to_string(-top - 1);
  signal.digitalMax = std::to_string(top);
  edfFixture::Signal status = signal;
  status.label = "Status";
  status.dimension = "Boolean";
  for (int k = 0; k < rate * seconds; ++k) {
    signal.digital.push_back(static_cast<int32_t>(0.2 * top * std::sin(k * 0.01)));
    status.digital.push_back(k % (2 * rate) < 10 ? 1 + (k / (2 * rate)) % 2 : 0);
  }
  file.signals = {signal, status};
  return edfFixture::image(file);
}

class AnalysedChannelKind : public periRoad::PeripheralJobTest {
protected:
  AnalysedChannelKind() : PeripheralJobTest(QVorna::ECG, 0, "analysedchannelkind") {}
};

TEST_F(AnalysedChannelKind, AStatusChannelTakenForTheSignalIsRefusedAtTheStartAndWritesNothing) {
  const struct {
    int analysis;
    const char* signal; // the recording's other channel
    const char* kind;   // what the refusal says the status channel is not
    bool bdf;
  } cases[] = {{QVorna::ECG, "ECG", "ECG", true},
               {QVorna::EDA, "EDA", "EDA", true},
               {QVorna::STARTLE, "EMG", "EMG", true},
               {QVorna::ECG, "ECG", "ECG", false}};
  int n = 0;
  for (const auto& c : cases) {
    const std::string suffix = c.bdf ? ".bdf" : ".edf";
    SCOPED_TRACE(testing::Message() << c.kind << " job on the status channel of a " << suffix);
    study = periRoad::qpath(folder / ("Study-" + std::to_string(++n)));
    QDir().mkpath(study);
    thread.studyFolder = study;
    thread.analysisType = c.analysis;
    recording = folder / ("ABC00712-" + std::to_string(n) + suffix);
    vornaTest::writeBytes(recording, recordingWithStatus(c.signal, c.bdf));
    thread.setFileList({periRoad::qpath(recording)});
    vornaTest::openBdfChannel(doc, thread, recording, 1);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(dataSet().signalList.SignalNames.at(1).toQString(), QStringLiteral("Status"));
    if (c.analysis == QVorna::STARTLE) {
      thread.studyDefinition.STARTLE_MarkerTag = QStringLiteral("startle");
      vornaTest::startle::putTrials(doc, "startle", {2.0, 4.0, 6.0});
    }

    EXPECT_FALSE(runStage(0));
    const QString refusal = QStringLiteral("\"Status\" is the recording's status channel: it holds "
                                           "trigger codes, no %1 signal.")
                                .arg(QLatin1String(c.kind));
    // The log holds its lines as HTML.
    EXPECT_EQ(channel.logLines.filter(refusal.toHtmlEscaped()).size(), 1) << log().toStdString();
    // Refused before the database stage: no results file, no session registered.
    EXPECT_FALSE(fs::exists(fs::path(study.toStdString()) / "results.sqlite"))
        << log().toStdString();
    // No filter ran over it and no derived trace stands beside it.
    EXPECT_FALSE(log().contains(QStringLiteral("filtering"))) << log().toStdString();
    EXPECT_EQ(dataSet().dataTraces.size(), 1u);
  }
}

} // namespace
