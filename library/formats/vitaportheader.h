#pragma once
// Vitaport/Varioport (".vpd") header record, its reader and the channel sample reader. The file
// is big-endian; each channel's samples lie in one contiguous block. Copies are independent
// (value members only).

#include "core/vornastring.h"
#include "vorna_export.h"

#include <armadillo>

#include <cstdint>
#include <vector>

namespace vornaFileTypes {

struct VORNA_EXPORT vornaVitaportHeader {
  vornaIo::vornaString SourceFilePath;

  // Fixed header.
  int16_t HeaderShort0 = 0;
  int16_t HeaderLength = 0; // byte offset of the channel data blocks (used as unsigned)
  int16_t HeaderShort4 = 0;
  char HeaderVersion = 0; // 6: an extended header follows
  unsigned char ChannelCount = 0;
  uint32_t HeaderUInt8 = 0;
  char StartHour = 0;
  char StartMinute = 0;
  char StartSecond = 0;
  char StartTimeSpare = 0;
  char StartDay = 0;
  char StartMonth = 0;
  char StartYear = 0; // years since 2000
  char StartDateSpare = 0;
  uint16_t ScanRate = 0; // samples per second at the base rate

  // Extended header (version 6), zero otherwise.
  int16_t ExtShort22 = 0;
  int16_t ExtShort24 = 0;
  int16_t ExtShort26 = 0;
  uint32_t ExtUInt28 = 0;
  int16_t ExtShort32 = 0;
  char ExtByte34 = 0;
  char ExtByte35 = 0;

  // Channel headers, one entry per channel.
  std::vector<vornaIo::vornaString> ChannelNames;  // 6 characters each
  std::vector<vornaIo::vornaString> ChannelTexts6; // 4 characters each
  std::vector<char> ChannelBytes10;
  std::vector<char> BytesPerSample; // 1 or 2
  std::vector<unsigned char> RateDivisors12;
  std::vector<char> ChannelBytes13;
  std::vector<unsigned char> RateDivisors14;
  std::vector<char> ChannelBytes15;
  std::vector<int16_t> Multipliers; // scaling numerator (unsigned)
  std::vector<int16_t> Offsets;     // subtracted from the raw value (unsigned)
  std::vector<int16_t> Divisors;    // scaling denominator (unsigned)
  std::vector<int16_t> ChannelShorts22;
  std::vector<uint32_t> DataOffsets; // of the channel's block, after HeaderLength
  std::vector<uint32_t> DataLengths; // bytes of the channel's block
  std::vector<int16_t> ChannelShorts32;
  std::vector<char> ChannelBytes34;
  std::vector<char> ChannelBytes35;
  std::vector<int16_t> ChannelShorts36;
  std::vector<int16_t> ChannelShorts38;

  // Derived.
  std::vector<uint32_t> SampleCounts;
  int32_t ChannelHeaderStart = 0;
  std::vector<double> SamplingRates; // Hz
  double MaxSamplingRate = 0.0;
  double MaxSamplingRateCopy = 0.0;
  double RecordingLength = 0.0; // seconds: of the longest channel

  // Replaces the record by what ReadVitaportHeader gives for `path`; flag and message are
  // dropped, thrown failures pass through.
  void read(vornaIo::vornaString path);
};

// Reads the header at `path`. When the file cannot be opened *error becomes true, *message
// "Failed to open vitaport file for reading!" and the header holds only the path; otherwise the
// flag is left as it was. A file that ends inside its header throws "wrong position...", one
// whose channel data blocks reach beyond its end "a channel's data block reaches beyond the end
// of the file!".
VORNA_EXPORT vornaVitaportHeader ReadVitaportHeader(bool* error, vornaIo::vornaString* message,
                                                    vornaIo::vornaString path);

// Physical values of the channel whose trimmed name equals the trimmed `channel`, samples
// `first` (truncated) up to `end` (exclusive; not finite: to the end). Flag and message are left
// untouched; failures throw their text: "requested channel not found in data file!",
// "Failed to open vitaport file for reading!", "seek error reading data file!" (also when the
// window's samples lie beyond the end of the file).
VORNA_EXPORT arma::Col<double> ReadVitaportData(bool* error, vornaIo::vornaString* message,
                                                vornaVitaportHeader header,
                                                vornaIo::vornaString channel, double first,
                                                double end);

// The same for the header's channel `channel` (0-based, in file order): by place, since two
// channels may carry one name. One the header does not hold throws "requested channel not found
// in data file!".
VORNA_EXPORT arma::Col<double> ReadVitaportSignal(bool* error, vornaIo::vornaString* message,
                                                  vornaVitaportHeader header, int channel,
                                                  double first, double end);

} // namespace vornaFileTypes
