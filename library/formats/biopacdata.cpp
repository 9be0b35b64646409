// Biopac AcqKnowledge sample reader: one channel's samples out of the interleaved data block,
// read period by period with positioned block reads.

#include "formats/biopacheader.h"

#include "core/vornafatal.h"
#include "formats/biopaclayout.h"
#include "formats/biosemirawfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vornaFileTypes {

namespace {

// Where the samples lie. At base tick T every channel c whose divider g(c) divides T and which
// still has samples (T / g(c) below its length) stores one sample, in channel order; with equal
// rates every divider counts as 1, so the block is a run of frames. A channel that ends early
// simply stops contributing, so the last, partial period is not a prefix of a full one.
// Some files, mostly before version 45 but also later saves of such a recording, lay out that
// period the older way: a base-rate channel after one whose samples all lie before the period is
// one tick late there: no slot of its at the period's first tick, one at each tick after it up to
// its length, the last thus beyond its end. Its slots there hold its samples from the period's
// second tick on, and its last slot none of its (in a 3.8.1 save a step larger than any of the
// channel's). Its first sample of the period is not in the file: it is given the value of the
// sample before it (see biopacMissingSample), so that the channel ends where the recording does.
// The header tells which layout the file has.
class SampleLayout {
public:
  SampleLayout(const vornaBiopacHeader& h, std::size_t i, bool older) : h_(h), i_(i) {
    const std::size_t n = h.SampleSizes.size();
    dividers_.resize(n, 1);
    late_.assign(n, false);
    for (std::size_t c = 0; c < n; ++c) {
      dividers_[c] = biopacLayoutDivider(h, c);
      late_[c] = older && biopacLateCandidate(h, c);
    }
    lastPeriod_ = biopacLastPeriodStart(h);
    // Bytes of the block per sample of channel i, on average: for reading in chunks.
    double perTick = 0.0;
    for (std::size_t c = 0; c < n; ++c)
      perTick += double(h.SampleSizes[c]) / dividers_[c];
    bytesPerSample_ = std::max(1.0, perTick * dividers_[i]);
  }
  SampleLayout(const vornaBiopacHeader& h, std::size_t i) : SampleLayout(h, i, h.OlderLastPeriod) {}

  bool late() const { return late_[i_]; }
  int64_t lastPeriod() const { return lastPeriod_; }

  // Samples of channel i in time order from its first one, a late channel's missing one
  // included (none when it has no sample of its own to take that one's value from).
  int64_t length() const {
    const int64_t stated = h_.BufferLengths[i_];
    if (!late_[i_])
      return stated;
    return lastPeriod_ > 0 || stated > lastPeriod_ + 1 ? stated : 0;
  }

  // The sample of the file that gives sample j (below length()): j itself, but for a late
  // channel's missing sample the one before it, or after it where none is before.
  int64_t source(int64_t j) const {
    if (!late_[i_] || j != lastPeriod_)
      return j;
    return j > 0 ? j - 1 : j + 1;
  }

  // Byte offset of sample j of channel i from the start of the file, for every j below length()
  // but a late channel's missing one; for a late channel also that of its slot at tick j after
  // the last period's first tick, up to its length.
  int64_t position(int64_t j) const {
    const int64_t tick = j * dividers_[i_];
    int64_t bytes = h_.DataStart;
    for (std::size_t c = 0; c < dividers_.size(); ++c) {
      int64_t before = slotsBefore(c, tick);
      if (c < i_ && slotAt(c, tick))
        ++before; // channels before i at the same tick
      bytes += before * h_.SampleSizes[c];
    }
    return bytes;
  }

  double bytesPerSample() const { return bytesPerSample_; }

private:
  // Slots of channel c at ticks below `tick`, and whether it has one at `tick`. A late channel
  // has its slots at the ticks below the last period and from the tick after its first one up
  // to the channel's length.
  int64_t slotsBefore(std::size_t c, int64_t tick) const {
    const int64_t length = h_.BufferLengths[c];
    if (late_[c])
      return std::min(tick, lastPeriod_) +
             std::clamp<int64_t>(tick - lastPeriod_ - 1, 0, length - lastPeriod_);
    const int64_t g = dividers_[c];
    return std::min((tick + g - 1) / g, length);
  }
  bool slotAt(std::size_t c, int64_t tick) const {
    const int64_t length = h_.BufferLengths[c];
    if (late_[c])
      return tick < lastPeriod_ || (tick > lastPeriod_ && tick <= length);
    const int64_t g = dividers_[c];
    return tick % g == 0 && tick / g < length;
  }

  const vornaBiopacHeader& h_;
  std::size_t i_;
  std::vector<int64_t> dividers_;
  std::vector<bool> late_; // base-rate channels one tick late in the last period
  int64_t lastPeriod_ = 0;
  double bytesPerSample_ = 1.0;
};

double decode(const unsigned char* p, int16_t type, bool swapped, double scale, double offset) {
  if (type == 1) {
    unsigned char b[8];
    std::memcpy(b, p, 8);
    if (swapped)
      std::reverse(b, b + 8);
    double v;
    std::memcpy(&v, b, 8);
    return v;
  }
  unsigned char b[2] = {p[0], p[1]};
  if (swapped)
    std::swap(b[0], b[1]);
  int16_t raw;
  std::memcpy(&raw, b, 2);
  return raw * scale + offset;
}

// Telling the layout of the last, partial period: the first values a channel gets there under
// each layout, against the samples before it. Under the wrong layout some channel's slots hold
// another channel's values, a jump of orders of magnitude against its own steps.
constexpr int64_t kJudgedValues = 16; // first values of the last period judged
constexpr int64_t kJudgedAtLeast = 2; // fewer: the channel cannot tell
// The samples before the period judged against: the channel's last whole period, but at least
// 8 (if there are) and at most 256.
constexpr int64_t kReferenceLeast = 8;
constexpr int64_t kReferenceMost = 256;
constexpr int kJudgedChannels = 16;     // enough to tell; each costs a walk over all channels
constexpr double kOffTheSignal = 2.0;   // a step beyond twice the largest before it
constexpr double kClearlyRougher = 4.0; // how much rougher the rejected layout must be

struct TailSamples {
  std::vector<int64_t> positions; // of the judged slots of the last period
  double gap = 1.0;               // samples from the last one before the period to the first
};

// The slots of channel c judged under one layout: the first ones of the last period that hold
// its samples (for a late channel those of the ticks after the first, up to its end).
TailSamples tailSamples(const SampleLayout& layout, const vornaBiopacHeader& h, std::size_t c) {
  TailSamples t;
  const int64_t g = biopacLayoutDivider(h, c);
  const int64_t length = h.BufferLengths[c];
  int64_t from = std::min(length, (layout.lastPeriod() + g - 1) / g);
  if (layout.late()) {
    from = layout.lastPeriod() + 1;
    t.gap = 2.0;
  }
  for (int64_t j = from; j < length && j < from + kJudgedValues; ++j)
    t.positions.push_back(layout.position(j));
  return t;
}

// How far `tail` strays from `before`: its largest step, from the last value before on (per
// sample of `gap`), in units of the largest step within `before`. Negative: too few samples to
// tell.
double roughness(const std::vector<double>& before, const std::vector<double>& tail, double gap) {
  if (before.size() < 2 || tail.size() < static_cast<std::size_t>(kJudgedAtLeast))
    return -1.0;
  double usual = 0.0;
  for (std::size_t k = 1; k < before.size(); ++k)
    usual = std::max(usual, std::abs(before[k] - before[k - 1]));
  double jump = std::abs(tail.front() - before.back()) / gap;
  for (std::size_t k = 1; k < tail.size(); ++k)
    jump = std::max(jump, std::abs(tail[k] - tail[k - 1]));
  if (!std::isfinite(usual))
    return -1.0;
  if (!std::isfinite(jump))
    return INFINITY;
  if (usual == 0.0)
    return jump == 0.0 ? 0.0 : INFINITY;
  return jump / usual;
}

arma::Col<double> failed(bool* error, vornaIo::vornaString* message, const char* reason,
                         const vornaIo::vornaString& path) {
  *error = true;
  *message = vornaIo::vornaString("error in ReadBiopacData - file:\n") + path + "\n" + reason;
  return {};
}

} // namespace

bool biopacOlderLastPeriod(const vornaBiopacHeader& h) {
  const bool byVersion = h.FileVersion < kBiopacVersionLaterTail;
  const std::size_t n = h.ChannelNames.size();
  if (h.SampleTypes.size() != n || h.SampleSizes.size() != n || h.BufferLengths.size() != n ||
      h.AmplitudeScales.size() != n || h.AmplitudeOffsets.size() != n)
    return false;
  bool anyLate = false;
  for (std::size_t c = 0; c < n; ++c)
    anyLate = anyLate || biopacLateCandidate(h, c);
  if (!anyLate)
    return false; // both layouts are the same
  BiosemiRawFile file;
  if (!file.openRead(h.SourceFilePath))
    return byVersion;
  bool unreadable = false;
  auto values = [&](std::size_t c, const std::vector<int64_t>& positions) {
    std::vector<double> v;
    const int width = h.SampleSizes[c];
    unsigned char cell[8];
    for (const int64_t at : positions) {
      if (width < 1 || width > 8 || at < h.DataStart || at + width > h.DataEnd ||
          !file.readAt(at, cell, static_cast<std::size_t>(width))) {
        unreadable = true;
        return std::vector<double>();
      }
      v.push_back(decode(cell, h.SampleTypes[c], h.ByteSwapped, h.AmplitudeScales[c],
                         h.AmplitudeOffsets[c]));
    }
    return v;
  };

  const int64_t last = biopacLastPeriodStart(h);
  // The roughest channel under each layout: [0] the later one, [1] the older one.
  double roughest[2] = {0.0, 0.0};
  int judgedChannels = 0;
  for (std::size_t c = 0; c < n && !unreadable && judgedChannels < kJudgedChannels; ++c) {
    const int64_t g = biopacLayoutDivider(h, c);
    const int64_t whole = std::min<int64_t>(h.BufferLengths[c], (last + g - 1) / g);
    if ((h.SampleTypes[c] != 1 && h.SampleTypes[c] != 2) || whole == h.BufferLengths[c])
      continue; // nothing of it in the last period
    const SampleLayout later(h, c, false), older(h, c, true);
    const TailSamples tails[2] = {tailSamples(later, h, c), tailSamples(older, h, c)};
    if (tails[0].positions == tails[1].positions && tails[0].gap == tails[1].gap)
      continue; // the layouts agree on this channel
    // The samples before the last period lie alike under both layouts.
    const int64_t reference =
        std::min(whole, std::clamp(biopacPeriod(h) / g, kReferenceLeast, kReferenceMost));
    std::vector<int64_t> at;
    for (int64_t j = whole - reference; j < whole; ++j)
      at.push_back(later.position(j));
    const std::vector<double> before = values(c, at);
    double r[2];
    for (int k = 0; k < 2; ++k)
      r[k] = roughness(before, values(c, tails[k].positions), tails[k].gap);
    if (unreadable || r[0] < 0.0 || r[1] < 0.0)
      continue;
    ++judgedChannels;
    for (int k = 0; k < 2; ++k)
      roughest[k] = std::max(roughest[k], r[k]);
  }
  if (unreadable || judgedChannels == 0)
    return byVersion;
  if (roughest[0] > kOffTheSignal && roughest[0] > kClearlyRougher * roughest[1])
    return true;
  if (roughest[1] > kOffTheSignal && roughest[1] > kClearlyRougher * roughest[0])
    return false;
  return byVersion;
}

arma::Col<double> ReadBiopacData(bool* error, vornaIo::vornaString* message,
                                 vornaBiopacHeader& header, vornaIo::vornaString channel,
                                 double first, double end) {
  const std::string wanted = channel.deblankc().narrow;
  int index = -1;
  for (std::size_t c = 0; header.ChannelCount > 0 && c < header.ChannelNames.size(); ++c) {
    if (header.ChannelNames[c].deblankc().narrow == wanted) {
      index = static_cast<int>(c);
      break;
    }
  }
  if (index < 0)
    vornaIo::throwText("requested channel not found in data file!");
  return ReadBiopacSignal(error, message, header, index, first, end);
}

arma::Col<double> ReadBiopacSignal(bool* error, vornaIo::vornaString* message,
                                   vornaBiopacHeader& header, int channel, double first,
                                   double end) {
  if (channel < 0 || header.ChannelCount <= 0 ||
      static_cast<std::size_t>(channel) >= header.ChannelNames.size()) {
    const std::string reason = "the file has no channel " + std::to_string(channel + 1) + ".";
    return failed(error, message, reason.c_str(), header.SourceFilePath);
  }
  BiosemiRawFile file;
  if (!file.openRead(header.SourceFilePath))
    vornaIo::throwText("error reading data file!");
  // Every per-channel list must cover every channel before the layout walks them.
  const std::size_t n = header.ChannelNames.size();
  if (header.SampleTypes.size() != n || header.SampleSizes.size() != n ||
      header.BufferLengths.size() != n || header.AmplitudeScales.size() != n ||
      header.AmplitudeOffsets.size() != n)
    return failed(error, message, "the header's channel lists differ in length.",
                  header.SourceFilePath);

  const auto i = static_cast<std::size_t>(channel);
  const int16_t type = header.SampleTypes[i];
  const int width = type == 1 ? 8 : type == 2 ? 2 : 0;
  if (width == 0 || header.SampleSizes[i] != width)
    vornaIo::throwText(header.EqualLengths ? "Unknown channel data format!"
                                           : "Invalid data format !");

  // The window in the channel's own samples, clipped to the samples the file holds of it.
  const SampleLayout layout(header, i);
  const int64_t count = layout.length();
  auto whole = [](double x) { return std::isfinite(x) ? static_cast<int64_t>(std::floor(x)) : 0; };
  const int64_t from = std::clamp<int64_t>(std::isnan(first) ? 0 : whole(first), 0, count);
  const int64_t to = std::isfinite(end) ? std::clamp<int64_t>(whole(end), from, count) : count;
  if (to <= from)
    return arma::Col<double>();

  const int64_t fileSize = file.size();
  const int64_t lastByte = layout.position(layout.source(to - 1)) + width;
  if (lastByte > fileSize || lastByte > header.DataEnd)
    return failed(error, message, "the samples reach beyond the end of the file.",
                  header.SourceFilePath);

  arma::Col<double> out(static_cast<arma::uword>(to - from));
  const double scale = header.AmplitudeScales[i];
  const double offset = header.AmplitudeOffsets[i];
  // Blocks of a few megabytes, each from the first to the last sample of a run.
  const int64_t chunk =
      std::max<int64_t>(1, static_cast<int64_t>((4 << 20) / layout.bytesPerSample()));
  std::vector<unsigned char> buffer;
  for (int64_t j0 = from; j0 < to; j0 += chunk) {
    const int64_t j1 = std::min(to, j0 + chunk); // exclusive
    // Sources rise with j, so the run's bytes lie between its first and its last source.
    const int64_t start = layout.position(layout.source(j0));
    buffer.resize(static_cast<std::size_t>(layout.position(layout.source(j1 - 1)) + width - start));
    if (!file.readAt(start, buffer.data(), buffer.size()))
      return failed(error, message, "seek error!", header.SourceFilePath);
    for (int64_t j = j0; j < j1; ++j)
      out[static_cast<arma::uword>(j - from)] =
          decode(buffer.data() + (layout.position(layout.source(j)) - start), type,
                 header.ByteSwapped, scale, offset);
  }
  return out;
}

} // namespace vornaFileTypes
