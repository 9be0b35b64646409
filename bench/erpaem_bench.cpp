// The ERP/ERF artefact stage's steps on the epochs of the pipeline bench: a float session file of
// 300 epochs x 64 channels x 2049 samples in 3 cells (written here, not timed), the editing
// matrix, the bad channels over the recording and per trial, and the average-reference pass.
// Prints each step's seconds and the total. Run it on one core (taskset -c N).

#include "erpartefacts.h"
#include "formats/egisheader.h"
#include "formats/egissessionfile.h"
#include "system/allocationpolicy.h"
#include "system/debugoutput.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QtEndian>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>

namespace {

constexpr int kChannels = 64;
constexpr int kSamples = 2049;
constexpr int kCells[3] = {100, 100, 100};

bool writeSession(const std::string& path) {
  vornaFileTypes::vornaEgisHeader h;
  h.filePath = vornaIo::vornaString(path);
  h.version = -1;
  const int16_t fields[13] = {0, 0, 0, 0, 0, 1, 0, 3, kChannels, 0, 1, 1, 1};
  std::memcpy(h.sessionFields, fields, sizeof fields);
  h.channelZeros.assign(kChannels, 0);
  h.channelGains.assign(kChannels, 1);
  for (int k : kCells) {
    h.categoryLengths.push_back(static_cast<int16_t>(k * 4 + 90));
    h.categoryCodes.push_back(static_cast<int16_t>(h.categoryCodes.size() + 1));
    h.categoryNames.push_back(vornaIo::vornaString("cell"));
    h.categoryTrialCounts.push_back(static_cast<int16_t>(k));
    h.categoryPointCounts.push_back(kSamples);
    h.categorySamplingRates.push_back(2048);
    h.categorySpecLengths.push_back(4);
  }
  h = vornaFileTypes::WriteEgisHeader(vornaIo::vornaString(path), h);
  QFile file(QString::fromStdString(path));
  if (h.headerBytes <= 0 || !file.open(QIODevice::ReadWrite) || !file.seek(h.headerBytes))
    return false;
  std::mt19937 rng(7);
  std::normal_distribution<float> noise(0.0f, 20.0f);
  std::vector<quint32> trial(static_cast<std::size_t>(kChannels) * kSamples);
  for (int t = 0; t < 300; ++t) {
    for (quint32& v : trial) {
      const float f = noise(rng);
      std::memcpy(&v, &f, sizeof v);
      v = qToBigEndian(v);
    }
    const auto bytes = static_cast<qint64>(trial.size() * sizeof(quint32));
    if (file.write(reinterpret_cast<const char*>(trial.data()), bytes) != bytes)
      return false;
  }
  return true;
}

} // namespace

int main(int argc, char** argv) {
  vornaSys::useRecordingAllocationPolicy();
  QCoreApplication app(argc, argv);
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vorna_bench_erpaem";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "S01.SES").string();
  if (!writeSession(path)) {
    std::fprintf(stderr, "the session file could not be written\n");
    return 1;
  }
  QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
  vornaSys::setDebugSink(nullptr);

  benchArtefacts::ErpThread erp;
  benchArtefacts::Seconds seconds;
  if (!benchArtefacts::run(erp.thread, erp.doc, QString::fromStdString(path), kChannels, kSamples,
                           seconds))
    return 1;
  benchArtefacts::print(seconds);
  std::filesystem::remove_all(dir);
  return 0;
}
