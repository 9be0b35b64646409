#pragma once
// A data set over an EDF/BDF (or raw EGI / TAW) recording as the EEG view holds it for a
// continuous window: the header, one trace per signal named after it, and avgMat / baselineMat
// holding the first `held` samples as the library's block reader gives them.

#include "data/dataset.h"
#include "data/datatrace.h"
#include "formats/biosemidata.h"
#include "formats/biosemiheader.h"
#include "formats/biosemiheaderfile.h"
#include "formats/fileformat.h"
#include "formats/rawegisfile.h"
#include "formats/rawegisheader.h"

#include <cstring>
#include <memory>
#include <string>

namespace vornaTest {

// Null when the header cannot be read. held = 0 leaves the matrices empty.
inline std::unique_ptr<vornaData::vornaDataSet> edfBdfWindowDataSet(const std::string& path,
                                                                    int held) {
  bool error = false;
  vornaIo::vornaString message;
  auto header = std::make_unique<vornaFileTypes::vornaBiosemiHeader>(
      vornaFileTypes::ReadBiosemiHeader(&error, &message, vornaIo::vornaString(path.c_str())));
  if (error)
    return nullptr;
  auto ds = std::make_unique<vornaData::vornaDataSet>();
  ds->fileFormat = vornaFileTypes::vornaFormatEdfBdf;
  ds->filePath = header->filePath;
  ds->totalPointCount = header->sampleCount;
  ds->sampleRate = header->samplingRate;
  for (int s = 0; s < header->signalCount; ++s) {
    ds->signalList.SignalNames.push_back(header->labels[std::size_t(s)]);
    auto* trace = new vornaData::vornaDataTrace;
    trace->Name = header->labels[std::size_t(s)];
    trace->SampleRate = header->samplingRate;
    ds->dataTraces.push_back(trace);
  }
  if (held > 0) {
    arma::Mat<double> data;
    if (!vornaFileTypes::ReadBdfBlockData(&message, data, *header, 0, held))
      return nullptr;
    ds->avgMat = data;
    ds->baselineMat = data;
    ds->pointCount = held;
    ds->markerMat.zeros(8, arma::uword(held));
    ds->hasMarker = true;
    ds->markerBitCount = 8;
    ds->commitAvgMat();
    ds->calcGlobalPower();
  }
  ds->biosemiHeader = header.release();
  return ds;
}

// The library reader's samples p .. p + m - 1 of every signal.
inline arma::Mat<double> edfBdfBlock(const vornaData::vornaDataSet& ds, int p, int m) {
  vornaIo::vornaString message;
  arma::Mat<double> data;
  vornaFileTypes::ReadBdfBlockData(&message, data, *ds.biosemiHeader, p, p + m);
  return data;
}

// A BDF recording written by the library's writers: `channels` signals E1 ... of random
// samples (fixed seed) and a "Status" signal with an event code every second, one-second
// records at `rate` Hz. False when a write failed.
inline bool writeLibraryBdf(const std::string& path, int seconds, int rate, int channels) {
  vornaFileTypes::vornaBiosemiHeader h;
  h.filePath = vornaIo::vornaString(path.c_str());
  h.firstByte = static_cast<char>(0xFF);
  std::memcpy(h.identification, "BIOSEMI", 7);
  std::memset(h.subjectIdentification, ' ', 80);
  std::memset(h.recordingIdentification, ' ', 80);
  std::memset(h.reservedRaw, ' ', 44);
  h.startDateTime.setDate(2024, 1, 2);
  h.startDateTime.setTime(3, 4, 5, 0);
  h.fileKind = "bdf";
  h.recordCount = seconds;
  h.recordDuration = 1.0;
  h.signalCount = channels + 1;
  for (int c = 0; c <= channels; ++c) {
    const bool status = c == channels;
    std::string label = std::to_string(c + 1);
    label.insert(0, 1, 'E');
    h.labels.emplace_back(status ? std::string("Status") : label);
    h.transducerTypes.emplace_back(status ? "Triggers and Status" : "Active Electrode");
    h.physicalDimensions.emplace_back(status ? "Boolean" : "uV");
    h.prefilterings.emplace_back("");
    h.signalReserved.emplace_back("");
    h.samplesPerRecord.push_back(rate);
  }
  const auto n = arma::uword(channels + 1);
  h.physicalMinimum = arma::Col<double>(n, arma::fill::value(-262144.0));
  h.physicalMaximum = arma::Col<double>(n, arma::fill::value(262143.0));
  h.digitalMinimum = arma::Col<double>(n, arma::fill::value(-8388608.0));
  h.digitalMaximum = arma::Col<double>(n, arma::fill::value(8388607.0));
  h.physicalMinimum(n - 1) = -8388608.0; // the status signal holds its digital codes
  h.physicalMaximum(n - 1) = 8388607.0;
  h.gains = (h.physicalMaximum - h.physicalMinimum) / (h.digitalMaximum - h.digitalMinimum);
  h.sampleCount = seconds * rate;
  h.samplingRate = rate;
  h.headerBytes = 256 * (channels + 2); // where the sample writer puts the first record
  vornaFileTypes::WriteBiosemiHeader(h.filePath, h);
  arma::arma_rng::set_seed(31);
  vornaIo::vornaString message;
  for (int c = 0; c <= channels; ++c) {
    arma::Col<double> values(arma::uword(seconds * rate));
    if (c == channels) {
      values.zeros();
      for (int s = 0; s < seconds; ++s)
        values(arma::uword(s * rate + rate / 3)) = 1 + s % 5;
    } else {
      values = arma::round(arma::randn<arma::Col<double>>(values.n_elem) * 2000.0) / 32.0;
    }
    vornaFileTypes::WriteBdfSegment(&message, h, values, h.labels[std::size_t(c)], 0,
                                    double(values.n_elem));
    if (!message.narrow.empty())
      return false;
  }
  return true;
}

} // namespace vornaTest
