// Vitaport header reader and channel sample reader.

#include "formats/vitaportheader.h"

#include "core/vornafatal.h"
#include "core/vornafile.h"
#include "formats/formatfilesize.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace vornaFileTypes {

namespace {

// Closes the file before throwing and never returns, so a caller needs no return after it.
[[noreturn]] void wrongPosition(vornaIo::vornaFile& f) {
  f.close();
  vornaIo::throwText("wrong position...");
}

// The stream must stand at `pos` before the next field, and every read must succeed.
void expectAt(vornaIo::vornaFile& f, int64_t pos) {
  // A short read marks the stream failed, and the check in front of the next field notices it. A
  // read with no such check behind it needs its own test of fail().
  if (f.fail() || f.tell() != pos)
    wrongPosition(f);
}

vornaIo::vornaString vitaportheaderReadText(vornaIo::vornaFile& f, std::size_t n) {
  std::vector<char> bytes(n);
  f >> &bytes;
  return vornaIo::vornaString(bytes.data(), static_cast<int>(n));
}

} // namespace

// Walks the file once from front to back: fixed header, extension for version 6, channel table.
// The checks that need the whole table come next, and rates, sample counts and the recording
// length are derived last, once zero divisors are ruled out. Except for a failed open, a refusal
// closes the file and throws, so a returned header with channels has passed the checks.
vornaVitaportHeader ReadVitaportHeader(bool* error, vornaIo::vornaString* message,
                                       vornaIo::vornaString path) {
  vornaVitaportHeader h;
  h.SourceFilePath = path;
  vornaIo::vornaFile f(path);
  if (!f.open(std::ios_base::in)) {
    *error = true;
    message->narrow = "Failed to open vitaport file for reading!";
    return h;
  }
  f.swapBytes = 1;
  const int64_t fileSize = formatFileSize(path);
  // A file too short for its fixed header is told so, not as a field at the wrong position.
  if (fileSize >= 0 && fileSize < 22) {
    f.close();
    vornaIo::throwText("the file holds " + std::to_string(fileSize) +
                       " bytes, fewer than the 22 of the fixed header!");
  }

  expectAt(f, 0);
  f >> h.HeaderShort0;
  expectAt(f, 2);
  f >> h.HeaderLength;
  expectAt(f, 4);
  f >> h.HeaderShort4;
  expectAt(f, 6);
  f >> h.HeaderVersion;
  expectAt(f, 7);
  f >> h.ChannelCount;
  expectAt(f, 8);
  f >> h.HeaderUInt8;
  expectAt(f, 12);
  f >> h.StartHour >> h.StartMinute >> h.StartSecond >> h.StartTimeSpare;
  expectAt(f, 16);
  f >> h.StartDay >> h.StartMonth >> h.StartYear >> h.StartDateSpare;
  expectAt(f, 20);
  // The scan-rate code is stored high byte first; 76.8 kHz divided by the code, in samples per
  // second.
  unsigned char hi = 0, lo = 0;
  f >> hi >> lo;
  const unsigned code = (unsigned{hi} << 8) | lo;
  // Adding 0.5 before the floor rounds to the nearest whole rate: code 150 gives 512. Code 0 would
  // divide by zero; it leaves ScanRate at 0 and is refused after the channel headers are read.
  if (code != 0)
    h.ScanRate =
        static_cast<uint16_t>(static_cast<uint32_t>(std::floor(1000.0 / code * 76.8 + 0.5)));

  // The extension fills bytes 22 to 35, so the channel headers then begin at byte 36 instead of
  // 22.
  if (h.HeaderVersion == 6) {
    if (fileSize < 36) {
      f.close();
      vornaIo::throwText("the header version is 6, but the file holds " + std::to_string(fileSize) +
                         " bytes, fewer than the 36 of its fixed header!");
    }
    expectAt(f, 22);
    f >> h.ExtShort22;
    expectAt(f, 24);
    f >> h.ExtShort24;
    expectAt(f, 26);
    f >> h.ExtShort26;
    expectAt(f, 28);
    f >> h.ExtUInt28;
    expectAt(f, 32);
    f >> h.ExtShort32;
    expectAt(f, 34);
    f >> h.ExtByte34;
    expectAt(f, 35);
    f >> h.ExtByte35;
  }
  // The last field read above has no position check behind it, so its failure is caught here.
  if (f.fail())
    wrongPosition(f);
  h.ChannelHeaderStart = static_cast<int32_t>(f.tell());

  const std::size_t n = h.ChannelCount;
  // Every channel header must lie inside the file before anything is sized by the count.
  if (fileSize < 0)
    wrongPosition(f);
  // A channel header takes 40 bytes: 8 channels behind a 22-byte header end at byte 342.
  if (const int64_t end = h.ChannelHeaderStart + 40 * static_cast<int64_t>(n); end > fileSize) {
    f.close();
    vornaIo::throwText("the channel count " + std::to_string(n) +
                       " needs channel headers up to byte " + std::to_string(end) +
                       ", beyond the end of the file (" + std::to_string(fileSize) + " bytes)!");
  }
  h.ChannelNames.assign(n, {});
  h.ChannelTexts6.assign(n, {});
  h.ChannelBytes10.assign(n, 0);
  h.BytesPerSample.assign(n, 0);
  h.RateDivisors12.assign(n, 0);
  h.ChannelBytes13.assign(n, 0);
  h.RateDivisors14.assign(n, 0);
  h.ChannelBytes15.assign(n, 0);
  h.Multipliers.assign(n, 0);
  h.Offsets.assign(n, 0);
  h.Divisors.assign(n, 0);
  h.ChannelShorts22.assign(n, 0);
  h.DataOffsets.assign(n, 0);
  h.DataLengths.assign(n, 0);
  h.ChannelShorts32.assign(n, 0);
  h.ChannelBytes34.assign(n, 0);
  h.ChannelBytes35.assign(n, 0);
  h.ChannelShorts36.assign(n, 0);
  h.ChannelShorts38.assign(n, 0);
  for (std::size_t c = 0; c < n; ++c) {
    const int64_t s = h.ChannelHeaderStart + 40 * static_cast<int64_t>(c);
    expectAt(f, s);
    h.ChannelNames[c] = vitaportheaderReadText(f, 6);
    expectAt(f, s + 6);
    h.ChannelTexts6[c] = vitaportheaderReadText(f, 4);
    expectAt(f, s + 10);
    f >> h.ChannelBytes10[c];
    expectAt(f, s + 11);
    f >> h.BytesPerSample[c];
    expectAt(f, s + 12);
    f >> h.RateDivisors12[c];
    expectAt(f, s + 13);
    f >> h.ChannelBytes13[c];
    expectAt(f, s + 14);
    f >> h.RateDivisors14[c];
    expectAt(f, s + 15);
    f >> h.ChannelBytes15[c];
    expectAt(f, s + 16);
    f >> h.Multipliers[c];
    expectAt(f, s + 18);
    f >> h.Offsets[c];
    expectAt(f, s + 20);
    f >> h.Divisors[c];
    expectAt(f, s + 22);
    f >> h.ChannelShorts22[c];
    expectAt(f, s + 24);
    f >> h.DataOffsets[c];
    expectAt(f, s + 28);
    f >> h.DataLengths[c];
    expectAt(f, s + 32);
    f >> h.ChannelShorts32[c];
    expectAt(f, s + 34);
    f >> h.ChannelBytes34[c];
    expectAt(f, s + 35);
    f >> h.ChannelBytes35[c];
    expectAt(f, s + 36);
    f >> h.ChannelShorts36[c];
    expectAt(f, s + 38);
    f >> h.ChannelShorts38[c];
    expectAt(f, s + 40);
  }

  // A header that cannot give a recording is refused naming its field: without channels, without
  // a scan rate or with a rate divisor of 0 no channel has a time axis.
  if (n == 0) {
    f.close();
    vornaIo::throwText("the channel count is 0: the header declares no channels!");
  }
  if (code == 0) {
    f.close();
    vornaIo::throwText("the scan-rate code is 0: the channels have no sampling rate!");
  }
  for (std::size_t c = 0; c < n; ++c)
    if (h.RateDivisors12[c] == 0 || h.RateDivisors14[c] == 0) {
      f.close();
      vornaIo::throwText("a channel's rate divisor is 0: it has no sampling rate!");
    }
  // Every channel's block must lie inside the file: its sample count sizes the reads.
  for (std::size_t c = 0; c < n; ++c) {
    // The field is held as signed but used as an unsigned length: a stored 40000 sits in it as
    // -25536, and the cast brings 40000 back.
    const int64_t headerLength = static_cast<uint16_t>(h.HeaderLength);
    // The sum starts from a 64-bit value, so adding the two 32-bit numbers cannot wrap round and
    // slip past the test.
    if (headerLength + h.DataOffsets[c] + h.DataLengths[c] > fileSize) {
      f.close();
      vornaIo::throwText("a channel's data block reaches beyond the end of the file: channel " +
                         std::to_string(c + 1) + "'s block of " + std::to_string(h.DataLengths[c]) +
                         " bytes at offset " + std::to_string(h.DataOffsets[c]) +
                         " behind the header length " + std::to_string(headerLength) +
                         " ends beyond the file's " + std::to_string(fileSize) + " bytes!");
    }
  }
  h.SamplingRates.assign(n, 0.0);
  h.SampleCounts.assign(n, 0);
  double maxRate = std::numeric_limits<double>::lowest();
  for (std::size_t c = 0; c < n; ++c) {
    // The low bit of the stored byte chooses the width: 0 means one byte, 1 means two, so a stored
    // 3 gives 2. The raw byte is overwritten, and later code finds 1 or 2 here.
    h.BytesPerSample[c] = static_cast<char>((h.BytesPerSample[c] & 1) + 1);
    // A scan rate of 512 with divisors 2 and 4 gives 64 Hz.
    h.SamplingRates[c] =
        static_cast<double>(h.ScanRate) / h.RateDivisors12[c] / h.RateDivisors14[c];
    // Whole samples: 1001 bytes of two-byte samples count as 500, and the odd byte is ignored.
    h.SampleCounts[c] = h.DataLengths[c] / static_cast<uint32_t>(h.BytesPerSample[c]);
    maxRate = std::max(maxRate, h.SamplingRates[c]);
  }
  if (std::all_of(h.SampleCounts.begin(), h.SampleCounts.end(),
                  [](uint32_t k) { return k == 0; })) {
    f.close();
    vornaIo::throwText("every channel's data block is empty: the file holds no recording!");
  }
  h.MaxSamplingRate = maxRate;
  h.MaxSamplingRateCopy = maxRate;
  // The recording lasts as long as its longest channel, in whole samples: the first channel may
  // run at another rate and end before the others.
  for (std::size_t c = 0; c < n; ++c)
    h.RecordingLength =
        std::max(h.RecordingLength, static_cast<double>(h.SampleCounts[c]) / h.SamplingRates[c]);
  f.close();
  return h;
}

// The record is assigned after the call has returned, so a throw leaves the old contents in place.
// A failed open leaves a record with the path and a ChannelCount of 0.
void vornaVitaportHeader::read(vornaIo::vornaString path) {
  bool error = false;
  vornaIo::vornaString message;
  *this = ReadVitaportHeader(&error, &message, path);
}

arma::Col<double> ReadVitaportData(bool* error, vornaIo::vornaString* message,
                                   vornaVitaportHeader header, vornaIo::vornaString channel,
                                   double first, double end) {
  // Both sides are trimmed before they are compared. When two channels share a name the first in
  // file order is taken; ReadVitaportSignal can reach the other by its place.
  const std::string wanted = channel.deblankc().narrow;
  std::size_t i = 0;
  while (i < header.ChannelNames.size() && header.ChannelNames[i].deblankc().narrow != wanted)
    ++i;
  // A name no channel has goes on as no place: the file is still opened first, so that one
  // gone is told as such.
  const int place = i < header.ChannelNames.size() ? static_cast<int>(i) : -1;
  return ReadVitaportSignal(error, message, std::move(header), place, first, end);
}

// Limits the window to the samples the channel has, seeks to the first of them and scales each raw
// value as (raw - offset) * multiplier / divisor.
arma::Col<double> ReadVitaportSignal(bool*, vornaIo::vornaString*, vornaVitaportHeader header,
                                     int channel, double first, double end) {
  vornaIo::vornaFile f(header.SourceFilePath);
  if (!f.open(std::ios_base::in))
    vornaIo::throwText("Failed to open vitaport file for reading!");
  f.swapBytes = 1;
  if (channel < 0 || static_cast<std::size_t>(channel) >= header.ChannelNames.size() ||
      static_cast<std::size_t>(channel) >= header.SampleCounts.size()) {
    f.close();
    vornaIo::throwText("requested channel not found in data file!");
  }
  const auto i = static_cast<std::size_t>(channel);

  // A window starting before the channel starts at its first sample, so that no bytes of the
  // block before are taken for samples.
  const double n = header.SampleCounts[i];
  const double begin = std::isnan(first) || first < 0.0 ? 0.0 : first;
  const double start = std::floor(begin);
  const double stop = std::isfinite(end) ? end : n;
  // The count is the window's length, limited to what is left behind its start: first 100 and end
  // 350 in a channel of 300 samples give 250, cut to 200.
  double k = std::trunc(stop - begin);
  if (n - begin < k)
    k = std::trunc(n - begin);
  // A window that starts behind the channel's end, or ends before its own start, has a negative
  // length, which becomes a count of 0.
  k = std::max(0.0, k);

  const int bytes = header.BytesPerSample[i] == 2 ? 2 : 1;
  const int64_t blockStart =
      int64_t{static_cast<uint16_t>(header.HeaderLength)} + header.DataOffsets[i];
  // With header length 200, data offset 1000 and two-byte samples, sample 100 lies at byte 200 +
  // 1000 + 200 = 1400.
  const int64_t from = blockStart + static_cast<int64_t>(start) * bytes;
  const int64_t fileSize = formatFileSize(header.SourceFilePath);
  if (from + static_cast<int64_t>(k) * bytes > fileSize || !f.seek(from)) {
    f.close();
    vornaIo::throwText("seek error reading data file!");
  }

  // Unsigned values held in signed fields, as with the header length. Being doubles, they let a
  // raw value below the offset come out negative instead of wrapping round.
  const double m = static_cast<uint16_t>(header.Multipliers[i]);
  const double o = static_cast<uint16_t>(header.Offsets[i]);
  const double d = static_cast<uint16_t>(header.Divisors[i]);
  arma::Col<double> out(static_cast<arma::uword>(k));
  for (arma::uword j = 0; j < out.n_elem; ++j) {
    if (bytes == 2) {
      uint16_t u = 0;
      f >> u;
      // Raw 2148 with offset 2048, multiplier 5 and divisor 10 gives 50. The one-byte branch
      // divides first, so the two forms may round differently in the last digits.
      out[j] = (u - o) * m / d;
    } else {
      unsigned char u = 0;
      f >> u;
      out[j] = (m / d) * (u - o);
    }
  }
  // Taken before the close and tested once for the whole loop, so a failed read throws and no
  // partly filled column is returned.
  const bool failed = f.fail();
  f.close();
  if (failed)
    vornaIo::throwText("seek error reading data file!");
  return out;
}

} // namespace vornaFileTypes
