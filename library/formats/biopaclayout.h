#pragma once
// How the samples of a Biopac AcqKnowledge file are laid out, shared by the header's signal
// list, the header reader and the sample reader. Internal to the library.

#include "formats/biopacheader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vornaFileTypes {

// Base ticks per sample of channel c: the stored divider, or 1 where the file's version stores
// none (before version 38 every channel runs at the base rate) or stores a nonsensical one.
inline int biopacDivider(const vornaBiopacHeader& header, std::size_t c) {
  const int stored = c < header.SampleDividers.size() ? header.SampleDividers[c] : 0;
  return stored > 0 ? stored : 1;
}

// Base ticks per sample of channel c as the layout counts them: 1 throughout with equal rates.
inline int64_t biopacLayoutDivider(const vornaBiopacHeader& header, std::size_t c) {
  return header.EqualLengths ? 1 : biopacDivider(header, c);
}

// Before this version files mostly lay out the last, partial period the older way; the version
// only settles the layout where the samples cannot tell (see biopacOlderLastPeriod).
constexpr int32_t kBiopacVersionLaterTail = 45;

// Base ticks per period: the largest divider.
inline int64_t biopacPeriod(const vornaBiopacHeader& header) {
  int64_t period = 1;
  for (std::size_t c = 0; c < header.BufferLengths.size(); ++c)
    period = std::max(period, biopacLayoutDivider(header, c));
  return period;
}

// The first base tick of the last period: the recording's length in base ticks, cut to whole
// periods.
inline int64_t biopacLastPeriodStart(const vornaBiopacHeader& header) {
  int64_t ticks = 0;
  for (std::size_t c = 0; c < header.BufferLengths.size(); ++c)
    ticks = std::max(ticks, int64_t{header.BufferLengths[c]} * biopacLayoutDivider(header, c));
  const int64_t period = biopacPeriod(header);
  return ticks / period * period;
}

// Whether channel c is one that the older layout of the last, partial period stores one tick
// late: sampled at the base rate, with samples in that period, and after a channel whose
// samples all lie before that period. A base-rate channel before every such channel keeps its
// slot at the period's first tick.
inline bool biopacLateCandidate(const vornaBiopacHeader& header, std::size_t c) {
  if (header.EqualLengths || c >= header.BufferLengths.size())
    return false;
  const int64_t period = biopacPeriod(header);
  const int64_t last = biopacLastPeriodStart(header);
  if (period <= 1 || biopacLayoutDivider(header, c) != 1 || header.BufferLengths[c] <= last)
    return false;
  for (std::size_t k = 0; k < c; ++k) {
    const int64_t g = biopacLayoutDivider(header, k);
    if (header.BufferLengths[k] <= (last + g - 1) / g) // no sample at or after `last`
      return true;
  }
  return false;
}

// Whether channel c is stored one tick late in the file's last, partial period: no slot at its
// first tick, one at each tick after it up to the channel's length, the last thus beyond its end.
inline bool biopacLateInLastPeriod(const vornaBiopacHeader& header, std::size_t c) {
  return header.OlderLastPeriod && biopacLateCandidate(header, c);
}

// The sample a late channel lacks: the first of its last, partial period (the period's first
// tick). Readers give it the value of the channel's sample before it, the last of the whole
// periods (or, with no whole period, the one after it), so that the channel keeps its stated
// length; every other sample is the file's own.
inline int64_t biopacMissingSample(const vornaBiopacHeader& header) {
  return biopacLastPeriodStart(header);
}

// Samples of channel c in time order from its first one: the stated length, the sample a late
// channel lacks filled in; a late channel with no sample of its own in the file gives none.
inline int64_t biopacReadableLength(const vornaBiopacHeader& header, std::size_t c) {
  if (c >= header.BufferLengths.size())
    return 0;
  const int64_t stated = header.BufferLengths[c];
  if (!biopacLateInLastPeriod(header, c))
    return stated;
  const int64_t missing = biopacMissingSample(header);
  return missing > 0 || stated > missing + 1 ? stated : 0;
}

// Whether the file of `header` (its channel lists and data block already read) lays out its
// last, partial period the older way. Both layouts are decoded there; the one under which every
// channel continues from its last whole period wins. Where no channel could be late, false;
// where the samples cannot tell (too few of them, or both layouts as smooth or as rough), the
// file's version decides: the older layout before version 45.
bool biopacOlderLastPeriod(const vornaBiopacHeader& header);

} // namespace vornaFileTypes
