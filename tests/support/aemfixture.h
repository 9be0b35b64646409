#pragma once
// A complete, small artefact-edit set for the editing dialog and the editing tasks: the matrix
// file of n channels and m trials (five blocks, big-endian), its electrode status file and an
// individual sensor configuration beside it that the configuration lookup finds.

#include "bytebuilder.h"
#include "scalpseries.h"
#include "scratchresources.h"
#include "vornatest.h"

#include "shell/channelconfiglookup.h"

#include <QtCore/QString>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vornaTest {

struct AemSet {
  QString aemPath;
  QString estPath;    // empty when none was written
  QString configPath; // empty when none was written
};

// The value of block b (0 absolute, 1 std, 2 gradient, 3 flat, 4 unused), channel c, trial t:
// positive, spread over channels and trials, with channel 1 far above the others in every
// criterion so that a recompute has a channel to reject.
inline float aemFixtureValue(int b, int c, int t) {
  const double spread = 1.0 + 0.25 * std::sin(1.7 * c + 0.9 * t + b);
  const double level = (b == 3 ? 2.0 : 10.0 + 5.0 * b) * spread;
  return static_cast<float>(c == 1 ? 8.0 * level : level);
}

// Writes folder/name with channels x trials values per block (`value` of block, channel,
// trial); `status` (when not empty) goes to the electrode status file "<stem>.<channels>est"
// beside it, `stem` being the name before its matrix suffix; withConfig writes the individual
// configuration of `channels` sensors.
inline AemSet writeAemSet(const std::filesystem::path& folder, const std::string& name,
                          int channels, int trials, const std::vector<int16_t>& status = {},
                          bool withConfig = true,
                          const std::function<float(int, int, int)>& value = aemFixtureValue) {
  std::filesystem::create_directories(folder);
  BigEndianBytes bytes;
  for (int b = 0; b < 5; ++b) {
    bytes.i16(static_cast<int16_t>(channels)).i16(static_cast<int16_t>(trials));
    for (int t = 0; t < trials; ++t)
      for (int c = 0; c < channels; ++c)
        bytes.f32(value(b, c, t));
  }
  AemSet set;
  const std::filesystem::path aem = folder / name;
  writeBytes(aem, bytes.bytes);
  set.aemPath = QString::fromStdString(aem.string());
  if (!status.empty()) {
    std::string stem = name;
    for (const char* suffix : {".aem.ar", ".AEM.AR", ".aem", ".AEM"})
      if (stem.size() > std::strlen(suffix) &&
          stem.compare(stem.size() - std::strlen(suffix), std::string::npos, suffix) == 0) {
        stem.resize(stem.size() - std::strlen(suffix));
        break;
      }
    BigEndianBytes est;
    for (const int16_t s : status)
      est.i16(s);
    const std::filesystem::path path = folder / (stem + "." + std::to_string(channels) + "est");
    writeBytes(path, est.bytes);
    set.estPath = QString::fromStdString(path.string());
  }
  if (withConfig) {
    set.configPath = individualChannelConfigCandidate(set.aemPath);
    scalpSeries::writeConfig(set.configPath.toStdString(), scalpSeries::capAngles(channels));
  }
  return set;
}

// Points the coefficient folders of settings at fresh scratch folders named `name` (the series
// tables are made there by the opening's precomputation, the caches by the dialog).
inline void useScratchCoefficientFolders(ApplicationSettings& settings, const std::string& name) {
  const std::filesystem::path root = scratchFile("aemcoefficients", name);
  std::filesystem::remove_all(root);
  placeResourceFolders(settings, QDir(QString::fromStdString(root.string())));
  for (const QString& folder : {settings.legCoeffFolder, settings.invCoeffFolder})
    std::filesystem::create_directories(folder.toStdString());
}

} // namespace vornaTest
