#pragma once
// Biopac AcqKnowledge (".acq") header record: the graph header, one header per channel, the
// foreign-data block, the channel data types and the marker section, read by ReadBiopacHeader.
// Field names carry the byte position of the field in the graph header or channel header.
// Files state their own header lengths; where a stated length is plausible the reader follows
// it, and fields of the version's layout that a shorter stated block does not reach (the
// AcqKnowledge 4 files, version 68 on, and files before version 38) stay 0. A file before
// version 38 whose stated lengths lead to no known data types is read by the fixed layout of
// its version. Files of version 124 on hold further blocks between the graph header and the
// first channel header, which are skipped. Compressed files are refused. Copies are independent
// (value members only).

#include "core/vornastring.h"
#include "vorna_export.h"

#include <armadillo>

#include <cstdint>
#include <vector>

namespace vornaFileTypes {

struct VORNA_EXPORT vornaBiopacHeader {
  vornaIo::vornaString SourceFilePath;
  // No channel's length differs from the longest by more than 5 samples: the samples lie in
  // frames of one sample per channel; otherwise the channels are sampled at divided rates.
  bool EqualLengths = false;

  // Graph header.
  int16_t GraphShort0 = 0;
  int32_t FileVersion = 0;
  int32_t GraphInt6 = 0; // the graph header's own length
  int16_t ChannelCount = 0;
  int16_t GraphShort12 = 0;
  int16_t GraphShort14 = 0;
  double SampleTime = 0.0; // milliseconds per sample at the base rate
  double GraphDouble24 = 0.0;
  double GraphDouble32 = 0.0;
  double GraphDouble40 = 0.0;
  double GraphDouble48 = 0.0;
  std::vector<int16_t> GraphShorts56; // 4
  std::vector<int16_t> GraphShorts64; // 6
  int16_t GraphShort76 = 0;
  double GraphDouble78 = 0.0;
  int16_t GraphShort86 = 0;
  char GraphText88[40] = {};
  char GraphText128[10] = {};
  int16_t GraphShort138 = 0;
  int16_t GraphShort140 = 0;
  int16_t GraphShort142 = 0;
  int16_t GraphShort144 = 0;
  int16_t GraphShort146 = 0;
  int16_t GraphShort148 = 0;
  // Version 34 and above.
  int16_t GraphShort150 = 0;
  int16_t GraphShort152 = 0;
  int16_t GraphShort154 = 0;
  int16_t GraphShort156 = 0;
  int16_t GraphShort158 = 0;
  int16_t GraphShort160 = 0;
  int16_t GraphShort162 = 0;
  // Version 35 and above.
  int16_t GraphShort164 = 0;
  std::vector<int16_t> GraphShorts166; // 40
  std::vector<int16_t> GraphShorts246; // 40
  // Version 36 and above.
  std::vector<int16_t> GraphShorts326; // 40
  std::vector<int16_t> GraphShorts406; // 40
  std::vector<int16_t> GraphShorts486; // 40
  std::vector<double> GraphDoubles566; // 40
  int32_t GraphInt886 = 0;
  int32_t GraphInt890 = 0;
  int32_t GraphInt894 = 0;
  int16_t GraphShort898 = 0;
  int16_t GraphShort900 = 0;
  int16_t GraphShort902 = 0;
  int16_t GraphShort904 = 0;
  int32_t GraphInt906 = 0;
  int32_t GraphInt910 = 0;
  double GraphDouble914 = 0.0;
  std::vector<double> GraphDoubles922; // 60
  double GraphDouble1402 = 0.0;
  std::vector<double> GraphDoubles1410; // 60
  int32_t GraphInt1890 = 0;
  // Version 39 and above.
  int16_t GraphShort1894 = 0;
  // Version 40 and above.
  std::vector<unsigned char> GraphBytes1896; // 20
  int32_t GraphInt1916 = 0;
  int32_t GraphInt1920 = 0;
  int32_t GraphInt1924 = 0;
  int32_t GraphInt1928 = 0;
  int32_t GraphInt1932 = 0;
  int32_t GraphInt1936 = 0; // non-zero: the samples are compressed
  int32_t GraphInt1940 = 0;
  // Version 43 and above.
  std::vector<unsigned char> GraphBytes1944; // 260
  int32_t GraphInt2204 = 0;
  double GraphDouble2208 = 0.0;
  int32_t GraphInt2216 = 0;
  // Version 45 and above.
  int32_t GraphInt2220 = 0;
  int32_t MaxBufferLength = 0;               // the longest channel, samples
  std::vector<unsigned char> GraphBytes2224; // 10240
  std::vector<int32_t> GraphInts12464;       // 40
  std::vector<int32_t> GraphInts12624;       // 40
  std::vector<int32_t> GraphInts12784;       // 40
  std::vector<int32_t> GraphInts12944;       // 40

  // Channel headers: one entry per channel, 0 or empty where the file's version has no such
  // field.
  std::vector<int32_t> ChannelInts0; // the channel header's own length
  std::vector<int16_t> ChannelShorts4;
  std::vector<vornaIo::vornaString> ChannelNames; // 40 characters each, padding included
  std::vector<int32_t> ChannelInts46;
  std::vector<int16_t> ChannelShorts50;
  std::vector<double> ChannelDoubles52;
  std::vector<double> ChannelDoubles60;
  std::vector<vornaIo::vornaString> ChannelTexts68; // the unit, 20 characters
  std::vector<int32_t> BufferLengths;               // samples of each channel
  std::vector<double> AmplitudeScales;              // physical units per 16-bit step
  std::vector<double> AmplitudeOffsets;             // added after scaling
  std::vector<int16_t> ChannelShorts108;
  std::vector<int16_t> ChannelShorts110;
  std::vector<int16_t> ChannelShorts112;
  std::vector<double> ChannelDoubles114;
  std::vector<vornaIo::vornaString> ChannelTexts122; // first 20 of 128 bytes
  std::vector<int16_t> SampleDividers;               // base ticks per sample; 0 before version 38
  std::vector<int16_t> ChannelShorts252;
  std::vector<int32_t> ChannelInts254;
  std::vector<int32_t> ChannelInts258;

  int32_t ForeignLength = 0; // bytes of the foreign-data block, its length fields included
  int32_t ForeignId = 0;
  std::vector<unsigned char> ForeignData;

  std::vector<int16_t> SampleSizes; // bytes per sample
  arma::Col<double> SampleSizeColumn;
  std::vector<int16_t> SampleTypes; // 1: 64-bit double, 2: 16-bit integer
  arma::Col<double> SampleTypeColumn;
  arma::Col<double> BufferLengthColumn;
  arma::Col<double> SampleDividerColumn;

  int64_t DataStart = 0; // byte offset of the first sample
  int32_t MarkerSectionLength = 0;
  // Markers read; 0 for files of version 68 on, whose marker entries have another layout and
  // are not read. Markers the file states but does not hold whole are left out (a warning on
  // the debug output), the samples before them staying readable.
  int32_t MarkerCount = 0;
  int64_t FirstMarkerPosition = 0;
  std::vector<int32_t> MarkerInts0;
  std::vector<int16_t> MarkerShorts4; // the "selected" flag; 0 in the short layout without it
  std::vector<int16_t> MarkerShorts6;
  std::vector<int16_t> MarkerShorts8;
  // The stored length: the text's bytes, a NUL byte following; in the short layout of early
  // saves (10-byte items) it counts that NUL too.
  std::vector<int16_t> MarkerTextLengths;
  std::vector<vornaIo::vornaString> MarkerTexts;
  int64_t DataEnd = 0; // byte offset just after the last sample

  // The file was written most significant byte first (on a big-endian machine); every
  // multi-byte number of it, samples included, is read byte-swapped.
  bool ByteSwapped = false;

  // The last, partial period of divided rates is laid out the older way: the base-rate channels
  // after one whose samples end before that period are stored one tick late there (see
  // ReadBiopacData). ReadBiopacHeader tells it from the samples, not from the version.
  bool OlderLastPeriod = false;

  // Replaces the record by what ReadBiopacHeader gives for `path`; its flag and message are
  // dropped, thrown failures pass through.
  void read(vornaIo::vornaString path);
};

struct VORNA_EXPORT vornaBiopacChannelInfo {
  int ChannelIndex = 0;
  int SamplingRate = 0; // Hz, whole part
  int SampleCount = 0;
  vornaIo::vornaString ChannelName;
};

// Reads every part of the file at `path` except the samples (of those only the last, partial
// period's and the ones just before it, to tell that period's layout). *error is set to false
// first; when the file cannot be opened it becomes true, *message tells why, and the header
// holds only the path. A malformed file throws its reason as a `const char*` text: "wrong
// position..." (the file ends inside the header), "unknown channel data type!", and texts for
// a file that is compressed, whose version makes sense in neither byte order or is not one of
// the versions whose layouts the reader knows (30 to 132, the text naming it), that declares no
// channels or a sample interval that is not a number above zero, or whose counts and lengths
// reach beyond the end of the file (the foreign data length among them, also where it leaves too
// little of the file for the samples).
VORNA_EXPORT vornaBiopacHeader ReadBiopacHeader(bool* error, vornaIo::vornaString* message,
                                                vornaIo::vornaString path);

// Index, rate (0 when not finite or beyond int), sample count and name of the first channel
// whose trimmed name equals the trimmed `name`. Throws "requested channel not found in data file!"
// when there is none.
VORNA_EXPORT vornaBiopacChannelInfo GetBiopacChannelInfo(vornaBiopacHeader header,
                                                         vornaIo::vornaString name);

// Samples of the first channel whose trimmed name equals the trimmed `channel`, from sample
// `first` up to `end` (exclusive; not finite: to the end of the channel), both counted in that
// channel's own samples and truncated to whole samples; the window is clipped to the channel's
// length. Where the last period is partial and laid out the older way (`OlderLastPeriod`), a
// channel sampled at the base rate after one whose samples end before that period lacks its
// first sample of the partial one in the file: that sample takes the value of the one before it,
// and the channel keeps its stated length. 16-bit samples are scaled to physical values. Throws
// "requested channel not found in data file!" and "error reading data file!" (file not
// openable). When the samples cannot be read (the file ends early, a seek or read fails) *error
// is set to true, *message tells why and the result is empty.
VORNA_EXPORT arma::Col<double> ReadBiopacData(bool* error, vornaIo::vornaString* message,
                                              vornaBiopacHeader& header,
                                              vornaIo::vornaString channel, double first,
                                              double end);

// The same for the header's channel `channel` (0-based, in file order): by place, since two
// channels may carry one name. A channel the header does not hold sets *error and *message.
VORNA_EXPORT arma::Col<double> ReadBiopacSignal(bool* error, vornaIo::vornaString* message,
                                                vornaBiopacHeader& header, int channel,
                                                double first, double end);

} // namespace vornaFileTypes
