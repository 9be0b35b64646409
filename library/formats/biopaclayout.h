#pragma once
// How the samples of a Biopac AcqKnowledge file are laid out, shared by the header's signal
// list and the sample reader. Internal to the library.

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

// From this version on the last, partial period (after the slowest channel's last sample) is laid
// out by the rule of the whole periods; the older files lay it out in their own way.
constexpr int32_t kBiopacVersionLaterTail = 45;

// The first base tick of the last period: the recording's length in base ticks, cut to whole
// periods.
inline int64_t biopacLastPeriodStart(const vornaBiopacHeader& header) {
  int64_t period = 1, ticks = 0;
  for (std::size_t c = 0; c < header.BufferLengths.size(); ++c) {
    period = std::max(period, biopacLayoutDivider(header, c));
    ticks = std::max(ticks, int64_t{header.BufferLengths[c]} * biopacLayoutDivider(header, c));
  }
  return ticks / period * period;
}

// Whether channel c is one of the base-rate channels that a file before version 45 stores one
// tick late in its last, partial period.
inline bool biopacLateInLastPeriod(const vornaBiopacHeader& header, std::size_t c) {
  if (header.EqualLengths || header.FileVersion >= kBiopacVersionLaterTail ||
      c >= header.BufferLengths.size())
    return false;
  int64_t period = 1;
  for (std::size_t k = 0; k < header.BufferLengths.size(); ++k)
    period = std::max(period, biopacLayoutDivider(header, k));
  return period > 1 && biopacLayoutDivider(header, c) == 1 &&
         header.BufferLengths[c] > biopacLastPeriodStart(header);
}

// Samples of channel c the file holds in time order from its first one: the stated length, but
// a late channel ends with the whole periods (the file lacks its first sample of the partial
// one).
inline int64_t biopacReadableLength(const vornaBiopacHeader& header, std::size_t c) {
  if (c >= header.BufferLengths.size())
    return 0;
  const int64_t stated = header.BufferLengths[c];
  return biopacLateInLastPeriod(header, c) ? std::min(stated, biopacLastPeriodStart(header))
                                           : stated;
}

} // namespace vornaFileTypes
