// Signal lists of the Biopac, Vitaport, g.tec, Vivologic, Neuroscan and Ans headers.

#include "formats/headersignallists.h"

#include "formats/biopaclayout.h"

#include <algorithm>

namespace vornaFileTypes {

namespace {

vornaSignalList sized(const vornaIo::vornaString& path, std::size_t n) {
  vornaSignalList list;
  list.SourceFilePath = path;
  list.SignalNames.resize(n);
  list.SamplingRates.assign(n, 0.0);
  list.SampleCounts.assign(n, 0.0);
  return list;
}

} // namespace

vornaSignalList GetHeaderSignalList(vornaBiopacHeader header) {
  const std::size_t n = std::min({static_cast<std::size_t>(std::max<int>(0, header.ChannelCount)),
                                  header.ChannelNames.size(), header.BufferLengths.size()});
  vornaSignalList list = sized(header.SourceFilePath, n);
  if (n > 0)
    list.RecordingLength =
        biopacDivider(header, 0) * header.SampleTime * header.BufferLengths[0] / 1000.0;
  for (std::size_t i = 0; i < n; ++i) {
    list.SignalNames[i] = header.ChannelNames[i].deblankc();
    list.SamplingRates[i] = 1000.0 / (biopacDivider(header, i) * header.SampleTime);
    list.SampleCounts[i] = header.BufferLengths[i];
  }
  return list;
}

vornaSignalList GetHeaderSignalList(vornaVitaportHeader header) {
  const std::size_t n = std::min({std::size_t{header.ChannelCount}, header.ChannelNames.size(),
                                  header.SamplingRates.size(), header.SampleCounts.size()});
  vornaSignalList list = sized(header.SourceFilePath, n);
  list.RecordingLength = header.RecordingLength;
  for (std::size_t i = 0; i < n; ++i) {
    list.SignalNames[i] = header.ChannelNames[i].deblankc();
    list.SamplingRates[i] = header.SamplingRates[i];
    list.SampleCounts[i] = header.SampleCounts[i];
  }
  return list;
}

vornaSignalList GetHeaderSignalList(vornaGTecHdf5Header header) {
  const auto n = static_cast<std::size_t>(std::max(0, header.nChan));
  vornaSignalList list = sized(header.filePath, n);
  list.RecordingLength = header.nSamples / header.sampleRate;
  for (std::size_t i = 0; i < n; ++i) {
    if (i < header.channelNames.size())
      list.SignalNames[i] = header.channelNames[i];
    list.SamplingRates[i] = header.sampleRate;
    list.SampleCounts[i] = header.nSamples;
  }
  return list;
}

vornaSignalList GetHeaderSignalList(vornaVivologicHeader header) {
  const std::size_t n = std::min(header.channelNames.size(), header.channelRates.size());
  vornaSignalList list = sized(header.filePath, n);
  list.RecordingLength = header.lengthMs * 0.001; // milliseconds to seconds
  for (std::size_t i = 0; i < n; ++i) {
    list.SignalNames[i] = header.channelNames[i].deblankc();
    list.SamplingRates[i] = header.channelRates[i];
  }
  return list;
}

vornaSignalList GetHeaderSignalList(vornaNeuroscanHeader) { return vornaSignalList(); }

vornaSignalList GetHeaderSignalList(vornaAnsHeader) { return vornaSignalList(); }

} // namespace vornaFileTypes
