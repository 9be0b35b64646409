// Signal lists of the Biopac, Vitaport, g.tec, Vivologic, Neuroscan and Ans headers.

#include "formats/headersignallists.h"

#include "formats/biopaclayout.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace vornaFileTypes {

namespace {

// Fills signal lists from header records that are already in memory, without touching a file. Most
// overloads first settle how many signals the header can describe, let sized() give the per-signal
// vectors that length, and then write them by index, so the vectors stay equally long. The matrix
// headers share matrixList, since they differ only in the fields they pass on. The last two
// overloads return default lists.
vornaSignalList sized(const vornaIo::vornaString& path, std::size_t n) {
  vornaSignalList list;
  list.SourceFilePath = path;
  list.SignalNames.resize(n);
  list.SamplingRates.assign(n, 0.0);
  list.SampleCounts.assign(n, 0.0);
  return list;
}

// The shared form of the three matrix headers: n channels at one rate and one point count.
vornaSignalList matrixList(const vornaIo::vornaString& path, double channels, double rate,
                           double points, const vornaData::vornaSensorConfig& config) {
  // The clamp must come before the cast, because converting a negative double to an unsigned type
  // is undefined. A NaN count also ends as 0, and a fraction is cut off (3.7 gives 3).
  const auto n = static_cast<std::size_t>(std::max(0.0, channels));
  vornaSignalList list = sized(path, n);
  // 500 points at a rate of 250 give a length of 2.0.
  list.RecordingLength = points / rate;
  const std::size_t named = config.SensorNames.size();
  for (std::size_t i = 0; i < n; ++i) {
    // With two sensors and four channels, the last two become "Signal 3" and "Signal 4"; surplus
    // sensors are ignored.
    list.SignalNames[i] = i < named ? config.SensorNames[i].deblankc()
                                    : vornaIo::vornaString("Signal " + std::to_string(i + 1));
    list.SamplingRates[i] = rate;
    list.SampleCounts[i] = points;
  }
  return list;
}

} // namespace

vornaSignalList GetHeaderSignalList(vornaDrimsHeader header, vornaData::vornaSensorConfig config) {
  return matrixList(header.FilePath, header.NChan, header.SampRate, header.NPoints, config);
}

vornaSignalList GetHeaderSignalList(vornaWaveletHeader header,
                                    vornaData::vornaSensorConfig config) {
  // Rounded here because matrixList truncates: a stored 31.9999 would otherwise lose its last
  // channel.
  return matrixList(header.FilePath, std::round(header.NChan), header.SampRate, header.NPoints,
                    config);
}

vornaSignalList GetHeaderSignalList(vornaDrimsAppHeader header,
                                    vornaData::vornaSensorConfig config) {
  return matrixList(header.FilePath, header.NChan, header.SampRate, header.NPoints, config);
}

vornaSignalList GetHeaderSignalList(vornaBiopacHeader header) {
  // The smallest of the three bounds the loop, so index i stays inside both vectors even if the
  // count field claims more. The count is clamped before the cast, where -1 would turn into a huge
  // unsigned number.
  const std::size_t n = std::min({static_cast<std::size_t>(std::max<int>(0, header.ChannelCount)),
                                  header.ChannelNames.size(), header.BufferLengths.size()});
  vornaSignalList list = sized(header.SourceFilePath, n);
  for (std::size_t i = 0; i < n; ++i) {
    list.SignalNames[i] = header.ChannelNames[i].deblankc();
    // The divider times SampleTime is the channel's interval in milliseconds: divider 4 and
    // SampleTime 0.5 give 2 ms, hence 500 samples per second.
    list.SamplingRates[i] = 1000.0 / (biopacDivider(header, i) * header.SampleTime);
    // One value feeds both the count and the duration, so the two agree: 1000 samples at 2 ms last
    // 2.0 s.
    const int64_t samples = biopacReadableLength(header, i);
    list.SampleCounts[i] = static_cast<double>(samples);
    // The recording lasts as long as its longest channel: a slower first channel ends up to one
    // of its intervals before a faster one's last sample.
    list.RecordingLength =
        std::max(list.RecordingLength, biopacDivider(header, i) * header.SampleTime *
                                           static_cast<double>(samples) / 1000.0);
  }
  return list;
}

vornaSignalList GetHeaderSignalList(vornaVitaportHeader header) {
  // Brace initialisation refuses a narrowing conversion, so a signed count field would not compile
  // here; that is why no clamp is needed.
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
  // The channel count, not the number of names, sets the list's length. A channel without a name
  // keeps a default string but still gets its rate and count.
  const auto n = static_cast<std::size_t>(std::max(0, header.nChan));
  vornaSignalList list = sized(header.filePath, n);
  // The rate is a double, so the division keeps its fraction: 1000 samples at 256 Hz give 3.90625
  // s.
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
  // The zero counts set by sized() stay, as the loop writes only names and rates.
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
