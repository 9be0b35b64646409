// EGI session files: header reader and writer, trial reader and writer, signal list.

#include "formats/egissessionfile.h"

#include "core/vornadebug.h"
#include "core/vornafatal.h"
#include "formats/biosemirawfile.h"
#include "formats/egisbinary.h"
#include "formats/formatfilesize.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace vornaFileTypes {

namespace {

using vornaIo::vornaString;

// The session fields start at byte 104 and take two bytes each: 104 + 13 * 2 = 130.
constexpr int kFixedBytes = 130; // up to and including the thirteen session fields
// A category block before its information values: code (2), name (80), then trial count, point
// count, sampling rate and information length (2 each).
constexpr int kBlockFixedBytes = 90;
constexpr int kTextBytes = 80;

// Both counts are raw 16-bit fields of the file and may be negative, so the functions here test
// them before using them as sizes.
int categoryCount(const vornaEgisHeader& h) { return h.sessionFields[7]; }
int channelCountOf(const vornaEgisHeader& h) { return h.sessionFields[8]; }

// The text's bytes cut after 80 and padded with blanks.
void putText(unsigned char* p, const vornaString& text) {
  // The field is blanked first and then overwritten, which pads short text. No terminator is
  // written: 80 bytes of text fill it completely.
  const std::string s = text.narrow.empty() ? text.w2c().narrow : text.narrow;
  std::memset(p, ' ', kTextBytes);
  std::memcpy(p, s.data(), std::min<std::size_t>(s.size(), kTextBytes));
}

// Sample width of the trials.
int64_t sampleWidth(const vornaEgisHeader& h) { return h.version == -1 ? 4 : 2; }

// Byte offset and size of trial t (1-based, numbering the trials of all categories in file
// order, within 1 .. the trial total) and its category; false with negative counts or sizes.
// The categories' trials lie one after another behind the header, each of its category's length.
bool trialSpan(const vornaEgisHeader& h, int t, int* category, int64_t* offset, int64_t* bytes) {
  if (channelCountOf(h) < 0 || h.headerBytes < 0 || t < 1)
    return false;
  int64_t at = h.headerBytes;
  int before = 0;
  for (std::size_t j = 0; j < h.categoryTrialCounts.size(); ++j) {
    // A negative count is taken as no trials, as in EgisSessionTrialCount and trialNumberOf. The
    // three must agree, or a trial number would point at another trial's bytes.
    const int T = std::max<int>(0, h.categoryTrialCounts[j]);
    if (T == 0)
      continue;
    if (j >= h.categoryPointCounts.size() || h.categoryPointCounts[j] < 0)
      return false;
    // The 64-bit first factor keeps the whole product in 64 bits. 64 channels of 500 points at 2
    // bytes make 64000 bytes per trial.
    const int64_t size = int64_t{channelCountOf(h)} * h.categoryPointCounts[j] * sampleWidth(h);
    // With 3 and 5 trials, trial 5 fails 5 <= 3, then meets 5 <= 8 in the second category. Its
    // offset is that category's start plus 5 - 3 - 1 = 1 trial length.
    if (t <= before + T) {
      *category = static_cast<int>(j);
      *offset = at + int64_t{t - before - 1} * size;
      *bytes = size;
      return true;
    }
    before += T;
    at += int64_t{T} * size;
  }
  return false;
}

// The number over all categories of trial `trial` of category `cell` (both 1-based).
int trialNumberOf(const vornaEgisHeader& h, int cell, int trial) {
  // The caller must have checked cell against the list, because the loop indexes it without a
  // test. With 3 and 5 trials, trial 4 of category 2 is number 3 + 4 = 7.
  int before = 0;
  for (int j = 0; j + 1 < cell; ++j)
    before += std::max<int>(0, h.categoryTrialCounts[static_cast<std::size_t>(j)]);
  return before + trial;
}

} // namespace

// Reads the fixed part, then the category and channel lists, then one block per category, testing
// each size against the file before relying on it. On failure the header comes back filled only as
// far as the reading got, so callers have to look at *error before using it.
vornaEgisHeader ReadEgisHeader(bool* error, vornaString* message, vornaString path) {
  *error = false;
  *message = vornaString();
  vornaEgisHeader h;
  h.filePath = path;

  BiosemiRawFile file;
  if (!file.openRead(path)) {
    vornaIo::vornaDebug() << "error in ReadEgisHeader - file:\n"
                          << path << "\n"
                          << "could not be opened for reading.\n";
    *error = true;
    *message = vornaString("error in ReadEgisHeader - file:\n") + path +
               "could not be opened for reading.\n";
    return h;
  }
  // Only records the failure; each call has to be followed by its own return.
  const auto fail = [&](const std::string& why) {
    const vornaString text =
        vornaString("error in ReadEgisHeader - file:\n") + path + "\n" + why.c_str();
    vornaIo::vornaDebug() << text;
    *error = true;
    *message = text;
  };
  const int64_t size = file.size();

  unsigned char b[kFixedBytes];
  if (!file.readAt(0, b, sizeof b)) {
    fail("the file ends inside its header.\n");
    return h;
  }
  std::memcpy(h.fileTag, b, 4);
  h.version = EgisBinary::getI16(b + 4);
  h.headerBytes = EgisBinary::getI16(b + 6);
  h.reservedValue = EgisBinary::getI32(b + 8);
  const auto* text = reinterpret_cast<const char*>(b + 12);
  // The text ends at its first zero byte, or after 80 bytes if there is none. Padding blanks stay
  // part of it.
  const auto textEnd = std::find(text, text + kTextBytes, '\0');
  h.headerText = vornaString(text, static_cast<int>(textEnd - text));
  // Date values lie at bytes 92, 94 and 96, time values at 98, 100 and 102, directly before the
  // session fields at 104. WriteEgisHeader uses the same offsets.
  for (int i = 0; i < 3; ++i) {
    h.fileDate[i] = EgisBinary::getI16(b + 92 + 2 * i);
    h.fileTime[i] = EgisBinary::getI16(b + 98 + 2 * i);
  }
  for (int i = 0; i < 13; ++i)
    h.sessionFields[i] = EgisBinary::getI16(b + 104 + 2 * i);
  h.year = h.fileDate[2];
  h.month = h.fileDate[1];
  h.day = h.fileDate[0];
  h.hour = h.fileTime[0];
  h.minute = h.fileTime[1];
  h.second = h.fileTime[2];

  // Session field 10 decides the sample format, whatever version the file states: with 0 or 12 the
  // version becomes -1, which everything later takes as 4-byte float samples read without channel
  // scales. Any other value keeps the file's version and replaces bits and range by the fixed 10
  // and 366.
  if (h.sessionFields[10] == 0 || h.sessionFields[10] == 12) {
    h.version = -1;
    h.conversionBits = h.sessionFields[10];
    h.amplifierRange = h.sessionFields[11];
  } else {
    h.conversionBits = 10;
    h.amplifierRange = 366;
  }

  // The trials start at the header length: one beyond the file would have them read from bytes
  // that are not there. Told before any list of the header is made.
  if (h.headerBytes < 0) {
    fail("the header length " + std::to_string(h.headerBytes) + " is negative.\n");
    return h;
  }
  if (h.headerBytes > size) {
    fail("the header length of " + std::to_string(h.headerBytes) +
         " bytes lies beyond the end of the file (" + std::to_string(size) + " bytes).\n");
    return h;
  }

  const int C = categoryCount(h);
  const int N = channelCountOf(h);
  if (C < 0) {
    fail("the category count " + std::to_string(C) + " is negative.\n");
    return h;
  }
  // The category blocks lie behind the channels' zeros and gains: without channels they would be
  // looked for in the wrong place, and the fault told as a block beyond the end of the file. A
  // header of neither categories nor channels is whole (a session without cells).
  if (N < 0) {
    fail("the channel count " + std::to_string(N) + " is negative.\n");
    return h;
  }
  if (N == 0 && C > 0) {
    fail("the channel count is 0: the header declares no channels.\n");
    return h;
  }
  // Where the first category block starts: behind one 16-bit length per category and a 16-bit zero
  // and gain per channel. 2 categories and 64 channels give 130 + 4 + 256 = 390.
  const int64_t S = kFixedBytes + 2 * int64_t{C} + 4 * int64_t{N};
  if (size < S) {
    fail("the file ends inside its header.\n");
    return h;
  }
  // Empty only for a header with neither categories nor channels; then there is nothing to read,
  // and the read is skipped.
  std::vector<unsigned char> lists(static_cast<std::size_t>(S - kFixedBytes));
  if (!lists.empty() && !file.readAt(kFixedBytes, lists.data(), lists.size())) {
    fail("the file ends inside its header.\n");
    return h;
  }
  // One pointer runs through all three lists, so the loops must keep the file's order: block
  // lengths, zeros, gains.
  const unsigned char* p = lists.data();
  for (int j = 0; j < C; ++j, p += 2)
    h.categoryLengths.push_back(EgisBinary::getI16(p));
  for (int c = 0; c < N; ++c, p += 2)
    h.channelZeros.push_back(EgisBinary::getI16(p));
  for (int c = 0; c < N; ++c, p += 2)
    h.channelGains.push_back(EgisBinary::getI16(p));

  h.channelScales.set_size(static_cast<arma::uword>(N));
  if (N > 0) {
    // 32 bits are enough: at most 32767 channels with gains of at most 32768 in size stay near
    // 1.07 thousand million.
    int32_t gainSum = 0;
    for (int16_t g : h.channelGains)
      gainSum += g;
    const double mean = static_cast<double>(gainSum) / N;
    // The value of one step of the converter, for example 366 / 2^10 = 0.357. With gains 100 and
    // 300 the mean is 200, so the channels get the scales 2 * 0.357 = 0.715 and 0.667 * 0.357 =
    // 0.238. Less amplified channels are scaled up.
    const double step = h.amplifierRange / std::pow(2.0, h.conversionBits);
    for (int c = 0; c < N; ++c)
      h.channelScales[static_cast<arma::uword>(c)] =
          mean / h.channelGains[static_cast<std::size_t>(c)] * step;
  }

  // Each block's place is the sum of the block lengths before it, starting at S. A stored length
  // may be negative, so a later block can lie before an earlier one, and pos itself is tested for
  // being negative.
  int64_t pos = S;
  int64_t trials = 0;
  for (int j = 0; j < C; ++j) {
    if (j > 0)
      pos += h.categoryLengths[static_cast<std::size_t>(j - 1)];
    // A block that does not fit is told by the field that put it there: the block length of the
    // category before it, or its own trial count and information length.
    const std::string category = "category " + std::to_string(j + 1);
    unsigned char k[kBlockFixedBytes];
    if (pos < 0 || !file.readAt(pos, k, sizeof k)) {
      const std::string where =
          j == 0
              ? "behind the channels' gains"
              : "behind category " + std::to_string(j) + "'s block length of " +
                    std::to_string(h.categoryLengths[static_cast<std::size_t>(j - 1)]) + " bytes";
      fail("Seek error in ReadEgisHeader: " + category + "'s block at byte " + std::to_string(pos) +
           " (" + where + ") does not lie within the file (" + std::to_string(size) + " bytes).\n");
      return h;
    }
    // The trial count and the information length are needed first, as both decide how far the
    // block reaches. Offset 82 is the code's 2 bytes plus the name's 80.
    const int16_t T = EgisBinary::getI16(k + 82);
    const int16_t L = EgisBinary::getI16(k + 88);
    // L counts bytes and the values are 16-bit, so an odd last byte is dropped: L = 5 gives 2
    // values. Zero, one and negative lengths give none.
    const int64_t perTrial = L >= 2 ? L / 2 : 0;
    if (T < 0) {
      fail(category + " declares " + std::to_string(T) +
           " trials: a trial count cannot be negative.\n");
      return h;
    }
    // Tested before the buffer for the information values is made, so its size is bounded by the
    // size of the file.
    if (pos + kBlockFixedBytes + int64_t{T} * perTrial * 2 > size) {
      fail("Seek error in ReadEgisHeader: " + category + "'s trial count " + std::to_string(T) +
           " with " + std::to_string(perTrial * 2) +
           " bytes of information per trial reaches beyond the end of the file (" +
           std::to_string(size) + " bytes).\n");
      return h;
    }
    // Every trial takes bytes of the file (its samples, its information values). Blocks without
    // information values may all lie on one another, so that a file of a few kilobytes could
    // announce a thousand million trials, each given a list of its own.
    trials += T;
    if (trials > size) {
      fail(category + "'s trial count " + std::to_string(T) + " brings the categories to " +
           std::to_string(trials) + " trials: more trials than the file has bytes (" +
           std::to_string(size) + ").\n");
      return h;
    }
    // The lists get their entries together, and only after the block's checks, so index j means
    // the same category in each of them.
    h.categoryCodes.push_back(EgisBinary::getI16(k));
    h.categoryNames.push_back(vornaString(reinterpret_cast<const char*>(k + 2), kTextBytes));
    h.categoryTrialCounts.push_back(T);
    h.categoryPointCounts.push_back(EgisBinary::getI16(k + 84));
    h.categorySamplingRates.push_back(EgisBinary::getI16(k + 86));
    h.categorySpecLengths.push_back(L);
    std::vector<unsigned char> specs(static_cast<std::size_t>(T * perTrial * 2));
    if (!specs.empty() && !file.readAt(pos + kBlockFixedBytes, specs.data(), specs.size())) {
      fail("Seek error in ReadEgisHeader: a category block lies beyond the end of the file.\n");
      return h;
    }
    // trialSpecs is one flat list over all categories: trial t of the file has entry t - 1. A
    // trial without information values still gets an empty entry, or the following trials would
    // slip to wrong positions.
    for (int t = 0; t < T; ++t) {
      std::vector<int16_t> values(static_cast<std::size_t>(perTrial));
      for (int64_t i = 0; i < perTrial; ++i)
        values[static_cast<std::size_t>(i)] =
            EgisBinary::getI16(&specs[static_cast<std::size_t>((t * perTrial + i) * 2)]);
      h.trialSpecs.push_back(std::move(values));
    }
  }
  // Not a field of the file: the summary that callers look at, the first category's rate (the
  // one the signal list gives every channel).
  h.samplingRate = h.categorySamplingRates.empty() ? int16_t{0} : h.categorySamplingRates[0];
  return h;
}

// Tells from the header and the file size alone whether the declared trials can be there; no
// samples are read. The counts are tested first, as the later sums and messages build on them.
// message may be null when only the answer is wanted.
bool EgisSessionSamplesInFile(const vornaEgisHeader& h, vornaString* message) {
  const auto refuse = [&](const std::string& why) {
    if (message != nullptr)
      *message = vornaString(why.c_str());
    return false;
  };
  const int64_t size = formatFileSize(h.filePath);
  if (size < 0)
    return refuse("the file could not be opened for reading.");
  const int N = channelCountOf(h);
  if (h.categoryTrialCounts.empty())
    return refuse("the file holds no category of trials.");
  if (N <= 0)
    return refuse("the file holds no channels.");
  // Catches categories that exist but whose counts are all zero or negative, which the test for an
  // empty list lets through.
  if (EgisSessionTrialCount(h) == 0)
    return refuse("the file's categories hold no trials.");
  if (h.headerBytes < 0)
    return refuse("the header length " + std::to_string(h.headerBytes) + " is negative.");
  // A channel's scale is the mean gain over its own: a gain of 0 gives it an infinite scale.
  for (std::size_t c = 0; c < h.channelGains.size(); ++c)
    if (h.channelGains[c] == 0)
      return refuse("channel " + std::to_string(c + 1) +
                    " has the gain 0: its samples cannot be scaled.");
  // The trials as the trial functions find them: each category's after the ones before it.
  int64_t declared = 0;
  for (std::size_t j = 0; j < h.categoryTrialCounts.size(); ++j) {
    const int T = h.categoryTrialCounts[j];
    if (T <= 0)
      continue;
    // A list shorter than the trial counts yields 0 here, and so a refusal, instead of a read
    // beyond its end.
    const int P = j < h.categoryPointCounts.size() ? h.categoryPointCounts[j] : 0;
    if (P <= 0)
      return refuse("category " + std::to_string(j + 1) + " holds " + std::to_string(T) +
                    " trials of " + std::to_string(P) + " samples.");
    // Without a rate the trials have no time axis and the recording no length.
    const int rate = j < h.categorySamplingRates.size() ? h.categorySamplingRates[j] : 0;
    if (rate <= 0)
      return refuse("category " + std::to_string(j + 1) + " has the sampling rate " +
                    std::to_string(rate) + " Hz: its trials have no time axis.");
    // Adds up what the trials should take: 10 trials of 64 channels with 500 samples at 2 bytes
    // are 640000 bytes.
    declared += int64_t{T} * N * P * sampleWidth(h);
  }
  if (h.headerBytes > size)
    return refuse("the header length of " + std::to_string(h.headerBytes) +
                  " bytes lies beyond the end of the file (" + std::to_string(size) + " bytes).");
  const int64_t held = size - h.headerBytes;
  // Only missing bytes are refused; a file with more bytes behind its last trial passes.
  if (held < declared) {
    // The whole trials the file does hold, counted in file order.
    int whole = 0;
    int64_t at = 0;
    // at is the end of the trial being counted. With 250000 bytes held and 64000 per trial, the
    // fourth trial would end at 256000, so 3 are whole. The overshoot that breaks the inner loop
    // also ends this one.
    for (std::size_t j = 0; j < h.categoryTrialCounts.size() && at <= held; ++j) {
      if (h.categoryTrialCounts[j] <= 0)
        continue;
      const int64_t trialBytes = int64_t{N} * h.categoryPointCounts[j] * sampleWidth(h);
      for (int t = 0; t < h.categoryTrialCounts[j]; ++t, ++whole) {
        at += trialBytes;
        if (at > held)
          break;
      }
    }
    return refuse("the file holds " + std::to_string(held) +
                  " bytes of trials, its header declares " + std::to_string(declared) + " (" +
                  std::to_string(EgisSessionTrialCount(h)) + " trials of " + std::to_string(N) +
                  " channels): " + std::to_string(whole) + " trials are whole.");
  }
  return true;
}

// Writes the header only, not the trials. The header is taken by value and the returned copy
// carries the length written, so trial functions must go on with the returned one: they find the
// trials by headerBytes. The layout is computed before the file is created, so a refused header
// throws without touching the file, whereas a failed create or write is only logged.
vornaEgisHeader WriteEgisHeader(vornaString path, vornaEgisHeader header) {
  const int C = categoryCount(header);
  const int N = channelCountOf(header);
  // Longer lists are accepted and their surplus is not written. trialSpecs is left out of the
  // test, because missing entries are filled in below.
  const auto has = [](const auto& v, int n) { return v.size() >= static_cast<std::size_t>(n); };
  if (C < 0 || N < 0 || !has(header.categoryLengths, C) || !has(header.channelZeros, N) ||
      !has(header.channelGains, N) || !has(header.categoryCodes, C) ||
      !has(header.categoryNames, C) || !has(header.categoryTrialCounts, C) ||
      !has(header.categoryPointCounts, C) || !has(header.categorySamplingRates, C) ||
      !has(header.categorySpecLengths, C))
    vornaIo::throwText("WriteEgisHeader: the header's lists are shorter than the category and "
                       "channel counts they announce.");

  // Block positions and the length of the written header.
  const int64_t S = kFixedBytes + 2 * int64_t{C} + 4 * int64_t{N};
  // Blocks go where ReadEgisHeader will look for them, at S plus the lengths before them, and not
  // simply one behind the other.
  std::vector<int64_t> blockAt(static_cast<std::size_t>(C));
  int64_t end = S;
  int64_t pos = S;
  for (int j = 0; j < C; ++j) {
    const auto J = static_cast<std::size_t>(j);
    if (j > 0)
      pos += header.categoryLengths[J - 1];
    const int64_t T = std::max<int16_t>(0, header.categoryTrialCounts[J]);
    const int64_t L = header.categorySpecLengths[J];
    if (pos < 0)
      vornaIo::throwText("WriteEgisHeader: the category block lengths are negative.");
    blockAt[J] = pos;
    // The maximum is kept because the last block need not reach furthest. One category with 64
    // channels, 10 trials and L = 4 gives S = 130 + 2 + 256 = 388 and an end of 388 + 90 + 10 * 4
    // = 518.
    end = std::max(end, pos + kBlockFixedBytes + T * (L >= 2 ? L / 2 : 0) * 2);
  }
  // A longer header length given by the caller is kept, so the trials start no earlier than it
  // says.
  const int64_t length = std::max<int64_t>(end, header.headerBytes);
  if (length > 32767)
    vornaIo::throwText("WriteEgisHeader: the header is longer than its 16-bit length field can "
                       "hold (32767 bytes).");

  BiosemiRawFile file;
  if (!file.create(path)) {
    vornaIo::vornaDebug() << "Failed to write EGI header to file:\n" << path << "\n";
    return header;
  }
  // The zero fill covers whatever the blocks leave free, such as gaps between them and the stretch
  // up to a longer header length.
  std::vector<unsigned char> b(static_cast<std::size_t>(length), 0);
  std::memcpy(&b[0], header.fileTag, 4);
  EgisBinary::putI16(&b[4], header.version);
  // The computed length is stored, not the caller's. The limit of 32767 above makes the cast
  // lossless.
  EgisBinary::putI16(&b[6], static_cast<int16_t>(length));
  EgisBinary::putI32(&b[8], header.reservedValue);
  putText(&b[12], header.headerText);
  for (int i = 0; i < 3; ++i) {
    EgisBinary::putI16(&b[static_cast<std::size_t>(92 + 2 * i)], header.fileDate[i]);
    EgisBinary::putI16(&b[static_cast<std::size_t>(98 + 2 * i)], header.fileTime[i]);
  }
  for (int i = 0; i < 13; ++i)
    EgisBinary::putI16(&b[static_cast<std::size_t>(104 + 2 * i)], header.sessionFields[i]);
  // The same order as in ReadEgisHeader: block lengths, zeros, gains.
  unsigned char* p = &b[kFixedBytes];
  for (int j = 0; j < C; ++j, p += 2)
    EgisBinary::putI16(p, header.categoryLengths[static_cast<std::size_t>(j)]);
  for (int c = 0; c < N; ++c, p += 2)
    EgisBinary::putI16(p, header.channelZeros[static_cast<std::size_t>(c)]);
  for (int c = 0; c < N; ++c, p += 2)
    EgisBinary::putI16(p, header.channelGains[static_cast<std::size_t>(c)]);

  // Runs on across the categories, matching the flat trialSpecs list that ReadEgisHeader builds.
  std::size_t trialIndex = 0;
  for (int j = 0; j < C; ++j) {
    const auto J = static_cast<std::size_t>(j);
    unsigned char* k = &b[static_cast<std::size_t>(blockAt[J])];
    EgisBinary::putI16(k, header.categoryCodes[J]);
    putText(k + 2, header.categoryNames[J]);
    EgisBinary::putI16(k + 82, header.categoryTrialCounts[J]);
    EgisBinary::putI16(k + 84, header.categoryPointCounts[J]);
    EgisBinary::putI16(k + 86, header.categorySamplingRates[J]);
    EgisBinary::putI16(k + 88, header.categorySpecLengths[J]);
    const int L = header.categorySpecLengths[J];
    const std::size_t perTrial = L >= 2 ? static_cast<std::size_t>(L / 2) : 0;
    unsigned char* v = k + kBlockFixedBytes;
    for (int t = 0; t < header.categoryTrialCounts[J]; ++t, ++trialIndex) {
      // A trial without information values of its own is marked -1, 0.
      static const std::vector<int16_t> unmarked{-1, 0};
      const std::vector<int16_t>& values =
          trialIndex < header.trialSpecs.size() ? header.trialSpecs[trialIndex] : unmarked;
      // The space per trial is fixed by the information length: surplus values are cut and missing
      // ones written as 0. With room for one value, an unmarked trial gets just -1.
      for (std::size_t i = 0; i < perTrial; ++i, v += 2)
        EgisBinary::putI16(v, i < values.size() ? values[i] : int16_t{0});
    }
  }
  if (!file.writeAt(0, b.data(), b.size())) {
    vornaIo::vornaDebug() << "Failed to write EGI header to file:\n" << path << "\n";
    return header;
  }
  // Set only once the bytes are written; after a failed create or write the caller gets its old
  // length back.
  header.headerBytes = static_cast<int16_t>(length);
  return header;
}

// The upper limit for trial numbers that run over all categories. Negative counts add nothing, so
// they cannot take away the trials of other categories.
int EgisSessionTrialCount(const vornaEgisHeader& header) {
  int total = 0;
  for (const int16_t T : header.categoryTrialCounts)
    total += std::max<int>(0, T);
  return total;
}

// Returns one trial as a matrix of channels by samples. Failures to open, find or read it are
// logged and give an empty matrix, so callers have to test for that.
arma::Mat<double> ReadEgisSessionTrial(vornaEgisHeader& header, int trial) {
  BiosemiRawFile file;
  if (!file.openRead(header.filePath)) {
    vornaIo::vornaDebug() << "error in ReadEgisSessionTrial - file:\n"
                          << header.filePath << "\n"
                          << "could not be opened for reading.\n";
    return {};
  }
  if (header.categoryTrialCounts.empty()) {
    vornaIo::vornaDebug() << "error in ReadEgisSessionTrial: the header holds no category.\n";
    return {};
  }
  const int T = EgisSessionTrialCount(header);
  // Numbers outside the range are moved to the nearest trial: 0 gives the first, 99 of 10 gives
  // the last. Without any trials t is 0 or 1, and the test below turns both away.
  const int t = trial >= 1 ? std::min(trial, T) : 1;
  int category = 0;
  int64_t offset = 0;
  int64_t bytes = 0;
  // The end of the trial is compared with the file size before the buffer is made, so a shortened
  // file is reported without allocating for it.
  if (t < 1 || !trialSpan(header, t, &category, &offset, &bytes) || offset < 0 ||
      offset + bytes > file.size()) {
    vornaIo::vornaDebug() << "seek error in ReadEgisSessionTrial - file:\n"
                          << header.filePath << "\n";
    return {};
  }
  const auto N = static_cast<arma::uword>(channelCountOf(header));
  const auto P =
      static_cast<arma::uword>(header.categoryPointCounts[static_cast<std::size_t>(category)]);
  std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes));
  if (!buffer.empty() && !file.readAt(offset, buffer.data(), buffer.size())) {
    vornaIo::vornaDebug() << "seek error in ReadEgisSessionTrial - file:\n"
                          << header.filePath << "\n";
    return {};
  }
  // Armadillo stores matrices column by column, and a column here is one sample of all channels,
  // so the decoded values land in place without transposing.
  arma::Mat<double> out(N, P);
  // Sample-major in the file: the columns of the matrix one after the other.
  EgisBinary::decode(buffer.data(), static_cast<std::size_t>(N * P),
                     header.version == -1 ? EgisBinary::Kind::Float32 : EgisBinary::Kind::Int16,
                     1.0f, out.memptr());
  // Float samples are returned as stored. Integer samples are multiplied by their channel's scale:
  // 100 with the scale 0.5 becomes 50. The length test is for headers that did not get their
  // scales from ReadEgisHeader.
  if (header.version != -1) {
    if (header.channelScales.n_elem < N)
      throw std::out_of_range("Mat::col(): index out of bounds");
    out.each_col() %= header.channelScales.head(N);
  }
  return out;
}

// Takes the trial number within one category and passes on the number over all categories.
arma::Mat<double> ReadEgisSessionTrial(vornaEgisHeader& header, int cell, int trial) {
  if (cell < 1 || static_cast<std::size_t>(cell) > header.categoryTrialCounts.size() ||
      header.categoryTrialCounts[static_cast<std::size_t>(cell - 1)] < 1) {
    vornaIo::vornaDebug() << "error in ReadEgisSessionTrial: the header holds no trials in "
                             "category "
                          << cell << ".\n";
    return {};
  }
  const int T = header.categoryTrialCounts[static_cast<std::size_t>(cell - 1)];
  // Clamped to the category, so a number that is too large gives this category's last trial
  // instead of one from the next. The test above ensures T is at least 1, which std::clamp needs
  // for its bounds.
  return ReadEgisSessionTrial(header, trialNumberOf(header, cell, std::clamp(trial, 1, T)));
}

// Overwrites one trial in an existing file. A wrong number throws here instead of being clamped as
// in reading, because the nearest trial's samples would be lost. The offset comes from the header
// alone, so its headerBytes must be the length that the file really has.
void WriteEgisSessionTrial(vornaEgisHeader& header, int trial, arma::Mat<double> data) {
  if (trial < 1 || trial > EgisSessionTrialCount(header))
    vornaIo::throwText("WriteEgisSessionTrial: the trial number lies outside the file's trials.");
  int category = 0;
  int64_t offset = 0;
  int64_t bytes = 0;
  if (!trialSpan(header, trial, &category, &offset, &bytes))
    vornaIo::throwText("WriteEgisSessionTrial: the header holds negative counts.");
  const auto N = static_cast<arma::uword>(channelCountOf(header));
  const auto P =
      static_cast<arma::uword>(header.categoryPointCounts[static_cast<std::size_t>(category)]);
  // A larger matrix is accepted; its first N rows and P columns are written.
  if (data.n_rows < N || data.n_cols < P)
    throw std::out_of_range("Mat::operator(): index out of bounds");
  const bool isFloat = header.version == -1;
  if (!isFloat && header.channelScales.n_elem < N)
    throw std::out_of_range("Mat::col(): index out of bounds");

  // A trial that silently stays unwritten would leave stale samples in a file that looks
  // complete: both failures throw, naming the file.
  BiosemiRawFile file;
  if (!file.openReadWrite(header.filePath)) {
    vornaIo::vornaDebug() << "error in WriteEgisSessionTrial - file:\n"
                          << header.filePath << "\n"
                          << "could not be opened for reading and writing.\n";
    throw std::runtime_error("WriteEgisSessionTrial: the file " +
                             header.filePath.toQString().toStdString() +
                             " could not be opened for reading and writing.");
  }
  // The whole trial is put together in memory and written in one call at its offset.
  std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes));
  unsigned char* p = buffer.data();
  // Samples outside, channels inside: the order in which ReadEgisSessionTrial expects the values.
  for (arma::uword s = 0; s < P; ++s)
    for (arma::uword c = 0; c < N; ++c) {
      if (isFloat) {
        const double v = data(c, s);
        EgisBinary::encode(&v, 1, 1, EgisBinary::Kind::Float32, 1.0, p);
        p += 4;
      } else {
        // The reverse of the reading side: 50 with the scale 0.5 is stored as 100. What lies
        // between two steps is lost by rounding, so integer trials come back only to the nearest
        // step.
        EgisBinary::putI16(p, EgisBinary::roundToInt16(data(c, s) / header.channelScales[c]));
        p += 2;
      }
    }
  if (!buffer.empty() && !file.writeAt(offset, buffer.data(), buffer.size())) {
    vornaIo::vornaDebug() << "error in WriteEgisSessionTrial - file:\n"
                          << header.filePath << "\n"
                          << "could not be written.\n";
    throw std::runtime_error("WriteEgisSessionTrial: trial " + std::to_string(trial) +
                             " could not be written to the file " +
                             header.filePath.toQString().toStdString() + ".");
  }
}

// The number is checked against its own category, as one past its end would otherwise overwrite a
// trial of the next category.
void WriteEgisSessionTrial(vornaEgisHeader& header, int cell, int trial, arma::Mat<double> data) {
  if (cell < 1 || static_cast<std::size_t>(cell) > header.categoryTrialCounts.size() || trial < 1 ||
      trial > header.categoryTrialCounts[static_cast<std::size_t>(cell - 1)])
    vornaIo::throwText("WriteEgisSessionTrial: the trial number lies outside the category's "
                       "trials.");
  WriteEgisSessionTrial(header, trialNumberOf(header, cell, trial), std::move(data));
}

// Describes every channel by the first category's rate and point count, even where other
// categories differ. Only header values are used; the file is not opened.
vornaSignalList GetHeaderSignalList(vornaEgisHeader header) {
  vornaSignalList list;
  list.SourceFilePath = header.filePath;
  // Missing lists give 0, which leaves the recording length at 0 as well.
  const double rate = header.categorySamplingRates.empty() ? 0.0 : header.categorySamplingRates[0];
  const double points = header.categoryPointCounts.empty() ? 0.0 : header.categoryPointCounts[0];
  // Reserved at once: a header may declare tens of thousands of channels.
  const auto channels = static_cast<std::size_t>(std::max<int>(0, channelCountOf(header)));
  list.SignalNames.reserve(channels);
  list.SamplingRates.reserve(channels);
  list.SampleCounts.reserve(channels);
  for (int c = 0; c < channelCountOf(header); ++c) {
    list.SignalNames.push_back(vornaString("Signal ") + vornaString::fromNum(c + 1));
    list.SamplingRates.push_back(rate);
    list.SampleCounts.push_back(points);
  }
  // The length of one trial of the first category, not of the whole file: 500 points at 250 Hz are
  // 2 seconds. The test keeps a rate of 0 out of the division.
  list.RecordingLength = rate > 0.0 ? points / rate : 0.0;
  return list;
}

vornaData::vornaEegDataSet ReadEgisSessionFile(vornaString) { return {}; }

} // namespace vornaFileTypes
