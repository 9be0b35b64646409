// Every sensor configuration the program ships, chosen explicitly for a BDF recording of its
// sensors and a status channel: read as the import dialog's "browse" reads it (a status row
// included) and handed on to an ERP/ERF run, stage 2 (reordering, filters, the configuration
// saved beside the filtered file) runs as with the configuration the opening proposes, which
// leaves the status row out: the status channel leaves the configuration as it leaves the data.
#include "erprunloop.h"

#include "data/sensorconfigfiles.h"

#include <QtCore/QFile>

#include <algorithm>

namespace {

using erpRunLoop::Opened;
using erpTest::qpath;
namespace fs = std::filesystem;

constexpr int kShippedRate = 256;
constexpr int kShippedSamples = 4 * kShippedRate;
int shippedEventSecond(int k) { return 1 + k; }
int shippedEventCode(int k) { return 1 + k % 2; }

// The names of the sensors a configuration file marks as recorded, its status row aside.
QStringList shippedRecordedSensors(const fs::path& file) {
  QFile in(qpath(file));
  EXPECT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text)) << file;
  QStringList names;
  in.readLine(); // the header
  while (!in.atEnd()) {
    const QStringList fields = QString::fromLatin1(in.readLine()).simplified().split(u' ');
    if (fields.size() >= 3 && fields[2] != QLatin1String("No") &&
        fields[1] != QLatin1String("Status"))
      names << fields[1];
  }
  return names;
}

vornaData::vornaSensorConfig readShippedFile(const fs::path& file, bool skipStatusLines) {
  bool error = true;
  vornaIo::vornaString message;
  vornaData::vornaSensorConfig c =
      vornaFileTypes::ReadQVConfig(&error, &message, vornaIo::vornaString(file.string()), -1,
                                   vornaFileTypes::vornaFormatEdfBdf, skipStatusLines);
  EXPECT_FALSE(error) << message.narrow;
  return c;
}

class ErpShippedConfigs : public erpRunLoop::RunLoop {
protected:
  // Stages 0 and 1 of a copy of `bdf` in the folder `name`, the opening's selection of every
  // recorded EEG channel handed on with `config`; the log lines of stage 1.
  QStringList runStagesZeroAndOne(const std::string& name, const std::string& bdf,
                                  const QStringList& labels,
                                  const vornaData::vornaSensorConfig& config) {
    doc.clearDataSets();
    const fs::path dir = folder(name);
    vornaTest::writeBytes(dir / "S01.bdf", bdf);
    open(QVorna::BDF, Opened{dir / "S01.bdf", kShippedRate, kShippedSamples, labels,
                             std::vector<double>(static_cast<std::size_t>(labels.size()), 0.0)});
    doc.sensorConfig = config;
    doc.importSelections.front()->sensorConfig = config;
    job.importSelection.sensorConfig = config;
    expectDone(runStage(0), 0);
    return runStage(1);
  }
};

TEST_F(ErpShippedConfigs, EachOneChosenExplicitlyRunsStageTwoAsTheProposedOneDoes) {
  std::vector<fs::path> shipped;
  for (const auto& e : fs::directory_iterator(vornaTest::sourceDir() / "resources" / "sensorcfg"))
    if (e.path().extension() == ".qvcfg")
      shipped.push_back(e.path());
  std::sort(shipped.begin(), shipped.end());
  ASSERT_GE(shipped.size(), 9u);
  bool anyStatusRow = false;
  for (const fs::path& file : shipped) {
    SCOPED_TRACE(file.filename().string());
    const QStringList labels = shippedRecordedSensors(file);
    const std::string bdf = edfFixture::image(erpRunLoop::statusRecording(
        labels, kShippedRate, kShippedSamples, 2, shippedEventSecond, shippedEventCode));
    const vornaData::vornaSensorConfig chosen = readShippedFile(file, false);
    anyStatusRow = anyStatusRow || chosen.SensorNames.indexOf("Status") >= 0;

    // As the browse reads it, then as the opening proposes it.
    std::string savedBeside[2], filtered[2];
    for (int proposed : {0, 1}) {
      SCOPED_TRACE(proposed ? "proposed" : "chosen");
      const QStringList lines =
          runStagesZeroAndOne(proposed ? "proposed" : "chosen", bdf, labels,
                              proposed ? readShippedFile(file, true) : chosen);
      expectDone(lines, 1);
      if (HasFatalFailure())
        return;
      const QString sequential = thread.workingFilePath;
      const QString configPath = QVornaDataProcessing::QVornaAnalysisThread::erpOutputPath(
          sequential, {QStringLiteral(".TAW")}, QStringLiteral(".qvcfg"));
      ASSERT_TRUE(QFile::exists(configPath)) << configPath.toStdString();
      savedBeside[proposed] = vornaTest::readBytes(configPath.toStdString());
      filtered[proposed] = vornaTest::readBytes(sequential.toStdString());

      // The saved configuration describes the filtered file's channels, the status channel not
      // among them.
      const vornaData::vornaSensorConfig saved = readShippedFile(configPath.toStdString(), false);
      bool error = false;
      vornaIo::vornaString message;
      const vornaFileTypes::vornaRawEgisHeader header = vornaFileTypes::ReadRawEgisHeader(
          &error, &message, vornaIo::vornaString(sequential.toStdString()));
      ASSERT_FALSE(error) << message.narrow;
      EXPECT_EQ(saved.NSensors, header.channelCount);
      EXPECT_LT(saved.SensorNames.indexOf("Status"), 0);
    }
    EXPECT_EQ(savedBeside[0], savedBeside[1]);
    EXPECT_TRUE(filtered[0] == filtered[1]) << "the filtered files differ";
  }
  // The configuration that lists the recording's status channel is among them.
  EXPECT_TRUE(anyStatusRow);
}

} // namespace
