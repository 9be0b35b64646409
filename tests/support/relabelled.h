#pragma once
// Copies of small recordings in which one channel takes another's label, byte for byte in place:
// the readers must tell channels of one label apart by their place.

#include "formats/biopacheader.h"
#include "formats/gtechdf5header.h"
#include "formats/vitaportheader.h"
#include "vornatest.h"

#include <gtest/gtest.h>

#include <armadillo>

#include <cmath>
#include <filesystem>
#include <string>

namespace vornaTest {

// `bytes` with the one occurrence of `from` replaced by `to`, which must be as long; a test
// failure where `from` occurs other than once (the copy would not be the one meant).
inline std::string relabelled(std::string bytes, const std::string& from, const std::string& to) {
  EXPECT_EQ(from.size(), to.size()) << from << " -> " << to;
  const std::size_t at = bytes.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at == std::string::npos || from.size() != to.size())
    return bytes;
  EXPECT_EQ(bytes.find(from, at + 1), std::string::npos) << from << " occurs more than once";
  bytes.replace(at, from.size(), to);
  return bytes;
}

// A copy of the file at `original` in the scratch folder `folder`, named "twolabels_" and the
// original's name, with the one occurrence of `from` made `to`.
inline std::filesystem::path relabelledCopy(const std::filesystem::path& original,
                                            const std::string& folder, const std::string& from,
                                            const std::string& to) {
  const std::filesystem::path copy =
      scratchFile(folder, "twolabels_" + original.filename().string());
  writeBytes(copy, relabelled(readBytes(original), from, to));
  return copy;
}

// All samples of channel `k` of the AcqKnowledge (.acq), Vitaport (.vpd) or g.tec (.hdf5) file
// at `path`, read by its label: the reference for a copy in which another channel took it.
// Empty where the file or the channel cannot be read.
inline arma::Col<double> channelByItsLabel(const std::filesystem::path& path, int k) {
  bool error = false;
  vornaIo::vornaString message;
  const vornaIo::vornaString file(path.string());
  const auto at = static_cast<std::size_t>(k);
  const std::string extension = path.extension().string();
  if (extension == ".acq") {
    vornaFileTypes::vornaBiopacHeader h = vornaFileTypes::ReadBiopacHeader(&error, &message, file);
    if (!error && at < h.ChannelNames.size())
      return vornaFileTypes::ReadBiopacData(&error, &message, h, h.ChannelNames[at], 0, INFINITY);
  } else if (extension == ".vpd") {
    const vornaFileTypes::vornaVitaportHeader h =
        vornaFileTypes::ReadVitaportHeader(&error, &message, file);
    if (!error && at < h.ChannelNames.size())
      return vornaFileTypes::ReadVitaportData(&error, &message, h, h.ChannelNames[at], 0, INFINITY);
  } else if (extension == ".hdf5") {
    vornaFileTypes::vornaGTecHdf5Header h =
        vornaFileTypes::ReadGTecHdf5Header(&error, &message, file);
    if (!error && at < h.channelNames.size()) {
      vornaIo::vornaString name = h.channelNames[at];
      return vornaFileTypes::ReadGTecHdf5Data(&error, &message, h, name, 0, INFINITY);
    }
  }
  ADD_FAILURE() << path << " channel " << k << ": " << message.narrow;
  return {};
}

} // namespace vornaTest
